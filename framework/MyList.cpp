#include "MyList.h"

#include "platform/Codepage.h"

namespace tarvik {

QString TMyList::lookupKey(const QString& name) {
    QString key = cutToCp936Bytes(name, kMaxNameBytes);
    qsizetype begin = 0;
    qsizetype end = key.size();
    while (begin < end && key[begin].unicode() <= ' ') {
        ++begin;
    }
    while (end > begin && key[end - 1].unicode() <= ' ') {
        --end;
    }
    key = key.mid(begin, end - begin);
    for (QChar& ch : key) {
        if (ch.unicode() >= 'a' && ch.unicode() <= 'z') {
            ch = QChar(ch.unicode() - 'a' + 'A');
        }
    }
    return key;
}

void TMyList::Add(const QString& name, const Variant& value, const QString& caption, int32_t kind) {
    QString stored = cutToCp936Bytes(name, kMaxNameBytes);
    m_entries.push_back(Entry{stored, lookupKey(stored),
                              std::make_unique<TMyrecord>(TMyrecord{value, caption, kind})});
}

TMyrecord* TMyList::Find(const QString& name) const {
    QString wanted = lookupKey(name);
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->key == wanted) {
            return it->record.get();
        }
    }
    return nullptr;
}

void TMyList::GetValue(const QString& name, Variant& value) const {
    try {
        if (TMyrecord* found = Find(name)) {
            value = found->value;
        }
    } catch (...) {
    }
}

void TMyList::Clear() {
    m_entries.clear();
}

} // namespace tarvik

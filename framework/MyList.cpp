#include "MyList.h"

#include "platform/Codepage.h"
#include "platform/Error.h"
#include "platform/TextHash.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace tarvik {
namespace {

enum ValueKind : uint32_t { kEmpty = 0, kInteger = 1, kFloat = 2, kText = 3 };
constexpr int kKindShift = 30;
constexpr uint32_t kIdMask = (1u << kKindShift) - 1;

// Every name a list ever held, cut to 255 bytes, with its lookup form. Items use the same few
// dozen names over and over, so the table stays small and is never pruned; entries keep only
// a name's number. Its element addresses never move (Names hands out references).
struct NameTable {
    std::mutex mutex;
    std::deque<QString> names;
    std::vector<uint32_t> keyOf; // name number -> number of its lookup form
    TextMap<uint32_t> ids;
    TextMap<uint32_t> keyIds;

    uint32_t idOf(const QString& name) {
        auto found = ids.find(name);
        if (found != ids.end()) {
            return found->second;
        }
        QString stored = cutToCp936Bytes(name, TMyList::kMaxNameBytes);
        found = ids.find(stored);
        if (found != ids.end()) {
            return found->second;
        }
        if (names.size() > kIdMask) {
            throw Error(QStringLiteral("Too many different parameter names"));
        }
        auto id = static_cast<uint32_t>(names.size());
        QString key = TMyList::lookupKey(stored);
        auto keyId = keyIds.find(key);
        uint32_t keyNumber =
            keyId != keyIds.end() ? keyId->second : static_cast<uint32_t>(keyIds.size());
        if (keyId == keyIds.end()) {
            keyIds.emplace(key, keyNumber);
        }
        names.push_back(stored);
        keyOf.push_back(keyNumber);
        ids.emplace(stored, id);
        return id;
    }

    // The number of the name's lookup form; none when no listed name has that form.
    std::optional<uint32_t> keyIdOf(const QString& name) const {
        auto found = ids.find(name);
        if (found != ids.end()) {
            return keyOf[found->second];
        }
        auto key = keyIds.find(TMyList::lookupKey(name));
        if (key != keyIds.end()) {
            return key->second;
        }
        return std::nullopt;
    }
};

// The float and text values of all lists, each held once with a count of the entries that
// refer to it: items of a kind share their constructor values and stored defaults, and the
// values of items restored from a project repeat, so an entry costs a number, not a value.
struct ValueTable {
    std::mutex mutex;
    struct Slot {
        Variant value;
        uint32_t refs = 0;
    };
    std::vector<Slot> held;
    std::vector<uint32_t> freeSlots;
    TextMap<uint32_t> texts;
    std::unordered_map<uint64_t, uint32_t> floats; // by bit pattern: 0.0 and -0.0 stay apart

    template <class Map, class Key>
    uint32_t acquire(Map& ids, const Key& key, const Variant& value) {
        auto found = ids.find(key);
        if (found != ids.end()) {
            ++held[found->second].refs;
            return found->second;
        }
        uint32_t id;
        if (!freeSlots.empty()) {
            id = freeSlots.back();
            freeSlots.pop_back();
        } else {
            id = static_cast<uint32_t>(held.size());
            held.emplace_back();
        }
        held[id] = Slot{value, 1};
        ids.emplace(key, id);
        return id;
    }

    void release(uint32_t id) {
        Slot& slot = held[id];
        if (--slot.refs == 0) {
            if (slot.value.kind() == Variant::Kind::Text) {
                texts.erase(slot.value.toText());
            } else {
                floats.erase(bitsOf(slot.value.toDouble()));
            }
            slot.value = Variant();
            freeSlots.push_back(id);
        }
    }

    static uint64_t bitsOf(double number) {
        uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        return bits;
    }
};

// Never destroyed: lists in objects that outlive this file's statics still release into them.
NameTable& nameTable() {
    static NameTable* table = new NameTable;
    return *table;
}

ValueTable& valueTable() {
    static ValueTable* table = new ValueTable;
    return *table;
}

uint32_t kindOf(uint32_t nameAndKind) {
    return nameAndKind >> kKindShift;
}

bool isHeld(uint32_t nameAndKind) {
    return kindOf(nameAndKind) == kFloat || kindOf(nameAndKind) == kText;
}

} // namespace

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

void TMyList::holdValues(const std::vector<Entry>& entries) {
    ValueTable& values = valueTable();
    std::lock_guard lock(values.mutex);
    for (const Entry& entry : entries) {
        if (isHeld(entry.nameAndKind)) {
            ++values.held[entry.payload].refs;
        }
    }
}

void TMyList::releaseValues(const std::vector<Entry>& entries) {
    ValueTable& values = valueTable();
    std::lock_guard lock(values.mutex);
    for (const Entry& entry : entries) {
        if (isHeld(entry.nameAndKind)) {
            values.release(entry.payload);
        }
    }
}

// Entries many lists begin with; immutable, and it holds its values itself.
struct TMyList::SharedBlock {
    std::vector<Entry> entries;

    explicit SharedBlock(const std::vector<Entry>& from) : entries(from) { holdValues(entries); }
    ~SharedBlock() { releaseValues(entries); }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;
};

TMyList::TMyList(const TMyList& other)
    : m_shared(other.m_shared), m_entries(other.m_entries),
      m_extras(other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr) {
    holdValues(m_entries);
}

TMyList& TMyList::operator=(const TMyList& other) {
    if (this != &other) {
        TMyList copy(other);
        Clear();
        m_shared.swap(copy.m_shared);
        m_entries.swap(copy.m_entries);
        m_extras.swap(copy.m_extras);
    }
    return *this;
}

size_t TMyList::sharedCount() const {
    return m_shared ? m_shared->entries.size() : 0;
}

const TMyList::Entry& TMyList::entryAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= sharedCount() + m_entries.size()) {
        throw std::out_of_range("TMyList: no entry at this position");
    }
    size_t position = static_cast<size_t>(index);
    return position < sharedCount() ? m_shared->entries[position]
                                    : m_entries[position - sharedCount()];
}

int TMyList::Count() const {
    return static_cast<int>(sharedCount() + m_entries.size());
}

void TMyList::ShareEntries(SharedEntries& block) {
    if (m_shared || m_extras || m_entries.empty()) {
        return;
    }
    if (!block || block->entries.size() != m_entries.size() ||
        std::memcmp(block->entries.data(), m_entries.data(), m_entries.size() * sizeof(Entry)) !=
            0) {
        // Equal entries are equal lists: names and values are numbered once per process.
        block = std::make_shared<const SharedBlock>(m_entries);
    }
    releaseValues(m_entries);
    std::vector<Entry>().swap(m_entries);
    m_shared = block;
}

TMyList::~TMyList() {
    releaseValues(m_entries);
}

TMyList::Entry TMyList::makeEntry(uint32_t nameId, const Variant& value) {
    Entry entry{nameId, 0};
    switch (value.kind()) {
    case Variant::Kind::Empty:
        break;
    case Variant::Kind::Integer: {
        entry.nameAndKind |= kInteger << kKindShift;
        int32_t number = value.toInt();
        std::memcpy(&entry.payload, &number, sizeof number);
        break;
    }
    case Variant::Kind::Float: {
        entry.nameAndKind |= kFloat << kKindShift;
        ValueTable& values = valueTable();
        std::lock_guard lock(values.mutex);
        entry.payload = values.acquire(values.floats, ValueTable::bitsOf(value.toDouble()), value);
        break;
    }
    case Variant::Kind::Text: {
        entry.nameAndKind |= kText << kKindShift;
        ValueTable& values = valueTable();
        QString text = value.toText();
        std::lock_guard lock(values.mutex);
        entry.payload = values.acquire(values.texts, text, value);
        break;
    }
    }
    return entry;
}

Variant TMyList::valueOf(const Entry& entry) {
    if (kindOf(entry.nameAndKind) == kInteger) {
        int32_t number;
        std::memcpy(&number, &entry.payload, sizeof number);
        return Variant(number);
    }
    if (isHeld(entry.nameAndKind)) {
        ValueTable& values = valueTable();
        std::lock_guard lock(values.mutex);
        return values.held[entry.payload].value;
    }
    return {};
}

void TMyList::Add(const QString& name, const Variant& value, const QString& caption, int32_t kind) {
    uint32_t nameId;
    {
        NameTable& names = nameTable();
        std::lock_guard lock(names.mutex);
        nameId = names.idOf(name);
    }
    if (!m_extras && (!caption.isEmpty() || kind != 0)) {
        m_extras = std::make_unique<Extras>();
        m_extras->captions.resize(static_cast<size_t>(Count()));
        m_extras->kinds.resize(static_cast<size_t>(Count()));
    }
    Entry entry = makeEntry(nameId, value);
    try {
        if (m_extras) {
            m_extras->captions.push_back(caption);
            m_extras->kinds.push_back(kind);
        }
        m_entries.push_back(entry);
    } catch (...) {
        if (isHeld(entry.nameAndKind)) {
            ValueTable& values = valueTable();
            std::lock_guard lock(values.mutex);
            values.release(entry.payload);
        }
        if (m_extras) {
            m_extras->captions.resize(static_cast<size_t>(Count()));
            m_extras->kinds.resize(static_cast<size_t>(Count()));
        }
        throw;
    }
}

int TMyList::findEntry(const QString& name) const {
    NameTable& names = nameTable();
    std::lock_guard lock(names.mutex);
    std::optional<uint32_t> wanted = names.keyIdOf(name);
    if (!wanted) {
        return -1;
    }
    for (int i = Count() - 1; i >= 0; --i) {
        if (names.keyOf[entryAt(i).nameAndKind & kIdMask] == *wanted) {
            return i;
        }
    }
    return -1;
}

std::optional<TMyrecord> TMyList::Find(const QString& name) const {
    int found = findEntry(name);
    if (found < 0) {
        return std::nullopt;
    }
    return Items(found);
}

int TMyList::IndexOf(const QString& name) const {
    return findEntry(name);
}

void TMyList::GetValue(const QString& name, Variant& value) const {
    try {
        int found = findEntry(name);
        if (found >= 0) {
            value = valueOf(entryAt(found));
        }
    } catch (...) {
    }
}

TMyrecord TMyList::Items(int index) const {
    const Entry& entry = entryAt(index);
    TMyrecord record{valueOf(entry), {}, 0};
    if (m_extras) {
        record.caption = m_extras->captions[static_cast<size_t>(index)];
        record.kind = m_extras->kinds[static_cast<size_t>(index)];
    }
    return record;
}

const QString& TMyList::Names(int index) const {
    const Entry& entry = entryAt(index);
    NameTable& names = nameTable();
    std::lock_guard lock(names.mutex);
    return names.names[entry.nameAndKind & kIdMask];
}

void TMyList::Clear() {
    releaseValues(m_entries);
    m_entries.clear();
    m_shared.reset();
    m_extras.reset();
}

void TMyList::Squeeze() {
    m_entries.shrink_to_fit();
    if (m_extras) {
        m_extras->captions.shrink_to_fit();
        m_extras->kinds.shrink_to_fit();
    }
}

} // namespace tarvik

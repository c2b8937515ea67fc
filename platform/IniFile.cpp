#include "IniFile.h"

#include "AtomicFile.h"
#include "Codepage.h"
#include "Error.h"
#include "Numbers.h"

#include <QFile>

namespace tarvik {
namespace {

// Constant-initialised: the plug-in reads its configuration while the library loads, before
// dynamically initialised objects of this file may exist.
constexpr QByteArrayView kUtf8Bom("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i];
        QChar y = b[i];
        if (x == y) {
            continue;
        }
        if (x.unicode() < 128 && y.unicode() < 128 && x.toUpper() == y.toUpper()) {
            continue;
        }
        return false;
    }
    return true;
}

// A value written in matching quotes is read without them.
QString unquoted(const QString& value) {
    if (value.size() >= 2) {
        QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first) {
            return value.mid(1, value.size() - 2);
        }
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith(kUtf8Bom)) {
        m_utf8 = true;
        parse(QString::fromUtf8(bytes.mid(kUtf8Bom.size())));
    } else {
        parse(fromCp936(bytes));
    }
}

void IniFile::parse(const QString& text) {
    m_sections.push_back(Section{QString(), {}, true});
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r'))) {
            raw.chop(1);
        }
        if (i == lines.size() - 1 && raw.isEmpty()) {
            break; // the newline that ends the last line
        }
        QString trimmed = raw.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.indexOf(QLatin1Char(']')) > 0) {
            QString name = trimmed.mid(1, trimmed.indexOf(QLatin1Char(']')) - 1).trimmed();
            m_sections.push_back(Section{name, {}, false});
            continue;
        }
        qsizetype eq = raw.indexOf(QLatin1Char('='));
        bool isComment = trimmed.startsWith(QLatin1Char(';'));
        if (eq > 0 && !isComment && !raw.left(eq).trimmed().isEmpty()) {
            m_sections.back().lines.push_back(
                Line{raw.left(eq).trimmed(), unquoted(raw.mid(eq + 1).trimmed())});
        } else {
            m_sections.back().lines.push_back(Line{QString(), raw});
        }
    }
}

const IniFile::Section* IniFile::findSection(const QString& name) const {
    QString wanted = name.trimmed();
    for (const Section& section : m_sections) {
        if (!section.isPreamble && sameName(section.name, wanted)) {
            return &section;
        }
    }
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const IniFile::Line* IniFile::findKey(const Section& section, const QString& key) {
    QString wanted = key.trimmed();
    for (const Line& line : section.lines) {
        if (!line.key.isEmpty() && sameName(line.key, wanted)) {
            return &line;
        }
    }
    return nullptr;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    const Section* found = findSection(section);
    const Line* line = found ? findKey(*found, key) : nullptr;
    return line ? line->value : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    auto value = parseInteger(readString(section, key));
    return value ? *value : defaultValue;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    const Section* found = findSection(section);
    return found && findKey(*found, key);
}

QStringList IniFile::sections() const {
    QStringList names;
    for (const Section& section : m_sections) {
        if (!section.isPreamble) {
            names << section.name;
        }
    }
    return names;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList names;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            if (!line.key.isEmpty()) {
                names << line.key;
            }
        }
    }
    return names;
}

QHash<QString, QString> IniFile::sectionValues(const QString& section) const {
    QHash<QString, QString> values;
    if (const Section* found = findSection(section)) {
        for (const Line& line : found->lines) {
            // The first of two equal keys is the one readString finds.
            if (!line.key.isEmpty()) {
                QString key = keyOf(line.key);
                if (!values.contains(key)) {
                    values.insert(key, line.value);
                }
            }
        }
    }
    return values;
}

QString IniFile::keyOf(const QString& key) {
    QString folded = key.trimmed();
    for (QChar& ch : folded) {
        if (ch.unicode() >= 'a' && ch.unicode() <= 'z') {
            ch = QChar(ch.unicode() - 'a' + 'A');
        }
    }
    return folded;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) {
        throw Error(QStringLiteral("A configuration entry needs a section and a key"));
    }
    if (key.contains(QLatin1Char('=')) || key.contains(QLatin1Char('\n')) ||
        value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))) {
        throw Error(QStringLiteral("The configuration key \"%1\" or its value cannot be stored "
                                   "on one line")
                        .arg(key));
    }
    Section* target = findSection(section);
    if (!target) {
        if (m_sections.empty()) {
            m_sections.push_back(Section{QString(), {}, true});
        }
        m_sections.push_back(Section{section.trimmed(), {}, false});
        target = &m_sections.back();
    }
    if (Line* line = const_cast<Line*>(findKey(*target, key))) {
        line->value = value;
        return;
    }
    // New keys go after the section's last key, before trailing blank lines.
    auto insertAt = target->lines.end();
    while (insertAt != target->lines.begin() && std::prev(insertAt)->key.isEmpty() &&
           std::prev(insertAt)->value.trimmed().isEmpty()) {
        --insertAt;
    }
    target->lines.insert(insertAt, Line{key.trimmed(), value});
}

void IniFile::eraseSection(const QString& section) {
    QString wanted = section.trimmed();
    std::erase_if(m_sections,
                  [&](const Section& s) { return !s.isPreamble && sameName(s.name, wanted); });
}

void IniFile::save() const {
    QString text;
    for (const Section& section : m_sections) {
        if (!section.isPreamble) {
            text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        }
        for (const Line& line : section.lines) {
            text += line.key.isEmpty() ? line.value : line.key + QLatin1Char('=') + line.value;
            text += QStringLiteral("\r\n");
        }
    }
    // A text the code page cannot hold is kept whole by saving the file as UTF-8 instead.
    bool utf8 = m_utf8 || !isCp936Encodable(text);
    QByteArray bytes = utf8 ? kUtf8Bom.toByteArray() + text.toUtf8() : toCp936(text);

    saveFileAtomically(m_path, bytes);
}

} // namespace tarvik

// A sections-and-keys configuration file. On disk it is code page 936 text, or UTF-8 when the
// file starts with a byte-order mark; the whole file is decoded before it is parsed, so a
// double-byte character whose trail byte is '[', ']', '=' or '\' never splits a line.
// Section and key names compare without regard to ASCII case, blanks around names and values
// are ignored, a missing file or key gives the caller's default. Saving replaces the file
// atomically: a failed save leaves the old file as it was.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvik {

class IniFile {
public:
    // Reads the file at once; a file that does not exist or cannot be read is empty.
    explicit IniFile(const QString& path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // A value that is not a decimal integer gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool hasKey(const QString& section, const QString& key) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // The section's values by key in the form keyOf gives, for many lookups in one section.
    QHash<QString, QString> sectionValues(const QString& section) const;
    // The form a key is looked up in: trimmed, ASCII letters upper-cased.
    static QString keyOf(const QString& key);

    // Changes the value in memory, adding the section or key when they are missing.
    void writeString(const QString& section, const QString& key, const QString& value);
    void eraseSection(const QString& section);

    // Writes the file (creating its folder when needed); raises an Error on failure.
    void save() const;

private:
    struct Line {
        QString key;   // empty for a line that is not a key (comment, blank)
        QString value; // the value, or the whole raw line
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
        bool isPreamble = false; // lines before the first section header
    };

    void parse(const QString& text);
    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);
    static const Line* findKey(const Section& section, const QString& key);

    QString m_path;
    bool m_utf8 = false;
    std::vector<Section> m_sections;
};

} // namespace tarvik

// The named parameter list: ordered entries, each a name and a record; the same name may occur
// more than once and a lookup takes the last entry with the name.
#pragma once

#include "platform/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace tarvik {

struct TMyrecord {
    Variant value;
    QString caption; // display caption of a parameter-table row; empty in a parameter list
    int32_t kind = 0;
};

class TMyList {
public:
    static constexpr int kMaxNameBytes = 255;

    // Appends an entry with copies of the arguments; the name is cut to 255 code page 936
    // bytes (never inside a double-byte character).
    void Add(const QString& name, const Variant& value, const QString& caption = {},
             int32_t kind = 0);
    // The last entry whose name equals the given one after both are cut to 255 bytes, trimmed
    // of blanks and control characters and upper-cased in their ASCII letters; null if none.
    TMyrecord* Find(const QString& name) const;
    // Copies the found entry's value into value; leaves it untouched when there is none.
    void GetValue(const QString& name, Variant& value) const;
    void Clear();

    int Count() const { return static_cast<int>(m_entries.size()); }
    TMyrecord& Items(int index) const { return *m_entries.at(index).record; }
    const QString& Names(int index) const { return m_entries.at(index).name; }

    // The form names are compared in.
    static QString lookupKey(const QString& name);

private:
    struct Entry {
        QString name;
        QString key; // lookupKey(name)
        std::unique_ptr<TMyrecord> record;
    };
    std::vector<Entry> m_entries;
};

} // namespace tarvik

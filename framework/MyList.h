// The named parameter list: ordered entries, each a name and a record; the same name may occur
// more than once and a lookup takes the last entry with the name.
//
// A project keeps a hundred thousand items alive, each with its list, so an entry is eight
// bytes: names, floats and texts live once per process in shared tables (items repeat the
// same few names and, through their constructor values and the stored defaults, the same
// values) and an entry refers to them.
#pragma once

#include "platform/Variant.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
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

    TMyList() = default;
    TMyList(const TMyList& other);
    TMyList& operator=(const TMyList& other);
    ~TMyList();

    // Appends an entry with copies of the arguments; the name is cut to 255 code page 936
    // bytes (never inside a double-byte character).
    void Add(const QString& name, const Variant& value, const QString& caption = {},
             int32_t kind = 0);
    // The last entry whose name equals the given one after both are cut to 255 bytes, trimmed
    // of blanks and control characters and upper-cased in their ASCII letters; none if none.
    std::optional<TMyrecord> Find(const QString& name) const;
    // Copies the found entry's value into value; leaves it untouched when there is none.
    void GetValue(const QString& name, Variant& value) const;
    void Clear();

    int Count() const { return static_cast<int>(m_entries.size()); }
    // A copy of the entry at the position (texts are shared, not copied).
    TMyrecord Items(int index) const;
    const QString& Names(int index) const;

    // Gives back the room growth left spare; for a list that is complete for now.
    void Squeeze();

    // The form names are compared in.
    static QString lookupKey(const QString& name);

private:
    // The name's number in the process's name table, the kind of value, and the value: an
    // integer, or the number of a float or text in the process's value table.
    struct Entry {
        uint32_t nameAndKind;
        uint32_t payload;
    };
    static_assert(sizeof(Entry) == 8);
    // Captions and kinds other than 0 are for parameter-table rows only.
    struct Extras {
        std::vector<QString> captions;
        std::vector<int32_t> kinds;
    };

    static Entry makeEntry(uint32_t nameId, const Variant& value);
    static Variant valueOf(const Entry& entry);
    const Entry* findEntry(const QString& name) const;
    void releaseValues();

    std::vector<Entry> m_entries;
    std::unique_ptr<Extras> m_extras;
};

} // namespace tarvik

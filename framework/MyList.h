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
    // The position of the entry Find finds; -1 when there is none.
    int IndexOf(const QString& name) const;
    void Clear();

    int Count() const;
    // A copy of the entry at the position (texts are shared, not copied).
    TMyrecord Items(int index) const;
    const QString& Names(int index) const;

    // Gives back the room growth left spare; for a list that is complete for now.
    void Squeeze();

    // Lists that hold the same entries, such as the new items of one kind with the stored
    // defaults appended, keep one copy of them. When this list's entries equal the block's,
    // the list refers to the block; otherwise the block is made from this list's entries, for
    // the lists after it. The list reads and grows as before; a list that already refers to a
    // block, or has captions or kinds, is left as it is.
    struct SharedBlock;
    using SharedEntries = std::shared_ptr<const SharedBlock>;
    void ShareEntries(SharedEntries& block);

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
    static void holdValues(const std::vector<Entry>& entries);
    static void releaseValues(const std::vector<Entry>& entries);
    size_t sharedCount() const;
    const Entry& entryAt(int index) const;
    // The position of the last entry with the name; -1 if none.
    int findEntry(const QString& name) const;

    // The list is the shared block's entries, then its own.
    SharedEntries m_shared;
    std::vector<Entry> m_entries;
    std::unique_ptr<Extras> m_extras;
};

} // namespace tarvik

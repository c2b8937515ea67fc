// What tells one version of a file from the next without reading it: a cache of a file's
// parsed content is still good while the file's stamp is the same.
#pragma once

#include <QString>

#include <cstdint>

namespace tarvik {

struct FileStamp {
    bool exists = false;
    int64_t size = 0;
    int64_t modifiedNs = 0; // modification time
    int64_t changedNs = 0;  // status change time: a rename over the file changes it
    uint64_t inode = 0;     // a file saved atomically is a new file
    uint64_t device = 0;

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file at the path; a file that does not exist has the empty stamp.
FileStamp fileStamp(const QString& path);

} // namespace tarvik

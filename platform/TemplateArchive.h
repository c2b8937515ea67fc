// Password-protected zip archives: the chapter templates of the construction scheme travel in
// one. Reading trusts nothing in the archive: every entry is read and checked in memory before
// a single file is written, so a refused or damaged archive leaves the target folder as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace tarvik {

struct ArchiveEntry {
    QString name;    // path inside the archive, "/" between folders; a folder ends in "/"
    QByteArray data; // a file's bytes; empty for a folder
    bool isFolder() const { return name.endsWith(u'/'); }
};

// What one archive may unpack: a small file must not be able to fill the disk or the memory.
struct ArchiveLimits {
    qint64 maxEntryBytes = qint64{32} << 20;  // one entry, unpacked
    qint64 maxTotalBytes = qint64{128} << 20; // all entries together, unpacked; also the archive
    qint64 maxEntries = 4096;
};

// The archive's bytes, every file encrypted with the password: AES-256 where the installed
// libzip offers it, the traditional zip encryption otherwise. Names are stored as given.
// Raises an Error when the archive cannot be made.
QByteArray packArchive(const std::vector<ArchiveEntry>& entries, const QString& password);

// packArchive, saved atomically at the path. Raises an Error naming the file on failure.
void writeArchive(const QString& path, const std::vector<ArchiveEntry>& entries,
                  const QString& password);

// Every entry of the archive at the path, in archive order, names with "\" read as "/".
// Raises an Error naming the archive (and the entry, where one is at fault) when the file is
// missing, damaged or not an archive, the password is wrong, an entry's name is absolute or
// leads out of its folder through "..", two entries share a name, or the limits are exceeded.
std::vector<ArchiveEntry> readArchive(const QString& path, const QString& password,
                                      const ArchiveLimits& limits = {});

// Extracts every entry of the archive into the folder (made when missing), replacing files of
// the same names. Refuses, besides what readArchive refuses, an entry that would land outside
// the folder through a symbolic link or clash with a file or folder already there. Nothing is
// written until the whole archive has been read and checked; each file is then saved
// atomically. Raises an Error as readArchive does.
void extractArchive(const QString& path, const QString& password, const QString& targetFolder,
                    const ArchiveLimits& limits = {});

} // namespace tarvik

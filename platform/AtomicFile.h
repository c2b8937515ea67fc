// Writing a file so that a reader sees either the old content or the whole new content.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvik {

// Writes the bytes to a temporary file beside the target and renames it over the target,
// creating the folder when needed. A symbolic link is followed, so the file it names is
// replaced and the link stays. Something at the path that is not a regular file (a folder, a
// named pipe, a device) is refused. Raises an Error naming the file on failure; the old file
// is then untouched and no partial file remains.
void saveFileAtomically(const QString& path, const QByteArray& bytes);

// Saves many files atomically with one flush to disk for all of them, rather than one each:
// every file is written to a temporary name beside its target, then all are made durable
// together, then each is renamed over its target. The same rules as saveFileAtomically hold
// for every file. Files added but not committed are removed; their targets stay as they were.
class AtomicFileBatch {
public:
    AtomicFileBatch() = default;
    AtomicFileBatch(const AtomicFileBatch&) = delete;
    AtomicFileBatch& operator=(const AtomicFileBatch&) = delete;
    ~AtomicFileBatch();

    // Writes the bytes to the file's temporary name; raises an Error naming the file.
    void add(const QString& path, const QByteArray& bytes);
    // Makes the added files durable and puts each in place; raises an Error naming the file
    // that could not be put in place (those before it are in place, those after it are not).
    // Returns the paths in the order they were added, and starts an empty batch.
    QStringList commit();
    int size() const { return static_cast<int>(m_files.size()); }

private:
    struct Pending {
        QString path;      // as the caller named it
        QString target;    // where it lands, links followed
        QString temporary; // written, not yet durable
    };
    void discard();
    std::vector<Pending> m_files;
    QString m_madeFolder; // the folder the last file went into, known to exist
};

} // namespace tarvik

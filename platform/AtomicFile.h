// Writing a file so that a reader sees either the old content or the whole new content.
#pragma once

#include <QByteArray>
#include <QString>

namespace tarvik {

// Writes the bytes to a temporary file beside the target and renames it over the target,
// creating the folder when needed. A symbolic link is followed, so the file it names is
// replaced and the link stays. Something at the path that is not a regular file (a folder, a
// named pipe, a device) is refused. Raises an Error naming the file on failure; the old file
// is then untouched and no partial file remains.
void saveFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace tarvik

#include "AtomicFile.h"

#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvik {
namespace {

// As many links as the system itself follows before it gives up on a loop.
constexpr int kMaxLinks = 40;

// The file a save lands in: the end of a chain of symbolic links, which need not exist yet.
// Renaming over the link itself would turn it into a file of its own.
QString saveTarget(const QString& path) {
    QString target = QFileInfo(path).absoluteFilePath();
    for (int i = 0; i < kMaxLinks; ++i) {
        QFileInfo info(target);
        if (!info.isSymLink()) {
            return target;
        }
        target = info.symLinkTarget();
    }
    throw Error(
        QStringLiteral("Cannot save %1: it is a chain of too many symbolic links").arg(path));
}

} // namespace

void saveFileAtomically(const QString& path, const QByteArray& bytes) {
    QString target = saveTarget(path);
    QFileInfo info(target);
    // A rename would put a plain file where a pipe or a device was.
    if (info.exists() && !info.isFile()) {
        throw Error(QStringLiteral("Cannot save %1: it is not a regular file").arg(path));
    }
    if (!QDir().mkpath(info.absolutePath())) {
        throw Error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    }
    QSaveFile file(target);
    // Unbuffered, so that a write the disk cuts short is seen here: a buffered one is only
    // written out on commit, which then does not tell.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
}

} // namespace tarvik

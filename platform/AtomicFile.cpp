#include "AtomicFile.h"

#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace tarvik {

void saveFileAtomically(const QString& path, const QByteArray& bytes) {
    QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        throw Error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
}

} // namespace tarvik

#include "AtomicFile.h"

#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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

// The target's folder exists and the target, if it exists, is a regular file.
QString checkedTarget(const QString& path) {
    QString target = saveTarget(path);
    QFileInfo info(target);
    // A rename would put a plain file where a pipe or a device was.
    if (info.exists() && !info.isFile()) {
        throw Error(QStringLiteral("Cannot save %1: it is not a regular file").arg(path));
    }
    if (!QDir().mkpath(info.absolutePath())) {
        throw Error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    }
    return target;
}

// Opens the path and hands the descriptor to flush (syncfs or fdatasync); true when that
// succeeded.
bool flushPath(const QString& path, int (*flush)(int)) {
    int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool ok = flush(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

AtomicFileBatch::~AtomicFileBatch() {
    discard();
}

void AtomicFileBatch::discard() {
    for (const Pending& file : m_files) {
        QFile::remove(file.temporary);
    }
    m_files.clear();
}

void AtomicFileBatch::add(const QString& path, const QByteArray& bytes) {
    QString target = checkedTarget(path);
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
    QString temporary = file.fileName();
    bool written = file.write(bytes) == bytes.size() && file.flush();
    // The disk starts on this file while the next ones are made, so that the flush on commit
    // has little left to wait for. Only a hint: the flush makes the files durable.
    if (written) {
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // A new file gets the permissions of an ordinary one, not the temporary file's private ones.
    QFileDevice::Permissions permissions =
        QFileInfo::exists(target) ? QFile::permissions(target)
                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther;
    written = written && file.setPermissions(permissions);
    QString why = file.errorString();
    file.close();
    if (!written) {
        QFile::remove(temporary);
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, why));
    }
    m_files.push_back(Pending{path, target, temporary});
}

QStringList AtomicFileBatch::commit() {
    QStringList done;
    if (m_files.empty()) {
        return done;
    }
    // One flush of the whole file system costs about what one file's flush does; where it
    // cannot be had, each file is flushed by itself.
    if (!flushPath(m_files.front().temporary, ::syncfs)) {
        for (const Pending& file : m_files) {
            if (!flushPath(file.temporary, ::fdatasync)) {
                QString path = file.path;
                discard();
                throw Error(
                    QStringLiteral("Cannot save %1: it could not be written to disk").arg(path));
            }
        }
    }
    std::vector<Pending> files = std::move(m_files);
    m_files.clear();
    for (size_t i = 0; i < files.size(); ++i) {
        if (::rename(QFile::encodeName(files[i].temporary).constData(),
                     QFile::encodeName(files[i].target).constData()) != 0) {
            QString why = QString::fromLocal8Bit(std::strerror(errno));
            for (size_t j = i; j < files.size(); ++j) {
                QFile::remove(files[j].temporary);
            }
            throw Error(QStringLiteral("Cannot save %1: %2").arg(files[i].path, why));
        }
        done << files[i].path;
    }
    return done;
}

void saveFileAtomically(const QString& path, const QByteArray& bytes) {
    QString target = checkedTarget(path);
    QSaveFile file(target);
    // Unbuffered, so that a write the disk cuts short is seen here: a buffered one is only
    // written out on commit, which then does not tell.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
}

} // namespace tarvik

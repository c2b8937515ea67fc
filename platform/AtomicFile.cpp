#include "AtomicFile.h"

#include "Error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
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

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Writes all the bytes, through interruptions and short writes.
bool writeAll(int fd, const QByteArray& bytes) {
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        ssize_t written = ::write(fd, next, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

QString folderOf(const QString& absolutePath) {
    const qsizetype slash = absolutePath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : absolutePath.left(slash);
}

} // namespace

// The same checks as a single save, made with one look at the target; the files of a batch
// mostly share a folder, which is made once.
void AtomicFileBatch::add(const QString& path, const QByteArray& bytes) {
    const QString target = saveTarget(path);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing {};
    const bool exists = ::stat(targetName.constData(), &existing) == 0;
    // A rename would put a plain file where a pipe or a device was.
    if (exists && !S_ISREG(existing.st_mode)) {
        throw Error(QStringLiteral("Cannot save %1: it is not a regular file").arg(path));
    }
    const QString folder = folderOf(target);
    if (folder != m_madeFolder) {
        if (!QDir().mkpath(folder)) {
            throw Error(QStringLiteral("Cannot create the folder %1").arg(folder));
        }
        m_madeFolder = folder;
    }
    QByteArray temporaryName = targetName + QByteArrayLiteral(".XXXXXX");
    const int fd = ::mkostemp(temporaryName.data(), O_CLOEXEC);
    if (fd < 0) {
        m_madeFolder.clear();
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, systemError()));
    }
    bool written = writeAll(fd, bytes);
    // The disk starts on this file while the next ones are made, so that the flush on commit
    // has little left to wait for. Only a hint: the flush makes the files durable.
    if (written) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // A new file gets the permissions of an ordinary one, not the temporary file's private ones.
    const mode_t permissions = exists ? (existing.st_mode & 0777) : 0644;
    written = written && ::fchmod(fd, permissions) == 0;
    QString why = written ? QString() : systemError();
    if (::close(fd) != 0 && written) {
        written = false;
        why = systemError();
    }
    const QString temporary = QFile::decodeName(temporaryName);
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

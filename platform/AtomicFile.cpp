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

QString folderOf(const QString& absolutePath) {
    const qsizetype slash = absolutePath.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : absolutePath.left(slash);
}

// Where a save lands, as one look at it found it.
struct Target {
    QString path;
    QByteArray name; // the path as the system spells it
    QString folder;
    bool exists = false;
    mode_t mode = 0;
};

// The target's folder exists and the target, if it exists, is a regular file. A folder the
// caller already made (knownFolder) is not made again.
Target checkedTarget(const QString& path, const QString& knownFolder = QString()) {
    Target target;
    target.path = saveTarget(path);
    target.name = QFile::encodeName(target.path);
    struct stat status {};
    target.exists = ::stat(target.name.constData(), &status) == 0;
    target.mode = status.st_mode;
    // A rename would put a plain file where a pipe or a device was.
    if (target.exists && !S_ISREG(target.mode)) {
        throw Error(QStringLiteral("Cannot save %1: it is not a regular file").arg(path));
    }
    target.folder = folderOf(target.path);
    if (target.folder != knownFolder && !QDir().mkpath(target.folder)) {
        throw Error(QStringLiteral("Cannot create the folder %1").arg(target.folder));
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

} // namespace

// The files of a batch mostly share a folder, which is made once.
void AtomicFileBatch::add(const QString& path, const QByteArray& bytes) {
    const Target target = checkedTarget(path, m_madeFolder);
    m_madeFolder = target.folder;
    QByteArray temporaryName = target.name + QByteArrayLiteral(".XXXXXX");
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
    const mode_t permissions = target.exists ? (target.mode & 0777) : 0644;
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
    m_files.push_back(Pending{path, target.path, temporary});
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
    QSaveFile file(checkedTarget(path).path);
    // Unbuffered, so that a write the disk cuts short is seen here: a buffered one is only
    // written out on commit, which then does not tell.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    }
}

} // namespace tarvik

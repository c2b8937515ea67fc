#include "TemplateArchive.h"

#include "AtomicFile.h"
#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <zip.h>

#include <memory>

namespace tarvik {
namespace {

QString zipErrorText(zip_error_t* error) {
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString zipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = zipErrorText(&error);
    zip_error_fini(&error);
    return text;
}

Error entryError(const QString& archive, const QString& entry, const QString& why) {
    return Error(QStringLiteral("Cannot extract \"%1\" from the archive %2: %3")
                     .arg(entry, QDir::toNativeSeparators(archive), why));
}

Error archiveError(const QString& archive, const QString& why) {
    return Error(QStringLiteral("The archive %1 %2").arg(QDir::toNativeSeparators(archive), why));
}

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchiveHandle = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryHandle = std::unique_ptr<zip_file_t, EntryCloser>;

// Archives made on Windows separate folders with "\"; on reading both mean the same.
QString normalisedName(const QString& raw) {
    QString name = raw;
    name.replace(u'\\', u'/');
    return name;
}

// Why the name cannot be extracted into a folder, or empty when it can.
QString unsafeName(const QString& name) {
    if (name.isEmpty()) {
        return QStringLiteral("it has no name");
    }
    // "C:" starts an absolute (or drive-relative) path on Windows.
    if (name.startsWith(u'/') || (name.size() >= 2 && name[1] == u':')) {
        return QStringLiteral("its path is absolute");
    }
    const QStringList parts = name.split(u'/');
    for (const QString& part : parts) {
        if (part == QLatin1String("..")) {
            return QStringLiteral("its path leads out of the target folder");
        }
    }
    QString clean = QDir::cleanPath(name);
    if (clean == QLatin1String(".") && !name.endsWith(u'/')) {
        return QStringLiteral("it names no file");
    }
    return {};
}

// The whole file, refused beyond the limit before it is read.
QByteArray readArchiveFile(const QString& path, const ArchiveLimits& limits) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw archiveError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    }
    if (file.size() > limits.maxTotalBytes) {
        throw archiveError(path, QStringLiteral("has %1 bytes, more than the limit of %2")
                                     .arg(file.size())
                                     .arg(limits.maxTotalBytes));
    }
    QByteArray bytes = file.readAll();
    if (bytes.size() != file.size()) {
        throw archiveError(path, QStringLiteral("cannot be read: %1").arg(file.errorString()));
    }
    // libzip takes an empty file for an archive without entries; here it is a copy that failed.
    if (bytes.isEmpty()) {
        throw archiveError(path, QStringLiteral("is empty"));
    }
    return bytes;
}

QByteArray readEntry(zip_t* archive, zip_uint64_t index, zip_uint64_t size, const QString& path,
                     const QString& name) {
    EntryHandle file(zip_fopen_index(archive, index, 0));
    if (!file) {
        int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD) {
            throw entryError(path, name, QStringLiteral("the password is wrong"));
        }
        throw entryError(path, name, QStringLiteral("it is damaged (%1)").arg(zipErrorText(code)));
    }
    // One byte more than stated, so that an entry longer than its header says is noticed.
    QByteArray data(static_cast<qsizetype>(size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (true) {
        zip_int64_t got = zip_fread(file.get(), data.data() + total,
                                    static_cast<zip_uint64_t>(data.size() - total));
        if (got < 0) {
            // A wrong traditional password passes the header check one time in 256 and shows
            // only here, as a checksum error.
            throw entryError(path, name,
                             QStringLiteral("it is damaged or the password is wrong (%1)")
                                 .arg(zipErrorText(zip_file_get_error(file.get()))));
        }
        if (got == 0) {
            break;
        }
        total += got;
        if (total > static_cast<qint64>(size)) {
            throw entryError(path, name,
                             QStringLiteral("it is damaged (longer than its header states)"));
        }
    }
    if (total != static_cast<qint64>(size)) {
        throw entryError(path, name,
                         QStringLiteral("it is damaged (shorter than its header states)"));
    }
    data.truncate(static_cast<qsizetype>(size));
    return data;
}

// The archive's bytes from a buffer source the archive was written into.
QByteArray sourceBytes(zip_source_t* source) {
    if (zip_source_open(source) < 0) {
        throw Error(QStringLiteral("The archive cannot be made: %1")
                        .arg(zipErrorText(zip_source_error(source))));
    }
    QByteArray bytes;
    char buffer[64 * 1024];
    zip_int64_t got;
    while ((got = zip_source_read(source, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    zip_source_close(source);
    if (got < 0) {
        throw Error(QStringLiteral("The archive cannot be made: %1")
                        .arg(zipErrorText(zip_source_error(source))));
    }
    return bytes;
}

// Both paths canonical: whether the path is the folder or lies below it.
bool insideFolder(const QString& canonicalFolder, const QString& canonicalPath) {
    return canonicalPath == canonicalFolder ||
           canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

QByteArray packArchive(const std::vector<ArchiveEntry>& entries, const QString& password) {
    zip_uint16_t method = 0;
    if (zip_encryption_method_supported(ZIP_EM_AES_256, 1)) {
        method = ZIP_EM_AES_256;
    } else if (zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1)) {
        method = ZIP_EM_TRAD_PKWARE;
    } else {
        throw Error(QStringLiteral("This libzip cannot encrypt archives"));
    }
    const QByteArray secret = password.toUtf8();

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) {
        throw Error(QStringLiteral("The archive cannot be made: %1").arg(zipErrorText(&error)));
    }
    // The archive releases its source when it closes; the bytes are still to be read then.
    zip_source_keep(source);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(source, &zip_source_free);
    ArchiveHandle archive(zip_open_from_source(source, ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive) {
        throw Error(QStringLiteral("The archive cannot be made: %1").arg(zipErrorText(&error)));
    }
    auto fail = [&](const QString& name) {
        return Error(QStringLiteral("The entry \"%1\" cannot be added to the archive: %2")
                         .arg(name, zipErrorText(zip_get_error(archive.get()))));
    };
    for (const ArchiveEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        if (entry.isFolder()) {
            if (zip_dir_add(archive.get(), name.constData(), ZIP_FL_ENC_UTF_8) < 0) {
                throw fail(entry.name);
            }
            continue;
        }
        // The entries' bytes outlive the archive, so libzip may read them where they are.
        zip_source_t* data = zip_source_buffer(archive.get(), entry.data.constData(),
                                               static_cast<zip_uint64_t>(entry.data.size()), 0);
        if (!data) {
            throw fail(entry.name);
        }
        zip_int64_t index = zip_file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw fail(entry.name);
        }
        if (zip_file_set_encryption(archive.get(), static_cast<zip_uint64_t>(index), method,
                                    secret.constData()) < 0) {
            throw fail(entry.name);
        }
    }
    zip_t* closing = archive.release();
    if (zip_close(closing) < 0) {
        Error failure(QStringLiteral("The archive cannot be made: %1")
                          .arg(zipErrorText(zip_get_error(closing))));
        zip_discard(closing);
        throw failure;
    }
    return sourceBytes(source);
}

void writeArchive(const QString& path, const std::vector<ArchiveEntry>& entries,
                  const QString& password) {
    saveFileAtomically(path, packArchive(entries, password));
}

std::vector<ArchiveEntry> readArchive(const QString& path, const QString& password,
                                      const ArchiveLimits& limits) {
    const QByteArray bytes = readArchiveFile(path, limits);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(
        bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0, &error);
    if (!source) {
        throw archiveError(path, QStringLiteral("cannot be read: %1").arg(zipErrorText(&error)));
    }
    ArchiveHandle archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!archive) {
        zip_source_free(source);
        throw archiveError(
            path, QStringLiteral("is damaged or not an archive: %1").arg(zipErrorText(&error)));
    }
    const QByteArray secret = password.toUtf8();
    zip_set_default_password(archive.get(), secret.constData());

    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0 || count > limits.maxEntries) {
        throw archiveError(path, QStringLiteral("has %1 entries, more than the limit of %2")
                                     .arg(count)
                                     .arg(limits.maxEntries));
    }
    std::vector<ArchiveEntry> entries;
    QSet<QString> names;
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            throw archiveError(path, QStringLiteral("is damaged: entry %1 cannot be read: %2")
                                         .arg(i + 1)
                                         .arg(zipErrorText(zip_get_error(archive.get()))));
        }
        const QString name = normalisedName(QString::fromUtf8(stat.name));
        if (QString why = unsafeName(name); !why.isEmpty()) {
            throw entryError(path, QString::fromUtf8(stat.name), why);
        }
        const QString key = QDir::cleanPath(name);
        if (names.contains(key)) {
            throw entryError(path, name, QStringLiteral("the archive holds it twice"));
        }
        names.insert(key);
        if (name.endsWith(u'/')) {
            entries.push_back({name, {}});
            continue;
        }
        if (stat.size > static_cast<zip_uint64_t>(limits.maxEntryBytes)) {
            throw entryError(path, name,
                             QStringLiteral("it holds %1 bytes, more than the limit of %2")
                                 .arg(stat.size)
                                 .arg(limits.maxEntryBytes));
        }
        total += static_cast<qint64>(stat.size);
        if (total > limits.maxTotalBytes) {
            throw entryError(path, name,
                             QStringLiteral("the entries hold more than the limit of %1 bytes")
                                 .arg(limits.maxTotalBytes));
        }
        entries.push_back({name, readEntry(archive.get(), index, stat.size, path, name)});
    }
    return entries;
}

void extractArchive(const QString& path, const QString& password, const QString& targetFolder,
                    const ArchiveLimits& limits) {
    const std::vector<ArchiveEntry> entries = readArchive(path, password, limits);

    if (!QDir().mkpath(targetFolder)) {
        throw archiveError(path, QStringLiteral("cannot be extracted: the folder %1 cannot be made")
                                     .arg(QDir::toNativeSeparators(targetFolder)));
    }
    const QString root = QFileInfo(targetFolder).canonicalFilePath();
    QSet<QString> files;
    for (const ArchiveEntry& entry : entries) {
        if (!entry.isFolder()) {
            files.insert(QDir::cleanPath(entry.name));
        }
    }

    // Everything that could stop the writing half-way is found before the first file is
    // written: a part of the path that is a file, a link that leads elsewhere, a folder where
    // a file goes.
    std::vector<QString> targets;
    for (const ArchiveEntry& entry : entries) {
        const QString relative = QDir::cleanPath(entry.name);
        const QStringList parts = relative.split(u'/');
        QString walked = root;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (parts[i] == QLatin1String(".")) {
                continue;
            }
            walked += QLatin1Char('/') + parts[i];
            const bool last = i == parts.size() - 1;
            if (!last && files.contains(parts.mid(0, i + 1).join(u'/'))) {
                throw entryError(path, entry.name,
                                 QStringLiteral("a folder of its path is a file of the archive"));
            }
            QFileInfo info(walked);
            if (!info.exists() && !info.isSymLink()) {
                continue;
            }
            const QString resolved = info.canonicalFilePath();
            if (resolved.isEmpty() || !insideFolder(root, resolved)) {
                throw entryError(path, entry.name,
                                 QStringLiteral("it would land outside the folder %1")
                                     .arg(QDir::toNativeSeparators(targetFolder)));
            }
            const bool wantFolder = !last || entry.isFolder();
            if (wantFolder && !info.isDir()) {
                throw entryError(path, entry.name,
                                 QStringLiteral("%1 is a file, not a folder")
                                     .arg(QDir::toNativeSeparators(walked)));
            }
            if (!wantFolder && !info.isFile()) {
                throw entryError(path, entry.name,
                                 QStringLiteral("%1 is in the way and is not a file")
                                     .arg(QDir::toNativeSeparators(walked)));
            }
        }
        targets.push_back(walked);
    }

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ArchiveEntry& entry = entries[i];
        const QString& target = targets[i];
        if (entry.isFolder()) {
            if (!QDir().mkpath(target)) {
                throw entryError(path, entry.name,
                                 QStringLiteral("the folder %1 cannot be made")
                                     .arg(QDir::toNativeSeparators(target)));
            }
            continue;
        }
        saveFileAtomically(target, entry.data);
    }
}

} // namespace tarvik

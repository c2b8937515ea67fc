#include "HostLayout.h"

#include "AtomicFile.h"
#include "Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <pwd.h>
#include <unistd.h>

namespace tarvik {
namespace {

// The installation's folders relative to its prefix, as the build was configured. Relative, so
// that an installed tree works wherever it was put (a staging root, another prefix). Plain
// texts, not QStrings: the library's start asks for them before any QString is constructed.
constexpr char kBinDir[] = TARVIK_INSTALL_BINDIR;
constexpr char kLibDir[] = TARVIK_INSTALL_LIBDIR;
constexpr char kDataDir[] = TARVIK_INSTALL_DATADIR;

// `<dir>/<package>`.
QString packageBelow(const char* dir, const QString& package) {
    return QString::fromUtf8(dir) + QLatin1Char('/') + package;
}

// The installation prefix when `folder` is `<prefix>/<relative>/`, otherwise nothing.
std::optional<QString> prefixOf(const QString& folder, const QString& relative) {
    const QString tail = QDir::cleanPath(QLatin1Char('/') + relative) + QLatin1Char('/');
    if (!folder.endsWith(tail)) {
        return std::nullopt;
    }
    return folder.left(folder.size() - tail.size());
}

QString below(const QString& prefix, const QString& relative) {
    return folderPath(prefix + QLatin1Char('/') + relative);
}

QString homeFolder() {
    const QByteArray home = qgetenv("HOME");
    if (!home.isEmpty()) {
        return QString::fromLocal8Bit(home);
    }
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? QString::fromLocal8Bit(user->pw_dir) : QDir::tempPath();
}

} // namespace

QString installPackage(Edition edition) {
    return edition == Edition::Early ? QStringLiteral("tarvik-early") : QStringLiteral("tarvik");
}

HostLayout chooseHostLayout(const HostLayoutFacts& facts) {
    if (facts.installedData.isEmpty()) {
        return {facts.programFolderWritable ? facts.programFolder : facts.userData,
                facts.programFolder};
    }
    return {facts.userData, facts.installedData};
}

QString installedDataFolder(const QString& libraryFolder, const QString& package) {
    const auto prefix = prefixOf(folderPath(libraryFolder), packageBelow(kLibDir, package));
    if (!prefix) {
        return {};
    }
    const QString data = below(*prefix, packageBelow(kDataDir, package));
    return QFileInfo(data).isDir() ? data : QString();
}

HostLayout hostLayout(const QString& programFolder, const QString& libraryFolder,
                      const QString& package) {
    HostLayoutFacts facts;
    facts.programFolder = folderPath(programFolder);
    facts.programFolderWritable =
        ::access(QFile::encodeName(facts.programFolder).constData(), W_OK) == 0;
    facts.installedData = installedDataFolder(libraryFolder, package);
    facts.userData = userDataFolder(package);
    return chooseHostLayout(facts);
}

QString pluginFolder(const QString& programFolder, const QString& fileName,
                     const QString& package) {
    const QString own = folderPath(programFolder);
    if (QFileInfo::exists(own + fileName)) {
        return own;
    }
    const auto prefix = prefixOf(own, QString::fromUtf8(kBinDir));
    return prefix ? below(*prefix, packageBelow(kLibDir, package)) : own;
}

QString userDataFolder(const QString& package) {
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (base.isEmpty() || QDir::isRelativePath(base)) {
        base = homeFolder() + QStringLiteral("/.local/share");
    }
    return folderPath(base + QLatin1Char('/') + package);
}

QStringList seededFiles() {
    return {QStringLiteral("tmp/config.ini"), QStringLiteral("tmp/update.ini"),
            QStringLiteral("tmp/main.ico"), QStringLiteral("para.ini")};
}

void prepareHostFolder(const HostLayout& layout) {
    if (!layout.perUser()) {
        return;
    }
    // Folders made here are the user's alone, as the base directory rules ask; folders that
    // exist keep what the user gave them.
    QStringList made;
    for (QString folder = QDir::cleanPath(layout.host); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).path()) {
        made << folder;
    }
    if (!QDir().mkpath(layout.host)) {
        throw Error(
            QStringLiteral("The folder %1 for your own files cannot be created").arg(layout.host));
    }
    for (const QString& folder : made) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    for (const QString& name : seededFiles()) {
        const QString target = layout.host + name;
        QFile source(layout.data + name);
        if (QFileInfo::exists(target) || !source.exists()) {
            continue;
        }
        if (!source.open(QIODevice::ReadOnly)) {
            throw Error(QStringLiteral("The installed file %1 cannot be read: %2")
                            .arg(source.fileName(), source.errorString()));
        }
        saveFileAtomically(target, source.readAll());
    }
}

QString folderPath(const QString& folder) {
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/'))) {
        path += QLatin1Char('/');
    }
    return path;
}

QString programFolder() {
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return folderPath(QFileInfo(exe.canonicalFilePath()).absolutePath());
}

} // namespace tarvik

#include "Folders.h"

#include "platform/Edition.h"
#include "platform/Error.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace tarvik {
namespace {

Folders g_folders;

QString withSeparator(QString folder) {
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

} // namespace

Folders Folders::below(const QString& hostFolder) {
    Folders result;
    result.host = withSeparator(QDir::cleanPath(QDir(hostFolder).absolutePath()));
    result.tmp = result.host + QStringLiteral("tmp/");
    result.product = result.host + QStringLiteral("tarvik/");
    // The earlier build writes no construction scheme and so has no folder for one.
    if (!isEarlyBuild()) {
        result.scheme = result.host + QStringLiteral("我的方案/钢筋支架/");
    }
    return result;
}

QString executableFolder() {
    QFileInfo exe(QStringLiteral("/proc/self/exe"));
    return withSeparator(QFileInfo(exe.canonicalFilePath()).absolutePath());
}

void initFolders() {
    g_folders = Folders::below(executableFolder());
}
void initFolders(const QString& hostFolder) {
    g_folders = Folders::below(hostFolder);
}
const Folders& folders() {
    return g_folders;
}

QString HostFolder() {
    return g_folders.host;
}
QString TmpFolder() {
    return g_folders.tmp;
}
QString ProductFolder() {
    return g_folders.product;
}
QString SchemeFolder() {
    if (isEarlyBuild()) {
        throw Error(QStringLiteral("The earlier build has no scheme folder"));
    }
    return g_folders.scheme;
}

QString LibraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) || !info.dli_fname) {
        return executableFolder();
    }
    QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
    return withSeparator(QFileInfo(file.canonicalFilePath()).absolutePath());
}

} // namespace tarvik

#include "Folders.h"

#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/HostLayout.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace tarvik {
namespace {

Folders g_folders;
HostLayout g_layout;

} // namespace

Folders Folders::below(const QString& hostFolder) {
    const QString host = folderPath(hostFolder);
    return of(HostLayout{host, host});
}

Folders Folders::of(const HostLayout& layout) {
    static const QString kScheme = QStringLiteral("我的方案/钢筋支架/");
    Folders result;
    result.host = layout.host;
    result.tmp = layout.host + QStringLiteral("tmp/");
    result.product = layout.data + QStringLiteral("tarvik/");
    // The earlier build writes no construction scheme and so has no folder for one.
    if (!isEarlyBuild()) {
        result.scheme = layout.host + kScheme;
    }
    result.data = layout.data;
    result.schemeData = layout.data + kScheme;
    return result;
}

QString executableFolder() {
    return programFolder();
}

void initFolders() {
    g_layout = hostLayout(executableFolder(), LibraryFolder(), installPackage(currentEdition()));
    g_folders = Folders::of(g_layout);
}
void initFolders(const QString& hostFolder) {
    g_folders = Folders::below(hostFolder);
    g_layout = HostLayout{g_folders.host, g_folders.data};
}
void prepareFolders() {
    prepareHostFolder(g_layout);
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
QString DataFolder() {
    return g_folders.data;
}
QString SchemeDataFolder() {
    return g_folders.schemeData;
}

QString LibraryFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) || !info.dli_fname) {
        return executableFolder();
    }
    QFileInfo file(QString::fromLocal8Bit(info.dli_fname));
    return folderPath(QFileInfo(file.canonicalFilePath()).absolutePath());
}

} // namespace tarvik

// The folders the plug-in works in, all below the host program's folder. Each ends in '/'.
#pragma once

#include <QString>

namespace tarvik {

struct Folders {
    QString host;    // the folder of the host program's executable
    QString tmp;     // host + "tmp/": configuration, defaults, the host icon
    QString product; // host + "tarvik/": report pictures ("Bmp/") and form resources
    QString scheme;  // host + "我的方案/钢筋支架/": construction-scheme documents; the
                     // earlier build has none (empty)

    static Folders below(const QString& hostFolder);
};

// Computes the folders from the running executable; done once when the library loads.
void initFolders();
// Puts the folders below the given host folder (tests, tools).
void initFolders(const QString& hostFolder);
const Folders& folders();

QString HostFolder();
QString TmpFolder();
QString ProductFolder();
// Raises an Error in the earlier build, which has no scheme folder.
QString SchemeFolder();
// The folder of the plug-in library file itself, computed on every call.
QString LibraryFolder();

// The folder of the running executable, with a trailing '/'.
QString executableFolder();

} // namespace tarvik

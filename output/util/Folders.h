// The folders the plug-in works in, all below the host program's folder. Each ends in '/'.
// An installed copy writes below a host folder of the user's own and reads what it was
// installed with from the same names below its data folder (platform/HostLayout.h).
#pragma once

#include <QString>

namespace tarvik {

struct HostLayout;

struct Folders {
    QString host;    // the folder of the host program's executable
    QString tmp;     // host + "tmp/": configuration, defaults, the host icon
    QString product; // data + "tarvik/": report pictures ("Bmp/") and form resources
    QString scheme;  // host + "我的方案/钢筋支架/": construction-scheme documents; the
                     // earlier build has none (empty)
    // The installed read-only files, laid out as below the host folder: templates, the
    // scheme's template archive and cover, pictures. The host folder when run from one folder.
    QString data;
    QString schemeData; // data + "我的方案/钢筋支架/": the scheme's template archive

    static Folders below(const QString& hostFolder);
    static Folders of(const HostLayout& layout);
};

// Computes the folders from the running executable and the library's own place; done once
// when the library loads. Never raises.
void initFolders();
// Makes a per-user host folder and seeds it from the installed files; nothing for a copy run
// from one folder. Raises an Error naming what could not be made.
void prepareFolders();
// Puts the folders below the given host folder (tests, tools).
void initFolders(const QString& hostFolder);
const Folders& folders();

QString HostFolder();
QString TmpFolder();
QString ProductFolder();
// Raises an Error in the earlier build, which has no scheme folder.
QString SchemeFolder();
QString DataFolder();
QString SchemeDataFolder();
// The folder of the plug-in library file itself, computed on every call.
QString LibraryFolder();

// The folder of the running executable, with a trailing '/'.
QString executableFolder();

} // namespace tarvik

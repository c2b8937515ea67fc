// Where a host program and the plug-in keep their files. A copy run from one folder (the build
// tree, a folder copied anywhere) keeps everything in the program's folder. An installed copy
// keeps what it was installed with read-only under the installation's data folder, and every
// user writes into a folder of their own below the user's data directory, seeded on first use
// from the installed files a user may change. The hosts and the plug-in decide with the same
// function, so they always agree on the folder.
#pragma once

#include "platform/Edition.h"

#include <QString>
#include <QStringList>

namespace tarvik {

// The name an installation gives each build's own folders (library, data, per-user).
QString installPackage(Edition edition);

struct HostLayout {
    // Where the plug-in and the hosts write (configuration, defaults, logs, reports, temporary
    // files), laid out as the host folder: "tmp/", "我的计算书/", "Tmp/", "我的方案/...".
    QString host;
    // The files the program was installed with, laid out as below a host folder
    // ("tmp/config.ini", "para.ini", "报审表.doc", "tarvik/Bmp/", "我的方案/..."). The host
    // folder itself when the program runs from a single folder.
    QString data;

    // The host folder is a folder of the user's own, apart from the installed files.
    bool perUser() const { return host != data; }
};

// What the layout is chosen from; gathered from the file system by hostLayout().
struct HostLayoutFacts {
    QString programFolder; // the folder of the host program's executable
    bool programFolderWritable = true;
    QString installedData; // the installation's data folder for this plug-in; empty if none
    QString userData;      // the user's own folder for this plug-in
};
HostLayout chooseHostLayout(const HostLayoutFacts& facts);

// The layout for the plug-in library of `package` in `libraryFolder` serving the host program
// in `programFolder` (each with or without a trailing '/'). All folders end in '/'.
HostLayout hostLayout(const QString& programFolder, const QString& libraryFolder,
                      const QString& package);

// The folder a host program loads the plug-in library `fileName` of `package` from: its own
// folder when the library lies there, the installation's library folder of the package when
// the program is installed, otherwise its own folder (where a load error then points).
QString pluginFolder(const QString& programFolder, const QString& fileName, const QString& package);

// The installation's data folder of `package` when `libraryFolder` is the installation's
// library folder of that package and the data folder exists; otherwise an empty text.
QString installedDataFolder(const QString& libraryFolder, const QString& package);

// The user's own folder for a package: $XDG_DATA_HOME/<package>/, by default
// ~/.local/share/<package>/.
QString userDataFolder(const QString& package);

// The files a user may change that a per-user host folder starts with, copied from the
// installed ones: the type identifiers, the sample defaults, the host icon, the form colour
// and approval-form words.
QStringList seededFiles();

// Makes the per-user host folder, readable by its user alone, and copies into it each seeded
// file it lacks; a file the user already has is never replaced. Does nothing for a single-folder
// layout. Raises an Error naming the folder or file that could not be made.
void prepareHostFolder(const HostLayout& layout);

// The folder of the running executable, with a trailing '/'.
QString programFolder();

// The absolute, clean path of a folder, with a trailing '/'.
QString folderPath(const QString& folder);

} // namespace tarvik

// The item types the host knows, from "tmp/config.ini" in the host program's folder.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

namespace tarvik::hostlib {

struct ItemType {
    QString name;            // what a user types: 钢筋支架, project, ...
    QString configKey;       // the key in config.ini
    int32_t id = -1;         // the configured identifier, -1 when not configured
    QString defaultsSection; // the item's section in update.ini; empty for bare items

    // A calculation item (with a form and a report), not a project, folder or recycle bin.
    bool isCalculation() const { return !defaultsSection.isEmpty(); }
};

// The folder the host program looks for the plug-in library `fileName` in, ending in "/": its
// own folder, or, when the program is installed, the installation's folder of the package the
// library belongs to (the earlier build's library has a package of its own).
QString pluginFolder(const QString& fileName);
// The host folder of the plug-in library at `libraryPath`, ending in "/": where its "tmp/"
// folder is and where the plug-in and the host write. The program's own folder when it runs
// from one folder; for an installed copy the user's own folder of the library's package, made
// and seeded on first use (platform/HostLayout.h), which raises an Error when it cannot be made.
// The plug-in finds the same folder itself, so both read and write the same files.
QString hostFolder(const QString& libraryPath);
// The host folder of the main library (Plugin::libraryPath()).
QString hostFolder();

class HostConfig {
public:
    static HostConfig read(const QString& hostFolder);

    const QList<ItemType>& types() const { return m_types; }
    // The type a user named by its name, its configuration key or its identifier; raises a
    // usage error listing the known names when there is none.
    const ItemType& resolve(const QString& typeArgument) const;
    // The configured type with the identifier, or null.
    const ItemType* byId(int32_t id) const;

    // The identifiers of the tree's own nodes, -1 when not configured.
    int32_t projectTypeId() const;
    int32_t folderTypeId() const;
    int32_t recycleBinTypeId() const;

private:
    QList<ItemType> m_types;
};

} // namespace tarvik::hostlib

/*
 * Locates the host folder for a plug-in library and reads the item types the host knows from its
 * tmp/config.ini. hostFolder picks the package from the library's file name, prepares the folder
 * once per absolute library path and caches the answer. HostConfig::read fills one ItemType per
 * known entry. resolve, byId and the three node-type getters then search that list, treating -1 as
 * not configured.
 */
#include "HostConfig.h"

#include "HostError.h"
#include "Plugin.h"

#include "platform/HostLayout.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace tarvik::hostlib {

namespace {

// A library whose file name starts with libtarvikearly belongs to the earlier edition's package;
// any other name belongs to the main package.
QString packageOf(const QString& libraryPath) {
    return installPackage(Plugin::servesEarlierContract(libraryPath) ? Edition::Early
                                                                     : Edition::Main);
}

} // namespace

QString pluginFolder(const QString& fileName) {
    return tarvik::pluginFolder(programFolder(), fileName, packageOf(fileName));
}

QString hostFolder(const QString& libraryPath) {
    // Made and seeded once per library: the hosts ask for it before every file they touch.
    static QMutex mutex;
    static QHash<QString, QString> folders;
    const QFileInfo library(libraryPath);
    const QString key = library.absoluteFilePath();
    const QMutexLocker lock(&mutex);
    // The cache check and the preparation both run under the lock, so two first calls for one
    // library prepare the folder only once.
    if (const auto known = folders.constFind(key); known != folders.cend()) {
        return *known;
    }
    const HostLayout layout = hostLayout(programFolder(), library.absolutePath(), packageOf(key));
    prepareHostFolder(layout);
    folders.insert(key, layout.host);
    return layout.host;
}

QString hostFolder() {
    return hostFolder(Plugin::libraryPath());
}

HostConfig HostConfig::read(const QString& hostFolder) {
    struct Known {
        const char* name;
        const char* section;
        const char* key;
        const char* defaults;
    };
    // Each row gives the user name, the config.ini section and key, and the defaults section
    // copied into the ItemType. This order is the order of types() and of resolve's search.
    static const Known kKnown[] = {
        {"project", "projectInfo", "KxPrjTypeId", ""},
        {"folder", "projectInfo", "KxfolderTypeId", ""},
        {"recycle-bin", "projectInfo", "RecycleBinTypeId", ""},
        {"钢筋支架", "tarvik", "钢筋支架", "SteelBracket information"},
        {"钢结构强度稳定性", "tarvik", "钢结构强度稳定性", "SteelStable"},
        {"钢结构连接", "tarvik", "钢结构连接", "SteelJoin"},
        {"格构柱计算", "tarvik", "格构柱计算", "lattice information"},
    };
    IniFile ini(hostFolder + QStringLiteral("tmp/config.ini"));
    HostConfig config;
    for (const Known& known : kKnown) {
        // A key missing from config.ini reads as -1, which marks the type as not configured.
        config.m_types.append(ItemType{
            QString::fromUtf8(known.name), QString::fromUtf8(known.key),
            ini.readInteger(QString::fromUtf8(known.section), QString::fromUtf8(known.key), -1),
            QString::fromUtf8(known.defaults)});
    }
    return config;
}

const ItemType& HostConfig::resolve(const QString& argument) const {
    // An argument such as "12" also matches the configured type with identifier 12. Names and keys
    // match regardless of case, and the first match in table order wins.
    auto id = parseInteger(argument);
    for (const ItemType& type : m_types) {
        bool named = type.name.compare(argument, Qt::CaseInsensitive) == 0 ||
                     type.configKey.compare(argument, Qt::CaseInsensitive) == 0;
        // An unconfigured type is never returned, even when it is named exactly.
        if ((named || (id && *id == type.id)) && type.id != -1) {
            return type;
        }
    }
    QStringList names;
    for (const ItemType& type : m_types) {
        if (type.id != -1) {
            names << QStringLiteral("%1 (%2)").arg(type.name).arg(type.id);
        }
    }
    throw UsageError(QStringLiteral("Unknown item type \"%1\"; the configured types are: %2")
                         .arg(argument, names.join(QStringLiteral(", "))));
}

const ItemType* HostConfig::byId(int32_t id) const {
    for (const ItemType& type : m_types) {
        // The id check keeps a lookup of -1 from returning an unconfigured type.
        if (type.id == id && id != -1) {
            return &type;
        }
    }
    return nullptr;
}

namespace {

int32_t idOfKey(const QList<ItemType>& types, const char* key) {
    for (const ItemType& type : types) {
        if (type.configKey == QLatin1String(key)) {
            return type.id;
        }
    }
    return -1;
}

} // namespace

int32_t HostConfig::projectTypeId() const {
    return idOfKey(m_types, "KxPrjTypeId");
}
int32_t HostConfig::folderTypeId() const {
    return idOfKey(m_types, "KxfolderTypeId");
}
int32_t HostConfig::recycleBinTypeId() const {
    return idOfKey(m_types, "RecycleBinTypeId");
}

} // namespace tarvik::hostlib

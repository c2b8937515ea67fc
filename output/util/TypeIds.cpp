#include "TypeIds.h"

#include "Folders.h"

#include "platform/Edition.h"
#include "platform/IniFile.h"

namespace tarvik {
namespace {

TypeIds g_typeIds;

struct KindKey {
    ItemKind kind;
    const char* section;
    const char* key;
};

// The table order is the reading order and the order of testing an identifier.
const KindKey kKeys[] = {
    {ItemKind::RecycleBin, "projectInfo", "RecycleBinTypeId"},
    {ItemKind::Project, "projectInfo", "KxPrjTypeId"},
    {ItemKind::Folder, "projectInfo", "KxfolderTypeId"},
    {ItemKind::SteelBracket, "tarvik", "钢筋支架"},
    {ItemKind::SteelStable, "tarvik", "钢结构强度稳定性"},
    {ItemKind::SteelJoin, "tarvik", "钢结构连接"},
    {ItemKind::Lattice, "tarvik", "格构柱计算"},
};

int32_t& field(TypeIds& ids, ItemKind kind) {
    switch (kind) {
    case ItemKind::RecycleBin:
        return ids.recycleBin;
    case ItemKind::Project:
        return ids.project;
    case ItemKind::Folder:
        return ids.folder;
    case ItemKind::SteelBracket:
        return ids.steelBracket;
    case ItemKind::SteelStable:
        return ids.steelStable;
    case ItemKind::SteelJoin:
        return ids.steelJoin;
    case ItemKind::Lattice:
        return ids.lattice;
    }
    return ids.recycleBin;
}

} // namespace

bool inThisBuild(ItemKind kind) {
    return !(isEarlyBuild() && kind == ItemKind::Lattice);
}

TypeIds TypeIds::read(const QString& configFile) {
    IniFile ini(configFile);
    TypeIds ids;
    for (const KindKey& entry : kKeys) {
        if (!inThisBuild(entry.kind)) {
            continue;
        }
        field(ids, entry.kind) =
            ini.readInteger(QString::fromUtf8(entry.section), QString::fromUtf8(entry.key), -1);
    }
    return ids;
}

int32_t TypeIds::idOf(ItemKind kind) const {
    return field(const_cast<TypeIds&>(*this), kind);
}

std::optional<ItemKind> TypeIds::kindOf(int32_t typeId) const {
    for (const KindKey& entry : kKeys) {
        if (inThisBuild(entry.kind) && idOf(entry.kind) == typeId) {
            return entry.kind;
        }
    }
    return std::nullopt;
}

QString configKeyOf(ItemKind kind) {
    for (const KindKey& entry : kKeys) {
        if (entry.kind == kind) {
            return QString::fromUtf8(entry.key);
        }
    }
    return {};
}

void initTypeIds() {
    g_typeIds = TypeIds::read(TmpFolder() + QStringLiteral("config.ini"));
}
void initTypeIds(const TypeIds& ids) {
    g_typeIds = ids;
}
const TypeIds& typeIds() {
    return g_typeIds;
}

} // namespace tarvik

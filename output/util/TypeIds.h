// The host's type identifiers, read from "config.ini" when the library loads.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace tarvik {

// In the order identifiers are tested: the first kind whose identifier equals wins.
enum class ItemKind { RecycleBin, Project, Folder, SteelBracket, SteelStable, SteelJoin, Lattice };

// The earlier build makes no lattice column: it neither reads nor matches that identifier.
bool inThisBuild(ItemKind kind);

struct TypeIds {
    int32_t recycleBin = -1;
    int32_t project = -1;
    int32_t folder = -1;
    int32_t steelBracket = -1;
    int32_t steelStable = -1;
    int32_t steelJoin = -1;
    int32_t lattice = -1;

    // Reads the identifiers of this build's kinds; a missing file or key gives -1.
    static TypeIds read(const QString& configFile);

    int32_t idOf(ItemKind kind) const;
    std::optional<ItemKind> kindOf(int32_t typeId) const;
};

// The configured name of a kind: the configuration key ("钢筋支架", "KxPrjTypeId", ...).
QString configKeyOf(ItemKind kind);
inline constexpr ItemKind kAllItemKinds[] = {
    ItemKind::RecycleBin,  ItemKind::Project,   ItemKind::Folder, ItemKind::SteelBracket,
    ItemKind::SteelStable, ItemKind::SteelJoin, ItemKind::Lattice};

// Reads "config.ini" in the tmp folder; done once when the library loads.
void initTypeIds();
void initTypeIds(const TypeIds& ids);
const TypeIds& typeIds();

} // namespace tarvik

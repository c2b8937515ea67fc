#include "ItemFactory.h"

#include "SteelJoin.h"
#include "SteelStable.h"

namespace tarvik {

std::unique_ptr<TKxObj> CreateModuleItem(ItemKind kind) {
    switch (kind) {
    case ItemKind::RecycleBin:
    case ItemKind::Project:
    case ItemKind::Folder:
        return std::make_unique<TKxObj>();
    case ItemKind::SteelJoin:
        return std::make_unique<TSteelJoin>();
    case ItemKind::SteelStable:
        return std::make_unique<TSteelStable>();
    case ItemKind::SteelBracket:
    case ItemKind::Lattice:
        return nullptr;
    }
    return nullptr;
}

} // namespace tarvik

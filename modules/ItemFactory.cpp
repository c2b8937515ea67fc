/*
 * Maps an item kind to a newly made, ownerless item: project, folder and recycle-bin kinds get a
 * bare base item, and each module kind gets its own class.
 */
#include "ItemFactory.h"

#include "Lattice.h"
#include "SteelBracket.h"
#include "SteelJoin.h"
#include "SteelStable.h"

namespace tarvik {

std::unique_ptr<TKxObj> CreateModuleItem(ItemKind kind) {
    switch (kind) {
    case ItemKind::RecycleBin:
    case ItemKind::Project:
    case ItemKind::Folder:
        return std::make_unique<TKxObj>();
    case ItemKind::SteelBracket:
        return std::make_unique<TSteelBracket>();
    case ItemKind::SteelStable:
        return std::make_unique<TSteelStable>();
    case ItemKind::SteelJoin:
        return std::make_unique<TSteelJoin>();
    case ItemKind::Lattice:
        return std::make_unique<TLattice>();
    }
    // Reached only for a kind outside the listed cases, and the caller gets null.
    return nullptr;
}

} // namespace tarvik

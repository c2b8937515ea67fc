// Makes the calculation item of a module kind.
#pragma once

#include "framework/KxObj.h"
#include "output/util/TypeIds.h"

#include <memory>

namespace tarvik {

// The item class of the kind, constructed with no owner; null for a kind whose module this
// build does not have. Project, folder and recycle-bin kinds give a bare item.
std::unique_ptr<TKxObj> CreateModuleItem(ItemKind kind);

} // namespace tarvik

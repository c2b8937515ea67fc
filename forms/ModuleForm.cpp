#include "ModuleForm.h"

namespace tarvik {

std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind) {
    return nullptr;
}

} // namespace tarvik

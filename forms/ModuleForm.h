// The modal input form of a calculation module, as the manager drives it for an edit.
#pragma once

#include "output/util/TypeIds.h"

#include <memory>

class QIcon;

namespace tarvik {

class TKxObj;

class ModuleForm {
public:
    virtual ~ModuleForm() = default;

    // The item being edited, always one the manager lists.
    virtual void setCalcObj(TKxObj* item) = 0;
    virtual void setWindowIcon(const QIcon& icon) = 0;
    // Shows the form modally and returns when it closes.
    virtual void showModal() = 0;
    // Whether the user changed an input.
    virtual bool dataChanged() const = 0;
};

// The form of a module kind, constructed with no owner; null for a kind that has no form in
// this build.
std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind kind);

} // namespace tarvik

// The modal input form of a calculation module, as the manager drives it for an edit.
#pragma once

#include "output/util/TypeIds.h"

#include <functional>
#include <memory>

class QIcon;

namespace tarvik {

class TFm_KxForm;
class TKxObj;

// Runs a form modally: shows it and returns once it has closed. RunFormModally is the one a
// person meets; a test puts its own in the manager and acts on the form inside.
using FormRunner = std::function<void(TFm_KxForm&)>;

// Shows the form to a person and returns when it closes. Where no window can be shown
// (headless, or no host window) nobody could close it: the form is not shown and the edit
// ends at once, as if closed unchanged.
void RunFormModally(TFm_KxForm& form);

class ModuleForm {
public:
    virtual ~ModuleForm() = default;

    // The item being edited, always one the manager lists.
    virtual void setCalcObj(TKxObj* item) = 0;
    virtual void setWindowIcon(const QIcon& icon) = 0;
    // Shows the form modally through run and returns when it closes.
    virtual void showModal(const FormRunner& run) = 0;
    // Whether the user changed an input.
    virtual bool dataChanged() const = 0;
};

// A form of the frame as the manager drives it.
std::unique_ptr<ModuleForm> wrapModuleForm(std::unique_ptr<TFm_KxForm> form);

// The form of a module kind, constructed with no owner; null for a kind that has no form in
// this build.
std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind kind);

} // namespace tarvik

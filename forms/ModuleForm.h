// The modal input form of a calculation module, as the manager drives it for an edit.
#pragma once

#include "output/util/TypeIds.h"

#include <concepts>
#include <functional>
#include <memory>

class QDialog;
class QIcon;

namespace tarvik {

class TFm_KxForm;
class TKxObj;

// Runs a form modally: shows it and returns once it has closed. RunFormModally is the one a
// person meets; a test puts its own in the manager and acts on the form inside. A runner
// takes any form (a QDialog), or only the forms of the main build's frame (a TFm_KxForm) and
// leaves the others unshown.
class FormRunner {
public:
    FormRunner() = default;
    template <class Run>
    requires std::invocable<Run&, QDialog&> FormRunner(Run run) : m_run(std::move(run)) {}
    template <class Run>
    requires(!std::invocable<Run&, QDialog&> && std::invocable<Run&, TFm_KxForm&>)
        FormRunner(Run run)
        : m_run(onFrameForms(std::function<void(TFm_KxForm&)>(std::move(run)))) {}

    void operator()(QDialog& form) const { m_run(form); }
    explicit operator bool() const { return static_cast<bool>(m_run); }

private:
    static std::function<void(QDialog&)> onFrameForms(std::function<void(TFm_KxForm&)> run);

    std::function<void(QDialog&)> m_run;
};

// Shows the form to a person and returns when it closes. Where no window can be shown
// (headless, or no host window) nobody could close it: the form is not shown and the edit
// ends at once, as if closed unchanged.
void RunFormModally(QDialog& form);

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
// this build. The earlier build has forms of its own for its three kinds.
std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind kind);

} // namespace tarvik

/*
 * Maps each module kind to its input form and adapts each form class to the ModuleForm interface
 * the manager drives. makeForm picks the adapter at compile time by base class: main-build frame
 * forms go through wrapModuleForm, earlier-build frame forms get FrameModuleForm over TFm_PKxSc,
 * and the rest get FrameModuleForm over early::TfrmKxEditForm. CreateModuleForm chooses the
 * earlier or main table by isEarlyBuild and builds the first matching entry's form. Building the
 * form is deferred to that call, through a function pointer per entry.
 */
#include "ModuleForm.h"

#include "EarlySteelBracketForm.h"
#include "EarlySteelJoinForm.h"
#include "EarlySteelStableForm.h"
#include "KxForm.h"
#include "LatticeForm.h"
#include "SteelBracketForm.h"
#include "SteelJoinForm.h"
#include "SteelStableForm.h"

#include "platform/CrashReporter.h"
#include "platform/Edition.h"
#include "platform/QtDialogs.h"

#include <QIcon>

#include <type_traits>
#include <vector>

namespace tarvik {
namespace {

// A form of any of the frames as the manager drives it: each frame has its item, its change
// flag and its modal loop.
template <class Frame> class FrameModuleForm final : public ModuleForm {
public:
    explicit FrameModuleForm(std::unique_ptr<Frame> form) : m_form(std::move(form)) {}

    void setCalcObj(TKxObj* item) override { m_form->CalcObj = item; }
    void setWindowIcon(const QIcon& icon) override { m_form->setWindowIcon(icon); }
    // run gets the concrete form as a QDialog reference, so a runner built from a TFm_KxForm
    // callable leaves forms of the other frames unshown.
    void showModal(const FormRunner& run) override { run(*m_form); }
    bool dataChanged() const override { return m_form->DataChanged; }

private:
    std::unique_ptr<Frame> m_form;
};

template <class Form> std::unique_ptr<ModuleForm> makeForm() {
    // if constexpr compiles only the chosen branch, so each form class needs only the base its own
    // branch converts to.
    if constexpr (std::is_base_of_v<TFm_KxForm, Form>) {
        return wrapModuleForm(std::make_unique<Form>());
    } else if constexpr (std::is_base_of_v<TFm_PKxSc, Form>) {
        return std::make_unique<FrameModuleForm<TFm_PKxSc>>(std::make_unique<Form>());
    } else {
        return std::make_unique<FrameModuleForm<early::TfrmKxEditForm>>(std::make_unique<Form>());
    }
}

// Each module kind's form in each build; a kind that is not listed has no form in that build.
struct FormOfKind {
    ItemKind kind;
    std::unique_ptr<ModuleForm> (*make)();
};
const std::vector<FormOfKind>& moduleForms() {
    // A function-local static, built once on the first call and shared by every later one.
    static const std::vector<FormOfKind> forms = {
        {ItemKind::SteelBracket, &makeForm<TFm_SteelBracket>},
        {ItemKind::Lattice, &makeForm<TFrmLattice>},
        {ItemKind::SteelStable, &makeForm<Tfm_SteelStable>},
        {ItemKind::SteelJoin, &makeForm<Tfm_SteelJoin>},
    };
    return forms;
}
const std::vector<FormOfKind>& earlyModuleForms() {
    static const std::vector<FormOfKind> forms = {
        {ItemKind::SteelBracket, &makeForm<early::TFm_SteelBracket>},
        {ItemKind::SteelStable, &makeForm<early::Tfm_SteelStable>},
        {ItemKind::SteelJoin, &makeForm<early::Tfm_SteelJoin>},
    };
    return forms;
}

} // namespace

std::function<void(QDialog&)> FormRunner::onFrameForms(std::function<void(TFm_KxForm&)> run) {
    return [run = std::move(run)](QDialog& form) {
        // qobject_cast gives null for a form that is no TFm_KxForm, so run is not called and that
        // form is never shown.
        if (auto* frameForm = qobject_cast<TFm_KxForm*>(&form)) {
            run(*frameForm);
        }
    };
}

void RunFormModally(QDialog& form) {
    if (!windowsCanBeShown()) {
        logNotice(QStringLiteral("no window can be shown: the form \"%1\" was not shown")
                      .arg(form.windowTitle()));
        return;
    }
    form.exec();
}

std::unique_ptr<ModuleForm> wrapModuleForm(std::unique_ptr<TFm_KxForm> form) {
    // A null form gives a null result rather than an adapter that would dereference nothing.
    return form ? std::make_unique<FrameModuleForm<TFm_KxForm>>(std::move(form)) : nullptr;
}

std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind kind) {
    // The first entry whose kind matches wins, so a kind listed twice would always get its first
    // form.
    for (const FormOfKind& entry : isEarlyBuild() ? earlyModuleForms() : moduleForms()) {
        if (entry.kind == kind) {
            return entry.make();
        }
    }
    return nullptr;
}

} // namespace tarvik

#include "ModuleForm.h"

#include "KxForm.h"
#include "LatticeForm.h"
#include "SteelBracketForm.h"
#include "SteelStableForm.h"
#include "SteelJoinForm.h"

#include "platform/CrashReporter.h"
#include "platform/QtDialogs.h"

#include <QIcon>

#include <vector>

namespace tarvik {
namespace {

class FrameModuleForm final : public ModuleForm {
public:
    explicit FrameModuleForm(std::unique_ptr<TFm_KxForm> form) : m_form(std::move(form)) {}

    void setCalcObj(TKxObj* item) override { m_form->CalcObj = item; }
    void setWindowIcon(const QIcon& icon) override { m_form->setWindowIcon(icon); }
    void showModal(const FormRunner& run) override { run(*m_form); }
    bool dataChanged() const override { return m_form->DataChanged; }

private:
    std::unique_ptr<TFm_KxForm> m_form;
};

template <class Form> std::unique_ptr<TFm_KxForm> makeForm() {
    return std::make_unique<Form>();
}

// Each module kind's form; a kind that is not listed has no form in this build.
struct FormOfKind {
    ItemKind kind;
    std::unique_ptr<TFm_KxForm> (*make)();
};
const std::vector<FormOfKind>& moduleForms() {
    static const std::vector<FormOfKind> forms = {
        {ItemKind::SteelBracket, &makeForm<TFm_SteelBracket>},
        {ItemKind::Lattice, &makeForm<TFrmLattice>},
        {ItemKind::SteelStable, &makeForm<Tfm_SteelStable>},
        {ItemKind::SteelJoin, &makeForm<Tfm_SteelJoin>},
    };
    return forms;
}

} // namespace

void RunFormModally(TFm_KxForm& form) {
    if (!windowsCanBeShown()) {
        logNotice(QStringLiteral("no window can be shown: the form \"%1\" was not shown")
                      .arg(form.windowTitle()));
        return;
    }
    form.exec();
}

std::unique_ptr<ModuleForm> wrapModuleForm(std::unique_ptr<TFm_KxForm> form) {
    return form ? std::make_unique<FrameModuleForm>(std::move(form)) : nullptr;
}

std::unique_ptr<ModuleForm> CreateModuleForm(ItemKind kind) {
    for (const FormOfKind& entry : moduleForms()) {
        if (entry.kind == kind) {
            return wrapModuleForm(entry.make());
        }
    }
    return nullptr;
}

} // namespace tarvik

#include "SteelStableForm.h"

#include "SteelStableFields.h"

#include "modules/SteelStable.h"

#include <QFrame>
#include <QPushButton>

namespace tarvik {
namespace {

constexpr int kClientWidth = 676;
constexpr int kClientHeight = 491;

} // namespace

Tfm_SteelStable::Tfm_SteelStable(QWidget* owner) : TfrmKxEditForm(owner) {
    m_inputs = std::make_unique<SteelStableFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢结构的强度和稳定性计算"));
    resize(kClientWidth, kClientHeight);
    BtnCalJJ()->show();
}

Tfm_SteelStable::~Tfm_SteelStable() = default;

TSteelStable* Tfm_SteelStable::member() const {
    return qobject_cast<TSteelStable*>(CalcObj);
}

void Tfm_SteelStable::ApplyBearType(int p) {
    m_inputs->ApplyBearType(p);
}

void Tfm_SteelStable::ObjectToForm() {
    TfrmKxEditForm::ObjectToForm();
    if (TSteelStable* item = member()) {
        m_inputs->ObjectToForm(*item);
    }
}

void Tfm_SteelStable::FormToObject() {
    TfrmKxEditForm::FormToObject();
    if (TSteelStable* item = member()) {
        m_inputs->FormToObject(*item);
    }
}

bool Tfm_SteelStable::SectionModulusCheck(bool closing) {
    if (m_inputs->SectionModulusCheck()) {
        return true;
    }
    // Only the close that confirming asks for right after is refused: a refusal left standing
    // by the report button would swallow the next valid "确定".
    if (closing) {
        AllowClose = false;
    }
    return false;
}

void Tfm_SteelStable::FormShow() {
    TfrmKxEditForm::FormShow();
    m_inputs->applyShownBearType();
    DataChanged = false;
}

void Tfm_SteelStable::BtnCalClick() {
    if (SectionModulusCheck(false)) {
        TfrmKxEditForm::BtnCalClick();
    }
}

void Tfm_SteelStable::BtnOkClick() {
    if (SectionModulusCheck(true)) {
        TfrmKxEditForm::BtnOkClick();
    }
}

} // namespace tarvik

#include "SteelJoinForm.h"

#include "SteelJoinFields.h"

#include "modules/SteelJoin.h"

#include <QFrame>

namespace tarvik {

Tfm_SteelJoin::Tfm_SteelJoin(QWidget* owner) : TfrmKxEditForm(owner) {
    m_inputs = std::make_unique<SteelJoinFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢结构连接计算"));
    resize(712, 536);
}

Tfm_SteelJoin::~Tfm_SteelJoin() = default;

TSteelJoin* Tfm_SteelJoin::join() const {
    return qobject_cast<TSteelJoin*>(CalcObj);
}

void Tfm_SteelJoin::rb1Click() {
    m_inputs->rb1Click();
}
void Tfm_SteelJoin::rb2Click() {
    m_inputs->rb2Click();
}
void Tfm_SteelJoin::seamTypeSelect() {
    m_inputs->seamTypeSelect();
}
void Tfm_SteelJoin::faceTypeSelect() {
    m_inputs->faceTypeSelect();
}
void Tfm_SteelJoin::directionTypeSelect() {
    m_inputs->directionTypeSelect();
}
void Tfm_SteelJoin::slopeTypeSelect() {
    m_inputs->slopeTypeSelect();
}
void Tfm_SteelJoin::componentTypeSelect() {
    m_inputs->componentTypeSelect();
}

void Tfm_SteelJoin::ObjectToForm() {
    TfrmKxEditForm::ObjectToForm();
    if (TSteelJoin* item = join()) {
        m_inputs->ObjectToForm(*item);
    }
}

void Tfm_SteelJoin::FormToObject() {
    TfrmKxEditForm::FormToObject();
    if (TSteelJoin* item = join()) {
        m_inputs->FormToObject(*item);
    }
}

bool Tfm_SteelJoin::CheckDiameters(bool closing) {
    if (m_inputs->CheckDiameters()) {
        return true;
    }
    // Only the close that confirming asks for right after is refused: a refusal left standing
    // by the report button would swallow the next valid "确定".
    if (closing) {
        AllowClose = false;
    }
    return false;
}

void Tfm_SteelJoin::BtnCalClick() {
    if (CheckDiameters(false)) {
        TfrmKxEditForm::BtnCalClick();
    }
}

void Tfm_SteelJoin::BtnOkClick() {
    if (CheckDiameters(true)) {
        TfrmKxEditForm::BtnOkClick();
    }
}

} // namespace tarvik

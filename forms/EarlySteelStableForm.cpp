/*
 * Binds a steel member item to its inputs on the simpler frame. The shared field set lives in a
 * client panel. Each copy direction runs the frame's part first and then the fields', and the
 * fields' part runs only when the item is a TSteelStable.
 */
#include "EarlySteelStableForm.h"

#include "ui_SteelStableForm.h"

#include "modules/SteelStable.h"

#include <QGroupBox>

namespace tarvik::early {

Tfm_SteelStable::Tfm_SteelStable(QWidget* owner) : TFm_PKxSc(owner) {
    m_fields = std::make_unique<SteelStableFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢结构的强度和稳定性计算"));
}

Tfm_SteelStable::~Tfm_SteelStable() = default;

void Tfm_SteelStable::ObjectToForm() {
    TFm_PKxSc::ObjectToForm();
    if (auto* item = qobject_cast<TSteelStable*>(CalcObj)) {
        m_fields->ObjectToForm(*item);
    }
}

void Tfm_SteelStable::FormToObject() {
    TFm_PKxSc::FormToObject();
    if (auto* item = qobject_cast<TSteelStable*>(CalcObj)) {
        m_fields->FormToObject(*item);
    }
}

void Tfm_SteelStable::FormShow() {
    TFm_PKxSc::FormShow();
    m_fields->applyShownBearType();
    DataChanged = false;
    // Hooked once filled, so that filling marks nothing.
    EditCheckOnControls(m_fields->ui().gb1);
    EditCheckOnControls(m_fields->ui().gb2);
}

void Tfm_SteelStable::Frame_tool1BitBtn2Click() {
    TFm_PKxSc::Frame_tool1BitBtn2Click();
    // Loading defaults refills the inputs, so the bearing type's shown state is applied again
    // afterwards.
    m_fields->applyShownBearType();
}

} // namespace tarvik::early

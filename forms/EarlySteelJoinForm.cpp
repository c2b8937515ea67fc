#include "EarlySteelJoinForm.h"

#include "ui_SteelJoinForm.h"

#include "modules/SteelJoin.h"

#include <QGroupBox>

namespace tarvik::early {

Tfm_SteelJoin::Tfm_SteelJoin(QWidget* owner) : TFm_PKxSc(owner) {
    m_fields = std::make_unique<SteelJoinFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢结构连接计算"));
}

Tfm_SteelJoin::~Tfm_SteelJoin() = default;

void Tfm_SteelJoin::ObjectToForm() {
    TFm_PKxSc::ObjectToForm();
    if (auto* item = qobject_cast<TSteelJoin*>(CalcObj)) {
        m_fields->ObjectToForm(*item);
    }
}

void Tfm_SteelJoin::FormToObject() {
    TFm_PKxSc::FormToObject();
    if (auto* item = qobject_cast<TSteelJoin*>(CalcObj)) {
        m_fields->FormToObject(*item);
    }
}

void Tfm_SteelJoin::FormShow() {
    TFm_PKxSc::FormShow();
    // Hooked once filled, so that filling marks nothing.
    EditCheckOnControls(m_fields->ui().gbType);
    EditCheckOnControls(m_fields->ui().gb1);
    EditCheckOnControls(m_fields->ui().gb2);
}

} // namespace tarvik::early

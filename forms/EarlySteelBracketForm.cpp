#include "EarlySteelBracketForm.h"

#include "FrameActions.h"

#include "modules/SteelBracket.h"
#include "platform/Error.h"

#include <QWidget>

namespace tarvik::early {

TFm_SteelBracket::TFm_SteelBracket(QWidget* owner) : TfrmKxEditForm(owner) {
    m_fields = std::make_unique<SteelBracketFields>(*addClientPanel(), *this);
    setWindowTitle(QStringLiteral("钢筋支架计算"));
}

TFm_SteelBracket::~TFm_SteelBracket() = default;

TSteelBracket& TFm_SteelBracket::bracket() const {
    auto* item = qobject_cast<TSteelBracket*>(CalcObj);
    if (!item) {
        throw Error(QStringLiteral("The rebar support form has no rebar support to work on"));
    }
    return *item;
}

void TFm_SteelBracket::ObjectToForm() {
    TfrmKxEditForm::ObjectToForm();
    if (auto* item = qobject_cast<TSteelBracket*>(CalcObj)) {
        m_fields->ObjectToForm(*item);
    }
}

void TFm_SteelBracket::FormShow() {
    TfrmKxEditForm::FormShow();
    if (auto* item = qobject_cast<TSteelBracket*>(CalcObj)) {
        m_fields->showSchematic(*item);
        m_fields->reapplySectionKinds(*item);
    }
    DataChanged = false;
}

bool TFm_SteelBracket::ValidateForm() {
    if (!TfrmKxEditForm::ValidateForm()) {
        return false;
    }
    if (!m_fields->TubeCheck()) {
        m_validationFailed = true;
        return false;
    }
    m_fields->FormToObject(bracket());
    return true;
}

void TFm_SteelBracket::BitBtn1Click() {
    TSteelBracket& item = bracket();
    LoadDefaultsAsked(item, [this, &item] {
        ObjectToForm();
        m_fields->reapplySectionKinds(item);
    });
}

void TFm_SteelBracket::BitBtn2Click() {
    TSteelBracket& item = bracket();
    SaveDefaultsAsked(item, [this, &item] { m_fields->FormToObject(item); });
}

} // namespace tarvik::early

#include "EarlyKxEditForm.h"

#include "ui_EarlyKxEditForm.h"

#include "FrameActions.h"
#include "KxEdit.h"

#include "framework/KxObj.h"
#include "output/preview/ReportPreview.h"

#include <QAction>
#include <QLayout>
#include <QPushButton>

namespace tarvik::early {

TfrmKxEditForm::TfrmKxEditForm(QWidget* parent)
    : GuardedEvents<QDialog>(parent), m_ui(std::make_unique<Ui::EarlyKxEditForm>()) {
    m_ui->setupUi(this);
    setUpFormWindow(*this);

    connect(m_ui->BitBtn1, &QPushButton::clicked, this,
            guardedSlot("TfrmKxEditForm.BitBtn1Click", [this] { BitBtn1Click(); }));
    connect(m_ui->BitBtn2, &QPushButton::clicked, this,
            guardedSlot("TfrmKxEditForm.BitBtn2Click", [this] { BitBtn2Click(); }));
    connect(m_ui->BitBtn3, &QPushButton::clicked, this,
            guardedSlot("TfrmKxEditForm.BitBtn3Click", [this] { BitBtn3Click(); }));
    connect(m_ui->Act_Save, &QAction::triggered, this,
            guardedSlot("TfrmKxEditForm.Act_SaveExecute", [this] { Act_SaveExecute(); }));
    // "确定" runs its action and closes with its result; the close query decides whether the
    // form may go. A failing action leaves the form open.
    connect(m_ui->btnsave, &QPushButton::clicked, this,
            guardedSlot("TfrmKxEditForm.btnsaveClick", [this] {
                m_ui->Act_Save->trigger();
                accept();
            }));
}

TfrmKxEditForm::~TfrmKxEditForm() = default;

QFrame* TfrmKxEditForm::Panel1() const {
    return m_ui->Panel1;
}
QPushButton* TfrmKxEditForm::BitBtn1() const {
    return m_ui->BitBtn1;
}
QPushButton* TfrmKxEditForm::BitBtn2() const {
    return m_ui->BitBtn2;
}
QPushButton* TfrmKxEditForm::BitBtn3() const {
    return m_ui->BitBtn3;
}
QPushButton* TfrmKxEditForm::btnsave() const {
    return m_ui->btnsave;
}
QAction* TfrmKxEditForm::Act_Save() const {
    return m_ui->Act_Save;
}

QWidget* TfrmKxEditForm::addClientPanel() {
    return addPlainPanel(*m_ui->Panel1);
}

void TfrmKxEditForm::ObjectToForm() {}

bool TfrmKxEditForm::ValidateForm() {
    m_validationFailed = !ValidateEdits(*m_ui->Panel1);
    return !m_validationFailed;
}

bool TfrmKxEditForm::CheckRange(QLineEdit* edit, double lower, double upper) {
    return guarded(
        "TfrmKxEditForm.CheckRange", [&] { return checkEditRange(edit, lower, upper, true); },
        true);
}

void TfrmKxEditForm::setExitHandler(QLineEdit* edit, std::function<void()> handler) {
    m_exitHandlers.set(edit, std::move(handler), *this);
}

bool TfrmKxEditForm::eventFilter(QObject* watched, QEvent* event) {
    return guarded(
        "TfrmKxEditForm.eventFilter",
        [&] {
            m_exitHandlers.onEvent(watched, *event);
            return GuardedEvents<QDialog>::eventFilter(watched, event);
        },
        true);
}

void TfrmKxEditForm::showEvent(QShowEvent* event) {
    GuardedEvents<QDialog>::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmKxEditForm::FormShow() {
    ObjectToForm();
    DataChanged = false;
}

void TfrmKxEditForm::BitBtn1Click() {}
void TfrmKxEditForm::BitBtn2Click() {}

void TfrmKxEditForm::BitBtn3Click() {
    if (!ValidateEdits(*m_ui->Panel1)) {
        return;
    }
    // A report is written only from values that passed: one written from what the item held
    // before would not show what the form shows. A failure here is no refusal of a later close.
    const bool passed = ValidateForm();
    m_validationFailed = false;
    if (!passed) {
        return;
    }
    TKxObj& item = itemOfForm(CalcObj, *this);
    DisabledWhileRunning running{m_ui->BitBtn3};
    PreviewReport(item, this);
}

void TfrmKxEditForm::Act_SaveExecute() {
    if (ValidateForm()) {
        m_shown = false;
    }
}

void TfrmKxEditForm::done(int result) {
    if (AnyEditModified(*m_ui->Panel1)) {
        DataChanged = true;
    }
    if (m_validationFailed) {
        m_validationFailed = false;
        return;
    }
    GuardedEvents<QDialog>::done(result);
}

} // namespace tarvik::early

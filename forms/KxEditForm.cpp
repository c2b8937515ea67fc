#include "KxEditForm.h"

#include "ui_KxEditForm.h"

#include "KxEdit.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QPushButton>

namespace tarvik {
namespace {

// The button panel of the edit forms, right-hand group from left to right: caption (null
// keeps the frame's), width and visibility. The load and save buttons keep the left.
struct ButtonSetting {
    QPushButton* (TFm_KxForm::*button)() const;
    const char16_t* caption;
    int width;
    bool visible;
};
constexpr ButtonSetting kEditFormButtons[] = {
    {&TFm_KxForm::BtnCal, u"生成计算书", 70, true},  {&TFm_KxForm::BtnCalJJ, nullptr, 73, false},
    {&TFm_KxForm::BTnOutreport, nullptr, 65, false}, {&TFm_KxForm::btnScheme, nullptr, 81, false},
    {&TFm_KxForm::BtnOk, nullptr, 75, true},
};

} // namespace

TfrmKxEditForm::TfrmKxEditForm(QWidget* parent)
    : TFm_KxForm(parent), m_editUi(std::make_unique<Ui::TfrmKxEditForm>()) {
    m_panel1 = new QFrame(clientArea());
    m_editUi->setupUi(m_panel1);
    clientArea()->layout()->addWidget(m_panel1);

    auto* buttons = static_cast<QBoxLayout*>(KxPanel1()->layout());
    for (const ButtonSetting& setting : kEditFormButtons) {
        QPushButton* button = (this->*setting.button)();
        if (setting.caption) {
            button->setText(QString::fromUtf16(setting.caption));
        }
        button->setMinimumWidth(setting.width);
        button->setVisible(setting.visible);
        buttons->removeWidget(button);
        buttons->addWidget(button);
    }
}

TfrmKxEditForm::~TfrmKxEditForm() = default;

QFrame* TfrmKxEditForm::Panel1() const {
    return m_panel1;
}

QFrame* TfrmKxEditForm::addClientPanel() {
    auto* panel = new QFrame(m_panel1);
    panel->setFrameShape(QFrame::NoFrame);
    m_panel1->layout()->addWidget(panel);
    return panel;
}

void TfrmKxEditForm::showEvent(QShowEvent* event) {
    TFm_KxForm::showEvent(event);
    // The inputs are hooked once the whole show, a derived form's included, has filled them,
    // so filling them marks nothing; from then on every change does.
    Panel1Enter();
}

void TfrmKxEditForm::Panel1Enter() {
    HookEditEvents(m_panel1);
}

bool TfrmKxEditForm::inputsInvalid() {
    // The numeric edits' own checks first. The frame's walk would check a failed one again
    // and show its warning a second time, so a failure ends the check here.
    if (!ValidateEdits(*m_panel1)) {
        return true;
    }
    return TFm_KxForm::inputsInvalid();
}

} // namespace tarvik

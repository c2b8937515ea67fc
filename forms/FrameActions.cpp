/*
 * Holds the services the form frames share: window setup, panel adding, item lookup and the three
 * button actions. The two guard classes let ReportAction undo its disabling and its progress
 * display on any exit, including an exception from formToObject or from the preview.
 */
#include "FrameActions.h"

#include "framework/KxObj.h"
#include "framework/ProgressWindow.h"
#include "output/preview/ReportPreview.h"
#include "output/util/FormLook.h"
#include "output/util/Messages.h"
#include "platform/Error.h"

#include <QDialog>
#include <QLayout>

namespace tarvik {

void setUpFormWindow(QDialog& form) {
    // CustomizeWindowHint drops the platform's default caption buttons, so only the title and the
    // close button listed here remain.
    form.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowCloseButtonHint);
    form.setModal(true);
    QFont formFont(QStringLiteral("宋体"));
    formFont.setPixelSize(12);
    form.setFont(formFont);
    applyFormBackground(form);
}

QWidget* addPlainPanel(QWidget& container) {
    auto* panel = new QWidget(&container);
    // The container must already have a layout.
    container.layout()->addWidget(panel);
    return panel;
}

TKxObj& itemOfForm(TKxObj* item, const QWidget& form) {
    // The manager opens no form without an item; a form made otherwise has nothing to act on.
    if (!item) {
        throw Error(
            QStringLiteral("The form \"%1\" has no item to work on").arg(form.windowTitle()));
    }
    return *item;
}

DisabledWhileRunning::DisabledWhileRunning(std::initializer_list<QWidget*> widgets) {
    for (QWidget* widget : widgets) {
        widget->setEnabled(false);
        // QPointer becomes null if a widget is deleted before the guard ends, and the destructor
        // then skips that widget.
        m_widgets.emplace_back(widget);
    }
}

DisabledWhileRunning::~DisabledWhileRunning() {
    for (const QPointer<QWidget>& widget : m_widgets) {
        if (widget) {
            widget->setEnabled(true);
        }
    }
}

ProgressOfAction::ProgressOfAction() : m_window(ensureFmJdt()) {}

ProgressOfAction::~ProgressOfAction() {
    // Nested is cleared and the bar is filled before hiding; it is then reset to 0 for the next
    // action.
    m_window.Nested = false;
    m_window.setProgress(TFmJdt::kMaximum);
    m_window.setVisible(false);
    m_window.setProgress(0);
}

bool LoadDefaultsAsked(TKxObj& item, const std::function<void()>& objectToForm) {
    if (AskNextStep(QStringLiteral("将当前的各项数据恢复到上次保存的默认值吗？")) !=
        MessageButton::Yes) {
        return false;
    }
    // A failed load stops here: the form keeps its values and the item is not marked modified.
    if (!item.LoadDefaults()) {
        return false;
    }
    objectToForm();
    item.setModified(true);
    return true;
}

void SaveDefaultsAsked(TKxObj& item, const std::function<void()>& formToObject) {
    if (AskNextStep(QStringLiteral("将当前的各项数据保存为下次添加时的默认值吗？")) !=
        MessageButton::Yes) {
        return;
    }
    // The form is copied in first, so the saved defaults are what the user sees.
    formToObject();
    item.SaveDefaults();
}

void ReportAction(QWidget& button, TKxObj& item, QWidget& owner,
                  const std::function<void()>& formToObject) {
    // Declaration order matters. progress is destroyed before running, so the bar is hidden before
    // the button is enabled again, and formToObject runs before the progress window comes up.
    DisabledWhileRunning running{&button};
    formToObject();
    ProgressOfAction progress;
    progress->Advance(10, true);
    // The preview is made, shown and freed inside, also when writing the report fails.
    PreviewReport(item, &owner);
}

} // namespace tarvik

// What the buttons of both builds' form frames do alike: the two defaults buttons and the report
// button. Each frame decides when to call them and what its form copies in and out.
#pragma once

#include <QPointer>
#include <QWidget>

class QDialog;

#include <functional>
#include <initializer_list>
#include <vector>

namespace tarvik {

class TFmJdt;
class TKxObj;

// The manner every input form's window shares: a modal dialog frame whose only caption button
// closes it (a modal window the mouse cannot close leaves a person stuck), "宋体" 12 pixels
// high, and the configured background. No skin: the skin file is not part of this build, so
// the platform's look stays. The icon is the application's (from "tmp/main.ico" when the host
// folder has it), as every window's is.
void setUpFormWindow(QDialog& form);

// A new plain panel laid out at the end of the container, for a derived form's Designer
// layout; the input walks look into it as into any panel.
QWidget* addPlainPanel(QWidget& container);

// The item a form works on; raises an Error naming the form when it was opened with none.
TKxObj& itemOfForm(TKxObj* item, const QWidget& form);

// Disables the widgets while a long action runs and enables them again however it ends.
class DisabledWhileRunning {
public:
    DisabledWhileRunning(std::initializer_list<QWidget*> widgets);
    ~DisabledWhileRunning();
    DisabledWhileRunning(const DisabledWhileRunning&) = delete;
    DisabledWhileRunning& operator=(const DisabledWhileRunning&) = delete;

private:
    std::vector<QPointer<QWidget>> m_widgets;
};

// The progress window of one action: at its end, also a failed one, the bar is full, then
// hidden and reset, so no bar is left standing over a form after an error.
class ProgressOfAction {
public:
    ProgressOfAction();
    ~ProgressOfAction();
    ProgressOfAction(const ProgressOfAction&) = delete;
    ProgressOfAction& operator=(const ProgressOfAction&) = delete;
    TFmJdt& operator*() const { return m_window; }
    TFmJdt* operator->() const { return &m_window; }

private:
    TFmJdt& m_window;
};

// "调取默认值": asks whether to go back to the saved defaults; on yes loads them into the item,
// and when they were loaded refills the form (objectToForm) and marks the item modified.
// Whether the defaults were loaded.
bool LoadDefaultsAsked(TKxObj& item, const std::function<void()>& objectToForm);

// "存为默认值": asks whether to keep the form's values as the defaults; on yes copies the form
// into the item (formToObject, unchecked: the defaults are whatever the user has in the form)
// and saves them.
void SaveDefaultsAsked(TKxObj& item, const std::function<void()>& formToObject);

// The report button: with the button disabled and the progress window shown, copies the form
// into the item (formToObject), writes the report into a preview owned by owner and shows it.
// The button comes back and the bar is reset however it ends.
void ReportAction(QWidget& button, TKxObj& item, QWidget& owner,
                  const std::function<void()>& formToObject);

} // namespace tarvik

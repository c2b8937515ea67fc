// The earlier build's edit form frame, on which its rebar support form is built: the inputs in
// Panel1, four buttons in Panel2. Confirming and the report run the numeric edits' checks over
// Panel1 and the form's own validation; a failed validation on "确定" keeps the form open.
#pragma once

#include "InputFrame.h"

#include "platform/Guard.h"

#include <QDialog>

#include <memory>

class QAction;
class QFrame;
class QPushButton;

namespace Ui {
class EarlyKxEditForm;
}

namespace tarvik {

class TKxObj;

namespace early {

class TfrmKxEditForm : public GuardedEvents<QDialog>, public InputFrame {
    Q_OBJECT

public:
    explicit TfrmKxEditForm(QWidget* parent = nullptr);
    ~TfrmKxEditForm() override;

    // The item being edited; not owned. Null when the form was opened with no item.
    TKxObj* CalcObj = nullptr;
    // The user changed something the item does not track itself, or a numeric edit was
    // changed by hand; read by the manager after the modal loop.
    bool DataChanged = false;

    // Copies the item's fields into the controls (on show); nothing in the frame.
    virtual void ObjectToForm();
    // The form's validation: the numeric edits of Panel1 in the frame; a derived form adds its
    // own checks and, when everything passed, copies the controls into the item. A failure is
    // remembered so that the close "确定" asks for is refused. Whether everything passed.
    virtual bool ValidateForm();

    QFrame* Panel1() const;
    QPushButton* BitBtn1() const;
    QPushButton* BitBtn2() const;
    QPushButton* BitBtn3() const;
    QPushButton* btnsave() const;
    QAction* Act_Save() const;
    // Whether the form has been shown and not confirmed since.
    bool shown() const { return m_shown; }

    void markDataChanged() override { DataChanged = true; }
    // Plain edits are not used on this frame's forms; the check is the main frame's.
    bool CheckRange(QLineEdit* edit, double lower, double upper) override;
    void setExitHandler(QLineEdit* edit, std::function<void()> handler) override;

protected:
    // A new plain panel in Panel1 for a derived form's Designer layout.
    QWidget* addClientPanel();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The close query: a hand-changed numeric edit marks the data changed; a failed
    // validation refuses this close once.
    void done(int result) override;

    virtual void FormShow();
    // "调取默认值" and "保存默认值": nothing in the frame.
    virtual void BitBtn1Click();
    virtual void BitBtn2Click();
    // "生成计算书".
    virtual void BitBtn3Click();
    // "确定".
    void Act_SaveExecute();

    // Set by a failed validation, consumed by the next close request.
    bool m_validationFailed = false;

private:
    std::unique_ptr<Ui::EarlyKxEditForm> m_ui;
    ExitHandlers m_exitHandlers;
    bool m_shown = false;
};

} // namespace early
} // namespace tarvik

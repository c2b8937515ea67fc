// The earlier build's simpler form frame, on which its steel member and steel connection forms
// are built: a client panel for the inputs and the button strip TFrame_tool. Confirming here
// only copies the inputs into the item; each field's own range check, run when the field is
// left or Enter is pressed in it, is the only check.
#pragma once

#include "InputFrame.h"

#include "platform/Guard.h"

#include <QDialog>

#include <memory>

class QTextEdit;

namespace Ui {
class TFm_PKxSc;
}

namespace tarvik {

class TFrame_tool;
class TKxObj;

class TFm_PKxSc : public GuardedEvents<QDialog>, public InputFrame {
    Q_OBJECT

public:
    explicit TFm_PKxSc(QWidget* parent = nullptr);
    ~TFm_PKxSc() override;

    // The item being edited; not owned. Null when the form was opened with no item.
    TKxObj* CalcObj = nullptr;
    // The user changed something the item does not track itself; cleared when the form is
    // shown, read by the manager after the modal loop.
    bool DataChanged = false;
    // Set by CheckRange when a plain edit failed its check.
    bool InputError = false;

    // Copies the item's fields into the controls (on show and after defaults were loaded);
    // nothing in the frame.
    virtual void ObjectToForm();
    // Copies the controls back into the item (before saving defaults, before the report and
    // on "确定"); nothing in the frame.
    virtual void FormToObject();

    TFrame_tool* Frame_tool1() const;
    // The hidden report editor.
    QTextEdit* RxRichEdit1() const;
    // Whether the form has been shown.
    bool shown() const { return m_shown; }

    void markDataChanged() override { DataChanged = true; }
    // The range check of the frame: as the main build's, but a failed edit's text is not
    // selected. Sets InputError on failure.
    bool CheckRange(QLineEdit* edit, double lower, double upper) override;
    void setExitHandler(QLineEdit* edit, std::function<void()> handler) override;

    // Hooks the container's own children (not those nested deeper): edits get the key filter
    // (digits, backspace and "."; plain edits at most 10 characters), Enter running their exit
    // handler and the change marker; combo boxes the change marker; radio buttons and check
    // boxes mark the item modified when they take the focus.
    void EditCheckOnControls(QWidget* container);

protected:
    // A new plain panel in the client panel for a derived form's Designer layout.
    QWidget* addClientPanel();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    virtual void FormShow();
    // "存为默认值", "调取默认值", "生成计算书", "确定".
    virtual void Frame_tool1BitBtn1Click();
    virtual void Frame_tool1BitBtn2Click();
    virtual void Frame_tool1BitBtn3Click();
    virtual void Frame_tool1BitBtn4Click();

private:
    TKxObj& item() const;
    void MarkObjModified();
    bool filterHookedEvent(QWidget& control, QEvent& event);

    std::unique_ptr<Ui::TFm_PKxSc> m_ui;
    ExitHandlers m_exitHandlers;
    bool m_shown = false;
};

} // namespace tarvik

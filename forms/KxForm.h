// The frame every module's input form is built on: the button panel and what its buttons do
// (defaults, report, parameter sheet, approval form, scheme, confirmation), the item being
// edited, and the checks and hooks shared by the input controls. A module form fills its
// controls in ObjectToForm and writes them back in FormToObject; the frame calls both at the
// points where the item must hold the form's values.
#pragma once

#include "InputFrame.h"

#include "platform/Guard.h"

#include <QDialog>

#include <functional>
#include <memory>

class QAbstractButton;
class QFrame;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QWidget;

namespace Ui {
class TFm_KxForm;
}

namespace tarvik {

class RichEdit;
class SchemeWriter;
class TKxObj;

class TFm_KxForm : public GuardedEvents<QDialog>, public InputFrame {
    Q_OBJECT

public:
    // A form with no owner, as the manager makes it; the layout comes from KxForm.ui.
    explicit TFm_KxForm(QWidget* parent = nullptr);
    ~TFm_KxForm() override;

    // The item being edited; not owned. Null when the form was opened with no item.
    TKxObj* CalcObj = nullptr;
    // The user changed something the item does not track itself; cleared when the form is
    // shown, read by the manager after the modal loop.
    bool DataChanged = false;
    // When false, the next close request is refused once (a failed confirmation).
    bool AllowClose = true;
    // Set by CheckRange when a plain edit failed its check.
    bool InputError = false;

    // Writes the body of the construction-scheme document through the scheme's writers (its
    // scratch editor and word processor); nothing in the frame.
    virtual void WriteScheme(RichEdit& output, SchemeWriter& scheme);
    // Copies the item's fields into the controls; nothing in the frame.
    virtual void ObjectToForm();
    // Copies the controls' values back into the item; nothing in the frame.
    virtual void FormToObject();

    // The button panel and its buttons.
    QFrame* KxPanel1() const;
    QPushButton* BtnLoad() const;
    QPushButton* BtnSave() const;
    QPushButton* BtnCal() const;
    QPushButton* BtnCalJJ() const;
    QPushButton* BTnOutreport() const;
    QPushButton* BtnOk() const;
    QPushButton* btnScheme() const;
    // The hidden editor the office exports are given.
    QTextEdit* RxRichEdit1() const;
    // The hidden editor the scheme's chapter templates are merged in.
    QTextEdit* TemplateEditor() const;

    // Whether the edit's text is a number from lower to upper (both included); otherwise the
    // user is told, the edit takes the focus and InputError is set. Never raises.
    bool CheckRange(QLineEdit* edit, double lower, double upper) override;
    // Walks the container's controls as confirming does; true when an invalid input was found
    // (the user has then seen its message).
    bool ValidateInputs(QWidget* container);
    // Runs handler when the plain edit loses the focus to another control of the form, and
    // when confirming walks over the edit (ValidateInputs); a module form's range checks go
    // here (CheckRange). Replaces the edit's previous exit handler.
    void setExitHandler(QLineEdit* edit, std::function<void()> handler) override;

    void markDataChanged() override { DataChanged = true; }
    // Gives the container's edits (recursively) the frame's key filter, change marker and
    // parse check, and its combo boxes the change marker, replacing handlers of their own.
    void HookEditEvents(QWidget* container);
    // Shows the picture file in the schematic picture window, captioned caption.
    void ShowPicture(const QString& caption, const QString& file);
    // Frees the schematic picture window, if any.
    void ClosePicture();

protected:
    // Where a form derived from the frame puts its own controls: the area above the button
    // panel, which takes all the height the panel leaves.
    QWidget* clientArea() const;

    // How confirming ends: the button's handlers run, then the dialog is accepted unless a
    // check refused the close.
    void done(int result) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The input check of confirming and of the parameter sheet; true when an invalid input
    // was found.
    virtual bool inputsInvalid();

    // The frame's handlers; a derived form extends them and calls the frame's.
    virtual void FormShow();
    virtual void BtnLoadClick();
    virtual void BtnSaveClick();
    virtual void BtnCalClick();
    virtual void BtnCalJJClick();
    virtual void BTnOutreportClick();
    virtual void BtnOkClick();
    virtual void btnSchemeClick();

    // The key filter, change marker and parse check HookEditEvents attaches.
    // Whether the typed character passes.
    bool KeyFilter(QLineEdit& edit, QChar typed);
    void MarkObjModified();
    void ParseCheck(QLineEdit& edit);

private:
    bool filterEditEvent(QLineEdit& edit, QEvent& event);
    TKxObj& item() const;
    void FormCreate();
    void FormClose(bool& canClose);
    void connectButtons();

    std::unique_ptr<Ui::TFm_KxForm> m_ui;
    ExitHandlers m_exitHandlers;
    QTextEdit* m_templateEditor = nullptr;
    bool m_shownOnce = false;
};

// Deletes the folder's "*.jpg" files whose names contain "Tmp" (case-sensitive).
void DeleteTempPictures(const QString& folder);

} // namespace tarvik

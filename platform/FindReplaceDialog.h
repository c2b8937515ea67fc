// Our own modeless find and replace dialog (the layout is FindReplaceDialog.ui). It passes
// each request to the window's FindReplaceHandler; the window does the searching.
#pragma once

#include "platform/CommonDialogs.h"
#include "platform/Guard.h"

#include <QDialog>

#include <memory>

namespace Ui {
class FindReplaceDialog;
}

namespace tarvik {

class FindReplaceDialog final : public GuardedEvents<QDialog> {
    Q_OBJECT

public:
    enum class Mode { Find, Replace };

    FindReplaceDialog(Mode mode, const FindDialogSetup& setup, FindReplaceHandler& handler,
                      QWidget* parent);
    ~FindReplaceDialog() override;

    Mode mode() const { return m_mode; }
    // The request the dialog's fields make now.
    FindRequest findRequest() const;
    ReplaceRequest replaceRequest(bool all) const;

    // The buttons, as the person presses them.
    void findNext();
    void replaceOne();
    void replaceAll();

private:
    void updateButtons();

    std::unique_ptr<Ui::FindReplaceDialog> m_ui;
    Mode m_mode;
    FindReplaceHandler& m_handler;
};

} // namespace tarvik

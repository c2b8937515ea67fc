// The Qt implementations of the message and common-dialog services, and the rule that
// decides whether they are installed: only where a person can see and answer a window.
// Everywhere else the headless services answer at once and log, so no dialog ever waits for
// nobody.
#pragma once

#include "platform/CommonDialogs.h"
#include "platform/FindReplaceDialog.h"
#include "platform/MessageService.h"

#include <QPointer>
#include <QStringList>

namespace tarvik {

// Message boxes: the information, exclamation, error or question icon by the request's type;
// closing the box answers as its last button (No, or Cancel when offered).
class QtMessageService : public MessageService {
public:
    MessageButton show(const MessageRequest& request) override;
};

class QtDialogService : public CommonDialogService {
public:
    QString openFile(const FileDialogRequest& request, QWidget* parent) override;
    QString saveFile(const FileDialogRequest& request, QWidget* parent) override;
    bool print(QPrinter& printer, QWidget* parent) override;
    bool printSetup(QPrinter& printer, QWidget* parent) override;
    bool chooseFont(const QFont& initial, QFont& font, QWidget* parent) override;
    QWidget* showFind(const FindDialogSetup& setup, FindReplaceHandler& handler,
                      QWidget* parent) override;
    QWidget* showReplace(const FindDialogSetup& setup, FindReplaceHandler& handler,
                         QWidget* parent) override;

private:
    QWidget* showFindReplaceDialog(FindReplaceDialog::Mode mode, const FindDialogSetup& setup,
                                   FindReplaceHandler& handler, QWidget* parent);

    QPointer<FindReplaceDialog> m_findReplace;
};

// A file filter of the form "description|pattern|description|pattern" (patterns within one
// entry joined by ";") as Qt name filters. The patterns match regardless of case, as they do
// on the file systems such filters were written for; the dialog shows the descriptions only.
QStringList qtNameFilters(const QString& filter);

// The window a dialog of the plug-in belongs to when its caller names none: the active modal
// window, else the active window, else the host's application window; may be null.
QWidget* dialogOwner(QWidget* parent);

// Whether a person can see and answer the plug-in's windows: a widget application on a real
// display (not offscreen), which is either the host's own or tied to a host window.
bool windowsCanBeShown();
// Installs the Qt message and dialog services when windows can be shown, and uninstalls them
// (leaving the headless behaviour) when not. Called whenever the host (re)connects.
void installWindowServices();

} // namespace tarvik

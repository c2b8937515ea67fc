// The common dialogs a window asks a person through: open and save file, print, print setup,
// font, and the modeless find and replace dialogs. Like the message service there are two
// implementations: Qt dialogs where windows can be shown (QtDialogs.h), and a scripted one
// for tests. With none installed, or where no window can be shown, every dialog answers
// "cancelled" at once and the request is logged: a dialog never blocks a headless host.
#pragma once

#include <QFont>
#include <QString>

#include <deque>
#include <vector>

class QPrinter;
class QWidget;

namespace tarvik {

enum class DialogKind { OpenFile, SaveFile, Print, PrintSetup, Font, Find, Replace };

struct FileDialogRequest {
    QString title;         // empty: the dialog's own title
    QString filter;        // "description|pattern|description|pattern", patterns joined by ";"
    QString defaultSuffix; // added to a name typed without one, such as "Doc"
    QString folder;        // where the dialog starts
};

// The options of a find or replace dialog.
struct FindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true; // toward the end of the text
};

// What a find or replace dialog shows when it opens.
struct FindDialogSetup {
    QString text; // preset text to find
    FindOptions options;
    bool showDirection = false; // whether the person may choose the search direction
};

struct FindRequest {
    QString text;
    FindOptions options;
};

struct ReplaceRequest {
    FindRequest find;
    QString replaceWith;
    bool all = false; // replace every occurrence rather than the current one
};

// The window behind a find or replace dialog: the dialog calls it on each request while it is
// open. It must outlive the dialog (the Qt dialog is a child of the window it was opened for).
class FindReplaceHandler {
public:
    virtual ~FindReplaceHandler() = default;
    virtual void findNext(const FindRequest& request) = 0;
    virtual void replace(const ReplaceRequest& request) = 0;
};

class CommonDialogService {
public:
    virtual ~CommonDialogService() = default;

    // The chosen file name, or an empty text when the person cancelled. parent may be null.
    virtual QString openFile(const FileDialogRequest& request, QWidget* parent) = 0;
    virtual QString saveFile(const FileDialogRequest& request, QWidget* parent) = 0;
    // Lets the person choose a printer (or a PDF file) and its options, which are written
    // into printer; true when confirmed.
    virtual bool print(QPrinter& printer, QWidget* parent) = 0;
    // The page setup of printer (paper, orientation, margins); true when confirmed.
    virtual bool printSetup(QPrinter& printer, QWidget* parent) = 0;
    // Starts at initial; true and font set to the choice when confirmed.
    virtual bool chooseFont(const QFont& initial, QFont& font, QWidget* parent) = 0;
    // Opens a modeless find (or replace) dialog for the window parent and returns at once. The
    // dialog is parent's child (null when no dialog was opened) and reports each request to
    // handler until it is closed; a second call while one is open brings that one forward.
    virtual QWidget* showFind(const FindDialogSetup& setup, FindReplaceHandler& handler,
                              QWidget* parent) = 0;
    virtual QWidget* showReplace(const FindDialogSetup& setup, FindReplaceHandler& handler,
                                 QWidget* parent) = 0;
};

// A dialog a scripted service was asked for.
struct SeenDialog {
    DialogKind kind;
    FileDialogRequest file; // the open and save dialogs
    QFont font;             // the font dialog's initial font
    FindDialogSetup find;   // the find and replace dialogs
};

// What a scripted dialog answers. An empty queue answers "cancelled".
struct DialogAnswer {
    bool accepted = false;
    QString fileName; // the file dialogs; for print, a PDF file the printer is to write
    QFont font;

    static DialogAnswer cancelled() { return {}; }
    static DialogAnswer confirmed() { return {true, {}, {}}; }
    static DialogAnswer file(const QString& name) { return {true, name, {}}; }
    static DialogAnswer printToPdf(const QString& name) { return {true, name, {}}; }
    static DialogAnswer chosenFont(const QFont& font) { return {true, {}, font}; }
};

// Records every dialog and answers from a queue, in the order the dialogs are opened. Find and
// replace open nothing: a test plays the person through findReplaceHandler().
class ScriptedDialogService : public CommonDialogService {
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

    void queueAnswer(const DialogAnswer& answer) { m_answers.push_back(answer); }
    const std::vector<SeenDialog>& seen() const { return m_seen; }
    void clear() { m_seen.clear(); }
    // The window of the last find or replace dialog; null before one was opened.
    FindReplaceHandler* findReplaceHandler() const { return m_handler; }

private:
    DialogAnswer next();

    std::vector<SeenDialog> m_seen;
    std::deque<DialogAnswer> m_answers;
    FindReplaceHandler* m_handler = nullptr;
};

// Answers every dialog "cancelled" and logs it (standard error and the crash reporter's log).
class HeadlessDialogService : public CommonDialogService {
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
};

// The installed service; the headless one while none is. The caller keeps a service it
// installs alive; null uninstalls.
CommonDialogService& commonDialogs();
void setCommonDialogs(CommonDialogService* service);

} // namespace tarvik

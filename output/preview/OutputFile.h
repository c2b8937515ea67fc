// The report preview: a small rich-text word processor in which a finished calculation report
// is read, edited, saved, printed or handed to the desktop's word processor. The creator writes
// the report into document() through a RichEdit of its own and shows the window modally.
#pragma once

#include "platform/CommonDialogs.h"
#include "platform/Guard.h"

#include <QMainWindow>
#include <QPointer>
#include <QTextDocument>

#include <memory>

class QComboBox;
class QPagedPaintDevice;
class QPrinter;
class QTextCharFormat;

namespace Ui {
class Tfm_outputfile;
}

namespace tarvik {

class WordApplication;

class Tfm_outputfile : public GuardedEvents<QMainWindow>, public FindReplaceHandler {
    Q_OBJECT

public:
    explicit Tfm_outputfile(QWidget* parent = nullptr);
    ~Tfm_outputfile() override;

    // The editor's document, which the report is written into.
    QTextDocument& document() const;

    // Shows the window maximised and returns when it has closed.
    void showModal();

    // The file the last open read; saving goes there without a dialog once it is set.
    const QString& currentFile() const { return m_currentFile; }

    // The find dialog's find-next request: selects the next match after the selection, or
    // tells the user there is none.
    void findNext(const FindRequest& request) override;
    // The replace dialog's requests: replaces the selection when it is the find text and finds
    // the next; replacing all repeats to the end, puts the caret back where it began and tells
    // how many were replaced.
    void replace(const ReplaceRequest& request) override;

    // Replaces the first occurrence of the placeholder after the word processor's selection
    // (letter case aside) by the replacement, then puts the selection at the document's start.
    static void ReplaceInWord(const QString& placeholder, const QString& replacement,
                              WordApplication& wordApp);

    // Draws the document on the pages of a printer or PDF writer, whose page layout gives the
    // paper and margins.
    void printOn(QPagedPaintDevice& device) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFormatBoxes();
    void connectActions();

    void Act_openExecute();
    void Act_saveExecute();
    void Act_printExecute();
    void Act_setprintExecute();
    void Act_openwithwordExecute();
    void Act_CalExecute();
    void Act_fontExecute();
    void Act_FontColorExecute();
    void Act_findExecute();
    void Act_replaceExecute();

    // Every character-format change of the window goes through here: the selection takes the
    // properties set in `changes`, or the caret does when nothing is selected.
    void mergeCharFormat(const QTextCharFormat& changes);
    // Selects the next match; whether one was found.
    bool search(const FindRequest& request, bool replacingAll);
    void collapseSelection();
    // Moves the find or replace dialog off the found text when it covers it.
    void keepDialogOffCaret();
    QPrinter& printer();
    void applyFontSize(const QString& text);
    // Shows the caret's character and paragraph format in the boxes and buttons.
    void reflectCaretFormat();
    // Whether the file was read; a file the reader refuses is shown to the user and leaves the
    // editor as it was.
    bool loadFile(const QString& path);
    void replaceText(const ReplaceRequest& request);
    void saveTo(const QString& path);
    // The folder the file dialogs start in, created when missing.
    QString reportFolder() const;

    std::unique_ptr<Ui::Tfm_outputfile> ui;
    QComboBox* m_colourBox = nullptr;
    QComboBox* m_fontBox = nullptr;
    QComboBox* m_sizeBox = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    QPointer<QWidget> m_searchDialog;
    QString m_currentFile;
    bool m_mouseHeld = false;
    bool m_closeMayProceed = false;
    bool m_closed = false;
};

} // namespace tarvik

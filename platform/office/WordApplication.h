// The word-processor stand-in: an in-process object with the calls the plug-in makes of a word
// processor's automation interface (member names are the automation names; each says which
// call it stands for), over QTextDocuments. Making the application visible writes each open
// document that has not been shown yet through OfficeHandOff.h: an RTF file in the plug-in's
// output folder, handed to the desktop; a host tool may aim it at a file of its own, whose
// extension picks the format (".rtf", ".pdf", ".odt", ".html", ".txt").
//
// The objects handed out (documents, selections, ranges, tables, ...) are small handles into
// the application; they stay valid while the application lives. A document keeps its own
// selection; Selection() is the active document's.
#pragma once

#include "WordDocument.h"
#include "WordSelection.h"

#include <QString>

#include <memory>

namespace tarvik {

namespace word {
struct ApplicationState;
}

class WordApplication;

// Application.Documents
class WordDocuments {
public:
    // Documents.Add: a new empty document, which becomes the active one.
    WordDocument Add();
    // Documents.Open(FileName): a rich-text file (".doc" files hold rich text too; the file is
    // read by its content), which becomes the active document. Raises an Error naming the file
    // and the reason when it cannot be read.
    WordDocument Open(const QString& fileName);
    // Documents.Count
    int Count() const;
    // Documents.Item(Index), from 1 in the order they were added or opened. Raises an Error
    // when there is no such document.
    WordDocument Item(int index) const;

private:
    friend class WordApplication;
    explicit WordDocuments(word::ApplicationState* application) : m_application(application) {}
    word::ApplicationState* m_application;
};

// View: how the active document's window shows it.
class WordView {
public:
    // View.SeekView: 0 the main text, 9 the page header, 10 the page footer (WordConstants.h).
    // Pictures the selection adds while a header or footer is shown go there.
    int SeekView() const;
    void SetSeekView(int view);

private:
    friend class WordPane;
    explicit WordView(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Pane
class WordPane {
public:
    // Pane.View
    WordView View() const { return WordView(m_document); }

private:
    friend class WordWindow;
    explicit WordPane(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Window
class WordWindow {
public:
    // Window.ActivePane
    WordPane ActivePane() const { return WordPane(m_document); }

private:
    friend class WordApplication;
    explicit WordWindow(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

class WordApplication {
public:
    WordApplication();
    ~WordApplication();
    WordApplication(const WordApplication&) = delete;
    WordApplication& operator=(const WordApplication&) = delete;

    // Application.Visible
    bool Visible() const;
    // Application.Visible = true: brings every contents table up to date, then writes each open
    // document not shown before to the file takeOfficeTarget gives (named after its title, else
    // its first non-empty paragraph, else "文档") and hands it off. Raises an Error naming the
    // file and the reason when it cannot be written; no partial file is left.
    void SetVisible(bool visible);
    // Application.Documents
    WordDocuments Documents();
    // Application.ActiveDocument. Raises an Error when no document is open.
    WordDocument ActiveDocument();
    // Application.Selection: the active document's. Raises an Error when no document is open.
    WordSelection Selection();
    // Application.ActiveWindow: the active document's window. Raises an Error when no
    // document is open.
    WordWindow ActiveWindow();

private:
    friend class WordDocument;
    std::unique_ptr<word::ApplicationState> m_state;
};

} // namespace tarvik

// The state behind the word-processor stand-in's handles, and the editing rules the handles
// share; private to platform/office.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <vector>

class QTextFrame;
class QTextTable;

namespace tarvik {
class WordApplication;
}

namespace tarvik::word {

struct ApplicationState;

struct DocumentState {
    ApplicationState* application = nullptr;
    std::unique_ptr<QTextDocument> document;
    QString fileName; // the file it was opened from; empty for a new document
    QTextCursor selection;
    QTextCharFormat typingFormat; // what TypeText types with
    bool closed = false;
    bool shown = false;
    int tocFormat = 0;
    int seekView = 0; // kSeekMainDocument, or the page header or footer pictures go to
    QHash<const QTextTable*, QString> tableSources; // the file each inserted table came from
};

struct ApplicationState {
    WordApplication* owner = nullptr;
    std::vector<std::unique_ptr<DocumentState>> documents; // closed ones stay, marked closed
    DocumentState* active = nullptr;
    bool visible = false;
    QString findText;
    QString replacementText;
};

// A range follows edits: its start stays before text inserted at it, its end moves past it.
struct RangeState {
    QTextCursor start;
    QTextCursor end;
};

// The document of a handle; raises an Error when it has been closed.
DocumentState& live(DocumentState* document);

// The character format of text the stand-in types where nothing else says: the normal style.
QTextCharFormat normalCharFormat();

// The last position of the main text (before the document's final paragraph end).
int lastPosition(const QTextDocument& document);

// The first and last positions of the text around `position`: a table cell's (its end mark
// is the position after the last), or its frame's.
std::pair<int, int> container(const QTextDocument& document, int position);

// The part of [from, to) an edit may remove: it stays inside the cell or frame that holds
// `from` and never takes a cell's end mark.
std::pair<int, int> editableSpan(const QTextDocument& document, int from, int to);
// Whether `position` is the end mark of a table cell (the position after its text).
bool isCellEnd(const QTextDocument& document, int position);

// Removes [from, to) after editableSpan; paragraphs it joins keep the format of the later
// one, as paragraph ends carry their formats. Returns the number of characters removed.
int removeSpan(QTextDocument& document, int from, int to);

// The document's top-level tables in document order.
QList<QTextTable*> topLevelTables(const QTextDocument& document);

// The format text typed at the cursor takes: the character before it, or the paragraph's
// end at its start; never a picture's.
QTextCharFormat typingFormatAt(const QTextCursor& cursor);
// Moves the document's selection and takes the typing format from where it lands.
void select(DocumentState& document, int start, int end);

// Inserts text at the cursor in the format; "\r" (or a line feed) starts a new paragraph in
// the current paragraph's format, without the page or section break that paragraph may start
// with.
void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

// Reads a rich-text file by its content into the document; raises an Error naming the file.
void readRichTextFile(const QString& fileName, QTextDocument& document);

} // namespace tarvik::word

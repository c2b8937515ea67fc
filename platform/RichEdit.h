// The rich-text editor reports are written into: paragraphs, a caret with its own character
// format, a selection, the current paragraph's format and pictures, over a QTextDocument the
// caller owns. Positions count characters with every paragraph end as one character and a
// picture as one character, from 0 at the start of the document.
#pragma once

#include "DocumentModel.h"

#include <QString>
#include <QTextCursor>

#include <vector>

class QTextDocument;

namespace tarvik {

// A stretch of an appended line, counted from the line's start, whose characters take the
// caret's format with `changes` applied.
struct LineRun {
    int start = 0;
    int length = 0;
    QTextCharFormat changes;
};

class RichEdit {
public:
    explicit RichEdit(QTextDocument& document);
    // Ends a report still being written.
    ~RichEdit();
    RichEdit(const RichEdit&) = delete;
    RichEdit& operator=(const RichEdit&) = delete;

    QTextDocument& document() const { return *m_document; }

    // ---- text and paragraphs ----
    // The text with paragraphs separated by '\n' and a picture as U+FFFC.
    QString text() const;
    // The number of characters, paragraph ends included; the end of the text.
    int textLength() const;
    // The number of paragraphs, not counting an empty last paragraph (where the caret waits).
    int lineCount() const;
    // The text of paragraph `line` without its end.
    QString line(int line) const;
    // Where paragraph `line` begins; for line == lineCount(), where the next appended
    // paragraph will begin; -1 beyond that.
    int lineIndex(int line) const;
    // Appends text as a new paragraph at the end, in the caret's character format; a carriage
    // return or line feed inside it starts a further paragraph. Leaves an empty last paragraph.
    void appendLine(const QString& text);
    // Appends text as appendLine does, then applies each run's changes in turn as selecting
    // the run and merging its changes would; the caret ends at the end of the text.
    void appendLine(const QString& text, const std::vector<LineRun>& runs);
    void clear();

    // ---- caret and selection ----
    int selStart() const;
    int selLength() const;
    void select(int start, int length);
    void selectAll();
    void setCaret(int position);
    void moveCaretToEnd();

    // ---- character formats ----
    // The format text typed at the caret takes. Moving the caret does not change it.
    const QTextCharFormat& caretFormat() const { return m_caretFormat; }
    void setCaretFormat(const QTextCharFormat& format) { m_caretFormat = format; }
    // The format of the first selected character (the caret's format with no selection).
    QTextCharFormat selectionFormat() const;
    // Applies the properties set in `changes` to the selection, or to the caret's format when
    // nothing is selected.
    void mergeSelectionFormat(const QTextCharFormat& changes);

    // ---- paragraph formats ----
    // The format of the paragraph that holds the caret (the selection's start).
    QTextBlockFormat paragraphFormat() const;
    // Applies the properties set in `changes` to every paragraph the selection touches.
    void mergeParagraphFormat(const QTextBlockFormat& changes);
    void setAlignment(Qt::Alignment alignment);
    void setIndents(double firstLinePoints, double leftPoints, double rightPoints);
    void setLineSpacing(doc::LineSpacingRule rule, double value = 0);

    // ---- reports ----
    // A report is one edit. From beginReport to endReport (or to the end of this editor, or
    // the next beginReport) the document records no undo steps and is laid out only once, at
    // the end; the end leaves the document with no undo or redo history at all, so that a
    // report cannot be undone line by line, nor an older text brought back under it.
    void beginReport();
    void endReport();

    // ---- pictures ----
    // Inserts the picture at the caret, replacing the selection; the caret ends after it.
    void insertPicture(const doc::Picture& picture);

private:
    // A cursor at the end, in a new paragraph unless the last one is still empty; the
    // paragraph format there is what the appended paragraphs take.
    QTextCursor paragraphForAppending(QTextBlockFormat& blockFormat);
    // Gives the paragraph at `end` the caret's format for its mark.
    void markTakesCaretFormat(QTextCursor& end);

    QTextDocument* m_document;
    QTextCursor m_cursor;
    QTextCharFormat m_caretFormat;
    bool m_inReport = false;
    bool m_undoWasEnabled = true;
};

} // namespace tarvik

// Rich text on its way from one document to another inside the program: what the office
// stand-ins and the editors use where a desktop program would go through the clipboard. The
// user's clipboard is theirs and another program may change it between a copy and a paste, so
// it is never touched.
//
// Paragraph formats travel as a word processor's do: a paragraph's format belongs to its end,
// so every pasted paragraph that brings its end keeps its format, and the paragraph the paste
// lands in keeps its own for what follows the paste.
#pragma once

#include <QTextDocumentFragment>

class QTextCursor;
class QTextDocument;

namespace tarvik {

class RichEdit;

// One process-wide holder, like the clipboard it stands for.
class RichTransfer {
public:
    // Holds a copy of the selection. A selection that reaches the end of its document carries
    // that document's final paragraph end as well, as a word processor's copy of a whole
    // document does: pasted, it ends in one more paragraph than the selection shows. An empty
    // selection leaves nothing held.
    static void copy(const RichEdit& editor);
    static void copy(const QTextCursor& selection);
    // Copies the selection, then removes it from its document.
    static void cut(RichEdit& editor);
    static void cut(QTextCursor& selection);

    // Replaces the selection with what is held (nothing when nothing is); the cursor, or the
    // editor's caret, ends after the pasted text.
    static void paste(QTextCursor& cursor);
    static void paste(RichEdit& editor);

    // Inserts the whole of another document at the cursor as copying and pasting all of it
    // would, without touching what is held; the cursor ends after it.
    static void insertDocument(QTextCursor& cursor, const QTextDocument& source);

    // What a paste inserts; empty when nothing is held.
    static QTextDocumentFragment fragment();
    static bool isEmpty();
    static void clear();
};

} // namespace tarvik

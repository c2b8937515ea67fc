// Rich text on its way from one document to another inside the program: what the office
// stand-ins and the editors use where a desktop program would go through the clipboard. The
// user's clipboard is theirs and another program may change it between a copy and a paste, so
// it is never touched.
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
    // document does: pasted, it ends in one more paragraph than the selection shows.
    static void copy(const RichEdit& editor);
    static void copy(const QTextCursor& selection);
    // Copies the selection, then removes it from its document.
    static void cut(RichEdit& editor);
    static void cut(QTextCursor& selection);

    // What a paste inserts; empty when nothing is held.
    static QTextDocumentFragment fragment();
    static bool isEmpty();
    static void clear();
};

} // namespace tarvik

#include "RichTransfer.h"

#include "DocumentModel.h"
#include "ParagraphMarks.h"
#include "RichEdit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <memory>
#include <vector>

namespace tarvik {
namespace {

// Rich text held as a document of its own, so that the formats of its first and last
// paragraphs are known exactly when it is pasted.
using Held = std::unique_ptr<QTextDocument>;

Held& held() {
    static Held content;
    return content;
}

Held copyOf(const QTextCursor& selection) {
    const QTextDocument& source = *selection.document();
    auto copy = std::make_unique<QTextDocument>();
    QTextCursor first(const_cast<QTextDocument*>(&source));
    first.setPosition(selection.selectionStart());
    QTextCursor last(const_cast<QTextDocument*>(&source));
    last.setPosition(selection.selectionEnd());

    QTextCursor into(copy.get());
    into.insertFragment(QTextDocumentFragment(selection));
    // A fragment put into an empty document takes that document's paragraph formats at its
    // edges; give them back the source's.
    QTextCursor edge(copy.get());
    setParagraphFormats(edge, first.blockFormat(), paragraphMarkFormat(first));
    edge.movePosition(QTextCursor::End);
    if (edge.block() != copy->begin()) {
        setParagraphFormats(edge, last.blockFormat(), paragraphMarkFormat(last));
    }
    if (selection.selectionEnd() >= source.characterCount() - 1) {
        edge.insertBlock(last.blockFormat(), paragraphMarkFormat(last));
    }
    return copy;
}

// Pictures are drawn from resources of their own document; pasted ones get theirs from the
// bytes their format keeps.
void adoptPictures(QTextDocument& document, int from, int to) {
    std::vector<int> positions;
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat() || !format.hasProperty(doc::ImageDataProperty)) {
                continue;
            }
            const QUrl name(format.toImageFormat().name());
            if (!document.resource(QTextDocument::ImageResource, name).isNull()) {
                continue;
            }
            for (int i = 0; i < fragment.length(); ++i) {
                positions.push_back(fragment.position() + i);
            }
        }
    }
    for (int position : positions) {
        QTextCursor picture(&document);
        picture.setPosition(position);
        picture.setPosition(position + 1, QTextCursor::KeepAnchor);
        const QTextImageFormat old = picture.charFormat().toImageFormat();
        picture.setCharFormat(doc::pictureFormat(document, doc::pictureOf(old)));
    }
}

void insertHeld(QTextCursor& cursor, const QTextDocument& content) {
    cursor.removeSelectedText();
    if (content.isEmpty()) {
        return;
    }
    QTextDocument& document = *cursor.document();
    const int start = cursor.position();
    const QTextBlockFormat landing = cursor.blockFormat();
    const QTextCharFormat landingChars = paragraphMarkFormat(cursor);
    const QTextBlock startBlock = cursor.block();

    cursor.insertFragment(QTextDocumentFragment(&content));

    if (cursor.block() != startBlock) {
        QTextCursor first(&document);
        first.setPosition(start);
        setParagraphFormats(first, content.begin().blockFormat(), content.begin().charFormat());
        setParagraphFormats(cursor, landing, landingChars);
    }
    adoptPictures(document, start, cursor.position());
}

} // namespace

void RichTransfer::copy(const QTextCursor& selection) {
    if (!selection.hasSelection()) {
        held().reset();
        return;
    }
    held() = copyOf(selection);
}

void RichTransfer::copy(const RichEdit& editor) {
    QTextCursor selection(&editor.document());
    selection.setPosition(editor.selStart());
    selection.setPosition(editor.selStart() + editor.selLength(), QTextCursor::KeepAnchor);
    copy(selection);
}

void RichTransfer::cut(QTextCursor& selection) {
    copy(selection);
    selection.removeSelectedText();
}

void RichTransfer::cut(RichEdit& editor) {
    copy(editor);
    QTextCursor selection(&editor.document());
    selection.setPosition(editor.selStart());
    selection.setPosition(editor.selStart() + editor.selLength(), QTextCursor::KeepAnchor);
    selection.removeSelectedText();
    editor.setCaret(selection.position());
}

void RichTransfer::paste(QTextCursor& cursor) {
    if (held()) {
        insertHeld(cursor, *held());
    } else {
        cursor.removeSelectedText();
    }
}

void RichTransfer::paste(RichEdit& editor) {
    QTextCursor cursor(&editor.document());
    cursor.setPosition(editor.selStart());
    cursor.setPosition(editor.selStart() + editor.selLength(), QTextCursor::KeepAnchor);
    paste(cursor);
    editor.setCaret(cursor.position());
}

void RichTransfer::insertDocument(QTextCursor& cursor, const QTextDocument& source) {
    QTextCursor all(const_cast<QTextDocument*>(&source));
    all.select(QTextCursor::Document);
    if (!all.hasSelection()) {
        // An empty document still has its one paragraph end.
        Held content = std::make_unique<QTextDocument>();
        QTextCursor edge(content.get());
        edge.setBlockFormat(source.begin().blockFormat());
        edge.insertBlock(source.begin().blockFormat(),
                         plainCharFormat(source.begin().charFormat()));
        insertHeld(cursor, *content);
        return;
    }
    insertHeld(cursor, *copyOf(all));
}

QTextDocumentFragment RichTransfer::fragment() {
    return held() ? QTextDocumentFragment(held().get()) : QTextDocumentFragment();
}

bool RichTransfer::isEmpty() {
    return !held() || held()->isEmpty();
}

void RichTransfer::clear() {
    held().reset();
}

} // namespace tarvik

#include "WordState.h"

#include "platform/DocumentModel.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"
#include "platform/ParagraphMarks.h"
#include "platform/rtf/Rtf.h"

#include <QFile>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

namespace tarvik::word {

DocumentState& live(DocumentState* document) {
    if (document == nullptr) {
        throw Error(QStringLiteral("No document is open in the word processor"));
    }
    if (document->closed) {
        throw Error(QStringLiteral("The document has been closed"));
    }
    return *document;
}

QTextCharFormat normalCharFormat() {
    QTextCharFormat format;
    doc::setFontName(format, QStringLiteral("宋体"));
    doc::setCharset(format, doc::kCharsetGb2312);
    format.setFontPointSize(10.5);
    format.setFontWeight(QFont::Normal);
    format.setForeground(QColor(Qt::black));
    doc::setScript(format, doc::Script::Normal);
    return format;
}

int lastPosition(const QTextDocument& document) {
    return document.characterCount() - 1;
}

std::pair<int, int> container(const QTextDocument& document, int position) {
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(position);
    if (QTextTable* table = at.currentTable()) {
        const QTextTableCell cell = table->cellAt(position);
        if (cell.isValid()) {
            return {cell.firstPosition(), cell.lastPosition()};
        }
    }
    QTextFrame* frame = document.frameAt(position);
    return {frame->firstPosition(), frame->lastPosition()};
}

bool isCellEnd(const QTextDocument& document, int position) {
    if (position <= 0) {
        return false;
    }
    QTextCursor before(const_cast<QTextDocument*>(&document));
    before.setPosition(position - 1);
    QTextTable* table = before.currentTable();
    if (table == nullptr) {
        return false;
    }
    const QTextTableCell cell = table->cellAt(position - 1);
    return cell.isValid() && cell.lastPosition() == position - 1;
}

std::pair<int, int> editableSpan(const QTextDocument& document, int from, int to) {
    const int last = lastPosition(document);
    from = std::clamp(from, 0, last);
    to = std::clamp(to, from, last);
    const auto [first, end] = container(document, from);
    return {std::max(from, first), std::min(to, end)};
}

int removeSpan(QTextDocument& document, int from, int to) {
    std::tie(from, to) = editableSpan(document, from, to);
    if (to <= from) {
        return 0;
    }
    QTextCursor span(&document);
    span.setPosition(to);
    const QTextBlock later = span.block();
    const QTextBlockFormat laterFormat = later.blockFormat();
    const QTextCharFormat laterChars = plainCharFormat(later.charFormat());
    span.setPosition(from);
    const bool joins = span.block() != later;
    span.setPosition(to, QTextCursor::KeepAnchor);
    span.removeSelectedText();
    if (joins) {
        setParagraphFormats(span, laterFormat, laterChars);
    }
    return to - from;
}

QList<QTextTable*> topLevelTables(const QTextDocument& document) {
    QList<QTextTable*> tables;
    for (QTextFrame* child : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            tables.append(table);
        }
    }
    return tables;
}

QTextCharFormat typingFormatAt(const QTextCursor& cursor) {
    QTextCharFormat format = cursor.charFormat();
    if (format.isImageFormat()) {
        format = cursor.blockCharFormat();
    }
    return plainCharFormat(format);
}

void select(DocumentState& document, int start, int end) {
    const int last = lastPosition(*document.document);
    QTextCursor& selection = document.selection;
    selection.setPosition(std::clamp(start, 0, last));
    selection.setPosition(std::clamp(end, selection.position(), last), QTextCursor::KeepAnchor);
    QTextCursor at(document.document.get());
    at.setPosition(selection.selectionStart());
    if (selection.hasSelection()) {
        at.setPosition(selection.selectionStart() + 1);
    }
    document.typingFormat = typingFormatAt(at);
}

void insertText(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normalized.replace(u'\n', u'\r');
    const QStringList paragraphs = normalized.split(u'\r');
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat next = cursor.blockFormat();
            doc::setStartsSection(next, false);
            doc::setBreaksPageBefore(next, false);
            cursor.insertBlock(next, format);
        }
        cursor.insertText(paragraphs[i], format);
    }
}

void readRichTextFile(const QString& fileName, QTextDocument& document) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw Error(QStringLiteral("Cannot read %1: %2").arg(fileName, file.errorString()));
    }
    try {
        readRtf(bytes, document);
    } catch (const Error& error) {
        throw Error(QStringLiteral("Cannot read %1: %2").arg(fileName, error.message()));
    }
}

} // namespace tarvik::word

#include "WordRange.h"

#include "WordConstants.h"
#include "WordState.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"
#include "platform/RichTransfer.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextTable>

namespace tarvik {
namespace {

QTextDocument& textOf(word::DocumentState* document) {
    return *word::live(document).document;
}

void setSpan(word::RangeState& range, int start, int end) {
    range.start.setPosition(start);
    range.end.setPosition(std::max(start, end));
}

void checkCharacterUnit(int unit) {
    if (unit != word::kUnitCharacter && unit != word::kUnitParagraph) {
        throw Error(
            QStringLiteral("A range moves by characters (1) or paragraphs (4), not by unit %1")
                .arg(unit));
    }
}

// The width a picture may take where it lands: its cell's, less the cell's padding.
double roomInPixels(const QTextDocument& document, int position) {
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(position);
    QTextTable* table = at.currentTable();
    if (table == nullptr) {
        return 0;
    }
    const QTextTableCell cell = table->cellAt(position);
    const QList<double> widths = doc::columnWidthsPoints(*table, document);
    double points = 0;
    for (int column = cell.column(); column < cell.column() + cell.columnSpan(); ++column) {
        points += widths.value(column);
    }
    points -= 2 * doc::kDefaultCellPaddingPoints;
    return points > 0 ? doc::pointsToPixels(points) : 0;
}

// A picture for a page's header or footer: JPEG and PNG files as they are, any other picture
// the platform reads (the headers' bitmaps) as PNG.
doc::Picture pagePartPicture(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(
            QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, file.errorString()));
    }
    doc::Picture picture;
    picture.data = file.readAll();
    picture.type = doc::pictureType(picture.data);
    if (!picture.type.isEmpty()) {
        return picture;
    }
    QBuffer source(&picture.data);
    source.open(QIODevice::ReadOnly);
    QImageReader reader(&source);
    const QSize size = reader.size();
    if (!size.isValid() || qint64{size.width()} * size.height() > doc::kMaxPicturePixels) {
        throw Error(QStringLiteral("The picture %1 cannot be read").arg(fileName));
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        throw Error(QStringLiteral("The picture %1 cannot be read: %2")
                        .arg(fileName, reader.errorString()));
    }
    QByteArray png;
    QBuffer target(&png);
    target.open(QIODevice::WriteOnly);
    image.save(&target, "PNG");
    return doc::Picture{png, QStringLiteral("png")};
}

} // namespace

void WordInlineShapes::AddPicture(const QString& fileName, bool, bool) {
    QTextDocument& document = textOf(m_document);
    if (m_document->seekView == word::kSeekCurrentPageHeader ||
        m_document->seekView == word::kSeekCurrentPageFooter) {
        doc::setPagePicture(document,
                            m_document->seekView == word::kSeekCurrentPageHeader
                                ? doc::PagePart::Header
                                : doc::PagePart::Footer,
                            pagePartPicture(fileName));
        return;
    }
    const doc::Picture picture = doc::readPictureFile(fileName);
    QTextImageFormat format;
    try {
        format = doc::pictureFormat(document, picture);
    } catch (const Error& error) {
        throw Error(
            QStringLiteral("The picture %1 cannot be read: %2").arg(fileName, error.message()));
    }

    const int start = m_range->start.position();
    const int end = m_range->end.position();
    const auto [from, to] = word::editableSpan(document, start, end);
    const int tail = end - to;
    const double room = roomInPixels(document, from);
    if (room > 0 && format.width() > room) {
        format.setHeight(format.height() * room / format.width());
        format.setWidth(room);
    }
    word::removeSpan(document, from, to);
    QTextCursor at(&document);
    at.setPosition(from);
    at.insertImage(format);
    setSpan(*m_range, from, at.position() + tail);
}

WordRange::WordRange(word::DocumentState* document, int start, int end)
    : m_range(std::make_shared<word::RangeState>()), m_document(document) {
    QTextDocument& text = textOf(document);
    const int last = word::lastPosition(text);
    m_range->start = QTextCursor(&text);
    m_range->start.setKeepPositionOnInsert(true);
    m_range->end = QTextCursor(&text);
    start = std::clamp(start, 0, last);
    setSpan(*m_range, start, std::clamp(end, start, last));
}

int WordRange::Start() const {
    word::live(m_document);
    return m_range->start.position();
}

int WordRange::End() const {
    word::live(m_document);
    return std::max(m_range->start.position(), m_range->end.position());
}

QString WordRange::Text() const {
    QTextDocument& document = textOf(m_document);
    int end = End();
    if (word::isCellEnd(document, end)) {
        --end;
    }
    QTextCursor span(&document);
    span.setPosition(Start());
    span.setPosition(std::max(Start(), end), QTextCursor::KeepAnchor);
    QString text = span.selectedText();
    text.replace(QChar::ParagraphSeparator, u'\r');
    return text;
}

void WordRange::SetText(const QString& text) {
    QTextDocument& document = textOf(m_document);
    const int end = End();
    const auto [from, to] = word::editableSpan(document, Start(), end);
    const int tail = end - to;
    QTextCursor at(&document);
    at.setPosition(to > from ? from + 1 : from);
    const QTextCharFormat format = word::typingFormatAt(at);
    word::removeSpan(document, from, to);
    at.setPosition(from);
    word::insertText(at, text, format);
    setSpan(*m_range, from, at.position() + tail);
}

void WordRange::Paste() {
    QTextDocument& document = textOf(m_document);
    const int end = End();
    const auto [from, to] = word::editableSpan(document, Start(), end);
    const int tail = end - to;
    word::removeSpan(document, from, to);
    QTextCursor at(&document);
    at.setPosition(from);
    RichTransfer::paste(at);
    setSpan(*m_range, from, at.position() + tail);
}

int WordRange::MoveEnd(int unit, int count) {
    QTextDocument& document = textOf(m_document);
    checkCharacterUnit(unit);
    const int before = End();
    int end = before;
    if (unit == word::kUnitCharacter) {
        end += count;
    } else {
        QTextCursor at(&document);
        at.setPosition(end);
        for (int i = 0; i < std::abs(count); ++i) {
            if (count > 0) {
                at.movePosition(at.atBlockEnd() ? QTextCursor::NextBlock : QTextCursor::EndOfBlock);
            } else {
                at.movePosition(at.atBlockStart() ? QTextCursor::PreviousBlock
                                                  : QTextCursor::StartOfBlock);
            }
        }
        end = at.position();
    }
    end = std::clamp(end, Start(), word::lastPosition(document));
    m_range->end.setPosition(end);
    return end - before;
}

void WordRange::Collapse(int direction) {
    word::live(m_document);
    if (direction == word::kCollapseEnd) {
        setSpan(*m_range, End(), End());
    } else if (direction == word::kCollapseStart) {
        setSpan(*m_range, Start(), Start());
    } else {
        throw Error(QStringLiteral("A range collapses to its end (0) or its start (1), not %1")
                        .arg(direction));
    }
}

int WordRange::Delete(int unit, int count) {
    QTextDocument& document = textOf(m_document);
    if (unit != word::kUnitCharacter) {
        throw Error(QStringLiteral("A range deletes characters (1), not unit %1").arg(unit));
    }
    const int start = Start();
    int removed = 0;
    if (End() > start) {
        removed = word::removeSpan(document, start, End());
    } else if (count > 0) {
        removed = word::removeSpan(document, start, start + count);
    } else if (count < 0) {
        const int first = word::container(document, start).first;
        removed = word::removeSpan(document, std::max(first, start + count), start);
    }
    const int at = std::min(start, m_range->start.position());
    setSpan(*m_range, at, at);
    return removed;
}

WordInlineShapes WordRange::InlineShapes() {
    word::live(m_document);
    return WordInlineShapes(m_range, m_document);
}

void WordRange::Select() {
    word::select(word::live(m_document), Start(), End());
}

} // namespace tarvik

#include "RichEdit.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <utility>

namespace tarvik {

RichEdit::RichEdit(QTextDocument& document) : m_document(&document), m_cursor(&document) {
    m_cursor.movePosition(QTextCursor::End);
}

QString RichEdit::text() const {
    QString result;
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        if (block != m_document->begin()) {
            result += QLatin1Char('\n');
        }
        result += block.text();
    }
    return result;
}

RichEdit::~RichEdit() {
    endReport();
}

void RichEdit::beginReport() {
    endReport();
    m_undoWasEnabled = m_document->isUndoRedoEnabled();
    m_document->setUndoRedoEnabled(false);
    QTextCursor(m_document).beginEditBlock();
    m_inReport = true;
}

void RichEdit::endReport() {
    if (!std::exchange(m_inReport, false)) {
        return;
    }
    QTextCursor(m_document).endEditBlock();
    m_document->clearUndoRedoStacks();
    m_document->setUndoRedoEnabled(m_undoWasEnabled);
}

int RichEdit::textLength() const { return m_document->characterCount() - 1; }

int RichEdit::lineCount() const {
    int count = m_document->blockCount();
    return m_document->lastBlock().length() == 1 ? count - 1 : count;
}

QString RichEdit::line(int line) const {
    QTextBlock block = m_document->findBlockByNumber(line);
    return block.isValid() ? block.text() : QString();
}

int RichEdit::lineIndex(int line) const {
    if (line < 0 || line > lineCount()) {
        return -1;
    }
    QTextBlock block = m_document->findBlockByNumber(line);
    if (block.isValid()) {
        return block.position();
    }
    // The last paragraph holds text: the next one begins after its end.
    return m_document->characterCount();
}

void RichEdit::markTakesCaretFormat(QTextCursor& end) {
    // A paragraph begun by the last line already has it, unless the caret changed since.
    if (end.blockCharFormat() != m_caretFormat) {
        end.setBlockCharFormat(m_caretFormat);
    }
}

QTextCursor RichEdit::paragraphForAppending(QTextBlockFormat& blockFormat) {
    QTextCursor end(m_document);
    end.movePosition(QTextCursor::End);
    blockFormat = end.blockFormat();
    if (end.block().length() > 1) {
        end.insertBlock(blockFormat, m_caretFormat);
    }
    return end;
}

void RichEdit::appendLine(const QString& text) {
    QTextBlockFormat blockFormat;
    QTextCursor end = paragraphForAppending(blockFormat);
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    normalized.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\r'));
    for (const QString& paragraph : paragraphs) {
        // The paragraph's own mark takes the caret's format too, as typing it would.
        markTakesCaretFormat(end);
        end.insertText(paragraph, m_caretFormat);
        end.insertBlock(blockFormat, m_caretFormat);
    }
}

namespace {

// Runs that can go in with the text itself: each covers characters of a single paragraph and
// no two touch the same character, so the order their changes are applied in does not matter.
// An empty run would change the caret's format instead, and overlapping ones depend on order.
bool runsGoInWithTheText(const QString& text, std::vector<LineRun>& sorted) {
    if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
        return false;
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const LineRun& a, const LineRun& b) { return a.start < b.start; });
    int reached = 0;
    for (const LineRun& run : sorted) {
        if (run.length <= 0 || run.start < reached || run.start + run.length > text.size()) {
            return false;
        }
        reached = run.start + run.length;
    }
    return true;
}

} // namespace

void RichEdit::appendLine(const QString& text, const std::vector<LineRun>& runs) {
    std::vector<LineRun> sorted = runs;
    if (!runsGoInWithTheText(text, sorted)) {
        const int base = lineIndex(lineCount());
        appendLine(text);
        for (const LineRun& run : runs) {
            select(base + run.start, run.length);
            mergeSelectionFormat(run.changes);
        }
        moveCaretToEnd();
        return;
    }
    // The same paragraph and fragments as appending the line and merging each run's changes
    // over its selection, without splitting the line's text again for every run.
    QTextBlockFormat blockFormat;
    QTextCursor end = paragraphForAppending(blockFormat);
    markTakesCaretFormat(end);
    int written = 0;
    for (const LineRun& run : sorted) {
        if (run.start > written) {
            end.insertText(text.mid(written, run.start - written), m_caretFormat);
        }
        QTextCharFormat format = m_caretFormat;
        format.merge(run.changes);
        end.insertText(text.mid(run.start, run.length), format);
        written = run.start + run.length;
    }
    if (written < text.size()) {
        end.insertText(text.mid(written), m_caretFormat);
    }
    end.insertBlock(blockFormat, m_caretFormat);
    moveCaretToEnd();
}

void RichEdit::clear() {
    m_document->clear();
    m_cursor = QTextCursor(m_document);
}

int RichEdit::selStart() const { return m_cursor.selectionStart(); }
int RichEdit::selLength() const { return m_cursor.selectionEnd() - m_cursor.selectionStart(); }

void RichEdit::select(int start, int length) {
    int end = textLength();
    start = std::clamp(start, 0, end);
    int stop = std::clamp(start + std::max(length, 0), start, end);
    m_cursor.setPosition(start);
    m_cursor.setPosition(stop, QTextCursor::KeepAnchor);
}

void RichEdit::selectAll() { select(0, textLength()); }
void RichEdit::setCaret(int position) { select(position, 0); }
void RichEdit::moveCaretToEnd() { setCaret(textLength()); }

QTextCharFormat RichEdit::selectionFormat() const {
    if (!m_cursor.hasSelection()) {
        return m_caretFormat;
    }
    QTextCursor first(m_document);
    first.setPosition(m_cursor.selectionStart() + 1);
    return first.charFormat();
}

void RichEdit::mergeSelectionFormat(const QTextCharFormat& changes) {
    if (m_cursor.hasSelection()) {
        m_cursor.mergeCharFormat(changes);
    } else {
        m_caretFormat.merge(changes);
    }
}

QTextBlockFormat RichEdit::paragraphFormat() const {
    QTextCursor start(m_document);
    start.setPosition(m_cursor.selectionStart());
    return start.blockFormat();
}

void RichEdit::mergeParagraphFormat(const QTextBlockFormat& changes) {
    m_cursor.mergeBlockFormat(changes);
}

void RichEdit::setAlignment(Qt::Alignment alignment) {
    QTextBlockFormat changes;
    changes.setAlignment(alignment);
    mergeParagraphFormat(changes);
}

void RichEdit::setIndents(double firstLinePoints, double leftPoints, double rightPoints) {
    QTextBlockFormat changes;
    doc::setIndentsPoints(changes, firstLinePoints, leftPoints, rightPoints);
    mergeParagraphFormat(changes);
}

void RichEdit::setLineSpacing(doc::LineSpacingRule rule, double value) {
    QTextBlockFormat changes;
    doc::setLineSpacing(changes, rule, value);
    mergeParagraphFormat(changes);
}

void RichEdit::insertPicture(const doc::Picture& picture) {
    QTextImageFormat format = doc::pictureFormat(*m_document, picture);
    m_cursor.insertImage(format);
}

} // namespace tarvik

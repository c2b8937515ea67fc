#include "WordSelection.h"

#include "WordConstants.h"
#include "WordState.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"
#include "platform/ParagraphMarks.h"
#include "platform/RichTransfer.h"

#include <QTextBlock>
#include <QTextDocument>

namespace tarvik {
namespace {

word::DocumentState& stateOf(word::DocumentState* document) {
    return word::live(document);
}

// Applies character changes to the selected text and to what is typed next.
void changeFont(word::DocumentState& document, const QTextCharFormat& changes) {
    if (document.selection.hasSelection()) {
        document.selection.mergeCharFormat(changes);
    }
    document.typingFormat.merge(changes);
}

// The format of the selection's first character, or what is typed next.
QTextCharFormat currentFont(word::DocumentState& document) {
    if (!document.selection.hasSelection()) {
        return document.typingFormat;
    }
    QTextCursor first(document.document.get());
    first.setPosition(document.selection.selectionStart() + 1);
    return first.charFormat();
}

QTextBlockFormat currentParagraph(word::DocumentState& document) {
    QTextCursor start(document.document.get());
    start.setPosition(document.selection.selectionStart());
    return start.blockFormat();
}

// Applies a change to every paragraph the selection touches.
template <typename Change> void changeParagraphs(word::DocumentState& document, Change change) {
    QTextCursor cursor(document.document.get());
    cursor.setPosition(document.selection.selectionStart());
    const int end = document.selection.selectionEnd();
    while (true) {
        QTextBlockFormat format = cursor.blockFormat();
        change(format);
        cursor.setBlockFormat(format);
        const int blockEnd = cursor.block().position() + cursor.block().length() - 1;
        if (blockEnd >= end || !cursor.movePosition(QTextCursor::NextBlock)) {
            break;
        }
    }
}

// Removes the selection (what an edit may remove of it) before something replaces it.
QTextCursor replaceSelection(word::DocumentState& document) {
    const int from = document.selection.selectionStart();
    word::removeSpan(*document.document, from, document.selection.selectionEnd());
    QTextCursor at(document.document.get());
    at.setPosition(std::min(from, word::lastPosition(*document.document)));
    return at;
}

constexpr struct {
    int alignment;
    Qt::Alignment qt;
} kAlignments[] = {
    {word::kAlignLeft, Qt::AlignLeft},
    {word::kAlignCenter, Qt::AlignHCenter},
    {word::kAlignRight, Qt::AlignRight},
    {word::kAlignJustify, Qt::AlignJustify},
};

} // namespace

void WordFont::Reset() {
    word::DocumentState& document = stateOf(m_document);
    const QTextCharFormat normal = word::normalCharFormat();
    if (document.selection.hasSelection()) {
        document.selection.setCharFormat(normal);
    }
    document.typingFormat = normal;
}

QString WordFont::Name() const {
    return doc::fontName(currentFont(stateOf(m_document)));
}

void WordFont::SetName(const QString& name) {
    QTextCharFormat changes;
    doc::setFontName(changes, name);
    changeFont(stateOf(m_document), changes);
}

double WordFont::Size() const {
    return doc::fontSizePoints(currentFont(stateOf(m_document)));
}

void WordFont::SetSize(double points) {
    if (!(points > 0)) {
        throw Error(QStringLiteral("A font size must be above 0 points, not %1").arg(points));
    }
    QTextCharFormat changes;
    changes.setFontPointSize(points);
    changeFont(stateOf(m_document), changes);
}

bool WordFont::Bold() const {
    return doc::isBold(currentFont(stateOf(m_document)));
}

void WordFont::SetBold(bool bold) {
    QTextCharFormat changes;
    changes.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    changeFont(stateOf(m_document), changes);
}

QColor WordFont::Color() const {
    return doc::textColor(currentFont(stateOf(m_document)));
}

void WordFont::SetColor(const QColor& color) {
    QTextCharFormat changes;
    changes.setForeground(color);
    changeFont(stateOf(m_document), changes);
}

int WordParagraphFormat::Alignment() const {
    const Qt::Alignment horizontal =
        currentParagraph(stateOf(m_document)).alignment() & Qt::AlignHorizontal_Mask;
    for (const auto& entry : kAlignments) {
        if (horizontal == entry.qt) {
            return entry.alignment;
        }
    }
    return word::kAlignLeft;
}

void WordParagraphFormat::SetAlignment(int alignment) {
    for (const auto& entry : kAlignments) {
        if (entry.alignment == alignment) {
            changeParagraphs(stateOf(m_document),
                             [&](QTextBlockFormat& format) { format.setAlignment(entry.qt); });
            return;
        }
    }
    throw Error(QStringLiteral("Paragraph alignment %1 is not one of 0 to 3").arg(alignment));
}

int WordParagraphFormat::LineSpacingRule() const {
    return static_cast<int>(doc::lineSpacingRule(currentParagraph(stateOf(m_document))));
}

void WordParagraphFormat::SetLineSpacingRule(int rule) {
    if (rule < static_cast<int>(doc::LineSpacingRule::Single) ||
        rule > static_cast<int>(doc::LineSpacingRule::Multiple)) {
        throw Error(QStringLiteral("Line-spacing rule %1 is not one of 0 to 5").arg(rule));
    }
    changeParagraphs(stateOf(m_document), [&](QTextBlockFormat& format) {
        doc::setLineSpacing(format, static_cast<doc::LineSpacingRule>(rule),
                            doc::lineSpacingValue(format));
    });
}

int WordParagraphFormat::OutlineLevel() const {
    const int level = doc::outlineLevel(currentParagraph(stateOf(m_document)));
    return level > 0 ? level : word::kOutlineLevelBodyText;
}

void WordParagraphFormat::SetOutlineLevel(int level) {
    if (level < 1 || level > word::kOutlineLevelBodyText) {
        throw Error(QStringLiteral("Outline level %1 is not one of 1 to 10").arg(level));
    }
    changeParagraphs(stateOf(m_document), [&](QTextBlockFormat& format) {
        doc::setOutlineLevel(format, level == word::kOutlineLevelBodyText ? 0 : level);
    });
}

QString WordReplacement::Text() const {
    return stateOf(m_document).application->replacementText;
}

void WordReplacement::SetText(const QString& text) {
    stateOf(m_document).application->replacementText = text;
}

void WordReplacement::ClearFormatting() {
    stateOf(m_document);
}

QString WordFind::Text() const {
    return stateOf(m_document).application->findText;
}

void WordFind::SetText(const QString& text) {
    stateOf(m_document).application->findText = text;
}

void WordFind::ClearFormatting() {
    stateOf(m_document);
}

WordReplacement WordFind::Replacement() {
    stateOf(m_document);
    return WordReplacement(m_document);
}

bool WordFind::Execute(int replace, bool forward) {
    word::DocumentState& document = stateOf(m_document);
    const QString& text = document.application->findText;
    if (replace < word::kReplaceNone || replace > word::kReplaceAll) {
        throw Error(QStringLiteral("Replace %1 is not one of 0 to 2").arg(replace));
    }
    if (text.isEmpty()) {
        return false;
    }
    const QTextDocument::FindFlags flags =
        forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
    QTextCursor from(document.document.get());
    from.setPosition(forward ? document.selection.selectionEnd()
                             : document.selection.selectionStart());
    bool found = false;
    while (true) {
        QTextCursor match = document.document->find(text, from, flags);
        if (match.isNull()) {
            break;
        }
        found = true;
        if (replace == word::kReplaceNone) {
            word::select(document, match.selectionStart(), match.selectionEnd());
            break;
        }
        // The replacement takes the format of the text it replaces.
        QTextCursor first(document.document.get());
        first.setPosition(match.selectionStart() + 1);
        const QTextCharFormat format = word::typingFormatAt(first);
        const int start = match.selectionStart();
        match.removeSelectedText();
        word::insertText(match, document.application->replacementText, format);
        word::select(document, start, match.position());
        if (replace == word::kReplaceOne) {
            break;
        }
        from.setPosition(forward ? match.position() : start);
    }
    return found;
}

int WordSelection::Start() const {
    return stateOf(m_document).selection.selectionStart();
}
int WordSelection::End() const {
    return stateOf(m_document).selection.selectionEnd();
}

void WordSelection::HomeKey(int unit) {
    word::DocumentState& document = stateOf(m_document);
    int position = 0;
    if (unit == word::kUnitLine) {
        position = document.selection.block().position();
    } else if (unit != word::kUnitStory) {
        throw Error(QStringLiteral("HomeKey moves by a line (5) or the whole text (6), not by "
                                   "unit %1")
                        .arg(unit));
    }
    word::select(document, position, position);
}

void WordSelection::EndKey(int unit) {
    word::DocumentState& document = stateOf(m_document);
    int position = word::lastPosition(*document.document);
    if (unit == word::kUnitLine) {
        const QTextBlock block = document.selection.block();
        position = block.position() + block.length() - 1;
    } else if (unit != word::kUnitStory) {
        throw Error(QStringLiteral("EndKey moves by a line (5) or the whole text (6), not by "
                                   "unit %1")
                        .arg(unit));
    }
    word::select(document, position, position);
}

void WordSelection::TypeText(const QString& text) {
    word::DocumentState& document = stateOf(m_document);
    const QTextCharFormat format = document.typingFormat;
    QTextCursor at = replaceSelection(document);
    word::insertText(at, text, format);
    document.selection.setPosition(at.position());
    document.typingFormat = format;
}

void WordSelection::InsertFile(const QString& fileName, const QString& range, bool, bool, bool) {
    word::DocumentState& document = stateOf(m_document);
    if (!range.isEmpty()) {
        throw Error(QStringLiteral("Only the whole of %1 can be inserted, not the range \"%2\"")
                        .arg(fileName, range));
    }
    QTextDocument content;
    word::readRichTextFile(fileName, content);
    const QList<QTextTable*> before = word::topLevelTables(*document.document);
    QTextCursor at = replaceSelection(document);
    RichTransfer::insertDocument(at, content);
    for (QTextTable* table : word::topLevelTables(*document.document)) {
        if (!before.contains(table)) {
            document.tableSources.insert(table, fileName);
        }
    }
    word::select(document, at.position(), at.position());
}

void WordSelection::InsertBreak(int type) {
    word::DocumentState& document = stateOf(m_document);
    if (type != word::kPageBreak && type != word::kSectionBreakNextPage) {
        throw Error(QStringLiteral("Break type %1 is neither a page break (7) nor a next-page "
                                   "section break (2)")
                        .arg(type));
    }
    QTextCursor at = replaceSelection(document);
    if (at.currentTable() != nullptr) {
        throw Error(QStringLiteral("A page or section break cannot go inside a table"));
    }
    QTextBlockFormat next = at.blockFormat();
    doc::setBreaksPageBefore(next, true);
    doc::setStartsSection(next, type == word::kSectionBreakNextPage);
    at.insertBlock(next, paragraphMarkFormat(at));
    word::select(document, at.position(), at.position());
}

void WordSelection::Paste() {
    word::DocumentState& document = stateOf(m_document);
    QTextCursor at = replaceSelection(document);
    RichTransfer::paste(at);
    word::select(document, at.position(), at.position());
}

void WordSelection::Copy() {
    RichTransfer::copy(stateOf(m_document).selection);
}

WordFont WordSelection::Font() {
    stateOf(m_document);
    return WordFont(m_document);
}

WordParagraphFormat WordSelection::ParagraphFormat() {
    stateOf(m_document);
    return WordParagraphFormat(m_document);
}

void WordSelection::SetStyle(const QString& name) {
    if (name == QStringView(word::kStyleNormalName)) {
        SetStyle(word::kStyleNormal);
        return;
    }
    throw Error(QStringLiteral("The word processor has no style named \"%1\"").arg(name));
}

void WordSelection::SetStyle(int builtInStyle) {
    if (builtInStyle > word::kStyleNormal || builtInStyle < word::kStyleHeading3) {
        throw Error(QStringLiteral("Built-in style %1 is not one of -1 to -4").arg(builtInStyle));
    }
    // A style brings its own outline level; direct character formats stay.
    const int heading = word::kStyleNormal - builtInStyle;
    changeParagraphs(stateOf(m_document), [&](QTextBlockFormat& format) {
        doc::setOutlineLevel(format, 0);
        doc::setHeadingStyle(format, heading);
    });
}

WordFind WordSelection::Find() {
    stateOf(m_document);
    return WordFind(m_document);
}

WordInlineShapes WordSelection::InlineShapes() const {
    return Range().InlineShapes();
}

WordRange WordSelection::Range() const {
    const word::DocumentState& document = stateOf(m_document);
    return WordRange(m_document, document.selection.selectionStart(),
                     document.selection.selectionEnd());
}

} // namespace tarvik

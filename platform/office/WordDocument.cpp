#include "WordDocument.h"

#include "WordConstants.h"
#include "WordState.h"
#include "platform/DocumentStructure.h"
#include "platform/Error.h"

#include <QTextFrame>
#include <QTextTable>

namespace tarvik {
namespace {

QTextDocument& textOf(word::DocumentState* document) {
    return *word::live(document).document;
}

QList<QTextFrame*> contentsFrames(QTextFrame& parent) {
    QList<QTextFrame*> found;
    for (QTextFrame* child : parent.childFrames()) {
        if (child->frameFormat().hasProperty(doc::TocInstructionProperty)) {
            found.append(child);
        } else {
            found += contentsFrames(*child);
        }
    }
    return found;
}

QTextFrame& contentsFrame(word::DocumentState* document, QTextFrame* frame) {
    if (frame == nullptr || !contentsFrames(*textOf(document).rootFrame()).contains(frame)) {
        throw Error(QStringLiteral("The table of contents is no longer in the document"));
    }
    return *frame;
}

} // namespace

int WordTables::Count() const {
    return word::topLevelTables(textOf(m_document)).size();
}

WordTable WordTables::Item(int index) const {
    const QList<QTextTable*> tables = word::topLevelTables(textOf(m_document));
    if (index < 1 || index > tables.size()) {
        const QString& file = m_document->fileName;
        throw Error(QStringLiteral("%1 has no table %2: it has %3")
                        .arg(file.isEmpty() ? QStringLiteral("The document") : file)
                        .arg(index)
                        .arg(tables.size()));
    }
    return WordTable(m_document, tables[index - 1]);
}

namespace {

template <double doc::PageMargins::*Side> double margin(word::DocumentState* document) {
    return doc::pageMargins(textOf(document)).*Side;
}

template <double doc::PageMargins::*Side>
void setMargin(word::DocumentState* document, double points) {
    if (!(points >= 0)) {
        throw Error(QStringLiteral("A page margin must be 0 points or more, not %1").arg(points));
    }
    QTextDocument& text = textOf(document);
    doc::PageMargins margins = doc::pageMargins(text);
    margins.*Side = points;
    doc::setPageMargins(text, margins);
}

} // namespace

double WordPageSetup::LeftMargin() const {
    return margin<&doc::PageMargins::left>(m_document);
}
void WordPageSetup::SetLeftMargin(double points) {
    setMargin<&doc::PageMargins::left>(m_document, points);
}
double WordPageSetup::RightMargin() const {
    return margin<&doc::PageMargins::right>(m_document);
}
void WordPageSetup::SetRightMargin(double points) {
    setMargin<&doc::PageMargins::right>(m_document, points);
}
double WordPageSetup::TopMargin() const {
    return margin<&doc::PageMargins::top>(m_document);
}
void WordPageSetup::SetTopMargin(double points) {
    setMargin<&doc::PageMargins::top>(m_document, points);
}
double WordPageSetup::BottomMargin() const {
    return margin<&doc::PageMargins::bottom>(m_document);
}
void WordPageSetup::SetBottomMargin(double points) {
    setMargin<&doc::PageMargins::bottom>(m_document, points);
}

int WordTableOfContents::TabLeader() const {
    const QTextFrameFormat format = contentsFrame(m_document, m_frame).frameFormat();
    return format.hasProperty(doc::TabLeaderProperty)
               ? format.intProperty(doc::TabLeaderProperty)
               : static_cast<int>(
                     doc::tocOptions(format.stringProperty(doc::TocInstructionProperty)).tabLeader);
}

void WordTableOfContents::SetTabLeader(int leader) {
    QTextFrame& frame = contentsFrame(m_document, m_frame);
    if (leader < static_cast<int>(doc::TabLeader::Spaces) ||
        leader > static_cast<int>(doc::TabLeader::MiddleDot)) {
        throw Error(QStringLiteral("Tab leader %1 is not one of 0 to 5").arg(leader));
    }
    QTextFrameFormat format = frame.frameFormat();
    format.setProperty(doc::TabLeaderProperty, leader);
    frame.setFrameFormat(format);
    Update();
}

void WordTableOfContents::Update() {
    contentsFrame(m_document, m_frame);
    doc::updateTablesOfContents(textOf(m_document));
}

WordTableOfContents WordTablesOfContents::Add(const WordRange& range, bool useHeadingStyles,
                                              int upperHeadingLevel, int lowerHeadingLevel,
                                              bool useFields, const QVariant& tableId,
                                              bool rightAlignPageNumbers, bool includePageNumbers,
                                              const QString& addedStyles, bool useHyperlinks,
                                              bool hidePageNumbersInWeb) {
    // The older form has no outline levels: it finds headings by their styles.
    return Add(range, useHeadingStyles, upperHeadingLevel, lowerHeadingLevel, useFields, tableId,
               rightAlignPageNumbers, includePageNumbers, addedStyles, useHyperlinks,
               hidePageNumbersInWeb, false);
}

WordTableOfContents WordTablesOfContents::Add(const WordRange& range, bool useHeadingStyles,
                                              int upperHeadingLevel, int lowerHeadingLevel, bool,
                                              const QVariant&, bool rightAlignPageNumbers,
                                              bool includePageNumbers, const QString&,
                                              bool useHyperlinks, bool, bool useOutlineLevels) {
    QTextDocument& text = textOf(m_document);
    if (upperHeadingLevel < 1 || lowerHeadingLevel > 9 || upperHeadingLevel > lowerHeadingLevel) {
        throw Error(QStringLiteral("Heading levels %1 to %2 are not within 1 to 9")
                        .arg(upperHeadingLevel)
                        .arg(lowerHeadingLevel));
    }
    doc::TocOptions options;
    options.upperLevel = upperHeadingLevel;
    options.lowerLevel = lowerHeadingLevel;
    options.useHeadingStyles = useHeadingStyles;
    options.useOutlineLevels = useOutlineLevels;
    options.useHyperlinks = useHyperlinks;
    options.rightAlignPageNumbers = rightAlignPageNumbers;
    options.includePageNumbers = includePageNumbers;

    const int from = range.Start();
    const auto [start, end] = word::editableSpan(text, from, range.End());
    word::removeSpan(text, start, end);
    QTextCursor at(&text);
    at.setPosition(start);
    QTextFrame* frame = doc::insertTableOfContents(at, options);
    return WordTableOfContents(m_document, frame);
}

int WordTablesOfContents::Count() const {
    return contentsFrames(*textOf(m_document).rootFrame()).size();
}

WordTableOfContents WordTablesOfContents::Item(int index) const {
    const QList<QTextFrame*> frames = contentsFrames(*textOf(m_document).rootFrame());
    if (index < 1 || index > frames.size()) {
        throw Error(QStringLiteral("The document has no table of contents %1: it has %2")
                        .arg(index)
                        .arg(frames.size()));
    }
    return WordTableOfContents(m_document, frames[index - 1]);
}

int WordTablesOfContents::Format() const {
    return word::live(m_document).tocFormat;
}

void WordTablesOfContents::SetFormat(int format) {
    if (format != word::kTocTemplate) {
        throw Error(QStringLiteral("Contents format %1 is not known; 0 is").arg(format));
    }
    word::live(m_document).tocFormat = format;
}

WordApplication& WordDocument::Application() const {
    return *word::live(m_document).application->owner;
}

WordRange WordDocument::Range(int start, int end) const {
    word::live(m_document);
    return WordRange(m_document, start, end);
}

WordRange WordDocument::Content() const {
    return WordRange(m_document, 0, word::lastPosition(textOf(m_document)));
}

WordTables WordDocument::Tables() const {
    word::live(m_document);
    return WordTables(m_document);
}

WordPageSetup WordDocument::PageSetup() const {
    word::live(m_document);
    return WordPageSetup(m_document);
}

WordTablesOfContents WordDocument::TablesOfContents() const {
    word::live(m_document);
    return WordTablesOfContents(m_document);
}

void WordDocument::Close() {
    word::DocumentState& document = word::live(m_document);
    document.closed = true;
    document.selection = QTextCursor();
    document.document.reset();
    word::ApplicationState& application = *document.application;
    if (application.active == &document) {
        application.active = nullptr;
        for (const auto& other : application.documents) {
            if (!other->closed) {
                application.active = other.get();
            }
        }
    }
}

QTextDocument& WordDocument::textDocument() const {
    return textOf(m_document);
}

} // namespace tarvik

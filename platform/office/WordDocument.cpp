#include "WordDocument.h"

#include "WordState.h"

namespace tarvik {

int WordTables::Count() const {
    return 0;
}
WordTable WordTables::Item(int) const {
    return WordTable(m_document, nullptr);
}

double WordPageSetup::LeftMargin() const {
    return 0;
}
void WordPageSetup::SetLeftMargin(double) {}
double WordPageSetup::RightMargin() const {
    return 0;
}
void WordPageSetup::SetRightMargin(double) {}
double WordPageSetup::TopMargin() const {
    return 0;
}
void WordPageSetup::SetTopMargin(double) {}
double WordPageSetup::BottomMargin() const {
    return 0;
}
void WordPageSetup::SetBottomMargin(double) {}

int WordTableOfContents::TabLeader() const {
    return 0;
}
void WordTableOfContents::SetTabLeader(int) {}
void WordTableOfContents::Update() {}

WordTableOfContents WordTablesOfContents::Add(const WordRange& range, bool useHeadingStyles,
                                              int upperHeadingLevel, int lowerHeadingLevel,
                                              bool useFields, const QVariant& tableId,
                                              bool rightAlignPageNumbers, bool includePageNumbers,
                                              const QString& addedStyles, bool useHyperlinks,
                                              bool hidePageNumbersInWeb) {
    return Add(range, useHeadingStyles, upperHeadingLevel, lowerHeadingLevel, useFields, tableId,
               rightAlignPageNumbers, includePageNumbers, addedStyles, useHyperlinks,
               hidePageNumbersInWeb, true);
}
WordTableOfContents WordTablesOfContents::Add(const WordRange&, bool, int, int, bool,
                                              const QVariant&, bool, bool, const QString&, bool,
                                              bool, bool) {
    return WordTableOfContents(m_document, nullptr);
}
int WordTablesOfContents::Count() const {
    return 0;
}
WordTableOfContents WordTablesOfContents::Item(int) const {
    return WordTableOfContents(m_document, nullptr);
}
int WordTablesOfContents::Format() const {
    return 0;
}
void WordTablesOfContents::SetFormat(int) {}

WordApplication& WordDocument::Application() const {
    return *m_document->owner;
}
WordRange WordDocument::Range(int start, int end) const {
    return WordRange(m_document, start, end);
}
WordRange WordDocument::Content() const {
    return WordRange(m_document, 0, 0);
}
WordTables WordDocument::Tables() const {
    return WordTables(m_document);
}
WordPageSetup WordDocument::PageSetup() const {
    return WordPageSetup(m_document);
}
WordTablesOfContents WordDocument::TablesOfContents() const {
    return WordTablesOfContents(m_document);
}
void WordDocument::Close() {}
QTextDocument& WordDocument::textDocument() const {
    return *m_document->document;
}

} // namespace tarvik

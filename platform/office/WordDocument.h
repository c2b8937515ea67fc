// A document of the word-processor stand-in (see WordApplication.h): the automation
// interface's Document with its Range, Tables, PageSetup and TablesOfContents.
#pragma once

#include "WordRange.h"
#include "WordTable.h"

#include <QString>
#include <QVariant>

class QTextDocument;
class QTextFrame;

namespace tarvik {

class WordApplication;
class WordDocument;

// Document.Tables: the tables of the main text in document order, from 1.
class WordTables {
public:
    // Tables.Count
    int Count() const;
    // Tables.Item(Index). Raises an Error naming the document when there is no such table.
    WordTable Item(int index) const;

private:
    friend class WordDocument;
    explicit WordTables(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// Document.PageSetup: margins in points.
class WordPageSetup {
public:
    // PageSetup.LeftMargin, RightMargin, TopMargin, BottomMargin
    double LeftMargin() const;
    void SetLeftMargin(double points);
    double RightMargin() const;
    void SetRightMargin(double points);
    double TopMargin() const;
    void SetTopMargin(double points);
    double BottomMargin() const;
    void SetBottomMargin(double points);

private:
    friend class WordDocument;
    explicit WordPageSetup(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

// One table of contents.
class WordTableOfContents {
public:
    // TableOfContents.TabLeader: 0 spaces, 1 dots, 2 dashes, 3 lines (WordConstants.h).
    int TabLeader() const;
    void SetTabLeader(int leader);
    // TableOfContents.Update: lists the headings again with their page numbers.
    void Update();

private:
    friend class WordTablesOfContents;
    WordTableOfContents(word::DocumentState* document, QTextFrame* frame)
        : m_document(document), m_frame(frame) {}
    word::DocumentState* m_document;
    QTextFrame* m_frame;
};

// Document.TablesOfContents
class WordTablesOfContents {
public:
    // TablesOfContents.Add(Range, UseHeadingStyles, UpperHeadingLevel, LowerHeadingLevel,
    // UseFields, TableID, RightAlignPageNumbers, IncludePageNumbers, AddedStyles,
    // UseHyperlinks, HidePageNumbersInWeb[, UseOutlineLevels]) in both of its forms: the
    // contents field replaces the range and lists the headings from the upper to the lower
    // level, found by heading style and, when the twelfth argument says so, by outline level;
    // the older eleven-argument form knows no outline levels. Fields, table identifiers and
    // added styles are not used here. Raises an Error for levels outside 1 to 9.
    WordTableOfContents Add(const WordRange& range, bool useHeadingStyles, int upperHeadingLevel,
                            int lowerHeadingLevel, bool useFields, const QVariant& tableId,
                            bool rightAlignPageNumbers, bool includePageNumbers,
                            const QString& addedStyles, bool useHyperlinks,
                            bool hidePageNumbersInWeb);
    WordTableOfContents Add(const WordRange& range, bool useHeadingStyles, int upperHeadingLevel,
                            int lowerHeadingLevel, bool useFields, const QVariant& tableId,
                            bool rightAlignPageNumbers, bool includePageNumbers,
                            const QString& addedStyles, bool useHyperlinks,
                            bool hidePageNumbersInWeb, bool useOutlineLevels);
    // TablesOfContents.Count, TablesOfContents.Item(Index) from 1
    int Count() const;
    WordTableOfContents Item(int index) const;
    // TablesOfContents.Format: 0, the document's own look, is the one known here.
    int Format() const;
    void SetFormat(int format);

private:
    friend class WordDocument;
    explicit WordTablesOfContents(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

class WordDocument {
public:
    // Document.Application
    WordApplication& Application() const;
    // Document.Range(Start, End)
    WordRange Range(int start, int end) const;
    // Document.Content: the whole main text.
    WordRange Content() const;
    // Document.Tables
    WordTables Tables() const;
    // Document.PageSetup
    WordPageSetup PageSetup() const;
    // Document.TablesOfContents
    WordTablesOfContents TablesOfContents() const;
    // Document.Close: the document leaves Documents without being saved; it is not made
    // visible later. Using it afterwards raises an Error.
    void Close();

    // The document itself, for tests and for exports; owned by the application.
    QTextDocument& textDocument() const;

private:
    friend class WordApplication;
    friend class WordDocuments;
    explicit WordDocument(word::DocumentState* document) : m_document(document) {}
    word::DocumentState* m_document;
};

} // namespace tarvik

// How a document longer than a report is laid out in a QTextDocument: pages and their margins,
// page and section breaks, headings with outline levels or built-in heading styles, tables,
// and a table of contents. The RTF reader and writer, the word-processor stand-in and the PDF
// export all go through these helpers.
//
// Tables are Qt's own QTextTable: column widths are fixed lengths in pixels (DocumentModel.h
// converts), cells are merged with QTextTable::mergeCells, and a cell's borders are the
// per-edge borders of its QTextTableCellFormat (width in pixels, style solid or double).
#pragma once

#include "DocumentModel.h"

#include <QString>
#include <QTextFormat>

class QTextCursor;
class QTextDocument;
class QTextFrame;

namespace tarvik::doc {

enum StructureProperty {
    // int on a block format: the paragraph's outline level, 1 to 9; 0 or unset: body text
    OutlineLevelProperty = QTextFormat::UserProperty + 20,
    // int on a block format: the built-in heading style, 1 to 9; 0 or unset: none
    HeadingStyleProperty = QTextFormat::UserProperty + 21,
    // bool on a block format: a next-page section break comes before this paragraph (the
    // block also breaks its page before it)
    SectionBreakBeforeProperty = QTextFormat::UserProperty + 22,
    // QString on a frame format: the frame holds the result of a table-of-contents field with
    // this instruction (" TOC \o "1-3" \h \z \u ")
    TocInstructionProperty = QTextFormat::UserProperty + 23,
};

// ---- pages ----
// The page is A4 unless said otherwise; margins in points.
struct PageMargins {
    double left = 90;
    double right = 90;
    double top = 72;
    double bottom = 72;
};
PageMargins pageMargins(const QTextDocument& document);
void setPageMargins(QTextDocument& document, const PageMargins& margins);

// ---- breaks ----
// Whether the paragraph starts a new page, and whether a new section starts there.
bool breaksPageBefore(const QTextBlockFormat& format);
void setBreaksPageBefore(QTextBlockFormat& format, bool breaks);
bool startsSection(const QTextBlockFormat& format);
void setStartsSection(QTextBlockFormat& format, bool starts);

// ---- headings ----
// Outline level 1 to 9 of a heading paragraph; 0 for body text. A paragraph with a built-in
// heading style n and no outline level of its own has outline level n.
int outlineLevel(const QTextBlockFormat& format);
void setOutlineLevel(QTextBlockFormat& format, int level);
int headingStyle(const QTextBlockFormat& format);
void setHeadingStyle(QTextBlockFormat& format, int level);

// ---- table of contents ----
struct TocOptions {
    int upperLevel = 1;
    int lowerLevel = 3;
    bool useHeadingStyles = true;
    bool useOutlineLevels = true;
    bool useHyperlinks = true;
    bool rightAlignPageNumbers = true;
    bool includePageNumbers = true;
    bool dotLeader = true;
};
// Inserts a table-of-contents field at the cursor: a frame whose paragraphs list the headings
// within the levels with their page numbers from this document's own pagination. Returns the
// frame.
QTextFrame* insertTableOfContents(QTextCursor& cursor, const TocOptions& options);
// Recomputes every table of contents of the document from its headings and pagination.
void updateTablesOfContents(QTextDocument& document);

} // namespace tarvik::doc

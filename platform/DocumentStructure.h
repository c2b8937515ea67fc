// How a document longer than a report is laid out in a QTextDocument: pages and their margins,
// page and section breaks, headings with outline levels or built-in heading styles, tables,
// and a table of contents. The RTF reader and writer, the word-processor stand-in and the PDF
// export all go through these helpers.
//
// Tables are Qt's own QTextTable: column widths are fixed lengths in pixels (DocumentModel.h
// converts), cells are merged with QTextTable::mergeCells, and a cell's borders are the
// per-edge borders of its QTextTableCellFormat, read and set through cellBorder and
// setCellBorder (Qt draws a double border in the width of three lines). Tab stops are Qt's,
// measured from the paragraph's left indent.
#pragma once

#include "DocumentModel.h"

#include <QList>
#include <QPageLayout>
#include <QString>
#include <QTextFormat>

#include <memory>
#include <optional>

class QPagedPaintDevice;
class QTextCursor;
class QTextDocument;
class QTextFrame;
class QTextTable;
class QTextTableCell;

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
    // int on a block format: what fills the space before each of the paragraph's tab stops
    // (TabLeader); unset: blanks. On a table of contents' frame: the leader of its entries.
    TabLeaderProperty = QTextFormat::UserProperty + 24,
    // int on a table cell format: the height of the row the cell starts in, in twips as the
    // file formats give it: positive, at least this high; negative, exactly this high. Kept
    // for the files; the layout here lets a row be as high as its text.
    RowHeightProperty = QTextFormat::UserProperty + 25,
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
// The parts of every page around the text.
enum class PagePart { Header, Footer };
// The picture centred in every page's header or footer; none unless one was set.
void setPagePicture(QTextDocument& document, PagePart part, const Picture& picture);
std::optional<Picture> pagePicture(const QTextDocument& document, PagePart part);
// The document's page as a printer or PDF writer takes it: A4 portrait with its margins.
QPageLayout pageLayout(const QTextDocument& document);

// The resolution documents are laid out and drawn at for PDF files.
constexpr int kPageResolution = 300;
// A copy of the document laid out for the device's pages (paper and margins from its page
// layout), in the faces of Typefaces.h: where its lines and page breaks fall is where they are
// drawn on that device.
std::unique_ptr<QTextDocument> pagedCopy(const QTextDocument& document, QPagedPaintDevice& device);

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

// ---- tab stops ----
// Numbered as the word processor's tab leaders are.
enum class TabLeader { Spaces = 0, Dots = 1, Dashes = 2, Lines = 3, Heavy = 4, MiddleDot = 5 };
TabLeader tabLeader(const QTextBlockFormat& format);
void setTabLeader(QTextBlockFormat& format, TabLeader leader);

// ---- tables ----
// A table as documents hold them: columns of fixed widths, no spacing between cells, each
// cell drawing its own borders (collapsed where cells meet), cell text padded left and right.
constexpr double kDefaultCellPaddingPoints = 5.4;
// Inserts a table at the cursor with rows and one column per width (points); the cells have
// no borders. The cursor ends in the first cell.
QTextTable* insertTable(QTextCursor& cursor, int rows, const QList<double>& columnWidthsPoints,
                        double cellPaddingPoints = kDefaultCellPaddingPoints);
// Each cell of the table once, a merged one where it starts, row by row.
QList<QTextTableCell> cellsOf(const QTextTable& table);
// The widths of the table's columns in points; columns without a fixed width share what the
// page leaves equally.
QList<double> columnWidthsPoints(const QTextTable& table, const QTextDocument& document);

enum class CellEdge { Left, Top, Right, Bottom };
enum class BorderLine { None, Single, Double };
struct CellBorder {
    BorderLine line = BorderLine::None;
    double widthPoints = 0.5; // of each line of a double border too
    bool operator==(const CellBorder&) const = default;
};
CellBorder cellBorder(const QTextTableCellFormat& format, CellEdge edge);
void setCellBorder(QTextTableCellFormat& format, CellEdge edge, const CellBorder& border);

// ---- table of contents ----
struct TocOptions {
    int upperLevel = 1;
    int lowerLevel = 3;
    bool useHeadingStyles = true;
    bool useOutlineLevels = true;
    bool useHyperlinks = true;
    bool rightAlignPageNumbers = true;
    bool includePageNumbers = true;
    TabLeader tabLeader = TabLeader::Dots;
};
// Inserts a table-of-contents field at the cursor: a frame whose paragraphs list the headings
// within the levels with their page numbers from this document's own pagination. Returns the
// frame.
QTextFrame* insertTableOfContents(QTextCursor& cursor, const TocOptions& options);
// Recomputes every table of contents of the document from its headings and pagination.
void updateTablesOfContents(QTextDocument& document);
// The options a table of contents' field instruction states, and the instruction for options.
TocOptions tocOptions(const QString& instruction);
QString tocInstruction(const TocOptions& options);
// The page (from 1) on which each block of the document starts, laid out at its page size
// minus its margins with its page and section breaks; indexed by QTextBlock::blockNumber().
QList<int> blockPages(const QTextDocument& document);

} // namespace tarvik::doc

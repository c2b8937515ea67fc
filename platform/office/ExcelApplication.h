// The spreadsheet stand-in: an in-process object model that takes the automation calls the
// parameter sheet makes and, once made visible, writes each new workbook as an .xlsx file and
// hands it to the user (OfficeHandOff.h).
//
// The objects below are light handles, as the automation interface's objects are: they are
// copied freely and stay valid as long as the Application that made them. Rows and columns
// count from 1. A format set on a range applies to every cell of it; edge borders go on the
// outer edges of the range's outer cells, inside borders between its cells, and an edge two
// cells share is one line. Values keep their type: a number stays a number. Every call that is
// given a malformed range text, a row or column outside the sheet, or a value the spreadsheet
// does not know (a colour index, an alignment, a border index, line style or weight) raises an
// Error that names it.
#pragma once

#include "platform/Variant.h"

#include <QString>

#include <memory>

namespace tarvik::excel {

struct SheetModel;
struct WorkbookModel;
struct ApplicationModel;

// The sheet's limits.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

// HorizontalAlignment values.
constexpr int xlGeneral = 1;
constexpr int xlCenter = -4108;
constexpr int xlLeft = -4131;
constexpr int xlRight = -4152;

// Borders(index) values.
constexpr int xlEdgeLeft = 7;
constexpr int xlEdgeTop = 8;
constexpr int xlEdgeBottom = 9;
constexpr int xlEdgeRight = 10;
constexpr int xlInsideVertical = 11;
constexpr int xlInsideHorizontal = 12;

// LineStyle values.
constexpr int xlContinuous = 1;
constexpr int xlDouble = -4119;
constexpr int xlLineStyleNone = -4142;

// Weight values.
constexpr int xlHairline = 1;
constexpr int xlThin = 2;
constexpr int xlMedium = -4138;
constexpr int xlThick = 4;

// Interior.ColorIndex for no fill.
constexpr int xlColorIndexNone = -4142;

// The RGB colour (0xRRGGBB) of an index of the standard 56-colour palette; raises an Error for
// an index outside 1 to 56.
unsigned paletteColor(int colorIndex);

// The cells a range covers, 1-based and inclusive.
struct CellBlock {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;

    friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

// Which characters of a cell's text a Font stands for: all of them (length < 0) or a stretch
// from a 0-based start.
struct CharacterSpan {
    int start = 0;
    int length = -1;
};

// Font: the font of a range's cells, of a row's cells, or of some characters of a range's
// cells. Reading gives the top-left cell's font (its first character's, for characters).
class Font {
public:
    QString Name() const; // Font.Name
    void SetName(const QString& name);
    double Size() const; // Font.Size, in points
    void SetSize(double points);
    bool Bold() const; // Font.Bold
    void SetBold(bool bold);
    bool Superscript() const;     // Font.Superscript
    void SetSuperscript(bool on); // turns subscript off when on
    bool Subscript() const;       // Font.Subscript
    void SetSubscript(bool on);   // turns superscript off when on

private:
    friend class Range;
    friend class Row;
    friend class Characters;
    Font(SheetModel* sheet, CellBlock block, bool wholeRows, CharacterSpan span)
        : m_sheet(sheet), m_block(block), m_wholeRows(wholeRows), m_span(span) {}

    SheetModel* m_sheet;
    CellBlock m_block;
    bool m_wholeRows; // the rows of the block, cells written later included
    CharacterSpan m_span;
};

// Characters(Start, Length): a stretch of the text of each cell of a range. A number has no
// characters to format; a new value drops the cell's character formats.
class Characters {
public:
    excel::Font Font() const; // Characters.Font

private:
    friend class Range;
    Characters(SheetModel* sheet, CellBlock block, CharacterSpan span)
        : m_sheet(sheet), m_block(block), m_span(span) {}

    SheetModel* m_sheet;
    CellBlock m_block;
    CharacterSpan m_span;
};

// Interior: a range's fill.
class Interior {
public:
    int ColorIndex() const; // Interior.ColorIndex: 1 to 56, or xlColorIndexNone
    void SetColorIndex(int colorIndex);

private:
    friend class Range;
    Interior(SheetModel* sheet, CellBlock block) : m_sheet(sheet), m_block(block) {}

    SheetModel* m_sheet;
    CellBlock m_block;
};

// Border: one of a range's edges, or its inside lines. Reading gives the first line it covers
// (xlLineStyleNone when the range has no such line, as an inside line of a single cell).
class Border {
public:
    int LineStyle() const; // Border.LineStyle: xlContinuous, xlDouble or xlLineStyleNone
    void SetLineStyle(int lineStyle);
    int Weight() const; // Border.Weight: xlHairline, xlThin, xlMedium or xlThick
    // A weight draws a continuous line of that weight where there was none or a double one.
    void SetWeight(int weight);

private:
    friend class Range;
    Border(SheetModel* sheet, CellBlock block, int index)
        : m_sheet(sheet), m_block(block), m_index(index) {}

    SheetModel* m_sheet;
    CellBlock m_block;
    int m_index;
};

// Range: a block of cells of one sheet.
class Range {
public:
    int Row() const;          // Range.Row: the first row
    int Column() const;       // Range.Column: the first column
    int RowsCount() const;    // Range.Rows.Count
    int ColumnsCount() const; // Range.Columns.Count

    // Range.Value: the top-left cell's value; setting it sets every cell of the range.
    Variant Value() const;
    void SetValue(const Variant& value);
    // Range.Text: the top-left cell's value as shown.
    QString Text() const;

    // Range.Merge: one cell over the block, holding the top-left cell's value and format.
    // Merges the block overlaps are taken into it.
    void Merge();
    bool MergeCells() const; // Range.MergeCells: whether the top-left cell is in a merge
    // Range.MergeArea: the merge holding the top-left cell, or that cell alone.
    excel::Range MergeArea() const;

    excel::Font Font() const; // Range.Font
    // Range.Characters(Start, Length): Start counts from 1, as the automation interface does.
    excel::Characters Characters(int start, int length) const;
    excel::Interior Interior() const; // Range.Interior
    excel::Border
    Borders(int index) const; // Range.Borders(index), xlEdgeLeft ... xlInsideHorizontal

    int
    HorizontalAlignment() const; // Range.HorizontalAlignment: xlGeneral, xlCenter, xlLeft, xlRight
    void SetHorizontalAlignment(int alignment);
    bool WrapText() const; // Range.WrapText
    void SetWrapText(bool wrap);

private:
    friend class Worksheet;
    Range(SheetModel* sheet, CellBlock block) : m_sheet(sheet), m_block(block) {}

    SheetModel* m_sheet;
    CellBlock m_block;
};

// Rows(r): a whole row. Its font applies to the cells the row has and to those written later.
class Row {
public:
    excel::Font Font() const; // Rows(r).Font

private:
    friend class Worksheet;
    Row(SheetModel* sheet, int row) : m_sheet(sheet), m_row(row) {}

    SheetModel* m_sheet;
    int m_row;
};

// Columns(c): a whole column.
class Column {
public:
    double ColumnWidth() const; // Columns(c).ColumnWidth, in characters of the standard font
    void SetColumnWidth(double characters);

private:
    friend class Worksheet;
    Column(SheetModel* sheet, int column) : m_sheet(sheet), m_column(column) {}

    SheetModel* m_sheet;
    int m_column;
};

// PageSetup: the printed page of a sheet; margins in points.
class PageSetup {
public:
    double LeftMargin() const; // PageSetup.LeftMargin
    void SetLeftMargin(double points);
    double RightMargin() const; // PageSetup.RightMargin
    void SetRightMargin(double points);
    double TopMargin() const; // PageSetup.TopMargin
    void SetTopMargin(double points);
    double BottomMargin() const; // PageSetup.BottomMargin
    void SetBottomMargin(double points);

private:
    friend class Worksheet;
    explicit PageSetup(SheetModel* sheet) : m_sheet(sheet) {}

    SheetModel* m_sheet;
};

// Worksheet: one sheet of a workbook.
class Worksheet {
public:
    QString Name() const; // Worksheet.Name
    // At most 31 characters, none of []:*?/\, not empty and not another sheet's name.
    void SetName(const QString& name);
    void Activate(); // Worksheet.Activate: makes it the workbook's active sheet

    excel::Range Cells(int row, int column) const; // Worksheet.Cells(row, column)
    // Worksheet.Range("A1") or Range("A3:D9"): column letters in either case, '$' allowed.
    excel::Range Range(const QString& reference) const;
    // Worksheet.Range(cell, cell): the block spanning both ranges of this sheet.
    excel::Range Range(const excel::Range& first, const excel::Range& last) const;
    excel::Row Rows(int row) const;          // Worksheet.Rows(r)
    excel::Column Columns(int column) const; // Worksheet.Columns(c)
    excel::PageSetup PageSetup() const;      // Worksheet.PageSetup
    // Worksheet.UsedRange: the block of the cells that hold a value or a format of their own;
    // A1 when there are none.
    excel::Range UsedRange() const;

private:
    friend class Workbook;
    friend class Application;
    explicit Worksheet(SheetModel* sheet) : m_sheet(sheet) {}

    SheetModel* m_sheet;
};

// Workbook: a book of sheets; a new one has the single sheet "Sheet1".
class Workbook {
public:
    // Workbook.Worksheets(i), counting from 1.
    excel::Worksheet Worksheets(int index) const;
    int WorksheetsCount() const;          // Workbook.Worksheets.Count
    excel::Worksheet ActiveSheet() const; // Workbook.ActiveSheet
    // Workbook.BuiltinDocumentProperties("Title"): stored in the file and naming it.
    QString Title() const;
    void SetTitle(const QString& title);

private:
    friend class Workbooks;
    friend class Application;
    explicit Workbook(WorkbookModel* book) : m_book(book) {}

    WorkbookModel* m_book;
};

// Workbooks: the application's open workbooks.
class Workbooks {
public:
    excel::Workbook Add(); // Workbooks.Add: a new workbook, which becomes the active one
    int Count() const;     // Workbooks.Count

private:
    friend class Application;
    explicit Workbooks(ApplicationModel* app) : m_app(app) {}

    ApplicationModel* m_app;
};

// Application: the spreadsheet application ("Excel.Application").
class Application {
public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    bool Visible() const; // Application.Visible
    // Making the application visible writes every workbook not yet written to a file of its
    // own (named after its title, or "Book1", "Book2", ...) and hands the file over. Changes
    // made later stay in memory: the file is what the user saw. A file that cannot be written
    // raises an Error naming it and why; no partial file is left.
    void SetVisible(bool visible);

    excel::Workbooks Workbooks(); // Application.Workbooks
    // Application.ActiveWorkbook; raises an Error when no workbook is open.
    excel::Workbook ActiveWorkbook() const;
    // Application.ActiveSheet: the active workbook's active sheet; raises an Error when no
    // workbook is open.
    excel::Worksheet ActiveSheet() const;
    // Application.Worksheets(i): the active workbook's sheets.
    excel::Worksheet Worksheets(int index) const;

private:
    std::unique_ptr<ApplicationModel> m_app;
};

} // namespace tarvik::excel

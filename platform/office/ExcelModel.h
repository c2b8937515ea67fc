// What the spreadsheet stand-in keeps of a workbook until it writes it: private to the
// stand-in's sources.
#pragma once

#include "ExcelApplication.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarvik::excel {

enum class Script { Baseline, Superscript, Subscript };

// The font properties one call sets; the others stay as they were.
struct FontChange {
    std::optional<QString> name;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<Script> script;

    void mergeFrom(const FontChange& later);
};

struct CellFont {
    // A new workbook's standard font, as the spreadsheet has it in this locale.
    QString name = QStringLiteral("宋体");
    double size = 11;
    bool bold = false;
    Script script = Script::Baseline;

    void apply(const FontChange& change);
    friend bool operator==(const CellFont&, const CellFont&) = default;
};

struct CellFormat {
    CellFont font;
    int colorIndex = xlColorIndexNone;
    int alignment = xlGeneral;
    bool wrap = false;
};

struct Cell {
    Variant value;
    CellFormat format;
    // Per character of a text value, what Characters(...).Font changed; empty when nothing.
    std::vector<FontChange> characters;

    // The font of each character of the text.
    CellFont characterFont(int index) const;
};

// A line on one edge between cells.
struct Line {
    int style = xlLineStyleNone;
    int weight = xlThin;
};

using CellKey = std::pair<int, int>; // (row, column), from 1

// A new sheet's columns are 8.43 characters of the standard font wide.
constexpr double kNewColumnWidth = 8.43;

struct WorkbookModel;

struct SheetModel {
    WorkbookModel* book = nullptr;
    QString name;
    std::map<CellKey, Cell> cells;
    std::map<int, FontChange> rowFonts;
    // The line on the left edge of cell (row, column); column runs to kMaxColumns + 1.
    std::map<CellKey, Line> verticalLines;
    // The line on the top edge of cell (row, column); row runs to kMaxRows + 1.
    std::map<CellKey, Line> horizontalLines;
    std::vector<CellBlock> merges;
    std::map<int, double> columnWidths; // characters
    // Points; a new sheet's margins are 0.7 inch at the sides and 0.75 inch above and below.
    double leftMargin = 50.4;
    double rightMargin = 50.4;
    double topMargin = 54;
    double bottomMargin = 54;

    // The cell, made with the row's font when it did not exist.
    Cell& touch(int row, int column);
    // The cell as it is, or as a new one would be.
    Cell look(int row, int column) const;
};

struct WorkbookModel {
    QString title;
    QString defaultName; // "Book1", ... when there is no title
    std::vector<std::unique_ptr<SheetModel>> sheets;
    int activeSheet = 0;
    bool written = false;
};

// Writes the workbook as an .xlsx file: into a temporary file beside path, renamed over it
// once complete. Raises an Error naming the file and the reason.
void writeWorkbook(const WorkbookModel& book, const QString& path);

} // namespace tarvik::excel

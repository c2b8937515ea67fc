#include "ExcelApplication.h"

#include "ExcelModel.h"
#include "OfficeHandOff.h"
#include "platform/Error.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace tarvik::excel {

struct ApplicationModel {
    std::vector<std::unique_ptr<WorkbookModel>> books;
    int activeBook = -1;
    int booksMade = 0;
    bool visible = false;
};

namespace {

// The spreadsheet's standard palette, index 1 first.
constexpr std::array<unsigned, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

constexpr int kMaxSheetNameLength = 31;
constexpr int kMaxFontNameLength = 31;
constexpr double kMaxFontSize = 409;
constexpr double kMaxColumnWidth = 255;
constexpr int kMaxCellText = 32767;

void checkRow(int row) {
    if (row < 1 || row > kMaxRows) {
        throw Error(
            QStringLiteral("Row %1 is outside the sheet: rows are 1 to %2").arg(row).arg(kMaxRows));
    }
}

void checkColumn(int column) {
    if (column < 1 || column > kMaxColumns) {
        throw Error(QStringLiteral("Column %1 is outside the sheet: columns are 1 to %2")
                        .arg(column)
                        .arg(kMaxColumns));
    }
}

QString cellName(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) {
        letters.prepend(QChar(u'A' + (c - 1) % 26));
    }
    return letters + QString::number(row);
}

// Calls f(row, column) for every cell of the block.
template <class F> void forEachCell(const CellBlock& block, F&& f) {
    for (int row = block.top; row <= block.bottom; ++row) {
        for (int column = block.left; column <= block.right; ++column) {
            f(row, column);
        }
    }
}

bool overlaps(const CellBlock& a, const CellBlock& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A change of one font property.
template <class T, class V> FontChange fontChange(std::optional<T> FontChange::*property, V value) {
    FontChange change;
    change.*property = T(value);
    return change;
}

// Sets a font property of whole cells, or of the characters the span names.
void changeFont(SheetModel* sheet, const CellBlock& block, bool wholeRows,
                const CharacterSpan& span, const FontChange& change) {
    if (wholeRows) {
        for (int row = block.top; row <= block.bottom; ++row) {
            sheet->rowFonts[row].mergeFrom(change);
        }
        for (auto& [key, cell] : sheet->cells) {
            if (key.first >= block.top && key.first <= block.bottom) {
                cell.format.font.apply(change);
            }
        }
        return;
    }
    forEachCell(block, [&](int row, int column) {
        if (span.length < 0) {
            Cell& cell = sheet->touch(row, column);
            cell.format.font.apply(change);
            // What is set on the whole cell wins over what its characters had.
            for (FontChange& character : cell.characters) {
                FontChange& c = character;
                if (change.name) {
                    c.name.reset();
                }
                if (change.size) {
                    c.size.reset();
                }
                if (change.bold) {
                    c.bold.reset();
                }
                if (change.script) {
                    c.script.reset();
                }
            }
            return;
        }
        auto found = sheet->cells.find({row, column});
        if (found == sheet->cells.end() || found->second.value.kind() != Variant::Kind::Text) {
            return; // no characters to format
        }
        Cell& cell = found->second;
        const int length = static_cast<int>(cell.value.toText().size());
        const int end = std::min(length, span.start + span.length);
        if (span.start >= end) {
            return;
        }
        cell.characters.resize(length);
        for (int i = span.start; i < end; ++i) {
            cell.characters[i].mergeFrom(change);
        }
    });
}

CellFont lookFont(const SheetModel* sheet, const CellBlock& block, const CharacterSpan& span) {
    const Cell cell = sheet->look(block.top, block.left);
    return span.length < 0 ? cell.format.font : cell.characterFont(span.start);
}

bool inPalette(int colorIndex) {
    return colorIndex >= 1 && colorIndex <= static_cast<int>(kPalette.size());
}

void checkColorIndex(int colorIndex) {
    if (colorIndex != xlColorIndexNone && !inPalette(colorIndex)) {
        throw Error(QStringLiteral("Colour index %1 is not in the palette: 1 to 56, or %2 for "
                                   "no fill")
                        .arg(colorIndex)
                        .arg(xlColorIndexNone));
    }
}

void checkBorderIndex(int index) {
    if (index < xlEdgeLeft || index > xlInsideHorizontal) {
        throw Error(QStringLiteral("Border index %1 is neither an edge (7 to 10) nor an inside "
                                   "line (11, 12)")
                        .arg(index));
    }
}

// The lines a border index covers on the block: which map and which keys.
template <class F> void forEachLine(SheetModel* sheet, const CellBlock& b, int index, F&& f) {
    switch (index) {
    case xlEdgeLeft:
        for (int row = b.top; row <= b.bottom; ++row) {
            f(sheet->verticalLines, CellKey{row, b.left});
        }
        break;
    case xlEdgeRight:
        for (int row = b.top; row <= b.bottom; ++row) {
            f(sheet->verticalLines, CellKey{row, b.right + 1});
        }
        break;
    case xlEdgeTop:
        for (int column = b.left; column <= b.right; ++column) {
            f(sheet->horizontalLines, CellKey{b.top, column});
        }
        break;
    case xlEdgeBottom:
        for (int column = b.left; column <= b.right; ++column) {
            f(sheet->horizontalLines, CellKey{b.bottom + 1, column});
        }
        break;
    case xlInsideVertical:
        for (int row = b.top; row <= b.bottom; ++row) {
            for (int column = b.left + 1; column <= b.right; ++column) {
                f(sheet->verticalLines, CellKey{row, column});
            }
        }
        break;
    case xlInsideHorizontal:
        for (int row = b.top + 1; row <= b.bottom; ++row) {
            for (int column = b.left; column <= b.right; ++column) {
                f(sheet->horizontalLines, CellKey{row, column});
            }
        }
        break;
    default:
        checkBorderIndex(index);
    }
}

// Lines count as the format of the cells they border: those cells are used.
void touchBlock(SheetModel* sheet, const CellBlock& block) {
    forEachCell(block, [&](int row, int column) { sheet->touch(row, column); });
}

int columnNumber(QStringView letters) {
    int number = 0;
    for (const QChar c : letters) {
        number = number * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return number;
}

CellBlock parseReference(const QString& reference) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\$?([A-Za-z]{1,3})\$?([0-9]{1,7})(?::\$?([A-Za-z]{1,3})\$?([0-9]{1,7}))?$)"));
    const QRegularExpressionMatch match = pattern.match(reference);
    if (!match.hasMatch()) {
        throw Error(QStringLiteral("\"%1\" is not a cell or a block of cells like \"A1\" or "
                                   "\"A3:D9\"")
                        .arg(reference));
    }
    int row1 = match.capturedView(2).toInt();
    int column1 = columnNumber(match.capturedView(1));
    int row2 = row1;
    int column2 = column1;
    if (match.hasCaptured(3)) {
        row2 = match.capturedView(4).toInt();
        column2 = columnNumber(match.capturedView(3));
    }
    for (int row : {row1, row2}) {
        for (int column : {column1, column2}) {
            if (row < 1 || row > kMaxRows || column > kMaxColumns) {
                throw Error(QStringLiteral("\"%1\" lies outside the sheet: columns are A to "
                                           "%2, rows 1 to %3")
                                .arg(reference, cellName(1, kMaxColumns).chopped(1))
                                .arg(kMaxRows));
            }
        }
    }
    return CellBlock{std::min(row1, row2), std::min(column1, column2), std::max(row1, row2),
                     std::max(column1, column2)};
}

void checkMargin(double points) {
    if (!std::isfinite(points) || points < 0) {
        throw Error(QStringLiteral("A page margin of %1 points is not possible").arg(points));
    }
}

} // namespace

unsigned paletteColor(int colorIndex) {
    if (!inPalette(colorIndex)) {
        throw Error(
            QStringLiteral("Colour index %1 is not in the palette: 1 to 56").arg(colorIndex));
    }
    return kPalette[colorIndex - 1];
}

// ---- model ----

void FontChange::mergeFrom(const FontChange& later) {
    if (later.name) {
        name = later.name;
    }
    if (later.size) {
        size = later.size;
    }
    if (later.bold) {
        bold = later.bold;
    }
    if (later.script) {
        script = later.script;
    }
}

void CellFont::apply(const FontChange& change) {
    name = change.name.value_or(name);
    size = change.size.value_or(size);
    bold = change.bold.value_or(bold);
    script = change.script.value_or(script);
}

CellFont Cell::characterFont(int index) const {
    CellFont font = format.font;
    if (index >= 0 && index < static_cast<int>(characters.size())) {
        font.apply(characters[index]);
    }
    return font;
}

Cell& SheetModel::touch(int row, int column) {
    auto [found, made] = cells.try_emplace({row, column});
    if (made) {
        auto rowFont = rowFonts.find(row);
        if (rowFont != rowFonts.end()) {
            found->second.format.font.apply(rowFont->second);
        }
    }
    return found->second;
}

Cell SheetModel::look(int row, int column) const {
    auto found = cells.find({row, column});
    if (found != cells.end()) {
        return found->second;
    }
    Cell cell;
    auto rowFont = rowFonts.find(row);
    if (rowFont != rowFonts.end()) {
        cell.format.font.apply(rowFont->second);
    }
    return cell;
}

// ---- Font ----

QString Font::Name() const {
    return lookFont(m_sheet, m_block, m_span).name;
}

void Font::SetName(const QString& name) {
    if (name.trimmed().isEmpty() || name.size() > kMaxFontNameLength) {
        throw Error(QStringLiteral("\"%1\" is not a font name: 1 to %2 characters")
                        .arg(name)
                        .arg(kMaxFontNameLength));
    }
    changeFont(m_sheet, m_block, m_wholeRows, m_span, fontChange(&FontChange::name, name));
}

double Font::Size() const {
    return lookFont(m_sheet, m_block, m_span).size;
}

void Font::SetSize(double points) {
    if (!(points >= 1 && points <= kMaxFontSize)) {
        throw Error(QStringLiteral("A font size of %1 points is outside 1 to %2")
                        .arg(points)
                        .arg(kMaxFontSize));
    }
    changeFont(m_sheet, m_block, m_wholeRows, m_span, fontChange(&FontChange::size, points));
}

bool Font::Bold() const {
    return lookFont(m_sheet, m_block, m_span).bold;
}

void Font::SetBold(bool bold) {
    changeFont(m_sheet, m_block, m_wholeRows, m_span, fontChange(&FontChange::bold, bold));
}

bool Font::Superscript() const {
    return lookFont(m_sheet, m_block, m_span).script == Script::Superscript;
}

void Font::SetSuperscript(bool on) {
    // Turning it off leaves a subscript as it is.
    if (on || Superscript()) {
        changeFont(m_sheet, m_block, m_wholeRows, m_span,
                   fontChange(&FontChange::script, on ? Script::Superscript : Script::Baseline));
    }
}

bool Font::Subscript() const {
    return lookFont(m_sheet, m_block, m_span).script == Script::Subscript;
}

void Font::SetSubscript(bool on) {
    if (on || Subscript()) {
        changeFont(m_sheet, m_block, m_wholeRows, m_span,
                   fontChange(&FontChange::script, on ? Script::Subscript : Script::Baseline));
    }
}

// ---- Characters ----

Font Characters::Font() const {
    return excel::Font(m_sheet, m_block, false, m_span);
}

// ---- Interior ----

int Interior::ColorIndex() const {
    return m_sheet->look(m_block.top, m_block.left).format.colorIndex;
}

void Interior::SetColorIndex(int colorIndex) {
    checkColorIndex(colorIndex);
    forEachCell(m_block, [&](int row, int column) {
        m_sheet->touch(row, column).format.colorIndex = colorIndex;
    });
}

// ---- Border ----

int Border::LineStyle() const {
    int style = xlLineStyleNone;
    bool first = true;
    forEachLine(m_sheet, m_block, m_index, [&](const std::map<CellKey, Line>& lines, CellKey key) {
        if (first) {
            auto found = lines.find(key);
            style = found == lines.end() ? xlLineStyleNone : found->second.style;
            first = false;
        }
    });
    return style;
}

void Border::SetLineStyle(int lineStyle) {
    if (lineStyle != xlContinuous && lineStyle != xlDouble && lineStyle != xlLineStyleNone) {
        throw Error(QStringLiteral("Line style %1 is not continuous (1), double (%2) or none "
                                   "(%3)")
                        .arg(lineStyle)
                        .arg(xlDouble)
                        .arg(xlLineStyleNone));
    }
    forEachLine(m_sheet, m_block, m_index, [&](std::map<CellKey, Line>& lines, CellKey key) {
        if (lineStyle == xlLineStyleNone) {
            lines.erase(key);
        } else {
            lines[key].style = lineStyle;
        }
    });
    touchBlock(m_sheet, m_block);
}

int Border::Weight() const {
    int weight = xlThin;
    bool first = true;
    forEachLine(m_sheet, m_block, m_index, [&](const std::map<CellKey, Line>& lines, CellKey key) {
        if (first) {
            auto found = lines.find(key);
            weight = found == lines.end() ? xlThin : found->second.weight;
            first = false;
        }
    });
    return weight;
}

void Border::SetWeight(int weight) {
    if (weight != xlHairline && weight != xlThin && weight != xlMedium && weight != xlThick) {
        throw Error(QStringLiteral("Line weight %1 is not hairline (1), thin (2), medium (%2) "
                                   "or thick (4)")
                        .arg(weight)
                        .arg(xlMedium));
    }
    forEachLine(m_sheet, m_block, m_index, [&](std::map<CellKey, Line>& lines, CellKey key) {
        Line& line = lines[key];
        line.style = xlContinuous;
        line.weight = weight;
    });
    touchBlock(m_sheet, m_block);
}

// ---- Range ----

int Range::Row() const {
    return m_block.top;
}

int Range::Column() const {
    return m_block.left;
}

int Range::RowsCount() const {
    return m_block.bottom - m_block.top + 1;
}

int Range::ColumnsCount() const {
    return m_block.right - m_block.left + 1;
}

Variant Range::Value() const {
    auto found = m_sheet->cells.find({m_block.top, m_block.left});
    return found == m_sheet->cells.end() ? Variant() : found->second.value;
}

void Range::SetValue(const Variant& value) {
    if (value.kind() == Variant::Kind::Float && !std::isfinite(value.toDouble())) {
        // A file cannot hold it: the spreadsheet would refuse the whole workbook.
        throw Error(QStringLiteral("%1 cannot hold an infinite or undefined number")
                        .arg(cellName(m_block.top, m_block.left)));
    }
    if (value.kind() == Variant::Kind::Text && value.toText().size() > kMaxCellText) {
        throw Error(QStringLiteral("%1 cannot hold a text of %2 characters: a cell holds at most "
                                   "%3")
                        .arg(cellName(m_block.top, m_block.left))
                        .arg(value.toText().size())
                        .arg(kMaxCellText));
    }
    forEachCell(m_block, [&](int row, int column) {
        Cell& cell = m_sheet->touch(row, column);
        cell.value = value;
        cell.characters.clear();
    });
}

QString Range::Text() const {
    return Value().toText();
}

void Range::Merge() {
    CellBlock block = m_block;
    // Merges the block reaches into become part of it, which may reach further ones.
    for (bool grew = true; grew;) {
        grew = false;
        for (const CellBlock& merge : m_sheet->merges) {
            if (overlaps(block, merge)) {
                const CellBlock joined{
                    std::min(block.top, merge.top), std::min(block.left, merge.left),
                    std::max(block.bottom, merge.bottom), std::max(block.right, merge.right)};
                grew = grew || joined != block;
                block = joined;
            }
        }
    }
    std::erase_if(m_sheet->merges, [&](const CellBlock& merge) { return overlaps(block, merge); });
    if (block.top == block.bottom && block.left == block.right) {
        return;
    }
    const Cell first = m_sheet->touch(block.top, block.left);
    forEachCell(block, [&](int row, int column) {
        if (row != block.top || column != block.left) {
            Cell& cell = m_sheet->touch(row, column);
            cell.value = Variant();
            cell.characters.clear();
            cell.format = first.format;
        }
    });
    m_sheet->merges.push_back(block);
}

bool Range::MergeCells() const {
    return MergeArea().m_block != CellBlock{m_block.top, m_block.left, m_block.top, m_block.left};
}

Range Range::MergeArea() const {
    const CellBlock corner{m_block.top, m_block.left, m_block.top, m_block.left};
    for (const CellBlock& merge : m_sheet->merges) {
        if (overlaps(corner, merge)) {
            return excel::Range(m_sheet, merge);
        }
    }
    return excel::Range(m_sheet, corner);
}

Font Range::Font() const {
    return excel::Font(m_sheet, m_block, false, CharacterSpan{});
}

Characters Range::Characters(int start, int length) const {
    if (start < 1 || length < 0) {
        throw Error(QStringLiteral("Characters(%1, %2): the start counts from 1 and the length "
                                   "is not negative")
                        .arg(start)
                        .arg(length));
    }
    return excel::Characters(m_sheet, m_block, CharacterSpan{start - 1, length});
}

Interior Range::Interior() const {
    return excel::Interior(m_sheet, m_block);
}

Border Range::Borders(int index) const {
    checkBorderIndex(index);
    return excel::Border(m_sheet, m_block, index);
}

int Range::HorizontalAlignment() const {
    return m_sheet->look(m_block.top, m_block.left).format.alignment;
}

void Range::SetHorizontalAlignment(int alignment) {
    if (alignment != xlGeneral && alignment != xlCenter && alignment != xlLeft &&
        alignment != xlRight) {
        throw Error(QStringLiteral("Horizontal alignment %1 is not general (1), centre (%2), "
                                   "left (%3) or right (%4)")
                        .arg(alignment)
                        .arg(xlCenter)
                        .arg(xlLeft)
                        .arg(xlRight));
    }
    forEachCell(m_block, [&](int row, int column) {
        m_sheet->touch(row, column).format.alignment = alignment;
    });
}

bool Range::WrapText() const {
    return m_sheet->look(m_block.top, m_block.left).format.wrap;
}

void Range::SetWrapText(bool wrap) {
    forEachCell(m_block,
                [&](int row, int column) { m_sheet->touch(row, column).format.wrap = wrap; });
}

// ---- Row, Column, PageSetup ----

Font Row::Font() const {
    return excel::Font(m_sheet, CellBlock{m_row, 1, m_row, 1}, true, CharacterSpan{});
}

double Column::ColumnWidth() const {
    auto found = m_sheet->columnWidths.find(m_column);
    return found == m_sheet->columnWidths.end() ? kNewColumnWidth : found->second;
}

void Column::SetColumnWidth(double characters) {
    if (!(characters >= 0 && characters <= kMaxColumnWidth)) {
        throw Error(QStringLiteral("A column width of %1 characters is outside 0 to %2")
                        .arg(characters)
                        .arg(kMaxColumnWidth));
    }
    m_sheet->columnWidths[m_column] = characters;
}

double PageSetup::LeftMargin() const {
    return m_sheet->leftMargin;
}

void PageSetup::SetLeftMargin(double points) {
    checkMargin(points);
    m_sheet->leftMargin = points;
}

double PageSetup::RightMargin() const {
    return m_sheet->rightMargin;
}

void PageSetup::SetRightMargin(double points) {
    checkMargin(points);
    m_sheet->rightMargin = points;
}

double PageSetup::TopMargin() const {
    return m_sheet->topMargin;
}

void PageSetup::SetTopMargin(double points) {
    checkMargin(points);
    m_sheet->topMargin = points;
}

double PageSetup::BottomMargin() const {
    return m_sheet->bottomMargin;
}

void PageSetup::SetBottomMargin(double points) {
    checkMargin(points);
    m_sheet->bottomMargin = points;
}

// ---- Worksheet ----

QString Worksheet::Name() const {
    return m_sheet->name;
}

void Worksheet::SetName(const QString& name) {
    static const QRegularExpression forbidden(QStringLiteral(R"([\[\]:*?/\\])"));
    QString problem;
    if (name.isEmpty() || name.size() > kMaxSheetNameLength) {
        problem = QStringLiteral("a sheet name has 1 to %1 characters").arg(kMaxSheetNameLength);
    } else if (name.contains(forbidden)) {
        problem = QStringLiteral("a sheet name holds none of [ ] : * ? / \\");
    } else if (name.startsWith(u'\'') || name.endsWith(u'\'')) {
        problem = QStringLiteral("a sheet name neither starts nor ends with an apostrophe");
    } else {
        for (const auto& other : m_sheet->book->sheets) {
            if (other.get() != m_sheet && other->name.compare(name, Qt::CaseInsensitive) == 0) {
                problem = QStringLiteral("another sheet of the workbook has that name");
            }
        }
    }
    if (!problem.isEmpty()) {
        throw Error(QStringLiteral("The sheet cannot be named \"%1\": %2").arg(name, problem));
    }
    m_sheet->name = name;
}

void Worksheet::Activate() {
    const auto& sheets = m_sheet->book->sheets;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (sheets[i].get() == m_sheet) {
            m_sheet->book->activeSheet = static_cast<int>(i);
        }
    }
}

Range Worksheet::Cells(int row, int column) const {
    checkRow(row);
    checkColumn(column);
    return excel::Range(m_sheet, CellBlock{row, column, row, column});
}

Range Worksheet::Range(const QString& reference) const {
    return excel::Range(m_sheet, parseReference(reference));
}

Range Worksheet::Range(const excel::Range& first, const excel::Range& last) const {
    if (first.m_sheet != m_sheet || last.m_sheet != m_sheet) {
        throw Error(QStringLiteral("Range(%1, %2) takes cells of the sheet \"%3\"")
                        .arg(cellName(first.m_block.top, first.m_block.left),
                             cellName(last.m_block.top, last.m_block.left), m_sheet->name));
    }
    return excel::Range(m_sheet, CellBlock{std::min(first.m_block.top, last.m_block.top),
                                           std::min(first.m_block.left, last.m_block.left),
                                           std::max(first.m_block.bottom, last.m_block.bottom),
                                           std::max(first.m_block.right, last.m_block.right)});
}

Row Worksheet::Rows(int row) const {
    checkRow(row);
    return excel::Row(m_sheet, row);
}

Column Worksheet::Columns(int column) const {
    checkColumn(column);
    return excel::Column(m_sheet, column);
}

PageSetup Worksheet::PageSetup() const {
    return excel::PageSetup(m_sheet);
}

Range Worksheet::UsedRange() const {
    if (m_sheet->cells.empty()) {
        return excel::Range(m_sheet, CellBlock{});
    }
    CellBlock block{kMaxRows, kMaxColumns, 1, 1};
    for (const auto& [key, cell] : m_sheet->cells) {
        block.top = std::min(block.top, key.first);
        block.bottom = std::max(block.bottom, key.first);
        block.left = std::min(block.left, key.second);
        block.right = std::max(block.right, key.second);
    }
    return excel::Range(m_sheet, block);
}

// ---- Workbook, Workbooks ----

Worksheet Workbook::Worksheets(int index) const {
    const int count = WorksheetsCount();
    if (index < 1 || index > count) {
        throw Error(QStringLiteral("Worksheets(%1): the workbook has sheets 1 to %2")
                        .arg(index)
                        .arg(count));
    }
    return excel::Worksheet(m_book->sheets[index - 1].get());
}

int Workbook::WorksheetsCount() const {
    return static_cast<int>(m_book->sheets.size());
}

Worksheet Workbook::ActiveSheet() const {
    return excel::Worksheet(m_book->sheets[m_book->activeSheet].get());
}

QString Workbook::Title() const {
    return m_book->title;
}

void Workbook::SetTitle(const QString& title) {
    m_book->title = title;
}

Workbook Workbooks::Add() {
    auto book = std::make_unique<WorkbookModel>();
    book->defaultName = QStringLiteral("Book%1").arg(++m_app->booksMade);
    auto sheet = std::make_unique<SheetModel>();
    sheet->book = book.get();
    sheet->name = QStringLiteral("Sheet1");
    book->sheets.push_back(std::move(sheet));
    m_app->books.push_back(std::move(book));
    m_app->activeBook = static_cast<int>(m_app->books.size()) - 1;
    return excel::Workbook(m_app->books.back().get());
}

int Workbooks::Count() const {
    return static_cast<int>(m_app->books.size());
}

// ---- Application ----

Application::Application() : m_app(std::make_unique<ApplicationModel>()) {}

Application::~Application() = default;

bool Application::Visible() const {
    return m_app->visible;
}

void Application::SetVisible(bool visible) {
    if (visible) {
        for (const auto& book : m_app->books) {
            if (book->written) {
                continue;
            }
            const QString name = book->title.isEmpty() ? book->defaultName : book->title;
            const OfficeTarget target = takeOfficeTarget(name, QStringLiteral("xlsx"));
            writeWorkbook(*book, target.path);
            book->written = true;
            handOffOfficeFile(target);
        }
    }
    m_app->visible = visible;
}

Workbooks Application::Workbooks() {
    return excel::Workbooks(m_app.get());
}

Workbook Application::ActiveWorkbook() const {
    if (m_app->activeBook < 0) {
        throw Error(QStringLiteral("No workbook is open: Workbooks.Add opens one"));
    }
    return excel::Workbook(m_app->books[m_app->activeBook].get());
}

Worksheet Application::ActiveSheet() const {
    return ActiveWorkbook().ActiveSheet();
}

Worksheet Application::Worksheets(int index) const {
    return ActiveWorkbook().Worksheets(index);
}

} // namespace tarvik::excel

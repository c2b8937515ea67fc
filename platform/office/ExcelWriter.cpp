// Writing the stand-in's workbook with libxlsxwriter.
#include "ExcelModel.h"

#include "platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace tarvik::excel {
namespace {

uint8_t borderStyle(const Line& line) {
    if (line.style == xlDouble) {
        return LXW_BORDER_DOUBLE;
    }
    if (line.style != xlContinuous) {
        return LXW_BORDER_NONE;
    }
    switch (line.weight) {
    case xlHairline:
        return LXW_BORDER_HAIR;
    case xlMedium:
        return LXW_BORDER_MEDIUM;
    case xlThick:
        return LXW_BORDER_THICK;
    default:
        return LXW_BORDER_THIN;
    }
}

struct CellBorders {
    uint8_t left = LXW_BORDER_NONE;
    uint8_t right = LXW_BORDER_NONE;
    uint8_t top = LXW_BORDER_NONE;
    uint8_t bottom = LXW_BORDER_NONE;
};

uint8_t lineAt(const std::map<CellKey, Line>& lines, CellKey key) {
    auto found = lines.find(key);
    return found == lines.end() ? uint8_t(LXW_BORDER_NONE) : borderStyle(found->second);
}

// A cell's four edges: an edge two cells share is one line, written on both.
CellBorders bordersOf(const SheetModel& sheet, int row, int column) {
    return CellBorders{lineAt(sheet.verticalLines, {row, column}),
                       lineAt(sheet.verticalLines, {row, column + 1}),
                       lineAt(sheet.horizontalLines, {row, column}),
                       lineAt(sheet.horizontalLines, {row + 1, column})};
}

// A row whose height nobody set grows to show its tallest cell, as the spreadsheet fits it
// when a value, a font or wrapping changes: a cell that wraps takes as many lines as its text
// needs at the column's width. A merged cell does not count, as the spreadsheet ignores it.
// Widths are in the column unit (a digit of the standard 11-point font), where a Chinese
// character takes two.
constexpr double kStandardFontSize = 11;
constexpr double kLineHeightPerPoint = 15.0 / kStandardFontSize; // 11 pt: 15 pt a line

double textWidthInColumnUnits(const QString& text, double fontSize) {
    double width = 0;
    for (const QChar ch : text) {
        const char16_t code = ch.unicode();
        const bool wide = code >= 0x2E80 || (code >= 0x1100 && code <= 0x115F);
        width += wide ? 2 : 1;
    }
    return width * fontSize / kStandardFontSize;
}

bool isInMerge(const SheetModel& sheet, int row, int column) {
    for (const CellBlock& merge : sheet.merges) {
        if (row >= merge.top && row <= merge.bottom && column >= merge.left &&
            column <= merge.right) {
            return true;
        }
    }
    return false;
}

// The height each row needs beyond the standard one, in points.
std::map<int, double> fittedRowHeights(const SheetModel& sheet) {
    std::map<int, double> heights;
    for (const auto& [key, cell] : sheet.cells) {
        const QString text = cell.value.toText();
        if (text.isEmpty() || isInMerge(sheet, key.first, key.second)) {
            continue;
        }
        const double size = cell.format.font.size;
        int lines = 0;
        if (cell.format.wrap) {
            const auto width = sheet.columnWidths.find(key.second);
            // A little of the width goes to the cell's inner margins.
            const double room = std::max(
                1.0, (width == sheet.columnWidths.end() ? kNewColumnWidth : width->second) - 0.5);
            for (const QString& paragraph : text.split(u'\n')) {
                lines +=
                    std::max(1, int(std::ceil(textWidthInColumnUnits(paragraph, size) / room)));
            }
        } else {
            lines = 1;
        }
        const double height = lines * size * kLineHeightPerPoint;
        if (height > LXW_DEF_ROW_HEIGHT + 0.01) {
            double& row = heights[key.first];
            row = std::max(row, height);
        }
    }
    return heights;
}

// One workbook on its way to a file, with the formats it has made so far: libxlsxwriter keeps
// every format it is given, so equal ones are made once.
class BookWriter {
public:
    BookWriter(const QString& target, const QString& temporary)
        : m_target(target), m_book(workbook_new(QFile::encodeName(temporary).constData())) {
        if (!m_book) {
            fail(QStringLiteral("the workbook cannot be made"));
        }
    }
    ~BookWriter() {
        if (m_book) {
            lxw_workbook_free(m_book);
        }
    }
    BookWriter(const BookWriter&) = delete;
    BookWriter& operator=(const BookWriter&) = delete;

    void write(const WorkbookModel& model) {
        for (const auto& sheet : model.sheets) {
            writeSheet(*sheet);
        }
        const int active = model.activeSheet;
        if (active >= 0 && active < static_cast<int>(m_sheets.size())) {
            worksheet_activate(m_sheets[active]);
        }
        QByteArray title = model.title.toUtf8();
        lxw_doc_properties properties{};
        properties.title = title.data();
        check(workbook_set_properties(m_book, &properties), QStringLiteral("the title"));
    }

    // Writes the file; libxlsxwriter frees the workbook whatever the outcome.
    void close() {
        lxw_workbook* book = m_book;
        m_book = nullptr;
        errno = 0;
        const lxw_error error = workbook_close(book);
        const int systemError = errno;
        if (error == LXW_NO_ERROR) {
            return;
        }
        QString reason = QString::fromUtf8(lxw_strerror(error));
        // Where the system refused, its reason is the one a person can act on.
        const bool system = error == LXW_ERROR_CREATING_XLSX_FILE ||
                            error == LXW_ERROR_CREATING_TMPFILE ||
                            error == LXW_ERROR_ZIP_FILE_OPERATION;
        if (system && systemError != 0) {
            reason += QStringLiteral(" System error: %1")
                          .arg(QString::fromLocal8Bit(std::strerror(systemError)));
        }
        fail(reason);
    }

private:
    [[noreturn]] void fail(const QString& reason) const {
        throw Error(QStringLiteral("Cannot write %1: %2").arg(m_target, reason));
    }

    void check(lxw_error error, const QString& what) const {
        if (error != LXW_NO_ERROR) {
            const QString reason = QString::fromUtf8(lxw_strerror(error));
            fail(what.isEmpty() ? reason : what + QStringLiteral(": ") + reason);
        }
    }

    lxw_format* format(const CellFont& font, const CellFormat* cell, const CellBorders& lines) {
        QString key = QStringLiteral("%1|%2|%3|%4")
                          .arg(font.name, QString::number(font.size, 'g', 17))
                          .arg(int(font.bold))
                          .arg(static_cast<int>(font.script));
        if (cell) {
            key += QStringLiteral("|%1|%2|%3|%4|%5|%6|%7")
                       .arg(cell->colorIndex)
                       .arg(cell->alignment)
                       .arg(int(cell->wrap))
                       .arg(lines.left)
                       .arg(lines.right)
                       .arg(lines.top)
                       .arg(lines.bottom);
        }
        auto found = m_formats.find(key);
        if (found != m_formats.end()) {
            return found->second;
        }
        lxw_format* made = workbook_add_format(m_book);
        if (!made) {
            fail(QStringLiteral("out of memory"));
        }
        format_set_font_name(made, font.name.toUtf8().constData());
        format_set_font_size(made, font.size);
        if (font.bold) {
            format_set_bold(made);
        }
        if (font.script == Script::Superscript) {
            format_set_font_script(made, LXW_FONT_SUPERSCRIPT);
        } else if (font.script == Script::Subscript) {
            format_set_font_script(made, LXW_FONT_SUBSCRIPT);
        }
        if (cell) {
            if (cell->colorIndex != xlColorIndexNone) {
                format_set_pattern(made, LXW_PATTERN_SOLID);
                format_set_bg_color(made, paletteColor(cell->colorIndex));
            }
            switch (cell->alignment) {
            case xlCenter:
                format_set_align(made, LXW_ALIGN_CENTER);
                break;
            case xlLeft:
                format_set_align(made, LXW_ALIGN_LEFT);
                break;
            case xlRight:
                format_set_align(made, LXW_ALIGN_RIGHT);
                break;
            default:
                break;
            }
            if (cell->wrap) {
                format_set_text_wrap(made);
            }
            format_set_left(made, lines.left);
            format_set_right(made, lines.right);
            format_set_top(made, lines.top);
            format_set_bottom(made, lines.bottom);
        }
        m_formats.emplace(key, made);
        return made;
    }

    void writeSheet(const SheetModel& sheet) {
        lxw_worksheet* out = workbook_add_worksheet(m_book, sheet.name.toUtf8().constData());
        if (!out) {
            fail(QStringLiteral("the sheet \"%1\" cannot be made").arg(sheet.name));
        }
        m_sheets.push_back(out);
        const QString where = QStringLiteral("sheet \"%1\"").arg(sheet.name);

        worksheet_set_margins(out, sheet.leftMargin / 72, sheet.rightMargin / 72,
                              sheet.topMargin / 72, sheet.bottomMargin / 72);
        for (const auto& [column, width] : sheet.columnWidths) {
            check(worksheet_set_column(out, column - 1, column - 1, width, nullptr), where);
        }
        // The row's font reaches the cells a person types into later.
        std::map<int, double> heights = fittedRowHeights(sheet);
        for (const auto& [row, change] : sheet.rowFonts) {
            CellFont font;
            font.apply(change);
            const auto fitted = heights.find(row);
            const double height = fitted == heights.end() ? LXW_DEF_ROW_HEIGHT : fitted->second;
            check(worksheet_set_row(out, row - 1, height, format(font, nullptr, CellBorders{})),
                  where);
            heights.erase(row);
        }
        for (const auto& [row, height] : heights) {
            check(worksheet_set_row(out, row - 1, height, nullptr), where);
        }
        // A merge writes blanks over its block; the cells written after it replace them.
        for (const CellBlock& merge : sheet.merges) {
            const Cell first = sheet.look(merge.top, merge.left);
            check(worksheet_merge_range(out, merge.top - 1, merge.left - 1, merge.bottom - 1,
                                        merge.right - 1, "",
                                        format(first.format.font, &first.format,
                                               bordersOf(sheet, merge.top, merge.left))),
                  where);
        }
        for (const auto& [key, cell] : sheet.cells) {
            writeCell(out, sheet, key.first, key.second, cell);
        }
    }

    void writeCell(lxw_worksheet* out, const SheetModel& sheet, int row, int column,
                   const Cell& cell) {
        const QString where =
            QStringLiteral("sheet \"%1\", row %2, column %3").arg(sheet.name).arg(row).arg(column);
        const CellBorders lines = bordersOf(sheet, row, column);
        const lxw_row_t r = row - 1;
        const lxw_col_t c = column - 1;
        const QString text = cell.value.toText();
        if (cell.value.kind() == Variant::Kind::Integer ||
            cell.value.kind() == Variant::Kind::Float) {
            lxw_format* f = format(cell.format.font, &cell.format, lines);
            check(worksheet_write_number(out, r, c, cell.value.toDouble(), f), where);
            return;
        }
        if (text.isEmpty()) {
            lxw_format* f = format(cell.format.font, &cell.format, lines);
            check(worksheet_write_blank(out, r, c, f), where);
            return;
        }
        // Runs of characters with the same font.
        struct Run {
            int start;
            int length;
            CellFont font;
        };
        std::vector<Run> runs;
        for (int i = 0; i < text.size(); ++i) {
            // A character outside the basic plane is one character, whatever its halves say.
            if (i > 0 && text[i].isLowSurrogate() && text[i - 1].isHighSurrogate()) {
                ++runs.back().length;
                continue;
            }
            const CellFont font = cell.characterFont(i);
            if (!runs.empty() && runs.back().font == font) {
                ++runs.back().length;
            } else {
                runs.push_back(Run{i, 1, font});
            }
        }
        if (runs.size() == 1) {
            lxw_format* f = format(runs.front().font, &cell.format, lines);
            check(worksheet_write_string(out, r, c, text.toUtf8().constData(), f), where);
            return;
        }
        std::vector<QByteArray> texts;
        std::vector<lxw_rich_string_tuple> fragments;
        texts.reserve(runs.size());
        fragments.reserve(runs.size());
        for (const Run& run : runs) {
            texts.push_back(text.mid(run.start, run.length).toUtf8());
            fragments.push_back(lxw_rich_string_tuple{format(run.font, nullptr, CellBorders{}),
                                                      texts.back().data()});
        }
        std::vector<lxw_rich_string_tuple*> list;
        for (lxw_rich_string_tuple& fragment : fragments) {
            list.push_back(&fragment);
        }
        list.push_back(nullptr);
        check(worksheet_write_rich_string(out, r, c, list.data(),
                                          format(cell.format.font, &cell.format, lines)),
              where);
    }

    QString m_target;
    lxw_workbook* m_book;
    std::vector<lxw_worksheet*> m_sheets;
    std::map<QString, lxw_format*> m_formats;
};

// A name beside the target that nothing else uses, hidden from a folder listing.
QString temporaryNameBeside(const QString& target) {
    const QFileInfo info(target);
    QString name;
    do {
        name = info.dir().filePath(
            QStringLiteral(".%1.%2.tmp")
                .arg(info.fileName())
                .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')));
    } while (QFileInfo::exists(name));
    return name;
}

} // namespace

void writeWorkbook(const WorkbookModel& book, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw Error(
            QStringLiteral("Cannot write %1: the folder %2 cannot be created").arg(path, folder));
    }
    const QString temporary = temporaryNameBeside(path);
    try {
        BookWriter writer(path, temporary);
        writer.write(book);
        writer.close();
        if (std::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) != 0) {
            throw Error(QStringLiteral("Cannot write %1: %2")
                            .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
}

} // namespace tarvik::excel

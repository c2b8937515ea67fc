// BuildParamSheet: the parameter sheet through the spreadsheet stand-in.
#include "OfficeDocuments.h"
#include "ParamSheetLayout.h"

#include "framework/ProgressWindow.h"
#include "output/util/Markup.h"
#include "output/util/Messages.h"
#include "platform/Error.h"
#include "platform/office/ExcelApplication.h"

#include <QCoreApplication>

namespace tarvik {
namespace {

constexpr int kColumns = 4;
// Points: the margins that let four columns of 25, 16, 25 and 16 characters fill a portrait
// page.
constexpr double kSideMargin = 300.0 / 7.0;

void letPendingMessagesRun() {
    if (QCoreApplication::instance()) {
        QCoreApplication::processEvents();
    }
}

QString rowsOf(const char* columns, int lastRow) {
    return QLatin1String(columns) + QString::number(lastRow);
}

void writeLayout(excel::Worksheet& sheet, const ParamSheetLayout& layout) {
    using Role = ParamSheetCell::Role;
    for (const ParamSheetCell& cell : layout.cells) {
        switch (cell.role) {
        case Role::GroupHeader: {
            excel::Font font = sheet.Rows(cell.row).Font();
            font.SetName(QStringLiteral("宋体"));
            font.SetBold(true);
            font.SetSize(12);
            sheet.Cells(cell.row, cell.column).SetValue(cell.value);
            sheet.Range(sheet.Cells(cell.row, 1), sheet.Cells(cell.row, kColumns)).Merge();
            break;
        }
        case Role::Caption:
            letPendingMessagesRun();
            sheet.Cells(cell.row, cell.column).SetValue(cell.value);
            break;
        case Role::Value:
            sheet.Cells(cell.row, cell.column).SetHorizontalAlignment(excel::xlLeft);
            sheet.Cells(cell.row, cell.column).SetValue(cell.value);
            break;
        }
    }
}

// Turns the "#" and "$" markup of every text below the title into super- and subscripts.
void applyMarkup(excel::Worksheet& sheet, int lastRow) {
    for (int row = 3; row <= lastRow; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            excel::Range cell = sheet.Cells(row, column);
            const Variant value = cell.Value();
            if (value.kind() != Variant::Kind::Text) {
                continue;
            }
            MarkedText marked = parseMarkup(value.toText());
            if (marked.plain == value.toText()) {
                continue;
            }
            cell.SetValue(Variant(marked.plain));
            for (const MarkupRun& run : marked.runs) {
                if (run.length == 0) {
                    continue;
                }
                excel::Font font = cell.Characters(run.start + 1, run.length).Font();
                if (run.kind == MarkupKind::Superscript) {
                    font.SetSuperscript(true);
                } else {
                    font.SetSubscript(true);
                }
            }
        }
    }
}

void applyFormatting(excel::Worksheet& sheet, const ParamSheetLayout& layout) {
    const int last = layout.lastRow;
    // The caption columns.
    sheet.Range(rowsOf("A4:A", last)).Interior().SetColorIndex(36);
    sheet.Range(rowsOf("c4:c", last)).Interior().SetColorIndex(36);
    excel::Range body = sheet.Range(rowsOf("A3:D", last));
    for (int edge :
         {excel::xlEdgeLeft, excel::xlEdgeRight, excel::xlEdgeTop, excel::xlEdgeBottom}) {
        body.Borders(edge).SetLineStyle(excel::xlDouble);
    }
    for (int inside : {excel::xlInsideVertical, excel::xlInsideHorizontal}) {
        body.Borders(inside).SetWeight(excel::xlThin);
    }
    sheet.Range(rowsOf("B3:B", last)).Borders(excel::xlEdgeRight).SetLineStyle(excel::xlDouble);
    for (int row : layout.headerRows) {
        excel::Range header = sheet.Range(QStringLiteral("A%1").arg(row));
        header.Interior().SetColorIndex(35);
        header.SetHorizontalAlignment(excel::xlLeft);
        excel::Range line = sheet.Range(QStringLiteral("A%1:D%1").arg(row));
        line.Borders(excel::xlEdgeTop).SetLineStyle(excel::xlDouble);
        line.Borders(excel::xlEdgeBottom).SetLineStyle(excel::xlDouble);
    }
    body.SetWrapText(true);
}

void writeParamSheet(const QString& title, const TMyList& table, TFmJdt& progress) {
    progress.Advance(8, true);
    excel::Application app;
    progress.Advance(8, true);
    app.SetVisible(false);
    excel::Workbook book = app.Workbooks().Add();
    book.SetTitle(title + QStringLiteral("参数表"));
    excel::Worksheet sheet = book.Worksheets(1);
    sheet.SetName(QStringLiteral("参数信息表"));
    sheet.Activate();
    progress.Advance(8, true);

    sheet.PageSetup().SetLeftMargin(kSideMargin);
    sheet.PageSetup().SetRightMargin(kSideMargin);
    const double widths[kColumns] = {25, 16, 25, 16};
    for (int column = 1; column <= kColumns; ++column) {
        sheet.Columns(column).SetColumnWidth(widths[column - 1]);
    }

    excel::Font titleFont = sheet.Rows(1).Font();
    titleFont.SetName(QStringLiteral("宋体"));
    titleFont.SetBold(true);
    titleFont.SetSize(19);
    sheet.Range(QStringLiteral("A1")).SetHorizontalAlignment(excel::xlCenter);
    sheet.Range(sheet.Cells(1, 1), sheet.Cells(2, kColumns)).Merge();
    sheet.Range(QStringLiteral("A1")).SetValue(Variant(title + QStringLiteral("参数表")));
    progress.Advance(3, true);

    const ParamSheetLayout layout = layoutParamSheet(table);
    writeLayout(sheet, layout);
    // One step for each of the two groups.
    progress.Advance(60, true);
    progress.Advance(60, true);

    // A table without parameters leaves the sheet with its title only.
    if (layout.lastRow >= 3) {
        applyMarkup(sheet, layout.lastRow);
        applyFormatting(sheet, layout);
    }
    progress.Advance(8, true);
    app.SetVisible(true);
}

} // namespace

void BuildParamSheet(const QString& title, const TMyList& table) {
    if (ExcelVersion() == 0) {
        ShowSystemMessage(QStringLiteral("您当前系统中未安装Excel,不能生成参数表！"));
        return;
    }
    TFmJdt& progress = ensureFmJdt();
    try {
        writeParamSheet(title, table, progress);
    } catch (...) {
        // The reason (which file, and why) follows on a line of its own.
        ShowInfo(QStringLiteral("用Excel打开失败！\n") +
                 exceptionMessage(std::current_exception()));
    }
    progress.Advance(100, false);
}

} // namespace tarvik

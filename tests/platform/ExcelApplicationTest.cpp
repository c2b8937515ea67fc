#include "platform/office/ExcelApplication.h"

#include "platform/Error.h"
#include "platform/office/OfficeHandOff.h"

#include "FileSizeLimit.h"
#include "OfficeTools.h"
#include "TestSupport.h"
#include "XlsxRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::excel;
using tarvik::test::readXlsx;
using tarvik::test::XlsxBook;
using tarvik::test::XlsxSheet;
using ::testing::ElementsAre;

namespace {

QString errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

// A sheet of a new workbook; the application outlives it.
class ExcelTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_app.Workbooks().Add();
        m_sheet = std::make_unique<Worksheet>(m_app.ActiveSheet());
    }
    Worksheet& sheet() { return *m_sheet; }

    Application m_app;
    std::unique_ptr<Worksheet> m_sheet;
};

// Workbooks made visible go into a fresh folder; what is shown is recorded.
class ExcelFileTest : public ExcelTest {
protected:
    void SetUp() override {
        ExcelTest::SetUp();
        m_saved = officeHandOff();
        officeHandOff().folder = [this] { return m_dir.path() + u'/'; };
        officeHandOff().show = [this](const QString& path) { m_shown += path; };
    }
    void TearDown() override {
        officeHandOff() = m_saved;
        aimNextOfficeDocument(QString());
    }
    QStringList files() const {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    // A small parameter sheet: title block, one group header, two data rows with a caption
    // holding a superscript and a subscript, and the sheet's formatting.
    void buildSheet() {
        m_app.ActiveWorkbook().SetTitle(QStringLiteral("支架参数表"));
        sheet().SetName(QStringLiteral("参数信息表"));
        sheet().PageSetup().SetLeftMargin(300.0 / 7);
        sheet().PageSetup().SetRightMargin(300.0 / 7);
        sheet().Columns(1).SetColumnWidth(25);
        sheet().Columns(2).SetColumnWidth(16);
        sheet().Rows(1).Font().SetName(QStringLiteral("宋体"));
        sheet().Rows(1).Font().SetBold(true);
        sheet().Rows(1).Font().SetSize(19);
        sheet().Range(QStringLiteral("A1")).SetHorizontalAlignment(xlCenter);
        sheet().Range(sheet().Cells(1, 1), sheet().Cells(2, 4)).Merge();
        sheet().Range(QStringLiteral("A1")).SetValue(QStringLiteral("支架参数表"));

        sheet().Rows(3).Font().SetBold(true);
        sheet().Cells(3, 1).SetValue(QStringLiteral("一、基本参数"));
        sheet().Range(sheet().Cells(3, 1), sheet().Cells(3, 4)).Merge();
        sheet().Cells(4, 1).SetValue(QStringLiteral("面积m2"));
        sheet().Cells(4, 1).Characters(4, 1).Font().SetSuperscript(true);
        sheet().Cells(4, 2).SetValue(3.5);
        sheet().Cells(4, 3).SetValue(QStringLiteral("强度fy"));
        sheet().Cells(4, 3).Characters(4, 1).Font().SetSubscript(true);
        sheet().Cells(4, 4).SetValue(int32_t(215));
        sheet().Cells(5, 1).SetValue(QStringLiteral("钢材"));
        sheet().Cells(5, 2).SetValue(QStringLiteral("Q235"));

        sheet().Range(QStringLiteral("A4:A5")).Interior().SetColorIndex(36);
        sheet().Range(QStringLiteral("c4:c5")).Interior().SetColorIndex(36);
        Range body = sheet().Range(QStringLiteral("A3:D5"));
        for (int edge : {xlEdgeLeft, xlEdgeRight, xlEdgeTop, xlEdgeBottom}) {
            body.Borders(edge).SetLineStyle(xlDouble);
        }
        body.Borders(xlInsideVertical).SetWeight(xlThin);
        body.Borders(xlInsideHorizontal).SetWeight(xlThin);
        sheet().Range(QStringLiteral("B3:B5")).Borders(xlEdgeRight).SetLineStyle(xlDouble);
        sheet().Range(QStringLiteral("A3")).Interior().SetColorIndex(35);
        sheet().Range(QStringLiteral("A3")).SetHorizontalAlignment(xlLeft);
        body.SetWrapText(true);
    }

    QTemporaryDir m_dir;
    OfficeHandOff m_saved;
    QStringList m_shown;
};

} // namespace

TEST(ExcelPaletteTest, TheStandardColoursOfTheCaptionAndHeaderFills) {
    EXPECT_EQ(paletteColor(1), 0x000000u);
    EXPECT_EQ(paletteColor(35), 0xCCFFCCu);
    EXPECT_EQ(paletteColor(36), 0xFFFF99u);
    EXPECT_EQ(paletteColor(56), 0x333333u);
    EXPECT_EQ(errorOf([] { paletteColor(57); }),
              QStringLiteral("Colour index 57 is not in the palette: 1 to 56"));
}

TEST_F(ExcelTest, RangeTextsNameTheirBlock) {
    struct Case {
        const char* text;
        int row, column, rows, columns;
    } cases[] = {
        {"A1", 1, 1, 1, 1},     {"A3:D9", 3, 1, 7, 4},
        {"c4:c9", 4, 3, 6, 1},                         // column letters in either case
        {"$B$2", 2, 2, 1, 1},   {"D9:A3", 3, 1, 7, 4}, // corners in any order
        {"AA10", 10, 27, 1, 1}, {"XFD1048576", 1048576, 16384, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Range range = sheet().Range(QString::fromUtf8(c.text));
        EXPECT_EQ(range.Row(), c.row);
        EXPECT_EQ(range.Column(), c.column);
        EXPECT_EQ(range.RowsCount(), c.rows);
        EXPECT_EQ(range.ColumnsCount(), c.columns);
    }
}

TEST_F(ExcelTest, BadRangesAndCellsAreNamedInTheError) {
    struct Case {
        std::function<void(Worksheet&)> call;
        const char* message;
    } cases[] = {
        {[](Worksheet& s) { s.Range(QStringLiteral("A0")); },
         "\"A0\" lies outside the sheet: columns are A to XFD, rows 1 to 1048576"},
        {[](Worksheet& s) { s.Range(QStringLiteral("XFE1")); },
         "\"XFE1\" lies outside the sheet: columns are A to XFD, rows 1 to 1048576"},
        {[](Worksheet& s) { s.Range(QStringLiteral("A1:B1048577")); },
         "\"A1:B1048577\" lies outside the sheet: columns are A to XFD, rows 1 to 1048576"},
        {[](Worksheet& s) { s.Range(QStringLiteral("A1:")); },
         "\"A1:\" is not a cell or a block of cells like \"A1\" or \"A3:D9\""},
        {[](Worksheet& s) { s.Range(QStringLiteral("1A")); },
         "\"1A\" is not a cell or a block of cells like \"A1\" or \"A3:D9\""},
        {[](Worksheet& s) { s.Range(QStringLiteral(" A1")); },
         "\" A1\" is not a cell or a block of cells like \"A1\" or \"A3:D9\""},
        {[](Worksheet& s) { s.Range(QString()); },
         "\"\" is not a cell or a block of cells like \"A1\" or \"A3:D9\""},
        {[](Worksheet& s) { s.Cells(0, 1); }, "Row 0 is outside the sheet: rows are 1 to 1048576"},
        {[](Worksheet& s) { s.Cells(1, 16385); },
         "Column 16385 is outside the sheet: columns are 1 to 16384"},
        {[](Worksheet& s) { s.Rows(1048577); },
         "Row 1048577 is outside the sheet: rows are 1 to 1048576"},
        {[](Worksheet& s) { s.Columns(0); },
         "Column 0 is outside the sheet: columns are 1 to 16384"},
        {[](Worksheet& s) { s.Cells(1, 1).Borders(5); },
         "Border index 5 is neither an edge (7 to 10) nor an inside line (11, 12)"},
        {[](Worksheet& s) { s.Cells(1, 1).Interior().SetColorIndex(0); },
         "Colour index 0 is not in the palette: 1 to 56, or -4142 for no fill"},
        {[](Worksheet& s) { s.Cells(1, 1).SetHorizontalAlignment(-4130); },
         "Horizontal alignment -4130 is not general (1), centre (-4108), left (-4131) or right "
         "(-4152)"},
        {[](Worksheet& s) { s.Cells(1, 1).Borders(7).SetLineStyle(-4115); },
         "Line style -4115 is not continuous (1), double (-4119) or none (-4142)"},
        {[](Worksheet& s) { s.Cells(1, 1).Borders(7).SetWeight(3); },
         "Line weight 3 is not hairline (1), thin (2), medium (-4138) or thick (4)"},
        {[](Worksheet& s) { s.Cells(1, 1).Characters(0, 1); },
         "Characters(0, 1): the start counts from 1 and the length is not negative"},
        {[](Worksheet& s) { s.SetName(QStringLiteral("a/b")); },
         "The sheet cannot be named \"a/b\": a sheet name holds none of [ ] : * ? / \\"},
        {[](Worksheet& s) { s.SetName(QString(32, u'x')); },
         "The sheet cannot be named \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\": a sheet name has 1 to "
         "31 characters"},
        // A file cannot hold it, and the spreadsheet would refuse the whole workbook.
        {[](Worksheet& s) { s.Cells(2, 3).SetValue(std::numeric_limits<double>::infinity()); },
         "C2 cannot hold an infinite or undefined number"},
        {[](Worksheet& s) { s.Cells(2, 3).SetValue(QString(32768, u'x')); },
         "C2 cannot hold a text of 32768 characters: a cell holds at most 32767"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf([&] { c.call(sheet()); }).toStdString(), c.message);
    }
    EXPECT_TRUE(sheet().Cells(2, 3).Value().isEmpty());
}

TEST_F(ExcelTest, AFormatOnARangeReachesEveryCellAndAValueEveryCell) {
    Range block = sheet().Range(QStringLiteral("B2:C3"));
    block.Font().SetBold(true);
    block.Interior().SetColorIndex(36);
    block.SetHorizontalAlignment(xlRight);
    block.SetValue(int32_t(7));
    for (const char* cell : {"B2", "C2", "B3", "C3"}) {
        Range one = sheet().Range(QString::fromLatin1(cell));
        SCOPED_TRACE(cell);
        EXPECT_TRUE(one.Font().Bold());
        EXPECT_EQ(one.Interior().ColorIndex(), 36);
        EXPECT_EQ(one.HorizontalAlignment(), xlRight);
        EXPECT_EQ(one.Value(), Variant(int32_t(7)));
    }
    EXPECT_FALSE(sheet().Range(QStringLiteral("D2")).Font().Bold());
    Range used = sheet().UsedRange();
    EXPECT_EQ(QStringLiteral("%1,%2,%3,%4")
                  .arg(used.Row())
                  .arg(used.Column())
                  .arg(used.RowsCount())
                  .arg(used.ColumnsCount()),
              QStringLiteral("2,2,2,2"));
}

TEST_F(ExcelTest, ARowsFontReachesTheCellsWrittenLater) {
    sheet().Cells(4, 2).SetValue(QStringLiteral("before"));
    Font row = sheet().Rows(4).Font();
    row.SetName(QStringLiteral("黑体"));
    row.SetSize(12);
    row.SetBold(true);
    sheet().Cells(4, 9).SetValue(QStringLiteral("after"));
    for (int column : {2, 9, 100}) {
        Font font = sheet().Cells(4, column).Font();
        EXPECT_EQ(font.Name(), QStringLiteral("黑体"));
        EXPECT_EQ(font.Size(), 12);
        EXPECT_TRUE(font.Bold());
    }
    EXPECT_FALSE(sheet().Cells(5, 2).Font().Bold());
    EXPECT_EQ(sheet().Cells(5, 2).Font().Name(), QStringLiteral("宋体"));
}

TEST_F(ExcelTest, AMergeKeepsTheTopLeftValueAndFormatAndTakesInMergesItMeets) {
    sheet().Cells(1, 1).SetValue(QStringLiteral("title"));
    sheet().Cells(1, 1).Font().SetSize(19);
    sheet().Cells(2, 2).SetValue(5.25);
    sheet().Range(QStringLiteral("A1:B2")).Merge();
    EXPECT_EQ(sheet().Cells(1, 1).Text(), QStringLiteral("title"));
    EXPECT_TRUE(sheet().Cells(2, 2).Value().isEmpty());
    EXPECT_EQ(sheet().Cells(2, 2).Font().Size(), 19);

    sheet().Range(QStringLiteral("B2:C3")).Merge(); // meets A1:B2: one merge A1:C3
    Range area = sheet().Cells(3, 1).MergeArea();
    EXPECT_EQ(QStringLiteral("%1,%2,%3,%4")
                  .arg(area.Row())
                  .arg(area.Column())
                  .arg(area.RowsCount())
                  .arg(area.ColumnsCount()),
              QStringLiteral("1,1,3,3"));
    EXPECT_TRUE(sheet().Cells(3, 3).MergeCells());
    sheet().Range(QStringLiteral("E5")).Merge(); // one cell: nothing to merge
    EXPECT_FALSE(sheet().Cells(5, 5).MergeCells());
    EXPECT_EQ(sheet().Cells(5, 5).MergeArea().RowsCount(), 1);
}

TEST_F(ExcelTest, CharactersFormatTheirStretchOfTheTextUntilANewValue) {
    Range cell = sheet().Cells(2, 1);
    cell.SetValue(QStringLiteral("Wx2y"));
    cell.Characters(3, 1).Font().SetSuperscript(true);
    cell.Characters(2, 1).Font().SetSubscript(true);
    cell.Characters(4, 5).Font().SetSubscript(true); // the length stops at the text's end
    EXPECT_FALSE(cell.Characters(1, 1).Font().Superscript());
    EXPECT_TRUE(cell.Characters(2, 1).Font().Subscript());
    EXPECT_TRUE(cell.Characters(3, 1).Font().Superscript());
    EXPECT_TRUE(cell.Characters(4, 1).Font().Subscript());
    // One script turns the other off.
    cell.Characters(3, 1).Font().SetSubscript(true);
    EXPECT_FALSE(cell.Characters(3, 1).Font().Superscript());
    EXPECT_TRUE(cell.Characters(3, 1).Font().Subscript());
    // Markers removed by writing the cleaned text drop the character formats.
    cell.SetValue(QStringLiteral("Wx"));
    EXPECT_FALSE(cell.Characters(2, 1).Font().Subscript());
    // A number has no characters to format.
    sheet().Cells(3, 1).SetValue(12.5);
    sheet().Cells(3, 1).Characters(1, 2).Font().SetSuperscript(true);
    EXPECT_FALSE(sheet().Cells(3, 1).Characters(1, 1).Font().Superscript());
}

TEST_F(ExcelTest, EdgesGoOnTheOuterCellsAndInsideLinesBetweenThem) {
    Range block = sheet().Range(QStringLiteral("A3:D6"));
    for (int edge : {xlEdgeLeft, xlEdgeRight, xlEdgeTop, xlEdgeBottom}) {
        block.Borders(edge).SetLineStyle(xlDouble);
    }
    block.Borders(xlInsideVertical).SetWeight(xlThin);
    block.Borders(xlInsideHorizontal).SetWeight(xlThin);
    // The edge between B and C is one line: setting B's right edge changes C's left too.
    sheet().Range(QStringLiteral("B3:B6")).Borders(xlEdgeRight).SetLineStyle(xlDouble);

    struct Case {
        const char* cell;
        int edge;
        int lineStyle;
    } cases[] = {
        {"A3", xlEdgeLeft, xlDouble},
        {"A3", xlEdgeTop, xlDouble},
        {"A3", xlEdgeRight, xlContinuous},
        {"A3", xlEdgeBottom, xlContinuous},
        {"D6", xlEdgeRight, xlDouble},
        {"D6", xlEdgeBottom, xlDouble},
        {"C4", xlEdgeLeft, xlDouble},
        {"B4", xlEdgeRight, xlDouble},
        {"C4", xlEdgeRight, xlContinuous},
        {"A7", xlEdgeTop, xlDouble},
        {"E4", xlEdgeLeft, xlDouble},
        {"E4", xlEdgeRight, xlLineStyleNone},
        {"A2", xlEdgeBottom, xlDouble},
        {"A2", xlEdgeTop, xlLineStyleNone},
        {"A3", xlInsideVertical, xlLineStyleNone}, // a single cell has no inside lines
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cell) + " edge " + std::to_string(c.edge));
        EXPECT_EQ(sheet().Range(QString::fromLatin1(c.cell)).Borders(c.edge).LineStyle(),
                  c.lineStyle);
    }
    EXPECT_EQ(sheet().Range(QStringLiteral("A4")).Borders(xlEdgeTop).Weight(), xlThin);
    // A weight draws a continuous line, over a double one too; none removes it.
    Border top = sheet().Range(QStringLiteral("A3:D3")).Borders(xlEdgeTop);
    top.SetWeight(xlMedium);
    EXPECT_EQ(top.LineStyle(), xlContinuous);
    EXPECT_EQ(top.Weight(), xlMedium);
    top.SetLineStyle(xlLineStyleNone);
    EXPECT_EQ(sheet().Range(QStringLiteral("D3")).Borders(xlEdgeTop).LineStyle(), xlLineStyleNone);
}

// A row nobody gave a height grows to show a wrapped text whole, as the spreadsheet fits it;
// a merged cell and a text that fits leave the row as it is.
TEST_F(ExcelFileTest, RowsGrowToShowTheirWrappedText) {
    sheet().Columns(1).SetColumnWidth(10);
    sheet().Range(QStringLiteral("A1")).SetValue(QStringLiteral("短"));
    // 23 units of width in a column of 10: three lines of 15 points.
    sheet().Range(QStringLiteral("A2")).SetValue(QStringLiteral("角焊缝的强度设计值f(N/mm2)"));
    sheet().Range(QStringLiteral("A3")).SetValue(QStringLiteral("一个很长的合并标题"));
    sheet().Range(QStringLiteral("A3:D3")).Merge();
    sheet().Range(QStringLiteral("A1:A3")).SetWrapText(true);
    m_app.SetVisible(true);
    ASSERT_EQ(files().size(), 1);
    const XlsxBook book = readXlsx(m_dir.filePath(files().first()));
    const XlsxSheet& s = book.sheets.front();
    EXPECT_EQ(s.rowHeights.count(1), 0u);
    ASSERT_EQ(s.rowHeights.count(2), 1u);
    EXPECT_DOUBLE_EQ(s.rowHeights.at(2), 45);
    EXPECT_EQ(s.rowHeights.count(3), 0u);
}

TEST_F(ExcelFileTest, VisibleWritesTheWorkbookAsASpreadsheetReadsIt) {
    buildSheet();
    EXPECT_FALSE(m_app.Visible());
    EXPECT_TRUE(files().isEmpty()); // nothing is written before it is visible
    m_app.SetVisible(true);
    EXPECT_TRUE(m_app.Visible());

    const QString path = m_dir.filePath(QStringLiteral("支架参数表.xlsx"));
    EXPECT_THAT(files(), ElementsAre(QStringLiteral("支架参数表.xlsx")));
    EXPECT_THAT(m_shown, ElementsAre(path));
    const XlsxBook book = readXlsx(path);
    EXPECT_EQ(book.title, QStringLiteral("支架参数表"));
    ASSERT_EQ(book.sheets.size(), 1u);
    const XlsxSheet& s = book.sheets.front();
    EXPECT_EQ(s.name, QStringLiteral("参数信息表"));
    EXPECT_THAT(s.merges, ElementsAre(QStringLiteral("A1:D2"), QStringLiteral("A3:D3")));

    // Values and their types.
    EXPECT_TRUE(s.cell("A1").isText());
    EXPECT_EQ(s.cell("A1").text, QStringLiteral("支架参数表"));
    EXPECT_TRUE(s.cell("B4").isNumber());
    EXPECT_EQ(s.cell("B4").number, 3.5);
    EXPECT_TRUE(s.cell("D4").isNumber());
    EXPECT_EQ(s.cell("D4").number, 215);
    EXPECT_TRUE(s.cell("B5").isText());
    EXPECT_EQ(s.cell("B5").text, QStringLiteral("Q235"));

    // Fonts: the title row's, a row font reaching a cell written later, the standard one.
    EXPECT_EQ(s.cell("A1").font.name, QStringLiteral("宋体"));
    EXPECT_EQ(s.cell("A1").font.size, 19);
    EXPECT_TRUE(s.cell("A1").font.bold);
    EXPECT_EQ(s.cell("A1").horizontal, QStringLiteral("center"));
    EXPECT_TRUE(s.cell("D2").font.bold); // the merge's cells take the top-left's format
    EXPECT_TRUE(s.cell("A3").font.bold);
    EXPECT_FALSE(s.cell("A4").font.bold);
    EXPECT_EQ(s.cell("A4").font.size, 11);

    // Rich runs.
    ASSERT_EQ(s.cell("A4").runs.size(), 2u);
    EXPECT_EQ(s.cell("A4").text, QStringLiteral("面积m2"));
    EXPECT_EQ(s.cell("A4").runs[0].text, QStringLiteral("面积m"));
    EXPECT_EQ(s.cell("A4").runs[0].font.vertAlign, QString());
    EXPECT_EQ(s.cell("A4").runs[1].text, QStringLiteral("2"));
    EXPECT_EQ(s.cell("A4").runs[1].font.vertAlign, QStringLiteral("superscript"));
    EXPECT_EQ(s.cell("A4").runs[1].font.name, QStringLiteral("宋体"));
    ASSERT_EQ(s.cell("C4").runs.size(), 2u);
    EXPECT_EQ(s.cell("C4").runs[1].text, QStringLiteral("y"));
    EXPECT_EQ(s.cell("C4").runs[1].font.vertAlign, QStringLiteral("subscript"));

    // Fills: the standard palette's 36 on the captions, 35 on the group header.
    EXPECT_EQ(s.cell("A4").fill, QStringLiteral("FFFFFF99"));
    EXPECT_EQ(s.cell("C5").fill, QStringLiteral("FFFFFF99"));
    EXPECT_EQ(s.cell("B4").fill, QString());
    EXPECT_EQ(s.cell("A3").fill, QStringLiteral("FFCCFFCC"));
    EXPECT_EQ(s.cell("A3").horizontal, QStringLiteral("left"));
    EXPECT_EQ(s.cell("B4").horizontal, QString());

    // Borders: double around the block and right of B, thin inside; each cell of an edge
    // carries it.
    struct Edges {
        const char* cell;
        const char *left, *right, *top, *bottom;
    } edges[] = {
        {"A3", "double", "thin", "double", "thin"}, {"B4", "thin", "double", "thin", "thin"},
        {"C4", "double", "thin", "thin", "thin"},   {"D5", "thin", "double", "thin", "double"},
        {"A5", "double", "thin", "thin", "double"},
    };
    for (const Edges& e : edges) {
        const test::XlsxCell& cell = s.cell(QString::fromLatin1(e.cell));
        EXPECT_EQ(QStringList({cell.left, cell.right, cell.top, cell.bottom}).join(u','),
                  QString::fromLatin1("%1,%2,%3,%4").arg(e.left, e.right, e.top, e.bottom))
            << e.cell;
    }
    EXPECT_TRUE(s.cell("C5").wrap);
    EXPECT_FALSE(s.cell("A1").wrap);

    EXPECT_EQ(s.columnCharacters(1), 25);
    EXPECT_EQ(s.columnCharacters(2), 16);
    EXPECT_EQ(s.columnCharacters(3), 0);
    EXPECT_NEAR(s.margins.left, 300.0 / 7 / 72, 1e-9);
    EXPECT_NEAR(s.margins.right, 300.0 / 7 / 72, 1e-9);
    EXPECT_NEAR(s.margins.top, 0.75, 1e-9);
}

TEST_F(ExcelFileTest, EachWorkbookIsWrittenOnceAndAnAimedFileIsNotShown) {
    m_app.SetVisible(true);
    m_app.SetVisible(false);
    m_app.SetVisible(true);
    EXPECT_THAT(files(), ElementsAre(QStringLiteral("Book1.xlsx")));

    const QString aimed = m_dir.filePath(QStringLiteral("out/sheet.xlsx"));
    aimNextOfficeDocument(aimed);
    m_app.Workbooks().Add();
    m_app.ActiveSheet().Cells(1, 1).SetValue(QStringLiteral("second"));
    m_app.SetVisible(true);
    EXPECT_EQ(readXlsx(aimed).sheets.at(0).cell("A1").text, QStringLiteral("second"));
    EXPECT_THAT(m_shown, ElementsAre(m_dir.filePath(QStringLiteral("Book1.xlsx"))));
}

TEST_F(ExcelFileTest, AFileThatCannotBeWrittenIsNamedAndLeavesNothing) {
    buildSheet();
    // A folder where files cannot be made, even by root.
    aimNextOfficeDocument(QStringLiteral("/proc/tarvik-sheet.xlsx"));
    EXPECT_EQ(errorOf([&] { m_app.SetVisible(true); }),
              QStringLiteral("Cannot write /proc/tarvik-sheet.xlsx: Error creating output xlsx "
                             "file. Usually a permissions error. System error: No such file or "
                             "directory"));
    EXPECT_FALSE(m_app.Visible());
    EXPECT_THAT(QDir(QStringLiteral("/proc"))
                    .entryList({QStringLiteral("*tarvik-sheet*")}, QDir::AllEntries | QDir::Hidden),
                ::testing::IsEmpty());

    // A full disk: the workbook stays unwritten and no partial file is left.
    {
        test::FileSizeLimit limit(1024);
        EXPECT_EQ(errorOf([&] { m_app.SetVisible(true); }),
                  QStringLiteral("Cannot write %1: Zip generic error ZIP_ERRNO while creating the "
                                 "xlsx file. System error: File too large")
                      .arg(m_dir.filePath(QStringLiteral("支架参数表.xlsx"))));
    }
    EXPECT_THAT(files(), ::testing::IsEmpty());

    // Where the file should go there is a folder: the rename fails, the temporary goes.
    QDir(m_dir.path()).mkdir(QStringLiteral("taken.xlsx"));
    aimNextOfficeDocument(m_dir.filePath(QStringLiteral("taken.xlsx")));
    EXPECT_EQ(errorOf([&] { m_app.SetVisible(true); }),
              QStringLiteral("Cannot write %1: Is a directory")
                  .arg(m_dir.filePath(QStringLiteral("taken.xlsx"))));
    EXPECT_THAT(files(), ElementsAre(QStringLiteral("taken.xlsx")));

    // Once the folder is fine the same workbook is written whole.
    m_app.SetVisible(true);
    EXPECT_EQ(
        readXlsx(m_dir.filePath(QStringLiteral("支架参数表.xlsx"))).sheets.at(0).cell("B4").number,
        3.5);
}

TEST_F(ExcelFileTest, LibreOfficeCalcReadsTheValues) {
    const QString soffice = test::sofficeProgram();
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "soffice is not installed (package libreoffice-calc-nogui)";
    }
    buildSheet();
    aimNextOfficeDocument(m_dir.filePath(QStringLiteral("sheet.xlsx")));
    m_app.SetVisible(true);
    QTemporaryDir work;
    // Comma-separated, quoted text, UTF-8.
    const QByteArray csv =
        test::convertWithLibreOffice(soffice, m_dir.filePath(QStringLiteral("sheet.xlsx")),
                                     QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"),
                                     QStringLiteral("csv"), work.path());
    QStringList lines = QString::fromUtf8(csv).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    EXPECT_THAT(lines.mid(0, 5), ElementsAre(QStringLiteral("支架参数表,,,"), QStringLiteral(",,,"),
                                             QStringLiteral("一、基本参数,,,"),
                                             QStringLiteral("面积m2,3.5,强度fy,215"),
                                             QStringLiteral("钢材,Q235,,")));
}

TEST_F(ExcelFileTest, ACharacterOutsideTheBasicPlaneIsNeverCutInTwo) {
    const QString x = QString::fromUtf8("\xF0\x9D\x91\xA5"); // mathematical italic x
    Range cell = sheet().Cells(1, 1);
    cell.SetValue(QString(x + u'2'));
    cell.Characters(2, 2).Font().SetSuperscript(true); // starts on the x's second half
    aimNextOfficeDocument(m_dir.filePath(QStringLiteral("plane.xlsx")));
    m_app.SetVisible(true);
    const test::XlsxCell read =
        readXlsx(m_dir.filePath(QStringLiteral("plane.xlsx"))).sheets.at(0).cell("A1");
    EXPECT_EQ(read.text, x + u'2');
    ASSERT_EQ(read.runs.size(), 2u);
    EXPECT_EQ(read.runs[0].text, x);
    EXPECT_EQ(read.runs[1].text, QStringLiteral("2"));
    EXPECT_EQ(read.runs[1].font.vertAlign, QStringLiteral("superscript"));
}

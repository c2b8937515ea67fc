#include "OfficeTestSupport.h"
#include "XlsxRead.h"

#include "framework/ProgressWindow.h"
#include "output/office/OfficeDocuments.h"

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

const QString kCaptionFill = QStringLiteral("FFFFFF99"); // colour index 36
const QString kHeaderFill = QStringLiteral("FFCCFFCC");  // colour index 35

class ParamSheetTest : public OfficeTest {
protected:
    void SetUp() override {
        OfficeTest::SetUp();
        installOnly("Excel", 12);
        // Kind 1 first in the list, still the second group; a caption with both markers.
        m_table.Add(QStringLiteral("s"), QStringLiteral("Q235"), QStringLiteral("钢材"), 1);
        m_table.Add(QStringLiteral("q"), 2.5, QStringLiteral("荷载q(kN/m#2#)"), 0);
        m_table.Add(QStringLiteral("l"), 1, QStringLiteral("跨度l$0$(m)"), 0);
        m_table.Add(QStringLiteral("h"), 1.5, QStringLiteral("高度h(m)"), 0);
    }
    TMyList m_table;
};

} // namespace

TEST_F(ParamSheetTest, TwoGroupsWithTheirHeadersColoursBordersAndScripts) {
    const QString path = aimAt(QStringLiteral("sheet.xlsx"));
    BuildParamSheet(QStringLiteral("钢筋支架"), m_table);
    EXPECT_TRUE(m_messages.shown().empty()) << shownTexts().join(u'\n').toStdString();
    ASSERT_TRUE(FmJdt());
    EXPECT_FALSE(FmJdt()->isVisible());

    XlsxBook book = readXlsx(path);
    ASSERT_EQ(book.sheets.size(), 1u);
    const XlsxSheet& sheet = book.sheets[0];
    EXPECT_EQ(sheet.name, QStringLiteral("参数信息表"));
    EXPECT_EQ(sheet.cell("A1").text, QStringLiteral("钢筋支架参数表"));
    EXPECT_TRUE(sheet.cell("A1").font.bold);
    EXPECT_EQ(sheet.cell("A1").font.size, 19);
    EXPECT_EQ(sheet.cell("A1").horizontal, QStringLiteral("center"));
    EXPECT_EQ(sheet.merges, (QStringList{QStringLiteral("A1:D2"), QStringLiteral("A3:D3"),
                                         QStringLiteral("A6:D6")}));
    for (int column = 1; column <= 4; ++column) {
        EXPECT_EQ(sheet.columnCharacters(column), column % 2 ? 25 : 16) << column;
    }
    EXPECT_NEAR(sheet.margins.left, 300.0 / 7 / 72, 1e-9);
    EXPECT_NEAR(sheet.margins.right, 300.0 / 7 / 72, 1e-9);

    // Rows: header, two data rows, header, one data row; numbers stay numbers.
    const char* texts[][4] = {
        {"一、基本参数", "", "", ""}, {"荷载q(kN/m2)", "2.5", "跨度l0(m)", "1"},
        {"高度h(m)", "1.5", "", ""},  {"二、基本参数", "", "", ""},
        {"钢材", "Q235", "", ""},
    };
    for (int row = 3; row <= 7; ++row) {
        for (int column = 1; column <= 4; ++column) {
            EXPECT_EQ(sheet.cell(row, column).text, QString::fromUtf8(texts[row - 3][column - 1]))
                << row << "," << column;
        }
    }
    EXPECT_TRUE(sheet.cell("B4").isNumber());
    EXPECT_EQ(sheet.cell("B4").horizontal, QStringLiteral("left"));

    // The markup became runs, positions counted without the markers.
    const std::vector<XlsxRun>& q = sheet.cell("A4").runs;
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[1].text, QStringLiteral("2"));
    EXPECT_EQ(q[1].font.vertAlign, QStringLiteral("superscript"));
    EXPECT_EQ(q[2].text, QStringLiteral(")"));
    const std::vector<XlsxRun>& l = sheet.cell("C4").runs;
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[1].text, QStringLiteral("0"));
    EXPECT_EQ(l[1].font.vertAlign, QStringLiteral("subscript"));

    // Fills: the caption columns, and the group headers.
    for (const char* reference : {"A4", "A5", "C4", "C5", "A7", "C7"}) {
        EXPECT_EQ(sheet.cell(QString::fromLatin1(reference)).fill, kCaptionFill) << reference;
    }
    for (const char* reference : {"A3", "A6"}) {
        EXPECT_EQ(sheet.cell(QString::fromLatin1(reference)).fill, kHeaderFill) << reference;
        EXPECT_EQ(sheet.cell(QString::fromLatin1(reference)).horizontal, QStringLiteral("left"));
        EXPECT_TRUE(sheet.cell(QString::fromLatin1(reference)).font.bold);
    }
    EXPECT_EQ(sheet.cell("B4").fill, QString());

    // Borders: double round the body, after column B and round the headers; thin inside.
    const QString dbl = QStringLiteral("double");
    const QString thin = QStringLiteral("thin");
    EXPECT_EQ(sheet.cell("A4").left, dbl);
    EXPECT_EQ(sheet.cell("D5").right, dbl);
    EXPECT_EQ(sheet.cell("D3").top, dbl);
    EXPECT_EQ(sheet.cell("B7").bottom, dbl);
    EXPECT_EQ(sheet.cell("B4").right, dbl);
    EXPECT_EQ(sheet.cell("A5").top, thin);
    EXPECT_EQ(sheet.cell("C4").right, thin);
    EXPECT_EQ(sheet.cell("C6").bottom, dbl);
    EXPECT_TRUE(sheet.cell("C5").wrap);
}

TEST_F(ParamSheetTest, FailuresAreShownAndLeaveNothingBehind) {
    // No spreadsheet: the message and nothing else.
    installOnly("Excel", 0);
    QString path = aimAt(QStringLiteral("none.xlsx"));
    BuildParamSheet(QStringLiteral("支架"), m_table);
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text,
              QStringLiteral("您当前系统中未安装Excel,不能生成参数表！"));
    EXPECT_EQ(m_messages.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m_messages.shown()[0].type, MessageType::Warning);
    EXPECT_FALSE(QFile::exists(path));

    // A file that cannot be written: the failure with the file's name, the window completed
    // and hidden.
    installOnly("Excel", 12);
    aimNextOfficeDocument(QString());
    m_messages.clear();
    // A folder in the way is a file (permissions do not stop every user).
    writeFile(m_host.filePath(QStringLiteral("taken")), "x");
    path = aimAt(QStringLiteral("taken/sheet.xlsx"));
    ensureFmJdt().setVisible(true);
    BuildParamSheet(QStringLiteral("支架"), m_table);
    ASSERT_EQ(m_messages.shown().size(), 1u);
    const QString shown = m_messages.shown()[0].text;
    EXPECT_TRUE(shown.startsWith(QStringLiteral("用Excel打开失败！\n"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(path)) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(FmJdt()->isVisible());
}

TEST_F(ParamSheetTest, AnEmptyTableGivesTheTitleAlone) {
    const QString path = aimAt(QStringLiteral("empty.xlsx"));
    BuildParamSheet(QStringLiteral("项目"), TMyList{});
    EXPECT_TRUE(m_messages.shown().empty()) << shownTexts().join(u'\n').toStdString();
    const XlsxSheet sheet = readXlsx(path).sheets.at(0);
    EXPECT_EQ(sheet.cell("A1").text, QStringLiteral("项目参数表"));
    EXPECT_EQ(sheet.merges, QStringList{QStringLiteral("A1:D2")});
    // No caption fill or border reaches the title's rows.
    EXPECT_EQ(sheet.cell("A2").fill, QString());
    EXPECT_EQ(sheet.cell("A2").bottom, QString());
}

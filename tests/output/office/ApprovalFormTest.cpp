#include "OfficeTestSupport.h"

#include "output/office/OfficeDocuments.h"
#include "platform/DocumentModel.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"
#include "platform/office/WordApplication.h"
#include "platform/office/WordTable.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

Trprecord value(const char* name, const char* text, bool passed = true) {
    return {QString::fromUtf8(name), QString::fromUtf8(text), uint8_t(passed ? 1 : 0)};
}

// The written form as the word processor opens it again.
class WrittenForm {
public:
    explicit WrittenForm(const QString& path) : m_document(m_app.Documents().Open(path)) {}

    QString text(int row, int column) {
        return m_document.Tables().Item(1).Cell(row, column).Range().Text();
    }
    int rows() { return m_document.Tables().Item(1).Rows().Count(); }
    QTextTable& table() {
        for (QTextBlock block = m_document.textDocument().begin(); block.isValid();
             block = block.next()) {
            if (QTextTable* table = QTextCursor(block).currentTable()) {
                return *table;
            }
        }
        throw std::runtime_error("the form holds no table");
    }
    // The runs of a cell: text and script.
    std::vector<std::pair<QString, doc::Script>> runs(int row, int column) {
        WordRange range = m_document.Tables().Item(1).Cell(row, column).Range();
        std::vector<std::pair<QString, doc::Script>> found;
        for (QTextBlock block = m_document.textDocument().findBlock(range.Start());
             block.isValid() && block.position() < range.End(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                found.emplace_back(it.fragment().text(), doc::script(it.fragment().charFormat()));
            }
        }
        return found;
    }
    QString firstParagraph() { return m_document.textDocument().begin().text(); }

private:
    WordApplication m_app;
    WordDocument m_document;
};

class ApprovalFormTest : public OfficeTest {
protected:
    QTextDocument m_editorDocument;
    RichEdit m_editor{m_editorDocument};
};

} // namespace

TEST_F(ApprovalFormTest, TwoSectionsWithOneAndThreeItemsInEitherFillOrder) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString picturePath = m_host.filePath(QStringLiteral("sketch.png"));
    ASSERT_TRUE(picture.save(picturePath));
    const TReportValues values = {
        value("prj", "某大厦"),
        value("buwei", "地下室底板"),
        value("para", "l=1.5m, h=2.0m"),
        value("material", "Q235, f=215N/mm#2#"),
        value("img", picturePath.toUtf8().constData()),
        value("1-0", "横梁"),
        value("1-1", "σ$max$=120N/mm#2#"),
        value("2-0", "立柱"),
        value("2-1", "N=10kN"),
        value("2-2", "λ=180>150", false),
        value("2-3", "φ=0.8"),
    };
    for (int version : {9, 12}) {
        SCOPED_TRACE(version);
        installOnly("Word", version);
        const QString path = aimAt(QStringLiteral("form%1.rtf").arg(version));
        BuildApprovalForm(&m_editor, QStringLiteral("钢筋支架"), values);
        EXPECT_TRUE(m_messages.shown().empty());

        WrittenForm form(path);
        EXPECT_EQ(form.firstParagraph(), QStringLiteral("钢筋支架计算报审表"));
        EXPECT_EQ(form.rows(), 10);
        const char* expected[][4] = {
            {"工程名称", "某大厦", "部位", "地下室底板"},
            {"计算参数", "l=1.5m, h=2.0m", "简图", "\xEF\xBF\xBC"}, // the picture
            {"材料", "Q235, f=215N/mm2", nullptr, nullptr},
            {nullptr, nullptr, nullptr, nullptr},
            {"序号", "验算项目", "验算内容", "验算结论"},
            {"1", "横梁", "σmax=120N/mm2", "符合要求"},
            {"2", "立柱", "N=10kN", "符合要求"},
            {nullptr, nullptr, "λ=180>150", "不符合要求"},
            {nullptr, nullptr, "φ=0.8", "符合要求"},
            {"结论", "不符合要求", nullptr, nullptr},
        };
        for (int row = 1; row <= 10; ++row) {
            for (int column = 1; column <= 4; ++column) {
                if (const char* text = expected[row - 1][column - 1]) {
                    EXPECT_EQ(form.text(row, column), QString::fromUtf8(text))
                        << "row " << row << ", column " << column;
                }
            }
        }
        // The second section's number and title span its three rows.
        for (int column : {0, 1}) {
            EXPECT_EQ(form.table().cellAt(6, column).rowSpan(), 3) << column;
            EXPECT_EQ(form.table().cellAt(5, column).rowSpan(), 1) << column;
        }
        // Rich cells: runs without their markers, and no paragraph end brought along.
        using S = doc::Script;
        EXPECT_EQ(form.runs(6, 3),
                  (std::vector<std::pair<QString, S>>{{QStringLiteral("σ"), S::Normal},
                                                      {QStringLiteral("max"), S::Subscript},
                                                      {QStringLiteral("=120N/mm"), S::Normal},
                                                      {QStringLiteral("2"), S::Superscript}}));
        EXPECT_EQ(form.runs(10, 2),
                  (std::vector<std::pair<QString, S>>{{QStringLiteral("不符合要求"), S::Normal}}));
    }
}

TEST_F(ApprovalFormTest, VerdictTextsComeFromParaIniAndSgs) {
    struct Case {
        const char* what;
        const char* para; // null: no "para.ini"
        TReportValues values;
        std::vector<const char*> verdicts; // rows 6 and on, column 4
        const char* conclusion;            // row 8, column 2
    };
    const Case cases[] = {
        {"no para.ini", nullptr, {value("1-1", "a")}, {"符合要求"}, "符合要求"},
        {"para.ini without reportPara",
         "[Mainskin]\nbgcolor=1\n",
         {value("1-1", "a")},
         {"符合要求"},
         "符合要求"},
        {"texts of para.ini",
         "[reportPara]\nPassStr=合格\nNoPassStr=不合格\n",
         {value("1-1", "a"), value("1-2", "b", false)},
         {"合格", "不合格"},
         "不合格"},
        {"sgs names the pass text of the items after it and of the conclusion",
         nullptr,
         {value("1-1", "a"), value("sgs", "满足要求"), value("1-2", "b")},
         {"符合要求", "满足要求"},
         "满足要求"},
    };
    installOnly("Word", 12);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(HostFolder() + QStringLiteral("para.ini"));
        if (c.para) {
            writePara(QString::fromUtf8(c.para));
        }
        const QString path = aimAt(QStringLiteral("verdicts%1.rtf").arg(n++));
        BuildApprovalForm(&m_editor, QStringLiteral("支架"), c.values);
        WrittenForm form(path);
        // One or two items: no row is added and the conclusion stays in row 8.
        EXPECT_EQ(form.rows(), 8);
        for (size_t i = 0; i < c.verdicts.size(); ++i) {
            EXPECT_EQ(form.text(6 + int(i), 4), QString::fromUtf8(c.verdicts[i]));
        }
        EXPECT_EQ(form.text(8, 2), QString::fromUtf8(c.conclusion));
    }
}

TEST_F(ApprovalFormTest, WithoutAWordProcessorOnlyTheMessageIsShown) {
    installOnly("Word", 0);
    const QString path = aimAt(QStringLiteral("none.rtf"));
    BuildApprovalForm(&m_editor, QStringLiteral("支架"), {value("prj", "p"), value("1-1", "a")});
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m_messages.shown()[0].text, QStringLiteral("您当前系统中未安装Word,不能生成报审表!"));
    EXPECT_EQ(m_messages.shown()[0].type, MessageType::Warning);
    EXPECT_FALSE(QFile::exists(path));
}

// The earlier build tests the versions 11 down to 8 only: with version 12 alone it finds no
// word processor.
TEST_F(ApprovalFormTest, TheEarlierBuildKnowsNoVersion12) {
    ScopedEdition early(Edition::Early);
    installOnly("Word", 12);
    const QString path = aimAt(QStringLiteral("twelve.rtf"));
    BuildApprovalForm(&m_editor, QStringLiteral("支架"), {value("prj", "p"), value("1-1", "a")});
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, QStringLiteral("您当前系统中未安装Word,不能生成报审表!"));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ApprovalFormTest, ATemplateTooSmallIsNamedWithTheMissingCell) {
    installOnly("Word", 12);
    const QString templatePath = HostFolder() + QStringLiteral("报审表.doc");
    // Two rows of two cells.
    writeFile(templatePath, "{\\rtf1\\ansi\\ansicpg936\\pard\\par"
                            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a\\cell b\\cell\\row"
                            "\\trowd\\cellx2000\\cellx4000\\pard\\intbl c\\cell d\\cell\\row}");
    const QString path = aimAt(QStringLiteral("small.rtf"));
    try {
        BuildApprovalForm(&m_editor, QStringLiteral("支架"),
                          {value("prj", "p"), value("buwei", "b")});
        FAIL() << "a template without row 1, column 4 was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("The approval form template %1 has no cell in row 1, "
                                              "column 4")
                                   .arg(templatePath));
    }
    EXPECT_FALSE(QFile::exists(path));

    QFile::remove(templatePath);
    EXPECT_THROW(BuildApprovalForm(&m_editor, QStringLiteral("支架"), {}), Error);
}

#include "framework/ReportWriter.h"
#include "framework/KxObj.h"
#include "framework/ProjectInfo.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/Edition.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// One run of a paragraph as a reader of the report sees it.
struct TextRun {
    QString text;
    QString font;
    double points;
    QColor color;
    bool bold;
    doc::Script script;
};

std::vector<TextRun> runsOf(const QTextDocument& document, int paragraph) {
    std::vector<TextRun> runs;
    QTextBlock block = document.findBlockByNumber(paragraph);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextCharFormat f = it.fragment().charFormat();
        runs.push_back(TextRun{it.fragment().text(), doc::fontName(f), doc::fontSizePoints(f),
                           doc::textColor(f), doc::isBold(f), doc::script(f)});
    }
    return runs;
}

std::vector<QString> paragraphs(const QTextDocument& document) {
    std::vector<QString> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.push_back(block.text());
    }
    return texts;
}

class ReportWriterTest : public ::testing::Test {
protected:
    QTextDocument m_document;
    RichEdit m_editor{m_document};
};

const QString kSong = QStringLiteral("宋体");
const QString kTimes = QStringLiteral("Times New Roman");

} // namespace

TEST_F(ReportWriterTest, MarkupBecomesSubAndSuperscriptRuns) {
    AddLine(&m_editor, QStringLiteral("A$1$(cm#2#)"), 2, kStyleBody);
    ASSERT_EQ(m_editor.line(0), QStringLiteral("A1(cm2)"));
    auto runs = runsOf(m_document, 0);
    ASSERT_EQ(runs.size(), 5u);
    const std::pair<const char*, doc::Script> expected[] = {
        {"A", doc::Script::Normal}, {"1", doc::Script::Subscript}, {"(cm", doc::Script::Normal},
        {"2", doc::Script::Superscript}, {")", doc::Script::Normal}};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, QString::fromLatin1(expected[i].first));
        EXPECT_EQ(runs[i].script, expected[i].second) << i;
        EXPECT_EQ(runs[i].font, runs[i].script == doc::Script::Normal ? kSong : kTimes) << i;
        EXPECT_EQ(runs[i].points, 12);
        EXPECT_EQ(runs[i].color, QColor(0, 0, 0));
        EXPECT_FALSE(runs[i].bold);
    }

    AddLine(&m_editor, QStringLiteral("N$v$#b#"), 2, kStyleBody);
    auto second = runsOf(m_document, 1);
    ASSERT_EQ(m_editor.line(1), QStringLiteral("Nvb"));
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1].script, doc::Script::Subscript);
    EXPECT_EQ(second[2].script, doc::Script::Superscript);

    // The caret is back to normal script for whatever comes next.
    EXPECT_EQ(doc::script(m_editor.caretFormat()), doc::Script::Normal);
}

TEST_F(ReportWriterTest, RichLinesKeepTheCaretFormatAndIndentOnlyForKindZero) {
    QTextCharFormat caret;
    doc::setFontName(caret, kSong);
    caret.setFontPointSize(11);
    m_editor.setCaretFormat(caret);
    AddRichLine(&m_editor, QStringLiteral("f$y$=2#3#"), 2);
    AddRichLine(&m_editor, QStringLiteral("x"), 0);
    EXPECT_EQ(paragraphs(m_document),
              (std::vector<QString>{QStringLiteral("fy=23"), QString(13, QLatin1Char(' ')) + "x",
                                    QString()}));
    auto runs = runsOf(m_document, 0);
    ASSERT_EQ(runs.size(), 4u);
    const std::pair<const char*, doc::Script> expected[] = {{"f", doc::Script::Normal},
                                                            {"y", doc::Script::Subscript},
                                                            {"=2", doc::Script::Normal},
                                                            {"3", doc::Script::Superscript}};
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, QString::fromLatin1(expected[i].first)) << i;
        EXPECT_EQ(runs[i].script, expected[i].second) << i;
        // Unlike report lines, the runs stay in the cell's font.
        EXPECT_EQ(runs[i].font, kSong) << i;
        EXPECT_EQ(runs[i].points, 11) << i;
    }
}

TEST_F(ReportWriterTest, ScanMarkupCountsPositionsAsTheParagraphWillStand) {
    struct Case {
        const char* text;
        QChar marker;
        std::vector<std::pair<int, int>> runs; // start, length
    };
    const Case cases[] = {
        {"A$1$(cm#2#)", QLatin1Char('$'), {{101, 1}}},
        {"A$1$(cm#2#)", QLatin1Char('#'), {{105, 1}}},
        {"a$b", QLatin1Char('$'), {}},                  // an opening marker alone makes no run
        {"$ab$$c$", QLatin1Char('$'), {{100, 2}, {102, 1}}},
        {"#$x$#", QLatin1Char('#'), {{100, 1}}},        // the other marker does not count
    };
    for (const Case& c : cases) {
        TextStyles runs;
        ScanMarkup(QString::fromLatin1(c.text), c.marker, 100, runs);
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].first) << c.text;
            EXPECT_EQ(runs[i].length, c.runs[i].second) << c.text;
            EXPECT_EQ(runs[i].kind, c.marker == QLatin1Char('$') ? kSubscriptRun : kSuperscriptRun);
            EXPECT_EQ(runs[i].fontName, kTimes);
        }
    }
}

TEST_F(ReportWriterTest, IndentKindZeroPutsThirteenSpacesBeforeTheText) {
    AddLine(&m_editor, QStringLiteral("first"), 3, kStyleBody);
    AddLine(&m_editor, QStringLiteral("x$a$ b"), 0, kStyleBody);
    AddLine(&m_editor, QStringLiteral("a$b"), 1, kStyleBody);
    EXPECT_EQ(m_editor.line(1), QString(13, QLatin1Char(' ')) + QStringLiteral("xa b"));
    auto runs = runsOf(m_document, 1);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].text, QStringLiteral("a"));
    EXPECT_EQ(runs[1].script, doc::Script::Subscript);
    EXPECT_EQ(m_editor.line(2), QStringLiteral("ab"));
    EXPECT_EQ(runsOf(m_document, 2).size(), 1u);
}

TEST_F(ReportWriterTest, StylesSetSizeColourAndWeight) {
    struct Expected {
        double points;
        QColor color;
        bool bold;
    };
    const Expected styles[] = {
        {22, QColor(0, 0, 0), true},  {16, QColor(0, 0, 0), true},   {12, QColor(0, 128, 0), false},
        {12, QColor(0, 0, 0), false}, {14, QColor(0, 0, 0), true},   {12, QColor(255, 0, 0), false},
        {14, QColor(0, 0, 0), false}, {14, QColor(255, 0, 0), true},
    };
    for (int style = 0; style < 8; ++style) {
        AddLine(&m_editor, QStringLiteral("满足要求"), 2, static_cast<uint8_t>(style));
        TextRun run = runsOf(m_document, style)[0];
        EXPECT_EQ(run.font, kSong) << style;
        EXPECT_EQ(run.points, styles[style].points) << style;
        EXPECT_EQ(run.color, styles[style].color) << style;
        EXPECT_EQ(run.bold, styles[style].bold) << style;
    }
    // An unknown style keeps the size and colour in force, but not the weight.
    QTextCharFormat format;
    format.setFontPointSize(14);
    format.setForeground(QColor(255, 0, 0));
    format.setFontWeight(QFont::Bold);
    format.setFontItalic(true);
    ApplyTextStyle(format, 9);
    EXPECT_EQ(doc::fontSizePoints(format), 14);
    EXPECT_EQ(doc::textColor(format), QColor(255, 0, 0));
    EXPECT_FALSE(doc::isBold(format));
    EXPECT_FALSE(format.fontItalic());
    EXPECT_EQ(doc::charset(format), doc::kCharsetGb2312);
}

TEST_F(ReportWriterTest, PatternLinesAndNumbers) {
    AddLineFmt(&m_editor, QStringLiteral("h= %f m"), {1.5}, 2, kStyleBody);
    AddLineFmt(&m_editor, QStringLiteral("A$n$=%.3f cm#2#，%s"), {2.0, "满足要求"}, 2, kStylePass);
    EXPECT_EQ(m_editor.line(0), QStringLiteral("h= 1.50 m"));
    EXPECT_EQ(m_editor.line(1), QStringLiteral("An=2.000 cm2，满足要求"));
    EXPECT_EQ(runsOf(m_document, 1)[1].script, doc::Script::Subscript);
    EXPECT_EQ(runsOf(m_document, 1)[0].color, QColor(0, 128, 0));

    const std::tuple<int, double, const char*> floats[] = {
        {2, 1.236, "1.24"}, {2, 3.0, "3"},    {0, 2.5, "2"},  {0, 3.5, "4"},
        {3, 0.0005, "0.001"}, {3, 0.0015, "0.002"}, {0, -2.5, "-2"}, {0, 0.4, "0"}, {2, -1.235, "-1.24"}, {1, 1e16, "1E16"},
    };
    for (auto [decimals, value, expected] : floats) {
        EXPECT_EQ(FloatText(static_cast<uint8_t>(decimals), value), QString::fromLatin1(expected))
            << value;
    }
    EXPECT_EQ(IntText(-12), QStringLiteral("-12"));
    EXPECT_THROW(AddLine(nullptr, QStringLiteral("x"), 2, 3), Error);
}

TEST_F(ReportWriterTest, PicturesSitInAParagraphOfTheirOwnAfterTheirSpaces) {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("1.1.01.jpg"));
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(file, "JPEG"));

    SetReportParagraph(&m_editor);
    AddLine(&m_editor, QStringLiteral("before"), 2, kStyleBody);
    AddPicture(&m_editor, file, 1);
    AddLine(&m_editor, QStringLiteral("after"), 2, kStyleBody);
    EXPECT_EQ(m_editor.line(1), QStringLiteral("   ") + QChar(QChar::ObjectReplacementCharacter));
    EXPECT_EQ(m_editor.line(2), QStringLiteral("after"));
    EXPECT_EQ(doc::lineSpacingRule(m_document.findBlockByNumber(1).blockFormat()),
              doc::LineSpacingRule::Single);
    EXPECT_EQ(doc::lineSpacingRule(m_document.findBlockByNumber(2).blockFormat()),
              doc::LineSpacingRule::OneAndHalf);
    EXPECT_DOUBLE_EQ(doc::firstLineIndentPoints(m_document.findBlockByNumber(2).blockFormat()), 30);

    const std::pair<uint8_t, int> spaces[] = {{0, 13}, {2, 8}, {3, 14}, {4, 16}, {5, 30}, {6, 0}};
    for (auto [indent, count] : spaces) {
        AddPicture(&m_editor, file, indent);
        QString line = m_editor.line(m_editor.lineCount() - 1);
        EXPECT_EQ(line, QString(count, QLatin1Char(' ')) + QChar(QChar::ObjectReplacementCharacter))
            << int(indent);
    }

    int before = m_editor.lineCount();
    EXPECT_THROW(AddPicture(&m_editor, dir.filePath(QStringLiteral("missing.jpg")), 0), Error);
    tarvik::test::writeFile(dir.filePath(QStringLiteral("bad.jpg")), "not a picture");
    EXPECT_THROW(AddPicture(&m_editor, dir.filePath(QStringLiteral("bad.jpg")), 0), Error);
    EXPECT_EQ(m_editor.lineCount(), before);
}

namespace {

TProjectInfo* g_filled = nullptr;
QByteArray g_description;

void fillSample(TProjectInfo* info) {
    static const QByteArray name = toCp936(QStringLiteral("一号楼"));
    static const QByteArray site = toCp936(QStringLiteral("北京市"));
    static const QByteArray person = toCp936(QStringLiteral("张工"));
    *info = TProjectInfo{};
    info->ProjectName = name.constData();
    info->ConstructionSite = site.constData();
    info->ProjectManager = person.constData();
    info->StoreysAboveGround = 18;
    info->StoreysBelowGround = 2;
    info->BuildingHeight = 54.456;
    info->StandardStoreyHeight = 3;
    info->TotalFloorArea = 12000.5;
    info->ConstructionPeriod = 365.5;
    info->ProjectDescription = g_description.isEmpty() ? nullptr : g_description.constData();
    info->IncludeInReport = 1;
    g_filled = info;
}

} // namespace

TEST_F(ReportWriterTest, TheReportOpensWithTitleAndProjectInformation) {
    initFolders(QStringLiteral("/opt/host"));
    setProjectInfoCallback(&fillSample);
    TKxObj item;
    item.setCaption(QStringLiteral("钢筋支架"));
    m_editor.appendLine(QStringLiteral("old text is cleared"));
    item.WriteReport(&m_editor);
    EXPECT_EQ(g_filled, &projectInfo());

    auto texts = paragraphs(m_document);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], QStringLiteral("钢筋支架计算书"));
    EXPECT_EQ(texts[1], QString());
    EXPECT_EQ(texts[2], QStringLiteral(
        "一号楼工程； 工程建设地点:北京市；属于结构； 地上18层； 地下2层；建筑高度：54.46m；"
        "标准层层高：3m ；总建筑面积：12000.5平方米；总工期：366天。"));
    EXPECT_EQ(texts[3], QStringLiteral(
        "本工程由投资建设，设计，地质勘察，监理，组织施工；由张工担任项目经理，担任技术负责人。"));
    EXPECT_EQ(texts[4], QString());
    EXPECT_EQ(runsOf(m_document, 0)[0].points, 22);
    EXPECT_TRUE(runsOf(m_document, 0)[0].bold);
    QTextBlockFormat title = m_document.findBlockByNumber(0).blockFormat();
    QTextBlockFormat body = m_document.findBlockByNumber(2).blockFormat();
    EXPECT_EQ(title.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(body.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(doc::lineSpacingRule(body), doc::LineSpacingRule::OneAndHalf);
    EXPECT_DOUBLE_EQ(doc::firstLineIndentPoints(body), 30);

    // A description adds a third paragraph.
    g_description = toCp936(QStringLiteral("框架结构"));
    item.WriteReport(&m_editor);
    EXPECT_EQ(paragraphs(m_document)[4], QStringLiteral("工程说明：框架结构"));

    // In a scheme document: no title, no project information, the text stays.
    item.setIsScheme(true);
    int before = m_editor.lineCount();
    item.WriteReport(&m_editor);
    EXPECT_EQ(m_editor.lineCount(), before);
    ASSERT_EQ(item.ReportValues().size(), 2u);

    // The host may ask for none.
    item.setIsScheme(false);
    setProjectInfoCallback([](TProjectInfo* info) { info->IncludeInReport = 0; });
    item.WriteReport(&m_editor);
    EXPECT_EQ(paragraphs(m_document).size(), 3u);
    setProjectInfoCallback(nullptr);
    g_description.clear();
}

namespace {

QTextDocument* g_hostEditor = nullptr;

// The earlier host writes its project information into the report's editor itself.
void writeHostInfo(QTextDocument* editor) {
    g_hostEditor = editor;
    QTextCursor end(editor);
    end.movePosition(QTextCursor::End);
    end.insertText(QStringLiteral("一号楼工程"));
    end.insertBlock();
}

} // namespace

TEST_F(ReportWriterTest, TheEarlierBuildTitlesOnceAndLetsTheHostWriteTheProjectInformation) {
    initFolders(QStringLiteral("/opt/host"));
    ScopedEdition early(Edition::Early);
    setProjectInfoCallback(&fillSample);
    setEditorInfoCallback(&writeHostInfo);
    g_filled = nullptr;
    struct Case {
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {"钢筋支架计算", "钢筋支架计算书"},
        {"钢筋支架", "钢筋支架计算书"},
        {"钢结构的强度和稳定性计算", "钢结构的强度和稳定性计算书"},
        {"计算钢筋支架", "计算钢筋支架书"}, // "计算" anywhere in the caption
    };
    for (const Case& c : cases) {
        TKxObj item;
        item.setCaption(QString::fromUtf8(c.caption));
        m_editor.appendLine(QStringLiteral("old text is cleared"));
        g_hostEditor = nullptr;
        item.WriteReport(&m_editor);
        auto texts = paragraphs(m_document);
        ASSERT_EQ(texts.size(), 4u) << c.caption;
        EXPECT_EQ(texts[0], QString::fromUtf8(c.title));
        EXPECT_EQ(texts[1], QString());
        EXPECT_EQ(texts[2], QStringLiteral("一号楼工程"));
        EXPECT_EQ(g_hostEditor, &m_document);
    }
    // No record is asked for: the host's text is the whole project information.
    EXPECT_EQ(g_filled, nullptr);
    // The host writes under the title, before the report's layout: its paragraph keeps the
    // left alignment it was given, and what follows has the report's layout.
    EXPECT_EQ(m_document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_DOUBLE_EQ(doc::firstLineIndentPoints(m_document.findBlockByNumber(3).blockFormat()), 30);

    // In a scheme document the host is not asked either.
    TKxObj scheme;
    scheme.setIsScheme(true);
    g_hostEditor = nullptr;
    scheme.WriteReport(&m_editor);
    EXPECT_EQ(g_hostEditor, nullptr);

    setEditorInfoCallback(nullptr);
    setProjectInfoCallback(nullptr);
}

TEST_F(ReportWriterTest, TheEarlierBuildOnlySetsBoldAndKeepsTheLineFontInMarkedRuns) {
    ScopedEdition early(Edition::Early);
    AddLine(&m_editor, QStringLiteral("一、参数信息"), 1, kStyleChapter);
    AddLine(&m_editor, QStringLiteral("A$n$=2"), 2, kStyleBody);
    AddLine(&m_editor, QStringLiteral("满足要求"), 2, kStylePass);
    // A regular style keeps the weight of the line before.
    for (int paragraph : {1, 2}) {
        for (const TextRun& run : runsOf(m_document, paragraph)) {
            EXPECT_TRUE(run.bold) << run.text.toStdString();
            EXPECT_EQ(run.points, 12);
            EXPECT_EQ(run.font, kSong) << "marked runs keep the line's font";
        }
    }
    EXPECT_EQ(runsOf(m_document, 1)[1].script, doc::Script::Subscript);
    EXPECT_EQ(runsOf(m_document, 2)[0].color, QColor(0, 128, 0));

    QTextCharFormat format;
    format.setFontItalic(true);
    format.setFontUnderline(true);
    ApplyTextStyle(format, kStyleFail);
    EXPECT_TRUE(format.fontItalic());
    EXPECT_TRUE(format.fontUnderline());
    EXPECT_FALSE(doc::isBold(format));
    ApplyTextStyle(format, kStyleSubHeading);
    EXPECT_TRUE(doc::isBold(format));
}

namespace {

// An item whose chapters are five lines, as a module appends its own after the base's; it may
// fail half-way, as a module's report may.
class FiveLineItem : public TKxObj {
public:
    bool failAfterTwo = false;
    void WriteReport(RichEdit* editor) override {
        TKxObj::WriteReport(editor);
        for (int i = 1; i <= 5; ++i) {
            if (failAfterTwo && i == 3) {
                throw Error(QStringLiteral("stopped"));
            }
            AddLine(editor, QStringLiteral("line %1 A$1$").arg(i), 2, kStyleBody);
        }
    }
};

} // namespace

TEST(ReportEdit, AReportLeavesNoUndoHistoryAndEditingIsUndoableAgainAfterIt) {
    initFolders(QStringLiteral("/opt/host"));
    setProjectInfoCallback([](TProjectInfo* info) { info->IncludeInReport = 0; });
    for (bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "a report that fails half-way" : "a whole report");
        QTextDocument document;
        QTextCursor typing(&document);
        typing.insertText(QStringLiteral("typed by the user"));
        typing.insertText(QStringLiteral(", twice"));
        ASSERT_TRUE(document.isUndoAvailable());
        FiveLineItem item;
        item.setCaption(QStringLiteral("钢筋支架"));
        item.failAfterTwo = fail;
        {
            RichEdit editor(document);
            try {
                item.WriteReport(&editor);
            } catch (const Error&) {
                EXPECT_TRUE(fail);
            }
        }
        EXPECT_EQ(document.availableUndoSteps(), 0);
        EXPECT_FALSE(document.isUndoAvailable());
        EXPECT_FALSE(document.isRedoAvailable());
        std::vector<QString> expected = {QStringLiteral("钢筋支架计算书"), QString(),
                                         QStringLiteral("line 1 A1"), QStringLiteral("line 2 A1")};
        if (!fail) {
            expected.insert(expected.end(),
                            {QStringLiteral("line 3 A1"), QStringLiteral("line 4 A1"),
                             QStringLiteral("line 5 A1")});
        }
        expected.push_back(QString());
        EXPECT_EQ(paragraphs(document), expected);
        EXPECT_EQ(runsOf(document, 2)[1].script, doc::Script::Subscript);

        // What the user edits after the report can be undone, one step at a time.
        QTextCursor after(&document);
        after.movePosition(QTextCursor::End);
        after.insertText(QStringLiteral("note"));
        EXPECT_EQ(document.availableUndoSteps(), 1);
    }
    setProjectInfoCallback(nullptr);
}

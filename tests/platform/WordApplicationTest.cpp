#include "platform/office/WordApplication.h"

#include "platform/DocumentStructure.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"
#include "platform/RichTransfer.h"
#include "platform/office/OfficeHandOff.h"
#include "platform/office/WordConstants.h"
#include "platform/rtf/Rtf.h"

#include "FileSizeLimit.h"
#include "OfficeTools.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>

#include <optional>

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::paragraphs;
using namespace tarvik::word;
using tarvik::test::errorOf;
using tarvik::test::readFile;
using tarvik::test::writeFile;

namespace {

QString cellText(QTextTable& table, int row, int column) {
    const QTextTableCell cell = table.cellAt(row - 1, column - 1);
    QTextCursor span = cell.firstCursorPosition();
    span.setPosition(cell.lastPosition(), QTextCursor::KeepAnchor);
    return span.selectedText().replace(QChar::ParagraphSeparator, u'|');
}

QByteArray pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An approval-form-like template: a title line, then a table of 8 rows and 4 columns whose
// sixth row has centred verdicts and a double bottom border, then an empty paragraph.
void buildTemplate(QTextDocument& document) {
    QTextCursor at(&document);
    QTextTable* table = doc::insertTable(at, 8, {60, 120, 200, 80});
    for (int column = 0; column < 4; ++column) {
        QTextTableCell cell = table->cellAt(5, column);
        QTextTableCellFormat format = cell.format().toTableCellFormat();
        doc::setCellBorder(format, doc::CellEdge::Bottom, {doc::BorderLine::Double, 0.5});
        cell.setFormat(format);
    }
    QTextCursor verdict = table->cellAt(5, 3).firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    verdict.setBlockFormat(centred);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("工程名称"));
}

// Documents made visible go into a fresh folder; what is shown is recorded.
class WordTest : public tarvik::test::TemporaryFolderTest {
protected:
    void SetUp() override {
        m_saved = officeHandOff();
        officeHandOff().folder = [this] { return m_dir.path() + QStringLiteral("/out/"); };
        officeHandOff().show = [this](const QString& path) { m_shown += path; };
    }
    void TearDown() override {
        officeHandOff() = m_saved;
        aimNextOfficeDocument(QString());
        RichTransfer::clear();
    }
    QStringList outFiles() const {
        return QDir(m_dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden);
    }
    // Writes a document as a rich-text file under a ".doc" name.
    QString writeDoc(const char* name, const QTextDocument& document) {
        const QString file = path(name);
        writeFile(file, writeRtf(document));
        return file;
    }
    // Inserts the template file at the selection, as the approval form does.
    QString insertTemplate() {
        QTextDocument content;
        buildTemplate(content);
        const QString file = writeDoc("报审表.doc", content);
        m_app.Selection().InsertFile(file, QString(), false, false, false);
        return file;
    }
    QTextTable& firstTable() {
        return *qobject_cast<QTextTable*>(
            m_app.ActiveDocument().textDocument().rootFrame()->childFrames().first());
    }

    WordApplication m_app;
    OfficeHandOff m_saved;
    QStringList m_shown;
};

} // namespace

// ---- typing, formats, headings ----

TEST_F(WordTest, TypedTextTakesTheFontAndParagraphFormatsSet) {
    m_app.Documents().Add();
    WordSelection selection = m_app.Selection();
    selection.ParagraphFormat().SetLineSpacingRule(1);
    selection.Font().Reset();
    selection.SetStyle(QStringLiteral("正文"));
    selection.Font().SetName(QStringLiteral("黑体"));
    selection.Font().SetBold(true);
    selection.Font().SetSize(19);
    selection.Font().SetColor(QColor(0x00, 0x80, 0x00));
    selection.ParagraphFormat().SetAlignment(kAlignCenter);
    selection.TypeText(QStringLiteral("标题\r第二段"));
    selection.EndKey();

    const QTextDocument& document = m_app.ActiveDocument().textDocument();
    ASSERT_EQ(paragraphs(document),
              (QStringList{QStringLiteral("标题"), QStringLiteral("第二段")}));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);
        EXPECT_EQ(doc::lineSpacingRule(block.blockFormat()), doc::LineSpacingRule::OneAndHalf);
        const QTextCharFormat chars = block.begin().fragment().charFormat();
        EXPECT_EQ(doc::fontName(chars), QStringLiteral("黑体"));
        EXPECT_TRUE(doc::isBold(chars));
        EXPECT_EQ(doc::fontSizePoints(chars), 19);
        EXPECT_EQ(doc::textColor(chars), QColor(0x00, 0x80, 0x00));
    }
    EXPECT_EQ(selection.Start(), document.characterCount() - 1);
    selection.HomeKey(kUnitStory);
    EXPECT_EQ(selection.Start(), 0);
    EXPECT_EQ(selection.Font().Size(), 19);
    selection.Font().Reset();
    EXPECT_FALSE(selection.Font().Bold());
    EXPECT_EQ(selection.Font().Name(), QStringLiteral("宋体"));
}

// A heading as the construction scheme types it, by outline level (newer word processors) or
// by built-in heading style (older ones); the next paragraph set back to body text.
TEST_F(WordTest, HeadingsGetOutlineLevelsOrHeadingStyles) {
    const struct {
        int outlineLevel; // 0: use the style instead
        int style;
        int expectedLevel;
        int expectedStyle;
    } cases[] = {
        {2, 0, 2, 0},
        {0, kStyleHeading2, 2, 2},
        {0, kStyleHeading3, 3, 3},
        {1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outlineLevel * 10 - c.style);
        m_app.Documents().Add();
        WordSelection selection = m_app.Selection();
        selection.Font().Reset();
        selection.SetStyle(QStringLiteral("正文"));
        if (c.outlineLevel > 0) {
            selection.ParagraphFormat().SetOutlineLevel(c.outlineLevel);
        } else {
            selection.SetStyle(c.style);
        }
        selection.TypeText(QStringLiteral("第一节  编制依据\r"));
        EXPECT_EQ(selection.ParagraphFormat().OutlineLevel(), c.expectedLevel); // carried on
        selection.SetStyle(kStyleNormal);
        selection.ParagraphFormat().SetOutlineLevel(kOutlineLevelBodyText);
        selection.TypeText(QStringLiteral("正文"));

        const QTextDocument& document = m_app.ActiveDocument().textDocument();
        const QTextBlockFormat heading = document.firstBlock().blockFormat();
        EXPECT_EQ(doc::outlineLevel(heading), c.expectedLevel);
        EXPECT_EQ(doc::headingStyle(heading), c.expectedStyle);
        EXPECT_EQ(doc::outlineLevel(document.lastBlock().blockFormat()), 0);
        EXPECT_EQ(m_app.Selection().ParagraphFormat().OutlineLevel(), kOutlineLevelBodyText);
    }
    EXPECT_EQ(errorOf([&] { m_app.Selection().SetStyle(QStringLiteral("标题 9")); }),
              QStringLiteral("The word processor has no style named \"标题 9\""));
}

TEST_F(WordTest, PageAndSectionBreaksStartTheTextAfterThemOnANewPage) {
    m_app.Documents().Add();
    WordSelection selection = m_app.Selection();
    selection.TypeText(QStringLiteral("封面"));
    selection.InsertBreak(kPageBreak);
    selection.TypeText(QStringLiteral("目录\r目录二"));
    selection.InsertBreak(kSectionBreakNextPage);
    selection.TypeText(QStringLiteral("第三节"));

    const QTextDocument& document = m_app.ActiveDocument().textDocument();
    ASSERT_EQ(paragraphs(document),
              (QStringList{QStringLiteral("封面"), QStringLiteral("目录"), QStringLiteral("目录二"),
                           QStringLiteral("第三节")}));
    const struct {
        int block;
        bool page;
        bool section;
    } expected[] = {{0, false, false}, {1, true, false}, {2, false, false}, {3, true, true}};
    for (const auto& e : expected) {
        const QTextBlockFormat format = document.findBlockByNumber(e.block).blockFormat();
        EXPECT_EQ(doc::breaksPageBefore(format), e.page) << e.block;
        EXPECT_EQ(doc::startsSection(format), e.section) << e.block;
    }
}

// ---- find and replace ----

TEST_F(WordTest, ReplaceOneChangesOnlyTheFirstPlaceholderAfterTheSelection) {
    m_app.Documents().Add();
    WordSelection selection = m_app.Selection();
    selection.TypeText(QStringLiteral("[*工程名*]"));
    selection.Font().SetBold(true);
    selection.TypeText(QStringLiteral("甲[*工程名*]乙[*工程名*]"));
    const QTextDocument& document = m_app.ActiveDocument().textDocument();

    const auto replace = [&](int start, int mode, bool forward) {
        m_app.ActiveDocument().Range(start, start).Select();
        WordFind find = m_app.Selection().Find();
        find.SetText(QStringLiteral("[*工程名*]"));
        find.ClearFormatting();
        find.Replacement().SetText(QStringLiteral("某大厦"));
        find.Replacement().ClearFormatting();
        return find.Execute(mode, forward);
    };
    // From inside the first placeholder: the second one, once; it keeps its bold.
    EXPECT_TRUE(replace(1, kReplaceOne, true));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("[*工程名*]甲某大厦乙[*工程名*]"));
    EXPECT_EQ(m_app.Selection().Range().Text(), QStringLiteral("某大厦"));
    EXPECT_TRUE(m_app.Selection().Font().Bold());
    // Backward from the end: the first one before it.
    EXPECT_TRUE(replace(document.characterCount() - 1, kReplaceOne, false));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("[*工程名*]甲某大厦乙某大厦"));
    // All from the start; then nothing is left to find.
    EXPECT_TRUE(replace(0, kReplaceAll, true));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("某大厦甲某大厦乙某大厦"));
    EXPECT_FALSE(replace(0, kReplaceOne, true));
    EXPECT_EQ(m_app.Selection().Start(), 0);
}

// ---- tables ----

TEST_F(WordTest, TheApprovalTableGrowsMergesAndTakesCellText) {
    m_app.Documents().Add();
    const QString file = insertTemplate();
    WordSelection selection = m_app.Selection();
    selection.HomeKey(kUnitStory);
    selection.TypeText(QStringLiteral("钢筋支架计算报审表"));

    WordTable table = m_app.ActiveDocument().Tables().Item(1);
    for (int i = 0; i < 2; ++i) {
        table.Rows().Add(table.Cell(6, 1).Range());
    }
    ASSERT_EQ(table.Rows().Count(), 10);
    table.Cell(7, 1).Merge(table.Cell(9, 1));
    table.Cell(7, 2).Merge(table.Cell(9, 2));
    table.Cell(6, 1).Range().SetText(QStringLiteral("1"));
    table.Cell(7, 1).Range().SetText(QStringLiteral("2"));
    table.Cell(10, 2).Range().SetText(QStringLiteral("符合要求"));
    table.Cell(8, 4).Range().SetText(QStringLiteral("符合要求"));
    EXPECT_EQ(table.Cell(10, 2).Range().Text(), QStringLiteral("符合要求"));

    QTextTable& qt = firstTable();
    EXPECT_EQ(qt.rows(), 10);
    EXPECT_EQ(qt.cellAt(6, 0).rowSpan(), 3);
    EXPECT_EQ(qt.cellAt(6, 1).rowSpan(), 3);
    EXPECT_EQ(cellText(qt, 1, 1), QStringLiteral("工程名称"));
    EXPECT_EQ(cellText(qt, 6, 1), QStringLiteral("1"));
    EXPECT_EQ(cellText(qt, 7, 1), QStringLiteral("2"));
    EXPECT_EQ(cellText(qt, 10, 2), QStringLiteral("符合要求"));
    // Added rows are formatted like the row they were added before.
    for (int row : {6, 7, 8}) {
        const QTextTableCell verdict = qt.cellAt(row - 1, 3);
        EXPECT_EQ(verdict.firstCursorPosition().blockFormat().alignment(), Qt::AlignHCenter) << row;
        EXPECT_EQ(doc::cellBorder(verdict.format().toTableCellFormat(), doc::CellEdge::Bottom).line,
                  doc::BorderLine::Double)
            << row;
    }
    const QTextDocument& document = m_app.ActiveDocument().textDocument();
    EXPECT_EQ(document.firstBlock().text(), QStringLiteral("钢筋支架计算报审表"));

    EXPECT_EQ(errorOf([&] { table.Cell(11, 2); }),
              QStringLiteral("The table from %1 has no cell at row 11, column 2: it has 10 rows "
                             "and 4 columns")
                  .arg(file));
    EXPECT_EQ(errorOf([&] { m_app.ActiveDocument().Tables().Item(2); }),
              QStringLiteral("The document has no table 2: it has 1"));
}

// Rich text moves into a cell by pasting the whole editor, then removing the two paragraph
// ends the paste brings along: the cell holds exactly the rich text, in the cell's own
// paragraph format.
TEST_F(WordTest, TheRichCellProcedureLeavesExactlyTheRichText) {
    const struct {
        QStringList lines;
        QString expected;
    } cases[] = {
        {{QStringLiteral("f=215N/mm2")}, QStringLiteral("f=215N/mm2")},
        {{QStringLiteral("不符合要求")}, QStringLiteral("不符合要求")},
        {{QStringLiteral("第一行"), QStringLiteral("第二行")}, QStringLiteral("第一行|第二行")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        m_app.Documents().Add();
        insertTemplate();
        WordTable table = m_app.ActiveDocument().Tables().Item(1);
        table.Cell(6, 4).Range().SetText(QStringLiteral("旧"));

        QTextDocument source;
        RichEdit editor(source);
        for (const QString& line : c.lines) {
            editor.appendLine(line);
        }
        editor.select(c.lines.first().size() - 1, 1); // the last character: a superscript
        QTextCharFormat superscript;
        doc::setScript(superscript, doc::Script::Superscript);
        editor.mergeSelectionFormat(superscript);
        editor.selectAll();
        RichTransfer::copy(editor);

        WordRange range = table.Cell(6, 4).Range();
        range.Paste();
        range.MoveEnd(kUnitCharacter, -1);
        range.Collapse(kCollapseEnd);
        range.Delete(kUnitCharacter, -2);

        QTextTable& qt = firstTable();
        EXPECT_EQ(cellText(qt, 6, 4), c.expected);
        EXPECT_EQ(cellText(qt, 6, 3), QString());
        EXPECT_EQ(cellText(qt, 7, 1), QString());
        // The last paragraph ends where the cell does: it takes the cell's format.
        const QTextTableCell cell = qt.cellAt(5, 3);
        EXPECT_EQ(cell.lastCursorPosition().blockFormat().alignment(), Qt::AlignHCenter);
        EXPECT_EQ(doc::cellBorder(cell.format().toTableCellFormat(), doc::CellEdge::Bottom).line,
                  doc::BorderLine::Double);
        QTextCursor last(cell.firstCursorPosition());
        last.setPosition(cell.firstPosition() + c.lines.first().size());
        EXPECT_EQ(doc::script(last.charFormat()), doc::Script::Superscript);
        last.setPosition(cell.firstPosition() + 1);
        EXPECT_EQ(doc::script(last.charFormat()), doc::Script::Normal);
    }
}

TEST_F(WordTest, APictureInACellIsShrunkToTheCellAndAMissingFileIsNamed) {
    m_app.Documents().Add();
    insertTemplate();
    const QString picture = path("schematic.png");
    writeFile(picture, pngBytes(1000, 500));
    WordTable table = m_app.ActiveDocument().Tables().Item(1);
    table.Cell(2, 4).Range().InlineShapes().AddPicture(picture, false, true);

    const QTextTableCell cell = firstTable().cellAt(1, 3);
    QTextCursor at = cell.firstCursorPosition();
    at.setPosition(cell.firstPosition() + 1);
    ASSERT_TRUE(at.charFormat().isImageFormat());
    const QTextImageFormat image = at.charFormat().toImageFormat();
    EXPECT_NEAR(image.width(), doc::pointsToPixels(80 - 2 * doc::kDefaultCellPaddingPoints), 0.01);
    EXPECT_NEAR(image.height(), image.width() / 2, 0.01);
    EXPECT_EQ(doc::pictureOf(image).data, readFile(picture));

    const QString missing = path("missing.jpg");
    EXPECT_TRUE(errorOf([&] {
                    table.Cell(2, 4).Range().InlineShapes().AddPicture(missing);
                }).startsWith(QStringLiteral("The picture %1 cannot be read: ").arg(missing)));
}

// ---- files in, documents out ----

TEST_F(WordTest, InsertFileAndOpenReadRichTextByContentWhateverTheName) {
    QTextDocument chapter;
    {
        RichEdit editor(chapter);
        editor.appendLine(QStringLiteral("第一段"));
        editor.select(0, 2);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        editor.mergeSelectionFormat(bold);
        editor.appendLine(QStringLiteral("第二段"));
        editor.setCaret(editor.lineIndex(1) + 3);
        editor.insertPicture({pngBytes(20, 10), QStringLiteral("png")});
    }
    const QString file = writeDoc("chapter.doc", chapter);
    const QString second = QStringLiteral("第二段") + QChar::ObjectReplacementCharacter;

    m_app.Documents().Add();
    WordSelection selection = m_app.Selection();
    selection.TypeText(QStringLiteral("前"));
    selection.InsertFile(file, QString(), false, false, false);
    selection.TypeText(QStringLiteral("后"));
    const QTextDocument& document = m_app.ActiveDocument().textDocument();
    EXPECT_EQ(paragraphs(document),
              (QStringList{QStringLiteral("前第一段"), second, QString(), QStringLiteral("后")}));
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(2);
    EXPECT_TRUE(doc::isBold(at.charFormat()));
    at.setPosition(document.findBlockByNumber(1).position() + 4);
    ASSERT_TRUE(at.charFormat().isImageFormat());
    EXPECT_FALSE(
        document
            .resource(QTextDocument::ImageResource, QUrl(at.charFormat().toImageFormat().name()))
            .isNull());

    // The chapter read as a document of its own, copied whole and closed again.
    WordDocument opened = m_app.Documents().Open(file);
    EXPECT_EQ(opened.Application().Documents().Count(), 2);
    m_app.Selection().HomeKey(kUnitStory);
    m_app.ActiveDocument().Content().Select();
    m_app.Selection().Copy();
    opened.Close();
    EXPECT_EQ(m_app.Documents().Count(), 1);
    m_app.Selection().EndKey(kUnitStory);
    m_app.Selection().Paste();
    EXPECT_EQ(paragraphs(m_app.ActiveDocument().textDocument()).mid(3),
              (QStringList{QStringLiteral("后第一段"), second, QString(), QString()}));
    EXPECT_EQ(errorOf([&] { opened.Content(); }), QStringLiteral("The document has been closed"));

    const QString missing = path("missing.doc");
    const QString garbage = path("garbage.doc");
    writeFile(garbage, "PK\x03\x04 not rich text");
    for (const QString& bad : {missing, garbage}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_TRUE(errorOf([&] {
                        m_app.Documents().Open(bad);
                    }).startsWith(QStringLiteral("Cannot read ") + bad + u':'));
        EXPECT_TRUE(errorOf([&] {
                        m_app.Selection().InsertFile(bad);
                    }).startsWith(QStringLiteral("Cannot read ") + bad + u':'));
    }
    EXPECT_EQ(m_app.Documents().Count(), 1);
}

// The contents table at the start of a document, in the newer word processor's form (outline
// levels count) and the older one's (heading styles only).
TEST_F(WordTest, ContentsTableInBothArgumentForms) {
    for (bool twelveArguments : {true, false}) {
        SCOPED_TRACE(twelveArguments);
        m_app.Documents().Add();
        WordSelection selection = m_app.Selection();
        selection.ParagraphFormat().SetOutlineLevel(1);
        selection.TypeText(QStringLiteral("第一节  编制依据\r"));
        selection.ParagraphFormat().SetOutlineLevel(kOutlineLevelBodyText);
        selection.SetStyle(kStyleHeading2);
        selection.TypeText(QStringLiteral("一、总则\r"));
        selection.SetStyle(kStyleNormal);
        selection.TypeText(QStringLiteral("正文"));

        selection.HomeKey(kUnitStory);
        selection.InsertBreak(kPageBreak);
        WordDocument document = m_app.ActiveDocument();
        WordTablesOfContents contents = document.TablesOfContents();
        WordTableOfContents added =
            twelveArguments ? contents.Add(document.Range(0, 0), true, 1, 3, false, false, true,
                                           true, QString(), true, true, true)
                            : contents.Add(document.Range(0, 0), true, 1, 3, true, QString(), true,
                                           true, QString(), true, true);
        added.SetTabLeader(kTabLeaderDashes);
        contents.SetFormat(kTocTemplate);

        ASSERT_EQ(contents.Count(), 1);
        EXPECT_EQ(contents.Item(1).TabLeader(), kTabLeaderDashes);
        QTextFrame* frame = document.textDocument().rootFrame()->childFrames().first();
        QTextCursor listed(frame->firstCursorPosition());
        listed.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        const QStringList entries = listed.selectedText().split(QChar::ParagraphSeparator);
        const QStringList expected =
            twelveArguments
                ? QStringList{QStringLiteral("第一节  编制依据\t2"), QStringLiteral("一、总则\t2")}
                : QStringList{QStringLiteral("一、总则\t2")};
        EXPECT_EQ(entries, expected);
        EXPECT_LT(frame->firstPosition(), document.textDocument().findBlockByNumber(2).position());
    }
}

// A document with a table, a section break, a heading and a contents field, written as our
// reader and LibreOffice read it back.
TEST_F(WordTest, MakingItVisibleWritesEachDocumentOnceAsRichTextNamedByItsTitle) {
    m_app.Documents().Add();
    insertTemplate();
    WordSelection selection = m_app.Selection();
    selection.InsertBreak(kSectionBreakNextPage);
    selection.ParagraphFormat().SetOutlineLevel(1);
    selection.TypeText(QStringLiteral("第一节  编制依据"));
    selection.HomeKey(kUnitStory);
    selection.TypeText(QStringLiteral("钢筋支架计算报审表"));
    selection.InsertBreak(kPageBreak);
    WordDocument document = m_app.ActiveDocument();
    document.TablesOfContents().Add(document.Range(0, 0), true, 1, 3, false, false, true, true,
                                    QString(), true, true, true);
    m_app.Documents().Add().Close(); // never shown

    m_app.SetVisible(true);
    m_app.SetVisible(true);
    EXPECT_TRUE(m_app.Visible());
    ASSERT_EQ(outFiles(), QStringList{QStringLiteral("钢筋支架计算报审表.rtf")});
    const QString written = m_dir.filePath(QStringLiteral("out/钢筋支架计算报审表.rtf"));
    EXPECT_EQ(m_shown, QStringList{written});
    QTextDocument back;
    readRtf(readFile(written), back);
    const QString text = back.toPlainText();
    for (const char* expected : {"钢筋支架计算报审表", "工程名称", "第一节  编制依据\t3"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    ASSERT_FALSE(back.rootFrame()->childFrames().isEmpty());

    if (tarvik::test::sofficeProgram().isEmpty()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    const QByteArray converted = tarvik::test::convertWithLibreOffice(
        tarvik::test::sofficeProgram(), written, QStringLiteral("txt:Text"),
        QStringLiteral("txt"), m_dir.path());
    ASSERT_FALSE(converted.isEmpty());
    const QString shown = QString::fromUtf8(converted);
    for (const char* expected : {"钢筋支架计算报审表", "工程名称", "第一节  编制依据"}) {
        EXPECT_TRUE(shown.contains(QString::fromUtf8(expected))) << shown.toStdString();
    }
}

TEST_F(WordTest, AnAimedFileTakesItsFormatFromItsExtension) {
    m_app.Documents().Add();
    m_app.Selection().TypeText(QStringLiteral("报审表"));
    const QString pdf = path("approval.pdf");
    aimNextOfficeDocument(pdf);
    m_app.SetVisible(true);
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_TRUE(outFiles().isEmpty());
}

TEST_F(WordTest, ADocumentThatCannotBeWrittenIsNamedAndLeavesNoFile) {
    m_app.Documents().Add();
    m_app.Selection().TypeText(QStringLiteral("报审表"));
    const QString blocked = path("blocked.rtf");
    QDir().mkpath(blocked);
    const struct {
        const char* why;
        QString file;                    // aimed at; empty: the hand-off folder's
        std::optional<rlim_t> sizeLimit; // a disk that fills up
    } cases[] = {
        // A folder where the file should be: nothing can be written there, even by root.
        {"a folder in the way", blocked, std::nullopt},
        {"a full disk", QString(), 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!c.file.isEmpty()) {
            aimNextOfficeDocument(c.file);
        }
        QString message;
        {
            std::optional<tarvik::test::FileSizeLimit> limit;
            if (c.sizeLimit) {
                limit.emplace(*c.sizeLimit);
            }
            message = errorOf([&] { m_app.SetVisible(true); });
        }
        const QString file =
            c.file.isEmpty() ? m_dir.filePath(QStringLiteral("out/报审表.rtf")) : c.file;
        EXPECT_TRUE(message.contains(file)) << message.toStdString();
        EXPECT_FALSE(m_app.Visible());
        EXPECT_TRUE(m_shown.isEmpty());
        EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_TRUE(outFiles().isEmpty()) << outFiles().join(u' ').toStdString();
    }

    // Once it can be written, it is.
    m_app.SetVisible(true);
    EXPECT_EQ(outFiles(), QStringList{QStringLiteral("报审表.rtf")});
}

// The calls of the construction scheme in their order: headings typed, body text pasted from a
// scratch editor, a chapter read from a ".doc" file, the contents table and the cover put in
// front, the cover's placeholder replaced once. Cover, contents and chapters each start a page.
TEST_F(WordTest, TheSchemeSequenceBuildsCoverContentsAndChapters) {
    QTextDocument coverDocument;
    RichEdit(coverDocument).appendLine(QStringLiteral("[*工程名*]施工方案\r编制：[*工程名*]"));
    const QString cover = writeDoc("施工方案封面.doc", coverDocument);
    QTextDocument chapterDocument;
    RichEdit(chapterDocument).appendLine(QStringLiteral("第三节的正文"));
    const QString chapter = writeDoc("3.doc", chapterDocument);

    m_app.SetVisible(false);
    m_app.Documents().Add();
    WordSelection selection = m_app.Selection();
    selection.ParagraphFormat().SetLineSpacingRule(1);
    QTextDocument scratchDocument;
    RichEdit scratch(scratchDocument);
    const auto heading = [&](const QString& text) {
        if (!scratch.text().trimmed().isEmpty()) {
            scratch.selectAll();
            RichTransfer::cut(scratch);
            selection.Paste();
        }
        selection.Font().Reset();
        selection.Font().SetName(QStringLiteral("宋体"));
        selection.SetStyle(QStringLiteral("正文"));
        selection.Font().SetBold(true);
        selection.Font().SetSize(16);
        selection.ParagraphFormat().SetOutlineLevel(2);
        selection.ParagraphFormat().SetAlignment(kAlignCenter);
        selection.TypeText(text + u'\r');
        selection.EndKey();
    };
    heading(QStringLiteral("第一节  编制依据"));
    scratch.appendLine(QStringLiteral("依据一"));
    selection.InsertBreak(kSectionBreakNextPage);
    heading(QStringLiteral("第三节  安全措施"));
    WordDocument opened = m_app.Documents().Open(chapter);
    if (m_app.Documents().Count() == 2) {
        opened.Application().SetVisible(false);
    }
    m_app.Selection().HomeKey(kUnitStory);
    m_app.ActiveDocument().Content().Select();
    m_app.Selection().Copy();
    opened.Close();
    selection = m_app.Selection();
    selection.Paste();

    selection.HomeKey(kUnitStory);
    selection.InsertBreak(kPageBreak);
    WordDocument document = m_app.ActiveDocument();
    document.TablesOfContents()
        .Add(document.Range(0, 0), true, 1, 3, false, false, true, true, QString(), true, true,
             true)
        .SetTabLeader(kTabLeaderDashes);
    document.TablesOfContents().SetFormat(kTocTemplate);
    selection.HomeKey(kUnitStory);
    selection.InsertFile(cover);
    selection.InsertBreak(kPageBreak);
    selection.HomeKey(kUnitStory);
    WordFind find = selection.Find();
    find.SetText(QStringLiteral("[*工程名*]"));
    find.Replacement().SetText(QStringLiteral("某大厦"));
    find.Execute(kReplaceOne, true);
    selection.HomeKey(kUnitStory);
    m_app.SetVisible(true);

    ASSERT_EQ(outFiles(), QStringList{QStringLiteral("某大厦施工方案.rtf")});
    const QTextDocument& text = document.textDocument();
    const QList<int> pages = doc::blockPages(text);
    QStringList seen;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        if (!block.text().isEmpty()) {
            seen += QStringLiteral("%1 %2").arg(pages.value(block.blockNumber())).arg(block.text());
        }
    }
    EXPECT_EQ(seen, (QStringList{
                        QStringLiteral("1 某大厦施工方案"),
                        QStringLiteral("1 编制：[*工程名*]"),
                        QStringLiteral("2 第一节  编制依据\t3"),
                        QStringLiteral("2 第三节  安全措施\t4"),
                        QStringLiteral("3 第一节  编制依据"),
                        QStringLiteral("3 依据一"),
                        QStringLiteral("4 第三节  安全措施"),
                        QStringLiteral("4 第三节的正文"),
                    }));
}

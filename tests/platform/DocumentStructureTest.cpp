#include "platform/DocumentStructure.h"
#include "platform/DocumentExport.h"

#include "PdfTools.h"
#include "TestSupport.h"
#include "platform/rtf/RtfStructureSupport.h"

#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tarvik;
using namespace tarvik::doc;
using namespace tarvik::test;

namespace {

class DocumentStructureTest : public RtfTest {};

// The entries of the document's first table of contents, one line each: indent, text, leader.
QStringList contentsEntries(const QTextDocument& document) {
    QStringList entries;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (!frame->frameFormat().hasProperty(TocInstructionProperty)) {
            continue;
        }
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            QTextBlockFormat format = it.currentBlock().blockFormat();
            entries += QStringLiteral("%1 %2 %3")
                           .arg(leftIndentPoints(format))
                           .arg(it.currentBlock().text().replace(u'\t', QStringLiteral("<tab>")))
                           .arg(static_cast<int>(tabLeader(format)));
        }
        break;
    }
    return entries;
}

QTextFrame* firstContents(QTextDocument& document) {
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (frame->frameFormat().hasProperty(TocInstructionProperty)) {
            return frame;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(DocumentStructureTest, ContentsListTheHeadingsOfTheirLevelsWithTheirPages) {
    // The headings: 第一节 (outline 1) and 一、荷载 (outline 2) on page 2 after a page break;
    // after another page break and a next-page section, 第二节 (style 1), 二、材料 (style 2),
    // （一）钢材 (outline 3, style 3) and a level 4 heading on page 4.
    TocOptions stylesOnly;
    stylesOnly.useOutlineLevels = false;
    TocOptions outlinesOnly;
    outlinesOnly.useHeadingStyles = false;
    TocOptions secondAndThird;
    secondAndThird.upperLevel = 2;
    TocOptions withoutPages;
    withoutPages.includePageNumbers = false;
    TocOptions dashes;
    dashes.tabLeader = TabLeader::Dashes;
    dashes.lowerLevel = 1;
    struct Row {
        const char* name;
        TocOptions options;
        QString instruction;
        QStringList entries;
    };
    const Row rows[] = {
        {"defaults",
         TocOptions(),
         QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u "),
         {QStringLiteral("0 第一节  编制依据<tab>2 1"), QStringLiteral("10.5 一、荷载<tab>2 1"),
          QStringLiteral("0 第二节  工程概况<tab>4 1"), QStringLiteral("10.5 二、材料<tab>4 1"),
          QStringLiteral("21 （一）钢材<tab>4 1")}},
        {"heading styles only",
         stylesOnly,
         QStringLiteral(" TOC \\o \"1-3\" \\h \\z "),
         {QStringLiteral("0 第二节  工程概况<tab>4 1"), QStringLiteral("10.5 二、材料<tab>4 1"),
          QStringLiteral("21 （一）钢材<tab>4 1")}},
        // a heading style stands for its outline level
        {"outline levels only",
         outlinesOnly,
         QStringLiteral(" TOC \\h \\z \\u "),
         {QStringLiteral("0 第一节  编制依据<tab>2 1"), QStringLiteral("10.5 一、荷载<tab>2 1"),
          QStringLiteral("0 第二节  工程概况<tab>4 1"), QStringLiteral("10.5 二、材料<tab>4 1"),
          QStringLiteral("21 （一）钢材<tab>4 1")}},
        {"levels 2 and 3",
         secondAndThird,
         QStringLiteral(" TOC \\o \"2-3\" \\h \\z \\u "),
         {QStringLiteral("0 一、荷载<tab>2 1"), QStringLiteral("0 二、材料<tab>4 1"),
          QStringLiteral("10.5 （一）钢材<tab>4 1")}},
        {"without page numbers",
         withoutPages,
         QStringLiteral(" TOC \\o \"1-3\" \\h \\z \\u \\n "),
         {QStringLiteral("0 第一节  编制依据 0"), QStringLiteral("10.5 一、荷载 0"),
          QStringLiteral("0 第二节  工程概况 0"), QStringLiteral("10.5 二、材料 0"),
          QStringLiteral("21 （一）钢材 0")}},
        {"dashes",
         dashes,
         QStringLiteral(" TOC \\o \"1-1\" \\h \\z \\u "),
         {QStringLiteral("0 第一节  编制依据<tab>2 2"),
          QStringLiteral("0 第二节  工程概况<tab>4 2")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTextDocument document;
        buildStructuredDocument(document);
        QTextFrame* frame = firstContents(document);
        ASSERT_NE(frame, nullptr);
        QTextCursor cursor(&document);
        cursor.setPosition(frame->firstPosition() - 1);
        cursor.setPosition(frame->lastPosition() + 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        QTextFrame* made = insertTableOfContents(cursor, row.options);
        EXPECT_EQ(made->frameFormat().property(TocInstructionProperty).toString(), row.instruction);
        EXPECT_EQ(contentsEntries(document), row.entries);
        // the instruction says what the options say, but the leader
        TocOptions read = tocOptions(row.instruction);
        EXPECT_EQ(tocInstruction(read), row.instruction);
    }
}

TEST_F(DocumentStructureTest, UpdatingFollowsTheHeadingsAndTheirPages) {
    QTextDocument document;
    buildStructuredDocument(document);
    // 二、材料 moves to a page of its own; a new heading comes at the end.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == QStringLiteral("二、材料")) {
            QTextCursor cursor(block);
            QTextBlockFormat format = block.blockFormat();
            setBreaksPageBefore(format, true);
            cursor.setBlockFormat(format);
        }
    }
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    addParagraph(end, QStringLiteral("第三节  结语"), headingFormat(1, 0));
    updateTablesOfContents(document);
    EXPECT_EQ(contentsEntries(document), (QStringList{QStringLiteral("0 第一节  编制依据<tab>2 1"),
                                                      QStringLiteral("10.5 一、荷载<tab>2 1"),
                                                      QStringLiteral("0 第二节  工程概况<tab>4 1"),
                                                      QStringLiteral("10.5 二、材料<tab>5 1"),
                                                      QStringLiteral("21 （一）钢材<tab>5 1"),
                                                      QStringLiteral("0 第三节  结语<tab>5 1")}));
}

TEST_F(DocumentStructureTest, TablesKeepTheirWidthsAndBorders) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTable* table = insertTable(cursor, 2, {50, 120.5});
    QList<double> widths = columnWidthsPoints(*table, document);
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[0], 50, 1e-9);
    EXPECT_NEAR(widths[1], 120.5, 1e-9);
    // a table without fixed widths shares the page's text width: A4 less 90 pt each side
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    QTextTable* plain = end.insertTable(1, 3);
    QList<double> shared = columnWidthsPoints(*plain, document);
    ASSERT_EQ(shared.size(), 3);
    EXPECT_NEAR(shared[0], (595.3 - 180) / 3, 1e-9);

    const CellBorder borders[] = {{BorderLine::Single, 0.5}, {BorderLine::Double, 0.75}, {}};
    for (const CellBorder& border : borders) {
        QTextTableCellFormat format;
        setCellBorder(format, CellEdge::Bottom, border);
        EXPECT_EQ(cellBorder(format, CellEdge::Bottom), border);
        EXPECT_EQ(cellBorder(format, CellEdge::Top), CellBorder());
    }
}

TEST_F(DocumentStructureTest, PdfShowsThePagesTheContentsNameOnTheDocumentsMargins) {
    QTemporaryDir dir;
    QTextDocument document;
    buildStructuredDocument(document);
    QString path = dir.filePath(QStringLiteral("scheme.pdf"));
    saveDocument(document, path);
    EXPECT_EQ(pdfInfo(path).value(QStringLiteral("Pages")), QStringLiteral("4"));
    auto page = [&path](int number) {
        QString n = QString::number(number);
        return pdfText(path, {QStringLiteral("-f"), n, QStringLiteral("-l"), n});
    };
    // every entry's heading is on the page the entry names
    const QStringList entries = contentsEntries(document);
    ASSERT_EQ(entries.size(), 5);
    for (const QString& entry : entries) {
        QString text = entry.section(u' ', 1).section(QStringLiteral("<tab>"), 0, 0);
        int number = entry.section(QStringLiteral("<tab>"), 1).section(u' ', 0, 0).toInt();
        EXPECT_TRUE(page(number).remove(u' ').contains(text.remove(u' '))) << entry.toStdString();
    }
    // A page's text ends where the page does: the first line of the next one is not in it.
    EXPECT_EQ(page(1).count(QStringLiteral("编制依据")), 1);
    // the table's cells in order on page 2, the page break before page 3
    QString second =
        pdfText(path, {QStringLiteral("-layout"), QStringLiteral("-f"), QStringLiteral("2"),
                       QStringLiteral("-l"), QStringLiteral("2")});
    QStringList cells = {QStringLiteral("工程名称"), QStringLiteral("部位"),
                         QStringLiteral("支架"),     QStringLiteral("参数"),
                         QStringLiteral("q=1.2"),    QStringLiteral("简图"),
                         QStringLiteral("合格"),     QStringLiteral("材料"),
                         QStringLiteral("Q235"),     QStringLiteral("结论")};
    qsizetype at = 0;
    for (const QString& cell : cells) {
        qsizetype found = second.indexOf(cell, at);
        EXPECT_GE(found, at) << cell.toStdString() << " in " << second.toStdString();
        at = std::max(found, at);
    }
    EXPECT_TRUE(page(3).contains(QStringLiteral("新的一页")));
    // the left margin of 71 pt
    QString boxes = pdfText(path, {QStringLiteral("-bbox"), QStringLiteral("-f"),
                                   QStringLiteral("2"), QStringLiteral("-l"), QStringLiteral("2")});
    static const QRegularExpression word(QStringLiteral("<word xMin=\"([0-9.]+)\""));
    double left = 1000;
    for (auto match = word.globalMatch(boxes); match.hasNext();) {
        left = std::min(left, match.next().captured(1).toDouble());
    }
    EXPECT_NEAR(left, 71.0, 0.5);
}

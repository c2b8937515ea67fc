#include "platform/Error.h"
#include "platform/rtf/Rtf.h"

#include "RtfStructureSupport.h"
#include "TestSupport.h"

#include <QDir>

#include <functional>
#include <map>

using namespace tarvik;
using namespace tarvik::test;
using namespace tarvik::doc;

namespace {

class RtfStructureTest : public RtfTest {};

} // namespace

TEST_F(RtfStructureTest, StructuredDocumentsRoundTripExactly) {
    struct Row {
        const char* name;
        std::function<void(QTextDocument&)> build;
        bool sameModel; // false where the model is written flat
    };
    const Row rows[] = {
        {"everything", buildStructuredDocument, true},
        {"a table first and last",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             addTable(document, cursor);
             cursor.movePosition(QTextCursor::End);
             addTable(document, cursor);
         },
         true},
        {"a contents field without headings",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             addParagraph(cursor, QStringLiteral("正文"), {}, true);
             insertTableOfContents(cursor, TocOptions());
         },
         true},
        {"a table inside a cell is written flat",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             QTextTable* outer = insertTable(cursor, 1, {100, 100});
             QTextCursor inCell = outer->cellAt(0, 1).firstCursorPosition();
             inCell.insertText(QStringLiteral("before"));
             addTable(document, inCell);
         },
         false},
        {"a table of Qt's defaults",
         [](QTextDocument& document) {
             QTextCursor cursor(&document);
             QTextTable* table = cursor.insertTable(2, 3);
             table->cellAt(1, 2).firstCursorPosition().insertText(QStringLiteral("x"));
             table->mergeCells(0, 0, 2, 2);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTextDocument original;
        row.build(original);
        QByteArray written = writeRtf(original);
        QTextDocument read;
        readRtf(written, read);
        if (row.sameModel) {
            EXPECT_EQ(describeStructure(read), describeStructure(original));
        }
        EXPECT_EQ(writeRtf(read).toStdString(), written.toStdString());
    }
}

TEST_F(RtfStructureTest, WritesWhatWordProcessorsExpect) {
    QTextDocument document;
    buildStructuredDocument(document);
    QByteArray rtf = writeRtf(document);
    for (const char* expected : {
             // the heading styles by their built-in names, the page's own margins
             "{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}{\\s2\\outlinelevel1 "
             "heading 2;}{\\s3\\outlinelevel2 heading 3;}}",
             "\\paperw11906\\paperh16838\\margl1420\\margr1420\\margt1440\\margb1440",
             // the contents field: its instruction, then the entries with a right tab at the
             // margin and dots before it
             "{\\field{\\*\\fldinst  TOC \\\\o \"1-3\" \\\\h \\\\z \\\\u }{\\fldrslt\n"
             "\\pard\\ql\\sl240\\slmult1\\tqr\\tldot\\tx9056\\plain\\f0\\fs24\\cf1 "
             "\\'b5\\'da\\'d2\\'bb\\'bd\\'da  \\'b1\\'e0\\'d6\\'c6\\'d2\\'c0\\'be\\'dd\\tab "
             "2\\par\n",
             "\\tab 4\\par\n}}\n",
             // a page break and an outline level
             "\\pard\\pagebb\\outlinelevel0\\ql",
             // the first row: a cell merged over two columns, double outer borders 0.75 pt
             "\\trowd\\trgaph108\\trleft-108\\clmgf\\clbrdrt\\brdrdb\\brdrw15\\clbrdrl\\brdrdb"
             "\\brdrw15\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx1092\\clmrg",
             "\\cellx2892",
             "\\cellx4092",
             "\\cellx5892\n\\pard\\intbl\\ql",
             // the covered place of a merged cell is an empty cell
             "\\cell\n\\pard\\intbl\\cell\n",
             // a cell merged over two rows, centred vertically
             "\\clvmgf\\clvertalc",
             "\\clvmrg\\clvertalc",
             // two paragraphs in a cell, a superscript in it
             "q=1.2{\\plain\\f0\\fs21\\cf2\\super 2}\\plain\\f0\\cf1\\par\n\\pard\\intbl",
             "\\row\n",
             // a next-page section, and a heading by style
             "\\par\n\\sect\\sectd\\sbknxtpg\n\\pard\\s1\\ql",
             "\\pard\\s3\\outlinelevel2\\ql",
         }) {
        EXPECT_TRUE(rtf.contains(expected)) << "missing: " << expected;
    }
    EXPECT_EQ(rtf.count("\\row\n"), 3);
}

// A template's tall rows stay tall in the file written from it: the heights are kept, though
// the layout here lets a row be as high as its text.
TEST_F(RtfStructureTest, RowHeightsAreKept) {
    const QByteArray rtf =
        "{\\rtf1\\trowd\\trrh480\\cellx2000\\cellx4000\\intbl a\\cell b\\cell\\row"
        "\\trowd\\trrh-300\\clvmgf\\cellx2000\\cellx4000\\intbl c\\cell d\\cell\\row"
        "\\trowd\\clvmrg\\cellx2000\\cellx4000\\intbl \\cell e\\cell\\row"
        "\\pard after\\par}";
    QTextDocument read;
    readRtf(rtf, read);
    QTextTable* found = nullptr;
    for (QTextFrame* child : read.rootFrame()->childFrames()) {
        found = found ? found : qobject_cast<QTextTable*>(child);
    }
    ASSERT_NE(found, nullptr);
    const QTextTable& table = *found;
    EXPECT_EQ(table.cellAt(0, 1).format().intProperty(RowHeightProperty), 480);
    EXPECT_EQ(table.cellAt(1, 0).format().intProperty(RowHeightProperty), -300);
    EXPECT_FALSE(table.cellAt(2, 1).format().hasProperty(RowHeightProperty));

    const QByteArray written = writeRtf(read);
    EXPECT_EQ(written.count("\\trrh480"), 1) << written.toStdString();
    EXPECT_EQ(written.count("\\trrh-300"), 1) << written.toStdString();
    EXPECT_EQ(written.count("\\trrh"), 2) << written.toStdString();
    QTextDocument again;
    readRtf(written, again);
    EXPECT_EQ(writeRtf(again).toStdString(), written.toStdString());
}

TEST_F(RtfStructureTest, ReadsStructureAsOtherWordProcessorsWriteIt) {
    struct Row {
        const char* rtf;
        const char* structure;
    };
    const Row rows[] = {
        // a row's definition given again before \row, as common word processors write it; the
        // last one counts, a border of the table's own style is none. Heading styles by name,
        // whatever their number; level 9 is body text.
        {"{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s5\\outlinelevel1 Heading 2,H2;}{\\*\\cs10 "
         "heading 1;}{\\s7 Titel 3,heading 3;}}\\margl1000\\margr1200\\margt500\\margb600 "
         "\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrdb\\brdrw5"
         "\\clvertalc\\cellx2000\\clbrdrr\\brdrnone\\cellx4000\\pard\\intbl A\\cell B\\par C\\cell"
         "{\\trowd\\trgaph108\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrtbl\\cellx2000"
         "\\cellx4000\\row}"
         "\\pard\\s5 H\\par\\pard\\s10 I\\par\\pard\\s7 J\\par\\pard\\outlinelevel9 body\\par}",
         "Margins 50 60 25 30\n"
         "P \"\"\n"
         "Table 1x2 widths=105.4,100\n"
         "  Cell 0,0 span=1x1 t=single0.5\n"
         "    P \"A\"\n"
         "  Cell 0,1 span=1x1\n"
         "    P \"B\"\n"
         "    P \"C\"\n"
         "P heading=2 \"H\"\n"
         "P \"I\"\n"
         "P heading=3 \"J\"\n"
         "P \"body\"\n"},
        // rows cut differently make one grid; \clvmrg without a start and \clmrg without a
        // first cell are cells of their own
        {"{\\rtf1\\trowd\\cellx1000\\cellx3000\\intbl a\\cell b\\cell\\row"
         "\\trowd\\clvmrg\\cellx2000\\cellx3000\\intbl c\\cell d\\cell\\row"
         "\\trowd\\clmrg\\cellx3000\\intbl e\\cell\\row\\pard after\\par}",
         "Margins 90 90 72 72\n"
         "P \"\"\n"
         "Table 3x3 widths=50,50,50\n"
         "  Cell 0,0 span=1x1\n"
         "    P \"a\"\n"
         "  Cell 0,1 span=1x2\n"
         "    P \"b\"\n"
         "  Cell 1,0 span=1x2\n"
         "    P \"c\"\n"
         "  Cell 1,2 span=1x1\n"
         "    P \"d\"\n"
         "  Cell 2,0 span=1x3\n"
         "    P \"e\"\n"
         "P \"after\"\n"},
        // merged cells keep the text of the places they cover
        {"{\\rtf1\\trowd\\clvmgf\\cellx1000\\clmgf\\cellx2000\\clmrg\\cellx3000\\intbl a\\cell b"
         "\\cell c\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx3000\\intbl d\\cell e\\cell\\row}",
         "Margins 90 90 72 72\n"
         "P \"\"\n"
         "Table 2x3 widths=50,50,50\n"
         "  Cell 0,0 span=2x1\n"
         "    P \"a\"\n"
         "    P \"d\"\n"
         "  Cell 0,1 span=1x2\n"
         "    P \"b\"\n"
         "    P \"c\"\n"
         "  Cell 1,1 span=1x2\n"
         "    P \"e\"\n"
         "P \"\"\n"},
        // nested tables are read flat; a row never closed keeps its cells
        {"{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell\\itap2 n1\\nestcell n2\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx500\\cellx900\\nestrow}\\itap1 b\\cell\\row"
         "\\intbl c\\cell d",
         "Margins 90 90 72 72\n"
         "P \"\"\n"
         "Table 2x2 widths=50,50\n"
         "  Cell 0,0 span=1x1\n"
         "    P \"a\"\n"
         "  Cell 0,1 span=1x1\n"
         "    P \"n1\"\n"
         "    P \"n2\"\n"
         "    P \"b\"\n"
         "  Cell 1,0 span=1x1\n"
         "    P \"c\"\n"
         "  Cell 1,1 span=1x1\n"
         "    P \"d\"\n"
         "P \"\"\n"},
        // \page inside a paragraph ends it; a continuous section is no break and stays so
        // until \sectd
        {"{\\rtf1 a\\page b\\par\\sect\\sectd\\sbknone c\\par\\sect d\\par\\sect\\sectd e\\par"
         "\\pard\\pagebb f\\par}",
         "Margins 90 90 72 72\n"
         "P \"a\"\n"
         "P page \"b\"\n"
         "P \"c\"\n"
         "P \"d\"\n"
         "P section \"e\"\n"
         "P page \"f\"\n"},
        // a break between rows ends the table: the paragraph after it starts the section
        {"{\\rtf1\\trowd\\cellx1000\\intbl a\\cell\\row\\sect\\sectd\\sbknxtpg\\pard b\\par}",
         "Margins 90 90 72 72\n"
         "P \"\"\n"
         "Table 1x1 widths=50\n"
         "  Cell 0,0 span=1x1\n"
         "    P \"a\"\n"
         "P section \"b\"\n"},
        // a contents field whose entries hold fields of their own; a field without a result
        {"{\\rtf1 x\\par{\\field{\\*\\fldinst {TOC \\\\o \"2-3\" \\\\h}}{\\fldrslt "
         "\\pard\\tqr\\tldot\\tx8000 {\\field{\\*\\fldinst HYPERLINK \\\\l x}{\\fldrslt one\\tab "
         "{\\field{\\*\\fldinst PAGEREF x}{\\fldrslt 2}}}}\\par two\\tab 3\\par}}\\pard y\\par"
         "{\\field{\\*\\fldinst TOC}}z\\par}",
         "Margins 90 90 72 72\n"
         "P \"x\"\n"
         "Frame TOC \\o \"2-3\" \\h\n"
         "  P tab=right400/1 \"one<tab>2\"\n"
         "  P tab=right400/1 \"two<tab>3\"\n"
         "P \"y\"\n"
         "P \"z\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rtf);
        QTextDocument read;
        readRtf(row.rtf, read);
        EXPECT_EQ(describeStructure(read), row.structure);
        // what was read writes and reads back as it is
        QByteArray written = writeRtf(read);
        QTextDocument again;
        readRtf(written, again);
        EXPECT_EQ(describeStructure(again), row.structure);
        EXPECT_EQ(writeRtf(again), written);
    }
}

TEST_F(RtfStructureTest, HostileTablesAndFieldsGiveAClearErrorOrASaneDocument) {
    // Each file of the fuzz corpus reads or raises an Error; what reads writes back as it
    // reads. The hostile ones: what each gives.
    const std::map<QString, QString> hostile = {
        {QStringLiteral("hostile-row-of-thousands-of-cells.rtf"),
         QStringLiteral("The RTF table row at byte 1806 has more than 256 cells")},
        {QStringLiteral("hostile-huge-cellx-count.rtf"),
         QStringLiteral("The RTF table row at byte 1804 defines more than 256 cells")},
        // cells without a width are an inch wide, however far past the page that takes them
        {QStringLiteral("hostile-row-past-the-page.rtf"),
         QStringLiteral("|") + QStringLiteral("x|").repeated(60)},
        // the row never closed keeps its cells (one paragraph a line, the table between the
        // empty paragraphs before and after it)
        {QStringLiteral("hostile-unclosed-row.rtf"), QStringLiteral("|a|b|c|")},
        // merges that continue nothing are cells of their own, edges that go left move right
        // and a row shorter than the table ends in an empty cell
        {QStringLiteral("hostile-merges-without-start.rtf"), QStringLiteral("|a|b|c|d||e|")},
        // a contents field without a result shows nothing, one with an empty result is empty
        {QStringLiteral("hostile-toc-without-result.rtf"), QStringLiteral("a||b")},
        // contents fields inside contents fields make one list, a table inside it is text
        {QStringLiteral("hostile-nested-fields.rtf"),
         QStringLiteral("|") + QStringLiteral("a|").repeated(40) + QStringLiteral("b||")},
        {QStringLiteral("hostile-nested-tables.rtf"),
         QStringLiteral("|") + QStringLiteral("n|").repeated(50) + QStringLiteral("|")},
    };
    QDir corpus(QStringLiteral(TARVIK_RTF_CORPUS));
    const QStringList files = corpus.entryList(QDir::Files);
    ASSERT_GE(files.size(), 10);
    std::size_t hostileSeen = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QByteArray input = readFile(corpus.filePath(name));
        QTextDocument read;
        QString outcome;
        try {
            readRtf(input, read);
            outcome = read.toPlainText().replace(u'\n', u'|');
            QByteArray written = writeRtf(read);
            QTextDocument again;
            readRtf(written, again);
            EXPECT_EQ(writeRtf(again), written);
        } catch (const Error& error) {
            outcome = error.message();
            EXPECT_TRUE(read.isEmpty());
        }
        auto expected = hostile.find(name);
        if (expected != hostile.end()) {
            ++hostileSeen;
            EXPECT_EQ(outcome.toStdString(), expected->second.toStdString());
        } else {
            EXPECT_FALSE(read.isEmpty()) << outcome.toStdString();
        }
    }
    EXPECT_EQ(hostileSeen, hostile.size());
}

TEST_F(RtfStructureTest, TablesPastTheGridLimitsAreRefused) {
    // 300 rows, each cut at an edge of its own: more columns than any table may have
    QByteArray columns = "{\\rtf1 ";
    for (int row = 1; row <= 300; ++row) {
        columns += "\\trowd\\cellx" + QByteArray::number(row * 10) + "\\intbl a\\cell\\row";
    }
    // 400 rows of 256 cells: more cells than the tables of a document may have
    QByteArray cells = "{\\rtf1 x\\par";
    for (int row = 0; row < 400; ++row) {
        cells += "\\trowd";
        for (int column = 1; column <= 256; ++column) {
            cells += "\\cellx" + QByteArray::number(column * 20);
        }
        cells += "\\intbl" + QByteArray("\\cell").repeated(256) + "\\row";
    }
    struct Row {
        QByteArray rtf;
        QString message;
    };
    const Row rows[] = {
        // the table starts with the text of its first cell
        {columns + "}", QStringLiteral("The RTF table at byte 28 has more than 256 columns")},
        {cells + "}",
         QStringLiteral(
             "The RTF table at byte 2531 makes the file's tables hold more than 100000 cells")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        QTextDocument document;
        try {
            readRtf(row.rtf, document);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message().toStdString(), row.message.toStdString());
        }
        EXPECT_TRUE(document.isEmpty());
    }
}

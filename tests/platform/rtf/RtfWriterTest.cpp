#include "platform/rtf/Rtf.h"

#include "RtfTestSupport.h"

using namespace tarvik;
using namespace tarvik::test;
using doc::LineSpacingRule;

namespace {

class RtfWriterTest : public RtfTest {};

} // namespace

TEST_F(RtfWriterTest, ReportRoundTripsExactly) {
    QTextDocument original;
    buildReport(original);
    QByteArray written = writeRtf(original);

    QTextDocument read;
    readRtf(written, read);
    EXPECT_EQ(describe(read), describe(original));
    EXPECT_EQ(writeRtf(read), written);
}

TEST_F(RtfWriterTest, WritesWhatWordProcessorsExpect) {
    QTextDocument document;
    buildReport(document);
    QByteArray rtf = writeRtf(document);

    for (const char* expected : {
             "{\\rtf1\\ansi\\ansicpg936\\deff0\n",
             // the font table: 宋体 by its code page 936 bytes, then Times New Roman
             "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
             "{\\f1\\fnil\\fcharset0 Times New Roman;}}",
             "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green128\\blue0;\\red255\\green0\\blue0;}",
             "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440",
             // the title: centred, 22 pt bold 宋体, text as code page 936 bytes
             "\\pard\\qc\\sl240\\slmult1\\plain\\f0\\fs44\\cf1\\b \\'b8\\'d6\\'bd\\'ee",
             // first line 30 pt, 1.5 lines
             "\\pard\\qj\\fi600\\sl360\\slmult1",
             "\\plain\\f1\\fs24\\cf1\\sub d",
             "\\plain\\f1\\fs24\\cf1\\super 2",
             "\\plain\\f0\\fs32\\cf2 \\'c2\\'fa",
             "\\plain\\f0\\fs32\\cf3\\b \\'b2\\'bb",
             "\\pard\\ql\\fi600\\li480\\ri240\\sl360\\slmult1",
             // second bytes \ [ ] { } stay escaped; ॐ and 𠀀 (a surrogate pair) as \u
             "\\'81\\'5c\\'81\\'5b\\'81\\'5d\\'81\\'7b\\'81\\'7d \\u2384?\\u-10176?\\u-9216? "
             "\\{a\\\\b\\}\\tab\\'80",
             // a Western font gets every non-ASCII character as \u
             "\\f1\\fs24\\cf1 Times \\u20013?\\u25991? \\u176?\\u177?",
             "{\\pict\\jpegblip\\picw40\\pich30\\picwgoal2400\\pichgoal1800\nffd8ff",
             "{\\pict\\pngblip\\picw20\\pich10\\picwgoal1200\\pichgoal600\n89504e47",
             "\\pard\\qr\\sl240\\slmult1\\plain\\f0\\fs24\\cf1 \\'bc\\'c6",
         }) {
        EXPECT_TRUE(rtf.contains(expected)) << "missing: " << expected << "\nin:\n"
                                            << rtf.left(3000).toStdString();
    }
    // Every block is a paragraph, the last one too; nothing after the closing brace.
    EXPECT_EQ(rtf.count("\\par\n"), document.blockCount());
    EXPECT_TRUE(rtf.endsWith("\\par\n}\n"));
}

TEST_F(RtfWriterTest, ParagraphFormatsRoundTrip) {
    struct Row {
        Qt::Alignment alignment;
        LineSpacingRule rule;
        double value;
        const char* expected;
    };
    const Row rows[] = {
        {Qt::AlignLeft, LineSpacingRule::Single, 0,
         "\\pard\\ql\\fi-420\\li840\\ri210\\sl240\\slmult1"},
        {Qt::AlignHCenter, LineSpacingRule::OneAndHalf, 0,
         "\\pard\\qc\\fi-420\\li840\\ri210\\sl360\\slmult1"},
        {Qt::AlignRight, LineSpacingRule::Double, 0,
         "\\pard\\qr\\fi-420\\li840\\ri210\\sl480\\slmult1"},
        {Qt::AlignJustify, LineSpacingRule::Exactly, 18,
         "\\pard\\qj\\fi-420\\li840\\ri210\\sl-360\\slmult0"},
        {Qt::AlignLeft, LineSpacingRule::AtLeast, 12.5,
         "\\pard\\ql\\fi-420\\li840\\ri210\\sl250\\slmult0"},
        // twentieths of a line: 25 is 1.25 lines
        {Qt::AlignLeft, LineSpacingRule::Multiple, 25,
         "\\pard\\ql\\fi-420\\li840\\ri210\\sl300\\slmult1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.expected);
        QTextDocument original;
        DocumentBuilder(original)
            // a hanging first line
            .paragraph(row.alignment, -21, 42, 10.5, row.rule, row.value)
            .run(QStringLiteral("x"), kTimes, 10.5);
        QByteArray rtf = writeRtf(original);
        EXPECT_TRUE(rtf.contains(row.expected)) << rtf.toStdString();
        // half-point sizes survive
        EXPECT_TRUE(rtf.contains("\\fs21")) << rtf.toStdString();

        QTextDocument read;
        readRtf(rtf, read);
        EXPECT_EQ(describe(read), describe(original));
        EXPECT_EQ(writeRtf(read), rtf);
    }
}

TEST_F(RtfWriterTest, RunFormatsRoundTrip) {
    QTextCharFormat italic;
    doc::setFontName(italic, QStringLiteral("Arial"));
    italic.setFontItalic(true);
    QTextCharFormat underlinedStruck;
    doc::setFontName(underlinedStruck, kSong);
    doc::setCharset(underlinedStruck, doc::kCharsetGb2312);
    underlinedStruck.setFontUnderline(true);
    underlinedStruck.setFontStrikeOut(true);
    QTextCharFormat unnamed; // no font: the document's default font

    QTextDocument original;
    DocumentBuilder(original)
        .paragraph()
        .run(QStringLiteral("italic"), italic)
        .run(QStringLiteral("划线"), underlinedStruck)
        .run(QStringLiteral("一行\u2028两行"), unnamed);
    QByteArray rtf = writeRtf(original);
    EXPECT_TRUE(rtf.contains("{\\f2\\fnil\\fcharset0 Arial;}")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\plain\\f2\\cf1\\i italic")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\plain\\f0\\cf1\\ul\\strike \\'bb\\'ae")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\line\\'c1\\'bd")) << rtf.toStdString();

    QTextDocument read;
    readRtf(rtf, read);
    // A run without a font reads back in the default font, 宋体.
    EXPECT_EQ(describe(read), "P left fi=0 li=0 ri=0 spacing=0/0\n"
                              "  \"italic\" Arial/0 0pt #000000 italic\n"
                              "  \"划线\" 宋体/134 0pt #000000 underline strike\n"
                              "  \"一行<line>两行\" 宋体/134 0pt #000000\n");
    EXPECT_EQ(writeRtf(read), rtf);
}

// Chinese text goes out as code page 936 bytes a stretch at a time; a character the code page
// lacks, wherever it stands in the stretch, still goes out by itself as \u.
TEST_F(RtfWriterTest, ACharacterTheCodePageLacksInsideChineseTextIsWrittenByItself) {
    QTextCharFormat song;
    doc::setFontName(song, kSong);
    doc::setCharset(song, doc::kCharsetGb2312);
    const std::pair<QString, const char*> rows[] = {
        {QStringLiteral("钢ॐ筋"), "\\'b8\\'d6\\u2384?\\'bd\\'ee\\par"},
        {QStringLiteral("ॐ钢"), "\\u2384?\\'b8\\'d6\\par"},
        {QStringLiteral("钢ॐ"), "\\'b8\\'d6\\u2384?\\par"},
        {QStringLiteral("钢筋"), " \\'b8\\'d6\\'bd\\'ee\\par"},
    };
    for (const auto& [text, expected] : rows) {
        QTextDocument document;
        DocumentBuilder(document).paragraph().run(text, song);
        const QByteArray rtf = writeRtf(document);
        EXPECT_TRUE(rtf.contains(expected)) << text.toStdString() << "\n" << rtf.toStdString();
    }
}

TEST_F(RtfWriterTest, EmptyDocumentIsOneEmptyParagraph) {
    QTextDocument original;
    QByteArray rtf = writeRtf(original);
    EXPECT_EQ(rtf.count("\\par\n"), 1);

    QTextDocument read;
    read.setPlainText(QStringLiteral("old\nlines"));
    readRtf(rtf, read);
    EXPECT_EQ(read.blockCount(), 1);
    EXPECT_EQ(read.toPlainText(), QString());
    EXPECT_EQ(writeRtf(read), rtf);
}

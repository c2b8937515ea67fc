#include "platform/Error.h"
#include "platform/rtf/Rtf.h"

#include "RtfTestSupport.h"
#include "TestSupport.h"

using namespace tarvik;
using namespace tarvik::test;

namespace {

class RtfReaderTest : public RtfTest {};

QString dataPath(const char* name) {
    return QStringLiteral(TARVIK_RTF_TEST_DATA "/") + QString::fromLatin1(name);
}

} // namespace

TEST_F(RtfReaderTest, ReadsWhatAnotherWordProcessorSaved) {
    // Styles, document information and a generator note are skipped; \uc counts fallbacks;
    // a double-byte character's second byte may be a literal \ [ ] { }; the shape picture is
    // read and its metafile stand-in skipped; table cells are paragraphs for now; hidden text
    // is not read; a field shows its result.
    QByteArray rtf = readFile(dataPath("other-word-processor.rtf"));
    ASSERT_FALSE(rtf.isEmpty());
    QTextDocument document;
    readRtf(rtf, document);
    EXPECT_EQ(describe(document), "P centre fi=0 li=0 ri=0 spacing=1/0\n"
                                  "  \"钢筋支架\" 宋体/134 22pt #000000 bold\n"
                                  "P left fi=30 li=0 ri=0 spacing=4/18\n"
                                  "  \"荷载\" 宋体/134 12pt #000000\n"
                                  "  \"q\" Times New Roman/0 12pt #000000\n"
                                  "  \"d\" Times New Roman/0 12pt #000000 sub\n"
                                  "  \" = 1.2\" Times New Roman/0 12pt #000000\n"
                                  "  \"不满足\" 宋体/134 12pt #ff0000\n"
                                  "  \"满足\" 宋体/134 12pt #008000 italic\n"
                                  "  \"<tab>end<line>next\" Arial/0 0pt #000000\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"乗乕乚亄亇\" 宋体/134 0pt #000000\n"
                                  "P right fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"载力中文~<nbsp>x—y。\" 宋体/134 0pt #000000\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  [png 72 bytes b991a672 15x7.5pt]\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"A\" 宋体/134 0pt #000000\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"B\" 宋体/134 0pt #000000\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"link\" 宋体/134 0pt #ff0000 underline\n"
                                  "  \" after\" 宋体/134 0pt #000000\n"
                                  "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"黑体\" 黑体/134 0pt #000000\n");
}

TEST_F(RtfReaderTest, DecodesBytesByTheFontsCharacterSet) {
    // 0xD6 0xD0 is 中 in code page 936 and "ÖÐ" in code page 1252. A Western font follows the
    // document's \ansicpg; a font with its own character set uses that.
    struct Row {
        const char* rtf;
        const char* text;
    };
    const Row rows[] = {
        {"{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'d6\\'d0}", "中"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'d6\\'d0}", "ÖÐ"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0 \\'d6\\'d0}", "中"},
        // Big5: 中 is 0xA4 0xA4
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset136 MingLiU;}}\\f0 \\'a4\\'a4}", "中"},
        // no font table at all: code page 1252, where 0x80 is the euro sign
        {"{\\rtf1 \\'80 \\'e9}", "€ é"},
        // a lead byte left alone is not text
        {"{\\rtf1\\ansicpg936 \\'d6\\par}", "\xEF\xBF\xBD"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rtf);
        QTextDocument document;
        readRtf(row.rtf, document);
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(row.text));
    }
}

TEST_F(RtfReaderTest, DoubleByteCharactersTakeTheirAssociatedFormat) {
    // As some word processors save Chinese text: its font, size and weight follow \dbch, the
    // Latin letters around it keep \f and \fs.
    QTextDocument document;
    readRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Times New Roman;}{\\f1\\fcharset134 "
            "\\'cb\\'ce\\'cc\\'e5;}}\\pard\\plain\\rtlch\\af0\\afs30\\ltrch\\f0\\fs24\\dbch\\af1 "
            "{\\loch\\f0\\dbch\\afs44\\ab\\dbch \\u38050\\'3f\\u65292\\'3f AB}{\\loch\\f0 "
            "\\u31563\\'3f}\\par}",
            document);
    EXPECT_EQ(describe(document), "P left fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"钢，\" 宋体/134 22pt #000000 bold\n"
                                  "  \" AB\" Times New Roman/0 12pt #000000\n"
                                  "  \"筋\" 宋体/134 12pt #000000\n");
}

TEST_F(RtfReaderTest, MissingClosingBracesAtTheEndOfTheTextAreTolerated) {
    QTextDocument document;
    readRtf("{\\rtf1{\\fonttbl{\\f0\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\\pard\\qc\\f0\\fs24 "
            "\\'d6\\'d0\\par{\\b \\'ce\\'c4",
            document);
    EXPECT_EQ(describe(document), "P centre fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"中\" 宋体/134 12pt #000000\n"
                                  "P centre fi=0 li=0 ri=0 spacing=0/0\n"
                                  "  \"文\" 宋体/134 12pt #000000 bold\n");
}

TEST_F(RtfReaderTest, IgnoresWhatFollowsTheOutermostGroup) {
    QTextDocument document;
    readRtf(QByteArray("{\\rtf1 a\\par}}b{\\x\0\0", 20), document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("a"));
}

TEST_F(RtfReaderTest, DamagedInputRaisesAClearErrorAndLeavesTheDocumentEmpty) {
    struct Row {
        QByteArray rtf;
        const char* message;
    };
    const Row rows[] = {
        // plain text, not RTF
        {"Hello", "The file is not RTF: it does not start with {\\rtf"},
        // an empty file
        {"", "The file is not RTF: it does not start with {\\rtf"},
        // groups nested past the limit: the 257th open group starts at byte 261
        {"{\\rtf1" + QByteArray(300, '{'), "The RTF nests groups more than 256 deep at byte 261"},
        // \bin promises more bytes than the file has
        {"{\\rtf1{\\pict\\pngblip\\bin100 abc}}",
         "The RTF \\bin at byte 20 holds 100 bytes, past the end of the file"},
        // \bin promises more than any picture may hold, whatever follows
        {"{\\rtf1{\\pict\\pngblip\\bin40000000 abc}}",
         "The RTF \\bin at byte 20 holds 40000000 bytes, more than the limit of 32 MiB"},
        // \bin with a negative length
        {"{\\rtf1{\\pict\\pngblip\\bin-5 abc}}", "The RTF \\bin at byte 20 has a negative length"},
        // two \bin blocks of 20 MB make a picture of 40 MB
        {"{\\rtf1{\\pict\\pngblip\\bin20000000 " + QByteArray(20000000, 'x') + "\\bin20000000 " +
             QByteArray(20000000, 'x') + "}}",
         "The RTF picture at byte 20000033 is larger than 32 MiB"},
        // \' followed by a letter that is no hexadecimal digit
        {"{\\rtf1 a\\'4g}",
         "The RTF escape at byte 8 is not \\' followed by two hexadecimal digits"},
        // \' with one digit at the very end of the file
        {"{\\rtf1 a\\'4", "The RTF escape at byte 8 is not \\' followed by two hexadecimal digits"},
        // picture data that is not hexadecimal
        {"{\\rtf1{\\pict\\pngblip 89 5z}}",
         "The RTF picture data at byte 25 holds a character that is not a hexadecimal digit"},
        // a number beyond 32 bits
        {"{\\rtf1\\fs99999999999 a}",
         "The number of the RTF control word \\fs at byte 6 is out of range"},
        // a negative number one below the smallest 32-bit number
        {"{\\rtf1\\li-2147483649 a}",
         "The number of the RTF control word \\li at byte 6 is out of range"},
        // cut short in the font table: the text that would follow is missing
        {"{\\rtf1{\\fonttbl{\\f0 Arial;}",
         "The RTF file is cut short: it ends inside the font table"},
        // cut short in the colour table
        {"{\\rtf1{\\colortbl;\\red0", "The RTF file is cut short: it ends inside the colour table"},
        // cut short in a picture's data
        {"{\\rtf1 a{\\pict\\pngblip 8950", "The RTF file is cut short: it ends inside a picture"},
        // cut short in a group that is skipped
        {"{\\rtf1 a{\\info{\\title x}",
         "The RTF file is cut short: it ends inside the group \\info"},
        // a picture whose bytes are no picture
        {"{\\rtf1 a{\\pict\\pngblip 0102}}",
         "The RTF picture at byte 8 cannot be read: The picture is not a readable png image"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rtf.left(60).toStdString());
        QTextDocument document;
        document.setPlainText(QStringLiteral("old text"));
        try {
            readRtf(row.rtf, document);
            ADD_FAILURE() << "no error";
        } catch (const Error& error) {
            EXPECT_EQ(error.message().toStdString(), row.message);
        }
        EXPECT_TRUE(document.isEmpty());
    }
}

TEST_F(RtfReaderTest, SkipsUnknownAndBinaryContent) {
    QTextDocument document;
    readRtf(QByteArray("{\\rtf1{\\*\\unknown {nested} \\bin3 }}}text}a{\\*\\bkmkstart x}b"
                       "{\\pict\\wmetafile8\\bin2 \xFF\xFF}\\futureword-12 c\\par}"),
            document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("abc"));
}

TEST_F(RtfReaderTest, PicturesPastThePixelLimitOrThePictureBudgetAreRefused) {
    // One-bit pictures keep the file small, yet each is shown as 32-bit pixels like any other.
    auto picture = [](int width, int height) {
        return "{\\pict\\pngblip " +
               encodedImage("PNG", width, height, Qt::black, QImage::Format_Mono).toHex() + "}";
    };
    const QByteArray head = "{\\rtf1 a"; // the first picture starts at byte 8
    const QByteArray atLimit = picture(8000, 5000);
    const QByteArray large = picture(6000, 6000); // 144,000,000 bytes shown
    struct Row {
        QByteArray rtf;
        QString message; // empty when the file reads
    };
    const Row rows[] = {
        // exactly 40 megapixels
        {head + atLimit + "}", {}},
        // one row more
        {head + picture(8000, 5001) + "}",
         QStringLiteral("The RTF picture at byte 8 cannot be read: The picture has 8000x5001 "
                        "pixels, more than the limit of 40 megapixels")},
        // one large picture fits the budget of 256 MiB, a second one does not
        {head + large + "}", {}},
        {head + large + " b" + large + "}",
         QStringLiteral("The RTF picture at byte %1 would make the file's pictures take more "
                        "than 256 MiB once decoded")
             .arg(head.size() + large.size() + 2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        QTextDocument document;
        try {
            readRtf(row.rtf, document);
            EXPECT_TRUE(row.message.isEmpty()) << "no error";
            EXPECT_EQ(document.toPlainText(), QStringLiteral("a") + QChar(0xFFFC));
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), row.message);
            EXPECT_TRUE(document.isEmpty());
        }
    }
}

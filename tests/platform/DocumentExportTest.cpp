/*
 * Tests of saveDocument, documentBytes and DocumentConversions. The report built by fillReport is
 * saved as text, HTML, ODT and PDF, with the format chosen from the file's extension. The output
 * is checked as raw bytes, through the PDF tools and through unzip. A failing save must throw
 * Error and leave no file behind. Conversions run apart from the calling thread must give each
 * document its own bytes, in the order they were submitted, and a failure must surface only when
 * the bytes are taken.
 */
#include "platform/DocumentConversions.h"
#include "platform/DocumentExport.h"
#include "platform/DocumentModel.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

#include "PdfTools.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QProcess>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::readFile;
using tarvik::test::writeFile;

namespace {

// A short report: a bold title, body text, a line with a superscript, a picture.
void fillReport(QTextDocument& document) {
    // RichEdit edits the document in place, and the caret format applies to the text appended
    // after it.
    RichEdit editor(document);
    QTextCharFormat body;
    doc::setFontName(body, QStringLiteral("宋体"));
    body.setFontPointSize(12);
    QTextCharFormat title = body;
    title.setFontWeight(QFont::Bold);
    editor.setCaretFormat(title);
    editor.appendLine(QStringLiteral("钢筋支架计算书"));
    editor.setCaretFormat(body);
    editor.appendLine(QStringLiteral("σ=215.00 N/mm2 ≤ f，满足要求"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    editor.appendLine(QStringLiteral("  "));
    // lineIndex(2) is taken as the start of the third line, so +2 places the picture just after
    // that line's two spaces.
    editor.setCaret(editor.lineIndex(2) + 2);
    editor.insertPicture(doc::Picture{bytes, QStringLiteral("png"), 0, 0});
}

class DocumentExportTest : public ::testing::Test {
protected:
    // Each test starts from a fresh report, and m_dir and its files are removed when the test
    // ends.
    void SetUp() override { fillReport(m_document); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTextDocument m_document;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DocumentExportTest, PlainTextHasAParagraphALineAndNoPictures) {
    saveDocument(m_document, path("report.txt"));
    // The picture leaves no trace in plain text; each line ends in a newline.
    EXPECT_EQ(QString::fromUtf8(readFile(path("report.txt"))),
              QStringLiteral("钢筋支架计算书\nσ=215.00 N/mm2 ≤ f，满足要求\n  \n\n"));
}

TEST_F(DocumentExportTest, HtmlCarriesItsPictures) {
    saveDocument(m_document, path("report.html"));
    QString html = QString::fromUtf8(readFile(path("report.html")));
    EXPECT_TRUE(html.contains(QStringLiteral("钢筋支架计算书")));
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,")));
}

TEST_F(DocumentExportTest, OfficeAndPdfFilesAreWhatTheyClaim) {
    saveDocument(m_document, path("report.odt"));
    // An ODT file is a zip archive, and its bytes begin with "PK".
    EXPECT_TRUE(readFile(path("report.odt")).startsWith("PK"));
    // An upper-case extension is accepted as well.
    saveDocument(m_document, path("report.PDF"));
    QByteArray pdf = readFile(path("report.PDF"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));

    // The text comes out of the PDF as it was written: no missing glyphs, no radicals in place
    // of the ideographs that share their glyphs (支, 足), no digits lost after a Greek letter.
    QString text = tarvik::test::pdfText(path("report.PDF"));
    EXPECT_TRUE(text.contains(QStringLiteral("钢筋支架计算书\nσ=215.00 N/mm2 ≤ f，满足要求\n")))
        << text.toStdString();
}

TEST_F(DocumentExportTest, PdfNamesTheReportAndKeepsItsPage) {
    // The subject holds parentheses and a backslash, the characters a PDF literal string must
    // escape; they must come back unchanged.
    doc::setDocumentInfo(m_document,
                         {QStringLiteral("钢筋支架计算书"), QStringLiteral("钢筋支架(2) \\")});
    saveDocument(m_document, path("report.pdf"));
    QMap<QString, QString> info = tarvik::test::pdfInfo(path("report.pdf"));
    EXPECT_EQ(info.value(QStringLiteral("Title")).toStdString(), "钢筋支架计算书");
    EXPECT_EQ(info.value(QStringLiteral("Subject")).toStdString(), "钢筋支架(2) \\");
    EXPECT_EQ(info.value(QStringLiteral("Creator")).toStdString(), "Tarvik 3.5.0.12");
    EXPECT_EQ(info.value(QStringLiteral("Producer")).toStdString(), "Tarvik 3.5.0.12");
    EXPECT_EQ(info.value(QStringLiteral("Page size")).toStdString(), "595 x 842 pts (A4)");
    // The objects after the information moved with the subject, and the file says where.
    EXPECT_EQ(info.value(QStringLiteral("errors")).toStdString(), "");

    // The report's margins: 90 pt (1800 twips) left, 72 pt (1440 twips) above the first line.
    QString boxes = tarvik::test::pdfText(path("report.pdf"), {QStringLiteral("-bbox")});
    // Takes the box of the first word in the -bbox output. xMin must be the 90 pt left margin, and
    // yMin must lie between the 72 pt top margin and 90.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\""));
    QRegularExpressionMatch first = word.match(boxes);
    ASSERT_TRUE(first.hasMatch()) << boxes.toStdString();
    EXPECT_NEAR(first.captured(1).toDouble(), 90.0, 0.01);
    EXPECT_GE(first.captured(2).toDouble(), 72.0 - 0.01);
    EXPECT_LT(first.captured(2).toDouble(), 90.0);
}

// Five names in two weights give ten lines in one PDF. Every font the PDF lists must be embedded.
TEST(DocumentExportFaces, EveryNameOfTheReportFontsDrawsInTheSerifFaces) {
    // 宋体, the names other documents give it, and Times New Roman; each regular and bold.
    const char* const names[] = {"宋体", "SimSun", "新宋体", "NSimSun", "Times New Roman"};
    QTextDocument document;
    RichEdit editor(document);
    for (const char* name : names) {
        for (QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            QTextCharFormat format;
            doc::setFontName(format, QString::fromUtf8(name));
            format.setFontPointSize(12);
            format.setFontWeight(weight);
            editor.setCaretFormat(format);
            editor.appendLine(QStringLiteral("钢筋支架 σ=215.00 N/mm2，满足要求；（1）"));
        }
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("faces.pdf"));
    saveDocument(document, path);

    QStringList faces;
    for (const tarvik::test::PdfFont& font : tarvik::test::pdfFonts(path)) {
        faces << font.name;
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
    }
    // Sorted so that the comparison does not depend on the order in which pdfFonts lists the
    // fonts.
    faces.sort();
    // Real bold faces, and no sans-serif face for any character.
    EXPECT_EQ(faces.join(' ').toStdString(),
              "LiberationSerif LiberationSerif-Bold NotoSerifCJKsc-Bold NotoSerifCJKsc-Regular");
}

TEST_F(DocumentExportTest, AFailedSaveLeavesTheOldFileAndNoPartialOne) {
    writeFile(path("old.txt"), "old");
    // .doc and a name without an extension are refused. A path under a regular file cannot become
    // a folder.
    EXPECT_THROW(saveDocument(m_document, path("old.doc")), Error);
    EXPECT_THROW(saveDocument(m_document, path("noextension")), Error);
    writeFile(path("blocker"), "not a folder");
    EXPECT_THROW(saveDocument(m_document, path("blocker/report.txt")), Error);
    EXPECT_EQ(readFile(path("old.txt")), QByteArray("old"));
    // Hidden is included, so any partial or temporary file left behind would show in the listing.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("blocker"), QStringLiteral("old.txt")}));
}

TEST_F(DocumentExportTest, EveryFormatShowsTheFontTheModelNames) {
    // The layout behind the PDF and the printout takes its font from here.
    QTextCharFormat title = m_document.begin().begin().fragment().charFormat();
    EXPECT_EQ(title.font().family(), QStringLiteral("宋体"));
    EXPECT_TRUE(QString::fromUtf8(documentBytes(m_document, QStringLiteral("html")))
                    .contains(QStringLiteral("font-family:'宋体'")));
    QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    ASSERT_FALSE(unzip.isEmpty()) << "unzip is missing; scripts/install-deps installs it";
    saveDocument(m_document, path("report.odt"));
    QProcess process;
    // -p writes content.xml from the archive to standard output. The wait below gives up after 30
    // seconds.
    process.start(unzip, {QStringLiteral("-p"), path("report.odt"), QStringLiteral("content.xml")});
    ASSERT_TRUE(process.waitForFinished(30000));
    QString content = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("fo:font-family=\"宋体\"")))
        << content.toStdString();
}

// Documents converted on workers come back each with its own bytes, in the order given, while
// the caller frees and builds documents on its own thread.
TEST(DocumentConversionsTest, EachDocumentGetsItsOwnBytes) {
    // Builds the report plus one numbered line. It is called again at comparison time to make a
    // fresh, equal document.
    auto numbered = [](int number) {
        auto document = std::make_unique<QTextDocument>();
        fillReport(*document);
        RichEdit(*document).appendLine(QStringLiteral("第%1号").arg(number));
        return document;
    };
    QTemporaryDir dir;
    for (const char* format : {"rtf", "pdf"}) {
        SCOPED_TRACE(format);
        constexpr int kDocuments = 9;
        std::vector<std::shared_future<QByteArray>> results;
        {
            // The converter lives only in this block, so the futures are read after it is
            // destroyed and must still hold their bytes.
            DocumentConversions conversions(QString::fromLatin1(format), 3);
            for (int i = 0; i < kDocuments; ++i) {
                results.push_back(conversions.convert(numbered(i)));
            }
        }
        for (int i = 0; i < kDocuments; ++i) {
            // get waits for that document's result. Index i matches the order of the convert
            // calls.
            const QByteArray bytes = results[static_cast<size_t>(i)].get();
            if (QLatin1String(format) == QLatin1String("rtf")) {
                // RTF must match, byte for byte, the bytes of a direct conversion. A PDF is
                // checked instead through its text, one file per document.
                EXPECT_EQ(bytes, documentBytes(*numbered(i), QStringLiteral("rtf"))) << i;
            } else {
                const QString file = dir.filePath(QStringLiteral("%1.pdf").arg(i));
                writeFile(file, bytes);
                const QString text = tarvik::test::pdfText(file);
                EXPECT_TRUE(text.contains(QStringLiteral("第%1号").arg(i))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("满足要求"))) << text.toStdString();
            }
        }
    }
}

TEST(DocumentConversionsTest, AFailedConversionRaisesWhereItsBytesAreTaken) {
    // "doc" is a format saveDocument refuses. convert itself does not throw; the Error is raised
    // by get.
    DocumentConversions conversions(QStringLiteral("doc"));
    std::shared_future<QByteArray> bytes = conversions.convert(std::make_unique<QTextDocument>());
    EXPECT_THROW(bytes.get(), Error);
}

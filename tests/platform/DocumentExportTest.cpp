#include "platform/DocumentExport.h"
#include "platform/DocumentModel.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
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

// A short report: a title, body text, a line with a superscript, a picture.
void fillReport(QTextDocument& document) {
    RichEdit editor(document);
    QTextCharFormat body;
    doc::setFontName(body, QStringLiteral("宋体"));
    body.setFontPointSize(12);
    editor.setCaretFormat(body);
    editor.appendLine(QStringLiteral("钢筋支架计算书"));
    editor.appendLine(QStringLiteral("σ=215.00 N/mm2 ≤ f，满足要求"));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    editor.appendLine(QStringLiteral("  "));
    editor.setCaret(editor.lineIndex(2) + 2);
    editor.insertPicture(doc::Picture{bytes, QStringLiteral("png"), 0, 0});
}

class DocumentExportTest : public ::testing::Test {
protected:
    void SetUp() override { fillReport(m_document); }
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    QTextDocument m_document;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(DocumentExportTest, PlainTextHasAParagraphALineAndNoPictures) {
    saveDocument(m_document, path("report.txt"));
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
    EXPECT_TRUE(readFile(path("report.odt")).startsWith("PK"));
    saveDocument(m_document, path("report.PDF"));
    QByteArray pdf = readFile(path("report.PDF"));
    EXPECT_TRUE(pdf.startsWith("%PDF-"));

    // The Chinese text must come out of the PDF as text, not as missing glyphs.
    QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        GTEST_SKIP() << "pdftotext is not installed";
    }
    QProcess process;
    process.start(pdftotext, {path("report.PDF"), QStringLiteral("-")});
    ASSERT_TRUE(process.waitForFinished(30000));
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("钢筋支架计算书"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("满足要求"))) << text.toStdString();
}

TEST_F(DocumentExportTest, AFailedSaveLeavesTheOldFileAndNoPartialOne) {
    writeFile(path("old.txt"), "old");
    EXPECT_THROW(saveDocument(m_document, path("old.doc")), Error);
    EXPECT_THROW(saveDocument(m_document, path("noextension")), Error);
    writeFile(path("blocker"), "not a folder");
    EXPECT_THROW(saveDocument(m_document, path("blocker/report.txt")), Error);
    EXPECT_EQ(readFile(path("old.txt")), QByteArray("old"));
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
    if (unzip.isEmpty()) {
        GTEST_SKIP() << "unzip is not installed";
    }
    saveDocument(m_document, path("report.odt"));
    QProcess process;
    process.start(unzip, {QStringLiteral("-p"), path("report.odt"), QStringLiteral("content.xml")});
    ASSERT_TRUE(process.waitForFinished(30000));
    QString content = QString::fromUtf8(process.readAllStandardOutput());
    EXPECT_TRUE(content.contains(QStringLiteral("fo:font-family=\"宋体\"")))
        << content.toStdString();
}

// What we write must open in another word processor, and what it saves must read back.
#include "platform/rtf/Rtf.h"

#include "OfficeTools.h"
#include "PdfTools.h"
#include "RtfStructureSupport.h"
#include "RtfTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class RtfInteropTest : public RtfTest {
protected:
    void SetUp() override {
        m_soffice = sofficeProgram();
        if (m_soffice.isEmpty()) {
            GTEST_SKIP() << "soffice is not installed (package libreoffice-writer-nogui)";
        }
        ASSERT_TRUE(m_dir.isValid());
    }

    // Converts the file with LibreOffice; the result's bytes, or empty on failure.
    QByteArray convert(const QString& input, const QString& filter, const QString& extension) {
        return convertWithLibreOffice(m_soffice, input, filter, extension, m_dir.path());
    }

    QString writeReport(QTextDocument& document) {
        buildReport(document);
        QString path = m_dir.filePath(QStringLiteral("report.rtf"));
        writeFile(path, writeRtf(document));
        return path;
    }

    // The paragraphs' texts as a person sees them; pictures are not text.
    static QStringList paragraphTexts(const QTextDocument& document) {
        QStringList texts;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            texts += block.text().remove(QChar::ObjectReplacementCharacter);
        }
        return texts;
    }

    QString m_soffice;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(RtfInteropTest, LibreOfficeShowsTheSameText) {
    QTextDocument document;
    QString path = writeReport(document);
    QByteArray text = convert(path, QStringLiteral("txt:Text"), QStringLiteral("txt"));
    if (text.startsWith("\xEF\xBB\xBF")) {
        text.remove(0, 3);
    }
    QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    EXPECT_EQ(lines, paragraphTexts(document));
}

TEST_F(RtfInteropTest, WhatLibreOfficeSavesReadsBack) {
    QTextDocument document;
    QString path = writeReport(document);
    QByteArray saved = convert(path, QStringLiteral("rtf"), QStringLiteral("rtf"));
    ASSERT_FALSE(saved.isEmpty());
    QTextDocument read;
    readRtf(saved, read);
    EXPECT_EQ(paragraphTexts(read), paragraphTexts(document));
    // The title's size and weight come back, though saved as those of Chinese text.
    QTextCharFormat title = read.begin().begin().fragment().charFormat();
    EXPECT_EQ(doc::fontSizePoints(title), 22);
    EXPECT_TRUE(doc::isBold(title));
}

TEST_F(RtfInteropTest, LibreOfficeReadsTablesBreaksHeadingsAndTheContentsField) {
    QTextDocument document;
    buildStructuredDocument(document);
    QString path = m_dir.filePath(QStringLiteral("scheme.rtf"));
    writeFile(path, writeRtf(document));

    // Where a word processor widens the blanks between a heading's number and its title is its
    // own affair: blanks of any width are left out before comparing.
    auto withoutBlanks = [](QString text) {
        text.removeIf([](QChar ch) { return ch.isSpace() && ch != u'\n' && ch != u'\t'; });
        return text;
    };

    // The text in reading order: cover, contents, headings, the cells row by row.
    QString text = withoutBlanks(
        QString::fromUtf8(convert(path, QStringLiteral("txt:Text"), QStringLiteral("txt"))));
    const QStringList order = {
        QStringLiteral("施工方案"),
        QStringLiteral("第一节  编制依据\t2"),
        QStringLiteral("（一）钢材\t4"),
        QStringLiteral("第一节  编制依据"),
        QStringLiteral("工程名称"),
        QStringLiteral("部位"),
        QStringLiteral("支架"),
        QStringLiteral("参数"),
        QStringLiteral("q=1.22"),
        QStringLiteral("second line"),
        QStringLiteral("简图"),
        QStringLiteral("合格"),
        QStringLiteral("材料"),
        QStringLiteral("Q235"),
        QStringLiteral("结论"),
        QStringLiteral("新的一页"),
        QStringLiteral("第二节  工程概况"),
    };
    qsizetype at = 0;
    for (const QString& piece : order) {
        qsizetype found = text.indexOf(withoutBlanks(piece), at);
        EXPECT_GE(found, at) << piece.toStdString() << " after " << at << " in\n"
                             << text.toStdString();
        at = std::max(found, at);
    }

    // Its PDF: the contents with the page numbers it shows, each heading on that page, the
    // page and section breaks kept.
    QString pdfPath = m_dir.filePath(QStringLiteral("out-pdf/scheme.pdf"));
    ASSERT_FALSE(convert(path, QStringLiteral("pdf"), QStringLiteral("pdf")).isEmpty());
    EXPECT_EQ(pdfInfo(pdfPath).value(QStringLiteral("Pages")), QStringLiteral("4"));
    auto page = [&pdfPath, &withoutBlanks](int number) {
        QString n = QString::number(number);
        return withoutBlanks(pdfText(pdfPath, {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                               QStringLiteral("-l"), n}));
    };
    static const QRegularExpression entry(
        QStringLiteral("(第一节编制依据|第二节工程概况)\\.+(\\d)"));
    QString first = page(1);
    int entries = 0;
    for (auto match = entry.globalMatch(first); match.hasNext(); ++entries) {
        QRegularExpressionMatch found = match.next();
        EXPECT_TRUE(page(found.captured(2).toInt()).contains(found.captured(1)))
            << found.captured(0).toStdString();
    }
    EXPECT_EQ(entries, 2) << first.toStdString();
    EXPECT_TRUE(page(3).contains(QStringLiteral("新的一页")));
}

TEST_F(RtfInteropTest, WhatLibreOfficeSavesOfAStructuredDocumentReadsBack) {
    QTextDocument document;
    buildStructuredDocument(document);
    QString path = m_dir.filePath(QStringLiteral("scheme.rtf"));
    writeFile(path, writeRtf(document));
    QByteArray saved = convert(path, QStringLiteral("rtf"), QStringLiteral("rtf"));
    ASSERT_FALSE(saved.isEmpty());
    QTextDocument read;
    readRtf(saved, read);
    const QString structure = QString::fromStdString(describeStructure(read));
    // the table cell for cell: merges, borders, alignment, runs and the picture
    QString original = QString::fromStdString(describeStructure(document));
    QString table = original.mid(original.indexOf(QStringLiteral("Table ")));
    table = table.left(table.indexOf(QStringLiteral("P outline=2")));
    EXPECT_TRUE(structure.contains(table)) << structure.toStdString();
    for (const char* expected : {
             "Margins 71 71 72 72\n",
             // the contents field with its entries
             "  P tab=right452.8/1 \"第一节  编制依据<tab>2\"\n",
             "  P tab=right452.8/1 \"（一）钢材<tab>4\"\n",
             // breaks and heading styles
             "P page \"新的一页\"\n",
             "P section heading=1",
             "P heading=3 \"（一）钢材\"\n",
         }) {
        EXPECT_TRUE(structure.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(structure.contains(QStringLiteral("\nFrame "))) << structure.toStdString();
}

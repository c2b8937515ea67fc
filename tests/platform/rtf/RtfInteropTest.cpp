// What we write must open in another word processor, and what it saves must read back.
#include "platform/rtf/Rtf.h"

#include "OfficeTools.h"
#include "RtfTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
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

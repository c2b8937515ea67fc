// The template archive and the cover as the build stages them, read the way the plug-in reads
// them: the archive through the extraction unit, the chapters through our RTF reader, the
// placeholders as the chapter merge looks for them.
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/IniFile.h"
#include "platform/SchemeArchive.h"
#include "platform/TemplateArchive.h"
#include "platform/rtf/Rtf.h"

#include "OfficeTools.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

using namespace tarvik;
using tarvik::test::readFile;

namespace {

const QString kArchive = QString::fromUtf8(TARVIK_SCHEME_ARCHIVE);
const QString kCover = QString::fromUtf8(TARVIK_SCHEME_COVER);
const QString kSources = QString::fromUtf8(TARVIK_SCHEME_SOURCES);

// A placeholder as a chapter file holds it: "[*" key "*]" with every byte of a double-byte
// character written \'xx.
QByteArray escapedPlaceholder(const QString& key) {
    QByteArray escaped = "[*";
    for (char byte : toCp936(key)) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80) {
            escaped += "\\'" + QByteArray::number(value, 16).rightJustified(2, '0');
        } else {
            escaped += byte;
        }
    }
    return escaped + "*]";
}

// The paragraphs a chapter's source gives, in order: {text, is a sub-heading}.
std::vector<std::pair<QString, bool>> sourceParagraphs(int chapter) {
    const QString path =
        QDir(kSources).filePath(QStringLiteral("%1.txt").arg(chapter, 2, 10, QLatin1Char('0')));
    std::vector<std::pair<QString, bool>> paragraphs;
    for (QString line : QString::fromUtf8(readFile(path)).split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("# "))) {
            paragraphs.emplace_back(line.mid(2).trimmed(), true);
        } else if (!line.isEmpty()) {
            paragraphs.emplace_back(line, false);
        }
    }
    return paragraphs;
}

class SchemeDataTest : public tarvik::test::TemporaryFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        extractArchive(kArchive, QString::fromLatin1(scheme::kArchivePassword), templates());
    }
    QString templates() const { return path("tmp"); }
    QString chapterFile(int chapter) const {
        return templates() + QStringLiteral("/%1.rtf").arg(chapter);
    }
};

TEST_F(SchemeDataTest, ArchiveHoldsTheTenChaptersAndScheme) {
    EXPECT_EQ(QFileInfo(kArchive).fileName(), scheme::archiveFileName());
    QStringList expected = {QStringLiteral("Scheme.ini")};
    for (int chapter = 1; chapter <= 10; ++chapter) {
        expected << QStringLiteral("%1.rtf").arg(chapter);
    }
    QStringList found = QDir(templates()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    expected.sort();
    found.sort();
    EXPECT_EQ(found, expected);
}

TEST_F(SchemeDataTest, ChaptersReadBackAsTheirSourcesWithTheSchemeLook) {
    static const QRegularExpression unicodeEscape(QStringLiteral("\\\\u-?\\d"));
    for (int chapter = 1; chapter <= 10; ++chapter) {
        SCOPED_TRACE(chapter);
        const QByteArray rtf = readFile(chapterFile(chapter));
        // Every Chinese character as \'xx escapes of code page 936: no raw byte, no \u.
        EXPECT_FALSE(std::any_of(rtf.begin(), rtf.end(), [](char byte) {
            return static_cast<unsigned char>(byte) >= 0x80;
        }));
        EXPECT_FALSE(QString::fromLatin1(rtf).contains(unicodeEscape));

        QTextDocument document;
        readRtf(rtf, document);
        const auto paragraphs = sourceParagraphs(chapter);
        ASSERT_EQ(document.blockCount(), static_cast<int>(paragraphs.size()));
        QTextBlock block = document.begin();
        for (const auto& [text, heading] : paragraphs) {
            ASSERT_EQ(block.text(), text);
            const QTextCharFormat format = block.begin().fragment().charFormat();
            EXPECT_EQ(doc::fontName(format), QStringLiteral("宋体")) << text.toStdString();
            EXPECT_EQ(doc::fontSizePoints(format), 12) << text.toStdString();
            EXPECT_EQ(doc::isBold(format), heading) << text.toStdString();
            EXPECT_EQ(doc::firstLineIndentPoints(block.blockFormat()), heading ? 0 : 24)
                << text.toStdString();
            block = block.next();
        }
    }
}

TEST_F(SchemeDataTest, SchemeIniNamesThePlaceholdersOfTheChapters) {
    const IniFile ini(templates() + QStringLiteral("/Scheme.ini"));
    EXPECT_EQ(ini.sections(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(ini.keys(QStringLiteral("1")), QStringList{QStringLiteral("工程名称")});
    // In the order the overview chapter's values come; the construction company twice, under
    // two names, since a section never lists a key twice.
    EXPECT_EQ(
        ini.keys(QStringLiteral("2")),
        (QStringList{
            QStringLiteral("工程名称"), QStringLiteral("建设地点"), QStringLiteral("结构类型"),
            QStringLiteral("地上层数"), QStringLiteral("地下层数"), QStringLiteral("建筑高度"),
            QStringLiteral("标准层层高"), QStringLiteral("总建筑面积"), QStringLiteral("总工期"),
            QStringLiteral("施工单位"), QStringLiteral("建设单位"), QStringLiteral("设计单位"),
            QStringLiteral("勘察单位"), QStringLiteral("监理单位"), QStringLiteral("总承包单位"),
            QStringLiteral("项目经理"), QStringLiteral("技术负责人"), QStringLiteral("工程简介")}));
    EXPECT_EQ(ini.keys(QStringLiteral("4")), QStringList{QStringLiteral("支架做法")});

    for (const QString& section : ini.sections()) {
        // The merge finds a placeholder without regard to letter case.
        const QByteArray chapter = readFile(chapterFile(section.toInt())).toLower();
        for (const QString& key : ini.keys(section)) {
            EXPECT_TRUE(chapter.contains(escapedPlaceholder(key).toLower()))
                << "chapter " << section.toStdString() << " lacks " << key.toStdString();
        }
    }
}

TEST_F(SchemeDataTest, CoverHoldsItsPlaceholdersAsPlainText) {
    const QByteArray rtf = readFile(kCover);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    QTextDocument document;
    readRtf(rtf, document);
    const QString text = document.toPlainText();
    for (const QString& placeholder : {QStringLiteral("[*工程名*]"), QStringLiteral("[*方案名*]"),
                                       QStringLiteral("[*施工单位*]")}) {
        SCOPED_TRACE(placeholder.toStdString());
        EXPECT_EQ(text.count(placeholder), 1);
        // Unbroken: one run, so that a find in the word processor meets it whole.
        const QTextBlock block = document.find(placeholder).block();
        bool whole = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            whole = whole || it.fragment().text().contains(placeholder);
        }
        EXPECT_TRUE(whole);
        EXPECT_TRUE(block.blockFormat().alignment() & Qt::AlignHCenter);
    }
    // The title lines are large.
    const QTextBlock title = document.find(QStringLiteral("[*方案名*]")).block();
    EXPECT_GE(doc::fontSizePoints(title.begin().fragment().charFormat()), 26);
    const QTextBlock project = document.find(QStringLiteral("[*工程名*]")).block();
    EXPECT_GE(doc::fontSizePoints(project.begin().fragment().charFormat()), 22);
}

TEST_F(SchemeDataTest, LibreOfficeOpensAChapterAndTheCover) {
    const QString soffice = tarvik::test::sofficeProgram();
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "soffice is not installed (package libreoffice-writer-nogui)";
    }
    const QString method = chapterFile(4);
    QString text = QString::fromUtf8(tarvik::test::convertWithLibreOffice(
        soffice, method, QStringLiteral("txt:Text"), QStringLiteral("txt"), path("office")));
    EXPECT_TRUE(text.contains(sourceParagraphs(4).front().first)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[*支架做法*]"))) << text.toStdString();

    // The cover is rich text under a word processor's name; LibreOffice goes by the content.
    const QString cover = path("cover.doc");
    ASSERT_TRUE(QFile::copy(kCover, cover));
    text = QString::fromUtf8(tarvik::test::convertWithLibreOffice(
        soffice, cover, QStringLiteral("txt:Text"), QStringLiteral("txt"), path("office")));
    for (const char* placeholder : {"[*工程名*]", "[*方案名*]专项施工方案", "[*施工单位*]"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(placeholder))) << text.toStdString();
    }
}

// Data the plug-in could not use as meant stops the build, naming what is wrong.
TEST(SchemeGeneratorTest, RefusesSourcesThePluginCouldNotUse) {
    struct Case {
        const char* file;
        const char* find;    // in the file as shipped
        const char* replace; // the fault
        const char* message;
    };
    const std::vector<Case> cases = {
        {"03.txt", "1.项目技术负责人", "1.[*项目名称*]项目技术负责人",
         "Chapter 3 holds the placeholder \"项目名称\", which [3] of %1/Scheme.ini does not list"},
        {"Scheme.ini",
         "建设地点=", "建设地点=\n工程名称=", "%1/Scheme.ini: [2] lists \"工程名称\" twice"},
        {"Scheme.ini", "[4]", "[4]\n备注=",
         "%1/Scheme.ini: [4] lists \"备注\", which chapter 4 does "
         "not hold"},
        {"Scheme.ini", "[4]", "[04]", "%1/Scheme.ini: section [04] names no chapter"},
        {"05.txt", "设计要求", "设计要求😀",
         "%1/05.txt:1: a character is missing from code page 936"},
        {"06.txt", "主控项目", "主控项目[*", "%1/06.txt:1: a placeholder is not closed"},
        {"cover.txt", "[*施工单位*]", "[*施工单位*][*施工单位*]",
         "%1/cover.txt: \"[*施工单位*]\" must appear exactly once"},
        {"cover.txt", "36 c b", "36 x b", "%1/cover.txt:6: expected \"size c|l b|- text\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir work;
        const QString sources = work.filePath(QStringLiteral("scheme"));
        ASSERT_TRUE(QDir().mkpath(sources));
        QDirIterator it(kSources, QDir::Files);
        while (it.hasNext()) {
            it.next();
            ASSERT_TRUE(QFile::copy(it.filePath(), sources + u'/' + it.fileName()));
        }
        const QString changed = sources + u'/' + QString::fromUtf8(c.file);
        QByteArray bytes = readFile(changed);
        ASSERT_TRUE(bytes.contains(c.find));
        bytes.replace(c.find, c.replace);
        QFile::remove(changed);
        tarvik::test::writeFile(changed, bytes);

        QProcess generator;
        generator.start(QString::fromUtf8(TARVIK_SCHEME_GENERATOR),
                        {sources, work.filePath(QStringLiteral("a.dat")),
                         work.filePath(QStringLiteral("c.doc"))});
        ASSERT_TRUE(generator.waitForFinished(60000));
        EXPECT_EQ(generator.exitCode(), 1);
        EXPECT_EQ(QString::fromUtf8(generator.readAllStandardError()).trimmed().split(u'\n').last(),
                  QStringLiteral("tarvik-schemegen: ") + QString::fromUtf8(c.message).arg(sources));
        EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("a.dat"))));
        EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("c.doc"))));
    }
}

} // namespace

// The construction-scheme document: its writers on small templates of our own, and the rebar
// support form's scheme button on the staged template archive and cover, written through the
// word-processor stand-in and read back as the user's word processor and LibreOffice read it.
#include "forms/SchemeWriter.h"

#include "FormTestSupport.h"
#include "HostFolderTest.h"
#include "OfficeTools.h"
#include "PdfTools.h"
#include "WindowTestSupport.h"

#include "forms/SteelBracketForm.h"
#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "output/preview/OutputFile.h"
#include "output/util/Folders.h"
#include "output/util/Messages.h"
#include "platform/CrashReporter.h"
#include "platform/DocumentStructure.h"
#include "platform/Edition.h"
#include "platform/Registry.h"
#include "platform/RichEdit.h"
#include "platform/RichTransfer.h"
#include "platform/SchemeArchive.h"
#include "platform/office/OfficeHandOff.h"
#include "platform/office/WordApplication.h"
#include "platform/office/WordConstants.h"
#include "platform/rtf/Rtf.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A project name with Latin capitals, as a site engineer types it.
const char kProjectName[] = "ABC Tower 北区";
const char kCompany[] = "XY Construction 第三工程公司";

void fillProject(TProjectInfo* info) {
    static const QByteArray name = toCp936(QString::fromUtf8(kProjectName));
    static const QByteArray company = toCp936(QString::fromUtf8(kCompany));
    static const QByteArray site = toCp936(QStringLiteral("滨江路88号"));
    info->ProjectName = name.constData();
    info->ConstructionCompany = company.constData();
    info->ConstructionSite = site.constData();
    info->StoreysAboveGround = 28;
    info->StoreysBelowGround = 2;
    info->BuildingHeight = 99.6;
    info->ConstructionPeriod = 540;
    info->IncludeInReport = 1;
}

// One paragraph per text in 宋体 (GB2312), as the chapter templates are written.
QByteArray richText(const QStringList& paragraphs) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat song;
    doc::setFontName(song, QStringLiteral("宋体"));
    doc::setCharset(song, doc::kCharsetGb2312);
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            cursor.insertBlock();
        }
        cursor.insertText(paragraphs[i], song);
    }
    return writeRtf(document);
}

QStringList paragraphsOf(const QTextDocument& document) {
    QStringList paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs << block.text();
    }
    return paragraphs;
}

QTextBlock blockWithText(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == text) {
            return block;
        }
    }
    return {};
}

// The entries of the document's first contents table.
QStringList contentsEntries(const QTextDocument& document) {
    const QList<QTextFrame*> frames = document.rootFrame()->childFrames();
    for (QTextFrame* frame : frames) {
        if (frame->frameFormat().hasProperty(doc::TocInstructionProperty)) {
            QTextCursor listed(frame->firstCursorPosition());
            listed.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
            return listed.selectedText().split(QChar::ParagraphSeparator);
        }
    }
    return {};
}

class SchemeTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        Registry::instance().reset();
        resetProjectInfo();
        setProjectInfoCallback(&fillProject);
        m_templates = m_host.path() + QStringLiteral("/templates/");
        QDir().mkpath(m_templates);
        RichTransfer::clear();
    }
    void TearDown() override {
        setProjectInfoCallback(nullptr);
        Registry::instance().reset();
        RichTransfer::clear();
    }

    void writeTemplate(const QString& name, const QByteArray& bytes) {
        writeFile(m_templates + name, bytes);
    }

    QTextDocument& wordText() { return m_word.ActiveDocument().textDocument(); }

    std::vector<QString> shownTexts() const { return tarvik::test::shownTexts(m_messages); }

    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    QString m_templates;
    WordApplication m_word;
    QTextDocument m_scratchText;
    RichEdit m_scratch{m_scratchText};
    QTextDocument m_templateText;
    RichEdit m_templateEditor{m_templateText};
    QTextDocument m_chapterText;
    RichEdit m_chapter{m_chapterText};
};

// Headings are found by outline level from version 10 (twelve-argument contents table) and by
// the built-in heading styles before it (eleven arguments); the contents lists them either way.
TEST_F(SchemeTest, HeadingsAndContentsFollowTheWordVersion) {
    for (int version : {12, 10, 9}) {
        SCOPED_TRACE(version);
        WordApplication word;
        word.Documents().Add();
        SchemeWriter writer(word, version, m_scratch, m_templateEditor, m_templates);
        writer.WriteSchemeLine(QStringLiteral("第一节  编制依据"), 0, kSchemeHeadingChapter);
        writer.WriteSchemeLine(QStringLiteral("H#2#O与&红字&"), 2, 3);
        writer.WriteSchemeLine(QStringLiteral("钢筋支架"), 2, kSchemeHeadingSubsection);
        AddSchemeContents(word, version);

        const QTextDocument& text = word.ActiveDocument().textDocument();
        EXPECT_EQ(contentsEntries(text), (QStringList{QStringLiteral("第一节  编制依据\t2"),
                                                      QStringLiteral("钢筋支架\t2")}));
        const QTextBlockFormat chapter =
            blockWithText(text, QStringLiteral("第一节  编制依据")).blockFormat();
        const QTextBlockFormat subsection =
            blockWithText(text, QStringLiteral("钢筋支架")).blockFormat();
        if (version >= 10) {
            EXPECT_EQ(doc::outlineLevel(chapter), 2);
            EXPECT_EQ(doc::outlineLevel(subsection), 3);
            EXPECT_EQ(doc::headingStyle(chapter), 0);
        } else {
            EXPECT_EQ(doc::headingStyle(chapter), 2);
            EXPECT_EQ(doc::headingStyle(subsection), 3);
        }
        // The body line between them, after its four spaces, with its runs.
        const QTextBlock body = blockWithText(text, QStringLiteral("    H2O与红字"));
        ASSERT_TRUE(body.isValid()) << paragraphsOf(text).join(u'|').toStdString();
        QTextCursor at(body);
        at.setPosition(body.position() + 6);
        EXPECT_EQ(doc::script(at.charFormat()), doc::Script::Superscript);
        at.setPosition(body.position() + 10);
        EXPECT_EQ(at.charFormat().foreground().color(), QColor(Qt::red));
        EXPECT_EQ(doc::script(at.charFormat()), doc::Script::Normal);
    }
}

// Every value is RTF text, whatever it holds: backslashes and braces, characters code page 936
// lacks, line breaks; and it keeps the case of its letters.
TEST_F(SchemeTest, ValuesAreEscapedCompletelyAndKeepTheirCase) {
    struct Row {
        const char* value;
        const char* rtf;
    };
    const Row rows[] = {
        {"ABC Tower", "ABC Tower"},
        {"a\\b{c}", "a\\\\b\\{c\\}"},
        {"北", "\\'B1\\'B1"},
        {"한", "\\u-10916?"},
        {"一\r\n二", "\\'D2\\'BB\\line \\'B6\\'FE"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(EscapeRtf(QString::fromUtf8(row.value)), QByteArray(row.rtf)) << row.value;
    }

    // A section with more keys than values: the placeholders without a value become empty.
    writeFile(m_templates + QStringLiteral("Scheme.ini"),
              toCp936(QStringLiteral("[1]\r\n工程名称=x\r\n编制人=y\r\n")));
    writeTemplate(QStringLiteral("1.rtf"), richText({QStringLiteral("工程：[*工程名称*]。"),
                                                     QStringLiteral("编制：[*编制人*]。")}));
    SchemeWriter writer(m_word, 12, m_scratch, m_templateEditor, m_templates);
    const QString value = QStringLiteral("ABC {Tower}\\한 北区");
    writer.MergeTemplate(m_chapter, {value}, QStringLiteral("1"));
    EXPECT_EQ(m_chapter.line(0), QStringLiteral("工程：") + value + QStringLiteral("。"));
    EXPECT_EQ(m_chapter.line(1), QStringLiteral("编制：。"));
}

// A chapter with only its word-processor document starts on a new page (a section break) and
// holds the whole document; one that cannot be read keeps its heading, tells the user and
// pastes nothing that was held before.
TEST_F(SchemeTest, AWordDocumentChapterStartsOnANewPage) {
    TSteelBracket item;
    m_word.Documents().Add();
    m_word.Selection().TypeText(QStringLiteral("前一节的正文\r"));
    writeTemplate(QStringLiteral("3.doc"),
                  richText({QStringLiteral("一、技术准备"), QStringLiteral("二、材料准备"),
                            QStringLiteral("三、机具准备")}));
    SchemeWriter writer(m_word, 12, m_scratch, m_templateEditor, m_templates);
    EXPECT_EQ(writer.WriteTemplateSection(3, m_chapter, QStringLiteral("施工准备"), item), 1);

    const QStringList paragraphs = paragraphsOf(wordText());
    const qsizetype heading = paragraphs.indexOf(QStringLiteral("第三节  施工准备"));
    ASSERT_GE(heading, 0) << paragraphs.join(u'|').toStdString();
    EXPECT_EQ(paragraphs.mid(heading + 1, 3),
              (QStringList{QStringLiteral("一、技术准备"), QStringLiteral("二、材料准备"),
                           QStringLiteral("三、机具准备")}));
    const QTextBlockFormat format =
        blockWithText(wordText(), QStringLiteral("第三节  施工准备")).blockFormat();
    EXPECT_TRUE(doc::breaksPageBefore(format));
    EXPECT_TRUE(doc::startsSection(format));
    EXPECT_EQ(m_word.Documents().Item(m_word.Documents().Count()).textDocument().toPlainText(),
              wordText().toPlainText());
    EXPECT_TRUE(shownTexts().empty());

    // Unreadable: something held from before must not become the chapter.
    writeTemplate(QStringLiteral("3.doc"), QByteArray("PK\x03\x04 not rich text"));
    QTextDocument leftover;
    leftover.setPlainText(QStringLiteral("剪贴板上的旧内容"));
    QTextCursor all(&leftover);
    all.select(QTextCursor::Document);
    RichTransfer::copy(all);
    writer.WriteTemplateSection(3, m_chapter, QStringLiteral("施工准备"), item);
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{unreadableFileMessage(m_templates + QStringLiteral("3.doc"))});
    EXPECT_EQ(paragraphsOf(wordText()).count(QStringLiteral("第三节  施工准备")), 2);
    EXPECT_FALSE(wordText().toPlainText().contains(QStringLiteral("剪贴板上的旧内容")));
}

// A tube is given by its outer diameter and outer minus inner; a rolled section by its model.
TEST_F(SchemeTest, TheMethodChapterDescribesTheSupport) {
    TSteelBracket item;
    item.setSc1(kSectionTube);
    item.setR1(50);
    item.setR2(60);
    item.setB(1.5);
    item.setSc2(kSectionChannel);
    item.setSteelType2s(QStringLiteral("[10"));
    item.setL(1.4);
    EXPECT_EQ(
        DescribeSupport(item),
        QStringLiteral("支架立柱：[10，立杆间距：1.4m；支架横梁：钢管Φ60×10，横梁间距：1.5m。"));
    item.setSc2(kSectionTube);
    item.setR3(40.2);
    item.setR4(48.3);
    // The difference of two diameters typed with two decimals is shown as typed, not with the
    // binary noise of the subtraction (48.3 - 40.2 = 8.09999999999999).
    EXPECT_TRUE(DescribeSupport(item).startsWith(QStringLiteral("支架立柱：钢管Φ48.3×8.1，")))
        << DescribeSupport(item).toStdString();
}

// A support the earlier build saved holds no model captions; it is described by its models all
// the same.
TEST_F(SchemeTest, ASupportTheEarlierBuildSavedIsDescribedByItsModels) {
    CreateDm(QStringLiteral(TARVIK_DB_FILE));
    TMyList stored;
    {
        ScopedEdition early(Edition::Early);
        TSteelBracket source;
        source.setSc1(kSectionEqualAngle);
        source.setSteelType1(18);
        source.setB(1.5);
        source.setSc2(kSectionChannel);
        source.setSteelType2(3);
        source.setL(1.4);
        source.WriteToParamList();
        stored = source.ParamList();
    }
    TSteelBracket item;
    item.ParamList() = stored;
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(DescribeSupport(item),
              QStringLiteral("支架立柱：[8，立杆间距：1.4m；支架横梁：L50×5，横梁间距：1.5m。"));
    DestroyDm();
}

// The cover's placeholders are replaced once each, at their first place after the selection.
TEST_F(SchemeTest, ACoverPlaceholderIsReplacedOnlyAtItsFirstPlace) {
    m_word.Documents().Add();
    m_word.Selection().TypeText(QStringLiteral("[*工程名*]\r[*工程名*]\r"));
    m_word.Selection().HomeKey(word::kUnitStory);
    Tfm_outputfile::ReplaceInWord(QStringLiteral("[*工程名*]"), QStringLiteral("ABC Tower"),
                                  m_word);
    EXPECT_EQ(paragraphsOf(wordText()).mid(0, 2),
              (QStringList{QStringLiteral("ABC Tower"), QStringLiteral("[*工程名*]")}));
    EXPECT_EQ(m_word.Selection().Start(), 0);
}

// ---- the scheme button --------------------------------------------------------------------

class SchemeButtonTest : public SchemeTest {
protected:
    void SetUp() override {
        SchemeTest::SetUp();
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
        m_reporter.setLogFile(HostFolder() + QStringLiteral("error.log"));
        m_reporter.setNotification(
            [this](const CrashRecord& record) { m_reports.push_back(record); });
        setCrashReporter(&m_reporter);

        const QDir pictures(ProductFolder() + QStringLiteral("Bmp/"));
        QDir().mkpath(pictures.path());
        const QDir built(QStringLiteral(TARVIK_HOST_DIR "/tarvik/Bmp"));
        for (const QString& name : built.entryList({QStringLiteral("*.jpg")}, QDir::Files)) {
            QFile::copy(built.filePath(name), pictures.filePath(name));
        }
        stage();
        officeHandOff().folder = [this] { return m_host.path() + QStringLiteral("/shown/"); };
        officeHandOff().show = [](const QString&) {};

        // Made once the folders are set: the item takes its picture folder when made.
        m_item = std::make_unique<TSteelBracket>();
        m_item->setCaption(QStringLiteral("1#钢筋支架"));
        m_item->setLoad(2.5);
        m_item->setQ(1.2);
        m_item->setB(1.5);
        m_item->setP(2);
        m_item->setS(215);
        m_item->setH(1.8);
        m_item->setL(1.4);
        m_item->setSc1(kSectionTube);
        m_item->setR1(50);
        m_item->setR2(60);
        m_item->setSc2(kSectionChannel);
        m_item->setSteelType2(4);
    }
    void TearDown() override {
        aimNextOfficeDocument(QString());
        officeHandOff() = OfficeHandOff{};
        setCrashReporter(nullptr);
        DestroyDm();
        SchemeTest::TearDown();
    }

    // The staged archive and cover in place, a word processor installed, nothing shown yet,
    // and the next document aimed at schemeFile().
    void stage() {
        QDir().mkpath(SchemeFolder());
        QDir().mkpath(QFileInfo(coverFile()).path());
        QFile::remove(archiveFile());
        QFile::remove(coverFile());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_SCHEME_ARCHIVE), archiveFile()));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_SCHEME_COVER), coverFile()));
        Registry::instance().reset();
        m_messages.clear();
        aimNextOfficeDocument(schemeFile());
    }

    QString archiveFile() const { return SchemeFolder() + scheme::archiveFileName(); }
    QString coverFile() const {
        return HostFolder() + QStringLiteral("我的方案/方案封面/施工方案封面.doc");
    }
    QString schemeFile() const { return m_host.path() + QStringLiteral("/scheme.rtf"); }

    // Presses the scheme button of a form showing the item; the form is left usable.
    void pressScheme() {
        TFm_SteelBracket form;
        form.CalcObj = m_item.get();
        form.ObjectToForm();
        form.btnScheme()->click();
        EXPECT_TRUE(form.isEnabled());
        EXPECT_TRUE(form.KxPanel1()->isEnabled());
        EXPECT_TRUE(form.btnScheme()->isEnabled());
        EXPECT_FALSE(ensureFmJdt().isVisible());
        EXPECT_FALSE(m_item->IsScheme());
    }

    std::unique_ptr<TSteelBracket> m_item;
    CrashReporter m_reporter;
    std::vector<CrashRecord> m_reports;
};

TEST_F(SchemeButtonTest, WritesTheWholeScheme) {
    pressScheme();
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_TRUE(m_reports.empty());
    QTextDocument scheme;
    readRtf(readFile(schemeFile()), scheme);
    const QStringList paragraphs = paragraphsOf(scheme);
    const QString all = paragraphs.join(u'\n');
    const QString name = QString::fromUtf8(kProjectName);

    // The cover, with the name as typed, then the contents, the title and the chapters.
    const qsizetype coverName = paragraphs.indexOf(name);
    ASSERT_GE(coverName, 0) << all.toStdString();
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("钢筋支架专项施工方案")));
    EXPECT_TRUE(paragraphs.contains(QString::fromUtf8(kCompany)));
    EXPECT_FALSE(all.contains(QStringLiteral("[*")));
    const QStringList titles = {QStringLiteral("第一节  编制依据"),
                                QStringLiteral("第二节  工程概况"),
                                QStringLiteral("第三节  施工准备"),
                                QStringLiteral("第四节  施工方法"),
                                QStringLiteral("第五节  设计、规范及其他要求"),
                                QStringLiteral("第六节  质量标准"),
                                QStringLiteral("第七节  成品保护"),
                                QStringLiteral("第八节  应注意的质量问题"),
                                QStringLiteral("第九节  质量记录"),
                                QStringLiteral("第十节  安全文明施工"),
                                QStringLiteral("第十一节  钢筋支架计算书")};
    QStringList listed;
    for (const QString& entry : contentsEntries(scheme)) {
        listed << entry.section(u'\t', 0, 0);
    }
    QStringList chapterEntries;
    for (const QString& entry : listed) {
        if (entry.startsWith(u'第')) {
            chapterEntries << entry;
        }
    }
    EXPECT_EQ(chapterEntries, titles);
    qsizetype previous = coverName;
    for (const QString& title : titles) {
        const qsizetype at = paragraphs.indexOf(title, previous + 1);
        EXPECT_GT(at, previous) << title.toStdString();
        previous = std::max(previous, at);
    }

    // Chapters 1 and 2 keep the name's capitals; chapter 4 describes the support; the last
    // chapter is the report without its title and project information.
    const qsizetype chapter1 = paragraphs.indexOf(titles[0]);
    const qsizetype chapter3 = paragraphs.indexOf(titles[2]);
    const QString firstTwo = paragraphs.mid(chapter1, chapter3 - chapter1).join(u'\n');
    EXPECT_GE(firstTwo.count(name), 2) << firstTwo.toStdString();
    EXPECT_FALSE(firstTwo.contains(name.toLower()));
    EXPECT_TRUE(all.contains(QStringLiteral("支架横梁：钢管Φ60×10，横梁间距：1.5m。")));
    const QString calculation = paragraphs.mid(paragraphs.indexOf(titles[10])).join(u'\n');
    EXPECT_TRUE(calculation.contains(QStringLiteral("1#钢筋支架")));
    EXPECT_GE(calculation.count(QRegularExpression(QStringLiteral("满足要求!"))), 3)
        << calculation.toStdString();
    EXPECT_FALSE(calculation.contains(QStringLiteral("1#钢筋支架计算书")));
    EXPECT_FALSE(calculation.contains(QStringLiteral("滨江路88号")));
}

// Without a word processor, the template archive or the cover there is no scheme: the user is
// told why (naming the file), nothing is written, and the form can be used again.
TEST_F(SchemeButtonTest, AMissingPieceEndsTheActionWithAMessage) {
    struct Row {
        const char* what;
        std::function<void()> breakIt;
        std::function<QString()> message;
    };
    const Row rows[] = {
        {"no word processor", [] { Registry::instance().clear(); },
         [] { return QStringLiteral("您当前系统中未安装Word,不能使用本功能!"); }},
        {"no archive", [this] { QFile::remove(archiveFile()); },
         [this] { return unreadableFileMessage(archiveFile()); }},
        {"damaged archive", [this] { writeFile(archiveFile(), QByteArray("PK\x03\x04 cut")); },
         [this] { return unreadableFileMessage(archiveFile()); }},
        {"no cover", [this] { QFile::remove(coverFile()); },
         [this] { return unreadableFileMessage(coverFile()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        stage();
        row.breakIt();
        pressScheme();
        EXPECT_EQ(shownTexts(), std::vector<QString>{row.message()});
        EXPECT_FALSE(QFileInfo::exists(schemeFile()));
        EXPECT_FALSE(QDir(m_host.path() + QStringLiteral("/shown")).exists());
        EXPECT_TRUE(m_reports.empty());
    }
}

// What LibreOffice makes of the whole scheme: the cover's project name, the contents with the
// page of every chapter, and the calculation's verdicts.
TEST_F(SchemeButtonTest, LibreOfficeShowsCoverContentsAndVerdicts) {
    const QString soffice = sofficeProgram();
    if (soffice.isEmpty()) {
        GTEST_SKIP() << "soffice is not installed";
    }
    pressScheme();
    const QByteArray pdf = convertWithLibreOffice(soffice, schemeFile(), QStringLiteral("pdf"),
                                                  QStringLiteral("pdf"), m_host.path());
    ASSERT_FALSE(pdf.isEmpty());
    const QString text =
        pdfText(m_host.path() + QStringLiteral("/out-pdf/scheme.pdf"), {QStringLiteral("-layout")});
    EXPECT_TRUE(text.contains(QString::fromUtf8(kProjectName))) << text.toStdString();
    for (const char* chapter :
         {"第一节  编制依据", "第二节  工程概况", "第三节  施工准备", "第四节  施工方法",
          "第五节  设计、规范及其他要求", "第六节  质量标准", "第七节  成品保护",
          "第八节  应注意的质量问题", "第九节  质量记录", "第十节  安全文明施工",
          "第十一节  钢筋支架计算书"}) {
        // pdftotext shows the two spaces after the chapter number as one.
        const QStringList parts = QString::fromUtf8(chapter).split(QStringLiteral("  "));
        const QRegularExpression listed(
            QRegularExpression::escape(parts[0]) + QStringLiteral("\\s+") +
            QRegularExpression::escape(parts[1]) + QStringLiteral("[\\s\\-.]*(\\d+)\\s*\\n"));
        const QRegularExpressionMatch entry = listed.match(text);
        ASSERT_TRUE(entry.hasMatch()) << chapter;
        // The contents stand on the page after the cover, and each heading on the page its
        // entry names or the next or previous one: another word processor breaks lines by its
        // own font metrics, and updates the numbers when asked to.
        const QRegularExpression heading(QStringLiteral("(^|\\n)\\s*") +
                                         QRegularExpression::escape(parts[0]) +
                                         QStringLiteral("\\s+") +
                                         QRegularExpression::escape(parts[1]) +
                                         QStringLiteral("\\s*\\n"));
        const QStringList pages = text.split(u'\f');
        int shownOn = 0;
        for (int page = 1; page < pages.size() && shownOn == 0; ++page) {
            if (heading.match(pages[page]).hasMatch()) {
                shownOn = page + 1;
            }
        }
        EXPECT_NEAR(shownOn, entry.captured(1).toInt(), 1) << chapter;
        EXPECT_TRUE(listed.match(text.split(u'\f').value(1)).hasMatch()) << chapter;
    }
    // The beam's strength and deflection and the column's stability each end in a verdict.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("支架横梁的计算强度[小大]于"))));
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("满足要求!"))), 3);
}

} // namespace

#include "PreviewFixture.h"

#include "PdfTools.h"
#include "output/util/OfficeOutput.h"
#include "platform/DocumentModel.h"
#include "platform/DocumentStructure.h"
#include "platform/Edition.h"
#include "platform/Registry.h"
#include "platform/office/OfficeHandOff.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QWheelEvent>

namespace tarvik::test {
namespace {

QString reportFolder() {
    return HostFolder() + QStringLiteral("我的计算书");
}

// The text of a saved file as the RTF reader reads it back.
QString savedText(const QString& path) {
    QTextDocument document;
    readRtf(readFile(path), document);
    return document.toPlainText();
}

// ---- closing ----

struct CloseCase {
    const char* what;
    std::vector<MessageButton> answers;
    std::vector<DialogAnswer> dialogAnswers;
    bool closes;
};

TEST_F(PreviewTest, ClosingAfterAReportAsksWhetherToSave) {
    const CloseCase cases[] = {
        {"No closes without saving", {MessageButton::No}, {}, true},
        {"Cancel keeps the window", {MessageButton::Cancel}, {}, false},
        {"Yes with the save dialog cancelled keeps the window",
         {MessageButton::Yes},
         {DialogAnswer::cancelled()},
         false},
        // Nothing was saved when the user declines to overwrite: closing would lose the text.
        {"Yes, then not overwriting keeps the window",
         {MessageButton::Yes, MessageButton::No},
         {DialogAnswer::file(reportFolder() + QStringLiteral("/old.doc"))},
         false},
        {"Yes with a new file saves and closes",
         {MessageButton::Yes},
         {DialogAnswer::file(reportFolder() + QStringLiteral("/new.doc"))},
         true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(reportFolder());
        writeFile(reportFolder() + QStringLiteral("/old.doc"), "{\\rtf1 old}");
        QFile::remove(reportFolder() + QStringLiteral("/new.doc"));
        window = std::make_unique<Tfm_outputfile>();
        messages.clear();
        for (MessageButton answer : c.answers) {
            messages.queueAnswer(answer);
        }
        for (const DialogAnswer& answer : c.dialogAnswers) {
            dialogs.queueAnswer(answer);
        }
        writeReport({QStringLiteral("正文")});
        window->show();
        trigger("Act_close");
        ASSERT_GE(messages.shown().size(), 1u);
        EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("请选择下一步操作"));
        EXPECT_EQ(messages.shown()[0].text, QStringLiteral("即将退出，需要保存计算书吗？"));
        EXPECT_EQ(messages.shown()[0].buttons,
                  (std::vector{MessageButton::Yes, MessageButton::No, MessageButton::Cancel}));
        EXPECT_EQ(window->isVisible(), !c.closes);
        EXPECT_EQ(savedText(reportFolder() + QStringLiteral("/old.doc")), QStringLiteral("old"));
    }
}

TEST_F(PreviewTest, ClosingWithNothingUnsavedAsksNothing) {
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + QStringLiteral("/a.doc");
    writeFile(path, "{\\rtf1 text}");
    dialogs.queueAnswer(DialogAnswer::file(path));
    trigger("Act_open");
    window->show();
    trigger("Act_close");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(window->isVisible());
}

// ---- opening and saving ----

TEST_F(PreviewTest, SaveAfterOpenWritesBackWithoutADialog) {
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + QStringLiteral("/报告.doc");
    writeFile(path, "{\\rtf1 first}");
    dialogs.queueAnswer(DialogAnswer::file(path));
    trigger("Act_open");
    EXPECT_EQ(window->currentFile(), path);
    EXPECT_FALSE(action("Act_save")->isEnabled());
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].kind, DialogKind::OpenFile);
    EXPECT_EQ(dialogs.seen()[0].file.filter,
              QStringLiteral("Microsoft Word 文档(*.Doc)|*.Doc|Rtf 文件 (*.Rtf)|*.rtf"));
    EXPECT_EQ(dialogs.seen()[0].file.defaultSuffix, QStringLiteral("Doc"));
    EXPECT_EQ(QDir(dialogs.seen()[0].file.folder), QDir(reportFolder()));

    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    QTextCursor cursor(&window->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" second"));
    EXPECT_TRUE(action("Act_save")->isEnabled());
    trigger("Act_save");
    EXPECT_EQ(dialogs.seen().size(), 1u) << "no save dialog";
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(action("Act_save")->isEnabled());
    EXPECT_EQ(savedText(path), QStringLiteral("first second"));
    (void)editor;
}

TEST_F(PreviewTest, SavingANewReportAsksForANameAndAboutOverwriting) {
    writeReport({QStringLiteral("正文")});
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + QStringLiteral("/exists.doc");
    writeFile(path, "{\\rtf1 old}");

    dialogs.queueAnswer(DialogAnswer::file(path));
    messages.queueAnswer(MessageButton::No);
    trigger("Act_save");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].kind, DialogKind::SaveFile);
    EXPECT_EQ(dialogs.seen()[0].file.title, QStringLiteral("保存为"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("此文件已经存在,是否要覆盖?")});
    EXPECT_EQ(savedText(path), QStringLiteral("old"));
    EXPECT_TRUE(action("Act_save")->isEnabled());

    messages.clear();
    dialogs.queueAnswer(DialogAnswer::file(path));
    messages.queueAnswer(MessageButton::Yes);
    trigger("Act_save");
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("此文件已经存在,是否要覆盖?"),
                                           QStringLiteral("文件保存成功!")}));
    EXPECT_TRUE(savedText(path).contains(QStringLiteral("正文")));
    EXPECT_FALSE(action("Act_save")->isEnabled());
    // A name chosen in the save dialog does not become the file Save writes to.
    EXPECT_TRUE(window->currentFile().isEmpty());
}

TEST_F(PreviewTest, OpeningAMissingFileSaysSo) {
    dialogs.queueAnswer(DialogAnswer::file(reportFolder() + QStringLiteral("/none.doc")));
    trigger("Act_open");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("打开的文件不存在!")});
    EXPECT_TRUE(window->currentFile().isEmpty());
    EXPECT_TRUE(action("Act_save")->isEnabled());
}

TEST_F(PreviewTest, AFileTheReaderRefusesLeavesTheEditorAsItWas) {
    writeReport({QStringLiteral("原来的计算书")});
    const QString before = window->document().toPlainText();
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + QStringLiteral("/damaged.doc");
    writeFile(path, "{\\rtf1 text \\'zz more}");
    dialogs.queueAnswer(DialogAnswer::file(path));
    trigger("Act_open");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_FALSE(messages.shown()[0].text.isEmpty());
    EXPECT_EQ(window->document().toPlainText(), before);
    EXPECT_TRUE(window->currentFile().isEmpty());
}

TEST_F(PreviewTest, SaveAndOpenKeepStylesScriptsAndPictures) {
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString picture = m_host.filePath(QStringLiteral("p.jpg"));
    ASSERT_TRUE(image.save(picture, "JPG"));
    {
        LinesItem item;
        item.setCaption(QStringLiteral("支架"));
        item.lines = {QStringLiteral("A$1$(cm#2#)")};
        RichEdit editor(window->document());
        item.WriteReport(&editor);
        AddLine(&editor, QStringLiteral("不满足要求"), 2, 5);
        AddPicture(&editor, picture, 1);
    }
    QDir().mkpath(reportFolder());
    const QString path = reportFolder() + QStringLiteral("/round.doc");
    dialogs.queueAnswer(DialogAnswer::file(path));
    trigger("Act_save");

    Tfm_outputfile second;
    dialogs.queueAnswer(DialogAnswer::file(path));
    second.findChild<QAction*>(QStringLiteral("Act_open"))->trigger();
    const QTextDocument& read = second.document();
    EXPECT_EQ(read.toPlainText(), window->document().toPlainText());

    auto formatAt = [](const QTextDocument& document, const QString& text, int offset) {
        QTextCursor found = document.find(text);
        QTextCursor at(const_cast<QTextDocument*>(&document));
        at.setPosition(found.selectionStart() + offset + 1);
        return at.charFormat();
    };
    const QTextCharFormat sub = formatAt(read, QStringLiteral("A1(cm2)"), 1);
    EXPECT_EQ(sub.verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(sub.fontFamilies().toStringList().value(0), QStringLiteral("Times New Roman"));
    const QTextCharFormat super = formatAt(read, QStringLiteral("A1(cm2)"), 5);
    EXPECT_EQ(super.verticalAlignment(), QTextCharFormat::AlignSuperScript);
    const QTextCharFormat title = formatAt(read, QStringLiteral("支架计算书"), 0);
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_EQ(title.fontPointSize(), 22);
    const QTextCharFormat verdict = formatAt(read, QStringLiteral("不满足要求"), 0);
    EXPECT_EQ(verdict.foreground().color(), QColor(255, 0, 0));
    int pictures = 0;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                ++pictures;
                EXPECT_EQ(block.text().left(3), QStringLiteral("   "));
            }
        }
    }
    EXPECT_EQ(pictures, 1);
}

// ---- find and replace ----

TEST_F(PreviewTest, ReplaceAllCountsAndPutsTheCaretBack) {
    writeReport({QStringLiteral("钢管 钢管"), QStringLiteral("扣件"), QStringLiteral("钢管")});
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    QTextCursor caret(&window->document());
    caret.setPosition(3);
    editor->setTextCursor(caret);
    trigger("Act_replace");
    ASSERT_NE(dialogs.findReplaceHandler(), nullptr);
    dialogs.findReplaceHandler()->replace(
        ReplaceRequest{FindRequest{QStringLiteral("钢管"), {}}, QStringLiteral("方钢"), true});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("信息"));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("替换了 3 个文本."));
    EXPECT_EQ(editor->textCursor().position(), 3);
    EXPECT_FALSE(editor->textCursor().hasSelection());
    EXPECT_FALSE(window->document().toPlainText().contains(QStringLiteral("钢管")));
    EXPECT_EQ(window->document().toPlainText().count(QStringLiteral("方钢")), 3);
    // The whole replacement is one step back.
    editor->undo();
    EXPECT_EQ(window->document().toPlainText().count(QStringLiteral("钢管")), 3);
}

TEST_F(PreviewTest, ReplaceOneReplacesTheFoundTextAndFindsTheNext) {
    writeReport({QStringLiteral("abc ABC abc")});
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    // Shown, the caret stands at the start of the text.
    window->show();
    trigger("Act_replace");
    FindRequest find{QStringLiteral("abc"), {}};
    dialogs.findReplaceHandler()->findNext(find);
    ASSERT_TRUE(editor->textCursor().hasSelection());
    dialogs.findReplaceHandler()->replace(ReplaceRequest{find, QStringLiteral("x"), false});
    // Without match case the upper-case one is next, and the selection moved on to it.
    EXPECT_EQ(editor->textCursor().selectedText(), QStringLiteral("ABC"));
    EXPECT_TRUE(window->document().toPlainText().contains(QStringLiteral("x ABC abc")));
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(PreviewTest, FindWithNoMatchSaysSo) {
    writeReport({QStringLiteral("钢筋支架")});
    trigger("Act_find");
    ASSERT_EQ(dialogs.seen().size(), 1u);
    EXPECT_EQ(dialogs.seen()[0].kind, DialogKind::Find);
    EXPECT_FALSE(dialogs.seen()[0].find.showDirection);
    dialogs.findReplaceHandler()->findNext(FindRequest{QStringLiteral("格构柱"), {}});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("信息"));
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("查找的文本不存在."));
    EXPECT_EQ(messages.shown()[0].type, MessageType::Information);
}

// ---- formats ----

TEST_F(PreviewTest, AFontSizeThatIsNotAWholeNumberChangesNothing) {
    writeReport({QStringLiteral("正文")});
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    QTextCursor all(&window->document());
    all.select(QTextCursor::Document);
    editor->setTextCursor(all);
    auto* size = window->findChild<QComboBox*>(QStringLiteral("FontSize"));
    const struct {
        const char* text;
        bool applies;
    } cases[] = {{"9.5", false}, {"abc", false}, {"0", false}, {"20", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        size->setEditText(QString::fromLatin1(c.text));
        emit size->lineEdit()->returnPressed();
        QTextCursor last = window->document().find(QStringLiteral("正文"));
        last.clearSelection();
        EXPECT_EQ(last.charFormat().fontPointSize(), c.applies ? 20 : 12);
        EXPECT_EQ(messages.shown().size(), c.applies ? 0u : 1u);
    }
}

TEST_F(PreviewTest, TheCaretFormatShowsInTheBoxesAndButtons) {
    writeReport({QStringLiteral("正文")});
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    QTextCursor title(&window->document());
    title.setPosition(1);
    editor->setTextCursor(title);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("FontSize"))->currentText(),
              QStringLiteral("22"));
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("FontName"))->currentText(),
              QStringLiteral("宋体"));
    EXPECT_TRUE(action("Act_bold")->isChecked());
    EXPECT_TRUE(action("Act_alignCenter")->isChecked());
    QTextCursor body = window->document().find(QStringLiteral("正文"));
    body.clearSelection();
    editor->setTextCursor(body);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("FontSize"))->currentText(),
              QStringLiteral("12"));
    EXPECT_FALSE(action("Act_bold")->isChecked());
    EXPECT_TRUE(action("Act_AlignLeft")->isChecked());
}

// ---- the window as it starts ----

TEST_F(PreviewTest, OpensWithTheClipboardUntouchedAndTheEditingActionsDisabled) {
    QApplication::clipboard()->setText(QStringLiteral("from another program"));
    window = std::make_unique<Tfm_outputfile>();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("from another program"));
    for (const char* name : {"Act_paste", "Act_copy", "Act_cut", "Act_undo", "Act_redo"}) {
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(action("Act_save")->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("计算书预览"));
    EXPECT_EQ(window->minimumSize(), QSize(800, 563));
    // A report is one edit without history: nothing to undo after it is written.
    writeReport({QStringLiteral("一"), QStringLiteral("二")});
    EXPECT_FALSE(action("Act_undo")->isEnabled());
    EXPECT_FALSE(window->document().isUndoAvailable());
}

TEST_F(PreviewTest, TheDocumentDrivesWhichEditingActionsAreEnabled) {
    writeReport({QStringLiteral("正文")});
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    editor->setTextCursor(window->document().find(QStringLiteral("正文")));
    EXPECT_TRUE(action("Act_copy")->isEnabled());
    EXPECT_TRUE(action("Act_cut")->isEnabled());
    EXPECT_FALSE(action("Act_paste")->isEnabled());
    trigger("Act_cut");
    EXPECT_TRUE(action("Act_paste")->isEnabled());
    EXPECT_TRUE(action("Act_undo")->isEnabled());
    EXPECT_FALSE(action("Act_redo")->isEnabled());
    EXPECT_FALSE(action("Act_copy")->isEnabled()) << "nothing is selected after a cut";
    trigger("Act_undo");
    EXPECT_TRUE(action("Act_redo")->isEnabled());
}

TEST_F(PreviewTest, TheFormatBoxesApplyNothingWhileAMouseButtonIsHeld) {
    writeReport({QStringLiteral("正文")});
    window->show();
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    editor->setTextCursor(window->document().find(QStringLiteral("正文")));
    auto* size = window->findChild<QComboBox*>(QStringLiteral("FontSize"));
    auto sizeOfBody = [&] {
        QTextCursor at = window->document().find(QStringLiteral("正文"));
        at.clearSelection();
        return at.charFormat().fontPointSize();
    };
    QTest::mousePress(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    editor->setTextCursor(window->document().find(QStringLiteral("正文")));
    size->setEditText(QStringLiteral("30"));
    emit size->lineEdit()->returnPressed();
    EXPECT_EQ(sizeOfBody(), 12);
    QTest::mouseRelease(editor->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    editor->setTextCursor(window->document().find(QStringLiteral("正文")));
    size->setEditText(QStringLiteral("30"));
    emit size->lineEdit()->returnPressed();
    EXPECT_EQ(sizeOfBody(), 30);
}

// ---- printing, the calculator, the word processor ----

TEST_F(PreviewTest, PrintingToAPdfFileWritesTheReport) {
    writeReport({QStringLiteral("立杆稳定性验算")});
    const QString pdf = m_host.filePath(QStringLiteral("printed.pdf"));
    dialogs.queueAnswer(DialogAnswer::printToPdf(pdf));
    trigger("Act_print");
    ASSERT_TRUE(QFile::exists(pdf));
    const QString text = runPdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).out;
    EXPECT_TRUE(text.contains(QStringLiteral("测试计算书"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("立杆稳定性验算"))) << text.toStdString();
    EXPECT_TRUE(action("Act_print")->isEnabled());
    // The job's temporary copy is gone again, and no folder was made for it.
    EXPECT_TRUE(QDir(HostFolder())
                    .entryList({QStringLiteral("temp*")}, QDir::AllEntries | QDir::NoDotAndDotDot)
                    .isEmpty());
}

TEST_F(PreviewTest, TheCalculatorStartsOnlyWhenItIsThere) {
    trigger("Act_Cal");
    EXPECT_TRUE(messages.shown().empty());

    const QString ran = m_host.filePath(QStringLiteral("ran"));
    const QString calculator = HostFolder() + QStringLiteral("calc");
    writeFile(calculator, "#!/bin/sh\ntouch '" + ran.toUtf8() + "'\n");
    QFile::setPermissions(calculator, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    trigger("Act_Cal");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(ran); }, 5000));
}

// The report goes through the word-processor stand-in into the calculation folder, with the
// word processor's margins; headless, its path is reported. The file it was handed over in is
// gone again, whichever version is installed; with none, nothing is written.
TEST_F(PreviewTest, OpenInTheWordProcessorPutsTheReportInTheCalculationFolder) {
    const OfficeHandOff saved = officeHandOff();
    installOfficeHandOff();
    writeReport({QStringLiteral("正文")});
    const QString tmp = HostFolder() + QStringLiteral("Tmp");
    QDir().mkpath(tmp);
    writeFile(tmp + QStringLiteral("/Tmpdoc1.doc"), "left by a failed use");
    for (int version : {12, 11, 10, 9, 8, 0}) {
        SCOPED_TRACE(version);
        messages.clear();
        Registry::instance().clear();
        if (version > 0) {
            Registry::instance().addKey(
                RegistryHive::LocalMachine,
                QStringLiteral("\\SoftWare\\Microsoft\\Office\\%1.0\\Word\\InstallRoot\\")
                    .arg(version));
        }
        trigger("Act_openwithword");
        EXPECT_TRUE(QDir(tmp).entryList(QDir::Files | QDir::Hidden).isEmpty());
        ASSERT_EQ(messages.shown().size(), 1u);
        const QString shown = messages.shown()[0].text;
        if (version == 0) {
            EXPECT_EQ(shown, QStringLiteral("没有安装Word软件！"));
            continue;
        }
        EXPECT_TRUE(shown.startsWith(HostFolder() + QStringLiteral("我的计算书/测试计算书")))
            << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".rtf")));
        QTextDocument document;
        readRtf(readFile(shown), document);
        EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("正文")));
        EXPECT_EQ(doc::pageMargins(document).left, 71);
        EXPECT_EQ(doc::pageMargins(document).right, 71);
    }
    EXPECT_EQ(QDir(HostFolder() + QStringLiteral("我的计算书")).entryList(QDir::Files).size(), 5);
    Registry::instance().reset();
    officeHandOff() = saved;
}

// The earlier window hands the report over centred, with the company's pictures from the host's
// "tmp" folder in every page's footer and header; a hand-off that fails is told to the person
// and leaves no file behind.
TEST_F(PreviewTest, TheEarlierHandOffAddsThePagePicturesAndTellsAFailure) {
    ScopedEdition early(Edition::Early);
    const OfficeHandOff saved = officeHandOff();
    installOfficeHandOff();
    Registry::instance().clear();
    Registry::instance().addKey(
        RegistryHive::LocalMachine,
        QStringLiteral("\\SoftWare\\Microsoft\\Office\\11.0\\Word\\InstallRoot\\"));
    writeReport({QStringLiteral("正文")});
    QDir().mkpath(TmpFolder());
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(TmpFolder() + QStringLiteral("tmp.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(TmpFolder() + QStringLiteral("HueiBiao.bmp"), "BMP"));

    trigger("Act_openwithword");
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString written = messages.shown()[0].text;
    ASSERT_TRUE(written.endsWith(QStringLiteral(".rtf"))) << written.toStdString();
    const QByteArray rtf = readFile(written);
    for (const char* part : {"{\\header", "{\\footer"}) {
        const qsizetype at = rtf.indexOf(part);
        ASSERT_GE(at, 0) << part;
        EXPECT_EQ(rtf.indexOf("\\pngblip", at), rtf.indexOf("\\pict", at) + 5) << part;
    }
    QTextDocument document;
    readRtf(rtf, document);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("正文")));

    // A footer picture that is none: the word processor fails, the person is told.
    messages.clear();
    writeFile(TmpFolder() + QStringLiteral("tmp.bmp"), "no picture");
    trigger("Act_openwithword");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("用word打开失败！")});
    EXPECT_TRUE(QDir(HostFolder() + QStringLiteral("Tmp"))
                    .entryList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    Registry::instance().reset();
    officeHandOff() = saved;
}

TEST_F(PreviewTest, TheEarlierWindowHasAHelpMenuInPlaceOfTheCalculator) {
    ScopedEdition early(Edition::Early);
    Tfm_outputfile earlier;
    const QList<QAction*> menus = earlier.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[3]->text(), QStringLiteral("帮助(&H)"));
    const QList<QAction*> entries = menus[3]->menu()->actions();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("帮助"));
    EXPECT_FALSE(entries[0]->isEnabled());
}

TEST_F(PreviewTest, TheWheelIsSwallowedWhileTheLeftButtonIsHeld) {
    QStringList lines;
    for (int i = 0; i < 200; ++i) {
        lines << QStringLiteral("第%1行").arg(i);
    }
    writeReport(lines);
    window->resize(800, 563);
    window->show();
    auto* editor = window->findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"));
    QScrollBar* bar = editor->verticalScrollBar();
    bar->setValue(0);
    const QPointF at(50, 50);
    const struct {
        Qt::MouseButtons buttons;
        Qt::KeyboardModifiers modifiers;
        bool scrolls;
    } cases[] = {{Qt::LeftButton, Qt::NoModifier, false},
                 {Qt::LeftButton, Qt::ControlModifier, false},
                 {Qt::NoButton, Qt::NoModifier, true}};
    for (const auto& c : cases) {
        bar->setValue(0);
        QWheelEvent wheel(at, editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          c.buttons, c.modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(editor->viewport(), &wheel);
        EXPECT_EQ(bar->value() > 0, c.scrolls);
    }
}

} // namespace
} // namespace tarvik::test

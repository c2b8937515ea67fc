// The window platform under the offscreen platform: the scripted and headless dialog services,
// our find and replace dialog, the Qt message boxes and the screenshot registry.
#include "platform/CommonDialogs.h"
#include "platform/FindReplaceDialog.h"
#include "platform/QtDialogs.h"
#include "platform/Screenshots.h"

#include "WindowTestSupport.h"

#include "platform/Error.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class RecordingHandler : public FindReplaceHandler {
public:
    void findNext(const FindRequest& request) override { finds.push_back(request); }
    void replace(const ReplaceRequest& request) override { replaces.push_back(request); }

    std::vector<FindRequest> finds;
    std::vector<ReplaceRequest> replaces;
};

template <class Widget> Widget& child(QWidget& parent, const char* name) {
    auto* widget = parent.findChild<Widget*>(QString::fromLatin1(name));
    if (!widget) {
        throw std::runtime_error(std::string("no child ") + name);
    }
    return *widget;
}

} // namespace

TEST(ScriptedDialogs, AnswerFromTheQueueInOrderAndRecordWhatWasAsked) {
    ScriptedDialogService dialogs;
    dialogs.queueAnswer(DialogAnswer::file(QStringLiteral("/tmp/a.Doc")));
    dialogs.queueAnswer(DialogAnswer::cancelled());
    dialogs.queueAnswer(DialogAnswer::chosenFont(QFont(QStringLiteral("宋体"), 14)));
    dialogs.queueAnswer(DialogAnswer::printToPdf(QStringLiteral("/tmp/out.pdf")));

    FileDialogRequest open{QString(), QStringLiteral("Rtf 文件 (*.Rtf)|*.rtf"),
                           QStringLiteral("Doc"), QStringLiteral("/home/我的计算书")};
    EXPECT_EQ(dialogs.openFile(open, nullptr), QStringLiteral("/tmp/a.Doc"));
    EXPECT_EQ(dialogs.saveFile(open, nullptr), QString());
    QFont font;
    EXPECT_TRUE(dialogs.chooseFont(QFont(QStringLiteral("宋体"), 9), font, nullptr));
    EXPECT_EQ(font.pointSize(), 14);
    QPrinter printer;
    EXPECT_TRUE(dialogs.print(printer, nullptr));
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.outputFileName(), QStringLiteral("/tmp/out.pdf"));
    // The queue is empty: cancelled.
    EXPECT_FALSE(dialogs.printSetup(printer, nullptr));
    RecordingHandler handler;
    EXPECT_EQ(dialogs.showReplace({QStringLiteral("钢"), {}, false}, handler, nullptr), nullptr);
    EXPECT_EQ(dialogs.findReplaceHandler(), &handler);

    const DialogKind expected[] = {DialogKind::OpenFile,   DialogKind::SaveFile,
                                   DialogKind::Font,       DialogKind::Print,
                                   DialogKind::PrintSetup, DialogKind::Replace};
    ASSERT_EQ(dialogs.seen().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialogs.seen()[i].kind, expected[i]) << i;
    }
    EXPECT_EQ(dialogs.seen()[0].file.folder, QStringLiteral("/home/我的计算书"));
    EXPECT_EQ(dialogs.seen()[2].font.pointSize(), 9);
    EXPECT_EQ(dialogs.seen()[5].find.text, QStringLiteral("钢"));
}

// Nobody can answer a dialog where no window can be shown: each answers at once and says so.
class HeadlessDialogs : public CrashReporterTest {};

TEST_F(HeadlessDialogs, EveryDialogAnswersCancelledAndIsLogged) {
    ServiceScope none(nullptr);
    CommonDialogService& dialogs = commonDialogs();
    QPrinter printer;
    QFont font(QStringLiteral("宋体"), 9);
    RecordingHandler handler;
    testing::internal::CaptureStderr();
    EXPECT_EQ(dialogs.openFile({}, nullptr), QString());
    EXPECT_EQ(dialogs.saveFile({}, nullptr), QString());
    EXPECT_FALSE(dialogs.print(printer, nullptr));
    EXPECT_FALSE(dialogs.printSetup(printer, nullptr));
    EXPECT_FALSE(dialogs.chooseFont(QFont(), font, nullptr));
    EXPECT_EQ(dialogs.showFind({}, handler, nullptr), nullptr);
    EXPECT_EQ(dialogs.showReplace({}, handler, nullptr), nullptr);
    QString err = QString::fromStdString(testing::internal::GetCapturedStderr());
    EXPECT_EQ(font.pointSize(), 9);
    for (const char* kind :
         {"open file", "save file", "print", "print setup", "font", "find", "replace"}) {
        QString line =
            QStringLiteral("the %1 dialog answered \"cancelled\"").arg(QLatin1String(kind));
        EXPECT_TRUE(err.contains(line)) << kind;
        EXPECT_TRUE(log().contains(line)) << kind;
    }
}

TEST(WindowServices, NothingIsInstalledWhereNoWindowCanBeShown) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    EXPECT_FALSE(windowsCanBeShown());
    ScriptedMessageService stale;
    setDialogService(&stale);
    installWindowServices();
    EXPECT_EQ(dialogService(), nullptr);
    EXPECT_NE(dynamic_cast<HeadlessDialogService*>(&commonDialogs()), nullptr);
}

TEST(QtDialogs, FileFiltersBecomeQtNameFiltersThatIgnoreCase) {
    const std::pair<const char*, QStringList> cases[] = {
        {"Microsoft Word 文档(*.Doc)|*.Doc|Rtf 文件 (*.Rtf)|*.rtf",
         {QStringLiteral("Microsoft Word 文档(*.Doc) (*.[Dd][Oo][Cc])"),
          QStringLiteral("Rtf 文件 (*.Rtf) (*.[Rr][Tt][Ff])")}},
        {"Pictures|*.png; *.JPG", {QStringLiteral("Pictures (*.[Pp][Nn][Gg] *.[Jj][Pp][Gg])")}},
        {"All|*", {QStringLiteral("All (*)")}},
        {"", {}},
        // A description without its pattern is left out.
        {"Doc|*.doc|dangling", {QStringLiteral("Doc (*.[Dd][Oo][Cc])")}},
    };
    for (const auto& [filter, expected] : cases) {
        EXPECT_EQ(qtNameFilters(QString::fromUtf8(filter)), expected) << filter;
    }
}

TEST(QtDialogs, MessageBoxesAnswerWithThePressedButtonAndClosingIsTheSafeAnswer) {
    QtMessageService boxes;
    MessageRequest question{QStringLiteral("请选择下一步操作"),
                            QStringLiteral("即将退出"),
                            MessageType::Confirmation,
                            {MessageButton::Yes, MessageButton::No, MessageButton::Cancel}};
    QString caption;
    QStringList buttonTexts;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    whenModalWindowOpens([&](QWidget& box) {
        auto& messageBox = dynamic_cast<QMessageBox&>(box);
        caption = messageBox.windowTitle();
        icon = messageBox.icon();
        for (auto [button, text] : {std::pair{QMessageBox::Yes, "是(&Y)"},
                                    {QMessageBox::No, "否(&N)"},
                                    {QMessageBox::Cancel, "取消"}}) {
            buttonTexts << messageBox.button(button)->text();
            EXPECT_EQ(buttonTexts.last(), QString::fromUtf8(text));
        }
        messageBox.button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(boxes.show(question), MessageButton::Yes);
    EXPECT_EQ(caption, QStringLiteral("请选择下一步操作"));
    EXPECT_EQ(buttonTexts.size(), 3);
    EXPECT_EQ(icon, QMessageBox::Question);

    whenModalWindowOpens([](QWidget& box) { QTest::keyClick(&box, Qt::Key_Escape); });
    EXPECT_EQ(boxes.show(question), MessageButton::Cancel);

    MessageRequest plain{QStringLiteral("提示信息"),
                         QStringLiteral("数据非法！"),
                         MessageType::Warning,
                         {MessageButton::Ok}};
    whenModalWindowOpens([&](QWidget& box) {
        icon = dynamic_cast<QMessageBox&>(box).icon();
        QTest::keyClick(&box, Qt::Key_Escape);
    });
    EXPECT_EQ(boxes.show(plain), MessageButton::Ok);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(FindReplaceDialog, PassesEachRequestWithItsOptionsToTheWindow) {
    RecordingHandler handler;
    QWidget window;
    FindReplaceDialog dialog(FindReplaceDialog::Mode::Replace,
                             {QStringLiteral("钢管"), {true, false, true}, false}, handler,
                             &window);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("替换"));
    child<QLineEdit>(dialog, "replaceText").setText(QStringLiteral("钢筋"));
    child<QCheckBox>(dialog, "wholeWord").setChecked(true);
    QTest::mouseClick(&child<QPushButton>(dialog, "findNextButton"), Qt::LeftButton);
    QTest::mouseClick(&child<QPushButton>(dialog, "replaceButton"), Qt::LeftButton);
    QTest::mouseClick(&child<QPushButton>(dialog, "replaceAllButton"), Qt::LeftButton);

    ASSERT_EQ(handler.finds.size(), 1u);
    EXPECT_EQ(handler.finds[0].text, QStringLiteral("钢管"));
    EXPECT_TRUE(handler.finds[0].options.matchCase);
    EXPECT_TRUE(handler.finds[0].options.wholeWord);
    EXPECT_TRUE(handler.finds[0].options.forward);
    ASSERT_EQ(handler.replaces.size(), 2u);
    EXPECT_EQ(handler.replaces[0].replaceWith, QStringLiteral("钢筋"));
    EXPECT_FALSE(handler.replaces[0].all);
    EXPECT_TRUE(handler.replaces[1].all);

    // Nothing to find: the buttons cannot be pressed.
    child<QLineEdit>(dialog, "findText").clear();
    EXPECT_FALSE(child<QPushButton>(dialog, "findNextButton").isEnabled());
    EXPECT_FALSE(child<QPushButton>(dialog, "replaceAllButton").isEnabled());
}

TEST(FindReplaceDialog, FindShowsNoReplacingAndSearchesForwardWithoutAChoiceOfDirection) {
    RecordingHandler handler;
    QWidget window;
    FindReplaceDialog find(FindReplaceDialog::Mode::Find,
                           {QStringLiteral("x"), {false, false, false}, false}, handler, &window);
    EXPECT_EQ(find.windowTitle(), QStringLiteral("查找"));
    EXPECT_FALSE(child<QPushButton>(find, "replaceButton").isVisibleTo(&find));
    EXPECT_FALSE(child<QLineEdit>(find, "replaceText").isVisibleTo(&find));
    EXPECT_TRUE(find.findRequest().options.forward);

    FindReplaceDialog withDirection(FindReplaceDialog::Mode::Find,
                                    {QStringLiteral("x"), {false, false, false}, true}, handler,
                                    &window);
    EXPECT_FALSE(withDirection.findRequest().options.forward);
}

TEST(QtDialogs, FindIsModelessAndASecondRequestBringsTheOpenDialogForward) {
    QtDialogService dialogs;
    RecordingHandler handler;
    QWidget window;
    QWidget* first = dialogs.showFind(FindDialogSetup{QStringLiteral("a"), {}, false}, handler, &window);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->parentWidget(), &window);
    EXPECT_EQ(dialogs.showFind(FindDialogSetup{QStringLiteral("b"), {}, false}, handler, &window), first);
    QPointer<QWidget> replaced = first;
    QWidget* replace = dialogs.showReplace(FindDialogSetup{QStringLiteral("a"), {}, false}, handler, &window);
    EXPECT_NE(replace, first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull());
}

class Screenshots : public CrashReporterTest {};

TEST_F(Screenshots, EveryRegisteredWindowIsDrawnIntoItsOwnFileAndAFailingOneIsReported) {
    registerScreenshotWindow(QStringLiteral("Plain"), [] {
        auto label = std::make_unique<QLabel>(QStringLiteral("first"));
        return std::unique_ptr<QWidget>(std::move(label));
    });
    registerScreenshotWindow(QStringLiteral("Broken"), []() -> std::unique_ptr<QWidget> {
        throw Error(QStringLiteral("no sample"));
    });
    // A second registration under a name replaces the first.
    registerScreenshotWindow(QStringLiteral("Plain"), [] {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(QStringLiteral("计算书预览"));
        window->resize(200, 100);
        return window;
    });
    registerScreenshotWindow(QStringLiteral("Frameless"), [] {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setFixedSize(341, 29);
        return window;
    });

    QString folder = path("shots/new");
    EXPECT_EQ(renderScreenshots(folder), 2);
    QImage plain(QDir(folder).filePath(QStringLiteral("Plain.png")));
    QImage frameless(QDir(folder).filePath(QStringLiteral("Frameless.png")));
    // The plain window gets a frame with its caption; the frameless one is drawn as it is.
    EXPECT_EQ(plain.size(), QSize(202, 125));
    EXPECT_EQ(frameless.size(), QSize(341, 29));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Broken.png"))));
    ASSERT_EQ(m_reports.size(), 1u);
    EXPECT_EQ(m_reports[0].operation, QStringLiteral("Screenshot of Broken"));
    EXPECT_EQ(m_reports[0].message, QStringLiteral("no sample"));

    writeFile(path("file"), "x");
    EXPECT_THROW(renderScreenshots(path("file")), Error);
}

// ---- on a real display ------------------------------------------------------------------

TEST(OnDisplay, TheFindDialogTakesTypingAndEnterFindsTheNext) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        GTEST_SKIP() << "needs a display: run under xvfb-run";
    }
    QWidget window;
    window.resize(640, 480);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QtDialogService dialogs;
    RecordingHandler handler;
    QWidget* dialog = dialogs.showFind({}, handler, &window);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("steel"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(handler.finds.size(), 1u);
    EXPECT_EQ(handler.finds[0].text, QStringLiteral("steel"));
    // Modeless: the window behind it still takes the person's work.
    EXPECT_TRUE(window.isEnabled());
    dialog->close();
}

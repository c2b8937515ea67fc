// The schematic picture window, headless under the offscreen platform, and the plug-in's
// windows on a real display (the OnDisplay suites, run under xvfb-run).
#include "forms/PictureWindow.h"

#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "forms/ProgressBarView.h"
#include "framework/ProgressWindow.h"
#include "output/util/Messages.h"
#include "platform/Error.h"
#include "platform/QtApplication.h"
#include "platform/QtDialogs.h"
#include "platform/Screenshots.h"

#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A host folder with a sketch in it, and a crash reporter whose log the test reads.
class PictureWindowTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        // The log lives in the host folder, so each test starts with its own log, and log() reads
        // back the same path.
        m_reporter.setLogFile(HostFolder() + QStringLiteral("error.log"));
        setCrashReporter(&m_reporter);
    }
    void TearDown() override {
        // The picture window is freed first, while this test's reporter is still registered; the
        // reporter is cleared only after that.
        ClosePicture();
        setCrashReporter(nullptr);
    }
    // Writes a plain white PNG of the given size under a Chinese file name, so loading goes
    // through a non-ASCII path. The default 120×80 is the size the headless test expects back from
    // picture().
    QString sketch(QSize size = QSize(120, 80)) {
        QString file = HostFolder() + QStringLiteral("柱截面示意图.png");
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.save(file, "PNG");
        return file;
    }
    QString log() const {
        return QString::fromUtf8(readFile(HostFolder() + QStringLiteral("error.log")));
    }

    CrashReporter m_reporter;
};

} // namespace

// Two cases fail here: a file that does not exist, and the host folder itself, which is a
// directory. Each one shows the message once, so exactly two messages must be recorded.
TEST_F(PictureWindowTest, AMissingFileShowsTheMessageAndOpensNoWindow) {
    ScriptedMessageService messages;
    ServiceScope scope(&messages);
    for (const QString& file : {HostFolder() + QStringLiteral("none.jpg"), HostFolder()}) {
        ShowPicture(QStringLiteral("柱截面示意图"), file);
        EXPECT_EQ(currentPictureWindow(), nullptr) << file.toStdString();
    }
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[0].text, QStringLiteral("图片不存在！"));
    EXPECT_EQ(messages.shown()[0].caption, QStringLiteral("提示信息"));
}

// Under the offscreen platform the window is built and its picture loaded, but it is never shown
// and nothing blocks. The crash log records "was not shown" instead.
TEST_F(PictureWindowTest, HeadlessTheWindowIsMadeAndLoadedButNothingWaits) {
    QString file = sketch();
    ShowPicture(QStringLiteral("柱截面示意图"), file);
    Tform_picture01* window = currentPictureWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("柱截面示意图"));
    EXPECT_EQ(window->pictureFile(), file);
    EXPECT_EQ(window->picture().size(), QSize(120, 80));
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(log().contains(QStringLiteral("was not shown"))) << log().toStdString();
}

TEST_F(PictureWindowTest, ASecondPictureReplacesTheWindowAndClosePictureFreesIt) {
    QString file = sketch();
    ShowPicture(QStringLiteral("一"), file);
    // A QPointer turns null when its widget is deleted, so first.isNull() proves that the second
    // ShowPicture deleted the earlier window.
    QPointer<Tform_picture01> first = currentPictureWindow();
    ShowPicture(QStringLiteral("二"), file);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(currentPictureWindow(), nullptr);
    EXPECT_EQ(currentPictureWindow()->windowTitle(), QStringLiteral("二"));
    QPointer<Tform_picture01> second = currentPictureWindow();
    ClosePicture();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(currentPictureWindow(), nullptr);
    // Calling ClosePicture when no window exists must do nothing and must not throw.
    EXPECT_NO_THROW(ClosePicture());
}

// The file exists but holds text, so ShowPicture is expected to throw an Error whose message
// contains the path. FAIL is reached only if nothing is thrown.
TEST_F(PictureWindowTest, AFileThatIsNoPictureRaisesAnErrorNamingIt) {
    QString file = HostFolder() + QStringLiteral("broken.jpg");
    writeFile(file, "not a picture");
    try {
        ShowPicture(QStringLiteral("柱截面示意图"), file);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
    }
}

TEST_F(PictureWindowTest, TheWindowTakesItsLookAndSizesItselfToThePicture) {
    // Each row pairs the contents of para.ini with the window colour it should give. nullptr means
    // no file, and the system-colour row falls back to the same grey as having no file.
    const std::pair<const char*, QColor> colours[] = {
        {nullptr, QColor(226, 226, 226)},                     // no "para.ini"
        {"[Mainskin]\r\nbgcolor=255\r\n", QColor(255, 0, 0)}, // red is the low byte
        {"[Mainskin]\r\nbgcolor=16711680\r\n", QColor(0, 0, 255)},
        {"[Mainskin]\r\nbgcolor=-16777201\r\n", QColor(226, 226, 226)}, // a system colour
    };
    for (const auto& [para, colour] : colours) {
        // The previous row's para.ini is removed first, so a row with no file really runs without
        // one.
        QFile::remove(HostFolder() + QStringLiteral("para.ini"));
        if (para) {
            writeFile(HostFolder() + QStringLiteral("para.ini"), para);
        }
        // A fresh window is made for each row, since the colour is taken when the window is
        // constructed.
        Tform_picture01 window;
        EXPECT_EQ(window.palette().color(QPalette::Window), colour) << (para ? para : "none");
    }

    // Before any picture is loaded, the window has this default title and a size of 385×337.
    Tform_picture01 window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("扣件式模板支撑简图"));
    EXPECT_EQ(window.size(), QSize(385, 337));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    window.loadPicture(sketch(QSize(500, 240)));
    renderWindow(window);
    // Once a 500×240 picture is loaded and the window rendered, the window takes exactly the
    // picture's size.
    EXPECT_EQ(window.size(), QSize(500, 240));
}

// ---- on a real display ------------------------------------------------------------------

namespace {

// A host with a window of its own on a real X server, so that the plug-in's windows are
// shown and wait for a person.
class OnDisplay : public PictureWindowTest {
protected:
    void SetUp() override {
        // GTEST_SKIP ends SetUp early, so TearDown repeats the same platform check and does not
        // undo a setup that never ran.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        }
        PictureWindowTest::SetUp();
        m_hostWindow.setWindowTitle(QStringLiteral("host"));
        m_hostWindow.resize(640, 480);
        m_hostWindow.show();
        // The host window must be exposed before it is registered as the host, and
        // installWindowServices must run after that registration. TearDown repeats the pair with
        // no host window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_hostWindow));
        setHostApplicationWindow(&m_hostWindow);
        installWindowServices();
        ASSERT_TRUE(windowsCanBeShown());
    }
    void TearDown() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            return;
        }
        setHostApplicationWindow(nullptr);
        installWindowServices();
        PictureWindowTest::TearDown();
    }

    QWidget m_hostWindow;
};

} // namespace

TEST_F(OnDisplay, ThePictureWindowShowsModallyOnTopAndCloses) {
    QString file = sketch(QSize(300, 200));
    bool exposed = false;
    QSize size;
    // This handler runs while ShowPicture waits on the modal window. Closing the window lets
    // ShowPicture return, and only then are the recorded values checked.
    whenModalWindowOpens([&](QWidget& window) {
        exposed = QTest::qWaitForWindowExposed(&window) && &window == currentPictureWindow();
        size = window.size();
        window.close();
    });
    ShowPicture(QStringLiteral("柱截面示意图"), file);
    EXPECT_TRUE(exposed);
    EXPECT_EQ(size, QSize(300, 200));
    // Closed by the person, still allocated until the next ShowPicture or ClosePicture.
    ASSERT_NE(currentPictureWindow(), nullptr);
    // Closing the window only hides it; the window stays allocated and is still the current
    // picture window.
    EXPECT_FALSE(currentPictureWindow()->isVisible());
}

TEST_F(OnDisplay, AQuestionWaitsForThePersonsAnswer) {
    QString caption;
    whenModalWindowOpens([&](QWidget& box) {
        caption = box.windowTitle();
        // If the modal window is not a QMessageBox, the reference dynamic_cast throws
        // std::bad_cast.
        dynamic_cast<QMessageBox&>(box).button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(AskNextStep(QStringLiteral("是否存为默认值？")), MessageButton::Yes);
    EXPECT_EQ(caption, QStringLiteral("请选择下一步操作"));
}

TEST_F(OnDisplay, WithoutAHostWindowTheLibrarysOwnApplicationAsksNobody) {
    // The test program's application object is the plug-in's own, as for a host that is no
    // Qt program: with no window from the host nobody sits at the screen.
    ASSERT_TRUE(pluginMadeQtApplication());
    // After the host window is removed and the services reinstalled, questions are answered No
    // without asking anyone. ShowPicture still builds a window, but it is never shown.
    setHostApplicationWindow(nullptr);
    installWindowServices();
    EXPECT_FALSE(windowsCanBeShown());
    EXPECT_EQ(AskNextStep(QStringLiteral("是否存为默认值？")), MessageButton::No);
    ShowPicture(QStringLiteral("柱截面示意图"), sketch());
    ASSERT_NE(currentPictureWindow(), nullptr);
    EXPECT_FALSE(currentPictureWindow()->isVisible());
}

TEST_F(OnDisplay, TheProgressBarShowsAndHides) {
    installProgressBarView();
    // Any earlier progress window is destroyed so that ensureFmJdt builds a new one after
    // installProgressBarView.
    destroyFmJdt();
    TFmJdt& progress = ensureFmJdt();
    // Finds the bar by its title among the top-level widgets and returns nullptr if none matches.
    // The cast gives both return statements the same type.
    auto barWindow = [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->windowTitle() == QStringLiteral("进度显示")) {
                return window;
            }
        }
        return static_cast<QWidget*>(nullptr);
    };
    // A call with true shows the bar, and the bar must then be exposed at 341×29. The later call
    // with false hides it again.
    progress.Advance(40, true);
    QWidget* bar = barWindow();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(bar));
    EXPECT_EQ(bar->size(), QSize(341, 29));
    progress.Advance(5, false);
    EXPECT_FALSE(bar->isVisible());
    destroyFmJdt();
}

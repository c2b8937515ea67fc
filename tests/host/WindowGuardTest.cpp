// What escapes a window's handler reaches the host window through the crash reporter, and Qt's
// event loop carries on; and the developer's tools the manager answers.
#include "host/DeveloperTools.h"
#include "host/HostLink.h"
#include "host/KxObjAdapter.h"
#include "host/KxObjBinding.h"

#include "TestSupport.h"

#include "output/util/Folders.h"
#include "platform/Error.h"
#include "platform/Guard.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

// The host window of a host, and the plug-in's link to it as the library sets it up.
class HostWindowTest : public test::TemporaryFolderTest {
protected:
    // initFolders points the program's folders at the temporary folder. Receive keeps each report
    // as a string read up to its NUL, which relies on the report ending in a NUL. The reporter
    // forwards each crash record to m_holder.
    void SetUp() override {
        initFolders(m_dir.path());
        m_window.Receive = [](void* context, uintptr_t, const TCopyDataStruct* data) {
            static_cast<std::vector<std::string>*>(context)->emplace_back(
                static_cast<const char*>(data->Data));
        };
        m_window.Context = &m_received;
        setHostWindow(&m_window);
        m_reporter.setNotification([this](const CrashRecord& r) { m_holder.OnExceptionNotify(r); });
        setCrashReporter(&m_reporter);
    }
    void TearDown() override {
        // The registrations are removed before the members they point to are destroyed.
        setCrashReporter(nullptr);
        setHostWindow(nullptr);
    }

    THostWindow m_window{};
    std::vector<std::string> m_received;
    CrashReporter m_reporter;
    TExceptObj m_holder;
};

// Every press counts itself and then throws. The wrapper must catch that, report it, and leave the
// widget usable.
class ThrowingWindow final : public GuardedEvents<QWidget> {
protected:
    void mousePressEvent(QMouseEvent*) override {
        ++presses;
        throw Error(QStringLiteral("Edt_r2 must not be zero"));
    }

public:
    int presses = 0;
};

} // namespace

TEST_F(HostWindowTest, AnExceptionInASlotReachesTheHostAndTheEventLoopGoesOn) {
    QEventLoop loop;
    bool later = false;
    QTimer failing;
    failing.setSingleShot(true);
    QObject::connect(&failing, &QTimer::timeout, &loop, guardedSlot("BtnCalClick", [] {
        throw Error(QStringLiteral("An must not be zero"));
    }));
    // The failing timer is started from a zero-delay single shot, so its timeout, and the throw,
    // happen inside loop.exec.
    QTimer::singleShot(0, &failing, [&] { failing.start(0); });
    // This second timer fires only if the loop survived the exception. It sets later and quits the
    // loop.
    QTimer::singleShot(50, &loop, [&] {
        later = true;
        loop.quit();
    });
    loop.exec();
    EXPECT_TRUE(later);
    ASSERT_EQ(m_received.size(), 1u);
    EXPECT_EQ(m_received[0].rfind("An must not be zero$Operation: BtnCalClick\r\n", 0), 0u)
        << m_received[0];
}

TEST_F(HostWindowTest, AnExceptionInAnEventHandlerReachesTheHostAndTheWindowKeepsWorking) {
    ThrowingWindow window;
    window.resize(100, 100);
    QTest::mouseClick(&window, Qt::LeftButton);
    QTest::mouseClick(&window, Qt::LeftButton);
    // Both presses reached the handler, so the first exception did not stop the widget from
    // getting events.
    EXPECT_EQ(window.presses, 2);
    ASSERT_EQ(m_received.size(), 2u);
    // The report names the window's class (its own when it declares Q_OBJECT) and the event.
    EXPECT_NE(m_received[0].find("Operation: QWidget.event(2)\r\n"), std::string::npos)
        << m_received[0];
    EXPECT_EQ(m_received[0].rfind("Edt_r2 must not be zero$", 0), 0u) << m_received[0];
}

TEST_F(HostWindowTest, TheManagerAnswersTheDevelopersTools) {
    TypeIds ids;
    ids.steelBracket = 101;
    TKxObjAdapter manager(ids);
    void* object = nullptr;
    ASSERT_EQ(manager.QueryInterface(&IID_ITarvikTools, &object), TARVIK_S_OK);
    auto* tools = static_cast<ITarvikTools*>(object);
    void* again = nullptr;
    // Asking the tools for their own interface again gives back the same pointer.
    EXPECT_EQ(tools->QueryInterface(&IID_ITarvikTools, &again), TARVIK_S_OK);
    EXPECT_EQ(again, tools);
    EXPECT_EQ(tools->QueryInterface(&IID_IPrjMgr, &again), TARVIK_E_NOINTERFACE);
    EXPECT_EQ(tools->AddRef(), -1);

    EXPECT_EQ(tools->RenderScreenshots(nullptr), -1);
    // A null folder and an empty folder are both refused with -1, and each sends one report, hence
    // the two messages received.
    EXPECT_EQ(tools->RenderScreenshots(""), -1);
    ASSERT_EQ(m_received.size(), 2u);
    EXPECT_EQ(m_received[0].rfind("RenderScreenshots was given no folder$", 0), 0u);

    QString folder = path("屏幕");
    // The folder name has non-ASCII characters and is passed as UTF-8.
    EXPECT_EQ(tools->RenderScreenshots(folder.toUtf8().constData()), 17);
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tform_picture01.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("TFmJdt.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tfm_outputfile.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("TFm_KxForm.png"))));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("TFm_SteelBracket.png"))));
    EXPECT_TRUE(
        QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Tfm_outputfile_early.png"))));

    int foreign = 0;
    EXPECT_EQ(tools->PreviewReport(nullptr), TARVIK_E_POINTER);
    // A pointer that is not one of the manager's items is refused the same way as null.
    EXPECT_EQ(tools->PreviewReport(reinterpret_cast<IKxObj*>(&foreign)), TARVIK_E_POINTER);
    IKxObj* item = manager.CreateItem(101);
    ASSERT_NE(item, nullptr);
    // Offscreen no window can be shown.
    EXPECT_EQ(tools->PreviewReport(item), TARVIK_E_NO_DISPLAY);
    EXPECT_EQ(tools->CanShowWindows(), TARVIK_E_NO_DISPLAY);
    // The pointer and display refusals send no report: the count is still 2.
    EXPECT_EQ(m_received.size(), 2u);
}

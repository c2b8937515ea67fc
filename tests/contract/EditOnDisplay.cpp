// A Qt host with a window of its own on a real X server edits a rebar support item through
// the public header alone: EditItem shows the item's form modally, the person changes the
// beam spacing and confirms, and the item reads Modified with the new value. Run under
// xvfb-run (the OnDisplay cases); offscreen they skip.
#include <tarvik/tarvik.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int32_t kRebarSupport = 101; // tmp/config.ini of the contract host folder

// Runs act on the next modal window once it is up, as a person at the screen would.
void whenModalWindowOpens(std::function<void(QWidget&)> act, int attempts = 300) {
    QTimer::singleShot(10, [act = std::move(act), attempts]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            act(*modal);
        } else if (attempts > 0) {
            whenModalWindowOpens(std::move(act), attempts - 1);
        }
    });
}

void ignoreReport(void*, uintptr_t, const TCopyDataStruct* data) {
    ADD_FAILURE() << "reported to the host window: " << static_cast<const char*>(data->Data);
}

double paramValue(IKxObj& item, const char* name) {
    item.WriteToParamList();
    IParamList* list = item.GetParamList();
    for (int32_t i = 0; i < list->Count(); ++i) {
        if (std::strcmp(list->NameAt(i), name) == 0) {
            TParamValue value{};
            EXPECT_TRUE(list->ValueAt(i, &value));
            return value.Kind == TPARAM_FLOAT ? value.Float : -1;
        }
    }
    ADD_FAILURE() << "no parameter " << name;
    return -1;
}

class OnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        }
        m_hostWindow.setWindowTitle(QStringLiteral("host"));
        m_hostWindow.resize(640, 480);
        m_hostWindow.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_hostWindow));
        void* library = dlopen(TARVIK_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto getPrjMgr = reinterpret_cast<TGetPrjMgrProc>(dlsym(library, TARVIK_EXPORT_NAME));
        ASSERT_NE(getPrjMgr, nullptr);
        getPrjMgr(&m_manager, &m_hostWindow, &m_receiver);
        ASSERT_NE(m_manager, nullptr);
    }

    QWidget m_hostWindow;
    THostWindow m_receiver{&ignoreReport, nullptr};
    IPrjMgr* m_manager = nullptr;
};

} // namespace

TEST_F(OnDisplay, EditItemShowsTheRebarSupportFormAndConfirmingStoresTheChange) {
    IKxObj* item = m_manager->CreateItem(kRebarSupport);
    ASSERT_NE(item, nullptr);

    // Confirmed unchanged: nothing is marked.
    QString caption;
    whenModalWindowOpens([&](QWidget& form) {
        caption = form.windowTitle();
        form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    m_manager->EditItem(item);
    EXPECT_EQ(caption, QStringLiteral("钢筋支架计算"));
    EXPECT_FALSE(item->GetModified());

    bool exposed = false;
    whenModalWindowOpens([&](QWidget& form) {
        exposed = QTest::qWaitForWindowExposed(&form);
        auto* spacing = form.findChild<QLineEdit*>(QStringLiteral("Edt_b"));
        ASSERT_NE(spacing, nullptr);
        spacing->clear();
        QTest::keyClicks(spacing, QStringLiteral("2.5"));
        form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    m_manager->EditItem(item);
    EXPECT_TRUE(exposed);
    EXPECT_TRUE(item->GetModified());
    EXPECT_DOUBLE_EQ(paramValue(*item, "b"), 2.5);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display.
    if (::testing::GTEST_FLAG(list_tests)) {
        return RUN_ALL_TESTS();
    }
    QApplication application(argc, argv); // the host's own application
    return RUN_ALL_TESTS();
}

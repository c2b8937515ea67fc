#include "framework/KxObj.h"
#include "framework/ProgressWindow.h"
#include "output/util/Folders.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(ProgressWindow, AdvancesShowsAndHides) {
    TFmJdt window;
    for (int i = 0; i < 4; ++i) {
        window.Advance(10, true);
    }
    EXPECT_EQ(window.progress(), 40);
    EXPECT_TRUE(window.isVisible());
    window.Advance(5, false);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.progress(), 45);
    window.Advance(1, true); // shown again: the bar starts from 0
    EXPECT_EQ(window.progress(), 1);
    window.Advance(500, true);
    EXPECT_EQ(window.progress(), 100);
}

TEST(ProgressWindow, NestedStopsAtSixtyUntilTheEnd) {
    TFmJdt window;
    window.Advance(55, true);
    window.Nested = true;
    window.Advance(10, false); // nested: the window stays as it is
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.progress(), 65);
    window.Advance(10, true);
    window.Advance(34, true);
    EXPECT_EQ(window.progress(), 65);
    window.Advance(35, false);
    EXPECT_EQ(window.progress(), 100);
}

TEST(ProgressWindow, InASchemeNothingChanges) {
    TFmJdt window;
    window.isScheme = true;
    window.Advance(30, true);
    window.Advance(100, true);
    EXPECT_EQ(window.progress(), 0);
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindow, MadeByTheFirstItemDestroyedByAny) {
    initFolders(QStringLiteral("/opt/host"));
    destroyFmJdt();
    auto* first = new TKxObj;
    ASSERT_NE(FmJdt(), nullptr);
    TKxObj second;
    delete first;
    EXPECT_EQ(FmJdt(), nullptr);
    second.WriteReport(nullptr);
    EXPECT_NE(FmJdt(), nullptr);
}

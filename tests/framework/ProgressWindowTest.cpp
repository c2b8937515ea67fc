#include "framework/KxObj.h"
#include "framework/ProgressWindow.h"
#include "output/util/Folders.h"
#include "platform/Edition.h"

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

// The earlier window has no nesting and no scheme: each step shows or hides it, the bar stops at
// 100, and hiding it empties the bar.
TEST(ProgressWindow, TheEarlierWindowResetsWhenHidden) {
    ScopedEdition early(Edition::Early);
    TFmJdt window;
    window.isScheme = true;
    window.Nested = true;
    const struct {
        int step;
        bool show;
        bool visible;
        int progress;
    } steps[] = {{10, true, true, 10}, {55, true, true, 65}, {50, true, true, 100},
                 {5, false, false, 0}, {30, true, true, 30}, {20, false, false, 0}};
    for (const auto& s : steps) {
        window.Advance(s.step, s.show);
        EXPECT_EQ(window.isVisible(), s.visible) << s.step;
        EXPECT_EQ(window.progress(), s.progress) << s.step;
    }
}

#include "output/util/Markup.h"

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

struct ExpectedRun {
    int start;
    int length;
    MarkupKind kind;
};

constexpr MarkupKind Sub = MarkupKind::Subscript;
constexpr MarkupKind Sup = MarkupKind::Superscript;
constexpr MarkupKind Red = MarkupKind::Red;

} // namespace

TEST(Markup, SplitsTextIntoPlainTextAndRunsAtTheirFinalPositions) {
    struct Case {
        const char* text;
        MarkupMarkers markers;
        const char* plain;
        std::vector<ExpectedRun> runs;
    };
    const MarkupMarkers scripts = MarkupMarkers::Scripts;
    const MarkupMarkers withRed = MarkupMarkers::ScriptsAndRed;
    const Case cases[] = {
        {"N/mm#2#", scripts, "N/mm2", {{4, 1, Sup}}},
        {"A$1$(cm#2#)", scripts, "A1(cm2)", {{1, 1, Sub}, {5, 1, Sup}}},
        {"$ab$$c$", scripts, "abc", {{0, 2, Sub}, {2, 1, Sub}}},
        // Each marker pairs on its own; the other kinds' markers are not counted.
        {"#$x$#", scripts, "x", {{0, 1, Sub}, {0, 1, Sup}}},
        // A marker without its partner makes no run but is removed all the same.
        {"a$b", scripts, "ab", {}},
        {"a#b#c#d", scripts, "abcd", {{1, 1, Sup}}},
        // Empty runs are runs of no characters.
        {"x##y", scripts, "xy", {{1, 0, Sup}}},
        // "&" is text unless the caller asks for red runs.
        {"A&B&", scripts, "A&B&", {}},
        {"&不满足&要求", withRed, "不满足要求", {{0, 3, Red}}},
        {"&f$y$=2#3#&", withRed, "fy=23", {{1, 1, Sub}, {4, 1, Sup}, {0, 5, Red}}},
        {"", withRed, "", {}},
    };
    for (const Case& c : cases) {
        MarkedText marked = parseMarkup(QString::fromUtf8(c.text), c.markers);
        EXPECT_EQ(marked.plain, QString::fromUtf8(c.plain)) << c.text;
        ASSERT_EQ(marked.runs.size(), c.runs.size()) << c.text;
        for (size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(marked.runs[i].start, c.runs[i].start) << c.text << " run " << i;
            EXPECT_EQ(marked.runs[i].length, c.runs[i].length) << c.text << " run " << i;
            EXPECT_EQ(marked.runs[i].kind, c.runs[i].kind) << c.text << " run " << i;
        }
    }
}

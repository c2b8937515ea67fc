// What the windows share in their look: the drop-down width of a combo box.
#include "output/util/FormLook.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace tarvik;

namespace {

TEST(FitComboDropWidth, CountsCodePage936BytesTimesThePointSize) {
    struct Case {
        const char* name;
        QStringList items;
        int pointSize; // 0: the forms' 12-pixel type
        int width;
    };
    const Case cases[] = {
        {"four double-byte characters at 9 points", {"工字钢", "等边角钢"}, 9, 72},
        {"the forms' 12-pixel type counts as 9 points", {"等边角钢"}, 0, 72},
        {"single-byte characters count one each", {"I10", "I20a"}, 9, 36},
        {"mixed", {"[10号"}, 10, 50},
        {"no items", {}, 9, 0},
    };
    for (const Case& c : cases) {
        QComboBox combo;
        QFont font(QStringLiteral("宋体"));
        if (c.pointSize > 0) {
            font.setPointSize(c.pointSize);
        } else {
            font.setPixelSize(12);
        }
        combo.setFont(font);
        combo.addItems(c.items);
        FitComboDropWidth(combo);
        EXPECT_EQ(combo.view()->minimumWidth(), c.width) << c.name;
    }
}

} // namespace

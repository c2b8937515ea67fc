#include "platform/FileNames.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(FileNames, ForbiddenCharactersGiveWayAndBlanksAreTrimmed) {
    struct Case {
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"钢筋支架", "钢筋支架"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"line\nbreak\ttab", "line_break_tab"},
        {"  blanks around  ", "blanks around"},
        {".hidden", ".hidden"}, // what a leading dot means is the caller's choice
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withFileNameCharacters(QString::fromUtf8(c.text)), QString::fromUtf8(c.name))
            << c.text;
    }
}

// Checking the module entries of a parameter list: the entries after the four base entries.
#pragma once

#include "framework/MyList.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::test {

// An entry of the parameter list: name, kind, value as text.
struct Entry {
    const char* name;
    Variant::Kind kind;
    const char* value;
};

inline void expectModuleEntries(const TMyList& list, const std::vector<Entry>& expected) {
    ASSERT_EQ(list.Count(), 4 + static_cast<int>(expected.size()));
    for (size_t k = 0; k < expected.size(); ++k) {
        const int at = 4 + static_cast<int>(k);
        EXPECT_EQ(list.Names(at), QString::fromUtf8(expected[k].name)) << k;
        EXPECT_EQ(list.Items(at).value.kind(), expected[k].kind) << expected[k].name;
        EXPECT_EQ(list.Items(at).value.toText(), QString::fromUtf8(expected[k].value)) << expected[k].name;
    }
}

} // namespace tarvik::test

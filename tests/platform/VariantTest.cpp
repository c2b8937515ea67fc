#include "platform/Variant.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(Variant, ConvertsBetweenKinds) {
    EXPECT_EQ(Variant().toInt(), 0);
    EXPECT_EQ(Variant().toDouble(), 0.0);
    EXPECT_EQ(Variant().toText(), QString());
    EXPECT_EQ(Variant(7).toDouble(), 7.0);
    EXPECT_EQ(Variant(7).toText(), QStringLiteral("7"));
    EXPECT_EQ(Variant(2.5).toInt(), 2);
    EXPECT_EQ(Variant(3.5).toInt(), 4);
    EXPECT_EQ(Variant(0.1 + 0.2).toText(), QStringLiteral("0.3"));
    EXPECT_EQ(Variant("12").toInt(), 12);
    EXPECT_EQ(Variant(" 1.25 ").toDouble(), 1.25);
    EXPECT_EQ(Variant("钢筋").toText(), QStringLiteral("钢筋"));
    EXPECT_EQ(Variant(QStringLiteral("x")).kind(), Variant::Kind::Text);
    EXPECT_TRUE(Variant().isEmpty());
}

TEST(Variant, RefusesWhatDoesNotConvert) {
    const std::pair<Variant, const char*> badIntegers[] = {
        {Variant("abc"), "Could not convert \"abc\" to an integer"},
        {Variant(""), "Could not convert \"\" to an integer"},
        {Variant("1.5"), "Could not convert \"1.5\" to an integer"},
        {Variant(1e12), "Could not convert 1000000000000 to an integer"},
    };
    for (const auto& [value, message] : badIntegers) {
        try {
            value.toInt();
            ADD_FAILURE() << message;
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(message));
        }
    }
    EXPECT_THROW(Variant("1,5").toDouble(), Error);
    EXPECT_THROW(Variant("").toDouble(), Error);
}

#include "platform/Numbers.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(Numbers, RoundsHalvesToEven) {
    const std::pair<long double, long double> cases[] = {
        {2.5L, 2.0L}, {3.5L, 4.0L},    {-2.5L, -2.0L},  {-3.5L, -4.0L}, {0.5L, 0.0L},
        {1.5L, 2.0L}, {2.4999L, 2.0L}, {2.5001L, 3.0L}, {-0.4L, 0.0L},  {123.0L, 123.0L},
    };
    for (auto [value, expected] : cases) {
        EXPECT_EQ(roundHalfEven(value), expected) << static_cast<double>(value);
    }
}

TEST(Numbers, FormatsInTheShortestGeneralForm) {
    const std::pair<long double, const char*> cases[] = {
        {0.0L, "0"},
        {3.0L, "3"},
        {1.5L, "1.5"},
        {-2.25L, "-2.25"},
        {1.24L, "1.24"},
        {0.1L + 0.2L, "0.3"}, // 15 significant digits hide the binary noise
        {1.0L / 3.0L, "0.333333333333333"},
        {123456789012345.0L, "123456789012345"},
        {1e15L, "1E15"}, // 16 digits before the point
        {1.5e20L, "1.5E20"},
        {0.00001L, "0.00001"},
        {0.000001L, "1E-6"},
        {-0.0000015L, "-1.5E-6"},
        {100.0L, "100"},
        {0.05L, "0.05"},
    };
    for (auto [value, expected] : cases) {
        EXPECT_EQ(formatGeneral(value), QString::fromLatin1(expected))
            << static_cast<double>(value);
    }
    EXPECT_EQ(formatGeneral(1.23456L, 3), QStringLiteral("1.23"));
}

TEST(Numbers, ParsesDecimalNumbersOnly) {
    EXPECT_EQ(parseInteger(QStringLiteral(" -42 ")), -42);
    EXPECT_EQ(parseInteger(QStringLiteral("+7")), 7);
    EXPECT_EQ(parseInteger(QStringLiteral("2147483647")), 2147483647);
    for (const char* bad : {"", " ", "1.5", "abc", "12a", "2147483648", "0x10", "1 2"}) {
        EXPECT_FALSE(parseInteger(QString::fromLatin1(bad))) << bad;
    }
    EXPECT_EQ(parseFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(parseFloat(QStringLiteral(" -.5 ")), -0.5);
    EXPECT_EQ(parseFloat(QStringLiteral("+2e3")), 2000.0);
    EXPECT_EQ(parseFloat(QStringLiteral("7.")), 7.0);
    for (const char* bad : {"", ".", "1,5", "abc", "inf", "nan", "1e", "1e999", "--1"}) {
        EXPECT_FALSE(parseFloat(QString::fromLatin1(bad))) << bad;
    }
}

TEST(Numbers, ADivisionByZeroNamesItsInput) {
    EXPECT_EQ(checkedDivide(7.5L, 2.5L, QStringLiteral("An")), 3.0L);
    EXPECT_EQ(checkedDivide(0.0L, -4.0L, QStringLiteral("An")), 0.0L);
    try {
        checkedDivide(1.0L, 0.0L, QStringLiteral("An"));
        FAIL() << "a zero divisor must raise";
    } catch (const ZeroDivisorError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("An must not be zero"));
        EXPECT_EQ(e.input(), QStringLiteral("An"));
    }
    EXPECT_THROW(checkedDivide(1.0L, -0.0L, QStringLiteral("tw")), Error);
}

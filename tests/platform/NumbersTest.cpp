#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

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

TEST(Numbers, ValueRulesKeepOnlyFiniteNumbersOnTheirSide) {
    constexpr long double kInf = std::numeric_limits<long double>::infinity();
    constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
    // Beyond a 64-bit real: what a report would store and print as INF.
    const long double kBeyondDouble = std::numeric_limits<double>::max() * 2.0L;
    struct Case {
        long double value;
        bool finite, notNegative, positive;
    };
    const Case cases[] = {
        {1, true, true, true},
        {1e-300L, true, true, true},
        {std::numeric_limits<double>::max(), true, true, true},
        {0, true, true, false},
        {-0.0L, true, true, false},
        {-1e-300L, true, false, false},
        {-2000, true, false, false},
        {kBeyondDouble, false, false, false},
        {-kBeyondDouble, false, false, false},
        {kInf, false, false, false},
        {-kInf, false, false, false},
        {kNaN, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<double>(c.value));
        EXPECT_EQ(keepsRule(c.value, ValueRule::Finite), c.finite);
        EXPECT_EQ(keepsRule(c.value, ValueRule::NotNegative), c.notNegative);
        EXPECT_EQ(keepsRule(c.value, ValueRule::Positive), c.positive);
    }
}

TEST(Numbers, TheFirstValueThatBreaksItsRuleIsNamed) {
    EXPECT_NO_THROW(
        requireValues({{"N", 0, ValueRule::NotNegative}, {"An", 2000, ValueRule::Positive}}));
    struct Case {
        long double value;
        ValueRule rule;
        const char* message;
    };
    const Case cases[] = {
        {-2000, ValueRule::Positive, "An must be a finite number above zero, not -2000"},
        {std::numeric_limits<long double>::quiet_NaN(), ValueRule::Positive,
         "An must be a finite number above zero, not NAN"},
        {-1, ValueRule::NotNegative, "An must be a finite number not below zero, not -1"},
        {std::numeric_limits<double>::max() * 4.0L, ValueRule::Finite,
         "An must be a finite number, not INF"},
        {-std::numeric_limits<long double>::infinity(), ValueRule::Finite,
         "An must be a finite number, not -INF"},
    };
    for (const Case& c : cases) {
        try {
            requireValues({{"N", 1, ValueRule::NotNegative},
                           {"An", c.value, c.rule},
                           {"A", -1, ValueRule::Positive}});
            ADD_FAILURE() << c.message;
        } catch (const ZeroDivisorError&) {
            ADD_FAILURE() << c.message << ": not a zero";
        } catch (const UnusableValueError& e) {
            EXPECT_EQ(e.message().toStdString(), c.message);
            EXPECT_EQ(e.input(), QStringLiteral("An"));
            EXPECT_EQ(e.rule(), c.rule);
        }
    }
    // A zero that must be above zero is the fault a zero divisor already names.
    try {
        requireValues({{"An", 0, ValueRule::Positive}});
        ADD_FAILURE() << "a zero must raise";
    } catch (const ZeroDivisorError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("An must not be zero"));
        EXPECT_EQ(e.value(), 0);
        EXPECT_EQ(e.rule(), ValueRule::Positive);
    }
}

#include "platform/Error.h"
#include "platform/FormatPattern.h"

#include <gtest/gtest.h>

using namespace tarvik;

TEST(FormatPattern, FixedNotationRoundsTheExactValueHalfAwayFromZero) {
    struct Case {
        long double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {1.5L, 2, "1.50"},
        {0.125L, 2, "0.13"},   // an exact half goes away from zero
        {-0.125L, 2, "-0.13"},
        {2.5L, 0, "3"},
        {2.675, 2, "2.67"},    // the double just below 2.675
        {1.005, 2, "1.00"},    // likewise below 1.005
        {1.115L, 2, "1.12"},   // the extended value lies just above the half
        {2.675L, 2, "2.67"},   // and this one just below
        {99.995L, 2, "100.00"}, // a carry through every digit
        {-0.001L, 2, "0.00"},  // no minus sign on a zero
        {1234567.891L, 3, "1234567.891"},
        {0.0L, 3, "0.000"},
        {1e20L, 1, "100000000000000000000.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromLatin1(c.expected))
            << static_cast<double>(c.value);
    }
}

TEST(FormatPattern, ExpandsTheDirectivesReportsUse) {
    struct Case {
        const char* pattern;
        std::initializer_list<FormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"h= %f m", {1.5}, "h= 1.50 m"},
        {"σ=%.3f N/mm#2#", {215.0004L}, "σ=215.000 N/mm#2#"},
        {"%0.3f", {2.0}, "2.000"},
        {"[%3f]", {1.5}, "[1.50]"},
        {"[%3f]", {-123.456}, "[-123.46]"},
        {"[%8.2f]", {3.14159}, "[    3.14]"},
        {"[%-6d]", {42}, "[42    ]"},
        {"%d根%s", {12, "钢筋"}, "12根钢筋"},
        {"%f", {3}, "3.00"},
        {"100%%", {}, "100%"},
        {"%s", {"A$1$"}, "A$1$"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatPattern(QString::fromUtf8(c.pattern), c.args), QString::fromUtf8(c.expected))
            << c.pattern;
    }
}

TEST(FormatPattern, RefusesBadPatternsWithTheirName) {
    const std::pair<const char*, std::initializer_list<FormatArg>> bad[] = {
        {"%f", {}},            // missing argument
        {"%d", {1.5}},         // a float for an integer
        {"%s", {2}},           // a number for a text
        {"%f", {"x"}},         // a text for a number
        {"%q", {1}},           // unknown directive
        {"50%", {}},           // a lone % at the end
    };
    for (const auto& [pattern, args] : bad) {
        try {
            formatPattern(QString::fromLatin1(pattern), args);
            ADD_FAILURE() << pattern;
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Format \"%1\"").arg(QString::fromLatin1(pattern))))
                << e.message().toStdString();
        }
    }
}

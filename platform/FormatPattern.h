// The format patterns report lines are built from: "%s" text, "%d" integer, "%f" fixed with
// 2 decimals, "%.3f" and "%0.3f" with 3, "%3f" at least 3 wide with 2 decimals, "%%" a percent
// sign. Optional '-' for left alignment, a width and a precision, as "%-8.2f".
#pragma once

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace tarvik {

// An argument of a pattern. Floats keep the extended precision they were computed in.
class FormatArg {
public:
    FormatArg(const QString& text) : m_value(text) {}
    FormatArg(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    FormatArg(int value) : m_value(static_cast<int64_t>(value)) {}
    FormatArg(int64_t value) : m_value(value) {}
    FormatArg(double value) : m_value(static_cast<long double>(value)) {}
    FormatArg(long double value) : m_value(value) {}

    const std::variant<QString, int64_t, long double>& value() const { return m_value; }

private:
    std::variant<QString, int64_t, long double> m_value;
};

// Expands the pattern; raises an Error naming the pattern when a directive is unknown, an
// argument is missing or its kind does not fit the directive.
QString formatPattern(const QString& pattern, std::initializer_list<FormatArg> args);

// The value in fixed notation with the given number of decimals, rounding its exact decimal
// expansion half away from zero; a value that rounds to zero has no minus sign.
QString formatFixed(long double value, int decimals);

} // namespace tarvik

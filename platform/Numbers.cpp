#include "Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace tarvik {

long double roundHalfEven(long double value) {
    if (!std::isfinite(value)) {
        return value;
    }
    long double lower = std::floor(value);
    long double diff = value - lower;
    if (diff > 0.5L) {
        return lower + 1.0L;
    }
    if (diff < 0.5L) {
        return lower;
    }
    return std::fmod(lower, 2.0L) == 0.0L ? lower : lower + 1.0L;
}

QString formatGeneral(long double value, int precision) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    if (value == 0.0L) {
        return QStringLiteral("0");
    }
    precision = std::clamp(precision, 1, 18);
    // d.ddd…e±x: the digits after rounding to `precision` significant digits. Worked in bytes:
    // reports format many numbers each.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, precision - 1);
    const std::string_view text(buffer, ec == std::errc() ? end - buffer : 0);
    const bool negative = !text.empty() && text.front() == '-';
    const size_t ePos = text.find('e');
    const std::string_view mantissa = text.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0));
    int exponent = 0;
    if (ePos != std::string_view::npos) {
        const char* from = text.data() + ePos + 1;
        if (*from == '+') {
            ++from;
        }
        std::from_chars(from, text.data() + text.size(), exponent);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits.empty()) {
        return QStringLiteral("0"); // to_chars cannot fail on these sizes; should it, say 0
    }

    std::string result;
    if (negative) {
        result += '-';
    }
    const int count = static_cast<int>(digits.size());
    if (exponent >= precision || std::fabs(value) < 0.00001L) {
        result += digits.front();
        if (count > 1) {
            result += '.';
            result.append(digits, 1);
        }
        result += 'E';
        result += std::to_string(exponent);
    } else if (exponent < 0) {
        result += "0.";
        result.append(static_cast<size_t>(-exponent - 1), '0');
        result += digits;
    } else if (count <= exponent + 1) {
        result += digits;
        result.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
        result.append(digits, 0, static_cast<size_t>(exponent + 1));
        result += '.';
        result.append(digits, static_cast<size_t>(exponent + 1));
    }
    return QString::fromLatin1(result.data(), static_cast<qsizetype>(result.size()));
}

long double checkedDivide(long double numerator, long double denominator, const QString& input) {
    if (denominator == 0.0L) {
        throw ZeroDivisorError(input);
    }
    return numerator / denominator;
}

namespace {

QString ruleWords(ValueRule rule) {
    switch (rule) {
    case ValueRule::Finite:
        return QStringLiteral("a finite number");
    case ValueRule::NotNegative:
        return QStringLiteral("a finite number not below zero");
    case ValueRule::Positive:
        break;
    }
    return QStringLiteral("a finite number above zero");
}

} // namespace

UnusableValueError::UnusableValueError(const QString& input, long double value, ValueRule rule)
    : UnusableValueError(
          QStringLiteral("%1 must be %2, not %3").arg(input, ruleWords(rule), formatGeneral(value)),
          input, value, rule) {}

bool keepsRule(long double value, ValueRule rule) {
    // NaN fails every comparison, so each test is written to pass only on a usable value.
    if (!(std::fabs(value) <= static_cast<long double>(std::numeric_limits<double>::max()))) {
        return false;
    }
    switch (rule) {
    case ValueRule::Finite:
        return true;
    case ValueRule::NotNegative:
        return value >= 0;
    case ValueRule::Positive:
        break;
    }
    return value > 0;
}

void requireValues(std::initializer_list<ValueRequirement> requirements) {
    for (const ValueRequirement& r : requirements) {
        if (keepsRule(r.value, r.rule)) {
            continue;
        }
        const QString input = QString::fromUtf8(r.input);
        if (r.rule == ValueRule::Positive && r.value == 0) {
            throw ZeroDivisorError(input);
        }
        // Named as the report would print it: beyond a 64-bit real is an infinity.
        const bool beyond =
            std::isfinite(r.value) && std::fabs(r.value) > std::numeric_limits<double>::max();
        throw UnusableValueError(
            input,
            beyond ? std::copysign(std::numeric_limits<long double>::infinity(), r.value) : r.value,
            r.rule);
    }
}

std::optional<int32_t> parseInteger(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    qlonglong value = trimmed.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> parseFloat(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    // from_chars knows neither a plus sign nor the locale's separator, which is what we want
    // for the second and must mend for the first.
    QByteArray latin = trimmed.toLatin1();
    const char* begin = latin.constData();
    if (*begin == '+') {
        ++begin;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(begin, latin.constData() + latin.size(), value);
    if (ec != std::errc() || end != latin.constData() + latin.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace tarvik

#include "Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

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
    // d.ddd…e±x: the digits after rounding to `precision` significant digits.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                   std::chars_format::scientific, precision - 1);
    QString text = QString::fromLatin1(buffer, ec == std::errc() ? end - buffer : 0);
    bool negative = text.startsWith(QLatin1Char('-'));
    if (negative) {
        text.remove(0, 1);
    }
    qsizetype ePos = text.indexOf(QLatin1Char('e'));
    int exponent = text.mid(ePos + 1).toInt();
    QString digits = text.left(ePos);
    digits.remove(QLatin1Char('.'));
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0'))) {
        digits.chop(1);
    }

    QString result;
    if (exponent >= precision || std::fabs(value) < 0.00001L) {
        result = digits.left(1);
        if (digits.size() > 1) {
            result += QLatin1Char('.') + digits.mid(1);
        }
        result += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        result = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        result = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        result = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + result : result;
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

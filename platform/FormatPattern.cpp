#include "FormatPattern.h"

#include "Error.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tarvik {

QString formatFixed(long double value, int decimals) {
    if (std::isnan(value)) {
        return QStringLiteral("NAN");
    }
    if (std::isinf(value)) {
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    }
    decimals = std::clamp(decimals, 0, 18);
    bool negative = std::signbit(value);
    long double magnitude = std::fabs(value);

    // Enough exact digits past the last kept one to tell which side of the half it lies on:
    // an extended value differs from a decimal half far earlier than 30 digits further on.
    constexpr int kGuardDigits = 30;
    std::vector<char> buffer(5100 + decimals + kGuardDigits);
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                   std::chars_format::fixed, decimals + kGuardDigits);
    if (ec != std::errc()) {
        throw Error(QStringLiteral("Cannot print the number"));
    }
    std::string digits(buffer.data(), end);
    size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    bool roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
    std::string kept = whole + fraction.substr(0, static_cast<size_t>(decimals));
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            if (kept[static_cast<size_t>(i)] == '9') {
                kept[static_cast<size_t>(i)] = '0';
            } else {
                ++kept[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
        }
    }
    std::string wholePart = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    std::string fractionPart = kept.substr(kept.size() - static_cast<size_t>(decimals));
    bool isZero = kept.find_first_not_of('0') == std::string::npos;
    std::string text = (negative && !isZero ? "-" : "") + wholePart;
    if (decimals > 0) {
        text += "." + fractionPart;
    }
    return QString::fromStdString(text);
}

namespace {

[[noreturn]] void badPattern(const QString& pattern, const QString& why) {
    throw Error(QStringLiteral("Format \"%1\": %2").arg(pattern, why));
}

} // namespace

QString formatPattern(const QString& pattern, std::initializer_list<FormatArg> args) {
    QString result;
    auto arg = args.begin();
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar ch = pattern[i];
        if (ch != QLatin1Char('%')) {
            result += ch;
            continue;
        }
        if (++i >= pattern.size()) {
            badPattern(pattern, QStringLiteral("a lone % at the end"));
        }
        if (pattern[i] == QLatin1Char('%')) {
            result += QLatin1Char('%');
            continue;
        }
        bool leftAlign = false;
        if (pattern[i] == QLatin1Char('-')) {
            leftAlign = true;
            ++i;
        }
        int width = 0;
        while (i < pattern.size() && pattern[i].isDigit()) {
            width = width * 10 + pattern[i].digitValue();
            ++i;
        }
        int precision = -1;
        if (i < pattern.size() && pattern[i] == QLatin1Char('.')) {
            precision = 0;
            ++i;
            while (i < pattern.size() && pattern[i].isDigit()) {
                precision = precision * 10 + pattern[i].digitValue();
                ++i;
            }
        }
        if (i >= pattern.size()) {
            badPattern(pattern, QStringLiteral("a directive without its type"));
        }
        if (arg == args.end()) {
            badPattern(pattern, QStringLiteral("too few arguments"));
        }
        const auto& value = arg->value();
        ++arg;
        QString field;
        switch (pattern[i].toLower().unicode()) {
        case 's':
            if (!std::holds_alternative<QString>(value)) {
                badPattern(pattern, QStringLiteral("%s needs a text"));
            }
            field = std::get<QString>(value);
            if (precision >= 0) {
                field = field.left(precision);
            }
            break;
        case 'd':
            if (!std::holds_alternative<int64_t>(value)) {
                badPattern(pattern, QStringLiteral("%d needs an integer"));
            }
            field = QString::number(std::get<int64_t>(value));
            break;
        case 'f': {
            long double number = 0;
            if (std::holds_alternative<long double>(value)) {
                number = std::get<long double>(value);
            } else if (std::holds_alternative<int64_t>(value)) {
                number = static_cast<long double>(std::get<int64_t>(value));
            } else {
                badPattern(pattern, QStringLiteral("%f needs a number"));
            }
            field = formatFixed(number, precision >= 0 ? precision : 2);
            break;
        }
        default:
            badPattern(pattern, QStringLiteral("unknown directive %%1").arg(pattern[i]));
        }
        if (field.size() < width) {
            QString padding(width - field.size(), QLatin1Char(' '));
            field = leftAlign ? field + padding : padding + field;
        }
        result += field;
    }
    return result;
}

} // namespace tarvik

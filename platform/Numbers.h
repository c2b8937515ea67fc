// The number rules shared by every layer: rounding, the general text form, and parsing.
#pragma once

#include "Error.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace tarvik {

// Raised by checkedDivide; input() is the name of the quantity that was zero.
class ZeroDivisorError : public Error {
public:
    explicit ZeroDivisorError(const QString& input)
        : Error(QStringLiteral("%1 must not be zero").arg(input)), m_input(input) {}
    const QString& input() const { return m_input; }

private:
    QString m_input;
};

// Rounds to the nearest integer; an exact half goes to the even neighbour (2.5 → 2, 3.5 → 4).
long double roundHalfEven(long double value);

// The shortest general text form with at most `precision` significant digits: no trailing
// zeros, no trailing decimal point; exponent form ("1E20", "1.5E-7") only when the fixed form
// would need more than `precision` digits before the point or the magnitude is below 0.00001.
QString formatGeneral(long double value, int precision = 15);

// A division whose divisor must not be zero: a zero divisor raises a ZeroDivisorError that
// names the input ("An must not be zero") instead of leaving an infinity in a report.
long double checkedDivide(long double numerator, long double denominator, const QString& input);

// A decimal integer with optional sign and surrounding blanks; nothing else.
std::optional<int32_t> parseInteger(const QString& text);
// A decimal number with optional sign, fraction and exponent, surrounded by optional blanks.
std::optional<double> parseFloat(const QString& text);

} // namespace tarvik

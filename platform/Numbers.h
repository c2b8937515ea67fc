// The number rules shared by every layer: rounding, the general text form, and parsing.
#pragma once

#include "Error.h"

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <optional>

namespace tarvik {

// What a formula needs of a value to describe a real member: a finite number; a finite number
// that is not negative (a load, which may be zero); a finite number above zero (a dimension,
// an area, a count, a design strength). "Finite" means finite as the 64-bit real the reports
// print and judge, so an extended-precision result beyond that range breaks every rule.
enum class ValueRule { Finite, NotNegative, Positive };

// Raised when a value breaks the rule its formula needs. input() names the value: the key the
// input is stored under, or the symbol of an intermediate result.
class UnusableValueError : public Error {
public:
    UnusableValueError(const QString& input, long double value, ValueRule rule);
    const QString& input() const { return m_input; }
    long double value() const { return m_value; }
    ValueRule rule() const { return m_rule; }

protected:
    UnusableValueError(const QString& message, const QString& input, long double value,
                       ValueRule rule)
        : Error(message), m_input(input), m_value(value), m_rule(rule) {}

private:
    QString m_input;
    long double m_value;
    ValueRule m_rule;
};

// A zero where a value must be above zero, most often a divisor: raised by checkedDivide and by
// the positive rule. input() is the name of the quantity that was zero.
class ZeroDivisorError : public UnusableValueError {
public:
    explicit ZeroDivisorError(const QString& input)
        : UnusableValueError(QStringLiteral("%1 must not be zero").arg(input), input, 0,
                             ValueRule::Positive) {}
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

// Whether the value keeps the rule.
bool keepsRule(long double value, ValueRule rule);

// One value a formula needs and the rule it must keep; `input` names it as in UnusableValueError.
struct ValueRequirement {
    const char* input;
    long double value;
    ValueRule rule;
};

// Checks the values in order and raises for the first that breaks its rule: a ZeroDivisorError
// for a zero that must be above zero, an UnusableValueError for anything else.
void requireValues(std::initializer_list<ValueRequirement> requirements);

// A decimal integer with optional sign and surrounding blanks; nothing else.
std::optional<int32_t> parseInteger(const QString& text);
// A decimal number with optional sign, fraction and exponent, surrounded by optional blanks.
std::optional<double> parseFloat(const QString& text);

} // namespace tarvik

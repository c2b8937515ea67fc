// A tagged value: empty, 32-bit integer, 64-bit float or text, with the conversions items use
// when they read a stored value into a typed field.
#pragma once

#include <QString>

#include <cstdint>
#include <variant>

namespace tarvik {

class Variant {
public:
    enum class Kind { Empty, Integer, Float, Text };

    Variant() = default;
    Variant(int32_t value) : m_value(value) {}
    Variant(double value) : m_value(value) {}
    Variant(const QString& value) : m_value(value) {}
    Variant(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Variant(bool) = delete; // a Boolean has no stored form; say 0 or 1

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }

    // Empty gives 0; a float is rounded halves to even; a text must be a decimal integer.
    // Anything else raises an Error that quotes the value.
    int32_t toInt() const;
    // Empty gives 0; a text must be a decimal number.
    double toDouble() const;
    // Empty gives the empty text; numbers in their shortest general form.
    QString toText() const;

    friend bool operator==(const Variant&, const Variant&) = default;

private:
    std::variant<std::monostate, int32_t, double, QString> m_value;
};

} // namespace tarvik

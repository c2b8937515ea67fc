#include "Variant.h"

#include "Error.h"
#include "Numbers.h"

#include <cmath>
#include <limits>

namespace tarvik {

int32_t Variant::toInt() const {
    switch (kind()) {
    case Kind::Empty:
        return 0;
    case Kind::Integer:
        return std::get<int32_t>(m_value);
    case Kind::Float: {
        long double rounded = roundHalfEven(std::get<double>(m_value));
        if (!std::isfinite(rounded) || rounded < std::numeric_limits<int32_t>::min() ||
            rounded > std::numeric_limits<int32_t>::max()) {
            throw Error(QStringLiteral("Could not convert %1 to an integer")
                            .arg(formatGeneral(std::get<double>(m_value))));
        }
        return static_cast<int32_t>(rounded);
    }
    case Kind::Text:
        if (auto value = parseInteger(std::get<QString>(m_value))) {
            return *value;
        }
        throw Error(QStringLiteral("Could not convert \"%1\" to an integer")
                        .arg(std::get<QString>(m_value)));
    }
    return 0;
}

double Variant::toDouble() const {
    switch (kind()) {
    case Kind::Empty:
        return 0.0;
    case Kind::Integer:
        return std::get<int32_t>(m_value);
    case Kind::Float:
        return std::get<double>(m_value);
    case Kind::Text:
        if (auto value = parseFloat(std::get<QString>(m_value))) {
            return *value;
        }
        throw Error(
            QStringLiteral("Could not convert \"%1\" to a number").arg(std::get<QString>(m_value)));
    }
    return 0.0;
}

QString Variant::toText() const {
    switch (kind()) {
    case Kind::Empty:
        return {};
    case Kind::Integer:
        return QString::number(std::get<int32_t>(m_value));
    case Kind::Float:
        return formatGeneral(std::get<double>(m_value));
    case Kind::Text:
        return std::get<QString>(m_value);
    }
    return {};
}

} // namespace tarvik

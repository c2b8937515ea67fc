/*
 * Typed readers over a parameter list. Each one fetches the value by key, converts it and rethrows
 * a failed conversion as an Error naming the key.
 */
#include "ParamRead.h"

#include "platform/Error.h"

namespace tarvik {
namespace {

// GetValue leaves value default-constructed when the key is missing, so convert sees that default
// rather than failing on the lookup.
template <class Convert> auto readParam(const TMyList& list, const QString& key, Convert convert) {
    Variant value;
    list.GetValue(key, value);
    try {
        return convert(value);
    } catch (const Error& e) {
        // The key goes in front of the converter's own message, so a report of the failure shows
        // which parameter was bad.
        throw Error(QStringLiteral("Parameter \"%1\": %2").arg(key, e.message()));
    }
}

} // namespace

int32_t readIntParam(const TMyList& list, const QString& key) {
    return readParam(list, key, [](const Variant& v) { return v.toInt(); });
}

double readFloatParam(const TMyList& list, const QString& key) {
    return readParam(list, key, [](const Variant& v) { return v.toDouble(); });
}

QString readTextParam(const TMyList& list, const QString& key) {
    return readParam(list, key, [](const Variant& v) { return v.toText(); });
}

} // namespace tarvik

/*
 * Reads a small JSON file and returns its top-level object. It raises an Error naming the file and
 * its description when the file cannot be opened, does not parse, or parses to something other
 * than an object, such as an array.
 */
#include "JsonFile.h"

#include "platform/Error.h"

#include <QFile>
#include <QJsonDocument>

namespace tarvik::hostlib {

QJsonObject readJsonObject(const QString& path, const QString& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Error(QStringLiteral("Cannot read %1 %2: %3").arg(what, path, file.errorString()));
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        throw Error(QStringLiteral("%1 %2 cannot be read: %3").arg(what, path, error.errorString()));
    }
    if (!document.isObject()) {
        throw Error(QStringLiteral("%1 %2 cannot be read: it holds no JSON object").arg(what, path));
    }
    return document.object();
}

} // namespace tarvik::hostlib

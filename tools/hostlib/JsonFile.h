// Reading the host's small JSON files.
#pragma once

#include <QJsonObject>
#include <QString>

namespace tarvik::hostlib {

// The file's top-level object; raises an Error naming the file ("the project", "the project
// information") and what is wrong with it.
QJsonObject readJsonObject(const QString& path, const QString& what);

} // namespace tarvik::hostlib

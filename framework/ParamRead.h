// Reading a parameter list's values into typed fields. A missing key reads as 0 or as the
// empty text; a value that does not convert raises an Error that names the key.
#pragma once

#include "MyList.h"

namespace tarvik {

int32_t readIntParam(const TMyList& list, const QString& key);
double readFloatParam(const TMyList& list, const QString& key);
QString readTextParam(const TMyList& list, const QString& key);

} // namespace tarvik

// The program's version, one number for the whole project, as the build was configured.
#pragma once

#include <QString>

namespace tarvik {

// "major.minor.patch.tweak", e.g. "3.5.0.12".
QString tarvikVersion();

} // namespace tarvik

// The program's version, one number for the whole project, as the build was configured.
#pragma once

#include <QString>

namespace tarvik {

// "major.minor.patch.tweak", e.g. "3.5.0.12".
QString tarvikVersion();
// The same as a C text that lives as long as the program, for the host interface.
const char* tarvikVersionText();

} // namespace tarvik

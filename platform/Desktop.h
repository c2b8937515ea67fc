// Handing a file to the program the desktop opens its kind of file with.
#pragma once

#include <QString>

namespace tarvik {

// Asks the desktop to open the file in its default application. Returns false without trying
// when nobody can see windows (QtDialogs.h), and when the desktop refuses.
bool openWithDesktop(const QString& path);

} // namespace tarvik

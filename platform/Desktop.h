// Handing a file to the program the desktop opens its kind of file with.
#pragma once

#include <QString>

namespace tarvik {

// Whether windows reach a user: false on the offscreen and minimal platforms.
bool hasDesktop();

// Asks the desktop to open the file in its default application. Returns false without trying
// when there is no desktop, and when the desktop refuses.
bool openWithDesktop(const QString& path);

} // namespace tarvik

// Turning a caption or a title into a file name every file system takes.
#pragma once

#include <QString>

namespace tarvik {

// The text with every character a file name cannot hold on common file systems (control
// characters and / \ : * ? " < > |) replaced by '_', and blanks trimmed at both ends.
QString withFileNameCharacters(const QString& text);

} // namespace tarvik

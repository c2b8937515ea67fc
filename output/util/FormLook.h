// What every window of the plug-in shares in its look.
#pragma once

#include <QColor>

class QComboBox;
class QWidget;

namespace tarvik {

// The windows' background colour: "para.ini" in the host folder, section "Mainskin", key
// "bgcolor", a colour number with red in its low byte, then green, then blue; 14869218
// (226, 226, 226) when the file or key is missing or the number names no colour.
QColor FormBackgroundColor();
// Gives the window that background colour.
void applyFormBackground(QWidget& window);

// Widens the combo box's drop-down list to its longest entry: the entry's length in code page
// 936 bytes times the combo's font size in points, in pixels. With no entries the list takes
// the combo's own width.
void FitComboDropWidth(QComboBox& combo);

} // namespace tarvik

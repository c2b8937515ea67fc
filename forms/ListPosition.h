// How a module form shows and writes back a list choice that its item stores as a position and
// its caption.
#pragma once

#include <QString>

class QComboBox;

namespace tarvik {

// Selects the stored position without the list's signals reaching the change marker or the
// form's rules; a position the list does not hold (beyond it, or -1) shows no entry rather than
// a wrong one. Whether the list holds the position.
bool showStoredPosition(QComboBox& list, int position);

// The shown entry's position and caption into the item's; with no entry shown the item keeps
// what it holds, so confirming never changes a choice the person did not touch.
void storeShownPosition(const QComboBox& list, int& position, QString& caption);

} // namespace tarvik

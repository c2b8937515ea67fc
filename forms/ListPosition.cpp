/*
 * Moves a list's choice to and from an item's stored position and caption. Showing blocks the
 * list's signals while it selects, and storing skips a list with no entry shown.
 */
#include "ListPosition.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace tarvik {

bool showStoredPosition(QComboBox& list, int position) {
    const bool held = position >= 0 && position < list.count();
    // The blocker lifts when it leaves scope, after the selection has changed.
    QSignalBlocker quiet(&list);
    list.setCurrentIndex(held ? position : -1);
    return held;
}

void storeShownPosition(const QComboBox& list, int& position, QString& caption) {
    if (list.currentIndex() >= 0) {
        position = list.currentIndex();
        caption = list.currentText();
    }
}

} // namespace tarvik

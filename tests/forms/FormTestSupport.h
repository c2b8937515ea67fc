// Helpers for tests of the module forms: the order the focus visits controls in and the buttons
// a form shows.
#pragma once

#include "forms/KxForm.h"

#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QStringList>

namespace tarvik::test {

// The controls of names in the order the focus chain visits them, starting from first.
inline QStringList focusOrderOf(QWidget& first, const QStringList& names) {
    QStringList chain;
    QWidget* widget = &first;
    for (int step = 0; chain.size() < names.size() && step < 10000; ++step) {
        if (names.contains(widget->objectName())) {
            chain << widget->objectName();
        }
        widget = widget->nextInFocusChain();
    }
    return chain;
}

// The captions of the button panel's buttons a person sees, left to right.
inline QStringList visibleButtonTexts(const TFm_KxForm& form) {
    QStringList buttons;
    QLayout* panel = form.KxPanel1()->layout();
    for (int i = 0; i < panel->count(); ++i) {
        auto* button = qobject_cast<QPushButton*>(panel->itemAt(i)->widget());
        if (button && !button->isHidden()) {
            buttons << button->text();
        }
    }
    return buttons;
}

} // namespace tarvik::test

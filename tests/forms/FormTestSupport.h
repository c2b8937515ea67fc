// Helpers for tests of the module forms: finding controls, choosing list entries as a person
// does, the messages shown, the order the focus visits controls in and the buttons a form shows.
#pragma once

#include "forms/KxForm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "platform/MessageService.h"

#include <QComboBox>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace tarvik::test {

// The form's control of that name and class; a missing one fails the test.
template <class Control> Control* find(QWidget& form, const char* name) {
    auto* control = form.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A rebar support with the values a site engineer might enter: a tube beam, a channel column.
inline void fillSampleBracket(TSteelBracket& item) {
    item.setLoad(2.5);
    item.setQ(1.2);
    item.setB(1.5);
    item.setP(2);
    item.setS(215);
    item.setH(1.8);
    item.setL(1.4);
    item.setSc1(kSectionTube);
    item.setR1(50);
    item.setR2(60);
    item.setSc2(1);
    item.setSteelType2(4);
    item.setR3(30);
    item.setR4(40);
}

// Chooses an entry of a list as a person does.
inline void choose(QComboBox& combo, int index) {
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

// The texts of the messages shown so far.
inline std::vector<QString> shownTexts(const ScriptedMessageService& messages) {
    std::vector<QString> texts;
    for (const MessageRequest& request : messages.shown()) {
        texts.push_back(request.text);
    }
    return texts;
}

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

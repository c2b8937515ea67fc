// The numeric edit: its key filter, the range check with its messages, and ValidateEdits.
#include "forms/KxEdit.h"

#include "WindowTestSupport.h"

#include "platform/Edition.h"

#include <QApplication>
#include <QGroupBox>
#include <QScrollArea>
#include <QTabWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// Each test gets two scripted recorders installed through ServiceScope: the first argument takes
// what the skinned dialog path shows and the third what the plain box shows, so a test tells which
// path a TKxEdit took by which recorder grew.
class KxEditTest : public ::testing::Test {
protected:
    // Both the skinned box and the plain box record what they were asked to show.
    ScriptedMessageService m_messages;
    ScriptedMessageService m_plain;
    // Declared after both recorders, so the scope is built after them and torn down before them,
    // and never refers to a recorder that is already gone.
    ServiceScope m_scope{&m_messages, nullptr, &m_plain};

    // Returns the plain box's texts in the order shown, and also asserts along the way that every
    // one of them carried the caption 提示信息.
    std::vector<QString> plainTexts() const {
        std::vector<QString> texts;
        for (const MessageRequest& request : m_plain.shown()) {
            EXPECT_EQ(request.caption, QStringLiteral("提示信息"));
            texts.push_back(request.text);
        }
        return texts;
    }
};

// Pins what a freshly made edit reports. MinValue and MaxValue both start at 0, and the
// equal-bounds test below shows that equal bounds skip the range check, so a new edit passes any
// text.
TEST_F(KxEditTest, StartsWithThePublishedInitialValues) {
    TKxEdit edit;
    EXPECT_EQ(edit.text(), QStringLiteral("0.00"));
    EXPECT_EQ(edit.maxLength(), 8);
    EXPECT_EQ(edit.Mydec(), 2);
    EXPECT_EQ(edit.EditType(), TNumEditType::EditFloat);
    EXPECT_TRUE(edit.ShowError());
    EXPECT_TRUE(edit.SetMaxValue());
    EXPECT_TRUE(edit.IncludeUpperLimitValue());
    EXPECT_TRUE(edit.IncludeLowerLimitValue());
    EXPECT_EQ(edit.MaxValue(), 0.0);
    EXPECT_EQ(edit.MinValue(), 0.0);
    EXPECT_EQ(edit.Skindate(), nullptr);
    EXPECT_FALSE(edit.FormatNumPoint());
    EXPECT_EQ(edit.Version(), QStringLiteral("20070412"));
    EXPECT_FALSE(edit.IsCheckDataValidatiy());
    EXPECT_FALSE(edit.HasError());
    // The names are published for lookup at run time.
    EXPECT_EQ(edit.property("Mydec").toInt(), 2);
    EXPECT_EQ(edit.property("Version").toString(), QStringLiteral("20070412"));
}

// Each case starts from a fresh edit, so no text or selection carries over from the case before
// it.
TEST_F(KxEditTest, KeyFilterPassesDigitsAndOnePoint) {
    struct Case {
        TNumEditType type;
        const char* text;
        bool selectAll;
        char key;
        const char* expected;
    };
    const Case cases[] = {
        {TNumEditType::EditFloat, "12", false, '5', "125"},
        {TNumEditType::EditFloat, "12", false, '.', "12."},
        {TNumEditType::EditFloat, "1.2", false, '.', "1.2"}, // a second point
        {TNumEditType::EditFloat, "12", false, '-', "12"},   // never a sign
        {TNumEditType::EditFloat, "12", false, 'a', "12"},
        {TNumEditType::EditFloat, "1.5", true, '.',
         "1.5"}, // the whole text counts, not the selection
        {TNumEditType::EditFloat, "1.5", true, '7', "7"},
        {TNumEditType::EditInt, "12", false, '.', "12"},
        {TNumEditType::EditInt, "12", false, '-', "12"},
        {TNumEditType::EditInt, "12", false, '3', "123"},
    };
    for (const Case& c : cases) {
        TKxEdit edit;
        edit.setEditType(c.type);
        edit.setText(QString::fromUtf8(c.text));
        if (c.selectAll) {
            edit.selectAll();
        }
        QTest::keyClick(&edit, c.key);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.expected)) << c.text << " + " << c.key;
    }
}

// The form's hook sees only keys the built-in filter already passed. It never receives 'a' or '-'.
TEST_F(KxEditTest, KeyPressEventSeesOnlyWhatTheFilterLetThrough) {
    TKxEdit edit;
    edit.setText(QStringLiteral("1"));
    QString seen;
    edit.setOnKeyPress([&](TKxEdit&, QChar& key) {
        seen += key;
        if (key == QLatin1Char('9')) {
            key = QChar(); // the form's own filter may still refuse a key
        }
    });
    // Traced: 'a' and '-' are stopped by the filter, '2' and '.' pass through both filters, and
    // '9' reaches the hook, which clears it. So seen is "29." and the text grows from "1" to
    // "12.".
    QTest::keyClicks(&edit, QStringLiteral("a-29."));
    EXPECT_EQ(seen, QStringLiteral("29."));
    EXPECT_EQ(edit.text(), QStringLiteral("12."));
}

// One CheckValue case: the edit's settings and text, and what the check leaves behind.
struct CheckCase {
    const char* name;
    TNumEditType type;
    bool setMaxValue;
    bool includeLower;
    bool includeUpper;
    double min;
    double max;
    const char* text;
    bool passes;
    const char* message; // empty when none is shown
    // What the check leaves in the control. An empty text or a lone point becomes "0.0" in decimal
    // mode, and an unparsable text becomes "0".
    const char* textAfter;
};

// Worked rows: with the default two decimals, "30.004" rounds to 30.00, which is inside 1..30,
// while "30.006" rounds to 30.01, which is above. With SetMaxValue off only a strict lower bound
// applies, so "1" fails and "500" passes. Integer bounds 1.6 and 30.7 are compared as 1 and 30 but
// named as 2 and 31 in the message.
const CheckCase kCheckCases[] = {
    {"inclusive, inside", TNumEditType::EditFloat, true, true, true, 1, 30, "15", true, "", "15"},
    {"rounded to the decimals before comparing", TNumEditType::EditFloat, true, true, true, 1, 30,
     "30.004", true, "", "30.004"},
    {"just above after rounding", TNumEditType::EditFloat, true, true, true, 1, 30, "30.006", false,
     "请输入 1 (包含) 到 30 (包含) 之间的实数！", "30.006"},
    {"empty text becomes 0.0", TNumEditType::EditFloat, true, true, true, 1, 30, "", false,
     "请输入 1 (包含) 到 30 (包含) 之间的实数！", "0.0"},
    {"a lone point becomes 0.0", TNumEditType::EditFloat, true, true, true, 1, 30, ".", false,
     "请输入 1 (包含) 到 30 (包含) 之间的实数！", "0.0"},
    {"bounds in shortest form", TNumEditType::EditFloat, true, true, true, 0.1, 5, "7", false,
     "请输入 0.1 (包含) 到 5 (包含) 之间的实数！", "7"},
    {"lower bound excluded", TNumEditType::EditFloat, true, false, true, 1, 30, "1", false,
     "请输入 1 (不包含) 到 30 (包含) 之间的实数！", "1"},
    {"upper bound excluded", TNumEditType::EditFloat, true, true, false, 1, 30, "30", false,
     "请输入 1 (包含) 到 30 (不包含) 之间的实数！", "30"},
    {"both bounds excluded", TNumEditType::EditFloat, true, false, false, 1, 30, "30", false,
     "请输入 1 (不包含) 到 30 (不包含) 之间的实数！", "30"},
    {"only a strict lower bound", TNumEditType::EditFloat, false, true, true, 1, 30, "1", false,
     "请输入大于 1 的实数！", "1"},
    {"only a strict lower bound, far above", TNumEditType::EditFloat, false, true, true, 1, 30,
     "500", true, "", "500"},
    {"a pasted negative number", TNumEditType::EditFloat, true, true, true, 1, 30, "-3", false,
     "请输入 1 (包含) 到 30 (包含) 之间的实数！", "-3"},
    {"integer, inclusive", TNumEditType::EditInt, true, true, true, 1, 30, "31", false,
     "请输入 1 (包含) 到 30 (包含) 之间的整数！", "31"},
    {"integer, lower excluded", TNumEditType::EditInt, true, false, true, 1, 30, "1", false,
     "请输入 1 (不包含) 到 30 (包含) 之间的整数！", "1"},
    {"integer, upper excluded", TNumEditType::EditInt, true, true, false, 1, 30, "30", false,
     "请输入 1 (包含) 到 30 (不包含) 之间的整数，包含最小值，不包含最大值！", "30"},
    {"integer, both excluded", TNumEditType::EditInt, true, false, false, 1, 30, "1", false,
     "请输入 1 (不包含) 到 30 (不包含) 之间的整数！", "1"},
    {"integer, strict lower bound", TNumEditType::EditInt, false, true, true, 1, 30, "0", false,
     "请输入大于 1 的整数！", "0"},
    {"integer bounds truncated, shown rounded", TNumEditType::EditInt, true, true, true, 1.6, 30.7,
     "31", false, "请输入 2 (包含) 到 31 (包含) 之间的整数！", "31"},
    {"integer empty text becomes 0", TNumEditType::EditInt, true, true, true, 0, 30, "", true, "",
     "0"},
    {"two decimal points", TNumEditType::EditFloat, true, true, true, 1, 30, "1.2.3", false,
     "数据非法！", "0"},
    {"letters", TNumEditType::EditFloat, true, true, true, 1, 30, "abc", false, "数据非法！", "0"},
    {"integer beyond 32 bits", TNumEditType::EditInt, true, true, true, 1, 30, "99999999999", false,
     "数据非法！", "0"},
};

TEST_F(KxEditTest, CheckValueJudgesTheTextByItsMode) {
    for (const CheckCase& c : kCheckCases) {
        m_plain.clear();
        TKxEdit edit;
        // Raised from the default 8 so that texts such as "99999999999" (11 characters) reach the
        // check whole instead of being cut.
        edit.setMaxLength(32);
        edit.setEditType(c.type);
        edit.setSetMaxValue(c.setMaxValue);
        edit.setIncludeLowerLimitValue(c.includeLower);
        edit.setIncludeUpperLimitValue(c.includeUpper);
        edit.setMinValue(c.min);
        edit.setMaxValue(c.max);
        edit.setText(QString::fromUtf8(c.text));
        int exits = 0;
        // Counts exited notifications, to show which outcomes raise one.
        QObject::connect(&edit, &TKxEdit::exited, [&] { ++exits; });

        EXPECT_EQ(edit.CheckValue(), c.passes) << c.name;
        EXPECT_EQ(edit.HasError(), !c.passes) << c.name;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.textAfter)) << c.name;
        std::vector<QString> expected;
        // An empty message in the table means nothing is expected to be shown.
        if (*c.message) {
            expected.push_back(QString::fromUtf8(c.message));
        }
        EXPECT_EQ(plainTexts(), expected) << c.name;
        // A text that is no number raises no exit notification.
        bool converted = QString::fromUtf8(c.message) != QStringLiteral("数据非法！");
        // A converted text raises exited exactly once, whether it passes or fails. An unconverted
        // one raises none.
        EXPECT_EQ(exits, converted ? 1 : 0) << c.name;
        // After a range failure the whole text is left selected, ready to be typed over.
        if (!c.passes && converted) {
            EXPECT_EQ(edit.selectedText(), edit.text()) << c.name;
        }
    }
    EXPECT_TRUE(m_messages.shown().empty()); // without a skin only the plain box speaks
}

// Shows that equal bounds turn the range check off, and that turning it off does not reset the
// error flag.
TEST_F(KxEditTest, EqualBoundsCheckNothingAndKeepTheErrorFlag) {
    TKxEdit edit;
    edit.setText(QStringLiteral("1.2.3"));
    EXPECT_TRUE(edit.CheckValue()); // a new control converts nothing
    edit.setMinValue(1);
    edit.setMaxValue(30);
    edit.setText(QStringLiteral("99"));
    // The out-of-range "99" fails against 1..30 and sets HasError.
    EXPECT_FALSE(edit.CheckValue());
    m_plain.clear();
    // MaxValue now equals MinValue (1 and 1), so the check passes silently. HasError still holds
    // the earlier failure because passing here does not clear it.
    edit.setMaxValue(1);
    EXPECT_TRUE(edit.CheckValue());
    EXPECT_TRUE(edit.HasError());
    EXPECT_TRUE(plainTexts().empty());
}

// With ShowError off, an empty text passes and stays empty rather than being rewritten to "0.0".
TEST_F(KxEditTest, WithoutShowErrorNothingIsNormalisedOrChecked) {
    TKxEdit edit;
    edit.setShowError(false);
    edit.setMinValue(1);
    edit.setMaxValue(30);
    edit.setText(QStringLiteral(""));
    EXPECT_TRUE(edit.CheckValue());
    EXPECT_EQ(edit.text(), QString());
    EXPECT_TRUE(plainTexts().empty());
}

// Any non-null Skindate sends the message through the dialog service as an Information message.
// The test builds that pointer from the edit's own address.
TEST_F(KxEditTest, WithASkinTheMessageGoesToTheDialogService) {
    TKxEdit edit;
    edit.setSkindate(reinterpret_cast<TSkinData*>(&edit));
    edit.setMinValue(1);
    edit.setMaxValue(30);
    edit.setText(QStringLiteral("40"));
    EXPECT_FALSE(edit.CheckValue());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(m_messages.shown()[0].type, MessageType::Information);
    EXPECT_TRUE(m_plain.shown().empty());
}

// A passing check under FormatNumPoint rewrites "3" with the default two decimals, giving "3.00".
TEST_F(KxEditTest, FormattedPointReadsWithItsDecimals) {
    TKxEdit edit;
    edit.setFormatNumPoint(true);
    edit.setMinValue(1);
    edit.setMaxValue(30);
    edit.setText(QStringLiteral("3"));
    EXPECT_TRUE(edit.CheckValue());
    EXPECT_EQ(edit.text(), QStringLiteral("3.00"));
}

// Padding adds a point and then zeros up to Mydec places. Extra decimals such as "3.456" are kept
// and an empty text stays empty, so the number read back never differs.
TEST_F(KxEditTest, PadDecimalsNeverChangesTheValue) {
    struct Case {
        const char* text;
        const char* padded;
    };
    const Case cases[] = {
        {"3", "3.00"}, // the point comes first, then the zeros
        {"3.5", "3.50"}, {"3.", "3.00"}, {"3.456", "3.456"}, {"", ""},
    };
    TKxEdit edit;
    for (const Case& c : cases) {
        EXPECT_EQ(edit.PadDecimals(QString::fromUtf8(c.text)), QString::fromUtf8(c.padded))
            << c.text;
    }
}

// A Mydec of 0 or below is ignored and 2 is kept. Under FormatNumPoint, raising it to 3 re-pads
// "4.5" to "4.500".
TEST_F(KxEditTest, PropertyWritesFollowTheirRules) {
    TKxEdit edit;
    edit.setMydec(0);
    EXPECT_EQ(edit.Mydec(), 2);
    edit.setMydec(-3);
    EXPECT_EQ(edit.Mydec(), 2);

    edit.setFormatNumPoint(true);
    edit.setText(QStringLiteral("4.5"));
    edit.setMydec(3);
    EXPECT_EQ(edit.text(), QStringLiteral("4.500"));

    // Switching to integer mode resets the text to "0". Setting the same mode again is ignored, so
    // "7" stays. Switching back to decimal mode pads it to "7.000" because FormatNumPoint is on
    // and Mydec is 3.
    edit.setEditType(TNumEditType::EditInt);
    EXPECT_EQ(edit.text(), QStringLiteral("0"));
    edit.setText(QStringLiteral("7"));
    edit.setEditType(TNumEditType::EditInt); // unchanged: nothing happens
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    edit.setEditType(TNumEditType::EditFloat);
    EXPECT_EQ(edit.text(), QStringLiteral("7.000"));
}

// setNumb takes a float, so 0.1f widened to double shows as 0.100000001490116, while 2.5 is exact
// in binary and shows plainly. MaxLength is raised so the long form fits.
TEST_F(KxEditTest, NumbPassesThroughA32BitFloat) {
    TKxEdit edit;
    edit.setMaxLength(32);
    edit.setNumb(0.1f);
    EXPECT_EQ(edit.text(), QStringLiteral("0.100000001490116"));
    edit.setNumb(2.5f);
    EXPECT_EQ(edit.text(), QStringLiteral("2.5"));
    EXPECT_FLOAT_EQ(edit.Numb(), 2.5f);

    edit.setText(QStringLiteral("1.2.3"));
    EXPECT_EQ(edit.Numb(), 0.0f);
    EXPECT_EQ(edit.text(), QString()); // an unparsable text is emptied

    // In integer mode "2.5" counts as unparsable, so Numb returns 0 and empties the text, just as
    // "1.2.3" does in decimal mode.
    edit.setEditType(TNumEditType::EditInt);
    edit.setText(QStringLiteral("2.5"));
    EXPECT_EQ(edit.Numb(), 0.0f);
    EXPECT_EQ(edit.text(), QString());
}

// Builds a form with edits in group boxes, in a frame inside a group, and in a scroll area, each
// edit asking to be checked on exit and bounded to 1..30.
TEST_F(KxEditTest, ValidateEditsLooksInsideGroupBoxesAndPanelsOnly) {
    QWidget form;
    auto makeEdit = [](QWidget* parent, const char* text) {
        auto* edit = new TKxEdit(parent);
        edit->setIsCheckDataValidatiy(true);
        edit->setMinValue(1);
        edit->setMaxValue(30);
        edit->setText(QString::fromUtf8(text));
        return edit;
    };
    TKxEdit* good = makeEdit(&form, "5");
    auto* group = new QGroupBox(&form);
    auto* panel = new QFrame(group);
    auto* scroll = new QScrollArea(&form);
    TKxEdit* inScroll = makeEdit(scroll, "99"); // another kind of container: not looked at
    TKxEdit* hidden = makeEdit(panel, "99");
    hidden->hide();
    TKxEdit* disabled = makeEdit(panel, "99");
    disabled->setEnabled(false);
    TKxEdit* bad = makeEdit(panel, "50");
    TKxEdit* alsoBad = makeEdit(group, "60");
    // Switched off so the test can show that ValidateEdits turns ShowError back on before
    // checking.
    good->setShowError(false);

    // bad (50) fails first and alsoBad (60) is never reached. inScroll, hidden and disabled hold
    // 99 but stay unflagged: the first is in a scroll area and the other two are hidden or
    // disabled.
    EXPECT_FALSE(ValidateEdits(form));
    EXPECT_TRUE(good->ShowError()); // forced on and left on
    EXPECT_TRUE(bad->HasError());
    EXPECT_FALSE(alsoBad->HasError()); // the walk stopped at the first failure
    EXPECT_FALSE(inScroll->HasError());
    EXPECT_FALSE(hidden->HasError());
    EXPECT_FALSE(disabled->HasError());
    EXPECT_EQ(plainTexts().size(), 1u);

    // Once both out-of-range edits hold 20, every checked edit passes and the whole form
    // validates.
    bad->setText(QStringLiteral("20"));
    alsoBad->setText(QStringLiteral("20"));
    EXPECT_TRUE(ValidateEdits(form));
}

// The edit holds an out-of-range 99 but never asked to be checked on exit, so ValidateEdits passes
// it without a message.
TEST_F(KxEditTest, ValidateEditsChecksOnlyEditsThatCheckOnExit) {
    QGroupBox group;
    auto* edit = new TKxEdit(&group);
    edit->setMinValue(1);
    edit->setMaxValue(30);
    edit->setText(QStringLiteral("99"));
    EXPECT_TRUE(ValidateEdits(group));
    EXPECT_TRUE(plainTexts().empty());
}

} // namespace

namespace {

// Moving the focus away checks an edit only when IsCheckDataValidatiy is set. unchecked keeps its
// 99 without complaint.
TEST_F(KxEditTest, LeavingTheControlChecksItOnlyWhenAsked) {
    QWidget window;
    auto* checked = new TKxEdit(&window);
    auto* unchecked = new TKxEdit(&window);
    auto* other = new TKxEdit(&window);
    for (TKxEdit* edit : {checked, unchecked}) {
        edit->setMinValue(1);
        edit->setMaxValue(30);
        edit->setText(QStringLiteral("99"));
    }
    checked->setIsCheckDataValidatiy(true);
    checked->setText(QStringLiteral("5"));
    window.show();
    QApplication::setActiveWindow(&window);
    // The window must be active for setFocus to really move the focus and deliver the focus-out
    // that starts the check.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    unchecked->setFocus(Qt::TabFocusReason);
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(plainTexts().empty());
    EXPECT_FALSE(unchecked->HasError());

    checked->setFocus(Qt::TabFocusReason);
    checked->setText(QStringLiteral("99"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(plainTexts(),
              std::vector<QString>{QStringLiteral("请输入 1 (包含) 到 30 (包含) 之间的实数！")});
    EXPECT_TRUE(checked->HasError());
    // When the check fails, the focus is moved back from other to checked.
    EXPECT_EQ(QApplication::focusWidget(), checked); // the failed check takes the focus back
}

} // namespace

namespace {

// The earlier build's edit: both bounds always count and are named plainly, a text that is no
// number is announced as set to 0, a sign may start the text, and leaving always checks.
TEST_F(KxEditTest, TheEarlierEditsOwnMessages) {
    // Switches to the earlier build's edit behaviour for this test only.
    ScopedEdition early(Edition::Early);
    struct Case {
        const char* name;
        TNumEditType type;
        bool setMaxValue;
        bool includeBounds;
        const char* text;
        const char* message; // empty: passes
        const char* textAfter;
    };
    const Case cases[] = {
        {"decimal above", TNumEditType::EditFloat, true, true, "31", "请输入 1 到 30 之间的实数！",
         "31"},
        {"integer above", TNumEditType::EditInt, true, true, "31", "请输入 1 到 30 之间的整数！",
         "31"},
        // The Include flags and the lower-bound-only mode are not the earlier edit's.
        {"bounds included whatever the flags", TNumEditType::EditFloat, true, false, "30", "",
         "30"},
        {"no lower-bound-only mode", TNumEditType::EditFloat, false, true, "45",
         "请输入 1 到 30 之间的实数！", "45"},
        {"letters", TNumEditType::EditFloat, true, true, "abc", "数据非法，自动置为0！", "0"},
    };
    for (const Case& c : cases) {
        m_plain.clear();
        TKxEdit edit;
        // Even with a skin set, the earlier edit reports through the plain box, and the messages
        // come as Warning rather than Information.
        edit.setSkindate(reinterpret_cast<TSkinData*>(&edit)); // the system box all the same
        edit.setEditType(c.type);
        edit.setSetMaxValue(c.setMaxValue);
        edit.setIncludeLowerLimitValue(c.includeBounds);
        edit.setIncludeUpperLimitValue(c.includeBounds);
        edit.setMinValue(1);
        edit.setMaxValue(30);
        edit.setText(QString::fromUtf8(c.text));
        const bool passes = !*c.message;
        EXPECT_EQ(edit.CheckValue(), passes) << c.name;
        EXPECT_EQ(edit.HasError(), !passes) << c.name;
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.textAfter)) << c.name;
        std::vector<QString> expected;
        if (!passes) {
            expected.push_back(QString::fromUtf8(c.message));
            ASSERT_EQ(m_plain.shown().size(), 1u) << c.name;
            EXPECT_EQ(m_plain.shown()[0].type, MessageType::Warning) << c.name;
        }
        EXPECT_EQ(plainTexts(), expected) << c.name;
    }
    EXPECT_TRUE(m_messages.shown().empty());

    TKxEdit edit;
    edit.clear();
    // Only the leading '-' is accepted; the trailing one is dropped by the filter.
    QTest::keyClicks(&edit, QStringLiteral("-2-"));
    EXPECT_EQ(edit.text(), QStringLiteral("-2")); // a sign only at the start

    // Leaving checks the edit even when nobody asked for it.
    QWidget window;
    auto* unasked = new TKxEdit(&window);
    auto* other = new TKxEdit(&window);
    unasked->setMinValue(1);
    unasked->setMaxValue(30);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    unasked->setFocus(Qt::TabFocusReason);
    unasked->setText(QStringLiteral("99"));
    // Cleared just before the focus moves, so only the message caused by leaving is counted.
    m_plain.clear();
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(plainTexts(), std::vector<QString>{QStringLiteral("请输入 1 到 30 之间的实数！")});
    EXPECT_TRUE(unasked->HasError());
}

// Puts edits on a group box, a tab page and a scroll area, then marks them by hand one at a time
// with setModified.
TEST_F(KxEditTest, AnyEditModifiedFindsAHandChangedEditInsideContainers) {
    QWidget form;
    auto* group = new QGroupBox(&form);
    auto* inGroup = new TKxEdit(group);
    auto* tabs = new QTabWidget(&form);
    auto* page = new QWidget;
    tabs->addTab(page, QStringLiteral("页"));
    auto* onPage = new TKxEdit(page);
    auto* scroll = new QScrollArea(&form);
    auto* inScroll = new TKxEdit(scroll);
    EXPECT_FALSE(AnyEditModified(form));
    for (TKxEdit* edit : {inGroup, onPage}) {
        edit->setModified(true);
        EXPECT_TRUE(AnyEditModified(form));
        // QLineEdit::setText resets the modified flag, so a program-set text no longer counts as a
        // person's change.
        edit->setText(QStringLiteral("1")); // set by the program: no change of the person's
        EXPECT_FALSE(AnyEditModified(form));
    }
    // The scroll area's edit is marked modified, yet the search reports nothing because it does
    // not look inside scroll areas.
    inScroll->setModified(true);
    EXPECT_FALSE(AnyEditModified(form)); // not a container the search looks into
}

} // namespace

// The steel member form under the offscreen platform: the bearing-type rule, the ranges of both
// groups, the whole bolt counts, the section-modulus check and copying between item and form,
// driven through real widgets with the scripted message service.
#include "forms/SteelStableForm.h"

#include "FormTestSupport.h"
#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "modules/SteelStable.h"
#include "modules/SteelStableCalc.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A member with a sound value in every field, each different from the defaults.
void fillSample(TSteelStable& item) {
    // Tension puts the item in the axial group; tests that need another type set BearType and
    // BearTypes together so position and caption agree.
    item.BearType = kBearTension;
    item.BearTypes = QStringLiteral("轴心受拉构件");
    item.Mx = 60;
    item.My = 12.5;
    item.V = 40;
    // Net and gross moduli are equal, so the check that refuses a net modulus above the gross one
    // passes with this sample.
    item.Wnx = 401900;
    item.Wny = 48400;
    item.Wx = 401900;
    item.Wy = 48400;
    item.Rx = 1.05;
    item.Ry = 1.2;
    item.s = 232300;
    item.I = 50170000;
    item.tw = 8;
    item.Fyb = 0.85;
    item.f1 = 215;
    item.fv1 = 125;
    // 280 is the value later expected to survive a refused close.
    item.N = 280;
    item.An = 2000;
    item.A = 2400;
    // Both bolt counts are whole numbers within 1 to 100, so rounding leaves them as they are.
    item.Num = 6;
    item.num1 = 3;
    item.f2 = 205;
    item.L2 = 8000;
    item.r2 = 100;
    item.Fb = 235;
    item.Rmd = 150;
}

// Fixture for the member form: message boxes go to m_messages, and each test builds its own form.
class SteelStableFormTest : public HostFolderTest {
protected:
    // Leaving the field for the next control, as a person tabbing on.
    static void leave(QLineEdit& edit) {
        // The focus-out event is sent straight to the edit, so the leave check runs without focus
        // really moving.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&edit, &out);
    }
    std::vector<QString> shownTexts() const { return tarvik::test::shownTexts(m_messages); }

    ScriptedMessageService m_messages;
    // Declared after m_messages, so it is built after the service and torn down before it.
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
};

// Each edit's label is "lbl" followed by the edit's name after its first three characters, so
// "edtMx" pairs with "lblMx"; edtfb is in neither group.
const char* const kBendingEdits[] = {"edtMx", "edtMy", "edtv",   "edtwnx", "edtWny",
                                     "edtWx", "edtWy", "edtRx",  "edtRy",  "edts",
                                     "edtI",  "edttw", "edtFyb", "edtf1",  "edtfv1"};
const char* const kAxialEdits[] = {"edtN",  "edtAn", "edtA",  "edtnum", "edtnum1",
                                   "edtf2", "edtL2", "edtr2", "edtRmd"};

// Each field is tried with both inclusive bounds, which must pass silently, and with a text just
// outside each, which must give exactly one range message.
TEST_F(SteelStableFormTest, CaptionsRangesAndTabOrder) {
    Tfm_SteelStable form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("钢结构的强度和稳定性计算"));
    QComboBox* types = find<QComboBox>(form, "cbBearType");
    EXPECT_FALSE(types->isEditable());
    // ASSERT so the itemText calls below never read past a shorter list.
    ASSERT_EQ(types->count(), 3);
    EXPECT_EQ(types->itemText(0), QStringLiteral("轴心受拉构件"));
    EXPECT_EQ(types->itemText(1), QStringLiteral("轴心受压构件"));
    EXPECT_EQ(types->itemText(2), QStringLiteral("受弯构件"));

    struct Row {
        const char* edit;
        const char* label;
        const char* caption;
        const char* digit; // the small exponent or subscript, if any
        const char* below; // the nearest text under the range, refused
        const char* low;   // the lower bound, accepted
        const char* high;  // the upper bound, accepted
        const char* above; // refused
        const char* message;
    };
    // Scientific notation is accepted: "1e10" passes as the upper bound of edtWny while "1.1e10"
    // is refused, and the message shows the bound written out in full.
    const Row rows[] = {
        {"edtMx", "lblMx", "绕x轴的弯矩Mx(kN·m):", nullptr, "-0.001", "0", "10000", "10000.01",
         "请输入 0 到 10000 之间的数！"},
        {"edtMy", "lblMy", "绕y轴的弯矩My(kN·m):", nullptr, "-0.001", "0", "10000", "10001",
         "请输入 0 到 10000 之间的数！"},
        {"edtv", "lblv", "计算截面沿腹板平面作用的剪力V(kN):", nullptr, "0.009", "0.01", "10000",
         "10001", "请输入 0.01 到 10000 之间的数！"},
        {"edtwnx", "lblwnx", "对x轴的净截面抵抗矩Wnx(mm ):", "3", "0.99", "1", "10000000000",
         "10000000001", "请输入 1 到 10000000000 之间的数！"},
        {"edtWny", "lblWny", "对y轴的净截面抵抗矩Wny(mm ):", "3", "0.99", "1", "1e10", "1.1e10",
         "请输入 1 到 10000000000 之间的数！"},
        {"edtWx", "lblWx", "对x轴的毛截面抵抗矩Wx(mm ):", "3", "0", "1", "1e10", "2e10",
         "请输入 1 到 10000000000 之间的数！"},
        {"edtWy", "lblWy", "对y轴的毛截面抵抗矩Wy(mm ):", "3", "0", "1", "1e10", "2e10",
         "请输入 1 到 10000000000 之间的数！"},
        {"edtRx", "lblRx", "对x轴的截面发展系数γx:", nullptr, "0.99", "1", "2", "2.01",
         "请输入 1 到 2 之间的数！"},
        {"edtRy", "lblRy", "对y轴的截面发展系数γy:", nullptr, "0.99", "1", "2", "2.01",
         "请输入 1 到 2 之间的数！"},
        {"edts", "lbls", "毛截面对中和轴的面积矩S(mm ):", "3", "0.5", "1", "1e10", "2e10",
         "请输入 1 到 10000000000 之间的数！"},
        {"edtI", "lblI", "毛截面惯性矩I(mm ):", "4", "0.5", "1", "1e10", "2e10",
         "请输入 1 到 10000000000 之间的数！"},
        {"edttw", "lbltw", "腹板厚度tw(mm):", nullptr, "0.5", "1", "1000", "1000.5",
         "请输入 1 到 1000 之间的数！"},
        {"edtFyb", "lblFyb", "受弯构件的整体稳定性系数φb:", nullptr, "0.009", "0.01", "1", "1.01",
         "请输入 0.01 到 1 之间的数！"},
        {"edtf1", "lblf1", "钢材的抗弯强度设计值f(N/mm ):", "2", "199.9", "200", "400", "400.1",
         "请输入 200 到 400 之间的数！"},
        {"edtfv1", "lblfv1", "钢材的抗剪强度设计值fv(N/mm ):", "2", "99.9", "100", "300", "300.1",
         "请输入 100 到 300 之间的数！"},
        {"edtN", "lblN", "构件的轴心压力或轴心拉力N(kN):", nullptr, "0.9", "1", "1000000",
         "1000001", "请输入 1 到 1000000 之间的数！"},
        {"edtAn", "lblAn", "构件净截面面积An(mm ):", "2", "0.9", "1", "1000000", "1000001",
         "请输入 1 到 1000000 之间的数！"},
        {"edtA", "lblA", "构件毛截面面积A(mm ):", "2", "0.9", "1", "1000000", "1000001",
         "请输入 1 到 1000000 之间的数！"},
        {"edtnum", "lblnum", "构件一端连接的高强螺栓数目n:", nullptr, "0", "1", "100", "101",
         "请输入 1 到 100 之间的数！"},
        {"edtnum1", "lblnum1", "计算截面上高强螺栓数目n :", "1", "0", "1", "100", "101",
         "请输入 1 到 100 之间的数！"},
        {"edtf2", "lblf2", "钢材的抗拉强度设计值f(N/mm ):", "2", "199.9", "200", "400", "400.1",
         "请输入 200 到 400 之间的数！"},
        {"edtL2", "lblL2", "构件的计算长度(mm):", nullptr, "99.9", "100", "100000", "100000.1",
         "请输入 100 到 100000 之间的数！"},
        {"edtr2", "lblr2", "构件的回转半径(mm):", nullptr, "0.9", "1", "1000", "1000.1",
         "请输入 1 到 1000 之间的数！"},
        {"edtRmd", "lblRmd", "构件的允许长细比:", nullptr, "99.9", "100", "500", "500.1",
         "请输入 100 到 500 之间的数！"},
        {"edtfb", "lblfb", "钢材的屈服强度(N/mm ):", "2", "199.9", "200", "500", "500.1",
         "请输入 200 到 500 之间的数！"},
    };
    for (const Row& row : rows) {
        QLineEdit* edit = find<QLineEdit>(form, row.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(find<QLabel>(form, row.label)->text(), QString::fromUtf8(row.caption));
        if (row.digit) {
            // The small digit is a label named after the caption's label plus "Digit", so "lblwnx"
            // gives "lblwnxDigit" showing "3".
            auto* digit = find<QLabel>(form, (std::string(row.label) + "Digit").c_str());
            EXPECT_EQ(digit->text(), QString::fromLatin1(row.digit)) << row.edit;
            EXPECT_EQ(digit->font().pixelSize(), 9) << row.edit;
        }
        for (const char* accepted : {row.low, row.high}) {
            // Cleared before each text so only that text's messages are counted.
            m_messages.clear();
            edit->setText(QString::fromLatin1(accepted));
            leave(*edit);
            EXPECT_TRUE(m_messages.shown().empty()) << row.edit << " " << accepted;
        }
        for (const char* refused : {row.below, row.above}) {
            m_messages.clear();
            edit->setText(QString::fromLatin1(refused));
            leave(*edit);
            EXPECT_EQ(shownTexts(), std::vector<QString>{QString::fromUtf8(row.message)})
                << row.edit << " " << refused;
        }
    }
    // The yield strength is kept with the item but never asked for.
    EXPECT_TRUE(find<QWidget>(form, "edtfb")->isHidden());
    EXPECT_TRUE(find<QWidget>(form, "lblfb")->isHidden());

    // The chain starts at the type list, runs through the axial group including the hidden edtfb,
    // then the bending group.
    const char* const tabOrder[] = {
        "cbBearType", "edtN",  "edtA",   "edtnum1", "edtL2",  "edtRmd", "edtAn", "edtnum", "edtf2",
        "edtr2",      "edtfb", "edtMx",  "edtv",    "edtWny", "edtWy",  "edtRy", "edtI",   "edtFyb",
        "edtfv1",     "edtMy", "edtwnx", "edtWx",   "edtRx",  "edts",   "edttw", "edtf1"};
    QStringList expected;
    for (const char* name : tabOrder) {
        expected << QString::fromLatin1(name);
    }
    EXPECT_EQ(focusOrderOf(*types, expected), expected);

    // Five buttons, without the construction-plan button of the bracket form.
    EXPECT_EQ(visibleButtonTexts(form),
              (QStringList{QStringLiteral("调取默认值"), QStringLiteral("存为默认值"),
                           QStringLiteral("生成计算书"), QStringLiteral("界面参数"),
                           QStringLiteral("确定")}));
}

// Choosing a bearing type enables exactly one group, with labels following their edits, and
// renames the axial strength caption for tension or compression.
TEST_F(SteelStableFormTest, BearingTypeEnablesOneGroupAndNamesTheAxialStrength) {
    TSteelStable item;
    fillSample(item);
    Tfm_SteelStable form;
    form.CalcObj = &item;
    form.show();
    QComboBox* types = find<QComboBox>(form, "cbBearType");
    // The label name is built by skipping the three-character "edt" prefix, so "edtN" is checked
    // with "lblN".
    auto allEnabled = [&](const char* const* names, size_t count, bool enabled) {
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(find<QWidget>(form, names[i])->isEnabled(), enabled) << names[i];
            std::string label = std::string("lbl") + (names[i] + 3);
            EXPECT_EQ(find<QWidget>(form, label.c_str())->isEnabled(), enabled) << label;
        }
    };
    struct Case {
        int position;
        bool bending;
        const char* caption; // of the axial strength
    };
    // The order matters: after compression, choosing bending keeps the compression caption, so
    // only tension and compression rename it.
    const Case cases[] = {
        {kBearBending, true, "钢材的抗拉强度设计值f(N/mm ):"},
        {kBearCompression, false, "钢材的抗压强度设计值f(N/mm ):"},
        {kBearBending, true, "钢材的抗压强度设计值f(N/mm ):"}, // the caption stays
        {kBearTension, false, "钢材的抗拉强度设计值f(N/mm ):"},
    };
    for (const Case& c : cases) {
        // Cleared before each choice so every choice on its own must set the flag.
        form.DataChanged = false;
        choose(*types, c.position);
        SCOPED_TRACE(c.position);
        allEnabled(kBendingEdits, std::size(kBendingEdits), c.bending);
        allEnabled(kAxialEdits, std::size(kAxialEdits), !c.bending);
        EXPECT_EQ(find<QLabel>(form, "lblf2")->text(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(form.DataChanged);
    }
}

// A stored type outside the list is shown only as the combo's placeholder, and closing with OK
// keeps it while other values are still written.
TEST_F(SteelStableFormTest, AStoredTypeOutsideTheListIsShownAndKept) {
    struct Case {
        int stored;
        const char* text;
    };
    // -1, one past the last of the three entries, and a large position with an empty caption.
    const Case cases[] = {{-1, "自定义构件"}, {3, "受弯构件"}, {99, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        TSteelStable item;
        fillSample(item);
        item.BearType = c.stored;
        item.BearTypes = QString::fromUtf8(c.text);
        Tfm_SteelStable form;
        form.CalcObj = &item;
        form.show();
        QComboBox* types = find<QComboBox>(form, "cbBearType");
        EXPECT_EQ(types->currentIndex(), -1);
        // With no current entry the combo shows its placeholder text, so the stored caption
        // appears without becoming an entry.
        EXPECT_EQ(types->placeholderText(), QString::fromUtf8(c.text));
        // No group change: the groups stay as the form was drawn.
        EXPECT_FALSE(find<QWidget>(form, "edtMx")->isEnabled());
        EXPECT_TRUE(find<QWidget>(form, "edtN")->isEnabled());
        EXPECT_FALSE(form.DataChanged);

        // N is changed so the close can be seen to write the other values while the type stays as
        // stored.
        find<QLineEdit>(form, "edtN")->setText(QStringLiteral("300"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(item.BearType, c.stored);
        EXPECT_EQ(item.BearTypes, QString::fromUtf8(c.text));
        EXPECT_EQ(item.N, 300.0);
    }
}

// Both bolt counts round a number that converts before checking the range: halves go to the even
// neighbour (2.5 to 2, 3.5 to 4), and 99.6 becomes 100, the accepted upper bound.
TEST_F(SteelStableFormTest, BoltCountsAreRoundedToWholeNumbersOnlyWhenTheyConvert) {
    Tfm_SteelStable form;
    struct Case {
        const char* typed;
        const char* shown;
        const char* message; // none when accepted
    };
    const Case cases[] = {
        {"2.5", "2", nullptr},
        {"3.5", "4", nullptr},
        {"6", "6", nullptr},
        {"99.6", "100", nullptr},
        {"0", "0", "请输入 1 到 100 之间的数！"},
        {"abc", "abc", "输入数据出错，或超出数据范围！"},
        {"", "", "输入不能为空！"},
    };
    // Both count edits follow the same rule with the same cases.
    for (const char* name : {"edtnum", "edtnum1"}) {
        QLineEdit* edit = find<QLineEdit>(form, name);
        for (const Case& c : cases) {
            m_messages.clear();
            edit->setText(QString::fromUtf8(c.typed));
            leave(*edit);
            EXPECT_EQ(edit->text(), QString::fromUtf8(c.shown)) << name << " " << c.typed;
            std::vector<QString> expected;
            if (c.message) {
                expected.push_back(QString::fromUtf8(c.message));
            }
            EXPECT_EQ(shownTexts(), expected) << name << " " << c.typed;
        }
    }
}

// A net modulus larger than the gross one is refused on OK and on the report button even while the
// bending group is disabled.
TEST_F(SteelStableFormTest, NetModulusAboveGrossKeepsTheFormOpenEvenWithBendingDisabled) {
    struct Case {
        const char* net;
        const char* gross;
        const char* netValue;
        const char* grossValue;
        const char* message;
    };
    const Case cases[] = {
        {"edtwnx", "edtWx", "401901", "401900", "对x轴的净截面抵抗矩不能大于毛截面抵抗矩！"},
        {"edtWny", "edtWy", "48401", "48400", "对y轴的净截面抵抗矩不能大于毛截面抵抗矩！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net);
        m_messages.clear();
        TSteelStable item;
        fillSample(item); // tension: the bending group is disabled
        Tfm_SteelStable form;
        form.CalcObj = &item;
        form.show();
        QLineEdit* net = find<QLineEdit>(form, c.net);
        // The fields are disabled, yet the check still reads them.
        ASSERT_FALSE(net->isEnabled());
        net->setText(QString::fromLatin1(c.netValue));
        find<QLineEdit>(form, c.gross)->setText(QString::fromLatin1(c.grossValue));
        // N is changed so the unchanged 280 after a refusal, and the 300 after a close, show
        // whether values were written.
        find<QLineEdit>(form, "edtN")->setText(QStringLiteral("300"));

        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_EQ(shownTexts(), std::vector<QString>{QString::fromUtf8(c.message)});
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(item.N, 280.0); // nothing was written back

        // The report button refuses the same way, and its refusal does not outlive it: the next
        // "确定" with equal moduli closes the form and writes the values.
        m_messages.clear();
        QTest::mouseClick(form.BtnCal(), Qt::LeftButton);
        EXPECT_EQ(shownTexts(), std::vector<QString>{QString::fromUtf8(c.message)});
        // Making net equal to gross passes: only a strictly larger net modulus is refused.
        net->setText(QString::fromLatin1(c.grossValue));
        m_messages.clear();
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(m_messages.shown().empty());
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(item.N, 300.0);
    }
}

// Numbers are shown in their shortest form rather than with fixed decimals, and all 25 values
// reach another item unchanged.
TEST_F(SteelStableFormTest, ValuesTravelBetweenItemAndFormUnchanged) {
    TSteelStable item;
    fillSample(item);
    item.BearType = kBearCompression;
    item.BearTypes = QStringLiteral("轴心受压构件");
    Tfm_SteelStable form;
    form.CalcObj = &item;
    form.ObjectToForm();
    EXPECT_EQ(find<QComboBox>(form, "cbBearType")->currentIndex(), kBearCompression);
    // 0.85, 205 and 50170000 appear exactly as stored, with no added decimals.
    EXPECT_EQ(find<QLineEdit>(form, "edtFyb")->text(), QStringLiteral("0.85"));
    EXPECT_EQ(find<QLineEdit>(form, "edtf2")->text(), QStringLiteral("205"));
    EXPECT_EQ(find<QLineEdit>(form, "edtI")->text(), QStringLiteral("50170000"));

    TSteelStable copy;
    form.CalcObj = &copy;
    // The same position is chosen again with CalcObj already on copy, and the checks below cover
    // both the written position and its caption.
    choose(*find<QComboBox>(form, "cbBearType"), kBearCompression);
    form.FormToObject();
    EXPECT_EQ(copy.BearType, kBearCompression);
    EXPECT_EQ(copy.BearTypes, QStringLiteral("轴心受压构件"));
    // A table of pointers to members compares every double field in one loop; the index in a
    // failure message names the field by its place here.
    const double TSteelStable::*const values[] = {
        &TSteelStable::Mx,  &TSteelStable::My, &TSteelStable::V,   &TSteelStable::Wnx,
        &TSteelStable::Wny, &TSteelStable::Wx, &TSteelStable::Wy,  &TSteelStable::Rx,
        &TSteelStable::Ry,  &TSteelStable::s,  &TSteelStable::I,   &TSteelStable::tw,
        &TSteelStable::Fyb, &TSteelStable::f1, &TSteelStable::fv1, &TSteelStable::N,
        &TSteelStable::An,  &TSteelStable::A,  &TSteelStable::Num, &TSteelStable::num1,
        &TSteelStable::f2,  &TSteelStable::L2, &TSteelStable::r2,  &TSteelStable::Fb,
        &TSteelStable::Rmd};
    for (size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(copy.*values[i], item.*values[i]) << i;
    }

    // A text of the disabled group that does not convert leaves the item's value, rather than
    // a made-up zero reaching the item.
    find<QLineEdit>(form, "edtMx")->setText(QStringLiteral("6O"));
    form.FormToObject();
    // 60 is the value the first FormToObject wrote into copy.
    EXPECT_EQ(copy.Mx, 60.0);

    // With no item the form copies nothing and does not fail.
    form.CalcObj = nullptr;
    // These calls only need to return: the test passes if neither touches a null item.
    form.ObjectToForm();
    form.FormToObject();
}

} // namespace

// The steel connection form under the offscreen platform: the family switch, the enabling rules
// of its lists, the ranges, the fastener count's rounding, the diameter check and copying between
// item and form, driven through real widgets with the scripted message service.
#include "forms/SteelJoinForm.h"

#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "modules/SteelJoin.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// Fixture for the connection form: every test starts with a default item shown in the form, with
// message boxes routed to m_messages.
class SteelJoinFormTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        // The form is filled before any test body runs, so each test starts from the default
        // item's state.
        m_form.CalcObj = &m_item;
        m_form.ObjectToForm();
    }

    // EXPECT_NE rather than ASSERT_NE because an ASSERT cannot be used in a function that returns
    // a value; a missing control is reported by name and the null pointer is returned.
    template <class Control> Control* find(const char* name) {
        auto* control = m_form.findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    bool on(const char* name) { return find<QWidget>(name)->isEnabled(); }
    // Chooses an entry of a list as a person does.
    void choose(const char* list, int index) {
        QComboBox* combo = find<QComboBox>(list);
        // setCurrentIndex alone does not emit activated, which Qt emits only for a person's
        // choice, so it is emitted by hand to run the handlers connected to it.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // A click checks the radio button, and auto-exclusivity unchecks the other one.
    void click(const char* radio) { QTest::mouseClick(find<QRadioButton>(radio), Qt::LeftButton); }
    // Types the text into the edit and leaves it for another control.
    void enter(const char* edit, const QString& text) {
        QLineEdit* line = find<QLineEdit>(edit);
        line->setText(text);
        // The focus-out event is sent straight to the edit, so its leave check runs without focus
        // really moving, which also works on the offscreen platform.
        QFocusEvent left(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(line, &left);
    }
    // The one message shown since the last clear, or a note that there was not exactly one.
    QString onlyMessage() const {
        const auto& shown = m_messages.shown();
        // A wrong count shows up in the failure message as, for example, "2 messages".
        return shown.size() == 1 ? shown[0].text : QStringLiteral("%1 messages").arg(shown.size());
    }

    ScriptedMessageService m_messages;
    // Declared after m_messages, so it is built after the service and torn down before it.
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    TSteelJoin m_item;
    Tfm_SteelJoin m_form;
};

// The eleven weld inputs and the nine fastener inputs, one list for each radio button.
const char* const kWeldEdits[] = {"edtlw", "edtf",  "edthf", "edtrfy", "edtN",   "edtgamma",
                                  "edtt",  "edtf2", "edtb",  "edts",   "edtrfy1"};
const char* const kFastenerEdits[] = {"edtNum", "edtd",  "edtde",   "edttotalThick", "edtfv",
                                      "edtfc",  "edtfm", "edtCutF", "edtPullF"};

TEST_F(SteelJoinFormTest, AFreshItemShowsTheSquareButtWeldWithTheFastenersGreyed) {
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("钢结构连接计算"));
    for (const char* edit : kWeldEdits) {
        // Every numeric field of a default item shows "0".
        EXPECT_EQ(find<QLineEdit>(edit)->text(), QStringLiteral("0")) << edit;
    }
    for (const char* edit : kFastenerEdits) {
        EXPECT_EQ(find<QLineEdit>(edit)->text(), QStringLiteral("0")) << edit;
        EXPECT_FALSE(on(edit)) << edit;
    }
    EXPECT_TRUE(find<QRadioButton>("rb1")->isChecked());
    EXPECT_EQ(find<QComboBox>("cbseamType")->currentText(), QStringLiteral("对接焊缝"));
    EXPECT_EQ(find<QComboBox>("cbFacetype")->currentText(), QStringLiteral("正对接焊缝"));
    EXPECT_FALSE(on("edtgamma"));
    EXPECT_FALSE(on("edtf"));
    EXPECT_FALSE(on("lbf"));
    EXPECT_FALSE(on("cbcomponentType"));
    EXPECT_TRUE(on("edtlw"));
    // The colours are only compared, not named: the greyed fastener group's title must differ from
    // the weld group's.
    EXPECT_NE(find<QGroupBox>("gb2")->palette().color(QPalette::WindowText),
              find<QGroupBox>("gb1")->palette().color(QPalette::WindowText));
}

// rb2 enables the fastener group and disables the whole weld group, and rb1 switches back.
TEST_F(SteelJoinFormTest, TheRadioButtonsSwitchTheGroups) {
    click("rb2");
    for (const char* edit : kWeldEdits) {
        EXPECT_FALSE(on(edit)) << edit;
    }
    EXPECT_FALSE(on("cbseamType"));
    EXPECT_TRUE(on("cbcomponentType"));
    EXPECT_TRUE(on("edtde"));
    click("rb1");
    EXPECT_FALSE(on("cbcomponentType"));
    EXPECT_TRUE(on("cbseamType"));
    EXPECT_TRUE(on("edtlw"));
}

// Each of the four weld kinds leaves on its own set of inputs.
TEST_F(SteelJoinFormTest, TheWeldKindLeavesOnItsInputs) {
    struct Case {
        int kind;
        bool hf, bf, t, rfyAndB, grooveAndS, butShearCaption, face, direction, f2, grooveAngle;
    };
    // Perpendicular force, square butt weld and a V groove throughout.
    const Case cases[] = {
        {0, false, false, true, false, false, true, true, false, true, false},
        {1, true, true, false, false, false, false, false, true, false, false},
        {2, true, true, false, true, false, false, false, true, false, false},
        {3, true, false, false, false, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        choose("cbseamType", c.kind);
        EXPECT_EQ(on("edthf") && on("lbhf"), c.hf);
        EXPECT_EQ(on("cbbf"), c.bf);
        EXPECT_EQ(on("edtt"), c.t);
        EXPECT_EQ(on("edtrfy") && on("edtb"), c.rfyAndB);
        // Checking both && and || proves that rfy and b are enabled together or disabled together,
        // never one alone.
        EXPECT_EQ(on("edtrfy") || on("edtb"), c.rfyAndB);
        EXPECT_EQ(on("cbslopetype") && on("edts"), c.grooveAndS);
        EXPECT_EQ(find<QLabel>("lbf")->isHidden(), !c.butShearCaption);
        // Exactly one of the two strength captions is visible at a time.
        EXPECT_EQ(find<QLabel>("lbf1")->isHidden(), c.butShearCaption);
        EXPECT_EQ(on("cbFacetype"), c.face);
        EXPECT_EQ(on("cbdirectionType"), c.direction);
        EXPECT_EQ(on("edtf2"), c.f2);
        EXPECT_EQ(on("edtrfy1"), c.grooveAngle);
        // The butt weld's square face leaves its shear strength off; the others take f.
        EXPECT_EQ(on("edtf"), c.kind != 0);
    }
}

TEST_F(SteelJoinFormTest, TheButtWeldFaceTheGrooveAndTheForceDirectionFollowTheirTables) {
    // Face position 1 turns on the angle, the strength and its caption; position 0 turns all three
    // off again.
    choose("cbFacetype", 1);
    EXPECT_TRUE(on("edtgamma") && on("edtf") && on("lbf"));
    choose("cbFacetype", 0);
    EXPECT_FALSE(on("edtgamma") || on("edtf") || on("lbf"));

    choose("cbseamType", 3);
    // Only the first groove takes an angle.
    for (auto [groove, angle] : {std::pair{0, true}, {1, false}, {2, false}, {3, false}}) {
        choose("cbslopetype", groove);
        EXPECT_EQ(on("edtrfy1") && on("lbrfy1"), angle) << groove;
    }

    struct Case {
        int kind;
        int direction;
        bool theta;
        bool bfList;
        const char* bf;
    };
    const Case cases[] = {
        {1, 0, false, true, "1.22"},  {1, 1, false, false, "1.22"}, {1, 2, true, true, "1.22"},
        {2, 0, false, true, "1.0"},   {2, 1, false, false, "1.0"},  {2, 2, true, true, "1.0"},
        {3, 0, false, false, "1.22"}, {3, 1, false, false, "1.0"},  {3, 2, true, false, "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << "/" << c.direction);
        // Set without activated, so any change of the text below comes from the kind and direction
        // handlers. For example, kind 2 resets it to "1.0" in every direction, while kind 3 with
        // direction 0 keeps "1.22" and disables the list.
        find<QComboBox>("cbbf")->setCurrentIndex(1); // a right-angle fillet's own "1.22"
        choose("cbseamType", c.kind);
        choose("cbdirectionType", c.direction);
        EXPECT_EQ(on("edtgamma"), c.theta);
        EXPECT_EQ(on("cbbf"), c.bfList);
        EXPECT_EQ(find<QComboBox>("cbbf")->currentText(), QString::fromUtf8(c.bf));
    }
}

TEST_F(SteelJoinFormTest, ASkewedFilletWeldResetsBetaF) {
    choose("cbseamType", 1);
    choose("cbdirectionType", 1);
    // After 1.22 is chosen, switching to kind 2 with direction 1 resets the value to 1.0 and
    // disables the list.
    choose("cbbf", 1);
    choose("cbseamType", 2);
    EXPECT_EQ(find<QComboBox>("cbbf")->currentText(), QStringLiteral("1.0"));
    EXPECT_FALSE(on("cbbf"));
    // Direction 0 enables it again, and going through 1 to 2 leaves it enabled, as in the table of
    // the previous test.
    choose("cbdirectionType", 0);
    EXPECT_TRUE(on("cbbf"));
    choose("cbdirectionType", 1);
    choose("cbdirectionType", 2);
    EXPECT_TRUE(on("cbbf"));
}

// The fastener kind renames the diameter caption and decides whether the shear inputs and the
// effective diameter are asked for.
TEST_F(SteelJoinFormTest, TheFastenerKindFollowsItsTable) {
    click("rb2");
    struct Case {
        int kind;
        const char* dCaption;
        bool shear;
        bool de;
    };
    const Case cases[] = {
        {0, "杆件的直径d(mm):", true, true},
        {1, "铆钉孔直径d0(mm):", true, false},
        {2, "杆件的直径d(mm):", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        choose("cbcomponentType", c.kind);
        EXPECT_EQ(find<QLabel>("lbd")->text(), QString::fromUtf8(c.dCaption));
        for (const char* edit : {"edtNum", "edtd", "edttotalThick", "edtfv", "edtfc", "edtCutF"}) {
            EXPECT_EQ(on(edit), c.shear) << edit;
        }
        EXPECT_EQ(on("edtde") && on("lbde"), c.de);
        // The tension inputs stay on for all three kinds.
        EXPECT_TRUE(on("edtfm") && on("edtPullF"));
    }
}

// The accepted range of f depends on the weld kind: 100 to 300 for kind 0 and 150 to 250 for kind
// 1.
TEST_F(SteelJoinFormTest, TheWeldStrengthRangeFollowsTheWeldKind) {
    struct Case {
        int kind;
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {0, "100", true},  {0, "300", true}, {0, "301", false}, {0, "99", false},
        {1, "150", true},  {1, "250", true}, {1, "251", false}, {1, "149", false},
        {2, "300", false}, {3, "250", true}, {3, "100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.text);
        choose("cbseamType", c.kind);
        // Face position 1 is chosen each time so edtf is enabled even for kind 0, whose square
        // face turns it off.
        choose("cbFacetype", 1);
        m_messages.clear();
        enter("edtf", QString::fromUtf8(c.text));
        EXPECT_EQ(m_messages.shown().empty(), c.accepted);
    }
    // The last case, 100 for kind 3, is refused with the 150 to 250 message.
    EXPECT_EQ(onlyMessage(), QStringLiteral("请输入 150 到 250 之间的数！"));
}

// A count that converts is rounded before the range check, and the rounded text stays in the edit.
TEST_F(SteelJoinFormTest, TheShearPlaneCountRoundsOnlyANumber) {
    click("rb2");
    struct Case {
        const char* typed;
        const char* shown;
        const char* message;
    };
    // Halves round to the even neighbour (3.5 to 4, 2.5 to 2); 12.5 becomes 12 and is still
    // refused as above 10, while "a" is left as typed.
    const Case cases[] = {
        {"3.5", "4", nullptr},
        {"2.5", "2", nullptr},
        {"10", "10", nullptr},
        {"0", "0", "请输入 1 到 10 之间的数！"},
        {"12.5", "12", "请输入 1 到 10 之间的数！"},
        {"", "", "输入不能为空！"},
        {"a", "a", "输入数据出错，或超出数据范围！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_messages.clear();
        enter("edtNum", QString::fromUtf8(c.typed));
        EXPECT_EQ(find<QLineEdit>("edtNum")->text(), QString::fromUtf8(c.shown));
        if (c.message) {
            EXPECT_EQ(onlyMessage(), QString::fromUtf8(c.message));
        } else {
            EXPECT_TRUE(m_messages.shown().empty());
        }
    }
}

// Only the fastener family with kind 0 has the effective diameter compared with d; d is 20 in
// every case.
TEST_F(SteelJoinFormTest, OnlyAnOrdinaryBoltHasItsDiametersChecked) {
    struct Case {
        bool fastened;
        int kind;
        const char* de;
        bool passes;
    };
    // 21 above 20 is refused; 20 itself and 19.5 pass; kinds 1 and 2 and the weld family pass with
    // 21.
    const Case cases[] = {
        {true, 0, "20", true}, {true, 0, "21", false}, {true, 0, "19.5", true},
        {true, 1, "21", true}, {true, 2, "21", true},  {false, 0, "21", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.de);
        click(c.fastened ? "rb2" : "rb1");
        // The kind is set without activated, so the kind's enabling handlers do not run here.
        find<QComboBox>("cbcomponentType")->setCurrentIndex(c.kind);
        find<QLineEdit>("edtd")->setText(QStringLiteral("20"));
        find<QLineEdit>("edtde")->setText(QString::fromUtf8(c.de));
        m_messages.clear();
        // Reset before each case so a refusal from the previous case cannot carry over; with true
        // a refusal clears it.
        m_form.AllowClose = true;
        EXPECT_EQ(m_form.CheckDiameters(true), c.passes);
        EXPECT_EQ(m_form.AllowClose, c.passes);
        if (!c.passes) {
            EXPECT_EQ(onlyMessage(), QStringLiteral("杆件的有效直径不能大于杆件的直径！"));
        }
    }
    // The report button refuses no later close.
    m_form.AllowClose = true;
    click("rb2");
    find<QComboBox>("cbcomponentType")->setCurrentIndex(0);
    find<QLineEdit>("edtde")->setText(QStringLiteral("21"));
    // With false the same values are refused but AllowClose keeps its true.
    EXPECT_FALSE(m_form.CheckDiameters(false));
    EXPECT_TRUE(m_form.AllowClose);
}

// Captions and positions of every list, numbers with many digits and positions the lists do not
// hold all go to the form and back into a separate item.
TEST_F(SteelJoinFormTest, ValuesTravelToTheFormAndBackUnchanged) {
    m_item.connectType = kJoinFastened;
    m_item.seamType = kSeamFillet;
    m_item.seamTypes = QStringLiteral("直角角焊缝");
    m_item.directionType = kForceAtAngle;
    m_item.directionTypes = QStringLiteral("成一定夹角");
    m_item.bf = 1;
    m_item.bfs = QStringLiteral("1.22");
    m_item.componentType = kRivet;
    m_item.componentTypes = QStringLiteral("铆钉");
    m_item.lw = 123.456;
    m_item.f = 160;
    m_item.gamma = 12.3456789; // shown in full, not rounded
    m_item.Num = 2;
    m_item.de = 18.25;
    // A large value still shows and converts back exactly.
    m_item.pullF = 1e6;
    // Positions the lists do not hold: no entry is shown and the item keeps its own.
    m_item.slopetype = 7;
    m_item.slopeTypes = QStringLiteral("旧坡口");
    m_item.FaceType = -1;
    m_item.FaceTypes = QStringLiteral("旧对接");

    m_form.ObjectToForm();
    EXPECT_TRUE(find<QRadioButton>("rb2")->isChecked());
    EXPECT_EQ(find<QLabel>("lbd")->text(), QStringLiteral("铆钉孔直径d0(mm):"));
    EXPECT_EQ(find<QLineEdit>("edtgamma")->text(), QStringLiteral("12.3456789"));
    // Out-of-list positions leave the lists with no current entry.
    EXPECT_EQ(find<QComboBox>("cbslopetype")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("cbFacetype")->currentIndex(), -1);

    // Written into an item of its own, so nothing can pass by staying where it was.
    TSteelJoin back;
    // The target holds the same out-of-list values, so the final checks hold only if FormToObject
    // leaves these fields alone for lists with no current entry.
    back.slopetype = 7;
    back.slopeTypes = QStringLiteral("旧坡口");
    back.FaceType = -1;
    back.FaceTypes = QStringLiteral("旧对接");
    m_form.CalcObj = &back;
    m_form.FormToObject();
    EXPECT_EQ(back.connectType, kJoinFastened);
    EXPECT_EQ(back.seamType, kSeamFillet);
    EXPECT_EQ(back.seamTypes, QStringLiteral("直角角焊缝"));
    EXPECT_EQ(back.directionType, kForceAtAngle);
    EXPECT_EQ(back.bf, 1);
    EXPECT_EQ(back.bfs, QStringLiteral("1.22"));
    EXPECT_EQ(back.componentType, kRivet);
    EXPECT_EQ(back.componentTypes, QStringLiteral("铆钉"));
    EXPECT_EQ(back.lw, 123.456);
    EXPECT_EQ(back.f, 160);
    // Compared with the source rather than a literal: the full text "12.3456789" converts back to
    // the same double.
    EXPECT_EQ(back.gamma, m_item.gamma);
    EXPECT_EQ(back.Num, 2);
    EXPECT_EQ(back.de, 18.25);
    EXPECT_EQ(back.pullF, 1e6);
    EXPECT_EQ(back.slopetype, 7);
    EXPECT_EQ(back.slopeTypes, QStringLiteral("旧坡口"));
    EXPECT_EQ(back.FaceType, -1);
    EXPECT_EQ(back.FaceTypes, QStringLiteral("旧对接"));
}

} // namespace

// The rebar support form under the offscreen platform: its controls, the section-kind rule over
// the generated database, copying between item and form, the tube check and the hidden test
// button, driven through real widgets with the scripted message service.
#include "forms/SteelBracketForm.h"

#include "FormTestSupport.h"
#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "forms/KxEdit.h"
#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// Fixture for the bracket form tests: each test gets a host folder from HostFolderTest, a database
// built from TARVIK_DB_FILE, a crash reporter that collects its records in m_reports, and message
// boxes routed to m_messages so their texts can be read back.
class SteelBracketFormTest : public HostFolderTest {
protected:
    // The base SetUp runs first because HostFolder() supplies the log file path below. The
    // database is created before any test body runs, since the tests compare the model lists with
    // Dm()->FillSectionModels.
    void SetUp() override {
        HostFolderTest::SetUp();
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
        m_reporter.setLogFile(HostFolder() + QStringLiteral("error.log"));
        // The lambda captures this and keeps every record, so a test can count exactly how many
        // reports arrived (the test-button test expects one).
        m_reporter.setNotification(
            [this](const CrashRecord& record) { m_reports.push_back(record); });
        // The reporter is a member of the fixture, so TearDown must uninstall it before the
        // fixture is destroyed, or a later report would reach a destroyed object.
        setCrashReporter(&m_reporter);
    }
    // This undoes SetUp in reverse order: the reporter is removed first, then the database.
    void TearDown() override {
        setCrashReporter(nullptr);
        DestroyDm();
    }

    // This forwards to the shared helper over m_messages, giving the texts in the order they were
    // shown.
    std::vector<QString> shownTexts() const { return tarvik::test::shownTexts(m_messages); }

    ScriptedMessageService m_messages;
    // Declared after m_messages, so by member order it is built after the service it points to and
    // torn down before it.
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    CrashReporter m_reporter;
    std::vector<CrashRecord> m_reports;
};

// This checks the form as drawn: the title, eleven edits with their captions, ranges and input
// settings, the two section lists, the group titles, the tab chain and the visible buttons.
TEST_F(SteelBracketFormTest, ControlsCaptionsRangesAndTabOrder) {
    TFm_SteelBracket form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("钢筋支架计算"));

    struct EditRow {
        const char* edit;
        const char* label;
        const char* caption;
        double min;
        double max;
    };
    // The inner and outer diameter rows share a caption but not a range: each inner bound is 2
    // below the outer one (6 to 798 against 8 to 800).
    const EditRow rows[] = {
        {"Edt_Load", "Lbl_Load", "施工人员荷载(kN/m ):", 0.5, 10},
        {"Edt_Q", "Lbl_Q", "上层钢筋自重荷载(kN/m ):", 1, 30},
        {"Edt_b", "Lbl_b", "支架横梁间距la(m):", 0.3, 15},
        {"Edt_P", "Lbl_P", "施工设备荷载(kN/m ):", 1, 30},
        {"Edt_S", "Lbl_S", "钢材强度设计值f(N/mm ):", 80, 2000},
        {"Edt_r1", "Lbl_r1", "钢管内径(mm):", 6, 798},
        {"Edt_r2", "Lbl_r2", "钢管外径(mm):", 8, 800},
        {"Edt_H", "Lbl_H", "立柱的高度h(m):", 0.5, 10},
        {"Edt_L", "Lbl_L", "立柱的间距l(m):", 0.5, 15},
        {"Edt_r3", "Lbl_r3", "钢管内径(mm):", 6, 798},
        {"Edt_r4", "Lbl_r4", "钢管外径(mm):", 8, 800},
    };
    // ASSERT_NE ends the test at the first missing edit, because every following line uses the
    // pointer.
    for (const EditRow& row : rows) {
        TKxEdit* edit = find<TKxEdit>(form, row.edit);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(find<QLabel>(form, row.label)->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(edit->MinValue(), row.min) << row.edit;
        EXPECT_EQ(edit->MaxValue(), row.max) << row.edit;
        // Both limits are inclusive, so Edt_Load takes 0.5 and 10 themselves.
        EXPECT_TRUE(edit->IncludeLowerLimitValue() && edit->IncludeUpperLimitValue());
        EXPECT_TRUE(edit->IsCheckDataValidatiy()) << row.edit;
        // Two decimals is the same setting that makes ObjectToForm show 2.5 as "2.50" in the
        // round-trip test.
        EXPECT_EQ(edit->Mydec(), 2);
        EXPECT_EQ(edit->maxLength(), 8);
    }
    // The squares of the units are small labels of their own.
    for (const char* two : {"Lbl_Load2", "Lbl_Q2", "Lbl_P2", "Lbl_S2"}) {
        QLabel* label = find<QLabel>(form, two);
        EXPECT_EQ(label->text(), QStringLiteral("2"));
        // The 9 px font keeps the exponent smaller than the caption beside it.
        EXPECT_EQ(label->font().pixelSize(), 9);
    }
    EXPECT_EQ(find<QLabel>(form, "Lbl_SteelType1")->text(), QStringLiteral("等边角钢:"));
    EXPECT_EQ(find<QLabel>(form, "Lbl_SteelType2")->text(), QStringLiteral("工字钢型号:"));
    // The order fixes the positions the other tests pass: 1 selects the channel, 2 the angle, and
    // kSectionIBeam's caption matches the first entry.
    const QStringList kinds{QStringLiteral("工字钢"), QStringLiteral("槽钢"),
                            QStringLiteral("等边角钢"), QStringLiteral("钢管")};
    for (const char* name : {"Cbb_SectionCharacter1", "Cbb_SectionCharacter2"}) {
        QComboBox* combo = find<QComboBox>(form, name);
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        EXPECT_EQ(items, kinds);
        // Both lists are fixed, so only these four kinds can be chosen.
        EXPECT_FALSE(combo->isEditable());
    }
    // The group boxes are found as plain QWidget, so the title is read through its property; the
    // leading space is part of the expected text.
    EXPECT_EQ(find<QWidget>(form, "GroupBox1")->property("title").toString(),
              QStringLiteral(" 横梁参数"));
    EXPECT_EQ(find<QWidget>(form, "GroupBox2")->property("title").toString(),
              QStringLiteral(" 立柱参数"));

    // The chain runs through the beam group first and then the column group, fifteen controls in
    // all.
    const char* const tabOrder[] = {"Edt_Load",
                                    "Edt_Q",
                                    "Edt_b",
                                    "Edt_P",
                                    "Edt_S",
                                    "Cbb_SectionCharacter1",
                                    "Cbb_SteelType1",
                                    "Edt_r1",
                                    "Edt_r2",
                                    "Edt_H",
                                    "Cbb_SectionCharacter2",
                                    "Cbb_SteelType2",
                                    "Edt_L",
                                    "Edt_r3",
                                    "Edt_r4"};
    QStringList expected;
    for (const char* name : tabOrder) {
        expected << QString::fromLatin1(name);
    }
    // The walk starts at Edt_Load, the first name of the list.
    EXPECT_EQ(focusOrderOf(*find<QWidget>(form, "Edt_Load"), expected), expected);

    // The hidden test button is not among these six; it only appears after the Ctrl+Alt click in a
    // later test.
    EXPECT_EQ(visibleButtonTexts(form),
              (QStringList{QStringLiteral("调取默认值"), QStringLiteral("存为默认值"),
                           QStringLiteral("生成计算书"), QStringLiteral("界面参数"),
                           QStringLiteral("生成施工方案"), QStringLiteral("确定")}));
}

// The section kind decides whether the model list is refilled from the database or the tube
// diameters are asked for instead.
TEST_F(SteelBracketFormTest, SectionKindRuleRefillsTheModelList) {
    TFm_SteelBracket form;
    QComboBox* kinds = find<QComboBox>(form, "Cbb_SectionCharacter1");
    QComboBox* models = find<QComboBox>(form, "Cbb_SteelType1");
    QLabel* modelLabel = find<QLabel>(form, "Lbl_SteelType1");
    // The items are read again at every call, so each comparison sees the list as it is after the
    // last refill.
    auto modelItems = [&] {
        QStringList items;
        for (int i = 0; i < models->count(); ++i) {
            items << models->itemText(i);
        }
        return items;
    };
    // These are the diameter edits and their labels; they are enabled only while the beam is a
    // tube.
    auto tubeFields = {find<QWidget>(form, "Edt_r1"), find<QWidget>(form, "Edt_r2"),
                       find<QWidget>(form, "Lbl_r1"), find<QWidget>(form, "Lbl_r2")};

    // The change is the person's, so DataChanged must be set; the model list and its label are
    // disabled.
    choose(*kinds, kSectionTube);
    EXPECT_TRUE(form.DataChanged);
    EXPECT_FALSE(models->isEnabled());
    EXPECT_FALSE(modelLabel->isEnabled());
    EXPECT_EQ(modelLabel->text(), QStringLiteral("等边角钢:")); // a tube keeps the caption
    for (QWidget* field : tubeFields) {
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    }

    struct Case {
        int kind;
        const char* caption;
    };
    // The three kinds here each take their models from the database, unlike the tube.
    for (const Case& c : {Case{kSectionIBeam, "工字钢:"}, Case{1, "槽钢:"}, Case{2, "等边角钢:"}}) {
        choose(*kinds, c.kind);
        // The database's own list for the kind is the reference the combo must match.
        SectionModelList expected = Dm()->FillSectionModels(c.kind);
        // Without this ASSERT an empty database list would make the comparison below pass for an
        // empty combo.
        ASSERT_FALSE(expected.captions.isEmpty());
        EXPECT_EQ(modelItems(), expected.captions) << c.caption;
        // After each refill the first model is selected.
        EXPECT_EQ(models->currentIndex(), 0);
        EXPECT_TRUE(models->isEnabled());
        EXPECT_EQ(modelLabel->text(), QString::fromUtf8(c.caption));
        for (QWidget* field : tubeFields) {
            EXPECT_FALSE(field->isEnabled()) << c.caption;
        }
        // The widest caption is measured with cp936ByteLength, where a Chinese character counts
        // two bytes and an ASCII character one, and the popup is 9 px per byte: a caption of two
        // Chinese characters and "10" is 6 bytes, so 54 px.
        int widest = 0;
        for (const QString& caption : expected.captions) {
            widest = std::max(widest, cp936ByteLength(caption));
        }
        EXPECT_EQ(models->view()->minimumWidth(), widest * 9) << c.caption;
    }
    // Back to a tube: the angles stay listed, only disabled.
    QStringList angles = modelItems();
    // Turning back to a tube disables the list but does not clear it.
    choose(*kinds, kSectionTube);
    EXPECT_EQ(modelItems(), angles);

    // The column follows the same rule with its own controls.
    choose(*find<QComboBox>(form, "Cbb_SectionCharacter2"), 1);
    EXPECT_EQ(find<QLabel>(form, "Lbl_SteelType2")->text(), QStringLiteral("槽钢:"));
    EXPECT_FALSE(find<QWidget>(form, "Edt_r3")->isEnabled());
    // Only the count is compared for the column, against the same database list for kind 1.
    EXPECT_EQ(find<QComboBox>(form, "Cbb_SteelType2")->count(),
              Dm()->FillSectionModels(1).captions.size());
}

// ObjectToForm shows each value with two decimals and selects the stored positions; FormToObject
// writes them into another item unchanged.
TEST_F(SteelBracketFormTest, ObjectToFormAndBackKeepTheItemsValues) {
    // The item is declared before the form, so it is destroyed after it and CalcObj never points
    // at a destroyed item while the form exists.
    TSteelBracket item;
    fillSampleBracket(item);
    TFm_SteelBracket form;
    form.CalcObj = &item;
    form.ObjectToForm();

    struct Shown {
        const char* edit;
        const char* text;
    };
    // Each value appears with two decimals, so a stored 215 reads "215.00".
    for (const Shown& s :
         {Shown{"Edt_Load", "2.50"}, Shown{"Edt_Q", "1.20"}, Shown{"Edt_b", "1.50"},
          Shown{"Edt_P", "2.00"}, Shown{"Edt_S", "215.00"}, Shown{"Edt_H", "1.80"},
          Shown{"Edt_L", "1.40"}, Shown{"Edt_r1", "50.00"}, Shown{"Edt_r2", "60.00"},
          Shown{"Edt_r3", "30.00"}, Shown{"Edt_r4", "40.00"}}) {
        EXPECT_EQ(find<TKxEdit>(form, s.edit)->text(), QString::fromUtf8(s.text)) << s.edit;
    }
    // The beam holds a tube, so its diameter edits come enabled.
    EXPECT_EQ(find<QComboBox>(form, "Cbb_SectionCharacter1")->currentIndex(), kSectionTube);
    EXPECT_TRUE(find<QWidget>(form, "Edt_r1")->isEnabled());
    // The column holds a channel with the model at position 4 of that kind's list.
    EXPECT_EQ(find<QComboBox>(form, "Cbb_SteelType2")->currentIndex(), 4);
    // The model label names the kind the item holds; a tube keeps the label as drawn.
    EXPECT_EQ(find<QLabel>(form, "Lbl_SteelType2")->text(), QStringLiteral("槽钢:"));
    EXPECT_EQ(find<QLabel>(form, "Lbl_SteelType1")->text(), QStringLiteral("等边角钢:"));

    // A fresh item is the target, so a value can only match by being written, not by staying where
    // it was.
    TSteelBracket copy;
    form.CalcObj = &copy;
    form.FormToObject();
    // The values are compared through the item's properties by name, including the section kinds
    // and the column model.
    for (const char* key : {"Load", "Q", "b", "P", "s", "H", "l", "r1", "r2", "r3", "r4", "Sc1",
                            "Sc2", "SteelType2"}) {
        EXPECT_EQ(copy.property(key), item.property(key)) << key;
    }
    EXPECT_EQ(copy.Sc1s(), QStringLiteral("钢管"));
    EXPECT_EQ(copy.Sc2s(), QStringLiteral("槽钢"));
    // The stored model caption is the database's fifth channel caption, the one at position 4.
    EXPECT_EQ(copy.SteelType2s(), Dm()->FillSectionModels(1).captions.at(4));
    // The beam is a tube: its model list was never filled, so nothing is selected.
    EXPECT_EQ(copy.SteelType1(), -1);
    EXPECT_EQ(copy.SteelType1s(), QString());

    // A text that does not convert is stored as 0.
    find<TKxEdit>(form, "Edt_H")->setText(QStringLiteral("1.2.3"));
    form.FormToObject();
    // Exactly 0.0, not the previous 1.80.
    EXPECT_EQ(copy.H(), 0.0);

    // With no item nothing is filled and nothing written.
    form.CalcObj = nullptr;
    // These calls only need to return: the test passes if neither touches a null item.
    form.ObjectToForm();
    form.FormToObject();
}

// A tube whose outer diameter does not exceed the inner one is refused on both the OK and the
// report button.
TEST_F(SteelBracketFormTest, TubeCheckKeepsTheFormOpenAndTheItemUnchanged) {
    TSteelBracket item;
    fillSampleBracket(item);
    TFm_SteelBracket form;
    form.CalcObj = &item;
    // The form is shown so the click on BtnOk can close it and focus can move to the offending
    // edit.
    form.show();
    TKxEdit* inner = find<TKxEdit>(form, "Edt_r1");
    TKxEdit* outer = find<TKxEdit>(form, "Edt_r2");
    inner->setText(QStringLiteral("50"));
    // Equal diameters are refused: the outer one must be strictly larger.
    outer->setText(QStringLiteral("50"));
    // Load is changed as well, so the unchanged 2.5 below proves that no value reached the item.
    find<TKxEdit>(form, "Edt_Load")->setText(QStringLiteral("3.00"));

    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("钢管外径应大于内径！")});
    EXPECT_TRUE(form.isVisible());
    // Focus goes to the inner edit of the refused pair.
    EXPECT_EQ(form.focusWidget(), inner);
    EXPECT_EQ(item.r1(), 50.0);
    EXPECT_EQ(item.r2(), 60.0);
    EXPECT_EQ(item.Load(), 2.5); // nothing was written back

    // The report button refuses the same way, and its refusal does not outlive it: the next
    // "确定" with sound diameters closes the form and writes the values.
    m_messages.clear();
    QTest::mouseClick(form.BtnCal(), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("钢管外径应大于内径！")});
    // 70 against 50 passes, so the same OK click now closes the form.
    outer->setText(QStringLiteral("70"));
    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(item.r2(), 70.0);
    EXPECT_EQ(item.Load(), 3.0);
}

// The column's pair is refused the same way: here the inner 40 is larger than the outer 30.
TEST_F(SteelBracketFormTest, ColumnTubeIsCheckedToo) {
    TSteelBracket item;
    fillSampleBracket(item);
    item.setSc2(kSectionTube);
    item.setR3(40);
    item.setR4(30);
    TFm_SteelBracket form;
    form.CalcObj = &item;
    form.show();
    // With false the check runs as for the report button, not for a close; it fails and moves
    // focus to the column's inner edit.
    EXPECT_FALSE(form.TubeCheck(false));
    EXPECT_EQ(form.focusWidget(), find<TKxEdit>(form, "Edt_r3"));
    EXPECT_TRUE(form.AllowClose); // no close follows, so none is refused
}

// Only a left click with exactly Ctrl and Alt on the button panel shows or hides the test button.
TEST_F(SteelBracketFormTest, CtrlAltClickOnTheButtonPanelTogglesTheTestButton) {
    TFm_SteelBracket form;
    form.show();
    QWidget* test = form.testButton();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->objectName(), QStringLiteral("btn_exception"));
    EXPECT_EQ(static_cast<QPushButton*>(test)->text(), QStringLiteral("测试"));
    EXPECT_TRUE(test->font().bold());
    EXPECT_TRUE(test->isHidden());

    // Every click goes to the same point of the panel, so only the button and the modifiers differ
    // between cases.
    const QPoint corner(3, 3);
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    QTest::mouseClick(form.KxPanel1(), Qt::LeftButton, ctrlAlt, corner);
    EXPECT_FALSE(test->isHidden());
    QTest::mouseClick(form.KxPanel1(), Qt::LeftButton, ctrlAlt, corner);
    EXPECT_TRUE(test->isHidden());
    // Extra Shift, Ctrl alone and the right button each leave the hidden button hidden.
    QTest::mouseClick(form.KxPanel1(), Qt::LeftButton, ctrlAlt | Qt::ShiftModifier, corner);
    QTest::mouseClick(form.KxPanel1(), Qt::LeftButton, Qt::ControlModifier, corner);
    QTest::mouseClick(form.KxPanel1(), Qt::RightButton, ctrlAlt, corner);
    EXPECT_TRUE(test->isHidden());

    // The test button's division by zero reaches the crash reporter.
    QTest::mouseClick(form.KxPanel1(), Qt::LeftButton, ctrlAlt, corner);
    // The test button divides by zero; the crash reporter must record it once.
    QTest::mouseClick(static_cast<QPushButton*>(test), Qt::LeftButton);
    ASSERT_EQ(m_reports.size(), 1u);
    // The report reaches only the crash reporter's notification, no message box.
    EXPECT_TRUE(shownTexts().empty());
}

// Showing the form loads the schematic from the item's picture folder, restores the lists, and
// ends with DataChanged cleared.
TEST_F(SteelBracketFormTest, ShowingLoadsTheSchematicAndClearsTheChangeFlag) {
    TSteelBracket item;
    fillSampleBracket(item);
    // The folder and a 20 by 10 image named "1.1.01.jpg" are created so the loaded pixmap can be
    // recognised by its size.
    QDir().mkpath(item.PicPath());
    QImage sketch(20, 10, QImage::Format_RGB32);
    sketch.fill(Qt::white);
    ASSERT_TRUE(sketch.save(item.PicPath() + QStringLiteral("1.1.01.jpg")));
    TFm_SteelBracket form;
    // The flag is cleared after filling the item, so only work done during show could set it
    // again.
    item.setModified(false);
    form.CalcObj = &item;
    // Set beforehand so the test proves that showing clears it.
    form.DataChanged = true;
    form.show();
    EXPECT_FALSE(form.DataChanged);
    // Filling the lists from the item is no change of the person's.
    EXPECT_FALSE(item.Modified());
    EXPECT_EQ(find<QLabel>(form, "Img_CalExpress")->pixmap().size(), QSize(20, 10));
    // The column model at position 4 is selected again after the list is filled.
    EXPECT_EQ(find<QComboBox>(form, "Cbb_SteelType2")->currentIndex(), 4);
}

} // namespace

// The earlier build's forms under the offscreen platform: the simpler frame that confirms
// without checking, Enter checking a field at once, the earlier edit form frame that keeps the
// form open after a failed validation, the rebar support form's tube check, the connection
// form's own rules, and which forms the earlier build makes.
#include "forms/EarlySteelBracketForm.h"
#include "forms/EarlySteelJoinForm.h"
#include "forms/EarlySteelStableForm.h"

#include "FormTestSupport.h"
#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "forms/FrameTool.h"
#include "forms/KxEdit.h"
#include "forms/ModuleForm.h"
#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"
#include "modules/SteelJoin.h"
#include "modules/SteelJoinWeldCalc.h"
#include "modules/SteelStable.h"
#include "modules/SteelStableCalc.h"
#include "platform/Edition.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// A rebar support that counts the reports written of it.
class CountedBracket : public TSteelBracket {
public:
    void WriteReport(RichEdit*) override { ++reports; }
    int reports = 0;
};

class EarlyFormsTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
        m_reporter.setLogFile(HostFolder() + QStringLiteral("error.log"));
        m_reporter.setNotification(
            [this](const CrashRecord& record) { m_reports.push_back(record); });
        setCrashReporter(&m_reporter);
    }
    void TearDown() override {
        setCrashReporter(nullptr);
        DestroyDm();
    }

    // Shows the form as the active window, so that focus moves as a person moves it.
    static void showActive(QWidget& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    std::vector<QString> shownTexts() const { return tarvik::test::shownTexts(m_messages); }

    ScopedEdition m_early{Edition::Early};
    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    CrashReporter m_reporter;
    std::vector<CrashRecord> m_reports;
};

TEST_F(EarlyFormsTest, EnterChecksTheFieldAtOnceAndDoesNotConfirm) {
    TSteelStable item;
    item.BearType = kBearBending;
    item.Mx = 60;
    early::Tfm_SteelStable form;
    form.CalcObj = &item;
    showActive(form);
    auto* mx = find<QLineEdit>(form, "edtMx");
    mx->setFocus(Qt::TabFocusReason);
    mx->setText(QStringLiteral("20000"));

    QTest::keyClick(mx, Qt::Key_Return);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("请输入 0 到 10000 之间的数！")});
    EXPECT_TRUE(form.InputError);
    EXPECT_EQ(form.focusWidget(), mx);
    EXPECT_TRUE(mx->selectedText().isEmpty()); // focused, its text not selected
    EXPECT_TRUE(form.isVisible());

    // A sound value passes silently; Enter still leaves the form open.
    m_messages.clear();
    mx->setText(QStringLiteral("75"));
    QTest::keyClick(mx, Qt::Key_Enter);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(item.Mx, 60.0);

    // The hooked field takes digits and a point only, at most ten of them, and marks the item.
    mx->clear();
    item.setModified(false);
    QTest::keyClicks(mx, QStringLiteral("1a-2.5x123456789"));
    EXPECT_EQ(mx->text(), QStringLiteral("12.5123456"));
    EXPECT_TRUE(item.Modified());
}

TEST_F(EarlyFormsTest, OkConfirmsWithoutCheckingAnything) {
    TSteelStable item;
    item.BearType = kBearBending;
    item.Wnx = 100;
    item.Wx = 100;
    early::Tfm_SteelStable form;
    form.CalcObj = &item;
    form.show();
    find<QLineEdit>(form, "edtMx")->setText(QStringLiteral("20000")); // out of range
    find<QLineEdit>(form, "edtwnx")->setText(QStringLiteral("500"));  // net above gross

    QTest::mouseClick(form.Frame_tool1()->BitBtn4(), Qt::LeftButton);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(item.Mx, 20000.0);
    EXPECT_EQ(item.Wnx, 500.0);
}

TEST_F(EarlyFormsTest, TheFrameToolsButtons) {
    early::Tfm_SteelStable form;
    const TFrame_tool& tool = *form.Frame_tool1();
    const struct {
        QPushButton* button;
        const char* caption;
        int left;
    } buttons[] = {{tool.BitBtn1(), "存为默认值", 23},
                   {tool.BitBtn2(), "调取默认值", 122},
                   {tool.BitBtn3(), "生成计算书", 518},
                   {tool.BitBtn4(), "确定", 616}};
    for (const auto& b : buttons) {
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->geometry(), QRect(b.left, 10, 75, 25)) << b.caption;
    }
    EXPECT_TRUE(tool.BitBtn4()->isDefault());
    EXPECT_EQ(tool.height(), 52);
}

TEST_F(EarlyFormsTest, AFailedValidationKeepsTheEditFormOpenOnce) {
    TSteelBracket item;
    fillSampleBracket(item);
    early::TFm_SteelBracket form;
    form.CalcObj = &item;
    form.show();
    EXPECT_EQ(find<QLabel>(form, "Lbl_Load")->text(), QStringLiteral("施工人员荷载(kN/m )"));
    auto* load = find<TKxEdit>(form, "Edt_Load");
    load->setText(QStringLiteral("99"));

    QTest::mouseClick(form.btnsave(), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("请输入 0.5 到 10 之间的实数！")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(item.Load(), 2.5);

    m_messages.clear();
    load->setText(QStringLiteral("3"));
    QTest::mouseClick(form.btnsave(), Qt::LeftButton);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(item.Load(), 3.0);
}

TEST_F(EarlyFormsTest, TheTubeCheckStopsConfirmingAndTheReport) {
    CountedBracket item;
    fillSampleBracket(item);
    early::TFm_SteelBracket form;
    form.CalcObj = &item;
    form.show();
    auto* inner = find<TKxEdit>(form, "Edt_r1");
    auto* outer = find<TKxEdit>(form, "Edt_r2");
    inner->setText(QStringLiteral("50"));
    outer->setText(QStringLiteral("50"));
    find<TKxEdit>(form, "Edt_Load")->setText(QStringLiteral("3.00"));

    QTest::mouseClick(form.btnsave(), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("钢管外径应大于内径！")});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.focusWidget(), inner);
    EXPECT_EQ(item.r2(), 60.0);
    EXPECT_EQ(item.Load(), 2.5);

    // The report is not written from what the item held before, and its refusal does not
    // outlive it: the next sound "确定" closes the form.
    m_messages.clear();
    QTest::mouseClick(form.BitBtn3(), Qt::LeftButton);
    EXPECT_EQ(shownTexts(), std::vector<QString>{QStringLiteral("钢管外径应大于内径！")});
    EXPECT_EQ(item.reports, 0);
    outer->setText(QStringLiteral("70"));
    QTest::mouseClick(form.BitBtn3(), Qt::LeftButton);
    EXPECT_EQ(item.reports, 1);
    EXPECT_EQ(item.r2(), 70.0);
    QTest::mouseClick(form.btnsave(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(item.Load(), 3.0);
}

TEST_F(EarlyFormsTest, AHandChangedEditMarksTheDataChangedOnClosing) {
    TSteelBracket item;
    fillSampleBracket(item);
    early::TFm_SteelBracket form;
    form.CalcObj = &item;
    form.show();
    EXPECT_FALSE(form.DataChanged);
    find<TKxEdit>(form, "Edt_H")->setModified(true);
    form.reject();
    EXPECT_TRUE(form.DataChanged);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(EarlyFormsTest, TheConnectionFormsEarlierRules) {
    TSteelJoin item;
    item.seamType = kSeamFillet;
    item.directionType = 0;
    item.slopetype = kGrooveV;
    item.CutF = 0;
    early::Tfm_SteelJoin form;
    form.CalcObj = &item;
    showActive(form);
    // A radio button taking the focus marks the item, but not when the window itself takes
    // the keyboard (on opening, or coming back to it).
    item.setModified(false);
    auto* rb1 = find<QRadioButton>(form, "rb1");
    QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(rb1, &activated);
    EXPECT_FALSE(item.Modified());
    QFocusEvent tabbed(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(rb1, &tabbed);
    EXPECT_TRUE(item.Modified());
    QComboBox* direction = find<QComboBox>(form, "cbdirectionType");
    QComboBox* bf = find<QComboBox>(form, "cbbf");
    QWidget* grooveAngle = find<QLineEdit>(form, "edtrfy1");

    // A fillet weld's β_f list keeps what the weld kind set, whatever the force direction.
    EXPECT_TRUE(bf->isEnabled());
    choose(*direction, 1);
    EXPECT_TRUE(bf->isEnabled());
    // The groove angle follows the V groove alone, whatever the weld kind.
    EXPECT_TRUE(grooveAngle->isEnabled());
    choose(*find<QComboBox>(form, "cbseamType"), kSeamButt);
    EXPECT_TRUE(grooveAngle->isEnabled());
    // The partial-penetration weld still takes its β_f from the direction.
    choose(*find<QComboBox>(form, "cbseamType"), kSeamPartialButt);
    choose(*direction, 0);
    EXPECT_EQ(bf->currentText(), QStringLiteral("1.22"));

    // The fastener group's caption keeps its colour, and its shear force starts at 0.1.
    QTest::mouseClick(find<QRadioButton>(form, "rb2"), Qt::LeftButton);
    auto* gb1 = find<QGroupBox>(form, "gb1");
    EXPECT_FALSE(gb1->testAttribute(Qt::WA_SetPalette));
    auto* cut = find<QLineEdit>(form, "edtCutF");
    cut->setFocus(Qt::TabFocusReason);
    cut->setText(QStringLiteral("0"));
    m_messages.clear();
    QTest::keyClick(cut, Qt::Key_Return);
    EXPECT_EQ(shownTexts(),
              std::vector<QString>{QStringLiteral("请输入 0.1 到 1000000 之间的数！")});

    // No diameter cross-check: "确定" closes with de above d.
    m_messages.clear();
    cut->setText(QStringLiteral("10"));
    find<QLineEdit>(form, "edtd")->setText(QStringLiteral("10"));
    find<QLineEdit>(form, "edtde")->setText(QStringLiteral("12"));
    QTest::mouseClick(form.Frame_tool1()->BitBtn4(), Qt::LeftButton);
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(item.de, 12.0);
}

TEST_F(EarlyFormsTest, TheEarlierBuildMakesItsOwnFormsForItsThreeKinds) {
    const struct {
        ItemKind kind;
        const char* form; // null: no form in the earlier build
    } kinds[] = {{ItemKind::SteelBracket, "tarvik::early::TFm_SteelBracket"},
                 {ItemKind::SteelStable, "tarvik::early::Tfm_SteelStable"},
                 {ItemKind::SteelJoin, "tarvik::early::Tfm_SteelJoin"},
                 {ItemKind::Lattice, nullptr}};
    for (const auto& k : kinds) {
        std::unique_ptr<ModuleForm> form = CreateModuleForm(k.kind);
        ASSERT_EQ(form != nullptr, k.form != nullptr);
        if (!form) {
            continue;
        }
        QString shown;
        form->showModal([&](QDialog& dialog) { shown = dialog.metaObject()->className(); });
        EXPECT_EQ(shown, QString::fromLatin1(k.form));
    }
}

} // namespace

// The lattice column form under the offscreen platform: the arrangement and lacing rules, the
// tube cross-check, the range check on confirming and on the report, the schematic, and copying
// between item and form, driven through real widgets with the scripted message service.
#include "forms/LatticeForm.h"

#include "HostFolderTest.h"
#include "WindowTestSupport.h"

#include "forms/KxEdit.h"
#include "forms/PictureWindow.h"
#include "modules/Dm.h"
#include "modules/Lattice.h"
#include "modules/LatticeCalc.h"
#include "output/util/Folders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

template <class Control> Control* find(QWidget& form, const QString& name) {
    auto* control = form.findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name.toStdString();
    return control;
}

QStringList entries(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
    }
    return items;
}

class LatticeFormTest : public HostFolderTest {
protected:
    void SetUp() override {
        HostFolderTest::SetUp();
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
        m_form = std::make_unique<TFrmLattice>();
        m_form->CalcObj = &m_item;
    }
    void TearDown() override {
        ClosePicture();
        m_form.reset();
        DestroyDm();
    }

    // Shows the form on the item as the manager does.
    TFrmLattice& open() {
        m_form->show();
        return *m_form;
    }
    // A fresh form on the item as it now stands.
    TFrmLattice& reopen() {
        m_form = std::make_unique<TFrmLattice>();
        m_form->CalcObj = &m_item;
        return open();
    }
    QComboBox& combo(const char* name) { return *find<QComboBox>(*m_form, QLatin1String(name)); }
    TKxEdit& edit(const char* name) { return *find<TKxEdit>(*m_form, QLatin1String(name)); }
    bool on(const char* name) {
        QWidget* control = find<QWidget>(*m_form, QLatin1String(name));
        QWidget* label = find<QWidget>(*m_form, QStringLiteral("lbl_") + QLatin1String(name));
        EXPECT_EQ(control->isEnabled(), label->isEnabled()) << name;
        return control->isEnabled();
    }
    // Chooses an entry of a list as a person does.
    void choose(const char* name, int index) {
        combo(name).setCurrentIndex(index);
        emit combo(name).activated(index);
    }
    ScriptedMessageService m_messages;
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    TLattice m_item;
    std::unique_ptr<TFrmLattice> m_form;
};

TEST_F(LatticeFormTest, AFreshItemOpensWithTwoChannelsAndLacingBars) {
    TFrmLattice& form = open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("格构柱计算"));
    EXPECT_EQ(combo("cbbbt").currentText(), QStringLiteral("双肢柱"));
    EXPECT_EQ(entries(combo("cbbzt")),
              (QStringList{QStringLiteral("缀条"), QStringLiteral("缀板")}));
    EXPECT_EQ(combo("cbbzt").currentText(), QStringLiteral("缀条"));
    EXPECT_GT(combo("cbbct").count(), 0);
    EXPECT_GT(combo("cbbjt").count(), 0);
    EXPECT_EQ(combo("cbbct").currentIndex(), 0);
    EXPECT_TRUE(on("cbbct"));
    for (const char* off : {"cbbjt", "edd", "edt", "edta", "edl01"}) {
        EXPECT_FALSE(on(off)) << off;
    }
    EXPECT_TRUE(on("eda1"));
    EXPECT_EQ(edit("edN").text(), QStringLiteral("50"));
    EXPECT_EQ(edit("edt").text(), QStringLiteral("3.8"));
    // Filling the form marks nothing.
    EXPECT_FALSE(form.DataChanged);
    EXPECT_FALSE(m_item.Modified());
}

TEST_F(LatticeFormTest, TheArrangementRuleSetsTheInputsAndRebuildsTheLacingList) {
    struct Case {
        int storedArrangement;
        int storedLacing;
        int chosen;
        bool channel, angle, tube, theta, battensOffered;
    };
    const Case cases[] = {
        {kTwoChannels, kLacingBars, kThreeTubes, false, false, true, true, false},
        {kFourAngles, kBattenPlates, kTwoChannels, true, false, false, false, true},
        {kTwoChannels, kBattenPlates, kFourAngles, false, true, false, false, true},
        {kThreeTubes, kLacingBars, kTwoChannels, true, false, false, false, true},
    };
    for (const Case& c : cases) {
        m_item.bt = c.storedArrangement;
        m_item.zt = c.storedLacing;
        reopen();
        choose("cbbbt", c.chosen);
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(on("cbbct"), c.channel);
        EXPECT_EQ(on("cbbjt"), c.angle);
        EXPECT_EQ(on("edd"), c.tube);
        EXPECT_EQ(on("edt"), c.tube);
        EXPECT_EQ(on("edta"), c.theta);
        QStringList lacing{QStringLiteral("缀条")};
        if (c.battensOffered) {
            lacing << QStringLiteral("缀板");
        }
        EXPECT_EQ(entries(combo("cbbzt")), lacing);
        // The lacing list starts again at its first entry, and the lacing rule follows it.
        EXPECT_EQ(combo("cbbzt").currentText(), QStringLiteral("缀条"));
        EXPECT_FALSE(on("edl01"));
        EXPECT_TRUE(on("eda1"));
    }
}

TEST_F(LatticeFormTest, TheLacingRuleSwapsBattenSpacingAndLacingArea) {
    struct Case {
        int arrangement;
        int lacing;
        bool battenSpacing;
    };
    const Case cases[] = {
        {kTwoChannels, kBattenPlates, true},
        {kTwoChannels, kLacingBars, false},
        {kFourAngles, kBattenPlates, true},
        {kFourAngles, kLacingBars, false},
    };
    TFrmLattice& form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrangement * 10 + c.lacing);
        choose("cbbbt", c.arrangement);
        choose("cbbzt", c.lacing);
        EXPECT_EQ(on("edl01"), c.battenSpacing);
        EXPECT_EQ(on("eda1"), !c.battenSpacing);
    }
    EXPECT_FALSE(form.DataChanged);
}

TEST_F(LatticeFormTest, TheTubeWallMayBeHalfTheDiameterButNoMore) {
    m_item.bt = kThreeTubes;
    TFrmLattice& form = open();
    edit("edd").setText(QStringLiteral("100"));
    edit("edt").setText(QStringLiteral("50.001"));
    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, QStringLiteral("钢管壁厚不能大于钢管直径的一半！"));
    EXPECT_FALSE(form.KeepOpen); // the refused close cleared it
    EXPECT_EQ(m_item.t, 3.8);

    // Refused by the report, the next "确定" is not swallowed.
    QTest::mouseClick(form.BtnCal(), Qt::LeftButton);
    EXPECT_EQ(m_messages.shown().size(), 2u);
    edit("edt").setText(QStringLiteral("50"));
    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_item.t, 50.0);
    EXPECT_EQ(m_item.bt, kThreeTubes);
}

TEST_F(LatticeFormTest, WithTheTubesDisabledTheWallIsNeverChecked) {
    for (int arrangement : {kTwoChannels, kFourAngles}) {
        m_item.bt = arrangement;
        m_item.d = 10;
        m_item.t = 30;
        reopen();
        EXPECT_TRUE(m_form->CheckTubeWall()) << arrangement;
        EXPECT_FALSE(m_form->KeepOpen);
    }
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(LatticeFormTest, AnEnabledValueOutsideItsRangeBlocksConfirmAndReport) {
    struct Case {
        const char* edit;
        const char* text;
    };
    // Above the bound, below it, and θ at its excluded upper bound.
    const Case cases[] = {{"edN", "1000.1"}, {"edb", "7.3"}, {"edLox", "20.5"}, {"eda1", "0.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        m_item.bt = kThreeTubes;
        TFrmLattice& form = reopen();
        edit(c.edit).setText(QLatin1String(c.text));
        edit("edN").setText(c.edit == std::string("edN") ? QLatin1String(c.text)
                                                         : QLatin1String("700"));
        size_t before = m_messages.shown().size();
        QTest::mouseClick(form.BtnCal(), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown().size(), before + 1);
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_EQ(m_messages.shown().size(), before + 2);
        EXPECT_TRUE(form.isVisible());
        // Nothing of the form reached the item.
        EXPECT_EQ(m_item.N, 50.0);
    }
    // θ may come up to 90 but never reach it.
    m_item.bt = kThreeTubes;
    reopen();
    edit("edta").setText(QStringLiteral("90"));
    size_t before = m_messages.shown().size();
    QTest::mouseClick(m_form->BtnOk(), Qt::LeftButton);
    EXPECT_EQ(m_messages.shown().size(), before + 1);
    EXPECT_TRUE(m_form->isVisible());
    edit("edta").setText(QStringLiteral("89.99"));
    QTest::mouseClick(m_form->BtnOk(), Qt::LeftButton);
    EXPECT_FALSE(m_form->isVisible());
    EXPECT_EQ(m_item.ta, 89.99);
}

TEST_F(LatticeFormTest, ADisabledValueOutsideItsRangeDoesNotBlock) {
    // Two channels: the tube inputs are not used, and their stored zeros are out of range.
    m_item.d = 0;
    m_item.t = 0;
    TFrmLattice& form = open();
    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(LatticeFormTest, TheSchematicFollowsTheFormsSelectionsBeforeTheyAreWritten) {
    struct Case {
        int arrangement;
        int lacing;
        const char* file;
    };
    const Case cases[] = {
        {kTwoChannels, kLacingBars, "双肢柱（缀条）.JPG"},
        {kTwoChannels, kBattenPlates, "双肢柱（缀板）.JPG"},
        {kThreeTubes, kLacingBars, "三肢柱.JPG"},
        {kFourAngles, kLacingBars, "四肢柱（缀条）.JPG"},
        {kFourAngles, kBattenPlates, "四肢柱（缀板）.JPG"},
    };
    QString folder = ProductFolder() + QStringLiteral("Bmp/Lattice/");
    QDir().mkpath(folder);
    for (const Case& c : cases) {
        QString name = QString::fromUtf8(c.file);
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVIK_HOST_DIR "/tarvik/Bmp/Lattice/") + name,
                                folder + name))
            << c.file;
    }
    TFrmLattice& form = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        choose("cbbbt", c.arrangement);
        choose("cbbzt", c.lacing);
        QTest::mouseClick(find<QPushButton>(form, QStringLiteral("BtnSimpleImage")),
                          Qt::LeftButton);
        Tform_picture01* window = currentPictureWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("柱截面示意图"));
        EXPECT_EQ(window->pictureFile(), folder + QString::fromUtf8(c.file));
    }
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_EQ(m_item.bt, kTwoChannels);
}

TEST_F(LatticeFormTest, ConfirmingWritesTheFormAndKeepsWhatNoListCanShow) {
    m_item.bt = kFourAngles;
    m_item.zt = kBattenPlates;
    m_item.jt = 3;
    m_item.ct = 9999; // beyond the channel list
    m_item.ctstr = QStringLiteral("[99z");
    m_item.N = 123.456;
    m_item.l01 = 45.5;
    m_item.b = 30;
    TFrmLattice& form = open();
    EXPECT_EQ(combo("cbbct").currentIndex(), -1);
    EXPECT_EQ(combo("cbbzt").currentText(), QStringLiteral("缀板"));
    EXPECT_EQ(edit("edN").text(), QStringLiteral("123.456"));
    QString angle = combo("cbbjt").itemText(3);
    QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    ASSERT_FALSE(form.isVisible());
    EXPECT_EQ(m_item.bt, kFourAngles);
    EXPECT_EQ(m_item.btstr, QStringLiteral("四肢柱"));
    EXPECT_EQ(m_item.zt, kBattenPlates);
    EXPECT_EQ(m_item.ztstr, QStringLiteral("缀板"));
    EXPECT_EQ(m_item.jt, 3);
    EXPECT_EQ(m_item.jtstr, angle);
    EXPECT_EQ(m_item.ct, 9999);
    EXPECT_EQ(m_item.ctstr, QStringLiteral("[99z"));
    EXPECT_EQ(m_item.N, 123.456);
    EXPECT_EQ(m_item.l01, 45.5);
    EXPECT_EQ(m_item.b, 30.0);
    EXPECT_EQ(m_item.t, 3.8);
}

} // namespace

// EditItem on a steel member item with the form the form table gives its kind, as a person makes
// it a bending member and confirms.
#include "host/KxObjAdapter.h"

#include "ModuleEditTest.h"
#include "WindowTestSupport.h"

#include "forms/ModuleForm.h"
#include "forms/SteelStableForm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelStable.h"
#include "modules/SteelStableCalc.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class SteelStableEditTest : public ModuleEditTest {};

TEST_F(SteelStableEditTest, TheSteelMemberFormWritesABendingMemberIntoTheItem) {
    TypeIds ids;
    ids.steelStable = 102;
    bool opened = false;
    TKxObjAdapter manager(ids, &CreateModuleItem, &CreateModuleForm, [&](TFm_KxForm& form) {
        opened = dynamic_cast<Tfm_SteelStable*>(&form) != nullptr;
        form.show();
        auto* types = form.findChild<QComboBox*>(QStringLiteral("cbBearType"));
        types->setCurrentIndex(kBearBending);
        emit types->activated(kBearBending);
        form.findChild<QLineEdit*>(QStringLiteral("edtMx"))->setText(QStringLiteral("75.5"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    auto* item = qobject_cast<TSteelStable*>(manager.createItem(102));
    ASSERT_NE(item, nullptr);
    // A sound tension member, as the defaults give it.
    item->BearTypes = QStringLiteral("轴心受拉构件");
    item->Mx = 60;
    item->V = 40;
    item->Wnx = item->Wx = 401900;
    item->Wny = item->Wy = 48400;
    item->Rx = 1.05;
    item->Ry = 1.2;
    item->s = 232300;
    item->I = 50170000;
    item->tw = 8;
    item->Fyb = 0.9;
    item->f1 = 215;
    item->fv1 = 125;
    // Modified is cleared so the final check shows that the edit set it.
    item->setModified(false);
    manager.editItem(*item);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_EQ(item->BearType, kBearBending);
    EXPECT_EQ(item->BearTypes, QStringLiteral("受弯构件"));
    // The typed 75.5 replaces the 60 set above.
    EXPECT_EQ(item->Mx, 75.5);
    EXPECT_TRUE(item->Modified());
}

} // namespace

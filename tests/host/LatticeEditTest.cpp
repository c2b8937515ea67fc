// EditItem on a lattice column item with the form the form table gives its kind, as a person
// chooses three tubes and confirms.
#include "host/KxObjAdapter.h"

#include "ModuleEditTest.h"
#include "WindowTestSupport.h"

#include "forms/KxEdit.h"
#include "forms/LatticeForm.h"
#include "forms/ModuleForm.h"
#include "modules/Dm.h"
#include "modules/ItemFactory.h"
#include "modules/Lattice.h"
#include "modules/LatticeCalc.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class LatticeEditTest : public ModuleEditTest {};

TEST_F(LatticeEditTest, TheLatticeFormWritesThreeTubesIntoTheItem) {
    TypeIds ids;
    ids.lattice = 104;
    bool opened = false;
    bool change = true;
    TKxObjAdapter manager(ids, &CreateModuleItem, &CreateModuleForm, [&](TFm_KxForm& form) {
        opened = dynamic_cast<TFrmLattice*>(&form) != nullptr;
        form.show();
        if (!change) {
            QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
            return;
        }
        auto* arrangement = form.findChild<QComboBox*>(QStringLiteral("cbbbt"));
        arrangement->setCurrentIndex(kThreeTubes);
        emit arrangement->activated(kThreeTubes);
        form.findChild<TKxEdit*>(QStringLiteral("edd"))->setText(QStringLiteral("140"));
        form.findChild<TKxEdit*>(QStringLiteral("edt"))->setText(QStringLiteral("70"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    auto* item = qobject_cast<TLattice*>(manager.createItem(104));
    ASSERT_NE(item, nullptr);
    manager.editItem(*item);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_EQ(item->bt, kThreeTubes);
    EXPECT_EQ(item->btstr, QStringLiteral("三肢柱"));
    EXPECT_EQ(item->zt, kLacingBars);
    EXPECT_EQ(item->ztstr, QStringLiteral("缀条"));
    EXPECT_EQ(item->d, 140.0);
    EXPECT_EQ(item->t, 70.0);
    // The form never marks typing, but a confirmed change must reach the host as a modified item.
    EXPECT_TRUE(item->Modified());

    // Opening and confirming without a change leaves a fresh item unmodified.
    change = false;
    auto* untouched = qobject_cast<TLattice*>(manager.createItem(104));
    ASSERT_NE(untouched, nullptr);
    manager.editItem(*untouched);
    EXPECT_FALSE(untouched->Modified());
}

} // namespace

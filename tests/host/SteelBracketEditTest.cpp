// EditItem on a rebar support item with the form the form table gives its kind, as a person changes
// the column to a tube and confirms.
#include "host/KxObjAdapter.h"

#include "ModuleEditTest.h"
#include "WindowTestSupport.h"

#include "forms/KxEdit.h"
#include "forms/ModuleForm.h"
#include "forms/SteelBracketForm.h"
#include "modules/Dm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketCalc.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class SteelBracketEditTest : public ModuleEditTest {};

// Each combo box is set and then activated emitted by hand, because setCurrentIndex does not emit
// activated and the form reacts to activated.
TEST_F(SteelBracketEditTest, TheRebarSupportFormWritesATubeColumnIntoTheItem) {
    TypeIds ids;
    ids.steelBracket = 101;
    bool opened = false;
    TKxObjAdapter manager(ids, &CreateModuleItem, &CreateModuleForm, [&](TFm_KxForm& form) {
        opened = dynamic_cast<TFm_SteelBracket*>(&form) != nullptr;
        form.show();
        auto* kinds = form.findChild<QComboBox*>(QStringLiteral("Cbb_SectionCharacter2"));
        kinds->setCurrentIndex(kSectionTube);
        emit kinds->activated(kSectionTube);
        form.findChild<TKxEdit*>(QStringLiteral("Edt_r4"))->setText(QStringLiteral("60"));
        form.findChild<TKxEdit*>(QStringLiteral("Edt_r3"))->setText(QStringLiteral("50"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    auto* item = qobject_cast<TSteelBracket*>(manager.createItem(101));
    ASSERT_NE(item, nullptr);
    // Modified is cleared first, so the check at the end proves that the edit itself set it.
    item->setModified(false);
    manager.editItem(*item);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(m_messages.shown().empty());
    EXPECT_EQ(item->Sc2(), kSectionTube);
    // The caption text follows the chosen section kind, not only its index.
    EXPECT_EQ(item->Sc2s(), QStringLiteral("钢管"));
    EXPECT_EQ(item->r4(), 60.0);
    EXPECT_EQ(item->r3(), 50.0);
    EXPECT_TRUE(item->Modified());
}

} // namespace

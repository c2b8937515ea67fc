// EditItem on a steel connection item with the form the form table gives its kind, as a person
// switches to a bolt, is stopped by its diameters, mends them and confirms.
#include "host/KxObjAdapter.h"

#include "ModuleEditTest.h"
#include "WindowTestSupport.h"

#include "forms/ModuleForm.h"
#include "forms/SteelJoinForm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelJoin.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

class SteelJoinEditTest : public ModuleEditTest {};

TEST_F(SteelJoinEditTest, TheConnectionFormWritesABoltIntoTheItem) {
    TypeIds ids;
    ids.steelJoin = 103;
    bool opened = false;
    TKxObjAdapter manager(ids, &CreateModuleItem, &CreateModuleForm, [&](TFm_KxForm& form) {
        opened = dynamic_cast<Tfm_SteelJoin*>(&form) != nullptr;
        form.show();
        // Clicking rb2 makes the connection fastened, as the check on connectType below shows.
        QTest::mouseClick(form.findChild<QRadioButton*>(QStringLiteral("rb2")), Qt::LeftButton);
        auto* kinds = form.findChild<QComboBox*>(QStringLiteral("cbcomponentType"));
        kinds->setCurrentIndex(kOrdinaryBolt);
        emit kinds->activated(kOrdinaryBolt);
        const std::pair<const char*, const char*> values[] = {
            {"edtNum", "1"},  {"edtd", "20"},   {"edttotalThick", "10"}, {"edtfv", "140"},
            {"edtfc", "305"}, {"edtfm", "170"}, {"edtCutF", "10"},       {"edtPullF", "5"},
        };
        for (const auto& [name, text] : values) {
            form.findChild<QLineEdit*>(QString::fromLatin1(name))->setText(QString::fromUtf8(text));
        }
        auto* de = form.findChild<QLineEdit*>(QStringLiteral("edtde"));
        // An effective diameter of 21 is larger than the diameter of 20. So OK is refused, the
        // form stays open, and the one scripted message is shown.
        de->setText(QStringLiteral("21"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        // 17.65 is not above 20, so the second OK closes the form.
        de->setText(QStringLiteral("17.65"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    });
    auto* item = qobject_cast<TSteelJoin*>(manager.createItem(103));
    ASSERT_NE(item, nullptr);
    item->setModified(false);
    manager.editItem(*item);
    EXPECT_TRUE(opened);
    // Exactly one message is shown: only the diameter check stopped the first OK, and nothing else
    // complained.
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_EQ(m_messages.shown()[0].text, QStringLiteral("杆件的有效直径不能大于杆件的直径！"));
    EXPECT_EQ(item->connectType, kJoinFastened);
    EXPECT_EQ(item->componentType, kOrdinaryBolt);
    EXPECT_EQ(item->componentTypes, QStringLiteral("普通螺栓"));
    EXPECT_EQ(item->d, 20.0);
    // The item keeps the corrected value, not the refused 21.
    EXPECT_EQ(item->de, 17.65);
    EXPECT_EQ(item->fc, 305.0);
    EXPECT_TRUE(item->Modified());
}

} // namespace

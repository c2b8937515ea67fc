// EditItem with a real form of the frame, run through a form runner that acts inside the modal
// edit as a person would, and with the runner a person meets where nobody can see the form.
#include "host/KxObjAdapter.h"

#include "HostFolderTest.h"
#include "WindowTestSupport.h"
#include "forms/SampleForm.h"

#include "forms/ModuleForm.h"
#include "platform/CrashReporter.h"

#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::test;

namespace {

// Only two kinds get type ids. 101 is the steel bracket, which gets a SampleForm below. 104 is the
// lattice, for which the form factory returns nullptr.
TypeIds bracketIds() {
    TypeIds ids;
    ids.steelBracket = 101;
    ids.lattice = 104;
    return ids;
}

class EditItemTest : public HostFolderTest {
protected:
    // The item factory makes a FakeModuleItem whatever the kind. The form factory counts each form
    // it makes in formsMade, so a test can check that every edit got a fresh form. Only the runner
    // differs between tests.
    TKxObjAdapter makeManager(FormRunner runner) {
        return TKxObjAdapter(
            bracketIds(),
            [](ItemKind) -> std::unique_ptr<TKxObj> { return std::make_unique<FakeModuleItem>(); },
            [this](ItemKind kind) -> std::unique_ptr<ModuleForm> {
                // Returning nullptr for every other kind is how these tests model a kind that has
                // no form in this build.
                if (kind != ItemKind::SteelBracket) {
                    return nullptr;
                }
                formsMade++;
                return wrapModuleForm(std::make_unique<SampleForm>());
            },
            std::move(runner));
    }

    ScriptedMessageService m_messages;
    // Members are built in declaration order, so m_messages exists before the scope is built with
    // it and is destroyed only after the scope ends.
    ServiceScope m_scope{&m_messages, nullptr, &m_messages};
    int formsMade = 0;
};

// Expected is modifiedBefore or selectInForm. The third case keeps a flag that was already set, so
// the edit only ever raises Modified from the form and never clears it.
TEST_F(EditItemTest, ModifiedComesFromTheFormsChangeFlagAndIsNeverCleared) {
    struct Case {
        const char* what;
        bool modifiedBefore;
        bool selectInForm; // a change only the form's flag records
        bool expected;
    } cases[] = {
        {"no change", false, false, false},
        {"a selection", false, true, true},
        {"modified before, no change", true, false, true},
    };
    for (const Case& c : cases) {
        SampleForm* seen = nullptr;
        TKxObjAdapter manager = makeManager([&](TFm_KxForm& form) {
            seen = dynamic_cast<SampleForm*>(&form);
            form.show();
            if (c.selectInForm) {
                // setCurrentIndex alone does not emit activated, so the signal is emitted by hand
                // to stand for a person's choice.
                emit seen->cbKind->activated(1);
            }
            // The check below runs inside the runner, while the modal edit is still open, to prove
            // that OK closes the form.
            QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
            EXPECT_FALSE(form.isVisible()) << c.what;
        });
        TKxObj* item = manager.createItem(101);
        ASSERT_NE(item, nullptr);
        item->setModified(c.modifiedBefore);
        manager.editItem(*item);
        ASSERT_NE(seen, nullptr) << c.what;
        EXPECT_EQ(item->Modified(), c.expected) << c.what;
    }
    EXPECT_EQ(formsMade, 3) << "a fresh form for every edit";
}

TEST_F(EditItemTest, TheFormEditsTheListedItemAndIsFreedAfterwards) {
    QPointer<TFm_KxForm> opened;
    TKxObjAdapter manager = makeManager([&](TFm_KxForm& form) {
        opened = &form;
        form.show();
        auto& sample = dynamic_cast<SampleForm&>(form);
        sample.edtL->setText(QStringLiteral("8.5"));
        QTest::mouseClick(form.BtnOk(), Qt::LeftButton);
    });
    auto* item = dynamic_cast<FakeModuleItem*>(manager.createItem(101));
    ASSERT_NE(item, nullptr);
    manager.editItem(*item);
    EXPECT_EQ(item->L, 8.5);
    EXPECT_TRUE(item->Modified()) << "typing in a hooked edit";
    // The QPointer turns null once the form is deleted, which shows the adapter freed the form
    // after the edit.
    EXPECT_TRUE(opened.isNull());

    // A kind with no form in this build shows nothing.
    TKxObj* column = manager.createItem(104);
    // createItem still makes a FakeModuleItem for 104, but no form is made for it, so formsMade
    // stays 1 and the item stays unmodified.
    manager.editItem(*column);
    EXPECT_EQ(formsMade, 1);
    EXPECT_FALSE(column->Modified());
}

TEST_F(EditItemTest, WithNobodyToSeeTheFormTheEditEndsAtOnceUnchanged) {
    CrashReporter reporter;
    QTemporaryDir logs;
    reporter.setLogFile(logs.filePath(QStringLiteral("error.log")));
    setCrashReporter(&reporter);
    TKxObjAdapter manager = makeManager(&RunFormModally);
    TKxObj* item = manager.createItem(101);
    manager.editItem(*item);
    // The reporter is unregistered before the local reporter is destroyed at the end of the test.
    setCrashReporter(nullptr);
    EXPECT_EQ(formsMade, 1);
    EXPECT_FALSE(item->Modified());
    EXPECT_TRUE(QString::fromUtf8(readFile(logs.filePath(QStringLiteral("error.log"))))
                    .contains(QStringLiteral("was not shown")));
}

} // namespace

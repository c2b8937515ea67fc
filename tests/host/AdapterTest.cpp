/*
 * Tests TKxObjAdapter: it creates items by type id through a TypeIds table and an item factory,
 * numbers them by the smallest free inner index, drops items flagged for inner deletion, finds
 * items by inner index, edits them through modal forms, loads stored defaults, owns bare items,
 * and behaves differently under the early edition. The fixture builds the adapter with two
 * factories. The item factory returns FakeModuleItem for bracket and lattice kinds, null for steel
 * join, and CreateModuleItem otherwise. The form factory makes a FakeForm per call, and every
 * FakeForm writes into the shared FormLog. SetUp points the output folders at a fresh temporary
 * directory before each test.
 */
#include "host/KxObjAdapter.h"
#include "host/KxObjBinding.h"

#include "framework/FakeModuleItem.h"
#include "framework/ProjectInfo.h"
#include "modules/ItemFactory.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/CrashReporter.h"
#include "platform/Edition.h"

#include "TestSupport.h"

#include <QDir>
#include <QIcon>
#include <QPointer>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <random>

using namespace tarvik;

namespace {

// Base types are 1 to 3 and module types are 101 to 104. Tests pass these numbers straight to
// createItem.
TypeIds sampleIds() {
    TypeIds ids;
    ids.project = 1;
    ids.folder = 2;
    ids.recycleBin = 3;
    ids.steelBracket = 101;
    ids.steelStable = 102;
    ids.steelJoin = 103;
    ids.lattice = 104;
    return ids;
}

// What the fake forms saw, in order.
struct FormLog {
    // showModal appends one entry here, holding the form's kind and the item it got from
    // setCalcObj. An entry's item is null if setCalcObj was not called first.
    std::vector<std::pair<ItemKind, TKxObj*>> shown;
    // Counted in the FakeForm destructor, so a test can check that every form shown was also
    // freed.
    int destroyed = 0;
    // All forms read this one flag from dataChanged(). A test sets it before editItem to choose
    // whether the edit counts as a change.
    bool dataChanged = false;
};

class FakeForm : public ModuleForm {
public:
    FakeForm(ItemKind kind, FormLog& log) : m_kind(kind), m_log(log) {}
    ~FakeForm() override { ++m_log.destroyed; }
    void setCalcObj(TKxObj* item) override { m_item = item; }
    void setWindowIcon(const QIcon&) override {}
    void showModal(const FormRunner&) override { m_log.shown.emplace_back(m_kind, m_item); }
    bool dataChanged() const override { return m_log.dataChanged; }

private:
    ItemKind m_kind;
    FormLog& m_log;
    TKxObj* m_item = nullptr;
};

class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override { initFolders(m_host.path()); }

    TKxObjAdapter makeManager(const TypeIds& ids = sampleIds()) {
        return TKxObjAdapter(
            ids,
            [](ItemKind kind) -> std::unique_ptr<TKxObj> {
                // These kinds get FakeModuleItem, whose L and count fields the default-loading
                // test reads.
                if (kind == ItemKind::SteelBracket || kind == ItemKind::Lattice) {
                    return std::make_unique<tarvik::test::FakeModuleItem>();
                }
                // Stands for a module this build lacks, whichever modules it has.
                if (kind == ItemKind::SteelJoin) {
                    return nullptr;
                }
                return CreateModuleItem(kind);
            },
            [this](ItemKind kind) { return std::make_unique<FakeForm>(kind, m_forms); });
    }

    QTemporaryDir m_host;
    FormLog m_forms;
};

// The result is in list order, so comparing it checks both the numbering and the order of the
// items.
std::vector<int> innerIndexes(const TKxObjAdapter& manager) {
    std::vector<int> result;
    for (TKxObj* item : manager.items()) {
        result.push_back(item->InnerIndex());
    }
    return result;
}

} // namespace

// With an empty TypeIds only -1 makes an item, a plain TKxObj, and that item is listed. The calls
// for 0 and 101 return null and list nothing, so the list holds one item.
TEST_F(AdapterTest, WithoutConfigurationOnlyMinusOneMakesAnItem) {
    TKxObjAdapter manager(TypeIds{});
    TKxObj* item = manager.createItem(-1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->TypeId(), -1);
    EXPECT_EQ(std::string(item->metaObject()->className()), "tarvik::TKxObj");
    EXPECT_EQ(manager.createItem(0), nullptr);
    EXPECT_EQ(manager.createItem(101), nullptr);
    EXPECT_EQ(manager.items().size(), 1u);
}

TEST_F(AdapterTest, CreatesTheConfiguredTypes) {
    TKxObjAdapter manager = makeManager();
    for (int id : {1, 2, 3}) {
        TKxObj* item = manager.createItem(id);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->TypeId(), id);
    }
    EXPECT_NE(dynamic_cast<tarvik::test::FakeModuleItem*>(manager.createItem(101)), nullptr);
    // Module types without a module in this build make nothing.
    EXPECT_EQ(manager.createItem(103), nullptr);
    EXPECT_EQ(manager.createItem(999), nullptr);
    // The failed creates for 103 and 999 take no index, so the four listed items are numbered 0 to
    // 3 without a gap.
    EXPECT_EQ(innerIndexes(manager), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AdapterTest, NumbersItemsWithTheSmallestFreeInnerIndex) {
    TKxObjAdapter manager = makeManager();
    TKxObj* a = manager.createItem(1);
    TKxObj* b = manager.createItem(1);
    TKxObj* c = manager.createItem(1);
    EXPECT_EQ(innerIndexes(manager), (std::vector<int>{0, 1, 2}));
    // Setting the flag alone removes nothing. removeInnerDeleted drops b and frees index 1, which
    // is below the next unused index, 3.
    b->setInnerDel(true);
    manager.removeInnerDeleted();
    EXPECT_EQ(manager.NextInnerIndex(), 1);
    // The new item takes 1, the smallest free index.
    EXPECT_EQ(manager.createItem(1)->InnerIndex(), 1);
    // The new item is appended at the end of the list, not put in b's old place.
    EXPECT_EQ(manager.items(), (std::vector<TKxObj*>{a, c, manager.items().back()}));
    // Removed items are not destroyed.
    EXPECT_EQ(b->InnerIndex(), 1);
    delete b;
}

TEST_F(AdapterTest, RemovesFlaggedItemsAtBothEndsKeepingTheOrder) {
    TKxObjAdapter manager = makeManager();
    std::vector<TKxObj*> made;
    for (int i = 0; i < 5; ++i) {
        made.push_back(manager.createItem(2));
    }
    // The first and last items are flagged to check removal at both ends of the list.
    made.front()->setInnerDel(true);
    made.back()->setInnerDel(true);
    manager.removeInnerDeleted();
    EXPECT_EQ(manager.items(), (std::vector<TKxObj*>{made[1], made[2], made[3]}));
    // The free indexes are 0 and 4, so the smallest free index is 0.
    EXPECT_EQ(manager.NextInnerIndex(), 0);
    delete made.front();
    delete made.back();
}

// Over 3000 steps, half create an item, three in ten flag items and remove them, and two in ten
// renumber one item directly.
TEST_F(AdapterTest, InnerIndexesMatchTheScanOverTheListUnderAnySequence) {
    // The manager keeps an index; the rule it must match is the plain scan over the list.
    auto scan = [](const std::vector<TKxObj*>& items) {
        // Returns the smallest candidate that no item uses. With n items at most n values can be
        // taken, so the result is never above n; for example, indexes {0,1,2} give 3.
        for (int candidate = 0; candidate < static_cast<int>(items.size()); ++candidate) {
            bool taken = std::any_of(items.begin(), items.end(),
                                     [&](TKxObj* i) { return i->InnerIndex() == candidate; });
            if (!taken) {
                return candidate;
            }
        }
        return static_cast<int>(items.size());
    };
    TKxObjAdapter manager = makeManager();
    // Removed items are handed to unique_ptr so they are freed when the test ends.
    std::vector<std::unique_ptr<TKxObj>> removed;
    // The fixed seed makes any failing step repeat the same way on every run.
    std::mt19937 random(20261212);
    for (int step = 0; step < 3000; ++step) {
        int action = static_cast<int>(random() % 10);
        const auto& items = manager.items();
        if (action < 5 || items.empty()) {
            manager.createItem(1);
        } else if (action < 8) {
            for (TKxObj* item : items) {
                if (random() % 3 == 0) {
                    item->setInnerDel(true);
                }
            }
            // A flag taken back before the removal keeps its item.
            for (TKxObj* item : items) {
                if (item->innerDel() && random() % 4 == 0) {
                    item->setInnerDel(false);
                }
            }
            // `items` refers to the manager's own list, which removeInnerDeleted changes, so it is
            // copied first.
            std::vector<TKxObj*> before = items;
            std::vector<TKxObj*> kept;
            std::copy_if(before.begin(), before.end(), std::back_inserter(kept),
                         [](TKxObj* i) { return !i->innerDel(); });
            manager.removeInnerDeleted();
            ASSERT_EQ(manager.items(), kept) << "step " << step;
            // The copy still holds the removed items, and the ones still flagged are exactly those
            // the manager dropped.
            for (TKxObj* item : before) {
                if (item->innerDel()) {
                    removed.emplace_back(item);
                }
            }
        } else {
            // Something inside the plug-in renumbers an item, even to a taken or odd value.
            TKxObj* item = items[random() % items.size()];
            int far = random() % 8 == 0 ? (1 << 20) - 2 : 0; // where counting changes hands
            // The offset gives values from -5 to 34, including negative and already-taken ones;
            // one time in eight they are shifted up by `far`.
            item->setInnerIndex(far + static_cast<int>(random() % 40) - 5);
        }
        // The check also runs after renumbering done through setInnerIndex on the item rather than
        // through the manager.
        ASSERT_EQ(manager.NextInnerIndex(), scan(manager.items())) << "step " << step;
    }
}

TEST_F(AdapterTest, FindTakesTheLaterOfEqualInnerIndexes) {
    TKxObjAdapter manager = makeManager();
    // first takes inner index 0 and second takes 1.
    TKxObj* first = manager.createItem(101);
    TKxObj* second = manager.createItem(101);
    EXPECT_EQ(manager.FindByInnerIndex(1), second);
    second->setInnerIndex(0);
    // Both items now have 0, and the later one in the list wins. Index 1 is free again, so it is
    // the next index.
    EXPECT_EQ(manager.FindByInnerIndex(0), second);
    EXPECT_EQ(manager.FindByInnerIndex(1), nullptr);
    EXPECT_EQ(manager.NextInnerIndex(), 1);

    // An edit of the first item goes to the later item with the same inner index.
    manager.editItem(*first);
    ASSERT_EQ(m_forms.shown.size(), 1u);
    EXPECT_EQ(m_forms.shown[0].first, ItemKind::SteelBracket);
    EXPECT_EQ(m_forms.shown[0].second, second);
}

// Modified becomes true only when the form reports a change, and a later unchanged edit does not
// set it back to false.
TEST_F(AdapterTest, EditSetsModifiedFromTheFormButNeverClearsIt) {
    TKxObjAdapter manager = makeManager();
    TKxObj* item = manager.createItem(104);
    m_forms.dataChanged = false;
    manager.editItem(*item);
    EXPECT_FALSE(item->Modified());
    m_forms.dataChanged = true;
    manager.editItem(*item);
    EXPECT_TRUE(item->Modified());
    m_forms.dataChanged = false;
    manager.editItem(*item);
    EXPECT_TRUE(item->Modified());
    // Each edit works on a fresh form, freed afterwards.
    EXPECT_EQ(m_forms.shown.size(), 3u);
    EXPECT_EQ(m_forms.destroyed, 3);
    EXPECT_EQ(m_forms.shown[0].first, ItemKind::Lattice);
}

TEST_F(AdapterTest, EditShowsNothingForDeletedBareOrUnlistedItems) {
    TKxObjAdapter manager = makeManager();
    TKxObj* listed = manager.createItem(104);
    // The clone and the other unlisted items below will share this inner index 0.
    ASSERT_EQ(listed->InnerIndex(), 0);
    TKxObj* deleted = manager.createItem(101);
    // Neither a deleted module item nor a base item of type 1 opens a form.
    deleted->setDeleted(true);
    manager.editItem(*deleted);
    manager.editItem(*manager.createItem(1));
    EXPECT_TRUE(m_forms.shown.empty());

    // Unlisted items that share their inner index with a listed module item: a clone (inner
    // index 0, made the way IKxObj::Clone makes it), a base item, and an item the manager
    // dropped. None may open the listed item's form or take its form's change flag.
    TKxObj* clone = KxObjBinding::itemOf(KxObjBinding::interfaceOf(*listed)->Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->TypeId(), 104);
    // A bare item gets inner index 0 and type 1. Setting type 104 makes it match listed in both
    // type and index.
    TKxObj* bare = manager.createBaseItem();
    bare->setTypeId(104);
    TKxObj* dropped = manager.createItem(104);
    dropped->setInnerDel(true);
    manager.removeInnerDeleted();
    // A newly listed 104 item takes over dropped's index, so dropped shares that index with a
    // listed item.
    manager.createItem(104)->setInnerIndex(dropped->InnerIndex());
    // Any form shown from here would report a change and mark an item modified.
    m_forms.dataChanged = true;
    for (TKxObj* unlisted : {clone, bare, dropped}) {
        manager.editItem(*unlisted);
        EXPECT_FALSE(unlisted->Modified()) << unlisted->InnerIndex();
    }
    EXPECT_TRUE(m_forms.shown.empty());
    EXPECT_EQ(m_forms.destroyed, 0);
    EXPECT_FALSE(listed->Modified());

    // The listed item itself still opens its form.
    manager.editItem(*listed);
    ASSERT_EQ(m_forms.shown.size(), 1u);
    EXPECT_EQ(m_forms.shown[0].second, listed);
    EXPECT_TRUE(listed->Modified());
    // dropped was removed from the list but not destroyed, so the test frees it.
    delete dropped;
}

TEST_F(AdapterTest, ABadStoredDefaultStillGivesTheItemAndTellsTheHost) {
    QDir().mkpath(TmpFolder());
    // Under section Fake, L parses as a number and count does not.
    tarvik::test::writeFile(TmpFolder() + QStringLiteral("update.ini"),
                            toCp936(QStringLiteral("[Fake]\r\nL=2.5\r\ncount=x\r\n")));
    CrashReporter reporter;
    std::vector<CrashRecord> reports;
    reporter.setNotification([&](const CrashRecord& r) { reports.push_back(r); });
    // The reporter is set only around createItem and then reset to null, so no later code reports
    // into it.
    setCrashReporter(&reporter);
    TKxObjAdapter manager = makeManager();
    auto* item = dynamic_cast<tarvik::test::FakeModuleItem*>(manager.createItem(101));
    setCrashReporter(nullptr);

    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->L, 2.5);
    // count keeps the value it has without a stored default, 3. The item is still made and listed,
    // and the bad entry produces exactly one report.
    EXPECT_EQ(item->count, 3);
    EXPECT_EQ(item->TypeId(), 101);
    EXPECT_EQ(manager.items().size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].operation, QStringLiteral("IPrjMgr.CreateItem"));
    EXPECT_EQ(reports[0].message,
              QStringLiteral("Parameter \"count\": Could not convert \"x\" to an integer"));
}

TEST_F(AdapterTest, BareItemsBelongToTheManager) {
    // A QPointer turns null when its object is destroyed, which shows the bare item dies with the
    // manager.
    QPointer<TKxObj> bare;
    TKxObj* listed = nullptr;
    {
        TKxObjAdapter manager = makeManager();
        bare = manager.createBaseItem();
        listed = manager.createItem(1);
        EXPECT_EQ(bare->InnerIndex(), 0);
        EXPECT_EQ(bare->TypeId(), 1);
        EXPECT_EQ(manager.items().size(), 1u); // the bare item is not listed
    }
    EXPECT_TRUE(bare.isNull());
    // Listed items outlive the manager.
    EXPECT_EQ(listed->TypeId(), 1);
    delete listed;
}

namespace {
// Set by noteEditor, the procedure handed to the host as the project-information callback.
QTextDocument* g_editorSeen = nullptr;
void noteEditor(QTextDocument* editor) {
    g_editorSeen = editor;
}
} // namespace

// The earlier build: no lattice column even when an identifier names one, and the host's
// project-information callback is the procedure that takes the report's editor.
TEST_F(AdapterTest, TheEarlierBuildMakesAndEditsNoLatticeColumn) {
    // The early edition is in force only for this test's scope.
    ScopedEdition early(Edition::Early);
    TKxObjAdapter manager = makeManager();
    EXPECT_EQ(manager.createItem(104), nullptr);
    TKxObj* item = manager.createItem(101);
    ASSERT_NE(item, nullptr);
    // An item changed to type 104 opens no form in this edition. Set back to 101, it opens the
    // SteelBracket form.
    item->setTypeId(104);
    manager.editItem(*item);
    EXPECT_TRUE(m_forms.shown.empty());
    item->setTypeId(101);
    manager.editItem(*item);
    ASSERT_EQ(m_forms.shown.size(), 1u);
    EXPECT_EQ(m_forms.shown[0].first, ItemKind::SteelBracket);
}

TEST_F(AdapterTest, TheEarlierBuildsCallbackReceivesTheEditor) {
    ScopedEdition early(Edition::Early);
    TKxObjAdapter manager = makeManager();
    // The host passes its editor procedure through the slot of the main build's type.
    manager.SetProjectInfoMemo(
        reinterpret_cast<TProjectInfoProc>(reinterpret_cast<void (*)()>(&noteEditor)));
    // In the early edition the main build's callback stays null, and the procedure is reached only
    // through writeProjectInfoThroughHost.
    EXPECT_EQ(projectInfoCallback(), nullptr);
    QTextDocument document;
    writeProjectInfoThroughHost(document);
    EXPECT_EQ(g_editorSeen, &document);
    // After the memo is cleared, the editor is no longer passed to anything.
    manager.SetProjectInfoMemo(nullptr);
    g_editorSeen = nullptr;
    writeProjectInfoThroughHost(document);
    EXPECT_EQ(g_editorSeen, nullptr);
}

/*
 * Tests ProjectModel, a tree of folders and plug-in-made items under the project plus a recycle
 * bin, which it saves to and opens from a JSON file. The fixture builds the project "A(a1 a2) b
 * C()", saves it to p.json and checks that it starts out unmodified and that the plug-in has
 * reported no errors. The table test reopens p.json before each case, so no case sees another's
 * changes. It then finds the node ids again by caption, runs the operation through errorOf, and
 * checks the dumped tree, the error text and the modified flag. The other tests cover a save and
 * reopen, opens that fail and must leave the open project unchanged, a file another program
 * changed, and plug-in reports made before an action.
 */
#include "hostlib/ProjectModel.h"

#include "hostlib/Plugin.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace tarvik::hostlib {
namespace {

using Id = ProjectModel::Id;
using test::errorOf;

// The built plug-in, once for the process: it stays loaded until the process ends anyway.
Plugin& plugin() {
    // A static local, so every model in every test shares this one plug-in, and its error reports
    // build up across tests until something takes them.
    static Plugin loaded(QStringLiteral(TARVIK_LIBRARY));
    return loaded;
}

const HostConfig& config() {
    // Read on the first call only, so files a test writes later in the host folder do not change
    // this config.
    static const HostConfig read = HostConfig::read(hostFolder());
    return read;
}

constexpr int32_t kRebarSupport = 101; // as the test host's tmp/config.ini configures them
constexpr int32_t kLatticeColumn = 104;
constexpr int32_t kBareProject = 1;

// The tree as one line: a folder as name(content), an item as its caption, then the recycle
// bin after "|".
QString dump(const ProjectModel& model, Id parent) {
    // Recursion puts a folder's content in parentheses and separates siblings with spaces; an
    // empty parent gives an empty string, so an empty folder dumps as "C()".
    QStringList parts;
    for (Id id : model.children(parent)) {
        parts << (model.kind(id) == ProjectModel::Kind::Folder
                      ? model.caption(id) + QLatin1Char('(') + dump(model, id) + QLatin1Char(')')
                      : model.caption(id));
    }
    return parts.join(QLatin1Char(' '));
}

std::string dump(const ProjectModel& model) {
    // With an empty recycle bin the result ends in "| ", as every expectation with nothing deleted
    // shows.
    return (dump(model, ProjectModel::kProject) + QStringLiteral(" | ") +
            dump(model, ProjectModel::kRecycleBin))
        .toStdString();
}

// A new item of the type with the caption.
Id addNamed(ProjectModel& model, int32_t type, const char* name, Id folder,
            int position = ProjectModel::kAtEnd) {
    // addItem takes no caption, so the item is named afterwards.
    Id id = model.addItem(type, folder, position);
    model.rename(id, QString::fromUtf8(name));
    return id;
}

// A saved project "A(a1 a2) b C()": a folder with two items, an item, an empty folder.
class ProjectModelTest : public test::TemporaryFolderTest {
protected:
    // Ids of the fixture's nodes; they hold only until the next open.
    struct Ids {
        Id A, a1, a2, b, C;
    };

    void SetUp() override {
        ids.A = model.addFolder(QStringLiteral("A"));
        ids.a1 = addNamed(model, kRebarSupport, "a1", ids.A);
        ids.a2 = addNamed(model, kLatticeColumn, "a2", ids.A);
        ids.b = addNamed(model, kBareProject, "b", ProjectModel::kProject);
        ids.C = model.addFolder(QStringLiteral("C"));
        // Saving also clears the modified flag, which the next assertion checks.
        model.save(path("p.json"));
        ASSERT_EQ(dump(model), "A(a1 a2) b C() | ");
        ASSERT_FALSE(model.isModified());
        ASSERT_TRUE(plugin().takeErrors().isEmpty());
    }

    // Built before SetUp runs, from the shared plug-in and config.
    ProjectModel model{plugin(), config()};
    Ids ids{};
};

TEST_F(ProjectModelTest, OperationsChangeTheTreeOrRefuseAndLeaveItAsItWas) {
    struct Case {
        const char* what;
        // Gets the ids found after the reopen, not the fixture's.
        std::function<void(ProjectModel&, const Ids&)> run;
        // A worked position: b moved to place 2 in the project counts A and C only, so it lands
        // after C, giving "A(a1 a2) C() b".
        const char* tree;  // afterwards; a refused operation leaves "A(a1 a2) b C() | "
        const char* error; // what a refused operation says, or null
    };
    using M = ProjectModel;
    const Case cases[] = {
        {"add an item to a folder",
         [](M& m, const Ids& i) { addNamed(m, kRebarSupport, "n", i.C); }, "A(a1 a2) b C(n) | ",
         nullptr},
        {"add an item first",
         [](M& m, const Ids&) { addNamed(m, kBareProject, "n", M::kProject, 0); },
         "n A(a1 a2) b C() | ", nullptr},
        {"add a folder between items",
         [](M& m, const Ids& i) { m.addFolder(QStringLiteral("D"), i.A, 1); },
         "A(a1 D() a2) b C() | ", nullptr},
        {"rename a folder", [](M& m, const Ids& i) { m.rename(i.A, QStringLiteral("甲")); },
         "甲(a1 a2) b C() | ", nullptr},
        {"move an item out of its folder", [](M& m, const Ids& i) { m.move(i.a2, M::kProject, 0); },
         "a2 A(a1) b C() | ", nullptr},
        {"move a folder with its content into another",
         [](M& m, const Ids& i) { m.move(i.A, i.C); }, "b C(A(a1 a2)) | ", nullptr},
        // The position is the one the node has afterwards, counted without it.
        {"move an item to the end of its own folder",
         [](M& m, const Ids& i) { m.move(i.b, M::kProject, 2); }, "A(a1 a2) C() b | ", nullptr},
        {"move down", [](M& m, const Ids& i) { EXPECT_TRUE(m.moveDown(i.a1)); },
         "A(a2 a1) b C() | ", nullptr},
        {"move up", [](M& m, const Ids& i) { EXPECT_TRUE(m.moveUp(i.b)); }, "b A(a1 a2) C() | ",
         nullptr},
        {"delete a folder with its items",
         [](M& m, const Ids& i) {
             // Removing a folder marks each of its items deleted and moves them into the bin with
             // it.
             m.remove(i.A);
             EXPECT_TRUE(m.item(i.a1)->GetDeleted());
             EXPECT_TRUE(m.item(i.a2)->GetDeleted());
             // a2 lies in the bin now, where nothing moves up.
             EXPECT_FALSE(m.canMoveUp(i.a2));
         },
         "b C() | A(a1 a2)", nullptr},
        {"restore into the folder it came from, at its end",
         [](M& m, const Ids& i) {
             m.remove(i.a1);
             // The restored item goes back to the end of A, after a2.
             m.restore(i.a1);
             EXPECT_FALSE(m.item(i.a1)->GetDeleted());
         },
         "A(a2 a1) b C() | ", nullptr},
        {"restore into the project when its folder was deleted too",
         [](M& m, const Ids& i) {
             // a1 reaches the bin on its own first, so A's own content there is only a2.
             m.remove(i.a1);
             m.remove(i.A);
             // Its folder lies in the bin, so a1 goes to the end of the project instead.
             m.restore(i.a1);
         },
         "b C() a1 | A(a2)", nullptr},
        {"empty the recycle bin",
         [](M& m, const Ids& i) {
             // Taken while a1 is still in the tree, so it can be checked after the bin is emptied.
             IKxObj* dropped = m.item(i.a1);
             m.remove(i.A);
             m.emptyRecycleBin();
             EXPECT_TRUE(dropped->GetInnerDel());
             EXPECT_FALSE(m.contains(i.a1));
             // Only b is left; a2 went with A.
             EXPECT_EQ(m.items(), (std::vector<Id>{i.b}));
         },
         "b C() | ", nullptr},

        {"an item of a type the plug-in does not make", [](M& m, const Ids&) { m.addItem(999); },
         nullptr, "The plug-in cannot make an item of type 999"},
        {"an item into the recycle bin",
         [](M& m, const Ids&) { m.addItem(kRebarSupport, M::kRecycleBin); }, nullptr,
         "Folders and items go into the project or one of its folders, not into the recycle bin"},
        {"a folder into an item", [](M& m, const Ids& i) { m.move(i.C, i.b); }, nullptr,
         "Folders and items go into the project or one of its folders, not into an item"},
        {"a folder into its own content",
         [](M& m, const Ids& i) {
             Id inner = m.addFolder(QStringLiteral("inner"), i.A);
             // The added folder made the model modified; this clears it so that only the refused
             // move decides the flag.
             m.setModified(false);
             m.move(i.A, inner);
         },
         "A(a1 a2 inner()) b C() | ", "A folder cannot go into itself or its own content"},
        {"a position past the end", [](M& m, const Ids& i) { m.move(i.a1, M::kProject, 4); },
         nullptr, "There is no place 4 in a folder of 3 nodes"},
        {"a blank name", [](M& m, const Ids& i) { m.rename(i.b, QStringLiteral(" ")); }, nullptr,
         "A name cannot be blank"},
        {"a blank folder name", [](M& m, const Ids&) { m.addFolder(QString()); }, nullptr,
         "A name cannot be blank"},
        {"restore what is not deleted", [](M& m, const Ids& i) { m.restore(i.b); }, nullptr,
         "Only what lies in the recycle bin itself is restored, not an item"},
        {"delete the project", [](M& m, const Ids&) { m.remove(M::kProject); }, nullptr,
         "Only the project's folders and items are deleted, not the project"},
        {"move what lies in the recycle bin",
         [](M& m, const Ids& i) {
             m.remove(i.b);
             // Clears the flag the removal set, for the same reason.
             m.setModified(false);
             m.move(i.b, M::kProject);
         },
         "A(a1 a2) C() | b",
         "Only the project's folders and items are moved, not an item of the recycle bin"},
        {"move up the first", [](M& m, const Ids& i) { EXPECT_FALSE(m.moveUp(i.A)); }, nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Throws away the previous case's changes.
        model.open(path("p.json"));
        // Node ids change with every open; the captions do not.
        Ids now{};
        for (Id id : model.children(ProjectModel::kProject)) {
            const QString name = model.caption(id);
            (name == QLatin1String("A") ? now.A : name == QLatin1String("b") ? now.b : now.C) = id;
        }
        // A's items are found by place, a1 first.
        now.a1 = model.children(now.A)[0];
        now.a2 = model.children(now.A)[1];
        const QString error = errorOf([&] { c.run(model, now); });
        // A null tree means the tree is unchanged, so cases such as "move up the first" expect no
        // modification.
        const bool changes = c.tree && !c.error;
        EXPECT_EQ(dump(model), c.tree ? c.tree : "A(a1 a2) b C() | ");
        // errorOf gives "(no error)" when the operation does not fail.
        EXPECT_EQ(error.toStdString(), c.error ? c.error : "(no error)");
        EXPECT_EQ(model.isModified(), changes);
    }
}

TEST_F(ProjectModelTest, AProjectComesBackAsItWasSaved) {
    const QJsonObject info{{QStringLiteral("projectName"), QStringLiteral("滨江花园")},
                           {QStringLiteral("storeysAboveGround"), 18}};
    model.setProjectInfo(info);
    // The new folder goes first in A, and a2 is then moved into it.
    Id inner = model.addFolder(QStringLiteral("后浇带"), ids.A, 0);
    model.move(ids.a2, inner);
    model.remove(ids.a1);
    // The bin keeps the order of removal: a1, then C.
    model.remove(ids.C);
    model.save(path("q.json"));
    EXPECT_FALSE(model.isModified());
    const std::string saved = dump(model);
    ASSERT_EQ(saved, "A(后浇带(a2)) b | a1 C()");

    // A second model on the same plug-in, so only the file carries the state.
    ProjectModel reopened(plugin(), config());
    reopened.open(path("q.json"));
    EXPECT_EQ(dump(reopened), saved);
    EXPECT_EQ(reopened.projectInfo(), info);
    // The project's caption comes from projectName in the info.
    EXPECT_EQ(reopened.caption(ProjectModel::kProject), QStringLiteral("滨江花园"));
    EXPECT_EQ(reopened.filePath(), path("q.json"));
    EXPECT_FALSE(reopened.isModified());
    // Only the items in the tree are listed (a2, then b), not a1 in the bin.
    const std::vector<Id> items = reopened.items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(reopened.typeId(items[0]), kLatticeColumn);
    EXPECT_EQ(reopened.typeId(ProjectModel::kRecycleBin), 3);
    Id a1 = reopened.children(ProjectModel::kRecycleBin)[0];
    EXPECT_TRUE(reopened.item(a1)->GetDeleted());
    // The deleted item still knows its folder.
    reopened.restore(a1);
    EXPECT_EQ(dump(reopened), "A(后浇带(a2) a1) b | C()");
    EXPECT_FALSE(reopened.item(a1)->GetDeleted());
    EXPECT_TRUE(reopened.isModified());
}

TEST_F(ProjectModelTest, AFileItCannotOpenLeavesTheOpenProjectAsItWas) {
    // Makes the model modified, so that the checks show a failed open does not clear it.
    model.rename(ids.b, QStringLiteral("changed"));
    const QByteArray newer = R"({"format":"tarvik-project","version":3,"items":[]})";
    test::writeFile(path("newer.json"), newer);
    // An item of a type the plug-in does not make, after one it does.
    test::writeFile(
        path("unknown.json"),
        R"({"format":"tarvik-project","version":2,"items":[{"typeId":101},{"typeId":999}]})");
    // A newer format, an unknown type after a known one, and no file at all: each must be refused
    // without replacing the open project.
    for (const char* name : {"newer.json", "unknown.json", "missing.json"}) {
        EXPECT_NE(errorOf([&] { model.open(path(name)); }), QStringLiteral("(no error)")) << name;
        EXPECT_EQ(dump(model), "A(a1 a2) changed C() | ") << name;
        EXPECT_EQ(model.filePath(), path("p.json"));
        EXPECT_TRUE(model.isModified());
        // The open project's item objects are not disposed of by a failed open.
        EXPECT_FALSE(model.item(ids.a1)->GetInnerDel());
    }
    // Opening never rewrites the file it reads.
    EXPECT_EQ(test::readFile(path("newer.json")), newer);
}

TEST_F(ProjectModelTest, ChangesAnotherProgramMadeToTheFileAreNotSavedOverUnasked) {
    EXPECT_FALSE(model.changedOnDisk());
    StoredItem added;
    added.typeId = kBareProject;
    // Another program's change: one more item written straight into p.json.
    ProjectFile::append(path("p.json"), {added});
    const QByteArray appended = test::readFile(path("p.json"));
    model.rename(ids.b, QStringLiteral("changed"));
    EXPECT_TRUE(model.changedOnDisk());
    // A plain save to the file it was opened from is refused; the file keeps the appended bytes
    // and the model stays modified.
    EXPECT_EQ(errorOf([&] { model.save(); }),
              QStringLiteral("The project %1 was changed by another program since it was opened "
                             "here; saving would lose that change")
                  .arg(path("p.json")));
    EXPECT_EQ(test::readFile(path("p.json")), appended);
    EXPECT_TRUE(model.isModified());
    // Elsewhere, or when the user says so, it is saved.
    model.save(path("copy.json"));
    // After saving elsewhere, the model compares against copy.json, which no one else changed.
    EXPECT_FALSE(model.changedOnDisk());
    model.rename(ids.b, QStringLiteral("again"));
    // The second argument saves over p.json anyway.
    model.save(path("p.json"), true);
    EXPECT_FALSE(model.changedOnDisk());
    // Three matches the model's items a1, a2 and b; the appended item did not survive.
    EXPECT_EQ(ProjectFile::load(path("p.json")).items().size(), 3u);
}

TEST_F(ProjectModelTest, WhatThePlugInSaidBeforeAnActionDoesNotFailIt) {
    // A stored default the lattice column cannot read: the item is still made, and the
    // report of it is the host's to take whenever it wants.
    const QString defaults = hostFolder() + QStringLiteral("tmp/update.ini");
    // The bad value is in place only while the item is made, and is removed at once so that no
    // later item or test reads it.
    test::writeFile(defaults, "[lattice information]\r\nbt=x\r\n");
    Id added = model.addItem(kLatticeColumn, ids.C);
    QFile::remove(defaults);
    model.save();
    ProjectModel reopened(plugin(), config());
    reopened.open(path("p.json"));
    EXPECT_EQ(dump(reopened), dump(model));
    // The third top-level node is C, and its first child is the added item.
    EXPECT_EQ(reopened.typeId(reopened.children(reopened.children(ProjectModel::kProject)[2])[0]),
              kLatticeColumn);
    EXPECT_TRUE(model.contains(added));
    const QStringList errors = plugin().takeErrors();
    // Exactly one report, and it names the value it could not read.
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("\"bt\""))) << errors[0].toStdString();
}

} // namespace
} // namespace tarvik::hostlib

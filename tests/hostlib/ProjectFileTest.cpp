/*
 * Tests ProjectFile, a stored project: a tree of StoredNode folders and leaves holding items, plus
 * a recycle bin whose nodes record the folder they came from in deletedFrom. save and load
 * round-trip it as line-per-node JSON. load accepts the earlier flat files and refuses newer or
 * damaged ones with a message that names the file. append, update and replaceItem change a file in
 * place, and replaceItem refuses when the item at a position no longer matches the state it was
 * edited from. The helpers build items that carry only a caption and flatten a whole project into
 * one comparable line.
 */
#include "hostlib/ProjectFile.h"

#include "TestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace tarvik::hostlib {
namespace {

using test::errorOf;
using test::readFile;
using test::writeFile;

// The item has a single text entry named "caption", and that entry is what caption() shows in
// dump's output.
StoredItem itemNamed(const char* caption, int32_t typeId = 101) {
    StoredItem item;
    item.typeId = typeId;
    item.params.push_back(
        ParamEntry{QStringLiteral("caption"), TPARAM_TEXT, 0, 0, QString::fromUtf8(caption)});
    return item;
}

// The tree as one line: a folder as name(content), an item as its caption, then the recycle
// bin after "|", each of its nodes followed by "<-" and the name of the folder it came from.
QString dump(const std::vector<StoredNode>& nodes,
             const std::map<int32_t, QString>* folderNames = nullptr) {
    // Folder contents are dumped without folderNames, so only the recycle bin's top-level nodes
    // show where they came from. For example, "废(废1)" shows no origin for 废1.
    QStringList parts;
    for (const StoredNode& node : nodes) {
        QString part = node.isFolder
                           ? node.name + QLatin1Char('(') + dump(node.children) + QLatin1Char(')')
                           : node.item.caption();
        // A deletedFrom of 0 adds nothing. An id missing from folderNames shows "?".
        if (folderNames && node.deletedFrom != 0) {
            auto from = folderNames->find(node.deletedFrom);
            part += QStringLiteral("<-") +
                    (from == folderNames->end() ? QStringLiteral("?") : from->second);
        }
        parts << part;
    }
    return parts.join(QLatin1Char(' '));
}

// Walks folders at every depth. Folders inside the recycle bin are named too, so 废2's origin,
// folder 9, resolves to "废" even though that folder is itself deleted.
void nameFolders(const std::vector<StoredNode>& nodes, std::map<int32_t, QString>& names) {
    for (const StoredNode& node : nodes) {
        if (node.isFolder) {
            names[node.folderId] = node.name;
            nameFolders(node.children, names);
        }
    }
}

QString dump(const ProjectFile& project) {
    std::map<int32_t, QString> names;
    nameFolders(project.nodes, names);
    nameFolders(project.recycleBin, names);
    return dump(project.nodes) + QStringLiteral(" | ") + dump(project.recycleBin, &names);
}

class ProjectFileTest : public test::TemporaryFolderTest {};

// A project of folders within folders, items between them, and a recycle bin whose nodes came
// from a folder of the project, from the project itself and from a folder since deleted.
ProjectFile sampleTree() {
    ProjectFile project;
    StoredNode basement = StoredNode::folder(
        QStringLiteral("地下室"),
        {StoredNode::leaf(itemNamed("底板支架")),
         StoredNode::folder(QStringLiteral("后浇带"), {StoredNode::leaf(itemNamed("带内支架"))}),
         StoredNode::leaf(itemNamed("侧墙"))});
    // The id is set by hand so that fromBasement can refer to this folder.
    basement.folderId = 7;
    project.nodes = {StoredNode::leaf(itemNamed("总说明", 1)), basement,
                     StoredNode::folder(QStringLiteral("空")),
                     StoredNode::leaf(itemNamed("格构柱"))};
    StoredNode fromBasement = StoredNode::leaf(itemNamed("旧支架"));
    // The item's own deleted flag is separate from being in the recycle bin; the test checks that
    // it survives a save and load.
    fromBasement.item.deleted = true;
    fromBasement.deletedFrom = 7;
    StoredNode gone =
        StoredNode::folder(QStringLiteral("废"), {StoredNode::leaf(itemNamed("废1"))});
    gone.folderId = 9;
    StoredNode fromGone = StoredNode::leaf(itemNamed("废2"));
    // Folder 9 is the folder placed in the recycle bin just above.
    fromGone.deletedFrom = 9;
    project.recycleBin = {fromBasement, gone, fromGone};
    return project;
}

TEST_F(ProjectFileTest, TheTreeAndTheRecycleBinSurviveSaveAndLoad) {
    ProjectFile project = sampleTree();
    project.projectJson = QJsonObject{{QStringLiteral("projectName"), QStringLiteral("滨江花园")}};
    const QString expected = QStringLiteral(
        "总说明 地下室(底板支架 后浇带(带内支架) 侧墙) 空() 格构柱 | 旧支架<-地下室 废(废1) "
        "废2<-废");
    // The dump itself is checked before saving, so a mismatch after loading is the file's fault,
    // not the helper's.
    ASSERT_EQ(dump(project), expected);
    project.save(path("p.json"));

    ProjectFile loaded = ProjectFile::load(path("p.json"));
    EXPECT_EQ(dump(loaded), expected);
    EXPECT_TRUE(loaded.recycleBin[0].item.deleted);
    EXPECT_EQ(loaded.projectJson, project.projectJson);
    QStringList order;
    // items() yields the project's items in tree order, without the recycle bin. std::as_const
    // selects its const overload.
    for (const StoredItem* item : std::as_const(loaded).items()) {
        order << item->caption();
    }
    // The items other commands number, in tree order; none of the recycle bin's.
    EXPECT_EQ(order.join(QLatin1Char(' ')), QStringLiteral("总说明 底板支架 带内支架 侧墙 格构柱"));

    // Plain JSON, a folder or an item a line, and saved again the same.
    QByteArray bytes = readFile(path("p.json"));
    QJsonParseError error{};
    QJsonDocument::fromJson(bytes, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    // Project, recycle bin mark, its four nodes, its end, items mark, their eight, end.
    EXPECT_EQ(bytes.count('\n'), 1 + 1 + 4 + 1 + 1 + 8 + 2);
    loaded.save(path("again.json"));
    // A loaded project must save back byte for byte.
    EXPECT_EQ(readFile(path("again.json")), bytes);
}

TEST_F(ProjectFileTest, EarlierFlatProjectsLoadWithTheirItemsAtTheTop) {
    const char* item =
        R"({"typeId":101,"modified":true,"deleted":true,"isScheme":false,"prjName":"P",)"
        R"("params":[{"name":"caption","kind":"text","value":"甲"}]})";
    // Version 1 holds the item twice. The unversioned file holds it once.
    const QByteArray versions[] = {
        QByteArray(R"({"format":"tarvik-project","version":1,"items":[)") + item + ",\n" + item +
            "]}",
        // The first projects had no format number.
        QByteArray(R"({"format":"tarvik-project","items":[)") + item + "]}",
    };
    for (const QByteArray& bytes : versions) {
        writeFile(path("old.json"), bytes);
        ProjectFile project = ProjectFile::load(path("old.json"));
        ASSERT_FALSE(project.nodes.empty()) << bytes.constData();
        for (const StoredNode& node : project.nodes) {
            EXPECT_FALSE(node.isFolder);
            EXPECT_EQ(node.item.caption(), QStringLiteral("甲"));
            // Flat files have no recycle bin, so a deleted item stays at the top level with its
            // flag set.
            EXPECT_TRUE(node.item.deleted); // the item's own flag, not the recycle bin
            EXPECT_TRUE(node.item.modified);
        }
        EXPECT_TRUE(project.recycleBin.empty());
        // Loading an earlier format does not rewrite the file.
        EXPECT_EQ(readFile(path("old.json")), bytes);
    }
}

TEST_F(ProjectFileTest, AProjectOfANewerFormatIsRefusedAndLeftAsItIs) {
    const QByteArray bytes =
        R"({"format":"tarvik-project","version":3,"items":[],"sheets":[{"x":1}]})";
    writeFile(path("new.json"), bytes);
    const QString message =
        QStringLiteral(
            "The project %1 was written by a newer program in format version 3; this program reads "
            "versions 1 to 2 and leaves the file as it is")
            .arg(path("new.json"));
    // The version 3 file is refused by load, append and update with the same message, and its
    // bytes stay unchanged, including the unknown "sheets" key.
    EXPECT_EQ(errorOf([&] { ProjectFile::load(path("new.json")); }), message);
    // Nor does adding to it or changing it touch it.
    EXPECT_EQ(errorOf([&] { ProjectFile::append(path("new.json"), {itemNamed("乙")}); }), message);
    EXPECT_EQ(errorOf([&] { ProjectFile::update(path("new.json"), [](ProjectFile&) {}); }),
              message);
    EXPECT_EQ(readFile(path("new.json")), bytes);
}

TEST_F(ProjectFileTest, DamagedTreesAreRefused) {
    struct Case {
        const char* items;
        const char* message;
    };
    const Case cases[] = {
        // A folder's content before the folder: the file could hold a folder inside itself.
        {R"({"typeId":1,"parent":4},{"folder":4,"name":"A"})",
         "item 1 is in folder 4, which does not come before it"},
        {R"({"folder":4,"name":"A"},{"folder":4,"name":"B"})",
         "item 2: the folder number 4 is used twice"},
        {R"({"folder":4})", "item 1 is a folder without a number and a name"},
        {R"({"folder":0,"name":"A"})", "item 1 is a folder without a number and a name"},
        {R"({"typeId":1,"parent":-2})", "item 1 has no valid \"parent\""},
        {R"({"typeId":1,"parent":"A"})", "item 1 has no valid \"parent\""},
        {R"({"parent":0})", "item 1 has no type identifier"},
    };
    // Each case is wrapped in a version 2 file. The message names the file and the entry, counted
    // from 1.
    for (const Case& c : cases) {
        const QByteArray bytes =
            QByteArray(R"({"format":"tarvik-project","version":2,"items":[)") + c.items + "]}";
        writeFile(path("bad.json"), bytes);
        EXPECT_EQ(errorOf([&] { ProjectFile::load(path("bad.json")); }),
                  QStringLiteral("The project %1 cannot be read: %2")
                      .arg(path("bad.json"), QString::fromUtf8(c.message)))
            << c.items;
    }
    // The version must be a whole JSON number the program knows: zero, the string "2" and 1.5 are
    // each refused.
    const QByteArray badVersions[] = {R"({"format":"tarvik-project","version":0,"items":[]})",
                                      R"({"format":"tarvik-project","version":"2","items":[]})",
                                      R"({"format":"tarvik-project","version":1.5,"items":[]})"};
    for (const QByteArray& bytes : badVersions) {
        writeFile(path("bad.json"), bytes);
        EXPECT_TRUE(errorOf([&] {
                        ProjectFile::load(path("bad.json"));
                    }).contains(QStringLiteral("is not known")))
            << bytes.constData();
    }
}

TEST_F(ProjectFileTest, AppendAddsAtTheEndOfTheTopLevelAndCountsOnlyTheProjectsItems) {
    sampleTree().save(path("p.json"));
    const QByteArray before = readFile(path("p.json"));
    // The result is 7: the sample's five project items plus the two new ones. The three recycle
    // bin items are not counted.
    EXPECT_EQ(ProjectFile::append(path("p.json"), {itemNamed("新1"), itemNamed("新2")}), 7u);
    const QByteArray after = readFile(path("p.json"));
    // The lines there stay as they were.
    EXPECT_TRUE(after.startsWith(before.left(before.size() - 4))) << after.constData();
    EXPECT_EQ(dump(ProjectFile::load(path("p.json"))),
              QStringLiteral("总说明 地下室(底板支架 后浇带(带内支架) 侧墙) 空() 格构柱 新1 新2 | "
                             "旧支架<-地下室 废(废1) 废2<-废"));

    // A file in the earlier format is written anew in this one.
    writeFile(path("old.json"), R"({"format":"tarvik-project","version":1,"items":[]})");
    // The empty version 1 file plus one item gives 1, and the file is rewritten as version 2.
    EXPECT_EQ(ProjectFile::append(path("old.json"), {itemNamed("丙")}), 1u);
    EXPECT_TRUE(readFile(path("old.json")).startsWith(R"({"format":"tarvik-project","version":2)"));
}

TEST_F(ProjectFileTest, AnEditedItemReplacesOnlyTheStateItWasEditedFrom) {
    sampleTree().save(path("p.json"));
    // items()[1] is 底板支架, which replaceItem numbers from 1 as item 2.
    const StoredItem before = *ProjectFile::load(path("p.json")).items()[1];
    ASSERT_EQ(before.caption(), QStringLiteral("底板支架"));
    // Another program put an item in front of it meanwhile: item 2 is now another item.
    ProjectFile::update(path("p.json"), [](ProjectFile& project) {
        project.nodes.insert(project.nodes.begin(), StoredNode::leaf(itemNamed("插入")));
    });
    const QByteArray moved = readFile(path("p.json"));
    // After 插入 is put first, item 2 is 总说明. It differs from before, so the replacement is refused.
    EXPECT_EQ(
        errorOf([&] { ProjectFile::replaceItem(path("p.json"), 2, before, itemNamed("改")); }),
        QStringLiteral("Item 2 of %1 was changed, moved or deleted by another program "
                       "meanwhile; nothing was saved")
            .arg(path("p.json")));
    // A refused replacement leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(path("p.json")), moved);

    // 底板支架 is now item 3 and still equals before, so 改 takes its place inside 地下室.
    ProjectFile::replaceItem(path("p.json"), 3, before, itemNamed("改"));
    EXPECT_EQ(dump(ProjectFile::load(path("p.json"))),
              QStringLiteral("插入 总说明 地下室(改 后浇带(带内支架) 侧墙) 空() 格构柱 | "
                             "旧支架<-地下室 废(废1) 废2<-废"));
}

} // namespace
} // namespace tarvik::hostlib

// The desktop host's main window on the real plug-in, headless: the dialogs are scripted, and
// each test works the window through its actions as a person would through the menus. The
// OnDisplay cases need a real X server (xvfb-run): the plug-in's forms open only there.
#include "tools/desk/DeskWindow.h"
#include "tools/desk/ProjectInfoDialog.h"
#include "tools/desk/ProjectTreeModel.h"

#include "WindowTestSupport.h"

#include "hostlib/Params.h"
#include "hostlib/Plugin.h"
#include "hostlib/ProjectFile.h"
#include "platform/Error.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace tarvik;
using namespace tarvik::desk;
using namespace tarvik::test;
using hostlib::ProjectModel;
using Id = ProjectModel::Id;

namespace {

// tmp/config.ini of the test's host folder.
constexpr int32_t kRebarSupport = 101;
// Used only in the report test, where setting its parameter "A" to 0 leaves the plug-in's report
// for it unfinished.
constexpr int32_t kSteelMember = 102;
// The host folder's configuration lists this type, so it appears as the fourth action of the "add
// item" menu.
constexpr int32_t kLatticeColumn = 104;

// One plug-in serves the whole test program. It is created on first use and not deleted here, so
// every window in every test shares it. TearDown drains its collected errors so that one test's
// errors do not reach the next.
hostlib::Plugin& plugin() {
    static hostlib::Plugin* loaded = new hostlib::Plugin(QStringLiteral(TARVIK_LIBRARY));
    return *loaded;
}

// Read once from the test's host folder and shared by every window; addItem matches menu texts
// against its config keys.
const hostlib::HostConfig& config() {
    static const hostlib::HostConfig read =
        hostlib::HostConfig::read(QStringLiteral(TARVIK_DESK_HOST_DIR "/"));
    return read;
}

// The tree as text, one node a line, indented by depth: kind, caption and, for an item, its
// type and its stored parameters.
QString describe(const ProjectModel& project, Id node = ProjectModel::kNone, int depth = 0) {
    // Recursion builds the text: with no node given, it joins the project's subtree and the
    // recycle bin's subtree. A deleted item or a moved folder therefore changes the text, just as
    // a changed parameter does.
    QString text;
    if (node == ProjectModel::kNone) {
        return describe(project, ProjectModel::kProject) +
               describe(project, ProjectModel::kRecycleBin);
    }
    // Indexed by the Kind value's integer, so the order of these names has to follow the order of
    // the enumeration.
    static const char* const kKinds[] = {"project", "bin", "folder", "item"};
    text += QString(depth * 2, QLatin1Char(' ')) +
            QLatin1String(kKinds[static_cast<int>(project.kind(node))]) + QLatin1Char(' ') +
            project.caption(node);
    // Only item nodes carry an IKxObj. The project, the bin and folders give their kind and
    // caption alone.
    if (IKxObj* item = project.item(node)) {
        text +=
            QStringLiteral(" type=%1 deleted=%2").arg(item->GetTypeId()).arg(item->GetDeleted());
        // The parameters come from the item itself, not from the tree. Two trees with equal
        // captions but different values, such as b=2.5 against the default, give different texts.
        for (const hostlib::ParamEntry& entry : hostlib::captureParams(*item)) {
            text += QLatin1Char(' ') + entry.name + QLatin1Char('=') + entry.valueText();
        }
    }
    text += QLatin1Char('\n');
    for (Id child : project.children(node)) {
        text += describe(project, child, depth + 1);
    }
    return text;
}

// Whether the title shows the modified mark.
bool marked(const QWidget& window) {
    // The asterisk sits right before the application suffix, so a title such as "site.json -
    // tarvik-desk" does not count as marked.
    return window.windowTitle().endsWith(QStringLiteral("* - tarvik-desk"));
}

// A missing or unreadable file gives an empty array, so a comparison with expected bytes fails
// instead of stopping the test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder, scripted message and dialog services, and a new window
// on the shared plug-in. m_scope is declared before m_window, so the services outlive the window,
// which is destroyed first.
class DeskWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is built only once the temporary folder exists, because paths in it are
        // handed to the window.
        ASSERT_TRUE(m_folder.isValid());
        m_window = std::make_unique<TDeskWindow>(plugin(), config());
    }
    void TearDown() override {
        if (m_window) {
            // Clearing the mark keeps the window's destruction from asking whether to save when no
            // scripted answer is queued.
            m_window->project().setModified(false);
        }
        m_window.reset();
        plugin().takeErrors();
    }

    // A failed ASSERT here returns only from this helper. The test goes on, but it has already
    // recorded the failure.
    void trigger(const QString& action) {
        auto* found = m_window->findChild<QAction*>(action);
        ASSERT_NE(found, nullptr) << action.toStdString();
        // A disabled action could not be chosen from a menu, so triggering one would test
        // something no person can do.
        ASSERT_TRUE(found->isEnabled()) << action.toStdString();
        found->trigger();
    }
    bool enabled(const char* action) {
        // There is no null check, so the action name has to exist in the window.
        return m_window->findChild<QAction*>(QLatin1String(action))->isEnabled();
    }
    ProjectModel& project() { return m_window->project(); }
    Id select(Id node) {
        m_window->selectNode(node);
        return node;
    }
    // The item is added through the menu, as a person would add it. The action whose text equals
    // the type's config key is triggered, and the window's current node afterwards is the new
    // item. If no action matches, the result is kNone with a recorded failure.
    Id addItem(int32_t typeId, Id into = ProjectModel::kProject) {
        select(into);
        for (QAction* action :
             m_window->findChild<QMenu*>(QStringLiteral("menuAddItem"))->actions()) {
            if (config().byId(typeId)->configKey == action->text()) {
                action->trigger();
                return m_window->currentNode();
            }
        }
        ADD_FAILURE() << "no action adds type " << typeId;
        return ProjectModel::kNone;
    }
    QString path(const char* name) const { return m_folder.filePath(QString::fromUtf8(name)); }
    // Used only to explain failures: every shown message, one per line.
    QString shownTexts() const {
        QString texts;
        for (const MessageRequest& request : m_messages.shown()) {
            texts += request.text + QLatin1Char('\n');
        }
        return texts;
    }
    // The messages of a given type shown so far.
    QStringList shown(MessageType type) const {
        QStringList texts;
        for (const MessageRequest& request : m_messages.shown()) {
            if (request.type == type) {
                texts << request.text;
            }
        }
        return texts;
    }

    QTemporaryDir m_folder;
    ScriptedMessageService m_messages;
    ScriptedDialogService m_dialogs;
    // m_messages fills the first and third places of the scope, and m_dialogs the second.
    ServiceScope m_scope{&m_messages, &m_dialogs, &m_messages};
    std::unique_ptr<TDeskWindow> m_window;
};

} // namespace

TEST_F(DeskWindowTest, AProjectArrangedInTheWindowComesBackTheSameAfterSavingAndReopening) {
    // The recent list goes to a file in the temporary folder; the reopened window below reads it
    // back from there.
    m_window->setRecentFile(path("recent.ini"));
    QStringList added;
    // The project is selected again before each action, because each addition makes the new item
    // current.
    for (QAction* action : m_window->findChild<QMenu*>(QStringLiteral("menuAddItem"))->actions()) {
        select(ProjectModel::kProject);
        action->trigger();
        added << action->text();
    }
    EXPECT_EQ(added, (QStringList{QStringLiteral("钢筋支架"), QStringLiteral("钢结构强度稳定性"),
                                  QStringLiteral("钢结构连接"), QStringLiteral("格构柱计算")}));
    ASSERT_EQ(project().items().size(), 4u);
    // Copied in the order of addition: items[0] is the rebar support and items[3] the lattice
    // column.
    std::vector<Id> items = project().items();
    EXPECT_TRUE(marked(*m_window));

    // A folder, renamed in place; an item renamed; an item dragged into the folder.
    select(ProjectModel::kProject);
    trigger(QStringLiteral("Act_newFolder"));
    Id folder = m_window->currentNode();
    ASSERT_EQ(project().kind(folder), ProjectModel::Kind::Folder);
    // The new folder's name is open for typing at once.
    auto* editor = m_window->findChild<QTreeView*>(QStringLiteral("treeProject"))
                       ->viewport()
                       ->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("基础底板"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The typed name reaches the model only once the view handles its pending events.
    QCoreApplication::processEvents(); // the view takes the name on its next round
    EXPECT_EQ(project().caption(folder), QStringLiteral("基础底板"));
    ProjectTreeModel& tree = m_window->treeModel();
    // A blank name is refused with a message, and the folder keeps its name.
    EXPECT_FALSE(tree.setData(tree.indexOf(folder), QStringLiteral("  ")));
    EXPECT_EQ(shown(MessageType::Error).size(), 1);
    EXPECT_EQ(project().caption(folder), QStringLiteral("基础底板"));
    m_messages.clear();
    EXPECT_TRUE(tree.setData(tree.indexOf(items[0]), QStringLiteral("筏板钢筋支架")));
    // The model hands over a new mime object, which the unique_ptr frees.
    std::unique_ptr<QMimeData> dragged(tree.mimeData({tree.indexOf(items[3])}));
    // Row -1 under the folder's index means "onto the folder", so the item is appended to it.
    ASSERT_TRUE(tree.canDropMimeData(dragged.get(), Qt::MoveAction, -1, 0, tree.indexOf(folder)));
    tree.dropMimeData(dragged.get(), Qt::MoveAction, -1, 0, tree.indexOf(folder));
    EXPECT_EQ(project().parent(items[3]), folder);
    // A folder cannot be dropped into itself.
    std::unique_ptr<QMimeData> folderDragged(tree.mimeData({tree.indexOf(folder)}));
    EXPECT_FALSE(
        tree.canDropMimeData(folderDragged.get(), Qt::MoveAction, -1, 0, tree.indexOf(folder)));

    // One item deleted and restored, one left in the recycle bin; one moved up.
    select(items[1]);
    // Deleting moves the node into the recycle bin and sets the item's deleted flag. Editing is
    // then disabled while the binned node is selected.
    trigger(QStringLiteral("Act_delete"));
    EXPECT_TRUE(project().isInRecycleBin(items[1]));
    EXPECT_TRUE(project().item(items[1])->GetDeleted());
    EXPECT_FALSE(enabled("Act_edit"));
    select(items[1]);
    trigger(QStringLiteral("Act_restore"));
    EXPECT_FALSE(project().isInRecycleBin(items[1]));
    EXPECT_FALSE(project().item(items[1])->GetDeleted());
    select(items[2]);
    // items[2] stays in the bin, so the saved text also covers the bin's subtree.
    trigger(QStringLiteral("Act_delete"));
    select(items[1]);
    int row = project().row(items[1]);
    // Moving up lowers the row by exactly one and keeps the moved node selected.
    trigger(QStringLiteral("Act_moveUp"));
    EXPECT_EQ(project().row(items[1]), row - 1);
    EXPECT_EQ(m_window->currentNode(), items[1]);

    // A parameter changed away from its default, as the form would.
    IKxObj& support = *project().item(items[0]);
    // Capturing, changing and restoring the parameters stores the value the same way the form's OK
    // would, without opening a form.
    std::vector<hostlib::ParamEntry> entries = hostlib::captureParams(support);
    for (hostlib::ParamEntry& entry : entries) {
        if (entry.name == QLatin1String("b")) {
            entry.number = 2.5;
        }
    }
    hostlib::restoreParams(support, entries);

    // Taken after every change and before saving. The reopened project has to reproduce this text
    // exactly, including the folder and the bin.
    const QString before = describe(project());
    const QString file = path("site.json");
    m_dialogs.queueAnswer(DialogAnswer::file(file));
    trigger(QStringLiteral("Act_save"));
    // No file path exists yet, so the save asks for one exactly once and the queued answer
    // supplies it.
    ASSERT_EQ(m_dialogs.seen().size(), 1u); // no file yet: save asks for one
    EXPECT_EQ(m_dialogs.seen()[0].kind, DialogKind::SaveFile);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_FALSE(marked(*m_window));
    EXPECT_TRUE(m_window->windowTitle().startsWith(QStringLiteral("site.json")));
    EXPECT_TRUE(shown(MessageType::Error).isEmpty())
        << shown(MessageType::Error).join(' ').toStdString();

    // The next start finds the project among the recent ones.
    TDeskWindow reopened(plugin(), config());
    reopened.setRecentFile(path("recent.ini"));
    EXPECT_EQ(reopened.recentProjects(), QStringList{QFileInfo(file).absoluteFilePath()});
    ASSERT_TRUE(reopened.openProject(file));
    EXPECT_EQ(describe(reopened.project()).toStdString(), before.toStdString());
    EXPECT_TRUE(describe(reopened.project()).contains(QStringLiteral(" b=2.5")));
    EXPECT_FALSE(marked(reopened));
    // After opening, the file is the first recent project, stored as an absolute path.
    EXPECT_EQ(reopened.recentProjects().value(0), QFileInfo(file).absoluteFilePath());
}

TEST_F(DeskWindowTest, ADroppedNodeLandsWhereTheViewShowedTheDropMark) {
    ProjectTreeModel& tree = m_window->treeModel();
    // Items A, B, C at the top; the drop names the row it lands before, counted with the
    // dragged node still in its place, as the view counts it.
    const struct {
        int dragged; // 0 = A, 1 = B, 2 = C
        int row;     // -1: onto the project itself
        const char* order;
    } cases[] = {
        {0, 2, "BAC"},  // down, between B and C
        {0, 3, "BCA"},  // down, after the last
        {2, 0, "CAB"},  // up, before the first
        {1, 1, "ABC"},  // onto its own place
        {1, -1, "ACB"}, // onto the project: at its end
    };
    for (const auto& c : cases) {
        // Each case starts from a new project, so the drops do not build on one another.
        project().newProject();
        std::vector<Id> items;
        for (const char* caption : {"A", "B", "C"}) {
            items.push_back(project().addItem(kRebarSupport));
            project().rename(items.back(), QString::fromLatin1(caption));
        }
        std::unique_ptr<QMimeData> dragged(tree.mimeData({tree.indexOf(items[c.dragged])}));
        tree.dropMimeData(dragged.get(), Qt::MoveAction, c.row, 0,
                          tree.indexOf(ProjectModel::kProject));
        QString order;
        for (Id child : project().children(ProjectModel::kProject)) {
            order += project().caption(child);
        }
        EXPECT_EQ(order, QLatin1String(c.order)) << c.dragged << " to " << c.row;
    }
    // Onto the recycle bin: deleted.
    Id dropped = project().children(ProjectModel::kProject).front();
    std::unique_ptr<QMimeData> dragged(tree.mimeData({tree.indexOf(dropped)}));
    tree.dropMimeData(dragged.get(), Qt::MoveAction, -1, 0,
                      tree.indexOf(ProjectModel::kRecycleBin));
    EXPECT_TRUE(project().isInRecycleBin(dropped));
    EXPECT_TRUE(project().item(dropped)->GetDeleted());
    EXPECT_TRUE(shown(MessageType::Error).isEmpty()) << shownTexts().toStdString();
}

TEST_F(DeskWindowTest, EmptyingTheRecycleBinAsksFirst) {
    // Only the lattice column goes into the bin, so emptying it has to spare the rebar support.
    Id kept = project().addItem(kRebarSupport);
    Id deleted = project().addItem(kLatticeColumn);
    select(deleted);
    trigger(QStringLiteral("Act_delete"));
    ASSERT_TRUE(enabled("Act_emptyBin"));
    m_messages.queueAnswer(MessageButton::No);
    // Answering No keeps the bin's content.
    trigger(QStringLiteral("Act_emptyBin"));
    EXPECT_TRUE(project().contains(deleted));
    m_messages.queueAnswer(MessageButton::Yes);
    trigger(QStringLiteral("Act_emptyBin"));
    EXPECT_FALSE(project().contains(deleted));
    EXPECT_TRUE(project().contains(kept));
    // Once the bin is empty, emptying it is disabled again.
    EXPECT_FALSE(enabled("Act_emptyBin"));
    // Each trigger asked once, with exactly the buttons Yes and No.
    ASSERT_EQ(m_messages.shown().size(), 2u);
    EXPECT_EQ(m_messages.shown()[0].buttons,
              (std::vector<MessageButton>{MessageButton::Yes, MessageButton::No}));
}

// In the Yes cases the save dialog follows the question. Cancelling that dialog keeps the window
// open and writes nothing, as Cancel does.
TEST_F(DeskWindowTest, ClosingAModifiedProjectAsksWhetherToSave) {
    const QString file = path("asked.json");
    const struct {
        MessageButton answer;
        bool saveDialogConfirmed;
        bool closes;
        bool saved;
    } cases[] = {
        {MessageButton::Cancel, false, false, false},
        {MessageButton::No, false, true, false},
        {MessageButton::Yes, true, true, true},
        {MessageButton::Yes, false, false, false}, // the save dialog cancelled: nothing is lost
    };
    for (const auto& c : cases) {
        // Removed each round, so the check for the file's existence reflects only this case.
        QFile::remove(file);
        TDeskWindow window(plugin(), config());
        window.project().addItem(kRebarSupport);
        m_messages.clear();
        m_messages.queueAnswer(c.answer);
        m_dialogs.queueAnswer(c.saveDialogConfirmed ? DialogAnswer::file(file)
                                                    : DialogAnswer::cancelled());
        // close() returns whether the window accepted closing, which the answer decides.
        EXPECT_EQ(window.close(), c.closes) << static_cast<int>(c.answer);
        ASSERT_EQ(m_messages.shown().size(), 1u);
        EXPECT_EQ(m_messages.shown()[0].text, QStringLiteral("工程已修改，是否保存？"));
        EXPECT_EQ(QFile::exists(file), c.saved);
        // Cleared so that destroying the window at the end of the round does not ask again.
        window.project().setModified(false);
        // The No and Cancel cases leave their dialog answer unused, so the queue is reset for the
        // next round.
        m_dialogs = ScriptedDialogService();
    }
    // Nothing to save: no question.
    m_messages.clear();
    TDeskWindow unchanged(plugin(), config());
    EXPECT_TRUE(unchanged.close());
    EXPECT_TRUE(m_messages.shown().empty());
}

TEST_F(DeskWindowTest, SavingOverAFileAnotherProgramChangedAsksFirst) {
    const QString file = path("shared.json");
    project().addItem(kRebarSupport);
    m_dialogs.queueAnswer(DialogAnswer::file(file));
    // The first save asks for the file, and the queued answer supplies it.
    ASSERT_TRUE(m_window->saveProject());
    // Another program adds an item to the file meanwhile.
    hostlib::ProjectFile::append(file, {hostlib::storeItem(*project().item(project().items()[0]))});
    const QByteArray changed = readAll(file);
    project().addItem(kLatticeColumn);
    m_messages.clear();
    m_messages.queueAnswer(MessageButton::No);
    // The window sees that the file differs from what it last wrote and asks. No leaves the other
    // program's bytes untouched and the project still marked.
    EXPECT_FALSE(m_window->saveProject());
    ASSERT_EQ(m_messages.shown().size(), 1u);
    EXPECT_TRUE(m_messages.shown()[0].text.contains(QStringLiteral("已被其他程序修改")));
    EXPECT_EQ(readAll(file), changed);
    EXPECT_TRUE(marked(*m_window));
    m_messages.queueAnswer(MessageButton::Yes);
    // Yes overwrites the file and clears the mark.
    EXPECT_TRUE(m_window->saveProject());
    EXPECT_NE(readAll(file), changed);
    EXPECT_FALSE(marked(*m_window));
}

TEST_F(DeskWindowTest, AllReportsGoIntoTheChosenFolderAndCanBeCancelled) {
    Id folder = project().addFolder(QStringLiteral("基础"));
    // The "/" in the caption cannot go into a file name; the expected names below show it as "_".
    project().rename(project().addItem(kLatticeColumn), QStringLiteral("格构柱/一"));
    project().addItem(kRebarSupport, folder);
    // Removed into the recycle bin, so no report is written for it.
    project().remove(project().addItem(kRebarSupport)); // the recycle bin has no reports
    const QString reports = path("reports");
    // The chooser is replaced so that no folder dialog opens; it returns the target path at once.
    m_window->setFolderChooser([&](const QString&) { return reports; });
    trigger(QStringLiteral("Act_allReports"));
    QStringList files = QDir(reports).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    // In tree order, the folder's content where the folder is; a caption made fit for a name.
    EXPECT_EQ(files,
              (QStringList{QStringLiteral("1-钢筋支架.rtf"), QStringLiteral("2-格构柱_一.rtf")}));
    EXPECT_TRUE(readAll(QDir(reports).filePath(files[1])).startsWith("{\\rtf"));
    EXPECT_EQ(m_window->incompleteReports(), 0) << m_window->logLines().join('\n').toStdString();

    // A report the plug-in could not finish is written all the same, and said to be
    // unfinished in one message, not taken for a finished one.
    Id member = project().addItem(kSteelMember);
    std::vector<hostlib::ParamEntry> entries = hostlib::captureParams(*project().item(member));
    for (hostlib::ParamEntry& entry : entries) {
        if (entry.name == QLatin1String("A")) {
            entry.number = 0;
        }
    }
    hostlib::restoreParams(*project().item(member), entries);
    m_messages.clear();
    const QString withBroken = path("with-broken");
    // All three reports are written, the unfinished one included.
    EXPECT_EQ(m_window->writeAllReports(withBroken), 3);
    EXPECT_EQ(m_window->incompleteReports(), 1);
    EXPECT_EQ(QDir(withBroken).entryList(QDir::Files).size(), 3);
    ASSERT_EQ(m_messages.shown().size(), 1u) << shownTexts().toStdString();
    // The single message names the unfinished report, and the report's own text carries the
    // unfinished note.
    EXPECT_TRUE(m_messages.shown()[0].text.startsWith(QStringLiteral("以下计算书未完成：\n3-")))
        << m_messages.shown()[0].text.toStdString();
    EXPECT_TRUE(m_messages.shown()[0].text.contains(QStringLiteral("本计算书未完成")));

    // Cancelled while the first report is under way: the rest are not written.
    const QString cancelled = path("cancelled");
    // A zero-delay timer runs only once events are processed. Here that is while the progress
    // dialog is up during the first report, which is then cancelled.
    QTimer::singleShot(0, m_window.get(), [&] {
        if (auto* progress = m_window->findChild<QProgressDialog*>()) {
            progress->cancel();
        }
    });
    // Cancelling returns -1, leaves fewer than the three files, and ends the log with the cancel
    // note.
    EXPECT_EQ(m_window->writeAllReports(cancelled), -1);
    EXPECT_LT(QDir(cancelled).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(m_window->logLines().last().contains(QStringLiteral("已取消")));
}

TEST_F(DeskWindowTest, TheProjectInformationReachesTheReportsAndTheFile) {
    // The person types a project name and confirms, or cancels.
    auto answer = [this](const char* name, QDialog::DialogCode result) {
        m_window->setDialogRunner([name, result](QDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edtProjectName"))
                ->setText(QString::fromUtf8(name));
            return static_cast<int>(result);
        });
        trigger(QStringLiteral("Act_projectInfo"));
    };
    auto projectName = [](const ProjectModel& project) {
        return project.projectInfo().value(QStringLiteral("projectName")).toString();
    };
    answer("滨江花园", QDialog::Accepted);
    EXPECT_EQ(projectName(project()), QStringLiteral("滨江花园"));
    EXPECT_TRUE(marked(*m_window));
    Id item = project().addItem(kLatticeColumn);
    QTextDocument report;
    project().item(item)->WriteReport(&report);
    // The plug-in's report writes the project name followed by the word shown here, so the name
    // reaches the report through the host.
    EXPECT_TRUE(report.toPlainText().contains(QStringLiteral("滨江花园工程")));

    const QString file = path("info.json");
    m_dialogs.queueAnswer(DialogAnswer::file(file));
    ASSERT_TRUE(m_window->saveProject());
    // Cancelling after the save leaves the name unchanged and the project unmarked, so the file
    // still holds what was typed before.
    answer("别的", QDialog::Rejected);
    EXPECT_EQ(projectName(project()), QStringLiteral("滨江花园"));
    EXPECT_FALSE(marked(*m_window));

    TDeskWindow reopened(plugin(), config());
    ASSERT_TRUE(reopened.openProject(file));
    EXPECT_EQ(projectName(reopened.project()), QStringLiteral("滨江花园"));
}

TEST_F(DeskWindowTest, WhatThePluginReportsIsShownAndLogged) {
    // A rebar support whose spacing is a text: the plug-in reports the parameter it could not
    // read to its host window.
    const QString file = path("bad.json");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // A text value for the numeric parameter b, written by hand so that the plug-in meets it on
    // loading.
    out.write(R"({"format":"tarvik-project","version":1,"items":[{"typeId":101,"params":[)"
              R"({"name":"b","kind":"text","value":"abc"}]}]})");
    out.close();
    m_window->openProject(file);
    QStringList errors = shown(MessageType::Error);
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_TRUE(errors.join(' ').contains(QLatin1Char('b'))) << errors.join(' ').toStdString();
    QStringList logged = m_window->logLines().filter(QStringLiteral("插件报告："));
    EXPECT_FALSE(logged.isEmpty()) << m_window->logLines().join('\n').toStdString();
    // Shown once, not once more when the queued look at the reports comes round.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(MessageType::Error), errors);
}

TEST_F(DeskWindowTest, AFileOfANewerFormatIsRefusedAndLeftAsItIs) {
    Id kept = project().addItem(kRebarSupport);
    project().setModified(false);
    const QString file = path("newer.json");
    const QByteArray bytes =
        R"({"format":"tarvik-project","version":99,"project":{},"items":[],"later":[1,2]})";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    EXPECT_FALSE(m_window->openProject(file));
    QStringList errors = shown(MessageType::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(file)) << errors[0].toStdString();
    // Refusing the file does not rewrite it, and it keeps the open project, its empty path and the
    // empty recent list.
    EXPECT_EQ(readAll(file), bytes);
    EXPECT_TRUE(project().contains(kept));
    EXPECT_TRUE(project().filePath().isEmpty());
    EXPECT_TRUE(m_window->recentProjects().isEmpty());
}

TEST_F(DeskWindowTest, AnItemsDocumentsAreWrittenWhereThePersonChooses) {
    Id support = addItem(kRebarSupport);
    Id column = addItem(kLatticeColumn);
    const struct {
        const char* action;
        const char* file;
        const char* head; // the file's first bytes
    } cases[] = {
        {"Act_paramSheet", "参数表.xlsx", "PK"},
        {"Act_approval", "报审表.rtf", "{\\rtf"},
        {"Act_scheme", "施工方案.rtf", "{\\rtf"},
    };
    for (const auto& c : cases) {
        select(support);
        const QString file = path(c.file);
        m_dialogs.queueAnswer(DialogAnswer::file(file));
        trigger(QLatin1String(c.action));
        EXPECT_TRUE(readAll(file).startsWith(c.head)) << c.action;
        // The last log line ends with the written file's path.
        EXPECT_TRUE(m_window->logLines().last().endsWith(file)) << c.action;
    }
    EXPECT_TRUE(shown(MessageType::Error).isEmpty()) << shownTexts().toStdString();
    // Only a rebar support has a construction scheme; a cancelled dialog writes nothing.
    select(column);
    // The lattice column has no construction scheme, but it has an approval form.
    EXPECT_FALSE(enabled("Act_scheme"));
    EXPECT_TRUE(enabled("Act_approval"));
    trigger(QStringLiteral("Act_approval"));
    // No answer is queued for this approval, and the folder still holds only the three files from
    // the loop.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(DeskWindowTest, TheAboutBoxNamesTheVersions) {
    trigger(QStringLiteral("Act_about"));
    ASSERT_EQ(m_messages.shown().size(), 1u);
    // The about text has to name this version number.
    EXPECT_TRUE(m_messages.shown()[0].text.contains(QStringLiteral("3.5.0.12")));
}

// ---- On a real display ------------------------------------------------------------------------

class OnDisplay : public DeskWindowTest {
protected:
    void SetUp() override {
        // Skipped before the base SetUp, so no window is built without a display.
        if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
            GTEST_SKIP() << "needs a display: run under xvfb-run";
        }
        DeskWindowTest::SetUp();
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }
};

TEST_F(OnDisplay, TheReportOpensInThePreviewWithTheProjectInformation) {
    project().setProjectInfo(
        QJsonObject{{QStringLiteral("projectName"), QStringLiteral("滨江花园")}});
    addItem(kRebarSupport);
    QString report;
    // The inner wait is armed before the preview closes, so it catches the save question that
    // closing raises.
    whenModalWindowOpens([&](QWidget& preview) {
        if (auto* editor = preview.findChild<QTextEdit*>(QStringLiteral("RxRichEdit1"))) {
            report = editor->toPlainText();
        }
        // Leaving the preview asks whether to save the report: no.
        whenModalWindowOpens([](QWidget& question) {
            if (auto* box = qobject_cast<QMessageBox*>(&question)) {
                box->button(QMessageBox::No)->click();
            }
        });
        preview.close();
    });
    trigger(QStringLiteral("Act_report"));
    // The report begins with the plug-in's title and also holds the project name that the host's
    // information supplied.
    EXPECT_TRUE(report.startsWith(QStringLiteral("钢筋支架计算书"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("滨江花园工程"))) << report.toStdString();
    EXPECT_TRUE(shown(MessageType::Error).isEmpty()) << shownTexts().toStdString();
}

TEST_F(OnDisplay, EditingAnItemInItsFormMarksTheProjectModified) {
    Id item = addItem(kRebarSupport);
    // Cleared so that only the form's confirmation can set the mark.
    project().setModified(false);
    ASSERT_TRUE(enabled("Act_edit"));
    whenModalWindowOpens([](QWidget& form) {
        auto* spacing = form.findChild<QLineEdit*>(QStringLiteral("Edt_b"));
        ASSERT_NE(spacing, nullptr);
        spacing->clear();
        QTest::keyClicks(spacing, QStringLiteral("2.5"));
        form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
    });
    trigger(QStringLiteral("Act_edit"));
    EXPECT_TRUE(marked(*m_window));
    EXPECT_TRUE(describe(project(), item).contains(QStringLiteral(" b=2.5")))
        << describe(project(), item).toStdString();

    // Confirmed unchanged: the project stays as it was.
    project().setModified(false);
    whenModalWindowOpens(
        [](QWidget& form) { form.findChild<QPushButton*>(QStringLiteral("BtnOk"))->click(); });
    trigger(QStringLiteral("Act_edit"));
    // Confirming with nothing changed leaves the project unmarked.
    EXPECT_FALSE(marked(*m_window));
}

// The desktop host's main window: the project tree with its menus, tool bar and status bar,
// the log of what the plug-in reported, and the actions on the project and its items. Every
// handler runs inside a guard; every question, message and file dialog goes through the
// platform's services, so tests script them and a window without a display never waits.
#pragma once

#include "hostlib/HostConfig.h"
#include "hostlib/ProjectModel.h"
#include "platform/Guard.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class QDialog;
struct ITarvikTools;

namespace Ui {
class TDeskWindow;
}

namespace tarvik::hostlib {
class Plugin;
}

namespace tarvik::desk {

class ProjectTreeModel;

class TDeskWindow : public GuardedEvents<QMainWindow> {
    Q_OBJECT
public:
    using Id = hostlib::ProjectModel::Id;

    // The plug-in and the configuration must outlive the window.
    TDeskWindow(hostlib::Plugin& plugin, const hostlib::HostConfig& config,
                QWidget* parent = nullptr);
    ~TDeskWindow() override;

    hostlib::ProjectModel& project() const { return *m_project; }
    ProjectTreeModel& treeModel() const { return *m_tree; }

    // Where the list of recent projects is kept (an ini file); empty keeps none.
    void setRecentFile(const QString& path);
    QStringList recentProjects() const { return m_recent; }

    // Asks for the folder all reports go into; empty when the person cancelled. A display
    // shows the folder dialog; elsewhere nothing is chosen. Tests answer it.
    using FolderChooser = std::function<QString(const QString& start)>;
    void setFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    // Runs a modal dialog of the window (the project information) and returns its result. A
    // display runs it for the person; elsewhere it is rejected at once. Tests answer it.
    using DialogRunner = std::function<int(QDialog&)>;
    void setDialogRunner(DialogRunner runner) { m_runDialog = std::move(runner); }

    // ---- What the actions do; each shows its own messages and never throws ----------------

    bool openProject(const QString& path);
    // Saves to the project's file, asking for one when it has none; false when not saved.
    bool saveProject();
    bool saveProjectAs();
    // Asks whether to save a modified project: true when the caller may go on (saved, or the
    // person said No); false for Cancel or a failed save.
    bool maybeSave();
    // Writes the report of every item of the project into the folder, with a progress dialog
    // that can be cancelled; the number of reports written, -1 when cancelled or failed.
    int writeAllReports(const QString& folder);
    // How many reports of the last writeAllReports stopped early (they are written all the
    // same, so the person sees why).
    int incompleteReports() const { return m_incompleteReports; }

    // The node selected in the tree; ProjectModel::kNone when none.
    Id currentNode() const;
    void selectNode(Id node);

    // The lines of the log pane.
    QStringList logLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs an action: an Error it raises is shown to the person and logged; whatever the
    // plug-in reported meanwhile is shown and logged too. Returns whether work finished.
    bool perform(const char* name, const std::function<void()>& work);
    void showPluginReports();
    // Whether saving into path may go ahead: it may, unless path is the project's own file and
    // another program changed it since, and the person does not want those changes overwritten;
    // overwrite then says to save over them.
    bool mayOverwrite(const QString& path, bool& overwrite);
    void appendLog(const QString& line);

    void connectActions();
    void fillAddItemMenu();
    void updateActions();
    void updateTitle();
    void addRecent(const QString& path);
    void fillRecentMenu();

    void newProject();
    void chooseAndOpen();
    void editProjectInfo();
    void chooseFolderForReports();
    void addItem(int32_t typeId);
    void newFolder();
    void renameCurrent();
    void deleteCurrent();
    void restoreCurrent();
    void emptyRecycleBin();
    void moveCurrent(bool up);
    void editCurrent();
    void previewCurrent();
    void writeItemDocument(const QString& what, const QString& filter, const QString& suffix,
                           int32_t (ITarvikTools::*write)(IKxObj*, const char*));
    void about();

    // The folder a new item or folder goes into, and its position there, from the selection.
    Id targetFolder(int& position) const;
    IKxObj* currentItem() const;
    QString documentFolder() const;

    std::unique_ptr<Ui::TDeskWindow> m_ui;
    hostlib::Plugin& m_plugin;
    const hostlib::HostConfig& m_config;
    std::unique_ptr<hostlib::ProjectModel> m_project;
    ProjectTreeModel* m_tree = nullptr;
    QString m_recentFile;
    QStringList m_recent;
    FolderChooser m_chooseFolder;
    DialogRunner m_runDialog;
    // Nodes the person folded: the tree is read afresh after each change and shows every
    // other folder open.
    std::set<Id> m_collapsed;
    Id m_current = hostlib::ProjectModel::kNone;
    int m_incompleteReports = 0;
};

} // namespace tarvik::desk

/*
 * Implements the desktop host's main window: the project tree (a ProjectModel shown through
 * ProjectTreeModel), the menus and toolbar, a log pane and a list of recent files. Every action is
 * connected through guardedSlot, and most work runs inside perform, which catches Error, logs it
 * and shows it, then shows the plug-in's queued reports and refreshes the title and the enabled
 * actions. The tree model is reset after each change, and the window then restores the collapsed
 * folders and the current node from m_collapsed and m_current, which it tracks by node id. Folder
 * choice and dialogs go through m_chooseFolder and m_runDialog, which answer with a refusal when
 * no window can be shown.
 */
#include "DeskWindow.h"

#include "ui_DeskWindow.h"

#include "DeskIcon.h"
#include "DeskMessages.h"
#include "ProjectInfoDialog.h"
#include "ProjectTreeModel.h"

#include "hostlib/Plugin.h"
#include "hostlib/Reports.h"
#include "platform/CommonDialogs.h"
#include "platform/CrashReporter.h"
#include "platform/DocumentExport.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/QtDialogs.h"
#include "platform/Version.h"

#include <tarvik/tarvik_tools.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProgressDialog>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

namespace tarvik::desk {
namespace {

using hostlib::ProjectModel;

// Filters are description and pattern pairs joined by '|'.
const QString kProjectFilter = QStringLiteral("Tarvik 工程 (*.json)|*.json");
const QString kProjectSuffix = QStringLiteral("json");
// The approval form and the scheme: the formats the plug-in writes documents in.
const QString kDocumentFilter =
    QStringLiteral("Rtf 文件 (*.rtf)|*.rtf|PDF 文件 (*.pdf)|*.pdf|OpenDocument 文本 (*.odt)|*.odt");
const QString kRecentSection = QStringLiteral("recent");
// Recent files are kept under the keys "1" to "8" of the section "recent".
constexpr int kRecentCount = 8;
// The rebar support is the one item with a construction scheme; its key in config.ini.
const QString kSchemeTypeKey = QStringLiteral("钢筋支架");

// A confirmation box with the given buttons; returns whichever button the message service reports.
MessageButton ask(const QString& text, std::vector<MessageButton> buttons) {
    return showMessage(
        {QStringLiteral("请选择下一步操作"), text, MessageType::Confirmation, std::move(buttons)});
}

} // namespace

TDeskWindow::TDeskWindow(hostlib::Plugin& plugin, const hostlib::HostConfig& config,
                         QWidget* parent)
    : GuardedEvents<QMainWindow>(parent), m_ui(std::make_unique<Ui::TDeskWindow>()),
      m_plugin(plugin), m_config(config),
      m_project(std::make_unique<ProjectModel>(plugin, config)) {
    m_ui->setupUi(this);
    setWindowIcon(deskIcon());
    // The tree model wraps m_project, so m_project must be built first; parented to the window, it
    // is deleted with it.
    m_tree = new ProjectTreeModel(*m_project, this);
    m_ui->treeProject->setModel(m_tree);

    // An empty string means no folder, which chooseFolderForReports treats as a cancel.
    m_chooseFolder = [this](const QString& start) {
        if (!windowsCanBeShown()) {
            logNotice(QStringLiteral("全部计算书: no window can ask for the folder"));
            return QString();
        }
        return QFileDialog::getExistingDirectory(this, QStringLiteral("全部计算书"), start);
    };
    // Rejected without a display, so a caller such as editProjectInfo keeps what it had.
    m_runDialog = [](QDialog& dialog) {
        if (!windowsCanBeShown()) {
            logNotice(dialog.windowTitle() + QStringLiteral(": no window can be shown"));
            return static_cast<int>(QDialog::Rejected);
        }
        return dialog.exec();
    };

    QStyle* style = this->style();
    // Each toolbar action paired with a standard icon of the current style.
    const std::pair<QAction*, QStyle::StandardPixmap> icons[] = {
        {m_ui->Act_new, QStyle::SP_FileIcon},
        {m_ui->Act_open, QStyle::SP_DialogOpenButton},
        {m_ui->Act_save, QStyle::SP_DialogSaveButton},
        {m_ui->Act_newFolder, QStyle::SP_FileDialogNewFolder},
        {m_ui->Act_edit, QStyle::SP_FileDialogDetailedView},
        {m_ui->Act_report, QStyle::SP_FileDialogContentsView},
        {m_ui->Act_moveUp, QStyle::SP_ArrowUp},
        {m_ui->Act_moveDown, QStyle::SP_ArrowDown},
        {m_ui->Act_delete, QStyle::SP_TrashIcon},
        {m_ui->Act_restore, QStyle::SP_BrowserReload},
        {m_ui->Act_exit, QStyle::SP_DialogCloseButton},
        {m_ui->Act_about, QStyle::SP_MessageBoxInformation},
    };
    for (const auto& [action, pixmap] : icons) {
        action->setIcon(style->standardIcon(pixmap));
    }
    // The item actions, then a separator and the structure actions, are attached to the tree view
    // itself.
    m_ui->treeProject->addActions({m_ui->Act_edit, m_ui->Act_report, m_ui->Act_paramSheet,
                                   m_ui->Act_approval, m_ui->Act_scheme});
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    m_ui->treeProject->addActions({separator, m_ui->Act_rename, m_ui->Act_delete, m_ui->Act_restore,
                                   m_ui->Act_moveUp, m_ui->Act_moveDown});

    // A report is logged as it arrives, so that it is kept whatever happens next; it is shown
    // once the action that caused it is over (or, inside a form of the plug-in, over the form).
    m_plugin.setErrorListener([this](const QString& message, const QString&) {
        // The plug-in's second argument is not used; singleShot(0) moves the showing to the event
        // loop, after the current handler returns.
        appendLog(QStringLiteral("插件报告：") + message);
        QTimer::singleShot(0, this,
                           guardedSlot("showPluginReports", [this] { showPluginReports(); }));
    });
    // The tree is the window's content; the log is a strip below it.
    resizeDocks({m_ui->dockLog}, {110}, Qt::Vertical);
    // The log can be closed, and brought back from the help menu.
    QAction* showLog = m_ui->dockLog->toggleViewAction();
    showLog->setObjectName(QStringLiteral("Act_showLog"));
    m_ui->menuHelp->insertAction(m_ui->Act_about, showLog);
    // Actions are connected and the add-item menu filled before the first selection, so
    // updateActions sees every action in place.
    connectActions();
    fillAddItemMenu();
    m_ui->treeProject->expandAll();
    selectNode(ProjectModel::kProject);
    updateTitle();
    updateActions();
    statusBar()->showMessage(QStringLiteral("就绪"));
}

TDeskWindow::~TDeskWindow() {
    // The listener captures this, so it is cleared before the window is gone.
    m_plugin.setErrorListener({});
}

void TDeskWindow::connectActions() {
    // One row per action: the action, the name guardedSlot is given, and the work.
    struct Handler {
        QAction* action;
        const char* name;
        std::function<void()> run;
    };
    const Handler handlers[] = {
        {m_ui->Act_new, "Act_new", [this] { newProject(); }},
        {m_ui->Act_open, "Act_open", [this] { chooseAndOpen(); }},
        {m_ui->Act_save, "Act_save", [this] { saveProject(); }},
        {m_ui->Act_saveAs, "Act_saveAs", [this] { saveProjectAs(); }},
        {m_ui->Act_projectInfo, "Act_projectInfo", [this] { editProjectInfo(); }},
        {m_ui->Act_allReports, "Act_allReports", [this] { chooseFolderForReports(); }},
        {m_ui->Act_exit, "Act_exit", [this] { close(); }},
        {m_ui->Act_newFolder, "Act_newFolder", [this] { newFolder(); }},
        {m_ui->Act_rename, "Act_rename", [this] { renameCurrent(); }},
        {m_ui->Act_delete, "Act_delete", [this] { deleteCurrent(); }},
        {m_ui->Act_restore, "Act_restore", [this] { restoreCurrent(); }},
        {m_ui->Act_emptyBin, "Act_emptyBin", [this] { emptyRecycleBin(); }},
        {m_ui->Act_moveUp, "Act_moveUp", [this] { moveCurrent(true); }},
        {m_ui->Act_moveDown, "Act_moveDown", [this] { moveCurrent(false); }},
        {m_ui->Act_edit, "Act_edit", [this] { editCurrent(); }},
        {m_ui->Act_report, "Act_report", [this] { previewCurrent(); }},
        {m_ui->Act_paramSheet, "Act_paramSheet",
         [this] {
             writeItemDocument(QStringLiteral("界面参数"),
                               QStringLiteral("Excel 工作簿(*.xlsx)|*.xlsx"),
                               QStringLiteral("xlsx"), &ITarvikTools::WriteParamSheet);
         }},
        {m_ui->Act_approval, "Act_approval",
         [this] {
             writeItemDocument(QStringLiteral("报审表"), kDocumentFilter, QStringLiteral("rtf"),
                               &ITarvikTools::WriteApprovalForm);
         }},
        {m_ui->Act_scheme, "Act_scheme",
         [this] {
             writeItemDocument(QStringLiteral("施工方案"), kDocumentFilter, QStringLiteral("rtf"),
                               &ITarvikTools::WriteScheme);
         }},
        {m_ui->Act_about, "Act_about", [this] { about(); }},
    };
    for (const Handler& handler : handlers) {
        // run is copied into the slot, since the handlers array is local and ends when
        // connectActions returns.
        connect(handler.action, &QAction::triggered, this,
                guardedSlot(handler.name, [run = handler.run] { run(); }));
    }
    QTreeView* view = m_ui->treeProject;
    connect(
        view, &QTreeView::doubleClicked, this,
        guardedSlot<const QModelIndex&>("treeProjectDblClick", [this](const QModelIndex& index) {
            // Only items are edited on double-click; the project, folders and the recycle bin are
            // left alone here.
            if (m_project->kind(m_tree->nodeAt(index)) == ProjectModel::Kind::Item) {
                selectNode(m_tree->nodeAt(index));
                editCurrent();
            }
        }));
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            guardedSlot<const QModelIndex&, const QModelIndex&>(
                "treeProjectChange", [this](const QModelIndex& current, const QModelIndex&) {
                    // Kept so the reset handler can put the selection back.
                    m_current = m_tree->nodeAt(current);
                    updateActions();
                }));
    connect(
        view, &QTreeView::collapsed, this,
        guardedSlot<const QModelIndex&>("treeProjectCollapse", [this](const QModelIndex& index) {
            // Nodes are kept by id, which survives a model reset where a QModelIndex does not.
            m_collapsed.insert(m_tree->nodeAt(index));
        }));
    connect(view, &QTreeView::expanded, this,
            guardedSlot<const QModelIndex&>("treeProjectExpand", [this](const QModelIndex& index) {
                m_collapsed.erase(m_tree->nodeAt(index));
            }));
    // The tree is read afresh after every change: open the folders again and keep the place.
    connect(m_tree, &QAbstractItemModel::modelReset, this, guardedSlot("treeProjectReset", [this] {
                // Both are copied first: expandAll and collapse fire the expanded and collapsed
                // handlers above, which rewrite m_collapsed while the loop runs.
                Id current = m_current;
                std::set<Id> collapsed = m_collapsed;
                m_ui->treeProject->expandAll();
                for (Id node : collapsed) {
                    // A node removed since it was collapsed has no index to collapse.
                    if (m_project->contains(node)) {
                        m_ui->treeProject->collapse(m_tree->indexOf(node));
                    }
                }
                m_collapsed = collapsed;
                // Falls back to the project when the current node is gone, for instance after the
                // recycle bin was emptied.
                selectNode(m_project->contains(current) ? current : ProjectModel::kProject);
                updateActions();
            }));
    connect(m_tree, &ProjectTreeModel::operationFailed, this,
            guardedSlot<const QString&>("treeProjectFailed", [this](const QString& message) {
                // The model's own failure message is logged and shown, followed by whatever the
                // plug-in queued.
                appendLog(message);
                showError(message);
                showPluginReports();
            }));
    connect(m_project.get(), &ProjectModel::modifiedChanged, this,
            guardedSlot<bool>("projectModified", [this](bool) { updateTitle(); }));
}

// One action per calculation type of the configuration, each adding an item of that type; the menu
// is disabled when no type qualifies.
void TDeskWindow::fillAddItemMenu() {
    QMenu* menu = m_ui->menuAddItem;
    menu->clear();
    for (const hostlib::ItemType& type : m_config.types()) {
        // Only the calculation types: the project, folders and the recycle bin have their own
        // places in the tree.
        if (type.defaultsSection.isEmpty() || type.id == -1) {
            continue;
        }
        QAction* action = menu->addAction(type.configKey);
        action->setObjectName(QStringLiteral("Act_add_") + type.name);
        // The id is copied into the slot, since type belongs to the loop.
        int32_t typeId = type.id;
        connect(action, &QAction::triggered, this,
                guardedSlot("Act_addItem", [this, typeId] { addItem(typeId); }));
    }
    menu->setEnabled(!menu->isEmpty());
    menu->menuAction()->setIcon(addItemIcon());
    // The menu's own action goes on the toolbar just before the new-folder button.
    m_ui->toolBar->insertAction(m_ui->Act_newFolder, menu->menuAction());
}

// Reads keys 1 to 8 of the recent section; empty and repeated entries are skipped, so the list may
// be shorter. An empty path leaves the list empty and makes addRecent keep it in memory only.
void TDeskWindow::setRecentFile(const QString& path) {
    m_recentFile = path;
    m_recent.clear();
    if (!path.isEmpty()) {
        IniFile ini(path);
        for (int i = 1; i <= kRecentCount; ++i) {
            QString file = ini.readString(kRecentSection, QString::number(i));
            if (!file.isEmpty() && !m_recent.contains(file)) {
                m_recent << file;
            }
        }
    }
    fillRecentMenu();
}

void TDeskWindow::addRecent(const QString& path) {
    // Absolute paths, so one file opened by two relative paths is one entry.
    QString file = QFileInfo(path).absoluteFilePath();
    // The file moves to the front and the oldest beyond eight drop off: with a, b … h full, adding
    // c gives c, a, b, d … h, and adding a new i drops h.
    m_recent.removeAll(file);
    m_recent.prepend(file);
    while (m_recent.size() > kRecentCount) {
        m_recent.removeLast();
    }
    fillRecentMenu();
    if (m_recentFile.isEmpty()) {
        return;
    }
    try {
        IniFile ini(m_recentFile);
        // The section is rewritten whole, so entries that fell off do not stay behind under higher
        // keys.
        ini.eraseSection(kRecentSection);
        for (int i = 0; i < m_recent.size(); ++i) {
            ini.writeString(kRecentSection, QString::number(i + 1), m_recent[i]);
        }
        ini.save();
    } catch (const Error& e) {
        // The list is a convenience: losing it must not spoil the open or save that was done.
        appendLog(e.message());
    }
}

void TDeskWindow::fillRecentMenu() {
    QMenu* menu = m_ui->menuRecent;
    menu->clear();
    for (int i = 0; i < m_recent.size(); ++i) {
        QString file = m_recent[i];
        // The & makes the position digit the menu shortcut, 1 to 8.
        QAction* action = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(file));
        // file is copied into the slot; maybeSave runs first so unsaved changes are not lost.
        connect(action, &QAction::triggered, this, guardedSlot("Act_recent", [this, file] {
                    if (maybeSave()) {
                        openProject(file);
                    }
                }));
    }
    menu->setEnabled(!m_recent.isEmpty());
}

// Returns true only when work finished without throwing Error; an Error is logged and shown in a
// box. The reports, title and actions are refreshed whether the work succeeded or not.
bool TDeskWindow::perform(const char* name, const std::function<void()>& work) {
    bool done = false;
    guardedVoid(name, [&] {
        try {
            work();
            done = true;
        } catch (const Error& e) {
            appendLog(e.message());
            showError(e.message());
        }
    });
    showPluginReports();
    updateTitle();
    updateActions();
    return done;
}

void TDeskWindow::showPluginReports() {
    // takeErrors empties the queue, so each report is shown once; all of them go into one box, one
    // per line.
    QStringList reports = m_plugin.takeErrors();
    if (reports.isEmpty()) {
        return;
    }
    showError(reports.join(QLatin1Char('\n')));
}

void TDeskWindow::appendLog(const QString& line) {
    // Each pane line starts with the time, as "14:05:09 ".
    m_ui->memLog->appendPlainText(
        QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + line);
    // The log file keeps what the pane loses when the window closes.
    logNotice(QStringLiteral("tarvik-desk: ") + line);
}

QStringList TDeskWindow::logLines() const {
    QStringList lines = m_ui->memLog->toPlainText().split(QLatin1Char('\n'));
    // Empty lines, such as the one after the last newline, are dropped.
    lines.removeAll(QString());
    return lines;
}

void TDeskWindow::updateTitle() {
    // A modified project read from bridge.json shows as "bridge.json* - tarvik-desk".
    QString name = m_project->filePath().isEmpty() ? ProjectTreeModel::unnamedProjectCaption()
                                                   : QFileInfo(m_project->filePath()).fileName();
    // The mark is part of the title itself, so it shows wherever the title does.
    setWindowTitle(name + QLatin1String(m_project->isModified() ? "*" : "") +
                   QStringLiteral(" - tarvik-desk"));
}

void TDeskWindow::updateActions() {
    Id node = currentNode();
    // With no current node, or one no longer in the project, exists is false and every node action
    // is off; the Project kind is only a filler.
    bool exists = node != ProjectModel::kNone && m_project->contains(node);
    ProjectModel::Kind kind = exists ? m_project->kind(node) : ProjectModel::Kind::Project;
    bool inBin = exists && m_project->isInRecycleBin(node);
    bool isItem = exists && kind == ProjectModel::Kind::Item && !inBin;
    // Items and folders outside the recycle bin can be renamed and moved; the project and the bin
    // cannot.
    bool movable = exists && !inBin &&
                   (kind == ProjectModel::Kind::Item || kind == ProjectModel::Kind::Folder);
    m_ui->Act_edit->setEnabled(isItem);
    m_ui->Act_report->setEnabled(isItem);
    m_ui->Act_paramSheet->setEnabled(isItem);
    m_ui->Act_approval->setEnabled(isItem);
    const hostlib::ItemType* type = isItem ? m_config.byId(m_project->typeId(node)) : nullptr;
    // Only the item type whose config.ini key equals kSchemeTypeKey gets the scheme.
    m_ui->Act_scheme->setEnabled(type && type->configKey == kSchemeTypeKey);
    m_ui->Act_rename->setEnabled(movable);
    m_ui->Act_delete->setEnabled(exists && m_project->canRemove(node));
    m_ui->Act_restore->setEnabled(exists && m_project->canRestore(node));
    m_ui->Act_moveUp->setEnabled(movable && m_project->canMoveUp(node));
    m_ui->Act_moveDown->setEnabled(movable && m_project->canMoveDown(node));
    m_ui->Act_emptyBin->setEnabled(!m_project->children(ProjectModel::kRecycleBin).empty());
    m_ui->Act_allReports->setEnabled(!m_project->items().empty());
}

ProjectModel::Id TDeskWindow::currentNode() const {
    // Read from the view rather than m_current, so it always matches what is highlighted.
    return m_tree->nodeAt(m_ui->treeProject->currentIndex());
}

void TDeskWindow::selectNode(Id node) {
    QModelIndex index = m_tree->indexOf(node);
    m_ui->treeProject->setCurrentIndex(index);
    m_ui->treeProject->scrollTo(index);
    // Set here as well, because setCurrentIndex emits no currentChanged when the index does not
    // change.
    m_current = node;
}

IKxObj* TDeskWindow::currentItem() const {
    Id node = currentNode();
    // Null for no node, a removed node, or one in the recycle bin, so edits and documents never
    // reach items in the bin.
    if (node == ProjectModel::kNone || !m_project->contains(node) ||
        m_project->isInRecycleBin(node)) {
        return nullptr;
    }
    return m_project->item(node);
}

// Where a new item or folder goes. Inside a selected folder or the project it is appended; next to
// a selected item it goes just after it: an item at row 2 of folder F gives F and position 3.
// Nothing, a node in the bin or the bin itself gives the project's end.
ProjectModel::Id TDeskWindow::targetFolder(int& position) const {
    position = ProjectModel::kAtEnd;
    Id node = currentNode();
    if (node == ProjectModel::kNone || !m_project->contains(node) ||
        m_project->isInRecycleBin(node)) {
        return ProjectModel::kProject;
    }
    switch (m_project->kind(node)) {
    case ProjectModel::Kind::Folder:
    case ProjectModel::Kind::Project:
        return node;
    case ProjectModel::Kind::Item:
        position = m_project->row(node) + 1;
        return m_project->parent(node);
    case ProjectModel::Kind::RecycleBin:
        break;
    }
    return ProjectModel::kProject;
}

// Dialogs start next to the project file, or in the home folder for a project never saved.
QString TDeskWindow::documentFolder() const {
    if (!m_project->filePath().isEmpty()) {
        return QFileInfo(m_project->filePath()).absolutePath();
    }
    return QDir::homePath();
}

// ---- The project ------------------------------------------------------------------------------

void TDeskWindow::newProject() {
    // false means the person cancelled, and the current project stays.
    if (!maybeSave()) {
        return;
    }
    if (perform("Act_new", [this] { m_project->newProject(); })) {
        selectNode(ProjectModel::kProject);
        statusBar()->showMessage(QStringLiteral("新工程"));
    }
}

bool TDeskWindow::openProject(const QString& path) {
    // Recorded as recent only once it opened.
    bool opened = perform("Act_open", [&] { m_project->open(path); });
    if (opened) {
        addRecent(path);
        selectNode(ProjectModel::kProject);
        appendLog(QStringLiteral("已打开 ") + path);
        statusBar()->showMessage(QStringLiteral("已打开 ") + path);
    }
    return opened;
}

void TDeskWindow::chooseAndOpen() {
    if (!maybeSave()) {
        return;
    }
    QString path = commonDialogs().openFile(
        {QStringLiteral("打开工程"), kProjectFilter, kProjectSuffix, documentFolder()}, this);
    if (!path.isEmpty()) {
        openProject(path);
    }
}

bool TDeskWindow::saveProject() {
    // A project with no file yet is saved under a name the person chooses.
    if (m_project->filePath().isEmpty()) {
        return saveProjectAs();
    }
    QString path = m_project->filePath();
    bool overwrite = false;
    if (!mayOverwrite(path, overwrite)) {
        return false;
    }
    // An empty path is passed here while saveProjectAs passes the chosen one.
    bool saved = perform("Act_save", [&] { m_project->save(QString(), overwrite); });
    if (saved) {
        statusBar()->showMessage(QStringLiteral("已保存 ") + path);
    }
    return saved;
}

bool TDeskWindow::saveProjectAs() {
    QString path = commonDialogs().saveFile(
        {QStringLiteral("另存为"), kProjectFilter, kProjectSuffix, documentFolder()}, this);
    if (path.isEmpty()) {
        return false;
    }
    bool overwrite = false;
    if (!mayOverwrite(path, overwrite)) {
        return false;
    }
    bool saved = perform("Act_saveAs", [&] { m_project->save(path, overwrite); });
    if (saved) {
        // The new name becomes the most recent file.
        addRecent(path);
        statusBar()->showMessage(QStringLiteral("已保存 ") + path);
    }
    return saved;
}

// Returns false only when the save should not happen. No question is asked when the project has no
// file, the target is another file, or the file is unchanged on disk; overwrite is then false.
// Otherwise overwrite, and the result, are true only on Yes.
bool TDeskWindow::mayOverwrite(const QString& path, bool& overwrite) {
    overwrite = false;
    if (m_project->filePath().isEmpty() ||
        QFileInfo(path).absoluteFilePath() != QFileInfo(m_project->filePath()).absoluteFilePath() ||
        !m_project->changedOnDisk()) {
        return true;
    }
    // Another program (tarvik-cli adding items, say) changed the file since it was opened here:
    // saving would drop its changes, so the person decides.
    overwrite =
        ask(QStringLiteral("工程文件 %1 已被其他程序修改。保存将覆盖这些修改，是否仍然保存？")
                .arg(path),
            {MessageButton::Yes, MessageButton::No}) == MessageButton::Yes;
    return overwrite;
}

// true lets the caller go on: unmodified, saved, or discarded on No. Yes gives the result of
// saveProject, so a cancelled save dialog also stops the caller; Cancel or any other button stops
// it.
bool TDeskWindow::maybeSave() {
    if (!m_project->isModified()) {
        return true;
    }
    switch (ask(QStringLiteral("工程已修改，是否保存？"),
                {MessageButton::Yes, MessageButton::No, MessageButton::Cancel})) {
    case MessageButton::Yes:
        return saveProject();
    case MessageButton::No:
        return true;
    default:
        return false;
    }
}

void TDeskWindow::closeEvent(QCloseEvent* event) {
    if (maybeSave()) {
        event->accept();
    } else {
        // The window stays open when the person cancels or the save fails.
        event->ignore();
    }
}

void TDeskWindow::editProjectInfo() {
    TProjectInfoDialog dialog(this);
    dialog.setInfo(m_project->projectInfo());
    // A number that does not read is never stored as 0, however the dialog was closed.
    if (m_runDialog(dialog) != QDialog::Accepted || !dialog.checkNumbers()) {
        return;
    }
    QJsonObject info = dialog.info();
    // An unchanged dialog leaves the project unmodified.
    if (info == m_project->projectInfo()) {
        return;
    }
    perform("Act_projectInfo", [&] {
        m_project->setProjectInfo(info);
        m_project->setModified(true);
    });
}

// ---- The tree ---------------------------------------------------------------------------------

void TDeskWindow::addItem(int32_t typeId) {
    int position = 0;
    Id folder = targetFolder(position);
    Id added = ProjectModel::kNone;
    // added is set inside the work and read only when it succeeded.
    if (perform("Act_addItem", [&] { added = m_project->addItem(typeId, folder, position); })) {
        selectNode(added);
        statusBar()->showMessage(QStringLiteral("已添加 ") + m_project->caption(added));
    }
}

void TDeskWindow::newFolder() {
    int position = 0;
    Id folder = targetFolder(position);
    Id added = ProjectModel::kNone;
    if (perform("Act_newFolder", [&] {
            added = m_project->addFolder(QStringLiteral("新建文件夹"), folder, position);
        })) {
        selectNode(added);
        // In-place editing starts at once, so the person names the new folder.
        m_ui->treeProject->edit(m_tree->indexOf(added));
    }
}

void TDeskWindow::renameCurrent() {
    // Opens the in-place editor; the model reports a failure through operationFailed.
    m_ui->treeProject->edit(m_tree->indexOf(currentNode()));
}

void TDeskWindow::deleteCurrent() {
    Id node = currentNode();
    // The node goes to the recycle bin and can be restored until the bin is emptied.
    if (perform("Act_delete", [&] { m_project->remove(node); })) {
        statusBar()->showMessage(QStringLiteral("已删除到回收站"));
    }
}

void TDeskWindow::restoreCurrent() {
    Id node = currentNode();
    if (perform("Act_restore", [&] { m_project->restore(node); })) {
        // Reselected in the place it was restored to.
        selectNode(node);
        statusBar()->showMessage(QStringLiteral("已还原"));
    }
}

void TDeskWindow::emptyRecycleBin() {
    // Asks first, since emptied items cannot be restored.
    if (ask(QStringLiteral("清空回收站后，其中的计算项不能再还原。是否清空？"),
            {MessageButton::Yes, MessageButton::No}) != MessageButton::Yes) {
        return;
    }
    perform("Act_emptyBin", [this] { m_project->emptyRecycleBin(); });
}

void TDeskWindow::moveCurrent(bool up) {
    Id node = currentNode();
    perform(up ? "Act_moveUp" : "Act_moveDown",
            [&] { up ? m_project->moveUp(node) : m_project->moveDown(node); });
    // Reselected after the move or a failure, so the same node stays current.
    selectNode(node);
}

// ---- The items --------------------------------------------------------------------------------

void TDeskWindow::editCurrent() {
    Id node = currentNode();
    // Refuses no node and nodes in the recycle bin.
    if (!currentItem()) {
        return;
    }
    bool changed = false;
    // The status line changes only when the edit reported a change.
    if (perform("Act_edit", [&] { changed = m_project->edit(node); }) && changed) {
        statusBar()->showMessage(QStringLiteral("已修改 ") + m_project->caption(node));
    }
}

void TDeskWindow::previewCurrent() {
    IKxObj* item = currentItem();
    if (!item) {
        return;
    }
    perform("Act_report", [&] {
        int32_t result = m_plugin.tools().PreviewReport(item);
        // No display gets its own message; any other result that is not TARVIK_S_OK gets the
        // general one.
        if (result == TARVIK_E_NO_DISPLAY) {
            throw Error(QStringLiteral("没有可以显示窗口的显示器，计算书无法预览。"));
        }
        if (result != TARVIK_S_OK) {
            throw Error(QStringLiteral("计算书未能预览。"));
        }
    });
}

// write is a member of ITarvikTools, so one function writes the parameter sheet, the approval form
// and the scheme; what names the document in the dialog and the error.
void TDeskWindow::writeItemDocument(const QString& what, const QString& filter,
                                    const QString& suffix,
                                    int32_t (ITarvikTools::*write)(IKxObj*, const char*)) {
    IKxObj* item = currentItem();
    if (!item) {
        return;
    }
    QString path = commonDialogs().saveFile({what, filter, suffix, documentFolder()}, this);
    if (path.isEmpty()) {
        return;
    }
    perform("writeItemDocument", [&] {
        // The UTF-8 copy is a temporary that lives to the end of the statement, so the pointer
        // stays valid during the call.
        int32_t result = (m_plugin.tools().*write)(item, path.toUtf8().constData());
        if (result != TARVIK_S_OK) {
            throw Error(QStringLiteral("%1未能写入 %2。").arg(what, path));
        }
        appendLog(QStringLiteral("已写入 ") + path);
        statusBar()->showMessage(QStringLiteral("已写入 ") + path);
    });
}

void TDeskWindow::chooseFolderForReports() {
    QString folder = m_chooseFolder(documentFolder());
    if (!folder.isEmpty()) {
        writeAllReports(folder);
    }
}

// Writes one RTF report per item into folder. Returns the number of files written, or -1 when the
// folder cannot be made, the person cancels, or the work throws. m_incompleteReports counts the
// items that failed plus the reports written with a reason.
int TDeskWindow::writeAllReports(const QString& folder) {
    int written = -1;
    m_incompleteReports = 0;
    perform("Act_allReports", [&] {
        std::vector<Id> items = m_project->items();
        const int count = static_cast<int>(items.size());
        if (!QDir().mkpath(folder)) {
            throw Error(QStringLiteral("文件夹 %1 不能创建。").arg(folder));
        }
        QProgressDialog progress(QString(), QStringLiteral("取消"), 0, count, this);
        progress.setWindowTitle(QStringLiteral("全部计算书"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        // Digits in the item count, for the file numbers: 120 items give width 3.
        const int width = static_cast<int>(QString::number(count).size());
        QStringList incomplete;
        int done = 0;
        int failed = 0;
        for (; done < count; ++done) {
            Id node = items[static_cast<size_t>(done)];
            QString caption = m_project->caption(node);
            progress.setLabelText(QStringLiteral("正在写第 %1/%2 份计算书：%3")
                                      .arg(done + 1)
                                      .arg(count)
                                      .arg(caption));
            // The bar shows the reports finished before this one.
            progress.setValue(done);
            // The person can cancel, and the window repaints, between two reports.
            QCoreApplication::processEvents();
            // A cancel leaves done at the item not yet written, so done < count marks the cancel
            // below.
            if (progress.wasCanceled()) {
                break;
            }
            QString path = QDir(folder).filePath(
                hostlib::reportFileName(done + 1, width, caption, QStringLiteral("rtf")));
            QTextDocument document;
            QString reason;
            try {
                reason = hostlib::writeItemReport(m_plugin, *m_project->item(node), document);
            } catch (const Error& e) {
                // The plug-in failed and the document does not say so: no file that could be
                // taken for the finished report. The other reports are still written.
                incomplete << QStringLiteral("%1：%2").arg(caption, e.message());
                appendLog(e.message());
                ++failed;
                continue;
            }
            saveDocument(document, path);
            appendLog(QStringLiteral("已写入 ") + path);
            if (!reason.isEmpty()) {
                incomplete << QStringLiteral("%1：%2").arg(QFileInfo(path).fileName(), reason);
                // The error behind the report's red line is logged; the list below shows it.
                m_plugin.takeErrors();
            }
        }
        progress.setValue(count);
        m_incompleteReports = static_cast<int>(incomplete.size());
        if (done < count) {
            appendLog(QStringLiteral("全部计算书已取消：写了 %1/%2 份").arg(done).arg(count));
            statusBar()->showMessage(QStringLiteral("已取消"));
            // Returns from the work only; written stays -1.
            return;
        }
        // Items whose plug-in call threw have no file and are not counted.
        written = done - failed;
        // done counts every item, including those that failed.
        statusBar()->showMessage(QStringLiteral("已写入 %1 份计算书到 %2").arg(done).arg(folder));
        if (!incomplete.isEmpty()) {
            // A report that stopped early is written so the person sees why; it must not pass
            // for a finished one.
            showMessage(
                {QStringLiteral("全部计算书"),
                 QStringLiteral("以下计算书未完成：\n") + incomplete.join(QLatin1Char('\n')),
                 MessageType::Warning,
                 {MessageButton::Ok}});
        }
    });
    return written;
}

void TDeskWindow::about() {
    // Shows the host's version and the plug-in's own description.
    showMessage(
        {QStringLiteral("关于 tarvik-desk"),
         QStringLiteral("tarvik-desk %1\n施工安全计算的工程管理程序\n插件版本 %2")
             .arg(tarvikVersion(), QString::fromLatin1(m_plugin.manager().GetDllDescription())),
         MessageType::Information,
         {MessageButton::Ok}});
}

} // namespace tarvik::desk

// The project a host has open: the project node, its folders and items in order, and the
// recycle bin, with the items alive in the plug-in. No widgets: a window shows it and calls its
// operations, and it can be tested without a display.
//
// Every node has an id that stays the same while the model holds the node (an id is never
// used again for another node). The project and the recycle bin are the two top-level nodes;
// folders and items sit below either. Each operation checks everything before it changes
// anything: one that raises an Error leaves the tree, the items' flags and the modified mark
// as they were.
#pragma once

#include "HostConfig.h"
#include "ProjectFile.h"

#include "platform/FileStamp.h"

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace tarvik::hostlib {

class Plugin;

class ProjectModel : public QObject {
    Q_OBJECT

public:
    using Id = int32_t;
    enum class Kind { Project, RecycleBin, Folder, Item };

    static constexpr Id kNone = -1;
    static constexpr Id kProject = 0;
    static constexpr Id kRecycleBin = 1;
    // Where add and move put a node when no position is given: after the last child.
    static constexpr int kAtEnd = -1;

    // An empty, unmodified project without a file. The plug-in and the configuration must
    // outlive the model.
    ProjectModel(Plugin& plugin, const HostConfig& config, QObject* parent = nullptr);
    ~ProjectModel() override;

    // ---- The project as a whole --------------------------------------------------------------

    // Forgets the open project (its items are dropped from the plug-in) and starts an empty
    // one without a file.
    void newProject();
    // Opens the project file, restoring every item through the plug-in. Raises an Error naming
    // the file (missing, damaged, written by a newer program) or the item the plug-in cannot
    // make; the open project then stays as it was.
    void open(const QString& path);
    // Saves the project atomically under its lock into the path (empty: the file it came from)
    // and makes that its file; clears the modified mark. Raises an Error when there is no file
    // to save to or the file cannot be written (the project stays modified), and when another
    // program changed the project's own file since it was opened or saved here (items added by
    // tarvik-cli, say), unless overwrite is set: a host asks the user first.
    void save(const QString& path = QString(), bool overwrite = false);
    // Whether another program changed or removed the project's file since it was opened or
    // saved here.
    bool changedOnDisk() const;
    // The project as its file holds it; save writes this.
    ProjectFile toFile() const;
    const QString& filePath() const { return m_filePath; }

    // The project information as its JSON object (the fields of projectInfoFields()).
    const QJsonObject& projectInfo() const { return m_projectInfo; }
    // Raises an Error naming a field of the wrong kind or an unknown one, changing nothing.
    // Otherwise the plug-in's reports see it from now on and every item's project name is the
    // project's name.
    void setProjectInfo(const QJsonObject& info);

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    const HostConfig& config() const { return m_config; }
    Plugin& plugin() const { return m_plugin; }

    // ---- The tree --------------------------------------------------------------------------

    bool contains(Id node) const;
    Kind kind(Id node) const;
    // kNone for the project and the recycle bin.
    Id parent(Id node) const;
    const std::vector<Id>& children(Id node) const;
    // The position among its siblings; 0 for the two top-level nodes.
    int row(Id node) const;
    // Whether the node is the recycle bin or below it.
    bool isInRecycleBin(Id node) const;
    // An item's caption or a folder's name; the project's name for the project; empty for the
    // recycle bin.
    QString caption(Id node) const;
    // The configured identifier of the project, recycle bin and folders; an item's own type.
    int32_t typeId(Id node) const;
    // The plug-in's item of an item node, null for the other kinds.
    IKxObj* item(Id node) const;
    // The node of an item of the model, kNone for any other.
    Id nodeOf(const IKxObj* item) const;
    // The project's items (not the recycle bin's) in tree order: a folder's content where the
    // folder is, siblings in their order.
    std::vector<Id> items() const;

    // ---- Operations: each raises an Error and changes nothing when it cannot be done ---------

    // A new item of the type made by the plug-in (with its defaults), in the folder (or the
    // project) at the position. The plug-in's reports about its defaults stay with the plug-in
    // (Plugin::takeErrors).
    Id addItem(int32_t typeId, Id folder = kProject, int position = kAtEnd);
    // A new empty folder; the name must not be blank.
    Id addFolder(const QString& name, Id folder = kProject, int position = kAtEnd);
    // An item's caption or a folder's name; the name must not be blank.
    void rename(Id node, const QString& name);
    // Moves a folder or an item of the project into a folder of the project (or the project
    // itself) at the position it will then have there. A folder cannot go into itself or its
    // own content.
    void move(Id node, Id folder, int position = kAtEnd);
    // Swaps the node with its previous or next sibling; false (nothing changed) at the edge.
    bool canMoveUp(Id node) const;
    bool canMoveDown(Id node) const;
    bool moveUp(Id node);
    bool moveDown(Id node);
    // Moves a folder or an item of the project into the recycle bin, marking every item in it
    // deleted (the items' own flag), so that the plug-in no longer edits them.
    bool canRemove(Id node) const;
    void remove(Id node);
    // Puts a folder or an item of the recycle bin's top level back at the end of the folder it
    // was deleted from (the project when that folder is gone or deleted) and clears the items'
    // deleted flags.
    bool canRestore(Id node) const;
    void restore(Id node);
    // Drops everything in the recycle bin; its items are dropped from the plug-in too.
    void emptyRecycleBin();
    // Opens the item's form modally (EditItem) and returns whether the edit changed it; a
    // change marks the project modified. An error the plug-in reports while editing puts the
    // item's parameters back as they were and is raised.
    bool edit(Id node);

signals:
    // The tree changed: nodes came, went, moved or were renamed.
    void treeChanged();
    void modifiedChanged(bool modified);

private:
    struct Node;
    Node& node(Id id) const;
    Id newNode(Kind kind, Id parent);
    // The project and the recycle bin, both empty.
    static std::map<Id, std::unique_ptr<Node>> emptyTree();
    // The plug-in's items of every node, the recycle bin's included.
    std::vector<IKxObj*> allItems() const;
    void changed();
    void dropItems(const std::vector<IKxObj*>& items);
    // A folder or an item of the project (not of the recycle bin).
    bool isMovable(Id id) const;
    // Takes the node from its parent and puts it into the folder at the position.
    void relocate(Id id, Id folder, int position);

    Plugin& m_plugin;
    const HostConfig& m_config;
    std::map<Id, std::unique_ptr<Node>> m_nodes;
    Id m_nextId = kRecycleBin + 1;
    QString m_filePath;
    FileStamp m_stamp; // of m_filePath when it was opened or saved
    QJsonObject m_projectInfo;
    bool m_modified = false;
};

} // namespace tarvik::hostlib

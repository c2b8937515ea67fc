// A project as a host keeps it: the project information and a tree of folders and items, each
// item as its type, flags, project name and parameter entries, with a recycle bin of deleted
// folders and items. Stored as compact JSON, one folder or item a line, and saved atomically.
#pragma once

#include "Params.h"
#include "ProjectInfoFile.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tarvik::hostlib {

struct StoredItem {
    int32_t typeId = -1;
    bool modified = false;
    bool deleted = false;
    bool isScheme = false;
    QString prjName;
    std::vector<ParamEntry> params;

    QString caption() const;

    friend bool operator==(const StoredItem&, const StoredItem&) = default;
};

// A folder or an item of the tree.
struct StoredNode {
    bool isFolder = false;
    QString name;                     // a folder's name
    StoredItem item;                  // an item's state
    std::vector<StoredNode> children; // a folder's content, in order
    // Only for a folder: its number in the file, which the recycle bin's nodes name as the
    // place they came from. Any numbers unique in the project will do; save numbers anew.
    int32_t folderId = 0;
    // Only for a node directly in the recycle bin: the folderId of the folder it was deleted
    // from; 0 is the project itself, and so is a folder the project no longer has.
    int32_t deletedFrom = 0;

    static StoredNode folder(const QString& name, std::vector<StoredNode> children = {});
    static StoredNode leaf(const StoredItem& item);
};

struct ProjectFile {
    // The file's format: 1 was a flat list of items; 2 adds folders and the recycle bin. A file
    // of a newer format is refused, so that nothing this program does not know is lost.
    static constexpr int kFormatVersion = 2;

    std::optional<ProjectInfo> project; // the "project" field: information for reports
    QJsonObject projectJson;            // the same, as it is written back
    std::vector<StoredNode> nodes;      // the project's own folders and items, in order
    std::vector<StoredNode> recycleBin; // deleted folders and items, the latest last

    // The items of the project (not of the recycle bin) in tree order: a folder's content
    // where the folder is, siblings in their order. Pointers into nodes.
    std::vector<StoredItem*> items();
    std::vector<const StoredItem*> items() const;

    // Raises an Error naming the file and what is wrong; the file is left as it is. A file
    // without folders (format 1, or no format number) loads as a project of items only.
    static ProjectFile load(const QString& path);
    // Writes the file atomically, without taking the project's lock.
    void save(const QString& path) const;
    // Saves under the project's lock; the file need not exist yet. beforeWrite runs under the
    // lock first and may raise an Error to write nothing.
    void saveLocked(const QString& path, const std::function<void()>& beforeWrite = {}) const;

    // Loads the project, lets change alter it and saves it, while other runs that change the
    // same project wait for their turn (the lock file is the project file's own path, links
    // resolved, with kLockSuffix).
    // Raises an Error when the turn does not come within kLockTimeoutMs.
    static ProjectFile update(const QString& path, const std::function<void(ProjectFile&)>& change);
    // Adds the items at the end of the project's top level under the same lock, without
    // reading the items already there when the file is in the layout save writes; the number
    // of the project's items afterwards (as items() counts them).
    static size_t append(const QString& path, const std::vector<StoredItem>& added);
    // Replaces item number (1-based, as items() counts) under the lock with after, provided it
    // still is before: an item changed, moved or deleted by another program meanwhile is not
    // overwritten, and the Error says so.
    static void replaceItem(const QString& path, size_t number, const StoredItem& before,
                            const StoredItem& after);

    static constexpr const char* kLockSuffix = ".lock";
    // Runs work while this run holds the project's lock; the project must exist.
    static void withLock(const QString& path, const std::function<void()>& work);
    static constexpr int kLockTimeoutMs = 5000;
};

// The item's state as a host stores it.
StoredItem storeItem(IKxObj& item);
// A new item of the stored type with the stored state; raises an Error when the plug-in
// cannot make it.
IKxObj& restoreItem(IPrjMgr& manager, const StoredItem& stored);

} // namespace tarvik::hostlib

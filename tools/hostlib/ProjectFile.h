// A project: the items a host keeps, each as its type, flags, project name and parameter
// entries, stored as JSON and saved atomically.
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
};

struct ProjectFile {
    std::optional<ProjectInfo> project; // the "project" field: information for reports
    QJsonObject projectJson;            // the same, as it is written back
    std::vector<StoredItem> items;

    // Raises an Error naming the file and what is wrong; the file is left as it is.
    static ProjectFile load(const QString& path);
    void save(const QString& path) const;

    // Loads the project, lets change alter it and saves it, while other runs that change the
    // same project wait for their turn (the lock file is the project file's own path, links
    // resolved, with kLockSuffix).
    // Raises an Error when the turn does not come within kLockTimeoutMs.
    static ProjectFile update(const QString& path, const std::function<void(ProjectFile&)>& change);
    // Adds the items at the end under the same lock, without reading the items already there
    // when the file is in the layout save writes; the number of items afterwards.
    static size_t append(const QString& path, const std::vector<StoredItem>& added);

    static constexpr const char* kLockSuffix = ".lock";
    // Runs work while this run holds the project's lock.
    static void withLock(const QString& path, const std::function<void()>& work);
    static constexpr int kLockTimeoutMs = 5000;
};

// The item's state as a host stores it.
StoredItem storeItem(IKxObj& item);
// A new item of the stored type with the stored state; raises an Error when the plug-in
// cannot make it.
IKxObj& restoreItem(IPrjMgr& manager, const StoredItem& stored);

} // namespace tarvik::hostlib

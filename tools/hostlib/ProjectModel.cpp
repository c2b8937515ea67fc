/*
 * Keeps the open project as a map from id to owned Node. The project (id 0) and the recycle bin
 * (id 1) are the roots, with folders and items below. Item nodes point at objects made by the
 * plug-in's manager, and dropItems gives them back. Each operation checks first, then changes the
 * tree and calls changed, which sets the modified mark and emits treeChanged. open builds a tree
 * aside from a ProjectFile and swaps it in. toFile turns the tree back into a file, and
 * recycle-bin nodes keep the folder they left.
 */
#include "ProjectModel.h"

#include "Plugin.h"

#include "platform/Codepage.h"
#include "platform/Error.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace tarvik::hostlib {

// kind decides which of name and item is used. children is in display order. parent is kNone only
// for the two roots.
struct ProjectModel::Node {
    Kind kind = Kind::Item;
    Id parent = kNone;
    std::vector<Id> children;
    QString name;           // a folder's
    // This is not owned: the manager holds the object until dropItems.
    IKxObj* item = nullptr; // an item's
    // A node directly in the recycle bin: the folder it was deleted from.
    Id deletedFrom = kProject;
};

namespace {

// children returns a reference, so an unknown id needs an object that outlives the call.
const std::vector<ProjectModel::Id> kNoChildren;

} // namespace

// m_nextId starts at 2, so ids 0 and 1 stay with the roots, and ids only grow.
ProjectModel::ProjectModel(Plugin& plugin, const HostConfig& config, QObject* parent)
    : QObject(parent), m_plugin(plugin), m_config(config), m_nodes(emptyTree()) {}

// The items stay in the plug-in's list: a model may go at the end of the process, when the
// plug-in is no longer called.
ProjectModel::~ProjectModel() = default;

std::map<ProjectModel::Id, std::unique_ptr<ProjectModel::Node>> ProjectModel::emptyTree() {
    std::map<Id, std::unique_ptr<Node>> nodes;
    for (auto [id, kind] : {std::pair{kProject, Kind::Project}, {kRecycleBin, Kind::RecycleBin}}) {
        auto top = std::make_unique<Node>();
        top->kind = kind;
        nodes.emplace(id, std::move(top));
    }
    return nodes;
}

// This goes in id order, not tree order, and includes the recycle bin's items.
std::vector<IKxObj*> ProjectModel::allItems() const {
    std::vector<IKxObj*> items;
    for (const auto& [id, n] : m_nodes) {
        if (n->item) {
            items.push_back(n->item);
        }
    }
    return items;
}

// A const method can hand out a writable Node because the map holds nodes through pointers.
ProjectModel::Node& ProjectModel::node(Id id) const {
    auto found = m_nodes.find(id);
    if (found == m_nodes.end()) {
        throw Error(QStringLiteral("The project has no node %1").arg(id));
    }
    return *found->second;
}

// This does not link the node into its parent's children; the caller inserts it at its place.
ProjectModel::Id ProjectModel::newNode(Kind kind, Id parent) {
    Id id = m_nextId++;
    auto created = std::make_unique<Node>();
    created->kind = kind;
    created->parent = parent;
    m_nodes.emplace(id, std::move(created));
    return id;
}

void ProjectModel::changed() {
    setModified(true);
    emit treeChanged();
}

// The signal is emitted only on a real change of the mark.
void ProjectModel::setModified(bool modified) {
    if (m_modified != modified) {
        m_modified = modified;
        emit modifiedChanged(modified);
    }
}

// Every item is flagged first, then the manager removes the flagged ones in one call. Empty input
// skips the call.
void ProjectModel::dropItems(const std::vector<IKxObj*>& items) {
    if (items.empty()) {
        return;
    }
    for (IKxObj* item : items) {
        item->SetInnerDel(true);
    }
    m_plugin.manager().RemoveInnerDeleted();
}

namespace {

QString projectNameOf(const QJsonObject& info) {
    return info.value(QStringLiteral("projectName")).toString();
}

} // namespace

// ---- The project as a whole -------------------------------------------------------------------

void ProjectModel::newProject() {
    // Items are dropped before m_nodes is replaced, because allItems reads the old tree. m_nextId
    // is kept, so old ids are never handed out again.
    dropItems(allItems());
    m_nodes = emptyTree();
    m_filePath.clear();
    m_stamp = {};
    m_projectInfo = {};
    m_plugin.setProjectInfo(ProjectInfo{});
    setModified(false);
    emit treeChanged();
}

void ProjectModel::open(const QString& path) {
    // Taken first: a change while the file is read is seen as a change afterwards.
    const FileStamp stamp = fileStamp(path);
    ProjectFile file = ProjectFile::load(path);
    // This is converted once, and its buffer stays alive while every restored item is given its
    // pointer.
    const QByteArray projectName = toCp936(projectNameOf(file.projectJson));
    // The new tree is built aside and replaces the open one only when every item was made.
    std::map<Id, std::unique_ptr<Node>> nodes = emptyTree();
    // This is a local copy, so a failed open leaves m_nextId unchanged.
    Id nextId = m_nextId;
    std::vector<IKxObj*> made;
    std::map<int32_t, Id> folders; // the file's folder number → the node
    int position = 0;
    const qsizetype errors = m_plugin.errorMark();
    std::function<void(const std::vector<StoredNode>&, Id)> build =
        [&](const std::vector<StoredNode>& stored, Id parent) {
            for (const StoredNode& s : stored) {
                // Ids follow pre-order. For a folder A holding items x and y: A takes nextId, x
                // the next one, and y the one after.
                Id id = nextId++;
                auto n = std::make_unique<Node>();
                n->parent = parent;
                if (s.isFolder) {
                    n->kind = Kind::Folder;
                    n->name = s.name;
                    // This maps the file's folder number to the new id, so recycle-bin nodes can
                    // find the folder they came from.
                    folders.emplace(s.folderId, id);
                } else {
                    // This counts items only, from 1. The third item restored is reported as
                    // "restoring item 3 of path".
                    ++position;
                    n->kind = Kind::Item;
                    n->item = &restoreItem(m_plugin.manager(), s.item);
                    // The item is recorded before the error check, so a failing item is dropped
                    // with the others.
                    made.push_back(n->item);
                    m_plugin.throwIfErrorsSince(
                        errors, QStringLiteral("restoring item %1 of %2").arg(position).arg(path));
                    n->item->SetPrjName(projectName.constData());
                }
                // The parent's node was emplaced before this call recursed, so at finds it.
                nodes.at(parent)->children.push_back(id);
                nodes.emplace(id, std::move(n));
                build(s.children, id);
            }
        };
    try {
        build(file.nodes, kProject);
        build(file.recycleBin, kRecycleBin);
    } catch (...) {
        dropItems(made);
        throw;
    }
    // Where the recycle bin's nodes go back to: a folder of the project, or the project.
    const std::vector<Id>& deleted = nodes.at(kRecycleBin)->children;
    // deleted[i] pairs with file.recycleBin[i] because build appended the bin's top-level nodes in
    // file order.
    for (size_t i = 0; i < deleted.size(); ++i) {
        auto from = folders.find(file.recycleBin[i].deletedFrom);
        Node& n = *nodes.at(deleted[i]);
        n.deletedFrom = kProject;
        if (from != folders.end()) {
            // Only a folder the project itself holds takes them back.
            Id at = from->second;
            // This walks up from the origin folder. If it reaches the bin, the origin was itself
            // deleted, and the node returns to the project instead.
            while (at != kNone && at != kRecycleBin && at != kProject) {
                at = nodes.at(at)->parent;
            }
            if (at == kProject) {
                n.deletedFrom = from->second;
            }
        }
    }
    // This runs before the swap, so these are the old tree's items.
    dropItems(allItems());
    m_nodes = std::move(nodes);
    m_nextId = nextId;
    m_filePath = path;
    m_stamp = stamp;
    m_projectInfo = file.projectJson;
    m_plugin.setProjectInfo(file.project.value_or(ProjectInfo{}));
    setModified(false);
    emit treeChanged();
}

ProjectFile ProjectModel::toFile() const {
    ProjectFile file;
    file.projectJson = m_projectInfo;
    if (!m_projectInfo.isEmpty()) {
        // This can raise for invalid information before any item is stored.
        file.project = ProjectInfo::fromJson(m_projectInfo);
    }
    const QString projectName = projectNameOf(m_projectInfo);
    const qsizetype errors = m_plugin.errorMark();
    std::function<std::vector<StoredNode>(Id)> store = [&](Id parent) {
        std::vector<StoredNode> stored;
        for (Id id : node(parent).children) {
            const Node& n = node(id);
            StoredNode s;
            if (n.kind == Kind::Folder) {
                s = StoredNode::folder(n.name, store(id));
                // The node id serves as folder number. The project's 0 matches no folder id, since
                // folders get ids from 2, so on open it falls back to the project.
                s.folderId = id;
            } else {
                s = StoredNode::leaf(storeItem(*n.item));
                s.item.prjName = projectName;
            }
            if (parent == kRecycleBin) {
                s.deletedFrom = n.deletedFrom; // kProject is the file's 0
            }
            stored.push_back(std::move(s));
        }
        return stored;
    };
    file.nodes = store(kProject);
    file.recycleBin = store(kRecycleBin);
    // Errors are checked once, after both walks.
    m_plugin.throwIfErrorsSince(errors, QStringLiteral("storing the items"));
    return file;
}

void ProjectModel::save(const QString& path, bool overwrite) {
    const QString target = path.isEmpty() ? m_filePath : path;
    if (target.isEmpty()) {
        throw Error(QStringLiteral("The project has no file yet: choose where to save it"));
    }
    // Only the project's own file is compared with the stamp. Saving to another path does not
    // check it.
    const bool ownFile = !m_filePath.isEmpty() && QFileInfo(target).absoluteFilePath() ==
                                                      QFileInfo(m_filePath).absoluteFilePath();
    // toFile is evaluated before saveLocked is called, so an error in storing raises before
    // anything is written.
    toFile().saveLocked(target, [&] {
        if (ownFile && !overwrite && fileStamp(target) != m_stamp) {
            throw Error(QStringLiteral("The project %1 was changed by another program since it "
                                       "was opened here; saving would lose that change")
                            .arg(target));
        }
    });
    // This is reached only when saveLocked returns, so a failed save keeps the old path, stamp and
    // modified mark.
    m_filePath = target;
    m_stamp = fileStamp(target);
    setModified(false);
}

// Without a file this is false.
bool ProjectModel::changedOnDisk() const {
    return !m_filePath.isEmpty() && fileStamp(m_filePath) != m_stamp;
}

void ProjectModel::setProjectInfo(const QJsonObject& info) {
    // This validates before the equality test, so invalid information raises even when it equals
    // the current one. An equal object changes nothing and leaves the mark alone.
    ProjectInfo record = ProjectInfo::fromJson(info);
    if (info == m_projectInfo) {
        return;
    }
    m_projectInfo = info;
    m_plugin.setProjectInfo(record);
    const QByteArray projectName = toCp936(projectNameOf(info));
    // Recycle-bin items get the new name too.
    for (IKxObj* item : allItems()) {
        item->SetPrjName(projectName.constData());
    }
    changed();
}

// ---- The tree ---------------------------------------------------------------------------------

bool ProjectModel::contains(Id id) const {
    return m_nodes.count(id) != 0;
}

ProjectModel::Kind ProjectModel::kind(Id id) const {
    return node(id).kind;
}

ProjectModel::Id ProjectModel::parent(Id id) const {
    return node(id).parent;
}

const std::vector<ProjectModel::Id>& ProjectModel::children(Id id) const {
    auto found = m_nodes.find(id);
    // An unknown id gives an empty list instead of raising.
    return found == m_nodes.end() ? kNoChildren : found->second->children;
}

int ProjectModel::row(Id id) const {
    Id p = parent(id);
    if (p == kNone) {
        return 0;
    }
    const std::vector<Id>& siblings = node(p).children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

bool ProjectModel::isInRecycleBin(Id id) const {
    // This walks up the parents until kNone. node raises if an id along the way is unknown.
    for (Id at = id; at != kNone; at = node(at).parent) {
        if (at == kRecycleBin) {
            return true;
        }
    }
    return false;
}

QString ProjectModel::caption(Id id) const {
    const Node& n = node(id);
    switch (n.kind) {
    case Kind::Project:
        return projectNameOf(m_projectInfo);
    case Kind::RecycleBin:
        return {};
    case Kind::Folder:
        return n.name;
    case Kind::Item:
        return fromCp936(n.item->GetCaption());
    }
    return {};
}

int32_t ProjectModel::typeId(Id id) const {
    const Node& n = node(id);
    switch (n.kind) {
    case Kind::Project:
        return m_config.projectTypeId();
    case Kind::RecycleBin:
        return m_config.recycleBinTypeId();
    case Kind::Folder:
        return m_config.folderTypeId();
    case Kind::Item:
        return n.item->GetTypeId();
    }
    return -1;
}

IKxObj* ProjectModel::item(Id id) const {
    return node(id).item;
}

// This is a linear scan of all nodes, the recycle bin included. Null gives kNone.
ProjectModel::Id ProjectModel::nodeOf(const IKxObj* item) const {
    if (item) {
        for (const auto& [id, n] : m_nodes) {
            if (n->item == item) {
                return id;
            }
        }
    }
    return kNone;
}

std::vector<ProjectModel::Id> ProjectModel::items() const {
    std::vector<Id> found;
    // The walk starts at the project, so the bin's items are left out. For [a, F[b], c] it gives
    // a, b, c.
    std::function<void(Id)> walk = [&](Id parent) {
        for (Id id : node(parent).children) {
            if (node(id).kind == Kind::Item) {
                found.push_back(id);
            } else {
                walk(id);
            }
        }
    };
    walk(kProject);
    return found;
}

// ---- Operations -------------------------------------------------------------------------------

namespace {

QString kindName(ProjectModel::Kind kind) {
    switch (kind) {
    case ProjectModel::Kind::Project:
        return QStringLiteral("the project");
    case ProjectModel::Kind::RecycleBin:
        return QStringLiteral("the recycle bin");
    case ProjectModel::Kind::Folder:
        return QStringLiteral("a folder");
    case ProjectModel::Kind::Item:
        return QStringLiteral("an item");
    }
    return {};
}

// A folder of the project (or the project itself) and a place in it for a node not yet there.
void checkPlace(const ProjectModel& model, ProjectModel::Id folder, int position, int free) {
    using Kind = ProjectModel::Kind;
    // free counts the places available. position may equal free to append, so with 3 children, 3
    // is accepted and 4 raises.
    Kind kind = model.kind(folder);
    if ((kind != Kind::Project && kind != Kind::Folder) || model.isInRecycleBin(folder)) {
        throw Error(QStringLiteral("Folders and items go into the project or one of its "
                                   "folders, not into %1")
                        .arg(kindName(kind)));
    }
    if (position != ProjectModel::kAtEnd && (position < 0 || position > free)) {
        throw Error(
            QStringLiteral("There is no place %1 in a folder of %2 nodes").arg(position).arg(free));
    }
}

void insertAt(std::vector<ProjectModel::Id>& children, ProjectModel::Id id, int position) {
    if (position == ProjectModel::kAtEnd) {
        children.push_back(id);
    } else {
        children.insert(children.begin() + position, id);
    }
}

QString checkedName(const QString& name) {
    // Trimming is only for the check; the name is stored as given.
    if (name.trimmed().isEmpty()) {
        throw Error(QStringLiteral("A name cannot be blank"));
    }
    return name;
}

} // namespace

ProjectModel::Id ProjectModel::addItem(int32_t typeId, Id folder, int position) {
    // The place is checked before CreateItem, so a bad place makes no item.
    checkPlace(*this, folder, position, static_cast<int>(children(folder).size()));
    IKxObj* made = m_plugin.manager().CreateItem(typeId);
    if (!made) {
        throw Error(QStringLiteral("The plug-in cannot make an item of type %1").arg(typeId));
    }
    made->SetPrjName(toCp936(projectNameOf(m_projectInfo)).constData());
    Id id = newNode(Kind::Item, folder);
    node(id).item = made;
    insertAt(node(folder).children, id, position);
    changed();
    return id;
}

ProjectModel::Id ProjectModel::addFolder(const QString& name, Id folder, int position) {
    checkPlace(*this, folder, position, static_cast<int>(children(folder).size()));
    QString checked = checkedName(name);
    Id id = newNode(Kind::Folder, folder);
    node(id).name = checked;
    insertAt(node(folder).children, id, position);
    changed();
    return id;
}

void ProjectModel::rename(Id id, const QString& name) {
    Node& n = node(id);
    if (n.kind != Kind::Folder && n.kind != Kind::Item) {
        throw Error(
            QStringLiteral("Only folders and items are renamed, not %1").arg(kindName(n.kind)));
    }
    QString checked = checkedName(name);
    if (n.kind == Kind::Folder) {
        n.name = checked;
    } else {
        // A caption lives in the item as code page 936 text.
        n.item->SetCaption(toCp936(checked).constData());
    }
    changed();
}

namespace {

// A folder or an item of the project, which the tree's operations may move.
void checkMovable(const ProjectModel& model, ProjectModel::Id id, const char* doing) {
    using Kind = ProjectModel::Kind;
    Kind kind = model.kind(id);
    if ((kind != Kind::Folder && kind != Kind::Item) || model.isInRecycleBin(id)) {
        throw Error(QStringLiteral("Only the project's folders and items are %1, not %2%3")
                        .arg(QLatin1String(doing), kindName(kind),
                             kind == Kind::Folder || kind == Kind::Item
                                 ? QStringLiteral(" of the recycle bin")
                                 : QString()));
    }
}

} // namespace

void ProjectModel::move(Id id, Id folder, int position) {
    checkMovable(*this, id, "moved");
    const Id from = parent(id);
    // When moving within the same folder, the node leaves before it is reinserted, so there is one
    // place fewer. With 3 children, positions 0 to 2 are valid.
    const int free = static_cast<int>(children(folder).size()) - (from == folder ? 1 : 0);
    checkPlace(*this, folder, position, free);
    // If id shows up on the path from the target to its root, the target is id or lies inside it.
    for (Id at = folder; at != kNone; at = parent(at)) {
        if (at == id) {
            throw Error(QStringLiteral("A folder cannot go into itself or its own content"));
        }
    }
    relocate(id, folder, position);
    changed();
}

void ProjectModel::relocate(Id id, Id folder, int position) {
    std::vector<Id>& old = node(parent(id)).children;
    // relocate assumes id is in its parent's children; the callers check first.
    old.erase(std::find(old.begin(), old.end(), id));
    insertAt(node(folder).children, id, position);
    node(id).parent = folder;
}

bool ProjectModel::isMovable(Id id) const {
    return contains(id) && (kind(id) == Kind::Folder || kind(id) == Kind::Item) &&
           !isInRecycleBin(id);
}

bool ProjectModel::canMoveUp(Id id) const {
    return isMovable(id) && row(id) > 0;
}

bool ProjectModel::canMoveDown(Id id) const {
    // A node in the last row cannot move down.
    return isMovable(id) && row(id) + 1 < static_cast<int>(children(parent(id)).size());
}

bool ProjectModel::moveUp(Id id) {
    if (!canMoveUp(id)) {
        return false;
    }
    std::vector<Id>& siblings = node(parent(id)).children;
    int at = row(id);
    std::swap(siblings[at - 1], siblings[at]);
    changed();
    return true;
}

bool ProjectModel::moveDown(Id id) {
    if (!canMoveDown(id)) {
        return false;
    }
    std::vector<Id>& siblings = node(parent(id)).children;
    int at = row(id);
    std::swap(siblings[at], siblings[at + 1]);
    changed();
    return true;
}

namespace {

// This visits in pre-order: the node's own item, then its descendants.
void forEachItem(const ProjectModel& model, ProjectModel::Id id,
                 const std::function<void(IKxObj&)>& visit) {
    if (IKxObj* item = model.item(id)) {
        visit(*item);
    }
    for (ProjectModel::Id child : model.children(id)) {
        forEachItem(model, child, visit);
    }
}

} // namespace

bool ProjectModel::canRemove(Id id) const {
    return isMovable(id);
}

void ProjectModel::remove(Id id) {
    checkMovable(*this, id, "deleted");
    // This is set before relocate, which overwrites parent.
    node(id).deletedFrom = parent(id);
    relocate(id, kRecycleBin, kAtEnd);
    forEachItem(*this, id, [](IKxObj& item) { item.SetDeleted(true); });
    changed();
}

bool ProjectModel::canRestore(Id id) const {
    // Only the bin's top-level nodes qualify, not nodes inside deleted folders.
    return contains(id) && parent(id) == kRecycleBin;
}

void ProjectModel::restore(Id id) {
    if (!canRestore(id)) {
        throw Error(QStringLiteral("Only what lies in the recycle bin itself is restored, not %1")
                        .arg(contains(id) ? kindName(kind(id)) : QStringLiteral("this")));
    }
    Id to = node(id).deletedFrom;
    // The node returns to the project when its origin was erased, is not a folder or the project,
    // or was deleted itself.
    if (!contains(to) || (kind(to) != Kind::Folder && kind(to) != Kind::Project) ||
        isInRecycleBin(to)) {
        to = kProject;
    }
    relocate(id, to, kAtEnd);
    node(id).deletedFrom = kProject;
    forEachItem(*this, id, [](IKxObj& item) { item.SetDeleted(false); });
    changed();
}

void ProjectModel::emptyRecycleBin() {
    if (children(kRecycleBin).empty()) {
        return;
    }
    std::vector<IKxObj*> dropped;
    // Items are collected from the whole bin subtree before anything is dropped.
    forEachItem(*this, kRecycleBin, [&](IKxObj& item) { dropped.push_back(&item); });
    const qsizetype errors = m_plugin.errorMark();
    try {
        dropItems(dropped);
        m_plugin.throwIfErrorsSince(errors, QStringLiteral("dropping the deleted items"));
    } catch (...) {
        // This undoes the flags dropItems set, so the items and nodes stay as they were.
        for (IKxObj* item : dropped) {
            item->SetInnerDel(false);
        }
        throw;
    }
    // This erases depth-first. It removes map entries only, so the bin's own list is cleared
    // afterwards.
    std::function<void(Id)> erase = [&](Id id) {
        for (Id child : node(id).children) {
            erase(child);
        }
        m_nodes.erase(id);
    };
    for (Id id : std::vector<Id>(children(kRecycleBin))) {
        erase(id);
    }
    node(kRecycleBin).children.clear();
    changed();
}

bool ProjectModel::edit(Id id) {
    Node& n = node(id);
    if (n.kind != Kind::Item || isInRecycleBin(id)) {
        throw Error(QStringLiteral("Only the project's items are edited, not %1%2")
                        .arg(kindName(n.kind), n.kind == Kind::Item
                                                   ? QStringLiteral(" of the recycle bin")
                                                   : QString()));
    }
    IKxObj& item = *n.item;
    // The parameters are snapshotted before the form opens, for the rollback below.
    const std::vector<ParamEntry> before = captureParams(item);
    const bool wasModified = item.GetModified();
    // Only this edit's changes count, not the flag the item had.
    item.SetModified(false);
    const qsizetype errors = m_plugin.errorMark();
    m_plugin.manager().EditItem(&item);
    try {
        m_plugin.throwIfErrorsSince(errors, QStringLiteral("editing the item"));
    } catch (...) {
        restoreParams(item, before);
        item.SetModified(wasModified);
        // Putting back the state the item had can only repeat what was said about it before.
        try {
            // The reports since the mark are checked again and any Error from them is dropped, so
            // the edit's error is the one rethrown.
            m_plugin.throwIfErrorsSince(errors, QString());
        } catch (const Error&) {
        }
        throw;
    }
    const bool edited = item.GetModified();
    // The flag is read after being cleared above, so it reflects only this edit. The item's
    // earlier flag is then merged back.
    item.SetModified(wasModified || edited);
    if (edited) {
        changed();
    }
    return edited;
}

} // namespace tarvik::hostlib

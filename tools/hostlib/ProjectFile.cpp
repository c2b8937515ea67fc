#include "ProjectFile.h"

#include "JsonFile.h"

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Error.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QThread>

#include <cmath>
#include <map>

namespace tarvik::hostlib {
namespace {

const QString kFormat = QStringLiteral("tarvik-project");

} // namespace

QString StoredItem::caption() const {
    for (auto it = params.rbegin(); it != params.rend(); ++it) {
        if (it->name.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0) {
            return it->valueText();
        }
    }
    return {};
}

StoredNode StoredNode::folder(const QString& name, std::vector<StoredNode> children) {
    StoredNode node;
    node.isFolder = true;
    node.name = name;
    node.children = std::move(children);
    return node;
}

StoredNode StoredNode::leaf(const StoredItem& item) {
    StoredNode node;
    node.item = item;
    return node;
}

namespace {

template <typename Nodes, typename Item>
void collectItems(Nodes& nodes, std::vector<Item*>& items) {
    for (auto& node : nodes) {
        if (node.isFolder) {
            collectItems(node.children, items);
        } else {
            items.push_back(&node.item);
        }
    }
}

// One line of the file's "items" or "recycleBin" array, before the tree is built.
struct Line {
    StoredNode node;
    int32_t parent = 0; // the folder it is in, 0 for the array's top level
    std::vector<size_t> children;
};

// A whole number in a field that may be missing (then 0).
int32_t wholeNumber(const QJsonObject& object, const char* key, const QString& where) {
    QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined()) {
        return 0;
    }
    double number = value.toDouble(-1);
    if (!value.isDouble() || number != std::floor(number) || number < 0 || number > 2147483647.0) {
        throw Error(QStringLiteral("%1 has no valid \"%2\"").arg(where, QLatin1String(key)));
    }
    return static_cast<int32_t>(number);
}

StoredItem readItem(const QJsonObject& object, const QString& where) {
    StoredItem item;
    QJsonValue typeId = object.value(QStringLiteral("typeId"));
    if (!typeId.isDouble()) {
        throw Error(QStringLiteral("%1 has no type identifier").arg(where));
    }
    item.typeId = typeId.toInt();
    item.modified = object.value(QStringLiteral("modified")).toBool();
    item.deleted = object.value(QStringLiteral("deleted")).toBool();
    item.isScheme = object.value(QStringLiteral("isScheme")).toBool();
    item.prjName = object.value(QStringLiteral("prjName")).toString();
    for (const QJsonValue& entry : object.value(QStringLiteral("params")).toArray()) {
        try {
            item.params.push_back(ParamEntry::fromJson(entry.toObject()));
        } catch (const Error& e) {
            throw Error(QStringLiteral("%1: %2").arg(where, e.message()));
        }
    }
    return item;
}

// The folders and items of one array as a tree. A line names the folder it is in, which must
// come before it in the same array: a file cannot make a folder part of its own content.
std::vector<StoredNode> readTree(const QJsonArray& array, const QString& what,
                                 std::map<int32_t, bool>& folderIds) {
    std::vector<Line> lines;
    std::map<int32_t, size_t> folders; // folder number → its line
    std::vector<size_t> top;
    for (const QJsonValue& value : array) {
        const QString where = QStringLiteral("%1 %2").arg(what).arg(lines.size() + 1);
        const QJsonObject object = value.toObject();
        Line line;
        line.parent = wholeNumber(object, "parent", where);
        if (object.contains(QStringLiteral("folder"))) {
            line.node.isFolder = true;
            line.node.folderId = wholeNumber(object, "folder", where);
            QJsonValue name = object.value(QStringLiteral("name"));
            if (line.node.folderId == 0 || !name.isString()) {
                throw Error(
                    QStringLiteral("%1 is a folder without a number and a name").arg(where));
            }
            line.node.name = name.toString();
            if (!folderIds.emplace(line.node.folderId, true).second) {
                throw Error(QStringLiteral("%1: the folder number %2 is used twice")
                                .arg(where)
                                .arg(line.node.folderId));
            }
        } else {
            line.node.item = readItem(object, where);
        }
        if (line.parent == 0) {
            line.node.deletedFrom = wholeNumber(object, "from", where);
            top.push_back(lines.size());
        } else {
            auto parent = folders.find(line.parent);
            if (parent == folders.end()) {
                throw Error(QStringLiteral("%1 is in folder %2, which does not come before it")
                                .arg(where)
                                .arg(line.parent));
            }
            lines[parent->second].children.push_back(lines.size());
        }
        if (line.node.isFolder) {
            folders[line.node.folderId] = lines.size();
        }
        lines.push_back(std::move(line));
    }
    std::function<StoredNode(size_t)> build = [&](size_t index) {
        StoredNode node = std::move(lines[index].node);
        for (size_t child : lines[index].children) {
            node.children.push_back(build(child));
        }
        return node;
    };
    std::vector<StoredNode> nodes;
    for (size_t index : top) {
        nodes.push_back(build(index));
    }
    return nodes;
}

} // namespace

std::vector<StoredItem*> ProjectFile::items() {
    std::vector<StoredItem*> found;
    collectItems(nodes, found);
    return found;
}

std::vector<const StoredItem*> ProjectFile::items() const {
    std::vector<const StoredItem*> found;
    collectItems(nodes, found);
    return found;
}

ProjectFile ProjectFile::load(const QString& path) {
    QJsonObject root = readJsonObject(path, QStringLiteral("The project"));
    auto bad = [&](const QString& why) {
        return Error(QStringLiteral("The project %1 cannot be read: %2").arg(path, why));
    };
    if (root.value(QStringLiteral("format")).toString() != kFormat) {
        throw bad(QStringLiteral("it is not a project file"));
    }
    // The first projects were written without a number.
    const QJsonValue versionValue = root.value(QStringLiteral("version"));
    const double version = versionValue.isUndefined() ? 1 : versionValue.toDouble(0);
    if (version > kFormatVersion) {
        throw Error(QStringLiteral("The project %1 was written by a newer program in format "
                                   "version %2; this program reads versions 1 to %3 and leaves "
                                   "the file as it is")
                        .arg(path, versionValue.toVariant().toString())
                        .arg(kFormatVersion));
    }
    if (version < 1 || version != std::floor(version)) {
        throw bad(
            QStringLiteral("version %1 is not known").arg(versionValue.toVariant().toString()));
    }
    ProjectFile project;
    try {
        if (root.contains(QStringLiteral("project"))) {
            project.project =
                ProjectInfo::fromJson(root.value(QStringLiteral("project")).toObject());
            project.projectJson = root.value(QStringLiteral("project")).toObject();
        }
        std::map<int32_t, bool> folderIds;
        project.recycleBin = readTree(root.value(QStringLiteral("recycleBin")).toArray(),
                                      QStringLiteral("recycle bin entry"), folderIds);
        project.nodes = readTree(root.value(QStringLiteral("items")).toArray(),
                                 QStringLiteral("item"), folderIds);
        for (StoredNode& node : project.nodes) {
            node.deletedFrom = 0; // only the recycle bin's nodes come from somewhere
        }
    } catch (const Error& e) {
        throw bad(e.message());
    }
    return project;
}

namespace {

QByteArray compactJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// One item as a line of the file; an item of the top level names no folder.
QByteArray itemLine(const StoredItem& item, int32_t parent = 0, int32_t from = 0) {
    QJsonArray params;
    for (const ParamEntry& entry : item.params) {
        params.append(entry.toJson());
    }
    QJsonObject object{
        {QStringLiteral("typeId"), item.typeId},   {QStringLiteral("modified"), item.modified},
        {QStringLiteral("deleted"), item.deleted}, {QStringLiteral("isScheme"), item.isScheme},
        {QStringLiteral("prjName"), item.prjName}, {QStringLiteral("params"), params}};
    if (parent != 0) {
        object.insert(QStringLiteral("parent"), parent);
    }
    if (from != 0) {
        object.insert(QStringLiteral("from"), from);
    }
    return compactJson(object);
}

// The layout save writes: the format line, the project line, the recycle bin's lines, the
// items a line each, the end. The format name is plain ASCII and needs no escapes.
QByteArray headLine() {
    return "{\"format\":\"" + kFormat.toLatin1() +
           "\",\"version\":" + QByteArray::number(ProjectFile::kFormatVersion);
}
const QByteArray kItemsMark = "\n\"items\":[";
const QByteArray kRecycleBinMark = "\n\"recycleBin\":[";
const QByteArray kEnd = "\n]}\n";
// Only a folder's line has this key; JSON escapes the quotes of any text, so no text holds it.
const QByteArray kFolderKey = "\"folder\":";

// Writes a tree a line per node, a folder before its content, numbering the folders as the
// file's lines meet them.
class TreeWriter {
public:
    // Numbers every folder of the trees first, so that a node of the recycle bin can name the
    // project's folder it came from, whose line comes later.
    void number(const std::vector<StoredNode>& nodes) {
        for (const StoredNode& node : nodes) {
            if (node.isFolder) {
                int32_t id = ++m_last;
                m_numbers.emplace(&node, id);
                if (node.folderId != 0) {
                    m_renumbered.emplace(node.folderId, id);
                }
                number(node.children);
            }
        }
    }

    // The lines of the nodes in a folder (parent 0: the array's top level), each followed by a
    // separator, into bytes.
    void write(const std::vector<StoredNode>& nodes, int32_t parent, QByteArray& bytes,
               bool& first) {
        for (const StoredNode& node : nodes) {
            bytes += first ? "\n" : ",\n";
            first = false;
            int32_t from = 0;
            if (parent == 0 && node.deletedFrom != 0) {
                auto found = m_renumbered.find(node.deletedFrom);
                from = found == m_renumbered.end() ? 0 : found->second;
            }
            if (!node.isFolder) {
                bytes += itemLine(node.item, parent, from);
                continue;
            }
            int32_t id = m_numbers.at(&node);
            QJsonObject object{{QStringLiteral("folder"), id}, {QStringLiteral("name"), node.name}};
            if (parent != 0) {
                object.insert(QStringLiteral("parent"), parent);
            }
            if (from != 0) {
                object.insert(QStringLiteral("from"), from);
            }
            bytes += compactJson(object);
            write(node.children, id, bytes, first);
        }
    }

private:
    int32_t m_last = 0;
    std::map<const StoredNode*, int32_t> m_numbers;
    std::map<int32_t, int32_t> m_renumbered; // the caller's folder number → the file's
};

} // namespace

// Compact JSON with one folder or item a line: a project of thousands of items stays a few
// bytes an entry, a change to one item is one changed line, and items are added at the end
// without reading the others (append). The recycle bin comes before the project's items so
// that the items' array is the end of the file.
void ProjectFile::save(const QString& path) const {
    TreeWriter writer;
    writer.number(recycleBin);
    writer.number(nodes);
    QByteArray bytes = headLine();
    if (!projectJson.isEmpty()) {
        bytes += ",\n\"project\":" + compactJson(projectJson);
    }
    if (!recycleBin.empty()) {
        bool first = true;
        bytes += "," + kRecycleBinMark;
        writer.write(recycleBin, 0, bytes, first);
        bytes += "\n]";
    }
    bytes += "," + kItemsMark;
    bool first = true;
    writer.write(nodes, 0, bytes, first);
    bytes += kEnd;
    saveFileAtomically(path, bytes);
}

size_t ProjectFile::append(const QString& path, const std::vector<StoredItem>& added) {
    size_t count = 0;
    withLock(path, [&] {
        QFile file(path);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly)) {
            bytes = file.readAll();
            file.close();
        }
        // Compact JSON holds no raw line breaks, so the first mark is the items' and every line
        // after it is one folder or item of the project.
        qsizetype mark = bytes.indexOf(kItemsMark);
        bool ours = bytes.startsWith(headLine() + ",\n") && bytes.endsWith(kEnd) && mark > 0 &&
                    mark + kItemsMark.size() <= bytes.size() - kEnd.size();
        if (!ours) {
            // Another layout (an older format, a file edited by hand): read, checked, written
            // anew.
            ProjectFile project = load(path);
            for (const StoredItem& item : added) {
                project.nodes.push_back(StoredNode::leaf(item));
            }
            project.save(path);
            count = project.items().size();
            return;
        }
        qsizetype itemsStart = mark + kItemsMark.size();
        qsizetype itemsEnd = bytes.size() - kEnd.size();
        QByteArrayView region(bytes.constData() + itemsStart, itemsEnd - itemsStart);
        bool empty = region.trimmed().isEmpty();
        size_t lines = empty ? 0 : static_cast<size_t>(region.count('\n'));
        size_t existing = lines - static_cast<size_t>(region.count(kFolderKey));
        bytes.truncate(itemsEnd);
        for (const StoredItem& item : added) {
            bytes += empty ? "\n" : ",\n";
            empty = false;
            bytes += itemLine(item);
        }
        bytes += kEnd;
        saveFileAtomically(path, bytes);
        count = existing + added.size();
    });
    return count;
}

namespace {

// Runs work while this run holds the lock file beside the project file at path.
void holdLock(const QString& path, const QString& lockPath, const std::function<void()>& work) {
    QLockFile lock(lockPath);
    // Short polls rather than the lock's own backoff, which sleeps for seconds at a time while
    // the turns of other runs take milliseconds.
    QDeadlineTimer deadline(ProjectFile::kLockTimeoutMs);
    while (!lock.tryLock(0)) {
        if (lock.error() != QLockFile::LockFailedError) {
            throw Error(
                QStringLiteral("Cannot change the project %1: the lock file %2 cannot be made")
                    .arg(path, lockPath));
        }
        if (deadline.hasExpired()) {
            throw Error(
                QStringLiteral("Cannot change the project %1: another program is changing it "
                               "(it holds %2); try again when it is done")
                    .arg(path, lockPath));
        }
        QThread::msleep(20);
    }
    work();
}

} // namespace

void ProjectFile::withLock(const QString& path, const std::function<void()>& work) {
    if (!QFileInfo::exists(path)) {
        load(path); // nothing to lock: loading says why the project cannot be read
    }
    // One lock for the file, whatever link or relative name a run reaches it by.
    holdLock(path, QFileInfo(path).canonicalFilePath() + QLatin1String(kLockSuffix), work);
}

void ProjectFile::saveLocked(const QString& path, const std::function<void()>& beforeWrite) const {
    auto write = [&] {
        if (beforeWrite) {
            beforeWrite();
        }
        save(path);
    };
    if (QFileInfo::exists(path)) {
        withLock(path, write);
        return;
    }
    // A new file has no links to resolve yet; its folder may.
    QFileInfo file(path);
    QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    QString lockPath = (folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') +
                       file.fileName() + QLatin1String(kLockSuffix);
    holdLock(path, lockPath, write);
}

void ProjectFile::replaceItem(const QString& path, size_t number, const StoredItem& before,
                              const StoredItem& after) {
    update(path, [&](ProjectFile& project) {
        std::vector<StoredItem*> items = project.items();
        if (number < 1 || number > items.size() || !(*items[number - 1] == before)) {
            throw Error(QStringLiteral("Item %1 of %2 was changed, moved or deleted by another "
                                       "program meanwhile; nothing was saved")
                            .arg(number)
                            .arg(path));
        }
        *items[number - 1] = after;
    });
}

ProjectFile ProjectFile::update(const QString& path,
                                const std::function<void(ProjectFile&)>& change) {
    ProjectFile project;
    withLock(path, [&] {
        project = load(path);
        change(project);
        project.save(path);
    });
    return project;
}

StoredItem storeItem(IKxObj& item) {
    StoredItem stored;
    stored.typeId = item.GetTypeId();
    stored.modified = item.GetModified();
    stored.deleted = item.GetDeleted();
    stored.isScheme = item.GetIsScheme();
    stored.params = captureParams(item);
    return stored;
}

IKxObj& restoreItem(IPrjMgr& manager, const StoredItem& stored) {
    IKxObj* item = manager.CreateItem(stored.typeId);
    if (!item) {
        throw Error(
            QStringLiteral("The plug-in cannot make an item of type %1").arg(stored.typeId));
    }
    restoreParams(*item, stored.params);
    item->SetModified(stored.modified);
    item->SetDeleted(stored.deleted);
    item->SetIsScheme(stored.isScheme);
    item->SetPrjName(toCp936(stored.prjName).constData());
    return *item;
}

} // namespace tarvik::hostlib

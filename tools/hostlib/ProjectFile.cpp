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

namespace tarvik::hostlib {
namespace {

const QString kFormat = QStringLiteral("tarvik-project");
constexpr int kVersion = 1;

} // namespace

QString StoredItem::caption() const {
    for (auto it = params.rbegin(); it != params.rend(); ++it) {
        if (it->name.compare(QLatin1String("caption"), Qt::CaseInsensitive) == 0) {
            return it->valueText();
        }
    }
    return {};
}

ProjectFile ProjectFile::load(const QString& path) {
    QJsonObject root = readJsonObject(path, QStringLiteral("The project"));
    auto bad = [&](const QString& why) {
        return Error(QStringLiteral("The project %1 cannot be read: %2").arg(path, why));
    };
    if (root.value(QStringLiteral("format")).toString() != kFormat) {
        throw bad(QStringLiteral("it is not a project file"));
    }
    if (root.value(QStringLiteral("version")).toInt() != kVersion) {
        throw bad(QStringLiteral("version %1 is not known").arg(root.value(QStringLiteral("version")).toInt()));
    }
    ProjectFile project;
    try {
        if (root.contains(QStringLiteral("project"))) {
            project.project = ProjectInfo::fromJson(root.value(QStringLiteral("project")).toObject());
            project.projectJson = root.value(QStringLiteral("project")).toObject();
        }
        const QJsonArray items = root.value(QStringLiteral("items")).toArray();
        int position = 0;
        for (const QJsonValue& value : items) {
            ++position;
            QJsonObject object = value.toObject();
            StoredItem item;
            QJsonValue typeId = object.value(QStringLiteral("typeId"));
            if (!typeId.isDouble()) {
                throw Error(QStringLiteral("item %1 has no type identifier").arg(position));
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
                    throw Error(QStringLiteral("item %1: %2").arg(position).arg(e.message()));
                }
            }
            project.items.push_back(item);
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

// One item as a line of the file.
QByteArray itemLine(const StoredItem& item) {
    QJsonArray params;
    for (const ParamEntry& entry : item.params) {
        params.append(entry.toJson());
    }
    return compactJson(QJsonObject{{QStringLiteral("typeId"), item.typeId},
                                   {QStringLiteral("modified"), item.modified},
                                   {QStringLiteral("deleted"), item.deleted},
                                   {QStringLiteral("isScheme"), item.isScheme},
                                   {QStringLiteral("prjName"), item.prjName},
                                   {QStringLiteral("params"), params}});
}

// The layout save writes: the format line, the project line, the items a line each, the end.
// The format name is plain ASCII and needs no escapes.
QByteArray headLine() {
    return "{\"format\":\"" + kFormat.toLatin1() + "\",\"version\":" + QByteArray::number(kVersion);
}
const QByteArray kItemsMark = "\n\"items\":[";
const QByteArray kEnd = "\n]}\n";

} // namespace

// Compact JSON with one item a line: a project of thousands of items stays a few bytes an
// entry, a change to one item is one changed line, and items are added without reading the
// others (append).
void ProjectFile::save(const QString& path) const {
    QByteArray bytes = headLine();
    if (!projectJson.isEmpty()) {
        bytes += ",\n\"project\":" + compactJson(projectJson);
    }
    bytes += "," + kItemsMark;
    bool first = true;
    for (const StoredItem& item : this->items) {
        bytes += first ? "\n" : ",\n";
        first = false;
        bytes += itemLine(item);
    }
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
        // after it is one item.
        qsizetype mark = bytes.indexOf(kItemsMark);
        bool ours = bytes.startsWith(headLine() + ",\n") && bytes.endsWith(kEnd) && mark > 0 &&
                    mark + kItemsMark.size() <= bytes.size() - kEnd.size();
        if (!ours) {
            // Another layout (an older save, a file edited by hand): read, checked, written anew.
            ProjectFile project = load(path);
            project.items.insert(project.items.end(), added.begin(), added.end());
            project.save(path);
            count = project.items.size();
            return;
        }
        qsizetype itemsStart = mark + kItemsMark.size();
        qsizetype itemsEnd = bytes.size() - kEnd.size();
        QByteArrayView region(bytes.constData() + itemsStart, itemsEnd - itemsStart);
        bool empty = region.trimmed().isEmpty();
        size_t existing = empty ? 0 : static_cast<size_t>(region.count('\n'));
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

void ProjectFile::withLock(const QString& path, const std::function<void()>& work) {
    if (!QFileInfo::exists(path)) {
        load(path); // nothing to lock: loading says why the project cannot be read
    }
    // One lock for the file, whatever link or relative name a run reaches it by.
    QString lockPath = QFileInfo(path).canonicalFilePath() + QLatin1String(kLockSuffix);
    QLockFile lock(lockPath);
    // Short polls rather than the lock's own backoff, which sleeps for seconds at a time while
    // the turns of other runs take milliseconds.
    QDeadlineTimer deadline(kLockTimeoutMs);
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

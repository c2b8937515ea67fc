#include "ProjectFile.h"

#include "JsonFile.h"

#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Error.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLockFile>
#include <QThread>

namespace tarvik::cli {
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

void ProjectFile::save(const QString& path) const {
    QJsonArray items;
    for (const StoredItem& item : this->items) {
        QJsonArray params;
        for (const ParamEntry& entry : item.params) {
            params.append(entry.toJson());
        }
        items.append(QJsonObject{{QStringLiteral("typeId"), item.typeId},
                                 {QStringLiteral("modified"), item.modified},
                                 {QStringLiteral("deleted"), item.deleted},
                                 {QStringLiteral("isScheme"), item.isScheme},
                                 {QStringLiteral("prjName"), item.prjName},
                                 {QStringLiteral("params"), params}});
    }
    QJsonObject root{{QStringLiteral("format"), kFormat},
                     {QStringLiteral("version"), kVersion},
                     {QStringLiteral("items"), items}};
    if (!projectJson.isEmpty()) {
        root.insert(QStringLiteral("project"), projectJson);
    }
    saveFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

ProjectFile ProjectFile::update(const QString& path,
                                const std::function<void(ProjectFile&)>& change) {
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
    ProjectFile project = load(path);
    change(project);
    project.save(path);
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
        throw Error(QStringLiteral("The plug-in cannot make an item of type %1").arg(stored.typeId));
    }
    restoreParams(*item, stored.params);
    item->SetModified(stored.modified);
    item->SetDeleted(stored.deleted);
    item->SetIsScheme(stored.isScheme);
    item->SetPrjName(toCp936(stored.prjName).constData());
    return *item;
}

} // namespace tarvik::cli

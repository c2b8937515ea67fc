#include "Defaults.h"

#include "KxObj.h"

#include "output/util/Folders.h"
#include "platform/FileStamp.h"
#include "platform/IniFile.h"

#include <QHash>

#include <memory>
#include <mutex>

namespace tarvik {
namespace {

// The four base entries come first in every parameter list and are never stored as defaults.
constexpr int kFirstModuleEntry = 4;

// One version of the file as it was read: its sections' values, each section prepared for
// lookups the first time an item asks for it.
struct StoredDefaults {
    QString path;
    FileStamp stamp;
    IniFile file;
    QHash<QString, QHash<QString, QString>> sections;

    const QHash<QString, QString>& section(const QString& name) {
        QString key = IniFile::keyOf(name);
        auto found = sections.find(key);
        if (found == sections.end()) {
            found = sections.insert(key, file.sectionValues(name));
        }
        return *found;
    }
};

std::mutex& cacheMutex() {
    static std::mutex mutex;
    return mutex;
}

std::unique_ptr<StoredDefaults>& cache() {
    static std::unique_ptr<StoredDefaults> stored;
    return stored;
}

} // namespace

QString defaultsFilePath() {
    return TmpFolder() + QStringLiteral("update.ini");
}

void ForgetStoredDefaults() {
    std::lock_guard lock(cacheMutex());
    cache().reset();
}

bool SaveItemDefaults(TKxObj& item, const QString& section) {
    item.WriteToParamList();
    TMyList& list = item.ParamList();
    // Read afresh: another program may have changed other sections since the cache was made.
    IniFile file(defaultsFilePath());
    for (int i = kFirstModuleEntry; i < list.Count(); ++i) {
        const QString& name = list.Names(i);
        std::optional<TMyrecord> entry = list.Find(name);
        file.writeString(section, name, entry->value.toText());
    }
    // Forgotten before the save too: a save that fails half-way must not leave a cache that
    // a file of the same size and time might pass for.
    ForgetStoredDefaults();
    file.save();
    ForgetStoredDefaults();
    return true;
}

bool LoadItemDefaults(TKxObj& item, const QString& section) {
    item.WriteToParamList();
    TMyList& list = item.ParamList();
    QHash<QString, QString> values;
    {
        std::lock_guard lock(cacheMutex());
        std::unique_ptr<StoredDefaults>& stored = cache();
        QString path = defaultsFilePath();
        FileStamp stamp = fileStamp(path);
        if (!stored || stored->path != path || stored->stamp != stamp) {
            // The stamp is taken before the read: a change during the read shows next time.
            stored.reset(new StoredDefaults{path, stamp, IniFile(path), {}});
        }
        values = stored->section(section); // shared, not copied
    }
    const int count = list.Count();
    for (int i = kFirstModuleEntry; i < count; ++i) {
        const QString& name = list.Names(i);
        auto found = values.constFind(IniFile::keyOf(name));
        if (found != values.constEnd() && !found->isEmpty()) {
            list.Add(name, *found);
        }
    }
    item.ReadFromParamList();
    return true;
}

} // namespace tarvik

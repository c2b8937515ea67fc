#include "Defaults.h"

#include "KxObj.h"

#include "output/util/Folders.h"
#include "platform/FileStamp.h"
#include "platform/IniFile.h"
#include "platform/TextHash.h"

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
    struct Section {
        QHash<QString, QString> byKey; // by IniFile::keyOf
        // By the names items ask for, found or not, so that a new item costs no folding.
        TextMap<QString> byName;
        // The entries of the last new item: the next new item of the kind has the same.
        TMyList::SharedEntries entries;

        const QString& value(const QString& name) {
            auto found = byName.find(name);
            if (found == byName.end()) {
                found = byName.emplace(name, byKey.value(IniFile::keyOf(name))).first;
            }
            return found->second;
        }
    };

    QString path;
    FileStamp stamp;
    IniFile file;
    TextMap<Section> sections;

    Section& section(const QString& name) {
        auto found = sections.find(name);
        if (found == sections.end()) {
            found = sections.emplace(name, Section{file.sectionValues(name), {}, {}}).first;
        }
        return found->second;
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
    {
        std::lock_guard lock(cacheMutex());
        std::unique_ptr<StoredDefaults>& stored = cache();
        QString path = defaultsFilePath();
        FileStamp stamp = fileStamp(path);
        if (!stored || stored->path != path || stored->stamp != stamp) {
            // The stamp is taken before the read: a change during the read shows next time.
            stored.reset(new StoredDefaults{path, stamp, IniFile(path), {}});
        }
        StoredDefaults::Section& values = stored->section(section);
        const int count = list.Count();
        for (int i = kFirstModuleEntry; i < count; ++i) {
            const QString& name = list.Names(i);
            const QString& value = values.value(name);
            if (!value.isEmpty()) {
                list.Add(name, value);
            }
        }
        list.ShareEntries(values.entries);
    }
    item.ReadFromParamList();
    return true;
}

} // namespace tarvik

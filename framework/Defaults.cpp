#include "Defaults.h"

#include "KxObj.h"

#include "output/util/Folders.h"
#include "platform/IniFile.h"

namespace tarvik {
namespace {

// The four base entries come first in every parameter list and are never stored as defaults.
constexpr int kFirstModuleEntry = 4;

} // namespace

QString defaultsFilePath() {
    return TmpFolder() + QStringLiteral("update.ini");
}

bool SaveItemDefaults(TKxObj& item, const QString& section) {
    item.WriteToParamList();
    TMyList& list = item.ParamList();
    IniFile file(defaultsFilePath());
    for (int i = kFirstModuleEntry; i < list.Count(); ++i) {
        const QString& name = list.Names(i);
        TMyrecord* entry = list.Find(name);
        file.writeString(section, name, entry->value.toText());
    }
    file.save();
    return true;
}

bool LoadItemDefaults(TKxObj& item, const QString& section) {
    item.WriteToParamList();
    TMyList& list = item.ParamList();
    IniFile file(defaultsFilePath());
    const int count = list.Count();
    for (int i = kFirstModuleEntry; i < count; ++i) {
        QString name = list.Names(i);
        QString stored = file.readString(section, name);
        if (!stored.isEmpty()) {
            list.Add(name, stored);
        }
    }
    item.ReadFromParamList();
    return true;
}

} // namespace tarvik

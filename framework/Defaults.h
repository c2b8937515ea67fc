// The defaults file "update.ini" in the tmp folder: one section per module, each key a
// parameter name. Every module's SaveDefaults and LoadDefaults call these with its section.
//
// Every new item loads its defaults, so the file is parsed once per process and kept until it
// changes on disk (its size, times or identity) or is saved here.
#pragma once

#include <QString>

namespace tarvik {

class TKxObj;

QString defaultsFilePath();

// Writes the item's parameters (all but the four base entries) into its section.
bool SaveItemDefaults(TKxObj& item, const QString& section);
// Appends the stored values to the item's parameter list and reads the list back into the
// item; a stored value that does not convert raises an Error naming the key.
bool LoadItemDefaults(TKxObj& item, const QString& section);

// Drops the parsed file, so that the next load reads it again.
void ForgetStoredDefaults();

} // namespace tarvik

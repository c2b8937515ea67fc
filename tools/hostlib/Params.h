// An item's parameter entries as the host stores them, and settings typed by a user.
#pragma once

#include <tarvik/tarvik.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace tarvik::hostlib {

class Plugin;

struct ParamEntry {
    QString name;
    int32_t kind = TPARAM_EMPTY;
    int32_t integer = 0;
    double number = 0;
    QString text;

    friend bool operator==(const ParamEntry&, const ParamEntry&) = default;

    // The value as a user reads it.
    QString valueText() const;
    QJsonObject toJson() const;
    // Raises an Error naming what is wrong with the stored entry.
    static ParamEntry fromJson(const QJsonObject& object);
};

// WriteToParamList, then every entry of the list in order.
std::vector<ParamEntry> captureParams(IKxObj& item);
// Appends the entries to the item's list and reads them into the item.
void restoreParams(IKxObj& item, const std::vector<ParamEntry>& entries);

// Applies KEY=VALUE settings through the parameter list. A key the item does not have is an
// error listing its keys; a value that does not fit the key's kind is an error naming the key.
void applySettings(IKxObj& item, Plugin& plugin, const QStringList& settings);

} // namespace tarvik::hostlib

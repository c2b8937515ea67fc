/*
 * Converts an item's parameters between the plug-in's IParamList, the host's ParamEntry values and
 * JSON. captureParams asks the item to write its list and copies each entry out, decoding names
 * and texts from CP936. restoreParams encodes entries back into the list and has the item read
 * them. applySettings parses KEY=VALUE strings against the captured entries, restores only the
 * changed ones, and checks the plug-in's errors after each step.
 */
#include "Params.h"

#include "HostError.h"
#include "Plugin.h"

#include "platform/Codepage.h"
#include "platform/Numbers.h"

#include <QJsonValue>

#include <cmath>

namespace tarvik::hostlib {
namespace {

// Any kind outside the three valued ones is named empty, so toJson writes it with a null value and
// fromJson reads it back as TPARAM_EMPTY.
QString kindName(int32_t kind) {
    switch (kind) {
    case TPARAM_INTEGER:
        return QStringLiteral("integer");
    case TPARAM_FLOAT:
        return QStringLiteral("float");
    case TPARAM_TEXT:
        return QStringLiteral("text");
    default:
        return QStringLiteral("empty");
    }
}

// The encoded name and text live in local byte arrays, so their pointers stay valid for the whole
// Add call.
void addEntry(IParamList& list, const ParamEntry& entry) {
    QByteArray name = toCp936(entry.name);
    QByteArray text = toCp936(entry.text);
    TParamValue value{entry.kind, entry.integer, entry.number, text.constData()};
    list.Add(name.constData(), &value);
}

} // namespace

QString ParamEntry::valueText() const {
    switch (kind) {
    case TPARAM_INTEGER:
        return QString::number(integer);
    case TPARAM_FLOAT:
        return formatGeneral(number);
    case TPARAM_TEXT:
        return text;
    default:
        return {};
    }
}

QJsonObject ParamEntry::toJson() const {
    QJsonObject object{{QStringLiteral("name"), name}, {QStringLiteral("kind"), kindName(kind)}};
    switch (kind) {
    case TPARAM_INTEGER:
        object.insert(QStringLiteral("value"), integer);
        break;
    case TPARAM_FLOAT:
        object.insert(QStringLiteral("value"), number);
        break;
    case TPARAM_TEXT:
        object.insert(QStringLiteral("value"), text);
        break;
    default:
        object.insert(QStringLiteral("value"), QJsonValue::Null);
    }
    return object;
}

ParamEntry ParamEntry::fromJson(const QJsonObject& object) {
    ParamEntry entry;
    entry.name = object.value(QStringLiteral("name")).toString();
    if (entry.name.isEmpty()) {
        throw Error(QStringLiteral("a parameter entry has no name"));
    }
    QString kind = object.value(QStringLiteral("kind")).toString();
    QJsonValue value = object.value(QStringLiteral("value"));
    // Accepts only whole JSON numbers within the int32 range: 3 or -7 pass, while 2.5 and
    // 2147483648 fall through to the error.
    if (kind == QLatin1String("integer") && value.isDouble() &&
        value.toDouble() == std::floor(value.toDouble()) && std::fabs(value.toDouble()) < 2147483648.0) {
        entry.kind = TPARAM_INTEGER;
        entry.integer = static_cast<int32_t>(value.toDouble());
    } else if (kind == QLatin1String("float") && value.isDouble()) {
        entry.kind = TPARAM_FLOAT;
        entry.number = value.toDouble();
    } else if (kind == QLatin1String("text") && value.isString()) {
        entry.kind = TPARAM_TEXT;
        entry.text = value.toString();
    } else if (kind == QLatin1String("empty")) {
        entry.kind = TPARAM_EMPTY;
    } else {
        // When the kind is absent, the message says the entry has no valid kind or value;
        // otherwise it names the kind that failed.
        throw Error(QStringLiteral("the parameter \"%1\" has no valid %2 value")
                        .arg(entry.name, kind.isEmpty() ? QStringLiteral("kind or") : kind));
    }
    return entry;
}

std::vector<ParamEntry> captureParams(IKxObj& item) {
    item.WriteToParamList();
    IParamList* list = item.GetParamList();
    std::vector<ParamEntry> entries;
    // A missing list yields no entries rather than an error, unlike restoreParams.
    if (!list) {
        return entries;
    }
    for (int32_t i = 0; i < list->Count(); ++i) {
        ParamEntry entry;
        entry.name = fromCp936(list->NameAt(i));
        TParamValue value{};
        // If the value cannot be read, the entry keeps its name with the default empty kind and
        // zero values.
        if (list->ValueAt(i, &value)) {
            entry.kind = value.Kind;
            entry.integer = value.Integer;
            entry.number = value.Float;
            entry.text = value.Kind == TPARAM_TEXT ? fromCp936(value.Text) : QString();
        }
        entries.push_back(entry);
    }
    return entries;
}

void restoreParams(IKxObj& item, const std::vector<ParamEntry>& entries) {
    IParamList* list = item.GetParamList();
    if (!list) {
        throw Error(QStringLiteral("the item has no parameter list"));
    }
    for (const ParamEntry& entry : entries) {
        addEntry(*list, entry);
    }
    item.ReadFromParamList();
}

void applySettings(IKxObj& item, Plugin& plugin, const QStringList& settings) {
    // With no settings, the plug-in is not touched at all.
    if (settings.isEmpty()) {
        return;
    }
    std::vector<ParamEntry> current = captureParams(item);
    // Errors raised while the item wrote its list are reported before any setting is parsed.
    plugin.throwIfErrors(QStringLiteral("listing the item's parameters"));
    std::vector<ParamEntry> changes;
    for (const QString& setting : settings) {
        qsizetype eq = setting.indexOf(QLatin1Char('='));
        // Rejects a setting with no "=" (index -1) or with nothing before it, such as "=5".
        if (eq <= 0) {
            throw UsageError(QStringLiteral("A setting is written KEY=VALUE, not \"%1\"").arg(setting));
        }
        QString key = setting.left(eq).trimmed();
        QString text = setting.mid(eq + 1);
        // Searches from the end, so when the list holds one name twice, the later entry decides
        // the kind. Names are compared trimmed and regardless of case.
        auto known = std::find_if(current.rbegin(), current.rend(), [&](const ParamEntry& e) {
            return e.name.trimmed().compare(key, Qt::CaseInsensitive) == 0;
        });
        if (known == current.rend()) {
            QStringList keys;
            for (const ParamEntry& e : current) {
                if (!keys.contains(e.name)) {
                    keys << e.name;
                }
            }
            throw UsageError(QStringLiteral("The item has no parameter \"%1\"; its parameters are: %2")
                                 .arg(key, keys.join(QStringLiteral(", "))));
        }
        ParamEntry change;
        // The stored spelling of the name is kept, not the key as typed.
        change.name = known->name;
        change.kind = known->kind;
        switch (known->kind) {
        case TPARAM_INTEGER:
            if (auto value = parseInteger(text)) {
                change.integer = *value;
            } else {
                throw UsageError(QStringLiteral("The parameter \"%1\" takes a whole number, not \"%2\"")
                                     .arg(key, text));
            }
            break;
        case TPARAM_FLOAT:
            if (auto value = parseFloat(text)) {
                change.number = *value;
            } else {
                throw UsageError(QStringLiteral("The parameter \"%1\" takes a number, not \"%2\"")
                                     .arg(key, text));
            }
            break;
        // Text and empty parameters both take the value as text, untrimmed.
        default:
            change.kind = TPARAM_TEXT;
            change.text = text;
        }
        changes.push_back(change);
    }
    // Only the changed entries are appended to the list before the item reads it.
    restoreParams(item, changes);
    plugin.throwIfErrors(QStringLiteral("reading the settings"));
}

} // namespace tarvik::hostlib

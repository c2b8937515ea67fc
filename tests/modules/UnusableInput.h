// What the tables of unusable inputs share: a value handed to an item the way a host or a
// project file hands it, and the verdicts of a report that passed.
#pragma once

#include "framework/KxObj.h"

#include <QRegularExpression>
#include <QString>

#include <vector>

namespace tarvik::test {

// The item's own values with one of them replaced through the parameter list: the last entry
// of a key wins when the list is read back.
inline void setThroughParamList(TKxObj& item, const char* key, double value) {
    item.WriteToParamList();
    item.ParamList().Add(QString::fromUtf8(key), value);
    item.ReadFromParamList();
}

// The lines of a report written in the pass style: its verdicts that passed.
template <class Lines> std::vector<QString> passingVerdicts(const Lines& lines) {
    std::vector<QString> passing;
    for (const QString& line : lines) {
        if (line.startsWith(QStringLiteral("2|"))) {
            passing.push_back(line);
        }
    }
    return passing;
}

// Whether a report line is the fail line that stops the report on a value, naming it as `named`
// says and ending with `ending` (any ending when empty).
inline bool isStopLine(const QString& line, const char* named, const QString& ending = {}) {
    return line.startsWith(QStringLiteral("5|计算中止：")) &&
           line.contains(QString::fromUtf8(named)) && line.endsWith(ending);
}

} // namespace tarvik::test

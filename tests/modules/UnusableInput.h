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

} // namespace tarvik::test

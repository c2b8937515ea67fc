// Named report values collected by every report for the approval form.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace tarvik {

struct Trprecord {
    QString name;
    QString value;
    uint8_t flag = 0; // 1: the check passed, or a value to show as it is
};

using TReportValues = std::vector<Trprecord>;

} // namespace tarvik

// The office exports an item hands its data to. They live in the output layer above this one,
// which installs them when the library loads.
#pragma once

#include "MyList.h"
#include "ReportValue.h"

#include <functional>

namespace tarvik {

class RichEdit;

struct OfficeExports {
    // The approval form: (editor of the calling form, item caption, report values).
    std::function<void(RichEdit*, const QString&, const TReportValues&)> approvalForm;
    // The parameter sheet: (editor of the calling form, item caption, parameter table).
    std::function<void(RichEdit*, const QString&, const TMyList&)> paramSheet;
};

OfficeExports& officeExports();

} // namespace tarvik

// The two office documents an item makes besides its report: the approval form in the word
// processor and the parameter sheet in the spreadsheet. Both are left open (made visible) for
// the user to save or print.
#pragma once

#include "ApprovalPlan.h"

#include "framework/MyList.h"
#include "framework/ReportValue.h"

#include <QString>

namespace tarvik {

class RichEdit;

// The pass and fail texts of "para.ini" in the host folder, section "reportPara"; each missing
// file, section or key gives its default.
VerdictTexts ReadVerdictTexts();

// The approval form: the template "报审表.doc" of the host folder filled with the report values
// under the title + "计算报审表". The editor is the source of rich cell content and is
// overwritten. Without a word processor it only says so. A template that cannot be read, or
// whose table lacks a cell the values need, raises an Error naming the template (and the
// cell).
void BuildApprovalForm(RichEdit* editor, const QString& title, const TReportValues& values);

// The parameter sheet: the table's two groups of parameters under the title + "参数表".
// Without a spreadsheet it only says so; any failure is shown as "用Excel打开失败！" with its
// reason. The progress window is completed and hidden in every case.
void BuildParamSheet(const QString& title, const TMyList& table);

// Hands both to the items (OfficeExports); done when the library loads.
void installOfficeExports();

} // namespace tarvik

// How every item's report says that a value cannot describe a real member: one wording per
// rule, so that a reader meets the same sentence whichever item stopped.
#pragma once

#include "platform/Numbers.h"

#include <QString>

#include <span>

namespace tarvik {

class RichEdit;

// "净截面面积A$n$（An=-2000）须为大于零的有限数": what the value is, its key and its value, and the
// rule it breaks. `words` is how the report calls the value; when it is empty or the key
// itself, the key stands alone ("σ=INF须为有限数").
QString UnusableValueText(const QString& words, const UnusableValueError& error);

// How a report calls one of its inputs: the input's key and the report's words for it.
struct InputWords {
    const char* input;
    const char* words;
};

// The words `table` gives for `input`, or the key itself when the table does not name it.
QString WordsOfInput(std::span<const InputWords> table, const QString& input);

// What the reader is to do when the report has nothing more specific to say.
QString ChangeAndRecalculateText();

// The last line of a report that stopped for any other reason (a picture that cannot be read,
// a database that cannot be queried): a report that stopped must not read as finished.
QString ReportStoppedText(const QString& reason);
// Ends the report with that line, in the fail style, for the error being handled.
void WriteReportStopped(RichEdit* editor);

} // namespace tarvik

// The report lines of a welded connection, from the weld kind on: the results of the weld
// checks turned into the report's formulas, values and verdicts.
#pragma once

#include "SteelJoinWeldCalc.h"

#include <QString>

namespace tarvik {

class RichEdit;

// Writes the weld kind, the chapter heading and the butt-weld or fillet-weld section; nothing
// for a weld kind other than 0 to 3, and no fillet-weld section for a force direction other
// than 0 to 2. `bfs` is β_f as the form shows it; the report prints it verbatim.
//
// A fillet or partial-penetration weld whose throat is not positive, or that no throat rule
// covers, ends the report with a line in the fail style that says why and what to change.
// A value that breaks its rule (a zero divisor among them) ends the report with a line in the
// fail style naming the input, then the UnusableValueError travels on: an unfinished report
// must not read as passed.
// The earlier build shows the formulas as pictures below picPath.
void writeWeldChecks(RichEdit* editor, const QString& picPath, const WeldInputs& in,
                     const QString& bfs);

} // namespace tarvik

// The report lines of a steel member check, from the bearing type on: the results of the
// calculation turned into the report's formulas, values and verdicts.
#pragma once

#include "SteelStableCalc.h"

#include <QString>

namespace tarvik {

class RichEdit;

// Writes the bearing type, the strength chapter and the checks of the type; nothing more for
// a type other than 0, 1 or 2. Each section is calculated before its lines are written.
//
// A zero divisor ends the report with a line in the fail style naming the input that must not
// be zero, then the ZeroDivisorError travels on: an unfinished report must not read as passed.
// Any other value that breaks its rule ends it the same way, the line naming the key, its value
// and the rule, and the UnusableValueError travels on.
// A lookup of φ that fails ends the report and its error travels on.
// The earlier build shows the formulas as pictures below picPath.
void writeSteelStableChecks(RichEdit* editor, const QString& picPath, const SteelStableInputs& in,
                            const PhiLookup& lookup);

} // namespace tarvik

// The report lines of a fastened connection, from the chapter heading on: the capacities of
// one ordinary bolt, rivet or anchor bolt turned into the report's formulas and verdicts.
#pragma once

#include "SteelJoinFastenerCalc.h"

#include <QString>

namespace tarvik {

class RichEdit;

// Writes the chapter heading of the fastener kind and its section; nothing for a kind other
// than 0, 1 or 2.
//
// A value that breaks its rule (a zero divisor among them) ends the report with a line in the
// fail style naming the input, then the UnusableValueError travels on: an unfinished report
// must not read as passed.
// The earlier build shows the formulas as pictures below picPath.
void writeFastenerChecks(RichEdit* editor, const QString& picPath, const FastenerInputs& in);

} // namespace tarvik

// The lines of the lattice column's report, written from the inputs and the results of each
// axis: nothing here computes a result, it only prints them and judges the two checks.
#pragma once

#include "LatticeCalc.h"

#include <QString>

namespace tarvik {

class RichEdit;
class UnusableValueError;

// The picture of the arrangement and its connecting elements below the picture folder
// ("Lattice/双肢柱（缀条）.JPG"); empty when none belongs to the combination.
QString LatticePictureFile(int bt, int zt);

// "格构柱肢体采用双肢柱，格构柱的计算长度lox= 6 m，loy= 6 m。"
void WriteLatticeOpening(RichEdit* editor, const LatticeInputs& in);
// The picture of the section, 16 blanks in; nothing when no picture belongs to the combination,
// for a report without its picture is still a report. A picture file that cannot be read
// raises an Error.
void WriteLatticePicture(RichEdit* editor, const QString& picPath, int bt, int zt);
// "（1）y轴的整体稳定验算" or "（2）x轴的整体稳定验算".
void WriteLatticeHeading(RichEdit* editor, LatticeAxis axis);

// An axis section of the arrangement: its lines and the closing verdicts, or, for an axis
// that could not be computed, one line in the fail style naming the input. `designation` is
// the channel or angle of the arrangement; `result` is none only for the y axis of four angles.
void WriteLatticeSection(RichEdit* editor, LatticeAxis axis, const LatticeInputs& in,
                         const QString& designation, const std::optional<AxisResult>& result);

// The limbs a designation names.
enum class LimbKind { Channel, Angle };
// The line that ends a report whose channel or angle the steel tables do not hold (an empty
// designation: none was chosen).
QString LatticeMissingDesignationText(LimbKind kind, const QString& designation);
// The line that ends a report on an input no column can have.
QString LatticeUnusableValueText(const UnusableValueError& error);
// The line that ends a report which stopped for any other reason.
QString LatticeStoppedText(const QString& reason);

} // namespace tarvik

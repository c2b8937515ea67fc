// The chapters of the rebar support's report, written from the inputs and the computed results:
// nothing here computes a result, it only prints them and judges the three checks.
#pragma once

#include "SteelBracketCalc.h"

#include <QString>

namespace tarvik {

class RichEdit;
class UnusableValueError;

// "一、参数信息": the description of the support, its picture and the input values.
void WriteSteelBracketParameters(RichEdit* editor, const QString& picPath,
                                 const SteelBracketInputs& in, const SteelBracketResults& r);
// "二、支架横梁的计算": loads, load diagrams, strength and deflection with their verdicts.
void WriteSteelBracketBeam(RichEdit* editor, const QString& picPath, const SteelBracketInputs& in,
                           const SteelBracketResults& r);
// "三、支架立柱的计算": the column's stability with its verdict.
void WriteSteelBracketColumn(RichEdit* editor, const QString& picPath, const SteelBracketInputs& in,
                             const SteelBracketResults& r);

// What a reader needs to know of a member to find why its section could not be used.
struct MemberSection {
    int kind = 0;      // section kind
    QString model;     // caption of the rolled model as the form showed it; may be empty
    int modelIndex = 0; // the model's typeid
    double D = 0;      // tube outer diameter, mm
    double d = 0;      // tube inner diameter, mm
};

// The line that ends a report whose calculation stopped on a value that breaks its rule (a zero
// divisor among them): which member, which value, and what to check. Empty for a value this
// module does not name.
QString SteelBracketUnusableValueText(const UnusableValueError& error, const MemberSection& beam,
                                      const MemberSection& column);
// The line that ends a report which stopped for any other reason.
QString SteelBracketStoppedText(const QString& reason);

} // namespace tarvik

/*
 * Writes the check section of the steel strength and stability report, after the bearing-type
 * heading. writeChecks chooses by BearType. Tension writes axial strength and then the tension
 * slenderness. Compression writes axial strength and then slenderness with stability. Bending
 * writes four bending checks. Any other value writes nothing. The writers receive results already
 * computed by SteelStableCalc and print inputs and results through R, with each verdict styled by
 * its pass flag. writeSteelStableChecks catches what a computation raises, ends the report with a
 * fail line naming the input in report words, and rethrows.
 */
#include "SteelStableReport.h"

#include "UnusableValueText.h"

#include "framework/ReportWriter.h"
#include "platform/Edition.h"
#include "platform/Numbers.h"

namespace tarvik {
namespace {

// Indent kinds of the report writer: headings at 1, everything else at 2 (no leading spaces
// but those of the text itself).
constexpr uint8_t kHeadingIndent = 1;
constexpr uint8_t kBodyIndent = 2;

// Every number of this report: three decimals, halves to even, shortest form.
QString R(double value) { return FloatText(3, value); }

QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// Headings use indent kind 1 in the chapter style.
void heading(RichEdit* editor, const char* line) {
    AddLine(editor, text(line), kHeadingIndent, kStyleChapter);
}
void body(RichEdit* editor, const char* line) {
    AddLine(editor, text(line), kBodyIndent, kStyleBody);
}
void body(RichEdit* editor, const char* pattern, std::initializer_list<FormatArg> args) {
    AddLineFmt(editor, text(pattern), args, kBodyIndent, kStyleBody);
}
// A fail line is written in the fail style whatever any check decided; it is used for aborts and
// for checks that cannot go on.
void fail(RichEdit* editor, const char* pattern, std::initializer_list<FormatArg> args) {
    AddLineFmt(editor, text(pattern), args, kBodyIndent, kStyleFail);
}
// A verdict: the pass text in green when the check passes, the fail text in red otherwise.
void verdict(RichEdit* editor, bool passes, const char* passPattern, const char* failPattern,
             std::initializer_list<FormatArg> args) {
    // Example: passes = true writes the pass pattern in the pass style, and false writes the fail
    // pattern in the fail style, with the same arguments.
    AddLineFmt(editor, text(passes ? passPattern : failPattern), args, kBodyIndent,
               passes ? kStylePass : kStyleFail);
}

// A formula line, or in the earlier build its picture in the folder "SteelStable".
void formula(RichEdit* editor, const QString& picPath, const char* picture, const char* line) {
    // The picture name is placed under picPath in the folder "SteelStable/"; the text line goes
    // with it.
    AddFormula(editor, picPath, QStringLiteral("SteelStable/") + text(picture), text(line));
}

// The words in which the axial strength section of a tension and of a compression member
// differ.
struct AxialWords {
    const char* member;
    const char* formula;
    const char* force;
    const char* stress;
    const char* strength;
    const char* netPass;
    const char* netFail;
    const char* jointForce;
};

// The number of %s in each pattern must match what writeAxialStrength passes: one in the force
// lines, three in the stress line, one in the strength line, and two in each verdict.
constexpr AxialWords kTensionWords{
    "1、轴心受拉构件的强度，可按下式计算：",
    "     σ = N/A$n$ ≤ f",
    "式中  N──轴心拉力,取 N= %s kN；",
    "轴心受拉构件的强度σ= N / A$n$ = %s×10#3# / %s = %s N/mm#2#；",
    "            f──钢材的抗拉强度设计值，取 f= %s N/mm#2#；",
    "由于轴心受拉构件强度σ= %s N/mm#2#≤承载力设计值f=%s N/mm#2#,故满足要求！",
    "由于轴心受拉构件强度σ= %s N/mm#2#＞承载力设计值f=%s N/mm#2#,故不满足要求！",
    "      式中  N──轴心拉力,取 N= %s kN；",
};

constexpr AxialWords kCompressionWords{
    "1、轴心受压构件的强度，可按下式计算：",
    "    σ = N/A$n$ ≤ f",
    "式中  N──轴心压力,取 N= %s kN；",
    "轴心受压构件的强度σ= N / A$n$ = %s×10#3# / %s = %s N/mm#2#；",
    "            f──钢材的抗压强度设计值，取 f= %s N/mm#2#；",
    "由于轴心受压构件强度σ= %s N/mm#2#≤承载力设计值f=%s N/mm#2#,故满足要求！",
    "由于轴心受压构件强度σ= %s N/mm#2#＞承载力设计值f=%s N/mm#2#,故不满足要求！",
    "      式中  N──轴心压力,取 N= %s kN；",
};

void writeAxialStrength(RichEdit* e, const QString& pics, const SteelStableInputs& in,
                        const AxialStrength& r, const AxialWords& w) {
    // The earlier build names the force in one wording for both bearing types. Its strength
    // line and verdict name the member type that was checked, as the main build's do: a
    // signed report must not call a compression member one in tension.
    const char* force =
        isEarlyBuild() ? "      式中  N──轴心拉力或轴心压力,取 N= %s kN；" : w.force;
    const char* jointForce =
        isEarlyBuild() ? "      式中  N──轴心拉力或轴心压力,取 N= %s kN；" : w.jointForce;
    // The net-section check prints N, An and σ1 against f2.
    body(e, w.member);
    formula(e, pics, "0_1_1_1.JPG", w.formula);
    body(e, force, {R(in.N)});
    body(e, "      A$n$──净截面面积,取A$n$= %s mm#2#；", {R(in.An)});
    body(e, w.stress, {R(in.N), R(in.An), R(r.sigma1)});
    body(e, w.strength, {R(in.f2)});
    verdict(e, r.netSectionPasses, w.netPass, w.netFail, {R(r.sigma1), R(in.f2)});

    // The joint check prints both candidate stresses, σ2 and then σ3, before the verdict on their
    // maximum.
    body(e, "2、摩擦型高强螺栓连接处的强度，按下面两式计算，取最大值：");
    formula(e, pics, "0_1_2_1.JPG", "    σ = (1-0.5n$1$/n)N/A$n$ ≤ f");
    body(e, jointForce, {R(in.N)});
    body(e, "            A$n$──净截面面积,取A$n$= %s mm#2#；", {R(in.An)});
    // The strength line of the member type is repeated here to introduce f for the joint.
    body(e, w.strength, {R(in.f2)});
    body(e, "            n──在节点或拼接处，构件一端连接的高强螺栓数目,取 n = %s；", {R(in.Num)});
    body(e, "            n$1$──所计算截面(最外列螺栓处)上高强螺栓数目；取 n$1$ = %s；",
         {R(in.num1)});
    // With the numbers N = 100, An = 2000, Num = 4 and num1 = 2, this line reads
    // (1-0.5×2/4)×100×10³/2000 = 37.5.
    body(e, "σ= (1-0.5×n$1$/n)×N/A$n$=(1-0.5×%s/%s)×%s×10#3#/%s=%s N/mm#2#；",
         {R(in.num1), R(in.Num), R(in.N), R(in.An), R(r.sigma2)});
    formula(e, pics, "0_1_2_2.JPG", "    σ = N/A ≤ f");
    body(e, jointForce, {R(in.N)});
    body(e, "            A──构件的毛截面面积，取 A= %s mm#2#；", {R(in.A)});
    body(e, "σ=N/A=%s×10#3#/%s=%s N/mm#2#；", {R(in.N), R(in.A), R(r.sigma3)});
    // The verdict prints σmax, the larger of σ2 and σ3, not either stress separately.
    verdict(e, r.jointPasses,
            "由于计算的最大强度σ$max$ = %s N/mm#2#≤承载力设计值=%s N/mm#2#,故满足要求！",
            "由于计算的最大强度σ$max$ = %s N/mm#2#＞承载力设计值=%s N/mm#2#,故不满足要求！",
            {R(r.sigmaMax), R(in.f2)});
}

// Written after the strength section, so an error in L2, r2 or Rmd ends the report after the
// strength lines.
void writeTensionSlenderness(RichEdit* e, const QString& pics, const SteelStableInputs& in,
                             const Slenderness& r) {
    body(e, "3、受拉构件的长细比，可按下式计算：");
    formula(e, pics, "1_1_3_3.JPG", "    λ= l/i ≤ [λ]");
    body(e, "    式中  l──构件的计算长度,取 l=%s mm；", {R(in.L2)});
    body(e, "          i──构件的回转半径,取 i=%s mm；", {R(in.r2)});
    body(e, "          λ──构件的长细比, λ= l/i= %s/%s = %s；", {R(in.L2), R(in.r2), R(r.lambda)});
    body(e, "          [λ]──构件的允许长细比,取 [λ]=%s ；", {R(in.Rmd)});
    verdict(e, r.passes, "构件的长细比λ= %s ≤[λ] = %s，满足要求！",
            "构件的长细比λ= %s ＞[λ] = %s，不满足要求！", {R(r.lambda), R(in.Rmd)});
}

void writeCompressionStability(RichEdit* e, const QString& pics, const SteelStableInputs& in,
                               const CompressionStability& r) {
    const double lambda = r.slenderness.lambda;
    body(e, "3、轴心受压构件的稳定性按下式计算：");
    formula(e, pics, "1_1_3_1.JPG", "    N/φA$n$ ≤ f");
    body(e, "      式中  N──轴心压力,取 N= %s kN；", {R(in.N)});
    body(e, "            l──构件的计算长度,取 l=%s mm；", {R(in.L2)});
    body(e, "            i──构件的回转半径,取 i=%s mm；", {R(in.r2)});
    body(e, "            λ──构件的长细比, λ= l/i= %s/%s = %s；", {R(in.L2), R(in.r2), R(lambda)});
    body(e, "            [λ]──构件的允许长细比,取 [λ]=%s ；", {R(in.Rmd)});
    // A failing slenderness ends the section, and no φ or stress line is written even when a
    // stress was computed.
    if (!r.slenderness.passes) {
        fail(e, "构件的长细比λ= %s ＞[λ] = %s，不满足要求；", {R(lambda), R(in.Rmd)});
        return;
    }
    // Passing the slenderness is only a step towards the stability check, so it stays black.
    body(e, "构件的长细比λ= %s ≤[λ] = %s，满足要求；", {R(lambda), R(in.Rmd)});
    // Reached when the slenderness passes but no φ was found; the line gives the rounded λr that
    // was looked up.
    if (!r.sigmaS) {
        // Without φ there is no stability check; a stress from a made-up φ would pass it.
        fail(e, "由于按λ= %s 查表得不到轴心受压构件的稳定系数φ，稳定性无法验算，故不满足要求！",
             {R(r.coefficient.lambdaR)});
        return;
    }
    body(e, "            φ──轴心受压构件的稳定系数, λ=l/i计算得到的构件柔度系数作为参数查表得   φ=%s；",
         {R(r.coefficient.phi)});
    body(e, "            A$n$──净截面面积,取A$n$= %s mm#2#；", {R(in.An)});
    body(e, "            f──钢材的抗压强度设计值，取 f= %s N/mm#2#；", {R(in.f2)});
    body(e, "N/(φA$n$)=%s×10#3#/(%s×%s)=%s N/mm#2#；",
         {R(in.N), R(r.coefficient.phi), R(in.An), R(*r.sigmaS)});
    verdict(e, r.passes, "由于σ= %s N/mm#2# ≤承载力设计值f=%s N/mm#2#,故满足要求！",
            "由于σ= %s N/mm#2# ＞　承载力设计值f=%s N/mm#2#,故不满足要求！",
            {R(*r.sigmaS), R(in.f2)});
}

// The four checks are always written in order. Only the third one switches between the x and the y
// formula, by aboutX.
void writeBending(RichEdit* e, const QString& pics, const SteelStableInputs& in, const Bending& r) {
    const char* moments =
        "  式中   M$x$，M$y$──绕x轴和y轴的弯矩，分别取 %s×10#6# N·mm,%s×10#6# N·mm；";
    const char* phiB = "         φ$b$──受弯构件的整体稳定性系数,取φ$b$= %s；";

    body(e, "1、受弯的实腹构件，其抗弯强度可按下式计算：");
    formula(e, pics, "2_1_1_1.JPG", "    M$x$/γ$x$W$nx$ + M$y$/γ$y$W$ny$ ≤ f");
    body(e, moments, {R(in.Mx), R(in.My)});
    body(e, "         γ$x$, γ$y$──对x轴和y轴的截面塑性发展系数，分别取 %s,%s；", {R(in.Rx), R(in.Ry)});
    body(e, "         W$nx$,W$ny$──对x轴和y轴的净截面抵抗矩,分别取 %s mm#3#, %s mm#3#；",
         {R(in.Wnx), R(in.Wny)});
    verdict(e, r.strengthPasses,
            "计算得：M$x$/(γ$x$W$nx$)+M$y$/(γ$y$W$ny$)=%s×10#6#/(%s×%s)+%s×10#6#/(%s×%s)=%s N/mm#2# ≤抗弯强度设计值f=%s N/mm#2#，故满足要求！",
            "计算得：M$x$/(γ$x$W$nx$)+M$y$/(γ$y$W$ny$)=%s×10#6#/(%s×%s)+%s×10#6#/(%s×%s)=%s N/mm#2# ＞抗弯强度设计值f=%s N/mm#2#，故不满足要求！",
            {R(in.Mx), R(in.Rx), R(in.Wnx), R(in.My), R(in.Ry), R(in.Wny), R(r.sigmaM), R(in.f1)});

    body(e, "2、受弯的实腹构件，其抗剪强度可按下式计算：");
    formula(e, pics, "2_1_2_1.JPG", "    τ$max$ = VS/It$w$ ≤ f$v$");
    body(e, "  式中   V──计算截面沿腹板平面作用的剪力,取 V=%s×10#3# N；", {R(in.V)});
    body(e, "         S──计算剪力处以上毛截面对中和轴的面积矩,取 S= %s　mm#3#；", {R(in.s)});
    body(e, "         I──毛截面惯性矩,取 I=%s mm#4#；", {R(in.I)});
    body(e, "         t$w$──腹板厚度,取 t$w$=%s mm；", {R(in.tw)});
    verdict(e, r.shearPasses,
            "计算得：τ$max$ = VS/It$w$ = %s×10#3#×%s/(%s×%s)=%s N/mm#2#≤抗剪强度设计值f$v$ = %s N/mm#2#，故满足要求！",
            "计算得：τ$max$ = VS/It$w$ = %s×10#3#×%s/(%s×%s)=%s N/mm#2#＞抗剪强度设计值f$v$ = %s N/mm#2#，故不满足要求！",
            {R(in.V), R(in.s), R(in.I), R(in.tw), R(r.tau), R(in.fv1)});

    body(e, "3、在最大刚度主平面内受弯的构件，其整体稳定性按下式计算：");
    // The branch must agree with the moduli that bending validated: Wy is required only when
    // aboutX is false.
    if (r.aboutX) {
        formula(e, pics, "2_1_4_1.JPG", "    M$x$/φ$b$W$x$ ≤ f");
        body(e, "  式中   M$x$──绕x轴的弯矩，取 %s×10#6# N·mm；", {R(in.Mx)});
        body(e, phiB, {R(in.Fyb)});
        body(e, "         W$x$──对x轴的毛截面抵抗矩W$x$,取 %s mm#3#；", {R(in.Wx)});
        verdict(e, r.stabilityPasses,
                "计算得：M$x$/φ$b$w$x$ = %s×10#6#/(%s×%s)=%s N/mm#2#≤抗弯强度设计值f= %s N/mm#2#，故满足要求！",
                "计算得：M$x$/φ$b$w$x$ = %s×10#6#/(%s×%s)=%s N/mm#2#＞抗弯强度设计值f= %s N/mm#2#，故不满足要求！",
                {R(in.Mx), R(in.Fyb), R(in.Wx), R(r.sigmaB), R(in.f1)});
    } else {
        formula(e, pics, "2_1_4_1_2.JPG", "    M$y$/φ$b$W$y$ ≤ f");
        body(e, "  式中   M$y$──绕y轴的弯矩，取 %s×10#6# N·mm；", {R(in.My)});
        body(e, phiB, {R(in.Fyb)});
        body(e, "         W$y$──对y轴的毛截面抵抗矩W$y$,取 %s mm#3#；", {R(in.Wy)});
        verdict(e, r.stabilityPasses,
                "计算得：M$y$/φ$b$w$y$ = %s×10#6#/(%s×%s)=%s N/mm#2#≤抗弯强度设计值f= %s N/mm#2#，故满足要求！",
                "计算得：M$y$/φ$b$w$y$ = %s×10#6#/(%s×%s)=%s N/mm#2#＞　抗弯强度设计值f= %s N/mm#2#，故不满足要求！",
                {R(in.My), R(in.Fyb), R(in.Wy), R(r.sigmaB), R(in.f1)});
    }

    // The biaxial check prints Mx with φb·Wx and My with γy·Wny, matching sigmaXY.
    body(e, "4、在两个主平面受弯的工字形截面构件，其整体稳定性按下式计算：");
    formula(e, pics, "2_1_5_1.JPG", "    M$x$/φ$b$W$x$ + M$y$/γ$y$W$ny$ ≤ f");
    body(e, moments, {R(in.Mx), R(in.My)});
    body(e, phiB, {R(in.Fyb)});
    body(e, "         γ$y$──对y轴的截面塑性发展系数，取 %s；", {R(in.Ry)});
    body(e, "         W$x$,W$y$──对x轴和y轴的毛截面抵抗矩,分别取 %s mm#3#, %s mm#3#；",
         {R(in.Wx), R(in.Wy)});
    body(e, "         W$ny$──对y轴的净截面抵抗矩,取 %s mm#3#", {R(in.Wny)});
    verdict(e, r.biaxialPasses,
            "计算得：M$x$/φ$b$w$x$ +M$y$/ γ$y$W$ny$ = %s×10#6#/(%s×%s)+%s×10#6#/(%s×%s)=%s N/mm#2#≤抗弯强度设计值f=%s N/mm#2#，故满足要求！",
            "计算得：M$x$/φ$b$w$x$ +M$y$/ γ$y$W$ny$ = %s×10#6#/(%s×%s)+%s×10#6#/(%s×%s)=%s N/mm#2#＞抗弯强度设计值f=%s N/mm#2#，故不满足要求！",
            {R(in.Mx), R(in.Fyb), R(in.Wx), R(in.My), R(in.Ry), R(in.Wny), R(r.sigmaXY), R(in.f1)});
}

// How the report names an input that must not be zero: its meaning and its symbol.
QString describeInput(const QString& input) {
    // Keys must equal the names given to requireValues and the divisions, including "S" for the
    // field s.
    static constexpr InputWords kNames[] = {
        {"An", "净截面面积A$n$"},
        {"A", "构件的毛截面面积A"},
        {"Num", "构件一端连接的高强螺栓数目n"},
        {"r2", "构件的回转半径i"},
        {"Rx", "对x轴的截面塑性发展系数γ$x$"},
        {"Ry", "对y轴的截面塑性发展系数γ$y$"},
        {"Wnx", "对x轴的净截面抵抗矩W$nx$"},
        {"Wny", "对y轴的净截面抵抗矩W$ny$"},
        {"Wx", "对x轴的毛截面抵抗矩W$x$"},
        {"Wy", "对y轴的毛截面抵抗矩W$y$"},
        {"I", "毛截面惯性矩I"},
        {"tw", "腹板厚度t$w$"},
        {"Fyb", "受弯构件的整体稳定性系数φ$b$"},
        {"N", "构件的轴心压力或轴心拉力N"},
        {"num1", "所计算截面上高强螺栓数目n$1$"},
        {"f2", "钢材的抗拉或抗压强度设计值f"},
        {"L2", "构件的计算长度l"},
        {"Rmd", "构件的允许长细比[λ]"},
        {"Mx", "绕x轴的弯矩M$x$"},
        {"My", "绕y轴的弯矩M$y$"},
        {"V", "计算截面沿腹板平面作用的剪力V"},
        {"S", "毛截面对中和轴的面积矩S"},
        {"f1", "钢材的抗弯强度设计值f"},
        {"fv1", "钢材的抗剪强度设计值f$v$"},
    };
    return WordsOfInput(kNames, input);
}

// Each case writes its member line and heading before computing, so those lines stand in the
// report even when a computation then raises.
void writeChecks(RichEdit* e, const QString& pics, const SteelStableInputs& in,
                 const PhiLookup& lookup) {
    switch (in.BearType) {
    case kBearTension: {
        body(e, "轴心受拉构件。");
        heading(e, "二、强度验算：");
        writeAxialStrength(e, pics, in, axialStrength(in), kTensionWords);
        writeTensionSlenderness(e, pics, in, slenderness(in));
        break;
    }
    case kBearCompression: {
        body(e, "轴心受压构件。");
        heading(e, "二、强度验算：");
        // Computed before any strength line is written, so an error in L2, r2, Rmd or the lookup
        // ends the report right after the heading. axialStrength is computed next, in the call's
        // argument.
        CompressionStability stability = compressionStability(in, lookup);
        writeAxialStrength(e, pics, in, axialStrength(in), kCompressionWords);
        writeCompressionStability(e, pics, in, stability);
        break;
    }
    case kBearBending:
        body(e, "轴心受弯构件。");
        heading(e, "二、强度验算：");
        writeBending(e, pics, in, bending(in));
        break;
    // BearType -1, or any value outside the three constants, writes no section.
    default:
        break;
    }
}

} // namespace

// The handlers are tried in order, so a ZeroDivisorError gets the line saying the input cannot be
// zero. Every handler writes what it writes and then rethrows.
void writeSteelStableChecks(RichEdit* editor, const QString& picPath, const SteelStableInputs& in,
                            const PhiLookup& lookup) {
    try {
        writeChecks(editor, picPath, in, lookup);
    } catch (const ZeroDivisorError& error) {
        fail(editor, "计算中止：%s不能为零，本计算书未完成，不能作为验算依据！",
             {describeInput(error.input())});
        throw;
    } catch (const UnusableValueError& error) {
        fail(editor, "计算中止：%s%s，本计算书未完成，不能作为验算依据！",
             {UnusableValueText(describeInput(error.input()), error), ChangeAndRecalculateText()});
        throw;
    } catch (...) {
        // The earlier build's formulas are pictures, and a report that stopped on one that
        // cannot be read must say so, as the reports with pictures of both builds do.
        if (isEarlyBuild()) {
            // In the main build nothing is added for other exceptions; they travel on unchanged.
            WriteReportStopped(editor);
        }
        throw;
    }
}

} // namespace tarvik

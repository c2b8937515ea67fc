/*
 * Writes chapter two for the chosen fastener kind. writeChecks prints the heading, runs the
 * matching calculation, then prints each formula with its inputs, its results, the outcome lines
 * and the verdict. The pass/fail wording follows the flags the calculation set; nothing here
 * judges a value itself. writeFastenerChecks wraps all of this: on an UnusableValueError it ends
 * the report with a line naming the input in the fastener's own words, then passes every exception
 * on.
 */
#include "SteelJoinFastenerReport.h"

#include "SteelJoinReportText.h"

#include "platform/Edition.h"
#include "platform/Numbers.h"

namespace tarvik {
namespace {

using namespace joinreport;

// A formula line, or in the earlier build its picture in the folder "SteelJoin".
void formula(RichEdit* editor, const QString& picPath, const char* picture, const char* line) {
    // The picture name is looked up under the folder "SteelJoin" of picPath.
    AddFormula(editor, picPath, QStringLiteral("SteelJoin/") + text(picture), text(line));
}

// The shear on the fastener in N, as the checks compare it.
long double shearInNewtons(const FastenerInputs& in) {
    // This is the same product bearingPasses is computed from, so the printed N_v is the compared
    // value.
    return static_cast<long double>(in.CutF) * 1000;
}

// The arithmetic lines print 3.1415, but Nv and Nt are printed from the calculation, which uses
// the full π. Those results therefore differ slightly from hand-working the printed factors.
void writeOrdinaryBolt(RichEdit* e, const QString& pics, const FastenerInputs& in,
                       const ShearAndTension& r) {
    body(e, "1、普通螺栓受剪连接时，每个普通螺栓的承载力设计值，应取抗剪和承压承载力设计值中的较小"
            "者。");
    body(e, "受剪承载力设计值应按下式计算：");
    formula(e, pics, "11_2_1_1.JPG", "    N$v$#b# = n$v$πd#2#f$v$#b#/4");
    body(e, " 式中   d──螺栓杆直径,取 d = %s mm；", {R(in.d)});
    body(e, "        n$v$──受剪面数目，取 n$v$ = %s；", {R(in.Num)});
    body(e, "        f$v$#b#──螺栓的抗剪强度设计值，取 f$v$#b# =%s N/mm#2#；", {R(in.fv)});
    body(e, "计算得：N$v$#b# = %s×3.1415×%s#2#×%s/4=%s N；",
         {R(in.Num), R(in.d), R(in.fv), R(r.Nv)});
    body(e, "承压承载力设计值应按下式计算：");
    formula(e, pics, "11_2_1_2.JPG", "    N$c$#b# = d∑tf$c$#b#");
    body(e, " 式中   d──螺栓杆直径,取 d = %s mm；", {R(in.d)});
    body(e, "        ∑t──在同一受力方向的承压构件的较小总厚度，取 ∑t=%s mm；", {R(in.TotalThick)});
    body(e, "        f$c$#b#──普通螺栓的抗压强度设计值，取 f$c$#b# =%s N/mm#2#；", {R(in.fc)});
    body(e, "计算得：N$c$#b# = %s×%s×%s=%s N；", {R(in.d), R(in.TotalThick), R(in.fc), R(r.Nc)});
    // The smaller of Nv and Nc is printed as the bolt's capacity, but the checks below use Nv and
    // Nc separately.
    body(e, " 故: 普通螺栓的承载力设计值取 %s N；", {R(r.design)});
    body(e, "2、普通螺栓杆轴方向受拉连接时，每个普通螺栓的承载力设计值应按下式计算：");
    formula(e, pics, "11_2_2_1.JPG", "    N$t$#b# = πd$e$#2#f$t$#b#/4");
    body(e, " 式中   普通螺栓或锚栓在螺纹处的有效直径，取 de= %s mm；", {R(in.de)});
    body(e, "        f$t$#b#──普通螺栓的抗拉强度设计值，取 f$t$#b# =%s N/mm#2#；", {R(in.fm)});
    body(e, "计算得：N$t$#b# = 3.1415×%s#2#×%s / 4 = %s N；", {R(in.de), R(in.fm), R(r.Nt)});
    body(e,
         "3、普通螺栓同时受剪和受拉连接时，每个普通螺栓同时承受剪力和杆轴方向拉力应符合下式要求：");
    formula(e, pics, "11_2_3_1.JPG", "    ((N$v$/N$v$#b#)#2# + (N$t$/N$t$#b#)#2#)#1/2# ≤ 1");
    formula(e, pics, "11_2_3_2.JPG", "    N$v$ ≤ N$c$#b#");
    // CutF is printed twice: once in kN and once as the factor of 10³ N.
    body(e, " 式中   N$v$──普通螺栓所承受的剪力，取 N$v$= %s kN =%s×10#3# N；",
         {R(in.CutF), R(in.CutF)});
    body(e, "        N$t$──普通螺栓所承受的拉力，取 N$t$= %s kN =%s×10#3# N；",
         {R(in.pullF), R(in.pullF)});
    // The line is chosen by ratioPasses. Both variants take the same five values in the same
    // order.
    outcome(
        e, r.ratioPasses,
        "[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(%s×10#3#/%s)#2#+(%s×10#3#/%s)#2#]#1/2# = %s ≤ 1；",
        "[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(%s×10#3#/%s)#2#+(%s×10#3#/%s)#2#]#1/2# = %s ＞　1；",
        {R(in.CutF), R(r.Nv), R(in.pullF), R(r.Nt), R(r.ratio)});
    outcome(e, r.bearingPasses, "N$v$ = %s N ≤ N$c$#b# = %s N；", "N$v$ = %s N ＞ N$c$#b# = %s N；",
            {R(shearInNewtons(in)), R(r.Nc)});
    // The verdict follows passes, so it fails when either the combined ratio or the bearing check
    // fails.
    verdict(e, r.passes, "所以，普通螺栓承载力验算满足要求！",
            "所以，普通螺栓承载力验算不满足要求！");
}

// Same layout as the ordinary bolt. Here d is the rivet-hole diameter d_0, and the tension formula
// uses d in place of de.
void writeRivet(RichEdit* e, const QString& pics, const FastenerInputs& in,
                const ShearAndTension& r) {
    body(e, "1、铆钉受剪连接时，每个铆钉的承载力设计值，应取抗剪和承压承载力设计值中的较小者。");
    body(e, "受剪承载力设计值应按下式计算：");
    formula(e, pics, "12_2_1_1.JPG", "    N$v$#r# = n$v$πd$0$#2#f$v$#r#/4");
    body(e, " 式中   d$0$──铆钉孔直径,取 d$0$ = %s mm；", {R(in.d)});
    body(e, "        n$v$──受剪面数目，取 n$v$ = %s；", {R(in.Num)});
    body(e, "        f$v$#r#──铆钉的抗剪强度设计值，取 f$v$#r# =%s N/mm#2#；", {R(in.fv)});
    body(e, "铆钉的受剪承载力设计值：N$v$#r# = %s×3.1415×%s#2#×%s/4=%s N",
         {R(in.Num), R(in.d), R(in.fv), R(r.Nv)});
    body(e, "承压承载力设计值应按下式计算：");
    formula(e, pics, "12_2_1_2.JPG", "    N$c$#r# = d$0$∑tf$c$#r#");
    body(e, " 式中   d$0$──铆钉孔直径,取 d$0$ = %s mm；", {R(in.d)});
    body(e, "        ∑t──在同一受力方向的承压构件的较小总厚度，取 ∑t=%s mm；", {R(in.TotalThick)});
    body(e, "        f$c$#r#──铆钉的抗压强度设计值，取 f$c$#r# =%s N/mm#2#；", {R(in.fc)});
    body(e, "铆钉的承压力设计值：N$c$#r# = %s×%s×%s=%s N",
         {R(in.d), R(in.TotalThick), R(in.fc), R(r.Nc)});
    body(e, " 故: 铆钉的承载力设计值取 %s N。", {R(r.design)});
    body(e, "2、铆钉杆轴方向受拉连接时，每个铆钉的承载力设计值应按下式计算：");
    formula(e, pics, "12_2_2_1.JPG", "    N$t$#r# = πd$0$#2#f$t$#r#/4");
    body(e, " 式中   d$0$──铆钉孔直径,取 d$0$ = %s mm；", {R(in.d)});
    body(e, "        f$t$#r#──普通螺栓的抗拉强度设计值，取 f$t$#r# =%s N/mm#2#；", {R(in.fm)});
    body(e, "计算得：N$t$#r# = 3.1415×%s#2#×%s / 4 = %s N；", {R(in.d), R(in.fm), R(r.Nt)});
    body(e, "3、铆钉同时受剪和受拉连接时，每个铆钉同时承受剪力和杆轴方向拉力应符合下式要求：");
    formula(e, pics, "12_2_3_1.JPG", "    ((N$v$/N$v$#r#)#2# + (N$t$/N$t$#r#)#2#)#1/2# ≤ 1");
    formula(e, pics, "12_2_3_2.JPG", "    N$v$ ≤ N$c$#r#");
    body(e, " 式中   N$v$──铆钉所承受的剪力，取 N$v$= %s kN =%s×10#3# N；",
         {R(in.CutF), R(in.CutF)});
    body(e, "        N$t$──铆钉所承受的拉力，取 N$t$= %s kN =%s×10#3# N；",
         {R(in.pullF), R(in.pullF)});
    outcome(
        e, r.ratioPasses,
        "[(N$v$/N$v$#r#)#2#+(N$t$/N$t$#r#)#2# ]#1/2#=[(%s×10#3#/%s)#2#+(%s×10#3#/%s)#2# ]#1/2# = %s ≤ 1；",
        "[(N$v$/N$v$#r#)#2#+(N$t$/N$t$#r#)#2#]#1/2#=[(%s×10#3#/%s)#2#+(%s×10#3#/%s)#2# ]#1/2# = %s ＞ 1；",
        {R(in.CutF), R(r.Nv), R(in.pullF), R(r.Nt), R(r.ratio)});
    outcome(e, r.bearingPasses, "N$v$ = %s N ≤ N$c$#r# = %s N；", "N$v$ = %s N ＞ N$c$#r# = %s N；",
            {R(shearInNewtons(in)), R(r.Nc)});
    verdict(e, r.passes, "所以，铆钉承载力验算满足要求！", "所以，铆钉承载力验算不满足要求！");
}

// An anchor bolt is checked for tension only. The verdict line itself carries the capacity and the
// load in N.
void writeAnchorBolt(RichEdit* e, const QString& pics, const FastenerInputs& in,
                     const AnchorTension& r) {
    body(e, "锚栓杆轴方向受拉连接时，每个锚栓的承载力设计值应按下式计算：");
    formula(e, pics, "13_2_1_1.JPG", "    N$t$#a# = πd$e$#2#f$t$#a#/4");
    body(e, " 式中   de──锚栓在螺纹处的有效直径,取 de=%s mm；", {R(in.de)});
    body(e, "        f$t$#a#──锚栓的抗拉强度设计值，取 f$t$#a# =%s N/mm#2#；", {R(in.fm)});
    body(e, "锚栓的受拉承载力设计值 N$t$#a#=3.1415×%s#2#×%s/4=%s N", {R(in.de), R(in.fm), R(r.Nt)});
    body(e, "锚栓杆轴方向受拉连接时，应满足如下条件：");
    formula(e, pics, "13_2_1_2.JPG", "    N$t$#a# ≥ N$t$");
    body(e, " 式中   N$t$──锚栓所承受的拉力，取 N$t$=%s kN=%s×10#3# N；",
         {R(in.pullF), R(in.pullF)});
    // The load is converted with the same ×1000 that anchorTension compares with Nt.
    verdict(e, r.passes,
            "锚栓的受拉承载力设计值 N$t$#a#= %s N ≥ 锚栓所承受的拉力N$t$ = %s N,所以满足要求！",
            "锚栓的受拉承载力设计值 N$t$#a#= %s N ＜ 锚栓所承受的拉力N$t$ = %s N,所以不满足要求！",
            {R(r.Nt), R(static_cast<long double>(in.pullF) * 1000)});
}

// How the report names an input that must not be zero, in the words of the fastener's section.
QString describeInput(const QString& input, int componentType) {
    // Maps the key an UnusableValueError carries to the words of the chosen section. For a rivet,
    // "fv" gives the rivet's shear strength. An anchor bolt takes the bolt wording, and an unknown
    // key is returned unchanged.
    const bool rivet = componentType == kRivet;
    struct Name {
        const char* input;
        const char* bolt;
        const char* rivet;
    };
    static constexpr Name kNames[] = {
        {"d", "螺栓杆直径d", "铆钉孔直径d$0$"},
        {"de", "螺栓在螺纹处的有效直径d$e$", "螺栓在螺纹处的有效直径d$e$"},
        {"Num", "受剪面数目n$v$", "受剪面数目n$v$"},
        {"fv", "螺栓的抗剪强度设计值f$v$#b#", "铆钉的抗剪强度设计值f$v$#r#"},
        {"fm", "普通螺栓的抗拉强度设计值f$t$#b#", "铆钉的抗拉强度设计值f$t$#r#"},
        {"Nv", "受剪承载力设计值N$v$#b#", "受剪承载力设计值N$v$#r#"},
        {"Nt", "受拉承载力设计值N$t$#b#", "受拉承载力设计值N$t$#r#"},
        {"TotalThick", "承压构件的较小总厚度∑t", "承压构件的较小总厚度∑t"},
        {"fc", "普通螺栓的抗压强度设计值f$c$#b#", "铆钉的抗压强度设计值f$c$#r#"},
        {"CutF", "所承受的剪力N$v$", "所承受的剪力N$v$"},
        {"pullF", "所承受的拉力N$t$", "所承受的拉力N$t$"},
        {"Nc", "承压承载力设计值N$c$#b#", "承压承载力设计值N$c$#r#"},
        {"ratio", "同时受剪和受拉的验算值", "同时受剪和受拉的验算值"},
    };
    for (const Name& name : kNames) {
        if (input == QLatin1String(name.input)) {
            return text(rivet ? name.rivet : name.bolt);
        }
    }
    return input;
}

// The heading is written before the calculation runs, so a failing value leaves the heading
// followed by the abort line. A componentType outside the three kinds writes nothing.
void writeChecks(RichEdit* e, const QString& pics, const FastenerInputs& in) {
    switch (in.componentType) {
    case kOrdinaryBolt:
        heading(e, "二、普通螺栓连接计算：");
        writeOrdinaryBolt(e, pics, in, shearAndTension(in));
        break;
    case kRivet:
        heading(e, "二、铆钉连接计算：");
        writeRivet(e, pics, in, shearAndTension(in));
        break;
    case kAnchorBolt:
        heading(e, "二、锚栓连接计算：");
        writeAnchorBolt(e, pics, in, anchorTension(in));
        break;
    default:
        break;
    }
}

} // namespace

// UnusableValueError is caught first, so it gets the named abort line. Every other exception
// writes the stopped line only in the earlier build, and both paths rethrow.
void writeFastenerChecks(RichEdit* editor, const QString& picPath, const FastenerInputs& in) {
    try {
        writeChecks(editor, picPath, in);
    } catch (const UnusableValueError& error) {
        abortLine(editor, describeInput(error.input(), in.componentType), error);
        throw;
    } catch (...) {
        // The earlier build's formulas are pictures, and a report that stopped on one that
        // cannot be read must say so, as the reports with pictures of both builds do.
        if (isEarlyBuild()) {
            WriteReportStopped(editor);
        }
        throw;
    }
}

} // namespace tarvik

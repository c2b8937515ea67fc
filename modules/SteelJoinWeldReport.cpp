/*
 * Writes the weld chapter of the connection report. writeWeldChecks calls writeChecks, which
 * prints the weld kind and the chapter heading. It then sends a butt weld to writeButtWeld, and
 * any other weld through writeFilletWeld to the axial/shear writer or the combined writer, chosen
 * by force direction. Each writer gets its results from the calc functions, prints the symbol
 * lines and the throat line, and then prints either the stresses with a verdict or, when the
 * fillet result has no stress, the line from writeUnusableThroat. Texts that differ between builds
 * go through pick. An UnusableValueError raised anywhere below is caught once at the top, closed
 * with abortLine in the report's words for the input, and rethrown.
 */
#include "SteelJoinWeldReport.h"

#include "SteelJoinReportText.h"

#include "platform/Edition.h"
#include "platform/Numbers.h"

namespace tarvik {
namespace {

using namespace joinreport;

// A formula line, or in the earlier build its picture in the folder "SteelJoin".
void formula(RichEdit* editor, const QString& picPath, const char* picture, const char* line) {
    // The picture name is resolved under the SteelJoin folder below picPath; the text form of the
    // formula is passed along with it.
    AddFormula(editor, picPath, QStringLiteral("SteelJoin/") + text(picture), text(line));
}

// The earlier build's text where it differs from the main build's.
const char* pick(const char* early, const char* main) {
    return isEarlyBuild() ? early : main;
}

void writeButtWeld(RichEdit* e, const QString& pics, const WeldInputs& in, const ButtWeld& r) {
    // square selects the plain σ = N/l_w·t form; inclined adds the θ, τ and f_v lines.
    const bool square = in.FaceType == kFaceSquare;
    const bool inclined = in.FaceType == kFaceInclined;
    body(e, "1、在对接和T形接头中，垂直于轴心拉力或轴心压力的对接焊缝强度，可按下式计算：");
    if (square) {
        formula(e, pics, "1_2_1_11.JPG", "    σ = N/l$w$t ≤ f$t$#w#或f$c$#w#");
    } else {
        formula(e, pics, "1_2_1_1.JPG", "    σ = Nsinθ/l$w$t ≤ f$t$#w#或f$c$#w#");
        formula(e, pics, "1_2_1_2.JPG", "    τ = Ncosθ/l$w$t ≤ f$v$#w#");
    }
    body(e, "式中  σ──对接焊缝正应力计算强度；");
    body(e, "      N ──构件轴心拉力或轴心压力，取 N＝%s kN；", {R(in.N)});
    body(e, "      lw──对接焊缝或角焊缝的计算长度，取 lw=%s mm；", {R(in.lw)});
    if (inclined) {
        body(e, "      θ──作用力与焊缝方向的角度 θ=%s 度；", {R(in.gamma)});
    }
    body(e, "      t ──在对接接头中为连接件的最小厚度；在T形接头中为腹板的厚度,取 t=%s mm；",
         {R(in.t)});
    if (inclined) {
        body(e, "      τ ──剪应力值；");
    }
    body(e, "      f$t$#w#,f$c$#w# ──对接焊缝的抗拉或抗压强度设计值，取 %s N/mm#2#；", {R(in.f2)});
    if (inclined) {
        body(e, "      f$v$#w# ──对接焊缝的抗剪强度设计值，取 %s N/mm#2#。", {R(in.f)});
    }
    if (square) {
        body(e,
             pick("正应力 σ  = %s×10#3#/(%s×%s)=%s N/mm#2#；",
                  "正应力 σ = %s×10#3#/(%s×%s)=%s N/mm#2#；"),
             {R(in.N), R(in.lw), R(in.t), R(r.sigma)});
    } else {
        body(e, "正应力 σ  = %s×10#3#×sin(%s#o#)/(%s×%s)=%s N/mm#2#；",
             {R(in.N), R(in.gamma), R(in.lw), R(in.t), R(r.sigma)});
    }
    if (inclined) {
        body(e, "剪应力 τ  = %s×10#3#×cos(%s#o#)/(%s×%s)=%s N/mm#2#；",
             {R(in.N), R(in.gamma), R(in.lw), R(in.t), R(r.tau)});
    }
    // The earlier build leaves a blank line before the verdicts.
    if (isEarlyBuild()) {
        body(e, "");
    }
    // sigmaPasses compares σ with f2, so this verdict quotes f2; the τ verdict quotes f.
    verdict(e, r.sigmaPasses, "正应力 σ=%s N/mm#2# ≤焊缝的强度设计值 %s N/mm#2#，满足条件！",
            "正应力 σ=%s N/mm#2# ＞　焊缝的强度设计值 %s N/mm#2#，不满足条件！",
            {R(r.sigma), R(in.f2)});
    if (inclined) {
        verdict(e, r.tauPasses, "剪应力 τ=%s N/mm#2# ≤焊缝的抗剪强度设计值 %s N/mm#2#，满足条件！",
                "剪应力 τ=%s N/mm#2# ＞　焊缝的抗剪强度设计值 %s N/mm#2#，不满足条件！",
                {R(r.tau), R(in.f)});
    }
    body(e, "");
}

// The line that says how the effective throat was found. A skewed weld without a throat rule
// has none.
void writeThroat(RichEdit* e, const WeldInputs& in, const Throat& throat) {
    // he is formatted once for every case; each case prints only the inputs its rule uses, for
    // example s for 0.75·s, and hf and α for the skewed rules.
    const QString he = R(throat.he);
    switch (throat.rule) {
    case ThroatRule::Fillet:
        body(e,
             pick("      h$e$ ──角焊缝的有效厚度，对直角角焊缝h$e$ = 0.7hf= %s mm；",
                  "      h$e$ ──角焊缝的有效厚度，对直角角焊缝h$e$ = 0.7h$f$= %s mm；"),
             {he});
        break;
    case ThroatRule::SkewedNarrowGap:
        body(e,
             pick("      h$e$ ──角焊缝的有效厚度，由于根部间隙b≤1.5 mm，所以 h$e$ = "
                  "h$f$cos(α/2)#o# = %s×cos(%s /2)#o# = %s mm；",
                  "      h$e$ ──角焊缝的有效厚度，由于根部间隙b≤1.5 mm，所以 h$e$ = h$f$cos(α/2) = "
                  "%s×cos(%s /2) = %s mm；"),
             {R(in.hf), R(in.rfy), he});
        break;
    case ThroatRule::SkewedWideGap:
        body(e,
             pick("      h$e$ ──角焊缝的有效厚度，由于根部间隙b＞1.5 mm且≤5 mm， 所以 h$e$ = (h$f$ "
                  "- b/sinα#o#)cos(α/2)#o# = (%s-%s/sin%s#o#)×cos(%s /2)#o# = %s mm；",
                  "      h$e$ ──角焊缝的有效厚度，由于根部间隙b＞1.5 mm且≤5 mm， 所以 h$e$ = (h$f$ "
                  "- b/sinα)cos(α/2) = (%s-%s/sin%s)×cos(%s /2) = %s mm；"),
             {R(in.hf), R(in.b), R(in.rfy), R(in.rfy), he});
        break;
    case ThroatRule::VGrooveWide:
        body(
            e,
            "      h$e$ ──角焊缝的有效厚度，坡口类型采用V形坡口，且α≥60#o#，，所以 h$e$ = s = %s mm；",
            {he});
        break;
    case ThroatRule::VGrooveNarrow:
        body(
            e,
            "      h$e$ ──角焊缝的有效厚度，坡口类型采用V形坡口，且α＜60#o#，，所以 h$e$ = 0.75s = 0.75×%s=%s mm；",
            {R(in.s), he});
        break;
    case ThroatRule::SingleVOrKGroove:
        body(
            e,
            "      h$e$ ──角焊缝的有效厚度，坡口类型采用单边V形、K形坡口，所以 h$e$ = s - 3 = %s - 3 =%s mm；",
            {R(in.s), he});
        break;
    case ThroatRule::UGroove:
        body(e, "      h$e$ ──角焊缝的有效厚度，坡口类型采用U形坡口，所以 h$e$ = s = %s mm；",
             {he});
        break;
    case ThroatRule::JGroove:
        body(e, "      h$e$ ──角焊缝的有效厚度，坡口类型采用J形坡口，所以 h$e$ = s = %s mm；",
             {he});
        break;
    // Prints nothing; writeUnusableThroat explains the missing rule afterwards.
    case ThroatRule::None:
        break;
    }
}

// Ends the section of a weld that has no effective section to check: a negative throat would
// give negative stresses that pass every limit, a zero one no stress at all. The line says why
// and what to change.
void writeUnusableThroat(RichEdit* e, const WeldInputs& in, const Throat& throat) {
    const QString he = R(throat.he);
    switch (throat.rule) {
    case ThroatRule::None:
        // For a skewed fillet, None can only mean b > 5 mm, because effectiveThroat sets a rule
        // for every smaller gap. The other path is a partial-penetration weld whose groove is
        // outside the list.
        if (in.seamType == kSeamSkewedFillet) {
            fail(
                e,
                "根部间隙b=%s mm＞5 mm，斜角角焊缝的有效厚度h$e$无计算规定，焊缝强度无法验算，不满足要求！请将根部间隙b减小到5 mm以内。",
                {R(in.b)});
        } else {
            fail(
                e,
                "坡口类型未选定，有效厚度h$e$无法确定，焊缝强度无法验算，不满足要求！请选择坡口类型。");
        }
        break;
    case ThroatRule::Fillet:
        fail(e, "有效厚度h$e$=%s mm，不大于零，焊缝没有有效截面，不满足要求！请增大焊脚尺寸h$f$。",
             {he});
        break;
    case ThroatRule::SkewedWideGap:
        // The gap gets its own advice only when b/sin α alone uses up the leg. Example: hf = 3, b
        // = 4, α = 90° gives gap 4 and he ≈ −0.707. When gap < hf, h_f − gap is positive, so he ≤
        // 0 can only come from cos(α/2) ≤ 0, and the advice about hf and α below applies.
        if (throat.gap >= in.hf) {
            fail(
                e,
                "有效厚度h$e$=%s mm，不大于零，焊缝没有有效截面，不满足要求！由于b/sinα=%s mm不小于h$f$=%s mm，请减小根部间隙b或增大焊脚尺寸h$f$。",
                {he, R(throat.gap), R(in.hf)});
            break;
        }
        [[fallthrough]];
    case ThroatRule::SkewedNarrowGap:
        fail(
            e,
            "有效厚度h$e$=%s mm，不大于零，焊缝没有有效截面，不满足要求！焊脚尺寸h$f$应大于零，两焊脚边的夹角α应小于180°，请检查h$f$和α。",
            {he});
        break;
    // s − 3 ≤ 0 means s is at most 3 mm.
    case ThroatRule::SingleVOrKGroove:
        fail(
            e,
            "有效厚度h$e$=%s mm，不大于零，焊缝没有有效截面，不满足要求！单边V形、K形坡口的s应大于3 mm，请增大坡口根部至焊缝表面的最短距离s。",
            {he});
        break;
    case ThroatRule::VGrooveWide:
    case ThroatRule::VGrooveNarrow:
    case ThroatRule::UGroove:
    case ThroatRule::JGroove:
        fail(
            e,
            "有效厚度h$e$=%s mm，不大于零，焊缝没有有效截面，不满足要求！请增大坡口根部至焊缝表面的最短距离s。",
            {he});
        break;
    }
}

// These lines are shared by the axial/shear writer and the combined writer.
void writeLoadLines(RichEdit* e, const WeldInputs& in) {
    body(e, "      N ──构件轴心拉力或轴心压力，取 N＝%s kN；", {R(in.N)});
    body(e,
         pick("      lw──对接焊缝或角焊缝的计算长度，取 lw=%s mm；",
              "      l$w$──对接焊缝或角焊缝的计算长度，取 lw=%s mm；"),
         {R(in.lw)});
}

void writeGrooveDepth(RichEdit* e, const WeldInputs& in) {
    // Only a partial-penetration weld has a groove depth s.
    if (in.seamType == kSeamPartialButt) {
        body(e, "      s ──坡口根部至焊缝表面的最短距离,取 s=%s mm；", {R(in.s)});
    }
}

void writeAxialOrShear(RichEdit* e, const QString& pics, const WeldInputs& in, const QString& bfs,
                       const FilletWeld& r) {
    const bool perpendicular = in.directionType == kForcePerpendicular;
    body(e, "1、在通过焊缝形心的拉力，压力或剪力作用下的焊缝强度按下式计算：");
    if (perpendicular) {
        formula(e, pics, "2_2_1_1.JPG", "    σ$f$ = N/h$e$l$w$ ≤ β$f$f$f$#w#");
    } else {
        formula(e, pics, "2_2_1_2.JPG", "    τ$f$ = N/h$e$l$w$ ≤ f$f$#w#");
    }
    body(e, "式中 ");
    writeLoadLines(e, in);
    if (perpendicular) {
        body(e, "      σ$f$ ──按焊缝有效截面(h$e$l$w$)计算，垂直于焊缝长度方向的应力；");
    }
    writeGrooveDepth(e, in);
    writeThroat(e, in, r.throat);
    // The throat line is printed before this test, so the failing line follows the value it is
    // about.
    if (!r.stress) {
        writeUnusableThroat(e, in, r.throat);
        return;
    }
    const FilletStress& s = *r.stress;
    body(e, "      h$f$──较小焊脚尺寸,取 h$f$= %s mm；", {R(in.hf)});
    if (perpendicular) {
        // β_f appears as the caller's text bfs, while s.limit comes from betaF(in.bf).
        body(e, "      β$f$──正面角焊缝的强度设计值增大系数，取%s；", {bfs});
    } else {
        body(e, "      τ$f$──按焊缝有效截面计算，沿焊缝长度方向的剪应力；");
    }
    body(e, "      f$f$#w#──角焊缝的强度设计值。取 f$f$#w# = %s N/mm#2#；", {R(in.f)});
    const QString he = R(r.throat.he);
    if (perpendicular) {
        verdict(e, s.passes,
                "正应力 σ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2# ≤%s×%s=%s N/mm#2#，满足要求！",
                "正应力 σ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2#  ＞%s×%s=%s N/mm#2#，不满足要求！",
                {R(in.N), he, R(in.lw), R(s.sigmaF), bfs, R(in.f), R(s.limit)});
    } else if (s.reducedLimit) {
        verdict(e, s.passes,
                "剪应力 τ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2# ≤0.9×%s=%s N/mm#2#，满足要求！",
                "剪应力 τ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2# ＞0.9×%s=%s N/mm#2#，不满足要求！",
                {R(in.N), he, R(in.lw), R(s.tauF), R(in.f), R(s.limit)});
    } else {
        verdict(e, s.passes, "剪应力 τ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2# ≤%s N/mm#2#，满足要求！",
                "剪应力 τ$f$ =%s×10#3#/(%s×%s)= %s N/mm#2# ＞%s N/mm#2#，不满足要求！",
                {R(in.N), he, R(in.lw), R(s.tauF), R(in.f)});
    }
}

void writeCombined(RichEdit* e, const QString& pics, const WeldInputs& in, const QString& bfs,
                   const FilletWeld& r) {
    body(e, "1、在其它力或各种综合力作用下， σ$f$, τ$f$共同作用处。");
    formula(e, pics, "2_2_1_11.JPG", "    σ$f$ = Nsinθ/h$e$l$w$");
    formula(e, pics, "2_2_1_21.JPG", "    τ$f$ = Ncosθ/h$e$l$w$");
    formula(e, pics, "2_2_2_11.JPG", "    ((σ$f$/β$f$)#2# + τ$f$#2#)#1/2# ≤f$f$#w#");
    body(e, "式中 ");
    writeLoadLines(e, in);
    writeGrooveDepth(e, in);
    writeThroat(e, in, r.throat);
    if (!r.stress) {
        writeUnusableThroat(e, in, r.throat);
        return;
    }
    const FilletStress& s = *r.stress;
    const QString he = R(r.throat.he);
    body(e,
         pick("      h$f$──较小焊脚尺寸,取 h$f$= %s mm；",
              "      h$f$──较小焊脚尺寸,取 h$f$ = %s mm；"),
         {R(in.hf)});
    body(e, "      θ──作用力与焊缝方向的角度，取θ= %s 度；", {R(in.gamma)});
    body(e, "      σ$f$ ──按焊缝有效截面(h$e$l$w$)计算，垂直于焊缝长度方向的应力；");
    body(e, "      β$f$──正面角焊缝的强度设计值增大系数，取%s；", {bfs});
    body(e, "      τ$f$──按焊缝有效截面计算，沿焊缝长度方向的剪应力；");
    body(e, "      f$f$#w#──角焊缝的强度设计值。取 f$f$#w# = %s N/mm#2#；", {R(in.f)});
    // The earlier build writes the angle in parentheses with #o#; the main build writes it
    // directly after sin with #°#.
    body(e,
         pick("σ$f$ =%s×10#3#×sin(%s#o#)/(%s×%s)= %s N/mm#2#",
              "σ$f$ =%s×10#3#×sin%s#°#/(%s×%s)= %s N/mm#2#"),
         {R(in.N), R(in.gamma), he, R(in.lw), R(s.sigmaF)});
    body(e,
         pick("τ$f$ =%s×10#3#×cos(%s#o#)/(%s×%s)= %s N/mm#2#",
              "τ$f$ =%s×10#3#×cos%s#°#/(%s×%s)= %s N/mm#2#"),
         {R(in.N), R(in.gamma), he, R(in.lw), R(s.tauF)});
    // The combined stress is held against f alone; β_f enters only by dividing σf.
    verdict(
        e, s.passes,
        "综合应力 = [(%s/%s)#2#+%s#2#]#1/2# = %s N/mm#2# ≤ 角焊缝的强度设计值%s N/mm#2#， 满足条件！",
        "综合应力 = [(%s/%s)#2#+%s#2#]#1/2# = %s N/mm#2# ＞ 角焊缝的强度设计值 %s N/mm#2#， 不满足条件！",
        {R(s.sigmaF), bfs, R(s.tauF), R(s.combined), R(in.f)});
}

void writeFilletWeld(RichEdit* e, const QString& pics, const WeldInputs& in, const QString& bfs) {
    // Each case calls filletWeld before its writer runs, so a refused input throws before the
    // section's first line. A direction outside the three writes nothing after the heading.
    switch (in.directionType) {
    case kForcePerpendicular:
    case kForceParallel:
        writeAxialOrShear(e, pics, in, bfs, filletWeld(in));
        break;
    case kForceAtAngle:
        writeCombined(e, pics, in, bfs, filletWeld(in));
        break;
    default:
        break;
    }
}

// How the report names a value that breaks its rule. A zero angle α is refused for its sine,
// the divisor of the wide root gap.
QString describeInput(const QString& input, const UnusableValueError& error) {
    // rfy is handled first because its wording depends on the error: a ZeroDivisorError comes from
    // sin α in the wide-gap rule, and any other error from α itself.
    if (input == QLatin1String("rfy")) {
        return text(dynamic_cast<const ZeroDivisorError*>(&error)
                        ? "斜角角焊缝两焊脚边夹角α的正弦sinα"
                        : "斜角角焊缝两焊脚边的夹角α");
    }
    // The keys match those the calc passes to requireValues; σf, τf and combined are computed
    // stresses whose results were not finite.
    static constexpr InputWords kNames[] = {
        {"lw", "对接焊缝或角焊缝的计算长度l$w$"},
        {"t", "连接件的最小厚度或T形接头中的腹板厚度t"},
        {"N", "构件的轴心拉力或轴心压力N"},
        {"f", "焊缝的强度设计值f"},
        {"f2", "焊缝的抗拉或抗压强度设计值"},
        {"gamma", "力与焊缝的夹角θ"},
        {"hf", "较小焊脚尺寸h$f$"},
        {"b", "根部间隙b"},
        {"s", "坡口根部至焊缝表面的最短距离s"},
        {"rfy1", "对接焊缝两焊脚边的夹角α"},
        {"σf", "σ$f$"},
        {"τf", "τ$f$"},
        {"combined", "综合应力"},
    };
    return WordsOfInput(kNames, input);
}

void writeChecks(RichEdit* e, const QString& pics, const WeldInputs& in, const QString& bfs) {
    static constexpr const char* kKinds[] = {"对接焊缝。", "直角焊缝。", "角焊缝。",
                                             "不焊透的对接焊缝。"};
    // A seamType outside 0 to 3 writes nothing, not even the heading, and keeps kKinds from being
    // indexed out of range.
    if (in.seamType < kSeamButt || in.seamType > kSeamPartialButt) {
        return;
    }
    // The kind label comes before the chapter heading; only the fillet label differs in the
    // earlier build.
    body(e, in.seamType == kSeamFillet ? pick("直接焊缝。", kKinds[in.seamType])
                                       : kKinds[in.seamType]);
    heading(e, "二、钢结构焊缝连接计算：");
    if (in.seamType == kSeamButt) {
        // buttWeld runs before writeButtWeld prints anything, so a refused input ends the report
        // right after the heading.
        writeButtWeld(e, pics, in, buttWeld(in));
    } else {
        writeFilletWeld(e, pics, in, bfs);
    }
}

} // namespace

void writeWeldChecks(RichEdit* editor, const QString& picPath, const WeldInputs& in,
                     const QString& bfs) {
    // UnusableValueError is caught before the catch-all, so a refused value gets the abort line
    // and any other exception only the stopped notice of the earlier build. Both handlers rethrow,
    // so the caller still sees the failure.
    try {
        writeChecks(editor, picPath, in, bfs);
    } catch (const UnusableValueError& error) {
        // error.input() is the key the calc raised; describeInput turns it into the report's words
        // for that value.
        abortLine(editor, describeInput(error.input(), error), error);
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

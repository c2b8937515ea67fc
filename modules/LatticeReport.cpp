/*
 * Turns the inputs and the per-axis results of the lattice column into report lines; it computes
 * no section value and only formats what it is given. WriteLatticeSection takes one of three
 * paths: a missing result prints the equal-stability sentence of four angles, a blocked result
 * prints one fail line naming the input, and any other result goes to its arrangement's writer.
 * Each writer prints its section data and formulas and ends with writeClosing. writeClosing reads
 * the StabilityCheck in the order it was filled: the slenderness verdict first, then φ, σ and the
 * stress verdict only when the slenderness passes. The Lattice…Text functions build the single
 * fail line that ends a report that could not be finished.
 */
#include "LatticeReport.h"

#include "UnusableValueText.h"

#include "framework/ReportWriter.h"

#include <initializer_list>

namespace tarvik {
namespace {

// Used by WriteLatticeHeading only; every body, pass and fail line uses kBodyIndent instead.
constexpr uint8_t kHeadingIndent = 1;
// Every line of the sections is written without an indent prefix; the leading blanks some
// lines carry are part of their text.
constexpr uint8_t kBodyIndent = 2;
// Used by WriteLatticePicture only.
constexpr uint8_t kPictureIndent = 4;

// Every number of this report: three decimals, halves to even, shortest form.
QString R(long double value) { return FloatText(3, static_cast<double>(value)); }

// A line joined from its pieces, texts and numbers in the order they are read.
QString joined(std::initializer_list<QString> pieces) {
    // An empty piece adds nothing, so when WriteLatticeOpening leaves the limbs name empty, the
    // words on either side of it run together.
    QString text;
    for (const QString& piece : pieces) {
        text += piece;
    }
    return text;
}

// The three writers differ only in style, so pass and fail lines line up with the body lines
// around them.
void body(RichEdit* e, const QString& text) { AddLine(e, text, kBodyIndent, kStyleBody); }
void pass(RichEdit* e, const QString& text) { AddLine(e, text, kBodyIndent, kStylePass); }
void fail(RichEdit* e, const QString& text) { AddLine(e, text, kBodyIndent, kStyleFail); }

QString axisName(LatticeAxis axis) {
    return axis == LatticeAxis::Y ? QStringLiteral("y") : QStringLiteral("x");
}

// S1 to S4: the slenderness verdict, then, when it passes, φ, the stress and its verdict.
// `symbol` is the governing slenderness as the verdict names it ("λ$y$", "λ$oy$", "λ$ox$").
void writeClosing(RichEdit* e, LatticeAxis axis, const QString& symbol, const LatticeInputs& in,
                  const AxisResult& r) {
    const StabilityCheck& c = r.check;
    // The 150 in both verdict lines is written out rather than read from kAllowedSlenderness, so
    // the text and the constant must change together.
    if (!c.slendernessPasses) {
        fail(e, symbol + ">[λ]=150，长细比设置不满足要求；");
        // n, φ and σ are only meaningful once the slenderness passes, so nothing after the verdict
        // is printed for a failing λ.
        return;
    }
    pass(e, symbol + "≤[λ]=150，长细比设置满足要求；");
    if (!c.phiFound()) {
        // A stress divided by the table's "no row" would be negative and pass.
        fail(e, joined({"稳定系数表中没有λ=", R(c.n), "对应的稳定系数φ，格构柱", axisName(axis),
                        "轴稳定性无法验算，不满足要求；"}));
        return;
    }
    body(e, joined({"查得φ$y$= ", R(c.phi), " ；"}));
    // N in kN times 10³ over φ times A in cm² times 10² gives N/mm²; for example N=500, φ=0.8,
    // A=50 gives 500000/(0.8×5000)=125. The dereference relies on σ being set whenever φ was
    // found.
    body(e, joined({"σ=", R(in.N), "×10#3#/（", R(c.phi), "×", R(r.A), " ×10#2#）= ", R(*c.sigma),
                    " N/mm ；"}));
    const QString head = joined({"格构柱", axisName(axis), "轴稳定性验算σ= ", R(*c.sigma)});
    // The 215 in the text is written out rather than read from kDesignStrength; the verdict itself
    // is the stored stressPasses.
    if (c.stressPasses) {
        pass(e, head + " N/mm≤钢材抗压强度设计值 215 N/mm，满足要求；");
    } else {
        fail(e, head + " N/mm>钢材抗压强度设计值 215 N/mm，不满足要求；");
    }
}

// What the fail line says of the input that kept the axis from being checked.
QString blockedInput(const LatticeInputs& in, const AxisResult& r) {
    switch (r.blockedBy) {
    case LatticeInput::bt:
        return joined({"格构柱类型bt=", IntText(in.bt), "不是双肢柱、三肢柱或四肢柱"});
    case LatticeInput::tube:
        return joined({"钢管3Φ", R(in.d), "×", R(in.t),
                       "mm的壁厚应大于0且不大于钢管直径的一半"});
    case LatticeInput::lox:
        return joined({"格构柱计算长度l$ox$=", R(in.lox), " m，应大于0"});
    case LatticeInput::loy:
        return joined({"格构柱计算长度l$oy$=", R(in.loy), " m，应大于0"});
    // The four database-derived inputs print fixed text, because their values come from the steel
    // tables rather than from the form.
    case LatticeInput::A0:
        return QStringLiteral("型钢数据库中单肢的截面面积A$o$不大于0");
    case LatticeInput::i_y:
        return QStringLiteral("型钢数据库中单肢的回转半径i$y$不大于0");
    case LatticeInput::I:
        return QStringLiteral("整个截面的惯性矩不大于0");
    case LatticeInput::i1:
        return QStringLiteral("型钢数据库中单肢的回转半径i$1$不大于0");
    case LatticeInput::A1:
        return joined({"各斜缀条毛截面面积之和A$1$=", R(in.A1), " cm#2#，应大于0"});
    case LatticeInput::l01:
        return joined({"缀板净距l$01$=", R(in.l01), " cm，应大于0"});
    case LatticeInput::ta:
        return joined({"缀条所在截面与x轴的夹角θ=", R(in.ta), "°，应大于0°且小于90°"});
    // writeBlocked is only reached for a blocked result, so None does not arrive here through it;
    // it yields an empty text.
    case LatticeInput::None:
        break;
    }
    return {};
}

void writeBlocked(RichEdit* e, LatticeAxis axis, const LatticeInputs& in, const AxisResult& r) {
    fail(e, joined({blockedInput(in, r), "，格构柱", axisName(axis),
                    "轴的整体稳定性无法验算，不满足要求；"}));
}

void writeFormula(RichEdit* e) {
    body(e, QStringLiteral("轴心受压构件的稳定性按下式验算："));
    body(e, QStringLiteral("    σ = N/φA ≤ [f]"));
}

// y is a real axis for two channels, so λ_y is plain: loy in m times 10² over i_y in cm. For
// example, loy=6 and i=8 give 600/8=75.
void twoChannelsAboutY(RichEdit* e, const LatticeInputs& in, const QString& channel,
                       const AxisResult& r) {
    writeFormula(e);
    body(e, joined({"型钢采用双肢 ", channel, "，A=", R(r.A), " cm#2#, i$y$=", R(r.i), " cm；"}));
    body(e, joined({"λ$y$=l$oy$ / i$y$=", R(in.loy), "×10#2# / ", R(r.i), "=", R(r.lambda), " ；"}));
    writeClosing(e, LatticeAxis::Y, QStringLiteral("λ$y$"), in, r);
}

QString tubeData(const AxisResult& r) {
    return joined({"I$1$ = ", R(r.I1), " cm#4#，Ao=", R(r.A0), " cm#2# ，i$1$ = ", R(r.i1), " cm；"});
}

// The Iy line prints the tubes' parallel-axis terms with offsets of one third and two thirds of
// (b−D)/2·ctgθ, two tubes at the first and one at the second. Every printed value is read from r
// or the inputs, not recomputed here.
void threeTubesAboutY(RichEdit* e, const LatticeInputs& in, const AxisResult& r) {
    writeFormula(e);
    body(e, QStringLiteral("对于虚轴，长细比取换算长细比。"));
    body(e, joined({"钢管采用3Φ", R(in.d), "×", R(in.t), "mm，A= ", R(r.A), "cm#2#；"}));
    body(e, QStringLiteral("y轴为虚轴，换算长细比λ$oy$按下式计算："));
    body(e, QStringLiteral("    λ$oy$ = (λ$y$#2#+42A/A$1$cos#2#θ)#1/2#"));
    body(e, QStringLiteral("单个钢管的截面数据："));
    body(e, tubeData(r));
    body(e, QStringLiteral("整个截面对y轴的数据："));
    body(e, joined({"Iy=2×{", R(r.I1), "+ ", R(r.A0), "×[（", R(in.b), " -", R(r.D), "）/2×ctg",
                    R(in.ta), "×1/3] #2#} +{", R(r.I1), "+ ", R(r.A0), "×[（", R(in.b), " -", R(r.D),
                    "）/2×ctg", R(in.ta), "×2/3]#2#} = ", R(r.I), " cm#4# ；"}));
    body(e, joined({"iy= （", R(r.I), " /", R(r.A), "）#1/2#= ", R(r.i), " cm ；"}));
    body(e, joined({"λ$y$=l$oy$ / i$y$=", R(in.loy), "×10#2# / ", R(r.i), "=", R(r.lambda), " ；"}));
    body(e, joined({"λ$oy$=[", R(r.lambda), "#2#+42×", R(r.A), " / (", R(in.A1), "×cos#2#", R(in.ta),
                    ")] #1/2#=", R(r.lambdaO), " ；"}));
    writeClosing(e, LatticeAxis::Y, QStringLiteral("λ$oy$"), in, r);
}

// Written when the y result is absent; it prints no numbers, because the four angles are checked
// about x only.
void fourAnglesAboutY(RichEdit* e) {
    body(e, QStringLiteral("四肢柱按照等稳定原则设计，故y轴的整体稳定性验算与x轴相同。"));
}

// λ_x and, with batten plates, λ_1 of channels and angles; the angles' λ_1 line has two blanks
// before its "/".
void rolledLambdaLines(RichEdit* e, const LatticeInputs& in, const AxisResult& r,
                       const char* lambda1Head, const QString& lacingLine) {
    // Any zt other than kBattenPlates takes the lacing line. λ_1 is the batten spacing l01 in cm
    // over the limb's i1.
    body(e, joined({"λ$x$=l$ox$ / i$x$=", R(in.lox), "×10#2# / ", R(r.i), "=", R(r.lambda), " ；"}));
    if (in.zt == kBattenPlates) {
        body(e, joined({lambda1Head, R(in.l01), " / ", R(r.i1), "=", R(r.lambda1), " ；"}));
        // For example, λ_x=60 and λ_1=25 give (3600+625)^½=65.
        body(e, joined({"λ$ox$=(", R(r.lambda), "#2#+", R(r.lambda1), "#2#)#1/2#=", R(r.lambdaO),
                        " ；"}));
    } else {
        body(e, lacingLine);
    }
}

QString battenFormula() { return QStringLiteral("    λ$ox$ = (λ$x$#2# + λ$1$#2#)#1/2#"); }

// Ix is twice the channel's own I1 plus A0 times the squared distance b/2−z0. For example, I1=100,
// A0=20, b=30 and z0=2 give 2×(100+20×13²)=6960 cm⁴.
void twoChannelsAboutX(RichEdit* e, const LatticeInputs& in, const AxisResult& r) {
    body(e, QStringLiteral("x轴为虚轴，对于虚轴，长细比取换算长细比。换算长细比λ$ox$按下式计算："));
    body(e, in.zt == kBattenPlates ? battenFormula()
                                   : QStringLiteral("    λ$ox$ = (λ$x$#2# + 27A/A$1x$)#1/2#"));
    body(e, QStringLiteral("单个槽钢的截面数据："));
    body(e, joined({"    z$o$=", R(r.z0), " cm，I$1$ = ", R(r.I1), " cm#4#，A$o$=", R(r.A0),
                    " cm#2# ，i$1$ = ", R(r.i1), " cm；"}));
    body(e, QStringLiteral("整个截面对x轴的数据："));
    body(e, joined({"Ix=2×(", R(r.I1), "+ ", R(r.A0), "×（", R(in.b), "/2- ", R(r.z0), "）#2#)= ",
                    R(r.I), " cm#4#；"}));
    body(e, joined({"ix= （", R(r.I), " /", R(r.A), "）#1/2#= ", R(r.i), " cm；"}));
    // With lacing bars the two-channel term is 27A/A1, against 40A/A1 for four angles.
    rolledLambdaLines(e, in, r, "λ$1$=l$01$ / i$1$=",
                      joined({"λ$ox$=[", R(r.lambda), "#2#+（27×", R(r.A), " / ", R(in.A1),
                              "）]#1/2#=", R(r.lambdaO), " ；"}));
    writeClosing(e, LatticeAxis::X, QStringLiteral("λ$ox$"), in, r);
}

// Ix counts two tubes offset by (b−D)/2 and a third tube lying on the x axis, which adds only its
// own I1.
void threeTubesAboutX(RichEdit* e, const LatticeInputs& in, const AxisResult& r) {
    body(e, QStringLiteral("x轴为虚轴，换算长细比λox按下式计算："));
    body(e, QStringLiteral("    λ$ox$ = (λ$x$#2# + 42A/A$1$(1.5-cos#2#θ))#1/2#"));
    body(e, QStringLiteral(" 单个钢管的截面数据："));
    body(e, tubeData(r));
    body(e, QStringLiteral("整个截面对x轴的数据："));
    body(e, joined({"I$x$=2×{", R(r.I1), "+ ", R(r.A0), "×[（", R(in.b), " -", R(r.D), "）/2] #2#} +",
                    R(r.I1), "= ", R(r.I), " cm#4# ；"}));
    body(e, joined({"ix= （", R(r.I), " /", R(r.A), "）#1/2#= ", R(r.i), " cm；"}));
    body(e, joined({"λ$x$=l$ox$ / i$x$=", R(in.lox), "×10#2# / ", R(r.i), "=", R(r.lambda), " ；"}));
    body(e, joined({"λ$ox$=[", R(r.lambda), "#2#+42×", R(r.A), " / ", R(in.A1), "/(1.5-cos#2#",
                    R(in.ta), ")]#1/2#=", R(r.lambdaO), " ；"}));
    writeClosing(e, LatticeAxis::X, QStringLiteral("λ$ox$"), in, r);
}

// The only section written for four angles with numbers, since their y axis has no result. Ix
// doubles the two-channel form, 2×2×(I1+A0(b/2−z0)²).
void fourAnglesAboutX(RichEdit* e, const LatticeInputs& in, const QString& angle,
                      const AxisResult& r) {
    body(e, QStringLiteral("四肢柱按照等稳定原则设计，轴心受压构件的稳定性按下式验算："));
    body(e, QStringLiteral("    σ = N/φA ≤ [f]"));
    body(e, QStringLiteral("对于虚轴，长细比取换算长细比。"));
    body(e, joined({"型钢采用四肢", angle, "，A= ", R(r.A), " cm#2#；"}));
    body(e, QStringLiteral("x轴为虚轴，换算长细比λ$ox$按下式计算："));
    body(e, in.zt == kBattenPlates ? battenFormula()
                                   : QStringLiteral("    λ$ox$ = (λ$x$#2# + 40A/A$1$)#1/2#"));
    body(e, QStringLiteral("单个角钢的截面数据："));
    body(e, joined({"z$o$=", R(r.z0), " cm，I$1$ = ", R(r.I1), " cm#4#，A$o$=", R(r.A0),
                    " cm#2# ，i$1$ = ", R(r.i1), " cm；"}));
    body(e, QStringLiteral("整个截面对x轴的数据："));
    body(e, joined({"Ix=2×2×(", R(r.I1), "+ ", R(r.A0), "×（", R(in.b), "/2- ", R(r.z0), "）#2#)= ",
                    R(r.I), " cm#4#；"}));
    body(e, joined({"ix= （", R(r.I), "/", R(r.A), "）#1/2#= ", R(r.i), " cm；"}));
    rolledLambdaLines(e, in, r, "λ$1$=l$01$  / i$1$=",
                      joined({"λ$ox$=[", R(r.lambda), "#2#+（40×", R(r.A), "/", R(in.A1),
                              "）]#1/2#=", R(r.lambdaO), " ；"}));
    writeClosing(e, LatticeAxis::X, QStringLiteral("λ$ox$"), in, r);
}

} // namespace

// Three tubes have one picture whatever zt is. A zt other than 0 or 1 for the other arrangements,
// or an unknown bt, gives an empty name, which WriteLatticePicture skips.
QString LatticePictureFile(int bt, int zt) {
    switch (bt) {
    case kTwoChannels:
        if (zt == kLacingBars) {
            return QStringLiteral("Lattice/双肢柱（缀条）.JPG");
        }
        if (zt == kBattenPlates) {
            return QStringLiteral("Lattice/双肢柱（缀板）.JPG");
        }
        return {};
    case kThreeTubes:
        return QStringLiteral("Lattice/三肢柱.JPG");
    case kFourAngles:
        if (zt == kLacingBars) {
            return QStringLiteral("Lattice/四肢柱（缀条）.JPG");
        }
        if (zt == kBattenPlates) {
            return QStringLiteral("Lattice/四肢柱（缀板）.JPG");
        }
        return {};
    default:
        return {};
    }
}

// An unknown bt leaves the limbs name empty, and the line is still written.
void WriteLatticeOpening(RichEdit* editor, const LatticeInputs& in) {
    QString limbs;
    switch (in.bt) {
    case kTwoChannels:
        limbs = QStringLiteral("双肢柱");
        break;
    case kThreeTubes:
        limbs = QStringLiteral("三肢柱");
        break;
    case kFourAngles:
        limbs = QStringLiteral("四肢柱");
        break;
    default:
        break;
    }
    body(editor, joined({"格构柱肢体采用", limbs, "，格构柱的计算长度lox= ", R(in.lox), " m，loy= ",
                         R(in.loy), " m。"}));
}

void WriteLatticePicture(RichEdit* editor, const QString& picPath, int bt, int zt) {
    const QString file = LatticePictureFile(bt, zt);
    if (!file.isEmpty()) {
        AddPicture(editor, picPath + file, kPictureIndent);
    }
}

void WriteLatticeHeading(RichEdit* editor, LatticeAxis axis) {
    AddLine(editor,
            axis == LatticeAxis::Y ? QStringLiteral("（1）y轴的整体稳定验算")
                                   : QStringLiteral("（2）x轴的整体稳定验算"),
            kHeadingIndent, kStyleChapter);
}

void WriteLatticeSection(RichEdit* editor, LatticeAxis axis, const LatticeInputs& in,
                         const QString& designation, const std::optional<AxisResult>& result) {
    // A missing result is taken as the y axis of four angles without checking bt or axis.
    if (!result) {
        fourAnglesAboutY(editor);
        return;
    }
    const AxisResult& r = *result;
    // A blocked axis prints only its fail line, so none of the writers below ever prints the unset
    // values of a blocked result.
    if (r.blocked()) {
        writeBlocked(editor, axis, in, r);
        return;
    }
    // Four angles reach this switch only for x, so their case calls the x writer without testing
    // the axis. An unknown bt writes nothing here.
    switch (in.bt) {
    case kTwoChannels:
        axis == LatticeAxis::Y ? twoChannelsAboutY(editor, in, designation, r)
                               : twoChannelsAboutX(editor, in, r);
        break;
    case kThreeTubes:
        axis == LatticeAxis::Y ? threeTubesAboutY(editor, in, r) : threeTubesAboutX(editor, in, r);
        break;
    case kFourAngles:
        fourAnglesAboutX(editor, in, designation, r);
        break;
    default:
        break;
    }
}

// An empty designation means none was chosen. Otherwise the designation is quoted as the one the
// steel tables lack.
QString LatticeMissingDesignationText(LimbKind kind, const QString& designation) {
    const QString limb = kind == LimbKind::Channel ? QStringLiteral("槽钢") : QStringLiteral("角钢");
    const QString what = designation.isEmpty()
                             ? joined({"未选择", limb, "型号"})
                             : joined({"型钢数据库中没有", limb, "“", designation, "”的截面数据"});
    return what + QStringLiteral("，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！");
}

QString LatticeUnusableValueText(const UnusableValueError& error) {
    // The keys are those the input check names, with "n" standing for the axial force N.
    static constexpr InputWords kNames[] = {
        {"n", "格构柱的轴向力设计值N"},
        {"b", "柱截面平行于y轴方向的宽度b"},
        {"d", "钢管直径"},
        {"t", "钢管壁厚"},
        {"lox", "格构柱计算长度l$ox$"},
        {"loy", "格构柱计算长度l$oy$"},
        {"ta", "缀条所在截面与x轴的夹角θ"},
        {"A1", "各斜缀条毛截面面积之和A$1$"},
        {"l01", "缀板净距l$01$"},
    };
    return QStringLiteral("计算中止：") + UnusableValueText(WordsOfInput(kNames, error.input()), error) +
           ChangeAndRecalculateText() +
           QStringLiteral("，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！");
}

// Forwards the reason to the shared stopped text; the lattice column adds no words of its own.
QString LatticeStoppedText(const QString& reason) {
    return ReportStoppedText(reason);
}

} // namespace tarvik

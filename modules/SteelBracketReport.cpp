/*
 * Writes the three calculation chapters of the rebar support report (parameters, cross beam,
 * column) from inputs and results that CalculateSteelBracket already produced, and builds the
 * sentence that ends a report whose calculation raised. Pass or fail comes from the same check
 * functions the calculation file defines, so each verdict follows from the printed numbers.
 * Wherever isEarlyBuild is true, wording, layout and sometimes which lines appear differ.
 * SteelBracketUnusableValueText maps an error's input key to a sentence about a member's section
 * or about a support parameter, and returns empty for any key it does not know.
 */
#include "SteelBracketReport.h"

#include "SteelBracketCaptions.h"
#include "UnusableValueText.h"

#include "framework/ReportWriter.h"
#include "platform/Edition.h"

namespace tarvik {
namespace {

// Every line of these chapters is written without an indent prefix; the leading blanks some
// lines carry are part of their text.
constexpr uint8_t kText = 2;
// Pictures sit 16 blanks in.
constexpr uint8_t kPictureIndent = 4;

// Body lines all go at the kText level; only the style varies, body unless a pass, fail or
// sub-heading style is passed.
void line(RichEdit* editor, const QString& text, uint8_t style = kStyleBody) {
    AddLine(editor, text, kText, style);
}

// Same as line but fills a printf-style pattern with the given arguments before writing it.
void fmt(RichEdit* editor, const QString& pattern, std::initializer_list<FormatArg> args,
         uint8_t style = kStyleBody) {
    AddLineFmt(editor, pattern, args, kText, style);
}

// A formula line, or in the earlier build its picture.
void formula(RichEdit* editor, const QString& picPath, const char* picture, const char* text) {
    AddFormula(editor, picPath, QString::fromUtf8(picture), QString::fromUtf8(text));
}

// Report values go to the patterns in extended precision.
FormatArg x(double value) { return FormatArg(static_cast<long double>(value)); }

// Narrows to double and hands the value to FloatText with 3 as its first argument; used where a
// line is assembled by concatenation instead of through a pattern.
QString R(long double value) { return FloatText(3, static_cast<double>(value)); }

// The earlier build's text where it differs from the main build's.
QString pick(const char* early, const char* main) {
    // The build is tested again at every call, so each line picks its own variant.
    return QString::fromUtf8(isEarlyBuild() ? early : main);
}

} // namespace

// Chapter one: fixed descriptive text and a picture, then the loads per metre, the beam's section
// values and the raw inputs H, l and s.
void WriteSteelBracketParameters(RichEdit* editor, const QString& picPath,
                                 const SteelBracketInputs& in, const SteelBracketResults& r) {
    // Chapter headings go in at level 1 rather than the kText level used for body lines.
    AddLine(editor, QStringLiteral("一、参数信息"), 1, kStyleChapter);
    line(editor, QStringLiteral("钢筋支架（马凳）应用于高层建筑中的大体积混凝土基础底板或者一些大型设备基础和高厚混凝土板等的上下层钢筋之间。钢筋支架采用钢筋焊接制的支架来支承上层钢筋的重量，控制钢筋的标高和上部操作平台的全部施工荷载。型钢主要采用角钢和槽钢组成。"));
    // The picture path is joined by plain concatenation, so picPath must already end with a
    // separator.
    AddPicture(editor, picPath + QStringLiteral("1.1.01.jpg"), kPictureIndent);
    line(editor, QStringLiteral("型钢支架一般按排布置，立柱和上层一般采用型钢，斜杆可采用钢筋和型钢，焊接成一片进行布置。对水平杆，进行强度和刚度验算，对立柱和斜杆，进行强度和稳定验算。"));
    line(editor, QStringLiteral("作用的荷载包括自重和施工荷载。"));
    line(editor, QStringLiteral("钢筋支架所承受的荷载包括上层钢筋的自重、施工人员及施工设备荷载。钢筋支架的材料根据上下层钢筋间距的大小以及荷载的大小来确定，可采用钢筋或者型钢。"));
    // The earlier build's parameter lines stand four blanks in, print "%8.3f" where the main
    // build prints "%.3f", end without "；" and show the column's section modulus too.
    fmt(editor,
        pick("    上层钢筋的自重荷载标准值为%f kN/m", "上层钢筋的自重荷载标准值为%f kN/m；"),
        {x(r.q1k)});
    // The self-weight line above and the last three lines of this chapter keep %f in both builds;
    // only these middle lines switch width.
    fmt(editor, pick("    施工设备荷载标准值为%8.3f kN/m", "施工设备荷载标准值为%.3f kN/m；"),
        {x(r.qPk)});
    fmt(editor, pick("    施工人员荷载标准值为%8.3f kN/m", "施工人员荷载标准值为%.3f kN/m；"),
        {x(r.qLk)});
    fmt(editor, pick("    横梁的截面抵抗矩W= %8.3f cm#3#", "横梁的截面抵抗矩W= %.3f cm#3#；"),
        {x(r.W1)});
    // Only the earlier build lists the column's section modulus here; the main build shows it in
    // chapter three.
    if (isEarlyBuild()) {
        fmt(editor, QStringLiteral("    立柱的截面抵抗矩 W= %8.3f cm#3#"), {x(r.W2)});
    }
    line(editor, pick("    横梁钢材的弹性模量E=2.05×10#5# N/mm#2#",
                      "横梁钢材的弹性模量E=2.05×10#5# N/mm#2#；"));
    fmt(editor, pick("    横梁的截面惯性矩I= %8.3f cm#4#", "横梁的截面惯性矩I= %.3f cm#4#；"),
        {x(r.I1)});
    fmt(editor, pick("    立柱的高度h= %f m", "立柱的高度h= %f m；"), {x(in.H)});
    fmt(editor, pick("    立柱的间距l= %f m", "立柱的间距l= %f m；"), {x(in.l)});
    fmt(editor, pick("    钢材强度设计值f= %f N/mm#2#", "钢材强度设计值f= %f N/mm#2#；"),
        {x(in.s)});
}

// Chapter two: design loads, the two moments with the strength check, then deflection with its
// limit check.
void WriteSteelBracketBeam(RichEdit* editor, const QString& picPath, const SteelBracketInputs& in,
                           const SteelBracketResults& r) {
    AddLine(editor, QStringLiteral("二、支架横梁的计算"), 1, kStyleChapter);
    line(editor, QStringLiteral("支架横梁按照三跨连续梁进行强度和挠度计算，支架横梁在小横杆的上面。"));
    line(editor, QStringLiteral("按照支架横梁上面的脚手板和活荷载作为均布荷载计算支架横梁的最大弯矩和变形。"));
    line(editor, QStringLiteral("1.均布荷载值计算"), kStyleSubHeading);
    // Mirrors CalculateSteelBracket's split of the machinery load, so the printed sum reproduces
    // the stored q1 and q2.
    if (isEarlyBuild()) {
        // The machinery load is counted with the static load.
        fmt(editor, QStringLiteral("    静荷载的计算值  q$1$=1.2×%f+1.2×%f=%f kN/m"),
            {x(r.q1k), x(r.qPk), x(r.q1)});
        fmt(editor, QStringLiteral("    活荷载的计算值  q$2$=1.4×%f=%f kN/m"), {x(r.qLk), x(r.q2)});
    } else {
        // Example with Q = P = Load = 1 and b = 1: q1 = 1.2 × 1 = 1.2 and q2 = 1.4 × 1 + 1.4 × 1 =
        // 2.8 kN/m.
        fmt(editor, QStringLiteral("静荷载的计算值  q$1$=1.2×%f=%f kN/m"), {x(r.q1k), x(r.q1)});
        fmt(editor, QStringLiteral("活荷载的计算值  q$2$=1.4×%f+1.4×%f=%f kN/m"),
            {x(r.qLk), x(r.qPk), x(r.q2)});
    }
    AddPicture(editor, picPath + QStringLiteral("1.1.02.jpg"), kPictureIndent);
    line(editor, QStringLiteral("           支架横梁计算荷载组合简图(跨中最大弯矩和跨中最大挠度)"));
    AddPicture(editor, picPath + QStringLiteral("1.1.03.jpg"), kPictureIndent);
    line(editor, QStringLiteral("           支架横梁计算荷载组合简图(支座最大弯矩)"));

    line(editor, QStringLiteral("2.强度计算"), kStyleSubHeading);
    line(editor, QStringLiteral("最大弯矩考虑为三跨连续梁均布荷载作用下的弯矩"));
    formula(editor, picPath, "1.1.04.jpg", "M$1max$=0.08q$1$l#2#+0.10q$2$l#2#");
    line(editor, QStringLiteral("跨中最大弯矩为"));
    // With q1 = 1.2, q2 = 2.8 and l = 1.2 (l² = 1.44): M1 = 0.08 × 1.2 × 1.44 + 0.10 × 2.8 × 1.44
    // = 0.138 + 0.403 = 0.541 kN·m.
    fmt(editor,
        pick("M$1$=(0.08×%f+0.10×%f)×%f#2#=%8.3f kN·m", "M$1$=(0.08×%f+0.10×%f)×%f#2#=%.3f kN·m"),
        {x(r.q1), x(r.q2), x(in.l), x(r.M1)});
    line(editor, QStringLiteral("支座最大弯矩计算公式如下:"));
    formula(editor, picPath, "1.1.05.jpg", "    M$2max$=-0.10q$1$l#2#-0.117q$2$l#2#");
    line(editor, QStringLiteral("支座最大弯矩为"));
    // M2 prints with its own sign after a formula that already carries the minus.
    fmt(editor,
        pick("M$2$=-(0.10×%f+0.117×%f)×%f#2#=%8.3f kN·m",
             "M$2$=-(0.10×%f+0.117×%f)×%f#2#=%.3f kN·m"),
        {x(r.q1), x(r.q2), x(in.l), x(r.M2)});
    line(editor, QStringLiteral("我们选择支座弯矩和跨中弯矩的最大值进行强度验算："));
    // The divisor is printed as 1000·W1, the section modulus in mm³, which is the divisor the
    // calculation used.
    fmt(editor, pick("σ=%0.3f×10#6#/%f=%8.3f N/mm#2#", "σ=%0.3f×10#6#/%f=%.3f N/mm#2#"),
        {x(r.Mmax), 1000.0L * r.W1, x(r.sigma)});
    // The comparison is strict, so a stress exactly equal to f, or one that is not a number, lands
    // in the failing branch.
    if (beamStrengthPasses(r.sigma, in.s)) {
        fmt(editor,
            pick("    支架横梁的计算强度小于%f N/mm#2#,满足要求!",
                 "支架横梁的计算强度小于%f N/mm#2#,满足要求!"),
            {x(in.s)}, kStylePass);
    } else {
        fmt(editor,
            pick("    支架横梁的计算强度大于%f N/mm#2#,不满足要求!",
                 "支架横梁的计算强度大于%f N/mm#2#,不满足要求!"),
            {x(in.s)}, kStyleFail);
    }

    line(editor, QStringLiteral("3.挠度计算"), kStyleSubHeading);
    line(editor, QStringLiteral("最大挠度考虑为三跨连续梁均布荷载作用下的挠度"));
    line(editor, QStringLiteral("计算公式如下:"));
    formula(editor, picPath, "1.1.06.jpg", "    ν$max$=（0.677q$1$+0.990q$2$）l#4#/100EI");
    if (isEarlyBuild()) {
        fmt(editor, QStringLiteral("    静荷载标准值q$1$=%f+%f=%f kN/m"),
            {x(r.q1k), x(r.qPk), x(r.q1v)});
        fmt(editor, QStringLiteral("    活荷载标准值q$2$=%f kN/m"), {x(r.q2v)});
    } else {
        fmt(editor, QStringLiteral("静荷载标准值q$1$=%fkN/m"), {x(r.q1v)});
        fmt(editor, QStringLiteral("活荷载标准值q$2$=%f+%f=%fkN/m"),
            {x(r.qLk), x(r.qPk), x(r.q2v)});
    }
    line(editor, QStringLiteral("三跨连续梁均布荷载作用下的最大挠度"));
    fmt(editor,
        pick("ν$max$=(0.677×%f+0.990×%f)×%f#4#/(100×2.05×10#5#×%f)=%8.3fmm",
             "ν$max$=(0.677×%f+0.990×%f)×%f#4#/(100×2.05×10#5#×%f)=%.3fmm"),
        {x(r.q1v), x(r.q2v), 1000.0L * in.l, 1.0e4L * r.I1, x(r.vmax)});
    // The earlier build names only the span in mm as the limit's numerator and stops the chapter
    // here, before the main build's min(…) wording.
    if (isEarlyBuild()) {
        if (beamDeflectionPasses(r.vmax, in.l)) {
            fmt(editor, QStringLiteral("    支架横梁的最大挠度小于%f/150与10 mm,满足要求!"),
                {1000.0L * in.l}, kStylePass);
        } else {
            fmt(editor, QStringLiteral("    支架横梁的最大挠度大于%f/150与10 mm,不满足要求!"),
                {1000.0L * in.l}, kStyleFail);
        }
        return;
    }
    // The limit is min(1000·l/150, 10): l = 1.2 gives 1200/150 = 8 mm; l = 1.8 gives 12, capped to
    // 10 mm. The verdict uses that same limit.
    const QString span = R(1000.0L * in.l);
    if (beamDeflectionPasses(r.vmax, in.l)) {
        line(editor, QStringLiteral("支架横梁的最大挠度") + R(r.vmax) + QStringLiteral("mm小于min(") + span +
                         QStringLiteral("/150,10)mm,满足要求!"),
             kStylePass);
    } else {
        line(editor, QStringLiteral("支架横梁的最大挠度") + R(r.vmax) + QStringLiteral("mm大于min(") + span +
                         QStringLiteral("/150,10)mm,不满足要求!"),
             kStyleFail);
    }
}

// Chapter three: column section values, the stability formula with its symbols, then the reaction
// N and the combined stress check.
void WriteSteelBracketColumn(RichEdit* editor, const QString& picPath, const SteelBracketInputs& in,
                             const SteelBracketResults& r) {
    AddLine(editor, QStringLiteral("三、支架立柱的计算"), 1, kStyleChapter);
    fmt(editor, QStringLiteral("支架立柱的截面积A=%f cm#2#"), {x(r.A2)});
    fmt(editor, QStringLiteral("截面回转半径i=%3f cm"), {x(r.i2)});
    fmt(editor, QStringLiteral("立柱的截面抵抗矩W=%f cm#3#"), {x(r.W2)});
    line(editor, QStringLiteral("支架立柱作为轴心受压构件进行稳定验算，计算长度按上下层钢筋间距确定："));
    formula(editor, picPath, "1.1.07.jpg", "    σ = N/φA+M$w$/W ≤ [f]");
    line(editor, QStringLiteral("式中   σ──立柱的压应力；"));
    line(editor, QStringLiteral("      N──轴向压力设计值；"));
    fmt(editor,
        pick("      φ──轴心受压杆件稳定系数,根据立杆的长细比λ=h/i，经过查表得到,φ=%8.3f；",
             "      φ──轴心受压杆件稳定系数,根据立杆的长细比λ=h/i，经过查表得到,φ=%.3f；"),
        {x(r.phi)});
    fmt(editor, QStringLiteral("      A──立杆的截面面积,A=%f cm#2#；"), {x(r.A2)});
    fmt(editor, QStringLiteral("      [f]──立杆的抗压强度设计值，[f]＝%f N/mm#2#；"), {x(in.s)});
    line(editor, QStringLiteral("采用第二步的荷载组合计算方法，可得到支架立柱对支架横梁的最大支座反力为"));
    formula(editor, picPath, "1.1.08.jpg", "    N$max$=0.617q$1$l+0.583q$2$l");
    // The earlier build shows the reaction and the column's stress in one line.
    const bool early = isEarlyBuild();
    // Only the main build prints N on its own line; the earlier build folds it into the stress
    // line below.
    if (!early) {
        line(editor, QStringLiteral("经计算得到 N=0.617×") + R(r.q1) + QStringLiteral("×") +
                         R(in.l) + QStringLiteral("+0.583×") + R(r.q2) + QStringLiteral("×") +
                         R(in.l) + QStringLiteral("=") + R(r.Nmax) + QStringLiteral("kN；"));
    }
    // Tested before either build prints σ, so with φ at or below zero neither build shows sigmaC;
    // the slenderness is printed in its place.
    if (!hasStabilityCoefficient(r.phi)) {
        // A missing coefficient turns the axial term negative; such a stress proves nothing, so
        // a signed report shows none.
        line(editor,
             QStringLiteral("立杆的长细比λ=") + R(r.lambda) +
                 QStringLiteral(
                     "，稳定系数表中没有该长细比的稳定系数φ，立杆的稳定性验算不满足要求!"),
             kStyleFail);
        return;
    }
    // The earlier build prints N and σ together, decides, and ends the chapter without the
    // expanded stress formula.
    if (early) {
        fmt(editor, QStringLiteral(" 经计算得到 N=%f kN,     σ=%8.3f N/mm#2#；"),
            {x(r.Nmax), x(r.sigmaC)});
        // Here equality passes (σ ≤ f), unlike the beam's strict strength check.
        if (columnStabilityPasses(r.sigmaC, in.s, r.phi)) {
            line(editor, QStringLiteral(" 立杆的稳定性验算   σ<=[f],满足要求!"), kStylePass);
        } else {
            line(editor, QStringLiteral(" 立杆的稳定性验算   σ>[f],不满足要求!"), kStyleFail);
        }
        return;
    }
    // The factors 1000 and 100 turn kN into N and cm² into mm², and kN·m over cm³ into N/mm²,
    // matching sigmaC's computation.
    line(editor, QStringLiteral("           σ=") + R(r.Nmax) + QStringLiteral("×1000/(") +
                     R(r.phi) + QStringLiteral("×") + R(r.A2) + QStringLiteral("×100)+") +
                     R(r.Mmax) + QStringLiteral("×1000/") + R(r.W2) + QStringLiteral("=") +
                     R(r.sigmaC) + QStringLiteral("N/mm#2#；"));
    if (columnStabilityPasses(r.sigmaC, in.s, r.phi)) {
        line(editor, QStringLiteral("立杆的稳定性验算 σ≤[f],满足要求!"), kStylePass);
    } else {
        line(editor, QStringLiteral("立杆的稳定性验算 σ>[f],不满足要求!"), kStyleFail);
    }
}

namespace {

// A kind outside the rolled ones was computed as a tube, so it is named as one.
QString sectionCaption(int kind) {
    return SectionKindCaption(isRolledSection(kind) ? kind : kSectionTube);
}

// "横梁（槽钢[8）", "立柱（钢管，外径60mm，内径60mm）"
QString describe(const QString& member, const MemberSection& section) {
    // Rolled kinds append the model caption, or the model's index when no caption was found; tubes
    // append both diameters as three-decimal text.
    QString what = sectionCaption(section.kind);
    if (isRolledSection(section.kind)) {
        what += section.model.isEmpty() ? QStringLiteral("，型号序号") + QString::number(section.modelIndex)
                                        : section.model;
    } else {
        what += QStringLiteral("，外径") + R(section.D) + QStringLiteral("mm，内径") + R(section.d) +
                QStringLiteral("mm");
    }
    return member + QStringLiteral("（") + what + QStringLiteral("）");
}

// A rolled section fails only through a missing database row; a tube fails when its diameters give
// no usable section.
QString whatToCheck(const QString& member, const MemberSection& section) {
    if (isRolledSection(section.kind)) {
        return QStringLiteral("型钢数据库中没有查到该型号的截面特性，请检查") + member +
               QStringLiteral("的截面特征和型号选择，以及程序目录下的型钢数据库db.mdb。");
    }
    return QStringLiteral("请检查") + member + QStringLiteral("的钢管外径和内径，外径应大于内径。");
}

} // namespace

// Searches the member-section keys first, then the support's own parameters; the member search
// reports which member and which section the value came from.
QString SteelBracketUnusableValueText(const UnusableValueError& error, const MemberSection& beam,
                                      const MemberSection& column) {
    const QString& input = error.input();
    struct MemberValue {
        const char* input;
        bool beam;
        bool diameter; // typed by the user; the others are the section's or the table's
        const char* value;
    };
    static const MemberValue kMemberValues[] = {
        {"r2", true, true, "钢管外径"},        {"r1", true, true, "钢管内径"},
        {"W1", true, false, "截面抵抗矩W"},    {"I1", true, false, "截面惯性矩I"},
        {"r4", false, true, "钢管外径"},       {"r3", false, true, "钢管内径"},
        {"i2", false, false, "截面回转半径i"}, {"A2", false, false, "截面积A"},
        {"W2", false, false, "截面抵抗矩W"},   {"phi", false, false, "稳定系数φ"},
    };
    // The error's dynamic type decides between the "is zero" wording and the general
    // unusable-value wording.
    const bool zero = dynamic_cast<const ZeroDivisorError*>(&error) != nullptr;
    for (const MemberValue& value : kMemberValues) {
        if (input != QLatin1String(value.input)) {
            continue;
        }
        const QString member = value.beam ? QStringLiteral("横梁") : QStringLiteral("立柱");
        const MemberSection& section = value.beam ? beam : column;
        const QString words = QString::fromUtf8(value.value);
        const QString head =
            QStringLiteral("计算中止：") + describe(member, section) + QStringLiteral("的");
        // A non-zero but unusable diameter was typed by the user, so the text asks for a change
        // and a recalculation instead of pointing at the section.
        if (!zero && value.diameter) {
            return head + UnusableValueText(words, error) + ChangeAndRecalculateText() +
                   QStringLiteral("，计算书不完整。");
        }
        QString text = head +
                       (zero ? words + QStringLiteral("为0") : UnusableValueText(words, error)) +
                       QStringLiteral("，无法进行验算，计算书不完整。");
        // φ comes from the database's stability table, so the text points there even though it is
        // filed under the column.
        if (input == QLatin1String("phi")) {
            return text + QStringLiteral("请检查型钢数据库db.mdb中的稳定系数表。");
        }
        // A tube whose rejected value is not finite had diameters too large to compute with, not
        // an inner diameter reaching its outer one.
        if (!zero && !isRolledSection(section.kind) &&
            !keepsRule(error.value(), ValueRule::Finite)) {
            return text + QStringLiteral("请检查") + member +
                   QStringLiteral("的钢管外径和内径，数值过大，截面特性无法计算。");
        }
        // The remaining cases: a looked-up section value without a row, or a tube section value
        // ruled out otherwise.
        return text + whatToCheck(member, section);
    }
    // The support's own inputs, by their captions in the parameter table, and the results
    // that must stay finite.
    struct Value {
        const char* input;
        const char* words;
    };
    static const Value kValues[] = {
        {"P", "施工设备荷载"},          {"Load", "施工人员荷载"},
        {"Q", "上层钢筋自重荷载"},      {"b", "支架横梁间距la"},
        {"l", "立柱的间距l"},           {"H", "立柱的高度h"},
        {"s", "钢材强度设计值f"},       {"Mmax", "最大弯矩M$max$"},
        {"sigma", "横梁的计算强度σ"},   {"vmax", "横梁的最大挠度ν$max$"},
        {"Nmax", "最大支座反力N$max$"}, {"sigmaC", "立柱的压应力σ"},
    };
    // Every support parameter and every result that must stay finite gets the same
    // change-and-recalculate sentence, named by its caption.
    for (const Value& value : kValues) {
        if (input == QLatin1String(value.input)) {
            return QStringLiteral("计算中止：") +
                   UnusableValueText(QString::fromUtf8(value.words), error) +
                   ChangeAndRecalculateText() + QStringLiteral("，计算书不完整。");
        }
    }
    // An unknown key yields an empty string; the caller must supply its own text.
    return {};
}

// The support adds nothing of its own to the generic stopped-report sentence.
QString SteelBracketStoppedText(const QString& reason) {
    return ReportStoppedText(reason);
}

} // namespace tarvik

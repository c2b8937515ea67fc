// The steel connection item: its whole reports of every weld and fastener kind against
// reviewed fixtures, the edge cases of those reports, the reports that a weld without a
// usable throat or a zero divisor ends, and its parameter list, defaults and parameter table.
#include "modules/SteelJoin.h"

#include "modules/ItemFactory.h"

#include "framework/Defaults.h"
#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"

#include "ReportFixture.h"
#include "SteelJoinCases.h"
#include "TestSupport.h"
#include "UnusableInput.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <limits>

using namespace tarvik;
using test::expectSameLines;
using test::makeAnchorBolt;
using test::makeButtWeld;
using test::makeFilletWeld;
using test::makeOrdinaryBolt;
using test::makePartialButtWeld;
using test::makeRivet;
using test::makeSkewedFilletWeld;
using test::reportLines;

namespace {

// Reads a reviewed report from the fixture folder that the build passes in as TARVIK_FIXTURES, as
// lines in the same form reportLines gives, so the two compare line by line.
QStringList fixtureLines(const char* name) {
    return test::fixtureLines(QStringLiteral(TARVIK_FIXTURES), name);
}

// The expected report lines are written in UTF-8 source, and fromUtf8 keeps the Chinese text
// intact for QString comparison.
QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Each test gets its own temporary folder tree, document and editor. The fixture holds no item, so
// every test builds its TSteelJoin itself.
class SteelJoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Folders are rooted in this test's temporary directory and project info is reset, so no
        // defaults file or project state from one test reaches the next. The fresh-item test
        // asserts that no defaults file exists.
        initFolders(m_host.path());
        QDir().mkpath(TmpFolder());
        setProjectInfoCallback(nullptr);
        resetProjectInfo();
    }

    // Writes the item's report into the shared editor and returns its lines, each prefixed with
    // its style: 5| marks a fail-style line and 2| a passing verdict.
    QStringList report(TSteelJoin& item) {
        item.WriteReport(&m_editor);
        return reportLines(m_editor);
    }
    // The lines after the chapter heading "二、…".
    QStringList section(TSteelJoin& item) {
        QStringList lines = report(item);
        // If no heading matches, indexOf gives -1 and mid(0) returns the whole report. A missing
        // heading then shows up as mismatched lines rather than a crash.
        return lines.mid(lines.indexOf(QRegularExpression(QStringLiteral("^1\\|二、.*"))) + 1);
    }
    // The report a zero divisor ends: the error names the input and the window is hidden.
    QStringList abortedReport(TSteelJoin& item, const char* input) {
        // The report must end by throwing; reaching the next line means it finished as if the
        // calculation had been made.
        try {
            item.WriteReport(&m_editor);
            ADD_FAILURE() << "the report must not end as if finished";
        } catch (const ZeroDivisorError& e) {
            EXPECT_EQ(e.input().toStdString(), input);
            EXPECT_EQ(e.message(), u(input) + QStringLiteral(" must not be zero"));
        }
        // This is checked after the catch, so the window must be hidden on both the thrown and the
        // unthrown path.
        EXPECT_FALSE(FmJdt()->isVisible());
        return reportLines(m_editor);
    }

    QTemporaryDir m_host;
    QTextDocument m_document;
    // Declared after m_document, so the document exists when the editor is built on it; reordering
    // these members would hand the editor an unconstructed document.
    RichEdit m_editor{m_document};
};

// The fail-style line a zero divisor ends the report with. words is the input's caption as the
// report names it, not its key.
QString abortLine(const char* words) {
    return u("5|计算中止：") + u(words) + u("不能为零，本计算书未完成，不能作为验算依据！");
}

} // namespace

// ---- whole reports ----

TEST_F(SteelJoinTest, WholeReportsMatchTheReviewedFixtures) {
    struct Case {
        void (*make)(TSteelJoin&);
        const char* fixture;
    };
    const Case cases[] = {
        {makeButtWeld, "butt-weld.txt"},
        {makeFilletWeld, "fillet-weld.txt"},
        {makeSkewedFilletWeld, "skewed-fillet-weld.txt"}, // "角焊缝。", not the caption
        {makePartialButtWeld, "partial-butt-weld.txt"},
        {makeOrdinaryBolt, "ordinary-bolt.txt"},
        {makeRivet, "rivet.txt"},
        {makeAnchorBolt, "anchor-bolt.txt"},
    };
    // A fresh item per case, so no field set by one maker lingers into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TSteelJoin item;
        c.make(item);
        expectSameLines(report(item), fixtureLines(c.fixture));
        // ASSERT rather than EXPECT, because the next two lines dereference the window.
        ASSERT_NE(FmJdt(), nullptr);
        // A finished report leaves progress at 100 and the window hidden; a report ended by a zero
        // divisor stops at 40 instead.
        EXPECT_EQ(FmJdt()->progress(), 100);
        EXPECT_FALSE(FmJdt()->isVisible());
    }
}

// A kind code outside its list writes the headings up to that kind and then nothing: no verdict
// and no fail line. The last line shows how far the report got.
TEST_F(SteelJoinTest, KindsOutsideTheListsWriteNothingAfterTheirHeading) {
    struct Case {
        void (*make)(TSteelJoin&);
        void (*change)(TSteelJoin&);
        const char* last;
    };
    // An index past the list and a negative one both stop after the kind heading. The fillet and
    // rivet cases stop later, after the headings their own kind writes first.
    const Case cases[] = {
        {makeButtWeld, [](TSteelJoin& i) { i.seamType = 4; }, "1|一、焊缝类别："},
        {makeButtWeld, [](TSteelJoin& i) { i.seamType = -1; }, "1|一、焊缝类别："},
        {makeFilletWeld, [](TSteelJoin& i) { i.directionType = 3; }, "1|二、钢结构焊缝连接计算："},
        {makeRivet, [](TSteelJoin& i) { i.componentType = 3; }, "3|铆钉。"},
        // Any family but 0 is fastened.
        {makeAnchorBolt, [](TSteelJoin& i) { i.connectType = 7; }, nullptr},
    };
    for (const Case& c : cases) {
        TSteelJoin item;
        c.make(item);
        c.change(item);
        QStringList lines = report(item);
        // A null last marks the one code that is not outside its list: connectType 7 is taken as
        // fastened, so the whole anchor report must match its fixture.
        if (c.last) {
            EXPECT_EQ(lines.last(), u(c.last));
        } else {
            EXPECT_EQ(lines, fixtureLines("anchor-bolt.txt"));
        }
    }
}

// ---- edge cases of the weld reports ----

TEST_F(SteelJoinTest, ASquareButtWeldHasNoAngleNorShearAndEndsWithAnEmptyLine) {
    // The fixture butt weld is inclined. Switched to square it keeps N = 600 kN, lw = 300 mm and t
    // = 10 mm, giving σ = 600×10³/(300×10) = 200 N/mm², above f2 = 185. The section then ends with
    // the fail line and the empty line -|, with no angle or shear lines.
    TSteelJoin item;
    makeButtWeld(item);
    item.FaceType = kFaceSquare;
    const QStringList expected = {
        u("3|1、在对接和T形接头中，垂直于轴心拉力或轴心压力的对接焊缝强度，可按下式计算："),
        u("3|    σ = N/l$w$t ≤ f$t$#w#或f$c$#w#"),
        u("3|式中  σ──对接焊缝正应力计算强度；"),
        u("3|      N ──构件轴心拉力或轴心压力，取 N＝600 kN；"),
        u("3|      lw──对接焊缝或角焊缝的计算长度，取 lw=300 mm；"),
        u("3|      t ──在对接接头中为连接件的最小厚度；在T形接头中为腹板的厚度,取 t=10 mm；"),
        u("3|      f$t$#w#,f$c$#w# ──对接焊缝的抗拉或抗压强度设计值，取 185 N/mm#2#；"),
        u("3|正应力 σ = 600×10#3#/(300×10)=200 N/mm#2#；"),
        u("5|正应力 σ=200 N/mm#2# ＞\u3000焊缝的强度设计值 185 N/mm#2#，不满足条件！"),
        u("-|"),
    };
    // section drops everything up to and including the second chapter heading, so this list is the
    // whole section.
    expectSameLines(section(item), expected);
}

// Each case sets its stress exactly at its limit, which proves that the comparison is ≤, not <,
// and that no fail-style line appears anywhere.
TEST_F(SteelJoinTest, AStressEqualToItsLimitPassesInTheReport) {
    struct Case {
        void (*make)(TSteelJoin&);
        void (*change)(TSteelJoin&);
        const char* verdict;
    };
    // Worked values: square butt 185×10³/(100×10) = 185 = f2; inclined butt at θ = 0 gives a shear
    // of 95×10³/(100×10) = 95 = f. The partial-penetration throats are s − 3 = 10 mm for a single
    // V or K groove with s = 13, and s = 10 mm for U. makePartialButtWeld leaves bfs empty, which
    // is why the limit reads ≤×160.
    const Case cases[] = {
        {makeButtWeld, [](TSteelJoin& i) { i.FaceType = kFaceSquare, i.N = 185, i.lw = 100; },
         "2|正应力 σ=185 N/mm#2# ≤焊缝的强度设计值 185 N/mm#2#，满足条件！"},
        {makeButtWeld, [](TSteelJoin& i) { i.gamma = 0, i.N = 95, i.lw = 100; },
         "2|剪应力 τ=95 N/mm#2# ≤焊缝的抗剪强度设计值 95 N/mm#2#，满足条件！"},
        {makePartialButtWeld,
         [](TSteelJoin& i) {
             // The comma operator chains the assignments inside one expression, and they run left
             // to right.
             i.directionType = kForcePerpendicular, i.s = 13, i.N = 160, i.lw = 100;
         },
         "2|正应力 σ$f$ =160×10#3#/(10×100)= 160 N/mm#2# ≤×160=160 N/mm#2#，满足要求！"},
        {makePartialButtWeld,
         [](TSteelJoin& i) { i.slopetype = kGrooveU, i.s = 10, i.N = 160, i.lw = 100; },
         "2|剪应力 τ$f$ =160×10#3#/(10×100)= 160 N/mm#2# ≤160 N/mm#2#，满足要求！"},
        {makePartialButtWeld, [](TSteelJoin& i) { i.s = 13, i.N = 144, i.lw = 100; },
         "2|剪应力 τ$f$ =144×10#3#/(10×100)= 144 N/mm#2# ≤0.9×160=144 N/mm#2#，满足要求！"},
        {makePartialButtWeld,
         [](TSteelJoin& i) {
             // With θ = 0 the whole stress is one component, so the composite root is exactly 160
             // against the limit of 160.
             i.directionType = kForceAtAngle, i.gamma = 0, i.s = 13, i.N = 160, i.lw = 100;
         },
         "2|综合应力 = [(0/)#2#+160#2#]#1/2# = 160 N/mm#2# ≤ 角焊缝的强度设计值160 N/mm#2#， 满足条件！"},
    };
    for (const Case& c : cases) {
        TSteelJoin item;
        c.make(item);
        c.change(item);
        QStringList lines = report(item);
        EXPECT_TRUE(lines.contains(u(c.verdict))) << c.verdict;
        // No fail-style line may appear, so a passing verdict printed beside a failing check would
        // be caught.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^5\\|"))), QStringList());
    }
}

TEST_F(SteelJoinTest, TheStrengthFactorIsPrintedAsTheFormShowsIt) {
    // β_f is 1.22 whatever the caption says; an empty caption prints as nothing.
    for (const char* caption : {"1.22", ""}) {
        TSteelJoin item;
        makeFilletWeld(item);
        item.bfs = u(caption);
        QStringList lines = report(item);
        EXPECT_TRUE(lines.contains(u("3|      β$f$──正面角焊缝的强度设计值增大系数，取") +
                                   u(caption) + u("；")))
            << caption;
        // The stress is 300×10³/(0.7·8·300) = 178.571 and the limit 1.22×160 = 195.2 in both runs.
        // Only the printed factor before ×160 follows the caption.
        EXPECT_EQ(lines.last(), u("2|正应力 σ$f$ =300×10#3#/(5.6×300)= 178.571 N/mm#2# ≤") +
                                    u(caption) + u("×160=195.2 N/mm#2#，满足要求！"));
    }
    TSteelJoin item;
    makeSkewedFilletWeld(item);
    // With the caption cleared, the skewed fillet still divides by 1.22: √((125.839/1.22)² +
    // 125.839²) = 162.71 > 160. It therefore fails while the printed divisor is empty.
    item.bfs.clear();
    EXPECT_TRUE(report(item).last().startsWith(
        u("5|综合应力 = [(125.839/)#2#+125.839#2#]#1/2# = 162.71 N/mm#2#")));
}

// Each throat rule prints one line naming its case. That line must appear exactly once whatever
// the force direction, since the throat does not depend on it.
TEST_F(SteelJoinTest, TheThroatLineFollowsItsRule) {
    struct Case {
        int seamType, slopetype;
        double b, rfy1;
        const char* line;
    };
    // Worked throats with hf = 8, α = 90° and s = 12: right-angle 0.7·8 = 5.6; skewed with b ≤ 1.5
    // gives 8·cos45° = 5.657; skewed with b = 5 gives (8 − 5/sin90°)·cos45° = 2.121. A V groove
    // with α ≥ 60° takes s = 12 and below 60° takes 0.75·12 = 9; U and J take s = 12.
    const Case cases[] = {
        {kSeamFillet, kGrooveV, 0, 0,
         "3|      h$e$ ──角焊缝的有效厚度，对直角角焊缝h$e$ = 0.7h$f$= 5.6 mm；"},
        {kSeamSkewedFillet, kGrooveV, 1.5, 0,
         "3|      h$e$ ──角焊缝的有效厚度，由于根部间隙b≤1.5 mm，所以 h$e$ = h$f$cos(α/2) = 8×cos(90 /2) = 5.657 mm；"},
        {kSeamSkewedFillet, kGrooveV, 5, 0,
         "3|      h$e$ ──角焊缝的有效厚度，由于根部间隙b＞1.5 mm且≤5 mm， 所以 h$e$ = (h$f$ - b/sinα)cos(α/2) = (8-5/sin90)×cos(90 /2) = 2.121 mm；"},
        {kSeamPartialButt, kGrooveV, 0, 60,
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用V形坡口，且α≥60#o#，，所以 h$e$ = s = 12 mm；"},
        {kSeamPartialButt, kGrooveV, 0, 45,
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用V形坡口，且α＜60#o#，，所以 h$e$ = 0.75s = 0.75×12=9 mm；"},
        {kSeamPartialButt, kGrooveU, 0, 0,
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用U形坡口，所以 h$e$ = s = 12 mm；"},
        {kSeamPartialButt, kGrooveJ, 0, 0,
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用J形坡口，所以 h$e$ = s = 12 mm；"},
    };
    for (const Case& c : cases) {
        for (int direction : {kForcePerpendicular, kForceParallel, kForceAtAngle}) {
            TSteelJoin item;
            makeFilletWeld(item);
            item.seamType = c.seamType;
            item.slopetype = c.slopetype;
            item.directionType = direction;
            item.b = c.b;
            // rfy is fixed at 90° for every case, so the skewed results follow from b alone; rfy1
            // matters only for the V-groove cases.
            item.rfy = 90;
            item.s = 12;
            item.rfy1 = c.rfy1;
            QStringList lines = report(item);
            // filter keeps every line containing the throat caption, so a missing throat line and
            // a second one both fail.
            EXPECT_EQ(lines.filter(u("h$e$ ──")), QStringList{u(c.line)})
                << c.seamType << " b=" << c.b;
            // The groove depth is shown for partial-penetration welds only, just above.
            int at = lines.indexOf(u(c.line));
            // The s line sits directly above the throat line for partial-penetration welds and not
            // above it for the other kinds.
            EXPECT_EQ(lines[at - 1] == u("3|      s ──坡口根部至焊缝表面的最短距离,取 s=12 mm；"),
                      c.seamType == kSeamPartialButt);
        }
    }
}

TEST_F(SteelJoinTest, AWeldWithoutAUsableThroatEndsTheReportAsFailed) {
    // Before, a negative throat gave negative stresses that passed: a failure reported as
    // success. Now the report ends with a line in the fail style that says why and what to do.
    struct Case {
        void (*make)(TSteelJoin&);
        void (*change)(TSteelJoin&);
        const char* throatLine; // none for a weld without a throat rule
        const char* last;
    };
    // Worked throats: hf = 3, b = 3, α = 90° gives (3 − 3)·cos45° = 0; hf = 4, b = 5, α = 60°
    // gives (4 − 5.774)·cos30° = −1.536; α = 190° makes cos95° negative and 8·cos95° = −0.697; a
    // single V or K groove with s = 2 gives −1. b = 5.5 is past every skewed rule and groove code
    // 4 is in no list, so those two cases print no throat line.
    const Case cases[] = {
        {makeSkewedFilletWeld, [](TSteelJoin& i) { i.hf = 3, i.rfy = 90; },
         "3|      h$e$ ──角焊缝的有效厚度，由于根部间隙b＞1.5 mm且≤5 mm， 所以 h$e$ = (h$f$ - b/sinα)cos(α/2) = (3-3/sin90)×cos(90 /2) = 0 mm；",
         "5|有效厚度h$e$=0 mm，不大于零，焊缝没有有效截面，不满足要求！由于b/sinα=3 mm不小于h$f$=3 mm，请减小根部间隙b或增大焊脚尺寸h$f$。"},
        {makeSkewedFilletWeld, [](TSteelJoin& i) { i.hf = 4, i.b = 5, i.rfy = 60; },
         "3|      h$e$ ──角焊缝的有效厚度，由于根部间隙b＞1.5 mm且≤5 mm， 所以 h$e$ = (h$f$ - b/sinα)cos(α/2) = (4-5/sin60)×cos(60 /2) = -1.536 mm；",
         "5|有效厚度h$e$=-1.536 mm，不大于零，焊缝没有有效截面，不满足要求！由于b/sinα=5.774 mm不小于h$f$=4 mm，请减小根部间隙b或增大焊脚尺寸h$f$。"},
        {makeSkewedFilletWeld, [](TSteelJoin& i) { i.b = 5.5; }, nullptr,
         "5|根部间隙b=5.5 mm＞5 mm，斜角角焊缝的有效厚度h$e$无计算规定，焊缝强度无法验算，不满足要求！请将根部间隙b减小到5 mm以内。"},
        {makeSkewedFilletWeld, [](TSteelJoin& i) { i.b = 1, i.rfy = 190; },
         "3|      h$e$ ──角焊缝的有效厚度，由于根部间隙b≤1.5 mm，所以 h$e$ = h$f$cos(α/2) = 8×cos(190 /2) = -0.697 mm；",
         "5|有效厚度h$e$=-0.697 mm，不大于零，焊缝没有有效截面，不满足要求！焊脚尺寸h$f$应大于零，两焊脚边的夹角α应小于180°，请检查h$f$和α。"},
        {makeFilletWeld, [](TSteelJoin& i) { i.hf = 0; },
         "3|      h$e$ ──角焊缝的有效厚度，对直角角焊缝h$e$ = 0.7h$f$= 0 mm；",
         "5|有效厚度h$e$=0 mm，不大于零，焊缝没有有效截面，不满足要求！请增大焊脚尺寸h$f$。"},
        {makePartialButtWeld, [](TSteelJoin& i) { i.s = 2; },
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用单边V形、K形坡口，所以 h$e$ = s - 3 = 2 - 3 =-1 mm；",
         "5|有效厚度h$e$=-1 mm，不大于零，焊缝没有有效截面，不满足要求！单边V形、K形坡口的s应大于3 mm，请增大坡口根部至焊缝表面的最短距离s。"},
        {makePartialButtWeld, [](TSteelJoin& i) { i.slopetype = kGrooveU, i.s = 0; },
         "3|      h$e$ ──角焊缝的有效厚度，坡口类型采用U形坡口，所以 h$e$ = s = 0 mm；",
         "5|有效厚度h$e$=0 mm，不大于零，焊缝没有有效截面，不满足要求！请增大坡口根部至焊缝表面的最短距离s。"},
        {makePartialButtWeld, [](TSteelJoin& i) { i.slopetype = 4; }, nullptr,
         "5|坡口类型未选定，有效厚度h$e$无法确定，焊缝强度无法验算，不满足要求！请选择坡口类型。"},
    };
    for (const Case& c : cases) {
        TSteelJoin item;
        c.make(item);
        c.change(item);
        SCOPED_TRACE(c.last);
        // The same item is reported under all three directions. The throat check ends the report
        // before any direction's stress is written, so the last line must not change.
        for (int direction : {kForcePerpendicular, kForceParallel, kForceAtAngle}) {
            item.directionType = direction;
            QStringList lines = report(item);
            EXPECT_EQ(lines.last(), u(c.last));
            // No passing-style line may appear, since the section never reaches a stress check.
            EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^2\\|"))), QStringList());
            EXPECT_EQ(lines.filter(u("h$e$ ──")),
                      c.throatLine ? QStringList{u(c.throatLine)} : QStringList());
            // When a throat line is printed, the fail line comes right after it.
            EXPECT_EQ(lines[lines.size() - 2].startsWith(u("3|      h$e$ ──")),
                      c.throatLine != nullptr);
            EXPECT_FALSE(FmJdt()->isVisible());
        }
    }
}

// ---- edge cases of the fastener reports ----

TEST_F(SteelJoinTest, ShearOnlyTensionOnlyAndLimitsReachedExactly) {
    struct Case {
        const char* what;
        void (*change)(TSteelJoin&);
        QStringList last; // the last three lines
    };
    // Fixture bolt capacities: N_v = 43982.297 N, N_t = 41593.764 N and N_c = 61000 N. Two shear
    // planes double N_v to 87964.594 N while N_c stays at 61000, so shears of 61 and 62 kN test
    // bearing alone, with ratios of 0.693 and 0.705. Shear of 40 kN with tension of 30 kN gives
    // √(0.909² + 0.721²) = 1.161 > 1.
    const Case cases[] = {
        {"shear only",
         [](TSteelJoin& i) { i.pullF = 0; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(30×10#3#/43982.297)#2#+(0×10#3#/41593.764)#2#]#1/2# = 0.682 ≤ 1；"),
          u("3|N$v$ = 30000 N ≤ N$c$#b# = 61000 N；"), u("2|所以，普通螺栓承载力验算满足要求！")}},
        {"tension only",
         [](TSteelJoin& i) { i.CutF = 0; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(0×10#3#/43982.297)#2#+(20×10#3#/41593.764)#2#]#1/2# = 0.481 ≤ 1；"),
          u("3|N$v$ = 0 N ≤ N$c$#b# = 61000 N；"), u("2|所以，普通螺栓承载力验算满足要求！")}},
        // fv and the shear were chosen so that 1000·CutF equals N_v to the last bit.
        {"ratio exactly 1",
         [](TSteelJoin& i) { i.fv = 104.28, i.CutF = 32.760528191634364, i.pullF = 0; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(32.761×10#3#/32760.528)#2#+(0×10#3#/41593.764)#2#]#1/2# = 1 ≤ 1；"),
          u("3|N$v$ = 32760.528 N ≤ N$c$#b# = 61000 N；"),
          u("2|所以，普通螺栓承载力验算满足要求！")}},
        {"shear exactly the bearing capacity",
         [](TSteelJoin& i) { i.Num = 2, i.CutF = 61, i.pullF = 0; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(61×10#3#/87964.594)#2#+(0×10#3#/41593.764)#2#]#1/2# = 0.693 ≤ 1；"),
          u("3|N$v$ = 61000 N ≤ N$c$#b# = 61000 N；"), u("2|所以，普通螺栓承载力验算满足要求！")}},
        // Only the bearing fails: the ratio still reads "≤ 1", the verdict fails.
        {"bearing only fails",
         [](TSteelJoin& i) { i.Num = 2, i.CutF = 62, i.pullF = 0; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(62×10#3#/87964.594)#2#+(0×10#3#/41593.764)#2#]#1/2# = 0.705 ≤ 1；"),
          u("3|N$v$ = 62000 N ＞ N$c$#b# = 61000 N；"),
          u("5|所以，普通螺栓承载力验算不满足要求！")}},
        {"ratio above 1",
         [](TSteelJoin& i) { i.CutF = 40, i.pullF = 30; },
         {u("3|[(N$v$/N$v$#b#)#2#+(N$t$/N$t$#b# )#2#]#1/2#=[(40×10#3#/43982.297)#2#+(30×10#3#/41593.764)#2#]#1/2# = 1.161 ＞\u30001；"),
          u("3|N$v$ = 40000 N ≤ N$c$#b# = 61000 N；"),
          u("5|所以，普通螺栓承载力验算不满足要求！")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSteelJoin item;
        makeOrdinaryBolt(item);
        c.change(item);
        QStringList lines = report(item);
        // Only the last three lines are compared: the interaction ratio, the bearing check and the
        // verdict, which fails if either check fails.
        expectSameLines(lines.mid(lines.size() - 3), c.last);
    }

    // The rivet's passing ratio has a blank before "]" that its failing one lacks.
    TSteelJoin rivet;
    // The rivet takes N_v = 21.5²·π·2·185/4 = 134328.611 N and N_t = 21.5²·π·120/4 = 43566.036 N
    // from d; 100 kN of shear alone gives 0.744.
    makeRivet(rivet);
    rivet.pullF = 0;
    QStringList lines = report(rivet);
    EXPECT_EQ(
        lines[lines.size() - 3],
        u("3|[(N$v$/N$v$#r#)#2#+(N$t$/N$t$#r#)#2# ]#1/2#=[(100×10#3#/134328.611)#2#+(0×10#3#/43566.036)#2# ]#1/2# = 0.744 ≤ 1；"));
    EXPECT_EQ(lines.last(), u("2|所以，铆钉承载力验算满足要求！"));

    // An anchor bolt whose tension equals its capacity to the last bit passes; above it fails.
    TSteelJoin anchor;
    // de and fm are chosen so that N_t^a = 17.65²·π·137.44/4 equals 1000·pullF to the last bit;
    // the ≥ in the passing line shows that equality passes.
    makeAnchorBolt(anchor);
    anchor.de = 17.65;
    anchor.fm = 137.44;
    anchor.pullF = 33.627334759623544;
    EXPECT_EQ(
        report(anchor).last(),
        u("2|锚栓的受拉承载力设计值 N$t$#a#= 33627.335 N ≥ 锚栓所承受的拉力N$t$ = 33627.335 N,所以满足要求！"));
    // 34 kN gives 34000 N, above the 33627.335 N capacity, so the line turns to the fail style.
    anchor.pullF = 34;
    EXPECT_EQ(
        report(anchor).last(),
        u("5|锚栓的受拉承载力设计值 N$t$#a#= 33627.335 N ＜ 锚栓所承受的拉力N$t$ = 34000 N,所以不满足要求！"));
}

// ---- a zero divisor ----

TEST_F(SteelJoinTest, AZeroDivisorEndsTheReportWithALineNamingTheInput) {
    struct Case {
        void (*make)(TSteelJoin&);
        double TSteelJoin::*field;
        const char* input;
        const char* words;
    };
    // Each field is a divisor in its kind's calculation: lw and t in the butt stress, lw in the
    // fillet stress, sin α from rfy in the skewed throat, and d, de, Num, fv and fm through the
    // capacities that divide the forces. words is the caption the stop line names.
    const Case cases[] = {
        {makeButtWeld, &TSteelJoin::lw, "lw", "对接焊缝或角焊缝的计算长度l$w$"},
        {makeButtWeld, &TSteelJoin::t, "t", "连接件的最小厚度或T形接头中的腹板厚度t"},
        {makeFilletWeld, &TSteelJoin::lw, "lw", "对接焊缝或角焊缝的计算长度l$w$"},
        {makeSkewedFilletWeld, &TSteelJoin::rfy, "rfy", "斜角角焊缝两焊脚边夹角α的正弦sinα"},
        {makeOrdinaryBolt, &TSteelJoin::d, "d", "螺栓杆直径d"},
        {makeOrdinaryBolt, &TSteelJoin::de, "de", "螺栓在螺纹处的有效直径d$e$"},
        {makeOrdinaryBolt, &TSteelJoin::Num, "Num", "受剪面数目n$v$"},
        {makeOrdinaryBolt, &TSteelJoin::fv, "fv", "螺栓的抗剪强度设计值f$v$#b#"},
        {makeOrdinaryBolt, &TSteelJoin::fm, "fm", "普通螺栓的抗拉强度设计值f$t$#b#"},
        {makeRivet, &TSteelJoin::d, "d", "铆钉孔直径d$0$"},
        {makeRivet, &TSteelJoin::fm, "fm", "铆钉的抗拉强度设计值f$t$#r#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TSteelJoin item;
        c.make(item);
        // The pointer to member zeroes the one field under test and leaves every other maker value
        // as it was.
        item.*c.field = 0;
        // abortedReport checks the error's key, its message and the hidden window, then returns
        // what was written before the throw.
        QStringList lines = abortedReport(item, c.input);
        ASSERT_GE(lines.size(), 2);
        // Nothing of the section is written from a calculation that could not be made.
        EXPECT_TRUE(lines[lines.size() - 2].startsWith(u("1|二、")))
            << lines[lines.size() - 2].toStdString();
        EXPECT_EQ(lines.last(), abortLine(c.words));
        // A report ended by a zero divisor stops its progress at 40, against 100 for a finished
        // one.
        EXPECT_EQ(FmJdt()->progress(), 40);
    }
}

// ---- inputs that cannot describe a real connection ----

// A host, a project file or the command line hands the item any value through the parameter
// list. On a value that cannot describe a real weld or fastener no verdict passes: the report
// ends with a line in the fail style naming the key and its value, and the error travels on.
TEST_F(SteelJoinTest, NoCheckPassesOnAnInputThatCannotDescribeAConnection) {
    // Values a real connection cannot have: infinities, NaN, negatives, and numbers that overflow
    // once multiplied.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    // A V groove with α = 60°, the one groove whose throat rule reads rfy1, so a NaN there reaches
    // the calculation.
    auto vGroove = [](TSteelJoin& item) {
        makePartialButtWeld(item);
        item.slopetype = kGrooveV;
        item.rfy1 = 60;
    };
    // b = 1 selects the hf·cos(α/2) rule and α = 190° makes its cosine negative, which is the
    // setup the hf = -8 case needs.
    auto openAngle = [](TSteelJoin& item) {
        makeSkewedFilletWeld(item);
        item.b = 1;
        item.rfy = 190;
    };
    struct Case {
        void (*make)(TSteelJoin&);
        const char* key;
        double value;
        const char* named; // what the last line says
    };
    // Worked overflows: lw = 1e-320 is subnormal, so 600×10³/(1e-320×10) exceeds the double range
    // and σ is infinite. fv = 1e308 makes N_v = 20²·π·1e308/4 infinite, and fc does the same for
    // N_c and an anchor's fm for N_t. These cases stop on the derived value, named by its own
    // symbol, not on the key that was set.
    const Case cases[] = {
        {makeFilletWeld, "lw", -300, "对接焊缝或角焊缝的计算长度l$w$（lw=-300）须为大于零的有限数"},
        {makeFilletWeld, "lw", kInf, "（lw=INF）须为大于零的有限数"},
        {makeFilletWeld, "hf", kInf, "较小焊脚尺寸h$f$（hf=INF）须为不小于零的有限数"},
        {makeFilletWeld, "N", -300, "（N=-300）须为不小于零的有限数"},
        {makeFilletWeld, "f", kNaN, "（f=NAN）须为大于零的有限数"},
        {makeButtWeld, "t", -10, "（t=-10）须为大于零的有限数"},
        {makeButtWeld, "f2", kInf, "（f2=INF）须为大于零的有限数"},
        {makeButtWeld, "gamma", kNaN, "力与焊缝的夹角θ（gamma=NAN）须为有限数"},
        {makeButtWeld, "lw", 1e-320, "σ=INF须为有限数"},
        // A negative leg at an angle past 180° would give a positive throat.
        {openAngle, "hf", -8, "（hf=-8）须为不小于零的有限数"},
        {makeSkewedFilletWeld, "b", -3, "根部间隙b（b=-3）须为不小于零的有限数"},
        {makeSkewedFilletWeld, "rfy", kInf, "斜角角焊缝两焊脚边的夹角α（rfy=INF）须为有限数"},
        {makePartialButtWeld, "s", kInf, "（s=INF）须为不小于零的有限数"},
        {vGroove, "rfy1", kNaN, "（rfy1=NAN）须为有限数"},
        {makeOrdinaryBolt, "Num", -1, "受剪面数目n$v$（Num=-1）须为大于零的有限数"},
        {makeOrdinaryBolt, "d", kNaN, "螺栓杆直径d（d=NAN）须为大于零的有限数"},
        {makeOrdinaryBolt, "TotalThick", -10, "（TotalThick=-10）须为大于零的有限数"},
        {makeOrdinaryBolt, "CutF", -30, "所承受的剪力N$v$（CutF=-30）须为不小于零的有限数"},
        {makeOrdinaryBolt, "pullF", -20, "（pullF=-20）须为不小于零的有限数"},
        // Capacities beyond a 64-bit real: every force would pass against them.
        {makeOrdinaryBolt, "fv", 1e308, "受剪承载力设计值N$v$#b#（Nv=INF）须为有限数"},
        {makeOrdinaryBolt, "fc", 1e308, "（Nc=INF）须为有限数"},
        {makeRivet, "fm", kInf, "（fm=INF）须为大于零的有限数"},
        {makeAnchorBolt, "de", -17.65, "螺栓在螺纹处的有效直径d$e$（de=-17.65）须为大于零的有限数"},
        {makeAnchorBolt, "fm", 1e308, "（Nt=INF）须为有限数"},
        {makeAnchorBolt, "pullF", kNaN, "（pullF=NAN）须为不小于零的有限数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        TSteelJoin item;
        c.make(item);
        // The value goes in through the parameter list under its key, not by writing the field
        // directly.
        test::setThroughParamList(item, c.key, c.value);
        // The report must throw UnusableValueError, not merely print a failure, so a caller cannot
        // take the partial report as finished.
        EXPECT_THROW(item.WriteReport(&m_editor), UnusableValueError);
        const QStringList lines = reportLines(m_editor);
        // Nothing written before the stop may carry a passing verdict, even from checks that ran
        // before the bad value was met.
        EXPECT_EQ(test::passingVerdicts(lines), std::vector<QString>{});
        ASSERT_FALSE(lines.isEmpty());
        // The last line names the key and its value, or the derived symbol, and ends with the
        // shared request to correct the input and recompute.
        EXPECT_TRUE(test::isStopLine(lines.last(), c.named,
                                     u("，请修改后重新计算，本计算书未完成，不能作为验算依据！")))
            << lines.last().toStdString();
        // Cleared between cases, so the lines checked for one value hold only that value's report.
        m_editor.clear();
    }
}

// ---- properties, parameter list, defaults, parameter table ----

namespace {

// The parameter list's key order. It differs from the property order in the fresh-item test, where
// bfs sits after b rather than after bf.
const char* const kListOrder =
    "connectType seamType seamTypes N gamma lw t f hf bf bfs rfy slopeTypes slopetype s "
    "componentType componentTypes Num d de TotalThick fv fc fm CutF pullF f2 b FaceType "
    "FaceTypes directionType directionTypes rfy1";

// Every input a different value, through the published properties.
void giveDistinctValues(TSteelJoin& item) {
    const QMetaObject* meta = item.metaObject();
    // Only the item's own properties, from propertyOffset on, are written; inherited ones keep
    // their values.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        if (p.typeId() == QMetaType::Double) {
            // Doubles get 1.25·i and texts a numbered word, both unique per index; integers get i
            // % 4, which keeps kind codes small but may repeat.
            p.write(&item, 1.25 * i);
        } else if (p.typeId() == QMetaType::Int) {
            p.write(&item, i % 4);
        } else if (p.typeId() == QMetaType::QString) {
            p.write(&item, QStringLiteral("文字%1").arg(i));
        }
    }
    // connectType is the UChar property, which none of the branches above writes, so it is set
    // here; the defaults test reads it back as 1.
    item.connectType = kJoinFastened;
}

} // namespace

TEST_F(SteelJoinTest, AFreshItemHoldsZerosAndEmptyCaptions) {
    TSteelJoin item;
    // No defaults file may exist, so LoadDefaults must succeed on a missing file and leave every
    // field at zero or empty.
    ASSERT_FALSE(QFileInfo::exists(defaultsFilePath()));
    EXPECT_TRUE(item.LoadDefaults());
    EXPECT_EQ(item.Caption(), u("钢结构连接计算"));
    const QMetaObject* meta = item.metaObject();
    QStringList names;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        names.append(QString::fromLatin1(p.name()));
        QVariant value = p.read(&item);
        if (p.typeId() == QMetaType::QString) {
            EXPECT_TRUE(value.toString().isEmpty()) << p.name();
        } else {
            EXPECT_EQ(value.toDouble(), 0) << p.name();
        }
    }
    // The property declaration order; the parameter list uses its own order, kListOrder.
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              u("connectType seamType seamTypes N gamma lw t f hf bf rfy slopeTypes slopetype s "
                "componentType componentTypes Num d de TotalThick fv fc fm CutF pullF f2 b bfs "
                "FaceType FaceTypes directionType directionTypes rfy1"));
    EXPECT_EQ(meta->property(meta->propertyOffset()).typeId(), QMetaType::UChar);

    // The factory must hand back a TSteelJoin with the same default caption for the SteelJoin
    // kind.
    std::unique_ptr<TKxObj> made = CreateModuleItem(ItemKind::SteelJoin);
    EXPECT_NE(dynamic_cast<TSteelJoin*>(made.get()), nullptr);
    EXPECT_EQ(made->Caption(), u("钢结构连接计算"));
}

TEST_F(SteelJoinTest, TheParameterListHoldsEveryInputUnderItsKey) {
    TSteelJoin item;
    giveDistinctValues(item);
    // After WriteToParamList every property must reappear with its type kept, so reals, integers
    // and texts stay distinct Variants.
    ASSERT_TRUE(item.WriteToParamList());
    const TMyList& list = item.ParamList();
    QStringList names;
    // Entries 0 to 3 are left out of the name and value checks; the copy below still takes every
    // entry from index 0.
    for (int i = 4; i < list.Count(); ++i) {
        names.append(list.Names(i));
        // Integers stay integers, reals reals, captions texts.
        QVariant property = item.property(qPrintable(list.Names(i)));
        Variant expected = property.typeId() == QMetaType::QString  ? Variant(property.toString())
                           : property.typeId() == QMetaType::Double ? Variant(property.toDouble())
                                                                    : Variant(property.toInt());
        EXPECT_EQ(list.Items(i).value, expected) << list.Names(i).toStdString();
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')), u(kListOrder));

    TSteelJoin copy;
    // The copy's list is cleared first, so it holds exactly the written entries, in their order,
    // before ReadFromParamList.
    copy.ParamList().Clear();
    for (int i = 0; i < list.Count(); ++i) {
        copy.ParamList().Add(list.Names(i), list.Items(i).value);
    }
    // Reading the copied list back must restore every property to the original's distinct values,
    // connectType included.
    EXPECT_TRUE(copy.ReadFromParamList());
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&copy), meta->property(i).read(&item))
            << meta->property(i).name();
    }
}

TEST_F(SteelJoinTest, ReadingTakesMissingKeysAsZeroAndStopsAtABadValue) {
    TSteelJoin item;
    item.N = 7;
    item.bfs = u("1.22");
    TMyList& list = item.ParamList();
    list.Clear();
    // Keys match regardless of case and surrounding blanks, and a text "1" or a real 2.0 converts
    // to the integer fields.
    list.Add(QStringLiteral("CONNECTTYPE"), QStringLiteral("1"));
    list.Add(QStringLiteral(" lw "), 120.0);
    list.Add(QStringLiteral("componenttype"), 2.0);
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(item.connectType, 1);
    EXPECT_EQ(item.lw, 120);
    EXPECT_EQ(item.componentType, 2);
    EXPECT_EQ(item.N, 0);            // a missing key reads as 0
    EXPECT_TRUE(item.bfs.isEmpty()); // or as the empty text

    // "t" does not convert: what came before it is read, what comes after stays.
    item.Num = 3;
    list.Clear();
    list.Add(QStringLiteral("N"), 5.0);
    list.Add(QStringLiteral("t"), QStringLiteral("厚"));
    list.Add(QStringLiteral("Num"), 2.0);
    // A failed conversion makes ReadFromParamList return false, and the item is left half-read,
    // not rolled back.
    EXPECT_FALSE(item.ReadFromParamList());
    EXPECT_EQ(item.N, 5);
    EXPECT_EQ(item.Num, 3);
}

TEST_F(SteelJoinTest, SavedDefaultsComeBackAndOneStoredKeyChangesOneField) {
    TSteelJoin item;
    giveDistinctValues(item);
    // The caption is changed to show that it is not stored: the file holds 33 keys, one per own
    // property, and no caption key.
    item.setCaption(QStringLiteral("not stored"));
    EXPECT_TRUE(item.SaveDefaults());
    IniFile file(defaultsFilePath());
    EXPECT_EQ(file.keys(QStringLiteral("SteelJoin")).size(), 33);
    EXPECT_EQ(file.readString(QStringLiteral("SteelJoin"), QStringLiteral("connectType")), u("1"));
    EXPECT_EQ(file.readString(QStringLiteral("SteelJoin"), QStringLiteral("caption")), QString());

    TSteelJoin loaded;
    EXPECT_TRUE(loaded.LoadDefaults());
    // The loaded item keeps its own default caption, since no caption was stored.
    EXPECT_EQ(loaded.Caption(), u("钢结构连接计算"));
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&loaded), meta->property(i).read(&item))
            << meta->property(i).name();
    }

    // A hand-written defaults file in code page 936 with CRLF line ends, holding only hf and an
    // empty bfs.
    test::writeFile(defaultsFilePath(), toCp936(QStringLiteral("[SteelJoin]\r\nhf=6\r\nbfs=\r\n")));
    TSteelJoin one;
    one.bfs = u("1.0");
    EXPECT_TRUE(one.LoadDefaults());
    EXPECT_EQ(one.hf, 6);
    EXPECT_EQ(one.bfs, u("1.0")); // an empty stored value is ignored
    // lw, absent from the file, stays at the fresh item's zero.
    EXPECT_EQ(one.lw, 0);
}

TEST_F(SteelJoinTest, TheParameterTableShowsTheInputsOfTheWeldOrFastener) {
    struct Case {
        const char* what;
        void (*change)(TSteelJoin&);
        const char* rows; // key=caption, one a line
    };
    // Rows follow the kind. A square butt weld lists no f or gamma, while an inclined one adds
    // both. bfs is listed for the perpendicular fillet and for the skewed fillet at an angle, not
    // for the parallel fillet, and the V-groove case adds rfy1. A weld kind outside its list
    // leaves just the first two rows, and a family code of 2 leaves the table empty.
    const Case cases[] = {
        {"square butt weld",
         [](TSteelJoin& i) { i.connectType = 0, i.seamType = 0, i.FaceType = 0; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\nFaceTypes=对接焊缝类别\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nN=构件的轴心拉力或轴心压力N(kN)\n"
         "t=连接件的最小厚度或T形接头中的腹板厚度t(mm)\nf2=焊缝的抗拉或抗压强度设计值(N/mm#2#)\n"},
        {"inclined butt weld",
         [](TSteelJoin& i) { i.connectType = 0, i.seamType = 0, i.FaceType = 1; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\nFaceTypes=对接焊缝类别\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=焊缝的抗剪强度设计值(N/mm#2#)\n"
         "N=构件的轴心拉力或轴心压力N(kN)\ngamma=力与焊缝的夹角θ(度)\n"
         "t=连接件的最小厚度或T形接头中的腹板厚度t(mm)\nf2=焊缝的抗拉或抗压强度设计值(N/mm#2#)\n"},
        {"fillet weld, perpendicular",
         [](TSteelJoin& i) { i.connectType = 0, i.seamType = 1, i.directionType = 0; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\ndirectionTypes=作用力与焊缝的方向\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=角焊缝的强度设计值f(N/mm#2#)\nhf=较小的焊脚尺寸h$f$(mm)\n"
         "N=构件的轴心拉力或轴心压力N(kN)\nbfs=正面角焊缝的强度设计值增大系数β$f$\n"},
        {"fillet weld, parallel",
         [](TSteelJoin& i) { i.connectType = 0, i.seamType = 1, i.directionType = 1; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\ndirectionTypes=作用力与焊缝的方向\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=角焊缝的强度设计值f(N/mm#2#)\nhf=较小的焊脚尺寸h$f$(mm)\n"
         "N=构件的轴心拉力或轴心压力N(kN)\n"},
        {"skewed fillet weld, at an angle",
         [](TSteelJoin& i) { i.connectType = 0, i.seamType = 2, i.directionType = 2; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\ndirectionTypes=作用力与焊缝的方向\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=角焊缝的强度设计值f(N/mm#2#)\nhf=较小的焊脚尺寸h$f$(mm)\n"
         "rfy=斜角角焊缝两焊脚边的夹角α(度)\nN=构件的轴心拉力或轴心压力N(kN)\ngamma=力与焊缝的夹角θ(度)\n"
         "bfs=正面角焊缝的强度设计值增大系数β$f$\nb=根部间隙b(mm)\n"},
        {"partial-penetration weld, V groove, at an angle",
         [](TSteelJoin& i) {
             i.connectType = 0, i.seamType = 3, i.slopetype = 0, i.directionType = 2;
         },
         "connectType=连接类型\nseamTypes=焊缝连接类别\ndirectionTypes=作用力与焊缝的方向\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=角焊缝的强度设计值f(N/mm#2#)\nhf=较小的焊脚尺寸h$f$(mm)\n"
         "slopeTypes=不焊缝对接焊缝的坡口类型\nN=构件的轴心拉力或轴心压力N(kN)\ngamma=力与焊缝的夹角θ(度)\n"
         "s=坡口根部至焊缝表面的最短距离s(mm)\nrfy1=对接焊缝两焊脚边的夹角α(度)\n"},
        {"partial-penetration weld, J groove, perpendicular",
         [](TSteelJoin& i) {
             i.connectType = 0, i.seamType = 3, i.slopetype = 2, i.directionType = 0;
         },
         "connectType=连接类型\nseamTypes=焊缝连接类别\ndirectionTypes=作用力与焊缝的方向\n"
         "lw=对接焊缝或角焊缝的计算长度l$w$(mm)\nf=角焊缝的强度设计值f(N/mm#2#)\nhf=较小的焊脚尺寸h$f$(mm)\n"
         "slopeTypes=不焊缝对接焊缝的坡口类型\nN=构件的轴心拉力或轴心压力N(kN)\n"
         "s=坡口根部至焊缝表面的最短距离s(mm)\n"},
        {"weld kind outside the list", [](TSteelJoin& i) { i.connectType = 0, i.seamType = 4; },
         "connectType=连接类型\nseamTypes=焊缝连接类别\n"},
        {"ordinary bolt", [](TSteelJoin& i) { i.connectType = 1, i.componentType = 0; },
         "connectType=连接类型\ncomponentTypes=连接构件\nNum=构件受剪面数目\nd=杆件的直径d(mm)\n"
         "de=杆件在螺纹处的有效直径d$e$(mm)\nTotalThick=同一受力方向承压构件的较小总厚度(mm)\n"
         "fv=杆件的抗剪强度设计值f$v$(N/mm#2#)\nfc=杆件的抗压强度设计值f$c$(N/mm#2#)\n"
         "fm=杆件的抗拉强度设计值f$t$(N/mm#2#)\nCutF=杆件所承受的剪力N$v$(kN)\npullF=杆件所承受的拉力N$t$(kN)\n"},
        {"rivet", [](TSteelJoin& i) { i.connectType = 1, i.componentType = 1; },
         "connectType=连接类型\ncomponentTypes=连接构件\nNum=构件受剪面数目\nd=铆钉孔直径d$0$(mm)\n"
         "TotalThick=同一受力方向承压构件的较小总厚度(mm)\n"
         "fv=杆件的抗剪强度设计值f$v$(N/mm#2#)\nfc=杆件的抗压强度设计值f$c$(N/mm#2#)\n"
         "fm=杆件的抗拉强度设计值f$t$(N/mm#2#)\nCutF=杆件所承受的剪力N$v$(kN)\npullF=杆件所承受的拉力N$t$(kN)\n"},
        {"anchor bolt", [](TSteelJoin& i) { i.connectType = 1, i.componentType = 2; },
         "connectType=连接类型\ncomponentTypes=连接构件\nde=杆件在螺纹处的有效直径d$e$(mm)\n"
         "fm=杆件的抗拉强度设计值f$t$(N/mm#2#)\npullF=杆件所承受的拉力N$t$(kN)\n"},
        {"family outside the list", [](TSteelJoin& i) { i.connectType = 2; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TSteelJoin item;
        // Distinct values come first, so each value check can match only the property of its own
        // row; the change then sets the kind codes.
        giveDistinctValues(item);
        c.change(item);
        ASSERT_TRUE(item.FillParamTable());
        const TMyList& table = item.ParamTable();
        QString shown;
        for (int i = 0; i < table.Count(); ++i) {
            shown += table.Names(i) + QLatin1Char('=') + table.Items(i).caption + QLatin1Char('\n');
            QVariant property = item.property(qPrintable(table.Names(i)));
            // connectType shows as its family's caption text rather than its code; texts compare
            // as texts, and every number, integer or real, compares as a double.
            Variant expected =
                table.Names(i) == QLatin1String("connectType")
                    ? Variant(item.connectType == 0 ? u("焊缝连接") : u("普通螺栓,锚固,铆钉连接"))
                : property.typeId() == QMetaType::QString ? Variant(property.toString())
                                                          : Variant(property.toDouble());
            EXPECT_EQ(table.Items(i).value, expected) << table.Names(i).toStdString();
        }
        // The rows are compared as one text, so both the set and the order of keys and captions
        // must match.
        EXPECT_EQ(shown, u(c.rows));
    }
}

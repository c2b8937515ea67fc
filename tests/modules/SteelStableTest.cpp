// The steel member item: its whole reports against reviewed fixtures, the edge cases of its
// report, the report that a zero divisor or a missing coefficient ends, and its parameter
// list, defaults and parameter table.
#include "modules/SteelStable.h"

#include "modules/Dm.h"
#include "modules/ItemFactory.h"
#include "modules/SteelStableReport.h"

#include "framework/Defaults.h"
#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/DocumentModel.h"
#include "platform/IniFile.h"
#include "platform/Numbers.h"
#include "platform/RichEdit.h"

#include "ReportFixture.h"
#include "SteelStableCases.h"
#include "TestSupport.h"
#include "UnusableInput.h"

#include <QDir>
#include <QMetaProperty>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace tarvik;

using test::expectSameLines;
using test::makeBending;
using test::makeCompression;
using test::makeTension;
using test::reportLines;

namespace {

// Fixtures are read from the folder the build names in TARVIK_FIXTURES.
QStringList fixtureLines(const char* name) {
    return test::fixtureLines(QStringLiteral(TARVIK_FIXTURES), name);
}

// Converts text for gtest failure messages.
std::string str(const QString& text) { return text.toStdString(); }

class SteelStableTest : public ::testing::Test {
protected:
    // Folders are rooted in a fresh temporary directory so defaults and temporary files do not
    // carry over between tests. The database from TARVIK_DB_FILE supplies the φ table, and the
    // project info is reset with no callback, so a report carries no project paragraphs unless a
    // test sets them.
    void SetUp() override {
        initFolders(m_host.path());
        QDir().mkpath(TmpFolder());
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
        setProjectInfoCallback(nullptr);
        resetProjectInfo();
    }
    void TearDown() override { DestroyDm(); }

    // Writes the whole report into the shared editor and returns its paragraphs as the
    // "style|text" lines the tests compare.
    QStringList report(TSteelStable& item) {
        item.WriteReport(&m_editor);
        return reportLines(m_editor);
    }
    // The report's lines below the title and its empty paragraph.
    QStringList reportBody(TSteelStable& item) { return report(item).mid(2); }

    // The temporary directory lives as long as the fixture and holds every folder set up in SetUp.
    QTemporaryDir m_host;
    // The document is declared before the editor, so it is constructed first and is alive when the
    // editor binds to it.
    QTextDocument m_document;
    RichEdit m_editor{m_document};
};

// The full-width space that the failing verdicts put after "＞".
const QString kIdeographicSpace = QString(QChar(0x3000));

} // namespace

// ---- whole reports ----

TEST_F(SteelStableTest, WholeReportsMatchTheReviewedFixtures) {
    struct Case {
        void (*make)(TSteelStable&);
        const char* fixture;
    };
    const Case cases[] = {
        {makeTension, "tension.txt"},
        {makeCompression, "compression.txt"},
        {makeBending, "bending.txt"},
    };
    // A fresh item per case; its report is compared line by line with the reviewed text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TSteelStable item;
        c.make(item);
        expectSameLines(report(item), fixtureLines(c.fixture));
    }
}

TEST_F(SteelStableTest, WithoutABearingTypeOnlyTheHeadingFollowsTheProjectParagraphs) {
    setProjectInfoCallback([](TProjectInfo* info) {
        // The bytes are static because ProjectName keeps only a pointer, which has to stay valid
        // after the callback returns.
        static const QByteArray name = toCp936(QStringLiteral("一号楼"));
        *info = TProjectInfo{};
        info->ProjectName = name.constData();
        info->IncludeInReport = 1;
    });
    // -1 and 3 are neither tension, compression nor bending.
    for (int type : {-1, 3}) {
        TSteelStable item;
        makeCompression(item);
        item.BearType = type;
        QStringList lines = report(item);
        // The report has a title, an empty paragraph, the two project paragraphs and the first
        // heading. ASSERT keeps lines[4] in range.
        ASSERT_EQ(lines.size(), 5) << type;
        EXPECT_TRUE(lines[2].startsWith(QStringLiteral("3|一号楼工程")));
        EXPECT_TRUE(lines[3].startsWith(QStringLiteral("3|本工程由")));
        EXPECT_EQ(lines[4], QStringLiteral("1|一、构件受力类别："));
    }
}

// ---- edge cases of the axial members ----

TEST_F(SteelStableTest, SlendernessFailureOfACompressionMemberEndsItsSection) {
    // The compression verdict ends with a full-width semicolon and no stability follows; the
    // tension verdict ends with "！".
    struct Case {
        void (*make)(TSteelStable&);
        const char* last;
    };
    const Case cases[] = {
        {makeCompression, "5|构件的长细比λ= 160 ＞[λ] = 150，不满足要求；"},
        {makeTension, "5|构件的长细比λ= 160 ＞[λ] = 150，不满足要求！"},
    };
    // L2/r2 = 16000/100 = 160 exceeds Rmd 150 for both bearing types.
    for (const Case& c : cases) {
        TSteelStable item;
        c.make(item);
        item.L2 = 16000;
        item.r2 = 100;
        item.Rmd = 150;
        QStringList lines = report(item);
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.last));
        // Neither a φ lookup line nor the stability formula follows the failed slenderness.
        EXPECT_EQ(lines.filter(QStringLiteral("φ")).filter(QStringLiteral("查表")).size(), 0);
        EXPECT_EQ(lines.filter(QStringLiteral("N/(φA$n$)")).size(), 0);
    }
}

TEST_F(SteelStableTest, TheCoefficientIsLookedUpUpToTheTablesEndAndComputedBeyond) {
    struct Case {
        double L2, r2, Rmd;
        const char* phiLine;
    };
    const Case cases[] = {
        // The last row of the table (class b, λ = 250).
        {25000, 100, 300, "φ=0.123；"},
        // 80.5 is a half: looked up at 80, not 81.
        {8050, 100, 150, "φ=0.687；"},
        // 7320/251² = 0.116189 to six decimals, printed as every number is, to three.
        {25100, 100, 300, "φ=0.116；"},
    };
    // Each case prints φ to three decimals once in the report.
    for (const Case& c : cases) {
        TSteelStable item;
        makeCompression(item);
        item.L2 = c.L2;
        item.r2 = c.r2;
        item.Rmd = c.Rmd;
        QStringList lines = report(item);
        EXPECT_EQ(lines.filter(QString::fromUtf8(c.phiLine)).size(), 1) << c.L2;
    }

    // Beyond the table nothing is asked of the database: the report needs none. The stress is
    // divided by the six decimals of φ: with 0.116 it would be 1293.103.
    DestroyDm();
    // The database was destroyed just before, yet at λ = 251 the whole report is still written.
    TSteelStable item;
    makeCompression(item);
    item.L2 = 25100;
    item.Rmd = 300;
    QStringList lines = report(item);
    // 300000/(0.116189·2000) = 1290.99, printed as 1291.
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("3|N/(φA$n$)=300×10#3#/(0.116×2000)=1291 N/mm#2#；"));
    EXPECT_EQ(lines.last(), QStringLiteral("5|由于σ= 1291 N/mm#2# ＞") + kIdeographicSpace +
                                QStringLiteral("承载力设计值f=215 N/mm#2#,故不满足要求！"));
}

TEST_F(SteelStableTest, AMissingCoefficientFailsTheStabilityCheck) {
    // A table without a row for λ = 80: the check fails instead of passing on a negative stress.
    TSteelStable item;
    makeCompression(item);
    // Calls the check writer directly with a lookup that answers -3 for every slenderness, so the
    // database is not involved.
    writeSteelStableChecks(&m_editor, item.PicPath(), item.inputs(), [](double) { return -3.0; });
    QStringList lines = reportLines(m_editor);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[lines.size() - 2],
              QStringLiteral("3|构件的长细比λ= 80 ≤[λ] = 150，满足要求；"));
    EXPECT_EQ(lines.last(), QStringLiteral("5|由于按λ= 80 查表得不到轴心受压构件的稳定系数φ，"
                                           "稳定性无法验算，故不满足要求！"));
    // Neither the -1 marker nor a stress formula reaches the report.
    EXPECT_EQ(lines.filter(QStringLiteral("φ=-1")).size(), 0);
    EXPECT_EQ(lines.filter(QStringLiteral("N/(φA$n$)")).size(), 0);
}

TEST_F(SteelStableTest, WithoutTheDatabaseTheReportEndsWhereTheCoefficientIsNeeded) {
    // Without the database the compression member cannot look up φ for λ = 80.
    DestroyDm();
    TSteelStable item;
    makeCompression(item);
    // The throw comes right after the strength heading, because a compression member needs φ
    // before anything of that section.
    EXPECT_THROW(item.WriteReport(&m_editor), Error);
    EXPECT_EQ(reportLines(m_editor).last(), QStringLiteral("1|二、强度验算："));
    // The progress window is finished and hidden even though the report ended early.
    ASSERT_NE(FmJdt(), nullptr);
    EXPECT_EQ(FmJdt()->progress(), 100);
    EXPECT_FALSE(FmJdt()->isVisible());
}

// ---- edge cases of the bending members ----

TEST_F(SteelStableTest, TheOverallStabilityIsWrittenAboutTheAxisOfTheStrongerMoment) {
    struct Case {
        double Mx, My;
        const char* formula;
        const char* last; // of the section
    };
    // A 30/30 tie takes the x axis: 30e6/(0.8·401900) = 93.307 passes. With My = 30 > Mx = 1, the
    // y axis gives 30e6/(0.8·48300) = 776.398, which fails.
    const Case cases[] = {
        {30, 30, "3|    M$x$/φ$b$W$x$ ≤ f",
         "2|计算得：M$x$/φ$b$w$x$ = 30×10#6#/(0.8×401900)=93.307 N/mm#2#≤抗弯强度设计值f= 215 N/mm#2#，故满足要求！"},
        {1, 30, "3|    M$y$/φ$b$W$y$ ≤ f",
         "5|计算得：M$y$/φ$b$w$y$ = 30×10#6#/(0.8×48300)=776.398 N/mm#2#＞\u3000抗弯强度设计值f= 215 N/mm#2#，故不满足要求！"},
    };
    for (const Case& c : cases) {
        TSteelStable item;
        makeBending(item);
        item.Mx = c.Mx;
        item.My = c.My;
        QStringList lines = report(item);
        // The formula follows the heading directly, and the section's verdict is the fifth line
        // after it.
        int at = lines.indexOf(QStringLiteral("3|3、在最大刚度主平面内受弯的构件，其整体稳定性按下式计算："));
        ASSERT_GE(at, 0);
        EXPECT_EQ(lines[at + 1], QString::fromUtf8(c.formula));
        EXPECT_EQ(lines[at + 5], QString::fromUtf8(c.last));
    }
}

// ---- equality passes ----

TEST_F(SteelStableTest, AValueEqualToItsLimitPassesEveryCheck) {
    // λ = 248 = [λ]; the table's φ there is 0.125, so every quotient below is exact.
    auto axial = [](TSteelStable& item) {
        // λ = 24800/100 = 248 = Rmd, and σ1 = 215·1000/1000 = 215 = f2 for the tension member.
        item.N = 215;
        item.An = 1000;
        item.A = 1000;
        item.Num = 4;
        item.num1 = 0;
        item.f2 = 215;
        item.L2 = 24800;
        item.r2 = 100;
        item.Rmd = 248;
    };
    struct Case {
        int type;
        std::function<void(TSteelStable&)> make;
        QStringList expected; // some of the verdicts
    };
    const Case cases[] = {
        {kBearTension, axial,
         {QStringLiteral("2|由于轴心受拉构件强度σ= 215 N/mm#2#≤承载力设计值f=215 N/mm#2#,故满足要求！"),
          QStringLiteral("2|由于计算的最大强度σ$max$ = 215 N/mm#2#≤承载力设计值=215 N/mm#2#,故满足要求！"),
          QStringLiteral("2|构件的长细比λ= 248 ≤[λ] = 248，满足要求！")}},
        {kBearCompression,
         [&](TSteelStable& item) {
             axial(item);
             // 26.875·1000/(0.125·1000) = 215 = f2.
             item.N = 26.875; // 0.125·1000·215/1000
         },
         {QStringLiteral("3|构件的长细比λ= 248 ≤[λ] = 248，满足要求；"),
          QStringLiteral("2|由于σ= 215 N/mm#2# ≤承载力设计值f=215 N/mm#2#,故满足要求！")}},
        {kBearBending,
         [](TSteelStable& item) {
             // The same unit factors as in the calculation test make each bending quotient equal
             // its limit.
             item.Mx = 215;
             item.Rx = item.Ry = item.Fyb = 1;
             item.Wnx = item.Wny = item.Wx = item.Wy = 1e6;
             item.V = 125;
             item.s = 1;
             item.I = 1;
             item.tw = 1000;
             item.f1 = 215;
             item.fv1 = 125;
         },
         {QStringLiteral("2|计算得：τ$max$ = VS/It$w$ = 125×10#3#×1/(1×1000)=125 N/mm#2#≤抗剪强度设计值f$v$ = 125 N/mm#2#，故满足要求！")}},
    };
    // Each case sets the bearing type before filling the inputs and reads the report below its
    // title.
    for (const Case& c : cases) {
        TSteelStable item;
        item.BearType = c.type;
        c.make(item);
        QStringList lines = reportBody(item);
        // Every verdict passes: three in style 2 for an axial member, four for a bending member,
        // and none in style 5, the fail style.
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^2\\|"))).size(),
                  c.type == kBearBending ? 4 : 3)
            << c.type;
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^5\\|"))).size(), 0) << c.type;
        for (const QString& verdict : c.expected) {
            EXPECT_TRUE(lines.contains(verdict)) << str(verdict);
        }
    }
}

// ---- a zero divisor ----

TEST_F(SteelStableTest, AZeroDivisorEndsTheReportWithALineNamingTheInput) {
    struct Case {
        void (*make)(TSteelStable&);
        double TSteelStable::*field;
        const char* input;
        // The line before the fail line shows how far the report got before the divisor was
        // needed.
        const char* lineBefore; // the last line written before the fail line
        const char* words;      // how the fail line names the input
    };
    const Case cases[] = {
        {makeTension, &TSteelStable::An, "An", "1|二、强度验算：", "净截面面积A$n$"},
        {makeTension, &TSteelStable::Num, "Num", "1|二、强度验算：", "构件一端连接的高强螺栓数目n"},
        {makeTension, &TSteelStable::A, "A", "1|二、强度验算：", "构件的毛截面面积A"},
        // The strength was checked before the slenderness needs i.
        {makeTension, &TSteelStable::r2, "r2",
         "2|由于计算的最大强度σ$max$ = 190.217 N/mm#2#≤承载力设计值=215 N/mm#2#,故满足要求！",
         "构件的回转半径i"},
        // A compression member needs φ, so i, before anything of its section.
        {makeCompression, &TSteelStable::r2, "r2", "1|二、强度验算：", "构件的回转半径i"},
        {makeCompression, &TSteelStable::An, "An", "1|二、强度验算：", "净截面面积A$n$"},
        {makeBending, &TSteelStable::Rx, "Rx", "1|二、强度验算：", "对x轴的截面塑性发展系数γ$x$"},
        {makeBending, &TSteelStable::Wny, "Wny", "1|二、强度验算：", "对y轴的净截面抵抗矩W$ny$"},
        {makeBending, &TSteelStable::I, "I", "1|二、强度验算：", "毛截面惯性矩I"},
        {makeBending, &TSteelStable::tw, "tw", "1|二、强度验算：", "腹板厚度t$w$"},
        {makeBending, &TSteelStable::Fyb, "Fyb", "1|二、强度验算：", "受弯构件的整体稳定性系数φ$b$"},
        {makeBending, &TSteelStable::Wx, "Wx", "1|二、强度验算：", "对x轴的毛截面抵抗矩W$x$"},
    };
    // Each case zeroes one input; the report has to throw ZeroDivisorError and end with a fail
    // line that names the input in words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        TSteelStable item;
        c.make(item);
        item.*c.field = 0;
        try {
            item.WriteReport(&m_editor);
            // Reached only if WriteReport returns normally.
            ADD_FAILURE() << "the report must not end as if finished";
        } catch (const ZeroDivisorError& e) {
            EXPECT_EQ(e.input(), QString::fromUtf8(c.input));
            EXPECT_EQ(e.message(), QString::fromUtf8(c.input) + QStringLiteral(" must not be zero"));
        }
        // The partial report stays in the editor after the throw, so its last two lines can be
        // checked.
        QStringList lines = reportLines(m_editor);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.lineBefore));
        EXPECT_EQ(lines.last(), QStringLiteral("5|计算中止：") + QString::fromUtf8(c.words) +
                                    QStringLiteral("不能为零，本计算书未完成，不能作为验算依据！"));
        // The progress window still ends at 100 and is hidden after the error.
        ASSERT_NE(FmJdt(), nullptr);
        EXPECT_EQ(FmJdt()->progress(), 100);
        EXPECT_FALSE(FmJdt()->isVisible());
    }
}

// ---- inputs that cannot describe a real member ----

// A host, a project file or the command line hands the item any value through the parameter
// list. On a value that cannot describe a real member no verdict passes: the report ends with a
// line in the fail style naming the key and its value, and the error travels on. Each case
// alone passes every check it reaches.
TEST_F(SteelStableTest, NoCheckPassesOnAnInputThatCannotDescribeAMember) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    auto tension = [](TSteelStable& item) {
        makeTension(item);
        // σ2 = 0.875·200000/2300 = 76.1, well under 215.
        item.N = 200; // every check of the tension member passes
    };
    auto compression = [](TSteelStable& item) {
        makeCompression(item);
        item.N = 200;
    };
    auto bendingMember = [](TSteelStable& item) {
        makeBending(item);
        // σXY = 60e6/(0.9·401900) + 2e6/(1.2·48000) = 200.6 ≤ 215.
        item.Fyb = 0.9; // every check of the bending member passes
    };
    auto bendingAboutY = [](TSteelStable& item) {
        makeBending(item);
        item.Fyb = 0.9;
        item.Mx = 2;
        item.My = 6; // Wy enters the overall stability
    };
    struct Case {
        void (*make)(TSteelStable&);
        const char* key;
        double value;
        const char* named; // what the last line says
    };
    // Keys are those of the parameter list ("num", "S"), while the named text shows the property
    // name, as in Num=-8.
    const Case cases[] = {
        {compression, "An", -2000, "净截面面积A$n$（An=-2000）须为大于零的有限数"},
        {compression, "A", -2400, "构件的毛截面面积A（A=-2400）须为大于零的有限数"},
        {tension, "A", kNaN, "构件的毛截面面积A（A=NAN）须为大于零的有限数"},
        {tension, "N", -200, "（N=-200）须为不小于零的有限数"},
        {tension, "num", -8, "构件一端连接的高强螺栓数目n（Num=-8）须为大于零的有限数"},
        {tension, "num1", -2, "（num1=-2）须为不小于零的有限数"},
        {tension, "f2", kInf, "（f2=INF）须为大于零的有限数"},
        // A compression member needs its slenderness before any check (a tension member checks
        // its strength first, which these values do not enter).
        {compression, "L2", -8000, "构件的计算长度l（L2=-8000）须为大于零的有限数"},
        {compression, "r2", kInf, "构件的回转半径i（r2=INF）须为大于零的有限数"},
        {compression, "Rmd", -150, "构件的允许长细比[λ]（Rmd=-150）须为大于零的有限数"},
        // N/An would overflow a 64-bit real.
        {tension, "An", 1e-305, "σ=INF须为有限数"},
        {bendingMember, "Wnx", -1, "对x轴的净截面抵抗矩W$nx$（Wnx=-1）须为大于零的有限数"},
        {bendingMember, "Wny", -1, "（Wny=-1）须为大于零的有限数"},
        {bendingMember, "Wx", -1, "（Wx=-1）须为大于零的有限数"},
        {bendingAboutY, "Wy", -1, "对y轴的毛截面抵抗矩W$y$（Wy=-1）须为大于零的有限数"},
        {bendingMember, "Mx", -60, "绕x轴的弯矩M$x$（Mx=-60）须为不小于零的有限数"},
        {bendingMember, "V", -80, "（V=-80）须为不小于零的有限数"},
        {bendingMember, "S", -230000, "毛截面对中和轴的面积矩S（S=-230000）须为大于零的有限数"},
        {bendingMember, "I", kInf, "毛截面惯性矩I（I=INF）须为大于零的有限数"},
        {bendingMember, "tw", kNaN, "（tw=NAN）须为大于零的有限数"},
        {bendingMember, "Rx", -1.05, "（Rx=-1.05）须为大于零的有限数"},
        {bendingMember, "Fyb", -0.8, "（Fyb=-0.8）须为大于零的有限数"},
        {bendingMember, "f1", -215, "（f1=-215）须为大于零的有限数"},
        {bendingMember, "fv1", kNaN, "（fv1=NAN）须为大于零的有限数"},
    };
    // The clean report is written first to confirm that the member alone fails nothing. The bad
    // value is then set by key, and the report has to throw UnusableValueError with no passing
    // verdict and a stop line naming the key and value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        TSteelStable item;
        c.make(item);
        // Without the value the member passes every check.
        EXPECT_EQ(reportBody(item).filter(QStringLiteral("5|")), QStringList());
        // Clearing makes the lines below hold only the report written with the bad value.
        m_editor.clear();
        test::setThroughParamList(item, c.key, c.value);
        EXPECT_THROW(item.WriteReport(&m_editor), UnusableValueError);
        const QStringList lines = reportLines(m_editor);
        EXPECT_EQ(test::passingVerdicts(lines), std::vector<QString>{});
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(test::isStopLine(
            lines.last(), c.named,
            QStringLiteral("，请修改后重新计算，本计算书未完成，不能作为验算依据！")))
            << str(lines.last());
        // Each case starts with an empty editor.
        m_editor.clear();
    }
}

// ---- properties, parameter list, defaults, parameter table ----

namespace {

// Every input a different value, through the published properties.
void giveDistinctValues(TSteelStable& item) {
    // Each double property gets 1.25 times its index, so every value differs from the others.
    // Indexes start past the inherited properties, so none is zero.
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty p = meta->property(i);
        if (p.typeId() == QMetaType::Double) {
            p.write(&item, 1.25 * i);
        }
    }
    // The string and int properties are skipped by the loop and are set to a consistent bending
    // type here.
    item.BearTypes = QStringLiteral("受弯构件");
    item.BearType = kBearBending;
}

} // namespace

// The first two properties are BearTypes and BearType; every later one has to be a double that
// starts at 0.
TEST_F(SteelStableTest, PublishedPropertiesInTheirOrder) {
    TSteelStable item;
    EXPECT_EQ(item.Caption(), QStringLiteral("钢结构的强度和稳定性计算"));
    const QMetaObject* meta = item.metaObject();
    QStringList names;
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        names.append(QString::fromLatin1(meta->property(i).name()));
        if (i > meta->propertyOffset() + 1) {
            EXPECT_EQ(meta->property(i).typeId(), QMetaType::Double) << names.last().toStdString();
            EXPECT_EQ(meta->property(i).read(&item).toDouble(), 0) << names.last().toStdString();
        }
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("BearTypes BearType Mx My V Wnx Wny Wx Wy Rx Ry s I tw Fyb f1 fv1 N An A "
                             "Num num1 f2 L2 r2 Fb Rmd"));
    EXPECT_EQ(item.BearType, 0);
    EXPECT_TRUE(item.BearTypes.isEmpty());

    // The factory has to build a TSteelStable for this kind.
    std::unique_ptr<TKxObj> made = CreateModuleItem(ItemKind::SteelStable);
    EXPECT_NE(dynamic_cast<TSteelStable*>(made.get()), nullptr);
}

// Keys differ from property names in places (s → S, Num → num, Fb → fb), and Fyb is written after
// fb rather than in property order.
TEST_F(SteelStableTest, TheParameterListHoldsEveryInputUnderItsKey) {
    TSteelStable item;
    giveDistinctValues(item);
    item.Fb = 235;
    ASSERT_TRUE(item.WriteToParamList());
    const TMyList& list = item.ParamList();
    QStringList names;
    // The entries before index 4 are not this item's inputs.
    for (int i = 4; i < list.Count(); ++i) {
        names.append(list.Names(i));
    }
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("BearTypes BearType Mx My V Wnx Wny Wx Wy Rx Ry S I tw f1 fv1 N An A "
                             "num num1 f2 L2 r2 fb Fyb Rmd"));
    EXPECT_EQ(list.Find(QStringLiteral("BearTypes"))->value, Variant(QStringLiteral("受弯构件")));
    // BearType is stored as a 32-bit integer, not a double.
    EXPECT_EQ(list.Find(QStringLiteral("BearType"))->value, Variant(int32_t{2}));
    EXPECT_EQ(list.Find(QStringLiteral("S"))->value, Variant(item.s));
    EXPECT_EQ(list.Find(QStringLiteral("num"))->value, Variant(item.Num));
    EXPECT_EQ(list.Find(QStringLiteral("fb"))->value, Variant(235.0));

    // Read back into a new item: every property comes back.
    TSteelStable copy;
    // The copy's list is emptied first, so everything it reads comes from the item's list.
    copy.ParamList().Clear();
    for (int i = 0; i < list.Count(); ++i) {
        copy.ParamList().Add(list.Names(i), list.Items(i).value);
    }
    EXPECT_TRUE(copy.ReadFromParamList());
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&copy), meta->property(i).read(&item)) << meta->property(i).name();
    }
}

TEST_F(SteelStableTest, ReadingMatchesKeysWithoutCaseAndStopsAtABadValue) {
    TSteelStable item;
    item.Mx = 7;
    TMyList& list = item.ParamList();
    list.Clear();
    list.Add(QStringLiteral("s"), 12.5);   // the key "S" of the property s
    list.Add(QStringLiteral("NUM"), 6.0);  // "num" of Num
    list.Add(QStringLiteral("FB"), 235.0); // "fb" of Fb
    // The key is matched after trimming and without case, and the text "1" converts to the integer
    // type.
    list.Add(QStringLiteral(" beartype "), QStringLiteral("1"));
    EXPECT_TRUE(item.ReadFromParamList());
    EXPECT_EQ(item.s, 12.5);
    EXPECT_EQ(item.Num, 6);
    EXPECT_EQ(item.Fb, 235);
    EXPECT_EQ(item.BearType, 1);
    EXPECT_EQ(item.Mx, 0); // a missing key reads as 0

    // "tw" does not convert: what came before it is read, what comes after stays.
    item.N = 99;
    list.Clear();
    list.Add(QStringLiteral("Mx"), 3.0);
    list.Add(QStringLiteral("tw"), QStringLiteral("厚"));
    list.Add(QStringLiteral("N"), 5.0);
    // Reading stops at the value that does not convert and reports failure.
    EXPECT_FALSE(item.ReadFromParamList());
    EXPECT_EQ(item.Mx, 3);
    // S comes before tw in reading order, so it was read as missing and set to 0; N comes after tw
    // and keeps 99.
    EXPECT_EQ(item.s, 0);
    EXPECT_EQ(item.N, 99);
}

TEST_F(SteelStableTest, SavedDefaultsComeBackAndOneStoredKeyChangesOneField) {
    TSteelStable item;
    giveDistinctValues(item);
    item.setCaption(QStringLiteral("not stored"));
    EXPECT_TRUE(item.SaveDefaults());
    IniFile file(defaultsFilePath());
    // One key for each of the 27 published properties; the caption is not stored.
    EXPECT_EQ(file.keys(QStringLiteral("SteelStable")).size(), 27);
    EXPECT_EQ(file.readString(QStringLiteral("SteelStable"), QStringLiteral("BearTypes")),
              QStringLiteral("受弯构件"));
    EXPECT_EQ(file.readString(QStringLiteral("SteelStable"), QStringLiteral("caption")), QString());

    TSteelStable loaded;
    EXPECT_TRUE(loaded.LoadDefaults());
    // The caption comes from the class, not from the file.
    EXPECT_EQ(loaded.Caption(), QStringLiteral("钢结构的强度和稳定性计算"));
    const QMetaObject* meta = item.metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        EXPECT_EQ(meta->property(i).read(&loaded), meta->property(i).read(&item)) << meta->property(i).name();
    }

    // The file is written in CP936 with CRLF lines and holds only r2 and an empty S.
    test::writeFile(defaultsFilePath(), toCp936(QStringLiteral("[SteelStable]\r\nr2=25\r\nS=\r\n")));
    TSteelStable one;
    one.s = 4;
    EXPECT_TRUE(one.LoadDefaults());
    EXPECT_EQ(one.r2, 25);
    EXPECT_EQ(one.s, 4); // an empty stored value is ignored
    EXPECT_EQ(one.L2, 0);

    // A stored value that does not convert ends the reading; loading still succeeds.
    test::writeFile(defaultsFilePath(),
                    toCp936(QStringLiteral("[SteelStable]\r\nMx=5\r\nI=abc\r\nN=9\r\n")));
    TSteelStable bad;
    EXPECT_TRUE(bad.LoadDefaults());
    EXPECT_EQ(bad.Mx, 5);
    EXPECT_EQ(bad.N, 0);
}

TEST_F(SteelStableTest, TheParameterTableShowsTheInputsOfTheBearingType) {
    struct Case {
        int type;
        const char* rows; // key=caption, one a line
    };
    // Tension and compression share these rows and differ only in the caption of f2.
    const char* axialHead = "BearTypes=构件受力类别\nN=构件的轴心压力或轴心拉力N(kN)\n"
                            "An=构件净截面面积An(mm#2#)\nA=构件毛截面面积A(mm#2#)\n"
                            "num=构件一端连接的高强螺栓数目n\nnum1=计算截面上高强螺栓数目n$1$\n";
    const char* axialTail = "L2=构件的计算长度(mm)\nr2=构件的回转半径(mm)\nRmd=构件的允许长细比\n";
    const QString tension = QString::fromUtf8(axialHead) +
                            QStringLiteral("f2=钢材的抗拉强度设计值f(N/mm#2#)\n") +
                            QString::fromUtf8(axialTail);
    const QString compression = QString::fromUtf8(axialHead) +
                                QStringLiteral("f2=钢材的抗压强度设计值f(N/mm#2#)\n") +
                                QString::fromUtf8(axialTail);
    const QString bending = QStringLiteral(
        "BearTypes=构件受力类别\nMx=绕x轴的弯矩Mx(kN.m)\nMy=绕y轴的弯矩My(kN.m)\n"
        "V=计算截面沿腹板平面作用的剪力V(kN)\nWnx=对x轴的净截面抵抗矩Wnx(mm#3#)\n"
        "Wny=对y轴的净截面抵抗矩Wny(mm#3#)\nWx=对x轴的毛截面抵抗矩Wx(mm#3#)\n"
        "Wy=对y轴的毛截面抵抗矩Wy(mm#3#)\nRx=对x轴的截面发展系数γ$x$\n"
        "Ry=对y轴的截面发展系数γ$y$\nS=毛截面对中和轴的面积矩S(mm#3#)\nI=毛截面惯性矩I(mm#4#)\n"
        "tw=腹板厚度tw(mm)\nFyb=受弯构件的整体稳定性系数φ$b$\nf1=钢材的抗弯强度设计值f(N/mm#2#)\n"
        "fv1=钢材的抗剪强度设计值fv(N/mm#2#)\n");
    // A bearing type of -1 shows the compression rows.
    const std::pair<int, QString> cases[] = {
        {kBearTension, tension}, {kBearCompression, compression}, {kBearBending, bending}, {-1, compression}};
    for (const auto& [type, rows] : cases) {
        TSteelStable item;
        giveDistinctValues(item);
        item.BearType = type;
        ASSERT_TRUE(item.FillParamTable());
        const TMyList& table = item.ParamTable();
        QString shown;
        for (int i = 0; i < table.Count(); ++i) {
            shown += table.Names(i) + QLatin1Char('=') + table.Items(i).caption + QLatin1Char('\n');
            // The value of a row is the property itself.
            QVariant property = item.property(table.Names(i) == QLatin1String("S")     ? "s"
                                              : table.Names(i) == QLatin1String("num") ? "Num"
                                                                                       : qPrintable(table.Names(i)));
            // A row's key names its property, except S → s and num → Num. String properties
            // compare as text and all others as doubles.
            Variant expected = property.typeId() == QMetaType::QString ? Variant(property.toString())
                                                                       : Variant(property.toDouble());
            EXPECT_EQ(table.Items(i).value, expected) << str(table.Names(i));
        }
        // The rows and captions have to appear in exactly this order.
        EXPECT_EQ(shown, rows) << type;
    }
}

// The lattice column's report: the whole text of a reviewed case of each arrangement and
// connecting element, the verdicts at their limits, and reports that cannot be completed.
#include "ReportLines.h"

#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "modules/Dm.h"
#include "modules/Lattice.h"
#include "modules/LatticeReport.h"
#include "output/util/Folders.h"
#include "platform/Error.h"
#include "platform/RichEdit.h"

#include "TestSupport.h"
#include "UnusableInput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace tarvik;
using tarvik::test::reportLines;

namespace {

const char* const kPictures[] = {"双肢柱（缀条）.JPG", "双肢柱（缀板）.JPG", "三肢柱.JPG",
                                 "四肢柱（缀条）.JPG", "四肢柱（缀板）.JPG"};

class LatticeReport : public ::testing::Test {
protected:
    static void TearDownTestSuite() { DestroyDm(); }

    void SetUp() override {
        initFolders(m_host.path());
        QDir().mkpath(pictureFolder());
        const QDir built(QStringLiteral(TARVIK_PICTURE_DIR "/Lattice"));
        for (const char* name : kPictures) {
            ASSERT_TRUE(QFile::copy(built.filePath(QString::fromUtf8(name)),
                                    QDir(pictureFolder()).filePath(QString::fromUtf8(name))))
                << name;
        }
        resetProjectInfo();
        setProjectInfoCallback(nullptr);
        // Afresh for every test: one of them takes the database away.
        CreateDm(QStringLiteral(TARVIK_DB_FILE));
    }

    QString pictureFolder() const { return ProductFolder() + QStringLiteral("Bmp/Lattice/"); }

    std::vector<QString> report(TLattice& item) {
        item.WriteReport(&m_editor);
        return reportLines(m_document, pictureFolder());
    }
    // The lines of one section written on its own.
    std::vector<QString> section(LatticeAxis axis, const LatticeInputs& in, const AxisResult& r) {
        m_editor.clear();
        WriteLatticeSection(&m_editor, axis, in, QStringLiteral("[20a"), r);
        std::vector<QString> lines = reportLines(m_document, pictureFolder());
        lines.pop_back(); // the empty paragraph the document keeps at its end
        return lines;
    }

    QTemporaryDir m_host;
    QTextDocument m_document;
    RichEdit m_editor{m_document};
};

// A reviewed report: its lines without the comment lines ("#" first).
std::vector<QString> fixtureLines(const char* name) {
    const QString path = QStringLiteral(TARVIK_LATTICE_DATA "/") + QString::fromUtf8(name);
    const QByteArray bytes = tarvik::test::readFile(path);
    EXPECT_FALSE(bytes.isEmpty()) << path.toStdString();
    std::vector<QString> lines;
    for (const QString& line : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char('#'))) {
            lines.push_back(line);
        }
    }
    if (!lines.empty() && lines.back().isEmpty()) {
        lines.pop_back(); // the file's last newline
    }
    return lines;
}

void expectSameLines(const std::vector<QString>& actual, const std::vector<QString>& expected) {
    for (size_t k = 0; k < std::max(actual.size(), expected.size()); ++k) {
        const QString got = k < actual.size() ? actual[k] : QStringLiteral("(no line)");
        const QString want = k < expected.size() ? expected[k] : QStringLiteral("(no line)");
        EXPECT_EQ(got, want) << "line " << k + 1;
    }
}

size_t countStyle(const std::vector<QString>& lines, char style) {
    return std::count_if(lines.begin(), lines.end(), [&](const QString& line) {
        return line.startsWith(QLatin1Char(style)) && line.mid(1, 1) == QLatin1String("|");
    });
}

void twoChannelsWithLacing(TLattice& item) {
    item.bt = kTwoChannels;
    item.btstr = QStringLiteral("双肢柱");
    item.zt = kLacingBars;
    item.ztstr = QStringLiteral("缀条");
    item.ct = 13;
    item.ctstr = QStringLiteral("[20a");
    item.N = 700;
    item.lox = 6;
    item.loy = 6;
    item.b = 24;
    item.A1 = 6.972;
}

void twoChannelsWithBattens(TLattice& item) {
    item.bt = kTwoChannels;
    item.zt = kBattenPlates;
    item.ctstr = QStringLiteral("[25a");
    item.N = 1100;
    item.lox = 7.5;
    item.loy = 7.5;
    item.b = 26;
    item.l01 = 50;
}

void threeTubes(TLattice& item) {
    item.bt = kThreeTubes;
    item.zt = kLacingBars;
    item.d = 159;
    item.t = 6;
    item.N = 1000;
    item.lox = 10;
    item.loy = 28;
    item.b = 60;
    item.ta = 30;
    item.A1 = 9.606;
}

void fourAnglesWithLacing(TLattice& item) {
    item.bt = kFourAngles;
    item.zt = kLacingBars;
    item.jtstr = QStringLiteral("L100×8");
    item.N = 900;
    item.lox = 12;
    item.loy = 12;
    item.b = 40;
    item.A1 = 9.606;
}

void fourAnglesWithBattens(TLattice& item) {
    item.bt = kFourAngles;
    item.zt = kBattenPlates;
    item.jtstr = QStringLiteral("L90×8");
    item.N = 900;
    item.lox = 15;
    item.loy = 15;
    item.b = 45;
    item.l01 = 40;
}

} // namespace

// Each fixture was written from the report's line rules and checked against values computed
// apart from this code from the steel tables.
TEST_F(LatticeReport, WholeReportsMatchTheReviewedFixtures) {
    struct Case {
        void (*make)(TLattice&);
        const char* fixture;
    };
    const Case cases[] = {
        {twoChannelsWithLacing, "two-channels-lacing.txt"},
        {twoChannelsWithBattens, "two-channels-battens.txt"},
        {threeTubes, "three-tubes.txt"},
        {fourAnglesWithLacing, "four-angles-lacing.txt"},
        {fourAnglesWithBattens, "four-angles-battens.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TLattice item;
        c.make(item);
        const std::vector<QString> lines = report(item);
        expectSameLines(lines, fixtureLines(c.fixture));
        // φ is named with the subscript y in every section, the x axis's too.
        for (const QString& line : lines) {
            if (line.contains(QStringLiteral("查得"))) {
                EXPECT_TRUE(line.startsWith(QStringLiteral("3|查得φ$y$= "))) << line.toStdString();
            }
        }
        EXPECT_EQ(FmJdt()->progress(), 100);
        EXPECT_FALSE(FmJdt()->isVisible());
    }
}

TEST_F(LatticeReport, ANewItemNamesTheChannelItLacks) {
    TLattice item;
    const std::vector<QString> lines = report(item);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], QStringLiteral("3|格构柱肢体采用双肢柱，格构柱的计算长度lox= 1 m，loy= 1 m。"));
    EXPECT_EQ(lines[3], QStringLiteral("3|                [双肢柱（缀条）.JPG]"));
    EXPECT_EQ(lines[4], QStringLiteral("1|（1）y轴的整体稳定验算"));
    EXPECT_EQ(lines[5], QStringLiteral("5|未选择槽钢型号，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"));
    EXPECT_EQ(FmJdt()->progress(), 100);
    EXPECT_FALSE(FmJdt()->isVisible());
}

// Every lookup of a designation the tables do not hold gives -3; a section computed from
// them could pass, so the report ends at the first such lookup.
TEST_F(LatticeReport, ADesignationTheTablesDoNotHoldEndsTheReport) {
    struct Case {
        const char* what;
        void (*make)(TLattice&);
        const char* channel;
        const char* angle;
        const char* lineBefore;
        const char* last;
    };
    const Case cases[] = {
        {"an unknown channel", twoChannelsWithLacing, "[99", "", "1|（1）y轴的整体稳定验算",
         "5|型钢数据库中没有槽钢“[99”的截面数据，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"},
        // The designation is bound, never pasted into the query.
        {"a channel that reads as SQL", twoChannelsWithBattens, "[20a' or '1'='1", "",
         "1|（1）y轴的整体稳定验算",
         "5|型钢数据库中没有槽钢“[20a' or '1'='1”的截面数据，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"},
        {"an angle for two channels", twoChannelsWithLacing, "L100×8", "", "1|（1）y轴的整体稳定验算",
         "5|型钢数据库中没有槽钢“L100×8”的截面数据，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"},
        // The y axis of four angles needs no lookup.
        {"an unknown angle", fourAnglesWithLacing, "[20a", "L100×99", "1|（2）x轴的整体稳定验算",
         "5|型钢数据库中没有角钢“L100×99”的截面数据，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"},
        {"no angle", fourAnglesWithBattens, "[20a", "", "1|（2）x轴的整体稳定验算",
         "5|未选择角钢型号，格构柱的整体稳定性无法验算，本计算书未完成，不能作为验算依据！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLattice item;
        c.make(item);
        item.ctstr = QString::fromUtf8(c.channel);
        item.jtstr = QString::fromUtf8(c.angle);
        std::vector<QString> lines = report(item);
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines[lines.size() - 3], QString::fromUtf8(c.lineBefore));
        EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.last));
        EXPECT_EQ(countStyle(lines, '2'), 0u);
        EXPECT_EQ(FmJdt()->progress(), 100);
        EXPECT_FALSE(FmJdt()->isVisible());
    }

    // Three tubes look nothing up but φ: their designations do not matter.
    TLattice tubes;
    threeTubes(tubes);
    tubes.ctstr = QStringLiteral("[99");
    EXPECT_EQ(report(tubes), fixtureLines("three-tubes.txt"));
}

// A slenderness or stress that cannot be computed ends its section with a line that names
// the input; the other axis is still checked.
TEST_F(LatticeReport, AnAxisThatCannotBeComputedEndsWithALineNamingTheInput) {
    struct Case {
        const char* what;
        void (*make)(TLattice&);
        void (*change)(TLattice&);
        const char* y; // the y section's last line; empty: the section as in the fixture
        const char* x;
    };
    const Case cases[] = {
        {"no lacing area", twoChannelsWithLacing, [](TLattice& item) { item.A1 = 0; }, "",
         "5|各斜缀条毛截面面积之和A$1$=0 cm#2#，应大于0，格构柱x轴的整体稳定性无法验算，不满足要求；"},
        {"no batten spacing", fourAnglesWithBattens, [](TLattice& item) { item.l01 = 0; },
         "3|四肢柱按照等稳定原则设计，故y轴的整体稳定性验算与x轴相同。",
         "5|缀板净距l$01$=0 cm，应大于0，格构柱x轴的整体稳定性无法验算，不满足要求；"},
        {"tubes without lacing area", threeTubes, [](TLattice& item) { item.A1 = 0; },
         "5|各斜缀条毛截面面积之和A$1$=0 cm#2#，应大于0，格构柱y轴的整体稳定性无法验算，不满足要求；",
         "5|各斜缀条毛截面面积之和A$1$=0 cm#2#，应大于0，格构柱x轴的整体稳定性无法验算，不满足要求；"},
        {"a tube wall over half the diameter", threeTubes, [](TLattice& item) { item.t = 80; },
         "5|钢管3Φ159×80mm的壁厚应大于0且不大于钢管直径的一半，格构柱y轴的整体稳定性无法验算，不满足要求；",
         "5|钢管3Φ159×80mm的壁厚应大于0且不大于钢管直径的一半，格构柱x轴的整体稳定性无法验算，不满足要求；"},
        {"tubes at θ 0", threeTubes, [](TLattice& item) { item.ta = 0; },
         "5|缀条所在截面与x轴的夹角θ=0°，应大于0°且小于90°，格构柱y轴的整体稳定性无法验算，不满足要求；", ""},
        {"a negative effective length", twoChannelsWithBattens, [](TLattice& item) { item.loy = -7.5; },
         "5|格构柱计算长度l$oy$=-7.5 m，应大于0，格构柱y轴的整体稳定性无法验算，不满足要求；", ""},
        {"no effective length", twoChannelsWithLacing, [](TLattice& item) { item.lox = 0; }, "",
         "5|格构柱计算长度l$ox$=0 m，应大于0，格构柱x轴的整体稳定性无法验算，不满足要求；"},
        {"no arrangement", twoChannelsWithLacing, [](TLattice& item) { item.bt = 3; },
         "5|格构柱类型bt=3不是双肢柱、三肢柱或四肢柱，格构柱y轴的整体稳定性无法验算，不满足要求；",
         "5|格构柱类型bt=3不是双肢柱、三肢柱或四肢柱，格构柱x轴的整体稳定性无法验算，不满足要求；"},
    };
    // A section that is computed ends with its stress verdict, passed or not.
    auto verdictOf = [](LatticeAxis axis) {
        return axis == LatticeAxis::Y ? QStringLiteral("格构柱y轴稳定性验算σ= ")
                                       : QStringLiteral("格构柱x轴稳定性验算σ= ");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TLattice item;
        c.make(item);
        c.change(item);
        const std::vector<QString> lines = report(item);
        const auto at = std::find(lines.begin(), lines.end(), QStringLiteral("1|（2）x轴的整体稳定验算"));
        ASSERT_NE(at, lines.end());
        const QString y = QString::fromUtf8(c.y);
        const QString x = QString::fromUtf8(c.x);
        if (y.isEmpty()) {
            EXPECT_TRUE((at - 1)->mid(2).startsWith(verdictOf(LatticeAxis::Y))) << (at - 1)->toStdString();
        } else {
            EXPECT_EQ(*(at - 1), y);
        }
        if (x.isEmpty()) {
            EXPECT_TRUE(lines[lines.size() - 2].mid(2).startsWith(verdictOf(LatticeAxis::X)))
                << lines[lines.size() - 2].toStdString();
        } else {
            EXPECT_EQ(lines[lines.size() - 2], x);
        }
        // A section that cannot be computed has its fail line right under its heading.
        if (y.startsWith(QStringLiteral("5|"))) {
            EXPECT_EQ(*(at - 2), QStringLiteral("1|（1）y轴的整体稳定验算"));
        }
        if (x.startsWith(QStringLiteral("5|"))) {
            EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("1|（2）x轴的整体稳定验算"));
        }
        EXPECT_EQ(FmJdt()->progress(), 100);
    }
}

// A host, a project file or the command line hands the item any value through the parameter
// list. On a force, a width or a tube that no column can have no verdict passes: the report ends
// with a line in the fail style naming the key and its value.
TEST_F(LatticeReport, NoCheckPassesOnAnInputThatCannotDescribeAColumn) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        void (*make)(TLattice&);
        const char* key;
        double value;
        const char* named; // what the last line says
    };
    const Case cases[] = {
        {twoChannelsWithLacing, "n", -800, "格构柱的轴向力设计值N（n=-800）须为不小于零的有限数"},
        {fourAnglesWithBattens, "n", kNaN, "（n=NAN）须为不小于零的有限数"},
        {twoChannelsWithBattens, "b", -26, "柱截面平行于y轴方向的宽度b（b=-26）须为大于零的有限数"},
        // An infinite width makes I and i infinite and λ zero.
        {twoChannelsWithLacing, "b", kInf, "（b=INF）须为大于零的有限数"},
        {fourAnglesWithLacing, "b", kInf, "（b=INF）须为大于零的有限数"},
        {threeTubes, "d", kInf, "钢管直径（d=INF）须为有限数"},
        {threeTubes, "t", kNaN, "钢管壁厚（t=NAN）须为有限数"},
        {threeTubes, "ta", kNaN, "（ta=NAN）须为有限数"},
        // Infinitely stiff lacing bars: the equivalent slenderness would be the real one.
        {twoChannelsWithLacing, "A1", kInf, "各斜缀条毛截面面积之和A$1$（A1=INF）须为有限数"},
        {threeTubes, "A1", kInf, "（A1=INF）须为有限数"},
        {fourAnglesWithBattens, "l01", kNaN, "缀板净距l$01$（l01=NAN）须为有限数"},
        {twoChannelsWithLacing, "lox", kInf, "格构柱计算长度l$ox$（lox=INF）须为有限数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        TLattice item;
        c.make(item);
        test::setThroughParamList(item, c.key, c.value);
        const std::vector<QString> lines = report(item);
        EXPECT_EQ(test::passingVerdicts(lines), std::vector<QString>{});
        ASSERT_GE(lines.size(), 2u);
        const QString& last = lines[lines.size() - 2];
        EXPECT_TRUE(
            test::isStopLine(last, c.named,
                             QStringLiteral("，请修改后重新计算，格构柱的整体稳定性无法验算，"
                                            "本计算书未完成，不能作为验算依据！")))
            << last.toStdString();
        EXPECT_EQ(FmJdt()->progress(), 100);
    }
}

TEST_F(LatticeReport, ACombinationWithoutAPictureIsReportedWithoutOne) {
    struct Case {
        int bt, zt;
        const char* picture; // empty: none
    };
    const Case cases[] = {
        {kTwoChannels, 2, ""}, {kFourAngles, -1, ""}, {5, kLacingBars, ""},
        // Three tubes have one picture whatever zt says.
        {kThreeTubes, 4, "3|                [三肢柱.JPG]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bt " << c.bt << " zt " << c.zt);
        TLattice item;
        if (c.bt == kThreeTubes) {
            threeTubes(item);
        } else {
            twoChannelsWithLacing(item);
            item.jtstr = QStringLiteral("L100×8");
        }
        item.bt = c.bt;
        item.zt = c.zt;
        const std::vector<QString> lines = report(item);
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines[3], *c.picture ? QString::fromUtf8(c.picture) : QStringLiteral("1|（1）y轴的整体稳定验算"));
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const QString& line) { return line.contains(QStringLiteral(".JPG]")); }),
                  *c.picture ? 1 : 0);
        EXPECT_EQ(FmJdt()->progress(), 100);
    }

    // Two channels with an unknown zt are computed with lacing bars.
    TLattice item;
    twoChannelsWithLacing(item);
    item.zt = 2;
    std::vector<QString> expected = fixtureLines("two-channels-lacing.txt");
    expected.erase(expected.begin() + 3); // the picture
    EXPECT_EQ(report(item), expected);
}

TEST_F(LatticeReport, QAndLChangeNothing) {
    TLattice plain;
    twoChannelsWithBattens(plain);
    const std::vector<QString> expected = report(plain);
    TLattice item;
    twoChannelsWithBattens(item);
    item.Q = 123.5;
    item.l = -7;
    EXPECT_EQ(report(item), expected);
}

TEST_F(LatticeReport, TheVerdictsAtTheirLimits) {
    LatticeInputs in;
    in.bt = kTwoChannels;
    in.N = 430;
    in.loy = 6;
    AxisResult r;
    r.A = 40;
    r.i = 4;
    r.lambda = 150;
    r.check.lambda = 150;
    r.check.slendernessPasses = true;
    r.check.n = 150;
    r.check.phi = 0.5;
    r.check.sigma = 215;
    r.check.stressPasses = true;
    EXPECT_EQ(section(LatticeAxis::Y, in, r),
              (std::vector<QString>{
                  QStringLiteral("3|轴心受压构件的稳定性按下式验算："),
                  QStringLiteral("3|    σ = N/φA ≤ [f]"),
                  QStringLiteral("3|型钢采用双肢 [20a，A=40 cm#2#, i$y$=4 cm；"),
                  QStringLiteral("3|λ$y$=l$oy$ / i$y$=6×10#2# / 4=150 ；"),
                  QStringLiteral("2|λ$y$≤[λ]=150，长细比设置满足要求；"),
                  QStringLiteral("3|查得φ$y$= 0.5 ；"),
                  QStringLiteral("3|σ=430×10#3#/（0.5×40 ×10#2#）= 215 N/mm ；"),
                  QStringLiteral("2|格构柱y轴稳定性验算σ= 215 N/mm≤钢材抗压强度设计值 215 N/mm，满足要求；"),
              }));

    // Without φ from the table the check fails after its slenderness.
    AxisResult noPhi = r;
    noPhi.check.phi = -1;
    noPhi.check.sigma.reset();
    noPhi.check.stressPasses = false;
    in.bt = kFourAngles;
    std::vector<QString> lines = section(LatticeAxis::X, in, noPhi);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("2|λ$ox$≤[λ]=150，长细比设置满足要求；"));
    EXPECT_EQ(lines.back(), QStringLiteral("5|稳定系数表中没有λ=150对应的稳定系数φ，格构柱x轴稳定性无法验算，不满足要求；"));

    // Just beyond: the slenderness ends the section; the stress fails in red.
    AxisResult slender = r;
    slender.check.lambda = 150.0004L;
    slender.check.slendernessPasses = false;
    in.bt = kThreeTubes;
    lines = section(LatticeAxis::X, in, slender);
    EXPECT_EQ(lines.back(), QStringLiteral("5|λ$ox$>[λ]=150，长细比设置不满足要求；"));
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const QString& line) { return line.contains(QStringLiteral("查得")); }));

    AxisResult stressed = r;
    stressed.check.sigma = 215.0004L;
    stressed.check.stressPasses = false;
    in.bt = kTwoChannels;
    lines = section(LatticeAxis::X, in, stressed);
    EXPECT_EQ(lines.back(),
              QStringLiteral("5|格构柱x轴稳定性验算σ= 215 N/mm>钢材抗压强度设计值 215 N/mm，不满足要求；"));
}

TEST_F(LatticeReport, AReportThatStopsSaysSoAndTheErrorTravelsOn) {
    // No database: the y axis of two channels cannot be looked up.
    DestroyDm();
    TLattice item;
    twoChannelsWithLacing(item);
    EXPECT_THROW(item.WriteReport(&m_editor), Error);
    std::vector<QString> lines = reportLines(m_document, pictureFolder());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("1|（1）y轴的整体稳定验算"));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("5|计算中止，计算书不完整：The steel section database")))
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(FmJdt()->progress(), 100);
    EXPECT_FALSE(FmJdt()->isVisible());
    CreateDm(QStringLiteral(TARVIK_DB_FILE));

    // A picture that cannot be read.
    QFile::remove(QDir(pictureFolder()).filePath(QStringLiteral("三肢柱.JPG")));
    TLattice tubes;
    threeTubes(tubes);
    EXPECT_THROW(tubes.WriteReport(&m_editor), Error);
    lines = reportLines(m_document, pictureFolder());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("3|格构柱肢体采用三肢柱，格构柱的计算长度lox= 10 m，loy= 28 m。"));
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("三肢柱.JPG"))) << lines[lines.size() - 2].toStdString();
    EXPECT_FALSE(FmJdt()->isVisible());
}

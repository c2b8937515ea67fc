// The rebar support's report: the whole text of a reviewed case, the verdicts on both sides of
// equality, and reports that cannot be completed.
#include "ReportLines.h"

#include "framework/ProgressWindow.h"
#include "framework/ProjectInfo.h"
#include "modules/Dm.h"
#include "modules/SteelBracket.h"
#include "modules/SteelBracketReport.h"
#include "output/util/Folders.h"
#include "platform/Codepage.h"
#include "platform/RichEdit.h"

#include "TestSupport.h"
#include "UnusableInput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace tarvik;
using tarvik::test::reportLines;

namespace {

void fillProject(TProjectInfo* info) {
    static const QByteArray name = toCp936(QStringLiteral("滨江花园3号楼"));
    static const QByteArray site = toCp936(QStringLiteral("江宁区滨江路88号"));
    static const QByteArray structure = toCp936(QStringLiteral("框架剪力墙"));
    *info = TProjectInfo{};
    info->ProjectName = name.constData();
    info->ConstructionSite = site.constData();
    info->StructureType = structure.constData();
    info->StoreysAboveGround = 18;
    info->StoreysBelowGround = 2;
    info->BuildingHeight = 56.4;
    info->StandardStoreyHeight = 3;
    info->TotalFloorArea = 23500;
    info->ConstructionPeriod = 540;
    info->IncludeInReport = 1;
}

class SteelBracketReport : public ::testing::Test {
protected:
    static void SetUpTestSuite() { CreateDm(QStringLiteral(TARVIK_DB_FILE)); }
    static void TearDownTestSuite() { DestroyDm(); }

    void SetUp() override {
        initFolders(m_host.path());
        QDir().mkpath(pictureFolder());
        const QDir built(QStringLiteral(TARVIK_PICTURE_DIR));
        for (const char* name : {"1.1.01.jpg", "1.1.02.jpg", "1.1.03.jpg"}) {
            ASSERT_TRUE(QFile::copy(built.filePath(QLatin1String(name)),
                                    QDir(pictureFolder()).filePath(QLatin1String(name))))
                << name;
        }
        resetProjectInfo();
        setProjectInfoCallback(nullptr);
    }

    QString pictureFolder() const { return ProductFolder() + QStringLiteral("Bmp/"); }

    std::vector<QString> report(TSteelBracket& item) {
        item.WriteReport(&m_editor);
        return reportLines(m_document, pictureFolder());
    }

    static TSteelBracket& tubes(TSteelBracket& item) {
        item.setSc1(kSectionTube);
        item.setSc2(kSectionTube);
        return item;
    }

    QTemporaryDir m_host;
    QTextDocument m_document;
    RichEdit m_editor{m_document};
};

std::vector<QString> fixtureLines(const char* name) {
    const QString path = QStringLiteral(TARVIK_STEEL_BRACKET_DATA "/") + QString::fromUtf8(name);
    const QString text = QString::fromUtf8(tarvik::test::readFile(path));
    std::vector<QString> lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        lines.push_back(line);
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

} // namespace

// Beam "[8" and column "L50×5" from the database, a span above 1.5 m: the beam passes both
// checks and the column fails. The fixture was checked line by line against the report's
// texts and against the values computed independently of this code.
TEST_F(SteelBracketReport, RolledSectionsMatchTheReviewedReport) {
    setProjectInfoCallback(&fillProject);
    TSteelBracket item;
    item.setSc1(kSectionChannel);
    item.setSc1s(QStringLiteral("槽钢"));
    item.setSteelType1(3);
    item.setSteelType1s(QStringLiteral("[8"));
    item.setSc2(kSectionEqualAngle);
    item.setSc2s(QStringLiteral("等边角钢"));
    item.setSteelType2(18);
    item.setSteelType2s(QStringLiteral("L50×5"));
    item.setP(2.5);
    item.setL(1.6);
    item.setLoad(1.5);
    item.setB(1.2);
    item.setQ(3.2);
    item.setS(215);
    item.setH(1.8);

    expectSameLines(report(item), fixtureLines("rolled-sections.txt"));
    EXPECT_EQ(FmJdt()->progress(), 100);
    EXPECT_FALSE(FmJdt()->isVisible());
}

TEST_F(SteelBracketReport, TubeDefaults) {
    TSteelBracket item;
    std::vector<QString> lines = report(tubes(item));
    auto has = [&](const QString& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
    // M2 keeps its own sign after the formula's minus.
    EXPECT_TRUE(has(QStringLiteral("3|M$2$=-(0.10×1.20+0.117×2.80)×1.20#2#=-0.645 kN·m")));
    EXPECT_TRUE(has(QStringLiteral("3|σ=0.645×10#6#/10979.21=58.706 N/mm#2#")));
    EXPECT_TRUE(has(QStringLiteral("2|支架横梁的计算强度小于205.00 N/mm#2#,满足要求!")));
    EXPECT_TRUE(has(QStringLiteral("2|支架横梁的最大挠度0.816mm小于min(1200/150,10)mm,满足要求!")));
    EXPECT_TRUE(has(QStringLiteral("3|经计算得到 N=0.617×1.2×1.2+0.583×2.8×1.2=2.847kN；")));
    EXPECT_TRUE(has(QStringLiteral("2|立杆的稳定性验算 σ≤[f],满足要求!")));

    // The three pictures, in their places, 16 blanks in.
    std::vector<QString> pictures;
    for (const QString& line : lines) {
        if (line.contains(QLatin1Char('['))  && line.endsWith(QStringLiteral(".jpg]"))) {
            pictures.push_back(line);
        }
    }
    const QString indent(16, QLatin1Char(' '));
    EXPECT_EQ(pictures, (std::vector<QString>{QStringLiteral("3|") + indent + QStringLiteral("[1.1.01.jpg]"),
                                              QStringLiteral("3|") + indent + QStringLiteral("[1.1.02.jpg]"),
                                              QStringLiteral("3|") + indent + QStringLiteral("[1.1.03.jpg]")}));
}

// The verdicts as the report writes them from given results, on both sides of equality.
TEST_F(SteelBracketReport, VerdictsOnTheSidesOfEquality) {
    SteelBracketInputs in;
    in.s = 205;
    in.l = 1.2;
    SteelBracketResults r;
    r.W2 = r.A2 = 1;
    r.phi = 0.5;

    struct Case {
        const char* what;
        void (*change)(SteelBracketInputs&, SteelBracketResults&);
        const char* verdict;
    };
    const Case beam[] = {
        {"σ just below f", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigma = 204.999; r.vmax = 1; },
         "2|支架横梁的计算强度小于205.00 N/mm#2#,满足要求!"},
        {"σ equal to f", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigma = 205; r.vmax = 1; },
         "5|支架横梁的计算强度大于205.00 N/mm#2#,不满足要求!"},
        {"ν equal to 1200/150", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigma = 1; r.vmax = 8; },
         "5|支架横梁的最大挠度8mm大于min(1200/150,10)mm,不满足要求!"},
        {"ν just below 1200/150", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigma = 1; r.vmax = 7.9995; },
         "2|支架横梁的最大挠度8mm小于min(1200/150,10)mm,满足要求!"},
        {"l above 1.5: ν below 10 passes",
         [](SteelBracketInputs& in, SteelBracketResults& r) { in.l = 1.8; r.sigma = 1; r.vmax = 9.5; },
         "2|支架横梁的最大挠度9.5mm小于min(1800/150,10)mm,满足要求!"},
        {"l above 1.5: ν equal to 10 fails",
         [](SteelBracketInputs& in, SteelBracketResults& r) { in.l = 1.8; r.sigma = 1; r.vmax = 10; },
         "5|支架横梁的最大挠度10mm大于min(1800/150,10)mm,不满足要求!"},
        {"l of 0.9: ν equal to 6 fails",
         [](SteelBracketInputs& in, SteelBracketResults& r) { in.l = 0.9; r.sigma = 1; r.vmax = 6; },
         "5|支架横梁的最大挠度6mm大于min(900/150,10)mm,不满足要求!"},
    };
    for (const Case& c : beam) {
        SteelBracketInputs caseIn = in;
        SteelBracketResults caseR = r;
        c.change(caseIn, caseR);
        m_editor.clear();
        WriteSteelBracketBeam(&m_editor, pictureFolder(), caseIn, caseR);
        std::vector<QString> lines = reportLines(m_document, pictureFolder());
        EXPECT_NE(std::find(lines.begin(), lines.end(), QString::fromUtf8(c.verdict)), lines.end()) << c.what;
    }

    const Case column[] = {
        {"σ equal to f", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigmaC = 205; },
         "2|立杆的稳定性验算 σ≤[f],满足要求!"},
        {"σ just above f", [](SteelBracketInputs&, SteelBracketResults& r) { r.sigmaC = 205.0001; },
         "5|立杆的稳定性验算 σ>[f],不满足要求!"},
        {"no φ for the slenderness",
         [](SteelBracketInputs&, SteelBracketResults& r) {
             r.phi = -1;
             r.lambda = 316;
             r.sigmaC = -12;
         },
         "5|立杆的长细比λ=316，稳定系数表中没有该长细比的稳定系数φ，立杆的稳定性验算不满足要求!"},
    };
    for (const Case& c : column) {
        SteelBracketInputs caseIn = in;
        SteelBracketResults caseR = r;
        c.change(caseIn, caseR);
        m_editor.clear();
        WriteSteelBracketColumn(&m_editor, pictureFolder(), caseIn, caseR);
        std::vector<QString> lines = reportLines(m_document, pictureFolder());
        ASSERT_GE(lines.size(), 2u);
        // The verdict is the last line (the document keeps an empty paragraph after it).
        EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.verdict)) << c.what;
    }
}

TEST_F(SteelBracketReport, NoStabilityCoefficientPrintsPhiAndFailsTheColumn) {
    TSteelBracket item;
    tubes(item).setH(6.0); // λ = 316, beyond the table's 250
    std::vector<QString> lines = report(item);
    auto has = [&](const QString& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has(QStringLiteral(
        "3|      φ──轴心受压杆件稳定系数,根据立杆的长细比λ=h/i，经过查表得到,φ=-1.000；")));
    // No stress computed with a coefficient that does not exist: the line before the verdict is
    // the reaction.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("3|           σ="));
    }));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3],
              QStringLiteral("3|经计算得到 N=0.617×1.2×1.2+0.583×2.8×1.2=2.847kN；"));
    EXPECT_EQ(
        lines[lines.size() - 2],
        QStringLiteral("5|立杆的长细比λ="
                       "316，稳定系数表中没有该长细比的稳定系数φ，立杆的稳定性验算不满足要求!"));
    EXPECT_FALSE(has(QStringLiteral("2|立杆的稳定性验算 σ≤[f],满足要求!")));
}

// A report that could not be computed stops where the calculation stopped and says why in
// the fail style; the progress window closes.
TEST_F(SteelBracketReport, ACalculationThatCannotBeCompletedEndsWithAFailLine) {
    struct Case {
        const char* what;
        void (*change)(TSteelBracket&);
        const char* line;
    };
    const Case cases[] = {
        {"beam model not in the database",
         [](TSteelBracket& item) { item.setSteelType1(9999); },
         "5|计算中止：横梁（工字钢，型号序号9999）的截面抵抗矩W为0，无法进行验算，计算书不完整。"
         "型钢数据库中没有查到该型号的截面特性，请检查横梁的截面特征和型号选择，以及程序目录下的型钢数据库db.mdb。"},
        {"column model not in the database",
         [](TSteelBracket& item) {
             item.setSc2(kSectionChannel);
             item.setSteelType2(99);
             item.setSteelType2s(QStringLiteral("[99"));
         },
         "5|计算中止：立柱（槽钢[99）的截面回转半径i为0，无法进行验算，计算书不完整。"
         "型钢数据库中没有查到该型号的截面特性，请检查立柱的截面特征和型号选择，以及程序目录下的型钢数据库db.mdb。"},
        {"beam tube without wall",
         [](TSteelBracket& item) {
             item.setSc1(kSectionTube);
             item.setR1(60);
         },
         "5|计算中止：横梁（钢管，外径60mm，内径60mm）的截面抵抗矩W为0，无法进行验算，计算书不完整。"
         "请检查横梁的钢管外径和内径，外径应大于内径。"},
        {"column tube without outer diameter",
         [](TSteelBracket& item) {
             item.setSc2(kSectionTube);
             item.setR4(0);
         },
         "5|计算中止：立柱（钢管，外径0mm，内径50mm）的钢管外径为0，无法进行验算，计算书不完整。"
         "请检查立柱的钢管外径和内径，外径应大于内径。"},
    };
    for (const Case& c : cases) {
        TSteelBracket item;
        c.change(item);
        std::vector<QString> lines = report(item);
        // Title, its empty line, the failure, the empty paragraph after it: no chapter at all.
        ASSERT_EQ(lines.size(), 4u) << c.what;
        EXPECT_EQ(lines[0], QStringLiteral("0|钢筋支架计算书")) << c.what;
        EXPECT_EQ(lines[2], QString::fromUtf8(c.line)) << c.what;
        EXPECT_EQ(FmJdt()->progress(), 100) << c.what;
        EXPECT_FALSE(FmJdt()->isVisible()) << c.what;
    }
}

// A host, a project file or the command line hands the item any value through the parameter
// list. On a value that cannot describe a real support no verdict passes: the report ends with
// a line in the fail style naming the value (the tube defaults alone pass every check).
TEST_F(SteelBracketReport, NoCheckPassesOnAnInputThatCannotDescribeASupport) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* key;
        double value;
        const char* named; // what the last line names
    };
    const Case cases[] = {
        {"b", -1, "支架横梁间距la（b=-1）须为大于零的有限数"},
        {"l", -1.2, "立柱的间距l（l=-1.2）须为大于零的有限数"},
        {"l", kNaN, "（l=NAN）"},
        {"H", kInf, "立柱的高度h（H=INF）须为大于零的有限数"},
        {"s", 0, "钢材强度设计值f（s=0）须为大于零的有限数"},
        {"P", -1, "施工设备荷载（P=-1）须为不小于零的有限数"},
        {"Load", -1, "（Load=-1）须为不小于零的有限数"},
        {"Q", kNaN, "（Q=NAN）须为不小于零的有限数"},
        // An inner diameter above the outer: a negative section modulus.
        {"r1", 70, "横梁（钢管，外径60mm，内径70mm）的截面抵抗矩W（W1=-"},
        {"r1", -5, "横梁（钢管，外径60mm，内径-5mm）的钢管内径（r1=-5）须为不小于零的有限数"},
        {"r3", 70, "立柱（钢管，外径60mm，内径70mm）的截面积A（A2=-"},
        {"r4", -60, "立柱（钢管，外径-60mm，内径50mm）的钢管外径（r4=-60）须为大于零的有限数"},
        // Diameters too large for a 64-bit real: a section modulus of INF and a stress of 0.
        {"r2", 1e300, "（W1=INF）须为大于零的有限数"},
        {"r4", 1e300, "（A2=INF）须为大于零的有限数"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        TSteelBracket item;
        tubes(item);
        test::setThroughParamList(item, c.key, c.value);
        const std::vector<QString> lines = report(item);
        EXPECT_EQ(test::passingVerdicts(lines), std::vector<QString>{});
        ASSERT_GE(lines.size(), 2u);
        const QString& last = lines[lines.size() - 2];
        EXPECT_TRUE(test::isStopLine(last, c.named)) << last.toStdString();
    }
}

TEST_F(SteelBracketReport, AReportThatStopsForAnyOtherReasonSaysSoToo) {
    QFile::remove(QDir(pictureFolder()).filePath(QStringLiteral("1.1.02.jpg")));
    TSteelBracket item;
    std::vector<QString> lines = report(item);
    ASSERT_GE(lines.size(), 3u);
    // What was written stays: the report stops right before the missing picture.
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("3|活荷载的计算值  q$2$=1.4×1.00+1.4×1.00=2.80 kN/m"));
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("5|计算中止，计算书不完整：The picture ")))
        << lines[lines.size() - 2].toStdString();
    EXPECT_TRUE(lines[lines.size() - 2].contains(QStringLiteral("1.1.02.jpg")));
    EXPECT_EQ(FmJdt()->progress(), 100);
    EXPECT_FALSE(FmJdt()->isVisible());
}

// Rolled sections are fetched anew at every calculation; a model the database does not have
// leaves the member's earlier properties in place.
TEST_F(SteelBracketReport, SectionLookups) {
    TSteelBracket item;
    item.Calculate();
    EXPECT_EQ(item.W1(), 49);     // I10
    EXPECT_EQ(item.i2(), 4.14);
    item.setSteelType1(1);
    item.Calculate();
    EXPECT_EQ(item.W1(), 72.7);   // I12
    EXPECT_EQ(item.A1(), 17.8);
    item.setSteelType1(9999);
    item.LookupSection(TSteelBracket::Member::Beam);
    EXPECT_EQ(item.W1(), 72.7);
    EXPECT_EQ(item.I1(), 436);

    // Without a database nothing is found; tubes need none, but φ then has no table.
    DestroyDm();
    TSteelBracket tube;
    tubes(tube).Calculate();
    EXPECT_EQ(tube.phi(), -1);
    EXPECT_EQ(FloatText(3, tube.W1()), QStringLiteral("10.979"));
    CreateDm(QStringLiteral(TARVIK_DB_FILE));
}

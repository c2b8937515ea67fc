// The rebar support's formulas and checks, on the results alone.
#include "modules/SteelBracketCalc.h"

#include "framework/ReportWriter.h"
#include "platform/Edition.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tarvik;

namespace {

// The parameters of a new item with both members set to tubes.
SteelBracketInputs tubeDefaults() {
    SteelBracketInputs in;
    in.Sc1 = kSectionTube;
    in.Sc2 = kSectionTube;
    in.P = 1.0;
    in.l = 1.2;
    in.r4 = 60;
    in.r3 = 50;
    in.r2 = 60;
    in.Load = 1.0;
    in.b = 1.0;
    in.Q = 1.0;
    in.s = 205;
    in.r1 = 50;
    in.H = 1.5;
    return in;
}

// A stability table that answers one value and remembers what it was asked.
struct Table {
    double phi = 0.694;
    std::vector<int64_t> asked;
    ColumnPhiLookup lookup() {
        return [this](int64_t lambda) {
            asked.push_back(lambda);
            return phi;
        };
    }
};

// Results are compared as the report prints them: three decimals, halves to even.
QString r3(double value) { return FloatText(3, value); }

} // namespace

TEST(SteelBracketCalc, TubeDefaults) {
    Table table;
    SteelBracketResults r = CalculateSteelBracket(tubeDefaults(), table.lookup());
    const std::pair<double, const char*> expected[] = {
        {r.I1, "32.938"}, {r.W1, "10.979"}, {r.A2, "8.639"}, {r.i2, "1.901"},
        {r.q1, "1.2"},    {r.q2, "2.8"},    {r.M1, "0.541"}, {r.M2, "-0.645"},
        {r.sigma, "58.706"}, {r.vmax, "0.816"}, {r.Nmax, "2.847"}, {r.Mmax, "0.645"},
        {r.q1k, "1"}, {r.qPk, "1"}, {r.qLk, "1"}, {r.q1v, "1"}, {r.q2v, "2"}, {r.E, "205000"},
    };
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(r3(expected[k].first), QString::fromLatin1(expected[k].second)) << "row " << k;
    }
    // The beam and the column are the same tube.
    EXPECT_EQ(r.I1, r.I2);
    EXPECT_EQ(r.A1, r.A2);
    EXPECT_EQ(r.i1, r.i2);

    // 100·1.5/1.9008 = 78.9 goes to the table as 79, and φ is what the table answered.
    EXPECT_EQ(table.asked, std::vector<int64_t>{79});
    EXPECT_EQ(r.lambda, 79);
    EXPECT_EQ(r.phi, 0.694);
    // σ = 2.84736·1000/(0.694·8.639·100) + 0.644544·1000/10.979
    EXPECT_EQ(r3(r.sigmaC), QStringLiteral("63.455"));

    EXPECT_TRUE(beamStrengthPasses(r.sigma, 205));
    EXPECT_EQ(deflectionLimit(1.2), 8.0);
    EXPECT_TRUE(beamDeflectionPasses(r.vmax, 1.2));
}

// The earlier build counts the machinery load with the static load, in the design loads and in
// the deflection's standard loads; worked by hand for the tube defaults with P=2.5, Load=1.5:
// q1 = 1.2·(1+2.5) = 4.2, q2 = 1.4·1.5 = 2.1, M1 = (0.08·4.2+0.10·2.1)·1.2² = 0.78624,
// M2 = -(0.10·4.2+0.117·2.1)·1.2² = -0.958608, q1v = 3.5, q2v = 1.5,
// vmax = (0.677·3.5+0.990·1.5)·1200⁴/(10⁴·100·2.05·10⁵·32.9376) = 1.18371 mm,
// Nmax = 0.617·4.2·1.2+0.583·2.1·1.2 = 4.57884 kN.
TEST(SteelBracketCalc, TheEarlierBuildCountsTheMachineryLoadAsStatic) {
    SteelBracketInputs in = tubeDefaults();
    in.P = 2.5;
    in.Load = 1.5;
    Table table;
    const SteelBracketResults main = CalculateSteelBracket(in, table.lookup());
    ScopedEdition early(Edition::Early);
    const SteelBracketResults r = CalculateSteelBracket(in, table.lookup());
    const std::pair<double, const char*> expected[] = {
        {r.q1, "4.2"},  {r.q2, "2.1"},  {r.M1, "0.786"},   {r.M2, "-0.959"},  {r.Mmax, "0.959"},
        {r.q1v, "3.5"}, {r.q2v, "1.5"}, {r.vmax, "1.184"}, {r.Nmax, "4.579"}, {r.sigma, "87.311"},
        {r.q1k, "1"},   {r.qPk, "2.5"}, {r.qLk, "1.5"},
    };
    for (size_t k = 0; k < std::size(expected); ++k) {
        EXPECT_EQ(r3(expected[k].first), QString::fromLatin1(expected[k].second)) << "row " << k;
    }
    // The main build's loads for the same inputs, so that the two cannot be mixed up.
    EXPECT_EQ(r3(main.q1), QStringLiteral("1.2"));
    EXPECT_EQ(r3(main.q2), QStringLiteral("5.6"));
    EXPECT_EQ(r3(main.q2v), QStringLiteral("4"));
    // Sections and the slenderness do not depend on the loads.
    EXPECT_EQ(r.I1, main.I1);
    EXPECT_EQ(r.lambda, main.lambda);
}

TEST(SteelBracketCalc, RolledSectionsAreTakenAsLookedUpAndOddKindsAreTubes) {
    SteelBracketInputs in = tubeDefaults();
    in.Sc1 = kSectionChannel;
    in.beamRolled = {10.24, 101, 25.3, 3.15};
    in.Sc2 = kSectionEqualAngle;
    in.columnRolled = {4.803, 11.2, 3.13, 1.53};
    Table table;
    SteelBracketResults r = CalculateSteelBracket(in, table.lookup());
    EXPECT_EQ(r.A1, 10.24);
    EXPECT_EQ(r.I1, 101);
    EXPECT_EQ(r.W1, 25.3);
    EXPECT_EQ(r.i1, 3.15);
    EXPECT_EQ(r.W2, 3.13);
    EXPECT_EQ(table.asked, std::vector<int64_t>{98}); // 150/1.53 = 98.04

    // A kind outside 0 to 3 is a tube; the rolled properties it is given do not count.
    for (int kind : {-1, 4, 7}) {
        SteelBracketInputs odd = tubeDefaults();
        odd.Sc1 = kind;
        odd.Sc2 = kind;
        odd.beamRolled = odd.columnRolled = {1, 1, 1, 1};
        SteelBracketResults t = CalculateSteelBracket(odd, table.lookup());
        EXPECT_EQ(r3(t.I1), QStringLiteral("32.938")) << kind;
        EXPECT_EQ(r3(t.i2), QStringLiteral("1.901")) << kind;
    }
}

TEST(SteelBracketCalc, SlendernessIsRoundedHalvesToEven) {
    // H and i chosen so that 100·H/i is exactly 2.5 and 7.5.
    const std::pair<double, int64_t> cases[] = {{0.03125, 2}, {0.09375, 8}};
    for (auto [H, lambda] : cases) {
        SteelBracketInputs in = tubeDefaults();
        in.Sc2 = kSectionIBeam;
        in.columnRolled = {10, 100, 20, 1.25};
        in.H = H;
        Table table;
        CalculateSteelBracket(in, table.lookup());
        EXPECT_EQ(table.asked, std::vector<int64_t>{lambda}) << H;
    }
}

TEST(SteelBracketCalc, AZeroDivisorNamesTheSectionValue) {
    struct Case {
        const char* why;
        void (*change)(SteelBracketInputs&, Table&);
        const char* input;
    };
    const Case cases[] = {
        {"beam lookup found nothing", [](SteelBracketInputs& in, Table&) { in.Sc1 = kSectionIBeam; }, "W1"},
        {"beam without inertia",
         [](SteelBracketInputs& in, Table&) {
             in.Sc1 = kSectionIBeam;
             in.beamRolled = {10, 0, 20, 2};
         },
         "I1"},
        {"beam tube with equal diameters", [](SteelBracketInputs& in, Table&) { in.r1 = in.r2; }, "W1"},
        {"beam tube without outer diameter", [](SteelBracketInputs& in, Table&) { in.r2 = 0; }, "r2"},
        {"column tube without outer diameter", [](SteelBracketInputs& in, Table&) { in.r4 = 0; }, "r4"},
        {"column lookup found nothing", [](SteelBracketInputs& in, Table&) { in.Sc2 = kSectionChannel; }, "i2"},
        {"column without area",
         [](SteelBracketInputs& in, Table&) {
             in.Sc2 = kSectionChannel;
             in.columnRolled = {0, 100, 20, 2};
         },
         "A2"},
        {"column without modulus",
         [](SteelBracketInputs& in, Table&) {
             in.Sc2 = kSectionChannel;
             in.columnRolled = {10, 100, 0, 2};
         },
         "W2"},
        {"table answers zero", [](SteelBracketInputs&, Table& table) { table.phi = 0; }, "phi"},
    };
    for (const Case& c : cases) {
        SteelBracketInputs in = tubeDefaults();
        Table table;
        c.change(in, table);
        try {
            CalculateSteelBracket(in, table.lookup());
            ADD_FAILURE() << c.why << ": no error";
        } catch (const ZeroDivisorError& e) {
            EXPECT_EQ(e.input(), QString::fromLatin1(c.input)) << c.why;
        }
    }
}

TEST(SteelBracketCalc, ASlendernessOutsideTheTableUsesMinusOneUnchanged) {
    SteelBracketInputs in = tubeDefaults();
    in.H = 6.0; // λ = 316
    Table table;
    table.phi = -1;
    SteelBracketResults r = CalculateSteelBracket(in, table.lookup());
    EXPECT_EQ(table.asked, std::vector<int64_t>{316});
    EXPECT_EQ(r.phi, -1);
    // The axial term turns negative: the stress alone would pass.
    EXPECT_LT(r.sigmaC, 205);
    EXPECT_FALSE(hasStabilityCoefficient(r.phi));
    EXPECT_FALSE(columnStabilityPasses(r.sigmaC, 205, r.phi));

    // No integer holds this slenderness; no table is asked.
    in.H = 1e30;
    Table unused;
    r = CalculateSteelBracket(in, unused.lookup());
    EXPECT_TRUE(unused.asked.empty());
    EXPECT_EQ(r.phi, -1);
}

TEST(SteelBracketCalc, ChecksFailOnTheirSideOfEquality) {
    struct Case {
        const char* check;
        double value;
        double l_or_f;
        bool passes;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case strength[] = {
        {"σ < f", 204.999, 205, true}, {"σ = f", 205, 205, false}, {"σ > f", 205.001, 205, false},
        {"NaN", nan, 205, false},
    };
    for (const Case& c : strength) {
        EXPECT_EQ(beamStrengthPasses(c.value, c.l_or_f), c.passes) << c.check;
    }
    const Case stability[] = {
        {"σ < f", 204.999, 205, true}, {"σ = f", 205, 205, true}, {"σ > f", 205.001, 205, false},
        {"NaN", nan, 205, false},
    };
    for (const Case& c : stability) {
        EXPECT_EQ(columnStabilityPasses(c.value, c.l_or_f, 0.5), c.passes) << c.check;
    }
    EXPECT_FALSE(columnStabilityPasses(-3, 205, -1));
    EXPECT_FALSE(columnStabilityPasses(10, 205, 0));

    // vmax against min(1000·l/150, 10): 1000·l/150 up to l = 1.5, 10 above.
    const Case deflection[] = {
        {"l = 1.2, below 8", 7.999, 1.2, true}, {"l = 1.2, at 8", 8, 1.2, false},
        {"l = 0.9, at 6", 6, 0.9, false},       {"l = 0.9, below 6", 5.999, 0.9, true},
        {"l = 1.5, below 10", 9.999, 1.5, true}, {"l = 1.5, at 10", 10, 1.5, false},
        {"l = 1.8, at 10", 10, 1.8, false},     {"l = 1.8, below 10", 9.999, 1.8, true},
        {"l = 3, at 10", 10, 3, false},         {"NaN", nan, 1.2, false},
    };
    for (const Case& c : deflection) {
        EXPECT_EQ(beamDeflectionPasses(c.value, c.l_or_f), c.passes) << c.check;
    }
    EXPECT_EQ(deflectionLimit(0.9), 6.0);
    EXPECT_EQ(deflectionLimit(1.5), 10.0);
    EXPECT_EQ(deflectionLimit(1.8), 10.0);
    EXPECT_EQ(deflectionLimit(1.2), 8.0);
}

// The lattice column's checks: the numbers of each arrangement against values computed apart
// from this code, the φ row and the verdicts at their limits, and the inputs that keep an axis
// from being checked.
#include "modules/LatticeCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tarvik;

namespace {

// A stand-in for the stability table that records the rows it was asked for.
struct FakeTable {
    double value = 0.5;
    std::vector<long double> asked;
    LatticePhiLookup lookup() {
        // The lambda captures this, so the FakeTable must stay in place for as long as the lookup
        // it returned is used; each test keeps the table on its stack beside the calls it serves.
        return [this](long double n) {
            asked.push_back(n);
            return value;
        };
    }
};

// Used where no row may be requested, such as the y axis of four angles or a slenderness beyond
// its limit. A call records a failure, but it still returns 0.5, so the calculation goes on and
// the test's other expectations still report.
LatticePhiLookup mustNotLookUp() {
    return [](long double n) -> double {
        ADD_FAILURE() << "the table was asked for " << static_cast<double>(n);
        return 0.5;
    };
}

// Relative agreement to 12 digits with a value computed in 30-digit arithmetic.
void expectClose(long double actual, double expected, const char* what) {
    // The tolerance is relative: for I_y ≈ 30579.5 it is about 3.1e-8, and for an expected 0 it is
    // zero, so an exact match is needed.
    EXPECT_NEAR(static_cast<double>(actual), expected, std::abs(expected) * 1e-12) << what;
}

// Φ159×6 in an equilateral triangle (θ = 30°), b = 60 cm, A1 = 9.606 cm².
LatticeInputs threeTubes() {
    LatticeInputs in;
    in.bt = kThreeTubes;
    in.zt = kLacingBars;
    in.N = 1000;
    in.lox = 10;
    in.loy = 28;
    in.d = 159;
    in.t = 6;
    in.b = 60;
    in.ta = 30;
    in.A1 = 9.606;
    in.l01 = 50;
    return in;
}

// Limb values chosen so that every quotient below is exact.
RolledLimb exactLimb() {
    // With b = 24 the limb centroid sits b/2 − z0 = 12 − 2 = 10 cm off the axis, so each limb
    // gives I = 100 + 20·10² = 2100. With loy = 6 m the slenderness is 600/4 = 150.
    RolledLimb limb;
    limb.A0 = 20;
    limb.i_y = 4;
    limb.z0 = 2;
    limb.I1 = 100;
    limb.i1 = 2;
    return limb;
}

LatticeInputs twoChannels(int zt) {
    // These defaults sit exactly on both limits. λ_y = 150, and with A = 2·20 = 40 and φ = 0.5 the
    // stress is 430·10³/(0.5·40·10²) = 215.
    LatticeInputs in;
    in.bt = kTwoChannels;
    in.zt = zt;
    in.N = 430;
    in.lox = 6;
    in.loy = 6;
    in.b = 24;
    in.A1 = 10;
    in.l01 = 40;
    return in;
}

} // namespace

TEST(LatticeCalc, TubeSection) {
    ASSERT_TRUE(isTube(159, 6));
    TubeLimb tube = tubeLimb(159, 6);
    // d is given in mm and D is compared in cm, so 159 becomes 15.9.
    expectClose(tube.D, 15.9, "D");
    expectClose(tube.A0, 28.8398205599543019290870662585, "A0");
    expectClose(tube.I1, 845.186991285160760909307835539, "I1");
    expectClose(tube.i1, 5.41352472978557658680484337603, "i1");
    // A wall of half the diameter is a solid bar; thicker, none, or no diameter is no tube.
    EXPECT_TRUE(isTube(100, 50));
    // Just past half the diameter, so the half-diameter limit is inclusive.
    EXPECT_FALSE(isTube(100, 50.001));
    EXPECT_FALSE(isTube(100, 0));
    EXPECT_FALSE(isTube(0, 3.8));
    EXPECT_FALSE(isTube(100, -1));
}

TEST(LatticeCalc, ThreeTubesUseTheLacingRuleWithA1AndThetaAndNeverL01) {
    struct Case {
        double ta, b, lox, loy, A1;
        double I_y, lambda_oy, I_x, lambda_ox;
    };
    const Case cases[] = {
        // Equilateral: both axes have the same I.
        {30, 60, 10, 28, 9.606, 30579.5466854578452500818321717, 150.619673246547407526593827022,
         30579.5466854578452500818321717, 57.7382555626677101540680905853},
        {45, 50, 8, 8, 12, 8124.76626474222592042154542596, 86.1446674640250244364287638833,
         19303.1768465157131958087892647, 56.3150520168326383787082719368},
    };
    for (const Case& c : cases) {
        // Seven stands for any zt that is neither lacing bars nor batten plates. All six zt and
        // l01 combinations must give the same numbers, so neither input may reach the tube
        // formulas.
        for (int zt : {kLacingBars, kBattenPlates, 7}) {
            for (double l01 : {0.0, 50.0}) {
                SCOPED_TRACE(testing::Message() << "θ " << c.ta << " zt " << zt << " l01 " << l01);
                LatticeInputs in = threeTubes();
                in.ta = c.ta;
                in.b = c.b;
                in.lox = c.lox;
                in.loy = c.loy;
                in.A1 = c.A1;
                in.zt = zt;
                in.l01 = l01;
                FakeTable table;
                // An empty RolledLimb is passed because three tubes take their section from d and
                // t, not from a rolled limb.
                auto y = CalculateLatticeAxis(LatticeAxis::Y, in, {}, table.lookup());
                auto x = CalculateLatticeAxis(LatticeAxis::X, in, {}, table.lookup());
                ASSERT_TRUE(y && x);
                ASSERT_FALSE(y->blocked() || x->blocked());
                expectClose(y->I, c.I_y, "I_y");
                expectClose(y->lambdaO, c.lambda_oy, "λ_oy");
                expectClose(y->check.lambda, c.lambda_oy, "governing λ about y");
                expectClose(x->I, c.I_x, "I_x");
                expectClose(x->lambdaO, c.lambda_ox, "λ_ox");
                expectClose(x->check.lambda, c.lambda_ox, "governing λ about x");
                // The limb slenderness stays 0 even with batten plates, which matches the test
                // name's claim that l01 is never used for tubes.
                EXPECT_EQ(y->lambda1, 0);
                EXPECT_EQ(x->lambda1, 0);
            }
        }
    }
}

TEST(LatticeCalc, ChannelsAndAnglesByTheirConnectingElements) {
    // b/2 − z0 = 10: I_x = limbs·(100 + 20·100); A = limbs·20, so i_x² = 105 in both cases.
    struct Case {
        int bt, zt;
        double lambdaO2; // λ_ox², exact
    };
    // lox = 6 m is 600 cm and i_x² = 105, so λ_x² = 360000/105 ≈ 3428.6. The cases add 27·A/A1 =
    // 27·40/10 = 108 for two channels, 40·80/10 = 320 for four angles, or λ1² = (40/2)² = 400 for
    // batten plates.
    const double lambdaX2 = 600.0 * 600.0 / 105.0;
    const Case cases[] = {
        {kTwoChannels, kLacingBars, lambdaX2 + 27.0 * 40 / 10},
        {kTwoChannels, kBattenPlates, lambdaX2 + 20.0 * 20.0},
        // Any other zt counts as lacing bars.
        {kTwoChannels, 3, lambdaX2 + 27.0 * 40 / 10},
        {kFourAngles, kLacingBars, lambdaX2 + 40.0 * 80 / 10},
        {kFourAngles, kBattenPlates, lambdaX2 + 20.0 * 20.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bt " << c.bt << " zt " << c.zt);
        LatticeInputs in = twoChannels(c.zt);
        in.bt = c.bt;
        const int limbs = c.bt == kTwoChannels ? 2 : 4;
        FakeTable table;
        auto x = CalculateLatticeAxis(LatticeAxis::X, in, exactLimb(), table.lookup());
        ASSERT_TRUE(x);
        EXPECT_EQ(x->A, limbs * 20);
        EXPECT_EQ(x->I, limbs * 2100);
        // λ_ox comes back through a square root, so the check squares it and allows a relative
        // 1e-15 instead of demanding exact equality.
        EXPECT_NEAR(static_cast<double>(x->lambdaO * x->lambdaO), c.lambdaO2, c.lambdaO2 * 1e-15);
        // λ1 = l01/i1 = 40/2 = 20 only with batten plates; lacing bars, and the unknown zt 3,
        // leave it 0.
        EXPECT_EQ(x->lambda1, c.zt == kBattenPlates ? 20 : 0);
        EXPECT_EQ(x->check.lambda, x->lambdaO);
    }

    // The real axis of two channels: the channel's own i_x, no equivalent slenderness.
    FakeTable table;
    // The real axis uses i_y directly: A = 40, λ = 600/4 = 150, and no equivalent slenderness, so
    // lambdaO is 0.
    auto y = CalculateLatticeAxis(LatticeAxis::Y, twoChannels(kLacingBars), exactLimb(), table.lookup());
    ASSERT_TRUE(y);
    EXPECT_EQ(y->A, 40);
    EXPECT_EQ(y->lambda, 150);
    EXPECT_EQ(y->check.lambda, 150);
    EXPECT_EQ(y->lambdaO, 0);

    // Four angles are designed for equal stability: their y axis is not computed.
    LatticeInputs angles = twoChannels(kLacingBars);
    angles.bt = kFourAngles;
    // A falsy result means the axis is not computed at all, and mustNotLookUp confirms the table
    // is never consulted.
    EXPECT_FALSE(CalculateLatticeAxis(LatticeAxis::Y, angles, exactLimb(), mustNotLookUp()));
}

TEST(LatticeCalc, PhiIsLookedUpAtTheSlendernessRoundedHalvesToEven) {
    // λ_y = 100·loy/i_y with i_y = 100: exact halves.
    struct Case {
        double loy;
        long double row;
    };
    // With i_y = 100 cm, λ_y equals loy in m. So 56.5 → 56 and 57.5 → 58 (ties go to the even
    // row), while 57.4996 and 57.5001 fall to the nearer row.
    const Case cases[] = {{56.5, 56}, {57.5, 58}, {57.4996, 57}, {57.5001, 58}, {0, 0}};
    for (const Case& c : cases) {
        LatticeInputs in = twoChannels(kLacingBars);
        in.loy = c.loy;
        RolledLimb limb = exactLimb();
        limb.i_y = 100;
        FakeTable table;
        auto y = CalculateLatticeAxis(LatticeAxis::Y, in, limb, table.lookup());
        // y is dereferenced without a check here, so a zero loy must still yield a result, blocked
        // by loy.
        if (c.loy == 0) {
            // No effective length: nothing to look up.
            EXPECT_EQ(y->blockedBy, LatticeInput::loy);
            EXPECT_TRUE(table.asked.empty());
            continue;
        }
        EXPECT_EQ(table.asked, (std::vector<long double>{c.row})) << c.loy;
        // check.n keeps the row that was looked up, not the unrounded slenderness.
        EXPECT_EQ(y->check.n, c.row);
    }
}

TEST(LatticeCalc, TheVerdictsPassAtTheirLimits) {
    // Both limits are inclusive: exactly 150 and exactly 215 pass, and anything above fails.
    EXPECT_TRUE(slendernessPasses(150));
    EXPECT_FALSE(slendernessPasses(150.000000001L));
    EXPECT_TRUE(stressPasses(215));
    EXPECT_FALSE(stressPasses(215.000000001L));

    // λ_y = 600/4 = 150 exactly; σ = 1000·430/(0.5·40·100) = 215 exactly.
    FakeTable table;
    auto y = CalculateLatticeAxis(LatticeAxis::Y, twoChannels(kLacingBars), exactLimb(), table.lookup());
    ASSERT_TRUE(y && y->check.sigma);
    EXPECT_EQ(y->check.lambda, 150);
    EXPECT_TRUE(y->check.slendernessPasses);
    // Exactly one lookup is made, at row 150, because the slenderness passed at its limit.
    EXPECT_EQ(table.asked, (std::vector<long double>{150}));
    EXPECT_EQ(y->check.phi, 0.5);
    EXPECT_EQ(*y->check.sigma, 215);
    EXPECT_TRUE(y->check.stressPasses);

    // A hair more force fails the stress; a hair more length fails the slenderness, and then
    // nothing is looked up or judged.
    LatticeInputs heavier = twoChannels(kLacingBars);
    // σ = 430.001·10³/2000 ≈ 215.0005, just over the limit.
    heavier.N = 430.001;
    auto overStressed = CalculateLatticeAxis(LatticeAxis::Y, heavier, exactLimb(), table.lookup());
    EXPECT_FALSE(overStressed->check.stressPasses);

    LatticeInputs longer = twoChannels(kLacingBars);
    // λ = 600.01/4 ≈ 150.0025. Once the slenderness fails, no lookup, stress or verdict follows.
    longer.loy = 6.0001;
    auto slender = CalculateLatticeAxis(LatticeAxis::Y, longer, exactLimb(), mustNotLookUp());
    EXPECT_FALSE(slender->check.slendernessPasses);
    EXPECT_FALSE(slender->check.sigma);
    EXPECT_FALSE(slender->check.stressPasses);
}

TEST(LatticeCalc, NoVerdictPassesWithoutAPhiFromTheTable) {
    // The table's "no row" (-3) and values that cannot be φ give no stress at all: a stress
    // divided by -3 would be negative and pass.
    for (double answer : {-3.0, -1.0, 0.0, 1000.0}) {
        FakeTable table;
        table.value = answer;
        auto y = CalculateLatticeAxis(LatticeAxis::Y, twoChannels(kLacingBars), exactLimb(), table.lookup());
        ASSERT_TRUE(y);
        EXPECT_TRUE(y->check.slendernessPasses) << answer;
        EXPECT_FALSE(y->check.phiFound()) << answer;
        EXPECT_EQ(y->check.phi, -1) << answer;
        EXPECT_FALSE(y->check.sigma) << answer;
        EXPECT_FALSE(y->check.stressPasses) << answer;
    }
}

TEST(LatticeCalc, AnAxisThatCannotBeComputedNamesItsInput) {
    struct Case {
        const char* what;
        int bt, zt;
        void (*change)(LatticeInputs&, RolledLimb&);
        // Each case gives the blocking input for both axes, so one case covers y and x.
        LatticeInput y, x; // None: computed
    };
    const Case cases[] = {
        {"no arrangement 3", 3, kLacingBars, [](LatticeInputs&, RolledLimb&) {}, LatticeInput::bt,
         LatticeInput::bt},
        {"no arrangement -1", -1, kLacingBars, [](LatticeInputs&, RolledLimb&) {}, LatticeInput::bt,
         LatticeInput::bt},
        {"lacing bars without area", kTwoChannels, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.A1 = 0; }, LatticeInput::None, LatticeInput::A1},
        {"lacing bars of negative area", kFourAngles, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.A1 = -5; }, LatticeInput::None, LatticeInput::A1},
        {"batten plates without spacing", kTwoChannels, kBattenPlates,
         [](LatticeInputs& in, RolledLimb&) { in.l01 = 0; }, LatticeInput::None, LatticeInput::l01},
        {"batten plates without A1 need none", kFourAngles, kBattenPlates,
         [](LatticeInputs& in, RolledLimb&) { in.A1 = 0; }, LatticeInput::None, LatticeInput::None},
        {"lacing bars without l01 need none", kTwoChannels, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.l01 = 0; }, LatticeInput::None, LatticeInput::None},
        {"a limb radius of 0 with batten plates", kFourAngles, kBattenPlates,
         [](LatticeInputs&, RolledLimb& limb) { limb.i1 = 0; }, LatticeInput::None, LatticeInput::i1},
        {"a real-axis radius of 0", kTwoChannels, kLacingBars,
         [](LatticeInputs&, RolledLimb& limb) { limb.i_y = 0; }, LatticeInput::i_y, LatticeInput::None},
        {"a negative real-axis radius", kTwoChannels, kLacingBars,
         [](LatticeInputs&, RolledLimb& limb) { limb.i_y = -3; }, LatticeInput::i_y, LatticeInput::None},
        {"a limb without area", kTwoChannels, kBattenPlates,
         [](LatticeInputs&, RolledLimb& limb) { limb.A0 = 0; }, LatticeInput::A0, LatticeInput::A0},
        {"a negative moment of inertia", kFourAngles, kLacingBars,
         [](LatticeInputs& in, RolledLimb& limb) {
             in.b = 4; // b/2 = z0: only I1 is left
             // Four angles with a zero offset give I = 4·(−3) < 0, so only x is blocked, by I.
             limb.I1 = -3;
         },
         LatticeInput::None, LatticeInput::I},
        {"no effective length about x", kTwoChannels, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.lox = 0; }, LatticeInput::None, LatticeInput::lox},
        {"a negative effective length about y", kTwoChannels, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.loy = -6; }, LatticeInput::loy, LatticeInput::None},
        {"tubes without lacing area", kThreeTubes, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.A1 = 0; }, LatticeInput::A1, LatticeInput::A1},
        {"tubes without wall", kThreeTubes, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.t = 0; }, LatticeInput::tube, LatticeInput::tube},
        {"tubes with a wall over half the diameter", kThreeTubes, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.t = 80; }, LatticeInput::tube, LatticeInput::tube},
        {"tubes with θ 0", kThreeTubes, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.ta = 0; }, LatticeInput::ta, LatticeInput::None},
        {"tubes with θ 90", kThreeTubes, kLacingBars,
         [](LatticeInputs& in, RolledLimb&) { in.ta = 90; }, LatticeInput::ta, LatticeInput::None},
        {"tubes with batten spacing 0 need none", kThreeTubes, kBattenPlates,
         [](LatticeInputs& in, RolledLimb&) { in.l01 = 0; }, LatticeInput::None, LatticeInput::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Non-tube cases start from the two-channel defaults and then overwrite bt and zt. The
        // invalid arrangements 3 and −1 therefore carry channel inputs.
        LatticeInputs in = c.bt == kThreeTubes ? threeTubes() : twoChannels(c.zt);
        in.bt = c.bt;
        in.zt = c.zt;
        RolledLimb limb = exactLimb();
        // The change runs after the defaults and the bt/zt override, so it alters only the input
        // named in the case.
        c.change(in, limb);
        FakeTable table;
        for (LatticeAxis axis : {LatticeAxis::Y, LatticeAxis::X}) {
            auto r = CalculateLatticeAxis(axis, in, limb, table.lookup());
            // Only four angles may return no result, for their y axis. The y expectation of a
            // four-angle case is therefore never compared.
            if (!r) {
                EXPECT_EQ(c.bt, kFourAngles);
                continue;
            }
            const LatticeInput expected = axis == LatticeAxis::Y ? c.y : c.x;
            EXPECT_EQ(r->blockedBy, expected) << (axis == LatticeAxis::Y ? "y" : "x");
            // A blocked axis must leave every verdict false and produce no stress, so no report
            // built from it can pass.
            if (expected != LatticeInput::None) {
                EXPECT_FALSE(r->check.slendernessPasses);
                EXPECT_FALSE(r->check.stressPasses);
                EXPECT_FALSE(r->check.sigma);
            } else {
                // A computed axis must end with a finite λ, even in cases such as batten plates
                // without A1 where an input is zero but unused.
                EXPECT_TRUE(std::isfinite(static_cast<double>(r->check.lambda)));
            }
        }
    }
}

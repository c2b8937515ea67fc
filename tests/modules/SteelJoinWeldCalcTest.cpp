// The checks of one weld: the throat rules and their boundaries, the stresses of butt and
// fillet welds, which side of every limit passes, welds without a usable throat, and the
// inputs a zero divisor names.
#include "modules/SteelJoinWeldCalc.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tarvik;

namespace {

// Butt weld fixture. The tests expect σ = 200 from N = 600, l_w = 300 and t = 10, which is 1000
// times 600/(300·10). With these numbers the square face fails against f2 = 185. At γ = 60 the
// inclined face gives σ ≈ 173.2 ≤ 185 and τ = 100 ≤ 125, so both of its checks pass.
WeldInputs butt(int face) {
    WeldInputs in;
    in.seamType = kSeamButt;
    in.FaceType = face;
    in.N = 600;
    in.lw = 300;
    in.t = 10;
    in.gamma = 60;
    in.f2 = 185;
    in.f = 125;
    return in;
}

// Fillet fixture for every non-butt seam type. It fills the inputs of each throat rule at once, so
// one seam type can be swapped for another without invalid inputs. For example, h_f = 8 gives a
// fillet throat of 5.6, b = 1 is a narrow gap for a skewed weld, and the U groove with s = 10
// gives a throat of 10.
WeldInputs fillet(int seamType, int direction) {
    WeldInputs in;
    in.seamType = seamType;
    in.directionType = direction;
    in.N = 200;
    in.lw = 300;
    in.hf = 8;
    in.rfy = 90;
    in.b = 1;
    in.slopetype = kGrooveU;
    in.s = 10;
    in.rfy1 = 60;
    in.gamma = 30;
    in.f = 160;
    return in;
}

// Turns a rule into text, so EXPECT_STREQ and the traces print readable names instead of enum
// integers. "?" covers values outside the enum.
const char* ruleName(ThroatRule rule) {
    switch (rule) {
    case ThroatRule::None:
        return "None";
    case ThroatRule::Fillet:
        return "Fillet";
    case ThroatRule::SkewedNarrowGap:
        return "SkewedNarrowGap";
    case ThroatRule::SkewedWideGap:
        return "SkewedWideGap";
    case ThroatRule::VGrooveWide:
        return "VGrooveWide";
    case ThroatRule::VGrooveNarrow:
        return "VGrooveNarrow";
    case ThroatRule::UGroove:
        return "UGroove";
    case ThroatRule::JGroove:
        return "JGroove";
    case ThroatRule::SingleVOrKGroove:
        return "SingleVOrKGroove";
    }
    return "?";
}

} // namespace

TEST(SteelJoinWeldCalc, ButtWeldStressesBySquareOrInclinedFace) {
    // Square: σ = N/(l_w·t); τ is still worked out but belongs to no check of that weld.
    ButtWeld square = buttWeld(butt(kFaceSquare));
    // 600·1000/(300·10) = 200 exactly, so an exact double compare is sound here.
    EXPECT_DOUBLE_EQ(static_cast<double>(square.sigma), 200);
    EXPECT_FALSE(square.sigmaPasses); // 200 > 185
    // τ = cos 60°·200 = 100. The tolerance absorbs the rounding of cos.
    EXPECT_NEAR(static_cast<double>(square.tau), 100, 1e-12);

    // Inclined at 60°: σ = sin θ·N/(l_w·t), τ = cos θ·N/(l_w·t).
    ButtWeld inclined = buttWeld(butt(kFaceInclined));
    EXPECT_NEAR(static_cast<double>(inclined.sigma), 100 * std::sqrt(3.0), 1e-12);
    EXPECT_NEAR(static_cast<double>(inclined.tau), 100, 1e-12);
    EXPECT_TRUE(inclined.sigmaPasses);
    EXPECT_TRUE(inclined.tauPasses);
}

// betaF gives 1.0 only for 0. Every nonzero value tried, including a negative one, gives 1.22.
TEST(SteelJoinWeldCalc, StrengthFactorOfFrontFilletWelds) {
    EXPECT_EQ(betaF(0), 1.0L);
    for (int bf : {1, 2, -1}) {
        EXPECT_EQ(betaF(bf), 1.22L) << bf;
    }
    WeldInputs in = fillet(kSeamFillet, kForcePerpendicular);
    // A nonzero bf raises the perpendicular limit from f to 1.22·160 = 195.2.
    in.bf = 1;
    FilletWeld r = filletWeld(in);
    ASSERT_TRUE(r.stress);
    EXPECT_EQ(r.stress->limit, 1.22L * 160);
}

TEST(SteelJoinWeldCalc, ThroatRulesAndTheirBoundaries) {
    struct Case {
        int seamType, slopetype;
        double b, rfy, hf, s, rfy1;
        ThroatRule rule;
        double he;
    };
    // cos(α/2) for α = 90°, the angle used by most skewed cases below.
    const double cos45 = std::cos(M_PI / 4);
    // Fillet: 0.7·8 = 5.6. At α = 120° the factor cos 60° = 0.5 and the gap is divided by sin
    // 120°. Single V or K takes s − 3 = 7. Groove type 4 and any butt seam get no rule and a
    // throat of 0.
    const Case cases[] = {
        {kSeamFillet, kGrooveV, 9, 0, 8, 0, 0, ThroatRule::Fillet, 5.6},
        // A root gap of exactly 1.5 mm is still narrow; just above it the gap counts.
        {kSeamSkewedFillet, kGrooveV, 1.5, 90, 10, 0, 0, ThroatRule::SkewedNarrowGap, 10 * cos45},
        {kSeamSkewedFillet, kGrooveV, 1.5000001, 90, 10, 0, 0, ThroatRule::SkewedWideGap,
         (10 - 1.5000001) * cos45},
        // Exactly 5 mm is the widest gap with a rule: (h_f − b/sin α)·cos(α/2).
        {kSeamSkewedFillet, kGrooveV, 5, 90, 10, 0, 0, ThroatRule::SkewedWideGap, 5 * cos45},
        {kSeamSkewedFillet, kGrooveV, 4, 120, 10, 0, 0, ThroatRule::SkewedWideGap,
         (10 - 4 / std::sin(2 * M_PI / 3)) * 0.5},
        {kSeamSkewedFillet, kGrooveV, 5.0000001, 90, 10, 0, 0, ThroatRule::None, 0},
        // A V groove of exactly 60° takes s; below it 0.75·s.
        {kSeamPartialButt, kGrooveV, 0, 0, 0, 10, 60, ThroatRule::VGrooveWide, 10},
        {kSeamPartialButt, kGrooveV, 0, 0, 0, 10, 59.99, ThroatRule::VGrooveNarrow, 7.5},
        {kSeamPartialButt, kGrooveU, 0, 0, 0, 10, 30, ThroatRule::UGroove, 10},
        {kSeamPartialButt, kGrooveJ, 0, 0, 0, 10, 30, ThroatRule::JGroove, 10},
        {kSeamPartialButt, kGrooveSingleVOrK, 0, 0, 0, 10, 30, ThroatRule::SingleVOrKGroove, 7},
        {kSeamPartialButt, 4, 0, 0, 0, 10, 30, ThroatRule::None, 0},
        {kSeamButt, kGrooveV, 0, 90, 10, 10, 60, ThroatRule::None, 0},
    };
    for (const Case& c : cases) {
        // Starts from a default WeldInputs, so only the throat inputs of the case matter. Force,
        // length and strengths stay at their defaults.
        WeldInputs in;
        in.seamType = c.seamType;
        in.slopetype = c.slopetype;
        in.b = c.b;
        in.rfy = c.rfy;
        in.hf = c.hf;
        in.s = c.s;
        in.rfy1 = c.rfy1;
        Throat r = effectiveThroat(in);
        // Names the failing row, because the loop alone would not say which case broke.
        SCOPED_TRACE(std::string(ruleName(c.rule)) + " b=" + std::to_string(c.b));
        // Rule names are compared instead of enum values, so a mismatch prints both names.
        EXPECT_STREQ(ruleName(r.rule), ruleName(c.rule));
        EXPECT_NEAR(static_cast<double>(r.he), c.he, 1e-12);
    }
}

TEST(SteelJoinWeldCalc, AStressEqualToItsLimitPassesAndAHairAboveFails) {
    // Every quotient here is exact, so equality is equality and not a rounding accident.
    struct Case {
        const char* what;
        WeldInputs in;
        // Long double, so the exact-equality check below compares in the precision the calculator
        // reports.
        long double value; // the checked stress at the limit
    };
    // Copies a fixture, applies the case's edit lambda to the copy and returns it. The comma
    // operators inside each edit chain several assignments into one statement.
    auto at = [](WeldInputs in, auto change) {
        change(in);
        return in;
    };
    // Each value follows from a throat or thickness of 10 and l_w = 100: value·1000/(10·100) =
    // value. For the J and single V or K rows, s = 13 leaves s − 3 = 10. 144 equals the reduced
    // limit 0.9·160.
    const Case cases[] = {
        {"butt σ = f2",
         at(butt(kFaceSquare), [](WeldInputs& in) { in.N = 215, in.lw = 100, in.f2 = 215; }), 215},
        // θ = 0: all the force runs along the weld, σ = 0, τ = N/(l_w·t).
        {"butt τ = f",
         at(butt(kFaceInclined), [](WeldInputs& in) { in.gamma = 0, in.N = 125, in.lw = 100; }),
         125},
        {"σ_f = β_f·f",
         at(fillet(kSeamPartialButt, kForcePerpendicular),
            [](WeldInputs& in) { in.N = 160, in.lw = 100; }),
         160},
        {"τ_f = f",
         at(fillet(kSeamPartialButt, kForceParallel),
            [](WeldInputs& in) { in.N = 160, in.lw = 100; }),
         160},
        {"τ_f = 0.9·f (J groove)",
         at(fillet(kSeamPartialButt, kForceParallel),
            [](WeldInputs& in) { in.slopetype = kGrooveJ, in.N = 144, in.lw = 100; }),
         144},
        {"τ_f = 0.9·f (single V or K groove)",
         at(fillet(kSeamPartialButt, kForceParallel),
            [](WeldInputs& in) {
                in.slopetype = kGrooveSingleVOrK, in.s = 13, in.N = 144, in.lw = 100;
            }),
         144},
        {"combined = f, force along the weld",
         at(fillet(kSeamPartialButt, kForceAtAngle),
            [](WeldInputs& in) { in.gamma = 0, in.N = 160, in.lw = 100; }),
         160},
        {"combined = f, force across the weld",
         at(fillet(kSeamPartialButt, kForceAtAngle),
            [](WeldInputs& in) { in.gamma = 90, in.N = 160, in.lw = 100; }),
         160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The second pass adds 0.001 to N. With a divisor of 10·100 and the factor 1000, this puts
        // the stress 0.001 above its limit.
        for (double extra : {0.0, 0.001}) {
            WeldInputs in = c.in;
            in.N += extra;
            bool passes = false;
            long double value = 0;
            if (in.seamType == kSeamButt) {
                ButtWeld r = buttWeld(in);
                // An inclined face is checked on τ, because these rows set γ = 0 and σ is 0. A
                // square face is checked on σ.
                bool shear = in.FaceType == kFaceInclined;
                passes = shear ? r.tauPasses : r.sigmaPasses;
                value = shear ? r.tau : r.sigma;
            } else {
                FilletWeld r = filletWeld(in);
                ASSERT_TRUE(r.stress);
                passes = r.stress->passes;
                // Picks the stress that the force direction puts under test. This must match the
                // limit the calculator compared it against.
                value = in.directionType == kForceAtAngle    ? r.stress->combined
                        : in.directionType == kForceParallel ? r.stress->tauF
                                                             : r.stress->sigmaF;
            }
            if (extra == 0) {
                // At the limit, exact equality together with a pass shows the comparison is "≤",
                // not "<".
                EXPECT_EQ(value, c.value);
                EXPECT_TRUE(passes);
            } else {
                EXPECT_GT(value, c.value);
                EXPECT_FALSE(passes);
            }
        }
    }
}

TEST(SteelJoinWeldCalc, TheReducedLimitHoldsOnlyForParallelForceOnJSingleVOrKGrooves) {
    struct Case {
        int seamType, slopetype, direction;
        bool reduced;
    };
    const Case cases[] = {
        {kSeamPartialButt, kGrooveJ, kForceParallel, true},
        {kSeamPartialButt, kGrooveSingleVOrK, kForceParallel, true},
        {kSeamPartialButt, kGrooveV, kForceParallel, false},
        {kSeamPartialButt, kGrooveU, kForceParallel, false},
        {kSeamFillet, kGrooveJ, kForceParallel, false},
        {kSeamSkewedFillet, kGrooveSingleVOrK, kForceParallel, false},
        {kSeamPartialButt, kGrooveJ, kForcePerpendicular, false},
    };
    for (const Case& c : cases) {
        // The fixture's s = 10 keeps a positive throat for every groove type, so a stress always
        // exists to inspect.
        WeldInputs in = fillet(c.seamType, c.direction);
        in.slopetype = c.slopetype;
        FilletWeld r = filletWeld(in);
        ASSERT_TRUE(r.stress);
        EXPECT_EQ(r.stress->reducedLimit, c.reduced) << c.seamType << " " << c.slopetype;
        // Only a parallel force has limit f or 0.9·f. The perpendicular row's limit depends on β_f
        // and is not checked here.
        if (c.direction == kForceParallel) {
            EXPECT_EQ(r.stress->limit, c.reduced ? 0.9L * 160 : 160.0L);
        }
    }
}

TEST(SteelJoinWeldCalc, AWeldWithoutAPositiveThroatHasNoStressToPass) {
    // Before, a negative throat gave negative stresses that passed every limit.
    struct Case {
        const char* what;
        int seamType, slopetype;
        double hf, b, rfy, s;
        ThroatRule rule;
    };
    // Here h_f − b/sin α is 0 and 4 − 5/sin 60° ≈ −1.77. The last two single V or K rows have s −
    // 3 equal to 0 and −1.
    const Case cases[] = {
        {"b/sin α equal to h_f", kSeamSkewedFillet, kGrooveV, 3, 3, 90, 0,
         ThroatRule::SkewedWideGap},
        {"b/sin α above h_f", kSeamSkewedFillet, kGrooveV, 4, 5, 60, 0, ThroatRule::SkewedWideGap},
        {"root gap above 5 mm", kSeamSkewedFillet, kGrooveV, 10, 6, 90, 0, ThroatRule::None},
        {"fillet weld without legs", kSeamFillet, kGrooveV, 0, 0, 0, 0, ThroatRule::Fillet},
        {"s − 3 of zero", kSeamPartialButt, kGrooveSingleVOrK, 8, 0, 0, 3,
         ThroatRule::SingleVOrKGroove},
        {"s − 3 below zero", kSeamPartialButt, kGrooveSingleVOrK, 8, 0, 0, 2,
         ThroatRule::SingleVOrKGroove},
        {"groove type outside the list", kSeamPartialButt, -1, 8, 0, 0, 10, ThroatRule::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every direction is tried, because a missing stress must not depend on how the force
        // acts.
        for (int direction : {kForcePerpendicular, kForceParallel, kForceAtAngle}) {
            WeldInputs in = fillet(c.seamType, direction);
            in.slopetype = c.slopetype;
            in.hf = c.hf;
            in.b = c.b;
            in.rfy = c.rfy;
            in.s = c.s;
            FilletWeld r = filletWeld(in);
            EXPECT_STREQ(ruleName(r.throat.rule), ruleName(c.rule));
            EXPECT_FALSE(r.throat.usable());
            EXPECT_FALSE(r.stress.has_value()) << direction;
        }
    }
    // The gap the report names: b/sin α against h_f.
    WeldInputs in = fillet(kSeamSkewedFillet, kForcePerpendicular);
    in.hf = 4;
    in.b = 5;
    in.rfy = 90;
    // The gap holds b/sin α: 5/sin 90° = 5, one above h_f = 4.
    EXPECT_EQ(filletWeld(in).throat.gap, 5.0L);

    // A force direction outside the list gives no stress either.
    in = fillet(kSeamFillet, 3);
    EXPECT_TRUE(filletWeld(in).throat.usable());
    // filletWeld is called twice on the same inputs, so the expectation is that it keeps no state
    // between calls.
    EXPECT_FALSE(filletWeld(in).stress.has_value());
}

TEST(SteelJoinWeldCalc, AZeroDivisorNamesTheInput) {
    struct Case {
        const char* what;
        WeldInputs in;
        const char* input;
    };
    auto with = [](WeldInputs in, auto change) {
        change(in);
        return in;
    };
    // With a gap of 3 above 1.5, the skewed row takes the wide-gap rule and divides by sin α.
    // Every other row divides by l_w or t.
    const Case cases[] = {
        {"butt weld without length", with(butt(kFaceSquare), [](WeldInputs& in) { in.lw = 0; }),
         "lw"},
        {"butt weld without thickness", with(butt(kFaceInclined), [](WeldInputs& in) { in.t = 0; }),
         "t"},
        // Both zero: the first factor is named.
        {"butt weld without either",
         with(butt(kFaceSquare), [](WeldInputs& in) { in.lw = 0, in.t = 0; }), "lw"},
        {"fillet weld without length",
         with(fillet(kSeamFillet, kForceParallel), [](WeldInputs& in) { in.lw = 0; }), "lw"},
        {"fillet weld at an angle without length",
         with(fillet(kSeamPartialButt, kForceAtAngle), [](WeldInputs& in) { in.lw = 0; }), "lw"},
        // sin 0° = 0 in b/sin α.
        {"skewed weld with a wide gap and no angle",
         with(fillet(kSeamSkewedFillet, kForcePerpendicular),
              [](WeldInputs& in) { in.b = 3, in.rfy = 0; }),
         "rfy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The seam type chooses the entry point, as in the stress test above.
            if (c.in.seamType == kSeamButt) {
                buttWeld(c.in);
            } else {
                filletWeld(c.in);
            }
            // Reached only if no exception was thrown, so a silent result from a zero divisor
            // fails the case.
            ADD_FAILURE() << "no result may be made from a zero divisor";
        } catch (const ZeroDivisorError& e) {
            // The input name is converted with toStdString, so it can be compared to the plain C
            // string.
            EXPECT_EQ(e.input().toStdString(), c.input);
        }
    }
}

// The capacity of one fastener: the capacities of bolts, rivets and anchor bolts, the
// interaction of shear and tension, which side of every limit passes, and the inputs a zero
// divisor names.
#include "modules/SteelJoinFastenerCalc.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tarvik;

namespace {

// An M20 bolt of grade 4.6 through 10 mm of Q235.
FastenerInputs bolt() {
    FastenerInputs in;
    in.componentType = kOrdinaryBolt;
    in.Num = 1;
    in.d = 20;
    in.de = 17.65;
    in.TotalThick = 10;
    in.fv = 140;
    in.fc = 305;
    in.fm = 170;
    in.CutF = 30;
    in.pullF = 20;
    return in;
}

constexpr double kPi = std::numbers::pi;

} // namespace

TEST(SteelJoinFastenerCalc, CapacitiesOfABolt) {
    ShearAndTension r = shearAndTension(bolt());
    EXPECT_NEAR(static_cast<double>(r.Nv), 14000 * kPi, 1e-9);                // 20²·π·1·140/4
    EXPECT_EQ(r.Nc, 61000);                                                   // 20·10·305
    EXPECT_NEAR(static_cast<double>(r.Nt), 17.65 * 17.65 * kPi * 42.5, 1e-9); // 17.65²·π·170/4
    EXPECT_EQ(r.design, r.Nv);
    const double ratio = std::hypot(30000 / (14000 * kPi), 20000 / (17.65 * 17.65 * kPi * 42.5));
    EXPECT_NEAR(static_cast<double>(r.ratio), ratio, 1e-12);
    EXPECT_TRUE(r.ratioPasses);
    EXPECT_TRUE(r.bearingPasses);
    EXPECT_TRUE(r.passes);
}

TEST(SteelJoinFastenerCalc, TheRatioUsesTheShearCapacityNotTheSmallerOne) {
    // Two shear planes: bearing (61000 N) governs the design capacity, yet the ratio divides the
    // shear by N_v = 87964.594 N.
    FastenerInputs in = bolt();
    in.Num = 2;
    in.pullF = 0;
    ShearAndTension r = shearAndTension(in);
    EXPECT_EQ(r.design, 61000);
    EXPECT_NEAR(static_cast<double>(r.ratio), 30000 / (28000 * kPi), 1e-12);
}

TEST(SteelJoinFastenerCalc, ShearOnlyAndTensionOnly) {
    FastenerInputs shear = bolt();
    shear.pullF = 0;
    ShearAndTension s = shearAndTension(shear);
    EXPECT_EQ(s.ratio, 30000 / s.Nv);

    FastenerInputs tension = bolt();
    tension.CutF = 0;
    ShearAndTension t = shearAndTension(tension);
    EXPECT_EQ(t.ratio, 20000 / t.Nt);
    EXPECT_TRUE(t.bearingPasses);
}

TEST(SteelJoinFastenerCalc, ALimitReachedExactlyPassesAndAHairAboveFails) {
    // fv and the shear were chosen so that 1000·CutF equals N_v to the last bit of extended
    // precision: the ratio is exactly 1.
    FastenerInputs exactShear = bolt();
    exactShear.fv = 104.28;
    exactShear.pullF = 0;
    const double unitRatioShear = 32.760528191634364;
    // Two shear planes keep the ratio low while the shear meets the bearing capacity of 61 kN.
    FastenerInputs twoPlanes = bolt();
    twoPlanes.Num = 2;
    twoPlanes.pullF = 0;
    struct Case {
        const char* what;
        FastenerInputs in;
        double CutF;
        bool ratioPasses, bearingPasses;
    };
    const Case cases[] = {
        {"ratio exactly 1", exactShear, unitRatioShear, true, true},
        {"ratio a hair above 1", exactShear, unitRatioShear + 1e-9, false, true},
        {"shear exactly the bearing capacity", twoPlanes, 61, true, true},
        // Fails the bearing test alone: the ratio stays at 0.705.
        {"shear above the bearing capacity", twoPlanes, 62, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FastenerInputs in = c.in;
        in.CutF = c.CutF;
        ShearAndTension r = shearAndTension(in);
        EXPECT_EQ(r.ratioPasses, c.ratioPasses);
        EXPECT_EQ(r.bearingPasses, c.bearingPasses);
        EXPECT_EQ(r.passes, c.ratioPasses && c.bearingPasses);
    }
    exactShear.CutF = unitRatioShear;
    EXPECT_EQ(shearAndTension(exactShear).ratio, 1.0L);
}

TEST(SteelJoinFastenerCalc, ARivetTakesItsTensionFromTheHoleDiameter) {
    FastenerInputs in = bolt();
    in.componentType = kRivet;
    in.d = 21.5;
    in.de = 0; // not a rivet's input: neither used nor a divisor
    ShearAndTension r = shearAndTension(in);
    EXPECT_NEAR(static_cast<double>(r.Nt), 21.5 * 21.5 * kPi * 42.5, 1e-9);
    EXPECT_NEAR(static_cast<double>(r.Nv), 21.5 * 21.5 * kPi * 35, 1e-9);
}

TEST(SteelJoinFastenerCalc, AnAnchorBoltPassesUpToItsTensileCapacity) {
    // fm and pullF were chosen so that 1000·pullF equals N_t to the last bit.
    FastenerInputs in;
    in.componentType = kAnchorBolt;
    in.de = 17.65;
    in.fm = 137.44;
    in.pullF = 33.627334759623544;
    AnchorTension r = anchorTension(in);
    EXPECT_EQ(r.Nt, static_cast<long double>(in.pullF) * 1000);
    EXPECT_TRUE(r.passes);
    in.pullF += 1e-9;
    EXPECT_FALSE(anchorTension(in).passes);
}

TEST(SteelJoinFastenerCalc, AZeroDivisorNamesTheInputThatMakesACapacityZero) {
    struct Case {
        int componentType;
        double FastenerInputs::*field;
        const char* input;
    };
    const Case cases[] = {
        {kOrdinaryBolt, &FastenerInputs::d, "d"},   {kOrdinaryBolt, &FastenerInputs::Num, "Num"},
        {kOrdinaryBolt, &FastenerInputs::fv, "fv"}, {kOrdinaryBolt, &FastenerInputs::de, "de"},
        {kOrdinaryBolt, &FastenerInputs::fm, "fm"}, {kRivet, &FastenerInputs::d, "d"},
        {kRivet, &FastenerInputs::fm, "fm"},
    };
    for (const Case& c : cases) {
        FastenerInputs in = bolt();
        in.componentType = c.componentType;
        in.*c.field = 0;
        // Even without any force on the fastener: 0/0 is no ratio either.
        for (double force : {30.0, 0.0}) {
            in.CutF = in.pullF = force;
            try {
                shearAndTension(in);
                ADD_FAILURE() << c.input << ": no result may be made from a zero divisor";
            } catch (const ZeroDivisorError& e) {
                EXPECT_EQ(e.input().toStdString(), c.input);
            }
        }
    }
}

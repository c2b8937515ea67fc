// The checks of a steel member: numbers and verdicts of each section, the stability
// coefficient rule, and the inputs a zero divisor names.
#include "modules/SteelStableCalc.h"

#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace tarvik;

// Failures show texts, not code units.
inline void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

// A stand-in for the stability table that records what it was asked.
struct FakeTable {
    // The answer every lookup returns, whatever slenderness is asked; 0.5 unless a test sets it.
    double value = 0.5;
    // Every slenderness passed to the lookup, in call order, so a test can check which value was
    // looked up and that nothing was looked up beyond the table.
    std::vector<double> asked;
    // The returned PhiLookup captures this object, so the FakeTable has to outlive every call of
    // it; each test keeps it on the stack for the whole calculation.
    PhiLookup lookup() {
        return [this](double lambdaR) {
            asked.push_back(lambdaR);
            return value;
        };
    }
};

// Any call records a gtest failure that names the slenderness, then still returns a value so the
// calculation under test can go on.
PhiLookup mustNotLookUp() {
    return [](double lambdaR) -> double {
        ADD_FAILURE() << "the table was asked for " << lambdaR;
        return 0.5;
    };
}

// The checks of this compression member fall on round numbers: λ = L2/r2 = 8000/100 = 80 under Rmd
// 150, and σ1 = 300·1000/2000 = 150.
SteelStableInputs axialMember() {
    SteelStableInputs in;
    in.BearType = kBearCompression;
    in.N = 300;
    in.An = 2000;
    in.A = 2400;
    in.Num = 6;
    in.num1 = 3;
    in.f2 = 215;
    in.L2 = 8000;
    in.r2 = 100;
    in.Rmd = 150;
    return in;
}

// Moments are in kN·m and the shear in kN; the tests scale them by 1e6 and 1000. With these values
// the strength (177.58), shear (45.84) and stability (186.61) checks pass, and only the biaxial
// sum 221.34 exceeds f1 = 215.
SteelStableInputs bendingMember() {
    SteelStableInputs in;
    in.BearType = kBearBending;
    in.Mx = 60;
    in.My = 2;
    in.V = 80;
    in.Wnx = 400000;
    in.Wny = 48000;
    in.Wx = 401900;
    in.Wy = 48300;
    in.Rx = 1.05;
    in.Ry = 1.2;
    in.s = 230000;
    in.I = 50170000;
    in.tw = 8;
    in.Fyb = 0.8;
    in.f1 = 215;
    in.fv1 = 125;
    return in;
}

} // namespace

// λ = L2/r2 is rounded to a whole number with halves going to even. Up to 250 the table answers;
// beyond 250, φ = 7320/λ². φ is kept to six decimals, halves to even. A table answer that is not
// strictly between 0 and 1000 gives φ = -1.
TEST(SteelStableCalc, StabilityCoefficientFromTheTableOrBeyondIt) {
    struct Case {
        double L2, r2;
        double table;       // what the table answers
        double lambdaR;     // the slenderness looked up, or the one beyond the table
        bool fromTable;
        double phi;
    };
    const Case cases[] = {
        {8000, 100, 0.687, 80, true, 0.687},            // λ = 80 exactly
        {8050, 100, 0.687, 80, true, 0.687},            // 80.5: a half goes to the even 80
        {8150, 100, 0.681, 82, true, 0.681},            // 81.5: a half goes to the even 82
        {8049, 100, 0.687, 80, true, 0.687},            // 80.49 rounds down
        {25000, 100, 0.123, 250, true, 0.123},          // the last row is looked up
        {25100, 100, 0, 251, false, 0.116189},          // 7320/63001 = 0.1161886…
        {30000, 100, 0, 300, false, 0.081333},          // 7320/90000 = 0.0813333…
        {100, 100, 0.0078125, 1, true, 0.007812},       // six decimals: 1/128 is a half, to even
        {100, 100, 0.1171875, 1, true, 0.117188},       // 15/128, a half, to even upwards
        {100, 100, 0.1234565, 1, true, 0.123456},       // stored just below the half
        {100, 100, 0.6870004, 1, true, 0.687},
        {8000, 100, -3, 80, true, -1}, // no row: −3 is no coefficient
        {100, 100, 0, 1, true, -1},    // not greater than 0
        {100, 100, 1000, 1, true, -1}, // not less than 1000
        {100, 100, 999.9, 1, true, 999.9},
    };
    // Each case gets a fresh FakeTable, so `asked` holds only this case's lookups.
    for (const Case& c : cases) {
        FakeTable table{c.table, {}};
        StabilityCoefficient r = stabilityCoefficient(c.L2, c.r2, table.lookup());
        SCOPED_TRACE(testing::Message() << "l=" << c.L2 << " i=" << c.r2);
        // An exact comparison fits here because lambdaR is the rounded whole slenderness, not the
        // raw quotient.
        EXPECT_EQ(r.lambdaR, c.lambdaR);
        EXPECT_EQ(r.fromTable, c.fromTable);
        EXPECT_DOUBLE_EQ(r.phi, c.phi);
        // found() must agree with the -1 marker that means no coefficient.
        EXPECT_EQ(r.found(), c.phi != -1);
        // The table is asked once, with the rounded slenderness, when the row comes from it;
        // beyond the table it is not asked at all.
        EXPECT_EQ(table.asked, c.fromTable ? std::vector<double>{c.lambdaR} : std::vector<double>{});
    }
}

// The lookup fails the test if it is called, which proves that λ = 25100/100 = 251 skips the
// table. The exact EXPECT_EQ shows that 7320/63001 is already stored rounded to 0.116189.
TEST(SteelStableCalc, BeyondTheTableNothingIsLookedUp) {
    StabilityCoefficient r = stabilityCoefficient(25100, 100, mustNotLookUp());
    EXPECT_EQ(r.phi, 0.116189);
}

// The expected values follow σ1 = N·1000/An, σ2 = (1 − 0.5·num1/Num)·σ1, σ3 = N·1000/A, and σmax
// as the greater of σ2 and σ3. For example, 300 kN gives σ1 = 150, σ2 = 0.75·150 = 112.5, σ3 = 125
// and σmax = 125.
TEST(SteelStableCalc, AxialStrengthOfNetSectionJointAndGrossSection) {
    struct Case {
        double N, An, A, Num, num1;
        double sigma1, sigma2, sigma3, sigmaMax;
    };
    const Case cases[] = {
        {300, 2000, 2400, 6, 3, 150, 112.5, 125, 125},
        {500, 2300, 2800, 8, 2, 500000.0 / 2300, 0.875 * 500000.0 / 2300, 500000.0 / 2800,
         0.875 * 500000.0 / 2300},
        // n₁ = n halves σ2 against σ1; σmax is then σ3 ...
        {100, 1000, 1500, 4, 4, 100, 50, 100000.0 / 1500, 100000.0 / 1500},
        // ... unless An is less than half of A.
        {100, 700, 1500, 4, 4, 100000.0 / 700, 50000.0 / 700, 100000.0 / 1500, 50000.0 / 700},
    };
    for (const Case& c : cases) {
        // Only the five strength inputs change, so f2, L2, r2 and Rmd keep the member's values.
        SteelStableInputs in = axialMember();
        in.N = c.N;
        in.An = c.An;
        in.A = c.A;
        in.Num = c.Num;
        in.num1 = c.num1;
        AxialStrength r = axialStrength(in);
        SCOPED_TRACE(testing::Message() << "N=" << c.N << " An=" << c.An << " A=" << c.A);
        EXPECT_DOUBLE_EQ(r.sigma1, c.sigma1);
        EXPECT_DOUBLE_EQ(r.sigma2, c.sigma2);
        EXPECT_DOUBLE_EQ(r.sigma3, c.sigma3);
        EXPECT_DOUBLE_EQ(r.sigmaMax, c.sigmaMax);
    }
}

// λ = 80 and the table answers 0.6870004, which rounds to 0.687. The stress uses the rounded φ:
// 300000/(0.687·2000) = 218.34 > 215, so the check fails even though the slenderness 80 ≤ 150
// passes.
TEST(SteelStableCalc, CompressionStabilityUsesTheRoundedCoefficient) {
    FakeTable table{0.6870004, {}};
    CompressionStability r = compressionStability(axialMember(), table.lookup());
    EXPECT_EQ(table.asked, std::vector<double>{80});
    EXPECT_EQ(r.slenderness.lambda, 80);
    EXPECT_TRUE(r.slenderness.passes);
    // An exact comparison works because phi is stored already rounded to six decimals.
    EXPECT_EQ(r.coefficient.phi, 0.687);
    ASSERT_TRUE(r.sigmaS.has_value());
    EXPECT_DOUBLE_EQ(*r.sigmaS, 300000.0 / (0.687 * 2000)); // 218.34…
    EXPECT_FALSE(r.passes);
}

TEST(SteelStableCalc, WithoutACoefficientTheStabilityCheckFails) {
    // The table has no row: the check must not pass on the stress a φ of −1 would give.
    for (double answer : {-3.0, 0.0, 1000.0}) {
        // Each answer lies outside the open range (0, 1000), so no coefficient is found.
        FakeTable table{answer, {}};
        CompressionStability r = compressionStability(axialMember(), table.lookup());
        EXPECT_FALSE(r.coefficient.found()) << answer;
        // An empty sigmaS means no stress was computed with φ = -1.
        EXPECT_FALSE(r.sigmaS.has_value()) << answer;
        EXPECT_FALSE(r.passes) << answer;
    }
}

// The expected values are σM = Mx·1e6/(Rx·Wnx) + My·1e6/(Ry·Wny), τ = V·1000·s/(I·tw), and σB =
// Mx·1e6/(Fyb·Wx). σXY adds the y term to σB, and that sum is the one value above 215.
TEST(SteelStableCalc, BendingStrengthShearAndStability) {
    Bending r = bending(bendingMember());
    EXPECT_DOUBLE_EQ(r.sigmaM, 60e6 / (1.05 * 400000) + 2e6 / (1.2 * 48000)); // 177.58
    EXPECT_TRUE(r.strengthPasses);
    EXPECT_DOUBLE_EQ(r.tau, 80000.0 * 230000 / (50170000.0 * 8)); // 45.84
    EXPECT_TRUE(r.shearPasses);
    EXPECT_TRUE(r.aboutX);
    EXPECT_DOUBLE_EQ(r.sigmaB, 60e6 / (0.8 * 401900)); // 186.61
    EXPECT_TRUE(r.stabilityPasses);
    EXPECT_DOUBLE_EQ(r.sigmaXY, 60e6 / (0.8 * 401900) + 2e6 / (1.2 * 48000)); // 221.34
    EXPECT_FALSE(r.biaxialPasses);
}

// When Mx ≥ My the x axis is taken, with σB = Mx·1e6/(Fyb·Wx); otherwise My·1e6/(Fyb·Wy) is used.
// The 30/30 case shows that a tie goes to x.
TEST(SteelStableCalc, TheStrongerMomentChoosesTheAxisAndEqualMomentsChooseX) {
    struct Case {
        double Mx, My;
        bool aboutX;
        double sigmaB;
    };
    const Case cases[] = {
        {30, 30, true, 30e6 / (0.8 * 401900)},
        {30, 31, false, 31e6 / (0.8 * 48300)},
        {31, 30, true, 31e6 / (0.8 * 401900)},
    };
    for (const Case& c : cases) {
        SteelStableInputs in = bendingMember();
        in.Mx = c.Mx;
        in.My = c.My;
        Bending r = bending(in);
        EXPECT_EQ(r.aboutX, c.aboutX) << c.Mx << " " << c.My;
        EXPECT_DOUBLE_EQ(r.sigmaB, c.sigmaB) << c.Mx << " " << c.My;
    }
}

// Each quotient is exact in binary and equals its limit: 215·1000/1000 = 215 and 6000/40 = 150 =
// Rmd. A pass therefore shows the limits are compared as "not greater than".
TEST(SteelStableCalc, AValueEqualToItsLimitPassesEveryCheck) {
    SteelStableInputs in;
    in.N = 215;
    in.An = 1000;
    in.A = 1000;
    in.Num = 4;
    // With num1 = 0, σ2 equals σ1, so the joint check also lands on 215.
    in.num1 = 0;
    in.f2 = 215;
    in.L2 = 6000;
    in.r2 = 40;
    in.Rmd = 150;
    AxialStrength axial = axialStrength(in);
    EXPECT_EQ(axial.sigma1, 215);
    EXPECT_EQ(axial.sigmaMax, 215);
    EXPECT_TRUE(axial.netSectionPasses);
    EXPECT_TRUE(axial.jointPasses);
    Slenderness lambda = slenderness(in);
    EXPECT_EQ(lambda.lambda, 150);
    EXPECT_TRUE(lambda.passes);

    // With φ = 0.5 from the table, 215·1000/(0.5·2000) = 215 = f2.
    in.An = 2000;
    FakeTable table{0.5, {}};
    CompressionStability stability = compressionStability(in, table.lookup());
    // Dereferencing sigmaS is valid because 0.5 lies inside (0, 1000), so a coefficient was found.
    EXPECT_EQ(*stability.sigmaS, 215);
    EXPECT_TRUE(stability.passes);

    // Unit factors make every bending quotient exact: 215e6/1e6 = 215 and 125·1000·1/(1·1000) =
    // 125. With My = 0, σXY equals σB.
    SteelStableInputs b;
    b.Mx = 215;
    b.My = 0;
    b.Rx = 1;
    b.Wnx = 1e6;
    b.Ry = 1;
    b.Wny = 1e6;
    b.V = 125;
    b.s = 1;
    b.I = 1;
    b.tw = 1000;
    b.Fyb = 1;
    b.Wx = 1e6;
    b.Wy = 1e6;
    b.f1 = 215;
    b.fv1 = 125;
    Bending r = bending(b);
    EXPECT_EQ(r.sigmaM, 215);
    EXPECT_EQ(r.tau, 125);
    EXPECT_EQ(r.sigmaB, 215);
    EXPECT_EQ(r.sigmaXY, 215);
    EXPECT_TRUE(r.strengthPasses && r.shearPasses && r.stabilityPasses && r.biaxialPasses);

    // Just above the limit fails.
    b.Mx = std::nextafter(215.0, 216.0);
    // Mx is the next double above 215, so σM, σB and σXY are expected to exceed f1 and fail. The
    // shear does not change.
    r = bending(b);
    EXPECT_FALSE(r.strengthPasses || r.stabilityPasses || r.biaxialPasses);
}

namespace {

// The input a zero divisor named, or nothing when the calculation went through.
QString zeroDivisorOf(const std::function<void()>& calculate) {
    // Only a ZeroDivisorError is caught here; any other exception leaves this helper and fails the
    // test.
    try {
        calculate();
    } catch (const ZeroDivisorError& e) {
        return e.input();
    }
    return {};
}

} // namespace

// Each case sets one divisor of one section to zero and expects the thrown error to name that
// input.
TEST(SteelStableCalc, AZeroDivisorNamesTheInput) {
    enum Section { Axial, Lambda, Stability, Bend };
    struct Case {
        Section section;
        // A pointer to member lets one loop zero any double field of the inputs.
        double SteelStableInputs::*field;
        const char* input;
    };
    const Case cases[] = {
        {Axial, &SteelStableInputs::An, "An"},
        {Axial, &SteelStableInputs::Num, "Num"},
        {Axial, &SteelStableInputs::A, "A"},
        {Lambda, &SteelStableInputs::r2, "r2"},
        {Stability, &SteelStableInputs::r2, "r2"},
        {Stability, &SteelStableInputs::An, "An"},
        {Bend, &SteelStableInputs::Rx, "Rx"},
        {Bend, &SteelStableInputs::Wnx, "Wnx"},
        {Bend, &SteelStableInputs::Ry, "Ry"},
        {Bend, &SteelStableInputs::Wny, "Wny"},
        {Bend, &SteelStableInputs::I, "I"},
        {Bend, &SteelStableInputs::tw, "tw"},
        {Bend, &SteelStableInputs::Fyb, "Fyb"},
        {Bend, &SteelStableInputs::Wx, "Wx"}, // Mx ≥ My: the x axis
    };
    for (const Case& c : cases) {
        // Bending cases start from the bending member, all others from the compression member.
        SteelStableInputs in = c.section == Bend ? bendingMember() : axialMember();
        in.*c.field = 0;
        // Default answer 0.5, so a lookup reached by the Stability cases returns a valid φ and
        // cannot hide the zero divisor.
        FakeTable table;
        QString named = zeroDivisorOf([&] {
            switch (c.section) {
            case Axial:
                axialStrength(in);
                break;
            case Lambda:
                slenderness(in);
                break;
            case Stability:
                compressionStability(in, table.lookup());
                break;
            case Bend:
                bending(in);
                break;
            }
        });
        EXPECT_EQ(named, QString::fromLatin1(c.input)) << c.input;
        // r2 is the divisor of λ, so the error has to come before any φ lookup.
        if (c.field == &SteelStableInputs::r2) {
            EXPECT_TRUE(table.asked.empty()) << "nothing is looked up before λ is known";
        }
    }

    // About the y axis Wy is a divisor; Wx still is, in the check under biaxial bending.
    SteelStableInputs in = bendingMember();
    // With Mx = 1 < My = 2 the stability check takes the y axis and divides by Wy.
    in.Mx = 1;
    in.Wy = 0;
    EXPECT_EQ(zeroDivisorOf([&] { bending(in); }), QStringLiteral("Wy"));
    // Wy is restored and Mx stays 1, so the y axis is still chosen, yet a zero Wx is named.
    in.Wy = 48300;
    in.Wx = 0;
    EXPECT_EQ(zeroDivisorOf([&] { bending(in); }), QStringLiteral("Wx"));
}

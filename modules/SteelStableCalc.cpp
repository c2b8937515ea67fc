/*
 * Computes the checks declared in SteelStableCalc.h. Each function first runs requireValues on the
 * inputs it reads. It computes in long double and divides only through checkedDivide or
 * divideByProduct, so a zero divisor raises with the input's name. Results are narrowed to double,
 * required finite, and compared with their limits by passes. compressionStability combines
 * stabilityCoefficient and slenderness and computes its stress only when a φ was found.
 */
#include "SteelStableCalc.h"

#include "Dm.h"

#include "platform/Numbers.h"

namespace tarvik {
namespace {

// Intermediate values keep the extended precision of the arithmetic; results are reals.
using Real = long double;

// A value equal to its limit passes.
bool passes(double value, double limit) { return value <= limit; }

// A quotient whose divisor is the product of two inputs; a zero product names the input that
// is zero, so that the person who reads the message knows what to correct.
Real divideByProduct(Real numerator, double a, const char* aName, double b, const char* bName) {
    // A zero input is named alone; for example a = 0 and b = 5 names aName. When neither input is
    // zero, the name joins both with a middle dot, as in "Fyb·Wx".
    QString name = a == 0 ? QString::fromUtf8(aName)
                 : b == 0 ? QString::fromUtf8(bName)
                          : QStringLiteral("%1·%2").arg(QString::fromUtf8(aName), QString::fromUtf8(bName));
    // The product is formed in long double, not in double.
    return checkedDivide(numerator, static_cast<Real>(a) * b, name);
}

// Rounded to six decimals, halves to even. A double that lies exactly halfway is an odd multiple
// of 1/128, so its product with 10⁶ is exact in extended precision and the half is seen as one.
double roundToSixDecimals(double value) {
    // Example: 0.0078125 (1/128) becomes 7812.5, which rounds to the even 7812 and returns
    // 0.007812.
    return static_cast<double>(roundHalfEven(static_cast<Real>(value) * 1e6L)) / 1e6;
}

} // namespace

// Example: N = 100, An = 2000, A = 2500, Num = 4, num1 = 2 gives σ1 = 50, a bolt factor of 0.75,
// σ2 = 37.5 and σ3 = 40, so σmax = 40.
AxialStrength axialStrength(const SteelStableInputs& in) {
    requireValues({{"N", in.N, ValueRule::NotNegative},
                   {"An", in.An, ValueRule::Positive},
                   {"Num", in.Num, ValueRule::Positive},
                   {"num1", in.num1, ValueRule::NotNegative},
                   {"A", in.A, ValueRule::Positive},
                   {"f2", in.f2, ValueRule::Positive}});
    AxialStrength r;
    // The force is converted from kN to N, so stresses come out in N/mm² from areas in mm².
    const Real force = static_cast<Real>(in.N) * 1000;
    r.sigma1 = static_cast<double>(checkedDivide(force, in.An, QStringLiteral("An")));
    // The factor is divided on its own, so a zero Num is reported by name. With num1 = 0 the
    // factor is 1 and σ2 equals σ1.
    const Real boltFactor = 1 - checkedDivide(0.5L * in.num1, in.Num, QStringLiteral("Num"));
    r.sigma2 = static_cast<double>(
        checkedDivide(boltFactor * in.N * 1000, in.An, QStringLiteral("An")));
    r.sigma3 = static_cast<double>(checkedDivide(force, in.A, QStringLiteral("A")));
    requireValues({{"σ", r.sigma1, ValueRule::Finite},
                   {"σ", r.sigma2, ValueRule::Finite},
                   {"σ", r.sigma3, ValueRule::Finite}});
    // On a tie σ3 is taken; either value is the same.
    r.sigmaMax = r.sigma3 >= r.sigma2 ? r.sigma3 : r.sigma2;
    r.netSectionPasses = passes(r.sigma1, in.f2);
    r.jointPasses = passes(r.sigmaMax, in.f2);
    return r;
}

// Example: L2 = 3000 and r2 = 20 give λ = 150, which passes when Rmd is at least 150.
Slenderness slenderness(const SteelStableInputs& in) {
    requireValues({{"L2", in.L2, ValueRule::Positive},
                   {"r2", in.r2, ValueRule::Positive},
                   {"Rmd", in.Rmd, ValueRule::Positive}});
    Slenderness r;
    r.lambda = static_cast<double>(checkedDivide(in.L2, in.r2, QStringLiteral("r2")));
    requireValues({{"λ", r.lambda, ValueRule::Finite}});
    r.passes = passes(r.lambda, in.Rmd);
    return r;
}

// Only L2 and r2 are validated here, because the other inputs are not read. Example: 250.5 rounds
// to the even 250 and is still looked up in the table. 251 is past the table and gives 7320/63001,
// which is 0.116189 after rounding.
StabilityCoefficient stabilityCoefficient(double L2, double r2, const PhiLookup& lookup) {
    requireValues({{"L2", L2, ValueRule::Positive}, {"r2", r2, ValueRule::Positive}});
    StabilityCoefficient r;
    const Real lambdaR = roundHalfEven(checkedDivide(L2, r2, QStringLiteral("r2")));
    r.lambdaR = static_cast<double>(lambdaR);
    // The table covers λr up to and including kLastTabulatedSlenderness.
    r.fromTable = !(lambdaR > kLastTabulatedSlenderness);
    double phi = r.fromTable ? lookup(r.lambdaR) : static_cast<double>(7320.0L / (lambdaR * lambdaR));
    TDm::ValidCoefficient(phi);
    r.phi = roundToSixDecimals(phi);
    return r;
}

// The coefficient and the slenderness are computed before N, An and f2 are validated, so their
// input errors are raised first. Example: N = 500, φ = 0.5, An = 4000 gives σs = 250.
CompressionStability compressionStability(const SteelStableInputs& in, const PhiLookup& lookup) {
    CompressionStability r;
    r.coefficient = stabilityCoefficient(in.L2, in.r2, lookup);
    r.slenderness = slenderness(in);
    // Without a φ, sigmaS stays empty and passes stays false.
    if (r.coefficient.found()) {
        requireValues({{"N", in.N, ValueRule::NotNegative},
                       {"An", in.An, ValueRule::Positive},
                       {"f2", in.f2, ValueRule::Positive}});
        r.sigmaS = static_cast<double>(
            divideByProduct(static_cast<Real>(in.N) * 1000, r.coefficient.phi, "φ", in.An, "An"));
        requireValues({{"σ", *r.sigmaS, ValueRule::Finite}});
        r.passes = passes(*r.sigmaS, in.f2);
    }
    return r;
}

// aboutX is fixed before validation; equal moments count as about x.
Bending bending(const SteelStableInputs& in) {
    const bool aboutX = in.Mx >= in.My;
    // The moments and the shear are magnitudes: the stresses of both axes add up.
    requireValues({{"Mx", in.Mx, ValueRule::NotNegative},
                   {"My", in.My, ValueRule::NotNegative},
                   {"Rx", in.Rx, ValueRule::Positive},
                   {"Wnx", in.Wnx, ValueRule::Positive},
                   {"Ry", in.Ry, ValueRule::Positive},
                   {"Wny", in.Wny, ValueRule::Positive},
                   {"f1", in.f1, ValueRule::Positive},
                   {"V", in.V, ValueRule::NotNegative},
                   {"S", in.s, ValueRule::Positive},
                   {"I", in.I, ValueRule::Positive},
                   {"tw", in.tw, ValueRule::Positive},
                   {"fv1", in.fv1, ValueRule::Positive},
                   {"Fyb", in.Fyb, ValueRule::Positive},
                   {"Wx", in.Wx, ValueRule::Positive}});
    if (!aboutX) {
        // Wy enters only the overall stability about the stronger y moment.
        requireValues({{"Wy", in.Wy, ValueRule::Positive}});
    }
    Bending r;
    // Moments are converted from kN·m to N·mm.
    const Real mx = static_cast<Real>(in.Mx) * 1e6L;
    const Real my = static_cast<Real>(in.My) * 1e6L;
    r.sigmaM = static_cast<double>(divideByProduct(mx, in.Rx, "Rx", in.Wnx, "Wnx") +
                                   divideByProduct(my, in.Ry, "Ry", in.Wny, "Wny"));
    r.strengthPasses = passes(r.sigmaM, in.f1);

    r.tau = static_cast<double>(divideByProduct(static_cast<Real>(in.V) * 1000 * in.s, in.I, "I",
                                                in.tw, "tw"));
    r.shearPasses = passes(r.tau, in.fv1);

    r.aboutX = aboutX;
    r.sigmaB = static_cast<double>(r.aboutX ? divideByProduct(mx, in.Fyb, "Fyb", in.Wx, "Wx")
                                            : divideByProduct(my, in.Fyb, "Fyb", in.Wy, "Wy"));
    r.stabilityPasses = passes(r.sigmaB, in.f1);

    // This sum uses φb·Wx whichever moment is the stronger.
    r.sigmaXY = static_cast<double>(divideByProduct(mx, in.Fyb, "Fyb", in.Wx, "Wx") +
                                    divideByProduct(my, in.Ry, "Ry", in.Wny, "Wny"));
    // Finiteness is checked only after all four stresses are computed, so a zero divisor among
    // them is raised before any of these checks.
    requireValues({{"σ", r.sigmaM, ValueRule::Finite},
                   {"τ", r.tau, ValueRule::Finite},
                   {"σ", r.sigmaB, ValueRule::Finite},
                   {"σ", r.sigmaXY, ValueRule::Finite}});
    r.biaxialPasses = passes(r.sigmaXY, in.f1);
    return r;
}

} // namespace tarvik

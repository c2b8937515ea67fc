#include "SteelBracketCalc.h"

#include "platform/Edition.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarvik {
namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<long double>;

Real square(Real x) { return x * x; }
Real fourth(Real x) { return square(square(x)); }

} // namespace

SectionProps tubeSection(double D, double d, const char* outerName, const char* innerName) {
    requireValues({{outerName, D, ValueRule::Positive}, {innerName, d, ValueRule::NotNegative}});
    const Real outer = D;
    const Real inner = d;
    const Real hollow = 1.0L - fourth(checkedDivide(inner, outer, QString::fromLatin1(outerName)));
    SectionProps section;
    section.I = static_cast<double>(kPi * fourth(outer) * hollow / 64.0L / 1.0e4L);
    section.W = static_cast<double>(kPi * outer * outer * outer * hollow / 32.0L / 1.0e3L);
    section.A = static_cast<double>(kPi * (square(outer / 2.0L) - square(inner / 2.0L)) / 100.0L);
    // The code's approximation of a tube's radius of gyration from its mean diameter.
    section.i = static_cast<double>(0.3456L * ((outer - inner) / 2.0L + inner) / 10.0L);
    return section;
}

SteelBracketResults CalculateSteelBracket(const SteelBracketInputs& in,
                                          const ColumnPhiLookup& phiOf) {
    SteelBracketResults r;

    // The loads may be zero, every length and the design strength must be above zero.
    requireValues({{"P", in.P, ValueRule::NotNegative},
                   {"Load", in.Load, ValueRule::NotNegative},
                   {"Q", in.Q, ValueRule::NotNegative},
                   {"b", in.b, ValueRule::Positive},
                   {"l", in.l, ValueRule::Positive},
                   {"H", in.H, ValueRule::Positive},
                   {"s", in.s, ValueRule::Positive}});

    const SectionProps beam =
        isRolledSection(in.Sc1) ? in.beamRolled : tubeSection(in.r2, in.r1, "r2", "r1");
    r.A1 = beam.A;
    r.I1 = beam.I;
    r.W1 = beam.W;
    r.i1 = beam.i;
    const SectionProps column =
        isRolledSection(in.Sc2) ? in.columnRolled : tubeSection(in.r4, in.r3, "r4", "r3");
    r.A2 = column.A;
    r.I2 = column.I;
    r.W2 = column.W;
    r.i2 = column.i;
    // The section values each member's checks read, in the order they read them: a tube whose
    // inner diameter is not below its outer one, a looked-up section without a row, or a tube
    // too large to compute has no section to check.
    requireValues({{"W1", r.W1, ValueRule::Positive},
                   {"I1", r.I1, ValueRule::Positive},
                   {"i2", r.i2, ValueRule::Positive},
                   {"A2", r.A2, ValueRule::Positive},
                   {"W2", r.W2, ValueRule::Positive}});

    r.q1k = static_cast<double>(Real(in.Q) * in.b);
    r.qPk = static_cast<double>(Real(in.P) * in.b);
    r.qLk = static_cast<double>(Real(in.Load) * in.b);
    r.E = 2.05e5;

    if (isEarlyBuild()) {
        // The earlier build counts the machinery load with the static load.
        r.q1 = static_cast<double>(1.2L * (Real(r.q1k) + r.qPk));
        r.q2 = static_cast<double>(1.4L * r.qLk);
    } else {
        // The machinery load counts as live load together with the workers' load.
        r.q1 = static_cast<double>(1.2L * r.q1k);
        r.q2 = static_cast<double>(1.4L * (Real(r.qLk) + r.qPk));
    }

    const Real l2 = square(in.l);
    r.M1 = static_cast<double>(0.08L * r.q1 * l2 + 0.10L * r.q2 * l2);
    r.M2 = static_cast<double>(-0.10L * r.q1 * l2 - 0.117L * r.q2 * l2);
    r.Mmax = std::max(std::fabs(r.M1), std::fabs(r.M2));

    r.sigma = static_cast<double>(checkedDivide(1.0e6L * r.Mmax, 1.0e3L * r.W1, QStringLiteral("W1")));

    if (isEarlyBuild()) {
        r.q1v = static_cast<double>(Real(r.q1k) + r.qPk);
        r.q2v = r.qLk;
    } else {
        r.q1v = r.q1k;
        r.q2v = static_cast<double>(Real(r.qLk) + r.qPk);
    }
    r.vmax = static_cast<double>(
        checkedDivide((0.677L * r.q1v + 0.990L * r.q2v) * fourth(1000.0L * in.l),
                      1.0e4L * (100.0L * r.E * r.I1), QStringLiteral("I1")));

    const Real slenderness = roundHalfEven(checkedDivide(100.0L * in.H, r.i2, QStringLiteral("i2")));
    r.lambda = static_cast<double>(slenderness);
    // A slenderness no integer can hold has no row in any table.
    r.phi = std::fabs(slenderness) < 1.0e18L ? phiOf(static_cast<int64_t>(slenderness)) : -1.0;

    r.Nmax = static_cast<double>(0.617L * r.q1 * in.l + 0.583L * r.q2 * in.l);

    // Name the factor that made the axial term's divisor zero.
    const QString axialDivisor = r.A2 == 0 ? QStringLiteral("A2") : QStringLiteral("phi");
    r.sigmaC = static_cast<double>(
        checkedDivide(Real(r.Nmax) * 1000.0L, Real(r.phi) * r.A2 * 100.0L, axialDivisor) +
        checkedDivide(Real(r.Mmax) * 1000.0L, r.W2, QStringLiteral("W2")));
    requireValues({{"Mmax", r.Mmax, ValueRule::Finite},
                   {"sigma", r.sigma, ValueRule::Finite},
                   {"vmax", r.vmax, ValueRule::Finite},
                   {"Nmax", r.Nmax, ValueRule::Finite},
                   {"sigmaC", r.sigmaC, ValueRule::Finite}});
    return r;
}

bool beamStrengthPasses(double sigma, double f) { return sigma < f; }

double deflectionLimit(double l) { return static_cast<double>(std::min(1000.0L * l / 150.0L, 10.0L)); }

bool beamDeflectionPasses(double vmax, double l) { return vmax < deflectionLimit(l); }

bool hasStabilityCoefficient(double phi) { return phi > 0; }

bool columnStabilityPasses(double sigmaC, double f, double phi) {
    return hasStabilityCoefficient(phi) && sigmaC <= f;
}

} // namespace tarvik

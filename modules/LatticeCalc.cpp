#include "LatticeCalc.h"

#include "Dm.h"

#include "platform/Numbers.h"

#include <cmath>
#include <numbers>

namespace tarvik {
namespace {

// Every step runs in extended precision with the full-precision π.
using Real = long double;

constexpr Real kPi = std::numbers::pi_v<long double>;

Real square(Real x) { return x * x; }

AxisResult blocked(LatticeInput input) {
    AxisResult r;
    r.blockedBy = input;
    return r;
}

// 100·l/i: the effective length in m over a radius of gyration in cm.
Real slenderness(double length, Real radius) {
    return checkedDivide(100.0L * length, radius, QStringLiteral("i"));
}

// The radius of gyration of the whole section about an axis, √(I/A).
Real gyration(Real I, Real A) { return std::sqrt(checkedDivide(I, A, QStringLiteral("A"))); }

StabilityCheck stabilityCheck(Real lambda, Real A, double N, const LatticePhiLookup& lookup) {
    StabilityCheck c;
    c.lambda = lambda;
    c.slendernessPasses = slendernessPasses(lambda);
    if (!c.slendernessPasses) {
        return c;
    }
    c.n = roundHalfEven(lambda);
    double phi = lookup(c.n);
    // The table's "no row" (-3) and anything else that cannot be φ become -1.
    TDm::ValidCoefficient(phi);
    c.phi = phi;
    if (!c.phiFound()) {
        return c;
    }
    c.sigma = checkedDivide(1000.0L * N, Real(phi) * A * 100.0L, QStringLiteral("A"));
    c.stressPasses = stressPasses(*c.sigma);
    return c;
}

// The equivalent slenderness about the virtual x axis of channels and angles: with batten
// plates from the limb's own slenderness between the plates, with lacing bars from the bars'
// area and the arrangement's factor (27 for two limbs, 40 for four).
void virtualAxisOfRolledLimbs(AxisResult& r, const LatticeInputs& in, Real lacingFactor) {
    if (in.zt == kBattenPlates) {
        r.lambda1 = checkedDivide(in.l01, r.i1, QStringLiteral("i1"));
        r.lambdaO = std::sqrt(square(r.lambda) + square(r.lambda1));
    } else {
        r.lambdaO = std::sqrt(square(r.lambda) +
                              checkedDivide(lacingFactor * r.A, in.A1, QStringLiteral("A1")));
    }
}

// What keeps the x axis of channels or angles from being computed, checked in the order the
// report reads the inputs.
LatticeInput rolledXBlock(const LatticeInputs& in, const RolledLimb& limb) {
    if (!(in.lox > 0)) {
        return LatticeInput::lox;
    }
    if (!(limb.A0 > 0)) {
        return LatticeInput::A0;
    }
    if (in.zt == kBattenPlates) {
        if (!(in.l01 > 0)) {
            return LatticeInput::l01;
        }
        if (!(limb.i1 > 0)) {
            return LatticeInput::i1;
        }
    } else if (!(in.A1 > 0)) {
        return LatticeInput::A1;
    }
    return LatticeInput::None;
}

// x of channels (two limbs) or angles (four): I_x = limbs·(I1 + A0·(b/2 − z0)²).
AxisResult rolledLimbsAboutX(const LatticeInputs& in, const RolledLimb& limb, int limbs,
                             Real lacingFactor, const LatticePhiLookup& lookup) {
    if (LatticeInput why = rolledXBlock(in, limb); why != LatticeInput::None) {
        return blocked(why);
    }
    AxisResult r;
    r.z0 = limb.z0;
    r.I1 = limb.I1;
    r.A0 = limb.A0;
    r.i1 = limb.i1;
    r.A = limbs * r.A0;
    r.I = limbs * (r.I1 + r.A0 * square(Real(in.b) / 2 - r.z0));
    if (!(r.I > 0)) {
        return blocked(LatticeInput::I);
    }
    r.i = gyration(r.I, r.A);
    r.lambda = slenderness(in.lox, r.i);
    virtualAxisOfRolledLimbs(r, in, lacingFactor);
    r.check = stabilityCheck(r.lambdaO, r.A, in.N, lookup);
    return r;
}

// y of two channels is the real axis: the channel's own i_x.
AxisResult twoChannelsAboutY(const LatticeInputs& in, const RolledLimb& limb,
                             const LatticePhiLookup& lookup) {
    if (!(in.loy > 0)) {
        return blocked(LatticeInput::loy);
    }
    if (!(limb.A0 > 0)) {
        return blocked(LatticeInput::A0);
    }
    if (!(limb.i_y > 0)) {
        return blocked(LatticeInput::i_y);
    }
    AxisResult r;
    r.A0 = limb.A0;
    r.A = 2 * r.A0;
    r.i = limb.i_y;
    r.lambda = slenderness(in.loy, r.i);
    r.check = stabilityCheck(r.lambda, r.A, in.N, lookup);
    return r;
}

void setTube(AxisResult& r, const LatticeInputs& in) {
    const TubeLimb tube = tubeLimb(in.d, in.t);
    r.D = tube.D;
    r.A0 = tube.A0;
    r.I1 = tube.I1;
    r.i1 = tube.i1;
    r.A = 3 * r.A0;
}

// Three tubes in a triangle: two at ±(b − D)/2 from x, the third on x. The lacing bars join
// them, so y is virtual too and the lacing rule holds whatever zt says.
AxisResult threeTubesAboutY(const LatticeInputs& in, const LatticePhiLookup& lookup) {
    if (!isTube(in.d, in.t)) {
        return blocked(LatticeInput::tube);
    }
    if (!(in.loy > 0)) {
        return blocked(LatticeInput::loy);
    }
    if (!(in.A1 > 0)) {
        return blocked(LatticeInput::A1);
    }
    if (!(in.ta > 0 && in.ta < 90)) {
        return blocked(LatticeInput::ta);
    }
    AxisResult r;
    setTube(r, in);
    const Real theta = in.ta * kPi / 180;
    const Real cot = std::cos(theta) / std::sin(theta);
    const Real halfSpacing = (Real(in.b) - r.D) / 2;
    // The triangle's height (b − D)/2·cot θ: two tubes a third of it on one side of y, the
    // third two thirds on the other.
    r.I = 2 * (r.I1 + r.A0 * square(halfSpacing * cot * 1 / 3)) +
          (r.I1 + r.A0 * square(halfSpacing * cot * 2 / 3));
    r.i = gyration(r.I, r.A);
    r.lambda = slenderness(in.loy, r.i);
    r.lambdaO = std::sqrt(square(r.lambda) +
                          checkedDivide(42 * r.A, in.A1 * square(std::cos(theta)), QStringLiteral("A1")));
    r.check = stabilityCheck(r.lambdaO, r.A, in.N, lookup);
    return r;
}

AxisResult threeTubesAboutX(const LatticeInputs& in, const LatticePhiLookup& lookup) {
    if (!isTube(in.d, in.t)) {
        return blocked(LatticeInput::tube);
    }
    if (!(in.lox > 0)) {
        return blocked(LatticeInput::lox);
    }
    if (!(in.A1 > 0)) {
        return blocked(LatticeInput::A1);
    }
    AxisResult r;
    setTube(r, in);
    const Real theta = in.ta * kPi / 180;
    r.I = 2 * (r.I1 + r.A0 * square((Real(in.b) - r.D) / 2)) + r.I1;
    r.i = gyration(r.I, r.A);
    r.lambda = slenderness(in.lox, r.i);
    r.lambdaO = std::sqrt(square(r.lambda) +
                          checkedDivide(42 * r.A, in.A1 * (1.5L - square(std::cos(theta))),
                                        QStringLiteral("A1")));
    r.check = stabilityCheck(r.lambdaO, r.A, in.N, lookup);
    return r;
}

} // namespace

bool slendernessPasses(long double lambda) { return lambda <= kAllowedSlenderness; }

bool stressPasses(long double sigma) { return sigma <= kDesignStrength; }

bool isTube(double d, double t) { return d > 0 && t > 0 && 2 * t <= d; }

TubeLimb tubeLimb(double d, double t) {
    TubeLimb tube;
    tube.D = Real(d) / 10;
    const Real inner = tube.D - 2 * Real(t) / 10;
    tube.A0 = kPi / 4 * (square(tube.D) - square(inner));
    tube.I1 = kPi / 64 * (square(square(tube.D)) - square(square(inner)));
    tube.i1 = std::sqrt(checkedDivide(tube.I1, tube.A0, QStringLiteral("t")));
    return tube;
}

void requireLatticeInputs(const LatticeInputs& in) {
    // A length, an area or an angle that is not above zero (or not below 90°) is the axis's to
    // name; here only that it is a number at all.
    requireValues({{"n", in.N, ValueRule::NotNegative},
                   {"b", in.b, ValueRule::Positive},
                   {"lox", in.lox, ValueRule::Finite},
                   {"loy", in.loy, ValueRule::Finite}});
    const bool tubes = in.bt == kThreeTubes;
    if (tubes) {
        // So is a wall that is not positive or too thick for its tube.
        requireValues({{"d", in.d, ValueRule::Finite},
                       {"t", in.t, ValueRule::Finite},
                       {"ta", in.ta, ValueRule::Finite}});
    }
    if (tubes || in.zt != kBattenPlates) {
        requireValues({{"A1", in.A1, ValueRule::Finite}});
    } else {
        requireValues({{"l01", in.l01, ValueRule::Finite}});
    }
}

std::optional<AxisResult> CalculateLatticeAxis(LatticeAxis axis, const LatticeInputs& in,
                                               const RolledLimb& limb,
                                               const LatticePhiLookup& lookup) {
    requireLatticeInputs(in);
    switch (in.bt) {
    case kTwoChannels:
        return axis == LatticeAxis::Y ? twoChannelsAboutY(in, limb, lookup)
                                      : rolledLimbsAboutX(in, limb, 2, 27, lookup);
    case kThreeTubes:
        return axis == LatticeAxis::Y ? threeTubesAboutY(in, lookup) : threeTubesAboutX(in, lookup);
    case kFourAngles:
        if (axis == LatticeAxis::Y) {
            return std::nullopt;
        }
        return rolledLimbsAboutX(in, limb, 4, 40, lookup);
    default:
        return blocked(LatticeInput::bt);
    }
}

} // namespace tarvik

/*
 * Turns one weld's inputs into stresses, effective throats and pass flags in long double. Each
 * public check first validates, with requireValues, only the inputs it reads. It then divides the
 * force, converted from kN to N by the factor 1000, by the weld section through checkedDivide, so
 * a broken or zero value raises an error instead of yielding a number. filletWeld relies on
 * effectiveThroat, which picks a ThroatRule from seamType, root gap and groove type; it computes
 * stresses only when that throat is usable and the force direction is one of the three known
 * kinds. buttWeld works on its own from the section l_w·t.
 */
#include "SteelJoinWeldCalc.h"

#include "platform/Numbers.h"

#include <cmath>
#include <numbers>

namespace tarvik {
namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;

// Converts degrees to radians in long double; 90 gives π/2, whose sine is 1 and whose cosine is
// close to 0.
Real radians(double degrees) {
    return degrees * kPi / 180;
}

// The weld's section l_w·t or h_e·l_w; a zero product names the factor that is zero, so that
// the person who reads the message knows what to correct.
Real divideBySection(Real numerator, Real a, const char* aName, Real b, const char* bName) {
    // The name of a is chosen when a is zero, otherwise b's. So when lw = 0 the message names lw
    // even if t is zero too.
    const char* zero = a == 0 ? aName : bName;
    return checkedDivide(numerator, a * b, QString::fromUtf8(zero));
}

// Only the wide-gap rule takes b/sin α off the leg; the narrow rule leaves gap at 0, so both share
// one h_e line. Example: h_f = 8, α = 90°, b = 2 gives gap 2 and h_e = 6·cos 45° ≈ 4.243. A zero
// sine (α = 0° or 180°) is refused under the name rfy.
void skewedThroat(const WeldInputs& in, Throat& r) {
    const Real alpha = radians(in.rfy);
    if (r.rule == ThroatRule::SkewedWideGap) {
        r.gap = checkedDivide(in.b, std::sin(alpha), QStringLiteral("rfy"));
    }
    r.he = (in.hf - r.gap) * std::cos(alpha / 2);
}

// What a fillet or partial-penetration weld reads of its inputs. A leg or a groove depth of zero
// is left to the throat's own line, which says what to enlarge; a negative one is refused here,
// for with an angle α past 180° a negative leg gives a positive throat.
void requireWeldInputs(const WeldInputs& in) {
    requireValues({{"N", in.N, ValueRule::NotNegative},
                   {"lw", in.lw, ValueRule::Positive},
                   {"f", in.f, ValueRule::Positive}});
    // Each seam kind checks only the fields it reads, so a field it does not use may hold any
    // value. A butt weld, or a kind outside the list, adds nothing here.
    switch (in.seamType) {
    case kSeamFillet:
        requireValues({{"hf", in.hf, ValueRule::NotNegative}});
        break;
    case kSeamSkewedFillet:
        requireValues({{"hf", in.hf, ValueRule::NotNegative},
                       {"rfy", in.rfy, ValueRule::Finite},
                       {"b", in.b, ValueRule::NotNegative}});
        break;
    case kSeamPartialButt:
        requireValues({{"s", in.s, ValueRule::NotNegative}, {"rfy1", in.rfy1, ValueRule::Finite}});
        break;
    default:
        break;
    }
    // Only force at an angle reads θ; perpendicular and parallel force ignore gamma.
    if (in.directionType == kForceAtAngle) {
        requireValues({{"gamma", in.gamma, ValueRule::Finite}});
    }
}

} // namespace

// Any nonzero bf gives 1.22, negative values included.
long double betaF(int bf) {
    return bf == 0 ? 1.0L : 1.22L;
}

ButtWeld buttWeld(const WeldInputs& in) {
    requireValues({{"N", in.N, ValueRule::NotNegative},
                   {"lw", in.lw, ValueRule::Positive},
                   {"t", in.t, ValueRule::Positive},
                   {"f2", in.f2, ValueRule::Positive}});
    // Only an inclined face reads θ and the shear strength f.
    if (in.FaceType != kFaceSquare) {
        requireValues({{"gamma", in.gamma, ValueRule::Finite}, {"f", in.f, ValueRule::Positive}});
    }
    ButtWeld r;
    const Real theta = radians(in.gamma);
    // Example: N = 100 kN, lw = 200, t = 10 on a square face gives σ = 100000/2000 = 50 N/mm².
    const Real force = static_cast<Real>(in.N) * 1000;
    r.sigma = divideBySection(in.FaceType == kFaceSquare ? force : std::sin(theta) * 1000 * in.N,
                              in.lw, "lw", in.t, "t");
    r.tau = divideBySection(std::cos(theta) * 1000 * in.N, in.lw, "lw", in.t, "t");
    requireValues({{"σ", r.sigma, ValueRule::Finite}, {"τ", r.tau, ValueRule::Finite}});
    // The comparisons use ≤, so a stress equal to its strength passes.
    r.sigmaPasses = r.sigma <= in.f2;
    r.tauPasses = r.tau <= in.f;
    return r;
}

Throat effectiveThroat(const WeldInputs& in) {
    Throat r;
    switch (in.seamType) {
    case kSeamFillet:
        r.rule = ThroatRule::Fillet;
        r.he = 0.7L * in.hf;
        break;
    case kSeamSkewedFillet:
        // A root gap above 5 mm leaves rule None and he 0, which usable() rejects.
        if (in.b <= 1.5) {
            r.rule = ThroatRule::SkewedNarrowGap;
            skewedThroat(in, r);
        } else if (in.b <= 5) {
            r.rule = ThroatRule::SkewedWideGap;
            skewedThroat(in, r);
        }
        break;
    case kSeamPartialButt:
        switch (in.slopetype) {
        case kGrooveV:
            // A groove angle of exactly 60° counts as wide: s = 10 gives he = 10, while 59° gives
            // 7.5.
            r.rule = in.rfy1 >= 60 ? ThroatRule::VGrooveWide : ThroatRule::VGrooveNarrow;
            r.he = in.rfy1 >= 60 ? static_cast<Real>(in.s) : 0.75L * in.s;
            break;
        case kGrooveU:
            r.rule = ThroatRule::UGroove;
            r.he = in.s;
            break;
        case kGrooveJ:
            r.rule = ThroatRule::JGroove;
            r.he = in.s;
            break;
        case kGrooveSingleVOrK:
            r.rule = ThroatRule::SingleVOrKGroove;
            // An s of 3 or less gives he ≤ 0, which usable() refuses.
            r.he = static_cast<Real>(in.s) - 3;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return r;
}

FilletWeld filletWeld(const WeldInputs& in) {
    requireWeldInputs(in);
    FilletWeld r;
    r.betaF = betaF(in.bf);
    r.throat = effectiveThroat(in);
    const bool knownDirection = in.directionType == kForcePerpendicular ||
                                in.directionType == kForceParallel ||
                                in.directionType == kForceAtAngle;
    // Returns before any division, leaving stress empty so the report can explain why there is no
    // check.
    if (!r.throat.usable() || !knownDirection) {
        return r;
    }
    const Real he = r.throat.he;
    FilletStress s;
    if (in.directionType == kForceAtAngle) {
        const Real theta = radians(in.gamma);
        s.sigmaF = divideBySection(std::sin(theta) * 1000 * in.N, he, "he", in.lw, "lw");
        s.tauF = divideBySection(std::cos(theta) * 1000 * in.N, he, "he", in.lw, "lw");
        // Example: N = 10, θ = 30°, he = 5, lw = 100, β_f = 1.22 gives σf = 5000/500 = 10 and τf ≈
        // 17.32, so combined = √(8.197² + 17.32²) ≈ 19.16.
        const Real across = s.sigmaF / r.betaF;
        s.combined = std::sqrt(across * across + s.tauF * s.tauF);
        requireValues({{"σf", s.sigmaF, ValueRule::Finite},
                       {"τf", s.tauF, ValueRule::Finite},
                       {"combined", s.combined, ValueRule::Finite}});
        s.limit = in.f;
        s.passes = s.combined <= s.limit;
    } else {
        // Perpendicular and parallel force share one value, N·1000/(he·lw). The checked key names
        // σf or τf by direction, so an error message names the stress the report shows.
        s.sigmaF = s.tauF = divideBySection(static_cast<Real>(in.N) * 1000, he, "he", in.lw, "lw");
        requireValues(
            {{in.directionType == kForcePerpendicular ? "σf" : "τf", s.sigmaF, ValueRule::Finite}});
        if (in.directionType == kForcePerpendicular) {
            s.limit = r.betaF * in.f;
            s.passes = s.sigmaF <= s.limit;
        } else {
            // The 0.9 factor applies only to parallel force on J, single-V or K grooves; f = 160
            // gives a limit of 144.
            s.reducedLimit = in.seamType == kSeamPartialButt &&
                             (in.slopetype == kGrooveJ || in.slopetype == kGrooveSingleVOrK);
            s.limit = s.reducedLimit ? 0.9L * in.f : static_cast<Real>(in.f);
            s.passes = s.tauF <= s.limit;
        }
    }
    r.stress = s;
    return r;
}

} // namespace tarvik

/*
 * Computes one fastener's capacities and checks. Each function first checks its inputs with
 * requireValues, then checks that the capacities are finite, and only then divides. So the ratio
 * is built from finite, positive capacities, and a bad value stops the calculation before any
 * result is returned. All arithmetic is in long double.
 */
#include "SteelJoinFastenerCalc.h"

#include "platform/Numbers.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tarvik {
namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;

// A factor of a capacity, with the key the error names if the factor is zero.
struct Factor {
    double value;
    const char* name;
};

// A quotient by a capacity: when the capacity is zero, the message names the first of its
// factors that is zero, the input to correct, rather than the capacity nobody typed.
Real divideByCapacity(Real numerator, Real capacity, const char* capacityName,
                      std::initializer_list<Factor> factors) {
    // The factors are tried in list order, and the first zero one names the error. With no zero
    // factor, the capacity's own name is used.
    const char* name = capacityName;
    for (const Factor& factor : factors) {
        if (factor.value == 0) {
            name = factor.name;
            break;
        }
    }
    return checkedDivide(numerator, capacity, QString::fromUtf8(name));
}

// π·d²·f/4, the product taken from the left as written.
Real tensileCapacity(double diameter, double strength) {
    // Both operands are long double before the first product. With d = 20 mm and f = 170 N/mm²,
    // the steps give 400, then 1256.64, then 213628, and the result is 53407 N.
    return diameter * static_cast<Real>(diameter) * kPi * strength / 4;
}

} // namespace

ShearAndTension shearAndTension(const FastenerInputs& in) {
    const bool rivet = in.componentType == kRivet;
    requireValues({{"d", in.d, ValueRule::Positive},
                   {"Num", in.Num, ValueRule::Positive},
                   {"fv", in.fv, ValueRule::Positive},
                   {"TotalThick", in.TotalThick, ValueRule::Positive},
                   {"fc", in.fc, ValueRule::Positive},
                   // A rivet's tension is carried by its hole diameter d; de plays no part.
                   {rivet ? "d" : "de", rivet ? in.d : in.de, ValueRule::Positive},
                   {"fm", in.fm, ValueRule::Positive},
                   {"CutF", in.CutF, ValueRule::NotNegative},
                   {"pullF", in.pullF, ValueRule::NotNegative}});
    ShearAndTension r;
    // With d = 20, Num = 1 and fv = 140, Nv = 400·π·140/4 = 43982 N.
    r.Nv = in.d * static_cast<Real>(in.d) * (kPi * in.Num) * in.fv / 4;
    // With d = 20, Σt = 10 and fc = 305, Nc = 61000 N.
    r.Nc = in.d * static_cast<Real>(in.TotalThick) * in.fc;
    const double tensionDiameter = rivet ? in.d : in.de;
    r.Nt = tensileCapacity(tensionDiameter, in.fm);
    requireValues({{"Nv", r.Nv, ValueRule::Finite},
                   {"Nc", r.Nc, ValueRule::Finite},
                   {"Nt", r.Nt, ValueRule::Finite}});
    // On a tie Nv is taken. The value is only printed; no check reads it.
    r.design = r.Nc < r.Nv ? r.Nc : r.Nv;

    // The kN inputs become N here, the unit the capacities come out in.
    const Real shear = static_cast<Real>(in.CutF) * 1000;
    const Real tension = static_cast<Real>(in.pullF) * 1000;
    const Real shearShare =
        divideByCapacity(shear, r.Nv, "Nv", {{in.d, "d"}, {in.Num, "Num"}, {in.fv, "fv"}});
    const Real tensionShare = divideByCapacity(
        tension, r.Nt, "Nt", {{tensionDiameter, rivet ? "d" : "de"}, {in.fm, "fm"}});
    // Shear of 20 kN against Nv = 43982 N gives a share of 0.455. With no tension, the ratio is
    // 0.455 and passes.
    r.ratio = std::sqrt(shearShare * shearShare + tensionShare * tensionShare);
    requireValues({{"ratio", r.ratio, ValueRule::Finite}});
    r.ratioPasses = r.ratio <= 1;
    // The bearing check compares the shear in N with Nc alone, apart from the combined ratio.
    r.bearingPasses = shear <= r.Nc;
    r.passes = r.ratioPasses && r.bearingPasses;
    return r;
}

AnchorTension anchorTension(const FastenerInputs& in) {
    requireValues({{"de", in.de, ValueRule::Positive},
                   {"fm", in.fm, ValueRule::Positive},
                   {"pullF", in.pullF, ValueRule::NotNegative}});
    AnchorTension r;
    r.Nt = tensileCapacity(in.de, in.fm);
    requireValues({{"Nt", r.Nt, ValueRule::Finite}});
    // pullF is converted to N, like the shear above, before it is compared with Nt.
    r.passes = static_cast<Real>(in.pullF) * 1000 <= r.Nt;
    return r;
}

} // namespace tarvik

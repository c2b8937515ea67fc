#include "SteelJoinFastenerCalc.h"

#include "platform/Numbers.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace tarvik {
namespace {

using Real = long double;

constexpr Real kPi = std::numbers::pi_v<Real>;

struct Factor {
    double value;
    const char* name;
};

// A quotient by a capacity: when the capacity is zero, the message names the first of its
// factors that is zero, the input to correct, rather than the capacity nobody typed.
Real divideByCapacity(Real numerator, Real capacity, const char* capacityName,
                      std::initializer_list<Factor> factors) {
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
    return diameter * static_cast<Real>(diameter) * kPi * strength / 4;
}

} // namespace

ShearAndTension shearAndTension(const FastenerInputs& in) {
    ShearAndTension r;
    r.Nv = in.d * static_cast<Real>(in.d) * (kPi * in.Num) * in.fv / 4;
    r.Nc = in.d * static_cast<Real>(in.TotalThick) * in.fc;
    const bool rivet = in.componentType == kRivet;
    const double tensionDiameter = rivet ? in.d : in.de;
    r.Nt = tensileCapacity(tensionDiameter, in.fm);
    r.design = r.Nc < r.Nv ? r.Nc : r.Nv;

    const Real shear = static_cast<Real>(in.CutF) * 1000;
    const Real tension = static_cast<Real>(in.pullF) * 1000;
    const Real shearShare =
        divideByCapacity(shear, r.Nv, "Nv", {{in.d, "d"}, {in.Num, "Num"}, {in.fv, "fv"}});
    const Real tensionShare = divideByCapacity(
        tension, r.Nt, "Nt", {{tensionDiameter, rivet ? "d" : "de"}, {in.fm, "fm"}});
    r.ratio = std::sqrt(shearShare * shearShare + tensionShare * tensionShare);
    r.ratioPasses = r.ratio <= 1;
    r.bearingPasses = shear <= r.Nc;
    r.passes = r.ratioPasses && r.bearingPasses;
    return r;
}

AnchorTension anchorTension(const FastenerInputs& in) {
    AnchorTension r;
    r.Nt = tensileCapacity(in.de, in.fm);
    r.passes = static_cast<Real>(in.pullF) * 1000 <= r.Nt;
    return r;
}

} // namespace tarvik

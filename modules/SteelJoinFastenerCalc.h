// The capacity of one fastener: an ordinary bolt or a rivet in shear, bearing and tension, and
// an anchor bolt in tension. Diameters and thicknesses in mm, strengths in N/mm², forces on
// the fastener in kN; capacities come out in N.
//
// Every check passes when its value is at most its limit. A check judges only inputs that can
// describe a real fastener: the forces on it must not be negative, its count, diameters,
// thicknesses and strengths must be above zero, and every capacity and ratio it computes must be
// finite. A value that breaks its rule raises an UnusableValueError naming its key, a zero that
// must be above zero a ZeroDivisorError, so that no result holds an infinity.
#pragma once

namespace tarvik {

// componentType stores the position in the form's list of fastener kinds.
inline constexpr int kOrdinaryBolt = 0;
inline constexpr int kRivet = 1;
inline constexpr int kAnchorBolt = 2;

struct FastenerInputs {
    int componentType = kOrdinaryBolt;
    double Num = 0;        // shear planes n_v
    double d = 0;          // bolt shank diameter, or the hole diameter d_0 of a rivet
    double de = 0;         // effective diameter d_e at the thread
    double TotalThick = 0; // smaller total thickness Σt bearing in one direction
    double fv = 0;         // shear design strength
    double fc = 0;         // bearing design strength
    double fm = 0;         // tensile design strength
    double CutF = 0;       // shear N_v on the fastener, kN
    double pullF = 0;      // tension N_t on the fastener, kN
};

// An ordinary bolt or a rivet; the rivet takes its tensile capacity from the hole diameter.
struct ShearAndTension {
    long double Nv = 0;         // shear capacity n_v·π·d²·f_v/4
    long double Nc = 0;         // bearing capacity d·Σt·f_c
    long double Nt = 0;         // tensile capacity π·d_e²·f_t/4 (rivet: π·d_0²·f_t/4)
    long double design = 0;     // the smaller of Nv and Nc; reported, but no check uses it
    long double ratio = 0;      // √((N_v/Nv)² + (N_t/Nt)²)
    bool ratioPasses = false;   // ratio ≤ 1
    bool bearingPasses = false; // 1000·CutF ≤ Nc
    bool passes = false;        // both
};
ShearAndTension shearAndTension(const FastenerInputs& in);

struct AnchorTension {
    long double Nt = 0;  // tensile capacity π·d_e²·f_t/4
    bool passes = false; // 1000·pullF ≤ Nt
};
AnchorTension anchorTension(const FastenerInputs& in);

} // namespace tarvik

// The checks of one weld: the normal and shear stress of a butt weld, the effective throat of
// fillet and partial-penetration welds, and the stresses of those welds against the design
// strength. Forces in kN, lengths in mm, angles in degrees, stresses in N/mm².
//
// Every check passes when its value is at most its limit. A check judges only inputs that can
// describe a real weld: the force must not be negative, lengths, thicknesses and strengths must
// be above zero (a leg or groove depth of zero is the throat's to refuse), angles finite, and
// every stress it computes finite. A value that breaks its rule raises an UnusableValueError
// naming its key, a zero that must be above zero a ZeroDivisorError, so that no result holds an
// infinity or a made-up number.
#pragma once

#include <optional>

namespace tarvik {

// seamType stores the position in the form's list of weld kinds.
inline constexpr int kSeamButt = 0;
inline constexpr int kSeamFillet = 1; // right-angle fillet weld
inline constexpr int kSeamSkewedFillet = 2;
inline constexpr int kSeamPartialButt = 3; // partial-penetration butt weld

// FaceType: a butt weld square to the force or inclined to it.
inline constexpr int kFaceSquare = 0;
inline constexpr int kFaceInclined = 1;

// directionType: the force relative to a fillet weld.
inline constexpr int kForcePerpendicular = 0;
inline constexpr int kForceParallel = 1;
inline constexpr int kForceAtAngle = 2;

// slopetype: the groove of a partial-penetration butt weld.
inline constexpr int kGrooveV = 0;
inline constexpr int kGrooveU = 1;
inline constexpr int kGrooveJ = 2;
inline constexpr int kGrooveSingleVOrK = 3;

struct WeldInputs {
    int seamType = kSeamButt;
    int FaceType = kFaceSquare;
    int directionType = kForcePerpendicular;
    int slopetype = kGrooveV;
    int bf = 0;       // 0 chooses β_f = 1.0, anything else 1.22
    double N = 0;     // axial tension or compression, kN
    double gamma = 0; // angle θ between force and weld, degrees
    double lw = 0;    // calculation length l_w, mm
    double t = 0;     // smallest thickness of the parts, or the web of a T-joint, mm
    double f = 0;     // butt weld: f_v^w; fillet weld: f_f^w
    double f2 = 0;    // butt weld: f_t^w or f_c^w
    double hf = 0;    // smaller leg size h_f, mm
    double rfy = 0;   // angle α between the fusion faces of a skewed fillet weld, degrees
    double b = 0;     // root gap of a skewed fillet weld, mm
    double s = 0;     // shortest distance from the groove root to the weld surface, mm
    double rfy1 = 0;  // groove angle α of a V groove, degrees
};

// The strength increase factor of front fillet welds.
long double betaF(int bf);

struct ButtWeld {
    long double sigma = 0;    // normal stress σ
    long double tau = 0;      // shear stress τ; only an inclined weld is checked for it
    bool sigmaPasses = false; // σ ≤ f2
    bool tauPasses = false;   // τ ≤ f
};
ButtWeld buttWeld(const WeldInputs& in);

// How the effective throat was found; None when no rule covers the weld (a skewed fillet weld
// with a root gap above 5 mm, a groove type outside the list).
enum class ThroatRule {
    None,
    Fillet,          // 0.7·h_f
    SkewedNarrowGap, // b ≤ 1.5: h_f·cos(α/2)
    SkewedWideGap,   // 1.5 < b ≤ 5: (h_f − b/sin α)·cos(α/2)
    VGrooveWide,     // α ≥ 60°: s
    VGrooveNarrow,   // α < 60°: 0.75·s
    UGroove,         // s
    JGroove,         // s
    SingleVOrKGroove // s − 3
};

struct Throat {
    ThroatRule rule = ThroatRule::None;
    long double he = 0;  // h_e, mm; meaningful only with a rule
    long double gap = 0; // b/sin α, what a wide root gap takes off the leg; mm
    // A weld without a positive throat has no effective section to carry any stress.
    bool usable() const { return rule != ThroatRule::None && he > 0; }
};
Throat effectiveThroat(const WeldInputs& in);

struct FilletStress {
    long double sigmaF = 0;   // σ_f across the weld
    long double tauF = 0;     // τ_f along the weld
    long double combined = 0; // √((σ_f/β_f)² + τ_f²), force at an angle only
    // Parallel force on a J, single-V or K groove of a partial-penetration weld: 0.9·f.
    bool reducedLimit = false;
    long double limit = 0; // what the checked stress is held against
    bool passes = false;
};

struct FilletWeld {
    long double betaF = 1;
    Throat throat;
    // None when the throat is not usable, or the force direction is none of the three.
    std::optional<FilletStress> stress;
};
FilletWeld filletWeld(const WeldInputs& in);

} // namespace tarvik

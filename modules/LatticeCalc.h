// The overall stability of a lattice column under an axial force: two channels, three tubes or
// four angles held together by lacing bars or batten plates. For each axis the section
// properties, the slenderness (the equivalent slenderness about a virtual axis), φ of the
// stability table and the stress N/φA against the design strength. Forces in kN, effective
// lengths in m, section values in cm, stresses in N/mm².
//
// An axis whose slenderness or stress cannot be formed from the inputs (a radius of gyration,
// an area, A1 or l01 that is not positive, an impossible tube) is not computed: its result
// names the input instead, so that nothing is judged on a made-up number. Inputs that every axis
// reads (the force, the width, a tube's dimensions) are checked first and end the whole report.
#pragma once

#include <functional>
#include <optional>

namespace tarvik {

// The limb arrangements (bt) and connecting elements (zt) by their positions in the form's lists.
inline constexpr int kTwoChannels = 0;
inline constexpr int kThreeTubes = 1;
inline constexpr int kFourAngles = 2;
inline constexpr int kLacingBars = 0;
inline constexpr int kBattenPlates = 1;

// [λ] and the design compressive strength f of the steel; no parameter changes them.
inline constexpr long double kAllowedSlenderness = 150;
inline constexpr long double kDesignStrength = 215;

enum class LatticeAxis { Y, X };

struct LatticeInputs {
    double N = 0;   // axial design force, kN
    double lox = 0; // effective length about x, m
    double loy = 0; // effective length about y, m
    int bt = kTwoChannels;
    int zt = kLacingBars; // any value but kBattenPlates counts as lacing bars
    double d = 0;   // outer diameter of a tube limb, mm
    double t = 0;   // wall of a tube limb, mm
    double b = 0;   // width of the section parallel to y, cm
    double l01 = 0; // clear distance between batten plates l01, cm
    double A1 = 0;  // gross areas of the inclined lacing bars perpendicular to x, cm²
    double ta = 0;  // θ between the plane of the lacing bars and x, degrees
};

// A channel's or an angle's values from the steel tables, as an axis of its arrangement reads
// them (the y axis of two channels reads A0 and i_y only).
struct RolledLimb {
    double A0 = 0;  // area
    double i_y = 0; // the channel's own i_x: about the column's real axis y
    double z0 = 0;  // centroid from the back of the web or leg
    double I1 = 0;  // about the limb's own axis parallel to the virtual axis
    double i1 = 0;  // its radius of gyration (an angle's smallest)
};

// φ of the stability table at the integer slenderness n; the table's value, or -3 when it has
// no row for n. May raise when the table cannot be read.
using LatticePhiLookup = std::function<double(long double n)>;

// The input that keeps an axis from being checked.
enum class LatticeInput {
    None,
    bt,   // no arrangement of that number
    tube, // a wall that is not positive or thicker than half the diameter
    lox,  // an effective length that is not positive
    loy,
    A0,   // a limb area that is not positive
    i_y,  // a radius of gyration of the real axis that is not positive
    I,    // a moment of inertia of the whole section that is not positive
    i1,   // a limb radius of gyration that is not positive, with batten plates
    A1,   // lacing bar areas that are not positive
    l01,  // a batten spacing that is not positive
    ta,   // θ of three tubes not between 0° and 90°: the tubes have no position
};

struct StabilityCheck {
    long double lambda = 0; // the governing slenderness
    bool slendernessPasses = false; // λ ≤ [λ]
    // What follows only exists when the slenderness passes.
    long double n = 0;  // the table's row: λ rounded to an integer, halves to even
    double phi = -1;    // -1 when the table gives no φ for n
    std::optional<long double> sigma; // N/φA; none without φ
    bool stressPasses = false;        // σ ≤ f; false without σ
    bool phiFound() const { return phi != -1; }
};

struct AxisResult {
    LatticeInput blockedBy = LatticeInput::None;
    bool blocked() const { return blockedBy != LatticeInput::None; }

    // One limb, as the section prints it.
    long double D = 0; // tube diameter, cm
    long double A0 = 0, I1 = 0, i1 = 0, z0 = 0;
    // The whole section.
    long double A = 0;
    long double I = 0;       // I_x or I_y about a virtual axis
    long double i = 0;       // i_x or i_y
    long double lambda = 0;  // λ_x or λ_y
    long double lambda1 = 0; // λ_1 = l01/i1 with batten plates
    long double lambdaO = 0; // λ_ox or λ_oy about a virtual axis
    StabilityCheck check;
};

// The section values of one tube: area, moment of inertia and radius of gyration (cm); the
// dimensions must make a tube (0 < t ≤ d/2).
struct TubeLimb {
    long double D = 0, A0 = 0, I1 = 0, i1 = 0;
};
bool isTube(double d, double t);
TubeLimb tubeLimb(double d, double t);

// What every axis reads: the axial force N (key "n") must not be negative and the width b must be
// above zero, and the lengths, a tube's diameter, wall and θ, and the lacing area or the batten
// spacing that the arrangement reads must be finite; otherwise nothing of the column can be
// checked. Raises an UnusableValueError naming the key (a ZeroDivisorError for b = 0).
void requireLatticeInputs(const LatticeInputs& in);

// The check of one axis of the arrangement `in.bt`, once requireLatticeInputs holds; none for the y
// axis of four angles, which are designed for equal stability about both axes. `limb` is read only
// for channels and angles; φ is looked up only when the slenderness passes.
std::optional<AxisResult> CalculateLatticeAxis(LatticeAxis axis, const LatticeInputs& in,
                                               const RolledLimb& limb,
                                               const LatticePhiLookup& lookup);

// The two verdicts, each passing at equality.
bool slendernessPasses(long double lambda);
bool stressPasses(long double sigma);

} // namespace tarvik

// The checks of one steel member by its bearing type: strength of the net and gross sections,
// slenderness and stability of axially loaded members; strength, shear and overall stability of
// members in bending. Forces in kN, moments in kN·m, section values in mm, stresses in N/mm².
//
// Every check passes when its value is at most its limit. A check judges only inputs that can
// describe a real member: before anything of it is computed, every input it reads must keep its
// rule (forces and moments not negative, every other input above zero, all of them finite), and
// every stress or slenderness it computes must be finite. A value that breaks its rule raises an
// UnusableValueError naming its key, a zero that must be above zero a ZeroDivisorError, so that
// no result holds an infinity or a made-up number.
#pragma once

#include <functional>
#include <optional>

namespace tarvik {

// BearType stores the position in the form's list of bearing types; -1 means none is chosen.
inline constexpr int kBearTension = 0;
inline constexpr int kBearCompression = 1;
inline constexpr int kBearBending = 2;

struct SteelStableInputs {
    int BearType = kBearTension;
    // Bending members.
    double Mx = 0, My = 0; // bending moments about x and y, kN·m
    double V = 0;          // shear force in the plane of the web, kN
    double Wnx = 0, Wny = 0; // net section moduli, mm³
    double Wx = 0, Wy = 0;   // gross section moduli, mm³
    double Rx = 0, Ry = 0;   // plasticity coefficients γx, γy
    double s = 0;            // first moment of area S above the neutral axis, mm³
    double I = 0;            // moment of inertia of the gross section, mm⁴
    double tw = 0;           // web thickness, mm
    double Fyb = 0;          // overall stability coefficient φb
    double f1 = 0;           // design bending strength f
    double fv1 = 0;          // design shear strength fv
    // Axially loaded members.
    double N = 0;    // axial force, kN
    double An = 0;   // net section area, mm²
    double A = 0;    // gross section area, mm²
    double Num = 0;  // high-strength bolts n at one end of the member
    double num1 = 0; // bolts n₁ in the assessed (outermost) row
    double f2 = 0;   // design tensile or compressive strength f
    double L2 = 0;   // effective length l, mm
    double r2 = 0;   // radius of gyration i, mm
    double Rmd = 0;  // allowable slenderness [λ]
};

// Net section, friction-type high-strength bolted joint and gross section.
struct AxialStrength {
    double sigma1 = 0;   // N/An
    double sigma2 = 0;   // (1 − 0.5·n₁/n)·N/An at the outermost bolt row
    double sigma3 = 0;   // N/A
    double sigmaMax = 0; // the larger of σ2 and σ3
    bool netSectionPasses = false; // σ1 ≤ f
    bool jointPasses = false;      // σmax ≤ f
};
AxialStrength axialStrength(const SteelStableInputs& in);

// λ = l/i against [λ].
struct Slenderness {
    double lambda = 0;
    bool passes = false;
};
Slenderness slenderness(const SteelStableInputs& in);

// φ of the stability table, looked up by the rounded slenderness; the table's value, or -3
// when the table has no row for it. May raise when the table cannot be read.
using PhiLookup = std::function<double(double lambdaR)>;

// The marker of a stability coefficient that the table does not give.
inline constexpr double kNoStabilityCoefficient = -1;

inline constexpr double kLastTabulatedSlenderness = 250;

struct StabilityCoefficient {
    double lambdaR = 0;     // l/i rounded to an integer, halves to even
    bool fromTable = false; // looked up; beyond the table φ = 7320/λr²
    double phi = kNoStabilityCoefficient; // six decimals
    bool found() const { return phi != kNoStabilityCoefficient; }
};
StabilityCoefficient stabilityCoefficient(double L2, double r2, const PhiLookup& lookup);

struct CompressionStability {
    StabilityCoefficient coefficient;
    Slenderness slenderness;
    // N/(φ·An); none when the table gives no φ, for then there is nothing to check against.
    std::optional<double> sigmaS;
    bool passes = false; // σs ≤ f; false without σs
};
CompressionStability compressionStability(const SteelStableInputs& in, const PhiLookup& lookup);

struct Bending {
    double sigmaM = 0; // Mx/(γx·Wnx) + My/(γy·Wny)
    bool strengthPasses = false;
    double tau = 0; // V·S/(I·tw)
    bool shearPasses = false;
    bool aboutX = true; // the stronger moment is about x (Mx ≥ My)
    double sigmaB = 0;  // Mx/(φb·Wx), or My/(φb·Wy) when My is the stronger
    bool stabilityPasses = false;
    double sigmaXY = 0; // Mx/(φb·Wx) + My/(γy·Wny)
    bool biaxialPasses = false;
};
Bending bending(const SteelStableInputs& in);

} // namespace tarvik

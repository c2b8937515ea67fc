// The formulas of the rebar support: the cross beam as a three-span continuous beam under
// uniform load (strength and deflection), the column under axial load plus the beam's moment
// (stability). Symbols are those of the design code; units are the report's (kN/m, kN·m, cm,
// mm, N/mm²). Every step computes in extended precision and keeps its result as a 64-bit
// real, which the later steps then read, so that the printed values are the ones used.
#pragma once

#include <cstdint>
#include <functional>

namespace tarvik {

// Section kinds 0 to 2 are rolled sections looked up in the database; 3, and any other value,
// is a circular tube computed from its two diameters.
inline constexpr int kSectionIBeam = 0;
inline constexpr int kSectionChannel = 1;
inline constexpr int kSectionEqualAngle = 2;
inline constexpr int kSectionTube = 3;

inline bool isRolledSection(int kind) { return kind >= kSectionIBeam && kind <= kSectionEqualAngle; }

// Area (cm²), moment of inertia (cm⁴), section modulus (cm³), radius of gyration (cm).
struct SectionProps {
    double A = 0;
    double I = 0;
    double W = 0;
    double i = 0;
};

// A tube of outer diameter D and inner diameter d (mm), named by the keys they are stored under.
// D must be above zero (zero raises a ZeroDivisorError), d must not be negative, both finite
// (else an UnusableValueError).
SectionProps tubeSection(double D, double d, const char* outerName, const char* innerName);

struct SteelBracketInputs {
    int Sc1 = 0; // section kind of the cross beam
    int Sc2 = 0; // section kind of the column
    double P = 0;    // machinery load, kN/m²
    double l = 0;    // column spacing = beam span, m
    double r4 = 0;   // column tube outer diameter, mm
    double r3 = 0;   // column tube inner diameter, mm
    double r2 = 0;   // beam tube outer diameter, mm
    double Load = 0; // workers' load, kN/m²
    double b = 0;    // spacing of the cross beams, m
    double Q = 0;    // self-weight of the upper rebar layer, kN/m²
    double s = 0;    // design strength f, N/mm²
    double r1 = 0;   // beam tube inner diameter, mm
    double H = 0;    // column height, m
    // The properties of a rolled beam or column, as the lookup left them; unused for tubes.
    SectionProps beamRolled;
    SectionProps columnRolled;
};

struct SteelBracketResults {
    double q1k = 0, qPk = 0, qLk = 0;
    double W1 = 0, W2 = 0, A1 = 0, A2 = 0, I1 = 0, I2 = 0, i1 = 0, i2 = 0;
    double q1 = 0, q2 = 0;
    double M1 = 0, M2 = 0;
    double q1v = 0, q2v = 0;
    double vmax = 0;
    double Nmax = 0;
    double sigma = 0, sigmaC = 0;
    double Mmax = 0;
    double E = 0;
    double phi = 0;
    double lambda = 0; // the column's slenderness, rounded to an integer for the stability table
};

// φ of the column for an integer slenderness; -1 when the table has none.
using ColumnPhiLookup = std::function<double(int64_t lambda)>;

// Every result from the inputs, computed only from inputs that can describe a real support: the
// loads P, Load and Q must not be negative; b, l, H and s must be above zero; a tube's
// diameters as tubeSection says; the section values the checks read (W1, I1, i2, A2, W2) above
// zero; and Mmax, sigma, vmax, Nmax and sigmaC finite. A value that breaks its rule raises an
// UnusableValueError named by its key; a zero where a value must be above zero (a section
// value, a tube's outer diameter, φ as a divisor) a ZeroDivisorError ("W1", "I1", "i2", "A2",
// "W2", "phi", "r2", "r4").
SteelBracketResults CalculateSteelBracket(const SteelBracketInputs& in,
                                          const ColumnPhiLookup& phiOf);

// The three checks. Each fails on the side of equality the design rule puts there, and a value
// that is not a number never passes.
bool beamStrengthPasses(double sigma, double f);
// min(1000·l/150, 10) mm, kept as a 64-bit real like the deflection it limits, so that a
// span typed as 0.9 m limits to 6 mm and not to a hair above it.
double deflectionLimit(double l);
bool beamDeflectionPasses(double vmax, double l);
// Without a stability coefficient (φ not positive, as -1 for a slenderness outside the table)
// there is no stability check to pass.
bool hasStabilityCoefficient(double phi);
bool columnStabilityPasses(double sigmaC, double f, double phi);

} // namespace tarvik

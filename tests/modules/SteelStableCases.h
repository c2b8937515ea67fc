// The members of the reviewed whole reports, shared by the tests of both builds' reports.
#pragma once

#include "modules/SteelStable.h"

namespace tarvik::test {

// These are the numbers of the second axial strength case: σ2 = 0.875·500000/2300 = 190.217 ≤ 215,
// and λ = 6000/40 = 150 ≤ 350.
inline void makeTension(TSteelStable& item) {
    item.BearType = kBearTension;
    item.BearTypes = QStringLiteral("轴心受拉构件");
    item.N = 500;
    item.An = 2300;
    item.A = 2800;
    item.Num = 8;
    item.num1 = 2;
    item.f2 = 215;
    item.L2 = 6000;
    item.r2 = 40;
    item.Rmd = 350;
}

// These match the compression member of the calculation tests: λ = 80, and a stability stress of
// 218.34 against 215.
inline void makeCompression(TSteelStable& item) {
    item.BearType = kBearCompression;
    item.BearTypes = QStringLiteral("轴心受压构件");
    item.N = 300;
    item.An = 2000;
    item.A = 2400;
    item.Num = 6;
    item.num1 = 3;
    item.f2 = 215;
    item.L2 = 8000;
    item.r2 = 100;
    item.Rmd = 150;
}

// This mirrors the bending member of the calculation tests; only the biaxial check, 221.34 > 215,
// fails.
inline void makeBending(TSteelStable& item) {
    item.BearType = kBearBending;
    item.BearTypes = QStringLiteral("受弯构件");
    item.Mx = 60;
    item.My = 2;
    item.V = 80;
    item.Wnx = 400000;
    item.Wny = 48000;
    item.Wx = 401900;
    item.Wy = 48300;
    item.Rx = 1.05;
    item.Ry = 1.2;
    item.s = 230000;
    item.I = 50170000;
    item.tw = 8;
    item.Fyb = 0.8;
    item.f1 = 215;
    item.fv1 = 125;
}

} // namespace tarvik::test

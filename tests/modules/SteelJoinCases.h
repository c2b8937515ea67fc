// The connections of the reviewed whole reports, shared by the tests of both builds' reports.
#pragma once

#include "modules/SteelJoin.h"

namespace tarvik::test {

// Sets the fields a butt-weld report reads. The whole-report test compares the result with
// butt-weld.txt, and other tests start from here and change one field. This weld is inclined at θ
// = 60°, so its table lists f for shear as well as f2. Switched to square, σ = 600×10³/(300×10) =
// 200 N/mm² exceeds f2 = 185.
inline void makeButtWeld(TSteelJoin& item) {
    item.connectType = kJoinWelded;
    item.seamType = kSeamButt;
    item.seamTypes = QStringLiteral("对接焊缝");
    item.FaceType = kFaceInclined;
    item.FaceTypes = QStringLiteral("斜对接焊缝");
    item.N = 600;
    item.lw = 300;
    item.t = 10;
    item.gamma = 60;
    item.f2 = 185;
    item.f = 95;
}

// bf holds 1 and bfs the caption 1.22. The report prints bfs as β_f, but the limit stays 1.22×160
// = 195.2 N/mm² whatever the caption, against a stress of 300×10³/(0.7·8·300) = 178.571.
inline void makeFilletWeld(TSteelJoin& item) {
    item.connectType = kJoinWelded;
    item.seamType = kSeamFillet;
    item.seamTypes = QStringLiteral("直角角焊缝");
    item.directionType = kForcePerpendicular;
    item.directionTypes = QStringLiteral("垂直于焊缝");
    item.N = 300;
    item.lw = 300;
    item.hf = 8;
    item.f = 160;
    item.bf = 1;
    item.bfs = QStringLiteral("1.22");
}

// b = 3 mm falls in the 1.5 < b ≤ 5 throat rule, so h_e = (8 − 3/sin100°)·cos50°; rfy and gamma
// are angles in degrees.
inline void makeSkewedFilletWeld(TSteelJoin& item) {
    item.connectType = kJoinWelded;
    item.seamType = kSeamSkewedFillet;
    item.seamTypes = QStringLiteral("斜角角焊缝");
    item.directionType = kForceAtAngle;
    item.directionTypes = QStringLiteral("成一定夹角");
    item.N = 170;
    item.lw = 300;
    item.hf = 8;
    item.rfy = 100;
    item.b = 3;
    item.gamma = 45;
    item.f = 160;
    item.bf = 1;
    item.bfs = QStringLiteral("1.22");
}

// A single V or K groove gives h_e = s − 3 = 9 mm. With the force parallel, the stress
// 250×10³/(9·200) is held to 0.9×160 = 144.
inline void makePartialButtWeld(TSteelJoin& item) {
    item.connectType = kJoinWelded;
    item.seamType = kSeamPartialButt;
    item.seamTypes = QStringLiteral("不焊透的对接焊缝");
    item.directionType = kForceParallel;
    item.directionTypes = QStringLiteral("平行于焊缝");
    item.slopetype = kGrooveSingleVOrK;
    item.slopeTypes = QStringLiteral("单边V形、K形坡口");
    item.s = 12;
    item.N = 250;
    item.lw = 200;
    item.hf = 10;
    item.f = 160;
}

// Capacities from these values: N_v = 20²·π·1·140/4 = 43982.297 N, N_c = 20·10·305 = 61000 N and
// N_t = 17.65²·π·170/4 = 41593.764 N. CutF and pullF are in kN.
inline void makeOrdinaryBolt(TSteelJoin& item) {
    item.connectType = kJoinFastened;
    item.componentType = kOrdinaryBolt;
    item.componentTypes = QStringLiteral("普通螺栓");
    item.d = 20;
    item.de = 17.65;
    item.Num = 1;
    item.TotalThick = 10;
    item.fv = 140;
    item.fc = 305;
    item.fm = 170;
    item.CutF = 30;
    item.pullF = 20;
}

// de = 99 is not used for a rivet, whose tension capacity comes from d: N_t = 21.5²·π·120/4 =
// 43566.036 N, and with two planes N_v = 134328.611 N.
inline void makeRivet(TSteelJoin& item) {
    item.connectType = kJoinFastened;
    item.componentType = kRivet;
    item.componentTypes = QStringLiteral("铆钉");
    item.d = 21.5;
    item.de = 99;
    item.Num = 2;
    item.TotalThick = 12;
    item.fv = 185;
    item.fc = 420;
    item.fm = 120;
    item.CutF = 100;
    item.pullF = 30;
}

// Only de, fm and pullF enter an anchor bolt's check and its parameter table, with N_t =
// 26.72²·π·140/4. The other fastener fields are set but not listed.
inline void makeAnchorBolt(TSteelJoin& item) {
    item.connectType = kJoinFastened;
    item.componentType = kAnchorBolt;
    item.componentTypes = QStringLiteral("锚栓");
    item.de = 26.72;
    item.fm = 140;
    item.pullF = 70;
    item.d = 30;
    item.Num = 1;
    item.TotalThick = 20;
    item.fv = 140;
    item.fc = 305;
    item.CutF = 50;
}

} // namespace tarvik::test

// The formula pictures the earlier build's reports name, below the picture folder, as they
// name them: the rebar support's five, then the steel member's ten and the connection's twenty.
#pragma once

#include <array>

namespace tarvik::test {

inline constexpr std::array<const char*, 35> kEarlyFormulaPictures = {
    "1.1.04.jpg",
    "1.1.05.jpg",
    "1.1.06.jpg",
    "1.1.07.jpg",
    "1.1.08.jpg",
    "SteelStable/0_1_1_1.JPG",
    "SteelStable/0_1_2_1.JPG",
    "SteelStable/0_1_2_2.JPG",
    "SteelStable/1_1_3_3.JPG",
    "SteelStable/1_1_3_1.JPG",
    "SteelStable/2_1_1_1.JPG",
    "SteelStable/2_1_2_1.JPG",
    "SteelStable/2_1_4_1.JPG",
    "SteelStable/2_1_4_1_2.JPG",
    "SteelStable/2_1_5_1.JPG",
    "SteelJoin/1_2_1_11.JPG",
    "SteelJoin/1_2_1_1.JPG",
    "SteelJoin/1_2_1_2.JPG",
    "SteelJoin/2_2_1_1.JPG",
    "SteelJoin/2_2_1_2.JPG",
    "SteelJoin/2_2_1_11.JPG",
    "SteelJoin/2_2_1_21.JPG",
    "SteelJoin/2_2_2_11.JPG",
    "SteelJoin/11_2_1_1.JPG",
    "SteelJoin/11_2_1_2.JPG",
    "SteelJoin/11_2_2_1.JPG",
    "SteelJoin/11_2_3_1.JPG",
    "SteelJoin/11_2_3_2.JPG",
    "SteelJoin/12_2_1_1.JPG",
    "SteelJoin/12_2_1_2.JPG",
    "SteelJoin/12_2_2_1.JPG",
    "SteelJoin/12_2_3_1.JPG",
    "SteelJoin/12_2_3_2.JPG",
    "SteelJoin/13_2_1_1.JPG",
    "SteelJoin/13_2_1_2.JPG",
};

} // namespace tarvik::test

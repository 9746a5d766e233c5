// Shape codes of work-holding definitions that the shape and turning-form builders switch on.
#pragma once

#include <cstdint>

namespace cwj {

inline constexpr uint32_t kBox = 0x2103;
inline constexpr uint32_t kCylinder = 0x2202;
inline constexpr uint32_t kStepBar = 0x3300;
inline constexpr uint32_t kStockStl = 0x2E80;
inline constexpr uint32_t kCylinderX = 0x2C02;
inline constexpr uint32_t kCylinderY = 0x2D02;
inline constexpr uint32_t kPrism = 0x2604;
inline constexpr uint32_t kPrismEx = 0x2707;
inline constexpr uint32_t kPyramid = 0x2805;
inline constexpr uint32_t kPyramidEx = 0x2908;
inline constexpr uint32_t kCylinderEx = 0x2304;
inline constexpr uint32_t kCone = 0x2403;
inline constexpr uint32_t kConeEx = 0x2506;
inline constexpr uint32_t kFillet = 0x2A02;
inline constexpr uint32_t kFilletEx = 0x2B05;
inline constexpr uint32_t kRvl = 0x2F80;
inline constexpr uint32_t kDxf = 0x3080;
inline constexpr uint32_t kSweep = 0x3180;
inline constexpr uint32_t kBar = 0x4102;
inline constexpr uint32_t kChuckStl = 0x4280;
inline constexpr uint32_t kOuterJaw = 0x5107;
inline constexpr uint32_t kInnerJaw = 0x5207;
inline constexpr uint32_t kUserJaw = 0x5300;
inline constexpr uint32_t kJawStl = 0x5482;
inline constexpr uint32_t kBlockJaw = 0x5505;
inline constexpr uint32_t kJigStl = 0x6180;

inline constexpr uint32_t kFileFlag = 0x80;

inline uint32_t GroupOf(uint32_t code) {
    return code >> 16;
}

} // namespace cwj

#include "toolform/qxlcwjshape.h"

#include <cstdint>

namespace {

struct ShapeLayout {
    int32_t code;
    int8_t from[8]; // interface index of definition value 0..7; -1 ends the list
};

// The interface index each definition value is taken from, per shape code.
constexpr ShapeLayout kLayouts[] = {
    {0x2103, {0, 1, 4, -1}},               // BOX
    {0x2202, {1, 5, -1}},                  // CYLINDER
    {0x2C02, {1, 5, -1}},                  // CYLINDER_X
    {0x2D02, {1, 5, -1}},                  // CYLINDER_Y
    {0x4102, {1, 5, -1}},                  // chuck BAR
    {0x2304, {1, 2, 5, 10, 11, -1}},       // CYLINDER_EX
    {0x2403, {1, 2, 5, -1}},               // CONE
    {0x2506, {1, 2, 3, 5, 10, 11, -1}},    // CONE_EX
    {0x2604, {1, 5, 8, 9, -1}},            // PRISM
    {0x2707, {1, 2, 5, 8, 9, 10, 11, -1}}, // PRISM_EX
    {0x2805, {1, 2, 5, 8, 9, -1}},         // PYRAMID
    {0x2908, {1, 2, 3, 5, 8, 9, 10, 11}},  // PYRAMID_EX
    {0x2A02, {1, 12, -1}},                 // FILLET
    {0x2B05, {1, 12, 2, 10, 11, -1}},      // FILLET_EX
    {0x5107, {0, 8, 4, 1, 2, 3, 5, 6}},    // jaw OUTER
    {0x5207, {0, 8, 4, 1, 2, 3, 5, 6}},    // jaw INNER
    {0x5505, {0, 8, 4, 1, 2, 5, -1}},      // rectangular jaw profile
};

} // namespace

long qxlConvShapeParams(long code, double* interfaceValues, double* definitionValues, wchar_t direction) {
    if (interfaceValues == nullptr || definitionValues == nullptr) return 0;
    for (const ShapeLayout& layout : kLayouts) {
        if (layout.code != code) continue;
        for (int i = 0; i < 8 && layout.from[i] >= 0; ++i) {
            if (direction != 0)
                definitionValues[i] = interfaceValues[layout.from[i]];
            else
                interfaceValues[layout.from[i]] = definitionValues[i];
        }
        break;
    }
    return 0;
}

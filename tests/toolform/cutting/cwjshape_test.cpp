#include "toolform/qxlcwjshape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct ShapeCase {
    long code;
    std::vector<int> from; // interface index of each definition value
};

// Each code moves exactly its listed slots, both ways; everything else stays as it was.
TEST(CwjShapeParams, EachCodeMovesItsSlotsBothWays) {
    const ShapeCase cases[] = {
        {0x2103, {0, 1, 4}},                  // BOX
        {0x2202, {1, 5}},                     // CYLINDER
        {0x4102, {1, 5}},                     // chuck BAR
        {0x2304, {1, 2, 5, 10, 11}},          // CYLINDER_EX
        {0x2B05, {1, 12, 2, 10, 11}},         // FILLET_EX
        {0x2908, {1, 2, 3, 5, 8, 9, 10, 11}}, // PYRAMID_EX
        {0x5107, {0, 8, 4, 1, 2, 3, 5, 6}},   // jaw OUTER
        {0x2E80, {}},                         // STL file: nothing
        {0x3300, {}},                         // STEPBAR: nothing
        {0x2103 + 0x20000, {}},               // a grouped BOX is matched as a whole: nothing
    };
    for (const ShapeCase& c : cases) {
        double ui[13], def[8];
        for (int i = 0; i < 13; ++i)
            ui[i] = 100 + i;
        std::fill(std::begin(def), std::end(def), -1.0);
        EXPECT_EQ(qxlConvShapeParams(c.code, ui, def, 1), 0);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(def[k], k < static_cast<int>(c.from.size()) ? 100.0 + c.from[k] : -1.0)
                << c.code << " p" << k;

        for (int k = 0; k < 8; ++k)
            def[k] = k + 1;
        for (double& v : ui)
            v = 0;
        EXPECT_EQ(qxlConvShapeParams(c.code, ui, def, 0), 0);
        for (int i = 0; i < 13; ++i) {
            const auto at = std::find(c.from.begin(), c.from.end(), i);
            const double expected = at == c.from.end() ? 0.0 : 1.0 + (at - c.from.begin());
            EXPECT_EQ(ui[i], expected) << c.code << " slot " << i;
        }
    }
    EXPECT_EQ(qxlConvShapeParams(0x2103, nullptr, nullptr, 1), 0);
}

} // namespace

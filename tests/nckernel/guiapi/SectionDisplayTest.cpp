// The section display settings: stored through the exports, one saved copy, and the clip plane and
// stock axis derived from the axis code and point.

#include "nckernel/GuiStatus.h"
#include "nckernel/guiapi/SectionDisplay.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Derives the clip first from local settings records, then through exports that share one global
// set of settings and one saved copy. In the second test each call builds on what the calls before
// it left, so their order matters.
TEST(SectionDisplay, ClipPlaneKeepsTheSideOfTheCode) {
    const struct {
        int32_t code;
        double plane[4];
        int32_t stockAxis, side;
    } cases[] = {
        {56, {-1, 0, 0, 10}, 601, 0}, {-56, {1, 0, 0, -10}, 601, 1}, {57, {0, -1, 0, 20}, 602, 0},
        {-57, {0, 1, 0, -20}, 602, 1}, {58, {0, 0, -1, -5}, 603, 0},  {-58, {0, 0, 1, 5}, 603, 1},
    };
    for (const auto& c : cases) {
        SectionDisplaySettings s;
        s.clipSection = 1;
        // The point lies on each expected plane: code 56 gives -1 * 10 + 10 = 0. A negative code
        // flips all four terms and turns the side from 0 to 1.
        s.point = {10, 20, -5};
        s.axisCode = c.code;
        s.mode = 3;
        const SectionClipState clip = ComputeSectionClip(s);
        ASSERT_TRUE(clip.active) << c.code;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(clip.plane[i], c.plane[i]) << c.code << " " << i;
        EXPECT_EQ(clip.stockAxis, c.stockAxis);
        EXPECT_EQ(clip.stockSide, c.side);
        EXPECT_EQ(clip.mode, 3);
    }
    // A valid axis code clips nothing while neither section is switched on.
    SectionDisplaySettings off;
    off.axisCode = 56;
    EXPECT_FALSE(ComputeSectionClip(off).active);
    // Codes of no axis clip nothing, the lowest 32-bit code among them.
    for (const int32_t code : {601, 0, 55, -59, std::numeric_limits<int32_t>::min()}) {
        SectionDisplaySettings unknown;
        unknown.stockSection = 1;
        // The lowest value has no positive 32-bit counterpart, so negating it would overflow.
        unknown.axisCode = code;
        EXPECT_FALSE(ComputeSectionClip(unknown).active) << code;
    }
}

TEST(SectionDisplay, SetGetAndTheSavedCopy) {
    const int16_t on = 1, off = 0;
    const qxpos point{1, 2, 3};
    const int32_t code = -57, mode = 2;
    ASSERT_EQ(guiSetSolidDisp(&on, &off, &point, &code, nullptr, &mode), 0);
    EXPECT_TRUE(GetSectionClipState().active);
    EXPECT_DOUBLE_EQ(GetSectionClipState().plane[3], -2.0);
    // Saves code -57 as the copy that the reset below brings back.
    guiInitSolidDisp();
    const int32_t other = 58;
    // A null argument leaves its setting alone: stock 1, mode 2 and y 2 are still read back.
    guiSetSolidDisp(nullptr, nullptr, nullptr, &other, nullptr, nullptr);
    int16_t stock = -1, clip = -1, further = -1;
    qxpos p{};
    int32_t c = 0, m = 0;
    guiGetSolidDisp(&stock, &clip, &p, &c, &further, &m);
    EXPECT_EQ(stock, 1);
    EXPECT_EQ(clip, 0);
    EXPECT_EQ(c, 58);
    EXPECT_EQ(m, 2);
    EXPECT_DOUBLE_EQ(p.y, 2.0);
    EXPECT_EQ(GetSectionClipState().stockAxis, 603);
    guiResetSolidDisp();
    guiGetSolidDisp(nullptr, nullptr, nullptr, &c, nullptr, nullptr);
    EXPECT_EQ(c, -57);
    EXPECT_EQ(GetSectionClipState().stockAxis, 602);
    guiSetSolidDisp(&off, &off, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(GetSectionClipState().active);
    // Saves the switched-off state over the copy with the stock section on.
    guiInitSolidDisp();
}

} // namespace

#include "nckernel/coords/CutColorShades.h"

#include "cutsolid/slcolor.h"

#include <gtest/gtest.h>

namespace {

class CutColorTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreeCutColorShades();
        for (tagColorMap& c : map)
            c = tagColorMap{};
    }
    void TearDown() override { FreeCutColorShades(); }
    void SetColour(int n, int r, int g, int b) {
        map[n].red = static_cast<uint8_t>(r);
        map[n].green = static_cast<uint8_t>(g);
        map[n].blue = static_cast<uint8_t>(b);
    }
    tagColorMap map[kColorMapEntries];
};

TEST_F(CutColorTest, IndexOutsideAndTableMissing) {
    EXPECT_EQ(SetCutColorEntry(-1), -1);
    EXPECT_EQ(SetCutColorEntry(256), -1);
    EXPECT_EQ(SetCutColorEntry(136), 0); // no table yet: nothing written
    EXPECT_EQ(GetCutColorShades(136), nullptr);
    AllocCutColorShades(map);
    EXPECT_EQ(GetCutColorShadeBase(136), 0);
    EXPECT_EQ(SetCutColorEntry(136), 0);
    EXPECT_EQ(GetCutColorShadeBase(136), 32 * 136);
}

TEST_F(CutColorTest, ShadesRunThroughLightness) {
    AllocCutColorShades(map);
    struct Case {
        int r, g, b;
        CutColorShade first, last; // shades 1 and 31
    } cases[] = {
        {255, 0, 0, {140, 0, 0, 0, 0}, {255, 114, 114, 0, 0}},
        {128, 128, 128, {70, 70, 70, 0, 0}, {185, 185, 185, 0, 0}},
        {255, 255, 255, {197, 197, 197, 0, 0}, {229, 229, 229, 0, 0}},
    };
    for (const Case& c : cases) {
        SetColour(140, c.r, c.g, c.b);
        ASSERT_EQ(SetCutColorEntry(140), 0);
        const CutColorShade* row = GetCutColorShades(140);
        EXPECT_EQ(row[0].red, c.r);
        EXPECT_EQ(row[0].rgb, c.r << 16 | c.g << 8 | c.b);
        EXPECT_EQ(row[0].bgr, c.b << 16 | c.g << 8 | c.r);
        EXPECT_EQ(row[1].red, c.first.red) << c.r << "," << c.g;
        EXPECT_EQ(row[1].green, c.first.green);
        EXPECT_EQ(row[1].blue, c.first.blue);
        EXPECT_EQ(row[31].red, c.last.red) << c.r << "," << c.g;
        EXPECT_EQ(row[31].green, c.last.green);
        EXPECT_EQ(row[31].blue, c.last.blue);
        EXPECT_EQ(row[31].rgb, c.last.red << 16 | c.last.green << 8 | c.last.blue);
    }
}

TEST(HueToChannelTest, Segments) {
    EXPECT_DOUBLE_EQ(HueToChannel(30, 0.2, 0.8), 0.5);
    EXPECT_DOUBLE_EQ(HueToChannel(120, 0.2, 0.8), 0.8);
    EXPECT_DOUBLE_EQ(HueToChannel(210, 0.2, 0.8), 0.5);
    EXPECT_DOUBLE_EQ(HueToChannel(300, 0.2, 0.8), 0.2);
    EXPECT_DOUBLE_EQ(HueToChannel(-330, 0.2, 0.8), 0.5);
    EXPECT_DOUBLE_EQ(HueToChannel(750, 0.2, 0.8), 0.5);
}

} // namespace

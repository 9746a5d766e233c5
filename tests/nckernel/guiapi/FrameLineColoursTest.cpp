// Tool-path line colours by move kind, tool and the F and L distributions; the distribution exports;
// the cutting library's colour table; the start fields a project load applies once.

#include "nckernel/GuiKernel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiLineColours.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/workactions/WorkJigItems.h"

#include "cutsolid/slcolor.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Both distributions and the interpreter state belong to the whole process. The fixture saves the
// distributions and restores them afterwards, and resets the interpreter before and after each
// test, so no bound or feed passes from one test to another.
class FrameLineColoursTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetInterpreterState();
        m_feed = FeedDistribution();
        m_second = SecondValueDistribution();
    }
    void TearDown() override {
        FeedDistribution() = m_feed;
        SecondValueDistribution() = m_second;
        ResetInterpreterState();
    }
    // The four values become bounds 1 to 4 of the distribution whose setter is passed in; bound 0
    // stays 0.
    static void SetBounds(void (*set)(tagGUIPackParams*), double a, double b, double c, double d) {
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->dValue[0] = a;
        pack->dValue[1] = b;
        pack->dValue[2] = c;
        pack->dValue[3] = d;
        set(pack.get());
    }
    ColourDistribution m_feed, m_second;
};

TEST_F(FrameLineColoursTest, ColourIndexByModeAndClass) {
    // Four bounds make five classes, with the colours 8, 1, 3, 5 and 4 from low to high. A feed of
    // 250 lies between 200 and 300 and gets 3; a second value of 0.5 lies below 1 and gets 8.
    SetBounds(guiSetDistributionF, 100, 200, 300, 400);
    SetBounds(guiSetDistributionL, 1, 2, 3, 4);
    // Fields of the line that a row does not name keep their defaults, so each row shows only what
    // decides its colour.
    struct Case {
        int mode;
        ToolPathLine line;
        int want;
    };
    const Case cases[] = {
        // By move kind: rapid, kind 1, a flagged move, any other.
        {0, {.rapid = true}, 3},
        {0, {.moveKind = 1}, 6},
        {0, {.flagged5 = true}, 13},
        {0, {.moveKind = 2}, 1},
        {1, {.toolColour = 17}, 17},
        // By feed: no feed or flagged 0; below the first set bound the first class, on a bound the
        // class it opens, above the last the last.
        {3, {.feed = 0.0}, 0},
        {3, {.flagged5 = true, .feed = 150}, 0},
        {3, {.feed = 50}, 8},
        {3, {.feed = 100}, 1},
        {3, {.feed = 250}, 3},
        {3, {.feed = 399.9}, 5},
        {3, {.feed = 4000}, 4},
        // By the second value: kind 1 moves keep their colour, negative or flagged 0, zero 2.
        {2, {.moveKind = 1, .secondValue = 3.5}, 6},
        {2, {.secondValue = -1}, 0},
        {2, {.flagged5 = true, .secondValue = 2}, 0},
        {2, {.secondValue = 0}, 2},
        {2, {.secondValue = 0.5}, 8},
        {2, {.secondValue = 3.5}, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineColourIndex(c.mode, c.line), c.want)
            << c.mode << " " << c.line.feed << " " << c.line.secondValue;
}

TEST_F(FrameLineColoursTest, DistributionExportsKeepTheirOwnBounds) {
    SetBounds(guiSetDistributionF, 10, 20, 30, 40);
    // Setting the second distribution after the first would reveal shared storage, because the
    // first one's bounds are read back afterwards.
    SetBounds(guiSetDistributionL, 1, 2, 3, 4);
    auto pack = std::make_unique<tagGUIPackParams>();
    NcInterpreterState& s = GetNcInterpreterState();
    // The feed limits come from the interpreter and not from the distribution, which is why they
    // are set separately here.
    s.maxFeed = 900;
    s.minFeed = 50;
    guiGetDistributionF(pack.get());
    const double wantF[6] = {10, 20, 30, 40, 50, 900}; // the smallest feed, then the largest
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(pack->dValue[i], wantF[i]) << i;
    SecondValueDistribution().dataValue = 0.25;
    guiGetDistributionL(pack.get());
    const double wantL[5] = {1, 2, 3, 4, 0.25};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pack->dValue[i], wantL[i]) << i;
    // The first bound stays 0.
    EXPECT_EQ(FeedDistribution().bounds[0], 0.0);
    EXPECT_EQ(SecondValueDistribution().bounds[0], 0.0);
    // A null pack must be accepted by both the getter and the setter.
    guiGetDistributionF(nullptr);
    guiSetDistributionL(nullptr);
}

TEST_F(FrameLineColoursTest, DataChecksNeedAValueBeyondTheTolerance) {
    EXPECT_EQ(guiCheckDistributionF(), 0);
    // A largest feed this small still counts as no data.
    GetNcInterpreterState().maxFeed = 1e-11;
    EXPECT_EQ(guiCheckDistributionF(), 0);
    GetNcInterpreterState().maxFeed = 120;
    EXPECT_EQ(guiCheckDistributionF(), 1);
    SecondValueDistribution().dataValue = 0;
    EXPECT_EQ(guiCheckDistributionL(), 0);
    // The size of the value counts and not its sign, so -0.5 is data.
    SecondValueDistribution().dataValue = -0.5;
    EXPECT_EQ(guiCheckDistributionL(), 1);
}

TEST_F(FrameLineColoursTest, DistributionColoursComeFromTheCutColourEntries) {
    tagColorMap* map = slCreateColorMap();
    ASSERT_NE(map, nullptr);
    slColorMap(map);
    // These are the colour-map entries in the order in which the exports return them: 2 for a zero
    // value, 0 for no value, then the five classes. The F export leaves out the first, so f[i]
    // matches entry i + 1 of this list, while L returns all seven.
    const int entries[7] = {2, 0, 8, 1, 3, 5, 4};
    for (int i = 0; i < 7; ++i)
        slChangeColorMap(map, entries[i], static_cast<unsigned char>(10 + i), 0,
                         static_cast<unsigned char>(i));
    // Red is in the low byte and blue sits 16 bits higher. For i = 3 that is 13 | 3 << 16, or
    // 0x3000D.
    auto colour = [](int i) { return static_cast<uint32_t>((10 + i) | (i << 16)); };
    uint32_t f[6] = {}, l[7] = {};
    guiGetDistributionColorF(f);
    guiGetDistributionColorL(l);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f[i], colour(i + 1)) << i;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(l[i], colour(i)) << i;
    // The library must let go of the map before it is destroyed, or it would keep a pointer to
    // freed memory.
    slColorMap(nullptr);
    slDestroyColorMap(map);
}

TEST_F(FrameLineColoursTest, ProjectLoadAppliesTheStartFieldsOnce) {
    KernelParamFields& f = GetParamFields();
    // The fields and the memory size are shared by the process, so copies are taken here and put
    // back at the end.
    const KernelParamFields kept = f;
    const int64_t keptMemory = KernelModelMemory();
    ASSERT_EQ(CreateWorkJigList(0), 0);
    tagWrkJigInterface record;
    ASSERT_EQ(SetDefaultWorkInterface(&record), 0);
    ASSERT_GE(SetWorkItem(0, &record), 0);
    // The same record serves for the jig, under another id.
    record.id = 1;
    ASSERT_GE(SetJigItem(0, &record), 0);
    tagWUD* wud = GetWorkJigList(0);
    ASSERT_NE(wud->works, nullptr);
    ASSERT_NE(wud->jigs, nullptr);

    f.memorySize = 3;
    f.thickness = 0.75;
    guiSetParamFieldsAfterLoadPrj();
    // The field counts in units of 1048576 bytes, so 3 gives 3145728.
    EXPECT_EQ(KernelModelMemory(), 3 * 1048576);
    EXPECT_EQ(wud->works->shape.prec, 0.75);
    EXPECT_EQ(wud->jigs->shape.prec, 0.75);
    // A second call finds both fields used: a thickness set since stays.
    wud->works->shape.prec = 0.3;
    // Clearing the result makes a second use of the field visible: the memory size would return to
    // 3145728 instead of staying 0.
    KernelModelMemory() = 0;
    guiSetParamFieldsAfterLoadPrj();
    EXPECT_EQ(wud->works->shape.prec, 0.3);
    EXPECT_EQ(KernelModelMemory(), 0);

    FreeWorkJigList(0);
    f = kept;
    KernelModelMemory() = keptMemory;
}

} // namespace

namespace {

TEST(FrameColourTableTest, ColoursOfTheCuttingLibraryAsAskedFor) {
    tagColorMap* map = slCreateColorMap();
    ASSERT_NE(map, nullptr);
    slColorMap(map);
    // Entries are filled beyond the 128 that a pack is given, so the limit comes from the export
    // and not from a lack of colours.
    for (int i = 0; i < 130; ++i)
        slChangeColorMap(map, i, static_cast<unsigned char>(i), 1, 2);
    // The number asked for is held between 0 and 128: 200 writes 128 colours, and -3 writes none.
    struct Case {
        int32_t asked;
        int32_t written;
    };
    for (const Case c : {Case{5, 5}, Case{200, 128}, Case{0, 0}, Case{-3, 0}}) {
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->lValue[7] = c.asked;
        // The marker differs from every colour in the map, so an untouched slot can be told from a
        // written one.
        for (uint32_t& colour : pack->crColor)
            colour = 0xABCDEF;
        guiGetColor(pack.get());
        for (int32_t i = 0; i < 128; ++i) {
            // Red, green and blue go from the low byte upwards, so entry 4 with green 1 and blue 2
            // reads 0x20104. Slots from the written count on must still hold the marker.
            const uint32_t want = i < c.written ? static_cast<uint32_t>(i | 1 << 8 | 2 << 16) : 0xABCDEFu;
            ASSERT_EQ(pack->crColor[i], want) << c.asked << " " << i;
        }
    }
    // A null pack must be accepted while a map is set.
    guiGetColor(nullptr);
    slColorMap(nullptr);
    slDestroyColorMap(map);
}

} // namespace

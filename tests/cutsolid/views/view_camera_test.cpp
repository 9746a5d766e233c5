/*
 * Checks the camera fields of a 100 x 100 pixel view by calling the sl functions and reading what
 * they leave in the `SLview` record. Size, zoom and scroll work on two boxes: the base box
 * (`home...`), which keeps zoom and scroll, and the visible box, which is fitted from it to the
 * window's proportions. Calls within a test build on one another, so their order decides the
 * expected numbers. The pick decoder is fed plain arrays and needs no GL; the stock buffers and
 * the dump folder are checked without drawing.
 */
#include "cutsolid/slview.h"
#include "cutsolid/views/viewstate.h"

#include <gtest/gtest.h>

#include "cutsolid/views/glfixture.h"

namespace {

// The window is square, so the 240-unit box fits it unchanged and one pixel covers 2.4 units.
// Building leaves the view not current (`glCurrent` 0), so GL calls need slBeginDraw or
// slMakeCurrentView first.
TEST_F(OffscreenView, BuildGivesTheDefaultCameraAndBox) {
    EXPECT_EQ(view->width, 100);
    EXPECT_EQ(view->height, 100);
    EXPECT_EQ(view->planeIndex, 0);
    EXPECT_EQ(view->rotationOrder, '0');
    EXPECT_EQ(view->stencilStock, 1);
    EXPECT_EQ(view->glCurrent, 0);
    ASSERT_NE(view->gl, nullptr);
    EXPECT_EQ(view->gl->deviceContext, surface);
    EXPECT_DOUBLE_EQ(view->boxLeft, -120.0);
    EXPECT_DOUBLE_EQ(view->boxRight, 120.0);
    EXPECT_DOUBLE_EQ(view->boxBottom, -120.0);
    EXPECT_DOUBLE_EQ(view->boxTop, 120.0);
    EXPECT_DOUBLE_EQ(view->boxNear, 0.0);
    EXPECT_DOUBLE_EQ(view->boxFar, 1200.0);
    EXPECT_DOUBLE_EQ(view->homeFar, 1200.0);
    EXPECT_DOUBLE_EQ(view->pixelsPerUnitX, 100.0 / 240.0);
    EXPECT_DOUBLE_EQ(view->axisLength, 120.0);
    EXPECT_DOUBLE_EQ(view->rotateCentre[0], 0.0);
}

TEST_F(OffscreenView, BuildRefusesNullViewAndSurface) {
    EXPECT_EQ(slBuildView(nullptr, surface, ""), -1);
    // `other` is created but never built, because its one build is refused for want of a surface.
    // Drawing then reports 0 and picking -1, and the view can still be destroyed. Mind the two
    // conventions: slBeginDraw returns 0 on failure, slBeginPick returns 0 on success.
    SLview* other = slCreateView();
    EXPECT_EQ(slBuildView(other, nullptr, ""), -21);
    EXPECT_EQ(slBeginDraw(other, 1), 0);
    EXPECT_EQ(slBeginPick(other, 1, 1), -1);
    EXPECT_EQ(slDestroyView(other), nullptr);
    EXPECT_EQ(slDestroyView(nullptr), nullptr);
}

// The shorter window side keeps the base box's 240 units and the longer side grows in proportion:
// 200 x 100 gives 240 * 200 / 100 = 480 across. Fitting starts from the base box, so that 480 does
// not carry over into the next size.
TEST_F(OffscreenView, ResizeAndZoomFitTheBoxToTheWindow) {
    slSetViewSize(view, 200, 100);
    EXPECT_DOUBLE_EQ(view->boxLeft, -240.0);
    EXPECT_DOUBLE_EQ(view->boxRight, 240.0);
    EXPECT_DOUBLE_EQ(view->boxBottom, -120.0);
    EXPECT_DOUBLE_EQ(view->boxTop, 120.0);
    EXPECT_DOUBLE_EQ(view->pixelsPerUnitY, 100.0 / 240.0);

    slSetViewSize(view, 0, 50); // ignored
    EXPECT_EQ(view->width, 200);
    EXPECT_DOUBLE_EQ(view->boxWidth, 480.0);

    slSetViewSize(view, 100, 300); // tall window: the height grows
    EXPECT_DOUBLE_EQ(view->boxWidth, 240.0);
    EXPECT_DOUBLE_EQ(view->boxHeight, 720.0);

    slSetViewSize(view, 100, 100);
    // Zoom divides the base box too, 240 / 2 = 120 with `homeRight` at 60; otherwise the next
    // resize would undo it.
    slSetViewZoom(view, 2.0);
    EXPECT_DOUBLE_EQ(view->boxWidth, 120.0);
    EXPECT_DOUBLE_EQ(view->boxHeight, 120.0);
    EXPECT_DOUBLE_EQ(view->homeRight, 60.0);
    slSetViewZoom(view, 2.0); // cumulative
    EXPECT_DOUBLE_EQ(view->boxWidth, 60.0);
    // Dividing by 0 or 1e-12 would blow the box up without bound, so such factors leave it as it
    // was.
    for (double ignored : {0.0, 1e-12, 1.0}) {
        slSetViewZoom(view, ignored);
        EXPECT_DOUBLE_EQ(view->boxWidth, 60.0) << ignored;
    }
}

TEST_F(OffscreenView, ScrollMovesBoxAndBaseBoxByFractions) {
    // The fractions are of the box size: 0.25 * 240 = 60 and 0.5 * 240 = 120. A positive x moves
    // the box left, a positive y moves it up.
    slSetViewScroll(view, 0.25, 0.5); // a = 60, b = 120
    EXPECT_DOUBLE_EQ(view->boxLeft, -180.0);
    EXPECT_DOUBLE_EQ(view->boxRight, 60.0);
    EXPECT_DOUBLE_EQ(view->boxBottom, 0.0);
    EXPECT_DOUBLE_EQ(view->boxTop, 240.0);
    EXPECT_DOUBLE_EQ(view->homeLeft, -180.0);
    EXPECT_DOUBLE_EQ(view->homeTop, 240.0);
    slSetViewSize(view, 100, 100); // the base box comes back scrolled
    EXPECT_DOUBLE_EQ(view->boxLeft, -180.0);
}

// The box side is 1.2 x the larger screen extent of the rotated range; the far plane is 5 x max(side, depth).
TEST_F(OffscreenView, PlaneTableChoosesTheRotation) {
    // A negative `side` marks a case whose box size is not checked. For plane 2 the screen shows y
    // (10) and z (50), so the side is 1.2 * 50 = 60.
    struct Case {
        long plane;
        double side;
        double angleX, angleZ;
        int order;
    };
    // Range x 0..100, y 0..10, z 0..50.
    const Case cases[] = {
        {0, 120.0, 0, 0, '0'},    // sees x and y
        {1, 120.0, -90, 0, '0'},  // sees x and z
        {2, 60.0, -90, -90, '0'}, // sees y and z
        {10, 120.0, 0, 0, '0'},   // out of range: XYPLANE
        {-1, 120.0, 0, 0, '0'},   {8, -1, 135, 45, '2'},
    };
    for (const Case& c : cases) {
        // The range is written straight into the record; slSetViewPlane then fits the box to it.
        view->rangeMax[0] = 100;
        view->rangeMax[1] = 10;
        view->rangeMax[2] = 50;
        view->rangeMin[0] = view->rangeMin[1] = view->rangeMin[2] = 0;
        slSetViewPlane(view, c.plane);
        EXPECT_EQ(view->rotationOrder, c.order) << c.plane;
        EXPECT_DOUBLE_EQ(view->angle[0], c.angleX) << c.plane;
        EXPECT_DOUBLE_EQ(view->angle[2], c.angleZ) << c.plane;
        EXPECT_EQ(view->planeIndex, c.plane >= 0 && c.plane <= 9 ? c.plane : 0);
        if (c.side > 0) {
            EXPECT_NEAR(view->boxWidth, c.side, 1e-9) << c.plane;
        }
        EXPECT_DOUBLE_EQ(view->rotateCentre[2], 25.0);
    }
}

TEST_F(OffscreenView, DeepRangePushesTheFarPlane) {
    // The side follows x and y, 1.2 * 10 = 12, while the depth of 1000 counts for the far plane: 5
    // * max(12, 1000) = 5000.
    slSetViewRange(view, 10, 10, 1000, 0, 0, 0); // no context current: only the box changes
    EXPECT_NEAR(view->boxWidth, 12.0, 1e-12);
    EXPECT_NEAR(view->boxFar, 5000.0, 1e-9);
    EXPECT_DOUBLE_EQ(view->rotateCentre[2], 500.0);
    slSetViewAngle(view, 1, 2, 3); // no box update
    double x = 0, y = 0, z = 0;
    slGetViewAngle(view, &x, &y, &z);
    EXPECT_EQ(x + y + z, 6.0);
    EXPECT_NEAR(view->boxWidth, 12.0, 1e-12);
}

TEST(ViewPick, NearestOfTheFirstSixteenRecordsWins) {
    // Records: name count, min depth, max depth, names.
    const uint32_t tie[] = {1, 50, 60, 11, 1, 50, 55, 22};
    // Both nearest depths are 50, so the earlier record stays; the smaller maximum depth of the
    // second (55 against 60) does not break the tie.
    EXPECT_EQ(slPickResultFromBuffer(tie, std::size(tie), 2), 11);
    const uint32_t nearerLater[] = {2, 90, 95, 0xFFFFFFFFu, 3, 1, 10, 12, 4, 0xFFFFFFFFu};
    // The first record has two names and takes five words, so the second starts at index 5. A
    // reader has to step by 3 + name count.
    EXPECT_EQ(slPickResultFromBuffer(nearerLater, std::size(nearerLater), 2), 4);
    // Unsigned comparison: a depth above 2^31 is far, not negative.
    const uint32_t unsignedDepth[] = {1, 0x90000000u, 0x90000000u, 5, 1, 0x10000000u, 0x10000000u, 6};
    EXPECT_EQ(slPickResultFromBuffer(unsignedDepth, std::size(unsignedDepth), 2), 6);
    EXPECT_EQ(slPickResultFromBuffer(tie, std::size(tie), 0), 0);
    EXPECT_EQ(slPickResultFromBuffer(tie, std::size(tie), -1), 0); // overflowed selection buffer

    std::vector<uint32_t> twenty;
    for (uint32_t r = 0; r < 20; ++r) {
        // Among records 0 to 15 the nearest is the last, 1000 - 15 = 985, named 115. Record 17 has
        // depth 1 and would give 117 if it were read.
        const uint32_t depth = r == 17 ? 1u : 1000u - r;
        twenty.insert(twenty.end(), {1u, depth, depth, 100u + r});
    }
    EXPECT_EQ(slPickResultFromBuffer(twenty.data(), twenty.size(), 20), 115); // record 17 is not read
    // A record running past the buffer is not read.
    EXPECT_EQ(slPickResultFromBuffer(nearerLater, 6, 2), 0xFFFFFFFF);
}

TEST_F(OffscreenView, StockBuffersFollowTheWindowSize) {
    EXPECT_EQ(slBuildBassViewBuf(nullptr, 1), -1);
    ASSERT_EQ(slBuildBassViewBuf(view, 12), 0);
    EXPECT_EQ(view->diagonal, 143); // (int)(sqrt(101² + 101²) + 1)
    for (int i = 0; i < kSLviewBufSlots; ++i) {
        ASSERT_NE(view->stockBuf[i], nullptr) << i;
        // The pixel arrays hold (width + 1) * (height + 1) cells and the square ones `diagonal`
        // squared, so the last index of each is written.
        view->stockBuf[i]->pixelBuf2[101 * 101 - 1] = 7; // whole arrays are there (ASan checks)
        view->stockBuf[i]->squareBuf2[143 * 143 - 1] = 7;
    }
    EXPECT_EQ(view->mdlCmpBuf[0], nullptr);
    ASSERT_EQ(slBuildBassViewBuf(view, 0), 0);
    for (SLviewbuf* slot : view->stockBuf)
        EXPECT_EQ(slot, nullptr);

    // The compare buffers are built when this flag is set, one per requested slot like the stock
    // buffers, and each kind has its own destroy call.
    view->buildMdlCmpBuf = 1;
    ASSERT_EQ(slBuildBassViewBuf(view, 2), 0);
    EXPECT_NE(view->stockBuf[1], nullptr);
    EXPECT_EQ(view->stockBuf[2], nullptr);
    ASSERT_NE(view->mdlCmpBuf[1], nullptr);
    static_cast<unsigned char*>(view->mdlCmpBuf[1])[143 * 143 * kSLmdlCmpCellBytes - 1] = 1;
    EXPECT_EQ(slDestroyBassViewMdlCmpBuf(view), 0);
    EXPECT_EQ(view->mdlCmpBuf[0], nullptr);
    EXPECT_NE(view->stockBuf[0], nullptr);
    EXPECT_EQ(slDestroyBassViewBuf(view), 0);
    EXPECT_EQ(view->stockBuf[0], nullptr);
}

TEST_F(OffscreenView, DumpFolderIsTruncatedTo259Characters) {
    std::wstring longFolder(300, L'd');
    slSetViewDump(view, longFolder.data());
    EXPECT_EQ(std::wcslen(view->dumpFolder), 259u);
    // Null keeps the folder set before instead of clearing it.
    slSetViewDump(view, nullptr);
    EXPECT_EQ(std::wcslen(view->dumpFolder), 259u);
    slSetViewDump(view, const_cast<wchar_t*>(L"/tmp/dumps"));
    EXPECT_STREQ(view->dumpFolder, L"/tmp/dumps");
}

} // namespace

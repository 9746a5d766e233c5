// The view table: six main windows and three previews, each range filled from its lowest empty slot.

#include "nckernel/views/KernelView.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(KernelViewTable, MainWindowsAndPreviewsTakeTheirOwnSlots) {
    DestroyAllKernelViews();
    for (int i = 0; i < kKernelMainViews; ++i)
        EXPECT_EQ(CreateKernelView(false), i);
    EXPECT_EQ(CreateKernelView(false), -1); // a seventh main window
    EXPECT_EQ(CreateKernelView(true), 6);
    EXPECT_EQ(GetKernelViewTable().live, 7);
    EXPECT_EQ(GetKernelView(9), nullptr);
    EXPECT_EQ(DestroyKernelView(2), 0);
    EXPECT_EQ(DestroyKernelView(2), -1);
    EXPECT_EQ(CreateKernelView(false), 2);
    GetKernelViewTable().active = 3;
    DestroyAllKernelViews();
    EXPECT_EQ(GetKernelViewTable().live, 0);
    EXPECT_EQ(GetKernelViewTable().active, -1);
}

TEST(KernelViewTable, FinestScaleIsTheLargestOfTheViews) {
    DestroyAllKernelViews();
    FinestViewScale() = 7.0;
    EXPECT_EQ(UpdateFinestViewScale(), 0);
    EXPECT_EQ(FinestViewScale(), 7.0); // no views: unchanged
    for (int i = 0; i < 6; ++i)
        CreateKernelView(false);
    const double scales[6] = {2.0, 9.0, -1.0, 3.0, 4.0, 5.0};
    for (int i = 0; i < 6; ++i)
        GetKernelView(i)->scale[0] = scales[i];
    EXPECT_EQ(UpdateFinestViewScale(), 1);
    EXPECT_EQ(FinestViewScale(), 9.0);
    GetKernelView(5)->scale[0] = 12.0;
    UpdateFinestViewScale();
    EXPECT_EQ(FinestViewScale(), 12.0);
    for (int i = 0; i < 5; ++i)
        DestroyKernelView(i);
    EXPECT_EQ(UpdateFinestViewScale(), 0);
    EXPECT_EQ(FinestViewScale(), 12.0); // view 5 alone still counts
    DestroyAllKernelViews();
}

TEST(KernelViewZoom, BoxFitsTheWindowsAspectAndZoomsAboutItsCentre) {
    const struct {
        double factor;
        double width, height; // of the current box afterwards
        double homeWidth;     // of the home box afterwards
    } cases[] = {
        {1.0, 20, 10, 10}, // 10 by 10 in a 400 by 200 window: widened to the window's 2:1
        {2.0, 10, 5, 5},   // zoomed in: half the visible width and height, the home box too
        {0.0, 20, 10, 10}, // a factor below 1e-7 counts as 1
        {1e-8, 20, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        QxViewCtx view;
        view.windowWidth = 400;
        view.windowHeight = 200;
        const double box[6] = {-5, 5, 0, 5, 15, 30};
        std::copy(box, box + 6, view.currentBox);
        std::copy(box, box + 6, view.homeBox);
        ZoomView(&view, c.factor);
        EXPECT_DOUBLE_EQ(view.currentBox[3] - view.currentBox[0], c.width);
        EXPECT_DOUBLE_EQ(view.currentBox[4] - view.currentBox[1], c.height);
        EXPECT_DOUBLE_EQ((view.currentBox[0] + view.currentBox[3]) / 2, 0); // centre kept
        EXPECT_DOUBLE_EQ((view.currentBox[1] + view.currentBox[4]) / 2, 10);
        EXPECT_DOUBLE_EQ(view.currentBox[2], 0); // depth untouched
        EXPECT_DOUBLE_EQ(view.currentBox[5], 30);
        EXPECT_DOUBLE_EQ(view.homeBox[3] - view.homeBox[0], c.homeWidth);
        EXPECT_DOUBLE_EQ(view.boxSize[0], c.width);
        EXPECT_DOUBLE_EQ(view.scale[0], 400 / c.width);
        EXPECT_DOUBLE_EQ(view.scale[1], 200 / c.height);
        EXPECT_EQ(view.viewport[1], 400);
        EXPECT_EQ(view.viewport[3], 200);
    }
    // A window without height, or a degenerate box, changes nothing or scales by 1.
    QxViewCtx flat;
    flat.windowWidth = 400;
    flat.currentBox[3] = 10;
    ZoomView(&flat, 2.0);
    EXPECT_EQ(flat.currentBox[3], 10);
    EXPECT_EQ(flat.scale[0], 0);
    QxViewCtx empty;
    empty.windowWidth = empty.windowHeight = 100;
    ZoomView(&empty, 1.0);
    EXPECT_EQ(empty.scale[0], 1.0);
    EXPECT_EQ(empty.scale[1], 1.0);
    ZoomView(nullptr, 1.0);
}

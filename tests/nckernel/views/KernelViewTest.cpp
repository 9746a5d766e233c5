// The view table: six main windows and three previews, each range filled from its lowest empty slot.

#include "nckernel/views/KernelView.h"

#include <gtest/gtest.h>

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

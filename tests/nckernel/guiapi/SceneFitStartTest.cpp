// After the kernel start a main view is fitted to the kernel's scene box, not to a default cube.

#include "nckernel/coords/ViewFit.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/workactions/WorkJigExtents.h"

#include "nckernel/guiapi/FrameTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Puts a known 300 by 50 by 10 box into the shared scene extent while a kernel is up, then resets
// a fresh view and reads the fit back. The scene source and extent are global state, so both are
// cleared before and after.
TEST(SceneFitStart, MainViewsFitToTheScenesBoxAfterTheStart) {
    SetViewSceneSource({});
    ClearSceneExtent();
    {
        FrameKernel kernel(kFieldVorn);
        ASSERT_EQ(kernel.initResult, 0);
        const double lo[3] = {0, 0, 0}, hi[3] = {300, 50, 10};
        WidenSceneExtent(lo, hi);
        DestroyAllKernelViews();
        QxViewCtx* view = GetKernelView(CreateKernelView(false));
        ASSERT_NE(view, nullptr);
        SetViewSize(view, 100, 100);
        view->posture = 0;
        ASSERT_EQ(ResetViewTransform(view), 0);
        // The width is 1.2 times the 300 long x side; the centre is 300 / 2, 50 / 2.
        EXPECT_NEAR(view->currentBox[3] - view->currentBox[0], 360.0, 1e-9);
        EXPECT_NEAR(view->rotateCentre[0], 150.0, 1e-9);
        EXPECT_NEAR(view->rotateCentre[1], 25.0, 1e-9);
        DestroyAllKernelViews();
    }
    SetViewSceneSource({});
    ClearSceneExtent();
}

} // namespace

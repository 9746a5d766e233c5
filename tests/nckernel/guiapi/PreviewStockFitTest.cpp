// The stock-editing previews fit to the edited stock's body with the origin inside.

#include "StockSlotFixture.h"

#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PreviewScene.h"
#include "nckernel/views/ViewCamera.h"
#include "nckernel/workactions/StockErasePick.h"

#include <gtest/gtest.h>

namespace {

class PreviewStockFit : public stockslots::StockSlotTest {};

TEST_F(PreviewStockFit, TheEditedStocksBodyWithTheOriginInside) {
    // 100 x 80 x 50 standing on Z 30.
    ASSERT_EQ(stockslots::BuildBoxAt(2, {0, 0, 30}, 100, 80, 50, 1), 0);
    double lo[3] = {}, hi[3] = {};
    GetStockSlotMinMax(2, lo, hi, nullptr);
    ASSERT_NEAR(lo[0], 0, 1e-3);
    ASSERT_NEAR(hi[2], 80, 1e-3);

    DestroyAllKernelViews();
    ASSERT_EQ(CreateKernelView(true), 6);
    QxViewCtx* view = GetKernelView(6);
    SetViewSize(view, 100, 100);
    ASSERT_EQ(InitPreviewView(view, 6, kPreviewWorkEdit), 0);
    CurrentEditStock() = 2;
    view->posture = 5;
    ASSERT_EQ(FitPreview(6, 0, kPreviewWorkEdit, 1), 0);
    // The body runs over x 0 to 100, y 0 to 80, z 30 to 80; with the origin taken in, z from 0.
    EXPECT_NEAR(view->rotateCentre[0], 50, 1e-3);
    EXPECT_NEAR(view->rotateCentre[1], 40, 1e-3);
    EXPECT_NEAR(view->rotateCentre[2], 40, 1e-3);
    EXPECT_EQ(view->posture, GetNcMachineSettings().lathe != 0 ? 7 : 3);

    // Without a stock body the shared box is used as it stands.
    CurrentEditStock() = 5;
    view->posture = 5;
    ASSERT_EQ(FitPreview(6, 0, kPreviewWorkErase, 0), 0);
    EXPECT_EQ(view->posture, 5);
    CurrentEditStock() = 0;
    DestroyAllKernelViews();
}

} // namespace

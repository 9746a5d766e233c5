#pragma once

// The stock of the measurement tests: a box of 100 x 100 x 50 (X and Y 0 to 100, Z -50 to 0) in
// slot 0 with a slot 10 wide and 5 deep cut along X at Y50 (walls at Y45 and Y55, floor at Z-5),
// an empty pick list, no standard point and a cleared measurement.

#include "StockSlotFixture.h"

#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/views/Measure.h"

namespace stockslots {

class MeasureStockTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        double* sp = GetNcInterpreterState().standardPoint;
        sp[0] = sp[1] = sp[2] = 0.0;
        ClearMeasureState();
        FreePickList();
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
        Cut(-10, 50, 50, -10, 50, 5, kStockMoveRapid);
        Cut(-10, 50, 5, -10, 50, -5, kStockMoveCut);
        Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
        slBassThreadPoolWait();
    }
    void TearDown() override {
        ClearMeasureState();
        FreePickList();
        StockSlotTest::TearDown();
    }
};

} // namespace stockslots

// The simulation end to end: the sample mill, a tool file with T1 FLAT D10 and a 100 x 100 x 50 box
// stock; the program runs continuously and every move reaches the stock through the per-move cut.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <string>

namespace {

constexpr const char* kProgram = "O0001\n"
                                 "G90 G54 G17 G40 G80\n"
                                 "T1 M06\n"
                                 "S3000 M03\n"
                                 "G00 X-10. Y50. Z5.\n"
                                 "G01 Z-5. F500\n"
                                 "X110.\n"
                                 "G00 Z50.\n"
                                 "M30\n";

class StockCutAlongMoveTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        // The machine load builds the set-up's default work: on the coarse grid.
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // The box over X0-100 Y0-100 Z-50-0 in slot 0, the stock of the set-up's default work 0.
    void BuildBox() {
        if (GetWorkJigList(0) == nullptr) {
            ASSERT_EQ(CreateWorkJigList(0), 0);
        }
        slSetPrimitiveAttr(0, 0, -50, 0);
        tagfacets* box = slBoxFacets(100, 100, 50);
        slSetPrimitiveAttr(0, 0, 0, 0);
        WorkShapeRecord shape;
        shape.shapeCode = 1;
        shape.precisionLevel = 1; // the coarsest grid: tolerances follow the pitch
        shape.facets = box;
        ASSERT_EQ(GetKernelStockHooks().buildFromWork(0, &shape), 0);
        slDestroyFacets(box);
    }

    // Runs the program on a fresh box; the box's volume before the run.
    double Run() {
        EXPECT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        BuildBox();
        const double before = slVolumeBass(GetStockSlot(0)->bass);
        LoadText(kProgram);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 0});
        contexec();
        slBassThreadPoolWait();
        return before;
    }
};

TEST_F(StockCutAlongMoveTest, ContinuousRunCutsTheSlot) {
    for (const bool async : {false, true}) {
        SCOPED_TRACE(async);
        slBassThreadPoolInit(async ? 4 : 1);
        SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
        const double before = Run();
        ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
        EXPECT_EQ(ActiveToolCurrentChannel()->number, 1);
        const SLbass* bass = GetStockSlot(0)->bass;
        const double pitch = bass->dTileSize;
        // The box is 500,000 to its pitch; the cut's surfaces are the floor 10 x 100 and two walls
        // 5 x 100.
        EXPECT_NEAR(before, 500000, 100 * 100 * 2 * pitch);
        EXPECT_NEAR(before - slVolumeBass(bass), 5000, (10 * 100 + 2 * 5 * 100) * pitch);
        FreeStockSlots();
    }
}

TEST_F(StockCutAlongMoveTest, NothingIsCutWhileTheRunDoesNotCut) {
    slBassThreadPoolInit(1);
    GetGuiSimSettings().solidCut = 0;
    const double before = Run();
    EXPECT_EQ(slVolumeBass(GetStockSlot(0)->bass), before);
}

} // namespace

// The sample two-axis lathe end to end: a tool file with one turning tool, a bar on the spindle
// axis, and a program that turns it; what the bar loses is worked by hand from the pass.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltoollib.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>

namespace {

class StockCutLatheRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20, SIM_SAMPLES_DIR L"/machines/lathe_2axis.mch"), 0);
        slBassThreadPoolInit(1);
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void BuildBar() {
        slSetPrimitiveAttr(0, 0, -100, 0);
        tagfacets* bar = slCylinderFacets(40, 100);
        slSetPrimitiveAttr(0, 0, 0, 0);
        WorkShapeRecord shape;
        shape.shapeCode = 1;
        shape.precisionLevel = 2;
        shape.facets = bar;
        ASSERT_EQ(GetKernelStockHooks().buildFromWork(0, &shape), 0);
        slDestroyFacets(bar);
    }
    double RunTurn(const std::string& tool, const std::string& program) {
        EXPECT_EQ(LoadToolFile(0, WriteFile("lathe.tol", tool).c_str(), false), 0);
        tagToolList* t = qxlGetToolList(ToolChannelMagazine(0), 1, L'T');
        EXPECT_NE(t, nullptr);
        if (t == nullptr) return 0;
        t->biteshape = qxlCreateBiteShape();
        EXPECT_EQ(qxlBuildBiteShape(t->biteshape, 0, 0, t), 0);
        GetToolChannel(0)->current.tool = t;
        BuildBar();
        const double before = slVolumeBass(GetStockSlot(0)->bass);
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 0});
        contexec();
        slBassThreadPoolWait();
        return before - slVolumeBass(GetStockSlot(0)->bass);
    }
};

// Passes of outer turning tools on the bar of diameter 40 (Z -100 to 0), X programmed as a diameter.
// The tool is as the turning-tool dialog gives it by default, setting angle 180: a square insert of
// side 12.7 and nose 0.8 set square to the axis (insert angle 90), its nose direction 4 (3 on the
// machine: the programmed point is the nose's corner toward the axis and toward the chuck). A
// right-hand tool lies above and behind its nose (+X, +Z) and turns toward the chuck; a left-hand
// tool (direction 3, 4 on the machine) lies toward -Z and turns away from it. By hand: an outer pass
// from 40 to 30 over 50 takes pi/4 (40^2 - 30^2) 50; a facing pass 2 into the end face the disc
// pi 20^2 2 (the nose's fillets leave a few mm3).
TEST_F(StockCutLatheRunTest, OuterToolsCutOutsideTheBarOnTheirOwnSide) {
    constexpr double kPi = 3.141592653589793;
    struct Case {
        const char* what;
        const char* tool;
        const char* program;
        double removed;
    };
    const Case cases[] = {
        {"right hand, outer pass toward the chuck",
         "T1 180 4 RIGHTBITE OUTERCUT 4 90 30 25 100 12 30 S 12.7 0.8\r\n",
         "G00 X44. Z2.\nG01 X30. F0.2\nZ-50.\nG00 X60.\nM30\n", kPi / 4 * (1600 - 900) * 50},
        {"right hand, facing toward the axis",
         "T1 180 4 RIGHTBITE OUTERCUT 4 90 30 25 100 12 30 S 12.7 0.8\r\n",
         "G00 X44. Z-2.\nG01 X0. F0.2\nG00 Z5.\nM30\n", kPi * 400 * 2},
        {"left hand, outer pass away from the chuck",
         "T1 180 4 LEFTBITE OUTERCUT 3 90 30 25 100 12 30 S 12.7 0.8\r\n",
         "G00 X44. Z-102.\nG01 X30. F0.2\nZ-50.\nG00 X60.\nM30\n", kPi / 4 * (1600 - 900) * 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double removed = RunTurn(c.tool, c.program);
        const double pitch = GetStockSlot(0)->bass->dTileSize;
        EXPECT_NEAR(removed, c.removed, 0.01 * c.removed) << "pitch " << pitch;
        FreeStockSlots();
        GetToolChannel(0)->current.tool = nullptr;
    }
}

} // namespace

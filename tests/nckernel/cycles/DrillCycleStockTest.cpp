// Drilling end to end: a G81 program runs continuously on the drilling mill with a flat D10 tool
// and a box stock; each hole takes a cylinder of radius 5 and depth 10 out of the stock, and every
// hole enters the kernel's hole list.

#include "DrillTestKernel.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;

class DrillCycleStockTest : public DrillKernelTest {
protected:
    // The box over X0-100 Y0-60 Z-30-0 in slot 0 on the given grid level.
    void BuildBox(int32_t precision) {
        ASSERT_EQ(stockslots::BuildBoxAt(0, {0, 0, -30}, 100, 60, 30, precision), 0);
    }
};

TEST_F(DrillCycleStockTest, EachHoleRemovesItsCylinder) {
    slBassThreadPoolInit(1);
    ASSERT_EQ(LoadToolFile(0, WriteFile("flat.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    BuildBox(1);
    const double before = slVolumeBass(GetStockSlot(0)->bass);
    LoadText("G90 G00 X0 Y0 Z50.\n"
             "T1 M06\n"
             "S3000 M03\n"
             "G00 X20. Y30. Z20.\n"
             "G99 G81 X20. Y30. Z-10. R2. F200\n"
             "X50.\n"
             "G98 X80.\n"
             "G80\n"
             "M30\n");
    ResetInterpreterRun();
    ResetKernelHoleList();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    SetStockCutStart(qxpos{0, 0, 0});
    contexec();
    slBassThreadPoolWait();
    const double removed = before - slVolumeBass(GetStockSlot(0)->bass);
    const double hole = kPi * 5.0 * 5.0 * 10.0;
    EXPECT_NEAR(removed, 3 * hole, 0.01 * 3 * hole);
    FreeStockSlots();

    // One hole per drilling feed, at the programmed positions.
    std::vector<double> xs;
    for (long i = 0;; ++i) {
        tagHole* h = nullptr;
        ASSERT_EQ(GetHoleListEntry(i, kHoleSelectAll, nullptr, &h), 0);
        if (h == nullptr) break;
        xs.push_back(h->programmed.x);
        EXPECT_NEAR(h->programmed.y, 30.0, 1e-9);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 20.0, 1e-9);
    EXPECT_NEAR(xs[1], 50.0, 1e-9);
    EXPECT_NEAR(xs[2], 80.0, 1e-9);
}

// The sample program on the sample mill with the sample tools: six holes of three cycles, each drilled
// by the cycle and entered in the hole list.
class SampleDrillingTest : public DrillKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
};

TEST_F(SampleDrillingTest, SampleProgramDrillsItsHoles) {
    ASSERT_EQ(LoadToolFile(0, SIM_SAMPLES_DIR L"/tools/sample.tol", false), 0);
    drilltest::Moves().clear();
    ASSERT_EQ(LoadNcProgram(SIM_SAMPLES_DIR L"/nc/O3000.nc"), 0);
    ResetInterpreterRun();
    ResetKernelHoleList();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    contexec();
    std::vector<std::array<double, 3>> bottoms;
    for (const drilltest::Move& m : CycleMoves())
        if (m.kind == 3 && m.at[2] < 0) bottoms.push_back(m.at);
    const std::vector<std::array<double, 3>> want = {{10, 10, -5}, {25, 10, -5}, {40, 10, -5},
                                                     {10, 20, -8}, {25, 20, -8}, {60, 20, -10}};
    EXPECT_EQ(bottoms, want);
    // Every hole is in the hole list once: the feed out of G85 retraces its feed in and makes no
    // second hole the other way.
    std::set<std::pair<double, double>> positions;
    size_t entries = 0;
    tagHole* h = nullptr;
    for (long i = 0; GetHoleListEntry(i, kHoleSelectAll, nullptr, &h) == 0 && h != nullptr; ++i, h = nullptr) {
        positions.insert({h->programmed.x, h->programmed.y});
        ++entries;
    }
    EXPECT_EQ(entries, 6u);
    const std::set<std::pair<double, double>> programmed = {{10, 10}, {25, 10}, {40, 10},
                                                            {10, 20}, {25, 20}, {60, 20}};
    EXPECT_EQ(positions, programmed);
    EXPECT_NEAR(GetMoveTotals().dwellTime, 2 * 0.5 / 60.0, 1e-12);
}

} // namespace


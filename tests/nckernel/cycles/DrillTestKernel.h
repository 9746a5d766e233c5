#pragma once

// A vertical mill with the drilling cycles bound (tests/data/nckernel/cycles/drill_mill.mch) behind
// the whole kernel: programs run continuously and every motion record is kept as it reaches the
// kernel's record consumer.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/HoleReport.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../guiapi/BoxStock.h"
#include "../workactions/WorkTestSupport.h"
#include "CycleTestWork.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace drilltest {

// A straight record: move type, display class and end point.
struct Move {
    int kind = 0;
    int pathClass = 0;
    std::array<double, 3> at{};
};

inline std::vector<Move>& Moves() {
    static std::vector<Move> moves;
    return moves;
}

inline void KeepStraightRecords(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (kind == 4 && count == 3) {
        const double* v = b.values.data() + b.read;
        Moves().push_back(Move{motionKind, pathClass, {v[0], v[1], v[2]}});
    }
    ApplyMotionRecord(kind, motionKind, pathClass);
}

inline std::wstring MachinePath() {
    return SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_mill.mch";
}

// kind, x, y, z of each expected record.
using WantMoves = std::vector<std::array<double, 4>>;

inline void ExpectCycleMoves(const std::vector<drilltest::Move>& got, const WantMoves& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].kind, static_cast<int>(want[i][0])) << "record " << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(got[i].at[k], want[i][k + 1], 1e-9) << "record " << i << " axis " << k;
    }
}

// One hole at (x, y) from the level `from`, R level 2, bottom -5, back to `to`.
inline void AddHole(WantMoves& w, int mark, double x, double y, double from, double to, int returnKind = 5) {
    w.push_back({5, x, y, from});
    w.push_back({static_cast<double>(mark), x, y, from});
    w.push_back({5, x, y, 2});
    w.push_back({3, x, y, -5});
    w.push_back({static_cast<double>(returnKind), x, y, 2});
    if (to != 2) w.push_back({5, x, y, to});
}

} // namespace drilltest

class DrillKernelTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        // The machine load builds the set-up's work: its stock only for the tests of the work, on
        // the coarse grid.
        if (WorkHasStock())
            CoarseWork(0);
        else
            WorkWithoutStock(0);
        ASSERT_EQ(samplemill::SetUp(0x20, drilltest::MachinePath()), 0);
        SetMotionRecordConsumer(drilltest::KeepStraightRecords);
    }
    virtual bool WorkHasStock() const { return false; }
    // In place of SetUp: the boring mill (its quill W beside Z) as edit gives it, written to fileName,
    // with its records to consumer.
    template <typename Edit>
    void SetUpBoringMill(const char* fileName, MotionRecordConsumer consumer, Edit edit) {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        WorkWithoutStock(0);
        std::string machine = ReadBytes(SIM_TEST_DATA_DIR L"/nckernel/cycles/drill_boring.mch");
        edit(machine);
        ASSERT_EQ(samplemill::SetUp(0x20, WriteFile(fileName, machine)), 0);
        SetMotionRecordConsumer(consumer);
    }
    // The machine axis of a letter, or -1.
    static int MachineAxisOf(wchar_t letter) {
        const NcMachineAxes& m = GetNcMachineAxes();
        for (int i = 0; i < kNcAxisCount; ++i)
            if (m.axes[i].letter == letter) return i;
        return -1;
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }

    // Runs the program from the origin; the totals start from zero.
    void Run(const std::string& program) {
        drilltest::Moves().clear();
        GetMoveTotals() = MoveTotals{};
        LoadText(program);
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }

    // Runs the program from the origin with a D6 tool as T1 and a D8 as T2; the hole list starts empty.
    void RunHoles(const std::string& program) {
        ASSERT_EQ(
            LoadToolFile(0, WriteFile("drill.tol", "T1 FLAT 6 50 20\r\nT2 FLAT 8 50 20\r\n").c_str(), false),
            0);
        drilltest::Moves().clear();
        LoadText(program);
        ResetInterpreterRun();
        ResetKernelHoleList();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        contexec();
    }

    // The records the cycles wrote: cycle moves and hole markers.
    static std::vector<drilltest::Move> CycleMoves() {
        std::vector<drilltest::Move> out;
        const PathClassSettings& classes = GetPathClassSettings();
        for (const drilltest::Move& m : drilltest::Moves())
            if (m.pathClass == classes.cycle || m.pathClass == classes.reset) out.push_back(m);
        return out;
    }
};

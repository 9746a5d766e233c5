// Loading a mill after a lathe in the same session: nothing of the lathe (its ZX plane, diameter
// programming, the turning tool's offset) may carry over into the mill's programs.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"

#include "../support/NcKernelTestSupport.h"

#include <string>
#include <vector>

namespace machinechange {

struct Move {
    int code;
    std::vector<double> values;
};

std::vector<Move> g_moves;

void Keep(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    const int count = static_cast<int>(b.write - b.read) - 1;
    if (motionKind == 3)
        g_moves.push_back(
            {kind * 100 + count, {b.values.begin() + b.read, b.values.begin() + b.read + count}});
    ApplyMotionRecord(kind, motionKind, pathClass);
}

class MachineChangeTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        CloseMotionFile();
        GetNcKernelSettings().motionFilePath.clear();
        GetNcChannelTable() = NcChannelTable{};
        ResetCoordinateState();
        ResetWorkCoordinateTable();
        ResetMotionState();
        SetMotionRecordConsumer(Keep);
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        CloseMotionFile();
        LoadMachineFile(nullptr);
        DestroyControllerObject();
        GetControllerSelection().installedEvaluator = nullptr;
        NcKernelTest::TearDown();
    }
    void Load(const char* machine) {
        ASSERT_EQ(
            LoadMachineFile(
                (std::wstring(SIM_SAMPLES_DIR L"/machines/") + platform::WideFromNative(machine)).c_str()),
            0);
        GetRunControlState().machineReady = 1;
    }
    void Run(const std::string& program) {
        LoadText(program);
        treset_sw(0);
        g_moves.clear(); // the reset's start records are not the program's moves
        for (int i = 0; i < 4 && !GetRunControlState().programEnd; ++i)
            contexec();
    }
};

// Straight from the lathe to the mill, and with the machine unloaded in between (the unload keeps
// the lathe's settings until the next machine is read).
TEST_F(MachineChangeTest, MillAfterALatheRunsInTheXyPlane) {
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "unloaded in between" : "straight after");
        Load("lathe_2axis.mch");
        // Turning offset 1 shifts the tool by X 4 (a diameter: 2 on the radius) and Z 3.
        double* x = LatheOffsetCell(1, LatheColumn::XGeometry);
        double* z = LatheOffsetCell(1, LatheColumn::ZGeometry);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(z, nullptr);
        *x = 4.0;
        *z = 3.0;
        Run("%\nO1\nG00 X40. Z5.\nT0101\nG01 X20. Z-10. F0.2\nM30\n%\n");
        ASSERT_EQ(ActivePlane(), 11) << "the lathe's own plane";
        ASSERT_EQ(GetCoordinateState().DiameterProgramming, 1);
        ASSERT_NE(GetLatheOffsetState().LatheToolOffsetVector[2], 0.0)
            << "the T word took the turning offset";
        if (unload) ASSERT_EQ(LoadMachineFile(nullptr), 0);

        Load("vertical_mill_3axis.mch");
        EXPECT_EQ(GetNcMachineSettings().lathe, 0);
        EXPECT_EQ(GetCoordinateState().DiameterProgramming, 0);
        // A half circle clockwise about (10, 0) in XY; X is no diameter, so it ends at X 20.
        Run("%\nO2\nG90 G00 X0 Y0 Z0\nG02 X20. Y0 I10. J0 F100\nM30\n%\n");
        EXPECT_EQ(ActivePlane(), 10);
        EXPECT_EQ(GetNcInterpreterState().feedPerRevolution, 0);
        ASSERT_EQ(g_moves.size(), 1u);
        EXPECT_EQ(g_moves[0].code, 512);
        // End, then centre, in the plane's coordinates.
        const std::vector<double> arc(g_moves[0].values.begin(), g_moves[0].values.begin() + 4);
        EXPECT_EQ(arc, (std::vector<double>{20, 0, 10, 0}));
        const double* p = GetNcPositionState().program;
        EXPECT_EQ((std::vector<double>{p[0], p[1], p[2]}), (std::vector<double>{20, 0, 0}));
        for (double v : GetLatheOffsetState().LatheToolOffsetVector)
            EXPECT_EQ(v, 0.0);
    }
}

} // namespace machinechange

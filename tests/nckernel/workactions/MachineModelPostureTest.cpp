// Where the sample mill's model stands during a run: the spindle's set point the tool's reach above
// the programmed tip, so that the model's tool touches the work where the program cuts; the axes in
// machine coordinates, work offset included, from the initial posture on; and the shipped sample
// programs within the strokes.
#include "machmodel/machmodel.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelMotion.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolform.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "MachineModelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"

#include <cmath>
#include <string>

namespace {

const std::wstring kPostureModel = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";
const std::wstring kPostureTools = std::wstring(L"" SIM_SAMPLES_DIR) + L"/tools/sample.tol";

class MachineModelPostureTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        ASSERT_EQ(samplemill::SetUp(0x20), 0);
        ASSERT_GE(LoadMachineModel(kPostureModel.c_str()), 0);
        tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
        ASSERT_NE(work, nullptr);
        ASSERT_EQ(AttachWorkJigToMachineModel(0, kKindWork, work), 0);
    }
    void TearDown() override {
        UnloadMachineModel();
        for (int s = 0; s < kWudCount; ++s)
            FreeWorkJigList(s);
        samplemill::TearDown();
        NcKernelTest::TearDown();
    }
    void RunLoaded() {
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 0});
        contexec();
    }
    void Run(const std::string& program) {
        LoadText(program);
        RunLoaded();
    }
    // The model's tool tip (the origin of the mounted tool) in the coordinates of the work: less
    // where the model put the work's origin.
    static qxpos ModelToolTipOnWork() {
        const long slot = GetKernelMachineModel().slot;
        const long tool = vmlGetSpecCompID(slot, 0x8000000u);
        EXPECT_GT(tool, 0) << "a tool is mounted on the model";
        const long work = vmlGetSpecCompID(slot, 0x80000000u);
        EXPECT_GT(work, 0) << "the work is on the model";
        const tagWrkJigItem* item = FindWorkJigItem(kKindWork, 0);
        EXPECT_NE(item, nullptr);
        if (item == nullptr) return qxpos{};
        qxpos tip{}, at{};
        tagSLm4x4s ignored;
        EXPECT_EQ(vmlGetVmCompGravPos(slot, tool, &tip, &ignored), 0);
        EXPECT_EQ(vmlGetVmCompGravPos(slot, work, &at, &ignored), 0);
        return qxpos{tip.x - (at.x - item->pos.x), tip.y - (at.y - item->pos.y),
                     tip.z - (at.z - item->pos.z)};
    }
    static void ExpectNear(const qxpos& at, double x, double y, double z) {
        EXPECT_NEAR(at.x, x, 1e-6);
        EXPECT_NEAR(at.y, y, 1e-6);
        EXPECT_NEAR(at.z, z, 1e-6);
    }
};

// The sample tools: T1 with a setting offset of its own, by which it hangs on the spindle; T2 by its
// length and its holder's.
TEST_F(MachineModelPostureTest, ModelsToolTipStandsOnTheProgrammedPoint) {
    ASSERT_EQ(LoadToolFile(0, kPostureTools.c_str(), false), 0);
    struct Case {
        const char* program;
        double x, y, z;
    } cases[] = {
        {"O0001\nG90 G54 G17 G40 G49 G80\nT1 M06\nG00 X20. Y30.\nG43 H1 Z10.\nM30\n", 20, 30, 10},
        {"O0001\nG90 G54 G17 G40 G49 G80\nT2 M06\nG00 X-5. Y12.5\nG43 H2 Z5.\nG01 Z-1.5 F300\nM30\n", -5,
         12.5, -1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(c.program);
        ExpectNear(ModelToolTipOnWork(), c.x, c.y, c.z);
        EXPECT_TRUE(MessageWords(-5021).empty());
    }
}

// A tool mounted before the model is loaded hangs by its reach once the model carries it: the
// spindle stands over the programmed tip, not on it.
TEST_F(MachineModelPostureTest, ToolMountedBeforeTheModelLoadStandsOnTheProgrammedPoint) {
    ASSERT_EQ(LoadToolFile(0, kPostureTools.c_str(), false), 0);
    UnloadMachineModel();
    Run("O0001\nG90 G54 G17 G40 G49 G80\nT2 M06\nM30\n");
    const ToolChannelRecord* channel = GetToolChannel(0);
    ASSERT_NE(channel, nullptr);
    ASSERT_NE(channel->current.tool, nullptr);
    ASSERT_GE(LoadMachineModel(kPostureModel.c_str()), 0);
    tagWrkJigItem* work = FindWorkJigItem(kKindWork, 0);
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(AttachWorkJigToMachineModel(0, kKindWork, work), 0);
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &channel->current, false, VM_SETSPEC_TOOL), 0);
    Run("O0001\nG90 G54 G17 G40 G49 G80\nG00 X5. Y6. Z10.\nM30\n");
    ASSERT_NE(GetToolChannel(0)->current.tool, nullptr) << "the tool stays mounted through the run";
    ExpectNear(ModelToolTipOnWork(), 5, 6, 10);
    UnloadMachineModel();
    EXPECT_EQ(GetToolTipOffsets().toolTip[2], 0.0) << "without a model the tip is programmed";
}

// Every shipped mill program, tool changes included, with the sample tools: no axis beyond its
// stroke, and the model's tool where the program leaves it.
TEST_F(MachineModelPostureTest, SampleProgramsStayWithinTheStrokes) {
    ASSERT_EQ(LoadToolFile(0, kPostureTools.c_str(), false), 0);
    // Through O2000's program stop, to its other two tools.
    GetRunControlState().m00NoStop = 1;
    struct Case {
        const wchar_t* program;
        double x, y, z; // the last position of the tool tip
    } cases[] = {
        {L"O0001.nc", 110, 50, 50},
        {L"O1000.nc", -5, -5, 50},
        {L"O2000.nc", 30, 10, 50},
        {L"O3000.nc", 60, 20, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.program);
        const size_t before = MessageWords(-5021).size();
        ASSERT_EQ(LoadNcProgram(std::wstring(L"" SIM_SAMPLES_DIR) + L"/nc/" + c.program), 0);
        RunLoaded();
        EXPECT_EQ(MessageWords(-5021).size(), before);
        const KernelMachineModel& m = GetKernelMachineModel();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(m.overStroke[axis], 0) << axis;
        long over = 0;
        ASSERT_EQ(vmlGetStrokeResult(m.slot, -1, &over), 0);
        EXPECT_EQ(over, -1);
        ExpectNear(ModelToolTipOnWork(), c.x, c.y, c.z);
    }
    GetRunControlState().m00NoStop = 0;
}

// With the model's collision check on, the sample programs whose tools keep clear of the machine
// report no collision: the work's zero point lies above the table, the tool stands on the tip.
TEST_F(MachineModelPostureTest, SampleProgramsRunClearOfTheMachine) {
    ASSERT_EQ(LoadToolFile(0, kPostureTools.c_str(), false), 0);
    GetGuiSimSettings().vmColCheck = 1;
    vmlSetColCheck(GetKernelMachineModel().slot, 1);
    // Through O2000's program stop, to its other two tools.
    GetRunControlState().m00NoStop = 1;
    for (const wchar_t* program : {L"O0001.nc", L"O1000.nc", L"O2000.nc", L"O3000.nc"}) {
        SCOPED_TRACE(testing::Message() << program);
        const size_t before = MessageWords(-5020).size();
        ASSERT_EQ(LoadNcProgram(std::wstring(L"" SIM_SAMPLES_DIR) + L"/nc/" + program), 0);
        RunLoaded();
        const std::vector<std::wstring> hits = MessageWords(-5020);
        EXPECT_EQ(hits.size(), before);
        for (size_t i = before; i < hits.size(); ++i)
            ADD_FAILURE() << testing::PrintToString(hits[i]);
    }
    GetRunControlState().m00NoStop = 0;
    GetGuiSimSettings().vmColCheck = 0;
}

// The initial posture takes the selected work offset: a move to the work's origin without a tool
// leaves the model there instead of jumping by the offset.
TEST_F(MachineModelPostureTest, MovesTakeTheWorkOffsetAsTheInitialPostureDoes) {
    Run("O0001\nG90 G54\nM30\n");
    const double index = WorkIndex();
    ASSERT_GE(index, 0);
    WorkCoordEntry& row = WorkCoordinateTable()[static_cast<int>(index)];
    const WorkCoordEntry kept = row;
    row.offset[0] = 7, row.offset[1] = -4, row.offset[2] = 12;
    ASSERT_EQ(InitMachineModelPosture(), 0);
    const KernelMachineModel& m = GetKernelMachineModel();
    EXPECT_NEAR(m.values[0], 7, 1e-9);
    EXPECT_NEAR(m.values[1], -4, 1e-9);
    EXPECT_NEAR(m.values[2], 12, 1e-9);
    Run("O0001\nG90 G54\nG00 X0. Y0. Z0.\nX10. Y20. Z30.\nM30\n");
    EXPECT_NEAR(m.previousTarget[0], 7, 1e-9);
    EXPECT_NEAR(m.previousTarget[1], -4, 1e-9);
    EXPECT_NEAR(m.previousTarget[2], 12, 1e-9);
    EXPECT_NEAR(m.target[0], 17, 1e-9);
    EXPECT_NEAR(m.target[1], 16, 1e-9);
    EXPECT_NEAR(m.target[2], 42, 1e-9);
    row = kept;
}

// The common (external) offset adds to every selection: the initial posture takes it with the
// selected row, as the moves do, so the first move to the work's origin does not jump.
TEST_F(MachineModelPostureTest, InitialPostureTakesTheExternalOffsetAsTheMovesDo) {
    Run("O0001\nG90 G54\nM30\n");
    const double index = WorkIndex();
    ASSERT_GE(index, 2);
    WorkCoordEntry* table = WorkCoordinateTable();
    WorkCoordEntry& row = table[static_cast<int>(index)];
    WorkCoordEntry& external = table[1];
    const WorkCoordEntry keptRow = row, keptExternal = external;
    row.offset[0] = 7, row.offset[1] = -4, row.offset[2] = 12;
    external.offset[0] = 1.5, external.offset[1] = 2, external.offset[2] = -3;
    Run("O0001\nG90 G54\nM30\n");
    ASSERT_EQ(InitMachineModelPosture(), 0);
    const KernelMachineModel& m = GetKernelMachineModel();
    const double expected[3] = {8.5, -2, 9};
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(m.values[axis], expected[axis], 1e-9) << axis;
    Run("O0001\nG90 G54\nG00 X0. Y0. Z0.\nM30\n");
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(m.target[axis], expected[axis], 1e-9) << axis;
    row = keptRow;
    external = keptExternal;
}

// A machine axis's base value shifts its reading the same way at the start of a run and on every
// move: a first move to the point the model already stands at leaves it standing.
TEST_F(MachineModelPostureTest, InitialPostureTakesTheAxisBaseValueAsTheMovesDo) {
    Run("O0001\nG90 G54\nM30\n");
    int z = -1;
    NcMachineAxes& machine = GetNcMachineAxes();
    int linear[3] = {-1, -1, -1};
    for (int k = 0; k < kNcAxisCount; ++k)
        for (int role = 0; role < 3; ++role)
            if (machine.axes[k].letter != 0 && machine.axes[k].code == 110 + role) {
                linear[role] = MachineModelAxisOf(k);
                if (role == 2) z = k;
            }
    ASSERT_GE(z, 0);
    for (const int a : linear)
        ASSERT_GE(a, 0);
    const int modelZ = linear[2];
    const double kept = machine.axes[z].origin;
    const int32_t keptCode = machine.axes[z].code;
    const KernelMachineModel& m = GetKernelMachineModel();
    ASSERT_EQ(InitMachineModelPosture(), 0);
    const double withoutBase = m.values[modelZ];
    // A diameter axis (148) takes its base value halved, at the start and on the moves alike.
    const struct {
        int32_t code;
        double base, shift;
    } cases[] = {{112, 25.0, 25.0}, {112, -40.5, 40.5}, {148, 25.0, 12.5}};
    for (const auto& c : cases) {
        machine.axes[z].code = c.code;
        machine.axes[z].origin = c.base;
        ASSERT_EQ(InitMachineModelPosture(), 0);
        double reset[3];
        for (int role = 0; role < 3; ++role)
            reset[role] = m.values[linear[role]];
        EXPECT_NEAR(std::fabs(reset[2] - withoutBase), c.shift, 1e-9) << c.code << " " << c.base;
        Run("O0001\nG90 G54\nG00 X0. Y0. Z0.\nZ10.\nM30\n");
        for (int role = 0; role < 3; ++role)
            EXPECT_NEAR(m.previousTarget[linear[role]], reset[role], 1e-9) << c.code << " " << c.base << " role " << role;
        EXPECT_NEAR(m.target[modelZ], reset[2] + 10, 1e-9) << c.code << " " << c.base;
    }
    machine.axes[z].code = keptCode;
    machine.axes[z].origin = kept;
}

} // namespace

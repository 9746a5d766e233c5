// Tool length compensation through the rotary axes (tool centre point and the five-axis modes): the
// length along the tool axis turned by the channel's kinematics, the H number from the machine file,
// the record of the table vector and the rotary work offsets, and the cancel.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/ToolOffsetChange.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageDefs.h"

#include "MotionTestMachine.h"

using namespace motiontest;

namespace {

// A head turned 90 degrees about Y: the tool axis Z points along machine X.
double* TurnedHead(double* result, int request, double* x, double* y, double* z, double*) {
    if (request != 31 || x == nullptr || y == nullptr || z == nullptr) return nullptr;
    result[0] = *z, result[1] = *y, result[2] = -*x;
    return result;
}

class TurnedLengthCompTest : public MotionProgramTest {
protected:
    void SetUp() override {
        MotionProgramTest::SetUp();
        // G words with a decimal place.
        std::wstring addresses = kMillAddresses;
        addresses.replace(0, 4, L"G3.1");
        DeclareMachine(addresses.c_str());
        Define(L"LENGTH_COMP2_ON", L"G43.1");
        Define(L"LENGTH_COMP5_ON", L"G43.4");
        Define(L"LENGTH_COMP6_ON", L"G43.5");
        ASSERT_TRUE(SetLengthOffset(1, false, 120.0));
        ASSERT_TRUE(SetLengthOffset(2, false, 80.0));
        // The missing-H warning is off by default.
        NcMessageDef* missing = FindMessageDef(0, -6025);
        ASSERT_NE(missing, nullptr);
        missing->flags = (missing->flags & ~0xFu) | 1u;
    }
    void TearDown() override {
        SetKinematicRoutine(CurrentRoutineIndex(), nullptr);
        machineIntegers[kLc2Number] = 0;
        for (int i : {kWkp, kLc5Tblz, kLc5Cdoff, kLc5Coordoff, kLc6Euler, kLc6Rotdef, kLc6Cdoff})
            machineSwitches[i] = 0;
        GetChannelKinematics(0) = ChannelKinematics{};
        CurrentChannelState().tableVector[0] = CurrentChannelState().tableVector[1] =
            CurrentChannelState().tableVector[2] = 0.0;
        ResetMessageDefSettings();
        MotionProgramTest::TearDown();
    }
    static constexpr int kLc2Number = 19;
    static constexpr int kWkp = 5, kLc5Tblz = 37, kLc5Cdoff = 38, kLc5Coordoff = 39, kLc6Euler = 42,
                         kLc6Rotdef = 51, kLc6Cdoff = 55;
    static std::vector<std::vector<double>> Of(int code) {
        std::vector<std::vector<double>> out;
        for (const Record& r : Records())
            if (r.code == code) out.push_back(r.values);
        return out;
    }
    static std::vector<double> Vec(const double* v) { return {v[0], v[1], v[2]}; }
    static int Count(int code) {
        int n = 0;
        for (const Record& r : Records())
            n += r.code == code;
        return n;
    }
};

TEST_F(TurnedLengthCompTest, LengthAlongTheTurnedToolAxis) {
    struct Case {
        const char* name;
        bool head;
        int lc2Number;
        const char* block;
        std::vector<double> channel; // the channel's length offset after the block
        double h;
    } cases[] = {
        {"no kinematics", false, 0, "G43.1 H1", {0, 0, 120}, 120},
        {"turned head", true, 0, "G43.1 H1", {120, 0, 0}, 120},
        {"number from the machine file", true, 2, "G43.1", {80, 0, 0}, 80},
        {"block's H before the machine file's", true, 2, "G43.1 H1", {120, 0, 0}, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetKinematicRoutine(CurrentRoutineIndex(), c.head ? TurnedHead : nullptr);
        machineIntegers[kLc2Number] = c.lc2Number;
        Run(std::string("G0 X0 Y0 Z100.\n") + c.block + "\nM30\n");
        EXPECT_EQ(LengthCompMode(), 1511);
        const ToolOffsetState& o = GetToolOffsetState();
        EXPECT_EQ(Vec(o.LengthOffsetVector), (std::vector<double>{0, 0, c.h}));
        EXPECT_EQ(Vec(o.ActiveLengthOffset), c.channel);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), c.channel);
        EXPECT_EQ(Count(4010), 1);
        EXPECT_EQ(Count(4703), 1);
        EXPECT_EQ(CountMessages(-6025), 0) << "the H word counts as given";
        EXPECT_STREQ(GetMotionStatusTexts().lengthComp, L"G43.1");
    }
}

// A cancel defined with "on" switches the length along the turned tool axis on at once.
TEST_F(TurnedLengthCompTest, CancelWithOnLeavesTheTurnedLength) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    Define(L"LENGTH_COMP_CANCEL", L"G49.1", L"on");
    Run("G0 X0 Y0 Z100.\nG43 H1 Z100.\nG49.1\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1511);
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{120, 0, 0}));
    EXPECT_STREQ(GetMotionStatusTexts().lengthComp, L"G43.1");
    Run("G0 X0 Y0 Z100.\nG43 H1 Z100.\nG49\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{0, 0, 0}));
}

// A new H word while a turned length mode is in force: the mode stays, with its modal text, and the
// new length turns along the tool axis at once; the machine then stands where the mode switched on
// with the new number puts it.
TEST_F(TurnedLengthCompTest, HChangeInForceTakesTheNewLength) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    for (const auto& [code, mode] :
         {std::pair<const wchar_t*, int>{L"G43.1", 1511}, {L"G43.4", 1517}, {L"G43.5", 1519}}) {
        const std::string g(code, code + std::wcslen(code));
        SCOPED_TRACE(g);
        Run("G0 X0 Y0 Z100.\n" + g + " H2\nG0 X20. Z50.\nM30\n");
        const double want[3] = {GetNcPositionState().machine[0], GetNcPositionState().machine[1],
                                GetNcPositionState().machine[2]};
        for (const char* change : {"H2\nG0 X20. Z50.", "H2 X20. Z50."}) {
            SCOPED_TRACE(change);
            Run("G0 X0 Y0 Z100.\n" + g + " H1\n" + change + "\nM30\n");
            EXPECT_EQ(LengthCompMode(), mode);
            EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{80, 0, 0}));
            EXPECT_EQ(Vec(GetToolOffsetState().ActiveLengthOffset), (std::vector<double>{80, 0, 0}));
            EXPECT_STREQ(GetMotionStatusTexts().lengthComp, code);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(GetNcPositionState().machine[i], want[i], 1e-9) << i;
        }
    }
    // The pivot length the mode added stays with the new length.
    constexpr int kLc5Pivot = 40;
    machineSwitches[kLc5Pivot] = 1;
    GetNcMachineSettings().pivotLength = 150.0;
    Run("G0 X0 Y0 Z100.\nG43.4 H1\nH2\nM30\n");
    machineSwitches[kLc5Pivot] = 0;
    GetNcMachineSettings().pivotLength = -999999.999999;
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{80 + 150, 0, 0}));
}

// A lathe tool offset in force, as a T word leaves it.
int SetLatheToolOffset(NcAddressGroup*, NcCommandDef*) {
    double* v = GetLatheOffsetState().LatheToolOffsetVector;
    v[0] = 5.0, v[1] = 2.0, v[2] = 3.0;
    return 0;
}

// On Siemens the lathe tool offset joins the length before the head turns them; elsewhere the
// length alone turns.
TEST_F(TurnedLengthCompTest, SiemensTurnsTheLatheOffsetWithTheLength) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    NcCommandDef* m50 = Define(L"OPTIONAL_STOP", L"M50");
    ASSERT_NE(m50, nullptr);
    m50->handler = SetLatheToolOffset;
    const int kept = GetControllerSelection().controllerId;
    for (const auto& [id, channel] : {std::pair<int, std::vector<double>>{28, {123, 2, -5}}, {0, {120, 0, 0}}}) {
        SCOPED_TRACE(id);
        GetControllerSelection().controllerId = id;
        Run("G0 X0 Y0 Z100.\nM50\nG43.1 H1\nM30\n");
        const ToolOffsetState& o = GetToolOffsetState();
        EXPECT_EQ(Vec(o.LengthOffsetVector), (std::vector<double>{0, 0, 120}));
        EXPECT_EQ(Vec(o.ActiveLengthOffset), channel);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), channel);
    }
    GetControllerSelection().controllerId = kept;
}

TEST_F(TurnedLengthCompTest, WithoutAnyNumberTheWordIsMissing) {
    Run("G43.1\nM30\n");
    EXPECT_EQ(CountMessages(-6025), 1);
    EXPECT_EQ(LengthCompMode(), 1511);
}

TEST_F(TurnedLengthCompTest, CancelKeepsTheToolsCValueAlongTheTurnedAxis) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    Run("G43.1 H1\nG49\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    const ToolOffsetState& o = GetToolOffsetState();
    EXPECT_EQ(Vec(o.LengthOffsetVector), (std::vector<double>{0, 0, 0}));
    // No tool mounted: its C value is 0.
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{0, 0, 0}));
    GetToolSelectionState().MountedToolCValue = 75.0;
    LengthCompMode() = 1511;
    OnCmd_LENGTH_COMP_CANCEL(nullptr, nullptr);
    EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{75, 0, 0}));
    EXPECT_EQ(Vec(o.ActiveLengthOffset), (std::vector<double>{75, 0, 0}));
}

TEST_F(TurnedLengthCompTest, FiveAxisModesRecordTheTableAndTheRotaryOffsets) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    // G54 turns A, B and C by 10, 20 and 30 degrees.
    WorkCoordEntry& e = WorkCoordinateTable()[2];
    e.offset[3] = 10, e.offset[4] = 20, e.offset[5] = 30;
    using Values = std::vector<std::vector<double>>;
    struct Case {
        const char* name;
        std::vector<int> switches;
        bool negativeAParameter;
        const char* block;
        int mode;
        Values records4907;
    } cases[] = {
        {"G43.4", {}, false, "G43.4 H1", 1517, {{1, 2, 3, -10, -20, -30, 0}}},
        {"G43.4 WKP", {kWkp}, false, "G43.4 H1", 1518, {}},
        {"G43.4 LC5_TBLZ", {kLc5Tblz}, false, "G43.4 H1", 1517, {{0, 0, 0, -10, -20, -30, 0}}},
        {"G43.4 LC5_CDOFF", {kLc5Cdoff}, false, "G43.4 H1", 1517, {{1, 2, 3, 0, 0, 0, 0}}},
        {"G43.4 LC5_COORDOFF", {kLc5Coordoff}, false, "G43.4 H1", 1517, {{1, 2, 3, -10, -20, -30, 1}}},
        {"G43.4 A sense", {}, true, "G43.4 H1", 1517, {{1, 2, 3, 10, -20, -30, 0}}},
        {"G43.5", {}, false, "G43.5 H1", 1519, {{0, 0, 0, -10, -20, -30, 0}}},
        {"G43.5 LC6_EULER", {kLc6Euler}, false, "G43.5 H1", 1522, {{0, 0, 0, -10, -20, -30, 0}}},
        {"G43.5 LC6_ROTDEF", {kLc6Rotdef}, false, "G43.5 H1", 1519, {{-1, -2, -3, -10, -20, -30, 0}}},
        {"G43.5 LC6_CDOFF", {kLc6Cdoff}, false, "G43.5 H1", 1519, {{0, 0, 0, 0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i : c.switches)
            machineSwitches[i] = 1;
        Run(std::string("G54\nM30\n"));
        GetChannelKinematics(CurrentChannel()).parameters[3] = c.negativeAParameter ? -1.0 : 0.0;
        double* table = CurrentChannelState().tableVector;
        table[0] = 1, table[1] = 2, table[2] = 3;
        Run(std::string("G54\n") + c.block + "\nM30\n");
        for (int i : c.switches)
            machineSwitches[i] = 0;
        EXPECT_EQ(LengthCompMode(), c.mode);
        EXPECT_EQ(Of(4907), c.records4907);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{120, 0, 0}));
        EXPECT_EQ(Vec(GetToolOffsetState().ActiveLengthOffset), (std::vector<double>{120, 0, 0}));
        EXPECT_EQ(Of(4703).size(), 2u) << "the work selection's and the compensation's";
        EXPECT_STREQ(GetMotionStatusTexts().lengthComp, c.block[4] == '4' ? L"G43.4" : L"G43.5");
    }
}

// The pivot switches of the five-axis modes: with a pivot of length 150 given by the machine the
// length counts from the pivot, H + 150, along the tool axis (turned onto machine X by the head).
// Each mode reads its own switch; without a pivot the switch adds nothing.
TEST_F(TurnedLengthCompTest, PivotLengthJoinsTheFiveAxisLength) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    constexpr int kLc5Pivot = 40, kLc6Pivot = 43;
    struct Case {
        const char* block;
        int pivotSwitch;
        bool pivotGiven;
        double length;
    } cases[] = {
        {"G43.4 H1", kLc5Pivot, true, 270}, {"G43.4 H1", kLc5Pivot, false, 120},
        {"G43.4 H1", kLc6Pivot, true, 120}, {"G43.4 H1", -1, true, 120},
        {"G43.5 H1", kLc6Pivot, true, 270}, {"G43.5 H1", kLc6Pivot, false, 120},
        {"G43.5 H1", kLc5Pivot, true, 120}, {"G43.5 H1", -1, true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.block << " switch " << c.pivotSwitch << (c.pivotGiven ? " pivot" : ""));
        if (c.pivotSwitch >= 0) machineSwitches[c.pivotSwitch] = 1;
        GetNcMachineSettings().pivotLength = c.pivotGiven ? 150.0 : -999999.999999;
        Run(std::string("G0 X0 Y0 Z100.\n") + c.block + "\nM30\n");
        for (int i : {kLc5Pivot, kLc6Pivot})
            machineSwitches[i] = 0;
        GetNcMachineSettings().pivotLength = -999999.999999;
        EXPECT_EQ(Vec(GetToolOffsetState().LengthOffsetVector), (std::vector<double>{0, 0, c.length}));
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), (std::vector<double>{c.length, 0, 0}));
        EXPECT_EQ(Vec(GetToolOffsetState().ActiveLengthOffset), (std::vector<double>{c.length, 0, 0}));
    }
}

// The "+pivot" option word counts the length from the machine's pivot, when the machine gives one.
TEST_F(TurnedLengthCompTest, PivotOptionCountsTheLengthFromThePivot) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    ASSERT_NE(Define(L"LENGTH_COMP2_ON", L"G43.2", L"+pivot"), nullptr);
    ASSERT_NE(Define(L"LENGTH_COMP_ON", L"G43.7", L"+PIVOT"), nullptr);
    struct Case {
        const char* block;
        bool pivotGiven;
        std::vector<double> vector;
    } cases[] = {
        {"G43.2 H1", true, {0, 0, 270}}, {"G43.2 H1", false, {0, 0, 120}}, {"G43.1 H1", true, {0, 0, 120}},
        {"G43.7 H1", true, {0, 0, 270}}, {"G43.7 H1", false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.block << (c.pivotGiven ? " pivot" : ""));
        GetNcMachineSettings().pivotLength = c.pivotGiven ? 150.0 : -999999.999999;
        Run(std::string("G0 X0 Y0 Z100.\n") + c.block + "\nM30\n");
        GetNcMachineSettings().pivotLength = -999999.999999;
        EXPECT_EQ(Vec(GetToolOffsetState().LengthOffsetVector), c.vector);
        if (c.block[4] != '7')
            EXPECT_EQ(Vec(GetToolOffsetState().ActiveLengthOffset), (std::vector<double>{c.vector[2], 0, 0}));
    }
}

// G43 with "TC" applies the turret tool offset of the H row at the B angle in place of a length.
TEST_F(TurnedLengthCompTest, TurretOffsetOptionAppliesTheLatheRow) {
    // The B word names the angle.
    std::wstring addresses = kMillAddresses;
    addresses.replace(0, 4, L"G3.1");
    addresses.insert(addresses.find(L'/'), L"B4.3");
    DeclareMachine(addresses.c_str());
    ASSERT_NE(Define(L"LENGTH_COMP_ON", L"G43.6", L"TC"), nullptr);
    ASSERT_NE(Define(L"LENGTH_COMP_ON", L"G43.8", L"TC", L"ROT"), nullptr);
    const int32_t keptPoint = GetNcMachineSettings().controlPoint;
    GetNcMachineSettings().controlPoint = 1; // machine zero point
    struct Case {
        const char* block;
        std::vector<double> shift;
    } cases[] = {
        {"G43.6 H3", {4, 0, 10}},
        {"G43.8 H3 B90.", {10, 0, -4}}, // turned by -B about Y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        *LatheOffsetCell(3, LatheColumn::XGeometry) = 4.0;
        *LatheOffsetCell(3, LatheColumn::ZGeometry) = 10.0;
        Run(std::string("G0 X0 Y0 Z100.\n") + c.block + "\nM30\n");
        EXPECT_EQ(LengthCompMode(), 1510);
        const double* v = GetLatheOffsetState().LatheToolOffsetVector;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], c.shift[i], 1e-9) << i;
    }
    *LatheOffsetCell(3, LatheColumn::XGeometry) = 0.0;
    *LatheOffsetCell(3, LatheColumn::ZGeometry) = 0.0;
    GetNcMachineSettings().controlPoint = keptPoint;
    // The turret's frame keeps its tool offset over a reset.
    const double zero[3] = {};
    SetLengthShift(zero);
    SetFrameToolOffset(CurrentToolChannel(), zero);
}

TEST_F(TurnedLengthCompTest, CancelClearsTheFiveAxisRecordsAndTheAdditionalAxisOffsets) {
    NcMachineAxes& axes = GetNcMachineAxes();
    axes.axes[6].letter = L'W';
    axes.axes[6].offset[0] = 15.0;
    axes.axes[7].letter = L'Y';
    axes.axes[7].offset[0] = 5.0;
    Run("G43.4 H1\nG49\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1520);
    const auto records = Of(4907);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1], std::vector<double>(7, 0.0));
    EXPECT_EQ(Of(4803), (std::vector<std::vector<double>>{{0, 0, 0}}));
    EXPECT_EQ(axes.axes[6].offset[0], 0.0);
    EXPECT_EQ(axes.axes[7].offset[0], 5.0) << "only U, V and W";
    // Without length compensation the cancel writes nothing.
    Run("G49\nM30\n");
    EXPECT_TRUE(Of(4907).empty());
    axes = NcMachineAxes{};
}

TEST_F(TurnedLengthCompTest, Len5CancelBacksOffTheTurnedLength) {
    SetKinematicRoutine(CurrentRoutineIndex(), TurnedHead);
    Define(L"LENGTH_COMP_CANCEL", L"G49", L"LEN5");
    struct Case {
        const char* program;
        std::vector<std::vector<double>> rapids; // rapid 403s after the first move
    } cases[] = {
        // G43.4 leaves the machine where it stands: the program X becomes 1 - 120. The back-off
        // takes the turned length (120 along X) off the machine and goes to the program point.
        {"G0 X1. Y2. Z100.\nG43.4 H1\nG49\n", {{-119, 2, 100}}},
        {"G0 X1. Y2. Z100.\nG43.4 H1\nG49 Z50.\n", {{1, 2, 50}}}, // an axis word: only its move
        {"G0 X1. Y2. Z100.\nG43.1 H1\nG49\n", {}},                // not a five-axis mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Run(std::string(c.program) + "M30\n");
        const auto rapid = Points(403, 5);
        ASSERT_GE(rapid.size(), 1u);
        const std::vector<std::vector<double>> afterFirst(rapid.begin() + 1, rapid.end());
        EXPECT_EQ(afterFirst, c.rapids);
        EXPECT_EQ(LengthCompMode(), 1520);
    }
}

TEST_F(TurnedLengthCompTest, TosnucLengthAlongThePlaneNormal) {
    Define(L"LENGTH_COMPTOSOSP_ON", L"G43.7");
    Define(L"LENGTH_COMPTOSOSP_ON", L"G43.8", L"-");
    Define(L"SELECT_ZXPLANE", L"G18");
    struct Case {
        const char* block;
        std::vector<double> vector;
    } cases[] = {
        {"G43.7 H1", {0, 0, 120}},
        {"G43.8 H2", {0, 0, -80}},
        {"G18 G43.7 H1", {0, 120, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(LengthCompMode(), 1512) << "the H word ran before and does not cancel it again";
        EXPECT_EQ(Vec(GetToolOffsetState().LengthOffsetVector), c.vector);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), c.vector);
        EXPECT_EQ(CountMessages(-6025), 0);
    }
}

TEST_F(TurnedLengthCompTest, FifthFaceLengthOnOneAxis) {
    NcMachineAxes& axes = GetNcMachineAxes();
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    for (int i = 0; i < 3; ++i) {
        axes.axes[i].letter = letters[i];
        axes.axes[i].direction = 2 * i; // +GX, +GY, +GZ
    }
    Define(L"LCOMPOSP_FACE5_ON", L"G43.6");
    Define(L"LCOMPOSP_FACE5_ON", L"G43.7", L"5.", L"x");
    Define(L"LCOMPOSP_FACE5_ON", L"G43.8", nullptr, L"q");
    struct Case {
        const char* block;
        std::vector<double> vector;
    } cases[] = {
        {"G43.6 H1 Y0", {0, 120, 0}},    // the block's first axis word
        {"G43.6 H1 Z0 X0", {120, 0, 0}}, // X before Z
        {"G43.7 H1", {125, 0, 0}},       // the option's number and axis
        {"G43.8 H2", {0, 0, 80}},        // an option naming no axis: Z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        Run(std::string(c.block) + "\nM30\n");
        EXPECT_EQ(LengthCompMode(), 1510);
        EXPECT_EQ(Vec(GetToolOffsetState().LengthOffsetVector), c.vector);
        EXPECT_EQ(Vec(CurrentChannelState().toolLengthVector), c.vector);
    }
    // The new H word cancels the length in force first; without an axis nothing is set after it.
    Run("G43.8 H2\nG43.6 H1\nM30\n");
    EXPECT_EQ(LengthCompMode(), 1510);
    EXPECT_EQ(Vec(GetToolOffsetState().LengthOffsetVector), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(GetToolOffsetState().HValue, 120.0);
    // A tool pointing along +Z measures the other way; a W axis along Z keeps the offset itself.
    axes.axes[3].letter = L'W';
    axes.axes[3].direction = 4;
    GetActiveToolState().ActiveToolTipOffset[2] = 1.0;
    SetAxisLengthOffsetByDirection(L'W', 30.0);
    SetAxisLengthOffsetByDirection(L'Z', 30.0);
    EXPECT_EQ(axes.axes[3].offset[0], -30.0);
    EXPECT_EQ(GetToolOffsetState().LengthOffsetVector[2], -30.0);
    GetActiveToolState().ActiveToolTipOffset[2] = 0.0;
    SetAxisLengthOffsetByDirection(L'Y', 30.0);
    EXPECT_EQ(GetToolOffsetState().LengthOffsetVector[1], 30.0);
    axes = NcMachineAxes{};
}

} // namespace

#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/GuiAxes.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/StockCutBatch.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/workactions/SimulationReset.h"

#include "nckernel/support/CoordKernelTest.h"

namespace {

class InitialRecordsTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        NcMachineAxes& axes = GetNcMachineAxes();
        axes = NcMachineAxes{};
        // Axes 1 to 3 (X, Y, Z) are driven by the machine model; axis 4 has a model axis the
        // machine lacks.
        const int32_t codes[4] = {110, 111, 112, 110};
        const wchar_t letters[4] = {L'X', L'Y', L'Z', L'X'};
        const int models[4] = {4, 5, 6, 9};
        for (int i = 0; i < 4; ++i) {
            axes.axes[i].code = codes[i];
            axes.axes[i].letter = letters[i];
            axes.axes[i].machineModelAxis = models[i];
        }
        axes.modelAxisList[0] = 4, axes.modelAxisList[1] = 5, axes.modelAxisList[2] = 6;
        NcChannelTable& t = GetNcChannelTable();
        for (int i = 0; i < 3; ++i)
            t.records[0].secondAxes[i] = t.records[2].secondAxes[i] = i + 1;
        t.records[1].secondAxes[0] = 4;
        t.count = 2;
        double (&initial)[15] = GetMachinePositionRecord().axes[0];
        initial[0] = 10, initial[1] = 20, initial[2] = 30;
        // The machine's reference point is where G28 returns to, not where a run starts.
        GetNcMachineKeptSettings().referencePoint = {-7, -8, -9};
    }
    void TearDown() override {
        GetNcMachineAxes() = NcMachineAxes{};
        GetNcMachineKeptSettings().referencePoint = {};
        GetMachinePositionRecord() = MachinePositionRecord{};
        SetInitialPositionSource(nullptr);
        CoordKernelTest::TearDown();
    }
    // Channel 0 drives axes 1-3, channel 1 copies of X, Y, Z (axes 5-7) at their own initial
    // positions.
    static void TwoChannels() {
        NcMachineAxes& axes = GetNcMachineAxes();
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            axes.axes[4 + i].code = 110 + i;
            axes.axes[4 + i].letter = letters[i];
            axes.axes[4 + i].machineModelAxis = 7 + i;
            axes.modelAxisList[3 + i] = 7 + i;
        }
        NcChannelTable& t = GetNcChannelTable();
        t.records[2] = NcChannelRecord{};
        for (int i = 0; i < 3; ++i)
            t.records[1].secondAxes[i] = 5 + i;
        t.count = 1;
        double (&initial)[15] = GetMachinePositionRecord().axes[0];
        initial[4] = 100, initial[5] = 50, initial[6] = 200;
        // Channel 1 carries a tool length: its machine position is not its program position.
        GetChannelState(ChannelStateIndexOf(1)).toolLengthVector[2] = 30;
    }
    static bool ModelPosture(int channel, double out[3]) {
        out[0] = 100 + channel, out[1] = 0, out[2] = -50;
        return true;
    }
};

TEST_F(InitialRecordsTest, StopsAtTheFirstConflictingGroup) {
    GetChannelState(ChannelStateIndexOf(0)).lastMachinePosition[0] = 4;
    SetCurrentChannel(2);
    PutInitialPositionRecords();
    ASSERT_EQ(Records().size(), 3u); // group 0 only: group 1's axis is unknown to the machine
    const PathClassSettings& classes = GetPathClassSettings();
    const int heads[3] = {19, 0, 3}, paths[3] = {5, classes.rapid, classes.feed};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Records()[i].code, 403);
        EXPECT_EQ(Records()[i].values, (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(Records()[i].headType, heads[i]);
        EXPECT_EQ(Records()[i].pathClass, paths[i]);
    }
    EXPECT_EQ(CurrentChannel(), 2); // restored
    EXPECT_EQ(GetChannelState(ChannelStateIndexOf(0)).previousMachinePosition[0], 4);
}

TEST_F(InitialRecordsTest, DiameterAndMachineModelPositions) {
    GetNcChannelTable().records[1].secondAxes[0] = 2; // every group usable now (group 1: Y only)
    CoordinateState& s = GetCoordinateState();
    s.DiameterProgramming = 1;
    PutInitialPositionRecords();
    ASSERT_EQ(Records().size(), 9u);
    EXPECT_EQ(Records()[0].values, (std::vector<double>{5, 20, 30}));
    EXPECT_EQ(ProgramPosition()[0], 5);

    Records().clear();
    s.DiameterProgramming = 0;
    s.MachineOriginShift[0] = 1, s.WorkOffset[2] = 4;
    SetInitialPositionSource(ModelPosture);
    PutInitialPositionRecords();
    ASSERT_EQ(Records().size(), 9u);
    EXPECT_EQ(Records()[3].values, (std::vector<double>{102, 0, -54}));
    EXPECT_EQ(Records()[6].values, (std::vector<double>{103, 0, -54}));
    EXPECT_EQ(CurrentChannel(), 0);
}

// The process settings' switch that takes the initial position from the machine model: the axes'
// initial positions are then machine positions, carried into the work's coordinates.
TEST_F(InitialRecordsTest, ModelSwitchShiftsTheStartIntoTheWork) {
    CoordinateState& s = GetCoordinateState();
    s.MachineOriginShift[0] = 1, s.MachineOriginShift[1] = -2;
    s.WorkOffset[2] = 4;
    for (long on : {0L, 1L}) {
        SCOPED_TRACE(on);
        guiSetInitialToolFromM(on);
        Records().clear();
        PutInitialPositionRecords();
        ASSERT_EQ(RecordsOf(403).size(), 3u);
        const std::vector<double> start = on ? std::vector<double>{11, 18, 26} : std::vector<double>{10, 20, 30};
        for (const CapturedRecord& r : RecordsOf(403))
            EXPECT_EQ(r.values, start);
        EXPECT_EQ(std::vector<double>(ProgramPosition(), ProgramPosition() + 3), start);
    }
    guiSetInitialToolFromM(0);
}

TEST_F(InitialRecordsTest, SimulationResetStartsThePaths) {
    SetCurrentChannel(0);
    ResetSimulationState();
    // Three start records, then (the machine has two channels) the run's start marker where the
    // current channel's tool stands.
    ASSERT_EQ(RecordsOf(403).size(), 4u);
    EXPECT_EQ(RecordsOf(403)[0].values, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(RecordsOf(403)[3].values, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(ProgramPosition()[1], 20);
}

// Whatever set the axes' initial positions, the reset starts the path there: the from point of a
// batch job, the operator's initial tool position, an axis's own setting; less the axis origins.
TEST_F(InitialRecordsTest, ResetStartsAtTheAxesInitialPositions) {
    struct Case {
        const char* name;
        void (*set)();
        double origin[3];
        std::vector<double> start;
    };
    const Case cases[] = {
        {"from point",
         [] {
             const qxpos from{-40, 55, 120}, uvw{0, 0, 0};
             guiBatchSetFromPoint(&from, &uvw);
         },
         {0, 0, 0},
         {-40, 55, 120}},
        {"initial tool position", [] { guiSetInitAxis(qxpos{1.5, -2.5, 300}, qxpos{0, 0, 0}); }, {0, 0, 0},
         {1.5, -2.5, 300}},
        {"axis setting",
         [] {
             tagGUIPackParams pack{};
             pack.dValue[0] = 75;
             guiSetAxisPosSetting(2, &pack);
         },
         {0, 0, 0},
         {10, 20, 75}},
        {"axis origins", [] {}, {1, 2, -3}, {9, 18, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double (&initial)[15] = GetMachinePositionRecord().axes[0];
        initial[0] = 10, initial[1] = 20, initial[2] = 30;
        for (int i = 0; i < 3; ++i)
            GetNcMachineAxes().axes[i].origin = c.origin[i];
        SetCurrentChannel(0);
        c.set();
        Records().clear();
        ResetSimulationState();
        ASSERT_FALSE(RecordsOf(403).empty());
        EXPECT_EQ(RecordsOf(403)[0].values, c.start);
        EXPECT_EQ(ProgramPosition()[0], c.start[0]);
        EXPECT_EQ(ProgramPosition()[2], c.start[2]);
    }
}

TEST_F(InitialRecordsTest, NoModelAxisMeansNoGroup) {
    GetNcMachineAxes() = NcMachineAxes{};
    PutInitialPositionRecords();
    EXPECT_TRUE(Records().empty());
}

// A machine without a machine model: no axis has a model axis, yet the reset starts every group
// whose axes the machine defines at the from point; a group listing an axis the machine lacks still
// stops the walk, and so does a group without a model axis once a model drives other axes.
TEST_F(InitialRecordsTest, MachineWithoutModelStartsAtTheFromPoint) {
    struct Case {
        const char* name;
        int32_t group1Axis; // first axis of group 1 (1-based)
        int32_t axis1Model; // model axis of axis 1
        size_t records;
    };
    const Case cases[] = {
        {"every group defined", 2, -1, 9},
        {"group 1 lists an undefined axis", 7, -1, 3},
        {"a model drives axis 1 only", 2, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NcMachineAxes& axes = GetNcMachineAxes();
        for (int i = 0; i < 4; ++i)
            axes.axes[i].machineModelAxis = -1;
        axes.axes[0].machineModelAxis = c.axis1Model;
        GetNcChannelTable().records[1].secondAxes[0] = c.group1Axis;
        const qxpos from{50, 50, -20}, uvw{0, 0, 0};
        guiBatchSetFromPoint(&from, &uvw);
        SetCurrentChannel(0);
        Records().clear();
        ResetSimulationState();
        // The start records, then the run's start marker where the current channel's tool stands.
        ASSERT_EQ(RecordsOf(403).size(), c.records + 1);
        // Group 0 holds X, Y and Z; group 1 only the axis it lists.
        for (size_t i = 0; i < c.records; ++i)
            EXPECT_EQ(RecordsOf(403)[i].values,
                      (i < 3 || i >= 6 ? std::vector<double>{50, 50, -20} : std::vector<double>{0, 50, 0}));
        EXPECT_EQ(RecordsOf(403)[c.records].values, (std::vector<double>{50, 50, -20}));
        EXPECT_EQ(ProgramPosition()[1], 50);
    }
}

// A machine of two channels whose axes start apart: channel 0 drives axes 1-3, channel 1 copies of
// X, Y, Z (axes 5-7) at their own initial positions. Each channel's records stand at its own start,
// and the one interpreter position the reset leaves is that of the channel current at the reset:
// its first move starts there, whichever channel was set up last.
TEST_F(InitialRecordsTest, TwoChannelsEachStartAtTheirOwnPoint) {
    TwoChannels();
    struct Case {
        int current;
        std::vector<double> start;
    };
    const Case cases[] = {{0, {10, 20, 30}}, {1, {100, 50, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        SetCurrentChannel(c.current);
        Records().clear();
        ResetSimulationState();
        const std::vector<CapturedRecord> starts = RecordsOf(403);
        ASSERT_GE(starts.size(), 6u);
        EXPECT_EQ(starts[0].values, (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(starts[3].values, (std::vector<double>{100, 50, 200}));
        EXPECT_EQ(CurrentChannel(), c.current);
        EXPECT_EQ(std::vector<double>(ProgramPosition(), ProgramPosition() + 3), c.start);
        // The other channel is left at its own start, for what it is handed while it is not current.
        const double* other = OtherChannelProgramPosition(1 - c.current);
        EXPECT_EQ(std::vector<double>(other, other + 3), cases[1 - c.current].start);
        // The machine position is the current channel's own conversion of it.
        double machine[3], toolTip[3], offsetFree[3];
        ProgramToMachinePosition(c.start[0], c.start[1], c.start[2], machine, toolTip, offsetFree);
        EXPECT_EQ(std::vector<double>(MachinePosition(), MachinePosition() + 3),
                  std::vector<double>(machine, machine + 3));
        EXPECT_EQ(machine[2], c.start[2] + (c.current == 1 ? 30 : 0));
        // The first move of the run comes from the channel's own start.
        Records().clear();
        Block({{L'Z', 5}});
        EXPECT_EQ(OnCmd_JUST_MOVE(nullptr, nullptr), 0);
        ASSERT_FALSE(Records().empty());
        EXPECT_EQ(Records().back().values, (std::vector<double>{c.start[0], c.start[1], 5}));
    }
}

// The replay that carries out the records keeps one position too: after the reset it stands at the
// start of the current channel, so the channel's first move is drawn and cut from there.
TEST_F(InitialRecordsTest, ReplayStandsAtTheCurrentChannelsStart) {
    TwoChannels();
    SetMotionRecordInterceptor(nullptr);
    const MotionRecordConsumer kept = GetMotionRecordConsumer();
    SetMotionRecordConsumer(ApplyMotionRecord);
    for (int current : {0, 1}) {
        SCOPED_TRACE(current);
        SetCurrentChannel(current);
        ResetSimulationState();
        const double* replay = GetMotionReplayState().current;
        EXPECT_EQ(std::vector<double>(replay, replay + 3),
                  std::vector<double>(ProgramPosition(), ProgramPosition() + 3));
        EXPECT_EQ(replay[0], current == 0 ? 10 : 100);
    }
    SetMotionRecordConsumer(kept);
}

class JustMoveTest : public CoordKernelTest {};

TEST_F(JustMoveTest, MovesRapidlyToTheBlockWords) {
    SetProgramPosition(1, 2, 3);
    GetPositionOffsetState().command = 1602;
    Block({{L'Z', 50}});
    EXPECT_EQ(OnCmd_JUST_MOVE(nullptr, nullptr), 0);
    ASSERT_FALSE(Records().empty());
    const CapturedRecord& r = Records().back();
    EXPECT_EQ(r.code, 403);
    EXPECT_EQ(r.values, (std::vector<double>{1, 2, 50}));
    EXPECT_EQ(r.pathClass, GetPathClassSettings().rapid);
    EXPECT_EQ(ProgramPosition()[2], 50);
    EXPECT_EQ(GetPositionOffsetState().command, 0); // the one-shot request does not outlive the move

    Records().clear();
    GetPositionOffsetState().command = 1601;
    Block({{L'F', 100}});
    EXPECT_EQ(OnCmd_JUST_MOVE(nullptr, nullptr), -1);
    EXPECT_TRUE(Records().empty());
    EXPECT_EQ(GetPositionOffsetState().command, 1601);

    Block({{L'X', 9}});
    GetNcRunState().RunMode = 1204;
    EXPECT_EQ(OnCmd_JUST_MOVE(nullptr, nullptr), -1);
    EXPECT_TRUE(Records().empty());
}

TEST_F(JustMoveTest, ConvertsTheWordsFirst) {
    SetProgramPosition(0, 0, 0);
    GetCoordinateState().conversionMode = 1241; // program Y goes to Z
    Block({{L'Y', 7}});
    EXPECT_EQ(OnCmd_JUST_MOVE(nullptr, nullptr), 0);
    ASSERT_FALSE(Records().empty());
    EXPECT_EQ(Records().back().values, (std::vector<double>{0, 0, 7}));
}

} // namespace

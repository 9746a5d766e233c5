#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/workactions/SimulationReset.h"

#include "nckernel/support/CoordKernelTest.h"

namespace {

class InitialRecordsTest : public CoordKernelTest {
protected:
    void SetUp() override {
        CoordKernelTest::SetUp();
        NcMachineAxes& axes = GetNcMachineAxes();
        axes = NcMachineAxes{};
        // Axes 1 and 2 are driven by the machine model; axis 3 has a model axis the machine lacks.
        axes.axes[0].machineModelAxis = 4;
        axes.axes[1].machineModelAxis = 5;
        axes.axes[2].machineModelAxis = 9;
        axes.modelAxisList[0] = 4, axes.modelAxisList[1] = 5;
        NcChannelTable& t = GetNcChannelTable();
        t.records[0].secondAxes[0] = 1;
        t.records[1].secondAxes[0] = 3;
        t.records[2].secondAxes[0] = 2;
        t.count = 2;
        GetNcMachineKeptSettings().referencePoint = {10, 20, 30};
    }
    void TearDown() override {
        GetNcMachineAxes() = NcMachineAxes{};
        GetNcMachineKeptSettings().referencePoint = {};
        SetInitialPositionSource(nullptr);
        CoordKernelTest::TearDown();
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
    GetNcChannelTable().records[1].secondAxes[0] = 2; // every group usable now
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

TEST_F(InitialRecordsTest, SimulationResetStartsThePaths) {
    SetCurrentChannel(0);
    ResetSimulationState();
    ASSERT_EQ(RecordsOf(403).size(), 3u);
    EXPECT_EQ(RecordsOf(403)[0].values, (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(ProgramPosition()[1], 20);
}

TEST_F(InitialRecordsTest, NoModelAxisMeansNoGroup) {
    GetNcMachineAxes() = NcMachineAxes{};
    PutInitialPositionRecords();
    EXPECT_TRUE(Records().empty());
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

// Tool channels: loading a tool file into a channel, holder repair, the offset tables it fills,
// station selection, and the tool file's user parameter lines.
#include "StockSlotFixture.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/GuiKernel.h"
#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannelTipOffset.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/IndexHeads.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/kinematics/Orientation.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace stockslots;

// The kernel's start gives the current channel its tool table; the exports load only into channels
// in use.
class ToolChannelTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
    }
    void TearDown() override {
        UnloadMachineModel();
        StockSlotTest::TearDown();
    }
};

TEST_F(ToolChannelTest, MissingHolderIsRepairedAndReported) {
    const std::wstring path = WriteFile("h.tol", "T5 FLAT 10 50 20 0 /9\r\nT6 FLAT 8 50 20\r\n");
    EXPECT_EQ(LoadToolFile(0, path.c_str(), false), -1154);
    ASSERT_EQ(CountMessages(-1154), 1);
    EXPECT_STREQ(LastMessage(-1154)->msg.word, L"T5, Holder9");
    const tagToolList* t5 = qxlExistToolList(GetToolChannel(0)->magazine, 5, L'T');
    ASSERT_NE(t5, nullptr);
    EXPECT_EQ(t5->holderid, 0);
    EXPECT_EQ(qxlGetToolStation(GetToolChannel(0)->magazine, 5)->holder,
              qxlGetHolderList(GetToolChannel(0)->magazine, 0));
}

TEST_F(ToolChannelTest, OffsetNumbersRunFromOneToTheLimit) {
    const std::string file =
        "D1 1.5\r\nD2000 2.5\r\nD2001 3.5\r\nD2500 4.5\r\nH7 120\r\nP512 3 1 2 3 4 5 6 7 8\r\n"
        "P513 4 1 1 1 1 1 1 1 1\r\n";
    const std::wstring path = WriteFile("d.tol", file);
    struct Case {
        bool large;
        double d2001;
        double d2500;
    };
    for (const Case c : {Case{false, 0.0, 0.0}, Case{true, 3.5, 4.5}}) {
        SCOPED_TRACE(c.large);
        GetStockCutOptions().largeOffsets = c.large;
        ASSERT_EQ(LoadToolFile(0, path.c_str(), false), 0);
        const OffsetTables& t = GetOffsetTables();
        EXPECT_EQ(t.diameter.geometry[0], 1.5);
        EXPECT_EQ(t.diameter.geometry[1999], 2.5);
        EXPECT_EQ(DOffsetSetFlags()[1999], 1);
        EXPECT_EQ(t.diameter.geometry[2000], c.d2001);
        EXPECT_EQ(t.diameter.geometry[2499], c.d2500);
        EXPECT_EQ(DiameterOffsetTable().geometry[1999], 2.5);
        EXPECT_EQ(t.length.geometry[6], 120);
        EXPECT_EQ(POffsetTables()[0][512], 3);
        EXPECT_EQ(POffsetTables()[8][512], 8);
    }
}

TEST_F(ToolChannelTest, OffsetsFollowTheLoadedToolChannel) {
    // The interpreter's current channel uses tool channel 0; loading channel 1 fills the tables
    // from channel 1's magazine, not from channel 0's.
    ASSERT_EQ(LoadToolFile(0, WriteFile("a.tol", "D1 1\r\n").c_str(), false), 0);
    ASSERT_EQ(LoadToolFile(1, WriteFile("b.tol", "D1 7\r\n").c_str(), false), 0);
    EXPECT_EQ(GetOffsetTables().diameter.geometry[0], 7);
}

// A reload leaves nothing a program wrote: wear kept after it would add up run after run.
TEST_F(ToolChannelTest, ReloadClearsWearAsWellAsGeometry) {
    const std::wstring path = WriteFile("w.tol", "D1 1\r\nH1 100\r\n");
    ASSERT_EQ(LoadToolFile(0, path.c_str(), false), 0);
    DiameterOffsetTable().wear[0] = 0.25;
    LengthOffsetTable().wear[0] = -0.5;
    DiameterOffsetTable().geometry[1] = 3;
    ASSERT_EQ(LoadToolFile(0, path.c_str(), false), 0);
    EXPECT_EQ(GetOffsetTables().diameter.geometry[0], 1);
    EXPECT_EQ(GetOffsetTables().length.geometry[0], 100);
    EXPECT_EQ(GetOffsetTables().diameter.geometry[1], 0);
    EXPECT_EQ(GetOffsetTables().diameter.wear[0], 0);
    EXPECT_EQ(GetOffsetTables().length.wear[0], 0);
}

TEST_F(ToolChannelTest, MissingFileAndStations) {
    EXPECT_EQ(LoadToolFile(0, (m_dir / "none.tol").wstring().c_str(), false), -3);
    EXPECT_EQ(guiLoadTolFile(0, (m_dir / "none.tol").wstring().c_str(), 0, false), -3);
    ASSERT_NE(GetToolChannel(0)->magazine, nullptr);
    EXPECT_EQ(GetToolChannel(0)->magazine->tools, nullptr);

    MountTool("T1 FLAT 10 50 20\r\nT2 BALL 6 50 20\r\n", 2);
    EXPECT_EQ(ActiveToolCurrentChannel()->number, 2);
    EXPECT_NE(ActiveToolCurrentChannel()->shape, nullptr);
    EXPECT_EQ(SelectToolStation(0, 9), 0);
    EXPECT_EQ(GetToolChannel(0)->current.number, 0);
    EXPECT_EQ(ActiveToolCurrentChannel(), nullptr);
    ASSERT_EQ(SelectToolStation(0, 1), 0);
    ASSERT_EQ(SelectToolStation(0, 0), 0);
    EXPECT_EQ(GetToolChannel(0)->previous.number, 1);
    EXPECT_EQ(ActiveToolCurrentChannel(), nullptr);
}

TEST_F(ToolChannelTest, CountStopsAtTheFirstChannelWithoutMagazine) {
    DestroyToolMagazines(0);
    for (const int c : {0, 1, 3})
        ASSERT_EQ(CreateToolMagazine(c), 0);
    EXPECT_EQ(CountToolChannels(), 2);
    // Creating again replaces the live magazine (the leak check sees the first one freed).
    ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    EXPECT_EQ(CreateCurrentToolMagazine(), 1);
    EXPECT_EQ(GetToolChannel(0)->magazine->tools, nullptr);
}

// The current channel's magazine is made with the holder arc division the temporary settings give
// (lValue[8]): a quarter arc of a user holder takes 5 steps, or 9 of 10 degrees in mode 1.
TEST_F(ToolChannelTest, CurrentMagazineTakesTheHolderArcDivisionOfTheSettings) {
    tagHolderList holder{};
    holder.type = kHolderUser;
    for (const double v : {10.0, 0.0, 10.0, 20.0, 0.0, 30.0})
        holder.params[holder.paramCount++] = v;
    holder.radii[2] = 10;
    for (const int32_t mode : {1, 0}) {
        SCOPED_TRACE(mode);
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->lValue[8] = mode;
        guiSetTempEnvSetting(*pack);
        qxlSetDivideToolHolderArc(1 - mode);
        EXPECT_EQ(CreateCurrentToolMagazine(), 1);
        long count = 0;
        ASSERT_EQ(qxlCheckHolderDivide(&holder, &count), 0);
        EXPECT_EQ(count, mode == 1 ? 2 + 9 : 2 + 5);
    }
}

TEST_F(ToolChannelTest, UserParameterLines) {
    double values[kToolValueListSize];
    for (int i = 0; i < kToolValueListSize; ++i)
        values[i] = 100 + i;
    const std::wstring path =
        WriteFile("u.tol", "T1 FLAT 10 50 20\r\nU3 1 2\r\nU4 x 5\r\nU90001 6 40 12\r\n");
    ASSERT_EQ(guiLoadTolFile(0, path.c_str(), 0, false), 0);
    int16_t set = 0;
    double* list = nullptr;
    ASSERT_EQ(guiGetToolDefineParams(3, &set, &list), 0);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(list[0], 1);
    EXPECT_EQ(list[1], 2);
    EXPECT_EQ(list[2], 0);
    // A field that is no number sets nothing.
    ASSERT_EQ(guiGetToolDefineParams(4, &set, &list), 0);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 5);
    double v = 0;
    EXPECT_EQ(guiGetToolDefaultParams(90001, 2, &v), 0);
    EXPECT_EQ(v, 40);
    EXPECT_EQ(guiGetToolDefaultParams(90002, 2, &v), -1);
    EXPECT_EQ(guiGetToolDefineParams(75, &set, &list), -1);
    EXPECT_EQ(guiSetToolDefineParams(0, values), 0);

    // Saved and read back, every list and default comes back.
    const std::wstring saved = (m_dir / "saved.tol").wstring();
    ASSERT_EQ(guiSaveTolFile(0, saved.c_str()), 0);
    const std::string text = ReadBytes(saved);
    EXPECT_NE(text.find("U3 1.0000 2.0000 0.0000"), std::string::npos) << text;
    ClearToolParamLists();
    ASSERT_EQ(guiLoadTolFile(0, saved.c_str(), 0, false), 0);
    ASSERT_EQ(guiGetToolDefineParams(0, &set, &list), 0);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(list[19], 119);
    ASSERT_EQ(guiGetToolDefineParams(3, &set, &list), 0);
    EXPECT_EQ(list[1], 2);
    ASSERT_EQ(guiGetToolDefineParams(4, &set, &list), 0);
    EXPECT_EQ(list[1], 5);
    EXPECT_EQ(guiGetToolDefaultParams(90001, 3, &v), 0);
    EXPECT_EQ(v, 12);
}

// The spindle's zero point is programmed: the tip lies tool length plus holder length below it.
TEST_F(ToolChannelTest, ToolTipOffsetUnderMachineZeroPoint) {
    const std::string file = "T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n";
    struct Case {
        int32_t controlPoint;
        double z;
    };
    for (const Case c : {Case{1, -150}, Case{0, 0}}) {
        SCOPED_TRACE(c.controlPoint);
        GetNcMachineSettings().controlPoint = c.controlPoint;
        MountTool(file, 1);
        EXPECT_EQ(GetToolTipOffsets().toolTip[0], 0);
        EXPECT_EQ(GetToolTipOffsets().toolTip[2], c.z);
        EXPECT_EQ(GetToolTipOffsets().frameToolTip[2], c.z);
        double tip[3];
        GetToolTipVector(tip, 0);
        EXPECT_EQ(tip[2], -150);
    }
    GetNcMachineSettings().controlPoint = 1;
    MountTool(file, 1);
    // The record carries the machine-coordinate state and the first added axis of the channel.
    NcMachineAxes& axes = GetNcMachineAxes();
    const NcMachineAxes savedAxes = axes;
    axes.axes[4].letter = L'U', axes.axes[4].code = 113, axes.axes[4].binding = NcAxisBinding::Added;
    NcChannelRecord& channel = GetNcChannelTable().records[0];
    const NcChannelRecord savedChannel = channel;
    channel.secondAxes[0] = 5;
    GetCoordinateState().AuxMachinePosition[0] = 12.5;
    GetCoordinateState().MachineCoordinateFlag = 1;
    static std::vector<double> record;
    record.clear();
    SetMotionRecordInterceptor([](int code, const double* values, int, int) {
        if (code == 1621) record.assign(values, values + 21);
    });
    PutToolStateRecord();
    SetMotionRecordInterceptor(nullptr);
    ASSERT_EQ(record.size(), 21u);
    EXPECT_EQ(record[7], 0);
    EXPECT_EQ(record[8], 0);
    EXPECT_EQ(record[9], 150);
    EXPECT_EQ(record[15], 1);
    EXPECT_EQ(record[20], 12.5);
    GetCoordinateState().AuxMachinePosition[0] = 0;
    GetCoordinateState().MachineCoordinateFlag = 0;
    channel = savedChannel;
    axes = savedAxes;
    // Deselecting the station leaves no tool: the offset goes back to zero.
    ASSERT_EQ(SelectToolStation(0, 0), 0);
    EXPECT_EQ(GetToolTipOffsets().toolTip[2], 0);
    GetNcMachineSettings().controlPoint = 0;
}

namespace {

// The head turned a quarter about Y for request 31: (x, y, z) -> (z, y, -x).
double* QuarterTurnAboutY(double* out, int request, double* x, double* y, double* z, double*) {
    if (request != 31) return nullptr;
    out[0] = *z, out[1] = *y, out[2] = -*x;
    return out;
}

} // namespace

// On a machine with a pivot the mill tool's reach turns with the head about the pivot; a pivot length
// of "none" leaves the reach along the spindle.
TEST_F(ToolChannelTest, ToolTipTurnsWithTheHeadAboutThePivot) {
    const std::string file = "T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n";
    NcMachineSettings& m = GetNcMachineSettings();
    const NcMachineSettings saved = m;
    const int slot = CurrentRoutineIndex();
    const KinematicRoutine routine = GetKinematicRoutine(slot);
    SetKinematicRoutine(slot, QuarterTurnAboutY);
    m.controlPoint = 1;
    m.pivot = {0, 0, 150};
    struct Case {
        double pivotLength;
        double x, z;
    } cases[] = {
        // w = (0, 0, -150) - (0, 0, 150) = (0, 0, -300), turned (-300, 0, 0), plus the pivot.
        {150, -300, 150},
        {-999999.999999, 0, -150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pivotLength);
        m.pivotLength = c.pivotLength;
        MountTool(file, 1);
        EXPECT_NEAR(GetToolTipOffsets().toolTip[0], c.x, 1e-9);
        EXPECT_NEAR(GetToolTipOffsets().toolTip[1], 0, 1e-9);
        EXPECT_NEAR(GetToolTipOffsets().toolTip[2], c.z, 1e-9);
        EXPECT_NEAR(GetToolTipOffsets().frameToolTip[0], c.x, 1e-9);
    }
    SetKinematicRoutine(slot, routine);
    m = saved;
    MountTool(file, 1);
}

// The tool-setting frame turns the tip vector into machine directions and the frame offset takes it
// back; the turret's tool-offset origin moves every tip but a turning tool's setting offset.
TEST_F(ToolChannelTest, ToolSettingFrameAndToolOffsetOrigin) {
    GetNcMachineSettings().controlPoint = 1;
    ToolChannelRecord& rec = *GetToolChannel(0);
    // F: (x, y, z) -> (x, -z, y); its inverse (a, b, c) -> (a, c, -b).
    slM4x4pReset(&rec.frame.matrix);
    rec.frame.matrix.m[1][1] = 0, rec.frame.matrix.m[1][2] = 1;
    rec.frame.matrix.m[2][1] = -1, rec.frame.matrix.m[2][2] = 0;
    rec.frame.enabled = 1;
    rec.toolOffsetOrigin[0] = 1, rec.toolOffsetOrigin[1] = 2, rec.toolOffsetOrigin[2] = 3;
    const auto expectTips = [](const double (&tip)[3], const double (&inFrame)[3]) {
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(GetToolTipOffsets().toolTip[i], tip[i], 1e-12) << i;
            EXPECT_NEAR(GetToolTipOffsets().frameToolTip[i], inFrame[i], 1e-12) << i;
        }
    };
    // Mill tool of reach 150: F (0, 0, -150) = (0, 150, 0), less the origin.
    MountTool("T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    expectTips({-1, 148, -3}, {-1, -3, -148});
    // No tool: the origin alone, the same in both.
    ASSERT_EQ(SelectToolStation(0, 0), 0);
    expectTips({-1, -2, -3}, {-1, -2, -3});
    // A turning tool set by its setting offset: turned, the origin not subtracted.
    MountTool("T1  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n", 1);
    tagToolList* turning = GetToolChannel(0)->current.tool;
    turning->usecutterxyz = 1;
    turning->cutterxyz[0] = 10, turning->cutterxyz[1] = 0, turning->cutterxyz[2] = 20;
    UpdateToolTipOffset(0);
    expectTips({-10, 20, 0}, {-10, 0, -20});
    // The machine's C direction turns a turning tool's vector by the transpose of its rotation.
    CreateToolDirectionOrientation();
    ToolDirectionOrientation()->baseAngle = 90;
    double m[16];
    ToolDirectionOrientation()->TotalRotation(m);
    const double setting[3] = {-10, 0, -20};
    double turned[3];
    for (int j = 0; j < 3; ++j)
        turned[j] = setting[0] * m[j] + setting[1] * m[4 + j] + setting[2] * m[8 + j];
    ASSERT_GT(std::fabs(turned[0] - setting[0]), 1); // a real turn
    rec.frame.enabled = 0;
    UpdateToolTipOffset(0);
    expectTips({turned[0], turned[1], turned[2]}, {turned[0], turned[1], turned[2]});
    DeleteToolDirectionOrientation();
    // An insert's tip turns with the channel's tool orientation: a quarter turn about Z, (x, y) to
    // (-y, x).
    turning->usecutterxyz = 0;
    ASSERT_NE(turning->biteshape, nullptr);
    const qxpos tip = turning->biteshape->tipOffset;
    rec.toolOffsetOrigin[0] = rec.toolOffsetOrigin[1] = rec.toolOffsetOrigin[2] = 0;
    ChannelState& state = CurrentChannelState();
    const double quarter[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(quarter, quarter + 16, state.headOrientation);
    UpdateToolTipOffset(0);
    state.ResetTransforms();
    expectTips({tip.y, -tip.x, -tip.z}, {tip.y, -tip.x, -tip.z});
    ASSERT_GT(std::fabs(tip.x) + std::fabs(tip.y), 1e-6);
    rec.toolOffsetOrigin[0] = 1, rec.toolOffsetOrigin[1] = 2, rec.toolOffsetOrigin[2] = 3;
    // Frame off: the machine-direction vector in both, still less the origin for a mill tool.
    MountTool("T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    expectTips({-1, -2, -153}, {-1, -2, -153});
    rec.frame = ToolSettingFrame{};
    rec.toolOffsetOrigin[0] = rec.toolOffsetOrigin[1] = rec.toolOffsetOrigin[2] = 0;
    GetNcMachineSettings().controlPoint = 0;
}

// With a machine model the tool-tip offset is worked out even when the program describes the tool
// tip, and the model's own tool offset follows the tool; with the tool tip programmed it leaves out
// the tool-change length vector.
TEST_F(ToolChannelTest, MachineModelToolOffset) {
    ToolTipOffsets& o = GetToolTipOffsets();
    GetNcMachineSettings().controlPoint = 0;
    MountTool("T1 FLAT 10 100 20 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    const double marker[3] = {7, 8, 9};
    std::copy(marker, marker + 3, o.machineModel[0]);
    // No model, no attachment, tool tip programmed: nothing, and the model's offset is kept.
    UpdateToolTipOffset(0);
    EXPECT_EQ(o.toolTip[2], 0);
    EXPECT_EQ(o.machineModel[0][0], 7);
    EXPECT_EQ(o.machineModel[0][2], 9);

    // The model is only looked at, never called, by the offset computation.
    KernelMachineModel& model = GetKernelMachineModel();
    model.slot = 0;
    ChannelState& state = CurrentChannelState();
    state.toolChangeLengthVector[2] = -20;
    struct Case {
        int controlPoint;
        double changeLength;
        double modelZ;
    };
    for (const Case& c : {Case{0, 0, -150}, Case{0, 5, -130}, Case{1, 5, -150}}) {
        SCOPED_TRACE(c.changeLength);
        GetNcMachineSettings().controlPoint = c.controlPoint;
        o.ToolChangeLength = c.changeLength;
        UpdateToolTipOffset(0);
        EXPECT_EQ(o.toolTip[2], -150);
        EXPECT_EQ(o.machineModel[0][0], 0);
        EXPECT_EQ(o.machineModel[0][2], c.modelZ);
    }
    // A turning tool: the model takes the vector as it is.
    model.slot = -1;
    MountTool("T1  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n", 1);
    tagToolList* turning = GetToolChannel(0)->current.tool;
    turning->usecutterxyz = 1;
    turning->cutterxyz[0] = 10, turning->cutterxyz[1] = 0, turning->cutterxyz[2] = 20;
    model.slot = 0;
    GetNcMachineSettings().controlPoint = 0;
    UpdateToolTipOffset(0);
    EXPECT_EQ(o.machineModel[0][0], -10);
    EXPECT_EQ(o.machineModel[0][2], -20);
    EXPECT_EQ(o.toolTip[0], -10);
    model.slot = -1;
    state.toolChangeLengthVector[2] = 0;
    o.ToolChangeLength = 0;
    std::fill(&o.machineModel[0][0], &o.machineModel[0][0] + 3, 0.0);
}

TEST_F(ToolChannelTest, MachineModelComponentIds) {
    struct Case {
        int channel;
        long point;
        int kind;
        int part;
        bool second;
        int32_t id;
    };
    const Case cases[] = {
        {2, 0, kSpecTool, 0, false, 0x8002000},
        {2, 0, kSpecHolder, 0, false, 0x4002000},
        {2, 0, kSpecAttachmentPart, 1, false, 0x2012000},
        {2, 0, kSpecTool, 0, true, 0x8102000},
        {11, 4095, kSpecTurningBase, 0, false, 0x100BFFF},
        {2, -1, kSpecTool, 0, false, -1},
        {2, 4096, kSpecTool, 0, false, -1},
        {-1, 0, kSpecTool, 0, false, -1},
        {12, 0, kSpecTool, 0, false, -1},
        {2, 0, kSpecAttachmentPart, -1, false, -1},
        {2, 0, kSpecAttachmentPart, 3, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToolSpecCompId(c.channel, c.point, c.kind, c.part, c.second), c.id)
            << c.channel << " " << c.point << " " << c.kind << " " << c.part;
    // Without a machine model: the station check, then nothing.
    EXPECT_EQ(AttachToolToMachineModel(0, 0, nullptr, false, 0x20000000), -1);
    EXPECT_EQ(AttachToolToMachineModel(0, 0, &GetToolChannel(0)->current, false, 0x20000000), 0);
}

// A model loaded while a tool is in the spindle gets it from the stations' set-up (as the interactive
// program does after every load): the mounted tool and its holder go onto the spindle's set point, and
// the set-up succeeds, also when it runs again with the tool already there.
TEST_F(ToolChannelTest, StationSetUpPutsTheSpindlesToolOnALoadedModel) {
    const std::wstring model =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    ASSERT_EQ(SelectToolStation(0, 1), 0);
    ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    ASSERT_LE(vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kSpecTool, 0, false)), 0);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(guiInitStationVm(0, 0), 0);
        const long tool = vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kSpecTool, 0, false));
        const long holder = vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kSpecHolder, 0, false));
        ASSERT_GT(tool, 0);
        ASSERT_GT(holder, 0);
        EXPECT_EQ(vmlGetChildCompID(slot, holder, 0), tool);
    }
}

// The mill tool of a station hangs on the sample mill's spindle: the holder a tool length and the
// station's holder length below the tool set point, the tool on the holder; errors mark them, a
// detach takes them off.
TEST_F(ToolChannelTest, MillToolIsCarriedOnTheSpindleOfTheMachineModel) {
    const std::wstring model =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    ASSERT_EQ(SelectToolStation(0, 1), 0);
    ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
    ToolStationRecord& station = GetToolChannel(0)->current;
    ASSERT_NE(station.tool, nullptr);
    EXPECT_EQ(MarkToolSpecCompErrors(0, 1), 0); // no model: nothing to mark
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(IsMachineModelLoaded());
    const uint32_t toolId = 0x8000000u, holderId = 0x4000000u;
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);
    const long tool = vmlGetSpecCompID(slot, toolId), holder = vmlGetSpecCompID(slot, holderId);
    ASSERT_GT(tool, 0);
    ASSERT_GT(holder, 0);
    wchar_t name[VM_NAME_LENGTH] = {};
    ASSERT_EQ(vmlGetCompName(slot, tool, name), 0);
    EXPECT_EQ(std::wstring(name), L"TOOL-1");
    ASSERT_EQ(vmlGetCompName(slot, holder, name), 0);
    EXPECT_EQ(std::wstring(name), L"HOLDER-0");

    // Placement: the mount's set point, less the tool's tip vector.
    qxpos mount{}, point{}, at{}, toolAt{};
    tagSLm4x4s ignored;
    const long mountId = vmlGetVmSetSpecCompID(slot, VM_SETSPEC_TOOL, 0);
    ASSERT_GT(mountId, 0);
    ASSERT_EQ(vmlGetVmCompMchPos(slot, mountId, &mount, &ignored), 0);
    ASSERT_EQ(vmlGetSetSpecPoint(slot, VM_SETSPEC_TOOL, 0, 0, &point, &ignored), 0);
    ASSERT_EQ(vmlGetVmCompMchPos(slot, holder, &at, &ignored), 0);
    ASSERT_EQ(vmlGetVmCompMchPos(slot, tool, &toolAt, &ignored), 0);
    // The reach: the tool's length and the station's holder's, as the kernel's tip offset counts it.
    ASSERT_NE(station.holder, nullptr);
    const double reach = station.tool->length + station.holder->length;
    EXPECT_GT(station.holder->length, 0.0);
    EXPECT_NEAR(at.x, mount.x + point.x, 1e-9);
    EXPECT_NEAR(at.y, mount.y + point.y, 1e-9);
    EXPECT_NEAR(at.z, mount.z + point.z - reach, 1e-9);
    EXPECT_NEAR(toolAt.z, at.z, 1e-9);
    // Mounting again replaces the components instead of adding more.
    const long count = vmlGetComponentCount(slot, 0x04);
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count);

    // An enabled tool-setting frame turns the tip vector: the spindle axis onto -Y, (x, y, z) ->
    // (x, -z, y), so the holder hangs a reach along +Y instead of below.
    ToolSettingFrame& frame = GetToolChannel(0)->frame;
    frame.enabled = 1;
    slM4x4pReset(&frame.matrix);
    frame.matrix.m[1][1] = 0, frame.matrix.m[1][2] = 1, frame.matrix.m[2][1] = -1, frame.matrix.m[2][2] = 0;
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);
    const long turned = vmlGetSpecCompID(slot, holderId);
    ASSERT_EQ(vmlGetVmCompMchPos(slot, turned, &at, &ignored), 0);
    EXPECT_NEAR(at.x, mount.x + point.x, 1e-9);
    EXPECT_NEAR(at.y, mount.y + point.y + reach, 1e-9);
    EXPECT_NEAR(at.z, mount.z + point.z, 1e-9);
    GetToolChannel(0)->frame = ToolSettingFrame{};
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);

    // Error marks of the mounted station: flag 1 the tool, 2 the holder.
    struct Mark {
        long flags;
        int16_t tool, holder;
    };
    for (const Mark m : {Mark{1, 2, 0}, Mark{2, 0, 2}, Mark{3, 2, 2}}) {
        SCOPED_TRACE(m.flags);
        vmlSetErrSpecComp(slot, toolId, 0);
        vmlSetErrSpecComp(slot, holderId, 0);
        ASSERT_EQ(MarkToolSpecCompErrors(0, m.flags), 0);
        int16_t t = -1, h = -1;
        ASSERT_EQ(vmlGetErrSpecComp(slot, toolId, &t), 0);
        ASSERT_EQ(vmlGetErrSpecComp(slot, holderId, &h), 0);
        EXPECT_EQ(t, m.tool);
        EXPECT_EQ(h, m.holder);
    }
    const GuiSimSettings saved = GetGuiSimSettings();
    // Display flags: bit 0 the tool, bit 1 the holder, bit 5 both transparent.
    struct Display {
        uint16_t flags;
        int16_t tool, holder, transparent;
    };
    for (const Display d : {Display{0x1, 1, 0, 0}, Display{0x22, 0, 1, 1}}) {
        SCOPED_TRACE(d.flags);
        GetGuiSimSettings().toolShow = d.flags;
        ASSERT_EQ(RefreshToolSpecCompDisplay(), 0);
        tagVmComponents t{}, h{};
        ASSERT_EQ(vmlGetVmComp(slot, tool, &t), 0);
        ASSERT_EQ(vmlGetVmComp(slot, holder, &h), 0);
        EXPECT_EQ(t.show, d.tool);
        EXPECT_EQ(h.show, d.holder);
        EXPECT_EQ(t.transparent, d.transparent);
        EXPECT_EQ(h.transparent, d.transparent);
    }
    // Colours: the override's indexes, else the tool's own.
    GetGuiSimSettings().toolColorType = 1;
    GetGuiSimSettings().toolColorShank = 5;
    GetGuiSimSettings().toolColorHolder = 7;
    ASSERT_EQ(RefreshToolSpecCompColours(0), 0);
    tagVmComponents t{}, h{};
    ASSERT_EQ(vmlGetVmComp(slot, tool, &t), 0);
    ASSERT_EQ(vmlGetVmComp(slot, holder, &h), 0);
    float five[4], seven[4];
    slGetColor(5, five);
    slGetColor(7, seven);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.colour[i], five[i]);
        EXPECT_EQ(h.colour[i], seven[i]);
    }
    GetGuiSimSettings() = saved;

    ASSERT_EQ(SetToolStationMounted(0, 1, 0), 0);
    EXPECT_EQ(MarkToolSpecCompErrors(0, 1), -1);

    MachineModelChanged() = 0;
    EXPECT_EQ(DetachToolSpecComps(0, 0, false, VM_SETSPEC_TOOL), 0);
    EXPECT_EQ(MachineModelChanged(), 1);
    EXPECT_LE(vmlGetSpecCompID(slot, toolId), 0);
    EXPECT_LE(vmlGetSpecCompID(slot, holderId), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count - 2);
}

// A tool file read into the channel, or the channel emptied, takes the old station's tool and holder
// off the machine model: the model does not go on showing and checking a tool the channel lost.
TEST_F(ToolChannelTest, NewToolFileTakesTheMountedToolOffTheModel) {
    const std::wstring model =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    const uint32_t toolId = 0x8000000u, holderId = 0x4000000u;
    const std::wstring first = WriteFile("t.tol", "T1 FLAT 10 50 20\r\n");
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty);
        ASSERT_EQ(guiLoadTolFile(0, first.c_str(), 0, false), 0);
        ASSERT_EQ(SelectToolStation(0, 1), 0);
        ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
        ASSERT_EQ(AttachToolToMachineModel(0, 0, &GetToolChannel(0)->current, false, VM_SETSPEC_TOOL), 0);
        ASSERT_GT(vmlGetSpecCompID(slot, toolId), 0);
        ASSERT_GT(vmlGetSpecCompID(slot, holderId), 0);
        MachineModelChanged() = 0;
        ASSERT_EQ(
            guiLoadTolFile(0, empty ? nullptr : WriteFile("u.tol", "T2 BALL 6 50 20\r\n").c_str(), 0, false),
            0);
        EXPECT_EQ(GetToolChannel(0)->current.tool, nullptr);
        EXPECT_LE(vmlGetSpecCompID(slot, toolId), 0);
        EXPECT_LE(vmlGetSpecCompID(slot, holderId), 0);
        EXPECT_EQ(MachineModelChanged(), 1);
    }
}

// The settings exports reach the mounted tool: group 5's tool bits its display flags, group 7's
// colour override its colours.
TEST_F(ToolChannelTest, DrawingSettingsReachTheMountedTool) {
    const std::wstring model =
        platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/machines/vertical_mill_3axis.msfx");
    ASSERT_EQ(LoadToolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    ASSERT_EQ(SelectToolStation(0, 1), 0);
    ASSERT_EQ(SetToolStationMounted(0, 1, 1), 0);
    const long slot = LoadMachineModel(model.c_str());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &GetToolChannel(0)->current, false, VM_SETSPEC_TOOL), 0);
    const long tool = vmlGetSpecCompID(slot, 0x8000000u), holder = vmlGetSpecCompID(slot, 0x4000000u);
    ASSERT_GT(tool, 0);
    ASSERT_GT(holder, 0);
    const GuiSimSettings saved = GetGuiSimSettings();
    struct Display {
        uint32_t word, mask;
        int16_t tool, holder;
    };
    for (const Display d : {Display{0x0, 0x2, 0, 1}, Display{0x2, 0x6, 1, 0}, Display{0x6, 0x4, 1, 1}}) {
        SCOPED_TRACE(d.mask);
        tagGUIPackParams pack{};
        pack.lValue[8] = static_cast<int32_t>(d.word);
        pack.lValue[9] = static_cast<int32_t>(d.mask);
        ASSERT_EQ(guiSetSimSetting(5, &pack, 0), 0);
        tagVmComponents t{}, h{};
        ASSERT_EQ(vmlGetVmComp(slot, tool, &t), 0);
        ASSERT_EQ(vmlGetVmComp(slot, holder, &h), 0);
        EXPECT_EQ(t.show, d.tool);
        EXPECT_EQ(h.show, d.holder);
    }
    tagGUIPackParams pack{};
    pack.lValue[8] = 1; // override type
    pack.bFlag[11] = 5; // shank
    pack.bFlag[12] = 7; // holder
    ASSERT_EQ(guiSetSimSetting(7, &pack, 0), 0);
    tagVmComponents t{}, h{};
    ASSERT_EQ(vmlGetVmComp(slot, tool, &t), 0);
    ASSERT_EQ(vmlGetVmComp(slot, holder, &h), 0);
    float five[4], seven[4];
    slGetColor(5, five);
    slGetColor(7, seven);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.colour[i], five[i]);
        EXPECT_EQ(h.colour[i], seven[i]);
    }
    GetGuiSimSettings() = saved;
}

TEST_F(ToolChannelTest, BrokenToolLinesLoadWithoutHarm) {
    const std::string broken = "T1 FLAT abc\r\nD\r\nH\r\nP1\r\nU\r\nUabc 1 2\r\nU99999 1\r\nU74 " +
                               std::string(3000, '9') + "\r\nT\r\n/\r\n\x01\x02\x03\r\nT2 FLAT 10 50 20\r\n";
    const long r = guiLoadTolFile(0, WriteFile("broken.tol", broken).c_str(), 0, false);
    EXPECT_LE(r, 0);
    ASSERT_NE(GetToolChannel(0)->magazine, nullptr);
    int16_t set = 0;
    double* list = nullptr;
    ASSERT_EQ(guiGetToolDefineParams(74, &set, &list), 0);
}

// A file of which no line could be read is no tool file: the load fails as for a bad file and leaves
// the channel empty. One line that is read, of any kind, makes it a tool file with bad lines; an
// empty file is an empty tool table.
TEST_F(ToolChannelTest, AFileWithNoLineReadIsNoToolFile) {
    // A tool file saved as UTF-16: every line holds NULs and is refused whole.
    std::string utf16;
    for (char c : std::string("T1 FLAT 10 50 20\r\n"))
        utf16 += std::string(1, c) + '\0';
    struct Case {
        std::string text;
        long result;
    } cases[] = {
        {"garbage line here\r\nmore junk 1 2 3\r\n", -1650},
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20), -1650},
        {utf16, -1650},
        {"T2 FLAT 10 50 20 #\xff\r\n", -1650},
        {"garbage\r\nT2 FLAT 10 50 20\r\n", 0},
        {"garbage\r\nD1 4.5\r\n", 0},
        {"garbage\r\nU90010 5 50 118\r\n", 0},
        {"garbage\r\n/3 STD_HOLDER 40 100\r\n", 0},
        {"garbage\r\n/0 STD_HOLDER 40 100\r\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.c_str());
        ASSERT_EQ(guiLoadTolFile(0, WriteFile("t.tol", "T9 FLAT 8 50 20\r\n").c_str(), 0, false), 0);
        EXPECT_EQ(guiLoadTolFile(0, WriteFile("other.tol", c.text).c_str(), 0, false), c.result);
        const tagToolList* tools = GetToolChannel(0)->magazine->tools;
        if (c.result != 0) EXPECT_EQ(tools, nullptr);
        // The table is the file's: nothing of the earlier one stays.
        for (const tagToolList* t = tools; t; t = t->next)
            EXPECT_NE(t->number, 9);
    }
}

TEST_F(ToolChannelTest, DrillDefaultsKeepThePointLength) {
    const std::wstring path = WriteFile("drill.tol", "U90010 5 50 118\r\n");
    ASSERT_EQ(guiLoadTolFile(0, path.c_str(), 0, false), 0);
    double v = 0;
    ASSERT_EQ(guiGetToolDefaultParams(90010, 1, &v), 0);
    EXPECT_EQ(v, 5);
    ASSERT_EQ(guiGetToolDefaultParams(90010, 58, &v), 0);
    EXPECT_DOUBLE_EQ(v, qxlGetDrillAngle(118, 5));
    // Setting the angle stores the point length it gives.
    const double angle = 118;
    EXPECT_EQ(guiSetToolDefaultParams(90010, 58, &angle), 0);
    ASSERT_EQ(guiGetToolDefaultParams(90010, 58, &v), 0);
    EXPECT_NEAR(v, qxlGetDrillAngle(qxlGetDrillEdgeLen(118, 5, 50), 5), 1e-9);
    EXPECT_EQ(guiGetToolDefaultParams(90010, 57, &v), -1);
    EXPECT_EQ(guiGetToolDefaultParams(12345, 1, &v), -1);
    EXPECT_EQ(guiGetToolDefaultParams(90010, 1, nullptr), -1);
    // A null path empties the channel and its lists.
    ASSERT_EQ(guiLoadTolFile(0, nullptr, 0, false), 0);
    EXPECT_EQ(guiGetToolDefaultParams(90010, 1, &v), -1);
    EXPECT_EQ(GetToolChannel(0)->magazine->tools, nullptr);
    EXPECT_EQ(guiLoadTolFile(12, nullptr, 0, false), 0);
}

TEST_F(ToolChannelTest, LoadSortsChecksFaceMillsAndLeavesChannelsNotInUse) {
    const std::string faceMill =
        "T15  FACEMILL  CIRCLE 10.0000\r\n<    FACEMILLSHANKTYPE_1  40.0000 60.0000\r\n"
        "<    FACEMILLSHANK_POSZ 5.0000\r\n<    FACEMILLTIP_POSX 25.0000\r\n";
    const std::wstring path =
        WriteFile("mixed.tol", "T9 FLAT 10 50 20\r\nD2 1\r\nT3 BALL 6 50 20\r\n" + faceMill);
    ASSERT_EQ(guiGetTUDCnt(), 1);
    ASSERT_EQ(guiLoadTolFile(0, path.c_str(), 0, false), 0);
    std::vector<std::pair<wchar_t, int>> order;
    for (const tagToolList* t = GetToolChannel(0)->magazine->tools; t != nullptr; t = t->next)
        order.push_back({t->kind, t->number});
    const std::vector<std::pair<wchar_t, int>> sorted = {{L'T', 3}, {L'T', 9}, {L'T', 15}, {L'D', 2}};
    EXPECT_EQ(order, sorted);
    EXPECT_EQ(CountMessages(-1158), 0);

    // A face mill whose profile was never given is refused by its check: reported with its label.
    ASSERT_EQ(guiLoadTolFile(0, WriteFile("bare.tol", "T16  FACEMILL  CIRCLE 10.0000\r\n").c_str(), 0, false),
              -1);
    ASSERT_EQ(CountMessages(-1158), 1);
    EXPECT_STREQ(LastMessage(-1158)->msg.word, L"T16");

    // Channel 1 has no tool table: it is not in use and stays without one.
    EXPECT_EQ(guiLoadTolFile(1, path.c_str(), 0, false), 0);
    EXPECT_EQ(GetToolChannel(1)->magazine, nullptr);
}

TEST_F(ToolChannelTest, OptimisedSaveWritesTheTable) {
    ASSERT_EQ(guiLoadTolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), 0, false), 0);
    const std::wstring saved = (m_dir / "optim.tol").wstring();
    EXPECT_EQ(guiSaveOptimTolFile(0, saved.c_str()), 0);
    EXPECT_NE(ReadBytes(saved).find("T1"), std::string::npos);
    EXPECT_EQ(guiSaveOptimTolFile(0, nullptr), -2);
    EXPECT_EQ(CountMessages(-2), 1);
    // A folder that does not exist cannot take the file.
    EXPECT_LT(guiSaveOptimTolFile(0, (m_dir / "no" / "such.tol").wstring().c_str()), 0);
    EXPECT_EQ(CountMessages(-1989), 1);
}

// The optimised table gives each used tool the length the run found it needs plus the tool margin
// while the tool optimisation is on; with it off the margin is 0.
TEST_F(ToolChannelTest, OptimisedSaveAddsTheToolMarginWhileOptimising) {
    const std::wstring source = WriteFile("t.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 8 50 20\r\n");
    struct Case {
        int16_t t;
        double length;
    } cases[] = {{1, 32.5}, {0, 30.0}};
    guiSetOptmsTool(2.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ASSERT_EQ(guiLoadTolFile(0, source.c_str(), 0, false), 0);
        tagToolList* used = qxlExistToolList(GetToolChannel(0)->magazine, 1, L'T');
        ASSERT_NE(used, nullptr);
        used->used = 1;
        used->requiredLength = 30.0;
        guiSetOptT(c.t);
        const std::wstring saved = (m_dir / "optim.tol").wstring();
        ASSERT_EQ(guiSaveOptimTolFile(0, saved.c_str()), 0);
        ASSERT_EQ(guiLoadTolFile(0, saved.c_str(), 0, false), 0);
        const tagToolList* t1 = qxlExistToolList(GetToolChannel(0)->magazine, 1, L'T');
        const tagToolList* t2 = qxlExistToolList(GetToolChannel(0)->magazine, 2, L'T');
        ASSERT_NE(t1, nullptr);
        ASSERT_NE(t2, nullptr);
        EXPECT_DOUBLE_EQ(t1->length, c.length);
        EXPECT_DOUBLE_EQ(t2->length, 50.0) << "an unused tool keeps its length";
    }
    guiSetOptT(0);
    guiSetOptmsTool(0);
}

// A table that cannot be written names the file in its message and keeps the writer's code as the
// cause's text.
TEST_F(ToolChannelTest, FailedSaveNamesTheFile) {
    ASSERT_EQ(guiLoadTolFile(0, WriteFile("t.tol", "T1 FLAT 10 50 20\r\n").c_str(), 0, false), 0);
    const std::wstring target = (m_dir / "no" / "such.tol").wstring();
    EXPECT_EQ(guiSaveTolFile(0, target.c_str()), -9998);
    ASSERT_EQ(CountMessages(-1989), 1);
    const NcMessageNode* m = LastMessage(-1989);
    EXPECT_EQ(std::wstring(m->msg.word), target);
    ASSERT_NE(m->msg.cause, nullptr);
    EXPECT_EQ(m->msg.cause->related, -9998);
    EXPECT_EQ(std::wstring(m->msg.cause->savedText).rfind(L"API Err : -", 0), 0u) << m->msg.cause->savedText;
}

// A tool file read into the channel starts every tool's usage afresh, also for the tools that an
// appended file leaves in place.
TEST_F(ToolChannelTest, LoadingResetsTheToolsUsage) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("a.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    tagToolList* t1 = qxlExistToolList(GetToolChannel(0)->magazine, 1, L'T');
    ASSERT_NE(t1, nullptr);
    t1->used = 1;
    t1->usedLength = 250;
    ASSERT_EQ(LoadToolFile(0, WriteFile("b.tol", "T2 BALL 6 50 20\r\n").c_str(), true), 0);
    t1 = qxlExistToolList(GetToolChannel(0)->magazine, 1, L'T');
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(t1->used, 0);
    EXPECT_EQ(t1->usedLength, 0);
}

namespace {

const std::wstring kTurretModel =
    platform::WideFromNative(std::string(SIM_TEST_DATA_DIR) + "/nckernel/guiapi/turret_lathe.msfx");
constexpr const char* kTurretTools = "T1  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n"
                                     "T3  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n"
                                     "T4 FLAT 10 50 20\r\n";

} // namespace

// A turret mounts every station on its own point: stations 1, 3 and 4 on points 0, 2 and 3. Turning
// tools hang on a hidden base that turns as station axis 103, the holder on the base, the tool on the
// holder; the mill tool hangs on the point itself.
TEST_F(ToolChannelTest, TurretMountsEachStationOnItsOwnPoint) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    EXPECT_EQ(MountTurretStations(0), 0); // no model: nothing
    const long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    long type = 0;
    ASSERT_EQ(vmlGetSetSpecType(slot, VM_SETSPEC_TOOL, 0, &type), 0);
    ASSERT_NE(type & VM_ROTSTATION_FLAG, 0);
    ASSERT_EQ(MountTurretStations(0), 0);
    for (const tagToolStation* s = ToolChannelMagazine(0)->stations; s != nullptr; s = s->next) {
        SCOPED_TRACE(s->number);
        EXPECT_EQ(s->mounted, s->number);
        const long point = s->number - 1;
        const long tool = vmlGetSpecCompID(slot, ToolSpecCompId(0, point, kSpecTool, 0, false));
        const long holder = vmlGetSpecCompID(slot, ToolSpecCompId(0, point, kSpecHolder, 0, false));
        const long base = vmlGetSpecCompID(slot, ToolSpecCompId(0, point, kSpecTurningBase, 0, false));
        ASSERT_GT(tool, 0);
        ASSERT_GT(holder, 0);
        EXPECT_EQ(vmlGetChildCompID(slot, holder, 0), tool);
        if (s->number == 4) {
            EXPECT_LE(base, 0);
            continue;
        }
        ASSERT_GT(base, 0);
        tagVmComponents b{};
        ASSERT_EQ(vmlGetVmComp(slot, base, &b), 0);
        EXPECT_EQ(vmlGetChildCompID(slot, base, 0), holder);
        EXPECT_EQ(b.show, 0);
        EXPECT_EQ(b.colCheck, 0);
        wchar_t name[VM_NAME_LENGTH] = {};
        ASSERT_EQ(vmlGetCompName(slot, holder, name), 0);
        EXPECT_EQ(std::wstring(name), L"HOLDER-" + std::to_wstring(s->number));
        // The base sits on the station's own point of the turret.
        qxpos point3{}, at{};
        tagSLm4x4s ignored;
        ASSERT_EQ(vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_TOOL, 0, point, &point3, &ignored), 0);
        ASSERT_EQ(vmlGetVmCompMchPos(slot, base, &at, &ignored), 0);
        EXPECT_NEAR(at.x, point3.x, 1e-6);
        EXPECT_NEAR(at.y, point3.y, 1e-6);
        EXPECT_NEAR(at.z, point3.z, 1e-6);
    }
    // Point 1 holds no station: nothing hangs there.
    EXPECT_LE(vmlGetSpecCompID(slot, ToolSpecCompId(0, 1, kSpecTool, 0, false)), 0);
    // Mounting again replaces every component.
    const long count = vmlGetComponentCount(slot, 0x04);
    ASSERT_EQ(MountTurretStations(0), 0);
    EXPECT_EQ(vmlGetComponentCount(slot, 0x04), count);
}

// Turret 1's station axis is spec axis 3 (its number + 2), which is also the axis code 103 of a
// turning tool's hidden base. A turning tool mounted on another channel's spindle leaves the axis to
// the turret: turret 1 still turns its stations, also after the tool came off again. Where no station
// turns on spec axis 3, the base takes it and turns about its seat as the axis turns.
TEST_F(ToolChannelTest, TurningBaseLeavesTheStationAxisOfTurretOne) {
    const char* kTwoTurrets = "MSFVER 2.0\n"
                              "COMP_START\nCOMP_ID 1\nPARENT_ID ROOT\nCOMP_NAME Spindle\n"
                              "COMP_PRIMTYPE BOX 20 20 20\nCOMP_OFFSET -300 0 100\n"
                              "COMP_SETPOINT TOOL 0 0 0 0\nCOMP_END\n"
                              "COMP_START\nCOMP_ID 2\nPARENT_ID ROOT\nCOMP_NAME Turret\n"
                              "COMP_PRIMTYPE CYLINDER 200 80\nCOMP_OFFSET 300 0 100\n"
                              "COMP_ROTSTATION 0 0 0 +B_AXIS\nCOMP_SETPOINT TOOL 1 150 0 0 0\n"
                              "COMP_STATION 1 90\nCOMP_STATION 2 180\nCOMP_STATION 3 270\nCOMP_END\n";
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    long slot = LoadMachineModel(WriteFile("two.msfx", kTwoTurrets).c_str());
    ASSERT_GE(slot, 0);
    qxpos home{}, turned{};
    tagSLm4x4s ignored;
    ASSERT_EQ(vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_TOOL, 1, 0, &home, &ignored), 0);
    // Station 2 of turret 1 comes to where station 1 stood when the station axis takes -90.
    const auto turretIndexes = [&] {
        SetHeadAxisSlot(3, -90.0);
        MoveMachineModelAxes();
        const bool at = vmlGetSetSpecPointMchPos(slot, VM_SETSPEC_TOOL, 1, 1, &turned, &ignored) == 0 &&
                        std::fabs(turned.x - home.x) < 1e-6 && std::fabs(turned.z - home.z) < 1e-6;
        SetHeadAxisSlot(3, 0.0);
        MoveMachineModelAxes();
        return at;
    };
    ASSERT_TRUE(turretIndexes());
    ToolStationRecord station;
    station.number = 1;
    station.tool = qxlExistToolList(ToolChannelMagazine(0), 1, L'T');
    ASSERT_NE(station.tool, nullptr);
    ASSERT_TRUE(qxlIsTurnTool(station.tool));
    // The tool on its hidden base, then on a turning attachment whose first part takes the base's
    // axis code instead.
    SetEdition(kEditionKiv, L"Kiv");
    tagAttachList* list = qxlAddAttachList(&GetToolChannel(0)->attachments, 2);
    list->attachment = qxlCreateAttachment();
    tagAttachDef& def = *list->attachment->definition;
    def.kind = kAttachStdBox;
    def.values[0] = def.values[1] = def.values[2] = 20;
    ASSERT_EQ(qxlBuildAttachment(list->attachment), 0);
    long direction = 0;
    for (tagAttachList* attachment : {static_cast<tagAttachList*>(nullptr), list}) {
        SCOPED_TRACE(attachment != nullptr ? "on the attachment" : "on the base");
        station.attachment = attachment;
        ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);
        const int kind = attachment != nullptr ? kSpecAttachmentPart : kSpecTurningBase;
        ASSERT_GT(vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kind, 0, false)), 0);
        ASSERT_EQ(vmlGetSpecAxisDir(slot, 3, &direction), 0);
        EXPECT_EQ(direction, 9) << "spec axis 3 is still the turret's +B";
        EXPECT_TRUE(turretIndexes()) << "with the turning tool on the spindle";
        ASSERT_EQ(DetachToolSpecComps(0, 0, false, VM_SETSPEC_TOOL), 0);
        EXPECT_TRUE(turretIndexes()) << "after the turning tool came off";
    }
    station.attachment = nullptr;
    qxlAllDeleteAttachList(&GetToolChannel(0)->attachments);

    // The same tool on a turret of number 0 (station axis 2): its base turns as spec axis 3, about Z.
    slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    ASSERT_EQ(AttachToolToMachineModel(0, 0, &station, false, VM_SETSPEC_TOOL), 0);
    ASSERT_EQ(vmlGetSpecAxisDir(slot, 3, &direction), 0);
    EXPECT_EQ(direction, 11);
    const long base = vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kSpecTurningBase, 0, false));
    ASSERT_GT(base, 0);
    qxpos at{};
    tagSLm4x4s before{}, after{};
    ASSERT_EQ(vmlGetVmCompMchPos(slot, base, &at, &before), 0);
    SetHeadAxisSlot(3, 90.0);
    MoveMachineModelAxes();
    ASSERT_EQ(vmlGetVmCompMchPos(slot, base, &at, &after), 0);
    EXPECT_NEAR(std::fabs(after.m[0][1] - before.m[0][1]), 1.0, 1e-6) << "turned a quarter about Z";
    SetHeadAxisSlot(3, 0.0);
}

// A station whose tool names an attachment the channel has no list for is reported (-1153, detail the
// list number) and the others are still mounted.
TEST_F(ToolChannelTest, TurretStationNamingAMissingAttachmentIsReported) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    ASSERT_GE(LoadMachineModel(kTurretModel.c_str()), 0);
    tagToolStation* first = ToolChannelMagazine(0)->stations;
    ASSERT_NE(first, nullptr);
    first->tool->idxno = 3;
    EXPECT_EQ(MountTurretStations(0), -1);
    EXPECT_EQ(CountMessages(-1153), 1);
    const NcMessageNode* m = LastMessage(-1153);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::wstring(m->msg.word), L"2");
    EXPECT_EQ(m->msg.origin, 432 | 5 << 24);
    for (const tagToolStation* s = first; s != nullptr; s = s->next)
        EXPECT_EQ(s->mounted, s->number) << s->number;
}

// A station's attachment is carried on its own point with its solids built for the mounting, not
// only when it was the current station; the turret's turn is put back to its home for the stations.
TEST_F(ToolChannelTest, TurretStationCarriesItsAttachment) {
    SetEdition(kEditionKiv, L"Kiv"); // turning attachments go on the model in this edition
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    const long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    tagAttachList* list = qxlAddAttachList(&GetToolChannel(0)->attachments, 2);
    list->attachment = qxlCreateAttachment();
    tagAttachDef& def = *list->attachment->definition;
    def.kind = kAttachStdBox;
    def.values[0] = def.values[1] = def.values[2] = 20;
    tagToolStation* station = qxlGetToolStation(ToolChannelMagazine(0), 3);
    ASSERT_NE(station, nullptr);
    station->attachment = list;
    ASSERT_EQ(list->attachment->parts[0], nullptr) << "nothing built the attachment before the mounting";
    const bool madeOrientation = ToolDirectionOrientation() == nullptr;
    if (madeOrientation) CreateToolDirectionOrientation();
    ToolDirectionOrientation()->baseAngle = 30;
    ToolDirectionOrientation()->turnAngle = 15;

    ASSERT_EQ(MountTurretStations(0), 0);
    EXPECT_EQ(ToolDirectionOrientation()->baseAngle, 0.0);
    EXPECT_EQ(ToolDirectionOrientation()->turnAngle, 0.0);
    const long part = vmlGetSpecCompID(slot, ToolSpecCompId(0, 2, kSpecAttachmentPart, 0, false));
    ASSERT_GT(part, 0);
    wchar_t name[VM_NAME_LENGTH] = {};
    ASSERT_EQ(vmlGetCompName(slot, part, name), 0);
    EXPECT_EQ(std::wstring(name), L"ATTACHMENT-2-1");
    // The stations without one carry no attachment.
    EXPECT_LE(vmlGetSpecCompID(slot, ToolSpecCompId(0, 0, kSpecAttachmentPart, 0, false)), 0);
    station->attachment = nullptr;
    qxlAllDeleteAttachList(&GetToolChannel(0)->attachments);
    if (madeOrientation) DeleteToolDirectionOrientation();
}

// A station with an attachment but no tool carries the attachment on the model (the head is there to
// be shown and checked), and the mounting succeeds; a detach takes it off again.
TEST_F(ToolChannelTest, StationWithoutAToolCarriesItsAttachment) {
    SetEdition(kEditionKiv, L"Kiv"); // turning attachments go on the model in this edition
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    const long slot = LoadMachineModel(kTurretModel.c_str());
    ASSERT_GE(slot, 0);
    tagAttachList* list = qxlAddAttachList(&GetToolChannel(0)->attachments, 2);
    list->attachment = qxlCreateAttachment();
    tagAttachDef& def = *list->attachment->definition;
    def.kind = kAttachStdBox;
    def.values[0] = def.values[1] = def.values[2] = 20;
    ASSERT_EQ(qxlBuildAttachment(list->attachment), 0);
    ToolStationRecord station;
    station.number = 2;
    station.attachment = list;
    ASSERT_EQ(AttachToolToMachineModel(0, 1, &station, false, VM_SETSPEC_TOOL), 0);
    const uint32_t part = static_cast<uint32_t>(ToolSpecCompId(0, 1, kSpecAttachmentPart, 0, false));
    const long id = vmlGetSpecCompID(slot, part);
    ASSERT_GT(id, 0);
    wchar_t name[VM_NAME_LENGTH] = {};
    ASSERT_EQ(vmlGetCompName(slot, id, name), 0);
    EXPECT_EQ(std::wstring(name), L"ATTACHMENT-2-1");
    EXPECT_LE(vmlGetSpecCompID(slot, ToolSpecCompId(0, 1, kSpecHolder, 0, false)), 0);
    ASSERT_EQ(DetachToolSpecComps(0, 1, false, VM_SETSPEC_TOOL), 0);
    EXPECT_LE(vmlGetSpecCompID(slot, part), 0);
    qxlAllDeleteAttachList(&GetToolChannel(0)->attachments);
}

// A mill model's spindle is no turret: the stations are left as they are.
TEST_F(ToolChannelTest, TurretMountingLeavesASingleToolPointAlone) {
    ASSERT_EQ(LoadToolFile(0, WriteFile("turret.tol", kTurretTools).c_str(), false), 0);
    ASSERT_GE(LoadMachineModel(platform::WideFromNative(std::string(SIM_SAMPLES_DIR) +
                                                        "/machines/vertical_mill_3axis.msfx")
                                   .c_str()),
              0);
    ASSERT_EQ(MountTurretStations(0), 0);
    for (const tagToolStation* s = ToolChannelMagazine(0)->stations; s != nullptr; s = s->next)
        EXPECT_EQ(s->mounted, 0) << s->number;
}

// The simulation end to end: the sample mill, a tool file with T1 FLAT D10 and a 100 x 100 x 50 box
// stock; the program runs continuously and every move reaches the stock through the per-move cut.
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/HolePasses.h"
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
#include "nckernel/interp/PathPointList.h"
#include "nckernel/interp/PointStacks.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineFileReader.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/ToolPathSegments.h"
#include "nckernel/workactions/SimulationReset.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/GuiPick.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/coords/PickServices.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "WorkTestSupport.h"
#include "../../toolform/toolshape/bitecheck.h"
#include "toolform/qxltoollib.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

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

    // Runs the two-tool drilling program under the frame, the holes' first point at `at`, and picks
    // the first tool's feed into the hole at X50 Y50 of the stock.
    void PickFeedsDownTheHole(const std::string& frame, const std::string& at);

    // Runs the program on a fresh box; the box's volume before the run.
    double Run() {
        EXPECT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        BuildBox();
        const double before = slVolumeBass(GetStockSlot(0)->bass);
        LoadText(kProgram);
        RunLoadedProgramFromOrigin();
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

// What the per-move hook saw of one arc sub-step, and the stock's volume after it.
struct ArcCall {
    int32_t kind, segment, stepCount;
    qxpos start, end, centre;
    double volumeAfter;
    double toolAxisZ;
};
std::vector<ArcCall> g_arcCalls;

long RecordingCut(long slot, const qxpos* start, const qxpos* end, int16_t code) {
    const long r = CutStockByMove(slot, start, end, code);
    const StockMoveInfo& m = GetStockMoveInfo();
    // The volume only where it is compared: after an arc's first and last sub-steps.
    const bool measured = m.arcSegment == 0 || m.arcSegment + 1 == m.stepCount;
    if (m.arcKind != 0)
        g_arcCalls.push_back({m.arcKind, m.arcSegment, m.stepCount, m.arcStart, m.arcEnd, m.arcCentre,
                              measured ? slVolumeBass(GetStockSlot(slot)->bass) : 0.0, m.toolDirection[2]});
    return r;
}

// A full clockwise circle of radius 20 about (50, 50) at Z-5, then a counter-clockwise half circle
// in the ZX plane: the hook gets each arc's kind, ends and centre with every sub-step, numbered from 0.
// With the arc option the milling hook cuts the whole circle at its first sub-step and what it cuts
// is what the sub-steps cut one by one.
TEST_F(StockCutAlongMoveTest, ArcMovesReachTheHookWithTheirArc) {
    slBassThreadPoolInit(1);
    SetTempEnvFlag(kTempEnvAsyncCutting, 0);
    const CutStockHookFn kept = GetKernelStockHooks().cutByMove;
    GetKernelStockHooks().cutByMove = RecordingCut;
    const std::string program = "O0002\n"
                                "G90 G54 G17 G40 G80\n"
                                "T1 M06\n"
                                "S3000 M03\n"
                                "G00 X70. Y50. Z5.\n"
                                "G01 Z-5. F500\n"
                                "G02 X70. Y50. I-20. J0.\n"
                                "G18 G03 X90. Z-5. I10. K0.\n"
                                "G00 Z50.\n"
                                "M30\n";
    double left[2] = {};
    double pitch = 0;
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole);
        GetParamFields().flags[kFieldArcCuts] = whole ? 1 : 0;
        g_arcCalls.clear();
        ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
        BuildBox();
        LoadText(program.c_str());
        ResetInterpreterRun();
        for (int i = 0; i < 3; ++i)
            MachinePosition()[i] = ProgramPosition()[i] = 0;
        SetStockCutStart(qxpos{0, 0, 0});
        contexec();
        ASSERT_GT(g_arcCalls.size(), 4u);
        // The circle's sub-steps, then the half circle's.
        size_t circle = 0;
        while (circle < g_arcCalls.size() && g_arcCalls[circle].kind == 5)
            ++circle;
        ASSERT_GT(circle, 2u);
        ASSERT_LT(circle, g_arcCalls.size());
        for (size_t i = 0; i < g_arcCalls.size(); ++i) {
            const ArcCall& c = g_arcCalls[i];
            const bool first = i < circle;
            EXPECT_EQ(c.kind, first ? 5 : 10) << i;
            EXPECT_EQ(c.segment, static_cast<int32_t>(first ? i : i - circle)) << i;
            EXPECT_EQ(c.stepCount, static_cast<int32_t>(first ? circle : g_arcCalls.size() - circle)) << i;
            EXPECT_DOUBLE_EQ(c.toolAxisZ, 1) << "the spindle of the unturned head";
            const qxpos start{70, 50, -5};
            const qxpos end = first ? qxpos{70, 50, -5} : qxpos{90, 50, -5};
            const qxpos centre = first ? qxpos{50, 50, -5} : qxpos{80, 50, -5};
            for (const auto& [got, want] : {std::pair{c.start, start}, {c.end, end}, {c.centre, centre}}) {
                EXPECT_NEAR(got.x, want.x, 1e-9) << i;
                EXPECT_NEAR(got.y, want.y, 1e-9) << i;
                EXPECT_NEAR(got.z, want.z, 1e-9) << i;
            }
        }
        // The whole circle goes with its first sub-step.
        if (whole) {
            EXPECT_DOUBLE_EQ(g_arcCalls.front().volumeAfter, g_arcCalls[circle - 1].volumeAfter);
        }
        left[whole ? 1 : 0] = g_arcCalls[circle - 1].volumeAfter;
        pitch = GetStockSlot(0)->bass->dTileSize;
        FreeStockSlots();
    }
    GetParamFields().flags[kFieldArcCuts] = 0;
    GetKernelStockHooks().cutByMove = kept;
    // The ring: width 10 about radius 20, 5 deep; the stock after the circle is the same either way.
    const double area = 2 * M_PI * 25 * 5 + 2 * M_PI * 15 * 5 + M_PI * (25 * 25 - 15 * 15);
    EXPECT_NEAR(left[0], left[1], area * pitch);
}

// What the turning hook would make of each sub-step: the cut flags of the move with the tool facing
// along X of the unturned head.
std::vector<long> g_turnFlags;

long RecordingTurnFlags(long slot, const qxpos* start, const qxpos* end, int16_t code) {
    const StockMoveInfo& m = GetStockMoveInfo();
    if (m.arcKind != 0) {
        StockCutContext ctx;
        ctx.slot = slot;
        ctx.moveCode = code;
        ctx.start = *start;
        ctx.end = *end;
        g_turnFlags.push_back(ComputeCutFlags(ctx, true));
        EXPECT_DOUBLE_EQ(m.toolDirection[0], 1);
        EXPECT_DOUBLE_EQ(m.toolDirection[2], 0);
    }
    return 0;
}

// A turning tool on the channel: the ZX arc of the program reaches the turning hook as a whole arc
// (plane ZX, the sense of G03), an XY arc does not (its plane is not the turning plane).
TEST_F(StockCutAlongMoveTest, TurningToolGetsTheArcOfTheProgram) {
    tagToolList turning;
    bitecheck::OuterCut(turning);
    ASSERT_TRUE(qxlIsTurnTool(&turning));
    ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    ToolStationRecord& station = GetToolChannel(0)->current;
    tagToolList* kept = station.tool;
    station.tool = &turning;
    const CutStockHookFn hook = GetKernelStockHooks().cutByMove;
    GetKernelStockHooks().cutByMove = RecordingTurnFlags;
    BuildBox();
    g_turnFlags.clear();
    LoadText("O0003\n"
             "G90 G54 G40 G80\n"
             "G00 X70. Y50. Z5.\n"
             "G01 Z-5. F500\n"
             "G18 G03 X90. Z-5. I10. K0.\n"
             "G17 G02 X70. Y50. I-10. J0.\n"
             "M30\n");
    ResetInterpreterRun();
    for (int i = 0; i < 3; ++i)
        MachinePosition()[i] = ProgramPosition()[i] = 0;
    SetStockCutStart(qxpos{0, 0, 0});
    contexec();
    GetKernelStockHooks().cutByMove = hook;
    station.tool = kept;
    ASSERT_GT(g_turnFlags.size(), 2u);
    EXPECT_EQ(g_turnFlags.front() & 0x1EC, 0x48) << "a ZX arc of the other sense";
    EXPECT_EQ(g_turnFlags.back() & 0xC, 0) << "the XY arc is no turning arc";
}

// The program has no coolant: the cutting moves report it once, whether or not they cut.
TEST_F(StockCutAlongMoveTest, NothingIsCutWhileTheRunDoesNotCut) {
    slBassThreadPoolInit(1);
    GetGuiSimSettings().solidCut = 0;
    const double before = Run();
    EXPECT_EQ(slVolumeBass(GetStockSlot(0)->bass), before);
    EXPECT_EQ(CountMessages(-6000), 1) << "the mounted tool is checked without cutting";
}

// A rapid into the stock is drawn in the alarm colour its motion record replays in, and marks the run
// for the batch; the rapids that meet nothing keep the rapid colour.
TEST_F(StockCutAlongMoveTest, RapidIntoTheStockIsDrawnInTheAlarmColour) {
    slBassThreadPoolInit(1);
    ASSERT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    BuildBox();
    ASSERT_EQ(AllocPointStacks(PointStackCapacityFor(1)), 0); // the display's tool-path groups
    struct FreeStacks {
        ~FreeStacks() { FreePointStacks(); }
    } freeStacks;
    GetStockCutOptions().holderCheck = true;
    GetStockCutLatches().pathMark = 0; // a contact the direct checks of other tests left
    LoadText("O0001\nG90 G54 G17 G40 G80\nT1 M06\nS3000 M03\nG00 X50. Y50. Z5.\nZ-5.\nZ50.\nM30\n");
    RunLoadedProgramFromOrigin();
    GetStockCutOptions().holderCheck = false;
    EXPECT_EQ(CountMessages(-5001), 1);
    EXPECT_EQ(CuttingErrorFlag(), 1);
    EXPECT_EQ(GetStockCutLatches().pathMark, 0);
    struct Group {
        int colour;
        double lowestZ;
    };
    std::vector<Group> groups;
    WalkPathPointList(
        [](const uint8_t* header, const double* points, int32_t count, void* context) {
            Group g{header[kSegmentColourByte], 1e9};
            for (int32_t i = 0; i < count; ++i)
                g.lowestZ = std::min(g.lowestZ, points[3 * i + 2]);
            if (count > 0) static_cast<std::vector<Group>*>(context)->push_back(g);
            return true;
        },
        &groups);
    const uint8_t alarm = SelectToolPathColour(GetPathClassSettings().alarm, 5);
    const uint8_t rapid = SelectToolPathColour(GetPathClassSettings().rapid, 5);
    ASSERT_NE(alarm, rapid);
    int intoStock = 0, above = 0;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.lowestZ);
        if (g.lowestZ < -1) {
            ++intoStock;
            EXPECT_EQ(g.colour, alarm);
        } else if (g.lowestZ > 1) {
            ++above;
            EXPECT_EQ(g.colour, rapid);
        }
    }
    EXPECT_EQ(intoStock, 1);
    EXPECT_GT(above, 0);
}

TEST_F(StockCutAlongMoveTest, ACuttingMoveThatStaysChecksTheMountedToolInARunOnly) {
    slBassThreadPoolInit(1);
    Run();
    const struct {
        int32_t mode;
        uint16_t code;
        long posted;
    } cases[] = {{1201, 3, 1}, {1202, 3, 1}, {1202, 103, 1}, {1202, 5, 0}, {0, 3, 0}, {1205, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.code);
        GetCuttingCheckState() = CuttingCheckState{};
        GetNcRunState().RunMode = c.mode;
        const long at = CountMessages(-6000);
        SetStockCutStart(qxpos{50, 50, 10});
        CutStockAlongMove(qxpos{50, 50, 10}, c.code, 0);
        EXPECT_EQ(CountMessages(-6000) - at, c.posted);
    }
    GetNcRunState().RunMode = 0;
}

// During a hole-pick replay a feed into the stock notes a pass through the picked hole, from the
// previous end to the move's end in stock coordinates, and cuts nothing; the same move cuts once the
// replay is over.
TEST_F(StockCutAlongMoveTest, HolePickReplayNotesThePassInsteadOfCutting) {
    slBassThreadPoolInit(1);
    Run();
    ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
    qxpos start{50, 50, 10};
    ProgramToMachinePoint(&start);
    const qxpos end{50, 50, -20};
    qxpos machineEnd = end;
    ProgramToMachinePoint(&machineEnd);
    PickedHole hole;
    const double len = std::sqrt((machineEnd.x - start.x) * (machineEnd.x - start.x) +
                                 (machineEnd.y - start.y) * (machineEnd.y - start.y) +
                                 (machineEnd.z - start.z) * (machineEnd.z - start.z));
    ASSERT_GT(len, 0);
    hole.axis[0] = (machineEnd.x - start.x) / len;
    hole.axis[1] = (machineEnd.y - start.y) / len;
    hole.axis[2] = (machineEnd.z - start.z) / len;
    const double* h = CurrentChannelState().headOrientation;
    for (int i = 0; i < 3; ++i)
        hole.toolReference[i] = h[i * 4 + 3] - h[i * 4 + 2];
    HolePassPick& pick = GetHolePassPick();
    pick.PickedHoleRecord = &hole;
    pick.PickedHoleAxisLine = gF3line_p1p2(start.x, start.y, start.z, machineEnd.x, machineEnd.y, machineEnd.z);
    pick.tool.textPosition = 77;
    pick.pickReplay = true;
    GetRunControlState().cutting = 1;
    const double before = slVolumeBass(GetStockSlot(0)->bass);
    SetStockCutStart(start);
    CutStockAlongMove(end, 3, 0);
    slBassThreadPoolWait();
    pick.pickReplay = false;
    pick.PickedHoleRecord = nullptr;
    EXPECT_EQ(slVolumeBass(GetStockSlot(0)->bass), before) << "nothing is cut";
    ASSERT_NE(hole.passes, nullptr);
    EXPECT_EQ(hole.passes->toolNumber, 1);
    EXPECT_EQ(hole.passes->textPosition, 77);
    EXPECT_EQ(hole.passes->next, nullptr);
    SetStockCutStart(start);
    CutStockAlongMove(end, 3, 0);
    slBassThreadPoolWait();
    EXPECT_LT(slVolumeBass(GetStockSlot(0)->bass), before) << "outside the replay the move cuts";
    GetHolePassPick() = HolePassPick{};
}

// The whole way: a run writes the motion file, and picking the first tool's feed into a hole lists
// the feeds of both tools that went down it, with their tools, F and blocks. The hole is at X50 Y50
// of the stock also when a turned or mirrored frame puts it there: the replay follows the frame.
TEST_F(StockCutAlongMoveTest, PickedFeedListsTheFeedsOfBothToolsDownTheHole) {
    const struct {
        const char* frame;
        const char* at; // the program point that the frame puts at X50 Y50
    } cases[] = {
        {"", "X50. Y50."},
        {"G68 X0 Y0 R90.\n", "X50. Y-50."},
        {"G51.1 X0\n", "X-50. Y50."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        PickFeedsDownTheHole(c.frame, c.at);
        FreeStockSlots();
    }
}

void StockCutAlongMoveTest::PickFeedsDownTheHole(const std::string& frame, const std::string& at) {
    slBassThreadPoolInit(1);
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath = WriteFile("holes.mof", "");
    std::filesystem::remove(std::filesystem::path(GetNcKernelSettings().motionFilePath));
    ASSERT_EQ(LoadToolFile(0, WriteFile("two.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 6 50 20\r\n").c_str(), false), 0);
    BuildBox();
    LoadText("O0001\n"
             "G90 G54 G17 G40 G80\n" +
             frame +
             "T1 M06\n"
             "S3000 M03\n"
             "G00 " + at + " Z2.\n"
             "G01 Z-10. F100\n"
             "G00 Z50.\n"
             "X80.\n"
             "G01 Z-5.\n"
             "G00 Z50.\n"
             "T2 M06\n"
             "S2000 M03\n"
             "G00 " + at + " Z2.\n"
             "G01 Z-20. F80\n"
             "G00 Z50.\n"
             "G69\n"
             "G50.1 X0 Y0\n"
             "M30\n");
    RunLoadedProgramFromOrigin();
    ASSERT_TRUE(IsMotionFileOpen());

    auto* r = new PickRecord;
    r->kind = 0x10002;
    r->detail = std::make_unique<PickDetail>();
    PickDetail& d = *r->detail;
    qxpos start{50, 50, 2}, end{50, 50, -10};
    ProgramToMachinePoint(&start);
    ProgramToMachinePoint(&end);
    d.StartPoint = start;
    d.EndPoint = end;
    std::copy_n(CurrentChannelState().headOrientation, 16, d.ToolMatrix);
    AppendPickRecord(r);
    long count = 0;
    EXPECT_EQ(guiGetPickHole(0, &count), 0);
    EXPECT_EQ(count, 2);
    const struct {
        long tool;
        double feed, speed;
        const wchar_t* block;
    } expected[] = {{1, 100, 3000, L"G01 Z-10. F100"}, {2, 80, 2000, L"G01 Z-20. F80"}};
    for (long m = 0; m < 2 && count == 2; ++m) {
        SCOPED_TRACE(m);
        long tool = 0;
        double feed = 0, speed = 0;
        wchar_t first[512], second[512];
        ASSERT_EQ(guiGetPickHoleDetail(0, m, &tool, &feed, &speed, first, second), 0);
        EXPECT_EQ(tool, expected[m].tool);
        EXPECT_EQ(feed, expected[m].feed);
        EXPECT_EQ(speed, expected[m].speed);
        EXPECT_STREQ(first, expected[m].block);
        // The feed's block writes more than one record: the one before the move is the block's own.
        EXPECT_STREQ(second, expected[m].block);
    }
    FreePickList();
    CloseMotionFile();
    GetNcKernelSettings().motionFilePath.clear();
}

} // namespace

namespace {

// Each move keeps where the machine stands at its end, the end plus the work, origin and local
// offsets in force: the status panel's machine position and the machine-model steps start from it.
// The tool length is no such offset: the kept point is the tool's tip, the length short of the
// interpreter's machine position.
TEST_F(StockCutAlongMoveTest, EachMoveKeepsTheMachinePositionAtItsEnd) {
    EXPECT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\nH1  120.25\r\n").c_str(), false), 0);
    WorkCoordEntry& g54 = WorkCoordinateTable()[2];
    const WorkCoordEntry kept = g54;
    g54.offset[0] = 100, g54.offset[1] = 200, g54.offset[2] = -300;
    const struct {
        const char* what;
        const char* moves;
        double x, y, z;
    } cases[] = {
        {"rapid", "G00 X30. Y40. Z50.\n", 130, 240, -250},
        {"feed", "G01 X30. Y40. Z50. F500\n", 130, 240, -250},
        {"arc", "G00 X20. Y40. Z50.\nG02 X30. Y50. R10. F500\n", 130, 250, -250},
        {"local shift", "G52 X5. Y-5. Z1.\nG00 X30. Y40. Z50.\n", 135, 235, -249},
        {"length", "G43 H1 Z50.\nG00 X30. Y40.\n", 130, 240, -250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LoadText(std::string("O0001\nG90 G54\nT1 M06\nG00 X-10. Y5. Z5.\n") + c.moves + "M30\n");
        RunLoadedProgramFromOrigin();
        const double* at = CurrentChannelState().lastMachinePosition;
        EXPECT_NEAR(at[0], c.x, 1e-9);
        EXPECT_NEAR(at[1], c.y, 1e-9);
        EXPECT_NEAR(at[2], c.z, 1e-9);
        const double* length = CurrentChannelState().toolLengthVector;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(at[i] + length[i], MachinePosition()[i], 1e-9) << i;
    }
    EXPECT_NEAR(CurrentChannelState().toolLengthVector[2], 120.25, 1e-9);
    g54 = kept;
}

// A block that moves and also ends or stops the program (its M word is taken before the move): the
// move is drawn, so it cuts too; the stop only holds the run after the block.
TEST_F(StockCutAlongMoveTest, AMoveInTheBlockThatStopsTheRunStillCuts) {
    EXPECT_EQ(LoadToolFile(0, WriteFile("sample.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    for (const char* last : {"X110. M30\n", "X110. M00\nM30\n"}) {
        SCOPED_TRACE(last);
        BuildBox();
        const SLbass* bass = GetStockSlot(0)->bass;
        const double before = slVolumeBass(bass);
        LoadText(std::string("O0001\nT1 M06\nS3000 M03\nG90 G00 X-10. Y50. Z5.\nG01 Z-5. F500\n") + last);
        RunLoadedProgramFromOrigin();
        const double pitch = bass->dTileSize;
        EXPECT_NEAR(before - slVolumeBass(bass), 5000, (10 * 100 + 2 * 5 * 100) * pitch);
    }
}

} // namespace

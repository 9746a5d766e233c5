// The per-move cutting hook on a box stock: the slot cut of a flat end mill, worker counts and
// asynchronous subtraction giving the same saved stock, latches and their messages, the arc flag
// table and the cut-volume tasks.
#include "StockSlotFixture.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/interp/CutFeatureRecord.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/coords/MachinePositions.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCutBatch.h"
#include "nckernel/GuiReports.h"
#include "nckernel/motion/ToolLife.h"
#include "nckernel/interp/KernelPaths.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/GuiMessages.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkTestSupport.h"
#include "nckernel/GuiWork.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/ToolChange.h"
#include "../../toolform/toolshape/bitecheck.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slrevolved.h"
#include "support/WholeFile.h"

#include <cmath>
#include <regex>
#include <fstream>
#include <iterator>
#include <vector>

using namespace stockslots;

namespace {

constexpr const char* kFlat10 = "T1 FLAT 10 50 20\r\n";

// Rapid to X-10 Y50 Z5, feed down to Z-5, feed across to X110: a 10 mm wide, 5 mm deep slot right
// through the 100 mm box.
void CutSlotProgram() {
    Cut(-10, 50, 50, -10, 50, 5, kStockMoveRapid);
    Cut(-10, 50, 5, -10, 50, -5, kStockMoveCut);
    Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
}

std::string Bytes(const std::wstring& path) {
    return testsupport::ReadWholeFile(platform::NativePath(path));
}

} // namespace

class StockCutTest : public StockSlotTest {};

TEST_F(StockCutTest, SlotThroughBoxRemovesItsVolume) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    EXPECT_NEAR(lo.z, -50, 1e-6);
    EXPECT_NEAR(hi.z, 0, 1e-6);
    const double before = Volume(0);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    mlxBassCutVolumeInit(false);
    CutSlotProgram();
    const double removed = before - Volume(0);
    // Surfaces of the cut: floor 10 x 100 and two walls 5 x 100.
    const double tolerance = (10 * 100 + 2 * 5 * 100) * pitch;
    EXPECT_NEAR(removed, 5000, tolerance) << "pitch " << pitch;
    EXPECT_NEAR(GetTotalCutVolume(false), removed, 1e-6 * before);
}

TEST_F(StockCutTest, WorkersAndAsyncSaveTheSameStock) {
    std::string reference;
    for (const long workers : {1L, 8L})
        for (const bool async : {false, true}) {
            SCOPED_TRACE(::testing::Message() << workers << " workers, async " << async);
            FreeStockSlots();
            slBassThreadPoolInit(workers);
            SetTempEnvFlag(kTempEnvAsyncCutting, async ? 1 : 0);
            MountTool(kFlat10, 1);
            // The coarsest stock still gives each of eight workers tiles of the slot to merge.
            ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
            CutSlotProgram();
            const std::wstring path = (m_dir / "cut.wrk").wstring();
            ASSERT_EQ(SaveStockToFile(0, path.c_str()), 0);
            const std::string bytes = Bytes(path);
            ASSERT_GT(bytes.size(), 128u);
            if (reference.empty())
                reference = bytes;
            else
                EXPECT_TRUE(bytes == reference);
        }
}

TEST_F(StockCutTest, RapidThroughStockChecksOnlyAndPostsOncePerBlock) {
    GetStockCutOptions().holderCheck = true;
    MountTool(kFlat10, 1);
    // Messages and latches only: the coarsest stock will do.
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    // The hook asks for the check only; the checker itself takes away what collided.
    StockCutContext rapid;
    rapid.moveCode = kStockMoveRapid;
    EXPECT_EQ(ComputeCutFlags(rapid, false), 0x1802);
    EXPECT_NE(Cut(-10, 50, -5, 110, 50, -5, kStockMoveRapid), 0);
    EXPECT_EQ(GetStockCutLatches().toolRapid[0], 1);
    // Two items in the slot: the second finds the latch reported.
    PostPendingCutMessages(0, L"WORK1");
    PostPendingCutMessages(0, L"WORK2");
    EXPECT_EQ(CountMessages(-5001), 1);
    EXPECT_EQ(GetStockCutLatches().recordBits & 0x10, 0x10u);
    const NcMessageNode* m = LastMessage(-5001);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->msg.origin, 422 | 11 << 24);
    EXPECT_NE(std::wstring(m->msg.word).find(L" / WORK1"), std::wstring::npos) << m->msg.word;
    // The rest of the block raises nothing new; the next block reports again.
    Cut(110, 50, -5, -10, 50, -5, kStockMoveRapid);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5001), 1);
    ResetBlockStockLatches();
    Cut(-10, 20, -5, 110, 20, -5, kStockMoveRapid);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5001), 2);
}

// The messages of the latches hand the batch alarm log the current tool as additional information.
TEST_F(StockCutTest, LatchMessagesGiveTheAlarmLogTheTool) {
    MountTool(kFlat10, 1);
    GetToolSelectionState().ToolNumber = 7;
    const std::wstring tool = ToolNumberText(7);
    ASSERT_FALSE(tool.empty());
    SetKernelPath(5, 0, WriteFile("program.nc", "G00 X0\n"), kPathStore);
    guiBatchSetVarnelDEBCom(L"alm", L"NO ALARM", L"com");
    guiBatchCutVarnelDEBCom(1);
    GetStockCutLatches().toolCut[0] = 1;
    PostPendingCutMessages(0, L"WORK1");
    guiBatchCutVarnelDEBCom(0);
    GetNcKernelSettings().batchCommLog = false;
    EXPECT_EQ(CountMessages(-5000), 1);
    EXPECT_EQ(GetMessageAdditionalText(), tool);
    std::ifstream in(m_dir / "program.alm", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string narrow(tool.begin(), tool.end());
    EXPECT_NE(log.find(narrow), std::string::npos) << log;
    GetToolSelectionState().ToolNumber = 0;
}

// The optimisation stop is posted once in the editions that compare models, -7017 without the
// automatic verification and -3156 with it, until the report or the tool-life counters are reset.
TEST_F(StockCutTest, OptimisationStopIsPostedOnceUntilItsResets) {
    StockCutLatches& L = GetStockCutLatches();
    L.optimisationStop = 1;
    PostPendingCutMessages(0, nullptr);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-3156), 1);
    EXPECT_EQ(LastMessage(-3156)->msg.origin, 422 | 15 << 24);
    ResetBlockStockLatches(); // a new block keeps the stop reported
    EXPECT_EQ(L.optimisationStop, 2);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-3156), 1);

    guiClearReport();
    EXPECT_EQ(L.optimisationStop, 0);
    GetGuiOptimSettings().noAutoVerify = 1;
    L.optimisationStop = 1;
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-7017), 1);
    ResetToolLifeCounters(nullptr);
    EXPECT_EQ(L.optimisationStop, 0);
    GetGuiOptimSettings().noAutoVerify = 0;

    // The edition with simple solids compares no models: nothing is posted.
    SetEdition(0x04, L"TOOLvorl");
    L.optimisationStop = 1;
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-3156) + CountMessages(-7017), 2);
    SetEdition(kVorn, L"Vorn");
}

TEST_F(StockCutTest, SlotsOutsideTheTableAndBadPointsAreRefused) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    const qxpos a{0, 0, 0};
    EXPECT_EQ(CutStockByMove(-1, &a, &a, kStockMoveCut), -1);
    EXPECT_EQ(CutStockByMove(8, &a, &a, kStockMoveCut), -1);
    const double before = Volume(0);
    EXPECT_EQ(Cut(NAN, 50, -5, 110, 50, -5, kStockMoveCut), 0);
    EXPECT_EQ(CountMessages(-7905), 1);
    EXPECT_DOUBLE_EQ(Volume(0), before);
    // Without a mounted tool a move cuts nothing and is no cutter failure.
    ASSERT_EQ(SelectToolStation(0, 0), 0);
    EXPECT_EQ(Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut), 0);
    EXPECT_EQ(CountMessages(-7905), 1);
    EXPECT_DOUBLE_EQ(Volume(0), before);
}

// The plunge check is for end mills: a plunge that cuts is an error and marks the move's record, one
// in the air only a warning, once per block. Hole-making tools are made to move along their axis and
// post nothing; neither does an end mill moving down at a slant.
TEST_F(StockCutTest, PlungeOfAnEndMillWarnsOncePerBlock) {
    struct Case {
        const char* tool;
        bool endMill;
    };
    const Case cases[] = {
        {"T1 FLAT 10 50 20\r\n", true},
        {"T1 BALL 10 50 20\r\n", true},
        {"T1 BULLNOSE 10 50 20 2\r\n", true},
        {"T1 MILL 10 50 20\r\n", true},
        {"T1 TAPERED 10 50 20 0 5 10\r\n", true},
        {"T1 DRILL 10 50 20\r\n", false},
        {"T1 TAP 10 50 20\r\n", false},
        {"T1 BORE 10 50 20\r\n", false},
    };
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    StockCutLatches& L = GetStockCutLatches();
    double x = 10; // each tool plunges into its own column of the box
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        MountTool(c.tool, 1);
        const int errors = CountMessages(-5010), warnings = CountMessages(-5110);

        // A plunge ending above the stock: a warning at most, and no record bit.
        ResetBlockStockLatches();
        L.recordBits = 0;
        Cut(x, 50, 5, x, 50, 1, kStockMoveCut);
        EXPECT_EQ(L.plunge, c.endMill ? 1 : 0);
        PostPendingCutMessages(0, nullptr);
        EXPECT_EQ(CountMessages(-5110), warnings + (c.endMill ? 1 : 0));
        EXPECT_EQ(CountMessages(-5010), errors);
        EXPECT_EQ(L.recordBits & 0x10, 0u);

        // A plunge into the stock, twice in one block, then a slanted descent in the next block.
        ResetBlockStockLatches();
        L.recordBits = 0;
        Cut(x, 50, 5, x, 50, -5, kStockMoveCut);
        EXPECT_EQ(L.cutHappened, 1) << "the plunge cut the box";
        EXPECT_EQ(L.plunge, c.endMill ? 1 : 0);
        PostPendingCutMessages(0, nullptr);
        Cut(x, 80, 5, x, 80, -5, kStockMoveCut);
        PostPendingCutMessages(0, nullptr);
        EXPECT_EQ(CountMessages(-5010), errors + (c.endMill ? 1 : 0));
        EXPECT_EQ(CountMessages(-5110), warnings + (c.endMill ? 1 : 0));
        EXPECT_EQ(L.recordBits & 0x10, c.endMill ? 0x10u : 0u);
        EXPECT_EQ(L.plungeCut, c.endMill ? 1 : 0);
        ResetBlockStockLatches();
        Cut(x, 10, 5, x, 20, -5, kStockMoveCut);
        EXPECT_EQ(L.plunge, 0);
        x += 11;
    }
}

// A face mill that checks its ramping angle: a shallow descent or a climb passes, a steeper descent
// raises the ramp warning once in the block however often it recurs, and again in the next block. The
// cutter cannot sweep a face mill yet, so the test marks the block as cutting itself.
TEST_F(StockCutTest, SteepDescentOfAFaceMillWarnsOncePerBlock) {
    MountTool("T15  FACEMILL  CIRCLE 10.0000\r\n<    FACEMILLSHANKTYPE_1  40.0000 60.0000\r\n"
              "<    FACEMILLSHANK_POSZ 5.0000\r\n<    FACEMILLTIP_POSX 25.0000\r\n"
              "<    FACEMILL_RAMPINGANGLE 10.0000\r\n",
              15);
    ASSERT_NE(ActiveToolCurrentChannel(), nullptr);
    ASSERT_NE(ActiveToolCurrentChannel()->checkramping, 0);
    // The ramp check looks at the move, not at the stock's fineness.
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    StockCutLatches& latches = GetStockCutLatches();
    Cut(-40, 50, 2, 60, 50, -3, kStockMoveCut); // about 2.9 degrees
    Cut(140, 10, -10, 100, 10, 2, kStockMoveCut);
    EXPECT_EQ(latches.ramp, 0);
    EXPECT_NE(Cut(-40, 30, 2, 0, 30, -10, kStockMoveCut), 0); // about 16.7 degrees
    EXPECT_EQ(latches.ramp, 1);
    latches.cutHappened = 1;
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5047), 1);
    Cut(-40, 70, 2, 0, 70, -10, kStockMoveCut);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5047), 1);
    ResetBlockStockLatches();
    EXPECT_EQ(latches.ramp, 0);
    Cut(-40, 10, 2, 0, 10, -10, kStockMoveCut);
    latches.cutHappened = 1;
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5047), 2);
}

// The cutter check reports each move that removed material, once per move, while it is on.
TEST_F(StockCutTest, CutterCheckReportsEveryMoveThatCutsWhileItIsOn) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    const struct {
        int16_t on;
        double z;    // the cut's depth: below 0 it is inside the stock
        long posts;  // -5013 after the move
    } cases[] = {{1, -5, 1}, {1, 20, 0}, {0, -10, 0}, {1, -15, 1}};
    double y = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.on << " " << c.z);
        guiSetCutterCheck(c.on);
        EXPECT_EQ(CutterCheckOn(), c.on != 0);
        const long before = CountMessages(-5013);
        Cut(-10, y, c.z, 110, y, c.z, kStockMoveCut);
        PostPendingCutMessages(0, nullptr);
        EXPECT_EQ(CountMessages(-5013) - before, c.posts);
        // Reported once: the next report of the same block has nothing new.
        PostPendingCutMessages(0, nullptr);
        EXPECT_EQ(CountMessages(-5013) - before, c.posts);
        ResetBlockStockLatches();
        y += 20;
    }
    guiSetCutterCheck(0);
}

TEST_F(StockCutTest, SkipMoveNeverRemovesMaterial) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    const double before = Volume(0);
    GetStockMoveInfo().commandCode = 5040;
    Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
    EXPECT_DOUBLE_EQ(Volume(0), before);
}

// Every row of the arc table, the tool along +Z, -Z, +Y, -Y, +X, -X injected as the channel's tool
// direction; c = -1 rows add 0x100 and keep the row's own sense.
TEST_F(StockCutTest, ArcFlagsForEveryRow) {
    MountTool(kFlat10, 1);
    struct Row {
        int kind;
        int axis;
        long plus;
        long minus;
    };
    const Row rows[] = {{5, 2, 0x25, 0x125},  {9, 2, 0x29, 0x129}, {6, 1, 0x45, 0x145},
                        {10, 1, 0x49, 0x149}, {7, 0, 0x85, 0x185}, {11, 0, 0x89, 0x189}};
    StockCutContext ctx;
    ctx.tool = ActiveToolCurrentChannel();
    for (const Row& r : rows)
        for (const double c : {1.0, -1.0})
            for (const uint32_t mirror : {0u, 1u, 3u}) {
                SCOPED_TRACE(::testing::Message() << "kind " << r.kind << " c " << c << " mirror " << mirror);
                StockMoveInfo& mv = GetStockMoveInfo();
                mv = StockMoveInfo{};
                mv.arcKind = r.kind;
                mv.mirrorBits = mirror;
                mv.toolDirection[0] = mv.toolDirection[1] = mv.toolDirection[2] = 0;
                mv.toolDirection[r.axis] = c;
                const bool odd = mirror == 1;
                EXPECT_EQ(ArcCutFlags(ctx, false), odd ? 0 : c > 0 ? r.plus : r.minus);
            }
    // A start off the arc's plane is no plain arc.
    GetStockMoveInfo().arcKind = 5;
    GetStockMoveInfo().toolDirection[2] = 1;
    ctx.start.z = 1;
    EXPECT_EQ(ArcCutFlags(ctx, false), 0);
    EXPECT_EQ(GetStockMoveInfo().arcKind, 5);
}

TEST_F(StockCutTest, ToolAxisMoveKindIgnoresTheFrameTranslation) {
    const double frame[12] = {1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9};
    int16_t axial = -1;
    EXPECT_EQ(ToolAxisMoveKind({0, 0, 10}, {0, 0, 0}, frame, &axial), 1);
    EXPECT_EQ(axial, 0);
    EXPECT_EQ(ToolAxisMoveKind({0, 0, 0}, {0, 0, 10}, frame, &axial), -1);
    EXPECT_EQ(ToolAxisMoveKind({0, 0, 0}, {10, 0, 0}, frame, &axial), 0);
    EXPECT_EQ(axial, 0);
    EXPECT_EQ(ToolAxisMoveKind({0, 0, 0}, {10, 0, -1}, frame, &axial), 0);
    EXPECT_EQ(axial, 1);
}

TEST_F(StockCutTest, VolumeTasksKeepTheMaximumAndAddTheTotals) {
    MountTool(kFlat10, 1);
    SetTempEnvFlag(kTempEnvAsyncCutting, 1);
    // The totals are compared with the volumes measured, on any grid.
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    double maximum = 0, tool = 0, run = 0;
    float record = 0;
    const double v0 = Volume(0);
    mlxBassCutVolumeInit(true);
    Cut(-10, 50, -5, 110, 50, -5, kStockMoveCut);
    mlxBassCutVolumeUpdateMaxAsync(&maximum, &tool, &run);
    const double v1 = Volume(0); // waits: the first move's tasks have run
    mlxBassCutVolumeInit(true);
    Cut(-10, 20, -2, 110, 20, -2, kStockMoveCut);
    mlxBassCutVolumeUpdateMaxAsync(&maximum, &tool, &run);
    const double v2 = Volume(0);
    const double first = v0 - v1, second = v1 - v2;
    ASSERT_GT(first, second);
    EXPECT_NEAR(maximum, first, 1e-6 * v0);
    mlxBassCutVolumeTermMaxAsync(&record, &maximum);
    slBassThreadPoolWait();
    EXPECT_NEAR(tool, first + second, 1e-6 * v0);
    EXPECT_DOUBLE_EQ(tool, run);
    EXPECT_FLOAT_EQ(record, static_cast<float>(first));
    EXPECT_EQ(maximum, 0.0);
    // A null record still adds to the totals (nothing was cut since the start task).
    mlxBassCutVolumeInit(true);
    Cut(-10, 80, -1, 110, 80, -1, kStockMoveCut);
    const double before = tool;
    mlxBassCutVolumeTermAsync(nullptr, &tool, nullptr);
    const double third = v2 - Volume(0);
    EXPECT_NEAR(tool - before, third, 1e-6 * v0);
    EXPECT_GT(third, 0);
}

TEST_F(StockCutTest, RecordVolumeAddsInSinglePrecision) {
    float one = 1.0f;
    double run = 0;
    mlxBassCutVolumeInit(true);
    mlxBassCutVolumeTermAsync(&one, nullptr, &run);
    slBassThreadPoolWait();
    EXPECT_EQ(one, 1.0f);
    EXPECT_EQ(run, 0.0);
}

// A full circle in the XY plane with the arc option goes to the arc cutter whole (its further
// segments cut nothing); without the option its segments are cut one by one. Both remove the same
// ring.
TEST_F(StockCutTest, FullCircleCutsWhatItsSegmentsCut) {
    MountTool(kFlat10, 1);
    constexpr int kSegments = 72;
    const double r = 20, cx = 50, cy = 50, z = -5;
    double removed[2] = {};
    double firstSegment = 0;
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        GetParamFields().flags[kFieldArcCuts] = whole ? 1 : 0;
        // Level 2: the tolerance stays well under half the ring.
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
        const double before = Volume(0);
        Cut(cx + r, cy, 5, cx + r, cy, z, kStockMoveCut);
        const double afterPlunge = Volume(0);
        StockMoveInfo& mv = GetStockMoveInfo();
        mv.arcKind = 5;
        mv.arcStart = mv.arcEnd = qxpos{cx + r, cy, z};
        mv.arcCentre = qxpos{cx, cy, z};
        for (int i = 0; i < kSegments; ++i) {
            const double a0 = -2 * M_PI * i / kSegments, a1 = -2 * M_PI * (i + 1) / kSegments;
            mv.arcSegment = i;
            Cut(cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1), cy + r * std::sin(a1),
                z, kStockMoveCut);
            if (whole && i == 0) firstSegment = afterPlunge - Volume(0);
        }
        mv = StockMoveInfo{};
        removed[whole ? 0 : 1] = afterPlunge - Volume(0);
        EXPECT_GT(before - afterPlunge, 0);
    }
    // The ring: width 10 around radius 20, depth 5, less the plunge's own hole.
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double area = 2 * M_PI * 25 * 5 + 2 * M_PI * 15 * 5 + M_PI * (25 * 25 - 15 * 15);
    EXPECT_NEAR(removed[0], removed[1], area * pitch);
    EXPECT_DOUBLE_EQ(firstSegment, removed[0]); // the whole circle went with the first segment
    EXPECT_NEAR(removed[1], M_PI * (25 * 25 - 15 * 15) * 5 - M_PI * 25 * 5, area * pitch);
}

// The arc comes in program values: under a work shift it is cut where its segments (machine values)
// cut, not at its program place, which would leave the ring half outside the box.
TEST_F(StockCutTest, WholeArcIsCutAtItsMachinePlace) {
    MountTool(kFlat10, 1);
    GetParamFields().flags[kFieldArcCuts] = 1;
    const double shift = 40, r = 20, cx = 50, cy = 50, z = -5;
    double removed[2] = {};
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        GetCoordinateState().MachineOriginShift[0] = whole ? shift : 0;
        // Level 2: the tolerance stays well under the half ring a misplaced arc would miss.
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
        const double before = Volume(0);
        StockMoveInfo& mv = GetStockMoveInfo();
        mv = StockMoveInfo{};
        if (whole) {
            mv.arcKind = 5;
            mv.arcStart = mv.arcEnd = qxpos{cx + r - shift, cy, z};
            mv.arcCentre = qxpos{cx - shift, cy, z};
        }
        constexpr int kSegments = 72;
        for (int i = 0; i < kSegments; ++i) {
            const double a0 = -2 * M_PI * i / kSegments, a1 = -2 * M_PI * (i + 1) / kSegments;
            mv.arcSegment = i;
            Cut(cx + r * std::cos(a0), cy + r * std::sin(a0), z, cx + r * std::cos(a1), cy + r * std::sin(a1),
                z, kStockMoveCut);
        }
        mv = StockMoveInfo{};
        removed[whole ? 0 : 1] = before - Volume(0);
    }
    GetCoordinateState().MachineOriginShift[0] = 0;
    GetParamFields().flags[kFieldArcCuts] = 0;
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    const double area = 2 * M_PI * 25 * 5 + 2 * M_PI * 15 * 5 + M_PI * (25 * 25 - 15 * 15);
    EXPECT_NEAR(removed[1], M_PI * (25 * 25 - 15 * 15) * 5, area * pitch);
    EXPECT_NEAR(removed[0], removed[1], area * pitch);
}

// With the holder check an arc is cut whole with its first segment, and that segment is checked as
// its further ones are. A 10 mm end mill 15 mm out of a 40 mm holder runs a clockwise quarter arc of
// radius 14.14 (one segment) down at Z -20 beside the box's X 0 side: the holder (Z -5 up, radius
// 20) reaches X x + 20 on the segment and x + 24.14 on the arc, while the cutter (radius 5) stays
// clear of the box either way. Only the holder that reaches into the box raises the holder latch and
// takes its part out of the box.
TEST_F(StockCutTest, HolderIsCheckedOnTheArcsFirstSegment) {
    GetStockCutOptions().holderCheck = true;
    GetParamFields().flags[kFieldArcCuts] = 1;
    MountTool("T1 FLAT 10 15 10 0 /3\r\n/3 STD_HOLDER 40 50\r\n", 1);
    struct Case {
        const char* what;
        double x;
        bool hits;
    } cases[] = {{"holder clear of the box", -30, false}, {"holder into the box", -10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBlockStockLatches();
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
        const double before = Volume(0);
        const double z = -20;
        StockMoveInfo& mv = GetStockMoveInfo();
        mv = StockMoveInfo{};
        mv.arcKind = 5;
        mv.arcStart = qxpos{c.x, 60, z};
        mv.arcEnd = qxpos{c.x, 40, z};
        mv.arcCentre = qxpos{c.x - 10, 50, z};
        mv.arcSegment = 0;
        StockCutContext ctx;
        ctx.moveCode = kStockMoveCut;
        ctx.start = mv.arcStart;
        ctx.tool = ActiveToolCurrentChannel();
        EXPECT_EQ(ComputeCutFlags(ctx, false), 0x1025);
        const long r = Cut(c.x, 60, z, c.x, 40, z, kStockMoveCut);
        mv = StockMoveInfo{};
        EXPECT_EQ(GetStockCutLatches().holder[0], c.hits ? 1 : 0);
        EXPECT_EQ(r != 0, c.hits);
        if (c.hits) {
            EXPECT_LT(Volume(0), before);
        } else {
            EXPECT_DOUBLE_EQ(Volume(0), before);
        }
    }
    GetParamFields().flags[kFieldArcCuts] = 0;
}

// An arc cut whole counts as a cut like a straight one: a tool that asks to stop on a hit stops once,
// with or without the holder check.
TEST_F(StockCutTest, ArcThatCutsStopsAToolThatAsksForIt) {
    GetParamFields().flags[kFieldArcCuts] = 1;
    MountTool(kFlat10, 1);
    tagToolList* tool = ActiveToolCurrentChannel();
    for (const bool holderCheck : {false, true}) {
        SCOPED_TRACE(holderCheck);
        GetStockCutOptions().holderCheck = holderCheck;
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
        const int before = CountMessages(-7907);
        tool->stoponhit = 1;
        StockMoveInfo& mv = GetStockMoveInfo();
        mv = StockMoveInfo{};
        mv.arcKind = 5;
        mv.arcStart = qxpos{50, 70, -5};
        mv.arcEnd = qxpos{50, 30, -5};
        mv.arcCentre = qxpos{50, 50, -5};
        EXPECT_NE(Cut(50, 70, -5, 50, 30, -5, kStockMoveCut), 0);
        mv = StockMoveInfo{};
        EXPECT_EQ(CountMessages(-7907), before + 1);
        EXPECT_EQ(tool->stoponhit, 0);
    }
    GetParamFields().flags[kFieldArcCuts] = 0;
}

TEST_F(StockCutTest, BatchExportsWithoutWorkLists) {
    wchar_t date[64];
    guiBatchGetDate(date, 64);
    EXPECT_TRUE(std::regex_match(std::wstring(date),
                                 std::wregex(LR"(\d{2,4}-\d{2}-\d{2}\([a-z]{3}\) \d{2}:\d{2}:\d{2})")))
        << date;
    guiBatchGetDate(nullptr, 64);

    guiBatchSetDetailString(L"DETAIL");
    PostNcMessage(-5, 0, 0, 1);
    EXPECT_STREQ(LastMessage(-5)->msg.word, L"DETAIL");

    ProgramPosition()[0] = 1, ProgramPosition()[1] = 2, ProgramPosition()[2] = 3;
    qxpos at{};
    guiBatchGetCurrPos(&at);
    EXPECT_EQ(at.x, 1);
    EXPECT_EQ(at.z, 3);
    guiBatchGetCurrPos(nullptr);

    MountTool(kFlat10, 1);
    const std::wstring out = (m_dir / "opt.tol").wstring();
    guiBatchSetSaveOptTolFile(out.c_str());
    EXPECT_NE(ReadBytes(out).find("T1"), std::string::npos);
}

// From and return points go into the machine position record and onto the axes of channel 0: X on
// axis 1, Z on axis 2, U on axis 3.
TEST_F(StockCutTest, BatchFromAndReturnPointsReachTheAxes) {
    NcMachineAxes& m = GetNcMachineAxes();
    const NcMachineAxes savedAxes = m;
    m.axes[0].letter = L'X', m.axes[0].code = 110;
    m.axes[1].letter = L'Z', m.axes[1].code = 112;
    m.axes[2].letter = L'U', m.axes[2].code = 113;
    NcChannelRecord& channel = GetNcChannelTable().records[0];
    const NcChannelRecord savedChannel = channel;
    for (int i = 0; i < 3; ++i)
        channel.secondAxes[i] = i + 1;
    MachinePositionRecord& record = GetMachinePositionRecord();
    record = MachinePositionRecord{};

    const qxpos from{10, 20, 30}, uvw{7, 8, 9};
    guiBatchSetFromPoint(&from, &uvw);
    EXPECT_EQ(record.channelXyz[0][1], 20);
    EXPECT_EQ(record.axes[0][0], 10);
    EXPECT_EQ(record.axes[0][1], 30);
    EXPECT_EQ(record.axes[0][2], 7);

    const qxpos back{-1, -2, -3};
    struct Case {
        long n;
        bool kept;
    };
    for (const Case c : {Case{1, true}, Case{4, true}, Case{0, false}, Case{5, false}}) {
        SCOPED_TRACE(c.n);
        record.axes[1][1] = record.axes[4][1] = 99;
        guiBatchSetReturnPoint(&back, c.n);
        if (c.kept) {
            EXPECT_EQ(record.setXyz[c.n - 1][2], -3);
            EXPECT_EQ(record.axes[c.n][1], -3);
        } else {
            EXPECT_EQ(record.axes[1][1], 99);
            EXPECT_EQ(record.axes[4][1], 99);
        }
    }
    guiBatchSetReturnPoint(nullptr, 2);
    EXPECT_EQ(record.setXyz[1][0], 0);

    // The holder size of batch cutting keeps the first size only.
    guiBatchSetHolderSize(40, 2);
    EXPECT_EQ(record.holderSize, 40);

    record = MachinePositionRecord{};
    channel = savedChannel;
    m = savedAxes;
}

// In batch mode a message reaches the display queue only while the batch prompt mode is on.
TEST_F(StockCutTest, BatchPromptDecidesWhetherBatchMessagesAreShown) {
    GetNcKernelSettings().batchMode = true;
    for (const long mode : {0L, 1L, 0L}) {
        SCOPED_TRACE(mode);
        guiBatchPrompt(mode);
        ClearMessageQueue();
        PostNcMessage(-5, 0, 0, 1);
        EXPECT_EQ(GetDisplayQueueCount(), mode != 0 ? 1 : 0);
    }
    GetNcKernelSettings().batchMode = false;
    guiBatchPrompt(0);
}

TEST_F(StockCutTest, BatchToolColourAndOptimisationSwitches) {
    guiBatchSetToolColor(1, 140);
    EXPECT_EQ(GetBatchToolDisplay().colour, 140.0);
    guiBatchSetToolColor(0, 140);
    EXPECT_EQ(GetBatchToolDisplay().colour, -1.0);
    guiBatchSetTool(5);
    EXPECT_EQ(GetBatchToolDisplay().on, 1);
    guiBatchSetTool(0);
    EXPECT_EQ(GetBatchToolDisplay().on, 0);

    GuiSimSettings& s = GetGuiSimSettings();
    s.solidCut = 0;
    s.collision = 0;
    guiBatchSetOptimize(0);
    EXPECT_EQ(s.solidCut, 0);
    EXPECT_EQ(s.collision, 0);
    guiBatchSetOptimize(1);
    EXPECT_EQ(s.solidCut, 1);
    EXPECT_EQ(s.collision, 1);
}

// Whether or not it switches optimisation on, the batch switch leaves the kernel in its normal
// run state for the batch run that follows, whatever state an earlier job left behind.
TEST_F(StockCutTest, BatchOptimisationSwitchLeavesTheNormalRunState) {
    GuiSimSettings& s = GetGuiSimSettings();
    for (const int flag : {0, 1}) {
        for (const int32_t left : {1205, 1204, 1203, 1201}) {
            SCOPED_TRACE(std::to_string(flag) + " after " + std::to_string(left));
            s.solidCut = 0;
            s.collision = 0;
            GetNcRunState().RunMode = left;
            guiBatchSetOptimize(flag);
            EXPECT_EQ(GetNcRunState().RunMode, 0);
            EXPECT_EQ(s.solidCut, flag);
            EXPECT_EQ(s.collision, flag);
        }
    }
}

// The batch optimisation switch is the feed-optimisation switch of the rotary index steps: with
// the start option for index moves, an index move splits into base steps only while it is on.
TEST_F(StockCutTest, BatchOptimisationSwitchesTheIndexStepFeedOptimisation) {
    IndexStepSettings& steps = GetIndexStepSettings();
    const IndexStepSettings kept = steps;
    steps.RotaryStepOption = 1;
    steps.IndexStepSetting = 0.5;
    struct Case {
        int flag;
        int before;
        int on;
        double step; // a 10 degree index move after the switch
    };
    const Case cases[] = {{1, 0, 1, 0.5}, {0, 1, 0, 10}, {2, 0, 1, 0.5}, {0, 0, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flag) + " from " + std::to_string(c.before));
        steps.FeedOptimizeOn = c.before;
        guiBatchSetOptimize(c.flag);
        EXPECT_EQ(steps.FeedOptimizeOn, c.on);
        double step = 10;
        AdjustIndexRotationStep(&step, 5, 0);
        EXPECT_EQ(step, c.step);
    }
    steps = kept;
}

// The index-head number is kept whatever the tool channel holds; only an attachment list of that
// number gives the channel the TABLE_B kinematics.
TEST_F(StockCutTest, OptimisationIndexHeadNeedsItsAttachmentList) {
    ResetChannelKinematics();
    tagAttachList second{nullptr, 7, nullptr};
    tagAttachList first{&second, 3, nullptr};
    ToolChannelRecord* rec = GetToolChannel(CurrentToolChannel());
    ASSERT_NE(rec, nullptr);
    rec->attachments = &first;
    const int before = GetChannelKinematics(0).typeRow;
    EXPECT_EQ(guiBatchSetOptimizeFMT(4), 0);
    EXPECT_EQ(GetGuiOptimSettings().formatNumber, 4);
    EXPECT_EQ(GetChannelKinematics(0).typeRow, before);
    EXPECT_EQ(guiBatchSetOptimizeFMT(7), 1);
    EXPECT_EQ(GetGuiOptimSettings().formatNumber, 7);
    EXPECT_EQ(GetChannelKinematics(0).typeRow, FindKinematicType(L"TABLE_B"));
    EXPECT_NE(before, FindKinematicType(L"TABLE_B"));
    rec->attachments = nullptr;
    ResetChannelKinematics();
    GetGuiOptimSettings().formatNumber = 0;
}

// Queued cuts and volume tasks write into the stocks: freeing or replacing a slot waits for them
// (the address sanitizer sees any task that outlives its stock).
TEST_F(StockCutTest, FreeingSlotsWaitsForQueuedCuts) {
    slBassThreadPoolInit(8);
    SetTempEnvFlag(kTempEnvAsyncCutting, 1);
    MountTool(kFlat10, 1);
    double run = 0;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(BuildBox(0, 100, 100, 50), 0);
        mlxBassCutVolumeInit(true);
        for (int i = 0; i < 20; ++i)
            Cut(-10, 5.0 * i, -5, 110, 5.0 * i, -5, kStockMoveCut);
        mlxBassCutVolumeTermAsync(nullptr, nullptr, &run);
        if (round == 0) continue; // the next build replaces the stock under the queued cuts
        EXPECT_EQ(FreeStockSlots(), 0);
        EXPECT_EQ(GetStockSlot(0), nullptr);
    }
    EXPECT_GT(run, 0);
}

// A block that cut slot 2 marks the first work item of id 2 (list order) as not saved, and not as
// changed, which would have the next build read its stock from its file over the cut; the item of the
// uncut slot 0 and a later item of id 2 keep their flags.
TEST_F(StockCutTest, CollectResultsAfterAsyncCuts) {
    SetTempEnvFlag(kTempEnvAsyncCutting, 1);
    MountTool(kFlat10, 1);
    // Flags only: the coarsest stocks will do.
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    ASSERT_EQ(BuildBox(2, 100, 100, 50, 1), 0);
    ASSERT_EQ(CreateWorkJigList(1), 0);
    ASSERT_EQ(CreateWorkJigList(3), 0);
    auto* first = new tagWrkJigItem;
    first->id = 0;
    first->flags = kItemSaved;
    first->next = new tagWrkJigItem;
    first->next->id = 2;
    first->next->flags = kItemSaved;
    GetWorkJigList(1)->works = first;
    auto* later = new tagWrkJigItem;
    later->id = 2;
    later->flags = kItemSaved;
    GetWorkJigList(3)->works = later;

    const qxpos a{-10, 50, -5}, b{110, 50, -5};
    GetKernelStockHooks().cutByMove(2, &a, &b, kStockMoveCut);
    CollectStockCutResults();
    EXPECT_EQ(CountMessages(-7905) + CountMessages(-9001), 0);
    EXPECT_EQ(first->next->flags, 0u);
    EXPECT_EQ(first->flags, kItemSaved);
    EXPECT_EQ(later->flags, kItemSaved);
    EXPECT_EQ(slBassSubtractGetResult(GetStockSlot(2)->bass), 0); // taken and reset

    // Nothing cut since: the flags stay as they are.
    first->next->flags = kItemSaved;
    CollectStockCutResults();
    EXPECT_EQ(first->next->flags, kItemSaved);
    FreeWorkJigList(1);
    FreeWorkJigList(3);
}

// A turning tool faces the box's top down to the spindle axis (Z through the machine origin): the ring
// of 3 mm under the top within the insert's reach (r 90) comes off the dexel model.
TEST_F(StockCutTest, TurningToolFacesTheDexelModel) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
    qxpos lo, hi;
    ASSERT_EQ(slMinMaxBassInWorld(&lo, &hi, GetStockSlot(0)->bass), 0);
    ASSERT_NEAR(lo.x, 0, 1e-3);
    ASSERT_NEAR(lo.y, 0, 1e-3);
    ASSERT_NEAR(hi.x, 100, 1e-3);
    // Grooving insert 3 wide reaching 10 toward +X from the tip and 3 back along -Z.
    tagToolList turning;
    bitecheck::MakeBite(turning, 80002, 'L', 0, {40, 15, 20, 25}, {10, 3, 0});
    turning.setangle = 180;
    turning.biteshape = qxlCreateBiteShape();
    ASSERT_EQ(qxlBuildBiteShape(turning.biteshape, 0, 0, &turning), 0);
    ASSERT_TRUE(qxlIsTurnTool(&turning));
    ASSERT_EQ(CreateToolMagazine(0), 0);
    GetToolChannel(0)->current.tool = &turning;
    const double before = Volume(0);
    EXPECT_EQ(Cut(80, 0, 0, 0, 0, 0, kStockMoveCut), 1);
    const double removed = before - Volume(0);
    // A quarter disc of radius 90 (the box lies in the first quadrant), 3 deep.
    EXPECT_NEAR(removed / (3.141592653589793 * 90 * 90 / 4 * 3), 1.0, 0.03);
    EXPECT_EQ(CountMessages(-7905), 0);
    // Without its turning shape the cutter refuses every move and the failure is posted.
    tagBiteShape* shape = turning.biteshape;
    turning.biteshape = nullptr;
    EXPECT_EQ(Cut(80, 0, -10, 0, 0, -10, kStockMoveCut), 1);
    EXPECT_EQ(CountMessages(-7905), 1);
    turning.biteshape = shape;
    EXPECT_DOUBLE_EQ(Volume(0), before - removed);
    GetToolChannel(0)->current.tool = nullptr;
}

namespace {

// The grooving insert of the facing test, mounted on channel 0.
// The turning tests need no fine stock.
constexpr int kCoarse = 2;

struct GroovingInsert {
    GroovingInsert() {
        bitecheck::MakeBite(tool, 80002, 'L', 0, {40, 15, 20, 25}, {10, 3, 0});
        tool.setangle = 180;
        tool.biteshape = qxlCreateBiteShape();
        built = qxlBuildBiteShape(tool.biteshape, 0, 0, &tool);
        if (CreateToolMagazine(0) == 0) GetToolChannel(0)->current.tool = &tool;
    }
    ~GroovingInsert() {
        if (ToolChannelRecord* r = GetToolChannel(0)) r->current.tool = nullptr;
    }
    tagToolList tool;
    long built = -1;
};

} // namespace

// The divisor gathers an arc's straight sub-steps into chords of about three dexel pitches; any other
// move, a move split per revolution or an arc whose plane misses the move is cut on every sub-step.
TEST_F(StockCutTest, TurningDivisorGathersArcSubSteps) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    ASSERT_GT(pitch, 0);
    StockCutContext ctx;
    ctx.stock = GetStockSlot(0);
    ctx.start = qxpos{30, 0, -1};
    const double quarter = 3.141592653589793 / 2;
    const int32_t steps = 400;
    const auto chords = static_cast<int32_t>(quarter * 20 / (3 * pitch));
    ASSERT_GE(chords, 1);
    struct Case {
        const char* what;
        int32_t arcKind;
        double endY;
        int16_t stepFlag;
        double radius;
        int32_t divisor;
    };
    const Case cases[] = {
        {"ZX arc", 6, 0, 1, 20, std::max(1, steps / chords)},
        {"other sense", 10, 0, 1, 20, std::max(1, steps / chords)},
        {"split per revolution", 6, 0, 0, 20, 1},
        {"arc plane misses the move", 6, 5, 1, 20, 1},
        {"no arc", 0, 0, 1, 20, 1},
        {"arc shorter than three pitches", 6, 0, 1, 1e-3, 1},
    };
    for (const Case& c : cases) {
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.arcKind = c.arcKind;
        info.arcEnd = qxpos{50, c.endY, -1};
        info.arcStartAngle = 0;
        info.arcEndAngle = -quarter;
        info.arcRadius = c.radius;
        info.stepCount = steps;
        info.stepFlag = c.stepFlag;
        EXPECT_EQ(TurnSubStepDivisor(ctx), c.divisor) << c.what;
    }
}

// A mirrored arc goes to the turning cutter as straight sub-steps: only every divisor-th step and the
// last cut, each from where the previous cut ended.
TEST_F(StockCutTest, TurningCutsEveryDivisorthSubStepFromThePendingStart) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    StockMoveInfo& info = GetStockMoveInfo();
    info.arcKind = 6;
    info.arcEnd = qxpos{0, 0, 0};
    info.mirrorBits = 1;
    info.arcStartAngle = 0;
    info.arcEndAngle = 3.141592653589793;
    // Two chords of three pitches each: every fifth of the ten sub-steps cuts.
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    info.arcRadius = 2.5 * 3 * pitch / 3.141592653589793;
    info.stepCount = 10;
    const int32_t divisor = 5;
    qxpos expected{80, 0, 0};
    for (int32_t k = 0; k < 10; ++k) {
        info.subStep = k;
        const double x0 = 80 - 8 * k, x1 = x0 - 8;
        Cut(x0, 0, 0, x1, 0, 0, kStockMoveCut);
        if ((k + 1) % divisor == 0 || k == 9) expected = qxpos{x1, 0, 0};
        const qxpos pending = GetTurnSlotState(0).pending;
        EXPECT_EQ(GetTurnSlotState(0).divisor, divisor);
        EXPECT_DOUBLE_EQ(pending.x, expected.x) << "sub-step " << k;
    }
    EXPECT_EQ(CountMessages(-7905), 0);
}

// Volume of revolution of a profile chain (arcs taken as chords).
double RevolvedVolume(const tagRvls* rvl) {
    double v = 0;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        v +=
            (f->end.z - f->start.z) * (f->start.x * f->start.x + f->start.x * f->end.x + f->end.x * f->end.x);
    return std::fabs(v) * 3.141592653589793 / 3;
}

// With the holder check an arc's straight sub-steps go to the straight cutter as straight cuts without
// the arc bits (with them the cutter would cut an arc about a centre it is not given), for the dexel model
// only: the profile is the arc cutter's. Down a bar of radius 20 from Z 0 to 100 standing on the box,
// the arc's sub-steps leave the bar's profile as the arc (one without extent) left it and take from the
// dexel model what the same straight moves take.
TEST_F(StockCutTest, TurningArcSubStepsReachTheStraightCutterAsStraightCuts) {
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    struct Case {
        bool arc;
        bool holderCheck;
    };
    const Case cases[] = {{false, true}, {true, true}, {true, false}};
    double profile[3] = {}, dexel[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "arc " << c.arc << " holder check " << c.holderCheck);
        GetStockCutOptions().holderCheck = c.holderCheck;
        FreeStockSlots();
        ResetBlockStockLatches();
        ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
        QXLstock* stock = GetStockSlot(0);
        stock->rvl = slCreateRvl();
        ASSERT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.stepCount = 4;
        if (c.arc) {
            info.arcKind = 6;
            info.arcStart = info.arcEnd = qxpos{15, 0, -15};
            info.arcCentre = qxpos{10, 0, -15};
            info.toolDirection[0] = 1, info.toolDirection[2] = 0; // turning arcs need no Y or Z in it
            StockCutContext ctx;
            ctx.moveCode = kStockMoveCut;
            ctx.start = qxpos{15, 0, 105};
            EXPECT_EQ(ComputeCutFlags(ctx, true), c.holderCheck ? 0x1045 : 0x45);
        }
        const double profileBefore = RevolvedVolume(stock->rvl), dexelBefore = Volume(0);
        for (int32_t k = 0; k < 4; ++k) {
            info.subStep = k;
            Cut(15, 0, 105 - 30 * k, 15, 0, 75 - 30 * k, kStockMoveCut);
        }
        profile[i] = profileBefore - RevolvedVolume(stock->rvl);
        dexel[i] = dexelBefore - Volume(0);
        EXPECT_EQ(CountMessages(-7905), 0);
    }
    // Tip at r 15 down to Z -15: r 15..20 over the bar's length, r 15..25 over Z -18..0 of the box.
    EXPECT_NEAR(profile[0], 3.141592653589793 * (400 - 225) * 100, 1e-6);
    EXPECT_NEAR(dexel[0] / (3.141592653589793 * (625 - 225) / 4 * 18), 1.0, 0.05);
    for (int i : {1, 2}) {
        EXPECT_NEAR(profile[i], 0, 1e-9);
        EXPECT_NEAR(dexel[i], dexel[0], 1e-6 * dexel[0]);
    }
}

// Without the holder check an arc's sub-steps still cut the dexel model, which the arc cutter never
// reaches: a mill-turn stock turned along an arc loses what the same straight moves take from it.
TEST_F(StockCutTest, TurningArcSubStepsCutTheDexelModelWithoutTheHolderCheck) {
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    double removed[2] = {};
    for (const bool arc : {false, true}) {
        SCOPED_TRACE(arc);
        FreeStockSlots();
        ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.stepCount = 4;
        if (arc) {
            info.arcKind = 6;
            info.arcStart = info.arcEnd = qxpos{60, 0, -20};
            info.arcCentre = qxpos{50, 0, -20};
            info.toolDirection[0] = 1, info.toolDirection[2] = 0;
            StockCutContext ctx;
            ctx.moveCode = kStockMoveCut;
            ctx.start = qxpos{60, 0, 5};
            ASSERT_EQ(ComputeCutFlags(ctx, true), 0x45);
        }
        const double before = Volume(0);
        for (int32_t k = 0; k < 4; ++k) {
            info.subStep = k;
            Cut(60, 0, 5 - 6.25 * k, 60, 0, -1.25 - 6.25 * k, kStockMoveCut);
        }
        removed[arc ? 1 : 0] = before - Volume(0);
    }
    // Tip at r 60 down to Z -20 in the box's quadrant: r 60..70 over Z -23..0.
    EXPECT_NEAR(removed[0] / (3.141592653589793 * (4900 - 3600) / 4 * 23), 1.0, 0.05);
    EXPECT_NEAR(removed[1], removed[0], 1e-6 * removed[0]);
    EXPECT_EQ(CountMessages(-7905), 0);
}

// Points along a profile element: its ends and the points between, along the arc for an arc element.
std::vector<qxpos> ElementPoints(const tagRvlForms& f, int divisions) {
    std::vector<qxpos> pts;
    const bool arc = (f.kind == RVL_ARC_CW || f.kind == RVL_ARC_CCW) && f.radius > 0;
    double a0 = 0, sweep = 0;
    if (arc) {
        a0 = std::atan2(f.start.z - f.center.z, f.start.x - f.center.x);
        const double a1 = std::atan2(f.end.z - f.center.z, f.end.x - f.center.x);
        sweep = a1 - a0;
        // The short way round: profile elements of a turned contour stay under a half turn.
        while (sweep > 3.141592653589793)
            sweep -= 2 * 3.141592653589793;
        while (sweep < -3.141592653589793)
            sweep += 2 * 3.141592653589793;
    }
    for (int i = 0; i <= divisions; ++i) {
        const double t = static_cast<double>(i) / divisions;
        if (arc) {
            const double a = a0 + t * sweep;
            pts.push_back({f.center.x + f.radius * std::cos(a), 0, f.center.z + f.radius * std::sin(a)});
        } else {
            pts.push_back({f.start.x + t * (f.end.x - f.start.x), 0, f.start.z + t * (f.end.z - f.start.z)});
        }
    }
    return pts;
}

// A bar of radius 20 from Z 0 to 100 gets an R5 corner on its end at Z 0: the tip runs a quarter arc
// about (15, 5) from the outer diameter to the end face, split by the interpreter into sub-steps. The
// corner is convex, so straight chords between the arc's points would cut into what the arc leaves; the
// profile must follow the arc whether or not the holder check sweeps the holder along the sub-steps.
TEST_F(StockCutTest, TurnedConvexCornerFollowsTheArcWithAndWithoutTheHolderCheck) {
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    constexpr double kPi = 3.141592653589793;
    const double cx = 15, cz = 5, radius = 5;
    const int32_t steps = 60;
    const auto onArc = [&](int32_t i) {
        const double a = -0.5 * kPi * i / steps;
        return qxpos{cx + radius * std::cos(a), 0, cz + radius * std::sin(a)};
    };
    for (const bool holderCheck : {false, true}) {
        SCOPED_TRACE(holderCheck);
        GetStockCutOptions().holderCheck = holderCheck;
        FreeStockSlots();
        ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
        QXLstock* stock = GetStockSlot(0);
        stock->rvl = slCreateRvl();
        ASSERT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
        const double pitch = stock->bass->dTileSize;
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.arcKind = 10;
        info.arcStart = onArc(0);
        info.arcEnd = onArc(steps);
        info.arcCentre = qxpos{cx, 0, cz};
        info.toolDirection[0] = 1, info.toolDirection[2] = 0;
        info.arcStartAngle = 0;
        info.arcEndAngle = -0.5 * kPi;
        info.arcRadius = radius;
        info.stepCount = steps;
        StockCutContext ctx;
        ctx.moveCode = kStockMoveCut;
        ctx.start = onArc(0);
        ASSERT_NE(ComputeCutFlags(ctx, true) & kCutArcAny, 0);
        // The sub-steps are gathered into chords long enough to show a sagitta well over the tolerance.
        ctx.stock = stock;
        const int32_t divisor = TurnSubStepDivisor(ctx);
        ASSERT_GT(divisor, 1);
        const double chord = 2 * radius * std::sin(0.25 * kPi * divisor / steps);
        const double tolerance = 0.02;
        ASSERT_GT(chord * chord / (8 * radius), 2 * tolerance) << "pitch " << pitch;
        for (int32_t k = 0; k < steps; ++k) {
            info.subStep = k;
            const qxpos a = onArc(k), b = onArc(k + 1);
            Cut(a.x, a.y, a.z, b.x, b.y, b.z, kStockMoveCut);
        }
        // Every profile point in the corner's quadrant lies on the arc: nothing left over, nothing gouged.
        int inCorner = 0;
        double nearest = radius, farthest = radius;
        for (const tagRvlForms* f = stock->rvl->forms; f != nullptr; f = f->next)
            for (const qxpos& p : ElementPoints(*f, 8)) {
                if (p.x < cx + 1e-3 || p.z > cz - 1e-3) continue;
                ++inCorner;
                const double d = std::hypot(p.x - cx, p.z - cz);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
        EXPECT_GT(inCorner, 8);
        EXPECT_GT(nearest, radius - tolerance);
        EXPECT_LT(farthest, radius + tolerance);
        EXPECT_EQ(CountMessages(-7905), 0);
    }
}

// With the holder check the holder is swept along an arc's sub-steps. The insert turns in the air over a
// box that lies on both sides of the spindle axis; the holder, reaching well below the tip, runs into
// the box on the low path only, and the collision is reported once. Nothing is cut either way.
TEST_F(StockCutTest, TurningArcSubStepsSweepTheHolderWithTheHolderCheck) {
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    ASSERT_NE(insert.tool.biteshape->holderFacets, nullptr);
    struct Case {
        bool holderCheck;
        double top, bottom; // the tip's path down at r 30
        int16_t collision;
    };
    const Case cases[] = {
        {true, 70, 50, 0},
        {true, 30, 10, 1},
        {false, 30, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "holder check " << c.holderCheck << " from Z " << c.top);
        GetStockCutOptions().holderCheck = c.holderCheck;
        FreeStockSlots();
        ResetBlockStockLatches();
        const int reported = CountMessages(-5001);
        slSetPrimitiveAttr(-50, -50, -50, 0);
        tagfacets* box = slBoxFacets(100, 100, 50);
        slSetPrimitiveAttr(0, 0, 0, 0);
        WorkShapeRecord shape;
        shape.shapeCode = 1;
        shape.precisionLevel = kCoarse;
        shape.facets = box;
        ASSERT_EQ(GetKernelStockHooks().buildFromWork(0, &shape), 0);
        slDestroyFacets(box);
        StockMoveInfo& info = GetStockMoveInfo();
        info = StockMoveInfo{};
        info.stepCount = 4;
        info.arcKind = 6;
        info.arcStart = info.arcEnd = qxpos{30, 0, c.bottom};
        info.arcCentre = qxpos{25, 0, c.bottom};
        info.toolDirection[0] = 1, info.toolDirection[2] = 0;
        const double before = Volume(0);
        const double step = (c.top - c.bottom) / 4;
        for (int32_t k = 0; k < 4; ++k) {
            info.subStep = k;
            Cut(30, 0, c.top - step * k, 30, 0, c.top - step * (k + 1), kStockMoveCut);
        }
        EXPECT_EQ(GetTurnSlotState(0).collision, c.collision);
        EXPECT_DOUBLE_EQ(Volume(0), before);
        PostPendingCutMessages(0, L"WORK1");
        EXPECT_EQ(CountMessages(-5001) - reported, c.collision);
        EXPECT_EQ(CountMessages(-7905), 0);
    }
}

// A rapid move of a turning tool through the bar's profile: with the holder check the profile cutter
// is asked for contact and the slot's tool rapid collision is reported once; without it the rapid is
// not checked. Clear of the bar, nothing is reported. The rapid removes nothing either way.
TEST_F(StockCutTest, TurningRapidThroughTheProfileIsACollisionWithTheHolderCheck) {
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    struct Case {
        bool holderCheck;
        double r; // the tip's radius on the way down
        int collision;
    };
    const Case cases[] = {{true, 15, 1}, {false, 15, 0}, {true, 30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "holder check " << c.holderCheck << " r " << c.r);
        GetStockCutOptions().holderCheck = c.holderCheck;
        FreeStockSlots();
        ResetBlockStockLatches();
        ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
        QXLstock* stock = GetStockSlot(0);
        stock->rvl = slCreateRvl();
        ASSERT_EQ(slBuildRvl(stock->rvl, RVL_BUILD_FRUSTUM, 40, 40, 100, nullptr, 1), 0);
        GetStockMoveInfo() = StockMoveInfo{};
        const int reported = CountMessages(-5001);
        const double before = RevolvedVolume(stock->rvl);
        Cut(c.r, 0, 105, c.r, 0, 65, kStockMoveRapid);
        EXPECT_EQ(GetTurnSlotState(0).collision, c.collision);
        EXPECT_DOUBLE_EQ(RevolvedVolume(stock->rvl), before);
        PostPendingCutMessages(0, L"WORK1");
        EXPECT_EQ(CountMessages(-5001) - reported, c.collision);
        EXPECT_EQ(CountMessages(-7905), 0);
    }
}

// A move off the turning plane: the cutters refuse it, the insert's facets swept along it hit the
// stock, and the slot's tool rapid collision is reported once. The block reset clears the turning
// collision, so a clean move of the next block reports nothing.
TEST_F(StockCutTest, TurningMoveOffThePlaneIsCheckedByTheToolFacets) {
    ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    ASSERT_NE(insert.tool.biteshape->allFacets, nullptr);
    const double before = Volume(0);
    EXPECT_EQ(Cut(50, 10, -1, 50, 20, -1, kStockMoveCut), 1);
    EXPECT_EQ(GetTurnSlotState(0).collision, 1);
    EXPECT_DOUBLE_EQ(Volume(0), before);
    // A second move of the block raises nothing new.
    EXPECT_EQ(Cut(50, 20, -1, 50, 30, -1, kStockMoveCut), 0);
    PostPendingCutMessages(0, L"WORK1");
    PostPendingCutMessages(0, L"WORK2");
    EXPECT_EQ(CountMessages(-5001), 1);
    EXPECT_EQ(CountMessages(-7905), 0);
    // Off the plane but clear of the stock: nothing.
    ResetBlockStockLatches();
    EXPECT_EQ(GetTurnSlotState(0).collision, 0);
    EXPECT_EQ(Cut(50, -10, 20, 50, -20, 20, kStockMoveCut), 0);
    // A facing move of the next block cuts and reports no collision.
    ResetBlockStockLatches();
    EXPECT_EQ(Cut(80, 0, 0, 0, 0, 0, kStockMoveCut), 1);
    PostPendingCutMessages(0, nullptr);
    EXPECT_EQ(CountMessages(-5001), 1);
    EXPECT_LT(Volume(0), before);
}

// With the holder check a skip move is checked, not cut, and removes nothing.
TEST_F(StockCutTest, TurningSkipMoveIsCheckedOnly) {
    GetStockCutOptions().holderCheck = true;
    ASSERT_EQ(BuildBox(0, 100, 100, 50, kCoarse), 0);
    GroovingInsert insert;
    ASSERT_EQ(insert.built, 0);
    GetStockMoveInfo().commandCode = 5040;
    StockCutContext ctx;
    ctx.moveCode = kStockMoveCut;
    EXPECT_EQ(ComputeCutFlags(ctx, true), 0x1002);
    const double before = Volume(0);
    Cut(80, 0, 0, 0, 0, 0, kStockMoveCut);
    EXPECT_DOUBLE_EQ(Volume(0), before);
    EXPECT_EQ(GetTurnSlotState(0).pending.x, 0);
}

// While a feed, speed or tool word is pending, a cutting move's feed is held against the tool's: a
// plunge along the tool axis against the alternative cut's feed, any other move (a ramp too) against
// the recommended one. The check posts once and clears the pending flag; a rapid checks nothing.
TEST_F(StockCutTest, FeedAgainstTheToolsRecommendationAlongAndAcrossTheAxis) {
    MountTool(kFlat10, 1);
    // The check looks at the feeds, not at the stock's fineness.
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 1), 0);
    tagToolList* tool = ActiveToolCurrentChannel();
    tool->cutcond[0] = 500;  // recommended feed
    tool->cutcond[1] = 150;  // feed of the alternative cut (along the tool axis)
    tool->cutcond[2] = 3000; // recommended speed
    StockMoveInfo& move = GetStockMoveInfo();
    move.feed = 150;
    move.spindleSpeed = 3000;
    FeedSpeedCheckState& check = GetFeedSpeedCheckState();
    check.FeedSpeedCheckPending = 1;
    Cut(-10, 50, 50, -10, 50, 5, kStockMoveRapid);
    Cut(-10, 50, 5, -10, 50, -5, kStockMoveCut); // plunge at the alternative feed
    EXPECT_EQ(CountMessages(-6003), 0);
    EXPECT_EQ(check.FeedSpeedCheckPending, 1);
    Cut(-10, 50, -5, 0, 50, -6, kStockMoveCut); // a ramp is no plunge
    EXPECT_EQ(CountMessages(-6003), 1);
    EXPECT_EQ(CountMessages(-6004), 0); // the speed is the recommended one
    EXPECT_EQ(check.FeedSpeedCheckPending, 0);
    Cut(0, 50, -6, 110, 50, -6, kStockMoveCut); // nothing pending
    EXPECT_EQ(CountMessages(-6003), 1);
    check.FeedSpeedCheckPending = 1;
    move.feed = 500;
    Cut(110, 50, -6, 110, 60, -6, kStockMoveCut);
    EXPECT_EQ(CountMessages(-6003), 1);
    EXPECT_EQ(check.FeedSpeedCheckPending, 1);
    check.FeedSpeedCheckPending = 0;
}

namespace {

// A stock pick of the kernel's list (kind 0x4).
PickRecord* AddStockPick() {
    auto* record = new PickRecord;
    record->kind = 0x4;
    AppendPickRecord(record);
    return record;
}

} // namespace

// Each pick the move reached gets its detail: the picked point, the flat end mill's radius and
// diameter, the move and how it ran past the point (a plunge ending at the point). The search goes on
// while a stock pick has no detail and stops the replay when none is left; a stock without reports
// leaves the list as it is.
TEST_F(StockCutTest, CutFeatureSearchFillsThePicksTheMoveReached) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
    FreePickList();
    ReplayStopFlag() = 0;
    PickRecord* first = AddStockPick();
    PickRecord* second = AddStockPick();
    GetStockMoveInfo().line = 123;
    GetMotionReplayState().recordKind = 4; // a straight move's record
    CutFeatureSearchMove& move = GetCutFeatureSearchMove();
    move = CutFeatureSearchMove{};
    move.start = qxpos{50, 50, 0};
    move.end = qxpos{50, 50, -5};
    // The move's record as the replay carries it out: a straight feed outside any cycle. The head of
    // the last record an earlier test put (a drilling cycle's) would make the plunge a cycle's.
    SetMotionRecordConsumer(nullptr);
    CloseMotionFile();
    const double end[3] = {50, 50, -5};
    PutMotionRecord(403, end, 3, GetPathClassSettings().feed);

    EXPECT_EQ(SearchCutFeature(GetStockSlot(0)), first) << "nothing reached";
    EXPECT_EQ(TakeCutFeaturePick(2, qxpos{50, 50, -5}, qxpos{0, 0, 1}), 1);
    EXPECT_EQ(TakeCutFeaturePick(2, qxpos{0, 0, 0}, qxpos{0, 0, 1}), 0) << "filled once";
    EXPECT_EQ(first->detail, nullptr);
    ASSERT_NE(second->detail, nullptr);
    const PickDetail& d = *second->detail;
    EXPECT_EQ(d.HasData, 1);
    EXPECT_DOUBLE_EQ(d.PickPoint.x, 50);
    EXPECT_DOUBLE_EQ(d.PickNormal.z, 1);
    EXPECT_EQ(d.TextOffset, GetCurrentMotionHead().textPosition);
    EXPECT_DOUBLE_EQ(d.LargestRadius, 5);
    EXPECT_DOUBLE_EQ(d.Diameter, 10);
    EXPECT_EQ(d.IsTurning, 0);
    EXPECT_DOUBLE_EQ(d.EndPoint.z, -5);
    EXPECT_DOUBLE_EQ(d.MoveVector.z, -5);
    EXPECT_DOUBLE_EQ(d.UnitDirection.z, -1);
    EXPECT_DOUBLE_EQ(d.ToolAxis.z, -1) << "the unturned head points the tool down";
    EXPECT_EQ(d.ContactKind, 1) << "a plunge along the tool axis";
    EXPECT_EQ(d.NearEnd, 1);
    EXPECT_DOUBLE_EQ(d.NearPoint.z, -5) << "the end wins over the start";
    EXPECT_EQ(SearchCutFeature(GetStockSlot(0)), first);
    EXPECT_EQ(ReplayStopFlag(), 0);

    // A sideways move far from the first pick: no plunge, no end near it; then nothing is left.
    move.start = qxpos{80, 90, -5};
    move.end = qxpos{90, 90, -5};
    EXPECT_EQ(TakeCutFeaturePick(1, qxpos{20, 20, -5}, qxpos{0, 0, 1}), 1);
    EXPECT_EQ(first->detail->ContactKind, 0);
    EXPECT_EQ(first->detail->NearEnd, 0);
    EXPECT_EQ(SearchCutFeature(GetStockSlot(0)), nullptr);
    EXPECT_EQ(ReplayStopFlag(), 1) << "every stock pick has its move";

    // A record of another kind has no ends to be near.
    GetMotionReplayState().recordKind = 0;
    first->detail.reset();
    move.start = qxpos{20, 20, 0};
    move.end = qxpos{20, 20, -5};
    EXPECT_EQ(TakeCutFeaturePick(1, qxpos{20, 20, -5}, qxpos{0, 0, 1}), 1);
    EXPECT_EQ(first->detail->NearEnd, 0);
    EXPECT_EQ(first->detail->ContactKind, 1);

    // A turning tool gives its insert's nose radius and no radius or diameter.
    {
        GroovingInsert insert;
        ASSERT_EQ(insert.built, 0);
        first->detail.reset();
        EXPECT_EQ(TakeCutFeaturePick(1, qxpos{20, 20, -5}, qxpos{0, 0, 1}), 1);
        EXPECT_EQ(first->detail->IsTurning, 1);
        EXPECT_DOUBLE_EQ(first->detail->NoseRadius, std::max(0.0, insert.tool.biteshape->dims[2]));
        EXPECT_DOUBLE_EQ(first->detail->LargestRadius, 0);
        EXPECT_EQ(first->detail->ContactKind, 0) << "a turning tool does not plunge";
    }

    // Numbers outside the list name no record.
    PickRecord* third = AddStockPick();
    EXPECT_EQ(TakeCutFeaturePick(9, qxpos{1, 1, -5}, qxpos{0, 0, 1}), -1);
    EXPECT_EQ(TakeCutFeaturePick(0, qxpos{1, 1, -5}, qxpos{0, 0, 1}), -1);
    EXPECT_EQ(third->detail, nullptr);
    EXPECT_EQ(FillCutFeatureRecord(nullptr), -1);
    EXPECT_EQ(FillCutFeatureRecord(third), -1) << "no detail record to fill";
    FreePickList();
}

// The milling hook's tool requests: the axial-move mark of a tool that asks for it (a plunge marks it,
// a move across the axis clears it), the length the tool needs under tool optimisation (its H entry
// less what the measured protrusion saves; its own length without one), and the stop on a hit
// (posted once, then the request is gone).
TEST_F(StockCutTest, ToolRequestsOfTheMillingCut) {
    MountTool("T1 FLAT 10 50 20\r\nT2 FLAT 10 50 20\r\nH1 120\r\n", 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
    tagToolList* tool = ActiveToolCurrentChannel();
    tool->axialcheck = 1;
    Cut(-10, 50, 5, -10, 50, -5, kStockMoveCut);
    EXPECT_EQ(tool->axialmark, 1);
    Cut(-10, 50, -5, -10, 60, -5, kStockMoveCut);
    EXPECT_EQ(tool->axialmark, 0);
    tool->axialcheck = 0;
    Cut(-10, 60, -5, -10, 60, -10, kStockMoveCut);
    EXPECT_EQ(tool->axialmark, 0) << "not asked";

    GetStockCutOptions().toolOptimisation = true;
    for (const long number : {1L, 2L}) {
        SCOPED_TRACE(number);
        ASSERT_EQ(SelectToolStation(0, number), 0);
        tagToolList* t = ActiveToolCurrentChannel();
        t->worklength = 45;
        t->requiredLength = -1;
        Cut(-10, 50, 20, 110, 50, 20, kStockMoveCut); // above the stock: nothing measured
        EXPECT_DOUBLE_EQ(t->worklength, 45);
        EXPECT_DOUBLE_EQ(t->requiredLength, number == 1 ? 120 - 5 : 50 - 5);
    }
    GetStockCutOptions().toolOptimisation = false;

    ASSERT_EQ(SelectToolStation(0, 1), 0);
    tool = ActiveToolCurrentChannel();
    tool->stoponhit = 1;
    Cut(-10, 30, 20, 110, 30, 20, kStockMoveCut);
    EXPECT_EQ(CountMessages(-7907), 0) << "no hit, no stop";
    EXPECT_EQ(tool->stoponhit, 1);
    Cut(-10, 30, -5, 110, 30, -5, kStockMoveCut);
    EXPECT_EQ(CountMessages(-7907), 1);
    EXPECT_EQ(tool->stoponhit, 0);
    Cut(-10, 70, -5, 110, 70, -5, kStockMoveCut);
    EXPECT_EQ(CountMessages(-7907), 1) << "asked once";
}

// A tool narrower than the stock grid's cell diagonal is reported at its tool change: during block
// and continuous execution as a run message, otherwise as a summary, never in the silent pre-run
// nor outside the multi-stock editions, nor while a rescan of the motion file replays the run's tool
// changes. A tool changed on another channel is checked itself.
TEST_F(StockCutTest, ToolChangeChecksTheNewToolAgainstTheStockGrid) {
    ASSERT_EQ(CreateWorkJigList(0), 0);
    CoarseWork(0);
    guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
    ASSERT_NE(GetStockSlot(0), nullptr);
    const std::string tools = "T1 FLAT 10 50 20\r\nT2 FLAT 0.01 50 20\r\n";
    ASSERT_EQ(LoadToolFile(0, WriteFile("tools.tol", tools).c_str(), false), 0);
    ASSERT_EQ(CreateToolMagazine(1), 0);
    ASSERT_EQ(LoadToolFile(1, WriteFile("tools1.tol", tools).c_str(), false), 0);
    const struct {
        int32_t mode;
        int channel;
        long station;
        uint32_t edition;
        int16_t rescan;
        long run, summary;
    } cases[] = {
        {1201, 0, 2, kVorn, 0, 1, 0}, {1202, 0, 2, kVorn, 0, 1, 0},        {0, 0, 2, kVorn, 0, 0, 1},
        {1203, 0, 2, kVorn, 0, 0, 1}, {1205, 0, 2, kVorn, 0, 0, 0},        {1201, 0, 1, kVorn, 0, 0, 0},
        {1201, 1, 2, kVorn, 0, 1, 0}, {1201, 0, 2, kEditionTool, 0, 0, 0}, {0, 0, 2, kVorn, 1, 0, 0},
        {1201, 0, 2, kVorn, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " channel " << c.channel << " T" << c.station << " edition "
                                        << c.edition << " rescan " << c.rescan);
        GetNcKernelSettings().productMode = c.edition;
        GetNcRunState().RunMode = c.mode;
        MotionFileBackFlag() = c.rescan;
        const long run = CountMessages(-7015), summary = CountMessages(-3006);
        EXPECT_EQ(SelectToolStation(c.channel, c.station), 0);
        EXPECT_EQ(CountMessages(-7015) - run, c.run);
        EXPECT_EQ(CountMessages(-3006) - summary, c.summary);
        MotionFileBackFlag() = 0;
        GetNcRunState().RunMode = 0;
        GetNcKernelSettings().productMode = kVorn;
    }
    FreeWorkJigList(0);
}

// A work the set-up builds as its standard stock is saved and read back at once, the read building
// the box tree; when no read takes it the built stock still gets its tree. Either way the skip move
// touches the box (X 0-100) after 15 of its 100.
TEST_F(StockCutTest, WorksBuiltByTheSetUpCarryTheirBoxTree) {
    const LoadStockHookFn read = GetKernelStockHooks().loadFromFile;
    for (const bool readFails : {false, true}) {
        SCOPED_TRACE(readFails ? "the read fails" : "the read succeeds");
        if (readFails)
            GetKernelStockHooks().loadFromFile = [](long, const wchar_t*, const qxpos*, const double*) {
                return -7L;
            };
        ClearKernelPathTable();
        ASSERT_EQ(CreateWorkJigList(0), 0);
        CoarseWork(0);
        MountTool(kFlat10, 1);
        guiBatchSetLoadBoxMaterial(0, 100, 100, 50, 1, qxpos{0, 0, -50}, 0, qxpos{0, 0, 0});
        ASSERT_NE(GetStockSlot(0), nullptr);
        ASSERT_NE(GetStockSlot(0)->bass, nullptr);
        const double pitch = GetStockSlot(0)->bass->dTileSize;
        GetToolSelectionState().ToolNumber = 1;
        double ratio = 1;
        EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{-20, 50, -5}, qxpos{80, 50, -5}, &ratio), 0);
        EXPECT_NEAR(ratio, 0.15, pitch / 100 + 1e-9);
        GetKernelStockHooks().loadFromFile = read;
        GetToolSelectionState().ToolNumber = 0;
        FreeWorkJigList(0);
        FreeStockSlots();
    }
}

// Where a skip move first touches the stock: the flat end mill of radius 5 moving along Y50 from X-20
// touches the box (X 0-100) after 15 of its 100; a move above the stock or on an empty slot leaves the
// caller's ratio; no tool gives 0 and -7012; outside the dexel editions 1.
TEST_F(StockCutTest, SkipMoveTouchRatioAlongTheMove) {
    MountTool(kFlat10, 1);
    ASSERT_EQ(BuildBox(0, 100, 100, 50, 2), 0);
    const double pitch = GetStockSlot(0)->bass->dTileSize;
    // The touch test runs on the stock's box tree: hook 3 builds it as a file load does.
    GetToolSelectionState().ToolNumber = 1;
    EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{}, qxpos{}, nullptr), -1);
    double ratio = 1;
    EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{-20, 50, -5}, qxpos{80, 50, -5}, &ratio), 0);
    EXPECT_NEAR(ratio, 0.15, pitch / 100 + 1e-9);
    ratio = 0.5;
    EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{-20, 50, 20}, qxpos{80, 50, 20}, &ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, 0.5) << "above the stock: no touch";
    EXPECT_EQ(SkipMoveTouchRatio(1, qxpos{-20, 50, -5}, qxpos{80, 50, -5}, &ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, 0.5) << "an empty slot";
    EXPECT_EQ(CountMessages(-7012), 0);

    GetToolSelectionState().ToolNumber = 0;
    EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{-20, 50, -5}, qxpos{80, 50, -5}, &ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, 0);
    EXPECT_EQ(CountMessages(-7012), 1);

    SetEdition(0x4, L"TOOL");
    EXPECT_EQ(SkipMoveTouchRatio(0, qxpos{-20, 50, -5}, qxpos{80, 50, -5}, &ratio), 0);
    EXPECT_DOUBLE_EQ(ratio, 1);
    SetEdition(kVorn, L"Vorn");
}

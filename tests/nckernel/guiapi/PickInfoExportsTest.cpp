// Reading the pick list through the exports: which element an index addresses, how elements are
// appended to a pack, the detail's derived values, the holes of a picked move and the reference
// points kept for the pick pane. The records are built by hand so that every field is known.

#include "nckernel/GuiDxfAdjust.h"
#include "nckernel/GuiPick.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/HeadChains.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/RelativePick.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/workactions/StockCutAlongMove.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

PickRecord* AddInfoRecord(int32_t kind, qxpos point) {
    auto* r = new PickRecord;
    r->kind = kind;
    r->point = point;
    AppendPickRecord(r);
    return r;
}

std::u16string PackName(const tagGUIPackParams& pack, int slot) {
    return std::u16string(pack.szText[slot]);
}

class PickInfoExports : public ::testing::Test {
protected:
    std::vector<wchar_t> savedText;
    double savedStd[3] = {};

    void SetUp() override {
        ResetPickState();
        savedText = GetNcTextBuffer().text;
        std::copy_n(GetNcInterpreterState().standardPoint, 3, savedStd);
    }
    void TearDown() override {
        FreePickList();
        ResetPickState();
        GetNcTextBuffer().text = savedText;
        std::copy_n(savedStd, 3, GetNcInterpreterState().standardPoint);
        ClearRelativeOrigin();
    }
    // A list [A (no shown kind), B, C], the shape the exports address from the first shown element.
    void ThreeRecords() {
        AddInfoRecord(0, {9, 9, 9});
        PickRecord* b = AddInfoRecord(0x10002, {1, 2, 3});
        b->segmentStart = {0, 0, 0};
        b->segmentEnd = {4, 0, 0};
        b->centre = {2, 1, 0};
        b->normal = {0, 0, 1};
        b->length = 4;
        b->radius = 0.5;
        b->startPhase = 10;
        b->endPhase = 20;
        b->objectIndex = 7;
        std::wcscpy(b->text, L"bee");
        PickRecord* c = AddInfoRecord(0x400, {5, 6, 7});
        c->objectIndex = 3;
        std::wcscpy(c->text, L"sea");
    }
};

TEST_F(PickInfoExports, IndexZeroIsTheFirstShownElement) {
    ThreeRecords();
    qxpos p{};
    ASSERT_EQ(guiStdPickGetPick(&p), 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    auto pack = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetPickElm(0, pack.get()), 0);
    EXPECT_EQ(pack->lValue[8], 0x10002);
    EXPECT_EQ(pack->lValue[9], 7);
    // Picked point, segment start, segment end, arc centre, normal.
    const double points[15] = {1, 2, 3, 0, 0, 0, 4, 0, 0, 2, 1, 0, 0, 0, 1};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(pack->dValueEx[i], points[i]) << "coordinate " << i;
    const double values[4] = {4, 0.5, 10, 20};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pack->dValue[i], values[i]) << "value " << i;
    EXPECT_EQ(PackName(*pack, 0), u"bee");
}

TEST_F(PickInfoExports, PickedObjectIsTheFirstShownElementsBlock) {
    long number = 5;
    EXPECT_EQ(guiGetPickedObj(&number), nullptr);
    EXPECT_EQ(number, -1);
    ThreeRecords();
    // A's block would be the first record's; only B is a shown element.
    GetKernelPickState().records->blockText = 1;
    PickRecord* b = GetKernelPickState().records->next;
    NcTextBuffer& text = GetNcTextBuffer();
    // The buffer is the program's; this test alone must not depend on one loaded before.
    text.text.assign(32, L'\0');
    b->lineNumber = 12;
    number = 0;
    EXPECT_EQ(guiGetPickedObj(&number), nullptr); // B has no block
    EXPECT_EQ(number, -1);
    b->blockText = 10;
    EXPECT_EQ(guiGetPickedObj(&number), text.Data() + 10);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(guiGetPickedObj(nullptr), text.Data() + 10);
}

TEST_F(PickInfoExports, ClearPickInfoFreesTheList) {
    ThreeRecords();
    ASSERT_EQ(GetKernelPickState().count, 3);
    EXPECT_EQ(guiClearPickInfo(), 0);
    EXPECT_EQ(GetKernelPickState().count, 0);
    EXPECT_EQ(GetKernelPickState().records, nullptr);
    long number = 0;
    EXPECT_EQ(guiGetPickedObj(&number), nullptr);
}

TEST_F(PickInfoExports, TwoElementsAppendToOnePack) {
    ThreeRecords();
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[3] = 2;
    ASSERT_EQ(guiGetPickElm(0, pack.get()), 0);
    ASSERT_EQ(guiGetPickElm(1, pack.get()), 0);
    EXPECT_EQ(pack->lValue[0], 4);
    EXPECT_EQ(pack->lValue[2], 8);
    EXPECT_EQ(pack->lValue[6], 10);
    EXPECT_EQ(pack->lValue[3], 2) << "the text slot is not advanced";
    EXPECT_EQ(pack->lValue[10], 0x400);
    EXPECT_EQ(pack->lValue[11], 3);
    EXPECT_EQ(pack->dValueEx[15], 5);
    EXPECT_EQ(pack->dValueEx[17], 7);
    EXPECT_EQ(pack->dValue[4], 0);
    EXPECT_EQ(PackName(*pack, 2), u"sea") << "the second name overwrites the first";
}

TEST_F(PickInfoExports, PointsAreHandedOutInWorkCoordinates) {
    ThreeRecords();
    GetKernelPickState().records->next->normal = {1, 0, 0};
    ChannelState& channel = CurrentChannelState();
    double saved[16];
    std::copy_n(channel.programTransformInverse, 16, saved);
    const int savedPlane = GetNcMachineSettings().workTablePlane;
    // Machine to work: a quarter turn about z (x' = -y, y' = x) and a shift of (100, 0, -50).
    const double m[16] = {0, -1, 0, 100, 1, 0, 0, 0, 0, 0, 1, -50, 0, 0, 0, 1};
    std::copy_n(m, 16, channel.programTransformInverse);
    GetNcMachineSettings().workTablePlane = 17;
    auto pack = std::make_unique<tagGUIPackParams>();
    const long result = guiGetPickElm(0, pack.get());
    // On the XY table plane code 10 the machine points are handed out as they are.
    GetNcMachineSettings().workTablePlane = 10;
    auto plain = std::make_unique<tagGUIPackParams>();
    guiGetPickElm(0, plain.get());
    std::copy_n(saved, 16, channel.programTransformInverse);
    GetNcMachineSettings().workTablePlane = savedPlane;
    ASSERT_EQ(result, 0);
    // Picked point (1, 2, 3) and segment end (4, 0, 0).
    const double want[3] = {98, 1, -47};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pack->dValueEx[i], want[i]) << i;
    EXPECT_EQ(pack->dValueEx[6], 100);
    EXPECT_EQ(pack->dValueEx[7], 4);
    // The normal (1, 0, 0) turns with the frame but does not move with its origin.
    EXPECT_EQ(pack->dValueEx[12], 0);
    EXPECT_EQ(pack->dValueEx[13], 1);
    EXPECT_EQ(pack->dValueEx[14], 0);
    EXPECT_EQ(plain->dValueEx[0], 1);
    EXPECT_EQ(plain->dValueEx[7], 0);
}

TEST_F(PickInfoExports, BadCallsWriteNothing) {
    ThreeRecords();
    auto pack = std::make_unique<tagGUIPackParams>();
    EXPECT_EQ(guiGetPickElm(0, nullptr), -1);
    // The count is 3 records; only two are shown, so index 2 finds nothing either.
    for (long n : {-1L, 2L, 3L}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(guiGetPickElm(n, pack.get()), -1);
        long kind = 99;
        EXPECT_EQ(guiGetPickDetail(n, &kind, nullptr, nullptr, nullptr, nullptr), -1);
        EXPECT_EQ(kind, 99);
        long count = 99;
        EXPECT_EQ(guiGetPickHole(n, &count), -1);
        if (n != 2) {
            EXPECT_EQ(count, 99) << "a bad index leaves the count";
        }
    }
    EXPECT_EQ(pack->lValue[0], 0);
    // A pack whose counters leave no room for another element is refused, not overrun.
    pack->lValue[6] = 12;
    EXPECT_EQ(guiGetPickElm(0, pack.get()), -1);
    EXPECT_EQ(pack->lValue[0], 0);
    pack->lValue[6] = 0;
    pack->lValue[3] = 48;
    EXPECT_EQ(guiGetPickElm(0, pack.get()), -1);
    // Without a detail the kind is still written, and there are no holes.
    long kind = 0, count = 5;
    EXPECT_EQ(guiGetPickDetail(1, &kind, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(kind, 0x400);
    EXPECT_EQ(guiGetPickHole(1, &count), -1);
    EXPECT_EQ(count, 0);
    wchar_t a[512], b[512];
    EXPECT_EQ(guiGetPickHoleDetail(1, 0, nullptr, nullptr, nullptr, a, b), -1);
    qxpos none{};
    FreePickList();
    EXPECT_EQ(guiStdPickGetPick(&none), -1);
}

TEST_F(PickInfoExports, AngleBetweenVectors) {
    EXPECT_EQ(guiGetAngleVec1Vec2({1, 0, 0}, {-1, 0, 0}), 180.0);
    EXPECT_NEAR(guiGetAngleVec1Vec2({1, 0, 0}, {0, 1, 0}), 90.0, 1e-12);
    EXPECT_NEAR(guiGetAngleVec1Vec2({1, 0, 0}, {1, 1, 0}), 45.0, 1e-9);
    EXPECT_NEAR(guiGetAngleVec1Vec2({2, 0, 0}, {3, 0, 0}), 0.0, 1e-6);
}

TEST_F(PickInfoExports, TurningDetailGivesFeedPerRevolutionAndCusp) {
    ThreeRecords();
    PickRecord* b = GetKernelPickState().records->next;
    b->detail = std::make_unique<PickDetail>();
    PickDetail& d = *b->detail;
    d.IsTurning = 1;
    d.ToolNumber = 12;
    d.ContactKind = 1;
    d.SectionNumber = 2;
    d.Value1 = 200;
    d.Value2 = 1000;
    d.NoseRadius = 0.8;
    d.StartPoint = {0, 0, 0};
    d.EndPoint = {10, 0, 0};
    d.MoveVector = {10, 0, 0};
    d.NearEnd = 1;
    d.NearPoint = {10, 0, 0};
    d.PickPoint = {4, 0, 0};
    d.PickNormal = {0, 1, 0};
    d.ToolAxis = {0, 0, -1};
    d.Diameter = 6;
    d.LargestRadius = 3;
    // The posture read as rows of four: its image of (0, 0, -1).
    d.ToolMatrix[0] = d.ToolMatrix[5] = d.ToolMatrix[10] = 1;
    long kind = 0, ints[3] = {};
    int16_t flags[5] = {9, 9, 9, 9, 9};
    double values[10] = {};
    values[8] = -7;
    qxpos points[8] = {};
    ASSERT_EQ(guiGetPickDetail(0, &kind, flags, ints, values, points), 0);
    EXPECT_EQ(kind, 0x10002);
    const int16_t wantFlags[5] = {1, 1, 0, 1, 1};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(flags[i], wantFlags[i]) << "flag " << i;
    EXPECT_EQ(ints[0], 12);
    EXPECT_EQ(ints[1], 1);
    EXPECT_EQ(ints[2], 2);
    EXPECT_DOUBLE_EQ(values[0], 0.2);
    EXPECT_DOUBLE_EQ(values[4], 0.00625);
    EXPECT_EQ(values[1], 200);
    EXPECT_EQ(values[2], 1000);
    EXPECT_EQ(values[5], 0);
    EXPECT_EQ(values[6], 6);
    EXPECT_EQ(values[9], 3);
    // A straight move: the axis line crosses the plane at (4, 0, 0), outside radius 0.
    EXPECT_EQ(values[8], 3);
    EXPECT_EQ(points[0].z, -1);
    EXPECT_EQ(points[2].x, 4);
    EXPECT_EQ(points[3].x, 10);
    EXPECT_EQ(points[4].x, 10);
    EXPECT_EQ(points[5].y, 1);
    EXPECT_EQ(points[7].x, 10);

    // No spindle speed: no feed per revolution; no nose radius: the cusp value is left alone.
    d.Value2 = 0;
    d.NoseRadius = 0;
    values[4] = -5;
    ASSERT_EQ(guiGetPickDetail(0, nullptr, nullptr, nullptr, values, nullptr), 0);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[4], -5);
}

TEST_F(PickInfoExports, WallRadiusOfAnArcSideByWhereTheAxisLineCrosses) {
    ThreeRecords();
    PickRecord* b = GetKernelPickState().records->next;
    b->detail = std::make_unique<PickDetail>();
    PickDetail& d = *b->detail;
    d.ArcRadius = 10;
    d.CentrePoint = {0, 0, 0};
    d.ToolAxis = {0, 0, 1};
    d.PickNormal = {1, 0, 0};
    d.LargestRadius = 2;
    struct Case {
        double x;
        double wall;
    };
    for (const Case c : {Case{12, 12}, Case{8, 8}}) {
        // Outside the arc the tool ran on the outer side: arc radius plus tool radius, and back.
        d.PickPoint = {c.x, 0, 5};
        double values[10] = {};
        int16_t flags[5] = {};
        ASSERT_EQ(guiGetPickDetail(0, nullptr, flags, nullptr, values, nullptr), 0);
        EXPECT_EQ(flags[1], 1);
        EXPECT_EQ(flags[2], 1);
        EXPECT_DOUBLE_EQ(values[8], c.wall) << c.x;
    }
    // Not square to the stock normal: the wall radius is not written.
    d.PickNormal = {0, 0, 1};
    double values[10] = {};
    values[8] = 42;
    ASSERT_EQ(guiGetPickDetail(0, nullptr, nullptr, nullptr, values, nullptr), 0);
    EXPECT_EQ(values[8], 42);
}

TEST_F(PickInfoExports, HoleTextsEndAtTheLineOrAMark) {
    ThreeRecords();
    const std::wstring program = std::wstring(1, L'\0') + L"G81 X1\nY2 Z3\x02tail\n";
    GetNcTextBuffer().text.assign(program.begin(), program.end());
    GetNcTextBuffer().text.resize(64, 0);
    PickRecord* b = GetKernelPickState().records->next;
    b->detail = std::make_unique<PickDetail>();
    b->detail->Holes.push_back({5, 120.5, 800, 0, 0});
    b->detail->Holes.push_back({6, 90, 700, 0, 7});
    long count = 0;
    ASSERT_EQ(guiGetPickHole(0, &count), 0);
    EXPECT_EQ(count, 2);
    long tool = 0;
    double feed = 0, speed = 0;
    wchar_t first[512], second[512];
    ASSERT_EQ(guiGetPickHoleDetail(0, 0, &tool, &feed, &speed, first, second), 0);
    EXPECT_EQ(tool, 5);
    EXPECT_EQ(feed, 120.5);
    EXPECT_EQ(speed, 800);
    EXPECT_STREQ(first, L"G81 X1");
    EXPECT_STREQ(second, L"") << "no second position";
    ASSERT_EQ(guiGetPickHoleDetail(0, 1, nullptr, nullptr, nullptr, first, second), 0);
    EXPECT_STREQ(second, L"Y2 Z3");
    // Past the end: 0 and every output as it was.
    tool = -4;
    std::wcscpy(first, L"kept");
    EXPECT_EQ(guiGetPickHoleDetail(0, 2, &tool, nullptr, nullptr, first, second), 0);
    EXPECT_EQ(tool, -4);
    EXPECT_STREQ(first, L"kept");
    EXPECT_EQ(guiGetPickHoleDetail(0, 0, nullptr, nullptr, nullptr, nullptr, second), -1);
}

// Straight moves go to the cutting dispatch from the replay position, as the replay's own consumer
// hands them on, and move that position; a tool change (6101) mounts the tool it names with an F and
// an S of its own.
void HoleReplayConsumer(int kind, int motionKind, int pathClass) {
    const MotionBuffer& b = GetMotionBuffer();
    MotionReplayState& replay = GetMotionReplayState();
    if (kind == 61) {
        const double tool = b.values[0];
        GetActiveToolState().ActiveToolNumber = static_cast<int32_t>(tool);
        replay.feed = 100 * tool;
        replay.spindleSpeed = 1000 * tool;
    }
    if (kind == 4) {
        qxpos start{replay.current[0], replay.current[1], replay.current[2]};
        ProgramToMachinePoint(&start);
        SetStockCutStart(start);
        const qxpos end{b.values[0], b.values[1], b.values[2]};
        CutStockAlongMove(end, static_cast<uint16_t>(motionKind), pathClass);
        for (int i = 0; i < 3; ++i)
            replay.current[i] = b.values[static_cast<size_t>(i)];
    }
}

void UprightHead() {
    double* h = CurrentChannelState().headOrientation;
    std::fill(h, h + 16, 0.0);
    h[0] = h[5] = h[10] = h[15] = 1.0;
}

// The holes of a picked move come from the motion file: the cycle feeds along its line. Asking again
// answers the same list instead of adding the holes once more.
TEST_F(PickInfoExports, PickedMoveCollectsTheHolesAlongItsLine) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pickholes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CloseMotionFile();
    ResetNcInterpState();
    GetNcInterpreterState().plane = 10;
    GetNcInterpreterState().radiusCompCode = 1441;
    GetNcRunState().RunMode = 1201;
    ResetToolPathBuffer();
    GetNcKernelSettings().motionFilePath = (dir / "holes.mof").wstring();
    const PathClassSettings& c = GetPathClassSettings();
    MotionBuffer& buffer = GetMotionBuffer();
    const double tool = 3, r[3] = {10, 20, 5}, down[3] = {10, 20, -10}, other[3] = {30, 20, -10};
    const struct {
        int64_t block;
        int code;
        const double* values;
        int motionKind, pathClass;
    } puts[] = {{5, 6101, &tool, 3, c.feed},
                {11, 403, r, 5, c.cycle},
                {11, 403, down, 3, c.cycle},
                {21, 403, other, 3, c.cycle}};
    for (const auto& p : puts) {
        buffer.blockText = p.block;
        PutMotionRecord(p.code, p.values, p.motionKind, p.pathClass);
    }
    SetMotionRecordConsumer(HoleReplayConsumer);
    UprightHead();
    ThreeRecords();
    PickRecord* b = GetKernelPickState().records->next;
    b->detail = std::make_unique<PickDetail>();
    b->detail->StartPoint = {10, 20, 0};
    b->detail->EndPoint = {10, 20, -4};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        long count = 0;
        EXPECT_EQ(guiGetPickHole(0, &count), 0);
        EXPECT_EQ(count, 1);
        ASSERT_EQ(b->detail->Holes.size(), 1u);
        EXPECT_EQ(b->detail->Holes[0].ToolNumber, 3);
        EXPECT_EQ(b->detail->Holes[0].TextPosition, 10);
    }
    // A move no hole was drilled along has none.
    b->detail->StartPoint = {50, 50, 0};
    b->detail->EndPoint = {50, 50, -4};
    long count = 9;
    EXPECT_EQ(guiGetPickHole(0, &count), -1);
    EXPECT_EQ(count, 0);
    SetMotionRecordConsumer(nullptr);
    CloseMotionFile();
    GetNcRunState().RunMode = 0;
    std::filesystem::remove_all(dir);
}

// A hole drilled by two tools: each feed into it is one pass, with its tool, F, S, block and the
// block before it when the same tool made that one. Moves out of the hole, rapids, feeds beside it
// and a tool posture other than the picked move's add none; the editions with hole details give the
// angles of the hole's direction.
TEST_F(PickInfoExports, PassesOfAHoleDrilledByTwoTools) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("pickpasses-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    CloseMotionFile();
    ResetNcInterpState();
    GetNcInterpreterState().plane = 10;
    GetNcInterpreterState().radiusCompCode = 1441;
    GetNcRunState().RunMode = 1201;
    ResetToolPathBuffer();
    GetNcKernelSettings().motionFilePath = (dir / "passes.mof").wstring();
    const PathClassSettings& c = GetPathClassSettings();
    MotionBuffer& buffer = GetMotionBuffer();
    const double tool1 = 1, tool2 = 2;
    const double over[3] = {10, 20, 5}, spot[3] = {10, 20, -2}, deep[3] = {10, 20, -15}, high[3] = {10, 20, 30};
    const double beside[3] = {40, 20, 5}, besideDown[3] = {40, 20, -15};
    const struct {
        int64_t block;
        int code;
        const double* values;
        int motionKind, pathClass;
    } puts[] = {{5, 6101, &tool1, 3, c.feed},     {11, 403, over, 5, c.cycle},   {11, 403, spot, 3, c.cycle},
                {11, 403, over, 5, c.cycle},      {21, 6101, &tool2, 3, c.feed}, {25, 403, high, 5, c.rapid},  {31, 403, over, 5, c.rapid},
                {41, 403, deep, 3, c.cycle},      {41, 403, over, 3, c.cycle},   {51, 403, beside, 5, c.rapid},
                {61, 403, besideDown, 3, c.cycle}};
    for (const auto& p : puts) {
        buffer.blockText = p.block;
        PutMotionRecord(p.code, p.values, p.motionKind, p.pathClass);
    }
    SetMotionRecordConsumer(HoleReplayConsumer);
    UprightHead();
    GetActiveToolState().ActiveToolNumber = 0;
    ThreeRecords();
    PickRecord* b = GetKernelPickState().records->next;
    b->detail = std::make_unique<PickDetail>();
    PickDetail& d = *b->detail;
    d.StartPoint = {10, 20, 0};
    d.EndPoint = {10, 20, -4};
    d.ToolMatrix[0] = d.ToolMatrix[5] = d.ToolMatrix[10] = 1;
    // The blocks the passes name, each behind its text position.
    std::vector<wchar_t>& text = GetNcTextBuffer().text;
    text.assign(128, L'\n');
    text[0] = 0;
    for (const auto& [at, block] : {std::pair<int, std::wstring>{11, L"G81 Z-2"}, {31, L"G0 Z5"}, {41, L"G81 Z-15"}})
        std::copy(block.begin(), block.end(), text.begin() + at);

    const uint32_t savedMode = GetNcKernelSettings().productMode;
    struct Edition {
        uint32_t mode;
        double angles[3];
    } editions[] = {{0x10, {180, 90, 90}}, {0x20, {180, 90, 90}}, {0x01, {0, 0, 0}}};
    for (const Edition& e : editions) {
        SCOPED_TRACE(e.mode);
        GetNcKernelSettings().productMode = e.mode;
        long count = 0;
        ASSERT_EQ(guiGetPickHole(0, &count), 0);
        ASSERT_EQ(count, 2);
        struct Pass {
            long tool;
            double feed, speed;
            int64_t text, previous;
        } expected[] = {{1, 100, 1000, 10, 10}, {2, 200, 2000, 40, 30}};
        for (long m = 0; m < 2; ++m) {
            SCOPED_TRACE(m);
            const PickHoleEntry& h = d.Holes[static_cast<size_t>(m)];
            EXPECT_EQ(h.ToolNumber, expected[m].tool);
            EXPECT_EQ(h.Feed, expected[m].feed);
            EXPECT_EQ(h.Speed, expected[m].speed);
            EXPECT_EQ(h.TextPosition, expected[m].text);
            EXPECT_EQ(h.SecondPosition, expected[m].previous);
        }
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(d.HoleAngles[i], e.angles[i], 1e-9) << "angle " << i;
    }
    GetNcKernelSettings().productMode = savedMode;

    // The detail export reads the passes: the tool, F, S and the blocks at both positions.
    long tool = 0;
    double feed = 0, speed = 0;
    wchar_t first[512], second[512];
    ASSERT_EQ(guiGetPickHoleDetail(0, 1, &tool, &feed, &speed, first, second), 0);
    EXPECT_EQ(tool, 2);
    EXPECT_EQ(feed, 200);
    EXPECT_EQ(speed, 2000);
    EXPECT_STREQ(first, L"G81 Z-15");
    EXPECT_STREQ(second, L"G0 Z5");

    // Picked with the head tilted, the same line was cut by no pass of the upright tool.
    std::fill(std::begin(d.ToolMatrix), std::end(d.ToolMatrix), 0.0);
    d.ToolMatrix[0] = 1;
    d.ToolMatrix[6] = -1;
    d.ToolMatrix[9] = 1;
    long count = 9;
    EXPECT_EQ(guiGetPickHole(0, &count), -1);
    EXPECT_EQ(count, 0);
    // Picked the other way round, the line's passes are the feeds out of the hole: the second
    // tool's cycle feeds out, the first one's rapid out makes no pass.
    std::fill(std::begin(d.ToolMatrix), std::end(d.ToolMatrix), 0.0);
    d.ToolMatrix[0] = d.ToolMatrix[5] = d.ToolMatrix[10] = 1;
    d.StartPoint = {10, 20, -4};
    d.EndPoint = {10, 20, 0};
    EXPECT_EQ(guiGetPickHole(0, &count), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(d.Holes[0].ToolNumber, 2);
    EXPECT_EQ(d.Holes[0].TextPosition, 40);
    EXPECT_EQ(d.Holes[0].SecondPosition, 40);
    SetMotionRecordConsumer(nullptr);
    CloseMotionFile();
    GetNcRunState().RunMode = 0;
    std::filesystem::remove_all(dir);
}

TEST_F(PickInfoExports, ReferencePointsAndWorkZero) {
    guiSetStdPoint({1.5, -2, 3});
    const qxpos sp = guiGetStdPoint();
    EXPECT_EQ(sp.x, 1.5);
    EXPECT_EQ(sp.y, -2);
    EXPECT_EQ(GetNcInterpreterState().standardPoint[2], 3);

    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = 1;
    pack->lValue[9] = 0;
    pack->dValue[0] = 4;
    pack->dValue[1] = 5;
    pack->dValue[2] = 6;
    ASSERT_EQ(guiSetRelativePick(pack.get()), 0);
    auto read = std::make_unique<tagGUIPackParams>();
    ASSERT_EQ(guiGetRelativePick(read.get()), 0);
    EXPECT_EQ(read->lValue[8], 1);
    EXPECT_EQ(read->lValue[9], 0);
    EXPECT_EQ(read->dValue[2], 6);
    EXPECT_EQ(guiGetRelativePick(nullptr), -1);
    EXPECT_EQ(guiSetRelativePick(nullptr), -1);

    ASSERT_EQ(CreateWorkJigList(2), 0);
    tagWUD* wud = GetWorkJigList(2);
    auto* item = new tagWrkJigItem;
    item->id = 41;
    item->pos = {10, 20, -5};
    item->next = wud->jigs;
    wud->jigs = item;
    const qxpos at = guiGetWork0p(41);
    EXPECT_EQ(at.x, 10);
    EXPECT_EQ(at.z, -5);
    const qxpos none = guiGetWork0p(42);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
    FreeWorkJigList(2);
}

// A slot programmed from (10, 20) to (40, 20) under G68 X0 Y0 R90 is cut along Y at x = -20; a
// point picked on its floor stands at (-20, 25, -5) on the stock. On an XY-plane machine the work
// coordinates the pick pack gives are the stock's own, whether the turn is still in force when the
// element is read or was cancelled: the frame of the moment says nothing about the cut.
TEST_F(PickInfoExports, PickOnASlotCutUnderATurnKeepsItsStockPosition) {
    const int32_t plane = GetNcMachineSettings().workTablePlane;
    GetNcMachineSettings().workTablePlane = 10;
    ChannelState& k = CurrentChannelState();
    const ChannelState kept = k;
    AddInfoRecord(0x104, {-20, 25, -5});
    for (const bool inForce : {true, false}) {
        SCOPED_TRACE(inForce);
        // The turn a quarter about Z, as the rotation command leaves it (column vectors, by rows).
        static const double kQuarter[16] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        static const double kNone[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::copy_n(inForce ? kQuarter : kNone, 16, k.rotationMatrix);
        k.rotationActive = inForce ? 1 : 0;
        RecomputeProgramTransform();
        ASSERT_EQ(k.programTransform[1], inForce ? -1.0 : 0.0);
        auto pack = std::make_unique<tagGUIPackParams>();
        ASSERT_EQ(guiGetPickElm(0, pack.get()), 0);
        EXPECT_NEAR(pack->dValueEx[0], -20, 1e-12);
        EXPECT_NEAR(pack->dValueEx[1], 25, 1e-12);
        EXPECT_NEAR(pack->dValueEx[2], -5, 1e-12);
    }
    k = kept;
    GetNcMachineSettings().workTablePlane = plane;
}

} // namespace

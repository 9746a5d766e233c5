// Pick records: snapping, the choice of the nearest candidate under the pick modes, hole picks, and
// the detail of a picked tool-path segment found by replaying the motion file.

#include "nckernel/views/PickDetail.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/views/HoleReport.h"
#include "nckernel/views/KernelView.h"
#include "toolform/qxlholelist.h"
#include "toolform/toolform.h"

#include "../support/NcKernelTestSupport.h"
#include "MotionRecording.h"

#include <algorithm>
#include <vector>

namespace {

class PickDetailTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ResetPickState();
        GetKernelPickState().attributes = 0;
        GetPickedElementRecord() = PickedElementRecord{};
    }
    void TearDown() override {
        AcceptPickCandidate(false); // frees candidates a test left
        ResetPickState();
        GetKernelPickState().attributes = 0;
        FreeKernelHoleList();
        NcKernelTest::TearDown();
    }
    // A candidate hit at (x, 0, 0) at the window depth.
    static PickRecord* Candidate(int32_t kind, double x, double depth) {
        PickedElementRecord& scene = GetPickedElementRecord();
        scene.hit[0] = x;
        scene.depth = depth;
        return CreatePickRecord(kind, 1);
    }
    static std::vector<double> ListXs() {
        std::vector<double> xs;
        for (PickRecord* r = GetKernelPickState().records; r; r = r->next)
            xs.push_back(r->point.x);
        return xs;
    }
};

TEST_F(PickDetailTest, RoundsToFiveDecimalsHalfAwayFromZero) {
    const struct {
        double in, out;
    } cases[] = {{5e-11, 0}, {-5e-11, 0}, {1.000004, 1.0}, {1.000005, 1.00001}, {-1.000005, -1.00001}};
    for (const auto& c : cases)
        EXPECT_NEAR(RoundPickValue(c.in), c.out, 1e-12) << c.in;
}

// Picked points are handed out in work coordinates through the channel's machine-to-work matrix on
// every table but the plain XY one; an XY table turned over (MINUS) converts them too.
TEST_F(PickDetailTest, PickedPointsTurnIntoWorkCoordinatesOffThePlainXYTable) {
    const int keptPlane = GetNcMachineSettings().workTablePlane;
    double* m = CurrentChannelState().programTransformInverse;
    double kept[16];
    std::copy(m, m + 16, kept);
    // y and z change sign, then a shift of (5, 0, 100): row-major, column vectors.
    const double toWork[16] = {1, 0, 0, 5, 0, -1, 0, 0, 0, 0, -1, 100, 0, 0, 0, 1};
    std::copy(toWork, toWork + 16, m);
    const struct {
        int code;
        qxpos work;
    } cases[] = {{10, {1, 2, 3}}, {-10, {6, -2, 97}}, {11, {6, -2, 97}}, {-13, {6, -2, 97}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        GetNcMachineSettings().workTablePlane = c.code;
        qxpos w{};
        ConvertPickPointToWork(&w, {1, 2, 3});
        EXPECT_DOUBLE_EQ(w.x, c.work.x);
        EXPECT_DOUBLE_EQ(w.y, c.work.y);
        EXPECT_DOUBLE_EQ(w.z, c.work.z);
    }
    GetNcMachineSettings().workTablePlane = keptPlane;
    std::copy(kept, kept + 16, m);
}

TEST_F(PickDetailTest, SnapsToTheNearerSegmentEnd) {
    PickedElementRecord& scene = GetPickedElementRecord();
    scene.start[0] = 0, scene.end[0] = 10, scene.entryPoints = 4;
    scene.hit[0] = 7.123456;
    GetKernelPickState().attributes = kPickSnapEnd;
    PickRecord* r = CreatePickRecord(kPickToolPath, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->point.x, 10);
    EXPECT_NEAR(r->rawPoint.x, 7.12346, 1e-12);
    EXPECT_EQ(scene.segmentIndex, 3);
    // A stock pick is never snapped.
    scene.hit[0] = 2;
    EXPECT_EQ(CreatePickRecord(kPickStock, 0)->point.x, 2);
}

TEST_F(PickDetailTest, TheNearestCandidateJoinsTheListAndHoverOnlyHighlights) {
    Candidate(kPickStock, 1, 0.5);
    Candidate(kPickStock, 2, 0.3);
    Candidate(kPickStock, 3, 1.0); // on the far plane: never taken
    EXPECT_EQ(AcceptPickCandidate(true), 0);
    ASSERT_NE(GetKernelPickState().hover, nullptr);
    EXPECT_EQ(GetKernelPickState().hover->point.x, 2);
    EXPECT_EQ(GetKernelPickState().candidates, nullptr);
    EXPECT_EQ(GetKernelPickState().count, 0);
    Candidate(kPickStock, 4, 0.2);
    Candidate(kPickStock, 5, 0.2); // the newest wins a tie
    const long before = GetMessageTotalCount();
    EXPECT_EQ(AcceptPickCandidate(false), 1);
    EXPECT_EQ(ListXs(), (std::vector<double>{5}));
    EXPECT_EQ(GetMessageTotalCount(), before + 1); // the picked point
    EXPECT_EQ(AcceptPickCandidate(false), 0);      // no candidate: the hover record goes
    EXPECT_EQ(GetKernelPickState().hover, nullptr);
}

TEST_F(PickDetailTest, ModesDecideWhatTheListKeeps) {
    struct Case {
        uint32_t mode;
        int32_t kinds[3];
        std::vector<double> kept;
    };
    const Case cases[] = {
        {0, {kPickStock, kPickStock, kPickMachine}, {1, 2, 3}},
        {kPickModeSingle, {kPickStock, kPickStock, kPickStock}, {3}},
        {kPickModeMultiple, {kPickStock, kPickToolPath, kPickMachine}, {3}},
        {kPickModeMultiple, {kPickStock, kPickToolPath, kPickStock}, {1, 2, 3}},
        {kPickModeTwoPoints, {kPickStock, kPickMachine, kPickMachine}, {2, 3}},
    };
    for (const Case& c : cases) {
        ResetPickState();
        GetKernelPickState().attributes = c.mode;
        for (int i = 0; i < 3; ++i) {
            Candidate(c.kinds[i], i + 1, 0.5);
            AcceptPickCandidate(false);
        }
        EXPECT_EQ(ListXs(), c.kept) << std::hex << c.mode;
    }
    // The two-point mode also reports the distance of its two points.
    ResetPickState();
    GetKernelPickState().attributes = kPickModeTwoPoints;
    Candidate(kPickStock, 1, 0.5);
    AcceptPickCandidate(false);
    const long before = GetMessageTotalCount();
    Candidate(kPickStock, 4, 0.5);
    AcceptPickCandidate(false);
    EXPECT_EQ(GetMessageTotalCount(), before + 3);
    PrePickReset();
    EXPECT_EQ(GetKernelPickState().count, 0);
}

TEST_F(PickDetailTest, FindsRecordsByKind) {
    for (int32_t kind : {kPickStock, kPickToolPath, kPickStock}) {
        Candidate(kind, kind, 0.5);
        AcceptPickCandidate(false);
    }
    EXPECT_EQ(FindPickRecordByKind(1, kPickStock)->point.x, kPickStock);
    EXPECT_EQ(FindPickRecordByKind(0, kPickToolPath)->point.x, kPickToolPath);
    EXPECT_EQ(FindPickRecordByKind(1, kPickToolPath), nullptr);
    EXPECT_EQ(FindPickRecordByKind(-1, kPickStock), nullptr);
    EXPECT_EQ(FindPickRecordByKind(3, kPickStock), nullptr);
}

TEST_F(PickDetailTest, AHolePickMarksThePickedHoles) {
    ResetKernelHoleList();
    tagToolList drill;
    drill.number = 1, drill.type = kToolDrill, drill.diameter = 5;
    tagSLm4x4s I{};
    for (int i = 0; i < 4; ++i)
        I.m[i][i] = 1;
    for (double x : {10.0, 40.0})
        qxlAddHoleList(GetKernelHoleList(), {x, 0, 5}, {x, 0, 0}, &drill, I, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr,
                       0, 0, 0, 0, 0, 0, 0);
    qxlSetIndexHoleList(GetKernelHoleList());
    for (long index : {1L, 2L}) {
        Candidate(kPickHole, 0, 0.5)->holeIndex = index;
        EXPECT_EQ(AcceptPickCandidate(false), 1);
    }
    const HoleReportState& h = GetHoleReportState();
    EXPECT_EQ(h.pickedHole, qxlGetIndexHoleList(GetKernelHoleList(), 2));
    EXPECT_EQ(h.pickedOnce, 1);
    EXPECT_EQ(h.pickedTwice, 1);
    EXPECT_EQ(h.pickedPositions[0].x, qxlGetIndexHoleList(GetKernelHoleList(), 1)->first.x);
    EXPECT_EQ(GetKernelPickState().count, 0); // a hole pick keeps no record
}

// The detail of a picked tool-path segment: the simulation is moved to the segment's move and the
// tool and cutting values found there are kept; without a machine model the tool cannot be mounted.
class PickDetailReplayTest : public PickDetailTest {
protected:
    void SetUp() override {
        PickDetailTest::SetUp();
        StartMotionRecording((m_dir / "pick.mof").wstring());
        GetNcTextBuffer().text.assign(64, L' ');
        SetMotionRecordConsumer(Consumer);
        MotionBuffer& b = GetMotionBuffer();
        b.blockText = 1;
        EmitMove(kMoveLinear, 0, 0, 10, 0, 0, 0);
        b.blockText = 16;
        const double tool = 7;
        PutMotionRecord(6101, &tool, 3, GetPathClassSettings().feed); // the consumer mounts T7
        EmitMove(kMoveLinear, 0, 0, -1, 0, 0, 0);
        b.blockText = 30;
        EmitMove(kMoveLinear, 5, 0, -1, 0, 0, 0);
    }
    void TearDown() override {
        SetMotionRecordConsumer(nullptr);
        CloseMotionFile();
        GetNcTextBuffer().text.clear();
        GetNcRunState().RunMode = 0;
        GetRunControlState().detailOnDisplay = 0;
        PickDetailTest::TearDown();
    }
    static void Consumer(int kind, int, int) {
        const MotionBuffer& b = GetMotionBuffer();
        if (kind == 61) GetActiveToolState().ActiveToolNumber = static_cast<int32_t>(b.values[0]);
        if (kind == 4)
            for (int i = 0; i < 3; ++i)
                GetMotionReplayState().current[i] = b.values[static_cast<size_t>(i)];
    }
};

TEST_F(PickDetailReplayTest, APickedSegmentGetsTheToolOfItsMove) {
    GetPickedElementRecord().textPosition = 15;
    PickRecord* r = Candidate(kPickToolPath, 0, 0.5);
    r->segmentEnd = {0, 0, -1};
    AcceptPickCandidate(false);
    GetActiveToolState().ActiveToolNumber = 0;
    EXPECT_EQ(BuildPickDetail(), -1); // found; no machine model to mount the tool on
    PickRecord* picked = FindPickRecordByKind(0, kPickToolPath);
    ASSERT_NE(picked, nullptr);
    ASSERT_TRUE(picked->detail);
    EXPECT_EQ(picked->detail->ToolNumber, 7);
    EXPECT_EQ(GetRunControlState().detailOnDisplay, 1);
    EXPECT_EQ(GetKernelPickState().detailPosition.x, picked->point.x);
    // A record with a detail is not replayed again; a segment no move ends at finds nothing.
    Candidate(kPickToolPath, 1, 0.5)->segmentEnd = {9, 9, 9};
    AcceptPickCandidate(false);
    EXPECT_EQ(BuildPickDetail(), 0);
    EXPECT_FALSE(FindPickRecordByKind(1, kPickToolPath)->detail);
}

} // namespace

// Arc division and the steps of straight moves, including tools without a diameter, and the
// division of the arcs a run cuts.

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/SimulationReset.h"

#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/support/SampleMillKernel.h"
#include "../workactions/WorkTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

struct Step {
    std::array<double, 3> from, to;
    int kind, pathClass, mark;
    double fraction;
};

std::vector<int> g_marks;
std::vector<Step> g_steps;
int g_circles = 0;
RevolutionSampling g_sampling;

void Cutter(const double* from, const double* to, int kind, int pathClass, int mark, double fraction) {
    g_marks.push_back(mark);
    g_steps.push_back({{from[0], from[1], from[2]}, {to[0], to[1], to[2]}, kind, pathClass, mark, fraction});
}
RevolutionSampling Sampling() {
    return g_sampling;
}
void Circle(const double*) {
    ++g_circles;
}

class MoveDivisionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_kept = GetMoveDivisionSettings();
        GetMoveDivisionSettings() = MoveDivisionSettings{};
        m_keptCutting = GetRunControlState().cutting;
        m_keptRadiusShow = GetGuiSimSettings().radiusShow;
        m_keptLathe = GetNcMachineSettings().lathe;
        m_keptTurnMill = GetNcInterpreterState().turnMill;
        SetCutting(false);
        SetRadiusShow(0);
        GetNcMachineSettings().lathe = 0;
        GetNcInterpreterState().turnMill = false;
        SetMoveStepCutter(Cutter);
        SetToolTraceCircle(Circle);
        SetRevolutionSamplingQuery(nullptr);
        g_marks.clear();
        g_steps.clear();
        g_circles = 0;
        g_sampling = {};
        m_hadMessageList = HasMessageList();
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
    }
    void TearDown() override {
        SetMoveStepCutter(nullptr);
        SetToolTraceCircle(nullptr);
        SetRevolutionSamplingQuery(nullptr);
        FreeMessageList();
        if (m_hadMessageList) InitMessageList();
        // Later tests cut arcs with the kernel's division (a small point buffer would leave one step).
        GetMoveDivisionSettings() = m_kept;
        GetRunControlState().cutting = m_keptCutting;
        GetGuiSimSettings().radiusShow = m_keptRadiusShow;
        GetNcMachineSettings().lathe = m_keptLathe;
        GetNcInterpreterState().turnMill = m_keptTurnMill;
    }
    static void SetCutting(bool on) { GetRunControlState().cutting = on ? 1 : 0; }
    static void SetRadiusShow(int16_t style) { GetGuiSimSettings().radiusShow = style; }
    MoveDivisionSettings m_kept;
    int16_t m_keptCutting = 0, m_keptRadiusShow = 0;
    int32_t m_keptLathe = 0;
    bool m_keptTurnMill = false;
    bool m_hadMessageList = false;
    // The codes and origins of the posted messages.
    static std::vector<std::pair<long, long>> Messages() {
        std::vector<std::pair<long, long>> out;
        for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
            out.emplace_back(n->msg.code, n->msg.origin);
        return out;
    }
};

TEST_F(MoveDivisionTest, ArcDivision) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    EXPECT_EQ(GetArcDivision(5), 360);
    s.fineArcs = true;
    s.pointBufferSize = 500;
    EXPECT_EQ(GetArcDivision(0.001), 490);
    s.fineArcs = false;
    SetCutting(true);
    s.arcTolerance = 1000; // e clamps to 0.0341
    EXPECT_EQ(ChordDivision(1), 11);
    s.arcTolerance = -1; // no work item: the finest division, limited by the point buffer
    EXPECT_EQ(GetArcDivision(1), 490);
    SetCutting(false);
    SetRadiusShow(1); // circles drawn, moves not divided
    EXPECT_EQ(GetArcDivision(10), 360);
    SetRadiusShow(2);
    s.toolDiameter = 0;
    EXPECT_EQ(GetArcDivision(10), 8);
    s.toolDiameter = 4;
    EXPECT_EQ(GetArcDivision(10), 31);
}

// On a lathe the machine's three counts apply, whatever the display style; milling on a lathe in
// a dexel edition divides by the chord tolerance. A tolerance of 0.1 at radius 10 with a 4 mm tool:
// e = 0.035 / 12, 2 acos(1 - e) = 0.15278, 2 pi / 0.15278 = 41.1.
TEST_F(MoveDivisionTest, LatheCounts) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    s.machineCounts[0] = 36;
    s.machineCounts[1] = 180;
    s.machineCounts[2] = 90;
    s.arcTolerance = 0.1;
    s.toolDiameter = 4;
    SetRadiusShow(2);
    GetNcMachineSettings().lathe = 1;
    struct Case {
        bool cutting, turnMill;
        uint32_t productMode;
        int count;
    } cases[] = {{false, false, 0, 36}, {true, false, 0, 180}, {true, true, 0, 90},
                 {true, true, 0x20, 41},  {false, true, 0x10, 36}, {true, false, 0x10, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cutting << c.turnMill << c.productMode);
        SetCutting(c.cutting);
        GetNcInterpreterState().turnMill = c.turnMill;
        s.productMode = c.productMode;
        EXPECT_EQ(GetArcDivision(10), c.count);
    }
    GetNcMachineSettings().lathe = 0;
    SetCutting(true);
    EXPECT_EQ(GetArcDivision(10), 41);
}

// Without a work item the tolerance is -1 (the finest division); a dexel edition without a stock
// falls back to 0.2.
TEST_F(MoveDivisionTest, ArcTolerance) {
    SetArcTolerance(-1, -1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, -1);
    SetArcTolerance(0.05, -1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.05);
    GetMoveDivisionSettings().productMode = 0x20;
    SetArcTolerance(0.05, 0.1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.05);
    SetArcTolerance(0.05, -1);
    EXPECT_EQ(GetMoveDivisionSettings().arcTolerance, 0.2);
}

TEST_F(MoveDivisionTest, StraightMoveSteps) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    const double origin[3] = {0, 0, 0};
    SegmentLinearMove(origin, 0, 0, 0, 3, 3);
    EXPECT_EQ(g_marks, (std::vector<int>{128}));
    SetRadiusShow(2);
    s.toolDiameter = 4;
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 5u);
    EXPECT_EQ(g_marks.back(), 128);
    s.toolDiameter = 0; // would divide by zero: one step
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 1u);
    SetRadiusShow(0);
    s.optimisationOn = true;
    SetCutting(true);
    s.optimisationStep = 0; // no step: one piece
    g_marks.clear();
    SegmentLinearMove(origin, 10, 0, 0, 3, 3);
    EXPECT_EQ(g_marks.size(), 1u);
}

// Per-revolution load sampling cuts a feed move one revolution at a time: steps of the feed per
// revolution along the move, a last step to the end that carries the mark, and the time fraction
// of each step's end; a remainder under 0.001 goes with the last full revolution.
TEST_F(MoveDivisionTest, FeedMovesAreCutOneRevolutionAtATime) {
    using P = std::array<double, 3>;
    struct Case {
        const char* name;
        P to;
        double step;
        std::vector<P> ends;
        std::vector<double> fractions;
    } cases[] = {
        {"a remainder of 0.0005 joins the last revolution", {1.0005, 0, 0}, 0.5, {{0.5, 0, 0}, {1.0005, 0, 0}},
         {0.5 / 1.0005, 1}},
        {"a remainder of 0.25 is a step of its own", {0.75, 1, 0}, 0.5,
         {{0.3, 0.4, 0}, {0.6, 0.8, 0}, {0.75, 1, 0}}, {0.4, 0.8, 1}},
        {"whole revolutions", {0, 0, -1.5}, 0.5, {{0, 0, -0.5}, {0, 0, -1}, {0, 0, -1.5}}, {1 / 3.0, 2 / 3.0, 1}},
        {"a move that stays put", {0, 0, 0}, 0.5, {{0, 0, 0}}, {1}},
        // 8 steps stay below the point buffer of 10 less 1.
        {"up to the point buffer", {7.5, 0, 0}, 1, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0},
                                                    {6, 0, 0}, {7, 0, 0}, {7.5, 0, 0}},
         {1 / 7.5, 2 / 7.5, 3 / 7.5, 4 / 7.5, 5 / 7.5, 6 / 7.5, 7 / 7.5, 1}},
    };
    GetMoveDivisionSettings().pointBufferSize = 10;
    SetRevolutionSamplingQuery(Sampling);
    const double origin[3] = {0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_steps.clear();
        g_circles = 0;
        g_sampling = {true, c.step};
        SegmentLinearMove(origin, c.to[0], c.to[1], c.to[2], 3, 7);
        ASSERT_EQ(g_steps.size(), c.ends.size());
        P from = {0, 0, 0};
        for (size_t i = 0; i < g_steps.size(); ++i) {
            const Step& s = g_steps[i];
            SCOPED_TRACE(i);
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(s.from[k], from[k], 1e-12);
                EXPECT_NEAR(s.to[k], c.ends[i][k], 1e-12);
            }
            if (i + 1 == g_steps.size()) {
                EXPECT_EQ(s.to, c.to); // exactly at the end
            }
            EXPECT_EQ(s.kind, 3);
            EXPECT_EQ(s.pathClass, 7);
            EXPECT_EQ(s.mark, i + 1 == g_steps.size() ? 128 : 0);
            EXPECT_NEAR(s.fraction, c.fractions[i], 1e-12);
            from = s.to;
        }
        EXPECT_EQ(g_circles, 1);
    }
    EXPECT_TRUE(Messages().empty());

    // Rapid moves are never sampled.
    g_steps.clear();
    SegmentLinearMove(origin, 5, 0, 0, 5, 2);
    EXPECT_EQ(g_steps.size(), 1u);
}

// Without a feed per revolution, or with more revolutions than the point buffer takes, the move is
// reported and divided as without sampling: here by the feed optimisation's step of 2.5.
TEST_F(MoveDivisionTest, UnsampledFeedMovesAreReported) {
    MoveDivisionSettings& s = GetMoveDivisionSettings();
    s.pointBufferSize = 10;
    SetRevolutionSamplingQuery(Sampling);
    const double origin[3] = {0, 0, 0};
    struct Case {
        double step, length;
        long code;
    } cases[] = {{0, 5, -1205}, {-0.5, 5, -1205}, {1, 8.5, -7016}, {1e-300, 5, -7016}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClearMessageList(0);
        g_steps.clear();
        g_sampling = {true, c.step};
        s.optimisationOn = false;
        SetCutting(false);
        SegmentLinearMove(origin, c.length, 0, 0, 3, 3);
        ASSERT_EQ(g_steps.size(), 1u);
        EXPECT_EQ(g_steps[0].mark, 128);
        s.optimisationOn = true;
        SetCutting(true);
        s.optimisationStep = 2.5;
        g_steps.clear();
        SegmentLinearMove(origin, 10, 0, 0, 3, 3);
        EXPECT_EQ(g_steps.size(), 4u);
        EXPECT_EQ(Messages(), (std::vector<std::pair<long, long>>{{c.code, 214}, {c.code, 214}}));
    }
}

} // namespace

// A run on the sample mill: the arcs it cuts are divided by the chord tolerance of the finest work
// item (0.1) about the radius of the tool the last change mounted. A half circle of radius 10 with
// the 10 mm tool: R = 15, e = 0.035 / 15, 45 segments a circle, 23 for the half (22.5 rounded up);
// with the 4 mm tool: R = 12, 41 a circle, 21 for the half. A quality factor of 2 widens the
// tolerance of these long arcs to 2 x 0.7 x 0.1: 22 and 20 a circle, 11 and 10 for the half, in
// either direction.
namespace {

std::vector<int> g_arcMarks;
void CollectArcPoint(const double*, int motionKind, int, int endMark) {
    if (motionKind == 3) g_arcMarks.push_back(endMark);
}

class ArcDivisionRunTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        m_kept = GetMoveDivisionSettings();
        ASSERT_EQ(samplemill::SetUp(0), 0);
        ASSERT_EQ(LoadToolFile(0, WriteFile("two.tol", "T1 FLAT 10 50 20\r\nT2 FLAT 4 30 12\r\n").c_str(), false),
                  0);
        ASSERT_EQ(CreateWorkJigList(0), 0);
        tagWrkJigItem* work = GetWorkJigList(0)->works;
        ASSERT_NE(work, nullptr);
        work->shape.prec = 0.1;
        ResetSimulationState();
        SetCuttingDispatch(CollectArcPoint);
        g_arcMarks.clear();
    }
    void TearDown() override {
        FreeWorkJigList(0);
        samplemill::TearDown();
        GetMoveDivisionSettings() = m_kept;
        NcKernelTest::TearDown();
    }
    MoveDivisionSettings m_kept;
    // The point count of each arc the run cut.
    static std::vector<int> ArcSegments() {
        std::vector<int> out;
        int n = 0;
        for (int mark : g_arcMarks) {
            ++n;
            if (mark == 0x80) out.push_back(n), n = 0;
        }
        return out;
    }
};

TEST_F(ArcDivisionRunTest, ArcsFollowTheChordToleranceAndTheMountedTool) {
    struct Case {
        double quality;
        const char* second; // the second arc's direction
        std::vector<int> segments;
    } cases[] = {{0, "G02", {23, 21}}, {2, "G02", {11, 10}}, {2, "G03", {11, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quality << c.second);
        GetMoveDivisionSettings().qualityFactor = c.quality;
        g_arcMarks.clear();
        LoadText(std::string("O0001\nG90 G54 G17 G40 G80\nT1 M06\nG00 X10. Y0 Z0\nG02 X-10. Y0 I-10. J0 F100\n"
                             "T2 M06\nG00 X10. Y0\n") +
                 c.second + " X-10. Y0 I-10. J0\nM30\n");
        RunLoadedProgramFromOrigin();
        EXPECT_EQ(ArcSegments(), c.segments);
        EXPECT_EQ(GetMoveDivisionSettings().toolDiameter, 4);
        EXPECT_EQ(GetMoveDivisionSettings().toolHeight, 12);
        EXPECT_EQ(GetRunControlState().cutting, 0);
    }
}

} // namespace

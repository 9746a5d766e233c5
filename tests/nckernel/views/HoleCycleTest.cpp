// The drilling cycle of the hole report as steps along the hole axis, stepping the drawn tool
// through them, and the cycle's diagram.

#include "nckernel/views/HoleCycle.h"

#include "nckernel/coords/ChannelState.h"

#include "../support/NcKernelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One expected step of a cycle. Depth is measured along the hole from the R point, negative going
// down, and is checked against the step's diagram z. Kind is 1 on the steps that cut and 0 on the
// others. Marks is compared as a whole bit set, so a step with two roles must list both bits.
struct WantStep {
    double depth;
    int kind;
    int marks;
};

// Builds a vertical hole at (5, 7) with its R point at z 0, bottom at -10 and initial level at 3.
// With R at zero, a depth along the hole equals its z, which lets ExpectSteps use one number for
// both.
HoleCycleInput Cycle(double q, double d, long peckMode, int16_t toInitial = 0) {
    HoleCycleInput in;
    in.rPoint = {5, 7, 0};
    in.bottom = {5, 7, -10};
    in.q = q;
    in.d = d;
    in.peckMode = peckMode;
    in.returnToInitial = toInitial;
    in.initialHeight = 3;
    return in;
}

// The size assertion guards the indexing below. It leaves only this helper, so a caller's later
// expectations still run after a mismatch.
void ExpectSteps(const CHoleCycleMove& c, const std::vector<WantStep>& want) {
    ASSERT_EQ(c.steps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        const HoleCycleStep& s = c.steps[i];
        EXPECT_NEAR(s.diagram.z, want[i].depth, 1e-9);
        EXPECT_EQ(s.kind, want[i].kind);
        EXPECT_EQ(s.marks, want[i].marks);
        // A vertical hole: every step lies on the axis through the R point.
        EXPECT_NEAR(s.position.x, 5, 1e-9);
        EXPECT_NEAR(s.position.y, 7, 1e-9);
        EXPECT_NEAR(s.position.z, want[i].depth, 1e-9);
        // Steps carry no sideways offset in the diagram; the lanes appear only in the lines made
        // by BuildHoleCycleDiagram.
        EXPECT_EQ(s.diagram.x, 0.0);
        EXPECT_EQ(s.diagram.y, 0.0);
    }
}

TEST(HoleCycleSteps, PecksRetractsAndReturnFollowTheCycle) {
    struct Case {
        const char* name;
        HoleCycleInput in;
        std::vector<WantStep> want;
        long pecks;
    };
    // Peck targets are multiples of q below R: with q 4 they are -4 and -8, and the third, -12, is
    // cut off at the bottom, -10. Short retracts back up by d, from -4 to -3. Full retracts go to
    // 0 first and then down to -3. With q 5 the second peck lands on the bottom, so one step holds
    // both marks and no extra cut follows.
    const Case cases[] = {
        {"short retracts",
         Cycle(4, 1, 1),
         {{3, 0, 1}, {0, 0, 2}, {-4, 1, 16}, {-3, 0, 32}, {-8, 1, 64}, {-7, 0, 0}, {-10, 1, 4}, {0, 0, 8}},
         3},
        {"full retracts",
         Cycle(4, 1, 0),
         {{3, 0, 1}, {0, 0, 2}, {-4, 1, 16}, {0, 0, 0}, {-3, 0, 32}, {-8, 1, 64}, {0, 0, 0}, {-7, 0, 0},
          {-10, 1, 4}, {0, 0, 8}},
         3},
        {"peck not above the return amount", Cycle(1, 1, 1), {{3, 0, 1}, {0, 0, 2}, {-10, 1, 4}, {0, 0, 8}}, 1},
        {"no peck, back to the initial level", Cycle(0, 0, 0, 1), {{3, 0, 1}, {0, 0, 2}, {-10, 1, 4}, {3, 0, 8}}, 1},
        {"peck ending on the bottom", Cycle(5, 1, 1), {{3, 0, 1}, {0, 0, 2}, {-5, 1, 16}, {-4, 0, 32}, {-10, 1, 4 | 64}, {0, 0, 8}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHoleCycleMove cycle;
        // Leftover steps and a non-zero current index show that building replaces earlier content
        // instead of adding to it.
        cycle.current = 5;
        cycle.steps.resize(20);
        BuildHoleCycleSteps(cycle, c.in);
        ExpectSteps(cycle, c.want);
        EXPECT_EQ(cycle.current, 0);
        EXPECT_EQ(cycle.peckCount, c.pecks);
        EXPECT_NEAR(cycle.finalDepth, -10, 1e-9);
        EXPECT_EQ(cycle.q, c.in.q);
        EXPECT_EQ(cycle.d, c.in.d);
        EXPECT_EQ(cycle.peckMode, c.in.peckMode);
    }
}

TEST(HoleCycleSteps, TiltedHoleLiesAlongItsAxis) {
    // Turned 90 degrees about Y and then 90 about Z: the hole axis is +Y.
    HoleCycleInput in = Cycle(4, 1, 1);
    // Angles are in ten-thousandths of a degree: 900000 is 90 degrees.
    in.angleY = 900000;
    in.angleZ = 900000;
    in.rPoint = {10, 20, 30};
    in.bottom = {10, 10, 30};
    CHoleCycleMove cycle;
    BuildHoleCycleSteps(cycle, in);
    ASSERT_EQ(cycle.steps.size(), 8u);
    // Each value is R's y plus the step's depth: 20 + 3 = 23 for the initial level, 20 - 4 = 16
    // for the first peck.
    const double wantY[] = {23, 20, 16, 17, 12, 13, 10, 20};
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(cycle.steps[i].position.x, 10, 1e-9);
        EXPECT_NEAR(cycle.steps[i].position.y, wantY[i], 1e-9);
        EXPECT_NEAR(cycle.steps[i].position.z, 30, 1e-9);
    }
    // The final depth stays relative to R along the axis, not a coordinate of the tilted bottom.
    EXPECT_NEAR(cycle.finalDepth, -10, 1e-9);
}

TEST(HoleCycleSteps, EndlessPeckingIsBounded) {
    // A peck depth that makes no headway toward a bottom that cannot be reached.
    HoleCycleInput in = Cycle(2e-10, 0, 1);
    in.bottom = {5, 7, -1e9};
    CHoleCycleMove cycle;
    BuildHoleCycleSteps(cycle, in);
    ASSERT_FALSE(cycle.steps.empty());
    EXPECT_LT(cycle.steps.size(), 30000u);
    // The return is the last step, so the bottom is the one before it, even when pecking is cut
    // short.
    EXPECT_EQ(cycle.steps[cycle.steps.size() - 2].marks & kCycleBottom, kCycleBottom);
    // Neighbouring doubles near 1e9 are about 1e-7 apart, so the 1e-9 tolerance used elsewhere
    // would be too tight.
    EXPECT_NEAR(cycle.finalDepth, -1e9, 1e-3);
}

// MoveToStep writes the tool position of the current channel, which is shared kernel state, hence
// the kernel fixture.
class HoleCycleMoveTest : public NcKernelTest {};

TEST_F(HoleCycleMoveTest, StepMovesTheDrawnToolAndRefusesOutsideIndices) {
    CHoleCycleMove cycle;
    double* tool = CurrentChannelState().toolPosition;
    // 99 occurs nowhere in the cycle, so any write to the position shows.
    tool[0] = tool[1] = tool[2] = 99;
    // No steps: nothing moves.
    EXPECT_TRUE(cycle.MoveToStep(3, true));
    EXPECT_EQ(tool[0], 99);
    BuildHoleCycleSteps(cycle, Cycle(4, 1, 1));
    EXPECT_TRUE(cycle.MoveToStep(2, true));
    EXPECT_EQ(cycle.current, 2);
    EXPECT_DOUBLE_EQ(tool[0], 5);
    EXPECT_DOUBLE_EQ(tool[1], 7);
    EXPECT_DOUBLE_EQ(tool[2], -4);
    // The cycle has eight steps, 0 to 7, so 8 is the first index past the end. A refusal must
    // leave both the index and the tool untouched.
    for (long bad : {-1L, 8L, 100L}) {
        EXPECT_FALSE(cycle.MoveToStep(bad, false));
        EXPECT_EQ(cycle.current, 2);
        EXPECT_DOUBLE_EQ(tool[2], -4);
    }
    EXPECT_TRUE(cycle.MoveToStep(6, false));
    EXPECT_DOUBLE_EQ(tool[2], -10);
}

// Each shift moves the drawing 2 units sideways so that strokes over the same depths don't
// overlap. Six moves with five shifts use lanes 0 to 10, placing moves at odd line indices and
// shifts at even ones from 2.
TEST(HoleCycleDiagramTest, ShortRetractsShiftLanesAfterEveryMoveButTheLast) {
    CHoleCycleMove cycle;
    BuildHoleCycleSteps(cycle, Cycle(4, 1, 1));
    const HoleCycleDiagram d = BuildHoleCycleDiagram(cycle);
    // Approach, then moves 1..6, each but the last followed by a shift, then four reference lines.
    ASSERT_EQ(d.lines.size(), 1u + 6u + 5u + 4u);
    EXPECT_EQ(d.lines[0].colour, 13);
    EXPECT_FALSE(d.lines[0].dotted);
    EXPECT_EQ(d.lines[0].from.z, 3);
    EXPECT_EQ(d.lines[0].to.z, 0);
    // The cut from the R point to the first peck, at lane 0, then its shift to lane 2.
    EXPECT_EQ(d.lines[1].from.x, 0);
    EXPECT_EQ(d.lines[1].to.z, -4);
    EXPECT_TRUE(d.lines[2].dotted);
    EXPECT_EQ(d.lines[2].colour, 0);
    EXPECT_EQ(d.lines[2].from.x, 0);
    EXPECT_EQ(d.lines[2].to.x, 2);
    EXPECT_EQ(d.lines[2].to.z, -4);
    // The last move (bottom to return) runs at lane 10 and has no shift.
    const HoleCycleLine& last = d.lines[11];
    EXPECT_FALSE(last.dotted);
    EXPECT_EQ(last.from.x, 10);
    EXPECT_EQ(last.from.z, -10);
    EXPECT_EQ(last.to.z, 0);
    // Reference levels over the lanes: initial, R, final depth; the peck mark from -q down.
    const double levels[] = {3, 0, -10};
    for (int i = 0; i < 3; ++i) {
        const HoleCycleLine& l = d.lines[12 + static_cast<size_t>(i)];
        EXPECT_EQ(l.colour, 20);
        EXPECT_TRUE(l.dotted);
        EXPECT_EQ(l.from.x, -100);
        // The reference lines end 100 past the last lane: 10 + 100.
        EXPECT_EQ(l.to.x, 110);
        EXPECT_EQ(l.from.z, levels[i]);
    }
    EXPECT_EQ(d.lines[15].from.z, -4);
    EXPECT_EQ(d.lines[15].to.z, -10);
    struct WantLabel {
        long id;
        double x, z;
    };
    // Labels are compared by position, so their order counts. Label 98 sits at lane 4 because the
    // short retract runs in lane 2 and its end is labelled after the next shift.
    const WantLabel want[] = {{101, 0, 3}, {100, 0, 0}, {102, 0, -10}, {103, 10, 0}, {97, 0, -4}, {98, 4, -3}, {99, 4, -8}};
    ASSERT_EQ(d.labels.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(d.labels[i].textId, want[i].id);
        EXPECT_EQ(d.labels[i].at.x, want[i].x);
        EXPECT_EQ(d.labels[i].at.z, want[i].z);
    }
}

TEST(HoleCycleDiagramTest, FullRetractsAndSingleLane) {
    CHoleCycleMove cycle;
    BuildHoleCycleSteps(cycle, Cycle(4, 1, 0));
    // Ten steps: moves 1..8; shifts after moves 1, 2, 4, 5, 7 (not multiples of 3, not the second-last).
    HoleCycleDiagram d = BuildHoleCycleDiagram(cycle);
    int shifts = 0;
    for (const HoleCycleLine& l : d.lines)
        shifts += l.dotted && l.colour == 0 ? 1 : 0;
    // There is no shift after move 3, from 0 to -3, because the cut from -3 to -8 continues down
    // the same lane.
    EXPECT_EQ(shifts, 5);
    EXPECT_EQ(d.lines[d.lines.size() - 4].to.x, 110);

    cycle.singleLane = 1;
    d = BuildHoleCycleDiagram(cycle);
    ASSERT_GE(d.lines.size(), 3u);
    EXPECT_TRUE(d.lines[1].dotted);
    EXPECT_EQ(d.lines[1].to.x, 2);
    for (size_t i = 2; i < 10; ++i) {
        EXPECT_EQ(d.lines[i].from.x, 2);
        EXPECT_EQ(d.lines[i].to.x, 2);
    }
    EXPECT_EQ(d.lines[10].to.x, 102);

    CHoleCycleMove empty;
    d = BuildHoleCycleDiagram(empty);
    EXPECT_TRUE(d.lines.empty());
    EXPECT_TRUE(d.labels.empty());
}

// The right edge is 2u + 1, so u = 5 gives 11. Depths get a margin of 1 at both ends: -10 becomes
// -11 and the initial level 3 becomes 4.
TEST(HoleCycleDiagramTest, ChartBoxCoversTheLanesAndDepths) {
    struct Case {
        long peckMode;
        double maxX;
    };
    // Full retracts: ten steps, u = (10 - 4) / 3 * 2 + 1 = 5; short retracts: eight steps, u = 6.
    for (const Case& c : {Case{0, 11}, Case{1, 13}}) {
        CHoleCycleMove cycle;
        BuildHoleCycleSteps(cycle, Cycle(4, 1, c.peckMode));
        qxpos lo{}, hi{};
        GetCycleChartBounds(cycle, &lo, &hi);
        EXPECT_EQ(lo.x, -1);
        EXPECT_EQ(lo.y, -1);
        EXPECT_EQ(hi.x, c.maxX);
        EXPECT_EQ(hi.y, 1);
        EXPECT_NEAR(lo.z, -11, 1e-9);
        EXPECT_NEAR(hi.z, 4, 1e-9);
    }
    // Without steps only the margin of 1 around zero remains, so the chart box still has a size.
    CHoleCycleMove empty;
    qxpos lo{}, hi{};
    GetCycleChartBounds(empty, &lo, &hi);
    EXPECT_EQ(hi.x, 1);
    EXPECT_EQ(lo.z, -1);
    EXPECT_EQ(hi.z, 1);
}

} // namespace

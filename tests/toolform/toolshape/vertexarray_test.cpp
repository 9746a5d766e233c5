// Vertex arrays of closed tool profiles: arc splitting in fixed steps and at fixed directions, the
// closing of the array, and the outer array of the convex sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolform/toolshape/ToolShapeEx.h"

namespace {

constexpr double kVertexPi = 3.14159265358979323846;

// A quarter-round tip: from the axis out to (5 - r, 0), a quarter arc of radius r up to (5, r), up
// the side to (5, 10), in to the axis.
std::vector<udefparam> RoundedCorner(double r) {
    return {{0, 0, 0, false}, {5 - r, 0, 0, false}, {5, r, r, true}, {5, 10, 0, false}, {0, 10, 0, false}};
}

// Vertices on the corner circle of RoundedCorner(2) (centre (3, 2)); the arc's start merges with the
// end of the line before it.
int ArcVertices(const std::vector<ToolVertex>& v) {
    int n = 0;
    for (const ToolVertex& t : v)
        if (std::fabs(std::hypot(t.pos.x - 3, t.pos.z - 2) - 2) < 1e-12) ++n;
    return n;
}

struct SplitGuard {
    ~SplitGuard() {
        CQxlToolShapeEx::SetArcSplit(0);
        CQxlToolShapeEx::SetFixSplitCount(36);
    }
};

} // namespace

TEST(VertexArray, SplitSettingsAreClamped) {
    SplitGuard guard;
    CQxlToolShapeEx::SetFixSplitCount(2);
    EXPECT_EQ(CQxlToolShapeEx::fixsplitcount, 4u);
    CQxlToolShapeEx::SetArcSplit(7);
    EXPECT_EQ(CQxlToolShapeEx::arcsplit, ARCSPLIT_VARIABLE);
    CQxlToolShapeEx::SetArcSplit(0);
    EXPECT_EQ(CQxlToolShapeEx::arcsplit, ARCSPLIT_FIXED);
}

TEST(VertexArray, FixedStepsPerTurn) {
    SplitGuard guard;
    std::vector<ToolVertex> v;
    // A quarter arc at 36 steps per turn: 9 steps, 10 vertices, the first flagged as an arc start.
    toolshape::BuildToolVertexArray(RoundedCorner(2), v);
    EXPECT_EQ(ArcVertices(v), 10);
    // The arc's vertices after its start are smooth points with normals away from the centre.
    int smooth = 0;
    for (const ToolVertex& t : v) {
        if (!(t.attr & 0x1)) continue;
        ++smooth;
        EXPECT_NEAR((t.pos.x - 3) * t.nrm[0].x + (t.pos.z - 2) * t.nrm[0].z, 2, 1e-12);
    }
    EXPECT_EQ(smooth, 9);
    // Eight steps per turn: two steps.
    CQxlToolShapeEx::SetFixSplitCount(8);
    toolshape::BuildToolVertexArray(RoundedCorner(2), v);
    EXPECT_EQ(ArcVertices(v), 3);
    // An arc shorter than one step keeps only its start; the next element supplies its end.
    CQxlToolShapeEx::SetFixSplitCount(36);
    const double a = 7 * kVertexPi / 180, r = 10;
    std::vector<udefparam> shallow{{0, 0, 0, false},
                                   {5, 0, 0, false},
                                   {5 + r * std::sin(a), r - r * std::cos(a), r, true},
                                   {5 + r * std::sin(a), 10, 0, false},
                                   {0, 10, 0, false}};
    toolshape::BuildToolVertexArray(shallow, v);
    EXPECT_EQ(v.size(), 6u); // five profile points and the closing copy, nothing inside the arc
}

TEST(VertexArray, VariableSplitAtFixedDirections) {
    SplitGuard guard;
    CQxlToolShapeEx::SetArcSplit(1);
    std::vector<ToolVertex> v;
    toolshape::BuildToolVertexArray(RoundedCorner(2), v);
    // The quarter from -90 to 0 degrees takes the table's directions strictly inside it:
    // 270 + q for the twelve q, plus start and end.
    EXPECT_EQ(ArcVertices(v), 14);
    std::vector<double> angles;
    for (const ToolVertex& t : v)
        if (std::fabs(std::hypot(t.pos.x - 3, t.pos.z - 2) - 2) < 1e-12)
            angles.push_back(std::atan2(t.pos.z - 2, t.pos.x - 3) * 180 / kVertexPi);
    ASSERT_EQ(angles.size(), 14u);
    EXPECT_NEAR(angles.front(), -90, 1e-9);
    EXPECT_NEAR(angles[1], -80, 1e-9);
    EXPECT_NEAR(angles[2], -70.5, 1e-9);
    EXPECT_NEAR(angles[12], -3, 1e-9);
    EXPECT_NEAR(angles.back(), 0, 1e-9);
    // Dense near the horizontal normal: the last step is shorter than the first.
    EXPECT_LT(angles[13] - angles[12], angles[1] - angles[0]);
}

// An arc through direction 0 (the outermost point of a bulge) takes the table's directions on both
// sides of it: from -45 to 45 degrees those above 315 and those below 45.
TEST(VertexArray, VariableSplitAcrossDirectionZero) {
    SplitGuard guard;
    CQxlToolShapeEx::SetArcSplit(1);
    const double r = 2 * std::sqrt(2.0);
    const std::vector<udefparam> bulge{{0, 0, 0, false}, {5, 0, 0, false}, {5, 4, r, true}, {0, 4, 0, false}};
    std::vector<ToolVertex> v;
    toolshape::BuildToolVertexArray(bulge, v);
    std::vector<double> angles;
    for (const ToolVertex& t : v)
        if (std::fabs(std::hypot(t.pos.x - 3, t.pos.z - 2) - r) < 1e-12)
            angles.push_back(std::atan2(t.pos.z - 2, t.pos.x - 3) * 180 / kVertexPi);
    // 322.5, 329.5, 336, 342, 347.5, 352.5, 357, then 0, 3, 7.5, 12.5, 18, 24, 30.5, 37.5, with both ends.
    const double expect[] = {-45, -37.5, -30.5, -24, -18, -12.5, -7.5, -3, 0, 3, 7.5, 12.5, 18, 24, 30.5, 37.5, 45};
    ASSERT_EQ(angles.size(), std::size(expect));
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], expect[i], 1e-9) << i;
}

TEST(VertexArray, OuterArrayKeepsTheRisingPath) {
    // A T-slot-like profile: a wide head at the bottom, a narrow neck, a wider collar on top.
    const std::vector<udefparam> tslot{{0, 0, 0, false},  {10, 0, 0, false}, {10, 4, 0, false},
                                       {3, 4, 0, false},  {3, 12, 0, false}, {6, 12, 0, false},
                                       {6, 20, 0, false}, {0, 20, 0, false}};
    std::vector<ToolVertex> closed, outer;
    toolshape::BuildToolVertexArray(tslot, closed);
    toolshape::BuildConvexToolVertexArray(outer, closed, 20, 0);
    const double expect[][2] = {{0, 0}, {10, 0}, {10, 4}, {3, 12}, {6, 12}, {6, 20}, {0, 20}, {0, 0}};
    ASSERT_EQ(outer.size(), std::size(expect));
    for (size_t i = 0; i < outer.size(); ++i) {
        EXPECT_NEAR(outer[i].pos.x, expect[i][0], 1e-12) << i;
        EXPECT_NEAR(outer[i].pos.z, expect[i][1], 1e-12) << i;
    }
    EXPECT_NEAR(toolshape::EndRadius(closed), 0, 1e-12);
    // A ring (off the axis) is closed to the axis at both heights.
    const std::vector<udefparam> ring{
        {20, 0, 0, false}, {50, 0, 0, false}, {50, 30, 0, false}, {20, 30, 0, false}};
    toolshape::BuildToolVertexArray(ring, closed);
    toolshape::BuildConvexToolVertexArray(outer, closed, 30, 0);
    // (0, 0), (20, 0), (50, 0), (50, 30), (20, 30), (0, 30) and the closing copy.
    ASSERT_EQ(outer.size(), 7u);
    EXPECT_NEAR(outer[0].pos.x, 0, 1e-12);
    EXPECT_NEAR(outer[0].nrm[0].z, -1, 1e-12);
    EXPECT_NEAR(outer[1].pos.x, 20, 1e-12);
    EXPECT_NEAR(outer[4].nrm[1].z, 1, 1e-12);
    EXPECT_NEAR(outer[5].pos.x, 0, 1e-12);
    EXPECT_NEAR(outer[5].pos.z, 30, 1e-12);
    EXPECT_NEAR(toolshape::EndRadius(closed), 20, 1e-12);
}

TEST(VertexArray, RotatedStartRenumbersTheElements) {
    // The same rectangle given from each corner: the array starts at the innermost lowest vertex with
    // element 0, vertex 0, and element numbers run up without gaps from there (the swept sections
    // rely on that order).
    const std::vector<udefparam> corners{
        {0, 0, 0, false}, {5, 0, 0, false}, {5, 10, 0, false}, {0, 10, 0, false}};
    for (size_t first = 0; first < corners.size(); ++first) {
        std::vector<udefparam> profile(corners.begin() + static_cast<long>(first), corners.end());
        profile.insert(profile.end(), corners.begin(), corners.begin() + static_cast<long>(first));
        std::vector<ToolVertex> v;
        toolshape::BuildToolVertexArray(profile, v);
        ASSERT_EQ(v.size(), 5u) << first;
        EXPECT_NEAR(v.front().pos.x, 0, 1e-12) << first;
        EXPECT_NEAR(v.front().pos.z, 0, 1e-12) << first;
        EXPECT_EQ(v.front().index[0], 0) << first;
        EXPECT_EQ(v.front().index[1], 0) << first;
        EXPECT_TRUE(CQxlToolShapeEx::ValidateToolVertexArray(v)) << first;
        for (size_t i = 1; i + 1 < v.size(); ++i)
            EXPECT_LE(v[i].index[0] - v[i - 1].index[0], 1) << first << " vertex " << i;
    }
}

// YZ cuts of revolved tool solids and their sweep in the cut plane: stations, the cut, its convex
// form, the swept cut and the zipped band.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolcheck.h"
#include "toolform/toolshape/ToolShapeEx.h"

using namespace toolcheck;

namespace {

std::vector<udefparam> Cylinder(double r, double h) {
    return {{0, 0, 0, false}, {r, 0, 0, false}, {r, h, 0, false}, {0, h, 0, false}};
}

ToolVertex At(double y, double z, int32_t element) {
    ToolVertex v{};
    v.pos = qxpos{0, y, z};
    v.index[0] = element;
    v.index[1] = v.index[2] = -1;
    return v;
}

std::vector<ToolVertex> Cut(const std::vector<std::pair<double, double>>& yz) {
    std::vector<ToolVertex> out;
    for (size_t i = 0; i < yz.size(); ++i)
        out.push_back(At(yz[i].first, yz[i].second, static_cast<int32_t>(i)));
    return out;
}

} // namespace

TEST(SweptCuts, StationsOnTheRingsOfEachRadius) {
    CQxlToolShapeEx s;
    s.Set(Cylinder(10, 5));
    const std::vector<double> x = s.BuildSectionArrayX();
    ASSERT_EQ(x.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(x[static_cast<size_t>(i)], 10 * std::cos(i * 10 * 3.14159265358979323846 / 180), 1e-12);
    // Mirrored to the other side, the station nearest the axis shared.
    EXPECT_EQ(s.sectioncomponent.size(), 19u);
    EXPECT_NEAR(s.sectioncomponent.back()[0].pos.x, -10, 1e-12);

    // A ring: stations of the outer radius stop at the inner one, which has its own quarter.
    CQxlToolShapeEx ring;
    const std::vector<double> r = ring.BuildSectionArrayX();
    // 50 cos(10 i) for i = 0 .. 6 (down to 20), then 20 cos(10 i) for i = 0 .. 9.
    ASSERT_EQ(r.size(), 17u);
    EXPECT_NEAR(r.front(), 50, 1e-12);
    EXPECT_NEAR(r[6], 50 * std::cos(60 * 3.14159265358979323846 / 180), 1e-12);
    EXPECT_NEAR(r[7], 20, 1e-12);
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_LT(r[i], r[i - 1]);
    EXPECT_NEAR(r.back(), 0, 1e-12);
}

TEST(SweptCuts, CutAtAStation) {
    CQxlToolShapeEx s;
    s.Set(Cylinder(10, 5));
    std::vector<ToolVertex> cut;
    s.BuildSectionYZ(11, cut);
    EXPECT_TRUE(cut.empty());
    // Inside: the half rectangle of width sqrt(R^2 - x^2), closed, starting at its lowest vertex.
    s.BuildSectionYZ(6, cut);
    ASSERT_EQ(cut.size(), 5u);
    const double w = 8;
    const double expect[5][2] = {{0, 0}, {w, 0}, {w, 5}, {0, 5}, {0, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(cut[i].pos.x, 6, 1e-12);
        EXPECT_NEAR(cut[i].pos.y, expect[i][0], 1e-12);
        EXPECT_NEAR(cut[i].pos.z, expect[i][1], 1e-12);
    }
    // A ring vertex met by the plane (within the tolerance) is a cut point, no longer smooth.
    s.BuildSectionYZ(10 - 5e-11, cut);
    int snapped = 0;
    for (const ToolVertex& v : cut)
        if (v.pos.x == 10 && (v.attr & 0x80) && !(v.attr & 0x1) && std::fabs(v.pos.y) < 1e-12) ++snapped;
    EXPECT_EQ(snapped, 2); // the bottom and the top corner of the rim
}

TEST(SweptCuts, ConvexFormDropsReflexVertices) {
    // An L-shaped counter-clockwise cut: the inner corner (2, 2) is reflex.
    std::vector<ToolVertex> cut = Cut({{0, 0}, {5, 0}, {5, 2}, {2, 2}, {2, 6}, {0, 6}});
    CQxlToolShapeEx::ConvertConvexSectionYZ(cut);
    ASSERT_EQ(cut.size(), 5u);
    for (const ToolVertex& v : cut)
        EXPECT_FALSE(std::fabs(v.pos.y - 2) < 1e-12 && std::fabs(v.pos.z - 2) < 1e-12);
    const std::vector<ToolVertex> square = Cut({{0, 0}, {5, 0}, {5, 3}, {0, 3}});
    std::vector<ToolVertex> same = square;
    CQxlToolShapeEx::ConvertConvexSectionYZ(same);
    EXPECT_EQ(same.size(), square.size());
}

TEST(SweptCuts, SweptCutMovesTheFrontChain) {
    const std::vector<ToolVertex> square = Cut({{0, 0}, {5, 0}, {5, 3}, {0, 3}});
    std::vector<ToolVertex> out;
    CQxlToolShapeEx::BuildSweptSectionYZ(square, qxpos{0, 2, 0}, out);
    const double expect[6][2] = {{0, 0}, {5, 0}, {7, 0}, {7, 3}, {5, 3}, {0, 3}};
    ASSERT_EQ(out.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[i].pos.y, expect[i][0], 1e-12) << i;
        EXPECT_NEAR(out[i].pos.z, expect[i][1], 1e-12) << i;
    }
    EXPECT_EQ(out[1].attr, 0x110u);
    EXPECT_EQ(out[3].attr, 0x20u);
    EXPECT_EQ(out[2].attr & 0x30u, 0u);
    // The band's sides look across the move: down at its start side, up at its end side.
    EXPECT_NEAR(out[1].nrm[1].z, -1, 1e-12);
    EXPECT_NEAR(out[3].nrm[1].z, 1, 1e-12);

    // Degenerate cuts: a segment gives five vertices, a point four, each back at its start.
    CQxlToolShapeEx::BuildSweptSectionYZ(Cut({{1, 0}, {1, 3}}), qxpos{0, 2, 1}, out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_NEAR(out.back().pos.y, out.front().pos.y, 1e-12);
    EXPECT_NEAR(out.back().pos.z, out.front().pos.z, 1e-12);
    CQxlToolShapeEx::BuildSweptSectionYZ(Cut({{1, 1}}), qxpos{0, 2, 1}, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_NEAR(out[3].pos.y, 1, 1e-12);
    EXPECT_NEAR(out[1].pos.y, 3, 1e-12);
    CQxlToolShapeEx::BuildSweptSectionYZ({}, qxpos{0, 2, 1}, out);
    EXPECT_TRUE(out.empty());
}

TEST(SweptCuts, BackHalfIsTheTurnedFrontOfTheMirroredMove) {
    // Sweeping the front half by (0, 10, -4), turning it half a turn and moving it by (0, 10, 4) gives
    // the back half swept by (0, 10, 4): compare the two box and volume.
    CQxlToolShapeEx a, b;
    a.Set(Cylinder(5, 20));
    b.Set(Cylinder(5, 20));
    tagSLm4x4s id;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            id.m[i][j] = i == j;
    ASSERT_EQ(a.BuildVolumeFacet({0, 0, 0}, {0, 10, 4}, id, 0, false), 2);
    ASSERT_EQ(b.BuildVolumeFacet({0, 0, 0}, {0, 10, -4}, id, 0, false), 2);
    const auto back = Triangles(a.backvolume), front = Triangles(b.frontvolume);
    EXPECT_TRUE(IsClosed(back));
    EXPECT_NEAR(Volume(back), Volume(front), 1e-9 * Volume(front));
    double zmin = 1e9, zmax = -1e9;
    for (const auto& t : back)
        for (const qxpos& p : t.v)
            zmin = std::min(zmin, p.z), zmax = std::max(zmax, p.z);
    EXPECT_NEAR(zmin, 0, 1e-9);
    EXPECT_NEAR(zmax, 24, 1e-9);
}

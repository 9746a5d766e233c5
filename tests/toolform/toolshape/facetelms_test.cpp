// Triangles of the volume builders: acceptance, the normal rules, conversion into facet sets and the
// inversion of normals.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slfacets.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

ToolVertex V(double x, double y, double z, qxpos n = {1, 0, 0}) {
    ToolVertex v{};
    v.pos = qxpos{x, y, z};
    v.nrm[0] = v.nrm[1] = n;
    return v;
}

void ExpectNormal(const tagfacetelms& e, int corner, double x, double y, double z) {
    EXPECT_NEAR(e.normal[corner][0], x, 1e-6);
    EXPECT_NEAR(e.normal[corner][1], y, 1e-6);
    EXPECT_NEAR(e.normal[corner][2], z, 1e-6);
}

} // namespace

TEST(FacetElms, AcceptanceAndNormalRules) {
    const qxpos zero{0, 0, 0}, side{1, 0, 0};
    FacetElmArray list;
    // Two corners within the tolerance: dropped; three distinct collinear corners: kept.
    CQxlToolShapeEx::PushFacetElmArray(list, V(0, 0, 0), V(1, 1, 1), V(5e-11, 0, 0), side, zero);
    EXPECT_TRUE(list.empty());
    CQxlToolShapeEx::PushFacetElmArray(list, V(0, 0, 0), V(1, 1, 1), V(2, 2, 2), side, zero);
    EXPECT_EQ(list.size(), 1u);
    list.clear();
    // A face in a plane z = const takes its plane normal whatever the vertex normals say.
    CQxlToolShapeEx::PushFacetElmArrayJadgePlane(list, V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), side, side, side,
                                                 zero);
    // A slanted face keeps its vertex normals unless the switch says otherwise.
    CQxlToolShapeEx::PushFacetElmArrayJadgePlane(list, V(0, 0, 0), V(1, 0, 1), V(0, 1, 2), side, side, side,
                                                 zero);
    CQxlToolShapeEx::PushFacetElmArrayPlaneRule(list, V(0, 0, 0), V(1, 0, 1), V(0, 1, 2), side, side, side,
                                                qxpos{0, 0, 3}, true);
    ASSERT_EQ(list.size(), 3u);
    ExpectNormal(list[0], 2, 0, 0, 1);
    ExpectNormal(list[1], 0, 1, 0, 0);
    const double l = std::sqrt(6.0);
    ExpectNormal(list[2], 1, -1 / l, -2 / l, 1 / l);
    EXPECT_DOUBLE_EQ(list[2].vertex[2][2], 5); // the offset is added to every corner
    EXPECT_FALSE(CQxlToolShapeEx::planenrm);

    // The quad of two swept cut pairs: plane normals with the flag, vertex normals without.
    FacetElmArray quad;
    CQxlToolShapeEx::SetSectionQuadFacetElm(quad, V(0, 0, 0), V(0, 1, 1), V(1, 0, 0), V(1, 1, 1), true);
    CQxlToolShapeEx::SetSectionQuadFacetElm(quad, V(0, 0, 0), V(0, 1, 1), V(1, 0, 0), V(1, 1, 1), false);
    ASSERT_EQ(quad.size(), 4u);
    EXPECT_NEAR(std::fabs(quad[0].normal[0][1]), 1 / std::sqrt(2.0), 1e-6);
    ExpectNormal(quad[2], 0, 1, 0, 0);
}

TEST(FacetElms, ConversionAndInversion) {
    EXPECT_EQ(CQxlToolShapeEx::ConvertFacetElm({}, 5), nullptr);
    FacetElmArray list;
    const qxpos zero{0, 0, 0};
    for (int i = 0; i < 3; ++i)
        CQxlToolShapeEx::PushFacetElmArray(list, V(i, 0, 0), V(i + 1, 0, 0), V(i, 1, 0), qxpos{0, 0, 1},
                                           zero);
    tagfacets* set = CQxlToolShapeEx::ConvertFacetElm(list, 5);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->triCount, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(set->colors[i], 5);
    CQxlToolShapeEx::InverseFacetNormal(set);
    qxpos a, b, c;
    slGetFposNormalFacets(&a, &b, &c, set, 1);
    EXPECT_NEAR(c.z, -1, 1e-6);
    CQxlToolShapeEx::InverseFacetNormal(set);
    slGetFposNormalFacets(&a, &b, &c, set, 1);
    EXPECT_NEAR(c.z, 1, 1e-6);
    CQxlToolShapeEx::InverseFacetNormal(nullptr);
    slDestroyFacets(set);
}

TEST(FacetElms, VertexArrayOrder) {
    auto array = [](std::vector<int> elements) {
        std::vector<ToolVertex> v;
        for (int e : elements) {
            v.push_back(ToolVertex{});
            v.back().index[0] = e;
        }
        return v;
    };
    EXPECT_FALSE(CQxlToolShapeEx::ValidateToolVertexArray(array({0, 1, 1, 0})));
    EXPECT_TRUE(CQxlToolShapeEx::ValidateToolVertexArray(array({0, 0, 1, 2})));
    EXPECT_FALSE(CQxlToolShapeEx::ValidateToolVertexArray(array({-1, 0})));
}

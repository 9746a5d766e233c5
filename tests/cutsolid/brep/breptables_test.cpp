// B-rep tables: growth, copies, standardised edges, facet geometry and the topology check.
#include "cutsolid/slbrep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "brepfixtures.h"
#include "cutsolid/slgeometry.h"

using namespace breptest;

namespace {

TEST(BrepTables, GrowthKeepsOneFreeRecord) {
    Solid b;
    EXPECT_EQ(brADDvrtx(b, 10), 0);
    EXPECT_EQ(b->vcnt, 10);
    EXPECT_EQ(b->vsize, 1000);
    b->vtbl[9].pos = {1, 2, 3};
    EXPECT_EQ(brADDvrtx(b, 0), 10);
    EXPECT_EQ(b->vsize, 1000);
    ASSERT_EQ(brADDvrtx(b, 990), 10); // count + n equal to the capacity is not enough
    EXPECT_EQ(b->vsize, 2000);
    EXPECT_EQ(b->vcnt, 1000);
    EXPECT_EQ(b->vtbl[9].pos.y, 2);
    EXPECT_EQ(b->vtbl[1999].mark, 0); // grown records are zero
    EXPECT_EQ(brADDfacet(b, 2147483646), -2);
    EXPECT_EQ(b->fcnt, 0);
    EXPECT_EQ(brADDwel(b, 3), 0);
    EXPECT_EQ(b->wcnt, 3);
}

TEST(BrepTables, CopyAndResetAndDestroy) {
    Mesh box;
    AddBox(box, {0, 0, 0}, {1, 1, 1}, 9);
    Solid src;
    ASSERT_EQ(slCnvFacetToBrep(src, box), 0);
    src->color = 4;
    Solid dst;
    ASSERT_EQ(brADDfacet(dst, 5), 0); // replaced by the copy
    ASSERT_EQ(slCopyBrep(dst, src), 0);
    EXPECT_EQ(dst->color, 0);
    EXPECT_EQ(dst->fcnt, src->fcnt);
    EXPECT_EQ(dst->fsize, src->fsize);
    EXPECT_NE(dst->ftbl, src->ftbl);
    EXPECT_EQ(brFacetColor(dst->ftbl[3]), 9);
    ExpectClosedSolid(dst);
    EXPECT_EQ(slCopyBrep(nullptr, src), -1);
    EXPECT_EQ(slCopyBrep(dst, nullptr), -1);
    EXPECT_EQ(slResetBrep(dst), 0);
    EXPECT_EQ(dst->fcnt, 0);
    EXPECT_EQ(dst->ftbl, nullptr);
    EXPECT_EQ(slResetBrep(nullptr), 0);
    EXPECT_EQ(slDestroyBrep(nullptr), nullptr);
    tagBreps* gone = slCreateBrep();
    ASSERT_EQ(slCopyBrep(gone, src), 0);
    EXPECT_EQ(slDestroyBrep(gone), nullptr);
}

TEST(BrepTables, StandardisedEdges) {
    Solid b;
    ASSERT_EQ(brADDwel(b, 1), 0);
    b->wtbl[0] = {{4, 7}, {1, 2}, {5, 6}, 11, 3, 1, {0, 0, 0, 1, 1, 1}};
    const tagBrepWels same = brSTNDRZwel(b, 4, 0);
    EXPECT_EQ(same.attr, 11);
    EXPECT_EQ(same.wel[0], 1);
    const tagBrepWels swapped = brSTNDRZwel(b, 7, 0);
    EXPECT_EQ(swapped.vrtx[0], 7);
    EXPECT_EQ(swapped.vrtx[1], 4);
    EXPECT_EQ(swapped.wel[0], 2);
    EXPECT_EQ(swapped.facet[0], 6);
    EXPECT_EQ(swapped.facet[1], 5);
    EXPECT_EQ(swapped.attr, 0);
    EXPECT_EQ(swapped.mark, 1);
    const tagBrepWels none = brSTNDRZwel(b, 9, 0);
    EXPECT_EQ(none.vrtx[0], -1);
    EXPECT_EQ(none.facet[1], -1);
    EXPECT_EQ(none.mark, 0xFFFF);
}

TEST(BrepTables, FacetGeometry) {
    Solid b;
    ASSERT_EQ(brADDvrtx(b, 4), 0);
    ASSERT_EQ(brADDfacet(b, 2), 0);
    b->vtbl[0].pos = {0, 0, 0};
    b->vtbl[1].pos = {2, 0, 0};
    b->vtbl[2].pos = {0, 2, 0};
    b->vtbl[3].pos = {4, 0, 0};
    b->ftbl[0].vrtx[0] = 0, b->ftbl[0].vrtx[1] = 1, b->ftbl[0].vrtx[2] = 2;
    b->ftbl[1].vrtx[0] = 0, b->ftbl[1].vrtx[1] = 1, b->ftbl[1].vrtx[2] = 3; // collinear
    ASSERT_EQ(brSetFacetPlaneUnitNrm(b), 0);
    EXPECT_EQ(b->ftbl[0].nrm.z, 1);
    EXPECT_EQ(b->ftbl[1].nrm.x, 0);
    EXPECT_EQ(b->ftbl[1].nrm.z, 0);
    const qxpos raw = brGETnormal_of_facet(b, &b->ftbl[0], 0);
    EXPECT_EQ(raw.z, 4);
    EXPECT_FALSE(std::isfinite(brGETnormal_of_facet(b, &b->ftbl[1], 1).z));
    const SLg3tri t = brGetGeomFacet(b, 0);
    EXPECT_EQ(t.x2, 2);
    EXPECT_EQ(t.y3, 2);
    EXPECT_EQ(slG3LocVrtxOnTri(0.5, 0.5, 0, &t), 1);
    EXPECT_EQ(slG3LocVrtxOnTri(3, 3, 0, &t), 2);
    ASSERT_EQ(brSetMinMax(b), 0);
    EXPECT_NEAR(b->minmax.xmax, 4.01, 1e-12);
    EXPECT_NEAR(b->ftbl[0].minmax.ymax, 2.01, 1e-12);
    EXPECT_EQ(brSetMinMax(nullptr), -1);
    EXPECT_EQ(brSetFacetPlaneUnitNrm(nullptr), -1);
}

// A converted closed box for the topology check.
struct CheckedBox : ::testing::Test {
    void SetUp() override {
        AddBox(mesh, {0, 0, 0}, {1, 1, 1});
        ASSERT_EQ(slCnvFacetToBrep(b, mesh), 0);
        ASSERT_EQ(brCHECKtopology(b), nullptr);
    }
    Mesh mesh;
    Solid b;
};

TEST_F(CheckedBox, EdgeOnOneVertexIsAnEdgeFault) {
    const int32_t e = 0;
    b->wtbl[e].vrtx[1] = b->wtbl[e].vrtx[0];
    const breperrs* err = brCHECKtopology(b);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->code, -11);
    EXPECT_EQ(err->wel, e);
    EXPECT_EQ(err->vrtx, -1);
    EXPECT_EQ(err->facet, -1);
}

TEST_F(CheckedBox, WrongFacetIsNamed) {
    const int32_t e = b->wcnt - 1;
    const int32_t other = (b->wtbl[e].facet[0] + 5) % b->fcnt;
    ASSERT_NE(other, b->wtbl[e].facet[1]);
    b->wtbl[e].facet[0] = other;
    const breperrs* err = brCHECKtopology(b);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->code, -12);
    EXPECT_EQ(err->facet, other);
}

TEST_F(CheckedBox, RecordsOutOfUse) {
    // An edge out of use is not checked at all.
    const long extra = brADDwel(b, 1);
    ASSERT_GE(extra, 0);
    b->wtbl[extra] = {{3, 3}, {-5, 99}, {0, 0}, 0, 0, 0, {}};
    EXPECT_EQ(brCHECKtopology(b), nullptr);
    // An edge out of use that others still name as their successor is refused.
    const int32_t gone = b->wtbl[0].wel[0];
    b->wtbl[gone].mark = 0;
    const breperrs* err = brCHECKtopology(b);
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->code, -11);
    ASSERT_GE(err->wel, 0);
    // The edge named is one whose successor, or whose successor's successor, is the edge out of use.
    bool refers = false;
    for (int32_t s : b->wtbl[err->wel].wel) {
        refers = refers || s == gone;
        for (int32_t t : b->wtbl[s].wel)
            refers = refers || t == gone;
    }
    EXPECT_TRUE(refers);
}

// A tetrahedron written record by record: corners 0 (origin), 1 (x), 2 (y), 3 (z); edges 0-1, 1-2, 2-0,
// 0-3, 1-3, 2-3; facets (0, 2, 1), (0, 1, 3), (0, 3, 2), (1, 2, 3). With `flip3` edge 3 is stored from 3
// to 0 (its pairs exchanged), which is as sound.
void MakeTetrahedron(tagBreps* b, bool flip3 = false) {
    ASSERT_EQ(brADDvrtx(b, 4), 0);
    ASSERT_EQ(brADDwel(b, 6), 0);
    ASSERT_EQ(brADDfacet(b, 4), 0);
    const qxpos p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        b->vtbl[i] = {p[i], 0, 0, 1};
    const int32_t w[6][6] = {// start, end, successor in facet[0], successor in facet[1], facet[0], facet[1]
                             {0, 1, 4, 2, 1, 0}, {1, 2, 5, 0, 3, 0}, {2, 0, 3, 1, 2, 0},
                             {0, 3, 5, 0, 2, 1}, {1, 3, 3, 1, 1, 3}, {2, 3, 4, 2, 3, 2}};
    for (int e = 0; e < 6; ++e)
        b->wtbl[e] = {{w[e][0], w[e][1]}, {w[e][2], w[e][3]}, {w[e][4], w[e][5]}, 0, 0, 1, {}};
    if (flip3) b->wtbl[3] = {{3, 0}, {0, 5}, {1, 2}, 0, 0, 1, {}};
    const int32_t f[4][6] = {{0, 2, 1, 2, 1, 0}, {0, 1, 3, 0, 4, 3}, {0, 3, 2, 3, 5, 2}, {1, 2, 3, 1, 5, 4}};
    for (int k = 0; k < 4; ++k) {
        b->ftbl[k] = {};
        for (int i = 0; i < 3; ++i) {
            b->ftbl[k].vrtx[i] = f[k][i];
            b->ftbl[k].wel[i] = f[k][3 + i];
        }
        b->ftbl[k].mark = 1;
    }
}

// Each fault is met on edge 0 (from 0 to 1), whose first side runs on through edges 4 and 3 in facet 1
// and whose second side through edges 2 and 1 in facet 0; the record names what the check found.
TEST(BrepTopology, FaultsAroundOneEdgeNameWhatIsWrong) {
    struct Case {
        const char* name;
        bool flip3;
        int32_t edge, field, value; // field: 0, 1 vertices, 2, 3 successors, 4, 5 facets, 6 mark
        int32_t code, vrtx, wel, facet;
    } cases[] = {
        {"edge from a vertex to itself", false, 0, 1, 0, -11, -1, 0, -1},
        {"successor beyond the table", false, 0, 2, 7, -11, -1, 7, -1},
        {"successor in another facet", false, 4, 4, 2, -12, -1, -1, 2},
        {"successor leads back", false, 4, 3, 0, -11, -1, -1, -1},
        {"third edge with a successor beyond the table", false, 3, 2, 9, -11, -1, 4, -1},
        {"third edge misses the corner", false, 3, 1, 2, -10, -1, -1, -1},
        {"third edge from another vertex", false, 3, 0, 2, -10, 2, -1, -1},
        {"third edge with another successor", false, 3, 3, 5, -11, -1, 5, -1},
        {"third edge in another facet", false, 3, 5, 3, -12, -1, -1, 3},
        {"third edge leads to the successor", false, 3, 2, 4, -11, -1, -1, -1},
        {"third edge stored onward, to another vertex", true, 3, 1, 2, -10, 2, -1, -1},
        {"third edge stored onward, another successor", true, 3, 2, 5, -11, -1, 5, -1},
        {"third edge stored onward, another facet", true, 3, 4, 3, -12, -1, -1, 3},
        {"second side in another facet", false, 2, 5, 2, -12, -1, -1, 2},
        {"second side's third edge with another successor", false, 1, 3, 4, -11, -1, 4, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid b;
        MakeTetrahedron(b, c.flip3);
        ASSERT_EQ(brCHECKtopology(b), nullptr);
        tagBrepWels& w = b->wtbl[c.edge];
        int32_t* fields[6] = {&w.vrtx[0], &w.vrtx[1], &w.wel[0], &w.wel[1], &w.facet[0], &w.facet[1]};
        *fields[c.field] = c.value;
        const breperrs* err = brCHECKtopology(b);
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->code, c.code);
        EXPECT_EQ(err->vrtx, c.vrtx);
        EXPECT_EQ(err->wel, c.wel);
        EXPECT_EQ(err->facet, c.facet);
    }
}

// A successor that does not meet the edge where its loop goes on breaks the loop, however consistent the
// rest looks: every edge of the tetrahedron pointed at the opposite edge (which shares no vertex with it)
// is no solid.
TEST(BrepTopology, SuccessorsAwayFromTheEdgeAreRefused) {
    const int32_t opposite[6] = {5, 3, 4, 1, 2, 0};
    {
        Solid b;
        MakeTetrahedron(b);
        for (int32_t e = 0; e < 6; ++e)
            b->wtbl[e].wel[0] = b->wtbl[e].wel[1] = opposite[e];
        const breperrs* err = brCHECKtopology(b);
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->code, -11);
        EXPECT_EQ(err->wel, opposite[0]);
    }
    // One side of one edge, the rest sound: the first side of edge 1 (from 1 to 2) goes on at vertex 2.
    for (int side : {0, 1}) {
        SCOPED_TRACE(side);
        Solid b;
        MakeTetrahedron(b);
        b->wtbl[1].wel[side] = opposite[1];
        const breperrs* err = brCHECKtopology(b);
        ASSERT_NE(err, nullptr);
        EXPECT_EQ(err->code, -11);
    }
}

TEST_F(CheckedBox, LaterCheckOverwritesTheRecord) {
    b->wtbl[0].vrtx[1] = b->wtbl[0].vrtx[0];
    const breperrs* first = brCHECKtopology(b);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->wel, 0);
    Solid other;
    ASSERT_EQ(slCnvFacetToBrep(other, mesh), 0);
    const int32_t e = other->wcnt - 1;
    other->wtbl[e].facet[0] = other->wtbl[e].facet[1];
    const breperrs* second = brCHECKtopology(other);
    ASSERT_EQ(second, first);
    EXPECT_EQ(second->code, -12);
    EXPECT_EQ(second->wel, -1);
    EXPECT_EQ(second->facet, other->wtbl[e].facet[1]);
}

} // namespace

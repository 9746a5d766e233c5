// B-rep table services: reserve growth, raw slots, counters, navigation round facet loops, colours and the
// id list, on the box primitive whose tables are known record by record.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"

namespace {

using breptest::Solid;

void MakeRecordsBox(tagBreps* b) {
    ASSERT_EQ(slBuildBrepBox(b, 2, 2, 2, 1, {0, 0, 0}), 0);
}

TEST(BrepRecords, ReserveGrowthRawSlotsAndCounters) {
    Solid b;
    ASSERT_EQ(brADDvrtx(b, 10), 0);
    ASSERT_EQ(b->vsize, 1000);
    // 10 + 1,000 reaches the capacity: one step more.
    EXPECT_EQ(brEXPANDvtbl(b), 1990);
    EXPECT_EQ(b->vsize, 2000);
    EXPECT_EQ(b->vcnt, 10);
    EXPECT_EQ(brEXPANDvtbl(b), 1990);
    b->fsize = 2147482647;
    EXPECT_EQ(brEXPANDftbl(b), -2);
    b->fsize = 0;

    Solid box;
    MakeRecordsBox(box);
    const tagBrepFacets keep = box->ftbl[15];
    ASSERT_EQ(brREALLOCfacet(box, 20), 0);
    EXPECT_EQ(box->fsize, 20);
    EXPECT_EQ(box->fcnt, 16);
    EXPECT_EQ(box->ftbl[15].vrtx[2], keep.vrtx[2]);
    EXPECT_EQ(box->ftbl[19].mark, 0);
    ASSERT_EQ(brREALLOCfacet(box, 10), 0);
    EXPECT_EQ(box->fcnt, 10);
    EXPECT_EQ(brREALLOCfacet(box, -1), -1);
    EXPECT_EQ(box->fsize, 10);

    tagBrepVrtxs* old = box->vtbl;
    ASSERT_EQ(brMALLOCvrtx(box, 5), 0);
    EXPECT_NE(box->vtbl, old);
    EXPECT_EQ(box->vtbl[4].mark, 0);
    EXPECT_EQ(box->vsize, 1010);
    std::free(old);

    EXPECT_EQ(brINCRwcnt(box), 25);
    EXPECT_EQ(brDECRwcnt(box), 24);
    EXPECT_EQ(brDECRvcnt(box), 9);
}

TEST(BrepRecords, NavigationRunsRoundEachFacetLoop) {
    Solid b;
    MakeRecordsBox(b);
    // Every facet's three edges standardised at its corners run its loop and name it as facet[0].
    for (int32_t k = 0; k < b->fcnt; ++k) {
        tagBrepWels loop[3];
        brGET3SWELccw(b, k, loop);
        const tagBrepFacets& f = b->ftbl[k];
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(loop[i].vrtx[0], f.vrtx[i]) << k;
            EXPECT_EQ(loop[i].vrtx[1], f.vrtx[(i + 1) % 3]) << k;
            EXPECT_EQ(loop[i].facet[0], k) << k;
        }
        // From the first edge: the next one and the one after it (taken back to the start corner).
        long index = -2;
        const tagBrepWels next = brRIGHTswel(b, loop[0], &index);
        EXPECT_EQ(index, f.wel[1]);
        EXPECT_EQ(next.vrtx[0], f.vrtx[1]);
        EXPECT_EQ(next.facet[0], k);
        EXPECT_EQ(brLEFTswel(b, loop[0], &index).vrtx[1], f.vrtx[2]);
        const tagBrepWels third = brLEFT2swel(b, loop[0], &index);
        EXPECT_EQ(index, f.wel[2]);
        EXPECT_EQ(third.vrtx[0], f.vrtx[0]);
        EXPECT_EQ(third.vrtx[1], f.vrtx[2]);
    }
    // Edge 0 runs 0 -> 1; an edge 6 -> 7 as its successor touches neither end.
    tagBrepWels w = brSTNDRZwel(b, 0, 0);
    w.wel[0] = 10;
    long index = 0;
    const tagBrepWels none = brLEFT2swel(b, w, &index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(none.vrtx[0], -1);
    EXPECT_EQ(none.facet[1], -1);
    EXPECT_EQ(none.mark, 0xFFFF);

    const SLg3lseg s = brGetGeomWel(b, 0);
    EXPECT_EQ(s.x1, 1);
    EXPECT_EQ(s.y1, 0);
    EXPECT_EQ(s.y2, 1);
    EXPECT_EQ(s.z2, 1);
    EXPECT_EQ(slGetFacetBrep(b, 3), &b->ftbl[3]);
    EXPECT_NEAR(slGetNrmFacetBrep(b, 2, 1).y, 1, 1e-15);
    tagBrepWels changed = b->wtbl[5];
    changed.attr = 42;
    EXPECT_EQ(brUPDATEswel(b, changed, 5), 5);
    EXPECT_EQ(b->wtbl[5].attr, 42);
}

TEST(BrepRecords, ColoursAndTheIdList) {
    // A tetrahedron: every facet touches the other three, so the fourth facet gets the fourth colour.
    breptest::Mesh m;
    const qxpos a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0}, d{0, 0, 1};
    breptest::AddTriangle(m, a, c, b);
    breptest::AddTriangle(m, a, b, d);
    breptest::AddTriangle(m, a, d, c);
    breptest::AddTriangle(m, b, c, d);
    Solid t;
    ASSERT_EQ(slCnvFacetToBrep(t, m), 0);
    ASSERT_EQ(brSet4Color(t, 11, 12, 13, 14), 0);
    std::vector<int> got;
    for (int32_t k = 0; k < t->fcnt; ++k)
        got.push_back(brFacetColor(t->ftbl[k]));
    EXPECT_EQ(got, (std::vector<int>{11, 12, 13, 14}));
    // A palette value beyond a byte never counts as used: every facet takes its low byte.
    ASSERT_EQ(brSet4Color(t, 0x105, 6, 7, 8), 0);
    for (int32_t k = 0; k < t->fcnt; ++k)
        EXPECT_EQ(brFacetColor(t->ftbl[k]), 5);
    EXPECT_EQ(brSet4Color(nullptr, 1, 2, 3, 4), -1);

    ASSERT_EQ(slChangeColorBrep(t, 9), 0);
    ASSERT_EQ(slChangeColorBrepFacet(t, 2, 4), 0);
    EXPECT_EQ(brFacetColor(t->ftbl[1]), 9);
    EXPECT_EQ(brFacetColor(t->ftbl[2]), 4);
    EXPECT_EQ(slChangeColorBrepFacet(t, 4, 4), -1);
    EXPECT_EQ(slChangeColorBrep(nullptr, 4), -1);

    idlists* ids = nullptr;
    for (long id : {1, 2, 3})
        ASSERT_EQ(brLISTid_front(&ids, id), 0);
    std::vector<int> order;
    for (const idlists* n = ids; n; n = n->next)
        order.push_back(n->id);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(brFREEidlist(ids), nullptr);
    EXPECT_EQ(brLISTid_front(nullptr, 1), -1);
}

} // namespace

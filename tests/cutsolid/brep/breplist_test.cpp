// Splitting a B-rep into its connected pieces, the chain that holds them, and facet sets converted whole.
#include <gtest/gtest.h>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

namespace {

using breptest::Mesh;
using breptest::Solid;

// Two boxes far apart in one solid: a unit cube first, then a cube of side 2.
void MakeTwoBoxes(tagBreps* b) {
    Mesh m;
    breptest::AddBox(m, {0, 0, 0}, {1, 1, 1});
    breptest::AddBox(m, {10, 0, 0}, {12, 2, 2});
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

TEST(BrepList, TwoBoxesBecomeTwoSoundSolidsTheCallersNodeHoldingTheLast) {
    Solid b;
    MakeTwoBoxes(b);
    EXPECT_EQ(slCountObjBrep(b), 2);
    tagBrepLists* list = slCreateBrepList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(slBuildBrepList(list, b), 0);
    ASSERT_EQ(slCountBrepList(list), 2);
    ASSERT_NE(list->brep, nullptr);
    ASSERT_NE(list->next->brep, nullptr);
    EXPECT_NEAR(slVolumeBrep(list->brep), 8, 1e-12);
    EXPECT_NEAR(slVolumeBrep(list->next->brep), 1, 1e-12);
    for (tagBrepLists* n = list; n; n = n->next) {
        breptest::ExpectClosedSolid(n->brep);
        EXPECT_EQ(n->brep->fcnt, 12);
        EXPECT_EQ(n->brep->vcnt, 8);
        EXPECT_EQ(slCountObjBrep(n->brep), 1);
    }
    EXPECT_GE(list->brep->minmax.xmin, 10 - 0.01 - 1e-12);
    // The source is left whole, every mark back at 1.
    for (int32_t k = 0; k < b->fcnt; ++k)
        EXPECT_EQ(b->ftbl[k].mark, 1);
    for (int32_t k = 0; k < b->vcnt; ++k)
        EXPECT_EQ(b->vtbl[k].mark, 1);
    for (tagBrepLists* n = list; n; n = n->next)
        slDestroyBrep(n->brep);
    EXPECT_EQ(slDestroyBrepList(list), nullptr);
    EXPECT_EQ(slCountBrepList(nullptr), 0);
}

TEST(BrepList, MarksThatDoNotSplitIntoPiecesAreRefused) {
    Solid b;
    MakeTwoBoxes(b);
    tagBrepLists* list = slCreateBrepList();
    // A facet out of use is never reached by a piece.
    b->ftbl[5].mark = 0;
    EXPECT_EQ(slBuildBrepList(list, b), -1);
    EXPECT_EQ(list->brep, nullptr);
    EXPECT_EQ(list->next, nullptr);
    EXPECT_EQ(b->ftbl[5].mark, 0);
    EXPECT_EQ(b->ftbl[4].mark, 1);
    EXPECT_EQ(b->wtbl[0].mark, 1);
    EXPECT_EQ(slBuildBrepList(nullptr, b), -1);
    EXPECT_EQ(slBuildBrepList(list, nullptr), -1);
    EXPECT_EQ(slCountObjBrep(nullptr), -201);
    slDestroyBrepList(list);
}

TEST(BrepList, FacetSetConvertsAsOneMesh) {
    Mesh m;
    breptest::AddBox(m, {0, 0, 0}, {2, 3, 4});
    tagfacets* set = slConvFacetToFacets(m);
    ASSERT_NE(set, nullptr);
    Solid b;
    EXPECT_EQ(slCnvFacetsToBrep(b, set), 0);
    breptest::ExpectClosedSolid(b);
    EXPECT_NEAR(slVolumeBrep(b), 24, 1e-12);
    EXPECT_EQ(slCnvFacetsToBrep(nullptr, set), -1);
    EXPECT_EQ(slCnvFacetsToBrep(b, nullptr), -1);
    slDestroyFacets(set);
}

} // namespace

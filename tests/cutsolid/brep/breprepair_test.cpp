// Edge usage of a failed conversion and the T-junction repair of the working mesh.
#include "cutsolid/brep/brepconvert.h"

#include <gtest/gtest.h>

#include "brepfixtures.h"

using namespace breptest;
using namespace cutsolid::brep;

namespace {

// The box [0, 2]^3 whose +x face carries a vertex M = (2, 1, 2) in the middle of its top side, which the
// top face's triangle along that side does not have: a T-junction.
void AddTJunctionBox(SLfacet* m) {
    const qxpos p[8] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0},
                        {0, 0, 2}, {2, 0, 2}, {2, 2, 2}, {0, 2, 2}};
    const int quads[5][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 4, 7, 3}};
    for (const auto& q : quads) {
        AddTriangle(m, p[q[0]], p[q[1]], p[q[2]]);
        AddTriangle(m, p[q[0]], p[q[2]], p[q[3]]);
    }
    const qxpos M = {2, 1, 2};
    AddTriangle(m, p[1], p[2], p[6]);
    AddTriangle(m, p[1], p[6], M);
    AddTriangle(m, p[1], M, p[5]);
}

TEST(BrepRepair, SplitsTheTriangleOnTheLongSegment) {
    Mesh m;
    AddTJunctionBox(m);
    Solid b;
    EXPECT_EQ(slCnvFacetToBrep(b, m), -202); // the open side alone is refused

    BrepAttempt a;
    ASSERT_EQ(AttemptConversion(m, a), -202);
    std::vector<EdgeUse> usage;
    ASSERT_EQ(FillEdgeUsage(a, usage), 0);
    int boundary = 0;
    for (const EdgeUse& u : usage)
        boundary += (u.count[0] > 0) != (u.count[1] > 0);
    EXPECT_EQ(boundary, 3);

    const long before = slCountFacet(m);
    ASSERT_EQ(RepairTJunctions(m, a, usage), 0);
    EXPECT_EQ(slCountFacet(m), before + 1);
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
    EXPECT_EQ(b->vcnt, 9);
    EXPECT_EQ(b->fcnt, 14);
    ExpectClosedSolid(b);
}

TEST(BrepRepair, LeavesAMeshWithoutJunctionsAlone) {
    Mesh m;
    AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}); // the shared side twice in one direction
    BrepAttempt a;
    ASSERT_EQ(AttemptConversion(m, a), -2000);
    std::vector<EdgeUse> usage;
    ASSERT_EQ(FillEdgeUsage(a, usage), 0);
    const std::vector<Tri> before = Triangles(m);
    ASSERT_EQ(RepairTJunctions(m, a, usage), 0);
    EXPECT_EQ(Triangles(m), before);
}

TEST(BrepRepair, UsageCountsEachDirection) {
    Mesh m;
    for (int i = 0; i < 5; ++i)
        AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0.5, 1.0 + i, 0.1 * i});
    AddTriangle(m, {1, 0, 0}, {0, 0, 0}, {0.5, -1, 0});
    BrepAttempt a;
    ASSERT_EQ(AttemptConversion(m, a), -2000);
    std::vector<EdgeUse> usage;
    ASSERT_EQ(FillEdgeUsage(a, usage), 0);
    const EdgeUse& shared = usage[a.facets[0].wel[0]];
    EXPECT_EQ(shared.count[0] + shared.count[1], 6);
    EXPECT_EQ(std::max(shared.count[0], shared.count[1]), 5);
    AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0.5, 9, 9});
    ASSERT_EQ(AttemptConversion(m, a), -2000);
    EXPECT_EQ(FillEdgeUsage(a, usage), -3000);
}

TEST(BrepRepair, PairingAloneDoesNotMakeASolid) {
    // A triangle and its reverse pair every side, but the topology check refuses the folded loops.
    Mesh m;
    AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddTriangle(m, {1, 0, 0}, {0, 0, 0}, {0, 1, 0});
    BrepAttempt a;
    EXPECT_EQ(AttemptConversion(m, a), 0);
    Solid b;
    EXPECT_EQ(slCnvFacetToBrep(b, m), -202);
}

} // namespace

// Transforms, conversions, numbering, smoothing, fan tessellation and the inside test.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cutsolid/facets/meshcheck.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"

namespace {

// Builds the closed box as a facet set, with a unit normal worked out from the winding of each
// triangle and colour 1 for all of them. The set is sized from the triangle count first, and i
// then fills the slots in order, 0 to 11 for a box. The caller owns the result and frees it with
// slDestroyFacets.
tagfacets* CubeSet(qxpos lo, qxpos hi) {
    const auto tris = meshcheck::BoxTriangles(lo, hi);
    tagfacets* set = slCreateFacets(static_cast<long>(tris.size()));
    long i = 0;
    for (auto t : tris) {
        qxpos n = meshcheck::UnitNormal(t);
        slInputFposAryFacets(set, i++, t.data(), &n, 1, 0);
    }
    return set;
}

TEST(FacetTransform, RotationTurnsPointsNormalsAndSphereAndKeepsTheSolidClosed) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {2, 1, 1});
    slSetMinMaxFacet(mesh);
    slMakeSphere4Facet(mesh);
    tagSLm4x4s rot;
    slM4x4pRotZ(&rot, std::acos(-1.0) / 2); // row vectors: (1, 0, 0) turns to (0, -1, 0)
    // Row vectors keep the shift in the fourth row, so this moves z by 5 after the turn.
    rot.m[3][2] = 5;
    ASSERT_EQ(slMultiM4x4Facet(mesh, &rot), 0);
    // The turn sends (x, y) to (y, -x): the box 2 x 1 x 1 then spans x 0..1, y -2..0 and z 5..6. A
    // mesh's box is padded by 0.01 on each side, hence -2.01, 1.01 and 4.99.
    EXPECT_NEAR(mesh->min.y, -2.01, 1e-9);
    EXPECT_NEAR(mesh->max.x, 1.01, 1e-9);
    EXPECT_NEAR(mesh->min.z, 4.99, 1e-9);
    // The centre (1, 0.5, 0.5) goes through the same matrix to (0.5, -1, 5.5); no new sphere is
    // asked for in between.
    EXPECT_NEAR(mesh->sphereCenter.y, -1.0, 1e-9);
    EXPECT_NEAR(mesh->sphereCenter.z, 5.5, 1e-9);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    // Normals must turn with the points. If just the points moved, the volume would still be 2 but
    // the winding would disagree with the stored normals.
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(slVolumeFacet(mesh), 2.0, 1e-9);
    EXPECT_EQ(slMultiM4x4Facet(nullptr, &rot), -1);

    ASSERT_EQ(slTransFacet(mesh, qxpos{1, 1, 1}), 0);
    // Continues from the turned mesh: sphere centre x 0.5 + 1, and padded top 6.01 + 1 = 7.01.
    EXPECT_NEAR(mesh->sphereCenter.x, 1.5, 1e-9);
    EXPECT_NEAR(mesh->max.z, 7.01, 1e-9);
    // The two moves report a null mesh with different codes, -1 for the matrix and -626 for the
    // shift.
    EXPECT_EQ(slTransFacet(nullptr, qxpos{1, 1, 1}), -626);
    slDestroyFacet(mesh);
}

TEST(FacetTransform, SetTransformsAndScaleKeepNormalsWhereTheySay) {
    tagfacets* set = CubeSet({0, 0, 0}, {1, 1, 1});
    tagSLm4x4s rot;
    // Half a turn about x negates y and z, so the unit cube ends at y -1..0 and z -1..0. Unlike a
    // mesh, a set has no padding around its box, which is why the bounds are exact here.
    slM4x4pRotX(&rot, std::acos(-1.0));
    ASSERT_EQ(slMultiM4x4Facets(set, &rot), 0);
    EXPECT_NEAR(set->min.y, -1.0, 1e-12);
    EXPECT_NEAR(set->max.z, 0.0, 1e-12);
    auto tris = meshcheck::Triangles(set);
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_EQ(slMultiM4x4Facets(set, nullptr), -1);

    ASSERT_EQ(slScaleFacets(set, 3.0), 0);
    EXPECT_NEAR(set->min.y, -3.0, 1e-12);
    tris = meshcheck::Triangles(set);
    EXPECT_NEAR(std::fabs(meshcheck::SignedVolume(tris)), 27.0, 1e-9);
    // The cube's normals lie along an axis, so the absolute components of a unit normal sum to 1.
    // A normal scaled along with the points would give 3.
    EXPECT_NEAR(std::fabs(tris[0].n[0].x) + std::fabs(tris[0].n[0].y) + std::fabs(tris[0].n[0].z), 1.0, 1e-6);
    const qxpos before = set->min;
    // A zero factor would flatten the solid to a point. It is refused before anything changes, so
    // the box is compared exactly with the copy taken before the call.
    EXPECT_EQ(slScaleFacets(set, 0.0), -1);
    EXPECT_EQ(set->min.y, before.y);
    ASSERT_EQ(slTransFacets(set, qxpos{0, 10, 0}), 0);
    // The refused scale left min.y at -3, and -3 + 10 = 7.
    EXPECT_NEAR(set->min.y, 7.0, 1e-12);
    slDestroyFacets(set);
}

TEST(FacetConvert, SetToMeshReversesAndMeshToSetKeepsListOrder) {
    tagfacets* set = CubeSet({0, 0, 0}, {1, 1, 1});
    // Each triangle carries its own index as its colour, so its place can still be read after the
    // conversions reorder the list.
    for (int i = 0; i < 12; ++i)
        set->colors[i] = static_cast<uint8_t>(i);
    SLfacet* mesh = slConvFacetsToFacet(set);
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(slCountFacet(mesh), 12);
    // The mesh list ends up with the last triangle of the set, colour 11, at its head.
    EXPECT_EQ(mesh->head->pack[0].color, 11);
    // Conversion also fills the mesh's box, with the 0.01 padding that meshes have.
    EXPECT_NEAR(mesh->max.x, 1.01, 1e-12);
    EXPECT_TRUE(meshcheck::IsClosed(meshcheck::Triangles(mesh)));
    tagfacets* back = slConvFacetToFacets(mesh);
    ASSERT_NE(back, nullptr);
    const auto a = meshcheck::Triangles(set);
    const auto b = meshcheck::Triangles(back);
    // Going back to a set walks the list from its head, so the reversal is kept and not undone:
    // slot 0 of the new set holds triangle 11 of the first one, slot 11 holds triangle 0.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(b[i].colour, 11 - i);
        EXPECT_EQ(b[i].v[2].x, a[11 - i].v[2].x);
        // Normals pass through the three-decimal decode table.
        EXPECT_NEAR(b[i].n[0].z, a[11 - i].n[0].z, 1e-3);
    }
    EXPECT_EQ(slConvFacetsToFacet(nullptr), nullptr);
    EXPECT_EQ(slConvFacetToFacets(nullptr), nullptr);
    ASSERT_EQ(slNumberingFacetList(mesh), 0);
    // Numbers start at 1 at the head of the list. The twelfth entry is the last one, and a number
    // past the end finds nothing.
    EXPECT_EQ(slGetFacetListFromID(mesh, 1), mesh->head);
    EXPECT_EQ(slGetFacetListFromID(mesh, 12)->next, nullptr);
    EXPECT_EQ(slGetFacetListFromID(mesh, 13), nullptr);
    slDestroyFacets(back);
    slDestroyFacet(mesh);
    slDestroyFacets(set);
}

TEST(FacetTess, PolygonsBecomeFansWithTheirColour) {
    SLfacet* mesh = slCreateFacet();
    // A unit square as one four-cornered facet with a single normal and colour 9. It splits into
    // two triangles that share q0.
    qxpos v[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    qxpos n{0, 0, 1};
    slAddFacet(mesh, v, &n, 4, 9, 0);
    ASSERT_EQ(slTessFacet(mesh), 0);
    ASSERT_EQ(slCountFacet(mesh), 2);
    const tagfacetlist* t0 = mesh->head;
    const tagfacetlist* t1 = t0->next;
    EXPECT_EQ(t0->vtx[1].x, 1.0); // (q0, q2, q3) first
    EXPECT_EQ(t0->vtx[1].y, 1.0);
    EXPECT_EQ(t0->vtx[2].x, 0.0);
    EXPECT_EQ(t1->vtx[1].x, 1.0); // then (q0, q1, q2)
    EXPECT_EQ(t1->vtx[1].y, 0.0);
    EXPECT_EQ(t0->pack[0].color, 9);
    // Both triangles take over the polygon's normal at each corner; a component of 1 is packed as
    // 127.
    EXPECT_EQ(t1->pack[2].nz, 127);
    // Half the diagonal of the unit square, sqrt(2) / 2 = sqrt(0.5). The sphere is in place after
    // the split without a separate call to make it.
    EXPECT_NEAR(mesh->sphereRadius, std::sqrt(0.5), 1e-6);
    SLfacet* empty = slCreateFacet();
    // A mesh without facets is an error here just like a null one, not an empty success.
    EXPECT_EQ(slTessFacet(empty), -1);
    EXPECT_EQ(slTessFacet(nullptr), -1);
    slDestroyFacet(empty);
    slDestroyFacet(mesh);
}

TEST(FacetSmooth, NormalsMergeOnlyAcrossFacesWithinTheAngle) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    // Neighbouring faces of a cube meet at exactly 90 degrees. The limit itself does not count as
    // within the angle, so every corner keeps its plain face normal.
    ASSERT_EQ(slSmoothFacet(mesh, 90), 0);
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        const qxpos g = slGetNrmFacet(p, 1);
        for (int k = 0; k < 3; ++k) {
            // Packing cuts towards zero instead of rounding, so the expected value must be
            // truncated the same way.
            EXPECT_EQ(p->pack[k].nx, static_cast<int8_t>(std::trunc(g.x * 127)));
            EXPECT_EQ(p->pack[k].nz, static_cast<int8_t>(std::trunc(g.z * 127)));
        }
    }
    // One degree more lets all three faces at a corner merge.
    ASSERT_EQ(slSmoothFacet(mesh, 91), 0);
    // At a corner every face normal around it is summed (two triangles of one face count twice).
    for (const tagfacetlist* p = mesh->head; p; p = p->next)
        for (int k = 0; k < 3; ++k) {
            // Dividing by 127 undoes the packing. With two triangles each from the x and y faces
            // and one from z, the sum (2, 2, 1) has the unit form (0.667, 0.667, 0.333) and packs
            // to (84, 84, 42). The weights vary from corner to corner, so just the outward
            // direction and three nonzero components are checked.
            const qxpos n{p->pack[k].nx / 127.0, p->pack[k].ny / 127.0, p->pack[k].nz / 127.0};
            const qxpos dir{p->vtx[k].x - 0.5, p->vtx[k].y - 0.5, p->vtx[k].z - 0.5};
            EXPECT_GT(meshcheck::Dot(n, dir), 0.0);
            EXPECT_NE(p->pack[k].nx, 0);
            EXPECT_NE(p->pack[k].ny, 0);
            EXPECT_NE(p->pack[k].nz, 0);
        }
    slDestroyFacet(mesh);
}

TEST(FacetSmooth, NearbyVerticesMergeBelowOneTenThousandth) {
    // Two triangles folded along x at 30 degrees; their shared edge is given twice, once shifted by d.
    for (const auto& [d, merged] : {std::pair{5e-5, true}, std::pair{2e-4, false}}) {
        SLfacet* mesh = slCreateFacet();
        // 0.5236 radians is 30 degrees, well within the 45 given to slSmoothFacet, so the distance
        // between the vertices alone decides whether the normals merge.
        const double c = std::cos(0.5236), s = std::sin(0.5236);
        qxpos a[3] = {{0, 0, 0}, {100, 0, 0}, {50, 1, 0}};
        // b runs along the shared edge in the opposite direction, as neighbours in a solid do. Its
        // corner 0 therefore lies at distance d from corner 1 of a.
        qxpos b[3] = {{100, -d, 0}, {0, -d, 0}, {50, -c, s}};
        // The cross products are passed at their raw length of about 100; the packed result still
        // has to come from unit normals.
        qxpos na = meshcheck::Cross(meshcheck::Sub(a[1], a[0]), meshcheck::Sub(a[2], a[0]));
        qxpos nb = meshcheck::Cross(meshcheck::Sub(b[1], b[0]), meshcheck::Sub(b[2], b[0]));
        slAddFacet(mesh, a, &na, 3, 0, 0);
        slAddFacet(mesh, b, &nb, 3, 0, 0);
        ASSERT_EQ(slSmoothFacet(mesh, 45), 0);
        const tagfacetlist* first = mesh->head;          // b
        // Facets are added at the front, so b, added last, is the head. Unmerged, 0.5 * 127 = 63.5
        // is cut to 63. Merged with (0, 0, 1), the sum (0, 0.5, 1.866) has a unit y of about 0.26,
        // which packs to about 32.
        EXPECT_EQ(first->pack[0].ny != 63, merged) << d; // 63: its own face normal (0, 0.5, 0.866)
        slDestroyFacet(mesh);
    }
}

struct InsideCase {
    qxpos p;
    bool inside;
};

TEST(FacetInside, SolidAngleSumSeparatesInsideFromOutside) {
    tagfacets* set = CubeSet({0, 0, 0}, {1, 1, 1});
    // The boundary belongs to the solid: the corner (1, 1, 1) and the edge point (0.5, 0, 0) count
    // as inside. There is no slack around it, since a point 1e-9 above the top face is already
    // outside.
    const InsideCase cases[] = {{{0.5, 0.5, 0.5}, true},
                                {{0.1, 0.9, 0.2}, true},
                                {{2.5, 0.5, 0.5}, false},
                                {{0.5, 0.5, -2}, false},
                                {{1, 1, 1}, true},
                                {{0.5, 0, 0}, true},
                                {{-0.001, 0.5, 0.5}, false},
                                // On a face, off its triangles' edges: the point's own triangle, whose
                                // normal test gives 0, adds a half sphere.
                                {{0.3, 0.6, 1}, true},
                                {{0, 0.4, 0.7}, true},
                                {{0.5, 0.5, 1 + 1e-9}, false},
                                {{0.5, 0.5, 1 - 1e-9}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(slIsInsideFacetsSphereProjection(set, c.p), c.inside)
            << c.p.x << " " << c.p.y << " " << c.p.z;
    // A mirror turns the triangles' winding against their normals; the test goes by the normals.
    tagSLm4x4s mirror{};
    // Negating x moves the cube to x -1..0, so the two probes below swap their answers compared
    // with the cube before the mirror.
    mirror.m[0][0] = -1;
    mirror.m[1][1] = mirror.m[2][2] = mirror.m[3][3] = 1;
    ASSERT_EQ(slMultiM4x4Facets(set, &mirror), 0);
    EXPECT_TRUE(slIsInsideFacetsSphereProjection(set, qxpos{-0.5, 0.5, 0.5}));
    EXPECT_FALSE(slIsInsideFacetsSphereProjection(set, qxpos{0.5, 0.5, 0.5}));
    tagfacets* empty = slCreateFacets(0);
    // With no triangles there is no solid angle to add, so no point is inside.
    EXPECT_FALSE(slIsInsideFacetsSphereProjection(empty, qxpos{0, 0, 0}));
    slDestroyFacets(empty);
    slDestroyFacets(set);
    // Sets read from STL files that write zero facet normals hold no normal to go by: each triangle
    // then faces the way its winding turns. Taken as facing the point, every triangle added its solid
    // angle, and a point just outside, which sees nearly half the sphere in front of it and as much
    // behind, was taken for inside.
    tagfacets* plain = CubeSet({0, 0, 0}, {1, 1, 1});
    // Normals are stored in blocks, each with its own length, so they are cleared block by block.
    // The points stay as they are and their winding still faces outwards.
    for (int32_t b = 0; b < plain->blockCount; ++b)
        std::fill(plain->nrmBlocks[b], plain->nrmBlocks[b] + plain->blockSizes[b], 0.0f);
    // The same table is used again: falling back on the winding must give the answers that the
    // normals gave, boundary points included.
    for (const auto& c : cases)
        EXPECT_EQ(slIsInsideFacetsSphereProjection(plain, c.p), c.inside)
            << "zero normals: " << c.p.x << " " << c.p.y << " " << c.p.z;
    EXPECT_FALSE(slIsInsideFacetsSphereProjection(plain, qxpos{0.5, 0.5, 1.01}));
    EXPECT_FALSE(slIsInsideFacetsSphereProjection(plain, qxpos{0.5, -0.01, 0.5}));
    slDestroyFacets(plain);
}

// A mesh or set that owns a bounding-volume tree is moved: its box and the collisions answered after
// it (callers build a tree when there is none) follow the triangles, not the place where the tree was
// built.
struct TreeMoveCase {
    const char* name;
    // Plain function pointers, so the lambdas in the table must not capture anything. The moves
    // report success with 0.
    long (*moveSet)(tagfacets*);
    long (*moveMesh)(SLfacet*); // null: no mesh form
    qxpos lo, hi;               // the cube's box afterwards
    qxpos probeLo, probeHi;     // a small box across one of the new faces
};

// A reset matrix plus 10 in the first column of the fourth row: for row vectors this adds 10 to x
// and leaves y and z alone.
tagSLm4x4s ShiftX10() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[3][0] = 10;
    return m;
}

class FacetTreeMove : public ::testing::TestWithParam<TreeMoveCase> {};

TEST_P(FacetTreeMove, TreeFollowsTheMovedTriangles) {
    const TreeMoveCase& c = GetParam();
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    // The probe straddles a face of the cube at its new place. After the shift, for example,
    // 10.5..11.5 crosses the face x = 11.
    tagfacets* probe = CubeSet(c.probeLo, c.probeHi);
    // Across the cube's face x = 1 before the move; the moved cube no longer reaches it.
    tagfacets* old = CubeSet({0.5, 0.2, 0.2}, {1.5, 0.8, 0.8});
    ASSERT_EQ(slBuildAABBTreeModelFacets(probe), 0);
    ASSERT_EQ(slBuildAABBTreeModelFacets(old), 0);

    tagfacets* set = CubeSet({0, 0, 0}, {1, 1, 1});
    // The tree must exist before the move; built afterwards, it could not show whether old boxes
    // survive in it.
    ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    ASSERT_EQ(c.moveSet(set), 0);
    qxpos mn, mx;
    ASSERT_EQ(slGetMinMaxFacets(&mn, &mx, set), 0);
    EXPECT_NEAR(mn.x, c.lo.x, 1e-9);
    EXPECT_NEAR(mx.x, c.hi.x, 1e-9);
    EXPECT_NEAR(mx.z, c.hi.z, 1e-9);
    ASSERT_EQ(slMakeSphere4Facets(set), 0);
    EXPECT_NEAR(set->sphereCenter.x, (c.lo.x + c.hi.x) / 2, 1e-9);
    // A move may either update the tree or drop it. A tree that was kept is used as it stands, so
    // stale boxes in it would show up in the two collision counts below.
    if (set->tree == nullptr) ASSERT_EQ(slBuildAABBTreeModelFacets(set), 0);
    EXPECT_GT(slCollisionFacetsXFacets(set, probe, &identity, &identity, 0.0), 0);
    // Collisions are between surfaces. After scaling by 3 the old box lies wholly within the cube
    // 0..3, yet no triangles cross and the count is 0.
    EXPECT_EQ(slCollisionFacetsXFacets(set, old, &identity, &identity, 0.0), 0);
    slDestroyFacets(set);
    slDestroyFacets(probe);
    slDestroyFacets(old);

    // The scale case has no mesh form. Everything made so far has been freed by this point, so
    // leaving early is fine.
    if (c.moveMesh == nullptr) return;
    SLfacet* mesh = slCreateFacet();
    SLfacet* meshProbe = slCreateFacet();
    SLfacet* meshOld = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    meshcheck::AddBox(meshProbe, c.probeLo, c.probeHi);
    meshcheck::AddBox(meshOld, {0.5, 0.2, 0.2}, {1.5, 0.8, 0.8});
    // All three meshes get their trees before the move, as the sets did above.
    for (SLfacet* m : {mesh, meshProbe, meshOld})
        ASSERT_EQ(slBuildAABBTreeModelFacet(m), 0);
    ASSERT_EQ(c.moveMesh(mesh), 0);
    if (mesh->tree == nullptr) ASSERT_EQ(slBuildAABBTreeModelFacet(mesh), 0);
    EXPECT_GT(slCollisionFacetXFacet(mesh, meshProbe, &identity, &identity, 0.0), 0);
    EXPECT_EQ(slCollisionFacetXFacet(mesh, meshOld, &identity, &identity, 0.0), 0);
    for (SLfacet* m : {mesh, meshProbe, meshOld})
        slDestroyFacet(m);
}

// The shift and the matrix describe the same move in two ways, so they share box and probe.
// Scaling by 3 takes the cube 0..1 to 0..3, and its probe 2.5..3.5 crosses the new face x = 3. The
// names become part of the test names.
INSTANTIATE_TEST_SUITE_P(
    Moves, FacetTreeMove,
    ::testing::Values(
        TreeMoveCase{"shift", [](tagfacets* s) { return slTransFacets(s, qxpos{10, 0, 0}); },
                     [](SLfacet* m) { return slTransFacet(m, qxpos{10, 0, 0}); }, {10, 0, 0}, {11, 1, 1},
                     {10.5, 0.2, 0.2}, {11.5, 0.8, 0.8}},
        TreeMoveCase{"matrix",
                     [](tagfacets* s) {
                         const tagSLm4x4s m = ShiftX10();
                         return slMultiM4x4Facets(s, &m);
                     },
                     [](SLfacet* mesh) {
                         tagSLm4x4s m = ShiftX10();
                         return slMultiM4x4Facet(mesh, &m);
                     },
                     {10, 0, 0}, {11, 1, 1}, {10.5, 0.2, 0.2}, {11.5, 0.8, 0.8}},
        TreeMoveCase{"scale", [](tagfacets* s) { return slScaleFacets(s, 3.0); }, nullptr, {0, 0, 0}, {3, 3, 3},
                     {2.5, 1.2, 1.2}, {3.5, 1.8, 1.8}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

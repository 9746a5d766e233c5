// Mesh to B-rep and back: shared vertices and edges, orientation, refusals of open and non-manifold meshes.
#include "cutsolid/slbrep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brepfixtures.h"
#include "cutsolid/slfacets.h"

using namespace breptest;

namespace {

TEST(BrepFromMesh, ClosedBoxSharesVerticesAndEdgesAndConvertsBack) {
    Mesh box;
    ASSERT_EQ(slBuildFacetBox(box, 1, 2, 3, 7, {1, 1, 1}), 0);
    const std::vector<Tri> before = Triangles(box);
    Solid b;
    ASSERT_EQ(slCnvFacetToBrep(b, box), 0);
    // Twelve triangles have 36 sides and two share each edge, so 18 edges remain; with 8 vertices
    // this satisfies Euler's rule for a closed body: 8 - 18 + 12 = 2.
    EXPECT_EQ(b->vcnt, 8);
    EXPECT_EQ(b->wcnt, 18);
    EXPECT_EQ(b->fcnt, 12);
    ExpectClosedSolid(b);
    EXPECT_EQ(Triangles(box), before); // the input is not changed
    // Boxes and plane normals are computed: the solid's box is the mesh extent widened by 0.01.
    EXPECT_NEAR(b->minmax.xmin, 0.49, 1e-12);
    EXPECT_NEAR(b->minmax.zmax, 2.51, 1e-12);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        const qxpos n = brGETnormal_of_facet(b, &f, 1);
        EXPECT_NEAR(Dist(n, f.nrm), 0, 1e-12);
        EXPECT_EQ(brFacetColor(f), 7);
        for (int i = 0; i < 3; ++i) {
            const qxpos& p = b->vtbl[f.vrtx[i]].pos;
            EXPECT_TRUE(p.x >= f.minmax.xmin && p.x <= f.minmax.xmax && p.z >= f.minmax.zmin &&
                        p.z <= f.minmax.zmax);
        }
    }

    Mesh back;
    ASSERT_EQ(slCnvBrepToFacet(back, b), 0);
    // Both lists are sorted because the way back reverses the facet order; only the set of
    // triangles has to match.
    EXPECT_EQ(Sorted(Triangles(back)), Sorted(before));
    // One triangle per facet, in reverse facet order.
    const tagfacetlist* p = back->head;
    // The mesh list and the facet table are walked in step, the table from its end. The null check
    // comes before each dereference, and p must be null afterwards, so a surplus triangle is
    // noticed too.
    for (int32_t k = b->fcnt - 1; k >= 0; --k, p = p->next) {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Dist(p->vtx[0], b->vtbl[b->ftbl[k].vrtx[0]].pos), 0);
    }
    EXPECT_EQ(p, nullptr);
    EXPECT_NEAR(back->min.x, 0.49, 1e-12);
}

TEST(BrepFromMesh, CylinderOfSmoothSidesIsClosed) {
    Mesh cyl;
    ASSERT_EQ(slBuildFacetCylinder(cyl, 10, 10, 10, 2, 16, {0, 0, 0}), 0);
    Solid b;
    ASSERT_EQ(slCnvFacetToBrep(b, cyl), 0);
    // Sixteen sides give two rims of 16 vertices and no cap centres: 32 sides' triangles plus 14
    // in each cap make 60 facets, and 60 * 3 / 2 = 90 edges.
    EXPECT_EQ(b->vcnt, 32);
    EXPECT_EQ(b->fcnt, 4 * 16 - 4);
    EXPECT_EQ(b->wcnt, 6 * 16 - 6);
    ExpectClosedSolid(b);
    Mesh back;
    ASSERT_EQ(slCnvBrepToFacet(back, b), 0);
    EXPECT_EQ(Sorted(Triangles(back)), Sorted(Triangles(cyl)));
}

TEST(BrepFromMesh, BrepToMeshKeepsEveryPackedNormal) {
    // Oblique normals whose bytes the shared decode table does not hold exactly.
    Mesh m;
    qxpos n = {0.1, -0.5, 0.86};
    AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 5, &n);
    Solid b;
    // The solid is put together by hand with one facet, three vertices and no edges, which is all
    // the way back to a mesh needs here. The packed normals are copied from a real mesh triangle.
    ASSERT_EQ(brADDfacet(b, 1), 0);
    ASSERT_EQ(brADDvrtx(b, 3), 0);
    for (int i = 0; i < 3; ++i) {
        b->ftbl[0].vrtx[i] = i;
        b->vtbl[i].pos = m->head->vtx[i];
        b->ftbl[0].vnrm[i] = {m->head->pack[i].nx, m->head->pack[i].ny, m->head->pack[i].nz, 0};
    }
    brSetFacetColor(b->ftbl[0], 5);
    // One byte of corner 1 runs through all 255 values from -127 to 127 and must come back
    // unchanged each time, while corner 0 keeps its own normal. A new mesh per step keeps the
    // results apart.
    for (int s = -127; s <= 127; ++s) {
        b->ftbl[0].vnrm[1].x = static_cast<signed char>(s);
        Mesh back;
        ASSERT_EQ(slCnvBrepToFacet(back, b), 0);
        EXPECT_EQ(back->head->pack[1].nx, s);
        EXPECT_EQ(back->head->pack[0].ny, m->head->pack[0].ny);
        EXPECT_EQ(back->head->pack[0].color, 5);
    }
}

TEST(BrepFromMesh, RefusesOpenAndNonManifoldMeshes) {
    struct Case {
        const char* what;
        void (*build)(SLfacet*);
        long expected;
    } cases[] = {
        {"box without one triangle",
         [](SLfacet* m) {
             AddBox(m, {0, 0, 0}, {1, 1, 1});
             // The first triangle is unlinked and given to a temporary list for release. Its next
             // pointer must be cleared first, or that list would also hold the rest of the box.
             tagfacetlist* gone = m->head;
             m->head = gone->next;
             gone->next = nullptr;
             SLfacet one{};
             one.head = gone;
             slResetFacet(&one);
         },
         -202},
        {"single triangle",
         [](SLfacet* m) {
             AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
         },
         -202},
        {"a triangle and its reverse: paired, but its loops fold back on themselves",
         [](SLfacet* m) {
             // The first triangle walks 0-1, 1-2, 2-0 and the second 1-0, 0-2, 2-1, so each side
             // does have an opposite partner; pairing alone is not enough to be accepted.
             AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
             AddTriangle(m, {1, 0, 0}, {0, 0, 0}, {0, 1, 0});
         },
         -202},
        {"box with a triangle twice",
         [](SLfacet* m) {
             AddBox(m, {0, 0, 0}, {1, 1, 1});
             AddTriangle(m, {0, 0, 1}, {1, 0, 1}, {1, 1, 1});
         },
         -2000},
        {"three triangles on one side, two in the same direction",
         [](SLfacet* m) {
             AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0.5, 1, 0});
             AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0.5, 0, 1});
             AddTriangle(m, {1, 0, 0}, {0, 0, 0}, {0.5, -1, 0});
         },
         -2000},
        {"six triangles on one side in the same direction",
         [](SLfacet* m) {
             // The angles run from 0 to 2.5 radians, less than half a turn, so the six third
             // corners are all different and only the side on the x axis is shared.
             for (int i = 0; i < 6; ++i) {
                 const double a = i * 0.5;
                 AddTriangle(m, {0, 0, 0}, {1, 0, 0}, {0.5, std::cos(a), std::sin(a)});
             }
         },
         -3000},
        {"normals at right angles keep a reversed triangle reversed",
         [](SLfacet* m) {
             AddBox(m, {0, 0, 0}, {1, 1, 1});
             tagfacetlist* t = m->head;
             // The swap reverses the triangle, and normals lying in its plane have no component
             // along the face normal to say so. It stays reversed and walks its sides in the same
             // direction as its neighbours.
             std::swap(t->vtx[1], t->vtx[2]);
             for (int i = 0; i < 3; ++i)
                 t->pack[i] = {0, 127, 0, 3}; // in the face plane
         },
         -2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        c.build(m);
        Solid b;
        EXPECT_EQ(slCnvFacetToBrep(b, m), c.expected);
        // A refusal must leave the solid empty, with no half-built facet table.
        EXPECT_EQ(b->fcnt, 0);
        EXPECT_EQ(b->ftbl, nullptr);
    }
}

TEST(BrepFromMesh, StoredNormalsDecideOrientationAndSliversAreDropped) {
    // A triangle listed against its outward normals is turned round.
    Mesh m;
    AddBox(m, {0, 0, 0}, {1, 1, 1});
    tagfacetlist* t = m->head;
    std::swap(t->vtx[1], t->vtx[2]);
    // A sliver with a side shorter than 0.0001.
    AddTriangle(m, {0.3, 0.3, 1}, {0.3 + 5e-5, 0.3, 1}, {0.6, 0.8, 1});
    Solid b;
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
    // Thirteen triangles go in and twelve facets come out: the sliver adds neither a facet nor an
    // open side.
    EXPECT_EQ(b->fcnt, 12);
    ExpectClosedSolid(b);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        // The computed facet normal must agree with the stored corner normal, which also holds for
        // the swapped triangle only if it was turned round.
        EXPECT_GT(Dot(f.nrm, nrm8tofpos3(f.vnrm[0])), 0.99);
    }
}

// Tetrahedron spanning x in [0, size] whose apex corners sit on the border between buckets 49 and 50 of
// the vertex grid; each triangle gets its own copy of them, jittered by `jitter` across the border.
void AddJitteredTetrahedron(SLfacet* m, double size, double jitter) {
    // The grid reaches 0.001 beyond the mesh at both ends and has 100 buckets, so the border comes
    // out at size / 2: for size 10, -0.001 + 50 * 0.10002 = 5.
    const double border = -0.001 + 50 * ((size + 0.002) / 100);
    const double s = size / 10;
    const qxpos p0 = {0, 0, 0}, p1 = {size, 0, 0};
    // The parity of k picks the side of the border. p2 is used with 0, 2 and 3 and p3 with 1, 2
    // and 3, so both corners get copies on either side.
    auto p2 = [&](int k) { return qxpos{border + (k % 2 ? jitter : -jitter), 3 * s, 0}; };
    auto p3 = [&](int k) { return qxpos{border + (k % 2 ? -jitter : jitter), 1 * s, 2 * s}; };
    // The four triangles walk each of the six sides once in each direction, so the mesh is closed
    // as soon as the copies merge.
    AddTriangle(m, p0, p2(0), p1);
    AddTriangle(m, p0, p1, p3(1));
    AddTriangle(m, p1, p2(2), p3(2));
    AddTriangle(m, p0, p3(3), p2(3));
}

// Copies closer than 0.0001 are one vertex whatever the size of the mesh: on a small one the 1 % of a
// bucket near its border is narrower than that distance, and on the smallest a bucket is too.
TEST(BrepFromMesh, CoincidentCornersMergeAcrossBucketBorders) {
    // Copies lie twice the jitter apart: 4e-5 gives 8e-5 and merges, 6e-5 gives 1.2e-4 and stays
    // apart, which leaves open sides and -202. The bucket widths are 0.10002, 0.00202 and 0.00007
    // for the three sizes.
    struct Case {
        double size, jitter;
        long expected;
    } cases[] = {{10, 0.0, 0},   {10, 3e-5, 0},  {10, 2e-4, -202}, {0.2, 4e-5, 0},
                 {0.2, 6e-5, -202}, {0.005, 4e-5, 0}, {0.005, 6e-5, -202}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " jitter " << c.jitter);
        Mesh m;
        AddJitteredTetrahedron(m, c.size, c.jitter);
        Solid b;
        ASSERT_EQ(slCnvFacetToBrep(b, m), c.expected);
        if (c.expected == 0) {
            EXPECT_EQ(b->vcnt, 4);
            ExpectClosedSolid(b);
        }
    }
}

TEST(BrepFromMesh, ArgumentsAndEarlierContents) {
    Mesh box;
    AddBox(box, {0, 0, 0}, {1, 1, 1});
    Solid b;
    EXPECT_EQ(slCnvFacetToBrep(nullptr, box), -1);
    EXPECT_EQ(slCnvFacetToBrep(b, nullptr), -1);
    EXPECT_EQ(slCnvBrepToFacet(nullptr, b), -1);
    EXPECT_EQ(slCnvBrepToFacet(box, nullptr), -1);
    Mesh empty;
    EXPECT_LT(slCnvFacetToBrep(b, empty), 0);

    // A second conversion replaces the first (the sanitizer sees any table left behind).
    ASSERT_EQ(slCnvFacetToBrep(b, box), 0);
    ASSERT_EQ(slCnvFacetToBrep(b, box), 0);
    EXPECT_EQ(b->fcnt, 12);

    Mesh bad;
    AddBox(bad, {0, 0, 0}, {1, 1, 1});
    // The solid still holds the twelve facets of the conversion before. A coordinate that is not a
    // number is refused with the code for bad arguments, and the earlier contents go as well.
    bad->head->vtx[0].x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(slCnvFacetToBrep(b, bad), -1);
    EXPECT_EQ(b->fcnt, 0);
}

TEST(BrepFromMesh, SolidBecomesANewFacetSetOfItsFacets) {
    Mesh box;
    ASSERT_EQ(slBuildFacetBox(box, 1, 2, 3, 7, {1, 1, 1}), 0);
    Solid b;
    ASSERT_EQ(slCnvFacetToBrep(b, box), 0);
    tagfacets* set = slCnvBrepToFacets(b);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->triCount, b->fcnt);
    qxpos lo{}, hi{};
    ASSERT_EQ(slGetMinMaxFacets(&lo, &hi, set), 0);
    // These extents are the exact ones, 1 - 1 / 2 = 0.5 and 1 + 3 / 2 = 2.5, without the 0.01
    // margin found in the solid's own box.
    EXPECT_NEAR(lo.x, 0.5, 1e-12);
    EXPECT_NEAR(hi.y, 2.0, 1e-12);
    EXPECT_NEAR(hi.z, 2.5, 1e-12);
    EXPECT_EQ(set->colors[0], 7);
    // The returned set belongs to the caller, so it is released here after the last read.
    slDestroyFacets(set);
    EXPECT_EQ(slCnvBrepToFacets(nullptr), nullptr);
}

} // namespace

TEST(BrepStl, EmptyPathLeavesTheSolid) {
    breptest::Solid b;
    breptest::Mesh m;
    breptest::AddBox(m, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
    const int32_t facets = b->fcnt;
    EXPECT_EQ(slBuildBrepStl(b, L"", 3, {}), -5);
    EXPECT_EQ(slBuildBrepStl(b, nullptr, 3, {}), -5);
    // Unlike a mesh that is refused, a missing path is turned down before the solid is touched:
    // count and topology are as before.
    EXPECT_EQ(b->fcnt, facets);
    EXPECT_EQ(brCHECKtopology(b), nullptr);
}

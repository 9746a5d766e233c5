// Thickening of B-reps and of meshes through a B-rep.
#include "cutsolid/slbrep.h"

#include <gtest/gtest.h>

#include <cmath>

#include "brepfixtures.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

using namespace breptest;

namespace {

qxpos Sign(qxpos p) {
    return {p.x > 0 ? 1.0 : -1.0, p.y > 0 ? 1.0 : -1.0, p.z > 0 ? 1.0 : -1.0};
}

TEST(BrepThick, UnitCubeCornersMoveAlongTheirDiagonals) {
    Mesh cube;
    ASSERT_EQ(slBuildFacetBox(cube, 1, 1, 1, 1, {0, 0, 0}), 0);
    Solid src, dst;
    ASSERT_EQ(slCnvFacetToBrep(src, cube), 0);
    ASSERT_EQ(slThickBrep(dst, src, 0.1), 0);
    ASSERT_EQ(dst->vcnt, 8);
    const double step = 0.1 / std::sqrt(3.0);
    for (int32_t v = 0; v < dst->vcnt; ++v) {
        const qxpos before = src->vtbl[v].pos;
        const qxpos s = Sign(before);
        const qxpos want = {before.x + step * s.x, before.y + step * s.y, before.z + step * s.z};
        EXPECT_NEAR(Dist(dst->vtbl[v].pos, want), 0, 1e-12) << "vertex " << v;
        EXPECT_EQ(std::fabs(before.x), 0.5); // the source is unchanged
    }
    ExpectClosedSolid(dst);
    // The moved solid carries its own boxes and planes.
    EXPECT_NEAR(dst->minmax.xmax, 0.5 + step + 0.01, 1e-12);
    for (int32_t k = 0; k < dst->fcnt; ++k) {
        const tagBrepFacets& f = dst->ftbl[k];
        EXPECT_NEAR(Dist(f.nrm, brGETnormal_of_facet(dst, &f, 1)), 0, 1e-12);
        EXPECT_NEAR(std::fabs(Dot(f.nrm, brGETnormal_of_facet(src, &src->ftbl[k], 1))), 1, 1e-12);
        const qxpos& p = dst->vtbl[f.vrtx[0]].pos;
        EXPECT_TRUE(p.x >= f.minmax.xmin && p.x <= f.minmax.xmax);
    }
    // Inward thickening moves the other way.
    ASSERT_EQ(slThickBrep(dst, src, -0.1), 0);
    EXPECT_NEAR(Dist(dst->vtbl[0].pos, src->vtbl[0].pos), 0.1, 1e-12);
    EXPECT_LT(std::fabs(dst->vtbl[0].pos.x), 0.5);
}

TEST(BrepThick, FacetsWeighByTheirAngleAtTheVertex) {
    // The +x face of a unit cube is four triangles around its centre. Facets weigh by their angle at the
    // vertex, so each face counts by its own corner angle however it is split: every corner still moves
    // along its diagonal (counting facets would tilt the corners toward the split face), the face
    // centre along +x.
    Mesh m;
    const double h = 0.5;
    AddBox(m, {-h, -h, -h}, {h, h, h});
    // Drop the two +x triangles (AddBox adds the x = hi face fifth) and add the four-triangle face.
    SLfacet rest{};
    tagfacetlist** at = &m->head;
    int index = 0;
    const int total = 12;
    while (*at) {
        const int listPosition = total - 1 - index; // the list is newest first
        tagfacetlist* p = *at;
        if (listPosition == 8 || listPosition == 9) {
            *at = p->next;
            p->next = rest.head;
            rest.head = p;
        } else {
            at = &p->next;
        }
        ++index;
    }
    slResetFacet(&rest);
    const qxpos c = {h, 0, 0};
    const qxpos ring[4] = {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}};
    for (int i = 0; i < 4; ++i)
        AddTriangle(m, c, ring[i], ring[(i + 1) % 4]);
    Solid src, dst;
    ASSERT_EQ(slCnvFacetToBrep(src, m), 0);
    ASSERT_EQ(src->fcnt, 14);
    ASSERT_EQ(slThickBrep(dst, src, 0.3), 0);
    for (int32_t v = 0; v < src->vcnt; ++v) {
        const qxpos p = src->vtbl[v].pos;
        qxpos dir;
        if (p.x == h && p.y == 0)
            dir = {1, 0, 0};
        else
            dir = {Sign(p).x / std::sqrt(3.0), Sign(p).y / std::sqrt(3.0), Sign(p).z / std::sqrt(3.0)};
        const qxpos want = {p.x + 0.3 * dir.x, p.y + 0.3 * dir.y, p.z + 0.3 * dir.z};
        EXPECT_NEAR(Dist(dst->vtbl[v].pos, want), 0, 1e-12) << "vertex " << v;
    }
}

TEST(BrepThick, DirectionsComeFromTheFacetsAsTheyLieNow) {
    // A cube stretched three times along z: its faces still meet at right angles, so every corner moves
    // along its diagonal. The stored plane normals only went through the matrix (those of the z faces
    // are three long now), and a solid cut open along a loop has none on its new band: the directions
    // must not weigh by them.
    Mesh cube;
    AddBox(cube, {-1, -1, -1}, {1, 1, 1});
    for (int stale : {0, 1}) {
        SCOPED_TRACE(stale ? "plane normals cleared" : "plane normals through the matrix");
        Solid src, dst;
        ASSERT_EQ(slCnvFacetToBrep(src, cube), 0);
        tagSLm4x4s m{};
        m.m[0][0] = m.m[1][1] = m.m[3][3] = 1;
        m.m[2][2] = 3;
        ASSERT_EQ(slMultMatrixBrep(src, &m), 0);
        if (stale)
            for (int32_t k = 0; k < src->fcnt; ++k)
                src->ftbl[k].nrm = {0, 0, 0};
        ASSERT_EQ(slThickBrep(dst, src, 0.5), 0);
        const double step = 0.5 / std::sqrt(3.0);
        for (int32_t v = 0; v < dst->vcnt; ++v) {
            const qxpos p = src->vtbl[v].pos;
            const qxpos s = Sign(p);
            EXPECT_NEAR(Dist(dst->vtbl[v].pos, {p.x + step * s.x, p.y + step * s.y, p.z + step * s.z}), 0, 1e-12)
                << "vertex " << v;
        }
    }
}

TEST(BrepThick, ArgumentsAndEmptySolid) {
    Solid src, dst;
    EXPECT_EQ(slThickBrep(nullptr, src, 1), -1);
    EXPECT_EQ(slThickBrep(dst, nullptr, 1), -1);
    // Thickening a solid into itself would empty it before it is read.
    Mesh cube;
    AddBox(cube, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slCnvFacetToBrep(dst, cube), 0);
    EXPECT_EQ(slThickBrep(dst, dst, 1), -1);
    EXPECT_EQ(dst->fcnt, 12);
    EXPECT_EQ(slThickBrep(dst, src, 1), 0);
    EXPECT_EQ(dst->vcnt, 0);
    // A vertex that no facet uses stays where it is.
    ASSERT_EQ(brADDvrtx(src, 1), 0);
    src->vtbl[0].pos = {1, 2, 3};
    ASSERT_EQ(slThickBrep(dst, src, 1), 0);
    EXPECT_EQ(Dist(dst->vtbl[0].pos, {1, 2, 3}), 0);
}

TEST(BrepThick, DistanceWithoutEndIsRefused) {
    // A distance that is not a number or has no end would put every vertex there and call it done.
    Mesh cube;
    AddBox(cube, {0, 0, 0}, {1, 1, 1});
    Solid src;
    ASSERT_EQ(slCnvFacetToBrep(src, cube), 0);
    for (double d : {std::nan(""), double(INFINITY), -double(INFINITY)}) {
        SCOPED_TRACE(d);
        Solid dst;
        ASSERT_EQ(slThickBrep(dst, src, 0.25), 0);
        const qxpos kept = dst->vtbl[0].pos;
        EXPECT_EQ(slThickBrep(dst, src, d), -1);
        ASSERT_EQ(dst->vcnt, src->vcnt); // the earlier result stays
        EXPECT_EQ(Dist(dst->vtbl[0].pos, kept), 0);
        Mesh out;
        EXPECT_NE(slThickFacet(out, cube, d), 0);
        EXPECT_EQ(out->head, nullptr);
    }
}

TEST(BrepThick, OffsetPastTheWallsIsRefused) {
    // Offset surfaces that pass each other leave a solid turned inside out or crossing itself; the
    // result is refused and the destination left empty. The distances just short of that still succeed.
    struct Case {
        const char* what;
        int shape; // 0 cube [-1, 1], 1 box with centre vertices on its x faces, 2 plate, 3 two boxes,
                   // 4 a plate beside a block that outweighs it
        double distance;
        long rc;
    } cases[] = {
        {"cube through its centre", 0, -2.0, -1},
        {"cube short of its centre", 0, -1.6, 0},
        {"x face centres pass each other", 1, -1.1, -1},
        {"x face centres short of each other", 1, -0.9, 0},
        {"plate faces pass each other", 2, -0.9, -1},
        {"plate faces short of each other", 2, -0.8, 0},
        {"gap between two boxes closed", 3, 0.5, -1},
        {"gap between two boxes left open", 3, 0.4, 0},
        {"plate beside a block turned over", 4, -0.9, -1},
        {"plate beside a block kept", 4, -0.8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m;
        Solid src, dst;
        if (c.shape == 1) {
            ASSERT_EQ(slBuildBrepBox(src, 2, 2, 2, 1, {0, 0, 0}), 0);
        } else {
            if (c.shape == 0) AddBox(m, {-1, -1, -1}, {1, 1, 1});
            if (c.shape == 2) AddBox(m, {-5, -5, -0.5}, {5, 5, 0.5});
            if (c.shape == 3) {
                AddBox(m, {0, 0, 0}, {1, 1, 1});
                AddBox(m, {1.5, 0, 0}, {2.5, 1, 1});
            }
            if (c.shape == 4) {
                AddBox(m, {-5, -5, -5}, {5, 5, 5});
                AddBox(m, {20, 0, 0}, {30, 10, 1});
            }
            ASSERT_EQ(slCnvFacetToBrep(src, m), 0);
        }
        EXPECT_EQ(slThickBrep(dst, src, c.distance), c.rc);
        if (c.rc == 0) {
            EXPECT_EQ(dst->vcnt, src->vcnt);
        } else {
            EXPECT_EQ(dst->vcnt, 0);
            EXPECT_EQ(dst->fcnt, 0);
        }
        if (c.shape != 1) {
            Mesh out;
            EXPECT_EQ(slThickFacet(out, m, c.distance), c.rc);
            if (c.rc != 0) EXPECT_EQ(out->head, nullptr);
        }
    }
}

TEST(FacetThick, CubeThickenedEndToEnd) {
    Mesh cube, out;
    ASSERT_EQ(slBuildFacetBox(cube, 1, 1, 1, 6, {0, 0, 0}), 0);
    AddTriangle(out, {5, 5, 5}, {6, 5, 5}, {5, 6, 5}); // emptied first
    ASSERT_EQ(slThickFacet(out, cube, 0.1), 0);
    const double corner = 0.5 + 0.1 / std::sqrt(3.0);
    EXPECT_EQ(slCountFacet(out), 12);
    for (const tagfacetlist* p = out->head; p; p = p->next) {
        EXPECT_EQ(p->count, 3);
        EXPECT_EQ(p->pack[0].color, 6);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(std::fabs(p->vtx[i].x), corner, 1e-12);
            EXPECT_NEAR(std::fabs(p->vtx[i].z), corner, 1e-12);
        }
    }
    EXPECT_NEAR(out->max.y, corner + 0.01, 1e-12);
    EXPECT_NEAR(slVolumeFacet(out), 8 * corner * corner * corner, 1e-9);
}

TEST(FacetThick, CylinderVerticesMoveByTheThickness) {
    Mesh cyl, out;
    ASSERT_EQ(slBuildFacetCylinder(cyl, 10, 10, 10, 2, 16, {0, 0, 0}), 0);
    ASSERT_EQ(slThickFacet(out, cyl, 0.5), 0);
    EXPECT_EQ(slCountFacet(out), slCountFacet(cyl));
    EXPECT_GT(slVolumeFacet(out), slVolumeFacet(cyl));
    for (const tagfacetlist* p = out->head; p; p = p->next)
        for (int i = 0; i < 3; ++i) {
            double nearest = 1e300;
            for (const tagfacetlist* q = cyl->head; q; q = q->next)
                for (int j = 0; j < 3; ++j)
                    nearest = std::fmin(nearest, Dist(p->vtx[i], q->vtx[j]));
            EXPECT_NEAR(nearest, 0.5, 1e-9);
        }
}

TEST(FacetThick, Failures) {
    Mesh cube, out;
    ASSERT_EQ(slBuildFacetBox(cube, 1, 1, 1, 6, {0, 0, 0}), 0);
    AddTriangle(out, {5, 5, 5}, {6, 5, 5}, {5, 6, 5});
    EXPECT_EQ(slThickFacet(out, nullptr, 0.1), -626);
    EXPECT_EQ(slCountFacet(out), 1); // untouched
    EXPECT_EQ(slThickFacet(nullptr, cube, 0.1), -626);
    Mesh open;
    AddTriangle(open, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_EQ(slThickFacet(out, open, 0.1), -202);
    EXPECT_EQ(out->head, nullptr);
}

} // namespace

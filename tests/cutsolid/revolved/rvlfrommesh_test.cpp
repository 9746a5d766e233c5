// Meshes to revolved profiles: a turned mesh gives back its profile, a box the rectangle of its corner
// radius, an STL file through the builder; polygons other than triangles and flat meshes are refused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slfacets.h"
#include "rvltestutil.h"

using namespace rvltest;

namespace {

struct Mesh {
    SLfacet* m = slCreateFacet();
    ~Mesh() { slDestroyFacet(m); }
    operator SLfacet*() const { return m; }
};

// Area (shoelace over the start points), extent and element count of a closed profile.
struct MeshOutline {
    double area = 0, rmax = 0, zmin = 1e300, zmax = -1e300;
    size_t count = 0;
};

MeshOutline MeasureMesh(const tagRvls* rvl) {
    MeshOutline o;
    for (const tagRvlForms* f : Elements(rvl->forms)) {
        o.area += f->start.x * f->end.z - f->end.x * f->start.z;
        o.rmax = std::max(o.rmax, f->start.x);
        o.zmin = std::min(o.zmin, f->start.z);
        o.zmax = std::max(o.zmax, f->start.z);
        ++o.count;
    }
    o.area = std::fabs(o.area) / 2;
    return o;
}

const qxpos kBoxCorners[8] = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0},
                              {-2, -2, 3}, {2, -2, 3}, {2, 2, 3}, {-2, 2, 3}};
const int kBoxTriangles[12][3] = {{0, 3, 2}, {0, 2, 1}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};

void Box(SLfacet* m) {
    for (const auto& t : kBoxTriangles) {
        qxpos v[3] = {kBoxCorners[t[0]], kBoxCorners[t[1]], kBoxCorners[t[2]]};
        qxpos n{0, 0, 1};
        ASSERT_EQ(slAddFacet(m, v, &n, 3, 5, 0), 0);
    }
}

// The same box as a binary STL file: 80 header bytes, the count, then per triangle 12 floats and 2 bytes.
std::string BoxStl() {
    std::string out(80, ' ');
    auto put = [&](const void* p, size_t n) { out.append(static_cast<const char*>(p), n); };
    const uint32_t count = 12;
    put(&count, 4);
    for (const auto& t : kBoxTriangles) {
        const float normal[3] = {0, 0, 0};
        put(normal, sizeof normal);
        for (int k : t) {
            const float v[3] = {static_cast<float>(kBoxCorners[k].x), static_cast<float>(kBoxCorners[k].y),
                                static_cast<float>(kBoxCorners[k].z)};
            put(v, sizeof v);
        }
        const uint16_t attr = 0;
        put(&attr, 2);
    }
    return out;
}

} // namespace

// A cylinder of radius 5 and height 10 turned into triangles comes back as its rectangle: the caps reach
// the axis through the segments from where the axis pierces them, the side keeps its corner radius.
TEST(RvlFromMesh, TurnedCylinderGivesItsRectangle) {
    SolidPtr bar;
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 10, 10, 10, nullptr, 1), 0);
    Mesh mesh;
    ASSERT_EQ(slCnvRvlToFacet(mesh, bar, 0), 0);
    SolidPtr back;
    ASSERT_EQ(slCnvFacetToRvl(back, mesh, 0), 0);
    const MeshOutline o = MeasureMesh(back);
    EXPECT_NEAR(o.rmax, 5, 1e-9);
    EXPECT_NEAR(o.zmin, 0, 1e-9);
    EXPECT_NEAR(o.zmax, 10, 1e-9);
    EXPECT_NEAR(o.area, 50, 1e-6);
}

// A box turns about Z into the cylinder through its vertical edges: radius 2 sqrt 2, height 3. The
// builder's STL kind reads the same box from a file; a facet set converts through its merged mesh.
TEST(RvlFromMesh, BoxFromAMeshAFileAndAFacetSet) {
    const double r = 2 * std::sqrt(2.0);
    Mesh box;
    Box(box);
    SolidPtr fromMesh;
    ASSERT_EQ(slCnvFacetToRvl(fromMesh, box, 0), 0);
    MeshOutline o = MeasureMesh(fromMesh);
    EXPECT_NEAR(o.rmax, r, 1e-9);
    EXPECT_NEAR(o.area, 3 * r, 1e-6);

    TempFile stl("box.stl", BoxStl());
    SolidPtr fromFile;
    ASSERT_EQ(slBuildRvl(fromFile, RVL_BUILD_STL, 0, 0, 0, stl.Path().c_str(), 7), 0);
    o = MeasureMesh(fromFile);
    EXPECT_NEAR(o.rmax, r, 1e-6);
    EXPECT_NEAR(o.area, 3 * r, 1e-5);
    SolidPtr missing;
    EXPECT_NE(slBuildRvl(missing, RVL_BUILD_STL, 0, 0, 0, L"/nonexistent/box.stl", 7), 0);
    EXPECT_EQ(missing->forms, nullptr);

    tagfacets* set = slCreateFacets(12);
    ASSERT_NE(set, nullptr);
    SolidPtr turned;
    ASSERT_EQ(slBuildRvl(turned, RVL_BUILD_FRUSTUM, 8, 8, 4, nullptr, 1), 0);
    ASSERT_EQ(slCnvRvlToFacets(set, turned, 0), 0);
    SolidPtr fromSet;
    ASSERT_EQ(slCnvFacetsToRvl(fromSet, set, 0), 0);
    o = MeasureMesh(fromSet);
    EXPECT_NEAR(o.area, 16, 1e-5);
    EXPECT_EQ(slCnvFacetsToRvl(nullptr, set, 0), -1);
    EXPECT_EQ(slCnvFacetsToRvl(fromSet, nullptr, 0), -1);
    slDestroyFacets(set);
}

// An edge whose point nearest the axis lies 0.01 from one end, where its radius differs from that end's
// by far less than 0.001 (the edge runs almost across the radius there): the piece from the far end to
// the nearest point is the edge's image in the half plane and is kept; only the pieces after the short
// one are left out.
TEST(RvlFromMesh, EdgeEndingNearItsAxisPointKeepsItsFirstPiece) {
    Mesh mesh;
    qxpos v[3] = {{10, 5, 0}, {10, -0.01, 0}, {10, 5, 1}};
    qxpos n{1, 0, 0};
    ASSERT_EQ(slAddFacet(mesh, v, &n, 3, 5, 0), 0);
    std::vector<cutsolid::revolved::RvlSegment> segments;
    ASSERT_EQ(cutsolid::revolved::CollectMeshRvlSegments(segments, mesh), 0);
    const qxpos far{std::hypot(10.0, 5.0), 0, 0}, nearest{10, 0, 0};
    auto at = [](const qxpos& a, const qxpos& b) { return std::hypot(a.x - b.x, a.z - b.z) < 0.001; };
    bool kept = false;
    for (const auto& s : segments)
        kept = kept || (at(s.start, far) && at(s.end, nearest)) || (at(s.start, nearest) && at(s.end, far));
    EXPECT_TRUE(kept);
}

// Neighbouring triangles share their edges, run the other way round: each is collected once. No collected
// segment may repeat an earlier one, that is have exactly one end at an earlier segment's end and its
// other end at that segment's other end.
TEST(RvlFromMesh, SharedEdgesAreCollectedOnce) {
    struct Case {
        const char* name;
        long (*build)(SLfacet*);
    } cases[] = {
        {"turned frustum",
         [](SLfacet* m) {
             SolidPtr bar;
             if (slBuildRvl(bar, RVL_BUILD_FRUSTUM, 10, 16, 5, nullptr, 1) != 0) return -1L;
             bar->stepCount = 36;
             return slCnvRvlToFacet(m, bar, 0);
         }},
        {"divided cylinder",
         [](SLfacet* m) {
             return slBuildFacetCylinder(m, 20, 20, 50, 1, 64, qxpos{0, 0, 0});
         }},
        {"box",
         [](SLfacet* m) {
             Box(m);
             return 0L;
         }},
    };
    auto at = [](const qxpos& a, const qxpos& b) { return std::hypot(a.x - b.x, a.z - b.z) < 0.001; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        ASSERT_EQ(c.build(mesh), 0);
        std::vector<cutsolid::revolved::RvlSegment> segments;
        ASSERT_EQ(cutsolid::revolved::CollectMeshRvlSegments(segments, mesh), 0);
        ASSERT_GT(segments.size(), 3u);
        for (size_t j = 1; j < segments.size(); ++j)
            for (size_t i = 0; i < j; ++i) {
                const auto &s = segments[i], &t = segments[j];
                const bool atStart = at(s.start, t.start), atEnd = at(s.end, t.start);
                if (atStart == atEnd) continue;
                EXPECT_FALSE(at(atStart ? s.end : s.start, t.end)) << i << " and " << j;
            }
    }
}

TEST(RvlFromMesh, RefusesWhatHasNoProfile) {
    // A quadrilateral polygon: the solid stays empty.
    Mesh quad;
    qxpos q[4] = {{1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {1, 0, 1}};
    qxpos n{0, -1, 0};
    ASSERT_EQ(slAddFacet(quad, q, &n, 4, 1, 0), 0);
    SolidPtr a;
    EXPECT_EQ(slCnvFacetToRvl(a, quad, 0), -1);
    EXPECT_EQ(a->forms, nullptr);
    // Flat in z, and lying on the axis.
    Mesh flat, onAxis;
    qxpos t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(slAddFacet(flat, t, &n, 3, 1, 0), 0);
    EXPECT_EQ(slCnvFacetToRvl(a, flat, 0), -1);
    qxpos s[3] = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}};
    ASSERT_EQ(slAddFacet(onAxis, s, &n, 3, 1, 0), 0);
    EXPECT_EQ(slCnvFacetToRvl(a, onAxis, 0), -1);
    EXPECT_EQ(slCnvFacetToRvl(nullptr, flat, 0), -1);
    EXPECT_EQ(slCnvFacetToRvl(a, nullptr, 0), -1);
    EXPECT_EQ(a->forms, nullptr);
}

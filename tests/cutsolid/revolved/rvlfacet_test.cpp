// Revolved solids to meshes: closed meshes whose volume is that of the polygonal solid of revolution.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using rvltest::Pt;
using rvltest::SetPolygon;
using rvltest::SolidPtr;

constexpr double kPi = 3.14159265358979323846;

struct MeshPtr {
    SLfacet* p = slCreateFacet();
    ~MeshPtr() { slDestroyFacet(p); }
};

// Signed volume by the divergence theorem; positive when the triangles face outward.
double Volume(const SLfacet* m) {
    double v = 0.0;
    for (const tagfacetlist* p = m->head; p; p = p->next) {
        const qxpos &a = p->vtx[0], &b = p->vtx[1], &c = p->vtx[2];
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    return v / 6.0;
}

// Every directed edge is matched by exactly one reversed edge (vertices compared at 1e-7).
bool Closed(const SLfacet* m) {
    using Key = std::tuple<long long, long long, long long>;
    auto key = [](const qxpos& p) {
        return Key{std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    for (const tagfacetlist* p = m->head; p; p = p->next)
        for (int i = 0; i < 3; ++i)
            ++edges[{key(p->vtx[i]), key(p->vtx[(i + 1) % 3])}];
    for (const auto& [e, n] : edges) {
        if (n != 1) return false;
        const auto back = edges.find({e.second, e.first});
        if (back == edges.end() || back->second != 1) return false;
    }
    return !edges.empty();
}

// Integral of r^2 dz round the closed profile (exact for straight sides): pi times it is the volume of
// the solid of revolution; an inscribed n-gon section replaces pi by n/2 sin(2 pi / n) (Pappus).
double RadiusSquaredIntegral(const std::vector<Pt>& pts) {
    double v = 0.0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Pt& a = pts[i];
        const Pt& b = pts[(i + 1) % pts.size()];
        v += (b.z - a.z) * (a.x * a.x + a.x * b.x + b.x * b.x) / 3.0;
    }
    return v;
}

double PolygonSolidVolume(const std::vector<Pt>& pts, int n) {
    return RadiusSquaredIntegral(pts) * n / 2.0 * std::sin(2 * kPi / n);
}

double ExactVolume(const std::vector<Pt>& pts) {
    return RadiusSquaredIntegral(pts) * kPi;
}

TEST(RvlToFacet, CylinderAndSteppedShaftAreClosedWithTheVolumeOfTheirSolid) {
    struct Case {
        const char* name;
        std::vector<Pt> profile;
        int steps;
    };
    const Case cases[] = {
        {"cylinder", {{0, 0}, {50, 0}, {50, 100}, {0, 100}}, 72},
        {"stepped shaft", {{0, 0}, {20, 0}, {20, 30}, {10, 30}, {10, 50}, {0, 50}}, 72},
        {"cone, coarse", {{0, 0}, {30, 0}, {0, 40}}, 12},
        {"ring with a bore", {{10, 0}, {25, 0}, {25, 20}, {10, 20}}, 36},
    };
    for (const Case& c : cases) {
        SolidPtr rvl;
        rvl->stepCount = c.steps;
        SetPolygon(rvl, c.profile);
        MeshPtr mesh;
        ASSERT_EQ(slCnvRvlToFacet(mesh.p, rvl, 0.0), 0) << c.name;
        EXPECT_TRUE(Closed(mesh.p)) << c.name;
        const double exact = ExactVolume(c.profile);
        const double tess = 1.0 - std::sin(2 * kPi / c.steps) / (2 * kPi / c.steps);
        EXPECT_NEAR(Volume(mesh.p), PolygonSolidVolume(c.profile, c.steps), exact * 1e-12) << c.name;
        EXPECT_NEAR(Volume(mesh.p), exact, exact * tess * 1.0001) << c.name;
        EXPECT_GT(exact - Volume(mesh.p), 0.0) << c.name; // inscribed: never more than the solid
    }
}

TEST(RvlToFacet, TrianglesPerStepOffsetColourAndNormals) {
    SolidPtr rvl;
    rvl->color = 0x1205;
    // Two elements touch the axis at one end (bottom and top faces), one (the side) at neither,
    // one lies on it.
    SetPolygon(rvl, {{0, 0}, {50, 0}, {50, 100}, {0, 100}});
    MeshPtr mesh;
    ASSERT_EQ(slCnvRvlToFacet(mesh.p, rvl, 7.0), 0);
    EXPECT_EQ(slCountFacet(mesh.p), (2 * 1 + 2) * 72);
    EXPECT_NEAR(mesh.p->min.z, 7.0 - 0.01, 1e-9);
    EXPECT_NEAR(mesh.p->max.z, 107.0 + 0.01, 1e-9);
    int side = 0;
    for (const tagfacetlist* p = mesh.p->head; p; p = p->next) {
        EXPECT_EQ(p->pack[0].color, 0x05);
        bool onSide = true;
        for (int i = 0; i < 3; ++i)
            onSide = onSide && std::fabs(std::hypot(p->vtx[i].x, p->vtx[i].y) - 50) < 1e-9;
        if (!onSide) continue;
        ++side;
        for (int i = 0; i < 3; ++i) {
            // Side vertices carry the radial normal, packed as trunc(127 * component).
            const qxpos& v = p->vtx[i];
            EXPECT_EQ(p->pack[i].nx, static_cast<int8_t>(std::trunc(127 * v.x / 50)));
            EXPECT_EQ(p->pack[i].ny, static_cast<int8_t>(std::trunc(127 * v.y / 50)));
            EXPECT_EQ(p->pack[i].nz, 0);
        }
    }
    EXPECT_EQ(side, 2 * 72);
    // The solid is only read.
    EXPECT_EQ(slCountRvlForm(rvl), 4);
    EXPECT_EQ(rvl->forms->start.x, 0.0);
}

TEST(RvlToFacet, StepsArgumentsAndEmptySolids) {
    SolidPtr rvl;
    MeshPtr mesh;
    EXPECT_EQ(slCnvRvlToFacet(mesh.p, rvl, 0), -1); // no profile
    SetPolygon(rvl, {{0, 0}, {5, 0}, {5, 5}, {0, 5}});
    EXPECT_EQ(slCnvRvlToFacet(nullptr, rvl, 0), -1);
    EXPECT_EQ(slCnvRvlToFacet(mesh.p, nullptr, 0), -1);
    rvl->stepCount = 0;
    EXPECT_EQ(slCnvRvlToFacet(mesh.p, rvl, 0), 0);
    EXPECT_EQ(mesh.p->head, nullptr);
    // Triangles are added to what the mesh holds.
    rvl->stepCount = 4;
    ASSERT_EQ(slCnvRvlToFacet(mesh.p, rvl, 0), 0);
    ASSERT_EQ(slCnvRvlToFacet(mesh.p, rvl, 10), 0);
    EXPECT_EQ(slCountFacet(mesh.p), 2 * 4 * 4);
}

} // namespace

namespace {

TEST(RvlToFacet, ProfileFileWithAnArcGivesAClosedSphere) {
    const rvltest::TempFile file("sphere.txt", "from 0 0\nline 0 -10\narcccw 0 10 0 10\nline 0 0\n");
    SolidPtr rvl;
    rvl->stepCount = 36;
    ASSERT_EQ(slBuildRvl(rvl, RVL_BUILD_PROFILE_FILE, 0, 0, 0, file.Path().c_str(), 1), 0);
    std::vector<Pt> chords;
    for (const tagRvlForms* f : rvltest::Elements(rvl->forms))
        chords.push_back({f->start.x, f->start.z});
    MeshPtr mesh;
    ASSERT_EQ(slCnvRvlToFacet(mesh.p, rvl, 0.0), 0);
    EXPECT_TRUE(Closed(mesh.p));
    const double v = Volume(mesh.p);
    EXPECT_NEAR(v, PolygonSolidVolume(chords, 36), v * 1e-12);
    // Chords of 10 degrees in both directions: within 2 % of the sphere, and inside it.
    const double sphere = 4.0 / 3.0 * kPi * 1000.0;
    EXPECT_NEAR(v, sphere, sphere * 0.02);
    EXPECT_LT(v, sphere);
}

} // namespace

namespace {

// A sector of m chords over the angle t (degrees): its volume by Pappus, as a full turn's.
double SectorVolume(const std::vector<Pt>& pts, double t, int m) {
    return RadiusSquaredIntegral(pts) * m / 2.0 * std::sin(t * kPi / 180 / m);
}

TEST(RvlToDivFacet, SectorsAreClosedWithTheVolumeOfTheirChords) {
    const std::vector<Pt> ring{{15, 0}, {20, 0}, {20, 3}, {15, 3}};
    const std::vector<Pt> disc{{0, 0}, {20, 0}, {20, 3}, {0, 3}};
    struct Case {
        const char* name;
        std::vector<Pt> profile;
        double a, b;
        int m;
    };
    const Case cases[] = {
        {"ring quarter", ring, 0, 90, 6},
        {"ring across the seam", ring, -10, 130, 8},
        {"ring swept backwards", ring, 90, 0, 6},
        {"disc sector on the axis", disc, 100, 250, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr s;
        SetPolygon(s, c.profile);
        MeshPtr m;
        ASSERT_EQ(slCnvRvlToDivFacet(m.p, s, c.a, c.b, c.m, 1, 0, {}), 0);
        EXPECT_TRUE(Closed(m.p));
        const double expect = std::fabs(SectorVolume(c.profile, c.b - c.a, c.m));
        EXPECT_NEAR(std::fabs(Volume(m.p)), expect, 1e-9 * expect);
    }
}

TEST(RvlToDivFacet, CapsOnlyHelixAndRefusals) {
    const std::vector<Pt> ring{{15, 0}, {20, 0}, {20, 3}, {15, 3}};
    SolidPtr s;
    SetPolygon(s, ring);
    {
        // No division: the two caps of two triangles each, on the planes of the start and end angles.
        MeshPtr m;
        ASSERT_EQ(slCnvRvlToDivFacet(m.p, s, 0, 90, 0, 1, 0, {}), 0);
        EXPECT_EQ(slCountFacet(m.p), 4);
        for (const tagfacetlist* p = m.p->head; p; p = p->next)
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(std::fabs(p->vtx[i].y) < 1e-12 || std::fabs(p->vtx[i].x) < 1e-12);
    }
    {
        // A helix lifts the end by the angle's share of the pitch; the sector stays closed.
        MeshPtr m;
        ASSERT_EQ(slCnvRvlToDivFacet(m.p, s, 0, 90, 9, 1, 1, {0, 0, 4}), 0);
        EXPECT_TRUE(Closed(m.p));
        qxpos lo{}, hi{};
        slMinMaxFacet(&lo, &hi, m.p);
        EXPECT_NEAR(hi.z, 3 + 1, 1e-9);
        EXPECT_NEAR(lo.z, 0, 1e-9);
    }
    SolidPtr axis;
    SetPolygon(axis, {{0, 0}, {0, 5}, {0, 9}});
    MeshPtr m;
    EXPECT_EQ(slCnvRvlToDivFacet(m.p, axis, 0, 90, 4, 1, 0, {}), -1);
    SolidPtr two;
    SetPolygon(two, {{1, 0}, {2, 0}});
    EXPECT_EQ(slCnvRvlToDivFacet(m.p, two, 0, 90, 4, 1, 0, {}), -1);
    EXPECT_EQ(slCnvRvlToDivFacet(nullptr, s, 0, 90, 4, 1, 0, {}), -1);
    EXPECT_EQ(slCountFacet(m.p), 0);
}

} // namespace

namespace {

struct FacetSetPtr {
    tagfacets* p = slCreateFacets(0);
    ~FacetSetPtr() { slDestroyFacets(p); }
};

// The set holds the mesh's triangles staged in blocks of 1024: the partly filled newest block leads,
// then the full blocks from the most recent to the oldest. The mesh puts every triangle at its front, so
// reversed it is the order of making.
void ExpectMeshTrianglesNewestBlockFirst(const SLfacet* mesh, tagfacets* set) {
    std::vector<const tagfacetlist*> made;
    for (const tagfacetlist* p = mesh->head; p; p = p->next)
        made.insert(made.begin(), p);
    const long n = static_cast<long>(made.size());
    ASSERT_GT(n, 1024);
    ASSERT_NE(n % 1024, 0);
    ASSERT_EQ(slGetFacetsCount(set), n);
    const long full = n / 1024, rest = n % 1024;
    for (long k = 0; k < n; ++k) {
        const long block = k / 1024, at = k % 1024;
        const long index = block == full ? at : rest + (full - 1 - block) * 1024 + at;
        qxpos v[3], nrm[3];
        ASSERT_EQ(slGetFposVertexFacets(&v[0], &v[1], &v[2], set, index), 0);
        ASSERT_EQ(slGetFposNormalFacets(&nrm[0], &nrm[1], &nrm[2], set, index), 0);
        for (int i = 0; i < 3; ++i) {
            ASSERT_NEAR(v[i].x, made[k]->vtx[i].x, 1e-12) << k;
            ASSERT_NEAR(v[i].y, made[k]->vtx[i].y, 1e-12) << k;
            ASSERT_NEAR(v[i].z, made[k]->vtx[i].z, 1e-12) << k;
            // Unscaled normals with the signs the mesh packs into bytes.
            ASSERT_EQ(static_cast<int8_t>(std::trunc(127 * static_cast<float>(nrm[i].x))),
                      made[k]->pack[i].nx);
            ASSERT_EQ(static_cast<int8_t>(std::trunc(127 * static_cast<float>(nrm[i].y))),
                      made[k]->pack[i].ny);
        }
    }
}

TEST(RvlToDivFacets, SetHoldsTheMeshTrianglesNewestBlockFirst) {
    // 40 elements on a ring, 20 divisions: 1600 side triangles and the caps, more than one block of 1024.
    std::vector<Pt> ring;
    for (int i = 0; i < 20; ++i)
        ring.push_back({15, 3.0 * i / 20});
    for (int i = 0; i < 20; ++i)
        ring.push_back({20, 3.0 - 3.0 * i / 20});
    SolidPtr s;
    SetPolygon(s, ring);
    const qxpos pitch{0, 0, 2};
    MeshPtr mesh;
    ASSERT_EQ(slCnvRvlToDivFacet(mesh.p, s, 0, 90, 20, 0, 1, pitch), 0);
    FacetSetPtr set;
    ASSERT_EQ(slCnvRvlToDivFacets(set.p, s, 0, 90, 20, 0, 1, pitch), 0);
    ExpectMeshTrianglesNewestBlockFirst(mesh.p, set.p);
    qxpos lo{}, hi{};
    slGetMinMaxFacets(&lo, &hi, set.p);
    EXPECT_NEAR(hi.z, 3 + 0.5, 1e-9); // a quarter of the pitch at 90 degrees
    EXPECT_NEAR(lo.z, 0, 1e-9);
}

TEST(RvlToFacets, SetHoldsTheMeshTrianglesNewestBlockFirst) {
    // A ring of four elements off the axis in 150 steps: 1200 triangles, one full block and a part.
    SolidPtr s;
    SetPolygon(s, {{15, 0}, {20, 0}, {20, 3}, {15, 3}});
    s->stepCount = 150;
    MeshPtr mesh;
    ASSERT_EQ(slCnvRvlToFacet(mesh.p, s, 2), 0);
    FacetSetPtr set;
    ASSERT_EQ(slCnvRvlToFacets(set.p, s, 2), 0);
    ExpectMeshTrianglesNewestBlockFirst(mesh.p, set.p);
}

TEST(RvlToDivFacets, ReplacesTheSetAndRefusesWhatTheMeshFormRefuses) {
    SolidPtr s;
    SetPolygon(s, {{15, 0}, {20, 0}, {20, 3}, {15, 3}});
    FacetSetPtr set;
    ASSERT_EQ(slCnvRvlToDivFacets(set.p, s, 0, 90, 6, 1, 0, {}), 0);
    ASSERT_EQ(slCnvRvlToDivFacets(set.p, s, 0, 90, 0, 1, 0, {}), 0);
    EXPECT_EQ(slGetFacetsCount(set.p), 4); // the caps alone, the earlier sector gone
    SolidPtr axis;
    SetPolygon(axis, {{0, 0}, {0, 5}, {0, 9}});
    EXPECT_EQ(slCnvRvlToDivFacets(set.p, axis, 0, 90, 4, 1, 0, {}), -1);
    EXPECT_EQ(slCnvRvlToDivFacets(nullptr, s, 0, 90, 4, 1, 0, {}), -1);
    EXPECT_EQ(slCnvRvlToDivFacets(set.p, nullptr, 0, 90, 4, 1, 0, {}), -1);
}

TEST(RvlToDivFacet, ProfileOnTheNegativeSideFacesOutwardAsItsMirror) {
    // A profile mirrored onto the negative side keeps its sense of rotation: swept forward it is the
    // positive one turned half a turn, and its sector still faces outward.
    const std::vector<Pt> ring{{15, 0}, {20, 0}, {20, 3}, {15, 3}};
    SolidPtr plus, minus;
    SetPolygon(plus, ring);
    SetPolygon(minus, ring);
    slMirrorZRvl(minus);
    ASSERT_LT(minus->forms->start.x, 0);
    MeshPtr a, b;
    ASSERT_EQ(slCnvRvlToDivFacet(a.p, plus, 0, 90, 6, 1, 0, {}), 0);
    ASSERT_EQ(slCnvRvlToDivFacet(b.p, minus, 0, 90, 6, 1, 0, {}), 0);
    EXPECT_TRUE(Closed(b.p));
    const double expect = SectorVolume(ring, 90, 6);
    EXPECT_NEAR(Volume(a.p), expect, 1e-9 * expect);
    EXPECT_NEAR(Volume(b.p), expect, 1e-9 * expect);
    // Swept backwards it still faces outward: the vertex order turns with the sweep.
    MeshPtr c;
    ASSERT_EQ(slCnvRvlToDivFacet(c.p, minus, 90, 0, 6, 1, 0, {}), 0);
    EXPECT_NEAR(Volume(c.p), expect, 1e-9 * expect);
}

TEST(RvlToDuctFacet, StripsInTheSolidsStepWithInwardNormals) {
    // A cylinder side of radius 10 between z 0 and 20 (one element), in 5-degree steps.
    SolidPtr s;
    SetPolygon(s, {{10, 0}, {10, 20}, {0, 20}, {0, 0}});
    s->color = 0x33;
    ASSERT_EQ(s->stepCount, 72);
    for (tagRvlForms* f = s->forms; f != nullptr; f = f->next) {
        f->color = 7;
        f->startNormal = f->endNormal = {1, 0, 0};
    }
    struct Case {
        double a, b;
        long strips;
    };
    const Case cases[] = {{10, 100, 18}, {10, 102, 19}, {0, 360, 72}, {357, 360, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b - c.a);
        MeshPtr m;
        ASSERT_EQ(slCnvRvlToDuctFacet(m.p, s, c.a, c.b), 0);
        // Every element gives two triangles a strip, those on or meeting the axis degenerate ones.
        EXPECT_EQ(slCountFacet(m.p), c.strips * 2 * 4);
        double lo = 1e9, hi = -1e9;
        for (const tagfacetlist* p = m.p->head; p; p = p->next) {
            EXPECT_EQ(p->pack[0].color, 7);
            for (int i = 0; i < 3; ++i) {
                const qxpos& v = p->vtx[i];
                if (std::hypot(v.x, v.y) < 9.999 || v.z != 0) continue;
                double t = std::atan2(v.y, v.x) * 180 / kPi;
                if (t < c.a - 1e-6) t += 360;
                lo = std::min(lo, t);
                hi = std::max(hi, t);
                // Turned with the section and pointing at the axis.
                EXPECT_EQ(p->pack[i].nx, static_cast<int8_t>(std::trunc(-127 * v.x / 10)));
                EXPECT_EQ(p->pack[i].ny, static_cast<int8_t>(std::trunc(-127 * v.y / 10)));
            }
        }
        EXPECT_NEAR(lo, c.a, 1e-9);
        EXPECT_NEAR(hi, c.a == 0 && c.b == 360 ? 355 : c.b, 1e-6); // a full turn closes on its start
    }
    MeshPtr m;
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{{30, 30}, {-1, 90}, {0, 361}, {90, 10}})
        EXPECT_EQ(slCnvRvlToDuctFacet(m.p, s, a, b), -1) << a << " " << b;
    EXPECT_EQ(slCnvRvlToDuctFacet(nullptr, s, 0, 90), -1);
    SolidPtr empty;
    EXPECT_EQ(slCnvRvlToDuctFacet(m.p, empty, 0, 90), -1);
    EXPECT_EQ(m.p->head, nullptr);
}

} // namespace

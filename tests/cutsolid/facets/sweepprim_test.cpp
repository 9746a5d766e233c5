// Sweep primitives: extruded profiles with tessellated caps.
#include "cutsolid/slprimitives.h"
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/facets/leakcheck.h"
#include "cutsolid/facets/meshcheck.h"
#include "tests/cutsolid/collision/alloc_failure.h"

namespace {

struct SweepPrimCase {
    const char* name;
    std::vector<tagfposuv> profile;
    double height;
    int triangles;
    double volume;
};

class SweepPrimitive : public ::testing::TestWithParam<SweepPrimCase> {};

// The square's facet set swept 5 high with the allocation after `skip` failing (armed by `fail`), for
// each skip up to the first that fails none: no set at all or the whole closed one, never a part.
void ExpectSquareSetWholeOrNone(tagfposuv* square, long skips, void (*fail)(long)) {
    for (long skip = 0; skip < skips; ++skip) {
        fail(skip);
        tagfacets* set = slSweepFacets(square, 4, 5);
        const bool none = allocfail::CancelOnThisThread();
        if (none) {
            ASSERT_NE(set, nullptr);
            EXPECT_EQ(set->triCount, 12);
            slDestroyFacets(set);
            break;
        }
        if (set == nullptr) continue;
        EXPECT_EQ(set->triCount, 12) << "allocation " << skip;
        EXPECT_NEAR(meshcheck::SignedVolume(meshcheck::Triangles(set)), 500.0, 1e-9) << "allocation " << skip;
        slDestroyFacets(set);
    }
}

TEST_P(SweepPrimitive, ProfileExtrudesToAClosedOutwardSolid) {
    std::vector<tagfposuv> pts = GetParam().profile;
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slSweep(mesh, pts.data(), static_cast<long>(pts.size()), GetParam().height), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_EQ(static_cast<int>(tris.size()), GetParam().triangles);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), GetParam().volume, 1e-9);
    tagfacets* set = slSweepFacets(pts.data(), static_cast<long>(pts.size()), GetParam().height);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->triCount, GetParam().triangles);
    EXPECT_NEAR(meshcheck::SignedVolume(meshcheck::Triangles(set)), GetParam().volume, 1e-9);
    EXPECT_EQ(set->max.z, GetParam().height);
    slDestroyFacets(set);
    slDestroyFacet(mesh);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, SweepPrimitive,
    ::testing::Values(
        SweepPrimCase{"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5, 12, 500},
        SweepPrimCase{"squareClosed", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 5, 12, 500},
        SweepPrimCase{"straightAngle", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}}, 5, 16, 500},
        SweepPrimCase{
            "jaw", {{0, 0}, {30, 0}, {30, 8}, {12, 8}, {12, 20}, {0, 20}}, 4, 20, (30 * 8 + 12 * 12) * 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SweepPrimitiveFaces, SideNormalsFaceOutOfASquare) {
    tagfposuv pts[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    tagfacets* set = slSweepFacets(pts, 4, 5);
    const auto tris = meshcheck::Triangles(set);
    const qxpos expected[4] = {{0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int e = 0; e < 4; ++e)
        for (int t = 0; t < 2; ++t) {
            EXPECT_EQ(tris[2 * e + t].n[0].x, expected[e].x);
            EXPECT_EQ(tris[2 * e + t].n[0].y, expected[e].y);
        }
    EXPECT_EQ(tris[8].n[0].z, 1.0);
    EXPECT_EQ(tris[9].n[0].z, -1.0);
    slDestroyFacets(set);

    // Height -5: the prism lies below the base plane and its caps keep their normals.
    tagfacets* below = slSweepFacets(pts, 4, -5);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(below->min.z, -5.0);
    const auto b = meshcheck::Triangles(below);
    EXPECT_EQ(b[8].n[0].z, 1.0);
    EXPECT_EQ(b[8].v[0].z, 0.0); // the upward cap is the top of the prism, at the base plane
    slDestroyFacets(below);
}

// A profile traced clockwise or a negative height still gives a solid that faces out: inside out, the
// dexel cut and the collision tests would read its faces from the wrong side.
struct SweepSideCase {
    const char* name;
    std::vector<tagfposuv> profile;
    double height;
    double zmin;
};

class SweepOrientation : public ::testing::TestWithParam<SweepSideCase> {};

TEST_P(SweepOrientation, SolidFacesOutWhateverTheTurnOrSide) {
    std::vector<tagfposuv> pts = GetParam().profile;
    SLfacet* mesh = slCreateFacet();
    ASSERT_EQ(slSweep(mesh, pts.data(), static_cast<long>(pts.size()), GetParam().height), 0);
    const auto tris = meshcheck::Triangles(mesh);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(tris), 500.0, 1e-9);
    slDestroyFacet(mesh);
    tagfacets* set = slSweepFacets(pts.data(), static_cast<long>(pts.size()), GetParam().height);
    ASSERT_NE(set, nullptr);
    const auto st = meshcheck::Triangles(set);
    EXPECT_EQ(meshcheck::WindingAgainstNormals(st), 0);
    EXPECT_NEAR(meshcheck::SignedVolume(st), 500.0, 1e-9);
    EXPECT_EQ(set->min.z, GetParam().zmin);
    EXPECT_EQ(set->max.z, GetParam().zmin + 5.0);
    slDestroyFacets(set);
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SweepOrientation,
    ::testing::Values(SweepSideCase{"counterClockwiseUp", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 5, 0},
                      SweepSideCase{"counterClockwiseDown", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, -5, -5},
                      SweepSideCase{"clockwiseUp", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 5, 0},
                      SweepSideCase{"clockwiseDown", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, -5, -5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SweepPrimitiveFaces, NothingBuiltAndUncoveredCapsAreReported) {
    SLfacet* mesh = slCreateFacet();
    meshcheck::AddBox(mesh, {0, 0, 0}, {1, 1, 1});
    tagfposuv two[2] = {{0, 0}, {1, 0}};
    tagfposuv closedTriangle[3] = {{0, 0}, {1, 0}, {0, 0}};
    tagfposuv square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(slSweep(mesh, two, 2, 5), 0);
    EXPECT_EQ(slSweep(mesh, closedTriangle, 3, 5), 0);
    EXPECT_EQ(slSweep(mesh, square, 4, 0), 0);
    EXPECT_EQ(slCountFacet(mesh), 12);
    EXPECT_EQ(slSweepFacets(two, 2, 5), nullptr);
    EXPECT_EQ(slSweepFacets(square, 4, 0), nullptr);
    EXPECT_EQ(slSweepFacets(nullptr, 4, 1), nullptr);

    // A crossing profile cannot be capped: the solid would be open, so the call says so.
    tagfposuv bowTie[4] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
    EXPECT_LT(slSweep(mesh, bowTie, 4, 5), 0);
    EXPECT_EQ(slSweepFacets(bowTie, 4, 5), nullptr);
    slDestroyFacet(mesh);
}

// Whichever allocation of a sweep fails, the call answers as having built nothing or failed, never with
// a partial solid reported built, and the tessellator and the records made so far are freed.
TEST(SweepPrimitiveMemory, ARunOutOfMemoryAnswersAndFreesWhatTheSweepHeld) {
    tagfposuv square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    long failed = 0;
    for (long skip = 0; skip < 1000; ++skip) {
        SLfacet* mesh = slCreateFacet();
        allocfail::FailOnThisThreadAfter(skip);
        const long rc = slSweep(mesh, square, 4, 5);
        const bool none = allocfail::CancelOnThisThread();
        const long triangles = slCountFacet(mesh);
        slDestroyFacet(mesh);
        if (none) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(triangles, 12);
            break;
        }
        ++failed;
        EXPECT_TRUE(rc == -1 || (rc == 0 && triangles == 0)) << "allocation " << skip << ": " << rc;
    }
    EXPECT_GT(failed, 0);
    ExpectSquareSetWholeOrNone(square, 1000, allocfail::FailOnThisThreadAfter);
    EXPECT_FALSE(leakcheck::Leaked());
}

} // namespace

namespace {

bool SameCorners(const meshcheck::Tri& a, const meshcheck::Tri& b) {
    for (int k = 0; k < 3; ++k)
        if (a.v[k].x != b.v[k].x || a.v[k].y != b.v[k].y || a.v[k].z != b.v[k].z) return false;
    return true;
}

// Whichever allocation of a sweep fails, C allocations included: before anything is stored (the copy of
// the profile, the first record) the sweep answers as having built nothing and leaves the mesh as it
// was; once records are stored, a record that cannot be stored cuts the chain short and what was
// stored is built, answered as a failure; so are a tessellator that cannot be made and a triangle that
// cannot be converted. The mesh then holds the first triangles of the walls (a tessellator short of
// memory may have left other caps); a failure the sweep can do without leaves the whole solid. The set
// variant gives null or the whole solid. Nothing leaks.
TEST(SweepPrimitiveMemory, AFailureAfterTheFirstRecordBuildsTheChainSoFarAndIsReported) {
    tagfposuv square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    SLfacet* whole = slCreateFacet();
    ASSERT_EQ(slSweep(whole, square, 4, 5), 0);
    const std::vector<meshcheck::Tri> all = meshcheck::Triangles(whole); // the last emitted first
    slDestroyFacet(whole);
    ASSERT_EQ(all.size(), 12u);
    long untouched = 0;
    long partial = 0;
    long failed = 0;
    for (long skip = 0; skip < 5000; ++skip) {
        SLfacet* mesh = slCreateFacet();
        meshcheck::AddBox(mesh, {20, 20, 20}, {21, 21, 21});
        meshcheck::AddBox(mesh, {30, 30, 30}, {31, 31, 31});
        const std::vector<meshcheck::Tri> before = meshcheck::Triangles(mesh);
        allocfail::FailAnyOnThisThreadAfter(skip);
        const long rc = slSweep(mesh, square, 4, 5);
        const bool none = allocfail::CancelOnThisThread();
        const std::vector<meshcheck::Tri> got = meshcheck::Triangles(mesh);
        slDestroyFacet(mesh);
        if (none) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(got.size(), 12u);
            break;
        }
        ++failed;
        if (rc == 0 && got.size() == all.size()) {
            // A failure the sweep could do without: the whole solid.
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(SameCorners(got[i], all[i])) << "allocation " << skip;
            continue;
        }
        if (rc == 0) {
            // Nothing was built: only what comes before the first stored record may end so.
            EXPECT_EQ(partial, 0) << "allocation " << skip << " answered as nothing built after a failure";
            ++untouched;
            ASSERT_EQ(got.size(), before.size()) << "allocation " << skip;
            for (size_t i = 0; i < got.size(); ++i)
                EXPECT_TRUE(SameCorners(got[i], before[i])) << "allocation " << skip;
            continue;
        }
        EXPECT_EQ(rc, -1) << "allocation " << skip;
        ASSERT_LT(got.size(), all.size()) << "allocation " << skip;
        for (size_t i = 0; i < got.size() && i < 8; ++i)
            EXPECT_TRUE(SameCorners(got[got.size() - 1 - i], all[all.size() - 1 - i]))
                << "allocation " << skip << ": triangle " << i << " is not the solid's";
        if (!got.empty()) ++partial;
    }
    EXPECT_GT(failed, 0);
    EXPECT_LE(untouched, 2);
    EXPECT_GT(partial, 0);
    ExpectSquareSetWholeOrNone(square, 5000, allocfail::FailAnyOnThisThreadAfter);
    EXPECT_FALSE(leakcheck::Leaked());
}

} // namespace

// The B-rep builders and the boolean run out of memory at each of their allocations in turn.
#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cutsolid/facets/leakcheck.h"
#include "cutsolid/facets/outofmemory.h"
#include "cutsolid/facets/stlbytes.h"
#include "cutsolid/facets/tempfiles.h"

namespace {

using namespace outofmemory;

// The triangles of a solid's faces, or none for a solid that cannot be converted.
std::vector<std::array<double, 9>> SolidCorners(const tagBreps* brep) {
    tagfacets* set = slCnvBrepToFacets(brep);
    if (set == nullptr) return {};
    auto corners = Corners(meshcheck::Triangles(set));
    slDestroyFacets(set);
    return corners;
}

// Runs a build into a fresh solid (set up by `prepare`) and frees it.
Outcome IntoSolid(const std::function<long(tagBreps*)>& build) {
    tagBreps* brep = slCreateBrep();
    Outcome o;
    o.rc = Guarded<long>([&] { return build(brep); }, -1);
    if (o.rc >= 0) o.corners = SolidCorners(brep);
    slDestroyBrep(brep);
    return o;
}

// A boolean of two boxes: 1 (done) counts as the success; a failure must leave both solids as they were.
Outcome Boolean(long operation) {
    tagBreps* a = slCreateBrep();
    tagBreps* b = slCreateBrep();
    slBuildBrepBox(a, 10, 10, 10, 1, {0, 0, 0});
    slBuildBrepBox(b, 4, 4, 20, 2, {1, 2, 0});
    const auto beforeA = SolidCorners(a);
    const auto beforeB = SolidCorners(b);
    Outcome o;
    const long rc = Guarded<long>([&] { return slBooleanBrep(a, b, operation, nullptr); }, -1);
    o.rc = rc == 1 ? 0 : rc == 0 ? 1 : rc;
    if (rc < 0) {
        EXPECT_TRUE(SolidCorners(a) == beforeA) << "allocation " << gSkip << ": the source was changed";
        EXPECT_TRUE(SolidCorners(b) == beforeB) << "allocation " << gSkip << ": the destination was changed";
    } else {
        o.corners = SolidCorners(a);
    }
    slDestroyBrep(a);
    slDestroyBrep(b);
    return o;
}

// Every allocation of every entry fails in turn: nothing escapes, a failure is answered as one and a
// success is the whole solid. Nothing is leaked.
TEST(BrepOutOfMemory, EveryAllocationOfTheBuildersAndTheBooleanMayFail) {
    tempfiles::Folder dir;
    // A closed tetrahedron.
    const std::wstring stl = dir.Write("t.stl", stlbytes::Binary({{0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0},
                                                           {0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                                           {-1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
                                                           {1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1}}));
    const qxpos at{1, 2, 3};
    tagBreps* saved = slCreateBrep();
    ASSERT_EQ(slBuildBrepBox(saved, 1, 2, 3, 4, at), 0);
    const std::wstring dump = dir.Path("box.brp");
    ASSERT_EQ(slOutputBrep(dump.c_str(), saved, L"box"), 0);
    slDestroyBrep(saved);
    const std::wstring swp = dir.Write("s.swp", "xyplane 0 5\nfrom 0 0\nline 10 0\nline 10 10\nline 0 10\n");
    const Entry entries[] = {
        {"slBuildBrepBox",
         [&] { return IntoSolid([&](tagBreps* b) { return slBuildBrepBox(b, 1, 2, 3, 4, at); }); }},
        {"slBuildBrepDividedBox",
         [&] {
             return IntoSolid([&](tagBreps* b) { return slBuildBrepDividedBox(b, 1, 2, 3, 2, 1, 1, 4, at); });
         }},
        {"slBuildBrepCylinder",
         [&] { return IntoSolid([&](tagBreps* b) { return slBuildBrepCylinder(b, 10, 10, 5, 4, 6, at); }); }},
        {"slBuildBrepCone",
         [&] { return IntoSolid([&](tagBreps* b) { return slBuildBrepCone(b, 10, 5, 6, 4, at); }); }},
        {"slBuildBrepStl",
         [&] { return IntoSolid([&](tagBreps* b) { return slBuildBrepStl(b, stl.c_str(), 4, at); }); }},
        {"slInputBrep",
         [&] { return IntoSolid([&](tagBreps* b) { return slInputBrep(dump.c_str(), b, nullptr); }); }},
        {"slCnvFacetToBrep",
         [] {
             SLfacet* mesh = slCreateFacet();
             meshcheck::AddBox(mesh, {0, 0, 0}, {1, 2, 3});
             const Outcome o = IntoSolid([&](tagBreps* b) { return slCnvFacetToBrep(b, mesh); });
             slDestroyFacet(mesh);
             return o;
         }},
        {"slCnvBrepToFacet",
         [] {
             tagBreps* brep = slCreateBrep();
             slBuildBrepBox(brep, 1, 2, 3, 4, {0, 0, 0});
             SLfacet* mesh = slCreateFacet();
             Outcome o;
             o.rc = Guarded<long>([&] { return slCnvBrepToFacet(mesh, brep); }, -1);
             o.corners = Corners(meshcheck::Triangles(mesh));
             slDestroyFacet(mesh);
             slDestroyBrep(brep);
             return o;
         }},
        {"slCopyBrep",
         [] {
             tagBreps* brep = slCreateBrep();
             slBuildBrepBox(brep, 1, 2, 3, 4, {0, 0, 0});
             const Outcome o = IntoSolid([&](tagBreps* b) { return slCopyBrep(b, brep); });
             slDestroyBrep(brep);
             return o;
         }},
        // Two boxes in one solid split into a chain of two.
        {"slBuildBrepList",
         [] {
             SLfacet* mesh = slCreateFacet();
             meshcheck::AddBox(mesh, {0, 0, 0}, {1, 2, 3});
             meshcheck::AddBox(mesh, {5, 0, 0}, {6, 1, 1});
             tagBreps* brep = slCreateBrep();
             slCnvFacetToBrep(brep, mesh);
             slDestroyFacet(mesh);
             tagBrepLists* list = slCreateBrepList();
             Outcome o;
             o.rc = Guarded<long>([&] { return slBuildBrepList(list, brep); }, -1);
             for (tagBrepLists* n = list; o.rc == 0 && n; n = n->next) {
                 const auto piece = SolidCorners(n->brep);
                 o.corners.insert(o.corners.end(), piece.begin(), piece.end());
             }
             for (tagBrepLists* n = list; n; n = n->next)
                 slDestroyBrep(n->brep);
             slDestroyBrepList(list);
             slDestroyBrep(brep);
             return o;
         }},
        // A text file of short lines; its character conversion answers a failed C allocation with an
        // empty line, so only the C++ allocations fail.
        {"slBuildBrepSweep",
         [&] { return IntoSolid([&](tagBreps* b) { return slBuildBrepSweep(b, swp.c_str(), 4, at); }); },
         false, 0.0, true},
        // A run that fails for want of memory may be taken again with the destination moved by a hair,
        // as a contact that does not close is.
        {"slBooleanBrep difference", [] { return Boolean(2); }, false, 1e-4},
    };
    for (const Entry& e : entries)
        FailEach(e);
    EXPECT_FALSE(leakcheck::Leaked());
}

} // namespace

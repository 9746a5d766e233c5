// Builder entry points: argument checks, grids of the "Spec" builders, files, facet sets,
// colours, placement and the frustum.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/basscheck.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

// Holds a mesh for the length of a scope and destroys it in the destructor, so it is also released
// when a failed ASSERT returns early from the test body.
struct MeshPtr {
    SLfacet* p = slCreateFacet();
    ~MeshPtr() { slDestroyFacet(p); }
};

// Same ownership for a facet set, but nothing is created up front: p stays null until a test
// stores the result of slConvFacetToFacets in it, and from then on the set belongs to this holder.
struct SetPtr {
    tagfacets* p = nullptr;
    ~SetPtr() { slDestroyFacets(p); }
};

// The box (-15, -10, 0) .. (25, 20, 20).
void SmallBox(SLfacet* m) {
    // The box is given by size and centre: 5 - 40/2 = -15 and 5 + 40/2 = 25 in x, likewise -10 to
    // 20 in y and 0 to 20 in z. Its volume, 40 * 30 * 20 = 24000, is the figure the tests below
    // compare with. A failing ASSERT here leaves just this helper, and the calling test runs on.
    ASSERT_EQ(slBuildFacetBox(m, 40, 30, 20, 3, qxpos{5, 5, 10}), 0);
}

// The boards serve as the sign that a grid exists; the tile counts are not looked at.
bool Formed(const SLbass* s) {
    return s->pExt->pBoards != nullptr;
}

// Colour bytes found on the elements of all boards.
std::vector<int> Colours(const SLbass* s) {
    // One flag per possible byte value, so a colour found on many elements is reported once.
    std::vector<bool> seen(256);
    const SLbassExt* e = s->pExt;
    // Tile numbers start at 1 and run up to and including nTileCnt. Both boards of a tile are
    // scanned, and both colour bytes of each element count.
    for (int t = 1; t <= e->nTileCnt; ++t)
        for (const BassBarList* l : {&e->pBoards->xBoards[t], &e->pBoards->yBoards[t]})
            for (const BassBar& b : *l)
                seen[b.colL] = seen[b.colU] = true;
    // Collected in ascending order without repeats, which lets the tests compare the result with a
    // literal vector.
    std::vector<int> out;
    for (int c = 0; c < 256; ++c)
        if (seen[c]) out.push_back(c);
    return out;
}

// Checks the return code for each kind of bad argument. The mesh, the set and the corner are
// valid, so a case fails on the argument that its name mentions.
TEST(BassBuildApi, ArgumentsAreChecked) {
    MeshPtr mesh;
    SmallBox(mesh.p);
    SetPtr set;
    set.p = slConvFacetToFacets(mesh.p);
    ASSERT_NE(set.p, nullptr);
    StockPtr s;
    const qxpos at{0, 0, 0};
    const qxpos corner{-20, -15, 0};
    // Used just in the cases with a null stock. They expect -1, the stock's code, so a file that
    // does not exist must not matter there.
    const wchar_t* path = L"/nonexistent/shape.stl";
    struct Case {
        const char* name;
        int got;
        int want;
    };
    // The calls run while this array is initialised, from top to bottom, and those with a stock
    // share s. The first case also fixes a precedence: with both path and stock null, the path's
    // -5 wins over the stock's -1.
    const Case cases[] = {
        {"stl, null path and stock", slBuildBassStl(nullptr, nullptr, 0, at), -5},
        {"stl, null stock", slBuildBassStl(nullptr, path, 0, at), -1},
        {"sweep, null path", slBuildBassSweep(s, nullptr, 0, at), -5},
        {"sweep, null stock", slBuildBassSweep(nullptr, path, 0, at), -1},
        {"mesh, null stock", slBuildBassFacet(nullptr, mesh.p, 0, at), -1},
        {"mesh, null mesh", slBuildBassFacet(s, nullptr, 0, at), -1},
        {"mesh core, null mesh", slBuildBassFacetCore(s, nullptr, 0, at), -1},
        {"set, null set", slBuildBassFacets(s, nullptr, 0, at), -1},
        {"set core, null stock", slBuildBassFacetsCore(nullptr, set.p, 0, at), -1},
        {"spec mesh, tile 0", slBuildSpecBassFacet(s, mesh.p, 0, at, &corner, 0.0), -501},
        {"spec mesh, tile -1", slBuildSpecBassFacet(s, mesh.p, 0, at, &corner, -1.0), -1},
        {"spec mesh, null corner", slBuildSpecBassFacet(s, mesh.p, 0, at, nullptr, 0.5), -501},
        {"spec set, tile 0", slBuildSpecBassFacets(s, set.p, 0, at, &corner, 0.0), -501},
        {"spec set, null set", slBuildSpecBassFacets(s, nullptr, 0, at, &corner, 0.5), -1},
        {"spec stl, null path", slBuildSpecBassStl(s, nullptr, 0, at, &corner, 0.5), -5},
        {"box, null stock", slDbgBuildBassBox(nullptr, 1, 1, 1, 0, at), -1},
        {"cylinder, null stock", slBuildBassCylinder(nullptr, 1, 1, 1, 0, at), -1},
    };
    // EXPECT rather than ASSERT, with the case name attached, so one wrong code does not hide the
    // others.
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
    const qxpos oneTile{24.5, -15, 0}; // the shape's maximum x is 25: one tile of 0.5
    EXPECT_EQ(slBuildSpecBassFacet(s, mesh.p, 0, at, &oneTile, 0.5), -514);
    EXPECT_EQ(slBuildSpecBassFacets(s, set.p, 0, at, &oneTile, 0.5), -514);
}

TEST(BassBuildApi, CoreNeedsAFormedGrid) {
    MeshPtr mesh;
    SmallBox(mesh.p);
    StockPtr s;
    // The core builder fills the grid it is given and does not form one, so a fresh stock yields
    // -502.
    EXPECT_EQ(slBuildBassFacetCore(s, mesh.p, 0, qxpos{0, 0, 0}), -502);
    // A factor below 0.1 forms no grid; the build reports it instead of filling nothing.
    tagBassItems items{6.0, 0.05, 5};
    slSetBassAllItems(s, &items);
    // The full builder forms its own grid from the items set above. When that fails it returns the
    // same -502 as the core call, and the stock is left without boards.
    EXPECT_EQ(slBuildBassFacet(s, mesh.p, 0, qxpos{0, 0, 0}), -502);
    EXPECT_FALSE(Formed(s));
}

// Builds the same box from a single mesh and from a facet set, with equal corner, pitch and
// placement. The two stocks must agree in everything but colour.
TEST(BassBuildApi, SpecGridTakesCornerAndPitch) {
    slBassThreadPoolInit(2);
    MeshPtr mesh;
    SmallBox(mesh.p);
    SetPtr set;
    set.p = slConvFacetToFacets(mesh.p);
    const qxpos corner{-20, -15, 0};
    StockPtr a, b;
    ASSERT_EQ(slBuildSpecBassFacet(a, mesh.p, 0, qxpos{1, 2, 3}, &corner, 0.5), 0);
    ASSERT_EQ(slBuildSpecBassFacets(b, set.p, 7, qxpos{1, 2, 3}, &corner, 0.5), 0);
    // The tile counts follow from corner, pitch and shape maximum: (25 - -20) / 0.5 = 90 steps in
    // x and (20 - -15) / 0.5 = 70 in y, plus one tile each. The origin in the world is the corner
    // shifted by the placement: -20 + 1 = -19.
    for (SLbass* s : {a.p, b.p}) {
        EXPECT_EQ(s->pExt->nTileCntX, 91);
        EXPECT_EQ(s->pExt->nTileCntY, 71);
        EXPECT_EQ(s->BassOriginInBody.x, -20);
        EXPECT_EQ(s->BassOriginInBody.y, -15);
        EXPECT_EQ(s->dTileSize, 0.5);
        EXPECT_EQ(s->BodyOriginInWorld.y, 2);
        EXPECT_EQ(s->BassOriginInWorld.x, -19);
        // The box's walls lie on tile boundaries (marked full widths) and its faces on
        // the first and last Z level: the stock holds the box exactly.
        EXPECT_NEAR(slVolumeBass(s), 24000.0, 1e-6);
        // Counts elements with the marked full width. At least one must turn up, which shows that
        // the exact volume comes from walls on tile boundaries and not from rounding.
        int marked = 0;
        for (int t = 1; t <= s->pExt->nTileCnt; ++t)
            for (const BassBar& b : s->pExt->pBoards->xBoards[t])
                marked += BarRawWidth(b) == kBassMarkedFull;
        EXPECT_GT(marked, 0);
    }
    // The mesh fill pushes colour 0; the facet-set fill the attribute's low byte.
    EXPECT_EQ(Colours(a), std::vector<int>{0});
    EXPECT_EQ(Colours(b), std::vector<int>{7});
    slBassThreadPoolTerm();
}

TEST(BassBuildApi, BuildsWithoutPoolWorkers) {
    // The zero-width pass runs on the closing thread when the pool has no workers, instead
    // of queueing tasks that nothing would run.
    slBassThreadPoolTerm();
    // Confirms the precondition: without it the build below could run on workers left from an
    // earlier test and prove nothing.
    ASSERT_EQ(slBassThreadPoolGetSize(), 0u);
    MeshPtr mesh;
    SmallBox(mesh.p);
    const qxpos corner{-20, -15, 0};
    StockPtr s;
    // At pitch 1.0 the whole-number corner still puts the walls on tile boundaries, so the volume
    // can be held to the same tight tolerance as at 0.5.
    ASSERT_EQ(slBuildSpecBassFacet(s, mesh.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    EXPECT_NEAR(slVolumeBass(s), 24000.0, 1e-6);
}

TEST(BassBuildApi, FacetSetOnAnExistingGrid) {
    MeshPtr mesh;
    SmallBox(mesh.p);
    SetPtr set;
    set.p = slConvFacetToFacets(mesh.p);
    StockPtr s;
    // The walls fall inside tiles here: the wall at x = -15 lies 1 / 0.4 = 2.5 tiles from the
    // origin. That is why the volume is allowed to differ by 0.5 percent, 120 of 24000.
    qxpos lo{-16, -11, -1}, hi{26, 21, 21}, origin{-16, -11, -1};
    double pitch = 0.4;
    ASSERT_EQ(slSpecFormBass(s, &lo, &hi, &origin, &pitch), 0);
    // Remembered to show that the core fill keeps the grid formed by the caller instead of forming
    // its own.
    const int tilesX = s->pExt->nTileCntX;
    // Two separate effects are checked after this call: of the attribute 0x1234 just the low byte
    // 0x34 reaches the elements, and the placement is stored as the body's origin.
    ASSERT_EQ(slBuildBassFacetsCore(s, set.p, 0x1234, qxpos{0, 0, 5}), 0);
    EXPECT_EQ(s->pExt->nTileCntX, tilesX);
    EXPECT_EQ(s->BodyOriginInWorld.z, 5);
    EXPECT_EQ(Colours(s), std::vector<int>{0x34});
    EXPECT_NEAR(slVolumeBass(s), 24000.0, 24000.0 * 5e-3);
    qxpos mn, mx;
    // The extremes come back in body coordinates: z still runs from 0 to 20 although the body was
    // placed at z = 5. Z is held to 1e-4, x just to one tile of 0.4.
    ASSERT_EQ(slMinMaxBass(&mn, &mx, s), 0);
    EXPECT_NEAR(mn.z, 0.0, 1e-4);
    EXPECT_NEAR(mx.z, 20.0, 1e-4);
    EXPECT_NEAR(mn.x, -15.0, 0.4);
    EXPECT_NEAR(mx.x, 25.0, 0.4);
}

TEST(BassBuildApi, StlFileBuildsTheStock) {
    // The process id in the directory name keeps test runs that go on at the same time from
    // sharing a file.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bassbuild_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::wstring path = (dir / "box.stl").wstring();
    {
        // The mesh lives in this inner scope, so it is gone before the builds below, which have
        // the file as their single source.
        MeshPtr mesh;
        SmallBox(mesh.p);
        ASSERT_EQ(slOutputSTLFacet(path.c_str(), 0, mesh.p), 0);
    }
    StockPtr s, spec;
    EXPECT_EQ(slBuildBassStl(s, path.c_str(), 9, qxpos{4, 5, 6}), 0);
    EXPECT_NEAR(slVolumeBass(s), 24000.0, 24000.0 * 5e-3);
    EXPECT_EQ(s->BodyOriginInWorld.x, 4);
    const qxpos corner{-20, -15, 0};
    EXPECT_EQ(slBuildSpecBassStl(spec, path.c_str(), 9, qxpos{0, 0, 0}, &corner, 0.5), 0);
    EXPECT_EQ(spec->pExt->nTileCntX, 91);
    EXPECT_NEAR(slVolumeBass(spec), 24000.0, 24000.0 * 5e-3);
    // Requires a negative result without fixing the code. The stock already holds the box from the
    // first build at this point.
    EXPECT_EQ(slBuildBassStl(s, (dir / "missing.stl").wstring().c_str(), 9, qxpos{0, 0, 0}) < 0, true);
    std::filesystem::remove_all(dir);
}

TEST(BassBuildApi, BoxAndFrustumColoursAndCurvedSides) {
    slBassThreadPoolInit(2);
    StockPtr box;
    // The attribute 0x105 is more than one byte; its low byte 5 is the colour expected on the
    // elements.
    ASSERT_EQ(slDbgBuildBassBox(box, 20, 10, 5, 0x105, qxpos{0, 0, 0}), 0);
    EXPECT_EQ(Colours(box), std::vector<int>{5});

    StockPtr cyl;
    ASSERT_EQ(slBuildBassCylinder(cyl, 100, 100, 100, 2, qxpos{1, 1, 1}), 0);
    EXPECT_EQ(cyl->BodyOriginInWorld.x, 1);
    // A 24-sided prism of circumradius 50 and height 100.
    const double prism = 12.0 * 2500.0 * std::sin(3.14159265358979 / 12.0) * 100.0;
    // The regular 24-sided base has the area 24/2 * 50 * 50 * sin(pi/12), about 7765, which gives
    // a volume of about 776,457. The tolerance of 0.2 percent covers side faces that cut through
    // tiles.
    EXPECT_NEAR(slVolumeBass(cyl), prism, prism * 2e-3);
    // Side faces are pushed as curved, the caps as flat: the centre tile's run ends are
    // flat, the boards at the rim carry the curved bit.
    const SLbassExt* e = cyl->pExt;
    // The tile halfway along both axes lies far from the sides, so its run is bounded by the two
    // caps alone: one bottom and one top element.
    const BassBarList& centre = e->pBoards->xBoards[BassTileNo(*e, e->nTileCntX / 2, e->nTileCntY / 2)];
    ASSERT_EQ(centre.size(), 2u);
    EXPECT_EQ(centre[0].aux & BassAux::Curved, 0);
    EXPECT_EQ(centre[1].aux & BassAux::Curved, 0);
    int curved = 0;
    for (int t = 1; t <= e->nTileCnt; ++t)
        for (const BassBar& b : e->pBoards->xBoards[t])
            curved += (b.aux & BassAux::Curved) != 0;
    // A loose lower bound: it shows that the curved bit reaches many elements along the rim
    // without tying the test to an exact count.
    EXPECT_GT(curved, 100);
    // Every X board must pass the board check, the rim tiles included, where sloping side faces
    // cross the tile.
    for (int t = 1; t <= e->nTileCnt; ++t)
        ASSERT_EQ(BassCheckBoardList(e->pBoards->xBoards[t]), 0);
    slBassThreadPoolTerm();
}

} // namespace

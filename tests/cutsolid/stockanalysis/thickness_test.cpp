#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/stockfixtures.h"

namespace {

using stocktest::FillBox;
using stocktest::StockPtr;

void ThicknessFormGrid(SLbass* s) {
    qxpos p1{0, 0, 0}, max{10, 10, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
}

// A block 10 x 10 up to the top on the unit grid, cut synchronously.
void FormBlock(SLbass* s, double top) {
    ThicknessFormGrid(s);
    FillBox(s, {0, 0, 0}, {10, 10, top});
    s->pExt->nWorkers1 = 0;
}

// A step: 0..5 in x up to height 6, 5..10 in x up to height 3.
struct Stepped : ::testing::Test {
    StockPtr s;
    void SetUp() override {
        ThicknessFormGrid(s);
        FillBox(s, {0, 0, 0}, {5, 10, 6});
        StockPtr low;
        ThicknessFormGrid(low);
        FillBox(low, {5, 0, 0}, {10, 10, 3});
        for (int r = 0; r < s->pExt->nTileCntY; ++r)
            for (int c = 5; c < s->pExt->nTileCntX; ++c) {
                const int t = BassTileNo(*s->pExt, c, r);
                s->pExt->pBoards->xBoards[t] = low->pExt->pBoards->xBoards[t];
                s->pExt->pBoards->yBoards[t] = low->pExt->pBoards->yBoards[t];
            }
    }
};

TEST_F(Stepped, StraightDownAndUpThroughTheStock) {
    struct Case {
        const char* what;
        qxpos from, dir;
        int mode;
        int rc;
        double z;
    };
    const Case cases[] = {
        {"onto the high top from above", {2.5, 4.5, 8}, {0, 0, -1}, 1, 0, 6.0},
        {"onto the low top from above", {7.5, 4.5, 8}, {0, 0, -1}, 1, 0, 3.0},
        {"from above the grid box", {2.5, 4.5, 40}, {0, 0, -2}, 1, 0, 6.0},
        {"leaving through the bottom", {2.5, 4.5, 4}, {0, 0, -1}, 0, 0, 0.0},
        {"leaving through the top", {7.5, 4.5, 1}, {0, 0, 1}, 0, 0, 3.0},
        {"nothing below an empty column", {9.5, 10.5, 8}, {0, 0, -1}, 1, -1, 0.0},
        {"zero direction", {2.5, 4.5, 8}, {0, 0, 0}, 1, -1, 0.0},
        {"start outside the grid in mode 0", {-20, 4.5, 4}, {0, 0, -1}, 0, -1, 0.0},
    };
    for (const Case& c : cases) {
        qxpos out{7, 7, 7};
        EXPECT_EQ(slCalcThicknessBass(s, c.from, c.dir, &out, c.mode), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_NEAR(out.x, c.from.x, 1e-9) << c.what;
            EXPECT_NEAR(out.y, c.from.y, 1e-9) << c.what;
            EXPECT_NEAR(out.z, c.z, 1e-5) << c.what;
        }
    }
    qxpos out;
    EXPECT_EQ(slCalcThicknessBass(nullptr, {1, 1, 1}, {0, 0, -1}, &out, 1), -1);
    EXPECT_EQ(slCalcThicknessBass(s, {1, 1, 1}, {0, 0, -1}, nullptr, 1), -1);
}

TEST_F(Stepped, MeasurementFromFarAwayEntersTheGridAndNonNumbersAreRefused) {
    // Straight down onto the high top, however far above the grid the line starts.
    for (const double from : {40.0, 1e12}) {
        qxpos out{7, 7, 7};
        ASSERT_EQ(slCalcThicknessBass(s, {2.5, 4.5, from}, {0, 0, -1}, &out, 1), 0) << from;
        EXPECT_NEAR(out.x, 2.5, 1e-9) << from;
        EXPECT_NEAR(out.z, 6.0, 1e-5) << from;
    }
    // Far beside the grid the line misses it; in mode 0 a start outside is refused.
    for (const double from : {1e12, -1e300}) {
        qxpos out{7, 7, 7};
        EXPECT_EQ(slCalcThicknessBass(s, {from, 4.5, 40}, {0, 0, -1}, &out, 1), -1) << from;
        EXPECT_EQ(slCalcThicknessBass(s, {from, 4.5, 4}, {0, 0, -1}, &out, 0), -1) << from;
    }
    const double nan = std::nan("");
    const qxpos points[] = {{nan, 4.5, 8}, {2.5, 4.5, nan}, {2.5, 4.5, 8}};
    const qxpos dirs[] = {{0, 0, -1}, {0, 0, -1}, {nan, 0, -1}};
    for (int k = 0; k < 3; ++k) {
        qxpos out{7, 7, 7};
        EXPECT_EQ(slCalcThicknessBass(s, points[k], dirs[k], &out, 1), -1) << k;
    }
}

TEST_F(Stepped, PlacementIsAppliedToPointAndResult) {
    ASSERT_EQ(slPositionBass(s, qxpos{100, 50, 20}), 0);
    ASSERT_EQ(slSetBassPosture(s), 0);
    ASSERT_EQ(slSetBassMc(s), 0);
    qxpos out{};
    ASSERT_EQ(slCalcThicknessBass(s, {102.5, 54.5, 30}, {0, 0, -1}, &out, 1), 0);
    EXPECT_NEAR(out.x, 102.5, 1e-9);
    EXPECT_NEAR(out.z, 26.0, 1e-5);
}

TEST_F(Stepped, SurfaceOfATileWithinALevelRange) {
    SLfacet* mesh = slCreateFacet();
    const int top = static_cast<int>(6 * s->pExt->dZScale + 0.5);
    // The whole range holds the bottom and the top face of tile (2, 4): two triangles each.
    slCreateSurfaceBass(s, mesh, 2, 4, 0, kBassTopLevel);
    EXPECT_EQ(slCountFacet(mesh), 4);
    slDestroyFacet(mesh);
    mesh = slCreateFacet();
    // A range above the material appends nothing.
    EXPECT_EQ(slCreateSurfaceBass(s, mesh, 2, 4, top + 100, kBassTopLevel), 0);
    EXPECT_EQ(slCountFacet(mesh), 0);
    EXPECT_EQ(slCreateSurfaceBass(nullptr, mesh, 2, 4, 0, 1), -1);
    slDestroyFacet(mesh);
}

// A wall that widens from 100/1024 on the minus side at z = 2 to the full width at z = 8 (tile
// column 6, rows 3..7), behind a face at y = 2.5. The full-width vertex's side bit carries no
// meaning: lines along +Y inside the slanted material enter it at that face whatever the bit.
TEST(ThicknessWideningWall, FullWidthTopsSideBitDoesNotDecideTheMaterial) {
    for (const uint8_t bit : {uint8_t{0}, BassAux::Ms}) {
        StockPtr s;
        ThicknessFormGrid(s);
        FillBox(s, {2, 2.5, 2}, {7, 7.5, 8});
        const int z0 = stocktest::Level(s, 2), z1 = stocktest::Level(s, 8);
        for (int r = 3; r <= 7; ++r)
            s->pExt->pBoards->xBoards[BassTileNo(*s->pExt, 6, r)] = {
                stocktest::Bar(z0, 100, BassAux::XBoard | BassAux::Up | BassAux::Ms),
                stocktest::Bar(z1, 1024, BassAux::XBoard | BassAux::Low | bit)};
        // The face at y = 2.5 faces -Y.
        for (int c = 6; c <= 7; ++c) {
            auto& l = s->pExt->pBoards->yBoards[BassTileNo(*s->pExt, c, 2)];
            ASSERT_EQ(l.size(), 2u);
            l[0].nrmU[1] = -127;
            l[1].nrmL[1] = -127;
        }
        // Inside the slanted material: x = 6.2 at half height (material to 6.55), x = 6.05 near the
        // foot (material to 6.19).
        const qxpos starts[] = {{6.2, 0.5, 5}, {6.05, 0.5, 2.6}};
        for (const qxpos& p : starts) {
            qxpos out{-7, -7, -7};
            ASSERT_EQ(slCalcThicknessBass(s, p, {0, 1, 0}, &out, 1), 0) << int(bit) << " " << p.x;
            EXPECT_NEAR(out.x, p.x, 1e-6) << int(bit);
            EXPECT_NEAR(out.y, 2.5, 1e-6) << int(bit);
            EXPECT_NEAR(out.z, p.z, 1e-5) << int(bit);
        }
    }
}

// A block built by the stock engine from a box mesh, 0..100 x 0..80 x 0..40, so that its walls carry
// the normals the cutting engine gives them: lines from every side, not only from above, meet the face
// they reach, and lines from inside leave through the face ahead of them.
TEST(ThicknessBuiltBlock, LinesFromEverySideMeetTheFaceTheyReach) {
    StockPtr s;
    ASSERT_EQ(slDbgBuildBassBox(s, 100, 80, 40, 1, qxpos{0, 0, 0}), 0);
    struct Case {
        const char* what;
        qxpos from, dir;
        int mode;
        qxpos expect;
    };
    const Case cases[] = {
        {"into the minus-x face", {-30, 40.3, 20}, {1, 0, 0}, 1, {0, 40.3, 20}},
        {"into the plus-x face", {130, 40.3, 20}, {-1, 0, 0}, 1, {100, 40.3, 20}},
        {"into the minus-y face", {50.3, -30, 20}, {0, 1, 0}, 1, {50.3, 0, 20}},
        {"into the plus-y face", {50.3, 130, 20}, {0, -1, 0}, 1, {50.3, 80, 20}},
        {"slanted across the minus-x face", {-30, 40.3, 20}, {1, 0.2, 0}, 1, {0, 46.3, 20}},
        {"onto the top", {50.3, 40.3, 80}, {0, 0, -1}, 1, {50.3, 40.3, 40}},
        {"up into the bottom", {50.3, 40.3, -30}, {0, 0, 1}, 1, {50.3, 40.3, 0}},
        {"out through the plus-x face", {50.3, 40.3, 20}, {1, 0, 0}, 0, {100, 40.3, 20}},
        {"out through the minus-y face", {50.3, 40.3, 20}, {0, -1, 0}, 0, {50.3, 0, 20}},
    };
    for (const Case& c : cases) {
        qxpos out{-7, -7, -7};
        ASSERT_EQ(slCalcThicknessBass(s, c.from, c.dir, &out, c.mode), 0) << c.what;
        EXPECT_NEAR(out.x, c.expect.x, 1e-3) << c.what;
        EXPECT_NEAR(out.y, c.expect.y, 1e-3) << c.what;
        EXPECT_NEAR(out.z, c.expect.z, 1e-3) << c.what;
    }
}

// A box as the tool shapes hand it to the subtraction: normals pointing into the volume, so that the
// faces it leaves in the stock face out of the material.
stocktest::FacetsPtr InwardBox(qxpos lo, qxpos hi) {
    const qxpos c[8] = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                        {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    qxpos inward[6] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}};
    stocktest::FacetsPtr set{slCreateFacets(12)};
    for (int f = 0; f < 6; ++f) {
        qxpos a = c[faces[f][0]], b = c[faces[f][1]], d = c[faces[f][2]], e = c[faces[f][3]];
        slInputFposFacets(set, 2 * f, &a, &b, &d, &inward[f], &inward[f], &inward[f], 7, 0);
        slInputFposFacets(set, 2 * f + 1, &a, &d, &e, &inward[f], &inward[f], &inward[f], 7, 0);
    }
    slSetMinMaxFacets(set);
    return set;
}

// Cuts the box out of the stock; each cut in these fixtures removes material.
void CutBox(SLbass* s, const std::pair<qxpos, qxpos>& box) {
    stocktest::FacetsPtr tool = InwardBox(box.first, box.second);
    EXPECT_GT(slSubtBass(s, tool, nullptr), 0) << box.first.x << " " << box.first.y << " " << box.first.z;
}

struct LineCase {
    const char* what;
    qxpos from, dir;
    int mode;
    qxpos expect;
};

// Each line meets the stock where its case expects.
void ExpectLinesMeet(SLbass* s, const std::vector<LineCase>& cases) {
    for (const LineCase& c : cases) {
        qxpos out{-7, -7, -7};
        const int rc = slCalcThicknessBass(s, c.from, c.dir, &out, c.mode);
        EXPECT_EQ(rc, 0) << c.what;
        if (rc != 0) continue;
        EXPECT_NEAR(out.x, c.expect.x, 1e-3) << c.what;
        EXPECT_NEAR(out.y, c.expect.y, 1e-3) << c.what;
        EXPECT_NEAR(out.z, c.expect.z, 1e-3) << c.what;
    }
}

// A pocket 2.3 .. 6.4 x 2.6 .. 7.7 cut 4 deep into a block 10 high (the top of the height range).
struct ThicknessPocket : ::testing::Test {
    StockPtr s;
    void SetUp() override {
        FormBlock(s, 10);
        stocktest::FacetsPtr tool = InwardBox({2.3, 2.6, 6}, {6.4, 7.7, 12});
        ASSERT_GT(slSubtBass(s, tool, nullptr), 0);
    }
    void ExpectHits(const std::vector<LineCase>& cases) { ExpectLinesMeet(s, cases); }
};

// In the tiles along the walls the floor is a ledge beside the wall's foot: lines that come down onto
// it there must meet it as they do in the middle of the pocket, whichever way they lean.
TEST_F(ThicknessPocket, FloorBesideTheWallsIsMetFromAbove) {
    ExpectHits({
        {"middle of the pocket", {4.5, 4.5, 9}, {0, 0, -1}, 1, {4.5, 4.5, 6}},
        {"beside the minus-x wall", {2.4, 4.5, 9}, {0, 0, -1}, 1, {2.4, 4.5, 6}},
        {"beside the plus-x wall", {6.2, 4.5, 9}, {0, 0, -1}, 1, {6.2, 4.5, 6}},
        {"beside the minus-y wall", {4.5, 2.7, 9}, {0, 0, -1}, 1, {4.5, 2.7, 6}},
        {"beside the plus-y wall", {3.5, 7.5, 9}, {0, 0, -1}, 1, {3.5, 7.5, 6}},
        {"leaning towards the plus-x wall", {6.0, 4.5, 9}, {0.05, 0, -1}, 1, {6.15, 4.5, 6}},
        {"leaning away from the plus-x wall", {6.3, 4.5, 9}, {-0.05, 0, -1}, 1, {6.15, 4.5, 6}},
        {"leaning away from the plus-y wall", {3.5, 7.65, 9}, {0, -0.05, -1}, 1, {3.5, 7.5, 6}},
        {"up out of the floor", {6.2, 4.5, 5}, {0, 0, 1}, 0, {6.2, 4.5, 6}},
    });
}

// Rising lines that meet a wall in the tile where they would rise above the height range, before
// they reach the tile's far board: the wall is met, not the top plane beyond it (or nothing).
TEST_F(ThicknessPocket, WallMetJustBelowTheTopOfTheHeightRange) {
    ExpectHits({
        {"into the plus-x wall", {5.0, 4.5, 9.5}, {1, 0, 0.3}, 1, {6.4, 4.5, 9.92}},
        {"into the minus-x wall", {3.5, 4.5, 9.5}, {-1, 0, 0.4}, 1, {2.3, 4.5, 9.98}},
        {"into the plus-y wall", {4.5, 6.5, 9.5}, {0, 1, 0.4}, 1, {4.5, 7.7, 9.98}},
        {"into the minus-y wall", {4.5, 3.5, 9.5}, {0, -1, 0.4}, 1, {4.5, 2.6, 9.86}},
        {"out of the material into the pocket", {1.5, 4.5, 9.5}, {1, 0, 0.45}, 0, {2.3, 4.5, 9.86}},
    });
}

// The pocket's corner lies inside tile (6, 7), where its two walls meet at (6.4, 7.7). Lines from the
// pocket that run along one wall towards the corner meet the other wall where it stands, not a face cut
// across the tile between the boards; the floor reaches into the corner, the top only beside it.
TEST_F(ThicknessPocket, WallsMeetAtTheCornerInsideATile) {
    ExpectHits({
        {"along the plus-x wall, low", {6.35, 6.5, 7}, {-0.2, 1, 0}, 1, {6.11, 7.7, 7}},
        {"along the plus-x wall, high", {6.35, 6.5, 9.5}, {-0.2, 1, 0}, 1, {6.11, 7.7, 9.5}},
        {"along the plus-y wall, high", {6.02, 7.6, 9.5}, {1, -0.3, 0}, 1, {6.4, 7.486, 9.5}},
        {"along the plus-y wall, low", {6.02, 7.6, 6.5}, {1, -0.3, 0}, 1, {6.4, 7.486, 6.5}},
        {"towards the corner", {6.2, 7.45, 8}, {1, 1, 0}, 1, {6.4, 7.65, 8}},
        {"down onto the floor in the corner", {6.35, 7.65, 11}, {0, 0, -1}, 1, {6.35, 7.65, 6}},
        {"down onto the top beside the corner", {6.45, 7.75, 11}, {0, 0, -1}, 1, {6.45, 7.75, 10}},
        {"out of the material beside the corner", {6.45, 7.5, 8}, {-1, 0, 0}, 0, {6.4, 7.5, 8}},
        {"out of the material above the corner", {6.2, 7.75, 8}, {0, -1, 0}, 0, {6.2, 7.7, 8}},
    });
    // All four corners, on the tiles' own boards and on the next tiles': lines along each wall close to
    // the corner, and down onto the floor in it.
    for (const auto& [cx, cy] : {std::pair<double, double>{6.4, 7.7}, {2.3, 2.6}, {6.4, 2.6}, {2.3, 7.7}}) {
        const double sx = cx > 4 ? 1 : -1, sy = cy > 4 ? 1 : -1;
        SCOPED_TRACE("corner " + std::to_string(cx) + " " + std::to_string(cy));
        ExpectHits({
            {"along the wall across x", {cx - 0.05 * sx, cy - 0.5 * sy, 8}, {0, sy, 0}, 1, {cx - 0.05 * sx, cy, 8}},
            {"along the wall across y", {cx - 0.5 * sx, cy - 0.05 * sy, 8}, {sx, 0, 0}, 1, {cx, cy - 0.05 * sy, 8}},
            {"down onto the floor", {cx - 0.05 * sx, cy - 0.05 * sy, 11}, {0, 0, -1}, 1, {cx - 0.05 * sx, cy - 0.05 * sy, 6}},
            {"out of the material into the corner", {cx + 0.05 * sx, cy - 0.05 * sy, 8}, {-sx, 0, 0}, 0,
             {cx, cy - 0.05 * sy, 8}},
        });
    }
}

// A pocket turned about z, 3.5 x 2.5 and 4 deep: its corners lie inside tiles, its walls cross the
// boards askew. Lines across each wall close to the corners meet the wall where it stands (to the
// packing of its normal, 1/127), from the pocket and out of the material.
TEST(ThicknessTurnedPocket, WallsAreMetCloseToTheCorners) {
    StockPtr s;
    FormBlock(s, 10);
    tagSLm4x4s rot{}, move{}, turn{};
    slM4x4pRotZ(&rot, 0.3);
    slM4x4pTransn(&move, 3.6, 3.3, 0);
    slM4x4pConcate(&turn, &rot, &move);
    stocktest::FacetsPtr tool = InwardBox({0, 0, 6}, {3.5, 2.5, 12});
    ASSERT_GT(slSubtBass(s, tool, &turn), 0);
    auto world = [&](double x, double y) {
        qxpos p = slMultiM4x4(qxpos{x, y, 8}, &turn);
        p.z = 8;
        return p;
    };
    // Points on the walls 0.1 and 0.3 from each corner, with the wall's outward direction (local).
    struct OnWall {
        double x, y, nx, ny;
    };
    std::vector<OnWall> points;
    for (const double d : {0.1, 0.3})
        for (const auto& [cx, cy] : {std::pair<double, double>{0, 0}, {3.5, 0}, {0, 2.5}, {3.5, 2.5}}) {
            const double sx = cx > 0 ? -1 : 1, sy = cy > 0 ? -1 : 1; // into the pocket
            points.push_back({cx + sx * d, cy, 0, -sy});
            points.push_back({cx, cy + sy * d, -sx, 0});
        }
    for (const OnWall& w : points) {
        const qxpos at = world(w.x, w.y), in = world(w.x - 0.4 * w.nx, w.y - 0.4 * w.ny),
                    out = world(w.x + 0.2 * w.nx, w.y + 0.2 * w.ny);
        const qxpos dir{at.x - in.x, at.y - in.y, 0};
        for (const auto& [from, mode] : {std::pair<qxpos, int>{in, 1}, {out, 0}}) {
            qxpos hit{-7, -7, -7};
            const qxpos d = mode == 1 ? dir : qxpos{-dir.x, -dir.y, 0};
            ASSERT_EQ(slCalcThicknessBass(s, from, d, &hit, mode), 0) << w.x << " " << w.y << " mode " << mode;
            EXPECT_NEAR(hit.x, at.x, 1e-2) << w.x << " " << w.y << " mode " << mode;
            EXPECT_NEAR(hit.y, at.y, 1e-2) << w.x << " " << w.y << " mode " << mode;
        }
    }
}

// An L-shaped pocket of two arms, the second as deep as the first or deeper: the material's corner
// between the arms lies inside tile (4, 4), at (4.45, 4.5). Lines along either arm into the walls
// there, out of the material through them, and down onto the material's top at the corner meet them.
TEST(ThicknessLPocket, CornerBetweenTheArms) {
    const double cx = 4.45, cy = 4.5;
    for (const double floor2 : {6.0, 4.0}) {
        StockPtr s;
        FormBlock(s, 10);
        for (const auto& cut :
             {std::pair<qxpos, qxpos>{{2.3, 2.6, 6}, {7.4, cy, 12}}, {{2.3, 2.6, floor2}, {cx, 7.7, 12}}}) {
            CutBox(s, cut);
        }
        SCOPED_TRACE("second floor " + std::to_string(floor2));
        for (const double e : {0.03, 0.15, 0.4}) {
            SCOPED_TRACE("off the corner " + std::to_string(e));
            ExpectLinesMeet(s, {
                                   {"along the first arm", {cx + e, cy - 0.5, 8}, {0, 1, 0}, 1, {cx + e, cy, 8}},
                                   {"along the second arm", {cx - 0.5, cy + e, 8}, {1, 0, 0}, 1, {cx, cy + e, 8}},
                                   {"out into the first arm", {cx + e, cy + 0.5, 8}, {0, -1, 0}, 0, {cx + e, cy, 8}},
                                   {"out into the second arm", {cx + 0.5, cy + e, 8}, {-1, 0, 0}, 0, {cx, cy + e, 8}},
                                   {"down onto the top", {cx + e, cy + e, 11}, {0, 0, -1}, 1, {cx + e, cy + e, 10}},
                               });
        }
    }
}

// A pocket whose walls slope out by 0.05 for each unit of height, from 2.3 .. 6.4 x 2.6 .. 7.7 at its
// floor (6) to 2.1 .. 6.6 x 2.4 .. 7.9 at the block's top (10): its corner inside tile (6, 7) moves
// with the height. Lines there meet the walls where they stand at their height.
TEST(ThicknessSlopingPocket, WallsMeetAtTheCornerAtEveryHeight) {
    StockPtr s;
    FormBlock(s, 10);
    // The tool: a frustum 6 .. 12 high, its facet normals pointing into it.
    const double z0 = 6, z1 = 12, k = 0.05;
    const qxpos lo{2.3, 2.6, z0}, hi{6.4, 7.7, z0};
    const double g = k * (z1 - z0);
    const qxpos c[8] = {{lo.x, lo.y, z0},         {hi.x, lo.y, z0},         {hi.x, hi.y, z0},
                        {lo.x, hi.y, z0},         {lo.x - g, lo.y - g, z1}, {hi.x + g, lo.y - g, z1},
                        {hi.x + g, hi.y + g, z1}, {lo.x - g, hi.y + g, z1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {3, 0, 4, 7}};
    stocktest::FacetsPtr tool{slCreateFacets(12)};
    const qxpos mid{0.5 * (lo.x + hi.x), 0.5 * (lo.y + hi.y), 0.5 * (z0 + z1)};
    for (int f = 0; f < 6; ++f) {
        qxpos a = c[faces[f][0]], b = c[faces[f][1]], d = c[faces[f][2]], e = c[faces[f][3]];
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
        qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const double in = n.x * (mid.x - a.x) + n.y * (mid.y - a.y) + n.z * (mid.z - a.z) > 0 ? 1 : -1;
        n = {in * n.x / len, in * n.y / len, in * n.z / len};
        slInputFposFacets(tool, 2 * f, &a, &b, &d, &n, &n, &n, 7, 0);
        slInputFposFacets(tool, 2 * f + 1, &a, &d, &e, &n, &n, &n, 7, 0);
    }
    slSetMinMaxFacets(tool);
    ASSERT_GT(slSubtBass(s, tool, nullptr), 0);
    for (const double z : {6.5, 8.0, 9.5}) {
        const double xw = hi.x + k * (z - z0), yw = hi.y + k * (z - z0);
        SCOPED_TRACE("at height " + std::to_string(z));
        ExpectLinesMeet(s, {
                               {"along the plus-x wall", {xw - 0.05, 6.5, z}, {0, 1, 0}, 1, {xw - 0.05, yw, z}},
                               {"along the plus-y wall", {5.5, yw - 0.05, z}, {1, 0, 0}, 1, {xw, yw - 0.05, z}},
                               {"out of the material beside the corner", {xw + 0.1, yw - 0.1, z}, {-1, 0, 0}, 0,
                                {xw, yw - 0.1, z}},
                           });
    }
    ExpectLinesMeet(s, {
                           {"down onto the floor in the corner", {6.35, 7.65, 11}, {0, 0, -1}, 1, {6.35, 7.65, 6}},
                           {"down onto the top beside the corner", {6.62, 7.92, 11}, {0, 0, -1}, 1, {6.62, 7.92, 10}},
                       });
}

// Material that a line enters between two crossings that both lie outside it: the ledge left beside a
// deeper pocket, 0.8 wide in its tiles, met from above and across its edge from the deeper pocket. The
// line must stop there, not run on to the next wall beyond.
TEST(ThicknessNarrowMaterial, IsMetBetweenTwoCrossingsOutsideIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<qxpos, qxpos>> cuts;
        qxpos from, dir, expect;
    };
    const Case cases[] = {
        {"ledge beside a deeper pocket",
         {{{2.3, 2.6, 6}, {6.4, 7.7, 12}}, {{3.7, 3.1, 2}, {5.2, 6.3, 12}}},
         {5.6, 4.5, 6.4},
         {-1, 0, -2},
         {5.4, 4.5, 6}},
        {"edge of that ledge from the deeper pocket",
         {{{2.3, 2.6, 6}, {6.4, 7.7, 12}}, {{3.7, 3.1, 2}, {5.2, 6.3, 12}}},
         {4.5, 4.5, 5},
         {1, 0, 0.8},
         {5.2, 4.5, 5.56}},
    };
    for (const Case& c : cases) {
        StockPtr s;
        FormBlock(s, 10);
        for (const auto& cut : c.cuts) {
            CutBox(s, cut);
        }
        qxpos out{-7, -7, -7};
        ASSERT_EQ(slCalcThicknessBass(s, c.from, c.dir, &out, 1), 0) << c.what;
        EXPECT_NEAR(out.x, c.expect.x, 1e-3) << c.what;
        EXPECT_NEAR(out.y, c.expect.y, 1e-3) << c.what;
        EXPECT_NEAR(out.z, c.expect.z, 1e-3) << c.what;
    }
}

// A slot cut in from the side, 4 .. 6 high, ending at x = 2.6 inside a tile: there the stock holds a
// floor below the slot and a ceiling (facing down) above it, each a ledge beside the slot's end wall.
TEST(ThicknessSideSlot, CeilingAndFloorWhereTheSlotEnds) {
    StockPtr s;
    FormBlock(s, 10);
    stocktest::FacetsPtr tool = InwardBox({-1, 2.5, 4}, {2.6, 7.5, 6});
    ASSERT_GT(slSubtBass(s, tool, nullptr), 0);
    ExpectLinesMeet(
        s, {
               {"up to the ceiling", {2.3, 5.5, 5}, {0, 0, 1}, 1, {2.3, 5.5, 6}},
               {"down to the floor", {2.3, 5.5, 5.5}, {0, 0, -1}, 1, {2.3, 5.5, 4}},
               {"up to the ceiling, leaning to the end wall", {2.3, 5.5, 5}, {0.1, 0, 1}, 1, {2.4, 5.5, 6}},
               {"up to the ceiling, leaning away", {2.3, 5.5, 5}, {-0.1, 0, 1}, 1, {2.2, 5.5, 6}},
               {"up to the ceiling of the open slot", {1.5, 5.5, 5}, {0, 0, 1}, 1, {1.5, 5.5, 6}},
           });
}

// Two pockets side by side, floors 6 and 4, meeting at x = 5.5. In the tiles at their ends (rows 2 and
// 7, beside the uncut stock) the floor runs straight from the shallower pocket's board at x = 5 to the
// deeper one's at x = 6: lines coming down onto it, or up out of the material below, must meet it.
TEST(ThicknessTwoFloors, MetWhereTheyMeetBesideTheUncutStock) {
    StockPtr s;
    FormBlock(s, 10);
    for (const auto& cut :
         {std::pair<qxpos, qxpos>{{2.3, 2.6, 6}, {5.5, 7.7, 12}}, {{5.5, 2.6, 4}, {8.4, 7.7, 12}}}) {
        CutBox(s, cut);
    }
    auto floor = [](double x) { return 6 - 2 * (x - 5); };
    struct Case {
        double x, y, z, dz;
        int mode;
    };
    const Case cases[] = {
        {5.2, 2.8, 9, -1, 1}, {5.8, 2.7, 9, -1, 1}, {5.5, 2.95, 9, -1, 1}, {5.3, 7.4, 9, -1, 1},
        {5.7, 7.6, 9, -1, 1}, {5.2, 2.8, 1, 1, 0},  {5.7, 7.6, 1, 1, 0},
    };
    for (const Case& c : cases) {
        qxpos out{-7, -7, -7};
        const int rc = slCalcThicknessBass(s, {c.x, c.y, c.z}, {0, 0, c.dz}, &out, c.mode);
        EXPECT_EQ(rc, 0) << c.x << " " << c.y << " mode " << c.mode;
        if (rc != 0) continue;
        EXPECT_NEAR(out.x, c.x, 1e-3);
        EXPECT_NEAR(out.y, c.y, 1e-3);
        EXPECT_NEAR(out.z, floor(c.x), 1e-3) << c.x << " " << c.y << " mode " << c.mode;
    }
    // Beside those tiles the floors are met where they are.
    for (const auto& [x, expect] : {std::pair<double, double>{5.2, 6}, {5.8, 4}}) {
        qxpos out{-7, -7, -7};
        ASSERT_EQ(slCalcThicknessBass(s, {x, 4.5, 9}, {0, 0, -1}, &out, 1), 0);
        EXPECT_NEAR(out.z, expect, 1e-3);
    }
}

// A deeper pocket (floor 3) cut over the end of a shallower one (floor 6) without reaching its sides:
// beside it, in the tiles at its corners, the shallower floor is a ledge 0.4 wide along the boards
// that step there. Lines coming down onto that ledge must meet it where it is.
TEST(ThicknessTwoFloors, LedgeOfTheShallowerFloorBesideTheDeeperPocketsCorner) {
    StockPtr s;
    FormBlock(s, 10);
    for (const auto& cut :
         {std::pair<qxpos, qxpos>{{2.3, 2.6, 6}, {6.4, 7.7, 12}}, {{5.6, 3.2, 3}, {8.4, 6.5, 12}}}) {
        CutBox(s, cut);
    }
    struct Case {
        double x, y, expect;
    };
    const Case cases[] = {
        {6.05, 3.05, 6}, {6.3, 3.15, 6}, {6.2, 6.6, 6}, {6.35, 6.95, 6}, // the ledge
        {6.2, 3.5, 3},   {6.6, 3.1, 10}, {5.8, 3.1, 6},                  // around it
    };
    for (const Case& c : cases) {
        qxpos out{-7, -7, -7};
        const int rc = slCalcThicknessBass(s, {c.x, c.y, 11}, {0, 0, -1}, &out, 1);
        EXPECT_EQ(rc, 0) << c.x << " " << c.y;
        if (rc != 0) continue;
        EXPECT_NEAR(out.x, c.x, 1e-3);
        EXPECT_NEAR(out.y, c.y, 1e-3);
        EXPECT_NEAR(out.z, c.expect, 1e-3) << c.x << " " << c.y;
    }
}

} // namespace

// Three levels in one tile (5, 5): the top, a shallow pocket over its minus corner and a deep one
// along its plus side. The deep pocket's wall is built first and its run top waits for the top
// face, which needs the shallow pocket's wall below it: lines anywhere in the tile must meet the
// level they come down onto.
TEST(ThicknessThreeLevels, MetInATileWhereTwoPocketsOfOtherDepthsMeetTheTop) {
    StockPtr s;
    FormBlock(s, 10);
    for (const auto& cut :
         {std::pair<qxpos, qxpos>{{3.8, 2, 9}, {5.1, 5.4, 12}}, {{5.9, 5.1, 4.6}, {8, 6.4, 12}}}) {
        CutBox(s, cut);
    }
    ExpectLinesMeet(
        s, {
               {"onto the top", {5.5, 5.5, 11}, {0, 0, -1}, 1, {5.5, 5.5, 10}},
               {"onto the top beside the deep pocket", {5.8, 5.8, 11}, {0, 0, -1}, 1, {5.8, 5.8, 10}},
               {"onto the top beside the shallow pocket", {5.3, 5.1, 11}, {0, 0, -1}, 1, {5.3, 5.1, 10}},
               {"onto the shallow floor", {5.02, 5.05, 11}, {0, 0, -1}, 1, {5.02, 5.05, 9}},
               {"onto the deep floor", {5.99, 5.3, 11}, {0, 0, -1}, 1, {5.99, 5.3, 4.6}},
               {"up out of the top", {5.5, 5.5, 7}, {0, 0, 1}, 0, {5.5, 5.5, 10}},
           });
}

// On a grid laid from the block's own corner its minus faces lie on the first boards and its plus-y
// face on the last row's: lines from inside leave through those planes wherever their next column
// crossing falls.
TEST_F(Stepped, LeavingThroughTheFacesOnTheGridsEdgeBoards) {
    ExpectLinesMeet(
        s,
        {
            {"minus-y, next column crossing below the grid", {2.5, 4.5, 4}, {0.1, -1, 0}, 0, {2.95, 0, 4}},
            {"minus-y, rising", {2.5, 4.5, 2}, {0.2, -1, 0.1}, 0, {3.4, 0, 2.45}},
            {"plus-y, next column crossing in the last row", {2.9, 9.5, 4}, {0.15, 1, 0}, 0, {2.975, 10, 4}},
            {"minus-x", {2.5, 4.5, 4}, {-1, 0.1, 0}, 0, {0, 4.75, 4}},
        });
}

// Steep lines in the first row or column that leave through the grid's minus planes before they would
// reach the top or bottom plane: their way out lies outside the start tile, though the plane point a
// little below zero truncates to the start tile's row or column.
TEST_F(Stepped, SteepLinesLeavingThroughTheGridsMinusPlanes) {
    ExpectLinesMeet(s, {
                           {"minus-y, rising", {2.5, 0.1, 4}, {0, -0.1, 1}, 0, {2.5, 0, 5}},
                           {"minus-x, rising", {0.1, 4.5, 4}, {-0.1, 0, 1}, 0, {0, 4.5, 5}},
                           {"minus-x, sinking", {0.1, 4.5, 4}, {-0.1, 0, -1}, 0, {0, 4.5, 3}},
                       });
}

// A line starting within 1/1024 of a tile of the plane behind it (as it moves) is walked from the
// next tile on, but the face it meets may lie in the sliver of its start tile before that plane.
TEST_F(Stepped, FaceInTheSliverBeforeTheFirstPlaneIsMet) {
    ExpectLinesMeet(
        s,
        {
            {"down onto the top, leaving a column", {2.0009, 4.5, 6.0002}, {-1, 0, -1}, 1, {2.0007, 4.5, 6}},
            {"down onto the top, leaving a row", {2.5, 4.0009, 6.0002}, {0, -1, -1}, 1, {2.5, 4.0007, 6}},
        });
}

// A pocket whose wall falls exactly on a board line (x = 5 or y = 5 on a grid of pitch 1): the tile
// beside it stays full and only marks the wall along its edge. Lines into the wall and out of the
// material meet it on that line, not a tile pitch away at the tile's other edge.
TEST(ThicknessWallOnABoardLine, IsMetOnTheLine) {
    struct Case {
        const char* what;
        qxpos toolLo, toolHi, from, dir;
        int mode;
        qxpos expect;
    };
    const Case cases[] = {
        {"into a wall facing +x", {5, -1, 3}, {11, 11, 12}, {7.5, 4.5, 4.5}, {-1, 0, 0}, 1, {5, 4.5, 4.5}},
        {"out through a wall facing +x", {5, -1, 3}, {11, 11, 12}, {3.5, 4.5, 4.5}, {1, 0, 0}, 0, {5, 4.5, 4.5}},
        {"slanted into a wall facing +x", {5, -1, 3}, {11, 11, 12}, {7.5, 4.3, 4.5}, {-1, 0.2, -0.2}, 1,
         {5, 4.8, 4}},
        {"into a wall facing -x", {-1, -1, 3}, {5, 11, 12}, {2.5, 4.5, 4.5}, {1, 0, 0}, 1, {5, 4.5, 4.5}},
        {"into a wall facing +y", {-1, 5, 3}, {11, 11, 12}, {4.5, 7.5, 4.5}, {0, -1, 0}, 1, {4.5, 5, 4.5}},
        {"out through a wall facing +y", {-1, 5, 3}, {11, 11, 12}, {4.5, 3.5, 4.5}, {0, 1, 0}, 0, {4.5, 5, 4.5}},
        {"into a wall facing -y", {-1, -1, 3}, {11, 5, 12}, {4.5, 2.5, 4.5}, {0, 1, 0}, 1, {4.5, 5, 4.5}},
    };
    for (const Case& c : cases) {
        StockPtr s;
        FormBlock(s, 6);
        stocktest::FacetsPtr tool = InwardBox(c.toolLo, c.toolHi);
        ASSERT_GT(slSubtBass(s, tool, nullptr), 0) << c.what;
        ExpectLinesMeet(s, {{c.what, c.from, c.dir, c.mode, c.expect}});
    }
}

// A pocket 3 .. 7 x 3 .. 7, 3 deep, whose four walls all fall on board lines: the full tiles beside
// them only mark the walls on their boards' ends.
struct ThicknessPocketOnBoardLines : ::testing::Test {
    StockPtr s;
    void SetUp() override {
        FormBlock(s, 6);
        stocktest::FacetsPtr tool = InwardBox({3, 3, 3}, {7, 7, 12});
        ASSERT_GT(slSubtBass(s, tool, nullptr), 0);
    }
};

// The tiles beside the walls hold material from the bottom to the top: lines down or up through them
// meet the bottom and the top, not the pocket's floor level where the walls begin.
TEST_F(ThicknessPocketOnBoardLines, LinesUpAndDownBesideTheWallsMeetTheBottomAndTheTop) {
    ExpectLinesMeet(s, {
                           {"minus-x wall, down out of the material", {2.5, 4.5, 5.5}, {0, 0, -1}, 0, {2.5, 4.5, 0}},
                           {"minus-x wall, down onto the top", {2.5, 4.5, 8}, {0, 0, -1}, 1, {2.5, 4.5, 6}},
                           {"minus-x wall, up out of the material", {2.5, 4.5, 1}, {0, 0, 1}, 0, {2.5, 4.5, 6}},
                           {"minus-y wall, down out of the material", {4.5, 2.5, 5.5}, {0, 0, -1}, 0, {4.5, 2.5, 0}},
                           {"minus-y wall, down onto the top", {4.5, 2.5, 8}, {0, 0, -1}, 1, {4.5, 2.5, 6}},
                           {"minus-y wall, up out of the material", {4.5, 2.5, 1}, {0, 0, 1}, 0, {4.5, 2.5, 6}},
                           {"plus-x wall, down out of the material", {7.5, 4.5, 5.5}, {0, 0, -1}, 0, {7.5, 4.5, 0}},
                           {"plus-x wall, up out of the material", {7.5, 4.5, 1}, {0, 0, 1}, 0, {7.5, 4.5, 6}},
                           {"plus-y wall, down out of the material", {4.5, 7.5, 5.5}, {0, 0, -1}, 0, {4.5, 7.5, 0}},
                           {"plus-y wall, up out of the material", {4.5, 7.5, 1}, {0, 0, 1}, 0, {4.5, 7.5, 6}},
                       });
}

// At the corners two walls on board lines meet on a grid point. The last tile along each wall holds
// the mark of the wall on one board only, and the tile across the corner touches the pocket at that
// point alone. Lines into the walls near a corner and straight into it, and lines out of the material
// through them, meet the wall on its line.
TEST_F(ThicknessPocketOnBoardLines, WallsAreMetAtAndNearTheCorners) {
    ExpectLinesMeet(
        s, {
               {"into the minus-x wall near its minus-y end", {3.5, 3.2, 4.5}, {-1, 0, 0}, 1, {3, 3.2, 4.5}},
               {"into the minus-y wall near its minus-x end", {3.2, 3.5, 4.5}, {0, -1, 0}, 1, {3.2, 3, 4.5}},
               {"into the minus-x, minus-y corner", {4, 4, 4.5}, {-1, -1, 0}, 1, {3, 3, 4.5}},
               {"into the plus-x wall near its plus-y end", {6.5, 6.8, 4.5}, {1, 0, 0}, 1, {7, 6.8, 4.5}},
               {"into the plus-y wall near its plus-x end", {6.8, 6.5, 4.5}, {0, 1, 0}, 1, {6.8, 7, 4.5}},
               {"into the plus-x, plus-y corner", {6, 6, 4.5}, {1, 1, 0}, 1, {7, 7, 4.5}},
               {"into the plus-x, minus-y corner", {6, 4, 4.5}, {1, -1, 0}, 1, {7, 3, 4.5}},
               {"into the minus-x, plus-y corner", {4, 6, 4.5}, {-1, 1, 0}, 1, {3, 7, 4.5}},
               {"into the minus-x wall near its plus-y end", {3.5, 6.9, 4.5}, {-1, 0, 0}, 1, {3, 6.9, 4.5}},
               {"into the minus-y wall near its plus-x end", {6.9, 3.5, 4.5}, {0, -1, 0}, 1, {6.9, 3, 4.5}},
               {"into the plus-x wall near its plus-y end, slanted down", {6.5, 6.6, 5}, {1, 0.2, -0.5}, 1,
                {7, 6.7, 4.75}},
               {"out through the minus-x wall near a corner", {2.5, 3.2, 4.5}, {1, 0, 0}, 0, {3, 3.2, 4.5}},
               {"out through the minus-y wall near a corner", {3.2, 2.5, 4.5}, {0, 1, 0}, 0, {3.2, 3, 4.5}},
               {"out through the minus corner", {2.5, 2.5, 4.5}, {1, 1, 0}, 0, {3, 3, 4.5}},
               {"out through the plus-x wall near a corner", {7.5, 6.8, 4.5}, {-1, 0, 0}, 0, {7, 6.8, 4.5}},
               {"out through the plus-y wall near a corner", {6.8, 7.5, 4.5}, {0, -1, 0}, 0, {6.8, 7, 4.5}},
               {"out through the plus corner", {7.5, 7.5, 4.5}, {-1, -1, 0}, 0, {7, 7, 4.5}},
               {"out through the minus-x wall near its plus-y end", {2.5, 6.9, 4.5}, {1, 0, 0}, 0, {3, 6.9, 4.5}},
               {"out through the minus-y wall near its plus-x end", {6.9, 2.5, 4.5}, {0, 1, 0}, 0, {6.9, 3, 4.5}},
               {"out through the plus-x wall in the first row", {7.5, 3.1, 4.5}, {-1, 0, 0}, 0, {7, 3.1, 4.5}},
           });
}

// The tiles at the corners and at the ends of the walls hold material from the bottom to the top:
// lines down or up through them meet the bottom and the top, and from inside the material a line
// going down enters nothing.
TEST_F(ThicknessPocketOnBoardLines, LinesUpAndDownAtTheCornersMeetTheBottomAndTheTop) {
    const std::pair<double, double> tiles[] = {{2.5, 2.5}, {7.5, 2.5}, {2.5, 7.5}, {7.5, 7.5},
                                               {2.5, 6.5}, {6.5, 2.5}, {7.5, 6.5}, {6.5, 7.5}};
    for (const auto& [x, y] : tiles) {
        const std::vector<std::pair<LineCase, double>> lines = {
            {{"down out of the material", {x, y, 5.5}, {0, 0, -1}, 0, {x, y, 0}}, 0},
            {{"down onto the top", {x, y, 8}, {0, 0, -1}, 1, {x, y, 6}}, 6},
            {{"up out of the material", {x, y, 1}, {0, 0, 1}, 0, {x, y, 6}}, 6},
            {{"up out of the material from near the top", {x, y, 5.5}, {0, 0, 1}, 0, {x, y, 6}}, 6},
        };
        for (const auto& [c, z] : lines) {
            qxpos out{-7, -7, -7};
            ASSERT_EQ(slCalcThicknessBass(s, c.from, c.dir, &out, c.mode), 0) << c.what << " at " << x << " " << y;
            EXPECT_NEAR(out.x, x, 1e-6) << c.what << " at " << x << " " << y;
            EXPECT_NEAR(out.y, y, 1e-6) << c.what << " at " << x << " " << y;
            EXPECT_NEAR(out.z, z, 1e-3) << c.what << " at " << x << " " << y;
        }
        qxpos out{-7, -7, -7};
        EXPECT_EQ(slCalcThicknessBass(s, {x, y, 5.5}, {0, 0, -1}, &out, 1), -1) << x << " " << y;
    }
}

// A pocket with two walls between board lines that end on the other two, which lie on board lines
// (y = 3 and 7, or x = 3 and 7). In the tiles where such a wall meets the board line at the pocket's
// plus end only the board the wall crosses shows it: the wall still runs straight on to that line,
// and the material beside it keeps its top.
TEST(ThicknessWallEndingOnABoardLine, RunsStraightOnToTheLine) {
    struct Case {
        const char* what;
        qxpos toolLo, toolHi, from, dir;
        int mode;
        qxpos expect;
    };
    const qxpos alongY[2] = {{2.5, 3, 3}, {6.5, 7, 12}}, alongX[2] = {{3, 2.5, 3}, {7, 6.5, 12}};
    const Case cases[] = {
        {"into the minus-x wall near the plus-y line", alongY[0], alongY[1], {3, 6.8, 4.5}, {-1, 0, 0}, 1,
         {2.5, 6.8, 4.5}},
        {"out through the minus-x wall near the plus-y line", alongY[0], alongY[1], {2, 6.8, 4.5}, {1, 0, 0}, 0,
         {2.5, 6.8, 4.5}},
        {"into the plus-x wall near the plus-y line", alongY[0], alongY[1], {6, 6.05, 4.5}, {1, 0, 0}, 1,
         {6.5, 6.05, 4.5}},
        {"out through the plus-x wall near the plus-y line", alongY[0], alongY[1], {7, 6.8, 4.5}, {-1, 0, 0}, 0,
         {6.5, 6.8, 4.5}},
        {"up out of the material beside the minus-x wall's end", alongY[0], alongY[1], {2.25, 6.5, 1}, {0, 0, 1},
         0, {2.25, 6.5, 6}},
        {"down onto the top beside the minus-x wall's end", alongY[0], alongY[1], {2.25, 6.5, 8}, {0, 0, -1}, 1,
         {2.25, 6.5, 6}},
        {"into the plus-y wall near the plus-x line", alongX[0], alongX[1], {6.8, 6, 4.5}, {0, 1, 0}, 1,
         {6.8, 6.5, 4.5}},
        {"out through the minus-y wall near the plus-x line", alongX[0], alongX[1], {6.05, 2, 4.5}, {0, 1, 0}, 0,
         {6.05, 2.5, 4.5}},
        {"down onto the top beside the plus-y wall's end", alongX[0], alongX[1], {6.5, 6.75, 8}, {0, 0, -1}, 1,
         {6.5, 6.75, 6}},
    };
    for (const Case& c : cases) {
        StockPtr s;
        FormBlock(s, 6);
        stocktest::FacetsPtr tool = InwardBox(c.toolLo, c.toolHi);
        ASSERT_GT(slSubtBass(s, tool, nullptr), 0) << c.what;
        ExpectLinesMeet(s, {{c.what, c.from, c.dir, c.mode, c.expect}});
    }
}

// A boss 3 .. 7 x 3 .. 7 left standing 3 high, its walls on board lines: the full tiles of the boss
// mark them on their boards, among them the boards the boss shares with the empty tiles around it.
// Lines into the boss near its corners meet its walls, and lines down beside it meet the floor
// around it, not a wall or a top that belong to the boss's own tiles.
TEST(ThicknessBossOnBoardLines, WallsAndTheFloorAroundTheCorners) {
    StockPtr s;
    FormBlock(s, 6);
    const std::pair<qxpos, qxpos> around[] = {
        {{-1, -1, 3}, {3, 11, 12}}, {{7, -1, 3}, {11, 11, 12}}, {{-1, -1, 3}, {11, 3, 12}}, {{-1, 7, 3}, {11, 11, 12}}};
    for (const auto& cut : around) {
        CutBox(s, cut);
    }
    ExpectLinesMeet(s, {
                           {"down beside the minus-x wall's end", {2.5, 3.5, 8}, {0, 0, -1}, 1, {2.5, 3.5, 3}},
                           {"down beside the minus-x wall's end, near it", {2.75, 3.25, 8}, {0, 0, -1}, 1,
                            {2.75, 3.25, 3}},
                           {"down beside the minus-y wall's end", {3.5, 2.5, 8}, {0, 0, -1}, 1, {3.5, 2.5, 3}},
                           {"down beside the plus-x wall's end", {7.5, 6.5, 8}, {0, 0, -1}, 1, {7.5, 6.5, 3}},
                           {"down beside the plus-y wall's end", {6.5, 7.5, 8}, {0, 0, -1}, 1, {6.5, 7.5, 3}},
                           {"down across the corner", {2.5, 2.5, 8}, {0, 0, -1}, 1, {2.5, 2.5, 3}},
                           {"down onto the boss at its corner", {3.25, 3.25, 8}, {0, 0, -1}, 1, {3.25, 3.25, 6}},
                           {"into the minus-x wall near its corner", {2.5, 3.2, 4.5}, {1, 0, 0}, 1, {3, 3.2, 4.5}},
                           {"into the minus-y wall near its corner", {3.2, 2.5, 4.5}, {0, 1, 0}, 1, {3.2, 3, 4.5}},
                           {"into the plus-x wall near its corner", {7.5, 6.8, 4.5}, {-1, 0, 0}, 1, {7, 6.8, 4.5}},
                           {"into the plus-y wall near its corner", {6.8, 7.5, 4.5}, {0, -1, 0}, 1, {6.8, 7, 4.5}},
                           {"out of the boss near its minus corner", {3.3, 3.2, 4.5}, {-1, 0, 0}, 0, {3, 3.2, 4.5}},
                           {"out of the boss near its plus corner", {6.8, 6.7, 4.5}, {0, 1, 0}, 0, {6.8, 7, 4.5}},
                       });
}

// A boss 3.5 .. 6.5 x 3.4 .. 6.6 left standing 3 high, its corners inside tiles: the top reaches each
// corner where the walls meet, the floor around it only beside it.
TEST(ThicknessBoss, CornersInsideTilesLieWhereTheWallsMeet) {
    StockPtr s;
    FormBlock(s, 6);
    const std::pair<qxpos, qxpos> around[] = {{{-1, -1, 3}, {3.5, 11, 12}},
                                              {{6.5, -1, 3}, {11, 11, 12}},
                                              {{-1, -1, 3}, {11, 3.4, 12}},
                                              {{-1, 6.6, 3}, {11, 11, 12}}};
    for (const auto& cut : around) {
        CutBox(s, cut);
    }
    for (const auto& [cx, cy] : {std::pair<double, double>{3.5, 3.4}, {6.5, 3.4}, {3.5, 6.6}, {6.5, 6.6}}) {
        const double sx = cx > 5 ? 1 : -1, sy = cy > 5 ? 1 : -1;
        SCOPED_TRACE("corner " + std::to_string(cx) + " " + std::to_string(cy));
        ExpectLinesMeet(
            s, {
                   {"down onto the top at the corner", {cx - 0.05 * sx, cy - 0.05 * sy, 8}, {0, 0, -1}, 1,
                    {cx - 0.05 * sx, cy - 0.05 * sy, 6}},
                   {"down beside the corner", {cx + 0.05 * sx, cy + 0.05 * sy, 8}, {0, 0, -1}, 1,
                    {cx + 0.05 * sx, cy + 0.05 * sy, 3}},
                   {"into the wall across y near the corner", {cx - 0.05 * sx, cy + 0.5 * sy, 4.5}, {0, -sy, 0}, 1,
                    {cx - 0.05 * sx, cy, 4.5}},
                   {"out of the boss near the corner", {cx - 0.05 * sx, cy - 0.3 * sy, 4.5}, {0, sy, 0}, 0,
                    {cx - 0.05 * sx, cy, 4.5}},
                   {"out of the boss towards the corner", {cx - 0.3 * sx, cy - 0.2 * sy, 4.5}, {sx, sy, 0}, 0,
                    {cx - 0.1 * sx, cy, 4.5}},
               });
    }
}

// A boss 3.5 .. 6.5 x 3 .. 7 whose walls along x end on board lines: in the tiles at its plus-y
// corners the wall between the boards meets the mark of the end wall on the next board. The floor
// around the corner, up to the tile's far sides, is met from above.
TEST(ThicknessBossOnBoardLines, FloorBesideACornerOnABoardLine) {
    StockPtr s;
    FormBlock(s, 6);
    const std::pair<qxpos, qxpos> around[] = {{{-1, -1, 3}, {3.5, 11, 12}},
                                              {{6.5, -1, 3}, {11, 11, 12}},
                                              {{-1, -1, 3}, {11, 3, 12}},
                                              {{-1, 7, 3}, {11, 11, 12}}};
    for (const auto& cut : around) {
        CutBox(s, cut);
    }
    ExpectLinesMeet(s, {
                           {"beside the minus-x corner", {3.25, 6.5, 8}, {0, 0, -1}, 1, {3.25, 6.5, 3}},
                           {"beside the minus-x corner, near the far sides", {3.1, 6.9, 8}, {0, 0, -1}, 1,
                            {3.1, 6.9, 3}},
                           {"beside the minus-x corner, near the wall", {3.4, 6.2, 8}, {0, 0, -1}, 1, {3.4, 6.2, 3}},
                           {"beside the plus-x corner", {6.75, 6.5, 8}, {0, 0, -1}, 1, {6.75, 6.5, 3}},
                           {"beside the plus-x corner, near the far sides", {6.9, 6.9, 8}, {0, 0, -1}, 1,
                            {6.9, 6.9, 3}},
                           {"beside the plus-x corner, near the wall", {6.6, 6.2, 8}, {0, 0, -1}, 1, {6.6, 6.2, 3}},
                       });
}

// A boss 3 .. 7 x 3.5 .. 6.5 whose walls along y lie on board lines: in the tile at its plus corner
// the top is closed between the mark of the wall on the line and the wall between the boards (across
// the corner, as at any corner inside a tile). Lines down onto the boss there meet its top.
TEST(ThicknessBossOnBoardLines, TopAtACornerOnABoardLine) {
    StockPtr s;
    FormBlock(s, 6);
    const std::pair<qxpos, qxpos> around[] = {{{-1, -1, 3}, {3, 11, 12}},
                                              {{7, -1, 3}, {11, 11, 12}},
                                              {{-1, -1, 3}, {11, 3.5, 12}},
                                              {{-1, 6.5, 3}, {11, 11, 12}}};
    for (const auto& cut : around) {
        CutBox(s, cut);
    }
    ExpectLinesMeet(s, {
                           {"onto the top at the corner tile's minus corner", {6.1, 6.05, 8}, {0, 0, -1}, 1,
                            {6.1, 6.05, 6}},
                           {"onto the top near the wall on the line", {6.75, 6.05, 8}, {0, 0, -1}, 1,
                            {6.75, 6.05, 6}},
                           {"onto the top in the middle of the corner", {6.5, 6.1, 8}, {0, 0, -1}, 1, {6.5, 6.1, 6}},
                           {"up out of the boss at the corner", {6.3, 6.1, 5}, {0, 0, 1}, 0, {6.3, 6.1, 6}},
                           {"onto the floor beyond the corner", {6.8, 6.4, 8}, {0, 0, -1}, 1, {6.8, 6.4, 3}},
                       });
}

// A deeper pocket 3 .. 6 x 4 .. 7 cut into the pocket 3 .. 7 x 3 .. 7 along its minus-x wall, which
// lies on a board line: the full tiles beside it mark two walls one above the other, joined at the
// shallow floor's level. The lower wall is met on the line too, and the tiles beside it keep their
// material from the bottom to the top.
TEST(ThicknessPocketsOnOneBoardLine, WallsOfTwoDepthsAreMetOnTheLine) {
    StockPtr s;
    FormBlock(s, 6);
    for (const auto& cut : {std::pair<qxpos, qxpos>{{3, 3, 3}, {7, 7, 12}}, {{3, 4, 1.5}, {6, 7, 12}}}) {
        CutBox(s, cut);
    }
    ExpectLinesMeet(s, {
                           {"out through the lower wall", {2.25, 4.75, 2.25}, {1, 0, 0}, 0, {3, 4.75, 2.25}},
                           {"out through the lower wall from afar", {0.75, 5.25, 2.25}, {1, 0, 0}, 0, {3, 5.25, 2.25}},
                           {"into the lower wall", {4.25, 4.75, 2.25}, {-1, 0, 0}, 1, {3, 4.75, 2.25}},
                           {"into the upper wall", {4.25, 4.75, 4.5}, {-1, 0, 0}, 1, {3, 4.75, 4.5}},
                           {"down out of the material beside the walls", {2.5, 4.5, 5.5}, {0, 0, -1}, 0, {2.5, 4.5, 0}},
                           {"up out of the material beside the walls", {2.5, 5.5, 1}, {0, 0, 1}, 0, {2.5, 5.5, 6}},
                       });
}

// A deeper pocket cut into the pocket 3 .. 7 x 3 .. 7 along its plus-y (or plus-x) wall, up to a
// tile before the pocket's corner: in the last tile along the shared wall, where the wall on the line
// beside the full board carries the mark of the upper wall only, the lower wall is met on the line.
TEST(ThicknessPocketsOnOneBoardLine, LowerWallEndsAtTheTilesFarSide) {
    struct Case {
        const char* what;
        qxpos innerLo, innerHi, from, dir;
        int mode;
        qxpos expect;
    };
    const Case cases[] = {
        {"into the plus-y wall below the shallow floor", {3, 4, 1.5}, {6, 7, 12}, {5.25, 4.75, 2.25}, {0, 1, 0}, 1,
         {5.25, 7, 2.25}},
        {"into it near the deeper pocket's end", {3, 4, 1.5}, {6, 7, 12}, {5.9, 4.75, 2.25}, {0, 1, 0}, 1,
         {5.9, 7, 2.25}},
        {"out through the plus-y wall below the shallow floor", {3, 4, 1.5}, {6, 7, 12}, {5.75, 7.5, 2.25},
         {0, -1, 0}, 0, {5.75, 7, 2.25}},
        {"into the plus-x wall below the shallow floor", {4, 3, 1.5}, {7, 5, 12}, {4.25, 4.25, 2.25}, {1, 0, 0}, 1,
         {7, 4.25, 2.25}},
        {"out through the plus-x wall below the shallow floor", {4, 3, 1.5}, {7, 5, 12}, {7.5, 4.75, 2.25},
         {-1, 0, 0}, 0, {7, 4.75, 2.25}},
    };
    for (const Case& c : cases) {
        StockPtr s;
        FormBlock(s, 6);
        for (const auto& cut : {std::pair<qxpos, qxpos>{{3, 3, 3}, {7, 7, 12}}, {c.innerLo, c.innerHi}}) {
            CutBox(s, cut);
        }
        ExpectLinesMeet(s, {{c.what, c.from, c.dir, c.mode, c.expect}});
    }
}


// Area of the tile surfaces' triangles lying in the plane x = line (or y = line), over all tiles.
double FaceAreaOnLine(SLbass* s, bool acrossX, double line) {
    double area = 0;
    for (int r = 0; r < s->pExt->nTileCntY; ++r)
        for (int col = 0; col < s->pExt->nTileCntX; ++col) {
            SLfacet* mesh = slCreateFacet();
            slCreateSurfaceBass(s, mesh, col, r, 0, kBassTopLevel);
            for (const tagfacetlist* p = mesh->head; p; p = p->next) {
                const qxpos &a = p->vtx[0], &b = p->vtx[1], &d = p->vtx[2];
                auto off = [&](const qxpos& q) { return std::fabs((acrossX ? q.x : q.y) - line) > 1e-9; };
                if (off(a) || off(b) || off(d)) continue;
                const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{d.x - a.x, d.y - a.y, d.z - a.z};
                const qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                area += 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            }
            slDestroyFacet(mesh);
        }
    return area;
}

// Two pockets one tile apart, their facing walls both on board lines (x = 4 and 5, or y = 4 and 5):
// the full tiles of the wall between them carry one mark on their boards' ends, for one of its faces
// only. Lines from either pocket, and out of the wall to either side, meet the face on their own side,
// whichever pocket was cut first.
TEST(ThicknessWallBetweenTwoPockets, BothFacesAreMetOnTheirLines) {
    struct Case {
        const char* what;
        qxpos from, dir;
        int mode;
        qxpos expect;
    };
    const std::pair<qxpos, qxpos> alongY[2] = {{{2, 3, 3}, {4, 7, 12}}, {{5, 3, 3}, {7, 7, 12}}};
    const std::pair<qxpos, qxpos> alongX[2] = {{{3, 2, 3}, {7, 4, 12}}, {{3, 5, 3}, {7, 7, 12}}};
    const std::vector<Case> acrossX = {
        {"from the first pocket into the wall", {3, 4.5, 4.5}, {1, 0, 0}, 1, {4, 4.5, 4.5}},
        {"from the first pocket near its end", {3.5, 6.8, 4.5}, {1, 0, 0}, 1, {4, 6.8, 4.5}},
        {"from the first pocket near its start", {3.5, 3.2, 4.5}, {1, 0, 0}, 1, {4, 3.2, 4.5}},
        {"from the first pocket, slanted", {3.5, 5.3, 5}, {1, 0.4, -0.5}, 1, {4, 5.5, 4.75}},
        {"from the second pocket into the wall", {6, 4.5, 4.5}, {-1, 0, 0}, 1, {5, 4.5, 4.5}},
        {"out of the wall into the first pocket", {4.5, 4.5, 4.5}, {-1, 0, 0}, 0, {4, 4.5, 4.5}},
        {"out of the wall into the first pocket near its end", {4.5, 6.9, 4.5}, {-1, 0, 0}, 0, {4, 6.9, 4.5}},
        {"out of the wall into the second pocket", {4.5, 4.5, 4.5}, {1, 0, 0}, 0, {5, 4.5, 4.5}},
        {"down onto the wall's top", {4.5, 4.5, 8}, {0, 0, -1}, 1, {4.5, 4.5, 6}},
        {"down beside the wall in the first pocket", {3.9, 4.5, 8}, {0, 0, -1}, 1, {3.9, 4.5, 3}},
    };
    std::vector<Case> acrossY;
    for (const Case& c : acrossX)
        acrossY.push_back({c.what,
                           {c.from.y, c.from.x, c.from.z},
                           {c.dir.y, c.dir.x, c.dir.z},
                           c.mode,
                           {c.expect.y, c.expect.x, c.expect.z}});
    for (const bool secondFirst : {false, true})
        for (const bool x : {true, false}) {
            StockPtr s;
            FormBlock(s, 6);
            const auto* pockets = x ? alongY : alongX;
            for (int k = 0; k < 2; ++k) {
                const auto& cut = pockets[secondFirst ? 1 - k : k];
                CutBox(s, cut);
            }
            SCOPED_TRACE(std::string(x ? "wall along y, " : "wall along x, ") +
                         (secondFirst ? "second pocket cut first" : "first pocket cut first"));
            for (const Case& c : x ? acrossX : acrossY)
                ExpectLinesMeet(s, {{c.what, c.from, c.dir, c.mode, c.expect}});
            // Each face is built once over the pockets' length (4) and depth (3), by the tiles
            // together: the surfaces of all tiles hold an area of 12 on each of the two lines.
            for (const double line : {4.0, 5.0})
                EXPECT_NEAR(FaceAreaOnLine(s, x, line), 12.0, 1e-3) << "faces on the line " << line;
            // The pockets' end walls (2 wide each), and nothing of the wall's material between them.
            for (const double line : {3.0, 7.0})
                EXPECT_NEAR(FaceAreaOnLine(s, !x, line), 2 * 2 * 3, 1e-3) << "faces on the end line " << line;
        }
}

// The same wall between pockets of two depths (floors 3 and 1.5), the shallower one cut first: each
// face stands from its own pocket's floor to the top, and below the shallower floor the material runs
// through the wall.
TEST(ThicknessWallBetweenTwoPockets, FacesOfPocketsOfTwoDepths) {
    struct Case {
        const char* what;
        qxpos from, dir;
        int mode;
        qxpos expect;
    };
    for (const bool deepFirst : {false, true}) {
        const bool secondFirst = deepFirst;
        const double floor1 = deepFirst ? 1.5 : 3, floor2 = deepFirst ? 3 : 1.5;
        StockPtr s;
        FormBlock(s, 6);
        const std::pair<qxpos, qxpos> pockets[2] = {{{2, 3, floor1}, {4, 7, 12}},
                                                    {{5, 3, floor2}, {7, 7, 12}}};
        for (int k = 0; k < 2; ++k) {
            const auto& cut = pockets[secondFirst ? 1 - k : k];
            CutBox(s, cut);
        }
        SCOPED_TRACE(std::string(deepFirst ? "first pocket deeper, " : "second pocket deeper, ") +
                     (secondFirst ? "second pocket cut first" : "first pocket cut first"));
        // Below the shallower floor, in the material beside the wall, out through the deeper
        // pocket's face.
        const double low = 2.25;
        const std::vector<Case> cases = {
            {"from the first pocket into the wall", {3, 4.5, 4.5}, {1, 0, 0}, 1, {4, 4.5, 4.5}},
            {"from the second pocket into the wall", {6, 4.5, 4.5}, {-1, 0, 0}, 1, {5, 4.5, 4.5}},
            {"from the deeper pocket below the other floor",
             deepFirst ? qxpos{3, 4.5, low} : qxpos{6, 4.5, low},
             {deepFirst ? 1.0 : -1.0, 0, 0},
             1,
             {deepFirst ? 4.0 : 5.0, 4.5, low}},
            {"out of the material below the shallower floor",
             deepFirst ? qxpos{5.5, 4.5, low} : qxpos{3.5, 4.5, low},
             {deepFirst ? -1.0 : 1.0, 0, 0},
             0,
             {deepFirst ? 4.0 : 5.0, 4.5, low}},
            {"out of the material below the shallower floor near its end",
             deepFirst ? qxpos{5.5, 6.8, low} : qxpos{3.5, 6.8, low},
             {deepFirst ? -1.0 : 1.0, 0, 0},
             0,
             {deepFirst ? 4.0 : 5.0, 6.8, low}},
        };
        for (const Case& c : cases)
            ExpectLinesMeet(s, {{c.what, c.from, c.dir, c.mode, c.expect}});
        // Each face once, from its pocket's floor to the top along the pockets' length (4).
        for (const auto& [line, floor] : {std::pair<double, double>{4.0, floor1}, {5.0, floor2}})
            EXPECT_NEAR(FaceAreaOnLine(s, true, line), 4 * (6 - floor), 1e-3) << "faces on the line " << line;
    }
}

// The deeper pocket cut first: the boards of the wall's tiles hold the deeper pocket's mark below the
// shallower floor and the other face's mark above it, joined at that floor by a step between two full
// widths. Along the middle of the wall each face stands on its own line, and no ledge is left inside
// the wall at the joint.
TEST(ThicknessWallBetweenTwoPockets, MarksOnBothEndsJoinedAtTheShallowerFloor) {
    // Cases are written for a wall along y; along x they are mirrored in the diagonal.
    auto turn = [](bool x, qxpos p) { return x ? p : qxpos{p.y, p.x, p.z}; };
    for (const bool x : {true, false})
        for (const bool deepFirst : {false, true}) {
            const double floor1 = deepFirst ? 1.5 : 3, floor2 = deepFirst ? 3 : 1.5;
            StockPtr s;
            FormBlock(s, 6);
            const std::pair<qxpos, qxpos> pockets[2] = {{turn(x, {2, 3, floor1}), turn(x, {4, 7, 12})},
                                                        {turn(x, {5, 3, floor2}), turn(x, {7, 7, 12})}};
            for (int k = 0; k < 2; ++k) {
                const auto& cut = pockets[deepFirst ? k : 1 - k];
                CutBox(s, cut);
            }
            SCOPED_TRACE(std::string(x ? "wall along y, " : "wall along x, ") +
                         (deepFirst ? "first pocket deeper" : "second pocket deeper"));
            const double low = 2.25, deepFace = deepFirst ? 4 : 5, sign = deepFirst ? 1 : -1;
            for (const double y : {3.2, 4.5, 5.3, 6.8}) {
                SCOPED_TRACE("along the wall at " + std::to_string(y));
                const std::vector<LineCase> cases = {
                    {"from the first pocket into the wall", {3, y, 4.5}, {1, 0, 0}, 1, {4, y, 4.5}},
                    {"from the second pocket into the wall", {6, y, 4.5}, {-1, 0, 0}, 1, {5, y, 4.5}},
                    {"from the deeper pocket below the other floor", {deepFace - sign, y, low}, {sign, 0, 0}, 1,
                     {deepFace, y, low}},
                    {"out of the material below the shallower floor", {deepFace + 1.5 * sign, y, low},
                     {-sign, 0, 0}, 0, {deepFace, y, low}},
                    {"out of the wall into the first pocket", {4.5, y, 4.5}, {-1, 0, 0}, 0, {4, y, 4.5}},
                    {"out of the wall into the second pocket", {4.5, y, 4.5}, {1, 0, 0}, 0, {5, y, 4.5}},
                    {"up out of the wall from below the shallower floor", {4.5, y, 2}, {0, 0, 1}, 0, {4.5, y, 6}},
                    {"down out of the wall", {4.5, y, 5}, {0, 0, -1}, 0, {4.5, y, 0}},
                    {"down onto the wall's top", {4.5, y, 8}, {0, 0, -1}, 1, {4.5, y, 6}},
                };
                for (const LineCase& c : cases)
                    ExpectLinesMeet(s, {{c.what, turn(x, c.from), turn(x, c.dir), c.mode, turn(x, c.expect)}});
            }
            for (const auto& [line, floor] : {std::pair<double, double>{4.0, floor1}, {5.0, floor2}})
                EXPECT_NEAR(FaceAreaOnLine(s, x, line), 4 * (6 - floor), 1e-3) << "faces on the line " << line;
            // Nothing on the pockets' end lines inside the wall's material.
            for (const double line : {3.0, 7.0})
                EXPECT_NEAR(FaceAreaOnLine(s, !x, line), 2 * 3 + 2 * 4.5, 1e-3) << "faces on the end line " << line;
        }
}

// Pockets of two lengths beside the wall (y 3 .. 7 and 4 .. 6): where only the longer pocket lies
// beside the wall, its face is the wall's only one, and the shorter pocket's face ends on its own end
// lines.
TEST(ThicknessWallBetweenTwoPockets, PocketsOfTwoLengths) {
    // Cases are written for a wall along y; along x they are mirrored in the diagonal.
    auto turn = [](bool x, qxpos p) { return x ? p : qxpos{p.y, p.x, p.z}; };
    for (const bool x : {true, false})
        for (const bool secondFirst : {false, true}) {
            StockPtr s;
            FormBlock(s, 6);
            const std::pair<qxpos, qxpos> pockets[2] = {{turn(x, {2, 3, 3}), turn(x, {4, 7, 12})},
                                                        {turn(x, {5, 4, 3}), turn(x, {7, 6, 12})}};
            for (int k = 0; k < 2; ++k) {
                const auto& cut = pockets[secondFirst ? 1 - k : k];
                CutBox(s, cut);
            }
            SCOPED_TRACE(std::string(x ? "wall along y, " : "wall along x, ") +
                         (secondFirst ? "second pocket cut first" : "first pocket cut first"));
            for (const double y : {3.2, 3.8, 4.2, 5.5, 5.8, 6.2, 6.8}) {
                SCOPED_TRACE("along the wall at " + std::to_string(y));
                const bool besideBoth = y > 4 && y < 6;
                const std::vector<LineCase> cases = {
                    {"from the first pocket into the wall", {3, y, 4.5}, {1, 0, 0}, 1, {4, y, 4.5}},
                    {"out of the wall into the first pocket", {4.5, y, 4.5}, {-1, 0, 0}, 0, {4, y, 4.5}},
                    {"out of the wall on the other side", {4.5, y, 4.5}, {1, 0, 0}, 0,
                     {besideBoth ? 5.0 : 10.0, y, 4.5}},
                    {"down onto the wall's top", {4.5, y, 8}, {0, 0, -1}, 1, {4.5, y, 6}},
                };
                for (const LineCase& c : cases)
                    ExpectLinesMeet(s, {{c.what, turn(x, c.from), turn(x, c.dir), c.mode, turn(x, c.expect)}});
            }
            EXPECT_NEAR(FaceAreaOnLine(s, x, 4), 4 * 3, 1e-3);
            EXPECT_NEAR(FaceAreaOnLine(s, x, 5), 2 * 3, 1e-3);
        }
}

// Pockets narrower than a tile whose ends lie on board lines (y = 3 and 7): one across the board line
// x = 5, one with its minus side on that line, one with its plus side on it. In the end tiles the end
// wall stands on the tile's own X board. Lines from the pocket onto its floor and into its walls there,
// and out of the material through them, meet them.
TEST(ThicknessNarrowPocketEndingOnABoardLine, WallsAndFloorInTheEndTiles) {
    auto turn = [](bool x, qxpos p) { return x ? p : qxpos{p.y, p.x, p.z}; };
    for (const auto& [lo, hi] : {std::pair<double, double>{4.7, 5.3}, {5, 5.6}, {4.4, 5}})
        for (const bool x : {true, false}) {
            StockPtr s;
            FormBlock(s, 6);
            CutBox(s, {turn(x, {lo, 3, 3}), turn(x, {hi, 7, 12})});
            SCOPED_TRACE(std::string(x ? "along y, " : "along x, ") + std::to_string(lo) + " .. " +
                         std::to_string(hi));
            const double m = 0.5 * (lo + hi);
            const std::vector<LineCase> cases = {
                {"down onto the floor at the minus end", {m, 3.2, 8}, {0, 0, -1}, 1, {m, 3.2, 3}},
                {"down onto the floor at the plus end", {m, 6.8, 8}, {0, 0, -1}, 1, {m, 6.8, 3}},
                {"into the minus end wall", {m, 3.5, 4.5}, {0, -1, 0}, 1, {m, 3, 4.5}},
                {"into the plus end wall", {m, 6.5, 4.5}, {0, 1, 0}, 1, {m, 7, 4.5}},
                {"into the minus side at the minus end", {m, 3.2, 4.5}, {-1, 0, 0}, 1, {lo, 3.2, 4.5}},
                {"into the plus side at the plus end", {m, 6.8, 4.5}, {1, 0, 0}, 1, {hi, 6.8, 4.5}},
                {"into the plus side at the minus end", {m, 3.1, 4.5}, {1, 0, 0}, 1, {hi, 3.1, 4.5}},
                {"out through the minus end wall", {m, 2.5, 4.5}, {0, 1, 0}, 0, {m, 3, 4.5}},
                {"out through the plus end wall", {m, 7.5, 4.5}, {0, -1, 0}, 0, {m, 7, 4.5}},
                {"out through the minus side at the minus end", {lo - 0.2, 3.2, 4.5}, {1, 0, 0}, 0, {lo, 3.2, 4.5}},
                {"down onto the top beside the minus end", {lo - 0.15, 3.2, 8}, {0, 0, -1}, 1, {lo - 0.15, 3.2, 6}},
                {"up out of the floor at the minus end", {m, 3.2, 1}, {0, 0, 1}, 0, {m, 3.2, 3}},
            };
            for (const LineCase& c : cases)
                ExpectLinesMeet(s, {{c.what, turn(x, c.from), turn(x, c.dir), c.mode, turn(x, c.expect)}});
            // Each end wall once, across the pocket's width (held to 1/1024 of the pitch) and depth; a
            // side on the board line once along its length.
            for (const double line : {3.0, 7.0})
                EXPECT_NEAR(FaceAreaOnLine(s, !x, line), (hi - lo) * 3, 3.0 / 1024) << "faces on the end line " << line;
            if (lo == 5 || hi == 5) {
                EXPECT_NEAR(FaceAreaOnLine(s, x, 5), 4 * 3, 1e-3) << "faces on the side line";
            }
        }
}

// A pocket whose walls across x stand one step of the in-tile sub-grid (1/1024 of the pitch) inside the
// board lines x = 2 and x = 6: the board on each of those lines is uncut, and the pocket's corners lie
// in the tiles beside them, a sub-grid step from their edge. Lines along the walls close to each corner
// meet the wall they run into where it stands, not a face cut across the tile between the boards.
TEST(ThicknessPocketBesideBoardLines, CornersOneSubStepFromTheEdgeLieWhereTheWallsMeet) {
    StockPtr s;
    FormBlock(s, 10);
    const double u = 1.0 / 1024;
    CutBox(s, {{2 + u, 3.4, 4}, {6 - u, 6.6, 12}});
    for (const auto& [cx, cy] : {std::pair<double, double>{2 + u, 3.4}, {2 + u, 6.6}, {6 - u, 3.4}, {6 - u, 6.6}}) {
        const double sx = cx > 4 ? 1 : -1, sy = cy > 5 ? 1 : -1;
        SCOPED_TRACE("corner " + std::to_string(cx) + " " + std::to_string(cy));
        ExpectLinesMeet(s, {
            {"along the wall across x", {cx - 0.05 * sx, cy - 0.5 * sy, 8}, {0, sy, 0}, 1, {cx - 0.05 * sx, cy, 8}},
            {"along the wall across y", {cx - 0.5 * sx, cy - 0.05 * sy, 8}, {sx, 0, 0}, 1, {cx, cy - 0.05 * sy, 8}},
            {"slanted into the wall across y", {cx - 0.4 * sx, cy - 0.3 * sy, 8}, {0.2 * sx, sy, 0.2}, 1,
             {cx - 0.34 * sx, cy, 8.06}},
            {"out of the material into the pocket", {cx + 0.1 * sx, cy - 0.3 * sy, 8}, {-sx, 0, 0}, 0,
             {cx, cy - 0.3 * sy, 8}},
            {"down onto the floor", {cx - 0.05 * sx, cy - 0.05 * sy, 11}, {0, 0, -1}, 1, {cx - 0.05 * sx, cy - 0.05 * sy, 4}},
        });
    }
}

// Two pockets of two depths whose corners fall in one tile, (4, 2): the one 2.596 .. 4.615 x 2.172 ..
// 4.845 down to 7.529 from the tile's minus-x side, the other 4.654 .. 8.387 x 0.597 .. 2.944 down to
// 6.996 from its plus-x side. The top left between them winds round both corners: lines coming down
// onto either floor meet that floor, and the top only beside both pockets.
TEST(ThicknessTwoPocketCornersInATile, TopWindsRoundBothCorners) {
    StockPtr s;
    FormBlock(s, 10);
    CutBox(s, {{2.596, 2.172, 7.529}, {4.615, 4.845, 12}});
    CutBox(s, {{4.654, 0.597, 6.996}, {8.387, 2.944, 12}});
    ExpectLinesMeet(s, {
        {"down onto the upper floor", {4.19, 2.36, 11}, {0, 0, -1}, 1, {4.19, 2.36, 7.529}},
        {"down onto the upper floor by its corner", {4.55, 2.25, 11}, {0, 0, -1}, 1, {4.55, 2.25, 7.529}},
        {"down onto the lower floor", {4.8, 2.6, 11}, {0, 0, -1}, 1, {4.8, 2.6, 6.996}},
        {"down onto the lower floor by its corner", {4.7, 2.85, 11}, {0, 0, -1}, 1, {4.7, 2.85, 6.996}},
        {"down onto the top between the pockets", {4.63, 2.5, 11}, {0, 0, -1}, 1, {4.63, 2.5, 10}},
        {"down onto the top beside the upper pocket", {4.3, 2.08, 11}, {0, 0, -1}, 1, {4.3, 2.08, 10}},
        {"down onto the top beside the lower pocket", {4.8, 2.97, 11}, {0, 0, -1}, 1, {4.8, 2.97, 10}},
        {"into the upper pocket's wall", {4.3, 2.6, 9}, {1, 0, 0}, 1, {4.615, 2.6, 9}},
        {"into the lower pocket's wall", {4.8, 2.5, 9}, {-1, 0, 0}, 1, {4.654, 2.5, 9}},
    });
}

// Two pockets that overlap in tile (3, 5): 3.063 .. 6.394 x 5.042 .. 6.455 down to 5.077 and 1.565 ..
// 3.806 x 3.092 .. 5.864 down to 3.328. Above both floors the tile keeps two corners of material, x
// above 3.806 with y below 5.042 and x below 3.063 with y above 5.864; the pockets' own corners lie
// in each other and have no walls. Lines at that height across the tile meet the material's corners
// or run on through the overlap.
TEST(ThicknessOverlappingPockets, AboveBothFloorsTheTileKeepsTwoCornersOfMaterial) {
    StockPtr s;
    FormBlock(s, 10);
    CutBox(s, {{3.063, 5.042, 5.077}, {6.394, 6.455, 12}});
    CutBox(s, {{1.565, 3.092, 3.328}, {3.806, 5.864, 12}});
    ExpectLinesMeet(s, {
        {"through the overlap along +x", {3.5, 5.5, 9}, {1, 0, 0}, 1, {6.394, 5.5, 9}},
        {"through the overlap along -y", {3.5, 5.5, 9}, {0, -1, 0}, 1, {3.5, 3.092, 9}},
        {"into the corner at plus x", {3.9, 5.5, 9}, {0, -1, 0}, 1, {3.9, 5.042, 9}},
        {"into the corner at minus y", {3.5, 5.02, 9}, {1, 0, 0}, 1, {3.806, 5.02, 9}},
        {"into the corner at minus x", {3.03, 5.5, 9}, {0, 1, 0}, 1, {3.03, 5.864, 9}},
        {"into the corner at plus y", {3.5, 5.9, 9}, {-1, 0, 0}, 1, {3.063, 5.9, 9}},
    });
}

// Two pockets meeting in tile (4, 2): the deeper one 4.181 .. 7.008 x 1.543 .. 4.295 down to 5.054
// over the tile's plus-x part, the shallower one 0.613 .. 4.298 x 2.401 .. 5.301 down to 5.576. Above
// the shallower floor the tile keeps a corner of material, x below 4.181 and y below 2.401; the Y
// board at x = 4 steps from the full width to that corner at the shallower floor. The corner's walls
// stand where the pockets leave them, whatever side bit the step's full-width element carries.
TEST(ThicknessTwoFloors, CornerLeftAboveTheShallowerFloorStandsWhereItsWallsAre) {
    StockPtr s;
    FormBlock(s, 10);
    CutBox(s, {{4.181, 1.543, 5.054}, {7.008, 4.295, 12}});
    CutBox(s, {{0.613, 2.401, 5.576}, {4.298, 5.301, 12}});
    ExpectLinesMeet(s, {
        {"down onto the shallower floor", {4.1084, 2.8517, 11}, {0, 0, -1}, 1, {4.1084, 2.8517, 5.576}},
        {"down onto the shallower floor by the corner", {4.09, 2.45, 11}, {0, 0, -1}, 1, {4.09, 2.45, 5.576}},
        {"down onto the corner's top", {4.09, 2.2, 11}, {0, 0, -1}, 1, {4.09, 2.2, 10}},
        {"into the corner's wall across y", {4.09, 2.8, 8}, {0, -1, 0}, 1, {4.09, 2.401, 8}},
        {"out of the corner across y", {4.09, 2.2, 8}, {0, 1, 0}, 0, {4.09, 2.401, 8}},
    });
}

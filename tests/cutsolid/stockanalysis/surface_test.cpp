#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/stockfixtures.h"

namespace {

using stocktest::Bar;
using stocktest::FillBox;
using stocktest::StockPtr;

void SurfaceFormGrid(SLbass* s) {
    qxpos p1{0, 0, 0}, max{10, 10, 10}, origin{0, 0, 0};
    double pitch = 1.0;
    ASSERT_EQ(slSpecFormBass(s, &p1, &max, &origin, &pitch), 0);
}

void SetNormal(int8_t n[3], int x, int y, int z) {
    n[0] = static_cast<int8_t>(x);
    n[1] = static_cast<int8_t>(y);
    n[2] = static_cast<int8_t>(z);
}

// A wall run of a board: partial width from the minus end, facing +x (X boards) or +y (Y boards).
void FaceWalls(BassBarList& l, bool xBoard) {
    for (BassBar& b : l) {
        if (BarRawWidth(b) == kBassFullWidth) continue;
        if (b.aux & BassAux::Up) SetNormal(b.nrmU, xBoard ? 127 : 0, xBoard ? 0 : 127, 0);
        if (b.aux & BassAux::Low) SetNormal(b.nrmL, xBoard ? 127 : 0, xBoard ? 0 : 127, 0);
    }
}

// Two blocks side by side: 0 .. 4.5 in x up to height 6 and 4.5 .. 8.25 up to height 3. Column 4 holds
// the step inside its tiles (full up to 3, half width from 3 to 6); column 8 ends in a wall at 8.25.
struct SteppedStock : ::testing::Test {
    StockPtr s;
    int z3 = 0, z6 = 0;

    void SetUp() override {
        SurfaceFormGrid(s);
        FillBox(s, {0, 0, 0}, {4.5, 10, 6});
        StockPtr low;
        SurfaceFormGrid(low);
        FillBox(low, {4.5, 0, 0}, {8.25, 10, 3});
        SLbassExt& e = *s->pExt;
        z3 = stocktest::Level(s, 3);
        z6 = stocktest::Level(s, 6);
        for (int r = 0; r < e.nTileCntY; ++r) {
            for (int c = 5; c < e.nTileCntX; ++c) {
                const int t = BassTileNo(e, c, r);
                e.pBoards->xBoards[t] = low->pExt->pBoards->xBoards[t];
                e.pBoards->yBoards[t] = low->pExt->pBoards->yBoards[t];
                FaceWalls(e.pBoards->xBoards[t], true);
            }
            // The step: full width (measured from the minus end) up to 3, a ledge at 3, then half width from
            // the minus end up to 6.
            const uint8_t X = BassAux::XBoard, Up = BassAux::Up, Low = BassAux::Low, W = BassAux::Step,
                          Ms = BassAux::Ms;
            BassBarList step = {Bar(0, 1024, X | Up | Ms), Bar(z3, 1024, X | Up | Low | W | Ms),
                                Bar(z3, 512, X | Up | Low | Ms), Bar(z6, 512, X | Low | Ms)};
            SetNormal(step[0].nrmL, 0, 0, -127);
            SetNormal(step[1].nrmU, 0, 0, 127);
            SetNormal(step[2].nrmL, 0, 0, 127);
            SetNormal(step[2].nrmU, 127, 0, 0);
            SetNormal(step[3].nrmL, 127, 0, 0);
            SetNormal(step[3].nrmU, 0, 0, 127);
            e.pBoards->xBoards[BassTileNo(e, 4, r)] = step;
        }
    }
};

struct Faces {
    std::map<long, double> up, down; // horizontal area by height (in 1/1000)
    std::map<long, double> wallX;    // area of faces across x, by x (in 1/1000)
    std::map<long, double> wallY;    // area of faces across y, by y (in 1/1000)
    double other = 0;
    long count = 0;
};

long Key(double v) {
    return std::lround(v * 1000);
}

Faces Classify(const SLfacet* mesh) {
    Faces f;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        ++f.count;
        const qxpos &a = p->vtx[0], &b = p->vtx[1], &c = p->vtx[2];
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        const qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        const double area = 0.5 * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const bool flat = std::fabs(n.x) < 1e-9 && std::fabs(n.y) < 1e-9;
        if (flat && p->pack[0].nz > 0)
            f.up[Key(a.z)] += area;
        else if (flat)
            f.down[Key(a.z)] += area;
        else if (std::fabs(n.y) < 1e-9 && std::fabs(n.z) < 1e-9)
            f.wallX[Key(a.x)] += area;
        else if (std::fabs(n.x) < 1e-9 && std::fabs(n.z) < 1e-9)
            f.wallY[Key(a.y)] += area;
        else
            f.other += area;
    }
    return f;
}

struct Mesh {
    SLfacet* p = slCreateFacet();
    ~Mesh() { slDestroyFacet(p); }
};

TEST_F(SteppedStock, StepInsideATileGivesBottomLedgeWallAndTop) {
    Mesh m;
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 4, 4, 0, kBassTopLevel), 0);
    Faces f = Classify(m.p);
    EXPECT_NEAR(f.down[Key(0)], 1.0, 1e-9) << "bottom of the whole tile";
    EXPECT_NEAR(f.up[Key(3)], 0.5, 1e-9) << "ledge from 4.5 to 5";
    EXPECT_NEAR(f.up[Key(6)], 0.5, 1e-9) << "top from 4 to 4.5";
    EXPECT_NEAR(f.wallX[Key(4.5)], 3.0, 1e-5) << "wall from 3 to 6";
    EXPECT_NEAR(f.other, 0.0, 1e-9);
}

TEST_F(SteppedStock, RangeLimitsTheSweep) {
    Mesh m;
    // Up to just below the ledge only the bottom face and nothing of the upper part.
    slCreateSurfaceBass(s, m.p, 4, 4, z3 - 10, 0);
    Faces f = Classify(m.p);
    EXPECT_NEAR(f.down[Key(0)], 1.0, 1e-9);
    EXPECT_EQ(f.up.count(Key(6)), 0u);
    EXPECT_EQ(f.wallX.count(Key(4.5)), 0u);
}

TEST_F(SteppedStock, WallInsideTheLowBlockTile) {
    Mesh m;
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 8, 2, kBassTopLevel, 0), 0);
    Faces f = Classify(m.p);
    EXPECT_NEAR(f.down[Key(0)], 0.25, 1e-9);
    EXPECT_NEAR(f.up[Key(3)], 0.25, 1e-9);
    EXPECT_NEAR(f.wallX[Key(8.25)], 3.0, 1e-5);
}

TEST_F(SteppedStock, StackedRunsAreSweptOneAfterTheOther) {
    // Every board of tile (1, 1) holds two full runs: 0 .. 2 and 4 .. 6.
    SLbassExt& e = *s->pExt;
    const int z2 = stocktest::Level(s, 2), z4 = stocktest::Level(s, 4);
    auto twoRuns = [&](uint8_t board) {
        BassBarList l = {Bar(0, 1024, board | BassAux::Up), Bar(z2, 1024, board | BassAux::Low),
                         Bar(z4, 1024, board | BassAux::Up), Bar(z6, 1024, board | BassAux::Low)};
        for (int i = 0; i < 4; i += 2) {
            SetNormal(l[i].nrmL, 0, 0, -127);
            SetNormal(l[i + 1].nrmU, 0, 0, 127);
        }
        return l;
    };
    for (int t : {BassTileNo(e, 1, 1), BassTileNo(e, 2, 1), BassTileNo(e, 1, 2)}) {
        e.pBoards->xBoards[t] = twoRuns(BassAux::XBoard);
        e.pBoards->yBoards[t] = twoRuns(0);
    }
    Mesh m;
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 1, 1, 0, kBassTopLevel), 0);
    Faces f = Classify(m.p);
    EXPECT_EQ(f.count, 8);
    EXPECT_NEAR(f.down[Key(0)], 1.0, 1e-9);
    EXPECT_NEAR(f.up[Key(2)], 1.0, 1e-9);
    EXPECT_NEAR(f.down[Key(4)], 1.0, 1e-9);
    EXPECT_NEAR(f.up[Key(6)], 1.0, 1e-9);
}

TEST_F(SteppedStock, ThicknessMeetsTheLedgeAndTheWalls) {
    struct Case {
        const char* what;
        qxpos from, dir;
        int mode;
        qxpos hit;
    };
    const Case cases[] = {
        {"down onto the ledge", {4.75, 4.5, 8}, {0, 0, -1}, 1, {4.75, 4.5, 3}},
        {"down onto the upper top", {4.25, 4.5, 8}, {0, 0, -1}, 1, {4.25, 4.5, 6}},
        {"up out of the low part through the ledge", {4.75, 4.5, 1.5}, {0, 0, 1}, 0, {4.75, 4.5, 3}},
        {"along x out of the upper part", {2.5, 4.5, 4.5}, {1, 0, 0}, 0, {4.5, 4.5, 4.5}},
        {"along x out of the low part", {2.5, 4.5, 1.5}, {1, 0, 0}, 0, {8.25, 4.5, 1.5}},
    };
    for (const Case& c : cases) {
        qxpos out{-1, -1, -1};
        ASSERT_EQ(slCalcThicknessBass(s, c.from, c.dir, &out, c.mode), 0) << c.what;
        EXPECT_NEAR(out.x, c.hit.x, 1e-6) << c.what;
        EXPECT_NEAR(out.y, c.hit.y, 1e-6) << c.what;
        EXPECT_NEAR(out.z, c.hit.z, 1e-5) << c.what;
    }
}

TEST(TileSurface, CornerOfABlockLiesWhereItsWallsMeet) {
    // The block 0 .. 4.5 x 0 .. 4.5 x 0 .. 6 ends inside tile (4, 4) on its X and its Y board; its plane
    // walls meet at (4.5, 4.5), inside the tile. Curved walls tell nothing of their shape between the
    // boards: they are joined across the tile.
    for (const bool curved : {false, true}) {
        StockPtr s;
        SurfaceFormGrid(s);
        FillBox(s, {0, 0, 0}, {4.5, 4.5, 6});
        SLbassExt& e = *s->pExt;
        for (int t = 1; t <= e.nTileCnt; ++t) {
            FaceWalls(e.pBoards->xBoards[t], true);
            FaceWalls(e.pBoards->yBoards[t], false);
            if (curved)
                for (auto* l : {&e.pBoards->xBoards[t], &e.pBoards->yBoards[t]})
                    for (BassBar& b : *l)
                        b.aux |= BassAux::Curved;
        }
        Mesh m;
        EXPECT_EQ(slCreateSurfaceBass(s, m.p, 4, 4, 0, kBassTopLevel), 0);
        Faces f = Classify(m.p);
        const double area = curved ? 0.125 : 0.25;
        EXPECT_NEAR(f.down[Key(0)], area, 1e-9) << curved;
        EXPECT_NEAR(f.up[Key(6)], area, 1e-9) << curved;
        EXPECT_NEAR(f.wallX[Key(4.5)], curved ? 0 : 3, 1e-5) << curved;
        EXPECT_NEAR(f.wallY[Key(4.5)], curved ? 0 : 3, 1e-5) << curved;
        EXPECT_NEAR(f.other, curved ? 6 * std::sqrt(0.5) : 0, 1e-5) << "across the corner " << curved;

        // Leaving the block near the corner, through the wall x = 4.5 or the face x + y = 8.5.
        qxpos out{};
        ASSERT_EQ(slCalcThicknessBass(s, {4.1, 4.1, 3}, {1, 0.8, 0}, &out, 0), 0);
        EXPECT_NEAR(out.x, curved ? 4.1 + 1.0 / 6 : 4.5, 1e-6) << curved;
        EXPECT_NEAR(out.y, curved ? 4.1 + 0.8 / 6 : 4.42, 1e-6) << curved;
    }
}

TEST(TileSurface, WallWideningToTheFullWidthRisesToTheFarEnd) {
    // Column 5 of a block 0 .. 5 x 0 .. 10 x 0 .. 6: on its X boards a wall from 100/1024 on the minus
    // side at the bottom to the full width at the top, so it rises from x = 5.098 to x = 6. The top
    // vertex's side bit carries no meaning at full width: either way the wall is the same.
    const double foot = 5 + 100.0 / 1024;
    for (const uint8_t bit : {uint8_t{0}, BassAux::Ms}) {
        StockPtr s;
        SurfaceFormGrid(s);
        FillBox(s, {0, 0, 0}, {5, 10, 6});
        SLbassExt& e = *s->pExt;
        const int z6 = stocktest::Level(s, 6);
        for (int r = 0; r < e.nTileCntY; ++r) {
            const uint8_t X = BassAux::XBoard;
            BassBarList wall = {Bar(0, 100, X | BassAux::Up | BassAux::Ms), Bar(z6, 1024, X | BassAux::Low | bit)};
            SetNormal(wall[0].nrmL, 0, 0, -127);
            SetNormal(wall[0].nrmU, 127, 0, -19);
            SetNormal(wall[1].nrmL, 127, 0, -19);
            SetNormal(wall[1].nrmU, 0, 0, 127);
            e.pBoards->xBoards[BassTileNo(e, 5, r)] = wall;
        }
        Mesh m;
        slCreateSurfaceBass(s, m.p, 5, 4, 0, kBassTopLevel);
        const Faces f = Classify(m.p);
        EXPECT_NEAR(f.other, std::sqrt(36 + (6 - foot) * (6 - foot)), 1e-5) << int(bit);
        // The wall's top edge lies on the tile's far side.
        for (const tagfacetlist* p = m.p->head; p; p = p->next) {
            const bool flat = std::fabs(p->vtx[0].z - p->vtx[1].z) < 1e-9 && std::fabs(p->vtx[1].z - p->vtx[2].z) < 1e-9;
            for (int i = 0; i < p->count && !flat; ++i) {
                if (std::fabs(p->vtx[i].z - 6) < 1e-5) {
                    EXPECT_NEAR(p->vtx[i].x, 6, 1e-9) << int(bit);
                }
            }
        }

        // Leaving the material through that wall, half way up.
        qxpos out{};
        ASSERT_EQ(slCalcThicknessBass(s, {5.5, 4.5, 3}, {1, 0, 0}, &out, 0), 0) << int(bit);
        EXPECT_NEAR(out.x, foot + (6 - foot) / 2, 1e-6) << int(bit);
        EXPECT_NEAR(out.z, 3, 1e-5) << int(bit);
    }
}

TEST(TileSurface, SlotSideAsTwoRunsMeetingOnALedge) {
    // Tile (3, 3) of a 10 x 10 x 10 block with a slot along x over y 3 .. 3.5 down to 5, held the way a
    // cut leaves it: on both Y boards the run below the floor ends where the run beyond the slot's side
    // begins, both vertices marked as a step.
    StockPtr s;
    SurfaceFormGrid(s);
    FillBox(s, {0, 0, 0}, {10, 10, 10});
    SLbassExt& e = *s->pExt;
    const int z5 = stocktest::Level(s, 5), z10 = stocktest::Level(s, 10);
    const uint8_t Up = BassAux::Up, Low = BassAux::Low, W = BassAux::Step;
    BassBarList side = {Bar(0, 1024, Up), Bar(z5, 1024, Low | W), Bar(z5, 512, Up | W), Bar(z10, 512, Low)};
    SetNormal(side[0].nrmL, 0, 0, -127);
    SetNormal(side[1].nrmU, 0, 0, 127);
    SetNormal(side[2].nrmU, 0, -127, 0);
    SetNormal(side[3].nrmL, 0, -127, 0);
    SetNormal(side[3].nrmU, 0, 0, 127);
    e.pBoards->yBoards[BassTileNo(e, 3, 3)] = side;
    e.pBoards->yBoards[BassTileNo(e, 4, 3)] = side;
    BassBarList& floor = e.pBoards->xBoards[BassTileNo(e, 3, 3)];
    floor[1].bz = BarCode(1024, z5);

    Mesh m;
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 3, 3, 0, kBassTopLevel), 0);
    Faces f = Classify(m.p);
    EXPECT_NEAR(f.down[Key(0)], 1.0, 1e-9);
    EXPECT_NEAR(f.up[Key(5)], 0.5, 1e-9) << "slot floor";
    EXPECT_NEAR(f.wallY[Key(3.5)], 5.0, 1e-5) << "slot side";
    EXPECT_NEAR(f.up[Key(10)], 0.5, 1e-9) << "block top beyond the slot";
    EXPECT_NEAR(f.other, 0.0, 1e-9);

    qxpos out{};
    ASSERT_EQ(slCalcThicknessBass(s, {3.5, 3.25, 12}, {0, 0, -1}, &out, 1), 0);
    EXPECT_NEAR(out.z, 5.0, 1e-5);
    ASSERT_EQ(slCalcThicknessBass(s, {3.5, 3.75, 12}, {0, 0, -1}, &out, 1), 0);
    EXPECT_NEAR(out.z, 10.0, 1e-5);
}

TEST(TileSurface, EveryTileOfACutBlockStaysInItsTile) {
    // A block cut by boxes placed off the grid, one of them turned, so that tiles hold walls on any
    // number of boards, steps and marked full widths: every tile's sweep ends, and every triangle lies
    // in its tile.
    StockPtr s;
    SurfaceFormGrid(s);
    FillBox(s, {0, 0, 0}, {10, 10, 10});
    s->pExt->nWorkers1 = 0;
    tagSLm4x4s rot{}, move{}, turn{};
    slM4x4pRotZ(&rot, 0.4);
    slM4x4pTransn(&move, 5, 2, 0);
    slM4x4pConcate(&turn, &rot, &move);
    struct Cut {
        qxpos lo, hi;
        const tagSLm4x4s* place;
    };
    const Cut cuts[] = {{{2.3, 2.6, 6}, {5.4, 3.7, 12}, nullptr},
                        {{6.2, 1.2, 3.3}, {8.7, 8.6, 12}, nullptr},
                        {{-1.5, 0.3, 7.2}, {1.8, 3.1, 12}, &turn},
                        {{3.3, 6.4, 1.5}, {4.6, 7.9, 12}, nullptr}};
    for (const Cut& c : cuts) {
        stocktest::FacetsPtr tool = stocktest::SweptBox(c.lo, c.hi);
        ASSERT_GT(slSubtBass(s, tool, c.place), 0);
    }
    const SLbassExt& e = *s->pExt;
    long total = 0;
    for (int r = 0; r < e.nTileCntY; ++r) {
        for (int c = 0; c < e.nTileCntX; ++c) {
            Mesh m;
            slCreateSurfaceBass(s, m.p, c, r, 0, kBassTopLevel);
            for (const tagfacetlist* p = m.p->head; p; p = p->next) {
                ++total;
                for (int i = 0; i < p->count; ++i) {
                    const qxpos& v = p->vtx[i];
                    ASSERT_TRUE(v.x >= c - 1e-9 && v.x <= c + 1 + 1e-9 && v.y >= r - 1e-9 &&
                                v.y <= r + 1 + 1e-9 && v.z >= -1e-9 && v.z <= 10 + 1e-5)
                        << "tile " << c << ", " << r << ": " << v.x << " " << v.y << " " << v.z;
                }
            }
        }
    }
    EXPECT_GT(total, 0);
}

TEST(TileSurface, ArgumentsOutsideTheGrid) {
    StockPtr s;
    Mesh m;
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 0, 0, 0, 1), -1) << "no grid";
    SurfaceFormGrid(s);
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, s->pExt->nTileCntX, 0, 0, 1), -1);
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 0, -1, 0, 1), -1);
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 0, s->pExt->nTileCntY, 0, 1), -1);
    EXPECT_EQ(slCreateSurfaceBass(s, nullptr, 0, 0, 0, 1), -1);
    EXPECT_EQ(slCreateSurfaceBass(s, m.p, 3, 3, 0, kBassTopLevel), 0) << "an empty tile";
    EXPECT_EQ(slCountFacet(m.p), 0);
}

} // namespace

// Milling cuts carried into a revolved profile: the grid walk, the span trace and its folded
// staircases, the replacement of a stretch inside one element, and a groove milled all round a turned
// stock showing up in its profile.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <utility>

#include "cutsolid/revolved/rvlmillcut.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "tests/cutsolid/revolved/rvltestutil.h"

using cutsolid::revolved::CGrid2DBTR;
using cutsolid::revolved::MillCutPolyline;
using rvltest::SolidPtr;

namespace {

struct Cell {
    int c, r;
    bool operator<(const Cell& o) const { return std::pair(c, r) < std::pair(o.c, o.r); }
};

std::vector<Cell> WalkCells(const CGrid2DBTR& g, double z0, double r0, double z1, double r1) {
    std::vector<Cell> out;
    g.Walk(z0, r0, z1, r1, [&](int c, int r) { out.push_back({c, r}); });
    return out;
}

// The profile as (z, x) end points, element by element.
std::vector<std::array<double, 4>> Points(const tagRvls* rvl) {
    std::vector<std::array<double, 4>> out;
    for (const tagRvlForms* f : rvltest::Elements(rvl->forms))
        out.push_back({f->start.z, f->start.x, f->end.z, f->end.x});
    return out;
}

} // namespace

// The grid covers its whole extent including the far borders: a point at the upper end of the axial
// range or at the largest radius lies in a cell of its own, one beyond the whole pitches.
TEST(MillCutRvl, GridCountsACellBeyondTheWholePitches) {
    struct Case {
        double zLow, zHigh, rMax, pitch;
        int cols, rows;
    } cases[] = {
        {0, 10, 10, 1, 11, 11},     // whole pitches: one more cell for the border itself
        {0, 10.5, 10.2, 1, 12, 12}, // a remainder: one for it and one for the border
        {-5, 15, 7.5, 2.5, 9, 4},
    };
    for (const Case& k : cases) {
        const CGrid2DBTR g(k.zLow, k.zHigh, k.rMax, k.pitch);
        EXPECT_EQ(g.cols, k.cols) << k.zHigh;
        EXPECT_EQ(g.rows, k.rows) << k.rMax;
        EXPECT_EQ(g.size, k.cols * k.rows);
        EXPECT_EQ(g.cells.size(), static_cast<size_t>(k.cols * k.rows));
        EXPECT_EQ(g.colors.size(), g.cells.size());
        EXPECT_DOUBLE_EQ(g.originZ, k.zLow);
        EXPECT_EQ(g.originR, 0);
        const std::vector<Cell> far = WalkCells(g, k.zHigh, k.rMax, k.zHigh, k.rMax);
        ASSERT_EQ(far.size(), 1u);
        EXPECT_TRUE(g.In(far[0].c, far[0].r)) << k.zHigh << " " << k.rMax;
    }
}

TEST(MillCutRvl, WalkYieldsEdgeConnectedCellsOnce) {
    const CGrid2DBTR g(0, 10, 10, 1);
    struct Case {
        double z0, r0, z1, r1;
    } cases[] = {{0.5, 0.5, 7.5, 3.2}, {7.5, 3.2, 0.5, 0.5}, {0.2, 0.3, 2.9, 8.7},
                 {5.5, 9.5, 5.7, 0.2}, {3.5, 3.5, 3.5, 3.5}, {0.5, 0.5, 4.5, 4.5}};
    for (const Case& k : cases) {
        const std::vector<Cell> cells = WalkCells(g, k.z0, k.r0, k.z1, k.r1);
        ASSERT_FALSE(cells.empty());
        EXPECT_EQ(cells.front().c, static_cast<int>(k.z0));
        EXPECT_EQ(cells.front().r, static_cast<int>(k.r0));
        EXPECT_EQ(cells.back().c, static_cast<int>(k.z1)) << k.z0 << " " << k.r0;
        EXPECT_EQ(cells.back().r, static_cast<int>(k.r1)) << k.z0 << " " << k.r0;
        EXPECT_EQ(std::set<Cell>(cells.begin(), cells.end()).size(), cells.size());
        for (size_t i = 1; i < cells.size(); ++i)
            EXPECT_EQ(std::abs(cells[i].c - cells[i - 1].c) + std::abs(cells[i].r - cells[i - 1].r), 1)
                << "step " << i << " of " << k.z0 << " " << k.r0;
    }
}

// Outline cells away from the profile: six along Z, then a staircase of single steps down; the
// staircase folds into slanted segments. Four cells are too few to count.
TEST(MillCutRvl, SpanTraceFoldsStaircasesAndDropsShortTraces) {
    CGrid2DBTR g(0, 20, 20, 0.5);
    g.traced = true;
    auto outline = [&](int c, int r, uint8_t colour = 7) {
        g.cells[static_cast<size_t>(g.Index(c, r))] = 3;
        g.colors[static_cast<size_t>(g.Index(c, r))] = colour;
    };
    for (int c = 2; c <= 7; ++c)
        outline(c, 10);
    outline(7, 9), outline(8, 9), outline(8, 8), outline(9, 8);
    MillCutPolyline p;
    ASSERT_TRUE(g.TraceSpan(2, 10, p));
    ASSERT_EQ(p.size(), 3u);
    // Runs: 5 along +Z, 1 down, 1 along, 1 down, 1 along. A run followed by a single step takes it
    // in, so the segments end at cells (7, 9), (8, 8) and (9, 8).
    EXPECT_DOUBLE_EQ(p[0].z0, 1.0);
    EXPECT_DOUBLE_EQ(p[0].x0, 5.0);
    EXPECT_DOUBLE_EQ(p[0].z1, 3.5);
    EXPECT_DOUBLE_EQ(p[0].x1, 4.5);
    EXPECT_DOUBLE_EQ(p[1].z1, 4.0);
    EXPECT_DOUBLE_EQ(p[1].x1, 4.0);
    EXPECT_DOUBLE_EQ(p[2].z1, 4.5);
    EXPECT_DOUBLE_EQ(p[2].x1, 4.0);
    EXPECT_EQ(p[0].color, 7);

    CGrid2DBTR s(0, 20, 20, 0.5);
    s.traced = true;
    for (int c = 2; c <= 5; ++c) {
        s.cells[static_cast<size_t>(s.Index(c, 3))] = 3;
    }
    MillCutPolyline q;
    EXPECT_FALSE(s.TraceSpan(2, 3, q));
    EXPECT_TRUE(q.empty());
}

// A groove traced inside one element splits it: the element keeps its start, the groove follows, and
// a new element carries the rest up to the element's former end.
TEST(MillCutRvl, SpanInsideOneElementSplitsIt) {
    SolidPtr rvl;
    rvltest::SetPolygon(rvl, {{0, 0}, {10, 0}, {10, 30}, {0, 30}});
    tagRvlForms* side = rvl->forms->next; // (x 10, z 0) -> (x 10, z 30)
    const tagRvlForms* after = side->next;
    const MillCutPolyline groove = {{10, 10, 10, 8, 4}, {10, 8, 20, 8, 4}, {20, 8, 20, 10, 4}};
    tagRvlForms* rest = cutsolid::revolved::ReplaceRvlSpan(side, side, groove, 1e-4);
    ASSERT_NE(rest, nullptr);
    const std::vector<std::array<double, 4>> want = {
        {0, 10, 10, 10}, {10, 10, 10, 8}, {10, 8, 20, 8}, {20, 8, 20, 10}, {20, 10, 30, 10}};
    const tagRvlForms* f = side;
    for (const auto& w : want) {
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(f->start.z, w[0], 1e-12);
        EXPECT_NEAR(f->start.x, w[1], 1e-12);
        EXPECT_NEAR(f->end.z, w[2], 1e-12);
        EXPECT_NEAR(f->end.x, w[3], 1e-12);
        f = f->next;
    }
    EXPECT_EQ(f, after);
    EXPECT_EQ(rest->next, after);
    EXPECT_NEAR(rest->start.z, 20, 1e-12);
    EXPECT_EQ(side->next->color, 4);
    EXPECT_EQ(rest->color, side->color);
    // A polyline that leaves the element on its outer side changes nothing.
    const MillCutPolyline outward = {{25, 10, 25, 12, 4}, {25, 12, 28, 12, 4}, {28, 12, 28, 10, 4}};
    EXPECT_EQ(cutsolid::revolved::ReplaceRvlSpan(rest, rest, outward, 1e-4), nullptr);
    EXPECT_NEAR(rest->end.z, 30, 1e-12);
}

// A one-segment span from the start of S to the end of E replaces both: S reaches E's end and E goes
// back to the pool, which the caller is told so that no later span follows it.
TEST(MillCutRvl, SpanOverTwoElementsGivesTheSecondBack) {
    SolidPtr rvl;
    rvltest::SetPolygon(rvl, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    tagRvlForms* S = rvl->forms;
    tagRvlForms* E = S->next;
    tagRvlForms* third = E->next;
    std::vector<tagRvlForms*> released;
    EXPECT_EQ(cutsolid::revolved::ReplaceRvlSpan(S, E, {{0, 0, 10, 10, 9}}, 1e-4, &released), nullptr);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0], E);
    EXPECT_EQ(S->next, third);
    EXPECT_NEAR(S->end.z, 10, 1e-12);
    EXPECT_NEAR(S->end.x, 10, 1e-12);
    EXPECT_EQ(S->color, 9);
}

// A turned stock of radius 20 and height 40 with a groove milled all round between z 15 and 25 down
// to radius 15: the profile's outer side steps in over the groove and keeps radius 20 elsewhere.
// Without the groove the profile stays as it was. The grid of one stock is laid half a tile off the
// axis, so the boards next to the axis cross its planes; the last profile is left open along the axis.
TEST(MillCutRvl, GrooveMilledAllRoundEntersTheProfile) {
    struct Case {
        bool groove, offAxis, open;
    };
    for (const Case k : {Case{false, false, false}, Case{true, false, false}, Case{true, true, false},
                         Case{true, false, true}}) {
        const bool groove = k.groove;
        SolidPtr solid, profile, ring;
        rvltest::SetPolygon(solid, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
        rvltest::SetPolygon(profile, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
        // Grids of a quarter of the default's tiles (40,000 on the 40 x 40 footprint): the checks
        // scale with the pitch.
        SLbass* stock = slCreateBass();
        ASSERT_EQ(slSetBassItems(stock, 1, 0.5), 0);
        const qxpos corner{-20.1, -20.1, 0};
        ASSERT_EQ(k.offAxis ? slBuildSpecBassRvlCore(stock, solid, 2, qxpos{0, 0, 0}, &corner, 0.2)
                            : slBuildBassRvlCore(stock, solid, 2, qxpos{0, 0, 0}),
                  0);
        if (k.offAxis) {
            const double q = stock->BassOriginInBody.x / stock->dTileSize;
            ASSERT_GT(std::fabs(q - std::round(q)), 0.1);
        }
        if (groove) {
            rvltest::SetPolygon(ring, {{15, 15}, {30, 15}, {30, 25}, {15, 25}});
            tagfacets* cutter = slCreateFacets(1);
            ASSERT_EQ(slCnvRvlToFacets(cutter, ring, 0), 0);
            ASSERT_GT(slSubtBass(stock, cutter, nullptr), 0);
            slDestroyFacets(cutter);
        }
        if (k.open) {
            tagRvlForms* f = profile->forms;
            while (f->next->next != nullptr)
                f = f->next;
            slFreeRvlForm(f->next);
            f->next = nullptr;
        }
        const auto before = Points(profile);
        const double pitch = stock->dTileSize / 2;
        ASSERT_EQ(slApplyMillCutRvl(profile, stock, pitch), 0) << groove;
        const auto after = Points(profile);
        // Connected (and closed, unless left open) either way.
        for (size_t i = 0; i + (k.open ? 1 : 0) < after.size(); ++i) {
            const auto& a = after[i];
            const auto& b = after[(i + 1) % after.size()];
            EXPECT_NEAR(a[2], b[0], 1e-4);
            EXPECT_NEAR(a[3], b[1], 1e-4);
        }
        if (!groove) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_GT(after.size(), before.size());
            double deepest = 20;
            for (const auto& e : after) {
                const double zLo = std::min(e[0], e[2]), zHi = std::max(e[0], e[2]);
                const double xHi = std::max(e[1], e[3]);
                if ((zHi < 14 || zLo > 26) && xHi > 10) {
                    EXPECT_DOUBLE_EQ(xHi, 20) << e[0] << " " << e[2];
                }
                // Whatever lies over the middle of the groove, off the axis, is its floor.
                if (zLo < 24 && zHi > 16 && xHi > 1) {
                    EXPECT_NEAR(xHi, 15, 2 * pitch) << e[0] << " " << e[2];
                    deepest = std::min(deepest, std::min(e[1], e[3]));
                }
            }
            EXPECT_NEAR(deepest, 15, 2 * pitch);
        }
        slDestroyBass(stock);
    }
}

TEST(MillCutRvl, RefusesMissingArguments) {
    SolidPtr empty, solid;
    rvltest::SetPolygon(solid, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
    SLbass* stock = slCreateBass();
    ASSERT_EQ(slBuildBassRvlCore(stock, solid, 2, qxpos{0, 0, 0}), 0);
    EXPECT_EQ(slApplyMillCutRvl(nullptr, stock, 0.1), -1);
    EXPECT_EQ(slApplyMillCutRvl(empty, stock, 0.1), -1);
    EXPECT_EQ(slApplyMillCutRvl(solid, nullptr, 0.1), -1);
    EXPECT_EQ(slApplyMillCutRvl(solid, stock, 0), -1);
    slDestroyBass(stock);
    wchar_t text[4] = L"abc";
    slDebugInfoBassGrid2D(0, text, 0);
    EXPECT_EQ(text[0], L'\0');
    slDebugInfoBassGrid2D(0, nullptr, 0);
}

// A damaged profile is refused before any cell is walked, and stays as it was: a coordinate that is not a
// number, or an end point beyond what the start points span (far away, walking its cells would never
// end). A profile left open along the axis is not damaged: its groove is carried in.
TEST(MillCutRvl, DamagedProfileIsRefused) {
    auto last = [](tagRvls* r) {
        tagRvlForms* f = r->forms;
        while (f->next != nullptr)
            f = f->next;
        return f;
    };
    struct Case {
        const char* name;
        std::function<void(tagRvls*)> damage;
    } cases[] = {
        {"last end z not a number", [&](tagRvls* r) { last(r)->end.z = NAN; }},
        {"second start x not a number", [](tagRvls* r) { r->forms->next->start.x = NAN; }},
        {"first start z not a number", [](tagRvls* r) { r->forms->start.z = NAN; }},
        {"last end far along the axis", [&](tagRvls* r) { last(r)->end.z = 1e12; }},
        {"last end a unit beyond the profile", [&](tagRvls* r) { last(r)->end.x = -1; }},
    };
    SolidPtr solid;
    rvltest::SetPolygon(solid, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
    SLbass* stock = slCreateBass();
    ASSERT_EQ(slSetBassItems(stock, 1, 0.25), 0);
    ASSERT_EQ(slBuildBassRvlCore(stock, solid, 2, qxpos{0, 0, 0}), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr profile;
        rvltest::SetPolygon(profile, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
        c.damage(profile);
        const auto before = Points(profile);
        EXPECT_EQ(slApplyMillCutRvl(profile, stock, stock->dTileSize / 2), -1);
        const auto after = Points(profile);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            for (size_t k = 0; k < 4; ++k)
                if (!std::isnan(before[i][k])) {
                    EXPECT_EQ(after[i][k], before[i][k]) << i << " " << k;
                }
    }
    slDestroyBass(stock);
}

// Cuts into a turned bar of radius 20 and height 40: what is milled all round the axis leaves the
// revolved volume, worked out by hand (Pappus), within the grid's pitch; what is milled over a quarter of
// the turn only leaves material at that radius elsewhere, so the profile keeps its volume.
TEST(MillCutRvl, OnlyWhatIsMilledAllRoundLeavesTheVolume) {
    constexpr double kPi = 3.141592653589793;
    auto volume = [&](const tagRvls* r) {
        double v = 0;
        for (const tagRvlForms* f : rvltest::Elements(r->forms))
            v += (f->start.x * f->end.z - f->end.x * f->start.z) * (f->start.x + f->end.x) / 6;
        return 2 * kPi * v;
    };
    struct Case {
        const char* name;
        std::vector<rvltest::Pt> cutter;
        double sweep; // degrees of the turn the cutter covers
        double removed;
    } cases[] = {
        {"groove", {{15, 15}, {30, 15}, {30, 25}, {15, 25}}, 360, kPi * (400 - 225) * 10},
        {"shoulder at the end", {{10, 30}, {30, 30}, {30, 45}, {10, 45}}, 360, kPi * (400 - 100) * 10},
        {"groove over a quarter turn", {{15, 15}, {30, 15}, {30, 25}, {15, 25}}, 90, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidPtr solid, profile, ring;
        rvltest::SetPolygon(solid, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
        rvltest::SetPolygon(profile, {{0, 0}, {20, 0}, {20, 40}, {0, 40}});
        SLbass* stock = slCreateBass();
        ASSERT_EQ(slSetBassItems(stock, 1, 0.25), 0); // a coarse grid: the tolerance scales with it
        ASSERT_EQ(slBuildBassRvlCore(stock, solid, 2, qxpos{0, 0, 0}), 0);
        rvltest::SetPolygon(ring, c.cutter);
        tagfacets* cutter = slCreateFacets(1);
        if (c.sweep == 360) {
            ASSERT_EQ(slCnvRvlToFacets(cutter, ring, 0), 0);
        } else {
            ASSERT_GE(slCnvRvlToDivFacets(cutter, ring, 0, c.sweep, 18, 1, 0, qxpos{}), 0);
        }
        ASSERT_GT(slSubtBass(stock, cutter, nullptr), 0);
        slDestroyFacets(cutter);
        const double before = volume(profile);
        ASSERT_EQ(slApplyMillCutRvl(profile, stock, stock->dTileSize / 2), 0);
        const double removed = before - volume(profile);
        if (c.removed == 0) {
            EXPECT_EQ(removed, 0);
        } else {
            EXPECT_NEAR(removed, c.removed, 0.02 * c.removed);
        }
        slDestroyBass(stock);
    }
}

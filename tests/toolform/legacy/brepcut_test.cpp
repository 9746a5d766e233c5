// Straight-move cuts of a B-rep stock: move classes, the section angle, the boundary chain of each tool
// kind, and what the exports answer while the volume itself cannot be built.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "tcstocktestutil.h"
#include "toolform/legacy/BrepToolMove.h"
#include "toolform/qxlbrepcut.h"
#include "tests/toolform/cutting/stockcut.h"
#include "toolform/qxltmf.h"

using namespace toolcheck;
using legacybrep::BrepToolMove;
using legacybrep::PlanBrepToolMove;
using stockcut::Identity;

namespace {

struct BrepBuilt {
    tagToolList tool;
    BrepBuilt(int type, double D, double R = 0, double angle = 0, double H = 0)
        : tool(MakeTool(type, D, 40, 20)) {
        tool.subvalue1 = R;
        tool.angle = angle;
        tool.sublength = H;
        EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0) << type;
    }
};

qxpos Heading(double azimuthDeg, double elevationDeg, double length = 10) {
    const double a = azimuthDeg * M_PI / 180, e = elevationDeg * M_PI / 180;
    return {length * std::cos(e) * std::cos(a), length * std::cos(e) * std::sin(a), length * std::sin(e)};
}

BrepToolMove Plan(const tagToolList& tool, qxpos d, long expect = 0) {
    const tagSLm4x4s I = Identity();
    BrepToolMove m;
    EXPECT_EQ(PlanBrepToolMove(tool, d, I, I, m), expect);
    return m;
}

} // namespace

TEST(BrepToolMove, ClassesAndSectionAngle) {
    BrepBuilt flat(kToolFlat, 6);
    struct Case {
        qxpos d;
        int moveClass;
        bool horizontal;
    } cases[] = {
        {{0, 0, 0}, 1, false},      {{0, 0, -5}, 1, false},   {{0, 0, 5}, -1, false},
        {{0.001, 0, -5}, 1, false}, {{1, 0, 0}, 0, true},     {{1, 0, 0.00005}, 0, true},
        {{1, 0, -0.001}, 0, false}, {{0, 0, 0.05}, 0, false}, // too short to count as axial
    };
    for (const Case& c : cases) {
        const BrepToolMove m = Plan(flat.tool, c.d);
        EXPECT_EQ(m.moveClass, c.moveClass) << c.d.x << " " << c.d.z;
        EXPECT_EQ(m.horizontal, c.horizontal) << c.d.x << " " << c.d.z;
    }
    // Directions round to the nearest 10 degrees; a level or rising move faces the tool's back.
    struct Angle {
        double azimuth, elevation, section;
        bool upward;
    } angles[] = {{44, 0, 40, true},
                  {45, 0, 50, true},
                  {44.9, -30, 40, false},
                  {200, 20, 200, true},
                  {-93, -10, 270, false}};
    for (const Angle& a : angles) {
        const BrepToolMove m = Plan(flat.tool, Heading(a.azimuth, a.elevation));
        EXPECT_NEAR(m.sectionAngle, a.section, 1e-9) << a.azimuth;
        EXPECT_EQ(m.upward, a.upward) << a.azimuth;
        const double turn = (a.section + (a.upward ? 180 : 0)) * M_PI / 180;
        // The section matrix turns the tool about its axis by minus that angle (upright tool).
        tagSLm4x4s rz;
        slM4x4pRotZ(&rz, -turn);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(m.sectionMatrix.m[r][k], rz.m[r][k], 1e-12) << a.azimuth;
    }
}

// Every chain walks from the top on the left of the move round the front and back up on the right:
// never a diagonal step, and the second half mirrors the first.
TEST(BrepToolMove, ChainsAreStepwiseAndMirrored) {
    struct ToolCase {
        const char* name;
        int type;
        double D, R, angle, H;
    } tools[] = {{"flat", kToolFlat, 6, 0, 0, 0},
                 {"ball", kToolBall, 6, 0, 0, 0},
                 {"bullnoseSmall", kToolBullnose, 10, 2, 0, 0},
                 {"bullnoseZero", kToolBullnose, 10, 0, 0, 0},
                 {"tslot", kToolTslot, 10, 6, 0, 0},
                 {"mill", kToolMill, 6, 0, 0, 0},
                 {"tapered", kToolTapered, 10, 0, 10, 0},
                 {"taperedCorner", kToolTapered, 10, 1, 10, 20}}; // a taper long enough for its corner
    for (const ToolCase& t : tools) {
        BrepBuilt b(t.type, t.D, t.R, t.angle, t.H);
        for (double elevation : {0.0, -3.0, -20.0, -60.0, -85.0, 30.0}) {
            const BrepToolMove m = Plan(b.tool, Heading(17, elevation));
            const auto& c = m.boundary;
            ASSERT_GE(c.size(), 3u) << t.name << " " << elevation;
            EXPECT_EQ(c.size() % 2, 1u) << t.name;
            EXPECT_EQ(c.front().direction, 9) << t.name;
            EXPECT_EQ(c.back().direction, 27) << t.name;
            std::string chain;
            for (const auto& en : c)
                chain += "(" + std::to_string(en.level) + "," + std::to_string(en.direction) + ")";
            for (size_t i = 1; i < c.size(); ++i) {
                // The tip (level 0) is one point on the axis: any direction reaches it.
                if (c[i].level == 0 || c[i - 1].level == 0) continue;
                const bool level = c[i].level != c[i - 1].level, dir = c[i].direction != c[i - 1].direction;
                EXPECT_FALSE(level && dir) << t.name << " " << elevation << " at " << i << " " << chain;
            }
            for (size_t i = 0; i < c.size(); ++i) {
                EXPECT_EQ(c[i].level, c[c.size() - 1 - i].level) << t.name << " " << i;
                if (2 * i + 1 != c.size() || c[i].level != 0) {
                    EXPECT_EQ(c[i].direction + c[c.size() - 1 - i].direction, 36) << t.name << " " << i;
                }
            }
        }
    }
}

TEST(BrepToolMove, ChainOfAFlatAndALevelMove) {
    BrepBuilt flat(kToolFlat, 6);
    const int t = flat.tool.shape->edgeend;
    // Sloping down: the top at the left, down to the bottom ring and round it to the front.
    BrepToolMove m = Plan(flat.tool, Heading(0, -20));
    ASSERT_EQ(m.boundary.size(), 2u * 11 - 1);
    EXPECT_EQ(m.boundary[0].level, t);
    for (int d = 9; d <= 18; ++d) {
        EXPECT_EQ(m.boundary[static_cast<size_t>(d - 8)].level, 1);
        EXPECT_EQ(m.boundary[static_cast<size_t>(d - 8)].direction, d);
    }
    // Level: every level at the left side, then back up the right side.
    m = Plan(flat.tool, Heading(0, 0));
    ASSERT_EQ(m.boundary.size(), 2u * (t + 1) - 1);
    for (int l = 0; l <= t; ++l)
        EXPECT_EQ(m.boundary[static_cast<size_t>(l)].level, t - l);
    // Normals are turned with the section: the cap normal of an upright tool stays +Z.
    EXPECT_NEAR(m.capNormal.z, 1, 1e-12);
}

TEST(BrepToolMove, ToolsWithoutARule) {
    BrepBuilt drill(kToolDrill, 6);
    Plan(drill.tool, Heading(0, -30), -1030);
    // Level moves have one rule for every tool.
    EXPECT_GE(Plan(drill.tool, Heading(0, 0)).boundary.size(), 3u);
    BrepBuilt ballTaper(kToolBallTaper, 6);
    Plan(ballTaper.tool, Heading(0, -30), -1010);
}

TEST(BrepCut, ExportsRefuseWhatTheyCannotBuild) {
    BrepBuilt flat(kToolFlat, 6), ball(kToolBall, 6), tslot(kToolTslot, 10, 6), drill(kToolDrill, 6);
    tagBreps* stock = slCreateBrep();
    tagBreps* volume = slCreateBrep();
    const tagSLm4x4s I = Identity();
    const qxpos o{0, 0, 0};
    // Too short on every axis: nothing happens, whatever the tool.
    EXPECT_EQ(qxlMillCutBrep(stock, &drill.tool, 1, o, {5e-5, 5e-5, 5e-5}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(qxlMillCutBrep(stock, &drill.tool, 1, o, {5, 0, -3}, 0, 0, 0, &I, &I), -1030);
    EXPECT_EQ(qxlTurnCutBrep(stock, &drill.tool, 1, o, {5, 0, -3}, 0, 0, 0, nullptr, &I), -1030);
    EXPECT_EQ(qxlMillCutBrep(nullptr, &flat.tool, 1, o, {5, 0, 0}, 0, 0, 0, &I, &I), -1001);
    tagToolList bare = MakeTool(kToolFlat, 6, 40, 20);
    EXPECT_EQ(qxlMillCutBrep(stock, &bare, 1, o, {5, 0, 0}, 0, 0, 0, &I, &I), -1001);
    // An empty stock has nothing to cut; without the build bit nothing is built.
    EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 1, o, {5, 0, 0}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 0, o, {5, 0, 0}, 0, 0, 0, &I, &I), 0);
    // Retracting: only tools wider above the tip have a volume.
    EXPECT_EQ(qxlBuildBrepToolMvVol(volume, &ball.tool, 1, o, {0, 0, 5}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(volume->fcnt, 0);
    EXPECT_EQ(qxlBuildBrepToolMvVol(volume, &tslot.tool, 1, o, {0, 0, 5}, 0, 0, 0, &I, &I), 1);
    EXPECT_GT(volume->fcnt, 0);
    EXPECT_EQ(qxlBuildBrepToolMvVol(nullptr, &flat.tool, 1, o, {5, 0, 0}, 0, 0, 0, &I, &I), -201);
    EXPECT_EQ(qxlBuildBrepToolMvVol(nullptr, &flat.tool, 0, o, {5, 0, 0}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(stock->fcnt, 0);
    // Frames: the stock-frame ends and the frame's matrices.
    tagTmfcb block{};
    tagTmf frame{};
    frame.stock_end_pos = {5, 0, -3};
    frame.tool_matrix = frame.reverse_tool_matrix = I;
    EXPECT_EQ(qxlMillCutBrepByTmf(stock, &drill.tool, 1, &block, &frame, 0, 0), -1030);
    EXPECT_EQ(qxlTurnCutBrepByTmf(stock, &drill.tool, 1, &block, nullptr, 0, 0), 0);
    slDestroyBrep(volume);
    slDestroyBrep(stock);
}

// A move with an end that is not a number builds no volume: none of its vertices could be placed.
TEST(BrepCut, VolumeOfANonFiniteMoveIsRefused) {
    BrepBuilt flat(kToolFlat, 6);
    const tagSLm4x4s I = Identity();
    const double nan = std::nan(""), inf = HUGE_VAL;
    const qxpos ends[] = {{nan, 0, 0}, {5, nan, 0}, {5, 0, inf}, {-inf, 0, 0}};
    tagBreps* volume = slCreateBrep();
    for (const qxpos& e : ends) {
        for (bool atStart : {false, true}) {
            const qxpos o{0, 0, 0};
            const long rc = atStart ? qxlBuildBrepToolMvVol(volume, &flat.tool, 1, e, o, 0, 0, 0, &I, &I)
                                    : qxlBuildBrepToolMvVol(volume, &flat.tool, 1, o, e, 0, 0, 0, &I, &I);
            EXPECT_EQ(rc, -1001) << e.x << " " << e.y << " " << e.z << " " << atStart;
            int notFinite = 0;
            for (int32_t k = 0; k < volume->vcnt; ++k)
                notFinite += !std::isfinite(volume->vtbl[k].pos.x + volume->vtbl[k].pos.y + volume->vtbl[k].pos.z);
            EXPECT_EQ(notFinite, 0);
        }
    }
    slDestroyBrep(volume);
}

namespace {

// The slab [-10, 10] x [-10, 10] x [0, 10].
tagBreps* Slab() {
    return tcstocktest::BoxBrep({-10, -10, 0}, {10, 10, 10});
}

TEST(BrepCut, ToolColumnIsTheRevolvedProfile) {
    // The column comes straight from the revolved profile: its two axis points lead the vertex table (the
    // bottom one first), every other vertex lies on a ring of the tool, and the solid is closed.
    const tagSLm4x4s I = Identity();
    const qxpos base{1.5, -2.25, 3};
    for (const int type : {kToolFlat, kToolBall}) {
        SCOPED_TRACE(type);
        BrepBuilt built(type, 6);
        const tagToolShape& s = *built.tool.shape;
        tagBreps* column = slCreateBrep();
        ASSERT_EQ(legacybrep::BuildToolColumn(s, 7, base, I, column), 0);
        EXPECT_EQ(brCHECKtopology(column), nullptr);
        ASSERT_GT(column->vcnt, 2);
        double zlo = INFINITY, zhi = -INFINITY;
        for (int32_t i = 0; i < column->vcnt; ++i) {
            zlo = std::fmin(zlo, column->vtbl[i].pos.z);
            zhi = std::fmax(zhi, column->vtbl[i].pos.z);
        }
        for (int pole = 0; pole < 2; ++pole) {
            const qxpos p = column->vtbl[pole].pos;
            EXPECT_NEAR(p.x, base.x, 1e-12);
            EXPECT_NEAR(p.y, base.y, 1e-12);
            EXPECT_NEAR(p.z, pole == 0 ? zlo : zhi, 1e-12);
        }
        EXPECT_NEAR(zlo, base.z + s.ringz[0], 1e-12);
        for (int32_t i = 2; i < column->vcnt; ++i) {
            const qxpos p = column->vtbl[i].pos;
            const double r = std::hypot(p.x - base.x, p.y - base.y);
            bool onRing = false;
            for (int l = 0; l <= s.edgeend && !onRing; ++l)
                onRing = std::fabs(r - s.ringxy[l][0]) < 1e-9;
            EXPECT_TRUE(onRing) << i << " at radius " << r;
        }
        // Where a facet's corner is a ring point of direction 0, its packed normal is the tool's own
        // normal there: the one leaving the level or the one arriving at it.
        int checked = 0;
        for (int32_t k = 0; k < column->fcnt; ++k)
            for (int c = 0; c < 3; ++c) {
                const qxpos p = column->vtbl[column->ftbl[k].vrtx[c]].pos;
                if (std::fabs(p.y - base.y) > 1e-9 || p.x < base.x + 1e-9) continue;
                for (int l = 0; l <= s.edgeend; ++l) {
                    if (std::fabs(p.x - base.x - s.ringxy[l][0]) > 1e-9 ||
                        std::fabs(p.z - base.z - s.ringz[l]) > 1e-9)
                        continue;
                    const tagNrm8s& m = column->ftbl[k].vnrm[c];
                    const qxpos n{m.x / 127.0, m.y / 127.0, m.z / 127.0};
                    const qxpos up{s.upnrmxy[l][0], s.upnrmxy[l][36], s.upnrmz[l]};
                    const qxpos down{s.downnrmxy[l][0], s.downnrmxy[l][36], s.downnrmz[l]};
                    auto off = [&](const qxpos& q) {
                        return std::fmax(std::fabs(n.x - q.x),
                                         std::fmax(std::fabs(n.y - q.y), std::fabs(n.z - q.z)));
                    };
                    EXPECT_LT(std::fmin(off(up), off(down)), 0.02) << "facet " << k << " level " << l;
                    ++checked;
                    break;
                }
            }
        EXPECT_GT(checked, 0);
        // Without a rise the column is the tool itself up to its top level, with no facet of no area.
        ASSERT_EQ(legacybrep::BuildToolColumn(s, 0, base, I, column), 0);
        EXPECT_EQ(brCHECKtopology(column), nullptr);
        EXPECT_NEAR(column->vtbl[1].pos.z, base.z + s.ringz[s.edgeend], 1e-12);
        for (int32_t k = 0; k < column->fcnt; ++k) {
            const tagBrepFacets& f = column->ftbl[k];
            const qxpos a = column->vtbl[f.vrtx[0]].pos, b = column->vtbl[f.vrtx[1]].pos,
                        c = column->vtbl[f.vrtx[2]].pos;
            const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
            const qxpos n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            EXPECT_GT(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1e-9) << "facet " << k;
        }
        slDestroyBrep(column);
    }
}

// Every ring corner of direction 0 carries the normal of its own element: the one arriving at the level
// for the element from the level below, the one leaving it for the element up to the level above, and
// (0, 0, 1) on the top disc. Sharp tools show a swap: a flat tool's rim meets the bottom and the side.
TEST(BrepCut, ToolColumnCornersCarryTheNormalOfTheirOwnElement) {
    const tagSLm4x4s I = Identity();
    for (const int type : {kToolFlat, kToolBall}) {
        SCOPED_TRACE(type);
        BrepBuilt built(type, 6);
        const tagToolShape& s = *built.tool.shape;
        tagBreps* column = slCreateBrep();
        ASSERT_EQ(legacybrep::BuildToolColumn(s, 0, {0, 0, 0}, I, column), 0);
        const int top = s.edgeend;
        auto levelOf = [&](const qxpos& p) {
            for (int l = 0; l <= top; ++l)
                if (std::fabs(std::hypot(p.x, p.y) - s.ringxy[l][0]) < 1e-9 && std::fabs(p.z - s.ringz[l]) < 1e-9)
                    return l;
            return -1;
        };
        auto packed = [](double v) { return static_cast<int>(std::trunc(127.0 * v)); };
        int below = 0, above = 0, cap = 0;
        for (int32_t k = 0; k < column->fcnt; ++k) {
            const tagBrepFacets& f = column->ftbl[k];
            for (int c = 0; c < 3; ++c) {
                const qxpos p = column->vtbl[f.vrtx[c]].pos;
                if (std::fabs(p.y) > 1e-9 || p.x < 1e-9) continue;
                const int l = levelOf(p);
                if (l < 0) continue;
                bool fromBelow = false, toAbove = false, onTop = false;
                for (int o = 0; o < 3; ++o) {
                    if (o == c) continue;
                    const int m = levelOf(column->vtbl[f.vrtx[o]].pos);
                    fromBelow = fromBelow || m == l - 1;
                    toAbove = toAbove || (m == l + 1 && l < top);
                    onTop = onTop || (l == top && f.vrtx[o] == 1);
                }
                if (fromBelow == toAbove && !onTop) continue;
                qxpos want{0, 0, 1};
                if (fromBelow) {
                    want = {s.downnrmxy[l][0], 0, s.downnrmz[l]};
                    ++below;
                } else if (toAbove) {
                    want = {s.upnrmxy[l][0], 0, s.upnrmz[l]};
                    ++above;
                } else {
                    ++cap;
                }
                const tagNrm8s& n = f.vnrm[c];
                EXPECT_NEAR(n.x, packed(want.x), 1) << "facet " << k << " level " << l;
                EXPECT_NEAR(n.y, packed(want.y), 1) << "facet " << k << " level " << l;
                EXPECT_NEAR(n.z, packed(want.z), 1) << "facet " << k << " level " << l;
            }
        }
        EXPECT_GT(below, 0);
        EXPECT_GT(above, 0);
        EXPECT_GT(cap, 0);
        slDestroyBrep(column);
    }
}

TEST(BrepCut, PlungeAlongTheAxisDrillsTheStock) {
    BrepBuilt flat(kToolFlat, 6);
    const tagSLm4x4s I = Identity();
    struct Case {
        const char* name;
        qxpos start, end;
        double depth;
    } cases[] = {
        {"blind hole", {0.37, -0.21, 20}, {0.37, -0.21, 5}, 5},
        {"through hole", {0.37, -0.21, 20}, {0.37, -0.21, -5}, 10},
    };
    // A flat tool of diameter 6 in 36 sides leaves a hole of its polygon in the slab 0 .. 10.
    const double polygon = 18 * 9 * std::sin(M_PI / 18);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagBreps* stock = Slab();
        const double before = tcstocktest::BrepVolume(stock);
        EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 1, c.start, c.end, 0, 0, 0, &I, &I), 1);
        EXPECT_EQ(brCHECKtopology(stock), nullptr);
        EXPECT_NEAR(before - tcstocktest::BrepVolume(stock), polygon * c.depth, 1e-3 * polygon * c.depth);
        slDestroyBrep(stock);
    }
    // A ball tool retracting cuts nothing; a plunge that stays above the slab leaves it.
    BrepBuilt ball(kToolBall, 6);
    tagBreps* stock = Slab();
    const double before = tcstocktest::BrepVolume(stock);
    EXPECT_EQ(qxlMillCutBrep(stock, &ball.tool, 1, {0, 0, 5}, {0, 0, 20}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 1, {0, 0, 40}, {0, 0, 12}, 0, 0, 0, &I, &I), 0);
    EXPECT_EQ(tcstocktest::BrepVolume(stock), before);
    slDestroyBrep(stock);
}

} // namespace

namespace {

// The 36-gon a flat tool of radius 3 leaves about (cx, cy), corners at multiples of 10 degrees.
std::vector<std::pair<double, double>> ToolPolygon(double cx, double cy) {
    std::vector<std::pair<double, double>> p;
    for (int k = 0; k < 36; ++k)
        p.push_back({cx + 3 * std::cos(k * M_PI / 18), cy + 3 * std::sin(k * M_PI / 18)});
    return p;
}

// Area of the common part of two counter-clockwise convex polygons (the first clipped by each side of
// the second).
double CommonArea(std::vector<std::pair<double, double>> a, const std::vector<std::pair<double, double>>& b) {
    for (size_t i = 0; i < b.size() && !a.empty(); ++i) {
        const auto [ux, uy] = b[i];
        const auto [vx, vy] = b[(i + 1) % b.size()];
        auto side = [&](const std::pair<double, double>& p) {
            return (vx - ux) * (p.second - uy) - (vy - uy) * (p.first - ux);
        };
        std::vector<std::pair<double, double>> kept;
        for (size_t j = 0; j < a.size(); ++j) {
            const auto& p = a[j];
            const auto& q = a[(j + 1) % a.size()];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) kept.push_back(p);
            if ((sp >= 0) != (sq >= 0)) {
                const double t = sp / (sp - sq);
                kept.push_back({p.first + t * (q.first - p.first), p.second + t * (q.second - p.second)});
            }
        }
        a = kept;
    }
    double area = 0;
    for (size_t j = 0; j < a.size(); ++j)
        area += a[j].first * a[(j + 1) % a.size()].second - a[(j + 1) % a.size()].first * a[j].second;
    return area / 2;
}

TEST(BrepCut, RepeatedAndOverlappingPlungesKeepASoundStock) {
    BrepBuilt flat(kToolFlat, 6);
    const tagSLm4x4s I = Identity();
    tagBreps* stock = Slab();
    const double polygon = 18 * 9 * std::sin(M_PI / 18);
    const double slab = tcstocktest::BrepVolume(stock);
    // The same hole twice: the second cut meets the walls of the first exactly and removes nothing more.
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(qxlMillCutBrep(stock, &flat.tool, 1, {0.37, -0.21, 20}, {0.37, -0.21, 5}, 0, 0, 0, &I, &I),
                  0);
        EXPECT_EQ(brCHECKtopology(stock), nullptr);
        EXPECT_NEAR(slab - tcstocktest::BrepVolume(stock), polygon * 5, 0.01);
    }
    // A deeper hole half over the first, and a through hole apart from both.
    EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 1, {3.41, -0.21, 20}, {3.41, -0.21, 2}, 0, 0, 0, &I, &I), 1);
    EXPECT_EQ(brCHECKtopology(stock), nullptr);
    const double afterSecond = tcstocktest::BrepVolume(stock);
    EXPECT_LT(afterSecond, slab - polygon * 8 + 1e-6);
    EXPECT_GT(afterSecond, slab - polygon * 13 - 1e-6);
    // The deeper hole takes its whole polygon from 10 down to 2 but where it overlaps the first hole,
    // which is already open from 10 down to 5; the repeated cut moved the first hole's walls by a hair.
    const double lens = CommonArea(ToolPolygon(0.37, -0.21), ToolPolygon(3.41, -0.21));
    EXPECT_NEAR(slab - afterSecond, polygon * 5 + polygon * 8 - lens * 5, 0.02);
    EXPECT_EQ(qxlMillCutBrep(stock, &flat.tool, 1, {-5, 5, 20}, {-5, 5, -5}, 0, 0, 0, &I, &I), 1);
    EXPECT_EQ(brCHECKtopology(stock), nullptr);
    EXPECT_NEAR(afterSecond - tcstocktest::BrepVolume(stock), polygon * 10, 1e-3 * polygon * 10);
    slDestroyBrep(stock);
}

} // namespace

namespace {

// Volume of the convex hull sweep of a convex solid T along d: vol(T) + |d| times the area of T's
// shadow across d, the shadow being half the sum of |n . u| over T's facets.
double ConvexSweep(const tagBreps* t, qxpos d) {
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    const qxpos u{d.x / l, d.y / l, d.z / l};
    double shadow = 0;
    for (int32_t i = 0; i < t->fcnt; ++i) {
        const qxpos n = brGETnormal_of_facet(t, &t->ftbl[i], 0); // twice the facet's area
        shadow += std::fabs(n.x * u.x + n.y * u.y + n.z * u.z) / 4;
    }
    return tcstocktest::BrepVolume(t) + l * shadow;
}

} // namespace

// The stretched volume of a move across the axis, against the sweep of the tool solid worked out from
// its facets: exact where the chain is the silhouette (level moves, a flat tool on any slope); on a
// slope the contact rule places a rounded end's silhouette by ring levels, within a few per cent.
TEST(BrepStretchVolume, SweptVolumesOfStraightMoves) {
    const tagSLm4x4s I = Identity();
    struct Case {
        const char* name;
        int type;
        double R;
        double azimuth, elevation, tolerance;
    } cases[] = {
        {"flat level", kToolFlat, 0, 0, 0, 1e-9},     {"flat level 30", kToolFlat, 0, 30, 0, 1e-9},
        {"flat down", kToolFlat, 0, 200, -20, 1e-9},  {"flat up", kToolFlat, 0, 120, 15, 1e-9},
        {"ball level", kToolBall, 0, 250, 0, 1e-9},   {"bullnose level", kToolBullnose, 1, 90, 0, 1e-9},
        {"ball down", kToolBall, 0, 40, -30, 0.02},   {"bullnose down", kToolBullnose, 1, 10, -45, 0.03},
        {"ball steep", kToolBall, 0, 300, -75, 0.03}, {"bullnose shallow", kToolBullnose, 1, 170, -10, 0.03},
        {"ball up", kToolBall, 0, 40, 30, 0.03},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrepBuilt b(c.type, 6, c.R);
        tagBreps* tool = slCreateBrep();
        ASSERT_EQ(legacybrep::BuildToolBrep(*b.tool.shape, tool), 0);
        EXPECT_EQ(brCHECKtopology(tool), nullptr);
        const qxpos start{1.3, -0.7, 2.1};
        const qxpos d = Heading(c.azimuth, c.elevation, 7);
        const qxpos end{start.x + d.x, start.y + d.y, start.z + d.z};
        tagBreps* volume = slCreateBrep();
        ASSERT_EQ(qxlBuildBrepToolMvVol(volume, &b.tool, 1, start, end, 77, 0, 0, &I, &I), 1);
        EXPECT_EQ(brCHECKtopology(volume), nullptr);
        EXPECT_EQ(volume->vcnt - volume->wcnt + volume->fcnt, 2);
        const double expect = ConvexSweep(tool, d);
        EXPECT_NEAR(tcstocktest::BrepVolume(volume), expect, c.tolerance * expect);
        EXPECT_EQ(volume->ftbl[0].fattr, 77);
        // The volume reaches from the tool at one end to the tool at the other.
        qxpos lo{}, hi{}, tlo{}, thi{};
        slMinMaxBrep(&lo, &hi, volume);
        slMinMaxBrep(&tlo, &thi, tool);
        EXPECT_NEAR(lo.z, std::min(start.z, end.z) + tlo.z, 1e-9);
        EXPECT_NEAR(hi.z, std::max(start.z, end.z) + thi.z, 1e-9);
        slDestroyBrep(volume);
        slDestroyBrep(tool);
    }
}

// A slot through the slab: the tool enters and leaves outside it, so the slot's section is the tool's
// side outline below the slab's top (its ring points at 90 degrees) and its length the slab's 20.
TEST(BrepCut, LevelMoveCutsASlotThroughTheSlab) {
    const tagSLm4x4s I = Identity();
    for (int type : {kToolFlat, kToolBall}) {
        SCOPED_TRACE(type);
        BrepBuilt b(type, 6);
        const tagToolShape& s = *b.tool.shape;
        const double z0 = 5.3, top = 10;
        double section = 0;
        for (int l = 0; l < s.edgeend; ++l) {
            const double za = z0 + s.ringz[l], zb = z0 + s.ringz[l + 1];
            const double wa = 2 * s.ringxy[l][36 + 9], wb = 2 * s.ringxy[l + 1][36 + 9];
            if (za >= top) break;
            if (zb <= top) {
                section += (zb - za) * (wa + wb) / 2;
            } else {
                const double wt = wa + (wb - wa) * (top - za) / (zb - za);
                section += (top - za) * (wa + wt) / 2;
            }
        }
        tagBreps* stock = Slab();
        const double before = tcstocktest::BrepVolume(stock);
        EXPECT_EQ(qxlMillCutBrep(stock, &b.tool, 1, {-20, 0.37, z0}, {20, 0.37, z0}, 0, 0, 0, &I, &I), 1);
        EXPECT_EQ(brCHECKtopology(stock), nullptr);
        EXPECT_NEAR(before - tcstocktest::BrepVolume(stock), section * 20, 1e-6 * section * 20);
        slDestroyBrep(stock);
    }
}

// The holder check: the second set (shank and holder) swept along a level move through the slab's top
// layer touches the stock although the cut itself succeeded; a tool low enough to keep its shank above
// the slab cuts without contact. A tool built without a holder has no first set to check.
TEST(BrepCut, HolderSweptIntoTheStock) {
    const tagSLm4x4s I = Identity();
    BrepBuilt flat(kToolFlat, 6);
    const tagToolShape& s = *flat.tool.shape;
    ASSERT_NE(s.shankholderfacet, nullptr);
    const double cutTop = s.ringz[s.edgeend]; // 20: the shank starts there
    struct Case {
        const char* name;
        long mode;
        double z; // the tool tip's height
        long want;
    } cases[] = {
        {"shank in the top layer", 1 | 0x1000, 10 - cutTop - 3, -1020},
        {"shank above the slab", 1 | 0x1000, 10.5 - cutTop, 1},
        {"no holder set", 1 | 0x800, 10 - cutTop - 3, 1},
        {"check only", 0x1000, 10 - cutTop - 3, -1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tagBreps* stock = Slab();
        const double before = tcstocktest::BrepVolume(stock);
        EXPECT_EQ(
            qxlMillCutBrep(stock, &flat.tool, c.mode, {-20, 0.37, c.z}, {20, 0.37, c.z}, 0, 0, 0, &I, &I),
            c.want);
        // The cut happens whether or not the holder touches.
        if (c.mode & 1) {
            EXPECT_LT(tcstocktest::BrepVolume(stock), before - 100);
        } else {
            EXPECT_EQ(tcstocktest::BrepVolume(stock), before);
        }
        slDestroyBrep(stock);
    }
}

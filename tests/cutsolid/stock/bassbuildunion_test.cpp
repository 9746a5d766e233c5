// A facet set of several closed shells builds to the union of their solids.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassbuild.h"
#include "stockfixtures.h"

namespace {

using stocktest::FacetsPtr;
using stocktest::StockPtr;
using stocktest::SweptBox;

using Box = std::pair<qxpos, qxpos>;

FacetsPtr Bodies(const std::vector<Box>& boxes) {
    FacetsPtr all = SweptBox(boxes[0].first, boxes[0].second);
    for (size_t k = 1; k < boxes.size(); ++k) {
        FacetsPtr one = SweptBox(boxes[k].first, boxes[k].second);
        EXPECT_EQ(slCombineFacets(&all.p, one.p), 0);
    }
    return all;
}

double BoxVolume(const Box& b) {
    return (b.second.x - b.first.x) * (b.second.y - b.first.y) * (b.second.z - b.first.z);
}

const Box kPart{{0, 0, 0}, {100, 100, 50}};

// Faces on whole tiles of a 1 mm grid from (-2, -2, 0): the dexel model holds such boxes
// exactly, so the built volume is the solid's volume.
double SpecBuiltVolume(const std::vector<Box>& boxes) {
    FacetsPtr set = Bodies(boxes);
    StockPtr s;
    const qxpos corner{-2, -2, 0};
    EXPECT_EQ(slBuildSpecBassFacets(s, set.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    return slVolumeBass(s);
}

TEST(BassBuildUnion, OverlappingShellsBuildTheirUnion) {
    const Box inner{{20, 20, 10}, {60, 60, 30}};
    const Box shifted{{50, 0, 0}, {150, 100, 50}};
    const Box beside{{100, 0, 0}, {130, 40, 20}}; // shares the face x = 100
    const Box tallerOnLine{{50, 0, 0}, {150, 100, 80}};
    const Box sameFootprint{{0, 0, 0}, {100, 100, 80}};
    struct Case {
        const char* name;
        std::vector<Box> boxes;
        double expected;
    };
    const Case cases[] = {
        {"alone", {kPart}, BoxVolume(kPart)},
        {"box inside", {kPart, inner}, BoxVolume(kPart)},
        {"inside first", {inner, kPart}, BoxVolume(kPart)},
        {"same box twice", {kPart, kPart}, BoxVolume(kPart)},
        {"half overlap", {kPart, shifted}, BoxVolume(kPart) + BoxVolume(shifted) - 50 * 100 * 50},
        {"touching", {kPart, beside}, BoxVolume(kPart) + BoxVolume(beside)},
        // The taller body rises out of the part on the tile line x = 50.
        {"taller overlap", {kPart, tallerOnLine}, BoxVolume(kPart) + BoxVolume(tallerOnLine) - 50 * 100 * 50},
        // Standing on the part's footprint: the two share the bottom face and its edges.
        {"same footprint", {kPart, sameFootprint}, BoxVolume(sameFootprint)},
        {"same footprint first", {sameFootprint, kPart}, BoxVolume(sameFootprint)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SpecBuiltVolume(c.boxes), c.expected, 1e-6 * c.expected) << c.name;
}

bool SameBoards(const SLbass* a, const SLbass* b, int* differing) {
    *differing = 0;
    if (a->pExt->nTileCnt != b->pExt->nTileCnt) return false;
    // The side a full-width element is measured from tells nothing: it follows whichever
    // triangle of a face reached the board, and a mesh of another cut of the faces differs.
    const auto flags = [](const BassBar& e) {
        return BarRawWidth(e) >= kBassFullWidth ? e.aux & ~BassAux::Ms : e.aux;
    };
    const auto same = [&](const BassBarList& p, const BassBarList& q) {
        if (p.size() != q.size()) return false;
        for (size_t k = 0; k < p.size(); ++k)
            if (p[k].bz != q[k].bz || flags(p[k]) != flags(q[k])) return false;
        return true;
    };
    for (int t = 1; t <= a->pExt->nTileCnt; ++t)
        if (!same(a->pExt->pBoards->xBoards[t], b->pExt->pBoards->xBoards[t]) ||
            !same(a->pExt->pBoards->yBoards[t], b->pExt->pBoards->yBoards[t]))
            ++*differing;
    return *differing == 0;
}

// With the grid derived from the items (faces off the tile lines): a box inside another
// adds nothing and a copy of a box changes nothing, so the boards equal those of the box
// alone; two boxes overlapping by half give the boards of the one box they make up.
TEST(BassBuildUnion, OffGridUnionsKeepTheBoardsOfTheSingleBody) {
    auto build = [](const std::vector<Box>& boxes, StockPtr& s) {
        FacetsPtr set = Bodies(boxes);
        ASSERT_EQ(slSetBassItems(s, 1, 0.1), 0);
        ASSERT_EQ(slBuildBassFacets(s, set.p, 0, qxpos{0, 0, 0}), 0);
    };
    const Box whole{{0, 0, 0}, {150, 100, 50}};
    struct Case {
        const char* name;
        std::vector<Box> bodies;
        Box single;
    };
    const Case cases[] = {
        {"box inside", {kPart, {{20, 20, 10}, {60, 60, 30}}}, kPart},
        {"same box twice", {kPart, kPart}, kPart},
        {"half overlap", {kPart, {{50, 0, 0}, {150, 100, 50}}}, whole},
    };
    for (const Case& c : cases) {
        StockPtr one, many;
        build({c.single}, one);
        build(c.bodies, many);
        ASSERT_GT(slVolumeBass(one), 0.0);
        int differing = 0;
        EXPECT_TRUE(SameBoards(many, one, &differing)) << c.name << ": " << differing << " tiles differ";
        EXPECT_DOUBLE_EQ(slVolumeBass(many), slVolumeBass(one)) << c.name;
    }
}

// A multi-body STL (a part with a fixture block inside it and a second part beside it)
// goes through the mesh fill: it builds to the union as the facet set does.
TEST(BassBuildUnion, MultiBodyStlBuildsTheUnion) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bassunion_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "bodies.stl";
    const std::vector<Box> boxes{kPart, {{20, 20, 10}, {60, 60, 30}}, {{50, 0, 0}, {150, 100, 50}}};
    {
        FacetsPtr set = Bodies(boxes);
        std::ofstream out(file);
        out.precision(17);
        out << "solid bodies\n";
        for (int32_t i = 0; i < set->triCount; ++i) {
            const int32_t t = set->order[i];
            const double* v = set->vtxBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            const float* n = set->nrmBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            out << "facet normal " << n[0] << ' ' << n[1] << ' ' << n[2] << "\nouter loop\n";
            for (int k = 0; k < 3; ++k)
                out << "vertex " << v[3 * k] << ' ' << v[3 * k + 1] << ' ' << v[3 * k + 2] << '\n';
            out << "endloop\nendfacet\n";
        }
        out << "endsolid bodies\n";
    }
    StockPtr s;
    const qxpos corner{-2, -2, 0};
    ASSERT_EQ(slBuildSpecBassStl(s, file.wstring().c_str(), 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    const double expected = BoxVolume(kPart) + BoxVolume(boxes[2]) - 50 * 100 * 50;
    EXPECT_NEAR(slVolumeBass(s), expected, 1e-6 * expected);
    std::filesystem::remove_all(dir);
}

// Quads (corners in order around the face) as triangles wound to the outward normal.
FacetsPtr Quads(const std::vector<std::array<qxpos, 4>>& quads, const std::vector<qxpos>& normals) {
    FacetsPtr set{slCreateFacets(static_cast<long>(2 * quads.size()))};
    for (size_t f = 0; f < quads.size(); ++f) {
        std::array<qxpos, 4> c = quads[f];
        qxpos n = normals[f];
        const qxpos u{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z};
        const qxpos v{c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
        const qxpos w{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        if (w.x * n.x + w.y * n.y + w.z * n.z < 0) std::swap(c[1], c[3]);
        slInputFposFacets(set, static_cast<long>(2 * f), &c[0], &c[1], &c[2], &n, &n, &n, 7, 0);
        slInputFposFacets(set, static_cast<long>(2 * f + 1), &c[0], &c[2], &c[3], &n, &n, &n, 7, 0);
    }
    slSetMinMaxFacets(set);
    return set;
}

// A taller body overlapping the part from x = 50.5, half way across a tile, so that its
// face there rises out of the part's top: the two bodies build as the one stepped body
// they make up.
TEST(BassBuildUnion, BodyRisingOutOfAnotherBuildsAsTheSteppedBody) {
    const double s = 50.5;
    std::vector<std::array<qxpos, 4>> q;
    std::vector<qxpos> n;
    auto add = [&](std::array<qxpos, 4> c, qxpos nn) {
        q.push_back(c);
        n.push_back(nn);
    };
    add({{{0, 0, 0}, {150, 0, 0}, {150, 100, 0}, {0, 100, 0}}}, {0, 0, -1});
    add({{{0, 0, 50}, {s, 0, 50}, {s, 100, 50}, {0, 100, 50}}}, {0, 0, 1});
    add({{{s, 0, 80}, {150, 0, 80}, {150, 100, 80}, {s, 100, 80}}}, {0, 0, 1});
    add({{{0, 0, 0}, {0, 100, 0}, {0, 100, 50}, {0, 0, 50}}}, {-1, 0, 0});
    add({{{150, 0, 0}, {150, 100, 0}, {150, 100, 80}, {150, 0, 80}}}, {1, 0, 0});
    add({{{s, 0, 50}, {s, 100, 50}, {s, 100, 80}, {s, 0, 80}}}, {-1, 0, 0});
    for (double y : {0.0, 100.0}) {
        const qxpos side{0, y == 0 ? -1.0 : 1.0, 0};
        add({{{0, y, 0}, {150, y, 0}, {150, y, 50}, {0, y, 50}}}, side);
        add({{{s, y, 50}, {150, y, 50}, {150, y, 80}, {s, y, 80}}}, side);
    }
    FacetsPtr stepped = Quads(q, n);
    FacetsPtr bodies = Bodies({kPart, {{s, 0, 0}, {150, 100, 80}}});
    FacetsPtr reversed = Bodies({{{s, 0, 0}, {150, 100, 80}}, kPart});
    const qxpos corner{-2, -2, 0};
    StockPtr one, two, three;
    ASSERT_EQ(slBuildSpecBassFacets(one, stepped.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    ASSERT_EQ(slBuildSpecBassFacets(two, bodies.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    ASSERT_EQ(slBuildSpecBassFacets(three, reversed.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
    EXPECT_NEAR(slVolumeBass(one), 150 * 100 * 50 + (150 - s) * 100 * 30, 1000);
    EXPECT_NEAR(slVolumeBass(two), slVolumeBass(one), 1e-9 * slVolumeBass(one));
    EXPECT_NEAR(slVolumeBass(three), slVolumeBass(one), 1e-9 * slVolumeBass(one));
}

// The box lo..hi turned about the Y axis through the origin: its faces cross the boards
// on slopes.
FacetsPtr TiltedBox(qxpos lo, qxpos hi, double degrees) {
    FacetsPtr box = SweptBox(lo, hi);
    const double a = degrees * M_PI / 180, c = std::cos(a), sn = std::sin(a);
    auto turn = [&](double* v) {
        const double x = v[0], z = v[2];
        v[0] = c * x + sn * z;
        v[2] = -sn * x + c * z;
    };
    for (int32_t t = 0; t < box->triCount; ++t) {
        double* v = box->vtxBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
        float* n = box->nrmBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
        for (int k = 0; k < 3; ++k) {
            turn(v + 3 * k);
            double nv[3] = {n[3 * k], n[3 * k + 1], n[3 * k + 2]};
            turn(nv);
            for (int j = 0; j < 3; ++j)
                n[3 * k + j] = static_cast<float>(nv[j]);
        }
    }
    slSetMinMaxFacets(box);
    return box;
}

// Sloped faces: two tilted boxes overlapping by half build as the one tilted box they
// make up, and a tilted box inside another adds nothing.
TEST(BassBuildUnion, TiltedShellsBuildTheirUnion) {
    auto volume = [](const FacetsPtr& set) {
        StockPtr s;
        const qxpos corner{-40, -2, -80};
        EXPECT_EQ(slBuildSpecBassFacets(s, set.p, 0, qxpos{0, 0, 0}, &corner, 1.0), 0);
        return slVolumeBass(s);
    };
    FacetsPtr whole = TiltedBox({0, 0, 0}, {150, 100, 50}, 30);
    FacetsPtr halves = TiltedBox({0, 0, 0}, {100, 100, 50}, 30);
    FacetsPtr right = TiltedBox({50, 0, 0}, {150, 100, 50}, 30);
    ASSERT_EQ(slCombineFacets(&halves.p, right.p), 0);
    const double expected = volume(whole);
    EXPECT_NEAR(expected, 750000, 750000 * 2e-3);
    EXPECT_NEAR(volume(halves), expected, expected * 1e-4);

    FacetsPtr outer = TiltedBox({0, 0, 0}, {100, 100, 50}, 30);
    const double alone = volume(outer);
    FacetsPtr inner = TiltedBox({20, 20, 10}, {60, 60, 30}, 30);
    ASSERT_EQ(slCombineFacets(&outer.p, inner.p), 0);
    EXPECT_NEAR(volume(outer), alone, alone * 1e-9);
}

TEST(BassBuildUnion, ShellsOfATriangleSoup) {
    auto corners = [](const FacetsPtr& set) {
        std::vector<std::array<double, 9>> out(set->triCount);
        for (int32_t i = 0; i < set->triCount; ++i) {
            const int32_t t = set->order[i];
            const double* v = set->vtxBlocks[t / kFacetsBlockTriangles] + 9 * (t % kFacetsBlockTriangles);
            std::copy(v, v + 9, out[i].begin());
        }
        return out;
    };
    FacetsPtr one = Bodies({kPart});
    EXPECT_TRUE(BassClosedShells(corners(one)).empty()); // a single shell needs no union

    FacetsPtr two = Bodies({kPart, {{200, 0, 0}, {210, 10, 10}}});
    const std::vector<int32_t> shells = BassClosedShells(corners(two));
    ASSERT_EQ(shells.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(shells[i], i < 12 ? 1 : 2) << i;

    // A triangle without area (two corners the same) bounds nothing and is left out; the
    // bodies around it stay apart.
    std::vector<std::array<double, 9>> sliver = corners(two);
    sliver.push_back({0, 0, 0, 0, 0, 0, 100, 0, 0});
    const std::vector<int32_t> withSliver = BassClosedShells(sliver);
    ASSERT_EQ(withSliver.size(), 25u);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(withSliver[i], i < 12 ? 1 : (i < 24 ? 2 : -1)) << i;

    // An open shell (a face missing) or one turned inward keeps the piecewise build.
    std::vector<std::array<double, 9>> open = corners(two);
    open.erase(open.begin() + 13);
    EXPECT_TRUE(BassClosedShells(open).empty());
    std::vector<std::array<double, 9>> inward = corners(two);
    for (size_t i = 12; i < 24; ++i)
        for (int k = 0; k < 3; ++k)
            std::swap(inward[i][3 + k], inward[i][6 + k]);
    EXPECT_TRUE(BassClosedShells(inward).empty());

    // Two bodies on one footprint share its edges and the triangles of its face: each
    // keeps its own, the second its copies of the face.
    FacetsPtr stacked = Bodies({kPart, {{0, 0, 0}, {100, 100, 80}}});
    const std::vector<int32_t> sharing = BassClosedShells(corners(stacked));
    ASSERT_EQ(sharing.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(sharing[i], i < 12 ? 1 : 2) << i;

    // A body given twice: its second copy is left out, the first stays one shell.
    FacetsPtr twice = Bodies({kPart, kPart});
    const std::vector<int32_t> copies = BassClosedShells(corners(twice));
    ASSERT_EQ(copies.size(), 24u);
    for (size_t i = 0; i < 24; ++i)
        EXPECT_EQ(copies[i], i < 12 ? 0 : -1) << i;
}

} // namespace

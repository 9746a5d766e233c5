// Stretching a solid along an edge loop, the matrix transformation and the diagnostic lines.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slgeometry.h"

using namespace breptest;

namespace {

double StretchVolume(const tagBreps* b) {
    double v = 0;
    for (int32_t i = 0; i < b->fcnt; ++i) {
        const tagBrepFacets& f = b->ftbl[i];
        v += Dot(b->vtbl[f.vrtx[0]].pos, Cross(b->vtbl[f.vrtx[1]].pos, b->vtbl[f.vrtx[2]].pos)) / 6;
    }
    return v;
}

int32_t VertexAt(const tagBreps* b, qxpos p) {
    for (int32_t i = 0; i < b->vcnt; ++i)
        if (Dist(b->vtbl[i].pos, p) < 1e-9) return i;
    return -1;
}

int32_t EdgeOf(const tagBreps* b, int32_t v, int32_t w) {
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& E = b->wtbl[e];
        if ((E.vrtx[0] == v && E.vrtx[1] == w) || (E.vrtx[0] == w && E.vrtx[1] == v)) return e;
    }
    return -1;
}

// The loop through the given corners of the unit cube, with its band colour 9.
std::vector<bndrys> Loop(const tagBreps* b, const std::vector<qxpos>& corners) {
    std::vector<bndrys> loop(corners.size());
    for (size_t k = 0; k < corners.size(); ++k) {
        loop[k] = bndrys{};
        loop[k].vrtx = VertexAt(b, corners[k]);
        loop[k].nrm8[0] = fpos3tonrm8({0, -1, 0});
        loop[k].nrm8[1] = fpos3tonrm8({0, -1, 0});
        loop[k].nrm8[1].w = 9;
    }
    for (size_t k = 0; k < corners.size(); ++k)
        loop[k].wel = EdgeOf(b, loop[k].vrtx, loop[(k + 1) % corners.size()].vrtx);
    return loop;
}

void Cube(tagBreps* b) {
    Mesh m;
    AddBox(m, {0, 0, 0}, {1, 1, 1});
    ASSERT_EQ(slCnvFacetToBrep(b, m), 0);
}

const std::vector<qxpos> kTopRim = {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

} // namespace

TEST(BrepStretch, LoopAroundTheTopFaceRaisesIt) {
    struct Case {
        const char* name;
        std::vector<qxpos> rim;
        qxpos vector;
        double zmin, zmax; // of the stretched solid
    } cases[] = {
        // Counterclockwise seen from above: the top face's facets run the loop, so the top moves.
        {"top up", kTopRim, {0, 0, 2}, 0, 3},
        {"top sheared", kTopRim, {0.5, 0.25, 2}, 0, 3},
        // The reversed loop is run by the side facets: the sides and the bottom move down.
        {"rest down", {kTopRim[0], kTopRim[3], kTopRim[2], kTopRim[1]}, {0, 0, -2}, -2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Solid dst, src;
        Cube(dst);
        ASSERT_EQ(slCopyBrep(src, dst), 0);
        const int32_t f = dst->fcnt, w = dst->wcnt, v = dst->vcnt;
        std::vector<bndrys> loop = Loop(dst, c.rim);
        ASSERT_EQ(brSTRETCH2obj(dst, src, c.vector, 4, loop.data()), 0);
        EXPECT_EQ(dst->vcnt, v + 4);
        EXPECT_EQ(dst->wcnt, w + 12);
        EXPECT_EQ(dst->fcnt, f + 8);
        EXPECT_EQ(src->vcnt, dst->vcnt);
        EXPECT_EQ(brCHECKtopology(dst), nullptr);
        EXPECT_EQ(dst->vcnt - dst->wcnt + dst->fcnt, 2);
        // A prism of base 1 and height 2 is added, whatever the shear.
        EXPECT_NEAR(StretchVolume(dst), 3, 1e-12);
        qxpos lo{}, hi{};
        ASSERT_EQ(slMinMaxBrep(&lo, &hi, dst), 0);
        EXPECT_NEAR(lo.z, c.zmin, 1e-12);
        EXPECT_NEAR(hi.z, c.zmax, 1e-12);
        for (size_t k = 0; k < loop.size(); ++k) {
            const bndrys& en = loop[k];
            const bndrys& next = loop[(k + 1) % loop.size()];
            // The new vertex sits at its loop vertex moved by the vector, and so does the source's copy.
            const qxpos p = src->vtbl[en.vrtx].pos;
            EXPECT_LT(Dist(dst->vtbl[en.newvrtx].pos, {p.x + c.vector.x, p.y + c.vector.y, p.z + c.vector.z}),
                      1e-12);
            EXPECT_LT(Dist(src->vtbl[en.newvrtx].pos, p), 1e-12);
            const tagBrepFacets& a = dst->ftbl[en.newfacet[0]];
            const tagBrepFacets& b = dst->ftbl[en.newfacet[1]];
            EXPECT_EQ(a.vrtx[0], en.vrtx);
            EXPECT_EQ(a.vrtx[1], next.newvrtx);
            EXPECT_EQ(a.vrtx[2], en.newvrtx);
            EXPECT_EQ(b.vrtx[1], next.vrtx);
            EXPECT_EQ(b.wel[0], en.wel);
            EXPECT_EQ(brFacetColor(a), 9);
            const tagBrepWels& copy = dst->wtbl[en.newwel[1]];
            EXPECT_EQ(copy.vrtx[0], en.newvrtx);
            EXPECT_EQ(copy.vrtx[1], next.newvrtx);
        }
    }
}

TEST(BrepStretch, RefusesALoopThatIsNoClosedChainOfEdges) {
    Solid dst, src;
    Cube(dst);
    ASSERT_EQ(slCopyBrep(src, dst), 0);
    const int32_t f = dst->fcnt, w = dst->wcnt, v = dst->vcnt;
    // Three rim edges and a diagonal that is not an edge of the loop's next vertex.
    std::vector<bndrys> loop = Loop(dst, kTopRim);
    std::vector<bndrys> open = loop;
    open[3].wel = open[2].wel;
    EXPECT_EQ(brSTRETCH2obj(dst, src, {0, 0, 1}, 4, open.data()), -1);
    // A loop of two edges back and forth does not split the solid.
    std::vector<bndrys> there = Loop(dst, {kTopRim[0], kTopRim[1]});
    EXPECT_EQ(brSTRETCH2obj(dst, src, {0, 0, 1}, 2, there.data()), -1);
    EXPECT_EQ(brSTRETCH2obj(dst, src, {0, 0, 1}, 1, loop.data()), -1);
    EXPECT_EQ(brSTRETCH2obj(nullptr, src, {0, 0, 1}, 4, loop.data()), -1);
    // A move that is not finite would send the far side nowhere.
    for (const qxpos vector : {qxpos{0, 0, std::nan("")}, qxpos{INFINITY, 0, 0}, qxpos{0, -INFINITY, 1}})
        EXPECT_EQ(brSTRETCH2obj(dst, src, vector, 4, loop.data()), -1);
    EXPECT_EQ(dst->fcnt, f);
    EXPECT_EQ(dst->wcnt, w);
    EXPECT_EQ(dst->vcnt, v);
    EXPECT_EQ(src->vcnt, v);
    EXPECT_EQ(brCHECKtopology(dst), nullptr);
}

// Every edge side names a facet that runs it in that direction and, as its successor, the next edge of
// that facet's loop.
void ExpectLoopsLinked(const tagBreps* b) {
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& w = b->wtbl[e];
        for (int s = 0; s < 2; ++s) {
            const tagBrepFacets& f = b->ftbl[w.facet[s]];
            bool linked = false;
            for (int j = 0; j < 3; ++j)
                linked |= f.wel[j] == e && f.vrtx[j] == w.vrtx[s] && f.vrtx[(j + 1) % 3] == w.vrtx[1 - s] &&
                          w.wel[s] == f.wel[(j + 1) % 3];
            EXPECT_TRUE(linked) << "edge " << e << " side " << s;
        }
    }
}

TEST(BrepTransform, MatrixTurnsPositionsNormalsAndBoxes) {
    // A quarter turn about Z, and mirrors in one and in all three axes: a mirror turns the facet loops so
    // that they still run counter-clockwise seen from outside.
    tagSLm4x4s rz{}, t{}, mx{}, mxyz{};
    slM4x4pRotZ(&rz, M_PI / 2);
    slM4x4pTransn(&t, 10, 0, 0);
    slM4x4pScale(&mx, -1, 1, 1);
    slM4x4pScale(&mxyz, -1, -1, -1);
    const struct {
        const char* name;
        tagSLm4x4s m;
    } cases[] = {{"turn", slM4x4Concate(rz, t)},
                 {"mirror x", slM4x4Concate(mx, t)},
                 {"mirror xyz", slM4x4Concate(slM4x4Concate(mxyz, rz), t)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solid b;
        Cube(b);
        const double before = StretchVolume(b);
        const tagSLm4x4s& m = c.m;
        std::vector<qxpos> expect;
        for (int32_t i = 0; i < b->vcnt; ++i)
            expect.push_back(slMultiM4x4(b->vtbl[i].pos, &m));
        for (int32_t i = 0; i < b->fcnt; ++i)
            brSetFacetColor(b->ftbl[i], 7);
        ASSERT_EQ(slMultMatrixBrep(b, &m), 0);
        for (int32_t i = 0; i < b->vcnt; ++i)
            EXPECT_LT(Dist(b->vtbl[i].pos, expect[static_cast<size_t>(i)]), 1e-12);
        EXPECT_NEAR(StretchVolume(b), before, 1e-12);
        EXPECT_EQ(brCHECKtopology(b), nullptr);
        ExpectLoopsLinked(b);
        for (int32_t i = 0; i < b->fcnt; ++i) {
            const tagBrepFacets& f = b->ftbl[i];
            const qxpos n = brGETnormal_of_facet(b, &f, 1);
            EXPECT_LT(Dist(f.nrm, n), 1e-12) << i;
            EXPECT_EQ(brIsValidPlaneFacetNrm(b, i), 1) << i;
            for (const tagNrm8s& packed : f.vnrm)
                EXPECT_GT(Dot(nrm8tofpos3(packed), n), 0.99) << i;
            EXPECT_EQ(brFacetColor(f), 7);
            EXPECT_LE(f.minmax.xmin, std::min({b->vtbl[f.vrtx[0]].pos.x, b->vtbl[f.vrtx[1]].pos.x,
                                               b->vtbl[f.vrtx[2]].pos.x}));
        }
        qxpos lo{}, hi{};
        ASSERT_EQ(slMinMaxBrep(&lo, &hi, b), 0);
        EXPECT_NEAR(b->minmax.xmin, lo.x - 0.01, 1e-12);
        EXPECT_NEAR(b->minmax.ymax, hi.y + 0.01, 1e-12);
        EXPECT_EQ(slMultMatrixBrep(nullptr, &m), -1);
    }
}

TEST(BrepTransform, ValuesWithoutEndAreRefused) {
    // A matrix entry or a move that is not finite would leave vertices that meet nothing and a box that
    // holds nothing, reported as done: the solid stays as it was.
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        int row, col;
        double value;
    } entries[] = {{0, 0, nan}, {1, 2, inf}, {3, 1, -inf}, {2, 0, nan}};
    for (const auto& e : entries) {
        SCOPED_TRACE(::testing::Message() << e.row << " " << e.col << " " << e.value);
        Solid b, before;
        Cube(b);
        ASSERT_EQ(slCopyBrep(before, b), 0);
        tagSLm4x4s m{};
        for (int i = 0; i < 4; ++i)
            m.m[i][i] = 1;
        m.m[e.row][e.col] = e.value;
        EXPECT_EQ(slMultMatrixBrep(b, &m), -1);
        for (int32_t i = 0; i < b->vcnt; ++i)
            EXPECT_EQ(Dist(b->vtbl[i].pos, before->vtbl[i].pos), 0) << i;
        EXPECT_EQ(b->minmax.xmin, before->minmax.xmin);
    }
    for (const qxpos v : {qxpos{nan, 0, 0}, qxpos{0, inf, 0}, qxpos{0, 0, -inf}}) {
        Solid b, before;
        Cube(b);
        ASSERT_EQ(slCopyBrep(before, b), 0);
        EXPECT_EQ(slTransBrep(b, v), -1);
        for (int32_t i = 0; i < b->vcnt; ++i)
            EXPECT_EQ(Dist(b->vtbl[i].pos, before->vtbl[i].pos), 0) << i;
    }
}

TEST(BrepDiagnostic, FormatsTheSolidItsCountsAndTheText) {
    Solid b;
    Cube(b);
    brInvalidLines lines{};
    brINVALIDmsg(b, L"qxlTurnCutBrep(BuildByStretch)", L"topology ERR", &lines);
    wchar_t address[40];
    std::swprintf(address, 40, L"(%llx : ", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(b.b)));
    EXPECT_EQ(std::wstring(lines.text), std::wstring(address) + L"qxlTurnCutBrep(BuildByStretch)) topology ERR\n");
    EXPECT_EQ(std::wstring(lines.counts), L"F12,W18,V8\n");
    // A text longer than a line is cut to 255 characters.
    const std::wstring longText(400, L'x');
    brINVALIDmsg(b, L"w", longText.c_str(), &lines);
    EXPECT_EQ(std::wcslen(lines.text), 255u);
    brINVALIDmsg(nullptr, nullptr, nullptr); // no lines asked for: nothing to observe, nothing to crash
}

// Swept volumes of straight tool moves: exact prism volumes, closedness and winding of every
// construction variant, downward moves as reversed upward ones, and the local-frame output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolcut.h"
#include "toolform/toolshape/toolcheck.h"

using namespace toolcheck;

namespace {

const double kArea36 = 18 * 9 * std::sin(10 * M_PI / 180); // 36-gon of radius 3

tagSLm4x4s LinemvIdentity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

struct Built {
    tagToolList tool;
    explicit Built(int type) : tool(MakeTool(type, 6, 40, 20)) {
        EXPECT_EQ(qxlBuildToolShape(&tool, nullptr, 1, 0, 36), 0);
    }
};

std::vector<Tri> Sweep(const tagToolShape* s, qxpos a, qxpos b, const long* kind, double limit = 20,
                       wchar_t reverse = 0) {
    const tagSLm4x4s I = LinemvIdentity();
    tagfacets* f = qxlMakeLineMvFacets(s, limit, 0, a, b, &I, &I, reverse, 6, 1, kind, nullptr);
    EXPECT_NE(f, nullptr);
    std::vector<Tri> t = Triangles(f);
    slDestroyFacets(f);
    return t;
}

} // namespace

TEST(LineMoveVolume, FlatPrismVolumes) {
    Built flat(kToolFlat);
    const tagToolShape* s = flat.tool.shape;
    // Horizontal: prism plus the rectangle the diameter sweeps.
    std::vector<Tri> t = Sweep(s, {0, 0, 0}, {10, 0, 0}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_NEAR(Volume(t), 20 * (kArea36 + 60), 1e-6);
    EXPECT_NEAR(Volume(t), 1762.62, 0.01);
    // Zero move: the tool body up to the limit.
    t = Sweep(s, {5, 5, 5}, {5, 5, 5}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_NEAR(Volume(t), 562.62, 0.01);
    // Inclined: V + h * width * height + d * area (Minkowski sum of a prism and a segment).
    t = Sweep(s, {0, 0, 0}, {10, 0, 5}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_NEAR(Volume(t), 20 * kArea36 + 10 * 6 * 20 + 5 * kArea36, 1e-6);
    // Axial without a kind: the prism lengthened by the move.
    t = Sweep(s, {0, 0, 0}, {0, 0, 7}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_NEAR(Volume(t), 27 * kArea36, 1e-6);
    // Plunge and retract keep the part below the straight run and the part from its top.
    const long plunge = 1, retract = -1;
    EXPECT_NEAR(Volume(Sweep(s, {0, 0, 6}, {0, 0, 0}, &plunge)), 6 * kArea36, 1e-6);
    EXPECT_NEAR(Volume(Sweep(s, {0, 0, 0}, {0, 0, 6}, &retract)), 6 * kArea36, 1e-6);
}

TEST(LineMoveVolume, DownwardEqualsReversedUpward) {
    for (int type : {kToolFlat, kToolBall}) {
        Built b(type);
        const qxpos lo{1, 2, 3}, hi{8, -4, 9};
        for (const long* kind : {static_cast<const long*>(nullptr)}) {
            std::vector<Tri> down = Sweep(b.tool.shape, hi, lo, kind);
            std::vector<Tri> up = Sweep(b.tool.shape, lo, hi, kind);
            ASSERT_EQ(down.size(), up.size());
            auto keys = [](const std::vector<Tri>& ts) {
                std::vector<std::tuple<Key, Key, Key>> k;
                for (const Tri& t : ts) {
                    // A triangle is the same whichever corner it starts at.
                    std::array<Key, 3> c{KeyOf(t.v[0]), KeyOf(t.v[1]), KeyOf(t.v[2])};
                    auto m = std::min_element(c.begin(), c.end()) - c.begin();
                    k.emplace_back(c[m], c[(m + 1) % 3], c[(m + 2) % 3]);
                }
                std::sort(k.begin(), k.end());
                return k;
            };
            EXPECT_EQ(keys(down), keys(up)) << type;
            EXPECT_NEAR(Volume(down), Volume(up), 1e-6);
        }
    }
}

struct VariantCase {
    const char* name;
    qxpos end;
    bool hasKind;
    long kind;
};

class LineMoveVariants : public ::testing::TestWithParam<VariantCase> {};

// Every variant of a flat and a ball end mill: closed, wound outward, positive volume; the reversed
// normals flag turns the normals in without changing the winding.
TEST_P(LineMoveVariants, ClosedAndWound) {
    const VariantCase& c = GetParam();
    for (int type : {kToolFlat, kToolBall}) {
        Built b(type);
        const long kind = c.kind;
        const qxpos start{3, -2, 1};
        const qxpos end{start.x + c.end.x, start.y + c.end.y, start.z + c.end.z};
        std::vector<Tri> t = Sweep(b.tool.shape, start, end, c.hasKind ? &kind : nullptr);
        EXPECT_TRUE(IsClosed(t)) << c.name << " " << type;
        EXPECT_EQ(Inward(t), 0) << c.name << " " << type;
        EXPECT_GT(Volume(t), 6 * kArea36 - 1e-6) << c.name << " " << type;
        std::vector<Tri> r = Sweep(b.tool.shape, start, end, c.hasKind ? &kind : nullptr, 20, 1);
        EXPECT_EQ(Inward(r),
                  static_cast<int>(std::count_if(
                      r.begin(), r.end(),
                      [](const Tri& x) {
                          const qxpos u{x.v[1].x - x.v[0].x, x.v[1].y - x.v[0].y, x.v[1].z - x.v[0].z};
                          const qxpos w{x.v[2].x - x.v[0].x, x.v[2].y - x.v[0].y, x.v[2].z - x.v[0].z};
                          const double gx = u.y * w.z - u.z * w.y, gy = u.z * w.x - u.x * w.z,
                                       gz = u.x * w.y - u.y * w.x;
                          return std::sqrt(gx * gx + gy * gy + gz * gz) >= 1e-9;
                      })))
            << c.name << " " << type;
        EXPECT_NEAR(Volume(r), Volume(t), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(All, LineMoveVariants,
                         ::testing::Values(VariantCase{"zero", {0, 0, 0}, false, 0},
                                           VariantCase{"plunge", {0, 0, -6}, true, 1},
                                           VariantCase{"retract", {0, 0, 6}, true, -1},
                                           VariantCase{"axial", {0, 0, 6}, false, 0},
                                           VariantCase{"axialDown", {0, 0, -6}, false, 0},
                                           VariantCase{"horizontal", {7, 4, 0}, true, 0},
                                           VariantCase{"nearlyLevel", {7, 4, 0.0009}, false, 0},
                                           VariantCase{"rising", {7, 4, 3}, false, 0},
                                           VariantCase{"falling", {-4, 7, -3}, false, 0},
                                           VariantCase{"steep", {1, 0.5, 9}, false, 0},
                                           VariantCase{"verticalKind0", {0, 0, 5}, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineMoveVolume, BallHorizontalAndInclinedVolumes) {
    Built b(kToolBall);
    const tagToolShape* s = b.tool.shape;
    const double body = Volume(Sweep(s, {0, 0, 0}, {0, 0, 0}, nullptr));
    // Horizontal: the body plus the meridian section (half disk and rectangle) swept along the move.
    double section = 0; // area of the meridian polygon at angle 0 mirrored to angle 180
    for (int k = 1; k <= s->edgeend; ++k)
        section += (s->ringxy[k - 1][0] + s->ringxy[k][0]) * (s->ringz[k] - s->ringz[k - 1]);
    std::vector<Tri> t = Sweep(s, {0, 0, 0}, {0, 10, 0}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_NEAR(Volume(t), body + 10 * section, 1e-6);
    // Inclined: between the body and the bounding swept prism, and more than the horizontal part.
    t = Sweep(s, {0, 0, 0}, {0, 10, 4}, nullptr);
    EXPECT_TRUE(IsClosed(t));
    EXPECT_GT(Volume(t), body + 10 * section);
    EXPECT_LT(Volume(t), 20 * kArea36 + 10 * 6 * 20 + 4 * kArea36 + 1e-6);
}

TEST(LineMoveVolume, LocalFrameMatrixPlacesTheMesh) {
    Built b(kToolBall);
    const tagSLm4x4s I = LinemvIdentity();
    const qxpos a{2, 3, 4}, e{-5, 3, 1};
    tagSLm4x4s place;
    tagfacets* local = qxlMakeLineMvFacets(b.tool.shape, 20, 0, a, e, &I, &I, 0, 6, 1, nullptr, &place);
    tagfacets* world = qxlMakeLineMvFacets(b.tool.shape, 20, 0, a, e, &I, &I, 0, 6, 1, nullptr, nullptr);
    ASSERT_NE(local, nullptr);
    ASSERT_NE(world, nullptr);
    std::vector<Tri> l = Triangles(local), w = Triangles(world);
    ASSERT_EQ(l.size(), w.size());
    for (size_t i = 0; i < l.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const qxpos p = slMultiM4x4(l[i].v[k], &place);
            EXPECT_NEAR(p.x, w[i].v[k].x, 1e-9);
            EXPECT_NEAR(p.y, w[i].v[k].y, 1e-9);
            EXPECT_NEAR(p.z, w[i].v[k].z, 1e-9);
        }
    // The world mesh spans both tool positions.
    EXPECT_NEAR(world->min.x, -8, 1e-9);
    EXPECT_NEAR(world->max.y, 6, 1e-9);
    EXPECT_NEAR(world->min.z, 1, 1e-9);
    slDestroyFacets(local);
    slDestroyFacets(world);
}

TEST(LineMoveVolume, HeightLimitPicksTheTopRing) {
    Built b(kToolFlat);
    const tagToolShape* s = b.tool.shape;
    // Limits at or above the edge, or less than 1e-5 below it, keep every ring.
    for (double limit : {0.0, 20.0, 25.0, 20.0 - 1e-6})
        EXPECT_NEAR(Volume(Sweep(s, {0, 0, 0}, {0, 0, 0}, nullptr, limit)), 20 * kArea36, 1e-6) << limit;
    // Below the edge the last ring under the limit is the top: the flat bottom alone.
    EXPECT_NEAR(Volume(Sweep(s, {0, 0, 0}, {0, 0, 0}, nullptr, 10)), 0, 1e-9);
}

TEST(LineMoveVolume, RejectsMissingOrUnusableInput) {
    Built b(kToolFlat);
    const tagSLm4x4s I = LinemvIdentity();
    EXPECT_EQ(qxlMakeLineMvFacets(nullptr, 0, 0, {0, 0, 0}, {1, 0, 0}, &I, &I, 0, 6, 1, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(
        qxlMakeLineMvFacets(b.tool.shape, 0, 0, {0, 0, 0}, {1, 0, 0}, nullptr, &I, 0, 6, 1, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(
        qxlMakeLineMvFacets(b.tool.shape, 0, 0, {0, 0, NAN}, {1, 0, 0}, &I, &I, 0, 6, 1, nullptr, nullptr),
        nullptr);
    tagToolShape empty;
    EXPECT_EQ(qxlMakeLineMvFacets(&empty, 0, 0, {0, 0, 0}, {1, 0, 0}, &I, &I, 0, 6, 1, nullptr, nullptr),
              nullptr);
    tagToolShape wide = *b.tool.shape;
    wide.edgeend = kToolRingMax;
    EXPECT_EQ(qxlMakeLineMvFacets(&wide, 0, 0, {0, 0, 0}, {1, 0, 0}, &I, &I, 0, 6, 1, nullptr, nullptr),
              nullptr);
}

namespace {

// A cylinder of radius 3 (the 6 mm flat) made of the given ring heights above its tip point.
std::unique_ptr<tagToolShape> LinemvColumn(const std::vector<double>& heights) {
    auto s = std::make_unique<tagToolShape>();
    const int n = static_cast<int>(heights.size());
    for (int k = 1; k <= n; ++k) {
        for (int j = 0; j < 36; ++j) {
            const double c = std::cos(10 * j * M_PI / 180), si = std::sin(10 * j * M_PI / 180);
            s->ringxy[k][j] = 3 * c;
            s->ringxy[k][36 + j] = 3 * si;
            s->upnrmxy[k][j] = s->downnrmxy[k][j] = c;
            s->upnrmxy[k][36 + j] = s->downnrmxy[k][36 + j] = si;
        }
        s->ringz[k] = heights[static_cast<size_t>(k - 1)];
    }
    s->downnrmz[1] = -1;
    for (int j = 0; j < 72; ++j)
        s->downnrmxy[1][j] = 0;
    s->upnrmz[0] = -1;
    s->ringcount = n + 1;
    s->edgeend = s->toolend = s->profileend = n;
    return s;
}

} // namespace

// A ring lifted 1e-5 over the one at the limit: the ring at the limit is the top, whichever way the
// difference rounds (for 6 it comes out just below 1e-5).
TEST(LineMoveVolume, LiftedRingOverTheLimitKeepsTheRingAtTheLimit) {
    for (double at : {6.0, 20.0, 7.25}) {
        ASSERT_LT((at + 1e-5) - at, 1e-5) << at; // the case that rounds down
        auto s = LinemvColumn({0, at, at + 1e-5, at + 10});
        EXPECT_NEAR(Volume(Sweep(s.get(), {0, 0, 0}, {0, 0, 0}, nullptr, at)), at * kArea36, 1e-6) << at;
        EXPECT_NEAR(Volume(Sweep(s.get(), {0, 0, 0}, {10, 0, 0}, nullptr, at)), at * (kArea36 + 60), 1e-6)
            << at;
    }
}

// The full ring table: 88 bands sweep like the two-band flat; a top ring outside 1..88 gives no mesh.
TEST(LineMoveVolume, EveryRingOfTheTableIsSwept) {
    std::vector<double> heights{0};
    for (int k = 1; k < kToolRingMax - 1; ++k)
        heights.push_back(20.0 * k / (kToolRingMax - 2));
    auto s = LinemvColumn(heights);
    ASSERT_EQ(s->edgeend, kToolRingMax - 1);
    struct Case {
        qxpos end;
        double volume;
    } cases[] = {{{0, 0, 0}, 20 * kArea36},
                 {{10, 0, 0}, 20 * (kArea36 + 60)},
                 {{10, 0, 5}, 20 * kArea36 + 10 * 6 * 20 + 5 * kArea36},
                 {{0, 0, 7}, 27 * kArea36}};
    for (const Case& c : cases) {
        std::vector<Tri> t = Sweep(s.get(), {0, 0, 0}, c.end, nullptr, 0);
        EXPECT_TRUE(IsClosed(t)) << c.end.x << " " << c.end.z;
        EXPECT_EQ(Inward(t), 0) << c.end.x << " " << c.end.z;
        EXPECT_NEAR(Volume(t), c.volume, 1e-6) << c.end.x << " " << c.end.z;
    }
    const tagSLm4x4s I = LinemvIdentity();
    for (int top : {0, -1, kToolRingMax}) {
        tagToolShape bad = *s;
        bad.edgeend = top;
        EXPECT_EQ(qxlMakeLineMvFacets(&bad, 0, 0, {0, 0, 0}, {1, 0, 0}, &I, &I, 0, 6, 1, nullptr, nullptr),
                  nullptr)
            << top;
    }
}

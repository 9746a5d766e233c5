// Rebuilding worn profiles: arc runs merged, neighbours trimmed or extended, cut-away elements dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cutsolid/revolved/rvlrefresh.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "rvltestutil.h"

namespace {

using namespace cutsolid::revolved;
using rvltest::Elements;
using rvltest::SolidPtr;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// One source element in profile terms (x radius, z along the axis).
struct Src {
    int32_t kind;
    double x0, z0, x1, z1;
    double cx = 0, cz = 0;
    int32_t count = 1;
    int32_t color = 1;
};

void BuildProfile(tagRvls* rvl, const std::vector<Src>& src) {
    tagRvlForms* list = nullptr;
    for (const Src& s : src)
        slPutRvlForm(&list, s.kind, qxpos{s.x0, 0, s.z0}, qxpos{s.x1, 0, s.z1}, qxpos{s.cx, 0, s.cz}, s.color,
                     0, tagRvlAux{}, s.count);
    rvl->forms = list;
}

Src ArcSrc(int32_t kind, double cx, double cz, double r, double a0, double a1, int32_t count) {
    // The profile angle of a point about the centre is atan2(x - cx, z - cz).
    return {kind, cx + r * std::sin(a0 * kDeg), cz + r * std::cos(a0 * kDeg), cx + r * std::sin(a1 * kDeg),
            cz + r * std::cos(a1 * kDeg), cx, cz, count};
}

void ExpectPoint(const qxpos& p, double x, double z, const char* what) {
    EXPECT_NEAR(p.x, x, 1e-7) << what;
    EXPECT_NEAR(p.z, z, 1e-7) << what;
}

// Every element starts where the one before it ended (the last closes onto the first).
void ExpectClosed(const tagRvls* rvl, double tol) {
    const auto els = Elements(rvl->forms);
    ASSERT_FALSE(els.empty());
    for (size_t i = 0; i < els.size(); ++i) {
        const tagRvlForms* a = els[i];
        const tagRvlForms* b = els[(i + 1) % els.size()];
        EXPECT_NEAR(a->end.x, b->start.x, tol) << "element " << i;
        EXPECT_NEAR(a->end.z, b->start.z, tol) << "element " << i;
    }
}

TEST(RvlRefresh, NeighbourLinesMeetAtTheirCrossing) {
    struct Case {
        const char* name;
        std::vector<Src> profile;
    };
    // The square 0..10 whose first corner is overshot by both sides, or reached by neither.
    const std::vector<Case> cases = {
        {"overshoot", {{RVL_LINE, 0, 0, 10.5, 0}, {RVL_LINE, 10, -0.5, 10, 10}, {RVL_LINE, 10, 10, 0, 10},
                       {RVL_LINE, 0, 10, 0, 0}}},
        {"short", {{RVL_LINE, 0, 0, 9, 0}, {RVL_LINE, 10, 1, 10, 10}, {RVL_LINE, 10, 10, 0, 10},
                   {RVL_LINE, 0, 10, 0, 0}}},
    };
    for (const Case& c : cases) {
        for (const int mode : {0, 1}) {
            SolidPtr src, out;
            BuildProfile(src, c.profile);
            ASSERT_EQ(slRefreshRvl(out, src, mode), 0) << c.name;
            const auto els = Elements(out->forms);
            ASSERT_EQ(els.size(), 4u) << c.name << " mode " << mode;
            ExpectPoint(els[0]->start, 0, 0, c.name);
            ExpectPoint(els[0]->end, 10, 0, c.name);
            ExpectPoint(els[1]->start, 10, 0, c.name);
            ExpectPoint(els[1]->end, 10, 10, c.name);
            for (const tagRvlForms* e : els)
                EXPECT_EQ(e->kind, RVL_LINE);
            ExpectClosed(out, 1e-9);
        }
        // The source is not changed.
        SolidPtr src, out;
        BuildProfile(src, c.profile);
        ASSERT_EQ(slRefreshRvl(out, src, 0), 0);
        EXPECT_DOUBLE_EQ(src->forms->end.x, c.profile[0].x1);
        EXPECT_DOUBLE_EQ(src->forms->next->start.z, c.profile[1].z0);
    }
}

TEST(RvlRefresh, ArcPiecesComeBackAsOneArcDividedAgain) {
    // A quarter circle of radius 10 about the origin from the axis end (0, 10) to (10, 0), cut into
    // pieces of 12 degrees; the last piece carries its own colour.
    SolidPtr src;
    BuildProfile(src, {{RVL_LINE, 0, 0, 0, 10}, ArcSrc(RVL_ARC_CCW, 0, 0, 10, 0, 90, 30), {RVL_LINE, 10, 0, 0, 0}});
    auto in = Elements(src->forms);
    ASSERT_EQ(in.size(), 10u); // 1 + 8 pieces + 1
    const_cast<tagRvlForms*>(in[8])->color = 7;
    const_cast<tagRvlForms*>(in[8])->attr = 0x40;

    for (const int mode : {0, 1}) {
        SolidPtr out;
        ASSERT_EQ(slRefreshRvl(out, src, mode), 0);
        const auto els = Elements(out->forms);
        // 90 degrees at 36 divisions a turn: nine pieces of 10 degrees.
        ASSERT_EQ(els.size(), 11u) << "mode " << mode;
        EXPECT_EQ(els[0]->kind, RVL_LINE);
        EXPECT_EQ(els[10]->kind, RVL_LINE);
        for (int i = 1; i <= 9; ++i) {
            const tagRvlForms* e = els[i];
            EXPECT_EQ(e->kind, RVL_ARC_CCW);
            EXPECT_NEAR(e->radius, 10, 1e-9);
            EXPECT_NEAR(e->center.x, 0, 1e-9);
            EXPECT_NEAR(e->center.z, 0, 1e-9);
            EXPECT_EQ(e->color, 7) << "the run takes the record of its last piece";
            EXPECT_EQ(e->attr, 0x40);
            const double a0 = std::atan2(e->start.x, e->start.z) / kDeg;
            const double a1 = std::atan2(e->end.x, e->end.z) / kDeg;
            EXPECT_NEAR(a0, 10.0 * (i - 1), 1e-6);
            EXPECT_NEAR(a1, 10.0 * i, 1e-6);
            EXPECT_NEAR(std::hypot(e->end.x, e->end.z), 10, 1e-9);
        }
        ExpectClosed(out, 1e-9);
    }
}

TEST(RvlRefresh, WornCornerOfTwoArcPiecesAndAShortLine) {
    // A quarter round of radius 5 about (5, 5) from the bottom (5, 0) up to (10, 5), worn into two pieces
    // of 45 degrees (profile angles 180 -> 135 -> 90, clockwise), then a short line of 0.002 up the side
    // before the top. The two pieces make one arc of 90 degrees: nine pieces of 10 degrees; the short
    // line is kept as it is, joined to the arc's end.
    const double mx = 5 + 5 * std::sin(135 * kDeg), mz = 5 + 5 * std::cos(135 * kDeg);
    SolidPtr src;
    BuildProfile(src, {{RVL_LINE, 0, 0, 5, 0}, {RVL_LINE, 5, 0, mx, mz}, {RVL_LINE, mx, mz, 10, 5},
                       {RVL_LINE, 10, 5, 10, 5.002}, {RVL_LINE, 10, 5.002, 0, 5.002}, {RVL_LINE, 0, 5.002, 0, 0}});
    const auto in = Elements(src->forms);
    ASSERT_EQ(in.size(), 6u);
    for (const size_t i : {1u, 2u}) {
        tagRvlForms* piece = const_cast<tagRvlForms*>(in[i]);
        piece->kind = RVL_ARC_CW;
        piece->center = {5, 0, 5};
        piece->radius = 5;
    }
    SolidPtr out;
    ASSERT_EQ(slRefreshRvl(out, src, 0), 0);
    const auto els = Elements(out->forms);
    ASSERT_EQ(els.size(), 1u + 9u + 3u);
    ExpectPoint(els[0]->start, 0, 0, "bottom start");
    ExpectPoint(els[0]->end, 5, 0, "bottom end");
    for (int i = 1; i <= 9; ++i) {
        const tagRvlForms* e = els[static_cast<size_t>(i)];
        EXPECT_EQ(e->kind, RVL_ARC_CW) << i;
        EXPECT_NEAR(e->center.x, 5, 1e-9) << i;
        EXPECT_NEAR(e->center.z, 5, 1e-9) << i;
        EXPECT_NEAR(e->radius, 5, 1e-9) << i;
        EXPECT_NEAR(std::atan2(e->start.x - 5, e->start.z - 5) / kDeg, 180.0 - 10.0 * (i - 1), 1e-6) << i;
        EXPECT_NEAR(std::atan2(e->end.x - 5, e->end.z - 5) / kDeg, 180.0 - 10.0 * i, 1e-6) << i;
    }
    ExpectPoint(els[10]->start, 10, 5, "short line start");
    ExpectPoint(els[10]->end, 10, 5.002, "short line end");
    EXPECT_EQ(els[10]->kind, RVL_LINE);
    ExpectPoint(els[11]->end, 0, 5.002, "top end");
    ExpectClosed(out, 1e-9);
}

TEST(RvlRefresh, ModeOneGivesStraightPiecesThatKeepTheirArc) {
    SolidPtr src, straight, divided;
    BuildProfile(src, {{RVL_LINE, 0, 0, 0, 10}, ArcSrc(RVL_ARC_CCW, 0, 0, 10, 0, 90, 30), {RVL_LINE, 10, 0, 0, 0}});
    ASSERT_EQ(slRefreshRvl(straight, src, 1), 0);
    ASSERT_EQ(slRefreshRvl(divided, src, 0), 0);
    const auto s = Elements(straight->forms), d = Elements(divided->forms);
    ASSERT_EQ(s.size(), d.size());
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i]->kind, d[i]->kind);
        // A straight piece: its normal is the chord's, the same at both ends.
        EXPECT_DOUBLE_EQ(s[i]->startNormal.x, s[i]->endNormal.x) << i;
        EXPECT_DOUBLE_EQ(s[i]->startNormal.z, s[i]->endNormal.z) << i;
        if (d[i]->kind != RVL_LINE) {
            EXPECT_NE(d[i]->startNormal.x, d[i]->endNormal.x) << "divided arcs bend " << i;
            EXPECT_DOUBLE_EQ(s[i]->radius, d[i]->radius);
        }
        ExpectPoint(s[i]->start, d[i]->start.x, d[i]->start.z, "same points");
    }
}

TEST(RvlRefresh, LineIntoArcEndsAtTheCrossingNearerTheArcStart) {
    // The line x = 9 runs into the arc of radius 5 about (5, 10) that turns clockwise from 100 to 0
    // degrees; its line meets the circle at z = 7 (126.87 degrees) and z = 13 (53.13 degrees), and the
    // crossing nearer the arc's start (9.92, 9.13) is z = 7.
    const double startAngle = std::atan2(4.0, -3.0) / kDeg;
    for (const bool reversing : {false, true}) {
        std::vector<Src> profile = {{RVL_LINE, 0, 0, 9, 0}};
        if (reversing) {
            // The piece from z = 8 would run backwards to reach z = 7: it is dropped, and the second pass
            // brings the line before it to the crossing.
            profile.push_back({RVL_LINE, 9, 0, 9, 8});
            profile.push_back({RVL_LINE, 9, 8, 9, 9.2});
        } else {
            profile.push_back({RVL_LINE, 9, 0, 9, 9.2});
        }
        profile.push_back(ArcSrc(RVL_ARC_CW, 5, 10, 5, 100, 0, 36));
        profile.push_back({RVL_LINE, 5, 15, 0, 15});
        profile.push_back({RVL_LINE, 0, 15, 0, 0});
        SolidPtr src, out;
        BuildProfile(src, profile);
        ASSERT_EQ(slRefreshRvl(out, src, 0), 0);
        const auto els = Elements(out->forms);
        // 126.87 degrees in steps of 10: thirteen arc pieces.
        ASSERT_EQ(els.size(), 2u + 13u + 2u) << "reversing " << reversing;
        ExpectPoint(els[1]->start, 9, 0, "line start");
        ExpectPoint(els[1]->end, 9, 7, "line end");
        EXPECT_EQ(els[2]->kind, RVL_ARC_CW);
        ExpectPoint(els[2]->start, 9, 7, "arc start");
        EXPECT_NEAR(std::atan2(els[2]->end.x - 5, els[2]->end.z - 10) / kDeg, startAngle - 10, 1e-6);
        ExpectPoint(els[14]->end, 5, 15, "arc end");
        for (int i = 2; i <= 14; ++i)
            EXPECT_NEAR(std::hypot(els[i]->end.x - 5, els[i]->end.z - 10), 5, 1e-9);
        ExpectClosed(out, 1e-9);
    }
}

TEST(RvlRefresh, CloseNeighboursStayAndTheFinalGapIsClosed) {
    // The second side starts 5e-6 off the first side's end: not joined. The last side starts 3e-6 off the
    // third's end: kept too, and a line of colour 0 closes the gap before it.
    SolidPtr src;
    BuildProfile(src, {{RVL_LINE, 0, 0, 10, 0, 0, 0, 1, 4},
                       {RVL_LINE, 10, 5e-6, 10, 10, 0, 0, 1, 4},
                       {RVL_LINE, 10, 10, 0, 10, 0, 0, 1, 4},
                       {RVL_LINE, 0, 10 + 3e-6, 0, 0, 0, 0, 1, 4}});
    SolidPtr out;
    ASSERT_EQ(slRefreshRvl(out, src, 0), 0);
    const auto els = Elements(out->forms);
    ASSERT_EQ(els.size(), 5u);
    ExpectPoint(els[0]->end, 10, 0, "not joined");
    EXPECT_DOUBLE_EQ(els[1]->start.z, 5e-6);
    EXPECT_EQ(els[3]->color, 0);
    EXPECT_NEAR(els[3]->start.z, 10, 1e-12);
    EXPECT_NEAR(els[3]->end.z, 10 + 3e-6, 1e-12);
    for (const size_t i : {0u, 1u, 2u, 4u})
        EXPECT_EQ(els[i]->color, 4) << i;

    // The straight copy closes every gap of 1e-7 or more with a line of colour 0 after the element.
    SolidPtr lines;
    ASSERT_EQ(slRefreshRvl(lines, src, 1), 0);
    const auto ls = Elements(lines->forms);
    ASSERT_EQ(ls.size(), 6u);
    EXPECT_EQ(ls[1]->color, 0);
    ExpectPoint(ls[1]->start, 10, 0, "gap line");
    EXPECT_DOUBLE_EQ(ls[1]->end.z, 5e-6);
    ExpectClosed(lines, 1e-12);
}

TEST(RvlRefresh, HostileProfilesFailOrSettleWithoutHanging) {
    SolidPtr good;
    BuildProfile(good, {{RVL_LINE, 0, 0, 10, 0}, {RVL_LINE, 10, 0, 10, 10}, {RVL_LINE, 10, 10, 0, 0}});
    EXPECT_EQ(slRefreshRvl(nullptr, good, 1), -1);
    EXPECT_EQ(slRefreshRvl(good, nullptr, 1), -1);

    // A coordinate that is not a number: -1 and the target keeps its profile.
    SolidPtr bad, target;
    BuildProfile(bad, {{RVL_LINE, 0, 0, 10, 0}, {RVL_LINE, 10, 0, 10, 10}, {RVL_LINE, 10, 10, 0, 0}});
    bad->forms->next->end.z = std::numeric_limits<double>::quiet_NaN();
    BuildProfile(target, {{RVL_LINE, 0, 0, 1, 0}, {RVL_LINE, 1, 0, 0, 0}});
    for (const int mode : {0, 1}) {
        EXPECT_EQ(slRefreshRvl(target, bad, mode), -1);
        ASSERT_EQ(Elements(target->forms).size(), 2u);
        EXPECT_DOUBLE_EQ(target->forms->end.x, 1);
    }

    // Elements of no length (lines and an arc piece without radius) in the profile are passed over.
    SolidPtr zero, out;
    BuildProfile(zero, {{RVL_LINE, 0, 0, 10, 0}, {RVL_LINE, 10, 0, 10, 0}, {RVL_LINE, 10, 0, 10, 10},
                        {RVL_LINE, 10, 10, 10, 10}, {RVL_LINE, 10, 10, 0, 0}});
    tagRvlForms* degenerate = zero->forms->next->next->next;
    degenerate->kind = RVL_ARC_CW;
    degenerate->center = degenerate->start;
    degenerate->radius = 0;
    ASSERT_EQ(slRefreshRvl(out, zero, 0), 0);
    EXPECT_EQ(Elements(out->forms).size(), 3u);
    ExpectClosed(out, 1e-9);

    // A hundred thousand pieces of one half circle merge into one arc of eighteen pieces.
    SolidPtr many, merged;
    BuildProfile(many, {{RVL_LINE, 0, -10, 0, 10}, ArcSrc(RVL_ARC_CCW, 0, 0, 10, 0, 180, 200000)});
    ASSERT_GT(Elements(many->forms).size(), 99000u);
    ASSERT_EQ(slRefreshRvl(merged, many, 0), 0);
    const auto els = Elements(merged->forms);
    ASSERT_EQ(els.size(), 19u);
    ExpectClosed(merged, 1e-9);

    // An empty profile gives an empty profile with the source's settings.
    SolidPtr empty, fromEmpty;
    empty->stepCount = 36;
    ASSERT_EQ(slRefreshRvl(fromEmpty, empty, 1), 0);
    EXPECT_EQ(fromEmpty->forms, nullptr);
    EXPECT_EQ(fromEmpty->stepCount, 36);
}

// Joins on wireframe elements, in wireframe coordinates.
tagWireframe WLine(double x0, double y0, double x1, double y1) {
    tagWireframe w{};
    w.kind = WF_LINE;
    w.v[0] = x0;
    w.v[1] = y0;
    w.v[3] = x1;
    w.v[4] = y1;
    return w;
}
tagWireframe WArc(double cx, double cy, double r, double a0, double a1, int32_t dir) {
    tagWireframe w{};
    w.kind = WF_ARC;
    w.v[0] = cx;
    w.v[1] = cy;
    w.v[3] = r;
    w.v[4] = a0;
    w.v[5] = a1;
    w.direction = dir;
    return w;
}

TEST(RvlRefreshJoin, CrossingsAndPairKinds) {
    struct Case {
        const char* name;
        tagWireframe p, c;
        int type, points;
    };
    const Case cases[] = {
        {"crossing lines", WLine(0, 0, 1, 0), WLine(5, 1, 5, 2), kPairLineLine, 1},
        {"parallel lines", WLine(0, 0, 1, 0), WLine(0, 1, 1, 1), kPairLineLine, 0},
        {"line through circle", WLine(-9, 0, -8, 0), WArc(0, 0, 2, 90, 0, WF_CW), kPairLineArc, 2},
        {"arc then far line", WArc(0, 0, 2, 0, 90, WF_CCW), WLine(5, 0, 5, 1), kPairArcLine, 0},
        {"touching circles", WArc(0, 0, 2, 0, 90, WF_CCW), WArc(4, 0, 2, 180, 90, WF_CW), kPairArcArc, 1},
        {"concentric", WArc(0, 0, 2, 0, 90, WF_CCW), WArc(0, 0, 3, 0, 90, WF_CCW), kPairArcArc, 0},
        {"line of no length", WLine(1, 1, 1, 1), WArc(0, 0, 2, 0, 90, WF_CCW), kPairLineArc, 0},
    };
    for (const Case& c : cases) {
        SLg2sol sol{};
        int type = 0;
        ASSERT_EQ(CrossWireElements(&c.p, &c.c, &sol, &type), 0) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(sol.n, c.points) << c.name;
    }
    tagWireframe circle{};
    circle.kind = WF_CIRCLE;
    SLg2sol sol{};
    int type = 0;
    const tagWireframe line = WLine(0, 0, 1, 0);
    EXPECT_EQ(CrossWireElements(&circle, &line, &sol, &type), -1);
    EXPECT_EQ(CrossWireElements(nullptr, &line, &sol, &type), -1);
}

TEST(RvlRefreshJoin, DisjointNeighboursMeetAtTheFootOrTheCentreLine) {
    int keep = 1;
    // Line along y = 0 and a circle of radius 1 about (5, 3): the foot of the perpendicular is (5, 0),
    // at 270 degrees about the centre.
    tagWireframe p = WLine(0, 0, 2, 0), c = WArc(5, 3, 1, 200, 0, WF_CW);
    ASSERT_EQ(JoinDisjoint(&p, &c, kPairLineArc, &keep), 0);
    EXPECT_DOUBLE_EQ(p.v[3], 5);
    EXPECT_DOUBLE_EQ(p.v[4], 0);
    EXPECT_NEAR(c.v[4], 270, 1e-9);

    // The arc before the line: the line's start moves to the foot from the arc's centre.
    tagWireframe a = WArc(0, 0, 1, 0, 45, WF_CCW), l = WLine(3, 2, 3, 5);
    ASSERT_EQ(JoinDisjoint(&a, &l, kPairArcLine, &keep), 0);
    EXPECT_DOUBLE_EQ(l.v[0], 3);
    EXPECT_DOUBLE_EQ(l.v[1], 0);
    EXPECT_NEAR(a.v[5], 0, 1e-9);

    // Two circles apart: each arc is cut on the line through both centres, at the crossing nearer its
    // joint end.
    tagWireframe a1 = WArc(0, 0, 1, 0, 80, WF_CCW), a2 = WArc(5, 0, 2, 100, 200, WF_CCW);
    ASSERT_EQ(JoinDisjoint(&a1, &a2, kPairArcArc, &keep), 0);
    EXPECT_NEAR(a1.v[5], 0, 1e-9);
    EXPECT_NEAR(a2.v[4], 180, 1e-9);

    // One circle: both arcs take the common range.
    tagWireframe s1 = WArc(0, 0, 1, 90, 10, WF_CW), s2 = WArc(0, 0, 1, 80, 30, WF_CW);
    ASSERT_EQ(JoinDisjoint(&s1, &s2, kPairArcArc, &keep), 0);
    EXPECT_DOUBLE_EQ(s1.v[4], 90);
    EXPECT_DOUBLE_EQ(s2.v[4], 90);
    EXPECT_DOUBLE_EQ(s1.v[5], 10);
    EXPECT_DOUBLE_EQ(s2.v[5], 10);
    EXPECT_EQ(keep, 1);
}

TEST(RvlRefreshJoin, ArcsMeetingOnceOrTwice) {
    // Touching from outside at (2, 0): both arcs end and start there.
    int keep = -5;
    tagWireframe p = WArc(0, 0, 2, 300, 10, WF_CCW), c = WArc(4, 0, 2, 170, 90, WF_CW);
    ASSERT_EQ(JoinAtCross1(&p, &c, qxpos{2, 0, 0}, kPairArcArc, &keep), 0);
    EXPECT_EQ(keep, 1);
    EXPECT_NEAR(p.v[5], 0, 1e-9);
    EXPECT_NEAR(c.v[4], 180, 1e-9);

    // A small arc inside a large circle, touching it from inside at (10, 0), whose span lies wholly in the
    // large arc's sector once the joint moves there: cut away.
    keep = -5;
    tagWireframe large = WArc(0, 0, 10, 330, 10, WF_CCW), small = WArc(9, 0, 1, 200, 340, WF_CCW);
    ASSERT_EQ(JoinAtCross1(&large, &small, qxpos{10, 0, 0}, kPairArcArc, &keep), 0);
    EXPECT_EQ(keep, 0);
    EXPECT_NEAR(large.v[5], 0, 1e-9);

    // Two crossings of arcs turning the same way, the larger before: the joint moves to the crossing
    // nearer the previous arc's end, both kept.
    const double h = std::sqrt(3.0);
    keep = -5;
    tagWireframe a = WArc(0, 0, 2, 180, 0, WF_CW), b = WArc(2, 0, 2, 180, 0, WF_CW);
    ASSERT_EQ(JoinAtCross2(&a, &b, qxpos{1, h, 0}, qxpos{1, -h, 0}, kPairArcArc, &keep), 0);
    EXPECT_EQ(keep, 1);
    EXPECT_NEAR(a.v[5], 60, 1e-9);
    EXPECT_NEAR(b.v[4], 120, 1e-9);
}

TEST(RvlRefreshJoin, ArcIntoALineCrossingItTwice) {
    // The arc of radius 5 turning counter-clockwise from 270 to 80 degrees and the line x = 1, which
    // meets the circle at y = +-sqrt(24); both crossings lie within half a turn of the arc's start, and
    // the one nearer the arc's end wins.
    const double y = std::sqrt(24.0);
    struct Case {
        const char* name;
        double y0, y1;
        int keep;
    };
    const Case cases[] = {
        {"line away from the arc", 6, 8, 1},
        {"line that would run back", 4.5, 4.7, 0},
    };
    for (const Case& c : cases) {
        tagWireframe p = WArc(0, 0, 5, 270, 80, WF_CCW), l = WLine(1, c.y0, 1, c.y1);
        int keep = -5;
        ASSERT_EQ(JoinAtCross2(&p, &l, qxpos{1, -y, 0}, qxpos{1, y, 0}, kPairArcLine, &keep), 0) << c.name;
        EXPECT_EQ(keep, c.keep) << c.name;
        EXPECT_NEAR(l.v[0], 1, 1e-12) << c.name;
        EXPECT_NEAR(l.v[1], y, 1e-12) << c.name;
        EXPECT_NEAR(p.v[5], std::atan2(y, 1.0) / kDeg, 1e-9) << c.name;
    }
}

TEST(RvlRefreshJoin, SectorTest) {
    const tagWireframe big = WArc(0, 0, 10, 0, 90, WF_CCW);
    struct Case {
        const char* name;
        tagWireframe other;
        int expected;
    };
    const Case cases[] = {
        {"inside the sector", WArc(6, 6, 1, 0, 90, WF_CCW), 0},
        {"one end outside", WLine(5, 5, -3, 5), 1},
        {"both ends outside", WLine(-1, -1, -2, -5), 1},
        // Both rays (along the axes out to 11) cross the quarter circle of radius 10.5.
        {"across both rays", WArc(0, 0, 10.5, 0, 90, WF_CCW), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArcSectorTest(&big, &c.other), c.expected) << c.name;
    tagWireframe odd = big;
    odd.direction = 7;
    EXPECT_EQ(ArcSectorTest(&odd, &cases[0].other), -1);
}

} // namespace

// Turning cut of a revolved stock by motion frames: a grooved bar measured by Pappus, its mesh, the
// mirror path, the bite checks and two threads.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "../toolshape/bitecheck.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxlturncut.h"
#include "toolform/qxltcstock.h"
#include "toolform/qxltmf.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Volume of revolution of the closed chain of chords: pi times the integral of r^2 dz.
double PappusVolume(const tagRvlForms* f) {
    double v = 0;
    for (; f != nullptr; f = f->next)
        v += (f->end.z - f->start.z) *
             (f->start.x * f->start.x + f->start.x * f->end.x + f->end.x * f->end.x) / 3;
    return std::fabs(v) * kPi;
}

double MeshVolume(const tagRvls* rvl) {
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slCnvRvlToFacet(mesh, rvl, 0.0), 0);
    double v = 0.0;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        const qxpos &a = p->vtx[0], &b = p->vtx[1], &c = p->vtx[2];
        v += a.x * (b.y * c.z - b.z * c.y) - a.y * (b.x * c.z - b.z * c.x) + a.z * (b.x * c.y - b.y * c.x);
    }
    slDestroyFacet(mesh);
    return std::fabs(v / 6.0);
}

// Grooving tool of width 3 and corner radius 0: the shank lies toward -x of the tip unless the setting
// turns it by 180 degrees, which a tool working on the +X side of the axis needs.
struct GrooveTool {
    tagToolList tool;
    tagBiteShape* bite = nullptr;
    explicit GrooveTool(bool plusX) {
        bitecheck::MakeBite(tool, 80002, 'L', 1, {40, 15, 20, 25}, {10, 3, 0});
        if (plusX) tool.setangle = 180;
        bite = qxlCreateBiteShape();
        EXPECT_EQ(qxlBuildBiteShape(bite, 0, 0, &tool), 0);
    }
};

struct TurnStock {
    QXLtcstock* p = qxlCreateTCStock();
    ~TurnStock() { qxlDestroyTCStock(p); }
};

// Moves the tool through frames (12 a second at feed 20); returns the first error.
long Move(tagRvls* stock, tagBiteShape* bite, qxpos from, qxpos to, long options = 0) {
    tagTmfcb* block = qxlCreateTmfCB();
    qxlBuildTmfs(block, 0, from, to, {0, 0, 0}, 20, 0, 12, 36);
    EXPECT_GT(block->frame_count, 1);
    long rc = 0;
    while (!qxlIsTmfEmpty(block)) {
        tagTmf* frame = qxlGetTmfAttr(block, 1e9);
        const long r = qxlTurnCutRvlByTmf(stock, bite, options, block, frame, 7, 8);
        if (r < 0 && rc == 0) rc = r;
    }
    qxlDestroyTmfCB(block);
    return rc;
}

long Plunge(tagRvls* stock, tagBiteShape* bite, double fromX, double toX, double z, long options = 0) {
    return Move(stock, bite, {fromX, 0, z}, {toX, 0, z}, options);
}

TEST(TurnCut, GroovedBarRemovesTheRingByPappus) {
    const double expected = kPi * (20 * 20 - 15 * 15) * 3;
    for (bool plusX : {true, false}) {
        TurnStock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
        qxlRefreshUpdeteRvlForm(s.p);
        GrooveTool g(plusX);
        const double before = PappusVolume(s.p->rvl_main->forms);
        const double meshBefore = MeshVolume(s.p->rvl_main);
        // The -X path is the mirror image of the +X one; the tip's z is the groove's edge on the shank side.
        const double sign = plusX ? 1 : -1;
        const double tipZ = plusX ? 51.5 : 48.5;
        ASSERT_EQ(Plunge(s.p->rvl_main, g.bite, sign * 25, sign * 15, tipZ), 0) << plusX;
        const double removed = before - PappusVolume(s.p->rvl_main->forms);
        EXPECT_NEAR(removed / expected, 1.0, 1e-6) << plusX;
        const double meshRemoved = meshBefore - MeshVolume(s.p->rvl_main);
        EXPECT_NEAR(meshRemoved / expected, 1.0, 0.002) << plusX;
        // Elements the cut wrote carry the update mark, the tool number and both carried values.
        int marked = 0;
        for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next) {
            const bool inGroove =
                f->start.z > 48.4 && f->start.z < 51.6 && f->end.z > 48.4 && f->end.z < 51.6;
            if (!inGroove) {
                EXPECT_EQ(f->aux.value[kTCStockUpdateMark], 0.0);
                continue;
            }
            ++marked;
            EXPECT_EQ(f->aux.value[kTCStockUpdateMark], 1.0);
            EXPECT_EQ(f->aux.value[0], 3.0);
            EXPECT_EQ(f->aux.value[1], 7.0);
            EXPECT_EQ(f->aux.value[2], 8.0);
            EXPECT_EQ(f->aux.value[4], 0.0);
        }
        EXPECT_GE(marked, 3);
    }
}

TEST(TurnCut, PlungeThenTurnAlongTheBar) {
    // Plunge to radius 15, then 20 mm along -z: a ring 23 wide, and the turned face stays one element.
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    GrooveTool g(true);
    const double before = PappusVolume(s.p->rvl_main->forms);
    TurnCutState& st = CurrentTurnCutState();
    st.pieces = st.retries = 0;
    ASSERT_EQ(Plunge(s.p->rvl_main, g.bite, 25, 15, 81.5), 0);
    ASSERT_EQ(Move(s.p->rvl_main, g.bite, {15, 0, 81.5}, {15, 0, 61.5}), 0);
    const double expected = kPi * (20 * 20 - 15 * 15) * 23;
    EXPECT_NEAR((before - PappusVolume(s.p->rvl_main->forms)) / expected, 1.0, 1e-6);
    EXPECT_LE(slCountRvlForm(s.p->rvl_main), 10);
    EXPECT_GT(st.pieces, 700);
    EXPECT_LT(st.retries * 100, st.pieces);
}

TEST(TurnCut, BiteAndFrameChecks) {
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    GrooveTool g(true);
    tagTmfcb* block = qxlCreateTmfCB();
    qxlBuildTmfs(block, 0, {25, 0, 50}, {15, 0, 50}, {}, 20, 0, 12, 36);
    tagTmf* frame = &block->frames[0];
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, nullptr, frame, 0, 0), -1001);
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, nullptr, 0, 0), -1001);
    EXPECT_EQ(qxlTurnCutRvlByTmf(nullptr, g.bite, 0, block, frame, 0, 0), -1001);
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, nullptr, 0, block, frame, 0, 0), -1001);
    g.bite->crossCount = 1;
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, frame, 0, 0), -1201);
    g.bite->crossCount = 0;
    g.bite->invalidFlag = 1;
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, frame, 0, 0), -1202);
    g.bite->invalidFlag = 0;
    tagBiteForms* outline = g.bite->toolOutline;
    g.bite->toolOutline = nullptr;
    EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, frame, 0, 0), -1203);
    g.bite->toolOutline = outline;
    qxlDestroyTmfCB(block);
}

// A frame whose points are not numbers removes nothing and writes no such point into the stock.
TEST(TurnCut, NonFiniteFrameLeavesTheProfile) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    const qxpos bad[] = {{nan, 0, 50}, {20, 0, nan}, {inf, 0, 50}, {18, 0, -inf}};
    for (int i = -1; i < 4; ++i) {
        for (int end = 0; end < 2; ++end) {
            TurnStock s;
            ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
            GrooveTool g(true);
            const double before = PappusVolume(s.p->rvl_main->forms);
            tagTmfcb* block = qxlCreateTmfCB();
            qxlBuildTmfs(block, 0, {25, 0, 50}, {15, 0, 50}, {}, 20, 0, 12, 36);
            // A piece inside the bar: sound, it cuts (case -1); with one point spoilt, nothing.
            tagTmf frame = block->frames[0];
            frame.start_pos = {19, 0, 50};
            frame.end_pos = {18, 0, 50};
            if (i >= 0) (end != 0 ? frame.end_pos : frame.start_pos) = bad[i];
            qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, &frame, 0, 0);
            for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next) {
                EXPECT_TRUE(std::isfinite(f->start.x) && std::isfinite(f->start.z) && std::isfinite(f->end.x) &&
                            std::isfinite(f->end.z))
                    << i << " " << end;
            }
            if (i < 0)
                EXPECT_LT(PappusVolume(s.p->rvl_main->forms), before - 1);
            else
                EXPECT_EQ(PappusVolume(s.p->rvl_main->forms), before) << i << " " << end;
            qxlDestroyTmfCB(block);
        }
    }
}

TEST(TurnCut, ContactStatesAfterTheCut) {
    // With option 0x800 the elements the cutting edges wrote count as contact.
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    GrooveTool g(true);
    EXPECT_EQ(Plunge(s.p->rvl_main, g.bite, 25, 15, 51.5, kTurnContactState4), -1020);
    TurnStock t;
    ASSERT_EQ(qxlBuildTCStockCylinder(t.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(t.p->rvl_main, g.bite, 25, 15, 51.5, kTurnContactState18), 0);
    // The facet check clears contact states when the holder stays clear.
    TurnStock u;
    ASSERT_EQ(qxlBuildTCStockCylinder(u.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(u.p->rvl_main, g.bite, 25, 15, 51.5,
                     kTurnContactState4 | kTurnFacetCheck | kTurnContactSecondSetOnly),
              0);
}

TEST(TurnCut, TwoThreadsMatchOne) {
    GrooveTool a(true), b(true);
    auto run = [](tagBiteShape* bite, double* volume) {
        TurnStock s;
        qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {});
        for (int k = 0; k < 5; ++k)
            Plunge(s.p->rvl_main, bite, 25, 15 + k, 10 + 15 * k);
        *volume = PappusVolume(s.p->rvl_main->forms);
    };
    double one = 0, v1 = 0, v2 = 0;
    run(a.bite, &one);
    std::thread t1(run, a.bite, &v1), t2(run, b.bite, &v2);
    t1.join();
    t2.join();
    EXPECT_DOUBLE_EQ(v1, one);
    EXPECT_DOUBLE_EQ(v2, one);
    EXPECT_LT(one, kPi * 400 * 100);
}

} // namespace

namespace {

TEST(TurnCut, FacetContactOfTheHolder) {
    GrooveTool g(true);
    ASSERT_NE(g.bite->holderFacets, nullptr);
    // In the air nothing touches.
    TurnStock air;
    ASSERT_EQ(qxlBuildTCStockCylinder(air.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(air.p->rvl_main, g.bite, 45, 35, 51.5, kTurnFacetCheck), 0);
    EXPECT_EQ(Plunge(air.p->rvl_main, g.bite, 45, 35, 51.5, kTurnFacetCheck | kTurnContactSecondSetOnly), 0);
    // The holder's body beside the groove starts 15 from the tip: a plunge to radius 2 runs it into the bar.
    TurnStock deep;
    ASSERT_EQ(qxlBuildTCStockCylinder(deep.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(deep.p->rvl_main, g.bite, 25, 2, 51.5, kTurnFacetCheck | kTurnContactSecondSetOnly),
              -1022);
    // To radius 6 it stays clear.
    TurnStock clear;
    ASSERT_EQ(qxlBuildTCStockCylinder(clear.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(clear.p->rvl_main, g.bite, 25, 6, 51.5, kTurnFacetCheck | kTurnContactSecondSetOnly), 0);
    // Without the check the same plunge only cuts.
    TurnStock plain;
    ASSERT_EQ(qxlBuildTCStockCylinder(plain.p, 40, 40, 100, 3, 0, {}), 0);
    EXPECT_EQ(Plunge(plain.p->rvl_main, g.bite, 25, 2, 51.5), 0);
}

} // namespace

namespace {

TEST(TurnCut, ArcMoveRoundsTheCorner) {
    // The tip runs a clockwise quarter arc in (Z, X) about (z 90, x 10) from (x 25, z 90) to (x 10, z 105):
    // the bar's corner comes off and the rest of the bar stays.
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    GrooveTool g(true);
    const double before = PappusVolume(s.p->rvl_main->forms);
    tagTmfcb* block = qxlCreateTmfCB();
    const qxpos start{25, 0, 90}, end{10, 0, 105}, centre{10, 0, 90};
    qxlBuildTmfs(block, kTmfClockwise, start, end, centre, 50, 0, 12, 72);
    ASSERT_GT(block->frame_count, 10);
    TurnCutState& st = CurrentTurnCutState();
    st.pieces = st.retries = 0;
    while (!qxlIsTmfEmpty(block))
        EXPECT_GE(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, qxlGetTmfAttr(block, 1e9), 0, 0), 0);
    qxlDestroyTmfCB(block);
    const double after = PappusVolume(s.p->rvl_main->forms);
    // At most the bar beyond z 87 (the insert is 3 wide behind the tip) comes off.
    EXPECT_LT(after, before);
    EXPECT_GT(after, before - kPi * 20 * 20 * 13);
    bool mantleKept = false;
    for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next) {
        EXPECT_LE(f->start.x, 20 + 1e-9);
        if (f->start.x == 20 && f->end.x == 20 && f->start.z == 0 && f->end.z >= 87 - 1e-6) mantleKept = true;
        // No point of the profile lies inside the insert (10 outward from the tip, 3 back along z) at any
        // position of the tip on the arc.
        for (int k = 0; k <= 900; ++k) {
            const double phi = k * 0.1 * kPi / 180;
            const double tx = 10 + 15 * std::cos(phi), tz = 90 + 15 * std::sin(phi), e = 0.05;
            const bool inside = f->start.x > tx + e && f->start.x < tx + 10 - e && f->start.z > tz - 3 + e &&
                                f->start.z < tz - e;
            EXPECT_FALSE(inside) << f->start.x << " " << f->start.z << " tip " << tx << " " << tz;
        }
    }
    EXPECT_TRUE(mantleKept);
    EXPECT_LT(st.retries * 100, st.pieces + 100);
}

} // namespace

namespace {

TEST(TurnCut, FacingOverTheProfileStartPoint) {
    // The profile starts at (x 0, z 0); facing the bar's end 1.5 deep over the axis cuts through it.
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    GrooveTool g(true);
    const double before = PappusVolume(s.p->rvl_main->forms);
    ASSERT_EQ(Move(s.p->rvl_main, g.bite, {25, 0, 1.5}, {-1, 0, 1.5}), 0);
    EXPECT_NEAR((before - PappusVolume(s.p->rvl_main->forms)) / (kPi * 20 * 20 * 1.5), 1.0, 1e-6);
    for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next)
        EXPECT_GE(std::fmin(f->start.z, f->end.z), 1.5 - 1e-9);
}

} // namespace

namespace {

TEST(TurnCut, RoughingPassesWithANoseRadius) {
    // Five passes of 1 mm from z 102 to z 20 with the OUTERCUT 'S' insert on the -X side, where its shank
    // lies. The tool point is the centre of the 0.8 nose: the last pass at 15 turns the bar to 14.2.
    tagToolList tool;
    bitecheck::OuterCut(tool);
    tagBiteShape* bite = qxlCreateBiteShape();
    ASSERT_EQ(qxlBuildBiteShape(bite, 0, 0, &tool), 0);
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    const double before = PappusVolume(s.p->rvl_main->forms);
    TurnCutState& st = CurrentTurnCutState();
    st.pieces = st.retries = 0;
    for (int pass = 1; pass <= 5; ++pass) {
        tagTmfcb* block = qxlCreateTmfCB();
        const double x = -(20.0 - pass);
        qxlBuildTmfs(block, 0, {x, 0, 102}, {x, 0, 20}, {}, 1000, 0, 12, 36);
        while (!qxlIsTmfEmpty(block))
            ASSERT_GE(qxlTurnCutRvlByTmf(s.p->rvl_main, bite, 0, block, qxlGetTmfAttr(block, 1e9), 0, 0), 0);
        qxlDestroyTmfCB(block);
    }
    const double ring = kPi * (20 * 20 - 14.2 * 14.2);
    const double removed = before - PappusVolume(s.p->rvl_main->forms);
    // 80 mm of length and the shoulder the leading edge leaves at z 20.
    EXPECT_GT(removed, ring * 80);
    EXPECT_LT(removed, ring * 82);
    // From z 21 on the bar is one cylinder at the cut radius.
    for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next)
        if (f->start.z > 21 && f->start.z < 100 && f->start.x > 1) {
            EXPECT_NEAR(f->start.x, 14.2, 1e-6) << f->start.z;
        }
    EXPECT_LT(st.retries * 100, st.pieces);
    EXPECT_LT(slCountRvlForm(s.p->rvl_main), 200);
}

} // namespace

namespace {

TEST(TurnCut, NoseArcSweptOnAnArcIsConcentricWithTheMove) {
    // The OUTERCUT insert's 0.8 nose runs a quarter arc of radius 15 on the -X side: the stock keeps arc
    // elements about the move's centre of radius 15 + 0.8 or 15 - 0.8, not the nose's own radius.
    tagToolList tool;
    bitecheck::OuterCut(tool);
    tagBiteShape* bite = qxlCreateBiteShape();
    ASSERT_EQ(qxlBuildBiteShape(bite, 0, 0, &tool), 0);
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    tagTmfcb* block = qxlCreateTmfCB();
    qxlBuildTmfs(block, kTmfCounterClockwise, {-20, 0, 85}, {-5, 0, 100}, {-5, 0, 85}, 50, 0, 12, 72);
    while (!qxlIsTmfEmpty(block))
        ASSERT_GE(qxlTurnCutRvlByTmf(s.p->rvl_main, bite, 0, block, qxlGetTmfAttr(block, 1e9), 0, 0), 0);
    qxlDestroyTmfCB(block);
    int concentric = 0;
    for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next) {
        if (f->kind == RVL_LINE) continue;
        if (std::fabs(f->radius - 15.8) < 1e-9 || std::fabs(f->radius - 14.2) < 1e-9) ++concentric;
    }
    EXPECT_GT(concentric, 0);
}

} // namespace

namespace {

TEST(TurnCut, FacetContactAllowsOnlyTheMoveAlongTheToolAxis) {
    // Turned by 180 degrees the grooving tool's axis runs along X: leaving the groove outward along it,
    // the insert grazing the groove walls is no fault; a move along Z with the insert touching is.
    GrooveTool g(true);
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    ASSERT_EQ(Plunge(s.p->rvl_main, g.bite, 25, 15, 51.5), 0);
    EXPECT_EQ(Plunge(s.p->rvl_main, g.bite, 15, 17, 51.5, kTurnFacetCheck), 0);
    EXPECT_EQ(Move(s.p->rvl_main, g.bite, {17, 0, 51.5}, {17, 0, 50.5}, kTurnFacetCheck), -1024);
}

} // namespace

namespace {

// With the edge outline's elements flagged 32, the connectors of the swept front carry attribute 1: a
// diagonal piece into the bar's end face crosses it with them and the cut reports -1023. A piece on the
// -X side is checked through its mirror image, also when it starts on the axis.
TEST(TurnCut, FlaggedEdgeCrossingTheStockReportsTheDivisionCode) {
    struct Case {
        bool plusX;
        double fromX, toX;
        bool flagged;
        bool reports;
    };
    const Case cases[] = {
        {true, 0, 5, true, true},    {true, 1, 6, true, true},    {false, -1, -6, true, true},
        {false, 0, -5, true, true},  {false, 0, -5, false, false},
        {true, 0, 5, false, false},
    };
    for (const Case& c : cases) {
        TurnStock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
        GrooveTool g(c.plusX);
        if (c.flagged)
            for (tagRvlForms* e = g.bite->profile; e != nullptr; e = e->next)
                e->attr = 32;
        const qxpos from{c.fromX, 0, 101}, to{c.toX, 0, 96};
        tagTmfcb* block = qxlCreateTmfCB();
        qxlBuildTmfs(block, 0, from, to, {}, 20, 0, 12, 36);
        tagTmf frame = block->frames[0];
        frame.start_pos = from;
        frame.end_pos = to;
        const long rc = qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, 0, block, &frame, 0, 0);
        if (c.reports) {
            EXPECT_EQ(rc, -1023) << c.plusX << " " << c.fromX << " " << c.toX;
        } else {
            EXPECT_GE(rc, 0) << c.plusX << " " << c.fromX << " " << c.toX;
        }
        qxlDestroyTmfCB(block);
    }
}

} // namespace
namespace {

// The grooving tool's back (its non-cutting edge, 10 from the tip) meets its cutting sides at two corners.
// Fed along Z with the tip at radius 10, the back runs along the bar's surface and no piece of it stays in
// the stock; the surface goes on from the corner where the back meets a cutting side and takes the back's
// state: contact of the non-cutting edge. A plunge through the surface meets no such corner.
TEST(TurnCut, NonCuttingEdgeEndingOnTheSurfaceIsContact) {
    struct Case {
        qxpos from, to;
        long options;
        long rc;
        int faceState; // state of the surface element beyond the groove, from z 51.5 on
    };
    const Case cases[] = {
        {{10, 0, 51.5}, {10, 0, 50.5}, kTurnContactState18, -1020, 16},
        {{10, 0, 51.5}, {10, 0, 50.5}, 0, 1, 16},
        {{25, 0, 51.5}, {15, 0, 51.5}, kTurnContactState18, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << " " << c.from.z << " " << c.to.x << " " << c.to.z << " " << c.options);
        TurnStock s;
        ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
        GrooveTool g(true);
        const qxpos from = c.from, to = c.to;
        tagTmfcb* block = qxlCreateTmfCB();
        qxlBuildTmfs(block, 0, from, to, {}, 20, 0, 12, 36);
        tagTmf frame = block->frames[0];
        frame.start_pos = from;
        frame.end_pos = to;
        EXPECT_EQ(qxlTurnCutRvlByTmf(s.p->rvl_main, g.bite, c.options, block, &frame, 0, 0), c.rc);
        qxlDestroyTmfCB(block);
        const tagRvlForms* face = nullptr;
        for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next)
            if (std::fabs(f->start.x - 20) < 1e-9 && std::fabs(f->start.z - 51.5) < 1e-9 &&
                std::fabs(f->end.x - 20) < 1e-9)
                face = f;
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->state, c.faceState);
        const TurnCutState& st = CurrentTurnCutState();
        if (c.rc == -1020) {
            EXPECT_EQ(st.firstContact, face);
            EXPECT_EQ(st.contactCount, 1);
        }
        // Every other element of the stock is the bar's own or a cutting edge's.
        for (const tagRvlForms* f = s.p->rvl_main->forms; f != nullptr; f = f->next)
            if (f != face) EXPECT_TRUE(f->state == 1 || f->state == 4) << f->start.x << " " << f->start.z;
    }
}

} // namespace

namespace {

// A second pass over an arc already cut: the tool runs along the cut face, a first attempt may fail on
// the coincident boundaries and a jittered retry then finds nothing to cut. That retry is sound: the
// frame must not report the first attempt's failure.
TEST(TurnCut, ArcRetryThatCutsNothingClearsTheFirstAttemptsFailure) {
    tagToolList tool;
    bitecheck::OuterCut(tool);
    tagBiteShape* bite = qxlCreateBiteShape();
    ASSERT_EQ(qxlBuildBiteShape(bite, 0, 0, &tool), 0);
    TurnStock s;
    ASSERT_EQ(qxlBuildTCStockCylinder(s.p, 40, 40, 100, 3, 0, {}), 0);
    const qxpos start{-18.4, 0, 67.3}, end{-10, 0, 75.7}, centre{-10, 0, 67.3};
    for (int pass = 0; pass < 2; ++pass) {
        tagTmfcb* block = qxlCreateTmfCB();
        qxlBuildTmfs(block, kTmfCounterClockwise, start, end, centre, 50, 0, 12, 72);
        int failed = 0;
        while (!qxlIsTmfEmpty(block))
            if (qxlTurnCutRvlByTmf(s.p->rvl_main, bite, 0, block, qxlGetTmfAttr(block, 1e9), 0, 0) < 0)
                ++failed;
        qxlDestroyTmfCB(block);
        EXPECT_EQ(failed, 0) << pass;
    }
}

} // namespace

// Colour boundaries and run links traced across a cell, and the cap segments emitted from column crossings.
#include <gtest/gtest.h>

#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

BassBar BoundaryEvent(int level, int width, uint8_t aux, uint8_t below, uint8_t above) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    b.colL = below;
    b.colU = above;
    b.nrmU[2] = b.nrmL[2] = 127;
    return b;
}

// Cell (0, 0) with unit steps; each edge has its own event list.
struct BoundaryScene {
    tagBassView view{};
    BassCellJob job{};
    BassCellContext ctx{};
    BassEdgeCursor cursors[4]{};
    std::vector<BassBar> lists[4];

    BoundaryScene() {
        view.xStep[0] = 1;
        view.yStep[1] = 1;
        view.zPixelsPerStep = 0.01;
        view.nrmTable = slGetNrm8ToDoubleTbl();
        view.viewFromBelow = 1;
        view.viewDir[2] = -1;
        view.viewDirBody[2] = -1;
        ctx.view = &view;
        ctx.job = &job;
        ctx.pitch = 1;
        for (int i = 0; i < 4; ++i)
            ctx.cursors[i] = &cursors[i];
    }
    // Binds the lists to the cursors, each at index 0 with its first event as both slab ends.
    void Bind() {
        for (int i = 0; i < 4; ++i) {
            cursors[i].begin = lists[i].empty() ? nullptr : lists[i].data();
            cursors[i].count = static_cast<int32_t>(lists[i].size());
            cursors[i].index = 0;
            cursors[i].scan = cursors[i].begin;
            cursors[i].lowerEnd = cursors[i].upperEnd = cursors[i].begin;
        }
    }
    void Activate(std::initializer_list<int> edges) {
        ctx.activeCount = 0;
        for (int i = 0; i < 4; ++i)
            cursors[i].active = 0;
        for (int e : edges) {
            cursors[e].active = 1;
            ++ctx.activeCount;
        }
    }
};

TEST(StockDisplayCellBoundary, EdgePairsChosenByTheActiveEdges) {
    struct Case {
        std::initializer_list<int> active;
        std::initializer_list<int> partial;
        int i, j, depth;
    };
    const Case cases[] = {
        {{0, 1}, {}, 0, 1, 2},
        {{0, 3}, {}, 0, 3, 2},
        {{2, 3}, {}, 2, 3, 2},
        {{1, 2}, {}, 2, 1, 2},
        {{0, 2}, {}, -1, -1, -7},         // opposite edges: nothing
        {{0, 1, 3}, {}, 3, 1, 1},
        {{1, 2, 3}, {}, 1, 3, 1},
        {{0, 1, 2}, {}, 2, 0, 1},
        {{0, 1, 2, 3}, {}, -1, -1, 2},    // no partial edge
        {{0, 1, 2, 3}, {2, 3}, 2, 3, 2},
        {{0, 1, 2, 3}, {0, 1, 3}, 0, 1, 2},
        {{0, 1, 2, 3}, {1, 2}, 2, 1, 2},
        {{1}, {}, -1, -1, -7},
    };
    for (const Case& c : cases) {
        BoundaryScene s;
        for (int e = 0; e < 4; ++e)
            s.lists[e] = {BoundaryEvent(0, 1024, 0, 1, 1)};
        for (int e : c.partial)
            s.lists[e][0].bz = BarCode(300, 0);
        s.Bind();
        s.Activate(c.active);
        int i = 5, j = 5, depth = -7;
        ChooseEdgePair(&s.ctx, &i, &j, &depth);
        EXPECT_EQ(i, c.i) << s.ctx.activeCount << " " << c.i << c.j;
        EXPECT_EQ(j, c.j) << s.ctx.activeCount << " " << c.i << c.j;
        EXPECT_EQ(depth, c.depth) << s.ctx.activeCount << " " << c.i << c.j;
    }
}

TEST(StockDisplayCellBoundary, FindersSearchByStepInTheSweepDirection) {
    BoundaryScene s;
    s.lists[1] = {BoundaryEvent(10, 1024, BassAux::Up, 0, 1), BoundaryEvent(20, 400, 0, 1, 1),
                  BoundaryEvent(30, 1024, BassAux::Low, 1, 0)};
    s.lists[3] = {BoundaryEvent(20, 500, BassAux::Up, 0, 1)};
    s.Bind();
    const BassBar at20 = BoundaryEvent(20, 1, BassAux::XBoard | BassAux::Ms, 0, 0);
    const BassBar at25 = BoundaryEvent(25, 1, BassAux::XBoard, 0, 0);
    EXPECT_EQ(FindBarByStep(&s.ctx, &at20, 1), 1);
    EXPECT_EQ(FindBarByStep(&s.ctx, &at25, 1), -1);
    s.cursors[1].index = 2; // upward the search never goes back
    EXPECT_EQ(FindBarByStep(&s.ctx, &at20, 1), -1);
    s.view.viewFromBelow = 0; // downward it goes back from the current index
    EXPECT_EQ(FindBarByStep(&s.ctx, &at20, 1), 1);
    s.view.viewFromBelow = 1;
    s.cursors[1].index = 0;
    int k = -1;
    // An X-edge event anchored at its start node: across the corner (flag 8) is edge 3, at the anchor edge 1.
    EXPECT_EQ(FindBarAcrossCorner(&s.ctx, 8, &at20, &k), 3);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(FindBarAcrossCorner(&s.ctx, 0, &at20, &k), 1);
    EXPECT_EQ(k, 1);
    EXPECT_EQ(FindBarAcrossCorner(&s.ctx, -1, &at20, &k), -1);
    // The event at step 20 on edge 1 is partial: no whole event at the anchor.
    EXPECT_EQ(FindFullBarAtAnchor(&s.ctx, 8, &at20, &k), -1);
    const BassBar at30 = BoundaryEvent(30, 1, BassAux::XBoard, 0, 0);
    EXPECT_EQ(FindFullBarAtAnchor(&s.ctx, 8, &at30, &k), 1);
    EXPECT_EQ(k, 2);
}

TEST(StockDisplayCellBoundary, TracesTurnCornersUpToTheirDepth) {
    const uint8_t x = BassAux::XBoard;
    BoundaryScene s;
    const BassBar reference = BoundaryEvent(0, 300, 0, 7, 8);
    // Edge 0 meets a whole event at step 10; across its far corner edge 3 holds the matching event.
    s.lists[0] = {BoundaryEvent(10, 1024, x, 1, 1)};
    s.lists[3] = {BoundaryEvent(10, 500, 0, 7, 8)};
    s.Bind();
    BassTraceResult r{};
    TraceColourBoundary(&r, &s.ctx, &s.cursors[0], 0, 0, &reference, 0, 0, 0, -1, SameBarColours);
    EXPECT_FALSE(r.found); // at its maximum depth the whole event ends the trace
    TraceColourBoundary(&r, &s.ctx, &s.cursors[0], 0, 0, &reference, 0, 1, 0, -1, SameBarColours);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.edge, 3);
    EXPECT_EQ(r.index, 0);
    // A run top on edge 0 anchored at its start node turns to the whole event of edge 1 and, past that
    // run start, onto the partial event beside it.
    BoundaryScene t;
    t.lists[0] = {BoundaryEvent(5, 200, x | BassAux::Ms, 1, 2), BoundaryEvent(10, 300, x | BassAux::Ms | BassAux::Low, 1, 2)};
    t.lists[1] = {BoundaryEvent(10, 1024, BassAux::Up, 0, 0), BoundaryEvent(15, 600, 0, 7, 8)};
    t.Bind();
    TraceColourBoundary(&r, &t.ctx, &t.cursors[0], 0, -1, &reference, 0, 1, 0, -1, SameBarColours);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.edge, 1);
    EXPECT_EQ(r.index, 1);
    TraceColourBoundary(&r, &t.ctx, &t.cursors[0], 0, -1, &reference, 0, 0, 0, -1, SameBarColours);
    EXPECT_FALSE(r.found);
    // A matching event ends the trace on its own edge; swapped colours need the swapped predicate.
    const BassBar swapped = BoundaryEvent(0, 300, 0, 2, 1);
    TraceColourBoundary(&r, &t.ctx, &t.cursors[0], 0, -1, &swapped, 0, 0, 0, -1, SwappedBarColours);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.edge, 0);
    EXPECT_EQ(r.index, 0);
}

TEST(StockDisplayCellBoundary, LinksPreferTheSameColoursOnATie) {
    struct Case {
        int sameStep, swappedStep;
        unsigned colourA; // colour A of the cap's second vertex
        int secondStep;
    };
    for (const Case& c : {Case{30, 30, 2, 30}, Case{30, 20, 1, 20}, Case{20, 30, 2, 20}}) {
        BoundaryScene s;
        s.ctx.caseCode = 20;
        // x on edge 0 (colours 1 below, 2 above); the same colours on edge 1, swapped ones further up edge 0.
        s.lists[0] = {BoundaryEvent(10, 300, BassAux::XBoard, 1, 2),
                      BoundaryEvent(c.swappedStep, 400, BassAux::XBoard, 2, 1)};
        s.lists[1] = {BoundaryEvent(c.sameStep, 500, 0, 1, 2)};
        s.Bind();
        s.Activate({0, 1});
        LinkColourBoundary(&s.ctx, 0, 1, &s.lists[0][0], 2, 0);
        ASSERT_TRUE(s.ctx.hasOpenCap) << c.sameStep << " " << c.swappedStep;
        EXPECT_EQ(s.ctx.openCap.vertexA.zStep, 10);
        EXPECT_EQ(s.ctx.openCap.vertexB.zStep, c.secondStep) << c.sameStep << " " << c.swappedStep;
        EXPECT_EQ(s.ctx.openCap.vertexB.colourA, c.colourA) << c.sameStep << " " << c.swappedStep;
    }
    // A whole event starts no boundary.
    BoundaryScene s;
    s.lists[0] = {BoundaryEvent(10, 1024, BassAux::XBoard, 1, 2)};
    s.lists[1] = {BoundaryEvent(20, 500, 0, 1, 2)};
    s.Bind();
    s.Activate({0, 1});
    LinkColourBoundary(&s.ctx, 0, 1, &s.lists[0][0], 2, 0);
    EXPECT_FALSE(s.ctx.hasOpenCap);
}

TEST(StockDisplayCellBoundary, RunNeighbourFollowsTheRunEndToTheNextEdge) {
    BoundaryScene s;
    // Edge 0 (X edge): a run from step 10 to a top at step 30, anchored at the start node.
    s.lists[0] = {BoundaryEvent(10, 300, BassAux::XBoard | BassAux::Ms | BassAux::Up, 0, 1),
                  BoundaryEvent(20, 350, BassAux::XBoard | BassAux::Ms, 1, 1),
                  BoundaryEvent(30, 400, BassAux::XBoard | BassAux::Ms | BassAux::Low, 1, 0)};
    s.lists[1] = {BoundaryEvent(30, 1024, 0, 1, 0)};
    s.lists[3] = {BoundaryEvent(30, 1024, 0, 1, 0)};
    s.Bind();
    int k = -1;
    EXPECT_EQ(FindRunNeighbour(&s.ctx, 0, 0, &k), 1); // anchored: the edge through the near node
    EXPECT_EQ(k, 0);
    for (BassBar& b : s.lists[0])
        b.aux &= static_cast<uint8_t>(~BassAux::Ms);
    EXPECT_EQ(FindRunNeighbour(&s.ctx, 0, 0, &k), 3);
    EXPECT_EQ(FindRunNeighbour(&s.ctx, 0, 2, &k), -1); // past the end
    s.lists[3].clear();
    s.Bind();
    EXPECT_EQ(FindRunNeighbour(&s.ctx, 0, 0, &k), -1); // nothing at that step on the neighbour
}

TEST(StockDisplayCellBoundary, CornerRunEndsLinkTheRunThatGoesOnToTheOppositeEdge) {
    struct Case {
        int topA;       // where edge 0's run ends (a partial run top)
        int stepOnB;    // Z step of edge 2's scan event
        int caseCode, firstSlab;
        bool linked;
    };
    // Edge 1 turns whole at step 30 (a run boundary); edge 0's run goes on above it and meets edge 2 there.
    const Case cases[] = {
        {40, 30, 10, 1, true},
        {20, 30, 10, 1, false}, // edge 0 ends first
        {40, 35, 10, 1, false}, // edge 2 has no event at step 30
        {40, 30, 10, 0, false}, // a corner slab after the first of its pass
        {40, 30, 20, 0, true},
    };
    for (const Case& c : cases) {
        BoundaryScene s;
        s.lists[0] = {BoundaryEvent(0, 1024, BassAux::XBoard | BassAux::Up, 0, 1),
                      BoundaryEvent(c.topA, 500, BassAux::XBoard | BassAux::Low, 1, 0)};
        s.lists[1] = {BoundaryEvent(0, 1024, BassAux::Up, 0, 1), BoundaryEvent(30, 1024, 0, 1, 1)};
        s.lists[2] = {BoundaryEvent(c.stepOnB, 300, BassAux::XBoard | BassAux::Up, 0, 1)};
        s.Bind();
        s.Activate({0, 1});
        s.ctx.caseCode = static_cast<int16_t>(c.caseCode);
        s.ctx.firstSlab = static_cast<int16_t>(c.firstSlab);
        LinkCornerRunEnds(&s.ctx);
        ASSERT_EQ(s.ctx.hasOpenCap, c.linked) << c.topA << " " << c.stepOnB << " " << c.caseCode << c.firstSlab;
        if (!c.linked) continue;
        EXPECT_EQ(s.ctx.openCap.sameEdge, 1);
        EXPECT_EQ(s.ctx.openCap.vertexA.zStep, 0);  // edge 0's scan event, placed on edge 2
        EXPECT_EQ(s.ctx.openCap.vertexB.zStep, 30); // edge 2's event at the boundary
    }
}

// A one-column image of 64 rows for the cap emitters.
struct CapScene {
    tagColorMap* map = slCreateColorMap();
    SLbass* stock = slCreateBass();
    tagBassView view{};
    BassCellJob job{};
    BassCellContext ctx{};
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];
    std::vector<float> depth = std::vector<float>(64, 1.0f);
    std::vector<uint8_t> colour = std::vector<uint8_t>(256, 0);

    CapScene() {
        slColorMap(map);
        slGlLight();
        qxpos lo{0, 0, 0}, hi{8, 8, 8}, origin{0, 0, 0};
        double pitch = 1.0;
        slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
        view.mode = kBassCellMode;
        view.imageWidth = 1;
        view.imageHeight = 64;
        view.imagePixels = 64;
        view.imageMax[1] = 63;
        view.depthImage = depth.data();
        view.colorImage = colour.data();
        view.stock = stock;
        view.viewDir[2] = -1;
        view.viewFromBelow = 1;
        view.nrmTable = slGetNrm8ToDoubleTbl();
        InitRowSpanChain(&head, nodes, 0, 63);
        job.spanHead = &head;
        job.spanTail = &nodes[kBassSpanNodes - 1];
        job.openCount = 1;
        ctx.view = &view;
        ctx.job = &job;
        ctx.pitch = 1;
    }
    ~CapScene() {
        slDestroyBass(stock);
        slColorMap(nullptr);
        slDestroyColorMap(map);
    }
    int DrawnRows() const {
        int n = 0;
        for (float d : depth)
            n += d < 1.0f ? 1 : 0;
        return n;
    }
};

BassViewVertex CapVertex(int row, int zStep, qxpos normalA, qxpos normalB, uint32_t colourA = 3,
                         uint32_t colourB = 4) {
    BassViewVertex v{};
    v.row = row;
    v.projected[1] = row;
    v.projected[2] = 0.25;
    v.zStep = zStep;
    v.normalA = normalA;
    v.normalB = normalB;
    v.colourA = colourA;
    v.colourB = colourB;
    return v;
}

TEST(StockDisplayCellCap, SegmentsDrawWhenTheirChosenSideFacesTheViewer) {
    const qxpos up{0, 0, 1}, down{0, 0, -1}, side{1, 0, 0};
    struct Case {
        int vStep, wStep, colourKind, slabHigh;
        qxpos normalA, normalB;
        bool drawn;
    };
    const Case cases[] = {
        {10, 20, 0, 50, up, down, true},    // V below W: side A
        {10, 20, 0, 50, down, up, false},
        {20, 10, 0, 50, down, up, true},    // V above W: side B
        {20, 20, 0, 50, up, down, true},    // level: side A
        {20, 20, 0, 20, up, down, false},   // level at the slab's top: side B
        {10, 20, 2, 50, down, up, true},    // colour kind 2 forces side B
        {20, 10, 1, 50, up, down, true},    // colour kind 1 forces side A
        {10, 20, 0, 50, side, down, true},  // perpendicular to the view counts as facing
    };
    for (const Case& c : cases) {
        CapScene s;
        s.ctx.slabHigh = c.slabHigh;
        const BassViewVertex v = CapVertex(30, c.vStep, c.normalA, c.normalB);
        const BassViewVertex w = CapVertex(20, c.wStep, up, up);
        BassViewFace face{};
        face.colourKind = c.colourKind;
        EmitCapSegment(&s.ctx, &face, &v, &w);
        EXPECT_EQ(s.DrawnRows(), c.drawn ? 11 : 0) << c.vStep << " " << c.wStep << " " << c.colourKind;
        if (c.drawn) {
            EXPECT_EQ(face.end1.row, 20); // the smaller row first
            EXPECT_EQ(face.end2.row, 30);
        }
    }
}

TEST(StockDisplayCellCap, EqualRowsKeepTheOrderOfHighestAffinity) {
    const qxpos up{0, 0, 1}, tilted{0, 0.6, 0.8}, side{1, 0, 0};
    // r at row 5; two at row 9 at r's level: the one matching r's colour A with the larger dot follows r.
    BassViewVertex r = CapVertex(5, 10, up, up, 3, 4);
    BassViewVertex a = CapVertex(9, 10, side, up, 3, 4);   // dot 0
    BassViewVertex b = CapVertex(9, 10, tilted, up, 3, 4); // dot 0.8
    BassViewVertex c = CapVertex(9, 10, up, up, 6, 4);     // colour mismatch: -1
    struct Case {
        std::vector<const BassViewVertex*> in;
        std::vector<const BassViewVertex*> out;
    };
    const Case cases[] = {
        {{&a, &b, &r}, {&r, &b, &a}},
        {{&b, &a, &r}, {&r, &b, &a}},
        {{&a, &c, &r}, {&r, &a, &c}}, // a match with dot 0 still beats a mismatch
        {{&c, &a, &r}, {&r, &a, &c}},
    };
    for (const Case& k : cases) {
        std::vector<const BassViewVertex*> list = k.in;
        SortCapVertices(list, 50);
        EXPECT_EQ(list, k.out);
    }
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&b, &r, 50), 0.8);
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&c, &r, 50), -1.0);
    // At the slab's top the colour B side is compared.
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&c, &r, 10), 1.0);
    // Different levels compare the upper vertex's B side with the lower one's A side.
    BassViewVertex high = CapVertex(9, 20, side, tilted, 9, 3);
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&r, &high, 50), 0.8);
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&high, &r, 50), 0.8); // the same pair seen from the upper vertex
    high.colourB = 7;
    EXPECT_DOUBLE_EQ(CapVertexAffinity(&r, &high, 50), -1.0);
}

TEST(StockDisplayCellCap, OpenCapPairMeetsAtTheCrossing) {
    const qxpos up{0, 0, 1};
    CapScene s;
    s.ctx.hasOpenCap = true;
    s.ctx.openCap.hasCrossing = 1;
    s.ctx.openCap.crossing = CapVertex(20, 30, up, up, 9, 9);
    s.ctx.slabHigh = 60;
    const BassViewVertex v = CapVertex(10, 30, up, up, 3, 4);
    const BassViewVertex w = CapVertex(30, 30, up, up, 5, 6);
    BassViewFace face{};
    EmitOpenCapPair(&s.ctx, &face, &v, &w);
    EXPECT_EQ(s.DrawnRows(), 21); // rows 10..20 and 20..30
    // The second segment went last: its crossing end carries W's side A colour.
    EXPECT_EQ(face.end1.row, 20);
    EXPECT_EQ(face.end1.colourA, 5u);
    EXPECT_EQ(face.end1.colourB, 5u);
    // Without a crossing the two are joined directly; without an open cap nothing happens.
    CapScene t;
    t.ctx.hasOpenCap = true;
    EmitOpenCapPair(&t.ctx, &face, &v, &w);
    EXPECT_EQ(t.DrawnRows(), 21);
    CapScene u;
    EmitOpenCapPair(&u.ctx, &face, &v, &w);
    EXPECT_EQ(u.DrawnRows(), 0);
}

TEST(StockDisplayCellCap, CarriedCapWithOneLowerCrossingGoesOnToTheFacingLists) {
    const qxpos up{0, 0, 1}, down{0, 0, -1};
    CapScene s;
    s.ctx.hasOpenCap = true;
    s.ctx.hasCapCarry = true;
    s.ctx.openCap.hasCrossing = 1;
    s.ctx.openCap.crossing = CapVertex(40, 30, up, up, 9, 9);
    s.ctx.capCarry.lowerCrossings = {CapVertex(10, 20, up, down)};
    BassViewFace face{};
    EmitCarriedCap(&s.ctx, &face, nullptr, 0);
    // Step one draws nothing with one crossing and no extra vertex; the facing crossing joins the cap's crossing.
    EXPECT_EQ(s.DrawnRows(), 31);
    // Facing away (normal A down), nothing at all.
    CapScene t;
    t.ctx.hasOpenCap = true;
    t.ctx.hasCapCarry = true;
    t.ctx.openCap.hasCrossing = 1;
    t.ctx.openCap.crossing = CapVertex(40, 30, up, up, 9, 9);
    t.ctx.capCarry.lowerCrossings = {CapVertex(10, 20, down, down)};
    EmitCarriedCap(&t.ctx, &face, nullptr, 0);
    EXPECT_EQ(t.DrawnRows(), 0);
    // Two lower crossings in an upward sweep without lower joins: one segment in colour B.
    CapScene u;
    u.ctx.hasOpenCap = true;
    u.ctx.hasCapCarry = true;
    u.ctx.capCarry.lowerCrossings = {CapVertex(10, 20, down, up, 3, 4), CapVertex(16, 20, down, up, 3, 4)};
    EmitCarriedCap(&u.ctx, &face, nullptr, 0);
    EXPECT_EQ(u.DrawnRows(), 7);
    EXPECT_EQ(face.colourKind, 2);
}

TEST(StockDisplayCellCap, CarriedCapWithAPairTakesEveryCrossingAndTheFacingPairEnds) {
    const qxpos up{0, 0, 1}, down{0, 0, -1};
    struct Case {
        bool crossing;
        qxpos wNormalB;
        int rows;
    };
    // Without a crossing: the carried crossing (row 10, facing away yet taken), V (row 20) and W (row 30)
    // when its side B faces; with one (row 40): V and W each joined to it.
    for (const Case& c : {Case{false, down, 11}, Case{false, up, 21}, Case{true, down, 21}}) {
        CapScene s;
        s.ctx.hasOpenCap = true;
        s.ctx.hasCapCarry = true;
        s.ctx.slabHigh = 99;
        s.ctx.openCap.hasCrossing = c.crossing ? 1 : 0;
        s.ctx.openCap.crossing = CapVertex(40, 30, up, up);
        s.ctx.capCarry.lowerCrossings = {CapVertex(10, 30, up, down)};
        const BassViewVertex v = CapVertex(20, 30, up, up), w = CapVertex(30, 30, up, c.wNormalB);
        BassViewFace face{};
        EmitCarriedCapWithPair(&s.ctx, &face, &v, 0, &w, 1);
        EXPECT_EQ(s.DrawnRows(), c.rows) << c.crossing << " " << c.wNormalB.z;
    }
    // Without a carried cap nothing is drawn.
    CapScene t;
    t.ctx.hasOpenCap = true;
    const BassViewVertex v = CapVertex(20, 30, up, up), w = CapVertex(30, 30, up, up);
    BassViewFace face{};
    EmitCarriedCapWithPair(&t.ctx, &face, &v, 0, &w, 1);
    EXPECT_EQ(t.DrawnRows(), 0);
}

} // namespace

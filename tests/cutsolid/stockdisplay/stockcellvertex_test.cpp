// Vertex helpers of the cell-by-cell rendering: fractions, events and run-boundary crossings placed in
// image space, cap vertices, faces framed and emitted, section faces and run boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

BassBar CellEvent(int level, int width, uint8_t aux, int8_t nx = 0, int8_t nz = 127) {
    BassBar b{};
    b.bz = BarCode(width, level);
    b.aux = aux;
    b.colL = 4;
    b.colU = 5;
    b.nrmU[0] = b.nrmL[0] = nx;
    b.nrmU[2] = b.nrmL[2] = nz;
    return b;
}

// A view record with unit cell steps: X one pixel right, Y one pixel up, one pixel per 100 Z steps.
struct CellScene {
    SLbass* stock = slCreateBass();
    tagBassView view{};
    BassCellJob job{};
    BassCellContext ctx{};
    BassViewFace face{};
    std::vector<float> depth = std::vector<float>(64, 1.0f);
    std::vector<uint8_t> colour = std::vector<uint8_t>(256, 0);
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];

    CellScene() {
        qxpos lo{0, 0, 0}, hi{8, 8, 8}, origin{0, 0, 0};
        double pitch = 1.0;
        slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
        view.mode = kBassCellMode;
        view.xStep[0] = 1;
        view.yStep[1] = 1;
        view.xyStep[0] = view.xyStep[1] = 1;
        view.zPixelsPerStep = 0.01;
        view.zDepthPerStepF = -0.001f;
        view.nrmTable = slGetNrm8ToDoubleTbl();
        view.imageWidth = 1;
        view.imageHeight = 64;
        view.imagePixels = 64;
        view.imageMax[1] = 63;
        view.depthImage = depth.data();
        view.colorImage = colour.data();
        view.stock = stock;
        view.viewDir[2] = -1;
        InitRowSpanChain(&head, nodes, 0, 63);
        job.spanHead = &head;
        job.spanTail = &nodes[kBassSpanNodes - 1];
        job.openCount = 1;
        ctx.view = &view;
        ctx.job = &job;
        ctx.pitch = 1.0;
        ctx.zStepLength = 0.5;
    }
    ~CellScene() { slDestroyBass(stock); }
};

TEST(StockDisplayCellVertex, FractionCodesOfLengths) {
    struct Case {
        double length, edge;
        int code;
    };
    for (const Case& c : {Case{0.25, 1.0, 256}, Case{1.0, 1.0, 1024}, Case{0.0004, 1.0, 0}, Case{0.0005, 1.0, 1},
                          Case{0.3, 0.0, 0}, Case{0.3, 5e-11, 0}})
        EXPECT_EQ(FractionCode(c.length, c.edge), c.code) << c.length << " " << c.edge;
}

TEST(StockDisplayCellVertex, EdgePointsFollowTheirDirectionCodes) {
    CellScene s;
    s.face.projectedCorner[0] = 10, s.face.projectedCorner[1] = 20;
    s.face.worldCorner[0] = 3, s.face.worldCorner[1] = 4, s.face.worldCorner[2] = 1;
    struct Case {
        int code;
        double x, y;    // image
        double wx, wy;  // world
    };
    for (const Case& c : {Case{10, 10.5, 20, 3.5, 4}, Case{11, 9.5, 20, 2.5, 4}, Case{20, 10, 20.5, 3, 4.5},
                          Case{21, 10, 19.5, 3, 3.5}}) {
        double p[3] = {-1, -1, -1}, w[3] = {-1, -1, -1};
        EdgePointScreen(&s.view, &s.face, 512, p, c.code);
        EdgePointWorld(&s.ctx, &s.face, 512, 10, c.code, w);
        EXPECT_DOUBLE_EQ(p[0], c.x) << c.code;
        EXPECT_DOUBLE_EQ(p[1], c.y) << c.code;
        EXPECT_DOUBLE_EQ(w[0], c.wx) << c.code;
        EXPECT_DOUBLE_EQ(w[1], c.wy) << c.code;
        EXPECT_DOUBLE_EQ(w[2], 10 * 0.5 + 1) << c.code;
    }
    double p[3] = {-1, -1, -1};
    EdgePointScreen(&s.view, &s.face, 512, p, 30);
    EXPECT_EQ(p[0], -1); // an unknown code leaves the point
}

TEST(StockDisplayCellVertex, CrossingOfARunBoundaryInterpolatesItsStep) {
    CellScene s;
    BassBar lower = CellEvent(10, 100, BassAux::Up | BassAux::XBoard, 0);
    BassBar upper = CellEvent(20, 300, BassAux::Low | BassAux::XBoard, 40);
    BassEdgeCursor cursor{};
    cursor.lowerEnd = &lower;
    cursor.upperEnd = &upper;
    BassViewVertex v{};
    SetCrossingVertex(&s.ctx, &s.face, &cursor, &v, 200, 20, 10, 300, 100, 10);
    EXPECT_EQ(v.zStep, 15);
    EXPECT_EQ(v.fraction, 200);
    EXPECT_EQ(v.colourA, upper.colL); // byte 10 of the upper event
    EXPECT_EQ(v.colourB, lower.colU); // byte 11 of the lower event
    // The normal lies half-way between the lower event's first and the upper event's second normal.
    const double* t = slGetNrm8ToDoubleTbl();
    EXPECT_DOUBLE_EQ(v.normalA.x, t[20]);
    EXPECT_DOUBLE_EQ(v.normalB.x, t[20]);
    // Image place: 200/1024 of a pixel along X, 15 steps up.
    EXPECT_NEAR(v.projected[0], 200.0 / 1024, 1e-12);
    EXPECT_NEAR(v.projected[1], 0.15, 1e-12);
    EXPECT_EQ(v.row, 0);
    EXPECT_NEAR(v.projected[2], -0.015, 1e-6);
}

TEST(StockDisplayCellVertex, CapVerticesUseTheEventsOrACrossing) {
    CellScene s;
    s.ctx.slabLow = 100;
    s.ctx.slabHigh = 300;
    BassViewVertex storage[6] = {};
    BassViewVertex* slots[6];
    for (int i = 0; i < 6; ++i)
        slots[i] = &storage[i];
    BassEdgeCursor cursor{};
    struct Case {
        int lowerFraction, upperFraction, f;
        int pair;
        int firstStep, secondStep; // Z steps of the two cap vertices (a crossing on the line between the events)
    };
    const Case cases[] = {
        {600, 600, 900, 0, 300, 100}, // equal fractions: the two events, also beyond them
        {400, 800, 300, 0, 300, 100}, // within both
        {400, 800, 600, 1, 300, 200}, // beyond the lower one: the lower vertex is the crossing
        {800, 400, 600, 0, 200, 100}, // beyond the upper one: the upper vertex is the crossing
    };
    for (const Case& c : cases) {
        BassBar lower = CellEvent(100, c.lowerFraction, BassAux::Up | BassAux::XBoard);
        BassBar upper = CellEvent(300, c.upperFraction, BassAux::Low | BassAux::XBoard);
        cursor.lowerEnd = &lower;
        cursor.upperEnd = &upper;
        SetCapVertices(&s.ctx, &s.face, &cursor, c.f, slots, 10, c.pair);
        const BassViewVertex& first = *slots[c.pair ? 4 : 2];
        const BassViewVertex& second = *slots[c.pair ? 5 : 3];
        EXPECT_EQ(first.zStep, c.firstStep) << c.lowerFraction << " " << c.upperFraction << " " << c.f;
        EXPECT_EQ(second.zStep, c.secondStep) << c.lowerFraction << " " << c.upperFraction << " " << c.f;
    }
}

TEST(StockDisplayCellVertex, CellFacesDrawTheirSlotPairsAndSectionFacesTheirPlaneNormal) {
    tagColorMap* map = slCreateColorMap();
    slColorMap(map);
    slGlLight();
    {
        CellScene s;
        BassViewVertex storage[6] = {};
        BassViewVertex* slots[6];
        for (int i = 0; i < 6; ++i) {
            slots[i] = &storage[i];
            storage[i].row = 40 + i; // out of the way
            storage[i].projected[1] = 40 + i;
        }
        // Pairing 46 joins slots 3 and 5: rows 2 to 4.
        storage[3].row = 4, storage[3].projected[1] = 4, storage[3].projected[2] = 0.2;
        storage[5].row = 2, storage[5].projected[1] = 2, storage[5].projected[2] = 0.4;
        EmitCellFace(s.stock, &s.ctx, slots, 46);
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(s.depth[row] < 1.0f, row >= 2 && row <= 4) << row;
        EXPECT_FLOAT_EQ(s.depth[2], 0.4f);
        EXPECT_FLOAT_EQ(s.depth[4], 0.2f);
        EXPECT_EQ(s.job.openCount, 2);
        // An X section face with the side flag: the normals face -X, in the section colour.
        BassViewSec& sec = *s.stock->pExt->pViewSec;
        sec.mode = 1, sec.axis = kBassSectionX, sec.side = 1, sec.flag = 6;
        storage[3].row = 8, storage[3].projected[1] = 8;
        storage[2].row = 6, storage[2].projected[1] = 6;
        BassViewFace face{};
        ASSERT_EQ(EmitSectionFace(s.stock, &s.ctx, &face, slots, 0), 0);
        EXPECT_EQ(face.sectionKind, 1);
        EXPECT_EQ(face.end1.normalA.x, -1.0);
        EXPECT_EQ(face.end2.normalB.x, -1.0);
        EXPECT_EQ(face.end1.colourA, 6u);
        qxpos minusX{-1, 0, 0};
        const unsigned long lit = slGlColor(6, &minusX);
        EXPECT_EQ(s.colour[4 * 7], lit & 0xFF);
        EXPECT_EQ(s.colour[4 * 7 + 1], (lit >> 8) & 0xFF);
    }
    slColorMap(nullptr);
    slDestroyColorMap(map);
}

TEST(StockDisplayCellVertex, WallVerticesLieBetweenTheirEdgesAndTakeTheFacingNormal) {
    CellScene s;
    s.ctx.slabLow = 100;
    s.ctx.slabHigh = 300;
    s.view.viewDirBody[2] = -1; // looking down
    BassViewFace faceX{}, faceY{};
    faceY.projectedCorner[0] = 4; // the second edge starts four pixels right
    BassBar lowX = CellEvent(100, 1024, BassAux::Up | BassAux::XBoard, 0, 127);
    BassBar lowY = CellEvent(100, 512, BassAux::Up, 0, -127);
    lowY.colU = 9;
    BassEdgeCursor c1{}, c2{};
    c1.lowerEnd = &lowX;
    c2.lowerEnd = &lowY;
    BassViewVertex v{};
    InterpolateWallVertex(&s.ctx, &faceX, &faceY, 1.0, 3.0, &c1, &c2, 10, 20, &v, 1);
    EXPECT_EQ(v.zStep, 100);
    EXPECT_EQ(v.fraction, -1);
    // Weights 1 and 3: a quarter of the way from the first edge's point (1, 0) to the second's (4, 0.5).
    EXPECT_NEAR(v.projected[0], (4.0 * 1 + 1.0 * 3) / 4, 1e-12);
    EXPECT_NEAR(v.projected[1], (0.5 * 1 + 0.0 * 3) / 4 + 1.0, 1e-12);
    // The normals disagree in facing: the one facing the viewer (up, against the view) is taken.
    EXPECT_GT(v.normalA.z, 0.9);
    EXPECT_EQ(v.colourA, lowX.colU);
    // Without either cursor nothing is written.
    BassViewVertex untouched{};
    untouched.zStep = -3;
    InterpolateWallVertex(&s.ctx, &faceX, &faceY, 1.0, 1.0, nullptr, nullptr, 10, 20, &untouched, 1);
    EXPECT_EQ(untouched.zStep, -3);
}

TEST(StockDisplayCellVertex, RunBoundariesUpAndDown) {
    using namespace BassAux;
    CellScene s;
    const BassBar list[] = {CellEvent(0, 300, Up), CellEvent(50, 1024, Up | Low), CellEvent(90, 300, Low)};
    BassEdgeCursor cursor{};
    cursor.begin = list;
    cursor.count = 3;
    int32_t z = -7;
    s.view.viewFromBelow = 1;
    cursor.index = 0;
    EXPECT_EQ(NextRunBoundary(&s.ctx, &cursor, &z), 1); // the full-width vertex
    EXPECT_EQ(z, 50);
    cursor.index = 1;
    EXPECT_EQ(NextRunBoundary(&s.ctx, &cursor, &z), 0); // the run end
    EXPECT_EQ(z, 90);
    z = -7;
    cursor.index = 2;
    EXPECT_EQ(NextRunBoundary(&s.ctx, &cursor, &z), 0); // past the end: nothing written
    EXPECT_EQ(z, -7);
    s.view.viewFromBelow = 0;
    EXPECT_EQ(NextRunBoundary(&s.ctx, &cursor, &z), 1);
    EXPECT_EQ(z, 50);
    cursor.index = 1;
    EXPECT_EQ(NextRunBoundary(&s.ctx, &cursor, &z), 0); // the run start
    EXPECT_EQ(z, 0);
}

} // namespace

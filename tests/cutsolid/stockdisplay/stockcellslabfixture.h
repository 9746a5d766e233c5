// A hand-built cell of the cell-by-cell rendering for the piece builder tests: one image column of 96 rows,
// a view with fixed cell steps and horizontal extents, four edge cursors over events we write, and the
// column's distances from the four nodes set from one horizontal place.
#pragma once

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewslab.h"
#include "platform/GlSurface.h"

namespace cellpiece {

inline constexpr int kRows = 96;
// Horizontal extents: the X edges are 8 pixels wide, the Y edges 4 (the sin edges for start corner 0).
inline constexpr double kCos = 8.0, kSin = 4.0;

inline BassBar Event(int level, int fraction, uint8_t aux = 0, uint8_t colour = 3, int8_t nz = 127) {
    BassBar b{};
    b.bz = BarCode(fraction, level);
    b.aux = aux;
    b.colL = colour;
    b.colU = colour;
    b.nrmU[2] = b.nrmL[2] = nz;
    return b;
}

// One white directional light, lighting X, Y and Z normals differently, in a small offscreen context, so that lit colours of different
// indices and normals differ (without a context every lit colour is black).
struct TestLight {
    platform::GlSurface* surface = platform::GlCreateOffscreenSurface(4, 4);
    platform::GlContext* context = surface ? platform::GlCreateContext(surface) : nullptr;
    TestLight() {
        if (!context || !platform::GlMakeCurrent(context)) return;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        const GLfloat position[4] = {0.3f, 0.5f, 0.8f, 0};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        slGlLight();
    }
    ~TestLight() {
        platform::GlDeleteContext(context);
        platform::GlDestroySurface(surface);
    }
    TestLight(const TestLight&) = delete;
    TestLight& operator=(const TestLight&) = delete;
};

struct PieceScene {
    tagColorMap* map = slCreateColorMap();
    SLbass* stock = slCreateBass();
    tagBassView view{};
    BassCellJob job{};
    BassCellContext ctx{};
    BassEdgeCursor cursors[4]{};
    BassBar lower[4]{}, upper[4]{};
    double distances[5]{};
    std::vector<float> depth = std::vector<float>(kRows, 1.0f);
    std::vector<uint8_t> colour = std::vector<uint8_t>(4 * kRows, 0);
    BassRowSpan head{};
    BassRowSpan nodes[kBassSpanNodes];

    PieceScene() {
        slColorMap(map);
        qxpos lo{0, 0, 0}, hi{8, 8, 8}, origin{0, 0, 0};
        double pitch = 1.0;
        slSpecFormBass(stock, &lo, &hi, &origin, &pitch);
        view.mode = kBassCellMode;
        // Start corner 0: the front node (x, y) lies kSin right of extreme node A (x, y + 1) and kCos left
        // of extreme node B (x + 1, y).
        const double x[3] = {kCos, 8, 0.01}, y[3] = {-kSin, 4, 0.02};
        for (int i = 0; i < 3; ++i) {
            view.xStep[i] = x[i];
            view.yStep[i] = y[i];
            view.xyStep[i] = x[i] + y[i];
        }
        view.xStepAbs[0] = kCos;
        view.yStepAbs[0] = kSin;
        view.pitchCosPx = kCos;
        view.pitchSinPx = kSin;
        view.fractionUnit = 1.0 / 1024;
        view.gridOriginWin[1] = 10;
        view.gridOriginWin[2] = 0.5;
        view.zPixelsPerStep = 0.1;
        view.zDepthPerStepF = -0.001f;
        view.zDepthPerStep = -0.001;
        view.nrmTable = slGetNrm8ToDoubleTbl();
        view.imageWidth = 1;
        view.imageHeight = kRows;
        view.imagePixels = kRows;
        view.imageMax[1] = kRows - 1;
        view.depthImage = depth.data();
        view.colorImage = colour.data();
        view.stock = stock;
        view.viewDir[2] = -1;
        view.viewDirBody[2] = -1;
        InitRowSpanChain(&head, nodes, 0, kRows - 1);
        job.distances = distances;
        job.cellLinear = 1;
        job.spanHead = &head;
        job.spanTail = &nodes[kBassSpanNodes - 1];
        job.openCount = 1;
        ctx.view = &view;
        ctx.job = &job;
        for (int e = 0; e < 4; ++e)
            ctx.cursors[e] = &cursors[e];
        ctx.slabLow = 100;
        ctx.slabHigh = 200;
        ctx.pitch = 1.0;
        ctx.zStepLength = 0.5;
        Column(2.0);
    }
    ~PieceScene() {
        slDestroyBass(stock);
        slColorMap(nullptr);
        slDestroyColorMap(map);
    }
    PieceScene(const PieceScene&) = delete;
    PieceScene& operator=(const PieceScene&) = delete;

    // The column at horizontal place u from extreme node A (start corner 0: A at 0, front at kSin, back at
    // kCos, B at kSin + kCos).
    void Column(double u) {
        distances[0] = u;
        distances[1] = std::fabs(u - kSin);        // (x, y)
        distances[2] = u;                          // (x, y + 1)
        distances[3] = std::fabs(u - kSin - kCos); // (x + 1, y)
        distances[4] = std::fabs(u - kCos);        // (x + 1, y + 1)
    }
    // An active edge with its slab's two events.
    void Edge(int e, int lowerFraction, int upperFraction, uint8_t lowerAux = 0, uint8_t upperAux = 0) {
        lower[e] = Event(ctx.slabLow, lowerFraction, lowerAux);
        upper[e] = Event(ctx.slabHigh, upperFraction, upperAux);
        BassEdgeCursor& c = cursors[e];
        c = BassEdgeCursor{};
        c.active = 1;
        c.start = &lower[e];
        c.end = &upper[e];
        c.lowerEnd = &lower[e];
        c.upperEnd = &upper[e];
        c.reach = std::max(lowerFraction, upperFraction);
        ctx.activeCount = 0;
        for (const BassEdgeCursor& k : cursors)
            ctx.activeCount += k.active ? 1 : 0;
    }
    // Image-space point of a fraction along an edge direction from a node, at a Z step.
    double RowAt(int node, int code, int fraction, int zStep) const {
        return PointAt(node, code, fraction, zStep, 1);
    }
    double DepthAt(int node, int code, int fraction, int zStep) const {
        return PointAt(node, code, fraction, zStep, 2);
    }
    double PointAt(int node, int code, double fraction, int zStep, int i) const {
        double p = view.gridOriginWin[i] + ((node >> 1) ? view.xStep[i] : 0) + ((node & 1) ? view.yStep[i] : 0);
        const double t = fraction / 1024;
        if (code == 10) p += t * view.xStep[i];
        if (code == 11) p -= t * view.xStep[i];
        if (code == 20) p += t * view.yStep[i];
        if (code == 21) p -= t * view.yStep[i];
        return p + zStep * (i == 1 ? view.zPixelsPerStep : view.zDepthPerStep);
    }
    // Cell steps of an oblique view from above laid out as a start corner requires: extreme node A at the
    // left, B at the right, the front node lowest and the back node highest in the image; X edges 8 and Y
    // edges 4 pixels wide when wideX, else the other way round. A rotated square grid gives each step a row
    // in proportion to the other step's width.
    void LayOut(int corner, bool wideX) {
        static const int xSign[4] = {1, 1, -1, -1}, ySign[4] = {-1, 1, 1, -1};
        static const int xRow[4] = {1, -1, -1, 1}, yRow[4] = {1, 1, -1, -1};
        view.startCorner = corner;
        const double ax = wideX ? 8 : 4, ay = wideX ? 4 : 8;
        view.xStep[0] = xSign[corner] * ax;
        view.yStep[0] = ySign[corner] * ay;
        view.xStep[1] = xRow[corner] * 0.6 * ay;
        view.yStep[1] = yRow[corner] * 0.6 * ax;
        for (int i = 0; i < 3; ++i)
            view.xyStep[i] = view.xStep[i] + view.yStep[i];
        view.xStepAbs[0] = ax, view.yStepAbs[0] = ay;
        // The front-to-A edge is a Y edge for start corners 0 and 2.
        view.pitchSinPx = corner % 2 == 0 ? ay : ax;
        view.pitchCosPx = corner % 2 == 0 ? ax : ay;
    }
    double NodeX(int node) const { return PointAt(node, 0, 0, 0, 0); }
    // The column at `offset` pixels right of the cell's leftmost node; false beyond its rightmost one.
    bool ColumnFromLeft(double offset, double* at) {
        double lo = 1e9, hi = -1e9;
        for (int n = 0; n < 4; ++n)
            lo = std::min(lo, NodeX(n)), hi = std::max(hi, NodeX(n));
        *at = lo + offset;
        for (int n = 0; n < 4; ++n)
            distances[1 + n] = std::fabs(*at - NodeX(n));
        return *at <= hi;
    }
    // Row at a Z step where the column's line x = at crosses the segment between two nodes.
    bool CrossRow(int a, int b, double at, int zStep, double* row) const {
        const double xa = NodeX(a), xb = NodeX(b);
        if ((at - xa) * (at - xb) > 0 || xa == xb) return false;
        const double ya = PointAt(a, 0, 0, zStep, 1), yb = PointAt(b, 0, 0, zStep, 1);
        *row = ya + (at - xa) / (xb - xa) * (yb - ya);
        return true;
    }
    // Rows [first, last] where the column crosses the cell's face at a Z step, as the faces' rows are
    // taken (a start more than 0.1 into a row begins on the next).
    void FaceRows(double at, int zStep, double* low, double* high) const {
        *low = 1e9, *high = -1e9;
        const int edges[4][2] = {{0, 2}, {0, 1}, {1, 3}, {2, 3}};
        for (const auto& e : edges) {
            double row = 0;
            if (!CrossRow(e[0], e[1], at, zStep, &row)) continue;
            *low = std::min(*low, row), *high = std::max(*high, row);
        }
    }
    // Image x and row at a Z step of the point a fraction of the way from one node to another.
    void Along(int from, int to, int fraction, int zStep, double* x, double* row) const {
        const double t = fraction / 1024.0;
        *x = NodeX(from) + t * (NodeX(to) - NodeX(from));
        const double a = PointAt(from, 0, 0, zStep, 1), b = PointAt(to, 0, 0, zStep, 1);
        *row = a + t * (b - a);
    }
    // Rows where the column's line x = at crosses a convex polygon of image points (x, row); false when
    // it misses.
    static bool PolygonRows(const double (*p)[2], int n, double at, double* low, double* high) {
        *low = 1e9, *high = -1e9;
        for (int i = 0; i < n; ++i) {
            const double* a = p[i];
            const double* b = p[(i + 1) % n];
            if ((at - a[0]) * (at - b[0]) > 0) continue;
            if (a[0] == b[0]) {
                *low = std::min({*low, a[1], b[1]}), *high = std::max({*high, a[1], b[1]});
                continue;
            }
            const double row = a[1] + (at - a[0]) / (b[0] - a[0]) * (b[1] - a[1]);
            *low = std::min(*low, row), *high = std::max(*high, row);
        }
        return *low <= *high;
    }
    static int FirstRow(double row) { return static_cast<int>(row) + (row - std::floor(row) > 0.1 ? 1 : 0); }
    // Rows whose depth was written.
    std::vector<int> Written() const {
        std::vector<int> rows;
        for (int r = 0; r < kRows; ++r)
            if (depth[r] < 1.0f) rows.push_back(r);
        return rows;
    }
    static std::vector<int> Span(int first, int last) {
        std::vector<int> rows;
        for (int r = first; r <= last; ++r)
            rows.push_back(r);
        return rows;
    }
    using Slots = bassviewpiece::PieceSlots;
    const uint8_t* Pixel(int row) const { return colour.data() + 4 * row; }
    // The pixel has the lit colour of the index and normal; never true for black (no light).
    static bool Lit(const uint8_t* p, int colourIndex, qxpos normal) {
        const unsigned long c = slGlColor(colourIndex, &normal);
        return c != 0 && p[0] == (c & 0xFF) && p[1] == ((c >> 8) & 0xFF) && p[2] == ((c >> 16) & 0xFF);
    }
};

} // namespace cellpiece

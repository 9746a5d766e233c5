#include "nckernel/workactions/WorkStl.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slwireframe.h"
#include "nckernel/guiapi/StockSlots.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Interval {
    double lo, hi;
};
using Column = std::vector<Interval>;

struct Triangle {
    qxpos n, a, b, c;
};

// Material intervals along the vertical line through (x, y), from the top down.
Column SampleColumn(SLbass* bass, double x, double y, double top, double bottom) {
    Column column;
    qxpos from{x, y, top};
    const qxpos down{0, 0, -1};
    for (int guard = 0; guard < 1024 && from.z > bottom; ++guard) {
        qxpos enter{}, leave{};
        if (slCalcThicknessBass(bass, from, down, &enter, 1) != 0 || enter.z < bottom) break;
        if (slCalcThicknessBass(bass, qxpos{x, y, enter.z - 1e-9}, down, &leave, 0) != 0) leave.z = bottom;
        if (leave.z >= enter.z) break;
        column.push_back({leave.z, enter.z});
        from.z = leave.z - 1e-9;
    }
    return column;
}

// Parts of `a` not covered by `b`.
Column Uncovered(const Column& a, const Column& b) {
    Column out;
    for (Interval piece : a) {
        std::vector<Interval> rest{piece};
        for (const Interval& cut : b) {
            std::vector<Interval> next;
            for (const Interval& r : rest) {
                if (cut.hi <= r.lo || cut.lo >= r.hi) {
                    next.push_back(r);
                    continue;
                }
                if (cut.lo > r.lo) next.push_back({r.lo, cut.lo});
                if (cut.hi < r.hi) next.push_back({cut.hi, r.hi});
            }
            rest = std::move(next);
        }
        for (const Interval& r : rest)
            if (r.hi - r.lo > 1e-9) out.push_back(r);
    }
    return out;
}

// The stock sampled in vertical columns over its world box.
struct StockGrid {
    int nx = 0, ny = 0;
    double x0 = 0, y0 = 0, sx = 0, sy = 0, top = 0;
    std::vector<Column> columns;
    const Column& At(int i, int j) const {
        static const Column empty;
        return i < 0 || j < 0 || i >= nx || j >= ny ? empty : columns[size_t(j) * nx + i];
    }
};

bool SampleStockGrid(int32_t id, double step, StockGrid& g) {
    QXLstock* stock = GetStockSlot(id);
    if (stock == nullptr || stock->bass == nullptr || !(step > 0)) return false;
    slBassThreadPoolWait(); // queued cuts still change it
    qxpos lo{}, hi{};
    if (slMinMaxBassInWorld(&lo, &hi, stock->bass) != 0) return false;
    g.nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / step)));
    g.ny = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / step)));
    g.x0 = lo.x, g.y0 = lo.y, g.top = hi.z;
    g.sx = (hi.x - lo.x) / g.nx, g.sy = (hi.y - lo.y) / g.ny;
    g.columns.assign(static_cast<size_t>(g.nx) * g.ny, Column{});
    for (int j = 0; j < g.ny; ++j)
        for (int i = 0; i < g.nx; ++i)
            g.columns[size_t(j) * g.nx + i] = SampleColumn(stock->bass, g.x0 + (i + 0.5) * g.sx,
                                                           g.y0 + (j + 0.5) * g.sy, hi.z + 1, lo.z - 1);
    return true;
}

void Quad(std::vector<Triangle>& out, qxpos n, qxpos a, qxpos b, qxpos c, qxpos d) {
    out.push_back({n, a, b, c});
    out.push_back({n, a, c, d});
}

} // namespace

long SaveWorkStockToStl(int32_t id, const wchar_t* path, double step) {
    StockGrid g;
    if (path == nullptr || !SampleStockGrid(id, step, g)) return -1;
    const int nx = g.nx, ny = g.ny;
    const double sx = g.sx, sy = g.sy;
    auto at = [&g](int i, int j) -> const Column& { return g.At(i, j); };
    std::vector<Triangle> tris;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x0 = g.x0 + i * sx, x1 = x0 + sx, y0 = g.y0 + j * sy, y1 = y0 + sy;
            for (const Interval& v : at(i, j)) {
                Quad(tris, {0, 0, 1}, {x0, y0, v.hi}, {x1, y0, v.hi}, {x1, y1, v.hi}, {x0, y1, v.hi});
                Quad(tris, {0, 0, -1}, {x0, y0, v.lo}, {x0, y1, v.lo}, {x1, y1, v.lo}, {x1, y0, v.lo});
            }
            for (const Interval& v : Uncovered(at(i, j), at(i + 1, j)))
                Quad(tris, {1, 0, 0}, {x1, y0, v.lo}, {x1, y1, v.lo}, {x1, y1, v.hi}, {x1, y0, v.hi});
            for (const Interval& v : Uncovered(at(i, j), at(i - 1, j)))
                Quad(tris, {-1, 0, 0}, {x0, y0, v.lo}, {x0, y0, v.hi}, {x0, y1, v.hi}, {x0, y1, v.lo});
            for (const Interval& v : Uncovered(at(i, j), at(i, j + 1)))
                Quad(tris, {0, 1, 0}, {x0, y1, v.lo}, {x0, y1, v.hi}, {x1, y1, v.hi}, {x1, y1, v.lo});
            for (const Interval& v : Uncovered(at(i, j), at(i, j - 1)))
                Quad(tris, {0, -1, 0}, {x0, y0, v.lo}, {x1, y0, v.lo}, {x1, y0, v.hi}, {x0, y0, v.hi});
        }
    slSetWriteTypeSTL(0);
    slSetFacetCntSTL(static_cast<int>(tris.size()));
    if (const int r = slOpenFileSTL(path); r != 0) return r;
    long result = 0;
    for (const Triangle& t : tris)
        if (const int r = slWriteTriangleSTL(t.n, t.a, t.b, t.c); r != 0 && result == 0) result = r;
    if (const int r = slCloseFileSTL(); r != 0 && result == 0) result = r;
    return result;
}

long SaveWorkStockToDxf(int32_t id, const wchar_t* path, double step) {
    StockGrid g;
    if (path == nullptr || !SampleStockGrid(id, step, g)) return -1;
    auto filled = [&g](int i, int j) { return !g.At(i, j).empty(); };
    tagWireframe* head = nullptr;
    tagWireframe** tail = &head;
    auto line = [&](double xa, double ya, double xb, double yb) {
        if (tagWireframe* e = slBuildWireFrameLine1(xa, ya, g.top, xb, yb, g.top); e != nullptr) {
            *tail = e;
            tail = &e->next;
        }
    };
    // Edges between a column with material and one without, joined along each grid line.
    for (int j = 0; j <= g.ny; ++j)
        for (int i = 0; i < g.nx;) {
            if (filled(i, j) == filled(i, j - 1)) {
                ++i;
                continue;
            }
            const bool side = filled(i, j);
            int k = i;
            while (k < g.nx && filled(k, j) != filled(k, j - 1) && filled(k, j) == side)
                ++k;
            line(g.x0 + i * g.sx, g.y0 + j * g.sy, g.x0 + k * g.sx, g.y0 + j * g.sy);
            i = k;
        }
    for (int i = 0; i <= g.nx; ++i)
        for (int j = 0; j < g.ny;) {
            if (filled(i, j) == filled(i - 1, j)) {
                ++j;
                continue;
            }
            const bool side = filled(i, j);
            int k = j;
            while (k < g.ny && filled(i, k) != filled(i - 1, k) && filled(i, k) == side)
                ++k;
            line(g.x0 + i * g.sx, g.y0 + j * g.sy, g.x0 + i * g.sx, g.y0 + k * g.sy);
            j = k;
        }
    if (head == nullptr) return -1;
    std::wstring file(path);
    const long result = slWriteWireFrameToDXF(file.data(), head, 0);
    slDestroyWireFrame(head);
    return result;
}

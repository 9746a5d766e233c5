#include "nckernel/workactions/WorkStl.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "nckernel/guiapi/StockSlots.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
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

void Quad(std::vector<Triangle>& out, qxpos n, qxpos a, qxpos b, qxpos c, qxpos d) {
    out.push_back({n, a, b, c});
    out.push_back({n, a, c, d});
}

} // namespace

long SaveWorkStockToStl(int32_t id, const wchar_t* path, double step) {
    QXLstock* stock = GetStockSlot(id);
    if (stock == nullptr || stock->bass == nullptr || path == nullptr || !(step > 0)) return -1;
    slBassThreadPoolWait(); // queued cuts still change it
    qxpos lo{}, hi{};
    if (slMinMaxBassInWorld(&lo, &hi, stock->bass) != 0) return -1;
    const int nx = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / step)));
    const int ny = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / step)));
    const double sx = (hi.x - lo.x) / nx, sy = (hi.y - lo.y) / ny;
    std::vector<Column> grid(static_cast<size_t>(nx) * ny);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            grid[size_t(j) * nx + i] =
                SampleColumn(stock->bass, lo.x + (i + 0.5) * sx, lo.y + (j + 0.5) * sy, hi.z + 1, lo.z - 1);
    const Column empty;
    auto at = [&](int i, int j) -> const Column& {
        return i < 0 || j < 0 || i >= nx || j >= ny ? empty : grid[size_t(j) * nx + i];
    };
    std::vector<Triangle> tris;
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const double x0 = lo.x + i * sx, x1 = x0 + sx, y0 = lo.y + j * sy, y1 = y0 + sy;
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

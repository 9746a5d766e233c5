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

// One walk along the vertical line through (x, y) from `start` towards `limit` (downward when limit <
// start), recording the intervals whose both ends were measured. A measure that finds nothing is not
// proof of empty space: the tile surface can have holes a line slips through. So the walk also keeps
// where it stopped: `stuck` where it entered material and could not measure its far side (NaN when it
// did not), else `end`, the point from which it found nothing more.
struct Walk {
    Column found;
    double stuck = std::nan("");
    double end = 0;
};

Walk WalkColumn(SLbass* bass, double x, double y, double start, double limit) {
    const double sign = limit < start ? -1 : 1;
    const qxpos dir{0, 0, sign};
    auto beyond = [&](double z) { return sign * (z - limit) > 0; };
    Walk walk;
    double from = start;
    for (int guard = 0; guard < 1024; ++guard) {
        walk.end = from;
        if (beyond(from)) return walk;
        qxpos enter{}, leave{};
        if (slCalcThicknessBass(bass, qxpos{x, y, from}, dir, &enter, 1) != 0 || beyond(enter.z)) return walk;
        if (slCalcThicknessBass(bass, qxpos{x, y, enter.z + sign * 1e-9}, dir, &leave, 0) != 0 ||
            sign * (leave.z - enter.z) <= 0) {
            walk.stuck = enter.z;
            return walk;
        }
        walk.found.push_back({std::min(enter.z, leave.z), std::max(enter.z, leave.z)});
        from = leave.z + sign * 1e-9;
    }
    return walk;
}

// Material intervals along the vertical line through (x, y), from the top down. The line is walked
// down from above the stock and, up to where that walk stopped, up from below it; material either walk
// entered but could not leave reaches to where the other walk stopped, so a failed measure costs the
// export accuracy in one column, never the column's material. Kept within the stock's heights [low, high].
Column SampleColumn(SLbass* bass, double x, double y, double top, double bottom, double low, double high) {
    const Walk down = WalkColumn(bass, x, y, top, bottom);
    const double downStop = std::isnan(down.stuck) ? down.end : down.stuck;
    const Walk up = WalkColumn(bass, x, y, bottom, downStop);
    Column all = down.found;
    all.insert(all.end(), up.found.begin(), up.found.end());
    const double upStop = std::isnan(up.stuck) ? up.end : up.stuck;
    if (!std::isnan(down.stuck) && down.stuck > upStop) all.push_back({upStop, down.stuck});
    if (!std::isnan(up.stuck) && downStop > up.stuck) all.push_back({up.stuck, downStop});
    std::sort(all.begin(), all.end(), [](const Interval& a, const Interval& b) { return a.hi > b.hi; });
    Column column;
    for (Interval v : all) {
        v.hi = std::min(v.hi, high), v.lo = std::max(v.lo, low);
        if (v.hi - v.lo <= 1e-9) continue;
        if (!column.empty() && v.hi >= column.back().lo - 1e-6)
            column.back().lo = std::min(column.back().lo, v.lo);
        else
            column.push_back(v);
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

// The stock's columns on a square grid of about `step` over its extent in machine coordinates.
struct ColumnGrid {
    qxpos lo{}, hi{};
    int nx = 0, ny = 0;
    double sx = 0, sy = 0;
    std::vector<Column> columns;
    const Column& At(int i, int j) const {
        static const Column empty;
        return i < 0 || j < 0 || i >= nx || j >= ny ? empty : columns[size_t(j) * nx + i];
    }
};

bool SampleWorkStock(int32_t id, double step, ColumnGrid& grid) {
    QXLstock* stock = GetStockSlot(id);
    if (stock == nullptr || stock->bass == nullptr || !(step > 0)) return false;
    slBassThreadPoolWait(); // queued cuts still change it
    if (slMinMaxBassInWorld(&grid.lo, &grid.hi, stock->bass) != 0) return false;
    grid.nx = std::max(1, static_cast<int>(std::ceil((grid.hi.x - grid.lo.x) / step)));
    grid.ny = std::max(1, static_cast<int>(std::ceil((grid.hi.y - grid.lo.y) / step)));
    grid.sx = (grid.hi.x - grid.lo.x) / grid.nx;
    grid.sy = (grid.hi.y - grid.lo.y) / grid.ny;
    grid.columns.assign(static_cast<size_t>(grid.nx) * grid.ny, Column{});
    for (int j = 0; j < grid.ny; ++j)
        for (int i = 0; i < grid.nx; ++i)
            grid.columns[size_t(j) * grid.nx + i] =
                SampleColumn(stock->bass, grid.lo.x + (i + 0.5) * grid.sx, grid.lo.y + (j + 0.5) * grid.sy,
                             grid.hi.z + 1, grid.lo.z - 1, grid.lo.z, grid.hi.z);
    return true;
}

} // namespace

long SaveWorkStockToStl(int32_t id, const wchar_t* path, double step) {
    ColumnGrid grid;
    if (path == nullptr || !SampleWorkStock(id, step, grid)) return -1;
    const qxpos lo = grid.lo;
    const int nx = grid.nx, ny = grid.ny;
    const double sx = grid.sx, sy = grid.sy;
    auto at = [&](int i, int j) -> const Column& { return grid.At(i, j); };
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

namespace {

// Top of the highest material in a column; NaN for an empty one.
double TopOf(const Column& column) {
    return column.empty() ? std::nan("") : column.front().hi;
}

// The plan-view edge between two neighbouring columns: where their tops differ, at the higher top.
bool EdgeBetween(const Column& a, const Column& b, double& z) {
    const double ta = TopOf(a), tb = TopOf(b);
    if (std::isnan(ta) && std::isnan(tb)) return false;
    if (!std::isnan(ta) && !std::isnan(tb) && std::fabs(ta - tb) <= 1e-6) return false;
    z = std::isnan(ta) ? tb : std::isnan(tb) ? ta : std::max(ta, tb);
    return true;
}

} // namespace

long SaveWorkStockToDxf(int32_t id, const wchar_t* path, double step) {
    ColumnGrid grid;
    if (path == nullptr || !SampleWorkStock(id, step, grid)) return -1;
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    auto add = [&](double x1, double y1, double x2, double y2, double z) {
        tagWireframe* line = slBuildWireFrameLine1(x1, y1, z, x2, y2, z);
        if (line == nullptr) return;
        (tail ? tail->next : head) = line;
        tail = line;
    };
    // Lines between columns i and i + 1 run along y; runs of equal height become one line.
    for (int i = -1; i < grid.nx; ++i) {
        const double x = grid.lo.x + (i + 1) * grid.sx;
        int start = -1;
        double runZ = 0;
        for (int j = 0; j <= grid.ny; ++j) {
            double z = 0;
            const bool edge = j < grid.ny && EdgeBetween(grid.At(i, j), grid.At(i + 1, j), z);
            if (start >= 0 && (!edge || std::fabs(z - runZ) > 1e-6)) {
                add(x, grid.lo.y + start * grid.sy, x, grid.lo.y + j * grid.sy, runZ);
                start = -1;
            }
            if (edge && start < 0) {
                start = j;
                runZ = z;
            }
        }
    }
    for (int j = -1; j < grid.ny; ++j) {
        const double y = grid.lo.y + (j + 1) * grid.sy;
        int start = -1;
        double runZ = 0;
        for (int i = 0; i <= grid.nx; ++i) {
            double z = 0;
            const bool edge = i < grid.nx && EdgeBetween(grid.At(i, j), grid.At(i, j + 1), z);
            if (start >= 0 && (!edge || std::fabs(z - runZ) > 1e-6)) {
                add(grid.lo.x + start * grid.sx, y, grid.lo.x + i * grid.sx, y, runZ);
                start = -1;
            }
            if (edge && start < 0) {
                start = i;
                runZ = z;
            }
        }
    }
    std::wstring file(path);
    // An empty stock has no outline: -1 like a file that cannot be written.
    const long result = slWriteWireFrameToDXF(file.data(), head, 0);
    slDestroyWireFrame(head);
    return result;
}

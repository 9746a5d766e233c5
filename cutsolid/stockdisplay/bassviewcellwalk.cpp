// The cell walk of one cell-mode image column: the column is the trace of a plane through the eye; the
// stock cells this plane crosses are visited front to back and each is handed to the cell face builder.
#include <algorithm>
#include <climits>
#include <cmath>

#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stockdisplay/bassviewcell.h"

namespace {

// How near, in pixels, a plane passing a node counts as through it; such a plane is moved this far past.
constexpr double kNodeSlackPx = 1e-2;

int EdgeDistancesAt(const SLbass* stock, const tagBassView* view, double d[5], int across, int along, int column,
                    double shift);

// Cell (x, y) of the walk position (across i, along m).
void WalkCell(const tagBassView* v, int32_t f, int32_t g, int32_t i, int32_t m, int32_t* x, int32_t* y) {
    const bool axis1 = v->cellScanAxis == 1;
    switch (v->startCorner) {
    case 0:
        *x = axis1 ? i : m, *y = axis1 ? m : i;
        break;
    case 1:
        *x = axis1 ? f - m : f - i, *y = axis1 ? i : m;
        break;
    case 2:
        *x = axis1 ? f - i : f - m, *y = axis1 ? g - m : g - i;
        break;
    case 3:
        *x = axis1 ? m : i, *y = axis1 ? g - i : g - m;
        break;
    default:
        *x = *y = INT_MIN / 2;
        break;
    }
}

struct ColumnWalk {
    BassColumnBuilder* builder;
    const tagBassView* view;
    const SLbass* stock;
    int column;
    BassCellJob job{};
    double distances[5] = {};
    int32_t nx = 0, ny = 0, cells = 0;
    int32_t f = 0, g = 0;
    bool sectionOn = false;
    // The last node the plane ran through or missed by a sliver: the cells beside it at the next along index
    // are measured with the plane moved past the node too.
    double nodeShift = 0.0;
    int32_t nodeAlong = -1, nodeAcross = 0;

    double ShiftFor(int32_t across, int32_t along) const {
        return along == nodeAlong && (across == nodeAcross - 1 || across == nodeAcross) ? nodeShift : 0.0;
    }

    bool Valid(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x > nx - 1 || y > ny - 1) return false;
        const int64_t linear = int64_t(y) * nx + x + 1;
        return linear >= 1 && linear <= cells;
    }
    bool RowsLeft() const { return job.openCount > 0; }

    // One cell of the walk; the builder's result, 0 when nothing was handed on.
    int32_t Handle(int32_t across, int32_t along) {
        const double shift = ShiftFor(across, along);
        int32_t x = 0, y = 0;
        WalkCell(view, f, g, across, along, &x, &y);
        if (!Valid(x, y)) return 0;
        int16_t onPlane = 0, onSide = 0;
        if (sectionOn && SectionHidesCell(builder, x, y, &onPlane, &onSide) != 0) return 0;
        EdgeDistancesAt(stock, view, distances, across, along, column, shift);
        // The plane moved past a node may leave this cell beyond its far corner: it then does not cut the
        // cell, whose pieces, built as if it did, would cover the rows of the cell across the node.
        if (shift != 0.0 && distances[1] > view->pitchSin + view->pitchCos + 1e-12) return 0;
        for (int k = 1; k <= 4; ++k)
            distances[k] *= view->scanPixelsPerLength;
        job.distances = distances;
        job.cellLinear = y * nx + x + 1;
        job.cellX = x, job.cellY = y;
        job.acrossIndex = across, job.alongIndex = along;
        job.column = column;
        job.onSectionPlane = onPlane, job.sectionSide = onSide;
        if (CellOffWindow(builder, x, y) == -1) return 0;
        return BuildCellFaces(builder, &job);
    }
};

// The distance of the plane past the cell that decides whether the next cell across is touched too.
double NeighbourDistance(const tagBassView* v, const double d[5]) {
    switch (v->startCorner) {
    case 0:
        return d[2];
    case 1:
        return d[1];
    case 2:
        return d[3];
    case 3:
        return d[4];
    default:
        return 0.0;
    }
}

int EdgeDistancesAt(const SLbass* stock, const tagBassView* view, double d[5], int across, int along, int column,
                    double shift) {
    const double s = view->scanSin, c = view->scanCos;
    const double ps = view->pitchSin, pc = view->pitchCos, most = std::max(ps, pc);
    const double pitch = stock->dTileSize;
    const double e = column * view->scanLengthPerPixel, p = view->cellPhase;
    const bool axis1 = view->cellScanAxis == 1;
    auto place = [&](double v) { return (view->axisView != -1 ? v * pitch + e - p : v * pitch - e + p) + shift; };
    const double a = across, b = along;
    // d2 and d3 of the corners measured from the far node of the start edge.
    auto farSides = [&](double o) {
        if (axis1) {
            d[2] = o <= most ? pc - o : o - pc;
            d[3] = std::fabs(ps - o);
        } else {
            d[2] = std::fabs(pc - o);
            d[3] = o <= most ? ps - o : o - ps;
        }
    };
    switch (view->startCorner) {
    case 0: {
        d[0] = place(axis1 ? b * s - a * c : a * s - b * c);
        d[1] = std::fabs(d[0]);
        const double o = d[0] + ps;
        d[2] = o;
        d[3] = ps + pc - o;
        d[4] = axis1 ? (o <= most ? pc - o : o - pc) : std::fabs(o - pc);
        break;
    }
    case 1: {
        const double o = place(axis1 ? (b + 1) * s - a * c : (a + 1) * s - b * c);
        d[0] = d[1] = o;
        d[4] = ps + pc - o;
        farSides(o);
        break;
    }
    case 2: {
        d[0] = place(axis1 ? (b + 1) * s - (a + 1) * c : (a + 1) * s - (b + 1) * c);
        d[1] = std::fabs(d[0]);
        const double t = d[0] + pc;
        d[3] = t;
        d[2] = ps + pc - t;
        d[4] = std::fabs(ps - t);
        break;
    }
    case 3: {
        d[0] = place(axis1 ? b * s - (a + 1) * c : a * s - (b + 1) * c);
        const double o = std::fabs(d[0]);
        d[1] = o;
        d[4] = ps + pc - o;
        farSides(o);
        break;
    }
    default:
        for (int k = 0; k < 5; ++k)
            d[k] = 0.0;
        break;
    }
    if (std::fabs(d[0]) < 1e-10) d[0] = 0.0;
    for (int k = 1; k <= 4; ++k)
        if (d[k] < 1e-10) d[k] = 0.0;
    return 0;
}

// The plane's reach past cell (i, m), in pixels, with the plane moved by shift.
double ReachAt(const SLbass* stock, const tagBassView* v, int32_t i, int32_t m, int column, double shift) {
    double d[5];
    EdgeDistancesAt(stock, v, d, i, m, column, shift);
    for (int k = 1; k <= 4; ++k)
        d[k] *= v->scanPixelsPerLength;
    return NeighbourDistance(v, d);
}

} // namespace

int CellEdgeDistances(const SLbass* stock, const tagBassView* view, double d[5], int across, int along, int column) {
    if (!stock || !view || !d) return -1;
    return EdgeDistancesAt(stock, view, d, across, along, column, 0.0);
}

int CellOffWindow(const BassColumnBuilder* builder, int cellX, int cellY) {
    const tagBassView* v = builder->view;
    if (std::fabs(v->imageAngle) > 1e-10) return 0;
    const double h = cellX * v->xStep[1] + v->gridOriginWin[1] + cellY * v->yStep[1];
    const double rows[4] = {h, h + v->xStep[1], h + v->xStep[1] + v->yStep[1], h + v->yStep[1]};
    // Corners in the order (x, y), (x + 1, y), (x + 1, y + 1), (x, y + 1); the near one seen from below.
    int near = -1, far = -1;
    switch (v->startCorner) {
    case 0:
        near = 0, far = 2;
        break;
    case 1:
        near = 1, far = 3;
        break;
    case 2:
        near = 2, far = 0;
        break;
    case 3:
        near = 3, far = 1;
        break;
    default:
        return 0;
    }
    if (!v->viewFromBelow) std::swap(near, far);
    const double r1 = rows[near] + v->zPixelsPerStep * 0x1FFFFF, r2 = rows[far];
    const double height = v->view ? v->view->height : 0;
    return std::min(r1, r2) > height || std::max(r1, r2) < 0 ? -1 : 0;
}

int ScanColumnDiagonals(BassColumnBuilder* builder, int column, BassRowSpan* pool) {
    if (!builder || !builder->stock || !builder->view || !pool || !builder->stock->pExt) return -1;
    const tagBassView* v = builder->view;
    const SLbassExt* e = builder->stock->pExt;
    BassRowSpan head{};
    InitRowSpanChain(&head, pool, static_cast<int32_t>(std::trunc(v->imageMin[1])),
                     static_cast<int32_t>(std::trunc(v->imageMax[1])));
    ColumnWalk w{builder, v, builder->stock, column};
    w.job.spanHead = &head;
    w.job.spanTail = &pool[kBassSpanNodes - 1];
    w.job.openCount = 1;
    w.nx = e->nTileCntX, w.ny = e->nTileCntY;
    w.cells = e->nTileCnt > 0 ? e->nTileCnt : e->nTileCntX * e->nTileCntY;
    const bool union_ = (v->flags & 0xC000) != 0;
    w.f = (union_ ? v->unionCellsX : w.nx) - 1;
    w.g = (union_ ? v->unionCellsY : w.ny) - 1;
    w.sectionOn = e->pViewSec && e->pViewSec->mode == 1;
    if (v->countAlong < 0) return 0;
    const double ic = v->scanCos > 1e-10 ? 1.0 / v->scanCos : 0.0;
    const double is = v->scanSin > 1e-10 ? 1.0 / v->scanSin : 0.0;
    const double gLength = column * v->scanLengthPerPixel, p = v->cellPhase, c = e->dInvTileSize;
    const bool axis1 = v->cellScanAxis == 1;
    const bool alongGrid = v->scanCos < 1e-10 || v->scanSin < 1e-10;
    bool metValid = false, haveLast = false;
    int32_t lastAcross = 0, previousAlong = -1;
    // The plane crosses at most a diagonal's worth of cells per along step.
    const int32_t fillLimit = w.nx + w.ny + 2;
    auto keep = [](int32_t rc) { return rc == 0 || rc == -502; };
    for (int32_t m = 0; m <= v->countAlong; ++m) {
        double across;
        if (alongGrid) {
            across = (gLength - p) * c;
            if ((v->axisView == -1) == axis1) across = -across;
        } else {
            double h;
            if (v->axisView == -1)
                h = axis1 ? m * v->pitchSin + p - gLength : m * v->pitchCos - p + gLength;
            else
                h = axis1 ? m * v->pitchSin - p + gLength : m * v->pitchCos + p - gLength;
            if (h < -(axis1 ? v->pitchSin : v->pitchCos)) continue;
            across = h * (axis1 ? ic : is) * c;
        }
        if (!std::isfinite(across) || std::fabs(across) > 1e9) continue;
        int32_t i = static_cast<int32_t>(std::trunc(across));
        int32_t x = 0, y = 0;
        WalkCell(v, w.f, w.g, i, m, &x, &y);
        if (metValid && (x < -1 || x > w.nx + 1 || y < -1 || y > w.ny + 1)) break;
        if (!w.Valid(x, y)) {
            lastAcross = i;
            haveLast = true;
            continue;
        }
        metValid = true;
        if (m > 0 && haveLast && i > lastAcross && m > previousAlong && previousAlong >= 0) {
            const int32_t from = std::max(lastAcross + 1, i - fillLimit);
            for (int32_t j = from; j <= i; ++j) {
                const int32_t rc = w.Handle(j, previousAlong);
                if (!keep(rc)) return rc;
                if (!w.RowsLeft()) return 0;
            }
        }
        int32_t rc = w.Handle(i, m);
        if (!keep(rc)) return rc;
        if (!w.RowsLeft()) return 0;
        const double own = w.ShiftFor(i, m);
        const double reach = ReachAt(w.stock, v, i, m, column, own);
        const double need = v->pitchCosPx;
        const bool touches = axis1 ? reach >= need : reach <= need;
        // A plane through a node, or missing it by a sliver of a pixel, is moved a sliver past it for the
        // cells around the node: the pixel column is a pixel wide, and a wall on the node's grid line is
        // held by the cell across the node, whose faces are only built when the plane runs into the cell,
        // not along its corner.
        bool nearNode = false;
        if (std::fabs(reach - need) <= kNodeSlackPx && v->scanPixelsPerLength > 0) {
            const double h = 1e-3 / v->scanPixelsPerLength;
            const double slope = (ReachAt(w.stock, v, i, m, column, own + h) - reach) / h;
            if (std::fabs(slope) > 1e-12) {
                const double target = axis1 ? need + kNodeSlackPx : need - kNodeSlackPx;
                w.nodeShift = own + (target - reach) / slope;
                w.nodeAlong = m, w.nodeAcross = i + 1;
                nearNode = true;
            }
        }
        if (touches || nearNode) {
            rc = w.Handle(i + 1, m);
            if (nearNode) w.nodeAlong = m + 1;
            if (!keep(rc)) return rc;
            if (!w.RowsLeft()) return 0;
            ++i;
        }
        lastAcross = i;
        haveLast = true;
        previousAlong = m;
    }
    return 0;
}

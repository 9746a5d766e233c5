// Wall thickness along a line: a walk over the tile grid (cell-by-cell traversal in the manner of
// Amanatides and Woo) deciding at each board crossing whether it lies in material, and only where
// the wanted state is met intersecting the line with the surface of the tile crossed.
#include "cutsolid/slbassanalysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

constexpr double kEps = 1e-10;

struct Line {
    qxpos base, dir;
    qxpos At(double t) const { return qxpos{base.x + dir.x * t, base.y + dir.y * t, base.z + dir.z * t}; }
};

// Forward ray against an axis-aligned box (slab method): the first point of the ray inside it.
bool RayEntry(const Line& l, const qxpos& lo, const qxpos& hi, qxpos& entry) {
    double tn = 0, tf = std::numeric_limits<double>::max();
    const double s[3] = {l.base.x, l.base.y, l.base.z}, d[3] = {l.dir.x, l.dir.y, l.dir.z};
    const double a[3] = {lo.x, lo.y, lo.z}, b[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(d[k]) < kEps) {
            if (s[k] < a[k] || s[k] > b[k]) return false;
            continue;
        }
        double t1 = (a[k] - s[k]) / d[k], t2 = (b[k] - s[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tn = std::max(tn, t1);
        tf = std::min(tf, t2);
        if (tn > tf) return false;
    }
    entry = l.At(tn);
    return true;
}

// 1 in material, 0 not, -1 a crossing outside the tile (ends the measurement).
int MaterialAt(const BassBarList& list, int32_t v, double q, double d) {
    size_t i = list.size();
    for (size_t k = 0; k < list.size(); ++k)
        if (BarLevel(list[k]) <= v) i = k;
    if (i == list.size() || i + 1 >= list.size()) return 0;
    const BassBar& lo = list[i];
    const BassBar& up = list[i + 1];
    if (!(lo.aux & BassAux::Up)) return 0;
    if (BarRawWidth(lo) == 1024 && BarRawWidth(up) == 1024) return 1;
    const int64_t k = std::llround(q * 1024.0 / d);
    // Full-width material has no side of its own: a wall that widens to the full width is measured
    // from its lower vertex's side.
    const BassBar& sided = BarWidth(lo) == kBassFullWidth ? up : lo;
    const int64_t kk = (sided.aux & BassAux::Ms) ? k : 1024 - k;
    if (kk > 1024) return -1;
    const int64_t zl = BarLevel(lo), zu = BarLevel(up), wl = BarWidth(lo), wu = BarWidth(up);
    const int64_t limit = zu == zl ? wl : wl + (v - zl) * (wu - wl) / (zu - zl);
    return kk <= limit ? 1 : 0;
}

bool HitInTile(SLbass* s, int32_t column, int32_t row, int32_t a, int32_t b, const Line& l, int mode,
               qxpos& out) {
    SLfacet* mesh = slCreateFacet();
    if (!mesh) return false;
    slCreateSurfaceBass(s, mesh, column, row, a, b);
    const double* table = slGetNrm8ToDoubleTbl();
    double best = std::numeric_limits<double>::max();
    bool found = false;
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (p->count < 3) continue;
        const qxpos &v0 = p->vtx[0], &v1 = p->vtx[1], &v2 = p->vtx[2];
        const qxpos e1{v1.x - v0.x, v1.y - v0.y, v1.z - v0.z}, e2{v2.x - v0.x, v2.y - v0.y, v2.z - v0.z};
        const qxpos n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
        const double nd = n.x * l.dir.x + n.y * l.dir.y + n.z * l.dir.z;
        if (std::fabs(nd) <= kEps) continue;
        const double t = (n.x * (v0.x - l.base.x) + n.y * (v0.y - l.base.y) + n.z * (v0.z - l.base.z)) / nd;
        const qxpos x = l.At(t);
        // Inside the triangle: same side of all three edges (with a small tolerance).
        auto edge = [&](const qxpos& a0, const qxpos& a1) {
            const qxpos ea{a1.x - a0.x, a1.y - a0.y, a1.z - a0.z}, ex{x.x - a0.x, x.y - a0.y, x.z - a0.z};
            const qxpos c{ea.y * ex.z - ea.z * ex.y, ea.z * ex.x - ea.x * ex.z, ea.x * ex.y - ea.y * ex.x};
            return c.x * n.x + c.y * n.y + c.z * n.z;
        };
        const double tol = -1e-9 * (n.x * n.x + n.y * n.y + n.z * n.z);
        if (edge(v0, v1) < tol || edge(v1, v2) < tol || edge(v2, v0) < tol) continue;
        auto decode = [&](const tagfacetpack& pk, double out[3]) {
            const int8_t v[3] = {pk.nx, pk.ny, pk.nz};
            for (int k = 0; k < 3; ++k) {
                out[k] = table ? table[static_cast<uint8_t>(v[k])] : v[k] / 127.0;
                if (std::fabs(out[k]) < kEps) out[k] = 0;
            }
        };
        double pn[3];
        decode(p->pack[0], pn);
        double sdot = l.dir.x * pn[0] + l.dir.y * pn[1] + l.dir.z * pn[2];
        // A face joining two walls (a corner cut across between boards) carries the normals of both,
        // one per vertex: which way it faces is the plane's own normal turned to agree with all three,
        // not the first vertex's wall.
        double sum[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            double vn[3];
            decode(p->pack[k], vn);
            sum[0] += vn[0], sum[1] += vn[1], sum[2] += vn[2];
        }
        const double agree = n.x * sum[0] + n.y * sum[1] + n.z * sum[2];
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const double sl = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
        if (std::fabs(agree) > 1e-6 * nl * sl) sdot = (agree > 0 ? nd : -nd) / nl;
        if (mode == 0 ? !(sdot >= 0) : !(sdot < 0)) continue;
        qxpos dx{x.x - l.base.x, x.y - l.base.y, x.z - l.base.z};
        if (std::fabs(dx.x) < kEps) dx.x = 0;
        if (std::fabs(dx.y) < kEps) dx.y = 0;
        if (std::fabs(dx.z) < kEps) dx.z = 0;
        if (dx.x * l.dir.x + dx.y * l.dir.y + dx.z * l.dir.z < 0) continue;
        const double d2 = dx.x * dx.x + dx.y * dx.y + dx.z * dx.z;
        if (d2 < best) {
            best = d2;
            out = x;
            found = true;
        }
    }
    slDestroyFacet(mesh);
    return found;
}

int32_t LevelOf(double z, double zScale) {
    if (z < 0) return -1;
    const double lv = z * zScale;
    if (lv > kBassTopLevel) return 0x200000;
    return static_cast<int32_t>(std::trunc(lv + 0.5));
}

} // namespace

int slCalcThicknessBass(SLbass* bass, qxpos point, qxpos direction, qxpos* result, int mode) {
    if (!bass || !result || !bass->pExt || !bass->pExt->pBoards) return -1;
    SLbassExt& e = *bass->pExt;
    const double d = bass->dTileSize;
    const int32_t nx = e.nTileCntX, ny = e.nTileCntY;
    qxpos p = slMultiM4x4(point, &bass->mMcInv);
    p = qxpos{p.x - bass->BassOriginInWorld.x, p.y - bass->BassOriginInWorld.y,
              p.z - bass->BassOriginInWorld.z};
    const qxpos dir = slMultiM4x4(direction, &bass->mPostureInv);
    const double len = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
    if (!(len >= kEps)) return -1;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z) || !std::isfinite(dir.x) ||
        !std::isfinite(dir.y) || !std::isfinite(dir.z))
        return -1;
    // A point far outside the grid (a measurement may start anywhere) keeps a cell beyond the grid
    // instead of overflowing the conversion.
    auto toCell = [](double v) {
        return static_cast<int32_t>(std::trunc(std::clamp(v, -2147483648.0, 2147483647.0)));
    };
    auto cell = [&](const qxpos& q, int32_t& c, int32_t& r, int32_t& lv) {
        c = toCell(q.x / d + kEps);
        r = toCell(q.y / d + kEps);
        lv = toCell(e.dZScale * q.z + 0.5);
    };
    int32_t col, row, level;
    cell(p, col, row, level);
    if (p.x < 0 || p.y < 0 || col > nx || row > ny || level < 0 || level > kBassTopLevel) {
        if (mode == 0) return -1;
        qxpos entry;
        if (!RayEntry(Line{p, dir}, qxpos{0, 0, 0}, qxpos{nx * d, ny * d, kBassTopLevel * e.dZStep}, entry))
            return -1;
        p = entry;
        cell(p, col, row, level);
    }
    // Points on the far boundary planes belong to the last column or row.
    col = std::min(col, nx - 1);
    row = std::min(row, ny - 1);
    const Line l{p, dir};
    auto finish = [&](const qxpos& g) {
        const qxpos w{g.x + bass->BassOriginInWorld.x, g.y + bass->BassOriginInWorld.y,
                      g.z + bass->BassOriginInWorld.z};
        *result = slMultiM4x4(w, &bass->mMc);
        return 0;
    };
    qxpos hit;
    const double ux = dir.x / len, uy = dir.y / len, uz = dir.z / len;
    if (std::fabs(uz) > std::sqrt(ux * ux + uy * uy)) {
        // Steep line: when it stays in the start tile down to the bottom (up to the top) plane.
        const double planeZ = dir.z > 0 ? kBassTopLevel * e.dZStep : 0.0;
        const qxpos at = l.At((planeZ - p.z) / dir.z);
        // Floored: a plane point a little below zero lies outside the first row or column.
        if (std::floor(at.x / d) == col && std::floor(at.y / d) == row) {
            const bool down = dir.z < 0;
            if (down ? level == 0 : level == kBassTopLevel) return -1;
            if (HitInTile(bass, col, row, level, down ? 0 : kBassTopLevel, l, mode, hit)) return finish(hit);
            *result = qxpos{0, 0, 0};
            return -1;
        }
    }
    const int g = dir.x > 0 ? 1 : (dir.x < 0 ? -1 : 0);
    const int h = dir.y > 0 ? 1 : (dir.y < 0 ? -1 : 0);
    if ((col >= nx - 1 && (mode == 0 || g > 0)) || (row >= ny - 1 && (mode == 0 || h > 0))) return -1;
    int32_t prev = level;
    bool inMaterial = false;
    const double near = d / 1024.0;
    auto leaveVertically = [&](int32_t crossLevel) {
        // The line leaves the height range inside the tile it is in, before its next crossing: the
        // surface it meets there on its way out (a wall, a floor) is not seen at any crossing.
        if (col >= 0 && col < nx && row >= 0 && row < ny &&
            HitInTile(bass, col, row, prev, crossLevel < 0 ? 0 : kBassTopLevel, l, mode, hit))
            return finish(hit);
        if (mode == 0 && dir.z != 0 && inMaterial) {
            const double z = crossLevel < 0 ? 0.0 : kBassTopLevel / e.dZScale;
            return finish(l.At((z - p.z) / dir.z));
        }
        return -1;
    };
    // A start this close to the plane behind it is walked from the next tile on; the sliver of the
    // start tile before that plane, up to parameter t, is searched first.
    auto sliverHit = [&](double t) {
        if (!(t > 0) || col < 0 || col >= nx || row < 0 || row >= ny) return false;
        const int32_t lv = std::clamp(LevelOf(l.At(t).z, e.dZScale), 0, kBassTopLevel);
        return HitInTile(bass, col, row, prev, lv, l, mode, hit);
    };
    qxpos lastCrossing = p;
    bool rowAdjusted = false;
    for (;;) {
        int32_t targetRow, crossLevel = prev;
        qxpos colCross{};
        if (g != 0) {
            if (g < 0 && std::fabs(col * d - p.x) <= near && col * d <= p.x + near && lastCrossing.x == p.x) {
                if (sliverHit((col * d - p.x) / dir.x)) return finish(hit);
                col += g;
            }
            if (col < 0) return -1;
            const double planeX = g > 0 ? (col + 1) * d : col * d;
            colCross = l.At((planeX - p.x) / dir.x);
            targetRow =
                colCross.y < 0
                    ? -1
                    : (colCross.y > ny * d ? ny + 1 : static_cast<int32_t>(std::trunc(colCross.y / d)));
            crossLevel = LevelOf(colCross.z, e.dZScale);
        } else {
            targetRow = h == 1 ? ny + 1 : -1;
        }
        if (h < 0 && !rowAdjusted && std::fabs(row * d - p.y) <= near) {
            if (sliverHit((row * d - p.y) / dir.y)) return finish(hit);
            --row;
            rowAdjusted = true;
        }
        while (row != targetRow && h != 0) {
            if (row < 0 || row >= ny) return -1;
            const double planeY = h > 0 ? (row + 1) * d : row * d;
            const qxpos rc = l.At((planeY - p.y) / dir.y);
            const int32_t lv = LevelOf(rc.z, e.dZScale);
            if (lv < 0 || lv > kBassTopLevel) return leaveVertically(lv);
            const int32_t boardRow = h > 0 ? row + 1 : row;
            if (boardRow < 0 || boardRow >= ny || col < 0 || col >= nx)
                return mode == 0 && inMaterial ? finish(rc) : -1;
            const int state =
                MaterialAt(e.pBoards->xBoards[BassTileNo(e, col, boardRow)], lv, rc.x - col * d, d);
            if (state < 0) return -1;
            inMaterial = state == 1;
            // Every tile the line passes is intersected, whatever the state at its far crossing: a
            // line can enter and leave a ledge or a rib narrower than a tile between two crossings.
            if (HitInTile(bass, col, row, prev, lv, l, mode, hit)) return finish(hit);
            row += h;
            prev = lv;
            lastCrossing = rc;
            const int32_t nextBoardRow = h > 0 ? row + 1 : row;
            if (nextBoardRow < 0 || nextBoardRow >= ny) return mode == 0 && inMaterial ? finish(rc) : -1;
        }
        if (g == 0) return mode == 0 && inMaterial ? finish(lastCrossing) : -1;
        if (targetRow < 0 || targetRow > ny) return -1;
        if (crossLevel < 0 || crossLevel > kBassTopLevel) return leaveVertically(crossLevel);
        const int32_t boardCol = g > 0 ? col + 1 : col;
        if (boardCol >= 0 && boardCol < nx && targetRow < ny) {
            const int state = MaterialAt(e.pBoards->yBoards[BassTileNo(e, boardCol, targetRow)], crossLevel,
                                         colCross.y - targetRow * d, d);
            if (state < 0) return -1;
            inMaterial = state == 1;
            if (HitInTile(bass, col, std::min(targetRow, ny - 1), prev, crossLevel, l, mode, hit))
                return finish(hit);
        } else {
            inMaterial = false;
        }
        prev = crossLevel;
        col += g;
        row = targetRow;
        lastCrossing = colCross;
        const int32_t nextBoardCol = g > 0 ? col + 1 : col;
        if (nextBoardCol < 0 || nextBoardCol >= nx || row < 0 || row >= ny) break;
    }
    return mode == 0 && inMaterial ? finish(lastCrossing) : -1;
}

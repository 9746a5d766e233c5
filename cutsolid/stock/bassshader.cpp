// Triangle set-up of the board rasteriser: fixed-point conversion, range rejection,
// tile filter and classification; the board scans themselves are in bassscan.cpp.
#include "cutsolid/stock/bassshader.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cutsolid/slcollision.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/shadebuffer.h"

namespace {

// Fixed-point conversion; positions far outside the grid are clamped so that the
// conversion stays defined (they are rejected or clipped afterwards anyway).
int32_t ToFixed(double v) {
    // The limits come before the cast because converting an out-of-range double to int32_t is
    // undefined; NaN fails both comparisons and so reaches its own test. 2.6 becomes 3, while -1.2
    // becomes 0, since -0.7 is cut towards zero.
    const double r = v + 0.5;
    if (r >= 1073741824.0) return 1073741824;
    if (r <= -1073741824.0) return -1073741824;
    if (std::isnan(r)) return 0;
    return static_cast<int32_t>(r); // truncates, like std::trunc
}

} // namespace

// The sub-tile bounds use the scale of the fixed-point X and Y, so end column 10 becomes 10240.
// The filter chain is borrowed and has to outlive the shader.
BassShader::BassShader(int32_t mode, int32_t firstColumn, int32_t firstRow, int32_t endColumn, int32_t endRow,
                       BassSpanCallback spans, ShadeTileQuad* filter)
    : nMode(mode), nTileX0(firstColumn), nTileY0(firstRow), nTileX1(endColumn), nTileY1(endRow),
      nSubX0(firstColumn * 1024), nSubY0(firstRow * 1024), nSubX1(endColumn * 1024), nSubY1(endRow * 1024),
      fnSpans(std::move(spans)), pFilter(filter) {}

BassShader::~BassShader() = default;

// ShadeTriangle keeps the buffer on its stack and reuses it, so the callback has to use or copy
// the arrays before it returns. It is called even when count is 0.
void BassShader::FlushSpans(SLbass* stock, ShadeBuffer& buf) const {
    fnSpans(stock, buf.count, buf.z, buf.w, buf.rec, buf.column, buf.row);
    buf.count = 0;
}

// Tells whether the triangle meets, in plan, edge 0-1 or edge 0-3 of some quad in the chain. An
// empty chain gives false, which is why ShadeTriangle tests pFilter first.
bool BassShader::FilterTouches(const int32_t X[3], const int32_t Y[3]) const {
    double minX = X[0], maxX = X[0], minY = Y[0], maxY = Y[0];
    for (int i = 1; i < 3; ++i) {
        minX = std::fmin(minX, X[i]), maxX = std::fmax(maxX, X[i]);
        minY = std::fmin(minY, Y[i]), maxY = std::fmax(maxY, Y[i]);
    }
    const double px[3] = {double(X[0]), double(X[1]), double(X[2])};
    const double py[3] = {double(Y[0]), double(Y[1]), double(Y[2])};
    auto dist = [&](int i, int j) { return std::hypot(px[i] - px[j], py[i] - py[j]); };
    const double d01 = dist(0, 1), d12 = dist(1, 2), d20 = dist(2, 0);
    // A triangle that is a segment in plan view counts as its longest side.
    int segA = -1, segB = -1;
    // With vertices at x = 0, 1024 and 2048 on one row, d12 + d01 - d20 is 0, so side 0-2 stands
    // for the triangle. Three coincident vertices also land here, as a segment of no length.
    if (d12 + d01 - d20 <= 1e-10)
        segA = 0, segB = 2;
    else if (d20 + d12 - d01 <= 1e-10)
        segA = 0, segB = 1;
    else if (d20 + d01 - d12 <= 1e-10)
        segA = 1, segB = 2;

    bool touched = false;
    for (const ShadeTileQuad* q = pFilter; q; q = q->next) {
        if (!(q->box[3] >= minX && q->box[4] >= minY && q->box[0] <= maxX && q->box[1] <= maxY)) continue;
        const qxpos& c0 = q->corners[0];
        const qxpos& c1 = q->corners[1];
        const qxpos& c3 = q->corners[3];
        if (segA >= 0) {
            SLg2lseg seg{}, bottom{}, left{};
            slG2BuildLSeg2Vrtx(&seg, px[segA], py[segA], px[segB], py[segB]);
            slG2BuildLSeg2Vrtx(&bottom, c0.x, c0.y, c1.x, c1.y);
            slG2BuildLSeg2Vrtx(&left, c0.x, c0.y, c3.x, c3.y);
            for (const SLg2lseg* edge : {&bottom, &left}) {
                SLg2sol sol{};
                slG2SolLSegXLSeg(&seg, edge, &sol, 100);
                if (sol.code == 0 || sol.code == 1001) touched = true;
            }
            continue;
        }
        qxpos a{px[0], py[0], 0}, b{px[1], py[1], 0}, c{px[2], py[2], 0};
        qxpos p0{c0.x, c0.y, 0}, p1{c1.x, c1.y, 0}, p3{c3.x, c3.y, 0};
        // Cheap bounds test before the exact one. It takes edge 0-1 as running along x at c0.y,
        // with c1 to the right of c0.
        if (minX <= c1.x && minY <= c0.y && c0.x <= maxX && c0.y <= maxY &&
            slCollision2DTriXSeg(&p0, &p1, &a, &b, &c) != 0)
            touched = true;
        if (minX <= c0.x && minY <= c3.y && c0.x <= maxX && c0.y <= maxY &&
            slCollision2DTriXSeg(&p0, &p3, &a, &b, &c) != 0)
            touched = true;
    }
    return touched;
}

void BassShader::ShadeTriangle(SLbass* stock, const qxpos pos[3], const qxpos nrm[3], int32_t colour,
                               int32_t flags) const {
    const SLbassExt* e = stock->pExt;
    const qxpos& o = stock->BassOriginInBody;
    int32_t X[3], Y[3], Z[3];
    for (int i = 0; i < 3; ++i) {
        // With dInvTileSize 0.5, a point 3 units from the origin in x gives 1536, the middle of
        // column 1.
        X[i] = ToFixed((pos[i].x - o.x) * e->dInvTileSize * 1024.0);
        Y[i] = ToFixed((pos[i].y - o.y) * e->dInvTileSize * 1024.0);
        Z[i] = ToFixed((pos[i].z - o.z) * e->dZScale);
    }
    // All three vertices must lie strictly beyond the same bound, so a triangle exactly on the
    // window's edge stays in.
    if ((X[0] > nSubX1 && X[1] > nSubX1 && X[2] > nSubX1) ||
        (X[0] < nSubX0 && X[1] < nSubX0 && X[2] < nSubX0) ||
        (Y[0] > nSubY1 && Y[1] > nSubY1 && Y[2] > nSubY1) ||
        (Y[0] < nSubY0 && Y[1] < nSubY0 && Y[2] < nSubY0))
        return;
    if (pFilter && !FilterTouches(X, Y)) return;
    // The division truncates towards zero, so -100 / 1024 is 0, not -1; the margin of 3 tiles
    // absorbs this too.
    if (pMask) {
        // Spans land within a tile (two at a wall on a tile boundary) of the triangle's box.
        const int32_t c0 = std::min({X[0], X[1], X[2]}) / 1024 - 3,
                      c1 = std::max({X[0], X[1], X[2]}) / 1024 + 3;
        const int32_t r0 = std::min({Y[0], Y[1], Y[2]}) / 1024 - 3,
                      r1 = std::max({Y[0], Y[1], Y[2]}) / 1024 + 3;
        if (!AnyWanted(c0, c1, r0, r1)) return;
    }

    ShadeBuffer buf;
    buf.count = 0;
    buf.colour = static_cast<uint8_t>(colour & 0xFF);
    buf.curved = static_cast<uint8_t>(flags & 64);

    // Differences are taken in double because two clamped coordinates can lie 2147483648 apart,
    // one more than int32_t holds.
    const double ux = double(X[1]) - X[0], uy = double(Y[1]) - Y[0], uz = double(Z[1]) - Z[0];
    const double vx = double(X[2]) - X[0], vy = double(Y[2]) - Y[0], vz = double(Z[2]) - Z[0];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len > 0.0) {
        nx /= len, ny /= len, nz /= len;
        ShadeFacing facing = ShadeFacing::Wall;
        // The sign of nz follows the winding in plan: (0,0), (1024,0), (0,1024) makes it positive
        // and so Up.
        if (!(std::fabs(nz) < 1e-10)) facing = nz > 0 ? ShadeFacing::Up : ShadeFacing::Down;
        auto sideOf = [](double c) {
            if (std::fabs(c) < 1e-10) return ShadeSide::None;
            return c < 0 ? ShadeSide::Ps : ShadeSide::Ms;
        };
        for (int i = 0; i < 3; ++i) {
            buf.iv[i] = {X[i], Y[i], Z[i]};
            buf.nv[i] = nrm[i];
        }
        buf.facing = facing;
        buf.side = sideOf(nx);
        ShadeXBoards(stock, buf);
        // The X pass gets buf by non-const reference, so its inputs are set again instead of
        // relying on what that pass left. The count is not reset, which keeps spans still waiting
        // for the final flush.
        for (int i = 0; i < 3; ++i) {
            buf.iv[i] = {X[i], Y[i], Z[i]};
            buf.nv[i] = nrm[i];
        }
        buf.facing = facing;
        buf.side = sideOf(ny);
        ShadeYBoards(stock, buf);
    }
    FlushSpans(stock, buf);
}

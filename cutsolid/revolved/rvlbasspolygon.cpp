// The dexel stock as a coarse quad mesh: a height field over the plan cells, drawn while a view is
// dragged and handed to the machine model.
#include <algorithm>
#include <cmath>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "cutsolid/stock/bassext.h"

namespace {

// The quad count stays near this whatever the stock's resolution.
constexpr long kQuadBudget = 3000;

struct Sample {
    bool filled = false;
    double x = 0, y = 0, z = 0;
    int colour = 0;
};

Sample CellSample(const SLbass& s, int col, int row) {
    const SLbassExt& e = *s.pExt;
    Sample c;
    c.x = s.BassOriginInBody.x + col * s.dTileSize;
    c.y = s.BassOriginInBody.y + row * s.dTileSize;
    c.z = s.BassOriginInBody.z;
    const size_t no = static_cast<size_t>(BassTileNo(e, col, row));
    const BassBarList* list = &e.pBoards->yBoards[no];
    if (list->empty()) list = &e.pBoards->xBoards[no];
    if (list->empty()) return c;
    const BassBar* top = &list->front();
    for (const BassBar& b : *list)
        if (BarLevel(b) > BarLevel(*top)) top = &b;
    c.filled = true;
    c.z += BarLevel(*top) * e.dZStep;
    c.colour = top->colU;
    return c;
}

} // namespace

long slCnvBassToPolygon4(tagSLpolygon4* list, SLbass* stock, long mode) {
    if (list == nullptr || stock == nullptr || stock->pExt == nullptr || stock->pExt->pBoards == nullptr)
        return -1;
    const SLbassExt& e = *stock->pExt;
    const long nx = e.nTileCntX, ny = e.nTileCntY;
    if (nx <= 0 || ny <= 0) return -1;
    long sx = 1, sy = 1, bx = nx, by = ny;
    if (nx * ny > kQuadBudget) {
        const double a = std::sqrt(static_cast<double>(nx) * kQuadBudget / static_cast<double>(ny));
        bx = static_cast<long>(a + 0.5);
        by = static_cast<long>(a * static_cast<double>(ny) / static_cast<double>(nx) + 0.5);
        while (2 * ((bx + 1) * by + bx) > kQuadBudget) {
            if (bx > 1) {
                --bx;
                if (by > 1) --by;
            } else if (by > 1) {
                --by;
            } else {
                return -1;
            }
        }
        sx = static_cast<long>(static_cast<double>(nx) / static_cast<double>(bx) + 1.0);
        sy = static_cast<long>(static_cast<double>(ny) / static_cast<double>(by) + 1.0);
    }
    long next = 0;
    int colour = 0;
    bool counting = true;
    auto put = [&](const Sample& p0, const Sample& p1, const Sample& p2, const Sample& p3, double z0,
                   double z1, double z2, double z3) {
        if (counting) {
            ++next;
            return;
        }
        tagSLpoly4form form{};
        const Sample* p[4] = {&p0, &p1, &p2, &p3};
        const double z[4] = {z0, z1, z2, z3};
        for (int k = 0; k < 4; ++k) {
            form.vertex[k][0] = static_cast<float>(p[k]->x);
            form.vertex[k][1] = static_cast<float>(p[k]->y);
            form.vertex[k][2] = static_cast<float>(z[k]);
        }
        slSetFormPolygon4(list, next++, &form, colour, mode);
    };
    // A bar much longer than wide has more walls along its long edges than the block count leaves room
    // for; the quads are counted first so that the far end is not dropped.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            const long capacity = std::max(2 * ((bx + 1) * by + bx) + 10, next);
            // Without its array the list is left empty: a count with no array behind it would send a
            // caller that draws the list anyway through a null array.
            if (slResetPolygon4(list, capacity) != 0) return -6;
            counting = false;
            next = 0;
            colour = 0;
        }
        for (long f = 0; f < nx; f += sx) {
            const long g = std::min(f + sx, nx - 1);
            for (long l = 0; l < ny; l += sy) {
                const long d = std::min(l + sy, ny - 1);
                const Sample c[4] = {CellSample(*stock, static_cast<int>(f), static_cast<int>(l)),
                                     CellSample(*stock, static_cast<int>(g), static_cast<int>(l)),
                                     CellSample(*stock, static_cast<int>(g), static_cast<int>(d)),
                                     CellSample(*stock, static_cast<int>(f), static_cast<int>(d))};
                for (const Sample& s : c)
                    if (s.filled) colour = s.colour;
                const double zf = stock->BassOriginInBody.z;
                // Positions only come from the corner's column and row; heights are passed apart.
                if (c[0].filled || c[1].filled || c[2].filled || c[3].filled) {
                    put(c[0], c[1], c[2], c[3], c[0].z, c[1].z, c[2].z, c[3].z);
                    put(c[3], c[2], c[1], c[0], zf, zf, zf, zf);
                }
                if (f == 0 && c[0].filled && c[3].filled) put(c[0], c[3], c[3], c[0], c[0].z, c[3].z, zf, zf);
                if (g == nx - 1 && c[1].filled && c[2].filled)
                    put(c[1], c[1], c[2], c[2], c[1].z, zf, zf, c[2].z);
                if (l == 0 && c[0].filled && c[1].filled) put(c[0], c[0], c[1], c[1], c[0].z, zf, zf, c[1].z);
                if (d == ny - 1 && c[2].filled && c[3].filled)
                    put(c[3], c[2], c[2], c[3], c[3].z, c[2].z, zf, zf);
            }
        }
    }
    // Into world directions: corners as points, normals by the rotation alone.
    const tagSLm4x4s& m = stock->mPosture;
    for (int32_t q = 0; q < list->count; ++q) {
        tagSLpoly4& quad = list->quads[q];
        for (auto& v : quad.vertex) {
            const qxpos w = slMultiM4x4(qxpos{v[0], v[1], v[2]}, &m);
            v[0] = static_cast<float>(w.x), v[1] = static_cast<float>(w.y), v[2] = static_cast<float>(w.z);
        }
        float* n = quad.normal;
        const double r[3] = {n[0] * m.m[0][0] + n[1] * m.m[1][0] + n[2] * m.m[2][0],
                             n[0] * m.m[0][1] + n[1] * m.m[1][1] + n[2] * m.m[2][1],
                             n[0] * m.m[0][2] + n[1] * m.m[1][2] + n[2] * m.m[2][2]};
        for (int k = 0; k < 3; ++k)
            n[k] = static_cast<float>(r[k]);
    }
    return 0;
}

/*
 * Reflects rasterised spans into the other quadrants, and turns a board element into its two end
 * points in space. The mirrors rewrite their arrays in place, with the board bit of the lower
 * record choosing the arithmetic. Each tests for the mirror line before its first write, so a
 * rejected span stays intact.
 */
#include "cutsolid/stock/bassmirror.h"

#include "cutsolid/stock/bassext.h"

namespace {

void FlipSides(tagNrm8x2s recs[2]) {
    const bool lowerWasMs = recs[0].aux & BassAux::Ms;
    recs[0].aux ^= BassAux::Ms;
    // A lower end without Ms forces the bit on in the upper end instead of toggling it, so both
    // ends leave with Ms.
    if (lowerWasMs)
        recs[1].aux ^= BassAux::Ms;
    else
        recs[1].aux |= BassAux::Ms;
}

void Negate(tagNrm8x2s recs[2], int component) {
    for (int e = 0; e < 2; ++e) {
        recs[e].nrmU[component] = static_cast<int8_t>(-recs[e].nrmU[component]);
        recs[e].nrmL[component] = static_cast<int8_t>(-recs[e].nrmL[component]);
    }
}

bool IsXBoard(const tagNrm8x2s recs[2]) {
    return recs[0].aux & BassAux::XBoard;
}

} // namespace

bool MirrorSpanX(int32_t cx, int32_t /*cy*/, int32_t cx2, int32_t /*cy2*/, int32_t columns[2],
                 int32_t /*rows*/[2], tagNrm8x2s recs[2]) {
    if (IsXBoard(recs)) {
        FlipSides(recs);
        // Along an X board columns count cells: with cx = 10, cell 12 becomes 7 and cell 10
        // becomes 9. Y boards stand on grid lines, where 12 becomes 8 and 10 stays put.
        for (int e = 0; e < 2; ++e)
            columns[e] = cx2 - 1 - columns[e];
    } else {
        if (columns[0] == cx) return false;
        for (int e = 0; e < 2; ++e)
            columns[e] = cx2 - columns[e];
    }
    Negate(recs, 0);
    return true;
}

bool MirrorSpanY(int32_t /*cx*/, int32_t cy, int32_t /*cx2*/, int32_t cy2, int32_t /*columns*/[2],
                 int32_t rows[2], tagNrm8x2s recs[2]) {
    if (IsXBoard(recs)) {
        if (rows[0] == cy) return false;
        for (int e = 0; e < 2; ++e)
            rows[e] = cy2 - rows[e];
    } else {
        FlipSides(recs);
        for (int e = 0; e < 2; ++e)
            rows[e] = cy2 - 1 - rows[e];
    }
    Negate(recs, 1);
    return true;
}

bool MirrorSpanXY(int32_t cx, int32_t cy, int32_t cx2, int32_t cy2, int32_t columns[2], int32_t rows[2],
                  tagNrm8x2s recs[2]) {
    if (IsXBoard(recs)) {
        if (rows[0] == cy) return false;
        // One flip serves both axes, because a board runs along only one of them.
        FlipSides(recs);
        for (int e = 0; e < 2; ++e) {
            columns[e] = cx2 - 1 - columns[e];
            rows[e] = cy2 - rows[e];
        }
    } else {
        if (columns[0] == cx) return false;
        FlipSides(recs);
        for (int e = 0; e < 2; ++e) {
            columns[e] = cx2 - columns[e];
            rows[e] = cy2 - 1 - rows[e];
        }
    }
    Negate(recs, 0);
    Negate(recs, 1);
    return true;
}

int BassBarSegment(const SLbass* stock, const BassBar& element, qxpos* first, qxpos* second, qxpos corner) {
    const double d = stock->dTileSize;
    const int32_t w = BarRawWidth(element);
    const double z = corner.z + BarLevel(element) * stock->pExt->dZStep;
    double from = 0.0, to = d;
    // With dTileSize 8, dSubSize 0.5 and width 4, an Ms element covers 0 to 2, another one 6 to 8.
    if (w < kBassMarkedFull) {
        if (element.aux & BassAux::Ms)
            to = w * stock->dSubSize;
        else
            from = d - w * stock->dSubSize;
    }
    const bool x = element.aux & BassAux::XBoard;
    *first = x ? qxpos{corner.x + from, corner.y, z} : qxpos{corner.x, corner.y + from, z};
    *second = x ? qxpos{corner.x + to, corner.y, z} : qxpos{corner.x, corner.y + to, z};
    return 0;
}

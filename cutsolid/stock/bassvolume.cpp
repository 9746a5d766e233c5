// Volume, centre of gravity, surface area and cut volume of the stock, measured on its boards.
#include "cutsolid/stock/bassvolume.h"

#include <algorithm>
#include <cmath>

namespace {

// Calls fn(lower, upper) for every pair of consecutive vertices of every material run.
template <class Fn> void ForEachRunSegment(const BassBarList& list, Fn&& fn) {
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        if (!(list[i].aux & BassAux::Up)) {
            ++i;
            continue;
        }
        size_t j = i + 1;
        for (; j < n; ++j) {
            fn(list[j - 1], list[j]);
            if (!(list[j].aux & BassAux::Up)) break;
        }
        i = j + 1;
    }
}

// Adds fn(board list, x0, y0, isXBoard) over every tile of the grid.
template <class Fn> void ForEachBoard(const SLbass* bass, Fn&& fn) {
    const SLbassExt* e = bass->pExt;
    if (!e || !e->pBoards) return;
    const double d = bass->dTileSize;
    for (int32_t c = 0; c < e->nTileCntX; ++c) {
        for (int32_t r = 0; r < e->nTileCntY; ++r) {
            const int32_t t = BassTileNo(*e, c, r);
            const double x0 = bass->BassOriginInBody.x + c * d;
            const double y0 = bass->BassOriginInBody.y + r * d;
            fn(e->pBoards->xBoards[t], x0, y0, true);
            fn(e->pBoards->yBoards[t], x0, y0, false);
        }
    }
}

// A run top and the next run's bottom at the same level, joined by a step.
bool IsStep(const BassBar& top, const BassBar& next) {
    return (top.aux & BassAux::Step) && (next.aux & BassAux::Up) && !(next.aux & BassAux::Low) &&
           BarLevel(top) == BarLevel(next);
}

// Width of the horizontal face of a step: the parts of the board covered on one side only.
int32_t StepLedge(const BassBar& below, const BassBar& above) {
    auto span = [](const BassBar& b, int32_t& from, int32_t& to) {
        const int32_t w = BarWidth(b);
        const bool ms = w == kBassFullWidth || (b.aux & BassAux::Ms);
        from = ms ? 0 : kBassFullWidth - w;
        to = ms ? w : kBassFullWidth;
    };
    int32_t a0, a1, b0, b1;
    span(below, a0, a1);
    span(above, b0, b1);
    const int32_t overlap = std::max(0, std::min(a1, b1) - std::max(a0, b0));
    return (a1 - a0) + (b1 - b0) - 2 * overlap;
}

double Decode(int8_t v) {
    return v == -128 ? 0.0 : std::round(v / 127.0 * 1000.0) / 1000.0;
}

} // namespace

double BassBoardArea(const BassBarList& list) {
    // Walk each run from its bottom (Up) to the first vertex without Up, by the trapezoid rule.
    double sum = 0.0;
    const size_t n = list.size();
    size_t i = 0;
    while (i < n) {
        if (!(list[i].aux & BassAux::Up)) {
            ++i;
            continue;
        }
        double z0 = BarLevel(list[i]);
        double w0 = BarWidth(list[i]);
        size_t j = i + 1;
        for (; j < n; ++j) {
            const double z = BarLevel(list[j]);
            const double w = BarWidth(list[j]);
            sum += (z - z0) * (w + w0) * 0.5;
            z0 = z;
            w0 = w;
            if (!(list[j].aux & BassAux::Up)) break;
        }
        i = j + 1;
    }
    return sum;
}

double slBassSizeToVolume(const SLbass* bass, double size) {
    if (!bass || !bass->pExt) return 0.0;
    return size * bass->dSubSize * bass->pExt->dZStep * bass->dTileSize * 0.5;
}

double slVolumeBass(const SLbass* bass) {
    if (!bass) return -1.0;
    double total = 0.0;
    ForEachBoard(bass, [&](const BassBarList& list, double, double, bool) { total += BassBoardArea(list); });
    return slBassSizeToVolume(bass, total);
}

double slGetTileBassSize(const SLbass* bass, int tileNo) {
    if (!bass || !bass->pExt || !bass->pExt->pBoards) return 0.0;
    const SLbassExt* e = bass->pExt;
    if (tileNo < 1 || tileNo > e->nTileCnt) return 0.0;
    return BassBoardArea(e->pBoards->xBoards[tileNo]) + BassBoardArea(e->pBoards->yBoards[tileNo]);
}

int slInitSubtSizeBass(SLbass* bass) {
    if (!bass || !bass->pExt) return -1;
    bass->pExt->bCutCount = 1;
    bass->pExt->dCutTotal = 0.0;
    return 0;
}

int slGetBassCutVolume(SLbass* bass, double* volume) {
    if (!bass || !bass->pExt || !volume) return -1;
    *volume = slBassSizeToVolume(bass, bass->pExt->dCutTotal);
    bass->pExt->bCutCount = 0;
    return 0;
}

qxpos slGravityBass(const SLbass* bass) {
    // Centroid of the board polygons: each trapezoid between two run vertices lies on its
    // board, the X board on the tile's lower Y edge and the Y board on its lower X edge.
    if (!bass || !bass->pExt) return {0, 0, 0};
    const double d = bass->dTileSize;
    const double sub = bass->dSubSize;
    const double zs = bass->pExt->dZStep;
    double area = 0.0;
    qxpos moment{0, 0, 0};
    ForEachBoard(bass, [&](const BassBarList& list, double x0, double y0, bool xBoard) {
        ForEachRunSegment(list, [&](const BassBar& lo, const BassBar& hi) {
            const double h = BarLevel(hi) - BarLevel(lo);
            const double w0 = BarWidth(lo), w1 = BarWidth(hi);
            const double a = h * (w0 + w1) * 0.5;
            if (!(a > 0.0)) return;
            const double zc = BarLevel(lo) + h * (w0 + 2.0 * w1) / (3.0 * (w0 + w1));
            const double sc = h * (w0 * w0 + w0 * w1 + w1 * w1) / (6.0 * a) * sub;
            // A full-width vertex has no side of its own: a wall rising from (or to) the full width
            // is measured from its partial vertex's side.
            const BassBar& sided = BarWidth(lo) == kBassFullWidth ? hi : lo;
            const bool fromMinus = (sided.aux & BassAux::Ms) != 0;
            const double along = fromMinus ? sc : d - sc;
            const double px = xBoard ? x0 + along : x0;
            const double py = xBoard ? y0 : y0 + along;
            area += a;
            moment.x += a * px;
            moment.y += a * py;
            moment.z += a * (bass->BassOriginInBody.z + zc * zs);
        });
    });
    if (!(area > 0.0)) return {0, 0, 0};
    return {moment.x / area, moment.y / area, moment.z / area};
}

double slSurfaceBass(const SLbass* bass) {
    // Each board sees a face of normal n through its section; a face is shared between
    // the two board families in proportion to how squarely each cuts it, so that
    // horizontal faces count half on each and walls parallel to a board count only
    // on the other family.
    if (!bass || !bass->pExt) return 0.0;
    const double d = bass->dTileSize;
    const double sub = bass->dSubSize;
    const double zs = bass->pExt->dZStep;
    double total = 0.0;
    ForEachBoard(bass, [&](const BassBarList& list, double, double, bool xBoard) {
        size_t i = 0;
        const size_t n = list.size();
        bool stepBelow = false; // the run starts on a step whose ledge is counted already
        while (i < n) {
            if (!(list[i].aux & BassAux::Up)) {
                ++i;
                stepBelow = false;
                continue;
            }
            if (!stepBelow) total += 0.5 * BarWidth(list[i]) * sub * d; // bottom face
            stepBelow = false;
            size_t j = i + 1;
            for (; j < n; ++j) {
                const BassBar& lo = list[j - 1];
                const BassBar& hi = list[j];
                const double dz = (BarLevel(hi) - BarLevel(lo)) * zs;
                const double dw = (BarWidth(hi) - BarWidth(lo)) * sub;
                if (dz == 0.0) {
                    total += 0.5 * std::fabs(dw) * d; // horizontal step
                } else if (!(BarWidth(lo) == kBassFullWidth && BarWidth(hi) == kBassFullWidth)) {
                    const double len = std::hypot(dz, dw);
                    double nx = Decode(lo.nrmU[0]), ny = Decode(lo.nrmU[1]), nz = Decode(lo.nrmU[2]);
                    double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
                    if (!(nl > 0.0)) {
                        // No stored normal: take the section's own, with no component across the board.
                        nx = xBoard ? dz / len : 0.0;
                        ny = xBoard ? 0.0 : dz / len;
                        nz = dw / len;
                        nl = 1.0;
                    }
                    nx /= nl, ny /= nl;
                    const double across = xBoard ? ny : nx; // component along the tile's other axis
                    const double along = xBoard ? nx : ny;
                    const double qOwn = std::sqrt(std::fmax(0.0, 1.0 - across * across));
                    const double qOther = std::sqrt(std::fmax(0.0, 1.0 - along * along));
                    const double norm = qOwn * qOwn + qOther * qOther;
                    if (norm > 0.0) total += len * d * qOwn / norm;
                }
                if (!(hi.aux & BassAux::Up)) {
                    if (j + 1 < n && IsStep(hi, list[j + 1])) {
                        // Only the ledge is a face: where one side of the step has material and the
                        // other has not.
                        total += 0.5 * StepLedge(hi, list[j + 1]) * sub * d;
                        stepBelow = true;
                    } else {
                        total += 0.5 * BarWidth(hi) * sub * d; // top face
                    }
                    break;
                }
            }
            i = j + 1;
        }
    });
    return total;
}

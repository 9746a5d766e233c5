// Tile-level services: pitch for a range, the tiles' box, and expansion onto a larger grid.
#include "cutsolid/stock/bassext.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"

namespace {

// The grid set-up refuses more than this many tiles along a side, so a larger shift can never fit;
// bounding it keeps the shift and the shifted tile counts within 32 bits.
constexpr double kMaxTileShift = 0x3FFFFFFF;

// Copies one board list onto the expanded grid, re-quantising its levels. Vertices
// of different source levels that land on one new level are merged; a run squeezed
// to nothing disappears.
void CopyRequantised(const BassBarList& src, BassBarList& out, double srcStep, double shift,
                     double newScale) {
    out.clear();
    out.reserve(src.size());
    int32_t lastSrc = -1;
    int32_t lastNew = -1;
    bool merged = false;
    auto finishMerged = [&](int32_t nextLevel) {
        BassBar& b = out.back();
        if (b.aux & (BassAux::Up | BassAux::Low)) return;
        const bool hadStep = b.aux & BassAux::Step;
        out.pop_back();
        if (hadStep && !out.empty() && (out.back().aux & BassAux::Step) && BarLevel(out.back()) == nextLevel)
            out.back().aux &= static_cast<uint8_t>(~BassAux::Step);
    };
    for (const BassBar& v : src) {
        const int32_t sl = BarLevel(v);
        const double h = std::trunc((sl * srcStep + shift) * newScale + 0.5);
        const int32_t level = static_cast<int32_t>(std::clamp(h, 0.0, static_cast<double>(kBassTopLevel)));
        if (!out.empty() && sl != lastSrc && level == lastNew) {
            BassBar& b = out.back();
            int32_t w = BarRawWidth(b);
            if ((b.aux & BassAux::Ms) != (v.aux & BassAux::Ms))
                w = kBassFullWidth;
            else if (w < kBassFullWidth)
                w = std::max(w, BarRawWidth(v));
            b.bz = BarCode(w, level);
            b.colU = v.colU;
            std::copy(v.nrmU, v.nrmU + 3, b.nrmU);
            b.aux = static_cast<uint8_t>((b.aux & ~BassAux::Up) | (v.aux & BassAux::Up));
            merged = true;
        } else {
            if (merged) {
                finishMerged(level);
                merged = false;
            }
            BassBar n = v;
            n.bz = BarCode(BarRawWidth(v), level);
            out.push_back(n);
            lastNew = level;
        }
        lastSrc = sl;
    }
    if (merged && !out.empty()) finishMerged(-1);
}

} // namespace

long slCalcTileSizeBass(const qxpos* min, const qxpos* max, long level, double item0, double* out) {
    if (!min || !max || !out) return -1;
    const double a = (max->y - min->y) * (max->x - min->x) + 1.0;
    const double pitch = a < 0.0 ? 0.0 : std::sqrt(a / (item0 * 1000000.0 * 0.03125));
    *out = pitch / BassLevelFactor(level);
    return 0;
}

void slBuildBassTileState(const SLbass* bass, tagBitmem* bits) {
    if (!bass || !bass->pExt || !bits) return;
    const SLbassExt* e = bass->pExt;
    slBuildBitmem(bits, (e->nTileCntY + 1) * e->nTileCntX + 2);
}

long slGetBassTileSizeInBody(const SLbass* bass, qxpos& min, qxpos& max) {
    if (!bass || !bass->pExt) return -1;
    const SLbassExt* e = bass->pExt;
    min = bass->BassOriginInBody;
    max = {min.x + e->nTileCntX * bass->dTileSize, min.y + e->nTileCntY * bass->dTileSize,
           min.z + 2097151.0 * e->dZStep};
    return 0;
}

SLbass* slBassTileExpand(const SLbass* src, qxpos from, qxpos* to) {
    if (!src || !src->pExt || !to || !(src->dTileSize > 0.0)) return nullptr;
    const SLbassExt* se = src->pExt;
    const double d = src->dTileSize;
    const qxpos o = src->BassOriginInBody;
    const double fu = std::floor((from.x - o.x) / d);
    const double fw = std::floor((from.y - o.y) / d);
    // Every source tile is written at its shifted place, so the new range must
    // hold all of them. A start more tiles away than any grid can count (or not a
    // number) is refused before the shift is converted to a tile index.
    if (!(fu <= 0.0 && fw <= 0.0) || fu < -kMaxTileShift || fw < -kMaxTileShift) return nullptr;
    const auto u = static_cast<int32_t>(fu);
    const auto w = static_cast<int32_t>(fw);
    const qxpos start{o.x + u * d, o.y + w * d, from.z};
    SLbass* dst = slCreateBass();
    if (!dst) return nullptr;
    if (BassSetupGrid(dst, to->x - start.x, to->y - start.y, to->z - start.z, d, start, *to, start) != 0) {
        return slDestroyBass(dst);
    }
    SLbassExt* de = dst->pExt;
    if (de->nTileCntX < se->nTileCntX - u || de->nTileCntY < se->nTileCntY - w) return slDestroyBass(dst);
    if (se->pBoards) {
        const double shift = o.z - start.z;
        for (int32_t i = 0; i < se->nTileCntY; ++i) {
            for (int32_t j = 0; j < se->nTileCntX; ++j) {
                const int32_t st = BassTileNo(*se, j, i);
                const int32_t dt = BassTileNo(*de, j - u, i - w);
                CopyRequantised(se->pBoards->xBoards[st], de->pBoards->xBoards[dt], se->dZStep, shift,
                                de->dZScale);
                CopyRequantised(se->pBoards->yBoards[st], de->pBoards->yBoards[dt], se->dZStep, shift,
                                de->dZScale);
            }
        }
    }
    dst->mRot = src->mRot;
    slSetBassPosture(dst);
    dst->BodyOriginInWorld = src->BodyOriginInWorld;
    dst->BassOriginInWorld = {dst->BassOriginInBody.x + dst->BodyOriginInWorld.x,
                              dst->BassOriginInBody.y + dst->BodyOriginInWorld.y,
                              dst->BassOriginInBody.z + dst->BodyOriginInWorld.z};
    slSetBassMc(dst);
    return dst;
}

// Single-call subtraction of a placed tool facet set, serially or on the stock's own
// thread group, then the close of the operation that merges every touched tile.
#include "cutsolid/stock/basssubt.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <system_error>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassclose.h"
#include "cutsolid/stock/bassfeature.h"
#include "cutsolid/stock/bassmerge.h"
#include "cutsolid/stock/bassmirror.h"
#include "cutsolid/stock/basspacket.h"
#include "cutsolid/stock/bassshadethread.h"

namespace {

// Bit in the aux of a pair's second record telling that the pair has no real second end: both
// callbacks then close the span at the first record's own level, with w 0 and the first record
// again.
constexpr uint8_t kPlaceholder = 0x02;

bool Agree(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= 0.001 && std::fabs(a.y - b.y) <= 0.001 && std::fabs(a.z - b.z) <= 0.001;
}

// RecordSpan indexes the board lists by tile number without a range check, so both callbacks ask
// this first, and the mirrored one asks again after each reflection.
bool InGrid(const SLbassExt* e, int32_t column, int32_t row) {
    return column >= 0 && column < e->nTileCntX && row >= 0 && row < e->nTileCntY;
}

// Tiles the feature search may record: the active recorder's tile list, when it has one.
const std::vector<int32_t>* FeatureTiles(const SLbassExt* e) {
    // Null means no restriction, which is the case for every operation kind other than 5.
    // RecordSpan searches the list by bisection, so it has to be in ascending order.
    return e->nOpType == 5 && e->pFeaturePick ? e->pFeaturePick->pTileList : nullptr;
}

// Steps 2, 4 and 5 of recording one span of tile (column, row).
void RecordSpan(SLbass* stock, int32_t column, int32_t row, int32_t loZ, int32_t loW, const tagNrm8x2s& loRec,
                int32_t hiZ, int32_t hiW, const tagNrm8x2s& hiRec) {
    SLbassExt* e = stock->pExt;
    const int32_t t = BassTileNo(*e, column, row);
    const int32_t board = (loRec.aux & BassAux::XBoard) ? 128 : 0;
    const BassBarList& list =
        board ? e->pBoards->xBoards[static_cast<size_t>(t)] : e->pBoards->yBoards[static_cast<size_t>(t)];
    // An empty board has nothing left to remove, so its spans are dropped before they can chain
    // the tile.
    if (list.empty()) return;
    if (const std::vector<int32_t>* tiles = FeatureTiles(e))
        if (!std::binary_search(tiles->begin(), tiles->end(), t)) return;
    // Both boards' packets are looked up because the tile is chained once for the pair: on the
    // first span, when neither has a record yet. The test has to come before AddSpan, which would
    // make the tile look chained already.
    BassPacketList* own = BassTileRecords(e, t, board);
    BassPacketList* other = BassTileRecords(e, t, board ? 0 : 128);
    if (!own || !other) return;
    if (own->records.empty() && other->records.empty()) BassChainTile(e, t);
    e->pTileRecords->AddSpan(t, loZ, loW, loRec, hiZ, hiW, hiRec);
}

// The tool matrix in the stock's body: the placement, after the inverse posture when
// the stock is tilted.
tagSLm4x4s ToolMatrix(const SLbass* stock, const tagSLm4x4s* placement) {
    tagSLm4x4s m;
    const bool tilted =
        std::fabs(stock->dRotA) > 1e-10 || std::fabs(stock->dRotB) > 1e-10 || std::fabs(stock->dRotC) > 1e-10;
    if (tilted) {
        if (placement)
            slM4x4pConcate(&m, placement, &stock->mPostureInv);
        else
            m = stock->mPostureInv;
    } else if (placement) {
        m = *placement;
    } else {
        slM4x4pReset(&m);
    }
    return m;
}

// Reads the extent stored in the facet set, so min and max have to be up to date before the
// subtraction is called.
tagMinMax3 PlacedBox(const tagfacets* f, const tagSLm4x4s& m) {
    tagMinMax3 box{f->min.x, f->min.y, f->min.z, f->max.x, f->max.y, f->max.z};
    slRotate3DMinMaxD(&box, &m);
    return box;
}

// The comparisons are strict: a tool box that just touches the stock's box, say xmin 50 against
// MaxInBody.x 50, does not count as a miss and is rasterised.
bool MissesStock(const SLbass* s, const tagMinMax3& b) {
    return s->MinInBody.x > b.xmax || b.xmin > s->MaxInBody.x || s->MinInBody.y > b.ymax ||
           b.ymin > s->MaxInBody.y || s->MinInBody.z > b.zmax || b.zmin > s->MaxInBody.z;
}

// Gives minus the first tile of the window, one tile early and never positive. With from 10,
// origin 0 and inv 0.5 the cell is 5 and the offset -4; a start left of the origin gives 0. The
// clamp keeps the conversion to int32_t within range for far-off boxes.
int32_t WindowOffset(double from, double origin, double inv) {
    const double cell = std::clamp(std::trunc((from - origin) * inv), -1e9, 1e9);
    return -std::max(0, static_cast<int32_t>(cell) - 1);
}

// Steps shared by both subtractions: argument checks, the packet table and the opening.
int Prepare(SLbass* s, const tagfacets* f) {
    // A stock that was never formed has no boards to cut.
    if (!s || !s->pExt || !s->pExt->pBoards || !s->pExt->pTileChain || !s->pExt->pWork) return -502;
    if (!f) return -503;
    SLbassExt* e = s->pExt;
    if (!e->pTileRecords) {
        try {
            BuildStockPacketTable(s);
        } catch (const std::bad_alloc&) {
            e->pTileRecords = nullptr;
        }
        if (!e->pTileRecords) return -502;
    }
    OpenBassOP(s, 2);
    return 0;
}

// The group is made on first use and kept in the extension. When memory or threads run short it
// stays null and slSubtBass takes the serial path; the next call tries again.
BassShadeThread* ShadeThreadOf(SLbass* s) {
    SLbassExt* e = s->pExt;
    if (!e->pShadeThread) {
        try {
            e->pShadeThread = new BassShadeThread(s, e->nWorkers1);
        } catch (const std::bad_alloc&) {
            return nullptr;
        } catch (const std::system_error&) {
            return nullptr;
        }
    }
    return e->pShadeThread;
}

} // namespace

void ShadeFacetsIntoBass(SLbass* stock, const tagfacets* f, const BassSpanCallback& callback,
                         ShadeTileQuad* filter, const tagSLm4x4s* matrix) {
    const SLbassExt* e = stock->pExt;
    BassShader shader(e->nOpType, 0, 0, e->nTileCntX, e->nTileCntY, callback, filter);
    const int32_t colour = f->colors ? f->colors[0] : 0;
    for (int32_t b = 0; b < f->blockCount; ++b) {
        const double* v = f->vtxBlocks[b];
        const float* n = f->nrmBlocks[b];
        // Nine doubles make a triangle, and the normals use the same index as the vertices. An
        // incomplete tail is skipped: a block of 20 values gives i = 0 and 9, then 18 + 9 > 20
        // ends the loop.
        for (int32_t i = 0; i + 9 <= f->blockSizes[b]; i += 9) {
            qxpos pos[3], nrm[3];
            for (int k = 0; k < 3; ++k) {
                const int32_t at = i + 3 * k;
                pos[k] = {v[at], v[at + 1], v[at + 2]};
                nrm[k] = {n[at], n[at + 1], n[at + 2]};
                if (matrix) {
                    // As a placed copy of the set would hold them: doubles, and normals as floats.
                    pos[k] = slMultiM4x4(pos[k], matrix);
                    const qxpos t = slMultiM3x3(nrm[k], matrix);
                    nrm[k] = {static_cast<float>(t.x), static_cast<float>(t.y), static_cast<float>(t.z)};
                }
            }
            // 0x40 marks a triangle whose second or third corner normal differs from the first by
            // more than 0.001 in some component; (0,0,1), (0,0,1) and (0.1,0,0.995) set it.
            const int32_t curved = Agree(nrm[0], nrm[1]) && Agree(nrm[0], nrm[2]) ? 0 : 0x40;
            shader.ShadeTriangle(stock, pos, nrm, colour, curved);
        }
    }
}

void SubtShadeCallback(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                       const tagNrm8x2s* rec, const int32_t* column, const int32_t* row) {
    const SLbassExt* e = stock->pExt;
    for (int32_t i = 0; i + 1 < count; i += 2) {
        if (!InGrid(e, column[i], row[i])) continue;
        const bool placeholder = (rec[i + 1].aux & kPlaceholder) != 0;
        RecordSpan(stock, column[i], row[i], z[i], w[i], rec[i], placeholder ? z[i] : z[i + 1],
                   placeholder ? 0 : w[i + 1], placeholder ? rec[i] : rec[i + 1]);
    }
}

void SubtRvlShadeCallback(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                          const tagNrm8x2s* rec, const int32_t* column, const int32_t* row) {
    const SLbassExt* e = stock->pExt;
    const auto axis = [&](double body, double bass) {
        return static_cast<int32_t>(
            std::clamp(std::trunc((body - bass) / stock->dTileSize + 0.5), -1e9, 1e9));
    };
    // Tile column of the mirror line, rounded to the nearest tile: body 50, bass 0 and tile size 2
    // give 25, and the quadrant's own columns are then 25 to 49.
    const int32_t cx = axis(stock->BodyOriginInWorld.x, stock->BassOriginInWorld.x);
    const int32_t cy = axis(stock->BodyOriginInWorld.y, stock->BassOriginInWorld.y);
    using Mirror = bool (*)(int32_t, int32_t, int32_t, int32_t, int32_t[2], int32_t[2], tagNrm8x2s[2]);
    const Mirror mirrors[] = {nullptr, MirrorSpanX, MirrorSpanXY, MirrorSpanY};
    for (int32_t i = 0; i + 1 < count; i += 2) {
        if (column[i] < cx || column[i] > 2 * cx - 1 || row[i] < cy || row[i] > 2 * cy - 1 ||
            !InGrid(e, column[i], row[i]))
            continue;
        const bool placeholder = (rec[i + 1].aux & kPlaceholder) != 0;
        const int32_t hiZ = placeholder ? z[i] : z[i + 1];
        const int32_t hiW = placeholder ? 0 : w[i + 1];
        const int32_t savedColumns[2] = {column[i], column[i + 1]};
        const int32_t savedRows[2] = {row[i], row[i + 1]};
        const tagNrm8x2s savedRecs[2] = {rec[i], placeholder ? rec[i] : rec[i + 1]};
        for (Mirror mirror : mirrors) {
            // Each pass starts from fresh copies, since a mirror writes its result into the arrays
            // and would otherwise hand the next one an image instead of the source span. Levels
            // and w values stay the same in all four.
            int32_t columns[2] = {savedColumns[0], savedColumns[1]};
            int32_t rows[2] = {savedRows[0], savedRows[1]};
            tagNrm8x2s recs[2] = {savedRecs[0], savedRecs[1]};
            if (mirror && !mirror(cx, cy, 2 * cx, 2 * cy, columns, rows, recs)) continue;
            if (!InGrid(e, columns[0], rows[0])) continue;
            RecordSpan(stock, columns[0], rows[0], z[i], w[i], recs[0], hiZ, hiW, recs[1]);
        }
    }
}

int slSubtBass(SLbass* stock, tagfacets* facets, const tagSLm4x4s* placement) {
    if (const int rc = Prepare(stock, facets)) return rc;
    SLbassExt* e = stock->pExt;
    const tagSLm4x4s m = ToolMatrix(stock, placement);
    const tagMinMax3 box = PlacedBox(facets, m);
    if (MissesStock(stock, box)) return 0;
    e->pTileRecords->offX = WindowOffset(box.xmin, stock->BassOriginInBody.x, e->dInvTileSize);
    e->pTileRecords->offY = WindowOffset(box.ymin, stock->BassOriginInBody.y, e->dInvTileSize);

    BassShadeThread* group = e->nWorkers1 > 0 ? ShadeThreadOf(stock) : nullptr;
    if (!group) {
        // The facets are placed triangle by triangle: the caller's set stays as it was.
        ShadeFacetsIntoBass(stock, facets, SubtShadeCallback, nullptr, &m);
        return CloseBassOP(stock);
    }
    std::vector<int32_t> touched;
    group->Run(facets, &m, touched);
    // Chaining is done here, on the calling thread once Run has returned, where the serial path
    // chains in RecordSpan. It has to precede CloseBassOP, which merges the touched tiles.
    for (int32_t t : touched)
        BassChainTile(e, t);
    return CloseBassOP(stock);
}

int slSubtBassWithRvlFct(SLbass* stock, tagfacets* facets) {
    if (const int rc = Prepare(stock, facets)) return rc;
    SLbassExt* e = stock->pExt;
    const tagMinMax3 box = PlacedBox(facets, stock->mPostureInv);
    if (MissesStock(stock, box)) return 0;
    // The quadrant is entered mirrored: the window starts at its mirrored extent.
    e->pTileRecords->offX = WindowOffset(-box.xmax, stock->BassOriginInBody.x, e->dInvTileSize);
    // With ymax 40, bass origin -50 and inv 0.5 the mirrored edge lies in cell 5 and the offset is
    // -4.
    e->pTileRecords->offY = WindowOffset(-box.ymax, stock->BassOriginInBody.y, e->dInvTileSize);
    ShadeFacetsIntoBass(stock, facets, SubtRvlShadeCallback, nullptr, &stock->mPostureInv);
    return CloseBassOP(stock);
}

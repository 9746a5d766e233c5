// Rasteriser of triangles into the stock's board format: for every tile whose
// board line a triangle's trace crosses, one span (a lower and an upper end).
#pragma once

#include <cstdint>
#include <functional>

#include "cutsolid/slbass.h"

// Payload of one span end, laid out like bytes 4-15 of a BassBar.
struct tagNrm8x2s {
    int8_t nrmU[3];
    int8_t nrmL[3];
    uint8_t colL;
    uint8_t colU;
    uint8_t aux;
    uint8_t spare;
    uint8_t attrL;
    uint8_t attrU;
};
static_assert(sizeof(tagNrm8x2s) == 12, "span record is 12 bytes");

// Batch of span ends: entries 2k (lower) and 2k + 1 (upper) form one span.
using BassSpanCallback =
    std::function<void(SLbass* stock, int32_t count, const int32_t* z, const int32_t* w,
                       const tagNrm8x2s* rec, const int32_t* column, const int32_t* row)>;

// Node of the tile filter of the cut-feature search.
struct ShadeTileQuad {
    ShadeTileQuad* next;
    int32_t tileNo;
    int32_t column;
    int32_t row;
    qxpos corners[4];
    int32_t box[6];
};

struct ShadeBuffer;

// Tiles of the shader's window whose spans are wanted (the others are left out):
// one byte per tile, row by row over the window, and a summed-area table of those
// bytes ((width + 1) x (height + 1)) for box queries.
struct BassShadeMask {
    const uint8_t* tile = nullptr;
    const int32_t* sum = nullptr;

    // Whether any wanted tile lies in columns [c0, c1) x rows [r0, r1) of the window
    // (window-relative, clamped here).
    bool AnyIn(int32_t width, int32_t height, int32_t c0, int32_t c1, int32_t r0, int32_t r1) const {
        c0 = c0 < 0 ? 0 : c0, r0 = r0 < 0 ? 0 : r0;
        c1 = c1 > width ? width : c1, r1 = r1 > height ? height : r1;
        if (c0 >= c1 || r0 >= r1) return false;
        const int32_t w = width + 1;
        return sum[r1 * w + c1] - sum[r0 * w + c1] - sum[r1 * w + c0] + sum[r0 * w + c0] > 0;
    }
};

class BassShader {
public:
    static constexpr int32_t kBatch = 1024;

    BassShader(int32_t mode, int32_t firstColumn, int32_t firstRow, int32_t endColumn, int32_t endRow,
               BassSpanCallback spans, ShadeTileQuad* filter = nullptr);
    ~BassShader();

    bool InTileRange(int32_t column, int32_t row) const {
        return nTileX0 <= column && column < nTileX1 && nTileY0 <= row && row < nTileY1;
    }

    // positions in body coordinates, normals of unit length; colour's low byte is
    // written to the spans; flags bit 6 marks the triangle curved.
    void ShadeTriangle(SLbass* stock, const qxpos pos[3], const qxpos nrm[3], int32_t colour,
                       int32_t flags) const;

    void FlushSpans(SLbass* stock, ShadeBuffer& buf) const;

    int32_t nMode;
    int32_t nTileX0, nTileY0;
    int32_t nTileX1, nTileY1;
    int32_t nSubX0, nSubY0, nSubX1, nSubY1;
    BassSpanCallback fnSpans;
    ShadeTileQuad* pFilter;
    // Optional: spans reach only the tiles this mask wants.
    const BassShadeMask* pMask = nullptr;

    bool Wanted(int32_t column, int32_t row) const {
        return !pMask || pMask->tile[(row - nTileY0) * (nTileX1 - nTileX0) + (column - nTileX0)] != 0;
    }
    // Whether a wanted tile lies in the inclusive column/row box (absolute tiles).
    bool AnyWanted(int32_t c0, int32_t c1, int32_t r0, int32_t r1) const {
        return !pMask || pMask->AnyIn(nTileX1 - nTileX0, nTileY1 - nTileY0, c0 - nTileX0, c1 + 1 - nTileX0,
                                      r0 - nTileY0, r1 + 1 - nTileY0);
    }

private:
    void ShadeXBoards(SLbass* stock, ShadeBuffer& buf) const;
    void ShadeYBoards(SLbass* stock, ShadeBuffer& buf) const;
    bool FilterTouches(const int32_t X[3], const int32_t Y[3]) const;
};

// Cut packets: the spans a tool leaves on each tile's boards, and their conversion
// into tool profiles in the stock's own board format.
#pragma once

#include <cstdint>
#include <vector>

#include "cutsolid/stock/bassbar.h"
#include "cutsolid/stock/bassshader.h"

struct BassPacketEnd {
    int32_t z;
    int32_t w;
    tagNrm8x2s rec; // payload (normals, colours) then flags (Aux, spare, AttrL, AttrU)
};

struct BassPacketRecord {
    BassPacketEnd lo;
    BassPacketEnd hi;
};

struct BassCutInterval {
    int32_t kind;  // 1 tool at the minus edge only, 2 at the plus edge only, 3 at both
    int32_t flags; // bit 0 starts a run, bit 1 ends one
    int32_t lo;
    int32_t hi;
};

struct BassPacketPiece {
    BassPacketRecord rec;
    int32_t interval;
    bool interpolated;
};

// Scratch of the conversion, reused between calls.
struct BassPacketScratch {
    std::vector<BassCutInterval> intervals;
    std::vector<int32_t> minusLevels;
    std::vector<int32_t> plusLevels;
    std::vector<BassCutInterval> raw;
    std::vector<BassPacketPiece> pieces;
    std::vector<int32_t> bounds;
};

struct BassPacketList {
    std::vector<BassPacketRecord> records = std::vector<BassPacketRecord>();
    int32_t zMin = 0x1FFFFF;
    int32_t zMax = 0;

    BassPacketList() { records.reserve(2); }
    void Clear() {
        records.clear();
        zMin = 0x1FFFFF;
        zMax = 0;
    }
    // Converts the list into the tool's bars for a stock list spanning levels lo .. hi.
    // 0: out holds the bars (possibly none); -1: the list is inconsistent.
    int ToBars(BassPacketScratch& scratch, int32_t lo, int32_t hi, BassBarList& out);
};

class BassPacketTable {
public:
    void Init(int32_t w, int32_t h);
    void Clear();
    size_t Slot(int32_t n) const {
        const int32_t i = n - 1;
        // The pipeline's tables are not offset: no division per span there.
        if (offX == 0 && offY == 0) return static_cast<size_t>(i);
        return static_cast<size_t>(offX + (offY + i / width) * width + i % width);
    }
    void AddSpan(int32_t n, int32_t loZ, int32_t loW, const tagNrm8x2s& loRec, int32_t hiZ, int32_t hiW,
                 const tagNrm8x2s& hiRec);

    std::vector<BassPacketList> xLists;
    std::vector<BassPacketList> yLists;
    int32_t width = 0;
    int32_t offX = 0;
    int32_t offY = 0;
};

// Replaces the stock's own packet table with one covering its whole grid.
void BuildStockPacketTable(SLbass* stock);

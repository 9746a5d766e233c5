// Abstract cut-feature recorder: the interface through which the feature search of
// a tool move finds the pending picks of a tile and marks the ones a move reaches.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassbar.h"

class CBassFeature {
public:
    CBassFeature() = default;
    CBassFeature(const CBassFeature&) = delete;
    CBassFeature& operator=(const CBassFeature&) = delete;
    virtual ~CBassFeature() { Clear(); }

    virtual long GetPickCount() = 0;
    virtual void GetTileList(std::vector<int32_t>& tiles) = 0;
    virtual void GetCodeSet(std::set<int32_t>& codes) = 0;
    virtual bool AnyPending() = 0;
    virtual void Evaluate(SLbass* stock, const qxpos& start, const qxpos& end,
                          const tagSLm4x4s* toolMatrix) = 0;
    virtual bool IsEnabled() = 0;
    // The index-th pending record of a tile: its element copy and flag byte; null when there are fewer.
    virtual const BassBar* FindPending(int32_t tileNo, int32_t index, uint8_t* flag) = 0;
    virtual void MarkHit(int32_t unused, int32_t tileNo, int32_t index) = 0;

    // Frees the tile list and the code set.
    void Clear() {
        delete pTileList;
        pTileList = nullptr;
        delete pCodeSet;
        pCodeSet = nullptr;
    }

    std::vector<int32_t>* pTileList = nullptr; // ascending tile numbers of the picks, or null
    std::set<int32_t>* pCodeSet = nullptr;
};

// Pick recorder of the stock: the picked places, and which searched tool move reached them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "cutsolid/stock/bassfeature.h"

struct tagfacets;

class CBassFeaturePick : public CBassFeature {
public:
    struct PICK_DATA {
        qxpos point;  // world coordinates
        qxpos normal; // world coordinates
        int32_t tile;
        BassBar element;
        uint8_t flag;
        int32_t number; // 0 = not numbered or already reported
        uint8_t hit;
        double depth; // -1.0 = not computed
    };

    long GetPickCount() override { return static_cast<long>(records.size()); }
    void GetTileList(std::vector<int32_t>& tiles) override;
    void GetCodeSet(std::set<int32_t>& codes) override;
    bool AnyPending() override;
    void Evaluate(SLbass* stock, const qxpos& start, const qxpos& end, const tagSLm4x4s* tool) override;
    bool IsEnabled() override { return true; }
    const BassBar* FindPending(int32_t tile, int32_t index, uint8_t* flag) override;
    void MarkHit(int32_t unused, int32_t tile, int32_t index) override;

    // The body of slFeatureBass: 0 or a negative code.
    long SearchMove(SLbass* stock, tagfacets* facets, const qxpos& start, const qxpos& end,
                    const tagSLm4x4s* tool, const tagSLm4x4s* placement);

    std::vector<PICK_DATA> records;

private:
    PICK_DATA* FindPendingRecord(int32_t tile, int32_t index);
};

// Depth of a hit pick along the tool axis from the path start..end of the tool's reference point.
// Leaves the record unchanged when the move runs along the axis.
void CalcPickDepth(CBassFeaturePick::PICK_DATA& record, const SLbass* stock, const qxpos& start,
                   const qxpos& end, const qxpos& axis);

// Appends one pick (number 0, not hit, depth unset) to the stock's pick recorder, creating it when
// missing. Used by the stock picking. false when the stock has no extension or memory runs out.
bool BassAppendFeaturePick(SLbass* stock, const qxpos& point, const qxpos& normal, int32_t tile,
                           const BassBar& element, uint8_t flag);

// Deletes the pick recorder and forgets it as the active recorder as well.
void BassReleaseFeature(SLbassExt* e);

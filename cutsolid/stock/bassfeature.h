// Cut-feature recorder: picked places of the stock, and which searched tool move reached them.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/stock/bassbar.h"

struct tagfacets;

class CBassFeature {
public:
    CBassFeature() = default;
    CBassFeature(const CBassFeature&) = delete;
    CBassFeature& operator=(const CBassFeature&) = delete;
    virtual ~CBassFeature() { Clear(); }

    virtual long GetPickCount() const = 0;
    virtual void GetTileList(std::vector<int32_t>& tiles) const = 0;
    virtual void GetCodeSet(std::set<int32_t>& codes) const = 0;
    virtual bool AnyPending() const = 0;
    // Post-processing after one searched move.
    virtual void Evaluate(SLbass* stock, const qxpos& start, const qxpos& end, const tagSLm4x4s* tool) = 0;
    virtual bool IsEnabled() const = 0;
    // The index-th pending record of a tile: its element copy and flag byte, or null.
    virtual const BassBar* FindPending(int32_t tile, int32_t index, uint8_t* flag) const = 0;
    virtual void MarkHit(long unused, int32_t tile, int32_t index) = 0;

    // Frees the tile list and the code set.
    void Clear();

    // Snapshots taken when recording is switched on; null while off.
    std::vector<int32_t>* pTileList = nullptr;
    std::set<int32_t>* pCodeSet = nullptr;
};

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

    long GetPickCount() const override { return static_cast<long>(records.size()); }
    void GetTileList(std::vector<int32_t>& tiles) const override;
    void GetCodeSet(std::set<int32_t>& codes) const override;
    bool AnyPending() const override;
    void Evaluate(SLbass* stock, const qxpos& start, const qxpos& end, const tagSLm4x4s* tool) override;
    bool IsEnabled() const override { return true; }
    const BassBar* FindPending(int32_t tile, int32_t index, uint8_t* flag) const override;
    void MarkHit(long unused, int32_t tile, int32_t index) override;

    // The body of slFeatureBass: 0 or a negative code.
    long SearchMove(SLbass* stock, tagfacets* facets, const qxpos& start, const qxpos& end,
                    const tagSLm4x4s* tool, const tagSLm4x4s* placement);

    std::vector<PICK_DATA> records;

private:
    PICK_DATA* FindPendingRecord(int32_t tile, int32_t index);
};

// Depth of a hit pick along the tool axis A from the path start..end of the tool's reference point.
// Leaves the record unchanged when the move runs along the axis.
void CalcPickDepth(CBassFeaturePick::PICK_DATA& record, const SLbass* stock, const qxpos& start,
                   const qxpos& end, const qxpos& axis);

// Appends one pick (number 0, not hit, depth unset) to the stock's pick recorder, creating it when
// missing. Used by the stock picking. false when the stock has no extension or memory runs out.
bool BassAppendFeaturePick(SLbass* stock, const qxpos& point, const qxpos& normal, int32_t tile,
                           const BassBar& element, uint8_t flag);

// Deletes the pick recorder and forgets it as the active recorder as well.
void BassReleaseFeature(SLbassExt* e);

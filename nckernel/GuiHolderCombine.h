#pragma once

// The editor of one combined holder: the holders of a tool magazine that can be stacked, the chosen
// holders in stacking order with their lengths, mirrored into a holder of the combined type that is
// drawn and measured, and finally written into a holder of the magazine.

#include <cstdint>
#include <vector>

#include "cutsolid/sltypes.h"
#include "nckernel/nckernel_export.h"

struct tagToolViewItem;
struct tagHolderList;

class NCKERNEL_API CHolderCombine {
public:
    struct HolderCombineParam {
        int32_t index; // item index, -1 when the holder is not among the items
        double length;
    };

    static CHolderCombine& GetInstance();

    CHolderCombine(const CHolderCombine&) = delete;
    CHolderCombine& operator=(const CHolderCombine&) = delete;

    void Init(long magazine);
    // Loads the combination of an existing holder; 1, or 0 when not enabled or the holder is missing.
    long Set(long id);
    // Writes the combination into the target holder; -1 for a null target, else 0.
    long Entry(tagHolderList* target);
    void AddParam(long item);
    void RemoveParam(long param);
    void SetParam(long param, double length);
    void SwapParam(long a, long b);
    void SetSelectParam(long item);
    // -1155 for an empty combination, -1156 when the holder is already in it, else 0.
    long ValidateParam(long id) const;
    const tagToolViewItem* Get(int64_t index) const;
    const HolderCombineParam* GetParam(int64_t index) const;
    int64_t GetHolderCount() const;
    int64_t GetParamCount() const;
    long IsEnable() const;
    void Term();
    void DrawOutLine();
    bool GetMinMax(qxpos& min, qxpos& max);

private:
    CHolderCombine() = default;
    ~CHolderCombine();

    void Clear();
    long GetHolderItemIndex(long id) const;
    // The magazine's holders as they stand now: a reload replaces the chain the parts are found in.
    tagHolderList* MagazineHolder(long id) const;
    void BindCombined();

    int32_t enable = 0;
    int32_t magazine = 0;
    std::vector<tagToolViewItem*> items;
    std::vector<HolderCombineParam> params;
    tagHolderList* combined = nullptr;
    int32_t selected = -1;
    double selectedLength = 0;
};

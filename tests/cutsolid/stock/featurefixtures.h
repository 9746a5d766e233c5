// A stand-in for the cut-feature recorder in the stock tests.
#pragma once

#include <vector>

#include "cutsolid/stock/bassfeature.h"

namespace stocktest {

// Pick records the way the recorder keeps them: pending while numbered and not hit.
class FakeRecorder : public CBassFeature {
public:
    struct Pick {
        int32_t tile;
        BassBar element;
        uint8_t flag;
        int32_t number;
        bool hit;
    };
    std::vector<Pick> picks;

    long GetPickCount() override { return static_cast<long>(picks.size()); }
    void GetTileList(std::vector<int32_t>&) override {}
    void GetCodeSet(std::set<int32_t>&) override {}
    bool AnyPending() override { return true; }
    void Evaluate(SLbass*, const qxpos&, const qxpos&, const tagSLm4x4s*) override {}
    bool IsEnabled() override { return true; }
    const BassBar* FindPending(int32_t tile, int32_t index, uint8_t* flag) override {
        Pick* p = Find(tile, index);
        if (!p) return nullptr;
        *flag = p->flag;
        return &p->element;
    }
    void MarkHit(int32_t, int32_t tile, int32_t index) override {
        if (Pick* p = Find(tile, index)) p->hit = true;
    }

private:
    Pick* Find(int32_t tile, int32_t index) {
        for (Pick& p : picks)
            if (p.tile == tile && !p.hit && p.number != 0 && index-- == 0) return &p;
        return nullptr;
    }
};

} // namespace stocktest

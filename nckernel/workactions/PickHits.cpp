#include "nckernel/workactions/PickHits.h"

#include <algorithm>

namespace {

uint32_t g_buffer[kSelectionBufferSize];
bool g_farthestFirst = false;

} // namespace

uint32_t* KernelSelectionBuffer() {
    return g_buffer;
}

bool& PickHitsFarthestFirst() {
    return g_farthestFirst;
}

bool ComparePickHits(const PickHit& a, const PickHit& b) {
    return g_farthestFirst ? a.maxDepth > b.maxDepth : a.minDepth < b.minDepth;
}

void BuildPickHitList(std::vector<PickHit>& hits, long n, const uint32_t* buffer, std::size_t size) {
    hits.clear();
    if (buffer == nullptr) return;
    std::size_t at = 0;
    for (long i = 0; i < n; ++i) {
        if (at + 3 > size) {
            hits.clear();
            return;
        }
        const uint32_t count = buffer[at];
        if (count == 0 || count > 4 || at + 3 + count > size) {
            hits.clear();
            return;
        }
        PickHit hit;
        hit.count = static_cast<int32_t>(count);
        hit.minDepth = buffer[at + 1];
        hit.maxDepth = buffer[at + 2];
        std::copy(buffer + at + 3, buffer + at + 3 + count, hit.names);
        hits.push_back(hit);
        at += 3 + count;
    }
    std::stable_sort(hits.begin(), hits.end(), ComparePickHits);
}

void BuildPickHitList(std::vector<PickHit>& hits, long n) {
    BuildPickHitList(hits, n, g_buffer, kSelectionBufferSize);
}

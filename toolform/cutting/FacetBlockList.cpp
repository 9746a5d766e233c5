#include "toolform/cutting/FacetBlockList.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <bit>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"

namespace cutting {

namespace {

// Blocks of finished lists kept for the next list built on this thread: a swept volume is built
// per move, and a fresh 147 KB block cost an allocation, zeroing and page faults every time.
constexpr size_t kSpareBlocks = 4;
thread_local std::vector<std::unique_ptr<FacetBlockList::Block>> spare;

std::unique_ptr<FacetBlockList::Block> TakeBlock() {
    if (spare.empty()) return std::unique_ptr<FacetBlockList::Block>(new FacetBlockList::Block);
    auto b = std::move(spare.back());
    spare.pop_back();
    return b;
}

void GiveBack(std::vector<std::unique_ptr<FacetBlockList::Block>>& blocks) {
    for (auto& b : blocks)
        if (spare.size() < kSpareBlocks) spare.push_back(std::move(b));
    blocks.clear();
}

} // namespace

FacetBlockList::FacetBlockList() {
    InitFacetBlockList(*this);
}

FacetBlockList::~FacetBlockList() {
    GiveBack(blocks_);
}

void InitFacetBlockList(FacetBlockList& list) {
    GiveBack(list.blocks_);
    list.blocks_.push_back(TakeBlock());
    list.count_ = 0;
}

void AddFacetTriangle(FacetBlockList& list, const TriangleRecord& tri) {
    if (list.count_ == FacetBlockList::kBlock) {
        list.blocks_.push_back(TakeBlock());
        list.count_ = 0;
    }
    (*list.blocks_.back())[list.count_++] = tri;
}

namespace {

// A recycled set was last read by the workers that shaded with it: ordinary stores would fetch
// every line back from their caches before writing it. Streaming stores write past the caches.
#if defined(__x86_64__)
void StreamValue(double* to, double v) {
    _mm_stream_si64(reinterpret_cast<long long*>(to), std::bit_cast<long long>(v));
}
void StreamValue(float* to, float v) {
    _mm_stream_si32(reinterpret_cast<int*>(to), std::bit_cast<int>(v));
}
void StreamsDone() {
    _mm_sfence();
}
#else
void StreamValue(double* to, double v) {
    *to = v;
}
void StreamValue(float* to, float v) {
    *to = v;
}
void StreamsDone() {}
#endif

} // namespace

tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long facetColor, long normalMode, SLbass* recycle) {
    tagfacets* set = recycle != nullptr ? slBassSubtractCreateFacets(recycle, list.Count()) : slCreateFacets(list.Count());
    if (set == nullptr) return nullptr;
    if (recycle == nullptr) {
        long mesh = 0;
        for (size_t b = list.blocks_.size(); b-- > 0;) {
            const long n = b + 1 == list.blocks_.size() ? list.count_ : FacetBlockList::kBlock;
            for (long i = 0; i < n; ++i, ++mesh) {
                TriangleRecord& r = (*list.blocks_[b])[i];
                if (slInputFposAryFacets(set, mesh, r.v, r.n, facetColor & 0xff, normalMode) != 0)
                    return slDestroyFacets(set);
            }
        }
        return set;
    }
    const auto colour = static_cast<uint8_t>(facetColor & 0xff);
    int32_t mesh = 0;
    for (size_t b = list.blocks_.size(); b-- > 0;) {
        const long n = b + 1 == list.blocks_.size() ? list.count_ : FacetBlockList::kBlock;
        for (long i = 0; i < n; ++i, ++mesh) {
            const TriangleRecord& r = (*list.blocks_[b])[i];
            const int32_t p = set->order[mesh];
            double* v = set->vtxBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
            float* nv = set->nrmBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
            for (int k = 0; k < 3; ++k) {
                const qxpos& nk = normalMode != 0 ? r.n[k] : r.n[0];
                StreamValue(v + 3 * k, r.v[k].x);
                StreamValue(v + 3 * k + 1, r.v[k].y);
                StreamValue(v + 3 * k + 2, r.v[k].z);
                StreamValue(nv + 3 * k, static_cast<float>(nk.x));
                StreamValue(nv + 3 * k + 1, static_cast<float>(nk.y));
                StreamValue(nv + 3 * k + 2, static_cast<float>(nk.z));
            }
            set->colors[p] = colour;
        }
    }
    // Streaming stores are not ordered with later ones: all of them land before the set is handed on.
    StreamsDone();
    return set;
}

} // namespace cutting

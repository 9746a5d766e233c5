#include "toolform/cutting/FacetBlockList.h"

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

tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long facetColor, long normalMode, SLbass* recycle) {
    tagfacets* set = recycle != nullptr ? slBassSubtractCreateFacets(recycle, list.Count()) : slCreateFacets(list.Count());
    if (set == nullptr) return nullptr;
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

} // namespace cutting

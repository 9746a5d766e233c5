#include "toolform/cutting/TriangleBlockList.h"

#include "cutsolid/slfacets.h"

namespace cutting {

namespace {

// Blocks of finished lists kept for the next list built on this thread: a swept volume is built
// per move, and a fresh 147 KB block cost an allocation, zeroing and page faults every time.
constexpr size_t kSpareBlocks = 4;
thread_local std::vector<std::unique_ptr<TriangleBlockList::Block>> spare;

std::unique_ptr<TriangleBlockList::Block> TakeBlock() {
    if (spare.empty()) return std::unique_ptr<TriangleBlockList::Block>(new TriangleBlockList::Block);
    auto b = std::move(spare.back());
    spare.pop_back();
    return b;
}

} // namespace

TriangleBlockList::TriangleBlockList() {
    blocks_.push_back(TakeBlock());
}

TriangleBlockList::~TriangleBlockList() {
    for (auto& b : blocks_)
        if (spare.size() < kSpareBlocks) spare.push_back(std::move(b));
}

void TriangleBlockList::Append(const TriangleRecord& rec) {
    if (count_ == static_cast<long>(blocks_.size()) * kBlock) blocks_.push_back(TakeBlock());
    (*blocks_[count_ / kBlock])[count_ % kBlock] = rec;
    ++count_;
}

tagfacets* TriangleBlockList::ToFacets(long attribute, long perVertexNormals) const {
    tagfacets* set = slCreateFacets(count_);
    if (set == nullptr) return nullptr;
    for (long i = 0; i < count_; ++i) {
        TriangleRecord r = (*blocks_[i / kBlock])[i % kBlock];
        if (slInputFposAryFacets(set, i, r.v, r.n, attribute & 0xff, perVertexNormals) != 0)
            return slDestroyFacets(set);
    }
    return set;
}

} // namespace cutting

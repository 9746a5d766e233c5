#include "toolform/cutting/TriangleBlockList.h"

#include "cutsolid/slfacets.h"

namespace cutting {

TriangleBlockList::TriangleBlockList() {
    blocks_.push_back(std::make_unique<std::array<TriangleRecord, kBlock>>());
}

void TriangleBlockList::Append(const TriangleRecord& rec) {
    if (count_ == static_cast<long>(blocks_.size()) * kBlock)
        blocks_.push_back(std::make_unique<std::array<TriangleRecord, kBlock>>());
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

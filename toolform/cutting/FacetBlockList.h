// Append-only triangles of the swept-volume builders, kept in fixed blocks so that no allocation
// happens per triangle; turned into one facet set of its final size at the end.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "cutsolid/sltypes.h"

struct tagfacets;
struct SLbass;

namespace cutting {

// Three vertices, then three vertex normals.
struct TriangleRecord {
    qxpos v[3];
    qxpos n[3];
};

// A chain of blocks of 1,024 triangles; the newest block is filled, older ones are full.
class FacetBlockList {
public:
    static constexpr int kBlock = 1024;
    using Block = std::array<TriangleRecord, kBlock>;

    FacetBlockList();
    ~FacetBlockList();
    FacetBlockList(const FacetBlockList&) = delete;
    FacetBlockList& operator=(const FacetBlockList&) = delete;

    long Count() const { return static_cast<long>(blocks_.size() - 1) * kBlock + count_; }
    // Every triangle in the order it was added.
    template <class F> void ForEach(F&& f) {
        for (size_t b = 0; b < blocks_.size(); ++b) {
            const long n = b + 1 == blocks_.size() ? count_ : kBlock;
            for (long i = 0; i < n; ++i)
                f((*blocks_[b])[i]);
        }
    }

private:
    friend void InitFacetBlockList(FacetBlockList& list);
    friend void AddFacetTriangle(FacetBlockList& list, const TriangleRecord& tri);
    friend tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long facetColor, long normalMode,
                                          SLbass* recycle);

    // Oldest first; the last one is the newest, holding count_ triangles.
    std::vector<std::unique_ptr<Block>> blocks_;
    long count_ = 0;
};

// Empties the list down to one fresh block (the constructor starts so).
void InitFacetBlockList(FacetBlockList& list);
void AddFacetTriangle(FacetBlockList& list, const TriangleRecord& tri);
// One facet set of every triangle: the newest block's first, then the older blocks from the newest
// to the oldest. normalMode set: each vertex has its own normal; clear: the first normal serves all
// three. Null (nothing left behind) when the set cannot be created or a triangle is refused.
// recycle: the stock whose subtraction pipeline the set goes to, which may hand back a set of that
// size that an earlier subtraction finished with.
tagfacets* FacetBlocksToFacets(const FacetBlockList& list, long facetColor, long normalMode,
                               SLbass* recycle = nullptr);

} // namespace cutting

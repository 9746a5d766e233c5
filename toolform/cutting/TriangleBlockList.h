// Append-only triangle records of the swept-volume builders, kept in fixed blocks so that no
// allocation happens per triangle; turned into one facet set of its final size at the end.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "cutsolid/sltypes.h"

struct tagfacets;

namespace cutting {

// Three vertices, then three vertex normals.
struct TriangleRecord {
    qxpos v[3];
    qxpos n[3];
};

class TriangleBlockList {
public:
    static constexpr int kBlock = 1024;

    TriangleBlockList();
    ~TriangleBlockList();
    TriangleBlockList(const TriangleBlockList&) = delete;
    TriangleBlockList& operator=(const TriangleBlockList&) = delete;
    void Append(const TriangleRecord& rec);
    long Count() const { return count_; }
    // Every record in order; null (nothing left behind) when the set cannot be created or filled.
    tagfacets* ToFacets(long attribute, long perVertexNormals) const;
    template <class F> void ForEach(F&& f) {
        for (long i = 0; i < count_; ++i)
            f((*blocks_[i / kBlock])[i % kBlock]);
    }

    using Block = std::array<TriangleRecord, kBlock>;

private:
    std::vector<std::unique_ptr<Block>> blocks_;
    long count_ = 0;
};

} // namespace cutting

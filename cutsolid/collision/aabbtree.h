// Bounding-volume trees (internal): the query form every collision query descends, the
// build-time tree of triangle meshes and the box pool.
#pragma once

#include "cutsolid/slfacets.h"
#include "cutsolid/sltypes.h"

#include <cstdint>

// Box record: centre and half extents; `next` chains the boxes of one stock node and the free list.
struct tagaabbbox {
    double cx, cy, cz;
    double hx, hy, hz;
    tagaabbbox* next;
};

// Query node, three words: the first box; the child pair (even: address of two consecutive
// nodes) or a leaf code (odd); the origin of a stock material leaf.
struct tagoptaabbtreenode {
    tagaabbbox* box;
    uint64_t children;
    uint64_t origin;
};

inline bool IsLeaf(const tagoptaabbtreenode& n) {
    return (n.children & 1u) != 0;
}
inline tagoptaabbtreenode* ChildPair(const tagoptaabbtreenode& n) {
    return reinterpret_cast<tagoptaabbtreenode*>(static_cast<uintptr_t>(n.children));
}
// Primitive index of a triangle-tree leaf.
inline int64_t LeafPrimitive(const tagoptaabbtreenode& n) {
    return static_cast<int64_t>(n.children >> 1);
}

struct AABBQueryNodes {
    tagoptaabbtreenode* nodes; // node 0 is the root
    int32_t count;
};

// Build-time triangle node.
struct tagaabbtreenode {
    double c[3];
    double h[3];
    uintptr_t childPair; // address of the first of two consecutive nodes, bit 0 set; < 2: none
    int32_t* run;        // into the build tree's index list
    int32_t runLength;
};

inline tagaabbtreenode* BuildChildren(const tagaabbtreenode& n) {
    return n.childPair < 2 ? nullptr : reinterpret_cast<tagaabbtreenode*>(n.childPair & ~uintptr_t{1});
}

struct AABBBuildTree {
    int32_t* indices;
    int32_t nodeCounter;
    int32_t keptCounter;
    tagaabbtreenode* root;
    tagaabbtreenode* store;
};

constexpr int32_t kBoxesPerBlock = 10000;

struct AABBBoxBlock {
    AABBBoxBlock* previous;
    int32_t used; // boxes handed out from this block so far; the rest are untouched memory
    tagaabbbox boxes[kBoxesPerBlock];
};

struct tagaabbtreemodel {
    AABBBuildTree* triangleBuild;
    void* stockBuild;
    AABBQueryNodes* query;
    int32_t kind; // 0 triangle tree, 1 stock tree
    AABBBoxBlock* blocks;
    tagaabbbox* freeBoxes;
};

// Takes a box from the model's pool (null when out of memory) / gives one back.
tagaabbbox* TakeBox(tagaabbtreemodel* model);
void ReturnBox(tagaabbtreemodel* model, tagaabbbox* box);

// The root of a model's query tree, or null.
inline tagoptaabbtreenode* QueryRoot(const tagaabbtreemodel* model) {
    return model && model->query && model->query->count > 0 ? model->query->nodes : nullptr;
}

// The nine vertex values of logical triangle i of a set.
inline const double* SetTriangleValues(const tagfacets& set, int64_t i) {
    const int32_t slot = set.order[i];
    return set.vtxBlocks[slot / kFacetsBlockTriangles] + 9 * (slot % kFacetsBlockTriangles);
}

inline qxpos ValuesVertex(const double* v, int k) {
    return qxpos{v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}

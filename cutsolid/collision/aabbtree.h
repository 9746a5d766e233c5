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

// Blocks grown one box at a time (stock trees) hold this many boxes; a triangle tree knows its
// size up front and gets a block of just the boxes it lacks.
constexpr int32_t kBoxesPerBlock = 10000;

struct AABBBoxBlock {
    AABBBoxBlock* previous;
    int32_t used;     // boxes handed out from this block so far; the rest are untouched memory
    int32_t capacity; // boxes allocated after the header
    tagaabbbox* Boxes() { return reinterpret_cast<tagaabbbox*>(this + 1); }
};
static_assert(sizeof(AABBBoxBlock) % alignof(tagaabbbox) == 0);

struct tagaabbtreemodel {
    AABBBuildTree* triangleBuild;
    void* stockBuild;
    AABBQueryNodes* query;
    int32_t kind; // 0 triangle tree, 1 stock tree
    AABBBoxBlock* blocks;
    tagaabbbox* freeBoxes;
    int32_t freeCount; // boxes on the free list
    // Stock trees: the build leaves the leaf boxes at the grid's full height; the first reader fits
    // every leaf to the material (slRefitAABBTreeModelBass).
    int32_t fitOwed;
};

// Takes a box from the model's pool (null when out of memory) / gives one back.
tagaabbbox* TakeBox(tagaabbtreemodel* model);
// Makes sure the next `count` TakeBox calls need no further allocation; false when out of memory.
bool ReserveBoxes(tagaabbtreemodel* model, int32_t count);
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

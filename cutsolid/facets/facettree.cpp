// Release and extent of the bounding-volume tree that a mesh or set owns.
#include "cutsolid/facets/facetinternal.h"

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/slcollision.h"

namespace cutsolid::facets {

void ReleaseFacetTree(tagaabbtreemodel*& tree) {
    if (tree != nullptr) slDestroyAABBTreeModel(tree);
    tree = nullptr;
}

namespace {

// std::fmin and std::fmax as the C library gives them (NaN loses; of equal values, signed zeros
// included, the second), written out so the loop over thousands of leaves does not call them.
inline double Least(double x, double y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y)) return x;
    return x < y ? x : y;
}

inline double Greatest(double x, double y) {
    if (std::isnan(x)) return y;
    if (std::isnan(y)) return x;
    return x > y ? x : y;
}

} // namespace

bool FacetTreeBox(const tagaabbtreemodel* tree, qxpos& min, qxpos& max) {
    const tagoptaabbtreenode* root = QueryRoot(tree);
    if (root == nullptr) return false;
    min = qxpos{kDoubleMax, kDoubleMax, kDoubleMax};
    max = qxpos{-kDoubleMax, -kDoubleMax, -kDoubleMax};
    bool any = false;
    for (int32_t i = 0; i < tree->query->count; ++i) {
        const tagoptaabbtreenode& n = root[i];
        if (!IsLeaf(n) || n.box == nullptr) continue;
        const tagaabbbox& b = *n.box;
        min = qxpos{Least(min.x, b.cx - b.hx), Least(min.y, b.cy - b.hy), Least(min.z, b.cz - b.hz)};
        max = qxpos{Greatest(max.x, b.cx + b.hx), Greatest(max.y, b.cy + b.hy), Greatest(max.z, b.cz + b.hz)};
        any = true;
    }
    return any;
}

} // namespace cutsolid::facets

// Release and extent of the bounding-volume tree that a mesh or set owns.
#include "cutsolid/facets/facetinternal.h"

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/slcollision.h"

namespace cutsolid::facets {

void ReleaseFacetTree(tagaabbtreemodel*& tree) {
    if (tree != nullptr) slDestroyAABBTreeModel(tree);
    tree = nullptr;
}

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
        min = qxpos{std::fmin(min.x, b.cx - b.hx), std::fmin(min.y, b.cy - b.hy),
                    std::fmin(min.z, b.cz - b.hz)};
        max = qxpos{std::fmax(max.x, b.cx + b.hx), std::fmax(max.y, b.cy + b.hy),
                    std::fmax(max.z, b.cz + b.hz)};
        any = true;
    }
    return any;
}

} // namespace cutsolid::facets

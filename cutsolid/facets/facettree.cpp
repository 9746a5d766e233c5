// Release and extent of the bounding-volume tree that a mesh or set owns.
#include "cutsolid/facets/facetinternal.h"

// Weak until the collision module is linked in: a mesh only carries a tree that module built.
CUTSOLID_API tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model) __attribute__((weak));

namespace cutsolid::facets {

void ReleaseFacetTree(tagaabbtreemodel*& tree) {
    if (tree != nullptr && slDestroyAABBTreeModel != nullptr)
        tree = slDestroyAABBTreeModel(tree);
    tree = nullptr;
}

bool FacetTreeBox(const tagaabbtreemodel* tree, qxpos& min, qxpos& max) { return false; }

} // namespace cutsolid::facets

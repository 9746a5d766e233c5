// Debug drawing of bounding-volume trees: the boxes of one tree level, or of every leaf.
#include "cutsolid/collision/aabbtree.h"

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacetdisplay.h"

#include <utility>
#include <vector>

// Draws the boxes of a tree as corner pairs computed from centre and half size. The tree function
// walks from the root with its own stack and passes each chosen node to the node function, which
// draws every box in that node's chain.
long slDbgShowSpecifyAABBNode(tagoptaabbtreenode* node, long colour, long mode) {
    if (!node) return -1;
    const long flags = (mode & 0x1) ? (mode | 0x40) : mode;
    for (const tagaabbbox* b = node->box; b; b = b->next) {
        qxpos lo{b->cx - b->hx, b->cy - b->hy, b->cz - b->hz};
        qxpos hi{b->cx + b->hx, b->cy + b->hy, b->cz + b->hz};
        slShowAABB(&lo, &hi, colour, flags, nullptr);
    }
    return 0;
}

long slDbgShowAABBNode(tagaabbtreemodel* model, long level, long colour, long mode) {
    if (!model) return -1;
    tagoptaabbtreenode* root = QueryRoot(model);
    if (!root) return 0;
    std::vector<std::pair<tagoptaabbtreenode*, long>> pending{{root, 1}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        const bool leaf = IsLeaf(*node);
        // Depth counts the root as 1: level 1 draws the root, level 0 draws nothing, and a
        // negative level draws the leaves. A leaf above the requested level is not drawn in its
        // place.
        if (level < 0 ? leaf : depth == level) {
            slDbgShowSpecifyAABBNode(node, colour, mode);
            continue;
        }
        if (leaf || (level >= 0 && depth >= level)) continue;
        tagoptaabbtreenode* kids = ChildPair(*node);
        pending.push_back({kids + 1, depth + 1});
        pending.push_back({kids, depth + 1});
    }
    return 0;
}

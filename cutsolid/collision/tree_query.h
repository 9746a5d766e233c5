// The tree-against-tree query engine and its building blocks (internal).
#pragma once

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/collider.h"

#include <utility>
#include <vector>

struct tagdbgcolcounter;

// Runs the query the context describes: the error when one was met, else the status word when
// a contact was found, else 0; -601 for a null context.
long CollideAABBTrees(tagaabbtreecollider* ctx);

// Relative placements of the two objects (rigid motions) and cleared counters.
void SetupColliderMatrices(tagaabbtreecollider* ctx);

// Oriented-box separating-axis test of a box of the first tree against one of the second:
// 1 overlap, 0 separated, -611 missing box.
long BoxBoxOverlap(tagaabbtreecollider* ctx, const tagaabbbox* a, const tagaabbbox* b);

// Every entry of the matrix is a finite number.
bool FiniteMatrix(const tagSLm4x4s& m);

// Rotation transposed, translation -t R^T; a null matrix gives the identity.
tagSLm4x4s InvertRigidMatrix(const tagSLm4x4s* m);

// Stock tree (first) against a triangle tree (second), modes 0x2 and 0x20.
void CollideStockTriangleTrees(tagaabbtreecollider* ctx, const tagoptaabbtreenode* p,
                               const tagoptaabbtreenode* q);

// The vertices of triangle j of the second object, moved into the first object's frame.
void SecondTriangleInFirstFrame(const tagaabbtreecollider* ctx, int64_t j, qxpos out[3]);

// Adds the recorded pairs and the work counters of a finished query to a counter record.
void AddDebugCounts(const tagaabbtreecollider& ctx, tagdbgcolcounter* counter);

// Counts a contact between primitive `first` of the first object and `second` of the second,
// keeping the pair while the context's pair buffer has room, and raises the contact flag.
void RecordContact(tagaabbtreecollider* ctx, int64_t first, int64_t second);

// Depth first over node pairs: both inner nodes descend (second, second), (second, first),
// (first, second), (first, first); the stack keeps the same order as recursion would.
// `overlap(a, b)` prunes a pair (0), descends it (> 0) or fails (< 0); `testLeaves(a, b)` tests
// a pair of leaves and returns nonzero on error. Stops at the first contact when asked to.
template <class Overlap, class TestLeaves>
void DescendNodePairs(tagaabbtreecollider* ctx, const tagoptaabbtreenode* p, const tagoptaabbtreenode* q,
                      Overlap&& overlap, TestLeaves&& testLeaves) {
    std::vector<std::pair<const tagoptaabbtreenode*, const tagoptaabbtreenode*>> pending{{p, q}};
    while (!pending.empty()) {
        auto [a, b] = pending.back();
        pending.pop_back();
        if (!a || !b) {
            ctx->error = -612;
            return;
        }
        const long near = overlap(*a, *b);
        if (near < 0) {
            ctx->error = static_cast<int32_t>(near);
            return;
        }
        if (near == 0) continue;
        const bool la = IsLeaf(*a), lb = IsLeaf(*b);
        if (la && lb) {
            const long rc = testLeaves(*a, *b);
            if (rc != 0) {
                ctx->error = static_cast<int32_t>(rc);
                return;
            }
            if ((ctx->status & (kColContact | kColStopAtFirst)) == (kColContact | kColStopAtFirst)) return;
            continue;
        }
        const tagoptaabbtreenode* ka = la ? nullptr : ChildPair(*a);
        const tagoptaabbtreenode* kb = lb ? nullptr : ChildPair(*b);
        if (la) {
            pending.push_back({a, kb});
            pending.push_back({a, kb + 1});
        } else if (lb) {
            pending.push_back({ka, b});
            pending.push_back({ka + 1, b});
        } else {
            pending.push_back({ka, kb});
            pending.push_back({ka, kb + 1});
            pending.push_back({ka + 1, kb});
            pending.push_back({ka + 1, kb + 1});
        }
    }
}

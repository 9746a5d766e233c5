// The tree-against-tree query engine and its building blocks (internal).
#pragma once

#include "cutsolid/collision/aabbtree.h"
#include "cutsolid/collision/collider.h"

// Runs the query the context describes: the error when one was met, else the status word when
// a contact was found, else 0; -601 for a null context.
long CollideAABBTrees(tagaabbtreecollider* ctx);

// Relative placements of the two objects (rigid motions) and cleared counters.
void SetupColliderMatrices(tagaabbtreecollider* ctx);

// Oriented-box separating-axis test of a box of the first tree against one of the second:
// 1 overlap, 0 separated, -611 missing box.
long BoxBoxOverlap(tagaabbtreecollider* ctx, const tagaabbbox* a, const tagaabbbox* b);

// Rotation transposed, translation -t R^T; a null matrix gives the identity.
tagSLm4x4s InvertRigidMatrix(const tagSLm4x4s* m);

// Stock tree (first) against a triangle tree (second), modes 0x2 and 0x20.
void CollideStockTriangleTrees(tagaabbtreecollider* ctx, const tagoptaabbtreenode* p,
                               const tagoptaabbtreenode* q);

// The vertices of triangle j of the second object, moved into the first object's frame.
void SecondTriangleInFirstFrame(const tagaabbtreecollider* ctx, int64_t j, qxpos out[3]);

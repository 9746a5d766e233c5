// Collision detection of cutsolid: bounding-volume trees over facet meshes and triangle sets,
// tree-against-tree queries and the primitive contact tests they end in.
#pragma once

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

#include <cstdint>

struct SLbass;
struct SLfacet;
struct tagfacets;
struct tagfacetlist;
struct SLg3capsule;
struct SLg3sphere;
struct SLg3plane;
struct tagaabbtreemodel;
struct tagoptaabbtreenode;
struct tagaabbtreenode;
struct tagaabbtreenodebass;
struct tagaabbtreecollider;

// Running totals of debug-recorded queries.
struct tagdbgcolcounter {
    int64_t contacts;
    int64_t boxTests;
    int64_t triangleTests;
    int64_t extraCounter1;
    int64_t extraCounter2;
    int64_t debugCounter;
    int32_t pairCount;          // pairs stored by the last query (at most 32)
    int64_t pairs[32][2];       // (first object's triangle, second object's triangle)
    int32_t branches;           // decided-branch bits of the last query's triangle tests
    double lastSquaredDistance; // last contact of the edge stage: squared distance,
    qxpos lastTriangle[3];      // the second triangle,
    qxpos lastCapsule[2];       // the capsule's axis,
    qxpos lastClosest[2];       // and the two closest points
};

// Trees. A mesh or set owns its tree; slDestroyAABBTreeModel releases one (pool, trees, record).
CUTSOLID_API tagaabbtreemodel* slCreateAABBTreeModel();
CUTSOLID_API long slBuildAABBTreeModelFacet(SLfacet* mesh);
CUTSOLID_API long slBuildAABBTreeModelFacets(tagfacets* set);
// The tree of a set whose triangles are those of `first` followed by those of `second` (either may be
// null or empty), joined from the parts' trees under a new root, or the one part's tree copied: far
// cheaper than a build, it answers every query with the same triangles (a different tree shape) and
// its root box is the set's exact extent, as a build's. A full build when a part that holds triangles
// has no tree or the counts disagree. The caller vouches that the triangles are the parts'.
CUTSOLID_API long slJoinAABBTreeModelFacets(tagfacets* set, const tagfacets* first, const tagfacets* second);
CUTSOLID_API long slBuildAABBTreeModelBass(SLbass* stock);
CUTSOLID_API long slRefitAABBTreeModelBass(SLbass* stock);
CUTSOLID_API tagaabbtreemodel* slDestroyAABBTreeModel(tagaabbtreemodel* model);
CUTSOLID_API void ClearAABBTreeModel(tagaabbtreemodel* model);
// Debugging: the primitive index of every leaf below node, first child first; returns the count.
CUTSOLID_API long TreeDumpOpt(int64_t* out, tagoptaabbtreenode* node);
// Debug drawing: every box of the tree's nodes at depth `level` (root 1), or of every leaf when
// level is negative; and the boxes of one node. 0, or -1 for a null model or node.
CUTSOLID_API long slDbgShowAABBNode(tagaabbtreemodel* model, long level, long colour, long mode);
CUTSOLID_API long slDbgShowSpecifyAABBNode(tagoptaabbtreenode* node, long colour, long mode);
// Debugging: the same over a build-time tree (each leaf's first index).
CUTSOLID_API long TreeDumpSrc(int64_t* out, tagaabbtreenode* node);
// Debugging: minimum and maximum corners of a node's box and of its two children's boxes.
CUTSOLID_API long dbgUpdateAABB(tagaabbtreenode* node, qxpos* min, qxpos* max, qxpos* min1, qxpos* max1,
                                qxpos* min2, qxpos* max2);
CUTSOLID_API long dbgUpdateOptAABB(tagoptaabbtreenode* node, qxpos* min, qxpos* max, qxpos* min1, qxpos* max1,
                                   qxpos* min2, qxpos* max2);
CUTSOLID_API long dbgUpdateBassAABB(tagaabbtreenodebass* node, qxpos* min, qxpos* max, qxpos* min1,
                                    qxpos* max1, qxpos* min2, qxpos* max2);
CUTSOLID_API void slDebugShowBassGrid2D(long flag);
// Debugging: the first object moved step by step (down in z from the position, or turned about
// Z) against the second at the identity; 1 at the first contact within 0.5, else 0.
CUTSOLID_API long dbgLineMoveColTest(tagaabbtreecollider* ctx, SLfacet* a, SLfacet* b, qxpos* position,
                                     tagdbgcolcounter* counter);
CUTSOLID_API long dbgLineMoveColTest_NewFacet(tagaabbtreecollider* ctx, tagfacets* a, tagfacets* b,
                                              qxpos* position, tagdbgcolcounter* counter);
CUTSOLID_API long dbgRotateMoveColTest(tagaabbtreecollider* ctx, SLfacet* a, SLfacet* b, qxpos* position,
                                       tagdbgcolcounter* counter);

// Tree queries: 3 on contact, 0 none, negative on error.
CUTSOLID_API long slCollisionFacetXFacet(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                         double tolerance);
CUTSOLID_API long slCollisionFacetsXFacets(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                           double tolerance);
// The same queries with debug recording; the counter record may be null.
CUTSOLID_API long slCollisionFacetXFacet_DbgCounter(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA,
                                                    tagSLm4x4s* placeB, double tolerance,
                                                    tagdbgcolcounter* counter);
CUTSOLID_API long slCollisionFacetsXFacets_DbgCounter(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA,
                                                      tagSLm4x4s* placeB, double tolerance,
                                                      tagdbgcolcounter* counter);
CUTSOLID_API long slColMovingAABBXAABB(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                       qxpos* start, qxpos* end, double* firstTime, double* lastTime,
                                       double tolerance);
CUTSOLID_API long slColMovingAABBXAABBs(tagfacets* a, tagfacets* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                        qxpos* start, qxpos* end, double* firstTime, double* lastTime,
                                        double tolerance);
CUTSOLID_API long slColDistFacetXFacet(SLfacet* a, SLfacet* b, tagSLm4x4s* placeA, tagSLm4x4s* placeB,
                                       qxpos* direction, double step, qxpos* offset);
CUTSOLID_API long slCollisionSphereXFacets(tagfacets* set, qxpos* centre, double radius,
                                           tagSLm4x4s* placement, double* distance);

// Primitive tests: 1 contact, 0 none, negative on error.
CUTSOLID_API long slCollisionTriXTri(qxpos* V0, qxpos* V1, qxpos* V2, qxpos* U0, qxpos* U1, qxpos* U2,
                                     long threeDimensional);
CUTSOLID_API int32_t slCollision2DTriXSeg(qxpos* p, qxpos* q, qxpos* a, qxpos* b, qxpos* c);
CUTSOLID_API long slColCapsuleXTriangle(SLg3capsule* capsule, qxpos* V0, qxpos* V1, qxpos* V2,
                                        SLg3plane* plane);
CUTSOLID_API long slColCapsuleXTriangle_Debug(SLg3capsule* capsule, qxpos* V0, qxpos* V1, qxpos* V2,
                                              SLg3plane* plane, qxpos* points, double* squaredDistance);
CUTSOLID_API long slColSphereXFacetList(SLg3sphere* sphere, tagfacetlist* triangle);

// A mesh moving in a straight line against a solid (B-rep "BX", revolved solid "RX", mesh "FX"), both
// placed by their matrices (null: identity); the motion is end - start (only start: -start; only end:
// end). Each triangle of the mesh is swept into a prism that is intersected with the solid's triangles.
// First contact: 1 with the contact point (moved back onto the leading triangle, in the mesh's own
// frame; not written when `contact` is null), 0 none, -1 a null argument or a surface that cannot be
// made; triangles facing away from the motion are skipped. Count: the number of mesh triangles whose
// sweep meets the solid, -1 also when the mesh holds a polygon that is not a triangle. List: the caller's
// polygons and contact points of those sweeps, in mesh order, at most n; 0, -1 for n <= 0 or a missing
// array.
struct tagRvls;
struct tagBreps;
CUTSOLID_API int32_t slCollisionMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end, qxpos* contact);
CUTSOLID_API int32_t slCollCountMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end);
CUTSOLID_API int32_t slCollListMoveBXMoveF(const tagBreps* solid, const SLfacet* mesh,
                                           const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                           const qxpos* start, const qxpos* end, int32_t n,
                                           tagfacetlist** polygons, qxpos* points);
CUTSOLID_API int32_t slCollisionMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end, qxpos* contact);
CUTSOLID_API int32_t slCollCountMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end);
CUTSOLID_API int32_t slCollListMoveRXMoveF(const tagRvls* solid, const SLfacet* mesh,
                                           const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                           const qxpos* start, const qxpos* end, int32_t n,
                                           tagfacetlist** polygons, qxpos* points);
CUTSOLID_API int32_t slCollisionMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end, qxpos* contact);
CUTSOLID_API int32_t slCollCountMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh,
                                            const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                            const qxpos* start, const qxpos* end);
CUTSOLID_API int32_t slCollListMoveFXMoveF(const SLfacet* solid, const SLfacet* mesh,
                                           const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                           const qxpos* start, const qxpos* end, int32_t n,
                                           tagfacetlist** polygons, qxpos* points);
// A still mesh against a mesh moved by d, triangle edges against triangles only: 1 contact, 0 none, -1
// a null mesh; `fraction` (optional) gets the least fraction of the motion at which a crossing lies
// (0 at the start, 1 at the end; -1 when none).
CUTSOLID_API int32_t slIsCollisionStillFXMoveF(const SLfacet* solid, const SLfacet* mesh,
                                               const tagSLm4x4s* solidMatrix, const tagSLm4x4s* meshMatrix,
                                               qxpos d, double* fraction);

// Collision of the dexel stock with placed meshes and facet sets, ray and segment queries, and the
// asynchronous stock check that runs on the worker pool in ticket order with the cuts.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

struct SLbass;
struct SLfacet;
struct tagfacets;
struct tagdbgcolcounter;
struct BassCollision;

// 3 on contact, 0 none, negative on error.
CUTSOLID_API long slColBassXFacet(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix,
                                  tagSLm4x4s* meshMatrix, double tolerance);
CUTSOLID_API long slColBassXFacets(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix,
                                   tagSLm4x4s* setMatrix, double tolerance);
CUTSOLID_API long slColBassXFacet_DbgCounter(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix,
                                             tagSLm4x4s* meshMatrix, double tolerance,
                                             tagdbgcolcounter* counter);
CUTSOLID_API long slColBassXFacets_DbgCounter(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix,
                                              tagSLm4x4s* setMatrix, double tolerance,
                                              tagdbgcolcounter* counter);

// Debugging: the mesh moved along +y from y = 0 in steps of 0.1 up to 1000 (position x and z kept, y
// written back), or turned about Z from 0 in steps of -0.1 degrees down to -360 (the turn written to the
// position's z as a positive angle), until it first touches the stock; the last query's result.
CUTSOLID_API long dbgBassXFacetColTest(SLbass* stock, SLfacet* mesh, qxpos* position,
                                       tagdbgcolcounter* counter);
CUTSOLID_API long dbgBassXFacetRotateMoveColTest(SLbass* stock, SLfacet* mesh, qxpos* position,
                                                 tagdbgcolcounter* counter);

// Escape vector of a colliding mesh against the given direction: 0 done, negative on error.
CUTSOLID_API long slColDistBassXFacet(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix,
                                      tagSLm4x4s* meshMatrix, qxpos* direction, qxpos* escape);
CUTSOLID_API long slColDistBassXFacets(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix,
                                       tagSLm4x4s* setMatrix, qxpos* direction, qxpos* escape);

// Free travel of a set along a direction before it reaches the stock's material: 1 found, 0 none,
// -1 no stock or set, a direction of no length or a value that is not a finite number.
CUTSOLID_API long slTouchBassXFacets(SLbass* stock, const tagfacets* set, qxpos stockPosition,
                                     const tagSLm4x4s* postureChange, qxpos setOffset,
                                     const tagSLm4x4s* setMatrix, qxpos direction, double* distance);

// Ray entry into boxes: 1 hit, 0 miss, -601 null argument or missing tree, -1 a start, direction or box
// that is not made of finite numbers.
CUTSOLID_API long slColLineXMinMax(const qxpos* min, const qxpos* max, const qxpos* start,
                                   const qxpos* direction, double* parameter, qxpos* entry);
CUTSOLID_API long slColLineXFacetMinMax(const SLfacet* mesh, const qxpos* start, const qxpos* direction,
                                        double* parameter, qxpos* entry);
CUTSOLID_API long slColLineXFacetsMinMax(const tagfacets* set, const qxpos* start, const qxpos* direction,
                                         double* parameter, qxpos* entry);
CUTSOLID_API long slColLineXBassMinMax(SLbass* stock, qxpos start, qxpos direction, double* parameter,
                                       qxpos* entry);

// Segment against a placed facet set: 1 contact, 0 none, -1 error.
CUTSOLID_API long slCollisionSegXFacets(const tagfacets* set, const qxpos* start, const qxpos* end,
                                        const tagSLm4x4s* setMatrix, double* distance);
CUTSOLID_API long slCollisionSegXFacetsEx(const tagfacets* set, const qxpos* start, const qxpos* end,
                                          const tagSLm4x4s* setMatrix, qxpos* point, qxpos* normal);

// Asynchronous stock check. Push, then Get once, then Destroy.
CUTSOLID_API BassCollision* slBassCollisionPush(SLbass* stock, tagfacets** set, const tagSLm4x4s* matrix,
                                                double tolerance);
CUTSOLID_API long slBassCollisionGet(BassCollision* handle, bool& stale);
CUTSOLID_API void slBassCollisionDestroy(BassCollision* handle);

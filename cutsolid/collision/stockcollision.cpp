// The dexel stock against placed meshes and facet sets: the tree query for the stock, the escape
// search along a direction, and the touch distance of a set travelling toward the stock.
#include "cutsolid/slstockcollision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "cutsolid/collision/colmath.h"
#include "cutsolid/collision/stock_query.h"
#include "cutsolid/collision/stock_tree.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

constexpr double kZeroComponent = 1e-10;

tagSLm4x4s Translation(const qxpos& v) {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    m.m[3][0] = v.x;
    m.m[3][1] = v.y;
    m.m[3][2] = v.z;
    return m;
}

// The stock tree is laid out in body coordinates; this places it in the common frame of the test.
tagSLm4x4s StockPlacement(const SLbass* stock, const tagSLm4x4s* m, bool withOrigin) {
    tagSLm4x4s out;
    if (m) {
        slM4x4pConcate(&out, &stock->mPosture, m);
    } else if (withOrigin) {
        const tagSLm4x4s t = Translation(stock->BodyOriginInWorld);
        slM4x4pConcate(&out, &stock->mPosture, &t);
    } else {
        out = stock->mPosture;
    }
    return out;
}

// Argument checks shared by the stock queries: 0, or the error for a missing stock, object or matrix.
long CheckQueryArgs(const SLbass* stock, const void* object, const tagSLm4x4s* matrix) {
    if (!stock) return -502;
    if (!object) return -503;
    if (!matrix) return -601;
    return 0;
}

// The stock's tree, built when it is still missing and fitted when the build left that owed: 0 with
// `tree` set, else the error to return. A stock whose tree the build refuses is queried through a
// stand-in leaf, or, holding no material at all, gets 0 with `tree` left null.
long StockTree(SLbass* stock, tagaabbtreemodel*& tree, StockLeafStandIn& standIn) {
    tree = nullptr;
    if (!stock->pExt) return -601;
    long rc = 0;
    const bool buildHere = !stock->pExt->pAabbTree;
    if (buildHere) {
        // The build reads the boards that queued cuts write: it waits for them, as a refit does.
        BassThreadPool::Instance().Wait();
        rc = slBuildAABBTreeModelBass(stock);
    }
    if (rc == 0) {
        // A tree built here fails the query with its fit, as when the build fitted it at once.
        const long fit = FitOwedStockTree(stock);
        if (buildHere && fit < 0) rc = fit;
    }
    if (rc == 0) tree = stock->pExt->pAabbTree;
    if (!tree && buildHere && (rc == -604 || rc == -1)) {
        const long made = MakeStockLeafStandIn(stock, standIn);
        if (made == 0) return 0;
        if (made > 0) tree = &standIn.model;
    }
    if (!tree) return rc < 0 ? rc : -601;
    return 0;
}

long RunStockQuery(tagaabbtreecollider& ctx, SLbass* stock, tagdbgcolcounter* counter, bool debug) {
    int64_t pairs[2 * 32];
    if (debug) {
        ctx.mode |= kColDebug;
        if (counter) {
            ctx.pairs = pairs;
            ctx.pairCapacity = 32;
        }
    }
    const long rc = CollideAABBTrees(&ctx);
    if (ctx.stale) slRefitAABBTreeModelBass(stock);
    if (debug && counter) AddDebugCounts(ctx, counter);
    return rc;
}

void FillStockQuery(tagaabbtreecollider& ctx, int32_t mode, SLbass* stock, tagaabbtreemodel* stockTree,
                    tagaabbtreemodel* other, const tagSLm4x4s& stockPlace, const tagSLm4x4s& otherPlace,
                    double tolerance) {
    ctx = tagaabbtreecollider{};
    ctx.mode = mode;
    ctx.status = kColStopAtFirst;
    ctx.fullBoxTest = 1;
    ctx.tolerance = tolerance;
    ctx.model1 = stockTree;
    ctx.matrix1 = stockPlace;
    ctx.model2 = other;
    ctx.matrix2 = otherPlace;
    ctx.stock = stock;
}

long MeshQuery(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix, tagSLm4x4s* meshMatrix,
               double tolerance, tagdbgcolcounter* counter, bool debug) {
    tagaabbtreemodel* tree = nullptr;
    StockLeafStandIn standIn;
    long rc = CheckQueryArgs(stock, mesh, meshMatrix);
    if (rc == 0) rc = StockTree(stock, tree, standIn);
    if (rc != 0) return rc;
    if (!tree) return 0; // no material to meet
    if (!mesh->tree || !mesh->triIndex) {
        rc = slBuildAABBTreeModelFacet(mesh);
        if (rc != 0) return rc;
    }
    tagaabbtreecollider ctx;
    FillStockQuery(ctx, kColStockMesh, stock, tree, mesh->tree, StockPlacement(stock, stockMatrix, true),
                   *meshMatrix, tolerance);
    ctx.polygons2 = mesh->triIndex;
    return RunStockQuery(ctx, stock, counter, debug);
}

long SetQuery(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix, tagSLm4x4s* setMatrix,
              double tolerance, tagdbgcolcounter* counter, bool debug) {
    tagaabbtreemodel* tree = nullptr;
    StockLeafStandIn standIn;
    long rc = CheckQueryArgs(stock, set, setMatrix);
    if (rc == 0) rc = StockTree(stock, tree, standIn);
    if (rc != 0) return rc;
    if (!tree) return 0; // no material to meet
    auto* mutableSet = const_cast<tagfacets*>(set);
    if (!mutableSet->tree) {
        rc = slBuildAABBTreeModelFacets(mutableSet);
        if (rc != 0) return rc;
    }
    tagaabbtreecollider ctx;
    FillStockQuery(ctx, kColStockSet, stock, tree, mutableSet->tree,
                   StockPlacement(stock, stockMatrix, false), *setMatrix, tolerance);
    ctx.set2 = mutableSet;
    return RunStockQuery(ctx, stock, counter, debug);
}

// Escape search: coarse steps of a pitch until the mesh is clear, then back in tenths while still clear.
template <class Test>
long EscapeSearch(SLbass* stock, const tagSLm4x4s& start, qxpos* direction, qxpos* escape, Test&& test) {
    if (!direction || !escape) return -601;
    qxpos d = *direction;
    if (std::fabs(d.x) <= kZeroComponent) d.x = 0;
    if (std::fabs(d.y) <= kZeroComponent) d.y = 0;
    if (std::fabs(d.z) <= kZeroComponent) d.z = 0;
    // Not a direction: the search would step by non-numbers.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) return -601;
    if (d.x == 0 && d.y == 0 && d.z == 0) return -601;
    // A unit vector of zero (from a long direction) would never leave the contact.
    const qxpos u = colmath::UnitByLargest(qxpos{-d.x, -d.y, -d.z});
    const double pitch = stock->dTileSize;
    const double fine = pitch / 10.0;
    tagSLm4x4s w = start;
    auto move = [&w](const qxpos& v) {
        const tagSLm4x4s t = Translation(v);
        tagSLm4x4s r;
        slM4x4pConcate(&r, &w, &t);
        w = r;
    };
    int64_t n = 0;
    long rc = 0;
    for (;;) {
        rc = test(w, pitch);
        if (rc <= 0) break;
        move(qxpos{u.x * pitch, u.y * pitch, u.z * pitch});
        n += 10;
    }
    if (rc == 0) {
        while (n > 0) {
            move(qxpos{-u.x * fine, -u.y * fine, -u.z * fine});
            rc = test(w, fine);
            if (rc != 0) break;
            --n;
        }
    }
    const double k = fine * static_cast<double>(n);
    *escape = qxpos{u.x * k, u.y * k, u.z * k};
    return rc < 0 ? rc : 0;
}

} // namespace

long slColBassXFacet(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix, tagSLm4x4s* meshMatrix,
                     double tolerance) {
    return MeshQuery(stock, mesh, stockMatrix, meshMatrix, tolerance, nullptr, false);
}

long slColBassXFacets(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix, tagSLm4x4s* setMatrix,
                      double tolerance) {
    return SetQuery(stock, set, stockMatrix, setMatrix, tolerance, nullptr, false);
}

long slColBassXFacet_DbgCounter(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix, tagSLm4x4s* meshMatrix,
                                double tolerance, tagdbgcolcounter* counter) {
    return MeshQuery(stock, mesh, stockMatrix, meshMatrix, tolerance, counter, true);
}

long slColBassXFacets_DbgCounter(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix,
                                 tagSLm4x4s* setMatrix, double tolerance, tagdbgcolcounter* counter) {
    return SetQuery(stock, set, stockMatrix, setMatrix, tolerance, counter, true);
}

long slColDistBassXFacet(SLbass* stock, SLfacet* mesh, tagSLm4x4s* stockMatrix, tagSLm4x4s* meshMatrix,
                         qxpos* direction, qxpos* escape) {
    if (const long rc = CheckQueryArgs(stock, mesh, meshMatrix)) return rc;
    return EscapeSearch(stock, *meshMatrix, direction, escape, [&](tagSLm4x4s& w, double tol) {
        return slColBassXFacet(stock, mesh, stockMatrix, &w, tol);
    });
}

long slColDistBassXFacets(SLbass* stock, const tagfacets* set, tagSLm4x4s* stockMatrix, tagSLm4x4s* setMatrix,
                          qxpos* direction, qxpos* escape) {
    if (const long rc = CheckQueryArgs(stock, set, setMatrix)) return rc;
    return EscapeSearch(stock, *setMatrix, direction, escape, [&](tagSLm4x4s& w, double tol) {
        return slColBassXFacets(stock, set, stockMatrix, &w, tol);
    });
}

namespace {

// Placement fields of the stock that the touch test changes for the length of the call.
struct SavedPlacement {
    qxpos origin;
    double a, b, c;
    tagSLm4x4s posture, postureInv, rot, mc, mcInv;
    explicit SavedPlacement(const SLbass* s)
        : origin(s->BodyOriginInWorld), a(s->dRotA), b(s->dRotB), c(s->dRotC), posture(s->mPosture),
          postureInv(s->mPostureInv), rot(s->mRot), mc(s->mMc), mcInv(s->mMcInv) {}
    void Restore(SLbass* s) const {
        s->BodyOriginInWorld = origin;
        s->dRotA = a;
        s->dRotB = b;
        s->dRotC = c;
        s->mPosture = posture;
        s->mPostureInv = postureInv;
        s->mRot = rot;
        s->mMc = mc;
        s->mMcInv = mcInv;
        s->BassOriginInWorld = qxpos{origin.x + s->BassOriginInBody.x, origin.y + s->BassOriginInBody.y,
                                     origin.z + s->BassOriginInBody.z};
    }
};

} // namespace

long slTouchBassXFacets(SLbass* stock, const tagfacets* set, qxpos stockPosition,
                        const tagSLm4x4s* postureChange, qxpos setOffset, const tagSLm4x4s* setMatrix,
                        qxpos direction, double* distance) {
    if (!stock || !set) return -1;
    // Values that are not finite numbers place nothing, and a direction of no length points nowhere:
    // every ray would miss and the set would be answered free to travel.
    auto finite = [](const qxpos& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
    if (!finite(direction) || !finite(stockPosition) || !finite(setOffset)) return -1;
    if ((postureChange && !FiniteMatrix(*postureChange)) || (setMatrix && !FiniteMatrix(*setMatrix))) return -1;
    // A long direction is still a direction: normalised without overflowing into a zero vector.
    const double big = std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
    if (!(big > 0.0)) return -1;
    direction = colmath::UnitByLargest(direction);
    const SavedPlacement saved(stock);
    if (postureChange) {
        tagSLm4x4s r;
        slM4x4pConcate(&r, &stock->mRot, postureChange);
        stock->mRot = r;
    }
    slSetBassPosture(stock);
    stock->BodyOriginInWorld = stockPosition;
    stock->BassOriginInWorld =
        qxpos{stockPosition.x + stock->BassOriginInBody.x, stockPosition.y + stock->BassOriginInBody.y,
              stockPosition.z + stock->BassOriginInBody.z};
    slSetBassMc(stock);

    double best = std::numeric_limits<double>::max();
    bool found = false;
    long failure = 0;
    for (int32_t i = 0; i < set->triCount && failure == 0; ++i) {
        qxpos n{0, 0, 0};
        if (slGetNrmFacets(&n, set, i, 0) != 0) continue;
        if (setMatrix) n = slMultiM3x3(n, setMatrix);
        const double nl = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (nl == 0.0 || (n.x * direction.x + n.y * direction.y + n.z * direction.z) / nl <= -0.05) continue;
        qxpos v[3];
        if (slGetFposVertexFacets(&v[0], &v[1], &v[2], set, i) != 0) continue;
        for (int j = 0; j < 3 && failure == 0; ++j) {
            const qxpos& prev = v[(j + 2) % 3];
            const qxpos samples[2] = {
                v[j], {(v[j].x + prev.x) * 0.5, (v[j].y + prev.y) * 0.5, (v[j].z + prev.z) * 0.5}};
            for (qxpos p : samples) {
                if (setMatrix) p = slMultiM4x4(p, setMatrix);
                p = qxpos{p.x + setOffset.x, p.y + setOffset.y, p.z + setOffset.z};
                double t = 0;
                qxpos e{};
                const long rc = RayIntoStock(stock, p, direction, &t, &e);
                if (rc < 0) {
                    failure = rc;
                    break;
                }
                if (rc == 0) continue;
                qxpos m{};
                if (slCalcThicknessBass(stock, e, direction, &m, 1) != 0) continue;
                const double dx = m.x - e.x, dy = m.y - e.y, dz = m.z - e.z;
                const double dist = t + std::sqrt(dx * dx + dy * dy + dz * dz);
                if (dist < best) best = dist;
                found = true;
            }
        }
    }
    saved.Restore(stock);
    if (failure != 0) return failure;
    if (!found) return 0;
    if (distance) *distance = best;
    return 1;
}

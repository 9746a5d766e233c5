// Asynchronous stock check: candidates are collected ahead of the ticket order from the stock tree,
// the exact tests run in chunks on the pool once the ticket is current, so they see the stock as
// the earlier cuts left it.
#include "cutsolid/slstockcollision.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <new>
#include <vector>

#include "cutsolid/collision/stock_query.h"
#include "cutsolid/collision/stock_tree.h"
#include "cutsolid/collision/tree_query.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

struct BassCollisionResult {
    bool contact = false;
    bool stale = false;
    int32_t status = 0;
};

struct BassCollision {
    std::promise<BassCollisionResult> promise;
    std::future<BassCollisionResult> future;
    bool resultStored = false;
    bool subtractionQueued = false;
    bool cutHere = false; // a contact cut on the caller's thread, its removal in `removed`
    int32_t removed = 0;
    BassSubtractResult* slot = nullptr; // the queued subtraction's status, on contact
    tagfacets* set = nullptr;
    tagSLm4x4s matrix{};
    std::vector<StockCandidate> candidates;
    bool standInUsed = false; // the stock has no tree: the candidates come from this leaf
    StockLeafStandIn standIn;
    std::atomic<int64_t> outstanding{0};
    std::atomic<int32_t> contact{0};
    std::atomic<int32_t> stale{0};
    std::atomic<int32_t> status{0};
};

namespace {

void BassCollisionSetResult(BassCollision* h, bool contact, bool stale, int32_t status) {
    h->resultStored = true;
    h->promise.set_value(BassCollisionResult{contact, stale, status});
}

// A part that runs into the stock cuts it: the set is subtracted under the check's own ticket, so
// the cut lands in the same order as the tool moves around it. The subtraction retires the ticket;
// without a pipeline the ticketed push only retires it and the handle keeps the set.
bool QueueContactSubtraction(BassCollision* h, SLbass* stock, std::uint64_t ticket) {
    // Without a slot the contact is answered as one that removed nothing, and the caller retires
    // the ticket: thrown out of the finishing job, the failure would leave both undone.
    try {
        h->slot = slBassSubtractCreateResult();
    } catch (const std::bad_alloc&) {
        h->slot = nullptr;
    }
    if (!h->slot) return false;
    h->subtractionQueued = true;
    const bool pipeline = stock->pExt && stock->pExt->pSubtract;
    tagfacets* set = h->set;
    if (pipeline) h->set = nullptr;
    slBassSubtractPush(stock, ticket, set, &h->matrix, h->slot);
    return true;
}

// The last pair job to end (or the start job, when it could not queue them all) stores the result,
// under the check's ticket: a contact queues its subtraction, which retires the ticket; without one
// the ticket is retired here.
void FinishCheck(BassCollision* h, SLbass* stock, std::uint64_t ticket) {
    const bool contact = h->contact.load() != 0;
    if (contact && QueueContactSubtraction(h, stock, ticket)) {
        BassCollisionSetResult(h, true, h->stale.load() != 0, h->status.load());
        return;
    }
    BassCollisionSetResult(h, contact, h->stale.load() != 0, h->status.load());
    BassThreadPool::Instance().AdvanceSerial();
}

void BassCollisionPairJob(BassCollision* h, size_t first, size_t last, SLbass* stock, double tolerance,
                          std::uint64_t ticket) {
    for (size_t i = first; i < last; ++i) {
        uint8_t stale = 0;
        const long rc = TestStockCandidate(stock, &h->candidates[i], tolerance, &stale);
        if (stale) h->stale.exchange(1);
        if (rc > 0) {
            h->contact.exchange(1);
            break;
        }
        if (rc < 0) {
            h->status.exchange(static_cast<int32_t>(rc));
            break;
        }
    }
    if (h->outstanding.fetch_sub(1) != 1) return;
    FinishCheck(h, stock, ticket);
}

// The tree a check tests against: the stand-in's when the check uses one, else the stock's own.
const tagoptaabbtreenode* CheckRoot(BassCollision* h, SLbass* stock) {
    return h->standInUsed ? QueryRoot(&h->standIn.model)
           : stock->pExt && stock->pExt->pAabbTree ? QueryRoot(stock->pExt->pAabbTree)
                                                   : nullptr;
}

// The tests and cut of a check with no worker to run them: on the caller's thread, at once. Nothing
// queued can run ahead of it, so the stock as it stands is the stock the check must see; a contact
// is cut as the synchronous path cuts it.
void CheckOnCallerThread(BassCollision* h, SLbass* stock, double tolerance) {
    tagSLm4x4s r;
    slM4x4pConcate(&r, &h->matrix, &stock->mPostureInv);
    const tagoptaabbtreenode* root = CheckRoot(h, stock);
    long rc = -601;
    bool contact = false, stale = false;
    try {
        if (root) rc = CollectStockCandidates(h->set, &r, root, h->candidates, tolerance);
        for (size_t i = 0; rc == 0 && i < h->candidates.size(); ++i) {
            uint8_t changed = 0;
            const long t = TestStockCandidate(stock, &h->candidates[i], tolerance, &changed);
            stale = stale || changed != 0;
            if (t > 0) {
                contact = true;
                break;
            }
            if (t < 0) rc = t;
        }
    } catch (const std::exception& e) {
        rc = dynamic_cast<const std::bad_alloc*>(&e) ? -6 : -1;
    } catch (...) {
        rc = -1;
    }
    h->candidates.clear();
    if (contact && rc == 0) {
        h->cutHere = true;
        h->removed = slSubtBass(stock, h->set, &h->matrix);
    }
    BassCollisionSetResult(h, contact, stale, static_cast<int32_t>(rc));
}

void BassCollisionStartJob(BassCollision* h, SLbass* stock, double tolerance, std::uint64_t ticket) {
    BassThreadPool& pool = BassThreadPool::Instance();
    // The set is placed as the synchronous set query and the subtraction queued on a contact place
    // it: relative to the stock's setting, so only the stock's posture is turned back to reach the
    // tree's body coordinates. Going through the machine matrices would shift the check by the
    // stock's origin and test a place other than the one the contact cuts.
    tagSLm4x4s r;
    slM4x4pConcate(&r, &h->matrix, &stock->mPostureInv);
    const tagoptaabbtreenode* root = CheckRoot(h, stock);
    // A failure here must still store the result and retire the ticket in turn: the pool would only
    // count the exception, leaving Get waiting and every later ticketed task parked behind this one.
    long rc = -601;
    size_t chunks = 0, queued = 0;
    try {
        if (root) rc = CollectStockCandidates(h->set, &r, root, h->candidates, tolerance);
        if (rc == 0 && !h->candidates.empty()) {
            const size_t n = h->candidates.size();
            const size_t workers = std::max<std::uint64_t>(pool.GetSize(), 1);
            const size_t chunk = std::max<size_t>(n / workers, 8);
            chunks = (n + chunk - 1) / chunk;
            h->outstanding.exchange(static_cast<int64_t>(chunks));
            for (; queued < chunks; ++queued) {
                const size_t first = queued * chunk, last = std::min(n, first + chunk);
                pool.PushSerial(ticket, [h, first, last, stock, tolerance, ticket](long) {
                    BassCollisionPairJob(h, first, last, stock, tolerance, ticket);
                });
            }
            return;
        }
    } catch (const std::exception& e) {
        rc = dynamic_cast<const std::bad_alloc*>(&e) ? -6 : -1;
    } catch (...) {
        rc = -1;
    }
    if (queued > 0) {
        // Some pair jobs are queued: the chunks left out are dropped, and whichever of them ends last
        // (or this job, when they all have) finishes the check under the ticket they hold current.
        h->status.exchange(static_cast<int32_t>(rc));
        const int64_t dropped = static_cast<int64_t>(chunks - queued);
        if (h->outstanding.fetch_sub(dropped) == dropped) FinishCheck(h, stock, ticket);
        return;
    }
    h->candidates.clear();
    pool.PushSerial(ticket, [](long) { BassThreadPool::Instance().AdvanceSerial(); });
    BassCollisionSetResult(h, false, false, static_cast<int32_t>(rc));
}

} // namespace

BassCollision* slBassCollisionPush(SLbass* stock, tagfacets** set, const tagSLm4x4s* matrix,
                                   double tolerance) {
    auto* h = new BassCollision();
    h->future = h->promise.get_future();
    int32_t status = -503;
    if (set) {
        h->set = *set;
        *set = nullptr;
        // A placement that is not a number is no placement: no candidate would be found in it.
        if (stock && h->set && matrix && FiniteMatrix(*matrix)) {
            h->matrix = *matrix;
            // As the query at once raises it: a value that is not a number is the least one too (kept,
            // it would fail every box and slab test and report a buried part as clear).
            if (tolerance != 0.0 && !(tolerance >= 0.01)) tolerance = 0.01;
            // The candidates are read from the stock tree; build and fit it on first use, before any
            // job reads it, from the boards as the cuts already queued leave them.
            BassThreadPool& pool = BassThreadPool::Instance();
            // Without workers nothing queued could ever run: a queued check would never answer.
            const bool workers = pool.GetSize() > 0;
            if (stock->pExt && !stock->pExt->pAabbTree) {
                if (workers) pool.Wait();
                const long built = slBuildAABBTreeModelBass(stock);
                // A stock whose tree the build refuses is checked against a stand-in leaf; one
                // without any material cannot be met at all.
                if (built == -604 || built == -1) {
                    const long made = MakeStockLeafStandIn(stock, h->standIn);
                    if (made == 0) {
                        BassCollisionSetResult(h, false, false, 0);
                        return h;
                    }
                    h->standInUsed = made > 0;
                }
            }
            FitOwedStockTree(stock);
            if (!workers) {
                CheckOnCallerThread(h, stock, tolerance);
                return h;
            }
            const std::uint64_t ticket = pool.PushSerialTarget();
            pool.Push(
                [h, stock, tolerance, ticket](long) { BassCollisionStartJob(h, stock, tolerance, ticket); });
            return h;
        }
        status = !stock ? -502 : -503;
    }
    BassCollisionSetResult(h, false, false, status);
    return h;
}

long slBassCollisionGet(BassCollision* handle, bool& stale) {
    if (!handle) return -1;
    if (!handle->future.valid()) return -1;
    const BassCollisionResult r = handle->future.get();
    stale = r.stale;
    // The queued subtraction writes the slot until it finishes; wait for it before any return.
    const int32_t cut = handle->slot ? slBassSubtractGetResult(*handle->slot) : 0;
    if (r.status != 0) return r.status;
    if (!r.contact) return 0;
    if (handle->cutHere) return handle->removed < 0 ? handle->removed : handle->removed > 0 ? 1 : 2;
    if (!handle->slot) return 2;
    if (cut < 0) return cut;
    return cut > 0 ? 1 : 2;
}

void slBassCollisionDestroy(BassCollision* handle) {
    if (!handle) return;
    // Its jobs hold the handle until the result is stored, and a queued subtraction writes the
    // slot until it ends: freeing either earlier would leave them writing freed memory.
    if (handle->future.valid()) {
        handle->future.wait();
        if (handle->slot) slBassSubtractGetResult(*handle->slot);
    }
    if (handle->set) slDestroyFacets(handle->set);
    slBassSubtractDestroyResult(handle->slot);
    delete handle;
}

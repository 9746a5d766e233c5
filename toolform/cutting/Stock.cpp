// The stock object: dexel model, optional revolved profile with its mesh, setting position.
#include <cmath>
#include <new>

#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/bassext.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolstock.h"

namespace cutting {

// Returns at once for a null stock or one without a model, so callers need no check of their own.
// The functions below call it before they change or free the model.
void WaitStock(const QXLstock* stock) {
    // Volumes of earlier moves may still be built or removed by the pool; the tasks hold no
    // reference that outlives the pool's idle point.
    if (stock != nullptr && stock->bass != nullptr) slBassThreadPoolWait();
}

// Can be called before every cut: once pSubtract is set, or when there is no model or extension,
// it does nothing.
void EnsureSubtractPipeline(SLbass* bass) {
    if (bass == nullptr || bass->pExt == nullptr || bass->pExt->pSubtract != nullptr) return;
    slBassSubtractInit(bass);
    // qxlInitStockCutVolume starts both counts together; the queued half joins here.
    if (bass->pExt->bCutCount) slBassSubtractCutVolumeInit(bass);
}

} // namespace cutting

namespace {

// Profile and mesh go together, since the mesh is converted from the profile. It does not wait for
// the pool; callers that touch the model do that themselves.
void FreeProfile(QXLstock* s) {
    s->rvlFacets = slDestroyFacets(s->rvlFacets);
    s->rvl = slDestroyRvl(s->rvl);
}

} // namespace

// Gives null instead of throwing when memory runs out, so the result must be tested.
QXLstock* qxlCreateStock() {
    return new (std::nothrow) QXLstock{};
}

// Returns null in every case, so a caller can clear its pointer in the same statement.
QXLstock* qxlDestroyStock(QXLstock* stock) {
    if (stock == nullptr) return nullptr;
    qxlResetStock(stock);
    delete stock;
    return nullptr;
}

// Empties the stock but keeps the object usable; the setting position stays as it was.
long qxlResetStock(QXLstock* stock) {
    if (stock == nullptr) return 0;
    cutting::WaitStock(stock);
    stock->bass = slDestroyBass(stock->bass);
    FreeProfile(stock);
    return 0;
}

long qxlDestroyStockRvl(QXLstock* stock) {
    if (stock == nullptr) return -1001;
    FreeProfile(stock);
    return 0;
}

void qxlRequestApplyMillCutStockRvl(QXLstock* stock) {
    if (stock != nullptr) stock->millCutRequested = 1;
}

// Acts once per request. Without a model or profile it returns before the mark is cleared, so the
// request stays pending until both exist.
long qxlApplyMillCutStockRvl(QXLstock* stock) {
    if (stock == nullptr || stock->bass == nullptr || stock->rvl == nullptr || stock->millCutRequested != 1)
        return 0;
    // Cleared before the work, so a failing call is not repeated without a new request.
    stock->millCutRequested = 0;
    cutting::WaitStock(stock);
    return slApplyMillCutRvl(stock->rvl, stock->bass, stock->bass->dTileSize / 2);
}

// A stock without a model still records the position.
long qxlSetStockSettingPos(QXLstock* stock, qxpos pos) {
    if (stock == nullptr) return -1001;
    if (stock->bass != nullptr) {
        cutting::WaitStock(stock);
        slPositionBass(stock->bass, pos);
        slSetBassPosture(stock->bass);
        slSetBassMc(stock->bass);
    }
    stock->settingPos = pos;
    return 0;
}

long qxlGetStockSettingPos(const QXLstock* stock, qxpos* pos) {
    if (stock == nullptr || pos == nullptr) return -1001;
    *pos = stock->settingPos;
    return 0;
}

// Waiting first keeps cuts queued earlier out of the new count.
long qxlInitStockCutVolume(QXLstock* stock) {
    if (stock == nullptr || stock->bass == nullptr) return 0;
    cutting::WaitStock(stock);
    slInitSubtSizeBass(stock->bass);
    slBassSubtractCutVolumeInit(stock->bass); // the pipeline keeps its own count
    return 0;
}

// The total is the sum of the model's own count and the pipeline's. Without a model it returns 0
// and leaves *volume untouched.
long qxlGetStockCutVolume(QXLstock* stock, double* volume) {
    if (stock == nullptr || stock->bass == nullptr || volume == nullptr) return 0;
    cutting::WaitStock(stock);
    double direct = 0;
    slGetBassCutVolume(stock->bass, &direct);
    *volume = direct + slBassSubtractCutVolumeTerm(stock->bass);
    return 0;
}

long qxlUpdateStockRvlFacet(QXLstock* stock) {
    if (stock == nullptr || stock->rvl == nullptr) return -1001;
    tagfacets* set = stock->rvlFacets != nullptr ? stock->rvlFacets : slCreateFacets(0);
    if (set == nullptr) return -1006;
    long r = slCnvRvlToFacets(set, stock->rvl, 0);
    if (r != 0) {
        // The profile stays: only its mesh is missing, and the caller learns why.
        slDestroyFacets(set);
        stock->rvlFacets = nullptr;
        stock->rvlFacetsCurrent = 0;
        // Failure always comes out negative: -1006 stays -1006, while 3 becomes -1.
        return r < 0 ? r : -1;
    }
    stock->rvlFacets = set;
    r = slBuildAABBTreeModelFacets(set);
    stock->rvlFacetsCurrent = 1;
    return r;
}

int qxlSetAncPointStock(QXLstock* stock, qxpos p) {
    if (stock == nullptr) return 0;
    if (stock->bass != nullptr) {
        cutting::WaitStock(stock);
        // The model takes the point through mMcInv, while the profile below uses p unchanged.
        slSetAncPointBass(stock->bass, slMultiM4x4(p, &stock->bass->mMcInv));
    }
    if (stock->rvl != nullptr) {
        if (std::fabs(p.x) > 1e-10 || std::fabs(p.y) > 1e-10)
            FreeProfile(stock); // a revolved profile must stay on the spindle axis
        else
            slTransRvl(stock->rvl, {0, 0, -p.z});
    }
    return 0;
}

// Angles are in degrees and applied in the order x, y, z, with x and z negated. For {90, 0, 0}
// only the x turn by -90 degrees is concatenated; three zero angles give the identity.
tagSLm4x4s qxlCreateRotateMcStock(qxpos a) {
    constexpr double kRad = 0.017453292519943295;
    tagSLm4x4s r, t;
    slM4x4pReset(&r);
    if (std::fabs(a.x) > 1e-10) {
        slM4x4pRotX(&t, -a.x * kRad);
        r = slM4x4Concate(r, t);
    }
    if (std::fabs(a.y) > 1e-10) {
        slM4x4pRotY(&t, a.y * kRad);
        r = slM4x4Concate(r, t);
    }
    if (std::fabs(a.z) > 1e-10) {
        slM4x4pRotZ(&t, -a.z * kRad);
        r = slM4x4Concate(r, t);
    }
    return r;
}

long qxlRotateStock(QXLstock* stock, const qxpos* angles, const qxpos* centre) {
    if (stock == nullptr || angles == nullptr) return 0;
    const qxpos a = *angles;
    if (stock->bass != nullptr) {
        cutting::WaitStock(stock);
        if (std::fabs(a.x) > 1e-10) slRotateBass(stock->bass, 1, 0, 0, a.x);
        if (std::fabs(a.y) > 1e-10) slRotateBass(stock->bass, 0, 1, 0, a.y);
        if (std::fabs(a.z) > 1e-10) slRotateBass(stock->bass, 0, 0, 1, a.z);
    }
    // A turn about z alone keeps the profile, as its axis does not tilt.
    if (stock->rvl != nullptr && (std::fabs(a.x) > 1e-10 || std::fabs(a.y) > 1e-10)) FreeProfile(stock);
    if (centre == nullptr) return 0;
    tagSLm4x4s ti, tn;
    long r = slM4x4pTransi(&ti, centre->x, centre->y, centre->z);
    if (r < 0) return r;
    r = slM4x4pTransn(&tn, centre->x, centre->y, centre->z);
    if (r < 0) return r;
    const tagSLm4x4s m = slM4x4Concate(slM4x4Concate(ti, slM4x4Inverse(qxlCreateRotateMcStock(a))), tn);
    // Row 3 holds the translation, which becomes the anchor point. An x or y part in it makes
    // qxlSetAncPointStock drop the profile, even after a turn about z alone.
    return qxlSetAncPointStock(stock, {m.m[3][0], m.m[3][1], m.m[3][2]});
}

long qxlRotateStockMt(QXLstock* stock, const tagSLm4x4s* m) {
    if (stock == nullptr || m == nullptr || stock->bass == nullptr) return 0;
    cutting::WaitStock(stock);
    SLbass* b = stock->bass;
    // Brings dRotA and dRotB up to date, so that the comparison at the end sees only the change
    // made by this call.
    slSetBassPosture(b);
    const double ax = b->dRotA, ay = b->dRotB;
    b->mPosture = slM4x4Concate(b->mPosture, *m);
    // The posture is derived from the accumulated turn: without turning that as well, the
    // derivation would put the old posture back and the call would change nothing.
    b->mRot = slM4x4Concate(b->mRot, *m);
    // Clears rounding residue, such as the 6e-17 that a computed cosine of 90 degrees leaves,
    // before the posture is derived from mRot.
    for (auto& row : b->mRot.m)
        for (double& v : row)
            if (std::fabs(v) < 1e-10) v = 0.0; // as a turn about an axis leaves it
    slSetBassPosture(b);
    if (stock->rvl != nullptr && (std::fabs(b->dRotA - ax) > 1e-10 || std::fabs(b->dRotB - ay) > 1e-10))
        FreeProfile(stock);
    return 0;
}

// A half turn about x lays the spindle axis back on itself, so the profile is mirrored and kept;
// qxlRotateStock would free it for the same angle.
int qxlXReverseStock(QXLstock* stock) {
    if (stock == nullptr) return 0;
    if (stock->bass != nullptr) {
        cutting::WaitStock(stock);
        slRotateBass(stock->bass, 1, 0, 0, 180);
    }
    if (stock->rvl != nullptr) slMirrorXRvl(stock->rvl);
    return 0;
}

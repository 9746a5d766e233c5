// Model comparison runs: the design mesh into a stock on the target's grid, the run record and the
// result bands.
#include "nckernel/GuiModelCompare.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModelChecks.h"
#include "nckernel/workactions/WorkEdit.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr long kComparisonFailed = -1404;
constexpr long kNotComparable = -3115;
constexpr long kDesignTooLarge = -3116;
constexpr long kStockTurned = -3110;
constexpr int kAreaDivisionMax = 100;
// Share of the stock's extent by which the design model may be larger before the comparison refuses.
constexpr double kGrowthLimit = 0.1;

SLbass* TargetBass(const ModelCompSettings& s) {
    QXLstock* stock = GetStockSlot(s.target);
    return stock != nullptr ? stock->bass : nullptr;
}

// The target stock's grid widened over the box; -3116 when the box outgrows it by more than the limit
// on an axis, -1 when the wider grid cannot be made. The limit holds for the grid the stock would get,
// the union of both boxes: a design of the stock's size placed far beside it (another origin, another
// unit) would otherwise multiply the stock's grid.
long GrowTargetStock(ModelCompSettings& s, const qxpos& min, const qxpos& max, const qxpos& tileMin,
                     const qxpos& tileMax) {
    const qxpos from{std::min(min.x, tileMin.x), std::min(min.y, tileMin.y), std::min(min.z, tileMin.z)};
    qxpos to{std::max(max.x, tileMax.x), std::max(max.y, tileMax.y), std::max(max.z, tileMax.z)};
    const double mesh[3] = {max.x - min.x, max.y - min.y, max.z - min.z};
    const double united[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const double tile[3] = {tileMax.x - tileMin.x, tileMax.y - tileMin.y, tileMax.z - tileMin.z};
    for (int a = 0; a < 3; ++a)
        if (std::max(mesh[a], united[a]) - tile[a] > kGrowthLimit * tile[a]) return kDesignTooLarge;
    QXLstock* stock = GetStockSlot(s.target);
    slBassThreadPoolWait();
    SLbass* grown = slBassTileExpand(stock->bass, from, &to);
    if (grown == nullptr) return -1;
    slDestroyBass(stock->bass);
    stock->bass = grown;
    int list = 0;
    if (tagWrkJigItem* work = FindWorkJigItem(kKindWork, s.target, &list); work != nullptr) {
        if (const long r = AttachWorkJigToMachineModel(list, kKindWork, work); r < 0) {
            SetMessageWordText(work->name);
            PostNcMessage(-3201, r, ModelCompOrigin(427, 4), 0);
        }
    }
    return 0;
}

} // namespace

bool AnyAngleTurned(const double angles[3]) {
    return std::fabs(angles[0]) > 1e-10 || std::fabs(angles[1]) > 1e-10 || std::fabs(angles[2]) > 1e-10;
}

int ModelCompBand(const std::vector<double>& thresholds, double value) {
    for (int i = static_cast<int>(thresholds.size()) - 1; i >= 0; --i)
        if (value > thresholds[static_cast<size_t>(i)] - 1e-10) return i;
    return -1;
}

long BuildDesignBass(tagfacets* mesh) {
    ModelCompSettings& s = GetModelCompSettings();
    SLbass* target = TargetBass(s);
    if (target == nullptr || s.compStock == nullptr || s.compStock->bass == nullptr) return -1;
    qxpos min{}, max{};
    if (slGetMinMaxFacets(&min, &max, mesh) != 0) return -1;
    qxpos tileMin{}, tileMax{};
    if (slGetBassTileSizeInBody(target, tileMin, tileMax) != 0) return -1;
    const double pitch = target->dTileSize;
    const double zStep = (tileMax.z - tileMin.z) / 2097151.0;
    if (min.x < tileMin.x - pitch / 1024.0 || min.y < tileMin.y - pitch / 1024.0 || min.z < tileMin.z - zStep) {
        if (const long r = GrowTargetStock(s, min, max, tileMin, tileMax); r != 0) return r;
        target = TargetBass(s);
        if (slGetBassTileSizeInBody(target, tileMin, tileMax) != 0) return -1;
    }
    SLbass* model = s.compStock->bass;
    qxpos origin = target->BassOriginInBody;
    qxpos corner = origin;
    double size = target->dTileSize;
    // Only the target's tiles are compared, so the design's boards beyond them are never asked: a
    // design far beyond the stock in +X or +Y would otherwise lay a grid of as many more tiles.
    qxpos top{std::min(max.x, tileMax.x), std::min(max.y, tileMax.y), max.z};
    if (slSpecFormBass(model, &corner, &top, &origin, &size) != 0) return -1;
    // A fresh tile-state array for the new grid: the build marks the tiles whose boards overlap, and
    // the comparison asks the design's facets there instead of the boards.
    tagBitmem* bits = slCreateBitmem();
    if (bits == nullptr) return -1;
    slBuildBassTileState(model, bits);
    slDestroyBitMem(model->pExt->pBadTiles);
    model->pExt->pBadTiles = bits;
    return slBuildBassFacetsCore(model, mesh, 11, qxpos{0, 0, 0}) != 0 ? -1 : 0;
}

long CreateModelCompRun() {
    ModelCompSettings& s = GetModelCompSettings();
    DestroyModelCompRun();
    auto run = std::unique_ptr<ModelCompRun>(new (std::nothrow) ModelCompRun);
    if (!run) return -100;
    qxpos min{}, max{};
    if (s.areaOn != 0) {
        min = {std::min(s.areaMin.x, s.areaMax.x), std::min(s.areaMin.y, s.areaMax.y),
               std::min(s.areaMin.z, s.areaMax.z)};
        max = {std::max(s.areaMin.x, s.areaMax.x), std::max(s.areaMin.y, s.areaMax.y),
               std::max(s.areaMin.z, s.areaMax.z)};
    } else {
        GetModelCompBox(&min, &max);
    }
    // A box flat on an axis (a rubber band over a face) has cells of no size that hold no point:
    // such an axis gets the target stock's pitch about the user's plane.
    if (const SLbass* target = TargetBass(s); target != nullptr && target->dTileSize > 0.0) {
        const double half = target->dTileSize / 2.0;
        for (double qxpos::*axis : {&qxpos::x, &qxpos::y, &qxpos::z}) {
            if (max.*axis - min.*axis >= target->dTileSize) continue;
            const double middle = (min.*axis + max.*axis) / 2.0;
            min.*axis = middle - half;
            max.*axis = middle + half;
        }
    }
    s.divisions = std::min(s.divisions, kAreaDivisionMax);
    run->grid.Initialize();
    run->grid.SetAreaCnt(s.divisions, s.divisions, s.divisions);
    run->grid.BuildArea(min, max);
    s.run = std::move(run);
    return 0;
}

void DestroyModelCompRun() {
    ModelCompSettings& s = GetModelCompSettings();
    if (!s.run) return;
    // The copy taken at the comparison is only thrown away: loading it back would undo every cut
    // made since.
    if (s.run->ownsStockCopy) DeleteTmpWorkEditFile();
    s.run.reset();
}

void DropModelCompRun() {
    DestroyModelCompRun();
    DestroyModelCompViewBuffers();
}

long RunModelComparison() {
    ModelCompSettings& s = GetModelCompSettings();
    if (s.compStock != nullptr && s.compStock->bass != nullptr) slClearBass(s.compStock->bass);
    if (!s.run && CreateModelCompRun() != 0) {
        SetMessageOrigin(ModelCompOrigin(367, 2));
        return -100;
    }
    // A run record the area grid's drawing made has not compared yet: its first comparison saves
    // the stock as a new record's does.
    if (!s.run->stockSaved) {
        s.run->ownsStockCopy = SaveTmpWorkEditFile(s.target, 1) >= 0;
        s.run->stockSaved = true;
    }
    long code = -1;
    tagfacets* copy = nullptr;
    SLbass* target = TargetBass(s);
    if ((s.designKind == 1 || s.designKind == 2) && target != nullptr &&
        (copy = slCopyFacets(s.designMesh)) != nullptr) {
        if (AnyAngleTurned(s.angles)) slMultiM4x4Facets(copy, &s.rotation);
        tagSLm4x4s place;
        slM4x4pReset(&place);
        qxpos reference = s.reference;
        slM4x4pTransPosn(&place, &reference);
        // Into the target stock's body: its position off, its turn undone.
        tagSLm4x4s toBody;
        slM4x4pReset(&toBody);
        qxpos position = target->BodyOriginInWorld;
        slM4x4pTransPosi(&toBody, &position);
        const tagSLm4x4s m = slM4x4Concate(slM4x4Concate(place, toBody), target->mPostureInv);
        slMultiM4x4Facets(copy, &m);
        code = BuildDesignBass(copy);
        if (code == 0) {
            target = TargetBass(s);
            SLbass* model = s.compStock->bass;
            model->mRot = slM4x4Concate(model->mRot, target->mRot);
            slSetBassPosture(model);
            slPositionBass(model, target->BodyOriginInWorld);
            slSetBassMc(model);
        }
        slDestroyFacets(copy);
    }
    if (code != 0) {
        SetMessageOrigin(ModelCompOrigin(367, 1));
        return code == kDesignTooLarge ? kDesignTooLarge : kNotComparable;
    }
    if (const long r = BuildModelCompReport(); r != 0) {
        SetMessageOrigin(ModelCompOrigin(367, 3));
        return r;
    }
    if (const long r = PostModelCompResults(); r != 0) {
        SetMessageOrigin(ModelCompOrigin(367, 4));
        return r;
    }
    return 0;
}

long guiDoModelComp() {
    ModelCompSettings& s = GetModelCompSettings();
    if (s.designKind == 3) {
        const SLbass* target = TargetBass(s);
        if (target == nullptr) {
            SetMessageOrigin(ModelCompOrigin(357, 1));
            PostNcMessage(kComparisonFailed, -9998, ModelCompOrigin(369, 1), 0);
            return -1;
        }
        const double posture[3] = {target->dRotA, target->dRotB, target->dRotC};
        if (AnyAngleTurned(posture)) {
            SetMessageOrigin(ModelCompOrigin(357, 2));
            PostNcMessage(kComparisonFailed, kStockTurned, ModelCompOrigin(369, 1), 0);
            return -1;
        }
    }
    long code = 0;
    {
        CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
        code = BuildModelCompViewBuffers();
        if (code == 0) code = RunModelComparison();
    }
    if (code != 0) {
        DropModelCompRun();
        PostNcMessage(kComparisonFailed, code, ModelCompOrigin(369, 2), 0);
        return -1;
    }
    return 0;
}

long GetModelCompResultBands(long* gouge, long* uncut) {
    const ModelCompSettings& s = GetModelCompSettings();
    if (!s.run) return 0;
    if (!s.run->result) return 1;
    if (gouge != nullptr) *gouge = -1;
    if (uncut != nullptr) *uncut = -1;
    CBassModelCompInfo& result = *s.run->result;
    if (result.GetCount() > 0) {
        if (gouge != nullptr) *gouge = ModelCompBand(s.run->gougeList, result.GetGougeMax());
        if (uncut != nullptr) *uncut = ModelCompBand(s.run->uncutList, result.GetUncutMax());
    }
    return 1;
}

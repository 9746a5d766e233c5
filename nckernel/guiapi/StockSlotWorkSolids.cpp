/*
 * Builds the solids that show a work item in each stock slot, and runs the work edit's steps on a
 * slot's dexel stock. A display solid is shaped at the origin or from the item's box, turned,
 * moved to its machine position and then stored for its slot. An edit step is chosen by a shared
 * kind that the caller sets first, and the stock's matrices are brought up to date after an
 * anchor, reverse or rotate step. The save steps fill a single saved placement shared by all
 * slots, so a restore has to follow a save of the same stock.
 */
#include "nckernel/guiapi/StockSlotWorkSolids.h"

#include <cmath>
#include <new>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slsolid.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/toolstock.h"

namespace {

constexpr long kEditPlace = 390;
constexpr long kSolidColour = 3;

// Owned here, one solid per slot, null while a slot shows none.
tagSolid* g_solids[kStockSlotCount] = {};
int16_t g_editKind = 0;

// The dexel model's placement as the work edit saves it. The posture is derived from the turn the
// model has taken (mRot), so both are kept, with the matrices derived from them.
struct SavedPlacement {
    qxpos bodyOrigin{}, bassOrigin{};
    qxpos min{}, max{};
    tagSLm4x4s rot{}, posture{}, postureInv{}, mc{}, mcInv{};
    double angles[3] = {};
    // Owned by the save and reused by later saves; FreeWorkEditSave releases it.
    tagRvls* rvl = nullptr;
};
SavedPlacement g_saved;

// The index goes above bit 24 and the place stays below it: index 1 gives 390 + 16777216 =
// 16777606.
void RecordOrigin(long index) {
    SetMessageOrigin(kEditPlace | index << 24);
}

bool IsLatheProgramming() {
    return GetCoordinateState().DiameterProgramming == 1;
}

// Null angles count as no turn, as do angles that are all within 1e-10 of zero.
bool AnyAngle(const double* angles) {
    return angles != nullptr &&
           (std::fabs(angles[0]) > 1e-10 || std::fabs(angles[1]) > 1e-10 || std::fabs(angles[2]) > 1e-10);
}

// A solid standing on the origin from a parametric shape, or from the item's box; -1 for a shape
// this display cannot show.
long BuildShape(tagSolid* solid, const WorkSolidShape& s, bool& fromBox) {
    // In lathe programming the round, prismatic and tapered shapes become a flat profile instead
    // of a solid. `fromBox` tells the caller that the size and place came from the item's box, so
    // the item's matrix must not be applied.
    const qxpos origin{0, 0, 0};
    const bool lathe = IsLatheProgramming();
    fromBox = false;
    switch (s.shapeCode) {
    case kShapeBox:
        return slBuildSolidBox(solid, s.first, s.boxHeight, s.second, kSolidColour, origin);
    case kShapeCylinder:
    case kShapeCylinderEx:
    case kShapeCylinderX:
    case kShapeCylinderY:
        return lathe ? BuildSolidProfile(solid, s.first, s.first, s.height, origin)
                     : slBuildSolidBar(solid, s.first, s.height, kSolidColour, origin);
    case kShapeCone:
    case kShapeConeEx:
        // `second` is the top diameter and `first` the bottom one, in both branches.
        return lathe ? BuildSolidProfile(solid, s.second, s.first, s.height, origin)
                     : slBuildSolidCone(solid, s.second, s.first, s.height, kSolidColour, origin);
    case kShapePrism:
    case kShapePrismEx:
        return lathe ? BuildSolidProfile(solid, s.first, s.first, s.height, origin)
                     : slBuildSolidPrism(solid, s.first, s.height, static_cast<long>(s.sideCount),
                                         s.sideAngle, kSolidColour, origin);
    case kShapePyramid:
    case kShapePyramidEx:
        return lathe ? BuildSolidProfile(solid, s.second, s.first, s.height, origin)
                     : slBuildSolidPyramid(solid, s.second, s.first, s.height, static_cast<long>(s.sideCount),
                                           s.sideAngle, kSolidColour, origin);
    case kShapeFillet:
    case kShapeFilletEx:
        return lathe ? BuildSolidProfile(solid, s.first, s.first, s.filletHeight, origin)
                     : slBuildSolidBar(solid, s.first, s.filletHeight, kSolidColour, origin);
    case kShapeRvl:
    case kShapeDxf: {
        fromBox = true;
        // The X extent alone gives the diameter. A box with X from -50 to 50 and Z from 0 to 80
        // becomes a bar of diameter 100 and height 80, standing on the middle of the box's lowest
        // face.
        const double d = s.boxMax.x - s.boxMin.x, h = s.boxMax.z - s.boxMin.z;
        const qxpos foot{(s.boxMin.x + s.boxMax.x) / 2, (s.boxMin.y + s.boxMax.y) / 2, s.boxMin.z};
        return lathe ? BuildSolidProfile(solid, d, d, h, foot)
                     : slBuildSolidBar(solid, d, h, kSolidColour, foot);
    }
    case kShapeStl:
    case kShapeSwp:
    case kShapeIges:
        fromBox = true;
        // The builder takes the height between the two base sizes: a box of 100 x 60 x 20 in X, Y,
        // Z is passed as 100, 20, 60.
        return slBuildSolidBox(solid, s.boxMax.x - s.boxMin.x, s.boxMax.z - s.boxMin.z,
                               s.boxMax.y - s.boxMin.y, kSolidColour, s.boxMin);
    default:
        return -1;
    }
}

void SavePlacement(const SLbass* bass) {
    g_saved.bodyOrigin = bass->BodyOriginInWorld;
    g_saved.bassOrigin = bass->BassOriginInWorld;
    g_saved.min = bass->MinInBody;
    g_saved.max = bass->MaxInBody;
    g_saved.rot = bass->mRot;
    g_saved.posture = bass->mPosture;
    g_saved.postureInv = bass->mPostureInv;
    g_saved.mc = bass->mMc;
    g_saved.mcInv = bass->mMcInv;
    g_saved.angles[0] = bass->dRotA, g_saved.angles[1] = bass->dRotB, g_saved.angles[2] = bass->dRotC;
}

// The derived matrices are written back together with the turn they came from, so they agree
// without being computed again.
void RestorePlacement(SLbass* bass) {
    bass->BodyOriginInWorld = g_saved.bodyOrigin;
    bass->BassOriginInWorld = g_saved.bassOrigin;
    bass->MinInBody = g_saved.min;
    bass->MaxInBody = g_saved.max;
    bass->mRot = g_saved.rot;
    bass->mPosture = g_saved.posture;
    bass->mPostureInv = g_saved.postureInv;
    bass->mMc = g_saved.mc;
    bass->mMcInv = g_saved.mcInv;
    bass->dRotA = g_saved.angles[0], bass->dRotB = g_saved.angles[1], bass->dRotC = g_saved.angles[2];
}

// The saved copy of the stock's revolved form; origins (390, create) and (390, copy).
long SaveRevolvedForm(const QXLstock* stock, long createIndex, long copyIndex) {
    if (stock->rvl == nullptr) return 0;
    // The solid of an earlier save is copied over; a new one is made when none is held.
    if (g_saved.rvl == nullptr && (g_saved.rvl = slCreateRvl()) == nullptr) {
        RecordOrigin(createIndex);
        return -100;
    }
    const long r = slCopyRvl(g_saved.rvl, stock->rvl);
    if (r == 0) return 0;
    RecordOrigin(copyIndex);
    // A copy result of -6 is reported with the same code as a failed creation, other failures as
    // -9998.
    return r == -6 ? -100 : -9998;
}

// Save (11) or save and reset (12): the placement, the turn taken back, the revolved form.
long SaveStep(long slot, QXLstock* stock, const double* angles, bool reset) {
    // The order differs between the two kinds. With `reset` the placement is saved first, so a
    // restore brings back the turned state from before the reset. A plain save resets the setting
    // position first and keeps the placement that results.
    long result = 0;
    if (reset) {
        SavePlacement(stock->bass);
        SLbass* bass = stock->bass;
        slM4x4pReset(&bass->mRot);
        slM4x4pReset(&bass->mPosture);
        slM4x4pReset(&bass->mPostureInv);
        bass->dRotA = bass->dRotB = bass->dRotC = 0;
        result = ResetStockSettingPosition(slot);
    } else {
        result = ResetStockSettingPosition(slot);
        SavePlacement(stock->bass);
    }
    if (AnyAngle(angles) && IsDexelEdition()) {
        // The inverse of the matrix built from the angles undoes that turn. This comes after
        // SavePlacement, so the saved matrices still hold it.
        const tagSLm4x4s back = slM4x4Inverse(BuildStockRotationMatrix(angles));
        qxlRotateStockMt(stock, &back);
        slSetBassMc(stock->bass);
    }
    const long saved = SaveRevolvedForm(stock, reset ? 7 : 4, reset ? 8 : 5);
    // A failure to save the revolved form outranks the result of the position reset.
    return saved != 0 ? saved : result;
}

long RestoreStep(long slot, QXLstock* stock) {
    const long result = ResetStockSettingPosition(slot);
    // Written after the setting position is reset, so that the saved values have the last word on
    // the fields they cover.
    RestorePlacement(stock->bass);
    if (g_saved.rvl != nullptr && stock->rvl != nullptr) {
        const long r = slCopyRvl(stock->rvl, g_saved.rvl);
        if (r != 0) {
            RecordOrigin(6);
            return r == -6 ? -100 : -9998;
        }
        // Facets made from the form before the copy no longer match it, so they are marked out of
        // date.
        stock->rvlFacetsCurrent = 0;
    }
    return result;
}

} // namespace

// Null for a slot out of range as well as for an empty one. The solid stays owned here and is gone
// after the slot's next build or destroy.
tagSolid* GetWorkSolid(long slot) {
    return slot >= 0 && slot < kStockSlotCount ? g_solids[slot] : nullptr;
}

// A negative slot clears every slot; a number past the last one clears nothing.
void DestroyWorkSolids(long slot) {
    for (long s = 0; s < kStockSlotCount; ++s)
        if (slot < 0 || s == slot) g_solids[s] = slDestroySolid(g_solids[s]);
}

// Draws a trapezoid in the XZ plane at o.y, with `top` and `bottom` as full widths centred on o.x.
// Bottom 40, top 20 and height 30 at the origin give the X, Z corners (-20, 0), (-10, 30), (10,
// 30) and (20, 0).
long BuildSolidProfile(tagSolid* solid, double top, double bottom, double height, qxpos o) {
    qxpos points[4] = {{o.x - bottom / 2, o.y, o.z},
                       {o.x - top / 2, o.y, o.z + height},
                       {o.x + top / 2, o.y, o.z + height},
                       {o.x + bottom / 2, o.y, o.z}};
    qxpos normals[4];
    for (qxpos& n : normals)
        n = qxpos{0, 1, 0};
    return slAddSurfSolid(solid, 4, points, normals, kSolidColour);
}

long BuildWorkSolid(long slot, const WorkSolidShape* shape, const qxpos* position, const tagSLm4x4s* matrix) {
    if (shape == nullptr || slot < 0 || slot >= kStockSlotCount) return -1;
    // The old solid goes first, so a build that fails later leaves the slot empty rather than
    // showing the previous item.
    DestroyWorkSolids(slot);
    tagSolid* solid = slCreateSolid();
    if (solid == nullptr) return -100;
    qxpos at = position != nullptr ? *position : qxpos{0, 0, 0};
    // A missing position means the program's zero point, which still has to be converted to
    // machine coordinates.
    ProgramToMachinePoint(&at);
    bool fromBox = false;
    if (BuildShape(solid, *shape, fromBox) != 0) {
        // The solid has not been handed to g_solids yet, so it must be freed here.
        slDestroySolid(solid);
        return -1;
    }
    tagSLm4x4s turn;
    // BuildShape stands these cylinders upright like the others; a quarter turn lays them down
    // before the item's own matrix applies.
    if (shape->shapeCode == kShapeCylinderX) {
        slM4x4pRotY(&turn, -M_PI / 2);
        slMultiM4x4Solid(solid, &turn);
    } else if (shape->shapeCode == kShapeCylinderY) {
        slM4x4pRotX(&turn, M_PI / 2);
        slMultiM4x4Solid(solid, &turn);
    }
    // The item's own turn belongs to its parameters; a model file's box is already where it lies.
    if (matrix != nullptr && !fromBox) {
        tagSLm4x4s m = *matrix;
        slMultiM4x4Solid(solid, &m);
    }
    // The move comes last because the turns act about the origin; turning afterwards would swing
    // the solid away from its position.
    slM4x4pTransPosn(&turn, &at);
    slMultiM4x4Solid(solid, &turn);
    g_solids[slot] = solid;
    return 0;
}

// Gives write access to the kind that ApplyWorkEditStep reads; set it before that call.
int16_t& WorkEditStepKind() {
    return g_editKind;
}

long UpdateStockPosture(long slot) {
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || stock->bass == nullptr) return 0;
    long result = 0;
    // The turn's posture is set before the placement matrix. A failure here does not stop the
    // second step, and if both fail the origin recorded last is 12.
    if (slSetBassPosture(stock->bass) != 0) {
        RecordOrigin(11);
        result = -9998;
    }
    if (slSetBassMc(stock->bass) != 0) {
        RecordOrigin(12);
        return -9998;
    }
    return result;
}

long ApplyWorkEditStep(long slot, const qxpos* point, const double* angles) {
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || stock->bass == nullptr) return 0;
    const qxpos p = point != nullptr ? *point : qxpos{0, 0, 0};
    long result = 0;
    switch (g_editKind) {
    case kEditAnchor:
        // A failed edit is noted but does not return, so the posture is still updated below.
        if (qxlSetAncPointStock(stock, p) != 0) RecordOrigin(1), result = -9998;
        break;
    case kEditReverseX:
        if (qxlXReverseStock(stock) != 0) RecordOrigin(3), result = -9998;
        break;
    case kEditRotate:
        if (angles != nullptr) {
            const qxpos turn{angles[0], angles[1], angles[2]};
            // A centre that is the origin within rounding turns about the stock's own origin.
            const bool centred =
                std::fabs(p.x) >= 1e-10 || std::fabs(p.y) >= 1e-10 || std::fabs(p.z) >= 1e-10;
            // A null centre selects the stock's own origin: (0, 0, 1e-12) passes null, while (5,
            // 0, 0) is passed as the centre.
            if (qxlRotateStock(stock, &turn, centred ? &p : nullptr) != 0) RecordOrigin(2), result = -9998;
        }
        break;
    case kEditRestore:
        // Restore and the two saves return directly and skip the posture update below.
        return RestoreStep(slot, stock);
    case kEditSave:
        return SaveStep(slot, stock, angles, false);
    case kEditSaveAndReset:
        return SaveStep(slot, stock, angles, true);
    default:
        return 0;
    }
    const long posture = UpdateStockPosture(slot);
    // A posture failure takes precedence over the edit's own result, matching the origin, which it
    // also recorded later.
    return posture < 0 ? posture : result;
}

void FreeWorkEditSave() {
    // Keeping the destroy call's result in the pointer lets the next save test it and create a new
    // solid. The saved matrices are left as they are.
    g_saved.rvl = slDestroyRvl(g_saved.rvl);
}

// Works, jigs and chucks of a set-up carried by the machine model's work set-spec component.
#include "nckernel/workactions/MachineModelChecks.h"

#include "cutsolid/slgeometry.h"
#include "machmodel/machmodel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/MachineModelPush.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "nckernel/workactions/WorkModels.h"
#include "toolform/toolstock.h"

#include <cwchar>

namespace {

constexpr long kOriginPlace = 427;
constexpr int32_t kWorkSetSpec = VM_SETSPEC_WORK;
constexpr int kPlainMachineType = 10;

constexpr long Origin(long place, long index) {
    return (index << 24) | place;
}

long Refuse(long index) {
    SetMessageOrigin(Origin(kOriginPlace, index));
    return -9998;
}

// The inverse of the current channel's work coordinates as a row-vector matrix.
tagSLm4x4s ProgramInverseRows() {
    tagSLm4x4s m;
    TransposeMatrix4(&m.m[0][0], CurrentChannelState().programTransformInverse);
    return m;
}

// The model component that carries the tool path: work kind, number 8 (past the works).
constexpr uint32_t kToolPathSpecId = 0x80000008;

bool g_pathInModel = false;

} // namespace

bool& ToolPathInMachineModel() {
    return g_pathInModel;
}

void AttachToolPathComponent() {
    const KernelMachineModel& model = GetKernelMachineModel();
    if (!g_pathInModel || model.slot < 0) return;
    const long slot = model.slot;
    vmlDettachSpecComponet(slot, kToolPathSpecId);
    tagSpecCompInterfaces record{};
    record.setSpecKind = kWorkSetSpec;
    record.setSpecNumber = 0;
    record.setPoint = 0;
    record.specId = kToolPathSpecId;
    std::wcsncpy(record.name, L"path", VM_NAME_LENGTH - 1);
    record.show = 1;
    // The path is drawn in program coordinates from the first set-up's work point.
    tagSLm4x4s inverse;
    if (MachinePlane() != kPlainMachineType) {
        inverse = ProgramInverseRows();
        record.orientation = &inverse;
    }
    qxpos holder{0, 0, 0}, point{0, 0, 0};
    tagSLm4x4s ignored;
    if (const long holderId = vmlGetVmSetSpecCompID(slot, kWorkSetSpec, 0); holderId > 0)
        vmlGetVmCompMchPos0(slot, holderId, &holder, &ignored);
    vmlGetSetSpecPoint(slot, kWorkSetSpec, 0, 0, &point, &ignored);
    record.offset = qxpos{-(holder.x + point.x), -(holder.y + point.y), -(holder.z + point.z)};
    MachineModelChanged() = 1;
    vmlAttachSpecComponet(slot, &record);
}

long ShowWorkItemSpecComp(const tagWrkJigItem* work, int16_t turning) {
    const KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot < 0 || work == nullptr) return 0;
    MachineModelChanged() = 1;
    if (!IsDexelEdition()) return 0;
    const uint32_t specId = WorkJigSpecCompId(kKindWork, work->id);
    const long shape = turning != 0 ? 3 : 2;
    vmlSetShowSpecCompShape(model.slot, specId, shape);
    return vmlSetColCheckSpecCompShape(model.slot, static_cast<long>(specId), shape);
}

long AttachWorkJigToMachineModel(int wud, int kind, tagWrkJigItem* item) {
    const KernelMachineModel& model = GetKernelMachineModel();
    if (model.slot < 0 || item == nullptr) return 0;
    const long slot = model.slot;
    const uint32_t specId = WorkJigSpecCompId(kind, item->id);
    int16_t status = 0;
    const long read = vmlGetErrSpecComp(slot, specId, &status);
    if (read != 0 && read != -22003) return Refuse(1);
    DetachWorkJigSpecComp(kind, item->id);

    tagSpecCompInterfaces record{};
    record.setSpecKind = kWorkSetSpec;
    record.setSpecNumber = wud;
    record.setPoint = 0;
    record.specId = specId;
    const bool dexel = IsDexelEdition();
    const tagWUD* list = GetWorkJigList(wud);
    if (kind == kKindWork && dexel) {
        QXLstock* stock = GetStockSlot(item->id);
        if (stock != nullptr) {
            record.stock = stock->bass;
            record.rvl = stock->rvl;
            record.rvlFacets = stock->rvlFacets;
        }
        record.shapeKind = 2;
    } else if (kind == kKindWork) {
        if ((GetNcKernelSettings().productMode & 0x4) == 0) return -1;
        if (item->shape.facets == nullptr)
            if (const long built = LoadWorkModelFacets(&item->shape, 0, 0); built != 0) return built;
        record.facets = item->shape.facets;
        record.shapeKind = 1;
    } else {
        const bool turning = kind == kKindChuck && list != nullptr && list->spindleState != 0;
        record.facets =
            turning && item->shape.turnFacets != nullptr ? item->shape.turnFacets : item->shape.facets;
        record.shapeKind = 1;
    }
    std::wcsncpy(record.name, item->name, VM_NAME_LENGTH - 1);
    record.colour[0] = item->red / 255.0f;
    record.colour[1] = item->green / 255.0f;
    record.colour[2] = item->blue / 255.0f;
    record.colour[3] = 1.0f;

    // Placement: the item's turn (a dexel work carries it in its stock), then back from the work
    // coordinates unless the machine has none.
    tagSLm4x4s orientation;
    const tagSLm4x4s* turn = kind == kKindWork && dexel ? nullptr : item->rotMatrix;
    if (MachinePlane() != kPlainMachineType) {
        const tagSLm4x4s inverse = ProgramInverseRows();
        orientation = turn != nullptr ? slM4x4Concate(*turn, inverse) : inverse;
        record.orientation = &orientation;
    } else {
        record.orientation = turn;
    }
    const CoordinateState& cs = GetCoordinateState();
    qxpos at = item->pos;
    // Diameter X, as the stock's setting position is converted; toolform's mill-turn switch and a
    // radius lathe leave X as it is.
    if (cs.DiameterProgramming == 1) at.x *= 0.5;
    at.x += cs.MachineOriginShift[0];
    at.y += cs.MachineOriginShift[1];
    at.z += cs.MachineOriginShift[2];
    qxpos holder{0, 0, 0}, point{0, 0, 0};
    tagSLm4x4s ignored;
    const long holderId = vmlGetVmSetSpecCompID(slot, kWorkSetSpec, wud);
    if (holderId <= 0 || vmlGetVmCompMchPos0(slot, holderId, &holder, &ignored) != 0 ||
        vmlGetSetSpecPoint(slot, kWorkSetSpec, wud, 0, &point, &ignored) != 0)
        return Refuse(4);
    record.offset =
        qxpos{at.x - (holder.x + point.x), at.y - (holder.y + point.y), at.z - (holder.z + point.z)};
    const GuiSimSettings& sim = GetGuiSimSettings();
    const bool checked = kind == kKindWork ? item->donot_collisioncheck == 0
                                           : sim.jigCollision != 0 && item->donot_collisioncheck == 0;
    record.collisionCheck = checked ? 1 : 0;
    // Shown as the display switches of works and of work holding stand, as their pushes set them.
    record.show = kind == kKindWork ? (GetViewLayerSwitches().work != 0 ? 1 : 0) : sim.workHoldingShow;

    MachineModelChanged() = 1;
    if (vmlAttachSpecComponet(slot, &record) < 0) return Refuse(5);
    if (read == 0) vmlSetErrSpecComp(slot, specId, status);
    return 0;
}

#include "nckernel/motion/SkipTouch.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolstock.h"

#include <algorithm>

namespace {

constexpr long kNoToolMounted = -7012;

// The item's placement: its own rotation (when it has one) and then the move to its point, the point
// taken in machine coordinates.
tagSLm4x4s PlacementOf(const tagWrkJigItem& item, qxpos at) {
    ProgramToMachinePoint(&at);
    tagSLm4x4s move{};
    slM4x4pTransn(&move, at.x, at.y, at.z);
    return item.rotMatrix != nullptr ? slM4x4Concate(*item.rotMatrix, move) : move;
}

double ItemFraction(const tagWrkJigItem& item, bool isWork, const qxpos& start, const qxpos& end, bool withModel) {
    double fraction = 1.0;
    if (GetKernelMachineModel().slot >= 0 && withModel) {
        // An item placed on the machine model sits at its model position plus its offset.
        const bool onModel = item.vmstl != 0 && item.vmstlFacets != nullptr;
        qxpos at = item.pos;
        if (onModel) {
            at.x += item.vmdiff[0];
            at.y += item.vmdiff[1];
            at.z += item.vmdiff[2];
        }
        SkipTouchFractionOfFacets(onModel ? item.vmstlFacets : item.shape.facets, start, end, PlacementOf(item, at),
                                  &fraction);
    } else if (isWork && IsDexelEdition()) {
        // The works are stocks: their touch test asks the stock of the item's slot.
        SkipMoveTouchRatio(item.id, start, end, &fraction);
    } else if (item.shape.facets != nullptr) {
        SkipTouchFractionOfFacets(item.shape.facets, start, end, PlacementOf(item, item.pos), &fraction);
    }
    return std::clamp(fraction, 0.0, 1.0);
}

} // namespace

long SkipTouchFractionOfFacets(tagfacets* facets, const qxpos& start, const qxpos& end, const tagSLm4x4s& place,
                               double* result) {
    if (facets == nullptr || result == nullptr) return 0;
    tagToolList* tool = ActiveToolCurrentChannel();
    if (GetToolSelectionState().ToolNumber == 0 || tool == nullptr) {
        *result = 0.0;
        return kNoToolMounted;
    }
    if (!qxlIsMillTool(tool)) return 0;
    const tagSLm4x4s posture = RowMatrixOf(CurrentChannelState().headOrientation);
    double distance = 0.0;
    // The distance runs from the start: the skip stops where the tool first meets the item.
    if (qxlMillTouchFacets(facets, tool, start, end, &place, &posture, &distance) <= 0) return 0;
    double length = 0.0;
    slG3DistVrtxToVrtx(start.x, start.y, start.z, end.x, end.y, end.z, 0, &length);
    *result = length < 1e-10 ? 1.0 : distance / length;
    return 0;
}

long FindSkipTouchFraction(const qxpos& start, const qxpos& end, double* result, bool withModel) {
    if (result == nullptr) return -1;
    *result = 1.0;
    for (int list = 0; list < 4; ++list) {
        const tagWUD* wud = GetWorkJigList(list);
        if (wud == nullptr) continue;
        for (const tagWrkJigItem* chain : {wud->works, wud->jigs, wud->chucks})
            for (const tagWrkJigItem* item = chain; item != nullptr; item = item->next)
                *result = std::min(*result, ItemFraction(*item, chain == wud->works, start, end, withModel));
    }
    return 0;
}

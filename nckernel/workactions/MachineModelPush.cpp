#include "nckernel/workactions/MachineModelPush.h"

#include "machmodel/machmodel.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelActions.h"
#include "nckernel/workactions/WorkJigItems.h"

namespace {

constexpr long kPropCollisionCheck = 22;
constexpr long kPropShow = 23;
constexpr long kNotCarried = -22003;

// Sets the property on every carried item of the kinds, keeping the last failure.
template <class ValueOf> long PushToItems(std::initializer_list<int> kinds, long code, ValueOf valueOf) {
    if (!MachineModelLoaded()) return 0;
    const long slot = GetKernelMachineModel().slot;
    long result = 0;
    for (int wud = 0; wud < kWudCount; ++wud) {
        const tagWUD* list = GetWorkJigList(wud);
        if (list == nullptr) continue;
        for (const int kind : kinds) {
            const tagWrkJigItem* first = kind == kKindWork  ? list->works
                                         : kind == kKindJig ? list->jigs
                                                            : list->chucks;
            for (const tagWrkJigItem* item = first; item != nullptr; item = item->next) {
                const long r = vmlSetSpecCompPropUC(slot, WorkJigSpecCompId(kind, item->id),
                                                    valueOf(*item) ? 1 : 0, code);
                if (r < 0 && r != kNotCarried) result = r;
            }
        }
    }
    return result;
}

} // namespace

uint32_t WorkJigSpecCompId(int kind, int32_t id) {
    const uint32_t bit = kind == kKindWork ? 0x80000000u : kind == kKindJig ? 0x40000000u : 0x20000000u;
    return bit | static_cast<uint32_t>(id);
}

long ApplyWorkJigSpecCompFlag(int kind) {
    const bool show =
        kind == kKindWork ? GetViewLayerSwitches().work != 0 : GetGuiSimSettings().workHoldingShow != 0;
    return PushToItems({kind}, kPropShow, [&](const tagWrkJigItem&) { return show; });
}

long ApplyJigCollisionFlag() {
    const bool on = GetGuiSimSettings().jigCollision != 0;
    return PushToItems({kKindJig, kKindChuck}, kPropCollisionCheck,
                       [&](const tagWrkJigItem& item) { return on && item.donot_collisioncheck == 0; });
}

void DetachWorkJigSpecComp(int kind, int32_t id) {
    const int32_t slot = GetKernelMachineModel().slot;
    if (slot < 0) return;
    MachineModelChanged() = 1;
    vmlDettachSpecComponet(slot, WorkJigSpecCompId(kind, id));
}

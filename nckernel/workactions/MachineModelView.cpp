#include "nckernel/workactions/MachineModelView.h"

#include "machmodel/machmodel.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/workactions/MachineModel.h"

#include <vector>

namespace {

constexpr long kPickBits = 0x3ff0000;
constexpr long kSecondDisplay = 0x40000000;
constexpr long kStockQuads = 0x20000;
constexpr long kWorkSpec = static_cast<long>(0x80000000u);

long StatusColourMode(const QxViewCtx& view) {
    if (GetNcRunState().RunMode == 1201) return 0;
    const int32_t mode = GetNcKernelSettings().productMode;
    if ((mode & 0x10) != 0) return view.modelStatusFlag == 1 ? 3 : view.modelStatusFlag == 0 ? 2 : 0;
    if ((mode & 0x20) != 0) return 2;
    return 0;
}

} // namespace

MachineModelDrawRequest MachineModelDrawFor(const QxViewCtx& view, long request) {
    MachineModelDrawRequest r;
    if ((request & kPickBits) != 0) {
        r.flags = 0x10000001;
    } else {
        r.flags = view.modelOptions[0] != 0 ? 1 : 2;
        if (view.modelOptions[1] != 0 && (request & kSecondDisplay) == 0) r.flags |= kSecondDisplay;
        if ((view.displayMode & 0xe) != 0) r.flags |= kStockQuads;
    }
    r.colourMode = StatusColourMode(view);
    r.shown = view.shownWork < 0 ? -1 : (kWorkSpec | view.shownWork);
    return r;
}

void DrawMachineModelInView(QxViewCtx* view, long request) {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (view == nullptr || m.slot < 0 || view->slView == nullptr) return;
    const MachineModelDrawRequest r = MachineModelDrawFor(*view, request);
    vmlDrawVM(m.slot, view->slView, r.flags, r.colourMode, r.shown, nullptr, nullptr);
}

int EndMachineModelPick(QxViewCtx* view) {
    std::vector<PickHit> hits;
    const long r = EndViewPick(view, &hits);
    return r < 0 ? static_cast<int>(r) : static_cast<int>(hits.size());
}

long FitViewToMachineModel() {
    const KernelMachineModel& m = GetKernelMachineModel();
    if (m.slot < 0) return -1;
    qxpos lo{}, hi{}, centre{};
    double size = 0;
    if (const long r = vmlGetWorldMinMax(m.slot, &lo, &hi, &centre, &size); r != 0) return r;
    for (int slot = 0; slot < kKernelMainViews; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (view == nullptr || (view->displayMode & kViewMachineModel) == 0) continue;
        view->sceneSize = 10 * size;
        view->sceneOffset[0] = view->sceneOffset[1] = view->sceneOffset[2] = 0;
        ZoomView(view, 1.0);
    }
    return 0;
}

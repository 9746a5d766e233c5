// The model comparison on the compared slot's drawing: what the stock display needs to colour the
// stock by its bands.
#include "nckernel/guiapi/StockSlotCompare.h"

#include <GL/gl.h>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassview.h"
#include "cutsolid/slview.h"
#include "nckernel/guiapi/ModelCompare.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "toolform/toolstock.h"

namespace {

// The thresholds up to the first that is not positive, at most three, with their band colours.
int LeadingBands(const double (&thresholds)[3], const int32_t (&colours)[3][3], double* list,
                 tagfloatpos* bandColours) {
    int n = 0;
    while (n < 3 && thresholds[n] > 0.0) {
        list[n] = thresholds[n];
        bandColours[n] = {colours[n][0] / 255.0f, colours[n][1] / 255.0f, colours[n][2] / 255.0f};
        ++n;
    }
    return n;
}

} // namespace

bool IsModelCompSlot(long slot) {
    const ModelCompSettings& s = GetModelCompSettings();
    return slot == s.target && s.compStock != nullptr && s.compStock->bass != nullptr;
}

bool ShowsModelComp(const SLview* display) {
    return display != nullptr && display->buildMdlCmpBuf == 1 && display->mdlCmpBuf[0] != nullptr &&
           display->mdlCmpBuf[1] != nullptr && (GetModelCompSettings().drawShow & kModelCompShowBands) != 0;
}

long FillModelCompView(BassMdlcmpView& buffer) {
    const ModelCompSettings& s = GetModelCompSettings();
    buffer = BassMdlcmpView{};
    buffer.stock = s.compStock != nullptr ? s.compStock->bass : nullptr;
    // The box the last run compared in: samples outside a user area were not compared, so with the
    // area on they keep the stock's default colour.
    if (s.run) {
        s.run->grid.GetMinMax(buffer.boxMin, buffer.boxMax);
        buffer.clipBox = s.areaOn != 0 ? 1 : 0;
    } else if (GetModelCompBox(&buffer.boxMin, &buffer.boxMax) != 0) {
        buffer.boxMin = buffer.boxMax = qxpos{0, 0, 0};
    }
    buffer.thresholdCount[0] = LeadingBands(s.gouge, s.gougeColour, buffer.threshold1, buffer.bandColour);
    buffer.thresholdCount[1] = LeadingBands(s.uncut, s.uncutColour, buffer.threshold2, buffer.bandColour + 3);
    long flags = 0;
    if (buffer.thresholdCount[0] > 0) flags |= kBassDrawCompare1;
    if (buffer.thresholdCount[1] > 0) flags |= kBassDrawCompare2;
    return flags;
}

long BuildModelCompViewBuffers() {
    for (int i = 0; i < kKernelMainViews; ++i) {
        QxViewCtx* view = GetKernelView(i);
        if (view == nullptr || view->dexelView == nullptr) continue;
        view->dexelView->buildMdlCmpBuf = 1;
        if (slBuildBassViewMdlCmpBuf(view->dexelView) != 0) {
            SetMessageOrigin(ModelCompOrigin(365, 1));
            return -100;
        }
    }
    return 0;
}

long DestroyModelCompViewBuffers() {
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    for (int i = 0; i < kKernelMainViews; ++i) {
        QxViewCtx* view = GetKernelView(i);
        if (view == nullptr || view->dexelView == nullptr) continue;
        view->dexelView->buildMdlCmpBuf = 0;
        if (slDestroyBassViewMdlCmpBuf(view->dexelView) != 0) {
            SetMessageOrigin(ModelCompOrigin(366, 1));
            return -100;
        }
    }
    return 0;
}

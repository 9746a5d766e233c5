#include "nckernel/motion/ToolChange.h"

#include "common/SaturatingCast.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/motion/MotionReplay.h"

#include <cmath>

namespace {

ActiveToolState g_active;

} // namespace

ActiveToolState& GetActiveToolState() {
    return g_active;
}

void BuildActiveToolShape(int) {
    if (RunMode() == 1205) return;
    const MotionReplayState& r = GetMotionReplayState();
    const double word = std::isfinite(r.toolType) ? r.toolType : -1.0;
    ActiveToolState& a = g_active;
    if (word < 0.0) {
        a.ActiveToolType = -1;
        a.ActiveToolNumber = SaturatingTrunc<int32_t>(-word);
    } else {
        a.ActiveToolType = SaturatingTrunc<int32_t>(word / 100000000.0);
        a.ActiveToolNumber = SaturatingTrunc<int32_t>(word - a.ActiveToolType * 100000000.0);
    }
    for (int i = 0; i < 7; ++i)
        a.dimensions[i] = r.toolValues[i];
    a.ActiveToolRadius = 0.5 * a.dimensions[0];
    const int32_t colour = SaturatingTrunc<int32_t>(r.toolValues[7]);
    a.ActiveToolColor = colour >= 136 && colour <= 255 ? colour : 0;
    const double holder = r.toolValues[8];
    a.ActiveHolderNumber = holder > 99999999.0 ? 0 : SaturatingTrunc<int32_t>(holder);
    if (a.ActiveToolType == 0)
        for (double& v : a.ActiveToolTipOffset)
            v = 0.0;
}

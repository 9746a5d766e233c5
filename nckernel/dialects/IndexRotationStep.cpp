#include "nckernel/dialects/IndexRotationStep.h"

#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcKernelState.h"

#include <cmath>

IndexStepSettings& GetIndexStepSettings() {
    static IndexStepSettings settings;
    return settings;
}

double IndexStepBase() {
    const double s = GetIndexStepSettings().IndexStepSetting;
    // A setting that is no number must not reach the step division.
    return std::isfinite(s) && s >= 0.1 ? s : 1.2;
}

namespace {

// Every edition but the TOOL edition has no feature bit outside the dexel bits.
bool IsToolEdition() {
    return (GetNcKernelSettings().productMode & ~0x30u) != 0;
}

bool FollowsAxesClosely(int32_t code) {
    return code == 1517 || code == 1518 || code == 1519 || code == 1522;
}

} // namespace

int AdjustIndexRotationStep(double* step, int16_t moveType, int32_t code) {
    const IndexStepSettings& s = GetIndexStepSettings();
    const double base = IndexStepBase();
    double& v = *step;
    if (v >= 360.0) return 0;
    if (v == 0.0) {
        v = 360.0;
        return 0;
    }
    if (s.RotaryStepOption && moveType == 5 && s.FeedOptimizeOn) {
        v = base;
    } else if (moveType == 3 && s.OptimizeRunActive == 1) {
        v = !IsToolEdition() || !GetNcInterpreterState().turnMill ? base : 5.0 * base;
    } else if (FollowsAxesClosely(code)) {
        v = base;
    }
    // A step that is no number or not positive would split the move without end: one segment per
    // turn instead.
    if (!std::isfinite(v) || v <= 0.0) v = 360.0;
    return 0;
}

// Cut volume of the stock slots. With asynchronous subtraction the removed volume is only known on
// the pool's serial lane after the move's own subtraction, so small tasks queued in the same lane
// start and stop the count and write it into the caller's targets.
#include "cutsolid/slbass.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "toolform/toolstock.h"

namespace {

// Stops every slot's count and sums it.
double SumSlotCounts() {
    double x = 0.0;
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* s = GetStockSlot(slot); s != nullptr && s->bass != nullptr)
            x += slBassSubtractCutVolumeTerm(s->bass);
    return x;
}

} // namespace

void mlxBassCutVolumeInit(bool async) {
    if (async) {
        slBassThreadPoolPushSerial([](long) {
            for (long slot = 0; slot < kStockSlotCount; ++slot)
                if (QXLstock* s = GetStockSlot(slot); s != nullptr && s->bass != nullptr)
                    slBassSubtractCutVolumeInit(s->bass);
        });
        return;
    }
    for (long slot = 0; slot < kStockSlotCount; ++slot)
        if (QXLstock* s = GetStockSlot(slot)) qxlInitStockCutVolume(s);
}

void mlxBassCutVolumeTermAsync(float* record, double* toolTotal, double* runTotal) {
    slBassThreadPoolPushSerial([record, toolTotal, runTotal](long) {
        const double x = SumSlotCounts();
        if (record != nullptr) *record = static_cast<float>(x) + *record;
        if (toolTotal != nullptr) *toolTotal += x;
        if (runTotal != nullptr) *runTotal += x;
    });
}

void mlxBassCutVolumeUpdateMaxAsync(double* maximum, double* toolTotal, double* runTotal) {
    slBassThreadPoolPushSerial([maximum, toolTotal, runTotal](long) {
        const double x = SumSlotCounts();
        if (maximum != nullptr && x > *maximum) *maximum = x;
        if (toolTotal != nullptr) *toolTotal += x;
        if (runTotal != nullptr) *runTotal += x;
    });
}

void mlxBassCutVolumeTermMaxAsync(float* record, double* maximum) {
    slBassThreadPoolPushSerial([record, maximum](long) {
        if (record == nullptr || maximum == nullptr) return;
        *record = static_cast<float>(*maximum);
        *maximum = 0.0;
    });
}

double GetTotalCutVolume(bool wait) {
    if (wait) {
        slBassThreadPoolWait();
        return SumSlotCounts();
    }
    double total = 0.0;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        double v = 0.0;
        if (QXLstock* s = GetStockSlot(slot); s != nullptr && qxlGetStockCutVolume(s, &v) == 0) total += v;
    }
    return total;
}

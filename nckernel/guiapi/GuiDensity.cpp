// The stock density slider of the work page: the level range, the level past which the stock would
// take too much memory, and the tile size a level gives for a work's box.
#include "nckernel/GuiAxes.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace {

// The environment's figure wins over the system's physical memory, where 2097152 pages of 4096
// bytes give 8192 MB. 0 means neither is known.
double MemoryMB() {
    const long known = GetEnvironmentInfo().memoryMB;
    if (known > 0) return static_cast<double>(known);
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) / (1024.0 * 1024.0) : 0.0;
}

// The fallback stands when the library leaves v unwritten; a fraction is cut off.
long Item(SLbass* bass, int id, double fallback) {
    double v = fallback;
    slGetBassItems(bass, id, &v);
    return static_cast<long>(v);
}

} // namespace

void guiInitDensitySlider(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    // Read before the reset below, which wipes the whole pack.
    const long id = pack->lValue[8];
    *pack = tagGUIPackParams{};
    QXLstock* stock = GetStockSlot(id);
    SLbass* bass = stock != nullptr ? stock->bass : nullptr;
    const long low = Item(bass, 3, 1), high = Item(bass, 4, 14), standard = Item(bass, 5, 5);
    const long current = bass != nullptr ? Item(bass, 2, 0) : 0;
    double factor = 0.0;
    const bool measure = bass != nullptr && slGetBassItems(bass, 1, &factor) == 0;
    // When set, the scan changes the level of the live stock itself, so the factor read above has
    // to be put back afterwards.
    const bool setLevels = measure && IsDexelEdition();
    // A fifth of memory, counting at most 3072 MB: 2048 MB gives 409.6 and 4096 MB gives 614.4.
    const double budget = 0.2 * std::min(MemoryMB(), 3072.0);
    // Stays one past the top when no level reaches the budget.
    long limit = high + 1;
    for (long level = low; measure && level <= high; ++level) {
        if (setLevels) slSetBassItems(bass, 2, static_cast<double>(level));
        double estimate = 0.0;
        if (slGetBassItems(bass, 6, &estimate) == 0 && estimate >= budget) {
            limit = level;
            break;
        }
    }
    // Back to the exact factor the stock had, which need not be one of the levels' factors.
    if (setLevels) slSetBassItems(bass, 1, factor);
    // With levels 1-14 and standard 5, a limit of 15 becomes 13 and one of 3 becomes 6. The lower
    // bound is applied last and wins if the two cross.
    limit = std::max(standard + 1, std::min(limit, high - 1));
    pack->lValue[0] = 5;
    pack->lValue[8] = static_cast<int32_t>(low);
    pack->lValue[9] = static_cast<int32_t>(high);
    pack->lValue[10] = static_cast<int32_t>(standard);
    pack->lValue[11] = static_cast<int32_t>(limit);
    pack->lValue[12] = static_cast<int32_t>(current);
}

long guiGetDensitySlider(tagGUIPackParams* pack) {
    if (pack == nullptr) return -1;
    qxpos min{pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]};
    qxpos max{pack->dValueEx[3], pack->dValueEx[4], pack->dValueEx[5]};
    if (MachinePlane() != 10) {
        const tagSLm4x4s turn = RowMatrixOf(CurrentChannelState().programTransform);
        qxpos lo{INFINITY, INFINITY, INFINITY}, hi{-INFINITY, -INFINITY, -INFINITY};
        // Bits 0, 1 and 2 of c pick max over min for x, y and z, so c = 5 is (max.x, min.y,
        // max.z). All eight corners are needed, since after a turn any of them can be the extreme
        // one.
        for (int c = 0; c < 8; ++c) {
            const qxpos corner{(c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z};
            const qxpos t = slMultiM4x4(corner, &turn);
            lo = qxpos{std::min(lo.x, t.x), std::min(lo.y, t.y), std::min(lo.z, t.z)};
            hi = qxpos{std::max(hi.x, t.x), std::max(hi.y, t.y), std::max(hi.z, t.z)};
        }
        min = lo;
        max = hi;
    }
    double size = 0.0;
    long result = 0;
    // A failed calculation reports size 0 and returns the library's code; other editions get size
    // 0 with result 0.
    if (IsDexelEdition()) {
        result = slCalcTileSizeBass(&min, &max, pack->lValue[9], 6.0, &size);
        if (result != 0) size = 0.0;
    }
    pack->dValue[0] = size;
    // A size of 0.5 gives about 0.849 here.
    pack->dValue[1] = size * std::sqrt(2.0) * 1.2;
    return result;
}

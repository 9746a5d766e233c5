// The revolved form of a slot's stock: how finely its facets turn about the axis.
#include <algorithm>
#include <cmath>

#include "cutsolid/slrevolved.h"
#include "nckernel/guiapi/StockSlots.h"
#include "toolform/toolstock.h"

long SetRvlDivisionFromTolerance(long slot, double tolerance) {
    QXLstock* stock = GetStockSlot(slot);
    if (stock == nullptr || stock->rvl == nullptr) return 0;
    double xMin = 0, xMax = 0;
    slGetRvlMinMaxX(stock->rvl, &xMin, &xMax);
    const double radius = std::max(std::fabs(xMin), std::fabs(xMax));
    // The chord of one step may deviate from the circle by the tolerance; outside (0, 2R) no step
    // angle exists and the coarsest division stands.
    long count = 72;
    if (radius > 0 && tolerance > 0 && tolerance < 2 * radius) {
        const double half = std::acos((radius - tolerance) / radius) * 180.0 / M_PI;
        // Capped at the finest turn a stock file can hold, so that the stock can be saved and read back;
        // capped before the conversion, as a tolerance below the radius's precision leaves no half step
        // and an infinite count.
        const double steps = half > 0 ? 360.0 / (2.0 * half) + 0.5 : static_cast<double>(kMaxRvlSteps);
        count = static_cast<long>(std::clamp(steps, 72.0, static_cast<double>(kMaxRvlSteps)));
    }
    stock->rvl->stepCount = static_cast<int32_t>(count);
    stock->rvlFacetsCurrent = 0;
    return 0;
}

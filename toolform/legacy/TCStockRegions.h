// The regions a turning cut removed, as the milling form needs them: every run of marked elements of the
// main profile closed, through connectors and a frame around the last profile, into a region of the
// (radius, axial) half-plane that reaches outwards beyond the stock.
#pragma once

#include <vector>

struct tagRvls;

namespace tcstock {

// One closed region per marked run of `main`, in line elements (kind 101), oriented like the frame's
// reversal. 0, or -1 when a run's end lies on no element of `last` or no connector can be placed.
// The caller destroys the regions (also on failure).
long BuildCutRegions(const tagRvls& main, const tagRvls& last, std::vector<tagRvls*>& regions);

} // namespace tcstock

// The current colour map as the display code of the library reads it.
#pragma once

#include "cutsolid/slcolor.h"

namespace cutsolid {

// The current map, or null.
const tagColorMap* CurrentColorMap();
// The four floats of entry index of the current map, or of the base table when no map is current.
void ColorMapEntryRgba(int index, float* rgba);

} // namespace cutsolid

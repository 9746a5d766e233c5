// Cells of one grid axis for a coordinate.
#include "cutsolid/revolved/rvlgrid.h"

#include <cmath>

namespace cutsolid::revolved {

long GridCellOfCoord(long cells[2], double offset, long n, double size, double margin) {
    if (!(offset >= 0.0) || !(size > 0.0)) return -1;
    const double q = std::floor(offset / size);
    if (q >= static_cast<double>(n)) return -1;
    const long cell = static_cast<long>(q);
    cells[0] = cell;
    const double r = std::fmod(offset, size);
    if (r < margin && cell > 0) {
        cells[1] = cell - 1;
        return 2;
    }
    if (r > size - margin && cell < n - 1) {
        cells[1] = cell + 1;
        return 2;
    }
    return 1;
}

} // namespace cutsolid::revolved

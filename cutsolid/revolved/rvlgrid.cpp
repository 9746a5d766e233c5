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
    // The place in the cell the quotient chose: the remainder of the division can be a whole pitch
    // off it when the quotient rounded up to the next cell (1.0 over cells of 0.1 lands in cell 10,
    // while its remainder says nearly 0.1), and then names the cell above instead of the one below.
    const double r = offset - q * size;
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

#include "nckernel/coords/MachinePositions.h"

namespace {

MachinePositionRecord g_record;

} // namespace

MachinePositionRecord& GetMachinePositionRecord() {
    return g_record;
}

bool SetReturnPoint(int n, const double xyz[3]) {
    if (n < 1 || n > 4) return false;
    for (int i = 0; i < 3; ++i)
        g_record.setXyz[n - 1][i] = xyz[i];
    double out[3];
    GetChannelXyzFromAxes(out, 0, g_record, 202 + n);
    return true;
}

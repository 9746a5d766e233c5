#include "nckernel/interp/HoleRecord.h"

#include "nckernel/interp/NcKernelState.h"

#include <cmath>

void BuildHoleRecord(PickedHole& hole, const double first[3], const double second[3], const HolePickTool& tool) {
    double a[3];
    for (int i = 0; i < 3; ++i) {
        hole.axisPoints[0][i] = first[i];
        hole.axisPoints[1][i] = second[i];
        a[i] = first[i] - second[i];
    }
    gF3unit_vec(&a[0], &a[1], &a[2]);
    for (int i = 0; i < 3; ++i) {
        hole.axis[i] = a[i];
        hole.toolReference[i] = -tool.m[i][2] + tool.m[i][3];
    }
    hole.toolNumber = std::isfinite(tool.toolNumber) && std::fabs(tool.toolNumber) < 2147483647.0
                          ? static_cast<int32_t>(tool.toolNumber)
                          : 0;
    hole.value1 = tool.value1;
    hole.value2 = tool.value2;
    if ((GetNcKernelSettings().productMode & 0x30u) != 0) ComputeHoleAxisAngles(&hole);
}

#include "nckernel/motion/RotaryAxes.h"

#include "nckernel/GuiSettings.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/KinematicTypes.h"
#include "nckernel/kinematics/RotateAxis.h"
#include "nckernel/machinedef/MachineSettings.h"

#include <cmath>

namespace {

RotaryAxisCenters g_centers;

constexpr double kDegree = 3.14159265358979323846 / 180.0;

// R (a pure rotation) moved to turn about pivot: (p - pivot) R + pivot.
tagSLm4x4s* AboutPivot(tagSLm4x4s* out, const double r[3][3], const double pivot[3]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->m[i][j] = i < 3 && j < 3 ? r[i][j] : (i == 3 && j == 3 ? 1.0 : 0.0);
    for (int j = 0; j < 3; ++j) {
        double turned = 0.0;
        for (int i = 0; i < 3; ++i)
            turned += pivot[i] * r[i][j];
        out->m[3][j] = pivot[j] - turned;
    }
    return out;
}

void Pivot(const double centre[3], bool halveX, double out[3]) {
    const Xyz& origin = GetNcMachineSettings().origin;
    const bool diameter = halveX && GetNcMachineSettings().lathe == 1;
    out[0] = origin.x + (diameter ? 0.5 : 1.0) * centre[0];
    out[1] = origin.y + centre[1];
    out[2] = origin.z + centre[2];
}

double Turn(double angle, int axis) {
    return angle * RotaryAxisSign(CurrentChannel(), axis) * kDegree;
}

// The rotation of the axis's own object (a slanted axis turns about its tilted direction); r stays
// the plain rotation when the axis has none.
void AxisObjectRotation(int32_t letterCode, double t, double (&r)[3][3]) {
    const CRotateAxis* axis = RotaryAxisObjectOf(letterCode);
    if (axis == nullptr) return;
    tagSLm4x4s m;
    axis->Matrix(&m, t);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = m.m[i][j];
}

} // namespace

RotaryAxisCenters& GetRotaryAxisCenters() {
    return g_centers;
}

double RotaryAxisSign(int channel, int axis) {
    if (axis < 0 || axis > 2) return 1.0;
    const double sign = GetChannelKinematics(channel).parameters[3 + axis];
    return sign != 0.0 ? sign : 1.0;
}

tagSLm4x4s* RotaryAxisAMatrix(tagSLm4x4s* out, double angle, bool useAxisObject) {
    const double t = Turn(angle, 0), c = std::cos(t), s = std::sin(t);
    double r[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    if (useAxisObject) AxisObjectRotation(33, t, r);
    double pivot[3];
    Pivot(g_centers.a, false, pivot);
    return AboutPivot(out, r, pivot);
}

tagSLm4x4s* RotaryAxisBMatrix(tagSLm4x4s* out, double angle, bool useAxisObject) {
    const double t = Turn(angle, 1), c = std::cos(t), s = std::sin(t);
    double r[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    if (useAxisObject) AxisObjectRotation(34, t, r);
    double pivot[3];
    Pivot(g_centers.b, true, pivot);
    return AboutPivot(out, r, pivot);
}

tagSLm4x4s* RotaryAxisCMatrix(tagSLm4x4s* out, double angle) {
    const double t = Turn(angle, 2), c = std::cos(t), s = std::sin(t);
    const double r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    double pivot[3];
    Pivot(g_centers.c, true, pivot);
    return AboutPivot(out, r, pivot);
}

void guiGetAxisCenter(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    const RotaryAxisCenters& k = g_centers;
    const double values[9] = {k.a[1], k.a[2], k.b[0], k.b[2], k.c[0], k.c[1], k.a[0], k.b[1], k.c[2]};
    for (int i = 0; i < 9; ++i)
        pack->dValue[i] = values[i];
}

void guiSetAxisCenter(tagGUIPackParams* pack) {
    if (pack == nullptr) return;
    RotaryAxisCenters& k = g_centers;
    double* slots[9] = {&k.a[1], &k.a[2], &k.b[0], &k.b[2], &k.c[0], &k.c[1], &k.a[0], &k.b[1], &k.c[2]};
    for (int i = 0; i < 9; ++i)
        *slots[i] = pack->dValue[i];
}

void guiBatchAxisCenter(long axisCode, const qxpos* point) {
    if (point == nullptr) return;
    RotaryAxisCenters& k = g_centers;
    switch (axisCode) {
    case 33: // A: its y and z
        k.a[1] = point->y, k.a[2] = point->z;
        break;
    case 34: // B: x and z
        k.b[0] = point->x, k.b[2] = point->z;
        break;
    case 35: // C: x and y
        k.c[0] = point->x, k.c[1] = point->y;
        break;
    default:
        break;
    }
}

// The set-up dialogs' geometry: centres of a box or a work in program coordinates, a work's box, the
// distance between two parallel faces and a stock proposed around the program's tool path.
#include "nckernel/GuiWorkSetup.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/workactions/WorkJigExtents.h"
#include "nckernel/workactions/WorkJigItems.h"
#include "toolform/toolstock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPlainMachineType = 10; // no work-coordinate transform

qxpos Apply(const double* matrix, const qxpos& point) {
    const double in[3] = {point.x, point.y, point.z};
    double out[3];
    TransformPoint4(matrix, in, out);
    return qxpos{out[0], out[1], out[2]};
}

// Machine to program coordinates through the current channel's work coordinates.
qxpos ToProgram(const qxpos& machine) {
    if (MachinePlane() == kPlainMachineType) return machine;
    return Apply(CurrentChannelState().programTransformInverse, machine);
}

qxpos ToMachine(const qxpos& program) {
    if (MachinePlane() == kPlainMachineType) return program;
    return Apply(CurrentChannelState().programTransform, program);
}

// Angles within 1e-10 of zero count as unturned, which spares guiCalcCenterDiffWork turning the
// real stock there and back for nothing.
bool Turns(const double angles[3]) {
    return std::fabs(angles[0]) > 1e-10 || std::fabs(angles[1]) > 1e-10 || std::fabs(angles[2]) > 1e-10;
}

// The centre of a machine box (its top or bottom face), turned with the stock and taken back into
// program coordinates.
qxpos CalcWorkCentre(const qxpos& min, const qxpos& max, const double angles[3], long top) {
    // Only top == 1 picks the upper face; other values give the lower one. A box of X 0..100, Y
    // 0..60, Z -20..0 gives (50, 30, 0) for 1 and (50, 30, -20) for 0.
    qxpos centre{(min.x + max.x) / 2, (min.y + max.y) / 2, top == 1 ? max.z : min.z};
    if (Turns(angles)) {
        const tagSLm4x4s turn = BuildStockRotationMatrix(angles);
        centre = slMultiM4x4(centre, &turn);
    }
    // The turn above works on machine coordinates, so the change to program coordinates has to
    // come last.
    return ToProgram(centre);
}

double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Turns the work's stock by the matrix (the dexel editions only).
void TurnStock(int32_t id, const tagSLm4x4s& turn) {
    if ((GetNcKernelSettings().productMode & 0x30) == 0) return;
    if (QXLstock* stock = GetStockSlot(id); stock != nullptr) qxlRotateStockMt(stock, &turn);
}

} // namespace

// Lends ToProgram to the other set-up exports; the argument goes through the same transform as a
// point.
qxpos MachineToProgramDirections(const qxpos& machine) {
    return ToProgram(machine);
}

qxpos guiCalcCenterPosWJ(const qxpos* min, const qxpos* max, const double* angles, long top) {
    const qxpos lo = min != nullptr ? *min : qxpos{0, 0, 0};
    const qxpos hi = max != nullptr ? *max : qxpos{0, 0, 0};
    const double none[3] = {0, 0, 0};
    // The corners arrive in program coordinates and are converted first, because the centre step
    // expects a machine box. A null corner counts as the program origin and null angles as no
    // turn.
    return CalcWorkCentre(ToMachine(lo), ToMachine(hi), angles != nullptr ? angles : none, top);
}

qxpos guiCalcCenterDiffWork(long id, long top) {
    const tagWrkJigItem* work = FindWorkJigItem(kKindWork, static_cast<int32_t>(id));
    if (work == nullptr) return qxpos{0, 0, 0};
    const bool turned = Turns(work->rot);
    const tagSLm4x4s turn = BuildStockRotationMatrix(work->rot);
    // The box is measured on the unturned stock; the centre step turns it with the work's angles.
    if (turned) TurnStock(work->id, slM4x4Inverse(turn));
    double min[3] = {0, 0, 0}, max[3] = {0, 0, 0};
    GetWorkJigItemMinMax(work->id, min, max, qxpos{0, 0, 0});
    // This undoes the inverse turn made before measuring. The work's own stock was turned, not a
    // copy, so a return added between the two calls would leave it in the wrong posture.
    if (turned) TurnStock(work->id, turn);
    return CalcWorkCentre(qxpos{min[0], min[1], min[2]}, qxpos{max[0], max[1], max[2]}, work->rot, top);
}

long guiGetMinMaxWork(long id, double* min, double* max, const qxpos* offset) {
    qxpos by = offset != nullptr ? *offset : qxpos{0, 0, 0};
    // The offset is given in program coordinates, while the box is measured in machine
    // coordinates.
    ProgramToMachinePoint(&by);
    return GetWorkJigItemMinMax(static_cast<int32_t>(id), min, max, by);
}

// Gives the vector along the first normal from face 1 to the plane of face 2 and returns 1.
// Missing arguments, unusable normals or faces that are not parallel return 0 and leave the result
// untouched.
long guiGetFaceToFaceDist(const qxpos* point1, const qxpos* normal1, const qxpos* point2,
                          const qxpos* normal2, qxpos* result) {
    if (!point1 || !normal1 || !point2 || !normal2 || !result) return 0;
    const double l1 = std::sqrt(Dot(*normal1, *normal1));
    const double l2 = std::sqrt(Dot(*normal2, *normal2));
    // Written as !(l > 0) so that NaN lengths are refused along with zero ones; the product test
    // catches infinite or overflowing lengths.
    if (!(l1 > 0) || !(l2 > 0) || !std::isfinite(l1 * l2)) return 0;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const double cosine = std::clamp(Dot(*normal1, *normal2) / (l1 * l2), -1.0, 1.0);
    const double angle = std::acos(cosine) * 180.0 / M_PI;
    // Both ends of the range pass, so normals pointing the same way or at each other count as
    // parallel within 0.1 degree.
    if (!(angle < 0.1 || 180.0 - angle < 0.1)) return 0;
    const qxpos unit{normal1->x / l1, normal1->y / l1, normal1->z / l1};
    const qxpos d{point2->x - point1->x, point2->y - point1->y, point2->z - point1->z};
    // Projecting drops any sideways shift: normal (0, 0, 2) with points (0, 0, 0) and (5, 0, 10)
    // gives distance 10 and the result (0, 0, 10).
    const double distance = Dot(d, unit);
    *result = qxpos{unit.x * distance, unit.y * distance, unit.z * distance};
    return 1;
}

long guiAutoCalcWorkSize(tagGUIPackParams* pack) {
    if (pack == nullptr) return 0;
    const double* e = GetMotionBuffer().extent; // the program's path as the last reset measured it
    // The extent holds the minima in e[0..2] and the maxima in e[3..5]. A minimum above its
    // maximum is no usable box, so the pack stays unchanged.
    for (int i = 0; i < 3; ++i)
        if (e[i] > e[3 + i]) return -1;
    // An axis without movement gets a size of 1, so a flat path still yields a solid stock.
    auto span = [&](int i) { return std::fabs(e[3 + i] - e[i]) < 1e-10 ? 1.0 : e[3 + i] - e[i]; };
    const int32_t shape = PackIntSlot(*pack, 0);
    if (shape == kShapeBox) {
        pack->dValue[0] = span(0);
        pack->dValue[1] = span(1);
        // The extra 3 percent of height goes below the path, as the base drops by the same amount:
        // Z -10..20 gives height 30.9 from base -10.9, and the top stays at 20.
        pack->dValue[4] = 1.03 * span(2);
        pack->dValueEx[0] = e[0];
        pack->dValueEx[1] = e[1];
        pack->dValueEx[2] = e[2] - 0.03 * span(2);
    } else {
        // The cylinder is centred on X = Y = 0, so the limit farthest from that axis sets its
        // radius: X -10..40 and Y -30..20 give r = 40 and a diameter of 80.
        double r = std::max({std::fabs(e[0]), std::fabs(e[3]), std::fabs(e[4]), std::fabs(e[1])});
        if (r < 1e-10) r = 1;
        if (shape == kShapeCylinder) {
            pack->dValue[5] = span(2);
            pack->dValue[1] = 2 * r;
            pack->dValueEx[0] = 0;
            pack->dValueEx[1] = 0;
            pack->dValueEx[2] = e[2];
        }
    }
    // The origin was taken from the machine extent, so it is converted only after the shape
    // branches have set it.
    const qxpos at = ToProgram(qxpos{pack->dValueEx[0], pack->dValueEx[1], pack->dValueEx[2]});
    pack->dValueEx[0] = at.x;
    pack->dValueEx[1] = at.y;
    pack->dValueEx[2] = at.z;
    return 0;
}

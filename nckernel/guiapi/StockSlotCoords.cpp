// Placement of stocks in machine coordinates: program points and stock turns for the current work
// coordinates.
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/motion/MotionReplay.h"
#include "toolform/toolstock.h"

namespace {

// The current channel's work coordinates as a row-vector matrix.
tagSLm4x4s WorkMatrixRows() {
    return RowMatrixOf(CurrentChannelState().programTransform);
}

// Lathe X halving (for a point given as the program writes it), then the matrix when one is given,
// then the machine origin offset.
void ToMachine(qxpos* point, const double* w, bool diameterX) {
    if (point == nullptr) return;
    const CoordinateState& cs = GetCoordinateState();
    if (diameterX && cs.DiameterProgramming == 1) point->x *= 0.5;
    if (w != nullptr) {
        const qxpos p = *point;
        point->x = w[0] * p.x + w[1] * p.y + w[2] * p.z + w[3];
        point->y = w[4] * p.x + w[5] * p.y + w[6] * p.z + w[7];
        point->z = w[8] * p.x + w[9] * p.y + w[10] * p.z + w[11];
    }
    point->x += cs.MachineOriginShift[0];
    point->y += cs.MachineOriginShift[1];
    point->z += cs.MachineOriginShift[2];
}

} // namespace

tagSLm4x4s RowMatrixOf(const double w[16]) {
    tagSLm4x4s m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.m[c][r] = w[r * 4 + c];
    return m;
}

void ProgramToMachinePoint(qxpos* point) {
    ToMachine(point, MachinePlane() != 10 ? CurrentChannelState().programTransform : nullptr, true);
}

namespace {

// The motion records keep the program's own coordinates: the frame that turns, mirrors or scales
// them has to be applied before the tool meets the stock, on the XY plane too. A tilted working
// plane is laid in the scaled and mirrored coordinates, as in the coordinate chain.
const double* StockFrame(double* buffer) {
    const ChannelState& k = CurrentChannelState();
    if (k.rotationActive == 0 || k.rotationSpatial == 0) return k.programTransform;
    TiltedPlaneFrame(k, buffer);
    return buffer;
}

} // namespace

// Tool-path points come from the motion records, whose X the axis words have already made a radius.
// The stocks stand where their positions put them, relative to the machine origin offset, and the
// tool meets them at its machine position: the work offset, the origin shift and the local offset
// move the cut with the machine. The shift is the one the replayed position records carry, so that a
// re-cut from the motion file cuts where the run did.
void ProgramToStockPoint(qxpos* point) {
    if (point == nullptr) return;
    double buffer[16];
    ToMachine(point, StockFrame(buffer), false);
    const double* shift = GetMotionReplayState().stockShift;
    point->x += shift[0];
    point->y += shift[1];
    point->z += shift[2];
}

void ProgramToStockTravel(qxpos* travel) {
    if (travel == nullptr) return;
    double buffer[16];
    const double* w = StockFrame(buffer);
    const qxpos d = *travel;
    travel->x = w[0] * d.x + w[1] * d.y + w[2] * d.z;
    travel->y = w[4] * d.x + w[5] * d.y + w[6] * d.z;
    travel->z = w[8] * d.x + w[9] * d.y + w[10] * d.z;
}

void MachineToWorkPoint(qxpos* point) {
    if (point == nullptr) return;
    const CoordinateState& cs = GetCoordinateState();
    point->x -= cs.MachineOriginShift[0];
    point->y -= cs.MachineOriginShift[1];
    point->z -= cs.MachineOriginShift[2];
    if (MachinePlane() != 10) {
        const tagSLm4x4s toWork = slM4x4Inverse(WorkMatrixRows());
        *point = slMultiM4x4(*point, &toWork);
    }
    if (cs.DiameterProgramming == 1) point->x *= 2.0;
}

tagSLm4x4s BuildStockRotationMatrix(const double angles[3]) {
    tagSLm4x4s identity;
    slM4x4pReset(&identity);
    if (std::fabs(angles[0]) <= 1e-10 && std::fabs(angles[1]) <= 1e-10 && std::fabs(angles[2]) <= 1e-10)
        return identity;
    const tagSLm4x4s turn = qxlCreateRotateMcStock(qxpos{angles[0], angles[1], angles[2]});
    if (MachinePlane() == 10) return turn;
    const tagSLm4x4s w = WorkMatrixRows();
    return slM4x4Concate(slM4x4Concate(w, turn), slM4x4Inverse(w));
}

/*
 * Fills the detail of a picked cut with the tool, feed, geometry and contact kind of the move it
 * lies on. It combines the channel state, the replay state and the current motion head with the
 * start and end points held in the shared search move, which must be set before
 * FillCutFeatureRecord runs.
 */
#include "nckernel/interp/CutFeatureRecord.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/ToolChange.h"

#include <algorithm>
#include <cmath>

namespace {

CutFeatureSearchMove g_move;

// The point read through the first twelve values of a row-by-row matrix: three rows of four.
qxpos ThroughRows(const double* c, const double p[3]) {
    // The fourth value of each row is added unscaled, as a shift: a row 1, 0, 0, 5 turns x = 2
    // into 7.
    return qxpos{c[0] * p[0] + c[1] * p[1] + c[2] * p[2] + c[3], c[4] * p[0] + c[5] * p[1] + c[6] * p[2] + c[7],
                 c[8] * p[0] + c[9] * p[1] + c[10] * p[2] + c[11]};
}

// The arc's radius measured from its end in the plane of its record kind; 0 for any other kind.
double RadiusOfKind(int kind, const double a[3], const double b[3]) {
    // Kinds 5 and 9 measure in XY, 6 and 10 in XZ, 7 and 11 in YZ.
    switch (kind) {
    case 5:
    case 9:
        return std::hypot(a[0] - b[0], a[1] - b[1]);
    case 6:
    case 10:
        return std::hypot(a[0] - b[0], a[2] - b[2]);
    case 7:
    case 11:
        return std::hypot(a[1] - b[1], a[2] - b[2]);
    default:
        return 0.0;
    }
}

bool IsArcKind(int kind) {
    return (kind >= 5 && kind <= 7) || (kind >= 9 && kind <= 11);
}

double DistanceXY(const qxpos& p, const qxpos& q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

} // namespace

CutFeatureSearchMove& GetCutFeatureSearchMove() {
    return g_move;
}

// PickPoint, LargestRadius and IsTurning are read from the detail, so they must be filled in
// beforehand. Without a node or detail it returns -1 and writes nothing.
long FillCutFeatureRecord(PickRecord* node) {
    if (node == nullptr || node->detail == nullptr) return -1;
    PickDetail& d = *node->detail;
    const ChannelState& k = CurrentChannelState();
    const MotionReplayState& replay = GetMotionReplayState();
    std::copy_n(k.headOrientation, 16, d.FrameMatrices);
    std::copy_n(k.headOrientationInverse, 16, d.FrameMatrices + 16);
    d.ToolNumber = GetActiveToolState().ActiveToolNumber;
    d.Value1 = replay.feed;
    d.Value2 = replay.spindleSpeed;
    const mof_records& head = GetCurrentMotionHead();
    d.TextOffset = head.textPosition;

    d.StartPoint = g_move.start;
    d.EndPoint = g_move.end;
    d.MoveVector = qxpos{g_move.end.x - g_move.start.x, g_move.end.y - g_move.start.y, g_move.end.z - g_move.start.z};
    d.CentrePoint = ThroughRows(k.programTransform, replay.centre);

    // A: the move's end as the consumer keeps it (an arc's end while its points are handed out).
    const double* a = replay.arcKind != 0 ? replay.arcTo : replay.current;
    const int kind = replay.recordKind;
    // Both points are the replay's own coordinates, not the transformed CentrePoint.
    d.ArcRadius = RadiusOfKind(kind, a, replay.centre);
    d.NearEnd = 0;
    if (kind == 4 || IsArcKind(kind)) {
        // With a grid resolution of 0.5 and a radius of 5, a pick within 6.5 of an end counts as
        // near it. Height is ignored.
        const double tolerance = 3 * g_move.gridResolution + d.LargestRadius;
        if (DistanceXY(d.PickPoint, d.StartPoint) <= tolerance) {
            d.NearEnd = 1;
            d.NearPoint = d.StartPoint;
        }
        // Tested second, so the end point wins when both are in reach. NearPoint is left as it was
        // when neither is.
        if (DistanceXY(d.PickPoint, d.EndPoint) <= tolerance) {
            d.NearEnd = 1;
            d.NearPoint = d.EndPoint;
        }
    }

    const double length = std::sqrt(d.MoveVector.x * d.MoveVector.x + d.MoveVector.y * d.MoveVector.y +
                                     d.MoveVector.z * d.MoveVector.z);
    // A move without length gets a zero direction instead of a division by zero.
    d.UnitDirection = length > 0 ? qxpos{d.MoveVector.x / length, d.MoveVector.y / length, d.MoveVector.z / length}
                                 : qxpos{0, 0, 0};
    // The image of (0, 0, -1) under the posture read as three rows of four.
    const double* w = d.FrameMatrices;
    // Relies on the posture copied above; an identity posture gives (0, 0, -1).
    d.ToolAxis = qxpos{w[3] - w[2], w[7] - w[6], w[11] - w[10]};
    // The sense counts too: with that axis a move straight down matches, a straight retract does
    // not.
    const bool along = std::fabs(d.UnitDirection.x - d.ToolAxis.x) < 1e-10 &&
                       std::fabs(d.UnitDirection.y - d.ToolAxis.y) < 1e-10 &&
                       std::fabs(d.UnitDirection.z - d.ToolAxis.z) < 1e-10;
    d.ContactKind = 0;
    // Kind 17 needs flag bit 29 set and bit 30 clear; other moves along the axis get 1, and the
    // rest keep 0.
    if (along && d.IsTurning == 0 && 2 * d.LargestRadius > 1e-10)
        d.ContactKind = (head.flags & (1u << 29)) != 0 && (head.flags & (1u << 30)) == 0 ? 17 : 1;
    return 0;
}

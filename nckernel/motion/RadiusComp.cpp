/*
 * Builds the compensated tool path round the corner between two moves from their offset vectors.
 * ComputeCornerVectors measures the corner angle, picks a construction and leaves a linked chain
 * of vectors in the shared compensation state; EmitVectorChain writes such a chain as line and arc
 * records. When a built corner leads into an arc, the straight run to the arc's offset start can
 * be held back as DeferredLink. It points into the same chain array, so EmitDeferredLink has to
 * write it before the next corner is computed.
 */
#include "nckernel/motion/RadiusComp.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/coords/TransformedRecords.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/LatheOffsets.h"
#include "nckernel/motion/MotionCommon.h"

#include <cmath>

namespace {

constexpr double kOneDegree = 0.017453292519943295;
constexpr long kSite = 117; // diagnostic site of the compensation core

bool IsRightSide() {
    return RadiusCompMode() == 1431;
}

bool IsStraight(const OffsetVector& v) {
    return v.recordCode == 403;
}

OffsetVector AsStraight(const OffsetVector& v) {
    OffsetVector s = v;
    s.recordCode = 403;
    s.moveCode = 0;
    s.next = nullptr;
    return s;
}

// A negative length is allowed and gives a vector opposite to the stored angle, so the true
// direction has to be taken from vx and vy.
void SetVector(OffsetVector& v, double length, double angle) {
    v.angle = NormaliseAngle(angle);
    v.vx = length * std::cos(angle);
    v.vy = length * std::sin(angle);
}

// Where the tool stands after a record: the compensated point of the move.
void SetToolPoint(const double point[3]) {
    double* t = GetCompensationState().CompMoveRecord;
    for (int i = 0; i < 3; ++i)
        t[i] = point[i];
}

// The h of the line-arc intersection: the distance of the offset line from the arc centre, signed
// by the side the offset arc lies on.
double OffsetLineDistance(double g, double r, int moveCode) {
    // g + r belongs to an arc whose normal points away from its centre, g - r to one whose normal
    // points towards it. In the second case h has the opposite sign, which the callers undo by
    // taking pi off the angle.
    const int state = RadiusCompMode();
    const bool cw = moveCode == 5020;
    if (state == 1421) return cw ? g + r : g - r;
    if (state == 1431) return cw ? g - r : g + r;
    return 0.0;
}

// acos of a quotient that must lie within -1..1 for the offset line to meet the offset circle.
bool IntersectionAngle(double h, double c, double& w) {
    // Quotients up to 1e-9 past 1 pass and are then clamped, so a line tangent to the offset
    // circle is not refused through rounding. On failure w is left alone.
    if (!(std::fabs(c) > 1e-12) || std::fabs(h / c) > 1.0 + 1e-9) return false;
    w = std::acos(std::fmax(-1.0, std::fmin(1.0, h / c)));
    return true;
}

} // namespace

// The sign of the amount is kept. A diameter of 10 under scale 2 gives 2.5, which scaling brings
// back to 5; the scale factor must not be 0.
double CompOffsetRadius() {
    const CompensationState& c = GetCompensationState();
    const double r = c.CompAmountIsDiameter == 1 ? 0.5 * c.CompOffsetAmount : c.CompOffsetAmount;
    // The offset is worked out on the program contour, before scaling enlarges it.
    return r / GetCoordinateState().ScaleFactor;
}

// Leaves px and py of out as they were, so the caller supplies them. With r 5 and normals at 90
// and 0 degrees the bisector lies at 45 and the length is 5 / cos 45 = 7.07, giving the vector (5,
// 5).
void IntersectOffsetLines(OffsetVector& out, const OffsetVector& prev, const OffsetVector& next, double r) {
    // The corner lies on the bisector of the two normals. After a change of the offset amount the
    // vectors differ in length and their sum no longer points along it: add their unit vectors.
    const double lp = std::hypot(prev.vx, prev.vy), ln = std::hypot(next.vx, next.vy);
    if (std::fabs(lp - ln) <= 1e-9 || lp < 1e-12 || ln < 1e-12) {
        const double b = DirectionAngle(prev.vx + next.vx, prev.vy + next.vy);
        SetVector(out, r / std::cos(prev.angle - b), b);
    } else {
        const double b = DirectionAngle(prev.vx / lp + next.vx / ln, prev.vy / lp + next.vy / ln);
        // The angle is measured from the components here, so the cosine carries no sign and r must
        // not either.
        SetVector(out, std::fabs(r) / std::cos(DirectionAngle(prev.vx, prev.vy) - b), b);
    }
    out.recordCode = 403;
    out.moveCode = 0;
    out.next = nullptr;
}

// Two points, each r beside its line and r past the corner on the line's extension. For left
// compensation, r 5 and a reversal from +X to -X, the normals are 90 and 270 degrees and the
// vectors (5, 5) and (5, -5). first must already hold the corner point, since second is copied
// from it.
void BuildSquareCornerPair(OffsetVector& first, OffsetVector& second, const OffsetVector& prev,
                           const OffsetVector& next, double r) {
    const bool right = IsRightSide();
    second = first;
    first.next = &second;
    const double s = r * std::sqrt(2.0);
    SetVector(first, s, right ? prev.angle + kPi / 4 : prev.angle - kPi / 4);
    SetVector(second, s, right ? next.angle - kPi / 4 : next.angle + kPi / 4);
    first.recordCode = second.recordCode = 403;
    second.next = nullptr;
}

void BuildAcuteCorner(OffsetVector& v0, const OffsetVector& next, double r) {
    CompensationState& c = GetCompensationState();
    const OffsetVector prev = v0;
    if (IsStraight(prev)) {
        BuildSquareCornerPair(c.chain[0], c.chain[1], prev, next, r);
        if (IsArcCode(next.recordCode)) {
            c.chain[2] = AsStraight(next);
            c.DeferredLink = &c.chain[2];
        }
        return;
    }
    // The arc has to run to its own end first: chain[0] keeps it and the corner points follow as
    // straight moves.
    c.chain[1] = prev;
    c.chain[0].next = &c.chain[1];
    BuildSquareCornerPair(c.chain[1], c.chain[2], prev, next, r);
    if (IsArcCode(next.recordCode)) {
        c.chain[3] = AsStraight(next);
        c.DeferredLink = &c.chain[3];
    }
}

void BuildCornerArc(OffsetVector& v0, const OffsetVector& next) {
    CompensationState& c = GetCompensationState();
    if (std::hypot(v0.vx - next.vx, v0.vy - next.vy) < 0.005) return;
    c.chain[1] = next;
    c.chain[1].cx = next.px;
    c.chain[1].cy = next.py;
    c.chain[1].next = nullptr;
    // The arc turns about the programmed corner, clockwise on the left side and counter-clockwise
    // on the right.
    c.chain[1].recordCode = ArcRecordCode(ActivePlane(), !IsRightSide());
    c.chain[1].moveCode = IsRightSide() ? 5021 : 5020;
    v0.next = &c.chain[1];
}

void IntersectOffsetWithArc(OffsetVector& v0, const OffsetVector& next, double r) {
    const OffsetVector prev = v0;
    const bool right = IsRightSide();
    const bool left = RadiusCompMode() == 1421;
    if (IsStraight(prev) && IsStraight(next)) {
        IntersectOffsetLines(v0, prev, next, r);
        return;
    }
    // The hit is found in polar form about the arc centre. Take a line along +X to (-8, 6), then a
    // clockwise arc of radius 10 about (0, 0), left side, r 2: g = 6, h = 8, c = 12, w = 48.19 and
    // a = 138.19 degrees. The hit is (-8.94, 8), so v0 becomes (-0.94, 2).
    if (IsStraight(prev)) {
        const double R = std::hypot(next.px - next.cx, next.py - next.cy);
        const double d = prev.angle;
        const double g = R * std::cos(prev.angle - next.angle);
        const double h = OffsetLineDistance(g, r, next.moveCode);
        const double c = std::hypot(next.px - next.cx + next.vx, next.py - next.cy + next.vy);
        double w = 0.0;
        if (!IntersectionAngle(h, c, w)) {
            PostStoppingFault(-2020, kSite, 1);
            return;
        }
        const bool cw = next.moveCode == 5020;
        double a = 0.0;
        if (left) a = cw ? d + w : d - kPi + w;
        if (right) a = cw ? d - kPi - w : d - w;
        if (a < 0.0) a += kTwoPi;
        v0.vx = next.cx + c * std::cos(a) - next.px;
        v0.vy = next.cy + c * std::sin(a) - next.py;
        v0.angle = DirectionAngle(v0.vx, v0.vy);
        v0.next = nullptr;
        return;
    }
    // The arc comes first here, so the other hit of line and circle is wanted and w changes sign.
    if (IsStraight(next)) {
        const double R = std::hypot(prev.px - prev.cx, prev.py - prev.cy);
        const double d = next.angle;
        const double g = R * std::cos(prev.angle - next.angle);
        const double h = OffsetLineDistance(g, r, prev.moveCode);
        const double c = std::hypot(prev.px - prev.cx + prev.vx, prev.py - prev.cy + prev.vy);
        double w = 0.0;
        if (!IntersectionAngle(h, c, w)) {
            PostStoppingFault(-2020, kSite, 2);
            return;
        }
        const bool cw = prev.moveCode == 5020;
        double a = 0.0;
        if (left) a = cw ? d - w : d - kPi - w;
        if (right) a = cw ? d - kPi + w : d + w;
        if (a < 0.0) a += kTwoPi;
        v0.vx = prev.cx + c * std::cos(a) - prev.px;
        v0.vy = prev.cy + c * std::sin(a) - prev.py;
        v0.angle = DirectionAngle(v0.vx, v0.vy);
        v0.next = nullptr;
        return;
    }
    // Two arcs: the offset circles meet where the law of cosines puts the point.
    const double D = std::hypot(next.cx - prev.cx, next.cy - prev.cy);
    // Both radii come from the vectors, not from r, so each circle keeps the offset its own move
    // was given.
    const double O = std::hypot(next.px + next.vx - next.cx, next.py + next.vy - next.cy);
    const double P = std::hypot(prev.px + prev.vx - prev.cx, prev.py + prev.vy - prev.cy);
    if (O == 0.0 && P == 0.0) {
        PostStoppingFault(-2020, kSite, 3);
        return;
    }
    if (D - (P + O) > 1e-5) {
        // The offset circles do not meet: any point would be made up.
        PostStoppingFault(-2020, kSite, 3);
        return;
    }
    const double E = D < 0.005 ? 0.0 : D;
    double F = std::atan2(next.cy - prev.cy, next.cx - prev.cx);
    if (F < 0.0) F += kTwoPi;
    double a = 0.0;
    // Centres closer than 0.005 count as one. Circles of equal radius then coincide, and the
    // direction of the programmed corner is kept; unequal ones have no common point.
    if (E == 0.0 && std::fabs(O - P) < 0.005) {
        a = DirectionAngle(prev.px - prev.cx, prev.py - prev.cy);
    } else if (E == 0.0 || P == 0.0) {
        PostStoppingFault(-2020, kSite, 3);
        return;
    } else {
        // Cosine of the angle at the previous centre between the centre line and the hit. P = 5, O
        // = 5, E = 8 give 64 / 80 = 0.8: a point 4 along the centre line and 3 to the side chosen
        // below.
        const double L = std::fmax(-1.0, std::fmin(1.0, (P * P + E * E - O * O) / (2.0 * E * P)));
        const double w = std::acos(L);
        const bool same = prev.moveCode == next.moveCode;
        if (left || right) a = (left && same) || (right && !same) ? F + w : F - w;
    }
    if (a < 0.0) a += kTwoPi;
    v0.vx = prev.cx + P * std::cos(a) - prev.px;
    v0.vy = prev.cy + P * std::sin(a) - prev.py;
    v0.angle = DirectionAngle(v0.vx, v0.vy);
    v0.next = nullptr;
}

void ComputeCornerVectors(const OffsetVector& prev, const OffsetVector& next) {
    CompensationState& c = GetCompensationState();
    c.chain[0] = prev;
    c.chain[0].next = nullptr;
    c.CornerChainHead = &c.chain[0];
    c.DeferredLink = nullptr;
    if (std::fabs(prev.vx - next.vx) < 1e-10 && std::fabs(prev.vy - next.vy) < 1e-10) return;

    // f is pi for straight on, less for an outside corner and more for an inside one. On the left,
    // normals of 90 and 0 degrees give -270, wrapped to 90. Values within 1e-4 of 0 snap to 0, so
    // rounding cannot wrap a reversal to just under 2 pi.
    double f = IsRightSide() ? prev.angle - next.angle - kPi : next.angle - prev.angle - kPi;
    if (std::fabs(f) < 1e-4) {
        f = 0.0;
    } else {
        while (f < 0.0 && f != 0.0) {
            f += kTwoPi;
            if (std::fabs(f) < 1e-4) f = 0.0;
        }
        while (f > kTwoPi) {
            f -= kTwoPi;
            if (std::fabs(f) < 1e-4) f = 0.0;
        }
    }
    // Corner angles compare with a tolerance: a right angle computed through atan2 must not fall
    // either side of pi/2 by rounding.
    constexpr double kTol = 1e-9;
    const double r = CompOffsetRadius();
    const bool inside = f >= kPi - kTol;
    // One degree short of a full inside reversal, the intersection of two lines already lies about
    // 115 r from the corner, so such corners are built as acute ones.
    const bool nearlyReversing = inside && kTwoPi - f <= kOneDegree + kTol;
    OffsetVector& v0 = c.chain[0];
    if (c.CornerArcSwitch) {
        if (!inside || nearlyReversing)
            BuildCornerArc(v0, next);
        else
            IntersectOffsetWithArc(v0, next, r);
        return;
    }
    if (inside) {
        if (nearlyReversing)
            BuildAcuteCorner(v0, next, r);
        else
            IntersectOffsetWithArc(v0, next, r);
        return;
    }
    // At 90 degrees both points of the square pair fall on the line intersection, 1.41 r from the
    // corner, so the change of construction makes no jump.
    if (f < kPi / 2 - kTol) {
        BuildAcuteCorner(v0, next, r);
        return;
    }
    if (IsStraight(prev)) {
        IntersectOffsetLines(v0, prev, next, r);
        if (IsArcCode(next.recordCode)) {
            c.chain[1] = AsStraight(next);
            c.DeferredLink = &c.chain[1];
        }
        return;
    }
    IntersectOffsetLines(c.chain[1], prev, next, r);
    // IntersectOffsetLines sets no program point, and chain[1] may still hold that of an earlier
    // corner.
    c.chain[1].px = prev.px;
    c.chain[1].py = prev.py;
    v0.next = &c.chain[1];
    if (IsArcCode(next.recordCode)) {
        c.chain[2] = AsStraight(next);
        c.DeferredLink = &c.chain[2];
    }
}

bool LatheNoseShiftMode() {
    const int32_t mode = GetCompensationState().CompModeState;
    return GetNcMachineSettings().lathe != 0 && mode != 1441 && mode != 14143;
}

bool LatheNoseShiftApplies(int kind) {
    return (kind == 3 || kind == 5) && LatheNoseShiftMode();
}

void OffsetPointOfVector(double point[3], const OffsetVector& vector, int kind) {
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const double* shift = GetCompensationState().PositionOffsetShift;
    point[p.u] = vector.px + vector.vx + shift[p.u];
    point[p.v] = vector.py + vector.vy + shift[p.v];
    // The vector carries plane coordinates only, so the program position must already be the one
    // belonging to this vector.
    point[p.w] = ProgramPosition()[p.w] + shift[p.w];
    if (!LatheNoseShiftApplies(kind)) return;
    const double* nose = GetLatheOffsetState().GrooveOffsetVector;
    for (int i = 0; i < 3; ++i)
        point[i] += nose[i];
}

int ArcRecordFromVector(double point[3], double arc[12], const OffsetVector& vector, int kind) {
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const double* shift = GetCompensationState().PositionOffsetShift;
    // Kind 0 keeps the nose offset out at this step. It is added below to end point and centre
    // alike, so the arc's radius does not change.
    OffsetPointOfVector(point, vector, 0);
    // Only an arc of the plane itself lies where the nose offset's plane components act.
    const bool ownPlane =
        ArcRecordCode(ActivePlane(), IsClockwiseArcCode(vector.recordCode)) == vector.recordCode;
    double nu = 0.0, nv = 0.0;
    if (ownPlane && LatheNoseShiftApplies(kind)) {
        const double* nose = GetLatheOffsetState().GrooveOffsetVector;
        nu = nose[p.u];
        nv = nose[p.v];
    }
    point[p.u] += nu;
    point[p.v] += nv;
    for (int i = 0; i < 12; ++i)
        arc[i] = 0.0;
    arc[0] = point[p.u];
    arc[1] = point[p.v];
    arc[2] = vector.cx + shift[p.u] + nu;
    arc[3] = vector.cy + shift[p.v] + nv;
    arc[4] = point[p.w];
    arc[5] = 1.0;
    FillArcCentreVector(vector.recordCode, arc);
    return vector.recordCode;
}

void EmitVectorChain(const OffsetVector* first, int motionKind, int pathClass) {
    CompensationState& c = GetCompensationState();
    for (const OffsetVector* v = first; v != nullptr; v = v->next) {
        double point[3];
        if (IsStraight(*v)) {
            OffsetPointOfVector(point, *v, motionKind);
            PutPointRecord(point, motionKind, pathClass);
        } else {
            double arc[12];
            const int code = ArcRecordFromVector(point, arc, *v, motionKind);
            PutMotionRecordTransformed(code, arc, static_cast<short>(motionKind), pathClass);
        }
        UpdateMachinePosition(point[0], point[1], point[2]);
        SetToolPoint(point);
        c.lastEmitted = *v;
        // The chain array is reused for the next corner, so the kept copy must not point into it.
        c.lastEmitted.next = nullptr;
    }
}

void EmitDeferredLink(int) {
    CompensationState& c = GetCompensationState();
    if (c.DeferredLink == nullptr) return;
    TakeFrameChangesRun();
    const OffsetVector link = *c.DeferredLink;
    c.DeferredLink = nullptr;
    // Has to precede EmitVectorChain, which overwrites the first three elements with the new tool
    // point.
    PutAuxPoint(c.CompMoveRecord);
    c.CompPointEmission = 1;
    EmitVectorChain(&link, 3, GetPathClassSettings().feed);
    c.CompPointEmission = 0;
    PutAuxPoint(c.CompMoveRecord + 6);
}

double NormalAngle(double direction) {
    const int32_t side = GetCompensationState().LookaheadCompState;
    // The side comes from the look-ahead state, not from RadiusCompMode, and any value but 1420
    // and 1421 counts as right. A move along +X has its normal at 90 degrees on the left, -90 on
    // the right.
    const bool left = side == 1420 || side == 1421;
    return NormaliseAngle(left ? direction + kPi / 2 : direction - kPi / 2);
}

double NoseStartAngle(double dx, double dy) {
    const CompensationState& c = GetCompensationState();
    const double a = DirectionAngle(dx, dy);
    const double given = DirectionAngle(c.NoseStartVectorK, c.NoseStartVectorI);
    const double d = std::fabs(a - given);
    const int32_t side = c.LookaheadCompState;
    const bool left = side == 1420 || side == 1421;
    return NormaliseAngle(left ? a + 0.5 * d : 0.5 * d - a);
}

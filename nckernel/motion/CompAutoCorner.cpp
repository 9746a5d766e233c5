#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CompCorner.h"
#include "nckernel/motion/CompCommands.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/RadiusComp.h"

#include <cmath>

namespace {

// A ring record as a path element of the corner geometry: a straight element with its direction from
// one record to the other, an arc with its centre, sense and the record's own offset vector.
PathElement AsPathElement(const OffsetVector& v, const OffsetVector& from, const OffsetVector& to) {
    PathElement e;
    e.code = v.recordCode == 403 ? 403 : v.recordCode;
    e.sense = v.moveCode;
    e.endX = v.px;
    e.endY = v.py;
    e.centreX = v.cx;
    e.centreY = v.cy;
    if (v.recordCode != 403) {
        e.dirX = v.vx, e.dirY = v.vy;
        return e;
    }
    const double dx = to.px - from.px, dy = to.py - from.py, length = std::hypot(dx, dy);
    if (length > 1e-12) e.dirX = dx / length, e.dirY = dy / length;
    return e;
}

} // namespace

bool BuildAutomaticCorner() {
    CompensationState& c = GetCompensationState();
    if (c.CompModeState != 14143) return false;
    const OffsetVector* ring = c.OffsetVectorRing;
    const int sub = c.CompSubState;
    if (sub != 14143 && sub != 14243 && sub != 14341 && sub != 14342 && sub != 1440) return false;
    CompCornerState& corner = GetCompCornerState();
    corner.EffectiveCutterRadius = CompOffsetRadius();
    corner.CompAmountIsDiameter = 0;
    OffsetVector& v0 = c.chain[0];
    v0 = ring[1];
    v0.next = nullptr;
    c.CornerChainHead = &v0;
    c.DeferredLink = nullptr;
    const PathElement first = AsPathElement(ring[1], ring[0], ring[1]);
    int side1 = RadiusCompMode();
    if (sub == 1440) {
        // The element leaves the path: its own offset at its end on its side.
        const int own = SeicosAutoCompSide(ring[1].px - ring[0].px, ring[1].py - ring[0].py);
        if (own != 14070) side1 = own;
        CompSegmentOffset(AsPathElement(ring[0], ring[0], ring[1]), first, side1);
        RadiusCompMode() = 1440;
    } else {
        // The side towards the next element's end; 14070 keeps the side.
        const int next = SeicosAutoCompSide(ring[3].px - ring[1].px, ring[3].py - ring[1].py);
        int side2 = next;
        if (sub == 14341) {
            side1 = 1421;
            if (next == 14070) side2 = 1421;
        } else if (sub == 14342) {
            side1 = 1431;
            if (ring[3].recordCode != 403 || next == 14070) side2 = 1431;
        } else if (c.CompPendingNoseSide != 0) {
            side2 = c.CompPendingNoseSide;
            c.CompPendingNoseSide = 0;
        } else if (next == 14070) {
            side2 = side1;
        }
        if (sub == 14341 || sub == 14342) c.CompSubState = 14143;
        CompSegmentIntersect(AsPathElement(ring[0], ring[0], ring[1]), first, AsPathElement(ring[2], ring[2], ring[3]),
                             AsPathElement(ring[3], ring[2], ring[3]), side1, side2);
    }
    // The vector runs from the corner point, the end of the element executed.
    v0.vx = corner.LastCompResult->dirX;
    v0.vy = corner.LastCompResult->dirY;
    // No corner to intersect (elements in line, or one of no length): the geometry hands back the
    // element as it came, so a straight element's own offset on its side stands.
    if (first.code == 403 && v0.vx == first.dirX && v0.vy == first.dirY) {
        const double r = CompOffsetRadius();
        const double sign = side1 == 1420 || side1 == 1421 ? 1.0 : side1 == 1430 || side1 == 1431 ? -1.0 : 0.0;
        v0.vx = -sign * first.dirY * r;
        v0.vy = sign * first.dirX * r;
    }
    v0.angle = DirectionAngle(v0.vx, v0.vy);
    return true;
}

// Turning cuts of the stock: a straight or circular move of a turning tool, brought into the turning plane
// (r, z) and cut out of the stock's revolved profile.
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxlturncut.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"
#include "toolform/cutting/TurnOutline.h"

using toolform::cutting::TurnedOutline;

namespace {

// One pair for all stocks: step angle in whole degrees and steps per quarter turn.
long g_turnStepAngle = 10;
long g_turnQuarterSteps = 10;

qxpos Relative(qxpos p, qxpos origin) {
    return {p.x - origin.x, p.y - origin.y, p.z - origin.z};
}

// The sign follows the in-plane direction (n.y, -n.x), which counts as positive. For n = (0, 1, 0)
// that is +X, so x = -5 gives true; for n = (1, 0, 0) it is -Y, so y = 5 gives true. The tolerance
// keeps rounding residue on the axis from flipping the sign.
bool SignedRadiusNegative(const qxpos& n, const qxpos& p) {
    constexpr double e = 1e-10;
    if (n.x >= 0 && n.y >= 0) return p.x < -e || p.y > e;
    if (n.x >= 0) return p.x > e || p.y > e;
    if (n.y >= 0) return p.x < -e || p.y < -e;
    return p.x > e || p.y < -e;
}

// Tests X and Z separately and ignores Y, so it suits points that qxlTurnConvZXMove has already
// flattened to y = 0.
bool NoExtent(const qxpos& s, const qxpos& e) {
    return std::fabs(s.x - e.x) < 0.001 && std::fabs(s.z - e.z) < 0.001;
}

// Cuts the profile with the tool's outlines turned by the posture for the duration of the cut only.
long CutProfileWithPosture(QXLstock* stock, tagBiteShape* bite, long flags, qxpos* s, qxpos* e, qxpos* c,
                           int64_t attr, double feed, double angle, const tagSLm4x4s* posture, long kind) {
    // TurnedOutline returns a fresh list even for a null posture, so the frees below never touch
    // the bite's own outlines. The saved pointers must go back whatever the cut returned, since
    // the tool keeps its bite for later moves.
    tagRvlForms* savedProfile = bite->profile;
    tagRvlForms* savedCut = bite->cutProfile;
    bite->profile = TurnedOutline(savedProfile, posture);
    bite->cutProfile = TurnedOutline(savedCut, posture);
    const long rc = qxlTurnCutRvl(stock->rvl, bite, flags, s, e, c, attr, feed, angle, kind);
    slFreeRvlForm(bite->profile);
    slFreeRvlForm(bite->cutProfile);
    bite->profile = savedProfile;
    bite->cutProfile = savedCut;
    // A positive result marks the facets stale, and so do the codes -1024 to -1020; 0 and other
    // failures leave the mark as it was.
    if (rc > 0 || (rc >= -1024 && rc <= -1020)) stock->rvlFacetsCurrent = 0;
    return rc;
}

} // namespace

long qxlSetDivCntTurnCutStock(long count) {
    long n = count > 360 ? 360 : count;
    if (n < 1) n = 1;
    // Rounds up to the next divisor of 360 so that the step is a whole number of degrees: 50
    // becomes 60, a step of 6. It ends at 360 at the latest.
    while (360 % n != 0)
        ++n;
    g_turnStepAngle = 360 / n;
    // Counts both ends of the quarter: a step of 6 gives 96 / 6 = 16 positions from 0 to 90
    // degrees.
    g_turnQuarterSteps = (g_turnStepAngle + 90) / g_turnStepAngle;
    return 0;
}

void qxlGetDivCntTurnCutStock(long* stepAngle, long* quarterSteps) {
    if (stepAngle != nullptr) *stepAngle = g_turnStepAngle;
    if (quarterSteps != nullptr) *quarterSteps = g_turnQuarterSteps;
}

// Folds points of a plane through the Z axis into (signed radius, 0, z). Returns 1 when converted,
// 0 when a point lies off the plane and -1 for a missing start or end or a plane that could not be
// created. The points are rewritten only on 1; the centre may be null.
long qxlTurnConvZXMove(qxpos* start, qxpos* end, qxpos* centre, const tagSLm4x4s* plane) {
    if (start == nullptr || end == nullptr) return -1;
    qxpos n{0, 1, 0};
    if (plane != nullptr) n = slMultiM3x3(n, plane);
    SLg3plane* p = slG3CreatePlane();
    if (p == nullptr) return -1;
    slG3BuildPlane1Nrm1Vrtx(p, n.x, n.y, n.z, 0, 0, 0);
    bool on = true;
    // All points are tested before any is changed, so a refused move keeps its coordinates.
    for (const qxpos* q : {start, end, centre})
        if (q != nullptr && slG3LocVrtxOnPlane(q->x, q->y, q->z, p) != 4) on = false;
    slG3DestroyPlane(p);
    if (!on) return 0;
    for (qxpos* q : {start, end, centre}) {
        if (q == nullptr) continue;
        const double r = std::sqrt(q->x * q->x + q->y * q->y);
        *q = {SignedRadiusNegative(n, *q) ? -r : r, 0.0, q->z};
    }
    return 1;
}

long qxlTurnCutRvl(tagRvls* profile, tagBiteShape* bite, long flags, qxpos* start, qxpos* end, qxpos* centre,
                   int64_t attr, double feed, double angle, long kind) {
    // The state is set up before the arguments are checked, so a call that ends in -1001 has
    // already begun a new cut in it.
    TurnCutState& st = CurrentTurnCutState();
    // The call's flags are the cut's options: the rapid-collision and holder-check bits ask for the search
    // of the stock elements the insert's cutting and non-cutting edges left in contact.
    BeginTurnCut(st, profile, bite, flags);
    if (profile == nullptr || bite == nullptr || start == nullptr || end == nullptr) return -1001;
    const bool straight = (flags & kTurnFlagStraight) != 0;
    const qxpos c = centre != nullptr ? *centre : qxpos{0, 0, 0};
    // A straight move that stands for an arc is still cut as a line; the arc's kind, centre and
    // radius are only noted in the state.
    if (straight && (kind == RVL_ARC_CW || kind == RVL_ARC_CCW) && centre != nullptr) {
        st.substKind = static_cast<int32_t>(kind);
        st.substCentre = c;
        st.substRadius = std::hypot(start->x - c.x, start->z - c.z);
    }
    if (const long rc = CheckTurnBite(bite); rc != 0) return rc;
    st.moveStart = *start;
    st.moveEnd = *end;
    tagRvlAux aux{};
    aux.value[0] = static_cast<double>(bite->toolNumber);
    aux.value[1] = feed;
    aux.value[2] = (flags & kTurnFlagThread) != 0 ? feed : 0.0;
    aux.value[3] = 1.0;
    aux.value[4] = angle;
    aux.value[5] = bite->dims[2];
    const double dx = end->x - start->x, dz = end->z - start->z;
    // Compares the squared length, so the limit is a move of 0.001.
    const bool extent = dx * dx + dz * dz > 1e-6;
    if (straight) {
        if (extent) slRvl2Lines(RVL_LINE, *start, *end, c, bite->cutColour, attr, aux, TurnCutPieceProc, 1);
    } else {
        // Clockwise wins if both flags are set; with neither, no piece is cut.
        const int32_t arcKind = (flags & kTurnFlagArcCw) != 0    ? RVL_ARC_CW
                                : (flags & kTurnFlagArcCcw) != 0 ? RVL_ARC_CCW
                                                                 : 0;
        if (arcKind != 0 && extent)
            slRvl2Lines(arcKind, *start, *end, c, bite->cutColour, attr, aux, TurnCutPieceProc, 36);
    }
    // The outcome is read from the shared state, as slRvl2Lines hands the pieces to
    // TurnCutPieceProc and its own return value is not used.
    return st.result;
}

long qxlLinTurnStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end, qxpos centre,
                     int64_t attr, double feed, double angle, const tagSLm4x4s* plane,
                     const tagSLm4x4s* posture, long selector, long dexelMode, long kind) {
    if (stock == nullptr || tool == nullptr || tool->biteshape == nullptr) return -1;
    tagBiteShape* bite = tool->biteshape;
    qxpos s = Relative(start, stock->settingPos), e = Relative(end, stock->settingPos);
    qxpos c = Relative(centre, stock->settingPos);
    // A selected dexel cut drops the arc kind, so the profile cut of the same call notes no arc
    // either.
    if ((selector & kTurnCutDexel) != 0) kind = RVL_LINE;
    if (kind == RVL_ARC_CW || kind == RVL_ARC_CCW) {
        if (qxlTurnConvZXMove(&s, &e, &c, plane) != 1) return -1031;
        // The caller's kind only tells that the move is an arc; its direction is worked out afresh
        // in the turning plane from the side of the chord the centre lies on. From (x 10, z 0) to
        // (x 0, z 10) about the origin, cross is 10 * -10 - (-10 * 0) = -100, hence clockwise.
        const double cross = (e.z - s.z) * (c.x - s.x) - (e.x - s.x) * (c.z - s.z);
        kind = cross < 0 ? RVL_ARC_CW : RVL_ARC_CCW;
    } else if (qxlTurnConvZXMove(&s, &e, nullptr, plane) != 1) {
        return -1031;
    }
    if (NoExtent(s, e)) return 0;
    long profileResult = 0;
    // Starts at 1 so that the dexel cut runs when no profile cut is made. After a profile cut it
    // runs only on a positive result, except that a threading move also passes with 0. When the
    // dexel cut runs, its result replaces the profile's.
    long deciding = 1;
    if ((selector & kTurnCutProfile) != 0 && stock->rvl != nullptr) {
        profileResult =
            CutProfileWithPosture(stock, bite, flags, &s, &e, &c, attr, feed, angle, posture, kind);
        deciding = profileResult;
        if ((flags & kTurnFlagThread) != 0 && profileResult == 0) deciding = 1;
    }
    if ((selector & kTurnCutDexel) != 0 && deciding > 0 && stock->bass != nullptr)
        return toolform::cutting::TurnCutDexel(stock->bass, bite, flags, s, e, attr, feed, angle, posture,
                                               dexelMode);
    return profileResult;
}

long qxlArcTurnStock(QXLstock* stock, tagToolList* tool, long flags, qxpos start, qxpos end, qxpos centre,
                     int64_t attr, double feed, double angle, const tagSLm4x4s* plane,
                     const tagSLm4x4s* posture, long selector) {
    if (stock == nullptr || tool == nullptr || tool->biteshape == nullptr) return -1;
    qxpos s = Relative(start, stock->settingPos), e = Relative(end, stock->settingPos);
    qxpos c = Relative(centre, stock->settingPos);
    if (qxlTurnConvZXMove(&s, &e, &c, plane) != 1) return -1031;
    if (NoExtent(s, e) || (selector & kTurnCutProfile) == 0 || stock->rvl == nullptr) return 0;
    // Kind 0 notes no substitute arc; the direction comes from the flags. This path has no dexel
    // cut.
    return CutProfileWithPosture(stock, tool->biteshape, flags, &s, &e, &c, attr, feed, angle, posture, 0);
}

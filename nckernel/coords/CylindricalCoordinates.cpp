/*
 * Unrolls a cylinder's surface into a plane and turns contours in it back into C axis motion.
 * CYLINDERCOORD picks the conversion mode from the active plane and saves the position and plane
 * to return to. While the mode is on, CylindricalWordRemap moves the block's words onto the
 * unrolled axes, and the arc functions cut an arc into points that CylindricalPoint records one by
 * one. They share one CylinderState, whose last point is both the start of the next arc and the
 * source of the C angle when the mode ends.
 */
#include "nckernel/coords/CylindricalCoordinates.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <string>

namespace {

CylinderState g_cylinder;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = 0.017453292519943295;

void PostCylinderAlarm(long code) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, 0, 0);
}

double ArcAngle(double ds, double dx) {
    // A nearly vertical radius snaps to a quarter turn; a zero radius vector gives +90 degrees.
    if (std::fabs(dx) < 1e-7) return ds < 0.0 ? -kPi / 2.0 : kPi / 2.0;
    return std::atan2(ds, dx);
}

// Walks the arc by angle about (xc, sc) at the start point's radius, with z rising in proportion
// to the angle. The start is copied first because each CylindricalPoint call overwrites
// CylinderLastPoint.
double SplitArc(bool clockwise, double x1, double s1, double z1, double xc, double sc, double step,
                const double* carried, short headType, int pathClass) {
    const CylinderState& c = g_cylinder;
    const double x0 = c.CylinderLastPoint[0], s0 = c.CylinderLastPoint[1], z0 = c.CylinderLastPoint[2];
    const double rho = std::hypot(x0 - xc, s0 - sc);
    const double a0 = ArcAngle(s0 - sc, x0 - xc);
    double a1 = ArcAngle(s1 - sc, x1 - xc);
    double sweep;
    if (std::fabs(x1 - x0) < 1e-10 && std::fabs(s1 - s0) < 1e-10) {
        // Equal start and end mean a full circle; the angles alone would give no sweep.
        sweep = clockwise ? -2.0 * kPi : 2.0 * kPi;
    } else {
        // The end angle is moved by one turn so that the sweep has the commanded sense: clockwise
        // from 0 to 90 degrees becomes 0 to -270.
        if (clockwise && a0 < a1) a1 -= 2.0 * kPi;
        if (!clockwise && a0 > a1) a1 += 2.0 * kPi;
        sweep = a1 - a0;
    }
    const double k = sweep != 0.0 ? (z1 - z0) / sweep : 0.0;
    double result = c.CylinderLastPoint[1];
    // A step so small that the arc would never end is no step.
    if (!(step > 0.0) || !std::isfinite(sweep) || std::fabs(sweep / step) > 1e6) return result;
    // Rounds up to equal steps no longer than asked: a sweep of 1.57 with step 0.1 gives 15 + 1 =
    // 16 steps. An exact multiple also gets one more, so a ratio of 4 gives 5 steps. The 1e-10
    // keeps a ratio just below a whole number from being floored one too low.
    const int n = static_cast<int>(std::floor(std::fabs(sweep / step) + 1e-10)) + 1;
    const double pair[2] = {};
    for (int i = 1; i <= n; ++i) {
        const double ai = a0 + i * sweep / n;
        const double z = z1 == z0 ? z0 : z0 + (ai - a0) * k;
        result = CylindricalPoint(xc + rho * std::cos(ai), sc + rho * std::sin(ai), z, 0.0, pair, carried,
                                  headType, pathClass);
    }
    return result;
}

} // namespace

CylinderState& GetCylinderState() {
    return g_cylinder;
}

void ResetCylinderState() {
    g_cylinder = CylinderState{};
}

// The C word's value is the radius here, not an angle. A missing word raises an alarm, an unusable
// one is passed over, and both leave the mode as it was.
int OnCmd_CYLINDERCOORD(NcAddressGroup*, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    const NcWordSlot* word = BlockWord(L'C');
    if (!word) {
        PostCylinderAlarm(-2081);
        return 0;
    }
    if (!IsUsableWord(word)) return 0;
    CylinderState& c = g_cylinder;
    CoordinateState& s = GetCoordinateState();
    double* p = ProgramPosition();
    const bool on = s.conversionMode >= 1248 && s.conversionMode <= 1250;
    if (word->value != 0.0 && on) {
        // A new radius while the mode is on: what was saved when it was switched on stays (saved
        // again it would be the unrolled position and plane), and the arc follows the radius at the
        // same C angle.
        const double ratio = c.CylinderRadius != 0.0 ? word->value / c.CylinderRadius : 1.0;
        c.CylinderRadius = word->value;
        p[1] *= ratio;
        c.CylinderLastPoint[1] *= ratio;
    } else if (word->value != 0.0) {
        // The position and plane must be saved before the lines below overwrite them, since C0
        // restores from these.
        c.CylinderSavedX = p[0];
        c.CylinderSavedY = p[1];
        c.CylinderRadius = word->value;
        c.CylinderSavedPlane = ActivePlane();
        // Arc length of the present C angle: radius 50 at C90 gives 78.54.
        const double arc = c.CylinderRadius * s.RotaryProgramPosition[2] * kDegree;
        const double x = p[0], y = p[1], z = p[2];
        if (ActivePlane() == 11 || ActivePlane() == 13) {
            s.conversionMode = ActivePlane() == 11 ? 1249 : 1250;
            p[0] = z;
            p[1] = arc;
            p[2] = ActivePlane() == 11 ? y : x;
        } else {
            s.conversionMode = 1248;
        }
        for (int i = 0; i < 3; ++i)
            c.CylinderLastPoint[i] = p[i];
        // Set last, because the choice of mode and axis order above still reads the programmed
        // plane.
        ActivePlane() = 10;
    }
    if (word->value != 0.0) {
        static const NcCommandDef kNone{};
        const NcCommandDef& d = def ? *def : kNone;
        const std::wstring side = d.options[0], sign = d.options[1];
        if (side == L"inner") {
            c.CylinderInnerOuter = 0;
        } else if (side == L"outer" || side.empty()) {
            c.CylinderInnerOuter = 1;
        } else {
            // An unknown side raises the alarm but the mode stays on, taken as inner.
            PostCylinderAlarm(-2080);
            c.CylinderInnerOuter = 0;
        }
        if (!sign.empty() && sign != L"plus" && sign != L"minus") PostCylinderAlarm(-2080);
    } else if (on) {
        // C0 while the mode is off has no unrolled position to roll back.
        p[2] = c.CylinderLastPoint[0];
        s.conversionMode = 0;
        ActivePlane() = c.CylinderSavedPlane;
        p[0] = c.CylinderSavedX;
        // The inverse of the arc length: 78.54 on radius 50 gives back C90. A zero radius leaves
        // the C position alone.
        if (c.CylinderRadius != 0.0)
            s.RotaryProgramPosition[2] = c.CylinderLastPoint[1] / c.CylinderRadius / kDegree;
        p[1] = c.CylinderSavedY;
    }
    ModalMotionSuppressed() = 1;
    return 0;
}

// Works on copies of the words, since the slots are both source and target. The C angle becomes an
// arc length in the Y slot, and the C slot is unmarked at the end so that the angle isn't used a
// second time.
int CylindricalWordRemap(int mode, NcWordSlot* x, NcWordSlot* y, NcWordSlot* z, NcWordSlot* c) {
    NcWordTable& t = GetNcWordTable();
    auto present = [](const NcWordSlot* w) { return w && w->setMark != 0; };
    if (!present(x) && !present(y) && !present(z) && !present(c)) {
        for (NcWordSlot* w : {x, y, z, c})
            if (w) w->setMark = 0;
        return 0;
    }
    const CylinderState& cs = g_cylinder;
    const double currentC = GetCoordinateState().RotaryProgramPosition[2];
    NcWordSlot cw = c ? *c : NcWordSlot{};
    // Turns an angle in degrees into a marked arc length word at the present radius.
    auto setFromAngle = [&](double angle) {
        cw.setMark = 1;
        cw.value = cs.CylinderRadius * angle * kDegree;
    };
    // The axial word of the mode: X in the XY plane, Z in ZX, Y in YZ.
    const NcWordSlot* axial = mode == 1248 ? x : mode == 1249 ? z : y;
    if (present(c))
        setFromAngle(c->value);
    else if (present(axial))
        // Under incremental mode the word is a distance: the angle in force counted again would
        // turn the work by it.
        setFromAngle(GetCoordinateState().IncrementalMode == 1 ? 0.0 : currentC);
    const NcWordSlot ox = x ? *x : NcWordSlot{}, oy = y ? *y : NcWordSlot{}, oz = z ? *z : NcWordSlot{};
    auto put = [](NcWordSlot* target, const NcWordSlot& source) {
        if (!target) return;
        // The slot's own link is kept; copying the source's link too would break the chain the
        // slot sits in.
        NcWordSlot* next = target->next;
        *target = source;
        target->next = next;
        if (target->setMark != 0) NoteSetSlot(target);
    };
    switch (mode) {
    case 1248:
        put(x, ox), put(y, cw), put(z, oz);
        break;
    case 1249:
        put(x, oz), put(y, cw), put(z, oy);
        break;
    case 1250:
        put(x, oz), put(y, cw), put(z, ox);
        break;
    default:
        return 0;
    }
    // The arc length and the programmed Y word are also kept in slots 0 and 1, as the Y slot now
    // holds the arc.
    put(&t.slots[NcWordSlotIndex(L'0')], cw);
    put(&t.slots[NcWordSlotIndex(L'1')], oy);
    if (c) c->setMark = 0;
    return cs.CylinderInnerOuter;
}

// Reads the movement from the table entry that the conversion mode maps the axis to. No new value
// means no movement, a missing old value counts as 0, and a difference under 1e-10 is returned as
// exactly 0.
double CylindricalAxisDelta(int axis, const AxisMovement table[3]) {
    if (axis < 0 || axis > 2 || !table) return 0.0;
    const int mode = GetCoordinateState().conversionMode;
    static const int kMap1249[3] = {1, 2, 0}, kMap1250[3] = {2, 1, 0};
    const int b = mode == 1249 ? kMap1249[axis] : mode == 1250 ? kMap1250[axis] : axis;
    const AxisMovement& ma = table[axis];
    const AxisMovement& mb = table[b];
    if (!mb.newValue) return 0.0;
    double d = *mb.newValue - (mb.oldValue ? *mb.oldValue : 0.0);
    if (b != axis ? (ma.newValue && ma.flags == 1) : (ma.flags & 1) != 0) d *= 2.0;
    return std::fabs(d) < 1e-10 ? 0.0 : d;
}

double CylindricalArcCW(double x1, double s1, double z1, double xc, double sc, double step,
                        const double* carried, short headType, int pathClass) {
    return SplitArc(true, x1, s1, z1, xc, sc, step, carried, headType, pathClass);
}

double CylindricalArcCCW(double x1, double s1, double z1, double xc, double sc, double step,
                         const double* carried, short headType, int pathClass) {
    return SplitArc(false, x1, s1, z1, xc, sc, step, carried, headType, pathClass);
}

// Converts the arc length to a C angle, writes the record, then makes the point the current one.
// Missing pair or carried values stay 0 in the record.
double CylindricalPoint(double u, double s, double w, double fourth, const double pair[2],
                        const double* carried, short headType, int pathClass) {
    CylinderState& c = g_cylinder;
    CoordinateState& cs = GetCoordinateState();
    // With radius 50, s = 78.54 gives 90 degrees; a zero radius gives 0 instead of a division by
    // zero.
    double theta = c.CylinderRadius != 0.0 ? s / c.CylinderRadius / kDegree : 0.0;
    double result[3] = {0.0, 0.0, theta};
    // The record carries the C travel: the kinematics' answer, or without one the turn from the last C.
    // Only C is given: an A or B word would send a tilted head to 0.
    if (!CallChannelKinematics(result, 30, nullptr, nullptr, &theta))
        result[2] = theta - cs.RotaryProgramPosition[2];
    double v[21] = {};
    v[0] = c.CylinderSavedX;
    v[1] = c.CylinderSavedY;
    v[2] = u;
    v[5] = result[2];
    v[6] = 5.0;
    v[7] = fourth;
    if (pair) v[8] = pair[0], v[9] = pair[1];
    if (carried)
        for (int i = 0; i < 6; ++i)
            v[10 + i] = carried[i];
    // The three offsets in force are summed per axis, so the record holds their total at the time
    // it is written.
    for (int i = 0; i < 3; ++i)
        v[16 + i] = cs.WorkOffset[i] + cs.OriginShift[i] + cs.LocalOffset[i];
    v[20] = FirstAdditionalAxisPosition();
    PutMotionRecord(1621, v, headType, pathClass);
    // Stored only now, because the travel worked out above needs the previous C angle.
    cs.RotaryAxisAngle[2] = cs.RotaryProgramPosition[2] = theta;
    c.CylinderLastPoint[0] = u, c.CylinderLastPoint[1] = s, c.CylinderLastPoint[2] = w;
    return theta;
}

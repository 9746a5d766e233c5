/*
 * Measures the stock from picks, either between two elements or along a ray, and draws the outcome
 * as marks. One shared state carries everything: elements are stored in work coordinates, while
 * result points and pending planes are in machine coordinates, so each computation converts the
 * elements first. For two elements, InitTwoElementMeasure clears the state, PickTwoElementMeasure
 * fills the current element, and ComputeTwoElementMeasure chooses between distance and angle from
 * the two kinds. PickThicknessMeasure reuses element 1 as the ray and element 2 as its exit. The
 * mark flags left by these steps tell DrawMeasureMarks what to show.
 */
#include "nckernel/views/Measure.h"

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "cutsolid/slutil.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "toolform/toolstock.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

MeasureState g_measure;

// Angles up to this many degrees count as parallel, and the measurement then gives a distance
// instead of an angle.
constexpr double kParallelDegrees = 0.1;

// An exact comparison: only a vector with three zero components counts as having no direction,
// however short another one may be.
bool IsZero(const qxpos& v) {
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

qxpos Negated(const qxpos& v) {
    return {-v.x, -v.y, -v.z};
}

double Distance(const qxpos& a, const qxpos& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The first three rows of a row-major 4x4 matrix acting on (x, y, z, 1), or on (x, y, z, 0) for a
// direction: a direction never takes the matrix's translation.
qxpos ApplyRows(const double* m, const qxpos& p, bool isVector) {
    const double w = isVector ? 0.0 : 1.0;
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3] * w, m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7] * w,
            m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11] * w};
}

// With MachinePlane() at 10 the program transform is left out, and work and machine coordinates
// differ only by the standard point.
bool ConvertsByMatrix() {
    return MachinePlane() != 10;
}

qxpos ToMachine(const qxpos& p, bool isVector) {
    qxpos out;
    ConvertMeasurePoint(&out, p, 1, isVector ? 1 : 0);
    return out;
}

qxpos FromMachine(const qxpos& p, bool isVector) {
    qxpos out;
    ConvertMeasurePoint(&out, p, 0, isVector ? 1 : 0);
    return out;
}

// Callers store the result back into the pointer they passed in, so a freed plane is not left
// behind in the state; null passes straight through.
SLg3plane* DestroyPlane(SLg3plane* plane) {
    return plane ? slG3DestroyPlane(plane) : nullptr;
}

// The angle between two directions in degrees, 0 to 180; false when either has no length.
bool AngleBetween(const qxpos& u, const qxpos& v, double* degrees) {
    double c = 0.0;
    if (slG3CosAngle2Vector(u.x, u.y, u.z, v.x, v.y, v.z, &c) != 0) return false;
    // Rounding can carry the cosine of (anti)parallel vectors just past 1.
    *degrees = std::acos(std::clamp(c, -1.0, 1.0)) * 180.0 / std::numbers::pi;
    return true;
}

double RoundAngle(double degrees) {
    return std::fabs(degrees) < 1e-10 ? 0.0 : slRoundNum(degrees, -4);
}

// Lines have no sense of direction, so 170 degrees between two direction vectors means the lines
// themselves are 10 degrees apart.
double Acute(double degrees) {
    return degrees > 90.0 ? 180.0 - degrees : degrees;
}

// Feet of perpendiculars on a line through a point along a direction, or on a plane through a point
// with a normal; false when the geometry object cannot be made.
bool FootOnLine(const qxpos& at, const qxpos& direction, const qxpos& p, qxpos* foot) {
    SLg3line* line = slG3CreateLine();
    if (!line) return false;
    slG3BuildLine1Vec1Vrtx(line, direction.x, direction.y, direction.z, at.x, at.y, at.z);
    const bool ok = slG3PosPerpPointLine(line, p, foot) == 0;
    slG3DestroyLine(line);
    return ok;
}

bool FootOnPlane(const qxpos& at, const qxpos& normal, const qxpos& p, qxpos* foot) {
    SLg3plane* plane = slG3CreatePlane();
    if (!plane) return false;
    slG3PosBuildPlane1Nrm1Vrtx(plane, normal, at);
    const bool ok = slG3PerpPointPlane(plane, p.x, p.y, p.z, &foot->x, &foot->y, &foot->z) == 0;
    slG3DestroyPlane(plane);
    return ok;
}

int NormalisedKind(int32_t kind) {
    return kind == kMeasurePoint || kind == kMeasureLine ? kind : kMeasurePlane;
}

int16_t MarksOf(int kind) {
    switch (kind) {
    case kMeasurePoint:
        return kMeasureMarkPoint;
    case kMeasureLine:
        return kMeasureMarkLine;
    default:
        return kMeasureMarkNormal;
    }
}

// Adds the point flags to the marks instead of replacing them, so the marks of the element kinds
// must be set before this call. Point A belongs to element 1 and point B to element 2.
void SetDistance(MeasureState& s, const qxpos& a, const qxpos& b) {
    s.ResultKind = 0;
    s.Result = Distance(a, b);
    s.ResultPointA = a;
    s.ResultPointB = b;
    s.Marks1 |= kMeasureMarkPoint;
    s.Marks2 |= kMeasureMarkPoint;
}

// Leaves the result points and point flags alone: an angle is shown by the line and normal marks
// of its elements, without a measured span.
void SetAngle(MeasureState& s, double degrees) {
    s.ResultKind = 1;
    s.Result = degrees;
}

// The mark size: a quarter of the stocks' mean edge length.
double StockMarkSize() {
    double sum = 0.0;
    int stocks = 0;
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        const QXLstock* stock = GetStockSlot(slot);
        if (!stock || !stock->bass) continue;
        qxpos lo, hi;
        if (slMinMaxBassInWorld(&lo, &hi, stock->bass) != 0) continue;
        // A box of 100 by 60 by 20 has a mean edge of 60, which gives a mark size of 15. A second
        // stock with a mean edge of 20 brings the average down to 40 and the size to 10. Slots
        // without a body or without a box are not counted, and with no stock at all the size is 0.
        sum += ((hi.x - lo.x) + (hi.y - lo.y) + (hi.z - lo.z)) / 3.0;
        ++stocks;
    }
    return stocks > 0 ? sum / stocks * 0.25 : 0.0;
}

const PickRecord* FirstStockPick() {
    return FindPickRecordByKind(0, kPickStock);
}

// A line element from two plane picks: the first is kept, the second meets it in the line. 1 when
// the element was built, 0 while it waits for a (further) plane.
int TakeLinePick(MeasureState& s, MeasureElement& element, const PickRecord& pick) {
    if (s.PlanePickCount == 0) {
        // Frees a plane that an earlier start may have left here before the pointer is
        // overwritten.
        s.PendingPlane1 = DestroyPlane(s.PendingPlane1);
        s.PendingPlane1 = slG3CreatePlane();
        if (!s.PendingPlane1) return 0;
        slG3PosBuildPlane1Nrm1Vrtx(s.PendingPlane1, pick.normal, pick.point);
        s.PlanePickCount = 1;
        return 0;
    }
    s.PendingPlane2 = DestroyPlane(s.PendingPlane2);
    s.PendingPlane2 = slG3CreatePlane();
    // The pick count stays at 1 on this and the following failures, so the first plane is kept and
    // the next pick is tried as the second one.
    if (!s.PendingPlane2) return 0;
    slG3PosBuildPlane1Nrm1Vrtx(s.PendingPlane2, pick.normal, pick.point);
    SLg3line* line = slG3CreateLine();
    if (!line) {
        s.PendingPlane2 = DestroyPlane(s.PendingPlane2);
        return 0;
    }
    if (slG3BuildLine2Plane(line, s.PendingPlane1, s.PendingPlane2) != 0) {
        // Parallel planes: the next pick is taken as the second plane again.
        slG3DestroyLine(line);
        s.PendingPlane2 = DestroyPlane(s.PendingPlane2);
        return 0;
    }
    qxpos foot{};
    // A line has no point of its own to store, so the foot of the second pick is used, which
    // places the line mark close to where the user picked.
    slG3PosPerpPointLine(line, pick.point, &foot);
    element.Point = FromMachine(foot, false);
    element.Vector = FromMachine({line->dx, line->dy, line->dz}, true);
    // Only element 1 gets its mark here; for element 2 the measurement that follows sets both
    // marks.
    if (&element == &s.Element1) s.Marks1 = kMeasureMarkLine;
    slG3DestroyLine(line);
    // Frees both planes and sets the count to 0, so that the next line element starts again with a
    // first plane.
    ResetMeasurePlanePicks();
    return 1;
}

} // namespace

MeasureState& GetMeasureState() {
    return g_measure;
}

void ResetMeasurePlanePicks() {
    g_measure.PendingPlane1 = DestroyPlane(g_measure.PendingPlane1);
    g_measure.PendingPlane2 = DestroyPlane(g_measure.PendingPlane2);
    g_measure.PlanePickCount = 0;
}

void ClearMeasureState() {
    // The planes have to be freed before the assignment below, which sets their pointers to null
    // and would leak them.
    ResetMeasurePlanePicks();
    g_measure = MeasureState{};
}

void ConvertMeasurePoint(qxpos* out, const qxpos& in, int toMachine, int isVector) {
    if (!out) return;
    const double* sp = GetNcInterpreterState().standardPoint;
    const qxpos standard{sp[0], sp[1], sp[2]};
    // Works on a copy and writes the result last, so out may point to the same object as in.
    qxpos p = in;
    if (toMachine) {
        // The way to the machine shifts by the standard point and then applies the transform; the
        // way back undoes these in reverse order. With a standard point of (10, 0, 0) and an
        // identity transform, the point (1, 2, 3) becomes (11, 2, 3), while a vector (1, 2, 3) is
        // unchanged.
        if (!isVector) p = {p.x + standard.x, p.y + standard.y, p.z + standard.z};
        if (ConvertsByMatrix()) p = ApplyRows(CurrentChannelState().programTransform, p, isVector);
        *out = p;
        return;
    }
    if (ConvertsByMatrix()) {
        double inverse[16];
        InvertMatrix4(inverse, CurrentChannelState().programTransform);
        p = ApplyRows(inverse, p, isVector);
    }
    if (!isVector) p = {p.x - standard.x, p.y - standard.y, p.z - standard.z};
    *out = p;
}

int InitTwoElementMeasure(int32_t currentElement, const MeasureElement* first, const MeasureElement* second) {
    // The clear runs before the elements are copied, so first and second must not point into the
    // measure state itself.
    ClearMeasureState();
    MeasureState& s = g_measure;
    s.Type = 1;
    s.CurrentElement = currentElement == 0 ? 0 : 1;
    if (first) s.Element1 = *first;
    if (second) s.Element2 = *second;
    s.MarkSize = StockMarkSize();
    return 0;
}

int ComputeTwoElementMeasure() {
    MeasureState& s = g_measure;
    const int k1 = NormalisedKind(s.Element1.Kind), k2 = NormalisedKind(s.Element2.Kind);
    const qxpos p1 = ToMachine(s.Element1.Point, false), v1 = ToMachine(s.Element1.Vector, true);
    const qxpos p2 = ToMachine(s.Element2.Point, false), v2 = ToMachine(s.Element2.Vector, true);
    // Returns before the marks or the result are touched, so the previous measurement stays as it
    // was. A point's vector is not checked because it takes no part in the computation.
    if ((k1 != kMeasurePoint && IsZero(v1)) || (k2 != kMeasurePoint && IsZero(v2))) return 2;
    s.Marks1 = MarksOf(k1);
    s.Marks2 = MarksOf(k2);

    qxpos foot{};
    if (k1 == kMeasurePoint || k2 == kMeasurePoint) {
        if (k1 == kMeasurePoint && k2 == kMeasurePoint) {
            SetDistance(s, p1, p2);
            return 0;
        }
        // The point's foot on the other element.
        const bool firstIsPoint = k1 == kMeasurePoint;
        const qxpos& point = firstIsPoint ? p1 : p2;
        const qxpos& at = firstIsPoint ? p2 : p1;
        const qxpos& direction = firstIsPoint ? v2 : v1;
        const int other = firstIsPoint ? k2 : k1;
        const bool ok = other == kMeasureLine ? FootOnLine(at, direction, point, &foot)
                                              : FootOnPlane(at, direction, point, &foot);
        if (!ok) return -1;
        // The order of the arguments keeps A on element 1 and B on element 2, whichever of them is
        // the point.
        if (firstIsPoint)
            SetDistance(s, p1, foot);
        else
            SetDistance(s, foot, p2);
        return 0;
    }

    double between = 0.0;
    if (!AngleBetween(v1, v2, &between)) return 2;
    if (k1 == kMeasureLine && k2 == kMeasureLine) {
        const double angle = RoundAngle(Acute(between));
        if (angle > kParallelDegrees) {
            SetAngle(s, angle);
            return 0;
        }
        if (!FootOnLine(p2, v2, p1, &foot)) return -1;
        SetDistance(s, p1, foot);
        return 0;
    }
    if (k1 == kMeasurePlane && k2 == kMeasurePlane) {
        // Normals facing opposite ways give 0 and normals facing the same way give 180. Both mean
        // parallel planes, hence the test at each end of the range. Normals 60 degrees apart give
        // 120.
        const double angle = RoundAngle(180.0 - between);
        if (angle > kParallelDegrees && angle < 180.0 - kParallelDegrees) {
            SetAngle(s, angle);
            return 0;
        }
        if (!FootOnPlane(p2, v2, p1, &foot)) return -1;
        SetDistance(s, p1, foot);
        return 0;
    }
    // A line and a plane: parallel when the line runs across the normal.
    const double angle = RoundAngle(90.0 - Acute(between));
    if (angle > kParallelDegrees) {
        SetAngle(s, angle);
        return 0;
    }
    if (k1 == kMeasureLine) {
        if (!FootOnPlane(p2, v2, p1, &foot)) return -1;
        SetDistance(s, p1, foot);
    } else {
        if (!FootOnPlane(p1, v1, p2, &foot)) return -1;
        SetDistance(s, foot, p2);
    }
    return 0;
}

int PickTwoElementMeasure(int16_t computeOnly) {
    MeasureState& s = g_measure;
    if (!computeOnly) {
        // A new first element hides the last measurement even when the pick misses the stock.
        const bool first = s.CurrentElement == 0;
        if (first) s.Marks1 = s.Marks2 = 0;
        const PickRecord* pick = FirstStockPick();
        if (!pick) return 0;
        MeasureElement& element = first ? s.Element1 : s.Element2;
        if (NormalisedKind(element.Kind) == kMeasureLine) {
            // 0 means that the line still needs a plane, so nothing is measured yet.
            if (TakeLinePick(s, element, *pick) == 0) return 0;
        } else {
            element.Point = FromMachine(pick->point, false);
            element.Vector = FromMachine(pick->normal, true);
            if (first && element.Kind == kMeasurePoint) {
                // The point mark is drawn at ResultPointA and not at the element's own point, so
                // it must be set here for the pick to show before anything is measured.
                s.ResultPointA = pick->point;
                s.Marks1 = kMeasureMarkPoint;
            } else if (first) {
                s.Marks1 = kMeasureMarkNormal;
            }
        }
        // CurrentElement stays 0, so until it is changed the next pick replaces element 1 again.
        if (first) return 1;
    }
    const int r = ComputeTwoElementMeasure();
    // Success is 0 in ComputeTwoElementMeasure but 1 here, where 0 stands for no usable pick; 2
    // and -1 pass through unchanged.
    return r == 0 ? 1 : r;
}

int PickThicknessMeasure(int16_t computeOnly) {
    MeasureState& s = g_measure;
    if (!computeOnly) {
        const PickRecord* pick = FirstStockPick();
        if (!pick) return 0;
        // The stock and the start point are remembered, so a later computeOnly call can repeat the
        // query with a changed direction and no new pick.
        s.StockIndex = pick->objectIndex;
        s.ResultPointA = pick->point;
        s.Element1.Point = FromMachine(pick->point, false);
        // The ray runs against the picked normal unless UseNormal is set. With KeepDirection the
        // vector already in element 1 stays, and a zero vector there ends in result 2 below.
        if (!s.KeepDirection) s.Element1.Vector = FromMachine(s.UseNormal ? pick->normal : Negated(pick->normal), true);
    }
    const qxpos p = ToMachine(s.Element1.Point, false);
    const qxpos d = ToMachine(s.Element1.Vector, true);
    if (IsZero(d)) {
        s.Marks1 = kMeasureMarkPoint;
        s.Marks2 = 0;
        return 2;
    }
    const QXLstock* stock = GetStockSlot(s.StockIndex);
    // Starts at the origin because element 2 receives this point even when the query fails.
    qxpos exit{0, 0, 0};
    const int rc = slCalcThicknessBass(stock ? stock->bass : nullptr, p, d, &exit, s.UseNormal ? 1 : 0);
    s.Element2.Point = FromMachine(exit, false);
    if (rc == 0) {
        s.Marks1 = s.Marks2 = kMeasureMarkPoint;
        s.ResultPointB = exit;
        return 1;
    }
    s.Marks1 = kMeasureMarkPoint;
    s.Marks2 = 0;
    return rc;
}

namespace {

void DrawElementMarks(QxViewCtx* view, const MeasureElement& element, int16_t marks, bool second,
                      float* rgb) {
    const MeasureState& s = g_measure;
    glColor3fv(rgb);
    if (marks & (kMeasureMarkLine | kMeasureMarkNormal)) {
        const qxpos p = ToMachine(element.Point, false), v = ToMachine(element.Vector, true);
        const double size = s.MarkSize;
        glDisable(GL_DEPTH_TEST);
        if (marks & kMeasureMarkLine) {
            glLineWidth(3.0f);
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(1, 0xF0F0);
            glBegin(GL_LINES);
            // The mark reaches MarkSize times the vector to each side of the point. The vector is
            // not normalised here, so its length scales the mark: size 15 with a unit vector draws
            // 30 units.
            glVertex3d(p.x - size * v.x, p.y - size * v.y, p.z - size * v.z);
            glVertex3d(p.x + size * v.x, p.y + size * v.y, p.z + size * v.z);
            glEnd();
            glDisable(GL_LINE_STIPPLE);
        }
        if (marks & kMeasureMarkNormal) slDrawArrowGL(p, v, size / 2.0, 3);
        glLineWidth(1.0f);
    }
    if (!(marks & kMeasureMarkPoint)) return;
    // The span needs both result points, so it is drawn only along with element 2's mark.
    if (second) {
        // The measured span, from A to B.
        glDisable(GL_DEPTH_TEST);
        glColor3f(1.0f, 1.0f, 1.0f);
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xF0F0);
        glBegin(GL_LINES);
        glVertex3d(s.ResultPointA.x, s.ResultPointA.y, s.ResultPointA.z);
        glVertex3d(s.ResultPointB.x, s.ResultPointB.y, s.ResultPointB.z);
        glEnd();
        glDisable(GL_LINE_STIPPLE);
    }
    // A view made without a window has no slView; it still gets the lines above but no screen
    // mark.
    if (view->slView) {
        tagSLintpos at = slGetScreenPoint2i(second ? s.ResultPointB : s.ResultPointA);
        slDrawMarkGL(view->slView, &at, -std::numbers::pi / 2.0, 1, rgb);
    }
}

} // namespace

long DrawMeasureMarks(QxViewCtx* view) {
    if (!view || (view->displayMode & kViewMachineModel)) return 0;
    const MeasureState& s = g_measure;
    // Leaves before any render state is changed when there is nothing to show.
    if (s.Marks1 == 0 && s.Marks2 == 0) return 0;
    slRender(2);
    float green[3] = {0.0f, 1.0f, 0.0f};
    float red[3] = {1.0f, 0.0f, 0.0f};
    if (s.Marks1) DrawElementMarks(view, s.Element1, s.Marks1, false, green);
    if (s.Marks2) DrawElementMarks(view, s.Element2, s.Marks2, true, red);
    return 0;
}

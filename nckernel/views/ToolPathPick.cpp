#include "nckernel/views/ToolPathPick.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/PathPointList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ToolPathDraw.h"
#include "nckernel/views/ViewOverlay.h"
#include "nckernel/workactions/ToolPathSegments.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <new>

namespace {

constexpr double kPickPixels = 6.0;
constexpr double kFarAway = 1.7014118346046923e38;
constexpr double kTiny = 1e-10;

ToolPathEntryRef g_picked;
double g_arcRadius = 0.0;

qxpos PointAt(const double* points, int32_t i) {
    return {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
}

int64_t RecordOffsetOf(const uint8_t* header) {
    int64_t offset;
    std::memcpy(&offset, header + 32, sizeof offset);
    return offset;
}

bool IsRapidKind(uint8_t kind) {
    return kind == 2 || kind == 4;
}

bool RapidsShown(const QxViewCtx* view) {
    return (view->toolPathShow & kToolPathRapidShown) != 0;
}

bool IsArcRecord(int16_t kind) {
    return (kind >= 5 && kind <= 7) || (kind >= 9 && kind <= 11);
}

double Distance2(const qxpos& a, const qxpos& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

qxpos Mean(const qxpos& a, const qxpos& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

void Put(double out[3], const qxpos& p) {
    out[0] = p.x, out[1] = p.y, out[2] = p.z;
}

struct NearestSearch {
    const QxViewCtx* view;
    SLg3lseg ray;
    double tolerance2;
    bool clipping;
    SLg3plane section;
    double modelView[16], projection[16];
    int32_t viewport[4];
    bool hasPrevious = false;
    qxpos previous{};
    ToolPathEntryRef best;
    double bestDepth = 0.0;
};

bool Consider(const uint8_t* header, const double* points, int32_t count, void* context) {
    NearestSearch& s = *static_cast<NearestSearch*>(context);
    if (count <= 0) return true;
    const uint8_t kind = header[kSegmentKindByte];
    if (kind >= 5) return true;
    const bool hidden = s.view->filterOn && IsToolPathEntryShown(GetToolPathAttributes(header), s.view) == 0;
    if (kind == 0 || (IsRapidKind(kind) && !RapidsShown(s.view)) || hidden) {
        s.previous = PointAt(points, count - 1);
        s.hasPrevious = true;
        return true;
    }
    // The first entry of a list starts at its own first point.
    const qxpos start = s.hasPrevious ? s.previous : PointAt(points, 0);
    for (int32_t i = 0; i < count; ++i) {
        const qxpos p = PointAt(points, i);
        if (s.hasPrevious) {
            SLg3lseg segment;
            slG3BuildLSeg2Vrtx(&segment, s.previous.x, s.previous.y, s.previous.z, p.x, p.y, p.z);
            qxpos onSegment, onRay;
            if (slG3ClosestSegToSeg(&segment, &s.ray, &onSegment, &onRay) == 0 &&
                Distance2(onSegment, onRay) < s.tolerance2 &&
                !(s.clipping && slG3LocVrtxOnPlane(onSegment.x, onSegment.y, onSegment.z, &s.section) == 1)) {
                double w[3];
                if (ProjectWithMatrices(onSegment, s.modelView, s.projection, s.viewport, w) &&
                    (s.best.header == nullptr || w[2] < s.bestDepth)) {
                    s.best = {header, points, count, start, CurrentChannel()};
                    s.bestDepth = w[2];
                }
            }
        }
        s.previous = p;
        s.hasPrevious = true;
    }
    return true;
}

// Pixel distance, y downwards like the pick point, between a model point's projection and the click.
double PixelDistance2(QxViewCtx* view, const qxpos& p) {
    const ViewWindowPoint w = ProjectToWindow2(view, p);
    const double dx = w.x - view->pickPoint[0], dy = w.y - view->pickPoint[1];
    return dx * dx + dy * dy;
}

} // namespace

ToolPathEntryRef& PickedToolPathEntry() {
    return g_picked;
}

double& PickedToolPathArcRadius() {
    return g_arcRadius;
}

int BeginToolPathPick(QxViewCtx* view) {
    if (view == nullptr) return -1;
    PickedElementRecord& scene = GetPickedElementRecord();
    scene.filled = 0;
    scene.counter = -1;
    scene.textPosition = -1;
    if (view->slView != nullptr) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        view->slView->pickPoint[0] = view->pickPoint[0];
        view->slView->pickPoint[1] = viewport[3] - view->pickPoint[1];
    }
    return 0;
}

ToolPathEntryRef FindNearestToolPathEntry(QxViewCtx* view) {
    if (view == nullptr || !(view->toolPathShow & kToolPathShown) || RewindToolPathCursor() != 0) return {};
    NearestSearch s{};
    s.view = view;
    const double px = view->pickPoint[0], py = view->pickPoint[1];
    const qxpos nearIn{px, py, 0}, farIn{px, py, 1}, besideIn{px + kPickPixels, py, 1};
    const qxpos nearPoint = slGetWorldPoint3f(&nearIn), farPoint = slGetWorldPoint3f(&farIn);
    const qxpos beside = slGetWorldPoint3f(&besideIn);
    slG3BuildLSeg2Vrtx(&s.ray, nearPoint.x, nearPoint.y, nearPoint.z, farPoint.x, farPoint.y, farPoint.z);
    s.tolerance2 = Distance2(farPoint, beside);
    glGetDoublev(GL_MODELVIEW_MATRIX, s.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, s.projection);
    glGetIntegerv(GL_VIEWPORT, s.viewport);
    const StockSectionSettings& section = GetStockSectionSettings();
    if (section.on == 1) {
        // The same half-space the drawing keeps with its clip plane: the side the stocks keep.
        const int32_t axis = std::abs(section.axis);
        const double sign = section.axis < 0 ? 1.0 : -1.0;
        const qxpos n{axis == 56 ? sign : 0.0, axis == 57 ? sign : 0.0, axis == 58 ? sign : 0.0};
        s.clipping = slG3PosBuildPlane1Nrm1Vrtx(&s.section, n, section.point) == 0;
    }
    WalkPathPointList(Consider, &s);
    return s.best;
}

int PickToolPath(QxViewCtx* view) {
    if (view == nullptr) return -1;
    PickedElementRecord& scene = GetPickedElementRecord();
    scene.segmentIndex = 0;
    const ToolPathEntryRef e = FindNearestToolPathEntry(view);
    if (e.header == nullptr) return 0;
    const uint8_t kind = e.header[kSegmentKindByte];
    if (kind == 0 || kind >= 5 || (IsRapidKind(kind) && !RapidsShown(view)) || e.header[kSegmentColourByte] == 16)
        return 0;
    g_picked = e;
    mof_records head;
    double values[kMofMaxValues + 1] = {};
    if (getmofrec(RecordOffsetOf(e.header), &head, values) != 0) return 0;
    scene.textPosition = head.textPosition;
    scene.counter = head.blockCounter;
    if (IsArcRecord(head.kind)) {
        Put(scene.centre, {values[6], values[7], values[8]});
        g_arcRadius = std::sqrt(values[6] * values[6] + values[7] * values[7] + values[8] * values[8]);
    }
    const int32_t n = e.count;
    if (n == 0) return 0;
    const qxpos S = e.start;
    const qxpos E = PointAt(e.points, n - 1);
    Put(scene.start, S);
    Put(scene.end, E);
    Put(scene.endAgain, E);
    const ToolPathAttributes attributes = GetToolPathAttributes(e.header);
    qxpos first = S, second = E, middle{};
    double length = 0.0;
    const auto point = [&](int32_t i) { return PointAt(e.points, i); };
    if (n == 1 && (attributes.modal & 3) != 0) {
        middle = Mean(S, E);
        length = std::sqrt(Distance2(S, E));
    } else {
        scene.centre[0] += E.x, scene.centre[1] += E.y, scene.centre[2] += E.z;
        int32_t a = 0;
        double nearest = kFarAway;
        for (int32_t i = 0; i < n; ++i) {
            const double d = PixelDistance2(view, point(i));
            if (d < nearest) nearest = d, a = i;
        }
        scene.segmentIndex = a;
        if (a == 0 && n > 1) {
            if (PixelDistance2(view, S) <= PixelDistance2(view, point(1)))
                first = S, second = point(0);
            else
                first = point(0), second = point(1);
        } else if (a == 0) {
            first = S, second = point(0);
        } else if (a == n - 1) {
            first = point(a - 1), second = point(a);
        } else if (PixelDistance2(view, point(a - 1)) > PixelDistance2(view, point(a + 1))) {
            first = point(a), second = point(a + 1);
        } else {
            first = point(a - 1), second = point(a);
        }
        if (n == 1) {
            middle = Mean(S, point(0));
            length = std::sqrt(Distance2(S, point(0)));
        } else {
            // The middle of the sequence S, point 0, ..., point n - 1.
            const int32_t m = (n - 2) / 2;
            middle = n % 2 == 0 ? point(m) : Mean(point(m), point(m + 1));
            length = n * std::sqrt(Distance2(point(0), point(1)));
        }
    }
    Put(scene.snap, middle);
    scene.length = length;
    const ViewWindowPoint A = ProjectToWindow2(view, first), B = ProjectToWindow2(view, second);
    const double d = std::hypot(B.x - A.x, B.y - A.y);
    qxpos picked = first;
    if (d < kTiny) {
        scene.parameter = kTiny;
    } else {
        const double t = std::hypot(view->pickPoint[0] - A.x, view->pickPoint[1] - A.y) / d;
        scene.parameter = t;
        picked = {first.x + t * (second.x - first.x), first.y + t * (second.y - first.y),
                  first.z + t * (second.z - first.z)};
    }
    Put(scene.hit, picked);
    scene.depth = ProjectToWindow(view, picked).depth;
    scene.entryPoints = n;
    const int32_t elementKind = IsArcRecord(head.kind) ? 0x20002 : (head.kind >= 14 && head.kind <= 16 ? 0x80002 : 0x10002);
    if (PickRecord* r = CreatePickRecord(elementKind, 1)) {
        r->elementCode = 2;
        r->count = n + 1;
        try {
            r->points.reserve(static_cast<size_t>(n + 1) * 3);
            r->points.insert(r->points.end(), {S.x, S.y, S.z});
            r->points.insert(r->points.end(), e.points, e.points + static_cast<size_t>(n) * 3);
        } catch (const std::bad_alloc&) {
            r->points.clear();
        }
        r->segmentStart = S;
        r->segmentEnd = E;
        r->length = length;
        r->radius = g_arcRadius;
        r->centre = {scene.centre[0], scene.centre[1], scene.centre[2]};
    }
    scene.filled = 1;
    return 0;
}

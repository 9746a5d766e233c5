#include "nckernel/motion/ThreadRecords.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/PickServices.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/PickDetail.h"
#include "nckernel/views/ViewPick.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/StockCutAlongMove.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// More points than this are no drawing anyone could read; a hostile lead must not hang the view.
constexpr double kMaxThreadPoints = 4.0e6;

// The point p turned about Z by `degrees` the way the records' spindle angle counts.
void TurnAboutZ(const double p[3], double degrees, double out[3]) {
    tagSLm4x4s m{};
    slM4x4pRotZ(&m, (360.0 - degrees) * kPi / 180.0);
    out[0] = p[0] * m.m[0][0] + p[1] * m.m[1][0];
    out[1] = p[0] * m.m[0][1] + p[1] * m.m[1][1];
    out[2] = p[2];
}

} // namespace

double& ThreadHelixTolerance() {
    static double tolerance = 0.1;
    return tolerance;
}

long BuildThreadPolyline(const ThreadCutRecord& r, std::vector<double>* points) {
    const double start[3] = {r.start.x, r.start.y, r.start.z}, end[3] = {r.end.x, r.end.y, r.end.z};
    const double turns = std::fabs((end[2] - start[2]) / r.lead);
    if (!std::isfinite(turns)) return -1;
    const double tolerance = ThreadHelixTolerance();
    const double radius = (std::hypot(end[0], end[1]) + std::hypot(start[0], start[1])) / 2.0;
    const double step = radius - tolerance <= 1e-10 ? 20.0 : std::acos(1.0 - tolerance / radius) / 2.0 * 180.0 / kPi;
    // So far from the axis that one chord spans no angle: no helix could be drawn in steps.
    if (!(step > 0.0) || !std::isfinite(step)) return -1;
    const double signedStep = r.lead < 0.0 ? -step : step;
    const double full = std::trunc(turns);
    const int perTurn = static_cast<int>(360.0 / step);
    double perTurnMove[3] = {};
    if (turns > 0.0)
        for (int k = 0; k < 3; ++k)
            perTurnMove[k] = (end[k] - start[k]) / turns;
    // The rest after the full turns, in steps of the axial move of one angle step.
    const double axialStep = perTurnMove[2] * step / 360.0;
    const double rest = axialStep != 0.0 ? std::fabs((end[2] - (start[2] + full * perTurnMove[2])) / axialStep) : 0.0;
    const double total = std::trunc(rest) + full * perTurn + 1.0;
    if (!(total <= kMaxThreadPoints)) return -1;
    const long fullTurns = static_cast<long>(full), partial = static_cast<long>(rest);

    try {
        if (points != nullptr) {
            points->clear();
            points->reserve(static_cast<size_t>(total) * 3);
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    const auto emit = [points](const double p[3]) {
        if (points != nullptr)
            points->insert(points->end(), p, p + 3);
        else
            glVertex3dv(p);
    };
    if (points == nullptr) glBegin(GL_LINE_STRIP);
    const auto emitTurn = [&](long turn, long count) {
        for (long j = 0; j < count; ++j) {
            double p[3], q[3];
            for (int k = 0; k < 3; ++k)
                p[k] = start[k] + static_cast<double>(turn) * perTurnMove[k] +
                       static_cast<double>(j) * perTurnMove[k] * step / 360.0;
            TurnAboutZ(p, static_cast<double>(j) * signedStep + r.startAngle, q);
            emit(q);
        }
    };
    for (long i = 0; i < fullTurns; ++i)
        emitTurn(i, perTurn);
    emitTurn(fullTurns, partial);
    double last[3];
    TurnAboutZ(end, r.endAngle, last);
    emit(last);
    if (points == nullptr) glEnd();
    return 0;
}

void DrawThreadRecords(QxViewCtx*, long drawFlags) {
    const bool picking = (static_cast<uint32_t>(drawFlags) & kDrawPickBits) != 0;
    GLfloat width = 1.0f;
    glGetFloatv(GL_LINE_WIDTH, &width);
    SetLineRenderState();
    glLineWidth(1.0f);
    for (int channel = 0; channel < kNcChannelCount; ++channel) {
        if (picking) glLoadName(static_cast<GLuint>(channel + 1));
        GLuint index = 0;
        for (const ThreadCutRecord& r : GetThreadCutRecords(channel)) {
            if (picking)
                glPushName(index++);
            else if (r.colour == 3)
                glColor3f(1.0f, 1.0f, 0.0f); // cutting passes
            else
                glColor3f(1.0f, 1.0f, 1.0f);
            BuildThreadPolyline(r, nullptr);
            if (picking) glPopName();
        }
    }
    glLineWidth(width);
}

bool NearestPointOnPolyline(const std::function<qxpos(const qxpos&)>& project, double px, double py,
                            const std::vector<double>& points, double result[3]) {
    const size_t n = points.size() / 3;
    if (n == 0) return false;
    std::vector<qxpos> window(n);
    const auto distance = [px, py](const qxpos& w) { return std::hypot(w.x - px, w.y - py); };
    size_t nearest = 0;
    for (size_t i = 0; i < n; ++i) {
        window[i] = project(qxpos{points[3 * i], points[3 * i + 1], points[3 * i + 2]});
        if (distance(window[i]) < distance(window[nearest])) nearest = i; // the first wins a tie
    }
    const double* p = &points[3 * nearest];
    std::copy(p, p + 3, result);
    if (n == 1) return true;
    size_t other = nearest == 0 ? 1 : nearest - 1;
    if (nearest > 0 && nearest + 1 < n && distance(window[nearest + 1]) < distance(window[nearest - 1]))
        other = nearest + 1;
    const double length = std::hypot(window[other].x - window[nearest].x, window[other].y - window[nearest].y);
    if (length < 1e-10) return true;
    const double f = std::clamp(distance(window[nearest]) / length, 0.0, 1.0);
    const double* q = &points[3 * other];
    for (int k = 0; k < 3; ++k)
        result[k] = p[k] + f * (q[k] - p[k]);
    return true;
}

bool NearestPointOnThreadPolyline(QxViewCtx* view, const std::vector<double>& points, double result[3]) {
    if (view == nullptr) return false;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // GL window coordinates count up from the bottom; the pick position from the top.
    return NearestPointOnPolyline([](const qxpos& p) { return slGetGLScreenPoint3f(p); }, view->pickPoint[0],
                                  viewport[3] - view->pickPoint[1], points, result);
}

int PickThreadRecord(QxViewCtx* view) {
    if (view == nullptr) return 0;
    std::vector<PickHit> hits;
    if (EndViewPick(view, &hits) != 1 || hits.empty() || hits[0].count < 2) return 0;
    const PickHit& hit = hits[0];
    const int channel = static_cast<int>(hit.names[0]) - 1;
    if (channel < 0 || channel >= kNcChannelCount) return 0;
    const ThreadCutRecord* record = nullptr;
    uint32_t index = 0;
    for (const ThreadCutRecord& r : GetThreadCutRecords(channel))
        if (index++ == hit.names[1]) {
            record = &r;
            break;
        }
    if (record == nullptr) return 0;
    std::vector<double> helix;
    double point[3];
    if (BuildThreadPolyline(*record, &helix) != 0 || !NearestPointOnThreadPolyline(view, helix, point)) return 0;
    PickedElementRecord& scene = GetPickedElementRecord();
    std::copy(point, point + 3, scene.hit);
    scene.start[0] = record->start.x, scene.start[1] = record->start.y, scene.start[2] = record->start.z;
    scene.end[0] = record->end.x, scene.end[1] = record->end.y, scene.end[2] = record->end.z;
    scene.textPosition = record->textPosition;
    scene.depth = hit.minDepth / 4294967295.0;
    PickRecord* pick = CreatePickRecord(512, 2);
    if (pick == nullptr) return 0;
    pick->segmentStart = record->start;
    pick->segmentEnd = record->end;
    pick->length = std::fabs(record->lead);
    pick->startPhase = record->startAngle;
    pick->endPhase = record->endAngle;
    pick->elementCode = 2;
    pick->count = static_cast<int32_t>(helix.size() / 3);
    pick->points = std::move(helix);
    return 1;
}

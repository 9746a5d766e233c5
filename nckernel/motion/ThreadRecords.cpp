#include "nckernel/motion/ThreadRecords.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/workactions/StockCutAlongMove.h"

#include <GL/gl.h>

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
    glShadeModel(GL_FLAT);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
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

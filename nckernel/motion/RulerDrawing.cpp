#include "nckernel/motion/RulerDrawing.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/sloverlay.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KernelMatrix.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/views/Measure.h"
#include "nckernel/views/ViewDraw.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr int kTablePlaneXy = 10;
constexpr double kDegree = 3.14159265358979323846 / 180.0;

RulerState g_ruler;

// The turn of a kernel matrix (column vectors) in the ruler's row-vector form. Its shift is left
// out: the drawn start point carries it already.
tagSLm4x4s RowVectorTurn(const double* m) {
    tagSLm4x4s s{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            s.m[i][j] = m[j * 4 + i];
    s.m[3][3] = 1.0;
    return s;
}

bool TableIsXyPlane() {
    return MachinePlane() == kTablePlaneXy;
}

void ToTableCoordinates(const double* inverse, double* p) {
    if (p == nullptr) return;
    double out[3];
    TransformPoint4(inverse, p, out);
    p[0] = out[0], p[1] = out[1], p[2] = out[2];
}

} // namespace

RulerState& GetRulerState() {
    return g_ruler;
}

double (&StdPoint())[3] {
    return GetNcInterpreterState().standardPoint;
}

void UpdateRulerGeometry() {
    RulerState& r = g_ruler;
    double n[3] = {r.direction[0], r.direction[1], r.direction[2]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 1e-12) || !std::isfinite(length)) {
        n[0] = n[1] = 0.0, n[2] = 1.0;
    } else {
        for (double& v : n)
            v /= length;
    }
    // The ruler's x axis: world X projected into its plane (world Y when the plane faces X).
    double x[3] = {1.0, 0.0, 0.0};
    if (std::fabs(n[0]) > 0.999) x[0] = 0.0, x[1] = 1.0;
    const double d = x[0] * n[0] + x[1] * n[1] + x[2] * n[2];
    for (int i = 0; i < 3; ++i)
        x[i] -= d * n[i];
    const double xl = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
    for (double& v : x)
        v /= xl;
    double y[3] = {n[1] * x[2] - n[2] * x[1], n[2] * x[0] - n[0] * x[2], n[0] * x[1] - n[1] * x[0]};
    // Turned by the angle about the normal.
    const double a = std::isfinite(r.angle) ? r.angle * kDegree : 0.0;
    const double c = std::cos(a), s = std::sin(a);
    tagSLm4x4s m{};
    for (int i = 0; i < 3; ++i) {
        m.m[0][i] = c * x[i] + s * y[i];
        m.m[1][i] = -s * x[i] + c * y[i];
        m.m[2][i] = n[i];
    }
    m.m[3][3] = 1.0;
    r.matrix = m;
}

int PlaceRulerAtPicks(double* start, double* direction) {
    if (start != nullptr) {
        // Into the work table's coordinates, relative to the standard point.
        qxpos p{};
        ConvertMeasurePoint(&p, qxpos{start[0], start[1], start[2]}, 0, 0);
        start[0] = g_ruler.start[0] = p.x;
        start[1] = g_ruler.start[1] = p.y;
        start[2] = g_ruler.start[2] = p.z;
    }
    if (direction != nullptr) {
        if (!TableIsXyPlane()) {
            double inverse[16];
            InvertMatrix4(inverse, CurrentChannelState().programTransform);
            ToTableCoordinates(inverse, direction);
        }
        for (int i = 0; i < 3; ++i)
            g_ruler.direction[i] = direction[i];
        UpdateRulerGeometry();
    }
    return 0;
}

void DrawRuler(QxViewCtx* view, long) {
    if (view == nullptr) return;
    SetLineRenderState();
    RulerState& r = g_ruler;
    // Back out of the work table's coordinates, at the standard point.
    qxpos start{};
    ConvertMeasurePoint(&start, qxpos{r.start[0], r.start[1], r.start[2]}, 1, 0);
    tagSLm4x4s matrix = r.matrix;
    if (!TableIsXyPlane()) matrix = slM4x4Concate(r.matrix, RowVectorTurn(CurrentChannelState().programTransform));
    slDrawRulerGL(start, &matrix, r.kinds, r.fine, r.major, r.fineAngle, r.majorAngle, r.rgb);
}

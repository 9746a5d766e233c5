#include "nckernel/interp/MoveDivision.h"

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>

namespace {

MoveDivisionSettings g_div;
MoveStepCutter g_cutter = nullptr;
ToolTraceCircle g_circle = nullptr;
RevolutionSamplingQuery g_sampling = nullptr;

constexpr double kPi = 3.14159265358979323846;

bool Cutting() {
    return GetRunControlState().cutting == 1;
}

bool ToolTraceStyle() {
    return GetGuiSimSettings().radiusShow == 2;
}

int Limit(int n) {
    return std::min(n, std::max(g_div.pointBufferSize - 10, 1));
}

// A count from a double that may be huge or not a number (a zero divisor): at least one.
int Steps(double n) {
    if (!(n >= 1.0)) return 1;
    return n >= 1e9 ? 1000000000 : static_cast<int>(n);
}

void Cut(const double from[3], const double to[3], int kind, int cls, int mark, double fraction) {
    if (g_cutter) g_cutter(from, to, kind, cls, mark, fraction);
}

void Circle(const double at[3]) {
    if (g_circle) g_circle(at);
}

// n equal steps from s to p; with traceEach the tool circle follows every step.
void CutSteps(const double s[3], const double p[3], int n, int kind, int cls, bool traceEach) {
    double a[3] = {s[0], s[1], s[2]};
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i + 1) / n;
        double b[3];
        for (int k = 0; k < 3; ++k)
            b[k] = i + 1 == n ? p[k] : s[k] + (p[k] - s[k]) * t;
        Cut(a, b, kind, cls, i + 1 == n ? 128 : 0, t);
        if (traceEach) Circle(b);
        std::copy(b, b + 3, a);
    }
}

// One step per spindle revolution, each cut and recorded on its own. false leaves the move to the
// other divisions: sampling off, no feed per revolution, or more steps than the point buffer holds.
bool CutRevolutionSteps(const double s[3], const double p[3], const double d[3], double length, int pathClass) {
    const RevolutionSampling sampling = g_sampling ? g_sampling() : RevolutionSampling{};
    if (!sampling.on) return false;
    const double step = sampling.step;
    constexpr long kOrigin = 214;
    if (!(step > 0.0)) {
        PostNcMessage(-1205, 0, kOrigin, 0);
        return false;
    }
    const double steps = std::ceil(length / step);
    if (!(steps < g_div.pointBufferSize - 1.0)) {
        PostNcMessage(-7016, 0, kOrigin, 0);
        return false;
    }
    int n = static_cast<int>(steps);
    // A remainder below 0.001 joins the last full revolution instead of making a sliver step.
    if (length - (n - 1) * step < 0.001) --n;
    n = std::max(n, 1);
    double a[3] = {s[0], s[1], s[2]};
    for (int i = 0; i + 1 < n; ++i) {
        const double along = step * (i + 1);
        const double b[3] = {s[0] + d[0] / length * along, s[1] + d[1] / length * along,
                             s[2] + d[2] / length * along};
        Cut(a, b, 3, pathClass, 0, along / length);
        std::copy(b, b + 3, a);
    }
    Cut(a, p, 3, pathClass, 128, 1.0);
    Circle(p);
    return true;
}

} // namespace

void SetRevolutionSamplingQuery(RevolutionSamplingQuery query) {
    g_sampling = query;
}

MoveDivisionSettings& GetMoveDivisionSettings() {
    return g_div;
}

void SetMoveStepCutter(MoveStepCutter cutter) {
    g_cutter = cutter;
}

void SetToolTraceCircle(ToolTraceCircle circle) {
    g_circle = circle;
}

void AddTraceCircle(const double at[3]) {
    Circle(at);
}

int ChordDivision(double r) {
    const double big = g_div.toolDiameter * 0.5 + r;
    double t = g_div.arcTolerance * 0.35;
    // The sweep's size counts, whichever way the arc turns.
    if (g_div.qualityFactor > 0.0 && std::fabs(g_div.arcSpan) > kPi / 2 - 0.001)
        t = std::min(g_div.qualityFactor, 3.0) * 0.7 * g_div.arcTolerance;
    double e = big > 0.0 ? t / big : 0.0341;
    if (!(e >= 1e-10)) e = 1e-10;
    e = std::min(e, 0.0341);
    const double a = std::acos(1.0 - e);
    return Steps(2.0 * kPi / (2.0 * a));
}

int GetArcDivision(double r) {
    if (g_div.fineArcs) return Limit(720);
    int n = 360;
    if (GetNcMachineSettings().lathe != 0) {
        if (!Cutting())
            n = g_div.machineCounts[0];
        else if (!GetNcInterpreterState().turnMill)
            n = g_div.machineCounts[1];
        else
            n = (g_div.productMode & 0x30) ? ChordDivision(r) : g_div.machineCounts[2];
    } else if (Cutting()) {
        n = ChordDivision(r);
    } else if (ToolTraceStyle()) {
        // A tool without diameter would divide by zero: the smallest count serves.
        const double half = g_div.toolDiameter * 0.5;
        n = half > 0.0 ? std::max(8, Steps(r * 2.0 * kPi / half)) : 8;
    }
    return Limit(std::max(n, 1));
}

long SetArcTolerance(double minWorkThickness, double minStockPitch) {
    if ((g_div.productMode & 0x30) == 0) {
        g_div.arcTolerance = minWorkThickness;
    } else if (minStockPitch > 0.0) {
        const double f = g_div.toleranceFactor > 0.0 ? std::min(g_div.toleranceFactor, 3.0) : 0.5;
        g_div.arcTolerance = minStockPitch * f;
    } else {
        g_div.arcTolerance = 0.2;
    }
    return 0;
}

long SegmentLinearMove(const double from[3], double x, double y, double z, int motionKind, int pathClass) {
    const double p[3] = {x, y, z};
    const double d[3] = {x - from[0], y - from[1], z - from[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (motionKind == 3 && CutRevolutionSteps(from, p, d, length, pathClass)) return 0;
    if (g_div.optimisationOn && Cutting() && motionKind == 3) {
        int n = g_div.optimisationStep > 0.0 ? Steps(length / g_div.optimisationStep + 0.75) : 1;
        if ((d[0] != 0.0 || d[1] != 0.0) && d[2] < 0.0 && g_div.toolHeight > 0.0)
            n = std::max(n, Steps(std::fabs(d[2]) / (g_div.toolHeight * 0.5) + 0.75));
        CutSteps(from, p, n, 3, pathClass, false);
        Circle(p);
        return 0;
    }
    if (!ToolTraceStyle() || motionKind != 3) {
        Cut(from, p, motionKind, pathClass, 128, 1.0);
        if (motionKind < 16 && (motionKind % 2) == 1) Circle(p);
        return 0;
    }
    // Tool-trace display: steps of half the tool diameter; a tool without diameter cuts in one step.
    const double half = g_div.toolDiameter * 0.5;
    const int n = half > 0.0 ? Steps(length / half) : 1;
    CutSteps(from, p, n, 3, pathClass, true);
    Circle(p);
    return 0;
}

/*
 * Expands a drilling cycle's values into a list of tool positions, moves the drawn tool along that
 * list and turns it into a two-dimensional depth diagram. BuildHoleCycleSteps has to fill the
 * object first; the other functions read its steps and totals, and MoveToStep changes only
 * `current`. A step holds its place twice: in machine coordinates for the tool, and as a height
 * relative to the R point (negative below it) for the diagram. The diagram and the chart bounds
 * work out their lanes from step indices, so the order of the appended steps and that index
 * arithmetic must change together.
 */
#include "nckernel/views/HoleCycle.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slview.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/ViewDraw.h"
#include "nckernel/views/ViewOverlay.h"

#include <GL/gl.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

namespace {

// Starts null. KernelHoleCycle returns a reference to it, so a caller can set or clear the pointer
// itself.
CHoleCycleMove* g_cycle = nullptr;

constexpr double kTiny = 1e-10;
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// A peck depth far below the hole's depth would otherwise build millions of steps: past this many
// pecks the next one goes to the bottom.
constexpr long kMaxPecks = 10000;
constexpr int kMainViews = 6;

// Rotation about the R point taking the program's Z axis into the hole axis: about Y, then about Z.
struct HoleFrame {
    // Indexed row, then column. The third column is the hole axis as a unit vector.
    double m[3][3];
    qxpos pivot;

    qxpos Forward(const qxpos& p) const {
        const double v[3] = {p.x - pivot.x, p.y - pivot.y, p.z - pivot.z};
        return {pivot.x + m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
                pivot.y + m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
                pivot.z + m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
    }
    // The matrix is a pure rotation, so its transpose undoes it; Forward and Inverse agree only
    // while that holds.
    qxpos Inverse(const qxpos& p) const {
        const double v[3] = {p.x - pivot.x, p.y - pivot.y, p.z - pivot.z};
        return {pivot.x + m[0][0] * v[0] + m[1][0] * v[1] + m[2][0] * v[2],
                pivot.y + m[0][1] * v[0] + m[1][1] * v[1] + m[2][1] * v[2],
                pivot.z + m[0][2] * v[0] + m[1][2] * v[1] + m[2][2] * v[2]};
    }
};

// Example: angleY 900000 (90 degrees) with angleZ 0 gives the axis (1, 0, 0), so a point 5 above R
// lies at R.x + 5.
HoleFrame MakeFrame(long angleY, long angleZ, const qxpos& pivot) {
    const double a = angleY / 10000.0 * kDegree, b = angleZ / 10000.0 * kDegree;
    const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // Rz(b) * Ry(a)
    HoleFrame f{{{cb * ca, -sb, cb * sa}, {sb * ca, cb, sb * sa}, {-sa, 0.0, ca}}, pivot};
    return f;
}

void SetToolDisplayPoint(const qxpos& p) {
    double* t = CurrentChannelState().toolPosition;
    t[0] = p.x;
    t[1] = p.y;
    t[2] = p.z;
}

// Blocks the caller: each existing view costs at least 10 ms. With all six, an animated step
// (eleven redraws) takes at least 660 ms.
void RedrawMainViews() {
    for (int slot = 0; slot < kMainViews; ++slot) {
        QxViewCtx* view = GetKernelView(slot);
        if (!view) continue;
        DrawView(view, kDrawFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace

CHoleCycleMove*& KernelHoleCycle() {
    return g_cycle;
}

bool CHoleCycleMove::MoveToStep(long i, bool animate) {
    // An empty list counts as success, so false means an index outside the list, either the
    // requested one or a stale `current`.
    if (steps.empty()) return true;
    const long n = static_cast<long>(steps.size());
    if (i < 0 || i >= n || current < 0 || current >= n) return false;
    // Read before `current` changes, otherwise the animation would start at its own target.
    const qxpos from = steps[static_cast<size_t>(current)].position;
    current = i;
    const qxpos to = steps[static_cast<size_t>(i)].position;
    if (animate) {
        // The stages cover 0 to 0.9 of the way; the exact end point is set once after the loop,
        // with or without animation.
        for (int k = 0; k < 10; ++k) {
            const double t = k / 10.0;
            SetToolDisplayPoint({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                                 from.z + (to.z - from.z) * t});
            RedrawMainViews();
        }
    }
    SetToolDisplayPoint(to);
    RedrawMainViews();
    return true;
}

void BuildHoleCycleSteps(CHoleCycleMove& cycle, const HoleCycleInput& in) {
    const HoleFrame frame = MakeFrame(in.angleY, in.angleZ, in.rPoint);
    const double Q = in.rPoint.z;
    // Turning the bottom back into the unrotated frame makes its z comparable with Q, so peck
    // depths are plain differences along the axis.
    const double S = frame.Inverse(in.bottom).z;
    const auto at = [&](double h) { return frame.Forward({in.rPoint.x, in.rPoint.y, h}); };
    cycle.current = 0;
    cycle.peckMode = 0;
    cycle.singleLane = 0;
    cycle.q = cycle.d = cycle.finalDepth = 0.0;
    cycle.peckCount = 0;
    cycle.steps.clear();
    const auto append = [&](const qxpos& p, double depth, int16_t kind, int16_t marks) {
        HoleCycleStep s;
        s.position = p;
        s.diagram = {0.0, 0.0, depth};
        s.kind = kind;
        s.marks = marks;
        cycle.steps.push_back(s);
    };
    append(at(Q + in.initialHeight), in.initialHeight, 0, kCycleInitial);
    append(at(Q), 0.0, 0, kCycleRPoint);
    double lastCut = 0.0;
    const bool finite = std::isfinite(Q) && std::isfinite(S) && std::isfinite(in.q) && std::isfinite(in.d);
    // NaN or infinite values, a zero peck, or a return amount not smaller than the peck end up in
    // the single cut below.
    if (finite && in.q > kTiny && in.q - in.d > kTiny) {
        // Starting d above R lets the first pass subtract q + d like every later one and land
        // exactly q below R. With q 5, d 1 and the bottom at -12, the cuts end at -5, -10 and -12.
        double h = Q + in.d;
        long k = 0;
        for (long peck = 0;; ++peck) {
            h -= in.q + in.d;
            // A peck that reaches or passes the bottom is pulled back to it, so the last cut may
            // be shorter than q and never overshoots.
            const bool last = S >= h || peck + 1 >= kMaxPecks;
            if (last) h = S;
            int16_t marks = last ? kCycleBottom : 0;
            if (peck == 0) marks |= kCycleFirstPeck;
            if (peck == 1) marks |= kCycleSecondPeck;
            append(at(h), h - Q, 1, marks);
            ++cycle.peckCount;
            lastCut = h - Q;
            if (last) break;
            const int16_t retractMarks = peck == 0 ? kCycleFirstRetract : 0;
            if (in.peckMode != 0) {
                h += in.d;
                append(at(h), h - Q, 0, retractMarks);
            } else {
                append(at(Q), 0.0, 0, 0);
                ++k;
                // Rapid back down to d above the depth already cut: after one peck with q 5 and d
                // 1 that is -4. Computing it from k instead of the previous h gives the same
                // heights as the short retract.
                h = Q - (k * in.q - in.d);
                append(at(h), h - Q, 0, retractMarks);
            }
        }
    } else {
        append(in.bottom, S - Q, 1, kCycleBottom);
        ++cycle.peckCount;
        lastCut = S - Q;
    }
    cycle.finalDepth = lastCut;
    if (in.returnToInitial)
        append(at(Q + in.initialHeight), in.initialHeight, 0, kCycleReturn);
    else
        append(at(Q), 0.0, 0, kCycleReturn);
    cycle.q = in.q;
    cycle.d = in.d;
    cycle.peckMode = in.peckMode;
    cycle.singleLane = in.singleLane;
}

HoleCycleDiagram BuildHoleCycleDiagram(const CHoleCycleMove& cycle) {
    HoleCycleDiagram out;
    const std::vector<HoleCycleStep>& s = cycle.steps;
    const long count = static_cast<long>(s.size());
    // Rapids in the colour of the approach, cuts in the cutting colour.
    constexpr int kRapidColour = 13, kCutColour = 1, kShiftColour = 0, kLevelColour = 20;
    const auto point = [&](long i, double lane) { return qxpos{s[static_cast<size_t>(i)].diagram.x + lane, 0.0,
                                                               s[static_cast<size_t>(i)].diagram.z}; };
    const auto move = [&](long i, double lane) {
        // A move takes its colour from the step it ends at, so i + 1 must be a valid index; the
        // loops stop at count - 2 for that reason.
        const int colour = s[static_cast<size_t>(i + 1)].kind == 1 ? kCutColour : kRapidColour;
        out.lines.push_back({point(i, lane), point(i + 1, lane), colour, false});
    };
    double L = 0.0;
    if (count >= 2) out.lines.push_back({point(0, 0.0), point(1, 0.0), kRapidColour, false});
    if (count >= 2 && cycle.singleLane) {
        const qxpos p = point(1, 0.0);
        out.lines.push_back({p, {p.x + 2.0, 0.0, p.z}, kShiftColour, true});
        for (long i = 1; i <= count - 2; ++i)
            move(i, 2.0);
        L = 2.0;
    } else {
        for (long i = 1; i <= count - 2; ++i) {
            move(i, L);
            // With full retract, a peck is a cut, a retract to R and a rapid down. The rapid down
            // (i divisible by 3) shares its lane with the cut after it, and the final return opens
            // no new lane. Three pecks give 10 steps and shifts after moves 1, 2, 4, 5 and 7, so L
            // ends at 10.
            const bool shift = cycle.peckMode == 0 ? (i % 3 != 0 && i + 2 != count) : i != count - 2;
            if (!shift) continue;
            const qxpos p = point(i + 1, L);
            out.lines.push_back({p, {p.x + 2.0, 0.0, p.z}, kShiftColour, true});
            L += 2.0;
        }
    }
    if (count >= 1) {
        for (double z : {s[0].diagram.z, 0.0, cycle.finalDepth})
            out.lines.push_back({{-100.0, 0.0, z}, {L + 100.0, 0.0, z}, kLevelColour, true});
        // One peck makes four steps, so five or more means at least two pecks and a peck depth
        // worth marking.
        if (count >= 5) out.lines.push_back({{0.0, 0.0, -cycle.q}, {0.0, 0.0, cycle.finalDepth}, kLevelColour, true});
    }
    if (count >= 4) {
        out.labels.push_back({101, {0.0, 0.0, s[0].diagram.z}});
        out.labels.push_back({100, {0.0, 0.0, 0.0}});
        out.labels.push_back({102, {0.0, 0.0, cycle.finalDepth}});
        out.labels.push_back({103, {L, 0.0, s[static_cast<size_t>(count - 1)].diagram.z}});
        if (count >= 5) {
            const double q = cycle.q;
            out.labels.push_back({97, {0.0, 0.0, -q}});
            out.labels.push_back({98, {4.0, 0.0, cycle.d - q}});
            // Depth of the second peck, held at the bottom: with q 5 it is -10 for a final depth
            // of -12, but -8 for a final depth of -8. The x of 4 is the lane of that second cut
            // when lanes are separate.
            const double z = -2.0 * q - cycle.finalDepth > -kTiny ? -2.0 * q : cycle.finalDepth;
            out.labels.push_back({99, {4.0, 0.0, z}});
        }
    }
    return out;
}

void DrawHoleCycleDiagram(const CHoleCycleMove* cycle, QxViewCtx* view) {
    if (!cycle || cycle->steps.empty()) return;
    const HoleCycleDiagram diagram = BuildHoleCycleDiagram(*cycle);
    glLineWidth(1.0f);
    glLineStipple(1, 0xAAAA);
    for (const HoleCycleLine& line : diagram.lines) {
        slSetColor(line.colour);
        // GL state cannot be switched between glBegin and glEnd, hence one glBegin pair per line.
        if (line.dotted) glEnable(GL_LINE_STIPPLE);
        glBegin(GL_LINES);
        glVertex3d(line.from.x, line.from.y, line.from.z);
        glVertex3d(line.to.x, line.to.y, line.to.z);
        glEnd();
        if (line.dotted) glDisable(GL_LINE_STIPPLE);
    }
    // Without a view the lines are still drawn; only the labels are left out.
    if (diagram.labels.empty() || !view) return;
    std::vector<ViewWindowPoint> at;
    for (const HoleCycleLabel& label : diagram.labels)
        at.push_back(ProjectToWindow(view, label.at));
    if (BeginViewOverlay2D() != 0) return;
    slSetColorRGB(1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < diagram.labels.size(); ++i) {
        const std::wstring text = LoadResString(diagram.labels[i].textId);
        // Adding 0.5 before the cast rounds window positions to the nearest pixel, 12.6 to 13.
        if (view->slView && !text.empty())
            slDrawStringGL(view->slView, text.c_str(), static_cast<int>(at[i].x + 0.5), static_cast<int>(at[i].y + 0.5));
    }
    EndViewOverlay2D();
}

void GetCycleChartBounds(const CHoleCycleMove& cycle, qxpos* lo, qxpos* hi) {
    const long n = static_cast<long>(cycle.steps.size());
    double maxX = 1.0;
    if (n > 2) {
        // For full retract this counts the diagram's lane shifts: 10 steps give 5, so the right
        // edge is 11, one unit past the last lane at 10.
        const long u = n > 4 && cycle.peckMode == 0 ? ((n - 4) / 3) * 2 + 1 : n - 2;
        maxX = 2.0 * u + 1.0;
    }
    double zmin = 0.0, zmax = 0.0;
    for (long i = 0; i < n; ++i) {
        const double z = cycle.steps[static_cast<size_t>(i)].diagram.z;
        // The first step seeds both limits, so the range comes from the steps alone; an empty list
        // keeps 0 and yields a box from -1 to 1.
        if (i == 0 || z < zmin) zmin = z;
        if (i == 0 || z > zmax) zmax = z;
    }
    *lo = {-1.0, -1.0, zmin - 1.0};
    *hi = {maxX, 1.0, zmax + 1.0};
}

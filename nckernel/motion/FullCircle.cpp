#include "nckernel/motion/FullCircle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/AxisValues.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr long kTosnucSite = 413;
constexpr long kStandardSite = 126;
// More radii or depth levels than this are no program anyone wrote: refused rather than run for ever.
constexpr double kMaxCircleSteps = 10000.0;

// Straight and arc records in the plane of the circle: points are (U, V, W) of the plane.
struct CirclePlane {
    PlaneAxes axes{0, 1, 2};
    int planeCode = 10;

    void ToXyz(const double uvw[3], double xyz[3]) const {
        xyz[axes.u] = uvw[0];
        xyz[axes.v] = uvw[1];
        xyz[axes.w] = uvw[2];
    }
    void FromXyz(const double xyz[3], double uvw[3]) const {
        uvw[0] = xyz[axes.u];
        uvw[1] = xyz[axes.v];
        uvw[2] = xyz[axes.w];
    }
    void Line(const double uvw[3], int kind, int pathClass) const {
        double xyz[3];
        ToXyz(uvw, xyz);
        PutMotionRecord(403, xyz, kind, pathClass);
    }
    // A one-turn arc in the plane at level w to (eu, ev) about (cu, cv).
    void Arc(bool clockwise, double eu, double ev, double cu, double cv, double w, int kind, int pathClass) const {
        const int code = ArcRecordCode(planeCode, clockwise);
        double v[12] = {eu, ev, cu, cv, w, 1.0, 0, 0, 0, 0, 0, 0};
        FillArcCentreVector(code, v);
        PutMotionRecord(code, v, kind, pathClass);
    }
};

CirclePlane PlaneOf(int planeCode) {
    return CirclePlane{PlaneAxesOf(planeCode), planeCode};
}

constexpr int kCut = 3; // move kind of the cutting records

void PostWordFault(const wchar_t* detail, long instance) {
    SetMessageWordText(detail);
    PostNcMessage(-2531, 0, kTosnucSite | (instance << 24), 0);
}

// The radius offset of a D number: its geometry and wear values.
double RadiusOffsetOf(int number) {
    return DiameterOffsetOf(number, false) + DiameterOffsetOf(number, true);
}

// The four arcs of a circle of radius rad about P, entered and left at P along a half circle of
// half the radius: P to P + (rad, 0), round through P - (rad, 0), back to P.
void StandardCircleArcs(const CirclePlane& plane, bool clockwise, const double p[3], double rad, int kind,
                        int pathClass) {
    plane.Arc(clockwise, p[0] + rad, p[1], p[0] + rad / 2.0, p[1], p[2], kind, pathClass);
    plane.Arc(clockwise, p[0] - rad, p[1], p[0], p[1], p[2], kind, pathClass);
    plane.Arc(clockwise, p[0] + rad, p[1], p[0], p[1], p[2], kind, pathClass);
    plane.Arc(clockwise, p[0], p[1], p[0] + rad / 2.0, p[1], p[2], kind, pathClass);
}

// A circle cut from inside with an offset larger than its radius would be cut on the other side of
// its centre, larger than programmed: a control stops on it, as on a compensated arc turned inside out.
bool OffsetTurnsCircleInsideOut(double radius, double offset, long site) {
    if (!(offset > radius + 1e-10)) return false;
    PostStoppingFault(-2022, site, 1);
    return true;
}

int CutStandardCircle(bool clockwise) {
    const NcWordSlot* i = MotionWord(L'I');
    if (i == nullptr) {
        PostBlockMessage(-2013, kStandardSite, 0);
        return -1;
    }
    if (IsBadWord(i)) {
        PostBlockMessage(-2015, kStandardSite, 0);
        return -1;
    }
    const double r = i->value;
    ToolOffsetState& o = GetToolOffsetState();
    const double c = o.ToolCompEnabled != 0 && o.ModalDCode > 0 ? RadiusOffsetOf(static_cast<int>(o.ModalDCode)) : 0.0;
    o.DValue = c;
    if (OffsetTurnsCircleInsideOut(r, c, kStandardSite)) return -1;
    // The records are in the XY plane whatever plane is active.
    const CirclePlane plane = PlaneOf(10);
    const double* at = ProgramPosition();
    const double p[3] = {at[0], at[1], at[2]};
    const PathClassSettings& classes = GetPathClassSettings();
    StandardCircleArcs(plane, clockwise, p, r - c, kCut, classes.feed);
    if (c > 1e-10) StandardCircleArcs(plane, clockwise, p, r, 2, classes.auxCircle);
    return 0;
}

// The single TOSNUC circle of tool-centre radius o about p (plane coordinates).
void TosnucCircleAt(const TosnucCircleParams& t, const CirclePlane& plane, const double p[3], double o) {
    const PathClassSettings& classes = GetPathClassSettings();
    const double s = t.code == 5022 ? 1.0 : -1.0;
    const bool clockwise = t.code == 5022;
    const double a[3] = {p[0] + o / 2.0, p[1] + s * o / 2.0, p[2]};
    if (t.clearanceGiven && t.rapidApproach) {
        if (t.clearance <= std::sqrt(2.0) * o / 2.0 + t.offset) {
            const double h = (t.clearance - t.offset) / 2.0;
            const double b[3] = {p[0] + h, p[1] + s * h, p[2]};
            plane.Line(b, 5, classes.rapid);
            plane.Line(a, kCut, classes.feed);
        } else {
            plane.Line(a, 5, classes.rapid);
        }
    } else if (t.rapidApproach) {
        plane.Line(a, 5, classes.rapid);
    } else {
        plane.Line(a, kCut, classes.feed);
    }
    plane.Arc(clockwise, p[0] + o, p[1], p[0] + o / 2.0, p[1], p[2], kCut, classes.feed);
    plane.Arc(clockwise, p[0] - o, p[1], p[0], p[1], p[2], kCut, classes.feed);
    plane.Arc(clockwise, p[0] + o, p[1], p[0], p[1], p[2], kCut, classes.feed);
    plane.Arc(clockwise, p[0] + o / 2.0, p[1] - s * o / 2.0, p[0] + o / 2.0, p[1], p[2], kCut, classes.feed);
    if (t.clearanceGiven || t.rapidApproach)
        plane.Line(p, 5, classes.rapid);
    else
        plane.Line(p, kCut, classes.feed);
}

// The passes of the multi-pass forms share their depth and radius stepping; the pass itself differs.
class CirclePasses {
public:
    CirclePasses(const TosnucCircleParams& t, bool outside) : t_(t), outside_(outside), plane_(PlaneOf(ActivePlane())) {
        const double* at = ProgramPosition();
        for (int k = 0; k < 3; ++k)
            start_[k] = at[k];
        incremental_ = GetCoordinateState().IncrementalMode == 1;
    }

    void Run() {
        const PathClassSettings& classes = GetPathClassSettings();
        const bool radialFirst = machineSwitches[22] != 0;
        // The R level: the distance R along the normal, or the plane position at level R.
        double level[3];
        Current(level);
        level[2] = incremental_ ? level[2] + t_.direction * t_.r : t_.r;
        MoveTo(level, 5, classes.rapid);
        rLevel_ = level[2];
        total_ = incremental_ ? t_.z : std::fabs(t_.z - t_.r);
        const std::vector<double> radii = Radii();
        if (radialFirst) {
            double remaining = StepTosnucCircleDepth();
            for (;;) {
                for (double radius : radii)
                    Pass(radius);
                if (remaining <= 1e-10) break;
                remaining -= Down(std::min(t_.q, remaining));
            }
        } else {
            for (size_t n = 0; n < radii.size(); ++n) {
                double remaining = StepTosnucCircleDepth();
                Pass(radii[n]);
                while (remaining > 1e-10) {
                    remaining -= Down(std::min(t_.q, remaining));
                    Pass(radii[n]);
                }
                if (n + 1 < radii.size()) Retract();
            }
        }
        Retract();
        if ((GetDrillCycleState().returnMode & 1) != 0) ReturnTosnucCircleStart();
    }

private:
    void Current(double uvw[3]) const {
        plane_.FromXyz(ProgramPosition(), uvw);
    }
    void MoveTo(const double uvw[3], int kind, int pathClass) {
        plane_.Line(uvw, kind, pathClass);
        double xyz[3];
        plane_.ToXyz(uvw, xyz);
        SetProgramPosition(xyz[0], xyz[1], xyz[2]);
    }
    // Goes down by d along the normal at cutting feed; d.
    double Down(double d) {
        double p[3];
        Current(p);
        p[2] += t_.direction * d;
        MoveTo(p, kCut, GetPathClassSettings().feed);
        return d;
    }
    // The first cut-in from the R level: to the C level with Q (the remaining depth below it), else
    // straight to the bottom.
    double StepTosnucCircleDepth() {
        double p[3];
        Current(p);
        double remaining = 0.0;
        if (t_.qGiven) {
            if (incremental_ || !t_.cGiven) {
                p[2] += t_.direction * t_.c;
                remaining = total_ - std::fabs(t_.c);
            } else {
                p[2] = t_.c;
                remaining = std::fabs(t_.z - t_.c);
            }
        } else {
            p[2] = incremental_ ? p[2] + t_.direction * t_.z : t_.z;
        }
        MoveTo(p, kCut, GetPathClassSettings().feed);
        return std::max(remaining, 0.0);
    }
    // Back up to the R level by the depth cut so far.
    void Retract() {
        double p[3];
        Current(p);
        p[2] = rLevel_;
        MoveTo(p, 5, GetPathClassSettings().rapid);
    }
    void ReturnTosnucCircleStart() {
        double p[3];
        plane_.FromXyz(start_, p);
        MoveTo(p, 5, GetPathClassSettings().rapid);
    }
    // I to J by K, the last step ending on J; I alone without J or K or when J is I.
    std::vector<double> Radii() const {
        std::vector<double> radii{t_.i};
        if (!t_.jGiven || !t_.kGiven || std::fabs(t_.i - t_.j) <= 1e-10) return radii;
        const double step = t_.j > t_.i ? t_.k : -t_.k;
        for (double r = t_.i + step; (step > 0 ? r < t_.j - 1e-10 : r > t_.j + 1e-10); r += step)
            radii.push_back(r);
        radii.push_back(t_.j);
        return radii;
    }
    void Pass(double radius) {
        double p[3];
        Current(p);
        if (!outside_) {
            TosnucCircleAt(t_, plane_, p, radius - t_.offset);
            return;
        }
        CutOutsideCirclePass(p, radius + t_.offset);
    }
    // Outside the circle about (X, Y): a half circle against the command's direction onto the
    // circle of radius l, the circle in two halves, and the half circle back.
    void CutOutsideCirclePass(const double q0[3], double l) const {
        const PathClassSettings& classes = GetPathClassSettings();
        const bool clockwise = t_.code == 5022;
        const double du = t_.x - q0[0], dv = t_.y - q0[1];
        const double f = std::hypot(du, dv);
        const double a = DirectionAngle(du, dv);
        const double ca = std::cos(a), sa = std::sin(a);
        const double tu = q0[0] + (f - l) * ca, tv = q0[1] + (f - l) * sa;
        const double fu = q0[0] + (f + l) * ca, fv = q0[1] + (f + l) * sa;
        const double mu = (q0[0] + tu) / 2.0, mv = (q0[1] + tv) / 2.0;
        const bool entry = std::fabs(f - l) > 1e-10;
        if (entry) plane_.Arc(!clockwise, tu, tv, mu, mv, q0[2], kCut, classes.feed);
        plane_.Arc(clockwise, fu, fv, t_.x, t_.y, q0[2], kCut, classes.feed);
        plane_.Arc(clockwise, tu, tv, t_.x, t_.y, q0[2], kCut, classes.feed);
        if (entry) plane_.Arc(clockwise, q0[0], q0[1], mu, mv, q0[2], kCut, classes.feed);
    }

    const TosnucCircleParams& t_;
    bool outside_;
    CirclePlane plane_;
    double start_[3] = {};
    bool incremental_ = false;
    double rLevel_ = 0.0, total_ = 0.0;
};

// How many steps a depth or a radial range takes; above the limit the block is refused.
bool TooManySteps(double range, double step) {
    return !(std::fabs(range) / step <= kMaxCircleSteps);
}

int CircleHandler(int code, NcAddressGroup* group, NcCommandDef* def) {
    const int mode = RunMode();
    if (mode == 1203 || mode == 1204) return -1;
    const bool clockwise = code == 5022;
    GetMoveState().CurrentMotionCode = clockwise ? 5020 : 5021;
    if (GetCoordinateState().AdditionalAxisWords != 0) PutPositionRecordsAllChannels();
    if (def != nullptr && def->FindOption(L"tosnuc") != 0) {
        if (BuildTosnucCircle(code, def) != 0) return -1;
    } else if (CutStandardCircle(clockwise) != 0) {
        return -1;
    }
    WriteModalStatus(GetMotionStatusTexts().motion, group, def, clockwise ? 12 : 13, kStatusMoveMode);
    GetBlockStepState().motionPresent = 1;
    return 0;
}

} // namespace

int BuildTosnucCircle(int code, const NcCommandDef* def) {
    TosnucCircleParams t;
    t.code = code;
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const bool outside = def != nullptr && def->FindOption(L"outside") != 0;
    t.rapidApproach = machineSwitches[21] != 0 ? 1 : 0;
    if (def != nullptr && def->FindOption(L"rapid") != 0) t.rapidApproach = t.rapidApproach ? 0 : 1;
    const auto word = [](wchar_t letter, double& value) {
        const NcWordSlot* w = MotionWord(letter);
        if (w == nullptr) return false;
        value = w->value;
        return true;
    };
    for (wchar_t letter : {L'C', L'I', L'J', L'K', L'Q', L'R', L'X', L'Y', L'Z', L'D'})
        if (const NcWordSlot* w = MotionWord(letter); w != nullptr && IsBadWord(w)) {
            PostBlockMessage(-2015, kTosnucSite, 0);
            return -1;
        }
    t.cGiven = word(L'C', t.c);
    t.jGiven = word(L'J', t.j);
    t.kGiven = word(L'K', t.k);
    t.qGiven = word(L'Q', t.q);
    if (t.cGiven && incremental && t.c < 0.0) return PostWordFault(L"(C)", 1), -1;
    if (t.qGiven && !(t.q > 0.0)) return PostWordFault(L"(Q)", 0), -1;
    if (t.jGiven && !(t.j > 0.0)) return PostWordFault(L"(J)", 0), -1;
    if (t.kGiven && !(t.k > 0.0)) return PostWordFault(L"(K)", 0), -1;
    // The tool radius of D (and D + 500), a diameter unless the definition says radius.
    double d = 0.0;
    if (word(L'D', d) && d >= 1.0 && d <= 499.0) {
        const int n = static_cast<int>(d);
        t.offset = RadiusOffsetOf(n) + RadiusOffsetOf(n + 500);
        if (def == nullptr || def->FindOption(L"radius") == 0) t.offset /= 2.0;
    }
    GetToolOffsetState().DValue = t.offset;
    const bool multiPass = outside || t.cGiven || t.qGiven || t.jGiven || t.kGiven;
    if (!multiPass) {
        if (!word(L'R', t.r)) {
            PostBlockMessage(-2013, kTosnucSite, 0);
            return -1;
        }
        t.clearanceGiven = word(L'I', t.clearance);
        return CutTosnucCircle(t);
    }
    t.offset = std::fabs(t.offset);
    if (t.cGiven && !t.qGiven) return PostWordFault(L"(C)", 2), -1;
    if (t.qGiven && !t.cGiven) t.c = t.q;
    if (!word(L'I', t.i)) return PostWordFault(L"(I)", 2), -1;
    if (!(t.i > 0.0)) return PostWordFault(L"(I)", 1), -1;
    // A second I word is the clearance of the passes.
    if (const NcWordSlot* second = MotionWord(L'I')->next; second != nullptr && second->setMark != 0) {
        if (IsBadWord(second)) {
            PostBlockMessage(-2015, kTosnucSite, 0);
            return -1;
        }
        t.clearanceGiven = 1;
        t.clearance = second->value;
    }
    if (!word(L'R', t.r)) return PostWordFault(L"(R)", 2), -1;
    if (incremental && t.r < 0.0) return PostWordFault(L"(R)", 1), -1;
    word(L'X', t.x);
    word(L'Y', t.y);
    if (!word(L'Z', t.z)) return PostWordFault(L"(Z)", 2), -1;
    if (incremental && t.z < 0.0) return PostWordFault(L"(Z)", 1), -1;
    if (!t.qGiven) {
        t.direction = t.r > t.z ? -1.0 : 1.0;
    } else if (t.r > t.c) {
        if (!(t.c >= t.z)) return PostWordFault(L"(R > C < Z)", 0), -1;
        t.direction = -1.0;
    } else if (t.r < t.c) {
        if (!(t.c <= t.z)) return PostWordFault(L"(R < C > Z)", 0), -1;
        t.direction = 1.0;
    } else {
        t.direction = t.c > t.z ? -1.0 : 1.0;
    }
    if ((t.qGiven && TooManySteps(t.z - t.r, t.q)) ||
        (t.jGiven && t.kGiven && TooManySteps(t.j - t.i, t.k)))
        return PostWordFault(t.qGiven && TooManySteps(t.z - t.r, t.q) ? L"(Q)" : L"(K)", 0), -1;
    return outside ? CutTosnucCircleOutside(t) : CutTosnucCircleInside(t);
}

int CutTosnucCircle(const TosnucCircleParams& p) {
    if (OffsetTurnsCircleInsideOut(p.r, p.offset, kTosnucSite)) return -1;
    const CirclePlane plane = PlaneOf(ActivePlane());
    double at[3];
    plane.FromXyz(ProgramPosition(), at);
    TosnucCircleAt(p, plane, at, p.r - p.offset);
    return 0;
}

int CutTosnucCircleInside(const TosnucCircleParams& p) {
    const bool stepped = p.jGiven && p.kGiven && std::fabs(p.i - p.j) > 1e-10;
    if (OffsetTurnsCircleInsideOut(stepped ? std::fmin(p.i, p.j) : p.i, p.offset, kTosnucSite)) return -1;
    CirclePasses(p, false).Run();
    return 0;
}

int CutTosnucCircleOutside(const TosnucCircleParams& p) {
    CirclePasses(p, true).Run();
    return 0;
}

int OnCmd_CLWCIR_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    return CircleHandler(5022, group, def);
}

int OnCmd_CCWCIR_MOVE(NcAddressGroup* group, NcCommandDef* def) {
    return CircleHandler(5023, group, def);
}

#include "nckernel/coords/PolarCoordinates.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/KinematicRoutines.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

PolarState g_polar;

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kPolarStep = 0.2617993877991494; // 15 degrees
constexpr long kPolarMessageOrigin = 254;

void PostPolarMessage(long code, const std::wstring& appended) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    if (!appended.empty()) SetMessageWordText(GetMessageWordText() + appended);
    PostNcMessage(code, 0, kPolarMessageOrigin, 0);
}

// Angle of (x, y) in degrees moved into [0, 360).
double DegreesFrom0To360(double y, double x) {
    double a = std::atan2(y, x) / kDegree;
    if (a < 0.0) a += 360.0;
    return a;
}

// Angle of a point about the centre; exactly +-pi/2 straight above or below it.
double ArcAngle(double dy, double dx) {
    if (std::fabs(dx) < 1e-7) return dy < 0.0 ? -kPi / 2.0 : kPi / 2.0;
    return std::atan2(dy, dx);
}

// Distance of the origin from the segment a-b.
double OriginDistanceToSegment(double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0.0 ? -(ax * dx + ay * dy) / len2 : 0.0;
    t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
    return std::hypot(ax + t * dx, ay + t * dy);
}

// The option word as a rotary speed limit: "F" and a number, or a number without a minus sign.
double SpeedLimitOf(const wchar_t* word) {
    const wchar_t* p = word;
    if (*p == L'F')
        ++p;
    else if (!((*p >= L'0' && *p <= L'9') || *p == L'.' || *p == L'+'))
        return 21600.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(p, &end);
    return end != p && std::isfinite(v) ? v : 21600.0;
}

void SplitPolarArc(bool clockwise, double endX, double endY, double endZ, double cx, double cy, double step,
                   const double* carried, short headType, int pathClass) {
    PolarState& s = g_polar;
    const double sx = s.PolarLastX, sy = s.PolarLastY, sz = s.PolarLastZ;
    const double r = std::hypot(sx - cx, sy - cy);
    const double a0 = ArcAngle(sy - cy, sx - cx);
    double a1 = ArcAngle(endY - cy, endX - cx);
    if (std::fabs(endX - sx) < 1e-10 && std::fabs(endY - sy) < 1e-10)
        a1 = clockwise ? a0 - 2.0 * kPi : a0 + 2.0 * kPi;
    else if (clockwise && a1 > a0)
        a1 -= 2.0 * kPi;
    else if (!clockwise && a1 < a0)
        a1 += 2.0 * kPi;
    const double sweep = a1 - a0;
    if (!(step > 0.0) || !std::isfinite(sweep) || std::fabs(sweep / step) > 1e6) return;
    const int n = static_cast<int>(std::trunc(std::fabs(sweep / step) + 1e-10)) + 1;
    const double w = sweep != 0.0 ? (endZ - sz) / sweep : 0.0;
    int stop = 0;
    for (int k = 1; k <= n; ++k) {
        const double theta = a0 + k * sweep / n;
        const double z = endZ == sz ? sz : sz + (theta - a0) * w;
        PutPolarPoint(cx + r * std::cos(theta), cy + r * std::sin(theta), z, carried, headType, pathClass,
                      &stop);
    }
}

} // namespace

PolarState& GetPolarState() {
    return g_polar;
}

void ResetPolarState() {
    g_polar = PolarState{};
}

double FirstAdditionalAxisPosition() {
    const int channel = CurrentChannel();
    if (channel < 0 || channel >= kNcChannelCount) return 0.0;
    const NcChannelRecord& r = GetNcChannelTable().records[channel];
    const NcMachineAxes& axes = GetNcMachineAxes();
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int a = r.secondAxes[i] - 1;
        if (a >= kNcAxisCount) continue;
        const NcAxisRecord& axis = axes.axes[a];
        if (axis.letter == 0 || axis.binding != NcAxisBinding::Added) continue;
        // The kernel keeps the machine positions of the U, V and W axes.
        if (axis.letter >= L'U' && axis.letter <= L'W')
            return GetCoordinateState().AuxMachinePosition[axis.letter - L'U'];
        return 0.0;
    }
    return 0.0;
}

int OnCmd_POLARCOORD_ON(NcAddressGroup*, NcCommandDef* def) {
    // Blocks read ahead change no coordinate state.
    if (RunMode() == 1204) return 0;
    static const NcCommandDef kNone{};
    const NcCommandDef& d = def ? *def : kNone;
    PolarState& p = g_polar;
    CoordinateState& s = GetCoordinateState();
    const std::wstring plane = d.options[0];
    // A second start while the mode is on keeps what the first saved (saved again it would be the
    // polar plane's) and the kinematics' C, from which the next piece's travel counts.
    const bool on = s.conversionMode >= 1245 && s.conversionMode <= 1247;
    if (plane != L"XC" && plane != L"ZC") {
        PostPolarMessage(-2070, L"");
    } else if (!on) {
        const double* pos = ProgramPosition();
        p.PolarLastX = pos[0];
        p.PolarSavedY = pos[1];
        p.PolarLastZ = pos[2];
        p.PolarLastY = 0.0;
        // The program Y is the virtual axis from here on and starts where the polar plane does: an
        // incremental first move counts from 0, not from the Y axis, which stays where it is.
        ProgramPosition()[1] = 0.0;
        // A cancel before any move leaves X where it is, not at an earlier run's radius.
        p.PolarLastRadius = pos[0];
        p.PolarAngleOffset = p.PolarLastAngle = s.RotaryProgramPosition[2];
        s.RotaryProgramPosition[2] = 0.0;
        s.conversionMode = 1245;
        p.PolarSavedPlane = ActivePlane();
        ActivePlane() = 10;
        p.PolarStartPending = 1;
    }
    p.PolarMaxRotarySpeed = SpeedLimitOf(d.options[1]);
    p.PolarAutoFeed = std::wstring(d.options[2]) == L"AUTOFEED" ? 1 : 0;
    double result[3] = {};
    if (!on) CallChannelKinematics(result, -1);
    s.ModalChangeFlag = 1;
    return 0;
}

int OnCmd_POLARCOORD_CANCEL(NcAddressGroup*, NcCommandDef*) {
    PolarState& p = g_polar;
    CoordinateState& s = GetCoordinateState();
    // A cancel as a safety block while the mode is off must not move the program position.
    if (RunMode() == 1204 || s.conversionMode < 1245 || s.conversionMode > 1247) return 0;
    ActivePlane() = p.PolarSavedPlane;
    s.conversionMode = 0;
    SetProgramPosition(p.PolarLastRadius, p.PolarSavedY, ProgramPosition()[2]);
    s.ModalChangeFlag = 1;
    s.RotaryMachinePosition[2] = s.RotaryAxisAngle[2] = p.PolarLastAngle;
    s.RotaryProgramPosition[2] = p.PolarLastAngle - (s.RotaryOriginShift[2] + s.RotaryWorkOffset[2]);
    return 0;
}

void ApplyPolarConversionToWords(int mode) {
    NcWordTable& t = GetNcWordTable();
    auto slot = [&](wchar_t c) -> NcWordSlot& { return t.slots[NcWordSlotIndex(c)]; };
    static const wchar_t kLetters[] = L"XYZIJKC";
    bool any = false;
    for (const wchar_t* c = kLetters; *c; ++c)
        any = any || slot(*c).setMark != 0;
    if (!any) return;
    if (mode == 1246) {
        slot(L'C').setMark = 0;
        return;
    }
    if (mode != 1245 && mode != 1247) return;
    const NcWordSlot x = slot(L'X'), y = slot(L'Y'), z = slot(L'Z');
    const NcWordSlot i = slot(L'I'), k = slot(L'K'), c = slot(L'C');
    // Copies a record over a slot, keeping the slot's link in its chain.
    auto put = [&](wchar_t letter, const NcWordSlot& source) {
        NcWordSlot& target = slot(letter);
        NcWordSlot* next = target.next;
        target = source;
        target.next = next;
        if (target.setMark != 0) NoteSetSlot(&target);
    };
    const double currentC = GetCoordinateState().RotaryProgramPosition[2];
    if (mode == 1247) {
        put(L'X', z);
        put(L'Z', x);
        put(L'I', k);
        put(L'J', i);
    }
    if (c.setMark != 0) {
        put(L'Y', c);
    } else {
        NcWordSlot& ny = slot(L'Y');
        ny.setMark = 1;
        NoteSetSlot(&ny);
        ny.value = mode == 1245 && GetCoordinateState().IncrementalMode == 1 ? 0.0 : currentC;
    }
    put(L'0', c);
    put(L'1', y);
    slot(L'C').setMark = 0;
}

void PutPolarMotionRecord(int code, const double* values, short headType, int pathClass) {
    PolarState& p = g_polar;
    CoordinateState& s = GetCoordinateState();
    const int incremental = s.IncrementalMode;
    s.IncrementalMode = 0;
    p.PolarStartPending = 0;
    const int kind = code / 100;
    const int count = code % 100;
    const double* carried = count >= 17 ? values + 11 : nullptr;
    // A record too short for its kind, or with an end that is not a number, has no polar form.
    const bool straight = kind == 4 && count >= 3, arc = (kind == 5 || kind == 9) && count >= 5;
    if ((straight || arc) &&
        !(std::isfinite(values[0]) && std::isfinite(values[1]) && std::isfinite(values[2]))) {
        s.IncrementalMode = incremental;
        return;
    }
    if (straight) {
        const double a1 = DegreesFrom0To360(p.PolarLastY, p.PolarLastX);
        const double a2 = DegreesFrom0To360(values[1], values[0]);
        double d = std::fmod(a2 - a1, 360.0);
        if (d < 0.0) d += 360.0;
        // A straight line turns less than half a revolution: past 180 degrees the change runs the
        // other way round (a 190-degree reading is a 170-degree sweep and needs its pieces).
        if (d > 180.0) d = 360.0 - d;
        const int n = static_cast<int>(std::fabs(std::trunc(d / 15.0))) + 1;
        const double sx = p.PolarLastX, sy = p.PolarLastY, sz = p.PolarLastZ;
        int stop = 0;
        for (int i = 1; i <= n; ++i)
            PutPolarPoint(sx + i * (values[0] - sx) / n, sy + i * (values[1] - sy) / n,
                          sz + i * (values[2] - sz) / n, carried, headType, pathClass, &stop);
    } else if (arc && kind == 5) {
        SplitPolarArcCW(values[0], values[1], values[4], values[2], values[3], kPolarStep, carried, headType,
                        pathClass);
    } else if (arc) {
        SplitPolarArcCCW(values[0], values[1], values[4], values[2], values[3], kPolarStep, carried, headType,
                         pathClass);
    } else {
        PutMotionRecord(code, values, headType, pathClass);
    }
    s.RotaryProgramPosition[2] = p.PolarLastY;
    s.IncrementalMode = incremental;
}

void SplitPolarArcCW(double endX, double endY, double endZ, double centreX, double centreY, double step,
                     const double* carried, short headType, int pathClass) {
    SplitPolarArc(true, endX, endY, endZ, centreX, centreY, step, carried, headType, pathClass);
}

void SplitPolarArcCCW(double endX, double endY, double endZ, double centreX, double centreY, double step,
                      const double* carried, short headType, int pathClass) {
    SplitPolarArc(false, endX, endY, endZ, centreX, centreY, step, carried, headType, pathClass);
}

void PutPolarPoint(double x, double y, double z, const double* carried, short headType, int pathClass,
                   int* stopFlag) {
    PolarState& p = g_polar;
    CoordinateState& s = GetCoordinateState();
    const double radius = std::hypot(x, y);
    double angle = std::atan2(y, x) / kDegree + p.PolarAngleOffset;
    double result[3] = {0.0, 0.0, angle};
    // The record carries the C travel: the machine's kinematics' answer, or without one the turn from
    // the last angle. The pieces turn far less than half a revolution, so a step across the seam of
    // atan2 is the short way round. Only C is given: an A or B word would send a tilted head to 0.
    if (!CallChannelKinematics(result, 30, nullptr, nullptr, &angle)) {
        double turn = std::fmod(angle - p.PolarLastAngle, 360.0);
        if (turn >= 180.0) turn -= 360.0;
        if (turn < -180.0) turn += 360.0;
        result[2] = turn;
    }
    p.PolarLastAngle = angle;
    p.PolarLastRadius = radius;

    double v[21] = {};
    v[0] = radius;
    v[1] = p.PolarSavedY;
    v[2] = z;
    v[5] = result[2];
    v[6] = 360.0;
    if (carried)
        for (int i = 0; i < 6; ++i)
            v[10 + i] = carried[i];
    for (int i = 0; i < 3; ++i)
        v[16 + i] = s.WorkOffset[i] + s.OriginShift[i] + s.LocalOffset[i];
    v[20] = FirstAdditionalAxisPosition();
    PutMotionRecord(1621, v, headType, pathClass);

    const double dx = x - p.PolarLastX, dy = y - p.PolarLastY;
    if (stopFlag && *stopFlag == 0 && dx * dx + dy * dy > 1e-8 && (headType == 3 || headType == 5)) {
        const double d = OriginDistanceToSegment(p.PolarLastX, p.PolarLastY, x, y);
        if (GetFeedRateState().currentFeed > p.PolarMaxRotarySpeed * d * kDegree && p.PolarAutoFeed == 0 &&
            std::fabs(z) < 1e-10 && std::fabs(y - p.PolarLastY) > 1e-10) {
            wchar_t text[64];
            std::swprintf(text, 64, L" : Distance=%f", d);
            PostPolarMessage(-2082, text);
            *stopFlag = 1;
        }
    }
    s.RotaryAxisAngle[2] = angle;
    p.PolarLastX = x, p.PolarLastY = y, p.PolarLastZ = z;
}

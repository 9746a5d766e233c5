// Heidenhain machining cycles: CYCL DEF with its Q parameters in continuation blocks, CYCL CALL, the
// call at the end of a move (M99), the hole patterns of cycles 220 and 221 and PATTERN DEF POS.

#include "nckernel/dialects/HeidenhainDialect.h"
#include "nckernel/dialects/LocalShift.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/ScaleMirror.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/PlaneCycles.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/motion/RadiusComp.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>
#include <vector>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr size_t kMaxPatternPoints = 10000;

struct HolePoint {
    double v[3];
    bool hasNormal;
};

int g_activeCycle = 0;
int g_activePattern = 0;
double g_rotation = 0.0; // of cycle 10, degrees
std::vector<HolePoint> g_pattern;
// Elements read into the open pattern definition; it holds nine.
int g_patternElements = 0;
constexpr int kMaxPatternElements = 9;

bool Executing() {
    const int mode = RunMode();
    return mode != 1203 && mode != 1204 && mode != 1205;
}

bool IsMachiningCycle(int n) {
    return (n >= 200 && n <= 207) || n == 209 || n == 240 || n == 241 || n == 256 || n == 257;
}

bool IsMultiBlockCycle(int n) {
    return IsMachiningCycle(n) || n == 220 || n == 221 || n == 247;
}

// The tool axis index (0 X, 1 Y, 2 Z) and the two in-plane axes.
int NormalAxis() {
    const int w = GetHeidenhainState().toolAxisWord;
    return w == 56 ? 0 : w == 57 ? 1 : 2;
}
void PlaneAxes(int& first, int& second) {
    const int n = NormalAxis();
    first = n == 0 ? 1 : n == 1 ? 2 : 0;
    second = n == 0 ? 2 : n == 1 ? 0 : 1;
}

double Q(long n) {
    return GetParameterValue(n);
}

void ClearAxisWords() {
    for (wchar_t c : {L'X', L'Y', L'Z', L'F', L'I', L'J', L'K', L'R', L'L'})
        HeidenhainSlot(c).setMark = 0;
}

// One straight move of a cycle call or pattern: the given axes to their values, rapid or at feed.
// It is the dialect's own straight move, so that the first move after a tool call switches the
// tool's length compensation on; it calls no cycle itself.
void CycleMove(const int* axes, const double* values, int count, bool rapid, double feed) {
    ClearAxisWords();
    for (int i = 0; i < count; ++i)
        SetHeidenhainWord(static_cast<wchar_t>(L'X' + axes[i]), values[i]);
    if (!rapid && feed > 0.0) SetHeidenhainWord(L'F', feed);
    HeidenhainState& s = GetHeidenhainState();
    const int16_t m99 = s.m99;
    s.m99 = 0;
    EmitHeidenhainLinearMove(rapid ? 1 : 0);
    s.m99 = m99;
}
void NormalMove(double level, bool rapid, double feed = 0.0) {
    const int axis = NormalAxis();
    CycleMove(&axis, &level, 1, rapid, feed);
}

double HoleDepth(int n) {
    return n == 204 ? Q(249) : Q(201);
}

// A drilling-type cycle at the current position, as one hole of the kernel's drilling engine: rapid
// to the set-up clearance above the surface, one feed to the depth, the dwell, out to the clearance
// and, when the cycle asks for it, on to the second set-up clearance. The pecks and chip breaks are
// no moves of their own: their travel and dwell go to the machining statistics. Back boring (204)
// works upwards from below the material by its thickness.
void RunDrilling(int n, double surfaceShift, bool patternCycle) {
    const double depthGiven = HoleDepth(n);
    // A centring cycle that centres to a diameter (Q343 = 1) does not run.
    if (n == 240 && std::fabs(Q(343) - 1.0) <= 1e-10) return;
    // A cycle without depth does not run.
    if (std::fabs(depthGiven) <= 1e-10) return;
    const double top = Q(203) + surfaceShift, second = Q(204);
    double surface = top, setUp = Q(200), depth = depthGiven;
    const double dwell = std::fabs(n == 204 ? Q(255) : Q(211));
    Q(202);
    if (n == 209) Q(257);
    const double plunge = n == 209 ? std::fabs(Q(257)) : std::fabs(Q(202));

    // The tool leaves the hole for the second set-up clearance when the cycle gives one; otherwise
    // as the return mode in force says. The points of a pattern cycle go there only when Q301 asks
    // for it, else they travel at the set-up clearance (the level the tool started at is the
    // second set-up clearance the pattern cycle went to first).
    DrillCycleState& state = GetDrillCycleState();
    const int16_t keptMode = state.returnMode;
    state.retractLevel = 0.0;
    if (patternCycle)
        state.returnMode = std::fabs(Q(301) - 1.0) <= 1e-10 ? kDrillReturnRetract : kDrillReturnRPoint;
    else if (second > 1e-10)
        state.returnMode = kDrillReturnRetract;
    // Never below the set-up clearance: the tool would travel to the next hole along the surface.
    if (state.returnMode == kDrillReturnRetract) state.retractLevel = top + std::fmax(second, setUp);

    if (n == 204 && Q(250) > 1e-10) {
        surface -= Q(250) + Q(200) + (Q(252) > 1e-10 ? Q(252) : 0.0);
        depth += Q(200);
        setUp = 0.0;
    }
    // The plunging feed; a rigid tap cuts at the thread pitch for every spindle turn.
    const double feed = n == 207 || n == 209 ? std::fabs(Q(239)) * GetMoveState().SpindleSpeed
                        : n == 204          ? Q(254)
                                            : Q(206);
    // With no feed of its own the cycle cuts at the feed in force.
    NcWordSlot& f = HeidenhainSlot(L'F');
    const NcWordSlot keptF = f;
    if (feed > 0.0) {
        SetHeidenhainWord(L'F', feed);
        ApplyFeedrateWord();
    }
    f = keptF;
    // A tap leaves its hole along its thread, at the feed it cut with (chip-breaking tapping Q403
    // times faster, a factor outside 0.0001 to 10 counting as 1). Reaming, boring, the universal and
    // the deep-hole cycles come out at Q208 (not given: their plunging feed); the others in rapid.
    const bool tapping = n == 206 || n == 207 || n == 209;
    const bool ownRetract = n == 201 || n == 202 || n == 203 || n == 241;
    const double factor = n == 209 && Q(403) >= 0.0001 && Q(403) <= 10.0 ? Q(403) : 1.0;
    double retractFeed = ownRetract ? (std::fabs(Q(208)) > 1e-10 && Q(208) >= 0.0 ? Q(208) : feed)
                         : tapping  ? feed * factor
                                    : GetFeedRateState().currentFeed;
    // With no feed for it at all the tool comes out at 120000, not at whatever feed is in force.
    if (!(retractFeed > 1e-10)) retractFeed = 120000.0;
    state.returnRate = retractFeed;

    PlaneCycleRecord record;
    record.cycleNumber = n;
    record.retractKind = tapping || ownRetract ? 3 : 5;
    record.surface = surface;
    record.clearance = setUp;
    record.depth = depth;
    record.dwellDepth = dwell;
    record.planeCode = 0;
    // The engine would take K and L as repeat counts; here they are the tool vector of an LN block
    // (TZ is stored as K) or a helix's turns, not holes to drill again.
    NcWordSlot& k = HeidenhainSlot(L'K');
    NcWordSlot& l = HeidenhainSlot(L'L');
    const int16_t keptK = k.setMark, keptL = l.setMark;
    k.setMark = l.setMark = 0;
    RunPlaneCycle(record);
    k.setMark = keptK;
    l.setMark = keptL;

    if (n == 200 || n == 203 || n == 205 || n == 209) {
        record.dwellTop = std::fabs(Q(210));
        record.plungeDepth = plunge;
        if (n == 200) {
            record.minimumPlunge = plunge;
            record.retractPerBreak = Q(200);
        } else if (n == 203) {
            record.minimumPlunge = std::fabs(Q(205));
            record.decrement = std::fabs(Q(212));
            const double breaks = std::fabs(Q(213));
            Q(256);
            record.chipBreak = breaks > 1e-10 ? 1 : 0;
            record.chipBreaks = breaks > 1e-10 ? static_cast<int32_t>(std::fmin(breaks, 1e9)) : 0;
            record.retractPerBreak = Q(200);
        } else if (n == 205) {
            record.minimumPlunge = std::fabs(Q(205));
            record.decrement = std::fabs(Q(212));
            const bool breaks = std::fabs(Q(257)) > 1e-10;
            Q(256);
            Q(259);
            record.chipBreak = breaks ? 1 : 0;
            record.chipBreaks = breaks ? 1 : 0;
            record.retractPerBreak = std::fabs(Q(258));
        } else {
            const bool breaks = std::fabs(Q(256)) >= 0.1;
            record.chipBreak = breaks ? 1 : 0;
            record.chipBreaks = breaks ? 1 : 0;
            record.retractPerBreak = breaks ? std::fabs(Q(256)) * std::fabs(Q(239)) : 0.0;
        }
        AccountPeckDrilling(record);
    }
    state.returnMode = keptMode;
}

void ExecuteStatements(int first) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    // Each "Qn=..." word starts an assignment; the words up to the next one belong to it.
    std::wstring statement;
    const auto flush = [&] {
        if (!statement.empty()) ExecHeidenhainFormulaText(statement.c_str(), -1, -1);
        statement.clear();
    };
    for (int i = first; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        if (w[0] == L'Q' && std::iswdigit(w[1])) flush();
        if (!statement.empty()) statement += L' ';
        statement += w;
    }
    flush();
}

// The points the kernel's pattern generator has just built (rows in meander, a frame round its
// border), in its order: its plane coordinates onto the given axes, at the element's surface.
void TakeSharedPattern(int first, int second, double surface, bool hasSurface) {
    const PatternPointList& list = GetPatternPoints();
    for (int32_t k = 0; k < list.count && g_pattern.size() < kMaxPatternPoints; ++k) {
        HolePoint p{{0, 0, 0}, hasSurface};
        p.v[NormalAxis()] = surface;
        p.v[first] = list.points[static_cast<size_t>(k)].v[0];
        p.v[second] = list.points[static_cast<size_t>(k)].v[1];
        g_pattern.push_back(p);
    }
}

// Centre, start and step of cycle 220 and the grid of cycle 221, in the working plane.
bool BuildCyclePattern(int n) {
    g_pattern.clear();
    int first = 0, second = 1;
    PlaneAxes(first, second);
    if (n == 220) {
        const double count = Q(241);
        if (!(count >= 1.0 && count <= kMaxPatternPoints)) return false;
        const int holes = static_cast<int>(count);
        const double start = Q(245), end = Q(246), radius = Q(244) / 2.0;
        double step = Q(247);
        if (std::fabs(step) <= 1e-10) {
            // The end angle is the last hole's: the holes divide the span into holes - 1 steps. A
            // whole circle (an end a full turn from the start, or equal to it, so that the holes do
            // not all fall on one point) is divided into holes steps, the last hole short of the first.
            const double span = end - start;
            if (std::fabs(span) <= 1e-10)
                step = 360.0 / holes;
            else if (std::fabs(std::fabs(span) - 360.0) <= 1e-10)
                step = span / holes;
            else
                step = holes > 1 ? span / (holes - 1) : 0.0;
        }
        for (int i = 0; i < holes; ++i) {
            HolePoint p{{0, 0, 0}, false};
            const double a = (start + step * i) * kDegree;
            p.v[first] = Q(216) + radius * std::cos(a);
            p.v[second] = Q(217) + radius * std::sin(a);
            g_pattern.push_back(p);
        }
        return true;
    }
    const double columns = Q(242), lines = Q(243);
    if (!(columns >= 1.0 && lines >= 1.0 && columns * lines <= kMaxPatternPoints)) return false;
    GridPatternRecord grid;
    grid.x0 = Q(225);
    grid.y0 = Q(226);
    grid.px = Q(237);
    grid.py = Q(238);
    grid.angle = Q(224);
    grid.columns = static_cast<uint32_t>(columns);
    grid.rows = static_cast<uint32_t>(lines);
    GetPatternPoints().count = 0;
    BuildGridPattern(&grid);
    TakeSharedPattern(first, second, 0.0, false);
    return true;
}

int RunActiveCycle(double surfaceShift, bool patternCycle = false) {
    if (!Executing()) return 0;
    const int n = g_activeCycle;
    // The pocket and stud cycles are not cut.
    if (n == 0 || n == 256 || n == 257) return 0;
    RunDrilling(n, surfaceShift, patternCycle);
    return 0;
}

// The active cycle at every pattern point: in-plane rapid to the point, then the cycle, on the
// point's own surface height when the pattern gave one. patternCycle: the points of cycle 220 or 221.
void RunPatternPoints(bool patternCycle) {
    int first = 0, second = 1;
    PlaneAxes(first, second);
    const int axes[2] = {first, second};
    for (const HolePoint& p : g_pattern) {
        const double values[2] = {p.v[first], p.v[second]};
        CycleMove(axes, values, 2, true, 0.0);
        RunActiveCycle(p.hasNormal ? p.v[NormalAxis()] : 0.0, patternCycle);
    }
}

// The values of a pattern element's words inside its brackets ("X+25 D80 NUM8 START+45 ...") by
// name. A name takes its number joined to it or as the next word ("NUM 8"); a malformed number
// leaves its value 0 and sets the block error; unknown words are passed over.
void ReadPatternWords(const std::wstring& inner, std::map<std::wstring, double>& values) {
    static const wchar_t* const kNames[] = {L"X",    L"Y",    L"Z",   L"D",    L"DX",   L"DY",    L"NUM",
                                            L"NUMX", L"NUMY", L"ROT", L"ROTX", L"ROTY", L"START", L"STEP"};
    std::vector<std::wstring> words;
    for (size_t i = 0; i < inner.size();) {
        while (i < inner.size() && inner[i] == L' ')
            ++i;
        size_t j = i;
        while (j < inner.size() && inner[j] != L' ')
            ++j;
        if (j > i) words.push_back(inner.substr(i, j - i));
        i = j;
    }
    for (size_t i = 0; i < words.size(); ++i) {
        const std::wstring& w = words[i];
        size_t k = 0;
        while (k < w.size() && std::iswupper(w[k]))
            ++k;
        const std::wstring name = w.substr(0, k);
        if (std::none_of(std::begin(kNames), std::end(kNames), [&](const wchar_t* n) { return name == n; }))
            continue;
        std::wstring number = w.substr(k);
        if (number.empty() && i + 1 < words.size()) number = words[++i];
        double v = 0.0;
        int16_t point = 0;
        if (!ReadHeidenhainNumber(number.c_str(), v, point)) {
            GetHeidenhainState().blockError = kHeidenhainMalformed;
            v = 0.0;
        }
        values[name] = v;
    }
}

// The points of one pattern element of kind 1 to 6 in the working plane: X and Y on its first and
// second axis, Z the surface of the points along the tool axis.
void AddPatternPoints(int kind, const std::map<std::wstring, double>& w) {
    const auto get = [&w](const wchar_t* name, double fallback) {
        const auto it = w.find(name);
        return it == w.end() ? fallback : it->second;
    };
    int first = 0, second = 1;
    PlaneAxes(first, second);
    // What an element does not give is 0: no point falls where the tool happens to stand.
    const double x = get(L"X", 0.0), y = get(L"Y", 0.0);
    const bool hasZ = w.count(L"Z") != 0;
    const double z = get(L"Z", 0.0);
    const auto add = [&](double px, double py) {
        if (g_pattern.size() >= kMaxPatternPoints) return;
        HolePoint p{{0, 0, 0}, hasZ};
        p.v[first] = px;
        p.v[second] = py;
        p.v[NormalAxis()] = z;
        g_pattern.push_back(p);
    };
    const auto count = [](double n) { return n >= 1.0 && n <= kMaxPatternPoints ? static_cast<int>(n) : 0; };
    switch (kind) {
    case 1:
        add(x, y);
        break;
    case 2:
    case 3:
    case 4: {
        GridPatternRecord grid;
        grid.x0 = x;
        grid.y0 = y;
        grid.angle = get(L"ROT", 0.0);
        grid.shape = kind == 4 ? 1 : 0;
        if (kind == 2) {
            grid.columns = static_cast<uint32_t>(count(get(L"NUM", 0.0)));
            grid.rows = 1;
            grid.px = get(L"D", 0.0);
        } else {
            grid.columns = static_cast<uint32_t>(count(get(L"NUMX", 0.0)));
            grid.rows = static_cast<uint32_t>(count(get(L"NUMY", 0.0)));
            grid.px = get(L"DX", 0.0);
            grid.py = get(L"DY", 0.0);
        }
        if (grid.columns == 0 || grid.rows == 0 ||
            static_cast<double>(grid.columns) * grid.rows > kMaxPatternPoints)
            break;
        GetPatternPoints().count = 0;
        BuildGridPattern(&grid);
        TakeSharedPattern(first, second, z, hasZ);
        break;
    }
    case 5:
    case 6: {
        CirclePatternRecord circle;
        circle.cx = x;
        circle.cy = y;
        circle.radius = get(L"D", 0.0) / 2.0;
        circle.start = get(L"START", 0.0);
        circle.count = count(get(L"NUM", 0.0));
        if (circle.count == 0) break;
        // A full circle turns back with a negative start; a pitch circle written here ends at 0.
        const double end = kind == 5 ? circle.start + (circle.start < 0.0 ? -360.0 : 360.0) : 0.0;
        const double step = get(L"STEP", 0.0);
        circle.step = std::fabs(step) > 1e-10 ? step : (end - circle.start) / circle.count;
        GetPatternPoints().count = 0;
        BuildCirclePattern(circle);
        TakeSharedPattern(first, second, z, hasZ);
        break;
    }
    default:
        break;
    }
}

// PATTERN DEF kind from the start of a text: POS 1, ROW 2, PAT 3, FRAME 4, CIRC 5, PITCHCIRC 6.
int PatternKindOf(const wchar_t* text) {
    static const wchar_t* const kinds[] = {L"POS", L"ROW", L"PAT", L"FRAME", L"CIRC", L"PITCHCIRC"};
    for (int k = 5; k >= 0; --k) {
        const size_t n = std::wcslen(kinds[k]);
        if (std::wcsncmp(text, kinds[k], n) == 0 && text[n] >= L'1' && text[n] <= L'9') return k + 1;
    }
    return 0;
}

} // namespace

int ActiveMachiningCycle() {
    return g_activeCycle;
}

int ActivePatternCycle() {
    return g_activePattern;
}

void ResetHeidenhainCycles() {
    g_activeCycle = 0;
    g_activePattern = 0;
    g_rotation = 0.0;
    g_pattern.clear();
    g_patternElements = 0;
    HeidenhainState& s = GetHeidenhainState();
    s.openCycle = 0;
    s.openPattern = 0;
}

int CallActiveCycle() {
    return RunActiveCycle(0.0);
}

// The cycle number of a CYCL block: DEF n (its integer part, up to a '.'), CALL 1000; 0 for a
// definition that cannot run (no number, or a multi-block cycle without its continuation), -1 for a
// cycle or word the simulation passes over without a message.
int ParseHeidenhainCycleNumber(int index) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    if (index >= b.count) return -1;
    if (std::wcscmp(b.words[index], L"CALL") == 0) return 1000;
    // A cycle the simulation does not run is passed over, or with the unsupported-cycle check on
    // reported unless the machine file's ignore lists name it.
    const bool check = GetDebugSettings().ninth;
    const NcMachineSettings& m = GetNcMachineSettings();
    if (std::wcscmp(b.words[index], L"DEF") != 0) {
        const std::wstring word = b.words[index];
        const bool listed = std::find(m.ignoredCycleNames.begin(), m.ignoredCycleNames.end(), word) !=
                            m.ignoredCycleNames.end();
        return !check || listed ? -1 : 0;
    }
    if (index + 1 >= b.count) return 0;
    const wchar_t* w = b.words[index + 1];
    long n = 0;
    int digits = 0;
    for (; *w >= L'0' && *w <= L'9'; ++w, ++digits)
        if (digits < 6) n = n * 10 + (*w - L'0');
    if (n <= 0) return 0;
    if (n == 7 || n == 8 || n == 10 || n == 11 || n == 16 || n == 19) return static_cast<int>(n);
    if (IsMultiBlockCycle(static_cast<int>(n))) return b.continued ? static_cast<int>(n) : 0;
    const bool listed = std::find(m.ignoredCycleDefinitions.begin(), m.ignoredCycleDefinitions.end(),
                                  static_cast<int32_t>(n)) != m.ignoredCycleDefinitions.end();
    return !check || listed ? -1 : 0;
}

namespace {

// Cycle definitions and calls change the cycle state only when their block runs, not when the
// compensation reads them ahead.
bool ReadAhead() {
    return RunMode() == 1204;
}

// The rotation of cycle 10 about the datum by the angle in force before it and the new angle.
void TurnCycleRotation(double before, double angle) {
    if (std::fabs(angle) <= 1e-10) {
        if (std::fabs(before) > 1e-10) CancelFrameMirrorRotation();
    } else {
        EmitFrameRotationByAngles(0, angle, 0.0, 0.0, 0, 56 + NormalAxis(), 0, 0);
    }
}

// Cycle 10: the program turns about the datum in the working plane. ROT gives the angle, IROT adds
// to the one in force, an angle of 0 ends the rotation. Read ahead between compensated moves it is
// handed to the compensation (in a state it puts back) and keeps the angle in force for its turn.
void SetCycleRotation(int first) {
    // A rotation the channel no longer holds (a new run, a frame cancel) is no base for IROT.
    if (!CurrentChannelState().rotationActive) g_rotation = 0.0;
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    for (int i = first; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        const bool incremental = std::wcsncmp(w, L"IROT", 4) == 0;
        if (!incremental && std::wcsncmp(w, L"ROT", 3) != 0) continue;
        double angle = 0.0;
        int16_t point = 0;
        if (!ReadHeidenhainNumber(w + (incremental ? 4 : 3), angle, point)) {
            GetHeidenhainState().blockError = kHeidenhainMalformed;
            return;
        }
        if (incremental) angle += g_rotation;
        if (ReadAheadTakesFrames()) {
            double turn[2] = {g_rotation, angle};
            TakeFrameStatementAhead(
                [](void* t) {
                    const double* a = static_cast<const double*>(t);
                    TurnCycleRotation(a[0], a[1]);
                },
                turn);
            return;
        }
        if (!Executing()) return;
        TurnCycleRotation(g_rotation, angle);
        g_rotation = std::fabs(angle) <= 1e-10 ? 0.0 : angle;
        return;
    }
}

// Scales the program about the datum by factor; a factor of 1 ends the scaling.
void ScaleCycle(double factor) {
    ClearAxisWords();
    if (std::fabs(factor - 1.0) <= 1e-10) {
        OnCmd_SCALE_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(50));
        return;
    }
    for (int a = 0; a < 3; ++a)
        SetHeidenhainWord(static_cast<wchar_t>(L'X' + a), 0.0);
    SetHeidenhainWord(L'P', factor);
    HeidenhainSlot(L'P').decimalPoint = 1;
    OnCmd_SCALE_ON(HeidenhainAddress(L'G'), HeidenhainCommand(51));
    ClearAxisWords();
    HeidenhainSlot(L'P').setMark = 0;
}

// Cycle 11: the program scaled about the datum by the factor after SCL; a factor of 1 ends it.
// Read ahead between compensated moves it is handed to the compensation, as a rotation is.
void SetCycleScaling(int first) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    for (int i = first; i < b.count; ++i) {
        if (std::wcsncmp(b.words[i], L"SCL", 3) != 0) continue;
        const wchar_t* text = b.words[i][3] != 0 ? b.words[i] + 3 : i + 1 < b.count ? b.words[i + 1] : L"";
        double factor = 0.0;
        int16_t point = 0;
        if (!ReadHeidenhainNumber(text, factor, point) || std::fabs(factor) <= 1e-10) {
            GetHeidenhainState().blockError = kHeidenhainMalformed;
            return;
        }
        if (ReadAheadTakesFrames()) {
            TakeFrameStatementAhead([](void* f) { ScaleCycle(*static_cast<const double*>(f)); }, &factor);
            return;
        }
        if (!Executing()) return;
        ScaleCycle(factor);
        return;
    }
}

// Mirrors the axes marked (X, Y, Z) about the datum in place of any mirror before; none ends it.
void MirrorCycle(const bool axes[3]) {
    ClearAxisWords();
    OnCmd_MIRROR_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(50.1, L"XYZCANCEL"));
    if (!axes[0] && !axes[1] && !axes[2]) return;
    for (int a = 0; a < 3; ++a)
        if (axes[a]) SetHeidenhainWord(static_cast<wchar_t>(L'X' + a), 0.0);
    OnCmd_MIRROR_ON(HeidenhainAddress(L'G'), HeidenhainCommand(51.1));
    ClearAxisWords();
}

// Cycle 8: the axes named (X, Y, Z) mirrored about the datum; each definition replaces the last,
// and one without axes ends the mirror image. Read ahead between compensated moves it is handed to
// the compensation, which then takes the contour's other side and arcs in the other sense.
void SetCycleMirror(int first) {
    const bool ahead = ReadAheadTakesFrames();
    if (!ahead && !Executing()) return;
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    bool axes[3] = {};
    for (int i = first; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        if (w[0] < L'X' || w[0] > L'Z' || w[1] != 0) continue;
        axes[w[0] - L'X'] = true;
    }
    if (ahead) {
        TakeFrameStatementAhead([](void* a) { MirrorCycle(static_cast<const bool*>(a)); }, axes);
        return;
    }
    MirrorCycle(axes);
}

} // namespace

namespace {

// Cycle 7: X, Y, Z after the number set the local offset, IX, IY, IZ add to it; false when the
// block names no axis.
bool StoreDatumShiftWords(int next) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    const double* local = GetCoordinateState().LocalOffset;
    bool any = false;
    for (int i = next + 2; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        const bool incremental = w[0] == L'I';
        const wchar_t axis = incremental ? w[1] : w[0];
        if (axis < L'X' || axis > L'Z') continue;
        NcWordSlot* slot = StoreHeidenhainWordValue(w + (incremental ? 2 : 1), NcWordSlotIndex(axis), i);
        if (slot == nullptr) break;
        if (incremental) slot->value += local[axis - L'X'];
        any = true;
    }
    return any;
}

// The head line of cycle 8 (8.0) names the cycle; the line after it (8.1) the axes.
bool MirrorAxesLine(int next) {
    const wchar_t* point = std::wcschr(GetHeidenhainWords().words[next + 1], L'.');
    return point != nullptr && std::wcscmp(point, L".0") != 0;
}

// The head line of a definition (10.0 ROTATION, 11.0 SCALING) names the cycle: ROTATION is no ROT
// word.
bool HeadLine(int next) {
    const wchar_t* point = std::wcschr(GetHeidenhainWords().words[next + 1], L'.');
    return point != nullptr && std::wcscmp(point, L".0") == 0;
}

// A datum shift between compensated moves, read ahead with them: the compensation takes it (in a
// state it puts back) so that the move after it is read where it will run. The block still runs
// in its turn.
void TakeDatumShiftAhead(int next) {
    if (!ReadAheadTakesFrames() || ParseHeidenhainCycleNumber(next) != 7) return;
    if (StoreDatumShiftWords(next)) TakeFrameStatementAhead([](void*) { SelectLocalShiftKeepingTool(); }, nullptr);
}

} // namespace

int OnHeidenhainCYCL(int next) {
    if (ReadAhead()) {
        TakeDatumShiftAhead(next);
        if (!ReadAheadTakesFrames()) return 0;
        const int n = ParseHeidenhainCycleNumber(next);
        if (n == 10 && !HeadLine(next)) SetCycleRotation(next + 2);
        if (n == 11 && !HeadLine(next)) SetCycleScaling(next + 2);
        if (n == 8 && MirrorAxesLine(next)) SetCycleMirror(next + 2);
        if (n == 19) {
            ParseHeidenhainWords(next + 2);
            TakeHeidenhainPlaneAhead(HeidenhainCommand(68.2, L"spatial"));
        }
        return 0;
    }
    HeidenhainState& s = GetHeidenhainState();
    const int n = ParseHeidenhainCycleNumber(next);
    s.openCycle = 0;
    if (n == 7) {
        // The shift leaves no definition open: its sub-blocks are CYCL blocks of their own, and an
        // open definition would take the next block without a keyword (M30, M3) for one of its
        // lines and drop it.
        if (StoreDatumShiftWords(next) && Executing()) SelectLocalShiftKeepingTool();
        // A shift written wrong is reported: the program would otherwise run on from another origin.
        PostHeidenhainBlockError();
    } else if (n == 10 || n == 11) {
        // A definition written wrong changes nothing, and is reported: the program would otherwise
        // run on turned or scaled otherwise than it says.
        if (n == 10 && !HeadLine(next))
            SetCycleRotation(next + 2);
        else if (n == 11 && !HeadLine(next))
            SetCycleScaling(next + 2);
        PostHeidenhainBlockError();
    } else if (n == 8) {
        if (MirrorAxesLine(next)) SetCycleMirror(next + 2);
    } else if (n == 16) {
        // Accepted; the oriented spindle stop is not simulated.
    } else if (n == 19) {
        ParseHeidenhainWords(next + 2);
        for (int i = 0; i < 3; ++i) {
            const NcWordSlot& w = HeidenhainSlot(static_cast<wchar_t>(L'A' + i));
            s.planeAngles[i] = w.setMark ? w.value : 0.0;
        }
        s.planeChanged = 1;
        OnCmd_LENGTH_COMP_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(49));
        MoveHeidenhainPlaneAxes(0, 0, HeidenhainCommand(68.2, L"spatial"));
        if (GetHeidenhainWords().continued) s.openCycle = 19;
    } else if (IsMachiningCycle(n)) {
        g_activeCycle = s.openCycle = n;
    } else if (n == 220 || n == 221) {
        g_activePattern = s.openCycle = n;
    } else if (n == 247) {
        s.openCycle = 247;
    } else if (n == 1000) {
        const HeidenhainWordBuffer& b = GetHeidenhainWords();
        const bool pat = next + 1 < b.count && std::wcscmp(b.words[next + 1], L"PAT") == 0;
        const bool pos = next + 1 < b.count && std::wcscmp(b.words[next + 1], L"POS") == 0;
        // The block's M functions act before the cycle (CYCL CALL M3 starts the spindle).
        ParseHeidenhainWords(pat || pos ? next + 2 : next + 1);
        if (Executing()) RunHeidenhainMSWords();
        if (pat) {
            if (Executing() && g_activeCycle != 0) RunPatternPoints(false);
        } else if (pos) {
            if (Executing() && g_activeCycle != 0) {
                // Only the axes the block names move, as it says (FMAX or its feed): the normal
                // axis first when the tool is below the surface, else last.
                const int normal = NormalAxis();
                int first = 0, second = 1;
                PlaneAxes(first, second);
                const NcWordSlot& nw = HeidenhainSlot(static_cast<wchar_t>(L'X' + normal));
                const bool normalGiven = nw.setMark != 0;
                const double level = normalGiven ? nw.value : ProgramPosition()[normal];
                int axes[2];
                double in[2];
                int named = 0;
                for (const int axis : {first, second}) {
                    const NcWordSlot& w = HeidenhainSlot(static_cast<wchar_t>(L'X' + axis));
                    if (!w.setMark) continue;
                    axes[named] = axis;
                    in[named++] = w.value;
                }
                const bool rapid = s.rapid != 0;
                const NcWordSlot& f = HeidenhainSlot(L'F');
                const double feed = f.setMark ? f.value : 0.0;
                const bool below = normalGiven && ProgramPosition()[normal] < Q(203);
                if (below) NormalMove(level, rapid, feed);
                if (named > 0) CycleMove(axes, in, named, rapid, feed);
                if (normalGiven && !below) NormalMove(level, rapid, feed);
                // The cycle drills where the positioning left the tool.
                for (const int axis : {first, second, normal})
                    HeidenhainSlot(static_cast<wchar_t>(L'X' + axis)).setMark = 0;
                CallActiveCycle();
            }
        } else {
            CallActiveCycle();
        }
    } else if (n == -1) {
        g_activeCycle = g_activePattern = 0;
    } else {
        SetMessageWord(CurrentHeidenhainBlockPosition());
        PostNcMessage(-2059, 0, 0, 0x5000020);
        g_activeCycle = g_activePattern = 0;
    }
    return 0;
}

void ContinueHeidenhainCycle(int first) {
    if (ReadAhead()) return;
    HeidenhainState& s = GetHeidenhainState();
    const int n = s.openCycle;
    BlockStepState& step = GetBlockStepState();
    step.blockFlags |= 0x10;
    if (IsMachiningCycle(n)) {
        ExecuteStatements(first);
        if (!GetHeidenhainWords().continued) s.openCycle = 0;
        return;
    }
    if (n == 220 || n == 221) {
        ExecuteStatements(first);
        if (GetHeidenhainWords().continued) return;
        s.openCycle = 0;
        if (Executing()) {
            if (!BuildCyclePattern(n)) {
                SetMessageWord(CurrentHeidenhainBlockPosition());
                PostNcMessage(kHeidenhainMalformed, 0, 0, 0);
            } else {
                NormalMove(Q(203) + Q(204), true);
                RunPatternPoints(true);
            }
        }
        g_activePattern = 0;
        return;
    }
    if (n == 247) {
        ExecuteStatements(first);
        if (GetHeidenhainWords().continued) return;
        s.openCycle = 0;
        // The preset row is Q339 rounded to a whole number; row 0 selects nothing.
        const double preset = std::nearbyint(Q(339));
        if (Executing() && preset > 0.0 && preset < kWorkCoordCount) {
            WorkIndex() = preset;
            SelectWorkCoordinate(HeidenhainAddress(L'G'), HeidenhainCommand(54), 1, -1);
        }
        return;
    }
    s.openCycle = 0;
}

int OnHeidenhainPATTERN(int next) {
    if (ReadAhead()) return 0;
    HeidenhainState& s = GetHeidenhainState();
    HeidenhainWordBuffer& b = GetHeidenhainWords();
    if (next >= b.count || std::wcscmp(b.words[next], L"DEF") != 0 || !b.continued) {
        s.openPattern = 0;
        return 0;
    }
    const NcTextBuffer& t = GetNcTextBuffer();
    const int64_t at = NextBlockPosition();
    if (at >= t.textEnd) {
        s.openPattern = 0;
        return 0;
    }
    wchar_t block[kHeidenhainBlockLength];
    int n = 0;
    for (; n < kHeidenhainBlockLength - 1 && at + n < t.textEnd && !IsBlockEnd(t.At(at + n)) && t.At(at + n) != 0; ++n)
        block[n] = t.At(at + n);
    block[n] = 0;
    SplitHeidenhainBlock(b, block);
    const int first = b.count > 0 && std::iswdigit(b.words[0][0]) ? 1 : 0;
    wchar_t joined[1024];
    JoinHeidenhainWords(first, joined, 1024, false);
    s.openPattern = PatternKindOf(joined);
    if (s.openPattern != 0) g_pattern.clear();
    g_patternElements = 0;
    return 0;
}

void ReadHeidenhainPatternBlock(int first) {
    if (ReadAhead()) return;
    HeidenhainState& s = GetHeidenhainState();
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    // A definition holds elements of one kind: a line of another kind (or of none) ends it.
    const int kind = first < b.count ? PatternKindOf(b.words[first]) : 0;
    if (kind != s.openPattern) {
        s.openPattern = 0;
        return;
    }
    std::wstring text;
    for (int i = first; i < b.count; ++i)
        text += std::wstring(b.words[i]) + L" ";
    // KINDn (words): one element.
    const size_t open = text.find(L'('), close = text.find(L')', open == std::wstring::npos ? 0 : open);
    const std::wstring inner =
        open == std::wstring::npos
            ? std::wstring()
            : text.substr(open + 1, close == std::wstring::npos ? std::wstring::npos : close - open - 1);
    // An element without words ends the definition.
    if (inner.find_first_not_of(L' ') == std::wstring::npos) {
        s.openPattern = 0;
        return;
    }
    // A tenth element is not kept: it ends the definition with the nine before it.
    if (g_patternElements >= kMaxPatternElements) {
        s.openPattern = 0;
        return;
    }
    ++g_patternElements;
    std::map<std::wstring, double> values;
    ReadPatternWords(inner, values);
    // A number written wrong reads as 0 and is reported: its hole would otherwise lie elsewhere
    // than the program says, unseen.
    PostHeidenhainBlockError();
    AddPatternPoints(kind, values);
    if (!b.continued) s.openPattern = 0;
}

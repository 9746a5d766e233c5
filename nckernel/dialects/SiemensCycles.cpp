// Siemens machining cycles: CYCLE81-86 and CYCLE840 drill through the kernel's hole-cycle engine,
// CYCLE800 swivels the working plane, CYCLE801 and HOLES1/HOLES2 place the tool on the holes of a
// grid, a line or a circle, where the modal call of MCALL drills. A statement only stores its
// arguments; the cycle runs at the block's preparation.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/CoordinateRotation.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/PlaneCycles.h"
#include "nckernel/interp/SwivelFrame.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

namespace {

constexpr size_t kArgumentLength = 255;
constexpr long kCycleOrigin = 0x10001B4;
constexpr long kHolesOrigin = 0x20001B4;

// Slot codes of the argument tables: a double slot n is n, an integer slot 100 + n, a text 200 + n.
constexpr int I(int n) {
    return 100 + n;
}
constexpr int S(int n) {
    return 200 + n;
}
constexpr int kEnd = -1;

const int kCycle81[] = {0, 1, 2, 3, 4, 5, I(0), I(1), I(2), kEnd};
const int kCycle83[] = {0, 1, 2, 3, 4, 6, 7, 8, 5, 9, 10, I(3), I(4), 11, 12, 13, 14, I(0), I(1), I(2), kEnd};
const int kCycle84[] = {0,     1,     2,     3,  4,  5,    I(5), 15,   16,   25,   17,  18,
                        I(4),  I(6),  I(7),  I(3), 8, 12,  S(0), S(1), S(2), I(0), I(1), I(2), kEnd};
const int kCycle85[] = {0, 1, 2, 3, 4, 5, 19, 20, I(0), I(1), I(2), kEnd};
const int kCycle86[] = {0, 1, 2, 3, 4, 5, 21, 22, 23, 24, 25, I(0), I(1), I(2), kEnd};
const int kCycle840[] = {0, 1, 2, 3, 4, 5, I(8), I(5), I(9), 15, 16, I(4), I(6), I(7), S(0), S(1), S(2),
                         I(0), I(1), I(2), kEnd};
const int kCycle801[] = {0, 1, 5, 6, 7, I(5), I(6), I(1), I(2), 8, 9, S(0), I(3), I(4), kEnd};
const int kHoles1[] = {0, 1, 2, 3, 4, I(0), I(1), I(2), S(0), I(3), I(4), kEnd};
const int kHoles2[] = {10, 11, 12, 2, 13, I(0), I(1), I(2), S(0), I(3), I(4), kEnd};

struct DrillingCycleRecord {
    double d[26] = {};
    int32_t i[10] = {};
    std::wstring s[3];
    int32_t pending = 0;
};

struct SwivelRecord {
    int32_t retractMode = 0;
    int16_t noSwivelData = 0;
    int16_t unitsFlag = 0, tensFlag = 0;
    int32_t mode = 0;
    double x0 = 0, y0 = 0, z0 = 0;
    double a = 0, b = 0, c = 0;
    double x1 = 0, y1 = 0, z1 = 0;
    int32_t direction = -1;
    double retractDistance = 0;
};
constexpr int kSwivelRequested = 1;
constexpr int kSwivelCancel = 2;
constexpr int kSwivelActive = 16;

struct HolePatternRecord {
    double d[14] = {};
    int32_t i[7] = {};
    std::wstring s0;
    int32_t pending = 0; // 801, 10001, 10002
};

struct CycleArguments {
    std::vector<std::wstring> nodes; // kept from call to call
    size_t count = 0;
};

CycleArguments g_arguments;
DrillingCycleRecord g_drilling;
SwivelRecord g_swivel;
int g_swivelState = 0;
HolePatternRecord g_pattern;
// A modal call of a program paused the pattern at a hole: the program runs first, and the holes
// from `next` on follow once the run is back at the pattern's call depth.
struct PatternResume {
    int32_t next = 0;
    int depth = -1; // -1: the pattern is not paused
};
PatternResume g_resume;
// Patterns paused at a hole while the program called there starts a pattern of its own, innermost
// last: each takes its turn again once the pattern started above it is done.
struct PausedPattern {
    HolePatternRecord record;
    std::vector<PatternPoint> points;
    int32_t planeCode = 0;
    PatternResume resume;
};
std::vector<PausedPattern> g_paused;

bool PatternPaused() {
    return g_pattern.pending != 0 && g_resume.depth >= 0;
}

void PausePattern() {
    const PatternPointList& list = GetPatternPoints();
    PausedPattern p;
    p.record = g_pattern;
    p.points.assign(list.points.begin(), list.points.begin() + std::min<size_t>(list.points.size(), list.count));
    p.planeCode = list.planeCode;
    p.resume = g_resume;
    g_paused.push_back(std::move(p));
}

// The pattern in hand is done: the one it paused (with its holes) is in hand again.
void ResumePausedPattern() {
    if (g_pattern.pending != 0 || g_paused.empty()) return;
    PausedPattern& p = g_paused.back();
    g_pattern = p.record;
    g_resume = p.resume;
    PatternPointList& list = GetPatternPoints();
    list.count = 0;
    for (const PatternPoint& point : p.points) {
        if (list.points.size() <= static_cast<size_t>(list.count)) list.points.emplace_back();
        list.points[static_cast<size_t>(list.count++)] = point;
    }
    list.planeCode = p.planeCode;
    g_paused.pop_back();
}

// Blocks read ahead (or only scanned) are read again when they run: what they ask for is dropped.
bool ReadAhead() {
    const int mode = RunMode();
    return mode == 1203 || mode == 1204;
}

bool Tiny(double v) {
    return std::fabs(v) <= 1e-10;
}

// Decimal digit k (0 units) of an integer argument.
int Digit(int32_t value, int k) {
    long long v = value < 0 ? -static_cast<long long>(value) : value;
    for (int j = 0; j < k; ++j)
        v /= 10;
    return static_cast<int>(v % 10);
}

void TrimTrailing(std::wstring& s) {
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t'))
        s.pop_back();
}

// A number, or an expression of the dialect (an R parameter, a formula); 0 when empty or neither.
double ArgumentValue(const std::wstring& text) {
    if (text.empty()) return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(text.c_str(), &end);
    if (end != text.c_str() && *end == 0) return std::isfinite(v) ? v : 0.0;
    const SiemensValue e = EvaluateSiemensExpression(text);
    return e.type == 1 && std::isfinite(e.value) ? e.value : 0.0;
}

int32_t ArgumentInteger(const std::wstring& text) {
    const double v = std::trunc(ArgumentValue(text));
    return v >= INT_MAX ? INT_MAX : v <= INT_MIN ? INT_MIN : static_cast<int32_t>(v);
}

// Unquoted text of a text argument.
std::wstring ArgumentText(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (c != L'"') out += c;
    return out.substr(0, kArgumentLength);
}

template <size_t D, size_t N>
void StoreArguments(const int* table, double (&d)[D], int32_t (&integers)[N], std::wstring* texts, size_t textCount) {
    for (size_t n = 0; table[n] != kEnd && n < g_arguments.count; ++n) {
        const std::wstring& a = g_arguments.nodes[n];
        if (a.empty()) continue;
        const int slot = table[n];
        if (slot < 100 && static_cast<size_t>(slot) < D)
            d[slot] = ArgumentValue(a);
        else if (slot >= 100 && slot < 200 && static_cast<size_t>(slot - 100) < N)
            integers[slot - 100] = ArgumentInteger(a);
        else if (slot >= 200 && static_cast<size_t>(slot - 200) < textCount)
            texts[slot - 200] = ArgumentText(a);
    }
}

void PostStatementMessage(const std::wstring& statement, long origin) {
    if (RunMode() == 1205) return;
    SetMessageWordText(statement);
    PostNcMessage(-2004, 0, origin, 0);
}

// Dwell in seconds from a dwell argument: seconds when positive (or by the digit 1), revolutions of
// the spindle when negative (or by the digit 2).
double DwellSeconds(double value, int digit) {
    if (Tiny(value)) return 0.0;
    const double speed = GetMoveState().SpindleSpeed;
    const auto revolutions = [&](double turns) { return speed > 1e-10 ? 60.0 * turns / speed : 0.0; };
    if (digit == 1) return value;
    if (digit == 2) return revolutions(std::fabs(value));
    return value > 0.0 ? value : revolutions(-value);
}

int32_t PlaneCodeOfDigit(int digit) {
    return digit == 1 ? kPatternPlaneXY : digit == 2 ? kPatternPlaneZX : digit == 3 ? kPatternPlaneYZ : 0;
}

// The F word of the block set to value and run through the machine's feed handler.
void ApplyCycleFeed(double value) {
    NcWordSlot& f = GetNcWordTable().slots[NcWordSlotIndex(L'F')];
    f.value = value;
    f.setMark = 1;
    f.decimalPoint = 1;
    NoteSetSlot(&f);
    NcAddressGroup* group = FindAddressGroup(L'F');
    if (group == nullptr) return;
    for (NcCommandDef* d = group->definitions; d != nullptr; d = d->next)
        if (d->handler != nullptr && d->kind == 2) {
            d->handler(group, d);
            return;
        }
}

} // namespace

int ParseCycleCall(const std::wstring& text) {
    g_arguments.count = 0;
    if (text.size() <= 5) return 0;
    const size_t open = text.find(L'(');
    const std::wstring number = text.substr(5, open == std::wstring::npos ? std::wstring::npos : open - 5);
    const long n = std::wcstol(number.c_str(), nullptr, 10);
    const int result = n > 0 && n < INT_MAX ? static_cast<int>(n) : 0;
    if (open == std::wstring::npos || (open + 1 < text.size() && text[open + 1] == L')')) return result;
    std::wstring argument;
    bool quoted = false, started = false, closed = false;
    const auto store = [&] {
        TrimTrailing(argument);
        if (g_arguments.count >= g_arguments.nodes.size()) g_arguments.nodes.emplace_back();
        g_arguments.nodes[g_arguments.count++] = argument.substr(0, kArgumentLength);
        argument.clear();
        started = false;
    };
    for (size_t p = open + 1; p < text.size() && !closed; ++p) {
        const wchar_t c = text[p];
        if (quoted) {
            argument += c;
            if (c == L'"') quoted = false;
            continue;
        }
        if (c == L',') {
            store();
        } else if (c == L')') {
            closed = true;
        } else if (started || (c != L' ' && c != L'\t')) {
            started = true;
            argument += c;
            if (c == L'"') quoted = true;
        }
    }
    store();
    return result;
}

void RunCycleStatement(const std::wstring& text, int32_t& result) {
    result = 0;
    const int n = ParseCycleCall(text);
    if (n == 0) return;
    const std::vector<int32_t>& ignored = GetNcMachineSettings().ignoredCycles;
    if (std::find(ignored.begin(), ignored.end(), n) != ignored.end()) return;
    result = 10;
    if ((n >= 81 && n <= 86) || n == 840) {
        ParseDrillingCycleArguments(n);
    } else if (n == 800) {
        ParseSwivelCycleArguments();
    } else if (n == 801) {
        ParseHolePatternArguments(801);
        BuildHolePattern();
    } else {
        PostStatementMessage(text, kCycleOrigin);
        result = 0;
    }
}

void RunHolesStatement(const std::wstring& text) {
    const int n = ParseCycleCall(text);
    if (n == 1 || n == 2) {
        ParseHolePatternArguments(10000 + n);
        BuildHolePattern();
        return;
    }
    PostStatementMessage(text, kHolesOrigin);
}

void ParseDrillingCycleArguments(int n) {
    g_drilling = DrillingCycleRecord{};
    const int* table = n == 83 ? kCycle83 : n == 84 ? kCycle84 : n == 85 ? kCycle85 : n == 86 ? kCycle86
                       : n == 840                                                 ? kCycle840
                                                                                  : kCycle81;
    StoreArguments(table, g_drilling.d, g_drilling.i, g_drilling.s, 3);
    g_drilling.pending = n;
}

void RunDrillingCycle() {
    if (g_drilling.pending == 0) return;
    const int n = g_drilling.pending;
    g_drilling.pending = 0;
    if (ReadAhead()) return;
    const double* d = g_drilling.d;
    const int32_t* i = g_drilling.i;
    DrillCycleState& state = GetDrillCycleState();
    const int16_t keptMode = state.returnMode;
    // The retract feed of a cycle that programs one holds for that cycle only.
    const double keptReturnRate = state.returnRate;
    // The cycle leaves every hole to its return plane.
    state.returnMode = kDrillReturnRetract;
    state.retractLevel = d[0];

    const int depthDigit = Digit(i[2], 0);
    const double depth = depthDigit == 1 ? -d[4] : depthDigit == 2 ? d[3] - d[1] : !Tiny(d[4]) ? -d[4] : d[3] - d[1];
    PlaneCycleRecord record;
    record.cycleNumber = n;
    // The taps and the reamer leave the hole at feed (the reamer at its own retract feed), as the
    // kernel's cycles of those numbers do; the others at rapid.
    record.retractKind = n == 84 || n == 85 || n == 840 ? 3 : 5;
    record.surface = d[1];
    record.clearance = d[2];
    record.depth = depth;
    record.dwellDepth = DwellSeconds(d[5], Digit(i[2], 1));
    record.planeCode = PlaneCodeOfDigit(Digit(i[1], 0));
    if (n == 85) {
        state.returnRate = d[20];
        ApplyCycleFeed(d[19]);
    }
    // The cycle drills where the tool stands, its planes are absolute whatever the distance mode:
    // the block's axis words (a move the modal call follows) are not the cycle's.
    CoordinateState& coordinates = GetCoordinateState();
    const int keptDistance = coordinates.IncrementalMode;
    coordinates.IncrementalMode = 0;
    NcWordTable& table = GetNcWordTable();
    NcWordSlot* axes[3] = {&table.slots[NcWordSlotIndex(L'X')], &table.slots[NcWordSlotIndex(L'Y')],
                           &table.slots[NcWordSlotIndex(L'Z')]};
    const NcWordSlot keptAxes[3] = {*axes[0], *axes[1], *axes[2]};
    for (NcWordSlot* w : axes)
        w->setMark = 0;
    RunPlaneCycle(record);
    for (int k = 0; k < 3; ++k)
        *axes[k] = keptAxes[k];
    coordinates.IncrementalMode = keptDistance;
    if (n == 83) {
        const int firstDigit = Digit(i[2], 4);
        const double first = firstDigit == 1 ? d[7] : firstDigit == 2 ? d[1] - d[6] : !Tiny(d[7]) ? d[7] : d[1] - d[6];
        const int degressionDigit = Digit(i[2], 5);
        const double degression = degressionDigit == 1 ? d[8] : degressionDigit == 2 ? 0.0 : d[8] > 0.0 ? d[8] : 0.0;
        record.plungeDepth = std::fabs(first);
        record.decrement = std::fabs(degression);
        record.dwellTop = DwellSeconds(d[9], Digit(i[2], 2));
        record.minimumPlunge = std::fabs(d[11]);
        if (Digit(i[3], 0) == 1) {
            record.retractPerBreak = d[14];
            record.chipBreak = 0;
        } else {
            record.retractPerBreak = Tiny(d[12]) ? 1.0 : d[12];
            record.chipBreak = 1;
        }
        record.chipBreaks = 0;
        AccountPeckDrilling(record);
    }
    state.returnMode = keptMode;
    state.returnRate = keptReturnRate;
}

void ParseSwivelCycleArguments() {
    g_swivel = SwivelRecord{};
    const size_t count = g_arguments.count;
    const auto arg = [&](size_t k) -> const std::wstring& {
        static const std::wstring empty;
        return k < count ? g_arguments.nodes[k] : empty;
    };
    g_swivel.retractMode = ArgumentInteger(arg(0));
    g_swivel.noSwivelData = arg(1) == L"\"0\"" ? 1 : 0;
    const int32_t type = ArgumentInteger(arg(2));
    g_swivel.unitsFlag = Digit(type, 0) == 1 ? 1 : 0;
    g_swivel.tensFlag = Digit(type, 1) == 1 ? 1 : 0;
    g_swivel.mode = ArgumentInteger(arg(3));
    double* reals[] = {&g_swivel.x0, &g_swivel.y0, &g_swivel.z0, &g_swivel.a,  &g_swivel.b,
                       &g_swivel.c,  &g_swivel.x1, &g_swivel.y1, &g_swivel.z1};
    for (size_t k = 0; k < 9; ++k)
        *reals[k] = ArgumentValue(arg(4 + k));
    if (!arg(13).empty()) g_swivel.direction = ArgumentInteger(arg(13));
    g_swivel.retractDistance = ArgumentValue(arg(14));
    g_swivelState &= ~(kSwivelRequested | kSwivelCancel);
    g_swivelState |= count > 0 && g_swivel.noSwivelData == 0 ? kSwivelRequested : kSwivelRequested | kSwivelCancel;
}

void RunSwivelCycle() {
    if ((g_swivelState & kSwivelRequested) == 0) return;
    if (ReadAhead()) {
        g_swivelState &= ~(1 | 2 | 4 | 8);
        return;
    }
    if ((g_swivelState & kSwivelCancel) != 0) {
        // Only the swivel's rotation ends: a mirror image or a scaling in force stays.
        NcCommandDef cancel;
        cancel.value = 800.0;
        std::wcscpy(cancel.options[0], L"feature");
        OnCmd_ROTATE_CANCEL(FindAddressGroup(L'G'), &cancel);
        g_swivelState &= ~kSwivelActive;
    } else {
        ApplySwivelRecord();
        g_swivelState |= kSwivelActive;
    }
    g_swivelState &= ~(1 | 2 | 4 | 8);
}

bool SwivelActive() {
    return (g_swivelState & kSwivelActive) != 0;
}

// The cycle's record as the kernel's swivel record: its retract mode, the axis order of its mode
// (three 2-bit axis codes), both points, the angles, the direction of the tool turn.
void ApplySwivelRecord() {
    SwivelFrameRecord& r = GetSwivelFrameRecord();
    r = SwivelFrameRecord{};
    r.retractMode = g_swivel.retractMode;
    r.axisOrder = g_swivel.mode;
    r.swivelOn = 1;
    r.referencePoint[0] = g_swivel.x0, r.referencePoint[1] = g_swivel.y0, r.referencePoint[2] = g_swivel.z0;
    r.secondPoint[0] = g_swivel.x1, r.secondPoint[1] = g_swivel.y1, r.secondPoint[2] = g_swivel.z1;
    r.angles[0] = g_swivel.a, r.angles[1] = g_swivel.b, r.angles[2] = g_swivel.c;
    r.direction = g_swivel.direction;
    r.retractDistance = g_swivel.retractDistance;
    ActivateSwivelFrame(r);
}

void ParseHolePatternArguments(int kind) {
    // A program called at a hole of a paused pattern starts its own: the paused one waits for it.
    if (PatternPaused() && GetCallDepth() > g_resume.depth) PausePattern();
    g_pattern = HolePatternRecord{};
    const int* table = kind == 801 ? kCycle801 : kind == 10001 ? kHoles1 : kHoles2;
    StoreArguments(table, g_pattern.d, g_pattern.i, &g_pattern.s0, 1);
    g_pattern.pending = kind;
    g_resume = PatternResume{};
}

void BuildHolePattern() {
    PatternPointList& list = GetPatternPoints();
    list.count = 0;
    const double* d = g_pattern.d;
    const int32_t* i = g_pattern.i;
    const int32_t plane = PlaneCodeOfDigit(Digit(i[4], 0));
    if (g_pattern.pending == 10002) {
        CirclePatternRecord r;
        r.cx = d[10];
        r.cy = d[11];
        r.radius = d[12];
        r.start = d[2];
        const int thousands = Digit(i[1], 3);
        r.step = d[13];
        if (i[0] != 0 && (thousands == 1 || (thousands == 0 && Tiny(d[13])))) {
            r.step = 360.0 / i[0];
            if (d[2] < 0.0) r.step = -std::fabs(r.step);
        }
        r.count = i[0];
        r.planeCode = plane;
        BuildCirclePattern(r);
        return;
    }
    if (g_pattern.pending != 10001 && g_pattern.pending != 801) return;
    const bool line = g_pattern.pending == 10001;
    GridPatternRecord r;
    r.x0 = d[0];
    r.y0 = d[1];
    r.dx = line ? d[3] : 0.0;
    r.px = line ? d[4] : d[6];
    r.py = line ? 0.0 : d[7];
    r.angle = line ? d[2] : d[5];
    r.columns = static_cast<uint32_t>(std::max(0, line ? i[0] : i[5]));
    r.rows = line ? 1u : static_cast<uint32_t>(std::max(0, i[6]));
    r.shape = !line && Digit(i[1], 0) == 1 ? 1 : 0;
    r.planeCode = plane;
    BuildGridPattern(&r);
}

int PendingHolePattern() {
    // A paused pattern waits while the program its modal call entered runs.
    if (PatternPaused() && GetCallDepth() != g_resume.depth) return 0;
    return g_pattern.pending;
}

void RunHolePattern() {
    if (g_pattern.pending == 0) return;
    const bool resumed = PatternPaused();
    if (resumed && (GetCallDepth() != g_resume.depth || ReadAhead())) return;
    const int32_t from = resumed ? g_resume.next : 0;
    const int32_t kind = g_pattern.pending;
    g_pattern.pending = 0;
    g_resume = PatternResume{};
    if (ReadAhead()) {
        ResumePausedPattern();
        return;
    }
    const PatternPointList& list = GetPatternPoints();
    if (list.count <= from) {
        ResumePausedPattern();
        return;
    }
    const int depth = GetCallDepth();
    const int previous = ActivePlane();
    const int plane = PlaneOfPatternCode(list.planeCode);
    if (plane != 0 && plane != previous) SelectPlane(plane, nullptr, nullptr);
    // The hole positions are absolute whatever the distance mode.
    CoordinateState& coordinates = GetCoordinateState();
    const int keptDistance = coordinates.IncrementalMode;
    coordinates.IncrementalMode = 0;
    NcCommandDef* rapid = GetNcAddressTable().standard[kStdRapid];
    NcAddressGroup* g = FindAddressGroup(L'G');
    NcWordTable& table = GetNcWordTable();
    const auto slot = [&](int index) -> NcWordSlot& {
        return table.slots[NcWordSlotIndex(static_cast<wchar_t>(GetPlaneAxis(index) + 32))];
    };
    NcWordSlot& first = slot(0);
    NcWordSlot& second = slot(1);
    NcWordSlot& normal = slot(2);
    for (int32_t k = from; k < list.count && rapid != nullptr && rapid->handler != nullptr; ++k) {
        const PatternPoint& p = list.points[static_cast<size_t>(k)];
        for (int axis = 0; axis < 2; ++axis) {
            NcWordSlot& w = axis == 0 ? first : second;
            w.value = p.v[axis];
            w.setMark = 1;
            w.decimalPoint = 1;
            w.negative = p.v[axis] < 0.0 ? 1 : 0;
            NoteSetSlot(&w);
        }
        normal.setMark = 0;
        // The positioning makes the after-move call, where the modal cycle drills the hole.
        rapid->handler(g, rapid);
        // A program the call entered runs after this block: the next hole waits for its return.
        if (GetCallDepth() > depth && k + 1 < list.count) {
            g_pattern.pending = kind;
            g_resume.next = k + 1;
            g_resume.depth = depth;
            break;
        }
    }
    coordinates.IncrementalMode = keptDistance;
    if (ActivePlane() != previous) SelectPlane(previous, nullptr, nullptr);
    ResumePausedPattern();
}

void ResetSiemensCycles() {
    for (std::wstring& node : g_arguments.nodes)
        node.clear();
    g_arguments.count = 0;
    g_drilling = DrillingCycleRecord{};
    g_swivel = SwivelRecord{};
    g_swivelState = 0;
    g_pattern = HolePatternRecord{};
    g_resume = PatternResume{};
    g_paused.clear();
}

void FreeSiemensCycles() {
    g_arguments = CycleArguments{};
    g_paused.clear();
    PatternPointList& list = GetPatternPoints();
    list.points.clear();
    list.count = 0;
}

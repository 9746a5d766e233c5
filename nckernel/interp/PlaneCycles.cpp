#include "nckernel/interp/PlaneCycles.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/Planes.h"
#include "nckernel/cycles/DrillCycle.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/motion/CycleHelpers.h"
#include "nckernel/motion/MotionState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

PatternPointList g_patternPoints;

// Word ids of the plane table: first, second, normal axis, then the centre words.
constexpr int kXyAxes[6] = {L'X' - 32, L'Y' - 32, L'Z' - 32, L'I' - 32, L'J' - 32, L'K' - 32};
constexpr int kZxAxes[6] = {L'Z' - 32, L'X' - 32, L'Y' - 32, L'K' - 32, L'I' - 32, L'J' - 32};
constexpr int kYzAxes[6] = {L'Y' - 32, L'Z' - 32, L'X' - 32, L'J' - 32, L'K' - 32, L'I' - 32};

NcWordSlot& SlotOfId(int id) {
    return GetNcWordTable().slots[NcWordSlotIndex(static_cast<wchar_t>(id + 32))];
}

void WriteWord(NcWordSlot& slot, double value) {
    slot.value = value;
    slot.setMark = 1;
    slot.decimalPoint = 1;
    slot.negative = value < 0.0 ? 1 : 0;
    NoteSetSlot(&slot);
}

// Point (x, y) turned counter-clockwise by angle (radians) about (ox, oy).
void Turn(double& x, double& y, double ox, double oy, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double u = x - ox, v = y - oy;
    x = ox + u * c - v * s;
    y = oy + u * s + v * c;
}

void AddGridPoint(const GridPatternRecord& r, uint32_t row, uint32_t column, bool turn) {
    PatternPoint* p = NextPatternPoint();
    if (p == nullptr) return;
    p->v[0] = r.x0 + r.dx + column * r.px;
    p->v[1] = r.y0 + r.dy + row * r.py;
    p->v[2] = 0.0;
    if (turn) Turn(p->v[0], p->v[1], r.x0, r.y0, r.angle * std::numbers::pi / 180.0);
}

void StorePatternPlane(int32_t code) {
    g_patternPoints.planeCode = code == kPatternPlaneXY || code == kPatternPlaneZX || code == kPatternPlaneYZ
                                    ? code
                                    : PatternPlaneOf(ActivePlane());
}

bool Full() {
    return g_patternPoints.count >= kPatternPointLimit;
}

} // namespace

int GetPlaneAxis(int index) {
    if (index < 0 || index > 5) return 0;
    const int plane = ActivePlane();
    return plane == 11 ? kZxAxes[index] : plane == 13 ? kYzAxes[index] : kXyAxes[index];
}

int32_t PatternPlaneOf(int plane) {
    return plane == 11 ? kPatternPlaneZX : plane == 13 ? kPatternPlaneYZ : kPatternPlaneXY;
}

int PlaneOfPatternCode(int32_t code) {
    return code == kPatternPlaneXY ? 10 : code == kPatternPlaneZX ? 11 : code == kPatternPlaneYZ ? 13 : 0;
}

void RunPlaneCycle(const PlaneCycleRecord& record) {
    const int previous = ActivePlane();
    const int wanted = PlaneOfPatternCode(record.planeCode);
    if (wanted != 0) SelectPlane(wanted, nullptr, nullptr);
    // The engine reads the levels from the block's words; the block keeps its own words afterwards.
    NcWordSlot& normal = SlotOfId(GetPlaneAxis(2));
    NcWordSlot& r = SlotOfId(L'R' - 32);
    const NcWordSlot keptNormal = normal, keptR = r;
    WriteWord(normal, record.depth + record.surface);
    WriteWord(r, record.clearance + record.surface);
    DrillCycleRequest request;
    request.cycleNumber = record.cycleNumber;
    request.recordType = 95;
    request.returnMoveType = record.retractKind;
    request.dwell = record.dwellDepth / 60.0;
    RunDrillCycle(request);
    normal = keptNormal;
    r = keptR;
    if (wanted != 0 && previous != ActivePlane()) SelectPlane(previous, nullptr, nullptr);
}

void AccountPeckDrilling(const PlaneCycleRecord& record) {
    const double total = std::fabs(record.depth);
    const double plunge = std::fabs(record.plungeDepth);
    const double m0 = record.minimumPlunge;
    const double m = m0 >= 1e-10 ? m0 : record.decrement;
    const double d = std::fabs(record.decrement);
    constexpr long kMaxPecks = 100000;
    long counted = 0;
    if (plunge >= 1e-10) {
        double step = plunge, reached = plunge;
        while (total - reached > 1e-10 && counted < kMaxPecks) {
            if (m < step) step = m > step - d ? m : std::max(d, step - d);
            // A step that no longer advances would never reach the depth.
            if (!(step > 1e-10)) break;
            ++counted;
            reached += step;
        }
    }
    const long n = std::min<long>(std::max<long>(counted, record.chipBreaks), kMaxPecks);
    if (n < 2) return;
    const double a = static_cast<double>(n - 1) * record.retractPerBreak;
    double b = a, c = 0.0;
    if ((record.chipBreak & 1) == 0) {
        // The i-th retract goes back over every peck so far: b sums the running peck totals.
        b = 0.0;
        double reached = 0.0;
        for (long i = 0; i <= n - 2; ++i) {
            reached += std::max(m0, record.plungeDepth - static_cast<double>(i) * record.decrement);
            b += reached;
        }
        c = b - a;
    }
    double axis[3] = {};
    const int normal = GetPlaneAxis(2) - (L'X' - 32);
    const int index = normal >= 0 && normal < 3 ? normal : 2;
    const PathClassSettings& classes = GetPathClassSettings();
    const auto account = [&](int kind, int pathClass, double length) {
        axis[index] = length;
        AccountVirtualMove(kind, pathClass, axis[0], axis[1], axis[2], 0.0, 0.0, 0.0);
    };
    account(3, classes.feed, a);
    FeedRateState& feed = GetFeedRateState();
    const double keptFeed = feed.currentFeed;
    if (GetDrillCycleState().returnRate > 0.0) feed.currentFeed = GetDrillCycleState().returnRate;
    account(record.retractKind, classes.rapid, b);
    feed.currentFeed = keptFeed;
    account(5, classes.rapid, c);
    GetMoveTotals().dwellTime += static_cast<double>(n - 1) * record.dwellTop / 60.0;
}

PatternPointList& GetPatternPoints() {
    return g_patternPoints;
}

PatternPoint* NextPatternPoint() {
    PatternPointList& list = g_patternPoints;
    // A pattern beyond the limit is a mistyped count: its further points are dropped.
    if (Full()) return nullptr;
    if (static_cast<size_t>(list.count) >= list.points.size()) list.points.emplace_back();
    PatternPoint* p = &list.points[static_cast<size_t>(list.count)];
    *p = PatternPoint{};
    ++list.count;
    return p;
}

void BuildGridPattern(const GridPatternRecord* record) {
    if (record == nullptr || record->columns == 0) return;
    GridPatternRecord r = *record;
    if (r.rows == 0) r.rows = 1;
    const bool turn = std::fabs(r.angle) > 1e-10;
    if (r.shape == 1) {
        BuildFramePattern(r, turn);
    } else {
        for (uint32_t i = 0; i < r.rows && !Full(); ++i)
            for (uint32_t j = 0; j < r.columns && !Full(); ++j)
                AddGridPoint(r, i, i % 2 == 0 ? j : r.columns - 1 - j, turn);
    }
    StorePatternPlane(r.planeCode);
}

void BuildFramePattern(const GridPatternRecord& record, bool turn) {
    GridPatternRecord r = record;
    if (r.columns == 0) return;
    if (r.rows == 0) r.rows = 1;
    const uint32_t last = r.rows - 1, right = r.columns - 1;
    for (uint32_t j = 0; j < r.columns && !Full(); ++j)
        AddGridPoint(r, 0, j, turn);
    for (uint32_t i = 1; i + 1 < r.rows && !Full(); ++i)
        AddGridPoint(r, i, right, turn);
    // A single row is its own top row: it comes back the way it went.
    for (uint32_t j = r.columns; j-- > 0 && !Full();)
        AddGridPoint(r, last, j, turn);
    for (uint32_t i = r.rows >= 3 ? r.rows - 2 : 0; i >= 1 && r.rows >= 3 && !Full(); --i)
        AddGridPoint(r, i, 0, turn);
}

void BuildCirclePattern(const CirclePatternRecord& r) {
    for (int32_t i = 0; i < r.count && !Full(); ++i) {
        PatternPoint* p = NextPatternPoint();
        if (p == nullptr) break;
        const double a = (r.start + i * r.step) * std::numbers::pi / 180.0;
        p->v[0] = r.cx + r.radius * std::cos(a);
        p->v[1] = r.cy + r.radius * std::sin(a);
    }
    StorePatternPlane(r.planeCode);
}

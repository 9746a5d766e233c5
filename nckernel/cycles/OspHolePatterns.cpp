#include "nckernel/cycles/OspHolePatterns.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr long kOrigin = 248;
constexpr int kPairsMax = 10;
constexpr double kTiny = 1e-10;
constexpr double kCountMax = 65535.0;
constexpr double kPi = 3.14159265358979323846;
constexpr int kTypeLaa = 137, kTypeArc = 138, kTypeGrdx = 139, kTypeGrdy = 140, kTypeDgrdx = 141,
              kTypeDgrdy = 142, kTypeSqrx = 143, kTypeSqry = 144, kTypeBhc = 145;

OspPatternState g_state;
PatternStart g_start;

struct Pair {
    double step = 0.0;
    int32_t count = 0;
};

// The words of the pending pattern.
struct OspPatternWords {
    std::vector<Pair> pairs;
    double angle = 0.0; // LAA J, ARC J, BHC J (radians)
    double radius = 0.0;
    double i = 0.0, j = 0.0, q = 0.0, r = 0.0;
    int32_t k = 0, p = 0;
};

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

bool Given(wchar_t letter) {
    return Slot(letter).setMark != 0;
}

double Scaled(const NcWordSlot& w) {
    return w.decimalPoint ? w.value : w.value * GetNcMachineSettings().leastIncrement;
}

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

bool Fail(long code) {
    PostNcMessage(code, 0, kOrigin, 0);
    return false;
}

} // namespace

// X and U, Y and V, Z and W exclude each other.
bool CheckOspAxisPairs() {
    for (const auto& [basic, parallel] : {std::pair{L'X', L'U'}, std::pair{L'Y', L'V'}, std::pair{L'Z', L'W'}})
        if (Given(basic) && Given(parallel)) return Fail(-2526);
    return true;
}

namespace {

// A count word: magnitude above 1e-10 (with positiveOnly: the value itself) and at most 65535,
// truncated. A signed count is bounded either way: a huge negative one is no count either (it
// would not even fit the integer it is truncated to).
bool CountOf(double value, int32_t& count, bool positiveOnly = false) {
    if (!((positiveOnly ? value : std::fabs(value)) > kTiny) || !(std::fabs(value) <= kCountMax))
        return Fail(-2525);
    count = static_cast<int32_t>(std::trunc(value));
    return true;
}

// Each step word takes the first K after it and before the next step word (the last one: before
// position limit, or at the very next position when nextOnly).
bool ReadPairs(wchar_t stepLetter, bool scaleSteps, bool nextOnly, OspPatternWords& w) {
    std::vector<const NcWordSlot*> steps;
    for (const NcWordSlot* s = &Slot(stepLetter); s != nullptr && s->setMark != 0; s = s->next)
        steps.push_back(s);
    if (steps.empty() || steps.size() > kPairsMax) return Fail(-2526);
    for (size_t n = 0; n < steps.size(); ++n) {
        const NcWordSlot& s = *steps[n];
        Pair pair;
        pair.step = scaleSteps ? Scaled(s) : s.value;
        if (!(std::fabs(pair.step) > kTiny)) return Fail(-2525);
        const int32_t low = s.orderIndex;
        const bool last = n + 1 == steps.size();
        const int32_t high = last ? (nextOnly ? low + 2 : 11) : steps[n + 1]->orderIndex;
        pair.count = 1;
        for (const NcWordSlot* k = &Slot(L'K'); k != nullptr && k->setMark != 0; k = k->next) {
            if (k->orderIndex <= low || k->orderIndex >= high) continue;
            // A line or arc count is a number of holes: it cannot run backwards.
            if (!CountOf(Scaled(*k), pair.count, true)) return false;
            break;
        }
        w.pairs.push_back(pair);
    }
    return true;
}

bool ReadRadius(OspPatternWords& w) {
    if (!Given(L'I')) return true;
    w.radius = Scaled(Slot(L'I'));
    if (!(w.radius > kTiny)) return Fail(-2525);
    return true;
}

bool ReadWords(int type, OspPatternWords& w) {
    w = OspPatternWords{};
    if (!CheckOspAxisPairs()) return false;
    switch (type) {
    case kTypeLaa:
        if (!Given(L'J')) return Fail(-2526);
        w.angle = Radians(Slot(L'J').value);
        return ReadPairs(L'I', true, false, w);
    case kTypeArc:
        if (!ReadRadius(w)) return false;
        if (!Given(L'J')) return Fail(-2526);
        w.angle = Slot(L'J').value;
        return ReadPairs(L'Q', false, true, w);
    case kTypeBhc:
        if (!ReadRadius(w)) return false;
        if (Given(L'K') && !CountOf(Scaled(Slot(L'K')), w.k)) return false;
        if (!Given(L'J')) return Fail(-2526);
        w.angle = Radians(Slot(L'J').value);
        if (Given(L'K') && Slot(L'K').value < 0) w.angle = -w.angle;
        return true;
    default: {
        if (!Given(L'I') || !Given(L'J') || !Given(L'K') || !Given(L'P')) return Fail(-2526);
        w.i = Scaled(Slot(L'I'));
        w.j = Scaled(Slot(L'J'));
        if (!CountOf(Scaled(Slot(L'K')), w.k) || !CountOf(Slot(L'P').value, w.p)) return false;
        w.q = Given(L'Q') ? Scaled(Slot(L'Q')) : w.i / 2.0;
        w.r = Given(L'R') ? Scaled(Slot(L'R')) : w.j / 2.0;
        return true;
    }
    }
}

} // namespace

void OspPlaneAxes(int axes[3]) {
    switch (GetNcInterpreterState().plane) {
    case 11:
        axes[0] = 2, axes[1] = 0, axes[2] = 1;
        break;
    case 13:
        axes[0] = 1, axes[1] = 2, axes[2] = 0;
        break;
    default:
        axes[0] = 0, axes[1] = 1, axes[2] = 2;
        break;
    }
}

PatternStart ComputeOspPatternStart(bool writeRecord) {
    PatternStart start;
    int axes[3];
    OspPlaneAxes(axes);
    const double* now = GetNcPositionState().program;
    const bool incremental = GetCoordinateState().IncrementalMode != 0;
    for (int n = 0; n < 3; ++n) {
        const int a = axes[n];
        const wchar_t basic = static_cast<wchar_t>(L'X' + a);
        const wchar_t parallel = static_cast<wchar_t>(L'U' + a);
        start.letters[n] = basic;
        if (Given(basic)) {
            start.values[n] = Slot(basic).value + (incremental ? now[a] : 0.0);
            if (n < 2) start.named = true;
        } else if (Given(parallel)) {
            start.values[n] = Slot(parallel).value;
            start.letters[n] = parallel;
        } else {
            start.values[n] = now[a];
        }
    }
    if (writeRecord) PutOspPatternStartRecord(start);
    return start;
}

void PutOspPatternStartRecord(const PatternStart& start) {
    if (!start.named) return;
    int axes[3];
    OspPlaneAxes(axes);
    const double* now = GetNcPositionState().program;
    double point[3] = {now[0], now[1], now[2]};
    point[axes[0]] = start.values[0];
    point[axes[1]] = start.values[1];
    PutMotionRecord(403, point, 5, 2);
}

namespace {

// Holes in generation order, each through the stepping and omission rules.
class HoleRun {
public:
    // False once the one hole of a stepped call has run.
    bool Hole(double a, double b) {
        const int n = ++m_number;
        OspPatternState& s = g_state;
        if (s.nextHole >= 0 && s.nextHole != n) return true;
        if (std::find(s.omitted, s.omitted + s.omittedCount, n) != s.omitted + s.omittedCount) {
            if (s.nextHole > 0) ++s.nextHole;
            return true;
        }
        Emit(a, b);
        if (s.nextHole < 0) return true;
        s.nextHole = n + 1;
        return false;
    }

private:
    static void Emit(double a, double b) {
        for (int n = 0; n < 2; ++n) {
            NcWordSlot& w = Slot(g_start.letters[n]);
            w.value = n == 0 ? a : b;
            w.setMark = 1;
            w.decimalPoint = 1;
            NoteSetSlot(&w);
        }
        RunPendingModalHandler();
        for (int n = 0; n < 2; ++n)
            Slot(g_start.letters[n]).setMark = 0;
    }
    int m_number = 0;
};

void RunHoles(int type, const OspPatternWords& w) {
    const double s1 = g_start.values[0], s2 = g_start.values[1];
    HoleRun run;
    switch (type) {
    case kTypeLaa: {
        double d = 0.0;
        for (const Pair& p : w.pairs)
            for (int32_t c = 0; c < p.count; ++c) {
                d += p.step;
                if (!run.Hole(s1 + d * std::cos(w.angle), s2 + d * std::sin(w.angle))) return;
            }
        return;
    }
    case kTypeArc: {
        double a = w.angle;
        bool first = true;
        for (const Pair& p : w.pairs)
            for (int32_t c = 0; c < p.count; ++c) {
                if (!first) {
                    a += p.step;
                    if (std::fabs(a) > 360.0) a -= std::copysign(360.0, a);
                }
                first = false;
                if (!run.Hole(s1 + w.radius * std::cos(Radians(a)), s2 + w.radius * std::sin(Radians(a)))) return;
            }
        return;
    }
    case kTypeGrdx:
        for (int32_t j = 0; j <= w.p; ++j)
            for (int32_t l = 0; l <= w.k; ++l) {
                if (j == 0 && l == 0) continue;
                if (!run.Hole(s1 + ((j % 2) != 0 ? w.k - l : l) * w.i, s2 + j * w.j)) return;
            }
        return;
    case kTypeGrdy:
        for (int32_t j = 0; j <= w.k; ++j)
            for (int32_t l = 0; l <= w.p; ++l) {
                if (j == 0 && l == 0) continue;
                if (!run.Hole(s1 + j * w.i, s2 + ((j % 2) != 0 ? w.p - l : l) * w.j)) return;
            }
        return;
    case kTypeDgrdx:
        for (int32_t i = 0; i <= 2 * w.p + 1; ++i) {
            const bool odd = (i % 2) != 0;
            const double second = s2 + (i / 2) * w.j + (odd ? w.r : 0.0);
            for (int32_t l = 0; l <= w.k; ++l) {
                if (i == 0 && l == 0) continue;
                const double first = odd ? s1 + (w.k - l) * w.i + w.q : s1 + l * w.i;
                if (!run.Hole(first, second)) return;
            }
        }
        return;
    case kTypeDgrdy:
        for (int32_t i = 0; i <= 2 * w.k + 1; ++i) {
            const bool odd = (i % 2) != 0;
            const double first = s1 + (i / 2) * w.i + (odd ? w.q : 0.0);
            for (int32_t l = 0; l <= w.p; ++l) {
                if (i == 0 && l == 0) continue;
                const double second = odd ? s2 + (w.p - l) * w.j + w.r : s2 + l * w.j;
                if (!run.Hole(first, second)) return;
            }
        }
        return;
    case kTypeSqrx:
        for (int32_t i = 1; i <= w.k; ++i)
            if (!run.Hole(s1 + i * w.i, s2)) return;
        for (int32_t l = 1; l <= w.p; ++l)
            if (!run.Hole(s1 + w.k * w.i, s2 + l * w.j)) return;
        for (int32_t j = 1; j <= w.k; ++j)
            if (!run.Hole(s1 + (w.k - j) * w.i, s2 + w.p * w.j)) return;
        for (int32_t k = 1; k <= w.p - 1; ++k)
            if (!run.Hole(s1, s2 + (w.p - k) * w.j)) return;
        return;
    case kTypeSqry:
        for (int32_t i = 1; i <= w.p; ++i)
            if (!run.Hole(s1, s2 + i * w.j)) return;
        for (int32_t j = 1; j <= w.k; ++j)
            if (!run.Hole(s1 + j * w.i, s2 + w.p * w.j)) return;
        for (int32_t j = 1; j <= w.p; ++j)
            if (!run.Hole(s1 + w.k * w.i, s2 + (w.p - j) * w.j)) return;
        for (int32_t j = 1; j <= w.k - 1; ++j)
            if (!run.Hole(s1 + (w.k - j) * w.i, s2)) return;
        return;
    case kTypeBhc: {
        if (w.k == 0) return;
        double a = w.angle;
        for (int32_t i = 1; i <= std::abs(w.k); ++i) {
            if (!run.Hole(s1 + w.radius * std::cos(a), s2 + w.radius * std::sin(a))) return;
            a += 2.0 * kPi / w.k;
        }
        return;
    }
    default:
        return;
    }
}

// The holes the generator of a hole pattern runs for its words. A negative count empties its rows
// or sides rather than taking holes away, so the count is that of the holes actually laid: the
// stepping caller runs exactly this many.
int64_t HoleTotal(int type, const OspPatternWords& w) {
    const auto span = [](int64_t n) { return std::max<int64_t>(n, 0); }; // holes of a range 1..n
    // A grid of rows times holes per row, less its origin.
    const auto grid = [](int64_t rows, int64_t perRow) {
        return rows > 0 && perRow > 0 ? rows * perRow - 1 : 0;
    };
    const int64_t k = w.k, p = w.p;
    int64_t total = 0;
    switch (type) {
    case kTypeLaa:
    case kTypeArc:
        for (const Pair& pair : w.pairs)
            total += pair.count;
        break;
    case kTypeGrdx:
    case kTypeGrdy:
        total = grid(p + 1, k + 1);
        break;
    case kTypeDgrdx:
        total = grid(2 * p + 2, k + 1);
        break;
    case kTypeDgrdy:
        total = grid(2 * k + 2, p + 1);
        break;
    case kTypeSqrx:
        total = 2 * span(k) + span(p) + span(p - 1);
        break;
    case kTypeSqry:
        total = 2 * span(p) + span(k) + span(k - 1);
        break;
    default: // BHC
        total = std::abs(k);
        break;
    }
    return total;
}

void RunGenerator(int type) {
    OspPatternWords w;
    if (!ReadWords(type, w)) return;
    // Each count is at most 65535, and so is the whole pattern: a grid of two such counts would
    // otherwise run billions of holes.
    if (HoleTotal(type, w) > static_cast<int64_t>(kCountMax)) {
        Fail(-2525);
        return;
    }
    // The start comes from the pattern's own X, Y, Z (U, V, W) words, so it is taken before the
    // words go; later calls of a stepped pattern keep it.
    if (g_state.nextHole < 0 || g_state.nextHole == 1) g_start = ComputeOspPatternStart();
    // The modal cycle sees none of the pattern's own words.
    NcWordTable& table = GetNcWordTable();
    for (NcWordSlot& s : table.slots)
        s.setMark = 0;
    ForgetBlockSlotLists();
    GetCoordinateState().IncrementalMode = 0;
    RunHoles(type, w);
}

bool InArcMode() {
    const NcAddressTable& t = GetNcAddressTable();
    if (t.interpolationGroup < 0 || t.interpolationGroup >= kNcGModalGroups) return false;
    const NcCommandDef* d = t.gGroups[t.interpolationGroup].lastDef;
    if (d == nullptr || d->row < 0) return false;
    const int32_t code = NcCommandTable[d->row].code;
    return code == 5020 || code == 5021;
}

} // namespace

OspPatternState& GetOspPatternState() {
    return g_state;
}

void ResetOspPatternState() {
    g_state.patternType = 0;
    g_state.holeCount = -1;
    g_state.nextHole = -1;
    g_state.omittedCount = 0;
}

int RunOspPatternCommand() {
    OspPatternState& s = g_state;
    const int type = s.patternType;
    if (type == 0) {
        s.omittedCount = 0;
        return 1;
    }
    if (type == 135) {
        for (const NcWordSlot* r = &Slot(L'R'); r != nullptr && r->setMark != 0; r = r->next) {
            if (s.omittedCount >= kOspOmissionMax) break;
            const double n = std::trunc(Scaled(*r));
            if (std::fabs(n) < 2147483647.0) s.omitted[s.omittedCount++] = static_cast<int32_t>(n);
        }
        return 1;
    }
    if (type == 136) return 1;
    if (GetNcInterpreterState().radiusCompCode != 1441) {
        PostNcMessage(-2527, 0, kOrigin, 0);
        return 0;
    }
    if (InArcMode()) {
        PostNcMessage(-2528, 0, kOrigin, 0);
        return 0;
    }
    const int keptIncremental = GetCoordinateState().IncrementalMode;
    if (type >= 146 && type <= 151) s.nextHole = -1;
    if (type >= kTypeLaa && type <= kTypeBhc) RunGenerator(type);
    if (type >= 146 && type <= 151) RunOspMillingPattern(type);
    GetCoordinateState().IncrementalMode = keptIncremental;
    if (s.nextHole < 0) s.omittedCount = 0;
    return 1;
}

int CountOspPatternHoles() {
    const int type = g_state.patternType;
    if (type == 0) {
        g_state.omittedCount = 0;
        return 1;
    }
    if (type == 135) return 0;
    if (type >= 146 && type <= 151) return -1;
    if (type < kTypeLaa || type > kTypeBhc) return 1;
    OspPatternWords w;
    if (!ReadWords(type, w)) return 0;
    const int64_t total = HoleTotal(type, w);
    // A pattern the run refuses has no hole to step through.
    if (total > static_cast<int64_t>(kCountMax)) return 0;
    return static_cast<int>(total);
}

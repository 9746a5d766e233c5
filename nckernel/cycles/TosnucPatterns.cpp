// The Tosnuc point patterns: the definitions read and check the pattern's words and lay out its
// holes; the executor runs the modal fixed cycle at each hole (all at once, or one per call while a
// called program drills each hole) and returns to the start point afterwards.

#include "nckernel/cycles/TosnucPatterns.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/OspHolePatterns.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr double kTiny = 1e-10;
constexpr double kPi = 3.14159265358979323846;
constexpr int kPairsMax = 10;

enum Type : int32_t {
    kZigzag = 5590,
    kLaa = 5591,
    kLaa2 = 5592,
    kGrid = 5593,
    kArc = 5594,
    kArc2 = 5595,
    kBhc = 5596,
    kSquare = 5597,
};

TosnucPatternState g_pattern;

NcModalGroup* CycleGroup() {
    NcAddressTable& t = GetNcAddressTable();
    return t.cycleGroup > 0 && t.cycleGroup < kNcGModalGroups ? &t.gGroups[t.cycleGroup] : nullptr;
}

bool IsPointType(int32_t type) {
    return type >= kZigzag && type <= kSquare;
}

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

bool Given(wchar_t letter) {
    return Slot(letter).setMark != 0;
}

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The given words of a letter in block order (the first and its repetitions).
std::vector<const NcWordSlot*> Words(wchar_t letter, size_t max) {
    std::vector<const NcWordSlot*> out;
    for (const NcWordSlot* s = &Slot(letter); s != nullptr && s->setMark != 0 && out.size() < max; s = s->next)
        out.push_back(s);
    return out;
}

// Every word of the letter is taken by the pattern.
void Consume(uint32_t& consumed, wchar_t letter) {
    consumed |= 1u << (letter - L'A');
    for (NcWordSlot* s = &Slot(letter); s != nullptr && s->setMark != 0; s = s->next)
        s->setMark = 0;
}

void ConsumeAll(uint32_t letters) {
    uint32_t dummy = 0;
    for (int n = 0; n < 26; ++n)
        if (letters & (1u << n)) Consume(dummy, static_cast<wchar_t>(L'A' + n));
}

// A word error: the pattern is not defined.
int Refuse(const wchar_t* text, long detail) {
    SetMessageWordText(text);
    PostNcMessage(-2531, detail, 0, 0);
    ResetTosnucPatternState();
    return -1;
}

// The holes after the start, laid out by the pattern's walk.
class Walk {
public:
    Walk(const double start[2], int64_t total) : m_total(total) {
        m_cur[0] = start[0];
        m_cur[1] = start[1];
    }
    bool Done() const { return static_cast<int64_t>(m_holes.size()) >= m_total; }
    void Step(double first, double second) {
        m_step[0] = first;
        m_step[1] = second;
    }
    // Up to count holes, each one step (scaled by a and b) on from the last.
    void Line(int64_t count, double a, double b) {
        for (int64_t i = 0; i < count && !Done(); ++i) {
            m_cur[0] += m_step[0] * a;
            m_cur[1] += m_step[1] * b;
            m_holes.push_back({m_cur[0], m_cur[1]});
        }
    }
    // A hole on the circle round the start at angle (radians).
    void Arc(const double start[2], double radius, double angle) {
        if (Done()) return;
        m_holes.push_back({start[0] + radius * std::cos(angle), start[1] + radius * std::sin(angle)});
    }
    // The four segments of a zigzag, grid or square round repeated until every hole is laid.
    template <typename Round> void Rounds(Round round) {
        while (!Done()) {
            const size_t before = m_holes.size();
            round(*this);
            if (m_holes.size() == before) break; // a round without a hole would never end
        }
    }
    std::vector<std::array<double, 2>>& Holes() { return m_holes; }

private:
    int64_t m_total;
    double m_cur[2] = {};
    double m_step[2] = {};
    std::vector<std::array<double, 2>> m_holes;
};

struct Definition {
    int32_t type;
    long detail;
    NcCommandDef* def;
    uint32_t consumed = 0;
    int priority = -1;

    double Take(wchar_t letter) {
        const double v = Slot(letter).value;
        Consume(consumed, letter);
        return v;
    }
};

// The omission list: E words, each hole number from lower to 999, at most 30.
bool ReadOmissions(Definition& d, int lower, std::vector<int32_t>& omitted) {
    const std::vector<const NcWordSlot*> e = Words(L'E', kTosnucOmissionMax);
    for (size_t n = 0; n < e.size(); ++n) {
        const double v = std::trunc(e[n]->value);
        if (!(v < 1000 && v >= lower)) {
            Refuse(L"(E)", n == 0 ? 0x1000197 : 0x2000197);
            return false;
        }
        omitted.push_back(static_cast<int32_t>(v));
    }
    Consume(d.consumed, L'E');
    std::sort(omitted.begin(), omitted.end());
    return true;
}

// I/K or Q/K pairs, in block order.
bool ReadPairs(Definition& d, wchar_t stepLetter, bool distance, const wchar_t* mismatch,
               std::vector<std::pair<double, int64_t>>& pairs) {
    const std::vector<const NcWordSlot*> steps = Words(stepLetter, kPairsMax);
    const std::vector<const NcWordSlot*> counts = Words(L'K', kPairsMax);
    if (steps.size() != counts.size() || steps.empty()) {
        Refuse(mismatch, d.detail);
        return false;
    }
    for (size_t n = 0; n < steps.size(); ++n) {
        const double step = steps[n]->value;
        const double count = std::trunc(counts[n]->value);
        if (distance && !(step > kTiny)) {
            Refuse(L"(I)", d.detail);
            return false;
        }
        if (!(count >= 0 && count <= kTosnucPatternHolesMax)) {
            Refuse(L"(K)", d.detail);
            return false;
        }
        pairs.emplace_back(step, static_cast<int64_t>(count));
    }
    Consume(d.consumed, stepLetter);
    Consume(d.consumed, L'K');
    return true;
}

// A count word's magnitude, truncated; false when it is no usable count.
bool CountOf(double value, int64_t& count) {
    const double t = std::trunc(std::fabs(value));
    if (!(t <= kTosnucPatternHolesMax)) return false;
    count = static_cast<int64_t>(t);
    return true;
}

// The radius of an arc pattern: a negative I counts as 0, which is refused.
bool ReadRadius(Definition& d, double& radius) {
    radius = Given(L'I') ? std::max(0.0, d.Take(L'I')) : 0.0;
    if (!(radius > kTiny)) {
        Refuse(L"(I)", d.detail);
        return false;
    }
    return true;
}

int Define(int32_t type, NcAddressGroup*, NcCommandDef* def) {
    static const long kDetails[] = {399, 400, 401, 402, 403, 404, 405, 406};
    TosnucPatternState& p = g_pattern;
    BlockStepState& block = GetBlockStepState();
    if (RunMode() == 1204) return -1;
    // The block's own cycle does not run: the pattern's holes are its positions.
    block.motionPresent = 1;
    if (p.state >= 1 && p.state <= 3) {
        // The defining block read again (after a hole's called program): the pattern goes on.
        p.pendingType = type;
        ConsumeAll(p.consumed);
        return 0;
    }
    ResetTosnucPatternState();
    Definition d{type, kDetails[type - kZigzag], def};
    if (type == kZigzag || type == kGrid || type == kSquare) {
        d.priority = def != nullptr && def->FindOption(L"1") != 0 ? 0 : def != nullptr && def->FindOption(L"2") != 0 ? 1 : -1;
        if (d.priority < 0) return Refuse(L"(Priority Axis)", d.detail);
    }
    // The start: the plane's axis words, relative to the position in incremental mode.
    int axes[3];
    OspPlaneAxes(axes);
    const double* now = GetNcPositionState().program;
    const bool incremental = GetCoordinateState().IncrementalMode != 0;
    double start[3];
    bool startGiven = false;
    std::vector<int32_t> omitted;
    std::vector<std::array<double, 2>> holes;
    int64_t total = 0;
    double s2[2];
    const auto readStart = [&] {
        for (int n = 0; n < 3; ++n) {
            const wchar_t letter = static_cast<wchar_t>(L'X' + axes[n]);
            start[n] = now[axes[n]];
            if (!Given(letter)) continue;
            start[n] = d.Take(letter) + (incremental ? now[axes[n]] : 0.0);
            if (n < 2) startGiven = true;
        }
        s2[0] = start[0];
        s2[1] = start[1];
    };
    switch (type) {
    case kZigzag: {
        if (!Given(L'I')) return Refuse(L"(I)", d.detail);
        if (!Given(L'J')) return Refuse(L"(J)", d.detail);
        const double i = d.Take(L'I'), j = d.Take(L'J');
        int64_t k = 0, pc = 0;
        if (Given(L'K') && !CountOf(d.Take(L'K'), k)) return Refuse(L"(K)", 0x100018F);
        if (Given(L'P') && !CountOf(d.Take(L'P'), pc)) return Refuse(L"(P)", 0x100018F);
        if (d.priority == 1 && k == 0) return Refuse(L"(K)", 0x200018F);
        if (d.priority == 0 && pc == 0) return Refuse(L"(P)", 0x200018F);
        const double q = Given(L'Q') ? d.Take(L'Q') : 0.0;
        const double r = Given(L'R') ? d.Take(L'R') : 0.0;
        total = 2 * (pc + 1) * (k + 1) - 1;
        if (total > kTosnucPatternHolesMax) return Refuse(L"(K)", 0x100018F);
        if (!ReadOmissions(d, 0, omitted)) return -1;
        readStart();
        Walk w(s2, total);
        if (d.priority == 0)
            w.Rounds([&](Walk& x) {
                x.Step(i, 0), x.Line(k, 1, 0);
                x.Step(q, r), x.Line(1, 1, 1);
                x.Step(i, 0), x.Line(k, -1, 0);
                x.Step(q, j - r), x.Line(1, -1, 1);
            });
        else
            w.Rounds([&](Walk& x) {
                x.Step(0, j), x.Line(pc, 0, 1);
                x.Step(q, r), x.Line(1, 1, 1);
                x.Step(0, j), x.Line(pc, 0, -1);
                x.Step(i - q, r), x.Line(1, 1, -1);
            });
        holes = std::move(w.Holes());
        break;
    }
    case kLaa: {
        const double i = Given(L'I') ? d.Take(L'I') : 0.0;
        if (i < 0 || !(std::fabs(i) > kTiny)) return Refuse(L"(I)", d.detail);
        const double angle = Radians(Given(L'J') ? d.Take(L'J') : 0.0);
        int64_t k = 0;
        if (!Given(L'K') || !CountOf(Slot(L'K').value, k) || !(Slot(L'K').value > 0)) return Refuse(L"(K)", d.detail);
        d.Take(L'K');
        total = k;
        if (!ReadOmissions(d, 0, omitted)) return -1;
        readStart();
        Walk w(s2, total);
        w.Step(i * std::cos(angle), i * std::sin(angle));
        w.Line(k, 1, 1);
        holes = std::move(w.Holes());
        break;
    }
    case kLaa2: {
        std::vector<std::pair<double, int64_t>> pairs;
        if (!ReadPairs(d, L'I', true, L"(IK)", pairs)) return -1;
        const double angle = Radians(Given(L'J') ? d.Take(L'J') : 0.0);
        for (const auto& pr : pairs)
            total += pr.second;
        if (total > kTosnucPatternHolesMax) return Refuse(L"(K)", d.detail);
        readStart();
        Walk w(s2, total);
        for (const auto& [step, count] : pairs) {
            w.Step(step * std::cos(angle), step * std::sin(angle));
            w.Line(count, 1, 1);
        }
        holes = std::move(w.Holes());
        break;
    }
    case kGrid:
    case kSquare: {
        for (const auto& [letter, text] : {std::pair{L'I', L"(I)"}, std::pair{L'J', L"(J)"}, std::pair{L'P', L"(P)"},
                                           std::pair{L'K', L"(K)"}})
            if (!Given(letter)) return Refuse(text, d.detail);
        double i = d.Take(L'I'), j = d.Take(L'J');
        int64_t pc = 0, k = 0;
        if (!CountOf(d.Take(L'P'), pc) || pc == 0) return Refuse(L"(P)", d.detail);
        if (!CountOf(d.Take(L'K'), k) || k == 0) return Refuse(L"(K)", d.detail);
        if (!ReadOmissions(d, 0, omitted)) return -1;
        readStart();
        if (type == kGrid) {
            if (!incremental) {
                // In absolute mode I and J name the far corner.
                i -= start[0];
                j -= start[1];
            }
            total = std::min<int64_t>(pc * k - 1, kTosnucPatternHolesMax);
            Walk w(s2, total);
            w.Step(pc < 2 ? 0.0 : i / static_cast<double>(pc - 1), k < 2 ? 0.0 : j / static_cast<double>(k - 1));
            if (d.priority == 0)
                w.Rounds([&](Walk& x) {
                    x.Line(pc - 1, 1, 0);
                    x.Line(1, 0, 1);
                    x.Line(pc - 1, -1, 0);
                    x.Line(1, 0, 1);
                });
            else
                w.Rounds([&](Walk& x) {
                    x.Line(k - 1, 0, 1);
                    x.Line(1, 1, 0);
                    x.Line(k - 1, 0, -1);
                    x.Line(1, 1, 0);
                });
            holes = std::move(w.Holes());
        } else {
            total = std::min<int64_t>(2 * pc + 2 * k - 1, kTosnucPatternHolesMax);
            Walk w(s2, total);
            w.Step(i, j);
            if (d.priority == 0) {
                w.Line(k, 1, 0), w.Line(pc, 0, 1), w.Line(k, -1, 0), w.Line(pc, 0, -1);
            } else {
                w.Line(pc, 0, 1), w.Line(k, 1, 0), w.Line(pc, 0, -1), w.Line(k, -1, 0);
            }
            holes = std::move(w.Holes());
        }
        break;
    }
    case kArc:
    case kArc2:
    case kBhc: {
        double radius = 0.0;
        if (!ReadRadius(d, radius)) return -1;
        const double first = Radians(Given(L'J') ? d.Take(L'J') : 0.0);
        std::vector<std::pair<double, int64_t>> pairs; // angle steps (radians) and counts
        if (type == kArc) {
            const double q = Radians(Given(L'Q') ? d.Take(L'Q') : 0.0);
            int64_t k = 0;
            if (!Given(L'K') || !CountOf(Slot(L'K').value, k) || !(Slot(L'K').value > 0)) return Refuse(L"(K)", d.detail);
            d.Take(L'K');
            pairs.emplace_back(q, k);
        } else if (type == kBhc) {
            int64_t k = 0;
            const double kv = Given(L'K') ? Slot(L'K').value : 0.0;
            if (!CountOf(kv, k) || k == 0) return Refuse(L"(K)", d.detail);
            d.Take(L'K');
            pairs.emplace_back(2.0 * kPi / static_cast<double>(k) * (kv < 0 ? -1.0 : 1.0), k);
        } else {
            if (!ReadPairs(d, L'Q', false, L"(QK)", pairs)) return -1;
            for (auto& pr : pairs)
                pr.first = Radians(pr.first);
        }
        for (const auto& pr : pairs)
            total += pr.second;
        if (total > kTosnucPatternHolesMax) return Refuse(L"(K)", d.detail);
        if (type != kArc2 && !ReadOmissions(d, 1, omitted)) return -1;
        readStart();
        Walk w(s2, total);
        double angle = first;
        bool firstHole = true;
        for (const auto& [step, count] : pairs)
            for (int64_t n = 0; n < count; ++n) {
                // ARC2: the first hole stands at the start angle, each pair's step leads its holes.
                if (!firstHole) angle += step;
                firstHole = false;
                w.Arc(s2, radius, angle);
            }
        holes = std::move(w.Holes());
        break;
    }
    default:
        return -1;
    }
    p.keptIncremental = GetCoordinateState().IncrementalMode;
    GetCoordinateState().IncrementalMode = 0;
    if (NcModalGroup* cycle = CycleGroup()) {
        p.keptCycleHandler = cycle->lastHandler;
        p.keptCycleGroup = cycle->lastGroup;
        p.keptCycleDef = cycle->lastDef;
    }
    for (int n = 0; n < 3; ++n)
        p.start[n] = start[n];
    p.startGiven = startGiven;
    p.holes = std::move(holes);
    p.omitted = std::move(omitted);
    p.consumed = d.consumed;
    p.holeCount = static_cast<int32_t>(p.holes.size());
    p.holesDone = 0;
    p.state = 1;
    p.pendingType = type;
    return 0;
}

bool Omitted(int32_t hole) {
    return std::binary_search(g_pattern.omitted.begin(), g_pattern.omitted.end(), hole);
}

// The modal cycle at one hole: the plane's first two axis words, then the cycle.
void EmitHole(double first, double second) {
    int axes[3];
    OspPlaneAxes(axes);
    const double v[2] = {first, second};
    for (int n = 0; n < 2; ++n) {
        NcWordSlot& w = Slot(static_cast<wchar_t>(L'X' + axes[n]));
        w.value = v[n];
        w.setMark = 1;
        w.decimalPoint = 1;
        NoteSetSlot(&w);
    }
    RunPendingModalHandler();
    for (const wchar_t letter : {L'X', L'Y', L'Z'})
        Slot(letter).setMark = 0;
}

// All holes done: back to the start unless it was programmed or the return is off.
void Finish() {
    TosnucPatternState& p = g_pattern;
    if (!p.startGiven && !p.noReturn) {
        int axes[3];
        OspPlaneAxes(axes);
        double point[3];
        for (int n = 0; n < 3; ++n)
            point[axes[n]] = p.start[n];
        PutMotionRecord(403, point, 5, 2);
        SetProgramPosition(point[0], point[1], point[2]);
    }
    GetCoordinateState().IncrementalMode = p.keptIncremental;
    if (NcModalGroup* cycle = CycleGroup()) {
        cycle->lastHandler = p.keptCycleHandler;
        cycle->lastGroup = p.keptCycleGroup;
        cycle->lastDef = p.keptCycleDef;
    }
    GetBlockStepState().blockFlags |= 0x10;
    p.holesDone = -1;
}

} // namespace

TosnucPatternState& GetTosnucPatternState() {
    return g_pattern;
}

void ResetTosnucPatternState() {
    const bool noReturn = g_pattern.noReturn;
    g_pattern = TosnucPatternState{};
    g_pattern.noReturn = noReturn;
}

int CountTosnucLevels(double a, double b, double step, double& last) {
    last = 0.0;
    if (std::fabs(a - b) <= kTiny) return 1;
    if (a < b) return 0;
    // A step too small for the span would count for ever: such a span has no usable levels.
    if (!(step > kTiny) || !((a - b) / step < 100000.0)) return 0;
    last = step;
    int count = 1;
    for (;;) {
        a -= step;
        ++count;
        if (std::fabs(b - a) <= kTiny) break;
        if (b > a) {
            last = a + step - b;
            break;
        }
    }
    return count;
}

void RunTosnucPattern(int oneHole) {
    TosnucPatternState& p = g_pattern;
    if (!IsPointType(p.pendingType)) {
        ResetTosnucPatternState();
        return;
    }
    if (p.state == 0) return;
    if (p.state == 3) {
        Finish();
        return;
    }
    p.state = 2;
    if (!p.firstHoleDone) {
        p.firstHoleDone = true;
        if (p.startGiven && !Omitted(0)) {
            EmitHole(p.start[0], p.start[1]);
            if (oneHole) return;
        }
    }
    bool emitted = false;
    while (p.holesDone >= 0 && p.holesDone < p.holeCount) {
        const int32_t n = ++p.holesDone;
        if (Omitted(n)) continue;
        const std::array<double, 2>& h = p.holes[static_cast<size_t>(n - 1)];
        EmitHole(h[0], h[1]);
        emitted = true;
        if (oneHole && p.holesDone < p.holeCount) return;
        if (oneHole) break;
    }
    if (p.holesDone >= p.holeCount) {
        p.state = 3;
        // The end is a call of its own after a hole, whose called program runs first; a call that
        // only passed omitted holes drilled nothing to wait for, and no hole brings the block back.
        if (!oneHole || !emitted) Finish();
    }
}

void StepTosnucPatternForBlock(int oneHoleMode) {
    TosnucPatternState& p = g_pattern;
    if (p.pendingType == 0) return;
    if (oneHoleMode == 0) {
        RunTosnucPattern(0);
        p.pendingType = 0;
        RunTosnucPattern(0);
    } else {
        RunTosnucPattern(1);
        if (p.holesDone < 0 || p.holesDone > p.holeCount) {
            p.pendingType = 0;
            RunTosnucPattern(1);
        }
    }
    p.pendingType = 0;
}

int OnCmd_TOSNUC_PATTERN_ZIGZAG(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kZigzag, g, d);
}
int OnCmd_TOSNUC_PATTERN_LAA(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kLaa, g, d);
}
int OnCmd_TOSNUC_PATTERN_LAA2(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kLaa2, g, d);
}
int OnCmd_TOSNUC_PATTERN_GRID(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kGrid, g, d);
}
int OnCmd_TOSNUC_PATTERN_ARC(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kArc, g, d);
}
int OnCmd_TOSNUC_PATTERN_ARC2(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kArc2, g, d);
}
int OnCmd_TOSNUC_PATTERN_BHC(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kBhc, g, d);
}
int OnCmd_TOSNUC_PATTERN_SQUARE(NcAddressGroup* g, NcCommandDef* d) {
    return Define(kSquare, g, d);
}
int OnCmd_TOSNUC_PATTERN_RETSTART(NcAddressGroup*, NcCommandDef*) {
    g_pattern.noReturn = false;
    return 0;
}
int OnCmd_TOSNUC_PATTERN_NORETURN(NcAddressGroup*, NcCommandDef*) {
    g_pattern.noReturn = true;
    return 0;
}

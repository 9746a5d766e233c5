// The milling patterns of the OSP pattern statements: face milling (FMILR, FMILF), pocket milling
// (PMIL, PMILR) and milling round a rectangle from outside (RMILO) and inside (RMILI). Each expands
// into rapid and cutting moves of the machine's own move commands, level by level down to the floor.

#include "nckernel/cycles/OspHolePatterns.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kOrigin = 248;
constexpr double kTiny = 1e-10;
// A pattern that would need more moves than this is refused: tiny step-overs or depths of cut
// over a large area would run without end.
constexpr long kMovesMax = 200000;
constexpr int kFmilr = 146, kFmilf = 147, kPmil = 148, kPmilr = 149, kRmilo = 150, kRmili = 151;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

double Sign(double v) {
    return v < 0.0 ? -1.0 : 1.0;
}

bool Refuse(long code) {
    PostNcMessage(code, 0, kOrigin, 0);
    return false;
}

// A refusal that names the block.
void RefuseBlock(long code) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, kOrigin, 0);
}

struct OspMillingWords {
    double i = 0.0, j = 0.0, k = 0.0, p = 70.0, q = 0.0, r = 0.0, f = 0.0, plungeF = 0.0;
    bool qGiven = false, fGiven = false;
    double toolRadius = 0.0;
};

bool ReadOspMillingWords(OspMillingWords& w) {
    w = OspMillingWords{};
    if (!CheckOspAxisPairs()) return false;
    const NcWordSlot &i = Slot(L'I'), &j = Slot(L'J'), &k = Slot(L'K'), &p = Slot(L'P'), &q = Slot(L'Q'),
                     &r = Slot(L'R'), &d = Slot(L'D'), &f = Slot(L'F');
    if (i.setMark == 0 || j.setMark == 0 || r.setMark == 0 || d.setMark == 0) return Refuse(-2526);
    w.i = i.value;
    w.j = j.value;
    // An absent allowance is 0, and an allowance of nothing is the least one: so without Q a face
    // roughing or round milling always has an allowance above its depth of cut or wall stock.
    if (k.setMark != 0) w.k = k.decimalPoint ? k.value : k.value * GetNcMachineSettings().leastIncrement;
    if (std::fabs(w.k) <= kTiny) w.k = 1e-5;
    if (p.setMark != 0) w.p = p.value;
    // A step-over of nothing would never cross the area.
    if (!(w.p > kTiny && w.p <= 100.0)) return Refuse(-2526);
    w.qGiven = q.setMark != 0;
    if (w.qGiven) w.q = q.value;
    w.r = r.value;
    if (!(d.value >= 1.0 && d.value <= kToolOffsetCount)) return Refuse(-2526);
    const int n = static_cast<int>(d.value) - 1;
    const ToolOffsetTable& t = DiameterOffsetTable();
    w.toolRadius = t.geometry[n] + t.wear[n];
    if (f.setMark != 0) {
        w.fGiven = true;
        w.f = f.value;
        w.plungeF = 4.0 * f.value;
    }
    const bool finite = std::isfinite(w.i) && std::isfinite(w.j) && std::isfinite(w.k) && std::isfinite(w.q) &&
                        std::isfinite(w.r) && std::isfinite(w.toolRadius);
    if (!finite || !(w.toolRadius > kTiny)) return Refuse(-2526);
    return true;
}

// The patterns that cut level by level need a depth of cut that moves them on.
bool DepthOfCutValid(const OspMillingWords& w) {
    return !w.qGiven || w.q > kTiny || Refuse(-2526);
}

class Milling {
public:
    explicit Milling(const OspMillingWords& words) : w(words) {
        int axes[3];
        OspPlaneAxes(axes);
        const double* now = GetNcPositionState().program;
        const bool incremental = GetCoordinateState().IncrementalMode != 0;
        const bool zGiven = Slot(static_cast<wchar_t>(L'X' + axes[2])).setMark != 0;
        start = ComputeOspPatternStart(false);
        rLevel = w.r;
        zBottom = start.values[2];
        if (zGiven && incremental) {
            rLevel = w.r + now[axes[2]];
            zBottom = start.values[2] + w.r; // the start already holds Z + the current position
        }
        GetCoordinateState().IncrementalMode = 0;
        cur[0] = now[axes[0]];
        cur[1] = now[axes[1]];
        toolLevel = start.letters[2] == static_cast<wchar_t>(L'X' + axes[2]) ? now[axes[2]] : start.values[2];
        level = toolLevel;
        sI = Sign(w.i);
        sJ = Sign(w.j);
        r = w.toolRadius;
        width = 2.0 * r * w.p / 100.0;
    }

    // The levels the depth stepping will cut (one without a depth of cut).
    long Levels() const {
        if (!w.qGiven) return 1;
        const double final = zBottom + w.k;
        const double span = std::max(std::fabs(level - final), std::fabs(rLevel - final));
        const double n = span / w.q + 1.0;
        return n < static_cast<double>(kMovesMax) ? static_cast<long>(std::ceil(n)) : kMovesMax;
    }
    // False after -2526 when the pattern would need more moves than the budget; else the pattern
    // starts: its start record is written.
    bool Ready(double moves) {
        if (!(moves <= static_cast<double>(kMovesMax))) return Refuse(-2526);
        PutOspPatternStartRecord(start);
        return true;
    }

    // Moves; false once the move budget is spent (the pattern then stops with -2526).
    bool Rapid(double a, double b, bool keep = true) { return Plane(true, a, b, keep, -1.0); }
    bool Cut(double a, double b, double feed = -1.0) { return Plane(false, a, b, true, feed); }
    bool CutBy(double da, double db, double feed = -1.0) { return Cut(cur[0] + da, cur[1] + db, feed); }
    bool Third(bool rapid, double value, double feed = -1.0) {
        if (!Begin()) return false;
        Put(start.letters[2], value);
        Feed(feed);
        toolLevel = value;
        return Run(rapid);
    }
    bool RapidToR() { return toolLevel == rLevel || Third(true, rLevel); }
    // Rapid in one move to the pattern's leaving point above the floor.
    bool Leave() {
        if (!Begin()) return false;
        Put(start.letters[0], start.values[0] + (5.0 + r) * sI);
        Put(start.letters[1], start.values[1] + (5.0 + r) * sJ);
        Put(start.letters[2], zBottom + 5.0);
        return Run(true);
    }

    // The next level towards the floor (plus the allowance), entered at (a, b); false when the floor
    // has been reached.
    bool StepOspMillingDepth(double a, double b) {
        const double final = zBottom + w.k;
        const bool down = zBottom < rLevel;
        if (down ? !(level > final) : !(level < final)) return false;
        if (a != cur[0] || b != cur[1]) {
            if (!Rapid(a, b, down)) return false;
        }
        double next = w.qGiven ? (down ? level - w.q : level + w.q) : final;
        next = down ? std::max(next, final) : std::min(next, final);
        if (!Third(false, next, w.fGiven ? w.f : -1.0)) return false;
        level = next;
        return true;
    }

    const OspMillingWords& w;
    PatternStart start;
    double rLevel = 0.0, zBottom = 0.0, level = 0.0, toolLevel = 0.0;
    double cur[2] = {};
    double sI = 1.0, sJ = 1.0, r = 0.0, width = 0.0;
    bool exhausted = false;

private:
    bool Begin() {
        if (++m_moves > kMovesMax) {
            if (!exhausted) Refuse(-2526);
            exhausted = true;
            return false;
        }
        for (NcWordSlot& s : GetNcWordTable().slots)
            s.setMark = 0;
        ForgetBlockSlotLists();
        return true;
    }
    // The move handlers take no F word of their own: a feed of the pattern is put in force before
    // its move when it changes. Without an F word in the pattern block the feed in force stays
    // (no F0); the block's own F is in force when the pattern starts.
    void Feed(double feed) {
        if (!(feed >= 0.0) || !w.fGiven || feed == m_feed) return;
        ApplyCycleFeedWord(feed, true);
        m_feed = feed;
    }
    static void Put(wchar_t letter, double value) {
        NcWordSlot& s = Slot(letter);
        s.setMark = 1;
        s.decimalPoint = 1;
        s.value = value;
        NoteSetSlot(&s);
    }
    static bool Run(bool rapid) {
        NcAddressTable& t = GetNcAddressTable();
        NcCommandDef* d = t.standard[rapid ? kStdRapid : kStdCutting];
        if (d != nullptr && d->handler != nullptr) d->handler(FindAddressGroup(L'G'), d);
        return true;
    }
    bool Plane(bool rapid, double a, double b, bool keep, double feed) {
        if (!Begin()) return false;
        Put(start.letters[0], a);
        Put(start.letters[1], b);
        Feed(feed);
        if (keep) {
            cur[0] = a;
            cur[1] = b;
        }
        return Run(rapid);
    }
    long m_moves = 0;
    double m_feed = w.f;
};

// A count of passes that fits the move budget; -1 when it does not.
long Passes(double value) {
    if (!(value >= 0.0) || !(value < static_cast<double>(kMovesMax))) return -1;
    // A width of whole step-overs in decimal values (8.4 over 2.8) gives a quotient just above the
    // whole number: that is no further pass.
    return static_cast<long>(std::ceil(value - 1e-9));
}

// The passes of the face and pocket patterns run along axis `along` (0 first, 1 second).
struct Orientation {
    int along, across;
    double lengthAlong, lengthAcross, signAlong, signAcross;
};

Orientation Orient(const Milling& m) {
    const bool first = std::fabs(m.w.i) >= std::fabs(m.w.j);
    return first ? Orientation{0, 1, m.w.i, m.w.j, m.sI, m.sJ} : Orientation{1, 0, m.w.j, m.w.i, m.sJ, m.sI};
}

// A point given along and across the passes.
void Place(const Orientation& o, double along, double across, double& a, double& b) {
    double p[2];
    p[o.along] = along;
    p[o.across] = across;
    a = p[0];
    b = p[1];
}

void GenerateFace(int type) {
    OspMillingWords w;
    if (!ReadOspMillingWords(w)) return;
    if (type == kFmilr && w.k > w.q) {
        RefuseBlock(-2097);
        return;
    }
    if (!DepthOfCutValid(w)) return;
    Milling m(w);
    const Orientation o = Orient(m);
    const double sAlong = m.start.values[o.along], sAcross = m.start.values[o.across];
    const long n = Passes((std::fabs(o.lengthAcross) + 5.0) / m.width);
    if (n < 1) {
        Refuse(-2526);
        return;
    }
    if (!m.Ready(static_cast<double>(m.Levels()) * (2.0 * n + 3.0) + 2.0)) return;
    const double step = (o.lengthAcross + 5.0 * o.signAcross) / static_cast<double>(n);
    const double reach = type == kFmilr ? 5.0 : 5.0 + m.r;
    const double firstAcross = sAcross + step - m.r * o.signAcross;
    auto across = [&](long k) {
        if (k == 0) return firstAcross;
        return type == kFmilr ? firstAcross + k * step : sAcross + k * step;
    };
    double a, b;
    Place(o, sAlong - reach * o.signAlong, firstAcross, a, b);
    const double startA = a, startB = b;
    if (!m.Rapid(a, b) || !m.RapidToR()) return;
    while (m.StepOspMillingDepth(startA, startB)) {
        for (long k = 0; k < n; ++k) {
            if (k > 0) {
                Place(o, m.cur[o.along], across(k), a, b);
                if (!m.Cut(a, b)) return;
            }
            const bool out = k % 2 == 0;
            double end = out ? sAlong + o.lengthAlong + reach * o.signAlong : sAlong - reach * o.signAlong;
            if (type == kFmilr && k == n - 1) end += (out ? m.r : -m.r) * o.signAlong;
            Place(o, end, across(k), a, b);
            if (!m.Cut(a, b)) return;
        }
        if (!m.RapidToR()) return;
    }
}

void GeneratePocket() {
    OspMillingWords w;
    if (!ReadOspMillingWords(w)) return;
    const double e = w.k + 1.0;
    const double across = std::fabs(w.i) >= std::fabs(w.j) ? std::fabs(w.j) : std::fabs(w.i);
    if (across - 2.0 * (e + w.toolRadius) < 5.0) {
        RefuseBlock(-2096);
        return;
    }
    if (!DepthOfCutValid(w)) return;
    Milling m(w);
    const Orientation o = Orient(m);
    const long n = Passes((std::fabs(o.lengthAcross) - 2.0 * e) / m.width + 1.0);
    if (n < 2) {
        Refuse(-2526);
        return;
    }
    if (!m.Ready(static_cast<double>(m.Levels()) * (2.0 * n + 1.0) + 10.0)) return;
    const double s1 = m.start.values[0], s2 = m.start.values[1];
    const double first = s1 + (e + m.r) * m.sI, second = s2 + (e + m.r) * m.sJ;
    const double sAcross = o.along == 0 ? second : first;
    const double step = (o.lengthAcross - 2.0 * (w.k + m.r + 1.0)) / static_cast<double>(n - 1);
    const double vAlong = m.start.values[o.along];
    double a, b;
    if (!m.Rapid(first, second) || !m.RapidToR()) return;
    while (m.StepOspMillingDepth(first, second)) {
        for (long k = 0; k < n; ++k) {
            if (k > 0) {
                Place(o, m.cur[o.along], sAcross + k * step, a, b);
                if (!m.Cut(a, b)) return;
            }
            const double end = k % 2 == 0 ? vAlong + o.lengthAlong - (e + m.r) * o.signAlong
                                          : vAlong + (e + m.r) * o.signAlong;
            Place(o, end, sAcross + k * step, a, b);
            if (!m.Cut(a, b)) return;
        }
    }
    // The finishing round at the allowance.
    const double inset = w.k + m.r;
    if (!m.Rapid(first, second) || !m.CutBy(-m.sI, -m.sJ)) return;
    if (!m.Cut(m.cur[0], s2 + w.j - inset * m.sJ) || !m.Cut(s1 + w.i - inset * m.sI, m.cur[1])) return;
    if (!m.Cut(m.cur[0], s2 + inset * m.sJ) || !m.Cut(s1 + inset * m.sI, m.cur[1])) return;
    m.Leave();
}

void GenerateSpiralPocket() {
    OspMillingWords w;
    if (!ReadOspMillingWords(w)) return;
    const double ai = std::fabs(w.i), aj = std::fabs(w.j);
    const double u = std::min(ai, aj) - 2.0 * (w.toolRadius + w.k);
    if (u <= 5.0) {
        RefuseBlock(-2096);
        return;
    }
    if (!DepthOfCutValid(w)) return;
    Milling m(w);
    const long n = Passes(u / m.width + 1.0);
    if (n < 2) {
        Refuse(-2526);
        return;
    }
    if (!m.Ready(static_cast<double>(m.Levels()) * (4.0 * n + 2.0) + 4.0)) return;
    const double p = u / static_cast<double>(n - 1), pI = p * m.sI, pJ = p * m.sJ;
    const bool wide = ai >= aj;
    const bool odd = n % 2 != 0;
    const double s1 = m.start.values[0], s2 = m.start.values[1];
    double startA, startB, extraI, extraJ;
    if (wide) {
        startA = s1 + m.sI * (u / 2.0 + m.r) + w.k;
        startB = s2 + w.j / 2.0;
        extraI = (ai - aj) * m.sI;
        extraJ = 0.0;
    } else {
        startA = s1 + w.i / 2.0;
        startB = s2 + m.sJ * (u / 2.0 + m.r) + w.k * m.sI * m.sJ;
        extraI = 0.0;
        extraJ = (aj - ai) * m.sI;
    }
    if (!m.Rapid(startA, startB) || !m.RapidToR()) return;
    const long moves = odd ? 2 * n - 2 : 2 * n;
    while (m.StepOspMillingDepth(startA, startB)) {
        double a = 0.0, b = 0.0;
        for (long i = 0; i < moves; ++i) {
            const long j = i % 4;
            bool ok = true;
            if (wide) {
                if (j == 0) {
                    if (i == 0 && odd) ok = m.CutBy(extraI, 0.0);
                    if (ok && odd) {
                        ok = m.CutBy(pI, -pJ);
                        a += 2, b += 2;
                    }
                    ok = ok && m.CutBy(0.0, b * pJ);
                } else if (j == 1) {
                    ok = m.CutBy(-(a * pI + extraI), 0.0);
                } else if (j == 2) {
                    ok = m.CutBy(0.0, -b * pJ);
                } else {
                    if (!odd) {
                        ok = m.CutBy(-pI, -pJ);
                        a += 2, b += 2;
                    }
                    ok = ok && m.CutBy(a * pI + extraI, 0.0);
                }
            } else {
                if (j == 0 && i == 0 && odd) {
                    // The middle line of the spiral.
                    ok = m.CutBy(0.0, extraJ);
                } else if (j == 0) {
                    if (i == 0) b = 1;
                    if (!odd) {
                        ok = m.CutBy(pI, -pJ);
                        a += 2, b += 2;
                    }
                    ok = ok && m.CutBy(0.0, b * pJ + extraJ);
                } else if (j == 1) {
                    if (odd) {
                        ok = m.CutBy(pI, pJ);
                        a += 2, b += 2;
                    }
                    ok = ok && m.CutBy(-a * pI, 0.0);
                } else if (j == 2) {
                    ok = m.CutBy(0.0, -(b * pJ + extraJ));
                } else {
                    ok = m.CutBy(a * pI, 0.0);
                }
            }
            if (!ok) return;
        }
        if (!m.RapidToR()) return;
    }
    m.Leave();
}

void GenerateRoundOutside() {
    OspMillingWords w;
    if (!ReadOspMillingWords(w)) return;
    if (w.k > w.q) {
        RefuseBlock(-2097);
        return;
    }
    Milling m(w);
    const long rings = Passes((w.q - w.k) / m.width);
    if (rings < 0 || !m.Ready(8.0 * rings + 8.0)) {
        if (rings < 0) Refuse(-2526);
        return;
    }
    // No wall stock above the allowance is still one ring at the allowance.
    const long v = std::max(1L, rings);
    const double s = std::fabs(w.q - w.k) / static_cast<double>(v), sa = s * m.sI, sb = s * m.sJ;
    const double s1 = m.start.values[0], s2 = m.start.values[1];
    const double f0 = s1 + w.i + (w.k + m.r) * m.sI + (v - 1) * sa;
    const double h0 = s2 + w.j + (w.k + m.r) * m.sJ + (v - 1) * sb;
    const double g0 = s1 - w.k * m.sJ - m.r * m.sI - (v - 1) * sa;
    const double n0 = s2 - (w.k + m.r) * m.sJ - (v - 1) * sb;
    const bool wide = std::fabs(w.i) >= std::fabs(w.j);
    const double clear = w.q + 5.0 + m.r;
    if (wide ? !m.Rapid(s1 - clear * m.sI, n0) : !m.Rapid(g0, s2 - clear * m.sJ)) return;
    if (!m.RapidToR() || !m.Third(false, m.zBottom + w.k, w.plungeF)) return;
    long c = 0;
    for (long i = 0; i < 4 * v; ++i) {
        const long j = i % 4;
        const long next = i == 4 * v - 1 ? c : c + 1;
        bool ok;
        if (wide) {
            ok = j == 0   ? m.Cut(f0 - c * sa, m.cur[1], w.f)
                 : j == 1 ? m.Cut(m.cur[0], h0 - c * sb, w.f)
                 : j == 2 ? m.Cut(g0 + c * sa, m.cur[1], w.f)
                          : m.Cut(m.cur[0], n0 + next * sb, w.f);
        } else {
            ok = j == 0   ? m.Cut(m.cur[0], h0 - c * sb, w.f)
                 : j == 1 ? m.Cut(f0 - c * sa, m.cur[1], w.f)
                 : j == 2 ? m.Cut(m.cur[0], n0 + c * sb, w.f)
                          : m.Cut(g0 + next * sa, m.cur[1], w.f);
        }
        if (!ok) return;
        if (j == 3) c = next;
    }
}

void GenerateRoundInside() {
    OspMillingWords w;
    if (!ReadOspMillingWords(w)) return;
    const double r = w.toolRadius;
    if (w.q < w.k || std::min(std::fabs(w.i), std::fabs(w.j)) <= 2.0 * (r + w.q + 5.0)) {
        RefuseBlock(-2097);
        return;
    }
    Milling m(w);
    const long rings = Passes((w.q - w.k) / m.width);
    if (rings < 0 || !m.Ready(8.0 * rings + 10.0)) {
        if (rings < 0) Refuse(-2526);
        return;
    }
    const long v = std::max(1L, rings);
    const double s = std::fabs(w.q - w.k) / static_cast<double>(v), sa = s * m.sI, sb = s * m.sJ;
    const double h = (std::fabs(w.i) - 2.0 * (w.q + r)) * m.sI;
    const double g = (std::fabs(w.j) - 2.0 * (w.q + r)) * m.sJ;
    const double s1 = m.start.values[0], s2 = m.start.values[1];
    const double clear = w.q + 5.0 + r;
    if (!m.Rapid(s1 + clear * m.sI, s2 + clear * m.sJ) || !m.RapidToR()) return;
    if (!m.Third(false, m.zBottom + w.k, w.plungeF) || !m.CutBy(-5.0 * m.sI, -5.0 * m.sJ)) return;
    double a = 0.0, b = 0.0;
    for (long i = 0; i < 4 * v; ++i) {
        bool ok;
        switch (i % 4) {
        case 0:
            if (i < 4 * v - 5)
                ok = m.CutBy(0.0, -sb, w.f) && m.CutBy((a + 1) * sa + h, 0.0);
            else // the last ring's step carries no feed: a single ring runs at the plunge feed
                ok = m.CutBy(-sa, -sb) && m.CutBy((a + 2) * sa + h, 0.0);
            a += 2, b += 2;
            break;
        case 1:
            ok = m.CutBy(0.0, b * sb + g);
            break;
        case 2:
            ok = m.CutBy(-(a * sa + h), 0.0);
            break;
        default:
            ok = m.CutBy(0.0, -(b * sb + g));
            break;
        }
        if (!ok) return;
    }
    m.Leave();
}

} // namespace

void RunOspMillingPattern(int type) {
    switch (type) {
    case kFmilr:
    case kFmilf:
        GenerateFace(type);
        break;
    case kPmil:
        GeneratePocket();
        break;
    case kPmilr:
        GenerateSpiralPocket();
        break;
    case kRmilo:
        GenerateRoundOutside();
        break;
    case kRmili:
        GenerateRoundInside();
        break;
    default:
        break;
    }
}

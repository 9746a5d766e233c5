/*
 * Cuts a thread in many passes of growing depth, from the program position to the end point of the
 * block. The handlers at the end read the words and options into a Thread, check them as a whole
 * and hand it to RunPasses. RunPasses asks one of three pass routines for rough passes 1, 2, 3 and
 * so on until one returns 0, then for the allowance pass (0, not in the Seicos form) and the
 * finishing pass (-1). The pass routines share one PassState per cycle and depend on that order,
 * and they send their moves through CutPass. The two-block form keeps the first block's words in
 * the cycle record of the slot until the block with the end point arrives.
 */
#include "nckernel/cycles/LatheThreadCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/LatheContourRecorder.h"
#include "nckernel/cycles/LatheCycleRecord.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/MotionCommon.h"
#include "toolform/qxltoollib.h"

#include <cmath>

namespace {

// A thread whose X and Z distances both stay below this is not cut, though its record is still
// parked.
constexpr double kLeast = 0.001;
// Places in the cycle record for the words of the first and second block. kSecondU and kSecondW
// hold no distance, just a mark that an X or Z end has been given.
constexpr int kFirstP = 3, kFirstQ = 4, kSecondU = 5, kSecondW = 6, kSecondF = 10, kSecondP = 13, kSecondQ = 14,
              kFirstR = 15, kSecondR = 16;

enum class Form { Plain, TwoBlock, Seicos };

// Everything one threading cycle cuts with.
struct Thread {
    double x0 = 0, y0 = 0, z0 = 0;
    double xd = 0, zd = 0; // distances from the start to the thread end
    // Read from P in the Plain form alone: 1 and 3 feed along one flank, 2 and 4 alternate; 1 and
    // 2 shrink the infeed, 3 and 4 keep it constant.
    int method = 1;
    // The chamfer is a length in the Plain and two-block forms but a number of leads in the Seicos
    // form, which multiplies it by the lead when it cuts.
    double height = 0, firstDepth = 0, taper = 0, angle = 0, chamfer = 0, allowance = 0, minDepth = 0;
    int finishes = 1;
    double lead = 0;
    // Directions of travel, +1 or -1. Depth and height are unsigned and take sx; the taper carries
    // its own sign.
    double sx = 1, sz = 1;
};

// Depth sequence and pass bookkeeping of one cycle.
struct PassState {
    double last = 0.0; // last depth the depth routine returned
    bool halfStep = false, limitStep = false;
    // These link the passes: the last rough depth within the limit, that depth saved when roughing
    // ends, and the flank shift and signed depth that the finishing pass reuses.
    double previous = 0.0, lastRough = 0.0, shift = 0.0, previousSigned = 0.0;
    int passCount = 0;
};

// Total depth of rough pass n, to be called with n rising from 1, because the minimum infeed and
// the method 4 steps build on the depth returned before.
double ThreadInfeedDepth(PassState& st, const Thread& t, int n) {
    const double d = t.firstDepth, k = t.height, m = t.minDepth, f = t.allowance;
    if (n < 1) return 0.0;
    double r = 0.0;
    if (n == 1) {
        // The 0.7071 is the odd-pass formula below at n = 1: (sqrt(0) + sqrt(2)) / 2.
        r = t.method == 2 ? d * 0.7071067811865476 : d;
    } else if (t.method == 1 || t.method == 2) {
        // With d = 1, method 2 gives 0.707, 1.414, 1.707, 2: even passes follow the square root
        // and odd ones lie midway between their neighbours.
        if (t.method == 1 || n % 2 == 0)
            r = d * std::sqrt(static_cast<double>(n));
        else
            r = d * (std::sqrt(n - 1.0) + std::sqrt(n + 1.0)) / 2.0;
        // Keeps the infeed from falling below the minimum. With d = 0.5 and m = 0.1, pass 7 would
        // go from 1.2247 to 1.3229, a step of 0.098, so it becomes 1.3247.
        if (m > r - st.last) r = st.last + m;
    } else {
        r = n * d;
        // Method 4 splits the rest before the allowance in two. With d = 0.5, height 2 and
        // allowance 0.2 the depths are 0.5, 1.0, 1.5, then 1.65 (half the rest), 1.8 (the limit)
        // and 2.0, which ends the count in EmitThreadPass.
        if (t.method == 4 && (r > k - f || st.halfStep)) {
            if (!st.halfStep) {
                st.halfStep = true;
                r = st.last + (k - f - st.last) / 2.0;
            } else if (!st.limitStep) {
                st.limitStep = true;
                r = k - f;
            } else {
                st.halfStep = st.limitStep = false;
                r = k;
            }
        }
    }
    st.last = r;
    return r;
}

// Z shift that keeps an infeed of w on the flank: for a 60 degree angle and w = 1 it is 0.577.
double ShiftOf(const Thread& t, double w) {
    return std::tan(t.angle / 2.0 * 3.14159265358979323846 / 180.0) * w;
}

// The chamfer's share of the taper over the thread length, signed as the taper: the chamfer starts
// on the taper line whichever way the taper points against the X travel.
double ChamferTaper(const Thread& t, double c) {
    // A thread without Z travel has no length to spread the taper over, and the division would
    // fail.
    return std::fabs(t.zd) < 1e-10 ? 0.0 : c * t.taper / std::fabs(t.zd);
}

void Rapid(double x, double z, const Thread& t) {
    AxisMaskMove(nullptr, 0, x, t.y0, z, 0.0, 0.0, 0.0);
}
void Cut(double x, double z, const Thread& t) {
    AxisMaskMove(nullptr, kMoveLinear, x, t.y0, z, 0.0, 0.0, 0.0);
}

// Approach, thread cut with its chamfer, pull-out and return of one pass at depth v.
void CutPass(const Thread& t, double approachX, double approachZ, double v, double c, bool threading) {
    // The end point lies at full height, so a pass at depth v stays height - v short of it.
    // Starting at X 12 with xd = -2 and height 1, the end is 10, and v = 0.5 cuts at 12 - 0.5 - 2
    // + 1 = 10.5.
    const double vs = v * t.sx, ks = t.height * t.sx;
    NcInterpreterState& interp = GetNcInterpreterState();
    Rapid(approachX, approachZ, t);
    Rapid(t.x0 + vs + t.xd + t.taper - ks, approachZ, t);
    if (threading) interp.threadCuttingActive = 1;
    // The thread stops c before its Z end, and the next cut runs out c in both X and Z, a 45
    // degree chamfer. With c = 0 both cuts end at the same point.
    Cut(t.x0 + ChamferTaper(t, c) + vs + t.xd - ks, t.z0 + t.zd - c * t.sz, t);
    Cut(t.x0 + vs + t.xd - c * t.sx - ks, t.z0 + t.zd, t);
    if (threading) {
        // Cleared before the return moves, so that the thread flag covers just the two cuts.
        interp.threadCuttingActive = 0;
        if (interp.threadPhaseAngle > 1e-10) interp.threadPhaseAngle = 0.0;
    }
    Rapid(t.x0, t.z0 + t.zd, t);
    Rapid(t.x0, t.z0, t);
}

// Returns 1 when a pass was cut and 0 when the depth lies past the limit, which ends the roughing
// loop.
int EmitThreadPass(PassState& st, const Thread& t, int n) {
    const double limit = t.height - t.allowance;
    const bool oneFlank = t.method == 1 || t.method == 3;
    double v = 0.0, w = 0.0;
    if (n == 1) {
        // A trial run of the depth sequence finds the first pass number that is not cut. Method 3
        // with d = 0.5, height 2 and allowance 0.2 reaches 2.0 at j = 4, so passes 1 to 3 are cut.
        int j = 1;
        // A zero allowance never takes method 4 past the limit: the pass at the full height is the last.
        for (;; ++j) {
            const double depth = ThreadInfeedDepth(st, t, j);
            if (depth > limit || j >= kMaxLathePasses) break;
            if (depth >= t.height) {
                ++j;
                break;
            }
        }
        st.passCount = j;
        // The trial run has advanced the state. Clearing the flags and asking again for depth 1,
        // which also resets the last depth, makes the real passes repeat the counted sequence.
        st.halfStep = st.limitStep = false;
        v = w = ThreadInfeedDepth(st, t, 1);
        st.previous = v;
    } else if (n >= 2) {
        if (n >= st.passCount) {
            st.lastRough = st.previous;
            return 0;
        }
        v = ThreadInfeedDepth(st, t, n);
        // One-flank methods shift by the whole depth, alternating ones by the increment since the
        // pass before.
        w = oneFlank ? v : v - st.previous;
        if (v <= limit) st.previous = v;
    } else if (n == 0) {
        v = limit;
        w = oneFlank ? limit : limit - st.lastRough;
    } else {
        v = w = t.height;
    }
    if (n >= 0 && v > limit) {
        st.lastRough = st.previous;
        return 0;
    }
    double s = st.shift;
    // The finishing pass keeps the stored shift, so it follows the flank of the pass before it.
    if (n != -1) st.shift = s = ShiftOf(t, w);
    double ax = 0.0, az = 0.0;
    if (oneFlank) {
        ax = t.x0 + (n == -1 ? st.previousSigned : v * t.sx);
        az = t.z0 + s * t.sz;
    } else {
        // Alternation is counted back from the end: with passCount 6, passes 5, 3 and 1 run
        // unshifted and 4 and 2 shifted. The finishing pass is unshifted too.
        if (n == -1 || (n >= 1 && (st.passCount - n) % 2 != 0)) s = 0.0;
        ax = t.x0 + w * t.sz;
        az = t.z0 - s * t.sz;
    }
    CutPass(t, ax, az, v, t.chamfer, true);
    st.previousSigned = v * t.sx;
    return 1;
}

// Depths follow the square root of n with a minimum infeed, always along one flank; there is no
// trial count, so the first depth past the limit ends roughing.
int EmitThreadPass16T(PassState& st, const Thread& t, int n) {
    const double limit = t.height - t.allowance;
    double v = 0.0;
    if (n == 1) {
        v = t.firstDepth;
    } else if (n >= 2) {
        v = std::sqrt(static_cast<double>(n)) * t.firstDepth;
        if (v - st.previous < t.minDepth) v = st.previous + t.minDepth;
    } else if (n == 0) {
        v = limit;
    } else {
        v = t.height;
    }
    if (n >= 1) st.previous = v;
    if (n >= 0 && v > limit) return 0;
    double s = st.shift;
    if (n != -1) st.shift = s = ShiftOf(t, v);
    // The finishing passes approach at this depth, so the allowance pass has to run before them.
    if (n == 0) st.previousSigned = v * t.sx;
    const double ax = t.x0 + (n == -1 ? st.previousSigned : v * t.sx);
    CutPass(t, ax, t.z0 + s * t.sz, v, t.chamfer, true);
    return 1;
}

// Works without the allowance pass and leaves the thread flags alone; the finishing pass computes
// its own shift from the full height.
int EmitThreadPassSeicos(PassState& st, const Thread& t, int n) {
    const double limit = t.height - t.allowance;
    double v = 0.0;
    if (n == -1) {
        // The finishing pass takes the allowance the rough passes left: the thread's full height.
        v = t.height;
    } else {
        v = n == 1 ? t.firstDepth : std::sqrt(static_cast<double>(n)) * t.firstDepth;
        if (n >= 2 && v - st.last < t.minDepth) v = st.last + t.minDepth;
        st.last = v;
        if (v > limit) return 0;
    }
    const double c = t.chamfer * t.lead;
    CutPass(t, t.x0 + v * t.sx, t.z0 + ShiftOf(t, v) * t.sz, v, c, false);
    return 1;
}

void RunPasses(Form form, const Thread& t) {
    NcInterpreterState& interp = GetNcInterpreterState();
    BeginCycleFeed(t.lead, true);
    if (form != Form::Seicos) {
        const double spindle = GetNcInterpState().spindleSpeed;
        // Under feed per minute the lead is stored multiplied by the spindle speed: 1.5 at 1000
        // turns gives 1500. A standing spindle gives 0.
        interp.threadLead = spindle == 0.0 ? 0.0 : interp.feedPerRevolution ? t.lead : t.lead * spindle;
    }
    PassState st;
    const auto pass = [&](int n) {
        switch (form) {
        case Form::Plain:
            return EmitThreadPass(st, t, n);
        case Form::TwoBlock:
            return EmitThreadPass16T(st, t, n);
        default:
            return EmitThreadPassSeicos(st, t, n);
        }
    };
    // A tiny first depth under a large height would need passes without end.
    for (int n = 1; n <= kMaxLathePasses && pass(n) != 0; ++n) {
    }
    // The Seicos routine has no case for 0: it would take sqrt(0) and run a pass at depth zero.
    if (form != Form::Seicos) pass(0);
    const int finishes = form == Form::TwoBlock ? t.finishes : 1;
    for (int i = 0; i < finishes; ++i)
        pass(-1);
    EndCycleFeed();
    if (form == Form::Plain) interp.threadShiftAngle = 0.0;
}

bool DiameterMode() {
    return GetNcMachineSettings().lathe == 1;
}

double Word(wchar_t letter, double absent) {
    const NcWordSlot* w = MotionWord(letter);
    return w != nullptr ? ScaledCycleWord(*w) : absent;
}

// The distances from the start to the end point; false for X with U or Z with W.
bool ReadDistances(Thread& t) {
    const NcWordSlot *x = MotionWord(L'X'), *u = MotionWord(L'U'), *z = MotionWord(L'Z'), *w = MotionWord(L'W');
    if ((x != nullptr && u != nullptr) || (z != nullptr && w != nullptr)) return false;
    const double half = DiameterMode() ? 0.5 : 1.0;
    if (x != nullptr) t.xd = ScaledCycleWord(*x) * half - t.x0;
    if (u != nullptr) t.xd = ScaledCycleWord(*u) * half;
    if (z != nullptr) t.zd = ScaledCycleWord(*z) - t.z0;
    if (w != nullptr) t.zd = ScaledCycleWord(*w);
    t.sx = t.xd < 0.0 ? -1.0 : 1.0;
    t.sz = t.zd < 0.0 ? -1.0 : 1.0;
    return true;
}

Thread StartThread() {
    Thread t;
    const double* p = ProgramPosition();
    t.x0 = p[0], t.y0 = p[1], t.z0 = p[2];
    return t;
}

// False for a value that is not a number, so it can guard a cast to int.
bool InRange(double v, double low, double high) {
    return v >= low && v <= high;
}

// Cuts (when the end point is away from the start) and parks the record in the last-cycle slot.
void Finish(void** slot, tagLatheCycle* c, Form form, const Thread& t) {
    if (std::fabs(t.xd) >= kLeast || std::fabs(t.zd) >= kLeast) RunPasses(form, t);
    ParkLatheCycleRecord(slot, c);
}



// One block carries the whole cycle. Violations are gathered in ok and refused together, before a
// move is made or the shift angle is set.
int OneBlock(Form form, long location, NcCommandDef* def) {
    if (LatheCycleIdle()) return 0;
    void** slot = CncGetCycleData();
    if (slot == nullptr) return RefuseLatheCycleBlock(-2057, location);
    tagLatheCycle* c = NewLatheCycleRecord(slot, 76, location);
    if (c == nullptr) {
        ModalMotionSuppressed() = 1; // -100 posted
        return 0;
    }
    Thread t = StartThread();
    bool ok = ReadDistances(t);
    const bool plain = form == Form::Plain;
    if (plain) {
        const NcWordSlot* p = MotionWord(L'P');
        // Range-checked before the cast: a P from a variable can be any number.
        const double method = p != nullptr ? std::trunc(p->value) : 1.0;
        // 0 marks a method outside 1 to 4, which refuses the block below.
        t.method = InRange(method, 1.0, 4.0) ? static_cast<int>(method) : 0;
        ok = ok && t.method != 0;
    }
    const double q = Word(L'Q', 0.0);
    ok = ok && InRange(q, 0.0, 360.0);
    t.height = Word(L'K', 0.0);
    t.firstDepth = Word(L'D', 0.0);
    t.taper = Word(L'I', 0.0);
    t.angle = Word(L'A', plain ? CycleOptionNumber(def, 2) : 0.0);
    t.lead = Word(L'F', 0.0);
    const double option1 = CycleOptionNumber(def, 1);
    if (plain) {
        // Here the chamfer option is a length between 0.1 and 12.8 leads, for example 0.15 to 19.2
        // for a lead of 1.5. It is checked even when chamfering is switched off.
        ok = ok && option1 >= 0.1 * t.lead && option1 <= 12.8 * t.lead;
        t.chamfer = GetChamferingMode() == 1 ? option1 : 0.0;
        t.allowance = CycleOptionNumber(def, 3);
        t.minDepth = CycleOptionNumber(def, 4);
    } else {
        ok = ok && InRange(option1, 0.0, 12.8);
        t.chamfer = option1;
        // The options sit one number lower than in the Plain form, where number 2 is the default
        // angle.
        t.allowance = CycleOptionNumber(def, 2);
        t.minDepth = CycleOptionNumber(def, 3);
    }
    ok = ok && t.height > 0.0 && t.firstDepth > 0.0 && InRange(t.angle, 0.0, 120.0) && t.allowance >= 0.0 &&
         t.minDepth >= 0.0 && t.lead > 0.0;
    if (!ok) return RefuseLatheCycleBlock(-2059, location);
    if (plain) GetNcInterpreterState().threadShiftAngle = q;
    Finish(slot, c, form, t);
    return 0;
}

int TwoBlock(long location, NcCommandDef* def) {
    if (LatheCycleIdle()) return 0;
    void** slot = CncGetCycleData();
    if (slot == nullptr) return RefuseLatheCycleBlock(-2057, location);
    // An end point word makes this the second block; a block without one opens a new record and
    // causes no motion.
    const bool second = MotionWord(L'X') || MotionWord(L'Z') || MotionWord(L'U') || MotionWord(L'W');
    if (!second) {
        tagLatheCycle* c = NewLatheCycleRecord(slot, 76, location);
        if (c == nullptr) return 0;
        if (const NcWordSlot* p = MotionWord(L'P')) SetCycleParam(c, kFirstP, p->value);
        if (const NcWordSlot* q = MotionWord(L'Q')) SetCycleParam(c, kFirstQ, ScaledCycleWord(*q));
        if (const NcWordSlot* r = MotionWord(L'R')) SetCycleParam(c, kFirstR, ScaledCycleWord(*r));
        ModalMotionSuppressed() = 1;
        return 0;
    }
    tagLatheCycle* c = static_cast<tagLatheCycle*>(*slot);
    // Without a first block an empty record is made, and the cycle options stand in for the first
    // block's P and R.
    if (c == nullptr) {
        c = qxlCreateLatheCycle();
        if (c == nullptr) return RefuseLatheCycleBlock(-100, location);
        c->code = 76;
        *slot = c;
    }
    Thread t = StartThread();
    bool ok = true;
    if (MotionWord(L'X') || MotionWord(L'U')) {
        // A record that already holds an end for this axis refuses another one.
        ok = ok && c->paramSet[kSecondU] == 0;
        SetCycleParam(c, kSecondU, 1.0);
    }
    if (MotionWord(L'Z') || MotionWord(L'W')) {
        ok = ok && c->paramSet[kSecondW] == 0;
        SetCycleParam(c, kSecondW, 1.0);
    }
    // ReadDistances stands first so that it fills the distances even when ok is already false.
    ok = ReadDistances(t) && ok;
    t.height = Word(L'P', 0.0);
    t.firstDepth = Word(L'Q', 0.0);
    t.taper = Word(L'R', 0.0);
    SetCycleParam(c, kSecondP, t.height);
    SetCycleParam(c, kSecondQ, t.firstDepth);
    SetCycleParam(c, kSecondR, t.taper);
    const NcWordSlot* f = MotionWord(L'F');
    // Without F in the block, the value standing in the word table serves as the lead.
    t.lead = f != nullptr ? ScaledCycleWord(*f) : GetNcWordTable().slots[NcWordSlotIndex(L'F')].value;
    SetCycleParam(c, kSecondF, t.lead);
    if (c->paramSet[kFirstP]) {
        // P of the first block: finishing repetitions, chamfer in tenths of the lead, tool angle.
        const long p = std::lround(c->params[kFirstP]);
        // P21060 splits into 2 finishing passes, a chamfer of 10 tenths (1.0 lead) and an angle of
        // 60 degrees.
        t.finishes = static_cast<int>(p / 10000);
        const double chamfer = static_cast<double>((p / 100) % 100) * 0.1;
        t.angle = static_cast<double>(p % 100);
        // The largest two-digit chamfer is 9.9; the bound of 9.91 leaves room for rounding.
        ok = ok && t.finishes < 100 && InRange(chamfer, 0.0, 9.91);
        t.chamfer = GetChamferingMode() == 1 ? chamfer * t.lead : 0.0;
    } else {
        // A count beyond the pass bound (or not a number) is a range violation, not a cast.
        const double repeats = CycleOptionNumber(def, 4);
        ok = ok && repeats <= kMaxLathePasses;
        // A count outside the range becomes 0 and is never cast; one above the bound has already
        // cleared ok.
        t.finishes = repeats >= 1.0 && repeats <= kMaxLathePasses ? static_cast<int>(repeats) : 0;
        t.angle = CycleOptionNumber(def, 2);
        t.chamfer = CycleOptionNumber(def, 1);
    }
    t.allowance = c->paramSet[kFirstR] ? c->params[kFirstR] : CycleOptionNumber(def, 3);
    t.minDepth = CycleParam(c, kFirstQ);
    ok = ok && t.height > 0.0 && t.firstDepth > 0.0 && InRange(t.angle, 0.0, 80.0) && t.allowance >= 0.0 &&
         t.minDepth >= 0.0 && t.lead > 0.0;
    if (!ok) {
        // The end point of a refused block is no end point of the cycle: the corrected second
        // block after it gives its own with the first block's words.
        c->paramSet[kSecondU] = c->paramSet[kSecondW] = 0;
        return RefuseLatheCycleBlock(-2059, location);
    }
    Finish(slot, c, Form::TwoBlock, t);
    return 0;
}

} // namespace

// The number given by each handler goes into the new record and into refusals, and tells the three
// variants apart.
int OnCmd_L_CYCLE76(NcAddressGroup*, NcCommandDef* def) {
    return OneBlock(Form::Plain, 201, def);
}
int OnCmd_L_CYCLE76_16T(NcAddressGroup*, NcCommandDef* def) {
    return TwoBlock(200, def);
}
int OnCmd_L_CYCLE76_SEICOS(NcAddressGroup*, NcCommandDef* def) {
    return OneBlock(Form::Seicos, 202, def);
}

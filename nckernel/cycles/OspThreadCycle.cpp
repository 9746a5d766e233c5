#include "nckernel/cycles/OspThreadCycle.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/cycles/LatheCycleRecord.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionCommon.h"

#include <cmath>
#include <cwchar>
#include <vector>

namespace {

constexpr double kTol = 0.001;
constexpr double kPi = 3.14159265358979323846;
constexpr long kMissing = -2058, kRange = -2059;
// The infeed list holds this many positions; a plan that needs more is refused.
constexpr size_t kMaxInfeeds = 500;

enum class Infeed { Single, Zigzag };
enum class Depth { Halving, Constant, Area751, Area752 };

double Radians(double degrees) {
    return degrees * kPi / 180.0;
}

// The flank's run per unit of depth for the thread angle b: 1 / tan((180 - b) / 2).
double FlankRun(double b) {
    return 1.0 / std::tan(Radians((180.0 - b) / 2.0));
}

// The infeed pattern and depth mode of the block's M codes: the last one of each group wins.
void ReadMCodes(Infeed& infeed, Depth& depth, bool& areaMode) {
    infeed = Infeed::Single;
    depth = Depth::Halving;
    areaMode = false;
    int32_t infeedAt = -0x7fffffff, depthAt = -0x7fffffff;
    for (const NcWordSlot* m = &GetNcWordTable().slots[NcWordSlotIndex(L'M')]; m != nullptr && m->setMark != 0;
         m = m->next) {
        const double v = m->value;
        if ((v == 32.0 || v == 33.0 || v == 34.0) && m->orderIndex >= infeedAt) {
            infeedAt = m->orderIndex;
            infeed = v == 33.0 ? Infeed::Zigzag : Infeed::Single;
        }
        if ((v == 73.0 || v == 74.0 || v == 75.0) && m->orderIndex >= depthAt) {
            depthAt = m->orderIndex;
            depth = v == 74.0 ? Depth::Constant : Depth::Halving;
            areaMode = v == 75.0;
        }
    }
}

// Builds the infeed positions, descending from the crest m toward the last rough position l over
// the budget q in steps of c. False when the plan would overflow the list (a step far too small for
// the budget, or no step at all where one is needed).
class InfeedPlan {
public:
    std::vector<double> at;

    bool Add(double x) {
        if (!std::isfinite(x) || at.size() >= kMaxInfeeds) return false;
        at.push_back(x);
        return true;
    }
    // Whole steps of c in q, or a count past the list when c cannot reach the end.
    static double Steps(double q, double c) {
        if (!(c > 0.0)) return q >= kTol ? 1e300 : 0.0;
        // A budget of whole decimal steps (0.6 in steps of 0.2) gives a binary quotient just short
        // of the whole number: a rest within 1e-10 of a step is one more step.
        double n = std::floor(q / c);
        if (n <= static_cast<double>(kMaxInfeeds))
            while ((n + 1.0) * c <= q + 1e-10)
                n += 1.0;
        return n;
    }

    bool Build(Infeed infeed, Depth depth, double m, double l, double q, double c) {
        at.clear();
        const double n = Steps(q, c);
        if (n > static_cast<double>(kMaxInfeeds)) return false;
        const int whole = static_cast<int>(n);
        const double rest = q - n * c;
        if (infeed == Infeed::Single) {
            switch (depth) {
            case Depth::Halving:
                if (whole > 0) {
                    for (int k = 1; k <= whole - 1; ++k)
                        if (!Add(m - k * c)) return false;
                    if (rest >= kTol && !Add(m - (whole - 1) * c - rest)) return false;
                    return Add(l + c / 2) && Add(l + c / 4) && Add(l + c / 8) && Add(l);
                }
                for (const double f : {0.5, 0.25, 0.125})
                    if (q - c * f >= kTol && !Add(l + c * f)) return false;
                return Add(l);
            case Depth::Constant:
                for (int k = 1; k <= whole; ++k)
                    if (!Add(m - k * c)) return false;
                return rest >= kTol ? Add(l) : true;
            case Depth::Area751:
                return SquareRootSteps(m, l, q, c, 1);
            case Depth::Area752:
                if (q - c < kTol) return Add(l);
                return Add(m - c) && SquareRootSteps(m, l, q, c, 2);
            }
            return false;
        }
        switch (depth) {
        case Depth::Halving:
            if (whole == 0) {
                for (const double f : {0.625, 0.25, 0.125})
                    if (q - c * f >= kTol && !Add(l + c * f)) return false;
                return Add(l);
            } else {
                const int g = whole > 2 ? whole - 2 : 0;
                for (int k = 1; k <= g; ++k)
                    if (!Add(m - k * c)) return false;
                const double a = m - g * c;
                if (whole > 1 || rest >= kTol) {
                    const double e = whole > 1 ? (rest + c) / 2 : rest / 2;
                    if (!Add(a - e) || !Add(a - 2 * e)) return false;
                }
                return Add(l + 5 * c / 8) && Add(l + c / 4) && Add(l + c / 8) && Add(l);
            }
        case Depth::Constant:
            for (int k = 1; k <= whole; ++k)
                if (!Add(m - k * c)) return false;
            return rest >= kTol ? Add(l + rest / 2) && Add(l) : true;
        case Depth::Area751: {
            double previous = 0.0;
            for (int k = 2;; k += 2) {
                const double t = c * std::sqrt(static_cast<double>(k));
                if (!(q - t >= kTol)) break;
                if (!Add(m - (t + previous) / 2) || !Add(m - t)) return false;
                previous = t;
            }
            return Add(m - (q + previous) / 2) && Add(l);
        }
        case Depth::Area752: {
            if (q - 2 * c < kTol) return Add((l + m) / 2) && Add(l);
            if (!Add(m - c) || !Add(m - 2 * c)) return false;
            double s = 2 * c;
            for (;;) {
                const double u = (std::sqrt(4 * s * s + 36 * c * c) - 2 * s) / 6;
                if (u < kTol) {
                    // The area steps have shrunk below the resolution: no rough pass at all.
                    at.clear();
                    return true;
                }
                s += 2 * u;
                if (q - s >= kTol) {
                    if (!Add(m - s + u) || !Add(m - s)) return false;
                } else {
                    return Add((l + at.back()) / 2) && Add(l);
                }
            }
        }
        }
        return false;
    }

private:
    // m - c sqrt(k) for k = first, first + 1, ... while within the budget, then l.
    bool SquareRootSteps(double m, double l, double q, double c, int first) {
        if (!(c > 0.0)) return false;
        for (int k = first;; ++k) {
            const double t = c * std::sqrt(static_cast<double>(k));
            if (!(q - t >= kTol)) break;
            if (!Add(m - t)) return false;
        }
        return Add(l);
    }
};

struct ThreadWords {
    double x0 = 0, y0 = 0, z0 = 0;
    double x = 0, z = 0; // X halved
    double taper = 0;
    double angle = 0;            // thread angle B
    double depth = 0, height = 0; // D and H, halved for G71
    double allowance = 0;         // U (G71, halved) or W (G72)
    bool finish = false;
    double chamfer = 0;
};

bool Given(wchar_t letter) {
    return MotionWord(letter) != nullptr;
}
double Value(wchar_t letter) {
    const NcWordSlot* w = MotionWord(letter);
    return w != nullptr ? w->value : 0.0;
}

int Refuse(long code, long location) {
    PostLatheCycleMessage(code, location);
    return 0;
}

// The depth mode of M75 from option word 1; 0 with the mode set, else the message code.
long AreaMode(const NcCommandDef* def, double height, double allowance, double depth, Depth& mode) {
    const wchar_t* option = def != nullptr ? def->options[0] : L"";
    if (option[0] == 0) return kMissing;
    if (std::wcscmp(option, L"3") == 0) {
        const double area = height * height - (height - allowance) * (height - allowance);
        mode = area > depth * depth ? Depth::Area752 : Depth::Area751;
        return 0;
    }
    if (std::wcscmp(option, L"4") == 0) {
        mode = Depth::Area752;
        return 0;
    }
    return kRange;
}

// The words both forms share; the depth words are halved when half is 0.5.
long ReadThreadWords(ThreadWords& t, wchar_t taperLetter, wchar_t allowanceLetter, double half) {
    const double* p = ProgramPosition();
    t.x0 = p[0], t.y0 = p[1], t.z0 = p[2];
    for (const wchar_t letter : {L'X', L'Z', L'D', L'H'})
        if (!Given(letter)) return kMissing;
    for (const wchar_t letter : {L'X', L'Z', L'D', L'H', L'A', L'I', L'K', L'B', L'U', L'W', L'L'})
        if (Given(letter) && !std::isfinite(Value(letter))) return kRange;
    t.x = Value(L'X') * 0.5;
    t.z = Value(L'Z');
    t.depth = Value(L'D') * half;
    t.height = Value(L'H') * half;
    t.angle = Value(L'B');
    if (!(t.angle >= 0.0 && t.angle < 180.0)) return kRange;
    if (Given(L'A') && Given(taperLetter)) return kRange;
    t.taper = Given(taperLetter) ? Value(taperLetter) : 0.0;
    if (t.depth < 0.0 || t.height < 0.0) return kRange;
    t.finish = Given(allowanceLetter);
    t.allowance = Value(allowanceLetter) * half;
    if (t.allowance < 0.0 || t.height < t.allowance) return kRange;
    return 0;
}

// The angle A brought into [0, 360) and written back to its word.
double NormalisedAngle() {
    NcWordSlot* a = MotionWord(L'A');
    const double v = a->value - 360.0 * std::floor(a->value / 360.0);
    a->value = v;
    return v;
}

bool Near(double v, double target) {
    return std::fabs(v - target) < kTol;
}

constexpr int kRapid = 0;

struct Cycle {
    ThreadWords t;
    Infeed infeed = Infeed::Single;
    Depth depth = Depth::Halving;
};

long PlanOf(Cycle& cy, const NcCommandDef* def, InfeedPlan& plan, double crest, double last) {
    bool area = false;
    ReadMCodes(cy.infeed, cy.depth, area);
    const ThreadWords& t = cy.t;
    if (area)
        if (const long code = AreaMode(def, t.height, t.allowance, t.depth, cy.depth)) return code;
    if (cy.depth == Depth::Area752 && t.angle < 0.0001) return kRange;
    if (!plan.Build(cy.infeed, cy.depth, crest, last, t.height - t.allowance, t.depth)) return kRange;
    return 0;
}

// One block after normalising, in the thread's own axes: the depth runs along X for G71 and along Z
// for G72, the thread along the other axis; depth0/run0 is the start, the thread is cut from run0
// toward runEnd below it, and the root lies below depth0.
struct Normalised {
    bool depthIsX = true;
    double depth0 = 0, run0 = 0, y = 0;
    double root = 0, runEnd = 0;
    bool mirrorDepth = false, mirrorRun = false;
};

// Plans the infeeds and emits every pass, mirrored back about the start where it was normalised.
int CutThread(const ThreadWords& t, Cycle& cy, const NcCommandDef* def, const Normalised& n, long location) {
    const bool chamfering = GetChamferingMode() == 1;
    double chamfer = 0.0;
    if (chamfering) chamfer = Given(L'L') ? Value(L'L') : t.height * FlankRun(t.angle);
    const double crest = n.root + t.height, last = n.root + t.allowance;
    InfeedPlan plan;
    if (const long code = PlanOf(cy, def, plan, crest, last)) return Refuse(code, location);

    const auto move = [&](int kind, double depth, double run) {
        if (n.mirrorDepth) depth = 2 * n.depth0 - depth;
        if (n.mirrorRun) run = 2 * n.run0 - run;
        if (n.depthIsX)
            EmitMove(kind, depth, n.y, run, 0.0, 0.0, 0.0);
        else
            EmitMove(kind, run, n.y, depth, 0.0, 0.0, 0.0);
    };
    const double length = n.run0 - n.runEnd, slope = t.taper / length, chamferStart = n.runEnd + chamfer;
    const double t1 = chamfering ? (length - chamfer) * slope : t.taper;
    const double pull = t.taper + n.root + t.height; // crest level at the end
    const auto pass = [&](double at, double start, double csDepth, double csRun, double peDepth) {
        move(kRapid, n.depth0, start);
        move(kRapid, at, start);
        move(kMoveLinear, csDepth, csRun);
        move(kMoveLinear, peDepth, n.runEnd);
        if (n.depth0 - peDepth >= kTol) move(kRapid, n.depth0, n.runEnd);
        move(kRapid, n.depth0, n.run0);
    };
    for (const double at : plan.at) {
        // With a thread angle each pass starts shifted along the flank.
        const double start = t.angle >= 0.0001 ? n.run0 + (at - last) * FlankRun(t.angle) : n.run0;
        if (chamfering) {
            pass(at, start, at + t1, chamferStart + (start - n.run0), at - last + pull);
        } else {
            const double end = at + (start - n.runEnd) * slope;
            pass(at, start, end, n.runEnd, end);
        }
    }
    if (t.finish) pass(n.root, n.run0, n.root + t1, chamferStart, pull);
    return 0;
}

int Longitudinal(NcCommandDef* def) {
    constexpr long kLocation = 183;
    ModalMotionSuppressed() = 1;
    if (LatheCycleIdle()) return 0;
    Cycle cy;
    ThreadWords& t = cy.t;
    long code = ReadThreadWords(t, L'I', L'U', 0.5);
    if (code == 0 && Given(L'A')) {
        const double a = NormalisedAngle();
        if (Near(a, 90.0) || Near(a, 270.0))
            code = kRange;
        else
            t.taper = std::tan(Radians(180.0 - a)) * (t.z0 - t.z);
    }
    if (code != 0) return Refuse(code, kLocation);
    Normalised n{true, t.x0, t.z0, t.y0, t.x, t.z};
    if (std::fabs(t.z0 - t.z) < kTol || std::fabs(t.x0 - t.x) < kTol) return Refuse(kRange, kLocation);
    if (t.z0 - t.z <= -kTol) {
        n.runEnd = 2 * t.z0 - t.z;
        n.mirrorRun = true;
    }
    if (t.x0 - t.x <= -kTol) { // inside thread
        n.root = 2 * t.x0 - t.x;
        t.taper = -t.taper;
        n.mirrorDepth = true;
    }
    if (t.x0 - n.root - t.height < kTol) return Refuse(kRange, kLocation);
    return CutThread(t, cy, def, n, kLocation);
}

int Face(NcCommandDef* def) {
    constexpr long kLocation = 187;
    ModalMotionSuppressed() = 1;
    if (LatheCycleIdle()) return 0;
    Cycle cy;
    ThreadWords& t = cy.t;
    long code = ReadThreadWords(t, L'K', L'W', 1.0);
    if (code == 0 && Given(L'A')) {
        const double a = NormalisedAngle();
        if (Near(a, 0.0) || Near(a, 180.0) || Near(a, 360.0))
            code = kRange;
        else
            // The face thread runs along X: its taper is the tilt over that run, as G71's over Z.
            t.taper = std::tan(Radians(a - 270.0)) * (t.x0 - t.x);
    }
    if (code != 0) return Refuse(code, kLocation);
    Normalised n{false, t.z0, t.x0, t.y0, t.z, t.x};
    if (std::fabs(t.z0 - t.z) < kTol || std::fabs(t.x0 - t.x) < kTol) return Refuse(kRange, kLocation);
    // The depth runs in Z here: mirroring it turns the taper around.
    if (t.z0 - t.z <= -kTol) {
        n.root = 2 * t.z0 - t.z;
        t.taper = -t.taper;
        n.mirrorDepth = true;
    }
    if (t.x0 - t.x <= -kTol) {
        n.runEnd = 2 * t.x0 - t.x;
        n.mirrorRun = true;
    }
    if (t.z0 - n.root - t.height < kTol) return Refuse(kRange, kLocation);
    return CutThread(t, cy, def, n, kLocation);
}

} // namespace

int OnCmd_L_CYCLE71_OSP(NcAddressGroup*, NcCommandDef* def) {
    return Longitudinal(def);
}
int OnCmd_L_CYCLE72_OSP(NcAddressGroup*, NcCommandDef* def) {
    return Face(def);
}

#include "nckernel/motion/TurningCorners.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/CornerGeometry.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/RadiusComp.h"

#include <cmath>

namespace {

constexpr int kCornerOutsideMove = -2050;
constexpr int kCornerInLine = -2051;
constexpr int kAngleUnusable = -2052;
constexpr double kOneDegree = 0.017453292519943295;
constexpr int kSiemensControllerId = 28;
constexpr int kHeidenhainControllerId = 25;

ReleasedBlockQueue g_queue;
SegmentProcessorFn g_processor = nullptr;
OspCornerRequests g_requests;

double IntoFullTurn(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0.0 ? a + kTwoPi : a;
}

// Into [0, pi): a line's direction without its sense.
double IntoHalfTurn(double a) {
    a = IntoFullTurn(a);
    return a >= kPi ? a - kPi : a;
}

const NcWordSlot* UsableWord(wchar_t letter) {
    const NcWordSlot* w = MotionWord(letter);
    return w != nullptr && !IsBadWord(w) ? w : nullptr;
}

enum class CornerKind { None, Chamfer, Radius };

// The words of the next block that a corner or an intersection needs; a coordinate written with
// the incremental letter (U, W) is a distance from the corner.
struct NextBlock {
    const NcWordSlot *z = nullptr, *x = nullptr, *a = nullptr;
    double zv = 0, xv = 0, av = 0;
    bool zRelative = false, xRelative = false;
    // An arc: 5020 clockwise, 5021 counter-clockwise, 0 a line; its radius word, else its centre
    // words (K along Z, I along X, from its start).
    int arcCode = 0;
    // Its own distance command: 1 incremental, 0 absolute, -1 none (the mode in force holds).
    int distanceMode = -1;
    bool r = false, k = false, i = false;
    double rv = 0, kv = 0, iv = 0;
    // Frame commands passed over before it, taken from the corner: the block is read in their
    // frame, from the corner as that frame sees it.
    CornerScanFrames frames;
};

// The arc the block's G words start: the last move word among them decides.
int ArcCodeOfBlock() {
    const double clockwise = MoveDefinitionNumber(L"CLW_MOVE"), counter = MoveDefinitionNumber(L"CCW_MOVE");
    const double moves[2] = {MoveDefinitionNumber(L"RAPID_MOVE"), MoveDefinitionNumber(L"CUTTING_MOVE")};
    int code = 0;
    int32_t at = -0x7fffffff;
    for (const NcWordSlot* g = MotionWord(L'G'); g != nullptr && g->setMark != 0; g = g->next) {
        if (IsBadWord(g) || g->orderIndex < at) continue;
        // A machine without arcs has no number for them (0, like a G0).
        const int found = clockwise != 0.0 && g->value == clockwise ? 5020
                          : counter != 0.0 && g->value == counter   ? 5021
                          : g->value == moves[0] || g->value == moves[1] ? 0
                                                                          : -1;
        if (found < 0) continue;
        code = found;
        at = g->orderIndex;
    }
    return code;
}

// The distance mode a block read ahead sets itself (its G90 or G91 has not run): 1 incremental,
// 0 absolute, -1 none; the last one written decides.
int DistanceModeOfBlock() {
    const double incremental = MoveDefinitionNumber(L"SELECT_INCR"), absolute = MoveDefinitionNumber(L"SELECT_ABS");
    int mode = -1;
    int32_t at = -0x7fffffff;
    for (const NcWordSlot* g = MotionWord(L'G'); g != nullptr && g->setMark != 0; g = g->next) {
        if (IsBadWord(g) || g->orderIndex < at) continue;
        // A machine without the command has no number for it (0, like a G0).
        const int found = incremental != 0.0 && g->value == incremental ? 1
                          : absolute != 0.0 && g->value == absolute     ? 0
                                                                        : -1;
        if (found < 0) continue;
        mode = found;
        at = g->orderIndex;
    }
    return mode;
}

// The radius word of an arc read ahead: the first one before its own comma (an R after the comma
// is that block's corner).
const NcWordSlot* ArcRadiusWord() {
    const NcWordSlot* comma = MotionWord(L',');
    for (const NcWordSlot* r = MotionWord(L'R'); r != nullptr && r->setMark != 0; r = r->next) {
        if (comma != nullptr && r->orderIndex > comma->orderIndex) break;
        return IsBadWord(r) ? nullptr : r;
    }
    return nullptr;
}

// The look-ahead only read the next block's words: its axis handlers turn them into coordinates as
// the block's own run will (units, diameters; U and W as distances).
void EvaluateLatheAxisWords(NextBlock& next) {
    CoordinateState& cs = GetCoordinateState();
    const int mode = cs.IncrementalMode;
    next.xRelative = !HasMotionWord(L'X') && HasMotionWord(L'U');
    next.zRelative = !HasMotionWord(L'Z') && HasMotionWord(L'W');
    for (wchar_t letter : {L'X', L'Z', L'U', L'W', L'I', L'K', L'R'}) {
        NcAddressGroup* g = FindAddressGroup(letter);
        if (g == nullptr || !HasMotionWord(letter)) continue;
        if (letter == L'U' || letter == L'W') cs.IncrementalMode = 1;
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->handler != nullptr) {
                d->handler(g, d);
                break;
            }
        cs.IncrementalMode = mode;
    }
}

// Reads the next block ahead (its words only, nothing runs) and puts the current block's words
// back.
// corner: the corner the next block starts at (program X, Y, Z), when it is known.
NextBlock ReadNextBlock(const NcWordTable& current, const double* corner = nullptr) {
    RunControlState& run = GetRunControlState();
    const int32_t executing = run.currentBlockNumber;
    NcTextBuffer& text = GetNcTextBuffer();
    const int64_t position = text.currentBlockPos;
    if (corner != nullptr) BeginCornerScanFrames(corner);
    StackLookaheadBlocks(1208, executing);
    NextBlock next;
    if (corner != nullptr) next.frames = EndCornerScanFrames();
    EvaluateLatheAxisWords(next);
    if (const NcWordSlot* w = UsableWord(L'Z')) next.z = w, next.zv = w->value;
    if (const NcWordSlot* w = UsableWord(L'X')) next.x = w, next.xv = w->value;
    if (const NcWordSlot* w = UsableWord(L'A')) next.a = w, next.av = w->value;
    next.arcCode = ArcCodeOfBlock();
    next.distanceMode = DistanceModeOfBlock();
    if (next.arcCode != 0) {
        if (const NcWordSlot* w = ArcRadiusWord()) next.r = true, next.rv = w->value;
        if (const NcWordSlot* w = UsableWord(L'K')) next.k = true, next.kv = w->value;
        if (const NcWordSlot* w = UsableWord(L'I')) next.i = true, next.iv = w->value;
    }
    run.currentBlockNumber = executing;
    text.currentBlockPos = position;
    CopyBlockState(GetNcWordTable(), current);
    ForgetBlockSlotLists();
    return next;
}

void Give(ReleasedWord& w, double value) {
    w.given = 1;
    w.value = value;
}

// The processor's words go back before it returns: a look-ahead replaced them.
struct WordsKept {
    static NcWordTable words; // one processor runs at a time
    WordsKept() { CopyBlockState(words, GetNcWordTable()); }
    ~WordsKept() {
        CopyBlockState(GetNcWordTable(), words);
        ForgetBlockSlotLists();
    }
};

// saved: the block's words, put back after a look-ahead.
int RunTurningProcessor(const NcWordTable& saved, bool commaForm, int incremental, ReleasedBlock* r0,
                        ReleasedBlock* r1) {
    if (r0 == nullptr || r1 == nullptr) return 0;
    const int64_t block = GetNcTextBuffer().currentBlockPos;
    *r0 = ReleasedBlock{};
    *r1 = ReleasedBlock{};
    r0->block = r1->block = block;
    const NcWordSlot* zw = MotionWord(L'Z');
    const NcWordSlot* xw = MotionWord(L'X');
    const NcWordSlot* aw = MotionWord(L'A');
    if (zw == nullptr && xw == nullptr && aw == nullptr) return 0;
    // A word that is no number is left to the executor, which refuses it.
    if ((zw && IsBadWord(zw)) || (xw && IsBadWord(xw)) || (aw && IsBadWord(aw))) return 0;

    // The corner request, read before a look-ahead replaces the words.
    CornerKind kind = CornerKind::None;
    double size = 0.0;
    if (commaForm) {
        if (HasMotionWord(L',')) {
            if (const NcWordSlot* c = CommaChamferWord(); c != nullptr && !IsBadWord(c))
                kind = CornerKind::Chamfer, size = std::fabs(c->value);
            if (const NcWordSlot* r = UsableWord(L'R')) kind = CornerKind::Radius, size = std::fabs(r->value);
        }
    } else if (const NcWordSlot* l = UsableWord(L'L'); l != nullptr && (g_requests.chamfer || g_requests.fillet)) {
        kind = g_requests.chamfer ? CornerKind::Chamfer : CornerKind::Radius;
        size = std::fabs(l->value);
    }
    if (!commaForm) g_requests = OspCornerRequests{};

    const double* p = ProgramPosition();
    const double z0 = p[2], x0 = p[0];
    double z1 = z0, x1 = x0;
    if (zw) z1 = incremental == 1 ? z0 + zw->value : zw->value;
    if (xw) x1 = incremental == 1 ? x0 + xw->value : xw->value;

    double t1 = 0.0, t2 = 0.0;
    bool t2Known = false;
    // An arc after the corner: the corner turns onto its tangent there and ends on it.
    corner::Element arc;
    arc.arc = false;
    corner::Vec arcEnd;
    if (aw != nullptr) {
        t1 = aw->value * kPi / 180.0;
        if (zw != nullptr) {
            if (XFromAngle(t1, z1, z0, x0, &x1) != 0) return kAngleUnusable;
        } else if (xw != nullptr) {
            if (ZFromAngle(t1, x1, z0, x0, &z1) != 0) return kAngleUnusable;
        } else {
            // The angle alone: the corner is where this line meets the next block's line.
            if (incremental == 1) return kAngleUnusable;
            const NextBlock next = ReadNextBlock(saved);
            if (!next.z || !next.x || !next.a) return kAngleUnusable;
            // Into one turn, as the other directions are: the half angle of a corner then tells a
            // straight continuation whichever way round the angle was written.
            const double an = IntoFullTurn(next.av * kPi / 180.0);
            const double d1z = std::cos(t1), d1x = std::sin(t1), d2z = std::cos(an), d2x = std::sin(an);
            const double cross = d1z * d2x - d1x * d2z;
            if (std::fabs(cross) < 1e-12) return kAngleUnusable;
            const double s = ((next.zv - z0) * d2x - (next.xv - x0) * d2z) / cross;
            z1 = z0 + s * d1z;
            x1 = x0 + s * d1x;
            t2 = an;
            t2Known = true;
        }
    } else {
        t1 = IntoFullTurn(std::atan2(x1 - x0, z1 - z0));
    }
    if (std::fabs(x0 - x1) + std::fabs(z0 - z1) < 0.001) return 0;

    r0->kind = 2;
    Give(r0->code, MoveDefinitionNumber(L"CUTTING_MOVE"));
    Give(r0->z, z1);
    Give(r0->x, x1);
    if (kind == CornerKind::None) return 1;

    if (!t2Known) {
        const double corner[3] = {x1, p[1], z1};
        const NextBlock next = ReadNextBlock(saved, corner);
        // The next block's corner and end in the frame it is read in; the direction is taken
        // back into this block's frame.
        const CornerScanFrames& f = next.frames;
        const double cz = f.framed ? f.corner[2] : z1, cx = f.framed ? f.corner[0] : x1;
        const CompensationState::FrameChange back = f.framed ? InverseFrameChange(f.frame) : f.frame;
        if (next.a != nullptr) {
            double dz = std::cos(next.av * kPi / 180.0), dx = std::sin(next.av * kPi / 180.0);
            if (f.framed) {
                double oz = 0.0, ox = 0.0;
                MapFramePoint(back, oz, ox);
                MapFramePoint(back, dz, dx);
                dz -= oz, dx -= ox;
            }
            t2 = IntoFullTurn(std::atan2(dx, dz));
        } else {
            if (!next.z && !next.x) return 1; // nothing follows to turn to
            const bool fromCorner = next.distanceMode >= 0 ? next.distanceMode == 1 : incremental == 1;
            double z2 = next.z ? (fromCorner || next.zRelative ? cz + next.zv : next.zv) : cz;
            double x2 = next.x ? (fromCorner || next.xRelative ? cx + next.xv : next.xv) : cx;
            if (next.arcCode != 0) {
                // The centre as the arc block finds it, about its start at the corner.
                double centreZ = cz + (next.k ? next.kv : 0.0), centreX = cx + (next.i ? next.iv : 0.0);
                if (next.r) {
                    if (!CentreFromRadius(next.arcCode, cz, cx, z2, x2, next.rv, centreZ, centreX)) return 1;
                } else if (!next.k && !next.i) {
                    return 1; // no arc to join: the arc block refuses its words itself
                }
                if (f.framed) MapFramePoint(back, centreZ, centreX);
                arc.arc = true;
                arc.clockwise = next.arcCode == 5020;
                arc.centre = {centreZ, centreX};
                arc.radius = std::hypot(z1 - centreZ, x1 - centreX);
                if (arc.radius <= 1e-10) return 1;
                const corner::Vec radial{(z1 - centreZ) / arc.radius, (x1 - centreX) / arc.radius};
                arc.direction = arc.clockwise ? corner::Vec{radial.y, -radial.x} : corner::Vec{-radial.y, radial.x};
            }
            if (f.framed) MapFramePoint(back, z2, x2);
            arcEnd = {z2, x2};
            if (arc.arc) {
                t2 = IntoFullTurn(std::atan2(arc.direction.y, arc.direction.x));
            } else {
                if (std::fabs(z2 - z1) + std::fabs(x2 - x1) < 1e-10) return 1;
                t2 = IntoFullTurn(std::atan2(x2 - x1, z2 - z1));
            }
        }
    }
    double d = size;
    if (kind == CornerKind::Radius) {
        if (commaForm && size * size >= (z1 - z0) * (z1 - z0) + (x1 - x0) * (x1 - x0)) return kCornerOutsideMove;
        const double b = IntoFullTurn(t1 - kPi);
        const double h = (b - t2) / 2.0;
        // Either way round, a half angle near a right angle is a straight continuation.
        if (std::fabs(std::fabs(h) - kPi / 2.0) < kOneDegree) return kCornerInLine;
        d = std::fabs(size / std::tan(h));
    }
    double ez = z1 - std::cos(t1) * d, ex = x1 - std::sin(t1) * d;
    double nz = z1 + std::cos(t2) * d, nx = x1 + std::sin(t2) * d;
    if (arc.arc) {
        // On an arc the corner element ends on the arc itself: a chamfer's end lies d from the
        // corner, a rounding touches it.
        const corner::Vec at{z1, x1};
        corner::Element line;
        line.direction = {std::cos(t1), std::sin(t1)};
        corner::Vec q = at, s, e;
        if (kind == CornerKind::Radius &&
            !corner::RoundingCentre(line, arc, at, size, IntoFullTurn(t2 - IntoFullTurn(t1 - kPi)) < kPi, q))
            return kCornerOutsideMove;
        const double reach = kind == CornerKind::Radius ? size : d;
        if (!corner::CutPoint(line, at, q, reach, false, s) || !corner::CutPoint(arc, at, q, reach, true, e))
            return kCornerOutsideMove;
        // Past the arc's end the arc left to cut would run nearly a full circle the other way.
        if (corner::Sweep(arc, at, e) >= corner::Sweep(arc, at, arcEnd) - 1e-9) return kCornerOutsideMove;
        ez = s.x, ex = s.y, nz = e.x, nx = e.y;
    }
    if (!IsBetween(z0, z1, ez) || !IsBetween(x0, x1, ex)) return kCornerOutsideMove;
    r0->kind = 0;
    r0->z.value = ez;
    r0->x.value = ex;
    r1->kind = 0;
    r1->corner[0] = z1;
    r1->corner[1] = x1;
    Give(r1->z, nz);
    Give(r1->x, nx);
    if (kind == CornerKind::Chamfer) {
        Give(r1->code, MoveDefinitionNumber(L"CUTTING_MOVE"));
    } else {
        const double turn = IntoFullTurn(t2 - IntoFullTurn(t1 - kPi));
        Give(r1->code, MoveDefinitionNumber(turn < kPi ? L"CLW_MOVE" : L"CCW_MOVE"));
        Give(r1->r, size);
    }
    return 2;
}

NcWordTable WordsKept::words;

} // namespace

ReleasedBlockQueue& GetReleasedBlockQueue() {
    return g_queue;
}

SegmentProcessorFn& SegmentProcessor() {
    return g_processor;
}

OspCornerRequests& GetOspCornerRequests() {
    return g_requests;
}

namespace {

// The processor a definition's first option word names on this machine, or null.
SegmentProcessorFn ProcessorOfOption(const NcCommandDef* def, bool lathe) {
    if (def == nullptr) return nullptr;
    if (lathe) {
        if (def->FindOption(L"oturn") == 1) return TurningLCornerProcessor;
        if (def->FindOption(L"fturn") == 1) return FanucCornerProcessor;
        if (def->FindOption(L"sturn") == 1 || def->FindOption(L"mturn") == 1) return TurningCommaCornerProcessor;
        return nullptr;
    }
    if (def->FindOption(L"fmill") == 1) return FanucCornerProcessor;
    if (def->FindOption(L"omill") == 1) return OspCornerProcessor;
    if (def->FindOption(L"tmill") == 1) return TosnucCornerProcessor;
    return nullptr;
}

const NcCommandDef* MoveDefinition(const wchar_t* keyword) {
    const int row = FindCommandRow(keyword);
    if (const NcAddressGroup* g = FindAddressGroup(L'G'))
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->row == row) return d;
    return nullptr;
}

} // namespace

void InstallSegmentProcessor(const NcCommandDef* def) {
    if (def == nullptr) return;
    if (GetControllerSelection().controllerId == kSiemensControllerId) {
        g_processor = SiemensCornerProcessor;
        return;
    }
    if (GetControllerSelection().controllerId == kHeidenhainControllerId) {
        g_processor = HeidenhainCornerProcessor;
        return;
    }
    const bool lathe = GetNcMachineSettings().lathe != 0;
    if (lathe && GetNcInterpreterState().turnMill) return;
    // The option is written on the straight move; the arcs share its processor.
    SegmentProcessorFn chosen = ProcessorOfOption(def, lathe);
    if (chosen == nullptr) chosen = ProcessorOfOption(MoveDefinition(L"CUTTING_MOVE"), lathe);
    g_processor = chosen;
}

int IsMillingSegmentProcessor() {
    return g_processor == FanucCornerProcessor || g_processor == OspCornerProcessor ||
                   g_processor == TosnucCornerProcessor || g_processor == SiemensCornerProcessor ||
                   g_processor == HeidenhainCornerProcessor
               ? 1
               : 0;
}

double MoveDefinitionNumber(const wchar_t* keyword) {
    const int row = FindCommandRow(keyword);
    if (const NcAddressGroup* g = FindAddressGroup(L'G'))
        for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->row == row && d->value != kNcNotGiven) return d->value;
    return 0.0;
}

int TurningLCornerProcessor(NcWordSlot*, const NcCommandDef*, int incremental, const wchar_t*, ReleasedBlock* record0,
                            ReleasedBlock* record1) {
    const WordsKept kept;
    return RunTurningProcessor(kept.words, false, incremental, record0, record1);
}

int TurningCommaCornerProcessor(NcWordSlot*, const NcCommandDef*, int incremental, const wchar_t*,
                                ReleasedBlock* record0, ReleasedBlock* record1) {
    const WordsKept kept;
    return RunTurningProcessor(kept.words, true, incremental, record0, record1);
}

NcWordSlot* CommaChamferWord() {
    const NcWordSlot* comma = MotionWord(L',');
    return comma != nullptr ? MotionWordAfter(L'C', comma->orderIndex) : nullptr;
}

bool IsBetween(double a, double b, double c) {
    const double low = std::fmin(a, b) - 1e-10, high = std::fmax(a, b) + 1e-10;
    return c >= low && c <= high;
}

int ZFromAngle(double angle, double x, double z0, double x0, double* z) {
    const double r = IntoHalfTurn(angle);
    // Along Z (either sense) the line never reaches another X.
    if (!std::isfinite(r) || std::fabs(r) <= 1e-10 || std::fabs(r - kPi) <= 1e-10) return kAngleUnusable;
    *z = (x - x0) / std::tan(angle) + z0;
    return 0;
}

int XFromAngle(double angle, double z, double z0, double x0, double* x) {
    const double r = IntoHalfTurn(angle);
    if (!std::isfinite(r) || std::fabs(r - kPi / 2.0) <= 1e-10) return kAngleUnusable;
    *x = std::tan(angle) * (z - z0) + x0;
    return 0;
}

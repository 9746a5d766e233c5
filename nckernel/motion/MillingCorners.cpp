#include "nckernel/motion/MillingCorners.h"

#include "cutsolid/slgeometry.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/dialects/HeidenhainDialect.h"
#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/CornerGeometry.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/RadiusComp.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int kCornerLookahead = 1209;

ReleasedEndSlot g_slotA, g_slotB;
CornerRunningPosition g_running;
ReleasedOffsetHandOver g_offsetHandOver;
CornerLookaheadPair g_pair;

// The move after a corner whose own position offset its rewritten words carry: the block it is and
// how far its end lies off the programmed one.
struct FollowerOffset {
    bool armed = false;
    int32_t block = -1;
    double diff[3] = {};
};
FollowerOffset g_followerOffset;

// A corner whose next move has not run yet: the frame commands of the blocks before that move run
// with the tool at the programmed corner, as the read-ahead took them.
struct PendingCorner {
    bool armed = false;
    int32_t follower = -1;
    double corner[3] = {}; // in the frame in force
    bool running = false;  // a frame command runs now
    double machine[3] = {}; // the corner on the machine, while the command runs
};
PendingCorner g_pendingCorner;

// The follower's differences when the block running now is that move (used up).
bool TakeFollowerOffset(double diff[3]) {
    FollowerOffset& f = g_followerOffset;
    if (!f.armed || f.block != GetRunControlState().currentBlockNumber) return false;
    f.armed = false;
    std::copy(f.diff, f.diff + 3, diff);
    return true;
}

enum class CornerKind { None, Chamfer, ChamferLength, Rounding };
struct Request {
    CornerKind kind = CornerKind::None;
    double size = 0.0;
};

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}

void ClearChain(wchar_t letter) {
    for (NcWordSlot* w = &Slot(letter); w != nullptr; w = w->next)
        w->setMark = 0;
}

// A size of nothing cuts nothing: no corner element of zero length.
Request Sized(CornerKind kind, double value) {
    const double size = std::fabs(value);
    return size > 1e-10 ? Request{kind, size} : Request{};
}

// The "," / ":" forms: C and R after the trigger word give the chamfer and the rounding (the
// rounding wins); an R before the trigger is the arc's radius and a second R gives the rounding.
Request ReadTriggeredRequest(bool colon, bool comma) {
    const NcWordSlot* trigger = nullptr;
    for (const wchar_t letter : {L':', L','}) {
        if ((letter == L':' && !colon) || (letter == L',' && !comma)) continue;
        const NcWordSlot& s = Slot(letter);
        if (s.setMark != 0 && (trigger == nullptr || s.orderIndex < trigger->orderIndex)) trigger = &s;
    }
    if (trigger == nullptr) return {};
    const int32_t order = trigger->orderIndex;
    Request request;
    // A C before the trigger is the C axis; the chamfer's C follows it.
    if (NcWordSlot* c = MotionWordAfter(L'C', order)) {
        if (!IsBadWord(c)) request = Sized(CornerKind::Chamfer, c->value);
        c->setMark = 0;
    }
    // The R words before the trigger are the arc's radius (already dropped when the arc follows a
    // corner and runs about its centre); the first one after it is the rounding.
    NcWordSlot* r = &Slot(L'R');
    while (r != nullptr && r->orderIndex < order)
        r = r->next;
    if (r != nullptr && r->setMark != 0 && r->orderIndex > order) {
        if (!IsBadWord(r)) {
            const Request rounding = Sized(CornerKind::Rounding, r->value);
            if (rounding.kind != CornerKind::None) request = rounding;
        }
        r->setMark = 0;
    }
    if (colon) ClearChain(L':');
    if (comma) ClearChain(L',');
    return request;
}

Request ReadOspRequest() {
    OspCornerRequests& q = GetOspCornerRequests();
    NcWordSlot& l = Slot(L'L');
    Request request;
    if (l.setMark != 0 && (q.chamfer || q.fillet)) {
        if (!IsBadWord(&l)) request = Sized(q.fillet ? CornerKind::Rounding : CornerKind::Chamfer, l.value);
        l.setMark = 0;
    }
    q = OspCornerRequests{};
    return request;
}

Request ReadSiemensRequest() {
    const SiemensState& s = GetSiemensState();
    if (s.chamferSize <= 1e-10) return {};
    switch (s.chamferKind) {
    case 1:
        return {CornerKind::ChamferLength, s.chamferSize};
    case 2:
        return {CornerKind::Chamfer, s.chamferSize};
    case 3:
        return {CornerKind::Rounding, s.chamferSize};
    default:
        return {};
    }
}

// Used once: the corner belongs to the move whose block noted it.
Request ReadHeidenhainRequest() {
    HeidenhainState& s = GetHeidenhainState();
    const int kind = s.cornerKind;
    s.cornerKind = 0;
    if (kind == 1) return Sized(CornerKind::Chamfer, s.cornerSize);
    if (kind == 2) return Sized(CornerKind::Rounding, s.cornerSize);
    return {};
}

void Give(ReleasedWord& w, double value) {
    w.given = 1;
    w.value = value;
}

using corner::CutPoint;
using corner::Dot;
using corner::Element;
using corner::Minus;
using corner::RoundingCentre;
using corner::Sweep;
using corner::Vec;

double Snap(double v) {
    return std::fabs(v) < 1e-10 ? 0.0 : v;
}

int RunMillingCorner(const Request& request, const NcCommandDef* def, int incremental, ReleasedBlock* r0,
                     ReleasedBlock* r1) {
    if (request.kind == CornerKind::None) return 0;
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const double* program = ProgramPosition();
    const double start[3] = {program[0], program[1], program[2]};
    const int motion = GetMoveState().CurrentMotionCode;
    Element current;
    current.arc = motion == 5020 || motion == 5021;
    current.clockwise = motion == 5020;
    double end[3] = {start[0], start[1], start[2]};
    // The programmed end, and how far the block's position offset moves what follows it.
    double programmed[3] = {start[0], start[1], start[2]}, delta[3] = {}, offsetAfter[3] = {};
    r0->kind = 2;
    // The element is built where the executor cuts it, the block's position offset (G45 to G48)
    // included. The released words count from the shift before the block (the executor adds it)
    // and run with the offset command suspended, so the offset is not applied a second time; the
    // programmed end and the shift the offset leaves are handed to the executor for after them.
    const double* shift = GetCompensationState().PositionOffsetShift;
    // A move after a corner may carry its own offset in its words: its programmed end lies off them.
    double follower[3] = {};
    TakeFollowerOffset(follower);
    const auto onOffsetPath = [&](const double offsetEnd[3], const double programmedEnd[3]) {
        for (int i = 0; i < 3; ++i) {
            end[i] = offsetEnd[i] - shift[i];
            programmed[i] = programmedEnd[i] - follower[i];
            const double d = offsetEnd[i] - programmed[i];
            offsetAfter[i] = std::fabs(d) < 1e-10 ? 0.0 : d;
            delta[i] = offsetAfter[i] - shift[i];
        }
        if (delta[0] == 0.0 && delta[1] == 0.0 && delta[2] == 0.0) return;
        ReleasedOffsetHandOver& h = GetReleasedOffsetHandOver();
        h.armed = true;
        h.block = r0->block;
        std::copy(programmed, programmed + 3, h.program);
        std::copy(offsetAfter, offsetAfter + 3, h.shift);
    };
    if (!current.arc) {
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        bool any = false;
        double offsetEnd[3];
        for (int i = 0; i < 3; ++i) {
            offsetEnd[i] = end[i] + shift[i];
            const NcWordSlot* w = MotionWord(letters[i]);
            if (w == nullptr) continue;
            if (IsBadWord(w)) return 0; // left to the executor, which refuses it
            any = true;
            end[i] = incremental == 1 ? start[i] + w->value : w->value;
            offsetEnd[i] = ApplyPositionOffset(start[i] + shift[i], end[i] - start[i], w->negative ? 1 : 0);
        }
        if (!any) return 0;
        Give(r0->code, MoveDefinitionNumber(L"CUTTING_MOVE"));
        const double programmedEnd[3] = {end[0], end[1], end[2]};
        onOffsetPath(offsetEnd, programmedEnd);
        current.direction = {end[p.u] - start[p.u], end[p.v] - start[p.v]};
    } else {
        double outEnd[3], position[3];
        if (ComputeArcGeometry(r0->arc, motion, start, outEnd, position, def) != 1) return 0;
        onOffsetPath(outEnd, position);
        current.centre = {r0->arc[2] - shift[p.u], r0->arc[3] - shift[p.v]};
        const Vec radial{end[p.u] - current.centre.x, end[p.v] - current.centre.y};
        current.radius = std::hypot(radial.x, radial.y);
        if (current.radius <= 1e-10) return 0;
        current.direction = current.clockwise ? Vec{radial.y, -radial.x} : Vec{-radial.y, radial.x};
        Give(r0->code, MoveDefinitionNumber(current.clockwise ? L"CLW_MOVE" : L"CCW_MOVE"));
        Give(r0->centre1, current.centre.x);
        Give(r0->centre2, current.centre.y);
        r0->r.value = current.radius;
    }
    Give(r0->x, end[0]);
    Give(r0->y, end[1]);
    Give(r0->z, end[2]);
    const double length = std::hypot(current.direction.x, current.direction.y);
    // A move across the plane has no corner in it.
    if (length <= 1e-10) return 1;
    current.direction = {current.direction.x / length, current.direction.y / length};

    g_slotA = g_slotB;
    g_slotB = ReleasedEndSlot{};
    for (int i = 0; i < 3; ++i)
        g_slotB.end[i] = end[i];
    g_pair = CornerLookaheadPair{};
    g_pair.plane = ActivePlane();
    // The next block reads on from the programmed end.
    for (int i = 0; i < 3; ++i)
        g_pair.from[i] = programmed[i];
    {
        // A side or cancel command read ahead belongs to the compensation's own look-ahead, which
        // reads that block again when its turn comes.
        CompensationState& c = GetCompensationState();
        const int32_t side = c.LookaheadCompState, cancel = c.LookaheadCancelSeen,
                      saved = c.LookaheadSavedCompState;
        ReadLookaheadKeepingState(kCornerLookahead);
        c.LookaheadCompState = side, c.LookaheadCancelSeen = cancel, c.LookaheadSavedCompState = saved;
    }
    if (!g_pair.found) return 1;

    Element next;
    next.arc = g_pair.start.moveCode == 5020 || g_pair.start.moveCode == 5021;
    next.clockwise = g_pair.start.moveCode == 5020;
    const double nl = std::hypot(g_pair.start.vx, g_pair.start.vy);
    if (nl <= 1e-10) return 1;
    next.direction = {g_pair.start.vx / nl, g_pair.start.vy / nl};
    // The next element as the tool runs it: moved by the change of the offset shift this block
    // makes. The slot keeps its programmed centre: the next block's executor adds the shift itself.
    const Vec moved{delta[p.u], delta[p.v]};
    const Vec nextEnd{g_pair.end.px + moved.x, g_pair.end.py + moved.y};
    if (next.arc) {
        next.centre = {g_pair.start.cx + moved.x, g_pair.start.cy + moved.y};
        next.radius = std::hypot(g_pair.start.px - g_pair.start.cx, g_pair.start.py - g_pair.start.cy);
        g_slotB.arcFollows = 1;
        g_slotB.centre[0] = g_pair.framed ? g_pair.runCentre[0] : g_pair.start.cx;
        g_slotB.centre[1] = g_pair.framed ? g_pair.runCentre[1] : g_pair.start.cy;
    }
    g_slotB.offsetFollows = g_pair.offsetGiven;
    std::copy(g_pair.offsetEnd, g_pair.offsetEnd + 3, g_slotB.offsetEnd);

    const Vec corner{end[p.u], end[p.v]};
    double d = request.size;
    Vec q = corner;
    if (request.kind == CornerKind::Rounding) {
        const bool right =
            slG2LeftRight(current.direction.x, current.direction.y, next.direction.x, next.direction.y) < 0.0;
        Give(r1->code, MoveDefinitionNumber(right ? L"CLW_MOVE" : L"CCW_MOVE"));
        Give(r1->r, d);
        if (!RoundingCentre(current, next, corner, d, right, q)) return 1;
    } else {
        Give(r1->code, MoveDefinitionNumber(L"CUTTING_MOVE"));
        if (request.kind == CornerKind::ChamferLength) {
            double c = 0.0;
            slG2CosAngle2Vector(current.direction.x, current.direction.y, -next.direction.x,
                                -next.direction.y, &c);
            const double half = std::sin(std::acos(std::fmax(-1.0, std::fmin(1.0, c))) / 2.0);
            if (half <= 1e-10) return 1;
            d /= 2.0 * half;
        }
    }
    Vec s, e;
    if (!CutPoint(current, corner, q, d, false, s) || !CutPoint(next, corner, q, d, true, e)) return 1;
    // A corner larger than a straight move it cuts into would run that move backwards past its
    // start (or the next one past its end): the block runs to its programmed end instead.
    if (!current.arc && Dot(Minus(s, Vec{start[p.u], start[p.v]}), current.direction) < -1e-10) return 1;
    if (!next.arc && Dot(Minus(nextEnd, e), next.direction) < -1e-10) return 1;
    // On an arc the cut point must lie within the arc's sweep; past its start (or the next arc's
    // end) the shortened arc would run nearly a full circle the other way round.
    if (current.arc) {
        const Vec from{start[p.u], start[p.v]};
        if (Sweep(current, from, s) >= Sweep(current, from, corner) - 1e-9) return 1;
    }
    if (next.arc && Sweep(next, corner, e) >= Sweep(next, corner, nextEnd) - 1e-9)
        return 1;

    // The third axis travels with the shortened move; the corner element stays in the plane.
    double sp[3], ep[3];
    sp[p.u] = s.x, sp[p.v] = s.y, sp[p.w] = end[p.w];
    ep[p.u] = e.x, ep[p.v] = e.y, ep[p.w] = end[p.w];
    double w0[3], w1[3];
    for (int i = 0; i < 3; ++i) {
        w0[i] = incremental == 1 ? Snap(sp[i] - start[i]) : sp[i];
        w1[i] = incremental == 1 ? Snap(ep[i] - sp[i]) : ep[i];
    }
    ReleasedWord* words0[3] = {&r0->x, &r0->y, &r0->z};
    ReleasedWord* words1[3] = {&r1->x, &r1->y, &r1->z};
    for (int i = 0; i < 3; ++i) {
        Give(*words0[i], w0[i]);
        Give(*words1[i], w1[i]);
    }
    r0->kind = 0;
    r1->kind = 0;
    g_slotB.block = g_pair.block;
    // The next block is programmed from the corner, whichever distance mode it and this one use.
    ++g_running.count;
    for (int i = 0; i < 3; ++i)
        g_running.point[i] = g_pair.framed ? g_pair.runCorner[i] : programmed[i];
    g_pendingCorner = PendingCorner{};
    g_pendingCorner.armed = true;
    g_pendingCorner.follower = g_pair.block;
    std::copy(programmed, programmed + 3, g_pendingCorner.corner);
    return 2;
}

// Both records stand for the current block and hold no word yet.
bool BeginRecords(ReleasedBlock* r0, ReleasedBlock* r1) {
    if (r0 == nullptr || r1 == nullptr) return false;
    *r0 = ReleasedBlock{};
    *r1 = ReleasedBlock{};
    g_offsetHandOver = ReleasedOffsetHandOver{};
    r0->block = r1->block = GetNcTextBuffer().currentBlockPos;
    return true;
}

bool InCornerLookahead() {
    return RunMode() == 1204 && GetNcInterpState().lookAheadPurpose == kCornerLookahead;
}

// The plane a block read ahead moves in: its own plane command does not run in the look-ahead.
int BlockPlane() {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            if (d->blockMark == 0 || d->row < 0) continue;
            switch (NcCommandTable[d->row].code) {
            case 1100:
                return 10;
            case 1101:
                return 11;
            case 1102:
                return 13;
            default:
                break;
            }
        }
    return ActivePlane();
}

void EndCornerLookahead() {
    GetLookAheadState().purpose1209Result[0] = 1;
}

// The one-shot position offset command (G45 to G48) of the block read ahead (0 for none), and the
// offset value its own offset word selects: neither runs in the look-ahead.
struct ReadAheadOffset {
    int32_t command = 0;
    bool valueGiven = false;
    double value = 0.0;
};

ReadAheadOffset BlockPositionOffset() {
    ReadAheadOffset offset;
    if (!GetToolOffsetState().ToolCompEnabled) return offset;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            if (d->blockMark == 0) continue;
            if (d->handler == OnCmd_SET_CUTTER_POSITION_OFFSET) {
                if (const NcWordSlot* w = MotionWord(g->letter); w != nullptr && !IsBadWord(w)) {
                    offset.valueGiven = true;
                    offset.value = PositionOffsetValueOf(g->letter, *w);
                }
                continue;
            }
            if (d->row < 0) continue;
            const int32_t code = NcCommandTable[d->row].code;
            if ((code >= 1601 && code <= 1603) || (code >= 1611 && code <= 1613)) offset.command = code;
        }
    return offset;
}

// While a move read ahead is built: its axis words (and an arc's centre words) lengthened or
// shortened by its own position offset, as its executor will cut them from the corner; the words
// come back afterwards.
class ReadAheadOffsetWords {
public:
    ReadAheadOffsetWords(const ReadAheadOffset& offset, const double from[3]) {
        if (offset.command == 0) return;
        PositionOffsetState& state = GetPositionOffsetState();
        const PositionOffsetState saved = state;
        state.command = offset.command;
        if (offset.valueGiven) state.offsetValue = offset.value;
        const bool incremental = GetCoordinateState().LookaheadIncrementalMode == 1;
        const wchar_t axes[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i)
            if (NcWordSlot* w = MotionWord(axes[i]); w != nullptr && !IsBadWord(w))
                diff_[i] = Offset(w, incremental ? w->value : w->value - from[i]);
        wchar_t centre[3];
        PlaneCentreLetters(ActivePlane(), centre);
        for (int k = 0; k < 2; ++k)
            if (NcWordSlot* w = MotionWord(centre[k]); w != nullptr && !IsBadWord(w)) Offset(w, w->value);
        state = saved;
        given_ = true;
    }
    ~ReadAheadOffsetWords() {
        for (int i = 0; i < count_; ++i)
            words_[i]->value = values_[i];
    }
    ReadAheadOffsetWords(const ReadAheadOffsetWords&) = delete;
    ReadAheadOffsetWords& operator=(const ReadAheadOffsetWords&) = delete;

    bool given() const { return given_; }
    const double* endDifferences() const { return diff_; }

private:
    // The word moved by what the offset adds to its move; returns that difference.
    double Offset(NcWordSlot* w, double move) {
        words_[count_] = w;
        values_[count_++] = w->value;
        const double d = ApplyPositionOffset(0.0, move, w->negative ? 1 : 0) - move;
        w->value += d;
        return d;
    }
    NcWordSlot* words_[5] = {};
    double values_[5] = {};
    int count_ = 0;
    double diff_[3] = {};
    bool given_ = false;
};

// While a move read ahead is built in absolute mode: its incremental axis words (U, W) were
// counted from the program position, which still stands at this block's start; the next move
// starts at the programmed corner. The words come back afterwards.
class ReadAheadRelativeWords {
public:
    explicit ReadAheadRelativeWords(const double from[3]) {
        if (GetCoordinateState().LookaheadIncrementalMode == 1) return;
        const wchar_t* relative = GetNcMachineKeptSettings().incrementalLetter;
        const double* program = ProgramPosition();
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            if (relative[i] == 0 || relative[i] == letters[i] || !HasMotionWord(relative[i])) continue;
            NcWordSlot* w = MotionWord(letters[i]);
            if (w == nullptr || IsBadWord(w)) continue;
            words_[count_] = w;
            values_[count_++] = w->value;
            w->value += from[i] - program[i];
        }
    }
    ~ReadAheadRelativeWords() {
        for (int i = 0; i < count_; ++i)
            words_[i]->value = values_[i];
    }
    ReadAheadRelativeWords(const ReadAheadRelativeWords&) = delete;
    ReadAheadRelativeWords& operator=(const ReadAheadRelativeWords&) = delete;

private:
    NcWordSlot* words_[3] = {};
    double values_[3] = {};
    int count_ = 0;
};

} // namespace

ReleasedOffsetHandOver& GetReleasedOffsetHandOver() {
    return g_offsetHandOver;
}

ReleasedEndSlot& ReleasedEndSlotA() {
    return g_slotA;
}

ReleasedEndSlot& ReleasedEndSlotB() {
    return g_slotB;
}

CornerRunningPosition& GetCornerRunningPosition() {
    return g_running;
}

CornerLookaheadPair& GetCornerLookaheadPair() {
    return g_pair;
}

int FanucCornerProcessor(NcWordSlot*, const NcCommandDef* def, int incremental, const wchar_t*,
                         ReleasedBlock* record0, ReleasedBlock* record1) {
    if (!BeginRecords(record0, record1)) return 0;
    return RunMillingCorner(ReadTriggeredRequest(false, true), def, incremental, record0, record1);
}

int OspCornerProcessor(NcWordSlot*, const NcCommandDef* def, int incremental, const wchar_t*,
                       ReleasedBlock* record0, ReleasedBlock* record1) {
    if (!BeginRecords(record0, record1)) return 0;
    return RunMillingCorner(ReadOspRequest(), def, incremental, record0, record1);
}

int TosnucCornerProcessor(NcWordSlot*, const NcCommandDef* def, int incremental, const wchar_t*,
                          ReleasedBlock* record0, ReleasedBlock* record1) {
    if (!BeginRecords(record0, record1)) return 0;
    const bool comma = GetControllerSelection().controllerId == 11 && TosnucCommaSwitch() != 0;
    return RunMillingCorner(ReadTriggeredRequest(true, comma), def, incremental, record0, record1);
}

int SiemensCornerProcessor(NcWordSlot*, const NcCommandDef* def, int incremental, const wchar_t*,
                           ReleasedBlock* record0, ReleasedBlock* record1) {
    if (!BeginRecords(record0, record1)) return 0;
    return RunMillingCorner(ReadSiemensRequest(), def, incremental, record0, record1);
}

int HeidenhainCornerProcessor(NcWordSlot*, const NcCommandDef* def, int incremental, const wchar_t*,
                              ReleasedBlock* record0, ReleasedBlock* record1) {
    if (!BeginRecords(record0, record1)) return 0;
    return RunMillingCorner(ReadHeidenhainRequest(), def, incremental, record0, record1);
}

bool NoteCornerLookaheadLine() {
    if (!InCornerLookahead()) return false;
    // A block without a move word (a feed, a modal change) is passed over.
    if (!HasMotionWord(L'X') && !HasMotionWord(L'Y') && !HasMotionWord(L'Z')) return true;
    if (BlockPlane() != g_pair.plane) {
        EndCornerLookahead();
        return true;
    }
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    // A move out of the plane first: no corner in the plane to join.
    if (HasMotionWord(letters[p.u]) || HasMotionWord(letters[p.v])) {
        const ReadAheadRelativeWords relative(g_pair.from);
        const ReadAheadOffsetWords offset(BlockPositionOffset(), g_pair.from);
        BuildLineLookaheadVector(g_pair.start, g_pair.end, g_pair.from, 0);
        g_pair.offsetGiven = offset.given() ? 1 : 0;
        std::copy(offset.endDifferences(), offset.endDifferences() + 3, g_pair.offsetEnd);
        g_pair.found = g_pair.start.filled;
        g_pair.block = GetRunControlState().currentBlockNumber;
    }
    EndCornerLookahead();
    return true;
}

CornerRoundingWordsHidden::CornerRoundingWordsHidden(const NcCommandDef* def) {
    const SegmentProcessorFn processor = SegmentProcessor();
    const bool tosnuc = processor == &TosnucCornerProcessor;
    const bool colon = tosnuc;
    const bool comma = processor == &FanucCornerProcessor ||
                       (tosnuc && GetControllerSelection().controllerId == 11 && TosnucCommaSwitch() != 0);
    int32_t trigger = INT32_MAX;
    if (colon && Slot(L':').setMark != 0) trigger = Slot(L':').orderIndex;
    if (comma && Slot(L',').setMark != 0) trigger = std::min(trigger, Slot(L',').orderIndex);
    if (trigger == INT32_MAX) return;
    const wchar_t radius = RadiusWordLetter(def);
    const int letters = radius == L'R' ? 1 : 2;
    for (int k = 0; k < letters; ++k)
        for (NcWordSlot* w = &Slot(k == 0 ? L'R' : radius); w != nullptr && count_ < 8; w = w->next)
            if (w->setMark != 0 && w->orderIndex > trigger) {
                w->setMark = 0;
                hidden_[count_++] = w;
            }
}

CornerRoundingWordsHidden::~CornerRoundingWordsHidden() {
    for (int i = 0; i < count_; ++i)
        hidden_[i]->setMark = 1;
}

bool NoteCornerLookaheadArc(int code, const NcCommandDef* def) {
    if (!InCornerLookahead()) return false;
    if (BlockPlane() != g_pair.plane) {
        EndCornerLookahead();
        return true;
    }
    const CornerRoundingWordsHidden rounding(def);
    const ReadAheadRelativeWords relative(g_pair.from);
    const ReadAheadOffsetWords offset(BlockPositionOffset(), g_pair.from);
    BuildArcOffsetVectors(code, g_pair.start, g_pair.end, 0, g_pair.from, g_pair.from, RadiusWordLetter(def));
    g_pair.offsetGiven = offset.given() ? 1 : 0;
    std::copy(offset.endDifferences(), offset.endDifferences() + 3, g_pair.offsetEnd);
    g_pair.found = g_pair.start.filled;
    g_pair.block = GetRunControlState().currentBlockNumber;
    EndCornerLookahead();
    return true;
}

bool NoteCornerLookaheadOtherMove() {
    if (!InCornerLookahead()) return false;
    if (HasMotionWord(L'X') || HasMotionWord(L'Y') || HasMotionWord(L'Z')) EndCornerLookahead();
    return true;
}

namespace {

// The words of the block after a corner, as its move must read them: incremental distances from the
// programmed corner, an arc's centre as the look-ahead found it. consume: the block runs now and
// the corner is used up.
void RewriteFollowerWords(const NcCommandDef* def, bool arc, bool consume) {
    const double* program = ProgramPosition();
    // The look-ahead reads the block in the distance mode the blocks up to it set.
    const CoordinateState& cs = GetCoordinateState();
    const bool incremental = (consume ? cs.IncrementalMode : cs.LookaheadIncrementalMode) == 1;
    if (g_running.count > 0) {
        if (consume) g_running.count = 0;
        // An incremental axis word (U, W) in absolute mode was counted from the program position
        // too: its axis word needs the same move to the corner.
        const wchar_t* relative = GetNcMachineKeptSettings().incrementalLetter;
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i) {
            const bool fromHere = incremental || (relative[i] != 0 && relative[i] != letters[i] &&
                                                  HasMotionWord(relative[i]));
            if (!fromHere) continue;
            if (NcWordSlot* w = MotionWord(letters[i]); w != nullptr && !IsBadWord(w))
                w->value += g_running.point[i] - program[i];
        }
    }
    ReleasedEndSlot& b = g_slotB;
    if (b.block < 0 || b.block != GetRunControlState().currentBlockNumber) return;
    if (consume) b.block = -1;
    if (b.offsetFollows) {
        // Its own position offset is worked into its end (and an arc's centre, which the slot
        // holds), as the corner was built on them: the block then runs without the offset command.
        const wchar_t letters[3] = {L'X', L'Y', L'Z'};
        for (int i = 0; i < 3; ++i)
            if (NcWordSlot* w = MotionWord(letters[i]); w != nullptr && !IsBadWord(w)) w->value += b.offsetEnd[i];
        if (consume) {
            GetPositionOffsetState().command = 0;
            g_followerOffset.armed = true;
            g_followerOffset.block = GetRunControlState().currentBlockNumber;
            std::copy(b.offsetEnd, b.offsetEnd + 3, g_followerOffset.diff);
        }
    }
    if (!arc || !b.arcFollows) return;
    // The arc runs from where the corner element ended, about the centre it was programmed with.
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    wchar_t centre[3];
    PlaneCentreLetters(ActivePlane(), centre);
    NcWordTable& table = GetNcWordTable();
    // An end word left out stays at the programmed corner, not where the corner element ended.
    const wchar_t axes[3] = {L'X', L'Y', L'Z'};
    for (const int k : {p.u, p.v}) {
        if (MotionWord(axes[k]) != nullptr) continue;
        NcWordSlot& w = table.slots[NcWordSlotIndex(axes[k])];
        w.value = incremental ? g_running.point[k] - program[k] : g_running.point[k];
        if (w.setMark == 0) NoteSetSlot(&w);
        w.setMark = 1;
        w.decimalPoint = 1;
    }
    const double values[2] = {b.centre[0] - program[p.u], b.centre[1] - program[p.v]};
    for (int k = 0; k < 2; ++k) {
        NcWordSlot& w = table.slots[NcWordSlotIndex(centre[k])];
        w.value = values[k];
        if (w.setMark == 0) NoteSetSlot(&w);
        w.setMark = 1;
        w.decimalPoint = 1;
    }
    // The radius words go (their centre would count from the new start); a rounding after the
    // trigger word stays for the processor.
    int32_t trigger = INT32_MAX;
    for (const wchar_t letter : {L',', L':'})
        if (const NcWordSlot& t = Slot(letter); t.setMark != 0 && t.orderIndex < trigger)
            trigger = t.orderIndex;
    for (const wchar_t letter : {L'R', RadiusWordLetter(def)})
        for (NcWordSlot* w = &Slot(letter); w != nullptr; w = w->next)
            if (w->setMark != 0 && w->orderIndex < trigger) w->setMark = 0;
}

// The corner element the compensation must see after the shortened move, and the definition whose
// radius letter it uses.
struct CompCornerElement {
    bool armed = false;
    ReleasedBlock element;
    const NcCommandDef* def = nullptr;
};
CompCornerElement g_compElement;

} // namespace

void TakeOverCornerStart(const NcCommandDef* def, bool arc) {
    // A move runs: the corner's next move, or one after a call that numbers its blocks anew.
    if (RunMode() != 1204) g_pendingCorner = PendingCorner{};
    RewriteFollowerWords(def, arc, true);
}

void BeginCornerFrameCommand(int32_t code) {
    PendingCorner& c = g_pendingCorner;
    c.running = false;
    if (!c.armed || RunMode() == 1204) return;
    if (GetRunControlState().currentBlockNumber >= c.follower) {
        c = PendingCorner{};
        return;
    }
    if (!IsFrameCommandCode(code) && !(code >= 1254 && code <= 1259)) return;
    // The tool stands where the corner element ended; the command (an origin setting, a rotation
    // about the tool's place) is given for the programmed corner.
    ProgramToMachinePosition(c.corner[0], c.corner[1], c.corner[2], c.machine, nullptr, nullptr);
    std::copy(c.corner, c.corner + 3, ProgramPosition());
    c.running = true;
}

void EndCornerFrameCommand() {
    PendingCorner& c = g_pendingCorner;
    if (!c.running) return;
    c.running = false;
    MachineToProgramPosition(c.machine[0], c.machine[1], c.machine[2], c.corner, nullptr, nullptr);
    // The tool's place as the new frame sees it.
    const double* p = ProgramPosition();
    const double left[3] = {p[0], p[1], p[2]};
    UpdateWorkPosition();
    if (std::fabs(p[0] - left[0]) + std::fabs(p[1] - left[1]) + std::fabs(p[2] - left[2]) > 1e-9) {
        const double position[3] = {p[0], p[1], p[2]};
        PutMotionRecord(4703, position, 0, 0);
    }
}

void EndCornerFollowerOffset() {
    double diff[3];
    if (!TakeFollowerOffset(diff)) return;
    const double* program = ProgramPosition();
    double* shift = GetCompensationState().PositionOffsetShift;
    for (int i = 0; i < 3; ++i) {
        shift[i] += diff[i];
        if (std::fabs(shift[i]) < 1e-10) shift[i] = 0.0;
    }
    SetProgramPosition(program[0] - diff[0], program[1] - diff[1], program[2] - diff[2]);
}

void PrepareCornerFollowerLookahead(const NcCommandDef* def, bool arc) {
    // Only the block the corner element leads into; the blocks after it follow it as programmed.
    if (g_slotB.block >= 0 && g_slotB.block == GetRunControlState().currentBlockNumber)
        RewriteFollowerWords(def, arc, false);
}

void PrepareCompForCornerPair(const ReleasedBlock& first, const ReleasedBlock& second,
                              const NcCommandDef* def, bool firstIsArc) {
    CompensationState& c = GetCompensationState();
    // The element read ahead past a frame command waits in the frame it was read from until its
    // block's move takes the change; the corner's start below is in the frame this block runs in.
    TakeFrameChangesRun();
    OffsetVector& end = c.OffsetVectorRing[3];
    if (!end.filled) return;
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    const double* program = ProgramPosition();
    const bool incremental = GetCoordinateState().IncrementalMode == 1;
    const ReleasedWord* words[3] = {&first.x, &first.y, &first.z};
    const double su = incremental ? program[p.u] + words[p.u]->value : words[p.u]->value;
    const double sv = incremental ? program[p.v] + words[p.v]->value : words[p.v]->value;
    // This block's element now ends where the corner element starts.
    end.px = su, end.py = sv;
    if (firstIsArc) {
        const int32_t side = c.LookaheadCompState;
        double a = DirectionAngle(first.centre1.value - su, first.centre2.value - sv);
        if (side == 1430 || side == 1431) a += kPi;
        if (end.moveCode == 5020) a += kPi;
        a = NormaliseAngle(a);
        const double length = std::hypot(end.vx, end.vy);
        end.vx = length * std::cos(a);
        end.vy = length * std::sin(a);
        end.angle = a;
    }
    g_compElement.armed = true;
    g_compElement.element = second;
    g_compElement.def = def;
}

void DropCompCornerElement() {
    g_compElement.armed = false;
}

bool TakeCompCornerElement(OffsetVector& start, OffsetVector& end) {
    if (!g_compElement.armed) return false;
    g_compElement.armed = false;
    const ReleasedBlock& e = g_compElement.element;
    // The element's words stand in for a block read ahead; the block's own come back afterwards.
    static NcWordTable saved;
    NcWordTable& table = GetNcWordTable();
    CopyBlockState(saved, table);
    const wchar_t letters[3] = {L'X', L'Y', L'Z'};
    const ReleasedWord* words[3] = {&e.x, &e.y, &e.z};
    for (wchar_t letter : {L'I', L'J', L'K', L'R', RadiusWordLetter(g_compElement.def)})
        for (NcWordSlot* w = &Slot(letter); w != nullptr; w = w->next)
            w->setMark = 0;
    for (int k = 0; k < 3; ++k) {
        NcWordSlot& w = Slot(letters[k]);
        w.setMark = words[k]->given ? 1 : 0;
        w.value = words[k]->value;
    }
    CoordinateState& cs = GetCoordinateState();
    const int mode = cs.LookaheadIncrementalMode;
    cs.LookaheadIncrementalMode = cs.IncrementalMode == 1 ? 1 : 0;
    const double code = e.code.value;
    const bool clockwise = code == MoveDefinitionNumber(L"CLW_MOVE");
    if (clockwise || code == MoveDefinitionNumber(L"CCW_MOVE")) {
        NcWordSlot& r = Slot(RadiusWordLetter(g_compElement.def));
        r.setMark = 1;
        r.value = e.r.value;
        BuildArcOffsetVectors(clockwise ? 5020 : 5021, start, end, 1, ProgramPosition(), ProgramPosition(),
                              RadiusWordLetter(g_compElement.def));
    } else {
        BuildLineLookaheadVector(start, end, ProgramPosition(), 1);
    }
    cs.LookaheadIncrementalMode = mode;
    CopyBlockState(table, saved);
    ForgetBlockSlotLists();
    return start.filled != 0;
}

void ResetCornerState() {
    g_slotA = g_slotB = ReleasedEndSlot{};
    g_running = CornerRunningPosition{};
    g_pair = CornerLookaheadPair{};
    g_compElement = CompCornerElement{};
    g_offsetHandOver = ReleasedOffsetHandOver{};
    g_followerOffset = FollowerOffset{};
    g_pendingCorner = PendingCorner{};
    GetReleasedBlockQueue().count = 0;
}

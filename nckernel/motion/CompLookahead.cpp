// Look-ahead of cutter radius compensation: the blocks after the current one run in look-ahead
// mode, where the move handlers only describe their element, until the next element is known.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/RotationFrame.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionReplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <utility>
#include <vector>

namespace {

// The words of a block: only the slots it sets (a block sets a handful of its 181 slots).
struct SavedWords {
    std::vector<std::pair<int, NcWordSlot>> slots;
    void Save(const NcWordTable& table) {
        slots.clear();
        for (int i = 0; i < kNcWordSlotCount; ++i)
            if (table.slots[i].setMark) slots.emplace_back(i, table.slots[i]);
    }
    void Restore(NcWordTable& table) const {
        for (NcWordSlot& s : table.slots)
            s.setMark = 0;
        for (const auto& [i, slot] : slots) {
            NcWordSlot* link = table.slots[i].next;
            table.slots[i] = slot;
            table.slots[i].next = link;
        }
    }
};

// What a look-ahead block may change that the executing block still needs beside the words and
// the block step, which the interpreter's look-ahead keeps itself. The text cursor, the block
// counter and the look-ahead stack move on: the stacked blocks run from the stack afterwards.
struct SavedInterpreter {
    SavedWords snapshot;
    NcInterpState interp;
    NcPositionState positions;
    CoordinateState coords;
    MoveState moves;
    ToolOffsetState offsets;
    int64_t currentBlockPos = 0;
    struct Modal {
        NcCommandHandler handler;
        NcAddressGroup* group;
        NcCommandDef* def;
    };
    std::vector<Modal> modal;
    std::vector<int16_t> marks;
    std::vector<double> lastValues;
};

template <class Fn> void ForEachModalGroup(Fn fn) {
    NcAddressTable& t = GetNcAddressTable();
    for (NcModalGroup& g : t.gGroups)
        fn(g);
    for (NcModalGroup& g : t.mGroups)
        fn(g);
}

template <class Fn> void ForEachDefinition(Fn fn) {
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            fn(*g, *d);
}

void Save(SavedInterpreter& s) {
    s.snapshot.Save(GetNcWordSnapshot());
    s.interp = GetNcInterpState();
    s.positions = GetNcPositionState();
    s.coords = GetCoordinateState();
    s.moves = GetMoveState();
    s.offsets = GetToolOffsetState();
    s.currentBlockPos = GetNcTextBuffer().currentBlockPos;
    s.modal.clear();
    ForEachModalGroup([&](NcModalGroup& g) { s.modal.push_back({g.lastHandler, g.lastGroup, g.lastDef}); });
    s.marks.clear();
    s.lastValues.clear();
    ForEachDefinition([&](NcAddressGroup&, NcCommandDef& d) { s.marks.push_back(d.blockMark); });
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        s.lastValues.push_back(g->lastValue);
}

void Restore(const SavedInterpreter& s) {
    s.snapshot.Restore(GetNcWordSnapshot());
    NcInterpState& interp = GetNcInterpState();
    const int32_t depth = interp.lookAheadDepth;
    interp = s.interp;
    interp.lookAheadDepth = depth;
    GetNcPositionState() = s.positions;
    GetCoordinateState() = s.coords;
    GetMoveState() = s.moves;
    GetToolOffsetState() = s.offsets;
    GetNcTextBuffer().currentBlockPos = s.currentBlockPos;
    size_t i = 0;
    ForEachModalGroup([&](NcModalGroup& g) {
        g.lastHandler = s.modal[i].handler;
        g.lastGroup = s.modal[i].group;
        g.lastDef = s.modal[i].def;
        ++i;
    });
    i = 0;
    ForEachDefinition([&](NcAddressGroup&, NcCommandDef& d) { d.blockMark = s.marks[i++]; });
    i = 0;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        g->lastValue = s.lastValues[i++];
}

bool g_inLookahead = false;

constexpr int32_t kSetOrigin = 1201, kSelectWork54 = 1254, kSelectWork59 = 1259;

using FrameChange = CompensationState::FrameChange;

bool IsShiftOnly(const FrameChange& f) {
    return f.m[0] == 1.0 && f.m[1] == 0.0 && f.m[2] == 0.0 && f.m[3] == 1.0;
}

void MapPoint(const FrameChange& f, double& u, double& v) {
    const double a = u, b = v;
    u = f.m[0] * a + f.m[1] * b + f.t[0];
    v = f.m[2] * a + f.m[3] * b + f.t[1];
}

// A mirror image runs an arc the other way round on the other side of it: the record keeps its
// direction code, which the corner rules read with the side in force to tell whether the offset lies
// outside or inside the arc, and that does not change.
void MapRecord(const FrameChange& f, OffsetVector& r) {
    MapPoint(f, r.px, r.py);
    if (r.recordCode != 403) MapPoint(f, r.cx, r.cy);
    if (IsShiftOnly(f)) return;
    const double vx = r.vx, vy = r.vy;
    r.vx = f.m[0] * vx + f.m[1] * vy;
    r.vy = f.m[2] * vx + f.m[3] * vy;
    r.angle = std::atan2(r.vy, r.vx);
    if (r.angle < 0.0) r.angle += 2.0 * kPi;
}

// second after first.
FrameChange Then(const FrameChange& first, const FrameChange& second) {
    FrameChange r;
    r.m[0] = second.m[0] * first.m[0] + second.m[1] * first.m[2];
    r.m[1] = second.m[0] * first.m[1] + second.m[1] * first.m[3];
    r.m[2] = second.m[2] * first.m[0] + second.m[3] * first.m[2];
    r.m[3] = second.m[2] * first.m[1] + second.m[3] * first.m[3];
    r.t[0] = second.m[0] * first.t[0] + second.m[1] * first.t[1] + second.t[0];
    r.t[1] = second.m[2] * first.t[0] + second.m[3] * first.t[1] + second.t[1];
    return r;
}

// The maps taken are turns, mirror images, shifts and even scalings: their determinant is never zero.
FrameChange Inverse(const FrameChange& f) {
    FrameChange r;
    const double det = f.m[0] * f.m[3] - f.m[1] * f.m[2];
    r.m[0] = f.m[3] / det, r.m[1] = -f.m[1] / det, r.m[2] = -f.m[2] / det, r.m[3] = f.m[0] / det;
    r.t[0] = -(r.m[0] * f.t[0] + r.m[1] * f.t[1]);
    r.t[1] = -(r.m[2] * f.t[0] + r.m[3] * f.t[1]);
    return r;
}

// What a frame command read ahead changes until the look-ahead ends.
struct FrameKept {
    bool kept = false;
    ChannelState channel;
    RotationParameters rotation;
    double workSelection[4] = {};
} g_frameKept;

// The records of a frame command taken while reading ahead go nowhere but into the frames.
void TakeFrameRecord(int code, const double* values, int motionKind, int pathClass) {
    const int kind = code / 100;
    if (kind == 42 || kind == 43 || kind == 44 || kind == 45)
        ApplyMotionRecordValues(kind, values, code % 100, motionKind, pathClass);
}

// Runs a frame command read ahead by the compensation in a state the look-ahead puts back, and
// notes the map it gives program points of the plane; a map that is no turn, mirror image, shift or
// even scaling in the plane is given back at once (false).
template <class Command> bool TakeFrameAhead(Command command, bool workSelection, FrameChange& f) {
    double(&selection)[4] = GetNcInterpreterState().workSelection;
    if (!g_frameKept.kept) {
        g_frameKept.channel = CurrentChannelState();
        g_frameKept.rotation = GetRotationParameters();
        std::copy_n(selection, 4, g_frameKept.workSelection);
        g_frameKept.kept = true;
    }
    double selectionBefore[4];
    std::copy_n(selection, 4, selectionBefore);
    static ChannelState channel;
    channel = CurrentChannelState();
    const RotationParameters rotation = GetRotationParameters();
    const CoordinateState coords = GetCoordinateState();
    const NcPositionState positions = GetNcPositionState();
    const MotionReplayState replay = GetMotionReplayState();
    const PlaneAxes a = PlaneAxesOf(ActivePlane());
    // Three program points of the plane and one off it, as the machine sees them before.
    double q[4][3], machine[4][3];
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 3; ++k)
            q[i][k] = ProgramPosition()[k];
        if (i == 1) q[i][a.u] += 1.0;
        if (i == 2) q[i][a.v] += 1.0;
        if (i == 3) q[i][a.w] += 1.0;
        ProgramToMachinePosition(q[i][0], q[i][1], q[i][2], machine[i], nullptr, nullptr);
    }
    NcRunState& run = GetNcRunState();
    // The command runs silently, as in the reset's scan: its messages come when its block runs. A
    // record capture in progress (a lathe cycle's contour) does not see its records either.
    const bool passThrough = CompensationPassThrough();
    const MotionRecordInterceptor capture = CurrentMotionRecordInterceptor();
    const bool captureWrites = InterceptorWritesWhileCompensated();
    run.RunMode = 1205;
    SetMotionRecordInterceptor(TakeFrameRecord);
    SetCompensationPassThrough(true);
    command();
    SetCompensationPassThrough(passThrough);
    SetMotionRecordInterceptor(capture, captureWrites);
    run.RunMode = 1204;
    GetMotionReplayState() = replay;
    if (!workSelection) ModalMotionSuppressed() = 1;
    double n[4][3];
    for (int i = 0; i < 4; ++i)
        MachineToProgramPosition(machine[i][0], machine[i][1], machine[i][2], n[i], nullptr, nullptr);
    f = FrameChange{};
    f.m[0] = n[1][a.u] - n[0][a.u], f.m[2] = n[1][a.v] - n[0][a.v];
    f.m[1] = n[2][a.u] - n[0][a.u], f.m[3] = n[2][a.v] - n[0][a.v];
    const double off[3] = {n[3][a.u] - n[0][a.u], n[3][a.v] - n[0][a.v], n[3][a.w] - n[0][a.w]};
    // A turn and shift, a mirror image, or a scaling alike along all axes: the contour keeps its
    // shape and the offset in program units scales with it. A mirror image in the plane turns the
    // contour's sense with it, and with it the side the offset lies on as the machine sees it. A
    // scaling, and a negative one that also reverses the plane's normal, leaves the tool's place
    // along the normal, which the compensation keeps unmapped.
    const double scale = std::hypot(f.m[0], f.m[2]);
    const bool turned = std::fabs(f.m[0] - f.m[3]) < 1e-9 && std::fabs(f.m[1] + f.m[2]) < 1e-9;
    const bool mirrored = std::fabs(f.m[0] + f.m[3]) < 1e-9 && std::fabs(f.m[1] - f.m[2]) < 1e-9;
    const bool similar = (turned || mirrored) && scale > 1e-9;
    const bool rigid = similar && std::fabs(scale - 1.0) < 1e-9;
    const bool normalKept = std::fabs(off[2] - scale) < 1e-9;
    const bool normalReversed = std::fabs(off[2] + scale) < 1e-9;
    const bool inPlane = std::fabs(n[1][a.w] - n[0][a.w]) < 1e-9 && std::fabs(n[2][a.w] - n[0][a.w]) < 1e-9 &&
                         std::fabs(off[0]) < 1e-9 && std::fabs(off[1]) < 1e-9 &&
                         (normalKept || normalReversed) &&
                         ((rigid && normalKept) || std::fabs(n[0][a.w] - q[0][a.w]) < 1e-9);
    if (!similar || !inPlane) {
        CurrentChannelState() = channel;
        GetRotationParameters() = rotation;
        GetCoordinateState() = coords;
        GetNcPositionState() = positions;
        std::copy_n(selectionBefore, 4, selection);
        return false;
    }
    // A turn by next to nothing is none (a mirror image of the second axis starts the same way).
    if (turned && std::fabs(f.m[0] - 1.0) < 1e-12 && std::fabs(f.m[2]) < 1e-12)
        f.m[0] = f.m[3] = 1.0, f.m[1] = f.m[2] = 0.0;
    f.t[0] = n[0][a.u] - (f.m[0] * q[0][a.u] + f.m[1] * q[0][a.v]);
    f.t[1] = n[0][a.v] - (f.m[2] * q[0][a.u] + f.m[3] * q[0][a.v]);
    f.block = GetRunControlState().currentBlockNumber;
    return true;
}

// Notes a frame change taken ahead for the compensation, with its block.
void NoteCompFrameChange(const FrameChange& f) {
    CompensationState& c = GetCompensationState();
    if (c.frameChangeCount == CompensationState::kFrameChanges) {
        // Full: the last entry takes this change too and waits for this block.
        FrameChange& last = c.frameChanges[c.frameChangeCount - 1];
        last = Then(last, f);
        last.block = f.block;
        return;
    }
    c.frameChanges[c.frameChangeCount++] = f;
}

// A frame command between a chamfered or rounded move and the move after it runs when the tool
// has reached the corner: taken from the corner, it gives the frame the next move is read in, from
// the corner as that frame sees it.
template <class Command> void TakeCornerFrameAhead(Command command, bool workSelection) {
    CornerLookaheadPair& pair = GetCornerLookaheadPair();
    std::copy_n(pair.from, 3, ProgramPosition());
    FrameChange f;
    if (!TakeFrameAhead(command, workSelection, f)) return;
    const PlaneAxes a = PlaneAxesOf(ActivePlane());
    MapPoint(f, pair.from[a.u], pair.from[a.v]);
    pair.frame = pair.framed ? Then(pair.frame, f) : f;
    pair.framed = 1;
}

// A frame command read ahead does nothing until its turn, and its words are no move. An origin
// setting, a local offset, a work selection, a plane rotation, a mirror image in the plane or an even
// scaling is taken here as well, in a state the look-ahead puts back, so that the moves after it are
// read where they will run; the map it gives program points is noted with its block for the
// compensation. A frame that changes the contour's shape or leaves the plane (an uneven scaling, a
// spatial rotation, a mirror image of the normal axis away from the tool) is given back: it waits
// for its turn.
void ReadFrameCommandAhead(NcAddressGroup* group, NcCommandDef* def, int32_t code) {
    const int32_t purpose = GetNcInterpState().lookAheadPurpose;
    // A work selection's axis words are a move, in the system it selects.
    const bool workSelection = code >= kSelectWork54 && code <= kSelectWork59;
    if ((purpose != 1207 && purpose != 1209) || (!IsFrameCommandCode(code) && !workSelection)) return;
    if (!workSelection) ModalMotionSuppressed() = 1;
    if (!def || !def->handler) return;
    // The OSP origin setting moves the work zero in the work table, which the look-ahead does not
    // put back.
    if (code == kSetOrigin && std::wcscmp(def->options[0], L"OSP") == 0) return;
    const auto command = [group, def] { def->handler(group, def); };
    if (purpose == 1209) {
        TakeCornerFrameAhead(command, workSelection);
        return;
    }
    FrameChange f;
    if (TakeFrameAhead(command, workSelection, f)) NoteCompFrameChange(f);
}

// The next element of a corner was read in the frame of the blocks after the frame commands: for
// the corner it is put into the frame of the chamfered move, as it runs there (a mirror image runs
// an arc the other way round). Its corner and an arc's centre stay noted as the move will read
// them.
void KeepCornerNextInItsFrame() {
    CornerLookaheadPair& pair = GetCornerLookaheadPair();
    if (!pair.framed || !pair.found) return;
    const PlaneAxes a = PlaneAxesOf(pair.plane);
    std::copy_n(pair.from, 3, pair.runCorner);
    pair.runCentre[0] = pair.start.cx, pair.runCentre[1] = pair.start.cy;
    const FrameChange back = Inverse(pair.frame);
    const bool mirrored = back.m[0] * back.m[3] - back.m[1] * back.m[2] < 0.0;
    for (OffsetVector* r : {&pair.start, &pair.end}) {
        MapRecord(back, *r);
        if (mirrored && IsArcCode(r->recordCode)) {
            r->recordCode = ArcRecordCode(pair.plane, r->moveCode != 5020);
            r->moveCode = r->moveCode == 5020 ? 5021 : 5020;
        }
    }
    MapPoint(back, pair.from[a.u], pair.from[a.v]);
}

// The next element was read in the frame of the blocks after the frame commands: for the corner
// with the element executed it is put into that element's frame.
void KeepNextInExecutedFrame() {
    CompensationState& c = GetCompensationState();
    if (c.frameChangeCount == 0) return;
    FrameChange all = c.frameChanges[0];
    for (int i = 1; i < c.frameChangeCount; ++i)
        all = Then(all, c.frameChanges[i]);
    const FrameChange back = Inverse(all);
    for (int r = 2; r < 4; ++r)
        if (c.OffsetVectorRing[r].filled) MapRecord(back, c.OffsetVectorRing[r]);
}

} // namespace

void TakeFrameChangesRun() {
    CompensationState& c = GetCompensationState();
    if (c.frameChangeCount == 0) return;
    const int32_t now = GetRunControlState().currentBlockNumber;
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    int kept = 0;
    for (int i = 0; i < c.frameChangeCount; ++i) {
        const FrameChange f = c.frameChanges[i];
        // A block's frame command runs before its move.
        if (f.block > now) {
            c.frameChanges[kept++] = f;
            continue;
        }
        MapPoint(f, c.CompMoveRecord[p.u], c.CompMoveRecord[p.v]);
        MapRecord(f, c.lastEmitted);
        if (c.DeferredLink) MapRecord(f, *c.DeferredLink);
        for (int r = 2; r < 4; ++r)
            if (c.OffsetVectorRing[r].filled) MapRecord(f, c.OffsetVectorRing[r]);
    }
    c.frameChangeCount = static_cast<int16_t>(kept);
}

bool ReadAheadTakesFrames() {
    const int32_t purpose = GetNcInterpState().lookAheadPurpose;
    return g_inLookahead && RunMode() == 1204 && (purpose == 1207 || purpose == 1209);
}

void TakeFrameStatementAhead(void (*apply)(void*), void* context) {
    if (!ReadAheadTakesFrames()) return;
    const auto command = [apply, context] { apply(context); };
    if (GetNcInterpState().lookAheadPurpose == 1209) {
        TakeCornerFrameAhead(command, false);
        return;
    }
    FrameChange f;
    if (TakeFrameAhead(command, false, f)) NoteCompFrameChange(f);
}

namespace {

// The scan's frames and what they change until it ends.
struct CornerScan {
    bool active = false;
    CornerScanFrames frames;
    CoordinateState coords;
    NcPositionState positions;
    int16_t suppressed = 0;
} g_cornerScan;

void TakeCornerScanBlock() {
    CornerScan& s = g_cornerScan;
    if (!s.active) return;
    for (NcAddressGroup* g = GetNcAddressTable().groups; g != nullptr; g = g->next)
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
            if (d->blockMark == 0 || d->row < 0 || d->handler == nullptr) continue;
            const int32_t code = NcCommandTable[d->row].code;
            const bool workSelection = code >= kSelectWork54 && code <= kSelectWork59;
            if (!IsFrameCommandCode(code) && !workSelection) continue;
            if (code == kSetOrigin && std::wcscmp(d->options[0], L"OSP") == 0) continue;
            std::copy_n(s.frames.corner, 3, ProgramPosition());
            FrameChange f;
            if (!TakeFrameAhead([g, d] { d->handler(g, d); }, workSelection, f)) continue;
            const PlaneAxes a = PlaneAxesOf(ActivePlane());
            MapPoint(f, s.frames.corner[a.u], s.frames.corner[a.v]);
            s.frames.frame = s.frames.framed ? Then(s.frames.frame, f) : f;
            s.frames.framed = true;
        }
}

} // namespace

void BeginCornerScanFrames(const double corner[3]) {
    CornerScan& s = g_cornerScan;
    s = CornerScan{};
    s.active = true;
    std::copy_n(corner, 3, s.frames.corner);
    s.coords = GetCoordinateState();
    s.positions = GetNcPositionState();
    s.suppressed = ModalMotionSuppressed();
    SetPassedBlockHook(TakeCornerScanBlock);
}

CornerScanFrames EndCornerScanFrames() {
    CornerScan& s = g_cornerScan;
    SetPassedBlockHook(nullptr);
    if (!s.active) return CornerScanFrames{};
    s.active = false;
    if (g_frameKept.kept) {
        CurrentChannelState() = g_frameKept.channel;
        GetRotationParameters() = g_frameKept.rotation;
        std::copy_n(g_frameKept.workSelection, 4, GetNcInterpreterState().workSelection);
        g_frameKept.kept = false;
    }
    GetCoordinateState() = s.coords;
    GetNcPositionState() = s.positions;
    ModalMotionSuppressed() = s.suppressed;
    return s.frames;
}

CompensationState::FrameChange InverseFrameChange(const CompensationState::FrameChange& f) {
    return Inverse(f);
}

void MapFramePoint(const CompensationState::FrameChange& f, double& u, double& v) {
    MapPoint(f, u, v);
}

void NoteLookaheadElement() {
    const CompensationState& c = GetCompensationState();
    if (RunMode() != 1204 || GetNcInterpState().lookAheadPurpose != 1207) return;
    if (c.OffsetVectorRing[2].filled || c.LookaheadCompState == 1441) GetLookAheadState().result = 1;
}

void ReadLookaheadKeepingState(int32_t purpose) {
    if (g_inLookahead) return;
    // One record, reused: the look-ahead runs for every compensated element and every corner.
    static SavedInterpreter saved;
    Save(saved);
    g_inLookahead = true;
    // The blocks ahead start in the distance mode of the executing block (a mode change read by an
    // earlier look-ahead went back with its state).
    CoordinateState& cs = GetCoordinateState();
    cs.LookaheadIncrementalMode = cs.IncrementalMode == 1 ? 1 : 0;
    // The executing block stays the current one: the run releases the stacked blocks up to its
    // number once it is done, and the blocks read ahead run from the stack after it.
    int32_t& current = GetRunControlState().currentBlockNumber;
    const int32_t executing = current;
    // The frame changes are read again with the blocks (those that have run were taken before).
    if (purpose == 1207) GetCompensationState().frameChangeCount = 0;
    SetReadAheadCommandHook(ReadFrameCommandAhead);
    StackLookaheadBlocks(purpose, executing);
    SetReadAheadCommandHook(nullptr);
    if (g_frameKept.kept) {
        CurrentChannelState() = g_frameKept.channel;
        GetRotationParameters() = g_frameKept.rotation;
        std::copy_n(g_frameKept.workSelection, 4, GetNcInterpreterState().workSelection);
        g_frameKept.kept = false;
    }
    current = executing;
    g_inLookahead = false;
    Restore(saved);
    // The words put back are not in the block step's list of set slots.
    ForgetBlockSlotLists();
    if (purpose == 1207) KeepNextInExecutedFrame();
    if (purpose == 1209) KeepCornerNextInItsFrame();
}

void ReadCompensationLookahead() {
    // After the shortened move of a chamfer or rounding the corner element comes next, not a block.
    OffsetVector* ring = GetCompensationState().OffsetVectorRing;
    if (!g_inLookahead && TakeCompCornerElement(ring[2], ring[3])) return;
    ReadLookaheadKeepingState(1207);
}

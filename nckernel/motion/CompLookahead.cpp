// Look-ahead of cutter radius compensation: the blocks after the current one run in look-ahead
// mode, where the move handlers only describe their element, until the next element is known.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MillingCorners.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"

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

// Command codes of the frame commands whose words are the command's, not a move.
constexpr int32_t kSetCoordinate = 1200, kSetOrigin = 1201, kLocalOffset = 1252;
bool TurnsFrame(int32_t code) {
    return (code >= 1210 && code <= 1211) || (code >= 1220 && code <= 1223) || (code >= 1230 && code <= 1232);
}

void MovePlanePoints(OffsetVector& v, double du, double dv) {
    v.px += du;
    v.py += dv;
    if (v.recordCode != 403) {
        v.cx += du;
        v.cy += dv;
    }
}

// A frame command read ahead does nothing until its turn, and its words are no move. An origin
// setting or local offset is taken here as well, in a state the look-ahead puts back, so that the
// moves after it are read where they will run; the shift it gives program points is noted with
// its block for the compensation. Rotation, scaling and mirror image wait for their turn.
void ReadFrameCommandAhead(NcAddressGroup* group, NcCommandDef* def, int32_t code) {
    const int32_t purpose = GetNcInterpState().lookAheadPurpose;
    if (purpose != 1207 && purpose != 1209) return;
    const bool shiftCommand = code == kSetCoordinate || code == kSetOrigin || code == kLocalOffset;
    if (!shiftCommand && !TurnsFrame(code)) return;
    // The OSP origin setting moves the work zero in the work table, which the look-ahead does not
    // put back: it waits for its turn as well.
    const bool shifts =
        shiftCommand && def && def->handler && std::wcscmp(def->options[0], L"OSP") != 0;
    ModalMotionSuppressed() = 1;
    if (!shifts) return;
    const double* p = ProgramPosition();
    const double before[3] = {p[0], p[1], p[2]};
    static ChannelState channel;
    channel = CurrentChannelState();
    NcRunState& run = GetNcRunState();
    run.RunMode = 1203; // writes no records
    def->handler(group, def);
    run.RunMode = 1204;
    CurrentChannelState() = channel;
    ModalMotionSuppressed() = 1;
    if (purpose != 1207) return;
    CompensationState& c = GetCompensationState();
    const int32_t block = GetRunControlState().currentBlockNumber;
    if (c.frameShiftCount == CompensationState::kFrameShifts) {
        // Full: the last entry takes this shift too and waits for this block.
        CompensationState::FrameShift& last = c.frameShifts[c.frameShiftCount - 1];
        last.block = block;
        for (int i = 0; i < 3; ++i)
            last.shift[i] += p[i] - before[i];
        return;
    }
    CompensationState::FrameShift& f = c.frameShifts[c.frameShiftCount++];
    f.block = block;
    for (int i = 0; i < 3; ++i)
        f.shift[i] = p[i] - before[i];
}

// The next element was read in the frame of the blocks after the shifts: for the corner with the
// element executed it is put into that element's frame.
void KeepNextInExecutedFrame() {
    CompensationState& c = GetCompensationState();
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    double du = 0.0, dv = 0.0;
    for (int i = 0; i < c.frameShiftCount; ++i) {
        du += c.frameShifts[i].shift[p.u];
        dv += c.frameShifts[i].shift[p.v];
    }
    for (int r = 2; r < 4; ++r)
        if (c.OffsetVectorRing[r].filled) MovePlanePoints(c.OffsetVectorRing[r], -du, -dv);
}

} // namespace

void TakeFrameShiftsRun() {
    CompensationState& c = GetCompensationState();
    if (c.frameShiftCount == 0) return;
    const int32_t now = GetRunControlState().currentBlockNumber;
    const PlaneAxes p = PlaneAxesOf(ActivePlane());
    int kept = 0;
    for (int i = 0; i < c.frameShiftCount; ++i) {
        const CompensationState::FrameShift f = c.frameShifts[i];
        if (f.block >= now) {
            c.frameShifts[kept++] = f;
            continue;
        }
        const double du = f.shift[p.u], dv = f.shift[p.v];
        c.CompMoveRecord[p.u] += du;
        c.CompMoveRecord[p.v] += dv;
        MovePlanePoints(c.lastEmitted, du, dv);
        if (c.DeferredLink) MovePlanePoints(*c.DeferredLink, du, dv);
        for (int r = 2; r < 4; ++r)
            if (c.OffsetVectorRing[r].filled) MovePlanePoints(c.OffsetVectorRing[r], du, dv);
    }
    c.frameShiftCount = static_cast<int16_t>(kept);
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
    // The frame shifts are read again with the blocks (those that have run were taken before).
    if (purpose == 1207) GetCompensationState().frameShiftCount = 0;
    SetReadAheadCommandHook(ReadFrameCommandAhead);
    StackLookaheadBlocks(purpose, executing);
    SetReadAheadCommandHook(nullptr);
    current = executing;
    g_inLookahead = false;
    Restore(saved);
    // The words put back are not in the block step's list of set slots.
    ForgetBlockSlotLists();
    if (purpose == 1207) KeepNextInExecutedFrame();
}

void ReadCompensationLookahead() {
    // After the shortened move of a chamfer or rounding the corner element comes next, not a block.
    OffsetVector* ring = GetCompensationState().OffsetVectorRing;
    if (!g_inLookahead && TakeCompCornerElement(ring[2], ring[3])) return;
    ReadLookaheadKeepingState(1207);
}

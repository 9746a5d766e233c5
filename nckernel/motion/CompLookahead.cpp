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
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"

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

} // namespace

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
    StackLookaheadBlocks(purpose, executing);
    current = executing;
    g_inLookahead = false;
    Restore(saved);
    // The words put back are not in the block step's list of set slots.
    ForgetBlockSlotLists();
}

void ReadCompensationLookahead() {
    // After the shortened move of a chamfer or rounding the corner element comes next, not a block.
    OffsetVector* ring = GetCompensationState().OffsetVectorRing;
    if (!g_inLookahead && TakeCompCornerElement(ring[2], ring[3])) return;
    ReadLookaheadKeepingState(1207);
}

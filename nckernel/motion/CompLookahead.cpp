// Look-ahead of cutter radius compensation: the blocks after the current one run in look-ahead
// mode, where the move handlers only describe their element, until the next element is known.

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"

#include <utility>
#include <vector>

namespace {

constexpr int kLookaheadLimit = 160;

// Everything a look-ahead block may change that the executing block still needs.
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

struct SavedInterpreter {
    SavedWords words;
    SavedWords snapshot;
    BlockStepState step;
    NcInterpState interp;
    NcPositionState positions;
    CoordinateState coords;
    MoveState moves;
    ToolOffsetState offsets;
    NcRunState run;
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
    s.words.Save(GetNcWordTable());
    s.snapshot.Save(GetNcWordSnapshot());
    s.step = GetBlockStepState();
    s.interp = GetNcInterpState();
    s.positions = GetNcPositionState();
    s.coords = GetCoordinateState();
    s.moves = GetMoveState();
    s.offsets = GetToolOffsetState();
    s.run = GetNcRunState();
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
    s.words.Restore(GetNcWordTable());
    s.snapshot.Restore(GetNcWordSnapshot());
    GetBlockStepState() = s.step;
    GetNcInterpState() = s.interp;
    GetNcPositionState() = s.positions;
    GetCoordinateState() = s.coords;
    GetMoveState() = s.moves;
    GetToolOffsetState() = s.offsets;
    GetNcRunState() = s.run;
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

// Start of the block after the one beginning at pos, or -1 at the end of the main text.
int64_t NextBlockStart(const NcTextBuffer& b, int64_t pos) {
    const int64_t end = b.mainEnd >= 0 ? b.mainEnd : b.textEnd;
    while (pos < end && b.text[static_cast<size_t>(pos)] != 0 &&
           !IsBlockEnd(b.text[static_cast<size_t>(pos)]))
        ++pos;
    if (pos >= end || b.text[static_cast<size_t>(pos)] == 0) return -1;
    return pos + 1;
}

bool g_inLookahead = false;

} // namespace

int StackLookaheadBlocks(int kind) {
    if (kind != 1207 || g_inLookahead) return 0;
    NcTextBuffer& b = GetNcTextBuffer();
    int64_t pos = b.execBlockStart;
    const int64_t end = b.mainEnd >= 0 ? b.mainEnd : b.textEnd;
    // Only a block read from the program text has blocks after it.
    if (pos <= b.currentBlockPos || pos < 1 || pos >= end) return 0;

    // One record, reused: the look-ahead runs for every compensated element.
    static SavedInterpreter saved;
    Save(saved);
    g_inLookahead = true;
    CompensationState& c = GetCompensationState();
    OffsetVector* ring = c.OffsetVectorRing;
    NcInterpState& interp = GetNcInterpState();
    for (int n = 0; n < kLookaheadLimit && pos > 0 && pos < end; ++n) {
        GetNcRunState().RunMode = 1204;
        interp.lookAheadPurpose = 1207;
        interp.lookAheadDepth = n + 1;
        GetNcTextBuffer().currentBlockPos = pos;
        // As the run does before every block: no motion word seen yet.
        GetBlockStepState().motionPresent = 0;
        GetBlockStepState().blockFlags = 0;
        BlockStep(kBlockExecute, b.Data() + pos);
        if (ring[2].filled || c.LookaheadCompState == 1441) break;
        pos = NextBlockStart(b, pos);
    }
    g_inLookahead = false;
    Restore(saved);
    // The words just put back are not in the block step's list of set slots.
    ForgetBlockSlotLists();
    return 0;
}

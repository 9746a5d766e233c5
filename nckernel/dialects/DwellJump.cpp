#include "nckernel/dialects/DwellJump.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/motion/MachineHandlers.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>

namespace {

constexpr long kSite = 27;

const NcWordSlot* Word(wchar_t letter) {
    const NcWordSlot& s = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    return s.setMark != 0 ? &s : nullptr;
}

} // namespace

int OnCmd_DWELL7MJUMP(NcAddressGroup* group, NcCommandDef* def) {
    const int32_t mode = GetNcRunState().RunMode;
    if (mode == 1203) return 0;
    const NcWordSlot* i = Word(L'I');
    if (i == nullptr) {
        if (mode == 1204 || mode == 1205) return 0;
        OnCmd_DWELL(group, def);
        GetBlockStepState().motionPresent = 1;
        return 0;
    }
    const NcWordSlot* j = Word(L'J');
    const NcWordSlot* k = Word(L'K');
    GetBlockStepState().motionPresent = 1;
    if (j != nullptr && k != nullptr && k->value > j->value) return 0;
    const double target = i->value * 1000.0;
    // The product of a decimal I value lands a rounding error off its whole number (1.001 gives
    // 1000.999...): such a one is that number, not the one below it.
    const double nearest = std::round(target);
    const double sequence = std::fabs(target - nearest) < 1e-6 ? nearest : std::trunc(target);
    // A sequence number no word can carry is never found.
    if (!std::isfinite(target) || std::fabs(target) > 1e15 || SeekAddressWord(L'N', sequence, L"") < 0) {
        SetMessageWord(GetNcTextBuffer().currentBlockPos);
        PostNcMessage(-2516, 0, kSite, 0);
        return 0;
    }
    FindOpenDoLoop();
    return 0;
}

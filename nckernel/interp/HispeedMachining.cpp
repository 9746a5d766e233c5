#include "nckernel/interp/HispeedMachining.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cwchar>

int OnCmd_HISPEED_MACHINING(NcAddressGroup*, NcCommandDef* def) {
    // A block read ahead is checked when it runs.
    if (RunMode() == 1204 || def == nullptr || std::wcscmp(def->options[0], L"P_CHECK") != 0) return 0;
    const NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    if (p.setMark == 0) {
        PostNcMessage(-2530, 0, 162, 0);
    } else if (p.decimalPoint == 1) {
        PostNcMessage(-2529, 0, 162, 0);
    }
    return 0;
}

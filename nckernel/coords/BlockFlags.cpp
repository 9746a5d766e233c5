#include "nckernel/coords/BlockFlags.h"

#include "nckernel/coords/ChannelState.h"

int OnCmd_MEMORIZE_CYCLE(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return -1;
    GetCoordinateState().MemorizeCycleOnly = 8;
    return 0;
}

int OnCmd_MULTIBUFFER(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() != 1204) ModalMotionSuppressed() = 1;
    return 0;
}

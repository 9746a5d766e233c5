#include "nckernel/cycles/TosnucSyncTap.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/motion/MachineHandlers.h"

namespace {

using SpindleHandler = int (*)(NcAddressGroup*, NcCommandDef*);

// The feed mode changes without the feed handler: it takes effect with the next F word or move.
int SyncTap(SpindleHandler spindle, bool perRevolution, NcAddressGroup* group, NcCommandDef* def) {
    // Blocks read ahead change neither the spindle nor the feed mode.
    if (RunMode() == 1204) return 0;
    const int status = spindle(group, def);
    GetNcInterpreterState().feedPerRevolution = perRevolution;
    return status;
}

} // namespace

int OnCmd_TOSNUC_SYNCTAP_ON(NcAddressGroup* group, NcCommandDef* def) {
    return SyncTap(OnCmd_SPINDLE_CLW, true, group, def);
}

int OnCmd_TOSNUC_SYNCTAP_CCW(NcAddressGroup* group, NcCommandDef* def) {
    return SyncTap(OnCmd_SPINDLE_CCW, true, group, def);
}

int OnCmd_TOSNUC_SYNCTAP_OFF(NcAddressGroup* group, NcCommandDef* def) {
    return SyncTap(OnCmd_SPINDLE_OFF, false, group, def);
}

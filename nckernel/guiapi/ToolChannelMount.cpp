#include "nckernel/guiapi/ToolChannelMount.h"

#include "nckernel/guiapi/ToolChannels.h"

int32_t ToolSpecCompId(int channel, long point, int kind, int part, bool secondSpindle) {
    if (channel < 0 || channel >= kToolChannelCount || point < 0 || point > 4095 || part < 0 || part > 2)
        return -1;
    if (kind != kSpecTool && kind != kSpecHolder && kind != kSpecAttachmentPart && kind != kSpecTurningBase)
        return -1;
    return static_cast<int32_t>(kind) << 24 | (secondSpindle ? 1 : 0) << 20 | part << 16 | channel << 12 |
           static_cast<int32_t>(point);
}

bool IsMachineModelLoaded() {
    return false; // no machine model can be loaded into this kernel yet
}

long AttachToolToMachineModel(int channel, long point, const ToolStationRecord* station, bool shortForm,
                              long kind) {
    if (station == nullptr) return -1;
    if (!IsMachineModelLoaded()) return 0;
    return DetachToolSpecComps(channel, point, shortForm, kind);
}

long DetachToolSpecComps(int, long, bool, long) {
    return 0;
}

long MountTurretStations(int) {
    return 0;
}

long RefreshToolSpecCompColours(int) {
    return 0;
}

long MarkToolSpecCompErrors(int, long) {
    return 0;
}

long RefreshToolSpecCompDisplay() {
    return 0;
}

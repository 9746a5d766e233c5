#include "nckernel/interp/NcChannelTable.h"

#include "nckernel/interp/KernelServices.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <algorithm>
#include <iterator>

namespace {

NcChannelTable g_channels;

} // namespace

NcChannelTable& GetNcChannelTable() {
    return g_channels;
}

void ResetChannelRecords() {
    for (NcChannelRecord& r : g_channels.records) {
        r.state = 0;
        r.turretIndex = 0;
        r.pathListIndex = 0;
        std::fill(std::begin(r.firstAxes), std::end(r.firstAxes), -1);
        std::fill(std::begin(r.secondAxes), std::end(r.secondAxes), -1);
    }
    g_channels.sectionCounter = 0;
    DestroyToolMagazines(1);
    for (int list = 1; list <= 3; ++list) {
        UnloadWorkJigItems(list);
        FreeWorkJigList(list);
    }
    if (g_channels.count >= 0) g_channels.current = 0;
    g_channels.count = 0;
}

long InitChannelRecord(const int32_t firstAxes[kNcChannelAxes], const int32_t secondAxes[kNcChannelAxes]) {
    const int ch = g_channels.reading;
    NcChannelRecord& r = g_channels.records[ch];
    r.state = 0;
    r.turretIndex = 0;
    if (!HasToolMagazine(0)) CreateToolMagazine(0);
    CreateWorkJigList(0);
    r.pathListIndex = ch;
    r.originIndex = ch;
    r.cutHookIndex = ch;
    std::copy_n(firstAxes, kNcChannelAxes, r.firstAxes);
    std::copy_n(secondAxes, kNcChannelAxes, r.secondAxes);
    g_channels.count = std::max(g_channels.count, ch);
    return 0;
}

long CheckChannelAxisConflict(int channel) {
    if (channel < 0 || channel >= kNcChannelCount) return -1;
    const NcMachineAxes& machine = GetNcMachineAxes();
    const NcChannelRecord& r = g_channels.records[channel];
    bool anyModelAxis = false;
    for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] > 0; ++i) {
        const int axis = r.secondAxes[i] - 1;
        if (axis >= kNcAxisCount) return -1;
        const int model = machine.axes[axis].machineModelAxis;
        if (model < 0) continue;
        anyModelAxis = true;
        bool listed = false;
        for (int k = 0; k < kNcAxisCount && !listed; ++k)
            listed = machine.modelAxisList[k] == model;
        if (!listed) return -1;
    }
    return anyModelAxis ? 0 : -1;
}

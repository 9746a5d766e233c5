/*
 * Finds the channel that the mapped axes belong to, reads block words as the handlers need them
 * and keeps the last command of a modal group. The functions do not call each other; they share
 * the global axis, channel, word and address tables.
 */
#include "nckernel/interp/AxisWordHelpers.h"

#include "nckernel/interp/KernelServices.h"
#include "nckernel/interp/RapidAxisPlan.h"
#include "nckernel/interp/NcChannelTable.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcMachineAxes.h"

#include <algorithm>

// One listed axis outside the mapped ones rules the channel out, and an empty list does not
// qualify.
int FindChannelOfAxes() {
    const NcMachineAxes& m = GetNcMachineAxes();
    int basic[9];
    int count = 0;
    for (int slot = 0; slot < 9; ++slot)
        if (m.letterMap[slot] >= 0) basic[count++] = m.letterMap[slot];
    const NcChannelTable& t = GetNcChannelTable();
    for (int ch = 0; ch < kNcChannelCount; ++ch) {
        const NcChannelRecord& r = t.records[ch];
        int matched = 0;
        bool mismatch = false;
        for (int i = 0; i < kNcChannelAxes && r.secondAxes[i] >= 0; ++i) {
            // The channel list counts axes from 1, the letter map from 0.
            const int axis = r.secondAxes[i] - 1;
            if (std::find(basic, basic + count, axis) == basic + count) {
                mismatch = true;
                break;
            }
            ++matched;
        }
        // A full list of fifteen matching axes qualifies as well as a shorter one.
        if (!mismatch && matched > 0) return ch;
    }
    return -1;
}

double GetBlockWordValue(int slot) {
    if (slot < 0 || slot >= kNcWordSlotCount) return 0.0;
    const NcWordSlot& s = GetNcWordTable().slots[slot];
    if (s.setMark == 0) return 0.0;
    const bool diameter = GetNcMachineSettings().lathe != 0 && (s.flags & 1) != 0;
    // A stored 25 is returned as 50 for a diameter word on a lathe.
    return diameter ? 2.0 * s.value : s.value;
}

// The old handler is compared before it is overwritten, since leaving rapid shows in the change
// alone. A null definition empties the group's memory.
void RememberModalCommand(NcModalGroup* group, NcAddressGroup* address, NcCommandDef* def) {
    if (group == nullptr) return;
    NcAddressTable& t = GetNcAddressTable();
    const NcCommandHandler rapid = t.standard[kStdRapid]->handler;
    const NcCommandHandler next = def != nullptr ? def->handler : nullptr;
    if (group->number == t.interpolationGroup) {
        // The plan also goes when a cycle starts from no cycle while rapid is the motion in force.
        if (group->lastHandler == rapid && next != rapid) ClearRapidAxisPlan();
    } else if (group->number == t.cycleGroup && group->lastHandler == nullptr &&
               t.gGroups[t.interpolationGroup].lastHandler == rapid) {
        ClearRapidAxisPlan();
    }
    group->lastHandler = next;
    group->lastGroup = address;
    group->lastDef = def;
}

#include "nckernel/workactions/MachineModelActions.h"

#include "machmodel/machmodel.h"
#include "nckernel/workactions/MachineModel.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

#include <cmath>

namespace {

int16_t g_limitCheck = 1;
int16_t g_modelChanged = 0;

constexpr long kToolSide = 0x20000000;
constexpr long kSecondSide = 0x40000000;

// The block's word of the letter: its value, or null when the block has none.
const NcWordSlot* BlockWord(wchar_t letter) {
    const int index = NcWordSlotIndex(letter);
    if (index < 0) return nullptr;
    const NcWordSlot& slot = GetNcWordTable().slots[index];
    return slot.setMark != 0 ? &slot : nullptr;
}

double WordOr(wchar_t letter, double absent) {
    const NcWordSlot* w = BlockWord(letter);
    return w != nullptr ? w->value : absent;
}

// The block's word of the letter (0 when absent) as a whole number; -1, which names no component,
// position or station, for a value that is no number or lies beyond the int range.
int WordNumber(wchar_t letter) {
    const double v = WordOr(letter, 0);
    return std::isfinite(v) && v > -2147483649.0 && v < 2147483648.0 ? static_cast<int>(v) : -1;
}

// The side an A word selects, 0 for none.
long Side(double a) {
    if (a == 0) return kToolSide;
    if (a == 2) return kSecondSide;
    return 0;
}

bool ModelActionsApply() {
    const int mode = RunMode();
    return IsMachineModelLoaded() && mode != 1204 && mode != 1205;
}

} // namespace

int16_t& AxisLimitCheck() {
    return g_limitCheck;
}

int16_t& MachineModelChanged() {
    return g_modelChanged;
}

int OnCmd_VMACT_AXIS(NcAddressGroup* group, NcCommandDef* /*def*/) {
    if (RunMode() == 1204 || group == nullptr) return 0;
    const wchar_t letter = group->letter;
    if (letter > L'Z' || NcWordSlotIndex(letter) < 0) {
        PostNcMessage(-2004, 0, 90, 0);
        return 0;
    }
    for (NcWordSlot* w = &GetNcWordTable().slots[NcWordSlotIndex(letter)]; w != nullptr; w = w->next)
        if (w->setMark != 0 && w->decimalPoint == 0) w->value *= 0.001;
    return 0;
}

int OnCmd_VMACT_ATTACH(NcAddressGroup*, NcCommandDef*) {
    if (!ModelActionsApply() || BlockWord(L'X') == nullptr || BlockWord(L'A') == nullptr) return 0;
    const long side = Side(WordOr(L'A', -1));
    if (side == 0) return 0;
    const int component = WordNumber(L'B');
    const long position = WordNumber(L'C');
    const long number = WordNumber(L'Y');
    if (WordOr(L'X', -1) == 0) {
        tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
        if (const tagToolStation* s = magazine != nullptr ? qxlGetToolStation(magazine, number) : nullptr) {
            ToolStationRecord station;
            station.number = s->number;
            station.mounted = s->mounted;
            station.tool = s->tool;
            station.holder = s->holder;
            station.attachment = s->attachment;
            AttachToolToMachineModel(component, position, &station, false, side);
        }
    }
    g_modelChanged = 1;
    return 0;
}

int OnCmd_VMACT_DETACH(NcAddressGroup*, NcCommandDef*) {
    if (!ModelActionsApply() || BlockWord(L'A') == nullptr) return 0;
    const long side = Side(WordOr(L'A', -1));
    if (side == 0) return 0;
    DetachToolSpecComps(WordNumber(L'B'), WordNumber(L'C'), false, side);
    g_modelChanged = 1;
    return 0;
}

// The model's own stroke check follows the kernel's once a model can be loaded.
int OnCmd_VMACT_LIMITCHK_ON(NcAddressGroup*, NcCommandDef*) {
    if (MachineModelLoaded()) vmlSetStrokeCheck(GetKernelMachineModel().slot, 1);
    g_limitCheck = 1;
    return 0;
}

int OnCmd_VMACT_LIMITCHK_OFF(NcAddressGroup*, NcCommandDef*) {
    if (MachineModelLoaded()) vmlSetStrokeCheck(GetKernelMachineModel().slot, 0);
    g_limitCheck = 0;
    return 0;
}

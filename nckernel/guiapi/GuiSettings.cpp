// Simulation settings groups 1, 5-7, 9, 17, 21, 22 and 24 of guiGetSimSetting / guiSetSimSetting.

#include "nckernel/GuiSettings.h"

#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSettingsInternal.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/GuiViewLayers.h"
#include "machmodel/machmodel.h"
#include "nckernel/guiapi/ToolChannelMount.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/ToolPathDisplay.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/WordDuplication.h"
#include "nckernel/views/KernelView.h"
#include "nckernel/views/Postures.h"
#include "nckernel/views/ViewContext.h"
#include "nckernel/workactions/MachineModel.h"
#include "nckernel/workactions/MachineModelPush.h"
#include "nckernel/workactions/WorkJigItems.h"

#include <algorithm>
#include <cmath>

namespace {

// Group-1 switches that are plain copies of one bit.
struct BitSwitch {
    // The member pointer lets one loop read or write switches of different names by their bit.
    uint32_t bit;
    int16_t GuiSimSettings::*field;
};
// GetGroup1 and SetGroup1 both walk this table, so an entry added here is read and written at
// once. Switches that must also reach other state, such as 0x400, 0x800 and 0x40000000, are still
// stored through it; SetGroup1 passes them on after its loop.
constexpr BitSwitch kGroup1Plain[] = {
    {0x4, &GuiSimSettings::solidCutAlways},     {0x8, &GuiSimSettings::cutErrCheck},
    {0x1000000, &GuiSimSettings::screwMoveCut}, {0x20, &GuiSimSettings::compAlways},
    {0x40, &GuiSimSettings::collision},         {0x80, &GuiSimSettings::collisionAlways},
    {0x200, &GuiSimSettings::rvl3dCollision},   {0x400, &GuiSimSettings::lenNumCheck},
    {0x800, &GuiSimSettings::diaNumCheck},      {0x8000, &GuiSimSettings::allViewUpdate},
    {0x20000, &GuiSimSettings::showMinMax},     {0x40000, &GuiSimSettings::forcedRewindStop},
    {0x8000000, &GuiSimSettings::checkCutDist}, {0x40000000, &GuiSimSettings::checkDuplication},
};

constexpr BitSwitch kGroup5Plain[] = {
    {0x80, &GuiSimSettings::axisShow},         {0x100, &GuiSimSettings::arrowShow},
    {0x200, &GuiSimSettings::markingShow},     {0x2000, &GuiSimSettings::rcompShowPath},
    {0x1000, &GuiSimSettings::projectionShow},
};

int16_t Bit(uint32_t word, uint32_t bit) {
    return (word & bit) != 0 ? 1 : 0;
}

// Keeps the first failure of the machine-model pushes.
void KeepFirst(long& result, long r) {
    // With pushes returning 0, -2 and -5 in turn, the result stays -2. Positive returns are not
    // kept.
    if (r < 0 && result == 0) result = r;
}

// Sets the switch from the word when the mask has its bit; true when its value changed.
bool Apply(uint32_t word, uint32_t mask, uint32_t bit, int16_t& field) {
    if ((mask & bit) == 0) return false;
    const int16_t old = field;
    field = Bit(word, bit);
    return old != field;
}

void ApplyFlags(uint32_t word, uint32_t mask, uint32_t& flags, uint32_t bits) {
    // A flag changes where both the mask and the permitted bits have it. With flags 0x06, word
    // 0x08, mask 0x0A and bits 0x7E, 0x02 is cleared, 0x08 is set and 0x04 stays: 0x0C.
    flags = (flags & ~(mask & bits)) | (word & mask & bits);
}

// Gathers the word from the settings record, the run control and the tool offset state. The
// switches kept outside the record are read where the run reads them, so the word shows their
// current state.
uint32_t GetGroup1() {
    const GuiSimSettings& s = GetGuiSimSettings();
    uint32_t w = 0;
    // The animated run is the continuous run's step style: 10 animated, 11 straight through.
    if (GetRunControlState().stepStyle == 10) w |= 0x1;
    if (s.solidCut) w |= 0x2;
    // Compensation is the switch its handlers read.
    if (GetToolOffsetState().ToolCompEnabled) w |= 0x10;
    if (s.holeCheck) w |= 0x100;
    if (GetRunControlState().m00NoStop) w |= 0x10000;
    if (s.vmColCheck) w |= 0x800000;
    if (s.jigCollision) w |= 0x2000000;
    if (s.specJigMargin) w |= 0x4000000;
    if (s.specRvlMargin) w |= 0x10000000;
    if (s.specRvlTolerance) w |= 0x20000000;
    for (const BitSwitch& b : kGroup1Plain)
        if (s.*b.field) w |= b.bit;
    return w;
}

// Stores the masked switches and passes them on to the state that acts on them. The result is the
// first negative return of a model push; a failed push neither undoes a stored setting nor stops
// the later steps.
long SetGroup1(tagGUIPackParams& pack, uint8_t force) {
    GuiSimSettings& s = GetGuiSimSettings();
    // Slot 8 holds the new values and slot 9 the bits to change; a bit missing from the mask keeps
    // its present state. Groups 5, 17 and 24 use the same pair.
    const uint32_t word = static_cast<uint32_t>(pack.lValue[8]);
    const uint32_t mask = static_cast<uint32_t>(pack.lValue[9]);
    if (mask & 0x1) GetRunControlState().stepStyle = (word & 0x1) ? 10 : 11;
    if (mask & 0x2) {
        s.solidCut = Bit(word, 0x2);
        if (!s.solidCut) {
            GuiOptimSettings& o = GetGuiOptimSettings();
            // Switching solid cutting off takes four optimisation switches with it. They are
            // cleared before the calls below, because FollowFeedOptimisation derives its mode from
            // the stored f.
            o.f = o.t = o.z = o.h = 0;
            FollowFeedOptimisation();
            GetIndexStepSettings().FeedOptimizeOn = 0;
            UpdateOptimisationSwitches();
        }
    }
    // This loop has to come before the forwarding below, which copies the freshly stored
    // lenNumCheck, diaNumCheck and checkDuplication to the places that use them.
    for (const BitSwitch& b : kGroup1Plain)
        Apply(word, mask, b.bit, s.*b.field);
    // Compensation and the offset-number checks act in the move and offset handlers.
    ToolOffsetState& offsets = GetToolOffsetState();
    const bool compChanged = Apply(word, mask, 0x10, offsets.ToolCompEnabled);
    if (mask & 0x400) offsets.CheckHNumberIsTool = s.lenNumCheck;
    if (mask & 0x800) offsets.CheckDNumberIsTool = s.diaNumCheck;
    if (mask & 0x40000000) SetWordDuplicationCheck(s.checkDuplication != 0);
    if (mask & 0x10000000) {
        s.specRvlMargin = Bit(word, 0x10000000);
        // The caller's margin counts while the switch is on; switching it off brings back 0.1.
        s.rvlMargin = s.specRvlMargin ? pack.dValue[1] : 0.1;
    }
    long result = 0;
    if (mask & 0x2000000) {
        // The push takes no value as an argument, so the switch is stored first.
        Apply(word, mask, 0x2000000, s.jigCollision);
        KeepFirst(result, ApplyJigCollisionFlag());
    }
    if (mask & 0x4000000) {
        s.specJigMargin = Bit(word, 0x4000000);
        // dValue[0] is stored whether the bit turns on or off, so a caller that masks this bit
        // must fill it.
        s.jigMargin = pack.dValue[0];
    }
    const bool holeChanged = Apply(word, mask, 0x100, s.holeCheck);
    if (mask & 0x10000) GetRunControlState().m00NoStop = Bit(word, 0x10000);
    // Without a model the check follows only a forced set.
    const bool loaded = MachineModelLoaded();
    if ((mask & 0x800000) && (force || loaded)) {
        // The t switch, together with either product mode bit of 0x30, holds the collision check
        // on. With t = 1 and productMode 0x10, a word that asks for off still stores 1.
        const bool tOn = GetGuiOptimSettings().t != 0 && (GetNcKernelSettings().productMode & 0x30) != 0;
        s.vmColCheck = (word & 0x800000) || tOn ? 1 : 0;
        // A forced set without a model stores the switch and skips the push, as there is no slot
        // to send it to.
        if (loaded) KeepFirst(result, vmlSetColCheck(GetKernelMachineModel().slot, s.vmColCheck));
    }
    if (mask & 0x20000000) {
        s.specRvlTolerance = Bit(word, 0x20000000);
        // A requested tolerance has a floor of 0.01, so 0.001 becomes 0.01 and 0.2 stays 0.2. With
        // the switch off the stored value is 0.05.
        s.rvlTolerance = s.specRvlTolerance ? std::max(pack.dValue[2], 0.01) : 0.05;
        // The revolved stocks of the slots turn as finely as the tolerance asks; without it (a
        // tolerance of 0 leaves no step angle) they take the coarsest division, 72.
        for (long slot = 0; slot < 8; ++slot)
            SetRvlDivisionFromTolerance(slot, s.specRvlTolerance ? s.rvlTolerance : 0.0);
    }
    // Flag 0 tells the caller that compensation or the hole check changed value. It is written on
    // each call, so a flag left in the pack from before does not survive.
    SetPackFlag(pack, 0, compChanged || holeChanged);
    return result;
}

void GetGroup5(tagGUIPackParams& pack) {
    const GuiSimSettings& s = GetGuiSimSettings();
    const ViewLayerSwitches& v = GetViewLayerSwitches();
    uint32_t w = 0;
    if (v.work) w |= 0x1;
    // The low six bits of toolShow sit at bits 1 to 6 of the word: 0x05 appears as 0x0A. Higher
    // bits, which guiSetToolShow can store, are cut off so they do not run into the other
    // switches.
    w |= (static_cast<uint32_t>(s.toolShow) & 0x3F) << 1;
    // The three levels share two bits: 0 gives none, 1 gives 0x400 and 2 gives 0xC00.
    if (s.radiusShow >= 1) w |= 0x400;
    if (s.radiusShow == 2) w |= 0x800;
    if (v.thread) w |= 0x8000;
    if (s.workHoldingShow) w |= 0x10000;
    for (const BitSwitch& b : kGroup5Plain)
        if (s.*b.field) w |= b.bit;
    pack.lValue[8] = static_cast<int32_t>(w);
}

long SetGroup5(const tagGUIPackParams& pack) {
    GuiSimSettings& s = GetGuiSimSettings();
    ViewLayerSwitches& v = GetViewLayerSwitches();
    const uint32_t word = static_cast<uint32_t>(pack.lValue[8]);
    const uint32_t mask = static_cast<uint32_t>(pack.lValue[9]);
    // Either bit in the mask makes both count, so the caller must fill both in the word. 0x800
    // without 0x400 reads as level 0.
    if (mask & 0xC00) {
        const int16_t was = s.radiusShow;
        s.radiusShow = (word & 0x400) == 0 ? 0 : (word & 0x800) ? 2 : 1;
        // The tool-trace style divides the drawn path by the tool: the path is drawn again.
        if (s.radiusShow != was) RebuildToolPathDisplay();
    }
    long result = 0;
    if (mask & 0x1) {
        // The apply calls here and below receive just a kind, so the switch has to be stored
        // before they run.
        Apply(word, mask, 0x1, v.work);
        KeepFirst(result, ApplyWorkJigSpecCompFlag(kKindWork));
    }
    if (mask & 0x10000) {
        Apply(word, mask, 0x10000, s.workHoldingShow);
        // Jigs and chucks follow one switch, so both kinds are pushed. The second push runs even
        // if the first fails.
        KeepFirst(result, ApplyWorkJigSpecCompFlag(kKindJig));
        KeepFirst(result, ApplyWorkJigSpecCompFlag(kKindChuck));
    }
    for (const BitSwitch& b : kGroup5Plain)
        Apply(word, mask, b.bit, s.*b.field);
    Apply(word, mask, 0x8000, v.thread);
    // Mask and word are both shifted back to toolShow's own bits. With toolShow 0x03, word 0x08
    // and mask 0x0C, the tool mask is 0x06, bit 0x01 stays and 0x04 is added: 0x05.
    const uint32_t toolMask = (mask >> 1) & 0x3F;
    s.toolShow = static_cast<uint16_t>((s.toolShow & ~toolMask) | ((word >> 1) & toolMask));
    // Runs on each call, also when no tool bit was masked, and after toolShow has been stored.
    KeepFirst(result, guiSetToolShowVm());
    return result;
}

void GetGroup9(tagGUIPackParams& pack) {
    const GuiSimSettings& s = GetGuiSimSettings();
    pack.lValue[0] = s.userPointCount;
    pack.lValue[8] = s.userPointShow;
    // Point i takes flag i, text i and three doubles from dValueEx[3 * i]; point 4, for example,
    // fills 12 to 14. SetGroup9 holds the count to at most 15, which bounds this loop.
    for (int i = 0; i < s.userPointCount; ++i) {
        pack.bFlag[i] = s.userPointOn[i] ? 1 : 0;
        std::copy_n(s.userPoints[i], 3, pack.dValueEx + 3 * i);
        SetPackTextAt(pack, i, s.userPointNames[i]);
    }
}

long SetGroup9(const tagGUIPackParams& pack) {
    // A negative count is refused before anything is stored. A count of 0 is accepted and empties
    // the list.
    if (pack.lValue[0] < 0) return -1;
    GuiSimSettings& s = GetGuiSimSettings();
    // Entries beyond the fifteenth are ignored.
    const int n = std::min(pack.lValue[0], 15);
    for (int i = 0; i < n; ++i) {
        s.userPointOn[i] = pack.bFlag[i] != 0 ? 1 : 0;
        std::copy_n(pack.dValueEx + 3 * i, 3, s.userPoints[i]);
        CopyWideText(s.userPointNames[i], 64, PackTextAt(pack, i));
    }
    // Entries past the new count keep their old contents, but GetGroup9 stops at the count and
    // does not hand them out.
    s.userPointCount = n;
    s.userPointShow = pack.lValue[8] == 1 ? 1 : 0;
    return 0;
}

void GetGroup17(tagGUIPackParams& pack) {
    const GuiSimSettings& s = GetGuiSimSettings();
    const uint32_t flags = GetNcKernelSettings().simFlags17;
    uint32_t w = flags & 0xFE;
    // The views' last-camera recording is on while the last-view counter is not negative.
    if (LastViewCounter() >= 0) w |= 0x100;
    if (GetViewLayerSwitches().dxf) w |= 0x80;
    pack.lValue[8] = static_cast<int32_t>(w);
    // Nine path slots are in use: 0 to 7 for the master models and 8 for msfPath.
    pack.lValue[4] = 9;
    // With 0x4 off, path slots 0 to 7 keep whatever the caller had in them.
    if (flags & 0x4) {
        for (int i = 0; i < 8; ++i)
            SetPackPathAt(pack, i, s.masterModels[i]);
    }
    SetPackPathAt(pack, 8, s.msfPath);
}

void SetGroup17(const tagGUIPackParams& pack) {
    GuiSimSettings& s = GetGuiSimSettings();
    uint32_t& flags = GetNcKernelSettings().simFlags17;
    const uint32_t word = static_cast<uint32_t>(pack.lValue[8]);
    const uint32_t mask = static_cast<uint32_t>(pack.lValue[9]);
    // Bits 0x02 to 0x40 are stored in simFlags17. The next two bits live elsewhere: 0x80 in the
    // layer switches and 0x100 in the sign of the last-view counter.
    ApplyFlags(word, mask, flags, 0x7E);
    Apply(word, mask, 0x80, GetViewLayerSwitches().dxf);
    // A masked set with the bit on puts the counter back to 0 even if recording was already on.
    if (mask & 0x100) LastViewCounter() = (word & 0x100) ? 0 : -1;
    // The paths are replaced when the bit is both masked and on. Switching it off keeps the stored
    // paths for the next time.
    if ((mask & 0x4) && (word & 0x4)) {
        for (int i = 0; i < 8; ++i)
            CopyWideText(s.masterModels[i], 260, PackPathAt(pack, i));
    }
    // An empty slot 8 leaves the stored path in place, while the eight model paths above are
    // copied without such a test.
    if ((mask & 0x20) && (word & 0x20) && pack.szPath[8][0] != 0)
        CopyWideText(s.msfPath, 260, PackPathAt(pack, 8));
}

} // namespace

long guiGetViewShowSize(tagGUIPackParams* pack) {
    if (!pack) return -1;
    const GuiSimSettings& s = GetGuiSimSettings();
    pack->lValue[8] = s.textSize;
    pack->lValue[9] = static_cast<int32_t>(s.pointSize);
    return 0;
}

long guiSetViewShowSize(tagGUIPackParams* pack, int16_t rebuild) {
    if (!pack) return -1;
    GuiSimSettings& s = GetGuiSimSettings();
    // A size of zero or less is ignored, and the call still returns 0. The view contexts are
    // rebuilt for a changed text size, and then if rebuild is exactly 1; a new point size is just
    // stored.
    if (pack->lValue[8] > 0 && pack->lValue[8] != s.textSize) {
        s.textSize = pack->lValue[8];
        if (rebuild == 1) {
            // A run may be drawing into these views from its worker thread.
            CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
            for (int slot = 0; slot < kKernelMainViews; ++slot)
                if (QxViewCtx* view = GetKernelView(slot)) RecreateViewGlContext(view);
        }
    }
    if (pack->lValue[9] > 0) s.pointSize = pack->lValue[9];
    return 0;
}

// Fills the slots that guiSetSimSetting reads for the same group. Groups without a case go to
// GetOptimGroup, which answers 10 to 16 and returns -1 for others.
long guiGetSimSetting(long group, tagGUIPackParams* pack) {
    if (!pack) return -1;
    tagGUIPackParams& p = *pack;
    const GuiSimSettings& s = GetGuiSimSettings();
    switch (group) {
    case 1:
        p.lValue[8] = static_cast<int32_t>(GetGroup1());
        p.dValue[0] = s.jigMargin;
        p.dValue[1] = s.rvlMargin;
        p.dValue[2] = s.rvlTolerance;
        return 0;
    case 5:
        GetGroup5(p);
        return 0;
    case 6:
        std::copy_n(s.speedLevels, 5, p.dValue);
        p.lValue[8] = s.speedLevel;
        p.dValue[5] = s.rapidRate;
        // A stored rate of 0 stands for "off", so the flag is worked out from the rate. The setter
        // turns a flag other than 1 back into 0.
        SetPackFlag(p, 0, s.rapidRate > 1e-10);
        return 0;
    case 7:
        std::copy_n(s.backWords, 10, p.bFlag);
        p.lValue[8] = s.toolColorType;
        p.bFlag[10] = s.toolColorEdge;
        p.bFlag[11] = s.toolColorShank;
        p.bFlag[12] = s.toolColorHolder;
        return 0;
    case 9:
        GetGroup9(p);
        return 0;
    case 17:
        GetGroup17(p);
        return 0;
    case 18:
        return 0;
    case 21:
        return guiGetViewShowSize(&p);
    case 22:
        // One bit for each switch: bindReport and resetLog on with resetReport off gives 5.
        p.lValue[8] = (s.bindReport ? 1 : 0) | (s.resetReport ? 2 : 0) | (s.resetLog ? 4 : 0);
        return 0;
    case 24:
        // Filled, yet reported as -1: callers read the word and ignore the result.
        p.lValue[8] = static_cast<int32_t>(GetNcKernelSettings().messFlags24 & 0x1F);
        return -1;
    default:
        return GetOptimGroup(group, p);
    }
}

// The guard is held until return, so all the stores and pushes of a group happen under one lock.
// The force argument matters to group 1 alone.
long guiSetSimSetting(long group, tagGUIPackParams* pack, uint8_t force) {
    if (!pack) return -1;
    // A simulation worker may be reading these settings between blocks.
    CKernelStateLockGuard guard(CKernelStateLockGuard::Mode::NoHandOver);
    tagGUIPackParams& p = *pack;
    GuiSimSettings& s = GetGuiSimSettings();
    switch (group) {
    case 1:
        return SetGroup1(p, force);
    case 5:
        return SetGroup5(p);
    case 6:
        std::copy_n(p.dValue, 5, s.speedLevels);
        s.speedLevel = p.lValue[8];
        s.rapidRate = p.bFlag[0] == 1 ? p.dValue[5] : 0.0;
        return 0;
    case 7:
        std::copy_n(p.bFlag, 10, s.backWords);
        ApplyViewColorsToAll(nullptr);
        guiSetToolColor(p.lValue[8], p.bFlag[10], p.bFlag[11], p.bFlag[12]);
        // The refresh gets nothing but a channel number, so the new tool colours are stored for
        // all channels before this loop starts.
        for (int channel = 0; channel < CountToolChannels(); ++channel)
            RefreshToolSpecCompColours(channel);
        return 0;
    case 9:
        return SetGroup9(p);
    case 17:
        SetGroup17(p);
        return 0;
    case 18:
        return 0;
    case 21:
        // With rebuild at 1, a changed text size takes the state lock again inside the guard
        // already held here, so the lock has to allow nesting in one thread.
        return guiSetViewShowSize(&p, 1);
    case 22: {
        // This group has no mask: the word replaces all three switches, and a missing bit turns
        // its switch off.
        const uint32_t w = static_cast<uint32_t>(p.lValue[8]);
        s.bindReport = Bit(w, 0x1);
        s.resetReport = Bit(w, 0x2);
        s.resetLog = Bit(w, 0x4);
        return 0;
    }
    case 24:
        ApplyFlags(static_cast<uint32_t>(p.lValue[8]), static_cast<uint32_t>(p.lValue[9]),
                   GetNcKernelSettings().messFlags24, 0x1F);
        return -1; // applied, reported as -1 like the read
    default:
        return SetOptimGroup(group, p);
    }
}

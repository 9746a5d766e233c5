// Feed-optimisation settings: the guiSetOpt... exports and groups 10-16.

#include "nckernel/GuiSettings.h"

#include "nckernel/dialects/IndexRotationStep.h"
#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSettingsInternal.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/motion/FeedSpeedCheck.h"

#include <algorithm>
#include <cmath>

namespace {

GuiOptimSettings& O() {
    return GetGuiOptimSettings();
}

// Stores the value and returns 1 or 0, so that a caller can combine several results with |=.
int16_t Change(int16_t& field, int16_t value) {
    const int16_t old = field;
    field = value;
    return old != value ? 1 : 0;
}

int16_t Change(double& field, double value) {
    // The value is stored in either case, but a difference of 1e-10 or less is not reported, so
    // rounding noise from a round trip does not count as a change.
    const bool changed = std::fabs(field - value) > 1e-10;
    field = value;
    return changed ? 1 : 0;
}

// fs chooses which kind of value is in force: 1 means feeds, 0 or 2 means overrides. Any other
// value matches neither test, and then the setters that ask for one of them write nothing unless
// forced.
bool FeedValues() {
    return O().fs == 1;
}

bool OverrideValues() {
    return O().fs == 0 || O().fs == 2;
}

struct GroupBit {
    uint32_t bit;
    int16_t GuiOptimSettings::*field;
};
// Shared by the read and the write of group 10, so a new bit needs one entry here to work in both
// directions.
constexpr GroupBit kGroup10[] = {
    {0x1, &GuiOptimSettings::fmt},
    {0x2, &GuiOptimSettings::t},
    {0x4, &GuiOptimSettings::z},
    {0x8, &GuiOptimSettings::f},
    {0x10, &GuiOptimSettings::h},
    {0x20, &GuiOptimSettings::tapeOut},
    {0x40, &GuiOptimSettings::periodOut},
    {0x80, &GuiOptimSettings::noCallMacro},
    {0x100, &GuiOptimSettings::noAutoVerify},
};

} // namespace

long GetOptimGroup(long group, tagGUIPackParams& p) {
    const GuiOptimSettings& o = O();
    // Groups 11 to 16 all report fs in flag 0, but on the way back only groups 11 and 12 store it.
    if (group >= 11 && group <= 16) p.bFlag[0] = o.fs;
    switch (group) {
    case 10: {
        uint32_t w = 0;
        for (const GroupBit& b : kGroup10)
            if (o.*b.field) w |= b.bit;
        p.lValue[8] = static_cast<int32_t>(w);
        p.lValue[9] = o.formatNumber;
        p.dValue[0] = o.edgeMargin;
        p.dValue[1] = o.toolMargin;
        p.dValue[2] = o.retractZ;
        return 0;
    }
    case 11:
        p.dValue[0] = o.maxFeed;
        p.dValue[1] = o.minFeed;
        p.dValue[2] = o.defaultFeed;
        p.dValue[3] = o.feedPitch;
        p.dValue[4] = o.minDistance;
        SetPackFlag(p, 1, o.feedRestriction != 0);
        return 0;
    case 12:
        SetPackFlag(p, 1, o.a != 0);
        // Both halves are returned whatever fs says: feeds in 0 to 5, overrides in 6 to 11.
        std::copy_n(o.zFeed, 6, p.dValue);
        std::copy_n(o.zOverride, 6, p.dValue + 6);
        return 0;
    case 13:
        SetPackFlag(p, 1, o.c != 0);
        SetPackFlag(p, 2, o.cRate != 0);
        p.dValue[0] = o.cornerAngle;
        p.dValue[1] = o.slowBefore;
        p.dValue[2] = o.slowAfter;
        p.dValue[3] = o.cornerOverride;
        p.dValue[4] = o.cornerFeed;
        // Three runs of five follow the single values: ranges in 5 to 9, their overrides in 10 to
        // 14 and their feeds in 15 to 19. SetOptimGroup must keep the same offsets.
        std::copy_n(o.cornerRange, 5, p.dValue + 5);
        std::copy_n(o.cornerRangeOverride, 5, p.dValue + 10);
        std::copy_n(o.cornerRangeFeed, 5, p.dValue + 15);
        return 0;
    case 14:
        SetPackFlag(p, 1, o.airCut != 0);
        p.dValue[0] = o.airSpeed;
        p.dValue[1] = o.nearAirSpeed;
        p.dValue[2] = o.nearAirDistance;
        return 0;
    case 15:
        SetPackFlag(p, 1, o.approach != 0);
        p.dValue[0] = o.approachFeed;
        p.dValue[1] = o.approachOverride;
        p.dValue[2] = o.approachDistance;
        return 0;
    case 16: {
        SetPackFlag(p, 1, o.m != 0);
        p.dValue[0] = o.materialOverride;
        p.dValue[1] = o.stockOverride;
        // The materials of the machine definition, read only.
        const NcMachineSettings& machine = GetNcMachineSettings();
        // The shortest of the two lists and kMaterialMax sets the count, so each index is valid in
        // both lists. Five names with three coefficients give at most 3 materials.
        const size_t count = std::min({machine.materialNames.size(), machine.materialCoefficients.size(),
                                       static_cast<size_t>(kMaterialMax)});
        p.lValue[8] = static_cast<int32_t>(count);
        for (size_t i = 0; i < count; ++i) {
            // Slots 0 and 1 already hold the two overrides, so material 0 has its coefficient in
            // dValue[2].
            p.dValue[2 + i] = machine.materialCoefficients[i];
            SetPackTextAt(p, static_cast<int>(i), machine.materialNames[i]);
        }
        return 0;
    }
    default:
        return -1;
    }
}

long SetOptimGroup(long group, tagGUIPackParams& p) {
    GuiOptimSettings& o = O();
    switch (group) {
    case 10: {
        // There is no mask in this group, since slot 9 carries the format number. The word is the
        // complete state, and a missing bit switches its field off.
        const uint32_t w = static_cast<uint32_t>(p.lValue[8]);
        int16_t changed = 0;
        // The |= evaluates its right side each time, so all fields are stored even after a first
        // change has been found. A short-circuit || would skip the remaining stores.
        for (const GroupBit& b : kGroup10)
            changed |= Change(o.*b.field, (w & b.bit) ? 1 : 0);
        changed |= guiSetOptmsEdge(p.dValue[0]);
        changed |= guiSetOptmsTool(p.dValue[1]);
        changed |= guiSetOptmsZretract(p.dValue[2]);
        o.formatNumber = p.lValue[9];
        // Comes after the loop, because both this call and the next line derive their state from
        // the new f.
        FollowFeedOptimisation();
        GetIndexStepSettings().FeedOptimizeOn = o.f != 0 ? 1 : 0;
        // Flag 1 reports a changed switch or margin. The format number is stored without being
        // compared, so it does not raise the flag.
        SetPackFlag(p, 1, changed != 0);
        return 0;
    }
    case 11:
        o.fs = p.bFlag[0];
        o.maxFeed = p.dValue[0];
        o.minFeed = p.dValue[1];
        o.defaultFeed = p.dValue[2];
        o.feedPitch = p.dValue[3];
        o.minDistance = p.dValue[4];
        o.feedRestriction = p.bFlag[1] != 0 ? 1 : 0;
        return 0;
    case 12:
        o.fs = p.bFlag[0];
        o.a = p.bFlag[1] != 0 ? 1 : 0;
        // The fs stored just above decides which half is taken. With 1, slots 0 to 5 go to zFeed;
        // with 0 or 2, slots 6 to 11 go to zOverride; the half not chosen keeps its values.
        if (FeedValues())
            std::copy_n(p.dValue, 6, o.zFeed);
        else if (OverrideValues())
            std::copy_n(p.dValue + 6, 6, o.zOverride);
        return 0;
    case 13:
        // Unlike group 12, overrides and feeds are both stored here whatever fs holds, so the
        // caller must fill all 20 values.
        o.c = p.bFlag[1] != 0 ? 1 : 0;
        o.cRate = p.bFlag[2] != 0 ? 1 : 0;
        o.cornerAngle = p.dValue[0];
        o.slowBefore = p.dValue[1];
        o.slowAfter = p.dValue[2];
        o.cornerOverride = p.dValue[3];
        o.cornerFeed = p.dValue[4];
        std::copy_n(p.dValue + 5, 5, o.cornerRange);
        std::copy_n(p.dValue + 10, 5, o.cornerRangeOverride);
        std::copy_n(p.dValue + 15, 5, o.cornerRangeFeed);
        return 0;
    case 14:
        o.airCut = p.bFlag[1] != 0 ? 1 : 0;
        o.airSpeed = p.dValue[0];
        o.nearAirSpeed = p.dValue[1];
        o.nearAirDistance = p.dValue[2];
        return 0;
    case 15:
        o.approach = p.bFlag[1] != 0 ? 1 : 0;
        o.approachFeed = p.dValue[0];
        o.approachOverride = p.dValue[1];
        o.approachDistance = p.dValue[2];
        return 0;
    case 16:
        // The material count, names and coefficients that the read returns are not taken back;
        // they belong to the machine definition.
        o.m = p.bFlag[1] != 0 ? 1 : 0;
        o.materialOverride = p.dValue[0];
        o.stockOverride = p.dValue[1];
        return 0;
    default:
        return -1;
    }
}

// Has to run after f changes, or the feed check keeps working in the old mode. guiSetOptF and
// group 10 call it, and so does group 1 when solid cutting is switched off.
void FollowFeedOptimisation() {
    // A feed optimisation run sets its own feeds: the recommended-value check stays quiet.
    GetFeedSpeedCheckState().FeedOptimisationMode = O().f != 0 ? 1 : 0;
}

int16_t guiSetOptF(int16_t on) {
    const int16_t changed = Change(O().f, on);
    FollowFeedOptimisation();
    return changed;
}
// Like the switch setters after it, this returns 1 if the stored value changed. The number is kept
// as given, not reduced to 0 or 1, so going from 1 to 2 counts as a change.
int16_t guiSetOptZ(int16_t on) {
    return Change(O().z, on);
}
int16_t guiSetOptT(int16_t on) {
    return Change(O().t, on);
}
int16_t guiSetOptH(int16_t on) {
    return Change(O().h, on);
}
int16_t guiSetOptFMT(int16_t on) {
    return Change(O().fmt, on);
}
int16_t guiSetOptNoCallMacro(int16_t on) {
    return Change(O().noCallMacro, on);
}
int16_t guiSetOptNoAutoVerify(int16_t on) {
    return Change(O().noAutoVerify, on);
}
int16_t guiSetOptmsTapeout(int16_t on) {
    return Change(O().tapeOut, on);
}
int16_t guiSetOptmsPeriodout(int16_t on) {
    return Change(O().periodOut, on);
}
// The three margin setters are also used by group 10, which joins their results into its changed
// flag.
int16_t guiSetOptmsEdge(double value) {
    return Change(O().edgeMargin, value);
}
int16_t guiSetOptmsTool(double value) {
    return Change(O().toolMargin, value);
}
int16_t guiSetOptmsZretract(double value) {
    return Change(O().retractZ, value);
}

// Set this before the unforced setters of feeds and overrides further down: they test the stored
// fs and drop a value of the other kind.
void guiSetOptfsFs(int16_t fs) {
    O().fs = fs;
}
void guiSetOptzsOptimA(int16_t on) {
    O().a = on;
}
void guiSetOptcsOptimC(int16_t on) {
    O().c = on;
}
void guiSetOptcsRate(int16_t on) {
    O().cRate = on;
}
void guiSetOptasAircut(int16_t on) {
    O().airCut = on;
}
void guiSetOptapsApproach(int16_t on) {
    O().approach = on;
}
void guiSetOptM(int16_t on) {
    O().m = on;
}
void guiSetOptfsMax(double value) {
    O().maxFeed = value;
}
void guiSetOptfsMin(double value) {
    O().minFeed = value;
}
void guiSetOptfsPitch(double value) {
    O().feedPitch = value;
}
void guiSetOptfsDist(double value) {
    O().minDistance = value;
}
// Stored apart from feedPitch; group 11 carries feedPitch and not this value.
void guiSetOptfsPitch_mpr(double value) {
    O().pitchPerRev = value;
}
void guiSetOptDefaultF(double value) {
    O().defaultFeed = value;
}
void guiSetOptcsAngle(double value) {
    O().cornerAngle = value;
}
void guiSetOptcsBefore(double value) {
    O().slowBefore = value;
}
void guiSetOptcsAfter(double value) {
    O().slowAfter = value;
}
void guiSetOptcsCorner(double value) {
    O().cornerOverride = value;
}
void guiSetOptasSpeed(double value) {
    O().airSpeed = value;
}
void guiSetOptasDist(double value) {
    O().nearAirDistance = value;
}
void guiSetOptasNearSpeed(double value) {
    O().nearAirSpeed = value;
}
void guiSetOptapsDist(double value) {
    O().approachDistance = value;
}
void guiSetOptmtsOverrideS(double value) {
    O().stockOverride = value;
}
void guiSetOptmtsOverrideM(double value) {
    O().materialOverride = value;
}

// Writes when feeds are in force or the caller forces it. An index outside 0 to 5 is dropped
// without a report, even when forced.
void guiSetOptzsDF(long index, double value, int16_t force) {
    if (index >= 0 && index <= 5 && (FeedValues() || force)) O().zFeed[index] = value;
}

// The index follows the slot numbers of group 12, where overrides begin at 6: index 8 writes
// zOverride[2].
void guiSetOptzsD(long index, double value, int16_t force) {
    if (index >= 6 && index <= 11 && (OverrideValues() || force)) O().zOverride[index - 6] = value;
}

// The ranges belong to both the feed and the override columns, so fs is not asked.
void guiSetOptcsRange(long index, double value) {
    if (index >= 0 && index <= 4) O().cornerRange[index] = value;
}

void guiSetOptcsCornerF(long index, double value, int16_t force) {
    if (index >= 0 && index <= 4 && (FeedValues() || force)) O().cornerRangeFeed[index] = value;
}

void guiSetOptcsCornerO(long index, double value, int16_t force) {
    if (index >= 0 && index <= 4 && (OverrideValues() || force)) O().cornerRangeOverride[index] = value;
}

// The approach has one value of each kind: this one is stored for feeds, guiSetOptapsRate2 for
// overrides. With fs = 1 and no force, the second call changes nothing.
void guiSetOptapsRate1(double value, int16_t force) {
    if (FeedValues() || force) O().approachFeed = value;
}

void guiSetOptapsRate2(double value, int16_t force) {
    if (OverrideValues() || force) O().approachOverride = value;
}

// The switch setters above and group 10 store their values without making this call, so it is a
// separate step.
void guiSetOptOnOff() {
    UpdateOptimisationSwitches();
}

// Reports 0 outside the dexel edition even if t is stored as on.
int16_t guiGetOptTBass() {
    return IsDexelEdition() ? O().t : 0;
}

int16_t guiGetOptNoAutoVerify() {
    return O().noAutoVerify;
}

// Needs t to be exactly 1, not just non-zero, with noAutoVerify off and the dexel edition.
int16_t guiGetOptAutoMode() {
    return IsDexelEdition() && O().t == 1 && !O().noAutoVerify ? 1 : 0;
}

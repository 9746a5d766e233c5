#include "nckernel/motion/LengthComp.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/TransformChain.h"
#include "nckernel/interp/KernelHelpers.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwctype>

namespace {

void CheckLengthOffsetWords() {
    const ToolOffsetState& o = GetToolOffsetState();
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    if (o.CheckHNumberIsTool && tool > 0 && LengthCompMode() == 1520 && o.HNumber != 0 && o.HNumber != tool)
        PostBlockMessage(-6020, 112, 0);
    if (o.HWordGiven == 0) PostBlockMessage(-6025, 112, 0);
    if (o.HNumber == 0) PostBlockMessage(-6024, 112, 0);
    // N0201-2_13: a length offset of zero is an alarm.
    constexpr int kSwitchZeroLengthOffset = 17;
    if (machineSwitches[kSwitchZeroLengthOffset] && !(std::fabs(o.HValue) > 1e-10))
        PostBlockMessage(-2039, 112, 0);
}

void SetChannelLengthOffset(const double v[3]) {
    ToolOffsetState& o = GetToolOffsetState();
    ChannelState& k = CurrentChannelState();
    for (int i = 0; i < 3; ++i) {
        o.LengthOffsetVector[i] = v[i];
        o.ActiveLengthOffset[i] = v[i];
        k.toolLengthVector[i] = v[i];
    }
}

} // namespace

int OnCmd_LENGTH_COMP_ON(NcAddressGroup* group, NcCommandDef* def) {
    const ToolOffsetState& o = GetToolOffsetState();
    if (!o.ToolCompEnabled || RunMode() == 1204) return 0;
    CheckLengthOffsetWords();
    const wchar_t mode = def ? static_cast<wchar_t>(std::towupper(def->options[0][0])) : 0;
    const double sign = def && def->options[0][0] && def->options[0][1] == L'-' ? -1.0 : 1.0;
    const double h = o.HValue;
    double v[3] = {o.LengthOffsetVector[0], o.LengthOffsetVector[1], o.LengthOffsetVector[2]};
    switch (mode) {
    case 0:
        v[0] = v[1] = 0.0, v[2] = h;
        break;
    case L'A':
        v[0] = v[1] = 0.0, v[2] = sign * h;
        break;
    case L'B': {
        const PlaneAxes p = PlaneAxesOf(ActivePlane());
        v[0] = v[1] = v[2] = 0.0;
        v[p.w] = sign * h;
        break;
    }
    case L'C': {
        int axis = -1;
        for (int i = 0; i < 3 && axis < 0; ++i)
            if (HasMotionWord(static_cast<wchar_t>(L'X' + i))) axis = i;
        if (axis < 0) return 0;
        if (!o.TalSwitch) v[0] = v[1] = v[2] = 0.0;
        v[axis] = sign * h;
        break;
    }
    default:
        break;
    }
    LengthCompMode() = 1510;
    SetChannelLengthOffset(v);
    PutPositionRecord(0);
    UpdateWorkPosition();
    WriteModalStatus(GetMotionStatusTexts().lengthComp, group, def, 43, kStatusLengthComp);
    return 0;
}

int OnCmd_LENGTH_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    if (RunMode() == 1204) return 0;
    switch (LengthCompMode()) {
    case 1510:
    case 1511:
    case 1512:
    case 1514:
    case 1517:
    case 1518:
    case 1519:
    case 1522:
        break;
    default:
        return 0;
    }
    const double zero[3] = {};
    SetChannelLengthOffset(zero);
    // The position record carries the mode the cancel leaves behind.
    LengthCompMode() = 1520;
    PutPositionRecord(0);
    UpdateWorkPosition();
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteModalStatus(t.lengthComp, group, def, 49, kStatusLengthComp);
    t.lengthOffset[0] = 0;
    return 0;
}

namespace {

// A one-shot tool position offset for the next move; the message names the value.
int SelectPositionComp(int32_t code, long place) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    PositionOffsetState& p = GetPositionOffsetState();
    p.command = code;
    if (RunMode() != 1205) PostNcMessage(9063, 0, place, 0, p.offsetValue);
    return 0;
}

} // namespace

int OnCmd_POSITION_COMP_STRETCH(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1601, 9);
}
int OnCmd_POSITION_COMP_STRETCH2(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1602, 10);
}
int OnCmd_POSITION_COMP_STRETCH_HALF(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1603, 10);
}
int OnCmd_POSITION_COMP_SHORTEN(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1611, 7);
}
int OnCmd_POSITION_COMP_SHORTEN2(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1612, 8);
}
int OnCmd_POSITION_COMP_SHORTEN_HALF(NcAddressGroup*, NcCommandDef*) {
    return SelectPositionComp(1613, 8);
}

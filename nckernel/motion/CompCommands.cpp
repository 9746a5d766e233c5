#include "nckernel/motion/CompCommands.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/machinedef/MachineSwitches.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/ArcBlock.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/RadiusComp.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageFormat.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

int32_t Flip(int32_t side) {
    return side == 1420 ? 1430 : side == 1430 ? 1420 : side;
}

bool SideSwapped() {
    return GetCoordinateState().CompSideReversed != 0;
}

// The start-up side a left or right command means: exchanged with the sides, and the other one for
// a negative offset value, which cuts there with its magnitude.
int32_t MeantSide(bool left) {
    const int32_t side = (left != SideSwapped()) ? 1420 : 1430;
    return GetToolOffsetState().DValue < 0.0 ? Flip(side) : side;
}

void WriteRadiusCompStatus(const NcAddressGroup* group, const NcCommandDef* def, long fallback) {
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteFormattedModalStatus(t.radiusComp, group, def, fallback, kStatusRadiusComp);
    const ToolOffsetState& o = GetToolOffsetState();
    wchar_t word[kStatusTextLength];
    WriteDiameterWordStatus(word, t.cutterOffset, L'D', o.DNumber, o.DValue);
}

// Left (left true) or right command outside the look-ahead.
int StartSide(bool left, long place, const NcAddressGroup* group, const NcCommandDef* def) {
    ToolOffsetState& o = GetToolOffsetState();
    CompensationState& c = GetCompensationState();
    CheckCutterOffsetWords();
    if (o.DNumber == 0) return -1;
    c.CompAmountIsDiameter = 0;
    int& state = RadiusCompMode();
    const int32_t pending = MeantSide(left);
    // The side in force the command means (exchanged with the sides), and the one it leaves.
    const int32_t active = pending == 1420 ? 1421 : 1431;
    const int32_t opposite = active == 1421 ? 1431 : 1421;
    // On the side it means the command cuts with the offset's magnitude: a negative amount (the
    // D word of the same block) has been taken into the side already.
    const auto takeMagnitude = [&c] {
        if (c.CompOffsetAmount < 0.0) c.CompOffsetAmount = -c.CompOffsetAmount;
    };
    switch (state) {
    case 1441:
        if (HasMotionWord(L'I') && HasMotionWord(L'J') && HasMotionWord(L'K')) {
            state = left ? 1422 : 1432;
        } else if (c.CompOffsetAmount != 0.0) {
            takeMagnitude();
            c.LookaheadCompState = pending;
            state = pending;
            GetCoordinateState().LookaheadIncrementalMode = GetCoordinateState().IncrementalMode;
        }
        break;
    case 1440:
        takeMagnitude();
        c.LookaheadCompState = pending;
        state = pending;
        break;
    default:
        if (state == opposite) {
            takeMagnitude();
            c.LookaheadCompState = active;
            state = active;
            break;
        }
        if (state == active) takeMagnitude();
        // With exchanged sides the command's own letter side may be the one in force already.
        if (SideSwapped() && state == active) break;
        return 0;
    }
    WriteRadiusCompStatus(group, def, left ? 41 : 42);
    if (RunMode() != 1205) PostNcMessage(9062, 0, place, 0, o.DValue);
    return 0;
}

// The side a left or right command asks for, seen in the look-ahead. byValue: the command takes
// the other side for a negative offset value (the radius commands); the others keep their letter's
// side, a negative value cutting across it with the amount.
int NoteLookaheadSide(bool left, bool byValue = true) {
    const ToolOffsetState& o = GetToolOffsetState();
    const int32_t side = byValue ? MeantSide(left) : (left != SideSwapped()) ? 1420 : 1430;
    GetCompensationState().LookaheadCompState = o.DNumber == 0 ? 1441 : side;
    NoteLookaheadElement();
    return 0;
}

// Diameter compensation (and the Seicos radius commands): the side is taken whatever the state before
// and whatever the value's sign; diameter halves the offset value.
int DiameterSide(bool left, long place, const NcAddressGroup* group, const NcCommandDef* def, bool diameter) {
    const ToolOffsetState& o = GetToolOffsetState();
    CompensationState& c = GetCompensationState();
    if (diameter) CheckCutterOffsetWords();
    if (o.DNumber == 0) return -1;
    c.CompAmountIsDiameter = diameter ? 1 : 0;
    int& state = RadiusCompMode();
    if (HasMotionWord(L'I') && HasMotionWord(L'J') && HasMotionWord(L'K')) {
        state = left ? 1422 : 1432;
    } else {
        const int32_t side = (left != SideSwapped()) ? 1420 : 1430;
        c.LookaheadCompState = side;
        state = side;
        GetCoordinateState().LookaheadIncrementalMode = GetCoordinateState().IncrementalMode;
    }
    WriteRadiusCompStatus(group, def, left ? 41 : 42);
    if (RunMode() != 1205) PostNcMessage(9062, 0, place, 0, o.DValue);
    return 0;
}

// Seicos radius commands act only in the diameter compensation mode.
int SeicosSide(bool left, const NcAddressGroup* group, const NcCommandDef* def) {
    if (GetCompensationState().CompModeState != 14145) {
        if (!left) {
            const NcMessageArg args[] = {
                NcMessageArg(static_cast<long>(GetActiveToolState().ActiveToolNumber)), NcMessageArg()};
            SetMessageWordText(FormatNcMessage(LoadResString(9303).c_str(), args, 1));
            PostNcMessage(-2037, 0, 121, 0);
        } else {
            PostBlockMessage(-2037, 121, 0);
        }
        return -1;
    }
    return DiameterSide(left, 6, group, def, false);
}

// A Seicos compensation mode with its sub-state and stage, announced in a run.
int EnterCompMode(int32_t mode, int32_t subState, int32_t stage, long message) {
    if (!GetToolOffsetState().ToolCompEnabled || RunMode() == 1204) return 0;
    CompensationState& c = GetCompensationState();
    c.CompModeState = mode;
    c.CompSubState = subState;
    c.CompPendingNoseSide = 0;
    c.CompAutoStage = stage;
    if (RunMode() == 1201 || RunMode() == 1202) PostNcMessage(message, 0, 14, 0);
    return 0;
}

// Cancel outside the look-ahead: a path in force is left by the next move.
void LeavePath() {
    int& state = RadiusCompMode();
    state = state == 1441 ? 1441 : 1440;
}

// The cancel seen in the look-ahead: the blocks after it leave the path.
int NoteLookaheadCancel() {
    CompensationState& c = GetCompensationState();
    c.LookaheadSavedCompState = c.LookaheadCompState;
    c.LookaheadCancelSeen = 1;
    c.LookaheadCompState = 1441;
    NoteLookaheadElement();
    return 0;
}

// Status and message of the nose-radius commands; the cancel reports no value.
void ReportNoseRadiusComp(const NcAddressGroup* group, const NcCommandDef* def, long fallback,
                          bool withValue) {
    WriteModalStatus(GetMotionStatusTexts().radiusComp, group, def, fallback, kStatusRadiusComp);
    if (RunMode() != 1201 && RunMode() != 1202) return;
    if (withValue)
        PostNcMessage(9027, 0, 13, 0, GetToolOffsetState().DValue);
    else
        PostNcMessage(9028, 0, 13, 0);
}

// Nose-radius compensation of turning: the side is taken whatever the state before.
int NoseSide(bool left, const NcAddressGroup* group, const NcCommandDef* def) {
    if (GetToolOffsetState().DNumber == 0) return 0;
    CompensationState& c = GetCompensationState();
    // "OSP_IK" (exactly so): the block's I and K give the direction the tool starts up along.
    if (def != nullptr && std::wcscmp(def->options[0], L"OSP_IK") == 0) {
        const NcWordSlot* i = MotionWord(L'I');
        const NcWordSlot* k = MotionWord(L'K');
        if (IsBadWord(i)) i = nullptr;
        if (IsBadWord(k)) k = nullptr;
        c.NoseStartVectorGiven = i != nullptr || k != nullptr ? 1 : 0;
        c.NoseStartVectorI = i != nullptr ? i->value : 0.0;
        c.NoseStartVectorK = k != nullptr ? k->value : 0.0;
    }
    c.CompAmountIsDiameter = 0;
    const int32_t side = (left != SideSwapped()) ? 1420 : 1430;
    c.LookaheadCompState = side;
    RadiusCompMode() = side;
    GetCoordinateState().LookaheadIncrementalMode = GetCoordinateState().IncrementalMode;
    ReportNoseRadiusComp(group, def, left ? 41 : 42, true);
    return 0;
}

} // namespace

void CheckCutterOffsetWords() {
    const ToolOffsetState& o = GetToolOffsetState();
    if (o.DWordGiven == 0) PostBlockMessage(-6023, 111, 0);
    if (o.DNumber == 0) PostBlockMessage(-6022, 111, 0);
    const int32_t tool = GetActiveToolState().ActiveToolNumber;
    const int state = RadiusCompMode();
    if (o.CheckDNumberIsTool && tool > 0 && (state == 1440 || state == 1441) && o.DNumber != 0 &&
        o.DNumber != tool)
        PostBlockMessage(-6021, 111, 0);
    // N0201-2_14: a cutter offset of zero is an alarm.
    constexpr int kSwitchZeroCutterOffset = 18;
    if (machineSwitches[kSwitchZeroCutterOffset] && !(std::fabs(o.DValue) > 1e-10))
        PostBlockMessage(-2039, 111, 0);
}

int OnCmd_RADIUS_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def) {
    const ToolOffsetState& o = GetToolOffsetState();
    if (!o.ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(true);
    return StartSide(true, 2, group, def);
}

int OnCmd_RADIUS_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def) {
    const ToolOffsetState& o = GetToolOffsetState();
    if (!o.ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(false);
    return StartSide(false, 4, group, def);
}

int OnCmd_DIA_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(true, false);
    return DiameterSide(true, 3, group, def, true);
}

int OnCmd_DIA_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(false, false);
    return DiameterSide(false, 5, group, def, true);
}

int OnCmd_RADIUS_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) return NoteLookaheadCancel();
    LeavePath();
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteFormattedModalStatus(t.radiusComp, group, def, 40, kStatusRadiusComp);
    t.cutterOffset[0] = 0;
    // HEIDENHAIN cancels with R0 in its tool moves: no note for each of them.
    constexpr int32_t kHeidenhainId = 25;
    if ((RunMode() == 1201 || RunMode() == 1202) && GetControllerSelection().controllerId != kHeidenhainId)
        PostNcMessage(9061, 0, 1, 0);
    return 0;
}

int OnCmd_NOSE_R_COMP_LEFT(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) return NoteLookaheadSide(true, false);
    return NoseSide(true, group, def);
}

int OnCmd_NOSE_R_COMP_RIGHT(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) return NoteLookaheadSide(false, false);
    return NoseSide(false, group, def);
}

int OnCmd_NOSE_R_COMP_CANCEL(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) return NoteLookaheadCancel();
    LeavePath();
    ReportNoseRadiusComp(group, def, 40, false);
    return 0;
}

int OnCmd_RADIUS_COMP_LEFT_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(true, false);
    return SeicosSide(true, group, def);
}

int OnCmd_RADIUS_COMP_RIGHT_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return -1;
    if (RunMode() == 1204) return NoteLookaheadSide(false, false);
    return SeicosSide(false, group, def);
}

int OnCmd_RADIUS_COMP_CANCEL_SEICOS(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) {
        GetCompensationState().LookaheadCompState = 1441;
        return 0;
    }
    LeavePath();
    MotionStatusTexts& t = GetMotionStatusTexts();
    WriteFormattedModalStatus(t.radiusComp, group, def, 40, kStatusRadiusComp);
    t.cutterOffset[0] = 0;
    if (RunMode() == 1201 || RunMode() == 1202) PostNcMessage(9061, 0, 6, 0);
    return 0;
}

int OnCmd_AUTO_RCOMP_MODE(NcAddressGroup*, NcCommandDef*) {
    return EnterCompMode(14143, 14243, 1, 9301);
}

int OnCmd_DIA_COMP_MODE(NcAddressGroup*, NcCommandDef*) {
    return EnterCompMode(14145, 0, 0, 9302);
}

int OnCmd_COMP_MODE_CANCEL_SEICOS(NcAddressGroup*, NcCommandDef*) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    CompensationState& c = GetCompensationState();
    if (RunMode() == 1204) {
        c.LookaheadCompState = 1441;
        c.CompSubState = 1441;
        return 0;
    }
    c.CompAutoStage = 0;
    c.CompModeState = 1441;
    c.CompSubState = 1441;
    c.CompPendingNoseSide = 0;
    LeavePath();
    if (RunMode() == 1201 || RunMode() == 1202) PostNcMessage(9300, 0, 14, 0);
    return 0;
}

namespace {
// The nose-radius side asked for in the automatic mode; the moves take it up.
int RequestSeicosNoseSide(int32_t pendingSide, int32_t subState) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    CompensationState& c = GetCompensationState();
    if (RunMode() == 1204)
        c.CompPendingNoseSide = pendingSide;
    else
        c.CompSubState = subState;
    return 0;
}
// The element before ends at its own offset point.
void EndElementAtOwnOffsetPoint(CompensationState& c) {
    OffsetVector* ring = c.OffsetVectorRing;
    ring[2] = ring[1];
    ring[3] = ring[1];
    ring[2].next = ring[3].next = nullptr;
    NoteLookaheadElement();
}
} // namespace

int OnCmd_NOSE_R_COMP_LEFT_SEICOS(NcAddressGroup*, NcCommandDef*) {
    return RequestSeicosNoseSide(1420, 14341);
}

int OnCmd_NOSE_R_COMP_RIGHT_SEICOS(NcAddressGroup*, NcCommandDef*) {
    return RequestSeicosNoseSide(1430, 14342);
}

int OnCmd_RADIUS_COMP_VECTOR(NcAddressGroup*, NcCommandDef*) {
    if (!GetToolOffsetState().ToolCompEnabled) return -1;
    CompensationState& c = GetCompensationState();
    if (RunMode() == 1204) {
        // No corner is built to the next element.
        EndElementAtOwnOffsetPoint(c);
        ModalMotionSuppressed() = 1;
        return 0;
    }
    c.CompHoldVector = 1;
    return 0;
}

int OnCmd_RADIUS_COMP_ARC(NcAddressGroup* group, NcCommandDef* def) {
    if (!GetToolOffsetState().ToolCompEnabled) return 0;
    if (RunMode() == 1204) {
        if (GetNcInterpState().lookAheadPurpose == 1207) {
            // The arc makes the corner.
            EndElementAtOwnOffsetPoint(GetCompensationState());
        }
        ModalMotionSuppressed() = 1;
        return 0;
    }
    double arc[12] = {};
    ExecuteArcBlock(arc, 1450, group, def);
    ModalMotionSuppressed() = 1;
    return 0;
}

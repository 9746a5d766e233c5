#include "nckernel/coords/ZxcConversion.h"

#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/PolarCoordinates.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/cycles/OspZxcFormCycle.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/machinedef/NcCommandTable.h"
#include "nckernel/motion/MoveHandlers.h"
#include "nckernel/motion/MotionCommon.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr long kZxcMessageOrigin = 0;
constexpr long kZxcBadWordAlarm = -2015;

ZxcConversionState g_zxc;

NcWordSlot& Slot(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)];
}
bool Given(wchar_t letter) {
    return HasMotionWord(letter);
}
void SetWord(wchar_t letter, double value) {
    NcWordSlot& s = Slot(letter);
    s.setMark = 1;
    s.decimalPoint = 1;
    s.value = value;
    NoteSetSlot(&s);
}

void Alarm(long code) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, kZxcMessageOrigin, 0);
}

// The program's distance mode. A block read ahead for the compensation while the form holds
// absolute mode for the executing block's move is written in the look-ahead's mode (a G91 read
// ahead) or else in the program's.
bool Incremental() {
    const CoordinateState& cs = GetCoordinateState();
    if (cs.IncrementalMode == 1) return true;
    if (RunMode() != 1204 || g_zxc.ZxcFormActive != 1) return false;
    return cs.LookaheadIncrementalMode == 1 || g_zxc.ZxcSavedIncrementalMode == 1;
}

// A diameter word (the axis handler halves it) counts here as written.
double CartesianWord(wchar_t letter) {
    const NcWordSlot& s = Slot(letter);
    return (s.flags & 1) != 0 ? s.value * 2.0 : s.value;
}

// Swaps the handler of every G definition that runs from into to; the interpolation group's modal
// entry follows, so that a block repeating the modal move runs the new handler too.
void SwapMoveHandlers(NcCommandHandler from, NcCommandHandler to) {
    if (NcAddressGroup* g = FindAddressGroup(L'G'))
        for (NcCommandDef* d = g->definitions; d != nullptr; d = d->next)
            if (d->handler == from) d->handler = to;
    NcAddressTable& t = GetNcAddressTable();
    if (t.interpolationGroup >= 0 && t.interpolationGroup < kNcGModalGroups) {
        NcModalGroup& m = t.gGroups[t.interpolationGroup];
        if (m.lastHandler == from) m.lastHandler = to;
    }
}

// The move commands the conversion runs through the form, and back.
void RunMovesThroughForm(bool on) {
    if (on) {
        SwapMoveHandlers(OnCmd_RAPID_MOVE, RunZxcFormRapidMove);
        SwapMoveHandlers(OnCmd_CUTTING_MOVE, RunZxcFormCuttingMove);
        SwapMoveHandlers(OnCmd_CLW_MOVE, RunZxcFormClwMove);
        SwapMoveHandlers(OnCmd_CCW_MOVE, RunZxcFormCcwMove);
    } else {
        SwapMoveHandlers(RunZxcFormRapidMove, OnCmd_RAPID_MOVE);
        SwapMoveHandlers(RunZxcFormCuttingMove, OnCmd_CUTTING_MOVE);
        SwapMoveHandlers(RunZxcFormClwMove, OnCmd_CLW_MOVE);
        SwapMoveHandlers(RunZxcFormCcwMove, OnCmd_CCW_MOVE);
    }
}

} // namespace

ZxcConversionState& GetZxcConversionState() {
    return g_zxc;
}

void ResetZxcConversionState() {
    if (g_zxc.rapidHandlerSaved) RunMovesThroughForm(false);
    g_zxc = ZxcConversionState{};
}

int OnCmd_CONV_COODINATE_ON_OSP(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204 || !Given(L'C')) return 0;
    // Refused, the block's C word is still the offset it was written as, not a move.
    if (Incremental()) {
        Alarm(-2072);
        ModalMotionSuppressed() = 1;
        return 0;
    }
    // An offset that is no number would turn every converted point to no angle: the block is
    // refused and its C word is no move either.
    if (!IsUsableWord(&Slot(L'C'))) {
        Alarm(kZxcBadWordAlarm);
        ModalMotionSuppressed() = 1;
        return 0;
    }
    g_zxc.firstBlockCheckArmed = true;
    g_zxc.ZxcAngleOffset = Slot(L'C').value;
    g_zxc.ZxcConversionOn = 1;
    if (!g_zxc.rapidHandlerSaved) {
        RunMovesThroughForm(true);
        g_zxc.rapidHandlerSaved = true;
    }
    ModalMotionSuppressed() = 1;
    return 0;
}

int OnCmd_CONV_COODINATE_OFF_OSP(NcAddressGroup*, NcCommandDef*) {
    if (RunMode() == 1204) return 0;
    g_zxc.ZxcConversionOn = 0;
    if (g_zxc.rapidHandlerSaved) {
        RunMovesThroughForm(false);
        g_zxc.rapidHandlerSaved = false;
    }
    return 0;
}

bool ConvCoordinateFirstBlockCheck() {
    if (Incremental()) {
        Alarm(-2072);
        return false;
    }
    if (Given(L'X') && Given(L'Y')) return true;
    Alarm(-2073);
    return false;
}

bool ZxcFormCoordinate(NcAddressGroup*, NcCommandDef*) {
    ZxcConversionState& z = g_zxc;
    if (z.ZxcConversionOn == 0) return false;
    // A block read ahead is checked when it runs.
    if (z.firstBlockCheckArmed && RunMode() != 1204) {
        z.firstBlockCheckArmed = false;
        if (!ConvCoordinateFirstBlockCheck()) return false;
    }
    if (!Given(L'X') && !Given(L'Y')) return false;
    // A word that is no number stays as written for the move to refuse; converted, it would stay
    // in the last point and every later block would start from it.
    if ((Given(L'X') && !IsUsableWord(&Slot(L'X'))) || (Given(L'Y') && !IsUsableWord(&Slot(L'Y'))))
        return false;
    double x = z.ZxcLastXY[0], y = z.ZxcLastXY[1];
    if (Incremental()) {
        if (Given(L'X')) x += CartesianWord(L'X');
        if (Given(L'Y')) {
            y += CartesianWord(L'Y');
            Slot(L'Y').value = y;
        }
    } else {
        if (Given(L'X')) x = CartesianWord(L'X');
        if (Given(L'Y')) y = CartesianWord(L'Y');
    }
    // A block read ahead is converted again when it runs: its distances must not be added twice.
    if (RunMode() != 1204) {
        z.ZxcLastXY[0] = x;
        z.ZxcLastXY[1] = y;
    }
    const double r = std::sqrt(x * x + y * y);
    double a = std::atan2(y, x);
    if (a < 0.0) a += 2.0 * kPi;
    SetWord(L'X', r);
    SetWord(L'C', a * 180.0 / kPi + z.ZxcAngleOffset);
    Slot(L'Y').setMark = 0;
    return true;
}

void ZxcFormBegin(const NcCommandDef* def) {
    ZxcConversionState& z = g_zxc;
    if (RunMode() == 1204 || (!Given(L'X') && !Given(L'C')) || z.ZxcFormActive == 1) return;
    z.ZxcSavedIncrementalMode = ZxcFormAbsoluteMode();
    NcCommandDef polar;
    std::wcscpy(polar.options[0], L"XC");
    if (def != nullptr && std::wcscmp(def->options[0], L"AUTOFEED") == 0) std::wcscpy(polar.options[2], L"AUTOFEED");
    OnCmd_POLARCOORD_ON(nullptr, &polar);
    z.ZxcFormReferenceAngle = GetPolarState().PolarAngleOffset;
    ModalMotionSuppressed() = 1;
    z.ZxcFormActive = 1;
}

int ZxcFormAbsoluteMode() {
    const int mode = Incremental() ? 1 : 0;
    // A Z distance would be taken as the Z itself.
    if (mode == 1 && Given(L'Z') && IsUsableWord(&Slot(L'Z'))) Slot(L'Z').value += ProgramPosition()[2];
    CoordinateState& cs = GetCoordinateState();
    cs.IncrementalMode = 0;
    // Read ahead, the compensation takes the block's words in the look-ahead's mode.
    if (RunMode() == 1204) cs.LookaheadIncrementalMode = 0;
    return mode;
}

int ZxcFormInit() {
    ZxcConversionState& z = g_zxc;
    // A word that is no number stays as written for the move to refuse; taken, it would stay in
    // the kept point for every later block and the cancel.
    if ((Given(L'X') && !IsUsableWord(&Slot(L'X'))) || (Given(L'C') && !IsUsableWord(&Slot(L'C'))))
        return 1;
    double radius = z.ZxcFormKeptPoint[0], angle = z.ZxcFormKeptPoint[1];
    if (radius == kZxcUnset) radius = ProgramPosition()[0];
    // The form's start handed the C angle to the polar plane (the program C reads 0 there): the
    // tool's angle is the one the form began at.
    if (angle == kZxcUnset)
        angle = z.ZxcFormActive == 1 ? z.ZxcFormReferenceAngle : GetCoordinateState().RotaryProgramPosition[2];
    if (Given(L'X')) radius = Slot(L'X').value;
    if (Given(L'C')) angle = Slot(L'C').value;
    const double theta = (angle - z.ZxcFormReferenceAngle) * kPi / 180.0;
    SetWord(L'X', radius * std::cos(theta));
    SetWord(L'C', radius * std::sin(theta));
    if (RunMode() != 1204) {
        z.ZxcFormKeptPoint[0] = radius;
        z.ZxcFormKeptPoint[1] = angle;
    }
    return 1;
}

void ZxcFormCancel() {
    ZxcConversionState& z = g_zxc;
    if (RunMode() == 1204 || z.ZxcFormActive != 1 || RadiusCompMode() != 1441) return;
    OnCmd_POLARCOORD_CANCEL(nullptr, nullptr);
    const double* pos = ProgramPosition();
    SetProgramPosition(z.ZxcFormKeptPoint[0], pos[1], pos[2]);
    GetCoordinateState().RotaryProgramPosition[2] = z.ZxcFormKeptPoint[1];
    z.ZxcFormActive = 0;
    z.ZxcFormKeptPoint[0] = z.ZxcFormKeptPoint[1] = kZxcUnset;
    GetCoordinateState().IncrementalMode = z.ZxcSavedIncrementalMode;
}

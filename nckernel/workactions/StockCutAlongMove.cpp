#include "nckernel/workactions/StockCutAlongMove.h"

#include <cmath>

#include "nckernel/guiapi/KernelStockHooks.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/interp/MoveDivision.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/motion/CuttingChecks.h"
#include "nckernel/motion/MotionReplay.h"

namespace {

qxpos g_previous{};

bool Stopped() {
    const RunControlState& run = GetRunControlState();
    return run.programEnd != 0 || run.stopRequest != 0;
}

bool Moved(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) > 1e-10 || std::fabs(a.y - b.y) > 1e-10 || std::fabs(a.z - b.z) > 1e-10;
}

// The stock cut pass: every slot that holds a stock is cut by the move, then its latches become
// messages.
void CutSlotsAlongMove(const qxpos& from, const qxpos& to, int16_t code) {
    const CutStockHookFn cut = GetKernelStockHooks().cutByMove;
    if (cut == nullptr) return;
    if (code == 3) CheckCuttingConditions(3, GetNcTextBuffer().currentBlockPos);
    for (long slot = 0; slot < kStockSlotCount; ++slot) {
        if (GetStockSlot(slot) == nullptr) continue;
        cut(slot, &from, &to, code);
        PostPendingCutMessages(slot, nullptr);
    }
}

void StepCutter(const double from[3], const double to[3], int motionKind, int pathClass, int /*mark*/,
                double /*fraction*/) {
    qxpos start{from[0], from[1], from[2]};
    ProgramToMachinePoint(&start);
    SetStockCutStart(start);
    InitStockCutVolume(nullptr);
    CutStockAlongMove(qxpos{to[0], to[1], to[2]}, static_cast<uint16_t>(motionKind), pathClass);
}

void ArcPoint(const double point[3], int motionKind, int pathClass, int /*endMark*/) {
    InitStockCutVolume(nullptr);
    CutStockAlongMove(qxpos{point[0], point[1], point[2]}, static_cast<uint16_t>(motionKind), pathClass);
}

} // namespace

long InitStockCutVolume(double* /*mark*/) {
    if ((GetNcKernelSettings().productMode & 0x30) == 0) return 0;
    mlxBassCutVolumeInit(AsyncSubtraction());
    return 0;
}

void SetStockCutStart(const qxpos& start) {
    g_previous = start;
}

void CutStockAlongMove(const qxpos& end, uint16_t code, int32_t /*moveClass*/) {
    const int f = code >= 100 ? code - 100 : code;
    // The tool-path point in the coordinates the stocks are placed in.
    qxpos p = end;
    ProgramToMachinePoint(&p);
    const qxpos q = g_previous;
    if ((f == 3 || f == 5) && GetRunControlState().cutting == 1 && !Stopped() && Moved(p, q))
        CutSlotsAlongMove(q, p, static_cast<int16_t>(f));
    g_previous = p;
}

void InstallStockCutDispatch() {
    SetMoveStepCutter(StepCutter);
    SetCuttingDispatch(ArcPoint);
}

#include "nckernel/cycles/LatheCycleRecord.h"

#include "nckernel/GuiKernel.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/LatheContourRecorder.h"
#include "nckernel/interp/LatheContourMoves.h"
#include "nckernel/interp/FeedRate.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

#include <cwchar>

void PostLatheCycleMessage(long code, long location) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, location, 0);
}

void SetCycleParam(tagLatheCycle* c, int i, double v) {
    c->params[i] = v;
    c->paramSet[i] = 1;
}

double CycleParam(const tagLatheCycle* c, int i) {
    return c->paramSet[i] != 0 ? c->params[i] : 0.0;
}

double ScaledCycleWord(const NcWordSlot& w) {
    return w.value * (w.decimalPoint ? 1.0 : GetNcMachineSettings().leastIncrement);
}

double CycleOptionNumber(const NcCommandDef* def, int n) {
    if (def == nullptr || n < 1 || n > kNcOptionCount || def->options[n - 1][0] == 0) return 0.0;
    wchar_t* end = nullptr;
    const double v = std::wcstod(def->options[n - 1], &end);
    return end == def->options[n - 1] ? 0.0 : v;
}

void BeginCycleFeed(double feed, bool perTurn) {
    FeedRateState& feeds = GetFeedRateState();
    feeds.savedFeed = feeds.currentFeed;
    const double spindle = GetNcInterpState().spindleSpeed;
    const bool perRevolution = GetNcInterpreterState().feedPerRevolution != 0;
    // Without a record the cuts would run at the feed before the cycle; a cycle without F keeps it.
    // Under feed per minute an F of G73-G75 is a feed per minute: taken per turn, F100 at S1000
    // would cut at 100,000 mm/min.
    if (feed > 0.0 && (perRevolution || perTurn) && spindle != 0.0)
        ApplyCycleFeedWord(perRevolution ? feed : feed * spindle, true);
    else if (feed > 0.0 && !perRevolution && !perTurn)
        ApplyCycleFeedWord(feed, true);
    if (std::atomic<int16_t>* stop = guiGetGuiStop()) stop->store(1);
}

void EndCycleFeed() {
    PutRecord6101();
    if (std::atomic<int16_t>* stop = guiGetGuiStop()) stop->store(0);
}

tagLatheCycle* NewLatheCycleRecord(void** slot, int number, long location) {
    FreeLastLatheCycle();
    RemoveLatheContourHook();
    *slot = qxlDestroyLatheCycle(static_cast<tagLatheCycle*>(*slot));
    tagLatheCycle* c = qxlCreateLatheCycle();
    if (c == nullptr) {
        PostLatheCycleMessage(-100, location);
        return nullptr;
    }
    c->code = number;
    *slot = c;
    return c;
}

int RefuseLatheCycleBlock(long code, long location) {
    PostLatheCycleMessage(code, location);
    ModalMotionSuppressed() = 1;
    return 0;
}

void ParkLatheCycleRecord(void** slot, tagLatheCycle* c) {
    FreeLastLatheCycle();
    LastLatheCycle() = c;
    *slot = nullptr;
    RemoveLatheContourHook();
    ModalMotionSuppressed() = 1;
}

bool LatheCycleIdle() {
    return RunMode() == 1203 || RunMode() == 1204;
}

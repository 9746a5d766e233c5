#include "nckernel/interp/FeedRate.h"

#include "common/QxFormat.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/FeedSpeedCheck.h"
#include "nckernel/motion/StatusTexts.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/reports/ReportCells.h"
#include "nckernel/views/StatusItems.h"

#include <cmath>
#include <cwchar>

namespace {

FeedRateState g_feed;

// The block also matched a dwell whose time is written with F: the F word is the dwell's.
bool FeedWordOwnedByDwell() {
    const NcAddressGroup* g = FindAddressGroup(L'G');
    if (g == nullptr) return false;
    for (const NcCommandDef* d = g->definitions; d != nullptr; d = d->next) {
        if (d->blockMark != 1 || d->row < 0 || !RowUsesHandlerOf(d->row, L"DWELL")) continue;
        const wchar_t* o = d->options[0];
        if (o[0] == L'F' || (o[0] == L'P' && o[1] == L'F')) return true;
    }
    return false;
}

void PutFeedRecord(double feed) {
    PutMotionRecord(6101, &feed, 0, 0);
}

} // namespace

FeedRateState& GetFeedRateState() {
    return g_feed;
}

void SetOneDigitFeed(int digit, double value) {
    if (digit < 0 || digit > 9) return;
    GetNcMachineSettings().fDigitFeed[digit] = value <= 0.0 ? 1.0 : value;
}

int OnCmd_FEEDRATE(NcAddressGroup* group, NcCommandDef* def) {
    if (GetNcRunState().RunMode == 1204) return -1;
    wchar_t letter = L'F';
    if (group != nullptr) {
        letter = group->letter;
        // Above "Z", or any address character without a word slot.
        if (NcWordSlotIndex(letter) < 0) {
            PostNcMessage(-2004, 0, 154, 0);
            return -1;
        }
    }
    const NcWordSlot& slot = GetNcWordTable().slots[NcWordSlotIndex(letter)];
    if (slot.setMark == 0) return -1;
    if (FeedWordOwnedByDwell()) return -1;
    double scale = 1.0;
    if (def != nullptr && def->options[0][0] != 0 && !slot.decimalPoint) {
        scale = std::wcstod(def->options[0], nullptr);
        if (!(scale > 0.0)) scale = 1.0;
    }
    const double f = scale * slot.value;
    NcInterpreterState& in = GetNcInterpreterState();
    if (group != nullptr) {
        g_feed.feedBeforeWord = g_feed.currentFeed;
        g_feed.wordBlockPos = GetNcTextBuffer().currentBlockPos;
        g_feed.maxFeedBeforeWord = in.maxFeed;
        g_feed.minFeedBeforeWord = in.minFeed;
        g_feed.wordBlockCounter = GetRunControlState().blockCounter;
    }
    const double spindle = GetNcInterpState().spindleSpeed;
    int oneDigit = -1; // the digit of a one-digit F word
    if (in.feedPerRevolution) {
        double speed = spindle;
        if (!(speed > 0.0)) {
            wchar_t word[32];
            FormatWideString(word, 32, L"%ld", static_cast<long>(in.mountedTool));
            SetMessageWordText(word);
            PostNcMessage(-7003, 0, 154, 0);
            // The stand-in speed serves this feed only; the spindle stays stopped.
            speed = kStoppedSpindleFeedSpeed;
        }
        g_feed.feedPerRevolution = f;
        g_feed.currentFeed = f * speed;
    } else {
        // The table is the machine file's: a digit it does not set is fed as written.
        const double* table = GetNcMachineSettings().fDigitFeed;
        const double whole = std::trunc(f);
        if (whole >= 0.0 && whole <= 9.0 && scale == 1.0 && table[static_cast<int>(whole)] > 0.0)
            oneDigit = static_cast<int>(whole);
        g_feed.currentFeed = oneDigit >= 0 ? table[oneDigit] : f;
        g_feed.feedPerRevolution = spindle > 0.0 ? g_feed.currentFeed / spindle : 0.0;
    }
    if (group == nullptr && def == nullptr) return -1;
    GetFeedSpeedCheckState().FeedSpeedCheckPending = 1;
    PutFeedRecord(g_feed.currentFeed);
    // The status panel shows the feed as programmed per revolution, else per minute.
    wchar_t* status = GetMotionStatusTexts().feed;
    wchar_t shown[kStatusTextChars]; // the panel's text size, kept in the status record's
    if (oneDigit >= 0) {
        wchar_t text[kStatusTextLength];
        FormatWideString(text, kStatusTextLength, L"%ld/%.4lf", static_cast<long>(oneDigit), g_feed.currentFeed);
        FormatStatusWordText(shown, static_cast<int16_t>(letter), text);
    } else {
        FormatStatusWordReal(shown, static_cast<int16_t>(letter),
                             in.feedPerRevolution ? g_feed.feedPerRevolution : g_feed.currentFeed, 1);
    }
    std::wcsncpy(status, shown, kStatusTextLength - 1);
    status[kStatusTextLength - 1] = 0;
    MarkStatusItemChanged(kStatusFeedMode);
    // The F word stays marked as set under optimisation output too: a feed-mode change later in the
    // block retakes it from the mark (G95 F0.2), and the optimiser rewrites the feed words itself.
    in.maxFeed = std::fmax(in.maxFeed, g_feed.currentFeed);
    in.minFeed = std::fmin(in.minFeed, g_feed.currentFeed);
    NoteToolFeed(in.mountedTool, in.feedPerRevolution ? g_feed.feedPerRevolution : g_feed.currentFeed);
    return 0;
}

void ApplyCycleFeedWord(double value, bool record) {
    NcWordSlot& f = GetNcWordTable().slots[NcWordSlotIndex(L'F')];
    f.setMark = 1;
    f.decimalPoint = 1;
    f.value = value;
    NoteSetSlot(&f);
    // A definition without options takes the value as it stands.
    static NcCommandDef plain;
    OnCmd_FEEDRATE(nullptr, record ? &plain : nullptr);
}

bool RetakeBlockFeedInNewMode() {
    OnCmd_FEEDRATE(nullptr, nullptr);
    const NcWordSlot& slot = GetNcWordTable().slots[NcWordSlotIndex(L'F')];
    const bool takenHere = slot.setMark != 0 && g_feed.wordBlockPos == GetNcTextBuffer().currentBlockPos &&
                           g_feed.wordBlockCounter == GetRunControlState().blockCounter;
    if (!takenHere) return false;
    NcInterpreterState& in = GetNcInterpreterState();
    in.maxFeed = std::fmax(g_feed.maxFeedBeforeWord, g_feed.currentFeed);
    in.minFeed = std::fmin(g_feed.minFeedBeforeWord, g_feed.currentFeed);
    return true;
}

void PutRecord6101() {
    g_feed.currentFeed = g_feed.savedFeed;
    PutFeedRecord(g_feed.currentFeed);
}

// The messages of the latches the cutting hook raised during a move: each pending latch is posted
// once and marked reported, so a second item of the same slot posts nothing.
#include <string>

#include "nckernel/guiapi/GuiGlobals.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/StockCut.h"
#include "nckernel/guiapi/StockSlots.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"

namespace {

// The shift binds tighter than the or, so the index lands in bits 24 and up while 422 stays in the
// low bits: Origin(1) is 0x010001A6.
constexpr long Origin(long index) {
    return 422 | index << 24;
}

// The context of the next message: the current tool as additional information, the word at the
// executed block as detail, and the item's name.
void Context(const wchar_t* name) {
    SetMessageAdditionalText(ToolNumberText(GetToolSelectionState().ToolNumber));
    SetMessageWord(GetExecTextPosition());
    if (name == nullptr) return;
    // SetMessageWord has to run first, because the name is joined to the word text read back here.
    // The name is cut at 255 characters.
    std::wstring word = GetMessageWordText() + L" / " + std::wstring(name).substr(0, 255);
    SetMessageWordText(word);
}

// Only 1 is pending; the 2 written after a post keeps the latch quiet until something sets it to 1
// again.
bool Pending(int16_t latch) {
    return latch == 1;
}

void Post(long code, long index) {
    PostNcMessage(code, 0, Origin(index), 0);
}

} // namespace

// Slot latches are reported for the given slot, while plunge, axialMove, ramp and optimisationStop
// are shared, so the first slot handled reports them. The result is 0 on every path and does not
// tell whether anything was posted.
long PostPendingCutMessages(long slot, const wchar_t* name) {
    if (slot < 0 || slot >= kStockSlotCount) return 0;
    StockCutLatches& L = GetStockCutLatches();
    tagToolList* tool = ActiveToolCurrentChannel();
    const bool optVerify = GetOptVerifyStatus() == 2;

    if (tool != nullptr && qxlIsTurnTool(tool)) {
        if (Pending(L.holder[slot]) || Pending(L.toolRapid[slot])) {
            L.recordBits |= 0x10;
            L.pathMark = 1;
            Context(name);
            optVerify ? Post(-3153, 15) : Post(-5001, 1);
            (Pending(L.holder[slot]) ? L.holder[slot] : L.toolRapid[slot]) = 2;
        }
        if (Pending(L.turnRefusal[slot])) {
            Context(name);
            Post(-5011, 2);
            L.turnRefusal[slot] = 2;
        }
    } else {
        if (Pending(L.kind20[slot])) {
            // pathMark keeps the value of the last block that sets it, so the order of the blocks
            // matters: with kind20 and holder both pending it goes to 0 here and then to 1.
            L.pathMark = 0;
            Context(name);
            Post(-5101, 5);
            L.kind20[slot] = 2;
        }
        if (Pending(L.holder[slot])) {
            L.recordBits |= 0x20;
            L.pathMark = 1;
            Context(name);
            Post(-5002, 4);
            L.holder[slot] = 2;
        }
        if (Pending(L.plunge)) {
            Context(nullptr);
            // cutHappened picks the outcome for this latch and the two below, so it must stay set
            // until they have run; cleared earlier, -5010 would become -5110.
            if (L.cutHappened) {
                Post(-5010, 7);
                L.recordBits |= 0x10;
                L.plungeCut = 1;
            } else {
                Post(-5110, 8);
            }
            L.plunge = 2;
        }
        if (Pending(L.axialMove)) {
            if (L.cutHappened) {
                Context(nullptr);
                Post(-5049, 17);
                L.recordBits |= 0x10;
                L.pathMark = 1;
            } else {
                Post(-5111, 8);
            }
            L.axialMove = 2;
        }
        if (Pending(L.ramp)) {
            if (L.cutHappened) {
                Context(nullptr);
                Post(-5047, 17);
                L.recordBits |= 0x10;
                L.pathMark = 1;
            }
            // Marked even without a cut, so such a ramp passes without a message.
            L.ramp = 2;
        }
        if (Pending(L.kind10[slot])) {
            L.pathMark = 0;
            Context(name);
            Post(-5100, 10);
            L.kind10[slot] = 2;
        }
        if (Pending(L.toolCut[slot])) {
            L.recordBits |= 0x10;
            L.pathMark = 1;
            Context(name);
            // This branch also runs without an active tool, hence the null test; no tool gives
            // -5000.
            tool != nullptr && tool->IsUserDefToolEx() ? Post(-5048, 16) : Post(-5000, 9);
            L.toolCut[slot] = 2;
        }
        if (Pending(L.toolRapid[slot])) {
            L.recordBits |= 0x10;
            L.pathMark = 1;
            Context(name);
            optVerify ? Post(-3153, 15) : Post(-5001, 11);
            L.toolRapid[slot] = 2;
        }
        if (CutterCheckOn() && L.cutHappened) {
            Context(nullptr);
            Post(-5013, 14);
            // Cleared to 0 and not marked 2, so a second slot posts nothing here. With the cutter
            // check off it stays set.
            L.cutHappened = 0;
        }
        // The optimisation stop of the editions that compare models; it stays reported until its own
        // resets.
        if (IsDexelEdition() && Pending(L.optimisationStop)) {
            Post(GetGuiOptimSettings().noAutoVerify != 0 ? -7017 : -3156, 15);
            L.optimisationStop = 2;
        }
    }
    // Outside the tool branches, so turning and other tools both report it.
    if (Pending(L.attachmentPart[slot])) {
        L.recordBits |= 0x20;
        L.pathMark = 1;
        Context(name);
        Post(-5003, 12);
        L.attachmentPart[slot] = 2;
    }
    return 0;
}

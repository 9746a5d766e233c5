#include "nckernel/interp/LookAhead.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MotionStream.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>

namespace {

std::unique_ptr<LookAheadState> g_state = std::make_unique<LookAheadState>();
NcWordTable g_savedWords;

int BlockLength(const wchar_t* text) {
    int n = 0;
    while (text[n] != 0 && !IsBlockEnd(text[n]))
        ++n;
    return n;
}

// Copies the block with its end character into the node; a block that does not fit is referenced.
// Returns the number of characters the block holds with its end character.
int KeepText(LookAheadNode& node, const wchar_t* text) {
    const int n = BlockLength(text);
    const int withEnd = text[n] != 0 ? n + 1 : n;
    const NcTextBuffer& b = GetNcTextBuffer();
    const bool inText = text >= b.Data() && text < b.Data() + b.Capacity();
    node.longTextPos = -1;
    if (withEnd < kLookAheadText || !inText) {
        const int kept = std::min(withEnd, kLookAheadText - 1);
        std::wmemcpy(node.text, text, static_cast<size_t>(kept));
        node.text[kept] = 0;
    } else {
        node.text[0] = 0;
        node.longTextPos = text - b.Data();
    }
    return withEnd;
}

} // namespace

wchar_t* LookAheadNode::Text() {
    return longTextPos >= 0 ? GetNcTextBuffer().Data() + longTextPos : text;
}

namespace {

bool Tracing() {
    return GetNcKernelSettings().lookAheadTrace;
}

void PostTraceLine(const wchar_t* format, const std::wstring& text, long count = -1) {
    wchar_t line[640];
    if (count < 0)
        std::swprintf(line, 640, format, text.c_str());
    else
        std::swprintf(line, 640, format, count, text.c_str());
    PostNcMessage(0, 0, 0, 0, line);
}

void KeepEndOnly(LookAheadNode& node, const wchar_t* text) {
    const int n = BlockLength(text);
    node.text[0] = text[n];
    node.text[1] = 0;
    node.longTextPos = -1;
}

LookAheadNode* TakeFreeNode() {
    LookAheadState& s = *g_state;
    LookAheadNode* n = s.freeList;
    if (n) s.freeList = n->next;
    return n;
}

void Append(LookAheadNode* n) {
    LookAheadState& s = *g_state;
    n->next = nullptr;
    GetNcExecutionPosition().lookAheadNonEmpty = true;
    if (!s.stack) {
        s.stack = n;
        return;
    }
    LookAheadNode* t = s.stack;
    while (t->next)
        t = t->next;
    t->next = n;
}

// Takes the newest node off the stack back into the free pool.
void DropLast(LookAheadNode* n) {
    LookAheadState& s = *g_state;
    if (s.stack == n) {
        s.stack = nullptr;
    } else {
        LookAheadNode* t = s.stack;
        while (t != nullptr && t->next != n)
            t = t->next;
        if (t == nullptr) return;
        t->next = nullptr;
    }
    n->next = s.freeList;
    s.freeList = n;
    GetNcExecutionPosition().lookAheadNonEmpty = s.stack != nullptr;
}

PassedBlockHook g_passedBlockHook = nullptr;

bool HasWord(wchar_t letter) {
    return GetNcWordTable().slots[NcWordSlotIndex(letter)].setMark != 0;
}

// The next axis word of purpose 1208: the axis words of a frame command (G50 or G92 X Z on a
// lathe) are the command's, no move; its block is passed over.
bool HoldsNextAxisWord() {
    return (HasWord(L'A') || HasWord(L'U') || HasWord(L'W') || HasWord(L'X') || HasWord(L'Z')) &&
           !BlockHasFrameCommand();
}

bool HasG80() {
    for (const NcWordSlot* s = &GetNcWordTable().slots[NcWordSlotIndex(L'G')]; s; s = s->next)
        if (s->setMark && s->value == 80.0) return true;
    return false;
}

void PostUnusableBlock(long code, int64_t block) {
    SetMessageWord(block);
    PostNcMessage(code, 0, 161, 0);
}

// A block the compensation read ahead without finding its next element: the second such block in
// a row, or a move of zero length, is reported when the machine file asks for it.
void CheckUnusableCompBlock(LookAheadState& s, int64_t block) {
    const NcMachineSettings& m = GetNcMachineSettings();
    ++s.readCounter;
    const int16_t zero = GetBlockStepState().zeroMove;
    if (m.lathe != 0 && !GetNcInterpreterState().turnMill) {
        if (s.readCounter == 2 && m.messageNoMove) PostUnusableBlock(-2035, block);
        if (zero != 0 && m.messageZeroMove) PostUnusableBlock(-2036, block);
    } else if (m.lathe == 0 && (zero & 2) != 0 && m.messageZeroMove) {
        PostUnusableBlock(-2038, block);
    }
}

wchar_t* Step(int32_t code, wchar_t* text) {
    const BlockStepCallback step = GetControllerSelection().blockCallback;
    return (step ? step : BlockStep)(code, text);
}

} // namespace

LookAheadState& GetLookAheadState() {
    return *g_state;
}

void ResetLookAheadStack() {
    LookAheadState& s = *g_state;
    s.stack = nullptr;
    s.freeList = nullptr;
    for (int i = kLookAheadNodes - 1; i >= 0; --i) {
        s.pool[i].next = s.freeList;
        s.freeList = &s.pool[i];
    }
    s.current = nullptr;
    s.executedBlock = -1;
    s.markFlag = 0;
    GetNcExecutionPosition().lookAheadNonEmpty = false;
    GetNcExecutionPosition().execBlockPos = -1;
    GetNcInterpState().lookAheadDepth = 0;
    GetNcInterpState().lookAheadNodeActive = 0;
}

int StackedBlockCount() {
    int n = 0;
    for (const LookAheadNode* p = g_state->stack; p; p = p->next)
        ++n;
    return n;
}

LookAheadNode* FindStackedBlock(int32_t wanted) {
    for (LookAheadNode* p = g_state->stack; p; p = p->next) {
        if (wanted == -1 || p->blockNumber == wanted) return p;
        if (p->blockNumber > wanted) break;
    }
    return nullptr;
}

void ReleaseStackedBlocks(int32_t number) {
    LookAheadState& s = *g_state;
    LookAheadNode* keep = s.stack;
    if (number >= 0) {
        while (keep && keep->blockNumber <= number)
            keep = keep->next;
        if (keep) {
            s.tracedStart = keep->textPosition;
            s.tracedEnd = keep->textPosition;
            const NcTextBuffer& b = GetNcTextBuffer();
            while (s.tracedEnd >= 0 && s.tracedEnd < b.textEnd &&
                   b.text[static_cast<size_t>(s.tracedEnd)] != 0 &&
                   !IsBlockEnd(b.text[static_cast<size_t>(s.tracedEnd)]))
                ++s.tracedEnd;
        }
        if (keep == s.stack) return;
    } else {
        keep = nullptr;
    }
    // Released nodes go in front of the free pool in stack order.
    LookAheadNode* released = s.stack;
    LookAheadNode* last = nullptr;
    for (LookAheadNode* p = released; p != keep; p = p->next)
        last = p;
    if (last) {
        last->next = s.freeList;
        s.freeList = released;
    }
    s.stack = keep;
    GetNcExecutionPosition().lookAheadNonEmpty = keep != nullptr;
    GetNcInterpState().lookAheadDepth = StackedBlockCount();
}

long ReadLookaheadBlock(int32_t code, wchar_t* text, LookAheadNode* node) {
    GetNcInterpState().callMetDuringLookAhead = 0;
    BlockStepState& st = GetBlockStepState();
    st.blockFlags = 0;
    st.motionPresent = 0;
    const int32_t counter = GetRunControlState().blockCounter;
    wchar_t* rest = Step(code, text);
    if (Tracing()) {
        SetMessageWordText(std::wstring(text, static_cast<size_t>(BlockLength(text))));
        PostTraceLine(L"-getvectore-->%ls\n", GetMessageWordText());
    }
    if (node == nullptr) {
        if (LookAheadNode* stacked = FindStackedBlock(counter)) {
            // A statement taken ahead with its words runs again in its turn, from the block's start.
            if (st.blockFlags & 0x20)
                KeepText(*stacked, text);
            else if ((st.blockFlags & 0x10) && rest != nullptr)
                KeepText(*stacked, rest);
            else
                KeepEndOnly(*stacked, text); // consumed by the look-ahead: runs later as an empty block
        }
    }
    return 0;
}

void SetPassedBlockHook(PassedBlockHook hook) {
    g_passedBlockHook = hook;
}

long StackLookaheadBlocks(int32_t purpose, int32_t fromNumber) {
    LookAheadState& s = *g_state;
    NcInterpState& in = GetNcInterpState();
    NcRunState& run = GetNcRunState();
    RunControlState& rc = GetRunControlState();
    NcTextBuffer& b = GetNcTextBuffer();
    in.lookAheadPurpose = purpose;
    const int32_t savedRun = run.RunMode;
    run.RunMode = 1204;
    const bool keepWords = purpose == 1207 || purpose == 1209;
    if (keepWords) CopyBlockState(g_savedWords, GetNcWordTable());
    const int16_t savedCallFlag = static_cast<int16_t>(in.callMetDuringLookAhead);
    const BlockStepState savedStep = GetBlockStepState();
    GetMotionBuffer().delayedBlockText = b.currentBlockPos;
    if (purpose == 1207) s.result = s.secondResult = 0, s.readCounter = 0;
    if (purpose == 1209) s.purpose1209Result[0] = s.purpose1209Result[1] = 0;

    bool found = false;
    int32_t number = fromNumber;
    // The first block read from the text that found no free node: the text is read again from
    // there once the stack is used up.
    int64_t firstUnstacked = -1;
    // A scan makes no call and no return, and the stacked copy of such a block would not make it
    // either: the scan stops before the block, which is read from the text again in its turn. The
    // words of a call that takes them as its arguments are no next move.
    LookAheadNode* fresh = nullptr;
    auto stopsBeforeCall = [&](int64_t position) {
        const int call = purpose == 1208 ? BlockCallCommand() : 0;
        if (call == 0) return false;
        if (call == 2) ClearBlockWords();
        if (fresh != nullptr) DropLast(fresh);
        if (firstUnstacked < 0) firstUnstacked = position;
        return true;
    };
    for (int i = 0; i < kLookAheadNodes; ++i) {
        s.current = nullptr;
        fresh = nullptr;
        ++number;
        wchar_t* text = nullptr;
        int64_t blockPosition = -1;
        LookAheadNode* node = FindStackedBlock(number);
        if (node && node->blockNumber == number) {
            rc.currentBlockNumber = number;
            b.currentBlockPos = node->textPosition;
            s.current = node;
            text = node->Text();
            blockPosition = node->textPosition;
        } else {
            int endFlag = 0;
            int64_t position = 0;
            text = NextStackedBlockFromText(&endFlag, &position);
            if (text == nullptr) break;
            blockPosition = position;
            fresh = TakeFreeNode();
            if (fresh != nullptr) {
                const int copied = KeepText(*fresh, text);
                if (Tracing()) PostTraceLine(L"-stacked-->%ld>%ls\n", GetMessageWordText(), copied);
                fresh->textPosition = position;
                fresh->blockNumber = rc.currentBlockNumber;
                fresh->mark = 0;
                fresh->callHeldMotion = 0;
                Append(fresh);
            } else {
                if (firstUnstacked < 0) firstUnstacked = position;
                if (purpose == 1207) {
                    s.result = s.secondResult = 1;
                    break;
                }
            }
            if (endFlag == -1) {
                // The last block of the text is read once, unless it takes the cursor elsewhere: a
                // subprogram's return at the end of the text goes on after its call.
                in.lookAheadNodeActive = 0;
                const int64_t moves = b.cursorMoves;
                ReadLookaheadBlock(purpose == 1207 || purpose == 1209 ? kBlockExecute : kBlockScanOnly, text,
                                   nullptr);
                if (stopsBeforeCall(blockPosition)) break;
                found =
                    (purpose == 1208 && HoldsNextAxisWord()) || (purpose == 1210 && HasG80()) ||
                    (purpose == 1207 && (s.result == 1 || GetNcInterpreterState().radiusCompCode == 1441)) ||
                    (purpose == 1209 && s.purpose1209Result[0] == 1);
                if (found || b.cursorMoves == moves) break;
                continue;
            }
        }
        in.lookAheadNodeActive = s.current != nullptr;
        if (purpose == 1207) GetBlockStepState().zeroMove = 0;
        ReadLookaheadBlock(purpose == 1207 || purpose == 1209 ? kBlockExecute : kBlockScanOnly, text,
                           s.current);
        if (s.current == nullptr && stopsBeforeCall(blockPosition)) break;
        bool stop = false;
        switch (purpose) {
        case 1207:
            stop = s.result == 1 || GetNcInterpreterState().radiusCompCode == 1441;
            if (!stop) CheckUnusableCompBlock(s, blockPosition);
            break;
        case 1208:
            stop = HoldsNextAxisWord();
            if (!stop && g_passedBlockHook) g_passedBlockHook();
            break;
        case 1209:
            stop = s.purpose1209Result[0] == 1;
            break;
        case 1210:
            stop = HasG80();
            break;
        default:
            break;
        }
        if (stop) {
            found = true;
            break;
        }
    }
    in.lookAheadNodeActive = 0;
    s.current = nullptr;
    // The cycle-end search consumes what it read; the other purposes leave it to be executed.
    if (firstUnstacked >= 0 && purpose != 1210) SetTextCursor(firstUnstacked);
    run.RunMode = savedRun;
    GetBlockStepState() = savedStep;
    if (keepWords) CopyBlockState(GetNcWordTable(), g_savedWords);
    in.callMetDuringLookAhead = savedCallFlag;
    in.lookAheadDepth = StackedBlockCount();
    if (purpose == 1210) {
        ReleaseStackedBlocks(-1); // the cycle's blocks are not executed again
        return found ? 0 : -2053;
    }
    return 0;
}

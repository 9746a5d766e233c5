/*
 * Turns message codes into finished texts and keeps them in a linked list whose nodes come from a
 * pool of fixed blocks. A caller first sets the offending word, and may turn it into a saved cause
 * with SetMessageOrigin; PostNcMessageArgs then builds the text, links a node, queues it for
 * display, writes the log and empties both. Lookups go by serial number, which counts every stored
 * message, or by display number, which counts only the kinds in the show mask. The pointers to the
 * last posted, last found and last flagged message borrow from pool nodes, so clearing the list
 * resets those that refer to a dropped node. InitMessageList must succeed before anything can be
 * stored.
 */
#include "nckernel/nctext/NcMessageList.h"

#include "common/QxFormat.h"

#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramLoad.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/nctext/NcMessageDefs.h"
#include "nckernel/nctext/NcMessageInternal.h"
#include "nckernel/nctext/NcMessageLog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr int kNodesPerBlock = 500;
// One less than the 256 characters of a message's text field, which leaves room for the
// terminating null.
constexpr size_t kTextMax = 255;

// Blocks are only added while the list lives, so a node's address stays valid until the list
// itself is destroyed. They go with the list through the chain of unique_ptr, but a node's cause
// is a raw pointer that this does not release.
struct MessagePoolBlock {
    std::unique_ptr<MessagePoolBlock> next;
    NcMessageNode nodes[kNodesPerBlock];
};

struct NcMessageList {
    NcMessageNode* first = nullptr;
    NcMessageNode* last = nullptr;
    // Singly linked through msg.next, the same field that links the message list, so a node can be
    // in only one of the two.
    NcMessageNode* freeNodes = nullptr;
    std::unique_ptr<MessagePoolBlock> blocks;
    int32_t totalCount = 0;
    int32_t displayCounter = 0;
    // Indexed by kind: 2 is an error, 1 a warning, 3 and 4 are chosen by flags 32 and 64, and 0 is
    // the rest. Hidden messages are counted too.
    int32_t counts[5] = {};
    // 31 has bits 0 to 4 set, so all five kinds are shown.
    uint32_t showMask = 31;
    int32_t savedOrigin = 0;
    std::wstring savedText;
};

// List, queue and the state posted beside them; reached only under the kernel's state lock.
std::unique_ptr<NcMessageList> g_list;
NcMessageNode* g_lastPosted = nullptr;
// Starting point for the next search by display number.
NcMessageNode* g_lastFound = nullptr;
std::wstring g_word;
std::wstring g_additional;
// Points into the text of a stored node and owns nothing.
const wchar_t* g_lastFlaggedText = nullptr;

// Cuts src to fit and always terminates it: 600 characters into a 512 buffer leave 511 and the
// null. The size must be at least 1, because size - 1 would wrap at 0.
void CopyText(wchar_t* dst, size_t size, const std::wstring& src) {
    const size_t n = std::min(src.size(), size - 1);
    std::copy_n(src.data(), n, dst);
    dst[n] = 0;
}

// Error text of a definition; a definition without an installed text gets a plain stand-in.
std::wstring DefinitionText(const NcMessageDef& def, bool& isFormat) {
    if (const wchar_t* text = GetDefinitionErrorText(def)) {
        isFormat = true;
        return text;
    }
    isFormat = false;
    return L"E" + std::to_wstring(def.code);
}

// Splits origin into its low 24 bits (F) and the 8 bits above them (I): 0x02000010 shows as F:16,
// I:2.
std::wstring Tag(long code, long origin) {
    wchar_t tag[96];
    FormatWideString(tag, 96, L"  [E:%ld, F:%ld, I:%ld]", code, origin & 0xFFFFFF, (origin >> 24) & 0xFF);
    return tag;
}

void ClearSavedCause() {
    if (g_list) {
        g_list->savedOrigin = 0;
        g_list->savedText.clear();
    }
    g_word.clear();
}

// Grows the pool only when the free list is empty. The node is zeroed, so text fields, cause and
// position flag left by an earlier message cannot show through; fields whose neutral value is not
// 0 are set by the caller.
NcMessageNode* TakeNode() {
    if (!g_list->freeNodes && GrowMessagePool() != 0) return nullptr;
    NcMessageNode* node = g_list->freeNodes;
    g_list->freeNodes = node->msg.next;
    std::memset(static_cast<void*>(node), 0, sizeof(NcMessageNode));
    return node;
}

void ReturnNode(NcMessageNode* node) {
    // The node owns its cause. Nulling the pointer keeps a second return of the same memory from
    // deleting it again.
    delete node->msg.cause;
    node->msg.cause = nullptr;
    node->msg.next = g_list->freeNodes;
    g_list->freeNodes = node;
}

// With naming mode 0 the address letter is followed by the number without decimals, so O and
// 1234.0 give "O1234"; in other modes the program name follows the letter. An empty address yields
// a space.
std::wstring StampProgram() {
    const NcProgramNaming& n = GetNcProgramNaming();
    const wchar_t letter = n.pnumAddress.empty() ? L' ' : n.pnumAddress[0];
    if (n.namingMode != 0) return std::wstring(1, letter) + n.programName;
    wchar_t text[64];
    FormatWideString(text, 64, L"%c%.0lf", static_cast<wint_t>(letter), n.programNumber);
    return text;
}

// Node is null for a message that is only logged, and the line then has no prefix. A node stamped
// with tool 5 and program O12 gives "T5 O12 : ". The offending word is read from g_word, so this
// must run before the word is cleared.
void WriteLogLines(const NcMessageNode* node, int kind, const std::wstring& text, const std::wstring& tag,
                   bool hasCause, const std::wstring& causeText, const std::wstring& causeTag,
                   const std::wstring& savedCauseText) {
    std::wstring prefix;
    if (node && node->msg.tool > 0) prefix += L"T" + std::to_wstring(node->msg.tool) + L" ";
    if (node && node->msg.program[0]) prefix += std::wstring(node->msg.program) + L" ";
    if (node && node->msg.sequence[0]) prefix += std::wstring(node->msg.sequence) + L" ";
    if (!prefix.empty()) prefix += L": ";
    std::wstring line;
    if (GetNcKernelSettings().batchMode) {
        if (kind == 2)
            line = L"error : " + prefix + text + tag + L"\n";
        else if (kind == 1)
            line = L"warning : " + prefix + text + tag + L"\n";
        else
            line = prefix + text + L"\n";
    } else {
        line = prefix + text + tag + L"\n";
    }
    if (!g_word.empty()) line += FormatMessageArrow(g_word);
    if (hasCause) {
        line += L"--- " + causeText + causeTag;
        if (!savedCauseText.empty()) line += FormatMessageArrow(savedCauseText);
    }
    WriteLogLine(line);
}

} // namespace

bool HasMessageList() {
    return g_list != nullptr;
}

long InitMessageList() {
    // A repeated call leaves the existing list and its messages alone and reports success.
    if (g_list || HasMessageQueue()) return 0;
    g_list.reset(new (std::nothrow) NcMessageList);
    // The list must exist before the pool can grow, as GrowMessagePool fails without one. A
    // failure at any step undoes the earlier ones through FreeMessageList.
    if (!g_list || !CreateMessageQueue() || GrowMessagePool() != 0) {
        FreeMessageList();
        return -1;
    }
    g_list->showMask = 31;
    g_lastPosted = g_lastFound = nullptr;
    return 0;
}

long FreeMessageList() {
    if (g_list) {
        // Must come before the reset: returning each node is what deletes its cause and takes it
        // out of the display queue.
        ClearMessageList(0);
        g_list.reset();
    }
    DestroyMessageQueue();
    g_lastPosted = g_lastFound = nullptr;
    g_lastFlaggedText = nullptr;
    CloseMessageLogs();
    return 0;
}

long GrowMessagePool() {
    if (!g_list) return -1;
    std::unique_ptr<MessagePoolBlock> block(new (std::nothrow) MessagePoolBlock);
    if (!block) return -1;
    std::memset(static_cast<void*>(block->nodes), 0, sizeof(block->nodes));
    for (int i = 0; i + 1 < kNodesPerBlock; ++i)
        block->nodes[i].msg.next = &block->nodes[i + 1];
    // The new block goes in front of whatever is still free, so growing early loses no node.
    block->nodes[kNodesPerBlock - 1].msg.next = g_list->freeNodes;
    g_list->freeNodes = &block->nodes[0];
    block->next = std::move(g_list->blocks);
    g_list->blocks = std::move(block);
    return 0;
}

size_t GetMessagePoolBlockCount() {
    size_t n = 0;
    for (const MessagePoolBlock* b = g_list ? g_list->blocks.get() : nullptr; b; b = b->next.get())
        ++n;
    return n;
}

// Rebuilds the list in one pass, keeping the order. Serials and display numbers are given anew, so
// a serial returned by an earlier post may afterwards name another message. With kinds 2, 1, 2 and
// mask 4, the first and third stay and become serials 1 and 2.
void ClearMessageList(uint32_t mask) {
    if (!g_list) return;
    NcMessageList& l = *g_list;
    NcMessageNode* node = l.first;
    l.first = l.last = nullptr;
    l.totalCount = 0;
    l.displayCounter = 0;
    std::fill(std::begin(l.counts), std::end(l.counts), 0);
    std::vector<NcMessageNode*> dropped;
    while (node) {
        NcMessageNode* next = node->msg.next;
        const int kind = node->msg.kind;
        if (kind >= 0 && kind < 5 && (mask & (1u << kind)) != 0) {
            node->msg.next = nullptr;
            if (l.last)
                l.last->msg.next = node;
            else
                l.first = node;
            l.last = node;
            node->serial = ++l.totalCount;
            node->displayNumber = (l.showMask & (1u << kind)) ? l.displayCounter++ : -1;
            ++l.counts[kind];
        } else {
            dropped.push_back(node);
        }
        node = next;
    }
    // Nothing may keep pointing at a node that goes back to the free list.
    DropQueuedMessages(dropped);
    for (NcMessageNode* d : dropped) {
        if (g_lastPosted == d) g_lastPosted = nullptr;
        if (g_lastFound == d) g_lastFound = nullptr;
        if (g_lastFlaggedText == d->msg.text) g_lastFlaggedText = nullptr;
        ReturnNode(d);
    }
}

// Moves the word into the saved cause, so a word set afterwards belongs to the message itself and
// not to its cause. The word is emptied even when there is no list.
void SetMessageOrigin(long origin) {
    if (g_list) {
        g_list->savedOrigin = static_cast<int32_t>(origin);
        g_list->savedText = g_word.substr(0, 511);
    }
    g_word.clear();
}

void SetMessageWordText(const std::wstring& word) {
    g_word = word.substr(0, 511);
}

const std::wstring& GetMessageWordText() {
    return g_word;
}

void SetMessageAdditionalText(const std::wstring& text) {
    g_additional = text.substr(0, 511);
}

const std::wstring& GetMessageAdditionalText() {
    return g_additional;
}

void SetMessageWord(int64_t position) {
    g_word.clear();
    AppendMessageWord(position);
}

void AppendMessageWord(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    // Positions count from 1; 0, a negative position or one at or past the text end adds nothing.
    // The limit of 511 fits the 512 character field of a message.
    for (int64_t p = position; p >= 1 && p < b.textEnd && !IsBlockEnd(b.At(p)) && g_word.size() < 511; ++p)
        g_word += b.At(p);
}

// Runs in stages: choose kind and format, fill in the text, store and queue the node, then log.
// Flag 1 skips the program position, 2 logs without storing, 4 stores without logging, 8 keeps an
// error out of the display queue, 16 puts a warning into it, and 128 remembers the text for
// TakeLastFlaggedMessageText.
long PostNcMessageArgs(long code, long related, long origin, long flags, const NcMessageArg* args,
                       size_t count) {
    if (!g_list) return -1;
    const NcKernelSettings& settings = GetNcKernelSettings();
    const NcRunState& run = GetNcRunState();
    // The reset's silent scan reports nothing: the run that follows reports what it meets.
    if (run.RunMode == 1205) {
        ClearSavedCause();
        return 0;
    }
    int kind = 0;
    int category = 0;
    int attribute = 0;
    std::wstring format;
    bool formatIsFormat = true;
    std::wstring tag;
    bool hasCause = false;
    std::wstring causeText;
    std::wstring causeTag;
    long result = 0;

    if (code < 0) {
        const NcMessageDef* def = FindMessageDef(0, code);
        if (!def) {
            ClearSavedCause();
            return -1;
        }
        category = def->Category();
        attribute = def->Attribute();
        const int setting = def->Setting();
        // The error bit is tested first, so a definition with both bits set is an error.
        if (setting & 2) {
            kind = 2;
            // Category 127 is reported even during silent evaluation, and flag 2 does not keep it
            // from being stored.
            if (run.silentEvaluation && category != 127) {
                ClearSavedCause();
                return 0;
            }
        } else if (setting & 1) {
            kind = 1;
            if ((settings.messFlags24 & 2) != 0 || settings.noWarning) {
                ClearSavedCause();
                return -1;
            }
            if (run.silentEvaluation) {
                ClearSavedCause();
                return 0;
            }
        } else {
            ClearSavedCause();
            return 0;
        }
        format = DefinitionText(*def, formatIsFormat);
        tag = Tag(code, origin);
        // Both 0 and -1 mean that there is no cause. Other negative values are definition codes
        // and positive ones string ids, which carry no tag.
        if (related != 0 && related != -1) {
            if (related < 0) {
                // A cause without a definition still leaves the message itself to be shown: the
                // cause shows its number.
                const NcMessageDef* rdef = FindMessageDef(0, related);
                // No arguments come with a cause: its text never shows a conversion unfilled.
                bool isFormat = false;
                causeText = rdef ? DefinitionText(*rdef, isFormat) : L"E" + std::to_wstring(related);
                if (isFormat) causeText = PlainMessageText(causeText.c_str());
                causeTag = Tag(related, g_list->savedOrigin);
            } else {
                causeText = LoadResString(related);
            }
            hasCause = true;
        }
    } else {
        if ((settings.messFlags24 & 1) != 0) return 0;
        if (code == 0)
            format = L"%s";
        else
            format = LoadResString(code);
        // These two flags count only for codes of 0 and above; with both set, 32 wins.
        kind = (flags & 32) ? 3 : (flags & 64) ? 4 : 0;
    }

    if (run.reportRun) {
        if (code == 0)
            flags &= 2;
        else if (kind != 2) {
            ClearSavedCause();
            return 0;
        }
    }

    std::wstring text = formatIsFormat ? FormatNcMessage(format.c_str(), args, count) : format;
    // Cut before logging and storing, so both hold the same text.
    if (text.size() > kTextMax) text.resize(kTextMax);

    int64_t execOffset = 0;
    if ((flags & 1) == 0) {
        execOffset = GetExecTextLine();
        if (execOffset <= 0) execOffset = 0;
    }

    // Comes before the node is taken, so the alarm is logged even if it is not stored or the pool
    // cannot grow.
    if (settings.batchCommLog && kind == 2) LogMessageLine(text, g_word, g_additional);

    NcMessageNode* node = nullptr;
    if ((flags & 2) != 0 && category != 127) {
        result = 0;
    } else {
        node = TakeNode();
        if (!node) {
            g_lastPosted = nullptr;
            ClearSavedCause();
            return -1;
        }
        tagMessage& m = node->msg;
        const NcProgramNaming& naming = GetNcProgramNaming();
        m.extra = 0;
        if (execOffset > 0) {
            m.execOffset = execOffset;
            m.callOffset =
                naming.callDepth >= 1 && naming.outerReturnPos >= 2 ? naming.outerReturnPos - 2 : 0;
            m.toolPathRecord = naming.motionRecord;
        } else {
            m.execOffset = 0;
            m.callOffset = 0;
            m.toolPathRecord = -1;
        }
        m.code = static_cast<int32_t>(code);
        m.kind = kind;
        m.category = category;
        m.origin = static_cast<int32_t>(origin);
        m.attribute = attribute;
        m.reserved = -1;
        m.tool = -1;
        // Other categories keep tool -1 and empty program and sequence fields, which the log
        // prefix leaves out.
        if (category == 1 || category == 2) {
            if (settings.messFlags24 & 4) m.tool = static_cast<int32_t>(naming.toolNumber);
            if (settings.messFlags24 & 8) CopyText(m.program, 64, StampProgram());
            if (settings.messFlags24 & 16) CopyText(m.sequence, 64, naming.sequenceText);
        }
        if (hasCause) {
            // Allocated before the node is linked or counted, so on failure the node simply goes
            // back to the free list and the numbering is untouched.
            NcMessageCause* cause = new (std::nothrow) NcMessageCause{};
            if (!cause) {
                ReturnNode(node);
                g_lastPosted = nullptr;
                ClearSavedCause();
                return -1;
            }
            CopyText(cause->text, 256, causeText);
            CopyText(cause->savedText, 512, g_list->savedText);
            cause->savedOrigin = g_list->savedOrigin;
            cause->related = static_cast<int32_t>(related);
            m.cause = cause;
        }
        CopyText(m.text, 256, text);
        CopyText(m.word, 512, g_word);

        NcMessageList& l = *g_list;
        // Display numbers start at 0 and hidden kinds get -1, while serials start at 1 and have no
        // gaps. With show mask 6, kinds 2, 0, 1 get display numbers 0, -1, 1 and serials 1, 2, 3.
        node->displayNumber = (l.showMask & (1u << kind)) ? l.displayCounter++ : -1;
        m.next = nullptr;
        if (l.last)
            l.last->msg.next = node;
        else
            l.first = node;
        l.last = node;
        node->serial = ++l.totalCount;
        ++l.counts[kind];
        g_lastPosted = node;
        if ((kind == 2 && (flags & 8) == 0) || (kind == 1 && (flags & 16) != 0)) QueueMessageForDisplay(node);
        if (flags & 128) g_lastFlaggedText = m.text;
        result = node->serial;
    }

    if ((flags & 4) == 0)
        WriteLogLines(node, kind, text, tag, hasCause, causeText, causeTag, g_list->savedText);
    if (settings.mdbgTrace && settings.mdbgTraceLevel < 3) WritePartTrace(text + L"\n");
    // Word and saved cause belong to one message only; left in place, they would attach to the
    // next one.
    ClearSavedCause();
    return result;
}

// Display numbers rise along the list, so a search for a higher number can start at the last hit:
// after 7, asking for 8 continues from there. Otherwise it starts at the first node. Negative
// numbers are refused, since -1 marks every hidden message.
NcMessageNode* FindMessageByNumber(long n) {
    if (!g_list || n < 0) return nullptr;
    if (g_lastFound && g_lastFound->displayNumber == n) return g_lastFound;
    NcMessageNode* start = g_lastFound && g_lastFound->displayNumber >= 0 && g_lastFound->displayNumber < n
                               ? g_lastFound
                               : g_list->first;
    for (int pass = 0; pass < 2; ++pass) {
        for (NcMessageNode* node = start; node; node = node->msg.next) {
            if (node->displayNumber == n) {
                g_lastFound = node;
                return node;
            }
        }
        if (start == g_list->first) break;
        start = g_list->first;
    }
    return nullptr;
}

NcMessageNode* FindMessageBySerial(long serial) {
    for (NcMessageNode* node = g_list ? g_list->first : nullptr; node; node = node->msg.next) {
        if (node->serial == serial) return node;
    }
    return nullptr;
}

NcMessageNode* GetLastPostedMessage() {
    return g_lastPosted;
}

long SetMessagePosition(long serial, const double* position, long value) {
    // A post that stored nothing returns 0 or -1, so its result can be passed here directly and is
    // rejected.
    if (serial <= 0 || !position) return -1;
    NcMessageNode* node = FindMessageBySerial(serial);
    if (!node) return -1;
    node->msg.hasPosition = 1;
    std::copy_n(position, 3, node->msg.position);
    node->msg.positionValue = static_cast<int32_t>(value);
    return 0;
}

void SetMessageShowMask(uint32_t mask) {
    if (!g_list) return;
    g_list->showMask = mask;
    g_list->displayCounter = 0;
    for (NcMessageNode* node = g_list->first; node; node = node->msg.next) {
        const int kind = node->msg.kind;
        node->displayNumber =
            (kind >= 0 && kind < 5 && (mask & (1u << kind))) ? g_list->displayCounter++ : -1;
    }
    // Serials stay as they are, but the last hit may now be hidden, so the next search starts from
    // the front.
    g_lastFound = nullptr;
}

uint32_t GetMessageShowMask() {
    return g_list ? g_list->showMask : 0;
}

// Bits select kinds, so mask 6 adds warnings and errors. Without a list the sum is 0.
long GetMessageCount(uint32_t kindMask) {
    long sum = 0;
    for (int k = 0; g_list && k < 5; ++k) {
        if (kindMask & (1u << k)) sum += g_list->counts[k];
    }
    return sum;
}

long GetMessageTotalCount() {
    return g_list ? g_list->totalCount : 0;
}

// Returns null when nothing was flagged since the last call. The pointer leads into a pool node,
// so the text must be used or copied before the list is cleared.
const wchar_t* TakeLastFlaggedMessageText() {
    const wchar_t* t = g_lastFlaggedText;
    g_lastFlaggedText = nullptr;
    return t;
}

std::wstring FormatMessageArrow(const std::wstring& text) {
    return L"    ==> " + text + L"\n";
}

// Flow control of the Siemens dialect: IF/ELSE/ENDIF, WHILE/ENDWHILE, REPEAT sections and the
// jumps GOTO, GOTOB and GOTOF to labels or sequence numbers.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>

namespace {

enum ControlCode : int {
    kIf = 1,
    kElse = 2,
    kEndIf = 3,
    kWhile = 4,
    kEndWhile = 5,
    kGoto = 6,
    kGotoB = 7,
    kGotoF = 8,
    kRepeat = 9,
};

struct ControlRow {
    const wchar_t* keyword;
    int code;
};
const ControlRow kControlRows[] = {{L"ENDWHILE", kEndWhile}, {L"REPEAT", kRepeat}, {L"ENDIF", kEndIf},
                                   {L"GOTOB", kGotoB},       {L"GOTOF", kGotoF},   {L"WHILE", kWhile},
                                   {L"GOTO", kGoto},         {L"ELSE", kElse},     {L"IF", kIf}};

bool IsNameChar(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
}

SiemensControlLevel& Level() {
    const int depth = std::clamp(GetCallDepth(), 0, kSiemensControlLevels - 1);
    return GetSiemensState().levels[depth];
}

std::wstring Join(const std::vector<std::wstring>& words, size_t from, size_t to, const wchar_t* separator = L"") {
    std::wstring s;
    for (size_t i = from; i < to && i < words.size(); ++i) {
        if (i > from) s += separator;
        s += words[i];
    }
    return s;
}

// A condition's words keep a blank between them: NOT R1 or R1==1 AND R2==2 joined without one would
// run the keyword into its operand.
std::wstring JoinCondition(const std::vector<std::wstring>& words, size_t from, size_t to) {
    return Join(words, from, to, L" ");
}

bool IsTrueCondition(const std::wstring& text) {
    const SiemensValue v = EvaluateSiemensExpression(text);
    return v.type == 1 && std::fabs(v.value) >= 1e-10;
}

// The program that holds position: [start, end) between program heads.
void ProgramBounds(int64_t position, int64_t& start, int64_t& end) {
    IndexSiemensProgram();
    const SiemensState& s = GetSiemensState();
    start = 1;
    end = GetNcTextBuffer().textEnd;
    for (const SiemensLabel& h : s.headers) {
        if (h.position <= position) start = h.position;
        else {
            end = h.position;
            break;
        }
    }
}

// The statement keyword that opens the block at start (after block-start material), or 0.
int BlockKeyword(int64_t start) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t end = BlockEndOf(start);
    int64_t i = start;
    for (;;) {
        while (i < end && (b.At(i) == L' ' || b.At(i) == L'\t'))
            ++i;
        if (i < end && b.At(i) == L'/') {
            ++i;
            if (i < end && b.At(i) >= L'1' && b.At(i) <= L'9') ++i;
            continue;
        }
        if (i < end && b.At(i) == L'N' && i + 1 < end && b.At(i + 1) >= L'0' && b.At(i + 1) <= L'9') {
            ++i;
            while (i < end && b.At(i) >= L'0' && b.At(i) <= L'9')
                ++i;
            continue;
        }
        // A label in front of the statement (DONE: ENDIF): two letters or "_" before any digit.
        int64_t j = i;
        int lead = 0;
        bool digit = false;
        while (j < end && IsNameChar(b.At(j))) {
            digit = digit || (b.At(j) >= L'0' && b.At(j) <= L'9');
            if (!digit) ++lead;
            ++j;
        }
        if (j < end && b.At(j) == L':' && lead >= 2) {
            i = j + 1;
            continue;
        }
        break;
    }
    int length = 0;
    const int code = FindSiemensControlKeyword(std::wstring(b.Data() + i, b.Data() + end), &length);
    return code;
}

// A structured IF opens its block: an IF whose words hold no jump.
bool IsStructuredIf(int64_t start) {
    if (BlockKeyword(start) != kIf) return false;
    const NcTextBuffer& b = GetNcTextBuffer();
    const std::wstring text(b.Data() + start, b.Data() + BlockEndOf(start));
    for (const std::wstring& w : SplitStatementWords(text, SiemensCommentMark())) {
        const int code = FindSiemensControlKeyword(w);
        if (code == kGoto || code == kGotoB || code == kGotoF) return false;
    }
    return true;
}

// The first block from `from` on (within the program) that opens with closer or other at nesting
// depth 0: a structure of the same kind opened in between is skipped with its own closer. -1 when
// none.
int64_t FindClosingBlock(int64_t from, int opener, int closer, int other, int& found) {
    const NcTextBuffer& b = GetNcTextBuffer();
    int64_t start = 0, end = 0;
    ProgramBounds(from, start, end);
    int depth = 0;
    for (int64_t pos = from; pos < end && pos < b.textEnd; pos = BlockEndOf(pos) + 1) {
        const int code = BlockKeyword(pos);
        if (code == opener && (opener != kIf || IsStructuredIf(pos))) {
            ++depth;
        } else if (code == closer || (other != 0 && code == other)) {
            if (depth == 0) {
                found = code;
                return pos;
            }
            if (code == closer) --depth;
        }
    }
    found = 0;
    return -1;
}

// The ELSE or ENDIF that belongs to the IF before from.
int64_t FindIfPartner(int64_t from, int& found) {
    return FindClosingBlock(from, kIf, kEndIf, kElse, found);
}

bool Push(const SiemensControlEntry& e) {
    SiemensControlLevel& level = Level();
    if (level.count >= kSiemensOpenStructures) {
        PostSiemensMessage(-2505, kSiemensOrigin);
        return false;
    }
    level.entries[level.count++] = e;
    return true;
}

// Moves the cursor to target and drops the open structures that do not hold it. A structure holds
// the blocks from its body to its last block: a REPEAT section lies before its REPEAT block, and a
// jump to an IF or WHILE block runs that statement afresh, which opens the structure again.
void JumpTo(int64_t target) {
    SiemensControlLevel& level = Level();
    int outside = 0;
    for (int i = 0; i < level.count; ++i) {
        const SiemensControlEntry& e = level.entries[i];
        if (!(e.bodyStart <= target && target <= e.endPosition)) ++outside;
    }
    level.count -= std::min(outside, level.count);
    SetTextCursor(target);
}

bool Jump(const std::wstring& target, int code) {
    const int64_t here = CurrentSiemensBlockPosition();
    const int64_t found = FindJumpTarget(target, code);
    if (found < 0) {
        PostSiemensMessage(-2533, kSiemensOrigin, target);
        return false;
    }
    if (found <= here && !CountSiemensJump()) return false;
    JumpTo(found);
    return true;
}

// The block of a label, looked for backwards and then forwards.
int64_t FindLabelEitherWay(const std::wstring& label) {
    const int64_t back = FindJumpTarget(label, kGotoB);
    return back >= 0 ? back : FindJumpTarget(label, kGotoF);
}

int RunRepeat(const std::vector<std::wstring>& words, const std::wstring& text, size_t operandStart) {
    SiemensState& s = GetSiemensState();
    const int64_t here = CurrentSiemensBlockPosition();
    const int64_t hereEnd = BlockEndOf(here);
    const SiemensControlLevel& level = Level();
    if (level.count > 0) {
        const SiemensControlEntry& e = level.entries[level.count - 1];
        if (e.kind == kRepeat && e.endPosition == hereEnd) {
            s.sectionEnd = 1;
            return static_cast<int>(text.size());
        }
    }
    if (words.empty()) {
        PostSiemensMessage(-2533, kSiemensOrigin);
        return static_cast<int>(text.size());
    }
    const int64_t first = FindLabelEitherWay(words[0]);
    if (first < 0) {
        PostSiemensMessage(-2533, kSiemensOrigin, words[0]);
        return static_cast<int>(text.size());
    }
    int64_t last = -1;
    size_t consumed = text.size();
    // Where a word starts in the statement (the words are taken from the operand in order).
    auto wordOffset = [&](size_t k) {
        size_t at = operandStart;
        for (size_t i = 0; i <= k && i < words.size(); ++i) {
            at = text.find(words[i], at);
            if (at == std::wstring::npos) return text.size();
            if (i < k) at += words[i].size();
        }
        return at;
    };
    if (words.size() >= 2) {
        // A label is the section end (it may begin with P); any other P word is the count.
        last = FindLabelEitherWay(words[1]);
        if (last >= 0) {
            if (words.size() >= 3) consumed = wordOffset(2);
        } else if (words[1][0] == L'P') {
            consumed = wordOffset(1);
        } else {
            PostSiemensMessage(-2533, kSiemensOrigin, words[1]);
            return static_cast<int>(text.size());
        }
    }
    SiemensControlEntry& p = s.pendingRepeat;
    p = SiemensControlEntry{};
    p.kind = kRepeat;
    p.count = 1;
    p.structureStart = here;
    p.bodyStart = first;
    p.endPosition = last >= 0 ? last : here;
    p.resume = hereEnd + 1;
    // The returned length ends just before the word the interpreter reads (a blank precedes it).
    return static_cast<int>(consumed > 0 && consumed < text.size() ? consumed - 1 : consumed);
}

} // namespace

int FindSiemensControlKeyword(const std::wstring& text, int* length) {
    for (const ControlRow& row : kControlRows) {
        const size_t n = std::wcslen(row.keyword);
        if (text.compare(0, n, row.keyword) != 0) continue;
        // A name that only begins with a keyword (IFLOOP, GOTOEND:) is no statement.
        if (text.size() > n && IsNameChar(text[n]) && !(row.code >= kGoto && row.code <= kGotoF && n == 4 &&
                                                         (text[n] == L'B' || text[n] == L'F')))
            continue;
        if (length != nullptr) *length = static_cast<int>(n);
        return row.code;
    }
    return 0;
}

int RunSiemensControlStatement(int code, int keywordLength, const std::wstring& text, int32_t& result) {
    result = 6000;
    const int whole = static_cast<int>(text.size());
    const std::vector<std::wstring> words =
        SplitStatementWords(text.substr(static_cast<size_t>(keywordLength)), SiemensCommentMark());
    const int64_t here = CurrentSiemensBlockPosition();
    const int64_t hereEnd = BlockEndOf(here);
    switch (code) {
    case kIf: {
        size_t jumpWord = words.size();
        int jumpCode = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            const int c = FindSiemensControlKeyword(words[i]);
            if (c == kGoto || c == kGotoB || c == kGotoF) {
                jumpWord = i;
                jumpCode = c;
                break;
            }
        }
        const bool condition = IsTrueCondition(JoinCondition(words, 0, jumpWord));
        if (jumpCode != 0) {
            // The jump of a true IF runs at once; the rest of the block is its target.
            if (condition) {
                const int keyword = static_cast<int>(std::wcslen(jumpCode == kGoto ? L"GOTO" : L"GOTOB"));
                const std::wstring& w = words[jumpWord];
                const std::wstring target = w.substr(static_cast<size_t>(keyword)) + Join(words, jumpWord + 1, words.size());
                Jump(target, jumpCode);
            }
            return whole;
        }
        int found = 0;
        const int64_t partner = FindIfPartner(hereEnd + 1, found);
        int64_t endIf = partner;
        if (found == kElse) {
            int again = 0;
            endIf = FindIfPartner(BlockEndOf(partner) + 1, again);
            if (again != kEndIf) endIf = -1;
        }
        if (endIf < 0) {
            PostSiemensMessage(-2532, kSiemensOrigin);
            return whole;
        }
        if (!condition && found != kElse) {
            SetTextCursor(BlockEndOf(endIf) + 1);
            return whole;
        }
        SiemensControlEntry e;
        e.kind = kIf;
        e.count = 1;
        e.structureStart = condition ? here : partner;
        e.bodyStart = BlockEndOf(e.structureStart) + 1;
        e.endPosition = BlockEndOf(endIf);
        e.resume = e.endPosition + 1;
        // A structure refused for want of room is passed over whole.
        SetTextCursor(Push(e) ? e.bodyStart : e.endPosition + 1);
        return whole;
    }
    case kElse:
    case kEndIf:
        CloseControlBlock(kIf);
        return whole;
    case kWhile: {
        int found = 0;
        const int64_t end = FindClosingBlock(hereEnd + 1, kWhile, kEndWhile, 0, found);
        if (end < 0) {
            PostSiemensMessage(-2519, kSiemensOrigin);
            return whole;
        }
        if (!IsTrueCondition(JoinCondition(words, 0, words.size()))) {
            SetTextCursor(BlockEndOf(end) + 1);
            return whole;
        }
        SiemensControlEntry e;
        e.kind = kWhile;
        e.count = 1;
        e.structureStart = here;
        e.bodyStart = hereEnd + 1;
        e.endPosition = BlockEndOf(end);
        e.resume = here;
        SetTextCursor(Push(e) ? e.bodyStart : e.endPosition + 1);
        return whole;
    }
    case kEndWhile:
        if (CountSiemensJump()) CloseControlBlock(kWhile);
        return whole;
    case kGoto:
    case kGotoB:
    case kGotoF:
        Jump(Join(words, 0, words.size()), code);
        return whole;
    case kRepeat:
        return RunRepeat(words, text, static_cast<size_t>(keywordLength));
    default:
        return whole;
    }
}

int CloseControlBlock(int kind) {
    SiemensControlLevel& level = Level();
    if (level.count <= 0) {
        PostSiemensMessage(-2521, kSiemensOrigin);
        return 0;
    }
    SiemensControlEntry& e = level.entries[level.count - 1];
    if (--e.count > 0) {
        if (CountSiemensJump()) SetTextCursor(e.bodyStart);
        return 0;
    }
    const SiemensControlEntry left = e;
    --level.count;
    if (left.kind != kind) {
        PostSiemensMessage(-2521, kSiemensOrigin);
        return 0;
    }
    SetTextCursor(left.resume);
    return 1;
}

int64_t FindJumpTarget(const std::wstring& raw, int code) {
    std::wstring target = raw.substr(0, 511);
    const SiemensValue v = EvaluateSiemensExpression(target);
    if (v.type == 2) target = v.text;
    if (target.empty()) return -1;
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t here = CurrentSiemensBlockPosition();
    int64_t start = 0, end = 0;
    ProgramBounds(here, start, end);
    const SiemensState& s = GetSiemensState();
    if (code == kGoto || code == kGotoF) {
        for (const SiemensLabel& l : s.labels)
            if (l.position > here && l.position < end && l.name == target) return l.position;
    }
    if (code == kGoto || code == kGotoB) {
        for (auto it = s.labels.rbegin(); it != s.labels.rend(); ++it)
            if (it->position <= here && it->position >= start && it->name == target) return it->position;
    }
    if (target.size() < 2 || target[0] != L'N') return -1;
    for (size_t i = 1; i < target.size(); ++i)
        if (target[i] < L'0' || target[i] > L'9') return -1;
    const double number = std::wcstod(target.c_str() + 1, nullptr);
    // A block numbered so: its N word opens it.
    auto numbered = [&](int64_t pos) {
        const int64_t blockEnd = BlockEndOf(pos);
        int64_t i = pos;
        // Blanks and a skip mark with its level (/1 N100) may stand before the N word.
        while (i < blockEnd && (b.At(i) == L' ' || b.At(i) == L'\t' || b.At(i) == L'/')) {
            if (b.At(i) == L'/' && i + 1 < blockEnd && b.At(i + 1) >= L'0' && b.At(i + 1) <= L'9') ++i;
            ++i;
        }
        if (b.At(i) != L'N') return false;
        std::wstring digits;
        for (++i; i < blockEnd && b.At(i) >= L'0' && b.At(i) <= L'9' && digits.size() < 12; ++i)
            digits += b.At(i);
        return !digits.empty() && std::wcstod(digits.c_str(), nullptr) == number;
    };
    if (code == kGotoB) {
        for (int64_t pos = BlockStartOf(here); pos >= start;) {
            if (numbered(pos)) return pos;
            if (pos <= 1) break;
            pos = BlockStartOf(pos - 1);
        }
        return -1;
    }
    for (int64_t pos = BlockEndOf(here) + 1; pos < end && pos < b.textEnd; pos = BlockEndOf(pos) + 1)
        if (numbered(pos)) return pos;
    if (code != kGoto) return -1;
    // GOTO goes on from the program's start up to the jump's own block.
    for (int64_t pos = start; pos <= here && pos < b.textEnd; pos = BlockEndOf(pos) + 1)
        if (numbered(pos)) return pos;
    return -1;
}

void ClearControlStacks() {
    for (SiemensControlLevel& level : GetSiemensState().levels)
        level = SiemensControlLevel{};
}

void SiemensHeldPositions(std::vector<int64_t*>& blockStarts, std::vector<int64_t*>& nextBlockStarts,
                          std::vector<int64_t*>& blockEnds) {
    for (SiemensControlLevel& level : GetSiemensState().levels) {
        for (int i = 0; i < std::clamp(level.count, 0, kSiemensOpenStructures); ++i) {
            SiemensControlEntry& e = level.entries[i];
            blockStarts.push_back(&e.structureStart);
            // A REPEAT section begins at its label's block, the other bodies after their opening block.
            (e.kind == kRepeat ? blockStarts : nextBlockStarts).push_back(&e.bodyStart);
            blockEnds.push_back(&e.endPosition);
            // A WHILE goes back to its own block; IF and REPEAT go on after their last block.
            (e.kind == kWhile ? blockStarts : nextBlockStarts).push_back(&e.resume);
        }
    }
}

void PushPendingRepeat() {
    SiemensState& s = GetSiemensState();
    SiemensControlEntry e = s.pendingRepeat;
    s.pendingRepeat = SiemensControlEntry{};
    NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
    if (p.setMark != 0) {
        p.setMark = 0;
        // The section runs once whatever the count below 1: the count falls at its end first.
        const double v = std::isfinite(p.value) ? std::trunc(p.value) : 1.0;
        e.count = v >= 2147483647.0 ? INT32_MAX : v <= 1.0 ? 1 : static_cast<int32_t>(v);
    }
    if (Level().count >= kSiemensOpenStructures) {
        PostSiemensMessage(-2505, kSiemensOrigin);
        return;
    }
    if (e.structureStart < 0 || e.bodyStart < 0 || e.endPosition < 0) return;
    e.endPosition = BlockEndOf(e.endPosition);
    if (!CountSiemensJump()) return;
    Push(e);
    SetTextCursor(e.bodyStart);
}

bool CountSiemensJump() {
    SiemensState& s = GetSiemensState();
    ++s.jumpsSinceMotion;
    ++s.jumpsInRun;
    const MacroLoopLimits& limits = GetMacroLoopLimits();
    if (s.jumpsSinceMotion <= limits.sinceMotion && s.jumpsInRun <= limits.perRun) return true;
    PostSiemensMessage(-2523, kSiemensOrigin);
    GetRunControlState().stopRequest = 1;
    s.jumpsSinceMotion = 0;
    s.jumpsInRun = 0;
    return false;
}

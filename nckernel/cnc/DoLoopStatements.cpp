#include "nckernel/cnc/DoLoopStatements.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/nctext/NcMessageList.h"

#include <string>

namespace {

// A loop that cannot be made stops the run after its alarm: going on would run blocks the program
// meant to skip or to repeat.
void StopWithBlock(long code, long site) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, site, 0);
    GetRunControlState().stopRequest = 1;
}

// The identifier after END at a buffer position; false when it cannot be read.
bool IdentifierAt(int64_t pos, double& value, const DoLoopEvaluator& evaluate) {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (pos < 0 || pos >= b.textEnd) return false;
    const wchar_t* p = b.Data() + pos;
    int count = 0;
    while (count < 512 && p[count] != 0 && !IsBlockEnd(p[count]))
        ++count;
    MacroExprResult r;
    if (!evaluate(r, p, count)) return false;
    value = r.value;
    return true;
}

bool IsNameCharacter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L'#' ||
           c == L'@' || c == L'$';
}

// END at pos is a statement, not a piece of a longer word such as a name (NEND1, LEND1, ENDX).
// The numbered-variable language's variable mark after END starts the identifier (END#1).
bool IsEndStatementAt(int64_t pos) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* t = b.Data();
    if (pos > 0 && IsNameCharacter(t[pos - 1])) return false;
    if (pos + 3 >= b.textEnd) return true;
    const wchar_t after = t[pos + 3];
    const MacroExpressionDialect& d = GetMacroExpressionDialect();
    if (d.mode == 0 && d.variableChar != 0 && after == static_cast<wchar_t>(d.variableChar)) return true;
    return !IsNameCharacter(after);
}

// END at pos stands inside a comment of its block. The text search skips a comment only to its first
// closer, so the text of a nested comment after an inner closer still reaches here.
bool EndLiesInComment(int64_t pos) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const NcKernelSettings& k = GetNcKernelSettings();
    const wchar_t* t = b.Data();
    int64_t start = pos;
    while (start > 0 && !IsBlockEnd(t[start - 1]))
        --start;
    const bool sameMark = k.commentOpen == k.commentClose;
    int depth = 0;
    for (int64_t p = start; p < pos; ++p) {
        if (sameMark) {
            if (t[p] == k.commentOpen) depth = depth == 0 ? 1 : 0;
            continue;
        }
        if (t[p] == k.commentOpen)
            ++depth;
        else if (t[p] == k.commentClose && depth > 0)
            --depth;
    }
    return depth > 0;
}

} // namespace

bool OpensComment(wchar_t c) {
    const wchar_t open = GetNcKernelSettings().commentOpen;
    return open != 0 && open != L' ' && c == open;
}

int CommentEnd(const wchar_t* p, int at, int count) {
    const NcKernelSettings& k = GetNcKernelSettings();
    int depth = 0;
    for (int i = at; i < count; ++i) {
        if (k.commentOpen == k.commentClose) {
            if (i > at && p[i] == k.commentClose) return i;
            continue;
        }
        if (p[i] == k.commentOpen) ++depth;
        if (p[i] == k.commentClose && --depth == 0) return i;
    }
    return count;
}

std::wstring WithoutComments(const wchar_t* p, int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i) {
        if (OpensComment(p[i])) {
            i = CommentEnd(p, i, count);
            text += L' ';
            continue;
        }
        text += p[i];
    }
    return text;
}

int SkipBlanksAndComments(const wchar_t* p, int at, int count) {
    while (at < count) {
        if (p[at] == L' ' || p[at] == L'\t')
            ++at;
        else if (OpensComment(p[at]))
            at = CommentEnd(p, at, count) + 1;
        else
            break;
    }
    return at < count ? at : count;
}

wchar_t* RunDoLoopStatement(wchar_t* p, int count, int code, int length, NcStatementResult* result,
                            const DoLoopSites& sites, const DoLoopEvaluator& evaluate,
                            const DoLoopJumpCounter& countJump) {
    wchar_t* const end = p + count;
    result->code = 6000;
    MacroExprResult r;
    if (code == kDoLoopEnd) {
        if (!evaluate(r, p + length, count - length)) {
            StopWithBlock(-2518, sites.badEndIdentifier);
            return end;
        }
        if (EndDoLoop(r.value) != 0) {
            StopWithBlock(-2520, sites.endRefused);
            return end;
        }
        countJump();
        return end;
    }
    bool condition = true;
    int doAt = length;
    if (code == kDoLoopWhile) {
        const bool evaluated = evaluate(r, p + length, count - length);
        condition = evaluated && r.value != 0.0;
        doAt = SkipBlanksAndComments(p, length + (evaluated ? r.endPosition : 0), count);
        // The keyword's word alone: a language that matches whole words sees no more than it.
        wchar_t word[8] = {};
        for (int n = 0; n < 6 && doAt + n < count && p[doAt + n] >= L'A' && p[doAt + n] <= L'Z'; ++n)
            word[n] = p[doAt + n];
        const MacroWordEntry* k = word[0] != 0 ? FindMacroKeyword(word) : nullptr;
        if (k == nullptr || k->code != kDoLoopDo) {
            StopWithBlock(-2517, sites.whileWithoutDo);
            return end;
        }
        doAt += k->length;
    }
    MacroExprResult id;
    if (!evaluate(id, p + doAt, count - doAt)) {
        StopWithBlock(-2517, sites.badIdentifier);
        return end;
    }
    RecordDoLoop(id.value);
    // The loop ends in its own program: an END in a program further on is not its end.
    double headNumber = 0.0;
    std::wstring headName;
    const int64_t programEnd = FindNextProgramHead(GetNcTextBuffer().blockStart, headNumber, headName);
    for (;;) {
        const int64_t found = SearchSequenceForward(L"END");
        double value = 0.0;
        if (found < 0 || (programEnd >= 0 && found - 3 >= programEnd)) {
            StopWithBlock(-2519, sites.noEnd);
            return end;
        }
        if (IsEndStatementAt(found - 3) && !EndLiesInComment(found - 3) &&
            IdentifierAt(found, value, evaluate) && value == id.value)
            break;
    }
    // A loop the call level cannot open (its identifier already open, too many open) has posted its
    // alarm.
    if (condition && BeginDoLoop(id.value) != 0) GetRunControlState().stopRequest = 1;
    return end;
}

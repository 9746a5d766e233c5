// The macro statements of the Fanuc-like language: assignments and values, IF, GOTO, WHILE/DO/END,
// ENPRINT and ENWARNING; the kernel's statements it does not simulate are skipped.

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/DoLoopStatements.h"

#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcInterpState.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"
#include "cutsolid/slutil.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kCopyLength = 512;

enum : int {
    kIf = 101,
    kGoto = 102,
    kThen = 105,
    kWhile = 111,
    kDo = 112,
    kEnd = 113,
    kEnTool = 202,
    kEnPrint = 298,
    kEnWarning = 299,
};

// Characters of the statement up to the block end, at most the copy length.
int StatementLength(const wchar_t* p) {
    int n = 0;
    while (n < kCopyLength && p[n] != 0 && !IsBlockEnd(p[n]))
        ++n;
    return n;
}

// A variable character with no number after it (#, #+1, [2*#], #ABS[1]) among the expression's
// first end characters. The reader posts it and stops with the value 0 but reports no error, and
// inside a bracket that 0 even goes on into the outer expression: taken as a value it would send an
// axis to 0 or store 0. A number, or a bracket, may follow after blanks (# 1 reads #1).
bool HasUnnumberedVariable(const wchar_t* text, int n, int end) {
    const MacroExpressionDialect& d = GetMacroExpressionDialect();
    if (d.mode != 0) return false;
    const wchar_t mark = static_cast<wchar_t>(d.variableChar);
    for (int i = 0; i < end; ++i) {
        if (text[i] != mark && text[i] != L'#') continue;
        int j = i + 1;
        // Blanks and control characters only separate tokens; characters above 255 read as blanks.
        while (j < n && (text[j] <= L' ' || text[j] == 127 || text[j] > 255))
            ++j;
        const wchar_t c = j < n ? text[j] : 0;
        if (!((c >= L'0' && c <= L'9') || c == L'.' || c == L'[')) return true;
    }
    return false;
}

// Evaluates the expression at p with its comments left out, as the block step leaves them out of a
// word: the expression reader takes the comment opener for a name character and would end the
// expression there. The end position is the one in p, after the expression's last character.
bool Evaluate(MacroExprResult& r, const wchar_t* p, int count, double scale) {
    r = MacroExprResult{};
    count = std::min(count, kCopyLength);
    if (count <= 0) return false;
    wchar_t text[kCopyLength + 1];
    int source[kCopyLength + 1];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (OpensComment(p[i])) {
            i = CommentEnd(p, i, count);
            continue;
        }
        source[n] = i;
        text[n++] = p[i];
    }
    text[n] = 0;
    if (n == 0) return false;
    EvaluateExpressionText(r, text, n, scale, 0);
    if (r.error != 0 || r.endPosition <= 0) return false;
    if (HasUnnumberedVariable(text, n, std::min(r.endPosition, n))) return false;
    r.endPosition = source[std::min(r.endPosition, n) - 1] + 1;
    return true;
}

bool IsRunSilent() {
    const int32_t mode = GetNcRunState().RunMode;
    return mode == 1204 || mode == 1205;
}

void PostWithBlock(long code, long site) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, site, 0);
}

// A jump or loop that cannot be made stops the run after its alarm: going on would run blocks the
// program meant to skip or to repeat.
void StopWithBlock(long code, long site) {
    PostWithBlock(code, site);
    GetRunControlState().stopRequest = 1;
}

} // namespace

wchar_t* CNCFanucBase::ParseStatement(wchar_t* p, NcStatementResult* result, int scaleFlag) {
    if (result) result->code = 0;
    if (p == nullptr || result == nullptr) return p;
    if (ParameterInputMode) GetBlockStepState().motionPresent = 1;
    if (p[0] == L'#' || p[0] == L'[') return ParseAssignment(p, result, scaleFlag);
    if (!std::iswalpha(p[0]) || !std::iswalpha(p[1])) return p;
    const MacroWordEntry* k = FindMacroKeyword(p);
    if (k == nullptr) return p;
    return ParseKeywordStatement(p, k->code, k->length, result);
}

wchar_t* CNCFanucBase::ParseAssignment(wchar_t* p, NcStatementResult* result, int scaleFlag) {
    const double scale = scaleFlag == 1 ? GetNcMachineSettings().leastIncrement : 1.0;
    const int count = StatementLength(p);
    MacroExprResult left;
    if (!Evaluate(left, p, count, scale)) return p;
    const int at = SkipBlanksAndComments(p, left.endPosition, count);
    if (at >= count || p[at] != L'=') {
        // A value, e.g. of an address word; a vacant variable gives no value.
        vardats v;
        v.state = 1;
        v.value = left.value;
        v.attribute = p[0] == L'[' ? 0 : left.integerFlag;
        if (left.variableNumber >= 0)
            GetVariable(&v, left.variableNumber);
        else if (ReadsBracketedVariable && left.lastVariableNumber >= 0 && left.operationCount == 0)
            GetVariable(&v, left.lastVariableNumber);
        result->value = v.state != 0 ? v.value : 0.0;
        result->integerFlag = v.attribute;
        result->op = v.state != 0 ? L'=' : 0;
        result->code = 3;
        // The block step goes on with the character after the value.
        return p + left.endPosition;
    }
    const int rightStart = at + 1;
    MacroExprResult right;
    if (!Evaluate(right, p + rightStart, count - rightStart, scale)) return p;
    wchar_t* end = p + rightStart + right.endPosition - 1;
    if (left.variableNumber < 0) {
        SetMessageWordText(std::wstring(p, static_cast<size_t>(at)));
        PostNcMessage(-2506, 0, MessageSite, 0);
        return end;
    }
    vardats v;
    v.state = 1;
    v.value = right.value;
    v.attribute = 0;
    if (right.variableNumber >= 0) {
        GetVariable(&v, right.variableNumber);
        v.attribute = 0;
    }
    if (AssignVariable(left.variableNumber, v)) {
        result->value = v.value;
        result->integerFlag = v.attribute;
    } else {
        result->value = 0.0;
        result->integerFlag = 0;
    }
    result->code = 4;
    return end;
}

wchar_t* CNCFanucBase::ParseKeywordStatement(wchar_t* p, int code, int length, NcStatementResult* result) {
    const int count = StatementLength(p);
    wchar_t* const copyEnd = p + count;
    const wchar_t* operand = p + length;
    const int operandCount = count - length;
    MacroExprResult r;
    switch (code) {
    case kIf: {
        if (!Evaluate(r, operand, operandCount, 1.0) || r.value == 0.0) {
            result->code = 6000;
            return copyEnd;
        }
        const int at = SkipBlanksAndComments(p, length + r.endPosition, count);
        const MacroWordEntry* next = at < count ? FindMacroKeyword(p + at) : nullptr;
        if (IfAlarmSite > 0 && (next == nullptr || (next->code != kGoto && next->code != kThen)))
            PostWithBlock(-2532, IfAlarmSite);
        result->code = 4;
        return p + length + r.endPosition - 1;
    }
    case kThen:
        result->code = 4;
        return p + length - 1;
    case kGoto: {
        result->code = 6000;
        if (!Evaluate(r, operand, operandCount, 1.0)) {
            StopWithBlock(-2515, MessageSite);
            return copyEnd;
        }
        const double target = std::trunc(r.value);
        if (SeekAddressWord(L'N', target, L"") < 0) {
            // A target beyond 64-bit integers is quoted as it is, not converted.
            SetMessageWordText(L"N" + (std::fabs(target) < 1e18
                                           ? std::to_wstring(static_cast<long long>(target))
                                           : std::to_wstring(target)));
            PostNcMessage(-2516, 0, SiteWithIndex(1), 0);
            GetRunControlState().stopRequest = 1;
            return copyEnd;
        }
        FindOpenDoLoop();
        CountLoopJump();
        return copyEnd;
    }
    case kWhile:
    case kDo:
    case kEnd: {
        const DoLoopSites sites{SiteWithIndex(1), SiteWithIndex(2), MessageSite, MessageSite, MessageSite};
        return RunDoLoopStatement(
            p, count, code, length, result, sites,
            [](MacroExprResult& e, const wchar_t* text, int n) { return Evaluate(e, text, n, 1.0); },
            [this] { return CountLoopJump(); });
    }
    case kEnWarning:
        if (!IsRunSilent()) {
            SetMessageWordText(std::wstring(operand, static_cast<size_t>(operandCount)));
            PostNcMessage(-2001, 0, MessageSite, 0);
        }
        return copyEnd;
    case kEnPrint:
        if (!IsRunSilent()) EnPrint(operand, operandCount);
        return copyEnd;
    case kEnTool: {
        const std::wstring items = WithoutComments(operand, operandCount);
        RunEnTool(items.c_str(), static_cast<int>(items.size()));
        return copyEnd;
    }
    default:
        // SETVN, BPRNT, DPRNT, POPEN, PCLOS, ENTOOLSET and ENWORK: accepted, not simulated.
        return copyEnd;
    }
}

// The items are the words of the text as a line splits into them (blanks and tabs between them,
// double quotes grouping): text, a variable or expression (" %.4lf", " <null>"), #D expression
// ("%.0lf"), #S n (n pairs of blanks, at most 256), #C (no final line end).
void CNCFanucBase::EnPrint(const wchar_t* text, int count) {
    std::wstring line(text, static_cast<size_t>(count));
    std::vector<tagSLNcitem> items(SL_ITEM_COUNT);
    const long itemCount = slNcGetItem(line.data(), items.data(), 0);
    wchar_t buffer[600];
    for (long k = 0; k < itemCount; ++k) {
        std::wstring item = items[k];
        buffer[0] = 0;
        MacroExprResult r;
        if (item[0] != L'#' && item[0] != L'[') {
            std::swprintf(buffer, 600, L" %ls", item.c_str());
        } else if (item[0] == L'[' || (item.size() > 1 && std::iswdigit(item[1]))) {
            if (!Evaluate(r, item.c_str(), static_cast<int>(item.size()), 1.0)) {
                std::swprintf(buffer, 600, L" ??%ls?? ", item.c_str());
            } else {
                vardats v;
                v.state = 1;
                v.value = r.value;
                if (r.variableNumber >= 0) GetVariable(&v, r.variableNumber);
                if (v.state == 0)
                    std::swprintf(buffer, 600, L" <null>");
                else
                    std::swprintf(buffer, 600, L" %.4lf", v.value);
            }
        } else if (item.size() > 1 && item[1] == L'D') {
            item[1] = L'#';
            if (Evaluate(r, item.c_str() + 1, static_cast<int>(item.size()) - 1, 1.0))
                std::swprintf(buffer, 600, L"%.0lf", r.value);
            else
                std::swprintf(buffer, 600, L"??%ls?? ", item.c_str());
        } else if (item.size() > 1 && item[1] == L'S') {
            // The count may be a variable or an expression (#S#1, #S[#1+2]); one that does not
            // evaluate prints nothing.
            if (item.size() < 3 || !Evaluate(r, item.c_str() + 2, static_cast<int>(item.size()) - 2, 1.0) ||
                !(r.value >= 1.0))
                continue;
            const long n = static_cast<long>(std::min(std::trunc(r.value), 256.0));
            for (long i = 0; i < n; ++i)
                PostNcMessage(0, 0, MessageSite, 0, std::wstring(L"  "));
            continue;
        } else if (item.size() > 1 && item[1] == L'C') {
            return;
        } else {
            continue;
        }
        PostNcMessage(0, 0, MessageSite, 0, std::wstring(buffer));
    }
    PostNcMessage(0, 0, MessageSite, 0, std::wstring(L"\n"));
}

// The statements of the Tosnuc macro members (event 6000): program names after O or $, the
// keyword statements IF, GO, SV and DS, values of words and lists of assignments, written after a
// comma or inside brackets.

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/TosnucDialect.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using dialectchars::IsCapital;
using dialectchars::IsDigit;

constexpr int kIf = 101, kGo = 103, kSv = 170, kDs = 171;

// The statement copy and, for each of its characters, the offset of the text character it came
// from (the IF rewriting inserts characters that map to the symbol they replace).
struct Copy {
    std::wstring s;
    std::vector<int> at;
    int end = 0; // offset of the first character after the statement
    int Offset(size_t i) const { return i < at.size() ? at[i] : end; }
};

size_t SkipBlanks(const std::wstring& s, size_t i) {
    while (i < s.size() && (s[i] == L' ' || s[i] == L'\t'))
        ++i;
    return i;
}

bool EndsKeyword(wchar_t c) {
    return c == 0 || c == L'\t' || c == L'\r' || c == L' ' || c == L'(' || c == L',' || c == L'=' || c == L'[';
}

void PostFor(TosnucMember member, long code, int index) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, GetTosnucState(member).place | (static_cast<long>(index) << 24), 0);
}

// The jumps back a run may make between moves, and in all, before it counts as endless.
int64_t g_jumpsSinceMotion = 0;
int64_t g_jumpsInRun = 0;

bool CountJump(TosnucMember member) {
    const MacroLoopLimits& limits = GetMacroLoopLimits();
    ++g_jumpsInRun;
    if (++g_jumpsSinceMotion <= limits.sinceMotion && g_jumpsInRun <= limits.perRun) return true;
    PostFor(member, -2523, 0);
    GetRunControlState().stopRequest = 1;
    g_jumpsSinceMotion = g_jumpsInRun = 0;
    return false;
}

// Evaluates s[from..] (up to the first character that ends the expression).
bool Evaluate(MacroExprResult& r, const std::wstring& s, size_t from, double scale) {
    r = MacroExprResult{};
    if (from >= s.size()) return false;
    EvaluateExpressionText(r, s.c_str() + from, static_cast<int>(s.size() - from), scale, 0);
    return r.error == 0 && r.endPosition > 0;
}

// A lone variable brings its state (an empty one is null); a computed value is always defined.
vardats ValueOf(const MacroExprResult& r) {
    vardats v;
    v.state = r.operationCount == 0 ? r.valueState : 1;
    v.value = r.value;
    v.attribute = r.integerFlag;
    return v;
}

bool Access(TosnucMember member, int mode, vardats& item, long number, bool argument) {
    return member == TosnucMember::M ? AccessTosnucMVariable(mode, item, number, false)
                                     : AccessTosnuc600Variable(mode, item, number, argument);
}

// Jumps to the block of sequence N target; the statement's result is then 6000 either way.
void JumpTo(TosnucMember member, const std::wstring& s, size_t from, int index) {
    MacroExprResult r;
    if (!Evaluate(r, s, from, 1.0) || ValueOf(r).state == 0) {
        PostFor(member, -2515, index);
        return;
    }
    const double target = std::trunc(r.value);
    GetTosnucState(member).lastJumpTarget = target;
    if (!CountJump(member)) return;
    if (SeekAddressWord(L'N', target, L"") < 0) {
        PostFor(member, -2516, index);
        GetRunControlState().stopRequest = 1;
    }
}

// The first comparison symbol (or dotted keyword) of the condition in keyword form.
void RewriteCondition(TosnucMember member, Copy& c, size_t from) {
    std::wstring& s = c.s;
    if (member == TosnucMember::M) {
        // Every dotted operator of two or three letters loses its dots.
        for (size_t i = from; i + 3 < s.size(); ++i) {
            if (s[i] != L'.' || !IsCapital(s[i + 1]) || !IsCapital(s[i + 2])) continue;
            const size_t close = s[i + 3] == L'.' ? i + 3 : (i + 4 < s.size() && IsCapital(s[i + 3]) && s[i + 4] == L'.') ? i + 4 : 0;
            if (close == 0) continue;
            s[i] = s[close] = L' ';
        }
    }
    for (size_t i = from; i < s.size(); ++i) {
        const wchar_t ch = s[i];
        if (ch == L'.' && i + 3 < s.size() && IsCapital(s[i + 1]) && s[i + 3] == L'.') {
            s[i] = s[i + 3] = L' ';
            return;
        }
        if (ch != L'=' && ch != L'<' && ch != L'>') continue;
        const wchar_t next = i + 1 < s.size() ? s[i + 1] : 0;
        const wchar_t* word = ch == L'=' ? L" EQ " : ch == L'>' ? (next == L'=' ? L" GE " : L" GT ")
                              : next == L'=' ? L" LE " : next == L'>' ? L" NE " : L" LT ";
        const size_t taken = (ch != L'=' && (next == L'=' || (ch == L'<' && next == L'>'))) ? 2 : 1;
        const int offset = c.Offset(i);
        s.replace(i, taken, word);
        c.at.erase(c.at.begin() + static_cast<long>(i), c.at.begin() + static_cast<long>(i + taken));
        c.at.insert(c.at.begin() + static_cast<long>(i), 4, offset);
        GetTosnucState(member).rewriteGrowth = static_cast<int>(4 - taken);
        return;
    }
}

// The bracket that closes the one at s[open]; npos when none.
size_t Closing(const std::wstring& s, size_t open) {
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == L'[') ++depth;
        if (s[i] == L']' && --depth == 0) return i;
    }
    return std::wstring::npos;
}

struct Statement {
    TosnucMember member;
    wchar_t* text;
    NcStatementResult* result;
    Copy c;

    wchar_t* Before(size_t i) const { return text + c.Offset(i) - 1; }
    wchar_t* End() const { return text + c.end; }
    wchar_t* Stop() {
        result->code = 6000;
        return End();
    }
    wchar_t* Refuse(int index) {
        PostFor(member, -2506, index);
        return Stop();
    }
    // Statement result 4: the block goes on at s[i].
    wchar_t* ContinueAt(size_t i) {
        result->code = 4;
        return Before(i);
    }
};

wchar_t* AfterTrueCondition(Statement& st, size_t i, bool bracketForm) {
    const std::wstring& s = st.c.s;
    i = SkipBlanks(s, i);
    if (s.compare(i, 2, L"GO") == 0) {
        size_t t = SkipBlanks(s, i + 2);
        if (t < s.size() && s[t] == L',') ++t;
        JumpTo(st.member, s, t, bracketForm ? 3 : 1);
        return st.Stop();
    }
    if (s.compare(i, 2, L"SV") == 0) {
        const size_t t = SkipBlanks(s, i + 2);
        if (t < s.size() && s[t] == L'[') GetTosnucState(st.member).svBracketMode = true;
        return st.ContinueAt(t);
    }
    if (i < s.size() && s[i] == L',') return st.ContinueAt(i);
    if (!bracketForm && i < s.size() && IsCapital(s[i])) return st.ContinueAt(i - 1);
    if (!bracketForm && i < s.size()) {
        JumpTo(st.member, s, i, 2);
        return st.Stop();
    }
    return st.Refuse(1);
}

wchar_t* ParseIf(Statement& st, size_t from) {
    RewriteCondition(st.member, st.c, from);
    const std::wstring& s = st.c.s;
    MacroExprResult r;
    if (from < s.size() && s[from] == L'[') {
        const size_t close = Closing(s, from);
        if (close == std::wstring::npos) return st.Refuse(1);
        const std::wstring condition = s.substr(from, close - from + 1);
        if (!Evaluate(r, condition, 0, 1.0) || ValueOf(r).state == 0 || r.value == 0.0) return st.Stop();
        return AfterTrueCondition(st, close + 1, true);
    }
    if (from < s.size() && s[from] == L',') {
        const size_t comma = s.find(L',', from + 1);
        const std::wstring condition = s.substr(from + 1, comma == std::wstring::npos ? std::wstring::npos : comma - from - 1);
        if (!Evaluate(r, condition, 0, 1.0) || ValueOf(r).state == 0 || r.value == 0.0) return st.Stop();
        if (comma == std::wstring::npos) return st.Refuse(2);
        return AfterTrueCondition(st, comma + 1, false);
    }
    return st.Refuse(2);
}

// TOSNUC_M's DS,name=number,...; DS,0 clears every name.
wchar_t* DefineNames(Statement& st, size_t from) {
    std::wstring list;
    for (size_t i = from; i < st.c.s.size(); ++i)
        if (st.c.s[i] != L' ' && st.c.s[i] != L'\t') list += st.c.s[i];
    if (list == L"0") {
        DefineTosnucMName(L'I', nullptr, nullptr);
        st.result->code = 0;
        return st.End();
    }
    size_t at = 0;
    while (at < list.size()) {
        const size_t eq = list.find(L'=', at);
        if (eq == std::wstring::npos) return st.Refuse(5);
        size_t comma = list.find(L',', eq);
        if (comma == std::wstring::npos) comma = list.size();
        const std::wstring name = list.substr(at, eq - at);
        const std::wstring number = list.substr(eq + 1, comma - eq - 1);
        bool digits = !number.empty();
        for (const wchar_t ch : number)
            digits = digits && IsDigit(ch);
        if (!digits || DefineTosnucMName(L'S', name.c_str(), number.c_str()) < 0) return st.Refuse(5);
        at = comma + 1;
    }
    st.result->code = 0;
    return st.End();
}

wchar_t* ParseKeyword(Statement& st, int code, size_t length) {
    const std::wstring& s = st.c.s;
    const size_t from = SkipBlanks(s, length);
    const wchar_t next = from < s.size() ? s[from] : 0;
    switch (code) {
    case kIf:
        return ParseIf(st, from);
    case kGo:
        if (next != L',' && next != L'[') return st.Refuse(3);
        JumpTo(st.member, s, next == L',' ? from + 1 : from, next == L',' ? 4 : 5);
        return st.Stop();
    case kSv:
        if (next == L',') {
            if (SkipBlanks(s, from + 1) >= s.size()) {
                ClearTosnucVariables(st.member);
                st.result->code = 0;
                return st.End();
            }
            return st.ContinueAt(from);
        }
        if (next == L'[') {
            GetTosnucState(st.member).svBracketMode = true;
            return st.ContinueAt(from);
        }
        return st.Refuse(4);
    case kDs:
        if (st.member == TosnucMember::M && next == L',') return DefineNames(st, from + 1);
        if (next == L',' || next == L'[') return st.ContinueAt(from);
        return st.Refuse(5);
    default:
        return st.Stop();
    }
}

bool BlockHasG(double value) {
    for (const NcWordSlot* w = &GetNcWordTable().slots[NcWordSlotIndex(L'G')]; w != nullptr && w->setMark;
         w = w->next)
        if (std::fabs(w->value - value) < 1e-10) return true;
    return false;
}

std::wstring WithoutComments(const std::wstring& s) {
    const NcKernelSettings& k = GetNcKernelSettings();
    std::wstring out;
    int depth = 0;
    for (const wchar_t ch : s) {
        if (ch == k.commentOpen) {
            ++depth;
            continue;
        }
        if (depth > 0) {
            if (ch == k.commentClose) --depth;
            continue;
        }
        out += ch;
    }
    return out;
}

// The copy without blanks and carriage returns (a value) or without comments (a list).
Copy Filtered(const Copy& c, bool dropComments) {
    const NcKernelSettings& k = GetNcKernelSettings();
    Copy out;
    out.end = c.end;
    int depth = 0;
    for (size_t i = 0; i < c.s.size(); ++i) {
        const wchar_t ch = c.s[i];
        if (dropComments) {
            if (ch == k.commentOpen) {
                ++depth;
                continue;
            }
            if (depth > 0) {
                if (ch == k.commentClose) --depth;
                continue;
            }
        } else if (ch == L' ' || ch == L'\r') {
            continue;
        }
        out.s += ch;
        out.at.push_back(c.Offset(i));
    }
    return out;
}

// One name=value pair at s[at]; the position after the value, or npos when a side is invalid.
size_t AssignOne(TosnucMember member, const std::wstring& s, size_t at, bool argument) {
    at = SkipBlanks(s, at);
    std::wstring name;
    while (at < s.size() && (IsCapital(s[at]) || IsDigit(s[at]) || s[at] == L'_') && name.size() < 15)
        name += s[at++];
    at = SkipBlanks(s, at);
    if (name.empty() || IsDigit(name[0]) || at >= s.size() || s[at] != L'=') return std::wstring::npos;
    MacroExprResult r;
    if (!Evaluate(r, s, at + 1, 1.0)) return std::wstring::npos;
    TosnucState& ts = GetTosnucState(member);
    const int32_t block = GetRunControlState().currentBlockNumber;
    if (ts.aheadAssignments.Marked(block)) {
        ts.aheadAssignments.Statement(block, name.c_str(), TosnucAheadAccess(member));
        return at + 1 + static_cast<size_t>(r.endPosition);
    }
    vardats v = ValueOf(r);
    std::wcsncpy(v.name, name.c_str(), 15);
    if (member == TosnucMember::M && CheckTosnucMDeferral()) {
        if (!WriteTosnucMPendingVariable(v, -1)) return std::wstring::npos;
        return at + 1 + static_cast<size_t>(r.endPosition);
    }
    vardats before;
    std::wcsncpy(before.name, v.name, 15);
    const bool ahead = GetNcRunState().RunMode == 1204 && !argument && Access(member, 0, before, -1, false);
    if (Access(member, 1, v, -1, argument)) {
        if (ahead) ts.aheadAssignments.Note(block, before, v);
    } else {
        // A left side that names no variable.
        vardats probe;
        std::wcsncpy(probe.name, name.c_str(), 15);
        if (!Access(member, 0, probe, -1, false)) return std::wstring::npos;
    }
    return at + 1 + static_cast<size_t>(r.endPosition);
}

wchar_t* ParseValueOrList(Statement& st, bool inBracket, int index) {
    TosnucState& ts = GetTosnucState(st.member);
    const std::wstring& s = st.c.s;
    NcStatementResult* result = st.result;
    if (s.size() >= 2 && s[0] == L'0' && s[1] == L' ') {
        ClearTosnucVariables(st.member);
        result->code = 0;
        return st.End();
    }
    // An O with M after it or T third starts a name or a function (OMT, OUT), not a program name.
    const bool oWord = (s.size() > 1 && s[1] == L'M') || (s.size() > 2 && s[2] == L'T');
    if (!inBracket && ((s[0] == L'O' && !oWord) || s[0] == L'$')) {
        if (s.size() > 1 && s[1] == L'[') {
            ts.argumentBracket = true;
        } else {
            ts.argumentBracket = false;
            ts.pendingName = L'O';
        }
        return st.text;
    }
    ts.modalArgumentMode = false;
    const bool g72 = BlockHasG(72), g74 = BlockHasG(74), g75 = BlockHasG(75);
    if (g72 || g74 || g75) ts.modalArgumentMode = true;
    if (g74) ts.modalTextA = WithoutComments(s);
    if (!g72 && !g75 && TosnucModalCallRegistered()) {
        ts.modalArgumentMode = true;
        ts.modalTextB = WithoutComments(s);
    }
    if (index == 1) {
        const Copy clean = Filtered(st.c, false);
        MacroExprResult r;
        if (!Evaluate(r, clean.s, 0, GetNcMachineSettings().leastIncrement)) return st.text;
        const vardats v = ValueOf(r);
        result->value = v.state != 0 ? v.value : 0.0;
        result->integerFlag = v.attribute;
        result->op = v.state != 0 ? L'=' : 0;
        result->code = 3;
        // A bracketed value ends after its bracket.
        if (inBracket && static_cast<size_t>(r.endPosition) >= clean.s.size()) return st.End();
        return st.text + clean.Offset(static_cast<size_t>(r.endPosition) - 1) + 1;
    }
    const Copy list = Filtered(st.c, true);
    size_t at = 0;
    for (;;) {
        const size_t after = AssignOne(st.member, list.s, at, ts.modalArgumentMode);
        if (after == std::wstring::npos) return st.text;
        at = SkipBlanks(list.s, after);
        if (at >= list.s.size() || list.s[at] != L',') break;
        if (list.s.compare(SkipBlanks(list.s, at + 1), 2, L"GO") == 0) {
            // The jump is read as a statement of its own, from the comma on.
            result->code = 4;
            return st.text + list.Offset(at) - 1;
        }
        ++at;
    }
    ts.assignedBlock = GetRunControlState().currentBlockNumber;
    result->code = 0;
    return st.End();
}

// The program name after a pending O: its digits (TOSNUC600) or its name token (TOSNUC_M).
wchar_t* ReadProgramName(TosnucMember member, wchar_t* text, NcStatementResult* result) {
    GetTosnucState(member).pendingName = 0;
    int n = 0;
    while (n < 8 && text[n] != 0 && !IsBlockEnd(text[n]) &&
           (member == TosnucMember::M ? !EndsKeyword(text[n]) : IsDigit(text[n])))
        ++n;
    std::wcsncpy(result->text, text, static_cast<size_t>(n));
    result->text[n] = 0;
    result->code = 9;
    return text + n - 1;
}

} // namespace

void NoteTosnucMotion() {
    g_jumpsSinceMotion = 0;
}

bool CountTosnucJump(TosnucMember member) {
    return CountJump(member);
}

void ResetTosnucJumps() {
    g_jumpsSinceMotion = g_jumpsInRun = 0;
}

bool AssignTosnucList(TosnucMember member, const std::wstring& text, bool argument) {
    const std::wstring list = WithoutComments(text);
    size_t at = 0;
    while (at < list.size()) {
        const size_t after = AssignOne(member, list, at, argument);
        if (after == std::wstring::npos) return false;
        at = SkipBlanks(list, after);
        if (at >= list.size() || list[at] != L',') break;
        ++at;
    }
    return true;
}

ReadAheadAssignments::Access TosnucAheadAccess(TosnucMember member) {
    return [member](int mode, vardats& item) {
        return member == TosnucMember::M ? AccessTosnucMVariable(mode, item, -1, true)
                                         : AccessTosnuc600Variable(mode, item, -1, false);
    };
}

wchar_t* ParseTosnucStatement(TosnucMember member, wchar_t* text, NcStatementResult* result, int index) {
    if (result == nullptr || text == nullptr) return text;
    result->code = 0;
    TosnucState& ts = GetTosnucState(member);
    if (const int32_t block = GetRunControlState().currentBlockNumber; ts.aheadAssignments.Marked(block))
        ts.aheadAssignments.BeginBlock(block, TosnucAheadAccess(member));
    if (ts.pendingName == L'O') return ReadProgramName(member, text, result);
    const wchar_t c0 = text[0];
    const bool bracketStart = c0 == L'[';
    if (!(bracketStart || c0 == L'$' || c0 == L',' || c0 == L'O')) return text;
    // TOSNUC_M: a '[' after anything but a capital, '$', a sign or the block start is no statement.
    if (member == TosnucMember::M && bracketStart && !ts.bracketMode) {
        const wchar_t before = text[-1];
        const bool start = before == 0 || IsBlockEnd(before);
        const bool word = IsCapital(before) || before == L'$' || before == L'+' || before == L'-';
        if (!start && !word) {
            result->code = 15;
            return text;
        }
    }
    Statement st{member, text, result, {}};
    int i = 0;
    if (bracketStart) {
        ts.bracketMode = true;
        i = 1;
    } else if (c0 == L',') {
        i = 1;
    }
    while (text[i] == L' ' || text[i] == L'\t')
        ++i;
    // The text up to the block end; in bracket mode the bracket closing the first one is blanked.
    int depth = ts.svBracketMode ? 2 : 1;
    bool closed = !bracketStart;
    for (int n = 0; n < kTosnucStatementMax && text[i] != 0 && !IsBlockEnd(text[i]); ++i, ++n) {
        wchar_t ch = text[i] == L'\r' ? L' ' : text[i];
        // A further bracket group after the first is the next statement of the list.
        if (bracketStart && closed && ch == L'[' && index != 1) {
            ch = L',';
            closed = false;
            depth = 1;
        } else if (!closed && ch == L'[') {
            ++depth;
        }
        if (!closed && ch == L']') {
            --depth;
            if (depth == 0 || (ts.svBracketMode && depth == 1)) {
                ch = L' ';
                closed = depth == 0;
                // A word's value ends with its bracket.
                if (closed && index == 1) {
                    st.c.s += ch;
                    st.c.at.push_back(i);
                    ++i;
                    break;
                }
            }
        }
        st.c.s += ch;
        st.c.at.push_back(i);
    }
    st.c.end = i;
    // A word's bracket that is never closed gives the word no value, and the rest of the block
    // cannot be told apart from its expression: nothing more of the block is read as words.
    if (index == 1 && bracketStart && !closed) {
        while (text[st.c.end] != 0 && !IsBlockEnd(text[st.c.end]))
            ++st.c.end;
        return st.End();
    }
    if (text[i] != 0 && !IsBlockEnd(text[i]) && index != 1) {
        // Longer than the statement copy: the tail must not run as words.
        while (text[st.c.end] != 0 && !IsBlockEnd(text[st.c.end]))
            ++st.c.end;
        return st.Refuse(0);
    }
    // A comma or bracket with nothing after it.
    if (SkipBlanks(st.c.s, 0) >= st.c.s.size()) return c0 == L'O' || c0 == L'$' ? text : st.End();
    std::wstring keyword;
    for (size_t k = 0; k < st.c.s.size() && keyword.size() < 8 && !EndsKeyword(st.c.s[k]); ++k)
        keyword += st.c.s[k];
    const struct {
        const wchar_t* name;
        int code;
    } statements[] = {{L"IF", kIf}, {L"GO", kGo}, {L"SV", kSv}, {L"DS", kDs}};
    for (const auto& k : statements)
        if (keyword == k.name) return ParseKeyword(st, k.code, keyword.size());
    return ParseValueOrList(st, bracketStart, index);
}

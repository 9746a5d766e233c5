// The statements of the MACTURN dialect (program names, sequence labels, keyword statements and
// assignments to named variables) and its variable store.

#include "nckernel/dialects/DialectChars.h"
#include "nckernel/dialects/MacturnDialect.h"

#include "common/QxFormat.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/cnc/DoLoopStatements.h"
#include "nckernel/cnc/OspClassicVariables.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/MacroArguments.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/motion/OffsetWords.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/motion/TurningCorners.h"
#include "nckernel/nctext/NcMessageList.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using dialectchars::IsCapital;
using dialectchars::IsDigit;
using dialectchars::IsSilentRun;

constexpr int kCopyLength = 511;
constexpr int kSignedNumberLength = 15;

constexpr int32_t Op(int kind, int sub) {
    return kind * 256 + sub;
}

const MacroWordEntry kKeywords[] = {
    {L"CALL", 4, kMtCall, 0},      {L"RTS", 3, kMtRts, 0},      {L"MODIN", 5, kMtModin, 0},
    {L"MODOUT", 6, kMtModout, 0},  {L"NCYL", 4, kMtNcyl, 0},    {L"IF", 2, kMtIf, 0},
    {L"GOTO", 4, kMtGoto, 0},      {L"COPY", 4, kMtCopy, 0},    {L"COPYE", 5, kMtCopyEnd, 0},
    {L"OMIT", 4, 135, 0},          {L"RSTRT", 5, 136, 0},       {L"LAA", 3, 137, 0},
    {L"ARC", 3, 138, 0},           {L"GRDX", 4, 139, 0},        {L"GRDY", 4, 140, 0},
    {L"DGRDX", 5, 141, 0},         {L"DGRDY", 5, 142, 0},       {L"SQRX", 4, 143, 0},
    {L"SQRY", 4, 144, 0},          {L"BHC", 3, 145, 0},         {L"FMILR", 5, 146, 0},
    {L"FMILF", 5, 147, 0},         {L"PMIL", 4, 148, 0},        {L"PMILR", 5, 149, 0},
    {L"RMILO", 5, 150, 0},         {L"RMILI", 5, 151, 0},       {L"MSG", 3, kMtMessage, 0},
    {L"NMSG", 4, kMtNoMessage, 0}, {L"PUT", 3, kMtMessage, 0},  {L"WRITE", 5, kMtMessage, 0},
    {L"CALRG", 5, kMtCalrg, 0},    {L"HA", 2, kMtHa, 0},        {L"CHFR", 4, kMtChfr, 0},
    {L"CHFC", 4, kMtChfc, 0},      {L"MHPS", 4, kMtIgnored, 0}, {L"TLID", 4, kMtIgnored, 0},
    {L"SX", 2, kMtSx, 0},          {L"SY", 2, kMtSy, 0},        {L"SZ", 2, kMtSz, 0},
    {L"HP", 2, kMtHp, 0},          {nullptr, 0, 0, 0}};
// The OSP controllers and MULTUS also loop with WHILE/DO/END and take THEN after IF: the table above
// with those four added (none is the start of another keyword, so their place does not matter).
const MacroWordEntry* LoopKeywords() {
    static const std::vector<MacroWordEntry> table = [] {
        std::vector<MacroWordEntry> t(std::begin(kKeywords), std::end(kKeywords) - 1);
        for (const MacroWordEntry& e :
             {MacroWordEntry{L"WHILE", 5, kDoLoopWhile, 0}, MacroWordEntry{L"END", 3, kDoLoopEnd, 0},
              MacroWordEntry{L"DO", 2, kDoLoopDo, 0}, MacroWordEntry{L"THEN", 4, kMtThen, 0}})
            t.push_back(e);
        t.push_back({nullptr, 0, 0, 0});
        return t;
    }();
    return table.data();
}

const MacroWordEntry kComparisons[] = {
    {L"EQ", 2, Op(82, 0), 0}, {L"GT", 2, Op(82, 2), 0}, {L"GE", 2, Op(82, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kOrWords[] = {{L"OR", 2, Op(65, 3), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kAndWords[] = {{L"AND", 3, Op(77, 3), 0}, {nullptr, 0, 0, 0}};
// MULTUS compares six ways, has EOR and MOD, and the full function list.
const MacroWordEntry kMultusComparisons[] = {
    {L"EQ", 2, Op(82, 0), 0}, {L"NE", 2, Op(82, 1), 0}, {L"GT", 2, Op(82, 2), 0}, {L"LT", 2, Op(82, 3), 0},
    {L"GE", 2, Op(82, 4), 0}, {L"LE", 2, Op(82, 5), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kMultusOrWords[] = {
    {L"OR", 2, Op(65, 3), 0}, {L"EOR", 3, Op(65, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kMultusAndWords[] = {
    {L"AND", 3, Op(77, 3), 0}, {L"MOD", 3, Op(77, 4), 0}, {nullptr, 0, 0, 0}};
const MacroWordEntry kMultusFunctions[] = {
    {L"SIN", 3, Op(79, 3), 0},   {L"COS", 3, Op(79, 4), 0},    {L"TAN", 3, Op(79, 5), 0},
    {L"SQRT", 4, Op(79, 7), 0},  {L"ABS", 3, Op(79, 8), 0},    {L"BIN", 3, Op(79, 9), 0},
    {L"BCD", 3, Op(79, 10), 0},  {L"ROUND", 5, Op(79, 11), 0}, {L"FIX", 3, Op(79, 12), 0},
    {L"FUP", 3, Op(79, 13), 0},  {L"ATAN", 4, Op(79, 19), 0},  {L"DROUND", 6, Op(79, 20), 0},
    {L"DFIX", 4, Op(79, 21), 0}, {L"DFUP", 4, Op(79, 22), 0},  {L"ATAN2", 5, Op(79, 24), 0},
    {nullptr, 0, 0, 0}};

// DFIX drops what lies below the least input increment; ATAN2 takes two arguments.
const MacroWordEntry kFunctions[] = {
    {L"SIN", 3, Op(79, 3), 0},   {L"TAN", 3, Op(79, 5), 0},    {L"ABS", 3, Op(79, 8), 0},
    {L"BCD", 3, Op(79, 10), 0},  {L"FIX", 3, Op(79, 12), 0},   {L"ATAN", 4, Op(79, 6), 0},
    {L"DFIX", 4, Op(79, 21), 0}, {L"ATAN2", 5, Op(79, 24), 0}, {nullptr, 0, 0, 0}};

// Where a name or the first word of a statement ends.
bool EndsWord(wchar_t c) {
    return c == 0 || IsBlockEnd(c) || c == L'\t' || c == L'\r' || c == L' ' || c == L'(' || c == L'=' ||
           c == L'[';
}

bool IsCommentDelimiter(wchar_t c) {
    const NcKernelSettings& k = GetNcKernelSettings();
    return c == k.commentOpen || c == k.commentClose;
}

// The statement up to the block end, carriage returns as blanks.
std::wstring CopyStatement(const wchar_t* p) {
    std::wstring s;
    for (int n = 0; n < kCopyLength && p[n] != 0 && !IsBlockEnd(p[n]); ++n)
        s += p[n] == L'\r' ? L' ' : p[n];
    return s;
}

// The first position from at on that is neither a blank nor inside a comment: a comment between the
// parts of a statement (a name and its "=", a condition and its label, GOTO and its label) is left
// out as the block step leaves it out between words.
size_t SkipBlanks(const std::wstring& s, size_t at) {
    return at < s.size() ? static_cast<size_t>(SkipBlanksAndComments(s.c_str(), static_cast<int>(at),
                                                                      static_cast<int>(s.size())))
                         : at;
}

void PostWithBlock(long code, long origin) {
    SetMessageWord(GetNcTextBuffer().currentBlockPos);
    PostNcMessage(code, 0, origin, 0);
}

void StopWithBlock(long code, long origin) {
    PostWithBlock(code, origin);
    GetRunControlState().stopRequest = 1;
}

bool Evaluate(MacroExprResult& r, const std::wstring& s, size_t from, double scale, int depth = 0);

bool IsNameChar(wchar_t c) {
    return IsCapital(c) || IsDigit(c) || c == L'_';
}

bool IsOperatorWord(const std::wstring& word) {
    const MacroExpressionDialect& d = GetMacroExpressionDialect();
    for (const MacroWordEntry* table : {d.functions, d.relational, d.additive, d.multiplicative})
        for (const MacroWordEntry* e = table; e != nullptr && e->name != nullptr; ++e)
            if (word == e->name) return true;
    return false;
}

// The expression engine reads a name only whole: element reads NAME[index] are read here and put
// in as bracketed values. map[k] is the position in s of character k of the result.
std::wstring ExpandElementReads(const std::wstring& s, std::vector<int>& map, int depth) {
    constexpr int kNestingMax = 8;
    std::wstring out;
    map.clear();
    size_t i = 0;
    while (i < s.size()) {
        const bool nameStart = IsCapital(s[i]) && (i == 0 || !IsNameChar(s[i - 1]));
        size_t end = i;
        if (nameStart)
            while (end < s.size() && IsNameChar(s[end]))
                ++end;
        const std::wstring name = s.substr(i, end - i);
        if (!nameStart || end >= s.size() || s[end] != L'[' || IsOperatorWord(name) || name.size() > 15 ||
            depth >= kNestingMax) {
            out += s[i];
            map.push_back(static_cast<int>(i));
            ++i;
            continue;
        }
        size_t close = end;
        for (int open = 0; close < s.size(); ++close) {
            if (s[close] == L'[') ++open;
            if (s[close] == L']' && --open == 0) break;
        }
        if (close >= s.size()) {
            out += s[i];
            map.push_back(static_cast<int>(i));
            ++i;
            continue;
        }
        MacroExprResult index;
        const std::wstring inner = s.substr(end, close - end + 1);
        vardats v;
        if (Evaluate(index, inner, 0, 1.0, depth + 1) && std::fabs(index.value) < 2147483647.0) {
            std::wcsncpy(v.name, name.c_str(), 15);
            CncReadVariable(&v, static_cast<long>(std::trunc(index.value)));
        }
        wchar_t value[400];
        FormatWideString(value, 400, L"[%.10lf]", v.state != 0 ? v.value : 0.0);
        for (const wchar_t* c = value; *c != 0; ++c) {
            out += *c;
            map.push_back(static_cast<int>(c[1] == 0 ? close : i));
        }
        i = close + 1;
    }
    return out;
}

bool Evaluate(MacroExprResult& r, const std::wstring& s, size_t from, double scale, int depth) {
    r = MacroExprResult{};
    if (from >= s.size()) return false;
    std::vector<int> map;
    const std::wstring text = ExpandElementReads(s.substr(from), map, depth);
    if (text.empty()) return false;
    EvaluateExpressionText(r, text.c_str(), static_cast<int>(text.size()), scale, 0);
    if (r.endPosition > 0 && static_cast<size_t>(r.endPosition) <= map.size())
        r.endPosition = map[static_cast<size_t>(r.endPosition) - 1] + 1;
    return r.error == 0 && r.endPosition > 0;
}

// The value of an evaluated expression; a lone variable brings its state along (an empty one gives
// no value), a computed value always holds one.
vardats ValueOf(const MacroExprResult& r) {
    vardats v;
    v.state = r.operationCount == 0 ? r.valueState : 1;
    v.value = r.value;
    v.attribute = r.integerFlag;
    return v;
}

// The label after an N at s[at]: letters and digits, at most five.
std::wstring LabelAt(const std::wstring& s, size_t at) {
    std::wstring label;
    while (at < s.size() && label.size() < 5 && (IsCapital(s[at]) || IsDigit(s[at])))
        label += s[at++];
    return label;
}

// Moves the cursor to the block that starts with N + label: backwards from the current block first,
// then on towards the program's end. False when no block carries the label.
bool JumpToLabel(const std::wstring& label) {
    if (label.empty()) return false;
    NcTextBuffer& b = GetNcTextBuffer();
    int crossed = 0;
    int64_t found = SearchWordBackward(b.currentBlockPos - 1, L'N', 0.0, label, 1, true, crossed);
    if (found < 0) found = SearchWordForward(b.currentBlockPos, L'N', 0.0, label, b.textEnd, true, crossed);
    if (found < 0) return false;
    SetTextCursor(found);
    return true;
}

// The jump of GOTO and IF; false after its alarm.
bool Jump(const std::wstring& label, long origin) {
    if (!CountMacturnJump()) return false;
    if (JumpToLabel(label)) {
        // A jump out of a WHILE loop leaves it: its number may open a loop again.
        FindOpenDoLoop();
        return true;
    }
    StopWithBlock(-2516, origin);
    return false;
}

void ClearCallArgumentRecords() {
    for (CallArgument& a : GetMacroVariableStorage().CallArgumentArray)
        a = CallArgument{};
}

// The inserted block, capped at its buffer length.
std::wstring& InsertedBlock() {
    return GetControllerSelection().secondaryText;
}

void SetInsertedBlock(std::wstring text) {
    if (text.size() > kMacturnInsertedBlockLength - 1) {
        text.resize(kMacturnInsertedBlockLength - 2);
        text += L'\n';
    }
    InsertedBlock() = std::move(text);
}

std::wstring Format(const wchar_t* format, double value) {
    wchar_t buffer[kMacturnInsertedBlockLength];
    FormatWideString(buffer, kMacturnInsertedBlockLength, format, value);
    return buffer;
}

std::wstring FormatInteger(const wchar_t* format, long value) {
    wchar_t buffer[kMacturnInsertedBlockLength];
    FormatWideString(buffer, kMacturnInsertedBlockLength, format, value);
    return buffer;
}

// A B word joins a pending T line; otherwise it is the whole block.
void InsertBWord(double value, bool replaceB) {
    std::wstring text = InsertedBlock();
    if (!text.empty() && text[0] == L'T') {
        const size_t b = replaceB ? text.find(L" B") : std::wstring::npos;
        if (b != std::wstring::npos)
            text.erase(b);
        else if (text.back() == L'\n')
            text.pop_back();
        SetInsertedBlock(text + L" B" + GeneratedWordValue(value, true) + L"\n");
        return;
    }
    SetInsertedBlock(L"B" + GeneratedWordValue(value, true) + L"\n");
}

bool IsMultus() {
    return GetMacturnState().profile.extended;
}

// The integer of a value for a tool line, 0 for one no integer holds.
long ToolLineNumber(double value) {
    return std::fabs(value) < 2147483647.0 ? static_cast<long>(std::trunc(value)) : 0;
}

// TL, BA, BT and SB (MULTUS also TG and OG) become NC words of the inserted block; false for any
// other name.
bool ConvertToWords(const std::wstring& name, const vardats& v) {
    const bool point = v.attribute != 1;
    if (IsMultus() && name == L"TG") {
        // The tool group: T gg 00.
        SetInsertedBlock(FormatInteger(L"T%02ld00\n", ToolLineNumber(v.value)));
        GetMacturnState().toolGroupLine = true;
        return true;
    }
    if (IsMultus() && name == L"OG") {
        // The offset group: the last two digits of a pending tool group line (a group of any
        // width), else two digits after the number of a pending TL line (its whole part, at least
        // two digits) or after the active tool. The words after the T word stay on the line.
        MacturnState& st = GetMacturnState();
        const std::wstring& waiting = InsertedBlock();
        if (!waiting.empty() && waiting[0] == L'T') {
            const size_t end = std::min(waiting.find_first_of(L" \n"), waiting.size());
            std::wstring group = waiting.substr(1, end - 1);
            group.erase(std::min(group.find(L'.'), group.size()));
            if (st.toolGroupLine) group.erase(group.size() >= 2 ? group.size() - 2 : 0);
            if (group.size() < 2) group.insert(0, 2 - group.size(), L'0');
            std::wstring rest = waiting.substr(end);
            if (rest.empty() || rest.back() != L'\n') rest += L'\n';
            SetInsertedBlock(L"T" + group + FormatInteger(L"%02ld", ToolLineNumber(v.value)) + rest);
            st.toolGroupLine = true;
            return true;
        }
        wchar_t buffer[kMacturnInsertedBlockLength];
        FormatWideString(buffer, kMacturnInsertedBlockLength, L"T%02ld%02ld\n",
                         static_cast<long>(GetToolSelectionState().ToolNumber), ToolLineNumber(v.value));
        SetInsertedBlock(buffer);
        st.toolGroupLine = true;
        return true;
    }
    if (name == L"TL") {
        GetMacturnState().toolGroupLine = false;
        // A value no integer holds is written out whole: the T address then rejects it.
        const bool fits = std::fabs(v.value) < 2147483647.0;
        std::wstring t = point  ? Format(L"T%.2lf", v.value)
                         : fits ? FormatInteger(L"T%ld", static_cast<long>(std::trunc(v.value)))
                                : Format(L"T%.0lf", v.value);
        // A B or S word already waiting stays in the same block.
        const std::wstring& waiting = InsertedBlock();
        SetInsertedBlock(waiting.empty() || waiting[0] == L'T' ? t + L"\n" : t + L" " + waiting);
        return true;
    }
    if (name == L"BA") {
        InsertBWord(v.value, false);
        return true;
    }
    if (name == L"BT") {
        InsertBWord(std::fabs(v.value - 1.0) <= 1e-10 ? 90.0 : 0.0, true);
        return true;
    }
    if (name == L"SB") {
        // Joined to a waiting T or B line, which would be lost otherwise.
        std::wstring text = InsertedBlock();
        if (!text.empty() && text.back() == L'\n') text.pop_back();
        const std::wstring word = L"S" + GeneratedWordValue(v.value, false) + L"\n";
        SetInsertedBlock(text.empty() ? word : text + L" " + word);
        return true;
    }
    return false;
}

// name = expression; the position of the statement's last character, or p when it is none.
wchar_t* ParseAssignment(wchar_t* p, const std::wstring& s, NcStatementResult* result, int index) {
    MacturnState& st = GetMacturnState();
    size_t at = 0;
    std::wstring name;
    while (at < s.size() && (IsCapital(s[at]) || IsDigit(s[at]) || s[at] == L'_') && name.size() < 15)
        name += s[at++];
    if (name.empty() || IsDigit(name[0])) return p;
    // An element index: NAME[expression].
    long element = 0;
    if (at < s.size() && s[at] == L'[') {
        const size_t close = s.find(L']', at);
        if (close == std::wstring::npos) return p;
        MacroExprResult r;
        if (!Evaluate(r, s.substr(0, close + 1), at, 1.0)) return p;
        if (!(std::fabs(r.value) < 2147483647.0)) return p;
        element = static_cast<long>(std::trunc(r.value));
        at = close + 1;
    }
    at = SkipBlanks(s, at);
    if (at >= s.size() || s[at] != L'=') return p;
    if (name == L"V" && st.gCall) return p;
    const double scale = index == 1 ? GetNcMachineSettings().leastIncrement : 1.0;
    const int16_t keptRead = st.variableRead;
    if (st.gCall) st.variableRead = 1;
    MacroExprResult r;
    const bool evaluated = Evaluate(r, s, at + 1, scale);
    st.variableRead = keptRead;
    if (!evaluated) return p;
    wchar_t* last = p + at + r.endPosition;
    vardats v = ValueOf(r);
    result->value = v.value;
    result->integerFlag = v.attribute;
    if (name == L"MT") {
        result->code = 12;
        return last;
    }
    if (st.profile.converters != nullptr) {
        // The controller's converters: the first whose name it is writes the block text. Look-ahead
        // reading and the reset's scan keep the text they found.
        vardats offered = v;
        std::wcsncpy(offered.name, name.c_str(), 15);
        offered.name[15] = 0;
        if (!st.gCall) offered.attribute = 0;
        const std::wstring kept = InsertedBlock();
        bool taken = false;
        for (const OspAssignmentConverter& convert : *st.profile.converters)
            if ((taken = convert(&offered))) break;
        if (taken) {
            if (IsSilentRun()) {
                InsertedBlock() = kept;
                result->code = 10;
                return last + 1;
            }
            const int32_t trace = GetNcInterpreterState().traceMode;
            result->code = trace == 3 || trace == 4 ? 13 : 10;
            if (result->code == 13) {
                const std::wstring text = s.substr(0, at + 1 + static_cast<size_t>(r.endPosition));
                std::wcsncpy(st.nameBuffer, text.c_str(), 63);
                st.nameBuffer[63] = 0;
                std::wcsncpy(result->text, text.c_str(), 64);
                result->text[64] = 0;
            }
            return last + 1;
        }
    } else {
        // The words only matter when the block really runs: look-ahead reading and the reset's scan
        // insert nothing.
        const bool toolLine = IsMultus() && (name == L"TG" || name == L"OG");
        if ((toolLine || name == L"TL" || name == L"BA" || name == L"BT" || name == L"SB") && IsSilentRun()) {
            result->code = 12;
            return last;
        }
        if (ConvertToWords(name, v)) {
            const int32_t trace = GetNcInterpreterState().traceMode;
            if ((trace == 3 || trace == 4) && !IsSilentRun() && name != L"SB") {
                result->code = 13;
                const std::wstring kept = s.substr(0, at + 1 + static_cast<size_t>(r.endPosition));
                std::wcsncpy(result->text, kept.c_str(), 64);
                result->text[64] = 0;
                return last + 1;
            }
            result->code = 12;
            return last;
        }
    }
    std::wcsncpy(v.name, name.c_str(), 15);
    v.name[15] = 0;
    const int32_t block = GetRunControlState().currentBlockNumber;
    // Made when the block was read ahead.
    if (st.gCall == 0 && st.aheadAssignments.Marked(block)) {
        st.aheadAssignments.Statement(block, v.name, MacturnAheadAccess());
        result->code = 12;
        return last;
    }
    vardats before;
    std::wcsncpy(before.name, v.name, 15);
    const bool ahead = RunMode() == 1204 && st.gCall == 0 && element == 0 &&
                       AccessMacturnVariable(0, before, 0, false, nullptr);
    vardats source;
    source.attribute = st.gCall ? (v.attribute != 1 ? 1 : 0) : 0;
    AccessMacturnVariable(1, v, element, st.gCall != 0, &source);
    if (ahead) st.aheadAssignments.Note(block, before, v);
    if (st.gCall == 0) st.assignedBlock = GetRunControlState().currentBlockNumber;
    result->code = 12;
    return last;
}

// The position after a hexadecimal number of '#': up to eight digits, 'H' passed over.
wchar_t* ParseHexNumber(wchar_t* p, NcStatementResult* result) {
    double value = 0.0;
    int digits = 0;
    int at = 1;
    for (; digits < 8; ++at) {
        const wchar_t c = p[at];
        if (c == L'H') continue;
        if (IsDigit(c))
            value = value * 16.0 + (c - L'0');
        else if (c >= L'A' && c <= L'F')
            value = value * 16.0 + (c - L'A' + 10);
        else
            break;
        ++digits;
    }
    result->value = value;
    result->integerFlag = 1;
    result->op = L'=';
    result->code = 3;
    return p + at;
}

// A value for the pending address: '=' and an expression.
wchar_t* ParseValue(wchar_t* p, const std::wstring& s, NcStatementResult* result, int index) {
    const double scale = index == 1 ? GetNcMachineSettings().leastIncrement : 1.0;
    MacroExprResult r;
    if (!Evaluate(r, s, 1, scale)) return p;
    const vardats v = ValueOf(r);
    result->value = v.state != 0 ? v.value : 0.0;
    result->integerFlag = v.attribute;
    result->op = v.state != 0 ? L'=' : 0;
    result->code = 3;
    return p + 1 + r.endPosition;
}

wchar_t* ParseKeyword(wchar_t* p, const std::wstring& s, const MacroWordEntry& k, NcStatementResult* result) {
    MacturnState& st = GetMacturnState();
    BlockStepState& block = GetBlockStepState();
    wchar_t* const end = p + s.size();
    wchar_t* const after = p + k.length;
    switch (k.code) {
    case kMtCall:
    case kMtModin:
        st.gCall = 1;
        ClearCallArgumentRecords();
        block.postBlockHook = k.code == kMtCall ? OnCmd_CALL_SUBPRO_G65 : OnCmd_CALL_MODAL_G66;
        return after;
    case kMtRts:
        block.postBlockHook = OnCmd_END_SUBPRO_M99;
        return after;
    case kMtModout:
        block.postBlockHook = OnCmd_CALL_CANCEL_G67;
        return after;
    case kMtNcyl:
        // The block's drilling cycle only positions; the cycle engine clears the flag. A block read
        // ahead must not take it from the block that runs now.
        if (RunMode() != 1204) GetCoordinateState().MemorizeCycleOnly = 8;
        return after;
    case kMtIf: {
        MacroExprResult r;
        if (!Evaluate(r, s, static_cast<size_t>(k.length), 1.0) || r.value == 0.0) {
            result->code = 6000;
            return end;
        }
        const size_t at = SkipBlanks(s, static_cast<size_t>(k.length + r.endPosition));
        if (at < s.size() && s[at] == L'N') {
            result->code = 6000;
            Jump(LabelAt(s, at + 1), MacturnMessagePlace() | (1L << 24));
            return end;
        }
        // The rest of the block runs as an ordinary block.
        return p + k.length + r.endPosition;
    }
    case kMtGoto: {
        result->code = 6000;
        const size_t at = SkipBlanks(s, static_cast<size_t>(k.length));
        if (at >= s.size() || s[at] != L'N') {
            StopWithBlock(-2515, MacturnMessagePlace());
            return end;
        }
        Jump(LabelAt(s, at + 1), MacturnMessagePlace() | (2L << 24));
        return end;
    }
    case kMtCopy:
    case kMtCopyEnd:
        // The block's words (COPY's Q) are still read; nothing of it runs.
        (k.code == kMtCopy ? st.copyPending : st.copyEndPending) = 1;
        result->code = 6000;
        block.motionPresent = 1;
        return after;
    case kMtMessage:
    case kMtNoMessage:
        // The text of a message statement is no NC word in any run mode.
        return end;
    case kMtCalrg:
        // The next arc's radius word is negated: the arc step takes the other arc of the radius. A
        // block read ahead must not turn the arc that runs now.
        if (RunMode() != 1204) GetMoveState().RadiusSignFlip = 1;
        return after;
    case kMtChfr:
    case kMtChfc:
        // The block's L word is the size of a corner rounding (CHFR) or a chamfer (CHFC) at the end
        // of its move; the corner processor of the move reads the request and clears it, and the
        // block step clears it with the block. A block read ahead asks nothing for the one running.
        if (RunMode() != 1204) {
            OspCornerRequests& corner = GetOspCornerRequests();
            (k.code == kMtChfr ? corner.fillet : corner.chamfer) = 1;
        }
        return after;
    case kMtHa: {
        NcAddressGroup* h = FindAddressGroup(L'H');
        NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'H')];
        if (h != nullptr) {
            w.setMark = 1;
            w.value = GetActiveToolState().ActiveToolNumber;
            OnCmd_SET_CUTTER_LENGTH_OFFSET(h, nullptr);
            w.setMark = 0;
        }
        result->code = 10;
        return after;
    }
    case kMtSx:
    case kMtSy:
    case kMtSz:
    case kMtHp:
        return p + 2;
    case kMtThen:
        result->code = 4;
        return after - 1;
    case kDoLoopWhile:
    case kDoLoopDo:
    case kDoLoopEnd: {
        const long place = MacturnMessagePlace();
        const DoLoopSites sites{place | (1L << 24), place | (2L << 24), place | (1L << 24),
                                place | (1L << 24), place | (1L << 24)};
        return RunDoLoopStatement(
            p, static_cast<int>(s.size()), k.code, k.length, result, sites,
            [](MacroExprResult& r, const wchar_t* text, int count) {
                return Evaluate(r, std::wstring(text, static_cast<size_t>(count)), 0, 1.0);
            },
            [] { return CountMacturnJump(); });
    }
    default:
        break;
    }
    if (k.code >= kMtPatternFirst && k.code <= kMtPatternLast) {
        st.pendingPattern = k.code;
        block.motionPresent = 1;
    }
    // MHPS and TLID: the keyword is taken.
    return after;
}

wchar_t* ParseStatementText(wchar_t* p, NcStatementResult* result, int index) {
    MacturnState& st = GetMacturnState();
    const std::wstring s = CopyStatement(p);
    if (s.empty()) return p;
    if (s[0] == L'=') return ParseValue(p, s, result, index);
    if (s[0] == L'#') return ParseHexNumber(p, result);
    std::wstring word;
    for (size_t i = 0; i < s.size() && word.size() < 6 && IsCapital(s[i]); ++i)
        word += s[i];
    if (const MacroWordEntry* k = word.empty() ? nullptr : FindMacroKeyword(word.c_str()))
        return ParseKeyword(p, s, *k, result);
    // MULTUS: DA without "=" takes the radius offset of the active tool's number (the D word stays).
    if (IsMultus() && word == L"DA") {
        const size_t at = SkipBlanks(s, 2);
        if (at >= s.size() || s[at] != L'=') {
            if (NcAddressGroup* d = FindAddressGroup(L'D')) {
                NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(L'D')];
                if (w.setMark == 0) NoteSetSlot(&w);
                w.setMark = 1;
                w.value = GetActiveToolState().ActiveToolNumber;
                OnCmd_SET_CUTTER_DIAMETER_OFFSET(d, nullptr);
            }
            result->code = 10;
            return p + 2;
        }
    }
    if (s[0] == L'O' && s.compare(0, 3, L"OG=") != 0) {
        st.pendingName = L'O';
        return p;
    }
    if (s[0] == L'N') {
        st.pendingName = L'N';
        return p;
    }
    return ParseAssignment(p, s, result, index);
}

// The program name after O: at most four characters.
wchar_t* ReadProgramName(wchar_t* p, NcStatementResult* result) {
    MacturnState& st = GetMacturnState();
    st.pendingName = 0;
    const std::wstring s = CopyStatement(p);
    size_t n = 0;
    while (n < s.size() && n < 4 && !EndsWord(s[n]))
        ++n;
    if (n == 0) return p;
    std::wcsncpy(st.nameBuffer, s.c_str(), n);
    st.nameBuffer[n] = 0;
    std::wcsncpy(result->text, s.c_str(), n);
    result->text[n] = 0;
    result->code = 9;
    return p + n - 1;
}

// The sequence label after N: digits up to a letter, or a name; at most five characters.
wchar_t* ReadSequenceLabel(wchar_t* p, NcStatementResult* result) {
    MacturnState& st = GetMacturnState();
    st.pendingName = 0;
    const bool digits = IsDigit(p[0]);
    int n = 0;
    for (; n < 5; ++n) {
        const wchar_t c = p[n];
        if (c == 0 || IsBlockEnd(c) || c == L' ' || c == L'(' || IsCommentDelimiter(c)) break;
        if (digits && IsCapital(c)) break;
    }
    if (n == 0) return p;
    std::wcsncpy(st.nameBuffer, p, static_cast<size_t>(n));
    st.nameBuffer[n] = 0;
    std::wcsncpy(result->text, p, static_cast<size_t>(n));
    result->text[n] = 0;
    result->code = 9;
    return p + n - 1;
}

// +n or -n after a word's number: at most 15 characters of digits and one point.
wchar_t* ParseSignedNumber(wchar_t* p, NcStatementResult* result) {
    int n = 1;
    bool point = false;
    std::wstring digits;
    for (; n <= kSignedNumberLength; ++n) {
        const wchar_t c = p[n];
        if (c == L'.' && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
        digits += c;
    }
    if (digits.empty() || digits == L".") return p;
    result->value = std::wcstod(digits.c_str(), nullptr);
    result->op = p[0];
    result->code = 14;
    return p + n;
}

// MULTUS also multiplies and divides a word by the number after '*' or '/' ('/' that starts a block
// is the block skip).
bool IsMultusOperatorStart(const wchar_t* p) {
    if (!IsMultus()) return false;
    if (p[0] == L'*') return true;
    if (p[0] != L'/') return false;
    const wchar_t* start = GetNcTextBuffer().Data();
    for (const wchar_t* q = p; q > start + 1;) {
        --q;
        if (IsBlockEnd(*q) || *q == 0) return false;
        if (*q != L' ' && *q != L'\t') return true;
    }
    return false;
}

// p starts the program text ("$NAME.MIN%"): only the buffer's guard character comes before it.
bool IsFileHeadLine(const wchar_t* p) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* start = b.Data();
    return start != nullptr && p >= start && p <= start + 1;
}

bool IsMacroGCode(const wchar_t* p) {
    int n = 0;
    long value = 0;
    while (IsDigit(p[1 + n]) && n < 4)
        value = value * 10 + (p[1 + n++] - L'0');
    if (n == 0 || IsDigit(p[1 + n]) || p[1 + n] == L'.') return false;
    return (value >= 101 && value <= 299) || (value >= 301 && value <= 399);
}

} // namespace

ReadAheadAssignments::Access MacturnAheadAccess() {
    return [](int mode, vardats& item) {
        static const vardats kPlain{};
        return AccessMacturnVariable(mode, item, 0, false, mode == 1 ? &kPlain : nullptr);
    };
}

wchar_t* ParseMacturnStatement(wchar_t* p, NcStatementResult* result, int index) {
    if (result != nullptr) result->code = 0;
    if (p == nullptr || result == nullptr) return p;
    MacturnState& st = GetMacturnState();
    if (const int32_t block = GetRunControlState().currentBlockNumber; st.aheadAssignments.Marked(block))
        st.aheadAssignments.BeginBlock(block, MacturnAheadAccess());
    if (st.pendingName == L'O') return ReadProgramName(p, result);
    if (st.pendingName == L'N') return ReadSequenceLabel(p, result);
    const wchar_t c0 = p[0];
    if ((IsCapital(c0) && IsCapital(p[1])) || c0 == L'#' || c0 == L'=' || c0 == L'N' || c0 == L'O' ||
        c0 == L'V')
        return ParseStatementText(p, result, index);
    if (c0 == L'G' && IsMacroGCode(p)) {
        if (!st.gCall) ClearCallArgumentRecords();
        st.gCall = 1;
        return p;
    }
    if ((c0 == L'+' || c0 == L'-' || IsMultusOperatorStart(p)) && index == 0)
        return ParseSignedNumber(p, result);
    if (c0 == L'$' && IsFileHeadLine(p)) {
        // The file-name line that opens an OSP program file is no block.
        while (*p != 0 && !IsBlockEnd(*p))
            ++p;
    }
    return p;
}

namespace {

// A write without a source record stores no attribute word.
const vardats kNoAttribute{};

} // namespace

CNCVariables& MacturnVariables() {
    if (CNCVariables* own = GetMacturnState().profile.variables) return *own;
    std::unique_ptr<CNCOspClassicVariables>& set = GetMacturnState().variables;
    // The row decides the number of commons and their prefix: a set of another row is replaced.
    if (!set || set->CommonCount() != MacturnCommonCount() || set->Prefix() != MacturnCommonPrefix()) {
        set = std::make_unique<CNCOspClassicVariables>(MacturnCommonCount(), MacturnCommonPrefix());
        set->Build();
    }
    return *set;
}

bool AccessMacturnVariable(int mode, vardats& record, long index, bool local, const vardats* source) {
    MacturnState& st = GetMacturnState();
    const bool write = mode == 1;
    wchar_t name[16] = {};
    std::wcsncpy(name, record.name, 15);
    auto empty = [&] {
        record.state = 0;
        record.value = 0.0;
        record.attribute = 0;
    };
    if (std::wcscmp(name, L"EMPTY") == 0) {
        if (!write) empty();
        return true;
    }
    // Common variables VC1 to VC999 (MULTUS VC2000, MULTUS_L V1 to V2000), by the number after the
    // prefix or by the index, and the named system variables: the row's variable set.
    vardats named = record;
    std::wcscpy(named.name, name);
    CNCVariables& set = MacturnVariables();
    const int32_t element = static_cast<int32_t>(index);
    if (write ? set.Write(named, element, source != nullptr ? source : &kNoAttribute)
              : set.Read(named, element)) {
        if (!write) {
            record.state = named.state;
            record.value = named.value;
            record.attribute = named.attribute;
        }
        return true;
    }
    // MULTUS keeps TD for every call level; a write of an undefined value clears it.
    if (st.profile.globalTd && std::wcscmp(name, L"TD") == 0) {
        vardats& g = st.globalTd;
        if (!write) {
            record.state = g.state;
            record.value = g.value;
            record.attribute = g.attribute;
        } else if (record.state != 0) {
            g.state = record.state;
            g.value = record.value;
            g.attribute = source != nullptr ? source->attribute : 0;
        } else {
            g = vardats{};
        }
        return true;
    }
    // With the smt_ext_adr option TG and PN address the tool group and the tool's number.
    if (IsControllerOption(L"smt_ext_adr") &&
        (std::wcscmp(name, L"TG") == 0 || std::wcscmp(name, L"PN") == 0)) {
        int32_t& tool = GetActiveToolState().ActiveToolNumber;
        if (!write) {
            record.state = 1;
            record.value = tool;
        } else if (std::fabs(record.value) < 2147483647.0) {
            const long v = static_cast<long>(std::trunc(record.value));
            tool = static_cast<int32_t>(name[0] == L'T' ? (v % 10000) / 10 : v % 100);
        }
        return true;
    }
    MacroVariableStorage& vars = GetMacroVariableStorage();
    // The record of the name, or the first record without a name.
    auto find = [&](auto&& nameOf) -> int {
        int free = -1;
        for (int i = 0; i < kLocalVariableCount; ++i) {
            const wchar_t* held = nameOf(i);
            if (std::wcscmp(held, name) == 0) return i;
            if (held[0] == 0 && free < 0) free = i;
        }
        return write ? free : -1;
    };
    if (local) {
        if (!write) return false;
        const int i = find([&](int k) { return vars.CallArgumentArray[k].value.name; });
        if (i < 0) return false;
        vardats& a = vars.CallArgumentArray[i].value;
        std::wcscpy(a.name, name);
        a.value = record.value;
        a.state = record.state;
        a.attribute = source != nullptr ? source->attribute : 0;
        return true;
    }
    const int i = find([&](int k) { return vars.locals[k].name; });
    if (write) {
        if (i < 0) return false;
        vardats& v = vars.locals[i];
        std::wcscpy(v.name, name);
        v.value = record.value;
        v.state = record.state;
        v.attribute = source != nullptr ? source->attribute : 0;
        return true;
    }
    if (i >= 0) {
        const vardats& v = vars.locals[i];
        record.state = v.state;
        record.value = v.value;
        record.attribute = v.attribute;
        return true;
    }
    empty();
    if (st.ospSyntax && name[0] != L'P') {
        if (st.variableRead) return false;
        SetMessageWordText(name);
        PostNcMessage(-2524, 0, MacturnMessagePlace(), 0);
    }
    return false;
}

long PushMacturnModalCall(const CallCode& code, const CallWord& program) {
    MacturnModalStack& stack = *GetMacturnState().modal;
    MacturnModalLevel* level = &stack.levels[stack.index];
    if (level->count >= kMacturnModalEntries) {
        PostWithBlock(-2029, MacturnMessagePlace() | (1L << 24));
        return 0;
    }
    if (level->count > 0 && program.present) {
        for (int e = 0; e < level->count; ++e) {
            const CallWord& held = level->entries[e].program;
            if (held.present && std::wcscmp(held.name, program.name) == 0) {
                PostWithBlock(-2031, MacturnMessagePlace());
                return 0;
            }
        }
    }
    // Registered inside a running modal call: the call belongs to the next level.
    if (level->count > level->remaining) {
        if (stack.top >= kMacturnModalLevels - 1) {
            PostWithBlock(-2029, MacturnMessagePlace() | (2L << 24));
            return 0;
        }
        stack.index = ++stack.top;
        level = &stack.levels[stack.index];
        level->count = 0;
        level->remaining = 0;
    }
    MacturnModalEntry& e = level->entries[level->count];
    CopyBlockState(e.words, GetNcWordTable());
    e.program = program;
    e.code = code;
    e.callFlags = 5;
    e.argumentsPending = true;
    const MacroVariableStorage& vars = GetMacroVariableStorage();
    for (int i = 0; i < kLocalVariableCount; ++i)
        e.locals[i] = vars.CallArgumentArray[i].value;
    level->remaining = ++level->count;
    GetBlockStepState().motionPresent = 1;
    return 0;
}

bool CountMacturnJump() {
    MacturnState& st = GetMacturnState();
    ++st.jumpsSinceMotion;
    ++st.jumpsInRun;
    const MacroLoopLimits& limits = GetMacroLoopLimits();
    if (st.jumpsSinceMotion <= limits.sinceMotion && st.jumpsInRun <= limits.perRun) return true;
    PostWithBlock(-2523, MacturnMessagePlace());
    GetRunControlState().stopRequest = 1;
    st.jumpsSinceMotion = 0;
    st.jumpsInRun = 0;
    return false;
}

void SetUpMacturnStatements() {
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    InstallNumberedVariableExpressionData();
    // Names are letters, digits and '_'; the numbered dialects' name punctuation ends a name here.
    for (const wchar_t c : std::wstring(L"!\"$%&'():#"))
        d.classes[c] = -1;
    d.classes[L'_'] = 2;
    d.mode = 1;
    d.variableChar = 0;
    d.prefix = 0;
    d.subtype = IsControllerOption(L"SUBTYPE_VNN") ? L'h' : L'g';
    const bool multus = IsMultus();
    d.keywords = multus ? LoopKeywords() : kKeywords;
    d.relational = multus ? kMultusComparisons : kComparisons;
    d.additive = multus ? kMultusOrWords : kOrWords;
    d.multiplicative = multus ? kMultusAndWords : kAndWords;
    d.functions = multus ? kMultusFunctions : kFunctions;
    NcProgramNaming& naming = GetNcProgramNaming();
    naming.namingMode = 1;
    naming.sequenceMode = 1;
    GetMacturnState().ospSyntax = 0;
    CMacroArguments& args = GetMacroArguments();
    std::memcpy(args.assignment, args.defaults, sizeof args.assignment);
}

void ResetMacturnStatements() {
    MacturnState& st = GetMacturnState();
    st.toolGroupLine = false;
    st.copy.reset();
    st.ospSyntax = 0;
    st.copyPending = 0;
    st.copyEndPending = 0;
    st.pendingPattern = 0;
    st.gCall = 0;
    st.variableRead = 0;
    st.pendingName = 0;
    st.jumpsSinceMotion = 0;
    st.jumpsInRun = 0;
    // A CALRG that met no arc does not turn the next run's first arc.
    GetMoveState().RadiusSignFlip = 0;
    st.modalEnteredDepth = 0;
    st.heldReturnDepth = -1;
    ClearCallArgumentRecords();
    MacturnVariables().Reset();
    st.globalTd = vardats{};
    ResetClassicVariables();
    MacturnModalStack& modal = *st.modal;
    for (MacturnModalLevel& level : modal.levels)
        level.count = level.remaining = 0;
    modal.top = modal.index = 0;
}

namespace {

// No statement can start at p: answered as the event would answer, without asking it.
bool MacturnQuietPosition(const wchar_t* p, int index) {
    if (p == nullptr) return true;
    if (GetMacturnState().pendingName != 0) return false;
    const wchar_t c0 = p[0];
    if (IsCapital(c0) && IsCapital(p[1])) return false;
    switch (c0) {
    case L'#':
    case L'=':
    case L'N':
    case L'O':
    case L'V':
        return false;
    case L'G':
        return !IsMacroGCode(p);
    case L'+':
    case L'-':
        return index != 0;
    case L'*':
    case L'/':
        return index != 0 || !IsMultusOperatorStart(p);
    case L'$':
        return !IsFileHeadLine(p);
    default:
        return true;
    }
}

const bool g_filterRegistered = [] {
    RegisterStatementFilter(MacturnEvaluator, MacturnQuietPosition);
    RegisterStatementFilter(EvaluateMultus, MacturnQuietPosition);
    RegisterStatementFilter(EvaluateMultusL, MacturnQuietPosition);
    return true;
}();

} // namespace

// The Siemens evaluator: its events, set-up and reset, the statement recognition of a block and the
// label index of the loaded program.

#include "nckernel/dialects/SiemensDialect.h"

#include "nckernel/cnc/OffsetTables.h"
#include "nckernel/cnc/vardats.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/coords/ControllerOptions.h"
#include "nckernel/coords/CoordWords.h"
#include "nckernel/coords/FrameRotation.h"
#include "nckernel/coords/WorkCoordinates.h"
#include "nckernel/dialects/MacroDialect.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/DialectEvaluator.h"
#include "nckernel/interp/DialectHooks.h"
#include "nckernel/interp/InterpreterState.h"
#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MessageTexts.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/MotionState.h"
#include "nckernel/nctext/NcMessageList.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include <cmath>
#include <cstring>
#include <cwchar>
#include <cwctype>

namespace {

SiemensState g_state;
const double* g_hSource = nullptr;
const double* g_dSource = nullptr;

bool IsCapitalLetter(wchar_t c) {
    return c >= L'A' && c <= L'Z';
}
bool IsLetter(wchar_t c) {
    return IsCapitalLetter(c) || (c >= L'a' && c <= L'z');
}
bool IsDigitChar(wchar_t c) {
    return c >= L'0' && c <= L'9';
}
bool IsNameChar(wchar_t c) {
    return IsLetter(c) || IsDigitChar(c) || c == L'_';
}

// One of the program-number letters of the machine file (it may declare several, "O" and "%").
bool IsProgramPrefix(wchar_t c) {
    return c != 0 && GetNcProgramNaming().pnumAddress.find(c) != std::wstring::npos;
}

// The statement from text up to its block end (at most 511 characters).
std::wstring StatementAt(const wchar_t* text) {
    std::wstring s;
    for (const wchar_t* p = text; *p != 0 && !IsBlockEnd(*p) && s.size() < kSiemensStatementLength; ++p)
        s += *p;
    return s;
}

// Assignment words of the block: chamfers, the helix turns and the words read as L and R.
struct AssignmentWord {
    const wchar_t* word;
    int code;
};
const AssignmentWord kAssignmentWords[] = {{L"CHF", 1}, {L"CHR", 2}, {L"RND", 3},
                                           {L"RPL", 4}, {L"CR", 5},  {L"TURN", 6}};

// The assignment word at the start of s followed by optional blanks and "=": its code and length.
int FindAssignmentWord(const std::wstring& s, size_t& length) {
    for (const AssignmentWord& w : kAssignmentWords) {
        const size_t n = std::wcslen(w.word);
        if (s.compare(0, n, w.word) != 0) continue;
        size_t i = n;
        while (i < s.size() && (s[i] == L' ' || s[i] == L'\t'))
            ++i;
        if (i < s.size() && s[i] == L'=' && (i + 1 >= s.size() || s[i + 1] != L'=')) {
            length = n;
            return w.code;
        }
    }
    return 0;
}

// The letter at i goes on a name (ATAN2, $TC_DP1, the X of 2EX1): it starts no new word. After the
// digits of a number or of an R parameter (R1Y10) it does.
bool InsideName(const std::wstring& s, size_t i) {
    const wchar_t before = s[i - 1];
    if (IsLetter(before) || before == L'_') return true;
    if (!IsDigitChar(before)) return false;
    size_t k = i - 1;
    while (k > 0 && IsNameChar(s[k - 1]))
        --k;
    if (IsDigitChar(s[k])) return false;
    if (s[k] != L'R' || (k > 0 && s[k - 1] == L'$')) return true;
    for (size_t j = k + 1; j < i; ++j)
        if (!IsDigitChar(s[j])) return true;
    return false;
}

// Where the expression that starts s[0] ends: before the next address word or assignment.
size_t FindExpressionEnd(const std::wstring& s, wchar_t commentMark) {
    const size_t n = s.size();
    bool quoted = false;
    for (size_t i = 0; i + 1 < n; ++i) {
        const wchar_t c = s[i];
        if (c == L'"') {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (commentMark != 0 && c == commentMark) return n;
        if (i > 0 && InsideName(s, i)) continue;
        size_t length = 0;
        if (FindAssignmentWord(s.substr(i), length) != 0) return i;
        if (!IsCapitalLetter(c) || c == L'R') continue;
        size_t j = i + 1;
        if (IsDigitChar(s[j])) return i;
        while (j < n && (s[j] == L' ' || s[j] == L'\t'))
            ++j;
        if (j < n && s[j] == L'=' && (j + 1 >= n || s[j + 1] != L'=')) return i;
    }
    return n;
}

// The first-character test of statement recognition.
bool MayStartStatement(const wchar_t* t) {
    const wchar_t c = t[0];
    if (c == L'$' || c == L'=' || c == L'R' || c == L'_' || c == L'L') return true;
    if (IsProgramPrefix(c)) return true;
    if (c != 0 && !IsBlockEnd(c) && t[1] == L'_') return true;
    return IsCapitalLetter(c) && IsCapitalLetter(t[1]);
}

// A pending program name is taken at whatever character follows the prefix.
bool QuickNoStatement(const wchar_t* text, int) {
    return g_state.pendingNameChar == 0 && !OrientationWordsPending() && !MayStartStatement(text);
}

// A word that is a label name: at least two letters or underscores before its first digit.
bool IsLabelName(const std::wstring& name) {
    if (name.empty() || name.size() > kSiemensNameLength) return false;
    int lead = 0;
    for (const wchar_t c : name) {
        if (IsDigitChar(c)) break;
        ++lead;
    }
    if (lead < 2) return false;
    for (const wchar_t c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

// W names a subprogram: "L" and digits, or a name whose first two characters are letters or "_"
// (not both "_"), then letters, digits and "_" up to the end or a "(".
bool IsCallName(const std::wstring& w) {
    if (w.size() >= 2 && w[0] == L'L') {
        bool digits = true;
        for (size_t i = 1; i < w.size(); ++i)
            digits = digits && IsDigitChar(w[i]);
        if (digits) return true;
    }
    if (w.size() < 2) return false;
    const auto lead = [](wchar_t c) { return IsLetter(c) || c == L'_'; };
    if (!lead(w[0]) || !lead(w[1]) || (w[0] == L'_' && w[1] == L'_')) return false;
    for (size_t i = 2; i < w.size(); ++i) {
        if (w[i] == L'(') return true;
        if (!IsNameChar(w[i])) return false;
    }
    return true;
}

bool InBuffer(const wchar_t* p) {
    const NcTextBuffer& b = GetNcTextBuffer();
    return p >= b.Data() && p < b.Data() + b.Capacity();
}

// The first character of the block text that p lies in: the program text, or the copy of a block
// read ahead for the compensation that runs in its turn; null when p lies in neither.
const wchar_t* BlockTextStart(const wchar_t* p) {
    const NcTextBuffer& b = GetNcTextBuffer();
    if (InBuffer(p)) {
        int64_t s = p - b.Data();
        while (s > 0 && !IsBlockEnd(b.At(s - 1)) && b.At(s - 1) != 0)
            --s;
        return b.Data() + s;
    }
    if (LookAheadNode* node = GetLookAheadState().current) {
        const wchar_t* t = node->Text();
        if (p >= t && p < t + kLookAheadText) return t;
    }
    return nullptr;
}

// The text of the statement being recognised, while it is.
const wchar_t* g_statementText = nullptr;
// The start of the block a message posted outside the statements quotes, -1 for the current one.
int64_t g_messageBlock = -1;

class MessageBlockScope {
public:
    explicit MessageBlockScope(int64_t start) : m_kept(g_messageBlock) { g_messageBlock = start; }
    ~MessageBlockScope() { g_messageBlock = m_kept; }
    MessageBlockScope(const MessageBlockScope&) = delete;
    MessageBlockScope& operator=(const MessageBlockScope&) = delete;

private:
    int64_t m_kept;
};

class StatementTextScope {
public:
    explicit StatementTextScope(const wchar_t* text) : m_kept(g_statementText) { g_statementText = text; }
    ~StatementTextScope() { g_statementText = m_kept; }
    StatementTextScope(const StatementTextScope&) = delete;
    StatementTextScope& operator=(const StatementTextScope&) = delete;

private:
    const wchar_t* m_kept;
};

// A known label ("NAME:", or ENDLABEL:) that opens the statement: the position after it (noting the
// end of a REPEAT section it marks), or null. Looked at before the keywords, so that a label such
// as ROT_END: or CALL_TOOL: is not taken for the statement its name begins with.
wchar_t* TakeLabel(wchar_t* text, const std::wstring& st, NcStatementResult* r) {
    const size_t colon = st.find(L':');
    if (colon == std::wstring::npos || colon == 0 || st.find_first_of(L" \t") < colon) return nullptr;
    const std::vector<std::wstring> words = SplitStatementWords(st, SiemensCommentMark());
    if (words.empty()) return nullptr;
    const std::wstring& w = words[0];
    if (w.size() < 2 || w.back() != L':') return nullptr;
    SiemensState& s = g_state;
    const std::wstring name = w.substr(0, w.size() - 1);
    IndexSiemensProgram();
    bool known = name == L"ENDLABEL";
    for (const SiemensLabel& l : s.labels)
        known = known || l.name == name;
    if (!known) return nullptr;
    const SiemensControlLevel& level = s.levels[std::min(std::max(GetCallDepth(), 0), kSiemensControlLevels - 1)];
    if (level.count > 0) {
        const SiemensControlEntry& e = level.entries[level.count - 1];
        const int64_t here = CurrentSiemensBlockPosition();
        if (e.kind == 9 && (name == L"ENDLABEL" || BlockEndOf(here) == e.endPosition)) s.sectionEnd = 1;
    }
    r->code = 10;
    return text + w.size();
}

// The statement's first word goes on past the keyword it begins with (ROTARY1, CALLIB, CYCLE_PREP)
// and names a program of the loaded text: it is a call of that program, not the keyword statement.
bool CallsProgramPastKeyword(const std::wstring& st, int keywordLength) {
    const size_t k = static_cast<size_t>(keywordLength);
    if (k >= st.size() || !(IsLetter(st[k]) || st[k] == L'_')) return false;
    const std::vector<std::wstring> words = SplitStatementWords(st, SiemensCommentMark());
    if (words.empty()) return false;
    const std::wstring name = words[0].substr(0, words[0].find(L'('));
    IndexSiemensProgram();
    for (const SiemensLabel& h : g_state.headers)
        if (h.name == name) return true;
    return false;
}

wchar_t* Recognize(wchar_t* text, NcStatementResult* r) {
    const StatementTextScope scope(text);
    SiemensState& s = g_state;
    s.statementBlock = CurrentSiemensBlockPosition();
    s.statementBlockNumber = GetRunControlState().currentBlockNumber;
    r->code = 0;
    if (s.pendingNameChar != 0) {
        const std::vector<std::wstring> words = SplitStatementWords(StatementAt(text), SiemensCommentMark());
        s.pendingNameChar = 0;
        if (!words.empty()) {
            std::wcsncpy(r->text, words[0].c_str(), 64);
            r->text[64] = 0;
            GetNcProgramNaming().programName = words[0].substr(0, 63);
            r->code = 9;
            r->op = 1;
            return text + std::min<size_t>(words[0].size(), 64) - 1;
        }
    }
    if (SiemensOrientationOn()) {
        const std::wstring block = StatementAt(text);
        if (RunOrientationWords(block) != 0) {
            r->code = 10;
            const wchar_t* end = text + block.size();
            return const_cast<wchar_t*>(*end != 0 ? end + 1 : end);
        }
    }
    if (!MayStartStatement(text)) return text;
    const std::wstring st = StatementAt(text);
    if (wchar_t* after = TakeLabel(text, st, r)) return after;
    int length = 0;
    if (const int code = FindSiemensControlKeyword(st, &length)) {
        const int used = RunSiemensControlStatement(code, length, st, r->code);
        return text + used;
    }
    if (const int code = FindSiemensKeyword(st, &length); code != 0 && !CallsProgramPastKeyword(st, length)) {
        const int used = RunSiemensKeywordStatement(code, length, st, r->code);
        return text + used;
    }
    const wchar_t mark = SiemensCommentMark();
    size_t wordLength = 0;
    if (const int code = FindAssignmentWord(st, wordLength)) {
        if (code == 4 || code == 5) {
            r->code = 7;
            return text + wordLength - 2;
        }
        const size_t from = st.find(L'=') + 1;
        const size_t end = from + FindExpressionEnd(st.substr(from), mark);
        const SiemensValue v = EvaluateSiemensExpression(st.substr(from, end - from));
        if (v.type != 1) return text;
        if (code == 6) {
            MoveState& m = GetMoveState();
            m.SiemensTurnGiven = v.value < 0 ? 0 : 1;
            m.SiemensTurnCount = v.value < 0 ? 0.0 : v.value;
        } else {
            const bool none = v.value < 1e-10;
            s.chamferKind = static_cast<int16_t>(none ? 0 : code);
            s.chamferSize = none ? 0.0 : v.value;
        }
        r->code = 10;
        return text + end;
    }
    if (st[0] == L'=') {
        // The address the value belongs to stands before it in the block's text.
        const wchar_t* const start = BlockTextStart(text);
        const size_t end = 1 + FindExpressionEnd(st.substr(1), mark);
        std::wstring expression = st.substr(1, end - 1);
        if (mark != 0 && expression.find(mark) != std::wstring::npos) expression.resize(expression.find(mark));
        const SiemensValue v = EvaluateSiemensExpression(expression);
        double value = 0.0;
        if (v.type == 1) {
            value = v.value;
        } else if (v.type == 2 && start != nullptr) {
            const wchar_t* p = text - 1;
            while (p >= start && (*p == L' ' || *p == L'\t'))
                --p;
            // Only a T word takes a text: the number of the tool with that comment in the current
            // channel's magazine, 0 when none has it.
            if (p < start || *p != L'T') return text;
            tagToolMagazine* magazine = ToolChannelMagazine(CurrentToolChannel());
            const tagToolList* tool =
                magazine != nullptr ? qxlGetToolAttrByComment(magazine, v.text.substr(0, 63).c_str()) : nullptr;
            value = tool != nullptr ? static_cast<double>(tool->number) : 0.0;
        } else {
            return text;
        }
        r->code = 3;
        r->op = L'=';
        r->value = value;
        // An address that takes no decimals (P, L, N) takes a whole value as written without a point.
        r->integerFlag = 0;
        if (start != nullptr && std::fabs(value - std::round(value)) < 1e-9) {
            const wchar_t* p = text - 1;
            while (p >= start && (*p == L' ' || *p == L'\t'))
                --p;
            const NcAddressGroup* g = p >= start && IsCapitalLetter(*p) ? FindAddressGroup(*p) : nullptr;
            if (g != nullptr && g->decimalDigits == 0) r->integerFlag = 1;
        }
        return text + end;
    }
    if (st[0] == L'$' || (st.size() >= 2 && st[0] == L'R' && (IsDigitChar(st[1]) || st[1] == L'['))) {
        // A comment after the statement belongs to no expression.
        std::wstring body = st;
        if (mark != 0) {
            const size_t cut = body.find(mark);
            if (cut != std::wstring::npos) body.resize(cut);
        }
        if (!ExecuteSiemensFormulaStatement(body, true)) return text;
        r->code = 4;
        return text + st.size();
    }
    const std::vector<std::wstring> words = SplitStatementWords(st, mark);
    if (words.empty()) return text;
    const std::wstring& w = words[0];
    if (IsProgramPrefix(w[0]) && IsAtBlockStartText(text, false)) {
        s.pendingNameChar = w[0];
        return text;
    }
    if (IsCallName(w)) {
        if (!IsAtBlockStartText(text, true)) return text;
        s.pendingCall = w.substr(0, 64);
        r->code = 6000;
        return text + w.size();
    }
    return text;
}

void SetUp() {
    SiemensState& s = g_state;
    s = SiemensState{};
    ResetFormulaEngine();
    g_hSource = LengthOffsetTable().geometry;
    g_dSource = DiameterOffsetTable().geometry;
    for (const wchar_t* option : {L"MEMORY_A", L"MEMORY_B", L"MEMORY_B16"})
        if (IsControllerOption(option)) g_dSource = g_hSource;
    GetNcProgramNaming().namingMode = 1;
    SetWorkSelectionDialect({CncSelectWork, NotifyWorkCoordinateChange});
    if (!IsControllerOption(L"F6W")) {
        WorkCoordEntry* table = WorkCoordinateTable();
        for (int i = 0; i < kWorkCoordCount; ++i)
            table[i].name[0] = 0;
        std::wcscpy(table[0].name, L"G53");
        for (int i = 2; i <= 5; ++i)
            std::swprintf(table[i].name, 16, L"G%d", 52 + i);
        const bool d828 = IsControllerOption(L"828D") != 0;
        std::wcscpy(table[6].name, d828 ? L"G58" : L"G505");
        std::wcscpy(table[7].name, d828 ? L"G59" : L"G506");
        // G507 to G599 select entries 8 to 100 (the number less 499), the last one included.
        for (int i = 8; i <= 100; ++i)
            std::swprintf(table[i].name, 16, L"G%d", 499 + i);
    }
}

void Reset() {
    SiemensState& s = g_state;
    s.sectionEnd = 0;
    s.pendingNameChar = 0;
    s.pendingCall.clear();
    s.statementBlock = -1;
    s.statementBlockNumber = -1;
    s.pendingRepeat = SiemensControlEntry{};
    s.chamferKind = 0;
    s.chamferSize = 0.0;
    s.jumpsSinceMotion = 0;
    s.jumpsInRun = 0;
    ClearControlStacks();
    ResetSiemensKeywords();
    ResetSiemensCycles();
    CancelFrameMirrorRotation();
    ResetSiemensTransform();
    FormulaReset();
    // Every R parameter starts from 0 again.
    FreeParameters();
    MoveState& m = GetMoveState();
    m.SiemensTurnGiven = 0;
    m.SiemensTurnCount = 0.0;
}

void PrepareBlock() {
    SiemensState& s = g_state;
    // The messages of the block's preparation quote the block its statements stand in.
    const MessageBlockScope quoted(
        s.statementBlockNumber == GetRunControlState().currentBlockNumber ? s.statementBlock : -1);
    s.statementBlock = -1;
    if (GetBlockStepState().motionPresent) s.jumpsSinceMotion = 0;
    EmitPendingFrame();
    RunSwivelCycle();
    if (PendingHolePattern() != 0)
        RunHolePattern();
    else
        RunDrillingCycle();
    if (s.sectionEnd) {
        s.sectionEnd = 0;
        CloseControlBlock(9);
    }
    if (s.pendingRepeat.kind != 0) PushPendingRepeat();
    if (!s.pendingCall.empty()) {
        long count = 0;
        NcWordSlot& p = GetNcWordTable().slots[NcWordSlotIndex(L'P')];
        if (p.setMark != 0) {
            count = std::isfinite(p.value) && std::fabs(p.value) < 2147483647.0 ? static_cast<long>(p.value) : -1;
            p.setMark = 0;
        }
        const std::wstring name = s.pendingCall;
        s.pendingCall.clear();
        CallSubprogramByName(name, 1, count);
    }
    s.chamferKind = 0;
    s.chamferSize = 0.0;
    // TURN= belongs to its block's arc (taken before any block is read ahead); a block without an
    // arc leaves no turns for a later one.
    MoveState& m = GetMoveState();
    m.SiemensTurnGiven = 0;
    m.SiemensTurnCount = 0.0;
    s.pendingNameChar = 0;
    MarkOrientationWordsUnhandled();
}

void SelectWork(NcCommandDef* def) {
    WorkIndex() = -1;
    if (def == nullptr) return;
    const double g = def->value;
    const auto is = [g](double v) { return std::fabs(g - v) < 1e-6; };
    if (is(53) || is(153)) WorkIndex() = 0;
    else if (is(54)) WorkIndex() = 2;
    else if (is(55)) WorkIndex() = 3;
    else if (is(56)) WorkIndex() = 4;
    else if (is(57)) WorkIndex() = 5;
    else if (is(58) || is(505)) WorkIndex() = 6;
    else if (is(59) || is(506)) WorkIndex() = 7;
    else if (g >= 507 - 1e-6 && g <= 599 + 1e-6 && is(std::round(g))) WorkIndex() = std::round(g) - 499;
}

// The program head at text: the first word less its prefix names the program.
void ReadProgramHead(wchar_t* text) {
    if (text == nullptr || !IsAtBlockStartText(text, false)) return;
    const std::vector<std::wstring> words = SplitStatementWords(StatementAt(text), SiemensCommentMark());
    if (words.empty() || words[0].size() < 2) return;
    GetNcProgramNaming().programName = words[0].substr(1, 63);
    ProgramHeadNumberField() = 0.0;
}

// The O word of a program head, in a run or the report pass: the running program's number and name
// (the name from the text the head's statement gave the word).
void SetProgramNumber(NcAddressGroup* group) {
    const int32_t mode = GetNcRunState().RunMode;
    const bool running = mode == 1201 || mode == 1202 || GetNcRunState().reportRun != 0;
    if (running && group != nullptr) {
        const NcWordSlot& w = GetNcWordTable().slots[NcWordSlotIndex(group->letter)];
        const double number = w.setMark != 0 && std::isfinite(w.value) ? w.value : 0.0;
        const std::wstring name(w.setMark != 0 ? w.text : L"");
        NcProgramNaming& naming = GetNcProgramNaming();
        naming.programNumber = number;
        naming.programName = name.substr(0, 63);
        const int depth = GetCallDepth();
        if (depth == 0) {
            naming.startNumber = number;
            naming.startName = naming.programName;
        }
        if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
        if (depth >= 0 && depth < kCallLevels) {
            CallLevel& level = GetCallStackState().levels[depth];
            level.programNumber = number;
            std::wcsncpy(level.programName, naming.programName.c_str(), 63);
            level.programName[63] = 0;
        }
    }
    MarkCallReturnPosition();
    GetBlockStepState().motionPresent = 1;
}

// A G or M code bound to a program in the machine definition's code-value table.
void CallByCode(NcAddressGroup* group, NcCommandDef* def) {
    if (GetNcInterpreterState().traceMode == 2) TraceCurrentBlock();
    if (group != nullptr && def != nullptr) {
        for (const GmCallEntry& e : GetNcMachineSettings().gmCalls) {
            if (e.letter != group->letter || std::fabs(e.number - def->value) > 1e-6) continue;
            CallSubprogramByName(e.program.substr(0, 63), 0, 1);
            break;
        }
    }
    GetBlockStepState().motionPresent = 1;
}

[[maybe_unused]] const bool g_filterRegistered = (RegisterStatementFilter(EvaluateSiemens, QuickNoStatement), true);

} // namespace

SiemensState& GetSiemensState() {
    return g_state;
}

wchar_t SiemensCommentMark() {
    const wchar_t mark = GetBlockStepState().lineComment;
    return mark != 0 ? mark : L';';
}

std::vector<std::wstring> SplitStatementWords(const std::wstring& text, wchar_t commentMark) {
    std::vector<std::wstring> words;
    std::wstring word;
    int depth = 0;
    bool quoted = false;
    bool cut = false;
    auto flush = [&]() {
        if (!word.empty() && !cut) {
            const size_t mark = commentMark != 0 ? word.find(commentMark) : std::wstring::npos;
            if (mark != std::wstring::npos) {
                word.resize(mark);
                cut = true;
            }
            if (!word.empty()) words.push_back(word.substr(0, 259));
        }
        word.clear();
    };
    for (const wchar_t raw : text) {
        if (raw == L'\r' || raw == L'\n' || IsBlockEnd(raw) || raw == 0) break;
        const wchar_t c = raw == L'\t' ? L' ' : raw;
        if (c == L'"') quoted = !quoted;
        if (!quoted && c == L'(') ++depth;
        if (!quoted && c == L')' && depth > 0) --depth;
        if (c == L' ' && depth == 0 && !quoted) {
            flush();
            if (cut) break;
            continue;
        }
        word += c;
    }
    flush();
    if (words.size() > 128) words.resize(128);
    return words;
}

namespace {

// Only blanks, tabs, a skip mark with its level, comments and, when allowed, the sequence number
// stand between start and position of one block's text.
bool OnlyBlockStartBefore(const wchar_t* start, const wchar_t* position, bool allowN) {
    const wchar_t open = GetNcKernelSettings().commentOpen, close = GetNcKernelSettings().commentClose;
    const wchar_t* i = start;
    while (i < position) {
        const wchar_t c = *i;
        if (c == L' ' || c == L'\t') {
            ++i;
        } else if (c == L'/') {
            ++i;
            if (i < position && *i >= L'1' && *i <= L'9') ++i;
        } else if (open != 0 && c == open) {
            int depth = 0;
            for (; i < position; ++i) {
                if (*i == open) ++depth;
                if (*i == close && --depth == 0) break;
            }
            if (i >= position) return false;
            ++i;
        } else if (allowN && c == L'N') {
            ++i;
            while (i < position && IsDigitChar(*i))
                ++i;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool IsAtBlockStart(int64_t position, bool allowN) {
    if (position < 0) return false;
    const NcTextBuffer& b = GetNcTextBuffer();
    return OnlyBlockStartBefore(b.Data() + BlockStartOf(position), b.Data() + position, allowN);
}

bool IsAtBlockStartText(const wchar_t* text, bool allowN) {
    const wchar_t* start = text != nullptr ? BlockTextStart(text) : nullptr;
    return start != nullptr && OnlyBlockStartBefore(start, text, allowN);
}

int64_t BlockStartOf(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    int64_t s = std::min(position, b.textEnd);
    while (s > 1 && !IsBlockEnd(b.At(s - 1)) && b.At(s - 1) != 0)
        --s;
    return s < 1 ? 1 : s;
}

int64_t BlockEndOf(int64_t position) {
    const NcTextBuffer& b = GetNcTextBuffer();
    int64_t e = std::max<int64_t>(position, 1);
    while (e < b.textEnd && !IsBlockEnd(b.At(e)))
        ++e;
    return e;
}

int64_t CurrentSiemensBlockPosition() {
    const NcTextBuffer& b = GetNcTextBuffer();
    // A block read ahead for the compensation runs while the interpreter's current block is
    // another: a statement in the program text finds its own block from where it stands.
    if (g_statementText == nullptr || !InBuffer(g_statementText)) return b.currentBlockPos;
    return BlockStartOf(g_statementText - b.Data());
}

void PostSiemensMessage(long code, long origin, const std::wstring& detail) {
    const NcTextBuffer& b = GetNcTextBuffer();
    const int64_t start =
        g_messageBlock >= 0 && g_statementText == nullptr ? g_messageBlock : CurrentSiemensBlockPosition();
    const int64_t end = BlockEndOf(start);
    std::wstring word(b.Data() + start, b.Data() + end);
    if (!detail.empty()) word += L":" + detail.substr(0, 63);
    SetMessageWordText(word);
    PostNcMessage(code, 0, origin, 0);
}

// Whether a name stands at the block start is read from the block itself, so the block need not be
// the buffer's.
void RegisterSiemensLabels(const std::wstring& block, int64_t position, std::vector<SiemensLabel>& headers,
                           std::vector<SiemensLabel>* labels) {
    const wchar_t open = GetNcKernelSettings().commentOpen, close = GetNcKernelSettings().commentClose;
    const wchar_t mark = SiemensCommentMark();
    // The buffer's block-start search stops at a NUL as well: the block starts after the last one.
    size_t start = 0;
    const auto atBlockStart = [&](size_t at, bool allowN) {
        return OnlyBlockStartBefore(block.data() + start, block.data() + at, allowN);
    };
    int depth = 0;
    for (size_t i = 0; i < block.size(); ++i) {
        const wchar_t c = block[i];
        if (c == 0) start = i + 1;
        if (c == mark) break;
        if (open != 0 && c == open) {
            ++depth;
            continue;
        }
        if (depth > 0) {
            if (c == close) --depth;
            continue;
        }
        if (IsProgramPrefix(c) && atBlockStart(i, false)) {
            size_t j = i + 1;
            while (j < block.size() && block[j] != L' ' && block[j] != L'\t' && block[j] != mark)
                ++j;
            // A word that ends in ":" is a label that happens to begin with the prefix.
            if (j > i + 1 && block[j - 1] != L':') {
                headers.push_back({block.substr(i + 1, std::min<size_t>(j - i - 1, 63)), position});
                return;
            }
        }
        if (c != L':') continue;
        size_t k = i;
        while (k > 0 && IsNameChar(block[k - 1]))
            --k;
        const std::wstring name = block.substr(k, i - k);
        if (labels != nullptr && IsLabelName(name) && name != L"ENDLABEL" && atBlockStart(k, true))
            labels->push_back({name, position});
    }
}

void FindSiemensLabels(const wchar_t* text, int64_t end, size_t blockLimit,
                       std::vector<SiemensLabel>& headers, std::vector<SiemensLabel>* labels) {
    headers.clear();
    if (labels != nullptr) labels->clear();
    for (int64_t pos = 1; pos < end;) {
        int64_t blockEnd = pos;
        while (blockEnd < end && !IsBlockEnd(text[blockEnd]))
            ++blockEnd;
        const int64_t cut =
            blockLimit == 0 ? blockEnd : std::min<int64_t>(blockEnd, pos + static_cast<int64_t>(blockLimit));
        RegisterSiemensLabels(std::wstring(text + pos, text + cut), pos, headers, labels);
        pos = blockEnd + 1;
    }
}

void IndexSiemensProgram() {
    SiemensState& s = g_state;
    const NcTextBuffer& b = GetNcTextBuffer();
    if (s.indexedGeneration == b.textGeneration && b.textGeneration >= 0) return;
    s.indexedGeneration = b.textGeneration;
    FindSiemensLabels(b.Data(), b.textEnd, 0, s.headers, &s.labels);
}

int64_t EvaluateSiemens(uint64_t event, wchar_t* text, void* item, uint64_t index, NcAddressGroup* group,
                        NcCommandDef* def, void*) {
    switch (static_cast<int32_t>(static_cast<uint32_t>(event))) {
    case 1:
        SetUp();
        return 0;
    case 0:
        FreeParameters();
        FreeSiemensCycles();
        g_state.labels.clear();
        g_state.headers.clear();
        return 0;
    case -1:
        Reset();
        return 0;
    case 3:
    case 7005:
        if (item != nullptr && index <= 99999) {
            vardats& v = *static_cast<vardats*>(item);
            v.state = 1;
            v.value = GetRParameter(static_cast<long>(index));
        }
        return 0;
    case 6000:
        if (text == nullptr || item == nullptr) return reinterpret_cast<int64_t>(text);
        return reinterpret_cast<int64_t>(Recognize(text, static_cast<NcStatementResult*>(item)));
    case 6002:
        PrepareBlock();
        return 0;
    case 6023:
        RunSiemensModalCall();
        return 0;
    case 6060:
        EndSiemensSubprogram();
        return 0;
    case 6010:
        SetProgramNumber(group);
        return 0;
    case 6062:
        CallByCode(group, def);
        return 0;
    case 6011:
        ReadProgramHead(text);
        return 0;
    case 7001:
        TraceCurrentBlock();
        return 0;
    case 7011:
        ReadOffsetWord(group, item, g_hSource, g_dSource);
        return 0;
    case 7013:
        WorkIndex() = 1;
        return 0;
    case 7014:
        SelectWork(def);
        return 0;
    default:
        return 0;
    }
}

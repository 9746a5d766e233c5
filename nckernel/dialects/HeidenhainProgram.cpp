// Heidenhain TOOL CALL, FN functions and the program-structure statements (LBL, CALL LBL with REP,
// CALL PGM, BEGIN/END PGM, IF ... GOTO LBL).

#include "nckernel/dialects/HeidenhainDialect.h"

#include "nckernel/cnc/CNCFanucBase.h"
#include "nckernel/coords/ChannelState.h"
#include "nckernel/interp/BlockStep.h"
#include "nckernel/interp/NcWordTable.h"
#include "nckernel/interp/ParameterFormula.h"
#include "nckernel/interp/ProgramLabels.h"
#include "nckernel/interp/RunControl.h"
#include "nckernel/machinedef/NcAddressTable.h"
#include "nckernel/motion/LengthComp.h"
#include "nckernel/motion/ToolChange.h"
#include "nckernel/nctext/NcMessageList.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kJoined = 1024;
constexpr int32_t kMaxRepeats = 65534;

int64_t g_jumpsSinceMotion = 0;
int64_t g_jumpsInRun = 0;

bool g_statementRan = false;

// Statements run when their block is read, also when the compensation reads it ahead (the block
// is then used up, as the macro statements of the G-code dialects are); the reset's scan skips them.
bool Executing() {
    return RunMode() != 1205;
}

std::vector<std::wstring> Tokens(const wchar_t* text) {
    std::vector<std::wstring> out;
    std::wistringstream in(text);
    std::wstring t;
    while (in >> t)
        out.push_back(t);
    return out;
}

// A jump without motion counts towards the endless-loop guard; false (run stopped) beyond its limit.
bool CountJump() {
    ++g_jumpsSinceMotion;
    ++g_jumpsInRun;
    const MacroLoopLimits& limits = GetMacroLoopLimits();
    if (g_jumpsSinceMotion <= limits.sinceMotion && g_jumpsInRun <= limits.perRun) return true;
    PostNcMessage(-2523, 0, 0, 0);
    GetRunControlState().stopRequest = 1;
    g_jumpsSinceMotion = g_jumpsInRun = 0;
    return false;
}

// A statement written wrong, reported with its block.
void PostWrittenWrong(int64_t block) {
    SetMessageWord(block >= 0 ? block : CurrentHeidenhainBlockPosition());
    PostNcMessage(kHeidenhainMalformed, 0, 0, 0);
}

void PostMissingLabel(const std::wstring& name, long flags, int64_t blockPosition) {
    if (blockPosition >= 0) SetMessageWord(blockPosition);
    SetMessageWordText(GetMessageWordText() + L":" + name);
    PostNcMessage(-2512, 0, 0, flags);
}

// The REP count of a call, -1 when the call has none. The control writes the count with the
// repeats still to run after a slash ('REP 2/2'), and the number may follow REP directly ('REP2').
// A count written wrong (none, malformed, negative) repeats nothing and is reported with the block.
int32_t RepeatCount(const std::vector<std::wstring>& t, size_t from, int64_t block) {
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i].compare(0, 3, L"REP") != 0) continue;
        std::wstring count = t[i].size() > 3 ? t[i].substr(3) : i + 1 < t.size() ? t[i + 1] : std::wstring();
        count = count.substr(0, count.find(L'/'));
        double v = 0.0;
        int16_t point = 0;
        if (count.empty() || !ReadHeidenhainNumber(count.c_str(), v, point) || !(v >= 0.0)) {
            SetMessageWord(block >= 0 ? block : CurrentHeidenhainBlockPosition());
            PostNcMessage(kHeidenhainMalformed, 0, 0, 0);
            return 0;
        }
        return v > kMaxRepeats ? kMaxRepeats : static_cast<int32_t>(v);
    }
    return -1;
}

// The statement's block for the jumps and calls while it runs; none for a parameter line.
class StatementBlock {
public:
    StatementBlock(int64_t block, int64_t next) {
        HeidenhainProgramState& s = GetHeidenhainProgramState();
        s.block = block;
        s.nextBlock = block >= 0 ? next : -1;
    }
    ~StatementBlock() {
        HeidenhainProgramState& s = GetHeidenhainProgramState();
        s.block = s.nextBlock = -1;
    }
    StatementBlock(const StatementBlock&) = delete;
    StatementBlock& operator=(const StatementBlock&) = delete;
};

void CallLabel(const std::wstring& word, int32_t repeats, int64_t block) {
    if (!CountJump()) return;
    const std::wstring label = HeidenhainLabelKey(word);
    if (ExecHeidenhainLabelJump(kHeidenhainTokenCall, label, repeats) != 0)
        PostMissingLabel(label, 0x4000020, block);
}

} // namespace

void ResetHeidenhainStatements() {
    g_jumpsSinceMotion = g_jumpsInRun = 0;
}

void NoteHeidenhainBlockMotion() {
    if (GetBlockStepState().motionPresent) g_jumpsSinceMotion = 0;
}

bool& HeidenhainStatementRan() {
    return g_statementRan;
}

int ExecHeidenhainFormulaText(const wchar_t* text, int64_t block, int64_t next) {
    if (!Executing() || text == nullptr) return 0;
    const std::vector<std::wstring> t = Tokens(text);
    if (t.empty()) return 0;
    const std::wstring& head = t[0];
    // The end of the program is reached when its block runs, not when it is read ahead.
    if (head == L"END" && RunMode() == 1204) return 0;
    g_statementRan = true;
    const StatementBlock statement(block, next);
    if (head == L"LBL") {
        // "LBL 0" ends a called section; any other label does nothing when reached. A label written
        // wrong is reported: the index holds no section for it, and a section end so written would
        // let the section run on.
        if (t.size() < 2 || IsMalformedHeidenhainLabel(t[1])) {
            SetMessageWord(block >= 0 ? block : CurrentHeidenhainBlockPosition());
            PostNcMessage(kHeidenhainMalformed, 0, 0, 0);
            return 0;
        }
        ExecHeidenhainLabelJump(kHeidenhainTokenLbl, HeidenhainLabelKey(t[1]), 0);
        return 0;
    }
    // A call without its label or program calls nothing, which must not pass unseen.
    if (head == L"CALL" && t.size() < 3) {
        PostWrittenWrong(block);
        return 0;
    }
    if (head == L"CALL" && t.size() > 2 && t[1] == L"LBL") {
        CallLabel(t[2], RepeatCount(t, 3, block), block);
        return 0;
    }
    if (head == L"CALL" && t.size() > 2 && t[1] == L"PGM") {
        if (!CountJump()) return 0;
        if (JumpToLabel(t[2].c_str(), block, GetHeidenhainProgramState().nextBlock) != 0)
            PostMissingLabel(t[2], 0x4000020, block);
        return 0;
    }
    if ((head == L"BEGIN" || head == L"END") && t.size() > 2 && t[1] == L"PGM") {
        ExecHeidenhainProgramBoundary(head == L"BEGIN" ? kHeidenhainTokenBegin : kHeidenhainTokenEnd, t[2]);
        return 0;
    }
    if (head == L"BEGIN" || head == L"END") return 0;
    if (head == L"IF") {
        // IF condition GOTO LBL name
        std::wstring condition;
        size_t i = 1;
        for (; i < t.size() && t[i] != L"GOTO"; ++i)
            condition += t[i] + L" ";
        // A jump without its label is written wrong whatever the condition gives.
        if (i + 2 >= t.size() || t[i + 1] != L"LBL") {
            PostWrittenWrong(block);
            return -1;
        }
        bool ok = false;
        const double v = EvaluateFormula(condition.c_str(), &ok);
        if (!ok) {
            // A condition written wrong, or one that gives no value (a division by zero), is no
            // false condition: the jump it guards is not made unseen.
            SetMessageWord(block >= 0 ? block : CurrentHeidenhainBlockPosition());
            PostNcMessage(-2003, 0, 457, 0);
            return -1;
        }
        if (std::fabs(v) <= 1e-10) return 0;
        if (!CountJump()) return 0;
        const std::wstring label = HeidenhainLabelKey(t[i + 2]);
        if (ExecHeidenhainLabelJump(kHeidenhainTokenGoto, label, 0) != 0) PostMissingLabel(label, 0x4000020, block);
        return 0;
    }
    return ExecuteFormulaStatement(text, 1) == 0 ? 0 : -1;
}

int ExecHeidenhainStatement(int first) {
    wchar_t text[kJoined];
    JoinHeidenhainWords(first, text, kJoined, true);
    return ExecHeidenhainFormulaText(text, CurrentHeidenhainBlockPosition(), NextBlockPosition());
}

int OnHeidenhainStructure(int next) {
    return ExecHeidenhainStatement(next - 1);
}

int ExecHeidenhainFunction(const wchar_t* text) {
    if (text == nullptr) return 0;
    std::wstring number;
    const wchar_t* p = text;
    for (; *p != 0 && *p != L':'; ++p) {
        if (*p == L' ') continue;
        if (number.size() >= 255) return 0;
        number += *p;
    }
    if (*p != L':' || number.empty()) return 0;
    for (wchar_t c : number)
        if (!std::iswdigit(c)) return 0;
    if (number.size() > 2) return 0;
    const int fn = std::stoi(number);
    ++p;
    while (*p == L' ')
        ++p;
    if (fn < 0 || fn > 13) return 0;
    return ExecHeidenhainFormulaText(p, -1, -1);
}

int OnHeidenhainFN(int next) {
    wchar_t text[kJoined];
    JoinHeidenhainWords(next, text, kJoined, false);
    ExecHeidenhainFunction(text);
    return 0;
}

void ResetHeidenhainToolCall() {
    HeidenhainToolCall& c = GetHeidenhainToolCall();
    c = HeidenhainToolCall{};
    c.planeCode = 1100;
    c.axisWord = 58;
}

int OnHeidenhainTOOL(int next) {
    const HeidenhainWordBuffer& b = GetHeidenhainWords();
    HeidenhainState& s = GetHeidenhainState();
    // TOOL DEF and anything else is accepted; a call read ahead is made when its block runs.
    if (next >= b.count || std::wcscmp(b.words[next], L"CALL") != 0 || RunMode() == 1204 || RunMode() == 1205)
        return 0;
    ResetHeidenhainToolCall();
    HeidenhainToolCall& c = GetHeidenhainToolCall();
    double value = 0.0;
    int16_t point = 0;
    // A call written wrong is reported: the program must not run on with another tool, speed or
    // radius than it names, unseen.
    if (!ReadHeidenhainNumber(next + 1 < b.count ? b.words[next + 1] : L"", value, point)) {
        s.blockError = kHeidenhainMalformed;
        PostHeidenhainBlockError();
        return kHeidenhainMalformed;
    }
    c.tool = value;
    c.toolPoint = point;
    c.toolGiven = 1;
    for (int i = next + 2; i < b.count; ++i) {
        const wchar_t* w = b.words[i];
        bool good = true;
        if (std::wcscmp(w, L"X") == 0) {
            c.planeCode = 1102, c.axisWord = 56;
        } else if (std::wcscmp(w, L"Y") == 0) {
            c.planeCode = 1101, c.axisWord = 57;
        } else if (std::wcscmp(w, L"Z") == 0) {
            c.planeCode = 1100, c.axisWord = 58;
        } else if (w[0] == L'D' && w[1] == L'R') {
            good = ReadHeidenhainNumber(w + 2, c.dr, point);
        } else if (w[0] == L'D' && w[1] == L'L') {
            good = ReadHeidenhainNumber(w + 2, c.dl, point);
        } else if (w[0] == L'M' || w[0] == L'S' || w[0] == L'F') {
            double& v = w[0] == L'M' ? c.m : w[0] == L'S' ? c.s : c.f;
            int16_t& given = w[0] == L'M' ? c.mGiven : w[0] == L'S' ? c.sGiven : c.fGiven;
            int16_t& p = w[0] == L'M' ? c.mPoint : w[0] == L'S' ? c.sPoint : c.fPoint;
            good = ReadHeidenhainNumber(w + 1, v, point);
            if (good) given = 1, p = 1;
        }
        if (!good) {
            s.blockError = kHeidenhainMalformed;
            PostHeidenhainBlockError();
            break;
        }
    }
    if (FindHeidenhainProgram(L"TOOLCALL") != nullptr || FindHeidenhainLabel(L"TOOLCALL") != nullptr) {
        if (JumpToLabel(L"TOOLCALL", CurrentHeidenhainBlockPosition(), NextBlockPosition()) == 0) return 0;
        PostMissingLabel(L"TOOLCALL", 0x2000020, CurrentHeidenhainBlockPosition());
        return s.blockError;
    }
    return ExecHeidenhainToolChange();
}

int ExecHeidenhainToolChange() {
    HeidenhainState& s = GetHeidenhainState();
    const HeidenhainToolCall& c = GetHeidenhainToolCall();
    ClearHeidenhainWords();
    OnCmd_LENGTH_COMP_CANCEL(HeidenhainAddress(L'G'), HeidenhainCommand(49));
    s.calledTool = c.tool;
    if (NcWordSlot* t = FreeHeidenhainSlot(L'T')) {
        t->setMark = 1;
        t->value = c.tool;
        t->decimalPoint = c.toolPoint;
        t->orderIndex = 1;
    }
    OnCmd_TOOL_NUMBER(HeidenhainAddress(L'T'), HeidenhainCommand(0));
    OnCmd_CHANGE_TOOL(HeidenhainAddress(L'T'), HeidenhainCommand(0, L"INCALL"));
    ApplyHeidenhainLengthOffset();
    s.toolCalled = std::fabs(c.tool) > 1e-10 ? 1 : 0;
    SelectHeidenhainPlane(c.planeCode);
    s.toolAxisWord = c.axisWord;
    const auto put = [](wchar_t letter, double value, int index) {
        if (NcWordSlot* w = FreeHeidenhainSlot(letter)) {
            w->setMark = 1;
            w->value = value;
            w->decimalPoint = 1;
            w->orderIndex = index;
        }
    };
    if (c.mGiven) put(L'M', c.m, 2);
    if (c.sGiven) put(L'S', c.s, 3);
    if (c.fGiven) {
        put(L'F', c.f, 4);
        ApplyFeedrateWord();
    }
    return RunHeidenhainMSWords();
}

// Calls, returns and DO loops, driven by a small test dialect: M98/M99 through the call dispatcher,
// and "#n=expr", "WHILE[cond]DOn" and "ENDn" through the statement hook. With the test handlers of
// the machine this runs the sample milling program end to end.

#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/interp/CallCommands.h"
#include "nckernel/interp/CallStack.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/KernelStateLock.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcTextSearch.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/support/SampleMillProgram.h"
#include "nckernel/support/TextLineStart.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include "../support/NcKernelTestSupport.h"
#include "TestMachine.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::map<long, double> g_vars;

CallWord WordOf(wchar_t letter) {
    CallWord w;
    if (const NcWordSlot* s = testmachine::Word(letter)) {
        w.present = 1;
        w.value = s->value;
    }
    return w;
}

long g_lastCallResult = 0;
int g_maxDepth = 0;
int g_refusedCalls = 0;

void CallEvent(int event) {
    CallCode code;
    code.letter = L'M';
    code.value = 98;
    if (event == 6021) {
        g_lastCallResult = CallSubprogram(0, 0, code, WordOf(L'P'), WordOf(L'L'));
        g_maxDepth = std::max(g_maxDepth, static_cast<int>(GetCallDepth()));
        if (g_lastCallResult != 0) ++g_refusedCalls;
    } else if (event == 6060) {
        g_lastCallResult = ReturnFromSubprogram();
        CallLevel& level = GetCallStackState().levels[GetCallDepth()];
        if (g_lastCallResult == 0 && level.repeatCount > 1) {
            --level.repeatCount;
            g_lastCallResult = CallSubprogram(2, 0, code, CallWord{}, CallWord{});
        }
    }
}

// The end of the statement: the character before the block end.
wchar_t* StatementEnd(wchar_t* p) {
    while (*p && !IsBlockEnd(*p))
        ++p;
    return p - 1;
}

double Evaluate(const wchar_t* from, const wchar_t* to) {
    MacroExprResult r;
    EvaluateExpressionText(r, from, static_cast<int>(to - from), 1.0, 0);
    return r.value;
}

wchar_t* TestStatement(wchar_t* p, NcStatementResult& r) {
    r.code = 0;
    if (p[0] == L'#') {
        const wchar_t* eq = std::wcschr(p, L'=');
        wchar_t* end = StatementEnd(p);
        if (eq == nullptr || eq > end) return p;
        g_vars[std::wcstol(p + 1, nullptr, 10)] = Evaluate(eq + 1, end + 1);
        r.code = 7;
        return end;
    }
    if (std::wcsncmp(p, L"WHILE", 5) == 0) {
        const wchar_t* open = std::wcschr(p, L'[');
        const wchar_t* close = std::wcsrchr(p, L']');
        const wchar_t* doWord = std::wcsstr(p, L"DO");
        const double n = std::wcstod(doWord + 2, nullptr);
        const bool condition = Evaluate(open, close + 1) != 0.0;
        RecordDoLoop(n);
        SearchSequenceForward(L"END" + std::to_wstring(static_cast<int>(n)));
        if (condition) BeginDoLoop(n);
        r.code = 7;
        return StatementEnd(p);
    }
    if (std::wcsncmp(p, L"GOTO", 4) == 0) {
        if (SeekAddressWord(L'N', std::wcstod(p + 4, nullptr), L"") >= 0) FindOpenDoLoop();
        r.code = 7;
        return StatementEnd(p);
    }
    if (std::wcsncmp(p, L"END", 3) == 0 && p[3] >= L'0' && p[3] <= L'9') {
        EndDoLoop(std::wcstod(p + 3, nullptr));
        r.code = 7;
        return StatementEnd(p);
    }
    return p;
}

struct Emitted {
    int kind;
    double x, y, z; // end point
    double cx, cy;  // arc centre
};
std::vector<Emitted> g_emitted;

void Consumer(int kind, int, int) {
    const double* v = GetMotionBuffer().values.data();
    if (kind == 4) g_emitted.push_back({4, v[0], v[1], v[2], 0, 0});
    if (kind == 5 || kind == 9) g_emitted.push_back({kind, v[0], v[1], v[4], v[2], v[3]});
    if (kind == 63) g_emitted.push_back({63, v[0], 0, 0, 0, 0});
}

// The test dialect: statements (6000), variable reads (3), M98 (6021) and M99 (6060).
int64_t TestEvaluator(uint64_t event, wchar_t* text, void* item, uint64_t index, NcAddressGroup*,
                      NcCommandDef*, void*) {
    switch (event) {
    case 6000:
        return reinterpret_cast<int64_t>(TestStatement(text, *static_cast<NcStatementResult*>(item)));
    case 3: {
        const auto it = g_vars.find(static_cast<long>(static_cast<int64_t>(index)));
        if (it != g_vars.end()) {
            static_cast<vardats*>(item)->state = 1;
            static_cast<vardats*>(item)->value = it->second;
        }
        return 0;
    }
    case 6021:
    case 6060:
        CallEvent(static_cast<int>(event));
        return 0;
    default:
        return 0;
    }
}

int NoOp(NcAddressGroup*, NcCommandDef*) {
    return 0;
}

class CallStackTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        testmachine::Define(L"CALL_SUBPRO_M98", L"M98", OnCmd_CALL_SUBPRO_M98);
        testmachine::Define(L"END_SUBPRO_M99", L"M99", OnCmd_END_SUBPRO_M99);
        testmachine::Define(L"SELECT_WORK54", L"G54", NoOp);
        testmachine::Define(L"PROGRAM_END", L"M02", OnCmd_PROGRAM_END);
        GetNcProgramNaming().pnumAddress = L"O";
        GetMacroExpressionDialect() = MacroExpressionDialect{};
        InstallNumberedVariableExpressionData();
        GetControllerSelection().installedEvaluator = TestEvaluator;
        SetMotionRecordConsumer(Consumer);
        g_vars.clear();
        g_emitted.clear();
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
    }
    void TearDown() override {
        CloseMotionFile();
        GetControllerSelection().installedEvaluator = nullptr;
        SetMotionRecordConsumer(nullptr);
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }

    void Load(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("mill.nc", program)), 0);
        treset_sw(0);
        ResetSubprogramStack();
        ResetTextCursor();
    }
    static long LastCode() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.code : 0;
    }
};

TEST_F(CallStackTest, SampleMillingProgramEndToEnd) {
    Load(samplemill::kEndToEndProgram);
    contexec();
    const std::vector<Emitted> expected = {
        {4, 0, 0, 10, 0, 0},     {4, 0, 0, -1, 0, 0},   {4, 20, 0, -1, 0, 0},  {9, 30, 10, -1, 20, 10},
        {5, 40, 20, -1, 40, 10}, {4, 40, 30, -1, 0, 0}, {4, 40, 25, -1, 0, 0}, {4, 40, 20, -1, 0, 0},
        {4, 35, 20, -1, 0, 0},   {4, 30, 20, -1, 0, 0}, {4, 25, 20, -1, 0, 0}, {4, 25, 20, 10, 0, 0},
        {63, 30, 0, 0, 0, 0}};
    ASSERT_EQ(g_emitted.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_emitted[i].kind, expected[i].kind);
        EXPECT_NEAR(g_emitted[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(g_emitted[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(g_emitted[i].z, expected[i].z, 1e-9);
        EXPECT_NEAR(g_emitted[i].cx, expected[i].cx, 1e-9);
        EXPECT_NEAR(g_emitted[i].cy, expected[i].cy, 1e-9);
    }
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_EQ(GetNcInterpreterState().subprogramNesting, 0);
    // The motion file holds the same records in the same order.
    ASSERT_EQ(mofin_begin(L"", nullptr), 6268);
    mof_records head;
    double values[99];
    std::vector<int> kinds;
    while (mofin_get(&head, values) == 1)
        if (head.kind != 61) kinds.push_back(head.kind);
    std::vector<int> expectedKinds;
    for (const Emitted& e : expected)
        expectedKinds.push_back(e.kind);
    EXPECT_EQ(kinds, expectedKinds);
}

// A load replaces the text the call levels point into: a run stopped inside a subprogram leaves
// nothing of its stack to the next program, whose M99 then ends it as a main program's does.
TEST_F(CallStackTest, LoadingAProgramEmptiesTheCallStack) {
    Load("M98 P2000\nM02\nO2000\nG91 G01 X5. F100\nM00\nG01 X5.\nM99\n");
    contexec();
    ASSERT_EQ(GetCallDepth(), 1) << "stopped inside the subprogram";
    ASSERT_EQ(LoadNcProgram(WriteFile("next.nc", "G90 G01 X1. F100\nM99\nX2.\n")), 0);
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_EQ(GetNcInterpreterState().subprogramNesting, 0);
    EXPECT_EQ(GetCallStackState().levels[0].kind, 0);
    EXPECT_EQ(GetCallStackState().levels[0].returnPosition, CallLevel{}.returnPosition);
    ResetTextCursor();
    g_emitted.clear();
    contexec();
    EXPECT_EQ(g_lastCallResult, 0);
    ASSERT_EQ(g_emitted.size(), 1u);
    EXPECT_EQ(g_emitted[0].x, 1.0);
    EXPECT_EQ(GetNcPositionState().program[0], 1.0);
}

// A file appended to the text drops the macro libraries the levels may return into: the stack goes
// with them, as at a load.
TEST_F(CallStackTest, AppendingAProgramTextEmptiesTheCallStack) {
    Load("M98 P2000\nM02\nO2000\nG91 G01 X5. F100\nM00\nG01 X5.\nM99\n");
    contexec();
    ASSERT_EQ(GetCallDepth(), 1) << "stopped inside the subprogram";
    ASSERT_EQ(LoadProgramText(WriteFile("more.nc", "O3000\nM99\n")), 0);
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_EQ(GetNcInterpreterState().subprogramNesting, 0);
    EXPECT_EQ(GetCallStackState().levels[0].kind, 0);
    EXPECT_EQ(GetCallStackState().levels[0].returnPosition, CallLevel{}.returnPosition);
}

// The program text edited while a call is open (stopped inside the subprogram): the open level's
// return and calling block go with the calling block's text, so the run returns after the call and
// goes on with the block after it, whatever was inserted, deleted or replaced above it.
TEST_F(CallStackTest, AnOpenCallReturnsAfterItsBlockThroughEditsAboveIt) {
    enum Edit { kInsert, kDelete, kReplaceLine };
    const struct {
        const char* what;
        Edit edit;
        int line; // 1 is the call's line
        const wchar_t* text;
    } cases[] = {
        {"line inserted at the top", kInsert, 0, L"G91 G01 Z-1.\n"},
        {"line inserted at the call's line", kInsert, 1, L"G91 G01 Z-1.\n"},
        {"line above deleted", kDelete, 0, nullptr},
        {"line above replaced by a longer one", kReplaceLine, 0, L"G90 G01 X1. F100 (first)"},
        {"line inserted in the subprogram", kInsert, 5, L"G91 G01 Z-1.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("G90 G01 X1. F100\nM98 P2000\nG90 G01 X7.\nM02\nO2000\nG91 G01 Y5.\nM00\nM99\n");
        contexec();
        ASSERT_EQ(GetCallDepth(), 1) << "stopped inside the subprogram";
        const int64_t at = TextLineStart(c.line);
        switch (c.edit) {
        case kInsert:
            ASSERT_TRUE(InsertNcTextChars(at, c.text, static_cast<int64_t>(std::wcslen(c.text))));
            break;
        case kDelete:
            ASSERT_EQ(DeleteNcTextChars(at, TextLineStart(c.line + 1)), 0);
            break;
        case kReplaceLine: {
            // As the editor replaces a line: its text and line end go, the new text with a line end
            // comes in at the line's start.
            ASSERT_EQ(DeleteNcTextChars(at, TextLineStart(c.line + 1)), 0);
            const std::wstring line = std::wstring(c.text) + L"\n";
            ASSERT_TRUE(InsertNcTextChars(at, line.c_str(), static_cast<int64_t>(line.size())));
            break;
        }
        }
        const int calls = g_maxDepth;
        g_emitted.clear();
        contexec();
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_EQ(g_maxDepth, calls);
        // The rest of the subprogram moves nothing; then X7. and the end (kind, x, y).
        std::vector<std::array<double, 3>> got;
        for (const Emitted& e : g_emitted)
            got.push_back({static_cast<double>(e.kind), e.x, e.y});
        EXPECT_EQ(got, (std::vector<std::array<double, 3>>{{4, 7, 5}, {63, 0, 0}}));
    }
}

// The program text edited while a DO loop is open (stopped in its body): its END goes back to the
// WHILE block's text, whatever was inserted, deleted or replaced above the loop or in its body.
TEST_F(CallStackTest, AnOpenLoopGoesBackToItsWhileThroughEdits) {
    const struct {
        const char* what;
        int line; // the line replaced by the text; below 0: a line inserted in front of line -line - 1
        const wchar_t* text; // null: the line is deleted
    } cases[] = {
        {"line inserted at the top", -1, L"G91 G01 Z-1."},
        {"line inserted at the WHILE's line", -3, L"G91 G01 Z-1."},
        {"comment inserted in the body", -6, L"(checked)"},
        {"line above deleted", 1, nullptr},
        {"line above replaced by a longer one", 1, L"G90 G01 X0 Y0 F100 (the start of the part, again)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("#1=0\nG90 G01 X0 Y0 F100 (the start of the part)\nWHILE [#1 LT 2] DO1\nG91 G01 X1.\nM00\n#1=#1+1\n"
             "END1\nG90 G01 Y9.\nM02\n");
        contexec();
        ASSERT_EQ(GetCallStackState().levels[0].doCount, 1) << "stopped in the loop";
        const int64_t at = TextLineStart(c.line >= 0 ? c.line : -c.line - 1);
        if (c.line >= 0) ASSERT_EQ(DeleteNcTextChars(at, TextLineStart(c.line + 1)), 0);
        if (c.text != nullptr) {
            const std::wstring line = std::wstring(c.text) + L"\n";
            ASSERT_TRUE(InsertNcTextChars(at, line.c_str(), static_cast<int64_t>(line.size())));
        }
        // The second pass through the body and its stop, then, without a message, the move after
        // the loop and the end (kind, x, y).
        const long messages = GetMessageTotalCount();
        g_emitted.clear();
        contexec();
        contexec();
        std::vector<std::array<double, 3>> got;
        for (const Emitted& e : g_emitted)
            got.push_back({static_cast<double>(e.kind), e.x, e.y});
        EXPECT_EQ(got, (std::vector<std::array<double, 3>>{{4, 2, 0}, {63, 0, 0}, {4, 2, 9}, {63, 0, 0}}));
        EXPECT_EQ(GetMessageTotalCount(), messages) << LastCode();
    }
}

// The start of the block before a call's block (some controls' calls return after it) goes with its
// text through edits above it: the one in effect, and the one kept for the open call, which is in
// effect again after the return.
TEST_F(CallStackTest, TheBlockBeforeACallKeepsItsMarkThroughEdits) {
    enum Edit { kInsert, kDelete, kReplace };
    const struct {
        const char* what;
        Edit edit;
        int before; // the line of the block before the call, after the edit
    } cases[] = {
        {"line inserted at the top", kInsert, 2},
        {"first line deleted", kDelete, 0},
        {"first line replaced by a longer one", kReplace, 1},
    };
    NcTextBuffer& b = GetNcTextBuffer();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load("G90\nG01 X1. F100\nM98 P2000\nG90 G01 X7.\nM02\nO2000\nG91 G01 Y5.\nM00\nM99\n");
        contexec();
        ASSERT_EQ(GetCallDepth(), 1) << "stopped inside the subprogram";
        b.callReturnMark = GetCallStackState().levels[0].callReturnMark = TextLineStart(1);
        if (c.edit != kInsert) {
            ASSERT_EQ(DeleteNcTextChars(1, TextLineStart(1)), 0);
        }
        const std::wstring line = c.edit == kReplace ? L"G90 G17\n" : L"G91 G01 Z-1.\n";
        if (c.edit != kDelete) {
            ASSERT_TRUE(InsertNcTextChars(1, line.c_str(), static_cast<int64_t>(line.size())));
        }
        EXPECT_EQ(b.callReturnMark, TextLineStart(c.before));
        b.callReturnMark = kNoTextPos;
        contexec();
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_EQ(b.callReturnMark, TextLineStart(c.before));
    }
}

TEST_F(CallStackTest, ThirtyThirdNestedCallIsRefused) {
    Load("M98 P1\nM30\nO1\nM98 P1\nM99\n");
    // The reset scan runs the calls once too; the count is the run's.
    g_maxDepth = 0;
    g_refusedCalls = 0;
    contexec();
    EXPECT_EQ(g_maxDepth, 32);
    EXPECT_EQ(g_refusedCalls, 1);
    EXPECT_EQ(GetCallDepth(), 0); // every level returned, then M30
    EXPECT_EQ(GetRunControlState().programEnd + GetRunControlState().rewindEnd, 1);
    ASSERT_NE(FindMessageBySerial(1), nullptr);
    EXPECT_EQ(FindMessageBySerial(1)->msg.code, -2010);
}

TEST_F(CallStackTest, RepeatWords) {
    Load("M98 P7 L0\nM98 P7 L-1\nM30\nO7\nG91 G01 X1.\nM99\n");
    contexec();
    ASSERT_EQ(g_emitted.size(), 2u); // one move, then the stop
    EXPECT_EQ(g_emitted[0].x, 1);
    // A count below 1 calls nothing, and the refusal names the block: a caller that stops the run on
    // a refused call never stops it without an alarm.
    EXPECT_EQ(g_lastCallResult, -1);
    EXPECT_EQ(GetMessageTotalCount(), 1);
    EXPECT_EQ(LastCode(), -2525);
    EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.word), L"M98 P7 L-1");
}

TEST_F(CallStackTest, ACallIntoATextWithARepeatedProgramNumberNamesTheRepeat) {
    Load("M98 P7\nM30\nO7\nM99\nO7\nM99\n");
    contexec();
    const NcMessageNode* refused = nullptr;
    for (long serial = 1; const NcMessageNode* m = FindMessageBySerial(serial); ++serial)
        if (m->msg.code == -1052) refused = m;
    ASSERT_NE(refused, nullptr);
    // Why the index failed and which program is repeated.
    ASSERT_NE(refused->msg.cause, nullptr);
    EXPECT_EQ(refused->msg.cause->related, -2025);
    EXPECT_EQ(std::wstring(refused->msg.cause->savedText), L"O7");
}

TEST_F(CallStackTest, MissingProgramStopsTheRun) {
    Load("M98 P99\nG01 X1.\nM30\n");
    contexec();
    EXPECT_EQ(LastCode(), -2512);
    EXPECT_TRUE(g_emitted.empty());
}

TEST_F(CallStackTest, ReturnInTheMainProgram) {
    Load("G01 X1.\nM99\nX2.\n");
    contexec();
    EXPECT_EQ(g_lastCallResult, 0); // the start program: the run stops quietly
    EXPECT_EQ(GetNcPositionState().program[0], 1);
    Load("G01 X1.\nM99\nX2.\n");
    GetNcProgramNaming().startNumber = 5; // another start program
    contexec();
    EXPECT_EQ(g_lastCallResult, -1);
    EXPECT_EQ(LastCode(), -2510);
}

// Main programs that end before the subprogram written after them in the same file: a further run
// of either kind executes nothing of the text after the end (neither the subprogram nor the rest of
// a main program left from a call), and only the reset starts the program again from the top.
TEST_F(CallStackTest, ARunAfterTheProgramEndExecutesNothingUntilTheReset) {
    const struct {
        const char* end;
        const char* program;
        bool rewind;
        std::vector<Emitted> run; // what the run up to the end emits
    } cases[] = {
        {"M30", "G90 G01 X10.\nM30\nO1000\nG91 G01 Y-5.\nM99\n", true,
         {{4, 10, 0, 0, 0, 0}, {63, 30, 0, 0, 0, 0}}},
        {"M02", "G90 G01 X10.\nM02\nO1000\nG91 G01 Y-5.\nM99\n", false,
         {{4, 10, 0, 0, 0, 0}, {63, 0, 0, 0, 0, 0}}},
        {"M99", "G90 G01 X10.\nM99\nO1000\nG91 G01 Y-5.\nM99\n", false, {{4, 10, 0, 0, 0, 0}}},
        // The end inside the call: the return after it and the main program's X30. stay unrun.
        {"M30 in a call", "G90 G01 X10.\nM98 P1000\nG90 X30.\nM30\nO1000\nG91 G01 Y-5.\nM30\nM99\n", true,
         {{4, 10, 0, 0, 0, 0}, {4, 10, -5, 0, 0, 0}, {63, 30, 0, 0, 0, 0}}},
    };
    const auto expectRun = [](const std::vector<Emitted>& expected) {
        ASSERT_EQ(g_emitted.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(g_emitted[i].kind, expected[i].kind);
            EXPECT_NEAR(g_emitted[i].x, expected[i].x, 1e-9);
            EXPECT_NEAR(g_emitted[i].y, expected[i].y, 1e-9);
            EXPECT_NEAR(g_emitted[i].z, expected[i].z, 1e-9);
        }
    };
    for (const auto& c : cases) {
        for (const bool single : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.end << (single ? " then single blocks" : " then a run"));
            Load(c.program);
            g_emitted.clear();
            contexec();
            expectRun(c.run);
            const std::vector<double> end(GetNcPositionState().program, GetNcPositionState().program + 3);
            const int depth = GetCallDepth();
            g_emitted.clear();
            for (int i = 0; i < (single ? 4 : 1); ++i)
                single ? blockexec() : contexec();
            EXPECT_TRUE(g_emitted.empty());
            EXPECT_EQ(std::vector<double>(GetNcPositionState().program, GetNcPositionState().program + 3), end);
            EXPECT_EQ(GetCallDepth(), depth);
            EXPECT_EQ(GetNcRunState().RunMode, 0);
            // The rewind end stays until the reset.
            EXPECT_EQ(GetRunControlState().rewindEnd, c.rewind ? 1 : 0);
            // The reset alone brings the run back to the top of the main program.
            treset_sw(0);
            EXPECT_EQ(GetRunControlState().rewindEnd, 0);
            EXPECT_EQ(GetCallDepth(), 0);
            g_emitted.clear();
            contexec();
            expectRun(c.run);
        }
    }
}

// With the hold at the program end, a run after a rewind stop is refused until the reset; a program
// end without rewind is not refused, and runs nothing either.
TEST_F(CallStackTest, HoldAtTheProgramEndRefusesTheRunAfterARewindStop) {
    struct Restore {
        ~Restore() { GetGuiSimSettings().forcedRewindStop = 0; }
    } restore;
    GetGuiSimSettings().forcedRewindStop = 1;
    Load("G90 G01 X10.\nM30\nO1000\nG91 G01 Y-5.\nM99\n");
    contexec();
    for (const long place : {0x85, 0x6e}) {
        SCOPED_TRACE(place);
        g_emitted.clear();
        place == 0x85 ? contexec() : blockexec();
        EXPECT_TRUE(g_emitted.empty());
        ASSERT_NE(GetLastPostedMessage(), nullptr);
        EXPECT_EQ(LastCode(), -3932);
        EXPECT_EQ(GetLastPostedMessage()->msg.origin, 0x2000000 | place);
    }
    treset_sw(0);
    g_emitted.clear();
    blockexec();
    ASSERT_EQ(g_emitted.size(), 1u);
    EXPECT_EQ(g_emitted[0].x, 10);

    Load("G90 G01 X10.\nM02\nO1000\nG91 G01 Y-5.\nM99\n");
    contexec();
    const long messages = GetMessageTotalCount();
    g_emitted.clear();
    contexec();
    blockexec();
    EXPECT_TRUE(g_emitted.empty());
    EXPECT_EQ(GetMessageTotalCount(), messages);
}

// The reset's scan of a program that loops without moving ends by itself, and a thread asking for
// the kernel meanwhile gets it between two of the scan's blocks.
TEST_F(CallStackTest, ScanOfAnEndlessLoopEndsAndHandsTheLockOver) {
    std::atomic<bool> done{false}, seenScan{false};
    std::thread waiter([&] {
        CKernelStateLock& lock = GetKernelStateLock();
        while (!done.load() && !seenScan.load()) {
            lock.Lock();
            if (GetNcRunState().RunMode == 1205) seenScan = true;
            lock.Unlock(false);
            std::this_thread::yield();
        }
    });
    Load("G01 X1\nWHILE [1 LT 2] DO1\nEND1\nM30\n");
    done = true;
    waiter.join();
    EXPECT_TRUE(seenScan.load());
    EXPECT_EQ(GetNcRunState().RunMode, 0);
    EXPECT_EQ(GetKernelStateLock().Depth(), 0);
    EXPECT_FALSE(GetKernelStateLock().IsHeldByCaller());
    // The scan's stop leaves the run free to start.
    EXPECT_EQ(GetRunControlState().stopRequest, 0);
    blockexec();
    EXPECT_EQ(g_emitted.size(), 1u);
}

// A step out of a loop that a GOTO leaves stops after the jump's target block, as the loop's own end
// would; without the step request the run goes on to the end.
TEST_F(CallStackTest, StepOutOfALoopLeftByAJump) {
    for (const bool stepOut : {true, false}) {
        SCOPED_TRACE(stepOut);
        Load("WHILE [1 LT 2] DO1\nGOTO10\nEND1\nG91 G01 X5.\nN10 G91 G01 X1.\nG01 X1.\nM30\n");
        blockexec(); // into the loop
        ASSERT_EQ(GetCallStackState().levels[0].doCount, 1);
        if (stepOut) ASSERT_EQ(SetMacroDebugStepOut(), 1);
        g_emitted.clear();
        contexec();
        EXPECT_EQ(GetCallStackState().levels[0].doCount, 0);
        EXPECT_EQ(g_emitted.size(), stepOut ? 1u : 3u); // one move, or both moves and the stop
        GetMacroDebugStep() = MacroDebugStep{};
    }
}

// A step request left over from before a load or reset does not stop the next run.
TEST_F(CallStackTest, LoadForgetsAStepRequest) {
    Load("G91 G01 X1.\nG01 X1.\nM30\n");
    SetMacroDebugStepOver();
    Load("G91 G01 X1.\nG01 X1.\nM30\n");
    contexec();
    EXPECT_EQ(g_emitted.size(), 3u); // both moves and the stop
    GetMacroDebugStep() = MacroDebugStep{};
}

// A single block that calls into a hidden library runs on to the return; until then the execution
// position stays on the calling block, not on the hidden program's lines.
TEST_F(CallStackTest, HiddenCallKeepsTheExecutionPositionOnTheCallingBlock) {
    const std::wstring library = WriteFile("hidden.nc", "O9001\nG91 G01 X5.\nX6.\nM99\n");
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        ClearMacroLibraries();
        AddMacroLibrary(library, shown);
        Load("G91 G01 X1.\nM98 P9001\nX2.\nM30\n");
        const NcTextBuffer& b = GetNcTextBuffer();
        const std::wstring text(b.Data(), static_cast<size_t>(b.textEnd));
        const NcExecutionPosition& e = GetNcExecutionPosition();
        blockexec();
        EXPECT_FALSE(e.callStopPending);
        blockexec(); // the call
        ASSERT_EQ(GetCallDepth(), 1);
        EXPECT_EQ(e.callStopPending, !shown);
        if (!shown) {
            EXPECT_EQ(e.callStopPos, static_cast<int64_t>(text.find(L"M98")));
        }
        blockexec();
        EXPECT_EQ(e.callStopPending, !shown);
        contexec(); // hidden: stops at the return; shown: runs to the end
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_FALSE(e.callStopPending);
    }
    ClearMacroLibraries();
}

// A program of a macro library runs when it is called; the main program that runs on to the end of
// its own text stops there and does not run into the libraries.
TEST_F(CallStackTest, MacroLibraryProgramsRunOnlyWhenCalled) {
    const std::wstring library = WriteFile("library.nc", "O9001\nG91 G01 X5.\nM99\n");
    const struct {
        const char* program;
        std::vector<double> xs;
    } cases[] = {
        {"M98 P9001\nG91 G01 X1.\nM30\n", {5, 6, 30}},
        {"G91 G01 X1.\n", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMacroLibraries();
        AddMacroLibrary(library, true);
        Load(c.program);
        g_emitted.clear();
        contexec();
        std::vector<double> xs;
        for (const Emitted& e : g_emitted)
            xs.push_back(e.x);
        EXPECT_EQ(xs, c.xs); // the stop record carries its value 30 as x
        EXPECT_EQ(GetCallDepth(), 0);
    }
    ClearMacroLibraries();
}

TEST_F(CallStackTest, DoLoopNestingErrors) {
    Load("WHILE [1 LT 2] DO1\nWHILE [1 LT 2] DO1\nEND1\nEND1\nM30\n");
    blockexec();
    blockexec();
    EXPECT_EQ(LastCode(), -2522);
    GetCallStackState().levels[0].doCount = 0;
    Load("WHILE [1 LT 2] DO1\nEND2\nM30\n");
    blockexec();
    EXPECT_EQ(GetCallStackState().levels[0].doCount, 1);
    blockexec();
    EXPECT_EQ(LastCode(), -2521);
    EXPECT_EQ(GetCallStackState().levels[0].doCount, 0);
    Load("WHILE[1LT2]DO1\nWHILE[1LT2]DO2\nWHILE[1LT2]DO3\nWHILE[1LT2]DO4\nWHILE[1LT2]DO5\nWHILE[1LT2]DO6\n"
         "END6\nEND5\nEND4\nEND3\nEND2\nEND1\nM30\n");
    for (int i = 0; i < 6; ++i)
        blockexec();
    EXPECT_EQ(LastCode(), -2505);
    EXPECT_EQ(GetCallStackState().levels[0].doCount, 5);
}

TEST_F(CallStackTest, RefusedAlternativeCallsReportAndKeepTheCountInStep) {
    Load("M30\nO3\nM99\n");
    CallStackState& s = GetCallStackState();
    NcInterpreterState& in = GetNcInterpreterState();
    s.totalLimit = 1;
    CallCode code;
    CallWord program;
    program.present = 1;
    program.value = 3;
    EXPECT_EQ(CallSubprogramAlt(0, 0, code, program, CallWord{}), 0);
    EXPECT_EQ(in.macroNesting, 1);
    EXPECT_EQ(CallSubprogramAlt(0, 0, code, program, CallWord{}), -1);
    EXPECT_EQ(LastCode(), -2010);
    EXPECT_EQ(ReturnFromSubprogram(), 0);
    EXPECT_EQ(in.macroNesting, 0);
    EXPECT_EQ(in.localSaveCount, 0);
    s.totalLimit = 32;
}

// The machine file's CALLNESTLIMIT bounds the depth, and with a warning depth the subprogram and
// the macro nesting each (limit 10, depth 4: four subprogram levels, six macro levels).
TEST_F(CallStackTest, NestingLimitsOfTheMachineFile) {
    struct Case {
        int32_t limit, warningDepth, margin;
        int kind;
        int calls;
        long code;
    } cases[] = {
        {32, 999999, 999999, 0, 32, -2010},
        {10, 4, 6, 0, 4, -2012},
        {10, 4, 6, 1, 6, -2014},
        {3, 999999, 999999, 0, 3, -2010},
        {3, 999999, 999999, 1, 3, -2010},
    };
    NcMachineSettings& m = GetNcMachineSettings();
    const int32_t saved[3] = {m.callNestLimit, m.callWarningDepth, m.callWarningMargin};
    CallWord program;
    program.present = 1;
    program.value = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " " << c.warningDepth << " kind " << c.kind);
        m.callNestLimit = c.limit;
        m.callWarningDepth = c.warningDepth;
        m.callWarningMargin = c.margin;
        Load("M30\nO3\nM99\n");
        int calls = 0;
        while (calls <= kCallLevels && CallSubprogram(c.kind, 0, CallCode{}, program, CallWord{}) == 0)
            ++calls;
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(LastCode(), c.code);
        EXPECT_EQ(GetCallDepth(), c.calls);
    }
    m.callNestLimit = saved[0];
    m.callWarningDepth = saved[1];
    m.callWarningMargin = saved[2];
}

TEST_F(CallStackTest, CallCodesOnTheStack) {
    CallStackState& s = GetCallStackState();
    CallCode g100{100, L'G', 0};
    EXPECT_EQ(IsMacroCallActive(g100), 0); // depth 0
    GetNcInterpreterState().callDepth = 1;
    s.levels[0].code = g100;
    EXPECT_EQ(IsMacroCallActive(g100), 0); // on the stack
    CallCode m6{6, L'M', 0};
    EXPECT_EQ(IsMacroCallActive(m6), 0);
    // The machine file's GMP switch lets a G and an M code call inside each other.
    machineSwitches[3] = 1;
    EXPECT_EQ(IsMacroCallActive(m6), 1);
    EXPECT_EQ(IsCallNestable(m6), 1);
    EXPECT_EQ(IsMacroCallActive(CallCode{101, L'G', 0}), 0);
    machineSwitches[3] = 0;
    EXPECT_EQ(IsCallNestable(m6), 0);
    // The record's own view: the innermost call's nesting word, or just whether the code is free.
    EXPECT_EQ(CallRecord::IsActiveOnStack(g100), 0);
    EXPECT_EQ(CallRecord::IsActiveOnStack2(g100), 0);
    EXPECT_EQ(CallRecord::IsActiveOnStack(m6), 0);
    EXPECT_EQ(CallRecord::IsActiveOnStack2(m6), 1);
    s.levels[0].nestedCodeCalls = 3;
    EXPECT_EQ(CallRecord::IsActiveOnStack(m6), 3);
    EXPECT_EQ(CallRecord::IsActiveOnStack(CallCode{100.00000000001, L'G', 0}), 0); // within 1e-10
    s.levels[0].nestedCodeCalls = 0;
    GetNcInterpreterState().callDepth = 0;
    EXPECT_EQ(CallRecord::IsActiveOnStack2(m6), 0);
    GetNcInterpreterState().callDepth = 1;
    ResetSubprogramStack();
    ClearCallCodes();
    ASSERT_TRUE(AddCallCodeBand(L'G', 100, 199, L'O', 9100));
    EXPECT_EQ(FindCodeValue(L'G', 100), 0);
    EXPECT_STREQ(GetCallCode(0)->program, L"O9100");
    EXPECT_EQ(FindCodeValue(L'G', 99), -1);
    ClearCallCodes();
}

} // namespace

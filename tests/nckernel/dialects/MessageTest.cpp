// Messages of the macro statements, the alarm variable, the print statement and the faults that stop
// a run instead of hanging or running text as words.

#include "nckernel/support/FanucProgramKernel.h"

#include "nckernel/cnc/OffsetTables.h"

namespace {

// A program and the print messages it leaves, with no alarm.
struct PrintCase {
    const char* program;
    std::vector<std::wstring> texts;
};

class MessageTest : public FanucProgramKernel {
protected:
    template <size_t N>
    void ExpectPrinted(const PrintCase (&cases)[N]) {
        for (const PrintCase& c : cases) {
            SCOPED_TRACE(c.program);
            ClearMessageList(0);
            Select(L"FANUC_CNC");
            Run(c.program);
            EXPECT_EQ(Texts(), c.texts);
            EXPECT_TRUE(Codes().empty());
        }
    }
};

struct Posted {
    long code;
    long origin;
};

std::vector<Posted> Alarms() {
    std::vector<Posted> out;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code != 0) out.push_back({n->msg.code, n->msg.origin});
    return out;
}

TEST_F(MessageTest, MissingGotoTargetCarriesTheMembersOrigin) {
    struct Case {
        const wchar_t* row;
        long origin;
    } cases[] = {
        {L"FANUC_0M", 28}, {L"FANUC_CNC", 29}, {L"FANUC_16M", 26}, {L"FANUC_CNCEX", 30}, {L"FANUC_T", 31}};
    for (const Case& c : cases) {
        ClearMessageList(0);
        Select(c.row);
        Run("GOTO99\nG01 X1.\nM30\n");
        const std::vector<Posted> alarms = Alarms();
        ASSERT_EQ(alarms.size(), 1u) << c.row;
        EXPECT_EQ(alarms[0].code, -2516);
        EXPECT_EQ(alarms[0].origin, c.origin); // shown as [E:-2516, F:<origin>, I:0]
    }
}

TEST_F(MessageTest, StatementFaultsTable) {
    struct Case {
        const char* program;
        std::vector<long> codes;
    } cases[] = {
        {"IF[1]X10.\nM30\n", {-2532}},
        {"DO1\nEND2\nM30\nEND1\n", {-2521, -2520}},
        {"WHILE[1]DO1\nM30\n", {-2519}},
        // The rest of the statement is read as words, as the block step reads any text.
        {"[1]=5\nM30\n", {-2506, -2003}},
    };
    for (const Case& c : cases) {
        ClearMessageList(0);
        Select(L"FANUC_CNC");
        Run(c.program);
        EXPECT_EQ(Codes(), c.codes) << c.program;
    }
}

TEST_F(MessageTest, AlarmVariableStopsTheRunOnce) {
    Select(L"FANUC_CNC");
    Run("#3000=1\nG01 X5.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_EQ(Var(3000).value, 0);
    EXPECT_TRUE(Moved().empty());
}

// The reset's totals pre-run ends at the program's alarm, on the evaluators as on the controller
// object: the length it measures stops there, and the flag that ended it is cleared again.
TEST_F(MessageTest, AlarmVariableEndsTheResetsPreRun) {
    for (const wchar_t* row : {L"FANUC_CNC", L"MELDAS_M"}) {
        for (const int classic : {1, 0}) {
            SCOPED_TRACE(classic);
            SCOPED_TRACE(row);
            Select(row, classic);
            ClearMessageList(0);
            Run("G01 X2. F100.\n#3000=1\nG01 X50.\nM30\n");
            EXPECT_NEAR(GetRunControlState().progressTotal, 2.0, 1e-9);
            EXPECT_EQ(GetNcRunState().PreRunAbort, 0);
            EXPECT_EQ(Codes(), std::vector<long>{-2099}) << "the pre-run is silent; the run posts once";
        }
    }
}

// On the controller object too: only a value that is not zero raises the alarm, which quotes the
// block that wrote it, whatever the size of the value.
TEST_F(MessageTest, AlarmVariableOnTheControllerObject) {
    const std::string huge = "#1=99999999*99999999\n#1=#1*#1\n#1=#1*#1\n#1=#1*#1\n#1=#1*#1\n"; // 1e256
    const struct {
        const char* name;
        std::string program;
        const wchar_t* block;
        bool alarm;
    } cases[] = {
        {"zero", "#3000=0\nG01 X5.\nM30\n", nullptr, false},
        {"vacant", "#3000=#33\nG01 X5.\nM30\n", nullptr, false},
        {"one", "#3000=1\nG01 X5.\nM30\n", L"#3000=1", true},
        {"huge", huge + "#3000=#1\nG01 X5.\nM30\n", L"#3000=#1", true},
        {"huge negative", huge + "#3000=-#1\nG01 X5.\nM30\n", L"#3000=-#1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Select(L"FANUC_CNC", 0);
        ASSERT_NE(GetActiveCnc(), nullptr);
        ClearMessageList(0);
        Moved().clear();
        Run(c.program);
        if (!c.alarm) {
            EXPECT_TRUE(Codes().empty());
            EXPECT_EQ(Moved().size(), 1u);
            continue;
        }
        ASSERT_EQ(Codes(), std::vector<long>{-2099});
        EXPECT_NE(std::wstring(FindMessageBySerial(1)->msg.word).find(c.block), std::wstring::npos)
            << std::wstring(FindMessageBySerial(1)->msg.word).c_str();
        EXPECT_EQ(Var(3000).value, 0);
        EXPECT_TRUE(Moved().empty());
    }
}

// An alarm quotes the block that raised it, not the one the reader has already moved on to.
TEST_F(MessageTest, AlarmsQuoteTheirOwnBlock) {
    const std::string longStatement = "#1=1" + std::string(520, '+') + "1";
    const struct {
        const wchar_t* row;
        int classic;
    } roads[] = {{L"FANUC_16M", 0}, {L"FANUC_CNC", 1}, {L"FANUC_CNC", 0}};
    const std::string blocks[] = {"#3000=7", "G10L11P99999R1.", "WHILE[1]DO1", "END1", longStatement};
    for (const auto& road : roads) {
        for (const std::string& block : blocks) {
            SCOPED_TRACE(block.substr(0, 20));
            Select(road.row, road.classic);
            ClearMessageList(0);
            Run(block + "\nG01 X1.\nM30\n");
            const std::wstring expected(block.begin(), block.end());
            int quoted = 0;
            for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s) {
                if (n->msg.code == 0 || n->msg.word[0] == 0) continue;
                ++quoted;
                EXPECT_EQ(std::wstring(n->msg.word).rfind(expected.substr(0, 20), 0), 0u)
                    << n->msg.code << " " << std::wstring(n->msg.word).substr(0, 40).c_str();
            }
            EXPECT_GT(quoted, 0);
        }
    }
}

TEST_F(MessageTest, SixteenMQuotesTheAlarmValue) {
    Select(L"FANUC_16M");
    Run("#3000=7\nM30\n");
    ASSERT_EQ(Codes(), std::vector<long>{-2099});
    EXPECT_NE(std::wstring(FindMessageBySerial(1)->msg.word).find(L":#3000=7.000000"), std::wstring::npos);
}

TEST_F(MessageTest, PrintWritesTextAndValues) {
    Select(L"FANUC_CNC");
    Run("#101=2.5\nENPRINT X= #101\nM30\n");
    EXPECT_EQ(Texts(), (std::vector<std::wstring>{L" X=", L" 2.5000", L"\n"}));
}

// Each print item is a message of its own; #S takes a count that may be an expression.
TEST_F(MessageTest, PrintItemsByForm) {
    const PrintCase cases[] = {
        {"ENPRINT #S2 A\nM30\n", {L"  ", L"  ", L" A", L"\n"}},
        {"#1=3\nENPRINT #S#1\nM30\n", {L"  ", L"  ", L"  ", L"\n"}},
        {"ENPRINT #S[1+1] B\nM30\n", {L"  ", L"  ", L" B", L"\n"}},
        {"#101=2.6\nENPRINT #D101\nM30\n", {L"3", L"\n"}},
        {"ENPRINT #X1 B\nM30\n", {L" B", L"\n"}},
        {"ENPRINT [#1+1] #1\nM30\n", {L" 1.0000", L" <null>", L"\n"}},
        {"ENPRINT A #C B\nM30\n", {L" A"}},
        {"ENPRINT\nM30\n", {L"\n"}},
    };
    ExpectPrinted(cases);
}

// The items are the words of a line: tabs separate them as blanks do, double quotes group a text
// with its blanks and are left out of it. A comment is the program's text like any other item.
TEST_F(MessageTest, PrintItemsAreLineWords) {
    const PrintCase cases[] = {
        {"#101=2.5\nENPRINT \"TOOL LIFE\" #101\nM30\n", {L" TOOL LIFE", L" 2.5000", L"\n"}},
        {"ENPRINT A\tB\nM30\n", {L" A", L" B", L"\n"}},
        {"ENPRINT \"A\"B\nM30\n", {L" A", L" B", L"\n"}},
        {"ENPRINT \"X = \" #C\nM30\n", {L" X = "}},
        {"ENPRINT A (NOTE)\nM30\n", {L" A", L" (NOTE)", L"\n"}},
    };
    ExpectPrinted(cases);
}

// The warning shows everything after the keyword as the program wrote it, a comment included.
TEST_F(MessageTest, WarningShowsTheWholeArgument) {
    Select(L"FANUC_CNC");
    Run("ENWARNING CHECK (T5) TOOL\nM30\n");
    ASSERT_EQ(Codes(), std::vector<long>{-2001});
    EXPECT_EQ(std::wstring(FindMessageBySerial(1)->msg.word), L" CHECK (T5) TOOL");
}

TEST_F(MessageTest, OverlongStatementEndsItsBlock) {
    Select(L"FANUC_CNC");
    std::string block = "#1=1";
    while (block.size() < 520)
        block += "+0";
    Run(block + "X7.\nG01 X1.\nM30\n");
    EXPECT_EQ(Codes(), std::vector<long>{-2506});
    EXPECT_EQ(Var(1).state, 0); // nothing of the statement ran
    EXPECT_EQ(Moved(), (std::vector<std::pair<double, double>>{{1, 0}}));
}

TEST_F(MessageTest, EndlessLoopStopsTheRun) {
    GetMacroLoopLimits().sinceMotion = 1000;
    for (const char* program :
         {"WHILE[1]DO1\nEND1\nM30\n", "N1 #1=1\nGOTO1\nM30\n", "N1 M98 P7\nM30\nO7\nM99 P1\n"}) {
        ClearMessageList(0);
        Select(L"FANUC_16M");
        Run(program);
        EXPECT_EQ(Codes(), std::vector<long>{-2523}) << program;
    }
}

} // namespace

namespace {

using RangeTest = FanucProgramKernel;

// Counts and targets no counter holds are refused with an alarm, never converted (the sanitizer
// build catches a conversion).
TEST_F(RangeTest, HugeCountsAndTargetsAreRefused) {
    for (const char* program : {"M98 P21 L[1.E20]\nM30\nO21\nM99\n", "M98 P21\nM30\nO21\n#1=1.E20\nM99 L#1\n",
                                "#1=1.E30\nGOTO#1\nM30\n", "M98 P[1.E30]\nM30\n"}) {
        ClearMessageList(0);
        Select(L"FANUC_CNC");
        Run(program);
        EXPECT_FALSE(Codes().empty()) << program;
    }
}

TEST_F(RangeTest, SevenMSignsCancelAndDigitsSaturate) {
    Select(L"FANUC_7M");
    Run("R21000000000000000000000000000000000000000000000000\nR32\nG01 X-R-3\nM30\n");
    EXPECT_DOUBLE_EQ(GetMacroVariableStorage().dialect200[2].value, 1e48);
    ASSERT_EQ(Moved().size(), 1u);
    EXPECT_NEAR(Moved()[0].first, 0.002, 1e-12); // -R-3 reads R3 itself
}

} // namespace

namespace {

using LoopGuardTest = FanucProgramKernel;

// A long loop that moves is no endless loop, on members with and without the block-done event.
TEST_F(LoopGuardTest, MovingLoopsRunToTheirEnd) {
    GetMacroLoopLimits().sinceMotion = 50;
    for (const wchar_t* row : {L"FANUC_16M", L"FANUC_CNC", L"FANUC_0M"}) {
        ClearMessageList(0);
        Moved().clear();
        Select(row);
        Run("#1=0\nWHILE[#1LT200]DO1\nG01 X[#1]\n#1=#1+1\nEND1\nM30\n");
        EXPECT_TRUE(Codes().empty()) << row;
        EXPECT_EQ(Moved().size(), 200u) << row;
    }
}

using ExtendedTest = FanucProgramKernel;

TEST_F(ExtendedTest, ThirtyISwitchesItsExtendedVariables) {
    Select(L"FANUC30i");
    Run("#20005=3\n#8570=1\n#20006=4\n#8001=2\nM30\n");
    EXPECT_EQ(Var(20005).state, 1); // read once switched on
    EXPECT_EQ(Var(20005).value, 0); // written while off: nothing stored
    EXPECT_EQ(Var(20006).value, 4);
    EXPECT_EQ(Var(8001).value, 2);
    Select(L"FANUC_CNC");
    EXPECT_EQ(Var(20006).state, 0);
}

// On the controller object the switch makes #10000-#29999 P-code variables in front of the tool
// offsets; a reset sets them back to 0 and keeps the switch.
TEST_F(ExtendedTest, ThirtyIObjectPutsPcodeVariablesBeforeTheOffsets) {
    Select(L"FANUC30i", 0);
    ASSERT_NE(GetActiveCnc(), nullptr);
    Run("#8570=1\n#10001=3\n#20000=7\n#8570=0\n#10001=5\n#8570=1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(10001).value, 3);
    EXPECT_EQ(Var(20000).value, 7);
    EXPECT_EQ(LengthOffsetTable().geometry[0], 5);
    CncResetDialect();
    EXPECT_EQ(Var(8570).value, 1);
    EXPECT_EQ(Var(10001).state, 1);
    EXPECT_EQ(Var(10001).value, 0);
    // FANUC_CNC has no switch variable: the write is dropped without a message.
    Select(L"FANUC_CNC", 0);
    ClearMessageList(0);
    Run("#8570=1\nM30\n");
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(Var(8570).state, 0);
}

} // namespace

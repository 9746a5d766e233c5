// The macro expression engine of the numbered-variable dialects: precedence, signs, brackets,
// functions, relational words, variables, and the faults that must never leave a NaN or infinity.

#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/MacroExpression.h"
#include "nckernel/interp/MacroExpressionNodes.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/machinedef/MachineSwitches.h"

#include "../support/NcKernelTestSupport.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <string>

namespace {

std::map<long, double> g_macroVars;

// A dialect that only answers variable reads (event 3) from the table.
int64_t ReadTestVariable(uint64_t event, wchar_t*, void* item, uint64_t index, NcAddressGroup*, NcCommandDef*,
                         void*) {
    if (event != 3) return 0;
    const auto it = g_macroVars.find(static_cast<long>(static_cast<int64_t>(index)));
    if (it == g_macroVars.end()) return 0;
    vardats& record = *static_cast<vardats*>(item);
    record.state = 1;
    record.value = it->second;
    record.attribute = it->second == std::trunc(it->second) ? 1 : 0;
    return 0;
}

class MacroExpressionTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetMacroExpressionDialect() = MacroExpressionDialect{};
        InstallNumberedVariableExpressionData();
        GetControllerSelection().installedEvaluator = ReadTestVariable;
        g_macroVars = {{2, 2.0}, {3, 7.0}, {5, 0.0}};
        ResetMachineSwitches();
    }
    void TearDown() override {
        ResetMachineSwitches();
        GetControllerSelection().installedEvaluator = nullptr;
        NcKernelTest::TearDown();
    }

    static MacroExprResult Eval(const std::wstring& text, double unit = 1.0) {
        MacroExprResult r;
        EvaluateExpressionText(r, text.c_str(), static_cast<int>(text.size()), unit, 0);
        return r;
    }
    static long LastCode() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.code : 0;
    }
    // Searches the messages since the list was last built, newest first.
    static bool WasPosted(long code, long origin) {
        const NcMessageNode* last = GetLastPostedMessage();
        for (long serial = last ? last->serial : -1; serial >= 0; --serial) {
            const NcMessageNode* n = FindMessageBySerial(serial);
            if (!n) break;
            if (n->msg.code == code && n->msg.origin == origin) return true;
        }
        return false;
    }
    static long LastOrigin() {
        const NcMessageNode* n = GetLastPostedMessage();
        return n ? n->msg.origin : 0;
    }
};

TEST_F(MacroExpressionTest, ValuesOfWellFormedExpressions) {
    const struct {
        const wchar_t* text;
        double value;
        double unit;
    } cases[] = {
        {L"1+2*3", 7, 1},
        {L"-2*3", -6, 1},
        {L"2*3-4/2", 4, 1},
        {L"10-2-3", 5, 1},
        {L"[1+2]*3", 9, 1},
        {L"SIN[30]", 0.5, 1},
        {L"ATAN[1,1]", 45, 1},
        {L"ATAN[1]/[1]", 45, 1},
        {L"ATAN[-1]/[-1]", -135, 1},
        {L"BCD[123]", 291, 1},
        {L"BIN[291]", 123, 1},
        {L"ROUND[1.25]", 1.5, 0.5},
        {L"ROUND[-1.25]", -1.5, 0.5},
        {L"ROUND[1.2]", 1.0, 0.5},
        {L"FIX[-2.7]", -2, 1},
        {L"FUP[-2.2]", -3, 1},
        {L"7 MOD 3", 1, 1},
        {L"5 AND 3", 1, 1},
        {L"5 OR 2", 7, 1},
        {L"6 XOR 3", 5, 1},
        {L"#3*2", 14, 1},
        {L"#[#2+1]", 7, 1},
        {L"1+ 2", 3, 1},
        {L"3 GT 2", 1, 1},
        {L"2 GE 2.00000000001", 1, 1},
        {L"ABS[-3]+SQRT[16]", 7, 1},
        {L"ACOS[0]", 90, 1},
        {L"ASIN[1]", 90, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text, c.unit);
        EXPECT_EQ(r.error, 0);
        EXPECT_NEAR(r.value, c.value, 1e-9);
    }
}

TEST_F(MacroExpressionTest, AResultIsWholeOnlyWhenItsOperandsAndItsValueAre) {
    // A word filled from a whole result counts as written without a decimal point.
    const struct {
        const wchar_t* text;
        int16_t integerFlag;
    } cases[] = {
        {L"6/2", 1}, {L"7/2", 0}, {L"1+2", 1}, {L"#3*2", 1}, {L"7 MOD 2", 1},
        {L"1.5+1.5", 0}, {L"3*0.5", 0}, {L"1/3", 0}, {L"-7/2", 0}, {L"#3/#2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.integerFlag, c.integerFlag);
    }
}

// The 0..360 ranges of ASIN, ACOS and the two-argument ATAN are machine switches 0, 1 and 2 (ATN);
// with a switch off the results keep the sign of the plain functions. One-argument ATAN never moves.
TEST_F(MacroExpressionTest, ArcFunctionRangesFollowTheMachineSwitches) {
    const struct {
        int switchSlot; // -1: all off
        const wchar_t* text;
        double value;
    } cases[] = {
        {-1, L"ATAN[1]/[1]", 45},    {-1, L"ATAN[1]/[-1]", 135}, {-1, L"ATAN[-1]/[-1]", -135},
        {-1, L"ATAN[-1]/[1]", -45},  {-1, L"ATAN[-1,-1]", -135}, {-1, L"ASIN[-0.5]", -30},
        {2, L"ATAN[1]/[1]", 45},     {2, L"ATAN[1]/[-1]", 135},  {2, L"ATAN[-1]/[-1]", 225},
        {2, L"ATAN[-1]/[1]", 315},   {2, L"ATAN[-1,-1]", 225},   {2, L"ATAN[0]/[1]", 0},
        {2, L"ATAN[-1]", -45},       {2, L"ASIN[-0.5]", -30},    {0, L"ASIN[-0.5]", 330},
        {0, L"ATAN[-1]/[-1]", -135}, {1, L"ACOS[-0.5]", 120},    {1, L"ASIN[-0.5]", -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " switch " +
                     std::to_string(c.switchSlot));
        ResetMachineSwitches();
        if (c.switchSlot >= 0) machineSwitches[c.switchSlot] = 1;
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, 0);
        EXPECT_NEAR(r.value, c.value, 1e-9);
    }
}

// The ATAN of code 25 (ATAN[a/b]) keeps the sign of atan2 whatever the ATN switch says: the switch
// is the range of the ATAN of code 6 only.
TEST_F(MacroExpressionTest, InlineArcTangentIgnoresTheRangeSwitch) {
    static const MacroWordEntry kFunctions[] = {{L"ATAN", 4, 79 * 256 + 25, 0}, {nullptr, 0, 0, 0}};
    GetMacroExpressionDialect().functions = kFunctions;
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {{L"ATAN[-1/-1]", -135}, {L"ATAN[-1/1]", -45}, {L"ATAN[1/-1]", 135}, {L"ATAN[-1]", -45}};
    for (const int on : {0, 1}) {
        machineSwitches[2] = static_cast<uint16_t>(on);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)) + " ATN " + std::to_string(on));
            const MacroExprResult r = Eval(c.text);
            EXPECT_EQ(r.error, 0);
            EXPECT_NEAR(r.value, c.value, 1e-9);
        }
    }
}

// An indirect number rounds half away from zero to the variable it names; one that rounds below 0
// names no variable and fails the statement with -2506, where a read of #0 or #-1 would pass as vacant.
TEST_F(MacroExpressionTest, IndirectVariableNumbers) {
    g_macroVars[0] = 4.0; // a dialect that answered #0 and #-1 must still not be asked for #-1
    g_macroVars[-1] = 9.0;
    const struct {
        const wchar_t* text;
        int error;
        double value;
        int variable;
    } cases[] = {
        {L"#[1.5]", 0, 2, 2},     {L"#[2.5]", 0, 7, 3},      {L"#[2.4]", 0, 2, 2},
        {L"#[-0.4]", 0, 4, 0},    {L"#[-1]", -90, 0, -1},    {L"#[-2]", -90, 0, -1},
        {L"#[-0.5]", -90, 0, -1}, {L"#[1-2]+1", -90, 0, -1}, {L"1+#[3-5]", -90, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        FreeMessageList();
        ASSERT_EQ(InitMessageList(), 0);
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, c.error);
        if (c.error == 0) {
            EXPECT_NEAR(r.value, c.value, 1e-12);
            EXPECT_EQ(r.variableNumber, c.variable);
        } else {
            EXPECT_TRUE(WasPosted(-2506, 150 | 1 << 24));
        }
    }
}

TEST_F(MacroExpressionTest, ParseErrorsOfTheStateTable) {
    const struct {
        const wchar_t* text;
        int error;
    } cases[] = {{L"2*-3", -8}, {L"1+*2", -5},   {L"*2", -14},
                 {L"1++2", -4}, {L"1*2+*3", -5}, {L"1+2*-3", -11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.value, 0.0);
        EXPECT_EQ(LastCode(), -2506);
    }
}

TEST_F(MacroExpressionTest, BracketErrors) {
    EXPECT_EQ(Eval(L"[1+2]]").error, -1);
    EXPECT_EQ(LastCode(), -2502);
    EXPECT_EQ(LastOrigin(), 148 | 1 << 24);
    EXPECT_EQ(Eval(L"[[1+2]").error, -1);
    EXPECT_EQ(LastOrigin(), 148 | 2 << 24);
}

// Results that have no finite value are errors, never values.
TEST_F(MacroExpressionTest, NoNanOrInfinityLeaves) {
    const struct {
        const wchar_t* text;
        long message;
    } cases[] = {{L"2/0", -2504},       {L"5 MOD 0", -2504}, {L"LN[0]", -2513},
                 {L"LN[-1]", -2513},    {L"ASIN[2]", -2513}, {L"ACOS[-1.5]", -2513},
                 {L"EXP[1000]", -2513}, {L"1/#7", -2504},    {L"TAN[90]*1E300", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text);
        EXPECT_TRUE(std::isfinite(r.value));
        if (c.message != 0) {
            EXPECT_EQ(r.error, -90);
            EXPECT_EQ(r.value, 0.0);
        }
    }
    // A product beyond the double range.
    g_macroVars[6] = 1e300;
    const MacroExprResult r = Eval(L"#6*#6");
    EXPECT_EQ(r.error, -90);
    EXPECT_EQ(r.value, 0.0);
}

// BCD packs decimal digits into 4-bit groups and BIN unpacks them again; a value whose groups are
// not all decimal digits, or a negative one, is no BCD value and stops the expression.
TEST_F(MacroExpressionTest, BinaryCodedDecimalBothWays) {
    const struct {
        const wchar_t* text;
        double value;
    } cases[] = {
        {L"BCD[0]", 0},          {L"BIN[0]", 0},          {L"BCD[9]", 9},
        {L"BIN[9]", 9},          {L"BCD[10]", 16},        {L"BIN[16]", 10},
        {L"BCD[99]", 153},       {L"BIN[153]", 99},       {L"BCD[1234]", 4660},
        {L"BIN[4660]", 1234},    {L"BIN[291.7]", 123},    {L"BCD[99999999]", 2576980377.0},
        {L"BIN[2576980377]", 99999999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.value, c.value);
    }
    for (const int x : {0, 1, 7, 10, 45, 100, 909, 2024, 65535, 123456, 9876543}) {
        const std::wstring text = L"BIN[BCD[" + std::to_wstring(x) + L"]]";
        SCOPED_TRACE(testing::PrintToString(text));
        const MacroExprResult r = Eval(text);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.value, x);
    }
    for (const wchar_t* text : {L"BIN[10]", L"BIN[250]", L"BIN[4096+15]", L"BIN[-1]", L"BIN[-291]"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        ClearMessageList(0);
        const MacroExprResult r = Eval(text);
        EXPECT_EQ(r.error, -90);
        EXPECT_EQ(r.value, 0.0);
        const NcMessageNode* first = FindMessageBySerial(1);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->msg.code, -2513);
    }
}

TEST_F(MacroExpressionTest, SquareRootOfANegativeIsZeroWithAMessage) {
    const MacroExprResult r = Eval(L"SQRT[-4]");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.value, 0.0);
    EXPECT_EQ(LastCode(), -2501);
}

TEST_F(MacroExpressionTest, RelationalWordsOnVacantVariables) {
    EXPECT_EQ(Eval(L"#1 EQ #4").value, 1); // both vacant
    EXPECT_EQ(Eval(L"#1 EQ #5").value, 0); // vacant against 0
    EXPECT_EQ(Eval(L"#1 NE #5").value, 1);
    EXPECT_EQ(Eval(L"#1 NE #4").value, 0);
    EXPECT_EQ(Eval(L"#3 LT 3").value, 0);
    EXPECT_EQ(Eval(L"1 EQ 2 EQ 3").error, -1);
}

TEST_F(MacroExpressionTest, VariablesAndEndPositions) {
    MacroExprResult r = Eval(L"#1#2");
    EXPECT_EQ(r.endPosition, 2);
    r = Eval(L"12,");
    EXPECT_EQ(r.endPosition, 2);
    EXPECT_EQ(r.value, 12);
    r = Eval(L"#3");
    EXPECT_EQ(r.variableNumber, 3);
    EXPECT_EQ(r.lastVariableNumber, 3);
    EXPECT_EQ(r.value, 7);
    r = Eval(L"#[#2+1]+1");
    EXPECT_EQ(r.variableNumber, -1);
    EXPECT_EQ(r.lastVariableNumber, 3);
    EXPECT_EQ(r.value, 8);
    EXPECT_EQ(Eval(L"1+2*3").operationCount, 2);
    r = Eval(L"1+2 GOTO5");
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(r.endPosition, 3);
}

TEST_F(MacroExpressionTest, OversizedInputIsRefused) {
    const MacroExprResult r = Eval(L"#99999999999+1");
    EXPECT_NE(r.error, 0);
    EXPECT_EQ(r.value, 0.0);
    std::wstring many = L"1";
    for (int i = 0; i < 200; ++i)
        many += L"+1";
    const MacroExprResult full = Eval(many);
    EXPECT_EQ(full.error, -1);
    EXPECT_EQ(full.value, 0.0);
}

TEST_F(MacroExpressionTest, CommentsAreSkippedWhereTheOpenerIsNoNameCharacter) {
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    d.classes[L'('] = -1;
    d.classes[L')'] = -1;
    const MacroExprResult r = Eval(L"1+(note (inner))2");
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.value, 3);
    EXPECT_EQ(Eval(L"1+2(open").value, 3);
}

TEST_F(MacroExpressionTest, Keywords) {
    ASSERT_NE(FindMacroKeyword(L"WHILE[#1LT3]DO1"), nullptr);
    EXPECT_EQ(FindMacroKeyword(L"WHILE[#1LT3]DO1")->code, 111);
    EXPECT_EQ(FindMacroKeyword(L"GOTO5")->code, 102);
    EXPECT_EQ(FindMacroKeyword(L"XYZ"), nullptr);
}

// One token classified on its own, as the tokeniser hands it over.
macroexpr::MacroExprNode Classify(const std::wstring& token, int16_t& kind) {
    macroexpr::Engine& e = macroexpr::GetEngine();
    e.used = 0;
    e.tail = 0;
    e.copyUsed = 0;
    e.lastVariable = -1;
    macroexpr::NewNode(macroexpr::kHead, 0);
    std::wcsncpy(e.copy, token.c_str(), macroexpr::kCopyChars - 1);
    e.copyUsed = static_cast<int>(token.size()) + 1;
    macroexpr::MacroExprNode node;
    node.textOffset = 0;
    node.tokenLength = static_cast<int32_t>(token.size());
    kind = macroexpr::ClassifyExpressionToken(node);
    return node;
}

TEST_F(MacroExpressionTest, TokensAreClassifiedByWhatTheyStartWith) {
    const struct {
        const wchar_t* token;
        int16_t kind, subcode;
        int32_t variable;
        double value;
        int16_t integerFlag, valueState;
    } cases[] = {
        {L"12.5", 79, 1, -1, 12.5, 0, 1}, {L"12", 79, 1, -1, 12, 1, 1},  {L"#", 79, 2, -1, 0, 0, 0},
        {L"#3", 79, 1, 3, 7, 1, 1},       {L"#2.6", 79, 1, 3, 7, 1, 1},  {L"#9", 79, 1, 9, 0, 0, 0},
        {L"GT", 82, 2, -1, 0, 0, 0},      {L"XOR", 65, 4, -1, 0, 0, 0},  {L"MOD", 77, 4, -1, 0, 0, 0},
        {L"SIN", 79, 3, -1, 0, 0, 0},     {L"ATAN", 79, 6, -1, 0, 0, 0}, {L"FOO", 0, 0, -1, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.token)));
        int16_t kind = -1;
        const macroexpr::MacroExprNode n = Classify(c.token, kind);
        EXPECT_EQ(kind, c.kind);
        if (kind == 0) continue;
        EXPECT_EQ(n.kind, c.kind);
        EXPECT_EQ(n.subcode, c.subcode);
        EXPECT_EQ(n.variableNumber, c.variable);
        EXPECT_EQ(n.value, c.value);
        EXPECT_EQ(n.integerFlag, c.integerFlag);
        EXPECT_EQ(n.valueState, c.valueState);
        // A variable read is remembered as the last one.
        EXPECT_EQ(macroexpr::GetEngine().lastVariable, c.variable);
    }
}

TEST_F(MacroExpressionTest, VariableNumbersBeyondThe32BitRangeAreRefused) {
    int16_t kind = -1;
    Classify(L"#9999999999", kind);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(LastCode(), -2506);
}

TEST_F(MacroExpressionTest, CommentsNestAndStopAtTheBlockEnd) {
    const struct {
        const wchar_t* text;
        int expected;
    } cases[] = {
        {L"(a)b", 2},     // the closer
        {L"(a(b)c)d", 6}, // nested openers need their own closers
        {L"(a\nb)", 2},   // the end of the block stops the scan
        {L"(open", 5},    // so does the end of the text
    };
    for (const auto& c : cases) {
        const std::wstring text = c.text;
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(macroexpr::SkipCommentText(0, text.c_str(), static_cast<int>(text.size())), c.expected);
    }
}

// The brackets are the machine's: its opener starts a comment, "(" no longer does, and one mark for
// both ends closes at its next occurrence.
TEST_F(MacroExpressionTest, CommentsTakeTheMachinesBrackets) {
    const struct {
        wchar_t open, close;
        const wchar_t* text;
        int skipEnd; // from the opener at 0
        const wchar_t* eval;
        double value;
    } cases[] = {
        {L'{', L'}', L"{a(b}c", 4, L"1+{A}2", 3},
        {L'{', L'}', L"{a{b}c}d", 6, L"1{A{B}C}+2", 3},
        {L'"', L'"', L"\"a\"b", 2, L"1+\"A\"2", 3},
        {L'"', L'"', L"\"ab", 3, L"1\"A+2", 1}, // an open comment takes the rest
    };
    NcKernelSettings& k = GetNcKernelSettings();
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    // As the named-variable dialects have them: these marks end an expression unless they open a
    // comment.
    d.classes[L'"'] = d.classes[L'('] = d.classes[L')'] = -1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        k.commentOpen = c.open;
        k.commentClose = c.close;
        const std::wstring text = c.text;
        EXPECT_EQ(macroexpr::SkipCommentText(0, text.c_str(), static_cast<int>(text.size())), c.skipEnd);
        const MacroExprResult r = Eval(c.eval);
        EXPECT_EQ(r.error, 0);
        EXPECT_DOUBLE_EQ(r.value, c.value);
    }
    // With other brackets "(" is no comment: the expression ends in front of it.
    k.commentOpen = L'{';
    k.commentClose = L'}';
    EXPECT_DOUBLE_EQ(Eval(L"1+2(A)+4").value, 3.0);
    EXPECT_EQ(Eval(L"1+2(A)+4").endPosition, 3);
    k.commentOpen = L'(';
    k.commentClose = L')';
    EXPECT_DOUBLE_EQ(Eval(L"1+2(A)+4").value, 7.0);
}

// The word each evaluation failure attaches to -2506: the failure's code, or the unresolved name.
TEST_F(MacroExpressionTest, EvaluationFailuresNameTheirCauseInTheMessageWord) {
    const struct {
        const wchar_t* text;
        long origin;
        const wchar_t* word;
    } cases[] = {
        {L"2*-3", 148, L"DetailCode.-8"},
        {L"1+*2", 148, L"DetailCode.-5"},
        {L"*2", 148, L"DetailCode.-14"},
        {L"1+#", 150, L"NotProcessedVALNUMBER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        ClearMessageList(0);
        Eval(c.text);
        const NcMessageNode* n = GetLastPostedMessage();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->msg.code, -2506);
        EXPECT_EQ(n->msg.origin, c.origin);
        EXPECT_EQ(std::wstring(n->msg.word), c.word);
    }
}

} // namespace

namespace {

// Named variables of the test dialect, read by name.
int64_t ReadNamedVariable(uint64_t event, wchar_t*, void* item, uint64_t, NcAddressGroup*, NcCommandDef*, void*) {
    if (event != 3) return 0;
    vardats& record = *static_cast<vardats*>(item);
    static const std::map<std::wstring, double> vars = {{L"VC1", 5}, {L"VC2", 3}, {L"V1", 4}, {L"VC", 6}};
    if (const auto it = vars.find(record.name); it != vars.end()) {
        record.state = 1;
        record.value = it->second;
    }
    return 0;
}

// The named-variable form of the engine, with the names above.
MacroExpressionDialect& UseNamedVariables() {
    MacroExpressionDialect& d = GetMacroExpressionDialect();
    d.mode = 1;
    d.variableChar = 0;
    GetControllerSelection().installedEvaluator = ReadNamedVariable;
    return d;
}

// In the named-variable dialects a token that breaks the token rules ends the expression in front
// of the breaking character, and the token read up to there is kept: an assignment followed by
// words (VC1=12G01 X5.) takes its number, and the block's words start behind it.
TEST_F(MacroExpressionTest, NamedVariableTokensEndInFrontOfACharacterThatBreaksThem) {
    MacroExpressionDialect& d = UseNamedVariables();
    const struct {
        const wchar_t* text;
        int16_t subtype;
        double value;
        int end;
    } cases[] = {
        {L"VC1+2", 0, 7, 5},      {L"VC1 VC2", 0, 5, 3},  {L"[VC1]VC2", 0, 5, 5}, {L"1 + 2", 0, 3, 5},
        {L"12G01", 0, 12, 2},     {L"2*3X5.", 0, 6, 3},   {L"VC1+12G01", 0, 17, 6},
        {L"V1X5.", 0, 4, 2},      {L"V12", 0, 0, 3},      {L"VC1X", 0, 0, 4}, // a name in no table reads vacant
        {L"VC1X", L'h', 5, 3},    {L"VC1+V1Z", L'h', 9, 6}, {L"VCX", L'h', 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        d.subtype = c.subtype;
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, 0);
        EXPECT_NEAR(r.value, c.value, 1e-9);
        EXPECT_EQ(r.endPosition, c.end);
    }
}

// A tab or a carriage return inside a named-variable token is no part of the name: the token is
// still the variable (it read as an unknown, vacant name).
TEST_F(MacroExpressionTest, SeparatorsInsideANamedVariableTokenAreLeftOut) {
    UseNamedVariables();
    const struct {
        const wchar_t* text;
        double value;
        int end;
    } cases[] = {{L"VC1\t+1", 6, 6}, {L"VC1\r", 5, 4}, {L"VC\t1*2", 10, 6}, {L"1\t2+VC2", 15, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const MacroExprResult r = Eval(c.text);
        EXPECT_EQ(r.error, 0);
        EXPECT_NEAR(r.value, c.value, 1e-9);
        EXPECT_EQ(r.endPosition, c.end);
    }
}

} // namespace

// Q-parameter assignments on the conversational mill: a formula written wrong (an operand missing,
// a bracket left open, brackets nested beyond what is read) stores nothing and is reported with its
// block, never passed over in silence.

#include "nckernel/support/HeidenhainKernel.h"

#include <string>

namespace {

using ParameterStatementTest = HeidenhainKernel;

struct Posted {
    long code;
    int32_t origin;
    std::wstring word;
};

std::vector<Posted> Alarms() {
    std::vector<Posted> out;
    for (long s = 1; const NcMessageNode* n = FindMessageBySerial(s); ++s)
        if (n->msg.code < 0) out.push_back({n->msg.code, n->msg.origin, n->msg.word});
    return out;
}

TEST_F(ParameterStatementTest, FormulaWrittenWrongIsReportedAndStoresNothing) {
    std::string deep;
    for (int i = 0; i < 100; ++i)
        deep += "(";
    deep += "1";
    for (int i = 0; i < 100; ++i)
        deep += ")";
    for (const std::string& formula :
         {std::string("1 +"), std::string("+"), std::string("2 * (3"), std::string("2 * 3)"),
          std::string("Q2 Q3"), std::string("SQRT"), std::string("(1 + 2"), deep}) {
        SCOPED_TRACE(formula.substr(0, 40));
        const std::string block = "Q1 = " + formula;
        Run("Q1 = 99\nQ2 = 5\nQ3 = 0\n" + block + "\nM30\n");
        EXPECT_DOUBLE_EQ(Q(1), 99.0) << "the parameter keeps its value";
        const std::vector<Posted> alarms = Alarms();
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].code, -2003);
        EXPECT_EQ(alarms[0].origin, 457);
        EXPECT_NE(alarms[0].word.find(std::wstring(block.begin(), block.begin() + 6)), std::wstring::npos)
            << "the message names the block";
    }
}

TEST_F(ParameterStatementTest, EvaluableFormulaIsStoredQuietly) {
    const struct {
        const char* formula;
        double value;
    } cases[] = {{"2 + 3 * 4", 14}, {"Q2 / 2", 2.5}, {"SQRT 16", 4}, {"(((1)))", 1}, {"-Q2", -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        Run(std::string("Q2 = 5\nQ1 = ") + c.formula + "\nM30\n");
        EXPECT_DOUBLE_EQ(Q(1), c.value);
        EXPECT_TRUE(Codes().empty());
    }
}

// A formula that gives no value (a divisor within 1e-10 of 0, a root or logarithm outside its
// domain) stores 0, and the user is told with the block: a silent 0 would send the moves that use
// the parameter to the wrong place.
TEST_F(ParameterStatementTest, FormulaWithoutValueStoresZeroAndIsReported) {
    for (const char* formula :
         {"7 / 0", "7 / (Q2 - 5)", "7 DIV 1E-11", "7 % 0", "7 \\ 0", "SQRT -1", "LN 0"}) {
        SCOPED_TRACE(formula);
        const std::string block = std::string("Q1 = ") + formula;
        Run("Q1 = 99\nQ2 = 5\n" + block + "\nM30\n");
        EXPECT_EQ(Q(1), 0.0);
        const std::vector<Posted> alarms = Alarms();
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].code, -2003);
        EXPECT_EQ(alarms[0].origin, 457);
        EXPECT_NE(alarms[0].word.find(std::wstring(block.begin(), block.end())), std::wstring::npos)
            << "the message names the block";
    }
    // Between compensated moves the assignment reports once, naming its own block.
    Run("L X+0 Y+0 Z+0 R0 FMAX\nL X+0 Y+0 RL F100\nL X+10\nQ1 = 7 / 0\nL X+20\nL X+30 R0\nM30\n");
    ASSERT_EQ(Alarms().size(), 1u);
    EXPECT_NE(Alarms()[0].word.find(L"Q1 = 7 / 0"), std::wstring::npos) << "the message names the block";
    EXPECT_EQ(Q(1), 0.0);
    // A divisor just beyond the tolerance still divides.
    Run("Q1 = 1E-9 / 1E-9\nM30\n");
    EXPECT_DOUBLE_EQ(Q(1), 1.0);
    EXPECT_TRUE(Codes().empty());
}

std::vector<double> LineXs(const std::vector<heidenhainkernel::Record>& records) {
    std::vector<double> out;
    for (const heidenhainkernel::Record& r : records)
        if (r.code == 403) out.push_back(r.values[0]);
    return out;
}

// A jump condition written wrong, or one that gives no value (a division by zero), is no false
// condition: the user is told, and the jump is not made.
TEST_F(ParameterStatementTest, ConditionWrittenWrongOrWithoutValueIsReported) {
    for (const char* condition :
         {"+Q1 EQU", "(Q1 LT 3", "Q1 Q2", "EQU +3", "SQRT", "Q1 / 0", "SQRT (Q1 - 2) GT 0"}) {
        SCOPED_TRACE(condition);
        const std::string block = std::string("FN 9: IF ") + condition + " GOTO LBL 2";
        Run("Q1 = 1\nQ2 = 2\n" + block + "\nL X+1 FMAX\nLBL 2\nL X+2 FMAX\nM30\n");
        EXPECT_EQ(LineXs(Records()), (std::vector<double>{1, 2}));
        const std::vector<Posted> alarms = Alarms();
        ASSERT_EQ(alarms.size(), 1u);
        EXPECT_EQ(alarms[0].code, -2003);
        EXPECT_EQ(alarms[0].origin, 457);
        EXPECT_NE(alarms[0].word.find(L"FN 9: IF"), std::wstring::npos) << "the message names the block";
    }
}

// A condition written right keeps its meaning.
TEST_F(ParameterStatementTest, ConditionWrittenRightJumpsQuietly) {
    const struct {
        const char* condition;
        std::vector<double> xs;
    } cases[] = {{"+Q1 EQU +1", {2}}, {"+Q1 GT +Q2", {1, 2}}, {"(Q1 + 1) EQU Q2", {2}}, {"Q1 / 2 LT 1", {2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        Run(std::string("Q1 = 1\nQ2 = 2\nFN 9: IF ") + c.condition + " GOTO LBL 2\nL X+1 FMAX\nLBL 2\nL X+2 FMAX\nM30\n");
        EXPECT_EQ(LineXs(Records()), c.xs);
        EXPECT_TRUE(Codes().empty());
    }
}

} // namespace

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

} // namespace

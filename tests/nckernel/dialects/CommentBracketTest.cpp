// The comment brackets a machine file sets: the expressions of every macro dialect read a comment in
// those brackets as a comment, wherever in the expression it stands.

#include "nckernel/support/HeidenhainKernel.h"
#include "nckernel/support/MacroDialectKernel.h"

#include <cwchar>
#include <string>

namespace {

class CommentBracketTest : public MacroDialectKernel {
protected:
    // The brackets a COMMENTDEF line gives the kernel.
    static void Brackets(wchar_t open, wchar_t close) {
        GetNcKernelSettings().commentOpen = open;
        GetNcKernelSettings().commentClose = close;
    }
    static vardats Named(const wchar_t* name) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        CncReadVariable(&v, -1);
        return v;
    }
};

TEST_F(CommentBracketTest, ExpressionsSkipTheMachinesComments) {
    const struct {
        const wchar_t* row;
        int classic;
        const char* program;
        const wchar_t* name; // null: numbered variable 1
    } cases[] = {
        {L"FANUC_CNC", 0, "#1=1{NOTE}+2\n", nullptr}, {L"FANUC_16M", 1, "#1=[1{A{B}C}+2]\n", nullptr},
        {L"MACTURN", 1, "VC1=1{NOTE}+2\n", L"VC1"},   {L"MACTURN", 1, "VC1=[1{NOTE}+2]*1\n", L"VC1"},
        {L"TOSNUC_M", 1, ",V1=1{NOTE}+2\n", L"V1"},   {L"TOSNUC600", 1, "[V1=1{NOTE}+2]\n", L"V1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ClearMessageList(0);
        Select(c.row, c.classic);
        Brackets(L'{', L'}');
        Run(std::string(c.program) + "M30\n");
        const vardats v = c.name != nullptr ? Named(c.name) : Var(1);
        EXPECT_EQ(v.state, 1);
        EXPECT_DOUBLE_EQ(v.value, 3.0);
        EXPECT_TRUE(Codes().empty());
    }
}

// The whole way: the machine file's COMMENTDEF line reaches the expressions of a run.
class MachineCommentTest : public HeidenhainKernel {
protected:
    const char* MachineText() const override {
        return "MACHINE   comment_mill\nMACRO     MACTURN\n"
               "ADDRESS   G3.1M3.0X5.4Y5.4Z5.4I5.4J5.4K5.4F5.3S5.0T4.0N5.0O4.0P5.3L4.0H3.0D3.0%/\n"
               "COMMENTDEF { }\n"
               "MODAL_GROUP 1  G00 G01\nMODAL_GROUP_INTERPOLATION 1\n"
               "X_AXIS    X 1 +GX\nY_AXIS    Y 2 +GY\nZ_AXIS    Z 3 +GZ\n"
               "DIMENSION 0.001 1.0\nRAPIDRATE 30000 30000\n"
               "RAPID_MOVE      G00\nCUTTING_MOVE    G01\nREWIND_STOP     M30\nFEEDRATE        F\n";
    }
};

TEST_F(MachineCommentTest, TheMachinesBracketsReachARunsExpressions) {
    ASSERT_EQ(GetNcKernelSettings().commentOpen, L'{');
    Run("VC1=1{NOTE}+2 {X}\nVC2=[VC1{A(B}+1]*2\nM30\n");
    EXPECT_TRUE(Codes().empty());
    for (const auto& [name, value] : {std::pair{L"VC1", 3.0}, std::pair{L"VC2", 8.0}}) {
        vardats v;
        std::wcsncpy(v.name, name, 15);
        CncReadVariable(&v, -1);
        EXPECT_EQ(v.state, 1) << name;
        EXPECT_DOUBLE_EQ(v.value, value) << name;
    }
}

} // namespace

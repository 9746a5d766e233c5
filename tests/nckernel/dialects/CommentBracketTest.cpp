// The comment brackets a machine file sets: the expressions of every macro dialect read a comment in
// those brackets as a comment, wherever in the expression it stands.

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

} // namespace

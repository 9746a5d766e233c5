// How deep Fanuc-like calls may nest: a program that calls itself enters 32 levels, the 33rd call is
// refused with -2010 and the run stops there, whether the call is a macro call or a subprogram call.

#include "nckernel/interp/CallStack.h"

#include "nckernel/support/FanucProgramKernel.h"

#include <string>

namespace {

using FanucCallDepthTest = FanucObjectKernel;

TEST_F(FanucCallDepthTest, ThirtyThirdNestedCallStopsTheRun) {
    const struct { const char* call; } cases[] = {{"G65 P9100"}, {"M98 P9100"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        ClearMessageList(0);
        Moved().clear();
        // #500 outlasts the calls and the reset: it counts the entries into O9100.
        const std::string call(c.call);
        Run("#500=0\n" + call + "\nG01 X5.\nM30\nO9100\n#500=#500+1\n" + call + "\nG01 X7.\nM99\n");
        EXPECT_EQ(Var(500).value, 32) << "entries before the refused call";
        EXPECT_EQ(Codes(), std::vector<long>{-2010});
        EXPECT_TRUE(MovedX().empty()) << "the run stopped at the refused call";
    }
}

} // namespace

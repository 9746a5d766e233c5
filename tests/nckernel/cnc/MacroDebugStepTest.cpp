// The macro debugger's step requests through real runs of a Fanuc program (the frame sets the
// request, then runs on continuously), and the part-trace file of the trace levels.

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiMacroDebug.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/MacroDebugVariables.h"
#include "nckernel/interp/RunMarks.h"
#include "nckernel/nctext/NcMessageList.h"
#include "nckernel/support/FanucProgramKernel.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class MacroDebugStepTest : public FanucObjectKernel {
protected:
    void TearDown() override {
        guiMdbgSetTrace(0);
        guiMdbgClosePartTrace();
        FanucObjectKernel::TearDown();
    }
    void Load(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("step.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
    }
    // The call stack's first entry: the block executed last, or after a return the calling block's
    // successor where execution goes on.
    static std::wstring LastBlock() {
        guiSetMacroStacks();
        const tagMDBGStack* stack = guiGetMacroStacks();
        if (stack->count < 1) return L"";
        const std::wstring label = stack->entries[0].label;
        return label.substr(label.find(L'>') + 1);
    }
    static bool IsSet(long n) { return Var(n).state != 0; }
};

struct CallCase {
    const char* name;
    const char* program;
};

// Step over at the calling block runs the whole call and stops at the block after it returned.
TEST_F(MacroDebugStepTest, StepOverRunsACallAndStopsBackAtTheSameDepth) {
    const CallCase cases[] = {
        {"M98", "#101=1.\nM98 P100\n#102=2.\nM30\nO100\n#103=3.\n#104=4.\nM99\n"},
        {"G65", "#101=1.\nG65 P100\n#102=2.\nM30\nO100\n#103=3.\n#104=4.\nM99\n"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.program);
        blockexec();
        ASSERT_EQ(GetCallDepth(), 0);
        EXPECT_EQ(guiMdbgSetStepOver(), 1);
        contexec();
        EXPECT_EQ(GetCallDepth(), 0);
        EXPECT_TRUE(IsSet(104)) << "the whole call ran";
        EXPECT_FALSE(IsSet(102)) << "the run stops once the call has returned";
        EXPECT_EQ(GetMacroDebugStep().mode, 0) << "the request is used up";
        blockexec();
        EXPECT_EQ(LastBlock(), L"#102=2.");
        EXPECT_TRUE(IsSet(102));
    }
}

TEST_F(MacroDebugStepTest, StepOverOutsideACallIsOneBlock) {
    Load("#1=1.\n#2=2.\n#3=3.\nM30\n");
    blockexec();
    guiMdbgSetStepOver();
    contexec();
    EXPECT_EQ(LastBlock(), L"#2=2.");
    EXPECT_FALSE(IsSet(3));
}

// Inside a subprogram, step over stays in it: the next block of the subprogram's level.
TEST_F(MacroDebugStepTest, StepOverInsideACallStopsAtItsNextBlock) {
    Load("M98 P100\n#9=9.\nM30\nO100\n#3=3.\nM98 P200\n#4=4.\nM99\nO200\n#5=5.\nM99\n");
    while (GetCallDepth() == 0)
        blockexec();
    while (LastBlock() != L"#3=3.")
        blockexec();
    ASSERT_EQ(GetCallDepth(), 1);
    guiMdbgSetStepOver();
    contexec();
    EXPECT_EQ(GetCallDepth(), 1) << "the inner call ran through and returned to level 1";
    EXPECT_TRUE(IsSet(5));
    EXPECT_FALSE(IsSet(4));
    blockexec();
    EXPECT_TRUE(IsSet(4));
    EXPECT_FALSE(IsSet(9));
}

TEST_F(MacroDebugStepTest, StepOutLeavesTheCallAndStopsInTheCaller) {
    Load("#1=1.\nM98 P100\n#2=2.\n#6=6.\nM30\nO100\n#3=3.\n#4=4.\n#5=5.\nM99\n");
    while (LastBlock() != L"#3=3.")
        blockexec();
    ASSERT_EQ(GetCallDepth(), 1);
    EXPECT_EQ(guiMdbgSetStepOut(), 1);
    contexec();
    EXPECT_EQ(GetCallDepth(), 0);
    EXPECT_TRUE(IsSet(5)) << "the rest of the call ran";
    EXPECT_FALSE(IsSet(6)) << "the run stopped soon after the return";
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
}

// In the main program an open loop is what step out leaves.
TEST_F(MacroDebugStepTest, StepOutInAMainProgramLoopRunsTheLoopToItsEnd) {
    Load("#101=0\nWHILE[#101LT3]DO1\n#101=#101+1\nEND1\n#102=5.\n#103=6.\nM30\n");
    for (int i = 0; i < 10 && Var(101).value != 1.0; ++i)
        blockexec();
    ASSERT_EQ(Var(101).value, 1.0) << "in the loop's first pass";
    EXPECT_EQ(guiMdbgSetStepOut(), 1);
    contexec();
    EXPECT_EQ(Var(101).value, 3.0) << "the loop ran to its end";
    EXPECT_FALSE(IsSet(103)) << "the run stopped after the loop";
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
}

TEST_F(MacroDebugStepTest, StepOutAtTheMainProgramWithoutACallIsRefused) {
    Load("#1=1.\n#2=2.\n#3=3.\nM30\n");
    blockexec();
    EXPECT_EQ(guiMdbgSetStepOut(), 0);
    EXPECT_EQ(GetMacroDebugStep().mode, 0);
    contexec();
    EXPECT_TRUE(IsSet(3)) << "no request: the run goes to the end";
}

// ---------------------------------------------------------------- the part trace

class PartTraceTest : public MacroDebugStepTest {
protected:
    void SetUp() override {
        MacroDebugStepTest::SetUp();
        m_path = WriteFile("trace.txt", "old contents\n");
        auto pack = std::make_unique<tagGUIPackParams>();
        pack->lValue[8] = 18;
        pack->lValue[9] = 1;
        for (size_t i = 0; i < m_path.size(); ++i)
            pack->szPath[0][i] = static_cast<char16_t>(m_path[i]);
        guiSetPathName(*pack);
    }
    std::vector<std::string> Lines() const {
        std::ifstream in(std::filesystem::path(m_path), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    static void Post(const wchar_t* text) { PostNcMessage(0, 0, 0, 0, std::wstring(text)); }
    std::wstring m_path;
};

TEST_F(PartTraceTest, PostedMessagesAreWrittenBelowLevelThree) {
    const struct {
        long level;
        bool written;
    } cases[] = {{1, true}, {2, true}, {3, false}, {4, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        guiMdbgSetTrace(c.level);
        ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
        Post(L"first message");
        PostNcMessage(-2500, 0, 438, 0, 7, L"X10"); // an alarm goes in too
        guiMdbgClosePartTrace();
        const std::vector<std::string> lines = Lines();
        if (c.written) {
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_EQ(lines[0], "first message");
            EXPECT_NE(lines[1], "");
        } else {
            EXPECT_TRUE(lines.empty()) << "opening empties the file, nothing is written";
        }
    }
}

TEST_F(PartTraceTest, TheMessagesOfARunGoToTheOpenFileOnly) {
    guiMdbgSetTrace(1);
    Post(L"before the file");
    EXPECT_EQ(Lines(), std::vector<std::string>{"old contents"}) << "a closed file is not written";
    ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
    Load("#1=1.\n#3000=1(STOP HERE)\nM30\n");
    contexec();
    Post(L"after the run");
    guiMdbgClosePartTrace();
    Post(L"after the close");
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    // Level 1 traces each block as a message: the run's blocks are in the file.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "0> #3000=1(STOP HERE)"), lines.end());
    EXPECT_EQ(lines.back(), "after the run");
    EXPECT_EQ(Texts().back(), L"after the close") << "the message list still takes it";
}

TEST_F(PartTraceTest, AResetEmptiesOnlyAnOpenTraceWhileTheTraceIsOn) {
    guiMdbgSetTrace(2);
    ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
    Post(L"run one");
    guiMdbgResetPartTrace();
    Post(L"run two");
    guiMdbgClosePartTrace();
    EXPECT_EQ(Lines(), std::vector<std::string>{"run two"});

    // A closed trace is a finished one: neither a reset nor a later message touches it.
    guiMdbgResetPartTrace();
    Post(L"run three");
    EXPECT_EQ(Lines(), std::vector<std::string>{"run two"});

    // Trace off: an open file stays as it is.
    ASSERT_EQ(guiMdbgOpenPartTrace(), 0);
    Post(L"kept");
    guiMdbgSetTrace(0);
    guiMdbgResetPartTrace();
    guiMdbgClosePartTrace();
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
}

TEST_F(PartTraceTest, AFileThatCannotBeOpenedFails) {
    auto pack = std::make_unique<tagGUIPackParams>();
    pack->lValue[8] = 18;
    pack->lValue[9] = 1;
    const std::wstring missing = m_path + L".d/none/trace.txt";
    for (size_t i = 0; i < missing.size(); ++i)
        pack->szPath[0][i] = static_cast<char16_t>(missing[i]);
    guiSetPathName(*pack);
    guiMdbgSetTrace(1);
    EXPECT_EQ(guiMdbgOpenPartTrace(), -1);
    Post(L"nowhere");
    EXPECT_EQ(Lines(), std::vector<std::string>{"old contents"});
}

} // namespace

// The look-ahead stack: blocks read ahead are executed later in order, the cycle-end search, the
// end of the text and blocks longer than a node.

#include "nckernel/interp/LookAhead.h"
#include "nckernel/interp/MotionFile.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"

#include "../support/NcKernelTestSupport.h"
#include "TestMachine.h"

#include <string>
#include <vector>

namespace {

std::vector<double> g_xs;
int g_runModeSeen = 0;

void LookAheadConsumer(int kind, int, int) {
    if (kind == 4) g_xs.push_back(GetMotionBuffer().values[0]);
}

int CountFree() {
    int n = 0;
    for (const LookAheadNode* p = GetLookAheadState().freeList; p; p = p->next)
        ++n;
    return n;
}

int SeeRunMode(NcAddressGroup*, NcCommandDef*) {
    g_runModeSeen = GetNcRunState().RunMode;
    return 0;
}

class LookAheadTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        testmachine::SetUp();
        SetMotionRecordConsumer(LookAheadConsumer);
        GetRunControlState() = RunControlState{};
        GetRunControlState().machineReady = 1;
        g_xs.clear();
        g_runModeSeen = 0;
    }
    void TearDown() override {
        CloseMotionFile();
        SetMotionRecordConsumer(nullptr);
        FreeCommandDefinitions();
        NcKernelTest::TearDown();
    }
    void Load(const std::string& program) {
        ASSERT_EQ(LoadNcProgram(WriteFile("la.nc", program)), 0);
        treset_sw(0);
        ResetTextCursor();
    }
    // Takes and runs the first block, then reads ahead from it.
    long FirstBlockThenLookAhead(int purpose) {
        blockexec();
        GetNcRunState().RunMode = 1201;
        const long r = StackLookaheadBlocks(purpose, GetRunControlState().currentBlockNumber);
        GetNcRunState().RunMode = 0;
        return r;
    }
};

TEST_F(LookAheadTest, CycleEndSearch) {
    Load("G01 X1\nX2\nX3\n");
    EXPECT_EQ(FirstBlockThenLookAhead(1210), -2053);
    EXPECT_EQ(StackedBlockCount(), 0);
    EXPECT_EQ(CountFree(), kLookAheadNodes);
    g_xs.clear();
    Load("G01 X1\nX2\nG80\nX4\n");
    EXPECT_EQ(FirstBlockThenLookAhead(1210), 0);
    EXPECT_EQ(StackedBlockCount(), 0);
    contexec(); // the cycle's blocks are not executed again
    EXPECT_EQ(g_xs, (std::vector<double>{1, 4}));
}

TEST_F(LookAheadTest, StackedBlocksRunInOrder) {
    Load("G01 X1\nM00\nF100\nX5\nX6\n");
    testmachine::Define(L"MACHINE_STOP", L"M00", SeeRunMode);
    EXPECT_EQ(FirstBlockThenLookAhead(1208), 0);
    EXPECT_EQ(StackedBlockCount(), 3);
    EXPECT_EQ(g_runModeSeen, 0); // purpose 1208 only scans
    EXPECT_EQ(GetNcPositionState().program[0], 1);
    contexec();
    EXPECT_EQ(g_runModeSeen, 1201);
    EXPECT_EQ(g_xs, (std::vector<double>{1, 5, 6}));
    EXPECT_EQ(StackedBlockCount(), 0);
}

// Blocks read by an executing look-ahead whose words have no handler of their own (the modal move
// runs them) are kept whole and move later like any other.
TEST_F(LookAheadTest, ExecutingLookAheadKeepsModalMoves) {
    for (const int purpose : {1207, 1209}) {
        SCOPED_TRACE(purpose);
        g_xs.clear();
        Load("G01 X1\nX5\nF100\nX6\n");
        EXPECT_EQ(FirstBlockThenLookAhead(purpose), 0);
        contexec();
        EXPECT_EQ(g_xs, (std::vector<double>{1, 5, 6}));
    }
}

TEST_F(LookAheadTest, HandlersSeeTheLookAheadRunState) {
    Load("G01 X1\nM00\n");
    testmachine::Define(L"MACHINE_STOP", L"M00", SeeRunMode);
    EXPECT_EQ(FirstBlockThenLookAhead(1209), 0);
    EXPECT_EQ(g_runModeSeen, 1204);
    EXPECT_EQ(GetNcRunState().RunMode, 0);
}

TEST_F(LookAheadTest, TheLastBlockIsReadOnce) {
    Load("G01 X1\nF100\n");
    EXPECT_EQ(FirstBlockThenLookAhead(1208), 0);
    EXPECT_EQ(StackedBlockCount(), 1);
    contexec();
    EXPECT_EQ(g_xs, (std::vector<double>{1}));
}

TEST_F(LookAheadTest, LongBlocksAreKeptWhole) {
    const std::string comment(400, 'c');
    Load("G01 X1\nF100 (" + comment + ") X7\nX8\n");
    EXPECT_EQ(FirstBlockThenLookAhead(1208), 0);
    ASSERT_EQ(StackedBlockCount(), 1);
    contexec();
    EXPECT_EQ(g_xs, (std::vector<double>{1, 7, 8}));
}

// The text can grow while blocks are stacked (the macro libraries are appended at the first call
// of a run): a long block kept by reference must still be read from the text as it now stands.
TEST_F(LookAheadTest, AStackedLongBlockSurvivesTheTextGrowing) {
    const std::string comment(400, 'c');
    Load("G01 X1\nF100 (" + comment + ") X7\nX8\n");
    EXPECT_EQ(FirstBlockThenLookAhead(1208), 0);
    ASSERT_EQ(StackedBlockCount(), 1);
    NcTextBuffer& b = GetNcTextBuffer();
    const wchar_t* before = b.Data();
    ASSERT_EQ(GrowTextBuffer(2 * b.Capacity() + 1000), 0);
    ASSERT_NE(b.Data(), before) << "the text must have moved for this case";
    contexec();
    EXPECT_EQ(g_xs, (std::vector<double>{1, 7, 8}));
}

// Blocks run from the stack stop a continuous run as blocks run from the text do: at a break-point
// number and at a stop mark the text holds at their end (their node's copy was taken before it).
TEST_F(LookAheadTest, StackedBlocksStopAtBreakPointsAndStopMarks) {
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark);
        g_xs.clear();
        Load("G01 X1\nF1\nF2\nF3\nX9\n");
        FirstBlockThenLookAhead(1208);
        ASSERT_EQ(StackedBlockCount(), 4); // blocks 2 to 5
        if (mark) {
            NcTextBuffer& b = GetNcTextBuffer();
            const std::wstring text(b.Data(), static_cast<size_t>(b.textEnd));
            b.text[text.find(L"F2") + 2] = 0x01;
        } else {
            GetRunControlState().breakBlockNumber = 4;
        }
        contexec(); // stops after F2, block 3
        GetRunControlState().breakBlockNumber = -1;
        EXPECT_EQ(StackedBlockCount(), 2);
        EXPECT_EQ(g_xs, (std::vector<double>{1}));
    }
}

// Blocks read ahead when no node is free are not stacked: they are read from the text again when
// the stack is used up, not lost.
TEST_F(LookAheadTest, BlocksReadWithoutAFreeNodeRunLater) {
    std::string program = "G01 X1\n";
    for (int i = 0; i < 100; ++i)
        program += "F1\n";
    program += "X2\n";
    for (int i = 0; i < 70; ++i)
        program += "F1\n";
    program += "X3\nX4\n";
    Load(program);
    FirstBlockThenLookAhead(1208);
    ASSERT_EQ(StackedBlockCount(), 101); // blocks 2 to 102
    GetNcRunState().RunMode = 1201;
    EXPECT_EQ(StackLookaheadBlocks(1208, 102), 0); // 59 nodes left for the next 71 blocks
    GetNcRunState().RunMode = 0;
    EXPECT_EQ(CountFree(), 0);
    contexec();
    EXPECT_EQ(g_xs, (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(LookAheadTest, ReleasingByNumber) {
    Load("G01 X1\nF1\nF2\nF3\nX9\n");
    FirstBlockThenLookAhead(1208);
    ASSERT_EQ(StackedBlockCount(), 4); // blocks 2 to 5
    ReleaseStackedBlocks(1);
    EXPECT_EQ(StackedBlockCount(), 4);
    ReleaseStackedBlocks(3);
    EXPECT_EQ(StackedBlockCount(), 2);
    EXPECT_EQ(FindStackedBlock(-1)->blockNumber, 4);
    ReleaseStackedBlocks(5);
    EXPECT_EQ(StackedBlockCount(), 0);
    EXPECT_EQ(CountFree(), kLookAheadNodes);
}

// While blocks are read ahead the text cursor stands beyond them: the execution position names the
// stacked block being executed, until the stack is used up and the cursor's block counts again.
TEST_F(LookAheadTest, ExecutionPositionFollowsStackedBlocks) {
    Load("G01 X1\nF1\nF2\nX9\n");
    const NcExecutionPosition& e = GetNcExecutionPosition();
    EXPECT_FALSE(e.lookAheadNonEmpty);
    FirstBlockThenLookAhead(1208);
    ASSERT_EQ(StackedBlockCount(), 3);
    EXPECT_TRUE(e.lookAheadNonEmpty);
    const NcTextBuffer& b = GetNcTextBuffer();
    const std::wstring text(b.Data(), static_cast<size_t>(b.textEnd));
    for (const wchar_t* block : {L"F1", L"F2"}) {
        SCOPED_TRACE(testing::Message() << block);
        blockexec();
        EXPECT_TRUE(e.lookAheadNonEmpty);
        EXPECT_EQ(e.execBlockPos, static_cast<int64_t>(text.find(block)));
        EXPECT_NE(b.blockStart, e.execBlockPos);
    }
    blockexec(); // X9, the last stacked block
    EXPECT_FALSE(e.lookAheadNonEmpty);
    Load("G01 X1\nF1\nF2\nX9\n");
    FirstBlockThenLookAhead(1208);
    treset_sw(0); // the reset empties the stack
    EXPECT_FALSE(e.lookAheadNonEmpty);
}

// The editor's execution line comes from the stacked block being executed while blocks are read
// ahead, and from the calling block while a call's stop is pending: those block starts, and those of
// the blocks still stacked, stay on their block's text through edits of the program, as the text
// cursor's own positions do.
TEST_F(LookAheadTest, HeldBlockStartsGoWithTheirTextThroughEdits) {
    enum Edit { kInsert, kDelete, kReplaceLine };
    struct Case {
        const char* what;
        Edit edit;
        int line;   // the line edited
        int column; // -1: the line's end
        const wchar_t* text;
        int expected; // the line the held starts are at afterwards; they start on line 3
    } cases[] = {
        {"line break at the end of the line above", kInsert, 2, -1, L"\n", 4},
        {"line break splitting the line above", kInsert, 2, 1, L"\n", 4},
        {"line break at the start of the held line", kInsert, 3, 0, L"\n", 4},
        {"line break splitting the held line", kInsert, 3, 1, L"\n", 3},
        {"text typed into the line above", kInsert, 2, 1, L"Y7", 3},
        {"text typed at the start of the held line", kInsert, 3, 0, L"Y7", 3},
        {"characters deleted in the line above", kDelete, 2, 0, L"F", 3},
        {"line above joined to the one before", kDelete, 1, -1, L"\n", 2},
        {"line above replaced", kReplaceLine, 2, 0, L"G0X9", 3},
        {"held line replaced", kReplaceLine, 3, 0, L"G0X9", 3},
        {"line inserted above", kInsert, 2, 0, L"M1\n", 4},
        {"line inserted at the held line", kInsert, 3, 0, L"M1\n", 4},
        {"line inserted below", kInsert, 4, 0, L"M1\n", 3},
        {"line above deleted", kDelete, 2, 0, L"F2\n", 2},
        {"held line deleted", kDelete, 3, 0, L"F3\n", 3},
    };
    NcTextBuffer& b = GetNcTextBuffer();
    const auto lineStart = [&b](int line) {
        int64_t p = 1;
        for (int i = 0; i < line; ++i)
            while (b.Data()[p++] != L'\n') {
            }
        return p;
    };
    const auto lineEnd = [&b, &lineStart](int line) {
        int64_t p = lineStart(line);
        while (b.Data()[p] != L'\n')
            ++p;
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load("G01 X1\nF1\nF2\nF3\nF4\nX9\n");
        FirstBlockThenLookAhead(1208);
        ASSERT_EQ(StackedBlockCount(), 5);
        blockexec(); // F1 from the stack
        NcExecutionPosition& e = GetNcExecutionPosition();
        e.execBlockPos = lineStart(3);
        e.callStopPos = lineStart(3);
        LookAheadNode* held = FindStackedBlock(4);
        ASSERT_NE(held, nullptr);
        ASSERT_EQ(held->textPosition, lineStart(3));
        const int64_t at = c.column < 0 ? lineEnd(c.line) : lineStart(c.line) + c.column;
        const std::wstring text = c.text;
        const int64_t n = static_cast<int64_t>(text.size());
        switch (c.edit) {
        case kInsert: ASSERT_TRUE(InsertNcTextChars(at, text.c_str(), n)); break;
        case kDelete: ASSERT_EQ(DeleteNcTextChars(at, at + n), 0); break;
        case kReplaceLine: {
            // As the editor replaces a line: its text and line end go, the new text with the line end
            // comes in at the line's start.
            ASSERT_EQ(DeleteNcTextChars(at, lineEnd(c.line) + 1), 0);
            const std::wstring line = text + L"\n";
            ASSERT_TRUE(InsertNcTextChars(at, line.c_str(), static_cast<int64_t>(line.size())));
            break;
        }
        }
        EXPECT_EQ(e.execBlockPos, lineStart(c.expected));
        EXPECT_EQ(e.callStopPos, lineStart(c.expected));
        EXPECT_EQ(held->textPosition, lineStart(c.expected));
        e.callStopPos = -1;
    }
}

} // namespace

/*
 * Checks where SeekStartSequence puts the cursor in a text of three programs, O10, O100 and O200.
 * The fixture loads the text and builds the program index first, then each test sets startNumber,
 * parks the cursor on G01 and seeks. The settings are shared state, so TearDown puts them back.
 */
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/interp/NcTextBuffer.h"

#include "nckernel/support/NcKernelTestSupport.h"

namespace {

class StartSequenceTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        GetNcProgramNaming().pnumAddress = L"O";
        LoadText("O10\nG00\nM30\nO100\nG01\nM30\nO200\nM30\n");
        ASSERT_EQ(BuildProgramIndex(), 0);
    }
    void TearDown() override {
        NcProgramNaming& n = GetNcProgramNaming();
        n.startNumber = -999999.999999;
        n.startName.clear();
        n.namingMode = 0;
        NcKernelTest::TearDown();
    }
    // Cursor positions count from 1: O100 is found at index 12, so its head is 13. A head that is
    // not found gives 0, as npos casts to -1.
    static int64_t HeadOf(const wchar_t* head) { return static_cast<int64_t>(MainText().find(head)) + 1; }
};

TEST_F(StartSequenceTest, StartsAtTheConfiguredProgram) {
    NcProgramNaming& n = GetNcProgramNaming();
    NcTextBuffer& b = GetNcTextBuffer();
    struct Case {
        double number;
        const wchar_t* head; // null: the start of the text
    } cases[] = {
        {100, L"O100"},     {100.00005, L"O100"},
        {100.001, nullptr}, {-999999.999999 + 5e-5, nullptr}, // still "none"
        {200, L"O200"},
    };
    for (const Case& c : cases) {
        n.startNumber = c.number;
        // G01 is at 18, which no case expects, so a seek that leaves the cursor alone fails here.
        SetTextCursor(HeadOf(L"G01"));
        SeekStartSequence();
        const int64_t expected = c.head ? HeadOf(c.head) : 1;
        EXPECT_EQ(b.firstBlock, expected) << c.number;
        EXPECT_EQ(b.cursor, expected) << c.number;
    }
}

TEST_F(StartSequenceTest, NothingWhileNoProgramIsReady) {
    NcTextBuffer& b = GetNcTextBuffer();
    GetNcProgramNaming().startNumber = 100;
    const int32_t generation = b.textGeneration;
    SetTextCursor(HeadOf(L"G01"));
    // With this generation the seek must leave the cursor at 18; once the saved value is back, the
    // same call moves it to 13.
    b.textGeneration = -2;
    SeekStartSequence();
    EXPECT_EQ(b.cursor, HeadOf(L"G01"));
    b.textGeneration = generation;
    SeekStartSequence();
    EXPECT_EQ(b.cursor, HeadOf(L"O100"));
}

} // namespace

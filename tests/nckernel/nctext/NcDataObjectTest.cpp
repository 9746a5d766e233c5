#include "nckernel/nctext/NcDataObject.h"

#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <random>
#include <vector>

namespace {

class LineStoreTest : public NcKernelTest {
protected:
    std::vector<std::wstring> Lines() {
        std::vector<std::wstring> out;
        for (int64_t i = 0; i < store.GetLineCount(); ++i) {
            std::wstring l;
            EXPECT_EQ(store.GetLine(i, l), 1);
            out.push_back(l);
        }
        return out;
    }

    // Ten lines L0 .. L9.
    void LoadTenLines() {
        std::string text;
        for (int i = 0; i < 10; ++i)
            text += "L" + std::to_string(i) + "\n";
        LoadText(text);
        store.RebuildLines();
    }

    CNcDataObjectOld store;
};

TEST_F(LineStoreTest, RebuildIndexesLinesAndBreakPointMarks) {
    LoadText("A\nBC\n");
    store.RebuildLines();
    ASSERT_EQ(store.GetLineCount(), 2);
    EXPECT_EQ(store.GetLineLength(0), 1);
    EXPECT_EQ(store.GetLineLength(1), 2);
    EXPECT_EQ(store.GetLinePtr(0), 1);
    EXPECT_EQ(store.GetLinePtr(1), 3);

    // A line ended by 0x01 carries a break point; SetLineFlags writes and clears the mark.
    GetNcTextBuffer().Data()[2] = 0x01;
    store.RebuildLines();
    EXPECT_EQ(store.GetLineFlags(0), kLineBreakPoint);
    store.SetLineFlags(1, kLineBreakPoint, 0);
    EXPECT_EQ(GetNcTextBuffer().Data()[5], 0x01);
    store.SetLineFlags(1, 0, kLineBreakPoint);
    EXPECT_EQ(GetNcTextBuffer().Data()[5], 0x0A);
    EXPECT_EQ(store.GetLineFlags(1), 0u);
}

TEST_F(LineStoreTest, EditsKeepBufferAndLinesInStep) {
    LoadTenLines();
    // A two-line text stores its first line only; the line keeps its end character.
    EXPECT_EQ(store.SetLineText(2, L"X\nY"), 1);
    EXPECT_EQ(store.InsertLine(10, L"END"), 1);
    EXPECT_EQ(store.InsertLine(12, L"bad"), 0);
    EXPECT_EQ(store.InsertLine(-1, L"bad"), 0);
    EXPECT_EQ(store.InsertLine(0, L"FIRST"), 1);
    EXPECT_EQ(store.DeleteLine(5), 1);
    const std::vector<std::wstring> expected = {L"FIRST", L"L0", L"L1", L"X",  L"L3", L"L5",
                                                L"L6",    L"L7", L"L8", L"L9", L"END"};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(MainText(), L"FIRST\nL0\nL1\nX\nL3\nL5\nL6\nL7\nL8\nL9\nEND\n");
    EXPECT_TRUE(store.HasLineFeed(3));
}

TEST_F(LineStoreTest, LengtheningALineLeavesOnePendingShift) {
    LoadTenLines();
    long len = 0;
    const wchar_t* before = store.GetLineChars(7, len);
    const int64_t stored6 = store.GetStoredOffset(6);
    ASSERT_EQ(store.SetLineText(5, L"L5abc"), 1);
    EXPECT_EQ(store.GetLineChars(7, len), before + 3);
    EXPECT_EQ(store.GetStoredOffset(6), stored6);
    EXPECT_EQ(store.GetPendingShiftStart(), 6);
    EXPECT_EQ(store.GetPendingShift(), 3);
}

TEST_F(LineStoreTest, PendingShiftsMerge) {
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "L\n";
    LoadText(text);
    store.RebuildLines();
    std::vector<int64_t> offsets;
    for (int i = 0; i < 20; ++i)
        offsets.push_back(store.GetStoredOffset(i));
    store.ShiftLineOffsets(10, 2);
    store.ShiftLineOffsets(4, -1);
    for (int i = 4; i < 10; ++i)
        EXPECT_EQ(store.GetStoredOffset(i), offsets[i] - 1) << i;
    EXPECT_EQ(store.GetStoredOffset(10), offsets[10]);
    EXPECT_EQ(store.GetPendingShiftStart(), 10);
    EXPECT_EQ(store.GetPendingShift(), 1);
}

TEST_F(LineStoreTest, LineFromPositionMatchesOnlyLineStarts) {
    LoadTenLines();
    EXPECT_EQ(store.GetLineFromPtr(store.GetLinePtr(6)), 6);
    EXPECT_EQ(store.GetLineFromPtr(store.GetLinePtr(2)), 2); // below the cached answer
    EXPECT_EQ(store.GetLineFromPtr(store.GetLinePtr(2) + 1), -1);
    EXPECT_EQ(store.GetLineFromPtr(store.GetLinePtr(9)), 9);
}

TEST_F(LineStoreTest, ArrayAndPoolGrowth) {
    LoadText("");
    store.RebuildLines();
    EXPECT_EQ(store.GetCapacity(), 10);
    for (int i = 1; i < 11; ++i)
        ASSERT_EQ(store.InsertLine(i, L"x"), 1);
    EXPECT_EQ(store.GetLineCount(), 11);
    EXPECT_EQ(store.GetCapacity(), 20);

    for (int i = 11; i < 1001; ++i)
        ASSERT_EQ(store.InsertLine(i, L"x"), 1);
    EXPECT_EQ(store.GetPoolBlockCount(), 2); // the 1001st line opened a second block, now the head
    // Freeing a node of the first block brings that block to the head; the second block, once its
    // last node is freed while it is not the head, is deleted.
    ASSERT_EQ(store.DeleteLine(0), 1);
    EXPECT_EQ(store.GetPoolBlockCount(), 2);
    ASSERT_EQ(store.DeleteLine(999), 1);
    EXPECT_EQ(store.GetPoolBlockCount(), 1);
    EXPECT_EQ(store.GetLineCount(), 999);
}

TEST_F(LineStoreTest, MacroLibraryTextCannotBeEdited) {
    const std::wstring lib = WriteFile("lib.nc", "O9000\nM99\n");
    AddMacroLibrary(lib, true);
    LoadText("O1\nG0X1\n");
    ASSERT_EQ(BuildProgramIndex(), 0);
    store.RebuildLines();
    const int64_t first = store.GetFirstMaclibLine();
    ASSERT_EQ(first, 3); // behind the main text's separating empty line
    const std::wstring before(GetNcTextBuffer().Data(), GetNcTextBuffer().Data() + GetNcTextBuffer().textEnd);
    const int64_t count = store.GetLineCount();

    EXPECT_EQ(store.DeleteLine(first + 1), 0);
    EXPECT_EQ(store.SetLineText(first + 1, L"M30"), 0);
    // A line inserted after the first library line would start inside the library: refused, and
    // no record without text stays behind.
    EXPECT_EQ(store.InsertLine(first + 1, L"G1"), 0);
    EXPECT_EQ(store.GetLineCount(), count);
    EXPECT_EQ(std::wstring(GetNcTextBuffer().Data(), GetNcTextBuffer().Data() + GetNcTextBuffer().textEnd),
              before);

    // Inserting at the main-text end is still program text.
    EXPECT_EQ(store.InsertLine(first, L"M30"), 1);
    EXPECT_EQ(MainText(), L"O1\nG0X1\n\nM30\n");
}

TEST_F(LineStoreTest, GrowsTheBufferAndKeepsCursorOffsets) {
    SetNcTextBufferLines(1); // 64 characters
    ASSERT_EQ(AllocNcTextBuffer(), 0);
    store.RebuildLines();
    ASSERT_EQ(store.InsertLine(1, L"TAIL"), 1);
    SetTextCursor(store.GetLinePtr(1));
    const std::wstring line(50, L'X');
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(store.InsertLine(0, line), 1);
    const NcTextBuffer& b = GetNcTextBuffer();
    EXPECT_GE(b.Capacity(), b.textEnd + 1);
    EXPECT_EQ(store.GetLineCount(), 42);
    EXPECT_EQ(b.Data()[b.textEnd], 0);
    // The cursor stood on TAIL and moved with it through every growth of the buffer.
    EXPECT_EQ(b.cursor, store.GetLinePtr(41));
    EXPECT_EQ(b.Data()[b.cursor], L'T');
    EXPECT_EQ(b.blockStart, store.GetLinePtr(41));
}

// Random edits against a plain vector of lines: catches offset, shift and gap bookkeeping faults.
TEST_F(LineStoreTest, RandomEditsMatchAModel) {
    LoadTenLines();
    std::vector<std::wstring> model = Lines();
    std::mt19937 rng(12345);
    for (int step = 0; step < 3000; ++step) {
        const int64_t n = static_cast<int64_t>(model.size());
        const int op = static_cast<int>(rng() % 3);
        const std::wstring text(rng() % 7, static_cast<wchar_t>(L'a' + rng() % 26));
        if (op == 0 || n == 0) {
            const int64_t at = static_cast<int64_t>(rng() % (n + 1));
            ASSERT_EQ(store.InsertLine(at, text), 1);
            model.insert(model.begin() + at, text);
        } else if (op == 1) {
            const int64_t at = static_cast<int64_t>(rng() % n);
            ASSERT_EQ(store.DeleteLine(at), 1);
            model.erase(model.begin() + at);
        } else {
            const int64_t at = static_cast<int64_t>(rng() % n);
            ASSERT_EQ(store.SetLineText(at, text), 1);
            model[at] = text;
        }
        if (step % 100 == 0) {
            ASSERT_EQ(Lines(), model) << "step " << step;
        }
    }
    ASSERT_EQ(Lines(), model);
    std::wstring joined;
    for (const std::wstring& l : model)
        joined += l + L"\n";
    EXPECT_EQ(MainText(), joined);
    // A fresh index of the buffer agrees with the edited one.
    CNcDataObjectOld fresh;
    fresh.RebuildLines();
    ASSERT_EQ(fresh.GetLineCount(), store.GetLineCount());
    for (int64_t i = 0; i < fresh.GetLineCount(); ++i)
        EXPECT_EQ(fresh.GetLinePtr(i), store.GetLinePtr(i));
}

} // namespace

#include "nckernel/NcDataManager.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataMarker.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/workactions/WorkRecorder.h"

#include <memory>
#include <vector>

namespace {

class StoreTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        store.Initialize();
    }
    void TearDown() override {
        store.Initialize();
        NcKernelTest::TearDown();
    }
    // Channel 0 with `slots` slots; slot 0 holds lines L0 .. L(n-1).
    void MakeChannel(int slots, int lines) {
        for (int i = 0; i < slots; ++i)
            ASSERT_EQ(store.InsertData(0, -1), 0);
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "L" + std::to_string(i) + "\n";
        ASSERT_EQ(store.Load(0, 0, WriteFile("p.nc", text).c_str(), 0), 0);
    }
    CNcDataManager& store = CNcDataManager::GetInstance();
};

TEST_F(StoreTest, ChannelsAndSlots) {
    for (long ch : {0L, 4L, 5L, -1L, 1000L, -7L}) {
        EXPECT_EQ(store.GetFileCount(ch, 1), 0) << ch;
        std::wstring label;
        EXPECT_EQ(store.GetLabel(ch, 0, label), 0) << ch;
        EXPECT_EQ(store.GetNcData(ch, 0), nullptr) << ch;
        EXPECT_EQ(store.InsertLine(ch, 0, 0, L"x"), 0) << ch;
    }
    EXPECT_EQ(store.InsertData(5, -1), -1);
    EXPECT_EQ(store.InsertData(-1, -1), -1);
    EXPECT_EQ(store.IsEmpty(9), 1);

    EXPECT_EQ(store.InsertData(2, -1), 0);
    EXPECT_EQ(store.CheckDryrunRequest(2), 1);
    std::wstring seq;
    EXPECT_TRUE(store.GetSeqNameChr(2, seq));
    EXPECT_EQ(seq, L"N");
    EXPECT_EQ(store.InsertData(2, -1), 0);
    EXPECT_EQ(store.InsertData(2, 5), -1);
    EXPECT_EQ(store.GetFileCount(2, 1), 2);
    EXPECT_EQ(store.GetFileCount(2, 0), 2);
}

TEST_F(StoreTest, AStaleSlotNeverReadsOutsideTheBuffer) {
    // Every slot indexes the one program buffer; a new slot reloads it with the empty program, so
    // the first slot's lines are stale and must read as missing, never beyond the text.
    SetNcTextBufferLines(1);
    ASSERT_EQ(store.InsertData(0, -1), 0);
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "G1X" + std::to_string(i) + "\n";
    ASSERT_EQ(store.Load(0, 0, WriteFile("p.nc", text).c_str(), 0), 0);
    ASSERT_EQ(store.InsertData(0, -1), 0);
    std::wstring line;
    long length = 0;
    for (int64_t i = 0; i < 50; ++i) {
        store.GetLine(0, 0, i, line);
        store.GetLineChars(0, 0, i, length);
        store.SetBreakPoint(0, 0, i, 1);
    }
    EXPECT_EQ(store.GetLine(0, 0, 49, line), 0);
    EXPECT_EQ(store.SetLineText(0, 0, 49, L"X"), 0);
    EXPECT_EQ(store.DeleteLine(0, 0, 49), 0);
}

TEST_F(StoreTest, LabelsTellEqualNamesApart) {
    std::filesystem::create_directories(m_dir / "a");
    std::filesystem::create_directories(m_dir / "b");
    const std::wstring pa = WriteFile("a/p.nc", "G0X1\n");
    const std::wstring pb = WriteFile("b/p.nc", "G0X2\n");
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.Load(0, 0, L"", 0), 0);
    ASSERT_EQ(store.Load(0, 1, L"", 0), 0);
    std::wstring l0;
    std::wstring l1;
    store.GetLabel(0, 0, l0);
    store.GetLabel(0, 1, l1);
    EXPECT_EQ(l0, L"newfile1");
    EXPECT_EQ(l1, L"newfile2");

    ASSERT_EQ(store.Load(0, 0, pa.c_str(), 0), 0);
    ASSERT_EQ(store.Load(0, 1, pb.c_str(), 0), 0);
    store.GetLabel(0, 0, l0);
    store.GetLabel(0, 1, l1);
    EXPECT_EQ(l0, L"p.nc[" + (m_dir / "a").wstring() + L"\\]");
    EXPECT_EQ(l1, L"p.nc[" + (m_dir / "b").wstring() + L"\\]");

    const std::wstring q = (m_dir / "b" / "q.nc").wstring();
    ASSERT_EQ(store.Save(0, 1, q.c_str()), 0);
    store.GetLabel(0, 1, l1);
    EXPECT_EQ(l1, L"q.nc");
    std::wstring again;
    store.GetLabel(0, 0, again);
    EXPECT_EQ(again, l0);
    EXPECT_EQ(GetNcKernelSettings().ncProgramPath, q);

    EXPECT_EQ(store.CheckExistNcFile(0, q), 1);
    std::wstring upper = q;
    upper.replace(upper.size() - 4, 4, L"Q.NC");
    EXPECT_EQ(store.CheckExistNcFile(0, upper), -1);
    EXPECT_EQ(store.CheckExistNcFile(0, L""), -1);
}

TEST_F(StoreTest, BookmarksBrowseAndDieWithTheirLines) {
    MakeChannel(1, 10);
    store.SetBookmark(0, 0, 7, 1);
    store.SetBookmark(0, 0, 3, 1);
    store.SetBookmark(0, 0, 3, 1); // already set
    long slot = 0;
    long long line = 0;
    ASSERT_EQ(store.GetPrevBookmark(0, slot, line), 1);
    EXPECT_EQ(line, 7);
    std::vector<long long> seen;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
        seen.push_back(line);
    }
    EXPECT_EQ(seen, (std::vector<long long>{3, 7, 3}));
    EXPECT_EQ(store.IsBookmark(0, 0, 3), 1);

    ASSERT_EQ(store.DeleteLine(0, 0, 3), 1);
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(line, 6);
    store.SetBookmark(0, 0, 6, 0);
    EXPECT_EQ(store.HasBookmark(0), 0);
    EXPECT_EQ(store.GetNextBookmark(0, slot, line), 0);
}

TEST_F(StoreTest, MarkersFollowLineEdits) {
    MakeChannel(1, 20);
    CNcDataMarker b10(&store), b15(&store), other(&store);
    CNcDataMarkerExec exec(&store);
    b10.Set(0, 0, 10);
    b15.Set(0, 0, 15);
    other.Set(1, 0, 10);
    exec.Set(0, 0, 10);

    store.InsertLineMarker(0, 0, 11, 3);
    EXPECT_EQ(b10.GetLine(), 10);
    store.InsertLineMarker(0, 0, 10, 3);
    EXPECT_EQ(b10.GetLine(), 13);
    EXPECT_EQ(exec.GetLine(), 13);
    b10.Set(0, 0, 10);
    b15.Set(0, 0, 15);
    exec.Set(0, 0, 10);

    // Lines 8 to 12 deleted.
    store.DeleteLineMarker(0, 0, 8, 5);
    EXPECT_EQ(b10.GetLine(), -1);
    EXPECT_EQ(b15.GetLine(), 10);
    EXPECT_EQ(exec.GetLine(), 8);
    EXPECT_EQ(other.GetLine(), 10);

    // A dead marker is not moved by line edits.
    store.InsertLineMarker(0, 0, 0, 2);
    EXPECT_EQ(b10.GetLine(), -1);
    EXPECT_EQ(b15.GetLine(), 12);

    // Registered once, however often it is added.
    const size_t count = store.GetMarkerCount();
    store.AddMarker(&b15);
    EXPECT_EQ(store.GetMarkerCount(), count);
}

TEST_F(StoreTest, StoreEditsMoveBookmarksAndExecutionLine) {
    MakeChannel(1, 20);
    store.SetBookmark(0, 0, 10, 1);
    store.SetBookmark(0, 0, 15, 1);
    ASSERT_EQ(store.SetExecLine(0, 0, 10), 1);
    // Delete lines 8 to 12 through the store.
    ASSERT_EQ(store.DeleteText(0, 0, 8, 0, 13, 0), 5);
    long slot = 0;
    long long line = 0;
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(line, 10); // the bookmark on 10 is gone, 15 moved to 10
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(line, 10);
    EXPECT_EQ(store.IsBookmark(0, 0, 10), 1);

    ASSERT_EQ(store.SetExecLine(0, 0, 4), 1);
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(line, 8); // the exec marker on 10 had moved to 8
    ASSERT_EQ(store.GetExecLine(0, slot, line), 1);
    EXPECT_EQ(line, 4); // the interpreter's cursor follows SetExecLine
    EXPECT_EQ(store.CheckDryrunRequest(0), 1);
}

TEST_F(StoreTest, ResetExecLineGoesToTheStartProgram) {
    GetNcProgramNaming().pnumAddress = L"O";
    MakeChannel(1, 0);
    ASSERT_EQ(store.Load(0, 0, WriteFile("s.nc", "O1\nG1\nO2\nG2\n").c_str(), 0), 0);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(store.Load(1, 0, WriteFile("s.nc", "O1\nG1\nO2\nG2\n").c_str(), 0), 0);
    ASSERT_EQ(store.SetStartPrgName(0, L"O2"), 1);
    store.SetExecLine(0, 0, 3);
    store.SetExecLine(0, 0, 1);
    store.ResetExecLine(-1);
    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(line, 2); // the start program's line
    ASSERT_EQ(store.GetExecLinePrev(1, slot, line), 1);
    EXPECT_EQ(line, 0);
    EXPECT_EQ(store.IsEmpty(0), 0);
    std::vector<int> shown{7};
    store.GetMaclibShowSetting(shown);
    EXPECT_TRUE(shown.empty());
}

TEST_F(StoreTest, FileNotificationsMoveMarkers) {
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    CNcDataMarker on0(&store), on1(&store), on2(&store), ch1(&store);
    CNcDataMarkerExec exec1(&store);
    auto reset = [&] {
        on0.Set(0, 0, 5);
        on1.Set(0, 1, 5);
        on2.Set(0, 2, 5);
        ch1.Set(1, 1, 5);
        exec1.Set(0, 1, 5);
    };

    reset();
    store.SwapData(0, 0, 2);
    EXPECT_EQ(on0.GetSlot(), 2);
    EXPECT_EQ(on2.GetSlot(), 0);
    EXPECT_EQ(on1.GetSlot(), 1);

    reset();
    store.RemoveData(0, 1);
    EXPECT_EQ(on1.GetLine(), -1);
    EXPECT_EQ(on2.GetSlot(), 1);
    EXPECT_EQ(exec1.GetSlot(), 0);
    EXPECT_EQ(exec1.GetLine(), 0);
    EXPECT_EQ(ch1.GetSlot(), 1);
    EXPECT_EQ(store.GetFileCount(0, 1), 2);

    reset();
    const CNcData* moved = store.GetNcData(0, 0);
    EXPECT_EQ(store.TransferData(0, 0, 1, 1), 1);
    EXPECT_EQ(store.GetNcData(1, 1), moved);
    EXPECT_EQ(on0.GetChannel(), 1);
    EXPECT_EQ(on0.GetSlot(), 1);
    EXPECT_EQ(on2.GetSlot(), 1); // channel 0's later slot moved back
    EXPECT_EQ(ch1.GetSlot(), 2); // channel 1's slot 1 and later moved on
    // A transfer to a channel without a record keeps the file; a position past the end appends.
    EXPECT_EQ(store.TransferData(1, 0, 3, 9), 0);
    EXPECT_EQ(store.GetFileCount(3, 1), 1);
}

TEST_F(StoreTest, LoadDropsOnlyTheSlotsMarkers) {
    MakeChannel(2, 5);
    store.SetBookmark(0, 0, 2, 1);
    store.SetBookmark(0, 1, 0, 1);
    store.SetExecLine(0, 1, 0);
    store.SetExecLine(0, 0, 3);
    ASSERT_EQ(store.Load(0, 0, WriteFile("q.nc", "A\nB\n").c_str(), 0), 0);
    long slot = 0;
    long long line = 0;
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(slot, 1); // the other slot's bookmark kept its slot
    EXPECT_EQ(line, 0);
    EXPECT_EQ(store.HasBookmark(0), 1);
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(slot, 1);
}

// A loaded program names the work recorder's records from then on: records of the program loaded
// before must not pass as this one's.
TEST_F(StoreTest, LoadNamesTheWorkRecordsAfterTheProgram) {
    MakeChannel(1, 3);
    SetWorkRecordName(L"/programs/older.nc");
    ASSERT_EQ(store.Load(0, 0, WriteFile("bracket.nc", "O1\nM30\n").c_str(), 0), 0);
    EXPECT_EQ(WorkRecordProgramName(), L"bracket");
    // A load that fails leaves the name of the program still in the store.
    EXPECT_LT(store.Load(0, 0, (m_dir / "missing.nc").wstring().c_str(), 0), 0);
    EXPECT_EQ(WorkRecordProgramName(), L"bracket");
    ResetWorkRecorder();
}

TEST_F(StoreTest, InsertAndDeleteTextMoveMarkersByColumn) {
    MakeChannel(1, 10);
    store.SetBookmark(0, 0, 5, 1);
    store.SetBookmark(0, 0, 6, 1);
    EXPECT_EQ(store.InsertText(0, 0, 5, 1, L"a\nb"), 1); // splits line 5: its record stays on 5
    EXPECT_EQ(store.IsBookmark(0, 0, 5), 1);
    EXPECT_EQ(store.IsBookmark(0, 0, 7), 1);
    EXPECT_EQ(store.DeleteText(0, 0, 4, 1, 5, 1), 1); // joins 4 and 5
    long slot = 0;
    long long line = 0;
    std::vector<long long> lines;
    while (store.GetNextBookmark(0, slot, line) && lines.size() < 2)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<long long>{6, 6})); // the bookmark of line 5 died, 7 moved to 6
}

TEST_F(StoreTest, MarkersFollowTheRecordAtTheLinesEnd) {
    // A column at or past the line's end (or -1, the end) on an empty line edits at column 0: the
    // line's record goes with the last part, and so must its bookmark.
    struct Case {
        const char* text;
        bool insert;
        long column;
        long long expected; // line of the bookmark set on line 2, -1 when it died
    } cases[] = {
        {"L0\nL1\n\nL3\nL4\n", true, -1, 3},
        {"L0\nL1\n\nL3\nL4\n", true, 4, 3},
        {"L0\nL1\nAB\nL3\nL4\n", true, -1, 2},
        {"L0\nL1\nAB\nL3\nL4\n", true, 0, 3},
        // Deleting from line 1 through line 2: an empty first part keeps line 2's record.
        {"L0\n\nAB\nL3\nL4\n", false, -1, 1},
        {"L0\n\nAB\nL3\nL4\n", false, 3, 1},
        {"L0\nL1\nAB\nL3\nL4\n", false, -1, -1},
    };
    for (const Case& c : cases) {
        store.Initialize();
        ASSERT_EQ(store.InsertData(0, -1), 0);
        ASSERT_EQ(store.Load(0, 0, WriteFile("p.nc", c.text).c_str(), 0), 0);
        store.SetBookmark(0, 0, 2, 1);
        if (c.insert)
            ASSERT_EQ(store.InsertText(0, 0, 2, c.column, L"X\nY"), 1) << c.text;
        else
            ASSERT_EQ(store.DeleteText(0, 0, 1, c.column, 2, 0), 1) << c.text;
        long slot = 0;
        long long line = -1;
        const int found = store.GetNextBookmark(0, slot, line);
        EXPECT_EQ(found ? line : -1, c.expected) << c.text << " column " << c.column;
        if (found) {
            EXPECT_EQ(store.IsBookmark(0, 0, line), 1) << c.text << " column " << c.column;
        }
    }
}

} // namespace

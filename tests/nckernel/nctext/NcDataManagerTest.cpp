#include "nckernel/NcDataManager.h"

#include "nckernel/NcData.h"
#include "nckernel/NcDataMarker.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/workactions/WorkRecorder.h"

#include <algorithm>
#include <memory>
#include <string>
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
    // Channel 0's first slot loaded with "G1X0" .. "G1X49" into a buffer sized for one line.
    void LoadFiftyLines() {
        SetNcTextBufferLines(1);
        ASSERT_EQ(store.InsertData(0, -1), 0);
        std::string text;
        for (int i = 0; i < 50; ++i)
            text += "G1X" + std::to_string(i) + "\n";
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

// A slot position the channel does not have is refused before anything changes: the program the
// interpreter holds stays loaded, and the slot holding it keeps indexing it.
TEST_F(StoreTest, ARefusedSlotPositionLeavesTheLoadedProgram) {
    MakeChannel(1, 3);
    const std::wstring before = MainText();
    for (long pos : {2L, 5L, -2L}) {
        EXPECT_EQ(store.InsertData(0, pos), -1) << pos;
        EXPECT_EQ(MainText(), before) << pos;
    }
    EXPECT_EQ(store.GetFileCount(0, 1), 1);
    ASSERT_EQ(store.SetLineText(0, 0, 1, L"G0X1"), 1);
    EXPECT_NE(MainText().find(L"G0X1"), std::wstring::npos);
}

TEST_F(StoreTest, ANewSlotLeavesTheFirstSlotsLinesWhole) {
    // A new slot reloads the one program buffer with the empty program; the first slot keeps its
    // lines and stays editable, and its edits never reach the buffer.
    LoadFiftyLines();
    ASSERT_EQ(store.InsertData(0, -1), 0);
    const std::wstring buffer = MainText();
    std::wstring line;
    ASSERT_EQ(store.GetLineCount(0, 0), 50);
    for (int64_t i = 0; i < 50; ++i) {
        ASSERT_EQ(store.GetLine(0, 0, i, line), 1);
        EXPECT_EQ(line, L"G1X" + std::to_wstring(i));
        store.SetBreakPoint(0, 0, i, 1);
        EXPECT_EQ(store.IsBreakPoint(0, 0, i), 1);
    }
    EXPECT_EQ(store.SetLineText(0, 0, 49, L"X"), 1);
    EXPECT_EQ(store.GetLine(0, 0, 49, line), 1);
    EXPECT_EQ(line, L"X");
    EXPECT_EQ(store.DeleteLine(0, 0, 49), 1);
    EXPECT_EQ(store.GetLineCount(0, 0), 49);
    EXPECT_EQ(MainText(), buffer);
}

TEST_F(StoreTest, AStaleTextNeverReadsOutsideTheBuffer) {
    // A program loaded into the buffer behind the store's back leaves the store's index stale: its
    // lines must read as missing, never beyond the text.
    LoadFiftyLines();
    LoadText("G0X1\n");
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
    EXPECT_EQ(MainText(), L"G0X1\n");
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

// The interpreter executes from the text the editor changes: its execution position must stay on
// the line it executes, as the execution marker does, whatever is edited around it.
TEST_F(StoreTest, TheExecutionLineStaysOnItsTextThroughEdits) {
    enum Edit { kInsertText, kDeleteText, kSetLine, kInsertLine, kDeleteLine };
    struct Case {
        const char* what;
        Edit edit;
        long long line;
        long column;
        long long line2;
        long column2;
        const wchar_t* text;
        long long expected; // the execution line afterwards; it starts on line 3
    } cases[] = {
        {"line break at the end of the line above", kInsertText, 2, -1, 0, 0, L"\n", 4},
        {"line break splitting the line above", kInsertText, 2, 2, 0, 0, L"\n", 4},
        {"line break at the start of the executed line", kInsertText, 3, 0, 0, 0, L"\n", 4},
        {"line break splitting the executed line", kInsertText, 3, 2, 0, 0, L"\n", 3},
        {"text typed into the line above", kInsertText, 2, 1, 0, 0, L"Y7", 3},
        {"empty deletion in the line above", kDeleteText, 2, 1, 2, 1, L"", 3},
        {"characters deleted in the line above", kDeleteText, 2, 0, 2, 2, L"", 3},
        {"line above joined to the one before", kDeleteText, 1, -1, 2, 0, L"", 2},
        {"line above replaced", kSetLine, 2, 0, 0, 0, L"G0X9", 3},
        {"executed line replaced", kSetLine, 3, 0, 0, 0, L"G0X9", 3},
        {"line inserted above", kInsertLine, 2, 0, 0, 0, L"M1", 4},
        {"line inserted at the executed line", kInsertLine, 3, 0, 0, 0, L"M1", 4},
        {"line inserted below", kInsertLine, 4, 0, 0, 0, L"M1", 3},
        {"line above deleted", kDeleteLine, 2, 0, 0, 0, L"", 2},
        {"executed line deleted", kDeleteLine, 3, 0, 0, 0, L"", 3},
    };
    for (const Case& c : cases) {
        store.Initialize();
        ASSERT_EQ(store.InsertData(0, -1), 0);
        ASSERT_EQ(store.Load(0, 0, WriteFile("p.nc", "G1X0\nG1X1\nG1X2\nG1X3\nG1X4\nG1X5\n").c_str(), 0), 0);
        ASSERT_EQ(store.SetExecLine(0, 0, 3), 1);
        CNcDataMarkerExec marker(&store);
        marker.Set(0, 0, 3);
        switch (c.edit) {
        case kInsertText: store.InsertText(0, 0, c.line, c.column, c.text); break;
        case kDeleteText: store.DeleteText(0, 0, c.line, c.column, c.line2, c.column2); break;
        case kSetLine: ASSERT_EQ(store.SetLineText(0, 0, c.line, c.text), 1) << c.what; break;
        case kInsertLine: ASSERT_EQ(store.InsertLine(0, 0, c.line, c.text), 1) << c.what; break;
        case kDeleteLine: ASSERT_EQ(store.DeleteLine(0, 0, c.line), 1) << c.what; break;
        }
        long slot = -1;
        long long line = -1;
        ASSERT_EQ(store.GetExecLine(0, slot, line), 1) << c.what;
        EXPECT_EQ(line, c.expected) << c.what;
        EXPECT_EQ(line, marker.GetLine()) << c.what;
    }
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

// A file moved to another channel takes its bookmarks along: the source channel must no longer
// offer them (its slot numbers would name another file), and the target channel must browse and
// switch them off like its own.
TEST_F(StoreTest, TransferredFileTakesItsBookmarksToTheTargetChannel) {
    MakeChannel(2, 5);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    store.SetBookmark(0, 0, 2, 1);
    store.SetBookmark(0, 1, 4, 1);
    ASSERT_EQ(store.TransferData(0, 0, 1, 0), 0);

    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(slot, 0); // the file that stayed moved to slot 0
    EXPECT_EQ(line, 4);
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(slot, 0); // the only bookmark left in channel 0
    EXPECT_EQ(line, 4);

    EXPECT_EQ(store.HasBookmark(1), 1);
    ASSERT_EQ(store.GetNextBookmark(1, slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(store.IsBookmark(1, 0, 2), 1);

    store.SetBookmark(1, 0, 2, 0);
    EXPECT_EQ(store.HasBookmark(1), 0);
    EXPECT_EQ(store.IsBookmark(1, 0, 2), 0);
    EXPECT_EQ(store.HasBookmark(0), 1);
}

// Bookmarks are browsed in slot and line order, also after their files changed places.
TEST_F(StoreTest, BookmarksStayInSlotOrderWhenFilesMove) {
    struct Move {
        const char* name;
        bool swap;
    } moves[] = {{"swap", true}, {"transfer within the channel", false}};
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        store.Initialize();
        MakeChannel(3, 5);
        store.SetBookmark(0, 0, 3, 1);
        store.SetBookmark(0, 1, 1, 1);
        store.SetBookmark(0, 2, 4, 1);
        if (move.swap)
            store.SwapData(0, 0, 2); // slots 0 and 2 change places
        else
            ASSERT_EQ(store.TransferData(0, 0, 0, 2), 2); // slot 0 goes last, the others move up
        const std::vector<std::pair<long, long long>> expected =
            move.swap ? std::vector<std::pair<long, long long>>{{0, 4}, {1, 1}, {2, 3}}
                      : std::vector<std::pair<long, long long>>{{0, 1}, {1, 4}, {2, 3}};
        std::vector<std::pair<long, long long>> walked;
        for (size_t i = 0; i < expected.size(); ++i) {
            long slot = -1;
            long long line = -1;
            ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
            walked.emplace_back(slot, line);
        }
        EXPECT_EQ(walked, expected);
    }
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

// A load the loader refuses leaves the slot's program as it was: its bookmarks and its unsaved
// edits stay.
TEST_F(StoreTest, AFailedLoadKeepsTheSlotsMarksAndEdits) {
    MakeChannel(1, 4);
    store.SetBookmark(0, 0, 2, 1);
    ASSERT_NE(store.GetNcData(0, 0), nullptr);
    ASSERT_EQ(store.SetLineText(0, 0, 1, L"X1"), 1);
    EXPECT_LT(store.Load(0, 0, (m_dir / "missing.nc").wstring().c_str(), 0), 0);
    EXPECT_EQ(store.IsBookmark(0, 0, 2), 1);
    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetNextBookmark(0, slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(store.GetNcData(0, 0)->IsModified(), 1);
    std::wstring text;
    ASSERT_EQ(store.GetNcData(0, 0)->GetLine(1, text), 1);
    EXPECT_EQ(text, L"X1");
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

using Lines = std::vector<std::wstring>;

// Several channels' programs at once: every text keeps its own lines although the kernel holds
// only one program buffer.
class ChannelTextsTest : public StoreTest {
protected:
    // A program of n lines whose texts name their channel: "O100" then "G1X<ch>Y<i>" lines.
    static Lines ProgramLines(long ch, int n) {
        Lines lines{L"O" + std::to_wstring(100 + ch)};
        for (int i = 1; i < n; ++i)
            lines.push_back(L"G1X" + std::to_wstring(ch) + L"Y" + std::to_wstring(i));
        return lines;
    }

    static std::string FileBytes(const Lines& lines) {
        std::string bytes;
        for (const std::wstring& l : lines)
            bytes += std::string(l.begin(), l.end()) + "\n";
        return bytes;
    }

    // Loads the lines into the channel's first slot (creating it) and returns what the store holds.
    Lines LoadChannel(long ch, const Lines& lines, const std::string& name = "") {
        if (store.GetFileCount(ch, 1) == 0) {
            EXPECT_EQ(store.InsertData(ch, -1), 0);
        }
        const std::string file = name.empty() ? "ch" + std::to_string(ch) + ".nc" : name;
        EXPECT_EQ(store.Load(ch, 0, WriteFile(file, FileBytes(lines)).c_str(), 1), 0);
        return Read(ch);
    }

    Lines Read(long ch, long slot = 0) {
        Lines out;
        const int64_t n = store.GetLineCount(ch, slot);
        for (int64_t i = 0; i < n; ++i) {
            std::wstring text;
            long length = -1;
            const wchar_t* chars = store.GetLineChars(ch, slot, i, length);
            EXPECT_EQ(store.GetLine(ch, slot, i, text), 1) << "channel " << ch << " line " << i;
            EXPECT_NE(chars, nullptr) << "channel " << ch << " line " << i;
            if (chars) {
                EXPECT_EQ(std::wstring(chars, static_cast<size_t>(length)), text);
            }
            EXPECT_EQ(store.GetLineLength(ch, slot, i), static_cast<long>(text.size()));
            out.push_back(text);
        }
        return out;
    }
};

TEST_F(ChannelTextsTest, EveryChannelKeepsItsLinesWhateverTheLoadOrder) {
    const std::vector<std::vector<long>> orders{{0, 1}, {1, 0}, {0, 1, 2}, {2, 0, 1}, {1, 2, 0}, {4, 3}};
    for (const std::vector<long>& order : orders) {
        store.Initialize();
        for (long ch : order)
            EXPECT_EQ(LoadChannel(ch, ProgramLines(ch, 4 + static_cast<int>(ch))),
                      ProgramLines(ch, 4 + static_cast<int>(ch)));
        for (long ch : order) {
            SCOPED_TRACE("channel " + std::to_string(ch) + " of order starting " + std::to_string(order[0]));
            EXPECT_EQ(store.GetLineCount(ch, 0), 4 + ch);
            EXPECT_EQ(Read(ch), ProgramLines(ch, 4 + static_cast<int>(ch)));
        }
    }
}

TEST_F(ChannelTextsTest, ASecondSlotOfTheSameChannelKeepsTheFirstSlotsText) {
    const Lines first = LoadChannel(0, ProgramLines(0, 5));
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.Load(0, 1, WriteFile("second.nc", FileBytes(ProgramLines(3, 3))).c_str(), 1), 0);
    EXPECT_EQ(Read(0, 0), first);
    EXPECT_EQ(Read(0, 1)[0], L"O103");
}

TEST_F(ChannelTextsTest, EditsAfterAnotherChannelWasLoadedStayInTheirChannel) {
    const Lines zero = LoadChannel(0, ProgramLines(0, 4));
    const Lines one = LoadChannel(1, ProgramLines(1, 3));

    // Channel 0 no longer holds the buffer; its edits must neither fail nor touch channel 1.
    Lines expect0 = zero;
    ASSERT_EQ(store.InsertLine(0, 0, 4, L"M30"), 1);
    expect0.insert(expect0.begin() + 4, L"M30");
    ASSERT_EQ(store.InsertLine(0, 0, 1, L"G90"), 1);
    expect0.insert(expect0.begin() + 1, L"G90");
    ASSERT_EQ(store.SetLineText(0, 0, 2, L"G0X9\nignored"), 1);
    expect0[2] = L"G0X9";
    ASSERT_EQ(store.DeleteLine(0, 0, 3), 1);
    expect0.erase(expect0.begin() + 3);
    EXPECT_EQ(store.InsertText(0, 0, 0, 2, L"A\nB"), 1);
    expect0[0] = L"O1A";
    expect0.insert(expect0.begin() + 1, L"B00");
    EXPECT_EQ(store.DeleteText(0, 0, 0, 1, 1, 1), 1);
    expect0[0] = L"O00";
    expect0.erase(expect0.begin() + 1);
    EXPECT_EQ(store.InsertLine(0, 0, 99, L"x"), 0);
    EXPECT_EQ(store.DeleteLine(0, 0, 99), 0);
    EXPECT_EQ(Read(0), expect0);
    EXPECT_EQ(Read(1), one);

    // Channel 1 holds the buffer: its edits go to the buffer and leave channel 0 alone.
    Lines expect1 = one;
    ASSERT_EQ(store.InsertLine(1, 0, 1, L"T0101"), 1);
    expect1.insert(expect1.begin() + 1, L"T0101");
    EXPECT_EQ(Read(1), expect1);
    EXPECT_EQ(Read(0), expect0);
    EXPECT_NE(std::wstring(GetNcTextBuffer().Data() + 1).find(L"T0101"), std::wstring::npos);
}

TEST_F(ChannelTextsTest, AppendingAFileToAChannelThatGaveUpTheBuffer) {
    // Channel 0 gave the buffer up, channel 1 holds it: the same appends must give both the same
    // lines, whether the loader or the kept copy takes them. The second file lacks its last line end.
    LoadChannel(0, ProgramLines(0, 3));
    LoadChannel(1, ProgramLines(1, 3));
    const std::wstring first = WriteFile("extra.nc", "G1X5\nM30\n");
    const std::wstring second = WriteFile("tail.nc", "G0X1\nG0X2");
    for (long ch : {0L, 1L}) {
        ASSERT_EQ(store.AppendTextFromFile(ch, 0, first.c_str()), 0) << ch;
        ASSERT_EQ(store.AppendTextFromFile(ch, 0, second.c_str()), 0) << ch;
        EXPECT_EQ(store.AppendTextFromFile(ch, 0, (m_dir / "missing.nc").wstring().c_str()), -5) << ch;
    }
    Lines zero = ProgramLines(0, 3);
    Lines one = ProgramLines(1, 3);
    for (Lines* l : {&zero, &one})
        l->insert(l->end(), {L"G1X5", L"M30", L"G0X1", L"G0X2"});
    EXPECT_EQ(Read(0), zero);
    EXPECT_EQ(Read(1), one);
    // Both save their lines alike: the missing line end was added.
    for (long ch : {0L, 1L}) {
        const std::wstring out = (m_dir / ("out" + std::to_string(ch) + ".nc")).wstring();
        ASSERT_EQ(store.Save(ch, 0, out.c_str()), 0);
        const std::string x = std::to_string(ch);
        EXPECT_EQ(ReadBytes(out),
                  "O10" + x + "\r\nG1X" + x + "Y1\r\nG1X" + x + "Y2\r\nG1X5\r\nM30\r\nG0X1\r\nG0X2\r\n");
    }
}

TEST_F(ChannelTextsTest, EmptyingOneChannelLeavesTheOtherWhole) {
    for (long emptied : {0L, 1L}) {
        store.Initialize();
        const Lines zero = LoadChannel(0, ProgramLines(0, 4));
        const Lines one = LoadChannel(1, ProgramLines(1, 4));
        const long kept = 1 - emptied;
        int64_t n = store.GetLineCount(emptied, 0);
        int64_t deleted = 0;
        for (; n > 0; --n)
            deleted += store.DeleteLine(emptied, 0, 0);
        SCOPED_TRACE("emptied channel " + std::to_string(emptied));
        EXPECT_EQ(store.GetLineCount(emptied, 0), 0);
        EXPECT_EQ(deleted, 4);
        EXPECT_EQ(Read(kept), kept == 0 ? zero : one);
        // The emptied text takes new lines again, and the other one still reads whole.
        ASSERT_EQ(store.InsertLine(emptied, 0, 0, L"M30"), 1);
        EXPECT_EQ(Read(emptied), Lines{L"M30"});
        EXPECT_EQ(Read(kept), kept == 0 ? zero : one);
    }
}

TEST_F(ChannelTextsTest, ReplacingAChannelsProgramKeepsTheOthers) {
    LoadChannel(0, ProgramLines(0, 4));
    const Lines one = LoadChannel(1, ProgramLines(1, 5));
    const Lines two = LoadChannel(2, ProgramLines(2, 3));
    const Lines replaced = LoadChannel(0, ProgramLines(3, 6), "replacement.nc");
    EXPECT_EQ(Lines(replaced.begin(), replaced.begin() + 6), ProgramLines(3, 6));
    EXPECT_EQ(Read(1), one);
    EXPECT_EQ(Read(2), two);
    // Loading channel 1 again brings its file back and channel 0 keeps the replacement.
    const Lines again = LoadChannel(1, ProgramLines(1, 5));
    EXPECT_EQ(again, one);
    EXPECT_EQ(Read(0), replaced);
    EXPECT_EQ(Read(2), two);
}

TEST_F(ChannelTextsTest, ATextThatGaveUpTheBufferSavesItsOwnLines) {
    LoadChannel(0, ProgramLines(0, 4));
    ASSERT_EQ(store.InsertLine(0, 0, 1, L"G90"), 1);
    const Lines one = LoadChannel(1, ProgramLines(1, 3));
    const std::wstring out = (m_dir / "saved0.nc").wstring();
    ASSERT_EQ(store.Save(0, 0, out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "O100\r\nG90\r\nG1X0Y1\r\nG1X0Y2\r\nG1X0Y3\r\n");
    EXPECT_EQ(Read(1), one);
    // The saved file loads back into the same lines.
    ASSERT_EQ(store.Load(0, 0, out.c_str(), 1), 0);
    EXPECT_EQ(Read(0), (Lines{L"O100", L"G90", L"G1X0Y1", L"G1X0Y2", L"G1X0Y3"}));
}

TEST_F(ChannelTextsTest, FlagsOfATextThatGaveUpTheBufferStayOnTheirLines) {
    LoadChannel(0, ProgramLines(0, 4));
    store.SetBreakPoint(0, 0, 2, 1);
    LoadChannel(1, ProgramLines(1, 4));
    EXPECT_EQ(store.IsBreakPoint(0, 0, 2), 1);
    EXPECT_EQ(store.IsBreakPoint(0, 0, 1), 0);
    EXPECT_EQ(store.IsBreakPoint(1, 0, 2), 0);
    ASSERT_EQ(store.InsertLine(0, 0, 0, L"G90"), 1);
    EXPECT_EQ(store.IsBreakPoint(0, 0, 3), 1);
    store.SetBreakPoint(0, 0, 3, 0);
    EXPECT_EQ(store.IsBreakPoint(0, 0, 3), 0);
}

TEST_F(ChannelTextsTest, MacroLibraryLinesStayBehindTheProgramAfterEdits) {
    // Channel 0 with an appended library, edited while it holds the buffer and after it gave it up.
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    for (bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "gave up the buffer" : "holds the buffer");
        store.Initialize();
        LoadChannel(0, {L"O1", L"G1"});
        ASSERT_EQ(store.LoadMaclib(true), 0);
        const CNcData* d = store.GetNcData(0, 0);
        ASSERT_NE(d, nullptr);
        const Lines before = Read(0);
        int64_t first = 0;
        while (first < static_cast<int64_t>(before.size()) && !d->IsMaclib(first))
            ++first;
        ASSERT_LT(first, static_cast<int64_t>(before.size()));
        ASSERT_EQ(before[static_cast<size_t>(first + 1)], L"O9000");
        if (detached) LoadChannel(1, ProgramLines(1, 3));
        EXPECT_EQ(Read(0), before);

        ASSERT_EQ(store.InsertLine(0, 0, 1, L"G90"), 1);
        ASSERT_EQ(store.InsertLine(0, 0, 0, L"%"), 1);
        // The library's lines moved down by two and are still the library's; the program's are not.
        for (int64_t i = 0; i < store.GetLineCount(0, 0); ++i)
            EXPECT_EQ(d->IsMaclib(i), i >= first + 2 ? 1 : 0) << i;
        EXPECT_EQ(store.SetLineText(0, 0, first + 3, L"X"), 0);
        EXPECT_EQ(store.DeleteLine(0, 0, first + 3), 0);
        std::wstring line;
        ASSERT_EQ(store.GetLine(0, 0, first + 3, line), 1);
        EXPECT_EQ(line, L"O9000");

        const std::wstring out = (m_dir / "saved.nc").wstring();
        ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
        EXPECT_EQ(ReadBytes(out), "%\r\nO1\r\nG90\r\nG1\r\n");
        if (detached) {
            // The buffer's own program got the libraries appended when it was loaded.
            const Lines one = Read(1);
            ASSERT_GE(one.size(), 3u);
            EXPECT_EQ(Lines(one.begin(), one.begin() + 3), ProgramLines(1, 3));
        }
    }
}

// An edit that would change a macro-library line is refused whole: done in part, it took the
// library's text into the program and deleted program lines, and was told as done (the markers
// moved for lines that never came or went).
TEST_F(ChannelTextsTest, EditsReachingIntoTheMacroLibraryAreRefused) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    for (bool detached : {false, true}) {
        SCOPED_TRACE(detached ? "gave up the buffer" : "holds the buffer");
        struct Edit {
            bool erase;
            int64_t line; // from the library's first line on: first + line - 100
            long column;
            int64_t line2;
            long column2;
            const wchar_t* text;
        };
        const auto at = [](int64_t line, int64_t first) { return line >= 50 ? first + line - 100 : line; };
        for (const Edit& e : {Edit{true, 1, 1, 101, 2, L""}, Edit{true, 2, 0, 101, 0, L""},
                              Edit{true, 1, 1, 100, 0, L""}, Edit{false, 101, 2, 0, 0, L"A\nB"},
                              Edit{false, 100, 0, 0, 0, L"A\nB"}, Edit{false, 101, 0, 0, 0, L"A\n"},
                              Edit{false, 101, 1, 0, 0, L"A"}}) {
            store.Initialize();
            LoadChannel(0, {L"O1", L"G1", L"G2"});
            ASSERT_EQ(store.LoadMaclib(true), 0);
            if (detached) LoadChannel(1, ProgramLines(1, 3));
            const CNcData* d = store.GetNcData(0, 0);
            ASSERT_NE(d, nullptr);
            int64_t first = 0;
            while (first < d->GetLineCount() && !d->IsMaclib(first))
                ++first;
            ASSERT_LT(first + 1, d->GetLineCount());
            const Lines before = Read(0);
            store.SetBookmark(0, 0, 2, 1);
            const int64_t n = e.erase ? store.DeleteText(0, 0, at(e.line, first), e.column, at(e.line2, first), e.column2)
                                      : store.InsertText(0, 0, at(e.line, first), e.column, e.text);
            EXPECT_EQ(n, 0) << e.line << " " << e.line2;
            EXPECT_EQ(Read(0), before) << e.line << " " << e.line2;
            long slot = -1;
            long long line = -1;
            EXPECT_EQ(store.GetNextBookmark(0, slot, line), 1);
            EXPECT_EQ(line, 2) << e.line << " " << e.line2;
            const std::wstring out = (m_dir / "saved.nc").wstring();
            ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
            EXPECT_EQ(ReadBytes(out), "O1\r\nG1\r\nG2\r\n") << e.line << " " << e.line2;
        }

        // In front of the library program lines still come and go.
        store.Initialize();
        LoadChannel(0, {L"O1", L"G1", L"G2"});
        ASSERT_EQ(store.LoadMaclib(true), 0);
        if (detached) LoadChannel(1, ProgramLines(1, 3));
        const CNcData* d = store.GetNcData(0, 0);
        int64_t first = 0;
        while (first < d->GetLineCount() && !d->IsMaclib(first))
            ++first;
        ASSERT_EQ(store.InsertText(0, 0, first, 0, L"N5\n"), 1);
        std::wstring text;
        ASSERT_EQ(store.GetLine(0, 0, first, text), 1);
        EXPECT_EQ(text, L"N5");
        EXPECT_EQ(d->IsMaclib(first), 0);
        EXPECT_EQ(d->IsMaclib(first + 1), 1);
        // Every program line behind the first, up to the library's first line, goes.
        EXPECT_EQ(store.DeleteText(0, 0, 1, 0, first + 1, 0), first);
        EXPECT_EQ(d->IsMaclib(0), 0);
        EXPECT_EQ(d->IsMaclib(1), 1);
        ASSERT_EQ(store.GetLine(0, 0, 2, text), 1);
        EXPECT_EQ(text, L"O9000");
        const std::wstring out = (m_dir / "saved.nc").wstring();
        ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
        EXPECT_EQ(ReadBytes(out), "O1\r\n");
    }
}

} // namespace

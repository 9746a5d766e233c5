#include "nckernel/NcData.h"

#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <vector>

// Reaches the private line reader of CNcData.
class CNcDataTestAccess {
public:
    static long ReadData(CNcData& d, const std::wstring& path, int append) {
        return d.ReadData(path.c_str(), append);
    }
    static int GetLineDnc(CNcData& d, int64_t line, std::wstring& out) { return d.GetLineDnc(line, out); }
};

namespace {

class NcDataTest : public NcKernelTest {
protected:
    std::vector<std::wstring> Lines(const CNcData& d) {
        std::vector<std::wstring> out;
        for (int64_t i = 0; i < d.GetLineCount(); ++i) {
            std::wstring l;
            d.GetLine(i, l);
            out.push_back(l);
        }
        return out;
    }
    void LoadLines(CNcData& d, const std::string& text) {
        ASSERT_EQ(d.Load(WriteFile("p.nc", text).c_str(), 0), 0);
    }
};

TEST_F(NcDataTest, LoadEmptyAndLoadFile) {
    CNcData d;
    EXPECT_EQ(d.IsEmpty(), 1);
    EXPECT_EQ(d.Load(nullptr, 0), -1);
    EXPECT_EQ(d.Load(L"", 0), 0);
    EXPECT_EQ(d.GetLineCount(), 1);
    EXPECT_EQ(d.IsEmpty(), 1);

    LoadLines(d, "O100\r\nG0X1\r\nM30"); // no final line end
    EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"O100", L"G0X1", L"M30"}));
    EXPECT_EQ(d.IsModified(), 0);
    EXPECT_EQ(d.IsSaved(), 1);
    EXPECT_EQ(d.IsMaclib(0), 0);
    EXPECT_EQ(d.IsEmpty(), 0);

    EXPECT_LT(d.Load((m_dir / "missing.nc").wstring().c_str(), 0), 0);
}

TEST_F(NcDataTest, APathTooLongToOpenIsRefusedNotCutToAnotherFile) {
    const std::wstring longest = WriteFileWithPathLength(259, "WRONG\n");
    const std::wstring longer = longest + L".nc";
    CNcData d;
    ASSERT_EQ(d.Load(longest.c_str(), 0), 0);
    EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"WRONG"}));
    for (const bool append : {false, true}) {
        LoadLines(d, "KEEP\n");
        EXPECT_EQ(append ? d.AppendTextFromFile(longer.c_str()) : d.Load(longer.c_str(), 0), -5) << append;
        EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"KEEP"})) << append;
        // The message names the whole path.
        ASSERT_NE(GetLastPostedMessage(), nullptr);
        EXPECT_EQ(GetLastPostedMessage()->msg.code, -1996);
        EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.word), longer);
    }
}

TEST_F(NcDataTest, InsertTextCases) {
    struct Case {
        long column;
        const wchar_t* text;
        int64_t added;
        std::vector<std::wstring> lines; // lines 3 and on
    } cases[] = {
        {2, L"XY", 0, {L"ABXYCD", L"E"}},        {2, L"X\nY", 1, {L"ABX", L"YCD", L"E"}},
        {0, L"X\nY", 1, {L"X", L"YABCD", L"E"}}, {-1, L"Z", 0, {L"ABCDZ", L"E"}},
        {9, L"Z", 0, {L"ABCDZ", L"E"}},          {1, L"1\n2\n3", 2, {L"A1", L"2", L"3BCD", L"E"}},
    };
    for (const Case& c : cases) {
        CNcData d;
        LoadLines(d, "0\n1\n2\nABCD\nE\n");
        d.SetBreakPoint(3, 1);
        EXPECT_EQ(d.InsertText(3, c.column, c.text), c.added) << c.text;
        std::vector<std::wstring> tail = Lines(d);
        tail.erase(tail.begin(), tail.begin() + 3);
        EXPECT_EQ(tail, c.lines) << c.text;
        // The line record (with its break point) stays with the first part, or with the last
        // part when the text went in at column 0.
        const int64_t bpLine = c.column == 0 ? 3 + c.added : 3;
        EXPECT_EQ(d.IsBreakPoint(bpLine), 1) << c.text;
        EXPECT_EQ(d.IsModified(), 1);
    }
    CNcData d;
    LoadLines(d, "A\n");
    EXPECT_EQ(d.InsertText(1, 0, L"B\nC"), 2); // at the line count: new last lines
    EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

TEST_F(NcDataTest, DeleteTextCases) {
    {
        CNcData d;
        LoadLines(d, "0\n1\nL2\nL3\nXL4\n5\n");
        d.SetBookmark(4, 1);
        EXPECT_EQ(d.DeleteText(2, 0, 4, 1), 2);
        EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"0", L"1", L"L4", L"5"}));
        EXPECT_EQ(d.IsBookmark(2), 1); // line 4's record survived as line 2
    }
    {
        CNcData d;
        LoadLines(d, "0\n1\nABCDEFG\n");
        EXPECT_EQ(d.DeleteText(2, 3, 2, 5), 0);
        EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"0", L"1", L"ABCFG"}));
    }
    {
        CNcData d;
        LoadLines(d, "AB\nCD\nEF\n");
        EXPECT_EQ(d.DeleteText(0, 1, 2, 1), 2);
        EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"AF"}));
    }
}

TEST_F(NcDataTest, LineInfosFollowEdits) {
    CNcData d;
    LoadLines(d, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    CNcDataLineInfo on9(&d, 9), on6(&d, 6), on4(&d, 4);
    d.AddLineInfo(&on9);
    d.AddLineInfo(&on6);
    d.AddLineInfo(&on4);
    EXPECT_EQ(on9.OnDeleteLines(5, 3), 1);
    EXPECT_EQ(on6.OnDeleteLines(5, 3), 1);
    EXPECT_EQ(on4.OnDeleteLines(5, 3), 0);
    EXPECT_EQ(on9.GetLineNo(), 6);
    EXPECT_EQ(on6.GetLineNo(), -1);
    EXPECT_EQ(on4.GetLineNo(), 4);

    ASSERT_EQ(d.InsertLine(2, L"new"), 1);
    EXPECT_EQ(on9.GetLineNo(), 7);
    EXPECT_EQ(on6.GetLineNo(), -1); // dead records are not moved
    EXPECT_EQ(on4.GetLineNo(), 5);
    ASSERT_EQ(d.DeleteLine(0), 1);
    EXPECT_EQ(on9.GetLineNo(), 6);
    EXPECT_EQ(on4.GetLineNo(), 4);

    // A record outliving its text does not reach back into it.
    auto* text = new CNcData();
    auto* info = new CNcDataLineInfo(text, 0);
    text->AddLineInfo(info);
    delete text;
    EXPECT_EQ(info->GetOwner(), nullptr);
    delete info;
}

TEST_F(NcDataTest, Cp932FileSavesBackByteIdentical) {
    // "O100 (" + Japanese comment in code page 932 + ")", CR LF line ends.
    const std::string bytes = "O100 (\x8a\xdb\x82\xdf\x89\xc1\x8d\x48)\r\nG01 X10. Y-5.\r\n\r\nM30\r\n%\r\n";
    CNcData d;
    const std::wstring in = WriteFile("jp.nc", bytes);
    ASSERT_EQ(d.Load(in.c_str(), 0), 0);
    std::wstring first;
    d.GetLine(0, first);
    EXPECT_EQ(first, L"O100 (\x4E38\x3081\x52A0\x5DE5)");
    const std::wstring out = (m_dir / "out.nc").wstring();
    d.SetBreakPoint(1, 1); // break marks in the buffer never reach the file
    d.SetBookmark(3, 1);
    ASSERT_EQ(d.Save(out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), bytes);
    EXPECT_EQ(d.IsSaved(), 1);
    // Saving keeps the break point and the bookmark on their lines.
    EXPECT_EQ(d.IsBreakPoint(1), 1);
    EXPECT_EQ(d.IsBookmark(3), 1);
}

TEST_F(NcDataTest, ProtectedSaveIsRefused) {
    CNcData d;
    const std::wstring path = WriteFile("Prog.NC", "G0X1\n");
    ASSERT_EQ(d.Load(path.c_str(), 0), 0);
    d.SetFileName(path);
    d.SetLineText(0, L"G0X2");
    std::wstring other = path;
    other.replace(other.size() - 7, 7, L"PROG.nc");
    GetNcKernelSettings().simFlags17 = 0x10;
    const long before = GetMessageTotalCount();
    EXPECT_EQ(d.Save(other.c_str()), -8);
    EXPECT_EQ(ReadBytes(path), "G0X1\n");
    EXPECT_EQ(GetMessageTotalCount(), before + 1);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -1997);
    EXPECT_EQ(d.IsSaved(), 0);

    GetNcKernelSettings().simFlags17 = 0;
    EXPECT_EQ(d.Save(path.c_str()), 0);
    EXPECT_EQ(ReadBytes(path), "G0X2\r\n");
    EXPECT_EQ(d.IsSaved(), 1);
}

TEST_F(NcDataTest, ContinuedBlocksWriteAndReadBack) {
    SetContinuedBlock(L'&');
    CNcData d;
    LoadLines(d, "X1\n&Y2\nG1\n");
    // Loading joins the continuation into the block before it.
    EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"X1 &Y2", L"G1"}));
    // A '&' typed inside a line splits it on writing.
    ASSERT_EQ(d.SetLineText(1, L"G1X2&Y3"), 1);
    const std::wstring out = (m_dir / "cont.nc").wstring();
    ASSERT_EQ(d.OutPut(out.c_str()), 0);
    // The space the join put in is dropped; a character that was there is kept.
    EXPECT_EQ(ReadBytes(out), "X1\r\n&Y2\r\nG1X2\r\n&Y3\r\n");
    CNcData back;
    ASSERT_EQ(back.Load(out.c_str(), 0), 0);
    EXPECT_EQ(Lines(back), (std::vector<std::wstring>{L"X1 &Y2", L"G1X2 &Y3"}));
}

// A line the programmer did not touch comes back as the file had it, however the continued-block
// rule would split it: a '&' inside a block or a comment, a block continued over several lines.
TEST_F(NcDataTest, ContinuedBlockLinesLeftAsLoadedAreWrittenAsTheFileHadThem) {
    SetContinuedBlock(L'&');
    const std::string file = "X1\n&Y2\n&Z3\nG1X2&Y3\n(A&B)\nX5\n&Y6\nX7&\n";
    CNcData d;
    LoadLines(d, file);
    EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"X1 &Y2 &Z3", L"G1X2&Y3", L"(A&B)", L"X5 &Y6", L"X7&"}));
    const std::wstring out = (m_dir / "as-loaded.nc").wstring();
    ASSERT_EQ(d.OutPut(out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "X1\r\n&Y2\r\n&Z3\r\nG1X2&Y3\r\n(A&B)\r\nX5\r\n&Y6\r\nX7&\r\n");
    // Reading the written file gives the same program again.
    CNcData back;
    ASSERT_EQ(back.Load(out.c_str(), 0), 0);
    EXPECT_EQ(Lines(back), Lines(d));

    // An edited line follows the rule; an edit taken back leaves the line as loaded; lines that
    // moved keep their form.
    ASSERT_EQ(d.SetLineText(3, L"X8 &Y9"), 1);
    ASSERT_EQ(d.SetLineText(1, L"G0"), 1);
    ASSERT_EQ(d.SetLineText(1, L"G1X2&Y3"), 1);
    ASSERT_EQ(d.InsertLine(0, L"O10"), 1);
    ASSERT_EQ(d.Save(out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "O10\r\nX1\r\n&Y2\r\n&Z3\r\nG1X2&Y3\r\n(A&B)\r\nX8\r\n&Y9\r\nX7&\r\n");
}

// A load the loader refuses changes nothing: unsaved edits stay unsaved and are still offered for
// saving, marks stay, and DNC words of unchanged lines are still written back as the file had them.
TEST_F(NcDataTest, AFailedLoadLeavesTheProgramAsItWas) {
    AddDncWord(L"AB", L"C", false);
    const std::wstring nul = WriteFile("nul.nc", std::string("G0X1\n", 5) + std::string(1, '\0') + "M30\n");
    const std::wstring missing = (m_dir / "missing.nc").wstring();
    const std::wstring folder = m_dir.wstring();
    for (const std::wstring& bad : {missing, nul, folder}) {
        CNcData d;
        LoadLines(d, "AB1\nX2\n");
        ASSERT_EQ(Lines(d), (std::vector<std::wstring>{L"C1", L"X2"}));
        ASSERT_EQ(d.SetLineText(1, L"X3"), 1);
        d.SetBookmark(0, 1);
        EXPECT_LT(d.Load(bad.c_str(), 0), 0);
        ASSERT_NE(GetLastPostedMessage(), nullptr);
        EXPECT_EQ(GetLastPostedMessage()->msg.code, -1996);
        EXPECT_EQ(std::wstring(GetLastPostedMessage()->msg.word), bad);
        EXPECT_EQ(Lines(d), (std::vector<std::wstring>{L"C1", L"X3"}));
        EXPECT_EQ(d.IsModified(), 1);
        EXPECT_EQ(d.IsSaved(), 0);
        EXPECT_EQ(d.IsBookmark(0), 1);
        const std::wstring out = (m_dir / "kept.nc").wstring();
        ASSERT_EQ(d.Save(out.c_str()), 0);
        EXPECT_EQ(ReadBytes(out), "AB1\r\nX3\r\n");
    }
}

// A character the file's code page has no code for would be stored as a substitute: the save is
// refused, the file keeps what it held, and the text stays unsaved.
TEST_F(NcDataTest, ASaveRefusesCharactersTheFileCannotHold) {
    const std::wstring target = WriteFile("target.nc", "OLD\r\n");
    for (const std::wstring typed : {L"(CAF\u00c9)", L"(\u00a5100)", L"G1X1(\U0001F600)"}) {
        CNcData d;
        LoadLines(d, "G0X1\nM30\n");
        ASSERT_EQ(d.SetLineText(0, typed), 1);
        EXPECT_EQ(d.Save(target.c_str()), -5);
        ASSERT_NE(GetLastPostedMessage(), nullptr);
        EXPECT_EQ(GetLastPostedMessage()->msg.code, -1997);
        EXPECT_EQ(ReadBytes(target), "OLD\r\n");
        EXPECT_EQ(d.IsModified(), 1);
        EXPECT_EQ(d.OutPut(target.c_str()), -5);
        EXPECT_EQ(ReadBytes(target), "OLD\r\n");
    }
    // Characters the code page holds are written.
    CNcData d;
    LoadLines(d, "G0X1\n");
    ASSERT_EQ(d.SetLineText(0, L"(\u3042)G0X1"), 1);
    ASSERT_EQ(d.Save(target.c_str()), 0);
    EXPECT_EQ(ReadBytes(target), "(\x82\xa0)G0X1\r\n");
}

// A text whose lines were all deleted has nothing to write: saving it must still leave an empty
// file, not the program the file held before (nor no file at all).
TEST_F(NcDataTest, ATextWithoutLinesSavesAnEmptyFile) {
    const std::wstring old = WriteFile("old.nc", "OLD\r\n");
    const std::wstring fresh = (m_dir / "fresh.nc").wstring();
    CNcData d;
    LoadLines(d, "G0X1\nM30\n");
    while (d.GetLineCount() > 0)
        ASSERT_EQ(d.DeleteLine(0), 1);
    EXPECT_EQ(d.Save(old.c_str()), 0);
    EXPECT_EQ(ReadBytes(old), "");
    EXPECT_EQ(d.OutPut(fresh.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(m_dir / "fresh.nc"));
    EXPECT_EQ(ReadBytes(fresh), "");
    // A path that cannot be written is still refused.
    EXPECT_EQ(d.OutPut((m_dir / "no" / "such.nc").wstring().c_str()), -5);
}

TEST_F(NcDataTest, DncWordsAreUndoneOnWriting) {
    AddDncWord(L"AB", L"C", false);
    CNcData d;
    ASSERT_EQ(d.Load(L"", 0), 0);
    ASSERT_EQ(CNcDataTestAccess::ReadData(d, WriteFile("dnc.nc", "ABAB\nXY\nAB1\n"), 0), 0);
    std::vector<std::wstring> lines = Lines(d);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], L"CC");
    std::wstring undone;
    ASSERT_EQ(CNcDataTestAccess::GetLineDnc(d, 0, undone), 1);
    EXPECT_EQ(undone, L"ABAB");
    ASSERT_EQ(CNcDataTestAccess::GetLineDnc(d, 1, undone), 1);
    EXPECT_EQ(undone, L"XY");
    // An edited line is written as it now stands.
    ASSERT_EQ(d.SetLineText(2, L"C2"), 1);
    ASSERT_EQ(CNcDataTestAccess::GetLineDnc(d, 2, undone), 1);
    EXPECT_EQ(undone, L"C2");
    // Writing restores the replaced words of unchanged lines.
    const std::wstring out = (m_dir / "dnc-out.nc").wstring();
    ASSERT_EQ(d.OutPut(out.c_str()), 0);
    // (The reader appends its text in front of the empty program the buffer held: one more line.)
    EXPECT_EQ(ReadBytes(out), "ABAB\r\nXY\r\nC2\r\n\r\n\r\n");
}

TEST_F(NcDataTest, LargeProgramLoadsWhole) {
    // 16 MB here keeps the sanitizer build quick; the benchmark loads 100 MB.
    const int lines = 800000;
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 21);
    char buf[32];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(buf, sizeof buf, "N%07d G01 X1.5 Y2\n", i);
        text += buf;
    }
    CNcData d;
    ASSERT_EQ(d.Load(WriteFile("big.nc", text).c_str(), 0), 0);
    EXPECT_EQ(d.GetLineCount(), lines);
    std::wstring last;
    d.GetLine(lines - 1, last);
    EXPECT_EQ(last, L"N0799999 G01 X1.5 Y2");
}

} // namespace

// A program loaded into the store and saved again comes back as it was read, except for the
// edits made in between.
#include "nckernel/NcDataManager.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/GuiPackParams.h"
#include "nckernel/NcData.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcTextBuffer.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

class RoundTripTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        store.Initialize();
        ASSERT_EQ(store.InsertData(0, -1), 0);
    }
    void TearDown() override {
        store.Initialize();
        NcKernelTest::TearDown();
    }
    std::vector<std::wstring> Lines() {
        std::vector<std::wstring> out;
        for (int64_t i = 0; i < store.GetLineCount(0, 0); ++i) {
            std::wstring l;
            store.GetLine(0, 0, i, l);
            out.push_back(l);
        }
        return out;
    }
    std::string SaveBytes() {
        const std::wstring out = (m_dir / "saved.nc").wstring();
        EXPECT_EQ(store.Save(0, 0, out.c_str()), 0);
        return ReadBytes(out);
    }
    CNcDataManager& store = CNcDataManager::GetInstance();
};

// The machine's DNC words change what the interpreter runs, not the file: a program opened and
// saved keeps its own words on every line that was not edited.
TEST_F(RoundTripTest, DncWordsOfTheMachineNeverReachTheSavedFile) {
    struct Case {
        const char* name;
        const wchar_t* find;
        const wchar_t* replace;
        bool regex;
        std::string bytes;
        std::wstring loaded; // line 1 as the interpreter holds it
        wchar_t continuation = 0;
    };
    const Case cases[] = {
        {"word", L"M06", L"M98P9006", false, "O100\r\nT1M06\r\nG0X1\r\nM30\r\n", L"T1M98P9006"},
        // Undoing the replacement word by word would also turn the comment's text into M06.
        {"replacement text already in the line", L"M06", L"M98P9006", false,
         "O100\r\nT1M06 (M98P9006)\r\nM30\r\n", L"T1M98P9006 (M98P9006)"},
        {"pattern", L"M0?6", L"M98P9006", true, "O100\r\nT2M6\r\nM30\r\n", L"T2M98P9006"},
        {"Japanese comment", L"M06", L"M6", false, "O100 (\x8a\xdb)\r\nT1M06 (\x8a\xdb)\r\nM30\r\n",
         L"T1M6 (\x4E38)"},
        // The continued block is one line in the store and goes back as the file's two.
        {"continued block", L"M06", L"M98P9006", false, "O100\r\nG0X1\r\n&T1M06\r\nM30\r\n", L"G0X1 &T1M98P9006",
         L'&'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetDncWordTable() = DncWordTable();
        ASSERT_GE(AddDncWord(c.find, c.replace, c.regex), 0);
        if (c.continuation) SetContinuedBlock(c.continuation);
        ASSERT_EQ(store.Load(0, 0, WriteFile("dnc.nc", c.bytes).c_str(), 0), 0);
        ASSERT_GE(Lines().size(), 2u);
        EXPECT_EQ(Lines()[1], c.loaded);
        EXPECT_EQ(SaveBytes(), c.bytes);
    }
}

TEST_F(RoundTripTest, DncWordsStayUndoneOnTheirLinesThroughEditsElsewhere) {
    ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
    ASSERT_EQ(store.Load(0, 0, WriteFile("dnc.nc", "O100\nT1M06\nG0X1\nT2M06\nM30\n").c_str(), 0), 0);
    // A line inserted above moves the restored line with it; the edited line is written as it stands.
    ASSERT_EQ(store.InsertLine(0, 0, 0, L"%"), 1);
    ASSERT_EQ(store.SetLineText(0, 0, 4, L"T3M98P9006"), 1);
    EXPECT_EQ(SaveBytes(), "%\r\nO100\r\nT1M06\r\nG0X1\r\nT3M98P9006\r\nM30\r\n");
    // Deleting the line takes its words with it.
    ASSERT_EQ(store.DeleteLine(0, 0, 2), 1);
    EXPECT_EQ(SaveBytes(), "%\r\nO100\r\nG0X1\r\nT3M98P9006\r\nM30\r\n");
}

// A line break typed at either end of a line splits no text off it: the line keeps its words.
TEST_F(RoundTripTest, ALineBrokenAtItsEndsKeepsItsDncWords) {
    struct Case {
        const char* name;
        int64_t line;
        long column;
        const wchar_t* text;
        std::string saved;
    } cases[] = {
        {"new line behind", 1, -1, L"\nG0Z5", "O100\r\nT1M06\r\nG0Z5\r\nM30\r\n"},
        {"new line in front", 1, 0, L"G0Z5\n", "O100\r\nG0Z5\r\nT1M06\r\nM30\r\n"},
        {"typed behind", 1, -1, L" ", "O100\r\nT1M98P9006 \r\nM30\r\n"},
    };
    ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store.Load(0, 0, WriteFile("dnc.nc", "O100\nT1M06\nM30\n").c_str(), 0), 0);
        store.InsertText(0, 0, c.line, c.column, c.text);
        EXPECT_EQ(SaveBytes(), c.saved);
    }
}

// An edit taken back (the editor's undo) leaves the line as it was loaded: it is written as the
// file had it. While it differs it is written as it stands, also after a line break behind it.
TEST_F(RoundTripTest, AnEditTakenBackGivesTheLineItsFileWordsAgain) {
    ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
    ASSERT_EQ(store.Load(0, 0, WriteFile("dnc.nc", "O100\nT1M06\nM30\n").c_str(), 0), 0);
    ASSERT_EQ(store.InsertText(0, 0, 1, 2, L"X"), 0);
    EXPECT_EQ(SaveBytes(), "O100\r\nT1XM98P9006\r\nM30\r\n");
    ASSERT_EQ(store.InsertText(0, 0, 1, -1, L"\nG0"), 1);
    EXPECT_EQ(SaveBytes(), "O100\r\nT1XM98P9006\r\nG0\r\nM30\r\n");
    ASSERT_EQ(store.DeleteText(0, 0, 1, 2, 1, 3), 0);
    EXPECT_EQ(SaveBytes(), "O100\r\nT1M06\r\nG0\r\nM30\r\n");
}

TEST_F(RoundTripTest, AppendedFileKeepsItsDncWordsAndTheLinesAboveTheirs) {
    ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
    ASSERT_EQ(store.Load(0, 0, WriteFile("a.nc", "O100\nT1M06\n").c_str(), 0), 0);
    ASSERT_EQ(store.AppendTextFromFile(0, 0, WriteFile("b.nc", "O200\nT2M06\nM99\n").c_str()), 0);
    EXPECT_EQ(Lines()[3], L"T2M98P9006");
    EXPECT_EQ(SaveBytes(), "O100\r\nT1M06\r\nO200\r\nT2M06\r\nM99\r\n");
}

// A 0x1A byte ends the text only as the end-of-file mark of old files, with nothing but further
// marks, blanks and line ends after it; inside the text it is a character, and a program opened
// and saved keeps everything that followed it.
TEST_F(RoundTripTest, AnEndOfTextByteLosesNothingThatFollowsIt) {
    // A CR LF pair that a 32,768-byte read block splits in two.
    std::string split = "O1\r\n(" + std::string(32762, 'x');
    ASSERT_EQ(split.size(), 32767u); // the CR is the block's last byte, its LF the next one's first
    split += "\r\nM30\r\n";
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::wstring> lines;
        std::string saved; // empty: the bytes themselves
    } cases[] = {
        {"inside a line", "O1\r\nG0X1\x1aG1X2\r\nM30\r\n", {L"O1", L"G0X1\x1aG1X2", L"M30"}, ""},
        {"on a line of its own", "O1\r\n\x1a\r\nM30\r\n", {L"O1", L"\x1a", L"M30"}, ""},
        {"the end-of-file mark", "O1\r\nM30\r\n\x1a", {L"O1", L"M30"}, "O1\r\nM30\r\n"},
        {"marks and blanks after the end", "O1\r\nM30\r\n\x1a\x1a\r\n \x1a\t\r\n", {L"O1", L"M30"},
         "O1\r\nM30\r\n"},
        {"a mark after blanks", "O1\r\nM30\r\n  \x1a", {L"O1", L"M30", L"  "}, "O1\r\nM30\r\n  \r\n"},
        {"a CR alone stays", "O1\rX\r\nM30\r\n", {L"O1\rX", L"M30"}, ""},
        {"CR LF across a read block", split, {L"O1", L"(" + std::wstring(32762, L'x'), L"M30"}, ""},
    };
    for (const bool dnc : {false, true}) {
        // With the DNC table in use the file is read line by line.
        GetDncWordTable() = DncWordTable();
        if (dnc) ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dnc ? ", line by line" : ""));
            ASSERT_EQ(store.Load(0, 0, WriteFile("z.nc", c.bytes).c_str(), 0), 0);
            std::vector<std::wstring> lines = Lines();
            if (!lines.empty() && lines.back().empty()) lines.pop_back();
            EXPECT_EQ(lines, c.lines);
            EXPECT_EQ(SaveBytes(), c.saved.empty() ? c.bytes : c.saved);
        }
    }
    GetDncWordTable() = DncWordTable();
    // An appended file keeps its text after the byte as well.
    ASSERT_EQ(store.Load(0, 0, WriteFile("a.nc", "O1\r\n").c_str(), 0), 0);
    ASSERT_EQ(store.AppendTextFromFile(0, 0, WriteFile("b.nc", "O2\x1a\r\nM99\r\n\x1a").c_str()), 0);
    EXPECT_EQ(SaveBytes(), "O1\r\nO2\x1a\r\nM99\r\n");
}

// The buffer ends blocks at 0x01, 0x02 and 0x03 as well as at a line feed, and takes 0x01 for a
// break point: such bytes of a file are characters of its lines, and a program opened and saved,
// by the store or through the GUI API, keeps them where they were.
TEST_F(RoundTripTest, ControlBytesTheBufferReservesStayCharactersOfTheirLines) {
    const struct {
        const char* name;
        std::string bytes;
        size_t lines;
    } cases[] = {
        {"inside a line", "X\x01Y\x02Z\x03W\r\n", 1},
        {"lines of their own", "O1\r\n\x01\r\n\x02\r\n\x03\r\nM30\r\n", 5},
        {"at the ends of lines", "G0X1\x01\r\nG1Y2\x03\r\nM30\x02", 3},
    };
    const std::wstring saved = (m_dir / "gui.nc").wstring();
    for (const bool dnc : {false, true}) {
        // With the DNC table in use the file is read line by line.
        GetDncWordTable() = DncWordTable();
        if (dnc) {
            ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dnc ? ", line by line" : ""));
            const std::wstring path = WriteFile("c.nc", c.bytes);
            ASSERT_EQ(store.Load(0, 0, path.c_str(), 0), 0);
            std::vector<std::wstring> lines = Lines();
            if (!lines.empty() && lines.back().empty()) lines.pop_back();
            EXPECT_EQ(lines.size(), c.lines);
            for (size_t i = 0; i < lines.size(); ++i)
                EXPECT_EQ(store.IsBreakPoint(0, 0, static_cast<int64_t>(i)), 0) << i;
            // The loaded text ends its last line.
            const std::string lastEnded = c.bytes.back() == '\n' ? c.bytes : c.bytes + "\r\n";
            EXPECT_EQ(SaveBytes(), lastEnded);

            ASSERT_EQ(guiFileOpenNc(0, 0, path.c_str()), 0);
            const NcTextBuffer& b = GetNcTextBuffer();
            EXPECT_EQ(std::count_if(b.Data() + 1, b.Data() + b.mainEnd, [](wchar_t ch) { return IsBlockEnd(ch); }),
                      static_cast<std::ptrdiff_t>(c.lines));
            ASSERT_EQ(guiFileSaveNc(0, saved.c_str()), 0);
            EXPECT_EQ(ReadBytes(saved), lastEnded);

            // Renumbering goes through a work file and loads it again.
            tagGUIPackParams pack;
            std::memset(&pack, 0, sizeof pack);
            store.GetNArrange(&pack);
            store.SetNArrange(&pack);
            ASSERT_EQ(store.Load(0, 0, path.c_str(), 0), 0);
            ASSERT_EQ(store.DoNArrange(0, 0), 0);
            EXPECT_EQ(store.GetLineCount(0, 0), static_cast<int64_t>(Lines().size()));
            const std::string renumbered = SaveBytes();
            for (const char reserved : {'\x01', '\x02', '\x03'})
                EXPECT_EQ(std::count(renumbered.begin(), renumbered.end(), reserved),
                          std::count(c.bytes.begin(), c.bytes.end(), reserved));
            EXPECT_EQ(std::count(renumbered.begin(), renumbered.end(), '\n'), static_cast<std::ptrdiff_t>(c.lines));
        }
    }
    GetDncWordTable() = DncWordTable();
}

// Such a byte typed or pasted into a line is a character of it as well.
TEST_F(RoundTripTest, ControlBytesEditedIntoALineStayCharactersOfIt) {
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "a text that keeps its own lines" : "a text that indexes the buffer");
        ASSERT_EQ(store.Load(0, 0, WriteFile("e.nc", "O1\r\nM30\r\n").c_str(), 0), 0);
        // Another program opened for running leaves the text its own lines.
        if (own) ASSERT_EQ(guiFileOpenNc(0, 0, WriteFile("other.nc", "O2\r\n").c_str()), 0);
        ASSERT_EQ(store.SetLineText(0, 0, 0, L"X\x01Y\x02Z"), 1);
        ASSERT_EQ(store.InsertLine(0, 0, 1, L"\x03W"), 1);
        EXPECT_EQ(store.IsBreakPoint(0, 0, 0), 0);
        EXPECT_EQ(SaveBytes(), "X\x01Y\x02Z\r\n\x03W\r\nM30\r\n");
        std::vector<std::wstring> lines = Lines();
        if (!lines.empty() && lines.back().empty()) lines.pop_back();
        EXPECT_EQ(lines.size(), 3u);
    }
}

// A program opened for running without the store takes the buffer that a slot's text was indexing:
// the slot keeps its own text and writes it as it would have without the other program, however
// the slot is brought up to date first; the other program is never taken for the slot's.
TEST_F(RoundTripTest, AProgramOpenedBehindTheStoreLeavesTheSlotsTextToSave) {
    const std::string bytes = "O1\r\nG0X1\r\nM30\r\n";
    const std::wstring other = WriteFile("b.nc", "O2\r\nM30\r\n");
    tagGUIPackParams pack;
    std::memset(&pack, 0, sizeof pack);
    store.GetNArrange(&pack);
    store.SetNArrange(&pack);
    const struct {
        const char* name;
        bool refreshFirst; // the libraries and the program index brought up to date in between
        long (*write)(CNcDataManager&, const std::wstring&);
    } cases[] = {
        {"save", false, [](CNcDataManager& s, const std::wstring& p) { return s.Save(0, 0, p.c_str()); }},
        {"save after the index", true,
         [](CNcDataManager& s, const std::wstring& p) { return s.Save(0, 0, p.c_str()); }},
        {"output", true, [](CNcDataManager& s, const std::wstring& p) { return s.OutPut(0, 0, p.c_str()); }},
        {"append, then save", false,
         [](CNcDataManager& s, const std::wstring& p) {
             const long r = s.AppendTextFromFile(0, 0, (p + L".more").c_str());
             return r != 0 ? r : s.Save(0, 0, p.c_str());
         }},
        {"renumber, then save", false,
         [](CNcDataManager& s, const std::wstring& p) {
             const long r = s.DoNArrange(0, 0);
             return r != 0 ? r : s.Save(0, 0, p.c_str());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = WriteFile("a.nc", bytes);
        WriteFile("a.nc.more", "O3\r\nM99\r\n");
        // What the slot writes when nothing else is opened.
        ASSERT_EQ(store.Load(0, 0, path.c_str(), 0), 0);
        if (c.refreshFirst) store.LoadMaclib(true);
        ASSERT_EQ(c.write(store, path), 0);
        const std::string expected = ReadBytes(path);
        const std::vector<std::wstring> expectedLines = Lines();

        WriteFile("a.nc", bytes);
        ASSERT_EQ(store.Load(0, 0, path.c_str(), 0), 0);
        ASSERT_EQ(guiFileOpenNc(0, 0, other.c_str()), 0);
        if (c.refreshFirst) store.LoadMaclib(true);
        EXPECT_EQ(c.write(store, path), 0);
        EXPECT_EQ(ReadBytes(path), expected);
        EXPECT_EQ(Lines(), expectedLines);
    }
}

// The empty line in front of the macro libraries is not program text: a file appended to the
// program goes in its place, so appending adds no empty line to the program.
TEST_F(RoundTripTest, AFileAppendedInFrontOfTheMacroLibrariesAddsNoEmptyLine) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    ASSERT_EQ(store.Load(0, 0, WriteFile("a.nc", "O1\nM30\n").c_str(), 0), 0);
    ASSERT_EQ(store.AppendTextFromFile(0, 0, WriteFile("b.nc", "O2\nM99\n").c_str()), 0);
    const std::vector<std::wstring> lines = Lines();
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::wstring>(lines.begin(), lines.begin() + 5),
              (std::vector<std::wstring>{L"O1", L"M30", L"O2", L"M99", L""}));
    EXPECT_EQ(store.GetNcData(0, 0)->IsMaclib(4), 0);
    EXPECT_EQ(store.GetNcData(0, 0)->IsMaclib(5), 1);
    EXPECT_EQ(SaveBytes(), "O1\r\nM30\r\nO2\r\nM99\r\n");
    ClearMacroLibraries();
}

// Edits through the store against a plain list of lines: the store's lines, its line starts and
// a save and reload agree with the list after every step, whether the text holds the
// interpreter's buffer or its own lines (another channel loaded after it).
TEST_F(RoundTripTest, RandomEditsAgreeWithAListOfLines) {
    const wchar_t* pieces[] = {L"G1", L"X\x4E38", L"(C)", L"\t", L"N10", L"\n", L"Y-2.", L"\n\n"};
    for (int seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(static_cast<unsigned>(seed));
        auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto text = [&] {
            std::wstring s;
            for (int i = rnd(4); i > 0; --i)
                s += pieces[rnd(8)];
            return s;
        };
        auto firstLine = [](const std::wstring& t) { return t.substr(0, t.find(L'\n')); };
        ASSERT_EQ(store.Load(0, 0, WriteFile("f.nc", "O100\nG0X1\nG1Y2\nM30\n").c_str(), 0), 0);
        const bool ownLines = seed % 2 == 1;
        if (ownLines) {
            if (store.GetFileCount(1, 1) == 0) {
                ASSERT_EQ(store.InsertData(1, -1), 0);
            }
            ASSERT_EQ(store.Load(1, 0, WriteFile("g.nc", "O2\nM30\n").c_str(), 0), 0);
        }
        std::vector<std::wstring> model{L"O100", L"G0X1", L"G1Y2", L"M30"};
        ASSERT_EQ(Lines(), model);
        for (int step = 0; step < 60; ++step) {
            const int n = static_cast<int>(model.size());
            switch (rnd(6)) {
            case 0: {
                const int at = rnd(n + 1);
                const std::wstring t = text();
                if (store.InsertLine(0, 0, at, t)) model.insert(model.begin() + at, firstLine(t));
                break;
            }
            case 1: {
                const int at = rnd(n);
                if (n > 1 && store.DeleteLine(0, 0, at)) model.erase(model.begin() + at);
                break;
            }
            case 2: {
                const int at = rnd(n);
                const std::wstring t = text();
                if (store.SetLineText(0, 0, at, t)) model[static_cast<size_t>(at)] = firstLine(t);
                break;
            }
            case 3: {
                const int at = rnd(n);
                const std::wstring& e = model[static_cast<size_t>(at)];
                const int col = rnd(static_cast<int>(e.size()) + 1);
                const std::wstring t = text();
                const std::wstring all = e.substr(0, static_cast<size_t>(col)) + t + e.substr(static_cast<size_t>(col));
                std::vector<std::wstring> split;
                for (size_t p = 0;;) {
                    const size_t q = all.find(L'\n', p);
                    split.push_back(all.substr(p, q == std::wstring::npos ? std::wstring::npos : q - p));
                    if (q == std::wstring::npos) break;
                    p = q + 1;
                }
                EXPECT_EQ(store.InsertText(0, 0, at, col, t), static_cast<int64_t>(split.size() - 1));
                model.erase(model.begin() + at);
                model.insert(model.begin() + at, split.begin(), split.end());
                break;
            }
            case 4: {
                const int a = rnd(n);
                const int c = a + rnd(std::min(3, n - a));
                int b = rnd(static_cast<int>(model[static_cast<size_t>(a)].size()) + 1);
                int d = rnd(static_cast<int>(model[static_cast<size_t>(c)].size()) + 1);
                if (a == c && d < b) std::swap(b, d);
                EXPECT_EQ(store.DeleteText(0, 0, a, b, c, d), c - a);
                const std::wstring joined = model[static_cast<size_t>(a)].substr(0, static_cast<size_t>(b)) +
                                            model[static_cast<size_t>(c)].substr(static_cast<size_t>(d));
                model.erase(model.begin() + a, model.begin() + c + 1);
                model.insert(model.begin() + a, joined);
                break;
            }
            default:
                store.SetBreakPoint(0, 0, rnd(n), rnd(2));
                break;
            }
            ASSERT_EQ(Lines(), model) << "step " << step;
            if (!ownLines) {
                const CNcData* d = store.GetNcData(0, 0);
                for (int64_t i = 0; i < static_cast<int64_t>(model.size()); ++i)
                    ASSERT_EQ(d->GetLineFromPtr(d->GetLinePtr(i)), i) << "step " << step;
            }
        }
        const std::wstring out = (m_dir / "edited.nc").wstring();
        ASSERT_EQ(store.Save(0, 0, out.c_str()), 0);
        ASSERT_EQ(store.Load(0, 0, out.c_str(), 0), 0);
        EXPECT_EQ(Lines(), model);
    }
}

} // namespace

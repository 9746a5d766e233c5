#include "nckernel/NcDataManager.h"

#include "nckernel/GuiPackParams.h"
#include "nckernel/NcData.h"
#include "nckernel/dialects/SiemensDialect.h"
#include "nckernel/interp/ControllerSelection.h"
#include "nckernel/interp/NcKernelState.h"
#include "nckernel/interp/NcProgramIndex.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "nckernel/workactions/WorkRecorder.h"

#include <cstring>
#include <vector>

namespace {

class NamesTest : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        store.Initialize();
        GetNcProgramNaming().pnumAddress = L"O";
    }
    void TearDown() override {
        store.Initialize();
        NcKernelTest::TearDown();
    }
    void LoadProgram(const std::string& text) {
        ASSERT_EQ(store.InsertData(0, -1), 0);
        ASSERT_EQ(store.Load(0, 0, WriteFile("p.nc", text).c_str(), 0), 0);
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
    CNcDataManager& store = CNcDataManager::GetInstance();
};

std::string Filler(int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "G1X" + std::to_string(i) + "\n";
    return s;
}

TEST_F(NamesTest, ProgramNamesMapToLinesAndSortByNumber) {
    LoadProgram("O100\n" + Filler(19) + "O20\n" + Filler(19) + "O200\nM30\n");
    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetPrgNameLine(0, L"O200", slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 40);
    EXPECT_EQ(store.GetPrgNameLine(0, L"O300", slot, line), 0);
    EXPECT_EQ(store.GetPrgNameLine(7, L"O200", slot, line), 0);

    std::vector<std::wstring> names;
    store.GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"O20", L"O100", L"O200"}));
    store.GetPrgNameList(0, 3, names, 0);
    EXPECT_TRUE(names.empty());

    // An edit discards the map; the next lookup sees the line moved.
    ASSERT_EQ(store.InsertLine(0, 0, 30, L"G0Z5"), 1);
    ASSERT_EQ(store.GetPrgNameLine(0, L"O200", slot, line), 1);
    EXPECT_EQ(line, 41);
    EXPECT_TRUE(store.HasPrgName(0, 0, 41));
    EXPECT_FALSE(store.HasPrgName(0, 0, 42));
}

// Filter -2 lists the programs of the main text only: those of an appended macro library lie
// behind its first line.
TEST_F(NamesTest, TheMainProgramListLeavesOutTheMacroLibrary) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    LoadProgram("O1\nG1\nO2\nM30\n");
    ASSERT_EQ(store.LoadMaclib(true), 0);
    std::vector<std::wstring> names;
    store.GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"O1", L"O2", L"O9000"}));
    store.GetPrgNameList(0, -2, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"O1", L"O2"}));
}

// The main text ends at the channel's own library line, not at that of the program another channel
// loaded into the buffer since: a longer or shorter program there neither hides the channel's own
// programs nor lists its library's.
TEST_F(NamesTest, TheMainProgramListOfAChannelThatGaveUpTheBufferEndsAtItsOwnLibrary) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    struct Case {
        const char* name;
        std::string other; // channel 1's program
    } cases[] = {
        {"a shorter program", "O300\nM30\n"},
        {"a longer program", "O300\n" + Filler(30) + "M30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Initialize();
        LoadProgram("O1\nG1\nG2\nG3\nO2\nM30\n");
        ASSERT_EQ(store.LoadMaclib(true), 0);
        ASSERT_EQ(store.InsertData(1, -1), 0);
        ASSERT_EQ(store.Load(1, 0, WriteFile("other.nc", c.other).c_str(), 0), 0);
        ASSERT_EQ(store.LoadMaclib(true), 0);
        std::vector<std::wstring> names;
        store.GetPrgNameList(0, -2, names, 0);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"O1", L"O2"}));
        ASSERT_EQ(store.InsertLine(0, 0, 0, L"%"), 1);
        store.GetPrgNameList(0, -2, names, 0);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"O1", L"O2"}));
        store.GetPrgNameList(0, -1, names, 0);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"O1", L"O2", L"O9000"}));
        store.GetPrgNameList(1, -2, names, 0);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"O300"}));
    }
}

TEST_F(NamesTest, LabelsSortIgnoringCase) {
    GetNcProgramNaming().namingMode = 1;
    LoadProgram("OABD\nG1\nOabc\nG2\n");
    std::vector<std::wstring> names;
    store.GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"abc", L"ABD"}));
}

// A file of many programs in scrambled order lists them in ascending number.
TEST_F(NamesTest, ManyProgramsSortByNumber) {
    std::string text;
    for (int i = 0; i < 600; ++i)
        text += "O" + std::to_string((i * 389) % 600 + 1) + "\nG1X1\nM99\n"; // every number once
    LoadProgram(text);
    std::vector<std::wstring> names;
    store.GetPrgNameList(0, -1, names, 0);
    std::vector<std::wstring> expected;
    for (int n = 1; n <= 600; ++n)
        expected.push_back(L"O" + std::to_wstring(n));
    EXPECT_EQ(names, expected);
}

TEST_F(NamesTest, StartAndMarkerPrograms) {
    LoadProgram("O100\nG1\nO200\nG2\n");
    std::wstring name;
    EXPECT_EQ(store.SetStartPrgName(0, L"O200"), 1);
    ASSERT_EQ(store.GetStartPrgName(0, name), 1);
    EXPECT_EQ(name, L"O200");
    EXPECT_DOUBLE_EQ(GetNcProgramNaming().startNumber, 200.0);
    EXPECT_EQ(GetNcTextBuffer().cursor, store.GetNcData(0, 0)->GetLinePtr(2));

    EXPECT_EQ(store.SetStartPrgName(0, L""), 1);
    EXPECT_EQ(store.GetStartPrgName(0, name), 0);
    EXPECT_DOUBLE_EQ(GetNcProgramNaming().startNumber, -999999.999999);

    store.SetStartPrgName(0, L"O100");
    EXPECT_EQ(store.SetMarkerPrgName(0, L"O999", 1), 0);
    long ch = -1;
    long slot = -1;
    long long line = -1;
    EXPECT_EQ(store.GetMarkerPrgName(ch, slot, line), 0);
    ASSERT_EQ(store.GetStartPrgName(0, name), 1);
    EXPECT_EQ(name, L"O100");

    EXPECT_EQ(store.SetMarkerPrgName(0, L"O200", 0), 1);
    ASSERT_EQ(store.GetMarkerPrgName(ch, slot, line), 1);
    EXPECT_EQ(line, 2);

    // The start program's marker dies with its line.
    ASSERT_EQ(store.DeleteLine(0, 0, 0), 1);
    EXPECT_EQ(store.GetStartPrgName(0, name), 0);

    std::wstring pnum;
    GetNcProgramNaming().pnumAddress.clear();
    store.GetPnumChr(pnum);
    EXPECT_EQ(pnum, L"O");
}

// The execution and start-program markers belong to their channel: a file moved to another channel
// leaves them behind as a removed file does, instead of having them name a place in the other channel.
TEST_F(NamesTest, AFileMovedToAnotherChannelLeavesTheChannelsMarkers) {
    LoadProgram("O100\nG1\nO200\nG2\n");
    ASSERT_EQ(store.SetStartPrgName(0, L"O200"), 1);
    store.SetExecLine(0, 0, 1);
    store.SetExecLine(0, 0, 3);
    ASSERT_EQ(store.InsertData(0, -1), 0);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(store.TransferData(0, 0, 1, 1), 1);

    std::wstring name;
    EXPECT_EQ(store.GetStartPrgName(0, name), 0); // its program is no longer in the channel
    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 0);
    store.SetExecLine(0, 0, 0);
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 0);

    store.ResetExecLine(0);
    ASSERT_EQ(store.GetExecLinePrev(0, slot, line), 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(line, 0);
}

TEST_F(NamesTest, SequenceNamesAreLookedUpInsideTheirProgram) {
    LoadProgram("O100\nN10 G1\n/ N20 G2\nO200\nN30\nN10 G3\n");
    std::wstring seq;
    ASSERT_TRUE(store.GetSeqName(0, 0, 2, seq));
    EXPECT_EQ(seq, L"20");
    EXPECT_FALSE(store.GetSeqName(0, 0, 0, seq));
    EXPECT_FALSE(store.GetSeqName(0, 4, 0, seq));

    struct Case {
        const wchar_t* program;
        const wchar_t* sequence;
        int found;
        long long line;
    } cases[] = {
        {L"O100", L"10", 1, 1},
        {L"O200", L"10", 1, 5},
        {L"O100", L"30", 0, 0}, // N30 belongs to the next program
        {L"O300", L"10", 0, 0},
    };
    for (const Case& c : cases) {
        long slot = -1;
        long long line = -1;
        EXPECT_EQ(store.GetSeqNameLine(0, c.program, c.sequence, slot, line), c.found)
            << c.program << c.sequence;
        if (c.found) {
            EXPECT_EQ(line, c.line) << c.program << c.sequence;
        }
    }
}

// Typing within a line is an edit like any other: a program renamed so is found by its new name
// and no longer by its old one, and the channel asks for a new dry run.
TEST_F(NamesTest, EditsWithinALineRenameTheirProgram) {
    struct Case {
        const char* name;
        int edit; // 0 insert "5" behind "O2", 1 delete the "0" behind it, 2 replace the line
        const wchar_t* renamed;
        std::vector<std::wstring> names; // by number
    } cases[] = {
        {"typed", 0, L"O2500", {L"O100", L"O2500"}},
        {"deleted", 1, L"O20", {L"O20", L"O100"}},
        {"replaced", 2, L"O300", {L"O100", L"O300"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Initialize();
        LoadProgram("O100\nG1\nO200\nG2\nM30\n");
        long slot = -1;
        long long line = -1;
        ASSERT_EQ(store.GetPrgNameLine(0, L"O200", slot, line), 1);
        store.SetDryrunRequest(0, 0);
        if (c.edit == 0)
            ASSERT_EQ(store.InsertText(0, 0, 2, 2, L"5"), 0);
        else if (c.edit == 1)
            ASSERT_EQ(store.DeleteText(0, 0, 2, 2, 2, 3), 0);
        else
            ASSERT_EQ(store.SetLineText(0, 0, 2, L"O300"), 1);
        std::wstring text;
        store.GetLine(0, 0, 2, text);
        ASSERT_EQ(text, c.renamed);
        EXPECT_EQ(store.CheckDryrunRequest(0), 1);
        EXPECT_EQ(store.GetPrgNameLine(0, L"O200", slot, line), 0);
        ASSERT_EQ(store.GetPrgNameLine(0, c.renamed, slot, line), 1);
        EXPECT_EQ(line, 2);
        std::vector<std::wstring> names;
        store.GetPrgNameList(0, -1, names, 0);
        EXPECT_EQ(names, c.names);
    }
}

// A channel whose program was loaded before another channel's keeps its own lines; after an edit
// its programs are still found by name from those lines, not from the other channel's program that
// the interpreter holds now.
TEST_F(NamesTest, AnEditedChannelThatGaveUpTheBufferKeepsItsProgramNames) {
    struct Case {
        const char* name;
        int edit; // 0 insert a line at the top, 1 delete line 1, 2 type into O200, 3 replace line 1
        const wchar_t* second;           // the second program's name after the edit
        long long secondLine;            // and its line
        std::vector<std::wstring> names; // channel 0's names, by number
        int firstHasN10;                 // whether O100 still holds an N10
    } cases[] = {
        {"line inserted", 0, L"O200", 4, {L"O100", L"O200"}, 1},
        {"line deleted", 1, L"O200", 2, {L"O100", L"O200"}, 0},
        {"name typed", 2, L"O2500", 3, {L"O100", L"O2500"}, 1},
        {"line replaced", 3, L"O200", 3, {L"O100", L"O200"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Initialize();
        LoadProgram("O100\nN10 G1\nN20 G2\nO200\nN10 G3\nM30\n");
        ASSERT_EQ(store.InsertData(1, -1), 0);
        ASSERT_EQ(store.Load(1, 0, WriteFile("other.nc", "O300\nN10 G1\n").c_str(), 0), 0);
        if (c.edit == 0)
            ASSERT_EQ(store.InsertLine(0, 0, 0, L"%"), 1);
        else if (c.edit == 1)
            ASSERT_EQ(store.DeleteLine(0, 0, 1), 1);
        else if (c.edit == 2)
            ASSERT_EQ(store.InsertText(0, 0, 3, 2, L"5"), 0);
        else
            ASSERT_EQ(store.SetLineText(0, 0, 1, L"N15 G0"), 1);

        long slot = -1;
        long long line = -1;
        ASSERT_EQ(store.GetPrgNameLine(0, c.second, slot, line), 1);
        EXPECT_EQ(slot, 0);
        EXPECT_EQ(line, c.secondLine);
        EXPECT_EQ(store.GetPrgNameLine(0, L"O300", slot, line), 0); // the other channel's program
        std::vector<std::wstring> names;
        store.GetPrgNameList(0, -1, names, 0);
        EXPECT_EQ(names, c.names);
        store.GetPrgNameList(1, -1, names, 0);
        EXPECT_EQ(names, (std::vector<std::wstring>{L"O300"}));

        ASSERT_EQ(store.SetStartPrgName(0, c.second), 1);
        ASSERT_EQ(store.GetStartPrgName(0, slot, line), 1);
        EXPECT_EQ(line, c.secondLine);

        // A sequence name is found inside its own program only: the next program's head ends the
        // search in these lines as well.
        ASSERT_EQ(store.GetSeqNameLine(0, c.second, L"10", slot, line), 1);
        EXPECT_EQ(line, c.secondLine + 1);
        EXPECT_EQ(store.GetSeqNameLine(0, L"O100", L"10", slot, line), c.firstHasN10);
        EXPECT_TRUE(store.HasPrgName(0, 0, c.secondLine));
        EXPECT_FALSE(store.HasPrgName(0, 0, c.secondLine + 1));
    }
}

// The interpreter runs the text in its buffer: choosing or clearing the start program of a channel
// whose text gave up the buffer is that channel's choice and leaves the start program of the text
// the interpreter holds, also when that text has a program of the same name.
TEST_F(NamesTest, TheStartProgramOfAChannelThatGaveUpTheBufferLeavesTheRunningTexts) {
    LoadProgram("O100\nG1\nO200\nG2\n");
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(store.Load(1, 0, WriteFile("other.nc", "O100\nG3\nO300\nG4\n").c_str(), 0), 0);
    ASSERT_EQ(store.SetStartPrgName(1, L"O300"), 1);
    const int64_t cursor = GetNcTextBuffer().cursor;
    ASSERT_EQ(cursor, store.GetNcData(1, 0)->GetLinePtr(2));
    for (const wchar_t* name : {L"O100", L"O200", L""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(store.SetStartPrgName(0, name), 1);
        long slot = -1;
        long long line = -1;
        EXPECT_EQ(store.GetStartPrgName(0, slot, line), name[0] ? 1 : 0);
        EXPECT_DOUBLE_EQ(GetNcProgramNaming().startNumber, 300.0);
        EXPECT_EQ(GetNcTextBuffer().cursor, cursor);
        ASSERT_EQ(store.GetStartPrgName(1, slot, line), 1);
        EXPECT_EQ(line, 2);
    }
}

// The lines a channel keeps itself are read by the rules the interpreter reads its buffer by: the
// channel that gave up the buffer lists the programs, at the lines, that the channel holding the
// same text in the buffer lists.
TEST_F(NamesTest, OwnLinesNameTheProgramsTheBufferWouldName) {
    struct Case {
        const char* name;
        int32_t controller;
        int namingMode;
        const char* text;
        std::vector<std::wstring> names; // as the buffer's channel names them
    } cases[] = {
        {"heads and non-heads",
         1,
         0,
         "O100\n/O200\n(C) O300\nG1 O400\n(O500)\nO\nN1 O600\n/2 O700\nM30\n",
         {L"O100", L"O200", L"O300", L"O700"}},
        {"labels", 1, 1, "OMAIN\nG1\nOSUB_1\nM99\nG1 OX\n", {L"MAIN", L"SUB_1"}},
        {"a repeated program", 1, 0, "O100\nG1\nO100\nM30\n", {}},
        {"program blocks",
         25,
         1,
         "BEGIN PGM MAIN MM\nL X+5\nEND PGM MAIN MM\nBEGIN PGM SUB MM\nEND PGM SUB MM\n",
         {L"MAIN", L"SUB"}},
        // SIEMENS heads: the prefix at the block start (after comments or a skip mark), not a label
        // that begins with it, not behind a sequence number, not inside a comment.
        {"SIEMENS heads",
         28,
         1,
         "OMAIN ;first\nG1\nLOOP1: G1\nN10 OSKIP\nOSUB_1\nOLAB: G1\n(C) OSUB_2\n/OSUB_3\nG1 "
         ";OSEMI\n(OPAREN)\nM17\n",
         {L"MAIN", L"SUB_1", L"SUB_2", L"SUB_3"}},
        {"a repeated SIEMENS program", 28, 1, "OMAIN\nG1\nOMAIN\nM30\n", {}},
    };
    const int32_t controller = GetControllerSelection().controllerId;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Initialize();
        GetControllerSelection().controllerId = c.controller;
        GetNcProgramNaming().namingMode = c.namingMode;
        const std::wstring both = WriteFile("both.nc", c.text);
        ASSERT_EQ(store.InsertData(0, -1), 0);
        store.Load(0, 0, both.c_str(), 0);
        ASSERT_EQ(store.InsertData(1, -1), 0);
        store.Load(1, 0, both.c_str(), 0);
        // An edit taken back: channel 0's map is built anew from its own lines.
        ASSERT_EQ(store.InsertLine(0, 0, 0, L"G90"), 1);
        ASSERT_EQ(store.DeleteLine(0, 0, 0), 1);
        std::vector<std::wstring> own;
        std::vector<std::wstring> buffer;
        store.GetPrgNameList(1, -1, buffer, 0);
        EXPECT_EQ(buffer, c.names);
        store.GetPrgNameList(0, -1, own, 0);
        EXPECT_EQ(own, buffer);
        for (const std::wstring& n : buffer) {
            long slot = -1;
            long long inBuffer = -1;
            long long inOwn = -2;
            ASSERT_EQ(store.GetPrgNameLine(1, n, slot, inBuffer), 1) << n;
            ASSERT_EQ(store.GetPrgNameLine(0, n, slot, inOwn), 1) << n;
            EXPECT_EQ(inOwn, inBuffer) << n;
            ASSERT_EQ(store.SetStartPrgName(0, n), 1) << n;
            long long start = -1;
            ASSERT_EQ(store.GetStartPrgName(0, slot, start), 1) << n;
            EXPECT_EQ(start, inBuffer) << n;
        }
        for (int64_t i = 0; i < store.GetLineCount(1, 0); ++i)
            EXPECT_EQ(store.HasPrgName(0, 0, i), store.HasPrgName(1, 0, i)) << i;
    }
    GetControllerSelection().controllerId = controller;
    GetNcProgramNaming().namingMode = 0;
}

// A SIEMENS channel that gave up the buffer names its programs from its own lines after an edit,
// while the dialect's label and head lists, which its calls and jumps read, stay those of the text
// the interpreter holds.
TEST_F(NamesTest, AnEditedSiemensChannelThatGaveUpTheBufferKeepsItsNamesAndLeavesTheDialectsLists) {
    const int32_t controller = GetControllerSelection().controllerId;
    GetControllerSelection().controllerId = 28;
    GetNcProgramNaming().namingMode = 1;
    // The other text's blocks lie across this text's heads: a head is judged in its own block.
    LoadProgram("OMAIN\nLOOP1: G1\nM30\n(C) OSUB\nG1\nM17\n");
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(
        store.Load(1, 0, WriteFile("other.nc", "OOTHER\nBACK: G1 X100 Y200 Z300 F1000\nM30\n").c_str(), 0),
        0);
    ASSERT_EQ(store.InsertLine(0, 0, 0, L"G90"), 1);

    std::vector<std::wstring> names;
    store.GetPrgNameList(0, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"MAIN", L"SUB"}));
    long slot = -1;
    long long line = -1;
    ASSERT_EQ(store.GetPrgNameLine(0, L"SUB", slot, line), 1);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(store.GetPrgNameLine(0, L"OTHER", slot, line), 0);
    ASSERT_EQ(store.SetStartPrgName(0, L"SUB"), 1);
    ASSERT_EQ(store.GetStartPrgName(0, slot, line), 1);
    EXPECT_EQ(line, 4);
    EXPECT_TRUE(store.HasPrgName(0, 0, 1));
    EXPECT_FALSE(store.HasPrgName(0, 0, 2));
    store.GetPrgNameList(1, -1, names, 0);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"OTHER"}));

    std::vector<std::wstring> heads;
    std::vector<std::wstring> labels;
    for (const SiemensLabel& h : GetSiemensState().headers)
        heads.push_back(h.name);
    for (const SiemensLabel& l : GetSiemensState().labels)
        labels.push_back(l.name);
    EXPECT_EQ(heads, (std::vector<std::wstring>{L"OTHER"}));
    EXPECT_EQ(labels, (std::vector<std::wstring>{L"BACK"}));
    GetControllerSelection().controllerId = controller;
    GetNcProgramNaming().namingMode = 0;
}

// An edit that changes nothing leaves the channel as it was.
TEST_F(NamesTest, AnEmptyEditChangesNothing) {
    LoadProgram("O100\nG1\n");
    store.SetDryrunRequest(0, 0);
    EXPECT_EQ(store.InsertText(0, 0, 1, 1, L""), 0);
    EXPECT_EQ(store.DeleteText(0, 0, 1, 1, 1, 1), 0);
    EXPECT_EQ(store.SetLineText(0, 0, 1, L"G1"), 1);
    EXPECT_EQ(store.CheckDryrunRequest(0), 0);
}

class RenumberTest : public NamesTest {
protected:
    void Settings(int digits, int start, int step, int zeros, int fromProgram) {
        tagGUIPackParams pack;
        std::memset(&pack, 0, sizeof pack);
        store.GetNArrange(&pack);
        EXPECT_EQ(PackIntSlot(pack, 5), 16);
        PackIntSlot(pack, 0) = digits;
        PackIntSlot(pack, 1) = start;
        PackIntSlot(pack, 2) = step;
        PackIntSlot(pack, 3) = zeros;
        PackIntSlot(pack, 4) = fromProgram;
        store.SetNArrange(&pack);
    }
};

TEST_F(RenumberTest, DefaultsFollowTheProgramNumber) {
    LoadProgram("O100\nG0X0\nN50G1X10\n\n(C)G1X20\n");
    EXPECT_EQ(store.DoNArrange(0, 0), -1); // never set up
    tagGUIPackParams pack;
    std::memset(&pack, 0, sizeof pack);
    store.GetNArrange(&pack);
    EXPECT_EQ(PackIntSlot(pack, 0), 4);
    EXPECT_EQ(PackIntSlot(pack, 4), 1);
    std::wstring before;
    store.GetFileName(0, 0, before);

    ASSERT_EQ(store.DoNArrange(0, 0), 0);
    EXPECT_EQ(Lines(),
              (std::vector<std::wstring>{L"O100", L"N0100G0X0", L"N0101G1X10", L"", L"(C)N0102G1X20"}));
    // The text keeps the name it was loaded under and is marked changed; the work file is gone.
    std::wstring after;
    store.GetFileName(0, 0, after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(store.GetNcData(0, 0)->IsModified(), 1);
    EXPECT_FALSE(std::filesystem::exists(GetKernelWorkFile()));
    EXPECT_EQ(GetNcKernelSettings().ncProgramPath, before);
    // Its work records still go by the program's name, not by the work file's.
    EXPECT_EQ(WorkRecordProgramName(), L"p");
    ResetWorkRecorder();
}

TEST_F(RenumberTest, SettingsCases) {
    struct Case {
        int digits, start, step, zeros, fromProgram;
        const char* text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {4,
         1,
         1,
         1,
         0,
         "O100\nG0X0\nN50G1X10\n\n(C)G1X20\n",
         {L"O100", L"N0001G0X0", L"N0002G1X10", L"", L"(C)N0003G1X20"}},
        {3, 999, 1, 0, 0, "G1\nG2\n", {L"N999G1", L"N000G2"}},
        {4, 0, 5, 0, 0, "G1\nG2\n", {L"NG1", L"N5G2"}},
        {4, 1, 1, 1, 0, "/2 G1\n%\nN+10G1\nN-10G2\n", {L"/2N0001 G1", L"%", L"N0002G1", L"N0003G2"}},
        // Only the N word that heads a block is its sequence number; one further on is an argument
        // (G10 L52 N parameter number) and stays.
        {4,
         1,
         1,
         1,
         0,
         "G10L52N1R100\n N10 G1\n/N20 G2\nG1 N30\n",
         {L"N0001G10L52N1R100", L"N0002  G1", L"/N0003 G2", L"N0004G1 N30"}},
        {16, 7, 1, 1, 0, "G1\n", {L"N0000000000000007G1"}},
        // An unclosed comment ends with its block: the following blocks are kept and renumbered.
        {4, 1, 1, 1, 0, "(OPEN\nG1\nG2\n", {L"(OPEN", L"N0001G1", L"N0002G2"}},
        {4, 1, 10, 1, 1, "O12 G1\nG2\n", {L"O12 G1", L"N0012G2"}},
        // A program number longer than any integer still gives its lowest digits.
        {4, 1, 1, 1, 1, "O123456789012345678901234 G1\nG2\n", {L"O123456789012345678901234 G1", L"N1234G2"}},
    };
    for (const Case& c : cases) {
        store.Initialize();
        LoadProgram(c.text);
        Settings(c.digits, c.start, c.step, c.zeros, c.fromProgram);
        ASSERT_EQ(store.DoNArrange(0, 0), 0) << c.text;
        EXPECT_EQ(Lines(), c.lines) << c.text;
    }
    Settings(17, 1, 1, 1, 1);
    EXPECT_EQ(store.DoNArrange(0, 0), -1);
    EXPECT_EQ(store.DoNArrange(0, 3), -1);
}

// Where programs and sequences go by label (OMAIN, NLOOP), such a word heads its block: an N word in
// front of it would turn the program head into an ordinary block and the label into another name.
// Elsewhere an O or N followed by letters is an ordinary word (OFFN=1, NORM) and its block is
// numbered.
TEST_F(RenumberTest, ProgramNamesAndLabelsKeepTheirBlocks) {
    struct Case {
        int namingMode, sequenceMode;
        const char* text;
        std::vector<std::wstring> lines;
    } cases[] = {
        {1,
         1,
         "OMAIN\nG0X0\nNLOOP G1X10\n  NEND G0\n/NSKIP G1\nN50G1\nGOTO NLOOP\n(C)NTOP M2\nO_SUB\nM99\n",
         {L"OMAIN", L"N0001G0X0", L"NLOOP G1X10", L"  NEND G0", L"/NSKIP G1", L"N0002G1", L"N0003GOTO NLOOP",
          L"(C)NTOP M2", L"O_SUB", L"N0004M99"}},
        {1, 0, "OFFN=1\nNORM\n G1\n", {L"N0001OFFN=1", L"N0002NORM", L"N0003 G1"}},
        {0, 0, "O12\nNORM\nG1\n", {L"O12", L"N0012NORM", L"N0013G1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        store.Initialize();
        GetNcProgramNaming().namingMode = c.namingMode;
        GetNcProgramNaming().sequenceMode = c.sequenceMode;
        LoadProgram(c.text);
        Settings(4, 1, 1, 1, 1);
        ASSERT_EQ(store.DoNArrange(0, 0), 0);
        EXPECT_EQ(Lines(), c.lines);
    }
    GetNcProgramNaming().namingMode = 0;
    GetNcProgramNaming().sequenceMode = 0;
}

// Renumbering goes through a code page 932 file: a character without a code there would come back
// as another one. The program is left as it was and the failure is posted.
TEST_F(RenumberTest, ACharacterWithoutACodeLeavesTheProgramAsItWas) {
    LoadProgram("G1\nG2\n");
    ASSERT_EQ(store.SetLineText(0, 0, 0, L"(CAF\u00c9)G1"), 1);
    store.SetBreakPoint(0, 0, 1, 1);
    Settings(4, 1, 1, 1, 0);
    EXPECT_LT(store.DoNArrange(0, 0), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"(CAF\u00c9)G1", L"G2"}));
    EXPECT_EQ(store.GetNcData(0, 0)->IsModified(), 1);
    ASSERT_NE(GetLastPostedMessage(), nullptr);
    EXPECT_EQ(GetLastPostedMessage()->msg.code, -1997);
    EXPECT_FALSE(std::filesystem::exists(GetKernelWorkFile()));
    // The break point still stops the run: its mark is in the buffer.
    long length = 0;
    const wchar_t* chars = store.GetNcData(0, 0)->GetLineChars(1, length);
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(chars[length], L'\x01');
    EXPECT_EQ(store.GetNcData(0, 0)->IsBreakPoint(1), 1);
}

// A program without lines has nothing to write to the work file; renumbering it must not fail
// for want of that file, and the kernel keeps the program's path.
TEST_F(RenumberTest, AnEmptyProgramRenumbersToAnEmptyProgram) {
    LoadProgram("G1\nG2\n");
    std::wstring path;
    store.GetFileName(0, 0, path);
    while (store.GetLineCount(0, 0) > 0)
        ASSERT_EQ(store.DeleteLine(0, 0, 0), 1);
    Settings(4, 1, 1, 1, 0);
    EXPECT_EQ(store.DoNArrange(0, 0), 0);
    EXPECT_EQ(GetNcKernelSettings().ncProgramPath, path);
    for (const std::wstring& line : Lines())
        EXPECT_EQ(line, L"");
    EXPECT_FALSE(std::filesystem::exists(GetKernelWorkFile()));
}

TEST_F(RenumberTest, MacroLibraryIsNotWritten) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
    LoadProgram("O1\nG1\n");
    ASSERT_EQ(store.LoadMaclib(true), 0);
    ASSERT_GT(store.GetLineCount(0, 0), 4);
    Settings(4, 1, 1, 1, 0);
    ASSERT_EQ(store.DoNArrange(0, 0), 0);
    // The reload appends the library again, unchanged and behind the same single separator.
    const std::vector<std::wstring> lines = Lines();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], L"O1");
    EXPECT_EQ(lines[1], L"N0001G1");
    EXPECT_EQ(lines[2], L"");
    EXPECT_EQ(lines[4], L"O9000");
    EXPECT_EQ(lines[5], L"G65");

    // Saving writes the program without the separator line.
    const std::wstring out = (m_dir / "saved.nc").wstring();
    ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "O1\r\nN0001G1\r\n");
}

// Saving clears the macro debugger's call and loop marks of the whole text, the appended libraries
// included: a mark left behind in a library would stop a later step-over or step-out at a block it
// no longer belongs to.
TEST_F(RenumberTest, SavingClearsCallAndLoopMarksOfTheLibraries) {
    AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nWHILE\nM99\n"), true);
    LoadProgram("O1\nG1\n");
    ASSERT_EQ(store.LoadMaclib(true), 0);
    NcTextBuffer& b = GetNcTextBuffer();
    const std::wstring text(b.Data() + 1, static_cast<size_t>(b.textEnd - 1));
    const size_t call = text.find(L"G65\n");
    const size_t loop = text.find(L"WHILE\n");
    ASSERT_NE(call, std::wstring::npos);
    ASSERT_NE(loop, std::wstring::npos);
    ASSERT_GT(static_cast<int64_t>(call) + 1, b.mainEnd);
    b.Data()[call + 1 + 3] = 0x02; // as a call from the library's block leaves it
    b.Data()[loop + 1 + 5] = 0x03;

    const std::wstring out = (m_dir / "saved.nc").wstring();
    ASSERT_EQ(store.Save(0, 0, out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "O1\r\nG1\r\n");
    EXPECT_EQ(b.Data()[call + 1 + 3], L'\n');
    EXPECT_EQ(b.Data()[loop + 1 + 5], L'\n');
}

TEST_F(NamesTest, TextBeforeTheMacroLibraryIsSaved) {
    // The empty line between the program and the appended libraries is left out of the file, but
    // what the user types on it, or inserts behind it, is program text and must be written.
    struct Case {
        bool insert; // insert a line behind the separator instead of typing on it
        std::string expected;
    } cases[] = {
        {false, "O1\r\nG1\r\nM30\r\n"},
        {true, "O1\r\nG1\r\n\r\nM30\r\n"},
    };
    for (const Case& c : cases) {
        store.Initialize();
        ClearMacroLibraries();
        AddMacroLibrary(WriteFile("lib.nc", "O9000\nG65\nM99\n"), true);
        LoadProgram("O1\nG1\n");
        ASSERT_EQ(store.LoadMaclib(true), 0);
        ASSERT_EQ(Lines()[2], L"");
        if (c.insert)
            ASSERT_EQ(store.InsertLine(0, 0, 3, L"M30"), 1);
        else
            ASSERT_EQ(store.SetLineText(0, 0, 2, L"M30"), 1);
        const std::wstring out = (m_dir / "saved.nc").wstring();
        ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
        EXPECT_EQ(ReadBytes(out), c.expected) << c.insert;
    }
    ClearMacroLibraries();
}

// Each channel's program is renumbered from its own lines, also when another channel's program
// was loaded after it.
TEST_F(RenumberTest, AChannelIsRenumberedFromItsOwnProgram) {
    LoadProgram("O100\nG0X0\nG1X10\n");
    store.SetBreakPoint(0, 0, 1, 1);
    ASSERT_EQ(store.InsertData(1, -1), 0);
    ASSERT_EQ(store.Load(1, 0, WriteFile("other.nc", "O200\nG2X2\n").c_str(), 0), 0);
    Settings(4, 1, 1, 1, 0);
    ASSERT_EQ(store.DoNArrange(0, 0), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"O100", L"N0001G0X0", L"N0002G1X10"}));
    std::vector<std::wstring> other;
    for (int64_t i = 0; i < store.GetLineCount(1, 0); ++i) {
        std::wstring l;
        store.GetLine(1, 0, i, l);
        other.push_back(l);
    }
    EXPECT_EQ(other, (std::vector<std::wstring>{L"O200", L"G2X2"}));
}

// The machine's DNC words are not the program's: renumbering and saving keep the file's own.
TEST_F(RenumberTest, TheFilesOwnWordsSurviveRenumbering) {
    ASSERT_GE(AddDncWord(L"M06", L"M98P9006", false), 0);
    LoadProgram("O100\nT1M06 (M98P9006)\nG0X1\n");
    Settings(4, 1, 1, 1, 0);
    ASSERT_EQ(store.DoNArrange(0, 0), 0);
    EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"O100", L"N0001T1M98P9006 (M98P9006)", L"N0002G0X1"}));
    const std::wstring out = (m_dir / "renumbered.nc").wstring();
    ASSERT_EQ(store.OutPut(0, 0, out.c_str()), 0);
    EXPECT_EQ(ReadBytes(out), "O100\r\nN0001T1M06 (M98P9006)\r\nN0002G0X1\r\n");
}

} // namespace

// The macro recorder dialog's pages without windows: the variables and their accesses, the call tree
// and counts, and the four export files in their folder.
#include "simstudio/nceditor/MdbgRecorderModel.h"

#include "nckernel/MacroDebugRecords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// #100 is written and read, #1 only read, #500 only written. main calls O100 from block 3, O100
// calls O200 (block 5), O200 calls O300 (block 6), three returns, then O100 again from block 9.
std::shared_ptr<MDBGRecords> Recorded() {
    // Filled by hand in place of a kernel run, so the tables must agree with each other: an access
    // stands in the map of all accesses and again in the one for writes or for reads. Call counts
    // are set directly as well and are not derived from the calls.
    auto r = std::make_shared<MDBGRecords>();
    // The reset records already hold an open call of main, which is why the tree has main at index
    // 0 although only O100, O200 and O300 are added below.
    r->Clear();
    // The third value is the nesting that the access rows show: 1 for block 4, 2 for block 6.
    r->blocks[3] = {L"G65 P100 A1.", 0, 0, 0};
    r->blocks[4] = {L"#100=#1+2", 0, 1, 0};
    r->blocks[5] = {L"M98 P200", 0, 1, 0};
    r->blocks[6] = {L"M98 P300", 0, 2, 0};
    r->blocks[9] = {L"G65 P100,X1", 0, 0, 0};
    // Value, block number, and true for a write. Block 77 is left out of the block table on
    // purpose, to give an access without a recorded block.
    const MacroVarRecord write100{3.0, 4, true}, read1{1.0, 4, false}, read100{3.0, 6, false}, write500{-0.5, 77, true};
    r->accesses[L"#100"] = {write100, read100};
    r->assigns[L"#100"] = {write100};
    r->references[L"#100"] = {read100};
    r->accesses[L"#1"] = {read1};
    r->references[L"#1"] = {read1};
    r->accesses[L"#500"] = {write500};
    r->assigns[L"#500"] = {write500};
    // The flag is true on entry and false on return; the number is the block holding the call,
    // repeated on the matching return.
    r->calls.push_back({L"O100", 3, true});
    r->calls.push_back({L"O200", 5, true});
    r->calls.push_back({L"O300", 6, true});
    r->calls.push_back({L"O300", 6, false});
    r->calls.push_back({L"O200", 5, false});
    r->calls.push_back({L"O100", 3, false});
    r->calls.push_back({L"O100", 9, true});
    r->calls.push_back({L"O100", 9, false});
    r->callCounts = {{L"O100", 2}, {L"O200", 1}, {L"O300", 1}};
    return r;
}

TEST(MdbgRecorderAccessKind, FollowsTheTwoCheckBoxes) {
    // Writes count 1 and reads count 2, so both boxes together give 3.
    EXPECT_EQ(MdbgRecorderAccessKind(true, true), 3);
    EXPECT_EQ(MdbgRecorderAccessKind(true, false), 1);
    EXPECT_EQ(MdbgRecorderAccessKind(false, true), 2);
    EXPECT_EQ(MdbgRecorderAccessKind(false, false), 0);
}

TEST(MdbgRecorderVarModel, VariablesInNameOrderWithTheirAttributes) {
    MdbgRecorderVarModel model(Recorded());
    model.Refresh();
    ASSERT_EQ(model.VariableCount(), 3);
    EXPECT_EQ(model.ChosenVariable(), -1);
    const wchar_t* names[] = {L"#1", L"#100", L"#500"};
    // The letters follow from the maps a name is in: A for writes, R for reads. #100 is in both
    // and gives "AR".
    const wchar_t* attrs[] = {L"R", L"AR", L"A"};
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(model.VariableCell(i, 0), names[i]);
        EXPECT_EQ(model.VariableCell(i, 1), attrs[i]);
        EXPECT_EQ(model.VariableIsReferenceOnly(i), i == 0) << i;
    }
    EXPECT_EQ(model.AccessCount(), 0); // no variable chosen
    // A row that does not exist gives an empty text, so a list may ask without checking the count
    // first.
    EXPECT_EQ(model.AccessCell(0, 0), L"");
}

TEST(MdbgRecorderVarModel, AccessRowsOfTheChosenMap) {
    MdbgRecorderVarModel model(Recorded());
    model.Refresh();
    model.ChooseVariable(1); // #100
    EXPECT_EQ(model.ChosenName(), L"#100");
    // #100 is written in block 4 and read in block 6, so the first row moves from 4 to 6 when
    // writes are switched off. With both off there is no row 0: its block is -1 and it does not
    // count as a reference.
    struct Case {
        bool assigns, references;
        long count;
        long firstBlock;
        bool firstIsReference;
    } cases[] = {{true, true, 2, 4, false}, {true, false, 1, 4, false}, {false, true, 1, 6, true}, {false, false, 0, -1, false}};
    for (const Case& c : cases) {
        model.ShowAccesses(c.assigns, c.references);
        EXPECT_EQ(model.AccessCount(), c.count) << c.assigns << c.references;
        EXPECT_EQ(model.AccessBlock(0), c.firstBlock) << c.assigns << c.references;
        EXPECT_EQ(model.AccessIsReference(0), c.firstIsReference) << c.assigns << c.references;
    }
    model.ShowAccesses(true, true);
    // The columns are block, nesting, value and block text. Values have four decimals here, but
    // six in the export file.
    EXPECT_EQ(model.AccessCell(0, 0), L"4");
    EXPECT_EQ(model.AccessCell(0, 1), L"1");
    EXPECT_EQ(model.AccessCell(0, 2), L"3.0000");
    EXPECT_EQ(model.AccessCell(0, 3), L"#100=#1+2");
    EXPECT_EQ(model.AccessCell(1, 1), L"2");
    // An access in a block that was not recorded: nesting 0 and no text.
    model.ChooseVariable(2);
    EXPECT_EQ(model.AccessCell(0, 0), L"77");
    EXPECT_EQ(model.AccessCell(0, 1), L"0");
    EXPECT_EQ(model.AccessCell(0, 2), L"-0.5000");
    EXPECT_EQ(model.AccessCell(0, 3), L"");
    // Only references: every row of #1 is a reference; #500 has none.
    model.ShowAccesses(false, true);
    EXPECT_EQ(model.AccessCount(), 0);
    model.ChooseVariable(0);
    ASSERT_EQ(model.AccessCount(), 1);
    EXPECT_TRUE(model.AccessIsReference(0));
    // A refresh forgets the chosen variable.
    model.Refresh();
    EXPECT_EQ(model.AccessCount(), 0);
}

TEST(MdbgCallTree, NestedCallsGiveLevelsEachExpanded) {
    const auto records = Recorded();
    const std::vector<MdbgCallTreeItem> items = MdbgBuildCallTree(*records);
    ASSERT_EQ(items.size(), 5u);
    // Parents are indexes into the same list, so a parent stands before its calls. The second O100
    // hangs under main again, because the three returns before it closed O300, O200 and the first
    // O100. Calls that returned are expanded.
    struct Expect {
        const wchar_t* text;
        long ibn;
        int parent;
        bool expanded;
    } expect[] = {
        {L"main", 0, -1, true}, // still open at the end: the outermost is expanded
        {L"O100 < [3] G65 P100 A1.", 3, 0, true},
        {L"O200 < [5] M98 P200", 5, 1, true},
        {L"O300 < [6] M98 P300", 6, 2, true},
        {L"O100 < [9] G65 P100,X1", 9, 0, true},
    };
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expect[i].text) << i;
        EXPECT_EQ(items[i].ibn, expect[i].ibn) << i;
        EXPECT_EQ(items[i].parent, expect[i].parent) << i;
        EXPECT_EQ(items[i].expanded, expect[i].expanded) << i;
    }
    const auto counts = MdbgCallCounts(*records);
    ASSERT_EQ(counts.size(), 3u);
    // O100 is entered from blocks 3 and 9, hence 2, although it is a single row in the counts.
    EXPECT_EQ(counts[0], std::make_pair(std::wstring(L"O100"), 2));
}

TEST(MdbgCallTree, StrayReturnIsIgnoredAndOpenCallsLeaveOnlyTheOutermostExpanded) {
    MDBGRecords r;
    // The calls are assigned whole, so main has to be given here. The first entry returns from O1
    // while nothing is open and adds no item; main then becomes item 0 and O1, called from block
    // 2, item 1.
    r.calls = {{L"O1", 0, false}, {L"main", 0, true}, {L"O1", 2, true}};
    const std::vector<MdbgCallTreeItem> items = MdbgBuildCallTree(r);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].expanded);
    EXPECT_FALSE(items[1].expanded);
    EXPECT_EQ(items[1].text, L"O1 < [2] "); // the block was not recorded
    EXPECT_EQ(items[1].parent, 0);
}

// Binary mode keeps the carriage returns that the expected texts contain. A file that cannot be
// opened reads as an empty string, so the comparison fails instead of throwing.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MdbgRecorderExport, FourFilesInTheRecorderFolderOfTheDataFolder) {
    // The process id keeps parallel runs apart, and removing the folder first clears what an
    // aborted run with the same id may have left. Only the data folder is made here; the export
    // has to create MdbgRec itself.
    const fs::path data = fs::temp_directory_path() / ("mdbgrec-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::wstring folder = MdbgRecorderExport(*Recorded(), data.wstring() + L"/");
    EXPECT_EQ(folder, data.wstring() + L"/MdbgRec/");
    EXPECT_EQ(MdbgRecorderExportMessage(folder), L"Output file >> " + folder);
    const fs::path out = data / "MdbgRec";
    // The number of plus signs is the level plus one: main has one, O300 three levels below it has
    // four. Main also gets its block here, where the tree shows the bare name.
    EXPECT_EQ(Bytes(out / "mdbg-callsub.txt"), "output calls\r\n"
                                               "+main < [0] \r\n"
                                               "++O100 < [3] G65 P100 A1.\r\n"
                                               "+++O200 < [5] M98 P200\r\n"
                                               "++++O300 < [6] M98 P300\r\n"
                                               "++O100 < [9] G65 P100,X1\r\n");
    // Each name appears once even though O100 is called twice. Main comes last because a capital O
    // sorts before a small m.
    EXPECT_EQ(Bytes(out / "mdbg-callsub-list.txt"), "output calls list\r\nO100\r\nO200\r\nO300\r\nmain\r\n");
    EXPECT_EQ(Bytes(out / "mdbg-var-list.csv"), "var name,attr\r\n#1,R\r\n#100,AR\r\n#500,A\r\n");
    // Only writes are listed, so #1 has no rows at all. An empty line closes the rows of a
    // variable, and the unrecorded block 77 leaves the last field empty after its comma.
    EXPECT_EQ(Bytes(out / "mdbg-storevar.csv"), "output stores\r\n"
                                                "var name,ibn,nest,value,block\r\n"
                                                "#100,4,1,3.000000,#100=#1+2\r\n"
                                                "\r\n"
                                                "#500,77,0,-0.500000,\r\n"
                                                "\r\n");
    // A second export overwrites the files.
    MDBGRecords empty;
    // With no variables only the heading may remain; rows of the first export would still be there
    // if the file were appended to.
    empty.Clear();
    MdbgRecorderExport(empty, data.wstring() + L"/");
    EXPECT_EQ(Bytes(out / "mdbg-var-list.csv"), "var name,attr\r\n");
    fs::remove_all(data);
}

} // namespace

// The test-run list file and the frame's test steps.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/shell/QxTestList.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <tinyxml2.h>

#include <fstream>

namespace {

// Checks the test list as XML in both directions, then a frame that runs the first item of such a
// list. A broken item empties the whole list, while a document that cannot be parsed fails the
// load; the frame closes in either case. For a run, SetTestRun hands over the list file, the log
// root and the report callback, kTestListStart begins it, and Pump comes before the checks. What
// the run does is seen through recorded calls: settings and project paths, log folders and
// reported indexes.
std::string Printed(tinyxml2::XMLDocument& doc) {
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a caller loads it. Binary mode keeps line ends as given.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(TestList, WritesItemsInTheFileLayout) {
    CQxTestList list;
    CQxTestItem first;
    first.id = 12;
    first.subId = 3;
    // One wide character here becomes the two bytes C3 A9 in the printed text, so the path also
    // tests the conversion to UTF-8.
    first.project = L"cases/\u00e9paule.prj";
    first.envXml = L"env/a.xml";
    first.ncData = {L"p1.nc", L"p2.nc"};
    first.type = 2;
    first.dontAnimation = true;
    // Zero is a real index and must be written; only the default of -1 leaves the element out. ID,
    // SubID and Type are written even at their defaults, as the second item shows.
    first.index = 0;
    CQxTestItem second; // the defaults: no EnvXml, no DontAnimation, no Index
    second.project = L"b.prj";
    list.AddItem(first);
    list.AddItem(second);
    list.SetRoot(L"/data/tests");
    tinyxml2::XMLDocument doc;
    ASSERT_TRUE(list.Write(doc));
    EXPECT_EQ(Printed(doc), "<TestList>\n"
                            "    <Item>\n"
                            "        <ID>12</ID>\n"
                            "        <SubID>3</SubID>\n"
                            "        <Project>cases/\xc3\xa9paule.prj</Project>\n"
                            "        <EnvXml>env/a.xml</EnvXml>\n"
                            "        <Ncdata>p1.nc</Ncdata>\n"
                            "        <Ncdata>p2.nc</Ncdata>\n"
                            "        <Type>2</Type>\n"
                            "        <DontAnimation>true</DontAnimation>\n"
                            "        <Index>0</Index>\n"
                            "    </Item>\n"
                            "    <Item>\n"
                            "        <ID>0</ID>\n"
                            "        <SubID>1</SubID>\n"
                            "        <Project>b.prj</Project>\n"
                            "        <Type>0</Type>\n"
                            "    </Item>\n"
                            "    <TestDataRoot>/data/tests</TestDataRoot>\n"
                            "</TestList>\n");

    // And back: every field as written, the reserved words at their defaults.
    CQxTestList again;
    ASSERT_TRUE(again.Read(doc));
    ASSERT_EQ(again.Items().size(), 2u);
    const CQxTestItem& r = again.Items()[0];
    EXPECT_EQ(r.id, 12);
    EXPECT_EQ(r.subId, 3);
    EXPECT_EQ(r.project, first.project);
    EXPECT_EQ(r.envXml, L"env/a.xml");
    EXPECT_EQ(r.ncData, first.ncData);
    EXPECT_EQ(r.type, 2);
    EXPECT_TRUE(r.dontAnimation);
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.reserved1, 0);
    EXPECT_EQ(r.reserved2, 1024);
    // The second item had no Index element, so reading must leave the default in place.
    EXPECT_EQ(again.Items()[1].index, -1);
    EXPECT_EQ(again.Root(), L"/data/tests");
}

TEST(TestList, ReadsItemsAndDropsTheWholeListOnABrokenOne) {
    // A count of 0 means that Read must return false and leave no items; the sub-id and index of
    // such a row are not looked at.
    struct Case {
        const char* name;
        const char* items;
        std::size_t count;
        std::int32_t subId, index;
    };
    // An unreadable SubID or Index falls back to its default, 1 or -1, and the item survives. An
    // empty SubID element still counts as present, but a missing one breaks the item, as do an ID
    // that is no number and a Project without text.
    const Case cases[] = {
        {"complete", "<Item><ID>1</ID><SubID>4</SubID><Project>a.prj</Project><Index>7</Index></Item>", 1, 4, 7},
        {"sub-id not a number", "<Item><ID>1</ID><SubID>x</SubID><Project>a.prj</Project></Item>", 1, 1, -1},
        {"empty sub-id", "<Item><ID>1</ID><SubID/><Project>a.prj</Project></Item>", 1, 1, -1},
        {"index not a number", "<Item><ID>1</ID><SubID>2</SubID><Project>a.prj</Project><Index>n</Index></Item>", 1, 2,
         -1},
        {"no sub-id", "<Item><ID>1</ID><Project>a.prj</Project></Item>", 0, 0, 0},
        {"id not a number", "<Item><ID>one</ID><SubID>1</SubID><Project>a.prj</Project></Item>", 0, 0, 0},
        {"project without text", "<Item><ID>1</ID><SubID>1</SubID><Project/></Item>", 0, 0, 0},
        {"a good item before a broken one",
         "<Item><ID>1</ID><SubID>1</SubID><Project>a.prj</Project></Item><Item><ID>2</ID></Item>", 0, 0, 0},
    };
    for (const Case& c : cases) {
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse((std::string("<TestList>") + c.items + "</TestList>").c_str()), tinyxml2::XML_SUCCESS);
        // A new list for each row, so items from an earlier row cannot make up the count.
        CQxTestProject list;
        const bool read = list.Read(doc);
        EXPECT_EQ(read, c.count > 0) << c.name;
        ASSERT_EQ(list.Items().size(), c.count) << c.name;
        if (c.count) {
            EXPECT_EQ(list.Items()[0].subId, c.subId) << c.name;
            EXPECT_EQ(list.Items()[0].index, c.index) << c.name;
        }
    }
}

TEST(TestList, LoadFileReportsDocumentErrorsButNotBrokenItems) {
    ScratchDir scratch;
    const auto good = scratch.path / "list.xml";
    WriteText(good, "<?xml version=\"1.0\"?>\n<TestList><TestDataRoot>/from/file</TestDataRoot>"
                    "<Item><ID>5</ID><SubID>1</SubID><Project>p.prj</Project></Item></TestList>");
    // The same object goes through all the loads below, so each check also shows what the previous
    // load left behind or lost.
    CQxTestList list;
    ASSERT_TRUE(list.LoadFile(good.wstring()));
    ASSERT_EQ(list.Items().size(), 1u);
    EXPECT_EQ(list.Root(), L"/from/file") << "read wherever it stands";

    // The root passed in wins over the TestDataRoot element, which this file does contain.
    ASSERT_TRUE(list.LoadWithRoot(good.wstring(), L"/given"));
    EXPECT_EQ(list.Items().size(), 1u) << "a load replaces the items";
    EXPECT_EQ(list.Root(), L"/given");

    const auto broken = scratch.path / "broken.xml";
    WriteText(broken, "<TestList><Item><ID>5</ID><Project>p.prj</Project></Item></TestList>");
    // The item lacks its SubID, yet the load succeeds because the document itself parsed. A caller
    // has to look for an empty item list to notice a broken item.
    EXPECT_TRUE(list.LoadFile(broken.wstring()));
    EXPECT_TRUE(list.Items().empty());

    const auto bad = scratch.path / "bad.xml";
    WriteText(bad, "<TestList><Item>");
    // Unclosed elements are a parse error, and a file that does not exist gives the same false
    // result.
    EXPECT_FALSE(list.LoadFile(bad.wstring()));
    EXPECT_FALSE(list.LoadFile((scratch.path / "missing.xml").wstring()));
}

TEST(TestList, ItemOperations) {
    CQxTestProject list;
    for (int id = 1; id <= 3; ++id) {
        CQxTestItem item;
        item.id = id;
        list.AddItem(item);
    }
    // Removal is by position, not by id: position 0 takes out id 1. Position 5 is past the end and
    // is ignored, which leaves ids 2 and 3.
    list.RemoveItem(0);
    list.RemoveItem(5);
    ASSERT_EQ(list.Items().size(), 2u);
    EXPECT_EQ(list.Items()[0].id, 2);
    EXPECT_EQ(list.Items()[1].id, 3);
    // A copy, so the reset below changes this item and not the one in the list.
    CQxTestItem changed = list.Items()[0];
    changed.ncData = {L"x"};
    changed.index = 4;
    CQxTestProject::ResetItem(changed);
    EXPECT_TRUE(changed.ncData.empty());
    EXPECT_EQ(changed.index, -1);
    EXPECT_EQ(changed.subId, 1);
    list.Reset();
    EXPECT_TRUE(list.Items().empty());
}

TEST(TestRunFolders, LogFolderByProductAndRoot) {
    struct Case {
        const wchar_t* root;
        std::uint32_t mode;
        const wchar_t* folder;
    };
    // The id is padded to five digits and the sub-id to two, so 7 and 2 give 00007_02, and the
    // mode picks the suffix. A slash is added to the root only if it has none. Mode 0x30 combines
    // 16 and 32 and matches no single mode, so just the root comes back, as for 0.
    for (const Case& c : {Case{L"/logs", 32, L"/logs/TestLogs_00007_02_Vorn"},
                          Case{L"/logs/", 16, L"/logs/TestLogs_00007_02_N64"},
                          Case{L"/logs", 4, L"/logs/TestLogs_00007_02_T64"},
                          Case{L"/logs", 1, L"/logs/TestLogs_00007_02_S"},
                          Case{L"/logs", 0x30, L"/logs/"}, Case{L"/logs", 0, L"/logs/"}}) {
        EXPECT_EQ(CMainFrame::TestLogFolder(c.root, 7, 2, c.mode), c.folder);
    }
}

// Records the folders instead of starting a log, so an empty vector proves that no test log was
// asked for.
class TestLogKernel : public FakeKernel {
public:
    std::vector<std::wstring> testLogs;
    void guiInitTestLog(const std::wstring& folder) override { testLogs.push_back(folder); }
};

class TestRunFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Mode 32 gives the log folder its Vorn suffix in the expected paths.
        frame.SetProductMode(32);
        frame.SetProjectLoader([this](const std::wstring& path, int machine) {
            // Path and machine number are joined into one string, so the 1 at the end of an
            // expected load is the machine.
            loads.push_back(path + L" " + std::to_wstring(machine));
            return 0L;
        });
        frame.SetTestSettingsLoader([this](const std::wstring& path) { settings.push_back(path); });
    }
    // The default root ends in a slash on purpose: joining adds another without looking, hence the
    // double slash in the expected paths.
    std::wstring List(const std::string& items, const std::string& root = "/data/") {
        const auto file = scratch.path / "list.xml";
        WriteText(file, "<TestList><TestDataRoot>" + root + "</TestDataRoot>" + items + "</TestList>");
        return file.wstring();
    }

    ScratchDir scratch;
    TestLogKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    std::vector<std::wstring> loads, settings;
    std::vector<long> reported;
};

TEST_F(TestRunFrame, TheFirstItemRunsWithItsSettingsLogAndReport) {
    // The second item is there to show that this start loads one project only; q.prj must not
    // appear among the loads.
    frame.SetTestRun(List("<Item><ID>31</ID><SubID>2</SubID><Project>case/p.prj</Project><EnvXml>env.xml</EnvXml>"
                          "<Index>4</Index></Item><Item><ID>32</ID><SubID>1</SubID><Project>q.prj</Project></Item>"),
                     L"/logs/", [this](long index) { reported.push_back(index); });
    frame.Dispatch(ShellMessage::kTestListStart, 0, 0);
    Pump(frame);
    ASSERT_NE(frame.TestList(), nullptr);
    EXPECT_EQ(frame.TestList()->Items().size(), 2u);
    EXPECT_EQ(settings, std::vector<std::wstring>{L"/data//env.xml"});
    // The loader gets the joined path, while the frame keeps the settings path as the list has it.
    EXPECT_EQ(frame.TestSettingsPath(), L"env.xml");
    EXPECT_EQ(kernel.testLogs, std::vector<std::wstring>{L"/logs/TestLogs_00031_02_Vorn"});
    // The callback receives the item's Index element, 4, and not its ID 31 or its position 0.
    EXPECT_EQ(reported, std::vector<long>{4});
    EXPECT_EQ(loads, std::vector<std::wstring>{L"/data//case/p.prj 1"}) << "the project is always joined";
}

TEST_F(TestRunFrame, WithoutAControllerTheProjectStillLoads) {
    // With a null callback no test log is opened either, although a log root is given.
    frame.SetTestRun(List("<Item><ID>1</ID><SubID>1</SubID><Project>p.prj</Project></Item>", "/r"), L"/logs", nullptr);
    frame.Dispatch(ShellMessage::kTestListStart, 0, 0);
    Pump(frame);
    EXPECT_TRUE(kernel.testLogs.empty());
    EXPECT_EQ(loads, std::vector<std::wstring>{L"/r/p.prj 1"});
    EXPECT_EQ(settings, std::vector<std::wstring>{L""}) << "no settings file of its own: the user's";
}

TEST_F(TestRunFrame, AnUnreadableListOrABrokenItemClosesTheProgram) {
    // The first text does not parse. The second does, but its item lacks SubID and Project, so the
    // list comes out empty.
    for (const std::string& text : {std::string("<TestList><Item>"), std::string("<TestList><Item><ID>1</ID></Item></TestList>")}) {
        TestLogKernel k;
        // Each text gets its own frame; a shared one would still be closed from the first text and
        // pass the second check for nothing.
        CMainFrame f{k, batchKernel, out};
        const auto file = scratch.path / "l.xml";
        WriteText(file, text);
        f.SetProjectLoader([this](const std::wstring& path, int) {
            loads.push_back(path);
            return 0L;
        });
        f.SetTestRun(file.wstring(), L"/logs", [this](long index) { reported.push_back(index); });
        f.Dispatch(ShellMessage::kTestListStart, 0, 0);
        Pump(f);
        EXPECT_TRUE(f.IsClosed()) << text;
    }
    // Neither text may get as far as the project loader or the report callback.
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(reported.empty());
}

} // namespace

// The macro-debugger list file and the frame's transfers of the panes' lists around machine loads.
#include "RecordingHost.h"
#include "ShellTestSupport.h"

#include "simstudio/nceditor/MdbgFile.h"
#include "simstudio/shell/MacroDebugPanes.h"
#include "simstudio/shell/ShellMessages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::wstring Folder(const ScratchDir& dir) {
    return platform::WideFromUtf8(dir.path.string()) + L"/";
}

TEST(MdbgFile, SectionsPerControllerAndShrinkingWatchLists) {
    ScratchDir dir;
    const std::vector<std::wstring> five = {L"#1", L"#2+#3", L"a<b&c", L"#4", L"#5"};
    const std::vector<std::wstring> three = {L"#1", L"#2+#3", L"a<b&c"};
    {
        CMdbgFile file(Folder(dir), 7);
        ASSERT_TRUE(file.IsOpen()) << "a missing file counts as read";
        EXPECT_EQ(file.Section(), L"Macro07");
        EXPECT_EQ(file.WriteLayout(CMdbgFile::kWatch1, 1, &five), 1);
        EXPECT_EQ(file.WriteLayout(CMdbgFile::kLocal, 3, nullptr), 1);
        EXPECT_EQ(file.WriteLayout(5, 1, nullptr), 0) << "no code for kind 5";
    }
    {
        CMdbgFile file(Folder(dir), 105);
        EXPECT_EQ(file.Section(), L"Macro105");
        file.WriteLayout(CMdbgFile::kWatch2, 1, &three);
    }
    {
        CMdbgFile file(Folder(dir), 7);
        file.WriteLayout(CMdbgFile::kWatch1, 1, &three);
    }
    const std::string text = ReadAll(dir.path / "mdbg.xml");
    EXPECT_NE(text.find("<MacroDebugger>"), std::string::npos);
    EXPECT_NE(text.find("<WF00000000>3</WF00000000>"), std::string::npos);
    EXPECT_EQ(text.find("WF00000004"), std::string::npos) << "entries past the new count are removed";
    EXPECT_EQ(text.find("WF00000005"), std::string::npos);
    EXPECT_NE(text.find("a&lt;b&amp;c"), std::string::npos);
    EXPECT_NE(text.find("<Macro105>"), std::string::npos) << "the other controller's section stays";

    CMdbgFile file(Folder(dir), 7);
    long columns = -1;
    std::vector<std::wstring> read;
    ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch1, columns, &read), 1);
    EXPECT_EQ(read, three);
    EXPECT_EQ(columns, 1);
    ASSERT_EQ(file.ReadLayout(CMdbgFile::kLocal, columns, nullptr), 1);
    EXPECT_EQ(columns, 3);
    read.clear();
    ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch2, columns, &read), 1);
    EXPECT_TRUE(read.empty()) << "controller 105's list is not controller 7's";
    EXPECT_EQ(columns, 0);
}

TEST(MdbgFile, HandWrittenFilesReadToTheFirstGapAndBrokenFilesStayAsTheyAre) {
    ScratchDir dir;
    const std::filesystem::path path = dir.path / "mdbg.xml";
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MacroDebugger><macro07>"
                           "<wf00000000>4</wf00000000><WF00000001>#1</WF00000001><WF00000002>#2</WF00000002>"
                           "<WF00000004>#4</WF00000004><lOcOLUMN>9</lOcOLUMN></macro07></MacroDebugger>\n";
    {
        CMdbgFile file(Folder(dir), 7);
        long columns = 0;
        std::vector<std::wstring> read;
        ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch1, columns, &read), 1);
        EXPECT_EQ(read, (std::vector<std::wstring>{L"#1", L"#2"})) << "reading ends at the gap";
        ASSERT_EQ(file.ReadLayout(CMdbgFile::kLocal, columns, nullptr), 1);
        EXPECT_EQ(columns, 9) << "names are found in any letter case; the pane limits the value";
    }
    const std::string broken = "<MacroDebugger><!-- a comment never closed <Macro07/>";
    std::ofstream(path, std::ios::trunc) << broken;
    {
        CMdbgFile file(Folder(dir), 7);
        EXPECT_FALSE(file.IsOpen());
        long columns = 0;
        EXPECT_EQ(file.WriteLayout(CMdbgFile::kLocal, 2, nullptr), 0);
        EXPECT_EQ(file.ReadLayout(CMdbgFile::kLocal, columns, nullptr), 0);
    }
    EXPECT_EQ(ReadAll(path), broken);
}

// A file that was read only in part is not written back: the save would keep what was read and
// drop the rest (the sections after a repeated one, everything under another root element).
TEST(MdbgFile, PartlyReadFilesAreReadButNotRewritten) {
    const struct {
        const char* what;
        std::string text;
        bool readsSection;
    } cases[] = {
        {"repeated section",
         "<MacroDebugger><Macro07><LOColumn>2</LOColumn></Macro07><Macro01><LOColumn>1</LOColumn></Macro01>"
         "<MACRO01><LOColumn>4</LOColumn></MACRO01><Macro09><LOColumn>5</LOColumn></Macro09></MacroDebugger>\n",
         true},
        {"another root", "<Settings><Macro07><LOColumn>2</LOColumn></Macro07></Settings>\n", false},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::filesystem::path path = dir.path / "mdbg.xml";
        std::ofstream(path) << c.text;
        {
            CMdbgFile file(Folder(dir), 7);
            EXPECT_TRUE(file.IsOpen()) << c.what;
            long columns = 0;
            ASSERT_EQ(file.ReadLayout(CMdbgFile::kLocal, columns, nullptr), 1) << c.what;
            EXPECT_EQ(columns, c.readsSection ? 2 : 0) << c.what;
            const std::vector<std::wstring> watch = {L"#1"};
            EXPECT_EQ(file.WriteLayout(CMdbgFile::kWatch1, 1, &watch), 0) << c.what;
            EXPECT_EQ(file.WriteLayout(CMdbgFile::kLocal, 3, nullptr), 0) << c.what;
        }
        EXPECT_EQ(ReadAll(path), c.text) << c.what;
    }
}

TEST(MdbgFile, AHugeListCountInTheFileIsNoLoopOverEveryNumber) {
    ScratchDir dir;
    const std::filesystem::path path = dir.path / "mdbg.xml";
    // The count claims far more entries than the file holds: the save removes the ones there are,
    // also those after a gap, and leaves keys of other names alone.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MacroDebugger><Macro07>"
                           "<WF00000000>9223372036854775807</WF00000000><WF00000001>#1</WF00000001>"
                           "<wf00000002>#2</wf00000002><WF00000009>#9</WF00000009><WF123456789>#big</WF123456789>"
                           "<WF9>short</WF9><WS00000001>other list</WS00000001></Macro07></MacroDebugger>\n";
    {
        CMdbgFile file(Folder(dir), 7);
        const std::vector<std::wstring> one{L"a"};
        EXPECT_EQ(file.WriteLayout(CMdbgFile::kWatch1, 1, &one), 1);
        long columns = 0;
        std::vector<std::wstring> read;
        ASSERT_EQ(file.ReadLayout(CMdbgFile::kWatch1, columns, &read), 1);
        EXPECT_EQ(read, one);
    }
    const std::string text = ReadAll(path);
    for (const char* gone : {"#1", "#2", "#9", "#big"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
    for (const char* kept : {"short", "other list"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
}

// A pane with a window: its rows end in the empty row for a new expression.
class FakePane : public IMdbgListPane {
public:
    bool active = true;
    long pairs = 3;
    std::vector<std::wstring> rows; // without the empty last row
    std::vector<long> setRows;
    int reloads = 0, resets = 0;
    bool IsActive() const override { return active; }
    long ColumnPairs() const override { return pairs; }
    void SetColumnPairs(long p) override { pairs = p; }
    std::vector<std::wstring> Expressions() const override { return rows; }
    long RowCount() const override { return static_cast<long>(rows.size()) + 1; }
    void SetWatchExpression(long row, const std::wstring& text) override {
        setRows.push_back(row);
        rows.push_back(text);
    }
    void ReloadList() override { ++reloads; }
    void Reset() override {
        ++resets;
        rows.clear();
    }
};

class MacroListsFrameTest : public ::testing::Test {
protected:
    ScratchDir dir;
    FakeKernel kernel;
    RecordingHost batchKernel;
    CapturedOutput out;
    CMainFrame frame{kernel, batchKernel, out};
    FakePane local, watch1, watch2;

    void SetUp() override {
        frame.SetDataFolder(platform::WideFromUtf8(dir.path.string()));
        frame.SetMacroPane(CMdbgFile::kLocal, &local);
        frame.SetMacroPane(CMdbgFile::kWatch1, &watch1);
        frame.SetMacroPane(CMdbgFile::kWatch2, &watch2);
        kernel.kernelPaths[2] = L"/m/a.mch";
    }
};

TEST_F(MacroListsFrameTest, AMachineLoadSavesTheOldControllersListsAndLoadsTheNewOnes) {
    kernel.macroId = 7;
    frame.AfterMachineLoad();
    EXPECT_EQ(frame.MacroPanesEnabled(), 1);
    EXPECT_EQ(frame.MacroID(), 7);
    EXPECT_EQ(local.pairs, 1) << "no file yet: one column pair";
    watch1.rows = {L"#100", L"#101*2"};
    local.pairs = 4;

    kernel.macroId = 28;
    ASSERT_EQ(frame.OpenMachineFile(L"/m/b.mch"), 0);
    EXPECT_EQ(kernel.loaded.back(), L"mch:/m/b.mch");
    EXPECT_TRUE(watch1.rows.empty()) << "the other controller's panes start empty";
    EXPECT_EQ(local.pairs, 1);
    const std::string text = ReadAll(dir.path / "mdbg.xml");
    EXPECT_NE(text.find("<Macro07>"), std::string::npos);
    EXPECT_NE(text.find("<LOColumn>4</LOColumn>"), std::string::npos);

    kernel.macroId = 7;
    ASSERT_EQ(frame.OpenMachineFile(L"/m/a.mch"), 0);
    EXPECT_EQ(watch1.rows, (std::vector<std::wstring>{L"#100", L"#101*2"}));
    EXPECT_EQ(watch1.setRows, (std::vector<long>{0, 1})) << "each text goes into the empty last row";
    EXPECT_EQ(local.pairs, 4);
    EXPECT_TRUE(watch2.rows.empty());
}

TEST_F(MacroListsFrameTest, NothingIsKeptWithoutAControllerOrAMachineOrForTheStartUpLoad) {
    kernel.macroId = 0;
    frame.AfterMachineLoad();
    watch1.rows = {L"#1"};
    frame.SaveLoadMacroWatch(0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "mdbg.xml")) << "controller id 0";

    frame.BeforeMachineLoad();
    kernel.macroId = 7;
    kernel.kernelPaths[2].clear();
    frame.AfterMachineLoad();
    frame.SaveLoadMacroWatch(0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "mdbg.xml")) << "no machine: the panes are disabled";

    kernel.kernelPaths[2] = L"/m/a.mch";
    frame.AfterMachineLoad();
    frame.SetRunBits(RunBit::kProjectLoad);
    frame.BeforeMachineLoad();
    EXPECT_EQ(frame.MacroPanesEnabled(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "mdbg.xml")) << "the start-up load saves nothing";

    // A pane without a window neither saves nor loads.
    frame.ClearRunBits(RunBit::kProjectLoad);
    frame.AfterMachineLoad();
    watch1.active = false;
    frame.BeforeMachineLoad();
    EXPECT_EQ(ReadAll(dir.path / "mdbg.xml").find("WF"), std::string::npos);
}

TEST_F(MacroListsFrameTest, CloseSavesTheListsAndUnloadsEveryModel) {
    kernel.macroId = 3;
    frame.AfterMachineLoad();
    watch2.rows = {L"#5"};
    ASSERT_EQ(frame.CloseAllFiles(), 1);
    EXPECT_EQ(kernel.vmCalls.back(), L"unload all");
    EXPECT_NE(ReadAll(dir.path / "mdbg.xml").find("<WS00000001>#5</WS00000001>"), std::string::npos);
}

// The collision detail's tool goes with the selection.
TEST_F(MacroListsFrameTest, ResetOfMessagesLeavesNoComponentChosenAlsoInABatchStep) {
    for (const std::uint32_t batch : {0u, 0x7u}) {
        kernel.calls.clear();
        frame.SetBatchWord(batch);
        frame.SetRunBits(RunBit::kBatchStep);
        const int resetsBefore = kernel.messageResets;
        frame.ResetMessagesAndSelection();
        EXPECT_EQ(kernel.messageResets - resetsBefore, batch ? 0 : 1) << "a batch step keeps its messages";
        EXPECT_EQ(kernel.calls, (std::vector<std::string>{"component 0", "highlight", "clear collision tool"}))
            << batch;
    }
}

} // namespace

// The loaded-files pane: its entries and commands against a recorded kernel and frame, and its
// window on a virtual display, once with the real kernel's path table.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiFiles.h"
#include "nckernel/interp/NcKernelState.h"
#include "platform/Utf8.h"
#include "simstudio/shell/wx/FileView.h"
#include "simstudio/shell/wx/FileViewModel.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudiores/StringTable.h"

#include <wx/frame.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using simtest::ToolkitSession;

// The program's one toolkit session is registered by the message pane's tests.

class RecordedFileKernel : public IFileViewKernel {
public:
    // Looks the pair up with find, so asking for an unknown file adds no entry to the map. On a
    // miss it returns false and leaves path as the caller passed it.
    bool GetPathName(long fileKind, long index, std::wstring& path) override {
        auto it = paths.find({fileKind, index});
        if (it == paths.end()) return false;
        path = it->second;
        return true;
    }
    long ChannelCount() override { return channels; }
    long ToolDataCount() override { return tools; }
    long StockCount() override { return stocks; }
    // Keyed by file kind and index: {5, 1} holds the path behind the row labelled CH2, so labels
    // count from one where indexes count from zero.
    std::map<std::pair<long, long>, std::wstring> paths;
    long channels = 0, tools = 0, stocks = 0;
};

// Answers from plain fields that a test may change between two calls, and writes each request as
// text into one list. A single comparison of calls therefore checks the requests, their arguments
// and their order.
class RecordedFileHost : public IFileViewHost {
public:
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return interaction; }
    std::uint32_t BatchWord() const override { return batch; }
    std::wstring ProjectPath() const override { return project; }
    long RunNumber() const override { return run; }
    void StartEditorJob(bool readOnly, long fileKind, long index) override {
        calls.push_back("editor " + std::to_string(readOnly) + " " + std::to_string(fileKind) + " " +
                        std::to_string(index));
    }
    void SendCommand(int id) override { calls.push_back("command " + std::to_string(id)); }
    int StartSupportArchive(const std::vector<long>& kinds) override {
        std::string s = "archive";
        for (long k : kinds)
            s += " " + std::to_string(k);
        calls.push_back(s);
        return archiveResult;
    }
    void OpenFolder(const std::wstring& folder) override { calls.push_back("folder " + platform::Utf8FromWide(folder)); }
    // With all three words zero the commands are allowed; the tests set one at a time to see it
    // block them.
    std::uint32_t running = 0, interaction = 0, batch = 0;
    std::wstring project = L"/jobs/part.prj";
    long run = 3;
    int archiveResult = 1;
    std::vector<std::string> calls;
};

std::wstring ResWide(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

class FileViewModelTest : public ::testing::Test {
protected:
    // The doubled slash in the machine path must not reach the folder column, which is expected as
    // /mach.
    void SetUp() override {
        kernel.paths = {{{5, 0}, L"/nc/a.nc"},
                        {{5, 1}, L"/nc/b.nc"},
                        {{3, 0}, L"/tools/t.tud"},
                        {{2, 0}, L"/mach//mill.mch"},
                        {{4, 0}, L"/data/_qx$stdstock__30"},
                        {{4, 1}, L"/data/box.wrk"},
                        {{101, 0}, L"/logs/kernel.log"},
                        {{18, 0}, L"/logs/out.txt"}};
        kernel.channels = 2;
        kernel.tools = 1;
        kernel.stocks = 2;
    }
    std::vector<std::wstring> Rows() const {
        std::vector<std::wstring> rows;
        for (const QXFILEVIEWDATA& d : model.Entries())
            rows.push_back(std::wstring(d.szLabel) + L"|" + d.szName + L"|" + d.szFolder);
        return rows;
    }
    RecordedFileKernel kernel;
    RecordedFileHost host;
    CFileViewModel model{kernel, host};
};

// Nine rows result: project, two programs, one tool file, machine, two stocks, log and text
// output. The order is the model's own and not the numeric one, since the kinds run 1, 5, 5, 3, 2,
// 4, 4, 101, 18.
TEST_F(FileViewModelTest, RebuildListsEveryKnownFileInKindOrder) {
    model.RebuildAll();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{
                          L"PRJ|part.prj|/jobs", L"CH1|a.nc|/nc", L"CH2|b.nc|/nc", L"TUD1|t.tud|/tools",
                          L"MCH|mill.mch|/mach", L"WRK1|" + ResWide(20256) + L"|", L"WRK2|box.wrk|/data",
                          L"LOG|kernel.log|/logs", L"TXT|out.txt|/logs"}));
    std::vector<std::int32_t> flags, kinds;
    for (const QXFILEVIEWDATA& d : model.Entries()) {
        flags.push_back(d.nFlags);
        kinds.push_back(d.nFileKind);
    }
    EXPECT_EQ(flags, (std::vector<std::int32_t>{0x10000000, 0x10040000, 0x10040000, 0x10080000, 0x10010000,
                                                0x10000000, 0x10000000, 0x10002, 0x10002}));
    EXPECT_EQ(kinds, (std::vector<std::int32_t>{1, 5, 5, 3, 2, 4, 4, 101, 18}));
    EXPECT_EQ(model.m_nCount, 9);
    EXPECT_EQ(model.m_nChecked, 0);
}

TEST_F(FileViewModelTest, EntriesAreInsertedInOrderRenewedUncheckedAndRemovedWithoutPath) {
    // The files go in as log, second program, first program, project and must come out reversed,
    // so the model has to find each one's place rather than append it.
    model.AddFileItem(FileEntryKind::kLog, 101, 0);
    model.AddFileItem(FileEntryKind::kNcProgram, 5, 1);
    model.AddFileItem(FileEntryKind::kNcProgram, 5, 0);
    model.AddFileItem(FileEntryKind::kProject, 1, 0);
    model.UpdateItemCount();
    ASSERT_EQ(model.m_nCount, 4);
    EXPECT_EQ(Rows()[0], L"PRJ|part.prj|/jobs");
    EXPECT_EQ(Rows()[1], L"CH1|a.nc|/nc");
    EXPECT_EQ(Rows()[3], L"LOG|kernel.log|/logs");

    EXPECT_TRUE(model.OnClick(2, true, 0));
    EXPECT_EQ(model.m_nChecked, 1);
    kernel.paths[{5, 1}] = L"/nc2/c.nc";
    // Kind and index are the same as before, so the row is refilled in place with the new path
    // instead of being doubled, and its mark is dropped: m_nChecked goes from 1 to 0.
    model.AddFileItem(FileEntryKind::kNcProgram, 5, 1);
    model.UpdateItemCount();
    EXPECT_EQ(Rows()[2], L"CH2|c.nc|/nc2");
    EXPECT_EQ(model.m_nChecked, 0);

    kernel.paths.erase({5, 1});
    // GetPathName now returns false, and adding a file without a path takes its row away. An empty
    // project path does the same for row 0, which leaves two of the four rows.
    model.AddFileItem(FileEntryKind::kNcProgram, 5, 1);
    host.project.clear();
    model.AddFileItem(FileEntryKind::kProject, 1, 0);
    model.UpdateItemCount();
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"CH1|a.nc|/nc", L"LOG|kernel.log|/logs"}));
}

// The host reports run 3. A name ending in 30 for index 0 or carrying 31 for index 1 is replaced
// by a text from the string table and loses its folder, while one with 40 stays as it is. With
// .stl after the matched part, the rest of the name and the folder remain.
TEST_F(FileViewModelTest, TemporaryStocksOfThisInstanceGetTheirOwnNames) {
    struct Case {
        std::wstring path;
        long index;
        std::wstring name;
        std::wstring folder;
    };
    const Case cases[] = {
        {L"/d/_qx$stdstock__30", 0, ResWide(20256), L""},
        {L"/d/_qx$thickenstock31__", 1, ResWide(20132), L""},
        // Another instance's file keeps its name.
        {L"/d/_qx$stdstock__40", 0, L"_qx$stdstock__40", L"/d"},
        {L"/d/_qx$stdstock__30.stl", 0, L".stl", L"/d"},
        {L"/d/plate.wrk", 0, L"plate.wrk", L"/d"},
    };
    // The model isn't cleared between cases: index 0 is refilled each time and index 1 stays after
    // its case. The entry is therefore searched by index, which is enough because just kind 4 is
    // added here.
    for (const Case& c : cases) {
        kernel.paths[{4, c.index}] = c.path;
        model.AddFileItem(FileEntryKind::kStock, 4, c.index);
        const QXFILEVIEWDATA* entry = nullptr;
        for (const QXFILEVIEWDATA& d : model.Entries())
            if (d.nIndex == c.index) entry = &d;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::wstring(entry->szName), c.name) << platform::Utf8FromWide(c.path);
        EXPECT_EQ(std::wstring(entry->szFolder), c.folder) << platform::Utf8FromWide(c.path);
    }
}

TEST_F(FileViewModelTest, DoubleClickOpensWhatBelongsToTheFile) {
    model.RebuildAll();
    const auto clickRow = [&](long row) {
        host.calls.clear();
        model.OnDoubleClick(row);
        return host.calls.empty() ? std::string() : host.calls[0];
    };
    EXPECT_EQ(clickRow(2), "command 32774");
    EXPECT_EQ(clickRow(3), "command 32827");
    EXPECT_EQ(clickRow(4), "editor 0 2 0");
    EXPECT_EQ(clickRow(7), "editor 1 101 0");
    EXPECT_EQ(clickRow(8), "editor 1 18 0");
    EXPECT_EQ(clickRow(0), "");
    EXPECT_EQ(clickRow(20), "");
    // Row 2 gave a command above, so an empty answer here comes from the host's state. Each word
    // is put back to zero before the next is set, which shows that each blocks on its own.
    for (std::uint32_t running : {0x1u, 0x10000u}) {
        host.running = running;
        EXPECT_EQ(clickRow(2), "");
    }
    host.running = 0;
    host.interaction = 0x10000;
    EXPECT_EQ(clickRow(2), "");
    host.interaction = 0;
    host.batch = 0x20000;
    EXPECT_EQ(clickRow(2), "");
}

TEST_F(FileViewModelTest, CheckedFilesGoIntoTheSupportArchive) {
    // Kind 7 gets its row after the machine, as row 5. The stocks move to 6 and 7 and the log to
    // 8, which is what the clicked rows below refer to.
    kernel.paths[{7, 0}] = L"/m/model.msf";
    model.RebuildAll();
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kSupportArchive));
    // The log cannot be checked; the machine, program, model and second stock are.
    for (long row : {8, 4, 1, 5, 7})
        model.OnClick(row, true, 0);
    // A click on the check part of another column only counts again.
    model.OnClick(2, true, 2);
    EXPECT_EQ(model.m_nChecked, 4);
    EXPECT_TRUE(model.IsEnabled(FileViewCmd::kSupportArchive));
    // With answer 0 the marks stay and the same files can be sent again; with 1 they are cleared
    // and the command is disabled, since it needs at least one mark.
    host.archiveResult = 0;
    model.OnCommand(FileViewCmd::kSupportArchive, -1);
    // List order decides.
    EXPECT_EQ(host.calls.back(), "archive 5 2 7 4");
    EXPECT_EQ(model.m_nChecked, 4);
    host.archiveResult = 1;
    model.OnCommand(FileViewCmd::kSupportArchive, -1);
    EXPECT_EQ(model.m_nChecked, 0);
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kSupportArchive));
    host.calls.clear();
    model.OnClick(8, true, 0);
    model.OnCommand(FileViewCmd::kSupportArchive, -1);
    EXPECT_TRUE(host.calls.empty());
    host.batch = 1;
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kSupportArchive));
}

TEST_F(FileViewModelTest, EditorAndFolderCommandsFollowTheLastClick) {
    model.RebuildAll();
    model.OnClick(5, false, -1); // the standard stock: no editor, no folder
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kOpenEditor));
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kOpenFolder));
    model.OnClick(4, false, -1);
    EXPECT_TRUE(model.IsEnabled(FileViewCmd::kOpenEditor));
    EXPECT_TRUE(model.IsEnabled(FileViewCmd::kOpenFolder));
    // The second argument is the row. Once both commands have run they are disabled, although no
    // other row was clicked.
    model.OnCommand(FileViewCmd::kOpenEditor, 4);
    model.OnCommand(FileViewCmd::kOpenFolder, 4);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"editor 0 2 0", "folder /mach"}));
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kOpenEditor));
    EXPECT_FALSE(model.IsEnabled(FileViewCmd::kOpenFolder));
    host.calls.clear();
    model.OnCommand(FileViewCmd::kOpenFolder, -1);
    model.OnCommand(FileViewCmd::kOpenEditor, 0);
    host.running = 1;
    model.OnCommand(FileViewCmd::kOpenEditor, 4);
    EXPECT_TRUE(host.calls.empty());
}

// Needs a virtual display and is skipped without one. googletest runs TearDown after a skipped
// SetUp too, so frame has to start as null and is tested there. The pane is a child of the frame
// and goes with it, which is why the tests don't delete it.
class FileViewWndTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display";
        frame = new wxFrame(nullptr, wxID_ANY, "files", wxDefaultPosition, wxSize(600, 300));
    }
    void TearDown() override {
        // wxWidgets deletes a destroyed frame later, from its event loop, so Settle is called to
        // let that happen before the next test.
        if (frame) frame->Destroy();
        ToolkitSession::Settle();
    }
    RecordedFileHost host;
    wxFrame* frame = nullptr;
};

TEST_F(FileViewWndTest, RowsShowNameKindAndFolderWithTheirCheckMarks) {
    RecordedFileKernel kernel;
    kernel.paths = {{{5, 0}, L"/nc/a.nc"}, {{101, 0}, L"/logs/kernel.log"}};
    kernel.channels = 1;
    auto* pane = new CFileView(host, kernel);
    ASSERT_TRUE(pane->Create(frame, "Files"));
    frame->Show();
    ToolkitSession::Settle();
    EXPECT_EQ(pane->GetId(), CFileView::kPaneId);
    pane->RebuildAll();
    ASSERT_EQ(pane->List()->GetItemCount(), 3);
    EXPECT_EQ(pane->List()->GetCellInfo(1, 1)->strText, L"a.nc");
    EXPECT_EQ(pane->List()->GetCellInfo(1, 2)->strText, L"CH1");
    EXPECT_EQ(pane->List()->GetCellInfo(1, 3)->strText, L"/nc");
    EXPECT_TRUE(pane->List()->GetCellInfo(1, 0)->bCheckBox);
    // The toolkit draws the rows: the marks show only as the list's own check boxes.
    EXPECT_TRUE(pane->List()->HasCheckBoxes());
    EXPECT_FALSE(pane->List()->IsItemChecked(1));
    pane->ClickCheck(1);
    EXPECT_TRUE(pane->List()->IsItemChecked(1));
    EXPECT_EQ(pane->List()->GetCellInfo(1, 0)->nCheckState, 0x400u);
    // The log cannot be checked.
    EXPECT_FALSE(pane->List()->GetCellInfo(2, 0)->bEnabled);
    pane->ClickCheck(2);
    EXPECT_FALSE(pane->List()->IsItemChecked(2));
    EXPECT_EQ(pane->Model().m_nChecked, 1);
    pane->RunCommand(FileViewCmd::kSupportArchive);
    EXPECT_EQ(host.calls.back(), "archive 5");
    EXPECT_FALSE(pane->List()->IsItemChecked(1));
    // Refresh after the program went: its row is gone.
    kernel.paths.erase({5, 0});
    // channels is still 1, so the missing path alone removes the row, and the log moves up from
    // row 2 to row 1.
    pane->RunCommand(FileViewCmd::kRefresh);
    EXPECT_EQ(pane->List()->GetItemCount(), 2);
    EXPECT_EQ(pane->List()->GetCellInfo(1, 2)->strText, L"LOG");
}

TEST_F(FileViewWndTest, TheCheckColumnKeepsItsWidthWhileTheOthersResize) {
    RecordedFileKernel kernel;
    auto* pane = new CFileView(host, kernel);
    ASSERT_TRUE(pane->Create(frame, "Files"));
    frame->Show();
    ToolkitSession::Settle();
    // The header asks before a divider is dragged: refused for the check column only.
    for (const int column : {0, 1}) {
        // Builds the event by hand and sends it straight to the list's handler, so no mouse is
        // needed. A list event stays allowed unless a handler vetoes it, so the answer for column
        // 1 shows the default and column 0 the veto.
        wxListEvent drag(wxEVT_LIST_COL_BEGIN_DRAG, pane->List()->GetId());
        drag.m_col = column;
        drag.SetEventObject(pane->List());
        pane->List()->GetEventHandler()->ProcessEvent(drag);
        EXPECT_EQ(drag.IsAllowed(), column != 0) << column;
    }
}

TEST_F(FileViewWndTest, TheKernelsPathTableFillsTheList) {
    // The kernel state is shared by the whole program; it is reset here and again at the end so
    // that paths from one test don't show up in another.
    ResetNcKernelState();
    tagGUIPackParams pack{};
    pack.lValue[8] = 2;
    const std::u16string path = u"/machines/lathe.mch";
    // Copies the characters without a terminator; pack{} has zeroed the array, so the path ends
    // where the copy stops.
    std::copy(path.begin(), path.end(), pack.szPath[0]);
    guiSetPathName(pack);
    auto* pane = new CFileView(host);
    ASSERT_TRUE(pane->Create(frame, "Files"));
    pane->RebuildAll();
    bool found = false;
    for (const QXFILEVIEWDATA& d : pane->Model().Entries()) {
        if (d.nEntryKind != FileEntryKind::kMachine) continue;
        found = true;
        EXPECT_STREQ(d.szName, L"lathe.mch");
        EXPECT_STREQ(d.szFolder, L"/machines");
    }
    EXPECT_TRUE(found);
    ResetNcKernelState();
}

} // namespace

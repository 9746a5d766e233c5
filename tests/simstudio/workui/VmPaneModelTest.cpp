// The machine-model pane's logic over a fake model, tree and frame: selection against the kernel's
// current component, structure changes, the jog axis and the commands' enabling.
#include "simstudio/workui/VmPaneModel.h"

#include "simstudio/workui/VmPropertyModel.h"

#include "VmFakes.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vmfake;

namespace {

// Serves the pane and its property grid as one host, so both count into the same redraw and
// message totals. Tests set the job, mode and dialog results and read back what was asked for.
class PaneHost : public VmPaneHost, public VmPropertyHost {
public:
    std::uint32_t running = 0, mode = 0;
    bool batch = false;
    long render = 0;
    int messages = 0, redraws = 0, invalidates = 0, messagePane = 0, editors = 0;
    std::vector<std::pair<unsigned, long>> posted;
    std::vector<unsigned> sent;
    bool batchOk = true;
    VmBatchAddChoice batchChoice;
    std::wstring batchFolderIn;
    bool dialogOk = true;
    std::vector<std::string> dialogs;
    bool moveOpen = false, moveCreates = true;
    // Points at the fixture's flag so that the grid and the test see the same state; until it is
    // set, the model counts as not loaded.
    bool* loaded = nullptr;

    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return mode; }
    bool BatchRunning() const override { return batch; }
    // Clears before it sets, so a bit named in both masks ends up on.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { mode = (mode & ~clear) | set; }
    long RenderOptionWord() const override { return render; }
    void SetRenderOptionWord(long word) override { render = word; }
    void ShowMessageDialog() override { ++messages; }
    void RedrawViews() override { ++redraws; }
    void InvalidateMainWindow() override { ++invalidates; }
    void PostToPane(unsigned message, long wParam) override { posted.push_back({message, wParam}); }
    void RefreshMessagePane() override { ++messagePane; }
    void StartMachineFileEditor() override { ++editors; }
    bool RunBatchAdd(VmBatchAddChoice& choice) override {
        // The folder is noted before the choice is overwritten, which lets a test see what the
        // pane proposed. On cancel the choice is left as it came in.
        batchFolderIn = choice.folder;
        if (!batchOk) return false;
        choice = batchChoice;
        return true;
    }
    bool RunSetSpecList() override {
        dialogs.push_back("setspec");
        return dialogOk;
    }
    bool RunMachineCoord() override {
        dialogs.push_back("coord");
        return dialogOk;
    }
    bool RunCollisionDetail() override {
        dialogs.push_back("collision");
        return dialogOk;
    }
    bool MoveAxisOpen() const override { return moveOpen; }
    void ActivateMoveAxis() override { dialogs.push_back("activate"); }
    bool CreateMoveAxis() override {
        dialogs.push_back("create");
        moveOpen = moveCreates;
        return moveCreates;
    }
    void DestroyMoveAxis() override {
        dialogs.push_back("destroy");
        moveOpen = false;
    }
    void SendToParent(unsigned message) override { sent.push_back(message); }
    bool ModelLoaded() const override { return loaded != nullptr && *loaded; }
};

class VmPaneModelTest : public ::testing::Test {
protected:
    // The machine is 0, with base, table and column under it; the head hangs on the column and the
    // spindle on the head. The tool, 1000, is not a child but sits at a station of the spindle,
    // and the tests treat it as an attached component.
    void SetUp() override {
        kernel.Add(1, L"Base", 0);
        kernel.Add(2, L"Table", 0);
        kernel.Add(3, L"Column", 0);
        kernel.Add(4, L"Head", 3);
        kernel.Add(5, L"Spindle", 4);
        kernel.Add(1000, L"Tool", 0);
        kernel.comps[5].stations = {{1000}};
        kernel.groups = {{1, -1}, {2, 1}, {3, 0}};
        for (long id : {1L, 2L, 3L, 4L, 5L, 1000L}) {
            tagGUIVmCompProperty r{};
            r.id = static_cast<int32_t>(id);
            std::wcscpy(r.name, kernel.comps[id].name.c_str());
            r.specValue = id >= 1000 ? 3 : 0;
            kernel.records[id] = r;
        }
        grid.BuildMachineGroups();
        grid.BuildComponentGroup();
        grid.BuildOffsetGroup();
        grid.BuildPositionGroup();
        host.loaded = &loaded;
        pane.SetModelLoaded(true);
        // Stands in for the notification of a real tree control: when the selection changes, the
        // pane gets the id stored in the item. It is connected before the first RebuildTree so
        // that the selection made there already reaches the pane.
        tree.onSelect = [this](VmTreeItem item) { pane.OnTreeSelChanged(tree.ItemData(item)); };
        pane.RebuildTree();
    }
    std::wstring Selected() const { return tree.caret ? tree.ItemText(tree.caret) : L"(none)"; }

    bool loaded = true;
    FakeVmKernel kernel;
    FakeTree tree;
    PaneHost host;
    // The order of these members matters. The tree model and the grid take the fakes above them,
    // and the pane takes both of those, so each must be constructed before it is handed on.
    VmTreeModel treeModel{kernel, tree};
    VmPropertyModel grid{kernel, host, {L"View", L"All", L"Collision check"}};
    VmPaneModel pane{kernel, host, treeModel, tree, grid};
};

TEST_F(VmPaneModelTest, SelectingMakesTheComponentCurrentUnlessAJobRuns) {
    EXPECT_EQ(Selected(), L"Mill");
    EXPECT_EQ(grid.CurrentComponent(), 0);
    // One selection has to end in three places that agree: the tree's caret, the kernel's current
    // component and the grid. The checks below compare all of them.
    pane.SelectComponent(4);
    EXPECT_EQ(Selected(), L"Head");
    EXPECT_EQ(kernel.current, 4);
    EXPECT_EQ(grid.CurrentComponent(), 4);
    EXPECT_EQ(grid.Items()[grid.Find(4)].text, L"Head");
    EXPECT_EQ(kernel.calls.back(), "highlight");
    EXPECT_GT(host.redraws, 0);
    // While a job runs only the tree follows.
    for (const std::uint32_t job : {0x1u, 0x20000u}) {
        SCOPED_TRACE(job);
        host.running = job;
        kernel.calls.clear();
        // The caret is moved directly in the tree, as a click would do it, so the pane is notified
        // and has to ignore the call. Component 4 stays current while the tree already shows the
        // table.
        tree.SelectCaret(tree.Find(2));
        EXPECT_EQ(Selected(), L"Table");
        EXPECT_EQ(kernel.current, 4);
        EXPECT_EQ(grid.CurrentComponent(), 4);
        EXPECT_TRUE(kernel.calls.empty());
    }
}

TEST_F(VmPaneModelTest, RebuildKeepsTheSelectionButNotAnAttachedComponent) {
    pane.SelectComponent(5);
    // The new name proves that the tree was read again, and that the selection was found by its id
    // and not by its text.
    kernel.comps[5].name = L"Spindle 2";
    pane.RebuildTree();
    EXPECT_EQ(Selected(), L"Spindle 2");
    pane.SelectComponent(1000);
    EXPECT_EQ(Selected(), L"Tool");
    pane.RebuildTree();
    // The tool's selection is not restored: the rebuilt tree falls back to the machine, and the
    // kernel and the grid follow to component 0.
    EXPECT_EQ(Selected(), L"Mill");
    EXPECT_EQ(kernel.current, 0);
    EXPECT_EQ(grid.CurrentComponent(), 0);
}

TEST_F(VmPaneModelTest, AddingPostsTheNewComponentAndAFailureShowsTheMessages) {
    pane.SelectComponent(2);
    pane.OnCommand(vm_command::kAddComponent);
    ASSERT_EQ(host.posted.size(), 1u);
    // The new component is put under the selected one, hence "add 2", and its id 50 is posted to
    // the pane instead of being selected directly.
    EXPECT_EQ(host.posted[0], (std::pair<unsigned, long>{6025, 50}));
    EXPECT_EQ(kernel.calls.back(), "add 2");
    EXPECT_EQ(host.invalidates, 1);
    EXPECT_EQ(host.messages, 0);
    kernel.addResult = -3;
    pane.OnCommand(vm_command::kAddComponent);
    EXPECT_EQ(host.posted.size(), 1u);
    EXPECT_EQ(host.messages, 1);
    // The main window is invalidated after a failed add as well, but no id is posted.
    EXPECT_EQ(host.invalidates, 2);
}

TEST_F(VmPaneModelTest, DeletingMakesTheMachineCurrentAndKeepsTheChildren) {
    pane.SelectComponent(4);
    kernel.calls.clear();
    pane.OnCommand(vm_command::kDeleteComponent);
    // The calls were cleared after selecting, so the delete has to be the first thing the command
    // asks of the kernel. Anything done before it would show up here.
    EXPECT_EQ(kernel.calls.front(), "delete 4");
    EXPECT_EQ(tree.Find(4), 0u);
    // Find gives 0 for a component that is not in the tree, so a non-zero item means that the
    // spindle outlived its parent.
    const VmTreeItem spindle = tree.Find(5);
    ASSERT_NE(spindle, 0u);
    EXPECT_EQ(tree.ItemData(tree.ParentOf(spindle)), 3) << "the spindle hangs under the column now";
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 0}));
    // A refusal rebuilds all the same.
    kernel.deleteResult = -9;
    pane.SelectComponent(5);
    pane.OnCommand(vm_command::kDeleteComponent);
    EXPECT_NE(tree.Find(5), 0u);
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 0}));
    EXPECT_EQ(host.invalidates, 2);
}

TEST_F(VmPaneModelTest, BatchAddNamesTheComponentsAfterTheirFilesAndFallsBackToABox) {
    pane.SelectComponent(2);
    host.batchChoice.folder = L"C:\\parts";
    host.batchChoice.fileType = 4;
    const std::wstring longName(64, L'q');
    // The names lose their folder, with either kind of slash, and only the last extension:
    // "jaw.left.stl" becomes "jaw.left". The third name is exactly 64 characters long, where the
    // name is no longer sent.
    host.batchChoice.files = {L"C:\\parts\\vice.stl", L"/parts/jaw.left.stl",
                              L"C:\\parts\\" + longName + L".stl"};
    pane.OnCommand(vm_command::kBatchAdd);
    ASSERT_EQ(kernel.setComp.size(), 3u);
    EXPECT_EQ(kernel.setComp[0], (std::pair<long, std::pair<long, std::wstring>>{50, {4, L"vice"}}));
    EXPECT_EQ(kernel.setComp[1].second.second, L"jaw.left");
    EXPECT_EQ(kernel.setComp[2].second.second, L"") << "a name of 64 characters is sent empty";
    // All three land beside each other under the selected table; a new component does not become
    // the parent of the next one.
    for (long id : {50L, 51L, 52L})
        EXPECT_EQ(kernel.comps[id].parent, 2) << id;
    ASSERT_EQ(kernel.shapes.size(), 3u);
    // The kind of shape depends on the chosen file type and goes into entry 8: type 4 gives 0x2E80
    // here, type 1 gives 0x3080 in the next test.
    EXPECT_EQ(kernel.shapes[0].second.lValue[8], 0x2E80);
    EXPECT_EQ(kernel.shapes[0].second.szPath[0][0], u'C');
    // Only the last of the new ids is left selected, and the messages are shown once for the whole
    // batch, not once per file.
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 52}));
    EXPECT_EQ(host.messages, 1);
    EXPECT_EQ(pane.BatchAddFolder(), L"C:\\parts");
    EXPECT_NE(tree.Find(52), 0u) << "the tree was rebuilt";
}

TEST_F(VmPaneModelTest, BatchAddShapeRefusalLeavesABox) {
    pane.SelectComponent(2);
    host.batchChoice.fileType = 1;
    host.batchChoice.files = {L"/d/outline.dxf"};
    // Makes the fake refuse this kind of shape with -40. The refusal is reported as a message, and
    // a second shape, the box, is then sent in its place with 100 in entries 0, 1 and 4.
    kernel.result["shape " + std::to_string(0x3080)] = -40;
    pane.OnCommand(vm_command::kBatchAdd);
    ASSERT_EQ(kernel.shapes.size(), 2u);
    EXPECT_EQ(kernel.shapes[0].second.lValue[8], 0x3080);
    const tagGUIPackParams& box = kernel.shapes[1].second;
    EXPECT_EQ(box.lValue[8], 0x2103);
    EXPECT_EQ(box.dValue[0], 100.0);
    EXPECT_EQ(box.dValue[1], 100.0);
    EXPECT_EQ(box.dValue[4], 100.0);
    EXPECT_EQ(box.dValue[2], 0.0);
    ASSERT_EQ(kernel.messages.size(), 1u);
    EXPECT_EQ(kernel.messages[0], (std::pair<long, long>{-40, 0}));
}

TEST_F(VmPaneModelTest, BatchAddWithoutSelectionOrKnownTypeAddsNothingButKeepsTheFolder) {
    const struct {
        const char* what;
        bool select;
        int type;
    } cases[] = {{"no selection", false, 0}, {"unknown type", true, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the caret field directly, so no selection change is reported and the command has to
        // look at the tree itself.
        tree.caret = c.select ? tree.Find(2) : 0;
        host.batchChoice.folder = L"/parts/" + std::wstring(c.what, c.what + std::strlen(c.what));
        host.batchChoice.fileType = c.type;
        host.batchChoice.files = {L"/parts/a.stl"};
        kernel.calls.clear();
        pane.OnCommand(vm_command::kBatchAdd);
        // The folder is remembered as soon as the dialog is confirmed, even if nothing can be
        // added. The last case leaves "/parts/unknown type", which the cancelled dialog below is
        // then given.
        EXPECT_EQ(pane.BatchAddFolder(), host.batchChoice.folder);
        EXPECT_TRUE(kernel.setComp.empty());
        for (const std::string& call : kernel.calls)
            EXPECT_NE(call.rfind("add", 0), 0u) << call;
    }
    // Cancel keeps the old folder and hands it to the dialog.
    host.batchOk = false;
    pane.OnCommand(vm_command::kBatchAdd);
    EXPECT_EQ(host.batchFolderIn, L"/parts/unknown type");
}

TEST_F(VmPaneModelTest, AxisComboListsMovingAxesAndKeepsTheChosenOne) {
    // One direction per slot, where 0 and -1 both mean no movement and are left out. Slots 0, 2
    // and 5 remain and are numbered from 1, giving 1, 3 and 6.
    kernel.axes.directions = {1, 0, 3, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, -1};
    kernel.axes.names[0] = L"X";
    kernel.axes.names[2] = L"Z";
    pane.FillAxisCombo();
    ASSERT_EQ(pane.AxisEntries().size(), 3u);
    EXPECT_EQ(pane.AxisEntries()[0].text, L"1:X");
    EXPECT_EQ(pane.AxisEntries()[1].text, L"3:Z");
    EXPECT_EQ(pane.AxisEntries()[2].text, L"6:dir7") << "an axis without a name takes its direction's";
    EXPECT_EQ(pane.JogAxisIndex(), 0);
    pane.OnAxisComboSelect(2);
    // The jog axis is a slot index and not a position in the list: entry 2 stands for slot 5.
    EXPECT_EQ(pane.JogAxisIndex(), 5);
    // Another model without axis 6: the first entry is selected, the jog axis stays.
    kernel.axes.directions = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    pane.FillAxisCombo();
    EXPECT_EQ(pane.AxisEntries().size(), 2u);
    EXPECT_EQ(pane.AxisSelection(), 0);
    // The list now shows entry 0 while the jog axis is still slot 5. The two agree again only
    // after the next selection that is accepted.
    EXPECT_EQ(pane.JogAxisIndex(), 5);
    // While the simulation runs the choice is ignored.
    host.running = 1;
    pane.OnAxisComboSelect(1);
    EXPECT_EQ(pane.JogAxisIndex(), 5);
    kernel.axisListResult = -1;
    host.running = 0;
    pane.FillAxisCombo();
    EXPECT_TRUE(pane.AxisEntries().empty());
}

TEST_F(VmPaneModelTest, JoggingMovesTheChosenAxisAndRefreshes) {
    pane.OnCommand(vm_command::kJogPlus);
    EXPECT_TRUE(kernel.jogs.empty()) << "no axis chosen yet";
    EXPECT_FALSE(pane.IsCommandEnabled(vm_command::kJogPlus));
    kernel.axes.directions[1] = 2;
    pane.FillAxisCombo();
    // The first list entry stands for slot 1, so the jogs below must name axis 1 and not 0.
    pane.OnAxisComboSelect(0);
    pane.SelectComponent(4);
    // Selecting the head has already caused queries and may have shown messages, so the later
    // checks count from here.
    const int queries = kernel.positionQueries;
    const int messages = host.messages;
    const struct {
        int command;
        long direction;
    } cases[] = {{vm_command::kJogPlus, 1}, {vm_command::kJogMinus, -1}, {vm_command::kJogZero, 0}};
    for (const auto& c : cases) {
        kernel.jogs.clear();
        pane.OnCommand(c.command);
        ASSERT_EQ(kernel.jogs.size(), 1u);
        EXPECT_EQ(kernel.jogs[0], (std::pair<long, long>{1, c.direction}));
    }
    // Each jog reads the position again, so the grid follows the movement; it also shows the
    // messages and refreshes the message pane.
    EXPECT_EQ(kernel.positionQueries, queries + 3);
    EXPECT_EQ(host.messages, messages + 3);
    EXPECT_EQ(host.messagePane, 3);
    EXPECT_EQ(grid.Items()[grid.Find(27)].real, 7) << "the grid shows the moved position";
}

TEST_F(VmPaneModelTest, CommandEnabling) {
    using namespace vm_command;
    kernel.axes.directions[0] = 1;
    pane.FillAxisCombo();
    const int dialogs[] = {kMachineCoord, kSetSpecList,     kMoveAxis,
                           kAxisCombo,    kCollisionDetail, kEditMachineFile};
    // These stay enabled in every case of the table, even without a model.
    const int always[] = {kAddComponent, kDeleteComponent, kBatchAdd};
    // Running the simulation, bit 0x1, disables nothing, while another job stops the dialogs and
    // the editor but still allows jogging. An interaction mode counts only through its high bits:
    // 0x400000 disables all three kinds, 0x8000 none. A batch file blocks just the editor, and a
    // disabled pane just the jog buttons.
    const struct {
        const char* what;
        bool loaded;
        std::uint32_t running, mode;
        bool batch, paneOn;
        bool jog, dialog, edit;
    } cases[] = {
        {"idle", true, 0, 0, false, true, true, true, true},
        {"no model", false, 0, 0, false, true, false, false, false},
        {"simulation", true, 0x1, 0, false, true, true, true, true},
        {"job", true, 0x40000, 0, false, true, true, false, false},
        {"mode", true, 0, 0x400000, false, true, false, false, false},
        {"low mode bit", true, 0, 0x8000, false, true, true, true, true},
        {"batch file", true, 0, 0, true, true, true, true, false},
        {"pane disabled", true, 0, 0, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pane.SetModelLoaded(c.loaded);
        host.running = c.running;
        host.mode = c.mode;
        host.batch = c.batch;
        pane.SetPaneEnabled(c.paneOn);
        for (const int id : {kJogZero, kJogPlus, kJogMinus})
            EXPECT_EQ(pane.IsCommandEnabled(id), c.jog) << id;
        for (const int id : dialogs)
            EXPECT_EQ(pane.IsCommandEnabled(id), id == kEditMachineFile ? c.edit : c.dialog) << id;
        for (const int id : always)
            EXPECT_TRUE(pane.IsCommandEnabled(id)) << id;
    }
}

TEST_F(VmPaneModelTest, DialogsWaitForTheSimulationAndActOnOk) {
    using namespace vm_command;
    host.running = 1;
    // With this job word the commands still count as enabled, as the table in the previous test
    // shows. OnCommand therefore makes its own check and opens nothing.
    for (const int id : {kSetSpecList, kMachineCoord, kCollisionDetail, kMoveAxis, kEditMachineFile})
        pane.OnCommand(id);
    EXPECT_TRUE(host.dialogs.empty());
    EXPECT_EQ(host.editors, 0);
    host.running = 0;
    // The name is changed in the kernel alone, so the tree can show it only after a rebuild.
    // "Table 3" later stays unseen because the dialog was cancelled.
    kernel.comps[2].name = L"Table 2";
    pane.OnCommand(kSetSpecList);
    EXPECT_NE(tree.Find(2), 0u);
    EXPECT_EQ(tree.ItemText(tree.Find(2)), L"Table 2") << "OK rebuilds the tree";
    host.dialogOk = false;
    kernel.comps[2].name = L"Table 3";
    pane.OnCommand(kSetSpecList);
    EXPECT_EQ(tree.ItemText(tree.Find(2)), L"Table 2");
    const int redraws = host.redraws;
    pane.OnCommand(kMachineCoord);
    // A cancelled coordinate dialog causes no redraw; a confirmed one causes exactly one.
    EXPECT_EQ(host.redraws, redraws);
    host.dialogOk = true;
    pane.OnCommand(kMachineCoord);
    EXPECT_EQ(host.redraws, redraws + 1);
    pane.OnCommand(kEditMachineFile);
    EXPECT_EQ(host.editors, 1);
    pane.SetModelLoaded(false);
    pane.OnCommand(kEditMachineFile);
    EXPECT_EQ(host.editors, 1);
}

TEST_F(VmPaneModelTest, AxisMoveDialogOpensOnceAndClosingUndoesTheMode) {
    pane.OnCommand(vm_command::kMoveAxis);
    pane.OnCommand(vm_command::kMoveAxis);
    // The second command finds the dialog open and brings it forward instead of creating another.
    EXPECT_EQ(host.dialogs, (std::vector<std::string>{"create", "activate"}));
    EXPECT_EQ(host.mode, vm_bits::kMoveAxisMode);
    // Two options are on, 4 and 1. Closing takes off only the 4, and the remaining word, 1, is
    // stored in the host and passed to the kernel.
    host.render = 4 | 1;
    pane.CloseMoveAxis();
    EXPECT_EQ(host.dialogs.back(), "destroy");
    EXPECT_EQ(host.mode, 0u);
    EXPECT_EQ(host.render, 1);
    EXPECT_EQ(kernel.renders, std::vector<long>{1});
    // A dialog that could not be created sets no mode.
    host.dialogs.clear();
    host.moveCreates = false;
    pane.OnCommand(vm_command::kMoveAxis);
    EXPECT_EQ(host.mode, 0u);
}

TEST_F(VmPaneModelTest, NoModelShowsOnlyTheMessageItemAndNoGroups) {
    // The host reads this flag, the kernel has one of its own and the pane keeps a third. All are
    // turned off before the rebuild so that the three agree.
    loaded = false;
    kernel.loaded = false;
    pane.SetModelLoaded(false);
    pane.RebuildTree();
    EXPECT_EQ(tree.Lines(), std::vector<std::string>{"Unload VirtualMachine [0] 0"});
    for (const int g : {grid.MachineGroup(), grid.DisplayGroup(), grid.ComponentGroup(), grid.OffsetGroup(),
                        grid.PositionGroup()})
        EXPECT_FALSE(grid.Items()[g].shown);
}

} // namespace

// The machine-model pane's windows over a fake model: the tree and grid they show, the tool bar, and
// that a selection and a grid change reach the kernel.
#include "simstudio/support/ToolkitSession.h"

#include "../VmFakes.h"

#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/workui/wx/VmErrCheck.h"
#include "simstudio/workui/wx/VmProperty.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"
#include "simstudio/workui/wx/VmTreeCtrl.h"

#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/frame.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

using namespace vmfake;

namespace {

// Each request the pane makes of its frame bumps a counter of its own, while the job, mode and
// render words are plain fields that a test can set before a step or read after it. No batch ever
// runs here.
class FakeFrame : public IVmPaneFrame {
public:
    std::uint32_t running = 0, mode = 0;
    long render = 0;
    int messages = 0, redraws = 0, invalidates = 0, messagePane = 0, editors = 0;
    std::uint32_t RunningJobWord() const override { return running; }
    std::uint32_t InteractionModeWord() const override { return mode; }
    bool BatchRunning() const override { return false; }
    // The clear mask is applied before the set mask, so a bit named in both ends up set: mode 6
    // with clear 2 and set 3 becomes 4, then 7.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { mode = (mode & ~clear) | set; }
    long RenderOptionWord() const override { return render; }
    void SetRenderOptionWord(long word) override { render = word; }
    void ShowMessageDialog() override { ++messages; }
    void RedrawViews() override { ++redraws; }
    void InvalidateMainWindow() override { ++invalidates; }
    void RefreshMessagePane() override { ++messagePane; }
    void StartMachineFileEditor() override { ++editors; }
};

class VmPaneWnd : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, but googletest still calls
    // TearDown, so the members must be usable there even when nothing was built.
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        kernel.Add(1, L"Base", 0);
        kernel.Add(2, L"Table", 0);
        kernel.Add(3, L"Head", 2);
        kernel.groups = {{1, -1}, {2, 1}};
        // The records take their names from kernel.comps, so the Add calls have to come before
        // this loop. Head (3) is the one child, under Table (2).
        for (long id : {1L, 2L, 3L}) {
            tagGUIVmCompProperty r{};
            r.id = static_cast<int32_t>(id);
            r.parentId = id == 3 ? 2 : 0;
            std::wcscpy(r.name, kernel.comps[id].name.c_str());
            r.showFlag = 1;
            kernel.records[id] = r;
        }
        // Slot 0 gets a direction and a name, slot 1 nothing, slot 2 a direction without a name.
        // The axis combo is expected to skip the gap and list "1:X" and "3:dir3".
        kernel.axes.directions[0] = 1;
        kernel.axes.names[0] = L"X";
        kernel.axes.directions[2] = 3;
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 700));
        pane = new CVmPropertiesWnd(kernel, frame);
        ASSERT_TRUE(pane->Create(owner, "Machine model"));
        owner->Show();
    }
    // The owner is null when SetUp skipped. Destroy on a frame is carried out later by the event
    // loop, so Settle follows to let the windows go while the kernel and frame they were given
    // still exist.
    void TearDown() override {
        if (!owner) return;
        owner->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // The tree and the combo are filled from what the fake kernel holds at this moment, so a test
    // changes the kernel's data before calling this.
    void Load() {
        pane->SetModelLoaded(true);
        pane->RebuildTree();
        pane->FillAxisCombo();
    }
    // As an argument, 0 stands for the level above the top items; as a result it means there is no
    // further item, which ends the loop. Children are not visited.
    std::vector<std::wstring> RootTexts() const {
        std::vector<std::wstring> texts;
        CVmTreeCtrl* tree = pane->Tree();
        for (VmTreeItem i = tree->FirstChild(0); i != 0; i = tree->NextSibling(i))
            texts.push_back(tree->ItemText(i));
        return texts;
    }
    // A group without a property counts as not shown, so a false result covers both a missing and
    // a hidden group.
    bool GroupShown(int group) const {
        const wxPGProperty* p = pane->Grid()->PropertyOf(group);
        return p != nullptr && p->IsVisible();
    }

    FakeVmKernel kernel;
    FakeFrame frame;
    wxFrame* owner = nullptr;
    CVmPropertiesWnd* pane = nullptr;
};

TEST_F(VmPaneWnd, NoModelThenTheLoadedModelsTreeGridAndAxes) {
    // Before the load: the no-model item, no group in the grid, the model commands off.
    kernel.loaded = false;
    // SetModelLoaded has not been called yet: apart from this rebuilt tree the pane is as Create
    // left it.
    pane->RebuildTree();
    EXPECT_EQ(RootTexts(), std::vector<std::wstring>{L"Unload VirtualMachine"});
    VmPropertyModel& grid = pane->Grid()->Model();
    for (const int g : {grid.MachineGroup(), grid.DisplayGroup(), grid.ComponentGroup()})
        EXPECT_FALSE(GroupShown(g)) << g;
    EXPECT_FALSE(pane->IsCommandEnabled(vm_command::kMoveAxis));
    EXPECT_TRUE(pane->IsCommandEnabled(vm_command::kAddComponent));

    kernel.loaded = true;
    Load();
    EXPECT_EQ(RootTexts(), std::vector<std::wstring>{L"Mill"});
    CVmTreeCtrl* tree = pane->Tree();
    const VmTreeItem root = tree->FirstChild(0);
    // This must stop the test at 0, because FirstChild(0) would return the top item again and the
    // checks below would look at the wrong level.
    ASSERT_NE(root, 0u);
    EXPECT_EQ(tree->ItemText(tree->FirstChild(root)), L"Base");
    EXPECT_EQ(tree->ItemImage(tree->NextSibling(tree->FirstChild(root))), 6) << "the work group's image";
    EXPECT_TRUE(GroupShown(grid.MachineGroup()));
    EXPECT_FALSE(GroupShown(grid.ComponentGroup()));
    // Two steps lead to a cell: Find turns the property number into the model's id, and PropertyOf
    // turns that id into the toolkit's property.
    EXPECT_EQ(pane->Grid()->PropertyOf(grid.Find(101))->GetValueAsString(), "Mill");

    wxComboBox* combo = pane->AxisCombo();
    ASSERT_NE(combo, nullptr);
    // The count is asserted, not just expected, since the entries 0 and 1 are read next.
    ASSERT_EQ(combo->GetCount(), 2u);
    EXPECT_EQ(combo->GetString(0), "1:X");
    EXPECT_EQ(combo->GetString(1), "3:dir3");
    EXPECT_EQ(combo->GetSelection(), 0);
    // The collision-detail button is left off the pane's bar; the others are there.
    EXPECT_EQ(pane->ToolBar()->FindById(vm_command::kCollisionDetail), nullptr);
    EXPECT_NE(pane->ToolBar()->FindById(vm_command::kAddComponent), nullptr);
    EXPECT_NE(pane->ToolBar()->FindById(vm_command::kJogPlus), nullptr);
}

TEST_F(VmPaneWnd, TreeSelectionMakesTheComponentCurrentAndTheGridShowsIt) {
    Load();
    CVmTreeCtrl* tree = pane->Tree();
    // Searches the machine item's children for the one whose data is 2 and takes its first child,
    // Head. The explicit VmTreeItem{0} gives both returns the same type, which the lambda's
    // deduced return type needs.
    const VmTreeItem head = [&] {
        for (VmTreeItem i = tree->FirstChild(tree->FirstChild(0)); i != 0; i = tree->NextSibling(i))
            if (tree->ItemData(i) == 2) return tree->FirstChild(i);
        return VmTreeItem{0};
    }();
    ASSERT_NE(head, 0u);
    // Selecting in the control itself tests the way from the tree's own event to the kernel:
    // nothing here tells the kernel directly that component 3 is current.
    tree->SelectItem(CVmTreeCtrl::ToId(head));
    EXPECT_EQ(kernel.current, 3);
    VmPropertyModel& grid = pane->Grid()->Model();
    EXPECT_TRUE(GroupShown(grid.ComponentGroup()));
    EXPECT_FALSE(GroupShown(grid.MachineGroup()));
    EXPECT_EQ(pane->Grid()->PropertyOf(grid.Find(4))->GetValueAsString(), "Head");
    EXPECT_EQ(pane->Grid()->PropertyOf(grid.Find(2))->GetValue().GetLong(), 2);
    EXPECT_EQ(pane->Grid()->PropertyOf(grid.Find(23))->GetValueAsString(), "ON");
    // The pick of the main frame selects the item by id.
    pane->SelectComponent(1);
    EXPECT_EQ(tree->ItemText(tree->Caret()), L"Base");
    EXPECT_EQ(kernel.current, 1);
}

TEST_F(VmPaneWnd, GridChangeIsSentAndARenameRebuildsTheTree) {
    Load();
    // The component has to be selected first, so that property 4 looked up below is the name of
    // component 1.
    pane->OnPaneMessage(vm_message::kSelectComponent, 1);
    ASSERT_EQ(kernel.current, 1);
    CVmProperty* grid = pane->Grid();
    wxPGProperty* name = grid->PropertyOf(grid->Model().Find(4));
    ASSERT_NE(name, nullptr);
    // SetValue on a property changes what the grid holds but sends no change event, so the event a
    // user's edit would cause is built by hand below.
    name->SetValue(wxString("Bed"));
    // The change call is only recorded in setComp, so the test stores the name itself. It has to
    // be there before the event, because the tree is rebuilt while the event is handled.
    kernel.comps[1].name = L"Bed"; // the kernel takes the new name
    wxPropertyGridEvent event(wxEVT_PG_CHANGED, grid->GetId());
    event.SetPropertyGrid(grid);
    event.SetProperty(name);
    event.SetEventObject(grid);
    // The event is processed before this call returns, so the checks can follow without Settle.
    grid->ProcessWindowEvent(event);
    ASSERT_EQ(kernel.setComp.size(), 1u);
    // Read as component 1, property 4, new text "Bed".
    EXPECT_EQ(kernel.setComp[0], (std::pair<long, std::pair<long, std::wstring>>{1, {4, L"Bed"}}));
    EXPECT_EQ(pane->Tree()->ItemText(pane->Tree()->Caret()), L"Bed") << "6024 rebuilt the tree";
    EXPECT_GT(kernel.positionQueries, 0) << "6027 refreshed the positions";
    EXPECT_EQ(frame.messages, 1);
}

TEST_F(VmPaneWnd, ToolBarCommandsRunThroughThePane) {
    Load();
    pane->OnPaneMessage(vm_message::kSelectComponent, 2);
    // The command is handed to the pane's handler directly, without a click on the bar. "add 2"
    // shows that it used the component selected just before.
    pane->OnCommand(vm_command::kAddComponent);
    EXPECT_EQ(kernel.calls.back(), "add 2");
    // The new component becomes current through a posted message, which waits until the event loop
    // runs. Without Settle the current component would still be 2.
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.current, 50) << "the posted 6025 made the new component current";
    // SetSelection sends no event, so the combo's command is run by hand to make the pane take
    // over the choice.
    pane->AxisCombo()->SetSelection(1);
    pane->OnCommand(vm_command::kAxisCombo);
    pane->OnCommand(vm_command::kJogMinus);
    ASSERT_EQ(kernel.jogs.size(), 1u);
    // The first number is the axis slot, not the combo row or the direction: row 1 is "3:dir3",
    // direction 3, kept in slot 2. The minus button gives the -1.
    EXPECT_EQ(kernel.jogs[0], (std::pair<long, long>{2, -1}));
}

} // namespace

namespace {

// The error list's dialog over the fake model's check.
TEST_F(VmPaneWnd, ErrorListShowsTheCountsMarksAndTheSelectedMessage) {
    kernel.checkComps = 2;
    // The last argument is the severity: one message with 2 gives the alarm count "1", two
    // messages with 1 give the warning count "2". The same number returns below as the image of
    // the message's row.
    kernel.errors = {FakeVmKernel::Message(L"Stroke", L" ==> Axis X", 2),
                     FakeVmKernel::Message(L"Overlap", L" ==> Component Head", 1),
                     FakeVmKernel::Message(L"Near", L"", 1)};
    auto* dialog = new CVmErrCheck(owner, kernel);
    // The lists are filled here from the kernel, so its errors and component count have to be set
    // before.
    dialog->OnInitDialog(VmErrCheckModel::kShowKernelList);
    EXPECT_EQ(dialog->AlarmEdit()->GetValue(), "1");
    EXPECT_EQ(dialog->WarningEdit()->GetValue(), "2");
    ASSERT_EQ(dialog->SummaryList()->GetItemCount(), 4);
    // Row 2, column 1 holds the number of components from checkComps. It is expected bold and in
    // the alarm colour, while the cell above it stays plain.
    const LISTEXCELLINFO* components = dialog->SummaryList()->GetCellInfo(2, 1);
    ASSERT_NE(components, nullptr);
    EXPECT_EQ(components->strText, L"2");
    EXPECT_EQ(components->bBold, 1);
    EXPECT_EQ(components->clrText, CVmErrCheck::kAlarmColour);
    EXPECT_EQ(dialog->SummaryList()->GetCellInfo(1, 1)->bBold, 0);
    ASSERT_EQ(dialog->MessageList()->GetItemCount(), 3);
    const LISTEXCELLINFO* first = dialog->MessageList()->GetCellInfo(0, 0);
    EXPECT_EQ(first->strText, L"Stroke");
    EXPECT_EQ(first->nImage, 2);
    EXPECT_EQ(dialog->MessageList()->GetCellInfo(1, 0)->nImage, 1);
    // The first argument after the row is the new state and the last one the mask of bits to
    // change, so this selects row 1. The detail text then joins both parts of that message with a
    // line break.
    dialog->MessageList()->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(dialog->DetailEdit()->GetValue(), "Overlap\r\n ==> Component Head");
    // The close box empties the kernel's list; OK and Cancel do not.
    EXPECT_EQ(kernel.clears, 0);
    // Close sends the close event, which is where the list is emptied. The dialog object is still
    // there afterwards, so Destroy has to follow.
    dialog->Close();
    EXPECT_EQ(kernel.clears, 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

} // namespace

// The machine-model dialogs' windows over a fake model: the axis-move dialog opened and closed by
// the pane, the picker's check boxes, the batch add's list and the collision-detail boxes.
#include "simstudio/support/ToolkitSession.h"

#include "../VmDlgFakes.h"

#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/uikit/wx/QxSliderCtrl.h"
#include "simstudio/workui/wx/VmCompBatchAdd.h"
#include "simstudio/workui/wx/VmCompSelect.h"
#include "simstudio/workui/wx/VmCompShape.h"
#include "simstudio/workui/wx/VmMchCoord.h"
#include "simstudio/workui/wx/VmMoveAxis.h"
#include "simstudio/workui/wx/VmPropertiesWnd.h"
#include "simstudio/workui/wx/VmReplay.h"
#include "simstudio/workui/wx/VmSetColDetail.h"
#include "simstudio/workui/wx/VmSetSpec.h"
#include "simstudio/workui/wx/VmTreeCtrl.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vmfake;

namespace {

// Stands in for the main frame: keeps the mode and render words as plain fields and counts the
// redraws, so that a test can see which bits a dialog sets and whether it takes them back.
class DialogFrame : public IVmPaneFrame {
public:
    std::uint32_t mode = 0;
    // One option is already on, so a dialog that overwrote the word instead of adding its own bit
    // would be noticed.
    long render = 0x10;
    int redraws = 0, messagePane = 0;
    std::uint32_t RunningJobWord() const override { return 0; }
    std::uint32_t InteractionModeWord() const override { return mode; }
    bool BatchRunning() const override { return false; }
    // Clears before it sets, so a bit named in both arguments ends up on.
    void ChangeModeFlags(std::uint32_t clear, std::uint32_t set) override { mode = (mode & ~clear) | set; }
    long RenderOptionWord() const override { return render; }
    void SetRenderOptionWord(long word) override { render = word; }
    void ShowMessageDialog() override {}
    void RedrawViews() override { ++redraws; }
    void InvalidateMainWindow() override {}
    void RefreshMessagePane() override { ++messagePane; }
    void StartMachineFileEditor() override {}
};

// Gives each test a small machine model and an owner window. The model has Spindle under Head
// under Table, with Base beside Table; the tests use the ids 1 to 4 directly.
class VmDialogsWnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        kernel.Add(1, L"Base", 0);
        kernel.Add(2, L"Table", 0);
        kernel.Add(3, L"Head", 2);
        kernel.Add(4, L"Spindle", 3);
        kernel.groups = {{1, -1}, {2, 1}};
        kernel.BuildAxes();
        // One component on axis 0 gives the axis-move dialog a single row in its component list.
        kernel.axisComps[0] = {FakeDlgKernel::Comp(L"Saddle", 2, {1, 2, 3})};
        owner = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(400, 700));
        owner->Show();
    }
    void TearDown() override {
        // There is no owner when SetUp skipped the test, and TearDown still runs then.
        if (!owner) return;
        owner->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Dialogs and panes keep references to the kernel and the frame, so both are members that last
    // until after the owner window is destroyed.
    FakeDlgKernel kernel;
    DialogFrame frame;
    wxFrame* owner = nullptr;
};

// Follows the dialog from the pane's command to its close. What opening adds to the frame's mode
// and render words must be gone afterwards, and edits on the way must reach the kernel under the
// right axis and code.
TEST_F(VmDialogsWnd, PaneOpensAndClosesTheAxisMoveDialog) {
    auto* pane = new CVmPropertiesWnd(kernel, frame);
    ASSERT_TRUE(pane->Create(owner, "Machine model"));
    pane->SetModelLoaded(true);
    ASSERT_TRUE(pane->OnCommand(vm_command::kMoveAxis));
    CVmMoveAxis* dialog = pane->MoveAxis();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(frame.mode & 0x400000u, 0x400000u);
    // The dialog adds 0x04 to the 0x10 already there, giving 0x14, and the kernel is told the same
    // word.
    EXPECT_EQ(frame.render, 0x14) << "the axis-move render option joins the others";
    EXPECT_EQ(kernel.renders.back(), 0x14);
    EXPECT_EQ(dialog->AxisList()->GetItemCount(), 15);
    EXPECT_EQ(dialog->ComponentList()->GetItemCount(), 1);
    EXPECT_EQ(dialog->AxisList()->GetCellInfo(3, 2)->strText, L"-C_AXIS");
    // The direction item lists the table's names and shows the current axis's.
    wxPGProperty* direction = dialog->PropertyOf(dialog->Model().IndexOf(vm_axis_item::kDirection));
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->GetChoices().GetCount(), 13u);
    EXPECT_EQ(direction->GetValueAsString(), "+X_AXIS");

    dialog->OnButton(CVmMoveAxis::kPlus);
    ASSERT_EQ(kernel.moves.size(), 1u);
    EXPECT_EQ(kernel.moves[0][0], 11.0);
    EXPECT_EQ(frame.messagePane, 1);
    EXPECT_GE(frame.redraws, 1);

    // A grid edit reaches the kernel under the item's code.
    wxPGProperty* upper = dialog->PropertyOf(dialog->Model().IndexOf(vm_axis_item::kUpper));
    ASSERT_NE(upper, nullptr);
    // SetValue on a property sends no grid event, so the change is passed on by hand with
    // OnGridChanged.
    upper->SetValue(77.5);
    dialog->OnGridChanged(upper);
    ASSERT_FALSE(kernel.axisSets.empty());
    // The kernel gets the axis, the item's code and the value as text, here axis 0, code 302 and
    // 77.5.
    EXPECT_EQ(kernel.axisSets.back(), std::make_tuple(0L, 302L, std::wstring(L"77.5")));

    // The limit switch shows ON and OFF, and a switch turned off goes to the kernel as 0.
    wxPGProperty* limit = dialog->PropertyOf(dialog->Model().IndexOf(vm_axis_item::kLimitOn));
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->GetValueAsString(), "ON");
    ASSERT_TRUE(limit->SetValueFromString("OFF"));
    dialog->OnGridChanged(limit);
    // The grid's ON and OFF are for display; the kernel is sent a digit.
    EXPECT_EQ(kernel.axisSets.back(), std::make_tuple(0L, 301L, std::wstring(L"0")));

    // A second command only brings the open dialog forward.
    pane->OnCommand(vm_command::kMoveAxis);
    EXPECT_EQ(pane->MoveAxis(), dialog);

    dialog->OnClose();
    // After OnClose the dialog pointer is no longer used. The pane is asked instead and must have
    // dropped its own pointer, or the next command would bring a closed window forward.
    EXPECT_EQ(pane->MoveAxis(), nullptr);
    EXPECT_EQ(frame.mode & 0x400000u, 0u);
    // The option that was on before the dialog opened must survive its closing.
    EXPECT_EQ(frame.render, 0x10);
    simtest::ToolkitSession::Settle();
}

TEST_F(VmDialogsWnd, PickerTicksAndCollects) {
    CVmCompSelect picker(owner, kernel, true);
    // Ticks and start are put into the model before OnInitDialog, which builds the tree from them.
    picker.Model().m_ticked = {3};
    picker.Model().SetStart(2, 2);
    picker.OnInitDialog();
    CVmTreeCtrl* tree = picker.Tree();
    // The walk starts at Table, so the pre-order is Table, Head, Spindle: index 1 is component 3
    // and index 2 is component 4.
    const VmTreeItem head = picker.Model().PreOrder()[1];
    ASSERT_EQ(tree->ItemData(head), 3);
    EXPECT_TRUE(picker.IsChecked(head));
    EXPECT_FALSE(picker.IsChecked(picker.Model().PreOrder()[0]));
    picker.SetChecked(picker.Model().PreOrder()[2], true);
    picker.OnOK();
    // OK gathers the ticks from the tree, the one loaded at the start together with the new one.
    EXPECT_EQ(picker.Model().m_ticked, (std::vector<std::int32_t>{3, 4}));
    // The chosen component is kept apart from the ticks: ticking Spindle leaves the choice on
    // Table.
    EXPECT_EQ(picker.Model().m_chosenId, 2);
    EXPECT_EQ(picker.GetReturnCode(), wxID_OK);
}

TEST_F(VmDialogsWnd, BatchAddListsTicksAndHandsBackTheFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "vmdialogswnd_batch";
    // The folder's name is fixed, so files left by a run that broke off are removed first; they
    // would upset the row counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The files are made out of order and with one of another type, so that both the sorting and
    // the type filter show in the list.
    for (const char* name : {"b.stl", "A.stl", "c.dxf"})
        std::ofstream(folder / name) << "x";

    CVmCompBatchAdd dialog(owner, L"");
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.TypeBox()->GetCount(), 6u);
    EXPECT_EQ(dialog.FileList()->GetItemCount(), 0) << "no folder yet";
    // Replaces the folder picker, which would wait for a user.
    dialog.m_browseFolder = [&](std::wstring& chosen) {
        chosen = folder.wstring();
        return true;
    };
    dialog.OnBrowse();
    ASSERT_EQ(dialog.FileList()->GetItemCount(), 2);
    EXPECT_EQ(dialog.FileList()->GetItemText(0), "A.stl");
    EXPECT_EQ(dialog.FileList()->GetItemText(1), "b.stl");
    dialog.FileList()->CheckItem(1, true);
    dialog.OnOK();
    // Row 1 is b.stl after sorting. The result is a full path, built from the folder and the row's
    // name.
    EXPECT_EQ(dialog.m_chosenPaths, std::vector<std::wstring>{(folder / "b.stl").wstring()});
    EXPECT_EQ(dialog.m_chosenType, 0);
    EXPECT_EQ(dialog.m_folder, folder.wstring());

    // Another type refills the list from the same folder, ticks lost.
    dialog.TypeBox()->SetSelection(1);
    // SetSelection sends no event, so the handler is called by hand.
    dialog.OnTypeChanged();
    ASSERT_EQ(dialog.FileList()->GetItemCount(), 1);
    EXPECT_FALSE(dialog.FileList()->IsItemChecked(0));
    dialog.OnTickAll();
    dialog.OnOK();
    // A second OK replaces the paths of the first instead of adding to them.
    EXPECT_EQ(dialog.m_chosenPaths, std::vector<std::wstring>{(folder / "c.dxf").wstring()});
    EXPECT_EQ(dialog.m_chosenType, 1);
    fs::remove_all(folder);
}

TEST_F(VmDialogsWnd, CollisionDetailBoxesAndListChange) {
    // Each entry ties a unit to its root component. With the second kind of unit shown below, the
    // component picker has to start from 3, not from 2.
    kernel.groupComps[{0x10000000, 0}] = 2;
    kernel.groupComps[{0x20000000, 0}] = 3;
    // Entry 8 is the one the dialog shows for kind 2 and its first unit. It starts with component
    // 4, Spindle.
    kernel.sameCol.ids[8][0] = 4;
    kernel.sameCol.counts[8] = 1;
    CVmSetColDetail dialog(owner, kernel);
    std::vector<long> roots;
    // Stands in for the component picker: notes the root it was given and adds Base to the ticks
    // it received, so the list grows from one name to two.
    dialog.m_pickComponents = [&](long root, std::vector<std::int32_t>& ticked) {
        roots.push_back(root);
        ticked.push_back(1);
        return true;
    };
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.KindBox()->GetCount(), 5u);
    // The unit box appears with a kind that has units, and the kind chosen at the start has none
    // to show.
    EXPECT_FALSE(dialog.UnitBox()->IsShown());
    EXPECT_EQ(dialog.NameList()->GetItemCount(), 0);
    dialog.KindBox()->SetSelection(2);
    dialog.OnKindChanged();
    EXPECT_TRUE(dialog.UnitBox()->IsShown());
    EXPECT_EQ(dialog.UnitBox()->GetString(0), "TUD 1");
    ASSERT_EQ(dialog.NameList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.NameList()->GetCellInfo(0, 0)->strText, L"Spindle");
    dialog.OnChangeList();
    EXPECT_EQ(roots, std::vector<long>{3});
    EXPECT_EQ(dialog.NameList()->GetItemCount(), 2);
    // Changes stay in the dialog until OK, which then writes them in a single call.
    EXPECT_TRUE(kernel.sameColWrites.empty());
    dialog.OnOK();
    ASSERT_EQ(kernel.sameColWrites.size(), 1u);
    EXPECT_EQ(kernel.sameColWrites[0].counts[8], 2);
    EXPECT_EQ(kernel.sameColWrites[0].ids[8][1], 1);
}

TEST_F(VmDialogsWnd, MachineCoordinateShowsTheAnglesAndSetsThemOnOk) {
    kernel.mchAngles = {12.34567, 0, -30};
    {
        CVmMchCoord dialog(owner, kernel, 3);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.AngleEdit(0)->GetValue(), "12.346");
        EXPECT_EQ(dialog.AngleEdit(2)->GetValue(), "-30.000");
        dialog.AngleEdit(1)->ChangeValue("15");
        dialog.OnCommitted(1757);
        // Leaving a field only tidies its text; the model's angles are not set before OK.
        EXPECT_TRUE(kernel.angleSets.empty());
        dialog.OnOK();
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    }
    ASSERT_EQ(kernel.angleSets.size(), 1u);
    // The angle is read back from the edit's text. An untouched 12.34567 therefore reaches the
    // kernel as 12.346.
    EXPECT_EQ(kernel.angleSets[0].x, 12.346);
    EXPECT_EQ(kernel.angleSets[0].y, 15.0);

    CVmMchCoord cancelled(owner, kernel, 3);
    cancelled.OnInitDialog();
    cancelled.AngleEdit(0)->ChangeValue("1");
    cancelled.OnCancel();
    EXPECT_EQ(cancelled.GetReturnCode(), wxID_CANCEL);
    // The count is still the one from the dialog confirmed above.
    EXPECT_EQ(kernel.angleSets.size(), 1u) << "Cancel keeps the model's angles";
}

// A shape selection that is a plain panel in its host and hands back a box.
class PanelSelection : public ShapeSelection {
public:
    explicit PanelSelection(wxWindow* host)
        : m_panel(new wxPanel(host, wxID_ANY, wxDefaultPosition, wxSize(200, 150))) {}
    void* Window() override { return m_panel; }
    long SetShape(const tagGUIPackParams* pack) override {
        shownKind = PackIntSlot(*pack, 0);
        return 0;
    }
    // Hands back a fixed kind whatever was shown, so a test can tell a shape taken from the
    // selection from the one it was loaded with.
    long GetShape(tagGUIPackParams* pack) override {
        PackIntSlot(*pack, 0) = 0x0306;
        return 0;
    }
    void EndPreview() override { ++ends; }
    bool PreviewFailed() const override { return false; }
    void ShowStepButton() override {}
    wxPanel* m_panel;
    long shownKind = 0;
    int ends = 0;
};

// Checks the component dialog against the interface alone: it opens a selection in itself, shows
// the component's shape there, and takes the selection's shape on OK.
TEST_F(VmDialogsWnd, ComponentShapeEmbedsTheSelectionAndHandsBackItsShape) {
    PanelSelection* made = nullptr;
    // The opener keeps a plain pointer to the selection it hands over. The dialog owns the
    // selection, so the pointer is used only inside the block where the dialog lives.
    SetShapeSelectionOpener([&](const ShapeSelectionRequest& request) -> std::unique_ptr<ShapeSelection> {
        auto selection = std::make_unique<PanelSelection>(static_cast<wxWindow*>(request.host));
        made = selection.get();
        return selection;
    });
    PackIntSlot(kernel.compShape, 0) = 0x2E80;
    {
        CVmCompShape dialog(owner, kernel, {});
        dialog.OnInitDialog();
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_panel->GetParent(), &dialog);
        EXPECT_EQ(made->shownKind, 0x2E80);
        EXPECT_TRUE(dialog.OkButton()->IsEnabled());
        dialog.OnOK();
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(PackIntSlot(dialog.Model().Pack(), 0), 0x0306);
        // OK has to end the preview, and do it once.
        EXPECT_EQ(made->ends, 1);
    }
    // Without a current component the dialog can only be cancelled.
    kernel.compShapeResult = -1;
    made = nullptr;
    CVmCompShape empty(owner, kernel, {});
    empty.OnInitDialog();
    // With no component to show, the opener is not even called.
    EXPECT_EQ(made, nullptr);
    EXPECT_FALSE(empty.OkButton()->IsEnabled());
    // The opener refers to a local variable, so it is taken out before the test returns.
    SetShapeSelectionOpener({});
}

// Makes a set-spec record with one used point. The empty initialiser zeroes the other fields, so
// no further point counts as used.
tagGUIVmSetSpecInfo ToolSpec(int unit, int group, int comp) {
    tagGUIVmSetSpecInfo r{};
    r.groupNo = unit;
    r.groupIndex = group;
    r.ownerComp = comp;
    r.pointCount = 1;
    r.pointUsed[0] = 1;
    return r;
}

// The list edits a record through a callback, here answered by the real dialog without its modal
// loop. The same callback would serve both edit and add, so it checks the name against the record
// it is given.
TEST_F(VmDialogsWnd, SetSpecListEditsThroughTheSetSpecDialog) {
    kernel.specs[{0, 1}] = ToolSpec(1, 3, 4);
    CVmSetSpecList list(owner, kernel, 3);
    std::vector<std::uint32_t> messages;
    list.m_showMessage = [&](std::uint32_t id) { messages.push_back(id); };
    // The real set-spec dialog, driven without its modal loop.
    list.m_editRecord = [&](tagGUIVmSetSpecInfo& record) {
        CVmSetSpec dialog(&list, kernel, 3);
        dialog.Model().SetRecord(record);
        dialog.OnInitDialog();
        EXPECT_EQ(dialog.NameEdit()->GetValue(), record.ownerComp > 0 ? "Spindle" : "");
        EXPECT_FALSE(dialog.WorkUnitBox()->IsShown());
        dialog.ToolUnitBox()->SetSelection(5);
        // Replaces the component picker and chooses Table.
        dialog.m_pickComponent = [](long, long& id, std::wstring& text) {
            id = 2;
            text = L"Table";
            return true;
        };
        dialog.Model().ChooseComponent();
        // ChooseComponent changes the model alone; Sync brings the controls into line with it.
        dialog.Sync();
        EXPECT_EQ(dialog.NameEdit()->GetValue(), "Table");
        dialog.OnOK();
        // Returning false tells the list to drop the edit, so the record is written back only
        // after an OK.
        if (dialog.GetReturnCode() != wxID_OK) return false;
        record = dialog.Model().Record();
        return true;
    };
    list.OnInitDialog();
    ASSERT_EQ(list.List()->GetItemCount(), 1);
    // Units count from 0 in the record and from 1 on screen: 1 shows as TUD 2, and the choice of
    // index 5 shows as TUD 6.
    EXPECT_EQ(list.List()->GetCellInfo(0, 1)->strText, L"TUD 2");
    EXPECT_TRUE(list.Button(CVmSetSpecList::kEdit)->IsEnabled());
    list.OnButton(CVmSetSpecList::kAdd);
    ASSERT_EQ(list.List()->GetItemCount(), 2);
    EXPECT_EQ(list.List()->GetCellInfo(1, 1)->strText, L"TUD 6");
    EXPECT_EQ(list.List()->GetCellInfo(1, 2)->strText, L"Table");
    list.OnOK();
    EXPECT_EQ(list.GetReturnCode(), wxID_OK);
    EXPECT_TRUE(messages.empty());
    // OK writes the whole list, the old row as well as the new one, between one init and one term.
    EXPECT_EQ(kernel.specCalls, (std::vector<std::string>{"init", "set", "set", "term"}));

    // Removing the only row of a new list disables edit and remove.
    kernel.specs.clear();
    kernel.specs[{1, 0}] = ToolSpec(0, 1, 4);
    CVmSetSpecList one(owner, kernel, 3);
    one.OnInitDialog();
    // Remove works on the selected row, so one is selected first.
    one.List()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    one.OnButton(CVmSetSpecList::kRemove);
    EXPECT_EQ(one.List()->GetItemCount(), 0);
    EXPECT_FALSE(one.Button(CVmSetSpecList::kEdit)->IsEnabled());
    EXPECT_FALSE(one.Button(CVmSetSpecList::kRemove)->IsEnabled());
    one.OnCancel();
}

// Drives the pages through the model's radio handlers, with Sync after each so that the controls
// follow. The page shown depends on both the point mode and the choice between tool and work.
TEST_F(VmDialogsWnd, SetSpecPagesFollowThePointMode) {
    CVmSetSpec dialog(owner, kernel, 3);
    tagGUIVmSetSpecInfo r = ToolSpec(0, 3, 4);
    r.axisDirCode = 11;
    dialog.Model().SetRecord(r);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.Radio(1845)->GetValue());
    EXPECT_TRUE(dialog.SinglePage()->IsShown());
    EXPECT_FALSE(dialog.RotationPage()->IsShown());
    dialog.Model().OnRotationRadio();
    dialog.Sync();
    EXPECT_TRUE(dialog.Radio(1846)->GetValue());
    EXPECT_TRUE(dialog.RotationPage()->IsShown());
    EXPECT_FALSE(dialog.PointList()->IsEnabled()) << "one used point";
    // Answers the question for the number of points with 4. The full turn is then split in steps
    // of 360 / 4 = 90 degrees, which is the angle expected in the second row.
    dialog.m_askCount = [](int& n) {
        n = 4;
        return true;
    };
    dialog.m_ask = [](std::uint32_t) { return true; };
    dialog.Model().OnDivide();
    dialog.Sync();
    EXPECT_EQ(dialog.PointList()->GetItemCount(), 4);
    EXPECT_TRUE(dialog.PointList()->IsEnabled());
    EXPECT_EQ(dialog.PointList()->GetCellInfo(1, 1)->strText, L"90.000");
    EXPECT_EQ(dialog.PointList()->GetCellInfo(0, 0)->clrText, 0xFF0000u) << "the reference row";
    dialog.Model().OnWorkRadio();
    dialog.Sync();
    EXPECT_TRUE(dialog.Radio(1852)->GetValue());
    // A work unit takes a single point here, so the rotation radio is disabled and the single page
    // returns.
    EXPECT_FALSE(dialog.Radio(1846)->IsEnabled());
    EXPECT_TRUE(dialog.SinglePage()->IsShown());
    dialog.OnCancel();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);

    CVmSetSpecRotAngle count(owner);
    count.m_count = 6;
    count.OnInitDialog();
    EXPECT_EQ(count.CountEdit()->GetValue(), "6");
    count.CountEdit()->ChangeValue("65");
    // 65 is over the limit, so OnOK refuses it; 12 is accepted and stored.
    EXPECT_FALSE(count.OnOK());
    count.CountEdit()->ChangeValue("12");
    EXPECT_TRUE(count.OnOK());
    EXPECT_EQ(count.m_count, 12);
}

// Steps through a recording and closes it. The replay moves the machine model, so closing must
// load the axes again, clear the mode bit, tell the owner to forget the window and redraw.
TEST_F(VmDialogsWnd, MotionReplayStepsAndPutsTheModelBack) {
    // 41 states are positions 0 to 40, which is why the slider ends at 40. Replay opens on the
    // last one.
    kernel.replayStates = 41;
    kernel.replayMarks = {0, 10, 25, 40};
    std::uint32_t mode = 0x400000;
    int forgets = 0, repaints = 0, redraws = 0;
    VmReplayOwner hooks;
    hooks.repaintMachineViews = [&] { ++repaints; };
    hooks.changeModeFlags = [&](std::uint32_t clear, std::uint32_t set) { mode = (mode & ~clear) | set; };
    hooks.forget = [&] { ++forgets; };
    hooks.redrawViews = [&] { ++redraws; };
    // Made with new because the window is disposed of by its own OnClose; the test does not delete
    // it.
    auto* replay = new CVmReplay(owner, kernel, hooks);
    ASSERT_TRUE(replay->Create());
    EXPECT_EQ(replay->Slider()->GetMax(), 40);
    EXPECT_EQ(replay->Slider()->GetValue(), 40);
    EXPECT_EQ(kernel.replayPositions, std::vector<long>{40});
    replay->Slider()->SetValue(25);
    // Setting the slider sends no event, so the model is told the position separately.
    replay->Model().OnSlider(25);
    replay->OnButton(VmReplayModel::kPreviousMark);
    // 25 is itself a mark, so the previous mark must be the one before it, 10, or the button would
    // stay stuck. The forward step then adds 5 and gives 15.
    EXPECT_EQ(replay->Slider()->GetValue(), 10);
    replay->OnButton(VmReplayModel::kForwardStep);
    EXPECT_EQ(replay->Slider()->GetValue(), 15);
    EXPECT_EQ(kernel.replayPositions.back(), 15);
    EXPECT_GE(repaints, 3);
    replay->OnClose();
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(forgets, 1);
    EXPECT_EQ(kernel.axisLoads, 1);
    EXPECT_EQ(redraws, 1);
    simtest::ToolkitSession::Settle();

    // Fewer than two recorded states: no window.
    kernel.replayStates = 1;
    // This one can live on the stack, since Create refuses and no window comes up to be closed.
    CVmReplay none(owner, kernel, VmReplayOwner{});
    EXPECT_FALSE(none.Create());
}

} // namespace

// The machine-model dialogs' logic on the kernel's own model of the three-axis sample mill, through
// the program's wiring of the exports.
#include "ShapeSelFakes.h"
#include "VmFakes.h"

#include "nckernel/GuiMachineModel.h"
#include "nckernel/GuiVmAxes.h"
#include "nckernel/support/NcKernelTestSupport.h"
#include "simstudio/workui/NcVmModelCalls.h"
#include "simstudio/workui/VmCompSelectModel.h"
#include "simstudio/workui/VmMchCoordModel.h"
#include "simstudio/workui/VmMoveAxisModel.h"
#include "simstudio/workui/VmSetColDetailModel.h"
#include "simstudio/workui/VmReplayModel.h"
#include "simstudio/workui/VmSetSpecListModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

namespace {

using namespace vmfake;

// Runs the machine-model dialogs' logic on the sample mill held by the kernel, with the windows
// replaced by small hosts that give fixed answers. The fixture loads the mill before a test and
// unloads it afterwards. A test opens a dialog model, edits through it, and then reads the result
// back through the kernel's gui exports or a newly opened model, so a value kept only in the
// dialog would not pass. Components are addressed by id, 1 being the base, and the calls pass no
// model handle because the loaded mill is shared kernel state. The path puts an empty wide literal
// before the directory macro, which makes the joined literal wide.
const std::wstring kSampleMill = std::wstring(L"" SIM_SAMPLES_DIR) + L"/machines/vertical_mill_3axis.msfx";

// Stands in for the axis dialog's window. Questions are answered with no, while the component
// picker succeeds with whatever id the test left in pick, so adding a component runs without a
// dialog. Posted messages and close requests are recorded, and redraws are dropped.
class QuietMoveHost : public VmMoveAxisHost {
public:
    void PostToOwner(unsigned message, long wParam) override { posted.push_back({message, wParam}); }
    void RedrawViews() override {}
    void RefreshMessagePane() override {}
    void InvalidateAxisList() override {}
    void ShowComponentRows(int, int) override {}
    bool AskYesNo(const std::wstring&) override { return false; }
    bool PickComponent(long& id) override {
        id = pick;
        return true;
    }
    void CloseByOwner() override { ++closes; }
    std::vector<std::pair<unsigned, long>> posted;
    long pick = 0;
    int closes = 0;
};

class KernelVmDialogs : public NcKernelTest {
protected:
    // The base set-up runs first and its tear-down last, so the kernel environment surrounds the
    // loaded mill. A negative load result is a fatal failure: the test body is then skipped, but
    // TearDown still runs and unloads.
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_GE(guiVmLoad(kSampleMill.c_str()), 0);
    }
    void TearDown() override {
        guiVmUnload();
        NcKernelTest::TearDown();
    }
    NcVmModelCalls kernel;
};

// Values are compared with what guiGetMoveAxisList reports and not with the model's own copy,
// which shows that the moves arrived in the kernel.
TEST_F(KernelVmDialogs, AxisMovesReachTheModel) {
    QuietMoveHost host;
    VmMoveAxisModel move(kernel, host, L"?");
    ASSERT_GT(move.Directions().m_count, 7);
    EXPECT_EQ(move.Directions().GetName(0).empty(), false);
    move.Open();
    // The list has a fixed 15 rows, more than the mill has axes. Rows past its three axes stay
    // blank, as the check of row 5 shows.
    ASSERT_EQ(move.AxisRows(), 15);
    EXPECT_EQ(move.AxisCell(0, 1).text, L"X");
    // Entry 0 of the direction table serves as the text of an axis without a direction, so the X
    // row must show a different entry.
    EXPECT_NE(move.AxisCell(0, 2).text, move.Directions().GetName(0)) << "X moves";
    EXPECT_TRUE(move.AxisCell(5, 3).text.empty()) << "the sample mill has three axes";

    // The start position is read first because the step is relative: the expected value is this
    // one plus LinearStep.
    const double before = move.Commanded()[0];
    move.Step(1);
    tagGUIVmMoveAxisList views{};
    ASSERT_EQ(guiGetMoveAxisList(&views), 0);
    EXPECT_NEAR(views.values[0], before + move.LinearStep(), 1e-9);

    // The typed text is rounded to three decimals before it is sent: 12.34567 becomes 12.346 in
    // the kernel as well as in the cell. The difference is about 0.0003, far above the tolerance
    // of 1e-9, so an unrounded value would fail.
    move.EndAxisEdit(1, 3, L"12.34567");
    ASSERT_EQ(guiGetMoveAxisList(&views), 0);
    EXPECT_NEAR(views.values[1], 12.346, 1e-9);
    EXPECT_EQ(move.AxisCell(1, 3).text, L"12.346");
    move.MoveAllToZero();
    ASSERT_EQ(guiGetMoveAxisList(&views), 0);
    EXPECT_EQ(views.values[0], 0.0);
    EXPECT_EQ(views.values[1], 0.0);
    EXPECT_TRUE(move.Close());
    EXPECT_EQ(host.closes, 1);
}

// Adding takes its component from the host's picker, removing takes a row of the table. The test
// therefore goes from the id to the row in between, and the row count must end where it began.
TEST_F(KernelVmDialogs, AxisComponentsAreAddedAndRemoved) {
    QuietMoveHost host;
    VmMoveAxisModel move(kernel, host, L"?");
    move.Open();
    const int before = move.ComponentRows();
    // The base is not carried by any axis: it joins axis X and leaves it again.
    host.pick = 1;
    move.AddComponent();
    ASSERT_EQ(move.ComponentRows(), before + 1);
    // The new row is looked up by id since its place in the table is not assumed. The value -1
    // means not found, and the assertion after the loop stops the test before that reaches
    // RemoveComponent.
    int row = -1;
    for (int r = 0; r < move.ComponentRows(); ++r)
        if (move.Components()[r].id == 1) row = r;
    ASSERT_GE(row, 0);
    move.RemoveComponent(row);
    EXPECT_EQ(move.ComponentRows(), before);
}

// Two dialogs are covered: the picker's tree must hold the mill's components, and a collision
// table opened and confirmed without an edit must reach the kernel as it was read.
TEST_F(KernelVmDialogs, PickerListsTheMillsComponentsAndCollisionTableGoesBackUnchanged) {
    FakeTree tree;
    VmTreeModel treeModel(kernel, tree);
    class NoChecks : public VmTreeChecks {
    public:
        bool IsChecked(VmTreeItem) const override { return false; }
        void SetChecked(VmTreeItem, bool) override {}
    } checks;
    VmCompSelectModel picker(treeModel, tree, checks);
    picker.SetStart(-1, 0);
    picker.Open();
    std::set<long> ids;
    for (VmTreeItem item : picker.PreOrder())
        ids.insert(tree.ItemData(item));
    // Comparing as a set leaves the tree's order open. An entry with an id outside 1 to 5, such as
    // 0, would break the equality.
    EXPECT_EQ(ids, (std::set<long>{1, 2, 3, 4, 5}));

    class NoPicker : public VmSetColDetailHost {
    public:
        bool PickComponents(long, std::vector<std::int32_t>&) override { return false; }
    } host;
    VmSetColDetailModel detail(kernel, host);
    detail.Open();
    // The table is copied before Ok, so the later comparison is against what Open read. The picker
    // of this host reports a cancel, which leaves the table without edits.
    auto before = std::make_unique<tagGUIVmSameGrpCol>();
    *before = detail.Table();
    detail.Ok();
    auto after = std::make_unique<tagGUIVmSameGrpCol>();
    ASSERT_EQ(guiGetVmSameCol(after.get()), 0);
    EXPECT_EQ(std::memcmp(before.get(), after.get(), sizeof(tagGUIVmSameGrpCol)), 0);
}

TEST_F(KernelVmDialogs, MachineAnglesChangeOnlyOnOk) {
    class NoPreview : public VmMchCoordHost {
    public:
        int PreviewView() const override { return -1; }
        void FitPreview() override {}
        void InvalidatePreview() override {}
        void StopPreviewRedraw() override {}
    } host;
    VmMchCoordModel coord(kernel, host, 4);
    coord.Open();
    EXPECT_EQ(coord.Texts()[2], L"0.0000");
    // Committing an edit hands 45 to the dialog model but must not reach the machine; the kernel
    // still reports 0 until Ok is called with the texts.
    coord.OnCommitted(1758, {L"0", L"0", L"45"});
    // The angles start at 1 so that an export which returned 0 without writing them would fail the
    // comparison with 0.0.
    qxpos angles{1, 1, 1};
    ASSERT_EQ(guiGetVmMchAxisAngle(&angles), 0);
    EXPECT_EQ(angles.z, 0.0);
    coord.Ok({L"0", L"0", L"45"});
    ASSERT_EQ(guiGetVmMchAxisAngle(&angles), 0);
    EXPECT_EQ(angles.z, 45.0);
}

TEST_F(KernelVmDialogs, SetSpecsWrittenBackAsEditedReadTheSame) {
    class Host : public VmSetSpecListHost {
    public:
        int PreviewView() const override { return -1; }
        void FitPreview() override {}
        void StopPreviewRedraw() override {}
        void ShowMessage(std::uint32_t id) override { messages.push_back(id); }
        bool EditRecord(tagGUIVmSetSpecInfo&) override { return true; }
        std::vector<std::uint32_t> messages;
    } host;
    VmSetSpecListModel list(kernel, host, L"Work", L"Tool");
    list.Open();
    ASSERT_GE(list.Rows(), 1);
    // A copy is needed here, because the following Edit works on the list's own records.
    const std::vector<tagGUIVmSetSpecInfo> before = list.Records();
    EXPECT_EQ(list.Cell(0, 0), before[0].isWork == 1 ? L"Work" : L"Tool");
    EXPECT_FALSE(list.Cell(0, 2).empty()) << "the carrying component's name";
    // An edit that changes nothing still replaces the kernel's set-specs.
    list.Edit(0);
    ASSERT_TRUE(list.Ok());
    EXPECT_TRUE(host.messages.empty());

    // A second model reads the set-specs from the kernel again; the first one would merely show
    // the records it already holds.
    VmSetSpecListModel again(kernel, host, L"Work", L"Tool");
    again.Open();
    // Equal counts are asserted before the loop, which indexes the new records with the positions
    // of the old ones.
    ASSERT_EQ(again.Rows(), static_cast<int>(before.size()));
    for (std::size_t i = 0; i < before.size(); ++i) {
        const tagGUIVmSetSpecInfo& a = before[i];
        const tagGUIVmSetSpecInfo& b = again.Records()[i];
        EXPECT_EQ(a.isWork, b.isWork);
        EXPECT_EQ(a.groupNo, b.groupNo);
        EXPECT_EQ(a.ownerComp, b.ownerComp);
        EXPECT_EQ(a.pointCount, b.pointCount);
        EXPECT_NEAR(a.pointPos[0].z, b.pointPos[0].z, 1e-9);
    }
}

// Loading the mill records no motion, so Start has nothing to play and must report false.
TEST_F(KernelVmDialogs, NoRecordedMotionNoReplay) {
    class Host : public VmReplayHost {
    public:
        void RepaintMachineViews() override {}
        void ChangeModeFlags(std::uint32_t, std::uint32_t) override {}
        void ForgetReplay() override {}
        void RedrawViews() override {}
    } host;
    VmReplayModel replay(kernel, host);
    EXPECT_FALSE(replay.Start()) << "nothing was simulated on the freshly loaded mill";
}

// The component-shape dialog loads the component's shape as the kernel hands it out: the base of the
// mill is a 900 x 700 x 200 box, and the shape selection shows that box, not a refusal.
TEST_F(KernelVmDialogs, ComponentShapeFromTheKernelLoadsIntoTheShapeSelection) {
    // Reading a shape takes no id and refers to the current component, so the base has to be made
    // current first. Writing it back names the component explicitly.
    ASSERT_EQ(guiSetCurVmCompID(1), 0);
    auto pack = shapefake::Pack();
    ASSERT_EQ(kernel.guiGetVmCompShape(pack.get()), 0);
    shapefake::OfferAll();
    shapefake::FakeShapeKernel shapes;
    shapefake::FakeShapeView view;
    ShapeSelModel selection(shapes, view);
    selection.OnInitDialog();
    ASSERT_EQ(selection.SetShape(pack.get()), 0);
    ASSERT_EQ(selection.CurrentRow(), 0) << "the box kind is selected";
    // Items are keyed by the double slot they fill, not by their position in the list. The box's
    // three sizes are not adjacent there: 900 and 700 are in slots 0 and 1, 200 is in slot 4.
    std::map<int, double> values;
    for (const ShapeItem& item : selection.Items(0))
        values[item.def.index] = item.value;
    EXPECT_DOUBLE_EQ(values[0], 900.0);
    EXPECT_DOUBLE_EQ(values[1], 700.0);
    EXPECT_DOUBLE_EQ(values[4], 200.0);
    // Taken back unchanged, the shape goes to the kernel and reads back the same.
    auto out = shapefake::Pack();
    ASSERT_EQ(selection.GetShape(out.get()), 0);
    ASSERT_EQ(kernel.guiSetVmCompShape(1, out.get()), 0);
    auto again = shapefake::Pack();
    ASSERT_EQ(kernel.guiGetVmCompShape(again.get()), 0);
    EXPECT_EQ(PackIntSlot(*again, 0), PackIntSlot(*pack, 0));
    // Slots 0 to 12 are compared, so values besides the three sizes must survive the round trip
    // too.
    for (int k = 0; k < 13; ++k)
        EXPECT_DOUBLE_EQ(again->dValue[k], pack->dValue[k]) << "double slot " << k;
}

} // namespace

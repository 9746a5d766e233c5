// The manual axis-move dialog's logic over a fake model: its lists, its grid and its moves.
#include "simstudio/workui/VmMoveAxisModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vmfake;
namespace item = vm_axis_item;

namespace {

// Records what the model asks of the dialog's window. Questions are answered from a queue, so a
// test can script a different reply for each one, and the picker hands out its id whether or not
// it reports success.
class FakeMoveHost : public VmMoveAxisHost {
public:
    std::vector<std::pair<unsigned, long>> posted;
    int redraws = 0, messagePanes = 0, axisListRepaints = 0;
    // The selection starts at -2 because -1 is a value the model really reports, for an axis
    // without components. A test can thus tell "nothing selected" from "never called".
    int componentRows = -1, componentSelection = -2;
    std::vector<std::wstring> questions;
    std::vector<bool> answers; // popped from the front; No when empty
    long pick = 0;
    bool pickOk = false;
    int closes = 0;

    void PostToOwner(unsigned message, long wParam) override { posted.push_back({message, wParam}); }
    void RedrawViews() override { ++redraws; }
    void RefreshMessagePane() override { ++messagePanes; }
    void InvalidateAxisList() override { ++axisListRepaints; }
    void ShowComponentRows(int rows, int select) override {
        componentRows = rows;
        componentSelection = select;
    }
    bool AskYesNo(const std::wstring& text) override {
        questions.push_back(text);
        if (answers.empty()) return false;
        const bool a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    bool PickComponent(long& id) override {
        id = pick;
        return pickOk;
    }
    void CloseByOwner() override { ++closes; }
};

class VmMoveAxisModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.BuildAxes();
        // Axis 0 gets two components and axis 3 one. The selection tests count on axis 2 having
        // none, so a component added there would break them.
        kernel.axisComps[0] = {FakeDlgKernel::Comp(L"Saddle", 4, {1, 2, 3}),
                               FakeDlgKernel::Comp(L"Table", 5, {0, 0, 0})};
        kernel.axisComps[3] = {FakeDlgKernel::Comp(L"Rotary", 7, {0.5, -1.25, 9})};
    }
    // Opens the dialog and then clears the posts and counters that opening itself caused, so a
    // test can expect exact counts for the action that follows. The kernel's records and the
    // host's component rows are left as opening set them.
    VmMoveAxisModel& Opened() {
        model.Open();
        host.posted.clear();
        host.redraws = host.messagePanes = host.axisListRepaints = 0;
        return model;
    }
    // Gives a reference into the model's own items. Tests write a new value through it and then
    // call ApplyPropertyChange, the same two steps a grid edit needs: the model sends what the
    // item holds, not a value passed along.
    VmAxisGridItem& Item(int code) { return model.Items()[model.IndexOf(code)]; }

    FakeDlgKernel kernel;
    FakeMoveHost host;
    // Stays below kernel and host, since members are built in order of declaration and the model
    // is handed both. The text becomes the start of each limit question, as in "Limit? [2]".
    VmMoveAxisModel model{kernel, host, L"Limit?"};
};

TEST_F(VmMoveAxisModelTest, OpeningReadsAxesComponentsAndGrid) {
    model.Open();
    EXPECT_EQ(model.AxisRows(), 15);
    EXPECT_EQ(model.Commanded()[1], 20.0);
    EXPECT_EQ(model.Commanded()[3], 45.0);
    EXPECT_EQ(model.CurrentAxis(), 0);
    ASSERT_EQ(model.ComponentRows(), 2);
    EXPECT_EQ(host.componentRows, 2);
    EXPECT_EQ(host.componentSelection, 0);
    // Opening selects the first component of axis 0 and posts its id, 4 for the saddle, rather
    // than its row.
    EXPECT_EQ(host.posted, (std::vector<std::pair<unsigned, long>>{{6025, 4}}));
    EXPECT_EQ(kernel.shownAxes, std::vector<long>{0});
    EXPECT_EQ(model.LinearStep(), 1.0);
    EXPECT_EQ(model.RotaryStep(), 5.0);
    EXPECT_EQ(Item(item::kDirection).text, L"+X_AXIS");
    EXPECT_EQ(Item(item::kName).text, L"X");
    EXPECT_EQ(Item(item::kUpper).real, 100.0);
    EXPECT_EQ(Item(item::kLower).real, -100.0);
    EXPECT_TRUE(Item(item::kLimitOn).on);
    EXPECT_EQ(Item(item::kLinearStep).real, 1.0);
    for (int code : {item::kLimitOn, item::kUpper, item::kLower, item::kLimitGroup})
        EXPECT_TRUE(Item(code).enabled) << code;
    // The limit items' group and their parent group.
    EXPECT_EQ(model.Items()[model.IndexOf(item::kUpper)].parent, model.IndexOf(item::kLimitGroup));
    EXPECT_EQ(model.Items()[model.IndexOf(item::kValueB)].parent, model.IndexOf(item::kValueGroup));
}

TEST_F(VmMoveAxisModelTest, LimitsFromTheMachineDefinitionDisableTheLimitItems) {
    kernel.limitByMch = true;
    model.Open();
    for (int code : {item::kLimitOn, item::kUpper, item::kLower, item::kLimitGroup})
        EXPECT_FALSE(Item(code).enabled) << code;
    EXPECT_TRUE(Item(item::kName).enabled);
}

TEST_F(VmMoveAxisModelTest, FailedAxisListGivesNoRowsAndZeroValues) {
    kernel.axisListResult = -1;
    model.Open();
    EXPECT_EQ(model.AxisRows(), 0);
    // The fake has 45 for this axis, as the opening test shows; a failed list must give 0 and not
    // a leftover value.
    EXPECT_EQ(model.Commanded()[3], 0.0);
    // With no rows even cell 0/0 is out of range, and asking for it gives an empty cell.
    EXPECT_TRUE(model.AxisCell(0, 0).text.empty());
}

TEST_F(VmMoveAxisModelTest, AxisCells) {
    Opened();
    // Rows count from 0 but the first column shows the number from 1. Row 5 is a slot without an
    // axis: its name can be edited, while its value cell is blank and locked, unlike the value of
    // row 3.
    const struct {
        int row, column;
        const wchar_t* text;
        int align;
        bool editable;
    } cases[] = {
        {0, 0, L"1", 2, false},       {0, 1, L"X", 0, true},       {0, 2, L"+X_AXIS", 2, false},
        {3, 2, L"-C_AXIS", 2, false}, {3, 3, L"45.000", 2, true},  {5, 0, L"6", 2, false},
        {5, 1, L"spare", 0, true},    {5, 2, L"NoMove", 2, false}, {5, 3, L"", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "/" + std::to_string(c.column));
        const VmMoveAxisCell cell = model.AxisCell(c.row, c.column);
        EXPECT_EQ(cell.text, c.text);
        EXPECT_EQ(cell.align, c.align);
        EXPECT_EQ(cell.editable, c.editable);
    }
    const VmMoveAxisCell comp = model.ComponentCell(0, 2);
    // Column 2 is the y position, 2 in {1, 2, 3}. Component positions show four decimals where
    // axis values show three.
    EXPECT_EQ(comp.text, L"2.0000");
    EXPECT_TRUE(comp.editable);
    EXPECT_EQ(model.ComponentCell(1, 0).text, L"Table");
}

TEST_F(VmMoveAxisModelTest, TypedValueIsRoundedAndAllAxesAreSent) {
    Opened();
    model.EndAxisEdit(1, 3, L"12.34567");
    ASSERT_EQ(kernel.moves.size(), 1u);
    const auto& sent = kernel.moves[0];
    // The typed 12.34567 is rounded to the three decimals of the list before it is sent, so the
    // kernel and the list agree on 12.346. The other entries carry the present values of their
    // axes, because one move sets all fifteen.
    EXPECT_DOUBLE_EQ(sent[1], 12.346);
    EXPECT_EQ(sent[0], 10.0);
    EXPECT_EQ(sent[2], 30.0);
    EXPECT_EQ(sent[3], 45.0);
    EXPECT_EQ(model.CurrentAxis(), 0) << "a value edit does not change the current axis";
    EXPECT_EQ(host.posted, (std::vector<std::pair<unsigned, long>>{{6027, 0}}));
    EXPECT_EQ(host.redraws, 1);
    EXPECT_EQ(host.messagePanes, 1);
    EXPECT_GE(host.axisListRepaints, 1);
    EXPECT_EQ(model.AxisCell(1, 3).text, L"12.346") << "the list shows the kernel's new value";

    // A slot without an axis takes no value.
    model.EndAxisEdit(5, 3, L"3");
    EXPECT_EQ(kernel.moves.size(), 1u);
}

TEST_F(VmMoveAxisModelTest, ValuesOfAnyMagnitudeAreShownWhole) {
    Opened();
    // Far longer than a short text buffer holds: each cell must still read back as its value.
    for (const double value : {1e80, -1.7976931348623157e308}) {
        SCOPED_TRACE(value);
        // to_wstring writes the number in fixed notation with every digit, more than 300 for the
        // second value, so the edit has to read a long text as well as show one.
        model.EndAxisEdit(1, 3, std::to_wstring(value));
        ASSERT_FALSE(kernel.moves.empty());
        // The value must survive the rounding to three decimals unchanged. Multiplying the second
        // one by 1000 would overflow to infinity, so numbers of this size can't simply be scaled
        // and divided back.
        EXPECT_EQ(kernel.moves.back()[1], value);
        const std::wstring shown = model.AxisCell(1, 3).text;
        EXPECT_EQ(std::wcstod(shown.c_str(), nullptr), value) << std::string(shown.begin(), shown.end());
        EXPECT_EQ(shown.substr(shown.size() - 4), L".000");

        model.EndComponentEdit(0, 1, std::to_wstring(value));
        ASSERT_FALSE(kernel.compSets.empty());
        EXPECT_EQ(kernel.compSets.back().second.position.x, value);
        const std::wstring position = model.ComponentCell(0, 1).text;
        EXPECT_EQ(std::wcstod(position.c_str(), nullptr), value);
        EXPECT_EQ(position.substr(position.size() - 5), L".0000");
    }
}

TEST_F(VmMoveAxisModelTest, ButtonsMoveFromTheKernelsCurrentValues) {
    const struct {
        const char* what;
        int axis;
        int button; // -1 minus, 1 plus, 0 zero
        double expected;
    } cases[] = {
        {"plus on a linear axis moves by the linear step", 1, 1, 21.0},
        {"plus on a rotary axis moves by the rotary step", 3, 1, 50.0},
        {"minus on a rotary axis", 3, -1, 40.0},
        {"minus on a linear axis", 2, -1, 29.0},
        {"zero", 0, 0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case moves an axis in the shared fake kernel, so the axes are rebuilt and the old
        // moves dropped. Without this the rotary "minus" case would start from the 50 left by
        // "plus" and not from 45.
        kernel.BuildAxes();
        kernel.moves.clear();
        Opened();
        model.SelectAxis(c.axis);
        // Moved elsewhere (the pane's jog) after the dialog opened.
        kernel.axes.values[6] = 7.5;
        if (c.button == 0)
            model.MoveCurrentToZero();
        else
            model.Step(c.button);
        ASSERT_EQ(kernel.moves.size(), 1u);
        EXPECT_DOUBLE_EQ(kernel.moves[0][c.axis], c.expected);
        // A move carries all fifteen values. If the model sent those it read on opening, stepping
        // one axis would drive axis 6 back to its old place; the 7.5 shows that the values are
        // read again before each move.
        EXPECT_EQ(kernel.moves[0][6], 7.5) << "the other axes stay where the kernel has them";
        EXPECT_EQ(host.messagePanes, 1);
    }
}

TEST_F(VmMoveAxisModelTest, ButtonsDoNothingOnASlotWithoutAnAxis) {
    Opened();
    // Row 5 is the slot whose direction reads "NoMove" in the cell test. It can be selected like
    // any other row, so the buttons themselves have to check for an axis.
    model.SelectAxis(5);
    model.Step(1);
    model.Step(-1);
    model.MoveCurrentToZero();
    EXPECT_TRUE(kernel.moves.empty());
}

TEST_F(VmMoveAxisModelTest, AllToZeroSendsFifteenZerosWithoutMessagePane) {
    Opened();
    model.MoveAllToZero();
    ASSERT_EQ(kernel.moves.size(), 1u);
    // The slots without an axis get a zero too. Unlike a single step or a typed value, this move
    // leaves the message pane alone.
    EXPECT_EQ(kernel.moves[0], (std::array<double, 15>{}));
    EXPECT_EQ(host.messagePanes, 0);
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6027, 0}));
}

TEST_F(VmMoveAxisModelTest, ClosingAsksAboutEachInvalidLimit) {
    // Equal limits count as invalid just as reversed ones do: 5 and 5 here, 9 and 3 for axis 4.
    // The question numbers the axes from 1, so indices 1 and 4 appear as [2] and [5].
    kernel.axisProps[1].minimum = kernel.axisProps[1].maximum = 5;
    kernel.axisProps[4].limitCheck = 1;
    kernel.axisProps[4].minimum = 9;
    kernel.axisProps[4].maximum = 3;
    // Limit off: never questioned.
    kernel.axisProps[2].limitCheck = 0;
    kernel.axisProps[2].minimum = 50;
    // Unreadable: skipped.
    kernel.axisProps[3].minimum = 500;
    kernel.propertyFails = {3};
    Opened();

    // No answers are queued, so both questions get No, and No lets the closing go on.
    EXPECT_TRUE(model.Close());
    EXPECT_EQ(host.questions, (std::vector<std::wstring>{L"Limit? [2]", L"Limit? [5]"}));
    EXPECT_EQ(host.closes, 1);

    host.questions.clear();
    // Yes to the first question ends the check at once: axis 5 is not asked about and Close
    // returns false.
    host.answers = {true};
    EXPECT_FALSE(model.Close());
    EXPECT_EQ(host.questions, std::vector<std::wstring>{L"Limit? [2]"});
    EXPECT_EQ(host.closes, 1) << "Yes keeps the dialog open";
}

TEST_F(VmMoveAxisModelTest, GridChangesReachTheKernelAsText) {
    Opened();
    // The cases share one model and run in this order. The refused direction comes after the valid
    // one, so the last check can show that "+A_AXIS" is still in place, and the name case supplies
    // the X1 checked beside it.
    const struct {
        const char* what;
        int code;
        std::function<void(VmAxisGridItem&)> set;
        const wchar_t* sent;
    } cases[] = {
        {"direction by its code", item::kDirection, [](auto& i) { i.text = L"+A_AXIS"; }, L"7"},
        {"unknown direction", item::kDirection, [](auto& i) { i.text = L"sideways"; }, L"-1"},
        {"limit on", item::kLimitOn, [](auto& i) { i.on = true; }, L"-1"},
        {"limit off", item::kLimitOn, [](auto& i) { i.on = false; }, L"0"},
        {"upper limit", item::kUpper, [](auto& i) { i.real = 250.5; }, L"250.5"},
        {"name", item::kName, [](auto& i) { i.text = L"X1"; }, L"X1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kernel.axisSets.clear();
        c.set(Item(c.code));
        model.ApplyPropertyChange(model.IndexOf(c.code));
        ASSERT_EQ(kernel.axisSets.size(), 1u);
        // Each change goes out as the current axis, the item's code and a text. A switch is sent
        // as -1 or 0, and a direction as its code in the direction table, or -1 if the name is not
        // found there.
        EXPECT_EQ(kernel.axisSets[0], std::make_tuple(0L, static_cast<long>(c.code), std::wstring(c.sent)));
    }
    EXPECT_EQ(model.AxisCell(0, 1).text, L"X1") << "the axis list shows the new name";
    EXPECT_EQ(model.AxisCell(0, 2).text, L"+A_AXIS") << "the kernel kept code 7 and ignored -1";
}

TEST_F(VmMoveAxisModelTest, GroupAppliesItsItemsUntilARefusal) {
    Opened();
    Item(item::kUpper).real = 10;
    Item(item::kLower).real = -10;
    model.ApplyPropertyChange(model.IndexOf(item::kLimitGroup));
    // Applying the group sends its two limits, upper before lower. The limit switch is not sent
    // with them.
    ASSERT_EQ(kernel.axisSets.size(), 2u);
    EXPECT_EQ(std::get<1>(kernel.axisSets[0]), item::kUpper);
    EXPECT_EQ(std::get<1>(kernel.axisSets[1]), item::kLower);

    kernel.axisSets.clear();
    kernel.result["set axis 302"] = -200;
    // The kernel's refusal code comes back to the caller unchanged.
    EXPECT_EQ(model.ApplyPropertyChange(model.IndexOf(item::kLimitGroup)), -200);
    EXPECT_EQ(kernel.axisSets.size(), 1u) << "the first refusal ends the walk";
}

TEST_F(VmMoveAxisModelTest, JogStepItemsChangeTheSteps) {
    Opened();
    Item(item::kLinearStep).real = 0.25;
    model.ApplyPropertyChange(model.IndexOf(item::kLinearStep));
    ASSERT_EQ(kernel.setVm.size(), 1u);
    // The jog step is not a property of an axis, so it goes out through a different kernel call
    // and no axis set is recorded. The next step uses it at once: 10 plus 0.25 gives 10.25.
    EXPECT_EQ(kernel.setVm[0], (std::pair<long, std::wstring>{104, L"0.25"}));
    EXPECT_TRUE(kernel.axisSets.empty());
    model.Step(1);
    EXPECT_DOUBLE_EQ(kernel.moves.back()[0], 10.25);
    // A refreshed grid keeps what the user typed.
    model.SelectAxis(1);
    EXPECT_EQ(Item(item::kLinearStep).real, 0.25);
}

TEST_F(VmMoveAxisModelTest, SelectingAnAxisShowsItsPropertiesAndComponents) {
    Opened();
    // The key handler is given the row the key was pressed on and moves to its neighbour, here up
    // from 3 to 2. At the last row there is no neighbour below, so the selection stays.
    model.OnAxisKey(3, true);
    EXPECT_EQ(model.CurrentAxis(), 2);
    EXPECT_EQ(Item(item::kName).text, L"Z");
    EXPECT_EQ(host.componentRows, 0);
    // Z has no components, so nothing is selected and the posted id is 0.
    EXPECT_EQ(host.componentSelection, -1);
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 0}));
    EXPECT_EQ(kernel.shownAxes.back(), 2);

    model.SelectAxis(14);
    model.OnAxisKey(14, false);
    EXPECT_EQ(model.CurrentAxis(), 14) << "down on the last row changes nothing";

    // A failed read keeps the previous values.
    model.SelectAxis(2);
    kernel.propertyFails = {3};
    model.SelectAxis(3);
    // Only the property read fails. The component list is read separately and already belongs to
    // axis 3, while the grid still shows the name of axis 2.
    EXPECT_EQ(model.ComponentRows(), 1);
    EXPECT_EQ(Item(item::kName).text, L"Z");
}

TEST_F(VmMoveAxisModelTest, NameEditSelectsThatRow) {
    Opened();
    model.EndAxisEdit(2, 1, L"Zeta");
    ASSERT_EQ(kernel.axisSets.size(), 1u);
    EXPECT_EQ(kernel.axisSets[0], std::make_tuple(2L, 307L, std::wstring(L"Zeta")));
    // Editing a name makes its row current, whereas editing a value does not. The name goes to
    // axis 2, the edited row, although axis 0 was current before.
    EXPECT_EQ(model.CurrentAxis(), 2);
    EXPECT_EQ(model.AxisCell(2, 1).text, L"Zeta");
}

TEST_F(VmMoveAxisModelTest, ComponentsAreEditedAddedAndRemoved) {
    Opened();
    model.EndComponentEdit(0, 2, L"-4.5");
    ASSERT_EQ(kernel.compSets.size(), 1u);
    EXPECT_EQ(kernel.compSets[0].first, 0);
    EXPECT_EQ(kernel.compSets[0].second.id, 4);
    // The whole component is sent even when one coordinate changes, so its id and x must come
    // along untouched.
    EXPECT_EQ(kernel.compSets[0].second.position.x, 1.0);
    EXPECT_EQ(kernel.compSets[0].second.position.y, -4.5);

    model.OnComponentClick(1);
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 5}));

    host.pick = 9;
    model.AddComponent();
    EXPECT_EQ(kernel.compSets.size(), 1u) << "a cancelled picker adds nothing";
    host.pickOk = true;
    model.AddComponent();
    ASSERT_EQ(kernel.compSets.size(), 2u);
    EXPECT_EQ(kernel.compSets[1].second.id, 9);
    // A picked component is sent with its id and an empty name.
    EXPECT_EQ(kernel.compSets[1].second.name[0], L'\0');
    EXPECT_EQ(model.ComponentRows(), 3);

    // Row -1 means that no row is selected. A real row is translated into the axis and the
    // component's id before deleting; once the saddle is gone, the table moves up to row 0 and its
    // id 5 is posted.
    model.RemoveComponent(-1);
    EXPECT_TRUE(kernel.compDeletes.empty());
    model.RemoveComponent(0);
    EXPECT_EQ(kernel.compDeletes, (std::vector<std::pair<long, long>>{{0, 4}}));
    EXPECT_EQ(model.ComponentRows(), 2);
    EXPECT_EQ(host.posted.back(), (std::pair<unsigned, long>{6025, 5}));
}

TEST(VmMoveDirCtrlTest, TableNamesAndCodes) {
    FakeDlgKernel kernel;
    const CVmMoveDirCtrl dirs(kernel);
    // Thirteen entries make 12 the last valid index, so GetName(13) is just past the end and gives
    // an empty name. Searching by name respects case and gives -1 when nothing matches.
    ASSERT_EQ(dirs.m_count, 13);
    EXPECT_EQ(dirs.m_codes.size(), 13u);
    EXPECT_EQ(dirs.m_rotary[6], 0);
    EXPECT_EQ(dirs.m_rotary[7], 1);
    EXPECT_EQ(dirs.GetName(4), L"-Y_AXIS");
    EXPECT_EQ(dirs.GetName(13), L"");
    EXPECT_EQ(dirs.CodeOf(L"+A_AXIS"), 7);
    EXPECT_EQ(dirs.CodeOf(L"+a_axis"), -1);

    FakeVmKernel without; // its direction table call fails
    EXPECT_EQ(CVmMoveDirCtrl(without).m_count, 0);
}

TEST(VmMoveAxisRenderTest, SwitchesTheOptionOnKeepingTheOthers) {
    FakeVmKernel kernel;
    EXPECT_EQ(VmMoveAxisRenderOn(kernel, 0x11), 0x15);
    // The bit is already set, so the word stays the same, yet it is still passed to the kernel.
    EXPECT_EQ(VmMoveAxisRenderOn(kernel, 0x4), 0x4);
    EXPECT_EQ(kernel.renders, (std::vector<long>{0x15, 0x4}));
}

} // namespace

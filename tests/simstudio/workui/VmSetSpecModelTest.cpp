// The set-spec list and the set-spec dialog's logic over a fake model and preview.
#include "simstudio/workui/VmSetSpecListModel.h"
#include "simstudio/workui/VmSetSpecModel.h"

#include "VmDlgFakes.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vmfake;

namespace {

using Lines = std::vector<std::string>;

// Covers two models that work together: one keeps the list of set-spec records, the other edits a
// single record. The list reads the kernel's records on Open, passes one to the host for editing,
// and on Ok replaces the kernel's set if something changed and no two rows clash. The record model
// moves between one point and a circle of points and redraws the preview after changes. The fake
// kernel logs preview and write calls as short texts, so the tests can compare their exact order.
tagGUIVmSetSpecInfo Spec(int isWork, int unit, int group, int comp) {
    tagGUIVmSetSpecInfo r{};
    r.isWork = isWork;
    r.groupNo = unit;
    r.groupIndex = group;
    r.ownerComp = comp;
    r.pointCount = 1;
    r.pointUsed[0] = 1;
    return r;
}

class FakeListHost : public VmSetSpecListHost {
public:
    int view = 6;
    int fits = 0, stops = 0;
    std::vector<std::uint32_t> messages;
    std::vector<tagGUIVmSetSpecInfo> edited; // what the set-spec dialog was given
    bool editOk = true;
    // Stands in for what the user does in the record dialog; left empty, an accepted record comes
    // back unchanged.
    std::function<void(tagGUIVmSetSpecInfo&)> edit;
    int PreviewView() const override { return view; }
    void FitPreview() override { ++fits; }
    void StopPreviewRedraw() override { ++stops; }
    void ShowMessage(std::uint32_t id) override { messages.push_back(id); }
    bool EditRecord(tagGUIVmSetSpecInfo& record) override {
        // Logged before the edit runs, so edited holds what the list passed in, not the result.
        edited.push_back(record);
        if (editOk && edit) edit(record);
        return editOk;
    }
};

class VmSetSpecListModelTest : public ::testing::Test {
protected:
    // Keys are the isWork flag and the unit. The records are added in a different order from the
    // one the rows must have: work first, then the tools by unit.
    void SetUp() override {
        kernel.Add(2, L"Table", 0);
        kernel.Add(5, L"Spindle", 0);
        kernel.Add(6, L"Turret", 0);
        kernel.specs[{0, 3}] = Spec(0, 3, 2, 5);
        kernel.specs[{1, 0}] = Spec(1, 0, 1, 2);
        kernel.specs[{0, 0}] = Spec(0, 0, 3, 6);
    }
    FakeDlgKernel kernel;
    FakeListHost host;
    VmSetSpecListModel model{kernel, host, L"Work", L"Tool"};
};

TEST_F(VmSetSpecListModelTest, RowsInUnitOrderWithTheirCells) {
    model.Open();
    ASSERT_EQ(model.Rows(), 3);
    EXPECT_TRUE(model.EditEnabled());
    // Units are stored from 0 and shown from 1, so unit 3 reads "TUD 4". A work row has an empty
    // unit cell.
    const struct {
        int row, column;
        const wchar_t* text;
    } cases[] = {{0, 0, L"Work"},  {0, 1, L""},       {0, 2, L"Table"}, {1, 0, L"Tool"},
                 {1, 1, L"TUD 1"}, {1, 2, L"Turret"}, {2, 1, L"TUD 4"}, {2, 2, L"Spindle"}};
    for (const auto& c : cases)
        EXPECT_EQ(model.Cell(c.row, c.column), c.text) << c.row << "/" << c.column;
    // Opening selects row 0 and previews its component at once: view 6, component 2.
    EXPECT_EQ(kernel.previewCalls, Lines{"facet 6 0 2"});
    EXPECT_EQ(model.Selection(), 0);
    model.OnRowClick(2);
    EXPECT_EQ(kernel.previewCalls.back(), "facet 6 0 5");
}

TEST_F(VmSetSpecListModelTest, OkWithoutChangesWritesNothing) {
    model.Open();
    EXPECT_TRUE(model.Ok());
    // An untouched list skips even the init and term calls, while the preview is still ended.
    EXPECT_TRUE(kernel.specCalls.empty());
    EXPECT_EQ(kernel.previewCalls.back(), "term 6 16");
}

TEST_F(VmSetSpecListModelTest, EmptyModelAndRemovingTheLastRow) {
    kernel.specs.clear();
    kernel.specs[{0, 1}] = Spec(0, 1, 4, 5);
    model.Open();
    ASSERT_EQ(model.Rows(), 1);
    // Removing with no selection is ignored.
    model.Remove(-1);
    EXPECT_EQ(model.Rows(), 1);
    model.Remove(0);
    EXPECT_EQ(model.Rows(), 0);
    EXPECT_FALSE(model.EditEnabled());
    EXPECT_EQ(model.Selection(), -1);
    EXPECT_EQ(kernel.previewCalls.back(), "facet 6 0 0") << "the preview is told component 0";
    EXPECT_TRUE(model.Ok());
    // The init and term pair without a set between them is how an emptied list reaches the kernel,
    // unlike an unchanged list, which makes no calls at all.
    EXPECT_EQ(kernel.specCalls, (Lines{"init", "term"})) << "a removal replaces the set-specs with none";
}

TEST_F(VmSetSpecListModelTest, AddEditAndRemoveReplaceTheKernelsSetSpecsOnOk) {
    model.Open();
    // Unit 7 and group 9 are used by no other row, so the added record raises no clash when Ok
    // checks the list.
    host.edit = [](tagGUIVmSetSpecInfo& r) {
        r.ownerComp = 6;
        r.groupNo = 7;
        r.groupIndex = 9;
    };
    model.Add();
    ASSERT_EQ(host.edited.size(), 1u);
    EXPECT_EQ(host.edited[0].isWork, 0) << "a new record is a tool set-spec";
    EXPECT_EQ(host.edited[0].pointUsed[0], 1);
    EXPECT_EQ(host.edited[0].ownerComp, 0);
    ASSERT_EQ(model.Rows(), 4);
    EXPECT_EQ(model.Cell(3, 1), L"TUD 8");

    host.edit = [](tagGUIVmSetSpecInfo& r) { r.ownerComp = 2; };
    model.Edit(-1);
    EXPECT_EQ(host.edited.back().groupIndex, 1) << "no selection edits row 0";
    // The edit function is still set, but the fake runs it only for an accepted dialog, so row 2
    // must stay as it is.
    host.editOk = false;
    model.Edit(2);
    EXPECT_EQ(model.Cell(2, 2), L"Spindle") << "a cancelled edit keeps the record";

    // Takes out the tool on unit 0. That leaves the work row, unit 3 and the added unit 7, written
    // in this row order below.
    model.Remove(1);
    EXPECT_EQ(model.Selection(), 0);
    EXPECT_TRUE(model.Ok());
    EXPECT_EQ(kernel.specCalls, (Lines{"init", "set", "set", "set", "term"}));
    ASSERT_EQ(kernel.specWrites.size(), 3u);
    EXPECT_EQ(kernel.specWrites[0].isWork, 1);
    EXPECT_EQ(kernel.specWrites[1].groupNo, 3);
    EXPECT_EQ(kernel.specWrites[2].groupNo, 7);
}

TEST_F(VmSetSpecListModelTest, DuplicatesKeepTheDialogOpen) {
    // Each added record clashes in one way only. The first repeats tool unit 3 but has its own
    // group 8; the second has a free unit 5 but uses group 1, which belongs to the work row.
    const struct {
        const char* what;
        tagGUIVmSetSpecInfo added;
        std::uint32_t message;
    } cases[] = {{"two rows for tool unit 4", Spec(0, 3, 8, 6), 40097},
                 {"a work and a tool on one group", Spec(0, 5, 1, 6), 40098}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new list for each case reads the kernel's three records again, so the row added in the
        // case before is gone.
        VmSetSpecListModel list(kernel, host, L"Work", L"Tool");
        list.Open();
        host.edit = [&](tagGUIVmSetSpecInfo& r) { r = c.added; };
        list.Add();
        // Emptied after Add, so that what is compared comes from Ok alone.
        host.messages.clear();
        kernel.specCalls.clear();
        EXPECT_FALSE(list.Ok());
        EXPECT_EQ(host.messages, std::vector<std::uint32_t>{c.message});
        // The check runs before the first write, so a refused list leaves the kernel's set-specs
        // untouched.
        EXPECT_TRUE(kernel.specCalls.empty());
    }
}

class FakeSpecHost : public VmSetSpecHost {
public:
    int view = 7;
    int repaints = 0, fits = 0, stops = 0;
    std::vector<std::uint32_t> errors;
    bool answer = true;
    bool countOk = true;
    int count = 6;
    // The value -1 stays until the model asks, which tells a proposed count from no question at
    // all.
    int offeredCount = -1;
    // Zero makes the picker report a cancel; a test sets a component id to accept.
    long pickId = 0;
    long pickInitial = -99;
    int PreviewView() const override { return view; }
    void FitPreview() override { ++fits; }
    void StopPreviewRedraw() override { ++stops; }
    void Repaint() override { ++repaints; }
    // Writes the id and the text even on a cancel, so the model has to go by the result before
    // using either.
    bool PickComponent(long initial, long& id, std::wstring& text) override {
        pickInitial = initial;
        id = pickId;
        text = L"Picked";
        return pickId != 0;
    }
    void ShowError(std::uint32_t id) override { errors.push_back(id); }
    bool AskYesNo(std::uint32_t) override { return answer; }
    // The number comes in as the model's proposal, which is logged, and goes out as the user's
    // count.
    bool AskDivisionCount(int& n) override {
        offeredCount = n;
        n = count;
        return countOk;
    }
};

class VmSetSpecModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.Add(5, L"Spindle", 0);
        // Places component 5 in group 4, the group number the record must take over when this
        // component is chosen.
        kernel.compGroups[5] = 4;
    }
    FakeDlgKernel kernel;
    FakeSpecHost host;
    VmSetSpecModel model{kernel, host, 3};
};

TEST_F(VmSetSpecModelTest, ASinglePointToolSetSpecOpensOnItsPoint) {
    tagGUIVmSetSpecInfo r = Spec(0, 2, 4, 5);
    r.pointPos[0] = {1, 2, 3};
    model.SetRecord(r);
    model.Open();
    EXPECT_EQ(model.ComponentName(), L"Spindle");
    EXPECT_EQ(model.ToolUnitPosition(), 2);
    const VmSetSpecControls& c = model.Controls();
    EXPECT_TRUE(c.toolChecked);
    EXPECT_TRUE(c.singleChecked);
    EXPECT_TRUE(c.pointModeEnabled);
    EXPECT_TRUE(c.singlePageShown);
    EXPECT_FALSE(c.rotationPageShown);
    // The whole sequence matters: the component is drawn first, and the old points are destroyed
    // before the point is placed again and coloured.
    EXPECT_EQ(kernel.previewCalls, (Lines{"facet 7 0 5", "colour 7 0 white", "colour 7 0 red", "destroy 7 -1",
                                          "point 7 0 P 1 2 3", "colour 7 0 white", "colour 7 0 red"}));
    EXPECT_EQ(model.SinglePointTexts(), (std::array<std::wstring, 3>{L"1.000", L"2.000", L"3.000"}));

    // Control 1843 holds the y value. The text is parsed into the record and the point is drawn
    // again with x and z unchanged.
    model.OnSingleCommitted(1843, L"-7.5");
    EXPECT_EQ(model.Record().pointPos[0].y, -7.5);
    EXPECT_EQ(kernel.previewCalls.back(), "point 7 0 P 1 -7.5 3");
}

TEST_F(VmSetSpecModelTest, PointsOfAnyMagnitudeAreShownWhole) {
    tagGUIVmSetSpecInfo r = Spec(0, 2, 4, 5);
    // The second value needs 309 digits before the decimal point, far more than usual coordinates,
    // and all three must still end in three decimals.
    r.pointPos[0] = {1e80, -1.7976931348623157e308, 2};
    model.SetRecord(r);
    model.Open();
    const std::array<std::wstring, 3> texts = model.SinglePointTexts();
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const double expected = i == 0 ? 1e80 : i == 1 ? -1.7976931348623157e308 : 2;
        EXPECT_EQ(std::wcstod(texts[i].c_str(), nullptr), expected);
        EXPECT_EQ(texts[i].substr(texts[i].size() - 4), L".000");
    }
}

TEST_F(VmSetSpecModelTest, AWorkSetSpecHasOnePointAndKeepsItsUnit) {
    tagGUIVmSetSpecInfo r = Spec(0, 0, 4, 5);
    // A rotation record with all 64 points, so that the switch to work has a mode and a count to
    // undo.
    r.axisMode = 1;
    r.pointCount = 64;
    model.SetRecord(r);
    model.Open();
    EXPECT_TRUE(model.Controls().rotationChecked);
    // A work set-spec is limited to one point, so this also leaves rotation mode, cuts the count
    // to 1 and locks the choice of mode.
    model.OnWorkRadio();
    EXPECT_EQ(model.Record().isWork, 1);
    EXPECT_EQ(model.Record().pointCount, 1);
    EXPECT_TRUE(model.Controls().singleChecked);
    EXPECT_FALSE(model.Controls().pointModeEnabled);
    EXPECT_TRUE(model.Controls().workUnitEnabled);
    EXPECT_FALSE(model.Controls().toolUnitEnabled);
    // The first argument is the tool unit and the second the work unit. The 5 must be ignored
    // here, since the record is now a work set-spec.
    ASSERT_TRUE(model.Ok(5, model.WorkUnitPosition()));
    EXPECT_EQ(model.Record().groupNo, 0) << "the hidden work-unit box stays on the first unit";
    EXPECT_EQ(kernel.previewCalls.back(), "term 7 16");
}

TEST_F(VmSetSpecModelTest, OkNeedsAComponentAndMovesTheReferencePointToPointZero) {
    tagGUIVmSetSpecInfo r = Spec(0, 1, 0, 0);
    // The reference is point 3 of five used points while the record is in single-point mode, so Ok
    // has to reduce it to one.
    r.basePoint = 3;
    r.pointCount = 5;
    for (int i = 0; i < 5; ++i)
        r.pointUsed[i] = 1;
    r.pointPos[3] = {30, 31, 32};
    r.pointDir[3] = {0, 0, -1};
    model.SetRecord(r);
    model.Open();
    // No owner component has been chosen yet, which Ok refuses with message 40095 before it stores
    // anything.
    EXPECT_FALSE(model.Ok(1, 0));
    EXPECT_EQ(host.errors, std::vector<std::uint32_t>{40095});

    model.ChooseComponent();
    EXPECT_EQ(host.pickInitial, 0);
    EXPECT_EQ(model.Record().ownerComp, 0) << "a cancelled picker changes nothing";
    host.pickId = 5;
    model.ChooseComponent();
    EXPECT_EQ(model.ComponentName(), L"Picked");
    EXPECT_EQ(model.Record().ownerComp, 5);
    // The group is not picked by the user; it follows from the chosen component, here 4 for
    // component 5.
    EXPECT_EQ(model.Record().groupIndex, 4);
    EXPECT_EQ(kernel.previewCalls.back(), "facet 7 0 5");

    // Position and direction of point 3 move to point 0, which becomes the reference, and the
    // other used flags are cleared. The tool unit comes from the first argument, 6.
    ASSERT_TRUE(model.Ok(6, 0));
    const tagGUIVmSetSpecInfo& out = model.Record();
    EXPECT_EQ(out.groupNo, 6);
    EXPECT_EQ(out.pointCount, 1);
    EXPECT_EQ(out.basePoint, 0);
    EXPECT_EQ(out.pointPos[0].y, 31.0);
    EXPECT_EQ(out.pointDir[0].z, -1.0);
    EXPECT_EQ(out.pointUsed[1], 0);
    EXPECT_EQ(out.pointUsed[4], 0);
}

TEST_F(VmSetSpecModelTest, RotationShowsFlaggedPointsAndDividesTheCircle) {
    tagGUIVmSetSpecInfo r = Spec(0, 0, 4, 5);
    r.axisDirCode = 12;
    // Point 0 is already flagged by Spec, so together with this reference point the record has two
    // used points that are not neighbours.
    r.basePoint = 2;
    r.pointPos[2] = {50, 0, 10};
    r.pointUsed[2] = 1;
    model.SetRecord(r);
    model.Open();
    model.OnRotationRadio();
    // Rotation mode opens all 64 slots, but only flagged ones count as used, hence just 0 and 2.
    EXPECT_EQ(model.Record().pointCount, 64);
    EXPECT_TRUE(model.Controls().rotationPageShown);
    EXPECT_EQ(model.UsedPoints(), (std::vector<std::int32_t>{0, 2}));
    EXPECT_TRUE(model.RotationControlsEnabled());
    // The direction box lists the rotary directions and stands on -C.
    ASSERT_EQ(model.DirectionEntries().size(), 6u);
    // Direction code 12 from the record is matched to its entry; the selection is a position in
    // the list, not the code.
    EXPECT_EQ(model.DirectionEntries()[model.DirectionSelection()].name, L"-C_AXIS");
    EXPECT_EQ(model.ReferenceTexts()[0], L"50.000");

    kernel.previewCalls.clear();
    model.OnDivide();
    // The proposal is the number of points in use, not the 64 slots.
    EXPECT_EQ(host.offeredCount, 2);
    EXPECT_EQ(model.UsedPoints(), (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
    const tagGUIVmSetSpecInfo& out = model.Record();
    EXPECT_EQ(out.basePoint, 0);
    EXPECT_EQ(out.pointPos[0].x, 50.0) << "point 0 takes the former reference position";
    // Six points share 360 degrees, so point i stands at 60 times i, from 0 to 300.
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(out.pointAngle[i], 60.0 * i) << i;
    // One calculation with index -1 covers all the points, instead of one for each.
    EXPECT_EQ(kernel.calcIndexes, std::vector<long>{-1});
    EXPECT_EQ(kernel.previewCalls.front(), "destroy 7 -1");
    EXPECT_EQ(kernel.previewCalls[1], "point 7 0 P1 50 0 10");
    // The fake's calculation puts a point's angle in x, so 300 for the sixth point shows that
    // drawing happens after it. Point indexes count from 0, their labels from 1.
    EXPECT_EQ(kernel.previewCalls.back(), "point 7 5 P6 300 0 0");
    EXPECT_EQ(model.RotationRow(0).number, L"1");
    EXPECT_TRUE(model.RotationRow(0).reference);
    EXPECT_EQ(model.RotationRow(2).angle, L"120.000");
    EXPECT_FALSE(model.RotationRow(2).reference);

    model.OnRotationRowClick(3);
    EXPECT_EQ(model.CurrentPoint(), 3);
    EXPECT_EQ(kernel.previewCalls.back(), "colour 7 3 red");
}

TEST_F(VmSetSpecModelTest, DivisionOfAShortRecordAndRefusals) {
    tagGUIVmSetSpecInfo r = Spec(0, 0, 4, 5);
    r.axisMode = 1;
    // Only four slots, fewer than the six points the host answers with, so the division must stop
    // at the record's own count.
    r.pointCount = 4;
    model.SetRecord(r);
    model.Open();
    EXPECT_FALSE(model.RotationControlsEnabled()) << "one used point";
    // Answering no to the question leaves the single used point alone.
    host.answer = false;
    model.OnDivide();
    EXPECT_EQ(model.UsedPoints().size(), 1u);
    host.answer = true;
    model.OnDivide();
    EXPECT_EQ(model.UsedPoints(), (std::vector<std::int32_t>{0, 1, 2, 3})) << "only the record's four slots";
    EXPECT_TRUE(model.RotationControlsEnabled());
}

TEST_F(VmSetSpecModelTest, RotationEditsRecomputeThePoints) {
    tagGUIVmSetSpecInfo r = Spec(0, 0, 4, 5);
    r.axisMode = 1;
    r.pointCount = 64;
    r.pointUsed[1] = 1;
    r.pointAngle[1] = 90;
    model.SetRecord(r);
    model.Open();
    // Three triples: 1, 2, 3 go to axisCompPos, 10, 20, 30 to the reference point, which is point
    // 0 here, and 0, 0, 45 to axisValues.
    std::array<std::wstring, 9> texts{L"1", L"2", L"3", L"10", L"20", L"30", L"0", L"0", L"45"};
    const struct {
        int id;
        std::function<void()> check;
    } cases[] = {
        {1026, [&] { EXPECT_EQ(model.Record().pointPos[0].z, 30.0); }},
        {1023, [&] { EXPECT_EQ(model.Record().axisCompPos.y, 2.0); }},
        {1030, [&] { EXPECT_EQ(model.Record().axisValues.z, 45.0); }},
    };
    for (const auto& c : cases) {
        kernel.calcIndexes.clear();
        model.OnRotationCommitted(c.id, texts);
        c.check();
        EXPECT_EQ(kernel.calcIndexes, std::vector<long>{-1}) << c.id;
        // Point 1 keeps its angle of 90, which the fake's calculation writes to x, so this shows
        // that the other points were worked out again.
        EXPECT_EQ(model.Record().pointPos[1].x, 90.0);
    }
    kernel.calcIndexes.clear();
    // An id that belongs to none of these fields must not start a calculation.
    model.OnRotationCommitted(1031, texts);
    EXPECT_TRUE(kernel.calcIndexes.empty());
    model.OnDirectionChanged(9);
    EXPECT_EQ(model.Record().axisDirCode, 9);
    EXPECT_EQ(kernel.calcIndexes, std::vector<long>{-1});
}

TEST_F(VmSetSpecModelTest, IndexesFromTheRecordStayInsideItsPoints) {
    // A record whose reference index and point count lie outside its 64 points.
    tagGUIVmSetSpecInfo r = Spec(0, 0, 4, 5);
    r.axisMode = 1;
    r.basePoint = 99;
    r.pointCount = 500;
    // The last valid slot is used, because an index of 99 has to end up there and a count of 500
    // has to end at 64.
    r.pointUsed[63] = 1;
    r.pointPos[63] = {6, 3, 0};
    model.SetRecord(r);
    model.Open();
    EXPECT_EQ(model.UsedPoints(), (std::vector<std::int32_t>{0, 63}));
    // The reference 99 is limited to 63, and the current point starts on the reference.
    EXPECT_EQ(model.CurrentPoint(), 63);
    EXPECT_EQ(model.ReferenceTexts()[0], L"6.000");
    host.count = 3;
    // Reads the old reference position through the limited index: point 63 has x = 6, which moves
    // to point 0 before the three new points are set.
    model.OnDivide();
    EXPECT_EQ(model.Record().pointPos[0].x, 6.0) << "point 0 takes the reference point's place";
    EXPECT_EQ(model.UsedPoints(), (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(VmSetSpecCountTest, OnlyTwoToSixtyFour) {
    // Both limits with their neighbours outside, and text that is not a whole number. Spaces
    // around a number are accepted, other trailing characters are not.
    const struct {
        const wchar_t* text;
        bool ok;
        int count;
    } cases[] = {{L"6", true, 6},   {L" 64 ", true, 64}, {L"2", true, 2}, {L"1", false, 0},
                 {L"65", false, 0}, {L"6x", false, 0},   {L"", false, 0}, {L"3.5", false, 0}};
    for (const auto& c : cases) {
        int count = 0;
        EXPECT_EQ(VmSetSpecModel::ReadDivisionCount(c.text, count), c.ok) << c.count;
        // The count is compared only for accepted texts; after a refusal its value is left open.
        if (c.ok) {
            EXPECT_EQ(count, c.count);
        }
    }
}

} // namespace

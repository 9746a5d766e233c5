// The machine-model property grid's logic: values from the record, group visibility and the changes
// sent to a fake kernel.
#include "simstudio/workui/VmPropertyModel.h"

#include "VmFakes.h"

#include <gtest/gtest.h>

#include <cwchar>

using namespace vmfake;

namespace {

// Checks how a property grid model turns a component record and machine values into items, shows
// or hides its groups, and sends edits on. The fixture builds the groups, ShowComponent loads a
// record, and the tests edit items in place before calling ApplyItemChange. The fake kernel logs
// component edits in setComp and machine edits in setVm, and an entry in its result map makes the
// named call fail with that code. GridHost logs what the model asks of its surroundings: messages
// to the parent, the message dialog and redraws.
class GridHost : public VmPropertyHost {
public:
    std::vector<unsigned> sent;
    int messages = 0, redraws = 0;
    bool loaded = true;
    void SendToParent(unsigned message) override { sent.push_back(message); }
    void ShowMessageDialog() override { ++messages; }
    void RedrawViews() override { ++redraws; }
    bool ModelLoaded() const override { return loaded; }
};

// Nearly every value differs, so an item wired to the wrong field shows up in a comparison. The
// r{} start leaves setSpecKind and specValue at zero, which the visibility test relies on for a
// plain component; tests that need more set those fields on their copy.
tagGUIVmCompProperty Record(long id) {
    tagGUIVmCompProperty r{};
    r.id = static_cast<int32_t>(id);
    r.parentId = 3;
    r.shapeType = 0x2E80;
    r.colour = 0x00FF8040;
    r.showFlag = 1;
    r.collisionFlag = 0;
    r.transparentFlag = 1;
    std::wcscpy(r.name, L"Head");
    r.offset = {1.5, -2, 3};
    r.offsetAngle = {0, 90, 0};
    r.machinePosition = {10, 20, 30};
    r.setSpecPosition = {4, 5, 6};
    return r;
}

class VmPropertyModelTest : public ::testing::Test {
protected:
    // The groups have to exist before a test calls Find or asks for a group index, so each test
    // starts with all of them built and no record loaded.
    void SetUp() override {
        grid.BuildMachineGroups();
        grid.BuildComponentGroup();
        grid.BuildOffsetGroup();
        grid.BuildPositionGroup();
    }
    // The grid gets its own heap copy, so a test may go on changing its record afterwards. Values
    // and visibility are brought up to date last, because both depend on the record and the
    // current component set just before.
    void ShowComponent(const tagGUIVmCompProperty& r) {
        grid.SetComponentRecord(std::make_unique<tagGUIVmCompProperty>(r));
        grid.SetCurrentComponent(r.id);
        grid.FillAllValues();
        grid.UpdateGroupVisibility();
    }
    // Looks an item up by its id, which is not its place in Items(), and returns a reference, so a
    // test can write to the item the way a user's entry would.
    VmPropItem& Item(long id) {
        const int i = grid.Find(id);
        EXPECT_GE(i, 0) << id;
        return grid.Items()[i];
    }
    // Takes an index into Items(), as returned by MachineGroup() and the other group getters, not
    // an item id.
    bool Shown(int index) const { return grid.Items()[index].shown; }
    FakeVmKernel kernel;
    GridHost host;
    // Declared after kernel and host because it is constructed from both; members are built in
    // declaration order. The three texts are the choices of item 103, counted from zero: value 2
    // shows "Collision check" and choosing "All" sends "1".
    VmPropertyModel grid{kernel, host, {L"View", L"All", L"Collision check"}};
};

TEST_F(VmPropertyModelTest, ItemsShowTheRecordAndTheMachineValues) {
    ShowComponent(Record(4));
    EXPECT_EQ(Item(1).integer, 4);
    EXPECT_EQ(Item(2).integer, 3);
    EXPECT_EQ(Item(3).text, L"STL");
    EXPECT_EQ(Item(4).text, L"Head");
    EXPECT_EQ(Item(5).integer, 0x00FF8040);
    // Only the collision flag is 0 in the record, so a mix-up between it and the other two
    // switches would fail here.
    EXPECT_FALSE(Item(22).flag);
    EXPECT_TRUE(Item(23).flag);
    EXPECT_TRUE(Item(21).flag);
    // One or more coordinates of each vector: 6 to 8 are the offset, 10 is the y angle of 90, 27
    // and 29 are x and z of the machine position, 24 and 26 are x and z of the set-spec position.
    const struct {
        long id;
        double value;
    } reals[] = {{6, 1.5}, {7, -2}, {8, 3}, {10, 90}, {27, 10}, {29, 30}, {24, 4}, {26, 6}};
    for (const auto& r : reals)
        EXPECT_EQ(Item(r.id).real, r.value) << r.id;
    grid.SetMachineValues(L"Mill", 0.25, 2, 40);
    // The machine values appear in the items through the same fill as the record's values, so it
    // is run again after they are set.
    grid.FillAllValues();
    EXPECT_EQ(Item(101).text, L"Mill");
    EXPECT_EQ(Item(102).real, 0.25);
    EXPECT_EQ(Item(103).text, L"Collision check");
    EXPECT_EQ(Item(106).integer, 40);
    // An unknown shape kind shows no name.
    tagGUIVmCompProperty odd = Record(4);
    odd.shapeType = 0x1234;
    ShowComponent(odd);
    EXPECT_EQ(Item(3).text, L"");
}

TEST_F(VmPropertyModelTest, GroupVisibilityFollowsTheState) {
    // The indexes are read once and used to the end of the test; showing and hiding must therefore
    // leave the items where they are.
    const int machine = grid.MachineGroup(), display = grid.DisplayGroup(), comp = grid.ComponentGroup(),
              offset = grid.OffsetGroup(), position = grid.PositionGroup(), point = grid.SetSpecGroup();
    // The machine.
    grid.SetCurrentComponent(0);
    // Component 0 stands for the machine itself. No record has been loaded at this point, so this
    // state has to work without one.
    grid.UpdateGroupVisibility();
    EXPECT_TRUE(Shown(machine) && Shown(display));
    EXPECT_FALSE(Shown(comp) || Shown(offset) || Shown(position));
    EXPECT_EQ(grid.SelectedGroup(), machine);
    EXPECT_TRUE(grid.DescriptionShown());
    // A model component without set-spec points.
    ShowComponent(Record(4));
    EXPECT_FALSE(Shown(machine) || Shown(display));
    EXPECT_TRUE(Shown(comp) && Shown(offset) && Shown(position));
    EXPECT_FALSE(Shown(point));
    EXPECT_EQ(grid.SelectedGroup(), comp);
    // With set-spec points.
    tagGUIVmCompProperty spec = Record(5);
    // A nonzero kind is what brings up the set-spec group; Record leaves it at 0, which is the
    // case checked just before.
    spec.setSpecKind = 2;
    ShowComponent(spec);
    EXPECT_TRUE(Shown(point));
    EXPECT_TRUE(Item(4).enabled);
    // These five items are checked as shown here because the attached component below must hide
    // exactly them; without this the later check could pass on items that were hidden all along.
    for (const long id : {21L, 22L, 23L, 5L, 3L})
        EXPECT_TRUE(Item(id).shown) << id;
    // A component the kernel attached: only the ids and the disabled name remain.
    tagGUIVmCompProperty attached = Record(1000);
    // The id and specValue both differ from the earlier records, so the test does not tell which
    // of the two marks a component as attached.
    attached.specValue = 7;
    ShowComponent(attached);
    EXPECT_TRUE(Shown(comp));
    EXPECT_FALSE(Shown(offset) || Shown(position));
    EXPECT_FALSE(Item(4).enabled);
    EXPECT_TRUE(Item(1).shown && Item(2).shown && Item(4).shown);
    for (const long id : {21L, 22L, 23L, 5L, 3L})
        EXPECT_FALSE(Item(id).shown) << id;
    // No model: no group at all.
    host.loaded = false;
    // The current component is still 1000, so the missing model must win over whatever the
    // component would show.
    grid.UpdateGroupVisibility();
    for (const int g : {machine, display, comp, offset, position})
        EXPECT_FALSE(Shown(g)) << g;
    EXPECT_FALSE(grid.DescriptionShown());
    // A negative current component changes nothing.
    host.loaded = true;
    grid.SetCurrentComponent(-1);
    // The model is loaded again, so treating -1 like 0 would bring the machine group back. It
    // stays hidden, as the previous update left it.
    grid.UpdateGroupVisibility();
    EXPECT_FALSE(Shown(machine));
}

TEST_F(VmPropertyModelTest, ChangesReachTheKernelAsText) {
    ShowComponent(Record(4));
    // Lengths on both sides of the name limit: 63 characters pass whole, while 70 are cut to 62,
    // so a cut name ends up shorter than the longest one tested that is kept.
    const std::wstring seventy(70, L'n'), sixtyThree(63, L'm');
    // An empty shown text means the item's text is not compared. Switches travel as "-1" for on
    // and "0" for off, and a colour as a decimal number, so 0x0000FF becomes "255". A name change
    // sends 6024 before 6027, the other changes 6027 alone.
    const struct {
        const char* what;
        long id;
        std::function<void(VmPropItem&)> change;
        long sentKind;
        std::wstring text;
        std::wstring shown;
        std::vector<unsigned> messages;
    } cases[] = {
        {"long name cut to 62",
         4,
         [&](VmPropItem& i) { i.text = seventy; },
         4,
         seventy.substr(0, 62),
         seventy.substr(0, 62),
         {6024, 6027}},
        {"63 characters kept",
         4,
         [&](VmPropItem& i) { i.text = sixtyThree; },
         4,
         sixtyThree,
         sixtyThree,
         {6024, 6027}},
        {"switch off", 23, [](VmPropItem& i) { i.flag = false; }, 23, L"0", L"", {6027}},
        {"switch on", 22, [](VmPropItem& i) { i.flag = true; }, 22, L"-1", L"", {6027}},
        {"offset", 7, [](VmPropItem& i) { i.real = 12.25; }, 7, L"12.25", L"", {6027}},
        {"colour", 5, [](VmPropItem& i) { i.integer = 0x0000FF; }, 5, L"255", L"", {6027}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one grid, kernel and host, so the logs are emptied to leave just this
        // case's calls. The items keep the earlier edits.
        kernel.setComp.clear();
        host.sent.clear();
        VmPropItem& item = Item(c.id);
        c.change(item);
        // ApplyItemChange wants the item's index, so the id goes through Find first.
        EXPECT_EQ(grid.ApplyItemChange(grid.Find(c.id)), 0);
        // An assertion that stops the test, since the next lines read element 0.
        ASSERT_EQ(kernel.setComp.size(), 1u);
        // This 4 is the component's id from Record(4), not the name item, which happens to have
        // the id 4 as well; the item id is the first half of the inner pair.
        EXPECT_EQ(kernel.setComp[0].first, 4);
        EXPECT_EQ(kernel.setComp[0].second.first, c.sentKind);
        EXPECT_EQ(kernel.setComp[0].second.second, c.text);
        if (!c.shown.empty()) {
            EXPECT_EQ(item.text, c.shown);
        }
        EXPECT_EQ(host.sent, c.messages);
    }
    // A refusal keeps the entered value and sends nothing to the pane.
    kernel.result["set comp"] = -22003;
    host.sent.clear();
    Item(4).text = L"Refused";
    // The kernel's code comes back unchanged, and the entered text is not rolled back. A refused
    // shape choice behaves differently and gets its old text back.
    EXPECT_EQ(grid.ApplyItemChange(grid.Find(4)), -22003);
    EXPECT_EQ(Item(4).text, L"Refused");
    EXPECT_TRUE(host.sent.empty());
}

TEST_F(VmPropertyModelTest, MachineChangesAndTheMinimumMargin) {
    // With component 0 current, edits go to setVm instead of setComp; no record is needed. The
    // last line of the test confirms that no component call was made.
    grid.SetCurrentComponent(0);
    // A margin of 0 is raised to 0.1 before it is sent, while 2.5 passes as it is. The choice
    // "All" is sent as its position, 1. Only the name produces a message to the parent.
    const struct {
        long id;
        std::function<void(VmPropItem&)> change;
        std::wstring text;
        std::vector<unsigned> messages;
    } cases[] = {
        {101, [](VmPropItem& i) { i.text = L"Lathe"; }, L"Lathe", {6024}},
        {102, [](VmPropItem& i) { i.real = 0; }, L"0.1", {}},
        {102, [](VmPropItem& i) { i.real = 2.5; }, L"2.5", {}},
        {103, [](VmPropItem& i) { i.text = L"All"; }, L"1", {}},
        {106, [](VmPropItem& i) { i.integer = 55; }, L"55", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        kernel.setVm.clear();
        host.sent.clear();
        c.change(Item(c.id));
        EXPECT_EQ(grid.ApplyItemChange(grid.Find(c.id)), 0);
        ASSERT_EQ(kernel.setVm.size(), 1u);
        EXPECT_EQ(kernel.setVm[0].first, c.id);
        EXPECT_EQ(kernel.setVm[0].second, c.text);
        EXPECT_EQ(host.sent, c.messages);
    }
    // The loop compared just the text sent. This checks that the item itself is changed too, from
    // 0.05 to the minimum of 0.1.
    Item(102).real = 0.05;
    grid.ApplyItemChange(grid.Find(102));
    EXPECT_EQ(Item(102).real, 0.1) << "the grid shows the raised margin";
    EXPECT_TRUE(kernel.setComp.empty());
}

TEST_F(VmPropertyModelTest, AGroupAppliesItsItemsUntilOneFails) {
    ShowComponent(Record(4));
    // The parent field gives the index of the group that holds item 6, and applying that index
    // sends the group's items in order: 6, 7 and 8.
    const int offset = grid.Items()[grid.Find(6)].parent;
    EXPECT_EQ(grid.ApplyItemChange(offset), 0);
    ASSERT_EQ(kernel.setComp.size(), 3u);
    EXPECT_EQ(kernel.setComp[0].second.first, 6);
    EXPECT_EQ(kernel.setComp[2].second.first, 8);
    kernel.setComp.clear();
    // The fake logs a call even when it refuses it, so a single entry means that items 7 and 8
    // were not tried after item 6 failed.
    kernel.result["set comp"] = -5;
    EXPECT_EQ(grid.ApplyItemChange(offset), -5);
    EXPECT_EQ(kernel.setComp.size(), 1u);
}

TEST_F(VmPropertyModelTest, ChosenShapeIsSentAgainAndARefusalRestoresTheText) {
    ShowComponent(Record(4));
    auto pack = std::make_unique<tagGUIPackParams>(tagGUIPackParams{});
    // Slot 8 carries the shape kind and the first text its name; these are what the grid and the
    // kernel are checked against.
    pack->lValue[8] = 0x2103;
    const std::u16string box = u"Box";
    // The copy writes no terminator. The text ends properly because the value-initialised pack is
    // all zeros behind it.
    std::copy(box.begin(), box.end(), pack->szText[0]);
    // The same shape as before still goes through the empty text, so the grid reports a change.
    grid.RememberShapeText();
    grid.TakeShapeChoice(*pack);
    // Taking the choice only empties the item. The new name appears once ApplyItemChange has sent
    // the pack and the kernel has accepted it.
    EXPECT_EQ(Item(3).text, L"");
    EXPECT_EQ(grid.ApplyItemChange(grid.Find(3)), 0);
    ASSERT_EQ(kernel.shapes.size(), 1u);
    EXPECT_EQ(kernel.shapes[0].first, 4);
    EXPECT_EQ(kernel.shapes[0].second.lValue[8], 0x2103);
    EXPECT_EQ(Item(3).text, L"Box");
    EXPECT_TRUE(host.sent.empty());

    kernel.result["shape"] = -3;
    // Has to come before TakeShapeChoice, which empties the item; the remembered "Box" is what a
    // refusal puts back.
    grid.RememberShapeText();
    grid.TakeShapeChoice(*pack);
    EXPECT_EQ(grid.ApplyItemChange(grid.Find(3)), -3);
    EXPECT_EQ(Item(3).text, L"Box");
    // OnPropertyChanged shows the kernel's messages and redraws, refusal or not.
    grid.OnPropertyChanged(grid.Find(3));
    // Exactly one of each, although two shape changes were applied above: ApplyItemChange itself
    // neither opens the dialog nor redraws.
    EXPECT_EQ(host.messages, 1);
    EXPECT_EQ(host.redraws, 1);
}

TEST_F(VmPropertyModelTest, PositionsAreReadAgainOnlyWhenTheKernelAnswers) {
    // The result is 0 even when nothing could be read, here and for the kernel's -7 below, so a
    // caller cannot learn from it whether the positions are new.
    EXPECT_EQ(grid.RefreshPositions(), 0) << "no record: the kernel refuses";
    ShowComponent(Record(4));
    kernel.movedPosition = {-1, -2, -3};
    EXPECT_EQ(grid.RefreshPositions(), 0);
    EXPECT_EQ(Item(27).real, -1);
    EXPECT_EQ(Item(29).real, -3);
    EXPECT_EQ(Item(6).real, 1.5) << "other items keep their values";
    kernel.movedPosition = {100, 100, 100};
    kernel.result["position"] = -7;
    EXPECT_EQ(grid.RefreshPositions(), 0);
    // The refused read leaves the last good position of -1 in place instead of the kernel's 100.
    EXPECT_EQ(Item(27).real, -1);
}

TEST(VmGridText, RealsAndShapeNames) {
    // The grid form rounds to four decimals and keeps at least one, so 3 gives "3.0" and 0.12345
    // gives "0.1235". A value that rounds to zero loses its sign: -0.00004 gives "0.0". The
    // variant form keeps the significant digits and may use an exponent.
    const struct {
        double value;
        const wchar_t* grid;
        const wchar_t* variant;
    } cases[] = {{12.5, L"12.5", L"12.5"},         {3, L"3.0", L"3"},
                 {-0.00004, L"0.0", L"-4e-05"},    {-0.2, L"-0.2", L"-0.2"},
                 {0.12345, L"0.1235", L"0.12345"}, {100, L"100.0", L"100"}};
    for (const auto& c : cases) {
        EXPECT_EQ(VmGridReal(c.value), c.grid) << c.value;
        EXPECT_EQ(VmVariantReal(c.value), c.variant) << c.value;
    }
    // Longer than a short buffer: the whole number, not its first digits.
    for (const double large : {1e80, -1.7976931348623157e308}) {
        const std::wstring text = VmGridReal(large);
        // Reading the text back must give the identical double, which fails if any of the leading
        // digits are lost. The second value has 309 digits before the point.
        EXPECT_EQ(std::wcstod(text.c_str(), nullptr), large) << large;
        EXPECT_EQ(text.substr(text.size() - 2), L".0") << large;
    }
    EXPECT_EQ(VmShapeKindName(0x3480), L"STEP");
    EXPECT_EQ(VmShapeKindName(0x2E80), L"STL");
    EXPECT_FALSE(VmShapeKindName(0x2103).empty());
    EXPECT_TRUE(VmShapeKindName(0).empty());
}

} // namespace

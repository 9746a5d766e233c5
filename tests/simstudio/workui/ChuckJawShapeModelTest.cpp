// The chuck and jaw selection's logic: loading body and jaw packs, the jaws on and off, the jaws'
// base height following the body, and the packs it writes.
#include "simstudio/workui/ChuckJawShapeModel.h"
#include "simstudio/workui/ShapeSelFakes.h"

#include "platform/Utf16.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

using namespace shapefake;

namespace {

// Drives ChuckJawShapeModel with a fake view and a fake kernel in place of the dialog and the
// geometry code. A test fills a body pack and a jaw pack, hands both to SetShape, then plays the
// user by setting the fake view's state and calling the model's handler for that control. Results
// are read from the model's items, the packs that GetShape fills, the view's fields and the
// kernel's lists of calls. OnInitDialog runs before any of this, and the choice of diameter mode
// comes before OnInitDialog.
class FakeChuckView : public ChuckJawShapeView {
public:
    // A part has one checked row, so checking another row replaces it, as in a radio group. at()
    // throws for a part that is not in the map.
    bool ButtonChecked(ChuckPart part, int row) const override { return checked.at(static_cast<int>(part)) == row; }
    void CheckButton(ChuckPart part, int row) override { checked[static_cast<int>(part)] = row; }
    void ShowGroup(ChuckPart part, int row, bool show) override { shown[{static_cast<int>(part), row}] = show; }
    void RefreshItem(ChuckPart, int, int) override {}
    void ShowKindImage(ChuckPart, int) override {}
    bool JawCheck() const override { return jawCheck; }
    void SetJawCheck(bool on) override { jawCheck = on; }
    void ShowJawControls(bool on) override { jawControls = on; }
    void SetGridRedraw(bool) override {}
    void FocusFirstItem(ChuckPart, int) override {}
    void SendKindChanged(long kind) override { kinds.push_back(kind); }
    void PostPreviewEnded() override { ++ends; }
    // The id the model gets for its preview; the diameter mode test looks for this 5 in the
    // kernel's calls.
    long InitPreview() override { return 5; }
    void ShowMessageDialog() override { ++messageDialogs; }
    void FitPreview() override {}
    void StopPreviewRedraw() override {}
    void Invalidate() override {}

    // Row -1 means that no button is checked. The three parts are present from the start, so
    // ButtonChecked can be asked before any CheckButton.
    std::map<int, int> checked{{0, -1}, {1, -1}, {2, -1}};
    std::map<std::pair<int, int>, bool> shown;
    bool jawCheck = true;
    bool jawControls = true;
    std::vector<long> kinds;
    int ends = 0;
    int messageDialogs = 0;
};

// The model works on the kernel and the view, so both are declared before it: members are built in
// this order and destroyed in reverse, and the model goes first.
struct ChuckFixture {
    ChuckFixture() : model(kernel, view) { model.OnInitDialog(); }
    FakeShapeKernel kernel;
    FakeChuckView view;
    ChuckJawShapeModel model;
};

// Integer slot 0 carries the kind and lValue[4] the number of path slots in use. The doubles stay
// as Pack() gives them, so a test sets just the dimensions it needs.
std::unique_ptr<tagGUIPackParams> Shape(long kind, int paths = 0) {
    auto pack = Pack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(kind);
    pack->lValue[2] = 13;
    pack->lValue[4] = paths;
    return pack;
}

TEST(ChuckJawShape, LoadsABarWithBlockJawsAndWritesTheirSlots) {
    ChuckFixture f;
    auto body = Shape(chuck_kind::kBar);
    body->dValue[1] = 160;
    body->dValue[5] = 60;
    // The jaws start from the item table's own values, each put in the slot its definition names;
    // the lines below then replace three of them.
    auto jaws = Shape(chuck_kind::kJawBlock);
    for (const ShapeItemDef& def : ChuckKindItems(ChuckPart::kJaw, 0))
        jaws->dValue[def.index] = def.value;
    // Slot 8 is the second item of the jaw grid. 4.7 must come back as 4, which tells cutting from
    // rounding, as rounding would give 5.
    jaws->dValue[8] = 4.7;
    jaws->dValue[7] = 55;
    jaws->dValue[9] = 30;
    ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
    EXPECT_EQ(f.view.kinds, std::vector<long>{chuck_kind::kBar});
    EXPECT_EQ(f.model.Items(ChuckPart::kJaw, 0)[1].value, 4) << "the number of jaws is a whole count";
    EXPECT_TRUE(f.model.JawsOn());
    ASSERT_FALSE(f.kernel.builds.empty());
    // The jaws are built after the body, so the last build is theirs, and so is the last colour.
    const tagGUIPackParams& jawBuild = f.kernel.builds.back();
    EXPECT_EQ(PackIntSlot(jawBuild, 0), chuck_kind::kJawBlock);
    EXPECT_EQ(jawBuild.dValue[7], 55);
    EXPECT_EQ(f.kernel.colours.back(), (std::array<long, 4>{1, 0x9C, 0x9C, 0x9C}));
    auto outBody = Pack();
    auto outJaws = Pack();
    ASSERT_EQ(f.model.GetShape(outBody.get(), outJaws.get()), 0);
    // Slots that the kind does not use must be written as 0. A bar uses 1 and 5; block jaws use
    // seven slots, and the check also needs their table values to be other than 0.
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(outBody->dValue[k] != 0, k == 1 || k == 5) << k;
        const bool jawSlot = k == 0 || k == 1 || k == 2 || k == 5 || k == 7 || k == 8 || k == 9;
        EXPECT_EQ(outJaws->dValue[k] != 0, jawSlot) << k;
    }
    EXPECT_EQ(outJaws->dValue[8], 4);
    EXPECT_EQ(outBody->dValue[1], 160);
    const std::wstring text = Text(*outBody, 0);
    EXPECT_NE(text.find(ChuckKindName(ChuckPart::kJaw, 0)), std::wstring::npos);
}

// A jaw count the grid cannot hold as an integer stays at the end of the 32-bit range; no number
// reads 0.
TEST(ChuckJawShape, JawCountsBeyondAnIntegerAreHeldToItsRange) {
    // Converting a double outside the range of int is undefined in C++, so the limits have to be
    // applied before the conversion. NaN compares false with both limits and needs its own case.
    const struct {
        double n, count;
    } cases[] = {{1e300, 2147483647.0},
                 {-1e300, -2147483648.0},
                 {std::numeric_limits<double>::infinity(), 2147483647.0},
                 {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        ChuckFixture f;
        auto body = Shape(chuck_kind::kBar);
        auto jaws = Shape(chuck_kind::kJawBlock);
        jaws->dValue[8] = c.n;
        ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
        EXPECT_EQ(f.model.Items(ChuckPart::kJaw, 0)[1].value, c.count);
    }
}

TEST(ChuckJawShape, JawsOffRemoveTheJawObjectAndWriteKindZero) {
    ChuckFixture f;
    // An unknown body kind is no error: SetShape still gives 0, but no button is chosen and the
    // host hears of no kind.
    auto body = Shape(4711); // no such body
    auto jaws = Shape(0);
    ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
    EXPECT_TRUE(f.view.kinds.empty()) << "no body kind was selected";
    EXPECT_FALSE(f.model.JawsOn());
    EXPECT_FALSE(f.view.jawCheck);
    // With kind 0 the jaws are off, yet row 0 is checked, so there is a kind to name in the text
    // and to return to.
    EXPECT_EQ(f.view.checked[1], 0) << "the block jaw button";
    EXPECT_FALSE(f.kernel.destroyed.empty());
    auto outBody = Pack();
    auto outJaws = Pack();
    // A leftover value in the caller's pack: GetShape has to clear the slot, not merely skip it.
    outJaws->dValue[3] = 5;
    ASSERT_EQ(f.model.GetShape(outBody.get(), outJaws.get()), 0);
    EXPECT_EQ(outJaws->lValue[0], 1);
    EXPECT_EQ(PackIntSlot(*outJaws, 0), 0);
    EXPECT_EQ(outJaws->dValue[3], 0);
    EXPECT_NE(Text(*outBody, 0).find(ChuckKindName(ChuckPart::kJaw, 0)), std::wstring::npos)
        << "the jaw kind is named also when the jaws are off";
    // An unknown jaw kind turns the jaws on without a kind.
    ChuckFixture g;
    auto unknown = Shape(999);
    EXPECT_EQ(g.model.SetShape(body.get(), unknown.get()), 0);
    EXPECT_TRUE(g.model.JawsOn());
    EXPECT_EQ(g.view.checked[1], -1);
}

TEST(ChuckJawShape, TheJawsBaseHeightFollowsTheBody) {
    ChuckFixture f;
    auto body = Shape(chuck_kind::kBar);
    body->dValue[1] = 100;
    body->dValue[5] = 100;
    auto jaws = Shape(chuck_kind::kJawBlock);
    jaws->dValue[7] = 100;
    ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
    // Item 0 of the bar is slot 1 and item 1 is slot 5. Changing the first from 100 to 120 leaves
    // the jaws at 100; changing the second from 100 to 80 brings them down to 80.
    f.model.OnItemEdited(ChuckPart::kBody, 0, 0, 120); // D1: the jaws stay
    EXPECT_EQ(f.model.Items(ChuckPart::kPlacement, 0)[0].value, 100);
    f.model.OnItemEdited(ChuckPart::kBody, 0, 1, 80); // L
    EXPECT_EQ(f.model.Items(ChuckPart::kPlacement, 0)[0].value, 80);
    EXPECT_EQ(f.kernel.builds.back().dValue[7], 80);
    // An STL body: the height of its facets.
    f.view.CheckButton(ChuckPart::kBody, 2);
    f.model.OnChuckKindButton();
    // The height is the extent of the box, 37 - (-5) = 42, not its top at 37. The box is set
    // before the path is edited, because that edit is what updates the jaws.
    f.kernel.boxMin = {0, 0, -5};
    f.kernel.boxMax = {0, 0, 37};
    f.model.OnPathEdited(ChuckPart::kBody, 2, 0, L"/chucks/body.stl");
    EXPECT_EQ(f.model.Items(ChuckPart::kPlacement, 0)[0].value, 42);
}

// A path slot holds 259 UTF-16 units: a longer path, cut, would name another body or jaw file, so
// it is not taken; the longest that fits goes whole.
TEST(ChuckJawShape, PathsLongerThanTheSlotAreNotTaken) {
    const struct {
        ChuckPart part;
        int row;
    } cases[] = {{ChuckPart::kBody, 2}, {ChuckPart::kJaw, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.part));
        ChuckFixture f;
        auto body = Shape(chuck_kind::kBodyStl, 1);
        auto jaws = Shape(chuck_kind::kJawStl, 1);
        platform::PutUtf16(body->szPath[0], L"/chucks/body.stl");
        platform::PutUtf16(jaws->szPath[0], L"/chucks/jaw.stl");
        ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
        const std::size_t builds = f.kernel.builds.size();
        // The last character is one wchar_t here but two UTF-16 units: 258 + 2 = 260, one more
        // than fits. A count of wchar_t would give 259 and let it through.
        f.model.OnPathEdited(c.part, c.row, 0, std::wstring(258, L'a') + L"\U0001F600");
        EXPECT_EQ(f.view.messageDialogs, 1);
        // A refused path must not start a build, and both packs keep their old files.
        EXPECT_EQ(f.kernel.builds.size(), builds);
        auto outBody = Pack();
        auto outJaws = Pack();
        ASSERT_EQ(f.model.GetShape(outBody.get(), outJaws.get()), 0);
        EXPECT_EQ(platform::GetUtf16(outBody->szPath[0]), L"/chucks/body.stl");
        EXPECT_EQ(platform::GetUtf16(outJaws->szPath[0]), L"/chucks/jaw.stl");

        // 257 + 2 = 259 units fill the slot exactly, so this one is taken and no second message
        // appears.
        const std::wstring longest = std::wstring(257, L'a') + L"\U0001F600";
        f.model.OnPathEdited(c.part, c.row, 0, longest);
        ASSERT_EQ(f.model.GetShape(outBody.get(), outJaws.get()), 0);
        const tagGUIPackParams& edited = c.part == ChuckPart::kBody ? *outBody : *outJaws;
        EXPECT_EQ(platform::GetUtf16(edited.szPath[0]), longest);
        EXPECT_EQ(f.view.messageDialogs, 1);
    }
}

TEST(ChuckJawShape, AFailedJawBuildKeepsTheChuckFromTheHost) {
    ChuckFixture f;
    auto body = Shape(chuck_kind::kBar);
    auto jaws = Shape(chuck_kind::kJawStl, 1); // no file
    f.kernel.buildResult = 0;
    ASSERT_EQ(f.model.SetShape(body.get(), jaws.get()), 0);
    // The result is switched after SetShape has succeeded, so the failure comes from the edit of
    // the jaw path alone.
    f.kernel.buildResult = -1;
    f.model.OnPathEdited(ChuckPart::kJaw, 4, 0, L"");
    EXPECT_TRUE(f.model.JawFailed());
    // The check box changes first and the handler then reads it. The failed state outlives the
    // switch, so GetShape still refuses the chuck.
    f.view.jawCheck = false;
    f.model.OnJawCheck();
    EXPECT_FALSE(f.view.jawControls);
    auto outBody = Pack();
    auto outJaws = Pack();
    EXPECT_EQ(f.model.GetShape(outBody.get(), outJaws.get()), -1) << "turning the jaws off builds nothing";
    EXPECT_EQ(f.model.SetShape(nullptr, jaws.get()), -1);
    // A file item with no path slot left.
    ChuckFixture g;
    // An STL body needs a path slot, and a pack that declares 0 of them is refused with -1.
    auto stl = Shape(chuck_kind::kBodyStl, 0);
    EXPECT_EQ(g.model.SetShape(stl.get(), jaws.get()), -1);
}

TEST(ChuckJawShape, DiameterModeTakesTheLathePlaneAndItsPictures) {
    FakeShapeKernel kernel;
    FakeChuckView view;
    ChuckJawShapeModel model(kernel, view);
    // The mode is set before OnInitDialog, which is why this test does not use ChuckFixture: its
    // constructor already runs OnInitDialog.
    model.SetDiameterMode(true);
    model.OnInitDialog();
    EXPECT_EQ(kernel.lathePlanes, std::vector<long>{5});
    EXPECT_EQ(model.Bitmaps()[0], 719);
    // EndPreview must release the id that InitPreview gave, once.
    model.EndPreview();
    ASSERT_EQ(kernel.terms.size(), 1u);
    EXPECT_EQ(kernel.terms[0], (std::array<long, 2>{5, 16}));
}

} // namespace

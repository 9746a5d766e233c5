// The jig and chuck page's logic over fake controls: the shape choice of jigs and chucks, the clamp
// value and its calculation, and the placement with its undo steps.
#include "simstudio/workui/SetWrkJigChuckPage.h"
#include "simstudio/workui/SetWrkJigFakes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wjfake;

namespace {

// Exercises the page that edits a jig or a chuck, with a fake kernel and a fake view in place of
// the program. The fixture loads one record into the page and opens it; a test then changes the
// fake controls and calls the page's handlers. Outcomes are checked in the page's fields, in the
// control texts and in the list of sent updates. That list matters most, since many edits must
// change the page without sending anything, depending on the clamp check box.
class FakeJigView : public FakePlacementView<JigChuckPageView> {
public:
    FakeJigView() { window = true; }
    std::uint32_t colour = 0;
    bool clamp = false;
    bool clampEnabled = true;
    bool calcEnabled = false;
    long shapeResult = 1;
    int shapeMode = -1;
    tagGUIPackParams itemIn{};
    bool hadJaws = false;
    // Plays the user's edit in the shape dialog. It runs only when the dialog's result is 1, so a
    // cancelled choice leaves the packs as the page filled them.
    std::function<void(tagGUIPackParams&, tagGUIPackParams*)> shapeEdit;

    void SetColour(std::uint32_t c) override { colour = c; }
    bool ClampChecked() const override { return clamp; }
    void SetClampCheck(bool c) override { clamp = c; }
    void EnableClampControls(bool e) override { clampEnabled = e; }
    void EnableClampCalc(bool e) override { calcEnabled = e; }
    // The item is copied before the edit, which lets a test see what the page offered as well as
    // what it took back. The jaws pointer is null for a jig, so an edit that writes jaws belongs
    // to chuck tests.
    long RunShapeChoice(int mode, bool, tagGUIPackParams& item, tagGUIPackParams* jaws) override {
        shapeMode = mode;
        itemIn = item;
        hadJaws = jaws != nullptr;
        if (shapeResult == 1 && shapeEdit) shapeEdit(item, jaws);
        return shapeResult;
    }
};

// Opens the page on a box at 1, 2, 3 with the clamp checked and a value of 2.5. Kernel and view
// are declared before the page because its constructor takes them.
struct JigFixture {
    explicit JigFixture(bool chuck, long jaw = wj_jaw::kBlock) : page(kernel, view, 3) {
        page.m_bChuck = chuck ? 1 : 0;
        tagWrkJigInterface r = Record(0, L"J", {1, 2, 3});
        r.form = static_cast<int32_t>(wj_shape::kBox);
        r.jawform = static_cast<int32_t>(jaw);
        r.clampval = 2.5;
        r.clamp = 1;
        page.LoadItem(r, false);
        page.InitPage();
        // Updates sent while the page opens are dropped, so the tests count just those caused by
        // their own steps.
        view.sent.clear();
    }
    FakeSetupKernel kernel;
    FakeJigView view;
    JigChuckPageModel page;
};

// Three pages are compared: a chuck shows the clamp and locks the X and Y rotation, a jig does the
// reverse, and a chuck with STL jaws has its clamp controls disabled.
TEST(JigChuckPage, OpeningShowsPlacementClampAndTheKindsControls) {
    JigFixture chuck(true);
    EXPECT_EQ(chuck.view.edits[work_page_id::kPosZ], L"3.000");
    EXPECT_EQ(chuck.view.edits[jig_page_id::kClampValue], L"2.500");
    EXPECT_TRUE(chuck.view.clamp);
    EXPECT_FALSE(chuck.view.calcEnabled) << "no clamped work known";
    EXPECT_FALSE(chuck.page.RotationXYEditable());
    EXPECT_TRUE(chuck.page.ClampShown());
    JigFixture jig(false);
    EXPECT_TRUE(jig.page.RotationXYEditable());
    EXPECT_FALSE(jig.page.ClampShown());
    JigFixture stl(true, wj_jaw::kStl);
    EXPECT_FALSE(stl.view.clampEnabled);
}

// A cylinder along Y is handed to the shape choice as the plain cylinder kind. On return the page
// stores the kind it receives without converting it, shown here with 11266.
TEST(JigChuckPage, AxisCylinderJigIsOfferedAsPlainCylinder) {
    JigFixture f(false);
    f.page.m_nShapeKind = static_cast<std::int32_t>(wj_shape::kCylinderY);
    f.view.shapeEdit = [](tagGUIPackParams& item, tagGUIPackParams*) { PackIntSlot(item, 0) = 11266; };
    EXPECT_EQ(f.page.EditShape(), 1);
    EXPECT_EQ(f.view.shapeMode, wj_shape_mode::kJig);
    EXPECT_FALSE(f.view.hadJaws);
    EXPECT_EQ(PackIntSlot(f.view.itemIn, 0), wj_shape::kCylinder);
    EXPECT_EQ(f.page.m_nShapeKind, 11266) << "the page holds what the shape choice returns";
    EXPECT_EQ(f.page.m_bModified, 1);
    EXPECT_EQ(f.view.sent, (std::vector<std::pair<long, long>>{{1, 1}}));
}

// The first choice gives STL jaws, which both unchecks and disables the clamp. The second gives
// outer jaws and enables the controls, but the check mark is not restored, so the user has to set
// it again.
TEST(JigChuckPage, StlJawsSwitchTheClampOffAndOtherJawsBackOn) {
    JigFixture f(true);
    f.view.shapeEdit = [](tagGUIPackParams&, tagGUIPackParams* jaws) {
        PackIntSlot(*jaws, 0) = static_cast<int32_t>(wj_jaw::kStl);
        jaws->szPath[0][0] = u'j';
    };
    f.page.EditShape();
    EXPECT_EQ(f.view.shapeMode, wj_shape_mode::kChuck);
    EXPECT_TRUE(f.view.hadJaws);
    EXPECT_EQ(PackIntSlot(f.view.itemIn, 0), wj_shape::kBox);
    EXPECT_EQ(f.page.m_nJawKind, wj_jaw::kStl);
    EXPECT_EQ(f.page.m_strJawFile, L"j");
    EXPECT_FALSE(f.view.clamp);
    EXPECT_FALSE(f.view.clampEnabled);
    f.view.shapeEdit = [](tagGUIPackParams&, tagGUIPackParams* jaws) {
        PackIntSlot(*jaws, 0) = static_cast<int32_t>(wj_jaw::kOuter);
    };
    f.page.EditShape();
    EXPECT_TRUE(f.view.clampEnabled);
    EXPECT_FALSE(f.view.clamp) << "enabled again without being checked";
}

// Result 2 is passed on to the caller, the page stays unmodified and no update goes out.
TEST(JigChuckPage, CancelledShapeChoiceChangesNothing) {
    JigFixture f(true);
    f.view.shapeResult = 2;
    EXPECT_EQ(f.page.EditShape(), 2);
    EXPECT_EQ(f.page.m_bModified, 0);
    EXPECT_TRUE(f.view.sent.empty());
}

// Jaw kind and chucking side select the result for jaw sizes of 10, 25 and 40. An unknown jaw kind
// gives 0 and still counts as a change, whereas a diameter of -1 means unknown and leaves the
// loaded 2.5.
TEST(JigChuckPage, ClampValueFromJawAndWorkDiameter) {
    struct Case {
        const char* what;
        long jaw;
        int chucking;
        double diameter;
        double want;
    };
    const Case cases[] = {
        {"inner jaw, outer chucking", wj_jaw::kInner, 0, 30, 10},
        {"inner jaw, inner chucking", wj_jaw::kInner, 1, 30, 25},
        {"block jaw, outer chucking", wj_jaw::kBlock, 0, 30, 10},
        {"block jaw, inner chucking", wj_jaw::kBlock, 1, 30, 20},
        {"outer jaw, outer chucking", wj_jaw::kOuter, 0, 30, 25},
        {"outer jaw, inner chucking", wj_jaw::kOuter, 1, 30, 35},
        {"other jaw", 12345, 0, 30, 0},
        {"unknown diameter", wj_jaw::kInner, 0, -1, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JigFixture f(true, c.jaw);
        f.page.m_dJawParam[1] = 10;
        f.page.m_dJawParam[2] = 25;
        f.page.m_dJawParam[3] = 40;
        f.page.m_dWorkDiameter = c.diameter;
        f.page.m_nWorkVariant = c.chucking;
        f.page.OnCalcClampValue();
        EXPECT_EQ(f.page.m_dClampValue, c.want);
        // The loaded value is 2.5 and no calculated case expects that number, so a difference from
        // it tells whether the page must be modified and send one update.
        const bool changed = c.want != 2.5;
        EXPECT_EQ(f.page.m_bModified, changed ? 1 : 0);
        EXPECT_EQ(f.view.sent.size(), changed ? 1u : 0u) << "the clamp box is checked";
    }
}

// With the clamp unchecked a typed value is stored, reformatted and marked as a change, but not
// sent. Once the box is checked, committing the same text sends an update even though the value is
// already 4.
TEST(JigChuckPage, TypedClampValueSendsOnlyWhileTheClampIsChecked) {
    JigFixture f(true);
    f.view.clamp = false;
    f.view.edits[jig_page_id::kClampValue] = L"4";
    f.page.OnEditCommitted(jig_page_id::kClampValue);
    EXPECT_EQ(f.page.m_dClampValue, 4);
    EXPECT_EQ(f.view.edits[jig_page_id::kClampValue], L"4.000");
    EXPECT_EQ(f.page.m_bModified, 1);
    EXPECT_TRUE(f.view.sent.empty());
    f.view.clamp = true;
    f.page.OnEditCommitted(jig_page_id::kClampValue);
    EXPECT_EQ(f.view.sent, (std::vector<std::pair<long, long>>{{1, 0}}));
    // Storing reads the check box again, so the flag becomes 0 although the loaded record had it
    // set, while the value of 4 is kept.
    tagWrkJigInterface out{};
    f.view.clamp = false;
    f.page.StoreItem(out);
    EXPECT_EQ(out.clamp, 0) << "the check box decides the stored flag";
    EXPECT_EQ(out.clampval, 4);
}

TEST(JigChuckPage, UndoAndRedoFromTheMenuPushNoStep) {
    JigFixture f(false);
    // The opened placement is the first step of the history, so going back from it is refused.
    EXPECT_FALSE(f.page.StepUndo(true)) << "nothing before the opened placement";
    f.view.edits[work_page_id::kPosX] = L"9";
    f.page.OnEditCommitted(work_page_id::kPosX);
    f.page.OnPointMenu(work_page_cmd::kUndo);
    EXPECT_EQ(f.page.m_pos[0], 1);
    // Redo finds 9 again because the undo did not add a step of its own; a new step would have cut
    // off the one to return to. The edit, the undo and the redo send one update apiece.
    f.page.OnPointMenu(work_page_cmd::kRedo);
    EXPECT_EQ(f.page.m_pos[0], 9) << "the undo made no new step";
    EXPECT_EQ(f.view.sent, (std::vector<std::pair<long, long>>{{0, 1}, {0, 1}, {0, 1}}));
}

// Command 33021 takes over the coordinate's point and rotation. Command 33244 adds the point to
// the present position, 10 + 10 = 20 in X, and 33022 asks the kernel for the centre, passing the
// rotation of 45 set before.
TEST(JigChuckPage, WorkCoordinateGivesPointAndRotationWhichTheEditsShow) {
    JigFixture f(true);
    f.view.coord = WjCoordChoice{{10, 20, 30}, {0, 0, 45}};
    f.page.OnPointMenu(33021);
    EXPECT_EQ(f.page.m_pos, (WjPoint{10, 20, 30}));
    EXPECT_EQ(f.page.m_rot, (WjPoint{0, 0, 45}));
    EXPECT_EQ(f.view.edits[work_page_id::kRotZ], L"45.000");
    f.page.OnPointMenu(33244);
    EXPECT_EQ(f.page.m_pos, (WjPoint{20, 40, 60}));
    f.page.OnPointMenu(33022);
    EXPECT_EQ(f.page.m_pos, (WjPoint{-1, -2, -3}));
    EXPECT_EQ(f.kernel.calls.back(), "centre 1 rot 0,0,45");
}

// The point menu offers the work-coordinate commands, and every command it offers moves the item.
TEST(JigChuckPage, EveryCommandOfThePointMenuPlacesTheItem) {
    // Zero entries of the menu table are no commands and are left out. The rest is sorted so that
    // the comparison does not depend on the menu's order.
    std::vector<int> offered;
    for (int command : kWjPointMenu)
        if (command != 0) offered.push_back(command);
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, (std::vector<int>{33020, 33021, 33022, 33023, 33024, 33025, 33244, 33304, 33305}));
    for (int command : offered) {
        // Undo and redo are skipped, as a freshly opened page has no other step to move to.
        if (command == work_page_cmd::kUndo || command == work_page_cmd::kRedo) continue;
        // A new page per command keeps the positions and the sent updates of one command out of
        // the next.
        JigFixture f(false);
        f.view.coord = WjCoordChoice{{10, 20, 30}, {0, 0, 45}};
        // The position is set to a point that none of the commands produces, so that an unchanged
        // position shows a command without effect.
        f.page.m_pos = {7, 7, 7};
        f.page.OnPointMenu(command);
        EXPECT_NE(f.page.m_pos, (WjPoint{7, 7, 7})) << command;
        EXPECT_EQ(f.view.sent, (std::vector<std::pair<long, long>>{{0, 1}})) << command;
    }
}

// Returns 0 when the focused text equals the stored value, 2.5 here, and 1 when it changed it. In
// contrast to an ordinary commit nothing is sent, although the clamp is checked.
TEST(JigChuckPage, CommitFocusedEditCoversTheClampValue) {
    JigFixture f(true);
    f.view.focused = jig_page_id::kClampValue;
    f.view.edits[jig_page_id::kClampValue] = L"2.5";
    EXPECT_EQ(f.page.CommitFocusedEdit(), 0);
    f.view.edits[jig_page_id::kClampValue] = L"3";
    EXPECT_EQ(f.page.CommitFocusedEdit(), 1);
    EXPECT_EQ(f.page.m_dClampValue, 3);
    EXPECT_TRUE(f.view.sent.empty());
}

} // namespace

// The property grid's name column (a share of the width first, the user's width afterwards) and the
// slider property: its editor shows the value, a moved slider commits, a refused value goes back.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxPropertyGrid.h"

#include "simstudiores/StringTable.h"

#include <wx/frame.h>

#include <vector>

namespace {

// Exercises the grid in a real frame with made-up events, then a point item's button against a
// recording watch. The frame is the base fixture's, and each grid test puts its own grid into it.
// The slider tests select their property first, because a property grid creates an editor control
// only for the selected property, and handlers bound to the grid record accepted values and veto
// those above a limit. The point tests need no grid: they install a watch before each test and
// take it out afterwards.
class PropertyGridFixture : public simtest::UikitFrameFixture {
protected:
    void SetUp() override {
        if (!OpenFrame("grid", wxSize(700, 400))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame->Show();
        simtest::ToolkitSession::Settle();
    }
    // Lets the event loop run after the resize, so that work the toolkit leaves for later events
    // is done before a test reads the splitter.
    static void ResizeGrid(wxWindow* grid, int width) {
        grid->SetSize(0, 0, width, 300);
        simtest::ToolkitSession::SettleFor(50);
    }
};

TEST_F(PropertyGridFixture, NameColumnStartsAtItsShareAndKeepsTheUsersWidth) {
    auto* grid = new CQxPropertyGridCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 300));
    grid->m_nLeftColumnPercent = 30;
    grid->Append(new wxIntProperty("Feed", "feed", 5));
    ResizeGrid(grid, 400);
    ASSERT_EQ(grid->GetClientSize().x, 400);
    // 30 percent of the 400-pixel client width is 120. The assertion above makes sure that borders
    // take nothing from the 400.
    EXPECT_EQ(grid->GetSplitterPosition(), 120);
    ResizeGrid(grid, 500);
    EXPECT_EQ(grid->GetSplitterPosition(), 120) << "the share gives only the first width";
    // The user drags the column edge to 200.
    grid->SetSplitterPosition(200);
    // Moving the splitter from code does not send the event that ends a real drag, so it is sent
    // by hand. Column 0 is the name column, whose right edge was moved.
    wxPropertyGridEvent drag(wxEVT_PG_COL_END_DRAG, grid->GetId());
    drag.SetPropertyGrid(grid);
    drag.SetColumn(0);
    grid->GetEventHandler()->ProcessEvent(drag);
    ResizeGrid(grid, 600);
    // A share applied again would give 180 here (30 percent of 600), and the first width would
    // give 120.
    EXPECT_EQ(grid->GetSplitterPosition(), 200);
}

TEST_F(PropertyGridFixture, WithoutAShareTheToolkitPlacesTheColumn) {
    auto* grid = new CQxPropertyGridCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(100, 300));
    grid->Append(new wxIntProperty("Feed", "feed", 5));
    grid->SetSplitterPosition(77);
    ResizeGrid(grid, 400);
    // 120 is what a 30 percent share of 400 would give. The toolkit's own choice is not pinned to
    // a number.
    EXPECT_NE(grid->GetSplitterPosition(), 120);
}

class SliderGridFixture : public PropertyGridFixture {
protected:
    void SetUp() override {
        PropertyGridFixture::SetUp();
        // GTEST_SKIP in the base SetUp returns from that function only, so this one still runs and
        // must stop by itself when there is no frame.
        if (!frame) return;
        grid = new CQxPropertyGridCtrl(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        prop = new CQxSliderProp("Opacity", "opacity", 40);
        grid->Append(prop);
        grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& e) { changed.push_back(e.GetValue().GetLong()); });
        // CHANGING is sent before a value is stored and can be vetoed; CHANGED follows only for an
        // accepted value. So the list of changes holds commits, never attempts.
        grid->Bind(wxEVT_PG_CHANGING, [this](wxPropertyGridEvent& e) {
            if (e.GetValue().GetLong() <= refuseAbove) return;
            e.Veto();
            // No message box: it would wait for a user.
            e.SetValidationFailureBehavior(wxPG_VFB_STAY_IN_PROPERTY);
        });
        simtest::ToolkitSession::Settle();
        grid->SelectProperty(prop, true);
        simtest::ToolkitSession::Settle();
    }
    // Looks the control up on each call, as the grid may replace or drop its editor. The result is
    // null when no editor is open or it is of another class.
    CQxPropSliderCtrl* Slider() const { return dynamic_cast<CQxPropSliderCtrl*>(grid->GetEditorControl()); }
    // SetValue moves the thumb without sending an event, so the slider event a user's drag would
    // cause is built and processed here. It needs an open editor: the pointer is not checked, so
    // tests assert Slider() first.
    void MoveSlider(int position) {
        CQxPropSliderCtrl* slider = Slider();
        slider->SetValue(position);
        wxCommandEvent moved(wxEVT_SLIDER, slider->GetId());
        moved.SetEventObject(slider);
        moved.SetInt(position);
        slider->GetEventHandler()->ProcessEvent(moved);
    }
    CQxPropertyGridCtrl* grid = nullptr;
    CQxSliderProp* prop = nullptr;
    std::vector<long> changed;
    // The highest value still accepted. At 100 the slider's whole range of 0 to 100 passes.
    long refuseAbove = 100;
};

TEST_F(SliderGridFixture, EditorIsASliderShowingTheValue) {
    CQxPropSliderCtrl* slider = Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 40);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 100);
    EXPECT_EQ(slider->GetProperty(), prop);
    EXPECT_EQ(slider->GetParent(), grid);
    EXPECT_TRUE(slider->GetBackColour().IsOk());
    // It leaves the value's image box free: it starts right of the value column's edge by more than
    // its own height.
    EXPECT_GE(slider->GetPosition().x, grid->GetSplitterPosition() + slider->GetSize().y);
}

TEST_F(SliderGridFixture, MovingTheSliderCommitsTheValueOnce) {
    ASSERT_NE(Slider(), nullptr);
    MoveSlider(70);
    EXPECT_EQ(prop->GetValue().GetLong(), 70);
    EXPECT_EQ(changed, std::vector<long>{70});
    // The same position again is no change.
    MoveSlider(70);
    EXPECT_EQ(changed.size(), 1u);
}

TEST_F(SliderGridFixture, RefusedValueLeavesPropertyAndSliderAsTheyWere) {
    ASSERT_NE(Slider(), nullptr);
    refuseAbove = 50;
    // 90 lies above the limit of 50, so the change is vetoed, and both the property and the thumb
    // must be back at 40.
    MoveSlider(90);
    EXPECT_EQ(prop->GetValue().GetLong(), 40);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(Slider()->GetValue(), 40);
    // A second, permitted move shows that the editor still commits after a refusal.
    MoveSlider(45);
    EXPECT_EQ(prop->GetValue().GetLong(), 45);
}

TEST_F(SliderGridFixture, ValueSetByTheProgramReachesTheOpenEditor) {
    ASSERT_NE(Slider(), nullptr);
    grid->SetPropertyValue(prop, 12L);
    simtest::ToolkitSession::Settle();
    ASSERT_NE(Slider(), nullptr);
    EXPECT_EQ(Slider()->GetValue(), 12);
}

} // namespace

namespace {

// Keeps the calls in one list, so that tests can check their order as well as their presence. A
// point is recorded even when accept makes the answer a refusal.
class RecordingPointWatch : public IQxPointWatch {
public:
    bool IsJobRunning() override { return jobRunning; }
    void ShowCoordWatch() override { calls.push_back(L"show"); }
    bool AddUserPoint(const std::wstring& name, const qxpos& point) override {
        calls.push_back(L"add " + name);
        added.push_back(point);
        return accept;
    }
    void ReloadAndCheck(const std::wstring& name) override { calls.push_back(L"check " + name); }
    bool jobRunning = false;
    bool accept = true;
    std::vector<std::wstring> calls;
    std::vector<qxpos> added;
};

class PointItemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        SetQxPointWatch(&watch);
    }
    // The installed pointer refers to a member of this fixture, so it is withdrawn before the
    // fixture is destroyed. GoogleTest runs this after a skipped SetUp too.
    void TearDown() override { SetQxPointWatch(nullptr); }
    RecordingPointWatch watch;
};

TEST_F(PointItemFixture, ButtonAddsThePointUnderTheNameOfItsLabel) {
    const std::string_view endLabel = simstudiores::LoadString(20344);
    CQxPropertyGridProperty end(wxString::FromUTF8(endLabel.data(), endLabel.size()), qxpos{1.5, -2, 30});
    end.OnClickButton();
    // The watch is shown first, then the point is added, and the check comes last under the same
    // name.
    EXPECT_EQ(watch.calls, (std::vector<std::wstring>{L"show", L"add EndPos", L"check EndPos"}));
    ASSERT_EQ(watch.added.size(), 1u);
    EXPECT_EQ(watch.added[0].x, 1.5);
    EXPECT_EQ(watch.added[0].y, -2);
    EXPECT_EQ(watch.added[0].z, 30);
    EXPECT_EQ(end.GetValue().GetString(), "1.5000, -2.0000, 30.0000");
    EXPECT_FALSE(end.GetNameTooltip().empty());
    const std::string_view startLabel = simstudiores::LoadString(20343);
    EXPECT_EQ(CQxPropertyGridProperty::PointName(wxString::FromUTF8(startLabel.data(), startLabel.size())),
              L"StartPos");
    // A label that is neither the start nor the end text gets the general name.
    EXPECT_EQ(CQxPropertyGridProperty::PointName("Centre"), L"Pos");
}

TEST_F(PointItemFixture, RefusedPointsAreNotCheckedAndRunningJobsBlockTheButton) {
    CQxPropertyGridProperty item("Centre", qxpos{0, 0, 0});
    watch.accept = false;
    item.OnClickButton();
    // The refused add ends the sequence, so no check follows.
    EXPECT_EQ(watch.calls, (std::vector<std::wstring>{L"show", L"add Pos"}));
    watch.calls.clear();
    watch.jobRunning = true;
    item.OnClickButton();
    // With a job running not even the watch window is shown, so the job is asked about before
    // anything else.
    EXPECT_TRUE(watch.calls.empty());
}

} // namespace

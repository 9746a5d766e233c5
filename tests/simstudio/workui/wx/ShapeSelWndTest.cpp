// The shape selection window and the shape choice dialog over a recording kernel: the kind buttons
// as one radio group, the grid groups, the preview build on a worker, the opener that host dialogs
// call, and a shape confirmed through the shape choice.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/workui/ShapeSelFakes.h"

#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/wx/ShapeChoiceDlg.h"
#include "simstudio/workui/wx/ChuckJawShapeDlg.h"
#include "simstudio/workui/wx/SetPointDlg.h"
#include "simstudio/workui/wx/StockPrecDlg.h"
#include "simstudio/workui/wx/ShapeSelDlg.h"
#include "simstudio/uikit/wx/QxFileDlgProp.h"
#include "simstudio/workui/wx/WorkPosDlg.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include "simstudio/uikit/wx/QxControls.h"

#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include <filesystem>

#include <unistd.h>

using namespace shapefake;

namespace {

// The program's one toolkit session is set up beside the set-up dialog's tests.
class ShapeSelWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // OfferAll runs here and again in TearDown, so a set of kinds withheld by one test is not
        // left for the next.
        OfferAll();
        frame = new wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 700));
        frame->Show();
    }
    // Google Test runs TearDown even when SetUp skipped, and then no frame was made, hence the
    // null check.
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        // wxWidgets puts off the deletion of a top-level window after Destroy, so the event queue
        // is settled before the next test starts.
        simtest::ToolkitSession::Settle();
        OfferAll();
    }
    // Builds a selection as a child of the host frame, with its callbacks counting into the
    // fixture. A null pack means that no kind is withheld. The kinds are set before Create, so the
    // window is made with them known. The frame owns the result: a test may destroy it early,
    // otherwise it goes with the frame.
    CSelectShape* Make(const tagGUIPackParams* withheld = nullptr) {
        ShapeSelEnv env;
        env.kernel = &kernel;
        env.showMessages = [this] { ++messages; };
        env.kindChanged = [this](long kind) { kinds.push_back(kind); };
        env.previewEnded = [this] { ++ends; };
        auto* select = new CSelectShape(env);
        auto none = Pack();
        select->SetAvailableKinds(withheld ? *withheld : *none);
        EXPECT_TRUE(select->Create(frame));
        return select;
    }
    wxFrame* frame = nullptr;
    // The kernel and the counters are fixture members because the selection holds a pointer to the
    // one and callbacks into the others. They are still alive when TearDown destroys the frame and
    // its children.
    FakeShapeKernel kernel;
    int messages = 0;
    int ends = 0;
    std::vector<long> kinds;
};

// Follows one selection through load, click and edit. Each of the three steps should leave one
// more build in the kernel, and the last build and GetShape should agree on the values.
TEST_F(ShapeSelWindow, SetShapeChecksOneButtonAndShowsOnlyItsGroup) {
    auto withheld = Pack();
    withheld->lValue[0] = 1;
    PackIntSlot(*withheld, 0) = static_cast<int32_t>(shape_kind::kSwp);
    CSelectShape* select = Make(withheld.get());
    // STEP and IGES are hidden although the pack withholds neither, since ShowStepButton was not
    // called. The withheld kind in row 14 is greyed instead, and its neighbour in row 13 stays
    // usable.
    EXPECT_FALSE(select->KindButton(kShapeStepRow)->IsShown());
    EXPECT_FALSE(select->KindButton(kShapeIgesRow)->IsShown());
    EXPECT_FALSE(select->KindButton(14)->IsEnabled());
    EXPECT_TRUE(select->KindButton(13)->IsEnabled());

    auto pack = Pack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(shape_kind::kPrism);
    pack->lValue[2] = 13;
    pack->dValue[1] = 75;
    // The item that takes dValue[8] holds a whole number. 8.7 is cut to 8, not rounded to 9, and
    // the cut value is what both the grid and the preview see below.
    pack->dValue[8] = 8.7;
    ASSERT_EQ(select->SetShape(pack.get()), 0);
    // The preview is built on a worker, so the queue must settle before the builds and the end
    // count are read.
    simtest::ToolkitSession::Settle();
    // Toggle buttons don't exclude each other by themselves, so every row is checked: row 3 down
    // with its group visible, the rest up and hidden.
    for (int row = 0; row < kShapeKindCount; ++row) {
        EXPECT_EQ(select->KindButton(row)->GetValue(), row == 3) << row;
        EXPECT_EQ(select->GroupProperty(row)->IsVisible(), row == 3) << row;
    }
    // The items follow their own order, not the pack's: item 0 of row 3 shows dValue[1], and item
    // 2 shows dValue[8].
    EXPECT_EQ(select->ItemProperty(3, 0)->GetValue().GetDouble(), 75);
    EXPECT_EQ(select->ItemProperty(3, 2)->GetValue().GetLong(), 8);
    // The preview ran on the worker with the loaded values, and the host heard of it.
    ASSERT_EQ(kernel.builds.size(), 1u);
    EXPECT_EQ(kernel.builds[0].dValue[8], 8);
    EXPECT_EQ(kinds, std::vector<long>{shape_kind::kPrism});
    EXPECT_EQ(ends, 1);

    // A click on another kind's button takes it over; a grid edit rebuilds the preview.
    select->KindButton(0)->SetValue(true);
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, select->KindButton(0)->GetId());
    click.SetEventObject(select->KindButton(0));
    select->KindButton(0)->GetEventHandler()->ProcessEvent(click);
    EXPECT_FALSE(select->KindButton(3)->GetValue());
    EXPECT_EQ(select->Model().CurrentRow(), 0);
    // ChangePropertyValue acts like a user's edit and sends the grid's change event, which is what
    // starts the rebuild. Item 2 of row 0 goes to dValue[4].
    select->Grid()->ChangePropertyValue(select->ItemProperty(0, 2), wxVariant(42.5));
    simtest::ToolkitSession::Settle();
    // The load, the click and the edit make one build each, so index 2 is the build after the
    // edit.
    ASSERT_EQ(kernel.builds.size(), 3u);
    EXPECT_EQ(kernel.builds[2].dValue[4], 42.5);
    auto out = Pack();
    ASSERT_EQ(select->GetShape(out.get()), 0);
    EXPECT_EQ(PackIntSlot(*out, 0), shape_kind::kBox);
    EXPECT_EQ(out->dValue[4], 42.5);
    select->Destroy();
}

// A char hook event that a handler does not skip goes no further. The selection has to swallow
// Enter and Escape, or the dialog around it could take them as OK or Cancel.
TEST_F(ShapeSelWindow, EnterAndEscapeStayInsideTheSelection) {
    CSelectShape* select = Make();
    for (const int key : {WXK_RETURN, WXK_ESCAPE, WXK_NUMPAD_ENTER}) {
        wxKeyEvent press(wxEVT_CHAR_HOOK);
        press.m_keyCode = key;
        press.SetEventObject(select);
        select->GetEventHandler()->ProcessEvent(press);
        EXPECT_FALSE(press.GetSkipped()) << key;
    }
    // Other keys must be skipped, otherwise they would not reach the grid's editors.
    wxKeyEvent other(wxEVT_CHAR_HOOK);
    other.m_keyCode = 'A';
    select->GetEventHandler()->ProcessEvent(other);
    EXPECT_TRUE(other.GetSkipped());
    select->Destroy();
}

// Covers the handle's whole life: refused while nothing is bound, opened in the host, used through
// the ShapeSelection interface, and destroyed together with its window.
TEST_F(ShapeSelWindow, TheOpenerEmbedsASelectionInTheHost) {
    EXPECT_EQ(OpenShapeSelection(ShapeSelectionRequest{}), nullptr) << "nothing bound";
    InstallShapeSelection(&kernel, [this] { ++messages; });
    ShapeSelectionRequest request;
    request.host = frame;
    long changedTo = 0;
    request.kindChanged = [&](long kind) { changedTo = kind; };
    std::unique_ptr<ShapeSelection> selection = OpenShapeSelection(request);
    ASSERT_NE(selection, nullptr);
    // Window() gives an untyped pointer, so this cast is unchecked and holds only as long as the
    // installed opener makes a CSelectShape.
    auto* window = static_cast<CSelectShape*>(selection->Window());
    EXPECT_EQ(window->GetParent(), frame);
    // The request names no position, so this is the place a selection gets by default.
    EXPECT_EQ(window->GetPosition(), wxPoint(10, 10));
    selection->ShowStepButton();
    EXPECT_TRUE(window->KindButton(kShapeStepRow)->IsShown());
    EXPECT_TRUE(window->KindButton(kShapeStepRow)->IsEnabled()) << "an empty pack offers STEP";
    auto pack = Pack();
    pack->lValue[0] = 1;
    PackIntSlot(*pack, 0) = static_cast<int32_t>(shape_kind::kStl);
    SetPath(*pack, 0, L"/parts/bracket.stl");
    EXPECT_EQ(selection->SetShape(pack.get()), 0);
    // SetShape reports the loaded kind through the request's callback, so a host hears of a load
    // as well as of a click.
    EXPECT_EQ(changedTo, shape_kind::kStl);
    auto out = Pack();
    ASSERT_EQ(selection->GetShape(out.get()), 0);
    EXPECT_EQ(Path(*out, 0), L"/parts/bracket.stl");
    selection->EndPreview();
    selection.reset();
    simtest::ToolkitSession::Settle();
    EXPECT_TRUE(frame->GetChildren().empty()) << "the handle takes its window with it";
    // The binding outlives the test while the kernel is a member of this fixture, so it must be
    // undone before the fixture goes.
    InstallShapeSelection(nullptr, nullptr);
}

// Runs the dialog modally. The pack given to Run is both input and output: it goes in with
// dValue[1] at 60 and must come back with the edited 64.
TEST_F(ShapeSelWindow, TheShapeChoiceHandsTheConfirmedShapeBack) {
    // The process id keeps test runs that go on at the same time out of each other's library
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("shapechoicewnd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ShapeChoiceEnv env;
    env.kernel = &kernel;
    env.productMode = 0x08; // Turn
    env.library.libPath = dir.wstring();
    CSetWrkJigShape dialog(frame, env);
    auto shape = Pack();
    shape->lValue[0] = 1;
    PackIntSlot(*shape, 0) = static_cast<int32_t>(shape_kind::kCylinder);
    shape->lValue[2] = 13;
    shape->dValue[1] = 60;
    shape->dValue[5] = 120;
    // Starts as true so that the check after Run fails if the timer never got to look at the
    // button.
    bool boxOffered = true;
    // The preview's progress dialog runs first; the user acts once the shape choice is up (polled by a
    // timer: a busy queue of calls would starve the progress dialog).
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        // Ticks that come before the dialog's own modal loop are passed over. The first one after
        // it stops the timer, so the edit and the OK happen once.
        if (!dialog.IsModal()) return;
        poll.Stop();
        boxOffered = dialog.m_select->KindButton(0)->IsEnabled();
        dialog.m_select->Grid()->ChangePropertyValue(dialog.m_select->ItemProperty(1, 0), wxVariant(64.0));
        // OK ends the modal loop, which lets the blocked Run call below return.
        dialog.Model()->OnOK();
    });
    poll.Start(20);
    EXPECT_EQ(dialog.Run(shape_choice_mode::kWork, true, shape.get(), nullptr), wxID_OK);
    EXPECT_FALSE(boxOffered) << "a turned work has no box";
    EXPECT_EQ(PackIntSlot(*shape, 0), shape_kind::kCylinder);
    EXPECT_EQ(shape->dValue[1], 64);
    // dValue[5] was not edited and must survive the round trip unchanged.
    EXPECT_EQ(shape->dValue[5], 120);
    std::filesystem::remove_all(dir);
}

// The members take their values from the edits in OnOK. Each of the three texts covers a case: a
// fraction, a text that is no number and leaves 0, and a negative value.
TEST_F(ShapeSelWindow, ThePointEntryReadsItsEditsOnOk) {
    CSetPoint dialog(frame, 3);
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8(simstudiores::LoadString(609).data()));
    dialog.m_x = 4;
    // ChangeValue sends no text event, so nothing but OnOK can have moved these texts into the
    // members.
    dialog.m_edits[0]->ChangeValue("12.5");
    dialog.m_edits[1]->ChangeValue("x");
    dialog.m_edits[2]->ChangeValue("-1");
    dialog.OnOK();
    EXPECT_EQ(dialog.m_x, 12.5);
    EXPECT_EQ(dialog.m_y, 0);
    EXPECT_EQ(dialog.m_z, -1);
    // A menu choice that gives no point changes nothing.
    dialog.OnPickPoint();
    EXPECT_EQ(dialog.m_x, 12.5);
}

TEST_F(ShapeSelWindow, ThePointEntryMenuOffersTheButtonsPoints) {
    CSetPoint dialog(frame, 3);
    wxMenu* menu = dialog.m_pointButton->GetMenu();
    // A menu item's id is not the command number itself; ItemIdOf gives the id that belongs to a
    // command.
    for (int command : {33020, 33021, 33245})
        EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(command)), nullptr) << command;
    dialog.m_x = 4;
    // Setting the menu result stands in for the popup, which would wait for a user. m_x is 4
    // beforehand so that the origin's 0 shows as a change, both in the member and in the edit's
    // text.
    dialog.m_pointButton->m_nMenuResult = 33020;
    dialog.OnPickPoint();
    EXPECT_EQ(dialog.m_x, 0) << "the origin";
    EXPECT_EQ(dialog.m_edits[0]->GetValue(), "0.000");
}

// The dialog shows the angle in degrees and hands it back in radians. Typed as 30, it becomes 30 *
// pi / 180 = 0.5236.
TEST_F(ShapeSelWindow, TheStepOptionsOfferPresetsAndTakeTheAngleInRadians) {
    CShapeFileOption dialog(frame, L"/cad/a.step", 0.3, 4);
    EXPECT_EQ(dialog.m_linear->GetValue(), "0.3000");
    // While a preset is chosen the fields only display its values. They open for typing with the
    // last radio, 2599.
    EXPECT_FALSE(dialog.m_linear->IsEditable());
    dialog.m_radios[1]->SetValue(true);
    // SetValue on a radio button sends no event, so the handler is called directly with the
    // control's id.
    dialog.OnRadio(2598);
    EXPECT_EQ(dialog.m_linear->GetValue(), "0.1500");
    EXPECT_EQ(dialog.m_angle->GetValue(), "5.0000");
    dialog.OnRadio(2599);
    EXPECT_TRUE(dialog.m_angle->IsEditable());
    dialog.m_angle->ChangeValue("30");
    ASSERT_TRUE(dialog.OnOK());
    // The linear field was not retyped after the switch to free entry, so it still holds the
    // 0.1500 of the preset chosen before.
    EXPECT_EQ(dialog.m_dLinear, 0.15);
    EXPECT_NEAR(dialog.m_dAngular, 0.5235987755982988, 1e-15);
}

// A STEP file chosen in the file item asks for its tessellation: confirmed options go with that file
// into the preview; a file whose options were not confirmed is tessellated with the converter's
// defaults, never with the options of the file before it. The converter's options are left cleared.
TEST_F(ShapeSelWindow, AChosenStepFileCarriesOnlyTheOptionsConfirmedForIt) {
    CSelectShape* select = Make();
    select->ShowStepButton();
    wxToggleButton* step = select->KindButton(kShapeStepRow);
    step->SetValue(true);
    wxCommandEvent click(wxEVT_TOGGLEBUTTON, step->GetId());
    click.SetEventObject(step);
    step->GetEventHandler()->ProcessEvent(click);
    simtest::ToolkitSession::Settle();
    ASSERT_EQ(select->Model().CurrentRow(), kShapeStepRow);
    int fileItem = -1;
    const auto& items = select->Model().Items(kShapeStepRow);
    // The file item is found by its index of -1 and not by a fixed position, so the test does not
    // depend on where the item stands in the group.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].def.index == -1) fileItem = static_cast<int>(i);
    ASSERT_GE(fileItem, 0);
    wxPGProperty* file = select->ItemProperty(kShapeStepRow, fileItem);
    ASSERT_NE(file, nullptr);

    // Chooses a file through the grid and answers the options dialog this brings up. That dialog
    // is modal and blocks the call, so a timer has to answer from inside its loop. It must be
    // asked for exactly once, and at least one new build must follow.
    const auto choose = [&](const wxString& path, bool confirm) {
        wxTimer poll;
        int asked = 0;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            // The test has no pointer to the options dialog, so it is looked up among the open
            // top-level windows.
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* options = dynamic_cast<CShapeFileOption*>(window); options && options->IsModal()) {
                    poll.Stop();
                    ++asked;
                    // OnOK reads and checks the fields and tells whether they can be taken; the
                    // modal loop is ended separately with the matching code.
                    if (confirm && options->OnOK())
                        options->EndModal(wxID_OK);
                    else
                        options->EndModal(wxID_CANCEL);
                    // Ending the dialog can change the window list, so the walk over it stops
                    // here.
                    return;
                }
        });
        poll.Start(20);
        const std::size_t before = kernel.builds.size();
        select->Grid()->ChangePropertyValue(file, wxVariant(path));
        simtest::ToolkitSession::Settle();
        poll.Stop();
        EXPECT_EQ(asked, 1) << path;
        EXPECT_GT(kernel.builds.size(), before) << path;
    };

    choose("/cad/a.step", true);
    ASSERT_FALSE(kernel.builds.empty());
    EXPECT_EQ(kernel.builds.back().dValue[1], 0.3) << "the confirmed linear deflection";
    EXPECT_GT(kernel.builds.back().dValue[2], 0.0) << "the confirmed angle";
    // The converter's parameters must be back at zero and an empty path once the build is done, or
    // a later file could pick them up.
    EXPECT_EQ(kernel.stepParam.linear, 0.0);
    EXPECT_EQ(kernel.stepParam.angular, 0.0);
    EXPECT_EQ(kernel.stepParam.path, L"");

    // The same file chosen again asks again; cancelled, it falls back to the defaults too.
    choose("/cad/b.step", true);
    choose("/cad/b.step", false);
    // Zero in both values is how a build says that no options were confirmed. b.step was confirmed
    // just before, so a nonzero value here would be left over from that choice.
    EXPECT_EQ(kernel.builds.back().dValue[1], 0.0);
    EXPECT_EQ(kernel.builds.back().dValue[2], 0.0);
    auto out = Pack();
    // The shape handed to the host must carry the same zeros as the preview, not just the build.
    ASSERT_EQ(select->GetShape(out.get()), 0);
    EXPECT_EQ(out->dValue[1], 0.0);
    EXPECT_EQ(out->dValue[2], 0.0);
    EXPECT_EQ(kernel.stepParam.path, L"");

    // Options confirmed in the file dialog come with the item: nothing is asked, and they serve
    // that choice only.
    auto* stepItem = dynamic_cast<CQxStepFileDlgProp*>(file);
    ASSERT_NE(stepItem, nullptr);
    // Filling in the item's two members puts it in the state it has after its file dialog
    // confirmed options.
    stepItem->m_dLinear = 0.07;
    stepItem->m_dAngular = 0.2;
    wxTimer poll;
    int asked = 0;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* options = dynamic_cast<CShapeFileOption*>(window); options && options->IsModal()) {
                // No dialog is expected here. If one does come up it is counted and cancelled, so
                // the test fails at the count and doesn't hang.
                ++asked;
                options->EndModal(wxID_CANCEL);
            }
    });
    poll.Start(20);
    select->Grid()->ChangePropertyValue(file, wxVariant(wxString("/cad/c.step")));
    simtest::ToolkitSession::Settle();
    poll.Stop();
    EXPECT_EQ(asked, 0);
    ASSERT_FALSE(kernel.builds.empty());
    EXPECT_EQ(kernel.builds.back().dValue[1], 0.07);
    EXPECT_EQ(kernel.builds.back().dValue[2], 0.2);
    // The item's options are cleared once used, so the choice of d.step below has to ask again
    // and, cancelled, builds with zeros.
    EXPECT_EQ(stepItem->m_dLinear, 0.0);
    choose("/cad/d.step", false);
    EXPECT_EQ(kernel.builds.back().dValue[1], 0.0);
    select->Destroy();
}

// A work kernel with two stocks and simple sums, so that each expected text can be worked out by
// hand.
class TwoWorks : public WorkPosCalls {
public:
    long WorkCount() override { return 2; }
    std::vector<WorkPosRow> WorkRecords(long) override {
        WorkPosRow a;
        a.name = L"Plate";
        a.zero = {10, 0, 0};
        WorkPosRow b;
        b.name = L"Bar";
        b.id = 1;
        return {a, b};
    }
    // A nonzero top raises the point by 25 in z, which tells the second kind of point from the
    // first.
    WorkPosPoint CentreDiff(long, long top) override { return {0, 0, top ? 25.0 : 0.0}; }
    // The small offset makes equal x and y give -0.0001, which rounds to a negative zero in three
    // decimals.
    double ZHeight(double x, double y) override { return x - y - 0.0001; }
};

TEST_F(ShapeSelWindow, TheWorkPositionChoiceListsTheStocksAndReturnsTheShownPoint) {
    TwoWorks kernel2;
    CWorkPosSelect dialog(frame, kernel2, 3);
    dialog.m_model.m_strLabel = L"Pick a stock";
    // OnInitDialog is called directly to fill the controls without a modal loop. The label text
    // has to be set before it.
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(dialog.m_label->GetLabel(), "Pick a stock");
    ASSERT_EQ(dialog.m_list->GetItemCount(), 2);
    EXPECT_EQ(dialog.m_list->GetItemText(0, 0), "Plate");
    EXPECT_EQ(dialog.m_list->GetItemText(0, 3), "0.000");
    EXPECT_EQ(dialog.m_kind->GetCount(), 3u);
    dialog.m_kind->SetSelection(1);
    // SetSelection sends no event, so the change of kind is reported by hand.
    dialog.OnKindChange();
    EXPECT_EQ(dialog.m_list->GetItemText(0, 3), "25.000");
    dialog.OnOK();
    // The result adds the kind's offset to the stock's zero point: {10, 0, 0} and {0, 0, 25} give
    // {10, 0, 25}. No row was picked, so the first one counts.
    EXPECT_EQ(dialog.m_model.m_result, (WorkPosPoint{10, 0, 25}));
}

// Stocks handed in by the caller are listed in place of the kernel's, and the point comes from them.
TEST_F(ShapeSelWindow, TheInstalledWorkPositionChoiceListsTheStocksItIsGiven) {
    TwoWorks kernel2;
    InstallWorkPosSelect(&kernel2, 3);
    // Runs the bound choice and accepts it from a timer, giving back the number of listed stocks
    // and the chosen point. A count of -1 means that the dialog was never seen.
    const auto pick = [&](const std::vector<QxWorkPoint>* points) {
        wxTimer poll;
        long rows = -1;
        poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* window : wxTopLevelWindows)
                if (auto* select = dynamic_cast<CWorkPosSelect*>(window); select && select->IsModal()) {
                    poll.Stop();
                    rows = select->m_list->GetItemCount();
                    select->OnOK();
                    return;
                }
        });
        poll.Start(20);
        qxpos point{0, 0, 0};
        EXPECT_TRUE(RunQxWorkPosSelect(frame, "Pick", point, points));
        poll.Stop();
        return std::make_pair(rows, point);
    };
    const auto own = pick(nullptr);
    EXPECT_EQ(own.first, 2);
    EXPECT_EQ(own.second.x, 10) << "the kernel's first stock";
    // The middle point differs only in z, 45 against 20, so the z checked below shows which of the
    // three was used.
    const std::vector<QxWorkPoint> given{
        {qxpos{-2.5, 1, 20}, qxpos{-2.5, 1, 45}, qxpos{-2.5, 1, 20}, L"Stock"}};
    const auto handed = pick(&given);
    EXPECT_EQ(handed.first, 1);
    EXPECT_EQ(handed.second.x, -2.5);
    EXPECT_EQ(handed.second.z, 20);
    // The bound choice refers to the local kernel2, so it is unbound before that goes out of
    // scope.
    SetQxWorkPosSelect(nullptr);
}

TEST_F(ShapeSelWindow, ThePointMenusWorkPositionCommandRunsTheBoundChoice) {
    auto* button = new CQxPointMenuButton(frame, 2110);
    button->m_nMenuResult = 33245;
    qxpos point{1, 2, 3};
    // With nothing bound the command reports failure, so the caller can tell that it got no point.
    EXPECT_FALSE(button->ResolvePoint(&point, nullptr)) << "nothing bound";
    wxWindow* owner = nullptr;
    SetQxWorkPosSelect([&](wxWindow* o, const wxString&, qxpos& p, const std::vector<QxWorkPoint>*) {
        owner = o;
        p = qxpos{4, 5, 6};
        return true;
    });
    ASSERT_TRUE(button->ResolvePoint(&point, nullptr));
    EXPECT_EQ(point.z, 6);
    // The choice gets the frame as its owner, not the small button that started it.
    EXPECT_EQ(owner, frame);
    // The bound function refers to a local of this test and must not stay behind.
    SetQxWorkPosSelect(nullptr);
    button->Destroy();
}

// Body and jaws travel in two packs, both read and written by Run. The jaws depend on the body:
// the edited 75 must also arrive in the jaws' dValue[7], which is not filled in here.
TEST_F(ShapeSelWindow, TheChuckChoiceHandsBodyAndJawsBack) {
    const auto dir = std::filesystem::temp_directory_path() / ("chuckchoicewnd_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ShapeChoiceEnv env;
    env.kernel = &kernel;
    env.library.libPath = dir.wstring();
    CSetWrkJigShape dialog(frame, env);
    auto body = Pack();
    body->lValue[0] = 1;
    PackIntSlot(*body, 0) = static_cast<int32_t>(chuck_kind::kBar);
    body->lValue[2] = 13;
    body->dValue[1] = 200;
    body->dValue[5] = 90;
    auto jaws = Pack();
    jaws->lValue[0] = 1;
    PackIntSlot(*jaws, 0) = static_cast<int32_t>(chuck_kind::kJawOuter);
    jaws->lValue[2] = 13;
    jaws->dValue[8] = 3;
    // Starts as false so that the test fails if the timer never reaches the dialog.
    bool outerChecked = false;
    wxTimer poll;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!dialog.IsModal()) return;
        poll.Stop();
        outerChecked = dialog.m_chuck->KindButton(ChuckPart::kJaw, 1)->GetValue();
        // The bar's length moves the jaws' base.
        dialog.m_chuck->Grid()->ChangePropertyValue(dialog.m_chuck->ItemProperty(ChuckPart::kBody, 0, 1), wxVariant(75.0));
        dialog.Model()->OnOK();
    });
    poll.Start(20);
    EXPECT_EQ(dialog.Run(shape_choice_mode::kChuck, false, body.get(), jaws.get()), wxID_OK);
    EXPECT_TRUE(outerChecked);
    EXPECT_EQ(PackIntSlot(*body, 0), chuck_kind::kBar);
    EXPECT_EQ(body->dValue[5], 75);
    EXPECT_EQ(PackIntSlot(*jaws, 0), chuck_kind::kJawOuter);
    EXPECT_EQ(jaws->dValue[7], 75);
    // The jaws' own value must not be lost when their base moves.
    EXPECT_EQ(jaws->dValue[8], 3);
    std::filesystem::remove_all(dir);
}

TEST_F(ShapeSelWindow, ThePrecisionPanelKeepsTheBufferInItsRange) {
    auto* panel = new CSetPrecBufsizeDlg(frame, 3);
    panel->m_buffer->ChangeValue("500");
    // ChangeValue raises no event, so the commit is called by hand. 500 lies within the range and
    // must stay as typed.
    panel->OnBufferCommitted();
    EXPECT_EQ(panel->m_buffer->GetValue(), "500");
    // Enter and Escape stay in the panel.
    wxKeyEvent press(wxEVT_CHAR_HOOK);
    press.m_keyCode = WXK_ESCAPE;
    panel->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(press.GetSkipped());
    panel->Destroy();
}

TEST_F(ShapeSelWindow, TheZHeightDialogShowsTheKernelsZAtTheTypedPoint) {
    TwoWorks kernel2;
    int refreshes = 0;
    CZSpecify dialog(frame, kernel2, 3, [&] { ++refreshes; });
    EXPECT_EQ(dialog.m_z->GetLabel(), "0.000");
    dialog.m_x->ChangeValue("12.5");
    dialog.m_y->ChangeValue("2");
    dialog.OnCompute();
    // 12.5 - 2 - 0.0001 is 10.4999, shown as 10.500.
    EXPECT_EQ(dialog.m_z->GetLabel(), "10.500");
    dialog.m_x->ChangeValue("2");
    dialog.OnCompute();
    EXPECT_EQ(dialog.m_z->GetLabel(), "0.000") << "a tiny negative height shows as 0";
    // The views are refreshed once for each of the two computations; opening the dialog causes no
    // refresh.
    EXPECT_EQ(refreshes, 2);
}

} // namespace

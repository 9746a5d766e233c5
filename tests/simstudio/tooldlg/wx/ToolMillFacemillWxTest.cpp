// The face mill's windows: the milling tool dialog with the face-mill page, its edits previewing,
// the tip and shank dialogs edited through their lists and type buttons, and the page's buttons
// running them.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolFacemillCalls.h"
#include "simstudio/tooldlg/wx/ToolMillFacemillWx.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/frame.h>
#include <wx/tglbtn.h>

using namespace millfake;

namespace {

// Refuses a value list with a size that is not positive, as the kernel does for the known types.
class FacemillWxLists : public ToolFacemillCalls {
public:
    // Every call adds one entry here and one to previewShanks, so equal indexes in the two lists
    // belong to the same call.
    std::vector<std::pair<tagGUIPackParams, std::vector<double>>> previews; // pack and tip values
    std::vector<std::vector<double>> previewShanks;
    long guiSetPreviewToolParam(unsigned long, tagGUIPackParams* pack, std::vector<double>* tip,
                                std::vector<double>* shank) override {
        // Pack, tip and shank are copied, because the tests compare earlier calls with later ones;
        // kept pointers would all show the caller's latest values.
        previews.emplace_back(*pack, *tip);
        previewShanks.push_back(*shank);
        return 0;
    }
    long guiCheckFacemillParam(bool, long, const std::vector<double>& values) override {
        // An empty list is refused as well, which the loop alone would let through. {50} gives 0,
        // while {0} gives -1 because 0 < 1e-10.
        if (values.empty()) return -1;
        for (double v : values)
            if (v < 1e-10) return -1;
        return 0;
    }
};

// Types a text into a list's value cell through its in-place editor; false when the edit did not open.
bool TypeIntoCell(CQxListCtrlEx& list, long row, const wxString& text) {
    // Column 0 holds the size's name and column 1 its value, so column 1 is the one opened for
    // editing.
    if (!list.BeginEditCell(row, 1, 0)) return false;
    CQxListEditCtrl* editor = list.GetEditCtrl();
    if (editor == nullptr) return false;
    editor->SetValue(text);
    // 13 is the code of the Return key. The true that follows says only that the editor opened,
    // not that the value is a good one: typing "0" returns true too.
    editor->EndEdit(13);
    return true;
}

// Does what a user does by typing into the page's edit and leaving it. ASSERT_NE needs a void
// function and leaves only this helper, so the calling test runs on after a failure here.
void CommitEdit(wxWindow& page, int id, const wxString& text) {
    auto* edit = dynamic_cast<CQxEdit*>(page.FindWindow(id));
    ASSERT_NE(edit, nullptr) << id;
    // ChangeValue sends no text event and leaves the control unmodified, so MarkDirty has to
    // follow it to make the text count as typed before CommitValue.
    edit->ChangeValue(text);
    edit->MarkDirty();
    edit->CommitValue();
}

// Holds the fakes and the owner frame for the face-mill tests. The dialogs are locals of the test
// bodies, so they are gone before TearDown destroys the frame they were opened on.
class ToolMillFacemillWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once and the test body does not run, but TearDown still does. The
        // frame is then still null, which is why TearDown checks it.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        catalog.BuildParameterLabels();
        // This registers a pointer to a member of the fixture, so TearDown has to take it back
        // before the fixture dies.
        SetToolFacemillKernel(&lists);
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 2;
        // The callback reads the member each time it is called, so a test can flip idle while a
        // dialog is open.
        env.isInteractiveIdle = [this] { return idle; };
        frame = new wxFrame(nullptr, wxID_ANY, "owner");
    }
    void TearDown() override {
        SetToolFacemillKernel(nullptr);
        // A top-level window is not deleted inside Destroy but later, from the event loop, so
        // Settle comes after it.
        if (frame != nullptr) frame->Destroy();
        simtest::ToolkitSession::Settle();
    }

    QuietCatalogKernel catalogKernel;
    // The catalogue is built from catalogKernel and has to stay declared after it, since members
    // are constructed in the order of declaration.
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    FacemillWxLists lists;
    ToolMillEnv env;
    bool idle = true;
    wxFrame* frame = nullptr;
};

TEST_F(ToolMillFacemillWindows, TheMillDialogShowsTheFaceMillPageAndItsEditsPreview) {
    CToolMill dialog(env, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 90015, nullptr));
    CToolMillParamUdefEx* page = dialog.FacemillPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dialog.ParamPage(), nullptr);
    EXPECT_TRUE(page->IsShown());
    // The dialog has controls with some of the page's ids. FindWindow called on the page searches
    // the page and its children only, so this finds the page's own 1022.
    EXPECT_EQ(page->FindWindow(1022)->GetParent(), page);
    EXPECT_EQ(dynamic_cast<CQxEdit*>(page->FindWindow(1022))->GetValue(), "5.00");
    EXPECT_EQ(dynamic_cast<CQxEdit*>(page->FindWindow(1023))->GetValue(), "15.00");
    EXPECT_FALSE(page->FindWindow(1024)->IsShown());
    EXPECT_EQ(page->Picture(), 0);
    // The dialog's total length is the face mill's: L1 + L2 + shank position.
    EXPECT_EQ(dialog.GetText(1027), L"48.00");

    // Preparing the dialog may already have previewed, so the test counts from here instead of
    // from zero.
    const std::size_t before = lists.previews.size();
    CommitEdit(*page, 1022, "10");
    ASSERT_EQ(lists.previews.size(), before + 1);
    // Slot 54 of the pack carries the shank position from edit 1022. The total grows by the same
    // 5: the shank's lengths make 43, so 43 + 5 = 48 becomes 43 + 10 = 53.
    EXPECT_EQ(lists.previews.back().first.dValue[54], 10);
    EXPECT_EQ(dialog.GetText(1027), L"53.00");
    // The ramping angle is the contrast: it reaches the page's model but asks for no new preview,
    // so the count stays at before + 1.
    CommitEdit(*page, 1025, "4");
    EXPECT_EQ(lists.previews.size(), before + 1);
    EXPECT_EQ(page->Model().RampingAngle(), 4);
}

TEST_F(ToolMillFacemillWindows, EnterStoresThePlacementJustTyped) {
    CToolMill dialog(env, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 90015, nullptr));
    CToolMillParamUdefEx* page = dialog.FacemillPage();
    ASSERT_NE(page, nullptr);
    dialog.SetText(1022, L"12");
    auto* edit = dynamic_cast<CQxEdit*>(page->FindWindow(1023));
    ASSERT_NE(edit, nullptr);
    edit->ChangeValue("18.5");
    // The text is left dirty and CommitValue is not called, so only the Enter below can bring it
    // into the model.
    edit->MarkDirty();
    const std::size_t before = lists.previews.size();
    // The key event is handed straight to the dialog's handler, so the test does not depend on
    // which control has the focus.
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    dialog.GetEventHandler()->ProcessEvent(enter);
    // The typed value reached the preview the store is checked on.
    ASSERT_GT(lists.previews.size(), before);
    // The first preview after Enter is checked as well as the last: the typed 18.5 must be
    // committed before the store begins its previewing, not somewhere along the way.
    EXPECT_EQ(lists.previews[before].first.dValue[55], 18.5);
    EXPECT_EQ(lists.previews.back().first.dValue[55], 18.5);
    EXPECT_EQ(page->Model().TipPosX(), 18.5);
}

TEST_F(ToolMillFacemillWindows, TheTipDialogTakesATypedDiameterOnlyWhenItIsComplete) {
    const std::vector<double> values{50};
    // Four decimals are asked for, hence "50.0000" below. The fillet 0.3 and the angle 20 are not
    // edited and must come back unchanged from GetResult.
    CToolMillFacemillTipPrim dialog(frame, lists, 4, env.isInteractiveIdle, 1, &values, 0.3, 20);
    std::vector<std::wstring> errors;
    dialog.showError = [&errors](const std::wstring& text, int) { errors.push_back(text); };
    CQxListCtrlEx* list = dialog.List();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(815)));
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetCellInfo(0, 0)->strText, L"D");
    EXPECT_EQ(list->GetCellInfo(0, 1)->strText, L"50.0000");
    EXPECT_EQ(list->GetCellInfo(0, 1)->nAlign, 2u);
    EXPECT_FALSE(dialog.FindWindow(2630)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(1022)->IsShown());
    // The button is down although it is hidden, so its state follows the type whether or not the
    // user is offered the choice.
    EXPECT_TRUE(dynamic_cast<wxToggleButton*>(dialog.FindWindow(2630))->GetValue());

    // The editor opens and takes the 0, a size FacemillWxLists refuses. By the time OK has been
    // pressed exactly one error has been shown, and the dialog has not ended with wxID_OK.
    ASSERT_TRUE(TypeIntoCell(*list, 0, "0"));
    dialog.OnOkButton();
    EXPECT_EQ(errors, std::vector<std::wstring>{ToolString(40113)});
    EXPECT_NE(dialog.GetReturnCode(), wxID_OK);

    // Not while a job runs.
    idle = false;
    EXPECT_FALSE(list->BeginEditCell(0, 1, 0));
    idle = true;
    ASSERT_TRUE(TypeIntoCell(*list, 0, "12.345678"));
    // The typed text is rounded to the list's four decimals, and the rounded number is also the
    // result: 12.345678 shows as 12.3457 and GetResult returns 12.3457.
    EXPECT_EQ(list->GetCellInfo(0, 1)->strText, L"12.3457");
    dialog.OnOkButton();
    EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
    long type = 0;
    std::vector<double> out;
    double fillet = 0, angle = 0;
    dialog.GetResult(type, out, fillet, angle);
    EXPECT_EQ(type, 1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0], 12.3457);
    EXPECT_EQ(fillet, 0.3);
    EXPECT_EQ(angle, 20);
}

TEST_F(ToolMillFacemillWindows, TheShanksTypeButtonsResetItsList) {
    const std::vector<double> values{40, 30};
    // The idle callback is left empty here, and the cells can still be edited: an empty callback
    // does not block editing.
    CToolMillFacemillShankPrim dialog(frame, lists, 2, {}, 5, &values);
    CQxListCtrlEx* list = dialog.List();
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(dialog.Picture(), 3);
    EXPECT_FALSE(dialog.FindWindow(2623)->IsShown());
    EXPECT_TRUE(dialog.FindWindow(2648)->IsShown());
    // The 33 is typed only to be lost. After the type button row 1 reads 18.00, so the switch
    // loads the new type's own sizes and keeps nothing of the old list.
    ASSERT_TRUE(TypeIntoCell(*list, 1, "33"));
    auto* twoStep = dynamic_cast<wxToggleButton*>(dialog.FindWindow(2648));
    ASSERT_NE(twoStep, nullptr);
    // SetValue changes the button without sending an event, so the test sends the toggle event
    // itself, in the order of a real click: state first, then event.
    twoStep->SetValue(true);
    wxCommandEvent pressed(wxEVT_TOGGLEBUTTON, 2648);
    pressed.SetEventObject(twoStep);
    twoStep->GetEventHandler()->ProcessEvent(pressed);
    EXPECT_EQ(list->GetItemCount(), 4);
    EXPECT_EQ(list->GetCellInfo(3, 0)->strText, L"L2");
    EXPECT_EQ(list->GetCellInfo(1, 1)->strText, L"18.00");
    EXPECT_EQ(list->GetCellInfo(3, 1)->strText, L"25.00");
    // The type buttons exclude each other: pressing 2648 releases 2647.
    EXPECT_FALSE(dynamic_cast<wxToggleButton*>(dialog.FindWindow(2647))->GetValue());
    EXPECT_EQ(dialog.Picture(), 4);
    // Tab commits a size and goes on to the next one.
    ASSERT_TRUE(list->BeginEditCell(1, 1, 0));
    list->GetEditCtrl()->SetValue("19");
    wxKeyEvent tab(wxEVT_KEY_DOWN);
    tab.m_keyCode = WXK_TAB;
    list->GetEditCtrl()->GetEventHandler()->ProcessEvent(tab);
    EXPECT_EQ(dialog.Model().Value(1), 19);
    // The editor is asked for again, because after Tab it is the one for row 2 and the earlier
    // pointer may no longer hold.
    ASSERT_NE(list->GetEditCtrl(), nullptr);
    EXPECT_EQ(list->GetEditCtrl()->GetRow(), 2);
    // Tab left an editor open on row 2; it is closed before the dialog goes.
    list->EndEditors();
}

TEST_F(ToolMillFacemillWindows, ThePagesShankButtonRunsTheShankDialogAndTakesItsResult) {
    CToolMill dialog(env, 0, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 90015, nullptr));
    CToolMillParamUdefEx* page = dialog.FacemillPage();
    ASSERT_NE(page, nullptr);
    std::vector<std::wstring> titles;
    // Stands in for the modal run: it gets the dialog the page has built, works its controls and
    // returns its code, so no modal loop waits for a user.
    page->runDialog = [&titles](CToolFacemillPrimDlg& shown) {
        titles.push_back(shown.GetTitle().ToStdWstring());
        // Cylinder of D1 20, L1 30.
        wxCommandEvent pressed(wxEVT_TOGGLEBUTTON, 2647);
        shown.GetEventHandler()->ProcessEvent(pressed);
        // Only L1 in row 1 is typed; D1 in row 0 already stands at 20 after the type button.
        TypeIntoCell(*shown.List(), 1, "30");
        shown.OnOkButton();
        return shown.GetReturnCode();
    };
    wxCommandEvent click(wxEVT_BUTTON, 2605);
    page->FindWindow(2605)->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(titles, std::vector<std::wstring>{ToolString(813)});
    EXPECT_EQ(page->Model().Shank().type, 5);
    EXPECT_EQ(page->Model().Shank().values, (std::vector<double>{20, 30}));
    EXPECT_EQ(lists.previewShanks.back(), (std::vector<double>{20, 30}));
    // The shank position of 5 plus the new L1 of 30.
    EXPECT_EQ(dialog.GetText(1027), L"35.00");

    // The tip dialog cancelled: nothing changes.
    page->runDialog = [&titles](CToolFacemillPrimDlg& shown) {
        titles.push_back(shown.GetTitle().ToStdWstring());
        return static_cast<int>(wxID_CANCEL);
    };
    // Counted after the shank's change, so a preview caused by the cancelled dialog would show.
    const std::size_t before = lists.previews.size();
    wxCommandEvent tip(wxEVT_BUTTON, 2604);
    page->FindWindow(2604)->GetEventHandler()->ProcessEvent(tip);
    EXPECT_EQ(titles.back(), ToolString(815));
    EXPECT_EQ(lists.previews.size(), before);
    EXPECT_EQ(page->Model().Tip().values, std::vector<double>{10});
}

} // namespace

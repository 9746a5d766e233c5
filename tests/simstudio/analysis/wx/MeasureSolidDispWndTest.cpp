// The measurement, solid display, thickness and section windows on a private display over recording
// kernels: their controls found by the ids their models use, and a control's change reaching the
// kernel.
#include "simstudio/analysis/wx/MeasureMain.h"
#include "simstudio/analysis/wx/SectionInfo.h"
#include "simstudio/analysis/wx/SolidDisp.h"
#include "simstudio/analysis/wx/Thick.h"
#include "simstudio/support/ToolkitSession.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

namespace MeasureSolidDispWndTest_cases {
namespace {

class PickKernel : public MeasureCalls {
public:
    // The comma expression counts the call and still returns 0, so a test can tell which of the
    // two measurements was started.
    long guiInitMeasureThick(tagGUIPackParams*) override { return ++thickInits, 0; }
    long guiInitMeasureTwoElm(tagGUIPackParams*) override { return ++twoInits, 0; }
    // Fills a single value, which the result list must show as -2.000 with the fixture's three
    // decimals.
    long guiPickMeasureThick(tagGUIPackParams* pack) override {
        pack->dValueEx[5] = -2;
        return 1;
    }
    long guiSetPickAttr(long attr) override { return last = attr, 0; }
    int thickInits = 0, twoInits = 0;
    long last = -1;
};

class DispKernel : public SolidDispCalls {
public:
    // The code's sign carries the reverse switch: this state is 58, and ticking reverse must send
    // back -58.
    long guiGetSolidDisp(SolidDispState* s) override {
        s->code = 58;
        s->point = {0, 0, 4.5};
        return 0;
    }
    // Keeps each state in order, so a test can read the last change from the back.
    long guiSetSolidDisp(const SolidDispState& s) override {
        sets.push_back(s);
        return 0;
    }
    std::vector<std::uint32_t> guiGetColor(int count) override { return std::vector<std::uint32_t>(count, 0x102030); }
    // One box from -10 to 20 in z. The slider must reach one unit further at both ends, from -11
    // to 21.
    std::vector<std::pair<ModelCompPoint, ModelCompPoint>> WorkBoxes() override { return {{{0, 0, -10}, {5, 5, 20}}}; }
    std::vector<SolidDispState> sets;
};

class SectionKernel : public SectionInfoCalls {
public:
    // Kinds count from 1 and the choice from 0, so kind 4 must appear as selection 3.
    void guiGetSectionInfo(tagGUIPackParams* pack) override { PackIntSlot(*pack, 0) = 4; }
};

class ThickKernel : public ThickCalls {
public:
    double guiGetThickSetting() override { return 1.5; }
    // The thickness dialog proposes a path made from this one, with @ before the extension:
    // /w/a.wrk becomes /w/a@.wrk.
    std::wstring GetPathName(long, long) override { return L"/w/a.wrk"; }
};

class AnalysisWnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Show();
        // Three decimals for the number fields, which is why 1.5 reads 1.500 in the thickness
        // dialog.
        env.decimals = 3;
        env.productMode = 0x20;
        env.redrawViews = [this] { ++redraws; };
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
    ModelCompEnv env;
    int redraws = 0;
};

TEST_F(AnalysisWnd, MeasurementPagesAndTheirPicks) {
    PickKernel kernel;
    MeasureHost host;
    host.kernel = &kernel;
    int left = 0, forgotten = 0;
    std::uint32_t flags = 0;
    host.setViewPickFlags = [&](std::uint32_t f) { flags = f; };
    host.forget = [&] { ++forgotten; };
    auto* window = new CMeasureMain(frame, env, host);
    host.leavePickMode = [&] { ++left; };
    ASSERT_TRUE(window->Create());
    window->Show();
    // Opening the window already starts the thickness measurement, before any tab is touched.
    EXPECT_EQ(kernel.thickInits, 1);
    EXPECT_EQ(flags, 0x100020u);
    auto* tabs = dynamic_cast<wxNotebook*>(window->FindWindow(measure::kTab));
    ASSERT_NE(tabs, nullptr);
    // SetSelection raises the page change events, unlike ChangeSelection, so the window reacts as
    // it would to a click.
    tabs->SetSelection(1);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.twoInits, 1) << "a tab change restarts the kernel's measurement";
    EXPECT_EQ(window->Model().CurrentTab(), 1);
    // Goes back to the thickness page, because the pick that follows must reach
    // guiPickMeasureThick.
    tabs->SetSelection(0);
    simtest::ToolkitSession::Settle();
    window->ProcessPick(false);
    auto* list = dynamic_cast<wxListCtrl*>(window->FindWindow(measure::kResultList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 3), L"-2.000");
    // The owner is told to forget the window when it is really destroyed, so the count is read
    // only after the events have settled.
    window->Destroy();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(forgotten, 1);
}

TEST_F(AnalysisWnd, SolidDisplayAppliesEachChange) {
    DispKernel kernel;
    SolidDispHost host;
    host.kernel = &kernel;
    int forgotten = 0;
    host.forget = [&] { ++forgotten; };
    auto* window = new CSolidDisp(frame, env, host);
    ASSERT_TRUE(window->Create());
    window->Show();
    auto* z = dynamic_cast<wxRadioButton*>(window->FindWindow(solid_disp::kPlaneZ));
    ASSERT_NE(z, nullptr);
    EXPECT_TRUE(z->GetValue());
    auto* slider = dynamic_cast<wxSlider*>(window->FindWindow(solid_disp::kSlider));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetMin(), -11);
    EXPECT_EQ(slider->GetMax(), 21);
    // The kernel's z of 4.5 loses its fraction, as the slider holds whole numbers.
    EXPECT_EQ(slider->GetValue(), 4);
    EXPECT_FALSE(window->FindWindow(solid_disp::kThird)->IsShown()) << "hidden in the Vorn edition";
    auto* reverse = dynamic_cast<wxCheckBox*>(window->FindWindow(solid_disp::kReverse));
    reverse->SetValue(true);
    // Setting the checkbox from code raises no event, so the model is told by hand. It sends the
    // new state to the kernel at once, without waiting for Ok.
    window->Model().SwitchChanged(solid_disp::kReverse);
    ASSERT_FALSE(kernel.sets.empty());
    EXPECT_EQ(kernel.sets.back().code, -58);
    window->Model().Ok();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(forgotten, 1);
}

TEST_F(AnalysisWnd, SectionAndThicknessDialogsFillTheirFields) {
    SectionKernel section;
    {
        // The block ends this dialog before the thickness dialog is made on the same frame.
        CSectionInfo dialog(frame, env, section);
        auto* kind = dynamic_cast<wxChoice*>(dialog.FindWindow(section_info::kKind));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->GetCount(), 5u);
        EXPECT_EQ(kind->GetSelection(), 3);
        EXPECT_FALSE(dialog.FindWindow(section_info::kCount)->IsEnabled()) << "kind 4 has no count";
        // SetSelection on a choice raises no event either, so the enable rules have to be applied
        // explicitly before the path field is checked.
        kind->SetSelection(1);
        dialog.Model().ApplyEnableRules();
        EXPECT_TRUE(dialog.FindWindow(section_info::kPath)->IsEnabled());
    }
    ThickKernel thickKernel;
    ThickHost host;
    host.kernel = &thickKernel;
    CThick dialog(frame, env, host);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(thick::kThickness))->GetValue(), L"1.500");
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog.FindWindow(thick::kPath))->GetValue(), L"/w/a@.wrk");
    EXPECT_FALSE(dialog.FindWindow(thick::kProgress)->IsShown());
}

// While the thickness job runs its bar shows the job's percent and the window cannot be closed; the
// job's end hides the bar.
TEST_F(AnalysisWnd, ThicknessJobShowsItsProgressAndHoldsTheWindowOpen) {
    ThickKernel thickKernel;
    ThickHost host;
    host.kernel = &thickKernel;
    CThick dialog(frame, env, host);
    auto* bar = dynamic_cast<wxGauge*>(dialog.FindWindow(thick::kProgress));
    ASSERT_NE(bar, nullptr);
    // Sends the close event straight to the dialog and reports whether it was refused. The event
    // must allow a veto, because wx rejects Veto on one that doesn't.
    auto closeVetoed = [&] {
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog.GetId());
        close.SetCanVeto(true);
        close.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(close);
        return close.GetVeto();
    };
    dialog.OnJobStartStop(true);
    EXPECT_TRUE(bar->IsShown());
    dialog.OnJobProgress(40);
    EXPECT_EQ(bar->GetValue(), 40);
    EXPECT_TRUE(closeVetoed());
    // The end of the job hides the bar and also sets it from 40 back to 0, so the next job starts
    // with an empty bar.
    dialog.OnJobStartStop(false);
    EXPECT_FALSE(bar->IsShown());
    EXPECT_EQ(bar->GetValue(), 0);
}

} // namespace
} // namespace MeasureSolidDispWndTest_cases

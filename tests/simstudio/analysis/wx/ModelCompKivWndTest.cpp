// The Kiv and Vorn editions' comparison window on a private display over a recording kernel: its
// controls filled from the kernel, the binding it puts in place and gives back, the rubber band
// reported through it, and the kernel's comparison data freed when it goes.
#include "simstudio/analysis/wx/ModelCompKiv.h"
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <memory>

namespace ModelCompKivWndTest_cases {
namespace {

using namespace model_comp;

class WindowKernel : public ModelCompCalls {
public:
    void guiGetModelComp(tagGUIPackParams* pack) override {
        // Comes back as the text "4" in the divisions field, so the two values have to change
        // together.
        PackIntSlot(*pack, 1) = 4;
        pack->dValue[0] = 0.2;
        pack->bFlag[3] = 1;
        std::u16string path = u"part.stl";
        // basic_string::copy writes no terminating zero, so the path ends correctly only when the
        // caller hands over a zeroed pack.
        path.copy(pack->szPath[0], path.size());
    }
    long guiSetDesignModelComp(tagGUIPackParams*) override { return 0; }
    // 0.125 is exact in binary and needs just three decimals, so the field can be compared as the
    // text "0.125".
    void guiGetMinTolModelComp(double* t) override { *t = 0.125; }
    long guiGetModelCompMinMax(ModelCompPoint* min, ModelCompPoint* max) override {
        *min = {-50, -50, -50};
        *max = {50, 50, 50};
        return 0;
    }
    // Six different numbers let a test tell which corner and axis reached a field: kAreaMax[2] has
    // to show the 6.
    long guiGetRubberBandAreaModelComp(long view, ModelCompPoint* min, ModelCompPoint* max) override {
        rubberView = view;
        *min = {1, 2, 3};
        *max = {4, 5, 6};
        return 0;
    }
    void guiTermModelComp() override { ++terms; }
    long guiGetResultModelComp(long* gouge, long* uncut) override {
        *gouge = 0;
        *uncut = -1;
        // The held value is the call's return value, not a band number; a test sets it before
        // OnCompareDone to make the kernel report a result.
        return resultHeld;
    }
    long resultHeld = 0;
    long guiGetAllItemCntWJ() override { return 2; }
    std::vector<ModelCompWorkItem> guiGetWorkParamsWJ(long) override { return {{0, L"one"}, {1, L"two"}}; }
    // Marks "no band reported yet". A real view number may be 0 or negative, so the test only
    // checks that the value has changed.
    long rubberView = -100;
    int terms = 0;
};

class NoHost : public IKeyMouseHost {
public:
    int ModifierSlot() override { return 0; }
    void SetCapture(KeyMouseWindow) override {}
    void ReleaseCapture() override {}
    bool HasCapture(KeyMouseWindow) override { return false; }
    void SetCursor(int) override {}
    void PostMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void SendMessage(KeyMouseWindow, uint32_t, intptr_t, intptr_t) override {}
    void Repaint(KeyMouseWindow) override {}
};

class ModelCompKivWnd : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, leaving the frame and the binding null; the test
        // body is then not run.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Show();
        appBinding = std::make_unique<CKeyMouseBind>(&kernelCalls, &host);
        current = appBinding.get();
    }
    void TearDown() override {
        // TearDown runs after a skipped SetUp too, when there is no frame to destroy.
        if (!frame) return;
        // Destroy only queues a top-level window for deletion. Settle lets that happen while the
        // kernel and host members, which the window refers to, still exist.
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    CModelCompKiv* Open() {
        ModelCompEnv env;
        env.decimals = 3;
        env.redrawViews = [this] { ++redraws; };
        ModelCompKivHost h;
        h.kernel = &kernel;
        // The comma expression counts the start and then yields true, which tells the window that
        // its job was started.
        h.startComparison = [this] { return ++starts, true; };
        h.currentBinding = [this] { return current; };
        // Putting a binding in place and giving it back both go through this one slot, so
        // `current` shows whichever was set last.
        h.setBinding = [this](CQxKeyMouseBind* b) { current = b; };
        h.forget = [this] { ++forgotten; };
        // The window is not deleted by the tests; it goes through OnCancel, so the pointer must
        // not be used after the OnCancel and Settle that close it.
        auto* window = new CModelCompKiv(frame, env, h);
        EXPECT_TRUE(window->Create());
        window->Show();
        return window;
    }
    template <class T>
    T* Find(wxWindow* window, int id) {
        // Null both when no child has the id and when the child is of another class, so a wrong
        // control type shows up like a missing control.
        return dynamic_cast<T*>(window->FindWindow(id));
    }

    wxFrame* frame = nullptr;
    WindowKernel kernel;
    KernelCalls kernelCalls;
    NoHost host;
    std::unique_ptr<CKeyMouseBind> appBinding;
    CQxKeyMouseBind* current = nullptr;
    int redraws = 0, starts = 0, forgotten = 0;
};

TEST_F(ModelCompKivWnd, ShowsTheKernelsSettings) {
    CModelCompKiv* window = Open();
    auto* target = Find<wxChoice>(window, kTarget);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->IsShown());
    EXPECT_EQ(target->GetCount(), 2u);
    // The choice shows a number counted from one before the name: the item with index 1 and name
    // "two" becomes "2 : two".
    EXPECT_EQ(target->GetString(1), L"2 : two");
    EXPECT_EQ(Find<wxTextCtrl>(window, kDivisions)->GetValue(), L"4");
    EXPECT_EQ(Find<wxTextCtrl>(window, kMinTol)->GetValue(), L"0.125");
    EXPECT_EQ(Find<wxTextCtrl>(window, kDesignPath)->GetValue(), L"part.stl");
    EXPECT_TRUE(Find<wxCheckBox>(window, kShowGrid)->GetValue()) << "an area box shows its grid";
    EXPECT_TRUE(Find<wxWindow>(window, kAreaMin[0])->IsEnabled());
    EXPECT_TRUE(Find<wxWindow>(window, kCompare)->IsEnabled());
    EXPECT_TRUE(window->Model().BandEnabled(ModelCompKivModel::kGouge, 0));
    // The job counts as running from here until OnCompareDone, which keeps the compare button
    // disabled and makes OnCancel leave the window open.
    window->Model().Compare();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(Find<wxWindow>(window, kCompare)->IsEnabled());
    window->OnCancel();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(forgotten, 0) << "the window stays while its job runs";
    // Ending the job lifts the hold: the same OnCancel that left `forgotten` at 0 now brings it to
    // 1.
    window->OnCompareDone();
    window->OnCancel();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(forgotten, 1);
}

// A click as the toolkit delivers it: to the list's inner rows window, at a point of a cell.
void ClickCell(CQxListCtrlEx* list, long row, long column, const wxPoint& inside) {
    wxRect rect;
    // An ASSERT in a helper leaves only the helper, and only a void function can use it; the
    // calling test goes on and fails at its next check.
    ASSERT_TRUE(list->GetCellRect(row, column, rect));
    wxWindow* rows = list->RowsWindow();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    // The cell's rectangle is in the list's coordinates while the event needs those of the rows
    // window. Going through screen coordinates takes up the offset between the two windows.
    const wxPoint at = rows->ScreenToClient(list->ClientToScreen(rect.GetPosition() + inside));
    click.m_x = at.x;
    click.m_y = at.y;
    click.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(click);
    simtest::ToolkitSession::Settle();
}

TEST_F(ModelCompKivWnd, BandsAreSwitchedByTheirBoxesAndTakeTheColourChosenInTheirCell) {
    CModelCompKiv* window = Open();
    // Pending events of the new window are handled before cell positions are asked for.
    simtest::ToolkitSession::Settle();
    auto* gouge = Find<CQxListCtrlEx>(window, kGougeList);
    ASSERT_NE(gouge, nullptr);
    const auto& model = window->Model();
    ASSERT_TRUE(model.BandEnabled(ModelCompKivModel::kGouge, 0));
    ASSERT_FALSE(model.BandEnabled(ModelCompKivModel::kGouge, 1));
    // The bands' boxes are drawn; the box of band 2 switches it on, the box of band 1 both off.
    EXPECT_TRUE(gouge->HasCheckBoxes());
    wxRect cell;
    ASSERT_TRUE(gouge->GetCellRect(1, 0, cell));
    // Six pixels from the cell's left edge at half its height. The offset is measured on row 1 and
    // used for row 0 as well, which relies on rows of equal height.
    const wxPoint box(6, cell.GetHeight() / 2);
    ClickCell(gouge, 1, 0, box);
    EXPECT_TRUE(model.BandEnabled(ModelCompKivModel::kGouge, 1));
    EXPECT_TRUE(gouge->IsItemChecked(1));
    ClickCell(gouge, 0, 0, box);
    EXPECT_FALSE(model.BandEnabled(ModelCompKivModel::kGouge, 0));
    // Band 2 was on after the previous click, so finding it off shows that clearing the first band
    // reaches beyond its own row.
    EXPECT_FALSE(model.BandEnabled(ModelCompKivModel::kGouge, 1));

    // The colour cell's editor ends with the chosen colour as its text.
    std::wstring chosen = std::to_wstring(0x0000FF);
    // The text is the decimal "255", which the model must read back as 0x0000FF for row 2, column
    // 2. The event holds a pointer to the string, so the string has to live until ProcessEvent
    // returns.
    CQxListNotifyEvent end(wxEVT_LISTEX_ENDEDIT, gouge, 2, 2);
    end.SetText(&chosen);
    end.SetEventObject(gouge);
    window->GetEventHandler()->ProcessEvent(end);
    EXPECT_EQ(model.BandCell(ModelCompKivModel::kGouge, 2, 2).colour, 0x0000FFu);
    window->OnCancel();
    simtest::ToolkitSession::Settle();
}

// The result column shows whether each band was reached as the list's image.
TEST_F(ModelCompKivWnd, TheBandResultsAreDrawnAsImages) {
    CModelCompKiv* window = Open();
    // Set before OnCompareDone, which has to pick it up: with gouge 0 and a return value of 1, the
    // first gouge row gets image 2 in its result column.
    kernel.resultHeld = 1;
    window->OnCompareDone();
    auto* gouge = Find<CQxListCtrlEx>(window, kGougeList);
    ASSERT_NE(gouge, nullptr);
    const LISTEXCELLINFO* reached = gouge->GetCellInfo(0, 3);
    EXPECT_EQ(reached->nImage, 2);
    ASSERT_NE(gouge->GetImageList(wxIMAGE_LIST_SMALL), nullptr) << "the toolkit draws no image without it";
    // Compares addresses only. The cell's image number is an index into its image list, so the
    // control has to draw from that very list.
    EXPECT_EQ(static_cast<const void*>(gouge->GetImageList(wxIMAGE_LIST_SMALL)),
              static_cast<const void*>(reached->pImageList));
    window->OnCancel();
    simtest::ToolkitSession::Settle();
}

TEST_F(ModelCompKivWnd, TheRubberBandGoesToTheWindowUntilItCloses) {
    CModelCompKiv* window = Open();
    ASSERT_NE(window->OwnBinding(), nullptr);
    EXPECT_EQ(current, window->OwnBinding());
    // SetValue on a toggle button sends no event, so the model has to be told of the change by the
    // next call.
    Find<wxToggleButton>(window, kAreaPick)->SetValue(true);
    window->Model().AreaPickModeChanged();
    EXPECT_EQ(window->OwnBinding()->m_nAreaPick, 1);
    // The picked area is looked at only after Settle. The kernel's upper corner {4, 5, 6} then
    // gives "6.000" in the third field, with the three decimals set in Open.
    EXPECT_EQ(window->OwnBinding()->AreaZoom(10, 10), 0);
    simtest::ToolkitSession::Settle();
    EXPECT_NE(kernel.rubberView, -100) << "the band was reported, not zoomed";
    EXPECT_EQ(Find<wxTextCtrl>(window, kAreaMax[2])->GetValue(), L"6.000");
    EXPECT_FALSE(Find<wxToggleButton>(window, kAreaPick)->GetValue());
    // A pick serves one band only: the mode goes from 1 back to 0 and the button is released
    // without a click.
    EXPECT_EQ(window->OwnBinding()->m_nAreaPick, 0);

    window->OnCancel();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(current, appBinding.get()) << "the program's binding is back";
    EXPECT_EQ(kernel.terms, 1);
    EXPECT_EQ(forgotten, 1);
}

} // namespace
} // namespace ModelCompKivWndTest_cases

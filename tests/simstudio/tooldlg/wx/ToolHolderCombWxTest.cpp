// The combined holder's page in the holder dialog over a recording combined-holder editor: the page
// the dialog shows for kind 100006, its lists and buttons, storing, and the editor ended with the page.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/tooldlg/ToolMillFakes.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolHolderComb.h"
#include "simstudio/tooldlg/wx/ToolHolderCombWx.h"
#include "simstudio/tooldlg/wx/ToolHolderWx.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

using namespace millfake;
using namespace holdercomb_id;

namespace {

// An in-memory editor for combined holders. The page's commands change the parts vector, the page
// reads the result back through the getters, and the tests look at the same public fields. Only
// init, set, check and store go into the call log; adding, removing and swapping show up in parts
// alone.
class HcWxCombine : public ToolHolderCombCalls {
public:
    // The last two values are diameter and length, so the rows measure 50 by 40 and 20 by 60. The
    // expected sums in the tests follow from these numbers.
    std::vector<HolderCombItem> holders{{4, 30, L"base", 50, 40}, {9, 31, L"top", 20, 60}};
    // A part's first value is a row index into holders, not the number the list displays: row 1 is
    // shown as 9.
    std::vector<HolderCombPart> parts;
    std::vector<std::string> calls;
    long selected = -1;
    int terms = 0;

    void Init(long channel) override { calls.push_back("init " + std::to_string(channel)); }
    // Whatever number is asked for, the loaded combination is one part, holder row 1 with length
    // 60, and it replaces the parts held before.
    long Set(long number) override {
        calls.push_back("set " + std::to_string(number));
        parts = {{1, 60}};
        return 1;
    }
    // A row outside the list gives false and leaves the item untouched; GetParam keeps the same
    // rule for parts.
    bool Get(long row, HolderCombItem& item) const override {
        if (row < 0 || row >= static_cast<long>(holders.size())) return false;
        item = holders[static_cast<std::size_t>(row)];
        return true;
    }
    bool GetParam(long row, HolderCombPart& part) const override {
        if (row < 0 || row >= static_cast<long>(parts.size())) return false;
        part = parts[static_cast<std::size_t>(row)];
        return true;
    }
    long GetHolderCount() const override { return static_cast<long>(holders.size()); }
    long GetParamCount() const override { return static_cast<long>(parts.size()); }
    // The length is copied from the holder when the part is added. Adding rows 0 and 1 gives the
    // parts {0, 40} and {1, 60}.
    void AddParam(long item) override {
        parts.push_back({item, holders[static_cast<std::size_t>(item)].length});
    }
    void RemoveParam(long part) override { parts.erase(parts.begin() + part); }
    void SwapParam(long a, long b) override {
        std::swap(parts[static_cast<std::size_t>(a)], parts[static_cast<std::size_t>(b)]);
    }
    void SetSelectParam(long item) override { selected = item; }
    // Parts are stacked: the radius is the largest half diameter and the lengths add up. Rows 0
    // and 1 together give maxX = 25 and maxZ = 40 + 60 = 100. With no parts both stay 0 and the
    // result is false.
    bool GetMinMax(double& maxX, double& maxZ) override {
        maxX = maxZ = 0;
        for (const HolderCombPart& p : parts) {
            maxX = std::max(maxX, holders[static_cast<std::size_t>(p.item)].diameter / 2);
            maxZ += holders[static_cast<std::size_t>(p.item)].length;
        }
        return !parts.empty();
    }
    // Counted and not just flagged, so a second call for the same page would be noticed.
    void Term() override { ++terms; }
    long guiSetCurCombineHolderlistData() override {
        calls.push_back("store");
        return 0;
    }
    // Refuses an empty combination with a nonzero code and accepts one that has at least one part.
    long guiCheckCombineHolderParams(long number) override {
        calls.push_back("check " + std::to_string(number));
        return parts.empty() ? -1155 : 0;
    }
};

// Implements both interfaces the dialog needs, which is why the tests pass the same object twice
// to CToolHolder.
class HcWxHolderKernel : public ToolHolderCalls, public ToolHolderDialogCalls {
public:
    // Handed out by CombineCalls. Null stands for a kernel that has no editor for combined
    // holders.
    HcWxCombine* combine = nullptr;
    std::vector<long> added;
    // Each stored holder reads back as kind 100006, so opening an existing number also leads to
    // the combined page.
    long guiGetCurHolderlistData(unsigned long, tagGUIPackParams* pack, double*) override {
        PackIntSlot(*pack, 2) = 100006;
        return 0;
    }
    long guiSetCurHolderlistData(long, unsigned long, tagGUIPackParams*, double*) override { return 0; }
    long guiSetPreviewHolderParam(long, unsigned long, tagGUIPackParams*, double*) override { return 0; }
    long guiSetPreviewHolder() override { return 0; }
    long guiCheckHolderParams() override { return 0; }
    ToolHolderCombCalls* CombineCalls() override { return combine; }
    long guiAddHolderlist(long, long id) override {
        added.push_back(id);
        return 0;
    }
};

// Owns the kernels, the catalogue and the parent frame of the dialogs. GoogleTest builds a new
// fixture for each test, so recorded calls and a cleared combine pointer do not carry over.
class ToolHolderCombWindows : public ::testing::Test {
protected:
    // A skip returns before the frame is created and leaves it null, the case TearDown tests for.
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        catalog.BuildParameterLabels();
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Show();
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 1;
        env.toolNotCont = [] { return std::int16_t{0}; };
        holder.combine = &combine;
    }
    // Destroy only queues a top-level window for deletion, so the frame may still exist when it
    // returns; Settle comes after it for that reason.
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Sends the button event straight to the control's handler, so the page has reacted by the
    // time this returns. The id must belong to a control below root, since the result of the
    // lookup is dereferenced.
    static void Click(wxWindow* root, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(root->FindWindow(id));
        root->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    static wxString Text(wxWindow* root, int id) {
        wxWindow* w = root->FindWindow(id);
        if (auto* entry = dynamic_cast<wxTextEntry*>(w)) return entry->GetValue();
        return w ? w->GetLabel() : wxString("<none>");
    }

    // Declared before the catalogue, whose constructor takes it; members are built in this order
    // and destroyed in reverse.
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    HcWxHolderKernel holder;
    HcWxCombine combine;
    // Filled with plain pointers to the fixture's kernel and catalogue, so it is usable only while
    // the fixture lives.
    ToolMillEnv env;
    wxFrame* frame = nullptr;
};

TEST_F(ToolHolderCombWindows, ACombinedHolderGetsItsOwnPageWithBothLists) {
    {
        // The inner scope destroys the dialog before the last check, which needs the editor to
        // have been ended by then.
        CToolHolder dialog(env, holder, holder, 3, 1, frame, 0);
        ASSERT_TRUE(dialog.Prepare(0, 100006));
        EXPECT_EQ(dialog.ParamPage(), nullptr);
        CToolHolderCombParam* page = dialog.CombPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->IsShown());
        EXPECT_EQ(combine.calls.front(), "init 3");
        CQxListCtrlEx* items = page->List(kItemList);
        CQxListCtrlEx* parts = page->List(kPartList);
        ASSERT_NE(items, nullptr);
        ASSERT_NE(parts, nullptr);
        EXPECT_EQ(items->GetItemCount(), 2);
        EXPECT_EQ(items->GetColumnCount(), 3);
        EXPECT_EQ(parts->GetColumnCount(), 2);
        EXPECT_EQ(parts->GetItemCount(), 0);
        EXPECT_EQ(items->GetCellInfo(1, 0)->strText, L"9");
        EXPECT_EQ(items->GetCellInfo(1, 2)->strText, L"top");
        EXPECT_TRUE(page->FindWindow(kAdd)->IsEnabled());
        EXPECT_FALSE(page->FindWindow(kRemove)->IsEnabled());
        EXPECT_EQ(Text(page, kLengthEdit), "0.0");

        // Selecting a second row keeps the first one selected, so one press of the add button
        // appends both holders in list order.
        items->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        items->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Click(page, kAdd);
        ASSERT_EQ(combine.parts.size(), 2u);
        EXPECT_EQ(parts->GetItemCount(), 2);
        EXPECT_EQ(parts->GetCellInfo(1, 0)->strText, L"9");
        // 40 + 60 gives the length. The diameter is twice the largest radius the editor reports, 2
        // * 25 = 50, and one decimal comes from env.decimals.
        EXPECT_EQ(Text(page, kLengthEdit), "100.0");
        EXPECT_EQ(Text(page, kDiameterEdit), "50.0");
        EXPECT_TRUE(page->FindWindow(kRemove)->IsEnabled());

        parts->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // Moving row 1 up swaps it with row 0, so holder row 1 now leads.
        Click(page, kUp);
        EXPECT_EQ(combine.parts[0].item, 1);
        EXPECT_EQ(page->SelectedRows(kPartList), std::vector<long>{0}) << "the selection follows the part";

        // ChangeValue sets the text without a text event. The 12 typed here is the number that the
        // check and the added holder carry below.
        static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("12");
        dialog.Model().OnRegister();
        EXPECT_EQ(holder.added, std::vector<long>{12});
        EXPECT_NE(std::find(combine.calls.begin(), combine.calls.end(), "check 12"), combine.calls.end());
        // The store comes after the check, and the editor is still open at this point because the
        // dialog is.
        EXPECT_EQ(combine.calls.back(), "store");
        EXPECT_EQ(combine.terms, 0);
    }
    EXPECT_EQ(combine.terms, 1) << "closing the dialog ends the editor";
}

TEST_F(ToolHolderCombWindows, AnExistingCombinationIsLoadedIntoThePartsList) {
    kernel.holderLengths[20] = 0;
    CToolHolder dialog(env, holder, holder, 3, 0, frame, 0);
    // Here the second argument is the number of a stored holder; with a first argument of 0, as in
    // the test above, it is the kind of a new one.
    ASSERT_TRUE(dialog.Prepare(1, 20));
    ASSERT_NE(dialog.CombPage(), nullptr);
    EXPECT_NE(std::find(combine.calls.begin(), combine.calls.end(), "set 20"), combine.calls.end());
    EXPECT_EQ(dialog.CombPage()->List(kPartList)->GetItemCount(), 1);
    // The length of the single part that Set loads.
    EXPECT_EQ(Text(dialog.CombPage(), kLengthEdit), "60.0");
}

// Prepare still succeeds without an editor, but neither kind of page is made, so callers have to
// allow for both being null.
TEST_F(ToolHolderCombWindows, WithoutTheKernelsEditorThereIsNoPage) {
    holder.combine = nullptr;
    CToolHolder dialog(env, holder, holder, 3, 1, frame, 0);
    ASSERT_TRUE(dialog.Prepare(0, 100006));
    EXPECT_EQ(dialog.CombPage(), nullptr);
    EXPECT_EQ(dialog.ParamPage(), nullptr);
}

} // namespace

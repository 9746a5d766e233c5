// The user views, tool-path DXF and plot, and STL view dialogs on a private display over recording
// kernels: the controls their initialisation sets, an edit reaching the kernel, and what the
// dialogs hand to their callers.
#include "simstudio/analysis/wx/StlView.h"
#include "simstudio/analysis/wx/ToolPathOut.h"
#include "simstudio/analysis/wx/UserView.h"
#include "simstudio/support/ToolkitSession.h"

#include "cutsolid/sltypes.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <memory>

namespace UserViewWndTest_cases {
namespace {

// Offers two stored views and keeps what OnOK sends back, so the test can compare single slots.
class ViewKernel : public UserViewCalls {
public:
    long guiGetPstInfoName(tagGUIPstInfoNames* names) override {
        // The low bits give the row and the slot does not: slot 4 holds row 1 and slot 7 row 0, so
        // the list has to show "top" before "side".
        names->entry[4].number = 0x40000000 | 1;
        std::wcscpy(names->entry[4].name, L"side");
        names->entry[7].number = 0x40000000 | 0;
        std::wcscpy(names->entry[7].name, L"top");
        return 2;
    }
    long guiSetPstInfoName(long channel, const tagGUIPstInfoNames* names) override {
        this->channel = channel;
        // A copy is taken because the pointer is only known to be valid during the call. It stays
        // null until the first call, which the test checks before reading any slot.
        sent = std::make_unique<tagGUIPstInfoNames>(*names);
        return 0;
    }
    // -1 means no call has come yet; the test opens the dialog for channel 2.
    long channel = -1;
    std::unique_ptr<tagGUIPstInfoNames> sent;
};

class DxfKernel : public ToolPathOutCalls {
public:
    long guiToolpathDxfOut(const wchar_t* p, long m, long c) override {
        path = p;
        mode = m;
        coord = c;
        return result;
    }
    long guiGetNextCoord(long, long index) override {
        // Finds the first key strictly above the given index: with keys 1 and 2, asking after 1
        // gives 2 and asking after 2 gives -1, which ends the walk.
        auto it = coords.upper_bound(index);
        return it == coords.end() ? -1 : it->first;
    }
    // The lookup throws for an index that is not in the map, so a dialog asking for a coordinate
    // it was never offered fails the test.
    std::wstring guiGetWorkCoordName(long index) override { return coords.at(index); }
    // The stored setting is negative on purpose; the plot dialog over this kernel must still open
    // with a count of 1.
    void guiGetPlotOutSetting(tagGUIPackParams* pack) override { PackIntSlot(*pack, 0) = -4; }
    std::map<long, std::wstring> coords;
    std::wstring path;
    // coord starts at -7 because -1 is a value the dialog really sends when no coordinate is used;
    // a start of -1 would hide a missing call.
    long mode = -1, coord = -7, result = 0;
};

class StlKernel : public StlViewCalls {
public:
    long guiLoadSTLView(const wchar_t*) override { return 0; }
    // The count of 4 is what the test later looks for in the dialog's info text.
    long guiGetInfoSTLView(long* count, qxpos* max, qxpos* min) override {
        *count = 4;
        *max = {1, 1, 1};
        *min = {0, 0, 0};
        return 0;
    }
    // Of the six pointers only the first and the fourth are kept. They match value fields 0 and 3
    // of the dialog, the two that the test changes.
    long guiSetTransParamSTLView(const double* tx, const double*, const double*, const double* rx, const double*,
                                 const double*) override {
        x = *tx;
        a = *rx;
        ++applies;
        return 0;
    }
    // A list instead of the last value, so the test can prove that closing the dialog makes
    // exactly one call.
    long guiSetDivOutParamSTLView(double, long axis) override {
        axes.push_back(axis);
        return 0;
    }
    double x = 0, a = 0;
    int applies = 0;
    std::vector<long> axes;
};

// A skip raised in SetUp also keeps the test body from running, so the tests below can create
// windows without asking for the display again.
class OutputWnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
};

// Reads the first column from top to bottom, so a comparison checks the order as well as the
// names.
std::vector<wxString> Rows(wxListCtrl* list) {
    std::vector<wxString> rows;
    for (long i = 0; i < list->GetItemCount(); ++i)
        rows.push_back(list->GetItemText(i));
    return rows;
}

TEST_F(OutputWnd, UserViewsEditTheCopyAndHandItBack) {
    ViewKernel kernel;
    int refreshes = 0;
    // The callback holds refreshes by reference, so the window must be gone before this test
    // returns; Destroy and Settle at the end see to that.
    auto* view = new CUserView(nullptr, kernel, false, [&] { ++refreshes; });
    view->InitForChannel(2);
    auto* list = dynamic_cast<wxListCtrl*>(view->FindWindow(UserViewModel::kIdList));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"top", "side"}));
    auto* name = dynamic_cast<wxTextCtrl*>(view->FindWindow(UserViewModel::kIdName));
    ASSERT_NE(name, nullptr);
    // Nothing has been typed by the test yet, so this view gets the generated name UserView_0; the
    // next one takes the text of the name field.
    view->OnAddView();
    name->SetValue("front");
    view->OnAddView();
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"top", "side", "UserView_0", "front"}));
    // Delete the second row: the row after it takes the selection.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    view->OnDelete();
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"top", "UserView_0", "front"}));
    EXPECT_EQ(view->SelectedRows(), (std::vector<std::size_t>{1}));
    // The selection left by the delete is row 1, UserView_0, so the move swaps it with "top" above
    // it.
    view->OnMoveUp();
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"UserView_0", "top", "front"}));
    // The click sorts by name with upper case before lower case: UserView_0 comes first although
    // "front" and "top" precede it in a dictionary.
    view->OnColumnClick();
    EXPECT_EQ(Rows(list), (std::vector<wxString>{"UserView_0", "front", "top"}));
    EXPECT_EQ(kernel.channel, -1) << "nothing reaches the kernel before OK";
    view->OnOK();
    EXPECT_EQ(refreshes, 1);
    ASSERT_TRUE(kernel.sent);
    EXPECT_EQ(kernel.channel, 2);
    // New views take the free slots 0 and 1, marked with 0x80000000 and carrying their row. The
    // stored view "top" stays in slot 7 with its 0x40000000 mark, and only its row changes, from 0
    // to 2. The casts to 32 unsigned bits keep the set top bit from being compared as a negative
    // number.
    EXPECT_EQ(static_cast<std::uint32_t>(kernel.sent->entry[0].number), 0x80000000u | 0);
    EXPECT_EQ(static_cast<std::uint32_t>(kernel.sent->entry[1].number), 0x80000000u | 1);
    EXPECT_EQ(static_cast<std::uint32_t>(kernel.sent->entry[7].number), 0x40000000u | 2);
    EXPECT_EQ(kernel.sent->entry[4].number, 0) << "the deleted stored view is dropped";
    // The view object still exists after OnOK, so its handlers can be called here. Emptying the
    // list must leave no selected row behind.
    view->OnDeleteAll();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_TRUE(view->SelectedRows().empty());
    view->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(OutputWnd, ToolpathDxfWithoutCoordinates) {
    DxfKernel kernel;
    ToolPathDxfSettings settings{3, 0};
    int saves = 0, errors = 0;
    ToolPathOutEnv env;
    env.saveSettings = [&] { ++saves; };
    env.showError = [&](std::uint32_t id) {
        EXPECT_EQ(id, 40021u);
        ++errors;
    };
    auto* dialog = new CToolpathDxf(nullptr, kernel, settings, env);
    // The kernel's map is empty, so its first answer is already -1 and there is nothing to choose:
    // both the check box and the list are off.
    EXPECT_FALSE(dialog->FindWindow(ToolPathDxfModel::kIdUseCoord)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(ToolPathDxfModel::kIdCoord)->IsEnabled());
    auto* plane = dynamic_cast<wxChoice*>(dialog->FindWindow(ToolPathDxfModel::kIdPlane));
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->GetCount(), 7u);
    // The opening row comes from the settings passed in, whose plane is 3.
    EXPECT_EQ(plane->GetSelection(), 3);
    EXPECT_EQ(plane->GetString(3), "ZX");
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dialog->FindWindow(ToolPathDxfModel::kIdNoRapid))->GetValue());
    // The path field is still empty, so the write stops with the error message and must not store
    // the settings.
    dialog->OnWrite();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(saves, 0);
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ToolPathDxfModel::kIdPath))->SetValue("/tmp/p.dxf");
    plane->SetSelection(1);
    dialog->OnWrite();
    EXPECT_EQ(kernel.mode, 0x10000001);
    // Without a coordinate the kernel gets -1, which differs from the recorder's start value and
    // so proves that the call was made.
    EXPECT_EQ(kernel.coord, -1);
    EXPECT_EQ(saves, 1);
    // The dialog writes the chosen plane into the caller's own settings object, replacing the 3 it
    // started with.
    EXPECT_EQ(settings.plane, 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(OutputWnd, ToolpathDxfCoordinateRule) {
    DxfKernel kernel;
    kernel.coords = {{1, L"G53"}, {2, L"G54"}};
    // A result other than zero stands for a failed write; the checks at the end depend on it.
    kernel.result = 5;
    ToolPathDxfSettings settings;
    int shown = 0, saves = 0;
    ToolPathOutEnv env;
    env.showMessages = [&] { ++shown; };
    env.saveSettings = [&] { ++saves; };
    auto* dialog = new CToolpathDxf(nullptr, kernel, settings, env);
    auto* coord = dynamic_cast<wxChoice*>(dialog->FindWindow(ToolPathDxfModel::kIdCoord));
    auto* use = dynamic_cast<wxCheckBox*>(dialog->FindWindow(ToolPathDxfModel::kIdUseCoord));
    ASSERT_TRUE(coord && use);
    EXPECT_EQ(coord->GetSelection(), 1) << "past the machine coordinate system";
    EXPECT_FALSE(coord->IsEnabled()) << "unchecked: the list is off";
    use->SetValue(true);
    // Setting a wxCheckBox from code sends no event, so the click is built and delivered by hand;
    // otherwise the dialog would not hear of the change and the list would stay off.
    wxCommandEvent click(wxEVT_CHECKBOX, ToolPathDxfModel::kIdUseCoord);
    click.SetEventObject(use);
    use->ProcessWindowEvent(click);
    EXPECT_TRUE(coord->IsEnabled());
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ToolPathDxfModel::kIdPath))->SetValue("/tmp/p.dxf");
    dialog->OnWrite();
    // The list is at position 1 and the kernel's index for that entry, G54, is 2. The dialog must
    // send the index and not the position.
    EXPECT_EQ(kernel.coord, 2);
    EXPECT_EQ(shown, 1) << "a failing write shows the kernel's messages";
    EXPECT_EQ(saves, 1) << "and still stores the settings";
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(OutputWnd, PlotCountAtLeastOne) {
    DxfKernel kernel;
    auto* dialog = new CToolpathOut(nullptr, kernel);
    auto* count = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(ToolPathPlotModel::kIdCount));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValue(), "1");
    EXPECT_FALSE(dialog->FindWindow(ToolPathPlotModel::kIdHiddenEdit)->IsShown());
    // A count below one is raised when the dialog is confirmed: -3 becomes 1 in the model.
    count->SetValue("-3");
    dialog->OnOK();
    EXPECT_EQ(dialog->Model().Count(), 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(OutputWnd, StlViewEnablesAfterALoad) {
    StlKernel kernel;
    StlViewEnv env;
    env.noPreview = true;
    int shown = 0;
    env.showMessages = [&] { ++shown; };
    long loadResult = -1;
    // loadResult is captured by reference, so changing the variable later turns the same callback
    // from a failing load into a successful one.
    env.runLoad = [&](const std::wstring&) { return loadResult; };
    auto* dialog = new CStlViewDlg(nullptr, kernel, env);
    EXPECT_FALSE(dialog->FindWindow(StlViewModel::kIdStlOut)->IsEnabled());
    EXPECT_FALSE(dialog->FindWindow(StlViewModel::kIdValues[0])->IsEnabled());
    dialog->LoadPath(L"/m/part.step");
    // After the failed load the output stays off and the path field stays empty, so the dialog
    // never names a model that was not loaded.
    EXPECT_FALSE(dialog->FindWindow(StlViewModel::kIdStlOut)->IsEnabled());
    EXPECT_TRUE(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(StlViewModel::kIdPath))->GetValue().empty());
    loadResult = 0;
    dialog->LoadPath(L"/m/part.step");
    // Both loads count here: messages are shown after the failed one and after the successful one.
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(dialog->FindWindow(StlViewModel::kIdStlOut)->IsEnabled());
    EXPECT_TRUE(dialog->FindWindow(StlViewModel::kIdStepUp)->IsEnabled());
    EXPECT_NE(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(StlViewModel::kIdInfo))->GetValue().Find("4"), wxNOT_FOUND);
    // "A" chosen, step 10: the angle goes to 10 and is applied.
    dynamic_cast<wxChoice*>(dialog->FindWindow(StlViewModel::kIdStepTarget))->SetSelection(3);
    dialog->OnStep(true);
    EXPECT_DOUBLE_EQ(kernel.a, 10);
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(dialog->FindWindow(StlViewModel::kIdValues[3]))->GetValue(), "10.0000");
    // ChangeValue sends no text event, so the new number reaches the kernel only through the
    // explicit commit on the next line.
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(StlViewModel::kIdValues[0]))->ChangeValue("2.5");
    dialog->OnValueCommitted();
    EXPECT_DOUBLE_EQ(kernel.x, 2.5);
    // The divided output dialog switches the division off when it closes.
    {
        CStlViewDivOutDlg div(dialog, dialog->Model(), env);
        div.Close();
    }
    // The single entry -1 comes from the close; opening the dialog must not have sent an axis.
    EXPECT_EQ(kernel.axes, (std::vector<long>{-1}));
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

} // namespace
} // namespace UserViewWndTest_cases

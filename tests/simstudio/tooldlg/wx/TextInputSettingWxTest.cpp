// The import-format page's windows: the two tabs, the editor run on a row (the user's answers are
// scripted), the hand-over to the other tab, the page's OK, and the editor's controls.
#include "simstudio/support/ToolkitSession.h"

#include "platform/Utf8.h"
#include "simstudio/tooldlg/wx/TextInputSettingWx.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

namespace {

#ifndef REQUIRE_TOOLKIT
// Needed at the start of the test bodies here, because this fixture's SetUp only returns without a
// display and does not skip.
#define REQUIRE_TOOLKIT()                                                                                    \
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no virtual display"
#endif

using namespace text_import;
namespace dlg = text_input_dlg;

TextInputFormat ImportFormat(std::wstring name, std::vector<TextInputItem> items = {}) {
    TextInputFormat f;
    f.name = std::move(name);
    f.items = std::move(items);
    return f;
}

template <class T>
T* Control(wxWindow* dialog, int id) {
    // Gives null both when the id is missing and when the control is of another class.
    return dynamic_cast<T*>(dialog->FindWindow(id));
}

void Press(wxWindow* dialog, int id) {
    wxWindow* w = dialog->FindWindow(id);
    // In a helper an assertion leaves only the helper: the failure is recorded, but the calling
    // test goes on.
    ASSERT_NE(w, nullptr) << id;
    wxCommandEvent e(wxEVT_BUTTON, id);
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

void Click(wxRadioButton* button) {
    // SetValue sends no event, so the dialog would not notice the change without the one sent
    // below.
    button->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, button->GetId());
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

class TextInputSettingWxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) return;
        manager.BuildTables();
        // The starting lists are o1 and o2 for offsets and c1 for coordinates. Only o1 has
        // columns.
        manager.AddFormat(kOffsetData, ImportFormat(L"o1", {{kOffsetNumber, {}}, {kOffsetLength, {}}}));
        manager.AddFormat(kOffsetData, ImportFormat(L"o2"));
        manager.AddFormat(kCoordData, ImportFormat(L"c1"));
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(600, 500));
        frame->Show();
    }
    void TearDown() override {
        if (frame) frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // The hooks are set before the page is built from the environment, so a test that adds its
    // own, such as isInteractiveIdle, has to do so before calling this.
    CTextInputSetting* OpenPage() {
        env.saveFormats = [this] {
            ++saves;
            return true;
        };
        env.runEditor = [this](CTextInputSettingDlg& d) {
            ++editorRuns;
            // The answer is looked up when the editor runs, so a test may set or change it after
            // the page is open. With none set the editor counts as cancelled.
            return answer ? answer(d) : wxID_CANCEL;
        };
        auto* page = new CTextInputSetting(manager, env);
        // Created as a child of the frame, which deletes the page when it is destroyed in
        // TearDown.
        page->Create(frame, wxID_ANY);
        page->OnInitPage();
        return page;
    }
    static std::wstring Cell(CTextInputSettingTab* tab, int row, int column) {
        // The row and column have to exist, since the cell is read through the returned pointer.
        return tab->List()->GetCellInfo(row, column)->strText;
    }

    CTextInputManager manager;
    TextInputSettingEnv env;
    std::function<int(CTextInputSettingDlg&)> answer;
    int saves = 0;
    int editorRuns = 0;
    wxFrame* frame = nullptr;
};

TEST_F(TextInputSettingWxTest, TabsListTheFormatsOfTheirKind) {
    REQUIRE_TOOLKIT();
    CTextInputSetting* page = OpenPage();
    ASSERT_EQ(page->Tabs()->GetPageCount(), 2u);
    EXPECT_EQ(page->Tabs()->GetSelection(), 0);
    EXPECT_EQ(page->Tab(kOffsetData)->List()->GetItemCount(), 2);
    EXPECT_EQ(page->Tab(kCoordData)->List()->GetItemCount(), 1);
    EXPECT_EQ(Cell(page->Tab(kOffsetData), 1, 0), L"o2");
    EXPECT_EQ(Cell(page->Tab(kOffsetData), 0, 1),
              text_input_setting::FormatDescription(manager, manager.Formats(kOffsetData)[0]));
    EXPECT_EQ(page->Tab(kOffsetData)->List()->GetColumnWidth(0), 150);
    EXPECT_EQ(page->Tab(kOffsetData)->List()->GetColumnWidth(1), 300);
}

TEST_F(TextInputSettingWxTest, EditingToTheOtherKindMovesTheFormatAndShowsThatTab) {
    REQUIRE_TOOLKIT();
    CTextInputSetting* page = OpenPage();
    // Plays the user inside the editor: checks that the selected format was loaded, switches its
    // kind and accepts.
    answer = [](CTextInputSettingDlg& d) {
        EXPECT_EQ(Control<wxTextCtrl>(&d, dlg::kName)->GetValue(), "o2");
        wxChoice* kind = Control<wxChoice>(&d, dlg::kDataKind);
        kind->SetSelection(1);
        // Selecting by code sends no event, so the dialog learns of the new kind only through this
        // one.
        wxCommandEvent e(wxEVT_CHOICE, kind->GetId());
        e.SetEventObject(kind);
        kind->GetEventHandler()->ProcessEvent(e);
        // Both parts are needed: OnOK takes the controls' values into the format, and the returned
        // wxID_OK tells the page that the editor was accepted.
        d.OnOK();
        return wxID_OK;
    };
    CTextInputSettingTab* offsets = page->Tab(kOffsetData);
    // Row 1 is o2. After the edit the offsets go from two rows to one, and the coordinates from
    // one to two with o2 appended at row 1.
    offsets->SelectRow(1);
    Press(offsets, 2403);
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(offsets->List()->GetItemCount(), 1);
    CTextInputSettingTab* coords = page->Tab(kCoordData);
    EXPECT_EQ(coords->List()->GetItemCount(), 2);
    EXPECT_EQ(Cell(coords, 1, 0), L"o2");
    EXPECT_EQ(coords->SelectedRow(), 1);
    EXPECT_EQ(page->Tabs()->GetSelection(), 1);
    // Nothing reaches the manager before the OK; then both lists are replaced and saved.
    EXPECT_EQ(manager.Formats(kOffsetData).size(), 2u);
    page->OnOK();
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(manager.Formats(kCoordData).size(), 2u);
    EXPECT_EQ(manager.Formats(kCoordData)[1].name, L"o2");
    ASSERT_EQ(manager.Formats(kOffsetData).size(), 1u);
}

TEST_F(TextInputSettingWxTest, DoubleClickEditsOnlyWhileIdle) {
    REQUIRE_TOOLKIT();
    bool idle = false;
    // Captured by reference, so changing idle later changes the answer without opening the page
    // again.
    env.isInteractiveIdle = [&] { return idle; };
    CTextInputSetting* page = OpenPage();
    CQxListCtrlEx* list = page->Tab(kCoordData)->List();
    wxListEvent activate(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
    activate.SetEventObject(list);
    activate.m_itemIndex = 0;
    // The same event is sent twice. While not idle it must not reach the editor; once idle it runs
    // it, and the run is counted even though the editor is then cancelled.
    list->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(editorRuns, 0);
    idle = true;
    list->GetEventHandler()->ProcessEvent(activate);
    EXPECT_EQ(editorRuns, 1);
}

TEST_F(TextInputSettingWxTest, AddDeleteAndMoveOnATab) {
    REQUIRE_TOOLKIT();
    CTextInputSetting* page = OpenPage();
    CTextInputSettingTab* offsets = page->Tab(kOffsetData);
    // A cancelled editor adds nothing; an accepted one appends and selects the new format.
    Press(offsets, 1530);
    EXPECT_EQ(offsets->List()->GetItemCount(), 2);
    answer = [](CTextInputSettingDlg& d) {
        d.OnOK();
        return wxID_OK;
    };
    // The rows are now o1, o2 and the new format, which carries the default name from string
    // 20645.
    Press(offsets, 1530);
    ASSERT_EQ(offsets->List()->GetItemCount(), 3);
    EXPECT_EQ(Cell(offsets, 2, 0), platform::WideFromUtf8(simstudiores::LoadString(20645)));
    EXPECT_EQ(offsets->SelectedRow(), 2);
    // 1062 moves the selected row up and the selection goes with it: o1, new, o2.
    Press(offsets, 1062);
    EXPECT_EQ(offsets->SelectedRow(), 1);
    EXPECT_EQ(Cell(offsets, 2, 0), L"o2");
    offsets->SelectRow(0);
    // On the top row the move does nothing, and the selection stays.
    Press(offsets, 1062);
    EXPECT_EQ(offsets->SelectedRow(), 0);
    // 1063 moves down: new, o1, o2, with o1 still selected at row 1.
    Press(offsets, 1063);
    EXPECT_EQ(offsets->SelectedRow(), 1);
    EXPECT_EQ(Cell(offsets, 1, 0), L"o1");
    // Deletes the selected o1, which leaves the new format and o2.
    Press(offsets, 1549);
    EXPECT_EQ(offsets->List()->GetItemCount(), 2);
    EXPECT_EQ(Cell(offsets, 1, 0), L"o2");
    // The sheet cancelled: the manager keeps its formats.
    EXPECT_EQ(manager.Formats(kOffsetData).size(), 2u);
    EXPECT_EQ(manager.Formats(kOffsetData)[0].name, L"o1");
    EXPECT_EQ(saves, 0);
}

TEST_F(TextInputSettingWxTest, EditorShowsTheFormatAndEnablesByLayout) {
    REQUIRE_TOOLKIT();
    TextInputFormat f = ImportFormat(L"q", {{kOffsetNumber, L"X+1"}, {kDummy, {}}});
    f.quotation = 0;
    f.fixedWidth = 1;
    f.headerLine = 3;
    CTextInputSettingDlg d(frame, manager, kOffsetData, f, env);
    // The choice's index is not the stored number: quotation 0 is shown as index 2, and the OK
    // below must turn it back into 0.
    EXPECT_EQ(Control<wxChoice>(&d, dlg::kQuotation)->GetSelection(), 2);
    EXPECT_TRUE(Control<wxRadioButton>(&d, dlg::kFixedWidth)->GetValue());
    EXPECT_TRUE(Control<wxCheckBox>(&d, dlg::kHeaderCheck)->GetValue());
    EXPECT_EQ(Control<wxTextCtrl>(&d, dlg::kHeaderLine)->GetValue(), "3");
    // Fixed width has no use for a quotation mark, so that choice is off until the delimited
    // layout is clicked.
    EXPECT_FALSE(d.FindWindow(dlg::kQuotation)->IsEnabled());
    EXPECT_TRUE(d.FindWindow(dlg::kHeaderLine)->IsEnabled());
    // The list is laid out sideways: a column for each item of the format and a single row that
    // holds their expressions.
    ASSERT_EQ(d.List()->GetColumnCount(), 2);
    EXPECT_EQ(d.List()->GetItemCount(), 1);
    EXPECT_EQ(d.List()->GetCellInfo(0, 0)->strText, L"X+1");

    Click(Control<wxRadioButton>(&d, dlg::kDelimited));
    EXPECT_TRUE(d.FindWindow(dlg::kQuotation)->IsEnabled());
    EXPECT_FALSE(d.FindWindow(dlg::kHeaderCheck)->IsEnabled());
    EXPECT_FALSE(Control<wxCheckBox>(&d, dlg::kContDelimiter)->GetValue());
    // Choosing the space delimiter also ticks the box for continuous delimiters, which the format
    // then returns as delimiter 2 and continuousDelimiters 1.
    Click(Control<wxRadioButton>(&d, dlg::kSpace));
    EXPECT_TRUE(Control<wxCheckBox>(&d, dlg::kContDelimiter)->GetValue());

    d.OnOK();
    EXPECT_EQ(d.Format().quotation, 0);
    EXPECT_EQ(d.Format().fixedWidth, 0);
    EXPECT_EQ(d.Format().delimiter, 2);
    EXPECT_EQ(d.Format().continuousDelimiters, 1);
    // The header line survives the change of layout, although its check box is disabled by then.
    EXPECT_EQ(d.Format().headerLine, 3);
}

TEST_F(TextInputSettingWxTest, EditorColumnsFollowTheMenusAndTheCalculator) {
    REQUIRE_TOOLKIT();
    std::vector<bool> integers;
    // Replaces the calculator window: it notes whether an integer was asked for and appends "*2",
    // so an empty expression comes back as "*2".
    env.calculator = [&](wxWindow*, const std::wstring& expression, bool integer, std::wstring& result) {
        integers.push_back(integer);
        result = expression + L"*2";
        return true;
    };
    CTextInputSettingDlg d(frame, manager, kOffsetData, ImportFormat(L"c"), env);
    d.AddColumnCommand(33270);
    d.AddColumnCommand(33271);
    ASSERT_EQ(d.List()->GetColumnCount(), 2);
    // A newly added column becomes the current one, so the first expression edited belongs to
    // column 1.
    EXPECT_EQ(d.Model().CurrentColumn(), 1);
    d.EditExpression();
    EXPECT_EQ(d.List()->GetCellInfo(0, 1)->strText, L"*2");
    d.SelectColumn(0);
    d.EditExpression();
    // Column 1 was edited first and asked for no integer; column 0, the offset number, did.
    EXPECT_EQ(integers, (std::vector<bool>{false, true}));
    // A skipped column takes no expression.
    d.RetypeColumnCommand(1, 33269);
    EXPECT_EQ(d.List()->GetCellInfo(0, 1)->strText, L"");
    d.EditExpression(); // current is column 1, now skipped
    // Still two entries: for the skipped column the calculator was not even called.
    EXPECT_EQ(integers.size(), 2u);
    // Moves the current column 1 to the left, so the skipped column comes first and the offset
    // number, with its "*2", second.
    d.MoveColumn(-1);
    d.OnOK();
    ASSERT_EQ(d.Format().items.size(), 2u);
    EXPECT_EQ(d.Format().items[0].kind, kDummy);
    EXPECT_EQ(d.Format().items[1].kind, kOffsetNumber);
    EXPECT_EQ(d.Format().items[1].expression, L"*2");

    wxChoice* kind = Control<wxChoice>(&d, dlg::kDataKind);
    kind->SetSelection(1);
    // Called directly because SetSelection sends no event. The columns belonged to the offset
    // kind, so the change empties the list.
    d.OnDataKindChosen();
    EXPECT_EQ(d.List()->GetColumnCount(), 0);
    // OnOK can be called again on the same dialog, and it replaces the earlier result with the new
    // kind and no items.
    d.OnOK();
    EXPECT_EQ(d.DataKind(), kCoordData);
    EXPECT_TRUE(d.Format().items.empty());
}

} // namespace

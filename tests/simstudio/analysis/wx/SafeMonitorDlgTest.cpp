// The safe-monitor record dialog's window over a record list kept in memory: the message without
// records, the cells the list asks for, marking all records, and Enter not closing the dialog.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/workactions/SafeMonitor.h"
#include "simstudio/analysis/wx/SafeMonitorDlg.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

#include <cwchar>
#include <deque>

namespace safemonitor_window_test {

class Records : public SafeMonitorCalls {
public:
    safemoninfo* guiSafeMon_GetInfo() override {
        safemoninfo* head = nullptr;
        safemoninfo** link = &head;
        count = 0;
        for (safemoninfo& r : list) {
            r.listIndex = count++;
            r.next = nullptr;
            *link = &r;
            link = &r.next;
        }
        return head;
    }
    const std::int32_t* guiSafeMon_GetListCount() override { return &count; }
    long guiSafeMon_LoadFiles(safemoninfo*) override { return 1; }
    std::deque<safemoninfo> list;
    std::int32_t count = 0;
};

class SafeMonitorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 600));
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    wxFrame* frame = nullptr;
    Records kernel;
};

TEST_F(SafeMonitorWindow, WithoutRecordsOnlyTheMessageShows) {
    CSafeMonitor dialog(frame, kernel);
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.GetTitle(), "SafeMonitor");
    EXPECT_TRUE(dialog.m_plain->IsShown());
    EXPECT_FALSE(dialog.m_list->IsShown());
    EXPECT_EQ(dialog.m_plain->GetItemCount(), 1);
    EXPECT_FALSE(dialog.m_delete->IsEnabled());
    EXPECT_FALSE(dialog.m_markAll->IsEnabled());
    wxKeyEvent enter(wxEVT_CHAR_HOOK);
    enter.m_keyCode = WXK_RETURN;
    dialog.GetEventHandler()->ProcessEvent(enter);
    EXPECT_FALSE(enter.GetSkipped()); // swallowed: the dialog stays
}

TEST_F(SafeMonitorWindow, RecordsAreListedAndMarkedTogether) {
    safemoninfo& r = kernel.list.emplace_back();
    r.ncFiles = {L"O1000.nc"};
    std::wcscpy(r.firstText, L"block 12");
    kernel.list.emplace_back().group = 1;
    CSafeMonitor dialog(frame, kernel);
    dialog.OnInitDialog();
    EXPECT_TRUE(dialog.m_list->IsShown());
    EXPECT_FALSE(dialog.m_plain->IsShown());
    EXPECT_EQ(dialog.m_list->GetItemCount(), 2);
    EXPECT_EQ(dialog.m_list->GetColumnCount(), 5);
    const LISTEXCELLINFO* cell = dialog.m_list->GetCellInfo(0, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->strText, L"O1000.nc");
    cell = dialog.m_list->GetCellInfo(0, 4);
    EXPECT_EQ(cell->strText, L"block 12");
    cell = dialog.m_list->GetCellInfo(1, 0);
    EXPECT_EQ(cell->bCheckBox, 1);
    EXPECT_EQ(cell->clrBack, 0xCCFFCCu);
    dialog.m_markAll->SetValue(true);
    dialog.OnMarkAll();
    EXPECT_EQ(kernel.list[0].selected, 1u);
    EXPECT_EQ(kernel.list[1].selected, 1u);
    EXPECT_EQ(dialog.m_list->GetCellInfo(0, 0)->nCheckState, 0x400u);
    // The marks are seen: the list draws its boxes from the records.
    EXPECT_TRUE(dialog.m_list->HasCheckBoxes());
    EXPECT_TRUE(dialog.m_list->IsItemChecked(0));
    EXPECT_TRUE(dialog.m_list->IsItemChecked(1));
    // A click on the first cell's box of the second row unmarks that record.
    dialog.Show();
    simtest::ToolkitSession::Settle();
    wxRect rect;
    ASSERT_TRUE(dialog.m_list->GetCellRect(1, 0, rect));
    wxWindow* rows = dialog.m_list->RowsWindow();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    const wxPoint at = rows->ScreenToClient(dialog.m_list->ClientToScreen(rect.GetPosition() + wxPoint(4, 4)));
    click.m_x = at.x;
    click.m_y = at.y;
    click.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(click);
    // The list tells the click once the toolkit has selected the row.
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.list[1].selected, 0u);
    EXPECT_EQ(kernel.list[0].selected, 1u);
    EXPECT_FALSE(dialog.m_list->IsItemChecked(1));
    // A failed load leaves the dialog with the record's button released.
    dialog.OnCellClick(0, 1, true);
    EXPECT_EQ(kernel.list[0].loadRequested, 0);
    EXPECT_FALSE(dialog.Model().Busy());
}

} // namespace safemonitor_window_test

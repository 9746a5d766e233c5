// The work-coordinate selection window and the point menu's work-coordinate command.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/settings/ProcessCalls.h"
#include "simstudio/settings/wx/ProcessCoord.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/workui/wx/WCoordSelect.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/notebook.h>

#include <gtest/gtest.h>

namespace {

// Two channels of X, Y, Z and an additional U parallel to X; coordinates 1 and 2 named G54, G55.
class CoordSelectKernel : public ProcessCalls {
public:
    long channels = 2;
    long guiGetChCount() override { return channels; }
    // Walks the coordinates in order: 0 gives 1, 1 gives 2, and 2 gives -1, which ends the walk.
    long guiGetNextCoord(long, long index) override { return index < 2 ? index + 1 : -1; }
    long guiGetAxisCnt(long) override { return 4; }
    // k runs from 0 to 3, matching the axis count of 4. The types come out as 56, 57, 58 and again
    // 56: U shares X's type, and that makes it parallel to X.
    long guiGetAddrname(long, long k, long* kind, wchar_t* letter, long* type, wchar_t* additional) override {
        const long kinds[] = {110, 111, 112, 200};
        const wchar_t letters[] = {L'X', L'Y', L'Z', L'U'};
        *kind = kinds[k];
        *letter = letters[k];
        *type = k == 3 ? 56 : 56 + k;
        *additional = k == 3 ? 1 : 0;
        return 0;
    }
    // The digit is '3' plus the index, so 1 gives G54 and 2 gives G55. The values tell where they
    // came from: channel 0, coordinate 1 gives 10 to 13, and channel 1, coordinate 2 gives 120 to
    // 123.
    long guiGetWorkCoordData(long channel, long index, tagGUIPackParams* pack) override {
        pack->szText[0][0] = u'G';
        pack->szText[0][1] = u'5';
        pack->szText[0][2] = static_cast<char16_t>(u'3' + index);
        pack->szText[0][3] = 0;
        for (int j = 0; j < 4; ++j) pack->dValue[j] = 100.0 * channel + 10.0 * index + j;
        return 0;
    }
};

class CoordSelectWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(600, 500));
        frame->Show();
    }
    void TearDown() override {
        // The installed choice outlives a test, and the one set below refers to a local variable
        // of its test. It is removed before the early return, so a skipped test clears it too.
        SetQxCoordSelect(nullptr);
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    CoordSelectKernel kernel;
    wxFrame* frame = nullptr;
};

} // namespace

TEST_F(CoordSelectWindow, TabsPerChannelAndTheSelectedRowOfTheShownChannel) {
    // The dialog lives on the stack and is gone at the end of the test, before TearDown destroys
    // its parent frame.
    CWCoordSelect dialog(frame, kernel, 3);
    ASSERT_TRUE(dialog.OnInitDialog());
    auto* tabs = dynamic_cast<wxNotebook*>(dialog.FindWindow(1120));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_EQ(tabs->GetPageText(0), "CH1");
    EXPECT_EQ(tabs->GetPageText(1), "CH2");
    ASSERT_NE(dialog.Page(1), nullptr);
    EXPECT_TRUE(dialog.Page(1)->Model().ReadOnly());

    dialog.OnOK(); // row 0 of channel 1 is selected at the start
    EXPECT_EQ(dialog.m_result.name, L"G54");
    EXPECT_EQ(dialog.m_result.position, (std::array<double, 3>{10, 11, 12}));
    // U's value 13 lands in the X place of the shift because U is parallel to X. With the shift
    // box not set it stays out of the position.
    EXPECT_EQ(dialog.m_result.shift, (std::array<double, 3>{13, 0, 0}));

    dialog.SelectChannel(1);
    CProcessCoord* page = dialog.Page(1);
    // A state of 0 under the selected mask clears the row. Row 0 is deselected first so that row 1
    // is the one selected row.
    page->List()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    page->SelectRow(1);
    dialog.ShiftCheck()->SetValue(true);
    dialog.OnOK();
    EXPECT_EQ(dialog.m_result.name, L"G55");
    // With the shift box set, U's 123 is added to X's 120, giving 243, while Y and Z have no
    // parallel axis and keep their values.
    EXPECT_EQ(dialog.m_result.position, (std::array<double, 3>{120 + 123, 121, 122}));

    // Without a selected row the results stay.
    page->List()->SetItemState(1, 0, wxLIST_STATE_SELECTED);
    dialog.SelectChannel(0);
    dialog.Page(0)->List()->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    dialog.OnOK();
    // "G55" is left from the previous OK. Channel 0 would have given "G54" had its row still
    // counted as selected.
    EXPECT_EQ(dialog.m_result.name, L"G55");
}

TEST_F(CoordSelectWindow, PointMenusWorkCoordinateCommandRunsTheInstalledChoice) {
    auto* button = new CQxPointMenuButton(frame, 2166);
    // Sets the menu's result directly, as if the work-coordinate entry had been picked, so no menu
    // has to open.
    button->m_nMenuResult = 33021;
    qxpos point{1, 2, 3};
    EXPECT_FALSE(button->ResolvePoint(&point, nullptr)) << "nothing installed";
    wxWindow* owner = nullptr;
    // The second point is optional and may be null, so the choice tests it before writing. The
    // values 7, 8, 9 differ from the starting point, so a point left untouched would show.
    SetQxCoordSelect([&](wxWindow* o, qxpos& first, qxpos* second) {
        owner = o;
        first = qxpos{7, 8, 9};
        if (second) *second = qxpos{1, 1, 1};
        return true;
    });
    qxpos second{0, 0, 0};
    ASSERT_TRUE(button->ResolvePoint(&point, &second));
    EXPECT_EQ(point.y, 8);
    EXPECT_EQ(second.x, 1);
    // The choice is handed the button's parent, not the button, as the owner for its window.
    EXPECT_EQ(owner, frame);
    button->Destroy();
}

// The relative-coordinates and work-coordinate calculator windows: the controls the models drive,
// found by id, and what OK hands to the kernel or the opener.
#include "simstudio/support/ToolkitSession.h"

#include "../CalcFakes.h"
#include "simstudio/analysis/wx/CalcWcoordDlg.h"
#include "simstudio/analysis/wx/RelCoordDlg.h"

#include "simstudio/uikit/wx/QxPointMenuButton.h"

#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstring>
#include <memory>

namespace calc_coord_dlg_test {

using namespace calcfake;

// Provides the parent frame and the lookup by id that both dialogs' tests use.
class CoordDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner");
        frame->Show();
    }
    void TearDown() override {
        // Still null when SetUp skipped the test for want of a display.
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // Gives null when the id is unknown or belongs to another kind of control, so a test also
    // fails if a control changes its type.
    template <class T>
    static T* Find(wxWindow& dialog, int id) {
        return dynamic_cast<T*>(dialog.FindWindow(id));
    }
    wxFrame* frame = nullptr;
};

// Follows the dialog from the kernel's stored state through a picked point to the stored result,
// then checks the main switch.
TEST_F(CoordDialogs, RelativeCoordinatesTakeAnAxisAndStoreOnOk) {
    using namespace relcoord_ids;
    FakeRelKernel kernel;
    kernel.on = 1;
    kernel.mode = 2;
    kernel.origin[1] = 5;
    // The pick differs from the stored origin on each axis, so it is visible which fields took it
    // over.
    kernel.hasPick = true;
    kernel.pick = {3, 4, 5};
    CRelativeCoord dialog(frame, kernel, 3);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(Find<wxCheckBox>(dialog, kEnable)->GetValue());
    // Kernel mode 2 shows as the second radio button; kMode2 itself is a check box, and it is
    // enabled in this state.
    EXPECT_TRUE(Find<wxRadioButton>(dialog, kMode1)->GetValue());
    EXPECT_TRUE(Find<wxCheckBox>(dialog, kMode2)->IsEnabled());
    auto* y = Find<wxTextCtrl>(dialog, kOriginY);
    EXPECT_EQ(y->GetValue(), "5.000");
    // An origin field is read-only until its axis box is ticked.
    EXPECT_FALSE(y->IsEditable());

    Find<wxCheckBox>(dialog, kAxisX)->SetValue(true);
    // SetValue on a check box sends no event, so the command is passed on by hand.
    dialog.OnCommand(kAxisX);
    EXPECT_TRUE(Find<wxTextCtrl>(dialog, kOriginX)->IsEditable());
    // Taking the pick fills the ticked axis, x with 3, and then clears the tick, so a further pick
    // would need a new choice of axis.
    dialog.OnCommand(kTakePick);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kOriginX)->GetValue(), "3.000");
    EXPECT_FALSE(Find<wxCheckBox>(dialog, kAxisX)->GetValue());

    // The z axis is not ticked, yet OK stores the -2.5: it reads the field's text whether or not
    // the user may edit it.
    Find<wxTextCtrl>(dialog, kOriginZ)->ChangeValue("-2.5");
    dialog.OnOK();
    EXPECT_EQ(kernel.stores, 1);
    EXPECT_EQ(kernel.mode, 2);
    EXPECT_EQ(kernel.origin[0], 3.0);
    EXPECT_EQ(kernel.origin[2], -2.5);

    // With the main switch off, fields and mode buttons are greyed as well, not just read-only.
    Find<wxCheckBox>(dialog, kEnable)->SetValue(false);
    dialog.OnCommand(kEnable);
    EXPECT_FALSE(Find<wxTextCtrl>(dialog, kOriginX)->IsEnabled());
    EXPECT_FALSE(Find<wxRadioButton>(dialog, kMode0)->IsEnabled());
}

// Goes through the calculator in order: the current coordinate, the target list, a calculation, a
// point from a button and the result on OK.
TEST_F(CoordDialogs, WorkCoordinateCalculatorListsTargetsAndHandsOverTheResult) {
    using namespace calcwcoord_ids;
    FakeWcoordKernel kernel;
    kernel.names = {{0, L"Base"}, {1, L"G54"}, {2, L"G55"}};
    CCalcWcoord dialog(frame, kernel);
    auto pack = std::make_unique<tagGUIPackParams>();
    std::memset(pack.get(), 0, sizeof *pack);
    // Integer slot 1 names the current coordinate by its index, here 2 for G55, and the first
    // three values are its origin.
    PackIntSlot(*pack, 1) = 2;
    pack->dValueEx[0] = 1;
    pack->dValueEx[1] = 2;
    pack->dValueEx[2] = 3;
    dialog.SetCurrent(*pack);
    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_EQ(Find<wxStaticText>(dialog, kCurrentName)->GetLabel(), "G55");
    EXPECT_EQ(Find<wxStaticText>(dialog, kCurrentY)->GetLabel(), "2.0000");
    // Base, index 0, cannot be a target and is left out, so a row in this list is the coordinate's
    // index less one.
    ASSERT_EQ(dialog.m_pTarget->GetCount(), 2u);
    EXPECT_EQ(dialog.m_pTarget->GetString(0), "G54");
    // The current coordinate is preselected: index 2 stands in row 1.
    EXPECT_EQ(dialog.m_pTarget->GetSelection(), 1);

    Find<wxTextCtrl>(dialog, kOffsetZ)->ChangeValue("10");
    dialog.OnCalculate();
    // The z of the current origin plus the offset: 3 + 10 = 13.
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kResultZ)->GetValue(), "13.0000");
    // The origin entry of a point button gives a point; the work-item entries are greyed.
    dialog.m_pOffsetButton->m_nMenuResult = 33020;
    // The menu result set above takes the place of a user's choice, so no popup has to be opened.
    dialog.OnPickPoint(kOffsetButton);
    // The origin replaces the typed 10 in the offset field. The result field is not recalculated
    // by this.
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kOffsetZ)->GetValue(), "0.0000");
    // The same entry can be greyed on one button and open on the other: 33245 serves the offset
    // but not the rotation.
    EXPECT_FALSE(dialog.m_pRotationButton->GetMenu()->IsEnabled(CQxPointMenuButton::ItemIdOf(33245)));
    EXPECT_TRUE(dialog.m_pOffsetButton->GetMenu()->IsEnabled(CQxPointMenuButton::ItemIdOf(33245)));
    EXPECT_FALSE(dialog.m_pOffsetButton->GetMenu()->IsEnabled(CQxPointMenuButton::ItemIdOf(33021)));
    // The button brings its point sources; the dialog adds none of them a second time.
    for (CQxPointMenuButton* button : {dialog.m_pRotationButton, dialog.m_pOffsetButton})
        for (int command : {33020, 33021, 33245}) {
            // Counts over the whole menu, because a lookup by id would stop at the first match and
            // hide a second entry.
            int items = 0;
            for (const wxMenuItem* item : button->GetMenu()->GetMenuItems())
                if (item->GetId() == CQxPointMenuButton::ItemIdOf(command)) ++items;
            EXPECT_EQ(items, 1) << command;
        }

    Find<wxTextCtrl>(dialog, kResultX)->ChangeValue("7.5");
    dialog.m_pTarget->SetSelection(0);
    dialog.OnOK();
    // Row 0 was chosen, which is index 1 because Base is not listed.
    EXPECT_EQ(dialog.Model().ChosenIndex(), 1);
    EXPECT_EQ(dialog.Model().ResultPoint().x, 7.5);
    // OK takes the result fields as they stand: x is the typed 7.5, and z is still 13 although the
    // offset is now 0.
    EXPECT_EQ(dialog.Model().ResultPoint().z, 13.0);
}

} // namespace calc_coord_dlg_test

// The stock editing and stock erase dialogs' windows over a recording kernel: which pages and
// controls the product mode gives, and that the controls' values reach the kernel's work edit.
#include "simstudio/support/ToolkitSession.h"
#include "simstudio/workui/WorkUiFakes.h"

#include "platform/Utf8.h"
#include "simstudio/uikit/wx/QxControls.h"
#include "simstudio/uikit/wx/QxCutColorControls.h"
#include "simstudio/uikit/wx/QxPointMenuButton.h"
#include "simstudio/uikit/wx/QxPreview.h"
#include "simstudio/uikit/wx/QxPropertyGrid.h"
#include "simstudio/workui/wx/WorkEdit.h"
#include "simstudio/workui/wx/WorkErase.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <algorithm>

using namespace workfake;

namespace {

// Expected texts come from the string table by id, so the tests compare which string is shown and
// do not depend on its wording.
wxString Text(std::uint32_t id) {
    return wxString(platform::WideFromUtf8(simstudiores::LoadString(id)));
}

// Finds an entry equal as a whole, anywhere in the log. It says nothing about order or repeats;
// where the order matters the tests look at calls.back().
bool Has(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

class WorkDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        frame = new wxFrame(nullptr, wxID_ANY, "owner", wxDefaultPosition, wxSize(800, 700));
        frame->Show();
    }
    void TearDown() override {
        if (!frame) return;
        frame->Destroy();
        simtest::ToolkitSession::Settle();
    }
    // The callbacks capture the fixture and the kernel is passed by address, so a dialog built
    // from this must be gone before the fixture is.
    WorkDialogEnv Env(std::uint32_t mode) {
        WorkDialogEnv env;
        env.kernel = &kernel;
        env.productMode = mode;
        env.decimals = 3;
        env.showMessages = [this] { ++messages; };
        env.redrawViews = [this] { ++redraws; };
        return env;
    }
    std::vector<wxString> TabTexts(const CWorkEdit& dialog) {
        std::vector<wxString> texts;
        for (std::size_t i = 0; i < dialog.m_tab->GetPageCount(); ++i)
            texts.push_back(dialog.m_tab->GetPageText(i));
        return texts;
    }

    wxFrame* frame = nullptr;
    FakeWorkKernel kernel;
    int messages = 0;
    int redraws = 0;
};

TEST_F(WorkDialogs, EditDialogShowsThePagesAndGridOfTheMode) {
    // The shape and its sizes are read while the dialog starts, so they are set first. Value 0
    // shows up as "W" and value 4 as "H" in the grid.
    kernel.shapeReply = kWorkShapeBox;
    kernel.property.dValue[0] = 120;
    kernel.property.dValue[1] = 80;
    kernel.property.dValue[4] = 40;
    auto* dialog = new CWorkEdit(frame, Env(work_mode::kTirso));
    ASSERT_TRUE(dialog->OnInitDialog());
    EXPECT_EQ(dialog->GetTitle(), Text(591));
    EXPECT_EQ(TabTexts(*dialog), (std::vector<wxString>{Text(20305), Text(20304), Text(1114), Text(20306)}));
    ASSERT_NE(dialog->m_pageAncP, nullptr);
    ASSERT_NE(dialog->m_pageZRot, nullptr);
    ASSERT_NE(dialog->m_pageReverse, nullptr);
    // A page the mode does not use has a null pointer. This mode turns the stock by a choice of
    // fixed angles, so the page with free angles is missing.
    EXPECT_EQ(dialog->m_pageRot, nullptr);
    ASSERT_NE(dialog->m_pageColor, nullptr);
    EXPECT_FALSE(dialog->m_itemChoice->IsShown());
    EXPECT_FALSE(dialog->m_resetButton->IsEnabled());
    // The edits follow the three decimals of Env, while the grid further down shows its sizes with
    // one.
    EXPECT_EQ(dialog->m_pageAncP->m_pointEdits[0]->GetValue(), "0.000");
    EXPECT_EQ(dialog->m_pageZRot->m_choice->GetCount(), 3u);
    EXPECT_EQ(dialog->m_pageZRot->m_choice->GetString(2), "+270");
    EXPECT_EQ(dialog->m_pageReverse->m_choice->GetCount(), 2u);
    // The Tirso mode's one colour comes from the kernel.
    EXPECT_EQ(dialog->m_pageColor->m_colorButton->m_Colors, std::vector<std::uint32_t>{0x123456});
    // The anchor-point button offers the stock's top and bottom centres.
    wxMenu* menu = dialog->m_pageAncP->m_pointButton->GetMenu();
    // The menu holds toolkit ids, so the command number goes through ItemIdOf before the lookup.
    EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(kWorkEditTopCentre)), nullptr);
    EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(kWorkEditBottomCentre)), nullptr);
    EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(33020)), nullptr) << "the origin";
    EXPECT_NE(menu->FindItem(CQxPointMenuButton::ItemIdOf(33021)), nullptr) << "a work coordinate";
    EXPECT_EQ(menu->FindItem(CQxPointMenuButton::ItemIdOf(33245)), nullptr) << "no work position";
    EXPECT_EQ(dialog->m_grid->GetPropertyByLabel("W")->GetValueAsString(), "120.0");
    EXPECT_EQ(dialog->m_grid->GetPropertyByLabel("H")->GetValueAsString(), "40.0");
    EXPECT_TRUE(dialog->m_grid->GetPropertyByLabel("W")->HasFlag(wxPG_PROP_READONLY));
    // No kernel view for the preview here: the message list said so.
    EXPECT_EQ(messages, 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(WorkDialogs, EditDialogSendsTheControlsValues) {
    auto* dialog = new CWorkEdit(frame, Env(work_mode::kTirso));
    ASSERT_TRUE(dialog->OnInitDialog());
    // ChangeValue sends no text event, so the numbers reach the kernel because OnApply reads the
    // edits.
    dialog->m_pageAncP->m_pointEdits[0]->ChangeValue("10.5");
    dialog->m_pageAncP->m_pointEdits[1]->ChangeValue("-4");
    dialog->OnApply();
    // The entry names the kind of edit, the item, the chosen value, the point (p) and the angles
    // (a). The third edit was not touched and goes as 0.
    EXPECT_TRUE(Has(kernel.calls, "edit 0 item 0 value 0 p 10.5,-4,0 a 0,0,0"));
    EXPECT_EQ(dialog->m_pageAncP->m_pointEdits[0]->GetValue(), "0.000");
    EXPECT_TRUE(dialog->m_resetButton->IsEnabled());

    // Apply sends the edit of the page in front, so the page is switched first.
    dialog->m_tab->SetSelection(1);
    dialog->m_pageZRot->m_choice->SetSelection(1);
    dialog->OnApply();
    // The value sent is the row of the choice, 1, and not an angle.
    EXPECT_TRUE(Has(kernel.calls, "edit 1 item 0 value 1 p 0,0,0 a 0,0,0"));

    dialog->m_tab->SetSelection(2);
    dialog->m_pageReverse->m_choice->SetSelection(1);
    dialog->OnApply();
    EXPECT_TRUE(Has(kernel.calls, "edit 2 item 0 value 1 p 0,0,0 a 0,0,0"));

    dialog->OnReset();
    // Reset and cancel log the same call with a different last number: 1 here, 0 when the dialog
    // is cancelled below.
    EXPECT_TRUE(Has(kernel.calls, "reset 0 1"));
    EXPECT_FALSE(dialog->m_resetButton->IsEnabled());
    // Nothing modified now: closing discards without asking.
    dialog->OnCancelButton();
    EXPECT_TRUE(Has(kernel.calls, "reset 0 0"));
    EXPECT_EQ(dialog->m_endCode, wxID_CANCEL);
    // Called by hand so that the end of the kernel's edit and the redraw can be checked while the
    // dialog still exists.
    dialog->PostNcDestroy();
    EXPECT_EQ(kernel.calls.back(), "term");
    EXPECT_EQ(redraws, 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(WorkDialogs, LatheStockKeepsOnlyZAndTheAngleAboutZ) {
    // The lathe flag and the items are read during the start, so they have to be set before
    // OnInitDialog. Two items are enough for the item choice to be shown.
    kernel.latheFlag = 1;
    kernel.itemCount = 2;
    kernel.items = {{0, L"Bar"}, {1, L"Tube"}};
    auto* dialog = new CWorkEdit(frame, Env(work_mode::kVorn));
    ASSERT_TRUE(dialog->OnInitDialog());
    EXPECT_EQ(TabTexts(*dialog), (std::vector<wxString>{Text(20305), Text(20102), Text(1114), Text(20306)}));
    ASSERT_TRUE(dialog->m_itemChoice->IsShown());
    // The label counts from 1 while the item's id counts from 0, so id 1 reads "2 : Tube".
    EXPECT_EQ(dialog->m_itemChoice->GetString(1), "2 : Tube");
    EXPECT_FALSE(dialog->m_pageAncP->m_pointEdits[0]->IsEnabled());
    EXPECT_FALSE(dialog->m_pageAncP->m_pointEdits[1]->IsEnabled());
    EXPECT_TRUE(dialog->m_pageAncP->m_pointEdits[2]->IsEnabled());
    ASSERT_NE(dialog->m_pageRot, nullptr);
    EXPECT_FALSE(dialog->m_pageRot->m_angleEdits[0]->IsEnabled());
    EXPECT_TRUE(dialog->m_pageRot->m_angleEdits[2]->IsEnabled());
    EXPECT_FALSE(dialog->m_pageRot->m_pointEdits[0]->IsShown());
    EXPECT_FALSE(dialog->m_pageRot->m_pointButton->IsShown());
    // Only one reverse choice in the Vorn mode.
    EXPECT_EQ(dialog->m_pageReverse->m_choice->GetCount(), 1u);

    dialog->m_tab->SetSelection(1);
    dialog->m_pageRot->m_angleEdits[2]->ChangeValue("45");
    dialog->OnApply();
    // The free-angle page stands in tab 1 but sends edit 3: the number is the kind of edit, not
    // the tab's position. The 45 goes in the third angle, the one about Z.
    EXPECT_TRUE(Has(kernel.calls, "edit 3 item 0 value 0 p 0,0,0 a 0,0,45"));
    // A text that is no number: the step still goes, at zero.
    dialog->m_pageRot->m_angleEdits[2]->ChangeValue("4x5");
    dialog->OnApply();
    // The whole text has to be a number: "4x5" gives 0, not the leading 4.
    EXPECT_TRUE(Has(kernel.calls, "edit 3 item 0 value 0 p 0,0,0 a 0,0,0"));

    // An unmodified stock changes item without a question.
    dialog->OnReset();
    dialog->m_itemChoice->SetSelection(1);
    // SetSelection on a choice sends no event, so the handler is called directly. The new item has
    // to reach the model, the open page and the kernel, which starts again with item 1.
    dialog->OnItemChange();
    EXPECT_EQ(dialog->Model().ItemId(), 1);
    EXPECT_EQ(dialog->m_pageRot->m_nItemId, 1);
    EXPECT_TRUE(Has(kernel.calls, "init 1 flag 0"));
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(WorkDialogs, StandardModeHasNoPagesAndApplyDoesNothing) {
    auto* dialog = new CWorkEdit(frame, Env(work_mode::kTool));
    ASSERT_TRUE(dialog->OnInitDialog());
    EXPECT_EQ(dialog->m_tab->GetPageCount(), 0u);
    // The start has already logged calls, so the log's length is compared before and after. That
    // catches a call of whatever kind.
    const std::size_t before = kernel.calls.size();
    dialog->OnApply();
    EXPECT_EQ(kernel.calls.size(), before);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
}

TEST_F(WorkDialogs, FailedStartEndsTheEditDialog) {
    // Makes the kernel's start fail. The dialog then reports one message and ends as cancelled,
    // but the object remains and still has to be destroyed.
    kernel.result["init"] = -1;
    auto* dialog = new CWorkEdit(frame, Env(work_mode::kSolid));
    EXPECT_FALSE(dialog->OnInitDialog());
    EXPECT_EQ(dialog->m_endCode, wxID_CANCEL);
    EXPECT_EQ(messages, 1);
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
    // "term" arrives with the window's destruction, even after a failed start, so it is checked
    // after Settle.
    EXPECT_EQ(kernel.calls.back(), "term");
}

TEST_F(WorkDialogs, EraseDialogPicksAndCountsPieces) {
    // The event type is made at run time and handed over in the environment. The event queued
    // below must carry the same type, or the dialog's handler would not see it.
    const int messageType = wxNewEventType();
    WorkDialogEnv env = Env(work_mode::kKiv);
    env.windowMessageType = messageType;
    kernel.scrapValid = true;
    auto* dialog = new CWorkErase(frame, 1, env);
    ASSERT_TRUE(dialog->OnInitDialog());
    EXPECT_EQ(dialog->GetTitle(), Text(20701));
    EXPECT_FALSE(dialog->m_itemChoice->IsShown());
    // The erase dialog starts the kernel with flag 1, where the edit dialog uses flag 0.
    EXPECT_TRUE(Has(kernel.calls, "init 0 flag 1"));
    EXPECT_EQ(dialog->m_info->GetLabel(), Text(20487) + " : /stocks/a.wrk\n" + Text(20488) + " : 0");

    // Two other bits are set beforehand to show that the erase check leaves them alone: 0x5
    // becomes 0x10005 and returns to 0x5 after the reset.
    dialog->m_preview->m_nFlags = 0x5;
    // SetValue on a check box sends no event, so the handler is run by hand.
    dialog->m_eraseCheck->SetValue(true);
    dialog->OnEraseCheck();
    EXPECT_EQ(dialog->m_preview->m_nFlags, 0x10005u);
    EXPECT_TRUE(Has(kernel.calls, "savetmp 0"));

    // The binding's pick message reaches the dialog.
    auto* event = new wxThreadEvent(wxEventTypeTag<wxThreadEvent>(messageType));
    event->SetInt(kWorkErasePieceMessage);
    // wxQueueEvent takes ownership of the event, so it is made with new and not deleted here. It
    // is handled when Settle runs the event loop, and only then does the count go from 0 to 1.
    wxQueueEvent(dialog, event);
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(dialog->Model().EraseCount(), 1);
    EXPECT_EQ(dialog->m_info->GetLabel(), Text(20487) + " : /stocks/a.wrk\n" + Text(20488) + " : 1");

    // Reset undoes the erase mode as well as the picks: the check box, the preview's bit and the
    // count all go back.
    dialog->OnReset();
    EXPECT_FALSE(dialog->m_eraseCheck->GetValue());
    EXPECT_EQ(dialog->m_preview->m_nFlags, 0x5u);
    EXPECT_TRUE(Has(kernel.calls, "reset 0 1"));
    EXPECT_EQ(dialog->Model().EraseCount(), 0);

    dialog->OnCancelButton();
    EXPECT_TRUE(Has(kernel.calls, "reset 0 0"));
    dialog->Destroy();
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(kernel.calls.back(), "term");
}

} // namespace

// The turning tool dialog's windows over recording kernels: the fields and lists the logic drives by
// id, a shape chosen in its list, the cutting-condition tab, and a stored tool reaching the kernel
// and the notify window.
#include "simstudio/tooldlg/wx/ToolDialogWindows.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolLoadPagesWx.h"
#include "simstudio/tooldlg/wx/ToolListPickers.h"
#include "simstudio/tooldlg/wx/ToolTurnWx.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

using namespace millfake;

namespace {

// Records the packs the dialog sends for preview and for storing, each with its flags. Packs are
// kept by value, so the tests can read them after the dialog has reused or released its own.
class TurnWxKernel : public ToolTurnCalls {
public:
    std::vector<std::pair<unsigned long, tagGUIPackParams>> preview, written;
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, double*) override {
        preview.emplace_back(flags, *pack);
        return 0;
    }
    long guiSetPreviewBite() override { return 0; }
    long guiCheckBiteParams() override { return 0; }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, double*) override {
        written.emplace_back(flags, *pack);
        return 0;
    }
};

class ToolTurnWindows : public tooldlg_wx::ToolDialogWindows<QuietCatalogKernel> {
protected:
    void TearDown() override {
        // The launch hooks are set through free functions and outlive the test, while the kernels
        // they point to are members of this fixture. They are cleared before the base class tears
        // down, or the next test would find dangling pointers.
        SetToolTurnLaunch(nullptr);
        SetToolTurnLaunchKernel(nullptr);
        SetToolDialogLaunchKernel(nullptr);
        ToolDialogWindows::TearDown();
    }

    TurnWxKernel turn;
};

TEST_F(ToolTurnWindows, NewOuterToolOffersItsFieldsTakesAShapeAndStoresIntoTheChannel) {
    CToolBite dialog(env, turn, 0, 1, frame, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 2) = 80000;
    PackIntSlot(*pack, 13) = 'T';
    // The shape travels as a letter in slot 13. T starts without the angle field 1785, which
    // appears once Q is chosen below.
    PackIntSlot(*pack, 14) = 1;
    pack->dValue[0] = 90;
    dialog.LoadFromPack(0x3805A, *pack, nullptr);
    dialog.Prepare();
    EXPECT_EQ(Text(&dialog, 1787), "90.00");
    EXPECT_TRUE(dialog.FindWindow(1787)->IsShown());
    EXPECT_FALSE(dialog.FindWindow(1785)->IsShown()) << "shape T has no angle field";
    EXPECT_EQ(Text(&dialog, 1800), wxString(catalog.GetParameterLabel(23)));
    EXPECT_EQ(dialog.ShownImage(1539), 1);
    auto* hands = static_cast<wxChoice*>(dialog.FindWindow(1782));
    EXPECT_EQ(hands->GetCount(), 3u);
    ASSERT_NE(dialog.CutPage(), nullptr);
    EXPECT_FALSE(dialog.CutPage()->FindWindow(1584)->IsShown()) << "a milling-only value";

    auto* shapes = static_cast<wxChoice*>(dialog.FindWindow(1659));
    shapes->SetSelection(1); // Q
    // SetSelection changes a wxChoice without sending an event, so the choice event is built by
    // hand to make the dialog react as it would to a user.
    wxCommandEvent choose(wxEVT_CHOICE, 1659);
    choose.SetEventObject(shapes);
    dialog.GetEventHandler()->ProcessEvent(choose);
    EXPECT_TRUE(dialog.FindWindow(1785)->IsShown());
    // Choosing Q brings up the angle field already filled with 60.00, and the same 60 is later
    // stored in dValue[27].
    EXPECT_EQ(Text(&dialog, 1785), "60.00");
    EXPECT_EQ(dialog.ShownImage(1539), 0);

    // ChangeValue sends no text event either, so the channel number 3 has to be picked up from the
    // field when the tool is registered.
    static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("3");
    dialog.Model().OnRegister();
    // Registering writes two packs: the first carries kind, shape and angle, the second the 90
    // that was loaded into dValue[0].
    ASSERT_EQ(turn.written.size(), 2u);
    EXPECT_EQ(PackIntSlot(turn.written[0].second, 2), 80000);
    EXPECT_EQ(PackIntSlot(turn.written[0].second, 13), 'Q');
    EXPECT_DOUBLE_EQ(turn.written[0].second.dValue[27], 60);
    EXPECT_DOUBLE_EQ(turn.written[1].second.dValue[0], 90);
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(532) + L" / 3" + ToolString(40003)));
    // The notify window's record is read only after the session has settled, so that a posted
    // message has arrived.
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(stored, (std::vector<std::pair<int, long>>{{3, 0x2000000}}));
}

TEST_F(ToolTurnWindows, InstalledLaunchersOpenNothingForAMissingTool) {
    SetToolDialogLaunchKernel(&kernel);
    SetToolTurnLaunchKernel(&turn);
    InstallToolTurnDialogs(env);
    // No tool 42 was added to the kernel, so the launcher answers 2 and opens no dialog, which
    // would otherwise hold up the test.
    EXPECT_EQ(catalog.OpenTurningTool(0, 42, frame, 0, frame, nullptr), 2);
}

} // namespace

namespace {

// The turning exports of a program started with sorbane.
class SorbaneTurnKernel : public TurnWxKernel {
public:
    ToolTurnSwitches CommandSwitches() override { return {false, true}; }
};

// Runs the dialog with the command switches set. Its test installs no launch hooks, so the base
// class's teardown is enough here.
class ToolTurnLoadWindows : public tooldlg_wx::ToolDialogWindows<QuietCatalogKernel> {
protected:
    SorbaneTurnKernel turn;
};

TEST_F(ToolTurnLoadWindows, LoadPagesAreTabsWhoseControlsAreStoredUnderTheirFlags) {
    // The edition flags and tool 4 are set up before the dialog is built, and slots 1 and 2 of the
    // pack name the same tool and kind.
    env.editionFlags = tool_edition::kKiv;
    kernel.AddTool(0, 4, 80000);
    CToolBite dialog(env, turn, 0, 0, frame, 0);
    auto pack = std::make_unique<tagGUIPackParams>();
    PackIntSlot(*pack, 1) = 4;
    PackIntSlot(*pack, 2) = 80000;
    PackIntSlot(*pack, 13) = 'T';
    PackIntSlot(*pack, 14) = 1;
    // Each value is followed to its control and back: dValue[30] shows in 1871, dValue[33] in
    // 1999, slot 16 in 2009 and slot 18 as the selection of 2005.
    pack->dValue[30] = 2.5;
    pack->dValue[33] = 7;
    PackIntSlot(*pack, 16) = 40;
    PackIntSlot(*pack, 18) = 1;
    // The last two flags, 0x40000 and 0x80000, are the ones under which the load and option packs
    // are looked for after storing.
    dialog.LoadFromPack(0x1 | 0x2 | 0x8000 | 0x10000 | 0x40000 | 0x80000, *pack, nullptr);
    dialog.Prepare();
    auto* tabs = static_cast<wxNotebook*>(dialog.FindWindow(1749));
    ASSERT_EQ(tabs->GetPageCount(), 4u);
    EXPECT_EQ(tabs->GetPageText(0), wxString(ToolString(20005)));
    EXPECT_EQ(tabs->GetPage(0), dialog.ReportPage());
    EXPECT_EQ(tabs->GetPageText(2), wxString(ToolString(20260)));
    ASSERT_NE(dialog.LoadPage(), nullptr);
    ASSERT_NE(dialog.LoadOptPage(), nullptr);
    EXPECT_EQ(Text(dialog.LoadPage(), 1871), "2.50");
    EXPECT_EQ(Text(dialog.LoadOptPage(), 1999), "7.00");
    EXPECT_EQ(Text(dialog.LoadOptPage(), 2009), "40");
    auto* second = static_cast<wxChoice*>(dialog.LoadOptPage()->FindWindow(2005));
    EXPECT_EQ(second->GetSelection(), 1);
    // The field shows its loaded 40 even while disabled; check box 1994 controls only whether it
    // can be used.
    EXPECT_FALSE(dialog.LoadOptPage()->FindWindow(2009)->IsEnabled()) << "the switch is off";

    auto* check = static_cast<wxCheckBox*>(dialog.LoadOptPage()->FindWindow(1994));
    check->SetValue(true);
    wxCommandEvent click(wxEVT_CHECKBOX, 1994);
    click.SetEventObject(check);
    // SetValue on a check box sends no event, so the click is delivered by hand to run the handler
    // that enables 2009.
    check->GetEventHandler()->ProcessEvent(click);
    EXPECT_TRUE(dialog.LoadOptPage()->FindWindow(2009)->IsEnabled());
    // The text and the selection below are set without events, so StoreTool must read these
    // controls itself for 3.75 and 2 to reach the kernel.
    static_cast<wxTextEntry*>(static_cast<wxComboBox*>(dialog.LoadPage()->FindWindow(1926)))->ChangeValue("3.75");
    second->SetSelection(2);

    ASSERT_EQ(dialog.Model().StoreTool(0), 0);
    const tagGUIPackParams* load = nullptr;
    const tagGUIPackParams* options = nullptr;
    // The packs are told apart by their flags, not by their order. The pointers stay valid because
    // nothing is written after this loop.
    for (const auto& [flags, written] : kernel.written) {
        if (flags == 0x40000) load = &written;
        if (flags == 0x80000) options = &written;
    }
    ASSERT_NE(load, nullptr);
    ASSERT_NE(options, nullptr);
    EXPECT_DOUBLE_EQ(load->dValue[29], 3.75);
    // Values that were not touched must survive the way through the controls and back, not just
    // the edited ones.
    EXPECT_DOUBLE_EQ(load->dValue[30], 2.5);
    EXPECT_DOUBLE_EQ(options->dValue[33], 7);
    EXPECT_EQ(PackIntSlot(*options, 16), 40);
    EXPECT_EQ(PackIntSlot(*options, 18), 2);
    EXPECT_EQ(options->bFlag[2], 1);
}

} // namespace

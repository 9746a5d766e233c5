// The turning tool dialog's windows over recording kernels: the fields and lists the logic drives by
// id, a shape chosen in its list, the cutting-condition tab, and a stored tool reaching the kernel
// and the notify window.
#include "simstudio/tooldlg/wx/ToolDialogWindows.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/wx/ToolTurnWx.h"

#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

using namespace millfake;

namespace {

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
    wxCommandEvent choose(wxEVT_CHOICE, 1659);
    choose.SetEventObject(shapes);
    dialog.GetEventHandler()->ProcessEvent(choose);
    EXPECT_TRUE(dialog.FindWindow(1785)->IsShown());
    EXPECT_EQ(Text(&dialog, 1785), "60.00");
    EXPECT_EQ(dialog.ShownImage(1539), 0);

    static_cast<wxTextCtrl*>(dialog.FindWindow(1022))->ChangeValue("3");
    dialog.Model().OnRegister();
    ASSERT_EQ(turn.written.size(), 2u);
    EXPECT_EQ(PackIntSlot(turn.written[0].second, 2), 80000);
    EXPECT_EQ(PackIntSlot(turn.written[0].second, 13), 'Q');
    EXPECT_DOUBLE_EQ(turn.written[0].second.dValue[27], 60);
    EXPECT_DOUBLE_EQ(turn.written[1].second.dValue[0], 90);
    EXPECT_EQ(dialog.GetTitle(), wxString(ToolString(532) + L" / 3" + ToolString(40003)));
    simtest::ToolkitSession::Settle();
    EXPECT_EQ(stored, (std::vector<std::pair<int, long>>{{3, 0x2000000}}));
}

TEST_F(ToolTurnWindows, InstalledLaunchersOpenNothingForAMissingTool) {
    SetToolDialogLaunchKernel(&kernel);
    SetToolTurnLaunchKernel(&turn);
    InstallToolTurnDialogs(env);
    EXPECT_EQ(catalog.OpenTurningTool(0, 42, frame, 0, frame, nullptr), 2);
}

} // namespace

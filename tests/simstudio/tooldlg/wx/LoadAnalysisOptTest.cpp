// The load-based optimisation's options dialog over a recording kernel: the proposed output file,
// the file name moved into the NC program's folder and back, and OK handing the values over.
#include "simstudio/support/ToolkitSession.h"

#include "nckernel/GuiPackParams.h"
#include "simstudio/settings/OptimCalls.h"
#include "simstudio/tooldlg/wx/LoadAnalysisOpt.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Serves the dialog from plain fields and keeps what it sends back. A test fills loadOpt and
// programPath before OnInitDialog and reads loadOptStored after OnOK.
class LoadOptKernel : public OptimCalls {
public:
    // Zeroed, so a test that sets no path hands the dialog an empty one, and text copied in
    // without a terminator still ends properly.
    tagGUIPackParams loadOpt{};
    std::vector<tagGUIPackParams> loadOptStored;
    std::u16string programPath;

    long guiGetLoadOptSetting(tagGUIPackParams* pack) override {
        std::memcpy(pack, &loadOpt, sizeof(tagGUIPackParams));
        return 0;
    }
    long guiSetLoadOptSetting(tagGUIPackParams* pack) override {
        // Stores a copy, so the values can be checked however long the dialog keeps its own pack.
        loadOptStored.push_back(*pack);
        return 0;
    }
    long guiGetPathName(tagGUIPackParams* pack) override {
        // Answers only the request with 5 in slot 0. With no program set it fails with -1 and
        // leaves the pack untouched.
        if (PackIntSlot(*pack, 0) != 5 || programPath.empty()) return -1;
        // Copies the characters without a terminator, so the text ends correctly only in a pack
        // that arrives zeroed.
        std::copy(programPath.begin(), programPath.end(), pack->szPath[0]);
        return 0;
    }
};

class LoadAnalysisOptWnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs.
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    }
    // Destroy() on a top-level window only queues it for deletion. Settling here lets it go while
    // the kernel it refers to still exists.
    void TearDown() override { simtest::ToolkitSession::Settle(); }
    static wxString TextOf(wxWindow* dialog, int id) {
        auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(id));
        // A marker instead of an empty string, so that a missing control cannot pass for an empty
        // field.
        return edit != nullptr ? edit->GetValue() : wxString("<none>");
    }
    static bool IsControlChecked(wxWindow* dialog, int id) {
        auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
        // A missing box reads as unchecked, the same as a cleared one.
        return box != nullptr && box->GetValue();
    }
    static bool Enabled(wxWindow* dialog, int id) {
        wxWindow* w = dialog->FindWindow(id);
        EXPECT_NE(w, nullptr) << id;
        return w != nullptr && w->IsEnabled();
    }
    // Clicks the check box: its state flips and the dialog hears it.
    static void Click(wxWindow* dialog, int id) {
        auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
        ASSERT_NE(box, nullptr) << id;
        // SetValue changes the box without sending an event, so the event is built and sent by
        // hand. Its int carries the new state, which is where IsChecked() looks.
        box->SetValue(!box->GetValue());
        wxCommandEvent event(wxEVT_CHECKBOX, id);
        event.SetEventObject(box);
        event.SetInt(box->GetValue() ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }

    LoadOptKernel kernel;
};

} // namespace

TEST_F(LoadAnalysisOptWnd, LoadOptionsProposeTapeoutInTheProgramsFolder) {
    kernel.loadOpt.dValue[0] = 5000;
    kernel.loadOpt.dValue[1] = 100.5;
    // Together with its neighbours this pins the number format: 5000 gains a decimal (5000.0),
    // -0.00001 shows as 0.0 without a minus sign, and 0.125 keeps its three places.
    kernel.loadOpt.dValue[2] = -0.00001;
    kernel.loadOpt.dValue[3] = 0.125;
    kernel.programPath = u"/data/progs/part1.nc";
    // On the heap because Destroy() deletes the dialog later; a local object would be deleted
    // twice.
    auto* dialog = new CLoadAnalysisOpt(nullptr, kernel, 3);
    dialog->OnInitDialog();
    EXPECT_EQ(TextOf(dialog, 2031), "5000.0");
    EXPECT_EQ(TextOf(dialog, 2032), "100.5");
    EXPECT_EQ(TextOf(dialog, 2036), "0.0");
    EXPECT_EQ(TextOf(dialog, 2037), "0.125");
    EXPECT_EQ(TextOf(dialog, 2039), "TAPEOUT.nc");
    EXPECT_TRUE(IsControlChecked(dialog, 2040));
    EXPECT_FALSE(Enabled(dialog, 1475));
    // Unchecking shows the full path, made of the program's folder and the file name, and frees
    // button 1475. The next click folds it back to the bare name, and the third leaves the box
    // unchecked for the browse step.
    Click(dialog, 2040);
    EXPECT_EQ(TextOf(dialog, 2039), "/data/progs/TAPEOUT.nc");
    EXPECT_TRUE(Enabled(dialog, 1475));
    Click(dialog, 2040);
    EXPECT_EQ(TextOf(dialog, 2039), "TAPEOUT.nc");
    Click(dialog, 2040);
    // Stands in for the file dialog, which would wait for a user. It checks the path the dialog
    // starts from, and returning true accepts the chosen file.
    dialog->SetFileChooser([](wxWindow*, const wxString& start, wxString& chosen) {
        EXPECT_EQ(start, "/data/progs/TAPEOUT.nc");
        chosen = "/data/progs/out.nc";
        return true;
    });
    dialog->BrowseFile();
    // Text that is no number is read as zero, as the stored dValue[2] shows: the dialog still
    // accepts the OK and sends 0.0.
    dynamic_cast<wxTextCtrl*>(dialog->FindWindow(2036))->ChangeValue("abc");
    dialog->OnOK();
    ASSERT_EQ(kernel.loadOptStored.size(), 1u);
    const tagGUIPackParams& sent = kernel.loadOptStored[0];
    EXPECT_EQ(sent.dValue[0], 5000.0);
    EXPECT_EQ(sent.dValue[2], 0.0);
    EXPECT_EQ(sent.dValue[3], 0.125);
    EXPECT_EQ(std::u16string(sent.szPath[0]), u"/data/progs/out.nc");
    EXPECT_EQ(sent.bFlag[0], 0);
    dialog->Destroy();
}

TEST_F(LoadAnalysisOptWnd, AStoredPathOutsideTheProgramsFolderMovesIntoIt) {
    const std::u16string stored = u"/elsewhere/result.nc";
    // No path was stored in the previous test and the box started checked. Here one is stored, and
    // the box starts unchecked.
    std::copy(stored.begin(), stored.end(), kernel.loadOpt.szPath[0]);
    kernel.programPath = u"/data/progs/part1.nc";
    auto* dialog = new CLoadAnalysisOpt(nullptr, kernel, 3);
    dialog->OnInitDialog();
    EXPECT_FALSE(IsControlChecked(dialog, 2040));
    // Only the file name survives: /elsewhere/result.nc with the program in /data/progs becomes
    // /data/progs/result.nc.
    EXPECT_EQ(TextOf(dialog, 2039), "/data/progs/result.nc");
    dialog->Destroy();
    // Without a program the stored path is shown as it is.
    kernel.programPath.clear();
    // The first dialog was never confirmed, so loadOpt still holds the original path. The new
    // dialog gets -1 for the program's path and has no folder to move the file into.
    dialog = new CLoadAnalysisOpt(nullptr, kernel, 3);
    dialog->OnInitDialog();
    EXPECT_EQ(TextOf(dialog, 2039), "/elsewhere/result.nc");
    EXPECT_TRUE(Enabled(dialog, 1475));
    dialog->Destroy();
}

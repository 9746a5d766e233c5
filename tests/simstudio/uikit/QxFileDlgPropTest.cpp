// The path item's browse button: where its dialog starts, what a choice does to the value and the
// kernel's path table, and that a cancel changes nothing.
#include "simstudio/uikit/UikitFrameFixture.h"

#include "simstudio/uikit/wx/QxFileDialog.h"
#include "simstudio/uikit/wx/QxFileDlgProp.h"
#include "simstudio/uikit/wx/QxShapeFileDialog.h"

#include "simstudio/settings/KernelCalls.h"

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>

namespace {

// A fake kernel with one folder for every question and one set of STEP options together with the
// file they belong to.
class RememberingKernel : public KernelCalls {
public:
    // Neither kind nor slot is looked at. The text is written without a terminator, so the pack
    // must arrive zeroed.
    long guiGetDirName(tagGUIPackParams* pack) override {
        const std::wstring folder = L"/kernel/folder/";
        for (size_t i = 0; i < folder.size(); ++i)
            pack->szPath[0][i] = static_cast<char16_t>(folder[i]);
        return 0;
    }
    // Keeps only int slot 0, the kind, which is enough to see that a choice was remembered and for
    // what.
    void guiSetPathName(const tagGUIPackParams& pack) override { remembered.push_back(PackIntSlot(pack, 0)); }
    void guiGetOCCSTEPParam(double& linear, double& angular, std::wstring& path) override {
        linear = stepLinear;
        angular = stepAngular;
        path = stepPath;
    }
    // Counting the calls tells options that were cleared from options that simply happened to be
    // zero.
    void guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) override {
        stepLinear = linear;
        stepAngular = angular;
        stepPath = path;
        ++stepSets;
    }
    std::vector<int> remembered;
    double stepLinear = 0, stepAngular = 0;
    std::wstring stepPath;
    int stepSets = 0;
};

// A dialog that "chooses" a file without showing anything.
class ChoosingDialog : public CQxFileDialog {
public:
    // The start path goes out through a pointer because the item's click handler owns the dialog,
    // which is gone before the test can look; the string pointed to must outlive it.
    ChoosingDialog(int kind, std::wstring* startSeen, const std::wstring& choice)
        : CQxFileDialog(true, nullptr, kind, 0, false, -1, false), m_startSeen(startSeen), m_choice(choice) {}
    // Replaces the whole modal run, so no toolkit dialog is created. The start path is read here
    // and not in the constructor, since the item can set it only once the dialog exists.
    // TakeChosenPaths must run before wxID_OK is returned, as the item finds the chosen file in
    // the dialog's results.
    int DoModal() override {
        *m_startSeen = m_strStartPath;
        if (m_choice.empty()) return wxID_CANCEL;
        TakeChosenPaths({m_choice});
        return wxID_OK;
    }

private:
    std::wstring* m_startSeen;
    std::wstring m_choice;
};

class ScriptedPathItem : public CQxFileDlgProp {
public:
    using CQxFileDlgProp::CQxFileDlgProp;
    // The choice is copied into the dialog here, so a test has to set it before it clicks.
    std::unique_ptr<CQxFileDialog> MakeDialog() override {
        return std::make_unique<ChoosingDialog>(m_nKind, &startSeen, choice);
    }
    std::wstring startSeen;
    std::wstring choice;
};

class PathItemFixture : public simtest::UikitFrameFixture {
protected:
    // Without a display the skip leaves grid and item null; the test body does not run then, but
    // TearDown still does.
    void SetUp() override {
        if (!OpenFrame("paths", wxSize(400, 300))) GTEST_SKIP() << "no X display (Xvfb could not start)";
        QxFileDialogSettings settings;
        settings.kernel = &kernel;
        SetQxFileDialogSettings(settings);
        grid = new wxPropertyGrid(frame, wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
        item = new ScriptedPathItem("Stock", "/old/stock.wrk", frame, true, 4, 1);
        // The grid takes ownership of the item and deletes it, so the fixture keeps only a plain
        // pointer.
        grid->Append(item);
        grid->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent&) { ++changes; });
    }
    void TearDown() override {
        // Clears the global settings first, because they point at the kernel member of this
        // fixture.
        SetQxFileDialogSettings({});
        UikitFrameFixture::TearDown();
    }
    RememberingKernel kernel;
    wxPropertyGrid* grid = nullptr;
    ScriptedPathItem* item = nullptr;
    int changes = 0;
};

TEST_F(PathItemFixture, ChoiceBecomesTheValueAndIsRememberedByTheKernel) {
    // OnClickButton runs the dialog to its end before it returns, so the results can be checked
    // straight after it.
    item->choice = L"/new/part.wrk";
    item->OnClickButton();
    EXPECT_EQ(item->startSeen, L"/kernel/folder/") << "no start path of its own: the kernel's folder";
    EXPECT_EQ(item->GetValue().GetString(), "/new/part.wrk");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(kernel.remembered, std::vector<int>{4});
    // With its own start path and without remembering.
    item->m_strStartPath = L"/mine/";
    // The value must still change; only the call to the kernel is left out, so the list below
    // keeps the single entry from the first click.
    item->m_bRemember = 0;
    item->choice = L"/new/other.wrk";
    item->OnClickButton();
    EXPECT_EQ(item->startSeen, L"/mine/");
    EXPECT_EQ(item->GetValue().GetString(), "/new/other.wrk");
    EXPECT_EQ(kernel.remembered.size(), 1u);
}

TEST_F(PathItemFixture, CancelLeavesValueAndKernelAlone) {
    // No choice has been set, so the dialog answers with wxID_CANCEL.
    item->OnClickButton();
    EXPECT_EQ(item->GetValue().GetString(), "/old/stock.wrk");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(kernel.remembered.empty());
}

// The shape dialog as it runs, answered with a choice (none: cancelled) without being shown.
class AnsweredShapeDialog : public CQxShapeFileDialog {
public:
    // HasExtraControls is asked after the base class is built, as it describes a finished dialog.
    // The 3 reported is the slot passed to the base; -1 would mean that the dialog has no extra
    // controls.
    AnsweredShapeDialog(int kind, int* slotSeen, const std::wstring& choice)
        : CQxShapeFileDialog(true, nullptr, kind, 3, false, -1, false), m_choice(choice) {
        *slotSeen = HasExtraControls() ? 3 : -1;
    }
    // Unlike ChoosingDialog, this replaces only the showing, so the shape dialog's own DoModal
    // runs with everything it does before and after.
    int RunDialog(wxFileDialog&) override { return m_choice.empty() ? wxID_CANCEL : wxID_OK; }
    std::vector<std::wstring> ConfirmedPaths(const wxFileDialog&) const override { return {m_choice}; }

private:
    std::wstring m_choice;
};

class ScriptedStepItem : public CQxStepFileDlgProp {
public:
    using CQxStepFileDlgProp::CQxStepFileDlgProp;
    std::unique_ptr<CQxFileDialog> MakeDialog() override {
        return std::make_unique<AnsweredShapeDialog>(m_nKind, &slotSeen, choice);
    }
    // Reaches the MakeDialog that the override above hides, so the type of the real dialog can be
    // checked.
    std::unique_ptr<CQxFileDialog> OwnDialog() { return CQxStepFileDlgProp::MakeDialog(); }
    int slotSeen = 0;
    std::wstring choice;
};

TEST_F(PathItemFixture, StepItemTakesTheChosenFilesOptionsAndTellsTheOwnerOfTheSameFileAgain) {
    auto* step = new ScriptedStepItem("STEP", "/parts/a.stp", frame, true, 32, 1);
    grid->Append(step);
    // The item's own dialog is the shape dialog with the options button.
    EXPECT_NE(dynamic_cast<CQxShapeFileDialog*>(step->OwnDialog().get()), nullptr);
    std::vector<void*> again;
    frame->Bind(wxEVT_QX_STEPFILE_AGAIN, [&](wxCommandEvent& e) { again.push_back(e.GetClientData()); });
    // What the grid's handlers find on the item when they hear of the new value.
    double linearWhenTold = -1;
    // Handlers bound later run first, so without Skip the fixture's own change counter would no
    // longer see the event. The recorded value shows whether m_dLinear was set before the change
    // was announced.
    grid->Bind(wxEVT_PG_CHANGED, [&](wxPropertyGridEvent& e) {
        if (e.GetProperty() == step) linearWhenTold = step->m_dLinear;
        e.Skip();
    });
    // The rows run on one item and build on each other. The third counts as the same file again
    // only because the second left /parts/c.stp as the value, and the cancelled fourth expects
    // that value and the 0.02 of the third.
    const struct {
        std::wstring choice;
        std::wstring optionsFor; // the file the kernel's options were set for
        std::wstring value;
        double linear;
        bool told;
    } cases[] = {
        // Options set for the chosen file come with it.
        {L"/parts/b.stp", L"/parts/b.stp", L"/parts/b.stp", 0.02, false},
        // Options of another file do not.
        {L"/parts/c.stp", L"/parts/x.stp", L"/parts/c.stp", 0.0, false},
        // The same file again: the owner is told.
        {L"/parts/c.stp", L"/parts/c.stp", L"/parts/c.stp", 0.02, true},
        // Cancelled: nothing changes.
        {L"", L"/parts/c.stp", L"/parts/c.stp", 0.02, false},
    };
    for (const auto& c : cases) {
        // Every click clears the kernel's options, so they are set anew for each row.
        kernel.stepLinear = 0.02;
        kernel.stepAngular = 0.3;
        kernel.stepPath = c.optionsFor;
        kernel.stepSets = 0;
        again.clear();
        step->choice = c.choice;
        step->OnClickButton();
        simtest::ToolkitSession::Settle();
        EXPECT_EQ(step->slotSeen, 3);
        EXPECT_EQ(step->GetValueAsString().ToStdWstring(), c.value);
        EXPECT_DOUBLE_EQ(step->m_dLinear, c.linear) << std::string(c.choice.begin(), c.choice.end());
        // Leaves out the cancelled row and both rows that choose /parts/c.stp, so the b.stp row is
        // the one compared here: 0.02 must already be on the item when the grid reports the new
        // value.
        if (!c.choice.empty() && c.choice != L"/parts/c.stp") {
            EXPECT_DOUBLE_EQ(linearWhenTold, c.linear);
        }
        EXPECT_EQ(again, c.told ? std::vector<void*>{step} : std::vector<void*>{});
        // The kernel's options are always cleared afterwards.
        EXPECT_GT(kernel.stepSets, 0);
        EXPECT_EQ(kernel.stepPath, L"");
        EXPECT_EQ(kernel.stepLinear, 0.0);
    }
}

} // namespace

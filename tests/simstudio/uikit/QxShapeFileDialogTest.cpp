// The shape-file dialog without showing it: where it starts, what it collects, its options button
// and the kernel's STEP options, which belong to the chosen file only.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxShapeFileDialog.h"

#include "simstudio/settings/KernelCalls.h"

#include <wx/filedlg.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class StepKernel : public KernelCalls {
public:
    void guiGetOCCSTEPParam(double& linear, double& angular, std::wstring& path) override {
        linear = 0.1;
        angular = 0.2;
        path = stepPath;
    }
    void guiSetOCCSTEPParam(double linear, double angular, const std::wstring& path) override {
        sets.push_back(std::to_wstring(linear) + L" " + std::to_wstring(angular) + L" " + path);
    }
    std::wstring stepPath;
    std::vector<std::wstring> sets;
};

// Answers the toolkit dialog with a chosen path (or cancels) and records what it was given.
class AnsweredShapeDialog : public CQxShapeFileDialog {
public:
    using CQxShapeFileDialog::CQxShapeFileDialog;
    int RunDialog(wxFileDialog& dialog) override {
        shownFolder = dialog.GetDirectory();
        shownName = dialog.GetFilename();
        return chosen.empty() ? wxID_CANCEL : wxID_OK;
    }
    // Called for the confirmed dialog in place of asking the toolkit, which was never shown and so
    // has no selection.
    std::vector<std::wstring> ConfirmedPaths(const wxFileDialog&) const override { return {chosen}; }
    void ShowMessage(std::uint32_t id, bool error) override { messages.push_back(error ? -int(id) : int(id)); }
    std::wstring chosen;
    wxString shownFolder, shownName;
    std::vector<int> messages;
};

class ShapeFileDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        QxFileDialogSettings settings;
        settings.kernel = &kernel;
        // Plays the user's options window: it notes the file it was asked about, fills in two
        // fixed numbers and returns confirm, where false stands for a cancelled window.
        settings.shapeFileOptions = [this](wxWindow*, const std::wstring& path, double& linear, double& angular) {
            asked.push_back(path);
            linear = 0.05;
            angular = 0.5;
            return confirm;
        };
        SetQxFileDialogSettings(settings);
    }
    // The settings hold a pointer to the fixture's kernel and a callback that captures the
    // fixture, so both are dropped before it is destroyed.
    void TearDown() override { SetQxFileDialogSettings({}); }
    StepKernel kernel;
    std::vector<std::wstring> asked;
    bool confirm = true;
};

const std::wstring kCleared = std::to_wstring(0.0) + L" " + std::to_wstring(0.0) + L" ";

TEST_F(ShapeFileDialogFixture, AChoiceKeepsOnlyTheChosenFilesStepOptions) {
    // The kernel's options survive a choice only when their path equals the chosen file. Another
    // path is cleared at once, and so is an empty one.
    const struct {
        std::wstring kernelPath;
        std::wstring chosen;
        std::vector<std::wstring> setsAfterChoice;
    } cases[] = {
        {L"/parts/a.stp", L"/parts/a.stp", {}},
        {L"/parts/b.stp", L"/parts/a.stp", {kCleared}},
        {L"", L"/parts/a.stp", {kCleared}},
    };
    for (const auto& c : cases) {
        kernel.stepPath = c.kernelPath;
        kernel.sets.clear();
        {
            // The inner scope ends the dialog's life before the checks below, which look at what
            // its destructor sent to the kernel.
            AnsweredShapeDialog dialog(true, nullptr, 33, 3, false, -1, false);
            dialog.m_strStartPath = L"/parts/old.stp";
            dialog.chosen = c.chosen;
            ASSERT_EQ(dialog.DoModal(), wxID_OK);
            EXPECT_EQ(kernel.sets, c.setsAfterChoice) << c.kernelPath;
            // The start path is not used: no folder, no name.
            EXPECT_EQ(dialog.shownFolder, "");
            EXPECT_EQ(dialog.shownName, "");
            EXPECT_EQ(dialog.m_aPaths, std::vector<std::wstring>{c.chosen});
            EXPECT_TRUE(dialog.m_aNames.empty());
            EXPECT_TRUE(dialog.m_aExts.empty());
            EXPECT_EQ(dialog.m_nChosenCount, 1);
            EXPECT_TRUE(dialog.m_bChosen);
            EXPECT_FALSE(dialog.m_bShift);
        }
        // The dialog's end clears them in any case.
        ASSERT_FALSE(kernel.sets.empty());
        EXPECT_EQ(kernel.sets.back(), kCleared);
        // The destructor adds exactly one call: 0 + 1 for the matching file, 1 + 1 for the other
        // two cases.
        EXPECT_EQ(kernel.sets.size(), c.setsAfterChoice.size() + 1);
    }
}

TEST_F(ShapeFileDialogFixture, CancelLeavesNoResultAndTheKernelUntouchedUntilTheEnd) {
    kernel.stepPath = L"/parts/b.stp";
    {
        AnsweredShapeDialog dialog(true, nullptr, 33, 1, false, -1, false);
        EXPECT_EQ(dialog.DoModal(), wxID_CANCEL);
        EXPECT_TRUE(dialog.m_aPaths.empty());
        EXPECT_FALSE(dialog.m_bChosen);
        EXPECT_TRUE(kernel.sets.empty());
    }
    // Cancelling sends nothing by itself. The single clearing call comes from the destructor,
    // although the kernel's options belonged to a file that was never chosen here.
    EXPECT_EQ(kernel.sets, std::vector<std::wstring>{kCleared});
}

TEST_F(ShapeFileDialogFixture, OnlyOpenDialogsOfSlotsOneAndThreeHaveTheOptionsButton) {
    const struct {
        bool open;
        int slot;
        bool extra;
    } cases[] = {{true, 0, false}, {true, 1, true}, {true, 2, false}, {true, 3, true}, {false, 3, false}};
    // The last case has slot 3, which gets the button when opening, so it shows that a save dialog
    // goes without it.
    for (const auto& c : cases) {
        AnsweredShapeDialog dialog(c.open, nullptr, 33, c.slot, false, -1, false);
        EXPECT_EQ(dialog.HasExtraControls(), c.extra) << c.open << " slot " << c.slot;
    }
}

TEST_F(ShapeFileDialogFixture, TheOptionsButtonChecksTheTypedFileBeforeAskingForItsOptions) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qx_shape_dialog";
    std::filesystem::create_directories(folder);
    const std::wstring existing = (folder / "part.stp").wstring();
    std::ofstream(folder / "part.stp") << "ISO-10303-21;\n";
    // The rows follow the order of the checks. Entry 2 is refused even with an existing file, so
    // the entry counts before the path. An empty path and one ending in a slash name no file and
    // share a message; a missing file has its own. Only the last two rows reach the options
    // callback, and only the confirmed one reaches the kernel.
    const struct {
        int entry;
        std::wstring path;
        bool confirm;
        std::vector<int> messages; // negative: error icon
        bool asked;
        bool toKernel;
    } cases[] = {
        {2, existing, true, {-40110}, false, false},
        {1, L"", true, {40021}, false, false},
        {1, folder.wstring() + L"/", true, {40021}, false, false},
        {1, (folder / "missing.stp").wstring(), true, {20665}, false, false},
        {1, existing, false, {}, true, false},
        {1, existing, true, {}, true, true},
    };
    for (const auto& c : cases) {
        AnsweredShapeDialog dialog(true, nullptr, 33, 3, false, -1, false);
        asked.clear();
        // Emptied on every turn, because the previous turn's dialog logged a clearing call when it
        // was destroyed at the end of the loop body.
        kernel.sets.clear();
        confirm = c.confirm;
        dialog.OnOptionsButton(c.entry, c.path);
        EXPECT_EQ(dialog.messages, c.messages) << c.entry << " " << std::string(c.path.begin(), c.path.end());
        EXPECT_EQ(!asked.empty(), c.asked);
        if (c.asked) {
            EXPECT_EQ(asked.front(), existing);
        }
        // 0.05 and 0.5 are the callback's numbers, so a match shows that its results, and not the
        // kernel's earlier 0.1 and 0.2, were passed on.
        const std::vector<std::wstring> expected =
            c.toKernel ? std::vector<std::wstring>{std::to_wstring(0.05) + L" " + std::to_wstring(0.5) + L" " + existing}
                       : std::vector<std::wstring>{};
        EXPECT_EQ(kernel.sets, expected);
    }
    std::filesystem::remove_all(folder);
}

} // namespace

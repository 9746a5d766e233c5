// The tool-list pane's tree and the setting dialog's rows over the kernel's own tool lists (the
// sample tool file), read through the program's wiring of the exports: both must agree with the
// kernel's view of the same list.
#include "../ToolListFakes.h"
#include "nckernel/support/NcKernelTestSupport.h"

#include "nckernel/GuiToolList.h"
#include "nckernel/GuiToolView.h"
#include "nckernel/guiapi/ToolChannelParams.h"
#include "nckernel/guiapi/ToolChannels.h"
#include "platform/FileSystem.h"
#include "simstudio/tooldlg/NcToolListCalls.h"
#include "simstudio/tooldlg/NcToolOffsetCalls.h"
#include "simstudio/tooldlg/ToolListSetting.h"
#include "simstudio/tooldlg/ToolListTree.h"

#include <utility>

namespace {

// An idle host: every state query answers zero or false, and messages to the main window are
// dropped, so the tree is filled without a running program.
class NoHost : public ToolListPaneHost {
public:
    std::uint32_t RunningJobWord() const override { return 0; }
    std::uint32_t InteractionModeWord() const override { return 0; }
    bool BatchRunning() const override { return false; }
    void SendToMainWindow(unsigned, std::uintptr_t, std::intptr_t) override {}
    void PostCommandToMainWindow(int) override {}
};

// Loads the sample file into channel 0 for each test, so the pane, the dialog and the direct
// kernel calls all work on the same list.
class KernelToolList : public NcKernelTest {
protected:
    void SetUp() override {
        NcKernelTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        const std::wstring path = platform::WideFromNative(std::string(SIM_SAMPLES_DIR) + "/tools/sample.tol");
        ASSERT_EQ(guiLoadTolFile(0, path.c_str(), 0, false), 0);
    }
    void TearDown() override {
        // Releases the kernel's views while the kernel is still up, before the base class tears it
        // down.
        guiTool_FreeView();
        NcKernelTest::TearDown();
    }
    NcToolListCalls kernel;
};

TEST_F(KernelToolList, PaneListsWhatTheKernelsViewHolds) {
    // The kernel's view, less named tools and attachments, in the pane's order of kinds.
    tagToolView* view = guiTool_CreateView(0);
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<std::uint32_t, long>> want;
    std::vector<int> millColumns;
    for (const tagToolViewItem* it = view->first; it != nullptr; it = it->next) {
        // The top byte of the flags carries the kind; the lower bits are masked off so that it can
        // be compared with the data of a tree node.
        const std::uint32_t kind = it->flags & 0xFF000000u;
        // Either of the two highest bits drops an entry. Number -2 drops it only for kinds with
        // bit 0x01000000 or 0x02000000: a 0x01000000 entry numbered -2 is skipped, one numbered 5
        // is kept.
        if ((kind & 0xC0000000u) != 0 || ((kind & 0x03000000u) != 0 && it->number == -2)) continue;
        want.emplace_back(kind, it->number);
        if (kind == 0x01000000u) millColumns.push_back(it->icon);
    }
    // Guards the comparison below, since two empty lists would also be equal.
    ASSERT_GT(want.size(), 5u);

    toolfake::FakeTree tree;
    NoHost host;
    CToolListTree pane(kernel, tree, host);
    pane.FillTree(-1);
    ToolTreeItem node = pane.ListNode(0);
    ASSERT_NE(node, nullptr);
    std::vector<std::pair<std::uint32_t, long>> got;
    std::vector<int> gotMillColumns;
    for (ToolTreeItem child = tree.FirstChild(node); child != nullptr; child = tree.NextSibling(child)) {
        // The number is parsed back out of the node's text, so this checks the displayed label as
        // well as the stored kind.
        got.emplace_back(tree.Data(child), EntryNumberOfText(tree.Text(child)));
        // Only the remainder by 30 is compared with the view's icon, so pictures 4 and 34 would
        // count as the same.
        if (tree.Data(child) == 0x01000000u) gotMillColumns.push_back(static_cast<toolfake::FakeTree::Node*>(child)->picture % 30);
    }
    // Vector equality covers order and length too, so a missing, extra or misplaced node fails.
    EXPECT_EQ(got, want);
    EXPECT_EQ(gotMillColumns, millColumns);
    // Tool 1 of the sample is the flat end mill with its comment in Japanese and English.
    const auto* first = toolfake::FakeTree::Child(node, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, L"1 " + ToolText(20010) + L" (\x8352\x52A0\x5DE5 roughing)");
}

// Keeps only the last row count and ignores the other display calls. Questions are answered with
// yes and the file chooser returns no file, so the model never waits for a user.
class NullView : public ToolSettingView {
public:
    // Starts at -1, which no real list has, so a count that was never set cannot pass for an empty
    // list.
    int rows = -1;
    void SetRowCount(int r) override { rows = r; }
    void SetRedraw(bool) override {}
    void SetPathText(const std::wstring&) override {}
    void SelectListInChooser(int) override {}
    void CheckAllShowButtons() override {}
    std::vector<int> SelectedRows() const override { return {}; }
    void DeselectAllRows() override {}
    void SelectAndFocusRow(int) override {}
    void FocusList() override {}
    void SetPagesList(int) override {}
    void ShowMessageDialog() override {}
    void ShowError(std::uint32_t) override {}
    void ShowInformation(std::uint32_t) override {}
    ToolSettingAnswer AskYesNo(std::uint32_t) override { return ToolSettingAnswer::kYes; }
    bool ShiftHeld() const override { return false; }
    bool QuerySaveModified(int) override { return true; }
    std::optional<ChosenFile> ChooseToolFile(bool, int) override { return std::nullopt; }
    void SetToolModified(bool) override {}
    void SetAttachmentModified() override {}
    void RefreshWatchedToolFile() override {}
    void* Window() override { return nullptr; }
};

TEST_F(KernelToolList, DialogRowsFollowTheShowMaskOnTheKernelsView) {
    NullView view;
    CToolSettingModel model(kernel, view, 1);
    model.Open({});
    const tagToolView* kernelView = guiTool_GetView(0);
    ASSERT_NE(kernelView, nullptr);
    // Nothing has been hidden yet, so the dialog must show as many rows as the view has entries.
    EXPECT_EQ(view.rows, kernelView->total);
    EXPECT_EQ(model.Cell(0, 0).text, L"1");
    EXPECT_EQ(model.Cell(0, 2).text, L"\x8352\x52A0\x5DE5 roughing");
    // A match at position 0 tests the prefix only; the cell may go on after the length.
    EXPECT_EQ(model.Cell(0, 3).text.rfind(L"D:10.0000  L:50.0000", 0), 0u) << model.Cell(0, 3).text;

    // Only the holders: the rows are exactly the view's holders, in order.
    for (int button : {tool_setting::kShowTools, tool_setting::kShowAttachments, tool_setting::kShowD,
                       tool_setting::kShowH, tool_setting::kShowP})
        model.ToggleShow(button);
    // Collected straight from the kernel's list by the holder bit, so the expected rows do not
    // depend on the model's own filtering.
    std::vector<long> holders;
    for (const tagToolViewItem* it = kernelView->first; it != nullptr; it = it->next)
        if (it->flags & 0x04000000u) holders.push_back(it->number);
    // The counts must match before the loop, which indexes holders by row.
    ASSERT_EQ(view.rows, static_cast<int>(holders.size()));
    for (int r = 0; r < view.rows; ++r)
        EXPECT_EQ(model.ItemAtRow(r)->number, holders[static_cast<std::size_t>(r)]) << r;
    model.Close();
}

// Has the model derive D offsets from the milling tools, then reads each one back from the kernel
// instead of relying on the returned count.
TEST_F(KernelToolList, DOffsetsFromToolsReadBackAsHalfTheMillingDiameters) {
    NullView view;
    CToolSettingModel model(kernel, view, 1);
    model.Open({});
    NcToolOffsetCalls offsets;
    model.SetOffsetKernel(&offsets);
    std::vector<std::pair<long, double>> want;
    // The limits skip tools whose number cannot serve as an offset number here: zero, negative, or
    // at and above guiGetMaxOffset. For the others half of size1 is expected, so a diameter of 10
    // gives 5.
    for (const tagToolViewItem* it = guiTool_GetView(0)->first; it != nullptr; it = it->next)
        if ((it->flags & tool_item::kMill) && it->number > 0 && it->number < guiGetMaxOffset())
            want.emplace_back(it->number, it->size1 * 0.5);
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(model.MakeDOffsetsFromTools(true), static_cast<int>(want.size()));
    for (const auto& [number, value] : want) {
        // Makes the offset the current item, which the read below then refers to; without this
        // step it would read some other entry.
        ASSERT_EQ(guiSetNextToolItem(0, 4, number, nullptr), 0) << number;
        // A fresh zeroed pack for each offset keeps a value from the previous pass from being
        // taken for this one.
        tagGUIPackParams pack{};
        ASSERT_EQ(guiGetCurToollistData(0x100000, &pack, nullptr, nullptr, nullptr), 0);
        EXPECT_DOUBLE_EQ(pack.dValue[37], value) << number;
    }
    model.Close();
}

} // namespace

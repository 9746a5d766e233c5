/*
 * Drives the DXF display dialog, its general and layer pages, the three-view and base circle
 * models and the point adjustment without any window or real kernel. The models read and change
 * records in a fake kernel, which logs many of its calls, and report to a fake host, which counts
 * or stores requests. Tests check the records, the log and the host's counters after each action.
 * The fixture's dialog lends its clipboard to the three-view model, and all models in a test see
 * the same kernel state. Most behaviour starts with Open, which sets the kernel's mode and fills
 * the lists.
 */
#include "simstudio/analysis/Dxf3ViewModel.h"
#include "simstudio/analysis/DxfAdjustModel.h"
#include "simstudio/analysis/DxfDisplayModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A DXF display with files, layer records and a three-view drawing held here; every call is logged.
class FakeDxfKernel : public DxfDisplayCalls {
public:
    bool ShowSwitch() override { return show; }
    void SetShowSwitch(bool on) override {
        show = on;
        Log("Show " + std::to_string(on));
    }
    void SetDisplayMode(int m) override {
        mode = m;
        Log("Mode " + std::to_string(m));
    }
    int FileCount() override { return static_cast<int>(files.size()); }
    std::wstring FilePath(int f) override { return f >= 0 && f < FileCount() ? files[static_cast<size_t>(f)] : L""; }
    int FileLayerCount(int f) override {
        // Ownership is kept in each record's file index, so the count follows the layers and needs
        // no second table.
        return static_cast<int>(std::count_if(layers.begin(), layers.end(), [f](const auto& l) { return l.file == f; }));
    }
    int LayerRecordCount() override { return static_cast<int>(layers.size()); }
    long Unload(const std::wstring& path) override {
        // The path is only recorded and the file stays in the list, unlike UnloadAll, which
        // empties files and layers.
        unloaded.push_back(path);
        return 0;
    }
    long UnloadAll() override {
        Log("UnloadAll");
        files.clear();
        layers.clear();
        return 0;
    }
    // Reports -1 instead of 0 when noVector is set, so a test can check that a negative count is
    // treated as an empty list.
    int LayerCount() override { return noVector ? -1 : static_cast<int>(layers.size()); }
    bool GetLayer(int n, DxfLayerRecord& out) override {
        if (n < 0 || n >= static_cast<int>(layers.size())) return false;
        out = layers[static_cast<size_t>(n)];
        return true;
    }
    bool SetLayer(int n, const DxfLayerRecord& in) override {
        if (n < 0 || n >= static_cast<int>(layers.size())) return false;
        auto& l = layers[static_cast<size_t>(n)];
        // Only placement, visibility and colour are taken over. Name and file keep their values,
        // whatever the caller passes in.
        l.rotation = in.rotation, l.translation = in.translation, l.shown = in.shown;
        l.red = in.red, l.green = in.green, l.blue = in.blue;
        return true;
    }
    void BuildLayerMc(int n) override { Log("BuildLayer " + std::to_string(n)); }
    void UpdateDisplayLists() override { Log("UpdateDL"); }
    void ClearPickInfo() override { Log("ClearPick"); }
    void SetCurrentLayer(int n) override {
        current = n;
        Log("Current " + std::to_string(n));
    }
    void EnableLayerAxis(bool on) override { Log("Axis " + std::to_string(on)); }
    bool VerticalViewAvailable() override { return true; }
    long LayerShapeCount(int n, long (&counts)[7]) override {
        if (n < 0 || n >= static_cast<int>(layers.size())) return -1;
        // Each count encodes layer and slot, so a mixed-up index is visible: layer 3, slot 2 gives
        // 32.
        for (int i = 0; i < 7; ++i)
            counts[i] = n * 10 + i;
        return 0;
    }
    void SetLayerVerticalView(int v, int n) override { Log("Vertical " + std::to_string(v) + " " + std::to_string(n)); }
    void FitLayerView(int v, int n) override { Log("Fit " + std::to_string(v) + " " + std::to_string(n)); }
    DxfPoint DisplayTranslation() override { return displayT; }
    DxfPoint DisplayRotation() override { return displayR; }
    void BuildDisplayMc(const DxfPoint& t, const DxfPoint& r) override {
        displayT = t, displayR = r;
        Log("BuildDisplay");
    }
    int LineWidth() override { return lineWidth; }
    void SetLineWidth(int w) override { lineWidth = w; }
    void ConvertWorkTablePos(DxfPoint* t, DxfPoint* r) override {
        // Either pointer may be null. The shift by 1000 and the swap of y and z are arbitrary but
        // easy to spot, so a test can tell whether a position went through the conversion.
        if (t) t->x += 1000;
        if (r) std::swap(r->y, r->z);
    }
    void InitHoleReport() override { Log("InitHoleReport"); }
    long TermHoleReport() override {
        Log("TermHoleReport");
        return 0;
    }
    void SetShowHole(int on) override { Log("ShowHole " + std::to_string(on)); }
    long InitHoleState(long v) override {
        Log("HoleState " + std::to_string(v));
        return 0;
    }
    long GetAdjustInfo(int flag, DxfPoint& p, int& layer) override {
        // Without a ready pick nothing is written, neither the outputs nor the stored points.
        // Otherwise flag 0 stores the source and reports its layer; another flag stores the target
        // and reports layer -1.
        if (!pickReady) return -1;
        p = picked;
        layer = flag == 0 ? pickedLayer : -1;
        if (flag == 0) source = p; else target = p;
        return 0;
    }
    void SetAdjustInfo(int flag, const DxfPoint& p) override { (flag == 0 ? source : target) = p; }
    // Computed afresh from the stored points, so it drops to zero as soon as source and target
    // coincide.
    DxfPoint AdjustTranslation() override { return {target.x - source.x, target.y - source.y, target.z - source.z}; }
    void Init3View() override {
        Log("Init3View");
        // Plane reads and writes fail from here until a test sets has3View again.
        has3View = false;
    }
    bool Has3View() override { return has3View; }
    bool Set3Face() override { return threeFace; }
    bool GetPlane(int k, DxfPlaneRecord& out) override {
        if (!has3View || k < 0 || k >= 5) return false;
        out = planes[static_cast<size_t>(k)];
        return true;
    }
    bool SetPlane(int k, const DxfPlaneRecord& in) override {
        if (!has3View || k < 0 || k >= 5) return false;
        planes[static_cast<size_t>(k)] = in;
        return true;
    }
    long CheckBaseCircle(int layer, int plane) override {
        Log("Check " + std::to_string(layer) + " " + std::to_string(plane));
        // Plane 0 holds the plan, and its layer can't serve another plane. A refusal returns
        // before the assignment, so the plane keeps the layer it had.
        if (layer == planes[0].layer || !circleOk) return -1;
        planes[static_cast<size_t>(plane)].layer = layer;
        return 0;
    }
    void Build3ViewLayerMc(int k) override { Log("BuildPlane " + std::to_string(k)); }
    long SetBaseCircle(int layer, double d, int c) override {
        // std::to_string writes a double with six decimals, which is why the expected entries read
        // 10.000000.
        Log("SetBase " + std::to_string(layer) + " " + std::to_string(d) + " " + std::to_string(c));
        return baseResult;
    }
    long Get3ViewTransRot(int layer, DxfPoint& t, DxfPoint& r) override {
        // Returns 1 for the one layer placed by the three-view and 0 for the rest. The default of
        // -1 matches no record.
        if (layer != threeViewLayer) return 0;
        t = {1, 2, 3};
        r = {0, 90, 0};
        return 1;
    }

    void Log(const std::string& s) { log.push_back(s); }
    // Finds a call anywhere in the log and says nothing about order or number. Tests that care
    // about order compare the whole log or its last entry.
    bool Logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }

    std::vector<std::string> log;
    std::vector<std::wstring> files, unloaded;
    std::vector<DxfLayerRecord> layers;
    bool show = false, noVector = false, has3View = false, threeFace = false, circleOk = true, pickReady = false;
    // current starts at -2 so that a deliberate deselection, -1, can be told from a call that
    // never came.
    int mode = 0, current = -2, lineWidth = 2, pickedLayer = -1, threeViewLayer = -1;
    long baseResult = 0;
    DxfPoint displayT, displayR, source, target, picked;
    std::array<DxfPlaneRecord, 5> planes{};
};

// One object plays the host for the dialog, the three-view and the adjustment, so a test that
// combines models reads all their requests in one place.
class RecordingDxfHost : public DxfDisplayHost, public Dxf3ViewHost, public DxfAdjustHost {
public:
    void RedrawViews() override { ++redraws; }
    void RepaintViewWindows() override { ++repaints; }
    bool SelectWorkCoordinate(DxfPoint& o, DxfPoint& r) override {
        // The outputs are filled even when workOk is false, so a model that ignored the result
        // would take over these values and fail the test.
        o = {5, 6, 7};
        r = {10, 20, 30};
        return workOk;
    }
    bool SelectWorkPosition(DxfPoint& p) override {
        p = {1, 2, 3};
        return workOk;
    }
    std::uint32_t RunningJobWord() const override { return runWord; }
    std::uint32_t InteractionModeWord() const override { return modeWord; }
    long CommandLineRunMode() const override { return commandLine; }
    bool RunFileDialog(std::wstring& path, bool& all) override {
        path = dialogPath;
        all = true;
        return dialogOk;
    }
    bool StartLoadJob(const std::wstring& path, bool all) override {
        // A trailing plus sign records that all was passed on; RunFileDialog sets it each time.
        jobs.push_back(path + (all ? L"+" : L""));
        return true;
    }
    int ActiveViewNumber() override { return activeView; }
    void RepaintActiveView() override { ++activeRepaints; }
    void DialogClosed() override { ++closed; }
    void MessageBox(std::uint32_t id) override { boxes.push_back(id); }
    void ShowMessageDialog() override { ++messageDialogs; }
    void ViewNormal(int layer) override { viewNormal.push_back(layer); }
    void StartPickMode() override { ++pickStarts; }
    void EndPickMode() override { ++pickEnds; }
    void SendApply() override { ++applies; }

    int redraws = 0, repaints = 0, activeView = -1, activeRepaints = 0, closed = 0, messageDialogs = 0;
    int pickStarts = 0, pickEnds = 0, applies = 0;
    std::uint32_t runWord = 0, modeWord = 0;
    long commandLine = 0;
    bool workOk = true, dialogOk = true;
    std::wstring dialogPath = L"/d/part.dxf";
    std::vector<std::wstring> jobs;
    std::vector<std::uint32_t> boxes;
    std::vector<int> viewNormal;
};

DxfLayerRecord Layer(const wchar_t* name, int file) {
    DxfLayerRecord r;
    r.name = name;
    r.file = file;
    return r;
}

class DxfModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        kernel.files = {L"/d/a.dxf", L"/d/b.dxf"};
        // Records 0 and 1 belong to the first file, 2 to 4 to the second. The name "0" occurs in
        // both, which makes lookups by name ambiguous on purpose.
        kernel.layers = {Layer(L"0", 0), Layer(L"TOP", 0), Layer(L"0", 1), Layer(L"SIDE", 1), Layer(L"HOLES", 1)};
    }
    FakeDxfKernel kernel;
    RecordingDxfHost host;
    // Members are built in declaration order, so kernel and host exist before the dialog that
    // takes them. SetUp fills the kernel afterwards, before a test calls Open.
    DxfDisplayModel dialog{kernel, static_cast<DxfDisplayHost&>(host), 4};
};

// ---------------------------------------------------------------- the dialog

TEST_F(DxfModelTest, OpeningAlwaysShowsTheDrawingHolesAndAxes) {
    kernel.show = false;
    dialog.Open();
    // The switch as found is remembered separately, since Open turns it on regardless.
    EXPECT_FALSE(dialog.ShowStateAtStart());
    EXPECT_TRUE(dialog.ShowChecked());
    EXPECT_TRUE(kernel.show);
    EXPECT_EQ(kernel.mode, 1);
    for (const char* call : {"InitHoleReport", "ShowHole 1", "HoleState 1", "Axis 1"})
        EXPECT_TRUE(kernel.Logged(call)) << call;
    EXPECT_EQ(dialog.FileRows(), 2);
    EXPECT_EQ(dialog.FileCell(1, 0), L"/d/b.dxf");
    // Three of the five records carry file index 1.
    EXPECT_EQ(dialog.FileCell(1, 1), L"3");
    EXPECT_TRUE(dialog.FileListEnabled());
    EXPECT_EQ(dialog.LayerPage().RowCount(), 5);
    // The two columns add up to 284, which stays below 305 - 17 = 288.
    const std::array<int, 2> widths = DxfDisplayModel::FileColumnWidths(DxfUsableWidth(305, 17));
    EXPECT_EQ(widths[0], 227);
    EXPECT_EQ(widths[1], 57);
}

TEST_F(DxfModelTest, LoadingStartsTheJobOnlyForAChosenPath) {
    dialog.Open();
    host.dialogOk = false;
    dialog.Load();
    // The dialog now succeeds, so the second refusal is down to the empty path alone.
    host.dialogOk = true;
    host.dialogPath = L"";
    dialog.Load();
    EXPECT_TRUE(host.jobs.empty());
    // The kernel's field holds 259 UTF-16 units: a longer path would be cut to another file's name.
    host.dialogPath = std::wstring(259, L'x');
    dialog.Load();
    ASSERT_EQ(host.jobs.size(), 1u);
    EXPECT_EQ(host.jobs[0], std::wstring(259, L'x') + L"+");
    EXPECT_EQ(host.messageDialogs, 0);
    // The second path is 258 units plus one character outside the basic plane, which takes two
    // UTF-16 units: 260 in total. Where wchar_t has 32 bits its size() is only 259, so the limit
    // has to be checked in UTF-16 units and not by string length.
    for (const std::wstring& over : {std::wstring(260, L'x'), std::wstring(258, L'x') + L"\U0001F600"}) {
        host.dialogPath = over;
        dialog.Load();
    }
    EXPECT_EQ(host.jobs.size(), 1u);
    EXPECT_EQ(host.messageDialogs, 2);
}

TEST_F(DxfModelTest, ALoadDisablesTheDialogAndOnlyASuccessfulOneRefreshesTheLists) {
    dialog.Open();
    dialog.OnBusy(true);
    EXPECT_FALSE(dialog.ControlsEnabled());
    EXPECT_FALSE(dialog.ShowCheckEnabled());
    host.runWord = 0x80004000u;
    EXPECT_FALSE(dialog.CanClose());
    // The new file is in the kernel at once, but the dialog shows the rows it last read. Results
    // -1 and 1 leave them at 2; only 0 counts as success and reads the list again.
    kernel.files.push_back(L"/d/c.dxf");
    dialog.OnBusy(false);
    host.runWord = 0;
    EXPECT_TRUE(dialog.CanClose());
    dialog.OnLoadResult(-1);
    EXPECT_EQ(dialog.FileRows(), 2);
    dialog.OnLoadResult(1);
    EXPECT_EQ(dialog.FileRows(), 2);
    dialog.OnLoadResult(0);
    EXPECT_EQ(dialog.FileRows(), 3);
    EXPECT_TRUE(kernel.Logged("UpdateDL"));
}

TEST_F(DxfModelTest, TheShowSwitchDisablesTheControlsAndUnloadingNeedsARow) {
    dialog.Open();
    dialog.ShowToggled(false);
    EXPECT_FALSE(kernel.show);
    EXPECT_FALSE(dialog.ControlsEnabled());
    // The check box must stay usable while the drawing is hidden, or nobody could switch it back
    // on.
    EXPECT_TRUE(dialog.ShowCheckEnabled());
    dialog.ShowToggled(true);
    EXPECT_TRUE(dialog.ControlsEnabled());
    // -1 is the row when nothing is selected, and no unload may reach the kernel for it.
    dialog.UnloadSelected(-1);
    EXPECT_TRUE(kernel.unloaded.empty());
    dialog.UnloadSelected(1);
    ASSERT_EQ(kernel.unloaded.size(), 1u);
    EXPECT_EQ(kernel.unloaded[0], L"/d/b.dxf");
    dialog.UnloadAll();
    EXPECT_EQ(dialog.FileRows(), 0);
    EXPECT_FALSE(dialog.FileListEnabled());
    EXPECT_EQ(dialog.LayerPage().RowCount(), 0);
}

TEST_F(DxfModelTest, ClosingEndsTheHoleDisplayAndKeepsTheFiles) {
    dialog.Open();
    // Clearing the log drops the calls made by Open, so the comparison below covers exactly what
    // Close does, in order.
    kernel.log.clear();
    dialog.Close();
    const std::vector<std::string> expected = {"TermHoleReport", "ShowHole 0", "HoleState 0", "Current -1", "Axis 0"};
    EXPECT_EQ(kernel.log, expected);
    EXPECT_EQ(host.closed, 1);
    EXPECT_EQ(kernel.files.size(), 2u);
}

TEST_F(DxfModelTest, TheAdjustMovesOnlyAPickedLayerInsideTheRecords) {
    dialog.Open();
    kernel.source = {4, 0, 0};
    kernel.target = {10, 1, 0};
    // ApplyAdjust needs three things together: an open adjust child, a picked source and a layer
    // inside the records. Each is missing in turn below; layer 5 is one past the last of the five.
    EXPECT_FALSE(dialog.ApplyAdjust(true, 1)); // no adjust dialog open
    dialog.ChildOpened(DxfChild::Adjust);
    EXPECT_FALSE(dialog.ApplyAdjust(false, 1));
    EXPECT_FALSE(dialog.ApplyAdjust(true, 5));
    EXPECT_TRUE(dialog.ApplyAdjust(true, 1));
    // Target minus source, (10, 1, 0) - (4, 0, 0), is added to a translation that was zero.
    EXPECT_EQ(kernel.layers[1].translation, (DxfPoint{6, 1, 0}));
    EXPECT_EQ(kernel.log.back(), "BuildLayer 1");
    // Closing the child returns the kernel to display mode 1, and the argument becomes the current
    // layer.
    dialog.CloseChildDialogs(3);
    EXPECT_EQ(dialog.Child(), DxfChild::None);
    EXPECT_EQ(kernel.mode, 1);
    EXPECT_EQ(kernel.current, 3);
    EXPECT_EQ(DxfDisplayModel::WantedChild(true), DxfChild::ThreeView);
    EXPECT_EQ(DxfDisplayModel::WantedChild(false), DxfChild::Adjust);
}

TEST_F(DxfModelTest, TheThreeViewPlacementBecomesTheLayersOwnAndTheViewTurnsToALayer) {
    dialog.Open();
    kernel.threeViewLayer = 3;
    // Without the three-view child open this does nothing, even though the kernel already has a
    // placement for layer 3.
    dialog.TakeThreeView();
    EXPECT_EQ(kernel.layers[3].translation, DxfPoint{});
    dialog.ChildOpened(DxfChild::ThreeView);
    dialog.TakeThreeView();
    EXPECT_EQ(kernel.layers[3].translation, (DxfPoint{1, 2, 3}));
    EXPECT_EQ(kernel.layers[3].rotation, (DxfPoint{0, 90, 0}));
    EXPECT_EQ(kernel.layers[2].translation, DxfPoint{});
    // The host reports no active view, -1, so there is nothing to turn and no kernel call is made.
    dialog.ViewNormal(2);
    EXPECT_FALSE(kernel.Logged("Vertical 0 2"));
    host.activeView = 1;
    // With several rows selected the view turns to the first, 2. Turning and fitting both apply to
    // view 1.
    dialog.LayerPage().Command(DxfCommand::kViewNormal, {2, 4});
    EXPECT_TRUE(kernel.Logged("Vertical 1 2"));
    EXPECT_TRUE(kernel.Logged("Fit 1 2"));
    EXPECT_EQ(host.activeRepaints, 1);
}

// ---------------------------------------------------------------- General page

TEST_F(DxfModelTest, GeneralPageCommitsStepsAndPlacementSources) {
    // Item n stands for width n + 1, as item 2 sets width 3 at the end. Width 5 has no item here
    // and falls back to item 1.
    kernel.lineWidth = 5;
    dialog.Open();
    DxfGeneralModel& general = dialog.General();
    EXPECT_EQ(general.LineWidthItem(), 1);
    // A tiny negative value is shown without a minus sign, and "abc" counts as 0 instead of
    // blocking the commit.
    general.Commit({L"-0.00001", L"2", L"abc", L"0", L"0", L"0"});
    EXPECT_EQ(general.Text(0), L"0.0000");
    EXPECT_EQ(kernel.displayT, (DxfPoint{0, 2, 0}));
    // Fields 0 to 2 are the translation and 3 to 5 the rotation, so field 3 is rotation x. The
    // flag chooses adding or subtracting: field 1 goes from 2 to 2 - 0.5 = 1.5. Field -1 means no
    // field has the focus and changes nothing.
    general.Step(3, true, L"10");
    EXPECT_EQ(kernel.displayR, (DxfPoint{10, 0, 0}));
    general.Step(1, false, L"0.5");
    EXPECT_DOUBLE_EQ(kernel.displayT.y, 1.5);
    general.Step(-1, true, L"10");
    EXPECT_DOUBLE_EQ(kernel.displayT.y, 1.5);
    general.MenuCommand(DxfCommand::kWorkPosition);
    // The work position (1, 2, 3) passes through the work table conversion, hence 1001. The work
    // coordinate below goes the same way, and its rotation (10, 20, 30) arrives as (10, 30, 20).
    EXPECT_EQ(kernel.displayT, (DxfPoint{1001, 2, 3}));
    EXPECT_EQ(kernel.displayR, (DxfPoint{10, 0, 0}));
    general.MenuCommand(DxfCommand::kWorkCoordinate);
    EXPECT_EQ(kernel.displayR, (DxfPoint{10, 30, 20}));
    // Zeroing asks the host for nothing, so it works even when a selection would fail.
    host.workOk = false;
    general.MenuCommand(DxfCommand::kZero);
    EXPECT_EQ(kernel.displayT, DxfPoint{});
    EXPECT_EQ(general.Text(4), L"0.0000");
    general.SetLineWidthItem(2);
    EXPECT_EQ(kernel.lineWidth, 3);
}

// ---------------------------------------------------------------- layer page

TEST_F(DxfModelTest, LayerCellsEditTheirRecordAndTextThatIsNoNumberReadsAsZero) {
    dialog.Open();
    DxfLayerPageModel& page = dialog.LayerPage();
    // Columns 1 to 3 are the translation and 4 to 6 the rotation, each axis in x, y, z order. The
    // stored pick refers to the old placement, so each edit ends by clearing it.
    for (int column = 1; column <= 6; ++column) {
        page.EditCell(2, column, std::to_wstring(column) + L".5");
        EXPECT_EQ(kernel.log.back(), "ClearPick");
    }
    const DxfLayerRecord& r = kernel.layers[2];
    EXPECT_EQ(r.translation, (DxfPoint{1.5, 2.5, 3.5}));
    EXPECT_EQ(r.rotation, (DxfPoint{4.5, 5.5, 6.5}));
    EXPECT_EQ(page.Cell(2, 5).text, L"5.5000");
    page.EditCell(2, 1, L"left");
    EXPECT_EQ(kernel.layers[2].translation.x, 0.0);
    EXPECT_TRUE(kernel.Logged("BuildLayer 2"));
    // Colours are packed with red in the lowest byte: 0x00FF8040 splits into red 0x40, green 0x80
    // and blue 0xFF.
    page.EditColour(2, 0x00FF8040);
    EXPECT_EQ(kernel.layers[2].red, 0x40);
    EXPECT_EQ(kernel.layers[2].green, 0x80);
    EXPECT_EQ(kernel.layers[2].blue, 0xFF);
    EXPECT_EQ(page.Cell(2, 7).colour, 0x00FF8040u);
    page.ToggleShown(2);
    EXPECT_EQ(kernel.layers[2].shown, 0);
    EXPECT_FALSE(page.Cell(2, 0).checked);
    // The toggle treats only the value 1 as shown, so 7 becomes 1 and not 0.
    kernel.layers[2].shown = 7;
    page.ToggleShown(2);
    EXPECT_EQ(kernel.layers[2].shown, 1);
}

TEST_F(DxfModelTest, CopyOnOneLayerPastesOntoThreeAndShowSelectedOnlyKeepsThoseRows) {
    dialog.Open();
    DxfLayerPageModel& page = dialog.LayerPage();
    kernel.layers[0].translation = {1, 2, 3};
    kernel.layers[0].rotation = {4, 5, 6};
    EXPECT_FALSE(page.PasteEnabled());
    // Pasting before anything was copied must leave the record alone.
    page.Command(DxfCommand::kPaste, {1});
    EXPECT_EQ(kernel.layers[1].translation, DxfPoint{});
    // Copy takes the first selected row, so the clipboard holds layer 0 and row 3 plays no part.
    page.Command(DxfCommand::kCopy, {0, 3});
    EXPECT_TRUE(page.PasteEnabled());
    page.Command(DxfCommand::kPaste, {1, 2, 4});
    for (int i : {1, 2, 4}) {
        EXPECT_EQ(kernel.layers[static_cast<size_t>(i)].translation, (DxfPoint{1, 2, 3})) << i;
        EXPECT_EQ(kernel.layers[static_cast<size_t>(i)].rotation, (DxfPoint{4, 5, 6})) << i;
    }
    EXPECT_EQ(kernel.layers[3].translation, DxfPoint{});
    page.Command(DxfCommand::kShowSelectedOnly, {1, 3});
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(kernel.layers[i].shown, (i == 1 || i == 3) ? 1 : 0) << i;
    page.Command(DxfCommand::kShowAll, {});
    // The commands so far have asked for a single repaint of the view windows between them.
    EXPECT_EQ(host.repaints, 1);
    EXPECT_TRUE(std::all_of(kernel.layers.begin(), kernel.layers.end(), [](const auto& l) { return l.shown == 1; }));
    page.Command(DxfCommand::kZero, {0});
    EXPECT_EQ(kernel.layers[0].rotation, DxfPoint{});
    host.workOk = false;
    page.Command(DxfCommand::kWorkCoordinate, {1});
    // The failed selection keeps the pasted (1, 2, 3), although the host did write (5, 6, 7) to
    // its outputs.
    EXPECT_EQ(kernel.layers[1].translation, (DxfPoint{1, 2, 3}));
    host.workOk = true;
    page.Command(DxfCommand::kWorkCoordinate, {1});
    // The layer page stores the rotation as selected, without the y and z swap that the general
    // page's placement goes through.
    EXPECT_EQ(kernel.layers[1].rotation, (DxfPoint{10, 20, 30}));
    // An id the page doesn't handle is reported back as false.
    EXPECT_FALSE(page.Command(1775, {1}));
}

TEST_F(DxfModelTest, SelectingAFileMarksItsLayersAndScrollsToTheFirst) {
    dialog.Open();
    // The seed is no valid row, so the check below proves that SelectFile wrote the position. Row
    // 2 is the first record of file 1.
    int scrollRow = -5;
    dialog.SelectFile(1, &scrollRow);
    EXPECT_EQ(scrollRow, 2);
    EXPECT_EQ(dialog.LayerPage().Cell(3, 2).back, DxfLayerPageModel::kSelectedFileBack);
    EXPECT_NE(dialog.LayerPage().Cell(1, 2).back, DxfLayerPageModel::kSelectedFileBack);
    // The first entry of the selection becomes the current layer, not the lowest row. An empty
    // selection passes -1.
    dialog.LayerPage().SelectionChanged({4, 1});
    EXPECT_EQ(kernel.current, 4);
    dialog.LayerPage().SelectionChanged({});
    EXPECT_EQ(kernel.current, -1);
    EXPECT_FALSE(dialog.LayerPage().ContextMenuOpens(5));
    // The negative layer count must come out as no rows, and then even row 0 has no menu.
    kernel.noVector = true;
    dialog.LayerPage().RefreshLayerList(false);
    EXPECT_EQ(dialog.LayerPage().RowCount(), 0);
    EXPECT_FALSE(dialog.LayerPage().ContextMenuOpens(0));
}

TEST_F(DxfModelTest, CellsAreEditableOnlyWhileNoStepOrCommandLineRunIsActive) {
    struct Case {
        std::uint32_t run, mode;
        long commandLine;
        bool editable;
    };
    // In the run word bit 0 and the tested bits 16 and 31 block editing, while 0xFFFE, bits 1 to
    // 15, does not. In the mode word only the top bit counts, as 0x7FFFFFFF still allows it. A
    // command line run blocks on its own.
    const Case cases[] = {
        {0, 0, 0, true},           {0x1, 0, 0, false},        {0x10000, 0, 0, false}, {0x80000000u, 0, 0, false},
        {0xFFFE, 0x7FFFFFFF, 0, true}, {0, 0x80000000u, 0, false}, {0, 0, 1, false},
    };
    for (const Case& c : cases) {
        host.runWord = c.run, host.modeWord = c.mode, host.commandLine = c.commandLine;
        EXPECT_EQ(dialog.LayerPage().MayEdit(), c.editable) << std::hex << c.run << " " << c.mode;
    }
}

TEST_F(DxfModelTest, LayerInformationAndColumnWidths) {
    const std::vector<DxfLayerInfoRow> rows = DxfLayerInfoRows(kernel);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3].name, L"SIDE");
    EXPECT_EQ(rows[3].counts[2], 32);
    // With 60 for each of the six number columns, 90 + 360 + 50 fills the 500 exactly.
    const std::vector<int> widths = DxfLayerPageModel::ColumnWidths(500);
    EXPECT_EQ(widths[0], 90);
    EXPECT_EQ(widths[1], 60);
    EXPECT_EQ(widths[7], 50);
}

// ---------------------------------------------------------------- three-view

class Dxf3ViewTest : public DxfModelTest {
protected:
    // Takes the dialog's own clipboard, which exists by now because the base fixture is built
    // first. This is what lets a plane be copied and then pasted onto a layer.
    Dxf3ViewModel view{kernel, static_cast<Dxf3ViewHost&>(host), dialog.Clipboard(), 4};
};

TEST_F(Dxf3ViewTest, OpeningStartsWithoutPlanesInThreeViewMode) {
    // Planes left from earlier are simulated here, so the empty list below shows that Open
    // discards them.
    kernel.has3View = true;
    view.Open();
    EXPECT_TRUE(kernel.Logged("Init3View"));
    EXPECT_EQ(view.RowCount(), 0);
    EXPECT_FALSE(view.ListEnabled());
    EXPECT_EQ(kernel.mode, 2);
    // Five layer names plus the leading empty choice, which stands for no layer.
    ASSERT_EQ(view.LayerChoices().size(), 6u);
    EXPECT_EQ(view.LayerChoices()[0], L"");
}

TEST_F(Dxf3ViewTest, PlaneLayersAreChosenByNameAndTheEmptyChoiceTakesTheLayerAway) {
    view.Open();
    // This has to follow Open, whose Init3View clears the flag. Refresh then reads the planes in.
    kernel.has3View = true, kernel.threeFace = true;
    kernel.planes[0].layer = 1, kernel.planes[0].shown = 1;
    view.Refresh();
    ASSERT_EQ(view.RowCount(), 5);
    EXPECT_TRUE(view.ListEnabled());
    // The plan in row 0 offers no choice of layer, while the other row checked has a drop list.
    EXPECT_EQ(view.Cell(0, 1).editor, DxfCell::None);
    EXPECT_EQ(view.Cell(1, 1).editor, DxfCell::DropList);
    EXPECT_EQ(view.Cell(0, 1).text, L"TOP");
    // Two records are named "0": the first is taken.
    view.EditCell(2, 1, L"0");
    EXPECT_TRUE(kernel.Logged("Check 0 2"));
    EXPECT_EQ(kernel.planes[2].layer, 0);
    // Giving a plane a layer also makes it visible, and taking the layer away below hides it
    // again.
    EXPECT_EQ(kernel.planes[2].shown, 1);
    EXPECT_TRUE(view.Cell(2, 0).checked);
    // The plan's own layer is refused: the plane keeps its layer.
    view.EditCell(2, 1, L"TOP");
    EXPECT_EQ(kernel.planes[2].layer, 0);
    // A name no layer has is dropped without asking the kernel, so no check with layer -1 is
    // logged.
    view.EditCell(2, 1, L"NONE");
    EXPECT_FALSE(kernel.Logged("Check -1 2"));
    view.EditCell(2, 1, L"");
    EXPECT_EQ(kernel.planes[2].layer, -1);
    EXPECT_EQ(kernel.planes[2].shown, 0);
    // A plane without a layer can't be shown, so the toggle leaves it hidden.
    view.ToggleShown(2);
    EXPECT_EQ(kernel.planes[2].shown, 0);
    EXPECT_FALSE(view.Cell(2, 0).checked);
    // Columns 2 to 4 are the offset axes, so the bad text sets z to 0 and the next edit sets x to
    // 2.5.
    view.EditCell(3, 4, L"x");
    view.EditCell(3, 2, L"2.5");
    EXPECT_EQ(kernel.planes[3].offset, (DxfPoint{2.5, 0, 0}));
    EXPECT_TRUE(kernel.Logged("BuildPlane 3"));
    view.SelectionChanged({3});
    EXPECT_EQ(kernel.current, 3);
}

TEST_F(Dxf3ViewTest, PlaneCommandsShareTheClipboardWithTheLayerPage) {
    view.Open();
    kernel.has3View = true;
    view.Refresh();
    // Changed after Refresh, yet the copy below picks it up, so the command works on the kernel's
    // present record.
    kernel.planes[1].offset = {7, 8, 9};
    kernel.planes[1].layer = 4;
    view.Command(DxfCommand::kCopy, {1});
    EXPECT_TRUE(dialog.LayerPage().PasteEnabled());
    dialog.LayerPage().Command(DxfCommand::kPaste, {0});
    EXPECT_EQ(kernel.layers[0].translation, (DxfPoint{7, 8, 9}));
    EXPECT_EQ(kernel.layers[0].rotation, DxfPoint{});
    view.Command(DxfCommand::kPaste, {3, 4});
    EXPECT_EQ(kernel.planes[4].offset, (DxfPoint{7, 8, 9}));
    view.Command(DxfCommand::kShowSelectedOnly, {0, 2});
    for (size_t k = 0; k < 5; ++k)
        EXPECT_EQ(kernel.planes[k].shown, (k == 0 || k == 2) ? 1 : 0) << k;
    view.Command(DxfCommand::kViewNormal, {1});
    ASSERT_EQ(host.viewNormal.size(), 1u);
    // The host receives the plane's layer, 4, not its row, 1.
    EXPECT_EQ(host.viewNormal[0], 4);
}

TEST_F(Dxf3ViewTest, TheBaseCircleNeedsALayerADiameterAboveZeroAndAColour) {
    struct Case {
        int layer;
        const wchar_t* diameter;
        const wchar_t* colour;
        long kernelResult;
        bool closes;
        std::uint32_t box;
        int messageDialogs;
    };
    // A missing layer, diameter or colour raises box 40064, a diameter of zero 40069, and the
    // dialog stays open. A kernel failure such as -1410 shows the message dialog instead and also
    // keeps it open. Only a kernel result of 0 closes it.
    const Case cases[] = {
        {-1, L"10", L"1", 0, false, 40064, 0}, {1, L"", L"1", 0, false, 40064, 0},
        {1, L"0", L"1", 0, false, 40069, 0},   {1, L"10", L"", 0, false, 40064, 0},
        {1, L"10", L"3", -1410, false, 0, 1},  {1, L"10", L"3", 0, true, 0, 0},
        {1, L"10", L"1e20", -1410, false, 0, 1},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        host.messageDialogs = 0;
        kernel.baseResult = c.kernelResult;
        // A new model for each case shows the same starting values each time, so nothing typed
        // earlier carries over.
        DxfBaseCircleModel base(kernel, host, 4);
        base.Open();
        EXPECT_EQ(base.Layer(), -1);
        EXPECT_EQ(base.DiameterText(), L"0.5000");
        EXPECT_EQ(base.ColourText(), L"1");
        EXPECT_EQ(base.Ok(c.layer, c.diameter, c.colour), c.closes) << c.diameter;
        EXPECT_EQ(host.boxes.empty() ? 0u : host.boxes[0], c.box) << c.diameter;
        EXPECT_EQ(host.messageDialogs, c.messageDialogs) << c.diameter;
    }
    EXPECT_TRUE(kernel.Logged("SetBase 1 10.000000 3"));
    // A colour of 1e20 doesn't fit an int and is clamped to the largest one before it goes to the
    // kernel.
    EXPECT_TRUE(kernel.Logged("SetBase 1 10.000000 2147483647"));
}

// ---------------------------------------------------------------- point adjustment

class DxfAdjustTest : public DxfModelTest {
protected:
    DxfAdjustModel adjust{kernel, static_cast<DxfAdjustHost&>(host), 4};
};

TEST_F(DxfAdjustTest, TheSourcePickEnablesTheTargetAndApplyMovesOnce) {
    adjust.Open();
    EXPECT_TRUE(adjust.SourceDown());
    EXPECT_FALSE(adjust.TargetDown());
    // The target stays locked until a source exists, since a difference needs both ends.
    EXPECT_FALSE(adjust.TargetControlsEnabled());
    EXPECT_EQ(host.pickStarts, 1);
    EXPECT_EQ(kernel.current, -1);
    // The kernel has no pick ready, so its call fails and the model keeps waiting for a source.
    adjust.OnPick(); // beside the drawing: nothing
    EXPECT_FALSE(adjust.SourcePicked());
    kernel.pickReady = true, kernel.picked = {4, -0.00004, 1}, kernel.pickedLayer = 2;
    adjust.OnPick();
    EXPECT_TRUE(adjust.SourcePicked());
    EXPECT_TRUE(adjust.TargetDown());
    EXPECT_FALSE(adjust.SourceDown());
    EXPECT_EQ(adjust.Layer(), 2);
    // The text shows 0.0000 without a minus sign, while the kernel keeps the full -0.00004. Source
    // and target must not be read back from the rounded text.
    EXPECT_EQ(adjust.SourceTexts()[1], L"0.0000");
    EXPECT_DOUBLE_EQ(kernel.source.y, -0.00004);
    adjust.TypedTarget(0, L"10");
    adjust.TypedTarget(1, L"-0.00004");
    adjust.TypedTarget(2, L"1");
    // (10, -0.00004, 1) - (4, -0.00004, 1) leaves exactly 0 in y, which a rounded source would
    // not.
    EXPECT_EQ(adjust.Difference(), (DxfPoint{6, 0, 0}));

    dialog.Open();
    dialog.ChildOpened(DxfChild::Adjust);
    // The layer has to move before adjust.Apply, which makes the target the new source. In the
    // other order the difference would already be zero and nothing would move.
    auto applyNow = [&] {
        dialog.ApplyAdjust(adjust.SourcePicked(), adjust.Layer());
        adjust.Apply();
    };
    applyNow();
    EXPECT_EQ(kernel.layers[2].translation, (DxfPoint{6, 0, 0}));
    EXPECT_EQ(adjust.SourceTexts()[0], L"10.0000");
    EXPECT_EQ(adjust.Difference(), DxfPoint{});
    // Source and target now coincide at x = 10, so a second apply adds zero. The host is still
    // told, hence two applies.
    applyNow();
    EXPECT_EQ(kernel.layers[2].translation, (DxfPoint{6, 0, 0}));
    EXPECT_EQ(host.applies, 2);
}

TEST_F(DxfAdjustTest, PointMenuButtonsSetTheWholeTargetOrOneAxisAndBothEndsStopThePick) {
    adjust.Open();
    kernel.pickReady = true, kernel.picked = {1, 1, 1};
    adjust.OnPick();
    // Axis 1 takes only y from the point, giving (0, 8, 0); -1 takes the whole point.
    adjust.MenuPoint(1, {7, 8, 9});
    EXPECT_EQ(adjust.Target(), (DxfPoint{0, 8, 0}));
    adjust.MenuPoint(-1, {7, 8, 9});
    EXPECT_EQ(adjust.Target(), (DxfPoint{7, 8, 9}));
    EXPECT_EQ(kernel.target, (DxfPoint{7, 8, 9}));
    // The first pick moved the model on to the target, so this one fills the target and leaves the
    // source at (1, 1, 1).
    kernel.picked = {3, 3, 3};
    adjust.OnPick();
    EXPECT_EQ(adjust.Target(), (DxfPoint{3, 3, 3}));
    EXPECT_EQ(adjust.Source(), (DxfPoint{1, 1, 1}));
    // When both buttons are reported down the source wins. Going back to it doesn't discard the
    // source already picked.
    adjust.PickButtons(true, true);
    EXPECT_TRUE(adjust.SourceDown());
    EXPECT_FALSE(adjust.TargetDown());
    EXPECT_TRUE(adjust.SourcePicked());
    adjust.Ok();
    EXPECT_EQ(host.applies, 1);
    adjust.Cancel();
    // Ok and Cancel each end the pick mode, so calling both gives 2.
    EXPECT_EQ(host.pickEnds, 2);
}

} // namespace

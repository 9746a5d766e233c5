// The file dialog's composition without showing it: filter lists per kind, direction and edition, the
// default extension and preselected entry, where it starts, the start path's split, the collected
// results with their path pack, and what the kernel is told.
#include "simstudio/support/ToolkitSession.h"

#include "simstudio/uikit/wx/QxFileDialog.h"

#include "simstudio/settings/KernelCalls.h"
#include "platform/Utf16.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/stattext.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

namespace {

// Reads the pack's first path back as wide text, stopping at the first zero unit or after 260
// units, so a slot without a terminator cannot run on. Each UTF-16 unit becomes one wchar_t, so
// where wchar_t is 32 bits wide a surrogate pair comes out as two characters; compare such paths
// through platform::GetUtf16 instead.
std::wstring FileDialogPackPath(const tagGUIPackParams& pack) {
    std::wstring path;
    for (size_t i = 0; i < 260 && pack.szPath[0][i] != 0; ++i)
        path += static_cast<wchar_t>(pack.szPath[0][i]);
    return path;
}

// A fake kernel: path and folder questions are answered from maps the test fills, and the two set
// calls append copies of the packs they receive, so a test can check what was handed over and how
// often.
class PathKernel : public KernelCalls {
public:
    long guiGetPathName(tagGUIPackParams* pack) override { return Answer(paths, pack); }
    long guiGetDirName(tagGUIPackParams* pack) override { return Answer(folders, pack); }
    void guiSetPathName(const tagGUIPackParams& pack) override { remembered.push_back(pack); }
    void guiSetDirName(const tagGUIPackParams& pack) override { rememberedFolders.push_back(pack); }
    // The comparison is exact, character by character, so a path counts as the standard stock only
    // when spelled just like standardStock.
    wchar_t guiCheckStdWrk(const wchar_t* path) override { return std::wstring(path) == standardStock ? 1 : 0; }
    long guiGetChCount() override { return channels; }
    long guiGetTUDCnt() override { return toolDataSets; }
    // Only the first result is written; the other two stay as the caller initialised them.
    long guiGetAllItemCntWJ(long* works, long*, long*) override {
        *works = workCount;
        return 0;
    }
    // The three counts differ so that a dialog's slot count shows which of them it was taken from.
    long channels = 2;
    long toolDataSets = 1;
    long workCount = 3;

    // Keyed by the pack's int slots 0 and 1, which the tests fill in as kind and slot: {3, 1} is
    // kind 3, slot 1.
    std::map<std::pair<int, int>, std::wstring> paths, folders;
    std::wstring standardStock;
    std::vector<tagGUIPackParams> remembered;
    std::vector<tagGUIPackParams> rememberedFolders;

private:
    // An unknown key returns -1 and leaves the pack untouched, which is how a test says that the
    // kernel remembers nothing. A hit writes the text without a terminator, so the pack must
    // arrive zeroed and the table's paths must fit the slot.
    static long Answer(const std::map<std::pair<int, int>, std::wstring>& table, tagGUIPackParams* pack) {
        const auto found = table.find({PackIntSlot(*pack, 0), PackIntSlot(*pack, 1)});
        if (found == table.end()) return -1;
        for (size_t i = 0; i < found->second.size(); ++i)
            pack->szPath[0][i] = static_cast<char16_t>(found->second[i]);
        return 0;
    }
};

// Opens the exposed steps and records the toolkit dialog instead of showing it.
class ComposedFileDialog : public CQxFileDialog {
public:
    using CQxFileDialog::CQxFileDialog;
    using CQxFileDialog::SplitStartPath;
    using CQxFileDialog::TakeChosenPaths;
    using CQxFileDialog::Wildcard;
    // Takes the place of the call that would show the dialog, so DoModal runs its own steps around
    // it. By then the dialog is fully composed, and its settings are copied out because it need
    // not outlive the call.
    int RunDialog(wxFileDialog& dialog) override {
        shownWildcard = dialog.GetWildcard();
        shownIndex = dialog.GetFilterIndex();
        shownFolder = dialog.GetDirectory();
        // wxFileDialog does not allow GetFilename on a dialog with wxFD_MULTIPLE, so the name is
        // recorded for single choice only.
        if (!dialog.HasFlag(wxFD_MULTIPLE)) shownName = dialog.GetFilename();
        shownTitle = dialog.GetMessage();
        shownStyle = dialog.GetWindowStyleFlag();
        // Cancelling sends DoModal down the path that must leave no result.
        return wxID_CANCEL;
    }
    wxString shownWildcard, shownFolder, shownName, shownTitle;
    // No toolkit index is negative, so -1 means that RunDialog has not run.
    int shownIndex = -1;
    long shownStyle = 0;
};

// Answers the toolkit dialog with typed names in turn and records the replace questions.
class TypedSaveDialog : public CQxFileDialog {
public:
    using CQxFileDialog::CQxFileDialog;
    using CQxFileDialog::WithSaveExtension;
    // Each run confirms the next typed name. Once the names are used up it cancels, which ends a
    // dialog that would otherwise be shown again without end. The entry counts from 1 like
    // m_nFilterIndex, the toolkit's index from 0, hence the subtraction.
    int RunDialog(wxFileDialog& dialog) override {
        if (runs >= static_cast<int>(typed.size())) return wxID_CANCEL;
        dialog.SetFilterIndex(entry - 1);
        ++runs;
        return wxID_OK;
    }
    // RunDialog has already advanced the counter, so the name of the current run sits at runs - 1.
    // Calling this before a confirmed run would index before the first name.
    std::vector<std::wstring> ConfirmedPaths(const wxFileDialog&) const override { return {typed[runs - 1]}; }
    // With replace left at false the answer is no, and DoModal has to show the dialog again.
    bool ConfirmReplace(const std::wstring& path) override {
        asked.push_back(path);
        return replace;
    }
    std::vector<std::wstring> typed;
    int entry = 1;
    int runs = 0;
    bool replace = false;
    std::vector<std::wstring> asked;
};

class FileDialogFixture : public ::testing::Test {
protected:
    // Each test starts with edition 0 and no NC extension list; a test that needs others calls
    // Configure again before it builds its dialog.
    void SetUp() override { Configure(0, L""); }
    // The settings are global and point at this fixture's kernel, so they must be dropped before
    // the kernel is destroyed.
    void TearDown() override { SetQxFileDialogSettings({}); }
    // Replaces the settings as a whole, and every dialog built afterwards composes its filters
    // from them. A dialog that already exists keeps the lists it was built with.
    void Configure(std::uint32_t edition, const std::wstring& ncExtensions) {
        QxFileDialogSettings settings;
        settings.kernel = &kernel;
        settings.edition = edition;
        settings.ncExtensions = ncExtensions;
        settings.defaultFolder = L"/home/user/simstudio/";
        SetQxFileDialogSettings(settings);
    }
    PathKernel kernel;
};

TEST_F(FileDialogFixture, SavingAStockListsItsFiltersNewestFirstAndPreselectsTheCallersChoice) {
    // The arguments seen in these tests are open or save, parent, kind, slot, multiple selection,
    // default filter number and a last flag that stays false throughout.
    ComposedFileDialog base(false, nullptr, 4, 0, false, 8, false);
    EXPECT_EQ(base.m_aFilterNumbers, (std::vector<int>{12, 8, 4}));
    EXPECT_EQ(base.m_strFilter, L"DXF drawings (*.dxf)|*.dxf|STL files (*.stl)|*.stl|Stock files (*.wrk)|*.wrk|");
    // The index counts from 1: filter 8 is the second of {12, 8, 4}. GetChosenFilter turns the
    // index back into the filter number.
    EXPECT_EQ(base.m_nFilterIndex, 2);
    EXPECT_EQ(base.GetChosenFilter(), 8);
    EXPECT_EQ(base.m_strDefExt, L"stl");
    EXPECT_FALSE(base.m_bMultiSelect);
    // The TOOL edition offers neither the STL nor the DXF entry.
    Configure(4, L"");
    ComposedFileDialog tool(false, nullptr, 4, 0, false, 8, false);
    EXPECT_EQ(tool.m_aFilterNumbers, std::vector<int>{4});
    EXPECT_EQ(tool.m_nFilterIndex, 1) << "a default that is not offered preselects the last entry";
}

TEST_F(FileDialogFixture, NamesSavedWithoutAnExtensionGetTheChosenEntrysOne) {
    // The entry is the 1-based position in the dialog's own list. Kind 4 lists {12, 8, 4}, so
    // entry 1 gives dxf, 2 gives stl and 3 gives wrk, whatever the default filter was. An
    // extension already typed stays even if the entry has another, and the dot in the folder v1.2
    // does not count as one. For kind 5 the first extension of the NC list is used, and nc without
    // a list.
    const struct {
        int kind;
        int defaultFilter;
        std::wstring ncExtensions;
        std::wstring typed;
        int entry;
        std::wstring saved;
    } cases[] = {
        {4, 8, L"", L"/w/part1", 3, L"/w/part1.wrk"},
        {4, 8, L"", L"/w/part1", 1, L"/w/part1.dxf"},
        {4, 8, L"", L"/w/part1", 2, L"/w/part1.stl"},
        {4, 8, L"", L"/w/part1.stl", 3, L"/w/part1.stl"},
        {4, 8, L"", L"/w/v1.2/part1", 3, L"/w/v1.2/part1.wrk"},
        {5, -1, L"mpf:nc", L"/nc/o100", 1, L"/nc/o100.mpf"},
        {5, -1, L"", L"/nc/o100", 1, L"/nc/o100.nc"},
        // All files: no extension of its own, and the kind has no default one.
        {0, -1, L"", L"/w/notes", 1, L"/w/notes"},
    };
    for (const auto& c : cases) {
        // The NC extensions must be set before the dialog is built, since its constructor composes
        // the entries from them.
        Configure(0, c.ncExtensions);
        TypedSaveDialog dialog(false, nullptr, c.kind, 0, false, c.defaultFilter, false);
        EXPECT_EQ(dialog.WithSaveExtension(c.typed, c.entry), c.saved) << c.typed << " entry " << c.entry;
    }
}

TEST_F(FileDialogFixture, SavingATypedNameAsksBeforeReplacingTheFileItBecomes) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "qx-save-extension";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so part1.wrk is on disk before the
    // dialog looks for it.
    std::ofstream(folder / "part1.wrk") << "stock";
    const std::wstring base = folder.wstring() + L"/";
    TypedSaveDialog dialog(false, nullptr, 4, 0, false, 4, false);
    dialog.entry = 3;
    // Neither name has an extension. The first becomes part1.wrk, which exists, so the question is
    // asked and refused; the second run gives part2.wrk, which does not exist and is taken without
    // a question. Testing the typed name instead of the completed one would miss the existing
    // file.
    dialog.typed = {base + L"part1", base + L"part2"};
    ASSERT_EQ(dialog.DoModal(), wxID_OK);
    EXPECT_EQ(dialog.asked, std::vector<std::wstring>{base + L"part1.wrk"});
    EXPECT_EQ(dialog.runs, 2) << "refusing to replace shows the dialog again";
    // The results hold the completed name from the accepted run only; nothing of the refused
    // part1.wrk is left in them.
    EXPECT_EQ(dialog.m_aPaths, std::vector<std::wstring>{base + L"part2.wrk"});
    EXPECT_EQ(dialog.m_aExts, std::vector<std::wstring>{L"wrk"});
    EXPECT_EQ(FileDialogPackPath(dialog.m_pack), base + L"part2.wrk");

    TypedSaveDialog replacing(false, nullptr, 4, 0, false, 4, false);
    replacing.entry = 3;
    // With the replacement allowed, the first run is also the last.
    replacing.replace = true;
    replacing.typed = {base + L"part1"};
    ASSERT_EQ(replacing.DoModal(), wxID_OK);
    EXPECT_EQ(replacing.runs, 1);
    EXPECT_EQ(replacing.m_aPaths, std::vector<std::wstring>{base + L"part1.wrk"});
    std::filesystem::remove_all(folder);
}

TEST_F(FileDialogFixture, CombinedEntriesComeFirstAndArePreselected) {
    // A combined entry has no filter number of its own and appears as -1 at the front of the list.
    // It is preselected even if the caller asks for a listed filter: the first row passes 1, which
    // is in {-1, 28, 1}, and still gets -1. Only the NC rows have a default extension, the first
    // of the configured list: nc from "nc:tap".
    const struct {
        bool open;
        int kind;
        int defaultFilter;
        std::wstring ncExtensions;
        std::wstring firstEntry;
        std::vector<int> numbers;
        std::wstring defExt;
    } cases[] = {
        {true, 1, 1, L"", L"Projects (*.prjx;*.qxp)|*.prjx;*.qxp|", {-1, 28, 1}, L""},
        {true, 7, -1, L"", L"Machine models (*.vmx;*.vmm)|*.vmx;*.vmm|", {-1, 29, 7}, L""},
        {true, 17, -1, L"", L"Batch jobs (*.xbat;*.bat)|*.xbat;*.bat|", {-1, 34, 17}, L""},
        {true, 5, -1, L"nc:tap", L"NC programs (*.nc;*.tap)|*.nc;*.tap|", {-1, 5, 0}, L"nc"},
        {false, 5, -1, L"mpf", L"NC programs (*.mpf)|*.mpf|", {-1, 5, 0}, L"mpf"},
    };
    for (const auto& c : cases) {
        Configure(0, c.ncExtensions);
        ComposedFileDialog dialog(c.open, nullptr, c.kind, 0, false, c.defaultFilter, false);
        // Only the beginning of the filter text is compared; the entries behind the combined one
        // are checked by number.
        EXPECT_EQ(dialog.m_strFilter.substr(0, c.firstEntry.size()), c.firstEntry) << c.kind;
        EXPECT_EQ(dialog.m_aFilterNumbers, c.numbers) << c.kind;
        EXPECT_EQ(dialog.m_nFilterIndex, 1) << c.kind;
        EXPECT_EQ(dialog.GetChosenFilter(), -1) << c.kind;
        EXPECT_EQ(dialog.m_strDefExt, c.defExt) << c.kind;
    }
}

TEST_F(FileDialogFixture, KindRulesDropAndChooseFilters) {
    // The numbers are the whole list in order, and chosen is the filter preselected when the
    // caller names none. Where the kind's own default has been dropped, the last entry takes over:
    // kind 25 is left with {9, 8} and preselects 8. The edition is a set of bits, so 9 turns on
    // bits 8 and 1 together.
    const struct {
        bool open;
        int kind;
        std::uint32_t edition;
        std::vector<int> numbers;
        int chosen;
    } cases[] = {
        {true, 5, 0, {5, 0}, 0},          // no NC extension list: filter 0 is the default
        {false, 17, 0, {34}, 34},         // saving batch files drops the older type
        {true, 25, 0, {9, 8}, 8},         // kind 25 never offers stock files (its default 4 is gone)
        {true, 33, 0, {32, 8}, 8},        // CAD shapes open on STL
        {true, 4, 0x10, {4}, 4},          // the Kiv edition opens no comparison results
        {true, 4, 9, {15, 4}, 15},        // SOLID and TURN keep them
        {false, 4, 2, {8, 4}, 4},         // TIRSO keeps STL but not DXF
        {false, 2, 0, {2}, 2},
    };
    for (const auto& c : cases) {
        Configure(c.edition, L"");
        // A default filter of -1 leaves the choice to the kind.
        ComposedFileDialog dialog(c.open, nullptr, c.kind, 0, false, -1, false);
        EXPECT_EQ(dialog.m_aFilterNumbers, c.numbers) << c.kind << " edition " << c.edition;
        EXPECT_EQ(dialog.GetChosenFilter(), c.chosen) << c.kind << " edition " << c.edition;
    }
}

TEST_F(FileDialogFixture, SaveDialogsStartWhereTheKernelRemembers) {
    // The three lookups below show the order: a remembered path for the kind and slot comes first,
    // then the folder, then the default folder from the settings. Kind 14 has neither entry and so
    // ends at the default.
    kernel.paths[{3, 1}] = L"/work/tools/ch2.tud";
    kernel.folders[{13, 0}] = L"/work/out/";
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 3, 1, false, -1, false).m_strStartPath, L"/work/tools/ch2.tud");
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 13, 0, false, -1, false).m_strStartPath, L"/work/out/");
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 14, 0, false, -1, false).m_strStartPath, L"/home/user/simstudio/");
    // Stocks: no folder fallback, and never the kernel's standard stock.
    kernel.folders[{4, 0}] = L"/work/stocks/";
    // Kind 4 stops after the path lookup: although a folder is known for it, the start path stays
    // empty, and not even the default folder is used.
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 4, 0, false, -1, false).m_strStartPath, L"");
    kernel.paths[{4, 0}] = L"/work/stocks/standard.wrk";
    kernel.standardStock = L"/work/stocks/standard.wrk";
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 4, 0, false, -1, false).m_strStartPath, L"");
    // The standard stock is still set but does not equal this path, so the path of slot 1 is used.
    kernel.paths[{4, 1}] = L"/work/stocks/part.wrk";
    EXPECT_EQ(ComposedFileDialog(false, nullptr, 4, 1, false, -1, false).m_strStartPath, L"/work/stocks/part.wrk");
}

TEST_F(FileDialogFixture, OpenDialogsStartEmptyUntilAskedToUseTheKernelsFolder) {
    kernel.folders[{5, 2}] = L"/work/nc/";
    ComposedFileDialog dialog(true, nullptr, 5, 2, true, -1, false);
    // Unlike a save dialog, an open dialog does not ask the kernel while it is being built,
    // although a folder is there for kind 5, slot 2.
    EXPECT_EQ(dialog.m_strStartPath, L"");
    EXPECT_TRUE(dialog.m_bMultiSelect);
    dialog.InitFolderFromKernel();
    EXPECT_EQ(dialog.m_strStartPath, L"/work/nc/");
    kernel.paths[{5, 2}] = L"/work/nc/part.nc";
    // A second call looks again and replaces the start path found earlier; the file path now known
    // wins over the folder.
    dialog.InitFolderFromKernel();
    EXPECT_EQ(dialog.m_strStartPath, L"/work/nc/part.nc");
    // Kind 6 has neither path nor folder in the tables, so the default folder is the last resort
    // here too.
    ComposedFileDialog other(true, nullptr, 6, 0, false, -1, false);
    other.InitFolderFromKernel();
    EXPECT_EQ(other.m_strStartPath, L"/home/user/simstudio/");
}

TEST_F(FileDialogFixture, StartPathsSplitIntoFolderAndFileName) {
    // The folder keeps its trailing separator, of either style. The name is the whole path, not
    // just its last part, and is empty when the path ends in a separator or when the last part is
    // nothing but an extension, as in "/home/u/.wrk". Without a separator the folder is empty and
    // the name is the text itself.
    const struct {
        std::wstring path, folder, name;
    } cases[] = {
        {L"C:\\work\\part.nc", L"C:\\work\\", L"C:\\work\\part.nc"},
        {L"C:\\work\\", L"C:\\work\\", L""},
        {L"/home/u/stock.wrk", L"/home/u/", L"/home/u/stock.wrk"},
        {L"/home/u/.wrk", L"/home/u/", L""},
        {L"part.nc", L"", L"part.nc"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        std::wstring folder, name;
        ComposedFileDialog::SplitStartPath(c.path, folder, name);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST_F(FileDialogFixture, ChosenPathsFillTheResultsAndThePathPack) {
    ComposedFileDialog dialog(true, nullptr, 5, 1, true, -1, false);
    EXPECT_EQ(dialog.SetKernelPathName(), 0) << "nothing chosen yet";
    // The paths mix both separators and include one without an extension. Names and extensions are
    // filled in step with the paths, so README needs an empty extension to keep the three lists
    // aligned.
    dialog.TakeChosenPaths({L"/nc/a.nc", L"C:\\nc\\b.tap", L"/nc/README"});
    EXPECT_TRUE(dialog.m_bChosen);
    EXPECT_EQ(dialog.m_nChosenCount, 3);
    EXPECT_EQ(dialog.m_aNames, (std::vector<std::wstring>{L"a.nc", L"b.tap", L"README"}));
    EXPECT_EQ(dialog.m_aExts, (std::vector<std::wstring>{L"nc", L"tap", L""}));
    // This equals the count in int slot 2 only by coincidence: the folder packs in the slot combo
    // test also have 3 here but 1 in that slot.
    EXPECT_EQ(dialog.m_pack.lValue[0], 3);
    EXPECT_EQ(dialog.m_pack.lValue[4], 1);
    EXPECT_EQ(PackIntSlot(dialog.m_pack, 0), 5);
    EXPECT_EQ(PackIntSlot(dialog.m_pack, 1), 1);
    EXPECT_EQ(PackIntSlot(dialog.m_pack, 2), 3);
    // The pack carries the first of the chosen paths; the others are found only in the dialog's
    // lists.
    EXPECT_EQ(FileDialogPackPath(dialog.m_pack), L"/nc/a.nc");
    EXPECT_EQ(dialog.SetKernelPathName(), 1);
    ASSERT_EQ(kernel.remembered.size(), 1u);
    EXPECT_EQ(FileDialogPackPath(kernel.remembered[0]), L"/nc/a.nc");
    EXPECT_EQ(PackIntSlot(kernel.remembered[0], 2), 3);
}

// The kernel keeps 259 UTF-16 units of the path: a longer one, cut, would make it remember another
// file, so it is handed nothing; the longest that fits goes whole.
TEST_F(FileDialogFixture, AChosenPathTheKernelWouldCutIsNotRemembered) {
    // The slash is 1 unit, the letters are 256 and the last character is a surrogate pair of 2,
    // which makes 259. Where wchar_t is 32 bits wide the string has only 258 characters, so a
    // length check on the wide string would also accept one character more, which is 260 units and
    // too long.
    const std::wstring longest = L"/" + std::wstring(256, L'n') + L"\U0001F600"; // 259 units
    ComposedFileDialog over(true, nullptr, 5, 0, false, -1, false);
    over.TakeChosenPaths({longest + L"x"});
    EXPECT_EQ(over.m_aPaths.front(), longest + L"x") << "the caller still sees what was chosen";
    // An empty path in the pack is what marks the choice as not to be remembered, so
    // SetKernelPathName returns 0 although a file was chosen.
    EXPECT_EQ(FileDialogPackPath(over.m_pack), L"");
    EXPECT_EQ(over.SetKernelPathName(), 0);
    EXPECT_TRUE(kernel.remembered.empty());
    ComposedFileDialog fits(true, nullptr, 5, 0, false, -1, false);
    fits.TakeChosenPaths({longest});
    EXPECT_EQ(fits.SetKernelPathName(), 1);
    ASSERT_EQ(kernel.remembered.size(), 1u);
    // Read back as UTF-16, since FileDialogPackPath would split the surrogate pair.
    EXPECT_EQ(platform::GetUtf16(kernel.remembered[0].szPath[0]), longest);
}

TEST_F(FileDialogFixture, ToolkitDialogGetsTheComposedSettingsAndCancelLeavesNoResult) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    kernel.paths[{4, 0}] = L"/tmp/stock.wrk";
    ComposedFileDialog save(false, nullptr, 4, 0, false, 8, false);
    EXPECT_EQ(save.DoModal(), wxID_CANCEL);
    EXPECT_EQ(save.shownWildcard, save.Wildcard());
    // m_strFilter ends in a bar, but a wxWidgets wildcard must not, or it would hold an unpaired
    // entry.
    EXPECT_FALSE(save.shownWildcard.EndsWith("|"));
    // m_nFilterIndex is 2 for filter 8 in {12, 8, 4}; the toolkit counts from 0 and is given 1.
    EXPECT_EQ(save.shownIndex, 1);
    // The toolkit reports the bare file name, while the folder part travels separately in
    // m_strStartFolder.
    EXPECT_EQ(save.shownName, "stock.wrk");
    EXPECT_EQ(save.m_strStartFolder, L"/tmp/");
    EXPECT_EQ(save.shownTitle, "Save As");
    EXPECT_TRUE(save.shownStyle & wxFD_SAVE);
    EXPECT_TRUE(save.shownStyle & wxFD_OVERWRITE_PROMPT);
    // After a cancel the dialog must look as if nothing had been chosen, so that SetKernelPathName
    // does not overwrite what the kernel remembers.
    EXPECT_FALSE(save.m_bChosen);
    EXPECT_TRUE(save.m_aPaths.empty());
    EXPECT_EQ(save.SetKernelPathName(), 0);
    EXPECT_TRUE(kernel.remembered.empty());
    ComposedFileDialog open(true, nullptr, 5, 0, true, -1, false);
    EXPECT_EQ(open.DoModal(), wxID_CANCEL);
    EXPECT_EQ(open.shownTitle, "Open");
    EXPECT_TRUE(open.shownStyle & wxFD_MULTIPLE);
    EXPECT_TRUE(open.shownStyle & wxFD_FILE_MUST_EXIST);
    EXPECT_EQ(open.m_strStartPath, L"");
}

TEST_F(FileDialogFixture, SlotControlsBelongToSlottedKindsAndCallerLists) {
    // The counts come from the fake kernel: 2 for CH, 1 for TUD and 3 for WORK. Opening kind 4 in
    // edition 0x10 offers one slot more than the kernel counts, 4 instead of 3, while saving it in
    // edition 0x20 offers exactly 3. A kind can have a label without having controls.
    const struct {
        bool open;
        int kind;
        std::uint32_t edition;
        bool has;
        int count;
        std::wstring label;
    } cases[] = {
        {true, 5, 0, true, 2, L"CH:"},     {true, 3, 0, true, 1, L"TUD:"},   {true, 4, 0, false, 0, L"WORK:"},
        {true, 4, 0x10, true, 4, L"WORK:"}, {false, 4, 0x20, true, 3, L"WORK:"}, {true, 2, 0, false, 0, L" "},
    };
    for (const auto& c : cases) {
        Configure(c.edition, L"");
        ComposedFileDialog dialog(c.open, nullptr, c.kind, 0, false, -1, false);
        EXPECT_EQ(dialog.HasExtraControls(), c.has) << c.kind;
        // The slot state is shared by all dialogs, so it describes the one built last and must be
        // read before the next is constructed.
        EXPECT_EQ(QxFileDialogSlotState().slotCount, c.count) << c.kind;
        EXPECT_EQ(CQxFileDialog::SlotLabel(), c.label) << c.kind;
    }
    ComposedFileDialog listed(true, nullptr, 12, 1, false, -1, false);
    // The caller's list has to be set after the dialog is built, because the constructor resets
    // the shared state. The list then gives controls to a kind 12 dialog, which otherwise takes
    // them from no kernel count here.
    QxFileDialogSlotState().slotLabel = L"Use:";
    QxFileDialogSlotState().slotItems = {L"display", L"outlines"};
    EXPECT_TRUE(listed.HasExtraControls());
    EXPECT_EQ(QxFileDialogSlotState().slotCount, 2);
    EXPECT_EQ(CQxFileDialog::SlotItems(), (std::vector<std::wstring>{L"display", L"outlines"}));
    // A new dialog forgets the caller's list.
    ComposedFileDialog next(true, nullptr, 5, 0, false, -1, false);
    EXPECT_TRUE(next.HasExtraControls());
    // Back to the kernel's channels: with two of them the items are the numbers from 1.
    EXPECT_EQ(CQxFileDialog::SlotItems(), (std::vector<std::wstring>{L"1", L"2"}));
    CQxDxfFileDialog dxf(true, nullptr, 12, 1, false, -1);
    QxFileDialogSlotState().slotItems = {L"a"};
    // A caller's list does not bring the slot controls into the DXF dialog.
    EXPECT_FALSE(dxf.HasExtraControls());
}

TEST_F(FileDialogFixture, SlotComboShowsTheCurrentSlotAndGivesBackTheChoice) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    // Must be set before the dialog is built and asked for its controls, or the combo would show
    // the default two channels.
    kernel.channels = 3;
    ComposedFileDialog dialog(true, nullptr, 5, 1, false, -1, false);
    ASSERT_TRUE(dialog.HasExtraControls());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "slots");
    // Static, so it builds the controls from the shared slot state and not from a particular
    // dialog; the dialog built last decides what appears.
    wxWindow* extra = CQxFileDialog::CreateSlotControls(frame);
    auto* combo = dynamic_cast<wxChoice*>(extra->FindWindow(kQxSlotComboId));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(2), "3");
    // The slot counts from 0 and the texts from 1, so slot 1 is shown as "2".
    EXPECT_EQ(combo->GetSelection(), 1);
    auto* label = dynamic_cast<wxStaticText*>(extra->FindWindow(kQxSlotGroupId));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "CH:");
    combo->SetSelection(2);
    // Writes the selection back to the shared state, from where TakeChosenPaths puts it into the
    // pack: the dialog was built with slot 1, but the pack says 2.
    dialog.ReadExtraControls(extra);
    EXPECT_EQ(QxFileDialogSlotState().slot, 2);
    // The chosen slot goes into the path pack.
    dialog.TakeChosenPaths({L"/nc/c.nc"});
    EXPECT_EQ(PackIntSlot(dialog.m_pack, 1), 2);
    // NC program dialogs that open also offer the folder button; it has the kernel remember the folder.
    EXPECT_NE(extra->FindWindow(kQxFolderButtonId), nullptr);
    // The first folder comes without its final separator and gets one; the second already has it
    // and stays as it is. Both packs carry kind 5 and the slot just chosen, 2.
    CQxFileDialog::RememberFolder(L"/work/nc");
    CQxFileDialog::RememberFolder(L"/work/nc2/");
    ASSERT_EQ(kernel.rememberedFolders.size(), 2u);
    EXPECT_EQ(FileDialogPackPath(kernel.rememberedFolders[0]), L"/work/nc/");
    EXPECT_EQ(FileDialogPackPath(kernel.rememberedFolders[1]), L"/work/nc2/");
    EXPECT_EQ(kernel.rememberedFolders[0].lValue[0], 3);
    EXPECT_EQ(PackIntSlot(kernel.rememberedFolders[0], 0), 5);
    EXPECT_EQ(PackIntSlot(kernel.rememberedFolders[0], 1), 2);
    EXPECT_EQ(PackIntSlot(kernel.rememberedFolders[0], 2), 1);
    // Building the save dialog resets the shared state, so the controls created next are for
    // saving and come without the folder button.
    ComposedFileDialog save(false, nullptr, 5, 0, false, -1, false);
    ASSERT_TRUE(save.HasExtraControls());
    EXPECT_EQ(CQxFileDialog::CreateSlotControls(frame)->FindWindow(kQxFolderButtonId), nullptr);
    // The frame owns every control created on it, so destroying it is the only cleanup needed.
    frame->Destroy();
}

TEST_F(FileDialogFixture, DxfLoadAllLayersChoiceIsKeptForTheNextDialog) {
    if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
    auto* frame = new wxFrame(nullptr, wxID_ANY, "dxf");
    CQxDxfFileDialog first(true, nullptr, 12, 0, false, -1);
    EXPECT_FALSE(first.m_bLoadAllLayers);
    wxWindow* extra = CQxDxfFileDialog::CreateLoadAllLayersControl(frame);
    auto* box = dynamic_cast<wxCheckBox*>(extra->FindWindow(CQxDxfFileDialog::kLoadAllLayersId));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->GetValue());
    box->SetValue(true);
    // Stores the tick in this dialog and also as the starting value for later ones, which is why
    // the second dialog and its new checkbox begin ticked.
    first.ReadLoadAllLayers(extra);
    EXPECT_TRUE(first.m_bLoadAllLayers);
    CQxDxfFileDialog second(true, nullptr, 12, 0, false, -1);
    EXPECT_TRUE(second.m_bLoadAllLayers);
    wxWindow* again = CQxDxfFileDialog::CreateLoadAllLayersControl(frame);
    auto* shown = dynamic_cast<wxCheckBox*>(again->FindWindow(CQxDxfFileDialog::kLoadAllLayersId));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->GetValue());
    // Unticking checks the other direction and also puts the kept choice back to false, the value
    // the first dialog of this test expects.
    shown->SetValue(false);
    second.ReadLoadAllLayers(again);
    EXPECT_FALSE(CQxDxfFileDialog(true, nullptr, 12, 0, false, -1).m_bLoadAllLayers);
    frame->Destroy();
}

} // namespace

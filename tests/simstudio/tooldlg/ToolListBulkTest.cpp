// The tool-list dialog's whole-list commands over scripted kernels: D and H offsets made from the
// milling tools, offsets imported from a text file, named tools copied into the tool library, and
// the save questions before the dialog closes.
#include "ToolOffsetFakes.h"

#include "simstudio/tooldlg/LibToolCalls.h"
#include "simstudio/tooldlg/TextImport.h"
#include "simstudio/tooldlg/ToolListSetting.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

namespace {

struct BulkTool {
    // The tests that expect offsets use this letter; a tool with letter 68 is expected to be
    // passed over.
    std::int16_t letter = 84;
    bool mill = true;
    long number = 0;
    double diameter = 0;
    double length = 0;
    // Id of the holder whose length is added to the tool's own when H offsets are made.
    long holder = 0;
};

// Tool entries walked as the kernel does; adding an entry moves the cursor to it, which ends a walk.
class BulkOffsetKernel : public offsetfake::FakeOffsetKernel {
public:
    std::vector<BulkTool> tools;
    // The list number of each step of a walk, in call order, so a test can tell which list was
    // walked.
    std::vector<long> walkedLists;

    // Mode 1 goes back to the first tool and mode 2 steps on; any other mode leaves the cursor
    // where it is. Running past the last tool ends the walk with -1.
    long guiSetNextToolItem(long channel, long mode, long) override {
        walkedLists.push_back(channel);
        if (mode == 1) at = 0;
        else if (mode == 2) ++at;
        return at < tools.size() ? 0 : -1;
    }
    // Each flag bit fills just its own slot. A value the model forgot to ask for keeps whatever
    // the pack held before, so the computed offset comes out wrong and the test shows it.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack) override {
        if (at >= tools.size()) return -1;
        const BulkTool& t = tools[at];
        if (flags & 0x1) PackIntSlot(*pack, 1) = static_cast<std::int32_t>(t.number);
        if (flags & 0x800000) pack->bFlag[3] = t.letter;
        if (flags & 0x2000000) pack->bFlag[4] = t.mill ? 1 : 0;
        if (flags & 0x8000000) pack->dValue[50] = t.diameter;
        if (flags & 0x100) pack->dValue[39] = t.length;
        if (flags & 0x1000000) PackIntSlot(*pack, 7) = static_cast<std::int32_t>(t.holder);
        return 0;
    }
    long guiAddToollist(long channel, long kind, long number) override {
        // Puts the cursor past the last tool. A model that added offsets while still walking would
        // stop after the first tool, so the tools have to be gathered before anything is added.
        at = tools.size();
        return offsetfake::FakeOffsetKernel::guiAddToollist(channel, kind, number);
    }
    // The offsets written, as "D3=5" in order.
    std::vector<std::string> Written() const {
        std::vector<std::string> out;
        std::string pending;
        // Walks the call log with i and the logged packs with p. Every "set " call has one pack,
        // so p moves on for those calls alone.
        for (std::size_t i = 0, p = 0; i < calls.size(); ++i) {
            const std::string& c = calls[i];
            if (c.rfind("add ", 0) == 0) {
                long ch = 0, kind = 0, n = 0;
                std::sscanf(c.c_str(), "add %ld %ld %ld", &ch, &kind, &n);
                // Remembers which offset the next value belongs to: "add 0 4 3" gives "D3", since
                // kind 4 is D and the other kind is H.
                pending = (kind == 4 ? "D" : "H") + std::to_string(n);
            } else if (c == "set 1048576" || c == "set 2097152") {
                // A D value is in slot 37 and an H value in slot 38, chosen by the flags that were
                // sent.
                const double v = packs[p].dValue[c == "set 1048576" ? 37 : 38];
                char text[32];
                // With %g whole numbers lose their decimals, so 5.0 is written "D3=5" and 62.5
                // stays "H2=62.5".
                std::snprintf(text, sizeof text, "=%g", v);
                out.push_back(pending + text);
            }
            // Comes after the value is read, and also counts the "set 0" commits. Without that,
            // later offsets would be paired with the wrong pack.
            if (c.rfind("set ", 0) == 0) ++p;
        }
        return out;
    }

private:
    std::size_t at = 0;
};

class BulkListKernel : public ToolListCalls {
public:
    long lists = 3;
    // Holder lengths by holder id. An id that is missing here counts as a holder that doesn't
    // exist.
    std::map<long, double> holderLengths;
    std::vector<long> viewsRead;
    long current = -1;

    long guiGetTUDCnt() override { return lists; }
    tagToolView* guiTool_GetView(long list) override {
        // There is no view to give back; the log of list numbers shows when the dialog read a list
        // again.
        viewsRead.push_back(list);
        return nullptr;
    }
    long guiSetNextHolderItem(long, long mode, long id) override {
        // Only mode 3, selection by id, finds a holder. A failed search also clears the previous
        // choice, so its length can't be used for the wrong tool.
        current = mode == 3 && holderLengths.count(id) ? id : -1;
        return current >= 0 ? 0 : -1;
    }
    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double*) override {
        if (current < 0) return -1;
        // The length is written only when its flag was sent.
        if (flags & 0x20) pack->dValue[6] = holderLengths[current];
        return 0;
    }
};

class BulkLibraryKernel : public LibToolCalls {
public:
    // Result the next export returns; each value leads the model to a different message.
    long exportResult = 0;
    std::vector<std::string> calls;
    void guiInitToolLib() override { calls.push_back("init"); }
    long guiLibExportMasterTool(long channel, int16_t view) override {
        calls.push_back("export " + std::to_string(channel) + " " + std::to_string(view));
        return exportResult;
    }
};

class BulkView : public ToolSettingView {
public:
    // Goes up when redraw is turned off and down when it is turned on, so 0 after a command means
    // the two were balanced.
    int redrawOff = 0;
    int rows = -1;
    int messageLists = 0;
    std::vector<std::uint32_t> infos;
    std::vector<bool> toolModified;
    std::vector<long> librariesModified;
    std::vector<long> libraryQuestions;
    // The library whose question is answered with cancel. 0 cancels none, because the libraries
    // are numbered from 1.
    long cancelLibrary = 0;
    // Stands in for the import dialog and receives the model's parser. While it is empty an import
    // fails with -1.
    std::function<long(CTextInput&)> import;
    bool editingMode = false;
    bool saveModifiedAnswer = true;
    int saveModifiedAsked = 0;
    int window = 0;

    void SetRowCount(int r) override { rows = r; }
    void SetRedraw(bool on) override { redrawOff += on ? -1 : 1; }
    void SetPathText(const std::wstring&) override {}
    void SelectListInChooser(int) override {}
    void CheckAllShowButtons() override {}
    std::vector<int> SelectedRows() const override { return {}; }
    void DeselectAllRows() override {}
    void SelectAndFocusRow(int) override {}
    void FocusList() override {}
    void SetPagesList(int) override {}
    void ShowMessageDialog() override { ++messageLists; }
    void ShowError(std::uint32_t) override {}
    void ShowInformation(std::uint32_t id) override { infos.push_back(id); }
    ToolSettingAnswer AskYesNo(std::uint32_t) override { return ToolSettingAnswer::kNo; }
    bool ShiftHeld() const override { return false; }
    bool QuerySaveModified(int) override {
        ++saveModifiedAsked;
        return saveModifiedAnswer;
    }
    std::optional<ChosenFile> ChooseToolFile(bool, int) override { return std::nullopt; }
    void SetToolModified(bool m) override { toolModified.push_back(m); }
    void SetAttachmentModified() override {}
    void RefreshWatchedToolFile() override {}
    // Any stable address will do as a window handle; this one lives as long as the view.
    void* Window() override { return &window; }
    long ImportOffsetText(CTextInput& parser) override { return import ? import(parser) : -1; }
    bool QuerySaveLibrary(long library) override {
        libraryQuestions.push_back(library);
        return library != cancelLibrary;
    }
    void SetLibraryModified(long library) override { librariesModified.push_back(library); }
    bool ToolListEditingMode() const override { return editingMode; }
};

class ToolListBulkTest : public ::testing::Test {
protected:
    void SetUp() override {
        model.emplace(lists, view, 1);
        model->Open({});
        model->SetOffsetKernel(&offsets);
        model->SetLibraryKernel(&libraries, L"/base/");
        // Drops what opening the model logged, so that each test counts only its own calls.
        offsets.calls.clear();
        lists.viewsRead.clear();
    }
    BulkListKernel lists;
    BulkOffsetKernel offsets;
    BulkLibraryKernel libraries;
    BulkView view;
    // Declared after the kernels and the view it is given, so it is destroyed before them. The
    // optional lets SetUp build it.
    std::optional<CToolSettingModel> model;
};

TEST_F(ToolListBulkTest, DOffsetsAreHalfTheDiametersAndKeepExistingOnesUnlessReplacing) {
    // The fields are letter, mill, number, diameter, length and holder: tool 3 with diameter 10
    // and tool 7 with diameter 6.
    offsets.tools = {{84, true, 3, 10, 0, 0}, {84, true, 7, 6, 0, 0}};
    // D offset 3 exists already, so the command for new offsets writes only D7, as 6 / 2 = 3.
    offsets.entries[{4, 3}] = tagGUIPackParams{};
    model->OffsetsFromTools(tool_setting::kDOffsetsNew);
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"D7=3"}));
    // Calls and packs are cleared together, because Written() pairs them by position.
    offsets.calls.clear();
    offsets.packs.clear();
    model->OffsetsFromTools(tool_setting::kDOffsetsReplace);
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"D3=5", "D7=3"}));
    // Each value is committed on the same pack, which names the list; then the minimum diameter.
    ASSERT_GE(offsets.calls.size(), 2u);
    // The log ends with the commit of the last offset and one minimum-diameter update after it.
    EXPECT_EQ(offsets.calls[offsets.calls.size() - 2], "set 0");
    EXPECT_EQ(offsets.calls.back(), "min dia");
    EXPECT_EQ(PackIntSlot(offsets.packs.back(), 0), 0);
    // The committing call still carries the value set before it, which shows the pack was reused
    // and not cleared.
    EXPECT_EQ(offsets.packs.back().dValue[37], 3.0);
    // One entry per command, not per offset written.
    EXPECT_EQ(view.toolModified, (std::vector<bool>{true, true}));
    EXPECT_EQ(view.redrawOff, 0);
    EXPECT_EQ(lists.viewsRead, (std::vector<long>{0, 0}));
}

TEST_F(ToolListBulkTest, OnlyMillingToolsWithNumbersInTheOffsetRangeGetOffsets) {
    // Five of the six drop out: numbers 0, 10000 and -1 are out of range, one is no milling tool,
    // and one has the other letter. The last allowed number, 9999, remains, with 4 / 2 = 2.
    offsets.tools = {{84, true, 0, 4, 0, 0},    {84, true, 10000, 4, 0, 0}, {84, false, 5, 4, 0, 0},
                     {68, true, 6, 4, 0, 0},    {84, true, 9999, 4, 0, 0},  {84, true, -1, 4, 0, 0}};
    EXPECT_EQ(model->MakeDOffsetsFromTools(true), 1);
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"D9999=2"}));
}

TEST_F(ToolListBulkTest, HOffsetsAddTheHolderLengthWhenTheHolderExists) {
    // Tool 2 gets 50 + 12.5 = 62.5 from holder 4. Holder 9 is unknown, so tool 5 keeps its bare
    // length of 30 and is not skipped.
    offsets.tools = {{84, true, 2, 0, 50, 4}, {84, true, 5, 0, 30, 9}};
    lists.holderLengths[4] = 12.5;
    EXPECT_EQ(model->MakeHOffsetsFromTools(true), 2);
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"H2=62.5", "H5=30"}));
    offsets.calls.clear();
    offsets.packs.clear();
    // Starts again from a single existing offset, H2 (kind 5), so H5 is the only new one.
    offsets.entries.clear();
    offsets.entries[{5, 2}] = tagGUIPackParams{};
    model->OffsetsFromTools(tool_setting::kHOffsetsNew);
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"H5=30"}));
    // A dismissed menu (or any other command) runs nothing.
    offsets.calls.clear();
    model->OffsetsFromTools(0);
    EXPECT_TRUE(offsets.calls.empty());
}

TEST_F(ToolListBulkTest, OffsetsGoToTheChosenList) {
    offsets.tools = {{84, true, 3, 8, 0, 0}};
    model->SelectList(2);
    // Selecting a list may read it, so the log is cleared to leave just the refresh after the
    // command.
    lists.viewsRead.clear();
    model->MakeDOffsetsFromTools(true);
    EXPECT_EQ(offsets.walkedLists.front(), 2);
    // The call names list 2, kind 4 and number 3; the pack has to name the same list in its slot
    // 0.
    EXPECT_EQ(offsets.calls.front(), "add 2 4 3");
    EXPECT_EQ(PackIntSlot(offsets.packs.back(), 0), 2);
    EXPECT_EQ(lists.viewsRead, std::vector<long>{2});
}

TEST_F(ToolListBulkTest, ImportedOffsetsReachTheCurrentListAndMarkTheToolsModified) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("bulkimport_" + std::to_string(getpid()) + ".csv");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the import opens it. The second row has number 0 and must yield no offset.
    std::ofstream(file) << "4,100,8\n0,1,1\n";
    TextInputFormat format;
    format.delimiter = 1;
    // Columns are matched by position: 4 is the number, 100 the length and 8 the diameter.
    format.items = {{text_import::kOffsetNumber, {}}, {text_import::kOffsetLength, {}}, {text_import::kOffsetDia, {}}};
    view.import = [&](CTextInput& parser) { return parser.ReadFile(file.wstring(), format); };
    model->SelectList(1);
    // The result counts rows, not values: one row gives 1 although it writes both an H and a D
    // offset.
    EXPECT_EQ(model->ImportOffsets(), 1);
    std::filesystem::remove(file);
    // An imported diameter is stored as it stands, so 8 stays 8, while offsets made from tools
    // take half.
    EXPECT_EQ(offsets.Written(), (std::vector<std::string>{"H4=100", "D4=8"}));
    EXPECT_EQ(offsets.calls.front(), "add 1 5 4");
    EXPECT_EQ(view.toolModified, std::vector<bool>{true});
    // The minimum diameter is updated once for the whole import.
    EXPECT_EQ(std::count(offsets.calls.begin(), offsets.calls.end(), "min dia"), 1);
    EXPECT_EQ(view.redrawOff, 0);
    // Cancelled or failed imports change no flag, but the list is read again.
    view.import = [](CTextInput&) { return 0L; };
    lists.viewsRead.clear();
    EXPECT_EQ(model->ImportOffsets(), 0);
    view.import = [](CTextInput&) { return -1L; };
    EXPECT_EQ(model->ImportOffsets(), -1);
    // Still the one entry from the successful import above.
    EXPECT_EQ(view.toolModified.size(), 1u);
    EXPECT_EQ(lists.viewsRead, (std::vector<long>{1, 1}));
}

TEST_F(ToolListBulkTest, ExportTellsItsOutcomeAndMarksTheToolLibrary) {
    struct Case {
        long result;
        std::vector<std::uint32_t> infos;
        std::vector<long> modified;
        int messageLists;
    };
    // Result 0 tells of success and marks library 1 modified. Result 2 gives another notice and
    // marks nothing. Result 1 opens the message list instead of a notice.
    const Case cases[] = {{0, {20526}, {1}, 0}, {2, {20666}, {}, 0}, {1, {}, {}, 1}};
    for (const Case& c : cases) {
        // The logs are cleared for each case, since the comparisons below expect only that case's
        // entries.
        view.infos.clear();
        view.librariesModified.clear();
        view.messageLists = 0;
        libraries.exportResult = c.result;
        model->ExportNamedTools();
        EXPECT_EQ(view.infos, c.infos) << c.result;
        EXPECT_EQ(view.librariesModified, c.modified) << c.result;
        EXPECT_EQ(view.messageLists, c.messageLists) << c.result;
    }
    EXPECT_EQ(libraries.calls.back(), "export 0 0");
}

TEST_F(ToolListBulkTest, ClosingAsksForTheLibrariesInOrderAndCancelKeepsTheDialog) {
    // A result of 0 lets the dialog close, and 2 keeps it open.
    EXPECT_EQ(model->QueryCloseSave(), 0);
    EXPECT_EQ(view.libraryQuestions, (std::vector<long>{1, 2, 3}));
    // Outside the tool-list editing mode there is no question about the tool data.
    EXPECT_EQ(view.saveModifiedAsked, 0);
    view.libraryQuestions.clear();
    view.cancelLibrary = 3;
    EXPECT_EQ(model->QueryCloseSave(), 2);
    view.libraryQuestions.clear();
    view.cancelLibrary = 1;
    EXPECT_EQ(model->QueryCloseSave(), 2);
    // A cancel at the first library ends the questions, so 2 and 3 are not asked.
    EXPECT_EQ(view.libraryQuestions, std::vector<long>{1});
    // In the tool-list editing mode the tool data come first.
    view.cancelLibrary = 0;
    view.editingMode = true;
    // Refusing here has to stop the close before any library question, hence the empty list below.
    view.saveModifiedAnswer = false;
    view.libraryQuestions.clear();
    EXPECT_EQ(model->QueryCloseSave(), 2);
    EXPECT_EQ(view.saveModifiedAsked, 1);
    EXPECT_TRUE(view.libraryQuestions.empty());
}

TEST_F(ToolListBulkTest, OpeningCreatesTheLibraries) {
    model->OpenLibraries();
    // Stops the test before front() is called on an empty vector, which is undefined.
    ASSERT_FALSE(libraries.calls.empty());
    EXPECT_EQ(libraries.calls.front(), "init");
}

} // namespace

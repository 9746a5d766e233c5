// Tool-bar layouts in the settings store and in exported files: the layout XML line by line, the
// import rules (unknown bars ignored, unmentioned bars hidden and docked, defaults), the whole export
// and import through the frame's services, the tool bars' button operations and the customisation
// dialog's lists.
#include "simstudio/support/ToolkitSession.h"

#include "platform/FileSystem.h"

#include "simstudio/uikit/QxEnhansedCrypto.h"
#include "simstudio/uikit/wx/QxToolBarEx.h"
#include "simstudio/uikit/wx/QxToolBarsCustomize.h"
#include "simstudio/uikit/wx/QxToolBarsStore.h"

#include <wx/aui/framemanager.h>
#include <wx/checklst.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

// Takes tool-bar layouts through their whole journey: from live bars into the settings, on into
// XML and an enciphered file, and back again. The fixture is also the host that the export and
// import functions call, so its counters show which services they used. Each test works on a
// temporary settings file and folder, which keeps the user's own settings out of reach. The store
// tests write keys by hand and call the store's steps in order: collect the bars, collect the
// panes, then export, or reset and import. Store and layout functions return 0 for failure, and
// many tests also check that a failure leaves no temporary data.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays the program's frame for the code under test. The wxFrame is the parent of the bars and
// destroys them with itself, so the list of bars holds plain pointers that must not be deleted.
class LayoutFixture : public ::testing::Test, public IQxToolBarsLayoutHost {
protected:
    void SetUp() override {
        if (!simtest::ToolkitSession::Ready()) GTEST_SKIP() << "no X display (Xvfb could not start)";
        // The process id keeps parallel runs apart. root stays at the top folder for the clean-up,
        // while a test may point dir at a folder below it.
        dir = root = fs::temp_directory_path() / ("qxlayouts-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        configPath = wxFileName::CreateTempFileName("qxlayouts");
        // Set returns the configuration that was active before. It is kept so that TearDown can
        // put it back, and until then all code using the global configuration works on the
        // temporary file.
        previous = wxConfigBase::Set(new wxFileConfig("uikit", "", configPath, "", wxCONFIG_USE_LOCAL_FILE));
        frame = new wxFrame(nullptr, wxID_ANY, "layouts", wxDefaultPosition, wxSize(800, 400));
        manager.SetManagedWindow(frame);
        frame->Show();
    }
    void TearDown() override {
        // No frame means that SetUp skipped before it created anything, so there is nothing to
        // undo.
        if (!frame) return;
        // The manager has hooked itself into the frame's event handling and must let go while the
        // frame still exists.
        manager.UnInit();
        frame->Destroy();
        // Destroy on a top-level window only schedules the deletion. Settling lets it happen while
        // the temporary configuration is still in place.
        simtest::ToolkitSession::Settle();
        // Putting the previous configuration back returns the temporary one, which is deleted
        // here. wxFileConfig writes unsaved changes when it is destroyed, so its file is removed
        // only afterwards.
        delete wxConfigBase::Set(previous);
        std::remove(configPath.utf8_str());
        fs::remove_all(root);
    }
    // Creates a bar from its resource and docks it at the top. The pane gets the same
    // "QxToolBar-number" form of name as the bar's settings group. Failures are reported with
    // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    CQxToolBarEx* AddBar(std::uint32_t resource, bool shown) {
        auto* bar = new CQxToolBarEx;
        EXPECT_TRUE(bar->Create(frame, static_cast<int>(resource)));
        EXPECT_TRUE(bar->LoadToolBar(resource));
        wxAuiPaneInfo info;
        info.Name(wxString::Format("QxToolBar-%u", resource)).ToolbarPane().Top().Show(shown);
        manager.AddPane(bar, info);
        manager.Update();
        bars.push_back(bar);
        return bar;
    }
    static wxConfigBase& Config() { return *wxConfigBase::Get(); }
    std::string Path(const char* name) const { return (dir / name).string(); }

    // The frame's services.
    void SaveToolBarStates(const wxString& profilePath) override {
        for (CQxToolBarEx* bar : bars)
            bar->SaveState(profilePath);
    }
    void SaveWorkspaceState() override {
        // Counted apart from SaveToolBarStates, so a test can tell a full workspace save from a
        // plain save of the bars.
        ++workspaceSaves;
        SaveToolBarStates(ProfilePath());
    }
    void ReloadWorkspaceState() override {
        ++reloads;
        for (CQxToolBarEx* bar : bars)
            bar->LoadState(ProfilePath());
    }
    // Bases like this one carry their own trailing slash and no leading one; the bar's group name
    // is put straight behind it, as in "/Workspace/QxToolBar-129".
    wxString ProfilePath() const override { return "Workspace/"; }
    // As the program gives it: its wide form of the folder's bytes.
    wxString DataFolder() const override { return wxString(platform::WideFromNative(dir.string())); }
    std::vector<CQxToolBarEx*> ToolBars() const override { return bars; }

    fs::path root, dir;
    wxString configPath;
    wxConfigBase* previous = nullptr;
    wxFrame* frame = nullptr;
    wxAuiManager manager;
    std::vector<CQxToolBarEx*> bars;
    int workspaceSaves = 0, reloads = 0;
};

// One tool bar's keys as the bars save them.
void WriteBar(const wxString& base, long id, const wxString& buttons, bool withAll = true) {
    wxConfigBase& config = *wxConfigBase::Get();
    const wxString key = wxString::Format("/%sQxToolBar-%ld/", base, id);
    config.Write(key + "Buttons", buttons);
    config.Write(key + wxString::Format("BasePane-%ld/IsVisible", id), 1L);
    const wxString pane = key + wxString::Format("Pane-%ld/", id);
    config.Write(pane + "RectRecentFloat", "20:10:120:310");
    config.Write(pane + "RectRecentDocked", "0:0:30:400");
    config.Write(pane + "RecentFrameAlignment", 0x2000L);
    config.Write(pane + "RecentRowIndex", 2L);
    config.Write(pane + "IsFloating", 1L);
    if (withAll) config.Write(pane + "MRUWidth", 400L);
}

TEST_F(LayoutFixture, ExportWritesTheLayoutXmlLineByLine) {
    WriteBar("T/", 128, "1,0,2");
    CQxToolBarsStore store(true, "T/");
    // The bars are collected before their panes, and both before the export, which writes what was
    // collected.
    ASSERT_NE(store.CollectToolBarKeys(), 0);
    ASSERT_EQ(store.ToolBarKeys().size(), 1u);
    EXPECT_EQ(store.ToolBarKeys()[0].number, 128);
    ASSERT_NE(store.CollectPaneKeys(), 0);
    ASSERT_NE(store.ExportToXml(Path("layout.xml")), 0);
    // The alignment stored as 0x2000 appears in decimal, 8192. The button list does not appear as
    // the stored "1,0,2" but in its letter form. Comparing the whole text also pins the order of
    // the elements and the CR LF line ends.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                 "<QxToolBars>\r\n"
                                 "  <QxToolBar-128>\r\n"
                                 "    <Buttons>BDMCADMCCD</Buttons>\r\n"
                                 "    <IsVisible>1</IsVisible>\r\n"
                                 "    <RectRecentFloat>20:10:120:310</RectRecentFloat>\r\n"
                                 "    <RectRecentDocked>0:0:30:400</RectRecentDocked>\r\n"
                                 "    <RecentFrameAlignment>8192</RecentFrameAlignment>\r\n"
                                 "    <RecentRowIndex>2</RecentRowIndex>\r\n"
                                 "    <IsFloating>1</IsFloating>\r\n"
                                 "    <MRUWidth>400</MRUWidth>\r\n"
                                 "  </QxToolBar-128>\r\n"
                                 "</QxToolBars>\r\n";
    EXPECT_EQ(ReadAll(dir / "layout.xml"), expected);
}

TEST_F(LayoutFixture, StoreFailures) {
    // No bar is stored under this base, so each step reports failure instead of an empty success.
    CQxToolBarsStore none(true, "Nothing/");
    EXPECT_EQ(none.CollectToolBarKeys(), 0);
    EXPECT_EQ(none.CollectPaneKeys(), 0);
    EXPECT_EQ(none.ResetPaneFlags(), 0);
    // A pane key without one of its values fails the export.
    WriteBar("T/", 128, "1", false);
    CQxToolBarsStore store(true, "T/");
    ASSERT_NE(store.CollectToolBarKeys(), 0);
    // Collecting does not mind the missing MRUWidth; only the export, which reads every value,
    // fails on it.
    ASSERT_NE(store.CollectPaneKeys(), 0);
    EXPECT_EQ(store.ExportToXml(Path("layout.xml")), 0);
    // A read-only store writes nothing.
    EXPECT_EQ(store.ResetPaneFlags(), 0);
    long floating = 0;
    // Read directly from the configuration, to show that the refused reset left the stored 1
    // alone.
    Config().Read("/T/QxToolBar-128/Pane-128/IsFloating", &floating);
    EXPECT_EQ(floating, 1);
    // An empty name is refused and not taken for the whole settings tree. The group "T" is still
    // there for the next call to delete.
    EXPECT_EQ(DeleteSettingsTree(""), 0);
    EXPECT_NE(DeleteSettingsTree("T/"), 0);
    EXPECT_FALSE(Config().HasGroup("/T"));
}

TEST_F(LayoutFixture, ImportRules) {
    WriteBar("T/", 128, "1,2");
    WriteBar("T/", 177, "5,6");
    {
        // The inner scope closes the stream, so the whole text is on disk before the import opens
        // it.
        std::ofstream xml(dir / "in.xml");
        // 300 is not in the program; 177 is not mentioned; 128's alignment is missing; its Buttons
        // decode to bytes that are no UTF-8 text.
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QxToolBars>\n"
               "  <QxToolBar-300>\n    <Buttons>BD</Buttons>\n  </QxToolBar-300>\n"
               "  <QxToolBar-128>\n    <Buttons>PPPP</Buttons>\n    <IsVisible>1</IsVisible>\n"
               "    <RectRecentFloat>1:2:3:4</RectRecentFloat>\n    <IsFloating>1</IsFloating>\n"
               "  </QxToolBar-128>\n</QxToolBars>\n";
    }
    CQxToolBarsStore store(false, "T/");
    ASSERT_NE(store.CollectToolBarKeys(), 0);
    ASSERT_NE(store.CollectPaneKeys(), 0);
    // The reset runs before the import, so the values from the file are written over the cleared
    // flags. In the other order the reset would wipe what the file had just set.
    ASSERT_NE(store.ResetPaneFlags(), 0);
    ASSERT_NE(store.ImportFromXml(Path("in.xml")), 0);
    // Only bars already in the settings are filled from the file; an unknown one does not get a
    // group.
    EXPECT_FALSE(Config().HasGroup("/T/QxToolBar-300"));
    long value = -1;
    wxString text;
    // Not mentioned: hidden and docked.
    EXPECT_TRUE(Config().Read("/T/QxToolBar-177/BasePane-177/IsVisible", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Config().Read("/T/QxToolBar-177/Pane-177/IsFloating", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Config().Read("/T/QxToolBar-177/Buttons", &text));
    EXPECT_EQ(text, "5,6");
    // Mentioned: the file's values, the defaults for the missing ones, damaged buttons left alone.
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Buttons", &text));
    EXPECT_EQ(text, "1,2");
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/BasePane-128/IsVisible", &value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Pane-128/RecentFrameAlignment", &value));
    // 4096 is the default and not the 8192 stored before, so a missing element does not keep the
    // old value. MRUWidth likewise falls from 400 to 0.
    EXPECT_EQ(value, 4096);
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Pane-128/MRUWidth", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Pane-128/RectRecentFloat", &text));
    EXPECT_EQ(text, "1:2:3:4");
    EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Pane-128/RectRecentDocked", &text));
    EXPECT_EQ(text, "0:0:0:0");

    // Bytes that are text, but not ASCII ("\xC3\x84"), are refused as well; plain ones are taken.
    struct ButtonsCase {
        const char* letters;
        const char* stored;
    };
    // The rows build on each other, because a refused list leaves the stored one as it was. The
    // first keeps "1,2", the second stores "3,4", the third is refused and keeps that, and the
    // fourth brings "1,2" back.
    const ButtonsCase buttonsCases[] = {{"DMEI", "1,2"}, {"DDMCED", "3,4"}, {"PP", "3,4"}, {"BDMCCD", "1,2"}};
    for (const ButtonsCase& c : buttonsCases) {
        {
            std::ofstream xml(dir / "buttons.xml");
            xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QxToolBars>\n  <QxToolBar-128>\n    <Buttons>"
                << c.letters << "</Buttons>\n  </QxToolBar-128>\n</QxToolBars>\n";
        }
        // Refused buttons do not fail the import as a whole; only that one value is skipped.
        ASSERT_NE(store.ImportFromXml(Path("buttons.xml")), 0);
        EXPECT_TRUE(Config().Read("/T/QxToolBar-128/Buttons", &text));
        EXPECT_EQ(text, c.stored) << c.letters;
    }

    // Another root, or no sections: refused.
    {
        std::ofstream xml(dir / "other.xml");
        xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Other>\n  <A>\n    <B>1</B>\n  </A>\n</Other>\n";
    }
    // A foreign root element and a missing file are failures of the import itself, unlike a
    // damaged value inside a proper layout.
    EXPECT_EQ(store.ImportFromXml(Path("other.xml")), 0);
    EXPECT_EQ(store.ImportFromXml(Path("missing.xml")), 0);
}

TEST_F(LayoutFixture, ExportAndImportCarryTheLayoutBetweenInstallations) {
    CQxToolBarEx* first = AddBar(129, true);
    CQxToolBarEx* second = AddBar(178, true);
    // Taken before the export, as the state that the import has to bring back.
    const std::vector<int> firstButtons = first->ButtonCommands();
    ASSERT_NE(ExportToolBarLayout(*this, Path("layout.qxt")), 0);
    ASSERT_NE(ExportToolBarLayout(*this, Path("again.qxt")), 0);
    // Nothing temporary is left, and an unchanged layout gives the same bytes.
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));
    // Equal bytes mean that nothing in the file varies from one export to the next.
    EXPECT_EQ(ReadAll(dir / "layout.qxt"), ReadAll(dir / "again.qxt"));
    // The file is the layout XML (lines end in CR LF), enciphered, of exactly its length.
    CQxEnhansedCrypto crypto;
    ASSERT_NE(crypto.DecryptFile(Path("layout.qxt"), Path("plain.xml")), 0);
    const std::string plain = ReadAll(dir / "plain.xml");
    EXPECT_EQ(plain.size(), ReadAll(dir / "layout.qxt").size());
    EXPECT_NE(plain.find("<QxToolBars>\r\n  <QxToolBar-129>\r\n    <Buttons>"), std::string::npos);

    // The user changes the bars; the import brings back the exported ones.
    first->RemoveCommand(firstButtons.front());
    manager.GetPane(second).Hide();
    manager.Update();
    ASSERT_NE(ImportToolBarLayout(*this, Path("layout.qxt")), 0);
    // One save after two exports and one import: the exports did not save the workspace, the
    // import did, once.
    EXPECT_EQ(workspaceSaves, 1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(first->ButtonCommands(), firstButtons);
    EXPECT_TRUE(manager.GetPane(second).IsShown());
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));
}

// A data folder named in Shift-JIS ("部品"): the temporary layout is written, read and removed there
// under the folder's own bytes.
TEST_F(LayoutFixture, ADataFolderNameThatIsNotUtf8HoldsTheTemporaryLayout) {
    // The byte 0x95 cannot begin a UTF-8 sequence, so the name is invalid as UTF-8. DataFolder is
    // built from dir and follows it here, while root still covers the new folder for the clean-up.
    dir /= "\x95\x94\x95\x69";
    fs::create_directories(dir);
    CQxToolBarEx* bar = AddBar(129, true);
    const std::vector<int> buttons = bar->ButtonCommands();
    // The path goes through the platform's conversion of native bytes, since reading it as UTF-8
    // would fail for this folder.
    const wxString target(platform::WideFromNative(Path("layout.qxt")));
    ASSERT_NE(ExportToolBarLayout(*this, target), 0);
    // Checked with the raw bytes, so a file written under a converted or substituted name would
    // not be found.
    EXPECT_TRUE(fs::is_regular_file(dir / "layout.qxt"));
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));
    bar->RemoveCommand(buttons.front());
    ASSERT_NE(ImportToolBarLayout(*this, target), 0);
    EXPECT_EQ(bar->ButtonCommands(), buttons);
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));

    // An earlier file under the name is replaced, not added to.
    std::ofstream(dir / "layout.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<QxToolBars>\r\n  <QxToolBar-999>\r\n"
           "    <IsVisible>1</IsVisible>\r\n  </QxToolBar-999>\r\n</QxToolBars>\r\n";
    WriteBar("T/", 128, "1,0,2");
    CQxToolBarsStore store(true, "T/");
    ASSERT_NE(store.CollectToolBarKeys(), 0);
    ASSERT_NE(store.CollectPaneKeys(), 0);
    ASSERT_NE(store.ExportToXml(wxString(platform::WideFromNative(Path("layout.xml")))), 0);
    const std::string xml = ReadAll(dir / "layout.xml");
    // A leftover 999 would mean that the export had merged with the old file or appended to it.
    EXPECT_EQ(xml.find("QxToolBar-999"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<QxToolBar-128>"), std::string::npos) << xml;
}

TEST_F(LayoutFixture, AFileThatIsNoExportIsRefusedAndChangesNothing) {
    CQxToolBarEx* bar = AddBar(129, true);
    {
        std::ofstream junk(dir / "junk.qxt", std::ios::binary);
        junk << "this was never enciphered by the program";
    }
    bar->RemoveCommand(bar->ButtonCommands().front());
    // Saves the changed bar first, so the settings hold a known list to compare with after the
    // refused imports.
    SaveToolBarStates(ProfilePath());
    wxString before;
    Config().Read("/Workspace/QxToolBar-129/Buttons", &before);
    EXPECT_EQ(ImportToolBarLayout(*this, Path("junk.qxt")), 0);
    EXPECT_EQ(ImportToolBarLayout(*this, Path("none.qxt")), 0);
    // Both files are refused before the bars are reloaded, so the running layout is not disturbed
    // either.
    EXPECT_EQ(reloads, 0);
    wxString after;
    Config().Read("/Workspace/QxToolBar-129/Buttons", &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));
    // An export into a folder that does not exist fails and leaves nothing.
    EXPECT_EQ(ExportToolBarLayout(*this, Path("no-such-folder/x.qxt")), 0);
    // The temporary settings copy has to go on the failing path as well, not only after a
    // successful export.
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
}

TEST_F(LayoutFixture, AnExportThatCannotOpenItsTargetLeavesWhatIsThere) {
    AddBar(129, true);
    // Something under the chosen name that the export cannot write over (a folder here; a
    // write-protected file for a user who may not write it): a failed export must not remove it.
    fs::create_directories(dir / "taken.qxt");
    EXPECT_EQ(ExportToolBarLayout(*this, Path("taken.qxt")), 0);
    EXPECT_TRUE(fs::is_directory(dir / "taken.qxt"));
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
    EXPECT_FALSE(fs::exists(dir / kQxTempToolBarsXml));
}

TEST_F(LayoutFixture, ButtonOperations) {
    CQxToolBarEx* bar = AddBar(129, true);
    const std::vector<int> original = bar->ButtonCommands();
    ASSERT_GE(original.size(), 3u);
    ASSERT_EQ(original[2], 0); // 32806 is followed by a separator
    const int second = original[1];

    // Hiding keeps the button (and hides the separator after it) in the saved list.
    EXPECT_TRUE(bar->HideButton(second));
    // ButtonCommands lists hidden buttons too, whereas FindTool and GetToolCount see only the
    // tools present in the bar. Hence the two counts differ by 2: the button and its separator.
    EXPECT_EQ(bar->ButtonCommands(), original);
    EXPECT_TRUE(bar->IsButtonHidden(1));
    EXPECT_TRUE(bar->IsButtonHidden(2));
    EXPECT_EQ(bar->FindTool(second), nullptr);
    EXPECT_EQ(bar->GetToolCount(), original.size() - 2);
    // A command that is not in the bar is reported with false.
    EXPECT_FALSE(bar->HideButton(4711));

    bar->AddButton(4711, 0);
    EXPECT_EQ(bar->CommandToIndex(4711), 0);
    EXPECT_NE(bar->FindTool(4711), nullptr);
    // Removing also takes the command out of the reset state by default, which the reset below
    // relies on. A second removal finds nothing and returns false.
    EXPECT_TRUE(bar->RemoveCommand(original[0]));
    EXPECT_EQ(bar->CommandToIndex(original[0]), -1);
    EXPECT_FALSE(bar->RemoveCommand(original[0]));
    EXPECT_FALSE(bar->RemoveButton(1000));

    // A reset gives the reset state back, without the removed command, then runs the owner's rule.
    int handled = 0;
    // The handler captures locals of this test by reference, so it may be called only while they
    // exist. It is replaced with an empty one further down.
    bar->SetResetHandler([&](CQxToolBarEx& reset) {
        ++handled;
        reset.HideButton(second);
    });
    bar->ResetButtons();
    EXPECT_EQ(handled, 1);
    // The original list without its first command. The added 4711 is missing as well, because
    // adding it did not change the reset state.
    std::vector<int> expected(original.begin() + 1, original.end());
    EXPECT_EQ(bar->ButtonCommands(), expected);
    // Hidden again by the handler, which therefore runs after the buttons are restored; otherwise
    // the reset would have brought the button back.
    EXPECT_EQ(bar->FindTool(second), nullptr);
    EXPECT_EQ(bar->FindTool(4711), nullptr);
    // A command removed without touching the reset state comes back on reset.
    bar->RemoveCommand(original[3], false);
    bar->SetResetHandler({});
    bar->ResetButtons();
    EXPECT_EQ(bar->ButtonCommands(), expected);
}

TEST_F(LayoutFixture, SavedPaneValuesFollowTheDockingState) {
    CQxToolBarEx* bar = AddBar(178, false);
    ASSERT_EQ(bar->SaveState("P/"), 1);
    long value = -1;
    EXPECT_TRUE(Config().Read("/P/QxToolBar-178/BasePane-178/IsVisible", &value));
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(Config().Read("/P/QxToolBar-178/Pane-178/RecentFrameAlignment", &value));
    // The bar is docked at the top, which is saved as 0x2000 even though the pane is hidden.
    EXPECT_EQ(value, 0x2000);
    // Values written by an import decide on loading.
    Config().Write("/P/QxToolBar-178/BasePane-178/IsVisible", 1L);
    Config().Write("/P/QxToolBar-178/Pane-178/RecentFrameAlignment", 0x8000L);
    ASSERT_EQ(bar->LoadState("P/"), 1);
    EXPECT_TRUE(manager.GetPane(bar).IsShown());
    // The written 0x8000 stands for the bottom edge, so loading moves the bar from the top and
    // also shows it.
    EXPECT_EQ(manager.GetPane(bar).dock_direction, wxAUI_DOCK_BOTTOM);
}

// Answers the file question without a window. An empty answer counts as cancelling, and message
// ids are collected in order instead of being shown.
class CancelledPage : public CQxToolBarsCustomizePage {
public:
    using CQxToolBarsCustomizePage::CQxToolBarsCustomizePage;
    wxString answer;
    std::vector<std::uint32_t> messages;

protected:
    wxString ChooseFile(bool) override { return answer; }
    void ShowMessage(std::uint32_t id, bool) override { messages.push_back(id); }
};

TEST_F(LayoutFixture, PageCommandsAndCancelling) {
    AddBar(129, true);
    auto* page = new CancelledPage(frame, this);
    page->OnExportLayout();
    page->OnImportLayout();
    // Cancelling is silent: no message, no workspace save and no temporary settings.
    EXPECT_TRUE(page->messages.empty());
    EXPECT_EQ(workspaceSaves, 0);
    EXPECT_FALSE(Config().HasGroup("/TempQxToolBars"));
    page->answer = wxString(Path("page.qxt"));
    page->OnExportLayout();
    page->OnImportLayout();
    // One message per command, first the export's and then the import's success. With the
    // unreachable path below, the same two commands add 40082 and 40084.
    EXPECT_EQ(page->messages, (std::vector<std::uint32_t>{40081, 40083}));
    page->answer = wxString(Path("missing/page.qxt"));
    page->OnExportLayout();
    page->OnImportLayout();
    EXPECT_EQ(page->messages, (std::vector<std::uint32_t>{40081, 40083, 40082, 40084}));
}

TEST_F(LayoutFixture, DialogListsTheMenuCategoriesAndResetsABar) {
    CQxToolBarEx* bar = AddBar(129, true);
    const std::vector<int> original = bar->ButtonCommands();
    // Passing false keeps the command in the reset state, so the reset at the end can bring it
    // back.
    bar->RemoveCommand(original[0], false);
    wxMenuBar menuBar;
    auto* file = new wxMenu;
    file->Append(30600, "&New");
    file->AppendSeparator();
    auto* recent = new wxMenu;
    recent->Append(30601, "open last");
    file->AppendSubMenu(recent, "&Recent");
    auto* view = new wxMenu;
    view->Append(30801, "Fit all");
    menuBar.Append(file, "&File");
    menuBar.Append(view, "&View");
    // The categories are added before Create, which builds the lists from them.
    auto* dialog = new CQxToolBarsCustomizeDialog(this);
    for (std::size_t i = 0; i < menuBar.GetMenuCount(); ++i) {
        const wxString label = menuBar.GetMenuLabelText(i);
        CQxToolBarsCustomizeDialog::AddMenuCommands(*dialog, *menuBar.GetMenu(i), true, &label, &label);
    }
    // A category named like the new-menu entry is not offered either.
    const wxString newMenu = "New Menu";
    wxMenu extra;
    extra.Append(1234, "x");
    CQxToolBarsCustomizeDialog::AddMenuCommands(*dialog, extra, true, &newMenu, nullptr);
    ASSERT_TRUE(dialog->Create(frame));
    wxListBox* categories = dialog->CategoryList();
    // Two categories for the two menus; the third, named "New Menu", was left out.
    ASSERT_EQ(categories->GetCount(), 2u);
    EXPECT_EQ(categories->GetString(0), "File");
    EXPECT_EQ(categories->GetString(1), "View");
    dialog->ShowCategory(0);
    ASSERT_EQ(dialog->CommandList()->GetCount(), 2u);
    // A command's name joins the menu labels and the item text without mnemonics and spaces.
    // "Recent" and "open last" under "File" give "FileRecentopenLast": a later word gets a
    // capital, while the item's first word keeps its own case. The separator gives no entry.
    EXPECT_EQ(dialog->CommandList()->GetString(0), "FileNew");
    EXPECT_EQ(dialog->CommandList()->GetString(1), "FileRecentopenLast");
    ASSERT_EQ(dialog->ToolBarList()->GetCount(), 1u);
    dialog->ToolBarList()->SetSelection(0);
    dialog->ResetChosenToolBar();
    EXPECT_EQ(bar->ButtonCommands(), original);
    dialog->Close(true);
    simtest::ToolkitSession::Settle();
}

} // namespace

// The key-and-mouse page: its two tabs, the save at the sheet's OK, export and import of
// key-and-mouse files, and the shortcut tab's edits.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KeyMouseBind.h"
#include "simstudio/settings/wx/BindEdit.h"
#include "simstudio/settings/wx/KeyMouseSetting.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"
#include "simstudio/uikit/wx/QxControls.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <functional>
#include <regex>
#include <set>

namespace {

using ShortcutScript = std::function<void(CViewOpeSettingDlg&)>;

// The tab's own code around RunBindingDialog runs unchanged; only the modal loop is replaced. The
// script plays the user's part between the creation of the dialog and its return code.
class ScriptedShortcutSetting : public CShortcutSetting {
public:
    ShortcutScript script;

protected:
    int RunBindingDialog(CViewOpeSettingDlg& dialog) override {
        // The controls have to exist before the script looks them up by id. A failed creation is
        // reported here, but the script still runs.
        EXPECT_TRUE(dialog.CreateDialog());
        if (script) script(dialog);
        // Set by the dialog's OnOK when it accepts the entry. After a refused entry it is still 0,
        // and the tab then leaves its list as it was.
        return dialog.GetReturnCode();
    }
};

// The page with a scripted shortcut tab and file choice.
class ScriptedKeyMouseSetting : public CKeyMouseSetting {
public:
    // The path handed back by each file choice; empty stands for a cancelled choice.
    std::wstring chosen;
    std::vector<bool> asked; // open flag of each file choice
    // Filled when the page builds its tabs and null until then. The notebook is the tab's parent
    // and owns it, so the pointer must not be deleted or used after the page is gone.
    ScriptedShortcutSetting* shortcut = nullptr;

protected:
    CShortcutSetting* MakeShortcutTab() override {
        shortcut = new ScriptedShortcutSetting;
        // Created under the notebook first, since OnInitDialog works on an existing window.
        shortcut->Create(Tabs(), wxID_ANY);
        shortcut->OnInitDialog();
        return shortcut;
    }
    std::wstring ChooseFile(bool open) override {
        // Recorded before the answer, so a cancelled choice leaves its trace too.
        asked.push_back(open);
        return chosen;
    }
};

// The keys of section Common of a settings document's text.
std::set<std::string> CommonKeys(const std::string& text) {
    std::set<std::string> keys;
    const size_t begin = text.find("<Common>"), end = text.find("</Common>");
    // A text without the section gives an empty set, which the export test turns into a failure
    // instead of looping over nothing.
    if (begin == std::string::npos || end == std::string::npos) return keys;
    // The cut ends before the closing tag, so the opening <Common> finds no partner in the pattern
    // below and does not count as a key itself.
    const std::string common = text.substr(begin, end - begin);
    // The back reference demands the same name in both tags, and [^<]* admits only elements
    // without children: "<K0601>81:14</K0601>" yields K0601.
    static const std::regex tag("<([A-Za-z0-9]+)>[^<]*</\\1>");
    for (auto it = std::sregex_iterator(common.begin(), common.end(), tag); it != std::sregex_iterator();
         ++it)
        keys.insert((*it)[1]);
    return keys;
}

// A file that cannot be opened reads as an empty string, so a comparison with its text fails
// instead of the read.
std::string KeyMouseFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fills the binding dialog like a user and presses OK. Command and key are turned into list
// positions through the dialog's own action object, so the tests can name them by value. For an
// existing shortcut the command box is locked and the command argument is ignored, which is why
// the edit test can pass -1.
void ShortcutChoose(CViewOpeSettingDlg& d, int command, int key, bool ctrl) {
    if (d.m_bNew)
        dynamic_cast<CQxComboBox*>(d.FindWindow(1523))->SetSelection(d.m_pAction->OperationIndex(command));
    dynamic_cast<wxChoice*>(d.FindWindow(1964))->SetSelection(d.m_pAction->InputIndex(key));
    dynamic_cast<wxCheckBox*>(d.FindWindow(1520))->SetValue(ctrl);
    d.OnOK();
}

class KeyMouseSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        // A skip in the base set-up returns from the base function alone, so without this check
        // the page would be opened in an environment that was not prepared.
        if (IsSkipped()) return;
        saved = KeyMouseBindTables();
        // The counts in the tests rest on these defaults: six key rows are in use, so row 6 is the
        // first free one, and the view-operation tab lists 14 key bindings.
        bind.KeyDefaults(1, 0, 0);
        bind.MouseDefaults(1, 0, 0);
        UseSettingsFile("keymousesetting", values);
        GetSettingsPageEnv().envFile.bindings = &bind;
        folder = std::filesystem::path(GetSettingsPageEnv().envFile.dataFolder);
        page = Open(new ScriptedKeyMouseSetting);
    }
    void TearDown() override {
        KeyMouseBindTables() = saved;
        SettingsPageFixture::TearDown();
    }
    // A key binding added on the view-operation tab straight into its tables.
    void AddKeyOnTab(int key, int combination, int operation) {
        // Works on a copy of the environment file: the tab writes its tables into the copy, one
        // row is added, and the tab takes the tables back. The dialog is bypassed, and the
        // environment's own file object is not the one that gets edited.
        auto file = std::make_shared<CEnvFile>(GetSettingsPageEnv().envFile);
        page->ViewOpeTab()->StoreBindings(file, false);
        // -1 marks a free row, and the loop stops at the first one so that the key is entered
        // once. With the default keys 'Q' lands in row 6. If no row is free, nothing is added and
        // the counts in the tests show it.
        for (int r = 0; r < 20; ++r)
            if (file->m_keyCode[r] == -1) {
                file->m_keyCode[r] = key;
                // The second index is the modifier combination; 3 is shown as "Ctrl-Shift-Q" in
                // the import test.
                file->m_keyOperation[r][combination] = operation;
                break;
            }
        page->ViewOpeTab()->LoadBindings(file);
    }
    std::wstring PathOf(const char* name) const { return (folder / name).wstring(); }

    // Copy of the tables that KeyMouseBindTables shares across the process. The page's OK writes
    // into them at once, so a later test would otherwise start from this test's bindings.
    KeyMouseTables saved;
    CKeyMouseBind bind{nullptr, nullptr};
    EnvValues values;
    std::filesystem::path folder;
    ScriptedKeyMouseSetting* page = nullptr;
};

} // namespace

TEST_F(KeyMouseSettingFixture, TabsHoldViewOperationsThenShortcutsAndShowOneAtATime) {
    wxNotebook* tabs = page->Tabs();
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_EQ(tabs->GetPage(0), page->ViewOpeTab());
    EXPECT_EQ(tabs->GetPage(1), page->ShortcutTab());
    EXPECT_EQ(tabs->GetPageText(0), "View operations");
    EXPECT_EQ(tabs->GetPageText(1), "Shortcut keys");
    EXPECT_EQ(tabs->GetSelection(), 0);
    // Tab 0 is already selected, so the round starts with 1 and covers the change in both
    // directions.
    for (int tab : {1, 0, 1}) {
        tabs->SetSelection(static_cast<size_t>(tab));
        simtest::ToolkitSession::Settle();
        EXPECT_EQ(page->ViewOpeTab()->IsShown(), tab == 0) << tab;
        EXPECT_EQ(page->ShortcutTab()->IsShown(), tab == 1) << tab;
    }
    // The page's own export and import buttons show; the view-operation tab keeps its pair hidden.
    for (int id : {2289, 2290}) {
        int shown = 0;
        // Counted among the direct children, because FindWindow also searches the tabs and could
        // return the hidden button with the same id.
        for (wxWindow* child : page->GetChildren())
            if (child->GetId() == id && child->IsShown()) ++shown;
        EXPECT_EQ(shown, 1) << id;
        EXPECT_FALSE(page->ViewOpeTab()->FindWindow(id)->IsShown()) << id;
    }
    EXPECT_EQ(page->ShortcutTab()->List()->GetItemCount(), 6) << "table 130's six run controls";
}

TEST_F(KeyMouseSettingFixture, OkSavesBothTabsAndAppliesTheViewBindingsAtOnce) {
    // 'Q' has the code 81 and takes row 6, so combination 1 with operation 14 is written as K0601
    // with the text 81:14.
    AddKeyOnTab('Q', 1, 14);
    // 116 is the code of F5. The plain key is taken by the run command, but with Ctrl it is free,
    // so the dialog accepts command 2.
    page->shortcut->script = [](CViewOpeSettingDlg& d) { ShortcutChoose(d, 2, 116, true); };
    page->shortcut->OnAdd();
    page->OnOK();
    // These are the tables in use, so the new binding works without a restart.
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], 'Q');
    EXPECT_EQ(KeyMouseBindTables().keyOperation[6][1], 14);
    EXPECT_EQ(KeyMouseBindTables().keyCount, 7);
    const std::string text = SettingsText();
    EXPECT_NE(text.find("<K0601>81:14</K0601>"), std::string::npos) << text;
    // 0 says that the set differs from the defaults; an untouched page writes 1, as the export
    // test checks. Both sets were edited here, so both flags are 0.
    EXPECT_NE(text.find("<VCustomDefault>0</VCustomDefault>"), std::string::npos);
    EXPECT_NE(text.find("<SCCustomDefault>0</SCCustomDefault>"), std::string::npos);
    EXPECT_NE(text.find(">116:2<"), std::string::npos) << "Ctrl+F5 single block";
    // The start-up load reads them back.
    CEnvFile again(GetSettingsPageEnv().envFile);
    ASSERT_TRUE(again.LoadKeyMouseBindings());
    EXPECT_EQ(again.m_keyCode[6], 'Q');
    // The map is indexed by key code and then by modifier, with 1 for Ctrl. A missing key makes
    // at() throw and fails the test.
    EXPECT_EQ(again.m_shortcutKeys.at(116)[1], 2);
}

TEST_F(KeyMouseSettingFixture, ExportWritesOnlyTheBindingItemsUnderItsOwnRoot) {
    page->chosen = PathOf("bindings.xml");
    page->OnExport();
    // false is the flag of a choice for saving; the import asks with true.
    EXPECT_EQ(page->asked, std::vector<bool>{false});
    EXPECT_EQ(notes, std::vector<int>{40081});
    const std::string text = KeyMouseFileText(folder / "bindings.xml");
    EXPECT_NE(text.find("<KeyMouse>"), std::string::npos) << text;
    EXPECT_NE(text.find("</KeyMouse>"), std::string::npos);
    static const std::regex binding(
        "K[0-9]{4}|M[0-9]{4}|MOP[0-9]{4}|VCustomDefault|SC[0-9]{4}|SCCustomDefault");
    const std::set<std::string> keys = CommonKeys(text);
    ASSERT_FALSE(keys.empty());
    // A setting of another page that slips into the exported file fails here under its own name.
    for (const std::string& key : keys)
        EXPECT_TRUE(std::regex_match(key, binding)) << key;
    EXPECT_NE(text.find("<VCustomDefault>1</VCustomDefault>"), std::string::npos) << "defaults";
    EXPECT_NE(text.find("<SCCustomDefault>1</SCCustomDefault>"), std::string::npos);
    EXPECT_TRUE(SettingsText().empty()) << "the settings file waits for the sheet's OK";
    // Row 6 is still free in the shared tables, so the export has applied nothing either.
    EXPECT_EQ(KeyMouseBindTables().keyCode[6], -1);
}

TEST_F(KeyMouseSettingFixture, ImportBringsBackWhatTheExportWrote) {
    AddKeyOnTab('Q', 3, 16);
    // Command 0 on F12, code 123, without a modifier becomes the seventh shortcut.
    page->shortcut->script = [](CViewOpeSettingDlg& d) { ShortcutChoose(d, 0, 123, false); };
    page->shortcut->OnAdd();
    // Exporting by path asks for no file, yet the note 40081 still appears; that is why the notes
    // below hold two entries while only one choice was asked.
    ASSERT_TRUE(page->ExportTo(PathOf("mine.xml")));
    // The rows are copied before the defaults overwrite the tab. BuildLists has to come first,
    // since KeyRows takes the key and operation names from those lists.
    const std::vector<ViewOpeSettingModel::Row> keyRows = [&] {
        CViewOpeKeyAction names;
        names.BuildLists();
        return page->ViewOpeTab()->Model().KeyRows(names);
    }();
    const ShortcutKeyMap shortcuts = page->ShortcutTab()->Model().Keys();
    ASSERT_EQ(shortcuts.at(123)[0], 0);

    // Both tabs go back to their defaults first, so the import has to restore the edits and cannot
    // pass by merely leaving them in place.
    page->ViewOpeTab()->OnKeyDefaults();
    page->ShortcutTab()->OnDefault();
    ASSERT_EQ(page->ViewOpeTab()->KeyList()->GetItemCount(), 14);
    page->chosen = PathOf("mine.xml");
    page->OnImport();
    EXPECT_EQ(page->asked, std::vector<bool>{true});
    EXPECT_EQ(notes, (std::vector<int>{40081, 40083}));
    CViewOpeKeyAction names;
    names.BuildLists();
    const auto after = page->ViewOpeTab()->Model().KeyRows(names);
    // Stops the test on different lengths, because the loop reads both vectors by the same index.
    ASSERT_EQ(after.size(), keyRows.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].itemData, keyRows[i].itemData) << i;
        EXPECT_EQ(after[i].input, keyRows[i].input) << i;
    }
    EXPECT_EQ(page->ViewOpeTab()->KeyList()->GetItemText(0, 1), "Ctrl-Shift-Q");
    EXPECT_EQ(page->ShortcutTab()->Model().Keys(), shortcuts);
    EXPECT_EQ(page->ShortcutTab()->List()->GetItemCount(), 7);
}

TEST_F(KeyMouseSettingFixture, FilesThatAreNoKeyMouseFileAreRefused) {
    // One extra key makes 15 rows against 14 by default, so an import that is refused but still
    // resets the tab would be noticed.
    AddKeyOnTab('Q', 0, 16);
    {
        // The inner block closes the stream, so the text is on disk before the import reads it.
        std::ofstream out(folder / "broken.xml", std::ios::binary);
        out << "this is <not xml";
    }
    {
        // The settings file itself: XML under another root, with no binding in it.
        std::ofstream out(folder / "other.xml", std::ios::binary);
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<config>\r\n  <Common>\r\n    "
               "<NcExt>nc</NcExt>\r\n"
               "  </Common>\r\n</config>\r\n";
    }
    // The last name is not created anywhere, which covers a file that cannot be opened at all.
    for (const char* name : {"broken.xml", "other.xml", "missing.xml"}) {
        // Cleared for each name, so the comparison shows exactly one message per refused file.
        errors.clear();
        EXPECT_FALSE(page->ImportFrom(PathOf(name))) << name;
        EXPECT_EQ(errors, std::vector<int>{40084}) << name;
        EXPECT_EQ(page->ViewOpeTab()->KeyList()->GetItemCount(), 15) << name << ": the tabs stay";
        EXPECT_EQ(page->ShortcutTab()->List()->GetItemCount(), 6) << name;
    }
    EXPECT_TRUE(notes.empty());
    // An export into a folder that does not exist fails with its message.
    errors.clear();
    EXPECT_FALSE(page->ExportTo(PathOf("no/such/folder.xml")));
    EXPECT_EQ(errors, std::vector<int>{40082});
    // A cancelled choice does nothing.
    page->chosen.clear();
    page->OnExport();
    page->OnImport();
    // The list holds these two choices alone, because ImportFrom and ExportTo above were given
    // their paths directly.
    EXPECT_EQ(page->asked, (std::vector<bool>{false, true}));
    EXPECT_EQ(errors, std::vector<int>{40082});
}

TEST_F(KeyMouseSettingFixture, ShortcutTabEditsWithTheBindingDialog) {
    ScriptedShortcutSetting* tab = page->shortcut;
    wxListCtrl* list = tab->List();
    ASSERT_EQ(list->GetItemCount(), 6);
    // F5 runs; binding F5 to single block conflicts and keeps the dialog open.
    tab->script = [](CViewOpeSettingDlg& d) {
        EXPECT_EQ(d.GetTitle(), SettingsString(1517));
        EXPECT_FALSE(d.FindWindow(1022)->IsShown());
        EXPECT_FALSE(d.FindWindow(2299)->IsShown());
        // Command 2 on plain F5 meets the run command already bound there. OnOK reports 40079 and
        // does not end the dialog, hence the return code 0 after it.
        ShortcutChoose(d, 2, 116, false);
        EXPECT_EQ(d.GetReturnCode(), 0);
    };
    tab->OnAdd();
    EXPECT_EQ(errors, std::vector<int>{40079});
    EXPECT_EQ(list->GetItemCount(), 6);
    // Edit the first item (F4 is not bound: the first is F5 run) onto Ctrl-F12.
    ASSERT_EQ(list->GetItemText(0, 1), "F5");
    tab->script = [](CViewOpeSettingDlg& d) {
        EXPECT_FALSE(d.m_bNew);
        EXPECT_FALSE(d.FindWindow(1523)->IsEnabled()) << "the command cannot change";
        EXPECT_EQ(dynamic_cast<wxChoice*>(d.FindWindow(1964))->GetStringSelection(), "F5");
        ShortcutChoose(d, -1, 123, true);
        EXPECT_EQ(d.GetReturnCode(), wxID_OK);
    };
    tab->EditShortcut(false, 0);
    // Run was the only command on F5, so the key's whole entry disappears and not just its plain
    // column.
    EXPECT_FALSE(tab->Model().Keys().count(116));
    EXPECT_EQ(tab->Model().Keys().at(123)[1], 1);
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 1), "Ctrl-F12");
    EXPECT_EQ(list->GetItemText(list->GetItemCount() - 1, 0), "Run");
    // Delete the selected item, then the defaults come back.
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tab->OnDelete();
    // The edit moved a binding and kept the count at six; the deletion takes one away.
    EXPECT_EQ(list->GetItemCount(), 5);
    tab->OnDefault();
    EXPECT_EQ(list->GetItemCount(), 6);
    EXPECT_EQ(list->GetItemText(0, 1), "F5");
}

TEST_F(KeyMouseSettingFixture, TheSettingsSheetHoldsThePage) {
    // 827 starts the sheet on the key-and-mouse page, as the check of the active page shows.
    auto* sheet = new CSimSettingsPropSheet(827, frame);
    sheet->InitDialog();
    ASSERT_NE(sheet->m_keyMouseSetting, nullptr);
    EXPECT_EQ(sheet->GetActivePage(), sheet->m_keyMouseSetting);
    EXPECT_NE(sheet->m_keyMouseSetting->ViewOpeTab(), nullptr);
    sheet->Destroy();
    // Destroying a top-level window only queues its deletion, so the pending work is done here,
    // before the tear-down puts the shared tables back.
    simtest::ToolkitSession::Settle();
}

TEST_F(KeyMouseSettingFixture, AnUnreadableSettingsFileLeavesTheRunningShortcuts) {
    // A folder where the settings file should be cannot be read as one.
    std::filesystem::create_directories(std::filesystem::path(CEnvFile(GetSettingsPageEnv().envFile).m_path));
    // In Windows accelerator flags 0x08 is Ctrl, and 0x7B is 123, F12: the first entry is Ctrl-F12
    // for Run. The second is F5, 0x74, with a command that is no run control, so it has to be left
    // out of the list.
    GetSettingsPageEnv().accelerators = {{0x0B, 0x7B, 32832}, {0x03, 0x74, 0xE100}};
    // A second page is needed, because the fixture's own page was opened before the folder and the
    // accelerators were in place.
    auto* other = Open(new ScriptedKeyMouseSetting);
    wxListCtrl* list = other->ShortcutTab()->List();
    ASSERT_EQ(list->GetItemCount(), 1) << "the framework's own key is no run control";
    EXPECT_EQ(list->GetItemText(0, 0), "Run");
    EXPECT_EQ(list->GetItemText(0, 1), "Ctrl-F12");
}

// The add-ins page: one chosen add-in per file operation, the choices handed to the manager and
// saved with the folder, advanced settings and the folder check.
#include "SettingsPageFixture.h"

#include "simstudio/settings/wx/AddInsSetting.h"

#include <wx/filename.h>
#include <wx/listctrl.h>
#include <wx/stdpaths.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class FakeAddInManager : public AddInSelection {
public:
    FakeAddInManager() {
        records = {{L"alpha", L"reads NC", L"NC load", 0x001, 0},
                   {L"beta", L"reads NC too", L"NC load", 0x001, 1},
                   {L"hidden", L"", L"", 0x1000, 0},
                   {L"gamma", L"writes works", L"WRK save", 0x200, 0}};
    }
    void SetAddInsPath(const std::wstring& folder) override { path = folder; }
    void SetSelectedAddIn(unsigned bit, const std::wstring& name) override { chosen[bit] = name; }
    std::wstring GetSelectedAddIn(unsigned bit) override { return chosen.count(bit) ? chosen[bit] : std::wstring(); }
    std::vector<CQxAddInData>* GetAddInRecords() override { return &records; }
    std::wstring GetAddInsPath() override { return path; }
    void ClearSelectedAddIns() override {
        chosen.clear();
        ++clears;
    }
    void RefreshSelection() override { ++refreshes; }
    void ShowAdvanced(long record) override { advanced.push_back(record); }
    std::uint32_t RefusedFolderMessage(const std::wstring& folder) const override {
        const auto it = refusals.find(folder);
        return it == refusals.end() ? 0 : it->second;
    }

    std::vector<CQxAddInData> records;
    std::wstring path = L"/opt/addins";
    std::map<unsigned, std::wstring> chosen;
    int clears = 0;
    int refreshes = 0;
    std::vector<long> advanced;
    std::map<std::wstring, std::uint32_t> refusals; // folders the manager would drop at its next start
};

class AddInsFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("addins", values);
        GetSettingsPageEnv().envFile.addIns = &manager;
        // The per-operation keys live in the edition's section.
        GetSettingsPageEnv().envFile.editionFlags = kEditionKiv;
    }
    static wxTextCtrl* Folder(wxWindow* page) { return dynamic_cast<wxTextCtrl*>(page->FindWindow(1022)); }

    FakeAddInManager manager;
    EnvValues values;
};

TEST_F(AddInsFixture, OneAddInPerOperationReachesTheManagerAndTheFile) {
    CAddInsSetting* page = Open(new CAddInsSetting);
    ASSERT_EQ(page->m_rows.size(), 3u); // the record outside the twelve operations is not shown
    EXPECT_EQ(Folder(page)->GetValue(), "/opt/addins");
    // Ticking alpha unticks beta, which serves the same operation.
    page->OnListClick(0, 0);
    EXPECT_EQ(page->m_rows[0].active, 1);
    EXPECT_EQ(page->m_rows[1].active, 0);
    // gamma ticked and unticked: nothing for its operation.
    page->OnListClick(2, 0);
    page->OnListClick(2, 0);
    // A click in another column ticks nothing.
    page->OnListClick(1, 2);
    page->OnOK();
    EXPECT_EQ(manager.clears, 1);
    EXPECT_EQ(manager.refreshes, 1);
    EXPECT_EQ(manager.chosen.size(), 1u);
    EXPECT_EQ(manager.chosen[0x001], L"alpha");
    EXPECT_EQ(manager.records[0].active, 1);
    EXPECT_EQ(manager.records[1].active, 0);
    EXPECT_EQ(manager.records[3].active, 0);
    EXPECT_EQ(manager.path, L"/opt/addins"); // the folder applies at the next start
    const std::string text = SettingsText();
    EXPECT_NE(text.find("AddInsPath"), std::string::npos) << text;
    EXPECT_NE(text.find("alpha"), std::string::npos) << text;
    EXPECT_EQ(text.find("beta"), std::string::npos) << text;
}

TEST_F(AddInsFixture, EmptyFolderKeepsTheStoredChoicesButChangesTheManagers) {
    CAddInsSetting* first = Open(new CAddInsSetting);
    first->OnOK(); // beta stays chosen and is stored
    ASSERT_NE(SettingsText().find("beta"), std::string::npos);
    CAddInsSetting* page = Open(new CAddInsSetting);
    Folder(page)->ChangeValue("");
    page->OnListClick(0, 0);
    page->OnOK();
    EXPECT_EQ(manager.chosen[0x001], L"alpha");
    const std::string text = SettingsText();
    EXPECT_EQ(text.find("AddInsPath"), std::string::npos) << text;
    EXPECT_NE(text.find("beta"), std::string::npos) << text;
}

TEST_F(AddInsFixture, AdvancedSettingsOpenForTheRowsRecord) {
    bool idle = false;
    GetSettingsPageEnv().isInteractiveIdle = [&idle] { return idle; };
    CAddInsSetting* page = Open(new CAddInsSetting);
    EXPECT_FALSE(page->FindWindow(1140)->IsEnabled());
    page->OnListDblClick(2);
    EXPECT_TRUE(manager.advanced.empty());
    idle = true;
    page->OnListDblClick(2);
    ASSERT_EQ(manager.advanced.size(), 1u);
    EXPECT_EQ(manager.advanced[0], 3); // the hidden record shifts the rows
    page->OnListClick(1, 1);
    EXPECT_TRUE(page->FindWindow(1140)->IsEnabled());
    page->OnListClick(-1, 0);
    EXPECT_FALSE(page->FindWindow(1140)->IsEnabled());
    // The button takes the highlighted row, whether or not the program is idle.
    idle = false;
    auto* list = dynamic_cast<wxListCtrl*>(page->FindWindow(CAddInsSetting::kListId));
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page->OnAdvanced();
    ASSERT_EQ(manager.advanced.size(), 2u);
    EXPECT_EQ(manager.advanced[1], 1);
}

TEST_F(AddInsFixture, RefusedFoldersKeepTheFieldAndWarn) {
    CAddInsSetting* page = Open(new CAddInsSetting);
    EXPECT_FALSE(page->AcceptFolder(L"/no/such/folder/at/all"));
    EXPECT_EQ(errors, std::vector<int>{40092});
    const wxString own = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    EXPECT_FALSE(page->AcceptFolder(own.ToStdWstring()));
    EXPECT_EQ(errors.back(), 40093);
    EXPECT_EQ(Folder(page)->GetValue(), "/opt/addins");
    // An existing folder the manager would not load from (outside the program's add-in folder).
    const std::wstring folder = std::filesystem::temp_directory_path().wstring();
    manager.refusals[folder] = 49601;
    EXPECT_FALSE(page->AcceptFolder(folder));
    EXPECT_EQ(errors.back(), 49601);
    EXPECT_EQ(Folder(page)->GetValue(), "/opt/addins");
    manager.refusals.clear();
    EXPECT_TRUE(page->AcceptFolder(folder));
    EXPECT_EQ(Folder(page)->GetValue(), wxString(folder));
}

TEST_F(AddInsFixture, WithoutManagerThePageIsEmptyAndSavesNothing) {
    GetSettingsPageEnv().envFile.addIns = nullptr;
    CAddInsSetting* page = Open(new CAddInsSetting);
    EXPECT_TRUE(page->m_rows.empty());
    EXPECT_TRUE(Folder(page)->GetValue().empty());
    EXPECT_TRUE(page->OnApply());
    EXPECT_TRUE(SettingsText().empty());
}

} // namespace

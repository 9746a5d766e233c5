// The work recorder's settings page: the kernel's settings shown when it opens, the enabling, the
// loaded-programs list and what OK writes back.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/SimSettingsPropSheet.h"
#include "simstudio/settings/wx/WorkRecorderSetting.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"

#include <string>
#include <vector>

namespace {

// Gives the page a kernel whose getters return preset fields and whose setters add a line of text
// to one list. A test fills the fields, opens the page, works its boxes, radios and list, and
// after OnOK compares the whole list, which checks the values, the order of the calls and that no
// further setter ran. Program names come from two sources that need not agree: those in the
// settings and those loaded. The last test reaches the page through its property sheet instead of
// opening it alone.
class WorkRecorderPageKernel : public KernelCalls {
public:
    QxWorkRecorderSettings settings;
    std::vector<std::wstring> programs;
    std::wstring path;
    std::vector<std::wstring> writes;

    void guiGetWorkRecorderSetting(QxWorkRecorderSettings& out) override { out = settings; }
    void guiWorkRecorderGetExistPrograms(std::vector<std::wstring>& names) override {
        // Names are appended, so whatever the caller already holds in the vector stays in front.
        names.insert(names.end(), programs.begin(), programs.end());
    }
    std::wstring guiGetWorkRecorderDataPath() override { return path; }
    void guiSetWorkRecorderTrigger(int32_t set, int32_t clear) override {
        writes.push_back(L"trigger " + std::to_wstring(set) + L" " + std::to_wstring(clear));
    }
    void guiSetWorkRecorderSubProgram(int32_t mode, const std::vector<std::wstring>* names) override {
        std::wstring entry = L"sub " + std::to_wstring(mode);
        // A null list and an empty one leave the same entry, the mode without names.
        if (names)
            for (const std::wstring& name : *names) entry += L" " + name;
        writes.push_back(entry);
    }
    void guiSetWorkRecorderDataPath(const std::wstring& folder) override { writes.push_back(L"path " + folder); }
};

class WorkRecorderPageFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it touches the page environment.
        if (IsSkipped()) return;
        // Bits 0x1 and 0x2 tick boxes 2582 and 2583; 0x4, the bit of box 2602, starts clear.
        kernel.settings.triggers = 0x3;
        kernel.settings.subprogramMode = 1;
        kernel.settings.subprograms = {L"O200", L"O777"}; // O777 is not loaded
        kernel.programs = {L"MAIN", L"O100", L"O200"};
        kernel.path = L"/srv/records/";
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    static std::wstring Cell(CWorkRecorderSetting* page, long row, long column, std::uint32_t* state = nullptr) {
        // The cell must exist, because the result is dereferenced at once. The check state is
        // handed out when a pointer is given.
        const LISTEXCELLINFO* info = page->List()->GetCellInfo(row, column);
        if (state) *state = info->nCheckState;
        return info->strText;
    }
    static void Choose(wxWindow* page, int id) {
        wxRadioButton* radio = Radio(page, id);
        radio->SetValue(true);
        // SetValue on a wxRadioButton sends no event, so one is built and processed here;
        // otherwise the page's handler would not run and the enabling would not follow.
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }

    WorkRecorderPageKernel kernel;
};

TEST_F(WorkRecorderPageFixture, OpensOnTheKernelsSettingsAndTheLoadedPrograms) {
    CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
    EXPECT_TRUE(Box(page, 2582)->GetValue());
    EXPECT_TRUE(Box(page, 2583)->GetValue());
    EXPECT_FALSE(Box(page, 2602)->GetValue());
    EXPECT_FALSE(Radio(page, 2584)->GetValue());
    EXPECT_TRUE(Radio(page, 2585)->GetValue());
    EXPECT_FALSE(Radio(page, 2586)->GetValue());
    EXPECT_EQ(dynamic_cast<wxTextCtrl*>(page->FindWindow(1022))->GetValue(), "/srv/records/");
    ASSERT_EQ(page->List()->GetItemCount(), 3);
    const wchar_t* names[] = {L"MAIN", L"O100", L"O200"};
    // 0x400 is the state of a ticked row. Of the two names in the settings O200 is loaded and gets
    // the tick, while O777 adds no fourth row.
    const std::uint32_t states[] = {0, 0, 0x400};
    for (long row = 0; row < 3; ++row) {
        // Starts at a value that matches neither expected state, so an unread state cannot pass as
        // unticked.
        std::uint32_t state = 7;
        Cell(page, row, 0, &state);
        EXPECT_EQ(state, states[row]) << row;
        EXPECT_EQ(Cell(page, row, 1), names[row]) << row;
    }
}

TEST_F(WorkRecorderPageFixture, ModesShowTheirRadioAndAnyOtherValueTheListedOne) {
    const struct {
        int32_t mode;
        // Modes 0 and 1 have radios of their own; 2, 5 and -1 all end at 2586.
        int radio;
    } cases[] = {{0, 2584}, {1, 2585}, {2, 2586}, {5, 2586}, {-1, 2586}};
    for (const auto& c : cases) {
        // Set before Open, which is when the page reads the mode.
        kernel.settings.subprogramMode = c.mode;
        CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
        for (int id : {2584, 2585, 2586}) EXPECT_EQ(Radio(page, id)->GetValue(), id == c.radio) << c.mode << " " << id;
        page->Destroy();
    }
}

TEST_F(WorkRecorderPageFixture, EnablingFollowsTheSubprogramEndBoxAndTheListedMode) {
    CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
    for (int id : {2584, 2585, 2586}) EXPECT_TRUE(Radio(page, id)->IsEnabled()) << id;
    EXPECT_EQ(page->List()->m_bReadOnly, 1); // mode 1: the list is drawn disabled
    Choose(page, 2586);
    EXPECT_EQ(page->List()->m_bReadOnly, 0);
    // Unticking 2583 disables all three radios, and the second click brings them back.
    Click(page, 2583);
    for (int id : {2584, 2585, 2586}) EXPECT_FALSE(Radio(page, id)->IsEnabled()) << id;
    Click(page, 2583);
    for (int id : {2584, 2585, 2586}) EXPECT_TRUE(Radio(page, id)->IsEnabled()) << id;
    Choose(page, 2584);
    EXPECT_EQ(page->List()->m_bReadOnly, 1);
}

TEST_F(WorkRecorderPageFixture, OkWritesEverythingAndDropsProgramsThatAreNotLoaded) {
    CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
    // The three clicks turn the triggers from 0x3 into 0x4: both bits set at the start go and the
    // third comes.
    Click(page, 2582);  // off
    Click(page, 2602);  // on
    Click(page, 2583);  // off: the radios go disabled, the chosen mode is still written
    // The handler is called directly, so the tick changes in mode 1 even though the list is
    // read-only there.
    page->OnListClick(0, 0, true);  // MAIN on, though the list is drawn disabled
    page->OnListClick(2, 0, true);  // O200 off
    page->OnListClick(1, 1, true);  // another column toggles nothing
    page->OnListClick(1, 0, false); // nor does a click beside the check box
    page->OnListClick(3, 0, true);  // nor a row that is not there
    std::uint32_t state = 0;
    Cell(page, 0, 0, &state);
    EXPECT_EQ(state, 0x400u);
    dynamic_cast<CQxFilePathEdit*>(page->FindWindow(1022))->SetPathText("/srv/other");
    page->OnOK();
    // The first trigger call clears all three bits (mask 7) and the second sets the wanted ones,
    // so no old bit can remain. MAIN is the one name left: O200 was unticked and O777 is not
    // loaded.
    EXPECT_EQ(kernel.writes,
              (std::vector<std::wstring>{L"trigger 0 7", L"trigger 4 0", L"sub 1 MAIN", L"path /srv/other"}));
}

TEST_F(WorkRecorderPageFixture, AnEmptyFolderLeavesTheKernelsFolder) {
    kernel.path.clear();
    CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
    Choose(page, 2584);
    page->OnOK();
    // No path entry is written for an empty edit. The triggers were not touched and return as 3,
    // and mode 0 still carries the ticked O200.
    EXPECT_EQ(kernel.writes, (std::vector<std::wstring>{L"trigger 0 7", L"trigger 3 0", L"sub 0 O200"}));
}

TEST_F(WorkRecorderPageFixture, BrowseStartsInTheEditsFolderElseInTheProjectsFolder) {
    // The start folder is the project path up to and including its last separator. The second path
    // checks that a backslash counts as one too.
    GetSettingsPageEnv().projectPath = [] { return std::wstring(L"/home/u/jobs/part.prj"); };
    CWorkRecorderSetting* page = Open(new CWorkRecorderSetting);
    EXPECT_EQ(page->BrowseStartFolder(), "/srv/records/");
    dynamic_cast<CQxFilePathEdit*>(page->FindWindow(1022))->SetPathText(wxString());
    EXPECT_EQ(page->BrowseStartFolder(), "/home/u/jobs/");
    GetSettingsPageEnv().projectPath = [] { return std::wstring(L"C:\\jobs\\part.prj"); };
    EXPECT_EQ(page->BrowseStartFolder(), "C:\\jobs\\");
    // Without a function to ask and with an empty edit there is no folder to offer, and the result
    // is empty rather than a failure.
    GetSettingsPageEnv().projectPath = nullptr;
    EXPECT_EQ(page->BrowseStartFolder(), "");
}

TEST_F(WorkRecorderPageFixture, TheSheetHoldsThePageAndCancelWritesNothing) {
    GetSettingsPageEnv().editionFlags = kEditionSolid;
    auto* sheet = new CSimSettingsPropSheet(787, frame);
    // The sheet is not shown in this test, so its initialisation is started by hand.
    sheet->InitDialog();
    ASSERT_NE(sheet->m_workRecorderSetting, nullptr);
    EXPECT_EQ(sheet->GetActivePage(), sheet->m_workRecorderSetting);
    EXPECT_EQ(sheet->m_workRecorderSetting->List()->GetItemCount(), 3);
    // Cancel is delivered as a button event to the sheet's own handler, so no real button has to
    // be pressed.
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(sheet);
    sheet->GetEventHandler()->ProcessEvent(cancel);
    EXPECT_TRUE(kernel.writes.empty());
    sheet->Destroy();
}

} // namespace

// The project page: the project word and master-model files of the kernel's project group, works
// the kernel knows, and the edition rules of its controls.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/PrjSetting.h"

#include <wx/combobox.h>
#include <wx/listctrl.h>

#include <functional>
#include <string>

namespace {

// Works 0, 2 and 5 exist.
class WorkKernel : public KernelCalls {
public:
    long guiGetWorkName(tagGUIPackParams* pack) override {
        const int work = PackIntSlot(*pack, 0);
        if (work != 0 && work != 2 && work != 5) return 0;
        SetPackSlotText(pack->szText[0], 256, L"work" + std::to_wstring(work));
        return 1;
    }
};

tagGUIPackParams ProjectPack(uint32_t word) {
    tagGUIPackParams pack{};
    PackIntSlot(pack, 0) = static_cast<int32_t>(word);
    SetPackSlotText(pack.szPath[0], 260, L"/m/zero.stl");
    SetPackSlotText(pack.szPath[1], 260, L"/m/one.stl"); // work 1 is unknown
    SetPackSlotText(pack.szPath[5], 260, L"/m/five.stl");
    SetPackSlotText(pack.szPath[8], 260, L"/m/machine.msf");
    return pack;
}

class PrjSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    static std::wstring Path(const tagGUIPackParams& pack, int slot) { return PackSlotText(pack.szPath[slot], 260); }

    WorkKernel kernel;
};

TEST_F(PrjSettingFixture, FilesOfKnownWorksRoundTrip) {
    CPrjSetting* page = OpenLoaded<CPrjSetting>(ProjectPack(0x004 | 0x020));
    ASSERT_EQ(page->m_files.size(), 2u);
    EXPECT_EQ(page->m_files[1].name, L"work5");
    auto* works = dynamic_cast<wxComboBox*>(page->FindWindow(2419));
    ASSERT_NE(works, nullptr);
    EXPECT_EQ(works->GetCount(), 3u);
    EXPECT_TRUE(page->FindWindow(CPrjSetting::kListId)->IsEnabled());
    page->OnOK();
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(PackIntSlot(out, 0), 0x004 | 0x020);
    EXPECT_EQ(PackIntSlot(out, 1), -1);
    EXPECT_EQ(Path(out, 0), L"/m/zero.stl");
    EXPECT_EQ(Path(out, 1), L"");
    EXPECT_EQ(Path(out, 5), L"/m/five.stl");
    EXPECT_EQ(Path(out, 8), L"/m/machine.msf");
}

TEST_F(PrjSettingFixture, EachControlSetsItsOwnBit) {
    struct Case {
        const char* what;
        std::function<void(wxWindow*)> change;
        uint32_t word;
    };
    const Case cases[] = {
        {"none", [](wxWindow* p) { Radio(p, 1257)->SetValue(true); }, 0x001},
        {"last", [](wxWindow* p) { Radio(p, 1258)->SetValue(true); }, 0x002},
        {"listed", [](wxWindow*) {}, 0x004},
        {"last NC data", [](wxWindow* p) { Box(p, 1260)->SetValue(true); }, 0x00C},
        {"read-only", [](wxWindow* p) { Box(p, 1261)->SetValue(true); }, 0x014},
        {"machine model", [](wxWindow* p) { Box(p, 1262)->SetValue(true); }, 0x024},
        {"five-axis clear", [](wxWindow* p) { Box(p, 1263)->SetValue(true); }, 0x044},
        {"DXF at start", [](wxWindow* p) { Box(p, 1264)->SetValue(true); }, 0x084},
        {"camera positions", [](wxWindow* p) { Box(p, 2212)->SetValue(true); }, 0x104},
    };
    for (const Case& c : cases) {
        CPrjSetting* page = OpenLoaded<CPrjSetting>(ProjectPack(0x004));
        c.change(page);
        page->OnOK();
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(Stored(*page), 0)), c.word) << c.what;
        // Only listed master models keep their files.
        EXPECT_EQ(page->m_files.empty(), (c.word & 0x004) == 0) << c.what;
        page->Destroy();
    }
}

TEST_F(PrjSettingFixture, ChoosingAFileForAWorkReplacesItsRecord) {
    CPrjSetting* page = OpenLoaded<CPrjSetting>(ProjectPack(0x004));
    auto* works = dynamic_cast<wxComboBox*>(page->FindWindow(2419));
    works->SetSelection(0); // work 0 has a file
    page->SetMasterModelOfSelectedWork(L"/m/new0.stl");
    works->SetSelection(1); // work 2 has none
    page->SetMasterModelOfSelectedWork(L"/m/two.stl");
    page->SetMasterModelOfSelectedWork(L""); // a cancelled dialog
    ASSERT_EQ(page->m_files.size(), 3u);
    EXPECT_EQ(page->m_files[0].path, L"/m/new0.stl");
    EXPECT_EQ(page->m_files[2].work, 2);
    EXPECT_EQ(page->m_files[2].name, L"work2");
    page->SetMasterModelOfRow(1, L"/m/five2.stl");
    page->SetMasterModelOfRow(6, L"/m/none.stl"); // a row without record
    page->OnListDblClick(7);
    auto* list = dynamic_cast<wxListCtrl*>(page->FindWindow(CPrjSetting::kListId));
    EXPECT_EQ(list->GetItemCount(), 8);
    list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    page->OnRemoveRow();
    ASSERT_EQ(page->m_files.size(), 2u);
    EXPECT_EQ(page->m_files[0].path, L"/m/five2.stl");
    // Cut to the kernel's 259 UTF-16 units a path would name another file: it is not taken.
    const std::wstring over = std::wstring(258, L'x') + L"\U0001F600", longest = std::wstring(259, L'x');
    page->SetMasterModelOfRow(1, over);
    works->SetSelection(1);
    page->SetMasterModelOfSelectedWork(over);
    page->SetMachineModelFile(longest);
    page->SetMachineModelFile(over);
    page->OnOK();
    const tagGUIPackParams out = Stored(*page);
    EXPECT_EQ(Path(out, 0), L"");
    EXPECT_EQ(Path(out, 2), L"/m/two.stl");
    EXPECT_EQ(Path(out, 5), L"/m/five2.stl");
    EXPECT_EQ(Path(out, 8), longest);
}

TEST_F(PrjSettingFixture, EditionsDisableTheirControls) {
    GetSettingsPageEnv().editionFlags = kEditionTool;
    CPrjSetting* tool = OpenLoaded<CPrjSetting>(ProjectPack(0x004 | 0x020));
    EXPECT_FALSE(tool->FindWindow(1259)->IsEnabled());
    EXPECT_FALSE(tool->FindWindow(CPrjSetting::kListId)->IsEnabled());
    EXPECT_TRUE(tool->FindWindow(1023)->IsEnabled());
    GetSettingsPageEnv().editionFlags = kEditionSolid;
    CPrjSetting* solid = OpenLoaded<CPrjSetting>(ProjectPack(0x004 | 0x020));
    EXPECT_TRUE(solid->FindWindow(CPrjSetting::kListId)->IsEnabled());
    EXPECT_FALSE(solid->FindWindow(1023)->IsEnabled());
    EXPECT_FALSE(solid->FindWindow(1476)->IsEnabled());
    GetSettingsPageEnv().editionFlags = 0;
    CPrjSetting* standard = OpenLoaded<CPrjSetting>(ProjectPack(0x001));
    EXPECT_FALSE(standard->FindWindow(CPrjSetting::kListId)->IsEnabled());
    EXPECT_FALSE(standard->FindWindow(1023)->IsEnabled());
    Click(standard, 1262);
    EXPECT_TRUE(standard->FindWindow(1023)->IsEnabled());
    Radio(standard, 1259)->SetValue(true);
    standard->OnMasterMode(1259);
    EXPECT_TRUE(standard->FindWindow(CPrjSetting::kListId)->IsEnabled());
}

} // namespace

// The status items page: a tab per channel over the kernel's sets, the lists and buttons of a tab,
// the macro dialog through the page environment, and the sets sent at OK.
#include "SettingsPageFixture.h"

#include "nckernel/GuiStatus.h"
#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/StatSetting.h"

#include <wx/listctrl.h>
#include <wx/notebook.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// Plays the kernel for the status items page and records the sets that the page sends back at OK.
// The fixture puts this kernel into the page environment, and OpenWithMachine then opens the page
// with or without the flag for a loaded machine definition. The page asks for the channel count,
// fills a tab per channel from guiGetStatSetting and returns the sets through guiSetStatSetting.
// The tests move items between a tab's lists by selecting a row and sending the button's command
// id.
class StatKernel : public KernelCalls {
public:
    StatKernel() {
        for (int i = 0; i < 70; ++i)
            labels[i] = L"item" + std::to_wstring(i);
    }
    long guiGetChCount() override { return channels; }
    void guiGetStatSetting(long, tagStatSettingItems* items) override {
        for (int i = 0; i < 70; ++i) {
            tagStatSettingItem& item = items->items[i];
            item.index = i;
            // Items 0 to 39 keep their index as id, while the later ones start at 100: item 40
            // gets 60 + 40 = 100 and item 69 gets 129.
            item.id = static_cast<int16_t>(i < 40 ? i : 60 + i);
            item.editable = i == 38 || i == 39 ? 0 : 1;
            item.position = i < 2 ? i : -1;
            item.defaultPosition = i < 2 ? i : -1;
            // The items only point at the text, so the strings are kept in the kernel object and
            // are not changed after its constructor.
            item.label = labels[i].c_str();
            item.defaultLabel = labels[i].c_str();
        }
        std::wcscpy(items->prefix, L"#");
    }
    void guiSetStatSetting(long channel, const tagStatSettingItems* items) override {
        sent.push_back(channel);
        // Each call overwrites the one before, so after OK this holds the set of the last channel
        // sent.
        last = *items;
    }
    long channels = 2;
    std::wstring labels[70];
    std::vector<long> sent;
    tagStatSettingItems last;
};

class StatSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    CStatSetting* OpenWithMachine(bool loaded) {
        tagGUIPackParams pack{};
        // The first integer slot of the pack tells the page whether a machine definition is
        // loaded.
        PackIntSlot(pack, 0) = loaded ? 1 : 0;
        return OpenLoaded<CStatSetting>(pack);
    }
    StatKernel kernel;
};

TEST_F(StatSettingFixture, TabsListsAndOk) {
    // Stands in for the macro number dialog. It is handed the two macro choices on offer and
    // answers 500, which the list then shows behind the kernel's prefix as "#500".
    GetSettingsPageEnv().askMacroNumber = [](wxWindow*, const std::vector<std::pair<uint16_t, std::wstring>>& shown) {
        EXPECT_EQ(shown.size(), 2u);
        return std::wstring(L"500");
    };
    CStatSetting* page = OpenWithMachine(true);
    ASSERT_EQ(page->TabCount(), 2);
    EXPECT_EQ(page->Tabs()->GetPageText(1), "CH2");
    CStatSettingTab* tab = page->Tab(0);
    wxListCtrl* shown = tab->List(2147);
    wxListCtrl* free = tab->List(2148);
    EXPECT_EQ(shown->GetItemCount(), 2);
    EXPECT_EQ(shown->GetItemText(1), "item1");
    // Of the 40 items with low ids, two are already shown and two are not editable, which leaves
    // 36. The 30 items from id 100 up fill the other list.
    EXPECT_EQ(tab->List(2146)->GetItemCount(), 36);
    EXPECT_EQ(free->GetItemCount(), 30);
    EXPECT_TRUE(free->IsEnabled());

    free->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    tab->OnCommand(2154);
    EXPECT_EQ(shown->GetItemCount(), 3);
    EXPECT_EQ(shown->GetItemText(2), "#500");
    // The slot is taken on every tab.
    EXPECT_EQ(free->GetItemCount(), 29);
    EXPECT_EQ(page->Tab(1)->List(2148)->GetItemCount(), 29);

    shown->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    // This command moves the selected row up by one, from 2 to 1, and the selection must travel
    // with it so that the button can be pressed again.
    tab->OnCommand(1062);
    EXPECT_EQ(shown->GetItemText(1), "#500");
    EXPECT_EQ(shown->GetItemState(1, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    page->OnOK();
    EXPECT_EQ(kernel.sent, (std::vector<long>{0, 1}));
    EXPECT_EQ(kernel.last.items[1].position, 1); // the second tab's set came last, unchanged
    // Item 40 is the first macro slot. Using it on the first tab takes it from the second tab's
    // list, yet gives it no position in the second tab's set.
    EXPECT_EQ(kernel.last.items[40].position, -1);
}

TEST_F(StatSettingFixture, WithoutAMachineDefinitionNoMacroVariables) {
    // An answer is ready here as well, so it is the missing machine definition that disables the
    // list and its button.
    GetSettingsPageEnv().askMacroNumber = [](wxWindow*, const std::vector<std::pair<uint16_t, std::wstring>>&) {
        return std::wstring(L"1");
    };
    CStatSetting* page = OpenWithMachine(false);
    ASSERT_EQ(page->TabCount(), 2);
    for (int i = 0; i < page->TabCount(); ++i) {
        EXPECT_FALSE(page->Tab(i)->List(2148)->IsEnabled());
        EXPECT_FALSE(page->Tab(i)->FindWindow(2154)->IsEnabled());
    }
    kernel.channels = 9;
    CStatSetting* many = OpenWithMachine(true);
    // Nine channels still give five tabs, which is the page's upper limit.
    EXPECT_EQ(many->TabCount(), 5);
}

} // namespace

// The messages page: levels sent to the kernel and the settings file only when changed, the
// category filter and the option bits of the message group.
#include "SettingsPageFixture.h"

#include "simstudio/settings/KernelCalls.h"
#include "simstudio/settings/wx/MessSetting.h"
#include "simstudio/uikit/wx/QxListCtrlEx.h"
#include "simstudio/uikit/wx/QxListEditors.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Four configurable messages: 101 and 103 of category 1, 102 and 104 of category 2.
class MessageKernel : public KernelCalls {
public:
    MessageKernel() {
        // Each record holds number, current level, default level and category. The levels are 0
        // not reported, 1 warning and 2 alarm, so 102 and 104 start away from their defaults. The
        // texts stand at the same index as their records.
        attrs = {{101, 2, 2, 1}, {102, 1, 2, 2}, {103, 0, 0, 1}, {104, 2, 1, 2}};
        texts = {L"m101", L"m102", L"m103", L"m104"};
    }
    long guiGetVariableMessAttrCount() override { return static_cast<long>(attrs.size()); }
    long guiGetVariableMessAttr(MessAttr* records, long capacity) override {
        // Bounded by the caller's capacity as well as by the own count; records past the last
        // message stay as the caller left them.
        for (long i = 0; i < capacity && i < static_cast<long>(attrs.size()); ++i)
            records[i] = attrs[static_cast<std::size_t>(i)];
        return 0;
    }
    // Chooses the messages that the two row calls below refer to. Category 0 lists everything;
    // category 2 gives the indexes 1 and 3, so row 1 is then message 104. Before the first call
    // the list is empty and those calls return -1.
    long guiSetShowMessCategory(long category) override {
        listed.clear();
        for (std::size_t i = 0; i < attrs.size(); ++i)
            if (category == 0 || attrs[i].category == category) listed.push_back(i);
        return static_cast<long>(listed.size());
    }
    // The row counts within the chosen category and is no message number. The pointer stays good
    // for the kernel's life, since the texts are not changed after construction.
    long guiGetMessageAttrStr(long row, const wchar_t** text) override {
        if (row < 0 || row >= static_cast<long>(listed.size())) return -1;
        *text = texts[listed[static_cast<std::size_t>(row)]].c_str();
        return 0;
    }
    long guiGetMessageAttrInfoStr(long row, const wchar_t** text) override {
        if (row < 0 || row >= static_cast<long>(listed.size())) return -1;
        // Kept in a member because the caller receives a pointer into it; the pointer holds until
        // the next call.
        info = L"about " + texts[listed[static_cast<std::size_t>(row)]];
        *text = info.c_str();
        return 0;
    }
    // Only recorded, in the order of arrival. The records keep their old level, so the tests see
    // what the page sends and not an echo of it.
    long guiSetMessCurSetting(long number, long level) override {
        sets.emplace_back(number, level);
        return 0;
    }
    std::vector<MessAttr> attrs;
    std::vector<std::wstring> texts;
    std::vector<std::size_t> listed;
    std::wstring info;
    std::vector<std::pair<long, long>> sets;
};

class MessSettingFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        UseSettingsFile("messsetting", values);
        // Set before a page is opened, because the page takes its message list from this kernel.
        GetSettingsPageEnv().envFile.kernel = &kernel;
    }
    static CQxListCtrlEx* List(wxWindow* page) {
        return dynamic_cast<CQxListCtrlEx*>(page->FindWindow(CMessSetting::kListId));
    }
    // The texts run against the levels: 20250 is alarm (2), 20251 warning (1) and 20252 not
    // reported (0).
    static wxString Level(int id) { return SettingsString(id); }

    MessageKernel kernel;
    EnvValues values;
};

TEST_F(MessSettingFixture, OnlyChangedLevelsReachTheKernelAndTheFile) {
    CMessSetting* page = Open(new CMessSetting);
    ASSERT_EQ(List(page)->GetItemCount(), 4);
    // 102: warning -> not reported (default alarm): sent and kept in the file.
    page->OnListEndEdit(1, 1, Level(20252));
    // 104: alarm -> warning, its default: sent, and its key removed.
    page->OnListEndEdit(3, 1, Level(20251));
    // 101: changed and changed back: nothing.
    page->OnListEndEdit(0, 1, Level(20252));
    page->OnListEndEdit(0, 1, Level(20250));
    // Another column is no level edit.
    page->OnListEndEdit(2, 0, Level(20250));
    page->OnOK();
    // The two real changes in table order; 101 was changed back before OK and is not sent.
    const std::vector<std::pair<long, long>> expected{{102, 0}, {104, 1}};
    EXPECT_EQ(kernel.sets, expected);
    const std::string text = SettingsText();
    // The file holds only levels that differ from the default: 102 is now 0 against 2, while 104
    // has reached its default 1.
    EXPECT_NE(text.find("MessAttr102"), std::string::npos) << text;
    EXPECT_EQ(text.find("MessAttr104"), std::string::npos) << text;
    EXPECT_EQ(text.find("MessAttr101"), std::string::npos) << text;
    EXPECT_EQ(text.find("MessAttr103"), std::string::npos) << text;
}

TEST_F(MessSettingFixture, CellsShowLevelsAndMarkChangedOnes) {
    CMessSetting* page = Open(new CMessSetting);
    CQxListCtrlEx* list = List(page);
    // 102: current warning, default alarm.
    EXPECT_EQ(list->GetCellInfo(1, 0)->strText, L"m102");
    // Bold marks a message whose current level is not its default; the third column then names
    // that default and is empty otherwise.
    EXPECT_TRUE(list->GetCellInfo(1, 0)->bBold);
    EXPECT_EQ(wxString(list->GetCellInfo(1, 1)->strText), Level(20251));
    EXPECT_EQ(list->GetCellInfo(1, 1)->nKind, LISTEX_CELL_DROPLIST);
    EXPECT_EQ(wxString(list->GetCellInfo(1, 2)->strText), Level(20250));
    // 101 unchanged: default column empty, not bold.
    EXPECT_FALSE(list->GetCellInfo(0, 0)->bBold);
    EXPECT_TRUE(list->GetCellInfo(0, 2)->strText.empty());
    // A level text that is none of the three sets the alarm level.
    page->OnListEndEdit(2, 1, "whatever");
    EXPECT_EQ(wxString(list->GetCellInfo(2, 1)->strText), Level(20250));
    // Defaults: every level back to its default.
    page->OnDefaults();
    for (long row = 0; row < 4; ++row)
        EXPECT_TRUE(list->GetCellInfo(row, 2)->strText.empty()) << row;
    page->OnOK();
    // The defaults raise 102 from 1 to 2 and lower 104 from 2 to 1. Message 103 went from 0 to 2
    // and back to 0, so it ends unchanged and is not sent.
    const std::vector<std::pair<long, long>> expected{{102, 2}, {104, 1}};
    EXPECT_EQ(kernel.sets, expected);
}

TEST_F(MessSettingFixture, CategoryShowsItsMessagesInTableOrder) {
    CMessSetting* page = Open(new CMessSetting);
    auto* combo = dynamic_cast<wxComboBox*>(page->FindWindow(1973));
    ASSERT_NE(combo, nullptr);
    combo->SetSelection(2);
    // SetSelection sends no event, so the filter is applied by hand. Index 2 of the box gives
    // category 2.
    page->OnCategory();
    CQxListCtrlEx* list = List(page);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetCellInfo(0, 0)->strText, L"m102");
    EXPECT_EQ(list->GetCellInfo(1, 0)->strText, L"m104");
    // Row 1 of category 2 is message 104: its edit changes 104.
    page->OnListEndEdit(1, 1, Level(20252));
    page->OnItemSelected(1);
    EXPECT_EQ(page->FindWindow(1891)->GetLabel(), "about m104");
    page->OnOK();
    const std::vector<std::pair<long, long>> expected{{104, 0}};
    EXPECT_EQ(kernel.sets, expected);
}

TEST_F(MessSettingFixture, LevelCellsOpenOnlyWhileIdle) {
    bool idle = false;
    // The state is read through a reference at each question, so the same open page reacts when it
    // changes.
    GetSettingsPageEnv().isInteractiveIdle = [&idle] { return idle; };
    CMessSetting* page = Open(new CMessSetting);
    EXPECT_EQ(page->OnListMayEdit(), 0);
    EXPECT_FALSE(page->BeginLevelEdit(0));
    idle = true;
    EXPECT_EQ(page->OnListMayEdit(), 1);
    EXPECT_TRUE(page->BeginLevelEdit(0));
    // Row 9 does not exist, so it is refused even while idle.
    EXPECT_FALSE(page->BeginLevelEdit(9));
}

TEST_F(MessSettingFixture, TheLevelDropDownOffersTheThreeLevelsAndSetsTheChosenOne) {
    GetSettingsPageEnv().isInteractiveIdle = [] { return true; };
    CMessSetting* page = Open(new CMessSetting);
    CQxListCtrlEx* list = List(page);
    // Hands the key straight to the window's handler, so the result does not depend on the
    // keyboard focus.
    const auto key = [](wxWindow* window, int code) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = code;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    };
    // 102 is a warning: the drop-down opens on that level.
    ASSERT_TRUE(page->BeginLevelEdit(1));
    wxComboBox* combo = list->GetComboCtrl();
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3u);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(combo->GetString(i), Level(20250 + static_cast<int>(i)));
    // The entries go alarm, warning, not reported, so an entry's index is 2 minus its level:
    // warning, 1, stands at index 1.
    EXPECT_EQ(combo->GetSelection(), 1);
    // Escape keeps the level.
    key(combo, WXK_ESCAPE);
    EXPECT_EQ(list->GetCellInfo(1, 1)->strText, Level(20251).ToStdWstring());
    ASSERT_TRUE(page->BeginLevelEdit(1));
    // Escape has closed the first editor, so the control has to be fetched again after the second
    // start.
    combo = list->GetComboCtrl();
    combo->SetSelection(2);
    // Return takes over index 2, not reported, which OK sends as level 0. The null control
    // afterwards shows that the editor is closed.
    key(combo, WXK_RETURN);
    EXPECT_EQ(list->GetComboCtrl(), nullptr);
    EXPECT_EQ(list->GetCellInfo(1, 1)->strText, Level(20252).ToStdWstring());
    page->OnOK();
    EXPECT_EQ(kernel.sets, (std::vector<std::pair<long, long>>{{102, 0}}));
}

TEST_F(MessSettingFixture, OptionBitsTravelInTheMessageGroupAndTheFile) {
    struct Case {
        int box;
        uint32_t bit;
    };
    const Case cases[] = {{1131, 0x01}, {1132, 0x02}, {2554, 0x04}, {2555, 0x08}, {2556, 0x10}};
    for (const Case& c : cases) {
        auto* page = new CMessSetting;
        tagGUIPackParams in{};
        PackIntSlot(in, 0) = 0x1F;
        // Loaded before the page is opened, so its boxes come up with these bits.
        page->LoadFromPack(in);
        Open(page);
        EXPECT_TRUE(Box(page, c.box)->GetValue()) << c.box;
        Box(page, c.box)->SetValue(false);
        page->OnOK();
        const tagGUIPackParams out = Stored(*page);
        // The cleared bit alone is missing: box 2554 turns 0x1F into 0x1B.
        EXPECT_EQ(static_cast<uint32_t>(PackIntSlot(out, 0)), 0x1Fu & ~c.bit) << c.box;
        // The input left this slot at 0, so the page fills it itself, with the same 0x1F whichever
        // box was cleared.
        EXPECT_EQ(PackIntSlot(out, 1), 0x1F) << c.box;
        const std::string text = SettingsText();
        // Of the options only the tool number is followed into the file: it reads 0 in the round
        // that clears bit 0x04 and 1 in the other four.
        const bool toolNumberOff = c.bit == 0x04;
        EXPECT_NE(text.find(toolNumberOff ? "MessageOptionToolNumber>0<" : "MessageOptionToolNumber>1<"),
                  std::string::npos)
            << text;
        page->Destroy();
    }
}

} // namespace

// The feed-optimisation sheet, its condition pages and the load-analysis page over a recording kernel.
#include "SettingsPageFixture.h"

#include "simstudio/settings/OptimCalls.h"
#include "simstudio/settings/wx/LoadAnalysis.h"
#include "simstudio/settings/wx/OptimPropSheet.h"
#include "simstudio/settings/wx/OptimSetting.h"
#include "simstudiores/StringTable.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/treectrl.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

wxString OptText(int id) {
    const std::string_view text = simstudiores::LoadString(static_cast<std::uint32_t>(id));
    // The text is a view with its own length, so the size is passed on and no terminator is relied
    // on.
    return wxString::FromUTF8(text.data(), text.size());
}

// One tool as the kernel reports it. The flag analysed decides in which of the two lists the tool
// starts; mill is told only through guiGetCurToolIsMill.
struct OptTool {
    long number;
    int image;
    std::u16string label;
    int16_t analysed;
    bool mill;
};

// Answers from values the test has set and notes the traffic. The settings calls and the change of
// the current tool go into one list of names, so a test can compare their order and see what was
// left out; the load flags of tools are kept apart.
class OptimRecordingKernel : public OptimCalls {
public:
    std::map<long, tagGUIPackParams> groups;   // what guiGetSimSetting answers
    std::set<long> changedGroups;              // groups whose store reports a change
    std::vector<std::pair<long, tagGUIPackParams>> stored;
    // Slot 0 carries the switches of the load page, slot 1 the number of channels.
    tagGUIPackParams loadSettings{};
    bool loadChanged = false;
    std::vector<tagGUIPackParams> loadStored;
    std::vector<std::string> calls;
    // The answer to parameter field 41. At 0 the load page hides its feed-optimisation controls
    // 2018 and 2027.
    long sorbane = 0;
    std::map<long, std::vector<OptTool>> tools;
    std::set<long> refusedPerRevolution; // tool numbers refused while the load is per revolution
    // Channel, tool number and flag, with 1 for a tool that is to be analysed.
    std::vector<std::tuple<long, long, int>> loadTools;
    long current = -1;
    bool noCurrentTool = false;

    long guiGetSimSetting(long group, tagGUIPackParams* pack) override {
        calls.push_back("get" + std::to_string(group));
        // A group the test has not set leaves the pack as the caller prepared it. The count also
        // keeps the lookup from adding an empty group to the map.
        if (groups.count(group)) std::memcpy(pack, &groups[group], sizeof(tagGUIPackParams));
        return 0;
    }
    long guiSetSimSetting(long group, tagGUIPackParams* pack, uint8_t) override {
        calls.push_back("set" + std::to_string(group));
        // Copied before the flag below is overwritten, so the record shows what the sheet sent.
        // For group 16 bFlag[1] is itself a value that the tests compare.
        stored.emplace_back(group, *pack);
        // The same pack carries the answer back: bFlag[1] now says whether the store changed
        // anything.
        pack->bFlag[1] = changedGroups.count(group) ? 1 : 0;
        return 0;
    }
    long guiGetLoadSetting(tagGUIPackParams* pack) override {
        calls.push_back("getLoad");
        std::memcpy(pack, &loadSettings, sizeof(tagGUIPackParams));
        return 0;
    }
    long guiSetLoadSetting(tagGUIPackParams* pack) override {
        calls.push_back("setLoad");
        // As with the groups, the copy is taken before the answer goes into the pack.
        loadStored.push_back(*pack);
        pack->bFlag[1] = loadChanged ? 1 : 0;
        return 0;
    }
    void guiSetOptOnOff() override { calls.push_back("onOff"); }
    long guiGetParamFieldU(long field) override { return field == 41 ? sorbane : 0; }
    // Walks the tools of a channel with one cursor: mode 1 goes to the first tool, mode 2 to the
    // next, and another mode stays where it is. With three tools, one call in mode 1 and two in
    // mode 2 return 1 and the following one returns 0. The cursor is shared by the channels, so a
    // walk has to start with mode 1.
    long guiGetToolInfoLoad(long channel, wchar_t mode, long, tagGUIPackParams* pack) override {
        // A channel without tools gets an empty list here and ends its walk at once.
        auto& list = tools[channel];
        if (mode == 1) m_cursor = 0;
        else if (mode == 2) ++m_cursor;
        if (m_cursor < 0 || m_cursor >= static_cast<long>(list.size())) return 0;
        const OptTool& t = list[static_cast<std::size_t>(m_cursor)];
        PackIntSlot(*pack, 0) = static_cast<int32_t>(t.number);
        PackIntSlot(*pack, 1) = t.image;
        std::copy(t.label.begin(), t.label.end(), pack->szText[0]);
        pack->bFlag[0] = t.analysed;
        return 1;
    }
    long guiSetLoadTool(long channel, long tool, wchar_t flag) override {
        loadTools.emplace_back(channel, tool, static_cast<int>(flag));
        return 0;
    }
    // Refuses, with 0, a tool of the refused set, and only while the load is per revolution; per
    // time everything is allowed.
    long guiCheckEnableLoad(long, long tool, wchar_t perRevolution) override {
        return perRevolution != 0 && refusedPerRevolution.count(tool) ? 0 : 1;
    }
    long guiSetNextToolItem(long channel, long mode, long number, const wchar_t*) override {
        // Written as channel, mode and number: "next0:3:6" is tool 6 of channel 0 in mode 3.
        calls.push_back("next" + std::to_string(channel) + ":" + std::to_string(mode) + ":" + std::to_string(number));
        current = number;
        return 0;
    }
    // Looks for the tool made current by guiSetNextToolItem in all channels. Without a match the
    // caller's value stays untouched; -1 stands for a kernel that has no current tool.
    long guiGetCurToolIsMill(int16_t* isMill) override {
        if (noCurrentTool) return -1;
        for (const auto& [channel, list] : tools)
            for (const OptTool& t : list)
                if (t.number == current) *isMill = t.mill ? 1 : 0;
        return 0;
    }

    // The first store of the group, or null if it was not stored. The pointer leads into a growing
    // vector, so it must not be kept across another store.
    const tagGUIPackParams* Stored(long group) const {
        for (const auto& [g, pack] : stored)
            if (g == group) return &pack;
        return nullptr;
    }

private:
    long m_cursor = -1;
};

class OptimSheetFixture : public SettingsPageFixture {
protected:
    void SetUp() override {
        SettingsPageFixture::SetUp();
        if (IsSkipped()) return;
        // The texts expected from the pages, such as "2.500", have this many decimals.
        GetSettingsPageEnv().decimals = 3;
        // Takes the place of the question box, which would wait for a user. The function holds a
        // pointer to the fixture, so it has to be removed before the fixture goes.
        SetOptimQuestion([this](wxWindow*, int id) {
            questions.push_back(id);
            return answer;
        });
    }
    void TearDown() override {
        SetOptimQuestion(nullptr);
        // Null when a test has destroyed its sheet itself; those tests reset the pointer so that
        // the sheet is not destroyed twice.
        if (sheet) sheet->Destroy();
        SettingsPageFixture::TearDown();
    }
    // The order matters: the edition is known before the sheet is built, and the groups are loaded
    // before InitDialog creates the first page, which then shows the loaded values. A sheet from
    // an earlier call has to be destroyed before, since its pointer is overwritten.
    COptimPropSheet* Open(uint32_t edition, int startPage = 0) {
        GetSettingsPageEnv().editionFlags = edition;
        sheet = new COptimPropSheet(startPage, frame, kernel, edition);
        LoadOptimSheet(*sheet, kernel, edition);
        sheet->InitDialog();
        return sheet;
    }
    // Makes the page the active one. A page gets its controls when it is first shown, so this has
    // to come before a test touches them.
    template <class Page>
    Page& Show(Page& page) {
        EXPECT_TRUE(sheet->SetActivePage(&page));
        return page;
    }
    // Sends the event of the OK button. The pages take over their controls and the load page sends
    // its tool choices; the load settings go to the kernel later, with StoreOptimSheet.
    void PressOk() {
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        sheet->GetEventHandler()->ProcessEvent(ok);
    }
    static void ClickRadio(wxWindow* page, int id) {
        wxRadioButton* radio = Radio(page, id);
        // Leaves only this helper; the test itself runs on with the failure noted.
        ASSERT_NE(radio, nullptr) << id;
        radio->SetValue(true);
        // SetValue changes the button without telling the page, so the event of a real click
        // follows by hand.
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    static void Press(wxWindow* page, int id) {
        wxWindow* button = page->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    static void Choose(wxWindow* page, int id, int selection) {
        auto* combo = dynamic_cast<wxComboBox*>(page->FindWindow(id));
        ASSERT_NE(combo, nullptr) << id;
        combo->SetSelection(selection);
        // As with the radio buttons, the new selection is announced by hand, with its index in the
        // event.
        wxCommandEvent event(wxEVT_COMBOBOX, id);
        event.SetEventObject(combo);
        event.SetInt(selection);
        combo->GetEventHandler()->ProcessEvent(event);
    }
    static bool Enabled(wxWindow* page, int id) {
        wxWindow* w = page->FindWindow(id);
        // A missing control is reported and then counts as disabled, so the caller never works on
        // a null window.
        EXPECT_NE(w, nullptr) << id;
        return w != nullptr && w->IsEnabled();
    }
    static bool Shown(wxWindow* page, int id) {
        wxWindow* w = page->FindWindow(id);
        EXPECT_NE(w, nullptr) << id;
        // IsShown asks about the control itself and not its parents, so controls on a page that is
        // not in front can be checked too.
        return w != nullptr && w->IsShown();
    }
    static wxString TextOf(wxWindow* page, int id) {
        wxWindow* w = page->FindWindow(id);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(w)) return edit->GetValue();
        // For anything that is no text field the label is the text; a missing control gives a word
        // that matches no expected text.
        return w != nullptr ? w->GetLabel() : wxString("<none>");
    }
    static std::vector<long> Numbers(wxListCtrl* list) {
        std::vector<long> numbers;
        // The item data is the tool number, so the result tells which tools a list holds and in
        // which order.
        for (long i = 0; i < list->GetItemCount(); ++i) numbers.push_back(static_cast<long>(list->GetItemData(i)));
        return numbers;
    }
    // Adds to the selection without clearing it. A number that is not in the list selects nothing.
    static void Select(wxListCtrl* list, long number) {
        for (long i = 0; i < list->GetItemCount(); ++i)
            if (static_cast<long>(list->GetItemData(i)) == number)
                list->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    tagGUIPackParams& Group(long group) {
        // The first use creates the group with zeroed fields, and from then on the kernel answers
        // with it. References stay good when further groups are added, as the map does not move
        // its elements.
        tagGUIPackParams& pack = kernel.groups[group];
        return pack;
    }

    OptimRecordingKernel kernel;
    COptimPropSheet* sheet = nullptr;
    std::vector<int> questions;
    // What the question box answers; it is read at the moment of the click, so a test sets it
    // beforehand.
    bool answer = true;
};

} // namespace

TEST_F(OptimSheetFixture, TheEditionChoosesTheCategoriesOfTheTree) {
    struct Case {
        uint32_t edition;
        std::vector<std::pair<int, size_t>> categories; // label string, pages
    };
    const Case cases[] = {
        {0x1, {{20061, 1}, {20062, 6}, {20260, 1}}},
        {0x8, {{20260, 1}}},
        {0x10, {{20061, 1}, {20260, 1}}},
        {0x20, {{20061, 1}, {20260, 1}}},
        {0x0, {}},
        {0x2, {}},
        {0x4, {}},
    };
    for (const Case& c : cases) {
        Open(c.edition);
        EXPECT_EQ(sheet->GetTitle(), OptText(20321));
        wxTreeCtrl* tree = sheet->GetNavigationTree();
        ASSERT_NE(tree, nullptr);
        std::vector<std::pair<int, size_t>> seen;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
             item = tree->GetNextChild(tree->GetRootItem(), cookie)) {
            // Stays 0 for a label that is none of the three, which makes the comparison fail.
            int label = 0;
            for (int id : {20061, 20062, 20260})
                if (tree->GetItemText(item) == OptText(id)) label = id;
            // Counts direct children only, that is the pages of one category.
            seen.emplace_back(label, tree->GetChildrenCount(item, false));
        }
        EXPECT_EQ(seen, c.categories) << "edition " << c.edition;
        sheet->Destroy();
        sheet = nullptr;
    }
}

TEST_F(OptimSheetFixture, StartPage582OpensOnTheLoadAnalysisPage) {
    // 582 is the page number that makes the sheet start away from its first page.
    Open(0x1, 582);
    EXPECT_EQ(sheet->GetActivePage(), &sheet->LoadPage());
}

TEST_F(OptimSheetFixture, PagesNeverShownHandTheirValuesBackUnchanged) {
    // The groups are given different values, so one that came back in another group's place would
    // be seen.
    PackIntSlot(Group(10), 0) = kOptimF | kOptimTapeOut;
    PackIntSlot(Group(10), 1) = 4;
    Group(10).dValue[1] = 0.75;
    Group(11).bFlag[0] = 1;
    Group(11).dValue[2] = 800;
    Group(12).dValue[7] = 55;
    Group(13).dValue[17] = 1234;
    Group(13).bFlag[2] = 1;
    Group(14).dValue[2] = 3;
    Group(15).dValue[1] = 60;
    Group(16).dValue[0] = 0.9;
    Group(16).dValue[1] = 80;
    Group(16).bFlag[1] = 1;
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable | kLoadPerRevolution);
    PackIntSlot(kernel.loadSettings, 1) = 1;
    Open(0x1);
    // Drops the calls made while loading, so the list below holds the stores alone.
    kernel.calls.clear();
    EXPECT_FALSE(StoreOptimSheet(*sheet, kernel, 0x1)); // the main page was shown, but not changed

    // The groups go out in ascending order, then the load settings, and the on-off call comes
    // last, after the values it depends on have been stored.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"set10", "set11", "set12", "set13", "set14", "set15", "set16",
                                                      "setLoad", "onOff"}));
    EXPECT_EQ(PackIntSlot(*kernel.Stored(10), 0), static_cast<int32_t>(kOptimF | kOptimTapeOut));
    EXPECT_EQ(PackIntSlot(*kernel.Stored(10), 1), 4);
    EXPECT_EQ(kernel.Stored(10)->dValue[1], 0.75);
    EXPECT_EQ(kernel.Stored(11)->bFlag[0], 1);
    EXPECT_EQ(kernel.Stored(11)->dValue[2], 800.0);
    EXPECT_EQ(kernel.Stored(12)->dValue[7], 55.0);
    EXPECT_EQ(kernel.Stored(13)->dValue[17], 1234.0);
    EXPECT_EQ(kernel.Stored(13)->bFlag[2], 1);
    EXPECT_EQ(kernel.Stored(14)->dValue[2], 3.0);
    EXPECT_EQ(kernel.Stored(15)->dValue[1], 60.0);
    // The page holds this override as a percentage, 90 for 0.9, so the value has been converted
    // twice and is compared with a tolerance.
    EXPECT_DOUBLE_EQ(kernel.Stored(16)->dValue[0], 0.9);
    EXPECT_EQ(kernel.Stored(16)->dValue[1], 80.0);
    EXPECT_EQ(kernel.Stored(16)->bFlag[1], 1);
    ASSERT_EQ(kernel.loadStored.size(), 1u);
    EXPECT_EQ(PackIntSlot(kernel.loadStored[0], 0),
              static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable | kLoadPerRevolution));
}

TEST_F(OptimSheetFixture, AReportedChangeOfGroup10OrOfTheLoadSettingsAsksForAReset) {
    struct Case {
        bool group10, load, otherGroup, reset;
    };
    // Group 10 and the load settings ask for a reset each on its own, while a change reported for
    // group 13 alone does not.
    for (const Case c : {Case{true, false, false, true}, Case{false, true, false, true}, Case{false, false, true, false}}) {
        kernel.changedGroups.clear();
        if (c.group10) kernel.changedGroups.insert(10);
        if (c.otherGroup) kernel.changedGroups.insert(13);
        kernel.loadChanged = c.load;
        Open(0x1);
        EXPECT_EQ(StoreOptimSheet(*sheet, kernel, 0x1), c.reset);
        sheet->Destroy();
        sheet = nullptr;
    }
}

TEST_F(OptimSheetFixture, TurnEditionLoadsAndStoresTheMainPageAndTheLoadSettingsOnly) {
    PackIntSlot(Group(10), 0) = kOptimH;
    Open(0x8);
    // The six condition groups are neither read nor stored in this edition. Group 10 still travels
    // although the tree shows no main page, and its switches come back as loaded.
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"get10", "getLoad"}));
    kernel.calls.clear();
    StoreOptimSheet(*sheet, kernel, 0x8);
    EXPECT_EQ(kernel.calls, (std::vector<std::string>{"set10", "setLoad", "onOff"}));
    EXPECT_EQ(PackIntSlot(*kernel.Stored(10), 0), static_cast<int32_t>(kOptimH));
}

TEST_F(OptimSheetFixture, FmtExcludesTheOtherSwitchesWhateverTheUserDidWithThem) {
    // The loaded word contradicts itself: Fmt together with two switches it excludes, and T
    // missing although Fmt needs it.
    PackIntSlot(Group(10), 0) = kOptimFmt | kOptimZ | kOptimF;
    PackIntSlot(Group(10), 1) = -1;
    Open(0x1);
    COptimMainSetting& main = sheet->MainPage();
    // T is shown as on because Fmt is, while the excluded boxes come up empty in spite of their
    // loaded bits.
    EXPECT_TRUE(IsControlChecked(&main, 1192));
    EXPECT_TRUE(IsControlChecked(&main, 1193));
    for (int id : {1194, 1195, 1196}) EXPECT_FALSE(IsControlChecked(&main, id)) << id;
    EXPECT_EQ(TextOf(&main, 2230), " "); // no attachment
    // The excluded boxes are clicked all the same; at OK Fmt still wins and is the only switch
    // stored.
    for (int id : {1194, 1196}) Click(&main, id);
    PressOk();
    EXPECT_EQ(main.Values().switches, kOptimFmt);
    EXPECT_EQ(main.Values().fmtAttachment, 0); // the blank reads as 0
}

TEST_F(OptimSheetFixture, AnAttachmentNumberPastTheIntegerRangeSaturates) {
    Open(0x1);
    COptimMainSetting& main = Show(sheet->MainPage());
    const struct {
        const char* typed;
        int32_t stored;
    } cases[] = {{"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"12abc", 12}};
    auto* attachment = dynamic_cast<wxTextCtrl*>(main.FindWindow(2230));
    ASSERT_NE(attachment, nullptr);
    for (const auto& c : cases) {
        // ChangeValue sends no event, so the page is asked to read its fields directly.
        attachment->ChangeValue(c.typed);
        main.ReadValues();
        EXPECT_EQ(main.Values().fmtAttachment, c.stored) << c.typed;
    }
}

TEST_F(OptimSheetFixture, ClickingFmtEnablesItsAttachmentAndDisablesTheMarginsAndOtherSwitches) {
    // With T and Z on, the page starts with Z's margin enabled and Fmt's attachment locked.
    PackIntSlot(Group(10), 0) = kOptimT | kOptimZ;
    Group(10).dValue[2] = 2.5;
    Open(0x1);
    COptimMainSetting& main = sheet->MainPage();
    EXPECT_TRUE(Enabled(&main, 1024)); // Z checked: its retract margin is enabled
    EXPECT_FALSE(Enabled(&main, 2230));
    EXPECT_EQ(TextOf(&main, 1024), "2.500");
    // Fmt on: its attachment opens, and the margins and the other switches lock.
    Click(&main, 1193);
    EXPECT_TRUE(Enabled(&main, 2230));
    for (int id : {1199, 1200, 1201, 1022, 1023, 1024, 1194, 1195, 1196}) EXPECT_FALSE(Enabled(&main, id)) << id;
    // Fmt off again restores the former state. Switching T off then locks what hangs on it, Fmt
    // included.
    Click(&main, 1193);
    Click(&main, 1192); // T off
    for (int id : {1200, 1023, 1199, 1022, 1193}) EXPECT_FALSE(Enabled(&main, id)) << id;
    PressOk();
    // Z was loaded as on and was only locked for a while, so it is stored although T is off.
    EXPECT_EQ(main.Values().switches, kOptimZ);
}

TEST_F(OptimSheetFixture, KivAndVornNeverStoreFmtAndShowOnlyTheirControls) {
    for (uint32_t edition : {0x10u, 0x20u}) {
        // Fmt arrives from the kernel although these editions hide its box; it has to be dropped
        // at OK while the other two bits stay.
        PackIntSlot(Group(10), 0) = kOptimFmt | kOptimT | kOptimNoAutoVerify;
        Open(edition);
        COptimMainSetting& main = sheet->MainPage();
        EXPECT_FALSE(Enabled(&main, 1193));
        EXPECT_FALSE(Shown(&main, 1193));
        EXPECT_FALSE(Shown(&main, 1022));
        EXPECT_TRUE(Shown(&main, 2750));
        EXPECT_TRUE(Shown(&main, 1023));
        // In these two editions the control shows another text than its own; the full edition at
        // the end of the test shows the text of its id.
        EXPECT_EQ(TextOf(&main, 1186), OptText(20075));
        PressOk();
        EXPECT_EQ(main.Values().switches, kOptimT | kOptimNoAutoVerify) << edition;
        sheet->Destroy();
        sheet = nullptr;
    }
    // The opposite case: the full edition hides 2750.
    PackIntSlot(Group(10), 0) = kOptimT;
    Open(0x1);
    EXPECT_FALSE(Shown(&sheet->MainPage(), 2750));
    EXPECT_EQ(TextOf(&sheet->MainPage(), 1186), OptText(1186));
}

TEST_F(OptimSheetFixture, SwitchingFOnWhileTheLoadAnalysisIsOnAsksFirst) {
    for (bool yes : {false, true}) {
        PackIntSlot(Group(10), 0) = kOptimT;
        PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable | kLoadPerRevolution |
                                                                   kLoadFeedOptimisation);
        kernel.sorbane = 1;
        Open(0x1);
        // The load page is shown first, so that its box exists and the effect of the answer can be
        // read from it.
        CLoadAnalysis& load = Show(sheet->LoadPage());
        COptimMainSetting& main = Show(sheet->MainPage());
        questions.clear();
        answer = yes;
        // F and the load analysis exclude each other. No takes the click back and leaves the
        // analysis on; yes keeps F and switches the analysis off.
        Click(&main, 1195);
        EXPECT_EQ(questions, std::vector<int>{40025});
        EXPECT_EQ(IsControlChecked(&main, 1195), yes);
        EXPECT_EQ(IsControlChecked(&load, 2012), !yes);
        PressOk();
        EXPECT_EQ((main.Values().switches & kOptimF) != 0, yes);
        EXPECT_EQ((load.Switches() & kLoadOn) != 0, !yes);
        // The feed optimisation of the load page goes off together with the analysis.
        EXPECT_EQ((load.Switches() & kLoadFeedOptimisation) != 0, !yes);
        sheet->Destroy();
        sheet = nullptr;
    }
}

TEST_F(OptimSheetFixture, SwitchingTheLoadAnalysisOnWhileFIsOnAsksFirst) {
    for (bool yes : {false, true}) {
        PackIntSlot(Group(10), 0) = kOptimT | kOptimF;
        PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadEvaluationAvailable);
        Open(0x1);
        CLoadAnalysis& load = Show(sheet->LoadPage());
        questions.clear();
        answer = yes;
        // The same exclusion from the other side, with its own question 40024: yes switches the
        // analysis on and F off on the main page, no leaves both as they were.
        Click(&load, 2012);
        EXPECT_EQ(questions, std::vector<int>{40024});
        EXPECT_EQ(IsControlChecked(&load, 2012), yes);
        EXPECT_EQ(IsControlChecked(&sheet->MainPage(), 1195), !yes);
        EXPECT_EQ(Enabled(&load, 2014), yes); // the analysis controls follow the switch
        PressOk();
        EXPECT_EQ((sheet->MainPage().Values().switches & kOptimF) != 0, !yes);
        EXPECT_EQ((load.Switches() & kLoadOn) != 0, yes);
        sheet->Destroy();
        sheet = nullptr;
    }
    // Without F switched on nobody is asked.
    PackIntSlot(Group(10), 0) = kOptimT;
    Open(0x1);
    questions.clear();
    // T alone does not conflict with the analysis, so the click goes through unasked.
    Click(&Show(sheet->LoadPage()), 2012);
    EXPECT_TRUE(questions.empty());
}

TEST_F(OptimSheetFixture, TheFeedModeEnablesTheFeedsItUses) {
    struct Case {
        int button;
        bool maxMin, fallback;
    };
    Open(0x1);
    COptimFeedSetting& feed = Show(sheet->FeedPage());
    EXPECT_TRUE(IsControlChecked(&feed, 1210));
    // Button 1210 is already on, so it comes last and is reached through a real change. Mode 1211
    // uses the fallback feed, 1210 the upper and lower limit, and 1212 all of them.
    for (const Case c : {Case{1211, false, true}, Case{1212, true, true}, Case{1210, true, false}}) {
        ClickRadio(&feed, c.button);
        for (int id : {1022, 1023, 1213, 1214}) EXPECT_EQ(Enabled(&feed, id), c.maxMin) << c.button << " " << id;
        for (int id : {1024, 1215}) EXPECT_EQ(Enabled(&feed, id), c.fallback) << c.button << " " << id;
        // These three are independent of the mode.
        for (int id : {1025, 1026, 1220}) EXPECT_TRUE(Enabled(&feed, id)) << id;
    }
    ClickRadio(&feed, 1212);
    Type(&feed, 1025, "2.5");
    Click(&feed, 1220);
    PressOk();
    // The buttons 1210, 1211 and 1212 stand for the modes 0, 1 and 2.
    EXPECT_EQ(feed.Values().mode, 2);
    EXPECT_EQ(feed.Values().feedPitch, 2.5);
    EXPECT_EQ(feed.Values().restriction, 1);
}

TEST_F(OptimSheetFixture, TypedTextThatIsNoFiniteNumberReadsAsZero) {
    // Loaded as 5000, so a 0 after OK comes from the typed text and not from an empty group.
    Group(11).dValue[0] = 5000;
    Open(0x1);
    COptimFeedSetting& feed = Show(sheet->FeedPage());
    // In this mode the limits and the fallback feed are enabled together, so all the typed fields
    // are open.
    ClickRadio(&feed, 1212);
    Type(&feed, 1022, "nan");
    Type(&feed, 1023, "-inf");
    // Too large for a double, so it would read as infinity. Like "nan" and "-inf" it becomes 0,
    // while "12.5abc" below keeps its leading number.
    Type(&feed, 1024, "1e999");
    Type(&feed, 1025, "12.5abc");
    Type(&feed, 1026, "abc");
    PressOk();
    EXPECT_EQ(feed.Values().maxFeed, 0.0);
    EXPECT_EQ(feed.Values().minFeed, 0.0);
    EXPECT_EQ(feed.Values().defaultFeed, 0.0);
    EXPECT_EQ(feed.Values().feedPitch, 12.5);
    EXPECT_EQ(feed.Values().minDistance, 0.0);
}

TEST_F(OptimSheetFixture, AModeChangeKeepsTypedZanglePercentagesButNotUnconfirmedCornerAndApproachValues) {
    Group(12).dValue[0] = 111;  // d90 feed
    Group(12).dValue[6] = 40;   // d90 percentage
    Group(13).dValue[3] = 50;   // corner percentage
    Group(13).dValue[4] = 300;  // corner feed
    Group(15).dValue[0] = 900;  // approach feed
    Group(15).dValue[1] = 70;   // approach percentage
    Open(0x1);
    COptimFeedSetting& feed = Show(sheet->FeedPage());
    COptimZangleSetting& zangle = Show(sheet->ZanglePage());
    COptimCornerSetting& corner = Show(sheet->CornerPage());
    COptimApproachSetting& approach = Show(sheet->ApproachPage());
    COptimAirSetting& air = Show(sheet->AirPage());
    // Left without controls on purpose: the new mode has to reach its values as well, which the
    // check for mode 1 confirms.
    COptimMaterialSetting& material = sheet->MaterialPage(); // never shown
    EXPECT_EQ(TextOf(&zangle, 1022), "40.000");
    EXPECT_EQ(TextOf(&zangle, 1005), "%");
    // Three percentages are typed while mode 0 shows percentages; none of them is confirmed by OK
    // before the mode changes.
    Type(&zangle, 1022, "45");
    Type(&corner, 1025, "65");
    Type(&approach, 1022, "75");

    // The same fields now show the feeds, with the unit and the heading changed along with them.
    ClickRadio(&feed, 1211);
    EXPECT_EQ(TextOf(&zangle, 1022), "111.000");
    EXPECT_EQ(TextOf(&zangle, 1005), "mm/min");
    EXPECT_EQ(TextOf(&zangle, 1004), OptText(1211));
    EXPECT_EQ(TextOf(&corner, 1025), "300.000");
    EXPECT_EQ(TextOf(&corner, 1008), "mm/min");
    EXPECT_EQ(TextOf(&approach, 1022), "900.000");
    EXPECT_EQ(TextOf(&approach, 1005), "mm/min");
    EXPECT_EQ(TextOf(&air, 1004), OptText(1211));
    EXPECT_EQ(material.m_values.mode, 1);

    // Back in mode 0 the angle page has kept the typed 45, while the corner page returns to the
    // loaded 50 and the approach page to 70: their typed 65 and 75 were dropped at the change.
    ClickRadio(&feed, 1210);
    EXPECT_EQ(TextOf(&zangle, 1022), "45.000");
    EXPECT_EQ(TextOf(&corner, 1025), "50.000");
    EXPECT_EQ(TextOf(&approach, 1022), "70.000");
    EXPECT_EQ(TextOf(&approach, 1004), OptText(1210));
    PressOk();
    EXPECT_EQ(zangle.Values().percentages[0], 45.0);
    EXPECT_EQ(zangle.Values().feeds[0], 111.0);
    EXPECT_EQ(corner.m_values.percentage, 50.0);
    EXPECT_EQ(approach.Values().percentage, 70.0);
    EXPECT_EQ(approach.Values().feed, 900.0);
}

TEST_F(OptimSheetFixture, TheGradedCornerEndsAtTheAngleRoundedToTheShownDecimals) {
    // Two decimals instead of the fixture's three, so that the rounding of the last point can be
    // told from that of the angle.
    GetSettingsPageEnv().decimals = 2;
    Group(13).bFlag[1] = 1;
    Group(13).bFlag[2] = 1;
    Group(13).dValue[5] = 7; // a stored point 0 that is not 0
    Group(13).dValue[10] = 90;
    Open(0x1);
    COptimCornerSetting& corner = Show(sheet->CornerPage());
    EXPECT_TRUE(IsControlChecked(&corner, 1238));
    EXPECT_TRUE(Enabled(&corner, 1031));
    EXPECT_FALSE(Enabled(&corner, 1025));
    EXPECT_EQ(TextOf(&corner, 1030), "90.00");
    // The angle itself keeps four decimals, and the label 1010 follows it at once: 45.123456
    // becomes 45.1235 in both.
    Type(&corner, 1024, "45.123456");
    EXPECT_EQ(TextOf(&corner, 1024), "45.1235");
    EXPECT_EQ(TextOf(&corner, 1010), "45.1235");
    Type(&corner, 1031, "10");
    PressOk();
    // The table starts at 0 whatever was stored; the loaded 7 is replaced.
    EXPECT_EQ(corner.m_values.points[0], 0.0);
    EXPECT_EQ(corner.m_values.points[1], 10.0);
    EXPECT_DOUBLE_EQ(corner.m_values.angle, 45.1235);
    // The last point is the angle cut to the shown decimals: 45.1235 with two decimals gives
    // 45.12.
    EXPECT_DOUBLE_EQ(corner.m_values.points[4], 45.12);
    EXPECT_EQ(corner.m_values.graded, 1);
    StoreOptimSheet(*sheet, kernel, 0x1);
    // The five points take dValue[5] to dValue[9] of the group, with the angle after them in
    // dValue[10].
    EXPECT_DOUBLE_EQ(kernel.Stored(13)->dValue[9], 45.12);
    EXPECT_EQ(kernel.Stored(13)->dValue[5], 0.0);
}

TEST_F(OptimSheetFixture, TheCornerChoiceEnablesTheSingleValueOrTheTable) {
    // The page is switched on, but the grading flag bFlag[2] is not set, so it starts with the
    // single value.
    Group(13).bFlag[1] = 1;
    Open(0x1);
    COptimCornerSetting& corner = Show(sheet->CornerPage());
    EXPECT_TRUE(IsControlChecked(&corner, 1237));
    EXPECT_TRUE(Enabled(&corner, 1025));
    EXPECT_FALSE(Enabled(&corner, 1026));
    ClickRadio(&corner, 1238);
    EXPECT_FALSE(Enabled(&corner, 1025));
    EXPECT_TRUE(Enabled(&corner, 1033));
    Click(&corner, 1230); // off: both groups
    for (int id : {1025, 1026, 1024, 1237}) EXPECT_FALSE(Enabled(&corner, id)) << id;
}

TEST_F(OptimSheetFixture, AMaterialListMakesTheOverrideReadOnlyAndStoresItsFraction) {
    Group(16).bFlag[1] = 1;
    // The number of materials; names start at szText[2] and their overrides at dValue[2], here
    // 100, 110 and 120 percent.
    PackIntSlot(Group(16), 0) = 3;
    Group(16).dValue[0] = 0.85;
    Group(16).dValue[1] = 95;
    const std::u16string names[] = {u"S45C", u"SUS304", u"A5052"};
    for (int k = 0; k < 3; ++k) {
        // Copied without a terminator; the group was zeroed when it was created, so the rest of
        // the field ends the text.
        std::copy(names[k].begin(), names[k].end(), Group(16).szText[2 + k]);
        Group(16).dValue[2 + k] = 100.0 + 10 * k;
    }
    Open(0x1);
    COptimMaterialSetting& material = Show(sheet->MaterialPage());
    auto* combo = dynamic_cast<wxComboBox*>(material.FindWindow(1255));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(1), "SUS304");
    EXPECT_TRUE(combo->IsEnabled());
    EXPECT_FALSE(Edit(&material, 1022)->IsEditable());
    // The kernel's 0.85 is a fraction and is shown as a percentage.
    EXPECT_EQ(TextOf(&material, 1022), "85.000");
    Choose(&material, 1255, 2);
    EXPECT_EQ(TextOf(&material, 1022), "120.000");
    PressOk();
    StoreOptimSheet(*sheet, kernel, 0x1);
    // Choosing the third material shows 120 and stores 1.2. The stock's own override of 95 passes
    // through untouched.
    EXPECT_DOUBLE_EQ(kernel.Stored(16)->dValue[0], 1.2);
    EXPECT_EQ(kernel.Stored(16)->dValue[1], 95.0);
}

TEST_F(OptimSheetFixture, WithoutAMaterialListTheOverrideIsTheStocksAndEditable) {
    Group(16).bFlag[1] = 1;
    Group(16).dValue[0] = 0.5;
    Group(16).dValue[1] = 95;
    Open(0x1);
    COptimMaterialSetting& material = Show(sheet->MaterialPage());
    EXPECT_FALSE(Enabled(&material, 1255));
    EXPECT_TRUE(Edit(&material, 1022)->IsEditable());
    // Without a list the field shows the stock's override, which is a percentage in the kernel
    // too, and not the 0.5 of the material.
    EXPECT_EQ(TextOf(&material, 1022), "95.000");
    Type(&material, 1022, "80");
    PressOk();
    EXPECT_EQ(material.m_values.stockOverride, 80.0);
    // The typed 80 went to the stock alone; the material's value stays at the loaded 0.5, held as
    // 50 percent.
    EXPECT_DOUBLE_EQ(material.m_values.materialOverride, 50.0);
}

TEST_F(OptimSheetFixture, InSpecifiedFeedModeTheMaterialPageIsDisabledUntilTheModeChanges) {
    Group(11).bFlag[0] = 1;
    // bFlag[0] is the feed mode, and each of these groups carries its own copy of it.
    for (long g = 12; g <= 16; ++g) Group(g).bFlag[0] = 1;
    Open(0x1);
    COptimFeedSetting& feed = Show(sheet->FeedPage());
    COptimMaterialSetting& material = Show(sheet->MaterialPage());
    EXPECT_FALSE(Enabled(&material, 1252));
    EXPECT_FALSE(Enabled(&material, 1022));
    EXPECT_EQ(TextOf(&material, 1004), OptText(1211));
    // The change on the feed page reaches the material page at once and opens it.
    ClickRadio(&feed, 1210);
    EXPECT_FALSE(IsControlChecked(&material, 1252));
    EXPECT_TRUE(Enabled(&material, 1252));
    EXPECT_TRUE(Enabled(&material, 1022)); // even though the switch is off
    EXPECT_EQ(TextOf(&material, 1004), OptText(1210));
}

TEST_F(OptimSheetFixture, AirPageFollowsItsSwitch) {
    Group(14).dValue[0] = 4000;
    Open(0x1);
    COptimAirSetting& air = Show(sheet->AirPage());
    EXPECT_FALSE(Enabled(&air, 1022));
    EXPECT_TRUE(Enabled(&air, 1004));
    Click(&air, 1239);
    // The switch opens the fields, while the heading 1004 is enabled in both states.
    EXPECT_TRUE(Enabled(&air, 1022));
    Type(&air, 1023, "1500");
    PressOk();
    EXPECT_EQ(air.Values().on, 1);
    EXPECT_EQ(air.Values().feed, 4000.0);
    EXPECT_EQ(air.Values().nearFeed, 1500.0);
}

TEST_F(OptimSheetFixture, WithoutTheEvaluationChoiceOnlyPerTimeIsOffered) {
    // Per revolution and feed optimisation are loaded as on, but the bit that makes the evaluation
    // selectable is missing.
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn | kLoadPerRevolution | kLoadFeedOptimisation);
    kernel.sorbane = 1;
    Open(0x1);
    CLoadAnalysis& load = Show(sheet->LoadPage());
    EXPECT_TRUE(IsControlChecked(&load, 2014));
    EXPECT_FALSE(IsControlChecked(&load, 2018));
    for (int id : {2015, 2017, 2026, 2018, 2027}) EXPECT_FALSE(Enabled(&load, id)) << id;
    EXPECT_TRUE(Enabled(&load, 2020));
    PressOk();
    // Both switches that need the choice are gone after OK; the analysis itself stays on.
    EXPECT_EQ(load.Switches(), kLoadOn);
}

TEST_F(OptimSheetFixture, TheHiddenLoadFeedOptimisationComesBackOnlyWhilePerRevolution) {
    const uint32_t loaded = kLoadOn | kLoadPerRevolution | kLoadFeedOptimisation | kLoadEvaluationAvailable;
    for (bool perTime : {false, true}) {
        PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(loaded);
        // The controls of the feed optimisation are hidden, so the user cannot change the loaded
        // switch and the page has to carry it.
        kernel.sorbane = 0;
        Open(0x1);
        CLoadAnalysis& load = Show(sheet->LoadPage());
        EXPECT_FALSE(Shown(&load, 2018));
        EXPECT_FALSE(Shown(&load, 2027));
        EXPECT_TRUE(IsControlChecked(&load, 2018));
        if (perTime) ClickRadio(&load, 2014);
        // Per time clears the hidden box, since feed optimisation goes only with per revolution;
        // left alone, the loaded word comes back whole.
        EXPECT_EQ(IsControlChecked(&load, 2018), !perTime);
        PressOk();
        EXPECT_EQ(load.Switches(), perTime ? loaded & ~(kLoadPerRevolution | kLoadFeedOptimisation) : loaded);
        sheet->Destroy();
        sheet = nullptr;
    }
}

TEST_F(OptimSheetFixture, ToolChoicesAreKeptPerChannelAndSentAtOk) {
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable);
    // Three channels, so the box offers three entries.
    PackIntSlot(kernel.loadSettings, 1) = 3;
    // The fourth field is the starting list: tool 2 begins as analysed, 5 and 9 do not.
    kernel.tools[0] = {{5, 3, u"T5", 0, true}, {2, 1, u"T2(DRILL)", 1, false}, {9, 12, u"T9", 0, true}};
    kernel.tools[1] = {{1, 0, u"T1", 0, true}, {4, 0, u"T4", 0, false}};
    kernel.tools[2] = {{7, 0, u"T7", 1, true}};
    Open(0x1);
    CLoadAnalysis& load = Show(sheet->LoadPage());
    auto* combo = dynamic_cast<wxComboBox*>(load.FindWindow(1666));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(2), "TUD3");
    EXPECT_EQ(Numbers(load.NotAnalysedList()), (std::vector<long>{5, 9}));
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{2}));
    EXPECT_EQ(load.AnalysedList()->GetItemText(0), "T2(DRILL)");

    // Button 2021 moves the selected tools to the analysed list, 2022 moves them back, and 2028
    // takes over the whole list.
    Select(load.NotAnalysedList(), 9);
    Press(&load, 2021);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{2, 9}));
    EXPECT_EQ(Numbers(load.NotAnalysedList()), (std::vector<long>{5}));

    Choose(&load, 1666, 1);
    EXPECT_EQ(Numbers(load.NotAnalysedList()), (std::vector<long>{1, 4}));
    Press(&load, 2028);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{1, 4}));
    // Back on the first channel the move of tool 9 is still there, so the choices outlive a change
    // of channel.
    Choose(&load, 1666, 0);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{2, 9}));
    Select(load.AnalysedList(), 2);
    Press(&load, 2022);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{9}));

    PressOk();
    // Compared as a set, because the order of sending does not matter here. A set would hide
    // repeated calls, so the count is checked separately below.
    std::set<std::tuple<long, long, int>> sent(kernel.loadTools.begin(), kernel.loadTools.end());
    EXPECT_EQ(sent, (std::set<std::tuple<long, long, int>>{{0, 5, 0}, {0, 2, 0}, {0, 9, 1}, {1, 1, 1}, {1, 4, 1}}));
    EXPECT_EQ(kernel.loadTools.size(), 5u); // the third channel was never shown
}

TEST_F(OptimSheetFixture, PerRevolutionMovesRefusedToolsBack) {
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable);
    PackIntSlot(kernel.loadSettings, 1) = 1;
    kernel.tools[0] = {{1, 0, u"T1", 1, true}, {2, 0, u"T2", 1, false}, {3, 0, u"T3", 1, true}, {4, 0, u"T4", 0, true}};
    // Tool 4 would be refused too, but it is not analysed at the start, so only 1 and 3 have to
    // move.
    kernel.refusedPerRevolution = {1, 3, 4};
    Open(0x1);
    CLoadAnalysis& load = Show(sheet->LoadPage());
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{1, 2, 3}));
    // Changing to per revolution asks the kernel about the analysed tools and moves the refused
    // ones back. Tool 2 is accepted and stays.
    ClickRadio(&load, 2015);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{2}));
    EXPECT_EQ(Numbers(load.NotAnalysedList()), (std::vector<long>{1, 3, 4}));
    EXPECT_TRUE(Enabled(&load, 2017));
    Press(&load, 2028); // all in: the kernel refuses them again
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{2}));
    // Per time refuses nothing, so taking over the whole list now brings in all four.
    ClickRadio(&load, 2014);
    EXPECT_FALSE(Enabled(&load, 2017));
    Press(&load, 2028);
    EXPECT_EQ(Numbers(load.AnalysedList()), (std::vector<long>{1, 2, 3, 4}));
}

TEST_F(OptimSheetFixture, ADoubleClickOpensTheToolsOwnDialog) {
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn);
    PackIntSlot(kernel.loadSettings, 1) = 1;
    kernel.tools[0] = {{3, 0, u"T3", 0, true}, {6, 0, u"T6", 1, false}};
    Open(0x1);
    CLoadAnalysis& load = Show(sheet->LoadPage());
    std::vector<std::tuple<bool, long, long>> opened;
    // Takes the place of the tool dialogs and notes which kind would open, for which channel and
    // tool.
    load.SetToolOpener([&](bool mill, long channel, long number, wxWindow* parent) {
        EXPECT_EQ(parent, &load);
        opened.emplace_back(mill, channel, number);
    });
    for (wxListCtrl* list : {load.NotAnalysedList(), load.AnalysedList()}) {
        // Selected first, because the event below is sent without an item index.
        list->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
    }
    // The kernel decides the kind: T3 is a mill and T6 is not. Both lists react to the double
    // click.
    EXPECT_EQ(opened, (std::vector<std::tuple<bool, long, long>>{{true, 0, 3}, {false, 0, 6}}));
    EXPECT_EQ(kernel.calls.back(), "next0:3:6");
    kernel.noCurrentTool = true;
    // When the kernel cannot tell the kind of the tool, no dialog opens and the count stays at
    // two.
    load.EditTool(3);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(OptimSheetFixture, ExclusionReachesAMainPageThatWasNeverShown) {
    PackIntSlot(Group(10), 0) = kOptimT | kOptimF;
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadEvaluationAvailable);
    Open(0x1, 582);
    CLoadAnalysis& load = sheet->LoadPage();
    ASSERT_EQ(sheet->GetActivePage(), &load);
    // Makes sure that the main page has no controls, so the exclusion has to work on its values.
    ASSERT_FALSE(sheet->MainPage().IsInitialised());
    answer = true;
    Click(&load, 2012);
    EXPECT_EQ(questions, std::vector<int>{40024});
    PressOk();
    StoreOptimSheet(*sheet, kernel, 0x1);
    // F is gone from the stored word although its box never existed, and T is kept.
    EXPECT_EQ(PackIntSlot(*kernel.Stored(10), 0), static_cast<int32_t>(kOptimT));
    ASSERT_EQ(kernel.loadStored.size(), 1u);
    EXPECT_EQ(PackIntSlot(kernel.loadStored[0], 0), static_cast<int32_t>(kLoadOn | kLoadEvaluationAvailable));
}

TEST_F(OptimSheetFixture, AChannelCountPastTwelveOffersTwelveChannels) {
    PackIntSlot(kernel.loadSettings, 0) = static_cast<int32_t>(kLoadOn);
    // Two more than the page offers.
    PackIntSlot(kernel.loadSettings, 1) = 14;
    kernel.tools[11] = {{8, 0, u"T8", 0, true}};
    Open(0x8);
    CLoadAnalysis& load = Show(sheet->LoadPage());
    auto* combo = dynamic_cast<wxComboBox*>(load.FindWindow(1666));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 12u);
    // Index 11 is the last entry; its tools come from channel 11, so the limit drops only the
    // channels after it.
    Choose(&load, 1666, 11);
    EXPECT_EQ(Numbers(load.NotAnalysedList()), (std::vector<long>{8}));
    PressOk();
    // The channel shown at the start has no tools, so the one tool of channel 11 is all that OK
    // sends.
    EXPECT_EQ(kernel.loadTools, (std::vector<std::tuple<long, long, int>>{{11, 8, 0}}));
}

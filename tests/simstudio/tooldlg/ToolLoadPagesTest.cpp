// The tool-load and load-option pages of the turning tool dialog: when the dialog creates them, the
// tool's values they show, what the dialog stores from them, the switch's enabling and their
// preset lists.
#include "simstudio/tooldlg/ToolLoadPages.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolTurnModel.h"
#include "ToolMillFakes.h"
#include "ToolTurnFakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace millfake;
using namespace load_id;
using turnfake::FakeTurnView;

namespace {

// The turning exports a store needs: checks pass, writes are recorded.
class StoringTurnKernel : public ToolTurnCalls {
public:
    // These four return 0 and record nothing. The writes that the tests examine are in
    // FakeMillKernel's `written`, which the fixture reaches through `env.kernel`.
    long guiSetPreviewToolParam(unsigned long, tagGUIPackParams*, double*) override { return 0; }
    long guiSetPreviewBite() override { return 0; }
    long guiCheckBiteParams() override { return 0; }
    long guiSetCurToollistData(unsigned long, tagGUIPackParams*, double*) override { return 0; }
};

constexpr std::uint32_t kKiv = tool_edition::kKiv, kVorn = tool_edition::kVorn;

// Each test calls Open to build a model over the shared fakes, then works on the pages through
// `view`. The model is the last member and so is destroyed first, while the kernels, view and
// environment it was built from still exist.
class ToolLoadPagesTest : public ::testing::Test {
protected:
    ToolLoadPagesTest() {
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 3;
        env.toolNotCont = [] { return std::int16_t{1}; };
        view.pageKernel = &kernel;
        // Stands in for the dialog that owns the pages: a page's focus message goes on to the
        // model with both its values, other messages are dropped. The null test covers the time
        // before Open has assigned the first model.
        view.pageHost.toOwner = [this](int m, long w, long l) {
            if (m == tool_msg::kPresetFocus && model) model->OnPresetFocus(w, l);
        };
    }
    // Tool 7 of channel 0 opened as the tool-list launcher opens it, with the load groups of `pack`.
    ToolTurnModel& Open(std::uint32_t edition, bool sorbane, const tagGUIPackParams& loads, int library = 0) {
        // The edition is set before the model is constructed from `env`, so that each Open builds
        // its dialog for the edition asked for.
        env.editionFlags = edition;
        // Several tests call Open in a loop. Dropping the earlier tabs and pages first means that
        // a page found afterwards was created by this Open and is not left from the case before.
        view.loadTabs.clear();
        view.load.reset();
        view.loadOpt.reset();
        model = std::make_unique<ToolTurnModel>(env, turn, view, 0, 0, library, ToolTurnSwitches{false, sorbane});
        // The test's load values are copied first and the slots of the tool itself are set on top,
        // so `loads` need not carry them and the caller's pack stays unchanged.
        auto pack = std::make_unique<tagGUIPackParams>(loads);
        PackIntSlot(*pack, 1) = 7;
        PackIntSlot(*pack, 2) = 80000;
        PackIntSlot(*pack, 13) = 'T';
        PackIntSlot(*pack, 14) = 1;
        // The two load flags are passed in every case, also where no pages are expected. What
        // decides about the pages is therefore the edition, the switch and the library argument,
        // not whether load data came with the tool.
        model->LoadFromPack(0x1 | 0x2 | 0x8000 | 0x10000 | kToolLoadDataFlag | kToolLoadOptionDataFlag, *pack,
                            nullptr);
        // Init comes after LoadFromPack, so the tool's values are already in the model when the
        // dialog is set up. The tests rely on the pages being filled when Open returns.
        model->Init();
        return *model;
    }
    // The values differ from one another so that two swapped slots would show. The loop puts 10.5,
    // 11.5, 12.5, 13.5, 14.5 and 15.5 into dValue[31] to dValue[36]; 29 and 30 belong to the load
    // page, the rest to the option page.
    static tagGUIPackParams Loads() {
        tagGUIPackParams p{};
        p.dValue[29] = 1.5;
        p.dValue[30] = 0.25;
        for (int i = 0; i < 6; ++i)
            p.dValue[31 + i] = 10 + i + 0.5;
        PackIntSlot(p, 16) = 85;
        PackIntSlot(p, 17) = 1;
        PackIntSlot(p, 18) = 2;
        p.bFlag[2] = 1;
        return p;
    }
    // Finds the first write whose flags equal `flags` exactly; a write with further bits set does
    // not match. The pointer leads into `kernel.written`, so it must not be used after the records
    // are cleared. Null means that no such write was made.
    const tagGUIPackParams* Written(unsigned long flags) const {
        for (const auto& [f, pack] : kernel.written)
            if (f == flags) return &pack;
        return nullptr;
    }

    // The catalog is constructed from this kernel, so the kernel has to be declared before it.
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    StoringTurnKernel turn;
    FakeTurnView view;
    ToolMillEnv env;
    std::unique_ptr<ToolTurnModel> model;
};

TEST_F(ToolLoadPagesTest, PagesExistOnlyInTheLoadEditionsWithTheSwitch) {
    struct Case {
        std::uint32_t edition;
        bool sorbane;
        int library;
        bool pages;
    };
    // Either load edition is enough, alone or together with the other, but the switch must be on
    // as well. The last case meets both conditions and still gets no pages, because its library
    // argument is 1.
    const Case cases[] = {
        {kKiv, true, 0, true},          {kVorn, true, 0, true},  {kKiv | kVorn, true, 0, true},
        {kKiv, false, 0, false},        {kVorn, false, 0, false}, {0, true, 0, false},
        {tool_edition::kSolid, true, 0, false}, {kKiv, true, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edition << " " << c.sorbane << " " << c.library);
        Open(c.edition, c.sorbane, Loads(), c.library);
        EXPECT_EQ(view.load != nullptr, c.pages);
        EXPECT_EQ(view.loadOpt != nullptr, c.pages);
    }
    // The last case of the loop left no pages, so the dialog is opened once more before the tabs
    // and texts are looked at.
    Open(kKiv, true, Loads());
    // The order counts: the load tab comes first, and the option tab repeats its text with a
    // second string in parentheses.
    EXPECT_EQ(view.loadTabs, (std::vector<std::wstring>{ToolString(20260),
                                                         ToolString(20260) + L"(" + ToolString(20061) + L")"}));
    EXPECT_EQ(view.loadControls.c[1869].text, ToolString(20571));
    EXPECT_EQ(view.loadControls.c[1868].text, ToolString(1868));
    EXPECT_EQ(view.loadOptControls.c[1997].text, ToolString(20254));
    EXPECT_EQ(view.loadOptControls.c[kSwitchCheck].text, ToolString(1994));
}

TEST_F(ToolLoadPagesTest, PagesShowTheToolsLoadSlots) {
    Open(kVorn, true, Loads());
    FakeControls& load = view.loadControls;
    // The texts have three decimals because the fixture sets `env.decimals` to 3: 1.5 becomes
    // 1.500.
    EXPECT_EQ(load.c[kUpperCombo].text, L"1.500");
    EXPECT_EQ(load.c[kLowerCombo].text, L"0.250");
    FakeControls& opt = view.loadOptControls;
    // The order of this array is the order of the slots: box i shows dValue[31 + i]. The box
    // governed by the switch is last and so shows dValue[36], which is 15.5.
    const int boxes[6] = {kUpperCombo, kLowerCombo, kCombo3, kCombo4, kCombo5, kSwitchedCombo};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(opt.c[boxes[i]].text, ToolNumberText(10 + i + 0.5, 3)) << boxes[i];
    // The rate comes from an integer slot and is shown without decimals, unlike the six boxes
    // above.
    EXPECT_EQ(opt.c[kRateCombo].text, L"85");
    ASSERT_EQ(opt.ListCount(kFirstList), 2);
    ASSERT_EQ(opt.ListCount(kSecondList), 3);
    // The slot holds the item's data, not its position, so the data of the selected item is
    // compared: 1 from slot 17 here and 2 from slot 18 below.
    EXPECT_EQ(opt.ListData(kFirstList, opt.GetSelection(kFirstList)), 1);
    EXPECT_EQ(opt.ListData(kSecondList, opt.GetSelection(kSecondList)), 2);
    EXPECT_EQ(opt.ListText(kSecondList, 2), ToolString(20258));
    EXPECT_TRUE(opt.c[kSwitchCheck].checked);
    for (int id : {kSwitchedCombo, kRateCombo, kFirstList, kSecondList})
        EXPECT_TRUE(opt.c[id].enabled) << id;
}

TEST_F(ToolLoadPagesTest, ChoiceDataThatNoItemHasLeavesTheFirstItemSelected) {
    tagGUIPackParams loads = Loads();
    // The first list has two items and the second three, and neither 5 nor -1 is the data of one
    // of them. The page then falls back to position 0 and does not leave the list without a
    // selection.
    PackIntSlot(loads, 17) = 5;
    PackIntSlot(loads, 18) = -1;
    loads.bFlag[2] = 0;
    Open(kKiv, true, loads);
    FakeControls& opt = view.loadOptControls;
    EXPECT_EQ(opt.GetSelection(kFirstList), 0);
    EXPECT_EQ(opt.GetSelection(kSecondList), 0);
    EXPECT_FALSE(opt.c[kSwitchCheck].checked);
    // With the flag at 0 these four start disabled without a click, so the enabling is set when
    // the page is filled. The five boxes below do not depend on the switch.
    for (int id : {kSwitchedCombo, kRateCombo, kFirstList, kSecondList})
        EXPECT_FALSE(opt.c[id].enabled) << id;
    for (int id : {kUpperCombo, kLowerCombo, kCombo3, kCombo4, kCombo5})
        EXPECT_TRUE(opt.c[id].enabled) << id;
}

TEST_F(ToolLoadPagesTest, ClearingTheSwitchDisablesItsBoxesButTheStoreStillReadsThem) {
    Open(kKiv, true, Loads());
    FakeControls& opt = view.loadOptControls;
    opt.c[kSwitchCheck].checked = false;
    // Setting `checked` on the fake control runs no handler, so the click is reported to the page
    // separately, after the new state is in place.
    view.loadOpt->OnSwitchClicked();
    for (int id : {kSwitchedCombo, kRateCombo, kFirstList, kSecondList})
        EXPECT_FALSE(opt.c[id].enabled) << id;
    EXPECT_EQ(opt.c[kRateCombo].text, L"85") << "contents stay";
    view.c[1022].text = L"7";
    ASSERT_EQ(model->StoreTool(0), 0);
    const tagGUIPackParams* stored = Written(kToolLoadOptionDataFlag);
    ASSERT_NE(stored, nullptr);
    // The cleared switch is stored as 0, yet the disabled boxes are still read: the rate 85, the
    // second list's 2 and the switched box's 15.5 reach the kernel as they were loaded.
    EXPECT_EQ(stored->bFlag[2], 0);
    EXPECT_EQ(PackIntSlot(*stored, 16), 85);
    EXPECT_EQ(PackIntSlot(*stored, 18), 2);
    EXPECT_DOUBLE_EQ(stored->dValue[36], 15.5);
    opt.c[kSwitchCheck].checked = true;
    view.loadOpt->OnSwitchClicked();
    for (int id : {kSwitchedCombo, kRateCombo, kFirstList, kSecondList})
        EXPECT_TRUE(opt.c[id].enabled) << id;
}

TEST_F(ToolLoadPagesTest, StoreWritesTheEditedValuesUnderTheirFlagsBeforeTheToolIsCompleted) {
    Open(kKiv, true, Loads());
    view.loadControls.c[kUpperCombo].text = L"2.75";
    view.loadControls.c[kLowerCombo].text = L"abc";
    FakeControls& opt = view.loadOptControls;
    // Only this box of the six is changed. It is the fourth, so its value is expected in
    // dValue[34], while its neighbours keep 12.5 and 14.5.
    opt.c[kCombo4].text = L"-3.5";
    opt.c[kRateCombo].text = L"12.9";
    // SetSelection takes a position. Both lists move away from the loaded choice, the first from 1
    // to 0 and the second from 2 to 1, so a store that kept the loaded slots would fail below.
    opt.SetSelection(kFirstList, 0);
    opt.SetSelection(kSecondList, 1);
    view.c[1022].text = L"7";
    ASSERT_EQ(model->StoreTool(0), 0);

    const tagGUIPackParams* load = Written(kToolLoadDataFlag);
    ASSERT_NE(load, nullptr);
    EXPECT_DOUBLE_EQ(load->dValue[29], 2.75);
    EXPECT_DOUBLE_EQ(load->dValue[30], 0) << "a text without a number is 0";
    EXPECT_DOUBLE_EQ(load->dValue[31], 0) << "the page's pack carries only its own slots";

    // The option values go out in a write of their own. Its dValue[29] is 0 although the load page
    // holds 2.75, so neither pack repeats the other page's values.
    const tagGUIPackParams* opts = Written(kToolLoadOptionDataFlag);
    ASSERT_NE(opts, nullptr);
    const double expected[6] = {10.5, 11.5, 12.5, -3.5, 14.5, 15.5};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(opts->dValue[31 + i], expected[i]) << 31 + i;
    EXPECT_EQ(PackIntSlot(*opts, 16), 12) << "truncated, not rounded";
    EXPECT_EQ(PackIntSlot(*opts, 17), 0);
    EXPECT_EQ(PackIntSlot(*opts, 18), 1);
    EXPECT_EQ(opts->bFlag[2], 1);
    EXPECT_DOUBLE_EQ(opts->dValue[29], 0);

    // Cutting conditions (when there), load, load options, then the completing call with the channel.
    std::vector<unsigned long> order;
    for (const auto& [f, pack] : kernel.written)
        order.push_back(f);
    // Gives the position of the first write with these flags. The completing call is the one with
    // flags 0, and both load writes have to come before it.
    const auto at = [&](unsigned long f) { return std::find(order.begin(), order.end(), f) - order.begin(); };
    EXPECT_LT(at(kToolLoadDataFlag), at(kToolLoadOptionDataFlag));
    EXPECT_LT(at(kToolLoadOptionDataFlag), at(0));
}

TEST_F(ToolLoadPagesTest, RateFieldBeyondTheSlotsRangeIsKeptAtItsLimits) {
    struct Case {
        const wchar_t* text;
        int32_t stored;
    };
    // The text is read as a number, cut toward zero and held within 32 bits: -7.9 gives -7, 1e30
    // gives the largest value and -1e30 the smallest. The smallest is written as -2147483647 - 1
    // because 2147483648 does not fit an int. An empty text gives 0.
    const Case cases[] = {{L"-7.9", -7}, {L"1e30", 2147483647}, {L"-1e30", -2147483647 - 1}, {L"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(millfake::Narrow(c.text));
        // Written returns the first match, so without clearing the records every later case would
        // be compared with the first case's pack.
        kernel.written.clear();
        Open(kKiv, true, Loads());
        view.loadOptControls.c[kRateCombo].text = c.text;
        view.c[1022].text = L"7";
        ASSERT_EQ(model->StoreTool(0), 0);
        const tagGUIPackParams* opts = Written(kToolLoadOptionDataFlag);
        ASSERT_NE(opts, nullptr);
        EXPECT_EQ(PackIntSlot(*opts, 16), c.stored);
    }
}

TEST_F(ToolLoadPagesTest, NoLoadWritesWithoutThePages) {
    // Loads still hands the model load data here. Without the pages the store makes neither of the
    // two writes, so the loaded values are not sent back either.
    Open(kKiv, false, Loads());
    view.c[1022].text = L"7";
    ASSERT_EQ(model->StoreTool(0), 0);
    EXPECT_EQ(Written(kToolLoadDataFlag), nullptr);
    EXPECT_EQ(Written(kToolLoadOptionDataFlag), nullptr);
}

TEST_F(ToolLoadPagesTest, FocusNamesTheParameterAndPresetListsLoadOnceUntilEdited) {
    ToolPresetValues values{};
    // The remainder leaves just four different numbers, 100 to 103, repeated through the whole
    // array. The list is expected to hold four items later on, which shows that repeated values
    // are dropped.
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 100 + static_cast<double>(i % 4);
    kernel.presets[53] = {1, values};
    kernel.presets[73] = {1, values};
    // Plays the preset editor: it changes one value and returns true, as after an accepted edit.
    // The reloads tested at the end depend on that answer.
    env.editPresets = [](long, ToolPresetValues& v) {
        v[0] = 1;
        return true;
    };
    Open(kKiv, true, Loads());

    view.load->OnFocus(kLowerCombo);
    EXPECT_EQ(model->CurrentParam(), 54);
    // The focus message travels from the page through the host's callback in the fixture to the
    // model, which then remembers 73 as the current parameter. The preset button later works on
    // that parameter.
    view.loadOpt->OnFocus(kSwitchedCombo);
    EXPECT_EQ(model->CurrentParam(), 73);
    view.loadOpt->OnFocus(kRateCombo);
    EXPECT_EQ(model->CurrentParam(), 73) << "the rate box has no presets";
    // The last message sent is still the one for 73, so focusing the rate box sent nothing at all.
    EXPECT_EQ(view.pageHost.sent.back(), std::make_tuple(tool_msg::kPresetFocus, 73L, 1L));

    // Counts the reads of one parameter's presets by the text under which the fake kernel logs
    // them, for example "presets 53".
    auto presetReads = [&](long index) { return kernel.CountCalls("presets " + std::to_string(index)); };
    // The second drop-down has to use the list that the first one filled, so one read is counted
    // for two openings.
    view.load->OnDropDown(kUpperCombo);
    view.load->OnDropDown(kUpperCombo);
    EXPECT_EQ(presetReads(53), 1);
    EXPECT_EQ(view.loadControls.ListCount(kUpperCombo), 4) << "each value once";
    EXPECT_EQ(view.loadControls.c[kUpperCombo].text, L"1.500") << "the typed text stays";
    view.loadOpt->OnDropDown(kSwitchedCombo);
    view.loadOpt->OnDropDown(kSwitchedCombo);
    EXPECT_EQ(presetReads(73), 1);

    // Editing parameter 73's presets reloads that list only.
    model->OnPresetButton();
    // The counts are taken after the button was pressed, so that reads made by the preset editing
    // itself are not mistaken for a reload of the list.
    int before73 = presetReads(73), before53 = presetReads(53);
    view.loadOpt->OnDropDown(kSwitchedCombo);
    EXPECT_EQ(presetReads(73), before73 + 1);
    view.load->OnDropDown(kUpperCombo);
    EXPECT_EQ(presetReads(53), before53);
    // Focus makes 53 the current parameter, so the next press of the button edits its presets.
    // Without this step the button would still apply to 73 and the upper list would not reload.
    view.load->OnFocus(kUpperCombo);
    model->OnPresetButton();
    before53 = presetReads(53);
    view.load->OnDropDown(kUpperCombo);
    EXPECT_EQ(presetReads(53), before53 + 1);
}

} // namespace

/*
 * Runs the milling tool dialog's logic against a recording kernel and view, with no real window. A
 * test usually prepares the fake kernel, opens a dialog through the fixture, edits controls by id,
 * calls a handler of the model, and then compares the control states, the kernel's call records
 * and the callback counters. Kernel and view outlive each dialog within a test, so records and
 * control states pile up until a test clears them, and several expected counts depend on that.
 * Opening comes before initialising, and storing works on whatever the controls hold at that
 * moment.
 */
#include "simstudio/tooldlg/ToolMillModel.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolCutPages.h"
#include "simstudio/tooldlg/ToolMillParam.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace millfake;

namespace {

// The members stand in an order that matters: the catalogue takes its kernel by reference, the
// view takes the fake kernel, and the model is built on env and view. Declared last of these, the
// model is destroyed first.
class ToolMillModelTest : public ::testing::Test {
protected:
    ToolMillModelTest() {
        env.kernel = &kernel;
        env.catalog = &catalog;
        env.decimals = 3;
        env.showMessages = [this] { ++messageLists; };
        // Reads the member at call time, so a test can change toolNotCont between two dialogs
        // without wiring env again.
        env.toolNotCont = [this] { return toolNotCont; };
        env.saveToolNotCont = [this](std::int16_t v) { saved.push_back(v); };
        env.setToolListModified = [this] { ++listModified; };
        env.setLibraryChanged = [this] { ++libraryChanged; };
        env.openHolder = [this](long channel, long holder) { holdersOpened.emplace_back(channel, holder); };
    }

    // A dialog on channel 1 opened and initialised; null when it does not open.
    ToolMillModel* Dialog(int newTool, int library, int mode, long argument, const wchar_t* name = nullptr) {
        // Open must succeed before Init. On any other result Init is skipped and openResult keeps
        // the code, while the unopened model stays in model until the next call replaces it. The
        // mode decides what argument means: the kind for 0, the tool number for 1, the library
        // entry for 2.
        model = std::make_unique<ToolMillModel>(env, view, 1, newTool, library);
        openResult = model->Open(mode, argument, name);
        if (openResult != 0) return nullptr;
        model->Init();
        return model.get();
    }
    // Sets colour 7 and holder 0, so a test can tell the tool's own colour from the one a new tool
    // gets from its kind. Finish with the reference before adding another tool, as it points into
    // the kernel's vector.
    FakeTool& ChannelTool(long number, long kind = 90001) {
        FakeTool& t = kernel.AddTool(1, number, kind, L"cmt");
        PackIntSlot(t.data, 3) = 7;
        PackIntSlot(t.data, 7) = 0;
        return t;
    }

    DrillCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    FakeMillView view{kernel};
    ToolMillEnv env;
    std::unique_ptr<ToolMillModel> model;
    // A value Open is not expected to give, so a test that forgot to open a dialog does not see
    // success.
    int openResult = -99;
    int messageLists = 0;
    std::int16_t toolNotCont = 0;
    std::vector<std::int16_t> saved;
    int listModified = 0;
    int libraryChanged = 0;
    std::vector<std::pair<long, long>> holdersOpened;
};

// Two means there is nothing to show, for a missing tool, an unknown mode, a full library or a
// missing library entry.
TEST_F(ToolMillModelTest, OpeningModesThatShowNothingReturnTwo) {
    EXPECT_EQ(Dialog(1, 0, 1, 5), nullptr); // the tool is gone
    EXPECT_EQ(openResult, 2);
    EXPECT_EQ(Dialog(1, 0, 7, 5), nullptr);
    EXPECT_EQ(openResult, 2);
    kernel.libraryFree = -1;
    EXPECT_EQ(Dialog(1, 1, 0, 90001), nullptr);
    EXPECT_EQ(openResult, 2);
    // The count of 1 also proves that the two earlier failures stayed silent: only the library
    // without a free entry had shown the messages.
    EXPECT_EQ(messageLists, 1);
    EXPECT_EQ(Dialog(1, 0, 2, 44), nullptr); // no such library entry
    EXPECT_EQ(openResult, 2);
}

TEST_F(ToolMillModelTest, NewToolTakesTheKindsColourAndNewOptimisationDefaults) {
    ASSERT_NE(Dialog(1, 0, 0, 90004), nullptr);
    EXPECT_EQ(model->Kind(), 90004);
    EXPECT_EQ(model->ColourIndexValue(), 4);
    EXPECT_EQ(view.colour, 4);
    // The order is int slots 35 to 40, then dValue 22 to 24. The third value is 200 where
    // guiGetOptimParams would give 220, which shows that a new tool has its own set and does not
    // ask the kernel.
    EXPECT_EQ(model->OptimisationValues(), (std::vector<double>{5, 10, 200, 100, 50, 3000, 1000, 0, 0}));
    EXPECT_EQ(view.page.calls[0], "create 1 90004 0 0");
    EXPECT_EQ(view.page.calls[1], "new");
    EXPECT_TRUE(view.placed);
    EXPECT_EQ(view[1022].text, L"0");
    // Eight characters are enough for the largest channel number, 99999999.
    EXPECT_EQ(view[1022].limit, 8);
    EXPECT_EQ(view.caption, ToolString(531));
    // Standard edition, a kind without the optimisation page: the report, cutting-condition and hole
    // tabs.
    EXPECT_EQ(view.tabs, (std::vector<std::uint32_t>{20005, 20006, 20007}));
    EXPECT_EQ(view.shownTab, 0);
    EXPECT_EQ(view.cutControls[2231].selection, 0);
}

// A tool whose optimisation values are all zero counts as having none. The 220 in third place
// shows that they came from guiGetOptimParams.
TEST_F(ToolMillModelTest, ExistingToolWithoutOptimisationValuesTakesTheKernelDefaults) {
    ChannelTool(12);
    ASSERT_NE(Dialog(1, 0, 1, 12), nullptr);
    EXPECT_EQ(kernel.CountCalls("optimdefaults"), 1);
    EXPECT_EQ(model->OptimisationValues(), (std::vector<double>{5, 10, 220, 100, 50, 3000, 1000, 0, 0}));
    EXPECT_EQ(view.page.calls[1], "load 12 -");

    FakeTool& t = ChannelTool(13);
    // Even a value this small must count as set, so the test for missing values may not use a
    // tolerance.
    t.data.dValue[22] = 1e-9; // one value set: the tool's own values stay
    ASSERT_NE(Dialog(1, 0, 1, 13), nullptr);
    // Still 1 because the records of the first dialog were not cleared; a second request would
    // make it 2.
    EXPECT_EQ(kernel.CountCalls("optimdefaults"), 1);
    EXPECT_DOUBLE_EQ(model->OptimisationValues()[6], 1e-9);
}

TEST_F(ToolMillModelTest, TheReportPageIsTheFirstTabAndShowsOnlyTheToolsUsageFigures) {
    FakeTool& t = ChannelTool(12);
    // These figures have exact binary forms, so they can be compared with EXPECT_EQ after passing
    // through the int slots.
    const float figures[3] = {12.5f, 0.25f, 340.0f};
    for (int i = 0; i < 3; ++i)
        std::memcpy(&PackIntSlot(t.data, 32 + i), &figures[i], sizeof(float));
    t.data.dValue[14] = 7.5;
    t.data.dValue[15] = 1800;
    t.data.dValue[40] = 1200; // a cutting condition: not the report's
    ASSERT_NE(Dialog(1, 0, 1, 12), nullptr);
    ASSERT_FALSE(view.tabs.empty());
    EXPECT_EQ(view.tabs.front(), 20005u);
    EXPECT_EQ(model->TabPages().front(), ToolMillModel::kReportTab);
    EXPECT_EQ(view.shownTab, 0);
    ASSERT_NE(view.usage, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SlotFloat(*view.usage, 32 + i), figures[i]) << i;
    EXPECT_EQ(view.usage->dValue[14], 7.5);
    EXPECT_EQ(view.usage->dValue[15], 1800);
    // The tool has 1200 here. Zero proves that the report got a pack with its own group and not a
    // copy of the whole tool.
    EXPECT_EQ(view.usage->dValue[40], 0);

    // A report page that could not be made takes no tab: the cutting conditions come first.
    view.tabs.clear();
    // The view is shared by both dialogs, so the tabs of the first are cleared before the page is
    // made to fail.
    view.reportOk = false;
    ASSERT_NE(Dialog(1, 0, 1, 12), nullptr);
    EXPECT_EQ(model->TabPages(), (std::vector<int>{ToolMillModel::kCutTab, ToolMillModel::kHoleTab}));
}

TEST_F(ToolMillModelTest, ExistingToolShowsItsMembers) {
    FakeTool& t = ChannelTool(12, 90008);
    PackIntSlot(t.data, 7) = 4;
    // The slot holds the attachment index plus one, which leaves 0 free for no attachment: stored
    // 2 checks the switch and shows 1.
    PackIntSlot(t.data, 8) = 2; // attachment index 1
    t.data.dValue[16] = 3;
    t.data.bFlag[0] = 1;
    t.data.dValue[40] = 1200;
    t.data.bFlag[5] = 1;
    kernel.holderLengths[4] = 60;
    ASSERT_NE(Dialog(0, 0, 1, 12), nullptr);
    EXPECT_EQ(view[1022].text, L"12");
    // An existing tool keeps its number, so that edit is read-only and the focus goes to the
    // comment.
    EXPECT_TRUE(view[1022].readOnly);
    EXPECT_EQ(view.caption, L"T12");
    EXPECT_EQ(view[1023].text, L"cmt");
    EXPECT_EQ(view.focused, 1023);
    EXPECT_EQ(view[1024].text, L"4");
    EXPECT_TRUE(view[1744].checked);
    EXPECT_EQ(view[1025].text, L"1");
    EXPECT_TRUE(view[1743].checked);
    EXPECT_EQ(view[1760].text, L"3.000");
    EXPECT_EQ(view.colour, 7);
    EXPECT_EQ(view[1026].text, L"60.000");
    // Holder length 60 plus 100 for the rest of the tool. With a holder of length 10 the preview
    // test expects 110.
    EXPECT_EQ(view[1027].text, L"160.000");
    EXPECT_FALSE(view[2310].shown);
    EXPECT_FALSE(view[2238].shown);
    EXPECT_FALSE(view[2426].shown);
    EXPECT_EQ(view.cutControls[1581].text, L"1200.000");
    EXPECT_EQ(view.cutControls[2231].selection, 1);
    EXPECT_TRUE(view.holeControls[1594].shown); // the tap's extra values
    EXPECT_EQ(view.page.calls[0], "create 1 90008 1 0");
}

TEST_F(ToolMillModelTest, NamedToolIsShownWithoutItsPrefix) {
    kernel.AddTool(1, 0, 90001, L"", L"T$LongNameOfMoreThan15");
    // The number passed is 0 although the kernel keeps -2; with a name given, the lookup goes by
    // the name alone.
    ASSERT_NE(Dialog(0, 0, 1, 0, L"T$LongNameOfMoreThan15"), nullptr);
    EXPECT_TRUE(model->Named());
    EXPECT_EQ(model->Name(), L"LongNameOfMoreThan15");
    // The model keeps the full 20 characters, while the edit shows the 15 its limit allows. The
    // caption is built from the shortened text.
    EXPECT_EQ(view[1022].text, L"LongNameOfMoreT");
    EXPECT_EQ(view[1022].limit, 15);
    EXPECT_TRUE(view[2238].checked);
    EXPECT_EQ(view.caption, L"TLongNameOfMoreT");
}

// Edition flags and kind decide together. With flag 0x1, kind 90001 may use the switch but 90009
// may not; with 0x2, kind 90004 gets switch and attachment, 90017 the attachment alone.
TEST_F(ToolMillModelTest, SwitchAndAttachmentFollowTheEditionAndKind) {
    struct Case {
        std::uint32_t edition;
        long kind;
        bool switchEnabled;
        bool attachmentEnabled;
    };
    const std::vector<Case> cases = {
        {0, 90001, false, true},   {0x1, 90001, true, false},   {0x1, 90009, false, false},
        {0x2, 90017, false, true}, {0x2, 90004, true, true},    {0x20, 90001, false, false},
        {0x1, 90015, false, false}, {0x10, 90002, false, true},
    };
    for (const Case& c : cases) {
        env.editionFlags = c.edition;
        // Control states survive a dialog, so without this an enabled flag from the previous case
        // could pass for the result of this one.
        view.c.clear();
        ASSERT_NE(Dialog(1, 0, 0, c.kind), nullptr);
        EXPECT_EQ(view[1743].enabled, c.switchEnabled) << c.edition << " " << c.kind;
        EXPECT_EQ(view[1744].enabled, c.attachmentEnabled) << c.edition << " " << c.kind;
        EXPECT_FALSE(view[1025].enabled) << c.edition << " " << c.kind; // no attachment yet
        // Kinds from 90015 on cannot use this control, whatever the edition. The fake library
        // likewise refuses 90015 and 90016.
        EXPECT_EQ(view[2426].enabled, c.kind < 90015) << c.kind;
    }
}

// The free entry's number becomes the tool's number without any input, which is why the number
// edit can be hidden along with the holder, attachment and preview length controls.
TEST_F(ToolMillModelTest, LibraryModeHidesTheChannelControlsAndHasNoPages) {
    kernel.libraryFree = 17;
    ASSERT_NE(Dialog(1, 1, 0, 90002), nullptr);
    EXPECT_EQ(model->Number(), 17);
    EXPECT_TRUE(view.tabs.empty());
    for (int id : {1004, 1022, 1749, 1747, 1744, 2238, 1024, 1025, 1760, 1753, 2257, 1026, 1027, 2310, 2426})
        EXPECT_FALSE(view[id].shown) << id;
    EXPECT_TRUE(view[1530].shown);
    EXPECT_EQ(view.page.calls[0], "create 1 90002 0 1");
}

// The box shows the opposite of the stored value: 0 is checked, 1 is unchecked. Each click saves
// at once, without waiting for a store, so unchecking and checking again saves 1 and then 0.
TEST_F(ToolMillModelTest, ContinuousInputShowsCheckedForZeroAndIsSavedAtOnce) {
    toolNotCont = 0;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    EXPECT_TRUE(view[2310].checked);
    view[2310].checked = false;
    model->OnContinuousSwitch();
    view[2310].checked = true;
    model->OnContinuousSwitch();
    EXPECT_EQ(saved, (std::vector<std::int16_t>{1, 0}));
    toolNotCont = 1;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    EXPECT_FALSE(view[2310].checked);
}

// A channel takes 1 to 99999999, the library 1 to 9999, each with its own message. Text that is no
// number is refused just like 0.
TEST_F(ToolMillModelTest, NumberRangesAreChecked) {
    struct Case {
        int library;
        std::wstring text;
        bool stored;
        std::uint32_t message;
    };
    const std::vector<Case> cases = {
        {0, L"0", false, 40031},       {0, L"100000000", false, 40031}, {0, L"1", true, 0},
        {0, L"99999999", true, 0},     {0, L"abc", false, 40031},       {1, L"9999", true, 0},
        {1, L"10000", false, 20632},   {1, L"0", false, 20632},
    };
    for (const Case& c : cases) {
        // With an empty tool list no existence question can mix into the messages of a case.
        kernel.tools.clear();
        view.messages.clear();
        ASSERT_NE(Dialog(1, c.library, 0, 90001), nullptr);
        view[1022].text = c.text;
        // Cleared so that focus on the number edit afterwards must come from the refusal itself.
        view.focused = 0;
        EXPECT_EQ(model->StoreTool(0), c.stored ? 0 : -1) << Narrow(c.text);
        if (c.stored) {
            EXPECT_TRUE(view.messages.empty()) << Narrow(c.text);
        } else {
            ASSERT_EQ(view.messages.size(), 1u) << Narrow(c.text);
            EXPECT_EQ(view.messages[0].control, 1771);
            EXPECT_EQ(view.messages[0].text, ToolString(c.message));
            // A refused number puts the user back in its edit, and the caption stays without the
            // text of a completed store.
            EXPECT_EQ(view.focused, 1022);
            EXPECT_EQ(view.caption, ToolString(531));
        }
    }
}

// Follows one store from the controls to the kernel: check the preview tool, add the entry, write
// the members, let the shape page write, write the two tab pages, complete the entry, refit the
// preview.
TEST_F(ToolMillModelTest, StoringWritesTheToolGroupByGroupAndCompletesIt) {
    kernel.holderLengths[4] = 50;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"25";
    view[1023].text = L"finish";
    view[1024].text = L"4";
    view[1744].checked = true;
    view[1025].text = L"1";
    view[1743].checked = true;
    view[1760].text = L"4";
    view.colour = 9;
    view.cutControls[1581].text = L"800";
    view.holeControls[1022].text = L"2";
    // Opening makes kernel calls of its own, so the records are cleared to hold this store alone.
    kernel.calls.clear();
    kernel.written.clear();
    ASSERT_EQ(model->StoreTool(0), 0);

    EXPECT_EQ(kernel.calls[kernel.calls.size() - 1 - 0], "fit 3 1 64 1");
    std::vector<unsigned long> flags;
    for (const auto& w : kernel.written)
        flags.push_back(w.first);
    // 0x78E carries the dialog's members, 0x40 the cutting conditions, 0x800 the hole values, and
    // 0 closes the entry. In the decimal call records the first two appear as "set 1934" and "set
    // 64".
    EXPECT_EQ(flags, (std::vector<unsigned long>{0x78E, 0x40, 0x800, 0}));
    const tagGUIPackParams& members = kernel.written[0].second;
    EXPECT_EQ(PackIntSlot(members, 2), 90001);
    EXPECT_EQ(MillPackText(members, 1), L"finish");
    EXPECT_EQ(PackIntSlot(members, 7), 4);
    EXPECT_EQ(PackIntSlot(members, 3), 9);
    EXPECT_EQ(members.bFlag[0], 1);
    EXPECT_EQ(PackIntSlot(members, 8), 2); // attachment index 1 stored as 2
    EXPECT_DOUBLE_EQ(members.dValue[16], 4);
    EXPECT_DOUBLE_EQ(kernel.written[1].second.dValue[40], 800);
    EXPECT_EQ(PackIntSlot(kernel.written[3].second, 0), 1); // the channel completes the entry
    // The page writes its shape values between the members and the tab pages.
    const auto at = [&](const std::string& call) {
        // Looks for a whole record, unlike CountCalls, which accepts a prefix.
        return std::find(kernel.calls.begin(), kernel.calls.end(), call) - kernel.calls.begin();
    };
    // The check must come first because adding empties an existing entry; a failed check after
    // that would already have lost the old tool. The group writes need the tool that the add made
    // current.
    EXPECT_LT(at("check"), at("add 1 3 25 -"));
    EXPECT_LT(at("set 1934"), at("page store"));
    EXPECT_LT(at("page store"), at("set 64"));

    EXPECT_EQ(view.caption, ToolString(531) + L" / 25" + ToolString(40003));
    EXPECT_EQ(view.notified, (std::vector<std::pair<long, long>>{{25, 0x1000000}}));
    EXPECT_EQ(listModified, 1);
    EXPECT_EQ(kernel.CountCalls("mindia"), 1);
    ASSERT_EQ(kernel.stations.size(), 1u);
    // An unnamed tool also gets a station, with its number in both slots.
    EXPECT_EQ(PackIntSlot(kernel.stations[0], 0), 25);
    EXPECT_EQ(PackIntSlot(kernel.stations[0], 1), 25);
    EXPECT_EQ(model->Number(), 25);
    // The hole page's lists now offer the new tool.
    EXPECT_EQ(view.holeControls[1588].items.back(), std::make_pair(std::wstring(L"25 (finish)"), 25L));
}

// Blank text must differ from index 0: a blank stores 0 for no attachment even with the switch on,
// while a typed 0 would be stored as 1. The preview tool has to follow the same rule.
TEST_F(ToolMillModelTest, BlankAttachmentStoresNoAttachment) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"3";
    view[1744].checked = true;
    view[1025].text = L"  ";
    ASSERT_EQ(model->StoreTool(0), 0);
    EXPECT_EQ(PackIntSlot(kernel.written[0].second, 8), 0);
    EXPECT_EQ(PackIntSlot(kernel.previewParams.back().second, 8), 0);
}

TEST_F(ToolMillModelTest, ExistenceQuestionOnlyForAnotherExistingTool) {
    ChannelTool(5);
    ChannelTool(6);
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"7";
    ASSERT_EQ(model->StoreTool(0), 0);
    EXPECT_TRUE(view.messages.empty());
    // Storing again under the number just stored: no question.
    ASSERT_EQ(model->StoreTool(0), 0);
    EXPECT_TRUE(view.messages.empty());
    // Another existing tool: asked, No stores nothing.
    view.answerYes = false;
    view[1022].text = L"5";
    kernel.calls.clear();
    // Refusing gives -1 before anything is added, so tool 5 keeps its data, and the focus returns
    // to the number for another try.
    EXPECT_EQ(model->StoreTool(0), -1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, L"5" + ToolString(40002));
    EXPECT_EQ(view.messages[0].kind, ToolMessageKind::kQuestion);
    EXPECT_EQ(kernel.CountCalls("add"), 0);
    EXPECT_EQ(view.focused, 1022);
    view.answerYes = true;
    EXPECT_EQ(model->StoreTool(0), 0);
    // The records were cleared before the refused attempt, so this counts just the store after
    // Yes.
    EXPECT_EQ(kernel.CountCalls("add 1 3 5"), 1);
}

// The user types the bare name and the store adds the T$ prefix. The kernel, the caption and the
// question all use the prefixed form.
TEST_F(ToolMillModelTest, NamedToolIsStoredAsMinusTwoWithThePrefixedName) {
    kernel.AddTool(1, 0, 90001, L"", L"T$other");
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[2238].checked = true;
    view[1022].text = L"mine";
    ASSERT_EQ(model->StoreTool(0), 0);
    EXPECT_EQ(kernel.CountCalls("add 1 3 -2 T$mine"), 1);
    EXPECT_EQ(view.notified.back(), std::make_pair(-2L, 0x1000000L));
    EXPECT_EQ(view.caption, ToolString(531) + L" / T$mine" + ToolString(40003));
    // A tool without a number of its own adds no station.
    EXPECT_TRUE(kernel.stations.empty());
    // Renaming onto another named tool asks, though both numbers are -2.
    view.answerYes = false;
    view[1022].text = L"other";
    // Comparing numbers would find -2 equal to -2 and take the other tool for the dialog's own, so
    // the comparison has to include the name.
    EXPECT_EQ(model->StoreTool(0), -1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, L"T$other" + ToolString(40002));
}

// An unknown holder does not stop the store: the user is informed, the edit falls back to 0 and
// the tool is written with holder 0. The holder is needed more than once on the way, yet a single
// message may appear.
TEST_F(ToolMillModelTest, UnknownHolderIsReportedOnceAndReplacedByZero) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"3";
    view[1024].text = L"8";
    // Drops anything reported while opening, so the count of one belongs to the store.
    view.messages.clear();
    ASSERT_EQ(model->StoreTool(0), 0);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, ToolString(40041));
    EXPECT_EQ(view.messages[0].kind, ToolMessageKind::kInformation);
    EXPECT_EQ(view[1024].text, L"0");
    EXPECT_EQ(PackIntSlot(kernel.written[0].second, 7), 0);
}

// Each failure stops the store before the next step: a failed check adds nothing, and a failed add
// writes no group, notifies nobody and leaves the list unmodified. Both show the kernel's
// messages, hence the counts 1 and 2.
TEST_F(ToolMillModelTest, FailedChecksStoreNothing) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"3";
    kernel.checkResult = -301;
    EXPECT_EQ(model->StoreTool(0), -1);
    EXPECT_EQ(messageLists, 1);
    EXPECT_EQ(kernel.CountCalls("add"), 0);
    EXPECT_EQ(view.caption, ToolString(531));
    kernel.checkResult = 0;
    kernel.addResult = -1;
    EXPECT_EQ(model->StoreTool(0), -1);
    EXPECT_EQ(messageLists, 2);
    EXPECT_TRUE(kernel.written.empty());
    EXPECT_TRUE(view.notified.empty());
    EXPECT_EQ(listModified, 0);
}

// The register button ends the dialog unless a new tool is being entered with continuous input,
// toolNotCont 0. Enter is stricter: it ends only for a new tool with toolNotCont 1, so editing an
// existing tool stays open.
TEST_F(ToolMillModelTest, RegisterAndEnterCloseByTheirOwnRules) {
    struct Case {
        int newTool;
        std::int16_t notCont;
        bool enter;
        bool ends;
    };
    const std::vector<Case> cases = {
        {1, 0, false, false}, {1, 1, false, true}, {0, 0, false, true},
        {1, 0, true, false},  {1, 1, true, true},  {0, 0, true, false},
    };
    for (const Case& c : cases) {
        // An earlier case has stored tool 4, so each one begins with a fresh copy of it.
        kernel.tools.clear();
        ChannelTool(4);
        toolNotCont = c.notCont;
        view.ended.clear();
        ASSERT_NE(Dialog(c.newTool, 0, 1, 4), nullptr);
        if (c.enter)
            model->OnEnterKey();
        else
            model->OnRegister();
        EXPECT_EQ(view.ended, c.ends ? std::vector<int>{0} : std::vector<int>{})
            << c.newTool << " " << c.notCont << " " << c.enter;
    }
}

// Register ends the dialog here although newTool is 1 and toolNotCont is 0, the pair that keeps a
// channel dialog open. The caption names no number, and the channel's list is not flagged as
// modified.
TEST_F(ToolMillModelTest, LibraryStoreAddsTheEntryAndLeavesTheChannelAlone) {
    kernel.libraryFree = 21;
    ASSERT_NE(Dialog(1, 1, 0, 90002), nullptr);
    view[1023].text = L"lib";
    view[1743].checked = true;
    model->OnRegister();
    ASSERT_TRUE(kernel.library.count(21));
    EXPECT_EQ(PackIntSlot(kernel.library[21], 2), 90002);
    EXPECT_EQ(MillPackText(kernel.library[21], 1), L"lib");
    EXPECT_EQ(kernel.library[21].bFlag[0], 1);
    EXPECT_EQ(kernel.CountCalls("add "), 0);
    EXPECT_EQ(view.caption, ToolString(531) + L" / " + ToolString(40003));
    EXPECT_EQ(view.notified.back(), std::make_pair(21L, 0x1000000L));
    EXPECT_EQ(view.ended, std::vector<int>{0});
    EXPECT_EQ(listModified, 0);
}

// The channel dialog borrows the library's free number 9 for one store. Its own number edit, 3,
// plays no part, the channel gets no write, and the dialog is in channel mode afterwards.
TEST_F(ToolMillModelTest, AddToLibraryStoresUnderTheFreeNumberAndFlagsTheLibrary) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1022].text = L"3";
    kernel.libraryFree = 9;
    model->OnAddToLibrary();
    EXPECT_TRUE(kernel.library.count(9));
    EXPECT_EQ(kernel.CountCalls("add "), 0);
    EXPECT_TRUE(kernel.written.empty());
    EXPECT_EQ(libraryChanged, 1);
    EXPECT_FALSE(model->Library());
    // A failed store flags the library too; no free number does nothing.
    view.page.storeResult = -1;
    model->OnAddToLibrary();
    EXPECT_EQ(libraryChanged, 2);
    kernel.libraryFree = -1;
    model->OnAddToLibrary();
    // Without a free entry no store is attempted, so the library is not flagged again and the
    // count stays at 2.
    EXPECT_EQ(libraryChanged, 2);
    EXPECT_GE(messageLists, 2);
}

// The library buttons store to the library's free entry, the add button in library mode and with
// the program told; without a free entry nothing is stored and the messages show.
TEST(ToolLibraryButtons, FreeEntryStoredOrTheMessagesShown) {
    FakeMillKernel kernel;
    ToolMillEnv env;
    int messages = 0, changed = 0;
    env.showMessages = [&] { ++messages; };
    env.setLibraryChanged = [&] { ++changed; };
    int16_t mode = 0;
    std::vector<std::pair<long, int16_t>> stores;
    // Takes mode by reference and notes its value during the store, since AddToFreeLibraryEntry
    // sets it to 1 just for that time and back to 0 after.
    const auto store = [&](long entry) { stores.emplace_back(entry, mode); };
    kernel.libraryFree = 7;
    StoreToFreeLibraryEntry(env, kernel, 2, store);
    AddToFreeLibraryEntry(env, kernel, 2, mode, store);
    // Both calls store to entry 7, the plain one with the mode unchanged at 0 and the add button
    // with 1. Only the add button tells the program, so changed is 1.
    EXPECT_EQ(stores, (std::vector<std::pair<long, int16_t>>{{7, 0}, {7, 1}}));
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(kernel.CountCalls("libfree 2"), 2);
    kernel.libraryFree = -1;
    StoreToFreeLibraryEntry(env, kernel, 2, store);
    AddToFreeLibraryEntry(env, kernel, 2, mode, store);
    EXPECT_EQ(stores.size(), 2u);
    // One message per failed call. The sizes and counts from before stay, so neither call reached
    // store.
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(changed, 1);
}

TEST_F(ToolMillModelTest, LibraryEntryIntoAChannelTakesTheKindsColour) {
    tagGUIPackParams entry{};
    PackIntSlot(entry, 1) = 30;
    PackIntSlot(entry, 2) = 90003;
    PackIntSlot(entry, 3) = 77;
    SetMillPackText(entry, 1, L"from lib");
    kernel.library[30] = entry;
    // Entry 30 gives kind, comment and shape, but not its number, as the user still has to choose
    // one in the channel: it starts at 0. The entry's colour 77 gives way to colour 3 of kind
    // 90003.
    ASSERT_NE(Dialog(1, 0, 2, 30), nullptr);
    EXPECT_EQ(model->Number(), 0);
    EXPECT_EQ(model->Kind(), 90003);
    EXPECT_EQ(model->ColourIndexValue(), 3);
    EXPECT_EQ(view[1023].text, L"from lib");
    EXPECT_EQ(view.page.calls[1], "library 30");
    EXPECT_EQ(view.cutControls[2231].selection, 0);
}

TEST_F(ToolMillModelTest, PreviewToolCarriesTheDialogsMembers) {
    kernel.holderLengths[2] = 10;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1024].text = L"2";
    view[1744].checked = true;
    view[1025].text = L"0";
    view[1760].text = L"2.5";
    view.colour = 5;
    kernel.calls.clear();
    // Opening has already built a preview, so both records are cleared to show the one made by the
    // committed value.
    view.page.calls.clear();
    model->OnValueCommitted();
    EXPECT_EQ(kernel.calls[0], "previewinit");
    const auto& [flags, pack] = kernel.previewParams.back();
    // 0x58A is the 0x78E of a store without 0x4 and 0x200: the comment and the switch in bFlag 0
    // are not sent to the preview.
    EXPECT_EQ(flags, 0x58Au);
    EXPECT_EQ(PackIntSlot(pack, 2), 90001);
    EXPECT_EQ(PackIntSlot(pack, 7), 2);
    EXPECT_EQ(PackIntSlot(pack, 3), 5);
    // Index 0 typed with the switch on is stored as 1, so it stays distinct from no attachment.
    EXPECT_EQ(PackIntSlot(pack, 8), 1);
    EXPECT_DOUBLE_EQ(pack.dValue[16], 2.5);
    // Dependent values are brought up to date before the page passes its shape to the preview.
    EXPECT_EQ(view.page.calls, (std::vector<std::string>{"dependent", "preview"}));
    EXPECT_EQ(view[1027].text, L"110.000");
}

TEST_F(ToolMillModelTest, WithoutAPreviewViewNothingIsFitted) {
    view.previewOk = false;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    // A failed preview shows the messages once and the dialog still opens; it just skips the
    // fitting.
    EXPECT_EQ(messageLists, 1);
    model->OnFitButton(0);
    model->OnPageValueChanged();
    EXPECT_EQ(kernel.CountCalls("fit"), 0);
    view.previewOk = true;
    model->OnFitButton(0);
    EXPECT_EQ(kernel.CountCalls("fit 3 0 64 1"), 1);
    // A rebuild with 1 fits the view in mode 1, one with 0 leaves the view as the user has it, so
    // the count stays at 1 below.
    model->OnPreviewRebuilt(1);
    EXPECT_EQ(kernel.CountCalls("fit 3 1 64 1"), 1);
    model->OnPreviewRebuilt(0);
    EXPECT_EQ(kernel.CountCalls("fit 3 1 64 1"), 1);
}

TEST_F(ToolMillModelTest, PresetButtonFollowsTheFocusedParameter) {
    ToolPresetValues v{};
    v[0] = 2;
    // With three decimals both 2 and 2.0001 read 2.000 and make one item; the unset values all
    // read 0.000 and make the second.
    v[1] = 2.0001;
    kernel.presets[8] = {1, v};
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    model->OnParamDropDown();
    EXPECT_EQ(view[1760].items.size(), 2u); // 2.000 and 0.000
    model->OnParamFocus();
    EXPECT_TRUE(view[1753].enabled);
    EXPECT_EQ(model->FocusedIndex(), 8);
    // A command from another control takes the focus from the parameter and disables the button. A
    // command from the button itself must leave it enabled, or it could not act on the parameter
    // it was pressed for.
    model->OnCommandFrom(1023);
    EXPECT_FALSE(view[1753].enabled);
    model->OnCommandFrom(1765);
    EXPECT_TRUE(view[1753].enabled);
    model->OnCommandFrom(1753);
    EXPECT_TRUE(view[1753].enabled);

    std::vector<long> edited;
    // Stands for the preset editor: it notes the index and answers false for 2, which means
    // cancelled. The values it gets must be unrounded, so 2.0001 arrives and not the 2.000 of the
    // list.
    env.editPresets = [&](long index, ToolPresetValues& values) {
        edited.push_back(index);
        EXPECT_DOUBLE_EQ(values[1], index == 8 ? 2.0001 : 0);
        return index != 2;
    };
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    model->OnParamDropDown();
    model->OnParamFocus();
    model->OnParamDefine();
    model->OnParamDropDown();
    // The first dialog's drop-down is in this count as no record was cleared. The last one is the
    // proof that editing throws away the list already loaded.
    EXPECT_EQ(kernel.CountCalls("presets 8"), 4); // two drop-downs, the editor's copy, the reload
    model->OnPresetFocus(51, 1);
    view.page.calls.clear();
    model->OnParamDefine();
    // Index 51 belongs to the shape page, so the page is told to reload its list; index 8 was the
    // dialog's own edit and needed no page call.
    EXPECT_EQ(view.page.calls, (std::vector<std::string>{"reset 51"}));
    model->OnPresetFocus(2, 1);
    view.page.calls.clear();
    model->OnParamDefine(); // cancelled
    EXPECT_TRUE(view.page.calls.empty());
    EXPECT_EQ(edited, (std::vector<long>{8, 51, 2}));
}

// Holder 0 can be opened because the fake kernel has it from the start. An unknown holder is
// refused with a message at the button and no call to openHolder.
TEST_F(ToolMillModelTest, HolderButtonOpensOnlyAnExistingHolder) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    view[1024].text = L"0";
    model->OnHolderButton();
    EXPECT_EQ(holdersOpened, (std::vector<std::pair<long, long>>{{1, 0}}));
    // An unknown holder: the edit was not checked yet, the button refuses it.
    view[1024].text = L"6";
    view.messages.clear();
    model->OnHolderButton();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].control, 1747);
    EXPECT_EQ(view.messages[0].text, ToolString(40036));
    EXPECT_EQ(holdersOpened.size(), 1u);
}

// The edit follows its switch at once. The named switch works likewise on the number edit, moving
// its limit between 15 characters for a name and 8 for a number.
TEST_F(ToolMillModelTest, AttachmentSwitchEnablesItsEdit) {
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    EXPECT_FALSE(view[1025].enabled);
    view[1744].checked = true;
    model->OnAttachmentSwitch();
    EXPECT_TRUE(view[1025].enabled);
    view[1744].checked = false;
    model->OnAttachmentSwitch();
    EXPECT_FALSE(view[1025].enabled);
    view[2238].checked = true;
    model->OnNamedSwitch();
    EXPECT_EQ(view[1022].limit, 15);
    view[2238].checked = false;
    model->OnNamedSwitch();
    EXPECT_EQ(view[1022].limit, 8);
}

// Two ways to end up without a page: the kind has none, or the page exists but cannot be created.
// In both Page() is null and nothing is placed, so code using the page must check for null.
TEST_F(ToolMillModelTest, AKindWithoutAShapePageStillOpens) {
    view.hasPage = false;
    ASSERT_NE(Dialog(1, 0, 0, 90012), nullptr);
    EXPECT_EQ(model->Page(), nullptr);
    EXPECT_FALSE(view.placed);
    view.hasPage = true;
    view.page.creates = false;
    ASSERT_NE(Dialog(1, 0, 0, 90001), nullptr);
    EXPECT_EQ(model->Page(), nullptr);
    EXPECT_FALSE(view.placed);
}

} // namespace

namespace {

// Close may be called twice, yet the preview view must be ended once, and not at all when it could
// not be started.
TEST(ToolMillModelClose, EndsThePreviewViewOnce) {
    millfake::FakeMillKernel kernel;
    millfake::FakeMillView view{kernel};
    ToolMillEnv env;
    env.kernel = &kernel;
    for (bool preview : {true, false}) {
        view.previewOk = preview;
        ToolMillModel model(env, view, 0, 1, 0);
        ASSERT_EQ(model.Open(0, 90001, nullptr), 0);
        model.Init();
        // Leaves just the calls made by Close to be counted.
        kernel.calls.clear();
        model.Close();
        model.Close();
        EXPECT_EQ(kernel.CountCalls("term"), preview ? 1 : 0) << preview;
    }
}

} // namespace

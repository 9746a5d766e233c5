// The face-mill page over a recording window and kernels: a new tool's defaults and length, a tool
// loaded and stored with its tip, shank and placement values, the edits' previews, the ramping
// switch and the tip and shank dialogs' results taken over.
#include "simstudio/tooldlg/ToolMillFacemillParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "simstudio/tooldlg/ToolFacemillCalls.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace millfake;

namespace {

// Stands in for the page's window and the two dialogs it opens. A test assigns a function to
// decide what a dialog does to the value it is given and whether it ends with OK.
class FacemillWindow : public FakePageView<ToolMillFacemillParamWindow> {
public:
    // Starts at a value that no test expects, so a picture of 0 proves that ShowKindPicture was
    // called.
    int picture = -2;
    // What the dialogs do when they run; empty: cancelled.
    std::function<bool(FacemillTip&)> tipDialog;
    std::function<bool(FacemillShank&)> shankDialog;
    std::vector<FacemillTip> tipsShown;
    std::vector<FacemillShank> shanksShown;
    // The tip is copied before the dialog function can change it, so `tipsShown` holds what the
    // page passed in. With no function assigned the result is false, which the page takes as a
    // cancel.
    bool RunTipDialog(FacemillTip& tip) override {
        tipsShown.push_back(tip);
        return tipDialog && tipDialog(tip);
    }
    bool RunShankDialog(FacemillShank& shank) override {
        shanksShown.push_back(shank);
        return shankDialog && shankDialog(shank);
    }
    bool CreateWindow() override { return true; }
    void ShowKindPicture(int cell) override { picture = cell; }
};

// Keeps one face mill as the kernel would and records the calls that carry its lists. As the
// kernel does, a write takes the lists it is handed and leaves them empty.
class ListKernel : public ToolFacemillCalls {
public:
    // Holds copies, not pointers, because the lists that the page passes are emptied before the
    // call returns.
    struct Call {
        unsigned long flags;
        tagGUIPackParams pack;
        std::vector<double> tip, shank;
    };
    Call stored{};
    std::vector<Call> sets, previews;
    // Answers with the stored tool whatever flags are asked for and replaces the caller's lists.
    // The flags are recorded so that a test can see whether the page asked at all.
    long guiGetCurToollistData(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                               std::vector<double>* shank) override {
        getFlags.push_back(flags);
        *pack = stored.pack;
        *tip = stored.tip;
        *shank = stored.shank;
        return 0;
    }
    long guiSetCurToollistData(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                               std::vector<double>* shank) override {
        // The record has to be made before the two clears, or it would hold empty lists. The
        // clears make a page that hands over its own lists instead of copies lose its values,
        // which the next store or preview would show.
        sets.push_back({flags, *pack, *tip, *shank});
        tip->clear();
        shank->clear();
        return setResult;
    }
    long guiSetPreviewToolParam(unsigned long flags, tagGUIPackParams* pack, std::vector<double>* tip,
                                std::vector<double>* shank) override {
        previews.push_back({flags, *pack, *tip, *shank});
        tip->clear();
        shank->clear();
        return 0;
    }
    std::vector<unsigned long> getFlags;
    long setResult = 0;
};

// Names the slot of each face-mill value once for all tests: integer slots 20 and 21 for the two
// types, dValue[53] to dValue[57] for the numbers and bFlag[7] for the ramping switch. The numbers
// are compared exactly, without a tolerance.
void ExpectPackOf(const tagGUIPackParams& p, long shankType, long tipType, double fillet, double posZ, double posX,
                  double angle, double ramping, int16_t flag) {
    EXPECT_EQ(PackIntSlot(p, 20), shankType);
    EXPECT_EQ(PackIntSlot(p, 21), tipType);
    EXPECT_EQ(p.dValue[53], fillet);
    EXPECT_EQ(p.dValue[54], posZ);
    EXPECT_EQ(p.dValue[55], posX);
    EXPECT_EQ(p.dValue[56], angle);
    EXPECT_EQ(p.dValue[57], ramping);
    EXPECT_EQ(p.bFlag[7], flag);
}

class ToolMillFacemillParamTest : public ::testing::Test {
protected:
    ToolMillFacemillParamTest() {
        // The labels are built before the page is created, so they are ready when the page sets up
        // its texts.
        catalog.BuildParameterLabels();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(page.CreatePage(2, 90015, false, false));
    }
    // A face mill in the kernel: shank 6 (D1 30, L1 12, D2 20, L2 40), a round tip of 16 with a
    // fillet of 0.4 turned by 12 degrees, shank at Z 3, tip at X 40, ramping 2 degrees on.
    void StoreLoadedTool() {
        // The tool has to be in both fakes: `kernel` answers whether tool 7 exists, and `lists`
        // supplies its values. The page asks the second only after the first has found the tool.
        kernel.AddTool(2, 7, 90015);
        tagGUIPackParams& p = lists.stored.pack;
        PackIntSlot(p, 20) = 6;
        PackIntSlot(p, 21) = 1;
        p.dValue[53] = 0.4;
        p.dValue[54] = 3;
        p.dValue[55] = 40;
        p.dValue[56] = 12;
        p.dValue[57] = 2;
        p.bFlag[7] = 1;
        lists.stored.tip = {16};
        lists.stored.shank = {30, 12, 20, 40};
    }
    double Length() {
        // Starts at -1 so that a GetToolLength that sets nothing is not mistaken for a length of
        // 0, which an empty shank really has.
        double length = -1;
        page.GetToolLength(length);
        return length;
    }

    // The page is built from the objects declared above it, so it has to stay the last member: it
    // is constructed after them and destroyed before them.
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    ListKernel lists;
    FacemillWindow window;
    ToolMillFacemillParamModel page{window, kernel, lists, catalog, 3};
};

TEST_F(ToolMillFacemillParamTest, TheWindowIsSetUpWithItsTextsAndTheKindsName) {
    EXPECT_EQ(window[1751].text, ToolString(20205));
    EXPECT_EQ(window[1010].text, ToolString(20081));
    EXPECT_EQ(window[1007].text, ToolString(20707));
    EXPECT_EQ(window[2604].text, ToolString(2604));
    EXPECT_EQ(window[2605].text, ToolString(2605));
    EXPECT_EQ(window[2644].text, ToolString(20708));
    std::wstring name;
    // The expected name is read from the catalog for the same kind that the page was created with.
    // The test for an empty name keeps two empty texts from passing as equal.
    catalog.GetKindName(90015, name);
    EXPECT_FALSE(name.empty());
    EXPECT_EQ(window[1011].text, name);
    EXPECT_FALSE(window[1006].shown);
    EXPECT_FALSE(window[1024].shown);
    EXPECT_TRUE(window[1025].shown);
}

TEST_F(ToolMillFacemillParamTest, ANewFaceMillHasItsDefaultsAndALengthOf48) {
    // Before a new tool or a load the page holds a cylinder shank with nothing in it.
    EXPECT_EQ(page.Shank().type, 5);
    EXPECT_EQ(Length(), 0);
    page.InitNewTool();
    EXPECT_EQ(window[1022].text, L"5.000");
    EXPECT_EQ(window[1023].text, L"15.000");
    EXPECT_EQ(window[1025].text, L"0.000");
    EXPECT_FALSE(window[2644].checked);
    EXPECT_EQ(window.picture, 0);
    // The length is L1 18 plus L2 25 plus the shank's Z 5. The diameters 20 and 15 and the tip's
    // 10 do not count.
    EXPECT_EQ(Length(), 48);
    EXPECT_EQ(page.Shank().values, (std::vector<double>{20, 18, 15, 25}));
    EXPECT_EQ(page.Tip().values, std::vector<double>{10});

    page.SendToPreview(true);
    ASSERT_EQ(lists.previews.size(), 1u);
    EXPECT_EQ(lists.previews[0].flags, kFacemillDataFlags);
    // In the order of the helper: shank type 6, tip type 1, fillet 0, Z 5, X 15, angle 0, ramping
    // angle 0 and ramping off.
    ExpectPackOf(lists.previews[0].pack, 6, 1, 0, 5, 15, 0, 0, 0);
    EXPECT_EQ(lists.previews[0].tip, std::vector<double>{10});
    EXPECT_EQ(lists.previews[0].shank, (std::vector<double>{20, 18, 15, 25}));
    // One preview takes two calls, one to the face-mill kernel with the lists and one to the
    // general kernel. After them the window is told that the preview was rebuilt, and the final 1
    // is the `true` given to SendToPreview.
    EXPECT_EQ(kernel.CountCalls("previewtool"), 1);
    ASSERT_EQ(window.sent.size(), 1u);
    EXPECT_EQ(window.sent[0], std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 1L));
}

TEST_F(ToolMillFacemillParamTest, ALoadedToolIsStoredBackWithItsFilletAndAngleUnchanged) {
    StoreLoadedTool();
    page.LoadFromToolList(7, nullptr);
    EXPECT_EQ(kernel.calls.front(), "next 2 3 7 -");
    EXPECT_EQ(lists.getFlags, std::vector<unsigned long>{kFacemillDataFlags});
    EXPECT_EQ(window[1022].text, L"3.000");
    EXPECT_EQ(window[1023].text, L"40.000");
    EXPECT_EQ(window[1025].text, L"2.000");
    EXPECT_TRUE(window[2644].checked);
    EXPECT_EQ(Length(), 12 + 40 + 3);

    // Only the placement values are edited.
    window[1022].text = L"4.5";
    window[1023].text = L" 41.25mm";
    ASSERT_EQ(page.StoreToToolList(), 0);
    ASSERT_EQ(lists.sets.size(), 1u);
    EXPECT_EQ(lists.sets[0].flags, kFacemillDataFlags);
    // The fillet 0.4 and the angle 12 have no edit on this page. They come back because the page
    // keeps them with the tip from the load on.
    ExpectPackOf(lists.sets[0].pack, 6, 1, 0.4, 4.5, 41.25, 12, 2, 1);
    EXPECT_EQ(lists.sets[0].tip, std::vector<double>{16});
    EXPECT_EQ(lists.sets[0].shank, (std::vector<double>{30, 12, 20, 40}));
    // The first store already emptied the lists it was handed. The second one still has to pass
    // 16, and it returns the kernel's -1 unchanged to the caller.
    lists.setResult = -1;
    EXPECT_EQ(page.StoreToToolList(), -1);
    EXPECT_EQ(lists.sets[1].tip, std::vector<double>{16}) << "the page kept its lists";
    EXPECT_EQ(Length(), 12 + 40 + 4.5);
}

TEST_F(ToolMillFacemillParamTest, AToolThatIsGoneLoadsNothing) {
    page.InitNewTool();
    // The picture and the edit are set to marks that no load would produce, so any display made
    // for the unknown tool 99 would overwrite them.
    window.picture = -5;
    window[1022].text = L"typed";
    page.LoadFromToolList(99, nullptr);
    EXPECT_TRUE(lists.getFlags.empty());
    EXPECT_EQ(window[1022].text, L"typed");
    EXPECT_EQ(window.picture, -5);
    // The tool from InitNewTool stays in place with its 18 + 25 + 5, so a failed load does not
    // empty the page.
    EXPECT_EQ(Length(), 48);
}

TEST_F(ToolMillFacemillParamTest, ToolLengthFollowsTheShankType) {
    // Type 5 counts L1 alone, 30 + 5 = 35. Type 6 counts L1 and L2, 18 + 25 + 5 = 48, and with a
    // short list 18 + 0 + 1 = 19. For type 7 the shank adds nothing and the length is just Z, 2.
    struct Case {
        long type;
        std::vector<double> values;
        double posZ;
        double length;
    } cases[] = {
        {5, {20, 30}, 5, 35},
        {6, {20, 18, 15, 25}, 5, 48},
        {6, {20, 18}, 1, 19}, // a list short of L2 counts it as 0
        {7, {20, 18, 15, 25}, 2, 2},
    };
    for (const Case& c : cases) {
        window.shankDialog = [&c](FacemillShank& s) {
            s.type = c.type;
            s.values = c.values;
            return true;
        };
        // InitNewTool comes first because it writes its own 5.000 into edit 1022 and would undo
        // the Z of the case.
        page.InitNewTool();
        window[1022].text = std::to_wstring(c.posZ);
        // Committing takes the text over into the page, and the shank button then takes the type
        // and values from the dialog function. The length needs both.
        page.OnEditCommitted(1022);
        page.OnShankButton();
        EXPECT_EQ(Length(), c.length) << c.type;
    }
}

TEST_F(ToolMillFacemillParamTest, PlacementEditsPreviewAtOnceButTheRampingAngleDoesNot) {
    page.InitNewTool();
    window[1023].text = L"22.5";
    page.OnEditCommitted(1023);
    EXPECT_EQ(page.TipPosX(), 22.5);
    ASSERT_EQ(lists.previews.size(), 1u);
    EXPECT_EQ(lists.previews.back().pack.dValue[55], 22.5);
    // The last value is 0 for a preview caused by an edit, unlike the 1 that follows
    // SendToPreview(true).
    EXPECT_EQ(window.sent.back(), std::make_tuple(tool_msg::kPreviewRebuilt, 0L, 0L));
    window[1022].text = L"7";
    page.OnEditCommitted(1022);
    EXPECT_EQ(lists.previews.size(), 2u);
    EXPECT_EQ(lists.previews.back().pack.dValue[54], 7);
    // Each preview hands the kernel the page's lists again.
    EXPECT_EQ(lists.previews.back().tip, std::vector<double>{10});
    EXPECT_EQ(lists.previews.back().shank, (std::vector<double>{20, 18, 15, 25}));
    // The committed Z of 7 takes the place of the default 5, so the length is 50.
    EXPECT_EQ(Length(), 18 + 25 + 7);
    window[1025].text = L"3.5";
    page.OnEditCommitted(1025);
    // The ramping angle is taken over at once although the number of previews stays at 2. It
    // travels with whichever preview comes next, as the last line of this test shows.
    EXPECT_EQ(page.RampingAngle(), 3.5);
    EXPECT_EQ(lists.previews.size(), 2u);
    // The preview carries the members, not the edits' texts.
    window[1023].text = L"99";
    page.SendToPreview(false);
    EXPECT_EQ(lists.previews.back().pack.dValue[55], 22.5);
    EXPECT_EQ(lists.previews.back().pack.dValue[57], 3.5);
}

TEST_F(ToolMillFacemillParamTest, UncheckingRampingDisablesTheAngleAndStoresRampingOff) {
    StoreLoadedTool();
    page.LoadFromToolList(7, nullptr);
    // Showing values leaves the enabling alone.
    EXPECT_TRUE(window[1025].enabled);
    window[2644].checked = false;
    // The handler reads the new state of the check box, so the state is set first. Both the label
    // 1007 and the edit 1025 follow it.
    page.OnRampingClicked();
    EXPECT_FALSE(window[1007].enabled);
    EXPECT_FALSE(window[1025].enabled);
    EXPECT_EQ(page.Ramping(), 0);
    ASSERT_EQ(page.StoreToToolList(), 0);
    EXPECT_EQ(lists.sets.back().pack.bFlag[7], 0);
    EXPECT_EQ(lists.sets.back().pack.dValue[57], 2); // the angle keeps its value
    window[2644].checked = true;
    page.OnRampingClicked();
    EXPECT_TRUE(window[1007].enabled);
    EXPECT_TRUE(window[1025].enabled);
    EXPECT_EQ(page.Ramping(), 1);
}

TEST_F(ToolMillFacemillParamTest, TheTipDialogGetsThePagesTipAndItsResultIsPreviewed) {
    StoreLoadedTool();
    page.LoadFromToolList(7, nullptr);
    // Loading has already shown a picture, so the mark is set afterwards. It then tells whether
    // the cancelled dialog or the accepted one shows a picture again.
    window.picture = -1;
    // Cancel changes nothing.
    page.OnTipButton();
    ASSERT_EQ(window.tipsShown.size(), 1u);
    EXPECT_EQ(window.tipsShown[0].type, 1);
    EXPECT_EQ(window.tipsShown[0].values, std::vector<double>{16});
    EXPECT_EQ(window.tipsShown[0].fillet, 0.4);
    EXPECT_EQ(window.tipsShown[0].angle, 12);
    EXPECT_TRUE(lists.previews.empty());
    EXPECT_EQ(window.picture, -1);

    window.tipDialog = [](FacemillTip& t) {
        // The members are type, values, fillet and angle in this order. All but the type differ
        // from the loaded tip, so each taken value can be told from the old one.
        t = FacemillTip{1, {25}, 0.5, 15};
        return true;
    };
    page.OnTipButton();
    EXPECT_EQ(page.Tip().values, std::vector<double>{25});
    EXPECT_EQ(page.Tip().fillet, 0.5);
    EXPECT_EQ(page.Tip().angle, 15);
    ASSERT_EQ(lists.previews.size(), 1u);
    EXPECT_EQ(lists.previews[0].tip, std::vector<double>{25});
    // The tip's new fillet 0.5 and angle 15 sit beside the loaded shank type, Z 3, X 40 and
    // ramping values, so taking over a tip leaves the rest of the tool alone.
    ExpectPackOf(lists.previews[0].pack, 6, 1, 0.5, 3, 40, 15, 2, 1);
    EXPECT_EQ(window.picture, 0);
}

TEST_F(ToolMillFacemillParamTest, TheShankDialogsResultIsTakenAndPreviewed) {
    page.InitNewTool();
    // No dialog function is set yet, so this first run is a cancel: the dialog is given the
    // default shank, and nothing is previewed.
    page.OnShankButton();
    ASSERT_EQ(window.shanksShown.size(), 1u);
    EXPECT_EQ(window.shanksShown[0].type, 6);
    EXPECT_TRUE(lists.previews.empty());
    window.shankDialog = [](FacemillShank& s) {
        s = FacemillShank{5, {22, 30}};
        return true;
    };
    page.OnShankButton();
    ASSERT_EQ(lists.previews.size(), 1u);
    EXPECT_EQ(PackIntSlot(lists.previews[0].pack, 20), 5);
    EXPECT_EQ(lists.previews[0].shank, (std::vector<double>{22, 30}));
    // The new shank is a cylinder with L1 30, and Z is still 5. The length follows from the
    // dialog's result without a commit of any edit.
    EXPECT_EQ(Length(), 35);
}

TEST_F(ToolMillFacemillParamTest, AFailedPreviewShowsTheKernelsMessages) {
    page.InitNewTool();
    // The failure is set on the general kernel, while the face-mill kernel's preview still returns
    // 0. A failure of this one call is enough to bring up the message list.
    kernel.previewResult = -1;
    page.SendToPreview(false);
    EXPECT_EQ(window.messageLists, 1);
}

TEST_F(ToolMillFacemillParamTest, TheLibraryKeepsNothingOfAFaceMill) {
    page.InitNewTool();
    tagGUIPackParams pack{};
    PackIntSlot(pack, 1) = 7;
    PackIntSlot(pack, 2) = 90015;
    // The kernel's refusal reaches the dialog, which then does not report the tool stored.
    EXPECT_EQ(page.StoreToLibrary(&pack), -1);
    EXPECT_EQ(page.StoreToLibrary(nullptr), -1);
    // Two stores were tried but one call was made: the null pack is turned away before the kernel
    // is asked. Both return -1.
    EXPECT_EQ(kernel.CountCalls("libadd"), 1);
    EXPECT_TRUE(kernel.library.empty());
    EXPECT_TRUE(lists.sets.empty());
    page.LoadFromLibrary(3);
    // Loading from the library does not ask the kernel and leaves the page's tool as it was, hence
    // the 48 below.
    EXPECT_EQ(kernel.CountCalls("libget"), 0);
    EXPECT_EQ(Length(), 48);
}

} // namespace

/*
 * Drives a ToolHolderParamModel against a scripted kernel and a fake window, then checks what the
 * model sent and what it showed. Values travel from the window's controls through the model into a
 * pack, which the fake kernel copies into its call log before it answers. Loading runs the other
 * way, from the fake's current holder to the control texts. The window and kernel are shared by
 * the fixture's page and the extra models some tests build, so texts and logged calls pile up
 * within a test. Outlines travel beside the pack as a flat array, three doubles per row.
 */
#include "simstudio/tooldlg/ToolHolderParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

using namespace millfake;

namespace {

// A holder kernel that records each call with its pack and keeps one current holder and a library.
class FakeHolderKernel : public ToolHolderCalls {
public:
    // The pack is held by value and copied on entry, so a test sees what the page sent, not what
    // the fake wrote back. Of the outline buffer only its presence is kept.
    struct Call {
        std::string name;
        unsigned long flags;
        tagGUIPackParams pack;
        bool points;
        long count;
    };
    std::vector<Call> calls;
    // When false, the get and set calls still log themselves but return -1.
    bool current = true;
    tagGUIPackParams holder{};
    std::array<double, kHolderOutlineDoubles> holderPoints{};
    std::map<long, tagGUIPackParams> library;
    long checkResult = 0;

    long guiGetCurHolderlistData(unsigned long flags, tagGUIPackParams* pack, double* points) override {
        calls.push_back({"get", flags, *pack, points != nullptr, 0});
        if (!current) return -1;
        // Just the five values are answered. The integer slots of the caller's pack stay as sent,
        // and the flags are logged without being interpreted.
        for (int k = 0; k < 5; ++k)
            pack->dValue[k] = holder.dValue[k];
        if (points) std::copy(holderPoints.begin(), holderPoints.end(), points);
        return 0;
    }
    long guiSetCurHolderlistData(long, unsigned long flags, tagGUIPackParams* pack, double* points) override {
        calls.push_back({"set", flags, *pack, points != nullptr, 0});
        if (!current) return -1;
        // The whole pack is kept, so a test can read both the values and the kind slot from it.
        // The outline is not stored here; tests look at the model's own Outline() instead.
        holder = *pack;
        return 0;
    }
    long guiGetToolLibList(long kind, long id, tagGUIPackParams* pack, double* points) override {
        calls.push_back({"libget " + std::to_string(kind), 0, *pack, points != nullptr, 0});
        // An unknown id fails and leaves the caller's pack untouched.
        const auto it = library.find(id);
        if (it == library.end()) return -1;
        *pack = it->second;
        return 0;
    }
    long guiAddToolLibList(long kind, long id, tagGUIPackParams* pack, double* points, long count) override {
        calls.push_back({"libadd " + std::to_string(kind), 0, *pack, points != nullptr, count});
        // A second entry with the same id replaces the first.
        library[id] = *pack;
        return 0;
    }
    long guiSetPreviewHolderParam(long, unsigned long flags, tagGUIPackParams* pack, double* points) override {
        calls.push_back({"previewparam", flags, *pack, points != nullptr, 0});
        return 0;
    }
    long guiSetPreviewHolder() override {
        calls.push_back({"preview", 0, {}, false, 0});
        return 0;
    }
    // Not logged, so validity checks don't shift the call positions the tests index.
    long guiCheckHolderParams() override { return checkResult; }

    // The drawing import: a drawing whose outline is `drawing`.
    struct Dxf : OutlineDxfCalls {
        std::vector<double> drawing;
        long elements = 0, kind = 0, count = 0;
        long guiBeginGetPosDXF(long n) override {
            elements = n;
            return 0;
        }
        long guiReadDxfFile(const wchar_t*) override { return 0; }
        long guiLoadDxfPosForTool(long k, long) override {
            kind = k;
            return 0;
        }
        long guiGetDxfPos(double* values, long n, long*, long) override {
            count = n;
            // Copies the whole drawing whatever size was announced, so a test's drawing must fit
            // the caller's buffer.
            std::copy(drawing.begin(), drawing.end(), values);
            return 0;
        }
    } dxf;
    OutlineDxfCalls* DxfCalls() override { return &dxf; }
};

class FakeHolderWindow : public FakePageView<ToolHolderParamWindow> {
public:
    // Starts with an image number no test expects, so a picture that was never set can't match.
    std::pair<int, int> picture{0, -2};
    void ShowKindPicture(int staticId, int image) override { picture = {staticId, image}; }
    bool CreateWindow() override { return true; }
};

class ToolHolderParamTest : public ::testing::Test {
protected:
    ToolHolderParamTest() { catalog.BuildParameterLabels(); }
    ToolHolderParamModel& Page(long kind) {
        // EXPECT is used because an ASSERT returns without a value and so can't stand in a
        // function that returns a reference.
        EXPECT_TRUE(page.CreatePage(1, kind, false, false));
        return page;
    }
    // Value slots 0 to 4 sit in consecutive controls, 1761 to 1765.
    std::wstring Combo(int k) { return window[1761 + k].text; }

    // Members are built in this order: the page takes references to the window, kernel and
    // catalog, so it must stay last. It is then also destroyed before them.
    QuietCatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeHolderKernel kernel;
    FakeHolderWindow window;
    ToolHolderParamModel page{window, kernel, catalog, 1};
};

TEST_F(ToolHolderParamTest, NewHoldersShowTheirKindsSlotsAndDefaults) {
    struct Case {
        long kind;
        std::vector<int> shown;
        std::vector<std::wstring> values;
        // Indexed by slot, with 0 filling the place of a hidden slot: kind 100002 hides slot 2, so
        // its labels read 63, 64, 0, 65.
        std::vector<int> labels;
    };
    const std::vector<Case> cases = {
        {100001, {0, 1}, {L"40.0", L"100.0", L"0.0", L"0.0", L"0.0"}, {63, 64}},
        {100002, {0, 1, 3}, {L"40.0", L"100.0", L"0.0", L"60.0", L"0.0"}, {63, 64, 0, 65}},
        {100003, {0, 1, 2, 3}, {L"40.0", L"50.0", L"50.0", L"60.0", L"0.0"}, {63, 66, 64, 65}},
        {100004, {0, 1, 2, 3, 4}, {L"40.0", L"50.0", L"50.0", L"60.0", L"50.0"}, {63, 66, 64, 67, 65}},
        {100005, {}, {L"0.0", L"0.0", L"0.0", L"0.0", L"0.0"}, {}},
    };
    for (const Case& c : cases) {
        // Drops the controls of the previous kind, so that a box shown for it can't satisfy this
        // one.
        window.c.clear();
        Page(c.kind).InitNewHolder();
        for (int k = 0; k < 5; ++k) {
            const bool shown = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
            EXPECT_EQ(window[1761 + k].shown, shown) << c.kind << " " << k;
            // A value box and its label have to appear and vanish together.
            EXPECT_EQ(window[kHolderParamLabels[k]].shown, shown) << c.kind << " " << k;
            EXPECT_EQ(Combo(k), c.values[k]) << c.kind << " " << k;
            if (shown) {
                EXPECT_EQ(window[kHolderParamLabels[k]].text, catalog.GetParameterLabel(c.labels[k])) << c.kind;
            }
        }
        // Kind 100005 has no value boxes; three other controls appear in their place, and its
        // picture goes to a different control.
        const bool user = c.kind == 100005;
        for (int id : {1773, 1774, 1775})
            EXPECT_EQ(window[id].shown, user) << c.kind << " " << id;
        EXPECT_EQ(window.picture.first, user ? 1773 : 1539);
        // The image number is the kind's distance from 100001, so 100004 gives 3.
        EXPECT_EQ(window.picture.second, static_cast<int>(c.kind - 100001));
    }
    // Reads the window as the loop left it, which works because 100005 is the last case.
    EXPECT_EQ(window[1775].text, L"DXF " + ToolString(20009));
}

TEST_F(ToolHolderParamTest, PreviewSendsTheKindThenAllFiveValuesAndPostsTheFit) {
    Page(100002).InitNewHolder();
    // An emptied box must reach the kernel as 0, not as the default 40 it showed before.
    window[1761].text = L"";
    page.SendToPreview(true);
    // Exactly three calls also proves that creating the page and filling in defaults sent nothing
    // to the kernel.
    ASSERT_EQ(kernel.calls.size(), 3u);
    EXPECT_EQ(kernel.calls[0].flags, 0x2u);
    // The kind travels in integer slot 2 of the first pack (flag 0x2) but in slot 3 of the second
    // (flag 0x4), which also carries the values.
    EXPECT_EQ(PackIntSlot(kernel.calls[0].pack, 2), 100002);
    EXPECT_EQ(kernel.calls[1].flags, 0x4u);
    EXPECT_EQ(PackIntSlot(kernel.calls[1].pack, 3), 100002);
    const double expected[5] = {0, 100, 0, 60, 0}; // the cleared box and the hidden slot send 0
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(kernel.calls[1].pack.dValue[k], expected[k]) << k;
    // The preview gets an outline buffer for an ordinary kind too, unlike the current-holder
    // calls.
    EXPECT_TRUE(kernel.calls[1].points);
    EXPECT_EQ(kernel.calls[2].name, "preview");
    // The last number carries the fit request: 1 after SendToPreview(true), 0 after the combo
    // change below.
    EXPECT_EQ(window.sent.back(), std::make_tuple(11034, 0L, 1L));
    kernel.checkResult = -1;
    EXPECT_FALSE(page.CheckValues(0));
    kernel.checkResult = 0;
    EXPECT_TRUE(page.CheckValues(0));
    page.OnComboChanged(1762);
    EXPECT_EQ(window.sent.back(), std::make_tuple(11034, 0L, 0L));
}

TEST_F(ToolHolderParamTest, LoadsAndStoresTheCurrentHolderWhateverTheNumber) {
    kernel.holder.dValue[0] = 32;
    kernel.holder.dValue[1] = 70;
    // No holder 999 exists in the fake; loading must still succeed, as the kernel call has no
    // number to pass.
    Page(100001).LoadFromHolderList(999);
    EXPECT_EQ(Combo(0), L"32.0");
    EXPECT_EQ(Combo(1), L"70.0");
    EXPECT_EQ(PackIntSlot(kernel.calls[0].pack, 3), 100001);
    EXPECT_EQ(kernel.calls[0].flags, 0x4u);
    EXPECT_FALSE(kernel.calls[0].points); // the buffer goes only with the user holder
    // Typed without a decimal, unlike the text the page writes itself, and must still be read as
    // 75.
    window[1762].text = L"75";
    EXPECT_EQ(page.StoreToHolderList(), 0);
    EXPECT_DOUBLE_EQ(kernel.holder.dValue[1], 75);
    EXPECT_EQ(PackIntSlot(kernel.holder, 3), 100001);
    kernel.current = false;
    // The kernel's failure code comes back to the caller unchanged.
    EXPECT_EQ(page.StoreToHolderList(), -1);
}

TEST_F(ToolHolderParamTest, LibraryEntriesCarryNumberKindCommentAndTheOutline) {
    Page(100003).InitNewHolder();
    // Longer than the pack keeps: of these 300 characters the first 255 must arrive.
    const std::wstring longComment(300, L'c');
    EXPECT_EQ(page.StoreToLibrary(12, 100003, longComment), 0);
    const auto& add = kernel.calls.back();
    EXPECT_EQ(add.name, "libadd 2");
    EXPECT_FALSE(add.points);
    EXPECT_EQ(add.count, 0);
    // Slot 1 holds the library number, while slots 2 and 3 both hold the kind.
    EXPECT_EQ(PackIntSlot(add.pack, 1), 12);
    EXPECT_EQ(PackIntSlot(add.pack, 2), 100003);
    EXPECT_EQ(PackIntSlot(add.pack, 3), 100003);
    EXPECT_EQ(MillPackText(add.pack, 0), longComment.substr(0, 255));
    EXPECT_DOUBLE_EQ(add.pack.dValue[3], 60);

    // A user holder's outline comes with the entry and goes back with it, up to its end point.
    tagGUIPackParams entry{};
    kernel.library[13] = entry;
    kernel.holderPoints = {};
    // Row 0 becomes (10, 0) and row 1 (10, 5). The remaining rows are zero and do not end the
    // outline, so the full buffer is counted below.
    kernel.holderPoints[0] = 10, kernel.holderPoints[1] = 0, kernel.holderPoints[3] = 10, kernel.holderPoints[4] = 5;
    ToolHolderParamModel user(window, kernel, catalog, 1);
    ASSERT_TRUE(user.CreatePage(0, 100005, true, true));
    user.LoadFromHolderList(0);
    EXPECT_DOUBLE_EQ(user.Outline()[4], 5);
    EXPECT_EQ(user.StoreToLibrary(14, 100005, L"u"), 0);
    EXPECT_TRUE(kernel.calls.back().points);
    EXPECT_EQ(kernel.calls.back().count, kHolderOutlineDoubles);

    // An outline that starts on the axis at the base, with a row left empty inside it: the entry
    // gets every row, not the rows before the first one at the origin (that gave an empty outline).
    kernel.holderPoints = {};
    // Rows become (0, 0), (10, 0), (10, 5), (0, 0), (4, 9). Neither row at the origin may cut the
    // outline short.
    kernel.holderPoints[3] = 10, kernel.holderPoints[6] = 10, kernel.holderPoints[7] = 5;
    kernel.holderPoints[12] = 4, kernel.holderPoints[13] = 9;
    ToolHolderParamModel axis(window, kernel, catalog, 1);
    ASSERT_TRUE(axis.CreatePage(0, 100005, true, true));
    axis.LoadFromHolderList(0);
    EXPECT_EQ(axis.StoreToLibrary(15, 100005, L"a"), 0);
    EXPECT_EQ(kernel.calls.back().count, kHolderOutlineDoubles);
    EXPECT_DOUBLE_EQ(axis.Outline()[7], 5);
    EXPECT_DOUBLE_EQ(axis.Outline()[13], 9);
    // A row on the axis above the base ends the outline there.
    kernel.holderPoints[9] = 0, kernel.holderPoints[10] = 7;
    // Row 3 is now (0, 7), so three rows come before the end: 3 x 3 = 9 doubles. A fresh model
    // keeps the earlier load out of the result.
    ToolHolderParamModel ends(window, kernel, catalog, 1);
    ASSERT_TRUE(ends.CreatePage(0, 100005, true, true));
    ends.LoadFromHolderList(0);
    EXPECT_EQ(ends.StoreToLibrary(16, 100005, L"e"), 0);
    EXPECT_EQ(kernel.calls.back().count, 9);
}

TEST_F(ToolHolderParamTest, TheUserHoldersOutlineComesFromADrawingAndIsPreviewedWithAFit) {
    // Three rows of three; the third number of a row is its r, so the last row has r 2.
    kernel.dxf.drawing = {25, 0, 0, 25, 60, 0, 15, 90, 2};
    ToolHolderParamModel user(window, kernel, catalog, 1);
    ASSERT_TRUE(user.CreatePage(0, 100005, false, false));
    user.InitNewHolder();
    EXPECT_TRUE(user.ImportDxf(L"holder.dxf", {}));
    EXPECT_EQ(kernel.dxf.kind, 100005);
    EXPECT_EQ(kernel.dxf.elements, 42);
    EXPECT_EQ(kernel.dxf.count, kHolderOutlineDoubles);
    EXPECT_EQ(user.OutlineRows().Rows()[2].r, 2);
    EXPECT_EQ(user.Outline()[7], 90) << "the preview's buffer holds the imported outline";
    EXPECT_EQ(kernel.calls.back().name, "preview");
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(window.sent.empty());
    EXPECT_EQ(window.sent.back(), std::make_tuple(static_cast<int>(tool_msg::kPreviewRebuilt), 0L, 1L));
    // The ordinary kinds have no outline to import.
    Page(100001);
    // Reset so that a remaining 0 proves the refused import never reached the loading call.
    kernel.dxf.kind = 0;
    EXPECT_FALSE(page.ImportDxf(L"holder.dxf", {}));
    EXPECT_EQ(kernel.dxf.kind, 0);
}

TEST_F(ToolHolderParamTest, TheUserHoldersRowsAreWhatTheKernelReceives) {
    kernel.holderPoints = {};
    kernel.holderPoints[0] = 10, kernel.holderPoints[3] = 10, kernel.holderPoints[4] = 5;
    ToolHolderParamModel user(window, kernel, catalog, 1);
    ASSERT_TRUE(user.CreatePage(0, 100005, true, false));
    user.LoadFromHolderList(0);
    EXPECT_EQ(user.OutlineRows().Rows()[1].z, 5) << "the loaded outline fills the rows";
    // A row edited in the list, and a point on the axis after it that ends the outline.
    user.OutlineRows().EditCell(2, 1, L"8", 1);
    user.OutlineRows().EditCell(2, 2, L"20", 1);
    user.OutlineRows().EditCell(3, 2, L"30", 1);
    user.OutlineRows().EditCell(4, 1, L"6", 1);
    user.OutlineRows().EditCell(4, 2, L"40", 1);
    ASSERT_EQ(user.StoreToHolderList(), 0);
    EXPECT_TRUE(kernel.calls.back().points);
    // Row n starts at double 3n: 6 and 7 are row 2, 10 is the height of row 3, and 12 starts row
    // 4.
    EXPECT_DOUBLE_EQ(user.Outline()[6], 8);
    EXPECT_DOUBLE_EQ(user.Outline()[7], 20);
    EXPECT_DOUBLE_EQ(user.Outline()[10], 0) << "nothing from the axis point on";
    EXPECT_DOUBLE_EQ(user.Outline()[12], 0);
}

} // namespace

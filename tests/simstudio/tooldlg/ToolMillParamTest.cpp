/*
 * Drives the milling parameter page through recording fakes and checks what it shows, stores and
 * sends. A typical test creates the page for a kind, fills it with InitNewTool, edits the window's
 * text directly as a user would, then calls a page method. Results are read back from the fake
 * window's controls and messages or from the fake kernel's recorded calls. Value slots run from 0
 * to 6 and sit in combo boxes 1761 to 1767, so slot 4 is control 1765. The window text is the
 * working state: stores read the numbers from it, and loads write them into it.
 */
#include "simstudio/tooldlg/ToolMillParam.h"

#include "simstudio/tooldlg/ToolCatalog.h"
#include "ToolMillViewFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace millfake;

namespace {

// Catalog kernel whose user defaults come from a map. An id that is not in the map fails with -1
// and leaves the output alone, and the page then shows its table default.
class CatalogKernel : public ToolCatalogKernel {
public:
    std::map<std::int16_t, double> defaults;
    long guiGetCutColor(tagGUIPackParams*) override { return -1; }
    long guiGetToolDefaultParams(long, std::int16_t id, double* value) override {
        const auto it = defaults.find(id);
        if (it == defaults.end()) return -1;
        *value = it->second;
        return 0;
    }
    double guiUpdateDrillParam(long, double diameter, double angle, double, double length) override {
        // The parameters arrive as diameter, angle, length, while DrillPointLength wants the angle
        // first. Both are doubles, so a swap would compile unnoticed.
        return DrillPointLength(angle, diameter, length);
    }
};

// Members are constructed in the order of declaration, and page takes references to the window,
// kernel and catalog, so it has to stay last. The final 4 gives the page four decimals, hence
// texts such as 10.0000.
class ToolMillParamTest : public ::testing::Test {
protected:
    ToolMillParamTest() { catalog.BuildParameterLabels(); }

    // Creates the page on channel 2, so tools meant for it have to be added with AddTool(2, ...).
    // A test may call this again to switch the same page to another kind.
    ToolMillParamModel& Page(long kind, bool existing = false) {
        page.CreatePage(2, kind, existing, false);
        return page;
    }
    std::wstring Combo(int slot) { return window[1761 + slot].text; }
    double ComboValue(int slot) { return ToolTextToDouble(Combo(slot)); }

    CatalogKernel catalogKernel;
    CToolCatalog catalog{catalogKernel, NoArt};
    FakeMillKernel kernel;
    FakeParamWindow window;
    ToolMillParamModel page{window, kernel, catalog, 4};
};

TEST_F(ToolMillParamTest, NewFlatMillShowsItsThreeValuesUnderTheirLabels) {
    Page(90001).InitNewTool();
    for (int k = 0; k < 7; ++k) {
        EXPECT_EQ(window[1761 + k].shown, k < 3) << k;
        EXPECT_EQ(window[kMillParamLabels[k]].shown, k < 3) << k;
    }
    EXPECT_EQ(window[1012].text, catalog.GetParameterLabel(1));
    EXPECT_EQ(window[1378].text, catalog.GetParameterLabel(2));
    EXPECT_EQ(window[1379].text, catalog.GetParameterLabel(3));
    EXPECT_EQ(Combo(0), L"10.0000");
    EXPECT_EQ(Combo(1), L"100.0000");
    EXPECT_EQ(Combo(2), L"50.0000");
    EXPECT_EQ(window.picture, 0);
    std::wstring name;
    catalog.GetKindName(90001, name);
    EXPECT_EQ(window[1011].text, name);
}

TEST_F(ToolMillParamTest, KindLayoutsFollowTheKindTable) {
    struct Case {
        long kind;
        std::vector<int> shown;
        int picture;
    };
    // The picture is the kind minus 90001 in these rows, for example 90013 gives 12, except for
    // 90011, which shows slots 0 to 2 with picture 0 just as the flat mill does.
    const std::vector<Case> cases = {
        {90005, {0, 1, 2, 3, 4, 5, 6}, 4}, {90010, {0, 1, 2, 4}, 9},    {90012, {6}, 11},
        {90013, {1, 2, 3, 4, 6}, 12},      {90016, {0, 1, 4, 6}, 15}, {90011, {0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        // A fresh window and page per case keep the shown flags of one kind from leaking into the
        // next.
        FakeParamWindow w;
        ToolMillParamModel p(w, kernel, catalog, 3);
        ASSERT_TRUE(p.CreatePage(0, c.kind, false, false));
        for (int k = 0; k < 7; ++k) {
            const bool expected = std::find(c.shown.begin(), c.shown.end(), k) != c.shown.end();
            EXPECT_EQ(w[1761 + k].shown, expected) << c.kind << " slot " << k;
        }
        EXPECT_EQ(w.picture, c.picture) << c.kind;
    }
}

TEST_F(ToolMillParamTest, UserDefaultsReplaceTheTableDefaults) {
    // Default ids count from 1, so id 2 replaces slot 1, the 100 of the table, and slot 0 keeps
    // its 10.
    catalogKernel.defaults[2] = 80;
    Page(90001).InitNewTool();
    EXPECT_EQ(Combo(0), L"10.0000");
    EXPECT_EQ(Combo(1), L"80.0000");
}

TEST_F(ToolMillParamTest, DrillPointFollowsDiameterAndAngle) {
    Page(90010).InitNewTool();
    EXPECT_NEAR(ComboValue(0), 20, 1e-9);
    EXPECT_NEAR(ComboValue(1), 100, 1e-9);
    EXPECT_NEAR(ComboValue(2), 120, 1e-9);
    // The point length is the radius over the tangent of half the angle: 10 / tan(60 degrees) is
    // about 5.7735. The box holds only four decimals, so the tolerance is 1e-4 here.
    EXPECT_NEAR(ComboValue(4), 10 / std::tan(std::numbers::pi / 3), 1e-4);

    struct Case {
        int focusSlot;
        std::wstring text;
        int changedSlot;
        double expected;
    };
    // The cases run on one page and build on each other. Diameter 10 gives length 2.8868 at 120
    // degrees; typing length 10 then turns the angle into 2 * atan(5 / 10), about 53.13 degrees.
    // At 180 degrees the point is flat, and at 0 degrees, where the formula has no finite result,
    // 99 is expected.
    const std::vector<Case> cases = {
        {0, L"10", 4, 5 / std::tan(std::numbers::pi / 3)},
        {4, L"10", 2, 2 * std::atan2(5.0, 10.0) * 180 / std::numbers::pi},
        {2, L"180", 4, 0},
        {2, L"0", 4, 99},
    };
    for (const Case& c : cases) {
        page.OnFocus(1761 + c.focusSlot);
        window[1761 + c.focusSlot].text = c.text;
        page.OnComboChanged(1761 + c.focusSlot);
        EXPECT_NEAR(ComboValue(c.changedSlot), c.expected, 1e-4) << Narrow(c.text);
    }
    EXPECT_NEAR(ComboValue(2), 0, 1e-9); // the last angle typed stays
}

TEST_F(ToolMillParamTest, DependentValuesOnlyForTheDrill) {
    Page(90001).InitNewTool();
    page.OnFocus(1761);
    window[1761].text = L"12";
    // Slot 4 is hidden on the flat mill, but its text can still be read, so an unwanted
    // recalculation would show up here.
    window[1765].text = L"3";
    page.UpdateDependentValues();
    EXPECT_EQ(window[1765].text, L"3");
    // A value box without a dependent value changes nothing on the drill either.
    Page(90010).InitNewTool();
    const std::wstring before = Combo(4);
    // UpdateDependentValues takes no argument and goes by the focused box, so the focus has to be
    // set first. Slot 1, the length, drives no other value.
    page.OnFocus(1762);
    window[1762].text = L"300";
    page.UpdateDependentValues();
    EXPECT_EQ(Combo(4), before);
}

TEST_F(ToolMillParamTest, PreviewCarriesTheKindAndAllSevenValuesWithTheHiddenOne) {
    Page(90016).InitNewTool();
    page.SendToPreview(true);
    ASSERT_EQ(kernel.previewParams.size(), 1u);
    const auto& [flags, pack] = kernel.previewParams[0];
    EXPECT_EQ(flags, 0x10u);
    EXPECT_EQ(PackIntSlot(pack, 4), 90016);
    // This kind shows slots 0, 1, 4 and 6 only, yet the hidden slot 2 still travels with its
    // default of 50.
    const double expected[7] = {10, 100, 50, 0, 45, 0, 20};
    for (int k = 0; k < 7; ++k)
        EXPECT_DOUBLE_EQ(pack.dValue[k], expected[k]) << k;
    EXPECT_EQ(kernel.calls.back(), "previewtool");
    EXPECT_EQ(window.sent.back(), std::make_tuple(11034, 0L, 1L));
    EXPECT_EQ(window.messageLists, 0);
    // A failing preview opens the message list once, and the window is still told about the
    // rebuild. The last number of that message repeats the argument, 1 for true and 0 for false.
    kernel.previewResult = -1;
    page.SendToPreview(false);
    EXPECT_EQ(window.messageLists, 1);
    EXPECT_EQ(window.sent.back(), std::make_tuple(11034, 0L, 0L));
}

TEST_F(ToolMillParamTest, LoadsFromTheChannelsToolAndKeepsValuesForAMissingOne) {
    FakeTool& t = kernel.AddTool(2, 7, 90002);
    // Slot k gets k + 1.5, values that differ from the defaults InitNewTool has put in the boxes,
    // so 1.5 and 3.5 can only come from the tool.
    for (int k = 0; k < 7; ++k)
        t.data.dValue[k] = k + 1.5;
    Page(90002, true).InitNewTool();
    page.LoadFromToolList(7, nullptr);
    EXPECT_EQ(Combo(0), L"1.5000");
    EXPECT_EQ(Combo(2), L"3.5000");
    EXPECT_EQ(kernel.calls[0], "next 2 3 7 -");
    page.LoadFromToolList(8, nullptr);
    EXPECT_EQ(Combo(0), L"1.5000");
}

TEST_F(ToolMillParamTest, StoresIntoTheCurrentToolAndTheLibrary) {
    kernel.AddTool(2, 7, 90001);
    Page(90001).InitNewTool();
    window[1761].text = L"12.5";
    kernel.current = 0;
    EXPECT_EQ(page.StoreToToolList(), 0);
    ASSERT_EQ(kernel.written.size(), 1u);
    EXPECT_EQ(kernel.written[0].first, 0x10u);
    EXPECT_EQ(PackIntSlot(kernel.written[0].second, 4), 90001);
    EXPECT_DOUBLE_EQ(kernel.written[0].second.dValue[0], 12.5);

    EXPECT_EQ(page.StoreToLibrary(nullptr), -1);
    tagGUIPackParams pack{};
    // For the library the caller's pack carries the entry id in slot 1 and the kind in slot 2,
    // whereas the tool list pack above has the kind in slot 4.
    PackIntSlot(pack, 1) = 33;
    PackIntSlot(pack, 2) = 90001;
    EXPECT_EQ(page.StoreToLibrary(&pack), 0);
    ASSERT_TRUE(kernel.library.count(33));
    EXPECT_DOUBLE_EQ(kernel.library[33].dValue[0], 12.5);
    EXPECT_DOUBLE_EQ(kernel.library[33].dValue[1], 100);
    EXPECT_EQ(PackIntSlot(kernel.library[33], 2), 90001);

    page.LoadFromLibrary(34); // no such entry: values stay
    EXPECT_EQ(Combo(0), L"12.5000");
    kernel.library[34].dValue[0] = 3;
    page.LoadFromLibrary(34);
    EXPECT_EQ(Combo(0), L"3.0000");
}

TEST_F(ToolMillParamTest, SecondDiameterOnlyForTheBullNose) {
    Page(90003).InitNewTool();
    // The -1 marks an output that was not written: the bull nose fills both, while kind 90004
    // leaves the second at -1. Null outputs are accepted as well.
    double first = -1, second = -1;
    page.GetDiameters(&first, &second);
    EXPECT_DOUBLE_EQ(first, 20);
    EXPECT_DOUBLE_EQ(second, 4);
    page.GetDiameters(nullptr, nullptr);
    Page(90004).InitNewTool();
    first = second = -1;
    page.GetDiameters(&first, &second);
    EXPECT_DOUBLE_EQ(first, 20);
    EXPECT_DOUBLE_EQ(second, -1);
    double length = 0;
    page.GetToolLength(length);
    EXPECT_DOUBLE_EQ(length, 100);
}

TEST_F(ToolMillParamTest, PresetListsLoadOncePerSlotUntilReset) {
    Page(90001).InitNewTool();
    ToolPresetValues v{};
    v.fill(5);
    // The 1 is the number of valid presets, so one item is listed although the whole array is
    // filled with 5.
    kernel.presets[2] = {1, v};
    page.OnFocus(1762);
    EXPECT_EQ(window.sent.back(), std::make_tuple(11036, 2L, 1L));
    EXPECT_EQ(page.FocusedIndex(), 2);
    page.OnDropDown(1762);
    page.OnDropDown(1762);
    EXPECT_EQ(kernel.CountCalls("presets 2"), 1);
    EXPECT_EQ(window[1762].items.size(), 1u);
    // Filling the list must not overwrite the value already in the box.
    EXPECT_EQ(window[1762].text, L"100.0000");
    page.ResetPresetList(57); // no slot of the flat mill
    page.OnDropDown(1762);
    EXPECT_EQ(kernel.CountCalls("presets 2"), 1);
    page.ResetPresetList(2);
    page.OnDropDown(1762);
    EXPECT_EQ(kernel.CountCalls("presets 2"), 2);
}

TEST_F(ToolMillParamTest, AFailedWindowFailsTheCreation) {
    window.creates = false;
    EXPECT_FALSE(page.CreatePage(0, 90001, false, false));
}

} // namespace

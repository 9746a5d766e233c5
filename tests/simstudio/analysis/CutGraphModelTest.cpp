// The cutting graph's window model over a graph kernel kept in memory: what the combos offer after a
// reload, the totals, the band, the two pick modes, the pick result texts and the CSV output.
#include "simstudio/analysis/CutGraphModel.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace cutgraph_model_test {

// Expected texts are looked up by the same ids as the model's, so the tests hold whatever wording
// the string table has.
std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(std::string(simstudiores::LoadString(id)));
}

// A tool with listed false is still returned by the walk, but the model must leave it out of the
// combo.
struct FakeTool {
    long number;
    std::u16string name;
    bool listed;
};

// Answers the model from public fields. A test sets them before a call to steer the answer and
// reads them afterwards to see what the model stored, while the vectors keep a history of calls.
class GraphKernel : public CutGraphCalls {
public:
    // Slot 0 gives the load flags, slot 1 the number of load settings and bFlag[0] the kind. On
    // failure the pack is left untouched, so the model has to go by the return value.
    long guiGetLoadSetting(tagGUIPackParams* pack) override {
        if (!loadSettingOk) return -1;
        PackIntSlot(*pack, 0) = loadFlags;
        PackIntSlot(*pack, 1) = settings;
        pack->bFlag[0] = kind;
        return 0;
    }
    // Mode 1 starts the walk and mode 2 steps on. The return value says whether a record exists
    // and bFlag[0] whether it is to be listed, so a caller that stopped at the first unlisted tool
    // would lose T7, which comes after T5.
    long guiGetToolInfoLoad(long setting, wchar_t mode, long, tagGUIPackParams* pack) override {
        askedSettings.push_back(setting);
        if (mode == 1) cursor = 0;
        else if (mode == 2) ++cursor;
        else return 0;
        if (cursor >= tools.size()) return 0;
        const FakeTool& t = tools[cursor];
        pack->bFlag[0] = t.listed ? 1 : 0;
        PackIntSlot(*pack, 0) = static_cast<std::int32_t>(t.number);
        t.name.copy(pack->szText[0], t.name.size());
        return 1;
    }
    void guiSetToolNumGraph(long tool) override { toolFilter = tool; }
    void guiGetUnitGraph(long* h, long* q) override {
        *h = horizontal;
        *q = quantity;
    }
    // A null pointer leaves that value as it is, so one axis can be changed without knowing the
    // other.
    void guiSetUnitGraph(const long* h, const long* q) override {
        if (h) horizontal = *h;
        if (q) quantity = *q;
    }
    long guiGetTotalValueGraph(double* volume, double* minutes) override {
        // A failure leaves both outputs unwritten.
        if (!totalsOk) return -1;
        *volume = totalVolume;
        *minutes = totalMinutes;
        return 0;
    }
    void guiShowUserRectGraph(const tagGUIPackParams* pack) override {
        bands.push_back({pack->bFlag[0] == 1, pack->dValue[0], pack->dValue[1]});
    }
    // Works as a toggle: asking for the active mode switches it off and returns 0, asking for
    // another replaces it and returns 1. The model takes its button states from such answers.
    long guiSetPickModeGraph(std::int16_t range) override {
        if (pickMode == range) {
            pickMode = -1;
            return 0;
        }
        pickMode = range;
        return 1;
    }
    long guiGetPickResultGraph(tagGUIPackParams* pack) override {
        // The kind of pick asked for is recorded before the check for a result, so it can be
        // tested even when nothing is picked.
        askedRange = pack->bFlag[0];
        if (!pick) return -1;
        *pack = *pick;
        return 0;
    }
    long guiCheckListCntGraph() override { return records > 65000 ? -1 : 0; }
    long guiFileSaveCsvGraph(const wchar_t* path) override {
        savedPaths.emplace_back(path);
        return saveResult;
    }

    struct Band {
        bool on;
        double low, high;
    };
    bool loadSettingOk = true;
    std::int32_t loadFlags = 0;
    std::int32_t settings = 2;
    std::int16_t kind = 0;
    std::vector<FakeTool> tools{{3, u"T3(END MILL)", true}, {5, u"T5", false}, {7, u"T7(DRILL)", true}};
    std::size_t cursor = 0;
    std::vector<long> askedSettings;
    long toolFilter = -1;
    long horizontal = 1, quantity = 5;
    bool totalsOk = true;
    double totalVolume = 1234.5, totalMinutes = 2.25;
    std::vector<Band> bands;
    // -1 stands for no pick mode.
    int pickMode = -1;
    // Empty means that nothing is picked.
    std::optional<tagGUIPackParams> pick;
    int askedRange = -1;
    long records = 10;
    std::vector<std::wstring> savedPaths;
    long saveResult = 0;
};

class CutGraphModelTest : public ::testing::Test {
protected:
    GraphKernel kernel;
    CutGraphModel model{kernel};
};

TEST_F(CutGraphModelTest, ReloadFillsTheCombosFromTheKernel) {
    // The filter starts on tool 7 to show that a reload puts it back to 0, the value that stands
    // for all tools.
    kernel.toolFilter = 7;
    model.Reload();
    EXPECT_EQ(model.loadSettings, (std::vector<std::wstring>{L"TUD1", L"TUD2"}));
    ASSERT_EQ(model.tools.size(), 3u); // all tools, then the listed T3 and T7
    EXPECT_EQ(model.tools[0], (CutGraphItem{Text(20243), 0}));
    EXPECT_EQ(model.tools[1], (CutGraphItem{L"T3(END MILL)", 3}));
    EXPECT_EQ(model.tools[2], (CutGraphItem{L"T7(DRILL)", 7}));
    EXPECT_EQ(kernel.toolFilter, 0);
    EXPECT_EQ(model.horizontals[static_cast<std::size_t>(model.horizontalIndex)].label, L"(min)");
    EXPECT_EQ(model.ChosenQuantity(), 5);
    std::vector<long> offered;
    for (const CutGraphItem& item : model.quantities)
        offered.push_back(item.data);
    EXPECT_EQ(offered, (std::vector<long>{3, 4, 5, 6, 7}));
    EXPECT_EQ(model.quantities[1].label, Text(20450) + L"(mm3/sec)");
}

// Flag 0x4000 takes quantity 4 out of the list and kind 1 adds quantity 8. When the stored
// quantity is not on offer the model falls back to 3, and it must write that back so that the
// kernel draws what the combo shows.
TEST_F(CutGraphModelTest, QuantitiesFollowTheLoadSetting) {
    struct Case {
        std::int32_t flags;
        std::int16_t kind;
        long stored;
        std::vector<long> offered;
        long chosen;
    };
    const Case cases[] = {
        // Only the maximum: no removal rate, and a stored removal rate falls back to the volume.
        {0x4000, 0, 4, {3, 5, 6, 7}, 3},
        {0, 1, 8, {3, 4, 5, 6, 7, 8}, 8},
        {0, 0, 8, {3, 4, 5, 6, 7}, 3},
    };
    for (const Case& c : cases) {
        GraphKernel k;
        k.loadFlags = c.flags;
        k.kind = c.kind;
        k.quantity = c.stored;
        CutGraphModel m(k);
        m.Reload();
        std::vector<long> offered;
        for (const CutGraphItem& item : m.quantities)
            offered.push_back(item.data);
        EXPECT_EQ(offered, c.offered) << c.flags;
        EXPECT_EQ(m.ChosenQuantity(), c.chosen) << c.flags;
        EXPECT_EQ(k.quantity, c.chosen) << c.flags;
    }
}

// The kernel's flags change to 0 in the same step in which its answer starts to fail. The model
// must keep 0x4000, both settings and the choice of setting 1, and still ask for the tools of that
// setting.
TEST_F(CutGraphModelTest, FailedLoadSettingKeepsTheSettingsAndFlags) {
    kernel.loadFlags = 0x4000;
    model.Reload();
    model.SelectLoadSetting(1);
    kernel.loadSettingOk = false;
    kernel.loadFlags = 0;
    model.Reload();
    EXPECT_EQ(model.loadSettings.size(), 2u);
    EXPECT_EQ(model.loadFlag4000, 0x4000);
    EXPECT_EQ(model.currentLoadSetting, 1);
    EXPECT_EQ(kernel.askedSettings.back(), 1);
}

TEST_F(CutGraphModelTest, TotalsTextByTheLoadFlags) {
    model.Reload();
    EXPECT_EQ(model.totalsText, Text(20278) + L"1234.5000 , " + Text(20277) + L"2.2500");
    GraphKernel both;
    // With both flag bits set the volume is left out and the time alone remains.
    both.loadFlags = 0x6000;
    CutGraphModel m(both);
    m.Reload();
    EXPECT_EQ(m.totalsText, Text(20277) + L"2.2500");
    both.totalsOk = false;
    // The new 9 minutes must not appear: when the totals cannot be read the former text stays.
    both.totalMinutes = 9;
    m.UpdateTotalText();
    EXPECT_EQ(m.totalsText, Text(20277) + L"2.2500");
}

TEST_F(CutGraphModelTest, ToolAndLoadSettingChoicesReachTheKernel) {
    model.Reload();
    // The volume changes after the reload, so 10.0000 can appear in the text only if choosing a
    // tool asks for the totals again.
    kernel.totalVolume = 10;
    // The argument is the position in the combo; entry 2 is T7, whose number 7 goes to the kernel.
    model.SelectTool(2);
    EXPECT_EQ(kernel.toolFilter, 7);
    EXPECT_NE(model.totalsText.find(L"10.0000"), std::wstring::npos);
    model.SelectLoadSetting(1);
    EXPECT_EQ(kernel.askedSettings.back(), 1);
    // Another load setting has its own tools, so the filter returns to all of them.
    EXPECT_EQ(kernel.toolFilter, 0);
    EXPECT_EQ(model.toolIndex, 0);
    model.SelectHorizontal(2);
    EXPECT_EQ(kernel.horizontal, 2);
    model.SelectQuantity(0);
    EXPECT_EQ(kernel.quantity, 3);
    // Choosing a quantity must leave the horizontal choice as it was.
    EXPECT_EQ(kernel.horizontal, 2);
}

TEST_F(CutGraphModelTest, BandFollowsItsSwitch) {
    // Values committed while the switch is off do not reach the kernel, but ApplyBand with the
    // switch off does, since the kernel has to be told to hide the band.
    model.OnBandValueCommitted(false, L"1", L"2");
    EXPECT_TRUE(kernel.bands.empty());
    model.OnBandValueCommitted(true, L"1.5", L"abc");
    ASSERT_EQ(kernel.bands.size(), 1u);
    EXPECT_TRUE(kernel.bands[0].on);
    EXPECT_EQ(kernel.bands[0].low, 1.5);
    // Text without a number reads as 0.
    EXPECT_EQ(kernel.bands[0].high, 0.0);
    model.ApplyBand(false, L"1", L"2");
    EXPECT_FALSE(kernel.bands.back().on);
}

// Point picking sets bit 0x10000 and range picking 0x40000. Changing from one to the other must
// clear the first bit, and the low bits 0x3, which belong to other interaction, have to survive
// each change.
TEST_F(CutGraphModelTest, PickButtonsSwitchModesAndInteractionBits) {
    model.viewInteraction = 0x3;
    model.OnPointPick();
    EXPECT_TRUE(model.pointChecked);
    EXPECT_EQ(model.viewInteraction, 0x10003u);
    model.OnRangePick();
    EXPECT_TRUE(model.rangeChecked);
    EXPECT_FALSE(model.pointChecked);
    EXPECT_EQ(model.viewInteraction, 0x40003u);
    model.OnRangePick();
    EXPECT_FALSE(model.rangeChecked);
    EXPECT_EQ(model.viewInteraction, 0x3u);
    model.OnPointPick();
    model.OnPointPick();
    EXPECT_FALSE(model.pointChecked);
    EXPECT_FALSE(model.rangeChecked);
    EXPECT_EQ(model.viewInteraction, 0x3u);
}

// Decimals are added while a nonzero value would print as all zeros: 0.00004 needs a fifth one,
// and 0.004 with a base of 2 needs a third. The growth ends at six decimals for a base of 4, so
// 0.0000004 still shows zeros. An exact zero keeps the base precision.
TEST(CutGraphFormat, ValueLinePrecisionGrowsForSmallValues) {
    struct Case {
        double value;
        int base;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {0.00004, 4, L"0.00004"}, {0.0000004, 4, L"0.000000"}, {12.5, 4, L"12.5000"}, {0.0, 4, L"0.0000"},
        {0.00003, 4, L"0.00003"}, {150.0, 2, L"150.00"}, {0.004, 2, L"0.004"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CutGraphModel::FormatValueLine(L"V", c.value, c.base), std::wstring(L"V\r\n     ") + c.shown + L"\r\n")
            << c.value;
}

// A picked record with a different value in each filled slot, so that a line built from the wrong
// slot shows up. Slot 4 is the tool number and slot 9 the roughness. Slot 0 over slot 2 gives the
// removal rate, 0.00004 / 2 = 0.00002.
tagGUIPackParams PointPick() {
    tagGUIPackParams pack{};
    pack.dValue[0] = 0.00004;
    pack.dValue[2] = 2.0;
    pack.dValue[3] = 12.5;
    pack.dValue[4] = 7;
    pack.dValue[6] = 1500;
    pack.dValue[7] = 300;
    pack.dValue[8] = 0.2;
    pack.dValue[9] = 1.6;
    pack.dValue[10] = 42;
    return pack;
}

TEST_F(CutGraphModelTest, PointResultListsThePickedRecord) {
    model.Reload();
    kernel.pick = PointPick();
    EXPECT_TRUE(model.ShowPickResult());
    EXPECT_EQ(kernel.askedRange, 0);
    // The whole text is compared, so the order of the lines counts too. The tool number prints as
    // a whole number, and roughness is missing because that quantity is not chosen.
    const std::wstring expected = CutGraphModel::FormatValueLine(Text(20450), 0.00004, 4) +
                                  CutGraphModel::FormatValueLine(Text(20279) + L"(sec)", 2.0, 4) +
                                  CutGraphModel::FormatValueLine(Text(1598), 12.5, 4) + Text(20117) +
                                  L"\r\n     7\r\n" + CutGraphModel::FormatValueLine(Text(20189), 1500, 2) +
                                  CutGraphModel::FormatValueLine(Text(20234) + L"(mm/min)", 300, 2) +
                                  CutGraphModel::FormatValueLine(Text(1992), 0.2, 4) +
                                  CutGraphModel::FormatValueLine(Text(20280) + L"(sec)", 42, 4);
    EXPECT_EQ(model.resultText, expected);
    EXPECT_NE(model.resultText.find(L"0.00004\r\n"), std::wstring::npos);
}

TEST_F(CutGraphModelTest, PointResultLinesDependOnQuantityAndTool) {
    // Kind 1 has to be set before the reload, as it puts roughness on the list at position 5.
    kernel.kind = 1;
    model.Reload();
    kernel.pick = PointPick();
    model.SelectQuantity(1); // removal rate
    model.ShowPickResult();
    // rfind with position 0 can match just at the start, so this checks that the text begins with
    // the removal rate line.
    EXPECT_EQ(model.resultText.rfind(CutGraphModel::FormatValueLine(Text(20450) + L"(mm3/sec)", 0.00002, 4), 0), 0u);
    EXPECT_NE(model.resultText.find(Text(20280)), std::wstring::npos);
    EXPECT_EQ(model.resultText.find(Text(20274)), std::wstring::npos);
    model.SelectQuantity(5); // roughness
    // Entry 1 is T3. With a single tool chosen the line of text 20280 drops out, whereas it was
    // present for all tools.
    model.SelectTool(1);
    model.ShowPickResult();
    EXPECT_NE(model.resultText.find(CutGraphModel::FormatValueLine(Text(20274), 1.6, 4)), std::wstring::npos);
    EXPECT_EQ(model.resultText.find(Text(20280)), std::wstring::npos);
    EXPECT_EQ(model.resultText.find(Text(20450) + L"(mm3/sec)"), std::wstring::npos);
    // A record without time shows no infinite removal rate.
    kernel.pick->dValue[2] = 0;
    model.SelectQuantity(1);
    model.ShowPickResult();
    EXPECT_EQ(model.resultText.find(L"inf"), std::wstring::npos);
}

TEST_F(CutGraphModelTest, RangeResultShowsWhatIsPicked) {
    model.Reload();
    model.OnRangePick();
    tagGUIPackParams pack{};
    // bFlag[0] marks the first end of the range as picked and bFlag[1] the second. Their values
    // sit in slots 0 and 1 and their tool numbers in slots 4 and 5. The closing lines from slots
    // 10 and 11 appear once both ends are there.
    pack.bFlag[0] = 1;
    pack.dValue[0] = 5;
    pack.dValue[4] = 3;
    kernel.pick = pack;
    // A range result returns false where a point result returned true, although the text is filled
    // in both cases.
    EXPECT_FALSE(model.ShowPickResult());
    EXPECT_EQ(kernel.askedRange, 1);
    const std::wstring start = Text(20284) + L"\r\n" + CutGraphModel::FormatValueLine(Text(20450), 5, 4) + Text(20117) +
                               L"\r\n     3\r\n";
    EXPECT_EQ(model.resultText, start);
    kernel.pick->bFlag[1] = 1;
    kernel.pick->dValue[1] = 8;
    kernel.pick->dValue[5] = 7;
    kernel.pick->dValue[10] = 61.5;
    kernel.pick->dValue[11] = 250;
    model.ShowPickResult();
    const std::wstring separator = L"=========================\r\n";
    EXPECT_EQ(model.resultText, start + separator + Text(20281) + L"\r\n" +
                                    CutGraphModel::FormatValueLine(Text(20450), 8, 4) + Text(20117) +
                                    L"\r\n     7\r\n" + separator +
                                    CutGraphModel::FormatValueLine(Text(20282), 61.5, 4) +
                                    CutGraphModel::FormatValueLine(Text(20283), 250, 4));
    // Losing the pick must clear the text instead of leaving the former result on show.
    kernel.pick.reset();
    model.ShowPickResult();
    EXPECT_TRUE(model.resultText.empty());
}

TEST_F(CutGraphModelTest, CsvWarningAboveTheFileLimit) {
    // Exactly 65000 records still fit; the warning begins with the next one.
    kernel.records = 65000;
    EXPECT_FALSE(model.CsvNeedsWarning());
    kernel.records = 65001;
    EXPECT_TRUE(model.CsvNeedsWarning());
    // The limit only warns: saving still works with 65001 records.
    EXPECT_TRUE(model.SaveCsv(L"/tmp/g.csv"));
    // A negative answer from the kernel makes SaveCsv report failure, though the path was passed
    // on all the same.
    kernel.saveResult = -1962;
    EXPECT_FALSE(model.SaveCsv(L"/tmp/h.csv"));
    EXPECT_EQ(kernel.savedPaths, (std::vector<std::wstring>{L"/tmp/g.csv", L"/tmp/h.csv"}));
}

} // namespace

// Cut colours and their feed bands, the band colour reaching the per-move cut, the cutting-load
// tool list and load-optimisation settings, and the section output file.
#include "StockSlotFixture.h"

#include "cutsolid/slcolor.h"
#include "nckernel/GuiSectionSettings.h"
#include "nckernel/GuiSettings.h"
#include "nckernel/guiapi/GuiCutColours.h"
#include "nckernel/guiapi/GuiPack.h"
#include "nckernel/guiapi/GuiSimSettings.h"
#include "nckernel/guiapi/SectionSettings.h"
#include "nckernel/machinedef/MachineSettings.h"
#include "nckernel/workactions/CuttingLoad.h"
#include "toolform/qxltoollib.h"
#include "toolform/toolform.h"

#include "FrameTestSupport.h"
#include "support/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <tuple>
#include <vector>
#include <iterator>
#include <limits>
#include <memory>

using namespace stockslots;

namespace {

// Bands i = 0..19: limits and colours as given for the first entries, the rest disabled.
tagGUIPackParams Bands(std::initializer_list<std::tuple<double, int32_t, int16_t>> bands, int32_t fallback,
                       int16_t on) {
    tagGUIPackParams pack{};
    int i = 0;
    for (const auto& [limit, colour, enabled] : bands) {
        pack.dValue[i] = limit;
        pack.lValue[8 + i] = colour;
        pack.bFlag[i] = enabled;
        ++i;
    }
    for (; i < 20; ++i)
        pack.dValue[i] = 1000.0 + i, pack.lValue[8 + i] = 50 + i;
    pack.lValue[28] = fallback;
    pack.bFlag[20] = on;
    return pack;
}

int32_t Lookup(double feed, long* result = nullptr) {
    int32_t colour = -77;
    const long r = GetCutColor_F(feed, &colour);
    if (result != nullptr) *result = r;
    return colour;
}

size_t Items(const std::wstring& text) {
    return static_cast<size_t>(std::count(text.begin(), text.end(), L':'));
}

} // namespace

TEST(CutColours, MapSlotsReadAndWrittenAsColorRefs) {
    FrameKernel kernel(kFieldVorn);
    tagGUIPackParams before{};
    ASSERT_EQ(guiGetCutColor(&before), 0);
    EXPECT_EQ(before.lValue[7], 120);
    for (int i = 0; i < 120; ++i)
        ASSERT_EQ(before.crColor[i], slGetColorRef(136 + i)) << i;

    // 130 colours: slots 136-255 change, the last ten are ignored.
    tagGUIPackParams pack{};
    pack.lValue[7] = 130;
    for (int i = 0; i < 128; ++i)
        pack.crColor[i] = 0x010203u * static_cast<uint32_t>(i % 80 + 1);
    ASSERT_EQ(guiSetCutColor(&pack), 0);
    tagGUIPackParams after{};
    guiGetCutColor(&after);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(after.crColor[i], pack.crColor[i]) << i;
    EXPECT_EQ(after.crColor[120], 0u); // nothing written past colour 119
    EXPECT_EQ(slGetColorRef(137), pack.crColor[1]);

    // The defaults come from a fresh map, not the live one.
    tagGUIPackParams defaults{};
    ASSERT_EQ(guiGetDefaultCutColor(&defaults), 0);
    EXPECT_EQ(std::memcmp(defaults.crColor, before.crColor, sizeof(uint32_t) * 120), 0);

    EXPECT_EQ(guiGetCutColor(nullptr), -1);
    EXPECT_EQ(guiSetCutColor(nullptr), -1);
    EXPECT_EQ(guiGetDefaultCutColor(nullptr), -1);
    EXPECT_EQ(guiSetColDetailTool(3), -1);
    EXPECT_EQ(guiGetColDetail(3, &pack), -1);
}

TEST(CutColours, FeedBandsPickTheSmallestEnabledLimitAboveTheFeed) {
    ClearCutColorBands();
    tagGUIPackParams out{};
    long r = 1;
    EXPECT_EQ(Lookup(50, &r), -77);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(guiGetCutColor_F(&out), -1);
    EXPECT_EQ(guiGetCutColor_FEnv(&out), 0);

    // Given unsorted; 400 is disabled; 200 twice, the larger colour wins.
    tagGUIPackParams pack = Bands({{300, 3, 1}, {100, 1, 1}, {400, 9, 0}, {200, 7, 1}, {200, 2, 1}}, 0, 1);
    ASSERT_EQ(guiSetCutColor_F(&pack), 0);
    const struct {
        double feed;
        int32_t slot;
    } cases[] = {{50, 137}, {100, 143}, {150, 143}, {250, 139}, {300, 136}, {350, 136}, {5000, 136}};
    for (const auto& c : cases) {
        EXPECT_EQ(Lookup(c.feed, &r), c.slot) << c.feed;
        EXPECT_EQ(r, 1);
    }

    // Read back in table order: larger limit first, equal limits by smaller colour first.
    ASSERT_EQ(guiGetCutColor_F(&out), 0);
    const double limits[] = {1019, 1018};
    EXPECT_EQ(out.dValue[0], limits[0]);
    EXPECT_EQ(out.dValue[1], limits[1]);
    EXPECT_EQ(out.dValue[15], 400);
    EXPECT_EQ(out.bFlag[15], 0);
    EXPECT_EQ(out.dValue[16], 300);
    EXPECT_EQ(out.dValue[17], 200);
    EXPECT_EQ(out.lValue[8 + 17], 2);
    EXPECT_EQ(out.lValue[8 + 18], 7);
    EXPECT_EQ(out.dValue[19], 100);
    EXPECT_EQ(out.lValue[28], 0);
    EXPECT_EQ(out.bFlag[20], 1);

    // Switched off: not set, the hook keeps the tool's colour.
    pack.bFlag[20] = 0;
    guiSetCutColor_F(&pack);
    EXPECT_EQ(Lookup(50, &r), -77);
    EXPECT_EQ(r, 0);

    // Defaults go into the pack only.
    tagGUIPackParams defaults{};
    defaults.dValue[3] = 12.5;
    guiSetDefault_CutColor_F(&defaults);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(defaults.lValue[8 + i], i + 1);
    EXPECT_EQ(defaults.lValue[28], 0);
    EXPECT_EQ(defaults.dValue[3], 12.5);
    guiGetCutColor_F(&out);
    EXPECT_EQ(out.bFlag[20], 0);
    ClearCutColorBands();
}

// A limit that is no number (a settings text "nan") matches no feed and leaves the order of the
// other bands as it is: wherever it stands, each feed still takes the smallest enabled limit above it.
TEST(CutColours, ABandWithoutANumberForItsLimitKeepsTheOtherBandsInOrder) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        tagGUIPackParams pack;
    } tables[] = {
        {"first", Bands({{nan, 20, 1}, {100, 1, 1}, {200, 2, 1}, {300, 3, 1}, {400, 4, 1}, {500, 5, 1}, {600, 6, 1},
                         {700, 7, 1}, {800, 8, 1}, {900, 9, 1}},
                        0, 1)},
        {"eighth", Bands({{100, 1, 1}, {200, 2, 1}, {300, 3, 1}, {400, 4, 1}, {500, 5, 1}, {600, 6, 1}, {700, 7, 1},
                          {nan, 20, 1}, {800, 8, 1}, {900, 9, 1}},
                         0, 1)},
    };
    for (const auto& t : tables) {
        SCOPED_TRACE(t.name);
        ClearCutColorBands();
        tagGUIPackParams pack = t.pack;
        ASSERT_EQ(guiSetCutColor_F(&pack), 0);
        const struct {
            double feed;
            int32_t slot;
        } cases[] = {{50, 137}, {650, 143}, {750, 144}, {850, 145}, {950, 136}};
        for (const auto& c : cases)
            EXPECT_EQ(Lookup(c.feed), c.slot) << c.feed;
    }
    // The same through the settings texts.
    ClearCutColorBands();
    tagGUIPackParams env = Bands({}, 0, 1);
    SetPackTextAt(env, 0, L"1:2:3:4:5:6:7:20:8:9:");
    SetPackTextAt(env, 1, L"100:200:300:400:500:600:700:nan:800:900:");
    SetPackTextAt(env, 2, L"1:1:1:1:1:1:1:1:1:1:");
    ASSERT_EQ(guiSetCutColor_FEnv(&env), 0);
    EXPECT_EQ(Lookup(50), 137);
    EXPECT_EQ(Lookup(650), 143);
    ClearCutColorBands();
}

// A band or default colour outside the 120 cut colours would colour cuts from a map slot past the
// cut colours (or past the map): such a table is refused and the one in place stays.
TEST(CutColours, AColourOutsideTheCutColoursIsRefusedAndTheTableKept) {
    ClearCutColorBands();
    tagGUIPackParams good = Bands({{100, 0, 1}, {200, 119, 1}}, 5, 1);
    ASSERT_EQ(guiSetCutColor_F(&good), 0);
    EXPECT_EQ(Lookup(50), 136);
    EXPECT_EQ(Lookup(150), 255);
    EXPECT_EQ(Lookup(5000), 141);

    const struct {
        const char* name;
        tagGUIPackParams pack;
    } refused[] = {
        {"band colour -1", Bands({{100, -1, 1}}, 0, 1)},
        {"band colour 120", Bands({{100, 120, 1}}, 0, 1)},
        {"band colour far below", Bands({{100, std::numeric_limits<int32_t>::min(), 1}}, 0, 1)},
        {"disabled band colour 500", Bands({{100, 500, 0}}, 0, 1)},
        {"default colour -1", Bands({{100, 1, 1}}, -1, 1)},
        {"default colour 120", Bands({{100, 1, 1}}, 120, 1)},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name);
        tagGUIPackParams pack = r.pack;
        EXPECT_EQ(guiSetCutColor_F(&pack), -1);
        EXPECT_EQ(Lookup(50), 136);
        EXPECT_EQ(Lookup(5000), 141);
        tagGUIPackParams out{};
        ASSERT_EQ(guiGetCutColor_F(&out), 0);
        EXPECT_EQ(out.lValue[28], 5);
        EXPECT_EQ(out.lValue[8 + 19], 0);
    }

    // Settings texts: a number past 32 bits must not wrap into a cut colour (4294967297 would be 1).
    const struct {
        const wchar_t* colours;
    } texts[] = {{L"4294967297:"},
                 {L"1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20:4294967296:"},
                 {L"-4294967295:"},
                 {L"1:2:3:4:5:6:7:8:9:10:11:12:13:14:15:16:17:18:19:20:120:"}};
    for (const auto& t : texts) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(t.colours)));
        tagGUIPackParams env = Bands({{100, 1, 1}}, 0, 1);
        SetPackTextAt(env, 0, t.colours);
        EXPECT_EQ(guiSetCutColor_FEnv(&env), -1);
        EXPECT_EQ(Lookup(50), 136);
        EXPECT_EQ(Lookup(5000), 141);
    }
    ClearCutColorBands();
}

TEST(CutColours, SettingsTextsRoundTripAndBadTextsStayInTheirSlots) {
    ClearCutColorBands();
    tagGUIPackParams pack = Bands({{120.5, 4, 1}, {60.25, 5, 0}}, 11, 1);
    ASSERT_EQ(guiSetCutColor_F(&pack), 0);
    tagGUIPackParams env{};
    SetPackTextAt(env, 0, L"keep:");
    ASSERT_EQ(guiGetCutColor_FEnv(&env), 1);
    const std::wstring colours = PackTextAt(env, 0), limits = PackTextAt(env, 1), flags = PackTextAt(env, 2);
    EXPECT_EQ(Items(colours), 22u); // appended behind the caller's text
    EXPECT_EQ(colours.rfind(L"keep:", 0), 0u);
    EXPECT_EQ(Items(limits), 20u);
    EXPECT_EQ(Items(flags), 21u);
    EXPECT_EQ(limits.substr(0, 20), L"1019.0000:1018.0000:");
    EXPECT_NE(limits.find(L":120.5000:60.2500:"), std::wstring::npos);
    EXPECT_EQ(colours.substr(colours.size() - 10), L"52:4:5:11:");
    EXPECT_EQ(flags.substr(flags.size() - 8), L"0:1:0:1:");

    // The stored texts restore the same table into a cleared kernel.
    ClearCutColorBands();
    tagGUIPackParams restore{};
    SetPackTextAt(restore, 0, colours.substr(5));
    SetPackTextAt(restore, 1, L" " + limits);
    SetPackTextAt(restore, 2, flags);
    ASSERT_EQ(guiSetCutColor_FEnv(&restore), 0);
    tagGUIPackParams a{}, b{};
    guiGetCutColor_F(&a);
    guiSetCutColor_F(&pack);
    guiGetCutColor_F(&b);
    EXPECT_EQ(std::memcmp(a.dValue, b.dValue, sizeof(double) * 20), 0);
    EXPECT_EQ(std::memcmp(a.lValue + 8, b.lValue + 8, sizeof(int32_t) * 21), 0);
    EXPECT_EQ(std::memcmp(a.bFlag, b.bFlag, sizeof(int16_t) * 21), 0);

    // 128 items (and more) in every text: only the pack's own slots are written.
    std::wstring many;
    for (int i = 0; i < 200; ++i)
        many += L"7:";
    tagGUIPackParams bad{};
    SetPackTextAt(bad, 0, many);
    SetPackTextAt(bad, 1, many);
    SetPackTextAt(bad, 2, many);
    bad.crColor[0] = 0xABCDEF;
    EXPECT_EQ(guiSetCutColor_FEnv(&bad), 0);
    EXPECT_EQ(bad.lValue[71], 7);
    EXPECT_EQ(bad.dValue[63], 7.0);
    EXPECT_EQ(bad.bFlag[95], 7);
    EXPECT_EQ(bad.crColor[0], 0xABCDEFu);
    // Missing items leave the caller's slots.
    tagGUIPackParams few{};
    few.lValue[28] = 33;
    SetPackTextAt(few, 0, L"1:2:");
    guiSetCutColor_FEnv(&few);
    EXPECT_EQ(few.lValue[8], 1);
    EXPECT_EQ(few.lValue[10], 0);
    EXPECT_EQ(few.lValue[28], 33);
    ClearCutColorBands();
}

class CutColourHookTest : public StockSlotTest {
protected:
    std::string CutAndSave(const char* name) {
        FreeStockSlots();
        slBassThreadPoolInit(1);
        MountTool("T1 FLAT 10 50 20\r\n", 1);
        ActiveToolCurrentChannel()->cutcolor = 140;
        EXPECT_EQ(BuildBox(0, 30, 30, 10, 1), 0);
        GetStockMoveInfo().feed = 500;
        Cut(-10, 15, 20, -10, 15, -3, kStockMoveCut);
        Cut(-10, 15, -3, 40, 15, -3, kStockMoveCut);
        const std::wstring path = (m_dir / name).wstring();
        EXPECT_EQ(SaveStockToFile(0, path.c_str()), 0);
        return testsupport::ReadWholeFile(platform::NativePath(path));
    }
    void TearDown() override {
        ClearCutColorBands();
        StockSlotTest::TearDown();
    }
};

// The cut's colour is visible in the saved stock: a band of the tool's own colour saves the same
// stock as no feed colouring, another band a different one.
TEST_F(CutColourHookTest, FeedBandColourReplacesTheToolColour) {
    ClearCutColorBands();
    const std::string toolColour = CutAndSave("off.wrk");
    ASSERT_GT(toolColour.size(), 128u);

    tagGUIPackParams same = Bands({{1000, 4, 1}}, 0, 1); // 136 + 4 = the tool's 140
    guiSetCutColor_F(&same);
    EXPECT_TRUE(CutAndSave("same.wrk") == toolColour);

    tagGUIPackParams other = Bands({{1000, 9, 1}}, 0, 1);
    guiSetCutColor_F(&other);
    EXPECT_FALSE(CutAndSave("other.wrk") == toolColour);
}

class LoadToolListTest : public StockSlotTest {
protected:
    void SetUp() override {
        StockSlotTest::SetUp();
        ASSERT_EQ(CreateToolMagazine(0), 0);
        ASSERT_EQ(LoadToolFile(0,
                               WriteFile("load.tol", "T3 FLAT 10 50 20\r\nT12 BALL 6 50 20\r\n"
                                                     "T7  0 4 RIGHTBITE OUTERCUT 4 50 58 19 11 35 9 S 2 0.4\r\n")
                                   .c_str(),
                               false),
                  0);
        m = GetToolChannel(0)->magazine;
        qxlExistToolList(m, 3, L'T')->cutcolor = 140;
        std::wcscpy(qxlExistToolList(m, 3, L'T')->name, L"Rough");
        qxlExistToolList(m, 12, L'T')->name[0] = 0;
        qxlExistToolList(m, 12, L'T')->cutcolor = -1;
        qxlExistToolList(m, 7, L'T')->cutcolor = 255;
    }
    tagToolMagazine* m = nullptr;
};

TEST_F(LoadToolListTest, CursorWalksTheToolsOfAChannel) {
    std::vector<std::tuple<long, std::wstring, int32_t>> walked;
    tagGUIPackParams pack{};
    for (long r = guiGetToolInfoLoad(0, 1, 0, &pack); r == 1; r = guiGetToolInfoLoad(0, 2, 0, &pack))
        walked.emplace_back(pack.lValue[8], PackTextAt(pack, 0), pack.lValue[9]);
    // The magazine's own order; names in parentheses, none without a name.
    std::vector<std::tuple<long, std::wstring, int32_t>> expected;
    for (tagToolList* t = m->tools; t != nullptr; t = t->next) {
        if (t->kind != L'T') continue;
        const std::wstring name = t->number == 3 ? L"T3(Rough)" : t->number == 12 ? L"T12" : L"";
        const int32_t colour = t->number == 3 ? 4 : t->number == 12 ? 12 : 119;
        expected.emplace_back(t->number, name, colour);
    }
    ASSERT_EQ(walked.size(), 3u);
    for (size_t i = 0; i < walked.size(); ++i) {
        EXPECT_EQ(std::get<0>(walked[i]), std::get<0>(expected[i]));
        EXPECT_EQ(std::get<2>(walked[i]), std::get<2>(expected[i]));
        if (!std::get<1>(expected[i]).empty()) {
            EXPECT_EQ(std::get<1>(walked[i]), std::get<1>(expected[i]));
        }
    }
    // Past the end mode 2 stays at 0 until a restart; mode 3 finds by number, another mode re-reads.
    EXPECT_EQ(guiGetToolInfoLoad(0, 2, 0, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 0, 0, &pack), 0);
    ASSERT_EQ(guiSetLoadTool(0, 12, 1), 0);
    pack = tagGUIPackParams{};
    EXPECT_EQ(guiGetToolInfoLoad(0, 3, 12, &pack), 1);
    EXPECT_EQ(pack.bFlag[0], 1);
    EXPECT_EQ(PackTextAt(pack, 0), L"T12");
    pack = tagGUIPackParams{};
    EXPECT_EQ(guiGetToolInfoLoad(0, 9, 0, &pack), 1);
    EXPECT_EQ(pack.lValue[8], 12);
    EXPECT_EQ(guiGetToolInfoLoad(0, 3, 99, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 2, 0, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 1, 0, nullptr), 1);
    EXPECT_EQ(guiGetToolInfoLoad(5, 1, 0, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(-1, 1, 0, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(40, 1, 0, &pack), 0);
    // A reloaded magazine cannot leave the cursor on a freed entry.
    guiGetToolInfoLoad(0, 3, 7, &pack);
    ASSERT_EQ(LoadToolFile(0, WriteFile("one.tol", "T1 FLAT 10 50 20\r\n").c_str(), false), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 0, 0, &pack), 0);
    EXPECT_EQ(guiGetToolInfoLoad(0, 1, 0, &pack), 1);
    EXPECT_EQ(pack.lValue[8], 1);
}

TEST_F(LoadToolListTest, LoadFlagsAndMillExclusionByEdition) {
    EXPECT_EQ(guiSetLoadTool(0, 3, 1), 0);
    EXPECT_EQ(qxlExistToolList(m, 3, L'T')->cutvolumeshort, 1);
    EXPECT_EQ(guiSetLoadTool(0, 99, 1), 0);
    EXPECT_EQ(guiSetLoadTool(6, 3, 1), 0);
    struct Case {
        uint32_t edition;
        long tool;
        wchar_t excluded;
        long expected;
    };
    const Case cases[] = {
        {kVorn, 3, 1, 0}, {kVorn, 3, 0, 1}, {kVorn, 7, 1, 1},   {kEditionKiv, 12, 1, 0},
        {kEditionTool, 3, 1, 1}, {kVorn, 99, 0, 0}, {kEditionTool, 99, 0, 0},
    };
    for (const Case& c : cases) {
        SetEdition(c.edition, L"x");
        EXPECT_EQ(guiCheckEnableLoad(0, c.tool, c.excluded), c.expected) << c.edition << " T" << c.tool;
    }
    EXPECT_EQ(guiCheckEnableLoad(3, 3, 0), 0); // channel without a magazine
}

TEST_F(LoadToolListTest, LoadOptimisationSettings) {
    GuiOptimSettings& o = GetGuiOptimSettings();
    o.noCallMacro = o.noAutoVerify = 1;
    o.periodOut = 0;
    EXPECT_EQ(guiSetLoadOptSetting(nullptr), 0);
    EXPECT_EQ(o.noCallMacro + o.noAutoVerify, 0);
    EXPECT_EQ(o.periodOut, 1);

    tagGUIPackParams pack{};
    pack.dValue[0] = 3000, pack.dValue[1] = 100, pack.dValue[2] = 50, pack.dValue[3] = 0.05;
    SetPackPathAt(pack, 0, L"/tmp/opt.nc");
    pack.bFlag[0] = 1;
    ASSERT_EQ(guiSetLoadOptSetting(&pack), 0);
    EXPECT_EQ(o.maxFeed, 3000);
    EXPECT_EQ(o.pitchPerRev, 0.05);
    SetPackPathAt(pack, 0, L"");
    pack.bFlag[0] = 0;
    guiSetLoadOptSetting(&pack); // an empty path keeps the file
    tagGUIPackParams out{};
    ASSERT_EQ(guiGetLoadOptSetting(&out), 0);
    EXPECT_EQ(out.dValue[0], 3000);
    EXPECT_EQ(out.dValue[1], 100);
    EXPECT_EQ(out.dValue[2], 50);
    EXPECT_EQ(out.dValue[3], 0.05);
    EXPECT_EQ(PackPathAt(out, 0), L"/tmp/opt.nc");
    EXPECT_EQ(out.bFlag[0], 0);

    // A name that does not fit the 260-unit slot with its terminator is refused, not cut (a cut
    // name is another file). Units are UTF-16: 130 characters outside the BMP take 260.
    const struct {
        std::wstring name;
        bool taken;
    } names[] = {{std::wstring(259, L'a'), true},
                 {std::wstring(260, L'b'), false},
                 {std::wstring(300, L'c'), false},
                 {std::wstring(130, L'\U0001F600'), false},
                 {std::wstring(129, L'\U0001F600') + L"d", true}};
    for (const auto& n : names) {
        guiSetLoadOptFilePath(L"/tmp/opt.nc");
        guiSetLoadOptFilePath(n.name);
        EXPECT_EQ(LoadOptOutputName(), n.taken ? n.name : L"/tmp/opt.nc") << n.name.size();
    }

    guiSetLoadPerSpin(1);
    guiSetLoadOnlyMax(1);
    tagGUIPackParams word{};
    GetNcMachineSettings().lathe = 1;
    SetEdition(kEditionKiv, L"Kiv");
    guiGetLoadSetting(&word);
    EXPECT_EQ(word.lValue[8] & 0x6000, 0x6000);
    GetNcMachineSettings().lathe = 0;
    GetCuttingLoadTotals() = CuttingLoadTotals{};
    guiSetLoadOptFilePath(L"");
}

// The section output file: a name that does not fit the slot is refused with its kind, and the
// kind and file stored before stay.
TEST(SectionOutput, ANameTooLongForTheSlotIsRefused) {
    const struct {
        std::wstring name;
        bool taken;
    } names[] = {{std::wstring(259, L's'), true},
                 {std::wstring(260, L't'), false},
                 {std::wstring(130, L'\U0001F600'), false},
                 {std::wstring(129, L'\U0001F600') + L"u", true},
                 {L"", true}};
    for (const auto& n : names) {
        ResetSectionSettings();
        guiSetSectionOut(2, L"/tmp/section.txt");
        guiSetSectionOut(3, n.name.c_str());
        auto pack = std::make_unique<tagGUIPackParams>();
        guiGetSectionInfo(pack.get());
        EXPECT_EQ(PackIntSlot(*pack, 0), n.taken ? 3 : 2) << n.name.size();
        EXPECT_EQ(PackPathAt(*pack, 0), n.taken ? n.name : L"/tmp/section.txt") << n.name.size();
    }
    ResetSectionSettings();
}

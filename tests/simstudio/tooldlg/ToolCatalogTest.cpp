/*
 * Checks the tool catalog's name lists, default values, parameter labels, clipboard copy and
 * tinted picture strips against a scripted kernel and tiny hand-made pictures. Most tests set up
 * the fake kernel, build a catalog on it and compare what the catalog returns or writes into a
 * parameter pack. The kernel has to be set up before the catalog is built where cut colours
 * matter, since the strips are checked without a further drawing call. The last two tests use the
 * real pictures and the real kernel instead of the fakes.
 */
#include "simstudio/tooldlg/ToolCatalog.h"

#include "nckernel/GuiPackParams.h"
#include "platform/Utf8.h"
#include "simstudio/tooldlg/NcToolCatalogKernel.h"
#include "simstudiores/StringTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {

std::wstring Text(std::uint32_t id) {
    return platform::WideFromUtf8(simstudiores::LoadString(id));
}

// A kernel whose user defaults are set per parameter index for every kind, and whose cut colour i
// is a value derived from i; it records the drill formula's arguments.
class FakeKernel : public ToolCatalogKernel {
public:
    // Keyed by parameter index alone, so one entry answers for every tool kind. An index that is
    // absent makes the query fail.
    std::map<std::int16_t, double> defaults;
    // Every query in call order, failed ones included, which lets a test check both the order and
    // the number of slots asked.
    std::vector<std::pair<long, std::int16_t>> asked;
    bool colours = true;
    std::tuple<long, double, double, double, double> drillArgs{};
    double drillResult = 7.25;

    // Gives a different colour for each index, for example 0x010203 for 0 and 0x020406 for 1, so a
    // row tinted with its neighbour's colour shows up.
    static std::uint32_t Colour(int i) { return static_cast<std::uint32_t>(0x010203 * (i + 1)) & 0xFFFFFF; }

    long guiGetCutColor(tagGUIPackParams* pack) override {
        // Fails without touching the pack, which is the case of a kernel that has no cut colours.
        if (!colours) return -1;
        for (int i = 0; i < 128; ++i)
            pack->crColor[i] = Colour(i);
        return 0;
    }
    // Writes the value just on success, so the caller's table default has to survive a -1.
    long guiGetToolDefaultParams(long type, std::int16_t id, double* value) override {
        asked.emplace_back(type, id);
        const auto it = defaults.find(id);
        if (it == defaults.end()) return -1;
        *value = it->second;
        return 0;
    }
    // Returns a fixed number rather than a computed one, so a test can tell that the result was
    // stored and not worked out elsewhere.
    double guiUpdateDrillParam(long id, double diameter, double angle, double pointLength,
                               double length) override {
        drillArgs = {id, diameter, angle, pointLength, length};
        return drillResult;
    }
};

// Small pictures: 772 is 30 images of 2 x 2, 773 four rows of them, 774 one image of 3 x 2. The top-left
// pixel is the background; the others are ink of several colours.
bool SmallArt(int id, ToolRaster& out) {
    // Clears what an earlier load left, so an unknown id also ends with an empty raster.
    out = ToolRaster{};
    switch (id) {
    case 772:
        out.width = 60, out.height = 2;
        out.pixels.assign(120, 0xFFFFFF);
        // Puts one black pixel at the lower right of each 2 x 2 image, since the odd columns are
        // the right halves.
        for (int x = 1; x < 60; x += 2)
            out.At(x, 1) = 0x000000;
        // The lower left pixel of image 1 is the one coloured ink in this picture. It tells ORing
        // the tint in from overwriting with it.
        out.At(2, 1) = 0x100000;
        return true;
    case 773:
        out.width = 60, out.height = 8;
        out.pixels.assign(480, 0x123456);
        return true;
    case 774:
        out.width = 3, out.height = 2;
        // Row by row: grey, black, white above grey, 0x0000F0, grey. Grey is the background here,
        // so white counts as ink.
        out.pixels = {0x808080, 0x000000, 0xFFFFFF, 0x808080, 0x0000F0, 0x808080};
        return true;
    default:
        return false;
    }
}

// The pack is value-initialised and starts at zero. Tests that must prove a slot was left alone
// fill it with -1 first.
class ToolCatalogTest : public ::testing::Test {
protected:
    FakeKernel kernel;
    std::unique_ptr<tagGUIPackParams> pack = std::make_unique<tagGUIPackParams>();
};

// The 48 names are 17 milling kinds, 13 turning kinds, 9 holder kinds and 9 attachment kinds,
// which puts the group starts at 0, 17, 30 and 39.
TEST_F(ToolCatalogTest, KindNamesRunThroughAllTablesThenTheExtras) {
    CToolCatalog catalog(kernel, SmallArt);
    // An entry already in the vector must survive, because the call appends.
    std::vector<std::wstring> names{L"kept"};
    catalog.GetKindNames(names);
    ASSERT_EQ(names.size(), 49u) << "48 names appended";
    // Drops the entry that was there before, so the indices below count from the first appended
    // name.
    names.erase(names.begin());
    EXPECT_EQ(names[0], Text(20010));
    EXPECT_EQ(names[15], Text(20186)) << "chamfer";
    EXPECT_EQ(names[16], Text(20709));
    EXPECT_EQ(names[17], Text(20023)) << "turning kinds follow";
    // The turning kinds start at 17 with 80000, so 80010 falls on 17 + 10 = 27. Its empty entry
    // has to stay, or each later name would move up by one.
    EXPECT_EQ(names[27], L"") << "kind 80010 has no name";
    EXPECT_EQ(names[29], Text(20034));
    EXPECT_EQ(names[30], Text(20035)) << "holder kinds follow";
    EXPECT_EQ(names[31], Text(20013));
    EXPECT_EQ(names[35], Text(20178));
    EXPECT_EQ(names[36], Text(20090));
    EXPECT_EQ(names[37], Text(20091));
    EXPECT_EQ(names[38], Text(20198));
    EXPECT_EQ(names[39], Text(20094)) << "attachment kinds follow";
    EXPECT_EQ(names[43], Text(20098));
    EXPECT_EQ(names[44], Text(20072) + L"FILE");
    EXPECT_EQ(names[45], Text(20072) + L"BOX");
    EXPECT_EQ(names[46], Text(20072) + L"CYL");
    EXPECT_EQ(names[47], Text(20657));
    for (int i = 0; i < 48; ++i)
        if (i != 27) {
            EXPECT_FALSE(names[i].empty()) << "name " << i << " has a text in the table";
        }
}

// A kind the catalog knows may still lack a name or a colour: 80010 succeeds with an empty name,
// and 90011 has a name but colour 0. Colour 0 therefore does not mean that the kind is unknown;
// the result code tells that.
TEST_F(ToolCatalogTest, KindNameAndColourOfMillingAndTurningKindsOnly) {
    CToolCatalog catalog(kernel, SmallArt);
    struct Case {
        long kind;
        long result;
        std::uint32_t name;
        std::uint32_t colour;
    } const cases[] = {
        {90001, 0, 20010, 1}, {90011, 0, 20191, 0}, {90017, 0, 20709, 5},
        {80000, 0, 20023, 1}, {80010, 0, 0, 0},     {80111, 0, 20034, 2},
        {100001, -1, 0, 0},   {0, -1, 0, 0},        {-90001, -1, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts with a leftover text to show that a failing call empties the name too.
        std::wstring name = L"stale";
        EXPECT_EQ(catalog.GetKindName(c.kind, name), c.result) << c.kind;
        // A 0 in the name column stands for an empty text, not for string 0.
        EXPECT_EQ(name, c.name ? Text(c.name) : L"") << c.kind;
        EXPECT_EQ(catalog.GetDefaultColor(c.kind), c.colour) << c.kind;
    }
}

// The order is part of the contract, as the ids are not sorted: 20056 comes before 20055. The
// empty entries at the end count as places in the lists as well.
TEST_F(ToolCatalogTest, HandAndEdgeNamesInListOrder) {
    CToolCatalog catalog(kernel, SmallArt);
    std::vector<std::wstring> hands, edges;
    catalog.GetHandNames(hands);
    EXPECT_EQ(hands, (std::vector<std::wstring>{Text(20056), Text(20055), Text(20057), L""}));
    catalog.GetEdgeNames(edges);
    EXPECT_EQ(edges, (std::vector<std::wstring>{Text(20038), Text(20039), Text(20040), Text(20041),
                                                Text(20042), L"", L""}));
}

TEST_F(ToolCatalogTest, MillDefaultsComeFromTheTableWithoutKernelDefaults) {
    CToolCatalog catalog(kernel, SmallArt);
    // -1 is none of the expected defaults, so a slot that was not written is told apart from one
    // set to 0.
    std::fill(std::begin(pack->dValue), std::end(pack->dValue), -1.0);
    catalog.GetMillDefaults(90016, *pack);
    const double expected[] = {10, 100, 50, 0, 45, 0, 20};
    for (int k = 0; k < 7; ++k)
        EXPECT_DOUBLE_EQ(pack->dValue[k], expected[k]) << "slot " << k;
    EXPECT_DOUBLE_EQ(pack->dValue[7], -1.0) << "slots past the seven are left alone";
    EXPECT_EQ(PackIntSlot(*pack, 3), 4);
    ASSERT_EQ(kernel.asked.size(), 7u) << "every slot asks, shown or not";
    // Slots and parameter indices are numbered apart: the first slot asks for index 56 and the
    // seventh for index 1.
    EXPECT_EQ(kernel.asked[0], (std::pair<long, std::int16_t>{90016, 56}));
    EXPECT_EQ(kernel.asked[6], (std::pair<long, std::int16_t>{90016, 1}));
}

// Defaults belong to a parameter index, and each kind has its own mapping from slots to indices.
// Index 2 is slot 1 in the four kinds tried, whereas slot 6 is index 57 for 90003 and index 7 for
// 90005.
TEST_F(ToolCatalogTest, KernelDefaultOfAParameterReplacesItInEveryKind) {
    kernel.defaults[2] = 77; // the length
    kernel.defaults[57] = 3.5;
    CToolCatalog catalog(kernel, SmallArt);
    for (const long kind : {90001L, 90005L, 90013L, 90016L}) {
        catalog.GetMillDefaults(kind, *pack);
        EXPECT_DOUBLE_EQ(pack->dValue[1], 77) << kind;
    }
    catalog.GetMillDefaults(90003, *pack);
    EXPECT_DOUBLE_EQ(pack->dValue[6], 3.5);
    EXPECT_DOUBLE_EQ(pack->dValue[0], 20) << "index 1 has no kernel default";
    catalog.GetMillDefaults(90005, *pack);
    EXPECT_DOUBLE_EQ(pack->dValue[6], 5) << "slot 6 of the step taper is index 7, not 57";
}

// The point length is worked out after the other values are settled, so the kernel's diameter of
// 12 reaches the formula together with the table's angle of 120 and length of 100. The result then
// lands in slot 4.
TEST_F(ToolCatalogTest, DrillPointLengthFollowsDiameterAngleAndLength) {
    kernel.defaults[1] = 12;
    CToolCatalog catalog(kernel, SmallArt);
    catalog.GetMillDefaults(90010, *pack);
    EXPECT_EQ(kernel.drillArgs, std::make_tuple(58L, 12.0, 120.0, 0.0, 100.0));
    EXPECT_DOUBLE_EQ(pack->dValue[4], kernel.drillResult);
    EXPECT_EQ(PackIntSlot(*pack, 3), 10);

    // Reset so that an id of 0 below proves no new call was made.
    kernel.drillArgs = {};
    catalog.GetMillDefaults(90001, *pack);
    EXPECT_EQ(std::get<0>(kernel.drillArgs), 0) << "only the drill computes its point";
}

// The three edge values go to slots 26 to 28. The letter alone does not decide them: Q gives 60
// and 6 for kind 80000 but 35 and 4 for 80005, and T gives values for 80003 but zeros for 80111.
TEST_F(ToolCatalogTest, EdgeDefaultsPerShapeAndKind) {
    CToolCatalog catalog(kernel, SmallArt);
    struct Case {
        char letter;
        long kind;
        double values[3];
    } const cases[] = {
        {'R', 80001, {6, 0, 0}},      {'Q', 80005, {0.4, 35, 4}}, {'Q', 80000, {0.4, 60, 6}},
        {'L', 80006, {0.4, 3.5, 11}}, {'T', 80003, {0.4, 0, 6}},  {'S', 80003, {0, 0, 0}},
        {'U', 80000, {0, 0, 0}},      {0, 80000, {0, 0, 0}},      {'T', 80111, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // With -1 everywhere, the rows of zeros prove that a shape without defaults still has its
        // three slots written.
        std::fill(std::begin(pack->dValue), std::end(pack->dValue), -1.0);
        catalog.GetEdgeDefaults(static_cast<std::uint32_t>(c.letter), c.kind, *pack);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(pack->dValue[26 + k], c.values[k])
                << c.letter << " " << c.kind << " field " << k;
        // The slots on either side of the three must keep their content.
        EXPECT_DOUBLE_EQ(pack->dValue[25], -1.0);
        EXPECT_DOUBLE_EQ(pack->dValue[29], -1.0);
    }
}

// Index 18 feeds the middle value, slot 27. The neighbours have no kernel default and keep those
// of shape Q for this kind.
TEST_F(ToolCatalogTest, KernelEdgeDefaultReplacesTheShapeDefault) {
    kernel.defaults[18] = 55;
    CToolCatalog catalog(kernel, SmallArt);
    catalog.GetEdgeDefaults('Q', 80005, *pack);
    EXPECT_DOUBLE_EQ(pack->dValue[26], 0.4);
    EXPECT_DOUBLE_EQ(pack->dValue[27], 55);
    EXPECT_DOUBLE_EQ(pack->dValue[28], 4);
    EXPECT_EQ(kernel.asked.back(), (std::pair<long, std::int16_t>{80005, 19}));
}

TEST_F(ToolCatalogTest, ParameterLabelsJoinTextsWithoutSeparator) {
    CToolCatalog catalog(kernel, SmallArt);
    EXPECT_EQ(catalog.GetParameterLabel(1), L"") << "nothing before the labels are built";
    catalog.BuildParameterLabels();
    // A second build must replace the labels and not append another 75.
    catalog.BuildParameterLabels(); // emptied first, so still 75
    ASSERT_EQ(catalog.ParameterLabels().size(), 75u);
    const std::pair<int, std::wstring> cases[] = {
        {0, L""},
        {1, Text(1065)},
        {4, Text(20077) + L"1"},
        {7, Text(20078) + L"2"},
        {17, Text(1003)},
        {25, Text(20181) + L"1"},
        {29, Text(20181) + L"2"},
        {42, L""},
        {50, L""},
        {53, Text(20450) + Text(20571)},
        {54, Text(20450) + Text(20572)},
        {59, L"A"},
        {62, L"L"},
        {67, Text(20090) + L"3"},
        {68, L"F" + Text(20571)},
        {69, L"F" + Text(20572)},
        {74, Text(2009)},
    };
    for (const auto& [index, label] : cases)
        EXPECT_EQ(catalog.GetParameterLabel(index), label) << index;
    // 74 is the last index, and a value outside the list on either side gives an empty text
    // instead of an access out of range.
    EXPECT_EQ(catalog.GetParameterLabel(75), L"");
    EXPECT_EQ(catalog.GetParameterLabel(-1), L"");
    for (int i : {1, 2, 3, 8, 9, 17, 24, 41, 43, 58, 70, 73})
        EXPECT_FALSE(catalog.GetParameterLabel(i).empty()) << "label " << i << " has a text";
}

// Every label as the parameter pages name it: string ids and "quoted" literals joined by '+'.
TEST_F(ToolCatalogTest, EveryParameterLabelIsItsTextsJoined) {
    // One entry for each parameter index, so position matters: an inserted or removed line shifts
    // all that follow. An empty string means that the parameter has no label.
    const char* const labels[75] = {
        "",
        "1065",
        "20075",
        "20140",
        "20077+\"1\"",
        "20078+\"1\"",
        "20077+\"2\"",
        "20078+\"2\"",
        "1752",
        "20122",
        "20121",
        "20187",
        "20188",
        "20188",
        "20234",
        "20234",
        "20189",
        "1003",
        "20133",
        "20131",
        "20135",
        "20134",
        "20224",
        "20183",
        "20181",
        "20181+\"1\"",
        "20182",
        "20180",
        "20181+\"1\"",
        "20181+\"2\"",
        "20180",
        "20182",
        "20186",
        "20184",
        "20075",
        "1065",
        "20140",
        "20138",
        "20181+\"2\"",
        "20185",
        "20184+\"2\"",
        "1510",
        "",
        "1511",
        "",
        "",
        "",
        "",
        "",
        "",
        "",
        "20234",
        "20190",
        "20450+20571",
        "20450+20572",
        "20079",
        "20080",
        "20076",
        "20138",
        "\"A\"",
        "\"D\"",
        "\"H\"",
        "\"L\"",
        "20090+\"1\"",
        "20091+\"1\"",
        "20090+\"2\"",
        "20091+\"2\"",
        "20090+\"3\"",
        "\"F\"+20571",
        "\"F\"+20572",
        "1241",
        "1249",
        "20254",
        "2007",
        "2009",
    };
    CToolCatalog catalog(kernel, SmallArt);
    catalog.BuildParameterLabels();
    for (int i = 0; i < 75; ++i) {
        std::wstring want;
        std::string spec = labels[i];
        std::size_t at = 0;
        // Takes one part per turn: 20077+"1" gives the text of 20077 and then the literal 1. An
        // empty spec skips the loop and leaves an empty label. Literals must not contain a plus
        // sign, as the split does not look at quotes.
        while (at < spec.size()) {
            std::size_t end = spec.find('+', at);
            if (end == std::string::npos) end = spec.size();
            const std::string part = spec.substr(at, end - at);
            // A leading quote marks a literal, whose two quotes are cut off; anything else has to
            // be a number, or stoul throws.
            if (part.front() == '"')
                want += platform::WideFromUtf8(part.substr(1, part.size() - 2));
            else
                want += Text(static_cast<std::uint32_t>(std::stoul(part)));
            // After the last part this lies one past the end, which ends the loop.
            at = end + 1;
        }
        EXPECT_EQ(catalog.GetParameterLabel(i), want) << "label " << i;
    }
}

TEST_F(ToolCatalogTest, ClipboardTakesOnlyNonEmptyTexts) {
    CToolCatalog catalog(kernel, SmallArt);
    std::vector<std::wstring> written;
    bool accept = true;
    int owner = 0;
    void* seenOwner = nullptr;
    // The writer is set for the whole program and not for one catalog, and this one refers to
    // local variables of the test.
    SetToolClipboardWriter([&](void* o, const std::wstring& text) {
        seenOwner = o;
        written.push_back(text);
        return accept;
    });
    // Null and empty texts are turned down before the writer is reached, as the empty list below
    // shows.
    EXPECT_EQ(catalog.CopyToClipboard(&owner, nullptr), 0);
    EXPECT_EQ(catalog.CopyToClipboard(&owner, L""), 0);
    EXPECT_TRUE(written.empty());
    EXPECT_NE(catalog.CopyToClipboard(&owner, L"T12 D10"), 0);
    EXPECT_EQ(seenOwner, &owner);
    accept = false;
    EXPECT_EQ(catalog.CopyToClipboard(&owner, L"again"), 0) << "the clipboard could not be opened";
    // The refused text is listed too: the writer did receive it, and its false is what became the
    // 0.
    EXPECT_EQ(written, (std::vector<std::wstring>{L"T12 D10", L"again"}));
    // Removes the writer before the locals it refers to go out of scope. It also sets up the case
    // of no writer at all.
    SetToolClipboardWriter({});
    EXPECT_EQ(catalog.CopyToClipboard(&owner, L"no toolkit"), 0);
}

TEST_F(ToolCatalogTest, ColourRowStripTintsEachRowAndAppendsTheExtraRows) {
    CToolCatalog catalog(kernel, SmallArt);
    const ToolRaster& s = catalog.ColourRowStrip().Raster();
    ASSERT_EQ(s.width, 60);
    ASSERT_EQ(s.height, 124 * 2);
    EXPECT_EQ(catalog.RowImageWidth(), 2);
    EXPECT_EQ(catalog.RowImageHeight(), 2);
    for (int i : {0, 1, 57, 119}) {
        const std::uint32_t c = FakeKernel::Colour(i);
        EXPECT_EQ(s.At(0, 2 * i), 0xFFFFFFu) << "background stays, row " << i;
        // Tinting ORs the colour into the ink, so black, being 0, becomes exactly the colour.
        EXPECT_EQ(s.At(1, 2 * i + 1), c) << "black ink takes the colour, row " << i;
        EXPECT_EQ(s.At(2, 2 * i + 1), c | 0x100000) << "coloured ink ORs with it, row " << i;
        EXPECT_EQ(s.At(59, 2 * i + 1), c);
    }
    EXPECT_EQ(s.At(1, 3), 0x010203u * 2);
    for (int y = 240; y < 248; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(s.At(x, y), 0x123456u) << "773 copied unchanged at " << x << "," << y;
}

// Here the copies of 774 stand side by side, 120 * 3 = 360 pixels wide. The background comes from
// the picture's own top-left pixel, so grey stays as it is. White is ink in this picture, but
// ORing a colour into it leaves it white.
TEST_F(ToolCatalogTest, ColourColumnStripTintsEachColumnAroundItsOwnBackground) {
    CToolCatalog catalog(kernel, SmallArt);
    const ToolRaster& s = catalog.ColourColumnStrip().Raster();
    ASSERT_EQ(s.width, 360);
    ASSERT_EQ(s.height, 2);
    EXPECT_EQ(catalog.ColumnImageWidth(), 3);
    for (int i : {0, 5, 119}) {
        const std::uint32_t c = FakeKernel::Colour(i);
        const std::uint32_t want[6] = {0x808080, c, 0xFFFFFF, 0x808080, 0x0000F0 | c, 0x808080};
        // Pixel p of the picture lies at column p % 3 and line p / 3, so p = 4 in copy 5 is found
        // at x = 16, y = 1.
        for (int p = 0; p < 6; ++p)
            EXPECT_EQ(s.At(3 * i + p % 3, p / 3), want[p]) << "column " << i << " pixel " << p;
    }
}

TEST_F(ToolCatalogTest, ChangingOneCutColourRedrawsOnlyItsRowAndColumn) {
    CToolCatalog catalog(kernel, SmallArt);
    // Copies, not references, because the redraw changes the strips in place.
    const ToolRaster rowsBefore = catalog.ColourRowStrip().Raster();
    const ToolRaster columnsBefore = catalog.ColourColumnStrip().Raster();
    ASSERT_TRUE(catalog.RedrawCutColour(5, 0x00FF00));
    const ToolRaster& rows = catalog.ColourRowStrip().Raster();
    const ToolRaster& columns = catalog.ColourColumnStrip().Raster();
    for (int y = 0; y < rows.height; ++y)
        for (int x = 0; x < rows.width; ++x)
            if (y / 2 != 5) {
                ASSERT_EQ(rows.At(x, y), rowsBefore.At(x, y)) << x << "," << y;
            }
    EXPECT_EQ(rows.At(1, 11), 0x00FF00u);
    EXPECT_EQ(rows.At(0, 10), 0xFFFFFFu);
    for (int y = 0; y < columns.height; ++y)
        for (int x = 0; x < columns.width; ++x)
            if (x / 3 != 5) {
                ASSERT_EQ(columns.At(x, y), columnsBefore.At(x, y)) << x << "," << y;
            }
    // Column 5 covers x = 15 to 17, so 16 is its middle. The black ink there turns into the new
    // colour, and 0x0000F0 on the line below becomes 0x0000F0 | 0x00FF00 = 0x00FFF0.
    EXPECT_EQ(columns.At(16, 0), 0x00FF00u);
    EXPECT_EQ(columns.At(16, 1), 0x00FFF0u);
}

// A failed colour query must not stop the strips from being built: the tint is then 0, which ORs
// nothing into the ink.
TEST_F(ToolCatalogTest, WithoutCutColoursTheInkStaysBlack) {
    kernel.colours = false;
    CToolCatalog catalog(kernel, SmallArt);
    EXPECT_EQ(catalog.ColourRowStrip().Raster().At(1, 1), 0u);
    EXPECT_EQ(catalog.ColourRowStrip().Raster().At(0, 0), 0xFFFFFFu);
}

// The extra picture is dropped as a whole when it does not fit. The strip keeps its size, and the
// lines meant for it stay white.
TEST(ToolCatalogStrips, ExtraRowsTooLargeForTheStripAreLeftOut) {
    FakeKernel kernel;
    CToolCatalog catalog(kernel, [](int id, ToolRaster& out) {
        if (!SmallArt(id, out)) return false;
        if (id == 773) out.height = 10, out.pixels.assign(600, 0x123456); // five rows where four fit
        return true;
    });
    const ToolRaster& s = catalog.ColourRowStrip().Raster();
    for (int y = 240; y < 248; ++y)
        EXPECT_EQ(s.At(0, y), 0xFFFFFFu) << y;
}

TEST(ToolCatalogStrips, MissingPicturesLeaveEmptyStrips) {
    FakeKernel kernel;
    CToolCatalog catalog(kernel, [](int, ToolRaster&) { return false; });
    EXPECT_EQ(catalog.ColourRowStrip().Raster().width, 0);
    EXPECT_EQ(catalog.ColourColumnStrip().Raster().width, 0);
    // With no strips to draw into, a redraw reports failure.
    EXPECT_FALSE(catalog.RedrawCutColour(0, 0xFF));
}

TEST(CToolBitmap, CellsOutsideTheBitmapAreNotDrawn) {
    CToolBitmap strip(SmallArt);
    ASSERT_TRUE(strip.Create(6, 4, 24)); // two columns of 774, two rows
    struct Case {
        int id, row, column;
        bool drawn;
    } const cases[] = {
        {774, 0, 0, true},   {774, 1, 1, true},   {774, 2, 0, false}, {774, 0, 2, false},
        {774, -1, 0, false}, {774, 0, -1, false}, {772, 0, 0, false}, {999, 0, 0, false},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, since earlier cases have drawn into the strip.
        const ToolRaster before = strip.Raster();
        EXPECT_EQ(strip.DrawTintedCell(c.id, c.row, c.column, 0xFF), c.drawn)
            << c.id << " " << c.row << "," << c.column;
        if (!c.drawn) {
            EXPECT_EQ(strip.Raster().pixels, before.pixels) << "nothing drawn";
        }
    }
    // Cell 1,1 starts at x = 3, y = 2, so its black pixel lies at 4,2 and its background corner at
    // 3,2.
    EXPECT_EQ(strip.Raster().At(4, 2), 0x0000FFu);
    EXPECT_EQ(strip.Raster().At(3, 2), 0x808080u);
    EXPECT_FALSE(strip.Create(0, 4, 24));
    EXPECT_EQ(strip.GetBackgroundColor(), 0xFFFFFFu);
}

// Checks the real pictures, because the strips derive their image sizes from them: 772 is cut into
// 30 images across, 773 has to match its width and add four rows, and 774 is one square of the
// same height.
TEST(ToolArt, ThePicturesHaveTheSizesTheirUsersCutThemTo) {
    ToolRaster a, b, c;
    ASSERT_TRUE(LoadToolArt(772, a));
    ASSERT_TRUE(LoadToolArt(773, b));
    ASSERT_TRUE(LoadToolArt(774, c));
    EXPECT_FALSE(LoadToolArt(771, c));
    EXPECT_EQ(a.width, 30 * a.height) << "30 square images side by side";
    EXPECT_EQ(b.width, a.width);
    EXPECT_EQ(b.height, 4 * a.height);
    // Loaded again because the failing call above was given the same raster.
    LoadToolArt(774, c);
    EXPECT_EQ(c.width, a.height);
    EXPECT_EQ(c.height, a.height);
    for (const ToolRaster* r : {&a, &b, &c})
        EXPECT_EQ(r->At(0, 0), 0xFFFFFFu) << "white background";
    // Every image of 772 differs from the others, so that the kinds can be told apart.
    const int n = a.height;
    // Compares each pair once, 30 * 29 / 2 = 435 pairs, and leaves a pair at its first differing
    // pixel.
    for (int i = 0; i < 30; ++i)
        for (int j = i + 1; j < 30; ++j) {
            bool same = true;
            for (int y = 0; y < n && same; ++y)
                for (int x = 0; x < n && same; ++x)
                    same = a.At(i * n + x, y) == a.At(j * n + x, y);
            EXPECT_FALSE(same) << "images " << i << " and " << j;
        }
}

TEST(NcToolCatalogKernel, DrillDefaultsGoThroughTheKernelFormula) {
    NcToolCatalogKernel kernel;
    CToolCatalog catalog(kernel);
    auto pack = std::make_unique<tagGUIPackParams>();
    catalog.GetMillDefaults(90010, *pack);
    const double diameter = pack->dValue[0], angle = pack->dValue[2];
    EXPECT_GT(diameter, 0);
    // The point is a cone: half the diameter divided by the tangent of half the angle. A diameter
    // of 12 with an angle of 120 gives 6 / tan 60 = 3.464.
    EXPECT_NEAR(pack->dValue[4], diameter * 0.5 / std::tan(angle * 0.5 * M_PI / 180), 1e-9);
    std::vector<std::wstring> names;
    catalog.GetKindNames(names);
    EXPECT_EQ(names.size(), 48u);
}

} // namespace

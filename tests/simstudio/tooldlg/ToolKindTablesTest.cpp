/*
 * Compares the tool kind tables with compact text copies of their rows, then exercises the lookups
 * and visibility rules built on them. The text is parsed into slots and checked field by field,
 * including the slots it leaves out, which must be zero. Row order matters as much as content,
 * because lookups return a row's position and the edge defaults are indexed by the position of the
 * turning kind. A failed lookup gives a null row, which the visibility tests pass on and expect to
 * show nothing.
 */
#include "simstudio/tooldlg/ToolKindTables.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The turning rows as the tool dialog's designers wrote them: value slots numbered from 1, each
// "param/mask/default"; hands and shape letters in list order.
struct BiteRow {
    std::uint32_t kind, name;
    // The first hand is the one a new tool gets. The table fills unused places with -1, since 0 is
    // itself a hand.
    std::vector<int> hands;
    // One character per shape in list order; an empty string means the kind has no edge shapes.
    std::string shapes;
    // The mask has one bit per hand, so 3 covers hands 0 and 1, 7 covers 0 to 2, and 15 covers 0
    // to 3. For example, "2: 27/3/40" is param 27 at index 1, shown for hands 0 and 1, default 40.
    std::string slots;
    std::uint32_t colour;
} const kBiteRows[] = {
    {80000,
     20023,
     {1, 0, 2},
     "TQS",
     "1: 23/3/90; 2: 27/3/40; 3: 33/7/20; 5: 24/7/80; 9: 26/7/30; 10: 25/7/42",
     1},
    {80001, 20024, {1, 0, 2}, "R", "2: 27/3/30; 3: 33/7/10; 5: 24/7/80; 9: 26/7/20; 10: 25/7/40", 2},
    {80002, 20025, {1, 0, 2}, "L", "3: 33/7/10; 5: 24/7/80; 9: 26/3/20; 10: 25/3/30", 3},
    {80003, 20026, {1, 0, 2}, "T", "3: 33/7/10; 5: 24/7/80; 9: 27/3/20; 10: 25/3/30", 4},
    {80004,
     20027,
     {1, 0},
     "TQS",
     "1: 23/3/100; 2: 32/3/2; 3: 28/3/40; 4: 29/3/150; 5: 39/3/16; 6: 31/3/9; 7: 30/3/27; 8: 40/3/19; 9: "
     "33/3/20",
     5},
    {80005,
     20028,
     {1, 0},
     "Q",
     "1: 30/3/17; 2: 32/3/1; 3: 24/3/18; 4: 28/3/40; 5: 29/3/150; 6: 39/3/16; 7: 31/3/9; 8: 40/3/19; 9: "
     "33/3/20; "
     "10: 23/3/105",
     6},
    {80006,
     20029,
     {1, 0},
     "L",
     "1: 30/3/13; 2: 32/3/1; 3: 28/3/40; 4: 29/3/80; 5: 39/3/20; 6: 31/3/9; 7: 40/3/19; 8: 33/3/10",
     7},
    {80007,
     20030,
     {1, 0},
     "T",
     "1: 30/3/35; 2: 32/3/1; 3: 28/3/21; 4: 29/3/100; 5: 39/3/25; 6: 31/3/15; 7: 40/3/24; 8: 33/3/5",
     8},
    {80008, 20031, {3}, "", "1: 37/15/130; 5: 35/15/15; 8: 34/15/128; 10: 36/15/52", 9},
    {80009, 20032, {3}, "", "5: 35/15/15; 8: 34/15/128; 10: 36/15/52", 10},
    {80010, 0, {}, "", "", 0},
    {80011, 20033, {3}, "", "1: 59/15/0; 8: 60/15/0; 9: 61/15/0", 1},
    {80111, 20034, {3}, "", "9: 62/15/100", 2},
};

// Zero defaults match what the table holds for a slot the text doesn't mention.
struct SlotText {
    int param = 0, mask = 0;
    double value = 0;
};

// "1: 23/3/90; 2: ..." -> 14 slots, slot n at place n - 1, empty slots zero.
std::vector<SlotText> ParseSlots(const std::string& text) {
    // Sized in full at the start, so slots can be named in any order and gaps stay zero.
    std::vector<SlotText> slots(kKindSlots);
    std::istringstream in(text);
    std::string item;
    // Where a fixture is split over several string literals, the language joins them first, so an
    // item may span two source lines.
    while (std::getline(in, item, ';')) {
        int number = 0;
        SlotText s;
        char colon = 0, slash1 = 0, slash2 = 0;
        std::istringstream one(item);
        // Extraction skips blanks, so the space after a semicolon does no harm. "10: 25/7/42"
        // reads as number 10, param 25, mask 7, value 42 and lands at index 9.
        one >> number >> colon >> s.param >> slash1 >> s.mask >> slash2 >> s.value;
        // The range check comes before the number is used as an index. A bad item is reported and
        // skipped, and the rest of the row is still compared.
        if (one.fail() || colon != ':' || slash1 != '/' || slash2 != '/' || number < 1 || number > 10)
            ADD_FAILURE() << "bad fixture item: " << item;
        else
            slots[number - 1] = s;
    }
    return slots;
}

TEST(BiteKindTable, RowsAreThoseOfTheTurningDialog) {
    // Must stop the test on a mismatch, because the loop below indexes both tables with the same
    // r.
    ASSERT_EQ(std::size(kBiteRows), static_cast<std::size_t>(kBiteKindRows));
    for (int r = 0; r < kBiteKindRows; ++r) {
        const BiteRow& want = kBiteRows[r];
        const BiteKindInfo& row = BiteKindTable[r];
        SCOPED_TRACE("kind " + std::to_string(want.kind));
        EXPECT_EQ(row.kind, want.kind);
        EXPECT_EQ(row.nameString, want.name);
        EXPECT_EQ(row.defaultColour, want.colour);
        // Places beyond the listed hands are checked as well, so an extra hand in the table fails.
        for (int h = 0; h < 4; ++h)
            EXPECT_EQ(row.hands[h], h < static_cast<int>(want.hands.size()) ? want.hands[h] : -1)
                << "hand " << h;
        for (int s = 0; s < 7; ++s)
            EXPECT_EQ(row.shapes[s],
                      s < static_cast<int>(want.shapes.size()) ? std::uint32_t(want.shapes[s]) : 0u)
                << "shape " << s;
        const std::vector<SlotText> slots = ParseSlots(want.slots);
        // Runs over every slot, not just the listed ones, to catch stray values in slots meant to
        // be empty.
        for (int k = 0; k < kKindSlots; ++k) {
            EXPECT_EQ(row.slotParam[k], slots[k].param) << "slot " << k + 1;
            EXPECT_EQ(row.slotVisibility[k], slots[k].mask) << "slot " << k + 1;
            EXPECT_DOUBLE_EQ(row.slotDefault[k], slots[k].value) << "slot " << k + 1;
        }
    }
}

// Milling and holder rows: "param/default" per slot from slot 0, "-" not shown, "-(v)" hidden with
// a default.
struct MillRow {
    std::uint32_t kind, name;
    // Items are read by position. "1/10" is param 1 with default 10, while "-(50)" has no param
    // and is hidden but still carries a default of 50.
    const char* slots;
    std::uint32_t colour;
};
const MillRow kMillRows[] = {
    {90001, 20010, "1/10 2/100 3/50 - - - -", 1},
    {90002, 20011, "1/10 2/100 3/50 - - - -", 2},
    {90003, 20012, "1/20 2/100 3/50 - - - 57/4", 3},
    {90004, 20013, "1/20 2/100 3/50 4/9 5/32 - 57/5.6", 4},
    {90005, 20014, "1/20 2/100 3/50 4/8 5/15 6/30 7/5", 5},
    {90006, 20017, "1/80 2/100 3/30 55/20 - - 57/5", 6},
    {90007, 20018, "1/80 2/100 3/30 55/20 56/60 - -", 7},
    {90008, 20019, "1/20 2/100 3/50 - - - -", 8},
    {90009, 20020, "1/20 2/100 3/50 - - - -", 9},
    {90010, 20021, "1/20 2/100 58/120 - 3/0 - -", 10},
    {90011, 20191, "1/10 2/100 3/50 - - - -", 0},
    {90012, 20022, "- - - - - - 3/0", 1},
    {90013, 20015, "- 2/100 3/60 4/12 5/32 - 57/5.6", 2},
    {90014, 20016, "1/20 2/100 3/60 4/9 5/32 - -", 3},
    {90015, 20706, "- - - - - - 3/0", 1},
    {90016, 20186, "56/10 2/100 -(50) - 4/45 - 1/20", 4},
    {90017, 20709, "1/80 2/100 3/30 55/20 - - 57/5", 5},
};
const MillRow kHolderRows[] = {
    {100001, 20035, "63/40 64/100 - - -", 0},
    {100002, 20013, "63/40 64/100 - 65/60 -", 0},
    {100003, 20036, "63/40 66/50 64/50 65/60 -", 0},
    {100004, 20037, "63/40 66/50 64/50 67/60 65/50", 0},
    {100005, 20022, "- - - - -", 0},
    {100006, 20178, "- - - - -", 0},
};

// Serves both the milling and the holder table, whose rows share one type. Visibility is a plain 0
// or 1 here, not a mask of hands.
void ExpectMillRow(const MillKindInfo& row, const MillRow& want) {
    SCOPED_TRACE("kind " + std::to_string(want.kind));
    EXPECT_EQ(row.kind, want.kind);
    EXPECT_EQ(row.nameString, want.name);
    EXPECT_EQ(row.defaultColour, want.colour);
    std::istringstream in(want.slots);
    std::string item;
    for (int k = 0; k < kKindSlots; ++k) {
        int param = 0, shown = 0;
        double value = 0;
        // Once the text runs out this fails and the three zeros stand. Holder rows list five
        // items, so all their later slots must be empty.
        if (in >> item) {
            if (item.rfind("-(", 0) == 0) {
                // From "-(50)" this leaves "50)", and stod stops at the bracket, giving 50.
                value = std::stod(item.substr(2));
            } else if (item != "-") {
                const auto slash = item.find('/');
                param = std::stoi(item.substr(0, slash));
                value = std::stod(item.substr(slash + 1));
                // Being listed with a param is what makes a slot visible, even when its default is
                // 0 as in "3/0".
                shown = 1;
            }
        }
        EXPECT_EQ(row.slotParam[k], param) << "slot " << k;
        EXPECT_EQ(row.slotVisibility[k], shown) << "slot " << k;
        EXPECT_DOUBLE_EQ(row.slotDefault[k], value) << "slot " << k;
    }
}

TEST(MillKindTable, RowsAreThoseOfTheMillingPage) {
    // Guards the shared index in the loop, as does the same check for the holders.
    ASSERT_EQ(std::size(kMillRows), static_cast<std::size_t>(kMillKindRows));
    for (int r = 0; r < kMillKindRows; ++r)
        ExpectMillRow(MillKindTable[r], kMillRows[r]);
}

TEST(HolderKindTable, RowsAreThoseOfTheHolderPage) {
    ASSERT_EQ(std::size(kHolderRows), static_cast<std::size_t>(kHolderKindRows));
    for (int r = 0; r < kHolderKindRows; ++r)
        ExpectMillRow(HolderKindTable[r], kHolderRows[r]);
}

struct ShapeRow {
    std::uint32_t letter, name;
    // Three edge fields per shape. A field with param 0 is an unused one and must be invisible.
    int params[3], visible[3];
    // kind row -> triple; rows not listed are zero
    std::vector<std::pair<std::uint32_t, std::array<double, 3>>> defaults;
};

TEST(BiteEdgeShapeTable, RowsCarryTheEdgeFieldsAndPerKindDefaults) {
    const ShapeRow rows[] = {
        {'S', 20038, {22, 0, 19}, {1, 0, 1}, {{80000, {0.4, 0, 6}}, {80004, {0.4, 0, 6}}}},
        {'T',
         20039,
         {22, 0, 19},
         {1, 0, 1},
         {{80000, {0.4, 0, 6}}, {80003, {0.4, 0, 6}}, {80004, {0.4, 0, 6}}, {80007, {0.4, 0, 6}}}},
        {'Q',
         20040,
         {22, 18, 19},
         {1, 1, 1},
         {{80000, {0.4, 60, 6}}, {80004, {0.4, 60, 6}}, {80005, {0.4, 35, 4}}}},
        {'L', 20041, {22, 21, 20}, {1, 1, 1}, {{80002, {0.4, 4, 3}}, {80006, {0.4, 3.5, 11}}}},
        {'R', 20042, {19, 0, 0}, {1, 0, 0}, {{80001, {6, 0, 0}}}},
        {'U', 0, {0, 0, 0}, {0, 0, 0}, {}},
        {0, 0, {0, 0, 0}, {0, 0, 0}, {}},
    };
    for (int r = 0; r < kBiteEdgeShapeRows; ++r) {
        const ShapeRow& want = rows[r];
        const BiteEdgeShapeInfo& row = BiteEdgeShapeTable[r];
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(row.letter, want.letter);
        EXPECT_EQ(row.nameString, want.name);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(row.edgeParam[k], want.params[k]);
            EXPECT_EQ(row.edgeVisible[k], want.visible[k]);
        }
        // The table indexes defaults by turning-kind row, while the fixture names kinds by number,
        // so the kind is looked up through BiteKindTable. Letter Q with kind 80005, which is row
        // 5, expects 0.4, 35 and 4.
        for (int kindRow = 0; kindRow < kBiteKindRows; ++kindRow) {
            // Starts as zeros, so a kind that doesn't use the shape must have no defaults for it.
            std::array<double, 3> expected{};
            for (const auto& [kind, triple] : want.defaults)
                if (BiteKindTable[kindRow].kind == kind) expected = triple;
            for (int k = 0; k < 3; ++k)
                EXPECT_DOUBLE_EQ(row.edgeDefault[kindRow][k], expected[k])
                    << "kind row " << kindRow << " field " << k;
        }
    }
}

TEST(ToolKindLookup, FindsRowsByLinearSearchAndNothingForStrangers) {
    EXPECT_EQ(MillKindRow(90001), 0);
    EXPECT_EQ(MillKindRow(90017), 16);
    // Kind 80111 sits directly after 80011 in row 12, so a row can't be computed by subtracting
    // 80000.
    EXPECT_EQ(BiteKindRow(80111), 12);
    EXPECT_EQ(BiteKindRow(80010), 10);
    EXPECT_EQ(HolderKindRow(100006), 5);
    EXPECT_EQ(BiteEdgeShapeRow('R'), 4);
    // Letter 0 is a real row, the last one, and not a failed search.
    EXPECT_EQ(BiteEdgeShapeRow(0), 6);
    // Apart from 0, these are numbers just outside the ranges, such as 90000 and 90018 around
    // 90001 to 90017.
    for (std::uint32_t stranger : {0u, 80012u, 90000u, 90018u, 100000u, 100007u}) {
        EXPECT_EQ(FindMillKind(stranger), nullptr) << stranger;
        EXPECT_EQ(FindBiteKind(stranger), nullptr) << stranger;
        EXPECT_EQ(FindHolderKind(stranger), nullptr) << stranger;
    }
    EXPECT_EQ(FindMillKind(80000), nullptr) << "a turning kind is no milling kind";
    EXPECT_EQ(FindBiteEdgeShape('X'), nullptr);
    // Compares addresses: the lookup has to return the table's own row, not a copy.
    EXPECT_EQ(FindBiteKind(80005), &BiteKindTable[5]);
    EXPECT_EQ(FindHolderKind(100002), &HolderKindTable[1]);
}

TEST(HandMask, OneBitPerHandAndNoneForOthers) {
    // Hand h gives 1 << h for 0 to 3, so hand 2 gives 4. Everything else must give 0: a plain
    // shift would turn 4 into 16, and shifting by -1 is undefined.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 0}, {-1, 0}, {16, 0}, {31, 0}};
    for (auto [hand, mask] : cases)
        EXPECT_EQ(HandMask(hand), mask) << "hand " << hand;
}

// Value slots shown, numbered from 1 as in the dialog.
std::vector<int> ShownSlots(std::uint32_t kind, int hand) {
    std::vector<int> shown;
    // The visibility function takes indexes from 0, the result lists slots from 1. For an unknown
    // kind the row is null and the list stays empty.
    for (int k = 0; k < kKindSlots; ++k)
        if (IsSlotVisible(FindBiteKind(kind), hand, k)) shown.push_back(k + 1);
    return shown;
}

TEST(IsSlotVisible, FollowsTheHandMaskOfEachSlot) {
    struct Case {
        std::uint32_t kind;
        int hand;
        std::vector<int> shown;
    } const cases[] = {
        {80000, 2, {3, 5, 9, 10}}, // centre: the slots with mask 7 only
        {80000, 1, {1, 2, 3, 5, 9, 10}},
        {80000, 3, {}}, // an outer cutter has no "no hand"
        {80002, 2, {3, 5}},
        {80004, 2, {}}, // inner kinds offer no centre hand
        {80004, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {80008, 3, {1, 5, 8, 10}}, // drills show their slots whatever the hand
        {80008, 0, {1, 5, 8, 10}},
        {80009, 2, {5, 8, 10}},
        {80011, 1, {1, 8, 9}},
        {80111, 3, {9}},
        {80010, 0, {}},
        {80010, 3, {}},
        {80000, 7, {}}, // a hand value outside 0-3 shows nothing
        {12345, 1, {}},
    };
    // Traced for kind 80000 and hand 2, whose bit is 4: slots 1 and 2 have mask 3, and 3 & 4 is 0,
    // so they are hidden; slots 3, 5, 9 and 10 have mask 7 and are shown.
    for (const Case& c : cases)
        EXPECT_EQ(ShownSlots(c.kind, c.hand), c.shown) << c.kind << " hand " << c.hand;
    // Indexes on either side of the slot array must answer false instead of reading beyond it.
    EXPECT_FALSE(IsSlotVisible(FindBiteKind(80000), 1, -1));
    EXPECT_FALSE(IsSlotVisible(FindBiteKind(80000), 1, kKindSlots));
}

TEST(IsSlotVisible, InnerKindsUseMaskThreeAndTheDrillsMaskFifteen) {
    for (std::uint32_t kind : {80004u, 80005u, 80006u, 80007u, 80008u, 80009u, 80011u, 80111u}) {
        const BiteKindInfo* row = FindBiteKind(kind);
        // A null row would be dereferenced in the loop below.
        ASSERT_NE(row, nullptr);
        // The kinds in the list up to 80007 have mask 3, the later ones 15. A slot without a param
        // must have mask 0.
        const int expected = kind <= 80007 ? 3 : 15;
        for (int k = 0; k < kKindSlots; ++k)
            EXPECT_EQ(row->slotVisibility[k], row->slotParam[k] != 0 ? expected : 0)
                << kind << " slot " << k + 1;
        for (int h : row->hands)
            EXPECT_NE(h, 2) << kind << " offers no centre hand";
    }
}

TEST(IsEdgeFieldVisible, ShowsTheFieldsTheShapeUses) {
    struct Case {
        std::uint32_t letter;
        bool shown[3];
    } const cases[] = {
        {'S', {true, false, true}}, {'T', {true, false, true}},   {'Q', {true, true, true}},
        {'L', {true, true, true}},  {'R', {true, false, false}},  {'U', {false, false, false}},
        {0, {false, false, false}}, {'Z', {false, false, false}},
    };
    // Z has no row, so its lookup is null and every field must be hidden.
    for (const Case& c : cases)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(IsEdgeFieldVisible(FindBiteEdgeShape(c.letter), k), c.shown[k])
                << c.letter << " field " << k;
    EXPECT_FALSE(IsEdgeFieldVisible(FindBiteEdgeShape('Q'), 3));
    // A field's position does not fix its param: R holds 19 in field 0, while S, T and Q hold it
    // in field 2.
    EXPECT_EQ(FindBiteEdgeShape('R')->edgeParam[0], 19);
}

TEST(BiteKindTable, NewToolsTakeTheFirstHandAndShape) {
    EXPECT_EQ(FindBiteKind(80000)->hands[0], 1);
    EXPECT_EQ(FindBiteKind(80000)->shapes[0], std::uint32_t('T'));
    EXPECT_EQ(FindBiteKind(80008)->hands[0], 3);
    // Kinds without edge shapes give letter 0, which the shape lookup still resolves to the empty
    // last row.
    EXPECT_EQ(FindBiteKind(80008)->shapes[0], 0u);
    // The shape table has a row for U, but no turning kind may list it.
    for (const BiteKindInfo& row : BiteKindTable)
        for (std::uint32_t s : row.shapes)
            EXPECT_NE(s, std::uint32_t('U')) << "no kind offers U: " << row.kind;
}

} // namespace

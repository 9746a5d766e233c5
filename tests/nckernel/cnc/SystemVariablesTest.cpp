// Variable tables: lookup in registration order through the index, fall-through of a refused write,
// numbers beyond the index, and the integer variables' refusals.

#include "nckernel/cnc/SystemVariables.h"

#include "nckernel/MacroDebugVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Each test fills local vardats cells, registers them as number ranges in a CNCSystemVariables,
// calls BuildIndex and then checks lookups, writes or lists against those same cells. The arrays
// passed to CQxVariableArray are shared rather than copied, so a write through the set shows up in
// the test's own array. Value supplies a filled cell with state 1; an untouched cell has state 0
// and counts as empty.
vardats Value(double v) {
    vardats d;
    d.state = 1;
    d.value = v;
    return d;
}

TEST(SystemVariablesTest, FirstRegisteredEntryAnswersAndRefusalsFallThrough) {
    CNCSystemVariables set;
    vardats a[10], b[10];
    a[3] = Value(1.0);
    b[3] = Value(2.0);
    // 100-109 on a (read-only), then 100-109 on b (writable); 200000 beyond the index on b.
    set.Add(100, 109, std::make_unique<CQxVariableArray>(a, 10, true), false);
    // Both entries cover the same numbers, so an element is the number minus the first of its
    // range: 103 is a[3] or b[3], depending on which entry answers.
    set.Add(100, 109, std::make_unique<CQxVariableArray>(b, 10, true), true);
    // This range sits on b as well, so 200003 reads b[3], the 2.0 that the read-only entry hides
    // at 103.
    set.Add(200000, 200009, std::make_unique<CQxVariableArray>(b, 10, true), true);
    set.BuildIndex();
    vardats out;
    ASSERT_TRUE(set.ReadVariable(103, out));
    EXPECT_EQ(out.value, 1.0); // registration order, not the last entry
    EXPECT_EQ(set.WriteVariable(104, Value(5.0)), 1);
    EXPECT_EQ(b[4].value, 5.0); // the read-only entry passed the write on
    EXPECT_EQ(a[4].state, 0);
    ASSERT_TRUE(set.ReadVariable(200003, out));
    EXPECT_EQ(out.value, 2.0);
    EXPECT_FALSE(set.ReadVariable(110, out));
    // The result of a write has three cases: 1 when an entry took it, 0 when no entry covers the
    // number, and -1 when the number is known but refuses.
    EXPECT_EQ(set.WriteVariable(110, Value(1.0)), 0);
    EXPECT_FALSE(set.ReadVariable(-5, out));
}

TEST(SystemVariablesTest, ReadOnlyNumberRefusesEveryWrite) {
    CNCSystemVariables set;
    vardats a[2];
    // No later entry covers 4001, so the refusal has nowhere to fall through to and the write ends
    // with -1.
    set.Add(4001, 4002, std::make_unique<CQxVariableArray>(a, 2, true), false);
    set.BuildIndex();
    EXPECT_EQ(set.WriteVariable(4001, Value(1.0)), -1);
    EXPECT_EQ(a[0].state, 0);
}

TEST(SystemVariablesTest, ResetClearsVolatileValuesOnly) {
    CNCSystemVariables set;
    vardats kept[2], cleared[2];
    kept[0] = Value(3.0);
    cleared[0] = Value(4.0);
    // The last constructor argument of the array decides whether ClearAll empties it. Both ranges
    // are writable, so the flag passed to Add plays no part here.
    set.Add(1, 2, std::make_unique<CQxVariableArray>(kept, 2, false), true);
    set.Add(3, 4, std::make_unique<CQxVariableArray>(cleared, 2, true), true);
    set.BuildIndex();
    set.ClearAll();
    EXPECT_EQ(kept[0].state, 1);
    EXPECT_EQ(cleared[0].state, 0);
}

TEST(SystemVariablesTest, IntegerVariablesRefuseWhatNoInt32Holds) {
    int32_t values[1] = {7};
    CQxVariablesLong v(values, 1);
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       2147483648.0, -2147483649.0})
        EXPECT_FALSE(v.Write(0, Value(bad))) << bad;
    EXPECT_EQ(values[0], 7);
    // The fraction is cut toward zero: -12.9 becomes -12, where rounding down would give -13.
    EXPECT_TRUE(v.Write(0, Value(-12.9)));
    EXPECT_EQ(values[0], -12);
    // The array holds one element, so index 1 is already past its end.
    EXPECT_FALSE(v.Write(1, Value(1.0)));
}

} // namespace

namespace {

// A number belongs to the range when number - first, taken as unsigned, is below the count last -
// first + 1. For 100 to 199, -5 gives 4294967191, far above 100; for 0 to -2 the count is
// 4294967295.
TEST(VariableFilterTest, RangeSpansCompareUnsignedWithoutWrapping) {
    struct Case {
        int32_t first, last, number;
        bool contained;
        int32_t position;
    } cases[] = {
        {100, 199, 100, true, 0},
        {100, 199, 199, true, 99},
        {100, 199, 200, false, -1},
        {100, 199, 99, false, -1},
        {100, 199, -5, false, -1},                       // negative numbers are huge unsigned
        {0, -2, 2000000000, true, 2000000000},           // a count of all ones
        {2147483000, 2147483647, 2147483647, true, 647}, // end of the span beyond 32 bits
        {-10, -1, -1, true, 9},
    };
    for (const Case& c : cases) {
        const CVariableNumberRange r(c.first, c.last);
        EXPECT_EQ(r.Contains(c.number), c.contained) << c.first << " " << c.number;
        // Starts at -1 so that the check below also shows that a refused number leaves the output
        // untouched.
        int32_t position = -1;
        EXPECT_EQ(r.IndexOf(c.number, position), c.contained) << c.first << " " << c.number;
        EXPECT_EQ(position, c.position) << c.first << " " << c.number;
    }
    int32_t first = 0, last = 0;
    ASSERT_TRUE(CVariableNumberRange(2001, 3000).GetBounds(first, last));
    EXPECT_EQ(first, 2001);
    EXPECT_EQ(last, 3000);
    EXPECT_EQ(CVariableNumberRange(2001, 3000).NumberAt(5), 2006);
}

TEST(VariableFilterTest, NamesOrderByCodeUnitsAndPrefixFirst) {
    const CVariableNumberRangeFilter a(L"#002001 - #003000", 2001, 3000), b(L"#003000 - #005000", 3000, 5000),
        c(L"#0020", 0, 1), d(L"\u00e9", 0, 1), e(L"Z", 0, 1);
    EXPECT_TRUE(FilterNameLess(&a, &b));
    EXPECT_FALSE(FilterNameLess(&b, &a));
    EXPECT_TRUE(FilterNameLess(&c, &a)); // a prefix comes first
    // The order must be strict: a name that came before itself would break sorting with this
    // predicate.
    EXPECT_FALSE(FilterNameLess(&a, &a));
    EXPECT_TRUE(FilterNameLess(&e, &d)); // unsigned code units
}

TEST(VariableFilterTest, PagesOfATableArePrunedToItsNumbers) {
    CNCSystemVariables set(L"#", 5);
    vardats cells[300];
    set.Add(100, 199, std::make_unique<CQxVariableArray>(cells, 100, true), true);
    // Numbers 150 to 199 lie in both ranges, but the cells start at offset 100, so the two entries
    // share no storage.
    set.Add(150, 349, std::make_unique<CQxVariableArray>(cells + 100, 200, true), true);
    set.BuildIndex();
    set.AddRangeFilters(100, 999, 100);
    set.PruneFilters();
    std::vector<std::wstring> names;
    set.GetFilterNames(names);
    // The page 300 - 399 stays whole although the numbers end at 349: pruning drops pages without
    // numbers and does not trim the others.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#00100 - #00199", L"#00200 - #00299", L"#00300 - #00399"}));
    // The total adds up the entries, 100 + 200, and so counts the overlap of 50 twice; the list
    // below has 250 distinct numbers.
    EXPECT_EQ(set.GetTotalCount(), 300);
    const std::wstring list = set.ListNumbers();
    EXPECT_EQ(std::count(list.begin(), list.end(), L'\n'), 250); // 100..349 once each
    EXPECT_EQ(list.substr(0, 8), L"100\n101\n");
    EXPECT_EQ(list.substr(list.size() - 4), L"349\n");
}

// A range page meets a span of numbers exactly when one of its numbers does, edges, the unsigned
// page of all numbers and spans below zero included.
TEST(VariableFilterTest, RangePageMeetsASpanExactlyWhenOneNumberDoes) {
    const struct {
        int32_t first, last;
        // The bounds are 64-bit so that a span can run past the largest int32 and the loop below
        // can step over it without overflow.
        int64_t from, to;
    } cases[] = {{100, 199, 199, 250}, {100, 199, 200, 250},
                 {100, 199, 0, 99},    {100, 199, 0, 100},
                 {100, 199, 120, 130}, {100, 199, 50, 300},
                 {100, 199, 5, 4},     {0, -2, 7, 9},
                 {0, -2, -3, -1},      {-5, -1, -8, -6},
                 {-5, -1, -8, -2},     {-5, -1, 0, 40},
                 {200, 199, 150, 250}, {5, 5, 5, 5},
                 {5, 5, 6, 6},         {2147483640, 2147483647, 2147483647, 2147483649}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " over " << c.from << ".." << c.to);
        const CVariableNumberRangeFilter page(L"p", c.first, c.last);
        bool any = false;
        // Asking number by number gives the reference answer. An empty span such as 5 to 4 never
        // enters the loop and must therefore yield false.
        for (int64_t n = c.from; n <= c.to; ++n)
            any = any || page.AcceptsNumber(static_cast<int32_t>(n));
        EXPECT_EQ(page.AcceptsAnyNumber(c.from, c.to), any);
    }
}

// The debugger's list of one page: each number once from the first entry that can be read, listed
// entries only, ordered by number, writable items flagged, and a break after each run of a group.
TEST(VariableListTest, PageListsEachReadableNumberOnceInOrder) {
    CNCSystemVariables set(L"#", 5);
    vardats a[5], b[5];
    a[2] = Value(7.0); // #102
    b[0] = Value(1.0); // #102 again, hidden behind a
    b[4] = Value(4.0); // #106
    // The highest numbers are registered first, so this entry has group key 1 yet ends up last in
    // the list, which goes by number.
    set.Add(107, 109, std::make_unique<CQxVariableView>([](long e, double& v) {
                v = 10.0 * e;
                return e != 1; // #108 cannot be read
            }),
            false);
    set.Add(100, 104, std::make_unique<CQxVariableArray>(a, 5, true), true);
    set.Add(102, 106, std::make_unique<CQxVariableArray>(b, 5, true), false);
    set.Add(110, 111, std::make_unique<CQxVariableArray>(a, 2, true), true, 0, false); // unlisted
    set.BuildIndex();
    set.AddFilter(std::make_unique<CVariableNumberRangeFilter>(L"low", 100, 199));
    set.AddFilter(std::make_unique<CVariableNumberRangeFilter>(L"high", 200, 299));

    tagMDBGVar list;
    list.filterIndex = 0;
    ASSERT_TRUE(set.ListVariables(list));
    // The group key is the entry's place in registration order, counted from 1. Flags are 9 for a
    // writable entry and 1 for a read-only one. 102 to 104 come from a, 105 and 106 from b; 109 is
    // element 2 of the view, hence 20. The break is set on the first item of a new group, 105 and
    // 107, but not on the first item of the list.
    const struct {
        int32_t number;
        int16_t flags, state;
        double value;
        int32_t group, groupBreak;
    } expected[] = {{100, 9, 0, 0, 2, 0}, {101, 9, 0, 0, 2, 0}, {102, 9, 1, 7, 2, 0},
                    {103, 9, 0, 0, 2, 0}, {104, 9, 0, 0, 2, 0}, {105, 1, 0, 0, 3, 1},
                    {106, 1, 1, 4, 3, 0}, {107, 1, 1, 0, 1, 1}, {109, 1, 1, 20, 1, 0}};
    ASSERT_EQ(list.items.size(), std::size(expected));
    auto item = list.items.begin();
    for (const auto& e : expected) {
        SCOPED_TRACE(e.number);
        EXPECT_EQ(item->number, e.number);
        EXPECT_EQ(item->flags, e.flags);
        EXPECT_EQ(item->state, e.state);
        EXPECT_EQ(item->value, e.value);
        EXPECT_EQ(item->groupKey, e.group);
        EXPECT_EQ(item->groupBreak, e.groupBreak);
        EXPECT_EQ(std::wstring(item->displayName), set.FormatVariableName(e.number));
        EXPECT_EQ(item->hasValue, nullptr);
        ++item;
    }

    // Items already in the list keep their number: the table adds the others around them.
    tagMDBGVar seeded;
    seeded.filterIndex = 0;
    seeded.items.emplace_back();
    seeded.items.back().number = 106;
    ASSERT_TRUE(set.ListVariables(seeded));
    // 106 was there already, so only the other eight are added and the size matches the unseeded
    // list.
    EXPECT_EQ(seeded.items.size(), std::size(expected));
    EXPECT_TRUE(
        std::is_sorted(seeded.items.begin(), seeded.items.end(),
                       [](const tagMDBGVarItem& x, const tagMDBGVarItem& y) { return x.number < y.number; }));

    tagMDBGVar empty;
    empty.filterIndex = 1; // only the unlisted entry lies near it
    EXPECT_TRUE(set.ListVariables(empty));
    EXPECT_TRUE(empty.items.empty());
    tagMDBGVar none; // no filter chosen: untouched
    none.items.emplace_back();
    EXPECT_TRUE(set.ListVariables(none));
    EXPECT_EQ(none.items.size(), 1u);
    // With two filters, 2 is the first index past the end. The low 32 bits of 1 << 40 are zero, so
    // an index narrowed before the check would pass as the first filter.
    for (int64_t bad : {2LL, 1LL << 40}) {
        tagMDBGVar past;
        past.filterIndex = bad;
        EXPECT_FALSE(set.ListVariables(past)) << bad;
    }
}

TEST(VariableListTest, DisplayNamesAreCutToFifteenCharacters) {
    CNCSystemVariables set(L"VARIABLE_", 8);
    vardats cell = Value(1.0);
    set.Add(5, 5, std::make_unique<CQxVariableArray>(&cell, 1, true), true);
    set.BuildIndex();
    set.AddFilter(std::make_unique<CVariableNumberRangeFilter>(L"all", 0, 10));
    tagMDBGVar list;
    list.filterIndex = 0;
    ASSERT_TRUE(set.ListVariables(list));
    ASSERT_EQ(list.items.size(), 1u);
    // The prefix takes 9 characters and the padded number 8, 17 in all. The cut name is
    // VARIABLE_000000, without the final 05, so neighbouring variables can share a display name
    // and only the item's number tells them apart.
    EXPECT_EQ(std::wstring(list.items.front().displayName), set.FormatVariableName(5).substr(0, 15));
    EXPECT_EQ(set.FormatVariableName(5).size(), 17u);
}

} // namespace

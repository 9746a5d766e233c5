// Pages of the OSP named variable tables: which named groups each page takes, the page names, and
// the pruning of pages no entry fills.

#include "nckernel/cnc/OspVariableFilters.h"
#include "nckernel/cnc/SystemVariables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Checks how variable table entries are sorted onto display pages. The first two tests ask filters
// directly, matching an entry by name and range, testing a number against the page's bounds and
// formatting a page name. The others go through a table: add entries, build the index, add the
// standard pages, prune, then read the names back in page order. Pruning comes last because it
// judges the pages against the entries already added.
VariableEntry Named(const wchar_t* name, long first, long last) {
    VariableEntry e;
    e.first = first;
    e.last = last;
    e.name = name;
    return e;
}

TEST(OspVariableFilterTest, PagesTakeTheirNamedGroupsAndNumbers) {
    const CVariableStringNumberRangeFilter work(L"VZOF*[1]", L"VZOF", 1, 20);
    const auto gcodes = MakeGCodeFilter(1, 30);
    const CVariableSingleFilter other(L"Other");
    // oneZero shares its name with zero and its number lies within 1 to 20, yet the work page
    // refuses it: a matching name is not enough when the entry holds a single number.
    const VariableEntry zero = Named(L"VZOFX", 0, 316), length = Named(L"VTOFH", 1, 1200),
                        mcodes = Named(L"VMCOD", 1, 30), gcode = Named(L"VGCOD", 1, 30),
                        alarm = Named(L"VALRM", 1, 1), oneZero = Named(L"VZOFX", 5, 5);
    const struct {
        const CVariableFilter* filter;
        const VariableEntry* entry;
        bool accepted;
    } cases[] = {{&work, &zero, true},         {&work, &length, false},        {&work, &oneZero, false},
                 {gcodes.get(), &gcode, true}, {gcodes.get(), &mcodes, false}, {&other, &alarm, true},
                 {&other, &zero, false},       {&other, &mcodes, false}};
    for (const auto& c : cases)
        EXPECT_EQ(c.filter->AcceptsEntry(*c.entry), c.accepted) << c.filter->Name() << " " << c.entry->name;
    EXPECT_EQ(gcodes->Name(), L"VGCOD");
    // Both bounds belong to the page. Only the first pair spells out its type; the braced ones
    // after it convert to that type.
    for (const auto& [number, accepted] : {std::pair{0, false}, {1, true}, {20, true}, {21, false}})
        EXPECT_EQ(work.AcceptsNumber(number), accepted) << number;
    EXPECT_TRUE(gcodes->AcceptsNumber(30));
    EXPECT_FALSE(gcodes->AcceptsNumber(31));
    EXPECT_TRUE(other.AcceptsNumber(-7));
}

TEST(OspVariableFilterTest, NamesByTheTableFormat) {
    EXPECT_EQ(FormatFilterName(L"%s[%ld]", L"VZOF*", 181), L"VZOF*[181]");
    // The precision .4 pads with zeros to four digits, so 7 gives 0007.
    EXPECT_EQ(FormatFilterName(L"%s%0.4ld", L"VC", 7), L"VC0007");
    EXPECT_EQ(FormatFilterName(nullptr, L"VC", 7), L"");
}

std::vector<std::wstring> PageNames(CNCSystemVariables& table) {
    std::vector<std::wstring> names;
    table.GetFilterNames(names);
    return names;
}

TEST(OspVariableFilterTest, SystemPagesInOrderAndPrunedToTheEntries) {
    // The groups can share these cells because the test looks at page names, never at values.
    vardats cells[1200];
    CNCSystemVariables full(L"", 0);
    for (const auto& [name, first, last] : {std::tuple{L"VZOFX", 0L, 316L},
                                            {L"VTOFH", 1L, 1200L},
                                            {L"VTOFD", 1L, 1200L},
                                            {L"VGCOD", 1L, 30L},
                                            {L"VACOD", 1L, 1L}})
        full.AddNamed(name, first, last, std::make_unique<CQxVariableArray>(cells, 1200, true), true);
    full.BuildIndex();
    AddOspSystemFilters(full);
    full.PruneFilters();
    const std::vector<std::wstring> names = PageNames(full);
    // Ten VZOF* pages in steps of 20, ten each for VTOFH and VTOFD in steps of 100, then VGCOD and
    // Other make 32. The assertion stops the test here on a shorter list, before the indexing
    // below runs past its end.
    ASSERT_EQ(names.size(), 32u);
    EXPECT_EQ(names[0], L"VZOF*[1]");
    EXPECT_EQ(names[9], L"VZOF*[181]");
    EXPECT_EQ(names[10], L"VTOFH[1]");
    EXPECT_EQ(names[19], L"VTOFH[901]");
    EXPECT_EQ(names[20], L"VTOFD[1]");
    EXPECT_EQ(names[30], L"VGCOD");
    EXPECT_EQ(names[31], L"Other");

    // Only single variables and a G-code group nothing matches: the other pages go.
    CNCSystemVariables few(L"", 0);
    few.AddNamed(L"VALRM", 1, 1, std::make_unique<CQxVariableArray>(cells, 1, true), true);
    // With the range 1 to 30 this is no single variable, so Other refuses it, and VGCOD refuses
    // its name.
    few.AddNamed(L"VMCOD", 1, 30, std::make_unique<CQxVariableArray>(cells, 30, true), true);
    few.BuildIndex();
    AddOspSystemFilters(few);
    few.PruneFilters();
    EXPECT_EQ(PageNames(few), (std::vector<std::wstring>{L"Other"}));
}

TEST(OspVariableFilterTest, CommonPagesByHundredsUpTo1999) {
    for (const std::wstring prefix : {L"VC", L"V"}) {
        CNCSystemVariables table(prefix, 4);
        vardats cells[2100];
        // Numbers 2000 to 2100 exist in the table but get no page.
        table.Add(1, 2100, std::make_unique<CQxVariableArray>(cells, 2100, true), true);
        table.BuildIndex();
        AddOspCommonFilters(table, prefix);
        table.PruneFilters();
        const std::vector<std::wstring> names = PageNames(table);
        // Numbering starts at 1, so the first page holds 99 numbers; 19 full hundreds follow, up
        // to 1999.
        ASSERT_EQ(names.size(), 20u) << prefix;
        EXPECT_EQ(names.front(), prefix + L"0001 - " + prefix + L"0099");
        EXPECT_EQ(names[1], prefix + L"0100 - " + prefix + L"0199");
        EXPECT_EQ(names.back(), prefix + L"1900 - " + prefix + L"1999");
    }
}

} // namespace

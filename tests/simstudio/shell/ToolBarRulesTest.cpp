// Product modes and the tool-bar resets: which commands a mode keeps, and the steps of a reset in the
// order they run.
#include "simstudio/shell/ToolBarRules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using toolbar_rules::IsOffered;
using toolbar_rules::PlanReset;

// Checks which commands a product mode offers and what a reset does to a tool bar in that mode.
// PlanReset takes a bar id and a mode and returns its steps as plain lists of commands to remove,
// install and hide, so no real tool bar is needed. Most checks compare whole vectors, which makes
// the order of the commands part of the rule. IsOffered answers for one command at a time, and
// RestrictedCommands gathers the commands that at least one mode withholds.
bool Has(const std::vector<int>& list, int command) {
    return std::find(list.begin(), list.end(), command) != list.end();
}

TEST(ToolBarRules, AvailabilityByMode) {
    struct Case {
        std::uint32_t mode;
        int command;
        bool offered;
    };
    // Command 32967 is tried in all six modes and offered in 16 alone. The other commands are
    // sampled in modes on both sides of their rule, except 32806, which has one row.
    const Case cases[] = {
        {16, 32967, true},  {1, 32967, false}, {2, 32967, false}, {4, 32967, false}, {8, 32967, false},
        {32, 32967, false}, {4, 32813, false}, {1, 32813, true},  {32, 33209, false}, {16, 33209, true},
        {32, 33221, false}, {1, 33221, true},  {4, 33301, false}, {8, 33301, false}, {2, 33301, true},
        {1, 32806, true},   {32, 33123, false}, {16, 33123, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " command " << c.command);
        EXPECT_EQ(IsOffered(c.mode, c.command), c.offered);
    }
    // Every command that some mode withholds is in the union, and only those.
    for (const int command : toolbar_rules::RestrictedCommands()) {
        bool somewhere = false;
        // The six product modes are single bits, and one that withholds the command is enough.
        for (const std::uint32_t mode : {1u, 2u, 4u, 8u, 16u, 32u})
            somewhere = somewhere || !IsOffered(mode, command);
        EXPECT_TRUE(somewhere) << command;
    }
    EXPECT_TRUE(Has(toolbar_rules::RestrictedCommands(), 33301));
    EXPECT_FALSE(Has(toolbar_rules::RestrictedCommands(), 32806));
}

TEST(ToolBarRules, MainBarInModeFourRemovesRatherThanHides) {
    const auto plan = PlanReset(128, 4);
    // 32814 comes last, out of numerical order, and the comparison insists on that. What is
    // removed here is absent from the hide list below, unlike in the other modes, which hide 32815
    // and 32816.
    EXPECT_EQ(plan.remove, (std::vector<int>{32813, 32815, 32816, 32817, 32818, 32819, 32814}));
    EXPECT_EQ(plan.install, (std::vector<int>{33107, 33171, 33257}));
    EXPECT_EQ(plan.hide, (std::vector<int>{32806, 32809, 33122, 33124}));
    // The other id of the pair has the same rule.
    EXPECT_EQ(PlanReset(129, 4).remove, plan.remove);
}

TEST(ToolBarRules, MainBarHidingByMode) {
    struct Case {
        std::uint32_t mode;
        std::vector<int> hide;
    };
    // The lists differ in small ways: mode 16 hides what mode 8 does plus 32817, and mode 32 adds
    // 33123 to that. Mode 1 starts with two commands of its own, 32906 and 32907.
    const Case cases[] = {
        {1, {32906, 32907, 32806, 32809, 32815, 32816, 32817, 32818, 33122, 33124}},
        {2, {32806, 32809, 32815, 32816, 32817, 33122, 33124}},
        {8, {32806, 32809, 32815, 32816, 32819, 33122, 33124}},
        {16, {32806, 32809, 32815, 32816, 32819, 32817, 33122, 33124}},
        {32, {32806, 32809, 32815, 32816, 32819, 32817, 33123, 33122, 33124}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(PlanReset(128, c.mode).hide, c.hide);
    }
    // The lists may overlap: 33123 and 33124 are removed here and also stand in the hide list for
    // mode 32 above.
    EXPECT_EQ(PlanReset(128, 32).remove, (std::vector<int>{32818, 33123, 33124}));
}

TEST(ToolBarRules, OtherBars) {
    // Mode 32 removes 33209 from bar 548; mode 16 keeps it but hides it.
    EXPECT_TRUE(Has(PlanReset(548, 32).remove, 33209));
    // The same command in the same mode is hidden on bar 550, so the rule depends on the bar as
    // well as the mode.
    EXPECT_TRUE(Has(PlanReset(550, 32).hide, 33209));
    EXPECT_FALSE(Has(PlanReset(548, 16).remove, 33209));
    EXPECT_EQ(PlanReset(548, 16).hide, (std::vector<int>{33209}));
    EXPECT_TRUE(PlanReset(548, 8).hide.empty());
    // Bar 2263 keeps 32967 only in mode 16.
    EXPECT_TRUE(PlanReset(2263, 16).remove.empty());
    EXPECT_EQ(PlanReset(2264, 1).remove, (std::vector<int>{32967}));
    EXPECT_EQ(PlanReset(2263, 1).install, (std::vector<int>{32920, 32927}));
    // Size, first and last entry agree with an unbroken run: 32847 to 32854 is eight commands.
    EXPECT_EQ(PlanReset(476, 1).hide.size(), 8u);
    EXPECT_EQ(PlanReset(476, 1).hide.front(), 32847);
    EXPECT_EQ(PlanReset(476, 1).hide.back(), 32854);
    EXPECT_EQ(PlanReset(476, 1).remove, (std::vector<int>{33097, 33208}));
    // Bar 634 and unknown ids have no rule.
    EXPECT_FALSE(toolbar_rules::HasResetRule(634));
    // A bar without a rule yields three empty lists, so carrying out its plan changes nothing.
    EXPECT_TRUE(PlanReset(634, 1).remove.empty() && PlanReset(634, 1).install.empty() &&
                PlanReset(634, 1).hide.empty());
    EXPECT_TRUE(toolbar_rules::HasResetRule(2268));
}

} // namespace

#include "simstudio/shell/ToolBarRules.h"

#include <algorithm>
#include <set>

namespace toolbar_rules {
namespace {

struct ModeRow {
    std::uint32_t mode;
    std::vector<int> removed;
};

const std::vector<ModeRow>& Availability() {
    static const std::vector<ModeRow> rows = {
        {1, {32819, 32859, 32860, 32902, 32908, 32941, 32953, 32954, 32955, 32965, 32967, 32968, 33097, 33184,
             33206, 33208, 33209, 33211, 33212}},
        {2, {32818, 32819, 32859, 32860, 32870, 32902, 32965, 32967, 32968, 32985, 32997, 33000, 33001, 33002,
             33007, 33153, 33184, 33206, 33209, 33212}},
        {4, {32813, 32814, 32815, 32816, 32817, 32818, 32819, 32859, 32860, 32870, 32873, 32902, 32965, 32967,
             32968, 32976, 32978, 32985, 32997, 32999, 33000, 33001, 33002, 33007, 33130, 33153, 33184, 33206,
             33209, 33301}},
        {8, {32817, 32818, 32859, 32860, 32873, 32902, 32965, 32967, 32968, 32985, 33000, 33001, 33002, 33007,
             33130, 33184, 33206, 33209, 33212, 33301}},
        {16, {32818, 32873, 32902, 32965, 32985, 33000, 33001, 33002, 33130, 33184, 33206}},
        {32, {32818, 32873, 32902, 32941, 32953, 32954, 32955, 32965, 32967, 32985, 33000, 33001, 33002, 33123,
              33124, 33130, 33184, 33206, 33209, 33221}},
    };
    return rows;
}

struct BarRule {
    std::uint32_t first, second;
    std::vector<int> checked;
    std::vector<int> install;
    std::vector<int> alwaysHidden;
    // Hidden only in the modes given (mode, commands).
    std::vector<std::pair<std::uint32_t, std::vector<int>>> hiddenInMode;
};

const std::vector<BarRule>& Rules() {
    static const std::vector<BarRule> rules = {
        // Tool bar 128 has its own order of steps (PlanReset).
        {128, 129, {32813, 32815, 32816, 32817, 32818, 32819, 32814, 33123, 33124}, {33107, 33171, 33257}, {}, {}},
        {177, 178, {}, {33089, 33173}, {}, {}},
        {476, 477, {32976, 32978, 33097, 33208, 33301}, {32920, 32927}, {32847, 32848, 32849, 32850, 32851, 32852, 32853, 32854}, {}},
        {543, 544, {32941, 32953, 32954, 32955, 32965, 33184}, {33082, 33259}, {}, {}},
        {548, 550, {32860, 32908, 32967, 32968, 33209, 33211, 33212, 33221}, {33212}, {}, {{16, {33209}}, {32, {33209}}}},
        {553, 555, {32859, 32870, 32873, 32985, 33130}, {}, {}, {}},
        {601, 602, {32997, 32999, 33000, 33001, 33002, 33007, 33153}, {}, {}, {}},
        {653, 654, {32908, 32941, 32953, 32954, 32955}, {32927, 33082}, {}, {}},
        {739, 740, {32902, 33206}, {}, {32909, 32910}, {}},
        {2261, 2262, {32870, 32976, 32978, 32997, 33007, 33097, 33153}, {32877}, {}, {}},
        {2263, 2264, {32967}, {32920, 32927}, {}, {}},
        {2267, 2268, {32859, 32860, 32968}, {33107}, {}, {}},
    };
    return rules;
}

const BarRule* RuleOf(std::uint32_t resourceId) {
    for (const BarRule& rule : Rules())
        if (rule.first == resourceId || rule.second == resourceId) return &rule;
    return nullptr;
}

bool In(std::uint32_t mode, std::initializer_list<std::uint32_t> modes) {
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

} // namespace

bool IsOffered(std::uint32_t productMode, int command) {
    for (const ModeRow& row : Availability())
        if (row.mode == productMode)
            return std::find(row.removed.begin(), row.removed.end(), command) == row.removed.end();
    return true;
}

const std::vector<int>& RestrictedCommands() {
    static const std::vector<int> all = [] {
        std::set<int> commands;
        for (const ModeRow& row : Availability())
            commands.insert(row.removed.begin(), row.removed.end());
        return std::vector<int>(commands.begin(), commands.end());
    }();
    return all;
}

bool HasResetRule(std::uint32_t resourceId) {
    return RuleOf(resourceId) != nullptr;
}

ResetPlan PlanReset(std::uint32_t resourceId, std::uint32_t productMode) {
    ResetPlan plan;
    const BarRule* rule = RuleOf(resourceId);
    if (!rule) return plan;
    for (const int command : rule->checked)
        if (!IsOffered(productMode, command)) plan.remove.push_back(command);
    plan.install = rule->install;
    if (rule->first == 128) {
        const std::uint32_t m = productMode;
        if (m == 1) plan.hide.insert(plan.hide.end(), {32906, 32907});
        plan.hide.insert(plan.hide.end(), {32806, 32809});
        if (m != 4) plan.hide.insert(plan.hide.end(), {32815, 32816});
        if (In(m, {8, 16, 32})) plan.hide.push_back(32819);
        if (In(m, {1, 2, 16, 32})) plan.hide.push_back(32817);
        if (m == 1) plan.hide.push_back(32818);
        if (m == 32) plan.hide.push_back(33123);
        plan.hide.insert(plan.hide.end(), {33122, 33124});
        return plan;
    }
    plan.hide = rule->alwaysHidden;
    for (const auto& [mode, commands] : rule->hiddenInMode)
        if (mode == productMode) plan.hide.insert(plan.hide.end(), commands.begin(), commands.end());
    return plan;
}

} // namespace toolbar_rules

// What the product mode takes away from the main frame's tool bars: the commands a mode does not
// offer (removed, also from a bar's reset state) and, per tool bar, the steps of its reset: remove
// the unavailable commands it carries, install its custom buttons, hide its hidden buttons.
#pragma once

#include <cstdint>
#include <vector>

namespace toolbar_rules {

// Whether the product mode (1, 2, 4, 8, 16 or 32) offers the command; unlisted commands are offered
// in every mode.
bool IsOffered(std::uint32_t productMode, int command);
// Every command some mode does not offer.
const std::vector<int>& RestrictedCommands();

struct ResetPlan {
    std::vector<int> remove;  // unavailable in this mode, in the order they are removed
    std::vector<int> install; // custom buttons, in order
    std::vector<int> hide;    // in order
};
// The reset of the tool bar whose resource pair holds `resourceId`; empty for other ids.
ResetPlan PlanReset(std::uint32_t resourceId, std::uint32_t productMode);
// Whether a reset rule exists for the id.
bool HasResetRule(std::uint32_t resourceId);

} // namespace toolbar_rules

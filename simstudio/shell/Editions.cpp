// The editions: kept in the shell library, as the frame's windows name the running one too.
#include "simstudio/shell/SimstudioAppServices.h"

EditionInfo EditionOf(std::uint32_t modeBits) {
    static const EditionInfo kEditions[] = {
        {ProductMode::kSolid, "SOLID", 27, true}, {ProductMode::kTirso, "TIRSO", 27, true},
        {ProductMode::kTool, "TOOL", 27, false},  {ProductMode::kTurn, "TURN", 27, false},
        {ProductMode::kKiv, "Kiv", 14, true},     {ProductMode::kVorn, "Vorn", 7, true},
    };
    for (const EditionInfo& e : kEditions)
        if (modeBits & e.mode) return e;
    return {};
}

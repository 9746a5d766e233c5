// Swept volumes of an extended tool (face mill, chamfer tool with a tip) for one move: the cutting
// part and the shank, built by the tool's revolved solids and placed in the stock's frame.
#pragma once

#include <vector>

#include "cutsolid/sltypes.h"

struct tagfacets;
struct tagToolList;

namespace cutting {

class ExtendedVolumes {
public:
    ExtendedVolumes() = default;
    ExtendedVolumes(const ExtendedVolumes&) = delete;
    ExtendedVolumes& operator=(const ExtendedVolumes&) = delete;
    ~ExtendedVolumes();

    // Builds the volumes of the move s -> e (stock-relative); with `shank` also the shank's. False
    // when no volume came out.
    bool Build(tagToolList& tool, qxpos s, qxpos e, const tagSLm4x4s& posture, long attribute, bool shank);
    // Hands the cutting part's volumes over (the caller destroys them).
    std::vector<tagfacets*> TakeEdge();

    std::vector<tagfacets*> edge;
    std::vector<tagfacets*> shank;
};

} // namespace cutting

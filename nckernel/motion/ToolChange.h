#pragma once

// Tool selection and tool change, and the active tool decoded from the tool record of a channel.

#include <cstdint>

struct NcAddressGroup;
struct NcCommandDef;

// The tool the channel's tool record describes (decoded by BuildActiveToolShape).
struct ActiveToolState {
    int32_t ActiveToolType = 0; // -1 for a tool missing from the magazine
    int32_t ActiveToolNumber = 0;
    double ActiveToolRadius = 0.0;
    double dimensions[7] = {}; // d1 .. d7 of the tool record
    int32_t ActiveToolColor = 0;
    int32_t ActiveHolderNumber = 0;
    double ActiveToolTipOffset[3] = {};
};

ActiveToolState& GetActiveToolState();

// Rebuilds the active tool from the last tool record the replay carried; report 0 posts nothing.
void BuildActiveToolShape(int report);

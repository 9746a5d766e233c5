#pragma once

// Colour classes of tool-path lines: the bounds of the feed (F) and second-value (L) distributions,
// and the colour index a line gets under the line-colour mode.

#include <cstdint>

struct ColourDistribution {
    double bounds[5] = {};  // the first stays 0
    double dataValue = 0.0; // non-zero once values of the kind exist
};

// F takes its data value from the interpreter's feeds; L's is set by whoever records second values.
ColourDistribution& FeedDistribution();
ColourDistribution& SecondValueDistribution();

// The line's colour index under the mode (0 move kind, 1 tool, 2 L distribution, 3 F distribution).
struct ToolPathLine {
    bool rapid = false;
    int32_t moveKind = 0;
    bool flagged5 = false;
    int32_t toolColour = 0;
    double secondValue = 0.0;
    double feed = 0.0;
};
int LineColourIndex(int mode, const ToolPathLine& line);

#pragma once

// Drawing of a tool channel's current tool, holder and attachment in a kernel view, coloured by the
// collision latches of the cutting hook.

#include <cstdint>

struct QxViewCtx;

inline constexpr long kCollisionColour = 25;

// Colours and drawing modes of one drawing of the current tool.
struct ToolDrawStyle {
    long tool = 0, edge = 0, holder = 2, attachment = kCollisionColour;
    long toolMode = 0;       // qxlShowToolEx / qxlShowBite mode; 0 draws no tool
    long attachmentMode = 0; // qxlShowAttachment mode; 0 draws no attachment
};

// The style for the tool display flags (bit 0 tool, 1 holder, 2 attachment, 3 or 5 the second
// render mode), the tool's and the attachment's colour indexes, from the override and the latches.
ToolDrawStyle CurrentToolDrawStyle(uint16_t displayFlags, long toolColour, long attachmentColour);

// Draws the current tool of tool channel `channel` into the current OpenGL context; 0, also for a
// null view, a channel outside 0-11 or flags that draw nothing.
long DrawCurrentTool(QxViewCtx* view, int channel);

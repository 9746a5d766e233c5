#pragma once

// The tool path of every channel drawn into a kernel view: line strips per colour from the channels'
// point lists, rapid moves dashed, the view's filter applied, and the 2-D overlay of arrow heads at
// the points and labelled marks at the special positions the interpreter recorded.

#include "cutsolid/sltypes.h"

#include <cstdint>
#include <functional>
#include <vector>

struct QxViewCtx;
struct ToolPathAttributes;

inline constexpr int kToolPathChannels = 48;
inline constexpr size_t kToolPathStripFlushDoubles = 6144; // 2048 vertices per draw call
inline constexpr int32_t kToolPathShown = 0x40;            // view show bit: the tool path
inline constexpr int32_t kToolPathRapidShown = 0x20;       // view show bit: rapid moves
inline constexpr uint8_t kStripContinues = 127;
inline constexpr uint8_t kStripBroken = 128;

// Walk state shared by the drawing, the marks and the picking of the tool path.
struct ToolPathDrawState {
    uint8_t lastKind = 1;
    uint8_t lastColour = 1;
    uint8_t stripState = kStripContinues;
    bool noPrevious = true;
    qxpos previous[kToolPathChannels] = {};
    qxpos lastDrawn[kToolPathChannels] = {};
    qxpos markF[kToolPathChannels] = {};
    bool markFFound[kToolPathChannels] = {};
    qxpos markM{};
    bool markMFound = false;
    bool otherMarks = false;
    bool marking = false;
};
ToolPathDrawState& GetToolPathDrawState();

// The vertices of one GL line strip, x, y, z each.
struct ToolPathStrip {
    bool dashed = false;
    std::vector<double> vertices;
};

// The arrow heads' colour (red, green, blue). A print takes its line width factor and black flag
// from the plot-out settings (GetPlotOutSettings).
struct ToolPathDisplaySettings {
    uint8_t arrowRgb[3] = {255, 255, 255};
};
ToolPathDisplaySettings& GetToolPathDisplaySettings();

// Observes every strip handed to GL (tests read the strips a drawing produced); empty for none.
void SetToolPathStripObserver(std::function<void(const ToolPathStrip&)> observer);

// Draw operation of the tool-path pass: every channel's path, nothing during a pick or while the
// view does not show the tool path.
void DrawToolPath(QxViewCtx* view, long drawFlags);
// The current channel's path (in the print state of the DrawToolPath call around it, if any).
void DrawChannelToolPath(QxViewCtx* view);
// Positions the current channel's read cursor at its first entry: 1 when the channel has no list.
int RewindToolPathCursor();
// 1 when the view's filter lets an entry with these attributes through (an absent view shows all).
int IsToolPathEntryShown(const ToolPathAttributes& attributes, const QxViewCtx* view);
// Draws the strip's vertices as one line strip (stippled when dashed) and empties it.
void FlushToolPathStrip(ToolPathStrip& strip);

// The 2-D overlay after the scene: the mark symbols and the arrow heads of the current channel.
void DrawToolPathMarks(QxViewCtx* view, long drawFlags);
// Places marker `type` at the model point projected with the given matrices; type 0 only keeps the
// window position, types 2 to 15 draw an arrow head, 16 and above a labelled mark.
void DrawToolPathMarker(QxViewCtx* view, const qxpos& point, int type, const double modelView[16],
                        const double projection[16], const int32_t viewport[4]);
// The model point in GL window coordinates through the given column-major matrices and viewport (the
// transformation of gluProject): window x, y and depth 0 to 1. False when the point lies in the
// eye's plane (w = 0).
bool ProjectWithMatrices(const qxpos& point, const double modelView[16], const double projection[16],
                         const int32_t viewport[4], double window[3]);
// Two 14-pixel barbs at window point `to` pointing back toward `from` (the channel's previous
// window position), in GL window pixels.
void DrawMarkerArrowHead(QxViewCtx* view, const double from[2], const double to[2]);

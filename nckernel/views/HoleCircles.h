#pragma once

// The holes of the hole list drawn as circles of their diameter in the plane of their direction, and
// the pick of such a circle by its pick name.

struct QxViewCtx;
struct tagHole;

// Draw operation of the hole pass: every hole of the list (nothing without a list), then, outside a
// pick pass and with the hole marks switched on, the marks of the selected holes.
void DrawHoleCircles(QxViewCtx* view, long drawFlags);
// One hole: nothing unless shown (state bit 0); the current hole (bit 1) or a hover highlight (draw
// flag 0x100) three pixels wide; in a pick pass a named filled disc.
void DrawHoleCircle(tagHole* hole, long drawFlags);
// Pick-end of the hole pass: the hole under the pick becomes a candidate at the point of its disc
// under the pick pixel. The result of ending the GL pick.
long PickHoleCircle(QxViewCtx* view);

#pragma once

// The kernel's main views: created on the host's window and device context (offscreen surfaces in a
// headless run), named by slot from then on, drawn, resized, activated and destroyed. Slots 0-5 are
// main views; every export taking an index answers -1 for one outside 0-8.

#include "nckernel/nckernel_export.h"

#include <cstdint>

struct tagGUIPackParams;
namespace platform {
struct GlSurface;
}

// A main view in the first empty slot of 0-5: the slot; -1 for a null window; -9996 (posted) when no
// main slot is free or the view cannot be made. At most 31 characters of the pixel-format text count.
NCKERNEL_API long guiInitQxView(platform::GlSurface* window, platform::GlSurface* dc, int32_t width, int32_t height,
                                const char* pixelFormat);
// Destroys the view of a slot (an empty one is left alone); forget 1 on a main slot also drops its
// last-view posture. 0, or -1 for a bad index.
NCKERNEL_API long guiTermQxView(long index, int16_t forget);
// 0 when the slot holds a view and becomes the active one, else -1. During a run a switch to another
// view draws it at once.
NCKERNEL_API long guiSetActiveQxView(long index);
// A full redraw: the draw's result; 0 for an empty slot or a view without height.
NCKERNEL_API long guiDrawQxView(long index);
// The new window size, then a full redraw; 0 (also for an empty slot), or -1 for a bad index.
NCKERNEL_API long guiSetSizeQxView(long index, int32_t width, int32_t height);
// Bit 0 of mode: shaded, else line display; then a full redraw. Index -1 does so for each main
// view 0-5 in turn. The (last) draw's result; 0 for a bad index, an empty slot or no view.
NCKERNEL_API long guiSetShadeQxView(long index, long mode);
// 1 when the view draws shaded (a machine-model view: its model shaded), 0 for line display; -1 for a
// bad index or an empty slot.
NCKERNEL_API long guiGetShadeQxView(long index);
// Flags bit 2 (4) makes the view a machine-model view, else a line-display view; bit 0 then
// shades it (a machine-model view: its model). No redraw. 0, or -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetVmShowMode(long index, long flags);
// 1 for a machine-model view, 0 for another view or an empty slot, -1 for a bad index.
NCKERNEL_API long guiGetVmShowMode(long index);
// The view shows the stocks' revolved forms (on non-zero) or their dexels; then a full redraw.
// 0, or -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetShowRvlMode(long index, long on);
// 1 when the view shows the revolved forms, else 0 (also for a bad index or an empty slot).
NCKERNEL_API long guiGetShowRvlMode(long index);
// The work item the view shows (-1: every one); read by the next draw. Nothing for a bad index or
// an empty slot.
NCKERNEL_API void guiSetShowWorkID(long index, int32_t work);
// The work item the view shows; -1 for a bad index or an empty slot.
NCKERNEL_API long guiGetShowWorkID(long index);
// Stores the view's fine display switch (non-zero: zoomed-in views draw the dexel stock cell by cell).
// 0, -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetShowFine(long index, int16_t on);
// The tool-use display value of the view: value AND 0xff00. 0, -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetShowTUD(long index, long value);
// Stores the view's solid type. 0, -1 for a bad index or an empty slot.
NCKERNEL_API long guiSetSolidTypeView(long index, long type);
// The folder (at most 259 characters, a prefix of the file names) into which the view's stock display
// dumps its images and GL state on each draw; close empties it. Nothing for a bad index or an empty slot.
NCKERNEL_API void guiOpenGraphicDump(long index, const wchar_t* folder);
NCKERNEL_API void guiCloseGraphicDump(long index);
// Draws the view once into the printer's device context at width x height pixels, with the view's
// size and display switches restored afterwards; bit 0 of flags prints without the DXF display and
// with the tool-path show flags 0x60. 0, or -1 (posted for a bad index or no printer context).
NCKERNEL_API long guiPrintQxView(long index, platform::GlSurface* printer, long flags, int32_t width, int32_t height);

// The plot-out settings of a print: the tool-path line-width factor in lValue[8] and the
// black-and-white flag in bFlag[0] (1: the tool path in black, a plain print on white). Nothing for a
// null pack.
NCKERNEL_API void guiGetPlotOutSetting(tagGUIPackParams* pack);
NCKERNEL_API void guiSetPlotOutSetting(tagGUIPackParams* pack);

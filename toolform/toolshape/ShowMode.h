// Render mode and translucency shared by the tool, bite and attachment drawing.
#pragma once

namespace toolshape {

// Sets the render mode (257 shaded with flag 0x10, else 258 wireframe, both keeping the colour set by
// the caller) and, with flag 0x20, translucent drawing; returns the mode.
long BeginToolShow(long flags);
// Undoes the translucency of BeginToolShow.
void EndToolShow(long flags);

} // namespace toolshape

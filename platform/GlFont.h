// Bitmap-font display lists: the stand-in for the font glyph lists that WGL builds from a GDI font.
// The font is a small built-in one (printable ASCII in 8 x 13 pixel cells); other codes draw nothing but
// still advance the raster position, so column arithmetic of callers stays right.
#pragma once

namespace platform {

inline constexpr int kGlFontCellWidth = 8;
inline constexpr int kGlFontCellHeight = 13;
inline constexpr int kGlFontDescent = 3;

// Compiles display lists listBase + c for the character codes c = 0 .. count - 1 (at most 256) into the
// context current in the calling thread. Each list draws the glyph at the raster position with glBitmap
// and advances it by one cell. False when there is no current context or count is outside 1 .. 256.
bool GlBuildBitmapFontLists(unsigned listBase, int count = 256);

// The glyph's rows as 8-bit masks (bit 7 = left column), bottom row first; kGlFontCellHeight rows.
// Exposed so that tests and headless image writers can lay out text without a context.
const unsigned char* GlFontGlyphRows(unsigned char code);

} // namespace platform

/*
 * Draws the tool pictures in code as small pixel rasters and builds tinted strips from them.
 * LoadToolArt composes each resource from DrawTool cells. CToolBitmap owns one raster, which
 * Create must size before anything can be drawn into it. DrawTintedCell fetches art through the
 * loader, tints that private copy and hands it to CopyRaster, so the source art is never altered.
 */
#include "simstudio/tooldlg/ToolBitmap.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr int kSize = kToolArtImageSize;

ToolRaster Blank(int width, int height) {
    ToolRaster r;
    r.width = width;
    r.height = height;
    // Widened before multiplying so that the pixel count is not computed in int.
    r.pixels.assign(static_cast<std::size_t>(width) * height, kWhite);
    return r;
}

void Plot(ToolRaster& r, int x, int y, std::uint32_t c) {
    // Clipping happens here, so Line may run past the raster edge without writing outside the
    // pixels.
    if (x >= 0 && y >= 0 && x < r.width && y < r.height) r.At(x, y) = c;
}

void Line(ToolRaster& r, int x0, int y0, int x1, int y1, std::uint32_t c) {
    // Bresenham
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // dy is held negative, so err balances the two axes in one sum; both end points are drawn, and
    // a line of zero length plots one pixel.
    int err = dx + dy;
    for (;;) {
        Plot(r, x0, y0, c);
        if (x0 == x1 && y0 == y1) return;
        // Taken once before err changes, because both tests below must see the same value; when
        // both pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

// One tool picture in the cell at (ox, oy): a shank, a body and one of six tips; the picture number
// above six adds marks on the shank so that every picture of the row differs.
void DrawTool(ToolRaster& r, int ox, int oy, int picture, std::uint32_t c) {
    // Picture 29 gives tip 5 and 4 marks, picture 6 gives tip 0 and 1 mark.
    const int tip = picture % 6, marks = picture / 6;
    Line(r, ox + 6, oy + 1, ox + 9, oy + 1, c);
    Line(r, ox + 6, oy + 1, ox + 6, oy + 5, c);
    Line(r, ox + 9, oy + 1, ox + 9, oy + 5, c);
    Line(r, ox + 4, oy + 5, ox + 11, oy + 5, c);
    Line(r, ox + 4, oy + 5, ox + 4, oy + 11, c);
    Line(r, ox + 11, oy + 5, ox + 11, oy + 11, c);
    // Marks fill the shank's interior two per row: four marks land at (7,2), (8,2), (7,3) and
    // (8,3) within the cell.
    for (int m = 0; m < marks; ++m)
        Plot(r, ox + 7 + (m % 2), oy + 2 + m / 2, c);
    switch (tip) {
    case 0:
        Line(r, ox + 4, oy + 11, ox + 11, oy + 11, c);
        break; // flat
    case 1:
        Line(r, ox + 4, oy + 11, ox + 7, oy + 14, c), Line(r, ox + 11, oy + 11, ox + 8, oy + 14, c);
        break;
    case 2:
        Line(r, ox + 4, oy + 11, ox + 6, oy + 13, c), Line(r, ox + 11, oy + 11, ox + 9, oy + 13, c),
            Line(r, ox + 6, oy + 13, ox + 9, oy + 13, c);
        break; // bull nose
    case 3:
        Line(r, ox + 4, oy + 11, ox + 2, oy + 13, c), Line(r, ox + 11, oy + 11, ox + 13, oy + 13, c),
            Line(r, ox + 2, oy + 13, ox + 13, oy + 13, c);
        break; // slot cutter
    case 4:
        Line(r, ox + 4, oy + 11, ox + 7, oy + 14, c), Line(r, ox + 7, oy + 14, ox + 11, oy + 11, c);
        break;
    default:
        Line(r, ox + 4, oy + 11, ox + 11, oy + 14, c);
        break; // insert
    }
}

} // namespace

bool LoadToolArt(int resourceId, ToolRaster& out) {
    switch (resourceId) {
    case 772:
        out = Blank(kSize * kToolArtColumns, kSize);
        for (int i = 0; i < kToolArtColumns; ++i)
            DrawTool(out, i * kSize, 0, i, kInk);
        return true;
    case 773: {
        // Four rows of the same pictures in fixed greys and reds: the states that carry no cut colour.
        static constexpr std::uint32_t kShades[4] = {0x808080, 0xC0C0C0, 0x0000C0, 0x404040};
        out = Blank(kSize * kToolArtColumns, 4 * kSize);
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < kToolArtColumns; ++i)
                DrawTool(out, i * kSize, row * kSize, i, kShades[row]);
        return true;
    }
    case 774:
        out = Blank(kSize, kSize);
        DrawTool(out, 0, 0, 0, kInk);
        return true;
    default:
        return false;
    }
}

bool CToolBitmap::Create(int width, int height, int bitsPerPixel) {
    // The old raster goes first, so a refused size leaves an empty bitmap on which later copies
    // fail their bounds check.
    m_raster = ToolRaster{};
    if (width <= 0 || height <= 0) return false;
    m_raster = Blank(width, height);
    m_raster.bitsPerPixel = bitsPerPixel;
    return true;
}

bool CToolBitmap::CopyRaster(const ToolRaster& source, int x, int y) {
    if (x < 0 || y < 0 || source.width <= 0 || source.height <= 0) return false;
    // The whole source must fit; nothing is clipped, and a refused copy leaves the raster
    // untouched.
    if (x + source.width > m_raster.width || y + source.height > m_raster.height) return false;
    for (int j = 0; j < source.height; ++j)
        std::copy_n(&source.pixels[static_cast<std::size_t>(j) * source.width], source.width,
                    &m_raster.At(x, y + j));
    return true;
}

bool CToolBitmap::DrawTintedCell(int resourceId, int row, int column, std::uint32_t colour) {
    ToolRaster art;
    if (!LoadResource(resourceId, art) || art.width <= 0 || art.height <= 0) return false;
    if (row < 0 || column < 0) return false;
    // The cell size is the art's own size: row 2 of art 16 pixels high starts at y = 32. The
    // products are formed in long long so that a large index fails the bounds check instead of
    // overflowing.
    const long long x = static_cast<long long>(column) * art.width,
                    y = static_cast<long long>(row) * art.height;
    if (x + art.width > m_raster.width || y + art.height > m_raster.height) return false;
    // The top left pixel defines the background, so art must leave that corner free of line work,
    // as DrawTool does.
    const std::uint32_t background = art.At(0, 0);
    // Drops the top byte, which is not part of a 0x00BBGGRR colour.
    colour &= 0xFFFFFF;
    // Black ink takes the colour exactly (0 OR c = c), while grey art would only gain bits and
    // come out lighter than the colour.
    for (std::uint32_t& p : art.pixels)
        if (p != background) p |= colour;
    return CopyRaster(art, static_cast<int>(x), static_cast<int>(y));
}

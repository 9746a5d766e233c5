#pragma once
// Tool images without the toolkit: pixel rasters of colour values (0x00BBGGRR, as the kernel's cut
// colours are), the program's tool pictures and the tinted strips built from them.
#include <cstdint>
#include <functional>
#include <vector>

struct ToolRaster {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 24;
    std::vector<std::uint32_t> pixels; // row-major, top row first

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Fills `out` with the bitmap resource `resourceId`; false when there is none.
using ToolArtLoader = std::function<bool(int resourceId, ToolRaster& out)>;

// The program's own tool pictures: 772 (30 images side by side), 773 (four rows of such images) and
// 774 (one image), black line work on white. False for any other id.
bool LoadToolArt(int resourceId, ToolRaster& out);
inline constexpr int kToolArtImageSize = 16;
inline constexpr int kToolArtColumns = 30;

class CToolBitmap {
public:
    static constexpr std::uint32_t kBackground = 0xFFFFFF;

    explicit CToolBitmap(ToolArtLoader loader = LoadToolArt) : m_loader(std::move(loader)) {}

    // A white bitmap of the given size and format; false (and empty) for a size that is not positive.
    bool Create(int width, int height, int bitsPerPixel);
    // Tints the resource bitmap with `colour` and draws it into cell (row, column) of its size: its
    // background pixels stay, every other pixel becomes the OR of the colour and itself. False when
    // the resource is missing or the cell does not lie inside this bitmap.
    bool DrawTintedCell(int resourceId, int row, int column, std::uint32_t colour);
    // Copies a raster unchanged to (x, y); false when it does not fit.
    bool CopyRaster(const ToolRaster& source, int x, int y);
    bool LoadResource(int resourceId, ToolRaster& out) const { return m_loader && m_loader(resourceId, out); }

    const ToolRaster& Raster() const { return m_raster; }
    std::uint32_t GetBackgroundColor() const { return kBackground; }

private:
    ToolArtLoader m_loader;
    ToolRaster m_raster;
};

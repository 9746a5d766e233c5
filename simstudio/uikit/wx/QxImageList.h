// An image list cut from one bitmap: either one row of equal images, each kept separately, or a grid
// kept whole and cut on use (the list control draws tiles from it, ExtractImage makes an icon of one).
// Include only from files built with the toolkit.
#pragma once

#include <wx/icon.h>
#include <wx/imaglist.h>

#include <cstdint>
#include <functional>

// Makes the bitmap of a resource id; a null bitmap when the id names none. The program's bitmaps are
// drawn at start-up (generated strips or the toolkit's art), so the application registers the loader.
using QxBitmapLoader = std::function<wxBitmap(int resourceId)>;
void SetQxBitmapLoader(QxBitmapLoader loader);
// A one-row strip of the toolkit's art, each image size x size, in the given order; images the
// toolkit lacks stay filled with the background colour.
wxBitmap MakeArtStrip(const wxArrayString& artIds, int size, const wxColour& background = *wxWHITE);

class CQxImageList : public wxImageList {
public:
    CQxImageList() = default;

    // True on success (the list then holds the images); false when the bitmap cannot be read.
    bool CreateFromResource(int resourceId, int imageCount, std::uint32_t maskColor);
    bool CreateFromBitmap(const wxBitmap& bitmap, int imageCount, std::uint32_t maskColor);
    bool CreateFromBitmapGrid(const wxBitmap& bitmap, int rows, int columns);

    // An icon of one image (one row: image `column`) or grid tile; a null icon outside the list.
    wxIcon ExtractImage(int row, int column) const;
    // Colour depth with the mask bit, as the creation records it.
    static int FlagsForDepth(int depth);

    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nImageWidth = 0;
    int m_nImageHeight = 0;
    int m_nFlags = 1;
    std::uint32_t m_clrMask = 0xFFFFFFFFu;

private:
    wxBitmap Masked(const wxBitmap& bitmap) const;
};

/*
 * Builds image lists from a single bitmap and gives single images back as icons. A one-row strip
 * is cut into separate images at creation, while a grid of several rows is stored as one image and
 * cut only when a tile is wanted. The creation methods record layout, tile size and mask colour in
 * the fields, and ExtractImage depends on them to find its tile. Resource ids are resolved by one
 * loader shared by all lists, which must be set before CreateFromResource can succeed.
 */
#include "simstudio/uikit/wx/QxImageList.h"

#include "simstudio/uikit/wx/QxColorRef.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>

namespace {

QxBitmapLoader& BitmapLoader() {
    static QxBitmapLoader loader;
    return loader;
}

} // namespace

void SetQxBitmapLoader(QxBitmapLoader loader) {
    BitmapLoader() = std::move(loader);
}

wxBitmap MakeArtStrip(const wxArrayString& artIds, int size, const wxColour& background) {
    if (artIds.empty() || size <= 0) return wxNullBitmap;
    wxBitmap strip(size * static_cast<int>(artIds.size()), size, 24);
    wxMemoryDC dc(strip);
    dc.SetBackground(wxBrush(background));
    dc.Clear();
    for (size_t i = 0; i < artIds.size(); ++i) {
        const wxBitmap art = wxArtProvider::GetBitmap(artIds[i], wxART_OTHER, wxSize(size, size));
        if (!art.IsOk()) continue;
        // Centres smaller art in its square: with size 24, a 16 x 16 image at index 2 is drawn at
        // x = 48 + 4 = 52, y = 4.
        dc.DrawBitmap(art, static_cast<int>(i) * size + (size - art.GetWidth()) / 2, (size - art.GetHeight()) / 2,
                      true);
    }
    // The bitmap must leave the device context before others use it.
    dc.SelectObject(wxNullBitmap);
    return strip;
}

// The result is the depth with bit 0 set, so 24 gives 25; a depth not listed, such as 1, gives 5
// (4 | 1).
int CQxImageList::FlagsForDepth(int depth) {
    switch (depth) {
    case 8: return 9;
    case 16: return 17;
    case 24: return 25;
    case 32: return 33;
    default: return 5;
    }
}

wxBitmap CQxImageList::Masked(const wxBitmap& bitmap) const {
    // Bitmaps share their data by reference, so the mask goes on a real copy and the caller's
    // bitmap stays unmasked.
    wxBitmap copy = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    if (m_clrMask != kQxNoColor) copy.SetMask(new wxMask(copy, FromColorRef(m_clrMask)));
    return copy;
}

bool CQxImageList::CreateFromResource(int resourceId, int imageCount, std::uint32_t maskColor) {
    const QxBitmapLoader& loader = BitmapLoader();
    if (!loader) return false;
    return CreateFromBitmap(loader(resourceId), imageCount, maskColor);
}

bool CQxImageList::CreateFromBitmap(const wxBitmap& bitmap, int imageCount, std::uint32_t maskColor) {
    m_nRows = 1;
    m_nColumns = imageCount;
    m_clrMask = maskColor;
    if (!bitmap.IsOk() || imageCount <= 0 || bitmap.GetWidth() < imageCount) return false;
    // Rounds down: 100 pixels for 3 images gives 33, with cuts at 0, 33 and 66, and the last pixel
    // column is dropped.
    m_nImageWidth = bitmap.GetWidth() / imageCount;
    m_nImageHeight = bitmap.GetHeight();
    m_nFlags = FlagsForDepth(bitmap.GetDepth());
    RemoveAll();
    if (!Create(m_nImageWidth, m_nImageHeight, true, imageCount)) return false;
    // Cut here rather than by the toolkit, so that a strip wider than the images' total keeps
    // its remainder out of the last image.
    const wxBitmap source = Masked(bitmap);
    for (int i = 0; i < imageCount; ++i) {
        const wxBitmap image = source.GetSubBitmap(wxRect(i * m_nImageWidth, 0, m_nImageWidth, m_nImageHeight));
        if (Add(image) < 0) return false;
    }
    return true;
}

bool CQxImageList::CreateFromBitmapGrid(const wxBitmap& bitmap, int rows, int columns) {
    if (rows == 1) return CreateFromBitmap(bitmap, columns, 0xFFFFFFu);
    m_nRows = rows;
    m_nColumns = columns;
    m_clrMask = 0xFFFFFFu;
    if (!bitmap.IsOk() || rows <= 0 || columns <= 0 || bitmap.GetWidth() < columns || bitmap.GetHeight() < rows)
        return false;
    m_nImageWidth = bitmap.GetWidth() / columns;
    m_nImageHeight = bitmap.GetHeight() / rows;
    m_nFlags = FlagsForDepth(bitmap.GetDepth());
    RemoveAll();
    // The list's own image size is that of the whole grid; the tile size is kept only in the
    // fields.
    if (!Create(bitmap.GetWidth(), bitmap.GetHeight(), true, 1)) return false;
    return Add(Masked(bitmap)) >= 0;
}

wxIcon CQxImageList::ExtractImage(int row, int column) const {
    if (m_nRows <= 0 || m_nColumns <= 0 || row < 0 || row >= m_nRows || column < 0 || column >= m_nColumns)
        return wxNullIcon;
    if (m_nRows == 1) {
        // The column count is recorded before the images are added, so after a failed creation a
        // column within range may have no image.
        if (column >= GetImageCount()) return wxNullIcon;
        return GetIcon(column);
    }
    if (GetImageCount() < 1) return wxNullIcon;
    const wxBitmap grid = GetBitmap(0);
    // In a 64 x 32 grid of 2 rows and 4 columns, row 1, column 2 is cut at (32, 16), 16 x 16 in
    // size.
    wxBitmap tile = grid.GetSubBitmap(wxRect(column * m_nImageWidth, row * m_nImageHeight, m_nImageWidth,
                                             m_nImageHeight));
    tile.SetMask(new wxMask(tile, FromColorRef(m_clrMask)));
    wxIcon icon;
    icon.CopyFromBitmap(tile);
    return icon;
}

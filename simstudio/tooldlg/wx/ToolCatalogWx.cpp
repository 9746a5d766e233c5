/*
 * Turns a strip's raster into a toolkit bitmap and registers the function that writes texts to the
 * toolkit's clipboard.
 */
#include "simstudio/tooldlg/wx/ToolCatalogWx.h"

#include "simstudio/tooldlg/ToolCatalog.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/image.h>
#include <wx/utils.h>

wxBitmap ToolStripBitmap(const CToolBitmap& strip) {
    const ToolRaster& r = strip.Raster();
    if (r.width <= 0 || r.height <= 0) return wxNullBitmap;
    wxImage image(r.width, r.height, false);
    unsigned char* rgb = image.GetData();
    // The lowest byte of a pixel is red: 0x00332211 becomes the bytes 0x11, 0x22, 0x33.
    for (std::uint32_t p : r.pixels) {
        *rgb++ = static_cast<unsigned char>(p & 0xFF);
        *rgb++ = static_cast<unsigned char>((p >> 8) & 0xFF);
        *rgb++ = static_cast<unsigned char>((p >> 16) & 0xFF);
    }
    return wxBitmap(image);
}

void InstallToolClipboard() {
    SetToolClipboardWriter([](void* /*owner*/, const std::wstring& text) {
        wxBusyCursor wait;
        wxClipboardLocker locker;
        if (!locker) return false;
        wxTheClipboard->Clear();
        // The clipboard takes ownership of the data object, so it must not be deleted here.
        return wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
    });
}

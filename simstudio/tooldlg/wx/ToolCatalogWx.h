// The catalogue's strips as the toolkit's bitmaps, and its clipboard. Include only from files built
// with the toolkit.
#pragma once

#include <wx/bitmap.h>

class CToolBitmap;

// The strip's pixels as a bitmap of the toolkit (the image lists of tool lists and panes cut it).
wxBitmap ToolStripBitmap(const CToolBitmap& strip);
// Makes CToolCatalog::CopyToClipboard put its texts on the toolkit's clipboard.
void InstallToolClipboard();

// The splash window's toolkit side: a borderless tool window that paints the edition's picture
// and the splash's texts. Include only from files built with the toolkit.
#pragma once

#include "simstudio/shell/SplashWnd.h"

#include <wx/bitmap.h>

#include <memory>

std::unique_ptr<ISplashSurface> MakeSplashSurfaceWx();
// The splash pictures (474, 475 Kiv, 480 Vorn) are drawn, not stored; an invalid bitmap for any
// other id.
wxBitmap SplashPicture(int id);

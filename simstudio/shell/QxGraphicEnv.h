// The graphics-environment probe of the graphics dump: a text log of a view window's OpenGL vendor,
// renderer and version, the display and the window's pixel format, for support.
#pragma once

#include "common/QxFile.h"

#include <string>

namespace platform {
struct GlSurface;
struct GlContext;
} // namespace platform

// The display the window is shown on, as the device reports it.
struct QxDisplayInfo {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int colours = -1; // -1: no fixed number of colours
    bool palette = false;
};

// Pixel-format flags, in the order the log lists them.
enum QxPixelFormatFlag : unsigned {
    kPfdDoubleBuffer = 0x1,
    kPfdDrawToWindow = 0x2,
    kPfdDrawToBitmap = 0x4,
    kPfdSupportGdi = 0x8,
    kPfdSupportGl = 0x10,
    kPfdGenericFormat = 0x20,
    kPfdNeedPalette = 0x40,
    kPfdNeedSystemPalette = 0x80,
    kPfdSwapExchange = 0x100,
    kPfdSwapCopy = 0x200,
    kPfdSwapLayerBuffers = 0x400,
    kPfdGenericAccelerated = 0x800,
    kPfdSupportDirectDraw = 0x1000,
    kPfdDirect3dAccelerated = 0x2000,
    kPfdSupportComposition = 0x4000,
    kPfdStereo = 0x8000, // known, never listed
};

// A described pixel format.
struct QxPixelFormatDesc {
    int number = 0;
    bool rgba = true;
    int colourBits = 0;
    int redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int accumRedBits = 0, accumGreenBits = 0, accumBlueBits = 0, accumAlphaBits = 0;
    unsigned flags = 0;
};

// The display line of the log, with its empty line after it.
std::wstring QxGraphicEnvDisplayText(const QxDisplayInfo& display);
// The pixel-format block of the log.
std::wstring QxGraphicEnvPixelFormatText(const QxPixelFormatDesc& format);

class CQxGraphicEnv {
public:
    // The probe on a view window's surface (which it does not own; null for no window) shown on the
    // display. It creates a rendering context for the surface.
    CQxGraphicEnv(platform::GlSurface* window, const QxDisplayInfo& display);
    virtual ~CQxGraphicEnv();
    CQxGraphicEnv(const CQxGraphicEnv&) = delete;
    CQxGraphicEnv& operator=(const CQxGraphicEnv&) = delete;

    // Writes the log at the path, replacing a former file: 1 when written, 0 when it could not be opened.
    int WriteLog(const wchar_t* path);
    // Appends the pixel-format block to the open log: 1 when written, 0 when the log is not open or the
    // window has no pixel format that can be described.
    int WritePixelFormat();

private:
    bool DescribePixelFormat(QxPixelFormatDesc& format);

    platform::GlSurface* m_window = nullptr;
    platform::GlContext* m_context = nullptr;
    CQxFile m_file{932};
    QxDisplayInfo m_display;
};

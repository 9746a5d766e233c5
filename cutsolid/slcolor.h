// Colour maps of cutsolid: 256 colours indexed by small integers, the process-wide current map, the calls
// that hand map or explicit colours to OpenGL, and a software copy of the GL lighting equation.
#pragma once

#include <cstdint>

#include "cutsolid/cutsolid_export.h"
#include "cutsolid/sltypes.h"

// Three single-precision values, read as red, green and blue by the colour functions.
struct tagfloatpos {
    float x, y, z;
};

// One colour of a map; a map is an array of 256 of them. The bytes are the source of the other fields.
struct tagColorMap {
    uint8_t red, green, blue;
    float colour[4];   // red/255, green/255, blue/255, alpha
    uint32_t colorRef; // red | green << 8 | blue << 16
};

inline constexpr int kColorMapEntries = 256;

// Maps.
CUTSOLID_API tagColorMap* slCreateColorMap();
CUTSOLID_API void slSetDefaultColorMap(tagColorMap* map);
CUTSOLID_API void slColorMap(tagColorMap* map);
CUTSOLID_API void slChangeColorMap(tagColorMap* map, int index, unsigned char r, unsigned char g,
                                   unsigned char b);
CUTSOLID_API void slDestroyColorMap(tagColorMap* map);

// Colours to GL: the current colour with depth testing off, the front material with it on.
CUTSOLID_API void slSetColor(int index);
CUTSOLID_API void slSetColorRGB(float r, float g, float b);
CUTSOLID_API void slSetColorRGBA(float r, float g, float b, float a);
CUTSOLID_API void slSetGlShadeColor(int index, float shininess);
CUTSOLID_API void slSetGlWireColor(int index);
CUTSOLID_API void slSetAlpha(int index, float alpha);

// Queries (current map, else the built-in base colours).
CUTSOLID_API void slGetColor(int index, float* rgba);
CUTSOLID_API unsigned long slGetColorRef(long index);
CUTSOLID_API double slGetBright(qxpos* a, qxpos* b);

// Software lighting: snapshot the GL lighting state, then colour normals like GL would.
CUTSOLID_API void slGlLight();
CUTSOLID_API unsigned long slGlColor(int index, qxpos* normal);
CUTSOLID_API unsigned long slBassCompGlColor(tagfloatpos* colour, qxpos* normal);

/*
 * Builds a row of colour shades for a colour map entry by converting its RGB to hue, lightness and
 * saturation, stepping the lightness and converting back. One table holds the shades together with
 * a pointer to the map they are read from. AllocCutColorShades must run before SetCutColorEntry
 * can fill a row, and a later change in the map shows up once that entry is set again.
 */
#include "nckernel/coords/CutColorShades.h"

#include "cutsolid/slcolor.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

struct ShadeTable {
    tagColorMap* map = nullptr;
    int shadeBase[kCutColorEntries] = {};
    CutColorShade rows[kCutColorEntries][kCutColorShadeCount];
};

std::unique_ptr<ShadeTable> g_shades;

CutColorShade Shade(int r, int g, int b) {
    CutColorShade s;
    s.red = static_cast<uint8_t>(r);
    s.green = static_cast<uint8_t>(g);
    s.blue = static_cast<uint8_t>(b);
    s.rgb = r << 16 | g << 8 | b;
    s.bgr = b << 16 | g << 8 | r;
    return s;
}

// A channel in [0, 1] as a byte, truncated.
int ToByte(double v) {
    return std::clamp(static_cast<int>(v * 255.0), 0, 255);
}

} // namespace

void AllocCutColorShades(tagColorMap* map) {
    // A second call keeps the rows already built and swaps just the map pointer.
    if (!g_shades) g_shades = std::make_unique<ShadeTable>();
    g_shades->map = map;
}

void FreeCutColorShades() {
    g_shades.reset();
}

const CutColorShade* GetCutColorShades(int index) {
    if (!g_shades || index < 0 || index >= kCutColorEntries) return nullptr;
    return g_shades->rows[index];
}

int GetCutColorShadeBase(int index) {
    if (!g_shades || index < 0 || index >= kCutColorEntries) return 0;
    return g_shades->shadeBase[index];
}

double HueToChannel(double hue, double m1, double m2) {
    double h = std::fmod(hue, 360.0);
    if (h < 0) h += 360.0;
    if (h < 60.0) return m1 + (m2 - m1) * h / 60.0;
    if (h < 180.0) return m2;
    if (h < 240.0) return m1 + (m2 - m1) * (240.0 - h) / 60.0;
    return m1;
}

int SetCutColorEntry(int index) {
    // The unsigned cast turns a negative index into a huge one, so one comparison rejects both
    // ends.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kCutColorEntries)) return -1;
    if (!g_shades || !g_shades->map) return 0;
    ShadeTable& t = *g_shades;
    t.shadeBase[index] = 32 * index;
    const tagColorMap& c = t.map[index];
    CutColorShade* row = t.rows[index];
    row[0] = Shade(c.red, c.green, c.blue);

    const double r = c.red / 255.0, g = c.green / 255.0, b = c.blue / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double lightness = (mx + mn) / 2.0;
    double hue = 0.0, saturation = 0.0;
    // A grey has no hue, and dividing by its near-zero spread would blow up, so hue and saturation
    // stay 0.
    if (std::fabs(mx - mn) >= 1e-10) {
        const double d = mx - mn;
        saturation = lightness <= 0.5 ? d / (mx + mn) : d / (2.0 - mx - mn);
        if (r == mx)
            hue = (g - b) / d;
        else if (g == mx)
            hue = (b - r) / d + 2.0;
        else
            hue = (r - g) / d + 4.0;
        hue *= 60.0;
        if (hue < 0) hue += 360.0;
        hue = std::fmod(hue, 360.0);
    }
    saturation = std::clamp(saturation, 0.0, 1.0);
    // Step k = 15 adds back 0.225, so row[16] has about the colour's own lightness; the others
    // reach 0.225 darker and 0.225 lighter, within 0.1 to 0.9.
    const double base = lightness - 0.22499999999999998;
    for (int k = 0; k < kCutColorShadeCount - 1; ++k) {
        const double l = std::clamp(base + 0.015 * k, 0.1, 0.9);
        const double m2 = l <= 0.5 ? l * (1.0 + saturation) : l + saturation - l * saturation;
        const double m1 = 2.0 * l - m2;
        row[k + 1] = Shade(ToByte(HueToChannel(hue + 120.0, m1, m2)), ToByte(HueToChannel(hue, m1, m2)),
                           ToByte(HueToChannel(hue - 120.0, m1, m2)));
    }
    return 0;
}

// Colour maps: the built-in default colours with their shade ramps, the current map and GL colours.
#include "cutsolid/slcolor.h"

#include "cutsolid/views/colorstate.h"

#include <GL/gl.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

namespace {

// Fills colour tables and publishes one of them through an atomic pointer that the GL setters and
// getters read. The bytes of an entry are its source, and the float colour and colorRef are
// derived from them, so a change of bytes must be followed by deriving both again. Without a
// current map, some readers fall back to the base table, while the shade, wire and alpha calls do
// nothing.
constexpr uint8_t kBase[26][3] = {
    {210, 210, 210}, {0, 217, 0},     {30, 128, 244},  {255, 240, 0},   {238, 162, 226}, {255, 128, 64},
    {255, 83, 83},   {128, 255, 255}, {192, 246, 192}, {255, 200, 0},   {173, 132, 118}, {255, 190, 190},
    {171, 50, 232},  {255, 70, 255},  {180, 180, 255}, {220, 220, 0},   {204, 204, 168}, {0, 160, 160},
    {111, 111, 111}, {60, 60, 140},   {230, 220, 230}, {220, 230, 230}, {230, 230, 230}, {240, 240, 240},
    {252, 252, 252}, {255, 0, 0},
};

// Ramp bases (copied to entries 136-147) and their counts of lighter shades.
constexpr int kRampSource[12] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
constexpr int kRampLighter[12] = {2, 5, 4, 3, 4, 4, 1, 1, 3, 4, 2, 4};

// Holds the address only; the table still belongs to whoever created it.
std::atomic<tagColorMap*> g_current{nullptr};

uint32_t RefOf(const tagColorMap& e) {
    // Red takes the low byte: {255, 128, 64} becomes 0x4080FF.
    return static_cast<uint32_t>(e.red) | static_cast<uint32_t>(e.green) << 8 |
           static_cast<uint32_t>(e.blue) << 16;
}

void SetBytes(tagColorMap& e, int r, int g, int b) {
    e.red = static_cast<uint8_t>(r);
    e.green = static_cast<uint8_t>(g);
    e.blue = static_cast<uint8_t>(b);
}

void Derive(tagColorMap& e) {
    e.colour[0] = static_cast<float>(e.red) / 255.0f;
    e.colour[1] = static_cast<float>(e.green) / 255.0f;
    e.colour[2] = static_cast<float>(e.blue) / 255.0f;
    // Deriving an entry also resets its alpha to opaque.
    e.colour[3] = 1.0f;
    e.colorRef = RefOf(e);
}

void DeriveAll(tagColorMap* map) {
    for (int i = 0; i < kColorMapEntries; ++i)
        Derive(map[i]);
}

// Indices are not range-checked by callers; a stray one is folded into the table instead of read past it.
int Slot(long index) {
    // The mask turns 256 into 0 and -1 into 255.
    return static_cast<int>(index & 0xFF);
}

// The base table as an entry: bytes only, float colour black with alpha 1 (zeros above index 25).
tagColorMap BaseEntry(int index) {
    tagColorMap e{};
    if (index < 26) {
        SetBytes(e, kBase[index][0], kBase[index][1], kBase[index][2]);
        e.colour[3] = 1.0f;
        e.colorRef = RefOf(e);
    }
    return e;
}

tagColorMap EntryOf(int index) {
    const tagColorMap* map = g_current.load(std::memory_order_acquire);
    // Returns a copy, so callers need not know whether a map is set.
    return map ? map[Slot(index)] : BaseEntry(Slot(index));
}

void Material(float r, float g, float b, float a) {
    const GLfloat colour[4] = {r, g, b, a};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
}

} // namespace

namespace cutsolid {

const tagColorMap* CurrentColorMap() {
    return g_current.load(std::memory_order_acquire);
}

// rgba must have room for four floats.
void ColorMapEntryRgba(int index, float* rgba) {
    const tagColorMap e = EntryOf(index);
    for (int i = 0; i < 4; ++i)
        rgba[i] = e.colour[i];
}

} // namespace cutsolid

void slSetDefaultColorMap(tagColorMap* map) {
    if (!map) return;
    for (int i = 0; i < kColorMapEntries; ++i)
        SetBytes(map[i], 0, 0, 0);
    for (int i = 0; i < 26; ++i)
        SetBytes(map[i], kBase[i][0], kBase[i][1], kBase[i][2]);
    // The ramp loop below reads its bases from these copies, so they must be made first.
    for (int c = 0; c < 12; ++c)
        map[136 + c] = map[kRampSource[c]];
    for (int c = 0; c < 12; ++c) {
        const tagColorMap& base = map[136 + c];
        const int b[3] = {base.red, base.green, base.blue};
        int index = 148 + c;
        auto put = [&](int r, int g, int bl) {
            if (index < kColorMapEntries) SetBytes(map[index], r, g, bl);
            // Neighbouring shades of one ramp lie 12 entries apart, since the twelve ramps are
            // interleaved. Shades past the end of the table are dropped.
            index += 12;
        };
        const int m = kRampLighter[c];
        int step[3];
        for (int k = 0; k < 3; ++k)
            step[k] = (255 - b[k]) / (m + 1);
        // Runs from the lightest shade down. Base 210 with m = 2 has a step of 45 / 3 = 15, giving
        // 240 and then 225; dividing by m + 1 stops short of white.
        for (int n = m; n >= 1; --n)
            put(b[0] + n * step[0], b[1] + n * step[1], b[2] + n * step[2]);
        // The rest of the ten shades are darker. Base 210 with d = 8 has a step of 26 and gives
        // 208, 182 and on down to 26, never black.
        const int d = 10 - m;
        for (int k = 0; k < 3; ++k)
            step[k] = b[k] / d;
        for (int n = d; n >= 1 && index < kColorMapEntries; --n)
            put(n * step[0], n * step[1], n * step[2]);
    }
    // Comes last because the code above sets only bytes.
    DeriveAll(map);
}

// Returns null if memory runs out. The new map is not made current; slColorMap does that.
tagColorMap* slCreateColorMap() {
    auto* map = static_cast<tagColorMap*>(std::calloc(kColorMapEntries, sizeof(tagColorMap)));
    if (map) slSetDefaultColorMap(map);
    return map;
}

void slColorMap(tagColorMap* map) {
    // Derived before the release store, so a thread that loads the pointer sees finished entries.
    // This undoes alphas set by slSetAlpha. A null map brings back the base table.
    if (map) DeriveAll(map);
    g_current.store(map, std::memory_order_release);
}

void slChangeColorMap(tagColorMap* map, int index, unsigned char r, unsigned char g, unsigned char b) {
    // Null stands for the current map. Unlike Derive, this call leaves the entry's alpha as it
    // was.
    if (!map) map = g_current.load(std::memory_order_acquire);
    if (!map) return;
    tagColorMap& e = map[Slot(index)];
    SetBytes(e, r, g, b);
    e.colour[0] = static_cast<float>(r) / 255.0f;
    e.colour[1] = static_cast<float>(g) / 255.0f;
    e.colour[2] = static_cast<float>(b) / 255.0f;
    e.colorRef = RefOf(e);
}

void slDestroyColorMap(tagColorMap* map) {
    if (!map) return;
    tagColorMap* expected = map;
    // Clears the current pointer only if it is this map, and before the memory is freed, so later
    // readers do not pick it up.
    g_current.compare_exchange_strong(expected, nullptr);
    std::free(map);
}

void slSetColor(int index) {
    const tagColorMap e = EntryOf(index);
    // The depth test decides the kind of colour: off means a plain GL colour, on means a material.
    // With blending on, the fixed 0.52 replaces the entry's own alpha.
    if (!glIsEnabled(GL_DEPTH_TEST))
        glColor3f(e.colour[0], e.colour[1], e.colour[2]);
    else if (!glIsEnabled(GL_BLEND))
        Material(e.colour[0], e.colour[1], e.colour[2], e.colour[3]);
    else
        Material(e.colour[0], e.colour[1], e.colour[2], 0.52f);
}

void slSetColorRGB(float r, float g, float b) {
    if (glIsEnabled(GL_DEPTH_TEST))
        Material(r, g, b, 1.0f);
    else
        glColor3f(r, g, b);
}

void slSetColorRGBA(float r, float g, float b, float a) {
    if (glIsEnabled(GL_DEPTH_TEST)) {
        Material(r, g, b, a);
    } else {
        const GLfloat colour[4] = {r, g, b, a};
        glColor4fv(colour);
    }
}

void slSetGlShadeColor(int index, float shininess) {
    const tagColorMap* map = g_current.load(std::memory_order_acquire);
    // There is no fallback to the base table here; the GL state stays as it was.
    if (!map) return;
    const tagColorMap& e = map[Slot(index)];
    Material(e.colour[0], e.colour[1], e.colour[2], e.colour[3]);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

void slSetGlWireColor(int index) {
    const tagColorMap* map = g_current.load(std::memory_order_acquire);
    if (map) glColor3f(map[Slot(index)].colour[0], map[Slot(index)].colour[1], map[Slot(index)].colour[2]);
}

void slSetAlpha(int index, float alpha) {
    tagColorMap* map = g_current.load(std::memory_order_acquire);
    // Changes only the float alpha, which lasts until the entry is derived again.
    if (map) map[Slot(index)].colour[3] = alpha;
}

void slGetColor(int index, float* rgba) {
    if (rgba) cutsolid::ColorMapEntryRgba(index, rgba);
}

unsigned long slGetColorRef(long index) {
    // Built from the bytes, so it gives the base colour even with no map set: index 2 yields
    // 0xF4801E.
    return RefOf(EntryOf(Slot(index)));
}

double slGetBright(qxpos* a, qxpos* b) {
    if (!a || !b) return 0.4;
    // For unit vectors the result lies between 0.4 and 1. The absolute value lights both sides
    // alike, so a cosine of -0.5 gives 0.7.
    return 0.4 + 0.6 * std::fabs(a->x * b->x + a->y * b->y + a->z * b->z);
}

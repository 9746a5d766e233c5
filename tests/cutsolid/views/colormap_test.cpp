/*
 * Checks which entries and shades a new colour map holds, how lookups follow the current map, and
 * how a colour reaches GL or is lit in software. The current map is shared state set by
 * slColorMap, so both fixtures clear it before they destroy their own map. ColourMap works without
 * a view, while the ColourGl tests need an open draw bracket because they set GL state and read it
 * back. Packed colours hold red in the lowest byte, then green, then blue.
 */
#include "cutsolid/slcolor.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "cutsolid/views/glfixture.h"

namespace {

struct ColourMap : ::testing::Test {
    void SetUp() override {
        map = slCreateColorMap();
        ASSERT_NE(map, nullptr);
    }
    void TearDown() override {
        // The map stops being current before it is destroyed. After CurrentMapAlphaAndChanges the
        // member is already null, so slDestroyColorMap receives a null pointer here.
        slColorMap(nullptr);
        slDestroyColorMap(map);
    }
    tagColorMap* map = nullptr;
};

TEST_F(ColourMap, DefaultEntriesAndShadeRamps) {
    EXPECT_EQ(map[0].colorRef, 0xD2D2D2u);
    EXPECT_FLOAT_EQ(map[0].colour[0], 210.0f / 255.0f);
    EXPECT_FLOAT_EQ(map[0].colour[3], 1.0f);
    EXPECT_EQ(map[25].colorRef, 0x0000FFu);
    EXPECT_EQ(map[2].colorRef, 30u | 128u << 8 | 244u << 16);
    EXPECT_EQ(map[100].colorRef, 0u);
    EXPECT_EQ(map[142].colorRef, map[7].colorRef); // ramp bases skip entry 6
    EXPECT_EQ(map[141].colorRef, map[5].colorRef);
    struct Shade {
        int index, r, g, b;
    };
    // Shade index = 148 + 12 x row + column: 172 is row 2 of column 0, 149 is row 0 of column 1,
    // and 255 = 148 + 96 + 11 is row 8 of column 11.
    const Shade shades[] = {
        {148, 240, 240, 240}, {160, 225, 225, 225}, {172, 208, 208, 208}, {244, 52, 52, 52}, // column 0
        {149, 210, 247, 210}, // column 1, lightest
    };
    for (const Shade& s : shades) {
        EXPECT_EQ(map[s.index].red, s.r) << s.index;
        EXPECT_EQ(map[s.index].green, s.g) << s.index;
        EXPECT_EQ(map[s.index].blue, s.b) << s.index;
    }
    // Column 11 (base entry 12 = 171, 50, 232; four lighter): its last shade is the dark n = 2 one.
    EXPECT_EQ(map[255].red, 2 * (171 / 6));
    // The division comes first and drops its remainder: 232 / 6 = 38, doubled 76, where 2 x 232 /
    // 6 would give 77.
    EXPECT_EQ(map[255].blue, 2 * (232 / 6));
}

TEST_F(ColourMap, CurrentMapAlphaAndChanges) {
    float rgba[4];
    slGetColor(0, rgba); // no current map: base table bytes only
    EXPECT_EQ(rgba[0], 0.0f);
    EXPECT_EQ(rgba[3], 1.0f);
    EXPECT_EQ(slGetColorRef(0), 0xD2D2D2u);
    slSetAlpha(5, 0.3f); // no map: nothing
    slColorMap(map);
    slSetAlpha(5, 0.3f);
    EXPECT_FLOAT_EQ(map[5].colour[3], 0.3f);
    slChangeColorMap(nullptr, 5, 1, 2, 3); // the current map; alpha kept
    EXPECT_EQ(map[5].colorRef, 0x030201u);
    EXPECT_FLOAT_EQ(map[5].colour[3], 0.3f);
    EXPECT_EQ(slGetColorRef(5), 0x030201u);
    slColorMap(map); // derives again: alpha back to 1
    EXPECT_FLOAT_EQ(map[5].colour[3], 1.0f);
    slGetColor(5, rgba);
    EXPECT_FLOAT_EQ(rgba[2], 3.0f / 255.0f);

    tagColorMap* other = slCreateColorMap();
    slDestroyColorMap(other); // not current: the current map stays
    EXPECT_EQ(slGetColorRef(5), 0x030201u);
    slDestroyColorMap(map);
    // The test has destroyed the map itself; the null keeps TearDown from destroying it a second
    // time.
    map = nullptr;
    EXPECT_EQ(slGetColorRef(5), 0x4080FFu); // base table again
    qxpos n{0, 0, 1};
    EXPECT_EQ(slGlColor(0, &n), 0u);
}

TEST(ColourBright, FromNormalAndLight) {
    qxpos a{0, 0, 1}, b{0, 0, -1}, c{1, 0, 0};
    EXPECT_DOUBLE_EQ(slGetBright(&a, &b), 1.0);
    EXPECT_DOUBLE_EQ(slGetBright(&a, &c), 0.4);
}

struct ColourGl : OffscreenView {
    void SetUp() override {
        OffscreenView::SetUp();
        map = slCreateColorMap();
        slColorMap(map);
        ASSERT_EQ(slBeginDraw(view, 1), 1);
    }
    void TearDown() override {
        slEndDraw(view, 0);
        slColorMap(nullptr);
        slDestroyColorMap(map);
        OffscreenView::TearDown();
    }
    static std::array<float, 4> FrontDiffuse() {
        std::array<float, 4> c{};
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, c.data());
        return c;
    }
    tagColorMap* map = nullptr;
};

// With the depth test off a colour becomes GL's current colour, with it on the front material, so
// GL_DEPTH_TEST decides which state each check has to read.
TEST_F(ColourGl, SetColorPicksColourOrMaterialByDepthAndBlend) {
    glDisable(GL_DEPTH_TEST);
    slSetColor(2);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[2], 244.0f / 255.0f);

    glEnable(GL_DEPTH_TEST);
    slSetAlpha(3, 0.8f);
    slSetColor(3);
    EXPECT_FLOAT_EQ(FrontDiffuse()[0], 1.0f);
    EXPECT_FLOAT_EQ(FrontDiffuse()[3], 0.8f);
    glEnable(GL_BLEND);
    slSetColor(3);
    EXPECT_FLOAT_EQ(FrontDiffuse()[3], 0.52f);
    EXPECT_FLOAT_EQ(map[3].colour[3], 0.8f); // the entry keeps its alpha
    // The test has left blending on, yet a colour given without alpha reaches the material with
    // alpha 1.
    slSetColorRGB(0.1f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(FrontDiffuse()[2], 0.3f);
    EXPECT_FLOAT_EQ(FrontDiffuse()[3], 1.0f);
    slSetGlShadeColor(1, 40.0f);
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    EXPECT_EQ(shininess, 40.0f);
    glDisable(GL_DEPTH_TEST);
    slSetColorRGBA(0.5f, 0.25f, 1.0f, 0.5f);
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[3], 0.5f);
    slSetGlWireColor(25);
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_FLOAT_EQ(current[0], 1.0f);
    EXPECT_FLOAT_EQ(current[1], 0.0f);
}

TEST_F(ColourGl, SoftwareLightingMatchesTheEquation) {
    // One white directional light along +z, no ambient anywhere, no specular.
    glMatrixMode(GL_MODELVIEW);
    // GL transforms a light position by the modelview matrix in force when it is set, so the
    // identity keeps the light along +z. The fourth component 0 of the position makes it
    // directional.
    glLoadIdentity();
    const GLfloat zero[4] = {0, 0, 0, 1}, white[4] = {1, 1, 1, 1}, up[4] = {0, 0, 5, 0};
    const GLfloat noModelAmbient[4] = {0, 0, 0, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, up);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_AMBIENT, zero);
    glLightfv(GL_LIGHT0, GL_SPECULAR, zero);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, noModelAmbient);
    glEnable(GL_LIGHT0);
    glDisable(GL_LIGHT1);
    // Runs once the light state is complete, and again after the change below, before a software
    // colour is asked for.
    slGlLight();
    struct Case {
        qxpos normal;
        double brightness;
    };
    const Case cases[] = {{{0, 0, 1}, 1.0}, {{1, 0, 0}, 0.0}, {{0, 0, -1}, 0.0}, {{0, 0.6, 0.8}, 0.8}};
    for (const Case& c : cases) {
        qxpos n = c.normal;
        const unsigned long lit = slGlColor(8, &n); // 192, 246, 192
        // Cuts the fraction off: 192 at brightness 0.8 is 153.6 and gives 153. The checks allow
        // one step either way for float rounding.
        const auto expect = [&](int byte) {
            return static_cast<unsigned long>(byte / 255.0f * c.brightness * 255.0);
        };
        EXPECT_NEAR(double(lit & 0xFF), double(expect(192)), 1.0) << c.normal.y;
        EXPECT_NEAR(double((lit >> 8) & 0xFF), double(expect(246)), 1.0) << c.normal.y;
    }
    tagfloatpos colour{1.0f, 0.5f, 0.0f};
    qxpos n{0, 0, 1};
    // The green half is 0.5 x 255 = 127.5, cut to 127 rather than rounded up.
    EXPECT_EQ(slBassCompGlColor(&colour, &n), 255u | 127u << 8);

    // No enabled light: colour x light-model ambient + emission; a sum of exactly 1.0 gives 255.
    glDisable(GL_LIGHT0);
    const GLfloat half[4] = {0.5f, 1.0f, 0.25f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, half);
    slGlLight();
    tagfloatpos whiteColour{1.0f, 1.0f, 1.0f};
    EXPECT_EQ(slBassCompGlColor(&whiteColour, &n), 127u | 255u << 8 | 63u << 16);
}

} // namespace

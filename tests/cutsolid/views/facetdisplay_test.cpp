/*
 * Draws polygon meshes, triangle sets, boxes and cylinders into an offscreen view and judges them
 * by pixels read back, by GL state or by pick numbers. DisplayTest makes the default colour map
 * current and opens a draw bracket before each test, and Px and Py turn world points into pixels
 * of the 100-pixel image. They hold only for the default camera, so the test that changes the view
 * range counts pixels of one colour instead.
 */
#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include "cutsolid/views/glfixture.h"

namespace {

// A view with the default colour map current, inside a draw bracket on a black background.
struct DisplayTest : OffscreenView {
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
    // A square of side 2·half centred at (cx, cy) in the z = 0 plane, facing +z.
    static void AddSquare(SLfacet* mesh, double cx, double cy, double half, long colour) {
        qxpos v[4] = {{cx - half, cy - half, 0},
                      {cx + half, cy - half, 0},
                      {cx + half, cy + half, 0},
                      {cx - half, cy + half, 0}};
        qxpos n[1] = {{0, 0, 1}};
        ASSERT_EQ(slAddFacet(mesh, v, n, 4, colour, 0), 0);
    }
    // Window pixel of the world point (x, y, 0) on the default camera (100 pixels over 240 units).
    static int Px(double x) { return static_cast<int>(50 + x * 100.0 / 240.0); }
    // Rows count downwards from the top, hence the minus: y = 30 gives 50 - 12.5 = 37.5, cut to
    // row 37.
    static int Py(double y) { return static_cast<int>(50 - y * 100.0 / 240.0); }
    tagColorMap* map = nullptr;
};

TEST_F(DisplayTest, MeshPolygonsTakeTheirOwnColours) {
    SLfacet* mesh = slCreateFacet();
    AddSquare(mesh, -80, 0, 30, 5); // drawn last: list is newest first
    // The middle square repeats the colour of the one drawn before it and the last one changes it,
    // so both a kept and a switched colour are checked.
    AddSquare(mesh, 0, 0, 30, 3);
    AddSquare(mesh, 80, 0, 30, 3);
    ASSERT_EQ(slShowFacet(mesh, kSLshowFlatFill), 0);
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(80), Py(0)), 255, 240, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(0)), 255, 240, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(-80), Py(0)), 255, 128, 64));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(100)), 0, 0, 0));

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 1, 1);
    ASSERT_EQ(slShowFacet(mesh, kSLshowFlatFill | kSLshowKeepColour), 0);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(80), Py(0)), 255, 255, 255));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(-80), Py(0)), 255, 255, 255));
    slDestroyFacet(mesh);
}

TEST_F(DisplayTest, EmptyAndNullMeshes) {
    EXPECT_EQ(slShowFacet(nullptr, 1), -626);
    EXPECT_EQ(slBlendShowFacet(nullptr, 1), -1);
    SLfacet* mesh = slCreateFacet();
    // Lighting is switched on by hand as a marker: an empty mesh has to return 0 and leave it as
    // it was.
    glEnable(GL_LIGHTING);
    EXPECT_EQ(slShowFacet(mesh, kSLshowWire), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING)); // no render state was set
    slDestroyFacet(mesh);
}

TEST_F(DisplayTest, PickingNumbersPolygonsAndReturnsTheOneHit) {
    SLfacet* mesh = slCreateFacet();
    AddSquare(mesh, -60, 0, 25, 1);
    AddSquare(mesh, 60, 0, 25, 1);
    // SetUp's bracket is closed first, because each pick runs its own sequence from slBeginPick to
    // slEndDraw.
    slEndDraw(view, 0);
    auto pick = [&](int x, int y) {
        EXPECT_EQ(slBeginPick(view, x, y), 0);
        slShowFacet(mesh, kSLshowFlatFill | kSLshowPick);
        const int id = slEndPick(view);
        slEndDraw(view, 0);
        return id;
    };
    EXPECT_EQ(pick(Px(60), Py(0)), 1); // the head polygon
    EXPECT_EQ(pick(Px(-60), Py(0)), 2);
    EXPECT_EQ(pick(Px(0), Py(0)), 0);
    EXPECT_EQ(slGetFacetListFromID(mesh, 2), mesh->head->next);
    slDestroyFacet(mesh);
    // Opens a bracket again so that the slEndDraw in TearDown has one to close.
    ASSERT_EQ(slBeginDraw(view, 1), 1);
}

TEST_F(DisplayTest, BlendDisplayRestoresBlendingAndDepthWrites) {
    SLfacet* mesh = slCreateFacet();
    AddSquare(mesh, 0, 0, 30, 2);
    ASSERT_EQ(slBlendShowFacet(mesh, kSLshowShaded | kSLshowTranslucent), 0);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLint blendSource = 0;
    glGetIntegerv(GL_BLEND_SRC, &blendSource);
    EXPECT_EQ(blendSource, GL_ONE);
    // The translucent alpha stays in the map after the call, and in entry 0 although the mesh uses
    // colour 2. The map is therefore made current again below, which brings alpha back to 1 before
    // the plain display is checked.
    EXPECT_FLOAT_EQ(map[0].colour[3], 0.52f);
    // The plain display never sets the translucent alpha.
    slColorMap(map);
    ASSERT_EQ(slShowFacet(mesh, kSLshowShaded | kSLshowTranslucent), 0);
    EXPECT_FLOAT_EQ(map[0].colour[3], 1.0f);
    slDestroyFacet(mesh);
}

// A square of side 100 as two triangles that share the diagonal from a to c. The normal is stored
// as given and need not fit the plane; the caller destroys the set.
tagfacets* SquareSet(long colour, qxpos normal) {
    tagfacets* set = slCreateFacets(2);
    qxpos a{-50, -50, 0}, b{50, -50, 0}, c{50, 50, 0}, d{-50, 50, 0};
    slInputFposFacets(set, 0, &a, &b, &c, &normal, &normal, &normal, colour, 1);
    slInputFposFacets(set, 1, &a, &c, &d, &normal, &normal, &normal, colour, 1);
    return set;
}

TEST_F(DisplayTest, TriangleSetsFilledAndHiddenLine) {
    tagfacets* set = SquareSet(9, {0, 0, 1});
    slShowFacets(set, kSLshowFlatFill);
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(20), Py(-10)), 255, 200, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, 2, 2), 0, 0, 0));

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    slShowFacets(set, kSLshowHiddenLine);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(20), Py(-10)), 0, 0, 0)); // inside: only depth was written
    // The edge x = 50 falls at 70.8, so columns 69 and 70 are both searched, wherever the line
    // lands. Red is summed because colour 9 has full red and the background none.
    int edgeInk = 0;
    for (int y = 25; y < 75; ++y)
        edgeInk += At(rgb, 100, Px(50) - 1, y)[0] + At(rgb, 100, Px(50), y)[0];
    EXPECT_GT(edgeInk, 0);
    slShowFacets(nullptr, 1);
    slDestroyFacets(set);
}

TEST_F(DisplayTest, NormalsAreDrawnAsBlueLines) {
    // Normals along x lie in the image plane; along z they would point at the viewer and show no
    // length.
    tagfacets* set = SquareSet(1, {1, 0, 0});
    slSetViewRange(view, 60, 60, 60, -60, -60, -60); // 144 units over 100 pixels: 3 units ~ 2 pixels
    auto blueIn = [&](long start) {
        glClear(GL_COLOR_BUFFER_BIT);
        slShowFacetsNormal(set, start);
        const auto rgb = Frame();
        int blue = 0;
        for (std::size_t i = 0; i < rgb.size(); i += 3)
            blue += rgb[i + 2] == 255 && rgb[i] == 0;
        return blue;
    };
    EXPECT_EQ(blueIn(2), 0); // start equal to the count
    const int one = blueIn(0);
    EXPECT_GT(one, 0);
    // A negative start draws more than start 0 does, so it is not simply clamped to the first
    // triangle.
    EXPECT_GT(blueIn(-1), one);
    slDestroyFacets(set);
}

TEST_F(DisplayTest, BoxesAndCylinders) {
    slShowBox(100, 60, 40, 25, kSLshowFlatFill);
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(45), Py(25)), 255, 0, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(35)), 0, 0, 0));

    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(0, 1, 0);
    qxpos lo{-50, -50, -50}, hi{50, 50, 50};
    tagSLm4x4s shift;
    slM4x4pTransn(&shift, 20, 0, 0);
    // The shift moves the right edge from x = 50 to 70, pixel 79, and the scan below covers
    // columns 78 to 80. An unshifted box would have its edge at pixel 70, outside the scan.
    slShowAABB(&lo, &hi, 25, 0x102, &shift); // outlines in the caller's colour, moved 20 along x
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(20), Py(0)), 0, 0, 0));
    int green = 0;
    for (int x = Px(70) - 1; x <= Px(70) + 1; ++x)
        green += At(rgb, 100, x, 50)[1] == 255;
    EXPECT_GT(green, 0);
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1); // the matrix was popped
    slShowAABB(nullptr, &hi, 1, 0, nullptr);

    glClear(GL_COLOR_BUFFER_BIT);
    // The first two sizes act as diameters: x = 45 is beyond the top's radius of 30 but within the
    // base's 50, and x = 55 is outside both.
    slShowCylinder(100, 60, 30, 24, 2, kSLshowFlatFill);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(0), Py(0)), 30, 128, 244));
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(45), Py(0)), 30, 128, 244)); // the wider base shows around the top
    EXPECT_TRUE(IsColour(At(rgb, 100, Px(55), Py(0)), 0, 0, 0));
}

} // namespace

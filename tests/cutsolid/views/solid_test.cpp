#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slsolid.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "cutsolid/views/glfixture.h"

namespace {

int SurfaceCount(const tagSolid* s) {
    int n = 0;
    for (const tagSolidSurf* f = s->surfaces; f; f = f->next)
        ++n;
    return n;
}

tagMinMax3 Extent(const tagSolid* s) {
    tagMinMax3 box{DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (const tagSolidSurf* f = s->surfaces; f; f = f->next)
        for (int i = 0; i < f->count; ++i) {
            const double* v = f->vertices + 3 * i;
            box.xmin = std::min(box.xmin, v[0]), box.xmax = std::max(box.xmax, v[0]);
            box.ymin = std::min(box.ymin, v[1]), box.ymax = std::max(box.ymax, v[1]);
            box.zmin = std::min(box.zmin, v[2]), box.zmax = std::max(box.zmax, v[2]);
        }
    return box;
}

struct SolidTest : ::testing::Test {
    void SetUp() override { solid = slCreateSolid(); }
    void TearDown() override { slDestroySolid(solid); }
    tagSolid* solid = nullptr;
};

TEST_F(SolidTest, BoxTakesSizesInXZYOrder) {
    ASSERT_EQ(solid->divide, 48);
    ASSERT_EQ(slBuildSolidBox(solid, 10, 20, 30, 3, {1, 2, 3}), 0);
    EXPECT_EQ(SurfaceCount(solid), 6);
    const tagMinMax3 box = Extent(solid);
    EXPECT_DOUBLE_EQ(box.xmax - box.xmin, 10);
    EXPECT_DOUBLE_EQ(box.ymax - box.ymin, 30);
    EXPECT_DOUBLE_EQ(box.zmax - box.zmin, 20);
    EXPECT_DOUBLE_EQ(box.zmin, 3);
    // The last face built, z = 0 side with normal -z, heads the list.
    const tagSolidSurf* first = solid->surfaces;
    EXPECT_EQ(first->count, 4);
    EXPECT_EQ(first->colour, 3);
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(first->vertices[3 * i + 2], 3.0);
        EXPECT_DOUBLE_EQ(first->normals[3 * i + 2], -1.0);
    }
    tagSolid bad{nullptr, 48, 2};
    EXPECT_EQ(slBuildSolidBox(&bad, 1, 1, 1, 0, {0, 0, 0}), 0);
    EXPECT_EQ(bad.surfaces, nullptr);
    EXPECT_EQ(slBuildSolidBox(nullptr, 1, 1, 1, 0, {0, 0, 0}), 0);
}

// A negative size (a box measured from its far corner) gives the same box, every face wound about its
// normal and facing away from the box's centre: the display culls and lights it as the positive one.
TEST_F(SolidTest, BoxOfNegativeSizesFacesOutward) {
    struct Case {
        double sx, sz, sy;
    } cases[] = {{10, 20, 30}, {-10, 20, 30}, {10, -20, 30}, {10, 20, -30}, {-10, -20, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << " " << c.sz << " " << c.sy);
        tagSolid* box = slCreateSolid();
        ASSERT_EQ(slBuildSolidBox(box, c.sx, c.sz, c.sy, 1, {1, 2, 3}), 0);
        const tagMinMax3 e = Extent(box);
        EXPECT_DOUBLE_EQ(e.xmax - e.xmin, 10);
        EXPECT_DOUBLE_EQ(e.ymax - e.ymin, 30);
        EXPECT_DOUBLE_EQ(e.zmax - e.zmin, 20);
        const double centre[3] = {(e.xmin + e.xmax) / 2, (e.ymin + e.ymax) / 2, (e.zmin + e.zmax) / 2};
        for (const tagSolidSurf* f = box->surfaces; f; f = f->next) {
            ASSERT_EQ(f->count, 4);
            const double* v = f->vertices;
            const double* n = f->normals;
            const double a[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
            const double b[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
            const double w[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
            EXPECT_GT(w[0] * n[0] + w[1] * n[1] + w[2] * n[2], 0.0);
            double out = 0;
            for (int k = 0; k < 3; ++k)
                out += ((v[k] + v[6 + k]) / 2 - centre[k]) * n[k];
            EXPECT_GT(out, 0.0);
        }
        slDestroySolid(box);
    }
}

TEST_F(SolidTest, BarsAndConesHaveHorizontalSideNormalsAndTwoCaps) {
    ASSERT_EQ(slBuildSolidCone(solid, 20, 40, 10, 1, {5, 0, 0}), 0);
    EXPECT_EQ(SurfaceCount(solid), 50);
    const tagSolidSurf* bottom = solid->surfaces;
    const tagSolidSurf* top = bottom->next;
    EXPECT_EQ(bottom->count, 48);
    EXPECT_EQ(top->count, 48);
    EXPECT_DOUBLE_EQ(top->vertices[2], 10.0);
    EXPECT_DOUBLE_EQ(top->vertices[0], 15.0); // T(0) = origin + (d1/2, 0, h)
    EXPECT_DOUBLE_EQ(bottom->vertices[2], 0.0);
    EXPECT_DOUBLE_EQ(bottom->normals[2], -1.0);
    // The bottom cap runs B(47) .. B(0): its last vertex is B(0) = origin + (d2/2, 0, 0).
    EXPECT_DOUBLE_EQ(bottom->vertices[3 * 47], 25.0);
    for (const tagSolidSurf* side = top->next; side; side = side->next) {
        ASSERT_EQ(side->count, 4);
        EXPECT_EQ(side->normals[2], 0.0);
        EXPECT_NEAR(std::hypot(side->normals[0], side->normals[1]), 1.0, 1e-12);
    }
    // The first side quad built (last in the list) faces half a step past +x.
    const tagSolidSurf* last = solid->surfaces;
    while (last->next)
        last = last->next;
    EXPECT_NEAR(std::atan2(last->normals[1], last->normals[0]), M_PI / 48, 1e-12);

    tagSolid* bar = slCreateSolid();
    slSetDivideCntSolid(bar, 6);
    ASSERT_EQ(slBuildSolidBar(bar, 10, 5, 2, {0, 0, 0}), 0);
    EXPECT_EQ(SurfaceCount(bar), 8);
    slDestroySolid(bar);
    EXPECT_EQ(slBuildSolidPrism(solid, 1, 1, 0, 0, 0, {0, 0, 0}), -1);
    EXPECT_EQ(slBuildSolidBar(nullptr, 1, 1, 0, {0, 0, 0}), -1);
}

// A side count whose working arrays no vector can hold (a count read from a damaged file) is out of
// memory, not an exception out of the builder; the solid keeps what it had.
TEST_F(SolidTest, SideCountBeyondAnyArrayIsOutOfMemory) {
    ASSERT_EQ(slBuildSolidBox(solid, 1, 1, 1, 0, {0, 0, 0}), 0);
    for (long n : {LONG_MAX, LONG_MAX / 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(slBuildSolidPrism(solid, 10, 5, n, 0, 1, {0, 0, 0}), -6);
        EXPECT_EQ(slBuildSolidPyramid(solid, 10, 5, 5, n, 0, 1, {0, 0, 0}), -6);
        EXPECT_EQ(SurfaceCount(solid), 6);
    }
}

// A negative height puts the first diameter's level below the origin, and a negative diameter is the
// same circle: the solid lies between the two levels and every face, caps included, is wound about its
// normal and faces away from the solid's axis or middle level, as for positive sizes.
TEST_F(SolidTest, SolidsOfRevolutionOfNegativeSizesFaceOutward) {
    struct Case {
        const char* name;
        long (*build)(tagSolid*, double h, double d1, double d2);
        double d1, d2;
    } cases[] = {
        {"bar", [](tagSolid* s, double h, double d, double) { return slBuildSolidBar(s, d, h, 1, {3, 4, 5}); }, 20,
         20},
        {"cone", [](tagSolid* s, double h, double d1, double d2) { return slBuildSolidCone(s, d1, d2, h, 1, {3, 4, 5}); },
         10, 30},
        {"prism", [](tagSolid* s, double h, double d, double) { return slBuildSolidPrism(s, d, h, 6, 30, 1, {3, 4, 5}); },
         20, 20},
        {"pyramid",
         [](tagSolid* s, double h, double d1, double d2) { return slBuildSolidPyramid(s, d1, d2, h, 5, 0, 1, {3, 4, 5}); },
         30, 10},
    };
    const struct {
        double h, top, bottom; // height and the signs of the two diameters
    } sizes[] = {{8, 1, 1}, {-8, 1, 1}, {8, -1, -1}, {-8, -1, -1}, {8, 1, -1}, {-8, -1, 1}};
    for (const Case& c : cases)
        for (const auto& z : sizes) {
            const double h = z.h;
            SCOPED_TRACE(testing::Message() << c.name << " h " << h << " signs " << z.top << " " << z.bottom);
            tagSolid* s = slCreateSolid();
            ASSERT_EQ(c.build(s, h, z.top * c.d1, z.bottom * c.d2), 0);
            const tagMinMax3 e = Extent(s);
            EXPECT_DOUBLE_EQ(e.zmin, std::min(5.0, 5.0 + h));
            EXPECT_DOUBLE_EQ(e.zmax, std::max(5.0, 5.0 + h));
            const double zmid = 5.0 + h / 2;
            // Newell's normal of each polygon as wound, and its centre; a cap's centre lies on the axis.
            struct Face {
                const tagSolidSurf* f;
                double w[3], m[3];
            };
            std::vector<Face> faces;
            double axis[2] = {0, 0};
            for (const tagSolidSurf* f = s->surfaces; f; f = f->next) {
                Face face{f, {0, 0, 0}, {0, 0, 0}};
                for (int i = 0; i < f->count; ++i) {
                    const double* a = f->vertices + 3 * i;
                    const double* b = f->vertices + 3 * ((i + 1) % f->count);
                    face.w[0] += (a[1] - b[1]) * (a[2] + b[2]);
                    face.w[1] += (a[2] - b[2]) * (a[0] + b[0]);
                    face.w[2] += (a[0] - b[0]) * (a[1] + b[1]);
                    for (int k = 0; k < 3; ++k)
                        face.m[k] += a[k] / f->count;
                }
                if (f->normals[2] != 0.0) axis[0] = face.m[0], axis[1] = face.m[1];
                faces.push_back(face);
            }
            int caps = 0;
            for (const Face& face : faces) {
                const double* n = face.f->normals;
                EXPECT_GT(face.w[0] * n[0] + face.w[1] * n[1] + face.w[2] * n[2], 0.0);
                if (n[2] == 0.0) {
                    // Every corner of a side lies out from the axis the way its normal points.
                    for (int i = 0; i < face.f->count; ++i) {
                        const double* v = face.f->vertices + 3 * i;
                        EXPECT_GT(n[0] * (v[0] - axis[0]) + n[1] * (v[1] - axis[1]), 0.0);
                    }
                    continue;
                }
                ++caps;
                EXPECT_GT((face.m[2] - zmid) * n[2], 0.0);
                // The cap at origin + h has the first diameter, the one at the origin the second.
                const double d = std::fabs(face.m[2] - 5.0) < 1e-9 ? c.d2 : c.d1;
                EXPECT_NEAR(std::hypot(face.f->vertices[0] - face.m[0], face.f->vertices[1] - face.m[1]), d / 2,
                            1e-9);
            }
            EXPECT_EQ(caps, 2);
            slDestroySolid(s);
        }
}

TEST_F(SolidTest, TurnedSolidsRotateCounterClockwiseAboutTheOrigin) {
    const double r = 10.0;
    ASSERT_EQ(slBuildSolidPrism(solid, 2 * r, 5, 4, 45, 1, {0, 0, 0}), 0);
    const tagMinMax3 box = Extent(solid); // sides parallel to the axes
    EXPECT_NEAR(box.xmax, r * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(box.ymin, -r * std::sqrt(0.5), 1e-9);

    tagSolid* pyramid = slCreateSolid();
    ASSERT_EQ(slBuildSolidPyramid(pyramid, 0, 2 * r, 5, 3, 90, 1, {0, 0, 0}), 0);
    // The bottom cap ends with B(0), first at (r, 0, 0): a quarter turn counter-clockwise puts it on +y.
    const double* b0 = pyramid->surfaces->vertices + 3 * 2;
    EXPECT_NEAR(b0[0], 0.0, 1e-9);
    EXPECT_NEAR(b0[1], r, 1e-9);
    slDestroySolid(pyramid);
}

TEST_F(SolidTest, MatrixMovesVerticesAndTurnsNormals) {
    qxpos v[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, n[3] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    EXPECT_EQ(slAddSurfSolid(nullptr, 3, v, n, 0), -1);
    EXPECT_EQ(slAddSurfSolid(solid, 3, nullptr, n, 0), -1);
    ASSERT_EQ(slAddSurfSolid(solid, 3, v, n, 7), 0);
    tagSLm4x4s m;
    slM4x4pTransn(&m, 5, 6, 7);
    ASSERT_EQ(slMultiM4x4Solid(solid, &m), 0);
    EXPECT_DOUBLE_EQ(solid->surfaces->vertices[3], 6.0);
    EXPECT_DOUBLE_EQ(solid->surfaces->vertices[5], 7.0);
    EXPECT_DOUBLE_EQ(solid->surfaces->normals[0], 1.0); // translation leaves normals
    EXPECT_DOUBLE_EQ(solid->surfaces->normals[1], 0.0);
    EXPECT_EQ(slMultiM4x4Solid(solid, nullptr), -1);
    solid->vertexSize = 2;
    EXPECT_EQ(slMultiM4x4Solid(solid, &m), -1);
    EXPECT_EQ(slAddSurfSolid(solid, 3, v, n, 0), -1);
    solid->vertexSize = 3;
}

TEST(Polygon4, FormNormals) {
    tagSLpolygon4* list = slCreatePolygon4();
    ASSERT_EQ(slResetPolygon4(list, 2), 0);
    struct Case {
        float v[4][3];
        long keepFlat;
        float normal[3];
    };
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0, {0, 0, 1}},         // counter-clockwise from +z
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 0, {0, 0, -1}},        // clockwise
        {{{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}}, 0, {-1, 0, 0}},        // (0, 0, 2) x (0, 2, 2)
        {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, 0, {0, 0, 1}},         // collinear first three
        {{{0, 0, 0}, {0.01f, 0, 0}, {0, 0.01f, 0}, {0, 1, 0}}, 0, {0, 0, 1}}, // area 5e-5: too small
        {{{0, 0, 0}, {0, 0, 2}, {0, 2, 2}, {0, 2, 0}}, 1, {0, 0, -1}},        // kept flat
    };
    for (const Case& c : cases) {
        tagSLpoly4form form{};
        std::copy(&c.v[0][0], &c.v[0][0] + 12, &form.vertex[0][0]);
        ASSERT_EQ(slSetFormPolygon4(list, 1, &form, 300, c.keepFlat), 0);
        for (int k = 0; k < 3; ++k) {
            EXPECT_FLOAT_EQ(list->quads[1].normal[k], c.normal[k]) << k;
            EXPECT_FLOAT_EQ(form.normal[k], c.normal[k]);
        }
        EXPECT_EQ(list->quads[1].colour, 300);
        EXPECT_EQ(list->quads[1].vertex[2][1], c.v[2][1]);
    }
    tagSLpoly4form form{};
    EXPECT_EQ(slSetFormPolygon4(list, 2, &form, 0, 0), -1);
    EXPECT_EQ(slSetFormPolygon4(list, -1, &form, 0, 0), -1);
    EXPECT_EQ(slSetFormPolygon4(list, 0, nullptr, 0, 0), -1);
    EXPECT_EQ(slSetFormPolygon4(nullptr, 0, &form, 0, 0), -1);
    EXPECT_EQ(slResetPolygon4(nullptr, 3), 0);
    EXPECT_EQ(slDestroyPolygon4(list), nullptr);
}

struct SolidDisplay : OffscreenView {
    void SetUp() override {
        OffscreenView::SetUp();
        ASSERT_EQ(slBeginDraw(view, 1), 1);
    }
    void TearDown() override {
        slEndDraw(view, 0);
        OffscreenView::TearDown();
    }
};

TEST_F(SolidDisplay, QuadsAreDrawnLitAndLeaveBlendingAsFound) {
    tagSLpolygon4* list = slCreatePolygon4();
    ASSERT_EQ(slResetPolygon4(list, 1), 0);
    tagSLpoly4form form{{{-40, -40, 0}, {40, -40, 0}, {40, 40, 0}, {-40, 40, 0}}, {}};
    ASSERT_EQ(slSetFormPolygon4(list, 0, &form, 25, 0), 0); // red; no map current: the default map
    for (bool blend : {false, true}) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        blend ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        ASSERT_EQ(slShowPolygon4(list, 0), 0);
        EXPECT_EQ(glIsEnabled(GL_BLEND), blend);
        EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
        if (blend) {
            GLint source = 0;
            glGetIntegerv(GL_BLEND_SRC, &source);
            EXPECT_EQ(source, GL_SRC_ALPHA);
        }
        const auto rgb = Frame();
        const std::uint8_t* centre = At(rgb, 100, 50, 50);
        EXPECT_GT(centre[0], 100) << blend;
        EXPECT_GT(centre[0], centre[1] + 80); // red, with at most a specular tint
        EXPECT_TRUE(IsColour(At(rgb, 100, 3, 3), 0, 0, 0));
    }
    glDisable(GL_BLEND);
    EXPECT_EQ(slShowPolygon4(nullptr, 0), -1);
    slDestroyPolygon4(list);
}

TEST_F(SolidDisplay, SolidsDrawTheirSurfacesInTheirColours) {
    tagColorMap* map = slCreateColorMap();
    slColorMap(map);
    tagSolid* solid = slCreateSolid();
    slBuildSolidBox(solid, 100, 40, 100, 1, {-50, -50, -20});
    ASSERT_EQ(slShowSolid(solid, 0x2000 | 0x20), 0);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    auto rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, 50, 50), 0, 217, 0));
    EXPECT_TRUE(IsColour(At(rgb, 100, 2, 2), 0, 0, 0));
    glColor3f(1, 1, 1);
    ASSERT_EQ(slShowSolid(solid, 0x2000 | 0x100), 0);
    rgb = Frame();
    EXPECT_TRUE(IsColour(At(rgb, 100, 50, 50), 255, 255, 255));
    EXPECT_EQ(slShowSolid(nullptr, 0), -1);
    slDestroySolid(solid);
    slColorMap(nullptr);
    slDestroyColorMap(map);
}

// The surfaces hold three doubles per vertex whatever the record says; a solid that claims another vertex
// size is refused rather than drawn by reading its arrays with the wrong stride.
TEST_F(SolidDisplay, SolidsOfAnotherVertexSizeAreRefusedAndNotDrawn) {
    tagSolid* solid = slCreateSolid();
    slBuildSolidBox(solid, 100, 40, 100, 1, {-50, -50, -20});
    for (int32_t size : {2, 4, 0}) {
        SCOPED_TRACE(size);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor3f(1, 1, 1);
        solid->vertexSize = size;
        EXPECT_EQ(slShowSolid(solid, 0x2000 | 0x100), -1);
        const auto rgb = Frame();
        EXPECT_TRUE(IsColour(At(rgb, 100, 50, 50), 0, 0, 0));
    }
    solid->vertexSize = 3;
    slDestroySolid(solid);
}

} // namespace

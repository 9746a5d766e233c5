// B-rep drawing seen through GL selection: facet names when shaded, edge names in wire mode, and only the
// crease and outline edges in outline mode.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <set>
#include <vector>

#include "brepfixtures.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slview.h"
#include "platform/GlSurface.h"
#include "tests/cutsolid/collision/alloc_failure.h"

namespace {

struct BrepDisplay : ::testing::Test {
    void SetUp() override {
        surface = platform::GlCreateOffscreenSurface(64, 64);
        ASSERT_NE(surface, nullptr) << "no offscreen GL available";
        view = slCreateView();
        ASSERT_EQ(slBuildView(view, surface, ""), 0);
        ASSERT_TRUE(slMakeCurrentView(view));
        glViewport(0, 0, 64, 64);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-20, 20, -20, 20, -100, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glRotated(25, 1, 0, 0);
        glRotated(35, 0, 1, 0);
        glDisable(GL_CULL_FACE);
        breptest::AddBox(mesh, {-5, -5, -5}, {5, 5, 5});
        ASSERT_EQ(slCnvFacetToBrep(box, mesh), 0);
    }
    void TearDown() override {
        slDestroyView(view);
        platform::GlDestroySurface(surface);
    }

    // With `starved` the drawing's first allocation fails.
    std::set<GLuint> Names(long flags, bool starved = false) {
        std::vector<GLuint> buffer(1 << 16);
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        long rc = -1;
        if (starved) allocfail::FailOnThisThreadAfter(0);
        EXPECT_NO_THROW(rc = slShowBrep(flags, box)) << std::hex << flags;
        allocfail::CancelOnThisThread();
        EXPECT_EQ(rc, 0);
        const GLint hits = glRenderMode(GL_RENDER);
        std::set<GLuint> names;
        size_t at = 0;
        for (GLint h = 0; h < hits; ++h) {
            for (GLuint i = 0; i < buffer[at]; ++i)
                names.insert(buffer[at + 3 + i]);
            at += 3 + buffer[at];
        }
        return names;
    }

    platform::GlSurface* surface = nullptr;
    SLview* view = nullptr;
    breptest::Mesh mesh;
    breptest::Solid box;
};

TEST_F(BrepDisplay, NamesOfFacetsAndEdges) {
    const std::set<GLuint> facets = Names(0x10000001);
    EXPECT_EQ(facets.size(), static_cast<size_t>(box->fcnt));
    const std::set<GLuint> edges = Names(0x10000000);
    EXPECT_EQ(edges.size(), static_cast<size_t>(box->wcnt));
    // Outline mode leaves out the diagonals that split the faces: the box's twelve creases remain.
    const std::set<GLuint> outline = Names(0x10000040);
    EXPECT_EQ(outline.size(), 12u);
    for (GLuint e : outline) {
        const tagBrepWels& w = box->wtbl[e];
        const qxpos a = box->vtbl[w.vrtx[0]].pos, b = box->vtbl[w.vrtx[1]].pos;
        const int differ = (a.x != b.x) + (a.y != b.y) + (a.z != b.z);
        EXPECT_EQ(differ, 1) << e;
    }
    // Drawing needs no memory of its own: with none to be had every mode draws the same edges.
    for (const long flags : {0x10000000L, 0x10000040L, 0x100000a0L}) {
        EXPECT_EQ(Names(flags, true), Names(flags)) << std::hex << flags;
    }
    // Records out of use are not drawn.
    box->ftbl[3].mark = 0;
    EXPECT_EQ(Names(0x10000001).count(3), 0u);
    EXPECT_EQ(slShowBrep(1, nullptr), -1);
}

} // namespace

// Display of polygon meshes and triangle sets in immediate mode and with client vertex arrays.
#include "cutsolid/slfacetdisplay.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"

#include <GL/gl.h>

namespace {

// Draws polygon meshes one polygon at a time and triangle sets block by block, with the same flag
// bits steering both. Control runs from a null check through slRender for the base state and the
// colour, then an optional depth-only pass for hidden lines, and last the visible pass. The colour
// follows slRender in every path. Meshes can also be drawn for picking or blended, and blending
// needs both the flag and slBlendShowFacet as the entry point.
bool HiddenLine(long flags) {
    return (flags & kSLshowHiddenLine) == kSLshowHiddenLine;
}

// The first pack record speaks for the whole polygon; a polygon with no vertices or no pack counts
// as colour 0.
int ColourOf(const tagfacetlist* poly) {
    return poly->count > 0 && poly->pack ? poly->pack[0].color : 0;
}

void DrawPolygon(const tagfacetlist* poly) {
    glBegin(GL_POLYGON);
    for (int i = 0; i < poly->count; ++i) {
        const tagfacetpack& p = poly->pack[i];
        // Normals are stored as integers scaled by 127, so 127 becomes 1.0. The normal has to come
        // before its vertex, because glVertex takes the normal current at that moment.
        glNormal3f(p.nx / 127.0f, p.ny / 127.0f, p.nz / 127.0f);
        glVertex3f(static_cast<float>(poly->vtx[i].x), static_cast<float>(poly->vtx[i].y),
                   static_cast<float>(poly->vtx[i].z));
    }
    glEnd();
}

// The depth-only pass of hidden-line display, pushed back by a polygon offset so that the outlines drawn
// afterwards win the depth test; then the outline state.
template <typename DrawAll> void HiddenLinePass(DrawAll drawAll, int colour) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The factor 3 grows with the polygon's depth slope, so steep faces are pushed back further
    // than faces turned to the viewer; the 1 adds a small constant step.
    glPolygonOffset(3.0f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // With colour writes off the fill reaches just the depth buffer. They must be on again before
    // the outlines, or nothing would appear.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawAll();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    slRender(2);
    slSetColor(colour);
    glEnable(GL_DEPTH_TEST);
}

// An empty mesh returns 0 before any GL state is touched.
long ShowMesh(const SLfacet* mesh, long flags, bool translucentAllowed) {
    if (!mesh->head) return 0;
    const bool translucent = translucentAllowed && (flags & kSLshowTranslucent);
    const bool keepColour = flags & kSLshowKeepColour;
    const bool picking = flags & kSLshowPick;
    slRender(flags);
    if (translucent) slSetAlpha(0, 0.52f);
    // Remembers the last colour set so that runs of one colour cost one call: polygons coloured 5,
    // 5, 7 call slSetColor for 5 here and for 7 in the loop.
    int current = ColourOf(mesh->head);
    if (!keepColour) slSetColor(current);
    if (HiddenLine(flags))
        HiddenLinePass(
            [&] {
                for (const tagfacetlist* p = mesh->head; p; p = p->next)
                    DrawPolygon(p);
            },
            current);
    if (translucent) {
        glEnable(GL_BLEND);
        // Depth writes stop while blending, so a translucent polygon does not hide another one
        // drawn after it.
        glDepthMask(GL_FALSE);
        glBlendFunc(GL_SRC_ALPHA, GL_DST_ALPHA);
    }
    // Must run before the loop, which loads p->id as the selection name.
    if (picking) slNumberingFacetList(mesh);
    for (const tagfacetlist* p = mesh->head; p; p = p->next) {
        if (picking) {
            // glLoadName replaces the top of the name stack and is not allowed between glBegin and
            // glEnd, so it comes before DrawPolygon. The caller must already have pushed a name.
            glLoadName(static_cast<GLuint>(p->id));
        } else if (!keepColour && ColourOf(p) != current) {
            current = ColourOf(p);
            slSetColor(current);
        }
        DrawPolygon(p);
    }
    if (translucent) {
        glDepthMask(GL_TRUE);
        glBlendFunc(GL_ONE, GL_ZERO);
        glDisable(GL_BLEND);
    }
    return 0;
}

// order maps a triangle number to its storage place, which splits into a block and an offset of
// nine doubles per triangle. Place kFacetsBlockTriangles + 2 is block 1, offset 18.
const double* TriangleVertices(const tagfacets* set, int32_t i) {
    const int32_t p = set->order[i];
    return set->vtxBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
}

const float* TriangleNormals(const tagfacets* set, int32_t i) {
    const int32_t p = set->order[i];
    return set->nrmBlocks[p / kFacetsBlockTriangles] + 9 * (p % kFacetsBlockTriangles);
}

} // namespace

long slShowFacet(const SLfacet* mesh, long flags) {
    if (!mesh) return -626;
    return ShowMesh(mesh, flags, false);
}

long slBlendShowFacet(const SLfacet* mesh, long flags) {
    if (!mesh) return -1;
    return ShowMesh(mesh, flags, true);
}

void slShowFacets(const tagfacets* set, long flags) {
    if (!set) return;
    slRender(flags);
    if (set->triCount <= 0 || !set->colors) return;
    // The first colour serves for the whole set.
    const int colour = set->colors[0];
    if (!(flags & kSLshowKeepColour)) slSetColor(colour);
    if (HiddenLine(flags))
        HiddenLinePass(
            [&] {
                for (int32_t i = 0; i < set->triCount; ++i) {
                    const double* v = TriangleVertices(set, i);
                    glBegin(GL_POLYGON);
                    glVertex3dv(v);
                    glVertex3dv(v + 3);
                    glVertex3dv(v + 6);
                    glEnd();
                }
            },
            colour);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (int32_t b = 0; b < set->blockCount; ++b) {
        glVertexPointer(3, GL_DOUBLE, 0, set->vtxBlocks[b]);
        glNormalPointer(GL_FLOAT, 0, set->nrmBlocks[b]);
        // Whole blocks are drawn in storage order, without going through order. blockSizes counts
        // coordinates, so one triangle with 9 gives 3 vertices.
        glDrawArrays(GL_TRIANGLES, 0, set->blockSizes[b] / 3);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void slShowFacetsNormal(const tagfacets* set, long start) {
    if (!set || start >= set->triCount) return;
    slRender(2);
    // A negative start draws the normals of all triangles; otherwise just the triangle with that
    // number is drawn.
    const int32_t first = start >= 0 ? static_cast<int32_t>(start) : 0;
    const int32_t last = start >= 0 ? first + 1 : set->triCount;
    for (int32_t i = first; i < last; ++i) {
        const double* v = TriangleVertices(set, i);
        const float* n = TriangleNormals(set, i);
        glColor3ub(0, 0, 255);
        glBegin(GL_LINES);
        for (int k = 0; k < 3; ++k) {
            glVertex3dv(v + 3 * k);
            glVertex3d(v[3 * k] + 3.0 * n[3 * k], v[3 * k + 1] + 3.0 * n[3 * k + 1],
                       v[3 * k + 2] + 3.0 * n[3 * k + 2]);
        }
        glEnd();
    }
}

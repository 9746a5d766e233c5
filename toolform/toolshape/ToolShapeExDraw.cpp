// Drawing of revolved tool solids into the caller's GL context: the mesh and sections (of the define
// shape where there is one), the swept volumes in the move's world placement, and inspection views
// of the cut and sweep builders.
#include <GL/gl.h>

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slview.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

// Mode bit 0x100 keeps the colour just set instead of the facets' own.
constexpr long kShaded = 257;
// Both modes carry 0x100 and differ only in the low bits: 257 is 0x100 + 1, 258 is 0x100 + 2. The
// colour must therefore be set before the facets are shown.
constexpr long kWire = 258;

// Scope guard for the world placement: the matrix is pushed on entry and popped on every way out
// of the block. It multiplies onto the current matrix, so two nested guards would apply the
// placement twice. Only the matrix is saved; colour and line width stay as last set. Copying is
// deleted because a copy would pop a second time.
class InWorld {
public:
    explicit InWorld(const tagSLm4x4s& m) {
        glPushMatrix();
        // OpenGL reads the sixteen doubles column by column, so m[3][0] to m[3][2] act as the
        // translation.
        glMultMatrixd(&m.m[0][0]);
    }
    ~InWorld() { glPopMatrix(); }
    InWorld(const InWorld&) = delete;
    InWorld& operator=(const InWorld&) = delete;
};

// Emits bare vertices, so it must run between glBegin and glEnd. With facingOnly, vertices without
// attribute bit 0x2 are left out.
void Points(const std::vector<ToolVertex>& v, bool facingOnly) {
    for (const ToolVertex& t : v)
        if (!facingOnly || (t.attr & 0x2)) glVertex3d(t.pos.x, t.pos.y, t.pos.z);
}

} // namespace

// Follows the chain of define shapes to its last member, or stays at this shape when there is
// none. Only this shape's hidedefshape is asked; the flags of the shapes further down play no
// part.
const CQxlToolShapeEx& CQxlToolShapeEx::Shown() const {
    const CQxlToolShapeEx* s = this;
    while (!hidedefshape && s->defineshape)
        s = s->defineshape;
    return *s;
}

void CQxlToolShapeEx::DrawFacetCore(const tagfacets* set, const float rgba[4], bool shaded) {
    if (set == nullptr) return;
    const long mode = shaded ? kShaded : kWire;
    slRender(mode);
    slSetColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    slShowFacets(set, mode);
}

// Sets no colour and no placement: the mesh appears in the current colour under the current
// matrix. The overload below sets the colour first and then comes here.
void CQxlToolShapeEx::DrawFacet(bool shaded) const {
    const tagfacets* mesh = Shown().facet;
    if (!mesh) return;
    const long mode = shaded ? kShaded : kWire;
    slRender(mode);
    slShowFacets(mesh, mode);
}

void CQxlToolShapeEx::DrawFacet(const float rgba[4], bool shaded) const {
    slSetColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    DrawFacet(shaded);
}

// Because the index is unsigned, a caller's -1 arrives as a huge number and is rejected by the
// same test as an index past the end.
void CQxlToolShapeEx::DrawSection(unsigned long index) const {
    if (index < static_cast<unsigned long>(CIRCLEDIVIDE)) DrawLineCore(Shown().component[index]);
}

void CQxlToolShapeEx::DrawConvexSection(unsigned long index) const {
    if (index < static_cast<unsigned long>(CIRCLEDIVIDE)) DrawLineCore(Shown().convexcomponent[index]);
}

void CQxlToolShapeEx::DrawConvexSectionComponent() const {
    for (const auto& section : Shown().convexcomponent) {
        DrawLineCore(section);
        DrawToolVertexArrayNrms(section);
    }
}

// The loop joins the last vertex to the first, so sections need no repeated end point. Colour,
// line width and matrix are the caller's.
void CQxlToolShapeEx::DrawLineCore(const std::vector<ToolVertex>& vertices) {
    glBegin(GL_LINE_LOOP);
    for (const ToolVertex& v : vertices)
        glVertex3d(v.pos.x, v.pos.y, v.pos.z);
    glEnd();
}

// Adds no placement of its own; DrawVolumeFacet and DrawDebugFacet open the world matrix before
// calling it.
void CQxlToolShapeEx::DrawFrontVolumeFacet(bool shaded) const {
    DrawFacetCore(frontvolume, frontcolor, shaded);
}

void CQxlToolShapeEx::DrawBackVolumeFacet(bool shaded) const {
    DrawFacetCore(backvolume, backcolor, shaded);
}

void CQxlToolShapeEx::DrawVolumeFacet(long flags, bool shaded) const {
    InWorld world(matrixtowcs);
    if (flags & 0x100) DrawFrontVolumeFacet(shaded);
    if (flags & 0x200) DrawBackVolumeFacet(shaded);
}

// The low bits choose what is drawn and the sign chooses how: 0x101 gives mesh and front volume
// shaded, while -1 has all bits set and draws everything in wire except the end tool.
void CQxlToolShapeEx::DrawDebugFacet(long flags) const {
    InWorld world(matrixtowcs);
    const bool shaded = flags >= 0;
    if (flags & 0x1) DrawFacetCore(Shown().facet, facetcolor, shaded);
    if (flags & 0x2) {
        // The tool at the end of the move, always shaded.
        glPushMatrix();
        // This multiplies after the world matrix, so vertices are shifted first and then placed:
        // diffmove counts along the tool's own axes, not the world's.
        glTranslated(diffmove.x, diffmove.y, diffmove.z);
        DrawFacetCore(Shown().facet, endfacetcolor, true);
        glPopMatrix();
    }
    if (flags & 0x100) DrawFrontVolumeFacet(shaded);
    if (flags & 0x200) DrawBackVolumeFacet(shaded);
}

// Bits 0x2 and 0x4 choose the halves; bit 0x1 only filters their points, so passed alone it draws
// nothing. The points come from this shape itself, not from its define shape.
void CQxlToolShapeEx::DrawComponent(long flags) const {
    InWorld world(matrixtowcs);
    slSetColorRGB(pointcolor[0], pointcolor[1], pointcolor[2]);
    const bool facingOnly = (flags & 0x1) != 0;
    glBegin(GL_POINTS);
    // Each half with both of its boundary sections.
    if (flags & 0x2)
        for (size_t k = 0; k <= static_cast<size_t>(CIRCLEDIVIDEHALF); ++k)
            Points(component[k], facingOnly);
    if (flags & 0x4) {
        // With 36 sections and a half of 18, say, the first half takes sections 0 to 18 and this
        // one 18 to 35, then section 0 again, since the circle closes there.
        for (size_t k = CIRCLEDIVIDEHALF; k < static_cast<size_t>(CIRCLEDIVIDE); ++k)
            Points(component[k], facingOnly);
        Points(component[0], facingOnly);
    }
    glEnd();
}

void CQxlToolShapeEx::DrawSpecSectionYZ(const std::vector<ToolVertex>& vertices, const float rgba[4]) const {
    InWorld world(matrixtowcs);
    slSetColorRGB(1, 1, 0);
    glBegin(GL_POINTS);
    Points(vertices, false);
    glEnd();
    slSetColorRGBA(rgba[0], rgba[1], rgba[2], rgba[3]);
    DrawLineCore(vertices);
}

// Draws both normals of each vertex, nrm[0] blue and nrm[1] red, three times their length: a
// normal (0, 0, 1) at (10, 0, 5) ends at (10, 0, 8). It opens the world placement itself, so call
// it outside any other.
void CQxlToolShapeEx::DrawToolVertexArrayNrms(const std::vector<ToolVertex>& vertices) const {
    InWorld world(matrixtowcs);
    glBegin(GL_LINES);
    for (const ToolVertex& v : vertices) {
        slSetColorRGB(0, 0, 1);
        glVertex3d(v.pos.x, v.pos.y, v.pos.z);
        glVertex3d(v.pos.x + 3 * v.nrm[0].x, v.pos.y + 3 * v.nrm[0].y, v.pos.z + 3 * v.nrm[0].z);
        slSetColorRGB(1, 0, 0);
        glVertex3d(v.pos.x, v.pos.y, v.pos.z);
        glVertex3d(v.pos.x + 3 * v.nrm[1].x, v.pos.y + 3 * v.nrm[1].y, v.pos.z + 3 * v.nrm[1].z);
    }
    glEnd();
}

void CQxlToolShapeEx::DrawSectionComponent() const {
    InWorld world(matrixtowcs);
    slSetColorRGB(0, 1, 0);
    for (const ToolVertexArray& cut : sweptsectioncomponent)
        DrawLineCore(cut);
}

void CQxlToolShapeEx::DrawSweptSectionPair() const {
    // The pair needs a section after pairindex: with 5 sections, 0 to 3 are valid. Adding 1 on the
    // left, instead of subtracting from size(), keeps an empty list from wrapping round.
    if (pairindex < 0 || static_cast<size_t>(pairindex) + 1 >= sweptsectioncomponent.size()) return;
    InWorld world(matrixtowcs);
    glLineWidth(3.0f);
    slSetColorRGB(1, 0, 0);
    DrawLineCore(sweptsectioncomponent[static_cast<size_t>(pairindex)]);
    slSetColorRGB(0, 0, 1);
    DrawLineCore(sweptsectioncomponent[static_cast<size_t>(pairindex) + 1]);
}

// Flags choose the parts, except the swept pair at the end, which depends on pairindex alone.
void CQxlToolShapeEx::DrawLine(long flags) const {
    if (flags & 0x20000) {
        DrawSpecSectionYZ(specsection, speccolor);
        DrawToolVertexArrayNrms(specsection);
    }
    if (flags & 0x40000) {
        DrawSpecSectionYZ(convexspecsection, convexspeccolor);
        DrawToolVertexArrayNrms(convexspecsection);
    }
    if (flags & 0x80000) {
        DrawSpecSectionYZ(sweptspecsection, speccolor);
        DrawToolVertexArrayNrms(sweptspecsection);
    }
    if (flags & 0x10000) DrawSectionComponent();
    if (flags & 0x20) DrawConvexSectionComponent();
    {
        // DrawSection and DrawConvexSection do not place themselves, so the world matrix is opened
        // for them here. The block closes before DrawSweptSectionPair, which opens its own.
        InWorld world(matrixtowcs);
        glLineWidth(1.0f);
        slSetColorRGB(1, 1, 1);
        if (flags & 0x8000) DrawSection(0);
        if (flags & 0x10) DrawConvexSection(0);
    }
    DrawSweptSectionPair();
}

void CQxlToolShapeEx::DrawSegment() const {
    slSetColorRGB(0, 1, 0);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    glVertex3d(segstart.x, segstart.y, segstart.z);
    glVertex3d(segend.x, segend.y, segend.z);
    glEnd();
    slSetColorRGB(1.0f, 165.0f / 255.0f, 0);
    // OpenGL does not accept a change of point size or line width between glBegin and glEnd, so
    // each is set ahead of its block.
    glPointSize(10.0f);
    glBegin(GL_POINTS);
    for (const qxpos& p : segpoints)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}

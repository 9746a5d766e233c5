// Revolved solids to meshes: the profile swept about the Z axis in the solid's own steps, each strip
// between two neighbouring sections made of triangles.
#include "cutsolid/slrevolved.h"

#include <cmath>

#include "cutsolid/slfacets.h"

namespace {

constexpr double kSame = 1e-10;

bool SamePoint(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

// A vertex of a strip: position with the axial offset applied, and the normal stored with it.
struct StripVertex {
    qxpos pos;
    qxpos nrm;
};

StripVertex AtStart(const tagRvlForms* e, double offset) {
    return {{e->start.x, e->start.y, e->start.z + offset}, e->startNormal};
}

StripVertex AtEnd(const tagRvlForms* e, double offset) {
    return {{e->end.x, e->end.y, e->end.z + offset}, e->endNormal};
}

long AddTriangle(SLfacet* mesh, const StripVertex& a, const StripVertex& b, const StripVertex& c,
                 long colour) {
    tagfacetlist* poly = slBeginFacetList(3, colour);
    if (poly == nullptr) return -1;
    slAddVertexFacetList(poly, a.pos, a.nrm, 0);
    slAddVertexFacetList(poly, b.pos, b.nrm, 1);
    slAddVertexFacetList(poly, c.pos, c.nrm, 2);
    if (slEndFacetList(mesh, poly) != 0) return -5;
    return 0;
}

// Cells between two sections, element by element: an element whose start stays on the axis gives a
// fan triangle, one whose end does too, the other, and one lying on the axis nothing.
long AddStrip(SLfacet* mesh, const tagRvlForms* p, const tagRvlForms* q, double offset, long colour) {
    for (; p != nullptr && q != nullptr; p = p->next, q = q->next) {
        const StripVertex ps = AtStart(p, offset), pe = AtEnd(p, offset);
        const StripVertex qs = AtStart(q, offset), qe = AtEnd(q, offset);
        long rc = 0;
        if (SamePoint(p->start, q->start)) {
            if (!SamePoint(p->end, q->end)) rc = AddTriangle(mesh, ps, qe, pe, colour);
        } else if (SamePoint(p->end, q->end)) {
            rc = AddTriangle(mesh, ps, qs, pe, colour);
        } else {
            rc = AddTriangle(mesh, ps, qs, pe, colour);
            if (rc == 0) rc = AddTriangle(mesh, qs, qe, pe, colour);
        }
        if (rc != 0) return rc;
    }
    return 0;
}

void Release(tagRvlForms* list) {
    if (list != nullptr) slFreeRvlForm(list);
}

} // namespace

long slCnvRvlToFacet(SLfacet* mesh, const tagRvls* rvl, double offset) {
    if (mesh == nullptr || rvl == nullptr || rvl->forms == nullptr) return -1;
    const int32_t n = rvl->stepCount;
    if (n > 0) {
        const double step = 360.0 / n;
        const tagRvlForms* prev = rvl->forms;
        tagRvlForms* prevCopy = nullptr;
        long rc = 0;
        // Each section serves two strips; the closing one is the copy turned by 360 degrees.
        for (int32_t k = 1; k <= n && rc == 0; ++k) {
            tagRvlForms* next = slRotateRvlForm(rvl->forms, k * step);
            if (next == nullptr) {
                // The strips made stay; an open mesh is not reported as a whole one.
                rc = -6;
                break;
            }
            rc = AddStrip(mesh, prev, next, offset, rvl->color);
            Release(prevCopy);
            prev = prevCopy = next;
        }
        Release(prevCopy);
        if (rc != 0) {
            slSetMinMaxFacet(mesh);
            return rc;
        }
    }
    return slSetMinMaxFacet(mesh);
}

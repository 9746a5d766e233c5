// B-rep geometry: facet triangles and normals, boxes, plane normals and standardised wing-edges.
#include "cutsolid/slbrep.h"

#include <cmath>
#include <utility>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slgeometry.h"

using namespace cutsolid::brep;

namespace {

// Works on a solid's index tables: facets and edges name their vertices by position in vtbl, so
// normals and boxes are derived from the vertices and must be refreshed once these move. All boxes
// go through one shared accumulator, so a box has to be started, fed and read out before the next
// begins. slMultMatrixBrep ties the parts together: it moves vertices, turns normals, reverses the
// loops under a mirroring matrix and ends by rebuilding every box.
constexpr double kBoxMargin = 0.01;

// Boxes go through the shared accumulator, whose margin is left at the B-rep margin.
tagMinMax3 BoxOf(const tagBreps* brep, const int32_t* vertices, int n) {
    slSetMarginMinMaxD(kBoxMargin);
    slInitMinMaxD();
    for (int i = 0; i < n; ++i)
        slCompPoint3DMinMaxD(brep->vtbl[vertices[i]].pos);
    tagMinMax3 box;
    slGet3DMinMaxD(&box);
    return box;
}

// Expands the upper-left 3x3 part along its first row; the fourth row and column play no part.
// Only the sign matters to the caller: diag(-1, 1, 1) gives -1, a mirroring, while a uniform scale
// by 2 gives 8.
double Determinant3(const tagSLm4x4s& t) {
    const auto& m = t.m;
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// A mirroring transformation turns the solid inside out: every facet loop is reversed (A, C, B) so that
// the loops again run counter-clockwise seen from outside, and every edge takes the other side's facet
// and the successor in its facet's reversed loop.
void ReverseLoops(tagBreps* brep) {
    for (int32_t i = 0; i < brep->wcnt; ++i) {
        tagBrepWels& w = brep->wtbl[i];
        std::swap(w.facet[0], w.facet[1]);
        std::swap(w.wel[0], w.wel[1]);
    }
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        tagBrepFacets& f = brep->ftbl[k];
        std::swap(f.vrtx[1], f.vrtx[2]);
        // Edge j runs from corner j to the next one. The loop A, B, C with edges AB, BC, CA
        // becomes A, C, B with edges CA, BC, AB, so edges 0 and 2 trade places and edge 1 stays.
        std::swap(f.wel[0], f.wel[2]);
        std::swap(f.vnrm[1], f.vnrm[2]);
        for (int j = 0; j < 3; ++j) {
            const int32_t e = f.wel[j];
            if (e < 0 || e >= brep->wcnt) continue;
            tagBrepWels& w = brep->wtbl[e];
            // Side 0 belongs to the facet that runs along the edge's stored direction. A facet
            // reversed to corners 0, 1, 2 with edges 0, 2, 6 meets edge 0, stored as 0 to 1, on
            // side 0 and writes 2 there as its successor.
            const int side = w.vrtx[0] == f.vrtx[j] ? 0 : 1;
            w.facet[side] = k;
            w.wel[side] = f.wel[(j + 1) % 3];
        }
    }
}

} // namespace

SLg3tri brGetGeomFacet(const tagBreps* brep, long index) {
    const tagBrepFacets& f = brep->ftbl[index];
    const qxpos& a = brep->vtbl[f.vrtx[0]].pos;
    const qxpos& b = brep->vtbl[f.vrtx[1]].pos;
    const qxpos& c = brep->vtbl[f.vrtx[2]].pos;
    // The stored plane normal is used as it is, so it must have been set beforehand.
    qxpos n = f.nrm;
    SLg3tri tri{};
    slG3BuildTri1Nrm3Vrtx(&tri, &n, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    return tri;
}

qxpos brGETnormal_of_facet(const tagBreps* brep, const tagBrepFacets* facet, wchar_t unit) {
    const qxpos& a = brep->vtbl[facet->vrtx[0]].pos;
    // The length is twice the facet's area: corners (0,0,0), (2,0,0), (0,3,0) give (0,0,6) for an
    // area of 3. Callers needing the area or just a sign pass unit 0.
    const qxpos n = Cross(Sub(brep->vtbl[facet->vrtx[1]].pos, a), Sub(brep->vtbl[facet->vrtx[2]].pos, a));
    if (unit == 0) return n;
    const double l = std::sqrt(Dot(n, n));
    return {n.x / l, n.y / l, n.z / l};
}

qxpos nrm8tofpos3(tagNrm8s nrm8) {
    return {nrm8.x / 127.0, nrm8.y / 127.0, nrm8.z / 127.0};
}

void brSetPlaneUnitNrm(tagBreps* brep, long index) {
    tagBrepFacets& f = brep->ftbl[index];
    const qxpos n = brGETnormal_of_facet(brep, &f, 0);
    const double l = std::sqrt(Dot(n, n));
    // A facet without area has no direction and gets the zero vector instead of a division by
    // zero.
    f.nrm = l == 0.0 ? qxpos{0, 0, 0} : qxpos{n.x / l, n.y / l, n.z / l};
}

long brSetFacetPlaneUnitNrm(tagBreps* brep) {
    if (!brep) return -1;
    for (int32_t i = 0; i < brep->fcnt; ++i)
        brSetPlaneUnitNrm(brep, i);
    return 0;
}

void brSetObjMinMax(tagBreps* brep) {
    if (brep->vcnt <= 0) {
        // Without points the accumulator would have nothing to report, so an empty solid gets a
        // zero box.
        brep->minmax = {};
        return;
    }
    slSetMarginMinMaxD(kBoxMargin);
    slInitMinMaxD();
    for (int32_t i = 0; i < brep->vcnt; ++i)
        slCompPoint3DMinMaxD(brep->vtbl[i].pos);
    slGet3DMinMaxD(&brep->minmax);
}

void brSetFacetMinMax(tagBreps* brep, long index) {
    tagBrepFacets& f = brep->ftbl[index];
    f.minmax = BoxOf(brep, f.vrtx, 3);
}

void brSetWelMinMax(tagBreps* brep, long index) {
    tagBrepWels& w = brep->wtbl[index];
    w.minmax = BoxOf(brep, w.vrtx, 2);
}

long brSetMinMax(tagBreps* brep) {
    if (!brep) return -1;
    brSetObjMinMax(brep);
    for (int32_t i = 0; i < brep->fcnt; ++i)
        brSetFacetMinMax(brep, i);
    for (int32_t i = 0; i < brep->wcnt; ++i)
        brSetWelMinMax(brep, i);
    return 0;
}

tagBrepWels brSTNDRZwel(const tagBreps* brep, long vertex, long wel) {
    const tagBrepWels& w = brep->wtbl[wel];
    if (w.vrtx[0] == vertex) return w;
    tagBrepWels s{};
    // An edge that does not touch the vertex yields a record of -1 indices, which the caller can
    // tell from a real one.
    if (w.vrtx[1] != vertex) {
        for (int k = 0; k < 2; ++k)
            s.vrtx[k] = s.wel[k] = s.facet[k] = -1;
        s.mark = 0xFFFF;
        return s;
    }
    // Swapped: facet[0] is again the facet that runs along the copy's direction.
    s.vrtx[0] = w.vrtx[1];
    s.vrtx[1] = w.vrtx[0];
    s.wel[0] = w.wel[1];
    s.wel[1] = w.wel[0];
    s.facet[0] = w.facet[1];
    s.facet[1] = w.facet[0];
    s.mark = w.mark;
    return s;
}

long slMultMatrixBrep(tagBreps* brep, const tagSLm4x4s* matrix) {
    if (!brep || !matrix) return -1;
    // An entry without end would leave vertices that meet nothing and boxes that hold nothing.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (!std::isfinite(matrix->m[r][c])) return -1;
    for (int32_t i = 0; i < brep->vcnt; ++i)
        brep->vtbl[i].pos = slMultiM4x4(brep->vtbl[i].pos, matrix);
    for (int32_t i = 0; i < brep->fcnt; ++i) {
        tagBrepFacets& f = brep->ftbl[i];
        for (tagNrm8s& packed : f.vnrm) {
            const qxpos n = slMultiM3x3(nrm8tofpos3(packed), matrix);
            const double l = std::sqrt(Dot(n, n));
            // The packed normal carries the colour in w, and repacking replaces the whole record,
            // so the colour is saved and put back.
            const signed char colour = packed.w;
            if (l > 0) packed = fpos3tonrm8({n.x / l, n.y / l, n.z / l});
            packed.w = colour;
        }
        f.nrm = slMultiM3x3(f.nrm, matrix);
    }
    if (Determinant3(*matrix) < 0) ReverseLoops(brep);
    return brSetMinMax(brep);
}

// Drawing of holders, built tools, bites and attachments, with the holder outlines and extents.
#include "toolform/qxltoollib.h"
#include "toolform/toollib/HolderProfile.h"
#include "toolform/toolshape/ShowMode.h"

#include "cutsolid/slcolor.h"
#include "cutsolid/slfacetdisplay.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Turns holder parameters into closed outlines in the x-z plane and sends them, or facet sets
// built elsewhere, to OpenGL. Combined holders have no outline of their own: ForEachPart resolves
// each part and stacks it on the one before, for drawing and for extents alike. The show functions
// bracket their facet calls with BeginToolShow and EndToolShow, and their early returns come
// before the first of the pair. The arc step used for outlines lets a chord depart from its arc by
// a tenth of the radius, about 51.7 degrees a step.
const double kArcStep = 2 * std::acos(0.9);

// Points of the segment that ends at (x, z) with the given arc radius, from (px, pz). The sign picks
// the side of the arc; a negative arc is built from (x, z) round to (px, pz), so it is walked back.
void AppendArc(std::vector<toollib::OutlinePoint>& out, double px, double pz, double x, double z,
               double radius) {
    SLg2arc arc{};
    // Where no arc can be built, the segment becomes a straight line to its end point, so the
    // outline stays connected.
    if (slG2BuildArc2Vrtx1Radius(&arc, px, pz, x, z, radius) != 0) {
        out.push_back({x, z});
        return;
    }
    double start = arc.start, sweep = arc.sweep;
    // Flips the arc to run from the previous point: a start of 10 degrees with a sweep of 80
    // becomes a start of 90 with a sweep of -80, ending at 10.
    if (radius < 0) start += sweep, sweep = -sweep;
    // A quarter turn needs only 2 steps by the rounding and is raised to 5; a nearly full turn
    // gets 7.
    const int n = std::max(5, static_cast<int>(std::fabs(sweep) / kArcStep + 0.5));
    // Begins at 1 because the segment's first point is already in the outline, or is the origin
    // that closes it.
    for (int k = 1; k <= n; ++k) {
        const double a = start + sweep * k / n;
        out.push_back(
            {arc.cir.cx + std::fabs(radius) * std::cos(a), arc.cir.cy + std::fabs(radius) * std::sin(a)});
    }
}

} // namespace

namespace toollib {

// Points are listed in order round the body, so they can be drawn as one closed loop. An unknown
// type gives -1001. A combined holder gives 0 with no points, and a caller must allow for that
// empty result.
long HolderOutline(const tagHolderList& h, std::vector<OutlinePoint>& out) {
    out.clear();
    const double* p = h.params;
    switch (h.type) {
    case kHolderStd:
        out = {{p[0] / 2, 0}, {-p[0] / 2, 0}, {-p[0] / 2, p[1]}, {p[0] / 2, p[1]}};
        return 0;
    case kHolderTaper:
        out = {{p[0] / 2, 0}, {-p[0] / 2, 0}, {-p[2] / 2, p[1]}, {p[2] / 2, p[1]}};
        return 0;
    case kHolderStep:
        out = {{p[0] / 2, 0},     {-p[0] / 2, 0},           {-p[0] / 2, p[1]},
               {-p[2] / 2, p[1]}, {-p[2] / 2, p[1] + p[3]}, {p[2] / 2, p[1] + p[3]},
               {p[2] / 2, p[1]},  {p[0] / 2, p[1]}};
        return 0;
    case kHolderTstep:
        out = {{p[0] / 2, 0},     {-p[0] / 2, 0},           {-p[2] / 2, p[1]},
               {-p[3] / 2, p[1]}, {-p[3] / 2, p[1] + p[4]}, {p[3] / 2, p[1] + p[4]},
               {p[3] / 2, p[1]},  {p[2] / 2, p[1]}};
        return 0;
    case kHolderUser: {
        double px = 0, pz = 0;
        for (int i = 0; i < std::min(h.paramCount / 2, 41); ++i) {
            const double x = p[2 * i], z = p[2 * i + 1];
            if (std::fabs(h.radii[i]) <= 1e-10)
                out.push_back({x, z});
            else
                AppendArc(out, px, pz, x, z, h.radii[i]);
            px = x, pz = z;
        }
        // The size is fixed before the mirrored points are added. Walking it backwards turns A, B,
        // C into A, B, C, C', B', A', after which the origin closes the loop.
        const size_t half = out.size();
        for (size_t i = half; i-- > 0;)
            out.push_back({-out[i].x, out[i].z});
        out.push_back({0, 0});
        return 0;
    }
    case kHolderCombine:
        return 0;
    default:
        return -1001;
    }
}

} // namespace toollib

namespace {

// The outline is drawn at y = 0 and lifted by `base` along z. The matrix is saved and restored, so
// the next part starts from the caller's position and offsets do not add up.
void DrawOne(const tagHolderList& h, double base) {
    std::vector<toollib::OutlinePoint> points;
    if (toollib::HolderOutline(h, points) != 0 || points.empty()) return;
    glPushMatrix();
    glTranslated(0, 0, base);
    glBegin(GL_LINE_LOOP);
    for (const auto& pt : points)
        glVertex3d(pt.x, 0, pt.z);
    glEnd();
    glPopMatrix();
}

// Calls f(part holder, base) for the parts of a combined holder from the tool end up.
template <class F> void ForEachPart(const tagHolderList& h, double base, F f) {
    if (!h.combine || !h.combine->holders) return;
    const auto& parts = h.combine->parts;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        const tagHolderList* part = qxlGetHolder(*h.combine->holders, it->id);
        // A part whose holder cannot be found takes up no height; the next one sits where it would
        // have been.
        if (!part) continue;
        f(*part, base);
        // The step up is the length stored with the part in the combination. For parts listed as A
        // 30 and B 50, B is drawn at the base and A 50 above it.
        base += it->length;
    }
}

// The extents only grow in hi.x and hi.z, so the caller must set starting values. Widening x also
// sets lo.x to the mirrored value: a diameter of 50 on hi.x = 10 gives -25 to 25. Y and lo.z are
// left alone.
void WidenExtent(const tagHolderList& h, double base, qxpos& lo, qxpos& hi) {
    if (hi.x < h.diameter / 2) {
        hi.x = h.diameter / 2;
        lo.x = -hi.x;
    }
    hi.z = std::max(hi.z, base + h.length);
}

void ShowSet(const tagfacets* set, long colour, long mode) {
    if (!set) return;
    slSetColor(static_cast<int>(colour));
    slShowFacets(set, mode);
}

} // namespace

long qxlDrawHolderOutline(const tagHolderList* holder, double base) {
    if (!holder) return 0;
    if (holder->type != kHolderCombine) {
        DrawOne(*holder, base);
        return 0;
    }
    ForEachPart(*holder, base, [](const tagHolderList& part, double b) { DrawOne(part, b); });
    return 0;
}

long qxlGetMinMaxHolderOutline(const tagHolderList* holder, double base, qxpos& min, qxpos& max) {
    if (!holder) return -1001;
    if (holder->type != kHolderCombine) {
        WidenExtent(*holder, base, min, max);
        return 0;
    }
    ForEachPart(*holder, base, [&](const tagHolderList& part, double b) { WidenExtent(part, b, min, max); });
    return 0;
}

// Each colour keeps only its low 8 bits, so 300 would be stored as 44.
long qxlSetToolColor(tagToolShape* shape, long edge, long shank, long holder) {
    if (!shape) return -1001;
    shape->edgecolor = static_cast<uint8_t>(edge);
    shape->shankcolor = static_cast<uint8_t>(shank);
    shape->holdercolor = static_cast<uint8_t>(holder);
    return 0;
}

// Returns the largest ring radius of one section, or -1 without a shape. Rings before edgeend form
// the edge (modes 0 and 2); mode 1 takes the rest up to and including index ringcount. With
// edgeend 4 and ringcount 9 these are rings 0 to 3 and 4 to 9. Another mode, or an empty range,
// gives 0.
double qxlGetToolRadius(const tagToolShape* shape, long mode) {
    if (!shape) return -1;
    const int e = std::clamp(shape->edgeend, 0, kToolRingMax);
    const int n = std::clamp(shape->ringcount, -1, kToolRingMax - 1);
    double r = 0;
    if (mode == 0 || mode == 2) {
        for (int i = 0; i < e; ++i)
            r = std::max(r, shape->ringxy[i][0]);
    } else if (mode == 1) {
        for (int i = e; i <= n; ++i)
            r = std::max(r, shape->ringxy[i][0]);
    }
    return r;
}

// Bit 1 of the flags shows edge and shank, bit 2 the holder. A user-defined tool receives the
// flags and colours and draws itself, so it needs no shape here; any other tool without a shape
// draws nothing.
long qxlShowToolEx(long flags, tagToolList* tool, long edge, long shank, long holder) {
    if (!tool) return 0;
    if (tool->IsUserDefToolEx()) {
        tool->Draw(flags, edge, shank, holder);
        return 0;
    }
    if (!tool->shape) return 0;
    const long mode = toolshape::BeginToolShow(flags);
    if (flags & 1) {
        ShowSet(tool->shape->edgefacet, edge, mode);
        ShowSet(tool->shape->shankfacet, shank, mode);
    }
    if (flags & 2) ShowSet(tool->shape->holderfacet, holder, mode);
    toolshape::EndToolShow(flags);
    return 0;
}

void qxlShowToolOutlineEx(tagToolList* tool, long edgecolor, long shankcolor) {
    if (!tool) return;
    slRender(2);
    tool->DrawOutline(edgecolor, shankcolor);
}

// Same flag bits as for tools: 1 for the insert and 2 for the holder, each skipped when its facet
// set is null.
long qxlShowBite(long flags, tagBiteShape* shape, long tool, long holder) {
    if (!shape) return 0;
    const long mode = toolshape::BeginToolShow(flags);
    if (flags & 1) ShowSet(shape->insertFacets, tool, mode);
    if (flags & 2) ShowSet(shape->holderFacets, holder, mode);
    toolshape::EndToolShow(flags);
    return 0;
}

// Draws only when flag bit 4 is set and a placement exists; otherwise it returns 0 without
// touching the view.
long qxlShowAttachment(tagAttachment* attachment, long colour, long flags) {
    if (!attachment) return -1001;
    if (!(flags & 4) || !attachment->placement) return 0;
    const long mode = toolshape::BeginToolShow(flags);
    slSetColor(static_cast<int>(colour));
    for (int i = 0; i < 3; ++i) {
        if (!attachment->parts[i]) continue;
        const qxpos& o = attachment->placement->partOrigins[i];
        glPushMatrix();
        // OpenGL applies the last matrix first, so each part is rotated about its own origin and
        // then moved into place. Swapping the two calls would swing the offset round as well.
        glTranslated(o.x, o.y, o.z);
        glMultMatrixd(&attachment->placement->partRotations[i].m[0][0]);
        slShowFacets(attachment->parts[i], mode);
        glPopMatrix();
    }
    toolshape::EndToolShow(flags);
    return 0;
}

long qxlSetBiteColor(tagBiteShape* shape, long tool, long holder) {
    if (!shape) return -1001;
    // The two colour words behind the cut colour; a build clears them again.
    shape->word1 = static_cast<int32_t>(tool);
    shape->word2 = static_cast<int32_t>(holder);
    return 0;
}

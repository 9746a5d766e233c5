// Facet planes and groups of a B-rep: perpendicular feet, rotation, vertex-normal smoothing and
// flattening, the characteristic (crease) angle with its edges, same-surface regions and group colours.
#include "cutsolid/slbrep.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slgeometry.h"

using namespace cutsolid::brep;

namespace {

// Degrees; shared by every solid and read by the outline display.
std::atomic<double> gCharAngle{30.0};

// Dot products of unit normals are compared with this value, and since the cosine falls as the
// angle grows, a dot product below it means a sharper bend than the limit.
double CosOf(double degrees) {
    return std::cos(degrees * M_PI / 180.0);
}

// Unit normal from the vertices; a degenerate facet has none (0, 0, 0), so it joins no region.
qxpos UnitNormal(const tagBreps* b, int32_t facet) {
    const qxpos n = brGETnormal_of_facet(b, &b->ftbl[facet], 0);
    const double l = std::sqrt(Dot(n, n));
    return l > 0 ? qxpos{n.x / l, n.y / l, n.z / l} : qxpos{0, 0, 0};
}

// Indexed like ftbl. The vector may throw bad_alloc, which the callers here turn into -6.
std::vector<qxpos> UnitNormals(const tagBreps* b) {
    std::vector<qxpos> out(static_cast<size_t>(b->fcnt));
    for (int32_t k = 0; k < b->fcnt; ++k)
        out[static_cast<size_t>(k)] = UnitNormal(b, k);
    return out;
}

// Packs a normal into a vertex normal, keeping the colour byte.
void Store(tagNrm8s& packed, const qxpos& n) {
    // The assignment replaces the whole packed record, so the colour byte has to be read first and
    // put back after.
    const signed char colour = packed.w;
    packed = fpos3tonrm8(n);
    packed.w = colour;
}

// Edges whose two facets meet at more than the angle whose cosine is given.
std::vector<int32_t> Creases(const tagBreps* b, const std::vector<qxpos>& normals, double cosLimit) {
    std::vector<int32_t> flags(static_cast<size_t>(b->wcnt), 0);
    for (int32_t e = 0; e < b->wcnt; ++e) {
        const tagBrepWels& w = b->wtbl[e];
        // With a limit of 30 degrees the cosine is about 0.866: two perpendicular faces give 0 and
        // are flagged, two coplanar ones give 1 and are not. A degenerate facet also gives 0, so
        // its edges are creases for limits under 90 degrees. Both facet indices of the edge must
        // be valid.
        if (Dot(normals[static_cast<size_t>(w.facet[0])], normals[static_cast<size_t>(w.facet[1])]) < cosLimit)
            flags[static_cast<size_t>(e)] = 1;
    }
    return flags;
}

// The region walks below read mark 1 as "not visited yet", so they end by restoring it for the
// next walk.
void MarksToOne(tagBreps* b) {
    for (int32_t k = 0; k < b->fcnt; ++k)
        b->ftbl[k].mark = 1;
    for (int32_t k = 0; k < b->wcnt; ++k)
        b->wtbl[k].mark = 1;
}

} // namespace

// Finds the foot of the perpendicular on the facet's plane, which may lie outside the triangle
// itself. The outputs are written only when the result is 0.
long slPerpPointBrepFacet(const tagBreps* brep, long facet, double x, double y, double z, double* ox, double* oy,
                          double* oz) {
    if (!brep || !ox || !oy || !oz || facet < 0 || facet >= brep->fcnt) return -1;
    const tagBrepFacets& f = brep->ftbl[facet];
    const qxpos& a = brep->vtbl[f.vrtx[0]].pos;
    const qxpos& b = brep->vtbl[f.vrtx[1]].pos;
    const qxpos& c = brep->vtbl[f.vrtx[2]].pos;
    SLg3plane plane{};
    const long rc = slG3BuildPlane3Vrtx(&plane, a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z);
    if (rc != 0) return rc;
    const double nn = plane.a * plane.a + plane.b * plane.b + plane.c * plane.c;
    if (!(nn > 0)) return -1;
    // Dividing by the squared length lets the plane normal have any length. For the plane (0, 0,
    // 2, -4), which is z = 2, and the point (1, 1, 5): u = -(10 - 4) / 4 = -1.5, and z becomes 5 -
    // 1.5 * 2 = 2.
    const double u = -(plane.a * x + plane.b * y + plane.c * z + plane.d) / nn;
    *ox = x + u * plane.a;
    *oy = y + u * plane.b;
    *oz = z + u * plane.c;
    return 0;
}

long slRotateBrep(tagBreps* brep, double i, double j, double k, double angle) {
    if (!brep) return -1;
    // The matrix builder takes a unit axis; one of no length or no number would scale the solid instead.
    const double big = std::fmax(std::fabs(i), std::fmax(std::fabs(j), std::fabs(k)));
    // fmax passes over a NaN operand, so one bad component would not show in big; the sum i + j +
    // k brings it out.
    if (!(big > 0) || !std::isfinite(big) || std::isnan(i + j + k) || !std::isfinite(angle)) return -1;
    // Scaling by the largest component first keeps the squares in range: an axis of (1e200, 0, 0)
    // would overflow in Dot, but becomes (1, 0, 0) here.
    const qxpos u{i / big, j / big, k / big};
    const double l = std::sqrt(Dot(u, u));
    const tagSLm4x4s m = slM4x4RotIJK(angle * M_PI / 180.0, u.x / l, u.y / l, u.z / l);
    return slMultMatrixBrep(brep, &m);
}

// Gives each facet corner the normalised sum of the facet's own normal and those of the facets
// around the vertex that lie within the angle (degrees) of it. Each facet counts once, whatever
// its area. On a box smoothed at 30 degrees the faces differ by 90, so each corner keeps its
// face's normal.
long slSmoothBrep(tagBreps* brep, double angle) {
    if (!brep) return -1;
    try {
        const std::vector<qxpos> normals = UnitNormals(brep);
        // One edge per vertex is enough to start from, because the walk around the vertex is a
        // closed ring; the last edge found wins.
        std::vector<int32_t> incident(static_cast<size_t>(brep->vcnt), -1);
        for (int32_t e = 0; e < brep->wcnt; ++e) {
            incident[static_cast<size_t>(brep->wtbl[e].vrtx[0])] = e;
            incident[static_cast<size_t>(brep->wtbl[e].vrtx[1])] = e;
        }
        const double limit = CosOf(angle);
        std::vector<int32_t> around;
        for (int32_t k = 0; k < brep->fcnt; ++k) {
            tagBrepFacets& f = brep->ftbl[k];
            const qxpos own = normals[static_cast<size_t>(k)];
            for (int c = 0; c < 3; ++c) {
                const int32_t v = f.vrtx[c];
                const int32_t e0 = incident[static_cast<size_t>(v)];
                if (e0 < 0) return -202;
                around.clear();
                int32_t e = e0;
                do {
                    const tagBrepWels& w = brep->wtbl[e];
                    int side;
                    // Picks the facet in which the edge runs into v. The successor in that facet
                    // leaves v, and so runs into v in its other facet, which is how each step
                    // moves on to the next facet of the fan.
                    if (w.vrtx[1] == v)
                        side = 0;
                    else if (w.vrtx[0] == v)
                        side = 1;
                    else
                        return -202;
                    around.push_back(w.facet[side]);
                    e = w.wel[side];
                    // A walk that does not come back is a broken fan.
                    if (e < 0 || e >= brep->wcnt || static_cast<int32_t>(around.size()) > brep->wcnt) return -202;
                } while (e != e0);
                // A corner of a closed solid has at least three facets around it.
                if (around.size() < 3) return -202;
                qxpos sum = own;
                for (int32_t g : around) {
                    if (g == k) continue;
                    const qxpos& n = normals[static_cast<size_t>(g)];
                    // The test is against the facet's own normal and not the growing sum, so the
                    // order of the walk does not decide which facets take part.
                    if (Dot(n, own) > limit) sum = {sum.x + n.x, sum.y + n.y, sum.z + n.z};
                }
                const double l = std::sqrt(Dot(sum, sum));
                // When the normals cancel out there is no direction to store, and the corner keeps
                // the normal it had.
                if (l > 0) Store(f.vnrm[c], {sum.x / l, sum.y / l, sum.z / l});
            }
        }
    } catch (const std::bad_alloc&) {
        return -6;
    }
    return 0;
}

// Undoes smoothing by giving all three corners their facet's normal; the colour bytes stay.
long slFlatBrep(tagBreps* brep) {
    if (!brep) return -1;
    for (int32_t k = 0; k < brep->fcnt; ++k) {
        const qxpos n = UnitNormal(brep, k);
        for (tagNrm8s& packed : brep->ftbl[k].vnrm)
            Store(packed, n);
    }
    return 0;
}

// Returns 1 when the stored normal points to the same side as the one computed from the vertices,
// otherwise 0. Only the side is tested, not the length or the exact direction. A degenerate facet
// gives 0.
long brIsValidPlaneFacetNrm(const tagBreps* brep, long index) {
    if (!brep || index < 0 || index >= brep->fcnt) return -1;
    return Dot(UnitNormal(brep, static_cast<int32_t>(index)), brep->ftbl[index].nrm) > 0 ? 1 : 0;
}

qxpos* brBuildFacetNrmTable(const tagBreps* brep) {
    if (!brep) return nullptr;
    // The table comes from malloc and belongs to the caller, who releases it with free. Room for
    // at least one entry keeps an empty solid from looking like a failed allocation.
    auto* table = static_cast<qxpos*>(std::malloc(static_cast<size_t>(brep->fcnt > 0 ? brep->fcnt : 1) * sizeof(qxpos)));
    if (!table) return nullptr;
    for (int32_t k = 0; k < brep->fcnt; ++k)
        table[k] = UnitNormal(brep, k);
    return table;
}

long slSetCharAngleBrep(double angle) {
    // Written this way round so that NaN is refused too.
    if (!(angle >= 0)) return -1;
    gCharAngle.store(angle, std::memory_order_relaxed);
    return 0;
}

long slGetCharAngleBrep(double* angle) {
    if (!angle) return -1;
    *angle = gCharAngle.load(std::memory_order_relaxed);
    return 0;
}

long slBrepCharEdgeProc(tagBreps* brep, BrepEdgeProc fn) {
    if (!brep || !fn) return -1;
    try {
        // The angle is read once and all creases are found before the first callback. The flags
        // are sized here, so fn must not add edges.
        const std::vector<int32_t> creases = Creases(brep, UnitNormals(brep), CosOf(gCharAngle.load()));
        for (int32_t e = 0; e < brep->wcnt; ++e)
            if (creases[static_cast<size_t>(e)]) fn(brep, e);
    } catch (const std::bad_alloc&) {
        return -6;
    }
    return 0;
}

// Spreads out from the given facet in waves, stopping at crease edges, and calls fn once for each
// facet reached. Facet marks carry the state: 1 is unvisited, 2 is waiting in a wave, 3 is
// reported. They must be 1 on entry, and fn must leave them alone.
long slBrepSameSurfaceProc(tagBreps* brep, long facet, BrepFacetProc fn) {
    if (!brep || !fn) return -1;
    if (facet < 0 || facet >= brep->fcnt) return -1;
    try {
        const std::vector<int32_t> creases = Creases(brep, UnitNormals(brep), CosOf(gCharAngle.load()));
        for (int32_t e = 0; e < brep->wcnt; ++e)
            if (creases[static_cast<size_t>(e)]) brep->wtbl[e].mark = 2;
        std::vector<int32_t> wave{static_cast<int32_t>(facet)}, next;
        brep->ftbl[facet].mark = 2;
        while (!wave.empty()) {
            next.clear();
            for (int32_t f : wave) {
                for (int32_t e : brep->ftbl[f].wel) {
                    const tagBrepWels& w = brep->wtbl[e];
                    if (w.mark == 2) continue;
                    int32_t other = -1;
                    // The current facet is already marked 2, so a side still at 1 can only be the
                    // neighbour.
                    if (brep->ftbl[w.facet[0]].mark == 1)
                        other = w.facet[0];
                    else if (brep->ftbl[w.facet[1]].mark == 1)
                        other = w.facet[1];
                    if (other < 0) continue;
                    // Marked when queued and not when visited, so a facet bordering two facets of
                    // the wave is queued once.
                    brep->ftbl[other].mark = 2;
                    next.push_back(other);
                }
                brep->ftbl[f].mark = 3;
                fn(brep, f);
            }
            wave.swap(next);
        }
    } catch (const std::bad_alloc&) {
        return -6;
    }
    MarksToOne(brep);
    return 0;
}

// Colours each region bounded by creases, using the angle passed in and not the shared
// characteristic angle.
long brIdentifyFacetGroup(tagBreps* brep, double angle) {
    if (!brep) return -1;
    if (brep->fcnt == 0) return 0;
    try {
        const std::vector<int32_t> creases = Creases(brep, UnitNormals(brep), CosOf(angle));
        std::vector<int32_t> marks(static_cast<size_t>(brep->fcnt), 0);
        long group = 0;
        for (long f = 0; f >= 0; f = GetNextSearch(f, marks.data(), brep), ++group) {
            const long rc = MarkFacet(marks.data(), f, 0, brep, creases.data());
            if (rc != 0) return rc;
            for (int32_t k = 0; k < brep->fcnt; ++k) {
                tagBrepFacets& t = brep->ftbl[k];
                // The marks array keeps the facets of earlier groups as well; those already have a
                // mark other than 1, which leaves just the current group.
                if (marks[static_cast<size_t>(k)] == 0 || t.mark != 1) continue;
                t.mark = static_cast<uint16_t>(group + 2);
                // Colours repeat: groups 0 to 10 get 1 to 11, group 11 gets 0 and group 12 gets 1
                // again, so a colour does not identify a group.
                brSetFacetColor(t, static_cast<uint8_t>((group + 1) % 12));
            }
        }
    } catch (const std::bad_alloc&) {
        return -6;
    }
    // The group marks were only working state; the colours are what remains.
    MarksToOne(brep);
    return 0;
}

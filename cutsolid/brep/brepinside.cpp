// Point-in-solid ray test: the nearest facets hit ahead of and behind the point along a ray close to +x
// tell, by the sign of their normals, whether the point is inside.
#include <cmath>

#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

// The hit of the line p + t·d with the facet's plane when it is not outside the facet.
bool Hit(const tagBreps* b, const tagBrepFacets& f, const qxpos& p, const qxpos& d, qxpos& at) {
    const qxpos a = b->vtbl[f.vrtx[0]].pos, c1 = b->vtbl[f.vrtx[1]].pos, c2 = b->vtbl[f.vrtx[2]].pos;
    const qxpos n = Cross(Sub(c1, a), Sub(c2, a));
    const double nd = Dot(n, d);
    if (nd == 0.0 || !std::isfinite(nd)) return false;
    const double t = Dot(n, Sub(a, p)) / nd;
    at = {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
    const qxpos corner[3] = {a, c1, c2};
    const double scale = Dot(n, n);
    for (int k = 0; k < 3; ++k) {
        const qxpos& u = corner[k];
        const double s = Dot(Cross(Sub(corner[(k + 1) % 3], u), Sub(at, u)), n);
        if (s < -1e-12 * scale) return false;
    }
    return true;
}

} // namespace

int cutsolid::brep::PointInFacets(const tagBreps* b, int32_t from, int32_t to, qxpos p) {
    static constexpr double kTilt[6][2] = {{0, 0},      {0.001, 0},  {0, 0.001},
                                           {-0.001, 0}, {0, -0.001}, {0.001, 0.001}};
    // Hits this close to the nearest one are met at the same place (an edge or a vertex of several
    // facets).
    const tagMinMax3& m = b->minmax;
    const double same = 1e-9 * std::fmax(1.0, std::fmax(m.xmax - m.xmin, std::fmax(m.ymax - m.ymin, m.zmax - m.zmin)));
    for (const auto& tilt : kTilt) {
        const double c = tilt[0], s = tilt[1];
        const double q = 1 + c * c + s * s;
        const qxpos d{1 / q, c / q, s / q};
        bool ahead = false, behind = false;
        double aheadDist = 0, behindDist = 0, aheadNx = 0, behindNx = 0;
        // The facets hit along the line, as their distance from the point and their normal's x.
        auto eachHit = [&](auto&& fn) {
            for (int32_t k = from; k < to; ++k) {
                const tagBrepFacets& f = b->ftbl[k];
                if ((f.mark & 1) == 0) continue;
                qxpos at{};
                if (!Hit(b, f, p, d, at)) continue;
                fn(at.x - p.x, brGETnormal_of_facet(b, &f, 0).x);
            }
        };
        eachHit([&](double dist, double nx) {
            if (dist >= 0) {
                if (!ahead || aheadDist == 0 || aheadDist > dist)
                    ahead = true, aheadDist = dist, aheadNx = nx;
            } else if (!behind || behindDist < dist) {
                behind = true, behindDist = dist, behindNx = nx;
            }
        });
        // A ray that touches the solid at an edge or a vertex without entering it meets a facet facing
        // each way there: the nearest hit then tells nothing, whichever of them came first. A second pass
        // finds them, so that the test needs no memory of its own.
        bool touching = false;
        eachHit([&](double dist, double nx) {
            const bool nearAhead = ahead && dist >= 0 && std::fabs(dist - aheadDist) <= same;
            const bool nearBehind = behind && dist < 0 && std::fabs(dist - behindDist) <= same;
            if ((nearAhead && nx * aheadNx < 0) || (nearBehind && nx * behindNx < 0)) touching = true;
        });
        if (touching) continue;
        if ((ahead && aheadNx < 0 && !behind) || (behind && behindNx > 0 && !ahead)) return 0;
        if (ahead && behind && aheadNx > 0 && behindNx < 0) return 1;
    }
    return 0;
}

int brPointInBrep(qxpos p, const tagBreps* b) {
    if (!b) return 0;
    return PointInFacets(b, 0, b->fcnt, p);
}

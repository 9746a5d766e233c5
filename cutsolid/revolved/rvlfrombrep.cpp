// B-rep to revolved profile: every facet is drawn into the half plane of (radius, axial position), its
// edges as chords and, where the meridian plane through its normal cuts it, as the section there; the outer
// loop of all these segments is the profile.
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/revolved/rvlinternal.h"
#include "cutsolid/slbrep.h"
#include "cutsolid/slrevolved.h"

using cutsolid::revolved::RvlSegment;

namespace {

constexpr double kLoopTolerance = 0.0001;

qxpos Half(const qxpos& p) {
    return {std::hypot(p.x, p.y), 0, p.z};
}

// Points where the meridian plane through the facet's normal cuts its edges (at most one per edge);
// true when at least two edges are cut.
bool CutFacetMeridian(const qxpos v[3], bool cut[3], qxpos at[3]) {
    const qxpos u{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
    const qxpos w{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
    const qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    for (int i = 0; i < 3; ++i)
        cut[i] = false;
    if (!(len > 0)) return false;
    qxpos plane{n.y / len, -n.x / len, 0};
    if (std::fabs(n.x / len) < 1e-10 && std::fabs(n.y / len) < 1e-10) {
        // Across the axis: only a facet that the axis meets. The axis on an edge counts too: a face
        // centred on the axis is split along a diagonal through it, and the chords of that diagonal
        // stay at the corner radius, so without the section the face would never reach the axis.
        int sign = 0;
        for (int i = 0; i < 3; ++i) {
            const qxpos& a = v[i];
            const qxpos& b = v[(i + 1) % 3];
            const double c = (b.x - a.x) * (-a.y) - (b.y - a.y) * (-a.x);
            const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
            if (s == 0) continue;
            if (sign != 0 && s != sign) return false;
            sign = s;
        }
        if (sign == 0) return false;
        plane = {0, -1, 0};
    }
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const qxpos& a = v[i];
        const qxpos& b = v[(i + 1) % 3];
        const double da = plane.x * a.x + plane.y * a.y, db = plane.x * b.x + plane.y * b.y;
        if ((da > 0 && db > 0) || (da < 0 && db < 0) || (da == 0 && db == 0)) continue;
        const double t = da / (da - db);
        const qxpos p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
        bool seen = false;
        for (int k = 0; k < i; ++k)
            seen |= cut[k] && std::fabs(at[k].x - p.x) <= 1e-10 && std::fabs(at[k].y - p.y) <= 1e-10 &&
                    std::fabs(at[k].z - p.z) <= 1e-10;
        if (seen) continue;
        cut[i] = true;
        at[i] = p;
        ++count;
    }
    return count >= 2;
}

void CollectBrepRvlSegments(std::vector<RvlSegment>& out, const tagBreps* b, double shift) {
    std::vector<char> used(static_cast<size_t>(b->wcnt), 0);
    for (int32_t k = 0; k < b->fcnt; ++k) {
        const tagBrepFacets& f = b->ftbl[k];
        if ((f.mark & 1) == 0) continue;
        qxpos v[3], q[3];
        for (int i = 0; i < 3; ++i) {
            v[i] = b->vtbl[f.vrtx[i]].pos;
            v[i].y += shift;
            q[i] = Half(v[i]);
        }
        const int32_t attr = brFacetColor(f);
        bool cut[3];
        qxpos at[3];
        if (!CutFacetMeridian(v, cut, at)) cut[0] = cut[1] = cut[2] = false;
        bool first = true;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if (cut[i]) {
                const qxpos c = Half(at[i]);
                out.push_back({q[i], c, attr});
                out.push_back({c, q[j], attr});
                if (first) {
                    first = false;
                    const qxpos& kp = cut[j] ? at[j] : at[(i + 2) % 3];
                    const qxpos kh = Half(kp);
                    if (at[i].x * kp.x >= 0 && at[i].y * kp.y >= 0) {
                        out.push_back({c, kh, attr});
                    } else {
                        const double d = std::hypot(at[i].x - kp.x, at[i].y - kp.y);
                        const double zc = d < 1e-10 ? at[i].z : kp.z + kh.x * (at[i].z - kp.z) / d;
                        out.push_back({c, {0, 0, zc}, attr});
                        out.push_back({kh, {0, 0, zc}, attr});
                    }
                }
            } else if (f.wel[i] >= 0 && f.wel[i] < b->wcnt && !used[f.wel[i]]) {
                out.push_back({q[i], q[j], attr});
            }
            if (f.wel[i] >= 0 && f.wel[i] < b->wcnt) used[f.wel[i]] = 1;
        }
    }
}

} // namespace

long cutsolid::revolved::CnvToRvlProfile(tagRvls* rvl, const void* source, int kind, double shift) {
    if (rvl == nullptr || source == nullptr || (kind != 1 && kind != 2)) return -1;
    std::vector<tagRvlForms> records;
    try {
        std::vector<RvlSegment> segments;
        if (kind == 1) {
            const tagBreps* brep = static_cast<const tagBreps*>(source);
            segments.reserve(5 * static_cast<size_t>(brep->wcnt) + 2 * static_cast<size_t>(brep->fcnt));
            CollectBrepRvlSegments(segments, brep, shift);
        } else if (const long rc = CollectMeshRvlSegments(segments, static_cast<const SLfacet*>(source))) {
            return rc;
        }
        records.resize(segments.size());
        for (size_t i = 0; i < segments.size(); ++i) {
            records[i] = tagRvlForms{};
            records[i].start = segments[i].start;
            records[i].end = segments[i].end;
            records[i].color = static_cast<int16_t>(segments[i].attr & 0xffff);
            records[i].kind = RVL_LINE;
        }
    } catch (const std::bad_alloc&) {
        return -6;
    }
    if (records.empty()) return -1;
    int code = 0;
    rvl->forms = slGetOuterLoop(records.data(), static_cast<int>(records.size()), &code, kLoopTolerance);
    return code < 0 ? code : 0;
}

long slCnvBrepToRvl(tagRvls* rvl, const tagBreps* brep, double shift) {
    return cutsolid::revolved::CnvToRvlProfile(rvl, brep, 1, shift);
}

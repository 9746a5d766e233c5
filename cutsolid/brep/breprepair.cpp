// Edge usage of a failed mesh conversion and the repair of T-junctions along boundary edges.
#include "cutsolid/brep/brepconvert.h"

#include <cmath>
#include <vector>

#include "cutsolid/brep/brepinternal.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"

namespace cutsolid::brep {

namespace {

constexpr size_t kMaxRecords = 1000;

// A facet along a boundary edge: its corner at the edge's start (A), at its end (B) and the third (C),
// in the facet's loop order, each with its packed normal.
struct BoundaryRecord {
    int32_t facet;
    qxpos corner[3];
    tagNrm8s nrm[3];
};

struct Split {
    int32_t record = -1; // the boundary record whose segment holds the junction
    qxpos t{};
};

double Length(const qxpos& v) {
    return std::sqrt(Dot(v, v));
}

bool Same(const qxpos& a, const qxpos& b, double tol) {
    return Length(Sub(a, b)) < tol;
}

// Distance of p from the line through a and b, and p's parameter along a -> b.
void OnLine(const qxpos& p, const qxpos& a, const qxpos& b, double& distance, double& along) {
    const qxpos d = Sub(b, a);
    const double len2 = Dot(d, d);
    along = len2 > 0 ? Dot(Sub(p, a), d) / len2 : 0.0;
    const qxpos foot = {a.x + along * d.x, a.y + along * d.y, a.z + along * d.z};
    distance = Length(Sub(p, foot));
}

bool Collinear(const BoundaryRecord& r, const BoundaryRecord& s, double tol) {
    double d0, d1, t;
    OnLine(s.corner[0], r.corner[0], r.corner[1], d0, t);
    OnLine(s.corner[1], r.corner[0], r.corner[1], d1, t);
    return d0 < tol && d1 < tol;
}

double SegmentLength(const BoundaryRecord& r) {
    return Length(Sub(r.corner[1], r.corner[0]));
}

// A point strictly inside r's segment where another boundary segment, sharing an end of r and lying on
// r's line, ends, provided a third boundary segment lies on the same line and r is the longest of the three.
bool FindJunction(const std::vector<BoundaryRecord>& records, size_t r, double tol, qxpos& junction) {
    const BoundaryRecord& R = records[r];
    const double len = SegmentLength(R);
    if (len <= 2 * tol) return false;
    for (size_t s = 0; s < records.size(); ++s) {
        const BoundaryRecord& S = records[s];
        if (s == r || S.facet == R.facet || !Collinear(R, S, tol) || SegmentLength(S) > len) continue;
        for (int end = 0; end < 2; ++end) {
            const qxpos& shared = S.corner[end];
            if (!Same(shared, R.corner[0], tol) && !Same(shared, R.corner[1], tol)) continue;
            const qxpos& t = S.corner[1 - end];
            double distance, along;
            OnLine(t, R.corner[0], R.corner[1], distance, along);
            if (along * len <= tol || (1 - along) * len <= tol) continue;
            for (size_t u = 0; u < records.size(); ++u) {
                if (u == r || u == s || !Collinear(R, records[u], tol) || SegmentLength(records[u]) > len)
                    continue;
                junction = t;
                return true;
            }
        }
    }
    return false;
}

tagfacetlist* Triangle(const qxpos p[3], const tagNrm8s n[3], long colour) {
    tagfacetlist* t = slBeginFacetList(3, colour);
    if (!t) return nullptr;
    for (int i = 0; i < 3; ++i) {
        t->vtx[i] = p[i];
        t->pack[i].nx = n[i].x;
        t->pack[i].ny = n[i].y;
        t->pack[i].nz = n[i].z;
    }
    return t;
}

tagfacetlist* FreeChain(tagfacetlist* p) {
    SLfacet holder{};
    holder.head = p;
    slResetFacet(&holder);
    return nullptr;
}

} // namespace

long FillEdgeUsage(const BrepAttempt& attempt, std::vector<EdgeUse>& usage) {
    usage.assign(attempt.wels.size(), EdgeUse{});
    for (size_t e = 0; e < attempt.wels.size(); ++e) {
        usage[e].start = attempt.wels[e].vrtx[0];
        usage[e].end = attempt.wels[e].vrtx[1];
    }
    for (size_t k = 0; k < attempt.facets.size(); ++k) {
        const tagBrepFacets& f = attempt.facets[k];
        for (int j = 0; j < 3; ++j) {
            EdgeUse& u = usage[f.wel[j]];
            const int dir = (u.start == f.vrtx[j] && u.end == f.vrtx[(j + 1) % 3]) ? 0 : 1;
            if (u.count[dir] == kUseSlots) return -3000;
            u.facet[dir][u.count[dir]] = static_cast<int32_t>(k);
            u.next[dir][u.count[dir]] = f.wel[(j + 1) % 3];
            ++u.count[dir];
        }
    }
    return 0;
}

long RepairTJunctions(SLfacet* mesh, const BrepAttempt& attempt, const std::vector<EdgeUse>& usage) {
    std::vector<BoundaryRecord> records;
    for (const EdgeUse& u : usage) {
        if ((u.count[0] > 0) == (u.count[1] > 0)) continue;
        const int dir = u.count[0] > 0 ? 0 : 1;
        for (int i = 0; i < u.count[dir]; ++i) {
            if (records.size() == kMaxRecords) return 0; // too many open edges to repair
            const tagBrepFacets& f = attempt.facets[u.facet[dir][i]];
            const int32_t from = dir == 0 ? u.start : u.end;
            int j = 0;
            while (j < 3 && f.vrtx[j] != from)
                ++j;
            if (j == 3) continue;
            BoundaryRecord r{u.facet[dir][i], {}, {}};
            for (int c = 0; c < 3; ++c) {
                r.corner[c] = attempt.vrtxs[f.vrtx[(j + c) % 3]].pos;
                r.nrm[c] = f.vnrm[(j + c) % 3];
            }
            records.push_back(r);
        }
    }

    const double tol = slG3GetTolerance();
    std::vector<Split> splits(attempt.facets.size());
    bool any = false;
    for (size_t r = 0; r < records.size(); ++r) {
        Split& s = splits[records[r].facet];
        if (s.record >= 0 || !FindJunction(records, r, tol, s.t)) continue;
        s.record = static_cast<int32_t>(r);
        any = true;
    }
    if (!any) return 0;

    // Facet k is polygon k of the mesh in list order; a split facet's two triangles take its place.
    const long colour = mesh->head->pack[0].color;
    tagfacetlist* head = nullptr;
    tagfacetlist** tail = &head;
    size_t k = 0;
    for (const tagfacetlist* p = mesh->head; p; p = p->next, ++k) {
        const Split* split = k < splits.size() && splits[k].record >= 0 ? &splits[k] : nullptr;
        if (split) {
            const BoundaryRecord& r = records[split->record];
            const qxpos &A = r.corner[0], &B = r.corner[1], &C = r.corner[2], &T = split->t;
            const qxpos first[3] = {C, A, T}, second[3] = {C, T, B};
            const tagNrm8s n1[3] = {r.nrm[2], r.nrm[0], r.nrm[2]}, n2[3] = {r.nrm[2], r.nrm[2], r.nrm[1]};
            tagfacetlist* one = Triangle(first, n1, colour);
            tagfacetlist* two = one ? Triangle(second, n2, colour) : nullptr;
            if (one && !two) one = FreeChain(one);
            *tail = one;
            if (one) {
                one->next = two;
                tail = &one->next;
            }
        } else {
            tagNrm8s n[3];
            for (int i = 0; i < 3; ++i)
                n[i] = {p->pack[i].nx, p->pack[i].ny, p->pack[i].nz, 0};
            *tail = Triangle(p->vtx, n, p->pack[0].color);
        }
        if (!*tail) {
            FreeChain(head);
            return -6;
        }
        tail = &(*tail)->next;
    }
    slResetFacet(mesh);
    mesh->head = head;
    return slSetMinMaxFacet(mesh);
}

} // namespace cutsolid::brep

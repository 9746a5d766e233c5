// Revolved solids to meshes over a sector: the profile swept from one angle to another in equal divisions
// and closed by two flat caps, optionally displaced along a helix that grows with the angle.
#include "cutsolid/slrevolved.h"

#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slfacets.h"
#include "cutsolid/sltessellate.h"

namespace {

constexpr double kSame = 1e-10;
constexpr double kDeg = M_PI / 180.0;

bool SamePoint(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kSame && std::fabs(a.y - b.y) <= kSame && std::fabs(a.z - b.z) <= kSame;
}

qxpos Turn(const qxpos& p, double c, double s) {
    return {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
}

struct Corner {
    qxpos pos;
    qxpos nrm;
};

long Triangle(SLfacet* mesh, const Corner& a, const Corner& b, const Corner& c, long colour) {
    tagfacetlist* poly = slBeginFacetList(3, colour);
    if (poly == nullptr) return -1;
    slAddVertexFacetList(poly, a.pos, a.nrm, 0);
    slAddVertexFacetList(poly, b.pos, b.nrm, 1);
    slAddVertexFacetList(poly, c.pos, c.nrm, 2);
    if (poly->count < 3) {
        slEndFacetList(mesh, poly);
        return -5;
    }
    return slEndFacetList(mesh, poly) != 0 ? -5 : 0;
}

// One section: every element moved by the helical displacement and turned to angle t.
struct Section {
    std::vector<Corner> start, end;
};

Section MakeSection(const std::vector<const tagRvlForms*>& forms, double t, qxpos shift, double sign) {
    const double c = std::cos(t * kDeg), s = std::sin(t * kDeg);
    Section out;
    for (const tagRvlForms* f : forms) {
        const qxpos a{f->start.x + shift.x, f->start.y, f->start.z + shift.z};
        const qxpos b{f->end.x + shift.x, f->end.y, f->end.z + shift.z};
        const qxpos na = Turn(f->startNormal, c, s), nb = Turn(f->endNormal, c, s);
        out.start.push_back({Turn(a, c, s), {sign * na.x, sign * na.y, sign * na.z}});
        out.end.push_back({Turn(b, c, s), {sign * nb.x, sign * nb.y, sign * nb.z}});
    }
    return out;
}

} // namespace

long slCnvRvlToDivFacet(SLfacet* mesh, tagRvls* rvl, double a, double b, long divisions, long keepNormals,
                        long helix, qxpos pitch) {
    if (mesh == nullptr || rvl == nullptr || rvl->forms == nullptr) return -1;
    std::vector<const tagRvlForms*> forms;
    try {
        for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
            forms.push_back(f);
    } catch (const std::bad_alloc&) {
        return -6;
    }
    if (forms.size() < 3) return -1;
    int sigma = 0;
    for (const tagRvlForms* f : forms) {
        if (f->start.x == 0 && f->end.x == 0) continue;
        sigma = f->start.x > 0 || f->end.x > 0 ? 1 : -1;
        break;
    }
    if (sigma == 0) return -1;
    const bool forward = (b - a > 0 && sigma > 0) || (b - a < 0 && sigma < 0);
    auto displacement = [&](double t) {
        if (helix == 0) return qxpos{0, 0, 0};
        const double k = std::fabs(t) / 360.0;
        return qxpos{k * pitch.x, k * pitch.y, k * pitch.z};
    };

    SLtesssp* tess = slCreateTessSP();
    if (tess == nullptr) return -1;
    slSetTessSPTolerance(tess, 1e-7);
    slSetTessSPThreshold(tess, 1e-7);
    slTessSPBeginPolygon(tess, 1);
    for (const tagRvlForms* f : forms)
        slTessSPVertex(tess, f->start.x, f->start.z);
    long rc = slTessSPEndPolygon(tess, nullptr);
    const double capSign = (forward ? 1.0 : -1.0) * (keepNormals != 0 ? -1.0 : 1.0);
    for (int cap = 0; cap < 2 && rc == 0; ++cap) {
        const double t = cap == 0 ? a : b;
        const qxpos d = displacement(t);
        const double c = std::cos(t * kDeg), s = std::sin(t * kDeg);
        const double k = cap == 0 ? capSign : -capSign;
        const qxpos n{-s * k, c * k, 0};
        // The start cap runs (i0, i1, i2) for a forward sweep, the end cap the other way.
        const bool asGiven = (cap == 0) == forward;
        for (const SLtesstri* tri = tess->triangles; tri != nullptr && rc == 0; tri = tri->next) {
            Corner v[3];
            for (int i = 0; i < 3; ++i) {
                const tagRvlForms* f = forms[tri->id[i]];
                v[i] = {Turn({f->start.x + d.x, f->start.y, f->start.z + d.z}, c, s), n};
            }
            rc = asGiven ? Triangle(mesh, v[0], v[1], v[2], forms[tri->id[0]]->color)
                         : Triangle(mesh, v[0], v[2], v[1], forms[tri->id[0]]->color);
        }
    }
    slDestroyTessSP(tess);
    if (rc != 0) return rc;

    const double sign = keepNormals != 0 ? 1.0 : -1.0;
    if (divisions > 0) {
        Section prev = MakeSection(forms, a, displacement(a), sign);
        for (long j = 1; j <= divisions && rc == 0; ++j) {
            const double t = (b - a) / divisions * j + a;
            Section next = MakeSection(forms, t, displacement(t), sign);
            for (size_t i = 0; i < forms.size() && rc == 0; ++i) {
                const Corner &ps = prev.start[i], &pe = prev.end[i], &qs = next.start[i], &qe = next.end[i];
                const long colour = forms[i]->color;
                auto add = [&](const Corner& x, const Corner& y, const Corner& z) {
                    return forward ? Triangle(mesh, x, y, z, colour) : Triangle(mesh, x, z, y, colour);
                };
                if (SamePoint(ps.pos, qs.pos)) {
                    if (!SamePoint(pe.pos, qe.pos)) rc = add(ps, qe, pe);
                } else if (SamePoint(pe.pos, qe.pos)) {
                    rc = add(ps, qs, pe);
                } else {
                    rc = add(ps, qs, pe);
                    if (rc == 0) rc = add(qs, qe, pe);
                }
            }
            prev = std::move(next);
        }
    }
    const long minmax = slSetMinMaxFacet(mesh);
    return rc != 0 ? rc : minmax;
}

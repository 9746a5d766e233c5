// Revolved solids of profile-defined tools: the vertex array of the profile, its 36 sections and the
// surface mesh between them.
#include "toolform/toolshape/ToolShapeEx.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolshape/ToolShapeBuild.h"

bool CQxlToolShapeEx::hidedefshape = false;
ARCSPLIT CQxlToolShapeEx::arcsplit = ARCSPLIT_FIXED;
unsigned CQxlToolShapeEx::fixsplitcount = 36;

void CQxlToolShapeEx::SetArcSplit(unsigned long mode) {
    arcsplit = mode != 0 ? ARCSPLIT_VARIABLE : ARCSPLIT_FIXED;
}

void CQxlToolShapeEx::SetFixSplitCount(unsigned long count) {
    fixsplitcount = static_cast<unsigned>(std::max(count, 4ul));
}
bool CQxlToolShapeEx::planenrm = false;
bool CQxlToolShapeEx::sweptnrm = true;
const CircleNormal<36> CQxlToolShapeEx::circlenrm;

template <int N> CircleNormal<N>::CircleNormal() {
    for (int k = 0; k < N; ++k) {
        const double a = k * 2 * 3.14159265358979323846 / N;
        out[k] = qxpos{std::cos(a), std::sin(a), 0};
        in[k] = qxpos{-out[k].x, -out[k].y, -0.0};
    }
}
template struct CircleNormal<36>;

namespace {

constexpr double kTol = 1e-10;
constexpr double kPi = 3.14159265358979323846;
constexpr double kSectionStep = 0.17453292519943295; // 10 degrees

bool Same(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) <= kTol && std::fabs(a.y - b.y) <= kTol && std::fabs(a.z - b.z) <= kTol;
}

ToolVertex Vertex(double x, double z, qxpos n, int32_t element, int32_t number, uint32_t attr) {
    ToolVertex v{};
    v.pos = qxpos{x, 0, z};
    v.index[0] = element, v.index[1] = number, v.index[2] = -1;
    v.nrm[0] = v.nrm[1] = n;
    v.attr = attr;
    v.radian = std::atan2(0.0, x);
    return v;
}

// Split directions of arcs in the variable mode: dense near the horizontal normals, sparse near the
// vertical ones (each step 0.5 degree shorter than the one before, from 10 degrees).
std::vector<double> VariableSplitAngles() {
    const double q[12] = {10, 19.5, 28.5, 37, 45, 52.5, 59.5, 66, 72, 77.5, 82.5, 87};
    std::vector<double> deg;
    for (double base : {0.0, 180.0}) {
        deg.push_back(base);
        for (int i = 11; i >= 0; --i)
            deg.push_back(base + 90 - q[i]);
        deg.push_back(base + 90);
        for (int i = 0; i < 12; ++i)
            deg.push_back(base + 90 + q[i]);
    }
    for (double& d : deg)
        d *= kPi / 180;
    return deg;
}

// Angles of the vertices of a counter-clockwise arc from `start` over `sweep`, both ends included.
std::vector<double> ArcAngles(double start, double sweep) {
    std::vector<double> phi;
    if (CQxlToolShapeEx::arcsplit == ARCSPLIT_VARIABLE) {
        static const std::vector<double> table = VariableSplitAngles();
        double a = start, b = start + sweep;
        while (a < 0)
            a += 2 * kPi;
        while (b > 2 * kPi)
            b -= 2 * kPi;
        // An arc ending at direction 0 ends at a full turn, not a rounding error above 0.
        if (std::fabs(b) < kTol) b = 2 * kPi;
        size_t first = 0;
        while (first < table.size() && table[first] <= a)
            ++first;
        size_t last = table.size() - 1;
        bool below = false;
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i] < b) last = i, below = true;
        if (!below) last = table.size() - 1;
        phi.push_back(start);
        if (a + sweep > 2 * kPi + kTol) {
            // Through direction 0: the directions above the start, then those below the end.
            for (size_t i = first; i < table.size(); ++i)
                phi.push_back(table[i]);
            for (size_t i = 0; i < table.size() && table[i] < b; ++i)
                phi.push_back(table[i] + 2 * kPi);
        } else {
            for (size_t i = first; i <= last && i < table.size(); ++i)
                phi.push_back(table[i]);
        }
        phi.push_back(start + sweep);
        return phi;
    }
    const double steps = sweep / (2 * kPi / CQxlToolShapeEx::fixsplitcount);
    const int k =
        std::isfinite(steps)
            ? static_cast<int>(std::clamp(steps, 0.0, static_cast<double>(CQxlToolShapeEx::fixsplitcount)))
            : 0;
    phi.push_back(start);
    if (k == 0) return phi; // shorter than one step: the next element supplies the end
    for (int j = 1; j <= k; ++j)
        phi.push_back(start + sweep * j / k);
    return phi;
}

// The vertices of element i from a to b, running from a to b.
void ElementVertices(const udefparam& a, const udefparam& b, int32_t i, std::vector<ToolVertex>& out) {
    if (!b.arc) {
        const double e = std::atan2(b.z - a.z, b.x - a.x) - kPi / 2;
        const qxpos n{std::cos(e), 0, std::sin(e)};
        const uint32_t attr = std::fabs(b.x - a.x) >= kTol && std::fabs(b.z - a.z) >= kTol ? 0x4 : 0;
        out.push_back(Vertex(a.x, a.z, n, i, 0, attr));
        out.push_back(Vertex(b.x, b.z, n, i, 1, attr));
        return;
    }
    SLg2arc arc{};
    slG2BuildArc2Vrtx1Radius(&arc, a.x, a.z, b.x, b.z, b.radius);
    const double r = std::fabs(b.radius);
    // A clockwise arc comes back counter-clockwise from its end: walk it backwards, normals inward.
    const bool cw = b.radius < 0;
    std::vector<double> phi = ArcAngles(arc.start, arc.sweep);
    const bool endsExactly = phi.size() > 1;
    if (cw) {
        std::reverse(phi.begin(), phi.end());
        if (!endsExactly) phi[0] = arc.start + arc.sweep;
    }
    const double s = cw ? -1 : 1;
    for (size_t j = 0; j < phi.size(); ++j) {
        const double f = phi[j];
        out.push_back(Vertex(arc.cir.cx + r * std::cos(f), arc.cir.cy + r * std::sin(f),
                             qxpos{s * std::cos(f), 0, s * std::sin(f)}, i, static_cast<int32_t>(j),
                             j == 0 ? 0x9u : 0x1u));
    }
    // The ends exactly at the profile points.
    out[out.size() - phi.size()].pos = qxpos{a.x, 0, a.z};
    if (endsExactly) out.back().pos = qxpos{b.x, 0, b.z};
}

} // namespace

namespace toolshape {

void BuildToolVertexArray(const std::vector<udefparam>& profile, std::vector<ToolVertex>& out) {
    out.clear();
    const size_t n = profile.size();
    if (n < 2) return;
    // Cyclic list with each joint merged: a vertex keeps the arriving normal of the element before it
    // and takes the leaving normal of the element after it.
    std::vector<ToolVertex> ring;
    for (size_t i = 0; i < n; ++i) {
        std::vector<ToolVertex> element;
        ElementVertices(profile[i], profile[(i + 1) % n], static_cast<int32_t>(i), element);
        if (std::fabs(profile[(i + 1) % n].x) < kTol) element.back().attr |= 0x10000000;
        for (const ToolVertex& v : element) {
            if (!ring.empty() && Same(ring.back().pos, v.pos)) {
                ring.back().nrm[1] = v.nrm[1];
                ring.back().attr |= v.attr & 0x10000000;
                continue;
            }
            ring.push_back(v);
        }
    }
    while (ring.size() > 1 && Same(ring.back().pos, ring.front().pos)) {
        ring.front().nrm[0] = ring.back().nrm[0];
        ring.front().attr |= ring.back().attr;
        ring.pop_back();
    }
    size_t start = 0;
    for (size_t i = 1; i < ring.size(); ++i) {
        const double dx = ring[i].pos.x - ring[start].pos.x;
        if (dx < -kTol || (std::fabs(dx) <= kTol && ring[i].pos.z < ring[start].pos.z)) start = i;
    }
    out.insert(out.end(), ring.begin() + static_cast<long>(start), ring.end());
    out.insert(out.end(), ring.begin(), ring.begin() + static_cast<long>(start));
    if (start != 0) {
        // Element numbers must rise from the new start: the section and sweep builders walk them.
        int32_t element = 0, number = 0, previous = out.front().index[0];
        for (ToolVertex& v : out) {
            if (v.index[0] != previous) {
                previous = v.index[0];
                ++element;
                number = 0;
            }
            v.index[0] = element;
            v.index[1] = number++;
        }
    }
    // The closing copy ends the last element, so the numbers never fall back to 0 along the array.
    ToolVertex close = out.front();
    close.index[0] = out.back().index[0];
    close.index[1] = out.back().index[1] + 1;
    out.push_back(close);
}

namespace {

// Lowest (or highest) vertex; among heights within the tolerance the innermost.
size_t Extreme(const std::vector<ToolVertex>& v, size_t count, bool highest) {
    size_t best = 0;
    for (size_t i = 1; i < count; ++i) {
        const double dz = highest ? v[i].pos.z - v[best].pos.z : v[best].pos.z - v[i].pos.z;
        if (dz > kTol || (std::fabs(dz) <= kTol && v[i].pos.x < v[best].pos.x)) best = i;
    }
    return best;
}

ToolVertex AxisVertex(double z, double nz) {
    ToolVertex v{};
    v.pos = qxpos{0, 0, z};
    v.index[0] = v.index[1] = v.index[2] = -1;
    v.nrm[0] = v.nrm[1] = qxpos{0, 0, nz};
    return v;
}

} // namespace

bool SameToolVertexPos(const ToolVertex& a, const ToolVertex& b) {
    return Same(a.pos, b.pos);
}

double EndRadius(const std::vector<ToolVertex>& closed) {
    if (closed.empty()) return 0;
    return std::max(closed[Extreme(closed, closed.size(), false)].pos.x,
                    closed[Extreme(closed, closed.size(), true)].pos.x);
}

void BuildConvexToolVertexArray(std::vector<ToolVertex>& out, const std::vector<ToolVertex>& closed,
                                double top, double bottom) {
    out.clear();
    if (closed.size() < 2) return;
    // The closing copy repeats the first vertex: walk the distinct ones.
    const size_t n = Same(closed.front().pos, closed.back().pos) ? closed.size() - 1 : closed.size();
    const size_t low = Extreme(closed, n, false), high = Extreme(closed, n, true);
    const ToolVertex* prev = &closed[(low + n - 1) % n];
    for (size_t step = 0; step < n; ++step) {
        const size_t i = (low + step) % n;
        const ToolVertex& v = closed[i];
        const double dz = v.pos.z - prev->pos.z, dx = v.pos.x - prev->pos.x;
        const bool keep = dz > kTol || (std::fabs(dz) <= kTol && dx > kTol);
        if (i == low) {
            if (std::fabs(v.pos.x) > kTol) out.push_back(AxisVertex(bottom, -1));
            out.push_back(v);
            out.back().nrm[0] = qxpos{0, 0, -1};
        } else if (i == high) {
            if (keep || (std::fabs(dz) <= kTol && dx < -kTol)) out.push_back(v);
        } else if (keep) {
            out.push_back(v);
        }
        if (i == high) {
            if (std::fabs(v.pos.x) > kTol) {
                out.back().nrm[1] = qxpos{0, 0, 1};
                out.push_back(AxisVertex(top, 1));
            }
            break;
        }
        prev = &v;
    }
    ToolVertex last = out.front();
    last.index[0] = last.index[1] = last.index[2] = -1;
    out.push_back(last);
}

} // namespace toolshape

CQxlToolShapeEx::CQxlToolShapeEx()
    : profile{{DEFAULT_INRADIUS, 0, 0, false},
              {DEFAULT_OUTRADIUS, 0, 0, false},
              {DEFAULT_OUTRADIUS, DEFAULT_HEIGHT, 0, false},
              {DEFAULT_INRADIUS, DEFAULT_HEIGHT, 0, false}} {
    slM4x4pReset(&posture);
    slM4x4pReset(&invposture);
    slM4x4pReset(&matrixtowcs);
    UpdateParams();
}

CQxlToolShapeEx::CQxlToolShapeEx(const CQxlToolShapeEx& o)
    : profile(o.profile), sortprofile(o.sortprofile), component(o.component),
      convexcomponent(o.convexcomponent), facenrm(o.facenrm),
      facet(o.facet ? slCopyFacets(o.facet) : nullptr),
      frontvolume(o.frontvolume ? slCopyFacets(o.frontvolume) : nullptr),
      backvolume(o.backvolume ? slCopyFacets(o.backvolume) : nullptr), profilemin(o.profilemin),
      profilemax(o.profilemax), volumethreshold(o.volumethreshold),
      defineshape(o.defineshape ? new CQxlToolShapeEx(*o.defineshape) : nullptr),
      sectioncomponent(o.sectioncomponent), sweptsectioncomponent(o.sweptsectioncomponent),
      facetattr(o.facetattr), startpos(o.startpos), endpos(o.endpos), anglea(o.anglea), angleb(o.angleb),
      anglec(o.anglec), posture(o.posture), invposture(o.invposture), worldmove(o.worldmove),
      worldmoveangle(o.worldmoveangle), matrixtowcs(o.matrixtowcs), diffmove(o.diffmove),
      facetmin(o.facetmin), facetmax(o.facetmax), triindex(o.triindex), pairindex(o.pairindex),
      sectionx(o.sectionx), specsection(o.specsection), convexspecsection(o.convexspecsection),
      sweptspecsection(o.sweptspecsection), segstart(o.segstart), segend(o.segend), segpoints(o.segpoints) {
    if (facet) {
        slBuildAABBTreeModelFacets(facet);
        slSetMinMaxFacets(facet);
        slMakeSphere4Facets(facet);
    }
}

CQxlToolShapeEx::~CQxlToolShapeEx() {
    delete defineshape;
    ClearFacet();
}

void CQxlToolShapeEx::ClearFacet() {
    facet = slDestroyFacets(facet);
    frontvolume = slDestroyFacets(frontvolume);
    backvolume = slDestroyFacets(backvolume);
}

void CQxlToolShapeEx::Init() {
    startpos = endpos = diffmove = qxpos{0, 0, 0};
    anglea = angleb = anglec = 0;
    UpdatePosture();
    ClearFacet();
    BuildComponent();
    BuildFacet();
}

void CQxlToolShapeEx::UpdateComponent(bool) {
    ClearFacet();
    BuildComponent();
    BuildFacet();
}

long CQxlToolShapeEx::Set(const std::vector<udefparam>& points) {
    profile = points;
    UpdateParams();
    Dispatch(false);
    delete defineshape;
    defineshape = nullptr;
    return 0;
}

long CQxlToolShapeEx::Set(const std::vector<udefparam>& points, const std::vector<udefparam>& define) {
    Set(points);
    auto* shape = new CQxlToolShapeEx;
    shape->Set(define);
    defineshape = shape;
    return 0;
}

long CQxlToolShapeEx::Set(const std::vector<udefps>& points) {
    return Set(ConvertUdefps(points));
}

long CQxlToolShapeEx::Set(const std::vector<udefps>& points, const std::vector<udefps>& define) {
    return Set(ConvertUdefps(points), ConvertUdefps(define));
}

void CQxlToolShapeEx::Get(std::vector<udefparam>& out) const {
    const CQxlToolShapeEx* s = this;
    while (s->defineshape)
        s = s->defineshape;
    out = s->profile;
}

void CQxlToolShapeEx::Get(std::vector<udefps>& out) const {
    std::vector<udefparam> points;
    Get(points);
    out = ConvertUdefParamArray(points);
}

const tagfacets* CQxlToolShapeEx::GetFacet() const {
    const CQxlToolShapeEx* s = this;
    while (s->defineshape)
        s = s->defineshape;
    return s->facet;
}

void CQxlToolShapeEx::UpdateSortSectionParam() {
    // The profile stays as it was given (Get returns it); the solid is built from it counter-clockwise.
    std::vector<udefparam> oriented = profile;
    toolshape::OrientProfile(oriented);
    RotateUdefParamArray(sortprofile, oriented);
}

void CQxlToolShapeEx::UpdateParams() {
    UpdateSortSectionParam();
    ClearFacet();
    BuildComponent();
    BuildFacet();
}

void CQxlToolShapeEx::BuildComponent() {
    if (sortprofile.empty()) return;
    std::vector<ToolVertex> v;
    toolshape::BuildToolVertexArray(sortprofile, v);
    ClearComponent();
    if (v.empty()) return;
    profilemin = profilemax = v[0].pos;
    for (const ToolVertex& t : v) {
        profilemin = qxpos{std::min(profilemin.x, t.pos.x), 0, std::min(profilemin.z, t.pos.z)};
        profilemax = qxpos{std::max(profilemax.x, t.pos.x), 0, std::max(profilemax.z, t.pos.z)};
    }
    volumethreshold = 2 * toolshape::EndRadius(v);
    std::vector<ToolVertex> convex;
    toolshape::BuildConvexToolVertexArray(convex, v, profilemax.z, profilemin.z);
    SetComponent(component, v);
    SetComponent(convexcomponent, convex);
    SetVisibleStatus();
    UpdateSpecSection();
    BuildSectionComponent();
}

void CQxlToolShapeEx::ClearComponent() {
    for (auto& section : component)
        section.clear();
    for (auto& section : convexcomponent)
        section.clear();
    for (auto& quads : facenrm)
        quads.clear();
    sectioncomponent.clear();
}

void CQxlToolShapeEx::SetComponent(ToolSections& target, const std::vector<ToolVertex>& v) {
    for (auto& section : target)
        section.clear();
    target[0] = v;
    for (int k = 1; k < CIRCLEDIVIDE; ++k) {
        const double a = k * kSectionStep, c = std::cos(a), s = std::sin(a);
        auto& section = target[static_cast<size_t>(k)];
        section.reserve(v.size());
        for (const ToolVertex& src : v) {
            ToolVertex t = src;
            t.pos = qxpos{src.pos.x * c, src.pos.x * s, src.pos.z};
            t.index[2] = -1;
            for (qxpos& n : t.nrm)
                n = qxpos{n.x * c, n.x * s, n.z};
            t.radian = std::atan2(t.pos.y, t.pos.x);
            section.push_back(t);
        }
    }
}

void CQxlToolShapeEx::BuildFacet() {
    facet = slDestroyFacets(facet);
    struct Tri {
        qxpos v[3], n[3];
    };
    std::vector<Tri> tris;
    const size_t n = component[0].size();
    for (int k = 0; k < CIRCLEDIVIDE; ++k) {
        const auto& s = component[static_cast<size_t>(k)];
        const auto& f = component[static_cast<size_t>((k + 1) % CIRCLEDIVIDE)];
        if (s.size() != n || f.size() != n) return;
        for (size_t i = 1; i < n; ++i) {
            const ToolVertex &A = s[i - 1], &B = f[i - 1], &C = s[i], &D = f[i];
            // Slivers where the sections meet on the axis are left out.
            if (!Same(A.pos, B.pos) && !Same(A.pos, C.pos))
                tris.push_back({{A.pos, B.pos, C.pos}, {A.nrm[1], B.nrm[1], C.nrm[0]}});
            if (!Same(C.pos, B.pos) && !Same(C.pos, D.pos))
                tris.push_back({{C.pos, B.pos, D.pos}, {C.nrm[0], B.nrm[1], D.nrm[0]}});
        }
    }
    if (tris.empty()) return;
    facet = slCreateFacets(static_cast<long>(tris.size()));
    if (!facet) return;
    for (size_t j = 0; j < tris.size(); ++j)
        slInputFposAryFacets(facet, static_cast<long>(j), tris[j].v, tris[j].n, 0, 1);
    slGetMinMaxFacets(&facetmin, &facetmax, facet);
    slBuildAABBTreeModelFacets(facet);
    slSetMinMaxFacets(facet);
    slMakeSphere4Facets(facet);
}

CQxlToolFacetsEx::~CQxlToolFacetsEx() {
    tool = slDestroyFacets(tool);
    whole = slDestroyFacets(whole);
    shankholder = slDestroyFacets(shankholder);
}

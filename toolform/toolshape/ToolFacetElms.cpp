// Triangles of the volume builders of revolved tool solids: acceptance, normals, the quads of one
// section, conversion into facet sets.
#include <cmath>

#include "cutsolid/slfacets.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

// The same tolerance serves coordinate differences and, in PlaneNormal, a squared length.
constexpr double kTol = 1e-10;

// Each axis is compared on its own; a difference of exactly 1e-10 already keeps two points apart.
bool Same(const qxpos& a, const qxpos& b) {
    return std::fabs(a.x - b.x) < kTol && std::fabs(a.y - b.y) < kTol && std::fabs(a.z - b.z) < kTol;
}

qxpos Add(const qxpos& a, const qxpos& b) {
    return qxpos{a.x + b.x, a.y + b.y, a.z + b.z};
}

// The plane normal; a collinear triangle (zero cross product) keeps the zero vector rather than NaN.
qxpos PlaneNormal(const qxpos& a, const qxpos& b, const qxpos& c) {
    // Both edges leave a, so the vertex order picks the side: (0,0,0), (1,0,0), (0,1,0) gives
    // (0,0,1), and swapping the last two gives (0,0,-1).
    const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double sq = n.x * n.x + n.y * n.y + n.z * n.z;
    // A product that already has unit length skips the square root, and a zero one skips the
    // division. Edges (2,0,0) and (0,3,0) give (0,0,6), sq = 36, and the result is (0,0,1).
    if (std::fabs(sq - 1) > kTol && sq > 0) {
        const double len = std::sqrt(sq);
        n = qxpos{n.x / len, n.y / len, n.z / len};
    }
    return n;
}

} // namespace

// One coinciding pair is enough to reject. Three distinct points on a line still pass, and
// PlaneNormal then yields the zero vector for them.
bool CQxlToolShapeEx::IsDegenerateVertices(const ToolVertex& a, const ToolVertex& b, const ToolVertex& c) {
    return Same(a.pos, b.pos) || Same(b.pos, c.pos) || Same(c.pos, a.pos);
}

// Detects only planes square to an axis. A tilted triangle returns false, although three points
// always span a plane, so PushFacetElmArrayPlaneRule keeps its vertex normals unless the plane
// switch is on.
bool CQxlToolShapeEx::JudgePlane(const qxpos& a, const qxpos& b, const qxpos& c) {
    auto flat = [](double p, double q, double r) {
        return std::fabs(p - q) < kTol && std::fabs(p - r) < kTol;
    };
    return flat(a.z, b.z, c.z) || flat(a.y, b.y, c.y) || flat(a.x, b.x, c.x);
}

// The offset shifts only the stored corners. Degeneracy and face normals are worked out from the
// unshifted positions, which a translation does not affect.
void CQxlToolShapeEx::SetFacetVertexElm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b,
                                        const ToolVertex& c, const qxpos& offset) {
    const qxpos p[3] = {Add(a.pos, offset), Add(b.pos, offset), Add(c.pos, offset)};
    for (int k = 0; k < 3; ++k)
        e.vertex[k][0] = p[k].x, e.vertex[k][1] = p[k].y, e.vertex[k][2] = p[k].z;
}

// Normals are narrowed to float but not normalised here, so their length is up to the caller.
void CQxlToolShapeEx::SetFacetNormalElm(tagfacetelms& e, const qxpos& na, const qxpos& nb, const qxpos& nc) {
    const qxpos n[3] = {na, nb, nc};
    for (int k = 0; k < 3; ++k) {
        e.normal[k][0] = static_cast<float>(n[k].x);
        e.normal[k][1] = static_cast<float>(n[k].y);
        e.normal[k][2] = static_cast<float>(n[k].z);
    }
}

void CQxlToolShapeEx::SetFacetNormalElm(tagfacetelms& e, const qxpos& n) {
    SetFacetNormalElm(e, n, n, n);
}

// A rejected triangle leaves e unwritten, so the result must be checked before e is used. The push
// methods then leave their list as it was.
bool CQxlToolShapeEx::SetFacetElm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b,
                                  const ToolVertex& c, const qxpos n[3], const qxpos& offset) {
    if (IsDegenerateVertices(a, b, c)) return false;
    SetFacetVertexElm(e, a, b, c, offset);
    SetFacetNormalElm(e, n[0], n[1], n[2]);
    return true;
}

bool CQxlToolShapeEx::SetFacetElmPlaneNrm(tagfacetelms& e, const ToolVertex& a, const ToolVertex& b,
                                          const ToolVertex& c, const qxpos& offset) {
    const qxpos n = PlaneNormal(a.pos, b.pos, c.pos);
    const qxpos three[3] = {n, n, n};
    return SetFacetElm(e, a, b, c, three, offset);
}

void CQxlToolShapeEx::PushFacetElmArray(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                        const ToolVertex& c, const qxpos& na, const qxpos& nb,
                                        const qxpos& nc, const qxpos& offset) {
    tagfacetelms e;
    const qxpos n[3] = {na, nb, nc};
    if (SetFacetElm(e, a, b, c, n, offset)) list.push_back(e);
}

void CQxlToolShapeEx::PushFacetElmArray(FacetElmArray& list, const ToolVertex& a, const ToolVertex& b,
                                        const ToolVertex& c, const qxpos& n, const qxpos& offset) {
    PushFacetElmArray(list, a, b, c, n, n, n, offset);
}

// Takes the plane switch from the member planenrm; when that is set, the three passed normals go
// unused.
void CQxlToolShapeEx::PushFacetElmArrayJadgePlane(FacetElmArray& list, const ToolVertex& a,
                                                  const ToolVertex& b, const ToolVertex& c, const qxpos& na,
                                                  const qxpos& nb, const qxpos& nc, const qxpos& offset) {
    PushFacetElmArrayPlaneRule(list, a, b, c, na, nb, nc, offset, planenrm);
}

void CQxlToolShapeEx::PushFacetElmArrayPlaneRule(FacetElmArray& list, const ToolVertex& a,
                                                 const ToolVertex& b, const ToolVertex& c, const qxpos& na,
                                                 const qxpos& nb, const qxpos& nc, const qxpos& offset,
                                                 bool plane) {
    // Flat faces (caps, bottoms, planar walls) always get their exact face normal.
    tagfacetelms e;
    const qxpos n[3] = {na, nb, nc};
    // The condition groups as (plane || JudgePlane(...)), so plane = true forces the face normal
    // on tilted triangles too. Only when both are false do na, nb and nc reach the facet.
    const bool ok = plane || JudgePlane(a.pos, b.pos, c.pos) ? SetFacetElmPlaneNrm(e, a, b, c, offset)
                                                             : SetFacetElm(e, a, b, c, n, offset);
    if (ok) list.push_back(e);
}

// Null means either an empty list or a set that could not be created. Facet j of the set is
// element j of the list, and attr is the same for the whole set.
tagfacets* CQxlToolShapeEx::ConvertFacetElm(const FacetElmArray& list, long attr) {
    if (list.empty()) return nullptr;
    tagfacets* set = slCreateFacets(static_cast<long>(list.size()));
    if (set == nullptr) return nullptr;
    for (size_t j = 0; j < list.size(); ++j) {
        tagfacetelms e = list[j];
        slInputArrayFacets(set, static_cast<long>(j), &e.vertex[0][0], &e.normal[0][0], attr, 1);
    }
    return set;
}

// Works in place and leaves vertices and their order alone, so a second call restores the signs.
// Null blocks are skipped.
void CQxlToolShapeEx::InverseFacetNormal(tagfacets* set) {
    if (set == nullptr || set->nrmBlocks == nullptr) return;
    for (int32_t b = 0; b < set->blockCount; ++b) {
        float* n = set->nrmBlocks[b];
        if (n == nullptr) continue;
        for (int32_t i = 0; i < set->blockSizes[b]; ++i)
            n[i] = -n[i];
    }
}

// The first index of a vertex may repeat but never fall: 0, 1, 1, 3 passes and 0, 2, 1 fails. As
// prev starts at 0, a negative first index fails; an empty array passes.
bool CQxlToolShapeEx::ValidateToolVertexArray(const std::vector<ToolVertex>& v) {
    int32_t prev = 0;
    for (const ToolVertex& t : v) {
        if (t.index[0] < prev) return false;
        prev = t.index[0];
    }
    return true;
}

void CQxlToolShapeEx::BuildComponentFacetElm(FacetElmArray& list, unsigned long section, bool facing,
                                             const qxpos& offset) const {
    const size_t k = section % CIRCLEDIVIDE, f = (k + 1) % CIRCLEDIVIDE;
    const auto& s = component[k];
    const auto& next = component[f];
    const auto& quads = facenrm[k];
    // The shortest of the two sections and the quad list sets the end. The i + 1 tests also leave
    // out the closing quad, last vertex back to first, which SetVisibleStatus stores as well.
    for (size_t i = 0; i + 1 < s.size() && i + 1 < next.size() && i < quads.size(); ++i) {
        if (quads[i].visible != facing) continue;
        const ToolVertex &A = s[i], &B = next[i], &C = s[i + 1], &D = next[i + 1];
        // A and B give nrm[1], C and D give nrm[0]: the normals on this quad's side of each
        // vertex, so a profile corner can stay sharp. Both triangles run the same way round. Where
        // A and B meet on the axis the first is dropped as degenerate; where C and D meet, the
        // second is.
        PushFacetElmArray(list, A, B, C, A.nrm[1], B.nrm[1], C.nrm[0], offset);
        PushFacetElmArray(list, B, D, C, B.nrm[1], D.nrm[0], C.nrm[0], offset);
    }
}

void CQxlToolShapeEx::ExtractFacetElm(FacetElmArray& list, bool facing, bool front,
                                      const qxpos& offset) const {
    // The second half starts where the first ends, and its last section joins up with section 0
    // through the modulo in BuildComponentFacetElm.
    const unsigned long first = front ? 0 : CIRCLEDIVIDEHALF;
    for (unsigned long k = first; k < first + CIRCLEDIVIDEHALF; ++k)
        BuildComponentFacetElm(list, k, facing, offset);
}

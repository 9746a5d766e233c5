// One linear move of a revolved tool solid: posture, the move frame (the horizontal part of the move
// along +Y), the quads that face the move, and the choice of swept-volume builder.
#include <cmath>

#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/toolshape/ToolShapeEx.h"

namespace {

constexpr double kTol = 1e-10;
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Bits of ToolVertex::attr: kFacing is rewritten by each JudgeVisibleComponent call, while kOnAxis
// is only read here.
constexpr uint32_t kFacing = 0x2;
constexpr uint32_t kOnAxis = 0x10000000;

qxpos Sub(const qxpos& a, const qxpos& b) {
    return qxpos{a.x - b.x, a.y - b.y, a.z - b.z};
}

qxpos Cross(const qxpos& u, const qxpos& w) {
    return qxpos{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
}

double Dot(const qxpos& a, const qxpos& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

// Rebuilds the posture from all three angles, joined in the order Z, Y, X. Matrix products do not
// commute, so another order gives another posture. The inverse is renewed with it because
// UpdateMoveVector reads it.
void CQxlToolShapeEx::UpdatePosture() {
    tagSLm4x4s rx, ry, rz, zy;
    slM4x4pRotX(&rx, anglea * kDegToRad);
    slM4x4pRotY(&ry, angleb * kDegToRad);
    slM4x4pRotZ(&rz, anglec * kDegToRad);
    slM4x4pConcate(&zy, &rz, &ry);
    slM4x4pConcate(&posture, &zy, &rx);
    invposture = slM4x4Inverse(posture);
}

void CQxlToolShapeEx::UpdateMoveVector() {
    worldmove = Sub(endpos, startpos);
    const double azimuth = std::atan2(worldmove.y, worldmove.x);
    const double elevation = std::atan2(worldmove.z, std::hypot(worldmove.x, worldmove.y));
    // Elevation goes into x and azimuth into z, in degrees: a world move of (1,0,1) gives (45, 0,
    // 0).
    worldmoveangle = qxpos{elevation * kRadToDeg, 0, azimuth * kRadToDeg};
    qxpos local = slMultiM4x4(worldmove, &invposture);
    // Rounding noise has to go before atan2 below: a tiny negative y with x = 0 would otherwise
    // turn the frame by half a circle during a purely axial move.
    for (double* c : {&local.x, &local.y, &local.z})
        if (std::fabs(*c) < kTol) *c = 0;
    // The horizontal part becomes one length along +Y and the axial part keeps its sign: local
    // (3,4,-2) gives (0,5,-2). Hence diffmove.y is never negative.
    diffmove = qxpos{0, std::hypot(local.x, local.y), local.z};
    // Turning the move frame about the tool axis brings +Y onto the horizontal part of the move.
    tagSLm4x4s turn, turned, at;
    slM4x4pRotZ(&turn, std::atan2(local.x, local.y));
    slM4x4pConcate(&turned, &turn, &posture);
    slM4x4pTransn(&at, startpos.x, startpos.y, startpos.z);
    slM4x4pConcate(&matrixtowcs, &turned, &at);
}

// Takes the posture as a matrix and leaves anglea, angleb and anglec alone, so a later SetAngleA,
// B or C replaces it with one built from the stored angles. The existing sections are reused, not
// rebuilt.
long CQxlToolShapeEx::BuildVolumeFacet(const qxpos& from, const qxpos& to, const tagSLm4x4s& m, long attr,
                                       bool invert) {
    startpos = from;
    endpos = to;
    posture = m;
    invposture = slM4x4Inverse(m);
    facetattr = static_cast<int32_t>(attr);
    UpdateMoveVector();
    return Dispatch(invert);
}

long CQxlToolShapeEx::UpdateVolumeFacet() {
    return Dispatch(false);
}

void CQxlToolShapeEx::ClearVolumeFacet() {
    frontvolume = slDestroyFacets(frontvolume);
    backvolume = slDestroyFacets(backvolume);
}

// Index 1 means the back volume and any other index the front. The caller receives a copy, not the
// member itself.
tagfacets* CQxlToolShapeEx::GetVolumeFacet(long index) const {
    const tagfacets* set = index == 1 ? backvolume : frontvolume;
    return set ? slCopyFacets(set) : nullptr;
}

// The front volume decides: without it the count is 0, whatever the back pointer holds.
long CQxlToolShapeEx::GetVolumeCount() const {
    if (frontvolume == nullptr) return 0;
    return backvolume ? 2 : 1;
}

long CQxlToolShapeEx::Dispatch(bool invert) {
    const double h = diffmove.y, v = diffmove.z;
    const double d = std::hypot(h, v);
    // Too short a move leaves nothing to sweep, so the volumes of the previous move are dropped
    // rather than returned again.
    if (d <= kTol) {
        ClearVolumeFacet();
        return 0;
    }
    // Chooses the builder by direction: (h, v) = (0, -3) is vertical, (3, -4) slanted, (3, 0)
    // horizontal. Only horizontal moves look at volumethreshold; from that length on they go to
    // the convex builder.
    if (std::fabs(h) < kTol) {
        JudgeVisibleComponent();
        BuildVerticalVolumeFacet(v);
    } else if (std::fabs(v) >= kTol) {
        BuildFrontVolumeFacetEx();
        BuildBackVolumeFacetEx();
    } else if (d < volumethreshold) {
        JudgeVisibleComponent();
        BuildFrontVolumeFacet();
        BuildHorizontalBackVolumeFacet();
    } else {
        sweptsectioncomponent.clear();
        BuildConvexVolumeFacet();
    }
    // Runs after the builders, since bounds and flipped normals both need finished sets.
    for (tagfacets* set : {frontvolume, backvolume}) {
        if (set == nullptr) continue;
        slSetMinMaxFacets(set);
        if (invert) InverseFacetNormal(set);
    }
    return GetVolumeCount();
}

// Sections come before facets and volumes, and Dispatch relies on diffmove, so setters must call
// UpdateMoveVector first.
void CQxlToolShapeEx::Rebuild() {
    ClearFacet();
    BuildComponent();
    BuildFacet();
    Dispatch(false);
}

// Each setter rebuilds the whole solid, so changing three coordinates one by one builds three
// times, twice for intermediate end points.
void CQxlToolShapeEx::SetEndPosX(double v) {
    endpos.x = v;
    UpdateMoveVector();
    Rebuild();
}

void CQxlToolShapeEx::SetEndPosY(double v) {
    endpos.y = v;
    UpdateMoveVector();
    Rebuild();
}

void CQxlToolShapeEx::SetEndPosZ(double v) {
    endpos.z = v;
    UpdateMoveVector();
    Rebuild();
}

// The posture has to be renewed before the move vector, which is expressed through its inverse.
void CQxlToolShapeEx::SetAngleA(double degrees) {
    anglea = degrees;
    UpdatePosture();
    UpdateMoveVector();
    Rebuild();
}

void CQxlToolShapeEx::SetAngleB(double degrees) {
    angleb = degrees;
    UpdatePosture();
    UpdateMoveVector();
    Rebuild();
}

void CQxlToolShapeEx::SetAngleC(double degrees) {
    anglec = degrees;
    UpdatePosture();
    UpdateMoveVector();
    Rebuild();
}

// Computes the normal of each quad between neighbouring sections and resets its visible flag;
// JudgeVisibleComponent decides visibility later. The modulo on n adds a closing quad from the
// last vertex to the first, so there are as many quads as vertices.
void CQxlToolShapeEx::SetVisibleStatus() {
    for (size_t k = 0; k < static_cast<size_t>(CIRCLEDIVIDE); ++k) {
        const auto& s = component[k];
        const auto& next = component[(k + 1) % CIRCLEDIVIDE];
        auto& quads = facenrm[k];
        quads.clear();
        if (s.empty() || next.empty()) continue;
        quads.reserve(s.size());
        for (size_t n = 0; n < s.size(); ++n) {
            const ToolVertex& S = s[n];
            const ToolVertex& P = s[(n + 1) % s.size()];
            const ToolVertex* Q = &next[n % next.size()];
            qxpos nrm;
            // With both ends on the axis the quad has no area and a cross product would be zero,
            // so the vertex normals of the two sections are summed instead.
            if ((S.attr & kOnAxis) && (P.attr & kOnAxis)) {
                nrm = qxpos{S.nrm[1].x + Q->nrm[1].x, S.nrm[1].y + Q->nrm[1].y, S.nrm[1].z + Q->nrm[1].z};
            } else {
                // At a vertex on the axis the two sections meet: take the next ring instead.
                if (S.attr & kOnAxis) Q = &next[(n + 1) % next.size()];
                nrm = Cross(Sub(Q->pos, S.pos), Sub(P.pos, S.pos));
            }
            const double sq = Dot(nrm, nrm);
            if (std::fabs(sq - 1) > kTol && sq > 0) {
                const double len = std::sqrt(sq);
                nrm = qxpos{nrm.x / len, nrm.y / len, nrm.z / len};
            }
            quads.push_back(ToolFaceNrm{nrm, false});
        }
    }
}

// All marks are cleared first, so nothing remains from an earlier move. A quad faces the move when
// its normal has a positive component along diffmove; one parallel to the move does not count. Its
// four corners are marked too. The closing quad is never tested and stays hidden.
void CQxlToolShapeEx::JudgeVisibleComponent() {
    for (auto& section : component)
        for (ToolVertex& v : section)
            v.attr &= ~kFacing;
    for (auto& quads : facenrm)
        for (ToolFaceNrm& q : quads)
            q.visible = false;
    for (size_t k = 0; k < static_cast<size_t>(CIRCLEDIVIDE); ++k) {
        auto& s = component[k];
        auto& next = component[(k + 1) % CIRCLEDIVIDE];
        auto& quads = facenrm[k];
        if (s.size() < 2) continue;
        for (size_t n = 0; n + 2 <= s.size() && n < quads.size(); ++n) {
            if (Dot(quads[n].nrm, diffmove) <= kTol) continue;
            quads[n].visible = true;
            s[n].attr |= kFacing;
            s[n + 1].attr |= kFacing;
            if (n + 1 < next.size()) {
                next[n].attr |= kFacing;
                next[n + 1].attr |= kFacing;
            }
        }
    }
}

// Tells which corners of a quad touch the facing surface. Corners 1 and 2 are vertex quad in this
// section and the next, 3 and 4 the vertices after them. A facing quad sets all four bits; a
// hidden one collects those on edges shared with facing neighbours, so a facing neighbour in the
// next section sets 2 and 4.
long CQxlToolShapeEx::GetVisibleEdgeStatus(unsigned long section, unsigned long quad) const {
    if (section >= static_cast<unsigned long>(CIRCLEDIVIDE)) return 0;
    const size_t k = section;
    const auto& quads = facenrm[k];
    if (quads.empty() || quad >= quads.size()) return 0;
    auto visible = [&](size_t sec, size_t n) {
        const auto& q = facenrm[sec % CIRCLEDIVIDE];
        return n < q.size() && q[n].visible;
    };
    if (quads[quad].visible) return cornerbits[1] | cornerbits[2] | cornerbits[3] | cornerbits[4];
    const size_t count = quads.size();
    long status = 0;
    if (visible(k, quad == 0 ? count - 1 : quad - 1)) status |= cornerbits[1] | cornerbits[2];
    // The seams between the front and back halves are never crossed.
    if (k != 17 && k != 35 && visible(k + 1, quad)) status |= cornerbits[2] | cornerbits[4];
    if (visible(k, (quad + 1) % count)) status |= cornerbits[4] | cornerbits[3];
    if (k != 0 && k != 18 && visible(k + CIRCLEDIVIDE - 1, quad)) status |= cornerbits[1] | cornerbits[3];
    return status;
}

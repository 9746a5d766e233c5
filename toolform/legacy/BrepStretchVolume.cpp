// The volume a mill tool sweeps along a straight move across its axis, as a B-rep: the tool solid is
// placed at one end of the move, cut open along its silhouette as seen across the move (the boundary
// chain of the plan) and its far side is stretched to the other end.
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "toolform/legacy/BrepToolMove.h"
#include "toolform/legacy/TCStockSectors.h"
#include "toolform/toolform.h"

namespace legacybrep {

namespace {

constexpr int kDirections = 36;
constexpr double kAxis = 1e-10;
constexpr double kSamePoint = 1e-4; // the merge distance of the mesh conversion
const wchar_t kWhere[] = L"qxlTurnCutBrep(BuildByStretch)";

int TopLevel(const tagToolShape& s) {
    return std::min(s.edgeend, kToolRingMax - 1);
}

double Radius(const tagToolShape& s, int level) {
    return std::hypot(s.ringxy[level][0], s.ringxy[level][36]);
}

qxpos RingPoint(const tagToolShape& s, int level, int direction) {
    const int j = ((direction % kDirections) + kDirections) % kDirections;
    if (Radius(s, level) <= kAxis) return {0, 0, s.ringz[level]};
    return {s.ringxy[level][j], s.ringxy[level][36 + j], s.ringz[level]};
}

void Triangle(SLfacet* mesh, qxpos a, qxpos b, qxpos c, uint8_t colour) {
    const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, w{c.x - a.x, c.y - a.y, c.z - a.z};
    qxpos n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
    const double l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (l < 1e-12) return; // a band between coinciding points
    n = {n.x / l, n.y / l, n.z / l};
    qxpos v[3] = {a, b, c};
    slAddFacet(mesh, v, &n, 3, colour, 0);
}

// A disc at `level` as a strip that joins ring point k with ring point 36 - k: the edge between the
// directions 9 and 27 closes every boundary chain across the top.
void StripCap(SLfacet* mesh, const tagToolShape& s, int level, bool up, uint8_t colour) {
    for (int k = 0; k < kDirections / 2; ++k) {
        const qxpos a = RingPoint(s, level, k), b = RingPoint(s, level, k + 1);
        const qxpos c = RingPoint(s, level, 35 - k), d = RingPoint(s, level, 36 - k);
        if (k != 17) up ? Triangle(mesh, a, b, c, colour) : Triangle(mesh, a, c, b, colour);
        if (k != 0) up ? Triangle(mesh, a, c, d, colour) : Triangle(mesh, a, d, c, colour);
    }
}

// Where each ring point of the chain lies in the tool solid, and the edge between two of them.
class ToolIndex {
public:
    explicit ToolIndex(const tagBreps* b) : b_(b), around_(static_cast<size_t>(b->vcnt)) {
        for (int32_t e = 0; e < b->wcnt; ++e) {
            around_[static_cast<size_t>(b->wtbl[e].vrtx[0])].push_back(e);
            around_[static_cast<size_t>(b->wtbl[e].vrtx[1])].push_back(e);
        }
    }
    int32_t Vertex(qxpos p) const {
        int32_t best = -1;
        double bestD = kSamePoint;
        for (int32_t i = 0; i < b_->vcnt; ++i) {
            const qxpos& q = b_->vtbl[i].pos;
            const double d = std::hypot(q.x - p.x, q.y - p.y, q.z - p.z);
            if (d < bestD) best = i, bestD = d;
        }
        return best;
    }
    int32_t Edge(int32_t v, int32_t w) const {
        for (int32_t e : around_[static_cast<size_t>(v)]) {
            const tagBrepWels& E = b_->wtbl[e];
            if ((E.vrtx[0] == v && E.vrtx[1] == w) || (E.vrtx[0] == w && E.vrtx[1] == v)) return e;
        }
        return -1;
    }

private:
    const tagBreps* b_;
    std::vector<std::vector<int32_t>> around_;
};

// The far facet of loop entry k as brSTRETCH2obj reads it: the facet that runs the edge from the
// entry's vertex to the next one's.
int32_t FarFacet(const tagBreps* b, const bndrys& en, const bndrys& next) {
    const tagBrepWels& E = b->wtbl[en.wel];
    return E.vrtx[0] == en.vrtx && E.vrtx[1] == next.vrtx ? E.facet[0] : E.facet[1];
}

tagNrm8s Packed(qxpos n, uint8_t colour) {
    tagNrm8s p = fpos3tonrm8(n);
    p.w = static_cast<signed char>(colour);
    return p;
}

// The loop records of the plan's chain; -1010 (with the diagnostic) when two chain points are not
// joined by an edge of the tool solid.
long ChainLoop(const tagToolShape& s, const BrepToolMove& plan, const tagBreps* tool, std::vector<bndrys>& loop) {
    const ToolIndex index(tool);
    const int top = TopLevel(s);
    struct Point {
        int32_t vertex;
        qxpos leaving, arriving;
    };
    std::vector<Point> points;
    auto add = [&](int level, int direction, qxpos leaving, qxpos arriving) {
        if (level < 0 || level > top) return false;
        const int32_t v = index.Vertex(RingPoint(s, level, direction));
        if (v < 0) return false;
        if (points.empty() || points.back().vertex != v) points.push_back({v, leaving, arriving});
        return true;
    };
    const std::vector<BoundaryEntry>& c = plan.boundary;
    for (size_t i = 0; i < c.size(); ++i) {
        // A step of more than one level at one direction runs down (or up) the levels between.
        if (i > 0 && c[i].direction == c[i - 1].direction) {
            const int step = c[i].level > c[i - 1].level ? 1 : -1;
            for (int l = c[i - 1].level + step; l != c[i].level; l += step)
                if (!add(l, c[i].direction, c[i].leaving, c[i].arriving)) return -1010;
        }
        if (!add(c[i].level, c[i].direction, c[i].leaving, c[i].arriving)) return -1010;
    }
    // The chain ends at the top on the right of the move. A level move closes it across the top disc
    // (the strip's edge from 27 to 9); a sloping one along the half of the top rim away from direction
    // 18, so that the top disc, which faces away from the side that stays, moves whole.
    if (!plan.horizontal && !c.empty() && c.back().level == top && c.back().direction == 27)
        for (int d = 28; d < 36 + 9; ++d)
            if (!add(top, d, c.back().leaving, c.back().arriving)) return -1010;
    while (points.size() > 1 && points.front().vertex == points.back().vertex)
        points.pop_back();
    if (points.size() < 3) return -1010;
    const size_t n = points.size();
    loop.assign(n, bndrys{});
    for (size_t k = 0; k < n; ++k) {
        loop[k].vrtx = points[k].vertex;
        loop[k].wel = index.Edge(points[k].vertex, points[(k + 1) % n].vertex);
        if (loop[k].wel < 0) {
            brINVALIDmsg(tool, kWhere, L"diagonal bndry appeared");
            return -1010;
        }
        loop[k].nrm8[0] = Packed(points[k].arriving, s.edgecolor);
        loop[k].nrm8[1] = Packed(points[k].leaving, s.edgecolor);
    }
    return 0;
}

// The side that moves must face the way it moves; which way the chain turns about it depends on the
// move, so the loop is reversed when its far side faces back (`placed` is the tool where it stands).
void FaceTheMove(const tagBreps* placed, qxpos vector, std::vector<bndrys>& loop) {
    const size_t n = loop.size();
    double facing = 0;
    for (size_t k = 0; k < n; ++k) {
        const tagBrepFacets& f = placed->ftbl[FarFacet(placed, loop[k], loop[(k + 1) % n])];
        const qxpos nf = brGETnormal_of_facet(placed, &f, 0);
        facing += nf.x * vector.x + nf.y * vector.y + nf.z * vector.z;
    }
    if (facing >= 0) return;
    const std::vector<bndrys> old = loop;
    for (size_t k = 0; k < n; ++k) {
        loop[k] = old[n - 1 - k];
        loop[k].wel = old[(2 * n - 2 - k) % n].wel; // the edge to the entry that now follows
        std::swap(loop[k].nrm8[0], loop[k].nrm8[1]);
    }
}

} // namespace

long BuildToolBrep(const tagToolShape& s, tagBreps* out) {
    const int top = TopLevel(s);
    if (top < 1) return -1010;
    SLfacet* mesh = slCreateFacet();
    if (mesh == nullptr) return -6;
    const uint8_t colour = s.edgecolor;
    if (Radius(s, 0) > kAxis) StripCap(mesh, s, 0, false, colour);
    for (int l = 0; l < top; ++l)
        for (int k = 0; k < kDirections; ++k) {
            const qxpos a = RingPoint(s, l, k), b = RingPoint(s, l, k + 1);
            const qxpos c = RingPoint(s, l + 1, k + 1), d = RingPoint(s, l + 1, k);
            Triangle(mesh, a, b, c, colour);
            Triangle(mesh, a, c, d, colour);
        }
    if (Radius(s, top) > kAxis) StripCap(mesh, s, top, true, colour);
    tcstock::FaceOutward(mesh);
    long rc = slCnvFacetToBrep(out, mesh);
    slDestroyFacet(mesh);
    return rc;
}

long BuildStretchedVolume(tagToolShape& s, const BrepToolMove& plan, qxpos start, qxpos end,
                          tagBreps* volume) {
    if (s.toolbrep1 == nullptr) {
        tagBreps* tool = slCreateBrep();
        if (tool == nullptr) return -6;
        if (const long rc = BuildToolBrep(s, tool)) {
            slDestroyBrep(tool);
            return rc;
        }
        s.toolbrep1 = tool;
    }
    const tagBreps* tool = s.toolbrep1;
    // Without the upward flag the tool stands at the end and its back is drawn to the start; rising,
    // it stands at the start and its front is drawn to the end.
    const qxpos at = plan.upward ? start : end;
    const qxpos vector =
        plan.upward ? qxpos{end.x - start.x, end.y - start.y, end.z - start.z}
                    : qxpos{start.x - end.x, start.y - end.y, start.z - end.z};
    std::vector<bndrys> loop;
    try {
        if (const long rc = ChainLoop(s, plan, tool, loop)) return rc;
    } catch (const std::bad_alloc&) {
        return -6;
    }
    tagBreps* work = slCreateBrep();
    if (work == nullptr) return -6;
    tagSLm4x4s place{};
    slM4x4pTransn(&place, at.x, at.y, at.z);
    place = slM4x4Concate(plan.sectionMatrix, place);
    long rc = slCopyBrep(volume, tool);
    if (rc == 0) rc = slCopyBrep(work, tool);
    if (rc == 0) rc = slMultMatrixBrep(volume, &place);
    if (rc == 0) rc = slMultMatrixBrep(work, &place);
    if (rc == 0) {
        try {
            FaceTheMove(volume, vector, loop);
        } catch (const std::bad_alloc&) {
            rc = -6;
        }
    }
    if (rc == 0) rc = brSTRETCH2obj(volume, work, vector, static_cast<long>(loop.size()), loop.data());
    slDestroyBrep(work);
    if (rc != 0) return rc < 0 ? rc : -6;
    if (brCHECKtopology(volume) != nullptr) {
        brINVALIDmsg(volume, kWhere, L"topology ERR");
        return -202;
    }
    return 0;
}

} // namespace legacybrep

// Touch and collision queries: how far a milling tool travels before it meets the stock or a mesh,
// and whether a mesh moving on a line meets the stock.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slbassanalysis.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"
#include "toolform/cutting/StockWait.h"
#include "toolform/toolshape/ToolShapeEx.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace {

struct Candidate {
    qxpos p; // tool coordinates
    qxpos up, down;
};

double Dot(qxpos a, qxpos b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Ring points of the cutting part whose band normals face the travel (turned by the posture).
std::vector<Candidate> Candidates(const tagToolShape& s, const tagSLm4x4s& posture, qxpos dir) {
    std::vector<Candidate> out;
    const int last = std::min(s.edgeend, kToolRingMax - 1);
    for (int k = 0; k <= last && k < s.ringcount; ++k)
        for (int j = 0; j < 36; ++j) {
            const qxpos up{s.upnrmxy[k][j], s.upnrmxy[k][36 + j], s.upnrmz[k]};
            const qxpos down{s.downnrmxy[k][j], s.downnrmxy[k][36 + j], s.downnrmz[k]};
            if (Dot(slMultiM3x3(up, &posture), dir) <= -0.05 &&
                Dot(slMultiM3x3(down, &posture), dir) <= -0.05)
                continue;
            out.push_back({{s.ringxy[k][j], s.ringxy[k][36 + j], s.ringz[k]}, up, down});
        }
    return out;
}

// Vertices of an extended solid's 36 columns whose normals face the travel, column by column.
std::vector<Candidate> Candidates(const CQxlToolShapeEx& x, const tagSLm4x4s& posture, qxpos dir) {
    std::vector<Candidate> out;
    for (const std::vector<ToolVertex>& column : x.component)
        for (const ToolVertex& v : column) {
            if (Dot(slMultiM3x3(v.nrm[0], &posture), dir) <= -0.05 &&
                Dot(slMultiM3x3(v.nrm[1], &posture), dir) <= -0.05)
                continue;
            out.push_back({v.pos, v.nrm[0], v.nrm[1]});
        }
    return out;
}

// Extended tools touch with their revolved solid, the others with their section shape.
bool HasSolid(const tagToolList& tool) {
    if (tool.IsUserDefToolEx()) return tool.edgeshape != nullptr;
    return tool.shape != nullptr && tool.shape->ringcount > 0;
}

void ToolCandidates(const tagToolList& tool, const tagSLm4x4s& posture, qxpos dir,
                    std::vector<Candidate>& out) {
    out = tool.IsUserDefToolEx() ? Candidates(*tool.edgeshape, posture, dir)
                                 : Candidates(*tool.shape, posture, dir);
}

// The ray's entry into the grid's whole extent, which holds all the material, in the stock's body frame
// and back: the entry for a stock without its search tree (never built, or too few cells for one).
long RayIntoGrid(const SLbass& bass, qxpos from, qxpos dir, double* d1, qxpos* entry) {
    const SLbassExt& x = *bass.pExt;
    if (!(x.dInvTileSize > 0.0) || x.nTileCntX <= 0 || x.nTileCntY <= 0) return -601;
    const qxpos lo{bass.BassOriginInBody.x, bass.BassOriginInBody.y, bass.MinInBody.z};
    const qxpos hi{lo.x + x.nTileCntX / x.dInvTileSize, lo.y + x.nTileCntY / x.dInvTileSize, bass.MaxInBody.z};
    const qxpos o = bass.BodyOriginInWorld;
    qxpos s = slMultiM4x4(from, &bass.mMcInv);
    s = {s.x - o.x, s.y - o.y, s.z - o.z};
    const qxpos v = slMultiM4x4(dir, &bass.mPostureInv);
    qxpos q;
    const long hit = slColLineXMinMax(&lo, &hi, &s, &v, d1, &q);
    if (hit == 1) *entry = slMultiM4x4(qxpos{q.x + o.x, q.y + o.y, q.z + o.z}, &bass.mMc);
    return hit;
}

// Distance along dir from `from` to the stock material: 1 and *d, 0 no touch, or a negative error.
long RayStock(SLbass* bass, qxpos from, qxpos dir, double* d) {
    double d1 = 0;
    qxpos q;
    long hit = slColLineXBassMinMax(bass, from, dir, &d1, &q);
    if (hit == -601 && bass->pExt != nullptr && bass->pExt->pAabbTree == nullptr)
        hit = RayIntoGrid(*bass, from, dir, &d1, &q);
    if (hit <= 0) return hit;
    qxpos at;
    if (slCalcThicknessBass(bass, q, dir, &at, 1) != 0) return 0;
    *d = d1 +
         std::sqrt((at.x - q.x) * (at.x - q.x) + (at.y - q.y) * (at.y - q.y) + (at.z - q.z) * (at.z - q.z));
    return 1;
}

// Quick rejection: the facets' box, placed at both ends of the move and turned into the dexel
// model's body coordinates, misses the model's box.
bool MovedBoxMissesModel(const SLbass& bass, const tagfacets& f, const tagSLm4x4s& place, qxpos s, qxpos e) {
    const double big = 1.7976931348623157e308;
    tagMinMax3 u{big, big, big, -big, -big, -big};
    for (const qxpos& at : {s, e}) {
        tagMinMax3 b{f.min.x, f.min.y, f.min.z, f.max.x, f.max.y, f.max.z};
        tagSLm4x4s t, m, body;
        slM4x4pTransn(&t, at.x, at.y, at.z);
        slM4x4pConcate(&m, &place, &t);
        slM4x4pConcate(&body, &m, &bass.mPostureInv);
        slRotate3DMinMaxD(&b, &body);
        u = {std::min(u.xmin, b.xmin), std::min(u.ymin, b.ymin), std::min(u.zmin, b.zmin),
             std::max(u.xmax, b.xmax), std::max(u.ymax, b.ymax), std::max(u.zmax, b.zmax)};
    }
    const qxpos &lo = bass.MinInBody, &hi = bass.MaxInBody;
    return u.xmin > hi.x || lo.x > u.xmax || u.ymin > hi.y || lo.y > u.ymax || u.zmin > hi.z || lo.z > u.zmax;
}

// A direction that can be made a unit vector: finite and not of length zero (normalising that gives
// no numbers).
bool Normalisable(const qxpos& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && Dot(v, v) > 0;
}

bool Unit(qxpos a, qxpos b, qxpos& dir) {
    dir = {b.x - a.x, b.y - a.y, b.z - a.z};
    return Normalisable(dir) && slG3UnitVector(&dir.x, &dir.y, &dir.z) == 0;
}

} // namespace

long qxlMillTouchStock(QXLstock* stock, tagToolList* tool, qxpos start, qxpos end, const tagSLm4x4s* posture,
                       double* distance) {
    if (stock == nullptr || tool == nullptr || stock->bass == nullptr || distance == nullptr) return -1001;
    if (!HasSolid(*tool)) return -1001;
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const tagSLm4x4s& m = posture != nullptr ? *posture : I;
    qxpos dir;
    if (!Unit(start, end, dir)) return -1001;
    // The measurement reads the material: queued cuts go first.
    cutting::WaitStock(stock);
    double best = 1.7976931348623157e308;
    bool touched = false;
    std::vector<Candidate> candidates;
    ToolCandidates(*tool, m, dir, candidates);
    for (const Candidate& c : candidates) {
        const qxpos v = slMultiM4x4(c.p, &m);
        double d = 0;
        const long r = RayStock(stock->bass, {v.x + start.x, v.y + start.y, v.z + start.z}, dir, &d);
        if (r < 0) return r;
        if (r > 0 && d < best) best = d;
        touched = touched || r > 0;
    }
    if (!touched) return 0;
    *distance = best;
    return 1;
}

long qxlMillTouchFacets(tagfacets* facets, tagToolList* tool, qxpos start, qxpos end, const tagSLm4x4s* place,
                        const tagSLm4x4s* posture, double* distance) {
    if (facets == nullptr || tool == nullptr || distance == nullptr) return -1001;
    if (!HasSolid(*tool)) return -1001;
    tagSLm4x4s I;
    slM4x4pReset(&I);
    const tagSLm4x4s& m = posture != nullptr ? *posture : I;
    const tagSLm4x4s& fp = place != nullptr ? *place : I;
    if (facets->tree == nullptr) {
        const long t = slBuildAABBTreeModelFacets(facets);
        if (t < 0) return t;
    }
    qxpos dir;
    if (!Unit(start, end, dir)) return -1001;
    double best = 1.7976931348623157e308;
    bool touched = false;
    std::vector<Candidate> candidates;
    ToolCandidates(*tool, m, dir, candidates);
    for (const Candidate& c : candidates) {
        const qxpos v = slMultiM4x4(c.p, &m);
        const qxpos a{v.x + start.x, v.y + start.y, v.z + start.z}, b{v.x + end.x, v.y + end.y, v.z + end.z};
        double d = 0;
        const long r = slCollisionSegXFacets(facets, &a, &b, &fp, &d);
        if (r < 0) return r;
        if (r > 0 && d < best) best = d;
        touched = touched || r > 0;
    }
    if (!touched) return 0;
    *distance = best;
    return 1;
}

long qxlLinColStockXFacets(QXLstock* stock, tagfacets* facets, qxpos start, qxpos end,
                           const tagSLm4x4s* place, long selector, double tolerance) {
    if (stock == nullptr || stock->bass == nullptr || facets == nullptr || place == nullptr) return -1001;
    const bool dexel = selector != 0 || stock->rvlFacets == nullptr;
    if (dexel) tolerance = stock->bass->dTileSize / 2;
    if (!(tolerance > 0) || !std::isfinite(start.x + start.y + start.z + end.x + end.y + end.z)) return -1001;
    const qxpos& o = stock->settingPos;
    const qxpos s{start.x - o.x, start.y - o.y, start.z - o.z}, e{end.x - o.x, end.y - o.y, end.z - o.z};
    const qxpos d{e.x - s.x, e.y - s.y, e.z - s.z};
    if (MovedBoxMissesModel(*stock->bass, *facets, *place, s, e)) return 0;
    long n = 0;
    if (std::fabs(d.x) >= 1e-4 || std::fabs(d.y) >= 1e-4 || std::fabs(d.z) >= 1e-4) {
        const double steps = std::sqrt(Dot(d, d)) / tolerance;
        if (steps > 1e6) return -1001; // a walk of that many positions is no query
        n = static_cast<long>(steps) + 1;
    }
    if (dexel) cutting::WaitStock(stock);
    tagSLm4x4s I;
    slM4x4pReset(&I);
    auto test = [&](qxpos at) -> long {
        tagSLm4x4s t, m;
        slM4x4pTransn(&t, at.x, at.y, at.z);
        slM4x4pConcate(&m, place, &t);
        if (dexel) return slColBassXFacets(stock->bass, facets, nullptr, &m, tolerance);
        long r = slCollisionFacetsXFacets(stock->rvlFacets, facets, &I, &m, tolerance);
        if (r > 0 && stock->rvlFacetsCurrent == 0) {
            // A stale profile mesh: rebuilt once, and the same position asked again.
            const long u = qxlUpdateStockRvlFacet(stock);
            if (u < 0) return u;
            if (stock->rvlFacets == nullptr) return 0;
            r = slCollisionFacetsXFacets(stock->rvlFacets, facets, &I, &m, tolerance);
        }
        return r;
    };
    for (long k = 1; k <= n + 1; ++k) {
        const double f = k <= n ? static_cast<double>(k) / static_cast<double>(n) : 1.0;
        const long r = test(k <= n ? qxpos{s.x + d.x * f, s.y + d.y * f, s.z + d.z * f} : e);
        if (r != 0) return r;
    }
    return 0;
}

long qxlFacetTouchStock(QXLstock* stock, SLfacet* mesh, const qxpos* stockPos, const tagSLm4x4s* stockPosture,
                        const qxpos* base, const tagSLm4x4s* meshPosture, qxpos* direction,
                        double* distance) {
    if (stock == nullptr || mesh == nullptr || stock->bass == nullptr) return -1001;
    if (stockPos == nullptr || stockPosture == nullptr || base == nullptr || direction == nullptr ||
        distance == nullptr)
        return -1001;
    if (!Normalisable(*direction)) return -1001; // left as it was
    const long u = slG3UnitVector(&direction->x, &direction->y, &direction->z);
    if (u != 0) return u;
    const qxpos dir = *direction;
    cutting::WaitStock(stock);
    SLbass* bass = stock->bass;
    // The model is placed for the query and put back as it was on every way out.
    const SLbass saved = *bass;
    struct Restore {
        SLbass* b;
        const SLbass& s;
        ~Restore() {
            SLbassExt* ext = b->pExt;
            *b = s;
            b->pExt = ext;
        }
    } restore{bass, saved};
    // The posture is derived from the accumulated turn: the turn is what takes the given posture.
    bass->mRot = slM4x4Concate(saved.mRot, *stockPosture);
    slSetBassPosture(bass);
    slPositionBass(bass, *stockPos);
    slSetBassMc(bass);
    if (meshPosture == nullptr) return 0;

    double best = 1.7976931348623157e308;
    bool touched = false;
    auto ray = [&](qxpos p) -> long {
        const qxpos at = slMultiM4x4(p, meshPosture);
        double d = 0;
        const long r = RayStock(bass, {at.x + base->x, at.y + base->y, at.z + base->z}, dir, &d);
        if (r > 0 && d < best) best = d;
        touched = touched || r > 0;
        return r;
    };
    for (const tagfacetlist* poly = mesh->head; poly != nullptr; poly = poly->next) {
        if (poly->count < 3) continue;
        const qxpos n = slMultiM3x3(slGetNrmFacet(poly, 1), meshPosture);
        if (Dot(n, dir) <= -0.05) continue;
        for (int i = 0; i < poly->count; ++i) {
            const qxpos& v = poly->vtx[i];
            const qxpos& w = poly->vtx[i == 0 ? poly->count - 1 : i - 1];
            long r = ray(v);
            if (r >= 0) r = ray({(v.x + w.x) / 2, (v.y + w.y) / 2, (v.z + w.z) / 2});
            if (r < 0) return r;
        }
    }
    if (!touched) return 0;
    *distance = best;
    return 1;
}

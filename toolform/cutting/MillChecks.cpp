#include "toolform/cutting/MillChecks.h"

#include <cmath>
#include <memory>

#include "cutsolid/slbass.h"
#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slstockcollision.h"
#include "cutsolid/stock/bassext.h"
#include "toolform/cutting/ExtendedVolumes.h"
#include "toolform/toolform.h"
#include "toolform/toolstock.h"

namespace cutting {

namespace {

bool Extended(const tagToolList& t) {
    return t.IsUserDefToolEx();
}

// Rings first..last of a shape as a shape of their own, closed at the bottom by a point on the axis
// at the height of the first, with one more ring on top raised by `extension` when it is not 0. Its
// top ring is its last ring. Null when nothing is left.
std::unique_ptr<tagToolShape> PartShape(const tagToolShape& s, int first, int last, double extension) {
    if (first < 0 || last <= first || last >= s.ringcount) return nullptr;
    auto p = std::make_unique<tagToolShape>();
    int k = 0;
    p->ringz[0] = s.ringz[first];
    p->upnrmz[0] = p->downnrmz[0] = -1;
    for (int j = 0; j < 36; ++j)
        p->upnrmxy[0][j] = p->upnrmxy[0][36 + j] = p->downnrmxy[0][j] = p->downnrmxy[0][36 + j] = 0;
    int from = first;
    if (first + 1 <= last && s.ringz[first + 1] - s.ringz[first] <= 1e-4) ++from;
    auto copy = [&](int src, double lift) {
        if (k + 1 >= kToolRingMax) {
            // The table is full: the top ring is raised instead of adding one.
            p->ringz[k] += lift;
            return;
        }
        ++k;
        for (int j = 0; j < 72; ++j) {
            p->ringxy[k][j] = s.ringxy[src][j];
            p->upnrmxy[k][j] = s.upnrmxy[src][j];
            p->downnrmxy[k][j] = s.downnrmxy[src][j];
        }
        p->ringz[k] = s.ringz[src] + lift;
        p->upnrmz[k] = s.upnrmz[src];
        p->downnrmz[k] = s.downnrmz[src];
    };
    for (int i = from; i <= last; ++i)
        copy(i, 0);
    // The bottom disk: the band from the axis point to the first ring faces down.
    for (int j = 0; j < 72; ++j)
        p->downnrmxy[1][j] = 0;
    p->downnrmz[1] = -1;
    if (extension != 0) copy(last, extension);
    p->ringcount = k + 1;
    p->edgeend = p->toolend = p->profileend = k;
    return p;
}

// A piece with its last ring copied once more, raised by `extension` (the top ring raised when the
// table is full).
std::unique_ptr<tagToolShape> Extend(const tagToolShape& piece, double extension) {
    auto p = std::make_unique<tagToolShape>(piece);
    const int top = p->edgeend;
    if (extension == 0 || top < 0) return p;
    if (top + 1 >= kToolRingMax) {
        p->ringz[top] += extension;
        return p;
    }
    const int k = top + 1;
    for (int j = 0; j < 72; ++j) {
        p->ringxy[k][j] = p->ringxy[top][j];
        p->upnrmxy[k][j] = p->upnrmxy[top][j];
        p->downnrmxy[k][j] = p->downnrmxy[top][j];
    }
    p->ringz[k] = p->ringz[top] + extension;
    p->upnrmz[k] = p->upnrmz[top];
    p->downnrmz[k] = p->downnrmz[top];
    p->edgeend = k;
    p->toolend = std::max(p->toolend, k);
    p->ringcount = std::max(p->ringcount, k + 1);
    return p;
}

} // namespace

void MillMoveChecks::Plan(const tagToolList& tool, qxpos s, qxpos e, const tagSLm4x4s& worldToTool,
                          long cutFlags, long axial) {
    const int col = axial == 1 ? 0 : (axial == 0 ? 1 : 2);
    static constexpr int kFace[3] = {7, 7, 7}, kChamfer[3] = {7, 7, 4}, kBackBore[3] = {6, 7, 6},
                         kUndercut[3] = {7, 7, 7}, kUser[3] = {7, 7, 4}, kOther[3] = {5, 7, 4};
    const bool undercut = tool.shape != nullptr && tool.shape->undercut != 0;
    const int* row = kOther;
    if (tool.type == kToolFaceMill)
        row = kFace;
    else if (tool.type == kToolChamfer && tool.subvalue2 > 1e-10)
        row = kChamfer;
    else if (undercut && tool.type == kToolBackBore && (cutFlags & kMillBackBoreRetract))
        row = kBackBore;
    else if (undercut)
        row = kUndercut;
    else if (tool.type == kToolUserDef)
        row = kUser;
    plan_ = row[col];
    if (!(cutFlags & kMillCheckEdge)) plan_ &= ~kEdge;
    if (!(cutFlags & kMillCheckShank)) plan_ &= ~(kShank | kHolder);
    protrusion_ = (cutFlags & kMillMeasureHolder) != 0;
    s_ = s;
    e_ = e;
    edgeStart_ = s;
    const qxpos d = slMultiM3x3({e.x - s.x, e.y - s.y, e.z - s.z}, &worldToTool);
    const double a = std::atan2(std::fabs(d.z), std::hypot(d.x, d.y)) * 180 / M_PI;
    if (std::fabs(d.x) < 1e-10 && std::fabs(d.y) < 1e-10 && std::fabs(d.z) < 1e-10)
        class_ = 2;
    else if (std::fabs(d.z) < 1e-10)
        class_ = 4;
    else if (a <= 89.9)
        class_ = d.z < 0 ? 0 : 1;
    else
        class_ = d.z < 0 ? 2 : 3;
    if ((plan_ & kEdge) && (Extended(tool) || undercut) && class_ == 3) {
        qxpos u{e.x - s.x, e.y - s.y, e.z - s.z};
        if (slG3UnitVector(&u.x, &u.y, &u.z) == 0)
            edgeStart_ = {s.x + 0.9 * tolerance_ * u.x, s.y + 0.9 * tolerance_ * u.y,
                          s.z + 0.9 * tolerance_ * u.z};
    }
    extension_ = 0;
    if ((plan_ & kShank) && protrusion_ && tool.shape != nullptr && tool.shape->ringcount > 0)
        extension_ = tool.shape->ringz[tool.shape->ringcount - 1] - tool.shape->ringz[tool.shape->toolend];
}

bool MillMoveChecks::MissesModel(tagMinMax3 b, double margin) const {
    const qxpos &lo = bass_->MinInBody, &hi = bass_->MaxInBody;
    b.xmin -= margin;
    b.ymin -= margin;
    b.zmin -= margin;
    b.xmax += margin;
    b.ymax += margin;
    b.zmax += margin;
    // NaN bounds compare false: such a box is never rejected, the full check decides.
    return b.xmin > hi.x || lo.x > b.xmax || b.ymin > hi.y || lo.y > b.ymax || b.zmin > hi.z || lo.z > b.zmax;
}

namespace {

// Grows a box in the model's body coordinates by the points of a part (tool coordinates, turned by the
// posture) placed at both ends of the move.
struct BodyBox {
    const tagSLm4x4s& toBody;
    qxpos s, e;
    tagSLm4x4s turn;
    tagMinMax3 b{1.7976931348623157e308,  1.7976931348623157e308,  1.7976931348623157e308,
                 -1.7976931348623157e308, -1.7976931348623157e308, -1.7976931348623157e308};

    BodyBox(const tagSLm4x4s& posture, const tagSLm4x4s& body, qxpos from, qxpos to)
        : toBody(body), s(from), e(to), turn(posture) {
        turn.m[3][0] = turn.m[3][1] = turn.m[3][2] = 0;
    }
    void Add(qxpos p) {
        const qxpos t = slMultiM4x4(p, &turn);
        for (const qxpos& at : {s, e}) {
            const qxpos q = slMultiM4x4({t.x + at.x, t.y + at.y, t.z + at.z}, &toBody);
            b.xmin = std::min(b.xmin, q.x);
            b.ymin = std::min(b.ymin, q.y);
            b.zmin = std::min(b.zmin, q.z);
            b.xmax = std::max(b.xmax, q.x);
            b.ymax = std::max(b.ymax, q.y);
            b.zmax = std::max(b.zmax, q.z);
        }
    }
};

} // namespace

bool MillMoveChecks::SweepMisses(const tagToolShape& shape, int first, int last, double zOffset,
                                 const tagSLm4x4s& posture, double topRaise) const {
    first = std::max(first, 0);
    last = std::min(last, shape.ringcount - 1);
    if (first > last) return false;
    BodyBox box(posture, bass_->mPostureInv, s_, e_);
    for (int k = first; k <= last; ++k)
        for (int j = 0; j < 36; ++j)
            box.Add({shape.ringxy[k][j], shape.ringxy[k][36 + j], shape.ringz[k] + zOffset});
    if (topRaise != 0)
        for (int j = 0; j < 36; ++j)
            box.Add(
                {shape.ringxy[last][j], shape.ringxy[last][36 + j], shape.ringz[last] + zOffset + topRaise});
    return MissesModel(box.b, tolerance_);
}

bool MillMoveChecks::BoxSweepMisses(const tagMinMax3& part, const tagSLm4x4s& posture) const {
    BodyBox box(posture, bass_->mPostureInv, s_, e_);
    for (int c = 0; c < 8; ++c)
        box.Add(
            {c & 1 ? part.xmax : part.xmin, c & 2 ? part.ymax : part.ymin, c & 4 ? part.zmax : part.zmin});
    return MissesModel(box.b, tolerance_);
}

bool MillMoveChecks::VolumeMisses(const tagfacets& v, const tagSLm4x4s& place) const {
    tagMinMax3 b{v.min.x, v.min.y, v.min.z, v.max.x, v.max.y, v.max.z};
    tagSLm4x4s m;
    slM4x4pConcate(&m, &place, &bass_->mPostureInv);
    slRotate3DMinMaxD(&b, &m);
    return MissesModel(b, bass_->dTileSize);
}

void MillMoveChecks::CollidePartVolume(int kind, tagfacets* volume, const tagSLm4x4s& place) {
    if (VolumeMisses(*volume, place)) {
        slDestroyFacets(volume);
        return;
    }
    if ((mode_ & 1) != 0) {
        // The first queued check builds the stock's tree from its boards on this thread: the cuts
        // still queued must not change the boards meanwhile.
        if (bass_->pExt != nullptr && bass_->pExt->pAabbTree == nullptr) slBassThreadPoolWait();
        tagfacets* v = volume;
        BassCollision* h = slBassCollisionPush(bass_, &v, &place, tolerance_);
        if (v != nullptr) slDestroyFacets(v);
        if (h != nullptr) pending_.push_back({kind, h});
        return;
    }
    const long tree = slBuildAABBTreeModelFacets(volume);
    if (tree < 0) {
        Store(tree);
        slDestroyFacets(volume);
        return;
    }
    tagSLm4x4s m = place;
    const long hit = slColBassXFacets(bass_, volume, nullptr, &m, tolerance_);
    if (hit < 0) {
        Store(hit);
    } else if (hit > 0) {
        const int removed = slSubtBass(bass_, volume, &place);
        if (removed > 0)
            Add(kind);
        else if (removed == 0)
            Add(kind == kHolder ? 0x20 : 0x10);
    }
    slDestroyFacets(volume);
}

void MillMoveChecks::SweepAndCollide(int kind, const tagToolShape& shape, double limit,
                                     const tagSLm4x4s& posture, const tagSLm4x4s& inverse, long axial,
                                     qxpos from) {
    tagSLm4x4s place;
    tagfacets* v =
        qxlMakeLineMvFacets(&shape, limit, 0, from, e_, &posture, &inverse, 1, 6, 1, &axial, &place);
    if (v != nullptr) CollidePartVolume(kind, v, place);
}

long MillMoveChecks::CheckEdge(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse,
                               long axial) {
    if (tool == nullptr) return -1;
    if (Extended(*tool)) {
        if (BoxSweepMisses(tool->GetEdgeMinMax(), posture)) return 0;
        ExtendedVolumes volumes;
        volumes.Build(*tool, edgeStart_, e_, posture, 6, false);
        tagSLm4x4s placed;
        slM4x4pReset(&placed);
        // Each volume is the check's to keep or free.
        for (tagfacets* v : volumes.TakeEdge())
            CollidePartVolume(kEdge, v, placed);
        return 0;
    }
    if (tool->shape == nullptr) return -1;
    const tagToolShape& s = *tool->shape;
    if (SweepMisses(s, 0, s.edgeend, 0, posture)) return 0;
    if (s.edgepieces != nullptr) {
        for (const tagToolShape* p = s.edgepieces; p != nullptr; p = p->nextpiece)
            SweepAndCollide(kEdge, *p, tool->edgelength, posture, inverse, axial, edgeStart_);
    } else {
        SweepAndCollide(kEdge, s, tool->edgelength, posture, inverse, axial, edgeStart_);
    }
    return 0;
}

long MillMoveChecks::CheckShank(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse,
                                long axial, bool first, bool rest) {
    if (tool == nullptr || tool->shape == nullptr) return -1;
    const tagToolShape& s = *tool->shape;
    // The box takes in the extension the pieces get: a part that reaches the stock only with it is
    // still checked.
    if (SweepMisses(s, s.edgeend, s.toolend, 0, posture, extension_)) return 0;
    if (s.shankpieces != nullptr) {
        const tagToolShape* chain = axial > 0 ? s.widepieces : s.shankpieces;
        int i = 0;
        for (const tagToolShape* p = chain; p != nullptr; p = p->nextpiece, ++i) {
            if ((i == 0 && !first) || (i > 0 && !rest)) continue;
            auto piece = Extend(*p, extension_);
            SweepAndCollide(kShank, *piece, 0, posture, inverse, axial, s_);
        }
        return 0;
    }
    // Without pieces the shank is one part, checked once per move: by the first of the calls that
    // ask for either half of a chain (a move that checks only the rest still checks it).
    if (!(first || rest) || wholeShankChecked_) return 0;
    wholeShankChecked_ = true;
    if (s.edgeend < s.toolend) {
        auto part = PartShape(s, s.edgeend, s.toolend, extension_);
        if (part) SweepAndCollide(kShank, *part, 0, posture, inverse, axial, s_);
    }
    return 0;
}

long MillMoveChecks::CheckHolder(tagToolList* tool, const tagSLm4x4s& posture, const tagSLm4x4s& inverse,
                                 const qxpos* dir, long axial) {
    if (tool == nullptr || tool->shape == nullptr) return -1;
    const tagToolShape& s = *tool->shape;
    const int last = s.ringcount - 1;
    // Measuring, the holder volumes are extended on top by b = max(0, L - R) and moved by R - L along
    // the axis: the box is that of the moved volume, which the unmoved rings miss once R exceeds L.
    const double lift = dir != nullptr ? std::max(0.0, tool->length - tool->worklength) : 0;
    const double shift = dir != nullptr ? tool->worklength - tool->length : 0;
    if (SweepMisses(s, s.toolend, last, shift, posture, lift)) return 0;
    if (dir == nullptr) {
        if (s.holderpieces != nullptr) {
            for (const tagToolShape* p = s.holderpieces; p != nullptr; p = p->nextpiece)
                SweepAndCollide(kHolder, *p, 0, posture, inverse, axial, s_);
        } else if (auto part = PartShape(s, s.toolend, last, 0)) {
            SweepAndCollide(kHolder, *part, 0, posture, inverse, axial, s_);
        }
        return 0;
    }
    // Measuring: each holder volume raised to the present protrusion and pushed out of the stock along
    // the axis; the protrusion grows by the distance it had to move.
    double R = tool->worklength;
    const tagToolShape* piece = s.holderpieces;
    for (bool more = piece != nullptr || s.toolend < last; more;) {
        const double b = std::max(0.0, tool->length - R), o = R - tool->length;
        std::unique_ptr<tagToolShape> v =
            piece != nullptr ? Extend(*piece, b) : PartShape(s, s.toolend, last, b);
        piece = piece != nullptr ? piece->nextpiece : nullptr;
        more = piece != nullptr;
        if (!v) break;
        tagSLm4x4s place;
        tagfacets* f =
            qxlMakeLineMvFacets(v.get(), 0, 0, s_, e_, &posture, &inverse, 1, 6, 1, &axial, &place);
        if (f == nullptr) break;
        tagSLm4x4s lift;
        slM4x4pTransn(&lift, 0, 0, o);
        place = slM4x4Concate(lift, place);
        if (VolumeMisses(*f, place)) {
            slDestroyFacets(f);
            continue;
        }
        if (slBuildAABBTreeModelFacets(f) < 0) {
            slDestroyFacets(f);
            break;
        }
        qxpos d = *dir, escape{};
        if (slColDistBassXFacets(bass_, f, nullptr, &place, &d, &escape) == 0)
            R += std::sqrt(escape.x * escape.x + escape.y * escape.y + escape.z * escape.z);
        slDestroyFacets(f);
    }
    tool->worklength = R;
    return 0;
}

long MillMoveChecks::Gather() {
    if (gathered_) return flags_;
    gathered_ = true;
    bool refit = false;
    for (const Pending& p : pending_) {
        bool stale = false;
        const long r = slBassCollisionGet(p.handle, stale);
        refit = refit || stale;
        if (r < 0)
            Store(r);
        else if (r == 1)
            Add(p.kind);
        else if (r == 2)
            Add(p.kind == kHolder ? 0x20 : 0x10);
    }
    if (refit) {
        const long r = slRefitAABBTreeModelBass(bass_);
        if (r < 0) Store(r);
    }
    return flags_;
}

void MillMoveChecks::Destroy() {
    for (const Pending& p : pending_) {
        if (!gathered_) {
            bool stale = false;
            slBassCollisionGet(p.handle, stale);
        }
        slBassCollisionDestroy(p.handle);
    }
    pending_.clear();
}

} // namespace cutting

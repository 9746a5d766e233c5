// Facet meshes of a ring-built tool and its split into pieces whose outline rises without folding back.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "toolform/toolform.h"
#include "toolform/toolshape/ToolShapeBuild.h"

namespace toolshape {
namespace {

// Fills a triangle set from ring bands; corners carry the ring normals.
struct SetWriter {
    const tagToolShape* s;
    int n;
    tagfacets* set;
    long index = 0;

    qxpos P(int j, int k) const { return qxpos{s->ringxy[j][k % n], s->ringxy[j][36 + k % n], s->ringz[j]}; }
    qxpos Up(int j, int k) const {
        return qxpos{s->upnrmxy[j][k % n], s->upnrmxy[j][36 + k % n], s->upnrmz[j]};
    }
    qxpos Down(int j, int k) const {
        return qxpos{s->downnrmxy[j][k % n], s->downnrmxy[j][36 + k % n], s->downnrmz[j]};
    }

    void Tri(qxpos a, qxpos b, qxpos c, qxpos na, qxpos nb, qxpos nc, long attr) {
        slInputFposFacets(set, index++, &a, &b, &c, &na, &nb, &nc, attr, 1);
    }

    void Band(int j, long attr) {
        for (int k = 0; k < n; ++k) {
            Tri(P(j, k), P(j, k + 1), P(j + 1, k + 1), Up(j, k), Up(j, k + 1), Down(j + 1, k + 1), attr);
            Tri(P(j, k), P(j + 1, k + 1), P(j + 1, k), Up(j, k), Down(j + 1, k + 1), Down(j + 1, k), attr);
        }
    }

    void TopCap(int j) {
        const qxpos c{0, 0, s->ringz[j]}, up{0, 0, 1};
        for (int k = 0; k < n; ++k)
            Tri(c, P(j, k), P(j, k + 1), up, up, up, 2);
    }

    void BottomCap(int j) {
        const qxpos c{0, 0, s->ringz[j]}, down{0, 0, -1};
        for (int k = 0; k < n; ++k)
            Tri(c, P(j, k + 1), P(j, k), down, down, down, 2);
    }
};

} // namespace

namespace {

void FinishBoxes(tagfacets* set) {
    slSetMinMaxFacets(set);
    slMakeSphere4Facets(set);
}

} // namespace

void FinishFacets(tagfacets* set) {
    if (set == nullptr) return;
    slBuildAABBTreeModelFacets(set);
    FinishBoxes(set);
}

void FinishJoinedFacets(tagfacets* set, const tagfacets* first, const tagfacets* second) {
    if (set == nullptr) return;
    slJoinAABBTreeModelFacets(set, first, second);
    FinishBoxes(set);
}

tagfacets* UnionFacets(const tagfacets* a, const tagfacets* b) {
    if (a == nullptr) return b != nullptr ? slCopyFacets(b) : nullptr;
    tagfacets* out = slCopyFacets(a);
    if (out != nullptr && b != nullptr && b->triCount > 0 && slCombineFacets(&out, b) != 0)
        out = slDestroyFacets(out);
    return out;
}

namespace {

// Which parts of the solid a set holds: each present part is written from the rings in this order, so a
// union set is built in place rather than copied and combined from its parts' sets.
struct FacetParts {
    bool edge = false;
    bool shank = false;
    bool holder = false;
};

class FacetBuilder {
public:
    FacetBuilder(const tagToolShape* s, int n) : s_(s), n_(n) {
        edgeCount_ = s->edgeend >= 1 ? static_cast<long>(n) * (2 * s->edgeend - 1) : 0;
        shankCount_ = static_cast<long>(n) * (2 * (s->toolend - s->edgeend) + 1);
        if (s->ringcount > s->toolend + 1) {
            const int t = s->toolend, h = t + 1;
            holderStart_ = t;
            if (s->ringz[h] - s->ringz[t] <= 0.001 && s->ringxy[h][0] < s->ringxy[t][0]) holderStart_ = h;
            holderCount_ = 2L * n * (s->ringcount - holderStart_);
        }
    }

    bool HasEdge() const { return s_->edgeend >= 1; }

    // The set of the given parts, or null when none is given or it cannot be created.
    tagfacets* Build(FacetParts parts) const {
        if (!parts.edge && !parts.shank && !parts.holder) return nullptr;
        const long count = (parts.edge ? edgeCount_ : 0) + (parts.shank ? shankCount_ : 0) +
                           (parts.holder ? holderCount_ : 0);
        tagfacets* set = slCreateFacets(count);
        if (set == nullptr) return nullptr;
        SetWriter w{s_, n_, set};
        if (parts.edge) WriteEdge(w);
        if (parts.shank) WriteShank(w);
        if (parts.holder && holderCount_ > 0) WriteHolder(w);
        return set;
    }

private:
    void WriteEdge(SetWriter& w) const {
        const qxpos origin{0, 0, 0};
        for (int k = 0; k < n_; ++k)
            w.Tri(origin, w.P(1, k + 1), w.P(1, k), w.Up(0, k), w.Down(1, k + 1), w.Down(1, k), 0);
        for (int j = 1; j < s_->edgeend; ++j)
            w.Band(j, 0);
    }

    void WriteShank(SetWriter& w) const {
        const int edgeend = s_->edgeend, toolend = s_->toolend;
        for (int j = edgeend; j < toolend; ++j) {
            long attr = 0;
            if (j == toolend - 1)
                attr = 2;
            else if (j > s_->profileend || (edgeend > 0 && j >= edgeend))
                attr = 1;
            w.Band(j, attr);
        }
        w.TopCap(toolend);
    }

    void WriteHolder(SetWriter& w) const {
        w.BottomCap(holderStart_);
        for (int j = holderStart_; j <= s_->ringcount - 2; ++j)
            w.Band(j, 2);
        w.TopCap(s_->ringcount - 1);
    }

    const tagToolShape* s_;
    int n_;
    long edgeCount_ = 0;
    long shankCount_ = 0;
    long holderCount_ = 0;
    int holderStart_ = 0;
};

} // namespace

void BuildToolFacets(tagToolShape* s, int n) {
    s->wholefacet = slDestroyFacets(s->wholefacet);
    s->shankholderfacet = slDestroyFacets(s->shankholderfacet);
    s->toolfacet = slDestroyFacets(s->toolfacet);
    s->holderfacet = slDestroyFacets(s->holderfacet);
    s->edgefacet = slDestroyFacets(s->edgefacet);
    s->shankfacet = slDestroyFacets(s->shankfacet);
    // A shape without rings has nothing to mesh: no sets rather than triangles collapsed at the origin.
    if (s->ringcount <= 0) return;

    const FacetBuilder b(s, n);
    if (b.HasEdge()) s->edgefacet = b.Build({true, false, false});
    s->shankfacet = b.Build({false, true, false});
    // Without holder rings the holder set is empty: no caps.
    s->holderfacet = b.Build({false, false, true});
    // The unions hold the parts whose own sets exist, in the order cutting part, shank, holder.
    const bool edge = s->edgefacet != nullptr, shank = s->shankfacet != nullptr;
    const bool holder = s->holderfacet != nullptr;
    s->toolfacet = b.Build({edge, shank, false});
    s->shankholderfacet = b.Build({false, shank, holder});
    s->wholefacet = b.Build({edge, shank, holder});
    for (tagfacets* set : {s->edgefacet, s->shankfacet, s->holderfacet})
        FinishFacets(set);
    // The unions' trees are joined from their parts' trees rather than built again.
    FinishJoinedFacets(s->toolfacet, s->edgefacet, s->shankfacet);
    FinishJoinedFacets(s->shankholderfacet, s->shankfacet, s->holderfacet);
    FinishJoinedFacets(s->wholefacet, s->toolfacet, s->holderfacet);
}

namespace {

void Append(tagToolShape*& head, tagToolShape* piece) {
    tagToolShape** tail = &head;
    while (*tail != nullptr)
        tail = &(*tail)->nextpiece;
    *tail = piece;
}

void CopyRing(tagToolShape& dst, int to, const tagToolShape& src, int from) {
    for (int k = 0; k < 72; ++k) {
        dst.ringxy[to][k] = src.ringxy[from][k];
        dst.upnrmxy[to][k] = src.upnrmxy[from][k];
        dst.downnrmxy[to][k] = src.downnrmxy[from][k];
    }
    dst.ringz[to] = src.ringz[from];
    dst.upnrmz[to] = src.upnrmz[from];
    dst.downnrmz[to] = src.downnrmz[from];
    dst.ringkind[to] = src.ringkind[from];
}

// A piece from rings a to b of the shape: ring 0 on the axis at the piece's foot, then the rings.
// Only the rings a piece uses are copied: a whole ring table is 150 KB and a user profile makes dozens of
// pieces per build. The rings past the piece's last stay zero.
tagToolShape* MakePiece(const tagToolShape& s, int a, int b, double tol, bool holder) {
    tagToolShape* piece = tagToolShape::CreateBlank();
    piece->toolend = s.toolend;
    piece->cornerstep = s.cornerstep;
    piece->edgecolor = s.edgecolor;
    piece->shankcolor = s.shankcolor;
    piece->holdercolor = s.holdercolor;
    std::copy(std::begin(s.tipcomponents), std::end(s.tipcomponents), std::begin(piece->tipcomponents));
    piece->tipcomponentcount = s.tipcomponentcount;
    piece->undercut = s.undercut;
    piece->holderundercut = s.holderundercut;
    if (a == 0) {
        CopyRing(*piece, 0, s, 0);
    } else {
        for (int k = 0; k < 72; ++k) {
            piece->ringxy[0][k] = 0;
            piece->upnrmxy[0][k] = 0;
            piece->downnrmxy[0][k] = 0;
        }
        piece->ringz[0] = s.ringz[a];
        piece->upnrmz[0] = -1;
        piece->downnrmz[0] = -1;
        piece->ringkind[0] = 0;
    }
    int from = a == 0 ? 1 : a;
    if (a > 0 && a + 1 <= b && std::fabs(s.ringz[a + 1] - s.ringz[a]) <= tol) from = a + 1;
    int r = 0;
    for (int i = from; i <= b; ++i)
        CopyRing(*piece, ++r, s, i);
    if (a > 0 && r >= 1) {
        for (int k = 0; k < 72; ++k)
            piece->downnrmxy[1][k] = 0;
        piece->downnrmz[1] = -1;
    }
    if (r >= 1) {
        for (int k = 0; k < 72; ++k)
            piece->upnrmxy[r][k] = piece->downnrmxy[r][k];
        piece->upnrmz[r] = piece->downnrmz[r];
    }
    piece->ringcount = r + 1;
    piece->edgeend = r;
    piece->profileend = r;
    if (holder) piece->toolend = 0;
    return piece;
}

double WidestOf(const tagToolShape& s, int a, int b) {
    double w = 0;
    for (int i = a; i <= b; ++i)
        w = std::max(w, s.ringxy[i][0]);
    return w;
}

bool Smooth(const tagToolShape& s, int i) {
    return std::fabs(s.upnrmz[i] - s.downnrmz[i]) <= 1e-10;
}

// Walks rings from `start` to `end` and calls emit(a, b) for every piece; returns where the last piece
// ended. `shank` applies the shank's rule at its end ring.
template <typename Emit>
int WalkPieces(const tagToolShape& s, int start, int end, double tol, bool shank, Emit emit) {
    int c = start;
    while (c < end) {
        const double h0 = s.ringz[c];
        double widestArc = 0;
        bool inward = false;
        int stop = -1, nextStart = -1;
        for (int i = c + 1; i <= end; ++i) {
            if (std::fabs(s.ringz[i] - h0) <= tol) {
                if (i == end) stop = i;
                if (stop >= 0) break;
                continue;
            }
            if (Smooth(s, i)) {
                if (s.ringkind[i] == 20) {
                    if (s.ringxy[i][0] < widestArc) inward = true;
                    widestArc = std::max(widestArc, s.ringxy[i][0]);
                }
                if (i == end) {
                    stop = i;
                    break;
                }
                continue;
            }
            if (i == end) {
                stop = shank ? i - 1 : i;
                break;
            }
            const double ri = s.ringxy[i][0], rn = s.ringxy[i + 1][0];
            if (ri >= rn && std::fabs(s.ringz[i + 1] - s.ringz[i]) <= tol) {
                stop = i;
                nextStart = i + 1;
                break;
            }
            if (std::fabs(ri - rn) >= 1e-10 || inward) {
                stop = i;
                nextStart = i;
                break;
            }
        }
        if (stop < 0) stop = end;
        if (stop > c) emit(c, stop);
        if (nextStart < 0 || nextStart >= end) return stop;
        c = nextStart;
    }
    return c;
}

} // namespace

void BuildToolPieces(tagToolShape* s, int /*sections*/) {
    double widestEdge = 0;
    const int edgeEnd = WalkPieces(*s, 0, s->edgeend, 1e-10, false, [&](int a, int b) {
        Append(s->edgepieces, MakePiece(*s, a, b, 1e-10, false));
        widestEdge = std::max(widestEdge, WidestOf(*s, a, b));
    });
    if (edgeEnd >= s->toolend) return;
    WalkPieces(*s, edgeEnd, s->toolend, 1e-10, true, [&](int a, int b) {
        Append(s->shankpieces, MakePiece(*s, a, b, 1e-10, false));
        // The wide chain holds its own copies: a piece belongs to one chain only.
        if (WidestOf(*s, a, b) > widestEdge) Append(s->widepieces, MakePiece(*s, a, b, 1e-10, false));
    });
}

void BuildHolderPieces(tagToolShape* s, int /*sections*/) {
    WalkPieces(*s, s->toolend, s->ringcount - 1, 1e-4, false,
               [&](int a, int b) { Append(s->holderpieces, MakePiece(*s, a, b, 1e-4, true)); });
}

} // namespace toolshape

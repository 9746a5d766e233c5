// Triangulation of simple polygons by the leftmost vertex: the leftmost vertex of a simple
// polygon is convex, so either the triangle with its two neighbours is an ear, or the polygon is
// split along the diagonal to the enclosed vertex farthest from the neighbours' line. Rings are
// linked lists so that ear cuts and splits relink in constant time.
#include "cutsolid/facets/tess_ring.h"

#include "cutsolid/sltessellate.h"
#include "cutsolid/slgeometry.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

struct ToleranceBracket {
    double tolerance = 0.0;
    double margin = 0.0;
    bool restore = false;
};

thread_local ToleranceBracket g_bracket;

bool UsableTolerance(double t) {
    return !(t < 0.0 || std::fabs(t) < 1e-10);
}

TessVertex* NewVertex(double x, double y, int32_t id) {
    auto* v = static_cast<TessVertex*>(std::calloc(1, sizeof(TessVertex)));
    if (!v) return nullptr;
    v->x = x;
    v->y = y;
    v->id = id;
    v->next = v;
    v->prev = v;
    return v;
}

TessVertex* CopyVertex(const TessVertex* v) {
    return NewVertex(v->x, v->y, v->id);
}

void FreeStackRings(TessPolygonStack& stack) {
    for (TessVertex* ring : stack)
        FreeVertexRing(ring);
    stack.clear();
}

bool Push(TessPolygonStack& stack, TessVertex* v) {
    try {
        stack.push_back(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Cosine of the angle at v between the directions to next and to prev.
double VertexAngleCosine(const TessVertex* v) {
    double ax = v->next->x - v->x, ay = v->next->y - v->y;
    double bx = v->prev->x - v->x, by = v->prev->y - v->y;
    const double la = std::sqrt(ax * ax + ay * ay);
    const double lb = std::sqrt(bx * bx + by * by);
    if (la > 1e-10) ax /= la, ay /= la;
    if (lb > 1e-10) bx /= lb, by /= lb;
    return ax * bx + ay * by;
}

// Splits the ring along the diagonal v-w. Ring 1 (v -> w -> ... -> v) keeps v; ring 2 is
// v' -> v.next -> ... -> w.prev -> w' -> v' and is pushed last, so it is taken first.
long SplitRingAtDiagonal(TessPolygonStack& stack, TessVertex* v, TessVertex* w) {
    TessVertex* vc = CopyVertex(v);
    TessVertex* wc = CopyVertex(w);
    if (!vc || !wc) {
        std::free(vc);
        std::free(wc);
        return -6;
    }
    TessVertex* vn = v->next;
    TessVertex* wp = w->prev;
    v->next = w;
    w->prev = v;
    vc->next = vn;
    vn->prev = vc;
    wp->next = wc;
    wc->prev = wp;
    wc->next = vc;
    vc->prev = wc;
    if (!Push(stack, v)) {
        FreeVertexRing(vc);
        return -6;
    }
    if (!Push(stack, vc)) {
        FreeVertexRing(vc);
        return -6;
    }
    return 0;
}

// Cuts the ear v (v.prev, v, v.next): the ear is pushed first, the remainder (with copies of
// the ear's two neighbours) after it, at its own leftmost vertex.
long CutEar(TessPolygonStack& stack, TessVertex* v) {
    TessVertex* a = v->next;
    TessVertex* b = v->prev;
    TessVertex* a2 = a->next;
    TessVertex* b2 = b->prev;
    TessVertex* ac = CopyVertex(a);
    TessVertex* bc = CopyVertex(b);
    if (!ac || !bc) {
        std::free(ac);
        std::free(bc);
        return -6;
    }
    a->next = b;
    b->prev = a;
    b2->next = bc;
    bc->prev = b2;
    bc->next = ac;
    ac->prev = bc;
    ac->next = a2;
    a2->prev = ac;
    if (!Push(stack, v)) {
        FreeVertexRing(bc);
        return -6;
    }
    if (!Push(stack, LeftmostVertex(bc))) {
        FreeVertexRing(bc);
        return -6;
    }
    return 0;
}

double Cross2(double ax, double ay, double bx, double by) {
    return ax * by - ay * bx;
}

double LineDistance(const SLg2line& line, double x, double y) {
    return (line.a * x + line.b * y + line.c) / line.len;
}

// Step 4: at a straight leftmost vertex the ear test degenerates; split instead towards the first
// vertex clearly to the right when that diagonal crosses no edge; `split` tells whether it did.
long TryStraightSplit(TessPolygonStack& stack, TessVertex* v, bool& split) {
    split = false;
    TessVertex* w = nullptr;
    for (TessVertex* p = v->next->next; p != v->prev; p = p->next) {
        if (p->x > v->x + 0.001) {
            w = p;
            break;
        }
    }
    if (!w) return 0;
    SLg2lseg diagonal;
    slG2BuildLSeg2Vrtx(&diagonal, v->x, v->y, w->x, w->y);
    for (TessVertex* h = v->next->next; h != v->prev; h = h->next) {
        if (h == w || h->next == w) continue;
        SLg2lseg edge;
        slG2BuildLSeg2Vrtx(&edge, h->x, h->y, h->next->x, h->next->y);
        SLg2sol sol{};
        slG2SolLSegXLSeg(&diagonal, &edge, &sol, 100);
        if (sol.n == 1) return 0;
    }
    split = true;
    return SplitRingAtDiagonal(stack, v, w);
}

// Step 5: the vertex inside the candidate ear farthest from the line through v's neighbours.
TessVertex* FindEnclosedVertex(TessVertex* v, int32_t orientation) {
    TessVertex* nx = v->next;
    TessVertex* pv = v->prev;
    SLg2tri tri;
    if (orientation == 1) {
        slG2BuildTri3Vrtx(&tri, nx->x, nx->y, pv->x, pv->y, v->x, v->y);
    } else {
        slG2BuildTri3Vrtx(&tri, pv->x, pv->y, nx->x, nx->y, v->x, v->y);
    }
    slInitMinMaxD();
    slCompPoint2DMinMaxD(v->x, v->y);
    slCompPoint2DMinMaxD(nx->x, nx->y);
    slCompPoint2DMinMaxD(pv->x, pv->y);
    tagMinMax2 box;
    slGet2DMinMaxD(&box);

    SLg2line chord;
    slG2BuildLine2Vrtx(&chord, nx->x, nx->y, pv->x, pv->y);
    const double tol = slG2GetTolerance();

    TessVertex* best = nullptr;
    double bestDist = -1.0;
    for (TessVertex* p = nx->next; p != pv; p = p->next) {
        if (p->x < box.xmin || p->x > box.xmax || p->y < box.ymin || p->y > box.ymax) continue;
        bool inside = true;
        for (const SLg2line& edge : tri.edge) {
            const double d = LineDistance(edge, p->x, p->y);
            if (!(d >= 0.0 || std::fabs(d) <= tol)) {
                inside = false;
                break;
            }
        }
        if (!inside) continue;
        const double dx0 = p->x - tri.x1, dy0 = p->y - tri.y1;
        if (Cross2(tri.x2 - tri.x1, tri.y2 - tri.y1, dx0, dy0) < 0.0) continue;
        if (Cross2(tri.x3 - tri.x1, tri.y3 - tri.y1, dx0, dy0) > 0.0) continue;
        const double d = chord.a * p->x + chord.b * p->y + chord.c;
        const double dist2 = d * d / chord.sqlen;
        if (dist2 >= bestDist) {
            bestDist = dist2;
            best = p;
        }
    }
    return best;
}

} // namespace

TessVertex* AppendRingVertex(TessVertex** ring, double x, double y, int32_t id) {
    TessVertex* v = NewVertex(x, y, id);
    if (!v) return nullptr;
    if (!*ring) {
        *ring = v;
        return v;
    }
    TessVertex* first = *ring;
    TessVertex* last = first->prev;
    last->next = v;
    v->prev = last;
    v->next = first;
    first->prev = v;
    return v;
}

void FreeVertexRing(TessVertex* ring) {
    if (!ring) return;
    TessVertex* v = ring;
    do {
        TessVertex* next = v->next;
        std::free(v->edge);
        std::free(v);
        v = next;
    } while (v && v != ring);
}

TessVertex* CopyVertexRing(const TessVertex* ring, bool backward) {
    if (!ring) return nullptr;
    TessVertex* copy = nullptr;
    const TessVertex* v = ring;
    do {
        if (!AppendRingVertex(&copy, v->x, v->y, v->id)) {
            FreeVertexRing(copy);
            return nullptr;
        }
        v = backward ? v->prev : v->next;
    } while (v != ring);
    return copy;
}

int32_t RingVertexCount(const TessVertex* ring) {
    if (!ring) return 0;
    int32_t n = 0;
    const TessVertex* v = ring;
    do {
        ++n;
        v = v->next;
    } while (v != ring);
    return n;
}

int32_t RingOrientation(const TessVertex* ring) {
    const int32_t n = RingVertexCount(ring);
    SLg2cncv poly{};
    if (slG2InitCncv(&poly, n) != 0) return 1;
    const TessVertex* v = ring;
    for (int32_t i = 0; i < n; ++i, v = v->next) {
        if (slG2PushCncvVrtx(&poly, v->x, v->y) != 0) break;
    }
    const long clockwise = poly.n == n ? slG2IsCLWCncv(&poly) : 0;
    slG2DestroyCncvElm(&poly);
    return clockwise == 1 ? 2 : 1;
}

TessVertex* LeftmostVertex(TessVertex* start) {
    if (!start) return nullptr;
    TessVertex* best = start;
    for (TessVertex* v = start->next; v != start; v = v->next) {
        if (v->x < best->x || (v->x == best->x && v->y < best->y)) best = v;
    }
    return best;
}

double PushG2Tolerance(double t) {
    g_bracket.tolerance = slG2GetTolerance();
    g_bracket.margin = slGetMarginMinMaxD();
    if (UsableTolerance(t)) slG2SetTolerance(t);
    slSetMarginMinMaxD(100.0 * t);
    return 100.0 * t;
}

void PopG2Tolerance() {
    if (!g_bracket.restore) return;
    if (UsableTolerance(g_bracket.tolerance)) slG2SetTolerance(g_bracket.tolerance);
    slSetMarginMinMaxD(g_bracket.margin);
    g_bracket.restore = false;
}

void SetG2RestoreFlag(bool on) {
    g_bracket.restore = on;
}

void FreeTriangleList(SLtesstri* list) {
    while (list) {
        SLtesstri* next = list->next;
        std::free(list);
        list = next;
    }
}

long TriangulateSimplePolygons(TessPolygonStack& stack, int32_t n, int32_t orientation, double threshold,
                               SLtesstri** triangles) {
    int32_t emitted = 0;
    for (;;) {
        if (stack.empty()) return -1;
        TessVertex* v = stack.back();
        stack.pop_back();
        if (!v) {
            FreeStackRings(stack);
            return -1;
        }
        // A ring of fewer than three vertices cannot be triangulated.
        if (v->next == v || v->next->next == v) {
            FreeVertexRing(v);
            FreeStackRings(stack);
            return -1;
        }

        if (v->next->next->next == v) {
            TessVertex* nx = v->next;
            TessVertex* pv = v->prev;
            auto* t = static_cast<SLtesstri*>(std::calloc(1, sizeof(SLtesstri)));
            if (!t) {
                FreeVertexRing(v);
                FreeStackRings(stack);
                FreeTriangleList(*triangles);
                *triangles = nullptr;
                return -6;
            }
            t->id[0] = v->id;
            t->id[1] = nx->id;
            t->id[2] = pv->id;
            const double a2 = (nx->y - pv->y) * v->x + (pv->y - v->y) * nx->x + (v->y - nx->y) * pv->x;
            t->degenerate = std::fabs(a2) < threshold ? 1 : 0;
            t->next = *triangles;
            *triangles = t;
            FreeVertexRing(v);
            if (++emitted == n - 2) {
                FreeStackRings(stack);
                return 0;
            }
            continue;
        }

        long rc = 0;
        bool split = false;
        if (VertexAngleCosine(v) < -0.9999999999) rc = TryStraightSplit(stack, v, split);
        if (rc == 0 && !split) {
            TessVertex* h = FindEnclosedVertex(v, orientation);
            rc = h ? SplitRingAtDiagonal(stack, v, h) : CutEar(stack, v);
        }
        if (rc != 0) {
            // The ring at v may now be split: free whatever of it is not on the stack.
            bool onStack = false;
            for (TessVertex* s : stack)
                onStack = onStack || s == v;
            if (!onStack) FreeVertexRing(v);
            FreeStackRings(stack);
            return rc;
        }
    }
}

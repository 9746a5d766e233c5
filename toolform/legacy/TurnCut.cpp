// Turning cut of a revolved stock by pieces: sweep the bite's cutting outline along the piece, take the
// ridge of the swept forms as a revolved tool and subtract it (through its mirror image on the -X side).
#include "toolform/qxlturncut.h"

#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxltmf.h"
#include "toolform/toolform.h"

namespace {

constexpr int32_t kLDrill = 80008, kInnerDrill = 80009, kLcDrill = 80010;

struct RvlHolder {
    tagRvls* rvl = slCreateRvl();
    ~RvlHolder() { slDestroyRvl(rvl); }
};

// Copy of a profile element moved by the x and z of a position.
tagRvlForms CopyFormAtPosition(const tagRvlForms& src, qxpos at) {
    tagRvlForms f = src;
    f.next = nullptr;
    f.start = {src.start.x + at.x, src.start.y, src.start.z + at.z};
    f.end = {src.end.x + at.x, src.end.y, src.end.z + at.z};
    f.center = {src.center.x + at.x, src.center.y, src.center.z + at.z};
    f.auxRef = nullptr;
    f.attr = src.attr == 32 ? 1 : 0;
    return f;
}

int16_t SweptState(const tagRvlForms& e) {
    return e.state == 2 ? 4 : 16;
}

bool IsArc(int32_t kind) {
    return kind == RVL_ARC_CW || kind == RVL_ARC_CCW;
}

int32_t Opposite(int32_t kind) {
    return kind == RVL_ARC_CW ? RVL_ARC_CCW : RVL_ARC_CW;
}

bool Same(qxpos a, qxpos b) {
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

// On an arc move an arc element of the outline sweeps an arc about the move's centre: outside the move's
// radius R the element widens it (R + r, its own sense), inside it narrows it (R - r, the other sense).
void ConcentricArc(tagRvlForms& f, const tagRvlForms& e, qxpos at, qxpos centre, double R) {
    f.center = {centre.x + e.center.x, centre.y, centre.z + e.center.z};
    const double qx = e.end.x + at.x, qz = e.end.z + at.z;
    if (std::hypot(qx - centre.x, qz - centre.z) >= R) {
        f.radius = R + e.radius;
        f.kind = e.kind;
    } else {
        f.radius = R - e.radius;
        f.kind = Opposite(e.kind);
    }
}

// Four forms per element of the cutting outline: end copies, start copies, forward and return edges.
void BuildPieceSweepForms(const TurnCutState& st, qxpos ps, qxpos pe, int32_t value, const tagRvlAux& aux,
                          int32_t kind, qxpos centre, double radius, std::vector<tagRvlForms>& forms) {
    const tagRvlForms* outline = st.bite->cutProfile;
    const bool arcMove = IsArc(kind);
    forms.clear();
    for (int atStart = 0; atStart < 2; ++atStart) {
        const qxpos at = atStart ? ps : pe;
        // The ends of the whole move keep the element's own arc.
        const bool moveEnd = atStart ? Same(ps, st.moveStart) : Same(pe, st.moveEnd);
        for (const tagRvlForms* e = outline; e != nullptr; e = e->next) {
            tagRvlForms f = CopyFormAtPosition(*e, at);
            if (arcMove && IsArc(e->kind) && !moveEnd) ConcentricArc(f, *e, at, centre, radius);
            f.aux = aux;
            f.state = SweptState(*e);
            forms.push_back(f);
        }
    }
    for (int back = 0; back < 2; ++back)
        for (const tagRvlForms* e = outline; e != nullptr; e = e->next) {
            tagRvlForms f{};
            const qxpos a{e->end.x + ps.x, 0.0, e->end.z + ps.z};
            const qxpos b{e->end.x + pe.x, 0.0, e->end.z + pe.z};
            f.start = back ? b : a;
            f.end = back ? a : b;
            f.kind = RVL_LINE;
            if (arcMove) {
                f.kind = back ? Opposite(kind) : kind;
                if (IsArc(e->kind)) {
                    const int32_t k = f.kind;
                    ConcentricArc(f, *e, back ? ps : pe, centre, radius);
                    f.kind = k;
                } else {
                    f.center = {centre.x + e->end.x, 0.0, centre.z + e->end.z};
                    f.radius = radius;
                }
            }
            f.color = static_cast<int16_t>(value & 0xFFFF);
            f.aux = aux;
            f.state = SweptState(*e);
            slRefineNrm(&f, back ? RVL_NRM_REVERSE : RVL_NRM_KEEP);
            forms.push_back(f);
        }
}

// Front of the region the edge outline sweeps along the move, for the division check.
tagRvlForms* BuildEdgeSweepOutline(const tagRvlForms* outline, qxpos ps, qxpos pe) {
    const double mx = pe.x - ps.x, mz = pe.z - ps.z;
    auto usable = [](const tagRvlForms* e) {
        return std::fabs(e->end.x - e->start.x) >= 1e-10 || std::fabs(e->end.z - e->start.z) >= 1e-10;
    };
    auto cls = [&](const tagRvlForms* e) {
        double dx = e->end.x - e->start.x, dz = e->end.z - e->start.z;
        const double len = std::hypot(dx, dz);
        dx /= len, dz /= len;
        return mx * dz - mz * dx > 1e-10 ? 1 : -1;
    };
    const tagRvlForms* lastUsable = nullptr;
    for (const tagRvlForms* e = outline; e != nullptr; e = e->next)
        if (usable(e)) lastUsable = e;
    if (lastUsable == nullptr) return nullptr;
    tagRvlForms* head = nullptr;
    tagRvlForms* tail = nullptr;
    bool failed = false;
    auto add = [&](qxpos a, qxpos b, const tagRvlForms* like, int64_t attr) {
        tagRvlForms* f = slGetRvlFormHeap();
        if (f == nullptr) {
            failed = true;
            return;
        }
        const tagRvlForms* keepNext = nullptr;
        *f = *like;
        f->next = const_cast<tagRvlForms*>(keepNext);
        f->start = a;
        f->end = b;
        f->kind = RVL_LINE;
        f->attr = attr;
        f->auxRef = nullptr;
        slRefineNrm(f, RVL_NRM_KEEP);
        (tail != nullptr ? tail->next : head) = f;
        tail = f;
    };
    auto at = [&](qxpos p, bool moved) {
        return qxpos{p.x + ps.x + (moved ? mx : 0), 0.0, p.z + ps.z + (moved ? mz : 0)};
    };
    int running = cls(lastUsable);
    const tagRvlForms* prev = lastUsable;
    for (const tagRvlForms* e = outline; e != nullptr && !failed; e = e->next) {
        if (!usable(e)) continue;
        const int c = cls(e);
        const int64_t connectorAttr = prev->attr == 32 ? 1 : 0;
        if (c == running) {
            if (c == 1) add(at(e->start, true), at(e->end, true), e, e->attr);
        } else if (c == -1) {
            add(at(e->start, true), at(e->start, false), e, connectorAttr);
        } else {
            add(at(e->start, false), at(e->start, true), e, connectorAttr);
            add(at(e->start, true), at(e->end, true), e, e->attr);
        }
        running = c;
        prev = e;
    }
    if (failed && head != nullptr) {
        slFreeRvlForm(head);
        return nullptr;
    }
    return head;
}

// Shared boundary marker: a tool element pointing at it hands its state to the stock piece that meets
// the tool at its start, so a non-cutting edge ending on the stock counts as contact though no piece of
// it stays in the stock.
int32_t gEdgeMeeting = 0;

// Points every non-cutting element (states 8, 16) that borders a cutting one (states 2, 4) at the marker;
// the loop is closed, so the last and the first element are neighbours.
void MarkEdgeMeetings(tagRvlForms* loop) {
    std::vector<tagRvlForms*> e;
    for (tagRvlForms* f = loop; f != nullptr; f = f->next)
        e.push_back(f);
    const size_t n = e.size();
    for (size_t i = 0; i < n; ++i) {
        if ((e[i]->state & 0x18) == 0) continue;
        if ((e[(i + n - 1) % n]->state & 0x6) != 0 || (e[(i + 1) % n]->state & 0x6) != 0)
            e[i]->auxRef = &gEdgeMeeting;
    }
}

void ClearAuxRefs(tagRvls* rvl) {
    for (tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        f->auxRef = nullptr;
}

// Subtracts the solid (and its mirror image where it reaches below the axis). False ends the cut.
// Even-odd test of a point (x, z) against the chords of a profile, with a margin: points within it of the
// boundary count as inside.
bool InsideOrNear(const tagRvlForms* loop, double x, double z, double margin) {
    bool in = false;
    for (const tagRvlForms* f = loop; f != nullptr; f = f->next) {
        const double ax = f->start.x, az = f->start.z, bx = f->end.x, bz = f->end.z;
        const double dx = bx - ax, dz = bz - az, len2 = dx * dx + dz * dz;
        double u = len2 > 0 ? ((x - ax) * dx + (z - az) * dz) / len2 : 0;
        u = std::fmin(1.0, std::fmax(0.0, u));
        if (std::hypot(x - (ax + u * dx), z - (az + u * dz)) <= margin) return true;
        if ((az > z) != (bz > z) && x < ax + (z - az) / (bz - az) * dx) in = !in;
    }
    return in;
}

// The subtraction keeps the piece of the stock that holds its first start point, which must lie outside
// the tool: a cut over that point (facing the end of the bar) starts the profile at another element.
void StartOutsideTool(tagRvls* stock, const tagRvls* tool) {
    const double margin = 4 * stock->subGrid;
    tagRvlForms* head = stock->forms;
    if (head == nullptr || !InsideOrNear(tool->forms, head->start.x, head->start.z, margin)) return;
    tagRvlForms* prev = head;
    for (tagRvlForms* f = head->next; f != nullptr; prev = f, f = f->next) {
        if (InsideOrNear(tool->forms, f->start.x, f->start.z, margin)) continue;
        tagRvlForms* tail = f;
        while (tail->next != nullptr)
            tail = tail->next;
        tail->next = head;
        prev->next = nullptr;
        stock->forms = f;
        return;
    }
}

long Subtract(tagRvls* stock, tagRvls* tool) {
    StartOutsideTool(stock, tool);
    return slSubtRvl(stock, tool);
}

bool SubtractTool(TurnCutState& st, tagRvls* tool) {
    double xmin = 1e300, xmax = -1e300;
    for (const tagRvlForms* f = tool->forms; f != nullptr; f = f->next) {
        xmin = std::fmin(xmin, std::fmin(f->start.x, f->end.x));
        xmax = std::fmax(xmax, std::fmax(f->start.x, f->end.x));
    }
    if (xmin < -1e-10) {
        RvlHolder mirror;
        if (mirror.rvl == nullptr || slCopyRvl(mirror.rvl, tool) != 0) {
            st.result = -6;
            return false;
        }
        slMirrorZRvl(mirror.rvl);
        const long rc = Subtract(st.stock, mirror.rvl);
        if (rc != 0) st.result = rc;
        if (rc < 0) return false;
    }
    if (xmax > 1e-10) {
        const long rc = Subtract(st.stock, tool);
        if (rc != 0) st.result = rc;
        if (rc < 0) return false;
    }
    return true;
}

bool CutStep(TurnCutState& st, qxpos ps, qxpos pe, int32_t value, int64_t attr, const tagRvlAux& aux,
             int32_t kind, qxpos centre, double radius) {
    std::vector<tagRvlForms> forms;
    BuildPieceSweepForms(st, ps, pe, value, aux, kind, centre, radius, forms);
    long count = static_cast<long>(forms.size());
    const double dx = pe.x - ps.x, dz = pe.z - ps.z;
    // A piece too short to sweep cuts with the outline at its end.
    if (dx * dx + dz * dz < 1.0001e-6) count /= 4;
    long status = 0;
    tagRvlForms* ridge = count > 0 ? slGetRidge(forms.data(), count, &status, st.stock->subGrid) : nullptr;
    if (ridge == nullptr) {
        st.result = count > 0 ? status : -105;
        return false;
    }
    RvlHolder tool;
    if (tool.rvl == nullptr) {
        slFreeRvlForm(ridge);
        st.result = -6;
        return false;
    }
    tool.rvl->forms = ridge;
    tool.rvl->subGrid = st.stock->subGrid;
    for (tagRvlForms* f = ridge; f != nullptr; f = f->next) {
        f->attr = attr;
        f->auxRef = nullptr;
    }
    for (tagRvlForms* f = st.stock->forms; f != nullptr; f = f->next) {
        f->state = 1;
        f->auxRef = nullptr;
    }
    MarkEdgeMeetings(ridge);
    if (!SubtractTool(st, tool.rvl)) return false;
    long key = 0;
    if ((st.options & kTurnContactState4) != 0) key |= 4;
    if ((st.options & kTurnContactState18) != 0) key |= 0x18;
    if (key != 0) {
        for (long n = 0;; ++n) {
            tagRvlForms* f = slFindRvlState(st.stock, n, key);
            if (f == nullptr) break;
            if (st.contactCount++ == 0) st.firstContact = f;
        }
        if (st.contactCount != 0) st.result = -1020;
    }
    return true;
}

void SubtractPieceSweep(TurnCutState& st, qxpos ps, qxpos pe, int32_t value, int64_t attr,
                        const tagRvlAux& aux, int32_t kind, qxpos centre, double radius) {
    if (kind == RVL_LINE) {
        st.result = 0;
        st.firstContact = nullptr;
        st.contactCount = 0;
    }
    if (st.substKind != 0) {
        kind = st.substKind;
        centre = st.substCentre;
        radius = st.substRadius;
    }
    long divide = -1;
    const int32_t type = st.bite->biteType;
    if (type != kLDrill && type != kInnerDrill && type != kLcDrill) {
        tagRvlForms* edge = BuildEdgeSweepOutline(st.bite->profile, ps, pe);
        if (edge != nullptr) {
            RvlHolder swept;
            if (swept.rvl != nullptr) {
                swept.rvl->forms = edge;
                // On the -X side (either end below the axis, the other not above it) the stock is met
                // through the mirror image; a piece leaving the axis counts as well as one arriving.
                const bool minusX = (ps.x < 0 && pe.x < 1e-10) || (pe.x < 0 && ps.x < 1e-10);
                if (minusX) slMirrorZRvl(swept.rvl);
                divide = slRvlDivideCheck(st.stock, swept.rvl);
            } else {
                slFreeRvlForm(edge);
            }
        }
    }
    const int steps = divide == 1 ? 10 : 1;
    const double sx = (pe.x - ps.x) / steps, sz = (pe.z - ps.z) / steps;
    qxpos from = ps;
    for (int i = 1; i <= steps; ++i) {
        const qxpos to = i == steps ? pe : qxpos{ps.x + sx * i, ps.y, ps.z + sz * i};
        if (!CutStep(st, from, to, value, attr, aux, kind, centre, radius)) break;
        from = to;
    }
    ClearAuxRefs(st.stock);
    if (divide == 2) st.result = -1023;
}

// Whether the facet set, placed at the piece start, meets the stock along the piece.
bool Touches(const TurnCutState& st, const tagfacets* set, qxpos start, qxpos end, double shrink) {
    if (set == nullptr) return false;
    SLfacet* mesh = slConvFacetsToFacet(set);
    if (mesh == nullptr) return false;
    if (shrink != 1.0 && mesh->head != nullptr) {
        qxpos lo = mesh->head->vtx[0], hi = lo;
        for (const tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
            for (int i = 0; i < p->count; ++i) {
                const qxpos& v = p->vtx[i];
                lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z)};
                hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z)};
            }
        const qxpos c{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
        for (tagfacetlist* p = mesh->head; p != nullptr; p = p->next)
            for (int i = 0; i < p->count; ++i) {
                qxpos& v = p->vtx[i];
                v = {c.x + shrink * (v.x - c.x), c.y + shrink * (v.y - c.y), c.z + shrink * (v.z - c.z)};
            }
        slSetMinMaxFacet(mesh);
    }
    tagSLm4x4s place;
    slM4x4pTransn(&place, start.x, start.y, start.z);
    const qxpos move{end.x - start.x, end.y - start.y, end.z - start.z};
    const int32_t rc = slCollisionMoveRXMoveF(st.stock, mesh, nullptr, &place, nullptr, &move, nullptr);
    slDestroyFacet(mesh);
    return rc > 0;
}

// Contact of the bite's facets with the stock along the unmoved piece, after the cut.
void CheckFacetContact(TurnCutState& st, qxpos start, qxpos end) {
    const tagBiteShape* b = st.bite;
    long code = 0;
    if ((st.options & kTurnContactSecondSetOnly) != 0) {
        if (Touches(st, b->holderFacets, start, end, 1.0)) code = -1022;
    } else if (Touches(st, b->allFacets, start, end, 1.0)) {
        if (Touches(st, b->holderFacets, start, end, 1.0)) {
            code = -1022;
        } else if (Touches(st, b->insertFacets, start, end, 0.99)) {
            code = -1021;
        } else {
            double ux = end.x - start.x, uz = end.z - start.z;
            const double len = std::sqrt(ux * ux + (end.y - start.y) * (end.y - start.y) + uz * uz);
            if (len > 0) ux /= len, uz /= len;
            if (!(std::fabs(ux + b->cosSetting) <= 1e-10 && std::fabs(uz - b->sinSetting) <= 1e-10))
                code = -1024;
        }
    }
    if (code != 0)
        st.result = code;
    else if (st.result == -1020)
        // Elements in a contact state are no fault when the facets show no contact; a failed subtraction
        // still is.
        st.result = 0;
}

// Working points of the jittered attempts (after attempt k, offsets in units of the jitter; 9 keeps the
// previous value).
struct Jitter {
    int sx, sz, ex, ez;
};
constexpr int K = 9;
constexpr Jitter kJitter[11] = {
    {-1, -1, -1, -1}, {-1, 1, K, K},  {K, K, 1, -1}, {-1, -1, K, K},   {1, 1, K, K},   {K, K, -1, 1},
    {K, K, 1, 1},     {K, K, -1, -1}, {1, -1, K, K}, {-1, -1, -1, -1}, {-1, 1, 1, -1},
};

} // namespace

void BeginTurnCut(TurnCutState& st, tagRvls* stock, const tagBiteShape* bite, long options) {
    st.stock = stock;
    st.bite = bite;
    st.options = options;
    st.result = 0;
    st.firstContact = nullptr;
    st.contactCount = 0;
    st.substKind = 0;
    st.substCentre = {0, 0, 0};
    st.substRadius = 0;
}

tagRvlAux TurnCutAux(const tagBiteShape* bite, long options, double value1, double value2) {
    tagRvlAux aux{};
    aux.value[0] = bite->toolNumber;
    aux.value[1] = value1;
    aux.value[2] = value2;
    aux.value[3] = bite->dims[2];
    aux.value[4] = (options & kTurnCarryFirstValue) != 0 ? value1 : 0.0;
    aux.value[5] = 1.0;
    return aux;
}

long CheckTurnBite(const tagBiteShape* bite) {
    if (bite->crossCount != 0) return -1201;
    if (bite->invalidFlag != 0) return -1202;
    if (bite->toolOutline == nullptr) return -1203;
    return 0;
}

void TurnCutPiece(TurnCutState& st, qxpos start, qxpos end, qxpos /*startNormal*/, qxpos /*endNormal*/,
                  int32_t value, int64_t attr, tagRvlAux aux, int32_t kind, qxpos centre, double radius,
                  int32_t* status) {
    if (st.stock == nullptr || st.bite == nullptr) {
        st.result = -1001;
        return;
    }
    ++st.pieces;
    const double dx = end.x - start.x, dz = end.z - start.z;
    const bool jitter = std::fabs(dz) >= 0.001 || std::fabs(dx) >= 0.001;
    const double j = jitter ? 0.0002 : 0.0;
    const int attempts = jitter ? 12 : 1;
    qxpos ws = start, we = end;
    // Every attempt answers for itself: only a line piece starts the result afresh, so on an arc piece a
    // failure of the first attempt would survive a sound retry that cuts nothing. An arc piece that adds
    // nothing keeps what the move's earlier pieces left.
    const long carried = st.result;
    try {
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            if (attempt > 1) ++st.retries;
            st.result = 0;
            SubtractPieceSweep(st, ws, we, value, attr, aux, kind, centre, radius);
            if (st.result == RVL_STOP_DIVISION) {
                if (status != nullptr) *status = RVL_STOP_DIVISION;
                return;
            }
            if (st.result != -107 && st.result != -105) break;
            if (attempt == attempts) break;
            const Jitter& o = kJitter[attempt - 1];
            if (o.sx != K) ws.x = start.x + o.sx * j;
            if (o.sz != K) ws.z = start.z + o.sz * j;
            if (o.ex != K) we.x = end.x + o.ex * j;
            if (o.ez != K) we.z = end.z + o.ez * j;
        }
        if (st.result == 0 && kind != RVL_LINE) st.result = carried;
    } catch (const std::bad_alloc&) {
        st.result = -6;
    }
    if ((st.options & kTurnFacetCheck) != 0) {
        try {
            CheckFacetContact(st, start, end);
        } catch (const std::bad_alloc&) {
            st.result = -6;
        }
    }
}

TurnCutState& CurrentTurnCutState() {
    thread_local TurnCutState state;
    return state;
}

void TurnCutPieceProc(qxpos start, qxpos end, qxpos sn, qxpos en, int32_t value, int64_t attr, tagRvlAux aux,
                      int32_t kind, qxpos centre, double radius, int32_t* status) {
    TurnCutPiece(CurrentTurnCutState(), start, end, sn, en, value, attr, aux, kind, centre, radius, status);
}

long qxlTurnCutRvlByTmf(tagRvls* stock, tagBiteShape* bite, long options, tagTmfcb* block, tagTmf* frame,
                        double value1, double value2) {
    TurnCutState& st = CurrentTurnCutState();
    BeginTurnCut(st, stock, bite, options);
    if (stock == nullptr || bite == nullptr) return -1001;
    if (const long rc = CheckTurnBite(bite); rc != 0) return rc;
    if (frame == nullptr || block == nullptr) return -1001;
    // A frame cut takes the whole move from its block.
    st.moveStart = block->start_pos;
    st.moveEnd = block->end_pos;
    const tagRvlAux aux = TurnCutAux(bite, options, value1, value2);
    int32_t status = 0;
    TurnCutPiece(st, frame->start_pos, frame->end_pos, frame->start_normal, frame->end_normal,
                 bite->cutColour, 0, aux, block->motion_kind, block->arc_center, block->arc_radius, &status);
    return st.result;
}

// Carrying milling cuts into a revolved profile: the stretches of the profile that left the traced
// outline of the stock, and their replacement by the outline.
#include <algorithm>
#include <cmath>

#include "cutsolid/revolved/rvlmillcut.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace cutsolid::revolved {

namespace {

struct Pt {
    double z, x;
};

bool At(Pt a, Pt b, double t) {
    return std::hypot(a.z - b.z, a.x - b.x) <= t;
}

Pt StartOf(const tagRvlForms* f) {
    return {f->start.z, f->start.x};
}
Pt EndOf(const tagRvlForms* f) {
    return {f->end.z, f->end.x};
}
void SetStart(tagRvlForms* f, Pt p) {
    f->start = {p.x, 0, p.z};
}
void SetEnd(tagRvlForms* f, Pt p) {
    f->end = {p.x, 0, p.z};
}

// Where the infinite line through a -> b meets the segment of element f; else the point of f nearest to
// `near`. t is the extent widening.
Pt MeetOrNearest(Pt a, Pt b, const tagRvlForms* f, Pt near, double t) {
    const Pt s = StartOf(f), e = EndOf(f);
    const double lz = b.z - a.z, lx = b.x - a.x, sz = e.z - s.z, sx = e.x - s.x;
    const double det = lz * sx - lx * sz;
    if (std::fabs(det) > 1e-8) {
        const double u = ((s.z - a.z) * lx - (s.x - a.x) * lz) / det;
        const Pt p{s.z + u * sz, s.x + u * sx};
        const bool alongX = std::fabs(sx) > std::fabs(sz);
        const double lo = alongX ? std::min(s.x, e.x) : std::min(s.z, e.z);
        const double hi = alongX ? std::max(s.x, e.x) : std::max(s.z, e.z);
        const double v = alongX ? p.x : p.z;
        if (v >= lo - t && v <= hi + t) return p;
    }
    SLg2lseg seg;
    slG2BuildLSeg2Vrtx(&seg, s.z, s.x, e.z, e.x);
    Pt c{};
    slG2ClosestVrtxToLSeg(near.z, near.x, &seg, c.z, c.x);
    return c;
}

void Touch(tagRvlForms* f, bool ownColour) {
    f->start.y = f->end.y = 0;
    if (ownColour) f->color = static_cast<int16_t>(f->color & 0xFF);
    slRefineNrm(f, RVL_NRM_KEEP);
}

void Release(tagRvlForms* f) {
    if (f == nullptr) return;
    f->next = nullptr;
    slFreeRvlForm(f);
}

} // namespace

tagRvlForms* NewRvlLine(double z0, double x0, double z1, double x1, uint8_t color) {
    tagRvlForms* f = slGetRvlFormHeap();
    if (f == nullptr) return nullptr;
    f->kind = RVL_LINE;
    f->start = {x0, 0, z0};
    f->end = {x1, 0, z1};
    f->color = color;
    f->next = nullptr;
    const double dz = z1 - z0, dx = x1 - x0, len = std::hypot(dz, dx);
    const qxpos n = len < 1e-10 ? qxpos{dz, 0, -dx} : qxpos{dz / len, 0, -dx / len};
    f->startNormal = f->endNormal = n;
    return f;
}

tagRvlForms* ReplaceRvlSpan(tagRvlForms* S, tagRvlForms* E, const MillCutPolyline& P, double tol,
                            std::vector<tagRvlForms*>* released) {
    if (S == nullptr || E == nullptr || P.empty()) return nullptr;
    const size_t n = P.size();
    const MillCutSegment& p0 = P.front();
    const MillCutSegment& pl = P.back();
    if ((p0.x1 - S->start.x) * (S->end.z - S->start.z) - (S->end.x - S->start.x) * (p0.z1 - S->start.z) > tol)
        return nullptr; // the polyline would leave S on its outer side
    if (n == 1 && S == E) return nullptr;
    const double saved = slG2GetTolerance();
    slG2SetTolerance(tol);
    const double t = slG2GetTolerance();
    // Elements between S and E go back to the pool at the end.
    std::vector<tagRvlForms*> between;
    if (S != E)
        for (tagRvlForms* f = S->next; f != nullptr && f != E; f = f->next)
            between.push_back(f);
    const Pt D = MeetOrNearest({p0.z0, p0.x0}, {p0.z1, p0.x1}, S, {p0.z0, p0.x0}, t);
    const Pt R = MeetOrNearest({pl.z0, pl.x0}, {pl.z1, pl.x1}, E, {pl.z1, pl.x1}, t);
    const Pt sStart = StartOf(S), sEnd = EndOf(S), eStart = StartOf(E), eEnd = EndOf(E);
    tagRvlForms* result = nullptr;
    std::vector<std::pair<tagRvlForms*, bool>> touched; // element, keeps its own colour
    auto link = [&](tagRvlForms* after, tagRvlForms* f) {
        if (f == nullptr) return after;
        after->next = f;
        return f;
    };
    auto line = [&](Pt a, Pt b, uint8_t colour) {
        tagRvlForms* f = NewRvlLine(a.z, a.x, b.z, b.x, colour);
        if (f) touched.push_back({f, false});
        return f;
    };
    if (n == 1) {
        const uint8_t c = p0.color;
        if (At(D, sStart, t)) {
            if (At(R, eStart, t) && S->next != E) {
                SetEnd(S, eStart);
                S->next = E;
                touched.push_back({S, true});
            } else if (At(R, eEnd, t)) {
                SetEnd(S, eEnd);
                S->color = c;
                S->next = E->next;
                touched.push_back({S, false});
                Release(E);
                if (released) released->push_back(E);
            } else {
                SetEnd(S, R);
                S->color = c;
                SetStart(E, R);
                S->next = E;
                touched.push_back({S, false});
                touched.push_back({E, true});
            }
        } else if (At(D, sEnd, t)) {
            if (At(R, eStart, t)) {
                if (tagRvlForms* f = line(sEnd, eStart, c)) {
                    S->next = f;
                    f->next = E;
                }
            } else if (At(R, eEnd, t) && S->next != E) {
                SetStart(E, sEnd);
                E->color = c;
                S->next = E;
                touched.push_back({E, false});
            } else if (tagRvlForms* f = line(sEnd, R, c)) {
                SetStart(E, R);
                S->next = f;
                f->next = E;
                touched.push_back({E, true});
            }
        } else {
            SetEnd(S, D);
            touched.push_back({S, true});
            if (At(R, eStart, t)) {
                if (tagRvlForms* f = line(D, eStart, c)) {
                    S->next = f;
                    f->next = E;
                }
            } else if (At(R, eEnd, t)) {
                SetStart(E, D);
                E->color = c;
                S->next = E;
                touched.push_back({E, false});
            } else if (tagRvlForms* f = line(D, R, c)) {
                SetStart(E, R);
                S->next = f;
                f->next = E;
                touched.push_back({E, true});
            }
        }
    } else {
        tagRvlForms* copy = nullptr;
        if (S == E) {
            tagRvlForms* after = S->next;
            S->next = nullptr;
            copy = slCopyRvlForm(S);
            S->next = after;
            if (copy == nullptr) {
                slG2SetTolerance(saved);
                return nullptr;
            }
            copy->next = after;
        }
        const Pt copyEnd = copy ? EndOf(copy) : eEnd;
        tagRvlForms* tail = S;
        if (At(D, sStart, t)) {
            SetEnd(S, {p0.z1, p0.x1});
            S->color = p0.color;
            touched.push_back({S, false});
        } else {
            if (!At(D, sEnd, t)) {
                SetEnd(S, D);
                touched.push_back({S, true});
            }
            tail = link(tail, line(EndOf(S), {p0.z1, p0.x1}, p0.color));
        }
        for (size_t i = 1; i + 1 < n; ++i)
            tail = link(tail, line({P[i].z0, P[i].x0}, {P[i].z1, P[i].x1}, P[i].color));
        const Pt last{pl.z0, pl.x0};
        if (At(R, eStart, t) && S != E) {
            tail = link(tail, line(last, eStart, pl.color));
            tail->next = E;
        } else if (At(R, eStart, t)) {
            tail = link(tail, line(last, eStart, pl.color));
            tail->next = copy->next;
            Release(copy);
        } else if (At(R, copyEnd, t)) {
            if (S == E) {
                result = line(last, copyEnd, pl.color);
                tail = link(tail, result);
                tail->next = copy->next;
                Release(copy);
            } else {
                SetStart(E, last);
                E->color = pl.color;
                tail->next = E;
                touched.push_back({E, false});
            }
        } else {
            tail = link(tail, line(last, R, pl.color));
            if (S == E) {
                result = line(R, copyEnd, static_cast<uint8_t>(copy->color));
                tail = link(tail, result);
                tail->next = copy->next;
                Release(copy);
            } else {
                SetStart(E, R);
                tail->next = E;
                touched.push_back({E, true});
            }
        }
    }
    for (auto& [f, own] : touched)
        Touch(f, own);
    for (tagRvlForms* f : between) {
        Release(f);
        if (released) released->push_back(f);
    }
    slG2SetTolerance(saved);
    return result;
}

namespace {

bool Connected(const tagRvlForms* first, double tol) {
    for (const tagRvlForms* f = first; f != nullptr && f->next != nullptr; f = f->next)
        if (std::fabs(f->end.z - f->next->start.z) > tol || std::fabs(f->end.x - f->next->start.x) > tol)
            return false;
    return true;
}

} // namespace

int CGrid2DBTR::ApplyProfile(tagRvls* rvl) {
    const double tol = rvl->subGrid;
    if (!Connected(rvl->forms, tol)) return -1;
    struct Span {
        tagRvlForms *start, *end;
        int column, row;
    };
    std::vector<Span> spans;
    bool open = false;
    Span span{};
    int previous = 0;
    bool failed = false;
    for (tagRvlForms* f = rvl->forms; f != nullptr && !failed; f = f->next) {
        bool first = true;
        Walk(f->start.z, f->start.x, f->end.z, f->end.x, [&](int c, int r) {
            if (first || failed) {
                first = false;
                return;
            }
            if (In(c, r)) cells[static_cast<size_t>(Index(c, r))] |= kNearProfile;
            int outline = -1;
            for (int k = 0; k < 8; ++k) {
                const int nc = c + kDirColumn[k], nr = r + kDirRow[k];
                if (!In(nc, nr)) continue;
                uint8_t& b = cells[static_cast<size_t>(Index(nc, nr))];
                b |= kNearProfile;
                if (b & kOutline) outline = Index(nc, nr);
            }
            if (!open && outline < 0) {
                open = true;
                span = {f, nullptr, -1, -1};
                const int d = FindDeparture(previous);
                if (d >= 0) span.column = d % cols, span.row = d / cols;
            } else if (open && span.end == nullptr && outline >= 0) {
                span.end = f;
            }
            if (open && span.start != nullptr && span.end != nullptr) {
                if (span.column < 0) {
                    failed = true;
                    return;
                }
                spans.push_back(span);
                open = false;
            }
            previous = outline;
        });
    }
    if (failed) return -1;
    tagRvlForms *split = nullptr, *remainder = nullptr;
    MillCutPolyline polyline;
    // Profile elements a replacement gave back to the pool: a later span that starts or ends at one
    // of them is skipped rather than followed into a recycled element.
    std::vector<tagRvlForms*> released;
    auto gone = [&](const tagRvlForms* f) {
        return std::find(released.begin(), released.end(), f) != released.end();
    };
    for (const Span& s : spans) {
        if (gone(s.start) || gone(s.end)) continue;
        tagRvlForms *from = s.start, *to = s.end;
        if (split != nullptr && from == split) {
            from = remainder;
            if (to == split)
                to = remainder;
            else
                split = nullptr;
        }
        if (TraceSpan(s.column, s.row, polyline)) {
            if (tagRvlForms* rest = ReplaceRvlSpan(from, to, polyline, tol, &released)) {
                split = s.start;
                remainder = rest;
            }
        }
        polyline.clear();
    }
    return Connected(rvl->forms, tol) ? 0 : -1;
}

} // namespace cutsolid::revolved

long slApplyMillCutRvl(tagRvls* rvl, const SLbass* stock, double pitch) {
    using namespace cutsolid::revolved;
    BassThreadPool::Instance().Wait();
    if (rvl == nullptr || rvl->forms == nullptr || stock == nullptr || !(pitch > 0)) return -1;
    // A damaged profile would send the cell walks past the grid without end: a coordinate that is not a
    // number, or an end point beyond what the start points span (each element ends where the next one
    // starts, the last on the first start or, left open along the axis, within the profile).
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if (!std::isfinite(f->start.x) || !std::isfinite(f->start.z) || !std::isfinite(f->end.x) ||
            !std::isfinite(f->end.z))
            return -1;
    double pzMin = 1e300, pzMax = -1e300, pxMin = 1e300, pxMax = -1e300;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next) {
        pzMin = std::min(pzMin, f->start.z);
        pzMax = std::max(pzMax, f->start.z);
        pxMin = std::min(pxMin, f->start.x);
        pxMax = std::max(pxMax, f->start.x);
    }
    const double tol = rvl->subGrid;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        if (f->end.z < pzMin - tol || f->end.z > pzMax + tol || f->end.x < pxMin - tol ||
            f->end.x > pxMax + tol)
            return -1;
    qxpos lo{}, hi{};
    slMinMaxBass(&lo, &hi, stock);
    const double zLow = std::min(lo.z, pzMin), zHigh = std::max(hi.z, pzMax);
    double rMax = std::max(std::fabs(pxMin), std::fabs(pxMax));
    for (const double x : {lo.x, hi.x})
        for (const double y : {lo.y, hi.y})
            rMax = std::max(rMax, std::hypot(x, y));
    if (!std::isfinite(zLow) || !std::isfinite(zHigh) || !std::isfinite(rMax)) return -1;
    // A grid beyond a quarter of a billion cells is not worth building for one profile.
    if ((zHigh - zLow) / pitch * (rMax / pitch) > 2.5e8) return -1;
    CGrid2DBTR grid(zLow, zHigh, rMax, pitch);
    grid.InputBass(stock, zLow, zHigh);
    if (grid.TraceOutline(rvl->forms->start.z, rvl->forms->start.x) != 0) return -1;
    return grid.ApplyProfile(rvl);
}

void slDebugInfoBassGrid2D(long, wchar_t* text, long) {
    if (text != nullptr) text[0] = L'\0';
}

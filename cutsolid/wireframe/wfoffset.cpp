// Offsets of closed contours: each element moved parallel to itself, consecutive offsets trimmed at their
// crossing or bridged by a corner arc (or a straight gap closure beyond 180 degrees), then the loops of a
// self-crossing raw offset cut away.
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <vector>

#include "cutsolid/wireframe/wfinternal.h"

namespace {

struct OffsetState {
    long side = 0;
    double distance = 0.0;
    tagWireframe* head = nullptr;
    qxpos curStart{}, curEnd{};
    qxpos prvStart{}, prvEnd{};
    qxpos corner{};
    long cornerDirection = 0;
    double radius = 0.0; // offset radius of the current arc
};

double Dist3(qxpos a, qxpos b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// CUR and CORNER of one source element; false when it has no offset.
bool OffsetElement(OffsetState& st, const tagWireframe* s) {
    if (s->kind == WF_LINE) {
        const double dx = s->v[3] - s->v[0], dy = s->v[4] - s->v[1], dz = s->v[5] - s->v[2];
        const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(len > 0.0)) return false; // no direction to offset along: fail rather than spread NaNs
        double ox = 0, oy = 0;
        if (st.side == 0) {
            ox = -dy * st.distance / len;
            oy = dx * st.distance / len;
        } else if (st.side == 1) {
            ox = dy * st.distance / len;
            oy = -dx * st.distance / len;
        }
        st.curStart = {s->v[0] + ox, s->v[1] + oy, s->v[2]};
        st.curEnd = {s->v[3] + ox, s->v[4] + oy, s->v[5]};
        st.corner = {s->v[0], s->v[1], s->v[2]};
        return true;
    }
    if (s->kind != WF_ARC) return false;
    double r = 0.0;
    const bool grows = (st.side == 0 && s->direction == WF_CW) || (st.side == 1 && s->direction == WF_CCW);
    const bool shrinks = (st.side == 0 && s->direction == WF_CCW) || (st.side == 1 && s->direction == WF_CW);
    if (grows) r = s->v[3] + st.distance;
    if (shrinks) r = s->v[3] - st.distance;
    if (r < 0.0) return false;
    st.radius = r;
    double v[6] = {s->v[0], s->v[1], s->v[2], r, s->v[4], s->v[5]};
    GetArcEndPoints(&st.curStart, &st.curEnd, v);
    GetArcEndPoints(&st.corner, nullptr, s->v);
    return true;
}

// Replaces the arc element's geometry by the arc about its centre from p to q.
bool RebuildArc(tagWireframe* e, qxpos p, qxpos q) {
    tagWireframe* arc = slBuildWireFrameArcFrom3P(e->v[0], e->v[1], p.x, p.y, q.x, q.y, e->direction);
    if (!arc) {
        qxpos c{e->v[0], e->v[1], 0.0};
        arc = slBuildWireFrameArc(&c, e->v[3], WfAngleDeg(p.x - e->v[0], p.y - e->v[1]),
                                  WfAngleDeg(q.x - e->v[0], q.y - e->v[1]));
        if (!arc) return false;
        arc->direction = e->direction;
    }
    tagWireframe* next = e->next;
    const qxpos normal = e->normal;
    const int32_t dxfColor = e->dxfColor;
    *e = *arc;
    e->next = next;
    e->normal = normal;
    e->dxfColor = dxfColor;
    slDestroyWireFrame(arc);
    return true;
}

void LinkBehind(tagWireframe* prev, tagWireframe* e) {
    e->next = prev->next;
    prev->next = e;
}

bool BridgeCorner(OffsetState& st, tagWireframe* prev, tagWireframe* nu) {
    if (Dist3(st.prvEnd, st.curStart) <= 1e-7) return true;
    const double m = WfAngleDeg(st.prvEnd.x - st.corner.x, st.prvEnd.y - st.corner.y);
    const double o = WfAngleDeg(st.curStart.x - st.corner.x, st.curStart.y - st.corner.y);
    double sweep = st.cornerDirection == WF_CCW ? o - m : m - o;
    if (sweep < 0.0) sweep += 360.0;
    if (sweep > 180.0) {
        if (prev->kind == WF_LINE) {
            prev->v[3] = st.curStart.x;
            prev->v[4] = st.curStart.y;
            prev->v[5] = st.curStart.z;
        } else if (nu->kind == WF_LINE) {
            nu->v[0] = st.prvEnd.x;
            nu->v[1] = st.prvEnd.y;
            nu->v[2] = st.prvEnd.z;
        } else {
            tagWireframe* line = slBuildWireFrameLine(&st.prvEnd, &st.curStart);
            if (!line) return false;
            LinkBehind(prev, line);
        }
        return true;
    }
    tagWireframe* arc = slBuildWireFrameArc(&st.corner, st.distance, m, o);
    if (!arc) return false;
    arc->direction = int32_t(st.cornerDirection);
    LinkBehind(prev, arc);
    return true;
}

// The crossing at which PREV and NEW are joined when they cross twice: the one reached first from the
// start of NEW's offset. Along a line that is the nearer one; along an arc it is the one at the smaller
// sweep from that start in the arc's own direction (the unsigned angle misleads once the arc bends back
// over the line, as the inside offset of a half disc does).
int PickJoinCrossing(const OffsetState& st, const tagWireframe* prev, const tagWireframe* nu,
                     const SLg2sol* sol) {
    if (sol->n == 1) return 0;
    if (prev->kind == WF_ARC && nu->kind == WF_LINE) {
        const double d0 = std::hypot(sol->x[0] - st.curStart.x, sol->y[0] - st.curStart.y);
        const double d1 = std::hypot(sol->x[1] - st.curStart.x, sol->y[1] - st.curStart.y);
        return d0 < d1 ? 0 : 1;
    }
    const double cx = nu->v[0], cy = nu->v[1];
    const double from = WfAngleDeg(st.curStart.x - cx, st.curStart.y - cy);
    double sweep[2];
    for (int i = 0; i < 2; ++i) {
        const double to = WfAngleDeg(sol->x[i] - cx, sol->y[i] - cy);
        double a = nu->direction == WF_CW ? from - to : to - from;
        if (nu->direction != WF_CW && nu->direction != WF_CCW)
            a = std::fabs(a) > 180.0 ? 360.0 - std::fabs(a) : std::fabs(a);
        if (a < 0.0) a += 360.0;
        if (a > 360.0 - 1e-9) a -= 360.0; // a crossing at the start itself, rounded past it
        sweep[i] = a;
    }
    return sweep[1] < sweep[0] ? 1 : 0;
}

bool JoinElements(OffsetState& st, tagWireframe* prev, tagWireframe* nu) {
    st.cornerDirection = st.side == 0 ? WF_CW : WF_CCW;
    const SLg2sol* sol = slJudgeCross(prev, nu);
    if (!sol) return false;
    if (prev->kind == WF_LINE && nu->kind == WF_LINE) {
        if (sol->n == 0) return BridgeCorner(st, prev, nu);
        if (sol->n == 1) {
            prev->v[3] = nu->v[0] = sol->x[0];
            prev->v[4] = nu->v[1] = sol->y[0];
            prev->v[5] = nu->v[2] = 0.0;
        }
        return true;
    }
    if (sol->n == 0) return BridgeCorner(st, prev, nu);
    if (sol->n > 2 || Dist3(st.prvEnd, st.curStart) <= 1e-10) return true;
    const int k = PickJoinCrossing(st, prev, nu, sol);
    const qxpos x{sol->x[k], sol->y[k], 0.0};
    if (prev->kind == WF_LINE) {
        prev->v[3] = x.x;
        prev->v[4] = x.y;
        prev->v[5] = 0.0;
    } else if (!RebuildArc(prev, st.prvStart, x)) {
        return false;
    }
    if (nu->kind == WF_LINE) {
        nu->v[0] = x.x;
        nu->v[1] = x.y;
        nu->v[2] = 0.0;
    } else if (!RebuildArc(nu, x, st.curEnd)) {
        return false;
    }
    return true;
}

// Cuts away the loops of a self-crossing offset (elements numbered in list order).
tagWireframe* RemoveOffsetLoops(tagWireframe* contour) {
    std::vector<tagWireframe*> el;
    for (tagWireframe* e = contour; e; e = e->next)
        el.push_back(e);
    const size_t n = el.size();
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    auto fail = [&]() { return slDestroyWireFrame(head); };
    auto add = [&](tagWireframe* w, qxpos p1, qxpos p2) {
        tagWireframe* piece = slBuildChangeEdgeWireFrame(w, &p1, &p2);
        if (!piece) return false;
        (tail ? tail->next : head) = piece;
        tail = piece;
        return true;
    };
    auto same = [](qxpos a, qxpos b) { return std::fabs(a.x - b.x) <= 1e-7 && std::fabs(a.y - b.y) <= 1e-7; };
    bool hasLoop = false;
    size_t loopH = 0, loopE = 0;
    qxpos loopX{}, latest{};
    size_t resume = 0;
    qxpos resumeAt{};
    for (size_t m = 1; m <= n; ++m) {
        tagWireframe* w = el[m - 1];
        bool crossedOnce = false;
        for (size_t j = m + 2; j <= n; ++j) {
            if (m == 1 && j == n) continue;
            const SLg2sol* sol = slJudgeCross(w, el[j - 1]);
            if (!sol) return fail();
            const bool insideCrossingOut = hasLoop && loopH < m && m < loopE && j > loopE;
            if (sol->n == 2) {
                if (!insideCrossingOut) return fail();
                continue;
            }
            if (sol->n != 1) continue;
            const qxpos y{sol->x[0], sol->y[0], 0.0};
            if (!hasLoop) {
                hasLoop = true;
                loopH = m;
                loopE = j;
                loopX = y;
            } else if (insideCrossingOut) {
                continue;
            } else if (m == loopH && j > loopE) {
                if (!same(y, loopX)) return fail();
                loopE = j;
            } else if (m >= loopE) {
                loopH = m;
                loopE = j;
                loopX = y;
            } else if (loopH < m && m < loopE && j <= loopE) {
                if (!same(y, latest)) return fail();
                continue;
            }
            latest = y;
            crossedOnce = true;
        }
        qxpos ws, we;
        WfEndPoints(w, &ws, &we);
        if (m < resume) continue;
        if (m == resume) {
            const bool moved =
                std::fabs(latest.x - resumeAt.x) > 1e-7 || std::fabs(latest.y - resumeAt.y) > 1e-7;
            if (!add(w, resumeAt, moved ? latest : we)) return fail();
            resume = loopE;
            resumeAt = latest;
        } else if (crossedOnce) {
            if (!add(w, ws, loopX)) return fail();
            resume = loopE;
            resumeAt = loopX;
        } else if (!add(w, ws, we)) {
            return fail();
        }
    }
    return head;
}

// The offset arc from CUR's start to its end. Both ends are rounded to the 1e-11 grid, which can put
// them up to 1.4e-11 apart in radius; the arc is then made from the offset radius and the source
// angles, so that rounding never fails an offset.
tagWireframe* BuildOffsetArc(const OffsetState& st, const tagWireframe* s) {
    tagWireframe* arc = slBuildWireFrameArcFrom3P(s->v[0], s->v[1], st.curStart.x, st.curStart.y, st.curEnd.x,
                                                  st.curEnd.y, s->direction);
    if (arc) return arc;
    qxpos c{s->v[0], s->v[1], 0.0};
    arc = slBuildWireFrameArc(&c, st.radius, s->v[4], s->v[5]);
    if (arc) arc->direction = s->direction;
    return arc;
}

} // namespace

tagWireframe* slMakeEasyOffsetList(long side, double distance, tagWireframe* contour) {
    if (!contour || (side != 0 && side != 1)) return nullptr;
    OffsetState st;
    st.side = side;
    st.distance = distance;
    tagWireframe* prev = nullptr;
    auto fail = [&]() { return slDestroyWireFrame(st.head); };
    for (const tagWireframe* s = contour; s; s = s->next) {
        if (!OffsetElement(st, s)) return fail();
        tagWireframe* nu =
            s->kind == WF_LINE ? slBuildWireFrameLine(&st.curStart, &st.curEnd) : BuildOffsetArc(st, s);
        if (!nu) return fail();
        if (!st.head) {
            st.head = nu;
        } else {
            if (!JoinElements(st, prev, nu)) {
                slDestroyWireFrame(nu);
                return fail();
            }
            WfLast(st.head)->next = nu;
        }
        prev = nu;
        WfEndPoints(nu, &st.prvStart, &st.prvEnd);
    }
    // Close the contour: the last element is joined to the first.
    WfEndPoints(contour, &st.corner, nullptr);
    WfEndPoints(st.head, &st.curStart, &st.curEnd);
    if (!JoinElements(st, WfLast(st.head), st.head)) return fail();
    return st.head;
}

tagWireframe* slMakeOneSideOffsetLine(tagWireframe* contour, long side, double distance, double tolerance) {
    if (!contour) return nullptr;
    tagWireframe* raw = slMakeEasyOffsetList(side, distance, contour);
    if (!raw) return nullptr;
    raw = slDeleteZeroWireFrame(raw, tolerance);
    if (!raw) return nullptr;
    tagWireframe* result = RemoveOffsetLoops(raw);
    slDestroyWireFrame(raw);
    return result;
}

namespace {

// Puts the offset into the result list as a clockwise chain beginning at the offset's first start.
long FinishSide(tagWireframe* offset, tagWireframe* result, double tolerance) {
    qxpos begin;
    WfEndPoints(offset, &begin, nullptr);
    const long rc = slCopyWireFrame(offset, result);
    slDestroyWireFrame(offset);
    if (rc != 0) return -1;
    if (slMakeWireframeOnLineList(result, 0, tolerance) != 0) return -1;
    if (slChangRotOneLineWireFrame(result, WF_CW) != 0) return -1;
    if (slSetWirefarmeBegin(result, begin) != 0) return -1;
    return 0;
}

} // namespace

long slMakeOffsetLine(tagWireframe* contour, tagWireframe* side0, double distance0, tagWireframe* side1,
                      double distance1, double tolerance) {
    if (!contour || !side0 || !side1) return -1;
    tagWireframe* offset = slMakeOneSideOffsetLine(contour, 0, distance0, tolerance);
    if (!offset) return -10;
    if (FinishSide(offset, side0, tolerance) != 0) return -1;
    offset = slMakeOneSideOffsetLine(contour, 1, distance1, tolerance);
    if (!offset) return -11;
    if (FinishSide(offset, side1, tolerance) != 0) return -1;
    return 0;
}

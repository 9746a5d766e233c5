// Contours: chaining a loose set of elements into one closed chain through an end-point index on a grid,
// turning sense of a closed chain by summing the turns at its joints, reversal, start point and closing.
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slutil.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace {

constexpr long kKeyLength = 128;
constexpr double kPi = 3.14159265358979323846;

// False when v / step has no 64-bit cell (not a number, infinite, or beyond the integer range: a
// drawing's coordinate can be any number, the step zero).
bool GridIndex(double v, double step, long long& index) {
    const double q = v / step;
    if (!(std::fabs(q) < 9.0e18)) return false;
    const double f = std::floor(q);
    index = static_cast<long long>(q - f >= 0.5 ? std::ceil(q) : f);
    return true;
}

void MakeKey(long long ix, long long iy, wchar_t* key) {
    char text[kKeyLength];
    std::snprintf(text, sizeof text, "%lldY%lld", ix, iy);
    int i = 0;
    for (; text[i] && i < kKeyLength - 1; ++i)
        key[i] = wchar_t(text[i]);
    key[i] = 0;
}

struct EndIndex {
    tagHash* hash = nullptr;
    double step = 0.0;

    ~EndIndex() { slDestroyHash(hash); }

    // Up to three entries under the key of the cell (ix, iy); a missing entry repeats the one before.
    int Lookup(long long ix, long long iy, tagWireframe* found[3]) const {
        wchar_t key[kKeyLength];
        MakeKey(ix, iy, key);
        long long value = 0;
        found[0] = found[1] = found[2] = nullptr;
        if (slQueryHash(hash, key, &value) < 0) return 0;
        found[0] = found[1] = found[2] = reinterpret_cast<tagWireframe*>(value);
        if (slQueryNextHash(hash, key, &value) < 0) return 1;
        found[1] = found[2] = reinterpret_cast<tagWireframe*>(value);
        if (slQueryNextHash(hash, key, &value) < 0) return 2;
        found[2] = reinterpret_cast<tagWireframe*>(value);
        return 3;
    }

    long Enter(qxpos p, tagWireframe* e) {
        long long ix = 0, iy = 0;
        if (!GridIndex(p.x, step, ix) || !GridIndex(p.y, step, iy)) return -1;
        wchar_t key[kKeyLength];
        MakeKey(ix, iy, key);
        long long value = static_cast<long long>(reinterpret_cast<intptr_t>(e));
        return slEntryHash(hash, key, &value);
    }
};

bool Near(qxpos a, qxpos b, double s) {
    return std::fabs(a.x - b.x) < s && std::fabs(a.y - b.y) < s;
}

// Turns the element so that it ends at p; false when neither end lies there.
bool OrientTowards(tagWireframe* e, qxpos p, double s) {
    qxpos start, end;
    WfEndPoints(e, &start, &end);
    if (Near(end, p, s)) return true;
    if (!Near(start, p, s)) return false;
    slChangeWireframeDirction(e);
    return true;
}

// The element that continues the chain at p, coming from c; null when there is none or p branches.
tagWireframe* NextAt(const EndIndex& index, qxpos p, tagWireframe* c) {
    long long ix = 0, iy = 0;
    if (!GridIndex(p.x, index.step, ix) || !GridIndex(p.y, index.step, iy)) return nullptr;
    tagWireframe* e[3];
    index.Lookup(ix, iy, e);
    if (e[0] == e[1] && e[1] == e[2]) {
        const long long cells[4][2] = {{ix + 1, iy}, {ix - 1, iy}, {ix, iy + 1}, {ix, iy - 1}};
        for (const auto& cell : cells) {
            tagWireframe* n[3];
            if (index.Lookup(cell[0], cell[1], n) != 1) continue;
            qxpos s, t;
            WfEndPoints(n[0], &s, &t);
            if (Near(s, p, index.step) || Near(t, p, index.step)) return n[0];
        }
        return nullptr;
    }
    if (e[0] != e[1] && e[2] != e[0] && e[2] != e[1]) return nullptr;
    if (c != e[1]) return e[1];
    if (c != e[0]) return e[0];
    return nullptr;
}

enum class WalkResult { Done, Failed, NoMemory };

// Walks backwards from s through the index; the chain runs in the direction of s. The walk is bounded
// by the number of selected elements, so ends that lead back to an element other than s cannot loop.
WalkResult Walk(const EndIndex& index, tagWireframe* s, long selected, tagWireframe*& chain) {
    chain = WfNewElementCopy(s);
    if (!chain) return WalkResult::NoMemory;
    tagWireframe* sCopy = chain;
    qxpos p;
    WfEndPoints(chain, &p, nullptr);
    tagWireframe* c = s;
    for (long steps = 0;; ++steps) {
        if (steps >= selected) return WalkResult::Failed;
        tagWireframe* n = NextAt(index, p, c);
        if (!n) return WalkResult::Failed;
        if (n == s) {
            if (!OrientTowards(sCopy, p, index.step)) return WalkResult::Failed;
            break;
        }
        tagWireframe* copy = WfNewElementCopy(n);
        if (!copy) return WalkResult::NoMemory;
        copy->next = chain;
        chain = copy;
        if (!OrientTowards(copy, p, index.step)) return WalkResult::Failed;
        c = n;
        WfEndPoints(copy, &p, nullptr);
    }
    // Start the chain at its first line: the elements before it move behind the last one.
    if (chain->kind != WF_LINE) {
        tagWireframe* prev = chain;
        while (prev->next && prev->next->kind != WF_LINE)
            prev = prev->next;
        if (prev->next) {
            tagWireframe* line = prev->next;
            prev->next = nullptr;
            WfLast(line)->next = chain;
            chain = line;
        }
    }
    return WalkResult::Done;
}

// Makes each element start where the one before it ends.
void CloseJoints(tagWireframe* chain) {
    for (tagWireframe* e = chain; e; e = e->next) {
        tagWireframe* f = e->next ? e->next : chain;
        qxpos end;
        WfEndPoints(e, nullptr, &end);
        if (f->kind == WF_LINE) {
            f->v[0] = end.x;
            f->v[1] = end.y;
            f->v[2] = end.z;
        } else if (f->kind == WF_ARC) {
            const double d = std::hypot(end.x - f->v[0], end.y - f->v[1]);
            if (d >= f->v[3] + 1e-4) {
                // The end angle stays: the end point moves out radially with the new radius, and the
                // next joint moves its successor's start onto it.
                f->v[3] = d;
                double a = std::atan2(end.y - f->v[1], end.x - f->v[0]) * kWfRadToDeg;
                if (a <= 0.0) a += 360.0;
                f->v[4] = a;
            }
        }
    }
}

double IntoPiRange(double a) {
    if (a > kPi) return a - 2.0 * kPi;
    if (a < -kPi) return a + 2.0 * kPi;
    return a;
}

} // namespace

long slMakeWireframeOnLineList(tagWireframe* list, long minLayer, double gridStep) {
    if (!list) return -1;
    long selected = 0, circles = 0, others = 0;
    for (tagWireframe* e = list; e; e = e->next) {
        if (e->layer < minLayer) continue;
        ++selected;
        (e->kind == WF_CIRCLE ? circles : others)++;
    }
    if (list->next && (circles > 1 || (circles == 1 && others > 0))) return -1;
    if (!list->next && list->kind == WF_CIRCLE && list->layer >= minLayer) return 0;

    EndIndex index;
    index.step = gridStep;
    index.hash = slCreateHash();
    if (!index.hash) return -6;
    if (selected > 0 && slBuildHash(index.hash, 0, kKeyLength, 10 * selected, slMakeHashText) != 0) return -6;
    for (tagWireframe* e = list; e; e = e->next) {
        if (e->layer < minLayer) continue;
        qxpos s, t;
        WfEndPoints(e, &s, &t);
        if (index.Enter(s, e) < 0 || index.Enter(t, e) < 0) return -1200;
    }
    tagWireframe* chain = nullptr;
    bool found = false;
    for (tagWireframe* s = list; s && !found; s = s->next) {
        if (s->layer < minLayer) continue;
        const WalkResult r = Walk(index, s, selected, chain);
        if (r == WalkResult::Done) {
            found = true;
            break;
        }
        chain = slDestroyWireFrame(chain);
        if (r == WalkResult::NoMemory) return -6;
    }
    if (!found) return -1200;
    long count = 0;
    for (tagWireframe* e = chain; e; e = e->next)
        ++count;
    if (count != selected) {
        slDestroyWireFrame(chain);
        return -1200;
    }
    CloseJoints(chain);
    WfAdoptList(list, chain);
    return 0;
}

long slCheckRotOneLineWireFrame(tagWireframe* list) {
    if (!list) return -1;
    const double tol = slG2GetTolerance();
    double sum = 0.0;
    for (tagWireframe* e = list; e; e = e->next) {
        tagWireframe* f = e->next ? e->next : list;
        qxpos eStart, eEnd, fStart, fEnd;
        WfEndPoints(e, &eStart, &eEnd);
        WfEndPoints(f, &fStart, &fEnd);
        if (WfDist2(eEnd, fStart) > tol) return -1;
        double d1x = 0, d1y = 0, d2x = 0, d2y = 0;
        if (e->kind == WF_LINE) {
            d1x = eEnd.x - eStart.x;
            d1y = eEnd.y - eStart.y;
        } else if (e->kind == WF_ARC) {
            const qxpos m = ArcMiddlePoint(e);
            d1x = eEnd.x - m.x;
            d1y = eEnd.y - m.y;
        }
        qxpos fMid{0, 0, 0};
        if (f->kind == WF_LINE) {
            d2x = fEnd.x - fStart.x;
            d2y = fEnd.y - fStart.y;
        } else if (f->kind == WF_ARC) {
            fMid = ArcMiddlePoint(f);
            d2x = fMid.x - fStart.x;
            d2y = fMid.y - fStart.y;
        }
        sum += IntoPiRange(std::atan2(d2y, d2x) - std::atan2(d1y, d1x));
        if (f->kind == WF_ARC)
            sum += IntoPiRange(std::atan2(fEnd.y - fMid.y, fEnd.x - fMid.x) - std::atan2(d2y, d2x));
    }
    if (std::fabs(std::fabs(sum) - 2.0 * kPi) < 0.01) return sum >= 0.0 ? WF_CCW : WF_CW;
    const tagWireframe* largest = nullptr;
    for (tagWireframe* e = list; e; e = e->next)
        if (e->kind == WF_ARC && (!largest || e->v[3] > largest->v[3])) largest = e;
    return largest ? largest->direction : -1;
}

long slChangRotOneLineWireFrame(tagWireframe* list, long sense) {
    const long current = slCheckRotOneLineWireFrame(list);
    if (current < 0) return -1;
    if (current == sense) return 0;
    tagWireframe* reversed = nullptr;
    for (tagWireframe* e = list; e; e = e->next) {
        slChangeWireframeDirction(e);
        tagWireframe* copy = WfNewElementCopy(e);
        if (!copy) {
            // A half-reversed chain is broken at two joints: turn the elements done so far back.
            for (tagWireframe* d = list; d != e->next; d = d->next)
                slChangeWireframeDirction(d);
            slDestroyWireFrame(reversed);
            return -1;
        }
        copy->next = reversed;
        reversed = copy;
    }
    WfTruncateAfterFirst(list);
    const qxpos normal = list->normal;
    const int32_t dxfColor = list->dxfColor;
    *list = *reversed;
    list->normal = normal;
    list->dxfColor = dxfColor;
    std::free(reversed);
    return 0;
}

long slSetWirefarmeBegin(tagWireframe* list, qxpos point) {
    if (slCheckRotOneLineWireFrame(list) < 0) return -1;
    const double tol = slG2GetTolerance();
    std::vector<tagWireframe*> elements;
    for (tagWireframe* e = list; e; e = e->next)
        elements.push_back(e);
    size_t first = elements.size();
    for (size_t i = 0; i < elements.size(); ++i) {
        qxpos s;
        WfEndPoints(elements[i], &s, nullptr);
        if (WfDist2(s, point) <= tol) {
            first = i;
            break;
        }
    }
    if (first == elements.size()) return -1;
    qxpos begin;
    WfEndPoints(elements[first], &begin, nullptr);
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    for (size_t k = 0; k < elements.size(); ++k) {
        const tagWireframe* e = elements[(first + k) % elements.size()];
        tagWireframe* copy = WfNewElementCopy(e);
        if (!copy) {
            slDestroyWireFrame(head);
            return -1;
        }
        (tail ? tail->next : head) = copy;
        tail = copy;
        qxpos end;
        WfEndPoints(e, nullptr, &end);
        if (WfDist2(end, begin) <= tol) break;
    }
    WfAdoptList(list, head);
    return 0;
}

long slOpenWfToCloseWf(tagWireframe* list) {
    if (!list) return 0;
    tagWireframe* last = WfLast(list);
    qxpos start, end;
    WfEndPoints(list, &start, nullptr);
    WfEndPoints(last, nullptr, &end);
    if (WfDist2(start, end) <= slG2GetTolerance()) return 0;
    tagWireframe* line = slBuildWireFrameLine(&end, &start);
    if (!line) return -6;
    last->next = line;
    return 1;
}

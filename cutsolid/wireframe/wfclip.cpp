// Clipping a closed contour at a coordinate axis: scan the elements against the axis, keep the parts on
// the positive side, close the profile along the axis between the outermost crossings and chain it again.
#include "cutsolid/slwireframe.h"

#include <cmath>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace {

constexpr size_t kTableSize = 200;

struct ClipEntry {
    tagWireframe* element = nullptr;
    tagWireframe* piece[2] = {nullptr, nullptr};
    int count = 0;
    long mode = 0;
    int state = 0; // 3 cut by the axis, 4 beyond it
    int mark = 0;  // 5 largest, 6 smallest, 7 both
    double px[2] = {0, 0};
    double py[2] = {0, 0};
};

struct ClipTable {
    std::vector<ClipEntry> entries;
    ~ClipTable() {
        for (ClipEntry& e : entries) {
            slDestroyWireFrame(e.piece[0]);
            slDestroyWireFrame(e.piece[1]);
        }
    }
};

struct Axis {
    long mode;
    double Side(double x, double y) const { return mode == 100 ? x : y; }
    double Along(double x, double y) const { return mode == 100 ? y : x; }
};

double Snap(double v) {
    return double(float(std::fabs(v) < 1e-10 ? 0.0 : v));
}

// Line: false when the element needs no entry.
bool ScanLine(const Axis& axis, const SLg2line& axisLine, tagWireframe* e, ClipEntry& entry) {
    const double s = axis.Side(e->v[0], e->v[1]), t = axis.Side(e->v[3], e->v[4]);
    if (s >= 0.0 && t >= 0.0) return false;
    entry.element = e;
    entry.mode = axis.mode;
    if (s <= 0.0 && t <= 0.0) {
        entry.state = 4;
        if (s == 0.0 || t == 0.0) {
            const int k = s == 0.0 ? 0 : 3;
            entry.count = 1;
            entry.px[0] = double(float(e->v[k]));
            entry.py[0] = double(float(e->v[k + 1]));
        }
        return true;
    }
    entry.state = 3;
    SLg2lseg seg{};
    slG2BuildLSeg2Vrtx(&seg, e->v[0], e->v[1], e->v[3], e->v[4]);
    SLg2sol sol{};
    slG2SolLineXLSeg(&axisLine, &seg, &sol, 100);
    entry.count = sol.n > 0 ? 1 : 0;
    if (entry.count == 0) return true;
    const double x = Snap(sol.x[0]), y = Snap(sol.y[0]);
    entry.px[0] = x;
    entry.py[0] = y;
    entry.piece[0] = t > s ? slBuildWireFrameLine1(x, y, 0.0, e->v[3], e->v[4], e->v[5])
                           : slBuildWireFrameLine1(e->v[0], e->v[1], e->v[2], x, y, 0.0);
    return true;
}

tagWireframe* ArcPiece(const tagWireframe* e, double x1, double y1, double x2, double y2) {
    return slBuildWireFrameArcFrom3P(e->v[0], e->v[1], x1, y1, x2, y2, e->direction);
}

bool ChordsCross(qxpos a, double px, double py, qxpos b, double qx, double qy) {
    SLg2lseg s1{}, s2{};
    slG2BuildLSeg2Vrtx(&s1, a.x, a.y, px, py);
    slG2BuildLSeg2Vrtx(&s2, b.x, b.y, qx, qy);
    SLg2sol sol{};
    slG2SolLSegXLSeg(&s1, &s2, &sol, 101);
    return sol.code == 0 && sol.n > 0;
}

// Arc: 0 no entry, 1 entry made, -1 the clip fails.
int ScanArc(const Axis& axis, const SLg2line& axisLine, tagWireframe* e, ClipEntry& entry) {
    qxpos a, b;
    GetArcEndPoints(&a, &b, e->v);
    SLg2arc arc{};
    slG2BuildArc1Cntr2Vrtx(&arc, e->v[0], e->v[1], a.x, a.y, b.x, b.y, e->direction == WF_CW ? 1 : 0);
    SLg2sol sol{};
    slG2SolArcXLine(&arc, &axisLine, &sol, 101);
    const int n = sol.n;
    const double s = axis.Side(a.x, a.y), t = axis.Side(b.x, b.y);
    const qxpos mid = ArcMiddlePoint(e);
    const bool bothOnAxis = std::fabs(s) < 1e-10 && std::fabs(t) < 1e-10;
    const bool middlePositive = axis.Side(mid.x, mid.y) >= 0.0;
    if (s >= 0.0 && t >= 0.0 && (n < 2 || (bothOnAxis && middlePositive))) return 0;
    entry.element = e;
    entry.mode = axis.mode;
    entry.count = n;
    for (int i = 0; i < n && i < 2; ++i) {
        entry.px[i] = sol.x[i];
        entry.py[i] = sol.y[i];
    }
    if (s <= 0.0 && t <= 0.0 && (n <= 1 || (bothOnAxis && !middlePositive))) {
        entry.state = 4;
        return 1;
    }
    entry.state = 3;
    if (n == 1) {
        entry.piece[0] =
            t > s ? ArcPiece(e, sol.x[0], sol.y[0], b.x, b.y) : ArcPiece(e, a.x, a.y, sol.x[0], sol.y[0]);
        return entry.piece[0] ? 1 : -1;
    }
    if (n != 2) return -1;
    int p = 0;
    if (ChordsCross(a, sol.x[0], sol.y[0], b, sol.x[1], sol.y[1])) {
        if (ChordsCross(a, sol.x[1], sol.y[1], b, sol.x[0], sol.y[0])) return -1;
        p = 1;
    }
    const int q = 1 - p;
    if (s < 0.0 && t < 0.0) {
        // Both ends beyond the axis: the part between the two crossings is kept.
        entry.piece[0] = ArcPiece(e, sol.x[p], sol.y[p], sol.x[q], sol.y[q]);
        return entry.piece[0] ? 1 : -1;
    }
    entry.piece[0] = ArcPiece(e, a.x, a.y, sol.x[p], sol.y[p]);
    entry.piece[1] = ArcPiece(e, sol.x[q], sol.y[q], b.x, b.y);
    return entry.piece[0] && entry.piece[1] ? 1 : -1;
}

} // namespace

long slClipWirframe(tagWireframe* contour, long axisMode, long keepClosingLine, double gridStep) {
    if (!contour) return -1;
    tagWireframe* work = slCreateWireFrame();
    if (!work) return -1;
    struct Holder {
        tagWireframe* list;
        ~Holder() { slDestroyWireFrame(list); }
    } holder{work};
    long rc = slCopyWireFrame(contour, work);
    if (rc != 0) return rc;
    rc = slMakeWireframeOnLineList(work, 0, gridStep);
    if (rc != 0) return rc;

    const Axis axis{axisMode};
    SLg2line axisLine{};
    if (axisMode == 100)
        slG2BuildLine2Vrtx(&axisLine, 0.0, -1.0, 0.0, 1.0);
    else
        slG2BuildLine2Vrtx(&axisLine, -1.0, 0.0, 1.0, 0.0);

    ClipTable table;
    for (tagWireframe* e = work; e; e = e->next) {
        ClipEntry entry;
        int made = 0;
        if (e->kind == WF_LINE)
            made = ScanLine(axis, axisLine, e, entry) ? 1 : 0;
        else if (e->kind == WF_ARC)
            made = ScanArc(axis, axisLine, e, entry);
        if (made == 0) continue;
        if (table.entries.size() + 1 >= kTableSize) made = -1;
        table.entries.push_back(entry);
        if (made < 0) return -1;
    }
    if (table.entries.empty()) return 0;

    // Outermost crossings along the axis; the first entry found keeps a tie.
    ClipEntry* high = nullptr;
    ClipEntry* low = nullptr;
    double hx = 0, hy = 0, lx = 0, ly = 0;
    for (ClipEntry& entry : table.entries) {
        for (int i = 0; i < entry.count && i < 2; ++i) {
            const double along = axis.Along(entry.px[i], entry.py[i]);
            if (!high || along > axis.Along(hx, hy)) {
                high = &entry;
                hx = entry.px[i];
                hy = entry.py[i];
            }
            if (!low || along < axis.Along(lx, ly)) {
                low = &entry;
                lx = entry.px[i];
                ly = entry.py[i];
            }
        }
    }
    if (high && high == low) {
        high->mark = 7;
    } else if (high) {
        high->mark = 5;
        low->mark = 6;
    }

    // Rebuild: removed elements go, cut ones are replaced by their pieces.
    tagWireframe* head = nullptr;
    tagWireframe* tail = nullptr;
    auto append = [&](tagWireframe* e) {
        e->next = nullptr;
        (tail ? tail->next : head) = e;
        tail = e;
    };
    for (tagWireframe* e = work; e;) {
        tagWireframe* next = e->next;
        ClipEntry* entry = nullptr;
        for (ClipEntry& c : table.entries)
            if (c.element == e) entry = &c;
        if (!entry) {
            append(e);
        } else {
            if (entry->state != 4 && entry->mark != 0) {
                for (tagWireframe*& piece : entry->piece)
                    if (piece) {
                        append(piece);
                        piece = nullptr;
                    }
            }
            e->next = nullptr;
            slDestroyWireFrame(e);
        }
        e = next;
    }
    holder.list = head;
    if (!head || !high) return -1;
    tagWireframe* closing = slBuildWireFrameLine1(hx, hy, 0.0, lx, ly, 0.0);
    if (!closing) return -1;
    tail->next = closing;

    rc = slMakeWireframeOnLineList(head, 0, gridStep);
    if (rc != 0) return rc;
    rc = slChangRotOneLineWireFrame(head, WF_CCW);
    if (rc != 0) return rc;
    if (slSetWirefarmeBegin(head, qxpos{lx, ly, 0.0}) != 0) return -1;
    if (keepClosingLine == 0 && head->next) {
        tagWireframe* prev = head;
        while (prev->next->next)
            prev = prev->next;
        slDestroyWireFrame(prev->next);
        prev->next = nullptr;
    }
    holder.list = nullptr;
    WfAdoptList(contour, head);
    return long(table.entries.size());
}

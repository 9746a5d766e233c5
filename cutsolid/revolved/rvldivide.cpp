// Division of lines and arcs into profile elements, and the callback that appends the pieces.
#include "cutsolid/slrevolved.h"

#include <atomic>
#include <cmath>
#include <initializer_list>

#include "cutsolid/revolved/rvlinternal.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kTenthDegree = 0.0017453292519943296;
constexpr double kTiny = 1e-10;

// A setting of the turning set-up, read by whichever thread divides next.
std::atomic<uint8_t> gArcDivMode{0};

// The list the append callback fills; per thread, since the callback carries no context.
struct AppendTarget {
    tagRvlForms** head = nullptr;
    tagRvlForms* last = nullptr;
    bool dropped = false;
};
thread_local AppendTarget tAppend;

qxpos LineNormal(const qxpos& start, const qxpos& end) {
    const double dx = end.x - start.x;
    const double dz = end.z - start.z;
    const double len = std::sqrt(dx * dx + dz * dz);
    if (len < kTiny) return {dz, 0.0, -dx};
    return {dz / len, 0.0, -dx / len};
}

// Normal of an arc piece at angle theta: away from the centre for clockwise pieces (theta
// decreasing), towards it for counter-clockwise ones.
qxpos ArcNormal(int32_t kind, double theta) {
    const double s = kind == RVL_ARC_CW ? 1.0 : -1.0;
    return {s * std::sin(theta), 0.0, s * std::cos(theta)};
}

void DivideLine(qxpos start, qxpos end, int32_t color, int64_t attr, const tagRvlAux& aux, RvlPieceProc proc,
                int32_t count) {
    const qxpos n = LineNormal(start, end);
    const int32_t pieces = count > 1 ? count : 1;
    int32_t stop = 0;
    qxpos from = start;
    for (int32_t i = 1; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const qxpos to = i == pieces ? end
                                     : qxpos{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t,
                                             start.z + (end.z - start.z) * t};
        proc(from, to, n, n, color, attr, aux, RVL_LINE, qxpos{0, 0, 0}, 0.0, &stop);
        from = to;
    }
}

void DivideArc(int32_t kind, qxpos start, qxpos end, qxpos center, int32_t color, int64_t attr,
               const tagRvlAux& aux, RvlPieceProc proc, int32_t count) {
    const double r = std::hypot(start.x - center.x, start.z - center.z);
    const double ts = std::atan2(start.x - center.x, start.z - center.z);
    double te = std::atan2(end.x - center.x, end.z - center.z);
    const bool fullCircle = std::fabs(end.x - start.x) < kTiny && std::fabs(end.z - start.z) < kTiny;
    if (fullCircle)
        te = kind == RVL_ARC_CW ? ts - kTwoPi : ts + kTwoPi;
    else if (kind == RVL_ARC_CW && te > ts)
        te -= kTwoPi;
    else if (kind == RVL_ARC_CCW && te < ts)
        te += kTwoPi;
    if (count <= 0)
        count =
            static_cast<int32_t>(slGetArcDivCnt(std::hypot(end.x - center.x, end.z - center.z), 0.1, 2, 24));
    const double sweep = std::fabs(te - ts);
    double step = kTwoPi / count;
    long n = std::labs(static_cast<long>((te - ts) / step)) + 1;
    if (n < 4) {
        n = 4;
        step = sweep / 4;
    }
    const bool equalPieces = gArcDivMode.load(std::memory_order_relaxed) == 1;
    if (equalPieces) step = sweep / n;
    const double dir = kind == RVL_ARC_CW ? -1.0 : 1.0;

    auto pointAt = [&](double theta) {
        return qxpos{center.x + r * std::sin(theta), center.y, center.z + r * std::cos(theta)};
    };
    int32_t stop = 0;
    qxpos from = start;
    double a = ts;
    for (long i = 1;; ++i) {
        double next = ts + dir * step * i;
        // The last piece ends exactly at the end; a remainder under 0.1 degree joins it.
        const bool last = equalPieces ? i >= n : dir * (te - next) <= kTenthDegree;
        if (last) next = te;
        const qxpos to = last ? end : pointAt(next);
        proc(from, to, ArcNormal(kind, a), ArcNormal(kind, next), color, attr, aux, kind, center, r, &stop);
        if (last || stop == RVL_STOP_DIVISION) break;
        from = to;
        a = next;
    }
}

} // namespace

void slSetRvlArcDiv(uint8_t mode) {
    gArcDivMode.store(mode, std::memory_order_relaxed);
}

long slGetArcDivCnt(double radius, double minRadius, long lo, long hi) {
    if (minRadius <= kTiny) minRadius = 0.1;
    if (radius <= minRadius || radius - 0.01 <= 0.001) return lo;
    const double half = std::acos((radius - 0.01) / radius);
    // Bounded before the conversion: a radius so large that the chord angle rounds to zero (or one
    // that is not a number) would overflow it.
    const double q = kTwoPi / (2.0 * half);
    if (!(q >= static_cast<double>(lo))) return lo;
    if (q >= static_cast<double>(hi)) return hi;
    return static_cast<long>(q);
}

void slRvl2Lines(int32_t kind, qxpos start, qxpos end, qxpos center, int32_t color, int64_t attr,
                 tagRvlAux aux, RvlPieceProc proc, int32_t count) {
    if (proc == nullptr) return;
    // A coordinate that is not a number would never reach the end of an arc.
    for (const qxpos* p : {&start, &end, &center})
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return;
    if (kind == RVL_LINE)
        DivideLine(start, end, color, attr, aux, proc, count);
    else if (kind == RVL_ARC_CW || kind == RVL_ARC_CCW)
        DivideArc(kind, start, end, center, color, attr, aux, proc, count);
}

void slPutRvlForm(tagRvlForms** list, int32_t kind, qxpos start, qxpos end, qxpos center, int32_t color,
                  int64_t attr, tagRvlAux aux, int32_t count) {
    if (list == nullptr) return;
    cutsolid::revolved::SetRvlAppendTarget(list);
    slRvl2Lines(kind, start, end, center, color, attr, aux, cutsolid::revolved::AppendRvlPiece, count);
}

namespace cutsolid::revolved {

void SetRvlAppendTarget(tagRvlForms** list) {
    AppendTarget& t = tAppend;
    t.dropped = false;
    if (list == nullptr) {
        t = AppendTarget{};
        return;
    }
    const bool sameTail = t.head == list && *list != nullptr && t.last != nullptr && t.last->next == nullptr;
    t.head = list;
    if (sameTail) return;
    tagRvlForms* last = *list;
    while (last != nullptr && last->next != nullptr)
        last = last->next;
    t.last = last;
}

const tagRvlForms* RvlAppendLast() {
    return tAppend.last;
}

void ForgetRvlAppendLast() {
    tAppend.last = nullptr;
}

bool RvlAppendDropped() {
    return tAppend.dropped;
}

void AppendRvlPiece(qxpos start, qxpos end, qxpos startNormal, qxpos endNormal, int32_t color, int64_t attr,
                    tagRvlAux aux, int32_t kind, qxpos center, double radius, int32_t* /*stop*/) {
    AppendTarget& t = tAppend;
    if (t.head == nullptr) return;
    tagRvlForms* e = slGetRvlFormHeap();
    if (e == nullptr) {
        t.dropped = true;
        return;
    }
    e->next = nullptr;
    e->start = start;
    e->end = end;
    e->startNormal = startNormal;
    e->endNormal = endNormal;
    e->kind = kind;
    e->center = center;
    e->radius = radius;
    e->color = static_cast<int16_t>(color & 0xFFFF);
    e->state = static_cast<int16_t>(attr & 0xFFFF);
    e->attr = attr;
    e->aux = aux;
    e->auxRef = nullptr;
    e->id = 0;
    if (*t.head == nullptr) {
        *t.head = e;
    } else {
        if (t.last == nullptr)
            for (t.last = *t.head; t.last->next != nullptr;)
                t.last = t.last->next;
        t.last->next = e;
    }
    t.last = e;
}

} // namespace cutsolid::revolved

// Recording one drilling, tapping or boring move into the hole list, with the hole-making checks.

#include "toolform/qxlholelist.h"

#include "cutsolid/slgeometry.h"
#include "cutsolid/slsolver.h"
#include "toolform/cutting/HoleListInternal.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

long Quantise(double v) {
    return std::lround(v * 10000.0);
}

double ZeroTiny(double v, double eps) {
    return std::fabs(v) < eps ? 0.0 : v;
}

long GroupOf(const qxpos& d) {
    const bool x = d.x != 0, y = d.y != 0, z = d.z != 0;
    if (z && !x && !y) return d.z > 0 ? 0 : 1;
    if (x && !y && !z) return d.x > 0 ? 2 : 3;
    if (y && !x && !z) return d.y > 0 ? 4 : 5;
    return kHoleFreeGroup;
}

long BucketOf(const tagHoleGroup& g, long group, const qxpos& start) {
    if (group == kHoleFreeGroup) return 0;
    const double world[3] = {start.x, start.y, start.z};
    int axes[2];
    HoleGridAxes(group, axes);
    long ij[2];
    for (int k = 0; k < 2; ++k) {
        const double t = std::fabs(g.cell[k]) < 1e-10 ? 0.0 : (world[axes[k]] - g.origin[k]) / g.cell[k];
        // Truncated towards zero; a far negative value lands outside and falls back to bucket 0.
        const double v = t + 0.5;
        ij[k] = std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<long>(v) : -1;
        ij[k] = std::min(ij[k], g.n - 1);
    }
    const long bucket = g.n * ij[0] + ij[1];
    return bucket < 0 || bucket >= g.count ? 0 : bucket;
}

// The buckets a hole that the move continues can lie in: the start point's own first, then those of
// the points up to the matching distance (0.05) away along the grid axes, so that a hole beside a
// bucket border is found from either side of it. The count.
int CandidateBuckets(const tagHoleGroup& g, long group, const qxpos& start, long out[9]) {
    out[0] = BucketOf(g, group, start);
    if (group == kHoleFreeGroup) return 1;
    int axes[2];
    HoleGridAxes(group, axes);
    int n = 1;
    for (double du : {-0.05, 0.0, 0.05})
        for (double dv : {-0.05, 0.0, 0.05}) {
            double p[3] = {start.x, start.y, start.z};
            p[axes[0]] += du;
            p[axes[1]] += dv;
            const long b = BucketOf(g, group, {p[0], p[1], p[2]});
            if (std::find(out, out + n, b) == out + n) out[n++] = b;
        }
    return n;
}

bool Matches(const tagHole& h, long group, const tagHolePos& p, const tagHoleDir* own) {
    if (h.group != group) return false;
    if (group == kHoleFreeGroup &&
        (h.freeDir->dir.tilt != own->tilt || h.freeDir->dir.azimuth != own->azimuth))
        return false;
    const tagHolePos& q = group == kHoleFreeGroup ? h.freeDir->pos : *h.pos;
    return std::labs(q.x - p.x) <= 500 && std::labs(q.y - p.y) <= 500 && q.zlow <= p.zhigh &&
           p.zlow <= q.zhigh;
}

double DrillDepth(const tagHoleProcess& s) {
    return s.depthB + (s.tool && s.tool->type == kToolDrill ? s.tool->edgelength : 0.0);
}

bool HoleHasTool(const tagHole& h, long number) {
    for (const tagHoleProcess* s = h.process; s; s = s->next)
        if (s->toolNumber == number) return true;
    return false;
}

// Step 10: the tool's required preceding tools.
unsigned long CheckPreceding(const tagHole& h, const tagToolList& tool, const tagHoleProcess* before) {
    const HoleToolValues v = GetHoleToolValues(tool);
    long named[3];
    int count = 0;
    for (long t : v.preceding) {
        if (t < 1) break;
        named[count++] = t;
    }
    if (count == 0) return tool.type == kToolTap && h.process && !h.process->next ? kHoleTapFirst : 0;
    bool ok = false;
    switch (v.precedingMode) {
    case 1:
        ok = std::any_of(named, named + count, [&](long t) { return HoleHasTool(h, t); });
        break;
    case 2:
        ok = std::all_of(named, named + count, [&](long t) { return HoleHasTool(h, t); });
        break;
    default:
        ok = before && std::find(named, named + count, before->toolNumber) != named + count;
        break;
    }
    return ok ? 0 : kHoleMissingPreceding;
}

// Step 12: back boring needs an ordinary hole to reach through.
unsigned long CheckBackBore(const tagHole& h, const tagHoleProcess& step, const tagToolList& tool,
                            double clearance) {
    const tagHoleProcess* earlier = nullptr;
    double best = 0;
    for (const tagHoleProcess* s = h.process; s; s = s->next) {
        if (s == &step || s->backBore) continue;
        const double depth = DrillDepth(*s);
        if (!earlier || depth < best - 1e-10 || std::fabs(depth - best) <= 1e-10) {
            earlier = s;
            best = depth;
        }
    }
    if (!earlier) return kHoleBackBoreAlone;
    if (tool.type != kToolBackBore) return 0;
    unsigned long flags = 0;
    const double r = earlier->tool ? earlier->tool->diameter / 2.0 : 0.0;
    const double D = tool.diameter, l = clearance;
    if (r - (tool.shankdia / 2.0 + l) < 1e-10) flags |= kHoleBackBoreFit;
    if (r - (D / 2.0 - l) < 1e-10) flags |= kHoleBackBoreFit;
    if (step.depthA > best) flags |= kHoleBackBoreDepth;
    if (D / 2.0 < r) flags |= kHoleBackBoreSmall;
    return flags;
}

} // namespace

// Arguments: list; start and end of the move (world); the tool; its posture (3x3 part turns the tool
// axis into world); the step value kept in the hole; two quantities; the block text (7 characters
// kept); depth values A and B; text position; step kind; out hole; values c, d, e, f, g kept with the
// step; back-bore flag and clearance.
long qxlAddHoleList(tagHoleList* list, qxpos start, qxpos end, tagToolList* tool, tagSLm4x4s posture,
                    long stepValue, double quantity1, double quantity2, const wchar_t* text, double depthA,
                    double depthB, int64_t textPosition, long kind, tagHole** outHole, double c, double d,
                    long e, wchar_t f, double g, wchar_t backBore, double clearance) {
    if (!list || !tool) return -1;
    // 2. A back-bore tool cuts with the far side of its head: shift the move by its length.
    if (backBore && tool->type == kToolBackBore) {
        const qxpos shift = slMultiM3x3({0, 0, tool->edgelength}, &posture);
        start = {start.x + shift.x, start.y + shift.y, start.z + shift.z};
        end = {end.x + shift.x, end.y + shift.y, end.z + shift.z};
    }
    // 3. Direction: towards the tip, reversed for back boring.
    qxpos dir = backBore ? qxpos{end.x - start.x, end.y - start.y, end.z - start.z}
                         : qxpos{start.x - end.x, start.y - end.y, start.z - end.z};
    gF3unit_vec(&dir.x, &dir.y, &dir.z);
    dir = {ZeroTiny(dir.x, 1e-6), ZeroTiny(dir.y, 1e-6), ZeroTiny(dir.z, 1e-6)};
    // 4. Group.
    const long group = GroupOf(dir);
    tagHoleDir own;
    if (group == kHoleFreeGroup) BuildHoleDir(own, dir);
    const tagHoleDir& frameDir = group == kHoleFreeGroup ? own : list->groups[group].dir;
    // 5. Position in hole coordinates.
    const qxpos a = slMultiM4x4(start, &frameDir.frame);
    const qxpos b = slMultiM4x4(end, &frameDir.frame);
    tagHolePos pos;
    pos.x = Quantise(ZeroTiny(a.x, 1e-10));
    pos.y = Quantise(ZeroTiny(a.y, 1e-10));
    const long za = Quantise(ZeroTiny(a.z, 1e-10)), zb = Quantise(ZeroTiny(b.z, 1e-10));
    pos.zlow = std::min(za, zb);
    pos.zhigh = std::max(za, zb);
    // 6. Bucket; 7. an existing hole the move continues, else a new one at the head of the start
    // point's bucket.
    tagHoleGroup& grp = list->groups[group];
    long buckets[9];
    const int candidates = CandidateBuckets(grp, group, start, buckets);
    const long bucket = buckets[0];
    tagHole* hole = nullptr;
    for (int k = 0; k < candidates && !hole; ++k)
        for (tagHole* h = grp.buckets[buckets[k]]; h; h = h->next)
            if (Matches(*h, group, pos, &own)) {
                hole = h;
                break;
            }
    if (hole) {
        tagHolePos& q = *qxlGetHolePos(hole);
        q.zlow = std::min(q.zlow, pos.zlow);
        q.zhigh = std::max(q.zhigh, pos.zhigh);
    } else {
        hole = new (std::nothrow) tagHole;
        if (!hole) return -1;
        if (group == kHoleFreeGroup) {
            hole->freeDir = new (std::nothrow) tagHoleFreeDir{pos, own};
        } else {
            hole->pos = new (std::nothrow) tagHolePos(pos);
        }
        if (!hole->freeDir && !hole->pos) {
            delete hole;
            return -1;
        }
        hole->group = group;
        hole->first = start;
        hole->serial = ++list->counter;
        hole->next = grp.buckets[bucket];
        grp.buckets[bucket] = hole;
    }
    // 8.
    if (outHole) *outHole = hole;
    if (tool->diameter > hole->maxToolDia) hole->maxToolDia = static_cast<float>(tool->diameter);
    hole->workIndex = stepValue;
    // 9. The step.
    tagHoleProcess* step = new (std::nothrow) tagHoleProcess;
    if (!step) return -1;
    if (text) std::wcsncpy(step->text, text, 7);
    step->start = start;
    step->end = end;
    step->toolNumber = tool->number;
    step->tool = tool;
    step->quantity[0] = static_cast<float>(quantity1);
    step->quantity[1] = static_cast<float>(quantity2);
    step->depthA = static_cast<float>(depthA);
    step->depthB = static_cast<float>(depthB);
    step->c = c, step->d = d, step->e = e, step->f = f, step->g = g;
    step->backBore = backBore;
    step->posture = posture;
    step->textPosition = textPosition;
    step->kind = kind;
    unsigned long flags = 0;
    tagHoleProcess* before = nullptr;
    if (hole->process) {
        const tagHoleProcess* shallowestDrill = nullptr;
        for (tagHoleProcess* s = hole->process; s; s = s->next) {
            if (s->toolNumber == tool->number && (!tool->samehole || s->depthB < step->depthB))
                flags |= kHoleSameTool;
            if (s->tool && s->tool->type == kToolDrill &&
                (!shallowestDrill || s->depthB < shallowestDrill->depthB))
                shallowestDrill = s;
            before = s;
        }
        before->next = step;
        const HoleToolValues v = GetHoleToolValues(*tool);
        if (v.holeFactor > 0 && shallowestDrill) {
            const double E = v.holeFactor * v.holeLength;
            const double F = step->depthB - DrillDepth(*shallowestDrill);
            if (E - F > 1e-10)
                flags |= kHoleDepthShort;
            else if (std::fabs(F - E) > 0.001)
                flags |= kHoleDepthOff;
        }
    } else {
        hole->process = step;
    }
    // 10.
    flags |= CheckPreceding(*hole, *tool, before);
    // 11. The move must run along the tool axis.
    const double dx = end.x - start.x, dy = end.y - start.y, dz = end.z - start.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len > 1e-10) {
        const qxpos axis = slMultiM3x3({0, 0, backBore ? 1.0 : -1.0}, &posture);
        if (std::fabs(axis.x - dx / len) >= 0.001 || std::fabs(axis.y - dy / len) >= 0.001 ||
            std::fabs(axis.z - dz / len) >= 0.001)
            flags |= kHoleOffAxis;
    }
    // 12.
    if (backBore == 1) flags |= CheckBackBore(*hole, *step, *tool, clearance);
    // 13.
    hole->flags |= flags;
    list->modified = 1;
    return static_cast<long>(flags);
}

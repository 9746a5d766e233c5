/*
 * Holes are kept as linked lists in grid buckets, with one group for each of the six axis
 * directions and one for all other directions. qxlCreateHoleList allocates the buckets, then
 * qxlBuildHoleList must set the grids and frames before qxlAddHoleList files a hole, since that
 * reads both. Holes of an axis group share the group's frame, while a free hole carries its own
 * direction and frame, so the accessors choose by group. The list owns its holes, and each hole
 * owns its steps and position.
 */
#include "toolform/qxlholelist.h"

#include "toolform/cutting/HoleListInternal.h"

#include "cutsolid/slgeometry.h"
#include "toolform/toolform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>

namespace {

// The order must match the numbers GroupOf returns: +Z, -Z, +X, -X, +Y, -Y. The last entry is zero
// because free holes store their own direction.
constexpr qxpos kGroupDirections[kHoleGroupCount] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0},
                                                     {0, 1, 0}, {0, -1, 0}, {0, 0, 0}};

// A hole has either freeDir or pos, and deleting the null one does nothing.
void FreeHole(tagHole* hole) {
    for (tagHoleProcess* p = hole->process; p;) {
        tagHoleProcess* next = p->next;
        delete p;
        p = next;
    }
    delete hole->freeDir;
    delete hole->pos;
    delete hole;
}

// Empties the buckets but keeps their arrays, so the list can be filled again.
void FreeHoles(tagHoleList* list) {
    for (tagHoleGroup& g : list->groups)
        for (long b = 0; b < g.count; ++b) {
            for (tagHole* h = g.buckets[b]; h;) {
                tagHole* next = h->next;
                FreeHole(h);
                h = next;
            }
            g.buckets[b] = nullptr;
        }
}

} // namespace

// Angles in ten-thousandths of a degree, rounded half away from zero, folded into [0, 360).
long HoleAngleKey(double radians) {
    constexpr long kFull = 3600000;
    long key = std::lround(radians * 180.0 / std::numbers::pi * 10000.0);
    // The remainder keeps its sign, hence the correction below: -90 degrees gives -900000, then
    // 2700000. A value that rounds up to 360 degrees becomes 0.
    key %= kFull;
    if (key < 0) key += kFull;
    return key;
}

// Expects a unit vector. The clamp keeps acos from returning NaN when rounding pushes z just past
// 1. A vertical direction has no azimuth of its own, so it gets 0 and equal directions get equal
// keys. (0, -1, 0) gives tilt 900000 and azimuth 2700000.
void BuildHoleDir(tagHoleDir& dir, qxpos d) {
    const double tilt = std::acos(std::clamp(d.z, -1.0, 1.0));
    const double azimuth = (std::fabs(d.x) < 1e-12 && std::fabs(d.y) < 1e-12) ? 0.0 : std::atan2(d.y, d.x);
    dir.tilt = HoleAngleKey(tilt);
    dir.azimuth = HoleAngleKey(azimuth);
    // Row vectors: the azimuth turn brings the direction into the XZ plane, the tilt turn onto +z.
    tagSLm4x4s rz, ry;
    slM4x4pRotZ(&rz, azimuth);
    slM4x4pRotY(&ry, tilt);
    dir.frame = slM4x4Concate(rz, ry);
    dir.direction = d;
}

tagHoleList* qxlCreateHoleList(long n) {
    if (n < 1) n = 1;
    tagHoleList* list = new (std::nothrow) tagHoleList;
    if (!list) return nullptr;
    for (int i = 0; i < kHoleGroupCount; ++i) {
        tagHoleGroup& g = list->groups[i];
        // Free holes share one bucket, as BucketOf returns 0 for them; an axis group with n = 10
        // gets 100.
        g.n = i == kHoleFreeGroup ? 1 : n;
        g.count = i == kHoleFreeGroup ? 1 : n * n;
        g.buckets = new (std::nothrow) tagHole* [static_cast<size_t>(g.count)] {};
        if (!g.buckets) return qxlFreeHoleList(list);
        g.direction = kGroupDirections[i];
    }
    return list;
}

// Returns null so that a caller can clear its pointer in the same statement. Groups without
// buckets are skipped, which lets a half-built list be freed too.
tagHoleList* qxlFreeHoleList(tagHoleList* list) {
    if (!list) return nullptr;
    for (tagHoleGroup& g : list->groups)
        if (g.buckets)
            for (long b = 0; b < g.count; ++b)
                for (tagHole* h = g.buckets[b]; h;) {
                    tagHole* next = h->next;
                    FreeHole(h);
                    h = next;
                }
    for (tagHoleGroup& g : list->groups)
        delete[] g.buckets;
    delete list;
    return nullptr;
}

// Bounds, grids and frames stay; serial numbers start again at 1.
void qxlResetHoleList(tagHoleList* list) {
    if (!list) return;
    FreeHoles(list);
    list->modified = 0;
    list->counter = 0;
}

// Divides the bounds into n cells per axis: 0 to 100 with n = 10 gives cells of 10. A flat extent
// gives cell 0, which BucketOf handles. Holes already filed are not moved to new buckets, so this
// belongs before the first recording.
long qxlBuildHoleList(tagHoleList* list, qxpos minimum, qxpos maximum) {
    if (!list) return -1;
    list->minimum = minimum;
    list->maximum = maximum;
    const double lo[3] = {minimum.x, minimum.y, minimum.z};
    const double hi[3] = {maximum.x, maximum.y, maximum.z};
    for (int i = 0; i < kHoleFreeGroup; ++i) {
        tagHoleGroup& g = list->groups[i];
        BuildHoleDir(g.dir, g.direction);
        int axes[2];
        HoleGridAxes(i, axes);
        for (int k = 0; k < 2; ++k) {
            g.origin[k] = lo[axes[k]];
            g.cell[k] = (hi[axes[k]] - lo[axes[k]]) / static_cast<double>(g.n);
        }
    }
    return 0;
}

void HoleGridAxes(long group, int axes[2]) {
    // Across the direction: x and y for +-Z, y and z for +-X, x and z for +-Y.
    switch (group / 2) {
    case 0:
        axes[0] = 0, axes[1] = 1;
        return;
    case 1:
        axes[0] = 1, axes[1] = 2;
        return;
    default:
        axes[0] = 0, axes[1] = 2;
        return;
    }
}

// Numbers run from 1 in visiting order and are independent of the serial; run it again after
// adding holes.
void qxlSetIndexHoleList(tagHoleList* list) {
    long number = 0;
    ForEachHole(list, [&](tagHole* h) { h->index = ++number; });
}

tagHole* qxlGetIndexHoleList(tagHoleList* list, long number) {
    tagHole* found = nullptr;
    ForEachHole(list, [&](tagHole* h) {
        if (!found && h->index == number) found = h;
    });
    return found;
}

tagHolePos* qxlGetHolePos(tagHole* hole) {
    return hole->group == kHoleFreeGroup ? &hole->freeDir->pos : hole->pos;
}

// For an axis group this points into the list, so a change through it affects every hole of that
// group.
tagHoleDir* qxlGetHoleDir(tagHoleList* list, tagHole* hole) {
    return hole->group == kHoleFreeGroup ? &hole->freeDir->dir : &list->groups[hole->group].dir;
}

tagSLm4x4s* qxlGetHoleMat(tagHoleList* list, tagHole* hole) {
    return &qxlGetHoleDir(list, hole)->frame;
}

qxpos qxlGetPointHole(tagHoleList* list, tagHole* hole, qxpos point) {
    return slMultiM4x4(point, qxlGetHoleMat(list, hole));
}

// The result is in hole coordinates, at the upper end of the hole; a stored 125000 becomes 12.5.
qxpos qxlGetShowPointHole(tagHole* hole) {
    const tagHolePos* p = qxlGetHolePos(hole);
    return {p->x / 10000.0, p->y / 10000.0, p->zhigh / 10000.0};
}

qxpos qxlGetDirectionHole(tagHole* hole) {
    return hole->group == kHoleFreeGroup ? hole->freeDir->dir.direction : kGroupDirections[hole->group];
}

// Returns 0 for equal, 1 for different, -1 for null. Free directions are compared by their rounded
// keys, not by their vectors.
long qxlCompareDirHole(const tagHole* a, const tagHole* b) {
    if (!a || !b) return -1;
    if (a->group != b->group) return 1;
    if (a->group != kHoleFreeGroup) return 0;
    const tagHoleDir& da = a->freeDir->dir;
    const tagHoleDir& db = b->freeDir->dir;
    return da.tilt != db.tilt || da.azimuth != db.azimuth ? 1 : 0;
}

// Tools must agree step by step and in number: 1, 2 against 1, 2, 3 differs. A step without a tool
// counts as different.
long qxlCompareProcessHole(const tagHole* a, const tagHole* b) {
    if (!a || !b) return -1;
    const tagHoleProcess* p = a->process;
    const tagHoleProcess* q = b->process;
    for (; p && q; p = p->next, q = q->next)
        if (!p->tool || !q->tool || p->tool->number != q->tool->number) return 1;
    return p || q ? 1 : 0;
}

// Measures the distance from the point to the hole's axis as |v x d| / |d|, so height along the
// axis plays no part. With the axis on z through the origin, (3, 4, 50) is 5 away.
long qxlCompareHolePos(tagHoleList* list, tagHole* hole, qxpos point, const double* tolerance) {
    if (!list || !hole) return -1001;
    const double tol = tolerance ? *tolerance : 0.05;
    const qxpos d = qxlGetDirectionHole(hole);
    const double vx = point.x - hole->first.x, vy = point.y - hole->first.y, vz = point.z - hole->first.z;
    const double cx = vy * d.z - vz * d.y, cy = vz * d.x - vx * d.z, cz = vx * d.y - vy * d.x;
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= 0) return 1;
    const double distance = std::sqrt(cx * cx + cy * cy + cz * cz) / len;
    return distance < tol ? 0 : 1;
}

long qxlBuildHoleDirArray(std::vector<tagHoleDir>& out, tagHoleList* list) {
    if (!list) return -1001;
    out.clear();
    for (int i = 0; i < kHoleFreeGroup; ++i) {
        const tagHoleGroup& g = list->groups[i];
        if (std::any_of(g.buckets, g.buckets + g.count, [](const tagHole* h) { return h != nullptr; }))
            out.push_back(g.dir);
    }
    for (tagHole* h = list->groups[kHoleFreeGroup].buckets[0]; h; h = h->next) {
        const tagHoleDir& d = h->freeDir->dir;
        // Keys decide equality, so each free direction is listed once however many holes use it.
        const bool known = std::any_of(out.begin(), out.end(), [&](const tagHoleDir& e) {
            return e.tilt == d.tilt && e.azimuth == d.azimuth;
        });
        if (!known) out.push_back(d);
    }
    return 0;
}

// CheckPreceding stops at the first entry below 1, so 5, 0, 7 requires only tool 5.
HoleToolValues GetHoleToolValues(const tagToolList& tool) {
    HoleToolValues v;
    // The tool file's HOLE_CONDITION line of a tap: R (first value) and the third value.
    if (tool.type == kToolTap) {
        v.holeLength = tool.subvalue1;
        v.holeFactor = tool.subvalue3;
    }
    // CUT_CONDITION: i1-i3 the required preceding tools, s1 their mode.
    for (int i = 0; i < 3; ++i)
        v.preceding[i] = tool.cutcondint[i];
    v.precedingMode = tool.cutcondflag;
    return v;
}

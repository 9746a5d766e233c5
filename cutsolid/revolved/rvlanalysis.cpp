// Queries over the profile of a revolved solid: contacts between two profiles, the length, the mass
// properties of the solid of revolution, and the profile as a wireframe.
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/slwireframe.h"
#include "cutsolid/wireframe/wfinternal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFlat = 1e-4; // an element shorter than this along z is a flat ring

long SegmentOf(const tagRvlForms* f, SLg2lseg* s) {
    return slG2BuildLSeg2Vrtx(s, f->start.z, f->start.x, f->end.z, f->end.x);
}

// The process-wide 2-D tolerance set for one query and put back afterwards.
class ToleranceScope {
public:
    explicit ToleranceScope(double t) : saved_(slG2GetTolerance()) { slG2SetTolerance(t); }
    ~ToleranceScope() { slG2SetTolerance(saved_); }
    ToleranceScope(const ToleranceScope&) = delete;
    ToleranceScope& operator=(const ToleranceScope&) = delete;

private:
    double saved_;
};

// The signed volume term of one element: pi times it is the volume its chord sweeps between the planes
// of its end points, negative when it runs toward -z. Flat elements give nothing. The integral of x^2
// along the chord is taken from its end radii: as a cubic in z about z = 0 it is a difference of terms
// growing with the cube of the distance from there, which left nothing of a short, steep chord far
// along the axis (a slightly tilted end face at z 1000 counted thousands of times its volume).
double VolumeTerm(const tagRvlForms* f) {
    const double dz = f->end.z - f->start.z;
    if (std::fabs(dz) <= kFlat) return 0;
    const double x0 = f->start.x, x1 = f->end.x;
    return dz * (x0 * x0 + x0 * x1 + x1 * x1) / 3;
}

// The signed moment about z = 0 of the volume term: the integral of z x(z)^2 along the element, taken
// about its mid-point, so that a cone's centre lies a quarter of its height above the base and not at
// the middle of its side.
double MomentTerm(const tagRvlForms* f) {
    const double dz = f->end.z - f->start.z;
    if (std::fabs(dz) <= kFlat) return 0;
    const double zm = (f->start.z + f->end.z) / 2, xm = (f->start.x + f->end.x) / 2;
    return zm * VolumeTerm(f) + xm * (f->end.x - f->start.x) * dz * dz / 6;
}

// Every element, the last one included: a profile that closes along the axis gets nothing from its
// closing run anyway, and one that closes elsewhere (a drawing whose list ends on an arc piece, a tube
// closing along its bore) would otherwise lose that element's band.
template <class F> void ForAllElements(const tagRvls* rvl, F f) {
    if (rvl == nullptr) return;
    for (const tagRvlForms* e = rvl->forms; e != nullptr; e = e->next)
        f(e);
}

} // namespace

long slContactRvl(tagRvls* a, tagRvls* b, tagRvlForms** outA, tagRvlForms** outB, double tolerance) {
    if (a == nullptr || b == nullptr) return 0;
    ToleranceScope scope(tolerance);
    for (tagRvlForms* fa = a->forms; fa != nullptr; fa = fa->next) {
        SLg2lseg sa;
        if (SegmentOf(fa, &sa) != 0) continue;
        const double az = fa->end.z - fa->start.z, ax = fa->end.x - fa->start.x;
        for (tagRvlForms* fb = b->forms; fb != nullptr; fb = fb->next) {
            const double bz = fb->end.z - fb->start.z, bx = fb->end.x - fb->start.x;
            if (std::fabs(bx * az - bz * ax) > tolerance) continue;
            SLg2lseg sb;
            if (SegmentOf(fb, &sb) != 0) continue;
            SLg2sol sol{};
            if (slG2SolLSegXLSeg(&sa, &sb, &sol, 100) != 0 || sol.code != 1001) continue;
            if (slIsCross2DMinMaxD(&sa.boxA, &sb.boxA) == 0) continue;
            if (outA != nullptr) *outA = fa;
            if (outB != nullptr) *outB = fb;
            return 0;
        }
    }
    return 0;
}

tagRvlForms* slIsInStartPosRvl(tagRvls* a, tagRvls* b) {
    if (a == nullptr || b == nullptr) return nullptr;
    const long n = slCountRvlForm(b);
    if (n < 3) return nullptr;
    SLg2cncv* polygon = slG2CreateCncv();
    if (polygon == nullptr) return nullptr;
    tagRvlForms* found = nullptr;
    long rc = slG2InitCncv(polygon, n);
    for (const tagRvlForms* f = b->forms; rc == 0 && f != nullptr; f = f->next)
        rc = slG2PushCncvVrtx(polygon, f->start.z, f->start.x);
    // A polygon whose start or a vertex was refused is no polygon of b: nothing lies inside it.
    if (rc == 0) {
        for (tagRvlForms* f = a->forms; f != nullptr && found == nullptr; f = f->next)
            if (slG2LocVrtxOnCncv(f->start.z, f->start.x, polygon) == 1) found = f;
    }
    slG2DestroyCncv(polygon);
    return found;
}

double slLengthRvl(tagRvls* rvl) {
    if (rvl == nullptr) return -1;
    double length = 0;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        length += std::hypot(f->end.z - f->start.z, f->end.x - f->start.x);
    return length;
}

double slVolumeRvl(tagRvls* rvl) {
    double sum = 0;
    ForAllElements(rvl, [&](const tagRvlForms* f) { sum += VolumeTerm(f); });
    return kPi * sum;
}

qxpos slGravityRvl(tagRvls* rvl) {
    double moment = 0, sum = 0;
    ForAllElements(rvl, [&](const tagRvlForms* f) {
        moment += MomentTerm(f);
        sum += VolumeTerm(f);
    });
    // A profile without volume has no centre; the origin stands for it.
    if (sum == 0) return qxpos{0, 0, 0};
    return qxpos{0, 0, moment / sum};
}

double slSurfaceRvl(tagRvls* rvl) {
    double sum = 0;
    ForAllElements(rvl, [&](const tagRvlForms* f) {
        const double x0 = f->start.x, x1 = f->end.x, dz = f->end.z - f->start.z;
        if (std::fabs(dz) < kFlat)
            sum += std::fabs(x0 * x0 - x1 * x1);
        else
            sum += std::fabs((x0 + x1) * std::hypot(x1 - x0, dz));
    });
    return kPi * sum;
}

long slCnvRvlToWireFrame(tagRvls* rvl, tagWireframe* out) {
    if (rvl == nullptr || out == nullptr) return -1;
    constexpr double kToDegrees = 180.0 / kPi;
    tagWireframe* head = nullptr;
    tagWireframe** tail = &head;
    bool failed = false;
    const double tolerance = slG2GetTolerance();
    for (const tagRvlForms* f = rvl->forms; f != nullptr && !failed;) {
        tagWireframe* w = WfAllocElement();
        if (w == nullptr) {
            failed = true;
            break;
        }
        *tail = w;
        tail = &w->next;
        if (f->kind == RVL_LINE) {
            w->kind = WF_LINE;
            const double v[6] = {f->start.z, f->start.x, f->start.y, f->end.z, f->end.x, f->end.y};
            for (int i = 0; i < 6; ++i)
                w->v[i] = v[i];
            f = f->next;
        } else if (f->kind == RVL_ARC_CW || f->kind == RVL_ARC_CCW) {
            // The run of pieces about one centre becomes one arc.
            const tagRvlForms* last = f;
            while (last->next != nullptr && last->next->kind == f->kind &&
                   std::hypot(last->next->center.z - f->center.z, last->next->center.x - f->center.x) <=
                       tolerance)
                last = last->next;
            w->kind = WF_ARC;
            w->v[0] = f->center.z;
            w->v[1] = f->center.x;
            w->v[2] = f->center.y;
            w->v[3] = f->radius;
            w->v[4] = std::atan2(f->start.x - f->center.x, f->start.z - f->center.z) * kToDegrees;
            w->v[5] = std::atan2(last->end.x - f->center.x, last->end.z - f->center.z) * kToDegrees;
            w->direction = f->kind == RVL_ARC_CW ? WF_CW : WF_CCW;
            f = last->next;
        } else {
            f = f->next; // no geometry to carry: an empty element keeps the count
        }
    }
    if (failed) {
        slDestroyWireFrame(head);
        return -6;
    }
    if (head == nullptr) {
        WfTruncateAfterFirst(out);
        *out = tagWireframe{};
        return 0;
    }
    WfAdoptList(out, head);
    return 0;
}

// Saddle bend: the two notch halves of a saddle cell meet in a crease along the edges made whole for each
// half; the cap vertices of a half are moved toward the dividing line so that the halves join.
#include "cutsolid/stockdisplay/bassviewslab.h"

#include <cmath>

using namespace bassviewpiece;

namespace {

// Radians per degree, for the tangents of scanAngle.
constexpr double kDegree = 0.017453292519943295;

// Notch class relative to the start corner: 1 notch at the back node, 3 at the front node.
int RelativeClass(int notchClass, int r) {
    // The remainder of a negative number is negative in C++, hence the added 4. Class 1 with r = 3
    // gives -3, then 1, and so relative class 2.
    return (((notchClass - 1 - r) % 4) + 4) % 4 + 1;
}

// Rounds to the nearest 1/1024 of the extent: length 1 of extent 3 gives 341/1024. An edge with
// practically no extent yields 0 instead of a division by zero.
double QuantisedFraction(double length, double extent) {
    if (extent < 1e-10) return 0.0;
    return std::trunc(length * 1024.0 / extent + 0.5) / 1024.0;
}

// The same share without rounding; only relative class 1 uses it.
double PlainFraction(double length, double extent) {
    return extent < 1e-10 ? 0.0 : length / extent;
}

// Bend vectors (axis 0 xStep, 1 yStep, with sign) per start corner and absolute notch class.
struct Vector {
    // A grid step taken forwards (sign 1) or backwards (sign -1).
    int axis, sign;
};
// Rows are start corners, columns notchClass - 1. For every entry this table and kBendW name
// different axes, so the bend can choose between the two edge directions.
constexpr Vector kBendU[4][4] = {
    {{0, 1}, {0, -1}, {1, -1}, {1, -1}},
    {{0, 1}, {1, 1}, {1, -1}, {0, 1}},
    {{1, 1}, {1, 1}, {0, -1}, {0, 1}},
    {{1, 1}, {0, -1}, {0, -1}, {1, -1}},
};
// Row r equals row (r + 2) % 4 of kBendU; a change to one table has to be carried over to the
// other.
constexpr Vector kBendW[4][4] = {
    {{1, 1}, {1, 1}, {0, -1}, {0, 1}},
    {{1, 1}, {0, -1}, {0, -1}, {1, -1}},
    {{0, 1}, {0, -1}, {1, -1}, {1, -1}},
    {{0, 1}, {1, 1}, {1, -1}, {0, 1}},
};

} // namespace

// Decides whether a half is bent (decision 1), drawn unbent (2) or left out (return -1, decision
// untouched). It also sets the kind that SaddleBendWeights later reads, so it has to run first.
int32_t PrepareSaddleBend(const BassCellContext* ctx, SaddleBendRecord* record, int32_t* decision) {
    const tagBassView* view = ctx->view;
    const int r = view->startCorner;
    const double pa = view->xStepAbs[0], pb = view->yStepAbs[0];
    double f = 0, e = 0, g = 0;
    switch (r) {
    case 0:
        f = NodeDistance(ctx, kNode01), e = pa, g = pb;
        break;
    case 1:
        f = NodeDistance(ctx, kNode00), e = pb, g = pa;
        break;
    case 2:
        f = NodeDistance(ctx, kNode10), e = pa, g = pb;
        break;
    case 3:
        f = NodeDistance(ctx, kNode11), e = pb, g = pa;
        break;
    default:
        return -1;
    }
    const int c = RelativeClass(record->notchClass, r);
    // With the notch at the back or front node the half is bent whatever the distances are.
    if (c == 1 || c == 3) {
        *decision = 1;
        record->kind = 2;
        return 0;
    }
    record->kind = 1;
    // For class 2 a small f gives 2, an f between the two steps 1 and a large f -1; class 4
    // mirrors this. With e = 40 and g = 30, f = 20, 35 and 50 give 2, 1 and -1 for class 2, but
    // -1, 1 and 2 for class 4.
    int result = 1;
    if (c == 2) {
        if (e >= g)
            result = f < g ? 2 : f < e ? 1 : -1;
        else
            result = f < e ? 2 : f > g ? -1 : 1;
    } else {
        if (e >= g)
            result = f < g ? -1 : f > e ? 2 : 1;
        else
            result = f < e ? -1 : f > g ? 2 : 1;
    }
    if (result < 0) return -1;
    *decision = result;
    return 0;
}

// Sets the two weights whose ratio says how far the vertices move; their absolute size cancels out
// in the bend. Kind 1 takes them from the back and front node distances, kind 2 from the S1 and S2
// distances and the scan angle.
int32_t SaddleBendWeights(const BassCellContext* ctx, SaddleBendRecord* record) {
    const tagBassView* view = ctx->view;
    const int r = view->startCorner;
    if (r < 0 || r > 3) return -1;
    const NodeRoles roles = RolesOf(r);
    if (record->kind == 1) {
        record->weight1 = NodeDistance(ctx, roles.back);
        record->weight2 = NodeDistance(ctx, roles.front);
    } else if (record->kind == 2) {
        const double p = NodeDistance(ctx, roles.a), q = NodeDistance(ctx, roles.b);
        const double s = view->pitchSinPx, c = view->pitchCosPx;
        const double b = view->scanAngle;
        // tb and tc are reciprocal and tv is -tu. At 45 degrees tb and tc are 1 and the other two
        // vanish, so odd start corners then use the same terms as even ones.
        const double tb = std::tan(b * kDegree), tc = std::tan((90.0 - b) * kDegree);
        const double tu = std::tan((b - 45.0) * kDegree), tv = std::tan((45.0 - b) * kDegree);
        const bool wideX = view->xStepAbs[0] >= view->yStepAbs[0];
        double w1 = 0, w2 = 0;
        // The first and last branches give the same weights for wide and narrow cells; only the
        // order of the thresholds and the middle branch differ. At 45 degrees in a wide cell with
        // s = 30, c = 60, p = 40 and q = 50, the middle branch gives weights 40 and 50.
        if (r % 2 == 0) {
            if (wideX) {
                if (p < s)
                    w1 = tb * p, w2 = tc * p;
                else if (p < c)
                    w1 = tb * p, w2 = tb * q;
                else
                    w1 = tc * q, w2 = tb * q;
            } else {
                if (p < c)
                    w1 = tb * p, w2 = tc * p;
                else if (p < s)
                    w1 = tc * q, w2 = tc * p;
                else
                    w1 = tc * q, w2 = tb * q;
            }
        } else {
            // In the first and last branches the tu or tv terms cancel in the sum and shift only
            // the ratio; in the middle branch both are added with the same sign.
            if (wideX) {
                if (p < c)
                    w1 = tb * p - tu * p, w2 = tc * p + tu * p;
                else if (p < s)
                    w1 = tc * q + tu * q, w2 = tc * p + tu * p;
                else
                    w1 = tc * q + tu * q, w2 = tb * q - tu * q;
            } else {
                if (p < s)
                    w1 = tb * p + tv * p, w2 = tc * p - tv * p;
                else if (p < c)
                    w1 = tb * p + tv * p, w2 = tb * q + tv * q;
                else
                    w1 = tc * q - tv * q, w2 = tb * q + tv * q;
            }
        }
        record->weight1 = w1;
        record->weight2 = w2;
    } else {
        return -1;
    }
    // The bend divides by this sum, so a vanishing or negative one is refused.
    return record->weight1 + record->weight2 < 1e-10 ? -1 : 0;
}

// Moves one vertex pair of the half in place, at both levels, toward the wall's edge point or the
// other pair. It needs the cap vertices already set and must run before faces are emitted from the
// slots.
int32_t BendSaddleVertices(const BassCellContext* ctx, SaddleBendRecord* record) {
    const tagBassView* view = ctx->view;
    const int r = view->startCorner;
    // Both values index the bend tables, so they are checked before any lookup.
    if (r < 0 || r > 3 || record->notchClass < 1 || record->notchClass > 4) return -1;
    const BassViewFace f1 = *record->frameA, f2 = *record->frameB;
    const NodeRoles roles = RolesOf(r);
    const double dR = NodeDistance(ctx, roles.front), dK = NodeDistance(ctx, roles.back);
    const double dP = NodeDistance(ctx, roles.a), dQ = NodeDistance(ctx, roles.b);
    const double pa = view->xStepAbs[0], pb = view->yStepAbs[0];
    const double e1 = r % 2 == 0 ? pa : pb, e2 = r % 2 == 0 ? pb : pa;
    const int cls = record->notchClass - 1;
    auto vec = [&](const Vector& v, double out[3]) {
        const double* step = v.axis == 0 ? view->xStep : view->yStep;
        for (int i = 0; i < 3; ++i)
            out[i] = v.sign * step[i];
    };
    double u[3], w[3];
    vec(kBendU[r][cls], u);
    vec(kBendW[r][cls], w);

    // Done before any vertex is touched, so a failure leaves the slots unchanged.
    if (SaddleBendWeights(ctx, record) < 0) return -1;
    const double p = record->weight1, q = record->weight2, t = p + q;

    // Which pair moves and the edge point it moves toward where the wall is crossed.
    const int c = RelativeClass(record->notchClass, r);
    // The relative class picks the pair; for classes 2 and 4 the wider step decides as well. The
    // fraction is a share of the chosen step: class 1 with e1 = 40 and dP = 30 goes 0.75 of the
    // way along u from frame A's corner.
    int pair = 1;
    bool onF2 = false;
    double fraction = 0;
    const double* along = u;
    switch (c) {
    case 1:
        pair = 1;
        if (e1 < dP)
            onF2 = true, fraction = PlainFraction(dQ, e2), along = w;
        else
            onF2 = false, fraction = PlainFraction(dP, e1), along = u;
        break;
    case 2:
        if (e1 >= e2)
            pair = 1, onF2 = true, fraction = QuantisedFraction(dK, e1), along = u;
        else
            pair = 0, onF2 = false, fraction = QuantisedFraction(dR, e2), along = w;
        break;
    case 3:
        pair = 0;
        if (e2 < dP)
            onF2 = false, fraction = QuantisedFraction(dQ, e1), along = w;
        else
            onF2 = true, fraction = QuantisedFraction(dP, e2), along = u;
        break;
    default:
        if (e1 >= e2)
            pair = 0, onF2 = true, fraction = QuantisedFraction(dR, e1), along = w;
        else
            pair = 1, onF2 = false, fraction = QuantisedFraction(dK, e2), along = u;
        break;
    }
    // Frame and code have to come from the same side, as EdgePointWorld is given both.
    const BassViewFace& frame = onF2 ? f2 : f1;
    const int code = onF2 ? record->codeB : record->codeA;
    // A level change moves the point only in y and depth, never in x.
    auto edgePoint = [&](int z, double out[3]) {
        const double lift[3] = {0.0, view->zPixelsPerStep, view->zDepthPerStep};
        for (int i = 0; i < 3; ++i)
            out[i] = frame.projectedCorner[i] + fraction * along[i] + z * lift[i];
    };
    BassViewVertex** s = record->slots;
    // Index 0 is the upper and 1 the lower level, here and in wall and level below. The other pair
    // is only read, so the levels do not affect each other.
    BassViewVertex* moving[2] = {s[pair ? 4 : 2], s[pair ? 5 : 3]};
    const BassViewVertex* other[2] = {s[pair ? 2 : 4], s[pair ? 3 : 5]};
    const bool wall[2] = {record->wallTop != 0, record->wallBottom != 0};
    const int level[2] = {ctx->slabHigh, ctx->slabLow};
    // Pair 1 moves by Q/T toward its target, pair 0 by P/T.
    const double keep = pair ? p : q, move = pair ? q : p;
    for (int k = 0; k < 2; ++k) {
        double target[3];
        if (wall[k])
            edgePoint(level[k], target);
        else
            for (int i = 0; i < 3; ++i)
                target[i] = other[k]->projected[i];
        for (int i = 0; i < 3; ++i)
            moving[k]->projected[i] = (keep * moving[k]->projected[i] + move * target[i]) / t;
        // The row follows from the projected y, so it has to be renewed after the move.
        moving[k]->row = static_cast<int32_t>(std::trunc(moving[k]->projected[1]));
        moving[k]->zStep = level[k];
    }
    if (!ctx->wantWorld) return 0;
    // Repeats the move in world coordinates with the same weights, so both positions of a vertex
    // stay in step. The edge position is passed in 1024ths: a fraction of 0.75 becomes 768.
    for (int k = 0; k < 2; ++k) {
        double target[3];
        if (wall[k])
            EdgePointWorld(ctx, &frame, fraction * 1024.0, level[k], code, target);
        else
            for (int i = 0; i < 3; ++i)
                target[i] = other[k]->world[i];
        for (int i = 0; i < 3; ++i)
            moving[k]->world[i] = (keep * moving[k]->world[i] + move * target[i]) / t;
    }
    return 0;
}

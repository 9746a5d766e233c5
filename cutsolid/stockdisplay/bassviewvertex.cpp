// Vertex helpers of the cell faces: events of a cell's edge lists placed in image space, run boundaries
// crossed at a fraction of an edge, wall points between two edges, and faces framed on their cell and
// handed to the row emitter.
#include "cutsolid/stockdisplay/bassviewcell.h"

#include <algorithm>
#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

const uint8_t* Bytes(const BassBar* b) {
    return reinterpret_cast<const uint8_t*>(b);
}

qxpos Decode(const double* table, const uint8_t* bytes) {
    return {table[bytes[0]], table[bytes[1]], table[bytes[2]]};
}

bool SameNormalBytes(const uint8_t* a, const uint8_t* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

int32_t Fraction(const BassBar* b) {
    return static_cast<int32_t>(b->bz >> 21);
}

// Image point, row and depth of a vertex at a fraction along an edge and a Z step.
void PlaceVertex(const BassCellContext* ctx, const BassViewFace* face, BassViewVertex* v, int fraction, int code) {
    // zStep and both normals must be set before this call: the step shifts the point, and the
    // normals are turned in place, so a second call on one vertex would turn them twice. The point
    // starts at the corner because EdgePointScreen leaves it alone for a code it does not handle.
    const tagBassView* view = ctx->view;
    v->projected[0] = face->projectedCorner[0];
    v->projected[1] = face->projectedCorner[1];
    v->projected[2] = face->projectedCorner[2];
    EdgePointScreen(view, face, fraction, v->projected, code);
    v->projected[1] += v->zStep * view->zPixelsPerStep;
    v->row = static_cast<int32_t>(std::trunc(v->projected[1]));
    v->projected[2] += static_cast<float>(v->zStep) * view->zDepthPerStepF;
    if (BassViewRotated(view)) RotateVertexNormals(view, &v->normalB, &v->normalA);
    if (ctx->wantWorld) EdgePointWorld(ctx, face, fraction, v->zStep, code, v->world);
}

// One normal component blended between two packed bytes, decoded.
double BlendByte(const double* table, int8_t upper, int8_t lower, int w1, int w2) {
    // The weights are crossed: w1 is the distance from the upper end and so scales the lower byte.
    // Upper 40, lower 90, w1 = 8 and w2 = 2 give (80 + 720) / 10 = 80. With no total weight the
    // plain mean avoids a division by zero.
    const int q = w1 + w2 > 0 ? (upper * w2 + lower * w1) / (w1 + w2) : (upper + lower) / 2;
    const int r = static_cast<int>(q + 0.5);
    return table[static_cast<uint8_t>(r)];
}

} // namespace

void SetFaceCellFrame(const SLbass* stock, const BassCellContext* ctx, BassViewFace* face) {
    const BassCellJob* job = ctx->job;
    const tagBassView* v = ctx->view;
    const double cells = stock->pExt->dInvTileSize;
    face->cellX = job->cellX;
    face->cellY = job->cellY;
    face->cellLinear = job->cellLinear;
    face->cellXFull = job->cellX + static_cast<int32_t>(stock->BassOriginInBody.x * cells);
    face->cellYFull = job->cellY + static_cast<int32_t>(stock->BassOriginInBody.y * cells);
    const double p = stock->dTileSize;
    face->worldCorner[0] = job->cellX * p;
    face->worldCorner[1] = job->cellY * p;
    face->worldCorner[2] = 0.0;
    for (int i = 0; i < 3; ++i)
        face->projectedCorner[i] = v->gridOriginWin[i] + job->cellX * v->xStep[i] + job->cellY * v->yStep[i];
    // World and image corner must move alike, since the edge codes are walked from both. With p =
    // 2, cell (3, 1) and start corner 2, the world corner goes from (6, 2) to (8, 4) and the image
    // corner gains xyStep.
    const int s = v->startCorner;
    if (s == 1 || s == 2) face->worldCorner[0] += p;
    if (s == 2 || s == 3) face->worldCorner[1] += p;
    for (int i = 0; i < 3; ++i)
        face->projectedCorner[i] += s == 1 ? v->xStep[i] : s == 2 ? v->xyStep[i] : s == 3 ? v->yStep[i] : 0.0;
    face->column = job->column - v->firstColumn;
    face->sectionKind = static_cast<int32_t>(ctx->zSectionMode);
}

// Codes 10 and 11 walk along +X and -X from the start corner, 20 and 21 along +Y and -Y. Fraction
// 256 with code 11 gives the corner minus a quarter of xStep. The Z shift is left to the caller.
void EdgePointScreen(const tagBassView* view, const BassViewFace* face, int fraction, double point[3], int code) {
    const double t = fraction / 1024.0;
    const double* c = face->projectedCorner;
    const double* step = code == 10 || code == 11 ? view->xStep : view->yStep;
    const double sign = code == 10 || code == 20 ? 1.0 : -1.0;
    if (code != 10 && code != 11 && code != 20 && code != 21) return;
    for (int i = 0; i < 3; ++i)
        point[i] = c[i] + sign * t * step[i];
}

void EdgePointWorld(const BassCellContext* ctx, const BassViewFace* face, double fraction, double zStep, int code,
                    double point[3]) {
    const double t = fraction / 1024.0, s = ctx->pitch;
    const double* w = face->worldCorner;
    switch (code) {
    case 10:
        point[0] = w[0] + t * s, point[1] = w[1];
        break;
    case 11:
        point[0] = w[0] - t * s, point[1] = w[1];
        break;
    case 20:
        point[0] = w[0], point[1] = w[1] + t * s;
        break;
    case 21:
        point[0] = w[0], point[1] = w[1] - t * s;
        break;
    default:
        break;
    }
    // Height is written for every code, even one that leaves X and Y untouched.
    point[2] = zStep * ctx->zStepLength + w[2];
}

// Rounds to the nearest 1/1024 for lengths from zero up: 2 along an edge of 3 gives 683. There is
// no upper cap, so 12 along 8 gives 1536. An edge of almost no length gives 0 instead of a
// division.
int FractionCode(double length, double edgeLength) {
    if (edgeLength < 1e-10) return 0;
    return static_cast<int>(std::trunc(length * 1024.0 / edgeLength + 0.5));
}

void RotateVertexNormals(const tagBassView* view, qxpos* normalB, qxpos* normalA) {
    // Compared before turning, because normalA is overwritten first; equal normals then cost one
    // multiplication and stay exactly equal.
    const bool same = normalA->x == normalB->x && normalA->y == normalB->y && normalA->z == normalB->z;
    *normalA = slMultiM4x4(*normalA, &view->stockMatrix2);
    *normalB = same ? *normalA : slMultiM4x4(*normalB, &view->stockMatrix2);
}

// The fraction argument only places the point; v->fraction keeps the event's own width, which may
// differ. Side A reads bytes 4 to 6 and 11, side B bytes 7 to 9 and 10. The band fields keep their
// earlier content unless wantBands is set.
void SetEventVertex(const BassCellContext* ctx, const BassViewFace* face, BassViewVertex* v, const BassBar* event,
                    int fraction, int code, int zStep) {
    const double* table = ctx->view->nrmTable;
    const uint8_t* b = Bytes(event);
    v->bar = event;
    v->zStep = zStep;
    v->fraction = Fraction(event);
    v->normalA = Decode(table, b + 4);
    v->normalB = Decode(table, b + 7);
    v->colourA = b[11];
    v->colourB = b[10];
    if (ctx->wantBands) v->bandLow = b[14], v->bandHigh = b[15];
    v->smooth = (event->aux & BassAux::Curved) ? 1 : 0;
    PlaceVertex(ctx, face, v, fraction, code);
}

// Finds the level where the sloped boundary meets fraction f, in whole steps. With a = 10, b = 20,
// d1 = 200, d2 = 600 and f = 300 it is (3000 - 4000 + 6000) / 400 = 12, the remainder dropped. The
// surface there is described by the lower event's A bytes and the upper event's B bytes.
void SetCrossingVertex(const BassCellContext* ctx, const BassViewFace* face, const BassEdgeCursor* cursor,
                       BassViewVertex* v, int f, int b, int a, int d2, int d1, int code) {
    const BassBar* e1 = cursor->lowerEnd;
    const BassBar* e2 = cursor->upperEnd;
    const double* table = ctx->view->nrmTable;
    v->bar = e1;
    v->fraction = f;
    // The boundary passes through (d1, A) and (d2, B).
    v->zStep = d2 != d1 ? ((b - a) * f - b * d1 + a * d2) / (d2 - d1) : a;
    const uint8_t* p1 = Bytes(e1);
    const uint8_t* p2 = Bytes(e2);
    if (SameNormalBytes(p1 + 4, p2 + 7)) {
        v->normalA = v->normalB = Decode(table, p1 + 4);
    } else {
        const int w1 = b - v->zStep, w2 = v->zStep - a;
        const qxpos n{BlendByte(table, e2->nrmL[0], e1->nrmU[0], w1, w2),
                      BlendByte(table, e2->nrmL[1], e1->nrmU[1], w1, w2),
                      BlendByte(table, e2->nrmL[2], e1->nrmU[2], w1, w2)};
        v->normalA = v->normalB = n;
    }
    v->colourA = p2[10];
    v->colourB = p1[11];
    if (ctx->wantBands) v->bandLow = p1[15], v->bandHigh = p2[14];
    v->smooth = ((e1->aux | e2->aux) & BassAux::Curved) ? 1 : 0;
    PlaceVertex(ctx, face, v, f, code);
}

// Fills one upright side of a face, upper vertex first: slots 2 and 3 for pair 0, otherwise 4 and
// 5. Where f lies past the shorter of two unequal widths, that level's vertex slides along the
// slope to the crossing. Widths of 200 below and 600 above, with f = 300 in a slab from 10 to 20,
// put the vertices at levels 20 and 12.
void SetCapVertices(const BassCellContext* ctx, const BassViewFace* face, const BassEdgeCursor* cursor, int f,
                    BassViewVertex* slots[6], int code, int pair) {
    const BassBar* e1 = cursor->lowerEnd;
    const BassBar* e2 = cursor->upperEnd;
    const int d1 = std::min(Fraction(e1), kBassFullWidth), d2 = std::min(Fraction(e2), kBassFullWidth);
    const int a = ctx->slabLow, b = ctx->slabHigh;
    BassViewVertex* first = slots[pair ? 4 : 2];
    BassViewVertex* second = slots[pair ? 5 : 3];
    // Equal widths belong here even when f lies past both, since an upright boundary has no single
    // crossing level.
    if ((f <= d1 && f <= d2) || d1 == d2) {
        SetEventVertex(ctx, face, first, e2, f, code, b);
        SetEventVertex(ctx, face, second, e1, f, code, a);
    } else if (d2 > d1) {
        SetEventVertex(ctx, face, first, e2, f, code, b);
        SetCrossingVertex(ctx, face, cursor, second, f, b, a, d2, d1, code);
    } else {
        SetCrossingVertex(ctx, face, cursor, first, f, b, a, d2, d1, code);
        SetEventVertex(ctx, face, second, e1, f, code, a);
    }
}

// Each weight is the distance to its own edge point and so scales the opposite one: weights 3 and
// 1 put the vertex three quarters of the way from point 1 to point 2, and weight1 = 0 puts it on
// point 1. Level 1 reads the lower events, any other value the upper ones.
void InterpolateWallVertex(const BassCellContext* ctx, const BassViewFace* face1, const BassViewFace* face2,
                           double weight1, double weight2, const BassEdgeCursor* cursor1,
                           const BassEdgeCursor* cursor2, int code1, int code2, BassViewVertex* v, int level) {
    const bool low = level == 1;
    const BassBar* e1 = cursor1 ? (low ? cursor1->lowerEnd : cursor1->upperEnd) : nullptr;
    const BassBar* e2 = cursor2 ? (low ? cursor2->lowerEnd : cursor2->upperEnd) : nullptr;
    // Without any event the vertex stays untouched. A single missing one borrows the other's
    // width, normals and colours but is still placed by its own face and code.
    if (!e1 && !e2) return;
    if (!e1) e1 = e2;
    if (!e2) e2 = e1;
    const double* table = ctx->view->nrmTable;
    const uint8_t* p1 = Bytes(e1);
    const uint8_t* p2 = Bytes(e2);
    v->bar = e1;
    v->zStep = low ? ctx->slabLow : ctx->slabHigh;
    v->fraction = -1;
    const double sum = weight1 + weight2;
    if ((e1->aux | e2->aux) & BassAux::Curved) {
        v->smooth = 1;
        const bool full1 = Fraction(e1) == kBassFullWidth, full2 = Fraction(e2) == kBassFullWidth;
        // If just one event spans the whole edge, the other supplies normals and colours
        // unblended.
        if (full1 != full2) {
            const uint8_t* other = full1 ? p2 : p1;
            v->normalA = Decode(table, other + 4);
            v->normalB = Decode(table, other + 7);
            v->colourA = other[11];
            v->colourB = other[10];
        } else {
            auto blend = [&](int k) {
                const double q = (static_cast<int8_t>(p2[k]) * weight1 + static_cast<int8_t>(p1[k]) * weight2) / sum + 0.5;
                return table[static_cast<uint8_t>(static_cast<int>(q))];
            };
            v->normalA = {blend(4), blend(5), blend(6)};
            v->normalB = {blend(7), blend(8), blend(9)};
            v->colourA = p1[11];
            v->colourB = p1[10];
        }
    } else {
        const double* d = ctx->view->viewDirBody;
        // Picks one event's normal and colour together, never a mix. On opposite signs the
        // negative product wins: 0.3 and -0.1 take the second. On equal signs the smaller product
        // wins only if the colours differ, so -0.2 and -0.7 with one shared colour keep the first.
        auto choose = [&](int offset, int colourByte, qxpos& normal, uint32_t& colour) {
            const qxpos n1 = Decode(table, p1 + offset), n2 = Decode(table, p2 + offset);
            const double v1 = n1.x * d[0] + n1.y * d[1] + n1.z * d[2];
            const double v2 = n2.x * d[0] + n2.y * d[1] + n2.z * d[2];
            if (v1 * v2 > 0) {
                if (v2 < v1 && p1[colourByte] != p2[colourByte])
                    normal = n2, colour = p2[colourByte];
                else
                    normal = n1, colour = p1[colourByte];
            } else if (v1 < 0) {
                normal = n1, colour = p1[colourByte];
            } else if (v2 < 0) {
                normal = n2, colour = p2[colourByte];
            }
        };
        choose(4, 11, v->normalA, v->colourA);
        choose(7, 10, v->normalB, v->colourB);
    }
    if (ctx->wantBands) v->bandLow = p1[14] | p2[14], v->bandHigh = p1[15] | p2[15];
    double q1[3] = {face1->projectedCorner[0], face1->projectedCorner[1], face1->projectedCorner[2]};
    double q2[3] = {face2->projectedCorner[0], face2->projectedCorner[1], face2->projectedCorner[2]};
    EdgePointScreen(ctx->view, face1, std::min(Fraction(e1), kBassFullWidth), q1, code1);
    EdgePointScreen(ctx->view, face2, std::min(Fraction(e2), kBassFullWidth), q2, code2);
    for (int i = 0; i < 3; ++i)
        v->projected[i] = sum != 0.0 ? (q2[i] * weight1 + q1[i] * weight2) / sum : q1[i];
    v->projected[1] += v->zStep * ctx->view->zPixelsPerStep;
    v->row = static_cast<int32_t>(std::trunc(v->projected[1]));
    v->projected[2] += static_cast<float>(v->zStep) * ctx->view->zDepthPerStepF;
    if (ctx->wantWorld) {
        double w1[3] = {}, w2[3] = {};
        EdgePointWorld(ctx, face1, std::min(Fraction(e1), kBassFullWidth), v->zStep, code1, w1);
        EdgePointWorld(ctx, face2, std::min(Fraction(e2), kBassFullWidth), v->zStep, code2, w2);
        for (int i = 0; i < 3; ++i)
            v->world[i] = sum != 0.0 ? (w2[i] * weight1 + w1[i] * weight2) / sum : w1[i];
    }
    // Turning comes last because the choice above compares unturned normals with viewDirBody.
    if (BassViewRotated(ctx->view)) RotateVertexNormals(ctx->view, &v->normalB, &v->normalA);
}

void EmitCellFace(const SLbass* stock, BassCellContext* ctx, BassViewVertex* slots[6], int pairing) {
    // The digits of pairing count slots from one, so 13 means slots 0 and 2; any value not listed
    // joins slots 3 and 5. Both slots must be filled beforehand, as their rows decide which
    // becomes end1.
    int a = 3, b = 5;
    if (pairing == 13) a = 0, b = 2;
    if (pairing == 24) a = 1, b = 3;
    if (pairing == 35) a = 2, b = 4;
    BassViewFace face{};
    const bool firstLower = slots[a]->row < slots[b]->row;
    face.end1 = firstLower ? *slots[a] : *slots[b];
    face.end2 = firstLower ? *slots[b] : *slots[a];
    SetFaceCellFrame(stock, ctx, &face);
    face.colourKind = ctx->view->viewFromBelow ? 2 : 1;
    BassCellJob* job = ctx->job;
    DrawFaceRows(ctx->view, &face, job->spanHead, &job->spanTail, &job->openCount);
}

// The caller must have set the face's cell frame, for only the ends, colour kind and section kind
// are written here. The ends are copies, so recolouring them leaves the slots intact for other
// faces.
int EmitSectionFace(const SLbass* stock, BassCellContext* ctx, BassViewFace* face, BassViewVertex* slots[6], int pair) {
    if (pair) {
        const bool fourLower = slots[4]->row < slots[5]->row;
        face->end1 = fourLower ? *slots[4] : *slots[5];
        face->end2 = fourLower ? *slots[5] : *slots[4];
    } else {
        face->end1 = *slots[3];
        face->end2 = *slots[2];
    }
    face->colourKind = 0;
    const BassViewSec* sec = stock->pExt->pViewSec;
    const uint32_t colour = sec ? static_cast<uint8_t>(sec->flag) : 0;
    face->end1.colourA = face->end1.colourB = face->end2.colourA = face->end2.colourB = colour;
    // The flat cut gets one normal at both ends, along the section axis: an X section with side 0
    // gives (1, 0, 0), any other side (-1, 0, 0). It is in stock axes, hence the turning below.
    if (sec && (sec->axis == kBassSectionX || sec->axis == kBassSectionY)) {
        const double sign = sec->side ? -1.0 : 1.0;
        const qxpos n = sec->axis == kBassSectionX ? qxpos{sign, 0, 0} : qxpos{0, sign, 0};
        face->end1.normalA = face->end1.normalB = face->end2.normalA = face->end2.normalB = n;
    }
    if (BassViewRotated(ctx->view)) {
        RotateVertexNormals(ctx->view, &face->end1.normalB, &face->end1.normalA);
        RotateVertexNormals(ctx->view, &face->end2.normalB, &face->end2.normalA);
    }
    face->sectionKind = 1;
    BassCellJob* job = ctx->job;
    DrawFaceRows(ctx->view, face, job->spanHead, &job->spanTail, &job->openCount);
    return 0;
}

// Searches away from the cursor, up the list when seen from below and down it otherwise, and
// stores the level of the first event that ends the search. Returns 1 only for a whole-edge event.
// With no event on that side it returns 0 and leaves zStep unset, so the caller needs a starting
// value.
int NextRunBoundary(const BassCellContext* ctx, const BassEdgeCursor* cursor, int32_t* zStep) {
    const BassBar* list = cursor->begin;
    const int n = cursor->count;
    constexpr uint8_t kPoint = BassAux::Step, kStart = BassAux::Up, kEnd = BassAux::Low;
    if (ctx->view->viewFromBelow == 1) {
        if (cursor->index + 1 >= n) return 0;
        for (int k = cursor->index + 1; k < n; ++k) {
            const BassBar& e = list[k];
            if (Fraction(&e) == kBassFullWidth) {
                *zStep = BarLevel(e);
                // A whole-edge event counts as 0 when it and the event just before it in the walk
                // both carry the point flag.
                return (e.aux & kPoint) && (list[k - 1].aux & kPoint) ? 0 : 1;
            }
            if ((e.aux & kEnd) && !(e.aux & (kPoint | kStart))) {
                *zStep = BarLevel(e);
                return 0;
            }
        }
        *zStep = BarLevel(list[n - 1]);
        return 0;
    }
    if (cursor->index - 1 < 0) return 0;
    for (int k = cursor->index - 1; k >= 0; --k) {
        const BassBar& e = list[k];
        if (Fraction(&e) == kBassFullWidth) {
            *zStep = BarLevel(e);
            return (e.aux & kPoint) && k + 1 < n && (list[k + 1].aux & kPoint) ? 0 : 1;
        }
        // Only a pure start stops the downward walk; events that also carry the end or point flag
        // are passed over. If none qualifies, the list's first event gives the level.
        if (!(e.aux & kPoint) && (e.aux & kStart) && !(e.aux & kEnd)) {
            *zStep = BarLevel(e);
            return 0;
        }
    }
    *zStep = BarLevel(list[0]);
    return 0;
}

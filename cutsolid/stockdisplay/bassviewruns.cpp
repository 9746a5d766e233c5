// The material runs of one edge list drawn as vertical bands of an image column: each run's two events
// are projected to image rows, clipped at a Z section plane or coloured as an X or Y section face.
#include "cutsolid/stockdisplay/bassview.h"

#include <cmath>

#include "cutsolid/slgeometry.h"
#include "cutsolid/stock/bassext.h"

namespace {

constexpr double kTiny = 1e-10;

// Loads both normals, colours and band limits from the vertex's bar. Callers that still replace a
// normal pass rotate as false and turn the normals themselves; otherwise they would be turned
// twice.
void SetFromBar(const tagBassView* v, BassViewVertex* x, bool rotate) {
    double first[3];
    BassBarGetNormals(x->bar, &x->colourA, &x->colourB, first, &x->normalB);
    x->normalA = {first[0], first[1], first[2]};
    const auto* bytes = reinterpret_cast<const uint8_t*>(x->bar);
    x->bandLow = bytes[14];
    x->bandHigh = bytes[15];
    x->smooth = (x->bar->aux & BassAux::Curved) ? 1 : 0;
    if (rotate && BassViewRotated(v)) {
        // Equal normals are turned once and copied, so they remain exactly equal afterwards.
        const bool same = x->normalA.x == x->normalB.x && x->normalA.y == x->normalB.y && x->normalA.z == x->normalB.z;
        x->normalA = BassRotateNormal(v, x->normalA);
        x->normalB = same ? x->normalA : BassRotateNormal(v, x->normalB);
    }
}

// The row of a Z value in this face's column; an end whose next cell further back lands on another
// row kinks the face there.
double RowOf(const tagBassView* v, const BassViewVertex* x, BassViewFace* f, bool kinkTest) {
    // Seen along the Z axis, height covers no rows, so the vertex keeps the row of its projected
    // point, shifted into the image frame when the image is rotated.
    if (v->axisView != 0) return x->projected[1] - (v->imageAngle != 0.0 ? v->rotOrigin[1] : 0.0);
    double c = (x->zWorld - f->worldCorner[2]) * v->zPixelsPerLength + f->projectedCorner[1];
    const double r = v->diagStep[1];
    if (kinkTest && std::fabs(r) > kTiny) {
        const double c2 = c + r;
        // With c = 5.8 and a diagonal step of 0.5 the far end lies at 6.3: the face is kinked at
        // row 5, fraction 0.8, and the vertex moves to 6.3. The sign test catches -0.3 going to
        // 0.4, where both truncate to row 0.
        if (std::trunc(c2) != std::trunc(c) || c2 * c < 0) {
            f->kinked = 1;
            f->kinkRow = static_cast<int32_t>(std::trunc(c));
            f->kinkFraction = c - std::trunc(c);
            c = c2;
        }
    }
    return c;
}

void SetRow(BassViewVertex* x, double c) {
    // Truncation is toward zero, so the fraction takes the sign of the row value: -1.25 gives row
    // -1 and fraction -0.25.
    x->row = static_cast<int32_t>(std::trunc(c));
    x->rowFraction = c - x->row;
}

// A stock without a section record shares one default record, which spares the callers a null
// test.
const BassViewSec& Section(const SLbass* stock) {
    static const BassViewSec kOff{};
    return stock->pExt->pViewSec ? *stock->pExt->pViewSec : kOff;
}

// Has to follow ProjectBarVertex, which loads the bar's own colours and normals and would
// overwrite the section's.
void SetSectionVertexNormal(BassViewVertex* x, const SLbass* stock, const tagBassView* v, BassViewFace* f) {
    const BassViewSec& s = Section(stock);
    x->colourA = x->colourB = static_cast<uint8_t>(s.flag);
    f->sectionKind = 1;
    const double sign = s.side ? -1.0 : 1.0;
    if (s.axis == kBassSectionX) x->normalB = {sign, 0, 0};
    if (s.axis == kBassSectionY) x->normalB = {0, sign, 0};
    if (BassViewRotated(v)) x->normalB = BassRotateNormal(v, x->normalB);
    x->normalA = x->normalB;
}

// Moves one end of a run onto the Z section plane. The end that becomes the cut gets the section
// colour and a normal straight up or down, while its other normal stays the bar's. The normals are
// loaded unrotated so that both can be turned together afterwards.
void ClipVertexAtZSection(const SLbass* stock, const tagBassView* v, BassViewVertex* x, BassViewFace* f) {
    const BassViewSec& s = Section(stock);
    SetFromBar(v, x, false);
    if (s.side == 1) {
        x->colourB = static_cast<uint8_t>(s.flag);
        x->normalB = {0, 0, -1};
        f->sectionKind = 3;
    } else {
        x->colourA = static_cast<uint8_t>(s.flag);
        x->normalA = {0, 0, 1};
        f->sectionKind = 2;
    }
    if (BassViewRotated(v)) {
        x->normalA = BassRotateNormal(v, x->normalA);
        x->normalB = BassRotateNormal(v, x->normalB);
    }
    x->zWorld = v->sectionStepZ * stock->pExt->dZStep + stock->BassOriginInWorld.z;
    const bool kink = v->viewFromBelow == s.side;
    SetRow(x, RowOf(v, x, f, kink));
    x->zStep = v->sectionStepZ;
    x->fraction = kBassFullWidth;
}

} // namespace

// Bytes 4 to 6 and 7 to 9 of the bar are indexes into the normal table, one per component; bytes
// 10 and 11 are the colours. Any output passed as null is skipped.
int BassBarGetNormals(const BassBar* bar, uint32_t* colour11, uint32_t* colour10, double first[3], qxpos* second) {
    const double* t = slGetNrm8ToDoubleTbl();
    const auto* bytes = reinterpret_cast<const uint8_t*>(bar);
    if (colour11) *colour11 = bytes[11];
    if (colour10) *colour10 = bytes[10];
    if (first) first[0] = t[bytes[4]], first[1] = t[bytes[5]], first[2] = t[bytes[6]];
    if (second) *second = {t[bytes[7]], t[bytes[8]], t[bytes[9]]};
    return 0;
}

void ProjectBarVertex(const SLbass* stock, const tagBassView* v, BassViewVertex* x, BassViewFace* f) {
    SetFromBar(v, x, true);
    const uint32_t code = x->bar->bz;
    x->zWorld = (code & kBassZMask) * stock->pExt->dZStep + stock->BassOriginInWorld.z;
    const uint8_t aux = x->bar->aux;
    const bool kink = !(aux & BassAux::Step) && ((v->viewFromBelow == 1 && !(aux & BassAux::Low)) ||
                                                 (v->viewFromBelow == 0 && !(aux & BassAux::Up)));
    SetRow(x, RowOf(v, x, f, kink));
    x->fraction = static_cast<int32_t>(code >> 21);
    x->zStep = static_cast<int32_t>(code & kBassZMask);
}

// Visits the runs nearest first: upward through the list when seen from below, downward otherwise.
// In both cases end1 gets the lower event and end2 the next one up. Drawing stops once open is no
// longer positive; -1 reports a tail that is not the last span.
int DrawEdgeListRuns(SLbass* stock, tagBassView* v, BassViewFace* f, BassRowSpan* head, BassRowSpan** tail,
                     int* open) {
    const BassBarRefs& list = *f->barList;
    const int n = static_cast<int>(list.size());
    const BassViewSec& s = Section(stock);
    const bool upward = v->viewFromBelow == 1;
    const double keepRow1 = f->end1.projected[1], keepRow2 = f->end2.projected[1];
    for (int k = 0; k < n; ++k) {
        int i1, i2;
        if (upward) {
            if (!(list[k]->aux & BassAux::Up) || k + 1 >= n) continue;
            i1 = k, i2 = k + 1;
        } else {
            const int j = n - 1 - k;
            if (j < 1 || !(list[j]->aux & BassAux::Low)) continue;
            i1 = j - 1, i2 = j;
        }
        f->kinked = 0;
        f->sectionKind = 0;
        BassViewVertex& a = f->end1;
        BassViewVertex& b = f->end2;
        a.bar = list[i1], a.eventIndex = i1, a.projected[1] = keepRow1;
        b.bar = list[i2], b.eventIndex = i2, b.projected[1] = keepRow2;
        const int32_t z1 = BarLevel(*a.bar), z2 = BarLevel(*b.bar);
        // For side 0 and a run from step 100 to 200, a plane at 250 draws the run whole, one at
        // 150 clips its upper end and one at 50 skips it. Side 1 mirrors this and clips the lower
        // end.
        if (s.mode == 1 && s.axis == kBassSectionZ && !(s.side == 0 ? v->sectionStepZ > z2 : v->sectionStepZ < z1)) {
            const int32_t d = v->sectionStepZ;
            if (s.side == 0) {
                if (d < z1) continue;
                ClipVertexAtZSection(stock, v, &b, f);
                ProjectBarVertex(stock, v, &a, f);
            } else {
                if (d > z2) continue;
                ClipVertexAtZSection(stock, v, &a, f);
                ProjectBarVertex(stock, v, &b, f);
            }
        } else {
            const bool planeFace = s.mode == 1 && (s.axis == kBassSectionX || s.axis == kBassSectionY) &&
                                   f->onSectionPlane == 1;
            ProjectBarVertex(stock, v, &b, f);
            if (planeFace) SetSectionVertexNormal(&b, stock, v, f);
            ProjectBarVertex(stock, v, &a, f);
            if (planeFace) SetSectionVertexNormal(&a, stock, v, f);
        }
        DrawFaceRows(v, f, head, tail, open);
        if ((*tail)->next != nullptr) return -1;
        if (*open <= 0) break;
    }
    return 0;
}

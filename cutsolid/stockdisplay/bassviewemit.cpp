// The one place where stock pixels are written: a face's row range is clipped against the rows of its
// column that no nearer face has covered yet, the visible rows get depth and colour, and are closed.
// Cells arrive front to back, so the first face that reaches a pixel owns it and no depth test is made.
#include "cutsolid/stockdisplay/bassview.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cutsolid/slcolor.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"

namespace {

constexpr double kTiny = 1e-10;

bool Comparing(const tagBassView* v) {
    return (v->flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
}

int32_t BaseRow(const tagBassView* v) {
    return static_cast<int32_t>(std::trunc(v->imageMin[1]));
}

bool FullWidth(const BassViewVertex& v) {
    return v.bar == nullptr || BarWidth(*v.bar) == kBassFullWidth;
}

double Dot(const double a[3], const qxpos& b) {
    return a[0] * b.x + a[1] * b.y + a[2] * b.z;
}

struct ColourChoice {
    uint32_t index;
    qxpos normal;
    uint8_t band;
    bool firstRow; // one of the table's first rows applied
};

// Which end's colour and normal a column-mode row shows.
ColourChoice ChooseBarColour(const tagBassView* v, const BassViewFace* f, int32_t row, bool comparison) {
    const bool bothFull = FullWidth(f->end1) && FullWidth(f->end2);
    if (v->viewFromBelow == 1) {
        const BassViewVertex& e = f->end1;
        const bool before = comparison ? row <= f->kinkRow : row < f->kinkRow;
        if (bothFull || (f->kinked && before && FullWidth(e)))
            return {e.colourB, e.normalB, e.bandLow, true};
        if (Dot(v->viewDir, e.normalA) <= 0 || FullWidth(e)) return {e.colourA, e.normalA, e.bandHigh, false};
        return {e.colourB, e.normalB, e.bandLow, false};
    }
    const BassViewVertex& e = f->end2;
    const bool after = comparison ? row >= f->kinkRow : row > f->kinkRow;
    if (bothFull || (f->kinked && after && FullWidth(e))) return {e.colourA, e.normalA, e.bandHigh, true};
    if (Dot(v->viewDir, e.normalB) <= 0 || FullWidth(e)) return {e.colourB, e.normalB, e.bandLow, false};
    return {e.colourA, e.normalA, e.bandHigh, false};
}

void PutColour(uint8_t* pixel, unsigned long ref) {
    pixel[0] = static_cast<uint8_t>(ref & 0xFF);
    pixel[1] = static_cast<uint8_t>((ref >> 8) & 0xFF);
    pixel[2] = static_cast<uint8_t>((ref >> 16) & 0xFF);
}

uint8_t SectionColour(const SLbass* stock) {
    const BassViewSec* s = stock->pExt->pViewSec;
    return s ? static_cast<uint8_t>(s->flag) : 0;
}

// The colour a comparison pixel takes in column mode, where the band comes from the bar's band byte.
unsigned long CompareRowColour(const tagBassView* v, const BassViewFace* f, const ColourChoice& c, int32_t row,
                               uint8_t marker) {
    const SLbass* stock = v->stock;
    const bool section = f->sectionKind == 1 || (c.firstRow && f->sectionKind == (v->viewFromBelow ? 3 : 2));
    qxpos n = c.normal;
    if (section) return slGlColor(SectionColour(stock), &n);
    const BassViewVertex& a = f->end1;
    const BassViewVertex& b = f->end2;
    double y1 = a.row + a.rowFraction, y2 = b.row + b.rowFraction;
    if (f->kinked) {
        if (v->viewFromBelow == 0)
            y2 = f->kinkRow + f->kinkFraction;
        else
            y1 = f->kinkRow + f->kinkFraction;
    }
    double z;
    if (f->kinked && v->viewFromBelow == 1 && row <= f->kinkRow)
        z = a.zStep;
    else if (f->kinked && v->viewFromBelow == 0 && row >= f->kinkRow)
        z = b.zStep;
    else if (std::fabs(y2 - y1) < kTiny)
        z = v->viewFromBelow ? a.zStep : b.zStep;
    else {
        const double t = ((y2 - row) * a.zStep + (row - y1) * b.zStep) / (y2 - y1);
        z = t < a.zStep ? a.zStep : std::min<double>(t, b.zStep);
    }
    const double sample[9] = {0, 0, 0, f->cellX * stock->dTileSize, f->cellY * stock->dTileSize,
                              z * stock->pExt->dZStep, 0, 0, 0};
    tagfloatpos rgb = ComparisonColour(v, sample, marker, c.band, false);
    return slBassCompGlColor(&rgb, &n);
}

// Depth of row i of a kinked face seen from above, from the kink row on. The face turns at the kink's exact
// row (kinkRow plus its fraction), not at its whole row: turning at the whole row put the top face behind
// its plane by the fraction times the vertical's depth step per row, a whole world step in a steep view.
// Across the edge the nearer plane's depth would lie in front of the edge itself, so the row takes the
// farther of the two planes (the vertical below the kink, the top face above it).
float TopFaceDepth(const BassViewFace* f, int32_t i, float slope, float s2, float refRow, float refDepth,
                   float nearest) {
    const float kink = static_cast<float>(f->kinkRow + f->kinkFraction);
    const float atKink = (kink - refRow) * slope + refDepth;
    const float top = (i - kink) * s2 + atKink;
    const float vertical = (i - refRow) * slope + refDepth;
    return std::max(std::max(top, vertical), nearest);
}

void FillBarFaceRows(tagBassView* v, const BassViewFace* f, int32_t first, int32_t last) {
    const bool comparison = Comparing(v);
    if (comparison && v->comparePass == 1) return;
    const float slope = v->depthPerPixel;
    const float refRow = static_cast<float>(f->projectedCorner[1]);
    const float refDepth = static_cast<float>(f->projectedCorner[2]);
    float s2 = 0.0f;
    if (f->kinked && std::fabs(v->diagStep[1]) > kTiny)
        s2 = static_cast<float>(v->diagStep[2] / v->diagStep[1]);
    float base;
    if (v->axisView != 0) {
        base = refDepth;
    } else {
        if (f->kinked) {
            const float kinkBase = (f->kinkRow - refRow) * (refRow > f->kinkRow ? s2 : slope) + refDepth;
            if (v->viewFromBelow == 0 && first <= f->kinkRow)
                base = (first - refRow) * slope + refDepth;
            else
                base = kinkBase;
        } else {
            base = (first - refRow) * slope + refDepth;
        }
        base = std::max(base, static_cast<float>(v->imageMin[2]));
    }
    // Seen from above, a kinked face climbs the cell's vertical from the reference corner and turns onto
    // the top face at the kink.
    const bool onTop = f->kinked && v->axisView == 0 && v->viewFromBelow == 0 && refRow <= f->kinkRow;
    const int32_t baseRow = BaseRow(v);
    bool haveColour = false;
    unsigned long colour = 0;
    for (int32_t i = first; i <= last; ++i) {
        const int64_t index = int64_t(f->column) + int64_t(i - baseRow) * v->imageWidth;
        if (f->column < 0 || f->column >= v->imageWidth || index < 0 || index >= v->imagePixels) continue;
        float depth;
        if (v->axisView != 0) {
            depth = (v->viewFromBelow ? f->end1.zStep : f->end2.zStep) * v->zDepthPerStepF + base;
        } else if (f->kinked && v->viewFromBelow == 1) {
            depth = i <= f->kinkRow ? (f->kinkRow - i) * s2 + base : (i - f->kinkRow) * slope + base;
        } else if (f->kinked) {
            if (i < f->kinkRow)
                depth = (i - first) * slope + base;
            else if (onTop)
                depth = TopFaceDepth(f, i, slope, s2, refRow, refDepth, static_cast<float>(v->imageMin[2]));
            else if (first > f->kinkRow)
                depth = (i - f->kinkRow) * s2 + base;
            else
                depth = (i - f->kinkRow) * s2 + (f->kinkRow - first) * slope + base;
        } else {
            depth = (i - first) * slope + base;
        }
        v->depthImage[index] = depth;
        if ((v->flags & kBassDrawPick) && i == v->pickY) CapturePickedCell(v, f);
        uint8_t* pixel = v->colorImage + 4 * index;
        if (comparison) {
            const ColourChoice c = ChooseBarColour(v, f, i, true);
            PutColour(pixel, CompareRowColour(v, f, c, i, pixel[0]));
            continue;
        }
        if (!haveColour || f->kinked) {
            ColourChoice c = ChooseBarColour(v, f, i, false);
            colour = slGlColor(static_cast<int>(c.index), &c.normal);
            haveColour = true;
        }
        PutColour(pixel, colour);
    }
}

// The colour of a cell-mode comparison pixel: the drawn stock's point and normal go into the pixel's record,
// the band comes from the face's band bytes.
unsigned long CompareCellColour(const tagBassView* v, const BassViewFace* f, double* record, int32_t step,
                                const double worldStart[3], const double worldSlope[3], qxpos n, uint8_t marker) {
    const BassViewVertex& a = f->end1;
    const BassViewVertex& b = f->end2;
    for (int k = 0; k < 3; ++k)
        record[3 + k] = worldStart[k] + step * worldSlope[k];
    qxpos stockNormal = n;
    if (BassViewRotated(v)) {
        tagSLm4x4s m = v->stock->mPostureInv;
        m.m[3][0] = m.m[3][1] = m.m[3][2] = 0.0;
        stockNormal = slMultiM4x4(n, &m);
    }
    record[6] = stockNormal.x, record[7] = stockNormal.y, record[8] = stockNormal.z;
    const bool section = f->sectionKind == 1 || (f->sectionKind == 2 && f->colourKind == 1) ||
                         (f->sectionKind == 3 && f->colourKind == 2);
    if (section) return slGlColor(SectionColour(v->stock), &n);
    uint8_t band;
    switch (f->colourKind) {
    case 1:
        band = a.bandHigh | b.bandHigh;
        break;
    case 2:
        band = a.bandLow | b.bandLow;
        break;
    case 3:
        band = b.bar ? reinterpret_cast<const uint8_t*>(b.bar)[14] : b.bandLow;
        break;
    default:
        band = b.zStep < a.zStep ? a.bandLow : a.bandHigh;
        break;
    }
    tagfloatpos rgb = ComparisonColour(v, record, marker, band, true);
    return slBassCompGlColor(&rgb, &n);
}

// Cell-mode faces carry their ends projected into the image; rows interpolate depth between them.
void FillProjectedFaceRows(tagBassView* v, const BassViewFace* f, int32_t first, int32_t last) {
    const double dy = f->end2.projected[1] - f->end1.projected[1];
    const double slope = std::fabs(dy) <= kTiny ? 0.0 : (f->end2.projected[2] - f->end1.projected[2]) / dy;
    double start = f->end1.projected[2];
    if (v->axisView == 0) start += (first - f->end1.projected[1]) * slope;
    const int32_t baseRow = BaseRow(v);
    const int32_t pickedColumn = v->pickX - static_cast<int32_t>(v->nearCornerWin[0] + 0.5) - v->firstColumn;
    // With a comparison the faces carry world points: each row's point goes into the pixel's record.
    const bool comparison = Comparing(v) && v->compareImage;
    double worldStart[3], worldSlope[3];
    for (int k = 0; k < 3; ++k) {
        worldSlope[k] = std::fabs(dy) <= kTiny ? 0.0 : (f->end2.world[k] - f->end1.world[k]) / dy;
        worldStart[k] = f->end1.world[k] + (v->axisView == 0 ? (first - f->end1.projected[1]) * worldSlope[k] : 0.0);
    }
    for (int32_t i = first; i <= last; ++i) {
        const int64_t index = int64_t(f->column) + int64_t(i - baseRow) * v->imageWidth;
        if (f->column < 0 || f->column >= v->imageWidth || index < 0 || index >= v->imagePixels) continue;
        double* record = comparison ? reinterpret_cast<double*>(v->compareImage + index * kSLmdlCmpCellBytes) : nullptr;
        if (comparison && v->comparePass == 1) {
            for (int k = 0; k < 3; ++k)
                record[k] = worldStart[k] + (i - first) * worldSlope[k];
            v->colorImage[4 * index] = 1;
            continue;
        }
        v->depthImage[index] = static_cast<float>((i - first) * slope + start);
        // A pick renders the columns beside the picked one too; only the picked column's face counts.
        if ((v->flags & kBassDrawPick) && i == v->pickY && f->column == pickedColumn) CapturePickedCell(v, f);
        uint32_t ci;
        qxpos n;
        const BassViewVertex& a = f->end1;
        const BassViewVertex& b = f->end2;
        switch (f->colourKind) {
        case 1:
            ci = b.colourA, n = b.normalA;
            break;
        case 2:
            ci = b.colourB, n = b.normalB;
            break;
        case 3: {
            const double* t = v->nrmTable;
            const auto* bytes = reinterpret_cast<const uint8_t*>(b.bar);
            n = b.bar ? qxpos{t[bytes[7]], t[bytes[8]], t[bytes[9]]} : b.normalB;
            if (BassViewRotated(v)) n = BassRotateNormal(v, n);
            ci = b.bar ? bytes[10] : b.colourB;
            break;
        }
        default: {
            qxpos n1, n2;
            if (b.zStep < a.zStep)
                n1 = a.normalB, n2 = b.normalA, ci = a.colourB;
            else
                n1 = b.normalB, n2 = a.normalA, ci = a.colourA;
            const bool differ = n1.x != n2.x || n1.y != n2.y || n1.z != n2.z;
            n = differ ? (Dot(v->viewDir, n1) < Dot(v->viewDir, n2) ? n1 : n2) : n1;
            break;
        }
        }
        if (comparison) {
            PutColour(v->colorImage + 4 * index, CompareCellColour(v, f, record, i - first, worldStart, worldSlope, n,
                                                                  v->colorImage[4 * index]));
            continue;
        }
        PutColour(v->colorImage + 4 * index, slGlColor(static_cast<int>(ci), &n));
    }
}

void Fill(tagBassView* v, BassViewFace* f, int32_t first, int32_t last) {
    if (v->mode == kBassCellMode)
        FillProjectedFaceRows(v, f, first, last);
    else
        FillBarFaceRows(v, f, first, last);
}

bool RowRange(const tagBassView* v, const BassViewFace* f, int32_t& top, int32_t& bottom) {
    top = f->end1.row;
    bottom = f->end2.row;
    if (v->mode == kBassCellMode) {
        const BassViewVertex& a = f->end1;
        const BassViewVertex& b = f->end2;
        if (b.row < a.row) {
            top = b.projected[1] - b.row > 0.1 ? b.row + 1 : b.row;
            bottom = a.row;
        } else {
            top = a.projected[1] - a.row > 0.1 ? a.row + 1 : a.row;
            bottom = b.row;
        }
        return !(bottom < top) && !(top < 0 && bottom < 0);
    }
    if (bottom < top) return false;
    const BassViewSec* sec = v->stock->pExt->pViewSec;
    const bool sectionPlane = sec && sec->mode == 1 && f->onSectionPlane;
    int32_t plainTop = top + (f->end1.rowFraction > kTiny ? 1 : 0);
    int32_t plainBottom = bottom - (f->end2.rowFraction < -kTiny ? 1 : 0);
    if (v->axisView != 0 || !FullWidth(f->end1) || !FullWidth(f->end2) || sectionPlane) {
        top = plainTop;
        bottom = plainBottom;
    } else {
        if (!f->kinked) return false;
        if (v->viewFromBelow == 1) {
            top = plainTop;
            bottom = f->kinkRow - (f->kinkFraction < -kTiny ? 1 : 0);
        } else {
            top = f->kinkRow + (f->kinkFraction > kTiny ? 1 : 0);
            bottom = plainBottom;
        }
    }
    return !(bottom < top) && !(top < 0 && bottom < 0);
}

} // namespace

void DrawFaceRows(tagBassView* v, BassViewFace* f, BassRowSpan* head, BassRowSpan** tail, int* open) {
    int32_t top, bottom;
    if (!RowRange(v, f, top, bottom)) return;
    BassRowSpan* span = head->next;
    int visited = 0;
    const int count = *open;
    while (span && visited < count) {
        ++visited;
        BassRowSpan* following = span->next;
        const int32_t lo = span->firstRow, hi = span->lastRow;
        if (bottom < lo || top > hi) {
            span = following;
            continue;
        }
        Fill(v, f, std::max(top, lo), std::min(bottom, hi));
        if (top <= lo && bottom >= hi) {
            // The span is closed: its node goes back to the spare end of the chain.
            if (span != *tail) {
                BassRowSpan* before = span->previous ? span->previous : head;
                before->next = following;
                if (following) following->previous = span->previous;
                span->firstRow = span->lastRow = 0;
                span->previous = *tail;
                span->next = nullptr;
                (*tail)->next = span;
                *tail = span;
            } else {
                span->firstRow = span->lastRow = 0;
            }
            --*open;
        } else if (top <= lo) {
            span->firstRow = bottom + 1;
        } else if (bottom >= hi) {
            span->lastRow = top - 1;
        } else if (*open < kBassSpanNodes && *tail != span && (*tail)->previous) {
            BassRowSpan* spare = *tail;
            *tail = spare->previous;
            (*tail)->next = nullptr;
            spare->firstRow = bottom + 1;
            spare->lastRow = hi;
            spare->next = span->next;
            spare->previous = span;
            if (span->next) span->next->previous = spare;
            span->next = spare;
            if (*tail == span) *tail = spare;
            span->lastRow = top - 1;
            ++*open;
        }
        span = following;
    }
}

void CapturePickedCell(tagBassView* v, const BassViewFace* f) {
    const bool firstLower = f->end1.row + f->end1.rowFraction <= f->end2.row + f->end2.rowFraction;
    const BassViewVertex& l = firstLower ? f->end1 : f->end2;
    const BassViewVertex& h = firstLower ? f->end2 : f->end1;
    const double yl = l.row + l.rowFraction, yh = h.row + h.rowFraction;
    const int32_t p = v->pickY;
    if (!(l.row <= p && p <= h.row)) return;
    int32_t step;
    if (l.fraction >= kBassFullWidth && h.fraction >= kBassFullWidth) {
        if (yh - p > p - yl)
            step = l.zStep;
        else if (yh - p < p - yl)
            step = h.zStep;
        else
            step = v->viewFromBelow == 0 ? h.zStep : l.zStep;
    } else if (std::fabs(yl - yh) <= kTiny || yl >= p) {
        step = v->viewFromBelow == 0 ? h.zStep : l.zStep;
    } else {
        step = static_cast<int32_t>((h.zStep * (p - yl) + l.zStep * (yh - p)) / (yh - yl));
    }
    v->pickCellX = static_cast<uint32_t>(f->cellX);
    v->pickCellY = static_cast<uint32_t>(f->cellY);
    v->pickZStep = static_cast<uint32_t>(step);
    v->pickHit = 1;
}

namespace {

tagfloatpos BandColour(const tagBassView* v, int band) {
    constexpr float kGrey = 210.0f / 255.0f;
    tagfloatpos colour{kGrey, kGrey, kGrey};
    if (band == 0 || !v->compare) return colour;
    if (band > 0 && (v->flags & kBassDrawCompare1)) return v->compare->bandColour[band - 1];
    if (band < 0 && (v->flags & kBassDrawCompare2)) return v->compare->bandColour[2 - band];
    return colour;
}

} // namespace

tagfloatpos ComparisonColour(const tagBassView* v, const double* sample, uint8_t marker, uint8_t bandByte,
                             bool cellMode) {
    const tagfloatpos grey = BandColour(v, 0);
    const double* point = sample + 3; // the drawn stock's point
    if (v->compare && v->compare->clipBox) {
        for (int i = 0; i < 3; ++i)
            if (point[i] < v->compareBoxMin[i] || point[i] > v->compareBoxMax[i]) return grey;
    }
    static constexpr int kBands[7] = {1, 2, 3, 0, -1, -2, -3};
    int a = 0, b = 0;
    bool any = false;
    for (int bit = 0; bit < 7; ++bit) {
        if (bit == 3 || !(bandByte & (1u << bit))) continue;
        const int band = kBands[bit];
        if (!any) a = b = band;
        a = std::min(a, band);
        b = std::max(b, band);
        any = true;
    }
    if (!cellMode) return BandColour(v, a);
    if (!marker) return BandColour(v, std::abs(a) > std::abs(b) ? a : b);
    const double d[3] = {point[0] - sample[0], point[1] - sample[1], point[2] - sample[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length <= kTiny || !v->compare) return grey;
    double c1 = 0, c0 = 0;
    slG3CosAngle2Vector(d[0], d[1], d[2], v->viewDirBody[0], v->viewDirBody[1], v->viewDirBody[2], &c1);
    slG3CosAngle2Vector(d[0], d[1], d[2], sample[6], sample[7], sample[8], &c0);
    const double g = std::fabs(c0 * length);
    const bool positive = c1 > 0;
    const double* list = positive ? v->compare->threshold1 : v->compare->threshold2;
    const int count = std::clamp(v->compare->thresholdCount[positive ? 0 : 1], 0, 3);
    const double allowance = v->compareTolerance;
    if (count == 0 || g <= list[0] - allowance) return grey;
    int band = 0;
    for (int k = count - 1; k >= 0; --k) {
        if (g > list[k] - allowance) {
            band = positive ? k + 1 : -(k + 1);
            break;
        }
    }
    band = std::clamp(band, a, b);
    return BandColour(v, band);
}

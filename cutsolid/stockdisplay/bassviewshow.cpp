// Entry points of the stock drawing: set-up, one pool task per image column, and the composition of the
// finished image into the frame buffer.
#include "cutsolid/stockdisplay/bassview.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slview.h"
#include "cutsolid/stock/bassext.h"
#include "cutsolid/stock/bassthreadpool.h"

namespace {

// The images of the slot drawn last, used for a slot the view has no images for. Only the GL thread
// draws, so it takes no lock. The view and slot they came from are kept with them: images are sized for
// their own view and are freed when it rebuilds or drops them, so they are taken again from that
// slot on every use and never from another view.
struct LastSlotCache {
    // The order is fixed: BuildBassView receives entries 0 and 1 as byte images and entries 2 and
    // 3 as float images.
    uint32_t* image[4] = {};
    void* compare[2] = {};
    const SLview* view = nullptr;
    // The -1 is never used as an index: view stays null until a slot has been taken, and the
    // fallback needs it to match a non-null view.
    long slot = -1;
};
LastSlotCache g_lastSlot;

void TakeSlotImages(const SLviewbuf* buf) {
    g_lastSlot.image[0] = buf->pixelBuf1;
    g_lastSlot.image[1] = buf->squareBuf1;
    g_lastSlot.image[2] = buf->pixelBuf2;
    g_lastSlot.image[3] = buf->squareBuf2;
}

bool Comparing(uint32_t flags) {
    return (flags & (kBassDrawCompare1 | kBassDrawCompare2)) != 0;
}

// In cell mode columnOffset turns the column into an image column; in the other modes it already
// is one. One extra column is allowed on each side. With an offset of 100 in cell mode, column
// -101 maps to -1 and is kept, while -102 is dropped.
bool ColumnWanted(const tagBassView* r, int column, int columnOffset) {
    const int c = r->mode == kBassCellMode ? column + columnOffset : column;
    return c >= -1 && c <= r->imageMax[0] + 1;
}

void RenderSequential(SLbass* stock, tagBassView* record, int first, int last, int columnOffset) {
    BassColumnBuilder builder;
    builder.stock = stock;
    builder.view = record;
    // A step below 1 becomes 1, since the loop would otherwise never reach its end.
    const int step = record->columnStep > 0 ? record->columnStep : 1;
    for (int c = first; c <= last; c += step)
        if (ColumnWanted(record, c, columnOffset)) BuildViewColumn(&builder, c);
}

// Carries a screen pixel into the turned image by rotating it about rotCentre and subtracting
// rotOrigin. The result is truncated toward zero, so 12.9 becomes 12.
void ToImagePoint(const tagBassView* r, int32_t& x, int32_t& y) {
    if (r->imageAngle == 0.0) return;
    double m[3][3];
    MakeRotation2D(m, r->imageAngle, r->rotCentre);
    // Both results are computed before either is stored, because py still needs the old x.
    const double px = m[0][0] * x + m[0][1] * y + m[0][2] - r->rotOrigin[0];
    const double py = m[1][0] * x + m[1][1] * y + m[1][2] - r->rotOrigin[1];
    x = static_cast<int32_t>(px);
    y = static_cast<int32_t>(py);
}

// Rotates both images by -imageAngle into the alternate buffers and swaps the pointers. Afterwards
// colorImage and depthImage measure screenWidth by screenHeight, so the caller must stop using
// imageWidth and imageHeight.
void TurnImagesBack(tagBassView* r) {
    const SLview* v = r->view;
    // Opaque fill with the first colour component in the lowest byte: a clear colour of (1, 0.5,
    // 0) gives 0xFF007FFF.
    uint32_t fill = 0xFF000000u;
    for (int i = 0; i < 3; ++i)
        fill |= static_cast<uint32_t>(v->clearColour[i] * 255.0f) << (8 * i);
    const double dcx = r->rotCentre[0] - r->screenMin[0], dcy = r->rotCentre[1] - r->screenMin[1];
    slImageRot2D(reinterpret_cast<const uint32_t*>(r->colorImage), r->imageWidth, r->imageHeight,
                 r->rotCentreImage[0], r->rotCentreImage[1], reinterpret_cast<uint32_t*>(r->colorImageAlt),
                 r->screenWidth, r->screenHeight, dcx, dcy, -r->imageAngle, &fill);
    std::swap(r->colorImage, r->colorImageAlt);
    // The rotation takes 32-bit words, so the depth fill is the bit pattern of 1.0f (0x3F800000),
    // copied rather than converted. 1.0 is the far end of GL's default depth range.
    float one = 1.0f;
    uint32_t depthFill;
    std::memcpy(&depthFill, &one, sizeof depthFill);
    slImageRot2D(reinterpret_cast<const uint32_t*>(r->depthImage), r->imageWidth, r->imageHeight,
                 r->rotCentreImage[0], r->rotCentreImage[1], reinterpret_cast<uint32_t*>(r->depthImageAlt),
                 r->screenWidth, r->screenHeight, dcx, dcy, -r->imageAngle, &depthFill);
    std::swap(r->depthImage, r->depthImageAlt);
}

struct SavedPlacement {
    tagSLm4x4s mRot, mPosture, mPostureInv, mMc, mMcInv;
    double rot[3];
    qxpos body, grid;
};

// The values are listed in the member order of SavedPlacement; reordering the struct means
// reordering this list.
SavedPlacement SavePlacement(const SLbass* s) {
    return {s->mRot, s->mPosture, s->mPostureInv, s->mMc, s->mMcInv, {s->dRotA, s->dRotB, s->dRotC},
            s->BodyOriginInWorld, s->BassOriginInWorld};
}

void RestorePlacement(SLbass* s, const SavedPlacement& p) {
    s->mRot = p.mRot, s->mPosture = p.mPosture, s->mPostureInv = p.mPostureInv;
    s->mMc = p.mMc, s->mMcInv = p.mMcInv;
    s->dRotA = p.rot[0], s->dRotB = p.rot[1], s->dRotC = p.rot[2];
    s->BodyOriginInWorld = p.body;
    s->BassOriginInWorld = {s->BassOriginInBody.x + p.body.x, s->BassOriginInBody.y + p.body.y,
                            s->BassOriginInBody.z + p.body.z};
}

} // namespace

// Blocks until every column is built, so the caller may read the images or start another pass at
// once. The depth scale is set first because it belongs to the stock being drawn, and two stocks
// can share one record. A pick stays on the calling thread, since its hit is read back from that
// shared record.
int MakeBuffer(SLbass* stock, tagBassView* record, int firstColumn, int lastColumn, int columnOffset) {
    SetBassViewDepthScale(stock, record);
    BassThreadPool& pool = BassThreadPool::Instance();
    const long workers = static_cast<long>(pool.GetSize());
    if ((record->flags & kBassDrawPick) || workers < 1) {
        RenderSequential(stock, record, firstColumn, lastColumn, columnOffset);
        return 0;
    }
    // One builder per worker index, so tasks running under different indices share no builder. The
    // vector must not be resized while tasks hold references into it.
    std::vector<BassColumnBuilder> builders(static_cast<std::size_t>(workers));
    pool.Wait();
    const int step = record->columnStep > 0 ? record->columnStep : 1;
    for (int c = firstColumn; c <= lastColumn; c += step) {
        if (record->mode != kBassCellMode && !ColumnWanted(record, c, columnOffset)) continue;
        pool.Push([&builders, stock, record, c](long worker) {
            if (worker < 0 || worker >= static_cast<long>(builders.size())) return;
            BassColumnBuilder& b = builders[static_cast<std::size_t>(worker)];
            b.stock = stock;
            b.view = record;
            BuildViewColumn(&b, c);
        });
    }
    // The tasks refer to the local builders, so they must all finish before this function returns.
    pool.Wait();
    return 0;
}

// Draws or picks one stock in slot 0 to 7. Returns 0 when the pass ran, even if a pick hit
// nothing, and -1 when an image, comparison buffer, stock, record or smoothing copy is not
// available.
long slShowBass_OLD(long flags, SLbass* stock, SLview* view, long slot, BassMdlcmpView* compare) {
    if (!view || slot < 0 || slot > 7) return -1;
    // The pointers are read from the view's buffer on each call. An empty slot falls back to the
    // last slot taken, but only within the same view; otherwise the images are cleared and the
    // check below returns -1.
    if (const SLviewbuf* buf = view->stockBuf[slot]) {
        TakeSlotImages(buf);
        g_lastSlot.view = view;
        g_lastSlot.slot = slot;
    } else if (const SLviewbuf* last = g_lastSlot.view == view ? view->stockBuf[g_lastSlot.slot] : nullptr) {
        TakeSlotImages(last);
    } else {
        for (uint32_t*& image : g_lastSlot.image)
            image = nullptr;
    }
    for (uint32_t* image : g_lastSlot.image)
        if (!image) return -1;
    if (compare) {
        g_lastSlot.compare[0] = view->mdlCmpBuf[0];
        g_lastSlot.compare[1] = view->mdlCmpBuf[1];
        if (!g_lastSlot.compare[0] || !g_lastSlot.compare[1] || !compare->stock) return -1;
    } else {
        g_lastSlot.compare[0] = g_lastSlot.compare[1] = nullptr;
    }
    if (!stock || !stock->pExt) return -1;
    const uint32_t bits = static_cast<uint32_t>(flags);
    const bool pick = (bits & kBassDrawPick) != 0;
    // From here on each exit has to pop this matrix, selecting the modelview stack again first.
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    tagBassView* r = BuildBassView(
        stock, view, bits, reinterpret_cast<uint8_t*>(g_lastSlot.image[0]),
        reinterpret_cast<uint8_t*>(g_lastSlot.image[1]), reinterpret_cast<float*>(g_lastSlot.image[2]),
        reinterpret_cast<float*>(g_lastSlot.image[3]), static_cast<uint8_t*>(g_lastSlot.compare[0]),
        static_cast<uint8_t*>(g_lastSlot.compare[1]), compare);
    if (!r) {
        if (pick) stock->pExt->bPickHit = 0;
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        return -1;
    }
    r->stock = stock;
    r->columnStep = 1;
    const int columnOffset = static_cast<int>(r->nearCornerWin[0] + 0.5);
    int first = r->firstColumn, last = r->lastColumn;
    // A pick builds only the columns around the picked point. In cell mode, pickX 150 with an
    // offset of 100 gives columns 49 to 51; the other modes build a single column.
    if (pick) {
        int32_t x = view->pickPoint[0], y = view->pickPoint[1];
        ToImagePoint(r, x, y);
        r->pickX = x;
        r->pickY = y;
        stock->pExt->bPickHit = 0;
        if (r->mode == kBassCellMode) {
            first = r->pickX - columnOffset - 1;
            last = r->pickX - columnOffset + 1;
        } else {
            first = last = r->pickX - static_cast<int>(r->scanOrigin[0] + 0.5);
        }
    } else {
        view->stockDrawMode = r->mode;
    }
    // The comparison stock goes first, through the same record and column range; comparePass tells
    // the passes apart, 1 for it and -1 for the main stock that follows.
    if (compare && Comparing(bits)) {
        r->comparePass = 1;
        MakeBuffer(compare->stock, r, first, last, columnOffset);
        r->comparePass = -1;
    }
    MakeBuffer(stock, r, first, last, columnOffset);
    // Declared out here because colour may point into it until the drawing calls are done.
    std::unique_ptr<uint32_t, decltype(&std::free)> smoothed(nullptr, &std::free);
    if (pick) {
        if (r->pickHit) {
            stock->pExt->bPickHit = 1;
            stock->pExt->nPickTileX = static_cast<int32_t>(r->pickCellX);
            stock->pExt->nPickTileY = static_cast<int32_t>(r->pickCellY);
            stock->pExt->nPickLevel = static_cast<int32_t>(r->pickZStep);
        }
    } else {
        if (r->imageAngle != 0.0) TurnImagesBack(r);
        const bool turned = r->imageAngle != 0.0;
        const int w = turned ? r->screenWidth : r->imageWidth;
        const int h = turned ? r->screenHeight : r->imageHeight;
        const double* origin = turned ? r->screenMin : r->imageMin;
        const uint8_t* colour = r->colorImage;
        // Smoothing starts when a cell step is wider than 3 pixels. Steps of 4.7 and 2.1 give a
        // size of 4, the larger one truncated.
        if (r->mode == kBassColumnMode && (std::fabs(r->xStep[0]) > 3 || std::fabs(r->yStep[0]) > 3)) {
            const int n = static_cast<int>(std::max(std::fabs(r->xStep[0]), std::fabs(r->yStep[0])));
            const std::size_t pixels = static_cast<std::size_t>(w) * h;
            smoothed.reset(static_cast<uint32_t*>(std::malloc(pixels * sizeof(uint32_t))));
            if (!smoothed) {
                FreeBassView(r);
                glMatrixMode(GL_MODELVIEW);
                glPopMatrix();
                return -1;
            }
            // Smoothing works on a copy, which leaves the view's own colour image unsmoothed.
            std::memcpy(smoothed.get(), r->colorImage, pixels * sizeof(uint32_t));
            const int size[2] = {w, h};
            SmoothBassImage(smoothed.get(), size, n);
            colour = reinterpret_cast<const uint8_t*>(smoothed.get());
        }
        if (view->stencilStock)
            DrawBassImageStencil(origin, w, h, colour, r->depthImage, view->dumpFolder, view);
        else
            DrawBassImagePoints(origin, w, h, colour, r->depthImage);
    }
    smoothed.reset();
    // The record is freed only after drawing, which still reads its origin and depth image.
    FreeBassView(r);
    stock->pExt->nChgMinX = -1;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return 0;
}

// Draws the stock at a temporary placement and then puts the old one back. The matrix is applied
// on top of the current rotation, whereas the position replaces the body origin.
long slShowBassEx(long flags, SLbass* stock, SLview* view, long slot, const qxpos* position,
                  const tagSLm4x4s* matrix) {
    if (!stock) return -1;
    // Queued tasks may still be reading the stock, so they have to end before its placement
    // changes.
    BassThreadPool::Instance().Wait();
    const SavedPlacement saved = SavePlacement(stock);
    if (matrix) {
        stock->mRot = slM4x4Concate(stock->mRot, *matrix);
        slSetBassPosture(stock);
        slSetBassMc(stock); // the grid-to-world matrix follows the new posture
    }
    if (position) {
        stock->BodyOriginInWorld = *position;
        stock->BassOriginInWorld = {stock->BassOriginInBody.x + position->x, stock->BassOriginInBody.y + position->y,
                                    stock->BassOriginInBody.z + position->z};
        slSetBassMc(stock);
    }
    slShowBass_OLD(flags, stock, view, slot, nullptr);
    // Reached whatever the drawing returned, so a failed draw cannot leave the temporary placement
    // behind.
    RestorePlacement(stock, saved);
    return 0;
}

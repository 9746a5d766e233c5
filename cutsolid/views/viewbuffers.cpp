// Stock display buffers of a view: eight slots of pixel and diagonal-square arrays, and the two arrays of
// model-comparison samples.
#include "cutsolid/slview.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>

namespace {

// Allocates and frees the working arrays a view owns, sized from its width and height at the time
// of the call, so a resized view needs them built again. Each slot pairs arrays of one cell per
// pixel with square arrays whose side exceeds the view's diagonal. Building starts by destroying
// what was there, and a failed slot build leaves no slots behind.
int DiagonalOf(const SLview* view) {
    const double w = view->width + 1.0, h = view->height + 1.0;
    return static_cast<int>(std::sqrt(w * w + h * h) + 1.0);
}

// Widened before multiplying, so large views do not overflow int.
std::size_t PixelCells(const SLview* view) {
    if (view->width < 0 || view->height < 0) return 0;
    return (static_cast<std::size_t>(view->width) + 1) * (static_cast<std::size_t>(view->height) + 1);
}

// Also accepts a half-filled slot, since NewSlot zeroes the pointers first and free ignores null.
void FreeSlot(SLviewbuf* slot) {
    if (!slot) return;
    std::free(slot->pixelBuf1);
    std::free(slot->squareBuf1);
    std::free(slot->pixelBuf2);
    std::free(slot->squareBuf2);
    std::free(slot);
}

SLviewbuf* NewSlot(std::size_t pixels, std::size_t squares) {
    auto* slot = static_cast<SLviewbuf*>(std::calloc(1, sizeof(SLviewbuf)));
    if (!slot) return nullptr;
    slot->pixelBuf1 = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
    slot->squareBuf1 = static_cast<uint32_t*>(std::calloc(squares, sizeof(uint32_t)));
    slot->pixelBuf2 = static_cast<uint32_t*>(std::calloc(pixels, sizeof(uint32_t)));
    slot->squareBuf2 = static_cast<uint32_t*>(std::calloc(squares, sizeof(uint32_t)));
    if (!slot->pixelBuf1 || !slot->squareBuf1 || !slot->pixelBuf2 || !slot->squareBuf2) {
        FreeSlot(slot);
        return nullptr;
    }
    return slot;
}

} // namespace

long slDestroyBassViewMdlCmpBuf(SLview* view) {
    if (!view) return -1;
    // Taken by reference so that the null reaches the record and a second call frees nothing
    // twice.
    for (void*& buffer : view->mdlCmpBuf) {
        std::free(buffer);
        buffer = nullptr;
    }
    return 0;
}

long slDestroyBassViewBuf(SLview* view) {
    if (!view) return -1;
    for (SLviewbuf*& slot : view->stockBuf) {
        FreeSlot(slot);
        slot = nullptr;
    }
    return slDestroyBassViewMdlCmpBuf(view);
}

// Computes the diagonal itself, so it works without slBuildBassViewBuf. After a failure one array
// may remain, until the next destroy.
long slBuildBassViewMdlCmpBuf(SLview* view) {
    if (!view) return -1;
    slDestroyBassViewMdlCmpBuf(view);
    const auto diagonal = static_cast<std::size_t>(DiagonalOf(view));
    view->mdlCmpBuf[0] = std::calloc(PixelCells(view), kSLmdlCmpCellBytes);
    view->mdlCmpBuf[1] = std::calloc(diagonal * diagonal, kSLmdlCmpCellBytes);
    return view->mdlCmpBuf[0] && view->mdlCmpBuf[1] ? 0 : -1;
}

long slBuildBassViewBuf(SLview* view, long count) {
    if (!view) return -1;
    slDestroyBassViewBuf(view);
    // A 100 by 100 view gives sqrt(101² + 101²) + 1 = 143.8, cut to 143: 10201 pixel cells and
    // 20449 square cells.
    view->diagonal = DiagonalOf(view);
    const std::size_t pixels = PixelCells(view);
    const std::size_t squares = static_cast<std::size_t>(view->diagonal) * view->diagonal;
    // Counts above the limit are clipped; zero or less just frees the old buffers and builds no
    // slots.
    const long slots = count < kSLviewBufSlots ? count : kSLviewBufSlots;
    for (long i = 0; i < slots; ++i) {
        view->stockBuf[i] = NewSlot(pixels, squares);
        if (!view->stockBuf[i]) {
            slDestroyBassViewBuf(view);
            return -6;
        }
    }
    if (view->buildMdlCmpBuf == 1 && slBuildBassViewMdlCmpBuf(view) != 0) {
        slDestroyBassViewBuf(view);
        return -1;
    }
    return 0;
}

void slSetViewDump(SLview* view, wchar_t* folder) {
    if (!view || !folder) return;
    std::wcsncpy(view->dumpFolder, folder, 259);
    // wcsncpy adds no terminator when the folder fills all 259 characters; longer names are cut.
    view->dumpFolder[259] = L'\0';
}

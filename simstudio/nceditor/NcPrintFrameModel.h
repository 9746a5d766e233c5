// The print preview frame's arithmetic without its window: the mapping that puts a page of printer
// pixels on the screen (fitted whole, or at 128 screen pixels per inch with scrolling), the page
// navigation, the scroll bars' places, ranges and steps, and the placement the frame reports.
#pragma once

#include <cstdint>
#include <string>

namespace QXNCPRINT {

class CNcPrint;

// A window-to-viewport mapping: device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg.
struct NcPreviewMapping {
    int windowExtX = 1, windowExtY = 1;
    int viewportExtX = 1, viewportExtY = 1;
    int viewportOrgX = 0, viewportOrgY = 0;
    int windowOrgX = 0, windowOrgY = 0;
    bool operator==(const NcPreviewMapping&) const = default;
};

// The page metrics the frame copies from the print object's settings (0 each without settings).
struct NcPreviewPage {
    int width = 0, height = 0;
    int halfCharWidth = 0, lineHeight = 0;
    int resolutionX = 0, resolutionY = 0;
};
NcPreviewPage NcPreviewPageOf(const CNcPrint& print);

// Client size of the frame and the height of its bar.
NcPreviewMapping NcPreviewMap(const NcPreviewPage& page, bool zoomed, int clientWidth, int clientHeight,
                              int barHeight, int scrollX, int scrollY);

struct NcPreviewNavigation {
    bool previousAllowed = false;
    bool nextAllowed = false;
    std::wstring label; // "current / count"
};
NcPreviewNavigation NcPreviewNavigate(int64_t currentPage, int64_t pageCount);
// The page after a previous (-1) or next (+1) command: the count taken again from the page starts.
int64_t NcPreviewStep(CNcPrint& print, int step);

struct NcScrollRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const NcScrollRect&) const = default;
};
struct NcScrollMetrics {
    int vScrollWidth = 16;  // SM_CXVSCROLL
    int hScrollHeight = 16; // SM_CYHSCROLL
    int hScrollWidth = 16;  // SM_CXHSCROLL
    int vScrollHeight = 16; // SM_CYVSCROLL
};
struct NcPreviewScrollLayout {
    NcScrollRect vertical, horizontal, sizeBox;
    int verticalMax = 0, verticalPage = 0;
    int horizontalMax = 0, horizontalPage = 0;
};
NcPreviewScrollLayout NcPreviewLayoutScrollBars(const NcPreviewPage& page, int clientWidth, int clientHeight,
                                                int barHeight, const NcScrollMetrics& metrics);

// Scroll requests, with the Windows codes.
enum NcScrollRequest {
    kScrollLineBack = 0,
    kScrollLineForward = 1,
    kScrollPageBack = 2,
    kScrollPageForward = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
    kScrollToStart = 6,
    kScrollToEnd = 7,
};
// The new position of a bar with range 0..max and the given page size, kept inside the range as the
// control keeps it (the last position is max - page + 1).
int NcPreviewScroll(int position, NcScrollRequest request, int thumb, int lineStep, int pageSize, int max);

// The rectangle the frame reports when it goes: a maximised window's restored rectangle with its
// corners exchanged. Encoded in the message's two words as unsigned 16-bit halves, read back as signed ones.
struct NcPreviewPlacement {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool maximised = false;
};
void NcPreviewEncodePlacement(int left, int top, int right, int bottom, bool maximised, uintptr_t& wParam,
                              intptr_t& lParam);
NcPreviewPlacement NcPreviewDecodePlacement(uintptr_t wParam, intptr_t lParam);

} // namespace QXNCPRINT

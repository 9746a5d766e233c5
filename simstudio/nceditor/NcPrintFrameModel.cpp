/*
 * Works out what a print preview window shows and how it scrolls, in plain functions that keep no
 * state between calls. NcPreviewPageOf copies the page metrics out of the print object, and the
 * mapping and scroll bar layout are computed from that copy. Both use the scale kZoomPixelsPerInch
 * for the zoomed view. Only NcPreviewStep alters the print object, and the encode and decode
 * functions must agree on how a rectangle is packed.
 */
#include "simstudio/nceditor/NcPrintFrameModel.h"

#include "simstudio/nceditor/NcPrint.h"

#include <algorithm>

namespace QXNCPRINT {

namespace {
constexpr int kZoomPixelsPerInch = 128;
// The cast drops the fraction, so adding one half first rounds values from zero up to the nearest
// whole: 564.7 becomes 565.
int RoundHalfUp(double v) {
    return static_cast<int>(v + 0.5);
}
} // namespace

NcPreviewPage NcPreviewPageOf(const CNcPrint& print) {
    NcPreviewPage page;
    if (const CNcPrintSettings* s = print.GetSettings()) {
        page.width = s->m_nPageWidth;
        page.height = s->m_nPageHeight;
        page.halfCharWidth = s->m_nHalfCharWidth;
        page.lineHeight = s->m_nLineHeight;
        page.resolutionX = s->m_nResolutionX;
        page.resolutionY = s->m_nResolutionY;
    }
    return page;
}

NcPreviewMapping NcPreviewMap(const NcPreviewPage& page, bool zoomed, int clientWidth, int clientHeight,
                              int barHeight, int scrollX, int scrollY) {
    NcPreviewMapping m;
    if (zoomed) {
        // One inch of page covers 128 screen pixels, whatever the printer's resolution. The scroll
        // position becomes the window origin, so scrolling shifts the page without touching the
        // scale.
        m.windowExtX = page.resolutionX;
        m.windowExtY = page.resolutionY;
        m.viewportExtX = m.viewportExtY = kZoomPixelsPerInch;
        m.viewportOrgX = 0;
        m.viewportOrgY = barHeight;
        m.windowOrgX = scrollX;
        m.windowOrgY = scrollY;
        return m;
    }
    const int wc = clientWidth;
    const int hc = clientHeight - barHeight;
    const double a = static_cast<double>(page.height) * page.resolutionY;
    const double b = static_cast<double>(page.width) * page.resolutionX;
    // Fits by height when the client area is proportionally wider than the page. With 1000 by 800
    // pixels below the bar and a 4800 by 6800 page at 600 both ways, 4.08e9 exceeds 2.304e9: the
    // height fills 800, the width takes 565, and (1000 - 565) / 2 = 217 is left of it.
    if (static_cast<double>(wc) * a > static_cast<double>(hc) * b) {
        m.windowExtX = m.windowExtY = page.height;
        m.viewportExtX = m.viewportExtY = hc;
        m.viewportOrgX = (wc - RoundHalfUp(hc * b / a)) / 2;
        m.viewportOrgY = barHeight;
    } else {
        m.windowExtX = m.windowExtY = page.width;
        m.viewportExtX = m.viewportExtY = wc;
        m.viewportOrgX = 0;
        // A page with no area leaves nothing to centre.
        m.viewportOrgY = barHeight + (b > 0 ? (hc - RoundHalfUp(wc * a / b)) / 2 : 0);
    }
    return m;
}

NcPreviewNavigation NcPreviewNavigate(int64_t currentPage, int64_t pageCount) {
    NcPreviewNavigation n;
    n.previousAllowed = 0 < currentPage && currentPage < pageCount;
    n.nextAllowed = 0 <= currentPage && currentPage < pageCount - 1;
    n.label = std::to_wstring(currentPage + 1) + L" / " + std::to_wstring(pageCount);
    return n;
}

int64_t NcPreviewStep(CNcPrint& print, int step) {
    // The page starts hold one entry more than there are pages. The cast precedes the subtraction,
    // so an empty list gives -1 and not a huge unsigned number.
    const int64_t count = static_cast<int64_t>(print.GetPageStarts().size()) - 1;
    print.SetPageCount(std::max<int64_t>(count, 0));
    int64_t page = print.GetCurrentPage() + step;
    page = std::min(page, count - 1);
    // The lower bound must come last: without pages the line above yields -1, and this returns it
    // to 0.
    page = std::max<int64_t>(page, 0);
    print.SetCurrentPage(page);
    return page;
}

NcPreviewScrollLayout NcPreviewLayoutScrollBars(const NcPreviewPage& page, int cw, int ch, int h,
                                                const NcScrollMetrics& sm) {
    NcPreviewScrollLayout l;
    l.vertical = {cw - sm.vScrollWidth, h, sm.vScrollWidth, ch - h - sm.vScrollHeight};
    l.horizontal = {0, ch - sm.hScrollHeight, cw - sm.vScrollWidth, sm.hScrollHeight};
    l.sizeBox = {cw - sm.vScrollWidth, ch - sm.hScrollHeight, sm.hScrollWidth, sm.vScrollHeight};
    l.verticalMax = page.height;
    // The zoomed scale turned round: 800 client rows at 600 per inch show 800 * 600 / 128 = 3750
    // page pixels.
    l.verticalPage = (ch - h) * page.resolutionY / kZoomPixelsPerInch;
    l.horizontalMax = page.width;
    l.horizontalPage = cw * page.resolutionX / kZoomPixelsPerInch;
    return l;
}

int NcPreviewScroll(int position, NcScrollRequest request, int thumb, int lineStep, int pageSize, int max) {
    int next = position;
    switch (request) {
    case kScrollLineBack:
        next = position - lineStep;
        break;
    case kScrollLineForward:
        next = position + lineStep;
        break;
    case kScrollPageBack:
        next = position - pageSize;
        break;
    case kScrollPageForward:
        next = position + pageSize;
        break;
    case kScrollThumbPosition:
    case kScrollThumbTrack:
        next = thumb;
        break;
    case kScrollToStart:
        next = 0;
        break;
    case kScrollToEnd:
        next = max;
        break;
    }
    // With max 6800 and page 3750 the last position is 3051, which is where a jump to the end
    // stops. A page longer than the range gives 0, so the clamp's bounds stay in order.
    const int last = std::max(0, max - std::max(pageSize - 1, 0));
    return std::clamp(next, 0, last);
}

void NcPreviewEncodePlacement(int left, int top, int right, int bottom, bool maximised, uintptr_t& wParam,
                              intptr_t& lParam) {
    if (maximised) {
        std::swap(left, right);
        std::swap(top, bottom);
    }
    // Going through 16 bits keeps a negative value's sign bits out of the other half: -8 is packed
    // as 0xFFF8. Coordinates outside -32768 to 32767 do not survive this.
    auto half = [](int v) { return static_cast<uint32_t>(static_cast<uint16_t>(v)); };
    wParam = static_cast<uintptr_t>(half(left) << 16 | half(top));
    lParam = static_cast<intptr_t>(half(right) << 16 | half(bottom));
}

NcPreviewPlacement NcPreviewDecodePlacement(uintptr_t wParam, intptr_t lParam) {
    const auto w = static_cast<uint32_t>(wParam);
    const auto l = static_cast<uint32_t>(static_cast<uintptr_t>(lParam));
    // The halves are signed: a window may lie partly left of or above the screen, or on a screen
    // left of the first one; read unsigned it came back at 65000 and more, off every screen, and
    // passed for a maximised one.
    auto half = [](uint32_t v) { return static_cast<int>(static_cast<int16_t>(static_cast<uint16_t>(v))); };
    NcPreviewPlacement p;
    p.left = half(w >> 16);
    p.top = half(w & 0xFFFF);
    p.right = half(l >> 16);
    p.bottom = half(l & 0xFFFF);
    // Both axes must be reversed; one alone leaves the rectangle as it was read.
    if (p.left >= p.right && p.top >= p.bottom) {
        std::swap(p.left, p.right);
        std::swap(p.top, p.bottom);
        p.maximised = true;
    }
    return p;
}

} // namespace QXNCPRINT

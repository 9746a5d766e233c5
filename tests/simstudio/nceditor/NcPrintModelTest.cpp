// The print setup dialog's rules and the preview frame's arithmetic, without windows: the values the
// dialog shows and reads back, inserting fields, the page mapping, navigation, scrolling and the
// placement the frame reports.
#include "NcPrintTestSupport.h"

#include "simstudio/nceditor/NcPrint.h"
#include "simstudio/nceditor/NcPrintFrameModel.h"
#include "simstudio/nceditor/NcPrintSetupModel.h"

#include <gtest/gtest.h>

namespace {

using namespace QXNCPRINT;

// A stored value outside its range is replaced by the dialog's own value and not moved to the
// nearest limit: a gap of 51 shows as 8, not 50. The ranges tried here are 1 to 4 columns, a gap
// of 0 to 50 and a spacing of 0 to 4.
TEST(NcPrintSetupModel, FillKeepsTheDialogsValuesForStoredValuesOutOfRange) {
    CNcPrintSettings s;
    s.m_faceName = L"Mono";
    s.m_texts[4] = L"&[Page]";
    struct Case {
        int size, columns, gap, spacing;
        int shownSize, shownColumns, shownGap, shownSpacing;
    } cases[] = {
        {12, 3, 20, 4, 12, 3, 20, 4}, {6, 1, 0, 0, 6, 1, 0, 0},    {24, 4, 50, 2, 24, 4, 50, 2},
        {30, 5, 51, 5, 10, 1, 8, 1},  {5, 0, -1, -1, 10, 1, 8, 1},
    };
    for (const Case& c : cases) {
        s.m_nFontSize = c.size;
        s.m_nColumns = c.columns;
        s.m_nColumnGap = c.gap;
        s.m_nLineSpacing = c.spacing;
        const NcPrintSetupValues v = NcPrintSetupFill(s);
        EXPECT_EQ(v.fontSize, c.shownSize) << c.size;
        EXPECT_EQ(v.columns, c.shownColumns) << c.columns;
        EXPECT_EQ(v.columnGap, c.shownGap) << c.gap;
        EXPECT_EQ(v.lineSpacing, c.shownSpacing) << c.spacing;
        EXPECT_EQ(v.faceName, L"Mono");
        EXPECT_EQ(v.texts[4], L"&[Page]");
    }
}

// Typed text is held to the limits, unlike a stored value: 75 becomes 50 and -3 becomes 0. Text
// without a number, or none at all, reads as 0.
TEST(NcPrintSetupModel, ColumnGapIsReadWithinItsRange) {
    const std::pair<const wchar_t*, int> cases[] = {{L"75", 50}, {L"50", 50}, {L"0", 0}, {L"-3", 0},
                                                    {L"12", 12}, {L"", 0},    {L"ab", 0}};
    for (const auto& [text, gap] : cases)
        EXPECT_EQ(NcPrintSetupReadGap(text), gap);
}

TEST(NcPrintSetupModel, FieldCommandsReplaceTheSelectionAndPutTheCaretAfterTheField) {
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldPage), L"&[Page]");
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldPages), L"&[Pages]");
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldDate), L"&[Date]");
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldTime), L"&[Time]");
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldPathFile), L"&[Path]&[File]");
    EXPECT_EQ(NcPrintFieldText(kNcPrintCmdFieldFile), L"&[File]");
    // A command that stands for no field gives an empty text.
    EXPECT_EQ(NcPrintFieldText(33244), L"");

    // The caret lands at the start of the selection plus the seven characters of "&[Page]", so 5
    // gives 12. In the last case the selection runs backwards, from 2 to 1: its ends are put in
    // order first, "b" is replaced and the caret is 1 + 7 = 8.
    struct Case {
        const wchar_t* text;
        long start, end;
        const wchar_t* result;
        long caret;
    } cases[] = {
        {L"Page  of", 5, 5, L"Page &[Page] of", 12},
        {L"abcXYZdef", 3, 6, L"abc&[Page]def", 10},
        {L"", 0, 0, L"&[Page]", 7},
        {L"end", 3, 3, L"end&[Page]", 10},
        {L"abc", 2, 1, L"a&[Page]c", 8},
    };
    for (const Case& c : cases) {
        const NcFieldInsertion r = NcInsertField(c.text, c.start, c.end, L"&[Page]");
        EXPECT_EQ(r.text, c.result);
        EXPECT_EQ(r.caret, c.caret);
    }
}

// Just the six ids from 1022 to 1027 are accepted. The neighbours 1021 and 1028 check both ends of
// the range, and 0 means that there is no target.
TEST(NcPrintSetupModel, OnlyTheHeaderAndFooterBoxesBecomeTheMenuTarget) {
    for (unsigned long id = 1022; id <= 1027; ++id)
        EXPECT_EQ(NcPrintSetupMenuTarget(id), static_cast<int>(id));
    for (unsigned long id : {0ul, 1021ul, 1028ul, 1839ul})
        EXPECT_EQ(NcPrintSetupMenuTarget(id), 0);
}

// The area below the bar is 800 x 600, wider in proportion than the page, so the height decides
// the scale. Both axes use 6814 to 600, which keeps the page undistorted. The page is then 4760 *
// 600 / 6814 = 419 pixels wide, and (800 - 419) / 2 = 190 remain on the left.
TEST(NcPrintFrameModel, FittedPageIsCentredAcrossAWideWindow) {
    const NcPreviewPage page{4760, 6814, 41, 83, 600, 600};
    const int bar = 30;
    const NcPreviewMapping m = NcPreviewMap(page, false, 800, 600 + bar, bar, 0, 0);
    EXPECT_EQ(m, (NcPreviewMapping{6814, 6814, 600, 600, 190, bar, 0, 0}));
    // The page is drawn 419 pixels wide from x = 190.
    const int right = m.viewportOrgX + page.width * m.viewportExtX / m.windowExtX;
    EXPECT_EQ(right - m.viewportOrgX, 419);
}

TEST(NcPrintFrameModel, FittedPageIsCentredDownATallWindow) {
    const NcPreviewPage page{4760, 6814, 41, 83, 600, 600};
    // 300 x 900: relatively taller than the page, so the width fits and the page is centred down.
    const NcPreviewMapping m = NcPreviewMap(page, false, 300, 920, 20, 0, 0);
    // Page height on screen n(300 * 6814 / 4760) = 429; (900 - 429) / 2 = 235.
    EXPECT_EQ(m, (NcPreviewMapping{4760, 4760, 300, 300, 0, 20 + 235, 0, 0}));
}

// The resolution of 600 maps to 128 screen pixels, whatever the window size. The page is not
// centred here: its origin stays at the left edge under the bar, and the scroll position moves the
// window origin instead.
TEST(NcPrintFrameModel, ZoomedPageShowsAnInchAs128PixelsFromTheScrollPosition) {
    const NcPreviewPage page{4760, 6814, 41, 83, 600, 600};
    const NcPreviewMapping m = NcPreviewMap(page, true, 800, 630, 30, 120, 830);
    EXPECT_EQ(m, (NcPreviewMapping{600, 600, 128, 128, 0, 30, 120, 830}));
    // A page 4760 printer pixels wide is about 1015 screen pixels wide.
    EXPECT_EQ(page.width * m.viewportExtX / m.windowExtX, 1015);
}

// The two bars give way to the size box in the corner, so the vertical one is 582 high. The
// visible part is converted to printer pixels, 600 * 600 / 128 = 2812 down and 800 * 600 / 128 =
// 3750 across, the same unit as the ranges.
TEST(NcPrintFrameModel, ScrollBarsSitAtTheEdgesAndTheirRangesCountPrinterPixels) {
    const NcPreviewPage page{4760, 6814, 41, 83, 600, 600};
    const NcScrollMetrics metrics{15, 16, 17, 18};
    const NcPreviewScrollLayout l = NcPreviewLayoutScrollBars(page, 800, 630, 30, metrics);
    EXPECT_EQ(l.vertical, (NcScrollRect{785, 30, 15, 630 - 30 - 18}));
    EXPECT_EQ(l.horizontal, (NcScrollRect{0, 614, 785, 16}));
    EXPECT_EQ(l.sizeBox, (NcScrollRect{785, 614, 17, 18}));
    EXPECT_EQ(l.verticalMax, 6814);
    EXPECT_EQ(l.verticalPage, 600 * 600 / 128);
    EXPECT_EQ(l.horizontalMax, 4760);
    EXPECT_EQ(l.horizontalPage, 800 * 600 / 128);
}

// The last position is 6814 - 2812 + 1 = 4003, where the end of the page meets the end of the
// window. Steps that go past it stop there, as 4000 + 83 does, and steps below 0 stop at 0. The
// thumb value counts only for the two thumb requests.
TEST(NcPrintFrameModel, ScrollRequestsMoveByTheirStepAndStayInTheRange) {
    // Vertical bar: line step 83, page 2812, range 0 to 6814 (last position 6814 - 2811).
    struct Case {
        int position;
        NcScrollRequest request;
        int thumb, expected;
    } cases[] = {
        {0, kScrollLineForward, 0, 83},
        {100, kScrollLineBack, 0, 17},
        {50, kScrollLineBack, 0, 0},
        {0, kScrollPageForward, 0, 2812},
        {3000, kScrollPageBack, 0, 188},
        {3000, kScrollThumbTrack, 1234, 1234},
        {0, kScrollThumbPosition, 99999, 4003},
        {3000, kScrollToStart, 0, 0},
        {0, kScrollToEnd, 0, 4003},
        {4000, kScrollLineForward, 0, 4003},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NcPreviewScroll(c.position, c.request, c.thumb, 83, 2812, 6814), c.expected)
            << c.position << " request " << c.request;
}

// The current page counts from 0 and the label from 1. A document without pages has the current
// page -1, which gives "0 / 0" and allows no move.
TEST(NcPrintFrameModel, PageLabelAndNavigation) {
    struct Case {
        int64_t current, count;
        bool previous, next;
        const wchar_t* label;
    } cases[] = {
        {-1, 0, false, false, L"0 / 0"}, {0, 5, false, true, L"1 / 5"},  {2, 5, true, true, L"3 / 5"},
        {4, 5, true, false, L"5 / 5"},   {0, 1, false, false, L"1 / 1"},
    };
    for (const Case& c : cases) {
        const NcPreviewNavigation n = NcPreviewNavigate(c.current, c.count);
        EXPECT_EQ(n.previousAllowed, c.previous) << c.current;
        EXPECT_EQ(n.nextAllowed, c.next) << c.current;
        EXPECT_EQ(n.label, c.label);
    }
}

// Each corner is packed into one value, the horizontal coordinate in the upper 16 bits and the
// vertical one in the lower. No separate flag is sent: a maximised window is recognised because
// its right bottom corner comes first, so 810 stands before 10. Decoding puts the corners back in
// order.
TEST(NcPrintFrameModel, PlacementOfAMaximisedWindowTravelsWithItsCornersExchanged) {
    uintptr_t w = 0;
    intptr_t l = 0;
    NcPreviewEncodePlacement(10, 20, 810, 620, false, w, l);
    EXPECT_EQ(w, (10u << 16) | 20u);
    EXPECT_EQ(l, static_cast<intptr_t>((810u << 16) | 620u));
    NcPreviewPlacement p = NcPreviewDecodePlacement(w, l);
    EXPECT_FALSE(p.maximised);
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.bottom, 620);

    NcPreviewEncodePlacement(10, 20, 810, 620, true, w, l);
    EXPECT_EQ(w, (810u << 16) | 620u);
    EXPECT_EQ(l, static_cast<intptr_t>((10u << 16) | 20u));
    p = NcPreviewDecodePlacement(w, l);
    EXPECT_TRUE(p.maximised);
    EXPECT_EQ(p.left, 10);
    EXPECT_EQ(p.top, 20);
    EXPECT_EQ(p.right, 810);
    EXPECT_EQ(p.bottom, 620);

    // A window partly left of or above the screen, or on a screen left of the first one, keeps its
    // place: the 16-bit fields carry signed coordinates.
    struct Case {
        int left, top, right, bottom;
        bool maximised;
    } cases[] = {{-8, -8, 600, 400, false}, {-1200, 100, -200, 700, false}, {-1200, 100, -200, 700, true}};
    for (const Case& c : cases) {
        NcPreviewEncodePlacement(c.left, c.top, c.right, c.bottom, c.maximised, w, l);
        p = NcPreviewDecodePlacement(w, l);
        EXPECT_EQ(p.maximised, c.maximised) << c.left;
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.right, c.right);
        EXPECT_EQ(p.bottom, c.bottom);
    }
}

} // namespace

// The NC statistics list of an NC pane without its window: the two columns' widths, the column border
// the user drags, and each cell's text and colours from the kernel's statistics view.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct tagStatNCView;

// COLORREF values (0x00BBGGRR).
inline constexpr uint32_t kNcStatBackColor = 0xA56E3A;     // RGB(58, 110, 165)
inline constexpr uint32_t kNcStatTextColor = 0xDCDCDC;     // RGB(220, 220, 220)
inline constexpr uint32_t kNcStatSelBackColor = 0xB4B4B4;  // RGB(180, 180, 180)
inline constexpr uint32_t kNcStatSelTextColor = 0x000078;  // RGB(120, 0, 0)
inline constexpr uint32_t kNcStatChangedColor = 0x0000C8;  // RGB(200, 0, 0)
inline constexpr int kNcStatGrabMargin = 5;

struct NcStatColumnWidths {
    int first = 0;
    int second = 0;
};

// The split of the list window's width by the ratio; a scroll bar's width is taken off first when
// there are rows and not all of them fit on a page.
NcStatColumnWidths SplitNcStatColumns(int windowWidth, long rowCount, long rowsPerPage, int scrollBarWidth,
                                      double ratio);
// Column 0's width while the border is dragged: the pointer's x from the column's left edge, kept
// within the grab margin of both ends of the client width.
int DragNcStatBorder(int pointerX, int columnLeft, int clientWidth, int margin = kNcStatGrabMargin);
// The ratio kept after a drag: 1.0 for a window without width.
double NcStatWidthRatio(int firstWidth, int windowWidth);

// One column's cell rectangle across the row under the pointer.
struct NcStatColumnSpan {
    int left = 0;
    int width = 0;
};
// The column whose right edge lies within the margin of x, from fromColumn up to but not including
// the last column; -1 when none.
int HitNcStatColumnBorder(int x, const std::vector<NcStatColumnSpan>& columns, int fromColumn,
                          int margin = kNcStatGrabMargin);

struct NcStatCellLook {
    std::wstring text;
    bool bold = false;
    uint32_t align = 0; // 0 left, 2 right
    bool noHighlight = false;
    uint32_t back = 0, textColor = 0, selBack = 0, selText = 0, curBack = 0, curText = 0;
};
// False when there is no view or it has no rows.
bool DescribeNcStatCell(const tagStatNCView* view, long row, long column, NcStatCellLook& look);

// A click on the list updates the statistics only on a row, outside a single-block step and batch
// mode, and while no high bit of the running-job and interaction-mode words is set.
bool NcStatClickUpdates(long row, uint32_t runningJob, uint32_t interactionMode, bool batch);

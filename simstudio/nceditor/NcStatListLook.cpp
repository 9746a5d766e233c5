#include "simstudio/nceditor/NcStatListLook.h"

#include "nckernel/GuiStatus.h"

#include <algorithm>

NcStatColumnWidths SplitNcStatColumns(int windowWidth, long rowCount, long rowsPerPage, int scrollBarWidth,
                                      double ratio) {
    int w = windowWidth;
    if (rowCount > 0 && rowsPerPage < rowCount) w -= scrollBarWidth;
    NcStatColumnWidths out;
    out.first = static_cast<int>(w * ratio);
    out.second = w - out.first;
    return out;
}

int DragNcStatBorder(int pointerX, int columnLeft, int clientWidth, int margin) {
    const int x = pointerX - columnLeft;
    // The upper bound first: a client narrower than two margins pins the border at the margin.
    return std::max(margin, std::min(x, clientWidth - margin));
}

double NcStatWidthRatio(int firstWidth, int windowWidth) {
    if (windowWidth <= 0) return 1.0;
    return static_cast<double>(firstWidth) / windowWidth;
}

int HitNcStatColumnBorder(int x, const std::vector<NcStatColumnSpan>& columns, int fromColumn, int margin) {
    if (fromColumn < 0) return -1;
    int sum = 0;
    bool first = true;
    for (int c = fromColumn; c + 1 < static_cast<int>(columns.size()); ++c) {
        const NcStatColumnSpan& span = columns[static_cast<size_t>(c)];
        if (first) sum = std::max(span.left, 0);
        first = false;
        sum += std::max(span.width, 0);
        if (x >= sum - margin && x <= sum + margin) return c;
    }
    return -1;
}

bool DescribeNcStatCell(const tagStatNCView* view, long row, long column, NcStatCellLook& look) {
    if (view == nullptr || view->count <= 0 || view->entries == nullptr) return false;
    look = NcStatCellLook{};
    look.bold = true;
    look.back = kNcStatBackColor;
    look.textColor = kNcStatTextColor;
    look.selBack = look.curBack = kNcStatSelBackColor;
    look.selText = look.curText = kNcStatSelTextColor;
    if (row < 0 || row >= view->count) return true;
    const tagStatNCViewEntry& e = view->entries[row];
    if (column == 0) {
        if (e.label) look.text = e.label;
    } else if (column == 1) {
        look.align = 2;
        if (e.value) look.text = e.value;
        if (e.flags && (*e.flags & 1u)) {
            look.noHighlight = true;
            look.back = kNcStatChangedColor;
        }
    }
    return true;
}

bool NcStatClickUpdates(long row, uint32_t runningJob, uint32_t interactionMode, bool batch) {
    if (row < 0 || batch) return false;
    if (runningJob & 0x1u) return false;
    if (runningJob & ~0xFFFFu) return false;
    if (interactionMode & ~0xFFFFu) return false;
    return true;
}

// The view layouts of the main window: how many views each layout command wants, where the views go
// in the MDI client area, and the ordering that puts view 0 top left and numbers the views down each
// column. Toolkit-free, so that the geometry is tested without a display.
#pragma once

#include <cstdint>
#include <vector>

namespace ViewLayout {

constexpr unsigned kFirstLayoutCommand = 33098; // layouts 33098 ... 33106
constexpr int kLayoutCount = 9;
constexpr int kMaxViews = 6;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Views the layout of this index (command - 33098) wants; 0 for an index outside 0..8.
int WantedViews(int layoutIndex);
// True when the layout tiles the views horizontally (one above the other).
bool TilesHorizontally(int layoutIndex);
// The layout command for a number of views (1 to 6); 0 for any other number.
unsigned CommandForViewCount(long views);
// The places of the first `views` views in list order inside a client area of width x height; the
// layouts' own count bounds `views`.
std::vector<Rect> Place(int layoutIndex, int width, int height, int views);
// Orders the views by number: `rects` are the views' rectangles in list order (screen coordinates)
// and `numbers` their view numbers. The rectangles are sorted by left edge, then top edge; the view
// with the k-th smallest number gets the k-th rectangle. Returns each list entry's new rectangle
// relative to the smallest left and top edges.
std::vector<Rect> OrderByViewNumber(const std::vector<Rect>& rects, const std::vector<long>& numbers);

} // namespace ViewLayout

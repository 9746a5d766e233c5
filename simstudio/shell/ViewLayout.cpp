#include "simstudio/shell/ViewLayout.h"

#include <algorithm>
#include <numeric>

namespace ViewLayout {
namespace {

struct LayoutRow {
    int views;
    bool horizontal;
};
constexpr LayoutRow kLayouts[kLayoutCount] = {
    {1, false}, {2, false}, {2, true}, {3, false}, {3, true}, {4, false}, {5, false}, {6, false}, {6, true},
};

} // namespace

int WantedViews(int layoutIndex) {
    return layoutIndex >= 0 && layoutIndex < kLayoutCount ? kLayouts[layoutIndex].views : 0;
}

bool TilesHorizontally(int layoutIndex) {
    return layoutIndex >= 0 && layoutIndex < kLayoutCount && kLayouts[layoutIndex].horizontal;
}

unsigned CommandForViewCount(long views) {
    static constexpr unsigned kCommands[kMaxViews] = {33098, 33099, 33101, 33103, 33104, 33105};
    return views >= 1 && views <= kMaxViews ? kCommands[views - 1] : 0;
}

std::vector<Rect> Place(int layoutIndex, int W, int H, int views) {
    const int hw = W / 2, hh = H / 2, tw = W / 3, th = H / 3;
    std::vector<Rect> all;
    switch (layoutIndex) {
    case 0:
        all.assign(static_cast<std::size_t>(std::max(views, 0)), Rect{0, 0, W, H});
        break;
    case 1:
        all = {{0, 0, hw, H}, {hw, 0, W - hw, H}};
        break;
    case 2:
        all = {{0, 0, W, hh}, {0, hh, W, H - hh}};
        break;
    case 3:
        all = {{0, 0, tw, H}, {tw, 0, tw, H}, {2 * tw, 0, W - 2 * tw, H}};
        break;
    case 4:
        all = {{0, 0, W, th}, {0, th, W, th}, {0, 2 * th, W, H - 2 * th}};
        break;
    case 5:
        all = {{0, 0, hw, hh}, {0, hh, hw, H - hh}, {hw, 0, W - hw, hh}, {hw, hh, W - hw, H - hh}};
        break;
    case 6:
        all = {{0, 0, hw, hh},          {0, hh, hw, H - hh},         {hw, 0, W - hw, th},
               {hw, th, W - hw, th},    {hw, 2 * th, W - hw, H - 2 * th}};
        break;
    case 7:
        all = {{0, 0, tw, hh},      {0, hh, tw, H - hh},      {tw, 0, tw, hh},
               {tw, hh, tw, H - hh}, {2 * tw, 0, W - 2 * tw, hh}, {2 * tw, hh, W - 2 * tw, H - hh}};
        break;
    case 8:
        // The right column starts at W - hw, one pixel right of hw for an odd width.
        all = {{0, 0, hw, th},          {0, th, hw, th},          {0, 2 * th, hw, H - 2 * th},
               {W - hw, 0, W - hw, th}, {W - hw, th, W - hw, th}, {W - hw, 2 * th, W - hw, H - 2 * th}};
        break;
    default:
        return {};
    }
    if (views >= 0 && static_cast<std::size_t>(views) < all.size()) all.resize(static_cast<std::size_t>(views));
    return all;
}

std::vector<Rect> OrderByViewNumber(const std::vector<Rect>& rects, const std::vector<long>& numbers) {
    const std::size_t n = std::min(rects.size(), numbers.size());
    if (n == 0) return {};
    std::vector<Rect> sorted(rects.begin(), rects.begin() + static_cast<std::ptrdiff_t>(n));
    std::stable_sort(sorted.begin(), sorted.end(), [](const Rect& a, const Rect& b) {
        return a.x != b.x ? a.x < b.x : a.y < b.y;
    });
    int left = sorted.front().x, top = sorted.front().y;
    for (const Rect& r : sorted) {
        left = std::min(left, r.x);
        top = std::min(top, r.y);
    }
    // List entries by ascending view number.
    std::vector<std::size_t> byNumber(n);
    std::iota(byNumber.begin(), byNumber.end(), std::size_t{0});
    std::stable_sort(byNumber.begin(), byNumber.end(),
                     [&numbers](std::size_t a, std::size_t b) { return numbers[a] < numbers[b]; });
    std::vector<Rect> result(n);
    for (std::size_t k = 0; k < n; ++k) {
        Rect r = sorted[k];
        r.x -= left;
        r.y -= top;
        result[byNumber[k]] = r;
    }
    return result;
}

} // namespace ViewLayout

// Division check of a turning cut: whether a swept outline crosses the stock so that the crossings do not
// follow each other in the same order along both outlines, which means the cut would part the stock.
#include "cutsolid/slrevolved.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "cutsolid/revolved/rvlgeom2.h"

namespace {

using cutsolid::revolved::P2;
using cutsolid::revolved::Seg2;

std::vector<Seg2> ReversedChords(const tagRvls* rvl) {
    std::vector<Seg2> out;
    for (const tagRvlForms* f = rvl->forms; f != nullptr; f = f->next)
        out.push_back(Seg2::Of(f, 0));
    std::reverse(out.begin(), out.end());
    return out;
}

struct Crossing {
    int number;
    double dist;
};

long Check(const tagRvls* a, const tagRvls* b) {
    const std::vector<Seg2> ca = ReversedChords(a), cb = ReversedChords(b);
    std::vector<std::vector<Crossing>> onB(cb.size());
    int number = 0;
    const cutsolid::revolved::Box2 bBox = cutsolid::revolved::Box2::Of(cb);
    for (const Seg2& sa : ca) {
        if (!sa.box.Overlaps(bBox, 1e-10)) continue;
        for (size_t j = 0; j < cb.size(); ++j) {
            const Seg2& sb = cb[j];
            if (!sa.box.Overlaps(sb.box, 1e-10)) continue;
            double us[2];
            // Only a single crossing point inside both chords counts.
            if (cutsolid::revolved::CrossParams(sa, sb, 1e-10, us) != 1) continue;
            const double cr = sa.d.z * sb.d.x - sa.d.x * sb.d.z;
            if (cr == 0) continue;
            if (sb.src->attr == 1) return 2;
            const P2 p = sa.At(us[0]);
            onB[j].push_back({number++, std::hypot(p.z - sb.a.z, p.x - sb.a.x)});
        }
    }
    std::vector<int> ring;
    int holding = 0;
    for (auto& list : onB) {
        if (list.empty()) continue;
        ++holding;
        std::sort(list.begin(), list.end(), [](const Crossing& l, const Crossing& r) {
            if (std::fabs(l.dist - r.dist) > 1e-10) return l.dist > r.dist;
            return l.number < r.number;
        });
        for (const Crossing& c : list)
            ring.push_back(c.number);
    }
    if (number - holding <= 1) return 0;
    const auto zero = std::find(ring.begin(), ring.end(), 0);
    const size_t z = static_cast<size_t>(zero - ring.begin());
    for (size_t i = 1; i < ring.size(); ++i)
        if (ring[(z + i) % ring.size()] != static_cast<int>(i)) return 1;
    return 0;
}

} // namespace

long slRvlDivideCheck(const tagRvls* a, const tagRvls* b) {
    if (a == nullptr || b == nullptr) return -101;
    try {
        return Check(a, b);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

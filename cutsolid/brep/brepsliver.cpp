// Sliver collapse of the boolean's new facets: a facet with one or two sides of real length and a
// vanishing one loses that side, its start vertex merged into its end vertex, unless the merge would join
// two vertices that share a neighbour outside the two facets of the side.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "cutsolid/brep/brepboolean.h"
#include "cutsolid/brep/brepconvert.h"
#include "cutsolid/brep/brepinternal.h"

using namespace cutsolid::brep;

namespace {

constexpr double kVanishing = 1e-10; // squared length

double Length2(const qxpos& a, const qxpos& b) {
    const qxpos d = Sub(a, b);
    return Dot(d, d);
}

class Collapser {
public:
    explicit Collapser(BrepAttempt& a) : a_(a), alive_(a.facets.size(), 1), around_(a.vrtxs.size()) {
        for (size_t k = 0; k < a.facets.size(); ++k)
            for (int i = 0; i < 3; ++i)
                around_[a.facets[k].vrtx[i]].push_back(static_cast<int32_t>(k));
    }

    bool Alive(size_t k) const { return alive_[k] != 0; }

    // Merges f into d when the side f-d is shared by exactly two facets and the vertices next to both
    // are just the two facets' third corners.
    void Collapse(int32_t f, int32_t d) {
        std::vector<int32_t> both;
        for (int32_t k : around_[f])
            if (alive_[k] && Has(k, d)) both.push_back(k);
        if (both.size() != 2) return;
        std::vector<int32_t> nf = Neighbours(f), nd = Neighbours(d), common;
        std::set_intersection(nf.begin(), nf.end(), nd.begin(), nd.end(), std::back_inserter(common));
        for (int32_t v : common)
            if (!Third(both[0], f, d, v) && !Third(both[1], f, d, v)) return;
        for (int32_t k : both)
            alive_[k] = 0;
        for (int32_t k : around_[f]) {
            if (!alive_[k]) continue;
            for (int i = 0; i < 3; ++i)
                if (a_.facets[k].vrtx[i] == f) a_.facets[k].vrtx[i] = d;
            around_[d].push_back(k);
        }
        around_[f].clear();
    }

    // Drops the collapsed facets and the vertices no facet uses any more.
    void Compact() {
        std::vector<tagBrepFacets> facets;
        std::vector<int32_t> map(a_.vrtxs.size(), -1);
        std::vector<tagBrepVrtxs> vrtxs;
        for (size_t k = 0; k < a_.facets.size(); ++k) {
            if (!alive_[k]) continue;
            tagBrepFacets f = a_.facets[k];
            for (int i = 0; i < 3; ++i) {
                int32_t& m = map[f.vrtx[i]];
                if (m < 0) {
                    m = static_cast<int32_t>(vrtxs.size());
                    vrtxs.push_back(a_.vrtxs[f.vrtx[i]]);
                }
                f.vrtx[i] = m;
            }
            facets.push_back(f);
        }
        a_.facets.swap(facets);
        a_.vrtxs.swap(vrtxs);
    }

private:
    bool Has(int32_t k, int32_t v) const {
        const tagBrepFacets& f = a_.facets[k];
        return f.vrtx[0] == v || f.vrtx[1] == v || f.vrtx[2] == v;
    }
    bool Third(int32_t k, int32_t f, int32_t d, int32_t v) const { return Has(k, v) && v != f && v != d; }

    std::vector<int32_t> Neighbours(int32_t v) const {
        std::vector<int32_t> out;
        for (int32_t k : around_[v]) {
            if (!alive_[k]) continue;
            for (int i = 0; i < 3; ++i)
                if (a_.facets[k].vrtx[i] != v) out.push_back(a_.facets[k].vrtx[i]);
        }
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    BrepAttempt& a_;
    std::vector<char> alive_;
    std::vector<std::vector<int32_t>> around_;
};

} // namespace

void cutsolid::brep::CollapseSlivers(BrepAttempt& a, const std::vector<char>& fresh, double t) {
    Collapser c(a);
    const double longSide = 25 * t * t; // (5 t)^2
    for (size_t k = 0; k < a.facets.size(); ++k) {
        if (!fresh[k] || !c.Alive(k)) continue;
        const tagBrepFacets& f = a.facets[k];
        double len[3];
        int real = 0, shortest = 0;
        for (int i = 0; i < 3; ++i) {
            len[i] = Length2(a.vrtxs[f.vrtx[i]].pos, a.vrtxs[f.vrtx[(i + 1) % 3]].pos);
            if (len[i] > longSide) ++real;
            if (len[i] < len[shortest]) shortest = i;
        }
        if ((real == 1 || real == 2) && len[shortest] < kVanishing)
            c.Collapse(f.vrtx[shortest], f.vrtx[(shortest + 1) % 3]);
    }
    c.Compact();
}

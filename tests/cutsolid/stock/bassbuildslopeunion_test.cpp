// A slope of one closed shell that rises out of another shell's top inside a tile builds
// as the single body of their union.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/stock/bassbuild.h"
#include "stockfixtures.h"

namespace {

using stocktest::FacetsPtr;
using stocktest::StockPtr;
using stocktest::SweptBox;

using Section = std::vector<std::array<double, 2>>; // (x, z), counter-clockwise seen from -y
using Fan = std::vector<std::array<int, 3>>;

// The section extruded over y = 0..10 as one closed shell with outward facets.
FacetsPtr Prism(const Section& s, const Fan& fan) {
    const int n = static_cast<int>(s.size());
    FacetsPtr set{slCreateFacets(2 * static_cast<long>(fan.size()) + 2 * n)};
    long t = 0;
    auto add = [&](qxpos a, qxpos b, qxpos c) {
        const qxpos u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
        qxpos nrm{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        ASSERT_EQ(slInputFposFacets(set, t++, &a, &b, &c, &nrm, &nrm, &nrm, 7, 0), 0);
    };
    auto at = [&](int k, double y) { return qxpos{s[k][0], y, s[k][1]}; };
    for (const auto& f : fan) {
        add(at(f[0], 0), at(f[1], 0), at(f[2], 0));
        add(at(f[0], 10), at(f[2], 10), at(f[1], 10));
    }
    for (int k = 0; k < n; ++k) {
        const int m = (k + 1) % n;
        add(at(k, 0), at(k, 10), at(m, 10));
        add(at(k, 0), at(m, 10), at(m, 0));
    }
    slSetMinMaxFacets(set);
    return set;
}

double Built(const FacetsPtr& set, double cx) {
    StockPtr s;
    const qxpos corner{cx, -0.5, -0.5};
    EXPECT_EQ(slBuildSpecBassFacets(s, set.p, 0, qxpos{0, 0, 0}, &corner, 0.2321), 0);
    return slVolumeBass(s);
}

// Box 10 x 10 x h and a wedge whose slope rises from z = h - 2 at x = 2 + dx to h + 2 at
// x = 8 + dx, crossing the box's top at x = 5 + dx: 3 x 2 / 2 x 10 = 30 mm3 stands out.
// The grid's corner at x = cx puts the crossing before or past the middle of its tile.
TEST(BassBuildSlopeUnion, SlopeRisingOutOfAnotherShellBuildsAsTheOneBody) {
    const double dxs[] = {0.37, 0.63, 0.90};
    const double heights[] = {4, 6};
    const double corners[] = {-0.5, -0.4};
    for (double h : heights) {
        for (double dx : dxs) {
            for (double cx : corners) {
                const double x0 = 2 + dx, xc = 5 + dx, x1 = 8 + dx;
                FacetsPtr two = SweptBox({0, 0, 0}, {10, 10, h});
                FacetsPtr wedge = Prism({{x0, h - 2}, {x1, h - 2}, {x1, h + 2}}, {{0, 1, 2}});
                ASSERT_EQ(slCombineFacets(&two.p, wedge.p), 0);
                // The union's section: the wedge's top stands on the box's from x = 5 + dx.
                FacetsPtr one = Prism({{0, 0}, {10, 0}, {10, h}, {x1, h}, {x1, h + 2}, {xc, h}, {0, h}},
                                      {{0, 1, 2}, {0, 2, 3}, {0, 3, 5}, {5, 3, 4}, {0, 5, 6}});
                const double single = Built(one, cx), united = Built(two, cx);
                EXPECT_NEAR(single, 100 * h + 30, 5e-3 * (100 * h + 30))
                    << "h " << h << " dx " << dx << " cx " << cx;
                // Near the crossing the single body itself differs by a sliver of a tile.
                EXPECT_NEAR(united, single, 0.03) << "h " << h << " dx " << dx << " cx " << cx;
            }
        }
    }
}

} // namespace

// A slope of one closed shell that rises out of another shell's top inside a tile builds
// as the single body of their union.
#include <gtest/gtest.h>

#include <array>
#include <utility>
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

// The section extruded over y = 0..10 as one closed shell with outward facets; alongY
// swaps x and y, so that the Y boards see the section.
FacetsPtr Prism(const Section& s, const Fan& fan, bool alongY = false) {
    const int n = static_cast<int>(s.size());
    FacetsPtr set{slCreateFacets(2 * static_cast<long>(fan.size()) + 2 * n)};
    long t = 0;
    auto add = [&](qxpos a, qxpos b, qxpos c) {
        if (alongY) {
            // Swapping two axes mirrors the solid: the facets turn the other way round.
            std::swap(a.x, a.y), std::swap(b.x, b.y), std::swap(c.x, c.y);
            std::swap(b, c);
        }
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

double Built(const FacetsPtr& set, double cx, bool alongY = false) {
    StockPtr s;
    const qxpos corner = alongY ? qxpos{-0.5, cx, -0.5} : qxpos{cx, -0.5, -0.5};
    EXPECT_EQ(slBuildSpecBassFacets(s, set.p, 0, qxpos{0, 0, 0}, &corner, 0.2321), 0); // the tile pitch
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

// The area a counter-clockwise section encloses.
double Area(const Section& s) {
    double a = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        const auto& p = s[k];
        const auto& q = s[(k + 1) % s.size()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return a / 2;
}

// A wedge whose slope starts inside a box 10 x 10 x 6 and leaves it through the box's side
// wall below its top: the slope must be cut where it passes the wall, not judged whole.
// The wedge stands on z = zf from x = xa (inside) to xb (outside); its slope falls from
// zf + r at xa to zf at xb, or rises from zf at xa to zf + r at xb. Mirrored (x -> 10 - x)
// it leaves through the wall x = 0; a corner at cx moves the exit within its tile.
TEST(BassBuildSlopeUnion, SlopeLeavingThroughAnotherShellsWallBuildsAsTheOneBody) {
    const double h = 6, tile = 0.2321;
    const double dxs[] = {0.37, 0.63, 0.90};
    const double corners[] = {-0.5, -0.4};
    for (bool rising : {false, true}) {
        for (bool alongY : {false, true}) {
            for (bool mirrored : {false, true}) {
                for (double dx : dxs) {
                    for (double cx : corners) {
                        const double xa = 7 + dx, xb = 13 + dx, zf = rising ? h - 3 : 2, r = rising ? 4 : 3.5;
                        // Where the slope meets the wall.
                        const double zc =
                            rising ? zf + r * (10 - xa) / (xb - xa) : zf + r * (xb - 10) / (xb - xa);
                        // x -> 10 - x mirrors a section; reversing it keeps it counter-clockwise.
                        const auto at = [&](Section s) {
                            if (!mirrored) return s;
                            for (auto& v : s)
                                v[0] = 10 - v[0];
                            return Section(s.rbegin(), s.rend());
                        };
                        const auto fanOf = [&](Fan f, int n) {
                            if (mirrored)
                                for (auto& t : f) {
                                    for (int& k : t)
                                        k = n - 1 - k;
                                    std::swap(t[1], t[2]);
                                }
                            return f;
                        };
                        FacetsPtr box = Prism(at({{0, 0}, {10, 0}, {10, h}, {0, h}}),
                                              fanOf({{0, 1, 2}, {0, 2, 3}}, 4), alongY);
                        FacetsPtr wedge = Prism(at(rising ? Section{{xa, zf}, {xb, zf}, {xb, zf + r}}
                                                          : Section{{xa, zf}, {xb, zf}, {xa, zf + r}}),
                                                fanOf({{0, 1, 2}}, 3), alongY);
                        ASSERT_EQ(slCombineFacets(&box.p, wedge.p), 0);
                        const Section section = at(
                            rising ? Section{{0, 0},
                                             {10, 0},
                                             {10, zf},
                                             {xb, zf},
                                             {xb, zf + r},
                                             {10, zc},
                                             {10, h},
                                             {0, h}}
                                   : Section{{0, 0}, {10, 0}, {10, zf}, {xb, zf}, {10, zc}, {10, h}, {0, h}});
                        const Fan fan =
                            rising ? Fan{{0, 1, 2}, {0, 2, 5}, {0, 5, 6}, {0, 6, 7}, {2, 3, 4}, {2, 4, 5}}
                                   : Fan{{0, 1, 2}, {0, 2, 4}, {2, 3, 4}, {0, 4, 5}, {0, 5, 6}};
                        FacetsPtr one = Prism(section, fanOf(fan, static_cast<int>(section.size())), alongY);
                        const double ox = mirrored ? cx - 3 - dx : cx;
                        const double single = Built(one, ox, alongY), united = Built(box, ox, alongY);
                        EXPECT_NEAR(single, 10 * Area(section),
                                    2e-2 * 10 * Area(section)); // the intended solid
                        if (!rising) {
                            EXPECT_NEAR(united, single, 0.03) << "falling alongY " << alongY << " mirrored "
                                                              << mirrored << " dx " << dx << " cx " << cx;
                            continue;
                        }
                        // Rising out of the wall, the slope leaves a notch in the wall's tile that
                        // no board holds: the boards there run from the slope's far end up to the
                        // box's top either at once or tapering, as the facets happen to cut the
                        // wall, even for the one body. The union loses nothing, and adds at most
                        // that taper: the triangle over the tile beside the wall, up to the top,
                        // along the box's length, counted on one of the two boards.
                        const double taper = 0.5 * tile * (h - zc) * 10 * 0.5;
                        EXPECT_GT(united, single - 0.03) << "rising alongY " << alongY << " mirrored "
                                                         << mirrored << " dx " << dx << " cx " << cx;
                        EXPECT_LT(united, single + taper) << "rising alongY " << alongY << " mirrored "
                                                          << mirrored << " dx " << dx << " cx " << cx;
                    }
                }
            }
        }
    }
}

// Two prisms whose sloped tops cross: a rising one over x = 0..10 and a falling one over
// x = -1..11, or over the same footprint, sharing its edges and bottom face. The union's
// top is the falling one's left of the crossing and the rising one's right of it; corners
// at cx move the crossing through a tile.
TEST(BassBuildSlopeUnion, CrossingSlopesOfTwoShellsBuildAsTheOneBody) {
    struct Tops {
        double a0, a1, b0, b1; // rising from a0 at x = 0 to a1 at 10; falling from b0 at 0 to b1 at 10
    };
    const Tops tops[] = {{2, 8, 8, 2}, {1, 7.3, 6.1, 3.4}, {3.2, 5.9, 6.7, 1.1}};
    // At -1.3926 the walls at x = 0 lie on a tile line.
    const double corners[] = {-1.5, -1.44, -1.3926, -1.38, -1.31};
    for (bool alongY : {false, true}) {
        for (bool shared : {false, true}) {
            for (const Tops& t : tops) {
                for (double cx : corners) {
                    const double w = shared ? 0 : 1; // how far the falling one reaches past the rising one
                    const auto b = [&](double x) { return t.b0 + (t.b1 - t.b0) * x / 10; };
                    const double xc = 10 * (t.b0 - t.a0) / ((t.a1 - t.a0) - (t.b1 - t.b0));
                    const double zc = t.a0 + (t.a1 - t.a0) * xc / 10;
                    FacetsPtr rising =
                        Prism({{0, 0}, {10, 0}, {10, t.a1}, {0, t.a0}}, {{0, 1, 2}, {0, 2, 3}}, alongY);
                    FacetsPtr falling = Prism({{-w, 0}, {10 + w, 0}, {10 + w, b(10 + w)}, {-w, b(-w)}},
                                              {{0, 1, 2}, {0, 2, 3}}, alongY);
                    ASSERT_EQ(slCombineFacets(&rising.p, falling.p), 0);
                    const Section section = shared ? Section{{0, 0}, {10, 0}, {10, t.a1}, {xc, zc}, {0, t.b0}}
                                                   : Section{{-1, 0},    {11, 0},  {11, b(11)}, {10, b(10)},
                                                             {10, t.a1}, {xc, zc}, {-1, b(-1)}};
                    const Fan fan = shared ? Fan{{0, 1, 3}, {1, 2, 3}, {0, 3, 4}}
                                           : Fan{{0, 1, 3}, {1, 2, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 6}};
                    FacetsPtr one = Prism(section, fan, alongY);
                    const double single = Built(one, cx, alongY), united = Built(rising, cx, alongY);
                    EXPECT_NEAR(single, 10 * Area(section), 2e-2 * 10 * Area(section)); // the intended solid
                    EXPECT_NEAR(united, single, 0.03)
                        << "alongY " << alongY << " shared " << shared << " tops " << t.a0 << " " << t.a1
                        << " " << t.b0 << " " << t.b1 << " cx " << cx;
                }
            }
        }
    }
}

// A nearly level slope of one body crossing another body's top: close to the crossing the
// two lie within the tolerance of one shared face, yet they cross. Whichever body comes
// first, the union is the one body's.
TEST(BassBuildSlopeUnion, ShallowSlopeCrossingAnotherShellsTopBuildsAsTheOneBody) {
    const double bx0 = 2.82, bx1 = 6.88, bh = 5.25;            // the box
    const double wx0 = 1.12, wx1 = 7.18, z0 = 5.11, z1 = 5.29; // the slope over the other body
    const double xc = wx0 + (bh - z0) * (wx1 - wx0) / (z1 - z0);
    const double zb = z0 + (z1 - z0) * (bx0 - wx0) / (wx1 - wx0); // the slope at the box's left wall
    const Section section{{wx0, 0}, {wx1, 0}, {wx1, z1}, {xc, bh}, {bx0, bh}, {bx0, zb}, {wx0, z0}};
    FacetsPtr one = Prism(section, {{0, 1, 2}, {0, 2, 3}, {0, 3, 5}, {3, 4, 5}, {0, 5, 6}});
    const double corners[] = {-0.5, -0.45, -0.4, -0.35, -0.3};
    for (double cx : corners) {
        for (bool boxFirst : {true, false}) {
            FacetsPtr box = Prism({{bx0, 0}, {bx1, 0}, {bx1, bh}, {bx0, bh}}, {{0, 1, 2}, {0, 2, 3}});
            FacetsPtr roof = Prism({{wx0, 0}, {wx1, 0}, {wx1, z1}, {wx0, z0}}, {{0, 1, 2}, {0, 2, 3}});
            FacetsPtr& first = boxFirst ? box : roof;
            ASSERT_EQ(slCombineFacets(&first.p, boxFirst ? roof.p : box.p), 0);
            const double single = Built(one, cx), united = Built(first, cx);
            EXPECT_NEAR(single, 10 * Area(section), 2e-2 * 10 * Area(section)); // the intended solid
            EXPECT_NEAR(united, single, 0.03) << "cx " << cx << " box first " << boxFirst;
        }
    }
}

} // namespace

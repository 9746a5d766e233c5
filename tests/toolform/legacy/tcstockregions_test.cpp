// Regions of marked turning cuts: closed through connectors and the frame around the last profile, and
// measured by Pappus; a run whose end leaves the last profile fails the milling conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slrevolved.h"
#include "tcstocktestutil.h"
#include "toolform/legacy/TCStockRegions.h"
#include "toolform/qxltcstock.h"

namespace {

using tcstocktest::Profile;

// Closed (or closing along the axis) chain, and its volume of revolution by Pappus.
double RegionVolume(const tagRvls* r, bool& chained) {
    chained = true;
    double area2x = 0; // twice the integral of x dA, by the shoelace of x^2
    const tagRvlForms* first = r->forms;
    for (const tagRvlForms* f = first; f != nullptr; f = f->next) {
        const tagRvlForms* n = f->next != nullptr ? f->next : first;
        const bool joins = std::fabs(f->end.x - n->start.x) < 1e-9 && std::fabs(f->end.z - n->start.z) < 1e-9;
        const bool viaAxis = f->end.x == 0 && n->start.x == 0;
        chained = chained && (joins || viaAxis);
        // Integral of x dA over the region: sum of (x1^2 + x1 x2 + x2^2)(z2 - z1) / 6 (signed).
        area2x += (f->start.x * f->start.x + f->start.x * f->end.x + f->end.x * f->end.x) *
                  (f->end.z - f->start.z) / 3;
    }
    return std::fabs(area2x) * M_PI;
}

} // namespace

TEST(TCStockRegions, GrooveAndFacingCloseOutwards) {
    const std::vector<tcstocktest::Pt> bar{{0, 0}, {20, 0}, {20, 100}, {0, 100}};
    struct Case {
        const char* name;
        std::vector<tcstocktest::Pt> main;
        std::vector<int> marked;
        double volume;
    } cases[] = {
        // A groove 3 wide down to radius 15: with the connectors out to the frame at radius 40.
        {"groove",
         {{0, 0}, {20, 0}, {20, 48}, {15, 48}, {15, 51}, {20, 51}, {20, 100}, {0, 100}},
         {2, 3, 4},
         M_PI * (40 * 40 - 15 * 15) * 3},
        // The end faced to z 98 down to the axis: the run closes along the axis to the frame's top.
        {"facing", {{0, 0}, {20, 0}, {20, 98}, {0, 98}}, {2}, M_PI * 40 * 40 * 22},
    };
    tagRvls* last = Profile(bar);
    for (const Case& c : cases) {
        tagRvls* main = Profile(c.main, c.marked);
        std::vector<tagRvls*> regions;
        EXPECT_EQ(tcstock::BuildCutRegions(*main, *last, regions), 0) << c.name;
        ASSERT_EQ(regions.size(), 1u) << c.name;
        bool chained = false;
        EXPECT_NEAR(RegionVolume(regions[0], chained), c.volume, 1e-6 * c.volume) << c.name;
        EXPECT_TRUE(chained) << c.name;
        for (tagRvls* r : regions)
            slDestroyRvl(r);
        slDestroyRvl(main);
    }
    // No marked element: no region.
    std::vector<tagRvls*> none;
    EXPECT_EQ(tcstock::BuildCutRegions(*last, *last, none), 0);
    EXPECT_TRUE(none.empty());
    slDestroyRvl(last);
}

TEST(TCStockRegions, RunEndingOffTheLastProfileFails) {
    QXLtcstock* s = qxlCreateTCStock();
    ASSERT_EQ(qxlBuildTCStockCylinder(s, 40, 40, 100, 5, 0, {}), 0);
    ASSERT_EQ(qxlTCStockForMill(s, 0.01), 0); // builds the B-rep
    tagBreps* brep = s->brep;
    // A marked element whose ends lie off the last profile: the B-rep is not touched.
    const int32_t untouched = brep->fcnt;
    tagRvls* main = Profile({{0, 0}, {20, 0}, {20, 40}, {12, 45}, {20, 60}, {20, 100}, {0, 100}}, {2});
    main->forms->next->next->start = {17, 0, 40};
    tagRvls* old = s->rvl_main;
    s->rvl_main = main;
    EXPECT_EQ(qxlTCStockForMill(s, 0.01), -1);
    EXPECT_EQ(s->brep, brep);
    EXPECT_EQ(brep->fcnt, untouched);
    // A groove that closes is carried into the same B-rep.
    slDestroyRvl(main);
    s->rvl_main =
        Profile({{0, 0}, {20, 0}, {20, 48}, {15, 48}, {15, 51}, {20, 51}, {20, 100}, {0, 100}}, {2, 3, 4});
    const int32_t facets = brep->fcnt;
    EXPECT_EQ(qxlTCStockForMill(s, 0.01), 0);
    EXPECT_EQ(s->brep, brep);
    EXPECT_GT(brep->fcnt, facets);
    slDestroyRvl(old);
    qxlDestroyTCStock(s);
}

TEST(TCStockRegions, CrossingConnectorsCloseThroughTheCrossing) {
    // A V-groove cut deeper: the connectors from the run's two ends on the V's flanks cross outside the
    // stock, and the region closes from the crossing back to the run's start.
    tagRvls* last = Profile({{0, 0}, {20, 0}, {20, 40}, {10, 50}, {20, 60}, {20, 100}, {0, 100}});
    tagRvls* main =
        Profile({{0, 0}, {20, 0}, {20, 40}, {15, 45}, {8, 50}, {15, 55}, {20, 60}, {20, 100}, {0, 100}}, {3, 4});
    std::vector<tagRvls*> regions;
    EXPECT_EQ(tcstock::BuildCutRegions(*main, *last, regions), 0);
    ASSERT_EQ(regions.size(), 1u);
    bool chained = false;
    const double volume = RegionVolume(regions[0], chained);
    EXPECT_TRUE(chained);
    // It holds the ring between the two Vs: (15, 45), (8, 50), (15, 55), (10, 50) by Pappus.
    EXPECT_GT(volume, 220 * M_PI);
    // Nothing of it reaches the frame: the crossing lies just outside the stock's radius 20.
    for (const tagRvlForms* f = regions[0]->forms; f != nullptr; f = f->next)
        EXPECT_LT(f->start.x, 25);
    for (tagRvls* r : regions)
        slDestroyRvl(r);
    slDestroyRvl(main);
    slDestroyRvl(last);
}

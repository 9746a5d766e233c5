// A mesh moving against a revolved solid: contact along the motion, none beside it or moving away.
#include <gtest/gtest.h>

#include "cutsolid/slcollision.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slgeometry.h"
#include "cutsolid/slrevolved.h"

namespace {

// A small tetrahedron around the origin.
SLfacet* Tetra() {
    SLfacet* m = slCreateFacet();
    qxpos p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const int f[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (const auto& t : f) {
        qxpos v[3] = {p[t[0]], p[t[1]], p[t[2]]};
        qxpos n[3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
        slAddFacet(m, v, n, 3, 0, 1);
    }
    slSetMinMaxFacet(m);
    return m;
}

TEST(MovingRvl, ContactAlongTheMotionOnly) {
    tagRvls* bar = slCreateRvl();
    ASSERT_EQ(slBuildRvl(bar, RVL_BUILD_FRUSTUM, 40, 40, 50, nullptr, 1), 0);
    SLfacet* tool = Tetra();
    tagSLm4x4s place;
    slM4x4pTransn(&place, 30, 0, 25);
    struct Case {
        qxpos move;
        int32_t want;
    } cases[] = {
        {{-15, 0, 0}, 1}, // into the bar
        {{15, 0, 0}, 0},  // away from it
        {{0, 0, 10}, 0},  // along it, beside it
        {{-5, 0, 0}, 0},  // stops short of radius 20
    };
    for (const Case& c : cases) {
        qxpos hit{1e9, 0, 0};
        EXPECT_EQ(slCollisionMoveRXMoveF(bar, tool, nullptr, &place, nullptr, &c.move, &hit), c.want)
            << c.move.x;
        if (c.want == 1) {
            EXPECT_LT(hit.x, 1.0); // in the mesh's own frame
        }
    }
    EXPECT_EQ(slCollisionMoveRXMoveF(nullptr, tool, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(slCollisionMoveRXMoveF(bar, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
    slDestroyFacet(tool);
    slDestroyRvl(bar);
}

} // namespace

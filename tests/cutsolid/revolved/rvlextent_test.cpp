// Profile extents over the elements' start points.
#include <gtest/gtest.h>

#include "rvltestutil.h"

using namespace rvltest;

// Extents are compared with EXPECT_EQ because they are whole-number coordinates, which doubles
// hold exactly.
TEST(RvlExtent, ExtremesOfTheStartPoints) {
    SolidPtr ring;
    // Closed outline: every corner is the start of one element, so the start points alone span the
    // whole profile.
    SetPolygon(ring, {{2, -8}, {6, -8}, {6, -3}, {2, -3}});
    double zMin = 0, zMax = 0, xMin = 0, xMax = 0;
    slGetRvlMinMax(ring, &zMin, &zMax, &xMin, &xMax);
    EXPECT_EQ(zMin, -8);
    EXPECT_EQ(zMax, -3);
    EXPECT_EQ(xMin, 2);
    EXPECT_EQ(xMax, 6);
    slGetRvlMinMaxX(ring, &xMin, &xMax);
    EXPECT_EQ(xMin, 2);
    EXPECT_EQ(xMax, 6);

    // An open chain: the last element's end (radius 20, z 9) is no start point and does not count.
    SolidPtr open;
    tagRvlForms* list = nullptr;
    slPutRvlForm(&list, RVL_LINE, qxpos{1, 0, 1}, qxpos{4, 0, 2}, qxpos{0, 0, 0}, 1, 0, tagRvlAux{}, 1);
    slPutRvlForm(&list, RVL_LINE, qxpos{4, 0, 2}, qxpos{20, 0, 9}, qxpos{0, 0, 0}, 1, 0, tagRvlAux{}, 1);
    open->forms = list;
    // The starts are radius 1 at z 1 and radius 4 at z 2; counting end points too would raise the
    // maxima to z 9 and radius 20.
    slGetRvlMinMax(open, &zMin, &zMax, &xMin, &xMax);
    EXPECT_EQ(zMin, 1);
    EXPECT_EQ(zMax, 2);
    EXPECT_EQ(xMin, 1);
    EXPECT_EQ(xMax, 4);
}

TEST(RvlExtent, NullAndEmptyProfilesGiveZeros) {
    SolidPtr empty;
    // The casts give both entries one type, without which the braced list could not be deduced.
    for (const tagRvls* rvl : {static_cast<const tagRvls*>(nullptr), static_cast<const tagRvls*>(empty)}) {
        // Preset to 7, so a zero afterwards proves the call wrote that output.
        double v[4] = {7, 7, 7, 7};
        slGetRvlMinMax(rvl, &v[0], &v[1], &v[2], &v[3]);
        for (double d : v)
            EXPECT_EQ(d, 0);
        double x[2] = {7, 7};
        slGetRvlMinMaxX(rvl, &x[0], &x[1]);
        EXPECT_EQ(x[0], 0);
        EXPECT_EQ(x[1], 0);
    }
}

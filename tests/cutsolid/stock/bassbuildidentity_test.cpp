// Building a stock must give the same boards, byte for byte, however the builder is made
// faster: a box, a cone frustum and a set of overlapping closed shells are built and their
// boards hashed against the boards of the builder before the change (recorded by running
// it), with the volume as a second witness.
#include <gtest/gtest.h>

#include <cstdint>

#include "bench/cutsolid/stockpaths.h"
#include "cutsolid/slbass.h"
#include "cutsolid/slfacets.h"
#include "stockfixtures.h"

namespace {

using stocktest::FacetsPtr;
using stocktest::StockPtr;
using stocktest::SweptBox;

struct Built {
    int rc;
    uint64_t hash;
    double volume;
};

Built Result(const StockPtr& s, int rc) {
    return {rc, rc == 0 ? stockbench::BoardHash(s) : 0, rc == 0 ? slVolumeBass(s) : 0.0};
}

// Three boxes: two overlapping off the tile lines, one wholly inside the first, so the
// union pass has walls, level faces and coinciding levels to decide.
FacetsPtr ShellSet() {
    FacetsPtr all = SweptBox({0, 0, 0}, {30.3, 20.7, 10.1});
    FacetsPtr over = SweptBox({17.13, 6.61, 4.37}, {41.9, 27.3, 10.1});
    FacetsPtr inside = SweptBox({5.2, 5.2, 2.1}, {12.8, 12.8, 8.9});
    EXPECT_EQ(slCombineFacets(&all.p, over.p), 0);
    EXPECT_EQ(slCombineFacets(&all.p, inside.p), 0);
    return all;
}

void Expect(const char* name, const Built& got, uint64_t hash, double volume) {
    ASSERT_EQ(got.rc, 0) << name;
    EXPECT_EQ(got.hash, hash) << name;
    EXPECT_DOUBLE_EQ(got.volume, volume) << name;
}

TEST(BassBuildIdentity, BoardsEqualThoseOfTheEarlierBuilder) {
    {
        StockPtr s;
        Expect("box", Result(s, slDbgBuildBassBox(s, 40, 30, 20, 3, qxpos{1.5, -2.25, 0.75})), 5636150142428020879ull,
               23985.966036979167);
    }
    {
        StockPtr s;
        Expect("frustum", Result(s, slBuildBassCylinder(s, 24, 36, 18, 2, qxpos{0, 0, 0})), 3321955596645448675ull,
               12746.338615459166);
    }
    {
        StockPtr s;
        FacetsPtr set = ShellSet();
        Expect("shells", Result(s, slBuildBassFacets(s, set.p, 1, qxpos{0, 0, 0})), 2894608759031275997ull,
               8212.1236020187389);
    }
}

} // namespace

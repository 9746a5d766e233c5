// Stock built from revolved solids and revolved profile files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "cutsolid/slbass.h"
#include "cutsolid/slrevolved.h"
#include "cutsolid/stock/basscheck.h"
#include "stockfixtures.h"

namespace {

using stocktest::StockPtr;

constexpr double kPi = 3.14159265358979323846;

// Owns one solid for a test's scope. A fresh one holds no outline until slBuildRvl fills it, and a
// test below relies on that for its empty solid.
struct SolidPtr {
    tagRvls* p = slCreateRvl();
    ~SolidPtr() { slDestroyRvl(p); }
};

// Volume of a prism whose section is the n-gon inscribed in the circle of radius r.
double Prism(int n, double r, double h) {
    // The n-gon is n triangles of area r * r * sin(2 * pi / n) / 2. For n = 24, r = 50, h = 100
    // this gives about 776,457, against 785,398 for the round cylinder, a gap of over 1 %, so a
    // tolerance of 0.2 % tells the two apart.
    return n / 2.0 * std::sin(2 * kPi / n) * r * r * h;
}

// Tiles are numbered from 1, so the loop includes nTileCnt. A failed ASSERT leaves only this
// helper; the calling test carries on.
void ExpectBoardsWellFormed(const SLbass* s) {
    const SLbassExt* e = s->pExt;
    for (int t = 1; t <= e->nTileCnt; ++t) {
        ASSERT_EQ(BassCheckBoardList(e->pBoards->xBoards[t]), 0) << "x board of tile " << t;
        ASSERT_EQ(BassCheckBoardList(e->pBoards->yBoards[t]), 0) << "y board of tile " << t;
    }
}

// Holds a profile text on disk for as long as the object lives. Objects of one process share a
// directory named after the process id, so two that live together need different names, or the
// second overwrites the first.
class ProfileFile {
public:
    explicit ProfileFile(const std::string& text, const std::string& name = "profile.txt") {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("bassrvl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path_ = dir / name;
        // The unnamed stream closes at the end of this statement, so the whole text is written
        // before a builder opens the file.
        std::ofstream(path_) << text;
    }
    ~ProfileFile() {
        // The error_code overloads keep a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
        std::filesystem::remove(path_.parent_path(), ec); // only once the last file is gone
    }
    std::wstring Path() const { return path_.wstring(); }
    std::wstring Missing() const { return (path_.parent_path() / "missing.txt").wstring(); }

private:
    std::filesystem::path path_;
};

// A test body's stocks are destroyed before TearDown runs, so the pool outlives them.
class BassBuildRvl : public ::testing::Test {
protected:
    void SetUp() override { slBassThreadPoolInit(2); }
    void TearDown() override { slBassThreadPoolTerm(); }
};

TEST_F(BassBuildRvl, RevolvedCylinderMatchesTheFrustumBuilder) {
    SolidPtr solid;
    ASSERT_EQ(slBuildRvl(solid.p, RVL_BUILD_FRUSTUM, 100, 100, 100, nullptr, 2), 0);
    solid.p->stepCount = 24; // the frustum builder's divisions: the same prism
    StockPtr rvl, cyl;
    ASSERT_EQ(slBuildBassRvlCore(rvl, solid.p, 2, qxpos{1, 2, 3}), 0);
    ASSERT_EQ(slBuildBassCylinder(cyl, 100, 100, 100, 2, qxpos{0, 0, 0}), 0);
    const double prism = Prism(24, 50, 100);
    EXPECT_NEAR(slVolumeBass(rvl), prism, prism * 2e-3);
    // Tighter than the check against the formula (about 388 instead of 1,553), since both builders
    // should sample the same prism on equal grids.
    EXPECT_NEAR(slVolumeBass(rvl), slVolumeBass(cyl), prism * 5e-4);
    EXPECT_EQ(rvl->pExt->nTileCntX, cyl->pExt->nTileCntX);
    EXPECT_EQ(rvl->pExt->nTileCntY, cyl->pExt->nTileCntY);
    EXPECT_EQ(rvl->BodyOriginInWorld.y, 2);
    // The placement moves only the world origins; the grid's origin in the body stays free of it,
    // which is why the tile counts can match a stock placed at zero.
    EXPECT_EQ(rvl->BassOriginInWorld.z, rvl->BassOriginInBody.z + 3);
    ExpectBoardsWellFormed(rvl);
    // The solid is left as it was.
    EXPECT_EQ(slCountRvlForm(solid.p), 4);
}

TEST_F(BassBuildRvl, ProfileFileBuildsInTheGivenDivisions) {
    const ProfileFile file("xzplane\nfrom 0 0\nline 40 0\nline 40 60\nline 0 60\n");
    struct Case {
        int divisions;
        int steps;
    };
    for (const Case& c : {Case{72, 72}, Case{5, 5}, Case{360, 360}}) {
        StockPtr s;
        ASSERT_EQ(slBuildBassRvl(s, file.Path().c_str(), 0, qxpos{0, 0, 0}, c.divisions), 0) << c.divisions;
        // Five divisions give about 228,254, far from the round 301,593, so a builder that ignored
        // the count would fail here.
        const double want = Prism(c.steps, 40, 60);
        EXPECT_NEAR(slVolumeBass(s), want, want * 2e-3) << c.divisions;
        ExpectBoardsWellFormed(s);
    }
}

TEST_F(BassBuildRvl, SteppedShaftFromAFileOnAGivenGrid) {
    // Radius 20 for 30, then radius 10 for 20 more; given open, closed through the axis.
    const ProfileFile file("from 20 0\nline 20 30\nline 10 30\nline 10 50\nline 0 50\n");
    // One unit of margin around radius 20, which is two tiles of 0.5.
    const qxpos corner{-21, -21, 0};
    StockPtr s;
    ASSERT_EQ(slBuildSpecBassRvl(s, file.Path().c_str(), 0, qxpos{0, 0, 5}, &corner, 0.5, 72), 0);
    EXPECT_EQ(s->BassOriginInBody.x, -21);
    EXPECT_EQ(s->dTileSize, 0.5);
    EXPECT_EQ(s->BodyOriginInWorld.z, 5);
    const double want = Prism(72, 20, 30) + Prism(72, 10, 20);
    EXPECT_NEAR(slVolumeBass(s), want, want * 3e-3);
    qxpos mn, mx;
    ASSERT_EQ(slMinMaxBass(&mn, &mx, s), 0);
    // The extent is in body coordinates: 0 to 50, not 5 to 55, despite the placement at z = 5.
    EXPECT_NEAR(mn.z, 0.0, 1e-3);
    EXPECT_NEAR(mx.z, 50.0, 1e-3);
    ExpectBoardsWellFormed(s);
}

TEST_F(BassBuildRvl, ArgumentsAndReadErrors) {
    const ProfileFile file("from 0 0\nline 40 0\nline 40 60\nline 0 60\n");
    // The second line lacks a coordinate, so the file opens but does not parse: -6, where a
    // missing file gives -5.
    const ProfileFile bad("from 0 0\nline 40\n", "bad.txt");
    const std::wstring path = file.Path();
    SolidPtr solid, empty;
    ASSERT_EQ(slBuildRvl(solid.p, RVL_BUILD_FRUSTUM, 80, 80, 60, nullptr, 0), 0);
    StockPtr s;
    const qxpos at{0, 0, 0};
    const qxpos corner{-41, -41, 0};
    const qxpos oneTile{39.5, -41, 0}; // the shape's maximum x is 40: one tile of 0.5
    struct Case {
        const char* name;
        int got;
        int want;
    };
    // The calls run here, in order, as the table is filled; the loop only compares the codes. The
    // first row shows that a null path is reported ahead of a null stock.
    const Case cases[] = {
        {"null path and stock", slBuildBassRvl(nullptr, nullptr, 0, at, 72), -5},
        {"null stock", slBuildBassRvl(nullptr, path.c_str(), 0, at, 72), -1},
        {"no divisions", slBuildBassRvl(s, path.c_str(), 0, at, 0), -1},
        {"more than 360 divisions", slBuildBassRvl(s, path.c_str(), 0, at, 361), -1},
        {"negative divisions", slBuildSpecBassRvl(s, path.c_str(), 0, at, &corner, 0.5, -72), -1},
        {"missing file", slBuildBassRvl(s, file.Missing().c_str(), 0, at, 72), -5},
        {"bad file", slBuildBassRvl(s, bad.Path().c_str(), 0, at, 72), -6},
        {"spec, null path", slBuildSpecBassRvl(s, nullptr, 0, at, &corner, 0.5, 72), -5},
        {"core, null solid", slBuildBassRvlCore(s, nullptr, 0, at), -1},
        {"core, null stock", slBuildBassRvlCore(nullptr, solid.p, 0, at), -1},
        {"core, empty solid", slBuildBassRvlCore(s, empty.p, 0, at), -1},
        {"spec core, null solid", slBuildSpecBassRvlCore(s, nullptr, 0, at, &corner, 0.5), -1},
        {"spec core, tile 0", slBuildSpecBassRvlCore(s, solid.p, 0, at, &corner, 0.0), -501},
        {"spec core, tile -1", slBuildSpecBassRvlCore(s, solid.p, 0, at, &corner, -1.0), -1},
        {"spec core, one tile", slBuildSpecBassRvlCore(s, solid.p, 0, at, &oneTile, 0.5), -514},
        {"spec file, tile 0", slBuildSpecBassRvl(s, path.c_str(), 0, at, &corner, 0.0, 72), -501},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.name;
}

} // namespace

// Meshes and turning forms of work-holding definitions: primitives, jaws repeated about the spindle,
// stacked stock groups, the step-bar profile text and the turning-centre stock.
#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "cutsolid/slbrep.h"
#include "cutsolid/slfacets.h"
#include "cutsolid/slprimitives.h"
#include "cutsolid/slrevolved.h"
#include "toolform/qxlcwjshape.h"
#include "toolform/qxltcstock.h"
#include "toolform/qxlworkjig.h"
#include "tests/cutsolid/revolved/rvltestutil.h"
#include "support/WholeFile.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

tagCwjDef CwjDef(uint32_t code, std::vector<double> values) {
    tagCwjDef d{};
    d.code = code;
    for (size_t i = 0; i < values.size() && i < 16; ++i)
        d.params[i] = values[i];
    return d;
}

struct Box {
    qxpos lo, hi;
};
Box MeshBox(const SLfacet* mesh) {
    Box b{};
    slMinMaxFacet(&b.lo, &b.hi, mesh);
    return b;
}

// Volume of a prism over a regular n-gon inscribed in the circle of diameter d.
double PolygonPrism(double d, double h, int n) {
    return 0.5 * n * (d / 2) * (d / 2) * std::sin(2 * kPi / n) * h;
}

struct CwjTempDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("cwjbuild_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CwjTempDir() { std::filesystem::create_directories(dir); }
    ~CwjTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void SetPath(tagCwjDef& d, const char* name) const {
        const std::wstring p = (dir / name).wstring();
        std::wcsncpy(d.path, p.c_str(), 259);
    }
};

std::string ReadBytes(const wchar_t* path) {
    return testsupport::ReadWholeFile(path);
}

TEST(CwjBuild, PrimitivesOfTheirValues) {
    struct Case {
        const char* name;
        uint32_t code;
        std::vector<double> values;
        long divisions;
        double volume;
        qxpos size; // extent of the mesh on each axis (0: not checked); 24 divisions put corners on both axes
    };
    const Case cases[] = {
        {"box", 0x2103, {10, 20, 30}, 0, 6000, {10, 20, 30}},
        {"cylinder in 24", 0x2202, {10, 50}, 24, PolygonPrism(10, 50, 24), {10, 10, 50}},
        {"chuck bar", 0x4102, {10, 50}, 24, PolygonPrism(10, 50, 24), {10, 10, 50}},
        // Laid along X and along Y: the length moves to that axis.
        {"cylinder along x", 0x2C02, {10, 50}, 24, PolygonPrism(10, 50, 24), {50, 10, 10}},
        {"cylinder along y", 0x2D02, {10, 50}, 24, PolygonPrism(10, 50, 24), {10, 50, 10}},
        // A square prism of circumscribed diameter 20 (the side count is an integer value).
        {"prism", 0x2604, {20, 5, 4.9, 0}, 0, 200 * 5, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        tagCwjDef d = CwjDef(c.code, c.values);
        ASSERT_EQ(qxlBuildCwjShape(&d, c.divisions), 0) << c.name;
        ASSERT_NE(d.shape, nullptr) << c.name;
        EXPECT_NEAR(slVolumeFacet(d.shape), c.volume, 1e-6 * c.volume) << c.name;
        const Box b = MeshBox(d.shape);
        if (c.size.x > 0) {
            EXPECT_NEAR(b.hi.x - b.lo.x, c.size.x, 1e-9) << c.name;
        }
        if (c.size.y > 0) {
            EXPECT_NEAR(b.hi.y - b.lo.y, c.size.y, 1e-9) << c.name;
        }
        EXPECT_NEAR(b.hi.z - b.lo.z, c.size.z, 1e-9) << c.name;
        qxlResetCwjCell(&d);
    }
    // The circle division is back at its default after a build with its own.
    SLfacet* after = slCreateFacet();
    ASSERT_EQ(slCylinder(after, 10, 50), 0);
    EXPECT_NEAR(slVolumeFacet(after), PolygonPrism(10, 50, 96), 1e-6);
    slDestroyFacet(after);
}

TEST(CwjBuild, OuterJawRepeatedAboutTheSpindle) {
    // Thickness 20, three jaws, 30 off the axis; the profile (0, 35) (25, 35) (25, 10) (50, 10) (50, 50)
    // (0, 50) has the area 1375.
    tagCwjDef jaw = CwjDef(0x5107, {20, 3, 30, 40, 15, 10, 25, 50});
    ASSERT_EQ(qxlBuildCwjShape(&jaw, 0), 0);
    ASSERT_NE(jaw.shape, nullptr);
    EXPECT_NEAR(slVolumeFacet(jaw.shape), 3 * 1375 * 20, 1e-6);
    // Jaw 0 stands along Z from 0 to 50 at y 40 .. 80, thickness centred on x = 0; jaws 1 and 2 are
    // turned by 120 and 240 degrees about Z.
    const Box b = MeshBox(jaw.shape);
    const double s = std::sqrt(3.0) / 2;
    EXPECT_NEAR(b.lo.z, 0, 1e-9);
    EXPECT_NEAR(b.hi.z, 50, 1e-9);
    EXPECT_NEAR(b.hi.y, 80, 1e-9);
    EXPECT_NEAR(b.lo.y, -(10 * s + 40), 1e-9);
    EXPECT_NEAR(b.hi.x, 5 + 80 * s, 1e-9);
    EXPECT_NEAR(b.lo.x, -(5 + 80 * s), 1e-9);
    qxlResetCwjCell(&jaw);

    // The rectangular jaw: 15 x 30, 10 thick, twice, 20 off the axis.
    tagCwjDef block = CwjDef(0x5505, {10, 2, 20, 30, 5, 15});
    ASSERT_EQ(qxlBuildCwjShape(&block, 0), 0);
    EXPECT_NEAR(slVolumeFacet(block.shape), 2 * 450 * 10, 1e-6);
    const Box k = MeshBox(block.shape);
    EXPECT_NEAR(k.lo.y, -55, 1e-9);
    EXPECT_NEAR(k.hi.y, 55, 1e-9);
    EXPECT_NEAR(k.hi.x, 5, 1e-9);
    EXPECT_NEAR(k.hi.z, 15, 1e-9);
    qxlResetCwjCell(&block);

    // No jaws, or a user-defined jaw: an empty mesh and success.
    for (tagCwjDef d : {CwjDef(0x5107, {20, 0, 30, 40, 15, 10, 25, 50}), CwjDef(0x5300, {})}) {
        ASSERT_EQ(qxlBuildCwjShape(&d, 0), 0);
        ASSERT_NE(d.shape, nullptr);
        EXPECT_EQ(slCountFacet(d.shape), 0);
        qxlResetCwjCell(&d);
    }
}

// A jaw count no chuck has (a mistyped value in the work-jig file) is refused at once instead of
// merging a billion copies; one jaw a degree is still built.
TEST(CwjBuild, JawCountBeyondAWholeTurnIsRefused) {
    struct Case {
        double count;
        long rc;
        double volume; // of the built jaws
    } cases[] = {{360, 0, 360 * 450 * 1.0}, {361, -1011, 0}, {1e9, -1011, 0}, {1e300, -1011, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        tagCwjDef block = CwjDef(0x5505, {1, c.count, 20, 30, 5, 15});
        ASSERT_EQ(qxlBuildCwjShape(&block, 0), c.rc);
        if (c.rc == 0) {
            ASSERT_NE(block.shape, nullptr);
            EXPECT_NEAR(slVolumeFacet(block.shape), c.volume, 1e-6 * c.volume);
        } else {
            EXPECT_EQ(block.shape, nullptr);
        }
        qxlResetCwjCell(&block);
    }
}

TEST(CwjBuild, StockGroupStacksItsMembers) {
    tagCwjDef cone = CwjDef(0x10000 | 0x2403, {10, 6, 10});
    tagCwjDef cylinder = CwjDef(0x10000 | 0x2202, {10, 20});
    cylinder.next = &cone;
    ASSERT_EQ(qxlBuildCwjShape(&cylinder, 0), 0);
    ASSERT_NE(cylinder.shape, nullptr);
    EXPECT_EQ(cone.shape, nullptr);
    EXPECT_EQ(cylinder.code, 0x12202u);
    EXPECT_EQ(cone.code, 0x12403u);
    // The two members alone, for the expected volume.
    tagCwjDef c1 = CwjDef(0x2202, {10, 20}), c2 = CwjDef(0x2403, {10, 6, 10});
    ASSERT_EQ(qxlBuildCwjShape(&c1, 0), 0);
    ASSERT_EQ(qxlBuildCwjShape(&c2, 0), 0);
    EXPECT_NEAR(slVolumeFacet(cylinder.shape), slVolumeFacet(c1.shape) + slVolumeFacet(c2.shape), 1e-6);
    // The cone sits on the cylinder: 30 high in all, its top of diameter 6 at z 30.
    const Box b = MeshBox(cylinder.shape), alone = MeshBox(c1.shape);
    EXPECT_NEAR(b.lo.z, alone.lo.z, 1e-9);
    EXPECT_NEAR(b.hi.z - b.lo.z, 30, 1e-9);
    qxlResetCwjCell(&cylinder);
    qxlResetCwjCell(&c1);
    qxlResetCwjCell(&c2);

    // A member that yields no mesh (a grouped mesh file without a file) fails the group.
    tagCwjDef file = CwjDef(0x10000 | 0x2E80, {});
    tagCwjDef head = CwjDef(0x10000 | 0x2202, {10, 20});
    head.next = &file;
    EXPECT_EQ(qxlBuildCwjShape(&head, 0), -1010);
    EXPECT_EQ(head.shape, nullptr);
    EXPECT_EQ(file.code, 0x12E80u);
    qxlResetCwjCell(&head);
}

TEST(CwjBuild, CodesItDoesNotBuild) {
    struct Case {
        const char* name;
        uint32_t code;
    };
    // A grouped mesh file is matched as a whole and so matches nothing; the step bar is built as a group.
    const Case cases[] = {{"grouped STL", 0x20000 | 0x2E80}, {"step bar", 0x3300}, {"unknown", 0x7777}};
    for (const Case& c : cases) {
        tagCwjDef d = CwjDef(c.code, {});
        d.shape = slCreateFacet(); // an old mesh is replaced, also on failure
        EXPECT_EQ(qxlBuildCwjShape(&d, 24), -1011) << c.name;
        EXPECT_EQ(d.shape, nullptr) << c.name;
    }
    // A mesh file that is not there: the reader's error, no mesh.
    tagCwjDef stl = CwjDef(0x6180, {});
    std::wcscpy(stl.path, L"/nonexistent/jig.stl");
    EXPECT_LT(qxlBuildCwjShape(&stl, 0), 0);
    EXPECT_EQ(stl.shape, nullptr);
}

TEST(CwjBuild, StepBarProfileText) {
    CwjTempDir tmp;
    struct Case {
        const char* name;
        std::vector<tagCwjDef> run;
        long result;
        std::string text;
    };
    const std::string head = "ZXPLANE\r\nFROM 0.0 0.0\r\n";
    const std::vector<Case> cases = {
        {"two cylinders", {CwjDef(0x2202, {40, 30}), CwjDef(0x2202, {20, 50})}, 0,
         head + "LINE 40.000000 0.000000\r\nLINE 40.000000 30.000000\r\nLINE 20.000000 30.000000\r\n"
                "LINE 20.000000 80.000000\r\nLINE 0.000000 80.000000\r\n"},
        // The cone starts at the size the cylinder ended at: no line across.
        {"cylinder and cone", {CwjDef(0x30000 | 0x2202, {40, 30}), CwjDef(0x30000 | 0x2403, {40, 10, 20})}, 0,
         head + "LINE 40.000000 0.000000\r\nLINE 40.000000 30.000000\r\nLINE 10.000000 50.000000\r\n"
                "LINE 0.000000 50.000000\r\n"},
        // Another group's member ends the run.
        {"group ends", {CwjDef(0x30000 | 0x2202, {40, 30}), CwjDef(0x40000 | 0x2202, {99, 99})}, 0,
         head + "LINE 40.000000 0.000000\r\nLINE 40.000000 30.000000\r\nLINE 0.000000 30.000000\r\n"},
        // A box in the run: the lines written before it stay.
        {"box in the run", {CwjDef(0x2202, {40, 30}), CwjDef(0x2103, {1, 2, 3})}, -1010,
         head + "LINE 40.000000 0.000000\r\nLINE 40.000000 30.000000\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<tagCwjDef> run = c.run;
        for (size_t i = 0; i + 1 < run.size(); ++i)
            run[i].next = &run[i + 1];
        tmp.SetPath(run[0], "bar.rvl");
        EXPECT_EQ(qxlAttachCwjRvl(&run[0]), c.result) << c.name;
        EXPECT_EQ(ReadBytes(run[0].path), c.text) << c.name;
    }
    tagCwjDef nowhere = CwjDef(0x2202, {40, 30});
    std::wcscpy(nowhere.path, L"/nonexistent/folder/bar.rvl");
    EXPECT_EQ(qxlAttachCwjRvl(&nowhere), -1007);
}

TEST(CwjBuild, ProfileFileRevolvedIntoAMesh) {
    // The step bar's own text read back as a revolved profile and turned in steps of 10 degrees.
    CwjTempDir tmp;
    tagCwjDef bar[2] = {CwjDef(0x2202, {40, 30}), CwjDef(0x2202, {20, 50})};
    bar[0].next = &bar[1];
    tmp.SetPath(bar[0], "bar.rvl");
    ASSERT_EQ(qxlAttachCwjRvl(&bar[0]), 0);
    tagCwjDef rvl = CwjDef(0x2F80, {});
    std::wcscpy(rvl.path, bar[0].path);
    ASSERT_EQ(qxlBuildCwjShape(&rvl, 36), 0);
    ASSERT_NE(rvl.shape, nullptr);
    tagRvls* solid = slCreateRvl();
    ASSERT_EQ(slBuildRvl(solid, RVL_BUILD_PROFILE_FILE, 1, 1, 1, bar[0].path, 0), 0);
    double zMin = 0, zMax = 0, xMin = 0, xMax = 0;
    slGetRvlMinMax(solid, &zMin, &zMax, &xMin, &xMax);
    slDestroyRvl(solid);
    // Radii as the profile reader takes them, 36 steps a turn.
    const double r1 = xMax, r2 = xMax / 2;
    const double expected = PolygonPrism(2 * r1, 30, 36) + PolygonPrism(2 * r2, 50, 36);
    EXPECT_NEAR(std::fabs(slVolumeFacet(rvl.shape)), expected, 1e-6 * expected);
    EXPECT_NEAR(zMax - zMin, 80, 1e-9);
    qxlResetCwjCell(&rvl);

    tagCwjDef missing = CwjDef(0x2F80, {});
    std::wcscpy(missing.path, L"/nonexistent/bar.rvl");
    EXPECT_LT(qxlBuildCwjShape(&missing, 0), 0);
    EXPECT_EQ(missing.shape, nullptr);
}

TEST(CwjBuild, TurningCentreStockOfADefinition) {
    struct Case {
        const char* name;
        tagCwjDef def;
        bool brepSwitch;
        long result;
        bool brep;
        double length, radius; // of the profile
    };
    const Case cases[] = {
        {"cylinder", CwjDef(0x2202, {40, 30}), true, 0, false, 30, 20},
        {"cone", CwjDef(0x2403, {40, 20, 25}), true, 0, false, 25, 20},
        {"prism, switch off", CwjDef(0x2604, {40, 30, 6, 0}), false, 0, false, 30, 20},
        {"prism, switch on", CwjDef(0x2604, {40, 30, 6, 0}), true, 0, true, 30, 20},
        {"round hole", CwjDef(0x2304, {40, 10, 30, 0, 0}), true, 0, false, 30, 20},
        {"hexagonal hole", CwjDef(0x2304, {40, 10, 30, 6, 0}), true, 0, true, 30, 20},
        {"box", CwjDef(0x2103, {1, 2, 3}), true, -1001, false, 0, 0},
    };
    for (const Case& c : cases) {
        QXLtcstock* stock = qxlCreateTCStock();
        ASSERT_NE(stock, nullptr);
        if (!c.brepSwitch) qxlDisableTCStock(stock, 2);
        tagCwjDef d = c.def;
        EXPECT_EQ(qxlBuildCwjTCStock(stock, &d), c.result) << c.name;
        EXPECT_EQ(stock->brep != nullptr, c.brep) << c.name;
        EXPECT_EQ(d.shape, nullptr) << c.name;
        if (c.result == 0) {
            ASSERT_NE(stock->rvl_main, nullptr);
            ASSERT_NE(stock->rvl_last, nullptr);
            double zMin = 0, zMax = 0, xMin = 0, xMax = 0;
            slGetRvlMinMax(stock->rvl_main, &zMin, &zMax, &xMin, &xMax);
            EXPECT_NEAR(zMax - zMin, c.length, 1e-9) << c.name;
            EXPECT_NEAR(xMax, c.radius, 1e-9) << c.name;
            // The last form is a copy of the main one.
            EXPECT_EQ(slCountRvlForm(stock->rvl_last), slCountRvlForm(stock->rvl_main)) << c.name;
            EXPECT_NE(stock->rvl_last->forms, stock->rvl_main->forms);
            EXPECT_EQ(qxlGetTCStockStatus(stock) & 2, c.brep ? 2 : 0) << c.name;
        }
        qxlDestroyTCStock(stock);
    }
    tagCwjDef d = CwjDef(0x2202, {40, 30});
    EXPECT_EQ(qxlBuildCwjTCStock(nullptr, &d), -1001);
}

TEST(CwjBuild, TurningCentreStockOfFiles) {
    CwjTempDir tmp;
    // A drawn bar 80 long (drawing X along the axis) of radius 15.
    tagCwjDef dxf = CwjDef(0x3080, {});
    tmp.SetPath(dxf, "bar.dxf");
    std::ofstream(std::filesystem::path(dxf.path), std::ios::binary)
        << rvltest::Dxf("0|LINE|8|0|10|0|20|0|11|80|21|0|0|LINE|8|0|10|80|20|0|11|80|21|15|"
                  "0|LINE|8|0|10|80|20|15|11|0|21|15|0|LINE|8|0|10|0|20|15|11|0|21|0|");
    QXLtcstock* stock = qxlCreateTCStock();
    ASSERT_EQ(qxlBuildCwjTCStock(stock, &dxf), 0);
    double zMin = 0, zMax = 0, xMin = 0, xMax = 0;
    slGetRvlMinMax(stock->rvl_main, &zMin, &zMax, &xMin, &xMax);
    EXPECT_NEAR(zMax - zMin, 80, 1e-9);
    EXPECT_NEAR(xMax, 15, 1e-9);
    EXPECT_EQ(stock->brep, nullptr);
    slGetRvlMinMax(stock->rvl_last, &zMin, &zMax, &xMin, &xMax);
    EXPECT_NEAR(zMax - zMin, 80, 1e-9);

    // Lines that cannot be chained into one list: passed on as such.
    std::ofstream(std::filesystem::path(dxf.path), std::ios::binary)
        << rvltest::Dxf("0|LINE|8|0|10|0|20|0|11|80|21|0|0|LINE|8|0|10|90|20|5|11|95|21|15|");
    EXPECT_EQ(qxlBuildCwjTCStock(stock, &dxf), -1200);
    // A file that is not there: no profile.
    std::wcscat(dxf.path, L".none");
    EXPECT_EQ(qxlBuildCwjTCStock(stock, &dxf), -1001);

    // A mesh file: a tetrahedron, whose profile only encloses it and so brings a B-rep.
    tagCwjDef stl = CwjDef(0x2E80, {});
    tmp.SetPath(stl, "part.stl");
    {
        std::ofstream out(std::filesystem::path(stl.path));
        const double v[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
        const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
        out << "solid t\n";
        for (const auto& f : faces) {
            out << "facet normal 0 0 0\nouter loop\n";
            for (const int i : f)
                out << "vertex " << v[i][0] << " " << v[i][1] << " " << v[i][2] << "\n";
            out << "endloop\nendfacet\n";
        }
        out << "endsolid t\n";
    }
    ASSERT_EQ(qxlBuildCwjTCStock(stock, &stl), 0);
    EXPECT_NE(stock->brep, nullptr);
    slGetRvlMinMax(stock->rvl_main, &zMin, &zMax, &xMin, &xMax);
    EXPECT_NEAR(zMax - zMin, 10, 1e-6);
    EXPECT_EQ(stl.shape, nullptr);
    qxlDestroyTCStock(stock);
}

} // namespace

// Inspection aids of revolved tool solids: the specimen section, the test segment, the build record
// written and replayed, the dump text of a vertex.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cutsolid/slgeometry.h"
#include "toolcheck.h"
#include "platform/FileSystem.h"
#include "toolform/toolshape/ToolShapeEx.h"

using namespace toolcheck;

namespace {

std::vector<udefparam> InspectCylinder(double r, double h) {
    return {{0, 0, 0, false}, {r, 0, 0, false}, {r, h, 0, false}, {0, h, 0, false}};
}

tagSLm4x4s InspectIdentity() {
    tagSLm4x4s m;
    slM4x4pReset(&m);
    return m;
}

std::filesystem::path TempPath(const char* name) {
    return std::filesystem::temp_directory_path() /
           (std::string("sweptinspect_") + std::to_string(::getpid()) + "_" + name);
}

} // namespace

TEST(SweptInspect, SpecimenSectionFollowsTheStation) {
    CQxlToolShapeEx s;
    s.Set(InspectCylinder(10, 5));
    ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 3, 0}, InspectIdentity(), 0, false), 1);
    s.SetSectionX(6);
    std::vector<ToolVertex> cut;
    s.BuildSectionYZ(6, cut);
    ASSERT_EQ(s.specsection.size(), cut.size());
    EXPECT_EQ(s.convexspecsection.size(), cut.size()); // a rectangle is convex
    // Swept by the move (0, 3, 0): the front edge moved, each switch vertex twice.
    ASSERT_EQ(s.sweptspecsection.size(), cut.size() + 2);
    double ymax = 0;
    for (const ToolVertex& v : s.sweptspecsection)
        ymax = std::max(ymax, v.pos.y);
    EXPECT_NEAR(ymax, 8 + 3, 1e-12);
    // Neighbouring stations: 10 cos 50 is the one below 6.5, 10 cos 40 the one above 7.
    EXPECT_NEAR(s.SetPrevSectionX(6.5), 10 * std::cos(50 * 3.14159265358979323846 / 180), 1e-12);
    EXPECT_NEAR(s.SetNextSectionX(7), 10 * std::cos(40 * 3.14159265358979323846 / 180), 1e-12);
    EXPECT_NEAR(s.sectionx, 10 * std::cos(40 * 3.14159265358979323846 / 180), 1e-12);
    // At or above the largest station the walk stops at once: the largest station.
    EXPECT_NEAR(s.SetNextSectionX(10), 10, 1e-12);
    // Below the smallest (mirrored) station nothing is below: unchanged.
    EXPECT_NEAR(s.SetPrevSectionX(-10), 10, 1e-12);
}

TEST(SweptInspect, CopiesOwnTheirMeshesAndVolumes) {
    auto* source = new CQxlToolShapeEx;
    source->Set(InspectCylinder(5, 20), InspectCylinder(4, 20));
    ASSERT_EQ(source->BuildVolumeFacet({0, 0, 0}, {0, 3, 2}, InspectIdentity(), 0, false), 2);
    CQxlToolShapeEx copy(*source);
    EXPECT_NE(copy.frontvolume, source->frontvolume);
    EXPECT_NE(copy.defineshape, source->defineshape);
    const double volume = Volume(Triangles(source->frontvolume));
    delete source; // the copy keeps working on its own sets (ASan)
    EXPECT_NEAR(Volume(Triangles(copy.frontvolume)), volume, 1e-9);
    ASSERT_NE(copy.GetFacet(), nullptr);
    EXPECT_EQ(copy.GetToolVertexArray(37).size(), copy.GetToolVertexArray(1).size());
    EXPECT_NEAR(copy.GetToolVertexPos(1, 37).x, copy.GetToolVertexArray(1)[1].pos.x, 0);
    EXPECT_THROW(copy.GetToolVertexPos(99, 0), std::out_of_range);
}

TEST(SweptInspect, TestSegmentMeetsTheVolumes) {
    CQxlToolShapeEx s;
    s.Set(InspectCylinder(5, 20));
    s.BuildSegPoint();
    EXPECT_TRUE(s.segpoints.empty()); // no volumes yet
    ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 30, 0}, InspectIdentity(), 0, false), 1);
    // Up through the top face of the swept slab, inside one triangle.
    s.SetSegStartX(2);
    s.SetSegStartY(20);
    s.SetSegStartZ(10);
    s.SetSegEndX(2);
    s.SetSegEndY(20);
    s.SetSegEndZ(30);
    ASSERT_EQ(s.segpoints.size(), 1u);
    EXPECT_NEAR(s.segpoints[0].x, 2, 1e-9);
    EXPECT_NEAR(s.segpoints[0].y, 20, 1e-9);
    EXPECT_NEAR(s.segpoints[0].z, 20, 1e-9);
    // Right through: bottom and top.
    s.SetSegStartZ(-10);
    EXPECT_EQ(s.segpoints.size(), 2u);
}

TEST(SweptInspect, BuildRecordReplaysTheMove) {
    const std::filesystem::path path = TempPath("record.txt");
    CQxlToolShapeEx a;
    a.Set(std::vector<udefparam>{{0, 0, 0, false}, {8, 0, 0, false}, {8, 12, 2, true}, {0, 12, 0, false}});
    ASSERT_EQ(a.BuildVolumeFacet({10, 20, 30}, {10, 26, 34}, InspectIdentity(), 0, false), 2);
    a.DumpOutBuildVolume(path.wstring());
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first.rfind("start 10.0000000000000000 20.0000000000000000 30.0000000000000000", 0), 0u)
        << first;

    CQxlToolShapeEx b;
    ASSERT_TRUE(b.DumpInBuildVolume(path.wstring()));
    ASSERT_EQ(b.profile.size(), a.profile.size());
    for (size_t i = 0; i < a.profile.size(); ++i) {
        EXPECT_DOUBLE_EQ(b.profile[i].x, a.profile[i].x);
        EXPECT_DOUBLE_EQ(b.profile[i].z, a.profile[i].z);
        EXPECT_DOUBLE_EQ(b.profile[i].radius, a.profile[i].radius);
        EXPECT_EQ(b.profile[i].arc, a.profile[i].arc);
    }
    EXPECT_NEAR(b.endpos.y, 6, 1e-12);
    EXPECT_NEAR(b.endpos.z, 4, 1e-12);
    ASSERT_EQ(b.GetVolumeCount(), 2);
    EXPECT_NEAR(Volume(Triangles(b.frontvolume)), Volume(Triangles(a.frontvolume)), 1e-9);

    // A record with a broken head changes nothing.
    {
        std::ofstream bad(path);
        bad << "start 1 2\nend 1 2 3\n";
    }
    CQxlToolShapeEx c;
    const size_t before = c.profile.size();
    EXPECT_FALSE(c.DumpInBuildVolume(path.wstring()));
    EXPECT_EQ(c.profile.size(), before);
    EXPECT_FALSE(c.DumpInBuildVolume((path.wstring() + L".missing")));
    std::filesystem::remove(path);
}

// A hollow (clockwise) arc is written with its negative radius and must come back as an arc: read as a
// straight edge the replayed solid would have no hollow.
TEST(SweptInspect, BuildRecordKeepsHollowArcs) {
    const std::filesystem::path path = TempPath("hollow.txt");
    CQxlToolShapeEx a;
    a.Set(std::vector<udefparam>{{0, 0, 0, false},
                                 {8, 0, 0, false},
                                 {8, 4, 0, false},
                                 {6, 10, -8, true},
                                 {6, 16, 0, false},
                                 {0, 16, 0, false}});
    ASSERT_EQ(a.BuildVolumeFacet({0, 0, 0}, {0, 6, 4}, InspectIdentity(), 0, false), 2);
    a.DumpOutBuildVolume(path.wstring());
    CQxlToolShapeEx b;
    ASSERT_TRUE(b.DumpInBuildVolume(path.wstring()));
    ASSERT_EQ(b.profile.size(), a.profile.size());
    EXPECT_DOUBLE_EQ(b.profile[3].radius, -8);
    EXPECT_TRUE(b.profile[3].arc);
    EXPECT_NEAR(Volume(Triangles(b.GetFacet())), Volume(Triangles(a.GetFacet())), 1e-9);
    EXPECT_NEAR(Volume(Triangles(b.frontvolume)), Volume(Triangles(a.frontvolume)), 1e-9);
    std::filesystem::remove(path);
}

TEST(SweptInspect, VertexDumpNamesItsFlags) {
    ToolVertex v{};
    v.pos = qxpos{1.5, -2, 0.25};
    v.index[0] = 3, v.index[1] = 4, v.index[2] = -1;
    struct Case {
        uint32_t attr;
        const wchar_t* tail;
    };
    const Case cases[] = {{0x81, L"Attr:SEC, Smooth, \n"}, {0x20, L"Attr:SWP, \n"}, {0x0, L"Attr:\n"}};
    for (const Case& c : cases) {
        v.attr = c.attr;
        const std::wstring line = CQxlToolShapeEx::FormatToolVertex(v);
        EXPECT_EQ(line.rfind(L"pos(   1.500,   -2.000,    0.250), nrm[0](", 0), 0u);
        EXPECT_NE(line.find(L"index( 3,  4, -1), Radian(0.00000), "), std::wstring::npos) << line.c_str();
        ASSERT_GE(line.size(), std::wcslen(c.tail));
        EXPECT_EQ(line.substr(line.size() - std::wcslen(c.tail)), c.tail);
    }
}

TEST(SweptInspect, SectionDumpsGoToTheDumpFolder) {
    const std::filesystem::path dir = TempPath("dumps");
    std::filesystem::create_directories(dir);
    CQxlToolShapeEx::SetDumpFolder(dir.wstring().c_str());
    CQxlToolShapeEx s;
    s.Set(InspectCylinder(5, 20));
    ASSERT_EQ(s.BuildVolumeFacet({0, 0, 0}, {0, 3, 2}, InspectIdentity(), 0, false), 2);
    s.Dump();
    for (const char* name :
         {"SectionComponent.txt", "SweptSectionComponent.txt", "Component.txt", "ConvexComponent.txt"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    std::ifstream in(dir / "Component.txt");
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head, "##### Component[0] #####\r");
    s.DumpFacet();
    EXPECT_TRUE(std::filesystem::exists(dir / "ToolShapeEx-Facet.stl"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ToolShapeEx-BackVolumeFacet.stl"));
    CQxlToolShapeEx::SetDumpFolder(nullptr);
    std::filesystem::remove_all(dir);
}

// Without a folder set, the dumps go to the per-user data folder the environment names, under its
// own bytes: a UTF-8 name and one in Shift-JIS ("部品") alike.
TEST(SweptInspect, DefaultDumpFolderKeepsTheBytesOfTheDataFolder) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    const std::string before = saved ? saved : "";
    for (const char* data : {"/tmp/j\xc3\xbcrgen", "/tmp/\x95\x94\x95\x69"}) {
        EXPECT_EQ(::setenv("XDG_DATA_HOME", data, 1), 0);
        EXPECT_EQ(platform::NativePath(CQxlToolShapeEx::GetDumpFolder()), std::string(data) + "/simstudio");
    }
    if (saved)
        ::setenv("XDG_DATA_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
}

// Tool solids written as binary STL files read back as closed meshes.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "bitecheck.h"
#include "toolcheck.h"

using namespace toolcheck;

namespace {

// Removing the folder in the destructor clears the files even when a failed ASSERT returns from
// the test early. The process id in the name keeps test processes running at the same time apart.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() / ("toolform_stl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// A failed ASSERT here returns from this helper only, so the calling test still goes on to its
// next solid.
void ExpectRoundTripClosed(const tagfacets* set, const std::filesystem::path& file) {
    ASSERT_EQ(slOutputSTLFacets(file.wstring().c_str(), 0, set), 0);
    tagfacets* back = slBuildFacetsSTL(file.wstring().c_str(), 1, qxpos{0, 0, 0});
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->triCount, set->triCount);
    const auto tris = Triangles(back);
    EXPECT_TRUE(IsClosed(tris));
    // Binary STL holds coordinates as 32-bit floats, so the volumes agree only roughly: a volume
    // of 4000 may differ by 4.
    EXPECT_NEAR(Volume(tris), Volume(Triangles(set)), 1e-3 * std::fabs(Volume(tris)));
    slDestroyFacets(back);
}

TEST(StlFile, MillToolAndHolderReadBackClosed) {
    TempDir dir;
    tagToolList tool = MakeTool(kToolBullnose, 10, 50, 20);
    tool.subvalue1 = 2;
    tool.holderid = 1;
    tagHolderList holder = MakeStdHolder(1, 40, 60);
    // ASSERT, since the lines below dereference tool.shape.
    ASSERT_EQ(qxlBuildToolShape(&tool, &holder, 1, 0, 36), 0);
    ExpectRoundTripClosed(tool.shape->toolfacet, dir.path / "bullnose.stl");
    ExpectRoundTripClosed(tool.shape->holderfacet, dir.path / "holder.stl");
}

TEST(StlFile, TurningInsertReadsBackClosed) {
    TempDir dir;
    tagToolList tool;
    bitecheck::OuterCut(tool);
    ASSERT_EQ(qxlBuildBiteShape(qxlCreateBiteShape(), 0, 0, &tool), 0);
    ExpectRoundTripClosed(tool.biteshape->insertFacets, dir.path / "insert.stl");
    ExpectRoundTripClosed(tool.biteshape->holderFacets, dir.path / "holder.stl");
}

} // namespace

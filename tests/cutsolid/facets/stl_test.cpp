// STL files: writing, reading back, format detection, options and damaged input.
#include "cutsolid/slfacets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <random>
#include <vector>

#include "tests/cutsolid/collision/alloc_failure.h"
#include "cutsolid/facets/leakcheck.h"
#include "cutsolid/facets/meshcheck.h"
#include "cutsolid/facets/stlbytes.h"
#include "cutsolid/facets/tempfiles.h"
#include "platform/FileSystem.h"
#include "support/FileSizeCap.h"

#include <sys/stat.h>

namespace {

// Builds a box as a facet set, with one slot for each triangle that BoxTriangles returns. Slots
// fill from 0 upwards, so a test can overwrite a known slot afterwards. The set belongs to the
// caller, who releases it with slDestroyFacets.
tagfacets* BoxSet(qxpos lo, qxpos hi) {
    const auto tris = meshcheck::BoxTriangles(lo, hi);
    tagfacets* set = slCreateFacets(static_cast<long>(tris.size()));
    long i = 0;
    for (auto t : tris) {
        qxpos n = meshcheck::UnitNormal(t);
        slInputFposAryFacets(set, i++, t.data(), &n, 5, 0);
    }
    return set;
}

// Writes one text facet with CR LF line ends. Neither the words nor the number of vertices is
// checked, so callers can pass four or five vertices, or words in place of numbers. Several cases
// cut the result by position: with the normal "0 0 1" the first line takes 13 + 5 + 2 = 20
// characters, so substr(20) starts at "outer loop".
std::string AsciiFacet(const char* normal, std::initializer_list<const char*> vertices) {
    std::string s = std::string("facet normal ") + normal + "\r\nouter loop\r\n";
    for (const char* v : vertices)
        s += std::string("vertex ") + v + "\r\n";
    return s + "endloop\r\nendfacet\r\n";
}

// Wraps facet text between the solid and endsolid lines. The facets go in untouched, so damaged
// text reaches the reader exactly as the case spells it.
std::string AsciiFile(const std::string& facets) {
    return "solid part\r\n" + facets + "endsolid part\r\n";
}

// One binary record without its attribute bytes: the normal (0,0,1), then the vertices (0,0,0),
// (1,0,0) and (0,1,0). It is the same triangle that kOneFacet spells as text.
const std::array<float, 12> kTri{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0};

// Shared by the tests that read through Collect. Nothing empties it between reads, so a test
// clears it before the read whose triangles it wants to count.
std::vector<meshcheck::Tri> gDelivered;
// Reader callback that keeps what it is handed. The reader gives a single facet normal, which is
// stored for all three corners. Returning 0 lets the read go on; a negative result would end it,
// as StopAtSecond shows.
long Collect(qxpos n, qxpos a, qxpos b, qxpos c) {
    gDelivered.push_back({{a, b, c}, {n, n, n}, 0});
    return 0;
}

// The parameter is the write type passed to the writers: 0 for binary, 1 for text.
class StlRoundTrip : public ::testing::TestWithParam<wchar_t> {};

// Takes a box through both readers and both writers. The corner coordinates are exact as floats
// and within six decimals, so the box can be compared for equality in either format. The closed
// surface and the winding check show that no triangle was lost or turned round on the way.
TEST_P(StlRoundTrip, BoxReadsBackAsTwelveTrianglesWithTheSameBoxAndNormals) {
    tempfiles::Folder dir;
    tagfacets* box = BoxSet({-1, 2, 3}, {4, 5.5, 9});
    const std::wstring path = dir.Path("box.stl");
    ASSERT_EQ(slOutputSTLFacets(path.c_str(), GetParam(), box), 0);
    // Clears any code left by an earlier call, so that the message printed on failure belongs to
    // this read.
    slResetFacetError();
    tagfacets* back = slBuildFacetsSTL(path.c_str(), 3, qxpos{0, 0, 0});
    ASSERT_NE(back, nullptr) << slGetFacetLastError();
    ASSERT_EQ(back->triCount, 12);
    EXPECT_EQ(back->min.x, -1.0);
    EXPECT_EQ(back->min.y, 2.0);
    EXPECT_EQ(back->max.y, 5.5);
    EXPECT_EQ(back->max.z, 9.0);
    const auto tris = meshcheck::Triangles(back);
    EXPECT_TRUE(meshcheck::IsClosed(tris));
    EXPECT_EQ(meshcheck::WindingAgainstNormals(tris), 0);
    // The box measures 5 by 3.5 by 6, which gives 105. A triangle wound the wrong way would take
    // away from the signed volume.
    EXPECT_NEAR(meshcheck::SignedVolume(tris), 5 * 3.5 * 6, 1e-9);
    for (const auto& t : tris)
        EXPECT_EQ(t.colour, 3);

    SLfacet* mesh = slCreateFacet();
    // The last argument moves the vertices as they are read: the lowest x of -1 becomes 9. The
    // mesh's own box reaches 0.01 beyond that, hence 9 - 0.01 below, whereas the set's box above
    // is exact. The volume stays at 105 because a shift does not change it.
    ASSERT_EQ(slBuildFacetSTL(mesh, path.c_str(), 2, qxpos{10, 0, 0}), 0);
    EXPECT_EQ(slCountFacet(mesh), 12);
    EXPECT_NEAR(mesh->min.x, 9 - 0.01, 1e-12);
    EXPECT_NEAR(slVolumeFacet(mesh), 105, 1e-9);
    EXPECT_EQ(meshcheck::WindingAgainstNormals(meshcheck::Triangles(mesh)), 0);

    // The mesh writer gives the same solid again.
    const std::wstring again = dir.Path("again.stl");
    ASSERT_EQ(slOutputSTLFacet(again.c_str(), GetParam(), mesh), 0);
    EXPECT_EQ(slCountSTL(again.c_str()), 12);
    slDestroyFacet(mesh);
    slDestroyFacets(back);
    slDestroyFacets(box);
}

INSTANTIATE_TEST_SUITE_P(Formats, StlRoundTrip, ::testing::Values(L'\0', L'\1'));

TEST(StlWriter, BinaryLayoutIsPackedFieldByField) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Path("one.stl");
    slSetWriteTypeSTL(0);
    // The 7 announced here does not end up in the file. The expected bytes carry a count of 1, the
    // number of triangles really written before the close.
    slSetFacetCntSTL(7);
    ASSERT_EQ(slOpenFileSTL(path.c_str()), 0);
    ASSERT_EQ(slWriteTriangleSTL({0, 0, 1}, {1, 2, 3}, {4, 5, 6}, {-1.5, 0, 0.25}), 0);
    ASSERT_EQ(slCloseFileSTL(), 0);
    // Normal first, then the three vertices. Every value is exact as a float, so the whole file
    // can be compared byte for byte.
    std::array<float, 12> rec{0, 0, 1, 1, 2, 3, 4, 5, 6, -1.5f, 0, 0.25f};
    EXPECT_EQ(dir.Read("one.stl"), stlbytes::Binary(1, {rec}, "solid binary"));
    // 80 bytes of header, 4 of count and one record of 50: twelve floats make 48 bytes and the
    // attribute takes 2. A record written as a padded struct would come out longer.
    EXPECT_EQ(dir.Read("one.stl").size(), 134u);
}

TEST(StlWriter, AsciiLayoutHasSixDecimalsAndCrLf) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Path("one.stl");
    slSetWriteTypeSTL(1);
    ASSERT_EQ(slOpenFileSTL(path.c_str()), 0);
    ASSERT_EQ(slWriteTriangleSTL({0, 0, 1}, {1, 2, 3}, {4, 5, 6}, {-1.5, 0, 0.25}), 0);
    ASSERT_EQ(slCloseFileSTL(), 0);
    EXPECT_EQ(dir.Read("one.stl"),
              "solid\r\nfacet normal 0.000000 0.000000 1.000000\r\nouter loop\r\n"
              "vertex 1.000000 2.000000 3.000000\r\nvertex 4.000000 5.000000 6.000000\r\n"
              "vertex -1.500000 0.000000 0.250000\r\nendloop\r\nendfacet\r\nendsolid\r\n");
    // A null path and a path whose folder does not exist answer with different codes, -1 and -7,
    // so a caller can tell them apart.
    EXPECT_EQ(slOpenFileSTL(nullptr), -1);
    EXPECT_EQ(slOpenFileSTL(dir.Path("no/such/folder/x.stl").c_str()), -7);
}

// An export that fails part-way keeps the file it was to replace, permissions included, and leaves
// nothing beside it.
TEST(StlWriter, FailedWriteKeepsTheFormerFile) {
    for (const wchar_t type : {L'\0', L'\1'}) {
        SCOPED_TRACE(static_cast<int>(type));
        // The folder is made anew for each write type, so the count of directory entries below
        // starts from the one file written here.
        tempfiles::Folder dir;
        const std::wstring path = dir.Write("part.stl", "former export");
        ::chmod(std::filesystem::path(path).c_str(), 0640);
        tagfacets* set = slCreateFacets(400);
        // The 400 triangles need 84 + 400 * 50 = 20,084 bytes in binary, so the cap of 4096 is
        // reached part-way through the records and not at the open.
        for (long i = 0; i < 400; ++i) {
            qxpos t[3] = {{double(i), 0, 0}, {double(i) + 1, 0, 0}, {double(i), 1, 0}};
            qxpos n{0, 0, 1};
            slInputFposAryFacets(set, i, t, &n, 5, 0);
        }
        // Declared outside the block so that the result outlives the cap. The cap ends with the
        // block, which lets the checks and the second export run without it.
        long rc = 0;
        {
            testsupport::FileSizeCap cap(4096); // the file needs 20 kB binary, more as text
            ASSERT_TRUE(cap.Capped());
            rc = slOutputSTLFacets(path.c_str(), type, set);
        }
        EXPECT_EQ(rc, -8);
        EXPECT_EQ(dir.Read("part.stl"), "former export");
        struct stat st;
        ASSERT_EQ(::stat(std::filesystem::path(path).c_str(), &st), 0);
        // The mask drops the file type bits that st_mode also holds and leaves the permission bits
        // to compare with 0640.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        const auto entries =
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
        // A partly written file left next to the old one would make this 2.
        EXPECT_EQ(entries, 1);

        // Without the cap the same export replaces the file and keeps its permissions.
        ASSERT_EQ(slOutputSTLFacets(path.c_str(), type, set), 0);
        EXPECT_EQ(slCountSTL(path.c_str()), 400);
        ASSERT_EQ(::stat(std::filesystem::path(path).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        slDestroyFacets(set);
    }
}

TEST(StlWriter, SetWriterSkipsDegenerateTrianglesAndCountsWhatItWrote) {
    tempfiles::Folder dir;
    tagfacets* set = BoxSet({0, 0, 0}, {1, 1, 1});
    slSetWriteTypeSTL(0);
    // Three points on one line have no area. They replace the triangle in slot 0, so 11 of the
    // box's 12 are left to write.
    qxpos v[3] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}};
    qxpos n{0, 0, 1};
    slInputFposAryFacets(set, 0, v, &n, 0, 0);
    const std::wstring path = dir.Path("set.stl");
    ASSERT_EQ(slOutputSTLFacets(path.c_str(), 0, set), 0);
    const std::string bytes = dir.Read("set.stl");
    ASSERT_EQ(bytes.size(), 84u + 11 * 50);
    // The count is a little-endian integer at offset 80, so its lowest byte comes first and holds
    // the whole value of 11. It must match the records that follow, 84 + 11 * 50 = 634 bytes in
    // all, and not the 12 slots of the set.
    EXPECT_EQ(static_cast<unsigned char>(bytes[80]), 11);
    // A normal that disagrees with the stored one is turned around.
    SLfacet* mesh = slCreateFacet();
    // Passed anticlockwise as seen from above, so the winding gives a normal of +z while the
    // stored one points to -z. The file read back below must carry the stored direction, z = -1.
    qxpos t[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    qxpos down{0, 0, -1};
    slAddFacet(mesh, t, &down, 3, 0, 0);
    ASSERT_EQ(slOutputSTLFacet(path.c_str(), 0, mesh), 0);
    gDelivered.clear();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(gDelivered.size(), 1u);
    EXPECT_EQ(gDelivered[0].n[0].z, -1.0);
    qxpos q[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    slAddFacet(mesh, q, &down, 4, 0, 0);
    // A facet with four corners cannot be written as it stands and ends the export with -628. The
    // mesh also holds a triangle that could be written, yet no file may be left behind.
    EXPECT_EQ(slOutputSTLFacet(dir.Path("quad.stl").c_str(), 0, mesh), -628);
    EXPECT_FALSE(dir.Exists("quad.stl"));
    EXPECT_EQ(slOutputSTLFacet(path.c_str(), 0, nullptr), -626);
    slDestroyFacet(mesh);
    slDestroyFacets(set);
}

// Many exporters write zero facet normals, and the sets read from them keep those normals: such a set
// written again keeps every triangle, each with the normal of its winding.
TEST(StlWriter, SetWriterKeepsTrianglesWithoutAStoredNormal) {
    tempfiles::Folder dir;
    // Both records have the normal (0,0,0). The first winds anticlockwise from above and so gives
    // +z. The second has the edges (0,1,0) and (1,0,0), whose cross product has z = 0 * 0 - 1 * 1
    // = -1.
    const std::wstring in = dir.Write(
        "zero.stl",
        stlbytes::Binary(2, {{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 5, 0, 1, 5, 1, 0, 5}}));
    tagfacets* set = slBuildFacetsSTL(in.c_str(), 0, qxpos{0, 0, 0});
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->triCount, 2);
    for (wchar_t type : {L'\0', L'\1'}) {
        SCOPED_TRACE(static_cast<int>(type));
        const std::wstring out = dir.Path("out.stl");
        ASSERT_EQ(slOutputSTLFacets(out.c_str(), type, set), 0);
        gDelivered.clear();
        ASSERT_EQ(slReadSTL(out.c_str(), Collect), 0);
        ASSERT_EQ(gDelivered.size(), 2u);
        std::vector<double> normalZ{gDelivered[0].n[0].z, gDelivered[1].n[0].z};
        // Sorted so that the check does not depend on the order in which the set writer puts out
        // its triangles.
        std::sort(normalZ.begin(), normalZ.end());
        EXPECT_EQ(normalZ[0], -1.0); // (0,0,5) (0,1,5) (1,0,5) runs clockwise from above
        EXPECT_EQ(normalZ[1], 1.0);
    }
    slDestroyFacets(set);
}

TEST(StlSpecialFiles, PipesAndDevicesOpenAsNoFile) {
    // /dev/zero never ends: read as binary STL it delivered degenerate records for ever.
    tempfiles::Folder dir;
    const std::wstring fifo = dir.Path("pipe.stl");
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // so here, so a reader that tried a plain open would hang instead of answering -5.
    ASSERT_EQ(::mkfifo(platform::NativePath(fifo).c_str(), 0600), 0);
    for (const std::wstring& path : {std::wstring(L"/dev/zero"), std::wstring(L"/dev/null"), fifo}) {
        EXPECT_EQ(slCountSTL(path.c_str()), -5) << platform::NativePath(path);
        SLfacet* mesh = slCreateFacet();
        EXPECT_EQ(slBuildFacetSTL(mesh, path.c_str(), 0, qxpos{0, 0, 0}), -5);
        slDestroyFacet(mesh);
    }
}

struct DetectCase {
    // Used as the suffix of the test's name. GoogleTest accepts letters, digits and underscores
    // there, and two cases in one suite may not share a name.
    const char* name;
    std::string bytes;
    int count; // slCountSTL: triangles, or a negative code
};

class StlDetection : public ::testing::TestWithParam<DetectCase> {};

// No format is forced, so the count depends on how the reader classifies the bytes. A file taken
// for binary that does not hold whole records answers -1, which is how the cases show that a text
// was not recognised.
TEST_P(StlDetection, FormatComesFromTheFirstBytes) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Write("in.stl", GetParam().bytes);
    EXPECT_EQ(slCountSTL(path.c_str()), GetParam().count);
}

// Seven lines and 93 characters. Cases cut it by position, so a change to its text moves every
// cut: the first 20 characters are the normal line and the last 10 are "endfacet" with its line
// end.
const std::string kOneFacet = AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "0 1 0"});

// A result of -1 means the content could not be read as the detected format, and -14 means a value
// that is not finite. Text is recognised by "solid" or "SOLID" at the start, with a facet line to
// follow; "Solid" is not enough. For binary files the records present decide: a header count of 1
// before three records gives 3, but a count of 3 before two records gives -1. 1e999 is beyond the
// range of a double and so counts as infinite. Collinear facets are read without adding to the
// count.
INSTANTIATE_TEST_SUITE_P(
    Files, StlDetection,
    ::testing::Values(
        DetectCase{"asciiIndented",
                   "solid part\r\n  facet normal 0 0 1\r\n" + kOneFacet.substr(20) + "endsolid\r\n", 1},
        DetectCase{"upperCase",
                   "SOLID\nFACET NORMAL 0 0 1\nOUTER LOOP\nVERTEX 0 0 0\nVERTEX 1 0 0\n"
                   "VERTEX 0 1 0\nENDLOOP\nENDFACET\nENDSOLID\n",
                   1},
        DetectCase{"leadingBlank", " solid\n\tfacet normal 0 0 1\n" + kOneFacet.substr(20), 1},
        DetectCase{"capitalisedIsBinary", "Solid part\r\n  facet normal 0 0 1\r\n" + kOneFacet.substr(20),
                   -1},
        DetectCase{"longFirstLineIsBinary", "solid " + std::string(170, 'x') + "\r\n" + kOneFacet, -1},
        DetectCase{"noFacetsIsBinaryAndTooShort", "solid\r\nendsolid\r\n", -1},
        DetectCase{"binaryWithSolidHeader", stlbytes::Binary(2, {kTri, kTri}, "solid model"), 2},
        DetectCase{"binaryCountBelowRecords", stlbytes::Binary(1, {kTri, kTri, kTri}), 3},
        DetectCase{"binaryCountZero", stlbytes::Binary(0, {kTri, kTri}), 2},
        DetectCase{"binaryCountAboveRecordsIsCutShort", stlbytes::Binary(3, {kTri, kTri}), -1},
        DetectCase{"asciiNanVertex",
                   AsciiFile(kOneFacet + AsciiFacet("0 0 1", {"0 0 0", "nan 0 0", "0 1 0"})), -14},
        DetectCase{"asciiSignedNanNormal", AsciiFile(AsciiFacet("-NaN 0 1", {"0 0 0", "1 0 0", "0 1 0"})),
                   -14},
        DetectCase{"asciiNanWithTail", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "0 -nan(ind) 0"})),
                   -14},
        // An infinite coordinate is no more usable than a NaN: boxes, spheres and grids built from it
        // are meaningless.
        DetectCase{"binaryInfiniteVertex",
                   stlbytes::Binary(2, {kTri, {0, 0, 1, 0, 0, 0, 1, 0, HUGE_VALF, 0, 1, 0}}), -14},
        DetectCase{"binaryNegativeInfiniteVertex",
                   stlbytes::Binary(1, {{0, 0, 1, -HUGE_VALF, 0, 0, 1, 0, 0, 0, 1, 0}}), -14},
        DetectCase{"asciiInfVertex", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 inf 0", "0 1 0"})), -14},
        DetectCase{"asciiSignedInfinityVertex",
                   AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "-Infinity 1 0"})), -14},
        DetectCase{"asciiOverflowingVertex", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1e999 0 0", "0 1 0"})),
                   -14},
        DetectCase{"asciiWordStartingWithInf", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "info 0 0", "0 1 0"})),
                   -1},
        DetectCase{"asciiWordStartingWithNan", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "nano 0 0", "0 1 0"})),
                   -1},
        DetectCase{"fourVertexLoop", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 1 0"})), 2},
        // Each half of a four-vertex loop is tested on its own: a loop closed on its first vertex has one
        // triangle, and so has one whose second vertex lies on its first edge (no hole, no sliver).
        DetectCase{"fourVertexLoopClosedOnItsFirstVertex",
                   AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 0 0"})), 1},
        DetectCase{"fourVertexLoopWithItsSecondVertexOnTheFirstEdge",
                   AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "0.5 0 0", "1 0 0", "0 1 0"})), 1},
        DetectCase{"fourVertexLoopWithNanLastVertex",
                   AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "0.5 0 0", "1 0 0", "nan 1 0"})), -14},
        DetectCase{"collinearNotDelivered",
                   AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "2 0 0"}) + kOneFacet), 1},
        DetectCase{"commentAfterNormal",
                   AsciiFile("facet normal 0 0 1 # up\r\n" + kOneFacet.substr(20) + "\r\n# note\r\n"), 1},
        DetectCase{"endFacetSpelledApart",
                   AsciiFile(kOneFacet.substr(0, kOneFacet.size() - 10) + "end facet\r\n"), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Facets and delivered triangles are counted apart. The collinear first facet counts as a facet
// but delivers nothing; the square counts once but delivers two triangles. Both totals are 2, for
// different reasons.
TEST(StlReader, FacetCountIncludesDegenerateFacetsAndFourVertexLoopsCountOnce) {
    tempfiles::Folder dir;
    const std::wstring path =
        dir.Write("in.stl", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "2 0 0"}) +
                                      AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 1 0"})));
    gDelivered.clear();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_EQ(slGetFacetNumSTL(), 2);
    ASSERT_EQ(gDelivered.size(), 2u);
    // The second half of the square: (0,0), (1,1), (0,1). The loop is thus split along the
    // diagonal from its first vertex to its third, and both halves keep the loop's direction.
    EXPECT_EQ(gDelivered[1].v[0].x, 0.0);
    EXPECT_EQ(gDelivered[1].v[1].x, 1.0);
    EXPECT_EQ(gDelivered[1].v[1].y, 1.0);
    EXPECT_EQ(gDelivered[1].v[2].y, 1.0);
    EXPECT_EQ(gDelivered[1].v[2].x, 0.0);
}

TEST(StlReader, NormalsAreNormalisedAndInverseFlipsZForOneReadOnly) {
    tempfiles::Folder dir;
    const std::wstring path =
        dir.Write("in.stl", AsciiFile(AsciiFacet("0 0 0", {"0 0 0", "1 0 0", "0 1 0"}) +
                                      AsciiFacet("0 0 2", {"0 0 0", "1 0 0", "0 1 0"}) +
                                      AsciiFacet("3 4 1e-12", {"0 0 0", "1 0 0", "0 1 0"})));
    gDelivered.clear();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(gDelivered.size(), 3u);
    // A zero normal is handed on as zero; the reader does not work one out from the vertices.
    EXPECT_EQ(gDelivered[0].n[0].z, 0.0);
    EXPECT_EQ(gDelivered[1].n[0].z, 1.0);
    // (3, 4, 1e-12) has length 5, so x becomes 0.6. The z part would be 2e-13 after the division,
    // but it must arrive as exactly 0, so tiny components are dropped.
    EXPECT_NEAR(gDelivered[2].n[0].x, 0.6, 1e-15);
    EXPECT_EQ(gDelivered[2].n[0].z, 0.0);
    gDelivered.clear();
    // The setting is used up by the next read: the second facet comes back with z = -1 now and
    // with z = 1 in the read after it.
    slChangeSTLinverse();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_EQ(gDelivered[1].n[0].z, -1.0);
    gDelivered.clear();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    EXPECT_EQ(gDelivered[1].n[0].z, 1.0);
}

TEST(StlReader, WithoutAFunctionTheReaderGathersTheBox) {
    tempfiles::Folder dir;
    tagfacets* box = BoxSet({0, 0, 0}, {10, 20, 30});
    const std::wstring path = dir.Path("box.stl");
    ASSERT_EQ(slOutputSTLFacets(path.c_str(), 1, box), 0);
    // With no function to call, the reader keeps the lowest and highest coordinates itself, and
    // the getters below return those of this read.
    ASSERT_EQ(slReadSTL(path.c_str(), nullptr), 0);
    EXPECT_EQ(slGetMinPointSTL().x, 0.0);
    EXPECT_EQ(slGetMaxPointSTL().y, 20.0);
    EXPECT_EQ(slGetMaxPointSTL().z, 30.0);
    // A forced format applies to the next read only.
    slChangeSTLformat(0);
    EXPECT_LT(slCountSTL(path.c_str()), 0);
    EXPECT_EQ(slCountSTL(path.c_str()), 12);
    slDestroyFacets(box);
}

// Stops on every second call. The counter is static and is not reset, so it runs on across reads;
// a read that it stops leaves the counter even, and the next one starts afresh.
long StopAtSecond(qxpos, qxpos, qxpos, qxpos) {
    static int n = 0;
    return ++n % 2 == 0 ? -77 : 0;
}

TEST(StlReader, CallbackResultsAndNotANumberStopTheRead) {
    tempfiles::Folder dir;
    const std::wstring ascii = dir.Write("a.stl", AsciiFile(kOneFacet + kOneFacet + kOneFacet));
    // The function's own value comes back as the result of the read, so a caller can tell its own
    // stop from the reader's codes.
    EXPECT_EQ(slReadSTL(ascii.c_str(), StopAtSecond), -77);
    const float nan = std::nanf("");
    const std::wstring bin =
        dir.Write("nan.stl", stlbytes::Binary(2, {kTri, {0, 0, 1, 0, 0, 0, 1, nan, 0, 0, 1, 0}}));
    EXPECT_EQ(slCheckSTL(bin.c_str()), -14);
    EXPECT_EQ(slCheckSTL(ascii.c_str()), 0);
    // The same facet written as text (printf prints the NaN as a word) gives the same answer.
    const std::wstring text = dir.Path("nan-ascii.stl");
    ASSERT_EQ(slSetWriteTypeSTL(1), 0);
    ASSERT_EQ(slOpenFileSTL(text.c_str()), 0);
    // The writer takes the NaN without complaint. It is the reader that refuses it.
    ASSERT_EQ(slWriteTriangleSTL({0, 0, 1}, {0, 0, 0}, {1, std::nan(""), 0}, {0, 1, 0}), 0);
    ASSERT_EQ(slCloseFileSTL(), 0);
    EXPECT_EQ(slCheckSTL(text.c_str()), -14);
}

// Text lines are taken up to 255 characters. "%lf" of a coordinate of 1e250 runs past that: the cut
// number would read as 1e229, so the file is refused rather than read wrong. A long comment is cut
// harmlessly.
TEST(StlReader, ALineCutWithinAWordIsRefused) {
    tempfiles::Folder dir;
    const std::wstring text = dir.Path("huge.stl");
    ASSERT_EQ(slSetWriteTypeSTL(1), 0);
    ASSERT_EQ(slOpenFileSTL(text.c_str()), 0);
    // "vertex 0.000000 1.000000 " takes 25 characters and 1e250 prints as 251 digits before its
    // point. A cut at 255 leaves 230 of those digits, which would pass for a number of about
    // 1e229.
    ASSERT_EQ(slWriteTriangleSTL({0, 0, 1}, {0, 0, 0}, {1, 0, 0}, {0, 1, 1e250}), 0);
    ASSERT_EQ(slCloseFileSTL(), 0);
    gDelivered.clear();
    EXPECT_EQ(slReadSTL(text.c_str(), Collect), -1);
    EXPECT_TRUE(gDelivered.empty());
    // 20 characters and then 300 of comment, so the cut at 255 falls inside the comment and no
    // number is lost.
    const std::string longComment = "facet normal 0 0 1 #" + std::string(300, 'c') + "\r\n";
    const std::wstring commented =
        dir.Write("comment.stl", AsciiFile(longComment + kOneFacet.substr(kOneFacet.find("outer"))));
    EXPECT_EQ(slCountSTL(commented.c_str()), 1);
    // 12 characters and then 300 blanks. The cut falls between words, not within one, so the line
    // is still good.
    const std::string padded = "vertex 1 0 0" + std::string(300, ' ') + "\r\n";
    const std::wstring blanks = dir.Write(
        "blanks.stl", AsciiFile("facet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\n" + padded +
                                "vertex 0 1 0\r\nendloop\r\nendfacet\r\n"));
    EXPECT_EQ(slCountSTL(blanks.c_str()), 1);
}

// A loop closed by the two-word "end loop" answers as one closed by "endloop": a not-a-number
// vertex fails the check, a stop from the function ends the read, and each loop is delivered once.
struct LoopCloseCase {
    const char* name;
    std::string facets;
    long check;     // slCheckSTL
    int delivered;  // triangles handed to the function
};

class StlLoopClose : public ::testing::TestWithParam<LoopCloseCase> {};

// Runs the check and the read on the same file, since a loop's end has to be handled alike in
// both. Counting the deliveries shows a loop that was dropped as well as one handed over twice.
TEST_P(StlLoopClose, EndLoopAnswersAsEndloop) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Write("loop.stl", AsciiFile(GetParam().facets));
    EXPECT_EQ(slCheckSTL(path.c_str()), GetParam().check);
    gDelivered.clear();
    slReadSTL(path.c_str(), Collect);
    EXPECT_EQ(static_cast<int>(gDelivered.size()), GetParam().delivered);
    gDelivered.clear();
}

// vertex1 is the middle one of the three vertices. The closing text must bring its own line ends,
// because a case may pass two closing lines in a row; "endfacet" is added after it.
std::string FacetClosedBy(const char* vertex1, const char* close) {
    return std::string("facet normal 0 0 1\r\nouter loop\r\nvertex 0 0 0\r\nvertex ") + vertex1 +
           "\r\nvertex 0 1 0\r\n" + close + "endfacet\r\n";
}

// In the last two cases the loop is closed a second time, in either spelling. The second close
// must not deliver the triangle again, so one delivery is expected.
INSTANTIATE_TEST_SUITE_P(
    Files, StlLoopClose,
    ::testing::Values(
        LoopCloseCase{"endloopNan", FacetClosedBy("1 nan 0", "endloop\r\n"), -14, 0},
        LoopCloseCase{"endLoopNan", FacetClosedBy("1 nan 0", "end loop\r\n"), -14, 0},
        LoopCloseCase{"endLoopClean", FacetClosedBy("1 0 0", "end loop\r\n"), 0, 1},
        LoopCloseCase{"endloopTwice", FacetClosedBy("1 0 0", "endloop\r\nendloop\r\n"), 0, 1},
        LoopCloseCase{"endloopThenEndLoop", FacetClosedBy("1 0 0", "endloop\r\nend loop\r\n"), 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

long StopAtFirst(qxpos, qxpos, qxpos, qxpos) {
    return -78;
}

TEST(StlReader, StopFromTheFunctionEndsAReadClosedByEndLoop) {
    tempfiles::Folder dir;
    const std::string facet = FacetClosedBy("1 0 0", "end loop\r\n");
    const std::wstring path = dir.Write("stop.stl", AsciiFile(facet + facet));
    EXPECT_EQ(slReadSTL(path.c_str(), StopAtFirst), -78);
    // The facet whose delivery was stopped is not counted, so the number is still 0 although its
    // loop had been read.
    EXPECT_EQ(slGetFacetNumSTL(), 0);
}

TEST(StlReader, MissingFilesAndPathsAreReported) {
    tempfiles::Folder dir;
    EXPECT_EQ(slReadSTL(nullptr, Collect), -5);
    EXPECT_EQ(slReadSTL(L"", Collect), -5);
    EXPECT_EQ(slReadSTL(dir.Path("missing.stl").c_str(), Collect), -5);
    // A folder is no file to open, in either format.
    const std::wstring folder = dir.Path("");
    EXPECT_EQ(slReadSTL(folder.c_str(), Collect), -5);
    // A forced format lasts for one read, so it is set again for the second. Both readers meet the
    // folder this way, without detection deciding between them.
    slChangeSTLformat(0);
    EXPECT_EQ(slCountSTL(folder.c_str()), -5);
    slChangeSTLformat(1);
    EXPECT_EQ(slCheckSTL(folder.c_str()), -5);
    slResetFacetError();
    EXPECT_EQ(slBuildFacetsSTL(dir.Path("missing.stl").c_str(), 0, qxpos{0, 0, 0}), nullptr);
    // The set builder can answer a failure with nothing but null, so the code is fetched
    // separately. The reset above makes sure that it comes from this call.
    EXPECT_EQ(slGetFacetLastError(), -5);
    SLfacet* mesh = slCreateFacet();
    EXPECT_EQ(slBuildFacetSTL(mesh, nullptr, 0, qxpos{0, 0, 0}), -5);
    EXPECT_EQ(slBuildFacetSTL(nullptr, L"x", 0, qxpos{0, 0, 0}), -626);
    EXPECT_EQ(slBuildFacetSTL(mesh, L"", 0, qxpos{0, 0, 0}), -5);
    slDestroyFacet(mesh);
}

// Options set for a read that is refused before any file is opened apply to that read only: the next
// read of another file detects its format and keeps its normals.
TEST(StlReader, OptionsOfARefusedReadDoNotCarryOver) {
    tempfiles::Folder dir;
    const std::wstring binary = dir.Write("bin.stl", stlbytes::Binary(1, {kTri}));
    const std::wstring folder = dir.Path("");
    const wchar_t* const refused[] = {nullptr, L"", folder.c_str(), L"/dev/null"};
    for (const wchar_t* path : refused) {
        // wcslen may not be called on null, so the null path gets a name of its own for the trace.
        SCOPED_TRACE(path != nullptr ? std::string(path, path + std::wcslen(path)) : std::string("null"));
        slChangeSTLformat(1);
        slChangeSTLinverse();
        EXPECT_EQ(slReadSTL(path, Collect), -5);
        gDelivered.clear();
        ASSERT_EQ(slReadSTL(binary.c_str(), Collect), 0);
        ASSERT_EQ(gDelivered.size(), 1u);
        EXPECT_EQ(gDelivered[0].n[0].z, 1.0);
    }
    // The same for the mesh and set builders, which refuse these arguments before reading.
    SLfacet* mesh = slCreateFacet();
    // Wrapped as functions so that the options can be set immediately before each call. The mesh
    // is taken by reference and has to live until the loop below is done.
    const std::function<void()> builders[] = {
        [&] { EXPECT_EQ(slBuildFacetSTL(mesh, nullptr, 0, qxpos{0, 0, 0}), -5); },
        [&] { EXPECT_EQ(slBuildFacetSTL(mesh, L"", 0, qxpos{0, 0, 0}), -5); },
        [&] { EXPECT_EQ(slBuildFacetSTL(nullptr, binary.c_str(), 0, qxpos{0, 0, 0}), -626); },
        [&] { EXPECT_EQ(slBuildFacetsSTL(nullptr, 0, qxpos{0, 0, 0}), nullptr); },
        [&] { EXPECT_EQ(slBuildFacetsSTL(L"", 0, qxpos{0, 0, 0}), nullptr); },
    };
    for (size_t k = 0; k < std::size(builders); ++k) {
        SCOPED_TRACE(k);
        slChangeSTLformat(1);
        slChangeSTLinverse();
        builders[k]();
        ASSERT_EQ(slBuildFacetSTL(mesh, binary.c_str(), 0, qxpos{0, 0, 0}), 0);
        ASSERT_NE(mesh->head, nullptr);
        // A normal with z = 1 is held in the mesh as 127, so an inversion left over from the
        // refused call would show up as another value.
        EXPECT_EQ(mesh->head->pack[0].nz, 127);
    }
    slDestroyFacet(mesh);
}

// The number forms a writer may print read as their values: signs, a point with no digits on one side,
// exponents of either case and sign.
TEST(StlReader, NumberFormsReadAsTheirValues) {
    tempfiles::Folder dir;
    // The three points must also not lie on one line, or the facet would not be delivered and
    // there would be nothing to compare.
    const std::string facet = AsciiFacet("0 0 1", {"+.5 -0 1.", "-1.5E+01 2e-1 1E2", "0.25e1 +3 -.5"});
    const std::wstring path = dir.Write("forms.stl", AsciiFile(facet));
    gDelivered.clear();
    ASSERT_EQ(slReadSTL(path.c_str(), Collect), 0);
    ASSERT_EQ(gDelivered.size(), 1u);
    const meshcheck::Tri& t = gDelivered[0];
    // For example "-1.5E+01 2e-1 1E2" reads as -15, 0.2 and 100, and "1." and "-.5" lack digits on
    // one side of the point. "-0" may arrive as negative zero, which compares equal to 0.
    const double want[3][3] = {{0.5, 0, 1}, {-15, 0.2, 100}, {2.5, 3, -0.5}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(t.v[k].x, want[k][0]) << k;
        EXPECT_DOUBLE_EQ(t.v[k].y, want[k][1]) << k;
        EXPECT_DOUBLE_EQ(t.v[k].z, want[k][2]) << k;
    }
}

// Damaged files: each must fail with a code and leave nothing half-read behind.
struct DamagedCase {
    const char* name;
    std::string bytes;
};

class StlDamaged : public ::testing::TestWithParam<DamagedCase> {};

// Both builders get the same file. The set builder must return null and leave a negative code; the
// mesh builder must return a negative code and leave the mesh without a facet, even where the
// damage comes after a good one.
TEST_P(StlDamaged, GivesAnErrorAndNoMesh) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Write("bad.stl", GetParam().bytes);
    slResetFacetError();
    EXPECT_EQ(slBuildFacetsSTL(path.c_str(), 0, qxpos{0, 0, 0}), nullptr);
    EXPECT_LT(slGetFacetLastError(), 0);
    SLfacet* mesh = slCreateFacet();
    EXPECT_LT(slBuildFacetSTL(mesh, path.c_str(), 0, qxpos{0, 0, 0}), 0);
    EXPECT_EQ(mesh->head, nullptr);
    slDestroyFacet(mesh);
}

// Gives the same bytes for a seed on every platform: the output of mt19937 is laid down by the C++
// standard, which is not true of the standard distributions.
std::string RandomBytes(unsigned seed, size_t n) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng() & 0xFF);
    return s;
}

// 84 + 2 * 50 = 184 bytes. The cases cut 20 bytes to end within the second record, 1 byte to split
// its attribute, and 50 bytes to leave one whole record under a count of 2.
const std::string kTwoBinary = stlbytes::Binary(2, {kTri, kTri});
// Built at start-up from kOneFacet, which must stay defined above it: objects at namespace scope
// in one source file are initialised in the order of their definitions.
const std::string kTwoAscii = AsciiFile(kOneFacet + kOneFacet);

// asciiCutInAFacet keeps 213 - 60 = 153 characters. The second facet starts at 105, so the text
// breaks off 48 characters into it, just after the first letters of its second vertex line.
// random2 is as long as a header with its count and holds no record at all.
INSTANTIATE_TEST_SUITE_P(
    Files, StlDamaged,
    ::testing::Values(
        DamagedCase{"empty", ""}, DamagedCase{"headerOnly", std::string(50, 'x')},
        DamagedCase{"binaryCutInARecord", kTwoBinary.substr(0, kTwoBinary.size() - 20)},
        DamagedCase{"binaryCutBeforeAttribute", kTwoBinary.substr(0, kTwoBinary.size() - 1)},
        DamagedCase{"binaryCutAtARecord", kTwoBinary.substr(0, kTwoBinary.size() - 50)},
        DamagedCase{"asciiCutInAFacet", kTwoAscii.substr(0, kTwoAscii.size() - 60)},
        DamagedCase{"asciiUnknownWord", AsciiFile(kOneFacet + "facett normal 0 0 1\r\n" + kOneFacet)},
        DamagedCase{"asciiNumberAsSecondWord", AsciiFile(kOneFacet + "facet 1 0 0 1\r\n" + kOneFacet)},
        DamagedCase{"asciiShortVertex", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0", "0 1 0"}))},
        DamagedCase{"asciiFiveVertices",
                    AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 0 0", "1 1 0", "0 1 0", "0 2 0"}))},
        DamagedCase{"asciiWordForNumber", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "one 0 0", "0 1 0"}))},
        // A number that does not end where its item does was read up to where it stopped: 1,5 as 1 and
        // 2.5mm as 2.5, silently.
        DamagedCase{"asciiDecimalComma", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1,5 0 0", "0 1 0"}))},
        DamagedCase{"asciiNumberWithUnit", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "2.5mm 0 0", "0 1 0"}))},
        DamagedCase{"asciiTwoPoints", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1.5.3 0 0", "0 1 0"}))},
        DamagedCase{"asciiExponentWithoutDigits",
                    AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1e 0 0", "0 1 0"}))},
        DamagedCase{"asciiSignAlone", AsciiFile(AsciiFacet("0 0 1", {"0 0 0", "1 - 0", "0 1 0"}))},
        DamagedCase{"asciiNormalWithTail", AsciiFile(AsciiFacet("0 0 1x", {"0 0 0", "1 0 0", "0 1 0"}))},
        DamagedCase{"random1", RandomBytes(1, 1000)}, DamagedCase{"random2", RandomBytes(2, 84)},
        DamagedCase{"random3", RandomBytes(3, 3)}, DamagedCase{"random4", RandomBytes(4, 5000)},
        DamagedCase{"randomAfterSolid", "solid x\n facet " + RandomBytes(5, 600)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

#include "cutsolid/slutil.h"

namespace {

int gProgressCalls = 0;
int gAbort = 0;
// The values checked do not change from call to call, so the reader's progress shows in the number
// of calls and not in the arguments. The flag is raised from inside the call, while the read is
// under way.
void CountProgress(int done, int total) {
    EXPECT_EQ(done, 100);
    EXPECT_EQ(total, 100);
    if (++gProgressCalls == 12)
        gAbort = 1; // after the first facet's seven lines plus the solid line and four more
}

// An abort is not an error: the read answers 0. It stops after the second vertex line of the
// second facet, so one triangle has been delivered and the unfinished one is dropped.
TEST(StlReader, ProgressIsReportedPerLineAndTheAbortFlagEndsTheReadCleanly) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Write("in.stl", AsciiFile(kOneFacet + kOneFacet + kOneFacet));
    gProgressCalls = 0;
    gAbort = 0;
    slInitProcess(&gAbort, CountProgress);
    gDelivered.clear();
    EXPECT_EQ(slReadSTL(path.c_str(), Collect), 0);
    // The process settings stay in force after the read. Without this line later reads would go on
    // calling CountProgress, whose expectations are meant for this test, with gAbort still at 1.
    slInitProcess(nullptr, nullptr);
    EXPECT_EQ(gProgressCalls, 12);
    EXPECT_EQ(gDelivered.size(), 1u);
}

// From the first triangle on, the n-th allocation of the read fails.
long gFailAfter = -1;
// Arms the failure at the first triangle and then clears gFailAfter, so later triangles do not arm
// it again. Allocations made before the first triangle are therefore left alone here.
long FailLaterAllocation(qxpos, qxpos, qxpos, qxpos) {
    if (gFailAfter >= 0) allocfail::FailOnThisThreadAfter(gFailAfter);
    gFailAfter = -1;
    return 0;
}

// A text read that runs out of memory part way answers -6 and frees what it holds, its item array
// among them, whichever of its later allocations fails.
TEST(StlReader, ARunOutOfMemoryAnswersAndFreesWhatTheReadHeld) {
    tempfiles::Folder dir;
    const std::wstring path = dir.Write("in.stl", AsciiFile(kOneFacet + kOneFacet));
    long failed = 0;
    for (long skip = 0; skip < 1000; ++skip) {
        gFailAfter = skip;
        const long rc = slReadSTL(path.c_str(), FailLaterAllocation);
        // Disarms before any expectation runs, because building a message may allocate and would
        // use up a pending failure. A true result means that the failure was never reached.
        if (allocfail::CancelOnThisThread()) {
            EXPECT_EQ(rc, 0) << "no allocation failed";
            break;
        }
        EXPECT_EQ(rc, -6) << "allocation " << skip << " failed";
        ++failed;
    }
    // Without one failure that really happened, the loop would have proved nothing.
    EXPECT_GT(failed, 0);
    EXPECT_FALSE(leakcheck::Leaked());
}

long gCounted = 0;
// Does not allocate, unlike Collect, whose vector may grow. The failures injected below therefore
// fall on the reader's own allocations and not on the callback's.
long CountOnly(qxpos, qxpos, qxpos, qxpos) {
    ++gCounted;
    return 0;
}

// Whichever allocation of a whole read fails, from the path check and the detection on, the reader
// answers -6 and nothing escapes the call; a read that had all it asked for gives its normal result.
// A binary file: a text file's lines come through the text file class, which takes a line it could
// not read for want of memory as the end of the file.
TEST(StlReader, EveryAllocationOfAReadMayFailAndIsAnswered) {
    tempfiles::Folder dir;
    const std::wstring binary = dir.Write("b.stl", stlbytes::Binary(2, {kTri, kTri}));
    struct Entry {
        const char* name;
        long (*read)(const wchar_t*);
        long expected; // with no failure
    };
    const Entry entries[] = {
        {"read", [](const wchar_t* p) { return slReadSTL(p, CountOnly); }, 0},
        {"readBox", [](const wchar_t* p) { return slReadSTL(p, nullptr); }, 0},
        {"check", [](const wchar_t* p) { return slCheckSTL(p); }, 0},
        {"count", [](const wchar_t* p) { return static_cast<long>(slCountSTL(p)); }, 2},
    };
    for (const Entry& e : entries) {
        long failed = 0;
        for (long skip = 0; skip < 1000; ++skip) {
            // Starts at 1, which is neither -6 nor an expected result, so a call left by an
            // exception also fails the comparison below.
            long rc = 1;
            // Armed before the call, so the allocations made before the first triangle are counted
            // too, which FailLaterAllocation leaves out.
            allocfail::FailOnThisThreadAfter(skip);
            try {
                rc = e.read(binary.c_str());
            } catch (...) {
                ADD_FAILURE() << e.name << ": allocation " << skip << " escaped the call";
            }
            if (!allocfail::CancelOnThisThread()) {
                EXPECT_EQ(rc, -6) << e.name << ": allocation " << skip << " failed";
                ++failed;
                continue;
            }
            EXPECT_EQ(rc, e.expected) << e.name << ": no allocation failed";
            break;
        }
        EXPECT_GT(failed, 0) << e.name;
    }
    EXPECT_FALSE(leakcheck::Leaked());
}

} // namespace

// The set reader stages triangles in blocks of 10,000, newest block first: its set must equal the one
// built from a staging chain filled by the full-block rule, storage included.
class StlSetOrder : public ::testing::TestWithParam<long> {};

// The same triangles go into a binary file and into a staging chain built by hand, and the two
// sets are compared down to the bytes of their blocks. Whole coordinates, 0.5 and 0.25 are exact
// as floats, so the values from the file equal the doubles given to the chain.
TEST_P(StlSetOrder, EqualsTheSetBuiltFromAStagingChain) {
    const long count = GetParam();
    tempfiles::Folder dir;
    std::vector<std::array<float, 12>> records;
    tagfacetelmlists* chain = slCreateFacetElmList();
    for (long t = 0; t < count; ++t) {
        // Puts the triangles on a grid 4096 wide, so no two share a place and a change of order
        // shows in the vertices. Triangle 4097, for example, lies at x = 1, y = 1.
        const float x = static_cast<float>(t % 4096), y = static_cast<float>(t / 4096);
        // Unit normals along the axes, so the read keeps them as they are.
        const float nx = t % 3 == 0 ? 1.0f : 0.0f, ny = t % 3 == 1 ? -1.0f : 0.0f,
                    nz = t % 3 == 2 ? 1.0f : 0.0f;
        records.push_back({nx, ny, nz, x, y, 0, x + 1, y, 0.5f, x, y + 1, 0.25f});
        qxpos n{nx, ny, nz}, p0{x, y, 0}, p1{x + 1, y, 0.5}, p2{x, y + 1, 0.25};
        // -1 means that the front block is full and the triangle was not taken. A new block goes
        // in front and the same triangle is offered again. At 25,000 triangles the chain holds
        // 5,000, 10,000 and 10,000 from its head, and a full last block is not followed by an
        // empty one.
        if (slAddFacetElmList(chain, &p0, &p1, &p2, &n, &n, &n) == -1) {
            tagfacetelmlists* b = slCreateFacetElmList();
            b->next = chain;
            chain = b;
            ASSERT_EQ(slAddFacetElmList(chain, &p0, &p1, &p2, &n, &n, &n), 0);
        }
    }
    tagfacets* expected = slBuildFacetFromElm(chain, 7);
    while (chain != nullptr) {
        // The link is read before the block that holds it is freed. The chain is released only
        // after the expected set has been built from it.
        tagfacetelmlists* next = chain->next;
        free(chain);
        chain = next;
    }
    const std::wstring path = dir.Write("order.stl", stlbytes::Binary(static_cast<uint32_t>(count), records));
    tagfacets* got = slBuildFacetsSTL(path.c_str(), 7, qxpos{0, 0, 0});
    ASSERT_NE(got, nullptr);
    ASSERT_NE(expected, nullptr);
    ASSERT_EQ(got->triCount, count);
    ASSERT_EQ(got->blockCount, expected->blockCount);
    // Three vertices of three coordinates make 9 values for a triangle.
    EXPECT_EQ(got->valCount, 9 * count);
    EXPECT_EQ(got->vtxCount, 3 * count);
    for (int32_t b = 0; b < got->blockCount; ++b) {
        // The sizes count single values, not triangles, as the byte lengths below show. They must
        // agree before memcmp runs, or it could read past the end of the shorter block.
        ASSERT_EQ(got->blockSizes[b], expected->blockSizes[b]) << "block " << b;
        EXPECT_EQ(std::memcmp(got->vtxBlocks[b], expected->vtxBlocks[b], sizeof(double) * got->blockSizes[b]),
                  0)
            << "vertices of block " << b;
        EXPECT_EQ(std::memcmp(got->nrmBlocks[b], expected->nrmBlocks[b], sizeof(float) * got->blockSizes[b]),
                  0)
            << "normals of block " << b;
    }
    // The order table must be the identity, and every triangle must have the colour 7 given to the
    // builder.
    for (long i = 0; i < count; ++i) {
        ASSERT_EQ(got->order[i], i);
        ASSERT_EQ(got->colors[i], 7);
    }
    slDestroyFacets(expected);
    slDestroyFacets(got);
}

// The counts sit around the block limit: one below, exactly full and one above, then two full
// blocks, and larger counts whose last block is partly filled, such as 31,234 with 1,234 in it.
INSTANTIATE_TEST_SUITE_P(Counts, StlSetOrder,
                         ::testing::Values(1L, 9999L, 10000L, 10001L, 20000L, 25000L, 31234L));
